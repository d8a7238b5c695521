/*
 * Main window of the program: a task panel and a menu bar that send their choices as text keys to
 * menuClick, which opens the module, dialog or service behind the key. Ending goes through one
 * path, whether it starts from the menu, the close button or another part of the program: the
 * ending flag is set, tmrClose_ fires, the windows are hidden and prQuxorEnd shuts down. In
 * single-user mode a second timer looks for program updates, and checkAllowed_ holds it back while
 * a menu action runs. ProgramState carries the main state and the ending flag between these steps.
 */
#include "quxor/FrmWQ_Ana.h"

#include "quxor/EBeyanGiris.h"
#include "qxrforms/FrmQxrSmBilgi.h"
#include "quxor/FrmQxrYedekle.h"
#include "quxor/FrmWQ_DataSource.h"
#include "quxor/FrmWQ_Hakkinda.h"
#include "quxor/FrmWQ_SMTP.h"
#include "quxor/FrmWQ_Theme.h"
#include "quxor/ModuleLauncher.h"
#include "quxor/MdlQuxorGenel_Guncelleme.h"
#include "quxor/MdlQuxorQux.h"
#include "quxor/core/MdlNewWQKur.h"
#include "quxor/core/MdlQuxorQuxUpdate.h"
#include "quxor/core/MdlQuxorYedek.h"
#include "quxor/core/ProgramState.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/HostSystem.h"
#include "common/helpers/MdlReg.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdlTracing.h"
#include "ui/forms/CtlPopUp.h"
#include "ui/forms/MdlWQForm.h"

#include <QtCore/QFileInfo>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// One line of the task panel. `key` is what menuClick receives, and a moduleCode of 0 means the
// row does not open a module.
struct PanelRow {
    const char *caption;
    const char *key;
    bool group;
    int id;
    int moduleCode;
};

// Order matters: a group row must come before its entries, because buildPanel hangs each entry on
// the last group it met. The keys are the same strings that buildMenu uses, which lets showEvent
// switch a module's panel row and menu action together.
const PanelRow kPanel[] = {
    {"Modüller", "Modüller", true, 100, 0},
    {"Genel Muhasebe", "Muhasebe", false, 101, 3},
    {"İşletme Defteri", "İşletme", false, 102, 2},
    {"S.M.Defteri", "SMDefter", false, 103, 5},
    {"Personel Takip", "Personel", false, 104, 4},
    {"Muhasebe Ofis Otomasyon", "Oto", false, 105, 6},
    {"E-Devlet", "E-Devlet", true, 106, 0},
    {"E-Beyanname İşlemleri", "E-Beyanname_İşlemleri", false, 106, 0},
};

// Returns 0 for group rows, for unknown keys and for entries without a module, and menuClick then
// tries its other branches. "Muhasebe" gives 3, "Hakkında" gives 0.
int moduleCodeOf(const QString &key)
{
    for (const PanelRow &r : kPanel)
        if (!r.group && key == QString::fromUtf8(r.key))
            return r.moduleCode;
    return 0;
}

}  // namespace

// Puts the panel, the title page, the menu and the status line together and prepares both timers
// without starting either. Panel rows and menu actions are created here once; what the user may
// see or use is decided later in showEvent.
FrmWQ_Ana::FrmWQ_Ana(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FrmWQ_Ana"));
    setMinimumSize(500, 467);  // 7500 x 7005 twips
    resize(900, 620);

    auto *split = new QSplitter(this);
    panel_ = new QTreeWidget(split);
    panel_->setObjectName(QStringLiteral("CtlPanel1"));
    panel_->setHeaderHidden(true);
    panel_->setRootIsDecorated(false);
    panel_->setIndentation(12);
    panel_->setMinimumWidth(200);
    panel_->setStyleSheet(QStringLiteral(
        "QTreeWidget { background: #eef3fa; border: none; font-size: 10pt; }"
        "QTreeWidget::item { padding: 5px 4px; }"
        "QTreeWidget::item:hover { background: #d6e4f5; }"
        "QTreeWidget::item:selected { background: #3a6ea5; color: white; }"));
    buildPanel();

    auto *right = new QWidget(split);
    right->setObjectName(QStringLiteral("CtlContRight"));
    auto *rl = new QVBoxLayout(right);
    auto *title = new QLabel(right);
    title->setObjectName(QStringLiteral("TPage1"));
    title->setAlignment(Qt::AlignCenter);
    title->setText(QStringLiteral("<div style='color:#1f3b63'><p style='font-size:28pt; font-weight:bold'>QUXOR</p>"
                                  "<p style='font-size:12pt'>Muhasebe ve Mali Müşavirlik Programları</p>"
                                  "<p style='font-size:10pt; color:#555'>Soldaki listeden çalışmak istediğiniz "
                                  "modülü seçiniz.</p></div>"));
    rl->addWidget(title);
    split->addWidget(panel_);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    split->setSizes({240, 660});
    setCentralWidget(split);

    buildMenu();
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("SBarCaption"));
    statusBar()->addWidget(status_, 1);
    connect(statusBar(), &QStatusBar::messageChanged, this, [](const QString &) {});

    popup_ = new CtlPopUp(this);
    popup_->setObjectName(QStringLiteral("CtlPopUp1"));
    popup_->setMaxWidth(480);
    popup_->setMaxHeight(540);
    popup_->setShowDelay(5000);
    popup_->setAllowMove(false);
    popup_->setAnimateDelay(256);
    popup_->hide();

    // One millisecond, so ending begins as soon as the event loop is free again and not inside the
    // handler that asked for it.
    tmrClose_.setInterval(1);
    connect(&tmrClose_, &QTimer::timeout, this, &FrmWQ_Ana::tmrCloseTimer);
    // One tick a minute, which makes the counters in timerDownloadTimer and upgradePeriod_ count
    // minutes.
    timerDownload_.setInterval(60000);
    connect(&timerDownload_, &QTimer::timeout, this, &FrmWQ_Ana::timerDownloadTimer);
}

// Runs two jobs at the same spacing: the check for a new version, and the first processing step
// when an upgrade script is already there. With a period of 30 each comes round after 30 counted
// ticks.
void FrmWQ_Ana::timerDownloadTimer()
{
    // Counted before the hold is tested, so a check that falls due during a long menu action runs
    // on the first free tick. stageCounter_ is raised after the test and stands still during the
    // hold.
    ++checkCounter_;
    // A menu action in progress holds the checks back.
    if (!checkAllowed_)
        return;
    if (checkCounter_ >= upgradePeriod_) {
        checkCounter_ = 0;
        // The timer rests during the check, so a slow check cannot be overlapped by another tick.
        timerDownload_.stop();
        MdlQuxorQux::puUpgradeCheck(MdlQuxorQux::currentSite(), true);
        timerDownload_.start();
    }
    if (++stageCounter_ >= upgradePeriod_) {
        stageCounter_ = 0;
        // Here the timer keeps running, but a tick that arrives during the processing returns at
        // the test above.
        checkAllowed_ = false;
        const MdlQuxorQux::UpdateSite site = MdlQuxorQux::currentSite();
        if (QFileInfo::exists(MdlQuxorQux::scriptPath(site)))
            MdlQuxorQux::puUpgradeProcess01(site);
        checkAllowed_ = true;
    }
}

FrmWQ_Ana::~FrmWQ_Ana() = default;

// Creates the panel items from kPanel and records them by key in panelItems_, where
// setItemSelected and showEvent find them.
void FrmWQ_Ana::buildPanel()
{
    QTreeWidgetItem *group = nullptr;
    for (const PanelRow &r : kPanel) {
        const QString caption = QString::fromUtf8(r.caption);
        const QString key = QString::fromUtf8(r.key);
        QTreeWidgetItem *it = nullptr;
        if (r.group) {
            it = new QTreeWidgetItem(panel_, {caption});
            QFont f = it->font(0);
            f.setBold(true);
            it->setFont(0, f);
            // Enabled but not selectable: a heading cannot be highlighted like an entry.
            it->setFlags(Qt::ItemIsEnabled);
            it->setForeground(0, QColor(0x1f, 0x3b, 0x63));
            it->setExpanded(true);
            group = it;
        } else {
            it = new QTreeWidgetItem(group, {caption});
            it->setToolTip(0, caption);
            it->setIcon(0, style()->standardIcon(r.moduleCode ? QStyle::SP_FileDialogDetailedView
                                                              : QStyle::SP_DriveNetIcon));
        }
        // The click handlers below read the key back from here, so the caption can change without
        // affecting what a row does.
        it->setData(0, Qt::UserRole, key);
        it->setData(0, Qt::UserRole + 1, r.id);
        panelItems_.insert(key, it);
    }
    panel_->expandAll();
    connect(panel_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *it) {
        const QString key = it->data(0, Qt::UserRole).toString();
        // Headings have no parent and are ignored; only entries reach menuClick.
        if (it->parent())
            menuClick(key);
    });
    connect(panel_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *it) {
        if (it->parent())
            menuClick(it->data(0, Qt::UserRole).toString());
    });
}

// Creates the menus and records each action by key in actions_. Visibility and permission are left
// to showEvent.
void FrmWQ_Ana::buildMenu()
{
    // The key serves three purposes: object name of the action, index in actions_ and argument of
    // menuClick. A new entry therefore also needs a branch in menuClick or a row in kPanel, or
    // clicking it does nothing.
    auto add = [this](QMenu *menu, const QString &caption, const QString &key, const QString &shortcut = QString()) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(key);
        if (!shortcut.isEmpty())
            a->setShortcut(QKeySequence(shortcut));
        connect(a, &QAction::triggered, this, [this, key]() { menuClick(key); });
        actions_.insert(key, a);
        return a;
    };
    QMenu *mods = menuBar()->addMenu(QStringLiteral("Modüller"));
    // The shortcut digits follow the order in this menu and not the module codes: Ctrl+Alt+1 sends
    // "Muhasebe", whose code in kPanel is 3.
    add(mods, QStringLiteral("Muhasebe"), QStringLiteral("Muhasebe"), QStringLiteral("Ctrl+Alt+1"));
    add(mods, QStringLiteral("İşletme"), QStringLiteral("İşletme"), QStringLiteral("Ctrl+Alt+2"));
    add(mods, QStringLiteral("S.M.Defteri"), QStringLiteral("SMDefter"), QStringLiteral("Ctrl+Alt+3"));
    add(mods, QStringLiteral("Personel"), QStringLiteral("Personel"), QStringLiteral("Ctrl+Alt+4"));
    add(mods, QStringLiteral("Muhasebe Ofis Otomasyon"), QStringLiteral("Oto"), QStringLiteral("Ctrl+Alt+5"));
    QMenu *edev = menuBar()->addMenu(QStringLiteral("E-Devlet"));
    add(edev, QStringLiteral("E-Beyanname İşlemleri"), QStringLiteral("E-Beyanname_İşlemleri"));
    QMenu *servis = menuBar()->addMenu(QStringLiteral("Servis"));
    add(servis, QStringLiteral("Veri Kaynağı"), QStringLiteral("Veri_Kaynağı"));
    add(servis, QStringLiteral("Parola Değişimi"), QStringLiteral("Şifre"));
    servis->addSeparator();
    add(servis, QStringLiteral("S.M. / S.M.M.M. Bilgileri"), QStringLiteral("S.M._/_S.M.M.M._Bilgileri"));
    add(servis, QStringLiteral("Görsel Parametreler"), QStringLiteral("Görsel_Parametreler"));
    servis->addSection(QStringLiteral("E-Beyanname"));
    add(servis, QStringLiteral("Eski Paketleri Sil"), QStringLiteral("Sil_EBeyan_PKT"));
    add(servis, QStringLiteral("Eski XML Sil"), QStringLiteral("Sil_EBeyan_XML"));
    servis->addSection(QStringLiteral("E-Bildirge"));
    // Same caption as the entry in the section above. The key tells them apart and selects the
    // other folder in menuClick.
    add(servis, QStringLiteral("Eski XML Sil"), QStringLiteral("Sil_EBildirge_XML"));
    // Single user only: shown by the window when the usage mode is 1.
    QMenu *upd = menuBar()->addMenu(QStringLiteral("Güncelleme İşlemleri"));
    // showEvent looks the menu up by this object name, and the same holds for "Yedekleme" below.
    // Renaming one means renaming it there too.
    upd->setObjectName(QStringLiteral("download"));
    add(upd, QStringLiteral("Güncelleme Denetleme"), QStringLiteral("downloadProcess"), QStringLiteral("Ctrl+B"));
    QMenu *yedek = menuBar()->addMenu(QStringLiteral("&Yedekleme"));
    yedek->setObjectName(QStringLiteral("Yedekleme"));
    add(yedek, QStringLiteral("Genel"), QStringLiteral("Genel_Yedek"));
    add(yedek, QStringLiteral("Mükellef"), QStringLiteral("Mükellef_Yedek"));
    yedek->addSeparator();
    add(yedek, QStringLiteral("Yedekleme Dizini"), QStringLiteral("Yedekleme_Dizini"));
    QMenu *arac = menuBar()->addMenu(QStringLiteral("&Araç"));
    add(arac, QStringLiteral("Hakkında"), QStringLiteral("Hakkında"));
    QMenu *exit = menuBar()->addMenu(QStringLiteral("Çıkış"));
    // Alt+F4 is taken by this action, so it goes through menuClick with "MDL_None", which sets the
    // main state to 0.
    add(exit, QStringLiteral("Programdan Çıkış"), QStringLiteral("MDL_None"), QStringLiteral("Alt+F4"));
}

// The caption is also kept in a member, because changeEvent sends it with the module report.
void FrmWQ_Ana::setMainCaption(const QString &caption)
{
    mainCaption_ = caption;
    setWindowTitle(caption);
}

QString FrmWQ_Ana::statusText() const
{
    return status_->text();
}

void FrmWQ_Ana::refreshStatus()
{
    status_->setText(QStringLiteral("Veri Kaynağı : '") + mdlQuxorDB::puDataRoot_str() + QLatin1Char('\''));
}

// Does nothing for a key without a panel row, such as "Hakkında", so menuClick can call it for
// every key.
void FrmWQ_Ana::setItemSelected(const QString &key, bool selected)
{
    QTreeWidgetItem *it = panelItems_.value(key);
    if (!it)
        return;
    it->setSelected(selected);
    if (selected)
        panel_->setCurrentItem(it);
}

// Runs each time the window is shown, so menus, permissions and the status line are brought up to
// date again. The update checks are started on the first showing only.
void FrmWQ_Ana::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    const bool single = ProgramState::usageMode() == 1;
    for (const char *m : {"download", "Yedekleme"})
        if (QMenu *menu = menuBar()->findChild<QMenu *>(QString::fromLatin1(m)))
            menu->menuAction()->setVisible(single);
    if (QAction *a = actions_.value(QStringLiteral("Veri_Kaynağı")))
        a->setVisible(single);
    // A module the user may not use is not offered.
    for (const PanelRow &r : kPanel) {
        if (!r.moduleCode)
            continue;
        // Panel row and menu action are switched together, so a module that is not allowed cannot
        // be reached through the other one.
        const bool allowed = ModuleLauncher::moduleAllowed(r.moduleCode);
        if (QTreeWidgetItem *it = panelItems_.value(QString::fromUtf8(r.key)))
            it->setDisabled(!allowed);
        if (QAction *a = actions_.value(QString::fromUtf8(r.key)))
            a->setEnabled(allowed);
    }
    refreshStatus();
    panel_->setFocus();
    // Without shownOnce_ each return to the window would read the period again and start another
    // check.
    if (!shownOnce_ && single) {
        // Falls back to 30 when the registry has no value. A period of 0 leaves the timer stopped,
        // so no automatic checks run.
        upgradePeriod_ = MdlReg::RegValue(MdlReg::RegRead, QString(), QStringLiteral("upgradeRefresh"), 30,
                                          MdlReg::HKEY_LOCAL_MACHINE)
                             .toInt();
        if (upgradePeriod_ != 0) {
            timerDownload_.start();
            checkAllowed_ = true;
            MdlQuxorQux::puUpgradeCheck(MdlQuxorQux::currentSite(), true);
        }
    }
    shownOnce_ = true;
}

// A minimized window is restored first, since raising it alone would leave it minimized.
void FrmWQ_Ana::bringToFront()
{
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void FrmWQ_Ana::keyPressEvent(QKeyEvent *e)
{
    // Ctrl+Tab moves the task panel to its next group.
    if (e->key() == Qt::Key_Tab && (e->modifiers() & Qt::ControlModifier)) {
        const int n = panel_->topLevelItemCount();
        int cur = 0;
        // An entry is traced to its heading first, so the step counts from the current group
        // wherever the selection is inside it.
        if (QTreeWidgetItem *c = panel_->currentItem())
            cur = panel_->indexOfTopLevelItem(c->parent() ? c->parent() : c);
        // Wraps around: with two groups, 0 leads to 1 and 1 leads back to 0. qMax keeps the
        // remainder from dividing by zero in an empty panel, where topLevelItem then returns null
        // and nothing moves.
        QTreeWidgetItem *next = panel_->topLevelItem((cur + 1) % qMax(1, n));
        if (next && next->childCount() > 0)
            panel_->setCurrentItem(next->child(0));
        e->accept();
        return;
    }
    QMainWindow::keyPressEvent(e);
}

// Runs the action behind a key and then acts on the main state that the action left behind. The
// dialogs opened here are modal, so the lines after the branches run only once the dialog has
// closed.
void FrmWQ_Ana::menuClick(const QString &key)
{
    QX_TRACE("FrmWQ_Ana", "menuClick");
    setItemSelected(key, true);
    // The old value is put back at the end instead of simply setting true, so checks that were
    // held back before this action stay held back after it.
    const bool checksWere = checkAllowed_;
    checkAllowed_ = false;
    // Module keys are dealt with first; a code of 0 falls through to the comparisons below.
    if (const int code = moduleCodeOf(key)) {
        ModuleLauncher::QUXOR_Secim(code);
    } else if (key == QLatin1String("MDL_None")) {
        // Nothing ends here yet. The state of 0 is turned into the ending flag after the branches.
        ProgramState::setMainState(0);
    } else if (key == QStringLiteral("Şifre")) {
        sifreGirisDegistir();
    } else if (key == QStringLiteral("E-Beyanname_İşlemleri")) {
        EBeyanGiris::E_Beyanname_Basla(this);
    } else if (key == QLatin1String("Sil_EBeyan_PKT") || key == QLatin1String("Sil_EBeyan_XML")
               || key == QLatin1String("Sil_EBildirge_XML")) {
        EBeyanGiris::MNU_KillFile(key == QLatin1String("Sil_EBeyan_PKT") ? 0 : key == QLatin1String("Sil_EBeyan_XML") ? 1 : 2);
    } else if (key == QStringLiteral("Hakkında")) {
        FrmWQ_Hakkinda box(this);
        box.exec();
    } else if (key == QStringLiteral("S.M._/_S.M.M.M._Bilgileri")) {
        FrmQxrSmBilgi w(this);
        w.setMainProgramBuild(true);
        w.setSmmType(0);
        w.exec();
    } else if (key == QStringLiteral("Görsel_Parametreler")) {
        FrmWQ_Theme w(this);
        w.exec();
    } else if (key == QStringLiteral("Veri_Kaynağı")) {
        FrmWQ_DataSource w(this);
        w.exec();
        // The dialog may have changed the data folder that the status line shows.
        refreshStatus();
    } else if (key == QLatin1String("downloadProcess")) {
        MdlQuxorQux::puUpgradeCheckAsked(MdlQuxorQux::currentSite());
    } else if (key == QLatin1String("Genel_Yedek")) {
        QString message;
        // A message is shown whenever there is one, even if the backup did start.
        if (MdlQuxorYedek::puYedekGenel_lng(message, MdlQuxorQux::currentSite().programFolder) != MdlQuxorYedek::Started
            || !message.isEmpty())
            MdlWQForm::MsgBoxEX(message, QString(), QString(), QString(), 0, 48, 7, std::nullopt, 3);
    } else if (key == QStringLiteral("Mükellef_Yedek")) {
        FrmQxrYedekle w(this);
        w.exec();
    } else if (key == QLatin1String("Yedekleme_Dizini")) {
        MdlQuxorYedek::gYedekDizinAl();
    }
    setItemSelected(key, false);
    // A state of 0 asks for the program to end. A state of -1 is set back to 1 before the
    // e-declaration window opens, so the request is used up and not met again on the next click.
    if (ProgramState::mainState() == 0)
        ProgramState::setEndingFlag(true);
    else if (ProgramState::mainState() == -1) {
        ProgramState::setMainState(1);
        setItemSelected(QStringLiteral("E-Beyanname_İşlemleri"), true);
        EBeyanGiris::E_Beyanname_Basla(this);
    }
    checkAllowed_ = checksWere;
    // The flag is tested for every key and not just for "MDL_None", because an opened module or
    // dialog may have set it meanwhile.
    if (ProgramState::endingFlag())
        tmrClose_.start();
    else
        tmrClose_.stop();
}

namespace {

// A masked password box; false when cancelled.
bool askPassword(QWidget *parent, const QString &objectName, const QString &caption, QString *out)
{
    // The text leaves through qx::upperTr, so the old password, the new one and its repeat are all
    // compared in that same form. On cancel *out keeps its former value.
    QInputDialog box(parent);
    box.setObjectName(objectName);
    box.setWindowTitle(caption);
    box.setLabelText(QStringLiteral("Parola"));
    box.setTextEchoMode(QLineEdit::Password);
    box.setOkButtonText(QStringLiteral("Tamam"));
    box.setCancelButtonText(QStringLiteral("Vazgeç"));
    if (box.exec() != QDialog::Accepted)
        return false;
    *out = qx::upperTr(box.textValue());
    return true;
}

}  // namespace

// Asks for the old password, then for the new one twice, and stores it according to the usage
// mode. Cancelling a box ends the whole change with nothing stored.
void FrmWQ_Ana::sifreGirisDegistir()
{
    QX_TRACE("FrmWQ_Ana", "SifreGirisDegistir");
    QString old;
    if (!askPassword(this, QStringLiteral("EskiParola"), QStringLiteral("Eski Parola"), &old))
        return;
    // The old password must be the one this run logged in with; a wrong
    // one ends the change without a word.
    const bool right = ProgramState::usageMode() == 1 ? MdlNewWQKur::WQKur_ServerPasswordCheck(old)
                                                       : old == ProgramState::currentPassword();
    if (!right)
        return;
    QString first, second;
    // Repeats until both entries agree and are not empty, or one of the boxes is cancelled. Two
    // empty entries do match, but they get the same message and another round.
    for (;;) {
        if (!askPassword(this, QStringLiteral("YeniParola"), QStringLiteral("Yeni Parola"), &first)
            || !askPassword(this, QStringLiteral("YeniParolaTekrar"), QStringLiteral("Yeni Parola (Tekrar)"), &second))
            return;
        if (first == second && !first.isEmpty())
            break;
        MdlWQForm::gMsgBox(QStringLiteral("Parolalar birbirini tutmuyor."), QString(), 0, 48);
    }
    if (ProgramState::mainState() != 1)
        return;
    // In this mode the change is only requested here: the new password is handed to FrmWQ_SMTP,
    // and neither the stored password nor the success message below is touched.
    if (ProgramState::usageMode() == 0) {
        FrmWQ_SMTP::instance()->requestPasswordChange(first);
        return;
    }
    // The stored password changes first, then the copy that ProgramState keeps for this run.
    MdlNewWQKur::SET_WQKur_Server(1, first);
    ProgramState::setPassword(first);
    MdlWQForm::MsgBoxEX(QStringLiteral("Parola başarı ile değiştirildi."), QString(), QString(), QString(), 0, 64, 7,
                        std::nullopt, 1, true);
}

void FrmWQ_Ana::closeEvent(QCloseEvent *e)
{
    // ended_ is set only in prQuxorEnd. Until then a close is turned into a request to end, so the
    // shutdown steps are not skipped.
    if (!ended_) {
        // The close button: the program ends through the close timer.
        ProgramState::setMainState(0);
        ProgramState::setEndingFlag(true);
        tmrClose_.start();
        // Refusing the event keeps the window object open while hide() takes it off the screen,
        // and the timer started above does the rest.
        e->ignore();
        hide();
        return;
    }
    QMainWindow::closeEvent(e);
}

// Carries out the end that the ending flag asked for: hide the windows, let a pending upgrade take
// its first step, then shut down.
void FrmWQ_Ana::tmrCloseTimer()
{
    // While the ending flag is set every window of the program hides; the
    // program ends once none is visible.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            w->hide();
    // The first stage of a pending version upgrade: the process list from
    // the upgrade script, for the next start.
    MdlQuxorGenel::gDikkatVeGuncelleme(popup_, MdlQuxorQux::currentSite());
    // The timer repeats by itself, so it has to be stopped here or it would keep firing until the
    // event loop ends.
    tmrClose_.stop();
    prQuxorEnd();
}

// The final shutdown, which does its work once however often it is called. Temporary files,
// database, settings and the instance mark are dealt with before the event loop is told to finish.
void FrmWQ_Ana::prQuxorEnd()
{
    QX_TRACE("FrmWQ_Ana", "prQuxorEnd");
    if (ended_)
        return;
    // Set before the steps below, so a second call returns at once and a close event arriving from
    // now on is let through by closeEvent.
    ended_ = true;
    timerDownload_.stop();
    // The program's temporary files: one still held is removed by the next start's clean-up.
    (void)mdlOlmazsaOlmaz::FileDeleteEX(qx::tempFolder() + QStringLiteral("WQ_") + qx::computerName() + QStringLiteral("*.*"));
    mdlQuxorDB::APP_DBClose(0);
    MdlReg::RegXmlSave();
    MdlQuxorQux::puInstanceMarkClose();
    // Only tells the event loop to return with code 0; this function still finishes normally.
    QApplication::exit(0);
}

// Lets other code start the ending once it has set the flag. It does nothing without the flag or
// after the shutdown has run.
void FrmWQ_Ana::endRequested()
{
    if (ProgramState::endingFlag() && !ended_)
        tmrClose_.start();
}

void FrmWQ_Ana::changeEvent(QEvent *e)
{
    QMainWindow::changeEvent(e);
    // Goes on only when this window has just become active. Losing the focus sends the same event
    // type and is filtered out by isActiveWindow().
    if (e->type() != QEvent::ActivationChange || !isActiveWindow() || !formActivate_)
        return;
    // Another window may have changed the data folder while this one was in the background.
    refreshStatus();
    // While the link is ready every activated window reports itself.
    if (ProgramState::usageMode() == 0 && ProgramState::linkReady())
        FrmWQ_SMTP::instance()->sendModuleReport(ProgramState::productTitle(), mainCaption_);
}

#include "moc_FrmWQ_Ana.cpp"
