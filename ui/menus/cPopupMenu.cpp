/*
 * Keeps a menu tree as data, shows it through QMenu windows, and measures and paints the entries
 * itself. Items live in one flat list with 1-based indexes, while an entry list per menu handle
 * holds the displayed order; the two are tied by an id, and by a command id that stays the same
 * when an item gains a submenu. Setters change the item and then refresh the flags of its entry.
 * Showing fills widgets from the entries, blocks until a choice is made and turns it into a Click.
 * Infrequently used items are hidden behind a chevron item that is added and removed as needed.
 */
#include "ui/menus/cPopupMenu.h"

#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTracing.h"
#include "ui/menus/ClsMenuDibSection.h"
#include "ui/menus/ClsMenuStoreMenu.h"
#include "ui/menus/ClsTAVOImageList.h"
#include "ui/menus/MdlMenuDeclares.h"
#include "ui/menus/PopupMenuStyle.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QCursor>
#include <QtGui/QKeyEvent>
#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidget>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Menu handles share one number space with item ids; they start far above
// the ids a menu hands out and are checked against them anyway.
int g_popNextHandle = 0x00A00000;

// Reads up to the first character that is not a digit: "12a" gives 12, while "a1" and an empty
// text give 0. pParseMenuShortcut adds the result to the base code of a key range.
int popValOf(const QString &s)
{
    // Leading digits, as a VB Val of a key-name remainder.
    int v = 0;
    for (QChar c : s) {
        if (!c.isDigit())
            break;
        v = v * 10 + c.digitValue();
    }
    return v;
}

// Raises letters below code 128 and leaves the others as written, so accented letters in a
// shortcut text keep their case.
QString popUpperAscii(const QString &s)
{
    QString out = s;
    for (QChar &c : out)
        if (c.unicode() < 128)
            c = c.toUpper();
    return out;
}

}  // namespace

cPopupMenu::cPopupMenu(QObject *parent) : QObject(parent)
{
    QX_TRACE("cPopupMenu", "Class_Initialize");
    // The timer repeats, so chevronHoverTick is called again and again and decides by the elapsed
    // time when to act. A clock that was not started yields 0, which is too short for it to do
    // anything.
    hoverTimer_.setSingleShot(false);
    connect(&hoverTimer_, &QTimer::timeout, this, [this]() {
        chevronHoverTick(hoverClock_.isValid() ? hoverClock_.elapsed() : 0);
    });
    style_ = new PopupMenuStyle(this);
    style_->setParent(this);
    // Sets textHeight_ before the first item arrives; addItem derives item heights from it.
    pSetFont();
}

cPopupMenu::~cPopupMenu()
{
    // The key hook and the link to the window go before the items do. clear() leaves the stored
    // menus alone, so these are owned and deleted here.
    MdlMenuDeclares::gMenuKeyHookRemove(this);
    DestroySubClass();
    clear();
    qDeleteAll(stored_);
    stored_.clear();
}

// --- index resolution ------------------------------------------------------------

int cPopupMenu::resolve(const QVariant &ik) const
{
    // Result of the lookup is a 1-based index, or -1 for no match. A text is taken as a key even
    // when it reads "3"; other types must convert to a finite number.
    if (!ik.isValid() || ik.isNull())
        return -1;
    if (ik.typeId() == QMetaType::QString) {
        const QString key = ik.toString();
        // The asked key is lowered once, and a key as written needs no lowering.
        const QString lowered = qx::lowerTr(key);
        // Items without a key are passed over, so an empty text finds nothing. When two items
        // share a key, the one with the lower index is found.
        for (int i = 0; i < items_.size(); ++i)
            if (!items_[i].key.isEmpty() && (items_[i].key == key || qx::lowerTr(items_[i].key) == lowered))
                return i + 1;
        return -1;
    }
    bool ok = false;
    const double d = ik.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return -1;
    // In the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    // Results below 1 or above count() count as not found.
    const int idx = int(std::nearbyint(d));
    return (idx >= 1 && idx <= count()) ? idx : -1;
}

// Records the outcome as a side effect: lastError_ becomes 9 on a miss and 0 on a hit, so a later
// successful lookup wipes an earlier error. The const_cast lets const getters report as well.
int cPopupMenu::resolveOrFail(const QVariant &ik) const
{
    const int idx = resolve(ik);
    const_cast<cPopupMenu *>(this)->lastError_ = idx < 1 ? 9 : 0;
    return idx;
}

int cPopupMenu::IndexForKey(const QVariant &ik) const
{
    return resolve(ik);
}

// The id is not a lasting name for an item: pAddNewMenuItem replaces it by the submenu's handle
// when the item gets its first child. 0 means that no item was found.
int cPopupMenu::IDForItem(const QVariant &ik) const
{
    const int idx = resolve(ik);
    return idx < 1 ? 0 : items_[idx - 1].id;
}

int cPopupMenu::ItemForID(int id) const
{
    for (int i = 0; i < items_.size(); ++i)
        if (items_[i].id == id)
            return i + 1;
    return 0;
}

int cPopupMenu::itemIndexForCommand(int commandId) const
{
    // The map is rebuilt on the first lookup after a change. Code that adds, removes or moves
    // items, or assigns a command id, must raise commandIndexDirty_, or callers get the index of
    // another item.
    if (commandIndexDirty_) {
        commandIndex_.clear();
        // Filled from the end, because a later insert replaces an earlier one: if two items shared
        // a command id, the lower index would remain, as in a search from the front.
        for (int i = int(items_.size()) - 1; i >= 0; --i)
            commandIndex_.insert(items_[i].commandId, i + 1);
        commandIndexDirty_ = false;
    }
    return commandIndex_.value(commandId, 0);
}

int cPopupMenu::itemIndexOfEntry(const MenuEntry &e) const
{
    return itemIndexForCommand(e.commandId);
}

// Tells what the user can see, which is more than the visible field: an infrequently used item
// counts as hidden until showingInfrequent_ is on. Indexes out of range count as hidden.
bool cPopupMenu::ISVisible(int index) const
{
    if (index < 1 || index > count())
        return false;
    const PopupMenuItem &it = items_[index - 1];
    return it.visible && !(it.infrequentlyUsed && !showingInfrequent_);
}

// --- ids and handles -------------------------------------------------------------------

bool cPopupMenu::pbIDIsUnique(int id) const
{
    // Both numbers are compared because they differ for an item with a submenu, where id is the
    // menu handle and commandId the number it was created with.
    for (const PopupMenuItem &it : items_)
        if (it.id == id || it.commandId == id)
            return false;
    return true;
}

int cPopupMenu::plGetNewID()
{
    // Starts above both the item count and the last number given out, then steps past numbers in
    // use. After clear() the seed is 2048, so with a few items present the first new id is 2049.
    int value = count();
    if (idSeed_ >= value)
        value = idSeed_ + 1;
    idSeed_ = value;
    while (!pbIDIsUnique(value)) {
        ++value;
        ++idSeed_;
    }
    return value;
}

int cPopupMenu::newMenuHandle()
{
    // The counter is shared by the menus of the whole process and moves on even after a rejected
    // number, so two menus do not get the same handle. 0 means failure, and pAddNewMenuItem then
    // gives up.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int h = g_popNextHandle++;
        if (pbIDIsUnique(h) && !menus_.contains(h))
            return h;
    }
    return 0;
}

// --- captions and shortcuts ----------------------------------------------------------------

void cPopupMenu::pParseMenuShortcut(PopupMenuItem &it, const QString &text)
{
    // Splits a text such as "Ctrl+Shift+F5" into a mask and a key code, here 2 + 1 = 3 and 111 + 5
    // = 116. Both fields are reset first, so nothing of an earlier shortcut is mixed in.
    const QString t = text.trimmed();
    it.shiftMask = 0;
    it.shortcutKey = 0;
    if (t.isEmpty()) {
        it.shortcutText.clear();
        return;
    }
    QStringList parts = t.split(QLatin1Char('+'));
    // Only the last part, normally the key, is raised: "Ctrl+s" becomes "Ctrl+S". The modifier
    // names before it must keep their spelling, since they are compared exactly below.
    parts.last() = popUpperAscii(parts.last());
    for (QString &p : parts)
        p = p.trimmed();
    it.shortcutText = parts.join(QLatin1Char('+'));
    struct KeyName {
        const char *name;
        int vk;
    };
    static const KeyName names[] = {
        {"Home", 36},       {"End", 35},       {"Left Arrow", 37}, {"Right Arrow", 39},
        {"Up Arrow", 38},   {"Down Arrow", 40}, {"Pause", 19},     {"Break", 19},
        {"Page Up", 33},    {"Page Down", 34}, {"Del", 46},        {"Ins", 45},
        {"Esc", 27},        {"Tab", 9},        {"Enter", 13},
    };
    for (const QString &p : parts) {
        // The upper-case character code serves as the key code: "S" gives 83, the same number as
        // the virtual key. It works that way for the letters A to Z and the digits.
        if (p.size() == 1) {
            it.shortcutKey = qint16(p.at(0).toUpper().unicode());
            continue;
        }
        if (p == QLatin1String("Ctrl")) {
            it.shiftMask = qint16(it.shiftMask + 2);
            continue;
        }
        if (p == QLatin1String("Alt")) {
            it.shiftMask = qint16(it.shiftMask + 4);
            continue;
        }
        if (p == QLatin1String("Shift")) {
            it.shiftMask = qint16(it.shiftMask + 1);
            continue;
        }
        bool named = false;
        // Compared without regard to case, because the last part arrives here in capitals:
        // "Ctrl+Home" has become "Ctrl+HOME" by now.
        for (const KeyName &n : names) {
            if (p.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0) {
                it.shortcutKey = qint16(n.vk);
                named = true;
                break;
            }
        }
        if (named)
            continue;
        // 111 is one below the code of F1, so "F1" gives 112 and "F12" gives 123.
        if (p.startsWith(QLatin1Char('F'))) {
            it.shortcutKey = qint16(111 + popValOf(p.mid(1)));
            continue;
        }
        // The last character is the digit on the keypad: "NUM 5" gives 96 + 5 = 101.
        if (p.startsWith(QLatin1Char('N'))) {
            it.shortcutKey = qint16(96 + popValOf(p.right(1)));
            continue;
        }
    }
}

// Splits the caption text into its parts: a leading "-" makes a header, "|" and "^" set the break
// flags, a tab starts the shortcut text and "&" marks the accelerator letter. The text as given
// stays in inputCaption, which plMenuFlags reads later.
void cPopupMenu::pSetMenuCaption(int index, const QString &text, bool separator)
{
    PopupMenuItem &it = items_[index - 1];
    it.inputCaption = text;
    // Must return before the header test, which would take the lone "-" for a header with an empty
    // caption.
    if (separator) {
        it.caption = QStringLiteral("-");
        return;
    }
    QString s = text;
    if (s.startsWith(QLatin1Char('-'))) {
        it.header = true;
        s.remove(0, 1);
    }
    // A doubled marker stands for the character itself: "a||b" becomes "a|b" and the flag is
    // cleared, while "a|b" becomes "ab" and the flag is set. Without the marker the flag keeps its
    // value. One occurrence is handled per call.
    auto marker = [&s](QChar m, bool &flag) {
        const QString doubled = QString(m) + m;
        const int d = int(s.indexOf(doubled));
        if (d >= 0) {
            flag = false;
            s.remove(d, 1);
        } else {
            const int at = int(s.indexOf(m));
            if (at >= 0) {
                flag = true;
                s.remove(at, 1);
            }
        }
    };
    marker(QLatin1Char('|'), it.menuBarBreak);
    marker(QLatin1Char('^'), it.menuBreak);
    // A caption without a tab leaves the shortcut fields as they were, so replacing a caption does
    // not by itself drop the item's shortcut.
    const int tab = int(s.indexOf(QLatin1Char('\t')));
    if (tab >= 0) {
        pParseMenuShortcut(it, s.mid(tab + 1));
        s = s.left(tab);
    }
    // The letter is stored in upper case because plParseMenuChar compares it with an upper-cased
    // key: "&Open" gives "O". An "&" at the very end names no letter.
    const int amp = int(s.indexOf(QLatin1Char('&')));
    it.accelerator = (amp >= 0 && amp < s.size() - 1) ? qx::upperTr(s.mid(amp + 1, 1)) : QString();
    it.caption = s;
}

// --- entries ------------------------------------------------------------------------------

int cPopupMenu::plMenuFlags(int index) const
{
    // Derives the flags an entry can get from its item alone. The callers add MF_OWNERDRAW and,
    // for an entry with a submenu, MF_POPUP.
    const PopupMenuItem &it = items_[index - 1];
    int f = 0;
    if (it.checked)
        f |= MF_CHECKED;
    if (!it.enabled)
        f |= MF_GRAYED;
    // Three kinds of item behave as separators and so cannot be chosen: a header that is not
    // selectable, an item whose given text starts with "-", and an item that is hidden now.
    if ((it.header && !it.selectableHeader) || it.inputCaption.trimmed().startsWith(QLatin1Char('-'))
        || !ISVisible(index))
        f |= MF_SEPARATOR;
    if (it.menuBarBreak)
        f |= MF_MENUBARBREAK;
    if (it.menuBreak)
        f |= MF_MENUBREAK;
    return f;
}

// Searches the entries of the menus one after another. The pointer leads into a list inside menus_
// and must not be used after that list or the map has changed. The two output arguments are
// optional and stay untouched on a miss.
const cPopupMenu::MenuEntry *cPopupMenu::entryForId(int id, int *menuHandle, int *position) const
{
    for (auto m = menus_.constBegin(); m != menus_.constEnd(); ++m) {
        const QList<MenuEntry> &list = m.value();
        for (int p = 0; p < list.size(); ++p) {
            if (list[p].id == id) {
                if (menuHandle)
                    *menuHandle = m.key();
                if (position)
                    *position = p;
                return &list[p];
            }
        }
    }
    return nullptr;
}

// Uses the const search for the place and then goes through the non-const containers, which detach
// shared data, so that a write through the pointer reaches this menu's own list.
cPopupMenu::MenuEntry *cPopupMenu::entryForId(int id, int *menuHandle, int *position)
{
    int h = 0, p = 0;
    if (!static_cast<const cPopupMenu *>(this)->entryForId(id, &h, &p))
        return nullptr;
    if (menuHandle)
        *menuHandle = h;
    if (position)
        *position = p;
    return &menus_[h][p];
}

// Puts an entry for the item at the end of its parent's menu and creates that menu when it is
// needed. On failure the item stays in the list without an entry, and its hMenu is not set.
bool cPopupMenu::pAddNewMenuItem(int index)
{
    PopupMenuItem &it = items_[index - 1];
    int menu = 0;
    if (it.parentIndex == 0) {
        if (topMenu_ == 0 || !menus_.contains(topMenu_)) {
            topMenu_ = newMenuHandle();
            if (topMenu_ == 0)
                return false;
            menus_.insert(topMenu_, {});
        }
        menu = topMenu_;
    } else {
        // The parent is looked up by id, and it needs an entry of its own, since the submenu hangs
        // on that entry.
        const int parentIdx = ItemForID(it.parentId);
        if (parentIdx < 1)
            return false;
        PopupMenuItem &parent = items_[parentIdx - 1];
        MenuEntry *pe = entryForId(parent.id);
        if (!pe)
            return false;
        // The first child turns the parent into a submenu entry. The new handle replaces the
        // parent's id in the entry and in the item alike, or entryForId could no longer connect
        // them; commandId keeps the old number for itemIndexForCommand.
        if (pe->subMenu == 0) {
            const int h = newMenuHandle();
            if (h == 0)
                return false;
            menus_.insert(h, {});
            createdMenus_.append(h);
            // Looked up once more because inserting into menus_ can move the lists, which would
            // leave the earlier pointer dangling.
            pe = entryForId(parent.id);
            pe->subMenu = h;
            pe->id = h;
            pe->flags = plMenuFlags(parentIdx) | MF_OWNERDRAW | MF_POPUP;
            pe->itemData = parent.itemData;
            parent.id = h;
            // The child had copied the parent's former id and has to follow the change, because
            // collectDescendants and RaiseInitMenuEvent match parentId against the parent's id.
            items_[index - 1].parentId = h;
        }
        menu = pe->subMenu;
    }
    PopupMenuItem &self = items_[index - 1];
    MenuEntry e;
    e.id = self.commandId;
    e.commandId = self.commandId;
    e.flags = plMenuFlags(index) | MF_OWNERDRAW;
    e.itemData = self.itemData;
    menus_[menu].append(e);
    self.hMenu = menu;
    return true;
}

// Builds the flags anew from the item and then applies the two masks, with clearFlags winning over
// setFlags. MF_RADIOCHECK and MF_DISABLED are not derived from the item, so they last through this
// call only if setFlags names them; ResetMenuForRecalc carries them over instead.
void cPopupMenu::pSetMenuFlag(int index, int setFlags, int clearFlags)
{
    MenuEntry *e = entryForId(items_[index - 1].id);
    if (!e)
        return;
    int f = plMenuFlags(index) | MF_OWNERDRAW | (e->subMenu ? MF_POPUP : 0);
    f |= setFlags;
    f &= ~clearFlags;
    e->flags = f;
}

void cPopupMenu::ResetMenuForRecalc(int index)
{
    MenuEntry *e = entryForId(items_[index - 1].id);
    if (!e)
        return;
    // These two bits cannot be derived again by plMenuFlags, so they are saved across the rebuild.
    // If MF_DISABLED was set it takes the place of MF_GRAYED, as in setEnabled. The width is
    // zeroed until MeasureItem fills it again.
    const int keep = e->flags & (MF_RADIOCHECK | MF_DISABLED);
    e->flags = plMenuFlags(index) | MF_OWNERDRAW | (e->subMenu ? MF_POPUP : 0) | keep;
    if (e->flags & MF_DISABLED)
        e->flags &= ~MF_GRAYED;
    items_[index - 1].width = 0;
}

// Touches the entry and not the item; checked() copies the flag to the item the next time it is
// asked, and DrawItem reads the entry directly.
void cPopupMenu::setEntryCheckedState(int id, bool checked)
{
    if (MenuEntry *e = entryForId(id)) {
        if (checked)
            e->flags |= MF_CHECKED;
        else
            e->flags &= ~MF_CHECKED;
    }
}

// --- keys -----------------------------------------------------------------------------------

bool cPopupMenu::keyListHas(const QString &enclosed) const
{
    // Wildcard characters in a key act as wildcards; plain keys are a
    // case-insensitive search of the folded list.
    static const QString wild = QStringLiteral("*?#[");
    // The braces around a key keep a plain search exact: "{ab}" is not found inside "{abc}". With
    // a wildcard the pattern is wrapped in "*", since the list is one long text holding the keys
    // one after another.
    for (QChar c : enclosed)
        if (wild.contains(c))
            return qx::likeMatch(keyList_, QLatin1Char('*') + enclosed + QLatin1Char('*'));
    return keyListFolded_.contains(qx::foldTr(enclosed));
}

// The two texts are changed together so that the folded one mirrors the plain one. A key that is
// already listed, in whatever case, is not added again.
void cPopupMenu::addKey(const QString &key)
{
    const QString enclosed = QLatin1Char('{') + key + QLatin1Char('}');
    if (keyListHas(enclosed))
        return;
    keyList_.prepend(enclosed);
    keyListFolded_.prepend(qx::foldTr(enclosed));
}

// Removal is exact in case, unlike the search. The folded copy is made anew from what remains,
// which keeps the two texts in step.
void cPopupMenu::removeKey(const QString &key)
{
    keyList_.remove(QLatin1Char('{') + key + QLatin1Char('}'), Qt::CaseSensitive);
    keyListFolded_ = qx::foldTr(keyList_);
}

void cPopupMenu::initKeys()
{
    QX_TRACE("cPopupMenu", "initKeys");
    keyList_.clear();
    keyListFolded_.clear();
    for (const PopupMenuItem &it : items_)
        addKey(it.key);
}

// A text is tested against the key list and may hold wildcards, while a number is first turned
// into the key of that item. An item without a key gives false, even though the item itself
// exists.
bool cPopupMenu::IsMenuItemExist(const QVariant &ik) const
{
    QString key;
    if (ik.typeId() == QMetaType::QString) {
        key = ik.toString();
    } else {
        const int idx = resolve(ik);
        if (idx < 1)
            return false;
        key = items_[idx - 1].key;
    }
    if (key.isEmpty())
        return false;
    return keyListHas(QLatin1Char('{') + key + QLatin1Char('}'));
}

// --- adding, inserting, replacing -------------------------------------------------------------

int cPopupMenu::addItem(const QString &sCaption, const QString &sHelptext, int lItemData,
                        int lParentIndex, int lIconIndex, bool bChecked, bool bEnabled,
                        const QString &sKey)
{
    QX_TRACE("cPopupMenu", "addItem");
    // The item is appended first and filled afterwards, so its index is the new count().
    items_.append(PopupMenuItem{});
    commandIndexDirty_ = true;
    const int index = count();
    addKey(sKey);
    const int id = plGetNewID();
    {
        PopupMenuItem &it = items_[index - 1];
        it.commandId = id;
        it.id = id;
    }
    // Raised a second time because the command id was assigned after the append.
    commandIndexDirty_ = true;
    const bool separator = sCaption == QLatin1String("-");
    pSetMenuCaption(index, sCaption, separator);
    {
        PopupMenuItem &it = items_[index - 1];
        it.helpText = sHelptext;
        it.iconIndex = lIconIndex;
        it.itemData = lItemData;
        it.checked = bChecked;
        it.enabled = bEnabled;
        // A parent that does not exist (yet) leaves the item at the top level.
        if (lParentIndex >= 1 && lParentIndex < index) {
            // The parent's id of this moment is copied. If this is the parent's first child,
            // pAddNewMenuItem changes that id and corrects the copy.
            it.parentId = items_[lParentIndex - 1].id;
            it.parentIndex = lParentIndex;
        }
        it.created = true;
        it.visible = true;
        it.showCheckAndIcon = true;
        it.key = sKey;
    }
    // Comes after the fields are set, since the entry takes its flags from them. With visible
    // still false, for instance, the entry would be made as a separator.
    pAddNewMenuItem(index);
    if (items_[index - 1].header) {
        setHeader(index, true);
        // A header is three quarters as high as a plain item: with textHeight_ 18 it gets (54 +
        // 18) / 4 = 18, against 18 + 6 = 24. MeasureItem uses the same proportion.
        items_[index - 1].height = (3 * textHeight_ + 18) / 4;
    } else {
        items_[index - 1].height = separator ? 6 : textHeight_ + 6;
    }
    setItemData(index, lItemData);
    return index;
}

int cPopupMenu::InsertItem(const QString &sCaption, const QVariant &vKeyBefore,
                           const QString &sHelptext, int lItemData, int lIconIndex, bool bChecked,
                           bool bEnabled, const QString &sKey)
{
    QX_TRACE("cPopupMenu", "InsertItem");
    // The target and its entry are checked before anything is changed, so a return of 0 leaves the
    // menu as it was.
    const int before = resolve(vKeyBefore);
    if (before < 1)
        return 0;
    int menu = 0, position = 0;
    if (!entryForId(items_[before - 1].id, &menu, &position))
        return 0;
    const int beforeParent = items_[before - 1].parentIndex;
    const int beforeParentId = items_[before - 1].parentId;
    // The item goes to the end of the list and its entry before the target's entry. From here on
    // the order of the indexes and the order on screen can differ.
    items_.append(PopupMenuItem{});
    commandIndexDirty_ = true;
    const int index = count();
    addKey(sKey);
    const int id = plGetNewID();
    items_[index - 1].commandId = id;
    items_[index - 1].id = id;
    commandIndexDirty_ = true;
    pSetMenuCaption(index, sCaption, sCaption == QLatin1String("-"));
    PopupMenuItem &it = items_[index - 1];
    it.helpText = sHelptext;
    it.iconIndex = lIconIndex;
    it.itemData = lItemData;
    it.checked = bChecked;
    it.enabled = bEnabled;
    it.created = true;
    it.visible = true;
    // Starts without the check and icon column, which addItem switches on.
    it.showCheckAndIcon = false;
    it.key = sKey;
    // The entry lives in the menu of the item it precedes; recording that
    // item's parent keeps the ancestor walks of clicks and shortcuts right.
    it.parentIndex = beforeParent;
    it.parentId = beforeParentId;
    MenuEntry e;
    e.id = id;
    e.commandId = id;
    e.flags = plMenuFlags(index) | MF_OWNERDRAW;
    // Takes the target's position, which moves the target and the entries after it down by one.
    menus_[menu].insert(position, e);
    it.hMenu = menu;
    return index;
}

// Applies the arguments that hold a value and leaves the other fields alone. The return value is 0
// in both outcomes; a failed lookup shows in lastError_.
int cPopupMenu::ReplaceItem(const QVariant &ik, const std::optional<QString> &sCaption,
                            const std::optional<QString> &sHelpText, std::optional<int> lItemData,
                            std::optional<int> lIconIndex, std::optional<bool> bChecked,
                            std::optional<bool> bEnabled)
{
    QX_TRACE("cPopupMenu", "ReplaceItem");
    const int idx = resolveOrFail(ik);
    if (idx < 1)
        return 0;
    if (sCaption)
        pSetMenuCaption(idx, *sCaption, *sCaption == QLatin1String("-"));
    PopupMenuItem &it = items_[idx - 1];
    if (sHelpText)
        it.helpText = *sHelpText;
    if (lItemData)
        it.itemData = *lItemData;
    if (lIconIndex)
        it.iconIndex = *lIconIndex;
    if (bChecked)
        it.checked = *bChecked;
    if (bEnabled)
        it.enabled = *bEnabled;
    // Rebuilt at the end, when the caption, checked and enabled fields have their new values. An
    // entry with a submenu needs MF_POPUP again, because plMenuFlags does not supply it.
    if (MenuEntry *e = entryForId(it.id)) {
        e->flags = plMenuFlags(idx) | MF_OWNERDRAW | (e->subMenu ? MF_POPUP : 0);
        e->itemData = it.itemData;
    }
    it.width = 0;
    return 0;
}

// --- item properties ----------------------------------------------------------------------------

QString cPopupMenu::caption(const QVariant &ik) const
{
    const int i = resolveOrFail(ik);
    return i < 1 ? QString() : items_[i - 1].caption;
}

// Takes the text as it stands: unlike ReplaceItem it does not look for break markers or a tab, and
// derives no more than the accelerator. A leading "-" still makes the entry a separator through
// inputCaption.
void cPopupMenu::setCaption(const QVariant &ik, const QString &v)
{
    const int i = resolveOrFail(ik);
    if (i < 1)
        return;
    PopupMenuItem &it = items_[i - 1];
    it.inputCaption = v;
    it.caption = v;
    const int amp = int(v.indexOf(QLatin1Char('&')));
    it.accelerator = (amp >= 0 && amp < v.size() - 1) ? qx::upperTr(v.mid(amp + 1, 1)) : QString();
    ResetMenuForRecalc(i);
}

bool cPopupMenu::checked(const QVariant &ik)
{
    const int i = resolveOrFail(ik);
    if (i < 1)
        return false;
    // The entry flag has the last word, as setEntryCheckedState changes it without telling the
    // item. Bringing the item in line is the reason this getter is not const.
    if (const MenuEntry *e = entryForId(items_[i - 1].id))
        items_[i - 1].checked = (e->flags & MF_CHECKED) != 0;
    return items_[i - 1].checked;
}

void cPopupMenu::setChecked(const QVariant &ik, bool v)
{
    const int i = resolveOrFail(ik);
    if (i < 1)
        return;
    items_[i - 1].checked = v;
    pSetMenuFlag(i, v ? MF_CHECKED : 0, v ? 0 : MF_CHECKED);
    items_[i - 1].width = 0;
}

bool cPopupMenu::Default(const QVariant &ik) const
{
    const int i = resolveOrFail(ik);
    return i >= 1 && items_[i - 1].isDefault;
}

void cPopupMenu::setDefault(const QVariant &ik, bool v)
{
    const int i = resolveOrFail(ik);
    if (i < 1)
        return;
    items_[i - 1].isDefault = v;
    ResetMenuForRecalc(i);
}

bool cPopupMenu::enabled(const QVariant &ik) const
{
    const int i = resolveOrFail(ik);
    return i >= 1 && items_[i - 1].enabled;
}

void cPopupMenu::setEnabled(const QVariant &ik, bool v)
{
    const int i = resolveOrFail(ik);
    if (i < 1)
        return;
    items_[i - 1].enabled = v;
    // Disabling puts MF_DISABLED in place of the MF_GRAYED that plMenuFlags derives from the item;
    // enabling clears both. populateMenu treats either flag as disabled.
    pSetMenuFlag(i, v ? 0 : MF_DISABLED, MF_GRAYED | (v ? MF_DISABLED : 0));
}

bool cPopupMenu::Header(const QVariant &ik) const
{
    const int i = resolveOrFail(ik);
    return i >= 1 && items_[i - 1].header;
}

void cPopupMenu::setHeader(const QVariant &ik, bool v)
{
    const int i = resolveOrFail(ik);
    if (i < 1)
        return;
    items_[i - 1].header = v;
    // A header counts as disabled without its enabled field being changed, so setting it back to
    // false restores the flags the item had earned by itself.
    if (v)
        pSetMenuFlag(i, MF_DISABLED, MF_GRAYED);
    else
        pSetMenuFlag(i, 0, 0);
}

QString cPopupMenu::HelpText(const QVariant &ik) const
{
    const int i = resolveOrFail(ik);
    return i < 1 ? QString() : items_[i - 1].helpText;
}

void cPopupMenu::setHelpText(const QVariant &ik, const QString &v)
{
    const int i = resolveOrFail(ik);
    if (i >= 1)
        items_[i - 1].helpText = v;
}

int cPopupMenu::ItemData(const QVariant &ik) const
{
    const int i = resolveOrFail(ik);
    return i < 1 ? 0 : items_[i - 1].itemData;
}

void cPopupMenu::setItemData(const QVariant &ik, int v)
{
    const int i = resolveOrFail(ik);
    if (i < 1)
        return;
    items_[i - 1].itemData = v;
    if (MenuEntry *e = entryForId(items_[i - 1].id))
        e->itemData = v;
}

int cPopupMenu::ItemIcon(const QVariant &ik) const
{
    const int i = resolveOrFail(ik);
    return i < 1 ? -1 : items_[i - 1].iconIndex;
}

void cPopupMenu::setItemIcon(const QVariant &ik, int v)
{
    const int i = resolveOrFail(ik);
    if (i >= 1)
        items_[i - 1].iconIndex = v;
}

bool cPopupMenu::ItemInfrequentlyUsed(const QVariant &ik) const
{
    const int i = resolveOrFail(ik);
    return i >= 1 && items_[i - 1].infrequentlyUsed;
}

void cPopupMenu::setItemInfrequentlyUsed(const QVariant &ik, bool v)
{
    const int i = resolveOrFail(ik);
    if (i < 1)
        return;
    // The change can also decide whether the menu needs a chevron or whether a separator is still
    // useful. The last call may remove and append items, so the index found here should not be
    // used after it.
    items_[i - 1].infrequentlyUsed = v;
    ResetMenuForRecalc(i);
    setInfrequentSeparatorsAndChevrons(items_[i - 1].hMenu);
}

QString cPopupMenu::ItemKey(int index) const
{
    // Takes a plain index, not a key, but reports a bad one in the same way as resolveOrFail.
    const_cast<cPopupMenu *>(this)->lastError_ = (index < 1 || index > count()) ? 9 : 0;
    return lastError_ ? QString() : items_[index - 1].key;
}

void cPopupMenu::setItemKey(int index, const QString &v)
{
    lastError_ = (index < 1 || index > count()) ? 9 : 0;
    // Changes the item and not keyList_, which IsMenuItemExist reads; initKeys rebuilds that list
    // from the items.
    if (!lastError_)
        items_[index - 1].key = v;
}

int cPopupMenu::ItemParentIndex(const QVariant &ik) const
{
    const int i = resolveOrFail(ik);
    return i < 1 ? 0 : items_[i - 1].parentIndex;
}

int cPopupMenu::MenuItemHeight(const QVariant &ik) const
{
    const int i = resolveOrFail(ik);
    return i < 1 ? 0 : items_[i - 1].height;
}

int cPopupMenu::MenuItemWidth(const QVariant &ik) const
{
    const int i = resolveOrFail(ik);
    return i < 1 ? 0 : items_[i - 1].width;
}

bool cPopupMenu::OwnerDraw(const QVariant &ik) const
{
    const int i = resolveOrFail(ik);
    return i >= 1 && items_[i - 1].ownerDraw;
}

void cPopupMenu::setOwnerDraw(const QVariant &ik, bool v)
{
    const int i = resolveOrFail(ik);
    if (i >= 1)
        items_[i - 1].ownerDraw = v;
}

bool cPopupMenu::RadioCheck(const QVariant &ik) const
{
    // Uses resolve, so asking does not disturb lastError_.
    const int i = resolve(ik);
    return i >= 1 && items_[i - 1].radioCheck;
}

void cPopupMenu::setRadioCheck(const QVariant &ik, bool v)
{
    const int i = resolveOrFail(ik);
    if (i < 1)
        return;
    // An item carries a tick or a radio mark, not both. The tick goes first because setChecked
    // rebuilds the flags without MF_RADIOCHECK, which the last step then adds.
    if (v && checked(i))
        setChecked(i, false);
    items_[i - 1].radioCheck = v;
    pSetMenuFlag(i, v ? MF_RADIOCHECK : 0, v ? 0 : MF_RADIOCHECK);
}

bool cPopupMenu::RedisplayMenuOnClick(const QVariant &ik) const
{
    const int i = resolveOrFail(ik);
    return i >= 1 && items_[i - 1].redisplayOnClick;
}

void cPopupMenu::setRedisplayMenuOnClick(const QVariant &ik, bool v)
{
    const int i = resolveOrFail(ik);
    if (i >= 1)
        items_[i - 1].redisplayOnClick = v;
}

bool cPopupMenu::ShowCheckAndIcon(const QVariant &ik) const
{
    const int i = resolveOrFail(ik);
    return i >= 1 && items_[i - 1].showCheckAndIcon;
}

void cPopupMenu::setShowCheckAndIcon(const QVariant &ik, bool v)
{
    const int i = resolveOrFail(ik);
    if (i < 1)
        return;
    items_[i - 1].showCheckAndIcon = v;
    ResetMenuForRecalc(i);
}

bool cPopupMenu::Visible(const QVariant &ik) const
{
    const int i = resolveOrFail(ik);
    return i >= 1 && items_[i - 1].visible;
}

void cPopupMenu::setVisible(const QVariant &ik, bool v)
{
    const int i = resolveOrFail(ik);
    if (i < 1)
        return;
    items_[i - 1].visible = v;
    ResetMenuForRecalc(i);
}

int cPopupMenu::hMenu(const QVariant &ik) const
{
    const int i = resolveOrFail(ik);
    return i < 1 ? 0 : items_[i - 1].hMenu;
}

// --- removal ------------------------------------------------------------------------------------

void cPopupMenu::collectDescendants(int index, QList<int> &out) const
{
    // Goes down the tree by comparing parentId with the id of the item. Top-level items have
    // parentId 0 and match nobody. The output list also marks what was visited, so a loop in the
    // data cannot recurse without end.
    const int pid = items_[index - 1].id;
    for (int j = 1; j <= count(); ++j) {
        if (j == index || out.contains(j))
            continue;
        if (items_[j - 1].parentId != 0 && items_[j - 1].parentId == pid) {
            out.append(j);
            collectDescendants(j, out);
        }
    }
}

// Removes the item together with its descendants and their menus, then renumbers the rest. Indexes
// and item references held by a caller are stale afterwards, which is why callers remember a
// command id or walk from the end.
void cPopupMenu::pRemoveItem(int index)
{
    if (index < 1 || index > count())
        return;
    int menu = 0, pos = 0;
    int ownSub = 0;
    if (const MenuEntry *e = entryForId(items_[index - 1].id, &menu, &pos)) {
        // Has to be read before the entry is removed from the list that the pointer leads into.
        ownSub = e->subMenu;
        menus_[menu].removeAt(pos);
    }
    items_[index - 1].removed = true;
    QList<int> desc;
    collectDescendants(index, desc);
    // Gathers the menus that vanish with the subtree: the item's own submenu, the menus its
    // descendants lie in and those they open. They are removed afterwards, because entryForId
    // still needs them during the loop.
    QList<int> heldMenus;
    if (ownSub)
        heldMenus.append(ownSub);
    for (int d : desc) {
        items_[d - 1].removed = true;
        const int h = items_[d - 1].hMenu;
        if (h && !heldMenus.contains(h))
            heldMenus.append(h);
        if (const MenuEntry *e = entryForId(items_[d - 1].id); e && e->subMenu
            && !heldMenus.contains(e->subMenu))
            heldMenus.append(e->subMenu);
    }
    for (int h : heldMenus) {
        if (h == topMenu_)
            continue;
        menus_.remove(h);
        createdMenus_.removeAll(h);
    }
    // Compact, keeping parent indexes pointing at the moved parents.
    QList<PopupMenuItem> kept;
    // Maps old indexes to new ones. When item 2 of 4 goes, 3 becomes 2 and 4 becomes 3, so a child
    // that had parentIndex 3 now gets 2.
    QHash<int, int> moved;
    for (int j = 1; j <= count(); ++j) {
        if (items_[j - 1].removed)
            continue;
        kept.append(items_[j - 1]);
        moved.insert(j, int(kept.size()));
    }
    for (PopupMenuItem &it : kept) {
        if (it.parentIndex > 0) {
            // A parent missing from the map was removed, and 0 puts the item at the top level.
            const int np = moved.value(it.parentIndex, 0);
            if (np != it.parentIndex) {
                it.parentIndex = np;
                it.parentId = np ? kept[np - 1].id : 0;
            }
        }
    }
    items_ = kept;
    commandIndexDirty_ = true;
    // The seed falls back to the highest id still in use, so numbers freed at the end are given
    // out again. Ids that are menu handles are left out, or the next item id would jump into the
    // range of the handles.
    int highest = 0;
    for (const PopupMenuItem &it : items_)
        if (!menus_.contains(it.id))
            highest = std::max(highest, it.id);
    idSeed_ = std::max(count(), highest);
}

void cPopupMenu::RemoveItem(const QVariant &ik)
{
    QX_TRACE("cPopupMenu", "RemoveItem");
    const int i = resolveOrFail(ik);
    if (i < 1)
        return;
    // The key is read while the index still points at this item.
    removeKey(items_[i - 1].key);
    pRemoveItem(i);
}

int cPopupMenu::ClearSubMenusOfItem(const QVariant &ik)
{
    QX_TRACE("cPopupMenu", "ClearSubMenusOfItem");
    const int i = resolveOrFail(ik);
    if (i < 1)
        return 0;
    // The command id is kept because the item's index can change during the removals; the return
    // value is its index afterwards, or 0.
    const int cmd = items_[i - 1].commandId;
    const MenuEntry *e = entryForId(items_[i - 1].id);
    const int sub = e ? e->subMenu : 0;
    if (sub) {
        // Goes from the end and checks the count again, because pRemoveItem can take a whole
        // subtree and shift what follows. The emptied submenu stays attached to the item and can
        // be filled anew.
        for (int j = count(); j >= 1; --j) {
            if (j <= count() && items_[j - 1].hMenu == sub) {
                removeKey(items_[j - 1].key);
                pRemoveItem(j);
            }
        }
    }
    return itemIndexForCommand(cmd);
}

void cPopupMenu::clear()
{
    QX_TRACE("cPopupMenu", "Clear");
    // Drops the items, entries and handles and restarts the ids. The stored menus, font, colours
    // and pictures survive, so Restore can call this before it fills the menu again.
    idSeed_ = 2048;
    menus_.clear();
    createdMenus_.clear();
    topMenu_ = 0;
    keyList_.clear();
    keyListFolded_.clear();
    items_.clear();
    commandIndexDirty_ = true;
    widthCache_.clear();
}

// --- radio groups ------------------------------------------------------------------------------------

void cPopupMenu::GroupToggle(const QVariant &ik, bool)
{
    QX_TRACE("cPopupMenu", "GroupToggle");
    const int i = resolve(ik);
    if (i < 1)
        return;
    // Marks the item first and then takes the mark from the others of its group. The group is
    // found by place: the neighbours in display order, both ways, up to a separator or the end of
    // the menu. The second argument has no effect.
    setRadioCheck(i, true);
    int menu = 0, pos = 0;
    if (!entryForId(items_[i - 1].id, &menu, &pos))
        return;
    // A copy of the list, since setRadioCheck changes entries while the walk is going on.
    const QList<MenuEntry> entries = menus_.value(menu);
    auto walk = [&](int from, int step) {
        for (int p = from; p >= 0 && p < entries.size(); p += step) {
            const int j = itemIndexOfEntry(entries[p]);
            if (j < 1)
                continue;
            if (items_[j - 1].caption.startsWith(QLatin1Char('-')))
                break;
            setRadioCheck(j, false);
        }
    };
    walk(pos - 1, -1);
    walk(pos + 1, 1);
}

QString cPopupMenu::puRadioSelectedKey_str(const QString &xv_str_group) const
{
    // Item data 2 tells the radio items apart from others. The argument is a pattern, so a common
    // key prefix with "*" can name a group; the first match in list order is returned.
    for (const PopupMenuItem &it : items_)
        if (it.itemData == 2 && it.radioCheck && qx::likeMatch(it.key, xv_str_group))
            return it.key;
    return QString();
}

// --- appearance -----------------------------------------------------------------------------------------

QFont cPopupMenu::font() const
{
    if (font_)
        return *font_;
    return QApplication::font("QMenu");
}

void cPopupMenu::setFont(const std::optional<QFont> &font)
{
    // An empty optional goes back to the application's menu font. pSetFont follows because text
    // height and cached widths depend on the font.
    font_ = font;
    pSetFont();
}

int cPopupMenu::imageHeight() const
{
    return imageList_ ? imageList_->iconSizeY() : 0;
}

void cPopupMenu::pSetFont()
{
    const QFontMetrics fm(font());
    // Takes the larger of the sample's box and the font height, plus 2, and then makes room for
    // icons: with icons 32 high the value is at least 31. Cached widths belong to the old font and
    // are dropped.
    textHeight_ = fm.boundingRect(QStringLiteral("Xg")).height() + 2;
    textHeight_ = std::max(textHeight_, fm.height() + 2);
    widthCache_.clear();
    if (imageList_ && textHeight_ < imageHeight() - 1)
        textHeight_ = imageHeight() - 1;
    for (int i = 1; i <= count(); ++i)
        ResetMenuForRecalc(i);
}

void cPopupMenu::setImageList(ClsTAVOImageList *list)
{
    // Set before pSetFont, which reads the icon height from the list.
    imageList_ = list;
    imageListObj_ = list;
    pSetFont();
}

ClsTAVOImageList *cPopupMenu::imageList() const
{
    return imageListObj_ ? imageList_ : nullptr;
}

QImage cPopupMenu::imageForIcon(int iconIndex) const
{
    // An index of -1, one beyond the list or a missing list gives a null image, which placeIcon in
    // DrawItem takes as nothing to draw.
    ClsTAVOImageList *list = imageList();
    if (!list || iconIndex < 0 || iconIndex >= list->ImageCount())
        return QImage();
    return list->image(iconIndex);
}

void cPopupMenu::setHeaderStyle(const QVariant &v)
{
    // Accepts numbers and booleans: a value other than 0 turns the style on, including -1. Text
    // that is no number is left to QVariant's own conversion.
    bool ok = false;
    const double d = v.toDouble(&ok);
    headerStyle_ = ok ? d != 0 : v.toBool();
}

void cPopupMenu::buildPictureCopies()
{
    // Both copies are dropped first, so they stay null when there is no picture or the processing
    // is off. drawFill then uses plain colours for highlights.
    lightCopy_ = QImage();
    fadeCopy_ = QImage();
    if (picture_.isNull() || !imageProcess_)
        return;
    ClsMenuDibSection dib;
    if (!dib.CreateFromPicture(picture_))
        return;
    dib.Lighten(30);
    lightCopy_ = dib.toImage();
    // Loaded again from the picture, so that the fade starts from the original pixels and not from
    // the lightened ones.
    if (!dib.CreateFromPicture(picture_))
        return;
    dib.Fade(120);
    fadeCopy_ = dib.toImage();
}

void cPopupMenu::setBackgroundPicture(const QImage &picture)
{
    picture_ = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_RGB32);
    buildPictureCopies();
}

void cPopupMenu::ClearBackgroundPicture()
{
    setBackgroundPicture(QImage());
}

void cPopupMenu::setImageProcessHighlights(bool v)
{
    imageProcess_ = v;
    buildPictureCopies();
}

void cPopupMenu::setHWndOwner(QWidget *owner)
{
    // The items belong to the former owner and go with it. Its connection is cut too, or its later
    // end would empty the menu of the new owner.
    clear();
    disconnect(ownerGone_);
    owner_ = owner;
    // The owner's end releases what the menu holds for it, whether or not a
    // menu is on screen then.
    if (owner)
        ownerGone_ = connect(owner, &QObject::destroyed, this, [this]() {
            subclassActive_ = false;
            MdlMenuDeclares::gMenuKeyHookRemove(this);
            clear();
        });
}

// --- stored menus ---------------------------------------------------------------------------------------

ClsMenuStoreMenu *cPopupMenu::storedMenu(int index) const
{
    return (index >= 1 && index <= stored_.size()) ? stored_[index - 1] : nullptr;
}

void cPopupMenu::setError(int number, const QString &description)
{
    errNumber_ = number;
    errDescription_ = description;
    // Names the program file without its ending as the source, followed by this class.
    errSource_ = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
                 + QStringLiteral(".cPopupMenu");
}

void cPopupMenu::Store(const QString &sKey)
{
    QX_TRACE("cPopupMenu", "Store");
    restoredKey_.clear();
    // A chevron item exists while infrequent items are hidden. Showing them for the moment removes
    // it, so it is not stored as if it were an ordinary item; the former state comes back at the
    // end.
    const bool hidden = !showingInfrequent_;
    if (hidden)
        showInfrequentlyUsed(true);
    ClsMenuStoreMenu *target = nullptr;
    // A menu stored under the same key is overwritten in place, so a key appears once in the list.
    for (ClsMenuStoreMenu *m : stored_)
        if (m && m->Key() == sKey) {
            target = m;
            break;
        }
    if (!target) {
        target = new ClsMenuStoreMenu;
        stored_.append(target);
    }
    target->setKey(sKey);
    target->Store(items_, count());
    restoredKey_ = sKey;
    if (hidden)
        showInfrequentlyUsed(false);
}

void cPopupMenu::Restore(const QString &sKey)
{
    QX_TRACE("cPopupMenu", "Restore");
    // The menu asked for is already the current one. Changes made to it since then stay, because
    // the stored copy is not read.
    if (sKey == restoredKey_)
        return;
    ClsMenuStoreMenu *source = nullptr;
    for (ClsMenuStoreMenu *m : stored_)
        if (m && m->Key() == sKey) {
            source = m;
            break;
        }
    if (!source)
        return;
    clear();
    restoredKey_.clear();
    // The flag is raised by hand so that no chevron is added while the items come back one by one.
    // The call after it hides the infrequent items and adds the chevrons in a single pass.
    if (!showingInfrequent_) {
        showingInfrequent_ = true;
        source->Restore(*this);
        showInfrequentlyUsed(false);
    } else {
        source->Restore(*this);
    }
    restoredKey_ = sKey;
}

// --- showing ---------------------------------------------------------------------------------------------

int cPopupMenu::twipsPerPixelX()
{
    // An inch has 1440 twips: 96 dots per inch give 15, 120 give 12 and 144 give 10. The result is
    // at least 1, so dividing by it is possible.
    QScreen *s = QGuiApplication::primaryScreen();
    const double dpi = s ? s->logicalDotsPerInchX() : 96.0;
    return dpi > 0 ? std::max(1, int(std::lround(1440.0 / dpi))) : 15;
}

int cPopupMenu::twipsPerPixelY()
{
    QScreen *s = QGuiApplication::primaryScreen();
    const double dpi = s ? s->logicalDotsPerInchY() : 96.0;
    return dpi > 0 ? std::max(1, int(std::lround(1440.0 / dpi))) : 15;
}

QPoint cPopupMenu::clampedPopupPosition(const QPoint &pt, const QSize &size, const QRect &screen,
                                        const QRect &exclude, bool vertical)
{
    QRect r(pt, size);
    // Steps aside from the excluded area, below it or to its right, and flips to the other side if
    // the screen ends first. With a menu 300 high, an area from 480 to 519 and a screen ending at
    // 767, top 520 would end at 819, so the menu moves to 180.
    if (exclude.isValid() && !exclude.isEmpty() && r.intersects(exclude)) {
        if (vertical) {
            r.moveTop(exclude.bottom() + 1);
            if (screen.isValid() && r.bottom() > screen.bottom())
                r.moveBottom(exclude.top() - 1);
        } else {
            r.moveLeft(exclude.right() + 1);
            if (screen.isValid() && r.right() > screen.right())
                r.moveRight(exclude.left() - 1);
        }
    }
    // The left and top edges are corrected last. A menu larger than the screen therefore keeps its
    // upper left corner in view.
    if (screen.isValid()) {
        if (r.right() > screen.right())
            r.moveRight(screen.right());
        if (r.left() < screen.left())
            r.moveLeft(screen.left());
        if (r.bottom() > screen.bottom())
            r.moveBottom(screen.bottom());
        if (r.top() < screen.top())
            r.moveTop(screen.top());
    }
    return r.topLeft();
}

bool cPopupMenu::AcceleratorsActive() const
{
    if (!owner_)
        return false;
    QWidget *active = QApplication::activeWindow();
    if (!active)
        return false;
    if (active == owner_->window())
        return true;
    // A tool window is a window of its own although it serves the owner. It names its parent in
    // this property, as an object or as a number.
    const QVariant parent = active->property("tavo:ToolWindow:ParenthWnd");
    if (!parent.isValid())
        return false;
    if (QObject *o = parent.value<QObject *>())
        return o == owner_.data() || o == owner_->window();
    bool ok = false;
    const qulonglong v = parent.toULongLong(&ok);
    // The number may be the address of the owner object or its native window id. 0 is refused
    // because it names no window.
    return ok && v != 0
           && (v == qulonglong(quintptr(owner_.data())) || v == qulonglong(owner_->winId()));
}

void cPopupMenu::CreateSubClass(QWidget *window)
{
    // Here the subclass amounts to remembering the window and watching for its end.
    // subclassActive_ also tells a show that it runs inside another one, see finishShow.
    if (subclassActive_ && window == subclassed_)
        return;
    DestroySubClass();
    subclassed_ = window;
    subclassActive_ = true;
    if (window)
        subclassGone_ = connect(window, &QObject::destroyed, this, [this]() {
            // The owner's end releases what the menu holds for it.
            subclassActive_ = false;
            MdlMenuDeclares::gMenuKeyHookRemove(this);
            clear();
        });
}

void cPopupMenu::DestroySubClass()
{
    // Cut so that the end of a window no longer watched does not empty the menu.
    disconnect(subclassGone_);
    subclassed_ = nullptr;
    subclassActive_ = false;
}

QMenu *cPopupMenu::activeMenuWidget() const
{
    // The popup on top can be a submenu; the root that trackMenu opened is the fallback.
    if (auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget()))
        return popup;
    return activeMenu_.data();
}

QMenu *cPopupMenu::buildMenu(int menuHandle, QWidget *parent)
{
    // The widget starts empty. trackMenu fills the root, and a submenu is filled when it is about
    // to show, so levels that are not opened cost no actions.
    auto *w = new PopupMenuWidget(this, menuHandle, parent);
    w->setStyle(style_);
    connect(w, &QMenu::hovered, this, [this](QAction *a) {
        if (a)
            onEntryHovered(a->data().toInt());
    });
    connect(w, &QMenu::aboutToShow, this, [this, w, menuHandle]() {
        onMenuAboutToShow(menuHandle, w);
    });
    connect(w, &QMenu::aboutToHide, this, [this, menuHandle]() { onMenuAboutToHide(menuHandle); });
    return w;
}

void cPopupMenu::populateMenu(int menuHandle, QMenu *w)
{
    // Submenu windows of an earlier showing go with their actions.
    for (QAction *a : w->actions()) {
        // Deleted later and not at once, since this also runs inside the aboutToShow signal of a
        // menu.
        if (QMenu *sub = a->menu())
            sub->deleteLater();
    }
    // The widget is reused, and this removes its former actions before the entries are read again.
    w->clear();
    const QList<MenuEntry> entries = menus_.value(menuHandle);
    for (const MenuEntry &e : entries) {
        const int idx = itemIndexOfEntry(e);
        // Hidden entries stay in the entry list and are left out here, so making them visible
        // needs no new entry.
        if (idx < 1 || !ISVisible(idx))
            continue;
        QAction *a = nullptr;
        if (e.subMenu && menus_.contains(e.subMenu)) {
            a = w->addMenu(buildMenu(e.subMenu, w));
        } else {
            a = new QAction(w);
            w->addAction(a);
        }
        // The command id is the link from the widget back to the item: the hover signal and
        // trackMenu read it from the action. An index would go stale when items change.
        a->setData(e.commandId);
        // The key drawn beside the caption is the action's too, after a tab
        // as menus write it (the drawing takes both from the item).
        const QString &key = items_[idx - 1].shortcutText;
        a->setText(key.isEmpty() ? items_[idx - 1].caption : items_[idx - 1].caption + QLatin1Char('\t') + key);
        if (e.flags & MF_SEPARATOR) {
            a->setSeparator(true);
        } else {
            a->setEnabled(!(e.flags & (MF_GRAYED | MF_DISABLED)));
            // The tick the item is drawn with, on its action too, where
            // accessibility tools read it.
            const bool ticked = (e.flags & MF_CHECKED) || items_[idx - 1].radioCheck;
            a->setCheckable(ticked);
            a->setChecked(ticked);
        }
    }
}

int cPopupMenu::trackMenu(int menuHandle, const QPoint &pt, const QRect &exclude, bool vertical)
{
    QMenu *m = buildMenu(menuHandle, owner_ ? owner_.data() : nullptr);
    populateMenu(menuHandle, m);
    // The style and font must be in place before the size hint is taken, because the position is
    // worked out from that size.
    m->ensurePolished();
    const QSize size = m->sizeHint();
    QScreen *screen = QGuiApplication::screenAt(pt);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect();
    const QPoint pos = clampedPopupPosition(pt, size, avail, exclude, vertical);
    // Set before exec, since onMenuAboutToShow compares with it to avoid filling the root a second
    // time.
    activeMenu_ = m;
    // exec runs an event loop in which the owner, and with it this widget, can be destroyed. The
    // guarded pointer is null then, and deleting null does nothing.
    QPointer<QMenu> guard(m);
    QAction *chosen = m->exec(pos);
    // Read while the widget lives, because the action belongs to it. 0 stands for a menu that was
    // closed without a choice.
    const int cmd = chosen ? chosen->data().toInt() : 0;
    RaiseMenuExitEvent();
    openMenus_.clear();
    pendingNav_.clear();
    delete guard.data();
    return cmd;
}

int cPopupMenu::finishShow(int result, bool wasSubclassed)
{
    // A show nested in another one reports nothing and leaves the Click to the outer call.
    // chevronPress relies on this when it shows the menu again.
    if (!wasSubclassed) {
        if (result >= 1 && result <= count() && items_[result - 1].redisplayOnClick) {
            // An item that keeps the menu open reports its click and then the menu returns; a
            // chevron just expands it. chevronPress gives back what was finally chosen, which may
            // be 0.
            if (!items_[result - 1].chevron)
                raiseClickEventSub(result);
            result = chevronPress(result);
            // The item finally chosen from the expanded menu is a command
            // like any other.
            if (result >= 1 && result <= count() && !items_[result - 1].redisplayOnClick)
                raiseClickEventSub(result);
        } else if (result >= 1) {
            raiseClickEventSub(result);
        }
        DestroySubClass();
    }
    menuRects_.clear();
    return result;
}

int cPopupMenu::ShowPopupAbsolute(int lLeftPixel, int lTopPixel, int lIndex, bool bTryToKeepLeft)
{
    QX_TRACE("cPopupMenu", "ShowPopupAbsolute");
    if (count() == 0 || lIndex < 1 || lIndex > count())
        return 0;
    // The index names an item lying in the wanted menu, not the parent that opens it. The handle
    // is read before the refresh below, which can shift indexes.
    const int menu = items_[lIndex - 1].hMenu;
    // Passes the present state: while infrequent items are hidden this renews separators and
    // chevrons after item changes, and otherwise it returns at once.
    showInfrequentlyUsed(showingInfrequent_);
    // Must be read before CreateSubClass, which sets the flag.
    const bool wasSubclassed = subclassActive_;
    CreateSubClass(owner_);
    const int cmd = trackMenu(menu, QPoint(lLeftPixel, lTopPixel), QRect(), !bTryToKeepLeft);
    // A chosen entry has no submenu, so its id still equals its command id and ItemForID finds it.
    const int result = cmd ? ItemForID(cmd) : 0;
    return finishShow(result, wasSubclassed);
}

int cPopupMenu::ff_lng_ShowMenu(int xv_lng_left, int xv_lng_top, int xv_lng_ExcLeft,
                                int xv_lng_ExcTop, int xv_lng_ExcRight, int xv_lng_ExcBottom,
                                bool xv_bln_TrayToKeepLeft, int itemIndex)
{
    QX_TRACE("cPopupMenu", "ff_lng_ShowMenu");
    int menu = 0;
    // Without an item index the top-level menu is shown; otherwise the menu that the item lies in.
    if (itemIndex < 1) {
        if (count() == 0)
            return 0;
        menu = topMenu_;
    } else if (itemIndex > count()) {
        return 0;
    } else {
        menu = items_[itemIndex - 1].hMenu;
    }
    const int tx = twipsPerPixelX();
    const int ty = twipsPerPixelY();
    auto toScreen = [&](int x, int y) {
        // The coordinates come in twips relative to the owner: at 96 dots per inch 300 becomes 20
        // pixels, which is then mapped to the screen. Without an owner they are taken as screen
        // coordinates.
        const QPoint client(x / tx, y / ty);
        return owner_ ? owner_->mapToGlobal(client) : client;
    };
    const QPoint pt = toScreen(xv_lng_left, xv_lng_top);
    QRect exclude;
    // Equal edges in both directions mean that nothing is to be kept clear. A QRect made of two
    // points includes the second one, hence the step back by one pixel.
    if (std::abs(xv_lng_ExcLeft - xv_lng_ExcRight) > 0 || std::abs(xv_lng_ExcTop - xv_lng_ExcBottom) > 0)
        exclude = QRect(toScreen(xv_lng_ExcLeft, xv_lng_ExcTop),
                        toScreen(xv_lng_ExcRight, xv_lng_ExcBottom) - QPoint(1, 1));
    const bool wasSubclassed = subclassActive_;
    showInfrequentlyUsed(showingInfrequent_);
    CreateSubClass(owner_);
    // Keeps AcceleratorPress from firing shortcuts while this menu is open.
    tracking_ = true;
    const int cmd = trackMenu(menu, pt, exclude, !xv_bln_TrayToKeepLeft);
    tracking_ = false;
    const int result = cmd >= 1 ? ItemForID(cmd) : 0;
    return finishShow(result, wasSubclassed);
}

// --- events -------------------------------------------------------------------------------------------------

bool cPopupMenu::ancestorsEnabledAndVisible(int index) const
{
    // Follows parentIndex upwards, so a top-level item passes at once. The counter ends the walk
    // after count() + 1 steps should the indexes form a circle, and parents below firstItem_ are
    // not looked at.
    int p = items_[index - 1].parentIndex;
    int guard = 0;
    while (p >= std::max(1, firstItem_) && p <= count() && guard++ <= count()) {
        const PopupMenuItem &a = items_[p - 1];
        if (!a.enabled || !a.visible)
            return false;
        p = a.parentIndex;
    }
    return true;
}

bool cPopupMenu::CanRaiseClick(int id) const
{
    const int idx = ItemForID(id);
    if (idx < 1)
        return false;
    const PopupMenuItem &it = items_[idx - 1];
    // Reads the visible field and not ISVisible, so an item that is merely folded away as
    // infrequently used can still be clicked.
    return it.enabled && it.visible && ancestorsEnabledAndVisible(idx);
}

void cPopupMenu::EmulateMenuClick(int wID)
{
    QX_TRACE("cPopupMenu", "EmulateMenuClick");
    if (CanRaiseClick(wID))
        RaiseClickEvent(wID);
}

void cPopupMenu::raiseClickEventSub(int index)
{
    // Items owned by a toolbar window would be reported to that toolbar; no
    // window here claims them, so they are ordinary commands.
    int n = index;
    emit Click(n);
}

// Returns false for an unknown id and for an item that reopens the menu. For the others the result
// is false when the item's commandStop is set after the Click handlers have run.
bool cPopupMenu::RaiseClickEvent(int id)
{
    const int idx = ItemForID(id);
    if (idx < 1)
        return false;
    if (items_[idx - 1].redisplayOnClick) {
        chevronPress(idx);
        return false;
    }
    const int cmd = items_[idx - 1].commandId;
    raiseClickEventSub(idx);
    // Handlers may add or remove items, so the item is found again by its command id. If it is
    // gone, the click counts as done.
    const int after = itemIndexForCommand(cmd);
    return after < 1 ? true : !items_[after - 1].commandStop;
}

void cPopupMenu::RaiseHighlightEvent(int id)
{
    const int idx = ItemForID(id);
    if (idx < 1)
        return;
    const PopupMenuItem &it = items_[idx - 1];
    const QString trimmed = it.caption.trimmed();
    bool separator = !trimmed.isEmpty() && trimmed.startsWith(QLatin1Char('-'));
    // An item that reopens the menu gets the hover timing in place of the highlight signal. Moving
    // to another item stops that timing just below.
    if (it.redisplayOnClick) {
        chevronHover(idx, true);
        return;
    }
    chevronHover(0, false);
    // Kept to find the item again after the signal, whose handler may change the list.
    const int cmd = it.commandId;
    bool enabledRef = it.enabled;
    int n = idx;
    emit ItemHighlight(n, enabledRef, separator);
    // The handler may change the item's enabled field through the reference.
    const int after = itemIndexForCommand(cmd);
    if (after >= 1)
        items_[after - 1].enabled = enabledRef;
}

void cPopupMenu::RaiseMenuExitEvent()
{
    chevronHover(0, false);
    emit MenuExit();
}

void cPopupMenu::RaiseInitMenuEvent(int menuHandle, bool init)
{
    // The signals name the parent item, not the handle. An item lying in the menu supplies
    // parentId, and the search goes on downwards from there because a parent has a lower index
    // than its children. The top-level menu has no parent and raises nothing.
    chevronHover(0, false);
    int parentId = 0;
    int i = count();
    for (; i >= 1; --i) {
        if (items_[i - 1].hMenu == menuHandle) {
            parentId = items_[i - 1].parentId;
            break;
        }
    }
    if (parentId == 0)
        return;
    for (; i >= 1; --i) {
        if (items_[i - 1].id == parentId) {
            int n = i;
            if (init)
                emit InitPopupMenu(n);
            else
                emit UnInitPopupMenu(n);
            return;
        }
    }
}

void cPopupMenu::onEntryHovered(int commandId)
{
    for (auto m = menus_.constBegin(); m != menus_.constEnd(); ++m) {
        for (const MenuEntry &e : m.value()) {
            if (e.commandId != commandId)
                continue;
            // An entry that opens a submenu is no command, so pointing at it counts as leaving the
            // commands and raises MenuExit.
            if (e.subMenu)
                RaiseMenuExitEvent();
            else
                RaiseHighlightEvent(e.id);
            return;
        }
    }
}

void cPopupMenu::onMenuAboutToShow(int menuHandle, QMenu *menu)
{
    // The signal goes out before a submenu is filled, so what the handler adds or removes is shown
    // at once. The root is skipped below, as trackMenu filled it to learn its size.
    RaiseInitMenuEvent(menuHandle, true);
    // The handler may have changed the items of this menu.
    if (menu && menu != activeMenu_.data())
        populateMenu(menuHandle, menu);
    openMenus_.insert(menuHandle, menu);
}

void cPopupMenu::onMenuShown(int menuHandle, QMenu *menu)
{
    if (!menu)
        return;
    // The first place is kept; chevronPress uses it to open the menu again where it was.
    if (!menuRects_.contains(menuHandle))
        menuRects_.insert(menuHandle, menu->geometry());
    // Reopening the submenus the user was in after a re-show.
    if (!pendingNav_.isEmpty()) {
        // The list holds the ancestors from the outermost inwards. A menu that appears takes the
        // first one if it lies in that menu, opens it, and the submenu then does the same with the
        // next.
        const int next = pendingNav_.first();
        if (next >= 1 && next <= count() && items_[next - 1].hMenu == menuHandle) {
            pendingNav_.removeFirst();
            const int cmd = items_[next - 1].commandId;
            QPointer<QMenu> guard(menu);
            // The short delay lets the menu finish appearing. With the menu as context the timer
            // is dropped when the menu is destroyed, and the command id stays right even if
            // indexes shift meanwhile.
            QTimer::singleShot(10, menu, [guard, cmd]() {
                if (auto *w = qobject_cast<PopupMenuWidget *>(guard.data()))
                    w->openSubmenu(w->actionForCommand(cmd));
            });
        }
    }
}

void cPopupMenu::onMenuAboutToHide(int menuHandle)
{
    RaiseInitMenuEvent(menuHandle, false);
    openMenus_.remove(menuHandle);
    // The place is forgotten on closing, so whoever needs it later must have copied it to
    // snapshot_ before.
    menuRects_.remove(menuHandle);
}

// --- keyboard ---------------------------------------------------------------------------------------------

bool cPopupMenu::AcceleratorPress(int keyCode, int shiftMask)
{
    if (tracking_ || !AcceleratorsActive())
        return false;
    for (int i = 1; i <= count(); ++i) {
        const PopupMenuItem &it = items_[i - 1];
        // The mask has to be equal: an item with Ctrl+S, key 83 and mask 2, does not answer to
        // Ctrl+Shift+S with mask 3.
        if (it.shortcutKey == 0 || it.shortcutKey != keyCode || it.shiftMask != shiftMask)
            continue;
        // A match that is disabled or hidden does not end the search, so another item with the
        // same shortcut can still fire.
        if (!it.enabled || !it.visible || !ancestorsEnabledAndVisible(i))
            continue;
        raiseClickEventSub(i);
        return true;
    }
    return false;
}

int cPopupMenu::plParseMenuChar(int menuHandle, QChar ch) const
{
    // Returns the place of the match among the items of this menu, counted from 0 in list order,
    // plus MenuCharExecute. 0 means that no item has the letter.
    const QString c = qx::upperTr(QString(ch));
    int n = 0;
    for (const PopupMenuItem &it : items_) {
        if (it.hMenu != menuHandle)
            continue;
        if (!it.accelerator.isEmpty() && it.accelerator == c)
            return n + MenuCharExecute;
        ++n;
    }
    return 0;
}

void cPopupMenu::ToolbarMenuChevronPress()
{
    // Only a toolbar owner re-shows its menus this way; none exists here.
}

// --- infrequently used items ----------------------------------------------------------------------------

void cPopupMenu::setHideInfrequentlyUsed(bool v)
{
    if (v == HideInfrequentlyUsed())
        return;
    showInfrequentlyUsed(!v);
}

void cPopupMenu::showInfrequentlyUsed(bool show)
{
    const bool old = showingInfrequent_;
    showingInfrequent_ = show;
    // Showing twice changes nothing. Hiding twice does go on, which lets callers renew the
    // chevrons after the items have changed.
    if (old == show && show)
        return;
    // The visibility of these items has just changed, and their entry flags depend on it.
    for (int i = 1; i <= count(); ++i)
        if (items_[i - 1].infrequentlyUsed)
            ResetMenuForRecalc(i);
    // Chevrons are needed just while something is hidden. Going from the end, a removal does not
    // shift the indexes still to be visited.
    if (show) {
        for (int i = count(); i >= 1; --i)
            if (i <= count() && items_[i - 1].chevron)
                pRemoveItem(i);
        return;
    }
    // Collected first, since the calls below append and remove items and would disturb a loop over
    // the list.
    QList<int> handles;
    for (const PopupMenuItem &it : items_)
        if (it.hMenu && !handles.contains(it.hMenu))
            handles.append(it.hMenu);
    for (int h : handles)
        setInfrequentSeparatorsAndChevrons(h);
}

void cPopupMenu::setInfrequentSeparatorsAndChevrons(int menuHandle)
{
    if (!menus_.contains(menuHandle))
        return;
    int frequent = 0;
    int hidden = 0;
    int parent = -1;
    const QList<MenuEntry> entries = menus_.value(menuHandle);
    for (const MenuEntry &e : entries) {
        const int idx = itemIndexOfEntry(e);
        if (idx < 1)
            continue;
        PopupMenuItem &it = items_[idx - 1];
        if (it.chevron)
            continue;
        // A separator is hidden when no frequent item stands between it and the separator before
        // it, or the top of the menu. With a hidden item, "-", a shown item and "-" in this order,
        // the first separator goes and the second stays.
        if (it.caption == QLatin1String("-")) {
            it.infrequentlyUsed = frequent == 0;
            frequent = 0;
            ResetMenuForRecalc(idx);
        } else if (it.infrequentlyUsed) {
            ++hidden;
            parent = it.parentIndex;
        } else {
            ++frequent;
        }
    }
    // An old chevron is removed before a new one is added, so the menu has at most one.
    for (int i = count(); i >= 1; --i)
        if (i <= count() && items_[i - 1].chevron && items_[i - 1].hMenu == menuHandle)
            pRemoveItem(i);
    if (hidden > 0 && !showingInfrequent_) {
        if (parent < 0) {
            // Only separators were hidden: the menu's own parent.
            const int first = entries.isEmpty() ? 0 : itemIndexOfEntry(entries.first());
            parent = first >= 1 ? items_[first - 1].parentIndex : 0;
        }
        // The chevron is an ordinary item at the end of the menu. redisplayOnClick sends its
        // selection to chevronPress, and the chevron flag makes that call expand the menu.
        const int c = addItem(QStringLiteral("v-chevron-v"), QString(), ChevronItemData, parent, -1,
                              false, true, QString());
        items_[c - 1].chevron = true;
        items_[c - 1].redisplayOnClick = true;
        ResetMenuForRecalc(c);
    }
}

void cPopupMenu::chevronHover(int itemIndex, bool on)
{
    if (on) {
        // Hover reports for the same item do not restart the clock, so small mouse movements do
        // not delay the expansion.
        if (itemIndex < 1 || itemIndex > count() || !items_[itemIndex - 1].redisplayOnClick
            || itemIndex == hoverItem_)
            return;
        hoverClock_.start();
        hoverItem_ = itemIndex;
        // Copied now, because the places are removed from menuRects_ as the menus close.
        snapshot_ = menuRects_;
        if (items_[itemIndex - 1].chevron)
            hoverTimer_.start(500);
        else
            hoverTimer_.stop();
        return;
    }
    hoverItem_ = 0;
    hoverTimer_.stop();
}

void cPopupMenu::chevronHoverTick(qint64 elapsedMs)
{
    // With a tick every 500 ms and a limit of more than 1000 ms, the second or third tick is the
    // one that acts.
    if (showingInfrequent_ || hoverItem_ < 1 || hoverItem_ > count() || elapsedMs <= 1000)
        return;
    hoverTimer_.stop();
    const PopupMenuItem &it = items_[hoverItem_ - 1];
    // Nothing happens if the menu has closed meanwhile or the pointer has left it.
    auto *w = qobject_cast<PopupMenuWidget *>(openMenus_.value(it.hMenu).data());
    if (!w || !w->isVisible() || !w->geometry().contains(QCursor::pos()))
        return;
    QAction *a = w->actionForCommand(it.commandId);
    if (!a)
        return;
    // Makes the chevron the active action and sends a Return key, so the expansion takes the same
    // way as a choice by the user: exec ends and finishShow calls chevronPress.
    w->setActiveAction(a);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &enter);
}

int cPopupMenu::chevronPress(int itemIndex)
{
    QX_TRACE("cPopupMenu", "chevronPress");
    if (itemIndex < 1 || itemIndex > count())
        return 0;
    // Looks for another item in the same menu to stand for it, because the chevron itself
    // disappears when the menu expands.
    int target = itemIndex;
    const int menu = items_[itemIndex - 1].hMenu;
    for (int i = 1; i <= count(); ++i) {
        if (i != itemIndex && items_[i - 1].hMenu == menu && !items_[i - 1].chevron) {
            target = i;
            break;
        }
    }
    bool expanded = false;
    if (items_[itemIndex - 1].chevron) {
        showInfrequentlyUsed(true);
        expanded = true;
        // The chevrons have been removed, so the index is kept within the shorter list.
        target = std::min(target, count());
    }
    // The copy taken while hovering is preferred; closing menus have already left menuRects_.
    if (snapshot_.isEmpty())
        snapshot_ = menuRects_;
    int chosen = 0;
    // Shows the menu again until a normal item is chosen or it is dismissed, for at most 64
    // rounds.
    for (int guard = 0; guard < 64; ++guard) {
        if (target < 1 || target > count())
            break;
        // The outermost ancestor's menu is shown again where it was.
        QList<int> path;
        int top = target;
        // For item 7 with parent 4, whose parent is 2, this ends with top 2 and the path 2, 4: the
        // items to open one after the other to get back to where the user was.
        while (items_[top - 1].parentIndex >= 1 && items_[top - 1].parentIndex <= count()) {
            top = items_[top - 1].parentIndex;
            path.prepend(top);
        }
        const int topMenuHandle = items_[top - 1].hMenu;
        // Without a known place the menu cannot return to where it was, so this gives up and folds
        // the infrequent items away again.
        if (!snapshot_.contains(topMenuHandle)) {
            if (expanded)
                showInfrequentlyUsed(false);
            return 0;
        }
        const QRect where = snapshot_.value(topMenuHandle);
        menuRects_.clear();
        // Set before the show, which blocks; onMenuShown uses up the path while the menus appear.
        pendingNav_ = path;
        chosen = ShowPopupAbsolute(where.left(), where.top(), top, true);
        if (chosen < 1 || chosen > count() || !items_[chosen - 1].redisplayOnClick)
            break;
        // A normal item that keeps the menu open is reported now, and the next round opens the
        // menu again at this item.
        if (!items_[chosen - 1].chevron) {
            raiseClickEventSub(chosen);
            target = chosen;
        } else {
            if (!expanded) {
                showInfrequentlyUsed(true);
                expanded = true;
            }
            target = 0;
            const int cm = items_[chosen - 1].hMenu;
            for (int i = 1; i <= count(); ++i)
                if (items_[i - 1].hMenu == cm && !items_[i - 1].chevron) {
                    target = i;
                    break;
                }
        }
        snapshot_ = snapshot_.isEmpty() ? menuRects_ : snapshot_;
    }
    // Folding back appends chevrons at the end of the list, so the chosen index still names the
    // same item.
    if (expanded)
        showInfrequentlyUsed(false);
    snapshot_.clear();
    return chosen;
}

// --- stored menus in files ------------------------------------------------------------------------------

int cPopupMenu::StoreToFile(QIODevice *file, const QString &sFile)
{
    QX_TRACE("cPopupMenu", "StoreToFile");
    errNumber_ = 0;
    if (!file && sFile.isEmpty()) {
        setError(9, QStringLiteral("Subscript out of range"));
        return 9;
    }
    if (stored_.isEmpty()) {
        setError(9, QStringLiteral("No stored menus to save"));
        return 9;
    }
    // The layout is an 11-byte marker, a 4-byte count and then the menus one after another;
    // RestoreFromFile reads it in the same order.
    QByteArray bytes("tavoNewMenu");
    // Empty slots are left out first, so the count matches what is written.
    QList<ClsMenuStoreMenu *> live;
    for (ClsMenuStoreMenu *m : stored_)
        if (m)
            live.append(m);
    const qint32 n = qint32(live.size());
    bytes.append(reinterpret_cast<const char *>(&n), 4);  // little-endian hosts only
    for (ClsMenuStoreMenu *m : live)
        bytes.append(m->serialised());
    // A device given by the caller wins over the name. It is written at its current position and
    // left open.
    if (file) {
        if (file->write(bytes) != bytes.size()) {
            setError(75, file->errorString());
            return 75;
        }
        return 0;
    }
    // Written beside the target and renamed over it, so a failed write
    // leaves the old file whole.
    const QString tmp = sFile + QStringLiteral(".tmp");
    QFile out(tmp);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        setError(75, out.errorString());
        return 75;
    }
    if (out.write(bytes) != bytes.size() || !out.flush()) {
        setError(75, out.errorString());
        out.close();
        QFile::remove(tmp);
        return 75;
    }
    out.close();
    // QFile::rename refuses to replace an existing file, so the target has to go first.
    QFile::remove(sFile);
    if (!QFile::rename(tmp, sFile)) {
        setError(75, QStringLiteral("Path/File access error"));
        QFile::remove(tmp);
        return 75;
    }
    return 0;
}

bool cPopupMenu::RestoreFromFile(QIODevice *file, const QString &sFile)
{
    QX_TRACE("cPopupMenu", "RestoreFromFile");
    errNumber_ = 0;
    if (!file && sFile.isEmpty()) {
        setError(9, QStringLiteral("Invalid call to RestoreFromFile; specify file name or handle."));
        return false;
    }
    // Declared outside the block because it must outlive the pointer to it; its destructor closes
    // the file on the ways out.
    QFile own;
    QIODevice *in = file;
    if (!in) {
        own.setFileName(sFile);
        if (!own.open(QIODevice::ReadOnly)) {
            setError(53, QStringLiteral("File not found"));
            return false;
        }
        in = &own;
    }
    // Marker and count are checked before anything is dropped, so a foreign or too short file
    // leaves the present menus in place.
    const QByteArray magic = in->read(11);
    if (magic != QByteArrayLiteral("tavoNewMenu")) {
        setError(9, QStringLiteral("Not a cNewMenu file stream."));
        return false;
    }
    const QByteArray nb = in->read(4);
    if (nb.size() != 4) {
        setError(62, QStringLiteral("Input past end of file"));
        return false;
    }
    qint32 n = 0;
    memcpy(&n, nb.constData(), 4);
    // A count of 0 or less changes nothing and still succeeds. Otherwise the items and the stored
    // menus are replaced, and an error halfway leaves those read so far. The file fills the stored
    // list; Restore makes one of them the current menu.
    if (n > 0) {
        clear();
        qDeleteAll(stored_);
        stored_.clear();
        for (qint32 i = 0; i < n; ++i) {
            auto *m = new ClsMenuStoreMenu;
            if (!m->Deserialise(*in)) {
                const QString why = m->ErrorText();
                delete m;
                setError(9, why);
                return false;
            }
            stored_.append(m);
        }
    }
    return true;
}

// --- measuring and drawing --------------------------------------------------------------------------------

namespace {

int popRoundEven(double v)
{
    // Halves go to the even neighbour in the default rounding mode: 60.5 gives 60 and 61.5 gives
    // 62.
    return int(std::nearbyint(v));
}

QFont popBold(QFont f)
{
    f.setBold(true);
    return f;
}

// The background kinds for drawFill. With a picture, FillNormal takes the picture, FillHighlight
// its faded copy and the others the lightened copy; without one they choose a colour.
enum PopFill { FillNormal, FillHighlight, FillLighterSelected, FillLighterControl,
               FillLighterBackLight, FillLighterBackStrong };

// A Windows line: from (x1, y1) towards (x2, y2), the end point left out.
void popLine(QPainter &p, int x1, int y1, int x2, int y2, const QColor &c)
{
    // Steps along the longer axis and fills single pixels, so neither pen width nor smoothing has
    // a say. From (0, 0) to (3, 3) it sets three pixels, the last at (2, 2).
    const int dx = x2 - x1, dy = y2 - y1;
    const int steps = std::max(std::abs(dx), std::abs(dy));
    for (int i = 0; i < steps; ++i) {
        const int x = x1 + (steps ? dx * i / steps : 0);
        const int y = y1 + (steps ? dy * i / steps : 0);
        p.fillRect(QRect(x, y, 1, 1), c);
    }
}

}  // namespace

void cPopupMenu::MeasureItem(int commandId, int &width, int &height)
{
    const int idx = itemIndexForCommand(commandId);
    if (idx < 1)
        return;
    PopupMenuItem &it = items_[idx - 1];
    const int T = textHeight_;
    // A hidden item takes no height. Separators and chevrons have fixed sizes, and their width can
    // be small because the text items decide how wide the menu is.
    if (!ISVisible(idx)) {
        width = 8;
        height = 0;
    } else if (it.caption == QLatin1String("-")) {
        width = 8;
        height = officeXp_ ? 3 : 8;
    } else if (it.chevron) {
        width = 8;
        height = 18;
    } else {
        const QFont f = font();
        // Created on the first text that the cache cannot answer, as building font metrics for an
        // unchanged menu would be wasted work.
        std::optional<QFontMetrics> fmPlain, fmBold;
        // The single-line width as drawn: "&" marks the underlined letter
        // and "&&" stands for one "&".
        auto textWidth = [&](bool bold, QString text) {
            if (text.isEmpty())
                return 0;
            // After a removal the loop steps over the character that moved up, so the second "&"
            // of a pair survives: "A&&B" is measured as "A&B" and "&Open" as "Open".
            for (int k = 0; k < text.size(); ++k)
                if (text.at(k) == QLatin1Char('&'))
                    text.remove(k, 1);
            if (!fmPlain) {
                fmPlain.emplace(f);
                fmBold.emplace(popBold(f));
            }
            return (bold ? *fmBold : *fmPlain).horizontalAdvance(text);
        };
        int widest = 0;
        bool anyCheckIcon = false;
        bool anyShortcut = false;
        QHash<int, int> shortcutWidth;
        // Goes through the whole menu although one item was asked for, because the entries share
        // one width and the shortcuts one right edge.
        for (const MenuEntry &e : menus_.value(it.hMenu)) {
            const int j = itemIndexOfEntry(e);
            if (j < 1)
                continue;
            const PopupMenuItem &o = items_[j - 1];
            TextWidths &tw = widthCache_[o.commandId];
            // Measured again when the caption, the shortcut text or the bold state has changed; a
            // new font empties the cache in pSetFont.
            if (tw.caption != o.caption || tw.shortcut != o.shortcutText || tw.bold != o.isDefault
                || (tw.captionWidth == 0 && !o.caption.isEmpty())) {
                tw.caption = o.caption;
                tw.shortcut = o.shortcutText;
                tw.bold = o.isDefault;
                tw.captionWidth = textWidth(o.isDefault, o.caption);
                tw.shortcutWidth = textWidth(o.isDefault, o.shortcutText);
            }
            const int w = tw.captionWidth;
            // Adds a tenth to the caption width: 55 becomes 60.5 and, rounded to even, 60.
            int total = popRoundEven(w + w / 10.0);
            if (o.showCheckAndIcon) {
                total += T + 4;
                anyCheckIcon = true;
            }
            if (officeXp_)
                total += 4;
            if (!o.shortcutText.isEmpty()) {
                const int sw = tw.shortcutWidth;
                shortcutWidth.insert(j, sw);
                total += sw;
                anyShortcut = true;
            }
            widest = std::max(widest, total);
        }
        // A second pass, since the widest entry must be known first. Shortcuts end on one line at
        // the right: with widest 150, a shortcut 40 wide, T 18 and a check column, the left edge
        // is 150 + 10 - 40 - 22 = 98.
        for (const MenuEntry &e : menus_.value(it.hMenu)) {
            const int j = itemIndexOfEntry(e);
            if (j < 1)
                continue;
            items_[j - 1].shortcutLeft =
                widest + 10 - shortcutWidth.value(j, 0) - (anyCheckIcon ? T + 4 : 0);
        }
        // For T 18, widest 150 and a shortcut in the menu this gives 18 + 150 + 14 + 12 = 194. The
        // height is 24, or 18 for a header.
        width = T + widest + 14 + (anyShortcut ? 12 : 0);
        height = T + 6;
        if (it.header)
            height = 3 * height / 4;
    }
    // The handler gets the computed size and may change it; what it leaves is stored.
    if (items_[idx - 1].ownerDraw) {
        int n = idx;
        emit MeasureItemRequested(n, width, height);
    }
    // The item is looked up again because the handler may have changed the list.
    const int after = itemIndexForCommand(commandId);
    if (after >= 1) {
        items_[after - 1].width = width;
        items_[after - 1].height = height;
    }
}

void cPopupMenu::drawFill(QPainter &p, int kind, int left, int top, int right, int bottom,
                          int offset)
{
    using namespace MdlMenuDeclares;
    // -1 means that no colour was set and the system colour applies.
    const qint32 back = menuBack_ == -1 ? sysColour(officeXp_ ? COLOR_WINDOW : COLOR_MENU) : menuBack_;
    const QImage *copy = nullptr;
    switch (kind) {
    case FillNormal:
        copy = picture_.isNull() ? nullptr : &picture_;
        break;
    case FillHighlight:
        copy = fadeCopy_.isNull() ? nullptr : &fadeCopy_;
        break;
    default:
        copy = lightCopy_.isNull() ? nullptr : &lightCopy_;
        break;
    }
    // A picture takes precedence over the colours below. The clip is needed because tiles are
    // drawn whole and would run over the edges.
    if (copy) {
        p.save();
        p.setClipRect(QRect(left, top, right - left + 1, bottom - top + 1), Qt::IntersectClip);
        // The tiles line up across entries: the picture's phase follows
        // the entry's place in the menu.
        TileArea(p, left, top, right - left + 1, bottom - top + 1, *copy, offset);
        p.restore();
        return;
    }
    const QRect solid = winRect(left, top, right, bottom);
    qint32 c = back;
    switch (kind) {
    case FillNormal:
        break;
    case FillHighlight:
        c = activeBack_ == -1 ? sysColour(COLOR_HIGHLIGHT) : activeBack_;
        break;
    case FillLighterSelected:
    case FillLighterControl:
    case FillLighterBackLight:
    case FillLighterBackStrong:
        // With few colours the light shades cannot be told apart, so a dotted pattern over the
        // background stands in for them.
        if (!IsHighColourDisplay()) {
            p.save();
            QBrush dotted(toQColor(sysColour(COLOR_3DHIGHLIGHT)), Qt::Dense4Pattern);
            p.fillRect(QRect(left, top, right - left + 1, bottom - top + 1), toQColor(back));
            p.fillRect(QRect(left, top, right - left + 1, bottom - top + 1), dotted);
            p.restore();
            return;
        }
        if (kind == FillLighterSelected)
            c = BlendColour(sysColour(COLOR_HIGHLIGHT), back);
        else if (kind == FillLighterControl)
            c = AddToChannels(back, 10);
        else if (kind == FillLighterBackLight)
            c = SlightlyLighterColour(back);
        else
            c = LighterColour(back);
        break;
    }
    if (solid.width() > 0 && solid.height() > 0)
        p.fillRect(solid, toQColor(c));
}

void cPopupMenu::drawTextRule(QPainter &p, const QRect &r, const QString &text, bool disabled,
                              int flags)
{
    using namespace MdlMenuDeclares;
    // Disabled text gets the shadow colour whatever pen the caller had set, and outside the
    // officeXp_ look it is drawn once more, one pixel to the right and down. Enabled text keeps
    // the caller's pen.
    if (disabled) {
        p.setPen(toQColor(sysColour(COLOR_BTNSHADOW)));
        if (!officeXp_)
            p.drawText(r.translated(1, 1), flags, text);
    }
    p.drawText(r, flags, text);
}

bool cPopupMenu::DrawItem(QPainter &painter, int commandId, const QRect &R, bool highlighted)
{
    using namespace MdlMenuDeclares;
    const int idx = itemIndexForCommand(commandId);
    // An unknown command gives false. Otherwise the result tells whether the default drawing was
    // done, which an owner-draw handler can switch off; a hidden item counts as done without
    // painting.
    if (idx < 1)
        return false;
    if (!ISVisible(idx))
        return true;
    const int W = R.width(), H = R.height(), T = textHeight_;
    const qint32 back = menuBack_ == -1 ? sysColour(officeXp_ ? COLOR_WINDOW : COLOR_MENU) : menuBack_;
    const qint32 activeBack = activeBack_ == -1 ? sysColour(COLOR_HIGHLIGHT) : activeBack_;
    const qint32 activeFore = activeFore_ == -1 ? sysColour(COLOR_HIGHLIGHTTEXT) : activeFore_;
    const qint32 inactiveFore = inactiveFore_ == -1 ? sysColour(COLOR_MENUTEXT) : inactiveFore_;

    // The entry is composed on a surface of its own and copied once.
    QImage surface(W + 2, H + 2, QImage::Format_RGB32);
    // The surface is two pixels larger each way than the entry, because the bounds used below
    // reach W + 1 and H + 1. The last step copies W by H of it.
    surface.fill(toQColor(back));
    QPainter p(&surface);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    int Ll = 0, Lt = 0, Lr = W + 1, Lb = H + 1;

    // A copy of the item, since the owner-draw handler may change the list while the entry is
    // being painted.
    const PopupMenuItem it = items_[idx - 1];
    const MenuEntry *entry = entryForId(it.id);
    // The tick comes from the entry, as setEntryCheckedState does not change the item.
    const bool liveChecked = entry && (entry->flags & MF_CHECKED);
    const bool shownChecked = liveChecked || it.radioCheck;
    const bool isSeparator = it.caption == QLatin1String("-");

    // 4. background
    if (it.infrequentlyUsed) {
        drawFill(p, officeXp_ ? FillLighterControl : FillLighterBackLight, Ll, Lt, Lr, Lb, R.top());
        int menuH = 0, pos = 0;
        entryForId(it.id, &menuH, &pos);
        const QList<MenuEntry> entries = menus_.value(menuH);
        // Tells whether a neighbour in display order is infrequent too. A run of such items looks
        // like one sunken block: the first draws the upper edge and the last the lower one.
        auto infrequentAt = [&](int position) {
            if (position < 0 || position >= entries.size())
                return false;
            const int j = itemIndexOfEntry(entries[position]);
            return j >= 1 && items_[j - 1].infrequentlyUsed;
        };
        if (!infrequentAt(pos - 1) && !highlighted) {
            drawFill(p, FillNormal, Ll, Lt, Lr, Lt + 1, R.top());
            if (!officeXp_)
                popLine(p, Ll, Lt + 1, Lr, Lt + 1, toQColor(sysColour(COLOR_BTNSHADOW)));
        }
        if (!infrequentAt(pos + 1))
            popLine(p, Ll, Lb - 2, Lr, Lb - 2, toQColor(sysColour(COLOR_3DHIGHLIGHT)));
    } else {
        drawFill(p, FillNormal, Ll, Lt, Lr, Lb, R.top());
    }
    // This look has a shaded strip at the left, T + 8 wide, behind marks and icons.
    if (officeXp_)
        drawFill(p, FillLighterControl, Ll, Lt, T + 8, Lb, R.top());

    // 5.
    Lt += 1;
    QFont itemFont = font();
    const QFont boldFont = popBold(itemFont);
    p.setFont(it.isDefault || it.radioCheck ? boldFont : itemFont);

    // 6. owner draw
    bool doDefault = true;
    if (it.ownerDraw) {
        int l = R.left(), t = R.top() - 1, r = R.left() + W, b = R.top() + H + 1;
        p.save();
        // Shifts the painter so that the handler can work in the menu's coordinates while it
        // really paints on the surface.
        p.translate(-R.left(), -R.top());
        int n = idx;
        emit DrawItemRequested(&p, n, l, t, r, b, highlighted, shownChecked, !it.enabled, doDefault);
        p.restore();
        // Default drawing, if still wanted, goes on from the left and top that the handler leaves.
        // Its changes to right and bottom are not taken over.
        Ll = l - R.left();
        Lt = t - R.top() + 1;
    }

    if (doDefault) {
        const int Lh = Lb - Lt;
        // a. separator line
        if (isSeparator || (it.header && headerStyle_)) {
            const int st = Lt + (Lh - 2) / 2;
            const int sl = Ll + 12, sr = Lr - 12;
            if (lightCopy_.isNull() || !imageProcess_) {
                if (officeXp_)
                    popLine(p, T + 12, st + 1, sr + 19, st + 1, toQColor(sysColour(COLOR_BTNSHADOW)));
                else
                    DrawMenuEdge(p, winRect(sl, st, sr, st + 2), BDR_SUNKENOUTER, BF_TOP | BF_BOTTOM,
                                 false);
            } else {
                // With a picture the line is two rows of pixels, one from the faded copy and the
                // other from the lightened one below it, so the background shows through.
                p.save();
                p.setClipRect(QRect(sl, st, sr - sl, 1));
                TileArea(p, sl, st, sr - sl, 1, fadeCopy_, R.top());
                p.setClipRect(QRect(sl, st + 1, sr - sl, 1));
                TileArea(p, sl, st + 1, sr - sl, 1, lightCopy_, R.top());
                p.restore();
            }
        }
        if (it.chevron) {
            // b. the double chevron
            const int cl = Ll, ct = Lb - 15, cr = Lr - 2, cb = Lb - 1;
            if (highlighted) {
                drawFill(p, officeXp_ ? FillLighterSelected : FillLighterControl, cl, ct, cr, cb, R.top());
                DrawMenuEdge(p, winRect(cl, ct, cr, cb), BDR_RAISEDINNER, BF_RECT, officeXp_);
            }
            const QColor pen = toQColor(inactiveFore);
            const int x0 = cl + (cr - cl) / 2 - 3, y0 = ct + 2;
            // Rows are start and end points relative to (x0, y0). The first four run down to the
            // right, the last four down to the left, and they meet in column 2. Lines one pixel
            // apart thicken the stroke, and the rows that start 4 or 5 lower form the second
            // arrow.
            const int seg[8][4] = {{0, 0, 3, 3}, {0, 1, 3, 4}, {0, 4, 3, 7}, {0, 5, 3, 8},
                                   {4, 0, 1, 3}, {4, 1, 1, 4}, {4, 4, 1, 7}, {4, 5, 1, 8}};
            for (const auto &s : seg)
                popLine(p, x0 + s[0], y0 + s[1], x0 + s[2], y0 + s[3], pen);
        } else if (!isSeparator) {
            // c. highlight and text colour
            const int A = (shownChecked || it.iconIndex >= 0)
                              ? Ll + Lh + 1 + (it.showCheckAndIcon ? T + 8 : 0)
                              : 0;
            // Headers and disabled items get no fill. With buttonHighlight_ nothing is filled here
            // either, because its raised edge is drawn after the text.
            if (highlighted && it.enabled && !it.header) {
                if (gradientHighlight_) {
                    p.fillRect(QRect(Ll + A + 1, Lt, Lh + 1, Lh + 1), toQColor(activeBack));
                    GradientFillRect(p, winRect(Ll + Lh + 1, Lt, Lr, Lb), activeBack, back, false);
                } else if (!buttonHighlight_) {
                    if (officeXp_) {
                        drawFill(p, FillLighterSelected, Ll + 1, Lt, Lr - 2, Lb, R.top());
                        DrawMenuEdge(p, winRect(Ll + 1, Lt, Lr - 2, Lb), BDR_RAISEDINNER, BF_RECT, true);
                    } else {
                        drawFill(p, FillHighlight, A + 1, Lt, Lr, Lb, R.top());
                    }
                }
            }
            if (buttonHighlight_ && shownChecked && !highlighted && it.enabled)
                drawFill(p, FillLighterBackStrong, Ll, Lt, Lr, Lb, R.top());
            QColor textColour = it.enabled ? toQColor(highlighted ? activeFore : inactiveFore)
                                           : toQColor(sysColour(COLOR_3DHIGHLIGHT));
            p.setPen(textColour);

            // d. check box and icon
            if (!it.header) {
                int bl, bt, br, bb;
                if (buttonHighlight_) {
                    bl = Ll + 2;
                    bt = Lt + 2;
                    br = Lr - 2;
                    bb = Lb - 3;
                } else {
                    bl = Ll + 1;
                    bt = Lt;
                    br = Lr;
                    bb = Lb;
                }
                // Replaces the right edge set above, so that the box becomes about as wide as it
                // is high.
                br = bl + (bb - bt) - 1;
                enum { BoxNone, BoxMark, BoxEmpty } kind = BoxNone;
                if (shownChecked) {
                    if (!highlighted && it.enabled && !buttonHighlight_)
                        drawFill(p, officeXp_ ? FillLighterControl : FillLighterBackStrong, bl, bt + 1, br,
                                 bb, R.top());
                    if (it.enabled)
                        p.setPen(toQColor(highlighted && !officeXp_ ? activeFore : inactiveFore));
                    kind = BoxMark;
                } else if (it.itemData == 1 || it.itemData == 2) {
                    kind = BoxEmpty;
                }
                // Centres the icon in the box, using the icon height for both directions: a box
                // from 0 to 24 and a height of 16 give (24 - 16 + 1) / 2 = 4. In the officeXp_
                // look a highlighted icon is lifted by a pixel over its own shadow.
                auto placeIcon = [&](int boxL, int boxT, int boxR, int boxB, bool iconRule) {
                    const QImage icon = imageForIcon(it.iconIndex);
                    if (icon.isNull())
                        return;
                    const int ih = imageHeight() > 0 ? imageHeight() : icon.height();
                    int x = boxL + ((boxR - boxL) - ih + 1) / 2 + (iconRule && buttonHighlight_ ? 2 : 0);
                    int y = boxT + ((boxB - boxT) - ih + 1) / 2;
                    if (it.enabled) {
                        if (highlighted && officeXp_) {
                            p.drawImage(QPoint(x + 1, y + 1),
                                        monochromeOf(icon, toQColor(sysColour(COLOR_BTNSHADOW))));
                            p.drawImage(QPoint(x - 1, y - 1), icon);
                        } else {
                            p.drawImage(QPoint(x, y), icon);
                        }
                    } else {
                        DrawImageDisabled(p, icon, x, y, false);
                    }
                };
                if (kind != BoxNone) {
                    br += 1;
                    if (!buttonHighlight_)
                        DrawMenuEdge(p, winRect(bl, officeXp_ ? bt + 1 : bt, br, bb - 1), BDR_SUNKENOUTER,
                                     BF_RECT, officeXp_);
                }
                bool markOnly = false, markAndIcon = false;
                if (kind == BoxMark) {
                    // If the check column is off, the mark takes the place of the icon. With the
                    // column on and an icon present both are drawn, the icon T + 8 further to the
                    // right.
                    if (!it.showCheckAndIcon || it.iconIndex == -1)
                        markOnly = true;
                    else if (it.iconIndex >= 0)
                        markAndIcon = true;
                }
                if (markOnly || markAndIcon) {
                    // The check mark, or the arrow of a radio item.
                    const QRect box = winRect(bl, bt, br, bb);
                    const QColor markColour =
                        !it.enabled ? toQColor(sysColour(COLOR_BTNSHADOW))
                                    : (highlighted && !officeXp_ ? toQColor(inactiveFore) : p.pen().color());
                    auto drawMark = [&](const QRect &b, const QColor &c) {
                        p.save();
                        p.setRenderHint(QPainter::Antialiasing, true);
                        // The mark scales with the smaller side of the box: 20 pixels give 11, and
                        // a pen of 11 / 5 = 2.2 for the tick. The saved painter state keeps this
                        // pen and brush from reaching the text.
                        const double s = std::min(b.width(), b.height()) * 0.55;
                        const QPointF c0 = QRectF(b).center();
                        if (it.radioCheck) {
                            QPolygonF tri;
                            tri << QPointF(c0.x() - s * 0.3, c0.y() - s * 0.45)
                                << QPointF(c0.x() + s * 0.35, c0.y())
                                << QPointF(c0.x() - s * 0.3, c0.y() + s * 0.45);
                            p.setPen(Qt::NoPen);
                            p.setBrush(c);
                            p.drawPolygon(tri);
                        } else {
                            QPen pen(c, std::max(1.5, s / 5.0));
                            pen.setCapStyle(Qt::SquareCap);
                            pen.setJoinStyle(Qt::MiterJoin);
                            p.setPen(pen);
                            QPolygonF mark;
                            mark << QPointF(c0.x() - s * 0.45, c0.y())
                                 << QPointF(c0.x() - s * 0.12, c0.y() + s * 0.33)
                                 << QPointF(c0.x() + s * 0.45, c0.y() - s * 0.35);
                            p.drawPolyline(mark);
                        }
                        p.restore();
                    };
                    if (!it.enabled && !officeXp_)
                        drawMark(box.translated(1, 1), markColour);
                    drawMark(box, markColour);
                    // Marked items get a bold caption; the font set here stays in force for the
                    // text further down.
                    p.setFont(it.isDefault || it.radioCheck || shownChecked ? boldFont : itemFont);
                    p.setPen(toQColor(highlighted && !officeXp_ ? activeFore : inactiveFore));
                    if (markAndIcon)
                        placeIcon(bl + T + 8, bt, br + T + 8, bb, false);
                } else if (kind != BoxMark) {
                    // The icon rule, for items without a mark.
                    if (it.showCheckAndIcon) {
                        if (highlighted && it.enabled && !buttonHighlight_ && !officeXp_)
                            drawFill(p, FillHighlight, bl, bt, T + 8, bb, R.top());
                        // Moves past the mark column although it is empty, so the icon lines up
                        // with those of marked items.
                        bl += T + 8;
                        br += T + 8;
                    }
                    if (it.enabled && highlighted && !officeXp_ && !buttonHighlight_ && it.iconIndex >= 0)
                        DrawMenuEdge(p, winRect(bl, bt, br + 1, bb), BDR_RAISEDINNER, BF_RECT, false);
                    if (it.iconIndex >= 0)
                        placeIcon(bl, bt, br, bb, true);
                }
            }

            // e. text
            const int flags = Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine | Qt::TextShowMnemonic;
            if (it.header && headerStyle_) {
                QFont hf = boldFont;
                p.setFont(hf);
                const QSize ts = QFontMetrics(hf).size(Qt::TextSingleLine | Qt::TextShowMnemonic, it.caption);
                const int tw = ts.width() + 4, th = ts.height() + 4;
                const int bx = Ll + 1, by = Lt + 1, bw = Lr - Ll, bh = Lb - Lt;
                const int tl = bx + (bw - tw) / 2, tt = by + (bh - th) / 2;
                // Clears a patch in the middle of the line drawn earlier, so that the caption
                // seems to interrupt it.
                drawFill(p, FillNormal, tl, tt, tl + tw, tt + th, R.top());
                p.setPen(toQColor(inactiveFore));
                p.drawText(QRect(tl + 2, tt, tw - 2, th), flags, it.caption);
            } else if (it.header) {
                QFont hf = itemFont;
                hf.setBold(true);
                p.setFont(hf);
                const QRect hb = winRect(Ll + 1, Lt + 1, Lr, Lb);
                // A plain header gets a band 40 darker per channel than the background.
                p.fillRect(hb, toQColor(AddToChannels(back, -40)));
                p.setPen(toQColor(inactiveFore));
                p.drawText(hb, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, it.caption);
            } else {
                if (officeXp_ || (buttonHighlight_ && it.enabled))
                    p.setPen(toQColor(it.enabled ? inactiveFore : sysColour(COLOR_3DHIGHLIGHT)));
                // The text starts to the right of the mark box and, if there is one, of the icon
                // column. For an entry 24 high Lh is 24, so it starts at 28, or at 53 with the
                // column, and 4 further in the officeXp_ look.
                int left = Ll + Lh + 4;
                if (it.showCheckAndIcon)
                    left += Lh + 1;
                if (officeXp_)
                    left += 4;
                const QRect tr = winRect(left, Lt, Lr, Lb);
                drawTextRule(p, tr, it.caption, !it.enabled, flags);
                // shortcutLeft was worked out by MeasureItem and counts from the start of the
                // caption, so the shortcuts line up only after the menu has been measured.
                if (!it.shortcutText.isEmpty())
                    drawTextRule(p, tr.adjusted(it.shortcutLeft + 8, 0, 0, 0), it.shortcutText,
                                 !it.enabled, flags);
                // The button look: a raised edge under the pointer and a sunken one for a marked
                // item. It comes last so that no fill covers it.
                if (buttonHighlight_ && it.enabled) {
                    const QRect br2 = winRect(Ll, Lt - 1, Lr - 2, Lb);
                    if (highlighted)
                        DrawMenuEdge(p, br2, BDR_RAISEDINNER, BF_RECT, false);
                    else if (shownChecked)
                        DrawMenuEdge(p, br2.adjusted(0, 1, 0, 0), BDR_SUNKENOUTER, BF_RECT, false);
                }
            }
        }
    }
    // The painter must let go of the surface before the image is drawn from it.
    p.end();
    painter.drawImage(R.topLeft(), surface, QRect(0, 0, W, H));
    return doDefault;
}

#include "moc_cPopupMenu.cpp"
