#include "ui/services/FrmPublicGrid.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorForm.h"
#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/services/ModuleMainWindow.h"
#include "ui/services/ModuleWindows.h"

#include <QtCore/QTimer>

FrmPublicGrid::FrmPublicGrid(quxor::ModuleWindows *module, QWidget *parent) : QDialog(parent), module_(module)
{
    setObjectName(QStringLiteral("FrmPublicGrid"));
    setWindowTitle(QStringLiteral("FrmPublicGrid"));
    setProperty("Tag", QStringLiteral("*"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    resize(318, 212);
    // Off the screen: the host is never seen.
    move(-(width() + 33), 0);
    setWindowOpacity(0.0);
}

FrmPublicGrid::~FrmPublicGrid() { delete main_.data(); }

void FrmPublicGrid::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Not every platform activates a window that is off the screen.
    QTimer::singleShot(0, this, &FrmPublicGrid::firstActivation);
}

bool FrmPublicGrid::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate)
        QTimer::singleShot(0, this, &FrmPublicGrid::firstActivation);
    return QDialog::event(e);
}

void FrmPublicGrid::firstActivation()
{
    if (started_ || !isVisible())
        return;
    started_ = true;
    prModulBaslat();
}

void FrmPublicGrid::prModulBaslat()
{
    QX_TRACE("FrmPublicGrid", "prModulBaslat");
    mdlQuxorDB::puCn_ado(2);
    main_ = module_->createMainWindow();
    MdlQuxorGenel::puAnaFormAta(main_);
    module_->loadTaxpayerList();
    bool changed = false;
    const QString caption = module_->mukellefDegistir(changed, 0);
    if (caption.isEmpty() || !main_) {
        MdlCtlForm::puQuitAta(true);
        hide();
        reject();
        return;
    }
    // A module's main window shows the taxpayer in its heading as well.
    if (auto *mw = qobject_cast<ModuleMainWindow *>(main_))
        mw->setStatusCaption(caption);
    else if (CtlForm *chrome = module_->chromeOf(main_))
        chrome->setSBarCaption(caption);
    if (MdlQuxorForm::puSockActive_bln())
        module_->setInSock(main_, MdlQuxorForm::puModulSock_obj());
    // Shown before its modal loop runs: a module quit that arrives while the
    // window shows (its show event lets the link's records in) hides it
    // again, and QDialog::exec would then wait in a loop nothing ends.
    main_->setAttribute(Qt::WA_ShowModal, true);
    main_->show();
    if (main_ && main_->isVisible() && !MdlCtlForm::puQuit_bln())
        main_->exec();
    else if (main_)
        main_->hide();
    // Unloaded, so that its companion saves what the window keeps, also
    // when the module quit hid it.
    if (main_)
        main_->close();
    module_->afterMainWindow();
    accept();
}

#include "moc_FrmPublicGrid.cpp"
