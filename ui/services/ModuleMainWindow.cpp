/*
 * Builds a module's window out of its key table and runs the key the user picks. The constructor
 * turns the table into menu and panel text, hands both to their controls and connects menu clicks,
 * panel clicks, the status bar and the shortcuts to menuClick. That method offers the key to the
 * module first, then to the saved reports, then to the table, and brackets report and table
 * actions with markRunning and endAction. lastItemKey_ and panelScroll_ carry state between those
 * two, while firmEnabled_ keeps the enabling set through setKeyEnabled so that applyRights can
 * recompute the shown state at any moment.
 */
#include "ui/services/ModuleMainWindow.h"

#include "ui/forms/CtlForm.h"
#include "ui/forms/CtlTPanel.h"
#include "ui/forms/DockingPane.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/ModuleChrome.h"
#include "ui/forms/clsQuxorForm.h"
#include "ui/menus/cPopupMenu.h"
#include "ui/services/MdlQuxorGenel_ModuleHost.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QTextDocumentFragment>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

namespace {

QString u(const char *s) { return s ? QString::fromUtf8(s) : QString(); }

// Small drawn glyphs for the panel's groups and items, by image number.
QIcon drawIcon(int n)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    static const QColor colours[] = {QColor(52, 101, 164), QColor(78, 154, 6),  QColor(196, 160, 0),
                                     QColor(117, 80, 123), QColor(206, 92, 0),  QColor(32, 140, 150),
                                     QColor(164, 0, 0),    QColor(85, 87, 83)};
    // The colour repeats after eight numbers and the shape follows parity: 10 gives colour 2 and a
    // rounded square, 3 gives colour 3 and a circle. qAbs keeps a negative number inside the
    // array.
    p.setBrush(colours[qAbs(n) % 8]);
    p.setPen(QColor(40, 40, 40));
    if (n % 2)
        p.drawEllipse(3, 3, 10, 10);
    else
        p.drawRoundedRect(3, 3, 10, 10, 2, 2);
    return QIcon(pm);
}

QIcon panelIcon(int n)
{
    // Each number is drawn once and then served from this cache. Drawing waits for the first call,
    // as a QPixmap needs a running GUI application.
    static QHash<int, QIcon> made;
    auto it = made.find(n);
    if (it == made.end())
        it = made.insert(n, drawIcon(n));
    return *it;
}

}  // namespace

// Only a reference to the table is kept, so the table has to outlive the window. writeBound_ reads
// setup_, not the moved-from parameter, which works because setup_ is declared, and so
// initialised, before it.
ModuleMainWindow::ModuleMainWindow(const ModuleMenu::Table &table, Setup setup, QWidget *parent)
    : QDialog(parent), table_(table), setup_(std::move(setup)), writeBound_(clsQuxorForm::subMenuKeys(setup_.moduleKind))
{
    setObjectName(setup_.objectName);
    setWindowTitle(setup_.caption);
    resize(1000, 660);

    CtlForm1 = new CtlForm(this);
    QVariantMap look = ModuleChrome::windowProperties(setup_.caption);
    look.insert(QStringLiteral("MenuText"), ModuleMenu::menuText(table_));
    CtlForm1->ReadProperties(look);

    // The docking frame: pane 1 the task panel, pane 2 (centre) the content.
    DPane1 = new DockingPane(this);
    DPane1->setObjectName(QStringLiteral("DPane1"));
    DPane1->setTag(QStringLiteral("02.00.0000"));
    CtlCont1 = new QWidget(DPane1);
    CtlCont1->setObjectName(QStringLiteral("CtlCont1"));
    auto *cv = new QVBoxLayout(CtlCont1);
    title_ = new QLabel(setup_.caption, CtlCont1);
    title_->setObjectName(QStringLiteral("lblBaslik"));
    title_->setAlignment(Qt::AlignCenter);
    title_->setStyleSheet(QStringLiteral("color: #7890a8; font-size: 22pt; font-weight: bold;"));
    cv->addStretch(1);
    cv->addWidget(title_);
    cv->addStretch(2);
    DPane1->setCentralWidget(CtlCont1);

    CtlPanel1 = new CtlTPanel(this);
    CtlPanel1->setObjectName(QStringLiteral("CtlPanel1"));
    CtlPanel1->setIconProvider(&panelIcon);
    CtlPanel1->ReadProperties({{QStringLiteral("ItemText"), ModuleMenu::panelText(table_)},
                               {QStringLiteral("ShortKeys"), true},
                               {QStringLiteral("IsShortKeyCaption"), false},
                               {QStringLiteral("Version"), QStringLiteral("01.00.0000")},
                               {QStringLiteral("fontSize"), 9}});
    CtlPanel1->setLook(QStringLiteral("Expantable"), true);
    dPaneCreate(DPane1, DockingPane::DockLeft, CtlPanel1, DockingPane::NoCloseable, QStringLiteral("Görevler"), nullptr,
                1, 230);
    for (const QString &g : setup_.expandedGroups)
        CtlPanel1->setGroupExpanded(g, true);

    cQuxorForm = new clsQuxorForm(this);
    // The companion gets the panel, the pane and the settings key before it is asked for the kept
    // arrangement. The panes have been created by then, so the loaded state has something to
    // arrange.
    cQuxorForm->Init_TPanel(CtlPanel1);
    cQuxorForm->Init_DPane(DPane1, setup_.settingsKey + QStringLiteral("\\dpane"));
    cQuxorForm->init(CtlForm1, setup_.settingsKey);
    (void)DPane1->loadStateFromString(cQuxorForm->DPaneRead());  // none kept, or damaged: the default arrangement
    CtlForm1->InitMenu();

    // Signals sent before this point, by InitMenu for instance, reach nothing here, hence the
    // direct applyRights and layoutContent calls at the end. The click lambdas call the virtual
    // menuClick, so a module's override receives them too.
    connect(CtlForm1, &CtlForm::Resize, this, &ModuleMainWindow::layoutContent);
    connect(CtlForm1, &CtlForm::MenuClick, this, [this](const QString &key, int) { menuClick(key); });
    // The companion re-enables the rights-bound entries before each showing
    // of the menu; the key table's own state comes after it.
    connect(CtlForm1, &CtlForm::BeforeMenuShow, this, &ModuleMainWindow::applyRights);
    connect(CtlForm1, &CtlForm::Init, this, &ModuleMainWindow::applyRights);
    connect(CtlForm1, &CtlForm::CloseClick, this, &QDialog::reject);
    connect(CtlForm1, &CtlForm::SBarClick, this, [this]() { menuClick(setup_.taxpayerKey); });
    connect(CtlPanel1, &CtlTPanel::ItemClick, this, [this](CtlTPanelItem *item) { menuClick(item->key()); });
    ModuleMenu::addShortcuts(this, table_, [this](const QString &key) { menuClick(key); });
    applyRights();
    layoutContent();
}

ModuleMainWindow::~ModuleMainWindow() = default;

void ModuleMainWindow::layoutContent()
{
    // No Qt layout manages the window itself, so the pane is placed by hand over the chrome's
    // inner frame and again after a resize. Both pointers are used unchecked: this may run only
    // once the constructor has created them.
    DPane1->setGeometry(CtlForm1->FrameLeft(), CtlForm1->FrameTop(), CtlForm1->FrameWidth(), CtlForm1->FrameHeight());
}

void ModuleMainWindow::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    layoutContent();
}

void ModuleMainWindow::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Runs on each show event, not just the first, and hands the window over as the receiver of
    // the report entries. The applyRights call after it touches only the table's own keys and the
    // data groups.
    if (!setup_.userReportGroup.isEmpty())
        MdlQuxorGenel::gKulTnmRapor_Doldur(this);
    applyRights();
    layoutContent();
}

void ModuleMainWindow::setItemSelected(const QString &key, bool on) { CtlPanel1->setItemSelected(key, on); }

void ModuleMainWindow::markRunning(const QString &key)
{
    // The scroll position is stored only when no key is running yet. If A starts at position 40
    // and its action marks B, A loses its mark but 40 stays stored, so the end of the run returns
    // to where the user began.
    if (!lastItemKey_.isEmpty())
        setItemSelected(lastItemKey_, false);
    else if (auto *s = CtlPanel1->findChild<QScrollArea *>())
        panelScroll_ = s->verticalScrollBar()->value();
    lastItemKey_ = key;
    setItemSelected(key, true);  // scrolled into sight while it runs
}

void ModuleMainWindow::endAction(const QString &key)
{
    if (!MdlCtlForm::puQuit_bln()) {
        // The module's routing may have marked another item meanwhile.
        setItemSelected(key, false);
        // lastItemKey_ may differ from key after a nested run, so both marks are removed before
        // the running key is forgotten.
        setItemSelected(lastItemKey_, false);
        lastItemKey_.clear();
        // A key run from the menu, a shortcut or the status bar leaves the
        // panel where the user had it.
        if (auto *s = CtlPanel1->findChild<QScrollArea *>(); s && panelScroll_ >= 0)
            s->verticalScrollBar()->setValue(panelScroll_);
        // -1 means no position is remembered. When an inner run has already restored the panel,
        // the outer endAction finds -1 and leaves the scroll bar alone.
        panelScroll_ = -1;
    } else {
        // While the program quits, the mark and the running key stay as they are. Hiding also ends
        // the event loop of a dialog run with exec().
        hide();
    }
}

void ModuleMainWindow::clearGroup(const QString &groupKey)
{
    // The menu may be absent or lack the group; the panel's group is emptied in either case.
    if (cPopupMenu *m = CtlForm1->menu(); m && m->IsMenuItemExist(groupKey))
        m->ClearSubMenusOfItem(groupKey);
    CtlPanel1->groupItemsClear(groupKey);
}

void ModuleMainWindow::addMenuItem(const QString &caption, const QString &parentKey, int icon, const QString &key)
{
    // An entry whose parent is not on the menu is dropped silently. The parent's index is looked
    // up on each call, so callers need to know only its key.
    if (cPopupMenu *m = CtlForm1->menu(); m && m->IsMenuItemExist(parentKey))
        m->addItem(caption, QString(), 0, m->IndexForKey(parentKey), icon, false, true, key);
}

void ModuleMainWindow::addPanelItem(const QString &key, const QString &caption, const QString &groupKey,
                                    const QString &toolTip, int kind, int icon)
{
    CtlPanel1->itemAdd(key, caption, groupKey, toolTip, kind, icon);
}

void ModuleMainWindow::menuClick(const QString &key)
{
    // A key the module takes here gets none of the marking, rights check or endAction below.
    if (handleKey(key))
        return;
    if (key.startsWith(QLatin1String("KulRpr_"))) {
        // A saved user report, in view mode.
        markRunning(key);
        // The prefix is seven characters long, so KulRpr_Kasa opens the report named Kasa.
        MdlQuxorGenel::gKulTnmRapor_Goster(key.mid(7), true);
        // The hook runs before endAction, so runningKey() can still name the report, and a key the
        // hook starts in turn keeps the stored scroll position.
        afterUserReport();
        endAction(key);
        return;
    }
    // This points into the table's own list, so the rows must not change while the action runs.
    const ModuleMenu::Item *it = table_.find(key);
    if (!it) {
        // The user-report group's entries are the office's saved reports; it is
        // an entry of its own only while there is none.
        if (!setup_.userReportGroup.isEmpty() && key == setup_.userReportGroup) {
            MdlWQForm::MsgBoxEX(QStringLiteral("Kayıtlı kullanıcı tanımlı rapor yok.\nRaporlar Servis menüsündeki "
                                               "'Kullanıcı Tanımlı Rapor Oluştur' ile tasarlanır."),
                                QString(), QString(), setup_.caption, 0, 64);
            return;
        }
        // A group with no entries in this version is an entry of the menu itself.
        QString caption;
        // A group that does have entries, or a key nobody knows, ends here without a message.
        if (!key.isEmpty() && table_.emptyGroup(key, &caption))
            ModuleMenu::sayNotInThisVersion(caption, setup_.caption);
        return;
    }
    // A key the user may not use does nothing, whichever path it came by; a
    // module's key says why.
    if (!keyEnabled(key)) {
        if (key.startsWith(QLatin1String("MDL_")) && !MdlQuxorGenel::moduleOffered(key))
            MdlQuxorGenel::gModulDegistir(key);
        return;
    }
    // The mark has to come before the action: the module switch entries share one function that
    // learns its target from runningKey().
    markRunning(key);
    if (it->open)
        it->open(*this);
    else
        ModuleMenu::sayNotInThisVersion(u(it->caption), setup_.caption);
    endAction(key);
}

void ModuleMainWindow::setStatusCaption(const QString &text)
{
    // With an empty text the heading falls back to the module's caption alone, without a blank
    // second line.
    CtlForm1->setSBarCaption(text);
    title_->setText(text.isEmpty() ? setup_.caption : setup_.caption + QLatin1Char('\n') + text);
}
QString ModuleMainWindow::statusCaption() const { return CtlForm1->SBarCaption(); }

void ModuleMainWindow::setKeyEnabled(const QString &key, bool on)
{
    // The wish is stored rather than written straight to the controls, so later applyRights calls
    // keep it. Passing true only lifts an earlier false; it grants no right the user lacks.
    firmEnabled_[key] = on;
    applyRights();
}

bool ModuleMainWindow::keyEnabled(const QString &key) const
{
    // A key never passed to setKeyEnabled counts as enabled.
    if (!firmEnabled_.value(key, true))
        return false;
    if (setup_.writeRight && !setup_.writeRight()) {
        // The data-changing keys and those the companion binds to the same
        // sub-module right.
        if (table_.changesData(key) || writeBound_.contains(key))
            return false;
    }
    // Ordinary keys end here as well as the MDL_ ones, so this answer decides whenever the firm
    // rule and the write right let a key through.
    return MdlQuxorGenel::moduleOffered(key);
}

void ModuleMainWindow::applyRights()
{
    // Everything is computed afresh from keyEnabled, so repeated calls do no harm. Shortcuts are
    // not disabled here; menuClick stops them with its own keyEnabled test.
    cPopupMenu *menu = CtlForm1->menu();
    for (const ModuleMenu::Item &it : table_.items) {
        const QString key = u(it.key);
        const bool on = keyEnabled(key);
        if (menu && menu->IndexForKey(key) > 0)
            menu->setEnabled(key, on);
        // The panel redraws itself on every change: only real changes.
        if (CtlPanel1->findItem(key) && CtlPanel1->itemEnabled(key) != on)
            CtlPanel1->setItemEnabled(key, on);
    }
    // The groups follow the write right alone; setKeyEnabled has no effect on them.
    const bool write = !setup_.writeRight || setup_.writeRight();
    for (const QString &g : setup_.dataGroups) {
        if (CtlPanel1->findGroup(g) && CtlPanel1->groupEnabled(g) != write)
            CtlPanel1->setGroupEnabled(g, write);
        if (menu && menu->IndexForKey(g) > 0)
            menu->setEnabled(g, write);
    }
}

QString ModuleMainWindow::menuCaption(const QString &key) const
{
    cPopupMenu *menu = CtlForm1->menu();
    if (!menu || menu->IndexForKey(key) <= 0)
        return QString();
    // The menu caption carries the shortcut after a tab.
    return menu->caption(key).section(QLatin1Char('\t'), 0, 0);
}

QString ModuleMainWindow::panelCaption(const QString &key) const
{
    // What the item shows: the first line of its drawn caption (the short
    // key label may follow).
    QWidget *w = panelWidget(key);
    if (!w)
        return QString();
    for (QLabel *l : w->findChildren<QLabel *>())
        if (!l->text().isEmpty()) {
            // The label may hold rich text, so it is flattened first: <b>Fatura</b><br>F5 becomes
            // two lines and yields Fatura. Trimming before the split keeps a leading blank line
            // from being taken as the caption.
            const QString plain = QTextDocumentFragment::fromHtml(l->text()).toPlainText().trimmed();
            return plain.section(QLatin1Char('\n'), 0, 0).trimmed();
        }
    return QString();
}

bool ModuleMainWindow::menuEnabled(const QString &key) const
{
    cPopupMenu *menu = CtlForm1->menu();
    return menu && menu->IndexForKey(key) > 0 && menu->enabled(key);
}

bool ModuleMainWindow::panelEnabled(const QString &key) const
{
    return CtlPanel1->findItem(key) && CtlPanel1->itemEnabled(key);
}

bool ModuleMainWindow::panelSelected(const QString &key) const
{
    CtlTPanelItem *it = CtlPanel1->findItem(key);
    return it && it->selected();
}

QStringList ModuleMainWindow::menuKeys() const
{
    QStringList out;
    QString subMenu;
    for (int i = 0; i < table_.items.size(); ++i) {
        const ModuleMenu::Item &it = table_.items[i];
        const QString key = u(it.key);
        // A sub-menu is recognised by position: a plain row directly followed by a SubItem row
        // opens one. For A, B (SubItem), C (SubItem), D, row A is skipped, B and C are listed
        // under A, and D stands directly under the group.
        const bool opensSubMenu = !(it.flags & ModuleMenu::SubItem) && i + 1 < table_.items.size()
                                  && (table_.items[i + 1].flags & ModuleMenu::SubItem);
        if (opensSubMenu) {
            subMenu = menuCaption(key);
            continue;
        }
        // The group's caption comes from the table but the rest from the live menu, so a caption
        // changed by setKeyCaption shows up here. A key not on the menu leaves an empty last part.
        QStringList path{u(table_.groups[it.group].caption)};
        if (it.flags & ModuleMenu::SubItem)
            path << subMenu;
        path << menuCaption(key);
        out << key + QLatin1Char('\t') + path.join(QLatin1Char('|')) + QLatin1Char('\t') + u(it.shortcut);
    }
    return out;
}

bool ModuleMainWindow::menuChecked(const QString &key) const
{
    cPopupMenu *menu = CtlForm1->menu();
    return menu && menu->IndexForKey(key) > 0 && menu->checked(key);
}

void ModuleMainWindow::setMenuChecked(const QString &key, bool on)
{
    if (cPopupMenu *menu = CtlForm1->menu(); menu && menu->IndexForKey(key) > 0)
        menu->setChecked(key, on);
}

void ModuleMainWindow::setKeyCaption(const QString &key, const QString &caption, const QString &tip)
{
    // Only the controls change. The table keeps its own caption, and the message for a key without
    // an action still uses that one.
    if (cPopupMenu *menu = CtlForm1->menu(); menu && menu->IndexForKey(key) > 0)
        menu->setCaption(key, caption);
    if (CtlPanel1->findItem(key)) {
        CtlPanel1->setItemCaption(key, caption);
        CtlPanel1->setItemToolTip(key, tip);
    }
}

QWidget *ModuleMainWindow::panelWidget(const QString &key) const
{
    CtlTPanelItem *it = CtlPanel1->findItem(key);
    return it ? it->widget() : nullptr;
}

bool ModuleMainWindow::event(QEvent *e)
{
    // Ctrl+Tab walks the panel's groups instead of the focus chain.
    if (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // Qt usually reports Shift+Tab as Key_Backtab, so both key codes are accepted.
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && (k->modifiers() & Qt::ControlModifier)) {
            // One key stroke can arrive twice, first as ShortcutOverride. Accepting that one
            // claims the key from the shortcuts; stepping on it too would move two groups at once.
            if (e->type() == QEvent::KeyPress) {
                if (k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier))
                    CtlPanel1->groupPrevious();
                else
                    CtlPanel1->groupNext();
            }
            e->accept();
            return true;
        }
    }
    return QDialog::event(e);
}

void ModuleMainWindow::komutDurumlari(const QVariantList &triples)
{
    // Patterns are tried against the non-empty menu keys of the groups and then against the item
    // keys.
    QStringList keys;
    for (const ModuleMenu::Group &g : table().groups)
        if (g.menuKey && *g.menuKey)
            keys << QString::fromUtf8(g.menuKey);
    for (const ModuleMenu::Item &it : table().items)
        keys << QString::fromUtf8(it.key);
    cPopupMenu *menu = CtlForm1->menu();
    // An incomplete last triple is ignored: with seven values, only those starting at 0 and 3 are
    // read.
    for (int i = 0; i + 2 < triples.size(); i += 3) {
        // The converted pattern is anchored, so it must cover the whole key: MDL_* takes every
        // MDL_ key, while MDL_ alone takes none of them.
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(triples[i].toString()),
                                    QRegularExpression::CaseInsensitiveOption);
        const int mode = triples[i + 1].toInt();
        // Only the number 1 switches on; other values, and text that is not a number, switch off.
        const bool flag = triples[i + 2].toInt() == 1;
        if (mode != 1 && mode != 2)
            continue;
        for (const QString &key : keys) {
            if (!re.match(key).hasMatch())
                continue;
            // Later triples override earlier ones. After (*, 1, 0) hides everything, (MDL_*, 2, 0)
            // shows the module keys again but greyed, as mode 2 makes a key visible whatever its
            // flag.
            const bool visible = mode == 1 ? flag : true;
            if (menu && menu->IndexForKey(key) > 0)
                menu->setVisible(key, visible);
            if (CtlPanel1->findGroup(key))
                CtlPanel1->setGroupVisible(key, visible);
            else if (CtlPanel1->findItem(key))
                CtlPanel1->setItemVisible(key, visible);
            // Group keys are not in the table's rows, so mode 2 affects only their visibility.
            // Mode 1 leaves an enabled state set earlier untouched.
            if (mode == 2 && table().find(key))
                setKeyEnabled(key, flag);
        }
    }
}

bool ModuleMainWindow::keyVisible(const QString &key) const
{
    // The panel answers first and the menu is asked only for keys the panel lacks. This relies on
    // komutDurumlari giving both the same visibility.
    if (CtlPanel1->findGroup(key))
        return CtlPanel1->groupVisible(key);
    if (CtlPanel1->findItem(key))
        return CtlPanel1->itemVisible(key);
    cPopupMenu *menu = CtlForm1->menu();
    return menu && menu->IndexForKey(key) > 0 && menu->Visible(key);
}

#include "moc_ModuleMainWindow.cpp"
