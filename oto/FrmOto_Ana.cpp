/*
 * Builds the office module's main window on the shared module window and decides which of its
 * entries can be used. MenuEnabled takes the cash check's outcome into paraIzni_, and applyGroups
 * lays that flag over the menu and the task panel, again before each showing of the menu. Keys
 * enter through an application-wide event filter, which moves cursor_ along the panel's usable
 * items or hands the key under it to menuClick. The window also registers its own clsHttpEvents
 * object, so that transfers drive the progress bar in the chrome.
 */
#include "oto/FrmOto_Ana.h"
#include "oto/MdlOto_Grid.h"

#include "oto/FrmOtoDilekce.h"

#include "oto/MdlOto_Mukellef.h"
#include "oto/OtoMenu.h"
#include "oto/OtoRun.h"
#include "oto/core/MdlOto.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/formats/clsHttpEvents.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/CtlTPanel.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/clsQuxorForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/menus/cPopupMenu.h"
#include "ui/services/MdlQuxorGenel_ModuleHost.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

namespace {

// Runs as an argument of the base constructor, before the members of FrmOto_Ana exist, so it may
// use only constants and static functions. The write right is handed over as a function, not as a
// value read once.
ModuleMainWindow::Setup setup()
{
    ModuleMainWindow::Setup s;
    s.objectName = QStringLiteral("FrmOto_Ana");
    s.caption = QStringLiteral("Muhasebe Ofis Otomasyonu");
    s.settingsKey = QStringLiteral("Otomasyon\\_OTO_Ana");
    s.moduleKind = 6;
    s.writeRight = &OtoRun::writeRight;
    s.expandedGroups = {QStringLiteral("Genel")};
    s.taxpayerKey = FrmOto_Ana::mukellefKey();
    // The office's petitions take the place of the ledgers' user reports.
    s.userReportGroup = QString();
    return s;
}

}  // namespace

FrmOto_Ana::FrmOto_Ana(QWidget *parent) : ModuleMainWindow(OtoMenu::table(), setup(), parent)
{
    setProperty("quxorModule", 6);
    setProperty("HelpContextID", kHelpContext);
    http_ = new clsHttpEvents(this);
    clsHttpEvents::setRegistered(http_);
    connect(http_, &clsHttpEvents::BeginReceive, this, [this]() {
        // The bar is put back to 0 of 100 before it is shown, so it does not open on the last
        // transfer's value. PercentDone then passes its percent on unscaled.
        CtlForm1->setProgress_Type(0);
        CtlForm1->setProgress_MaxVal(100);
        CtlForm1->setProgress_Val(0);
        CtlForm1->setProgress_Visible(true);
    });
    connect(http_, &clsHttpEvents::PercentDone, this, [this](int percent, bool *) { CtlForm1->setProgress_Val(percent); });
    connect(http_, &clsHttpEvents::EndReceive, this, [this](bool) { CtlForm1->setProgress_Visible(false); });
    // The panel takes the focus when the window comes forward.
    connect(CtlForm1, &CtlForm::Activate, this, [this]() { CtlPanel1->setFocus(Qt::ActiveWindowFocusReason); });
    // The form sees the keys before its controls (key preview).
    qApp->installEventFilter(this);
    // After the companion and the rights, before each showing of the menu.
    connect(CtlForm1, &CtlForm::BeforeMenuShow, this, &FrmOto_Ana::applyGroups);
    CtlCont1->installEventFilter(this);
    // The right click is answered on the button press in eventFilter; this policy keeps Qt from
    // handling the same click as a context menu request as well.
    CtlCont1->setContextMenuPolicy(Qt::PreventContextMenu);
}

FrmOto_Ana::~FrmOto_Ana()
{
    // Taken back only while it is still this window's object, so a registration made later by
    // another owner survives.
    if (clsHttpEvents::registered() == http_)
        clsHttpEvents::setRegistered(nullptr);
}

void FrmOto_Ana::MenuEnabled()
{
    const MdlOto::MenuDurumu d = MdlOto::menuDurumu(mdlQuxorDB::puYil_int(), OtoRun::kasaYili(),
                                                    MdlOto::entegrasyonTipi(MdlQuxorGenel::firmValue(QStringLiteral("Entegrasyon"))));
    if (!d.genel)
        MdlWQForm::MsgBoxEX(d.uyari, QString(), QStringLiteral("0"), caption(), 0, 16, 7, std::nullopt, 3);
    // Must be set before applyGroups runs below. Being kept, it also lets the later calls before a
    // menu showing repeat the result without a new check or a second warning.
    paraIzni_ = d.genel;
    const QString fatura = QStringLiteral("Fatura_/_Makbuz");
    for (const QString &group : OtoMenu::paraGruplari())
        for (int g = 0; g < table().groups.size(); ++g) {
            if (QString::fromUtf8(table().groups[g].menuKey) != group)
                continue;
            // The document item is passed over because it follows d.fatura, set at the end, and
            // not the cash check.
            for (const ModuleMenu::Item &it : table().items)
                if (it.group == g && QString::fromUtf8(it.key) != fatura)
                    setKeyEnabled(QString::fromUtf8(it.key), d.genel);
        }
    applyGroups();
    setKeyCaption(fatura, d.faturaCaption, d.faturaCaption);
    setKeyEnabled(fatura, d.fatura);
}

void FrmOto_Ana::applyGroups()
{
    cPopupMenu *menu = CtlForm1->menu();
    const QStringList bound = clsQuxorForm::subMenuKeys(6);
    for (const QString &group : OtoMenu::paraGruplari()) {
        // A group found in bound needs the write right besides the cash check; one outside it
        // needs the cash check alone. With paraIzni_ false the whole list is off, whatever the
        // rights.
        const bool on = paraIzni_ && (!bound.contains(group) || OtoRun::writeRight());
        if (menu && menu->IndexForKey(group) > 0)
            menu->setEnabled(group, on);
        // The panel's group is touched only when its state really changes.
        if (CtlPanel1->findGroup(group) && CtlPanel1->groupEnabled(group) != on)
            CtlPanel1->setGroupEnabled(group, on);
    }
}

qx::formats::HttpClient *FrmOto_Ana::httpObject() { return http_->httpObject(); }

QStringList FrmOto_Ana::panelKeys() const
{
    // The walk follows the key table's order. An item counts when it and its group are both
    // enabled and visible; whether the group is expanded is not asked, since panelNavigate opens
    // it.
    QStringList keys;
    for (const ModuleMenu::Item &it : table().items) {
        const QString key = QString::fromUtf8(it.key);
        const CtlTPanelItem *item = CtlPanel1->findItem(key);
        if (item && item->enabled() && item->visible() && item->group() && item->group()->enabled() &&
            item->group()->visible())
            keys << key;
    }
    return keys;
}

void FrmOto_Ana::panelNavigate(bool forward)
{
    const QStringList keys = panelKeys();
    if (keys.isEmpty())
        return;
    int at = keys.indexOf(cursor_);
    // A cursor that is empty or no longer usable starts at the first key going forward and at the
    // last going back. Otherwise the step wraps: with 5 keys, forward from 4 gives (4 + 1) % 5 =
    // 0, and back from 0 gives (0 + 4) % 5 = 4.
    at = at < 0 ? (forward ? 0 : int(keys.size()) - 1) : (at + (forward ? 1 : int(keys.size()) - 1)) % int(keys.size());
    if (!cursor_.isEmpty() && CtlPanel1->findItem(cursor_))
        CtlPanel1->setItemSelected(cursor_, false);
    cursor_ = keys.at(at);
    // Not null here, because panelKeys returns only keys whose item was found.
    CtlTPanelItem *item = CtlPanel1->findItem(cursor_);
    if (item->group())
        CtlPanel1->setGroupExpanded(item->group()->key(), true);
    CtlPanel1->setItemSelected(cursor_, true);
}

void FrmOto_Ana::showEvent(QShowEvent *e)
{
    ModuleMainWindow::showEvent(e);
    OtoPencere::DilekceOku(*this);
}

QList<OtoGrid::Kolon> FrmOto_Ana::sablon(const QString &name) const { return MdlOtoGrid::sablonKolonlari(name); }

bool FrmOto_Ana::handleKey(const QString &key)
{
    if (key == mukellefKey()) {
        (void)OtoMukellef::gMukSecim(this);  // the window shows what changed
        return true;
    }
    if (key.startsWith(QLatin1String("KulRpr_"))) {
        // A stored petition: the file the entry stands for, in print mode.
        markRunning(key);
        // The prefix KulRpr_ has seven characters, so KulRpr_Abc opens Abc.
        OtoPencere::OTO_Dilekce(key.mid(7));
        if (!MdlCtlForm::puQuit_bln())
            CtlPanel1->setItemSelected(key, false);
        return true;
    }
    if (key == QLatin1String("MDL_Otomasyon")) {
        MdlQuxorGenel::gModulDegistir(key);
        return true;
    }
    return false;
}

bool FrmOto_Ana::eventFilter(QObject *watched, QEvent *event)
{
    // Installed on the application, the filter meets the keys of other windows too; the window()
    // test leaves dialogs their own Tab and Return.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() && isVisible() &&
        static_cast<QWidget *>(watched)->window() == this) {
        auto *k = static_cast<QKeyEvent *>(event);
        const bool ctrl = k->modifiers() & Qt::ControlModifier;
        if (ctrl && (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)) {
            // Qt reports Shift+Tab as Key_Backtab on most platforms; a plain Key_Tab with Shift
            // held is read as backward too.
            panelNavigate(k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier));
            return true;
        }
        if (!ctrl && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !cursor_.isEmpty()) {
            // Copied, so that a cursor moved while the command runs cannot change the key being
            // run.
            const QString key = cursor_;
            menuClick(key);
            return true;
        }
    }
    if (watched == CtlCont1 && event->type() == QEvent::MouseButtonPress) {
        auto *m = static_cast<QMouseEvent *>(event);
        if (m->button() == Qt::RightButton) {
            const QPoint at = mapFromGlobal(m->globalPosition().toPoint());
            CtlForm1->showMenu(at.x(), at.y());
            return true;
        }
    }
    return ModuleMainWindow::eventFilter(watched, event);
}

#include "moc_FrmOto_Ana.cpp"
