#include "ui/services/ToolFrameWindow.h"

#include "common/helpers/mdlTracing.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QTimer>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

ToolFrameWindow::ToolFrameWindow(QWidget *parent, const QString &moduleCaption, const QList<MenuRow> &menu)
    : ModuleWindow(parent, {}), moduleCaption_(moduleCaption), menuRows_(menu)
{
}

ToolFrameWindow::~ToolFrameWindow() { mode_.reset(); }

void ToolFrameWindow::buildMenu()
{
    modeMenu_ = chrome_->addMenu(QStringLiteral("&İşlem"));
    modeMenu_->menuAction()->setObjectName(QStringLiteral("ToolFrame_Islem"));
    for (const MenuRow &m : menuRows_) {
        const QString key = QString::fromUtf8(m.key);
        QAction *a = nullptr;
        if (QByteArrayView(m.caption) == "-") {
            a = modeMenu_->addSeparator();
            a->setObjectName(key);
        } else {
            a = addItem(modeMenu_, key, QString::fromUtf8(m.caption), QKeySequence(QString::fromUtf8(m.shortcut)), m.tick);
        }
        a->setEnabled(m.enabled);
        a->setVisible(false);
        if (m.subMenu) {
            QMenu *sub = modeMenu_->addMenu(QString::fromUtf8(m.subMenu));
            sub->menuAction()->setObjectName(key.section(QLatin1Char('_'), 0, 0) + QLatin1Char('_')
                                             + QString::fromUtf8(m.subMenu));
            sub->menuAction()->setVisible(false);
            addItem(sub, QString::fromUtf8(m.subKey), QString::fromUtf8(m.subCaption),
                    QKeySequence(QString::fromUtf8(m.subShortcut)));
        }
    }
    modeMenu_->menuAction()->setVisible(false);
    QMenu *tools = chrome_->addMenu(QStringLiteral("&Araç"));
    tools->addSection(QStringLiteral("Genel"))->setObjectName(QStringLiteral("-_Genel"));
    addItem(tools, QStringLiteral("Hesap Makinası"), QStringLiteral("Hesap Makinası"), QKeySequence(Qt::CTRL | Qt::Key_F9));
}

void ToolFrameWindow::prMenuGoster(const QString &prefix)
{
    const auto show = [&prefix](QMenu *menu, const auto &self) -> bool {
        bool any = false;
        for (QAction *a : menu->actions()) {
            if (QMenu *sub = a->menu()) {
                if (self(sub, self) || a->objectName().startsWith(prefix)) {
                    a->setVisible(true);
                    any = true;
                }
            } else if (a->objectName().startsWith(prefix)) {
                a->setVisible(true);
                any = any || !a->isSeparator();
            }
        }
        return any;
    };
    if (modeMenu_ && show(modeMenu_, show))
        modeMenu_->menuAction()->setVisible(true);
}

QWidget *ToolFrameWindow::makeContainer(const QString &name, bool inset)
{
    container_ = new QWidget(this);
    container_->setObjectName(name);
    auto *lay = new QVBoxLayout(container_);
    const int m = inset ? 3 : 0;  // 45 twips
    lay->setContentsMargins(m, m, m, m);
    layout()->addWidget(container_);
    return container_;
}

GridControl *ToolFrameWindow::makeGrid(int which, const QString &name)
{
    auto *g = new GridControl(container_);
    g->setObjectName(name);
    auto *gx = new clsGridEX(this);
    gx->init(g, nullptr, this);
    gx->setFormChrome(chrome_->form());
    (which == 2 ? grid2_ : grid1_) = g;
    (which == 2 ? gx2_ : gx1_) = gx;
    return g;
}

QPushButton *ToolFrameWindow::button(const QString &name) const
{
    return container_ ? container_->findChild<QPushButton *>(name) : nullptr;
}

bool ToolFrameWindow::press(QPushButton *b)
{
    if (!b || !b->isVisible() || !b->isEnabled())
        return false;
    b->click();
    return true;
}

bool ToolFrameWindow::load(const QString &caption, std::unique_ptr<Mode> mode)
{
    QX_TRACE("ToolFrameWindow", "Form_Load");
    if (!mode) {
        MdlWQForm::gNotInThisVersion(caption.isEmpty() ? QStringLiteral("Servis Aracı") : caption, moduleCaption_);
        return false;
    }
    new QVBoxLayout(this);
    setWindowTitle(caption);
    mode_ = std::move(mode);
    makeChrome(mode_->settingsPath());
    buildMenu();
    mode_->load();
    // Ctrl+T presses FAC_CmdOK wherever a mode has it visible and enabled. It
    // is the chrome's ShortKeys text: the chrome's load reads its table from it.
    chrome_->form()->setShortKeys(QStringLiteral("2©T©True©FAC_CmdOK®"));
    // The chrome reports the shortcut by its key text; the item carries the tag.
    connect(chrome_->form(), &CtlForm::ShortKeyClick, this, [this](const QString &, ClsShortKey *item) {
        if (item && item->Tag() == QLatin1String("FAC_CmdOK"))
            press(button(QStringLiteral("FAC_CmdOK")));
    });
    chrome_->finish();
    if (!mode_->dataLoad())
        return false;
    adjustSize();
    return true;
}

void ToolFrameWindow::showEvent(QShowEvent *e)
{
    ModuleWindow::showEvent(e);
    if (initDone_ || !mode_)
        return;
    initDone_ = true;
    // The chrome's first focus: the first grid, then the mode's own step.
    QTimer::singleShot(0, this, [this] {
        if (grid1_)
            grid1_->setFocus();
        if (mode_)
            mode_->init();
    });
}

void ToolFrameWindow::menuClick(const QString &key)
{
    if (key == QStringLiteral("Hesap Makinası")) {
        MdlWQForm::gAracAl(QStringLiteral("Hesap Makinası"));
        return;
    }
    if (mode_)
        mode_->menuClick(key);  // a key the mode does not use does nothing
}

void ToolFrameWindow::closeStep()
{
    if (mode_)
        mode_->closeStep();
    FormClosed(0);
}

#include "moc_ToolFrameWindow.cpp"
