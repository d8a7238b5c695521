#pragma once
// A module's menu keys as one table of groups and items, and the one builder
// of what the table shows: the form chrome's menu text, the task panel's
// item text and the window's shortcuts, all of them running one dispatch. A
// key without an opener is shown and answers that its window is not in this
// version; a later window fills its row's opener and nothing else changes.
// The tools group "Araç" and the module switch "Modüller" are the same in
// every module and come from here (addToolsAndModules).

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>

class ModuleChrome;
class QKeySequence;
class QMenu;

class ModuleMainWindow;
class QWidget;

namespace ModuleMenu {

using Opener = void (*)(ModuleMainWindow &);

enum Flag : unsigned {
    OnPanel = 1,      // the task panel has the item too
    ChangesData = 2,  // needs the write right (disabled without it, refused by the operation)
    Check = 4,        // a check item
    SepBefore = 8,    // a separator stands before it in the menu
    SubItem = 16,     // under the sub-menu the last item without this flag opens
};

struct Group {
    const char *caption;
    const char *menuKey;   // "" for the groups without a key
    const char *panelKey;  // "" when the panel has no such group
    const char *panelCaption;
    const char *panelTip;
    int image;
    int panelImage = 0;  // the task panel's group image; 0: as the menu's
};

struct Item {
    int group;  // index into the table's groups
    const char *caption;
    const char *key;
    const char *shortcut;
    unsigned flags;
    const char *panelCaption;  // nullptr: as the menu caption
    const char *tip;           // task-panel tool tip; nullptr: the caption
    Opener open;               // nullptr: not in this version
    // A separator with this caption stands before it (nullptr: SepBefore rules).
    const char *separatorCaption = nullptr;
};

struct Table {
    QList<Group> groups;
    QList<Item> items;

    // The first row of a key; nullptr for an unknown key.
    const Item *find(const QString &key) const;
    bool changesData(const QString &key) const;
    // True when no item stands in the group of that menu key.
    bool emptyGroup(const QString &menuKey, QString *caption = nullptr) const;
};

// One item of the module switch every module window carries.
struct SwitchItem {
    const char *key;
    const char *caption;
    const char *shortcut;
};
// "MDL_Muhasebe" … "MDL_Otomasyon" and "MDL_EBeyan", in menu order.
const QList<SwitchItem> &moduleSwitch();

// Appends the groups "Araç" (notes, calculator, about) and "Modüller" (the
// other modules, the desktop and the program end) of a module's main window;
// `ownKey` is the module's own switch key, left out.
void addToolsAndModules(Table &table, const QString &ownKey);

// The tools menu "Araç" and the module switch "Modüller" of a working
// window (other than the main window), each item added through `add` (the
// window's keyed item); `ownKey`, the module's own switch key, is left out
// and a module the user may not use is greyed.
using AddItem = std::function<void(QMenu *, const QString &key, const QString &caption, const QKeySequence &shortcut)>;
void toolAndModuleMenus(ModuleChrome *chrome, const QString &ownKey, const AddItem &add);

// The chrome's menu text and the task panel's item text of a table.
QString menuText(const Table &table);
QString panelText(const Table &table);
// The table's shortcuts in the whole window, each running `run` with its key.
void addShortcuts(QWidget *window, const Table &table, const std::function<void(const QString &)> &run);

// The text shown for a key whose window is not in this version, and the
// message saying it (titled by the module).
QString notInThisVersion(const QString &caption);
void sayNotInThisVersion(const QString &caption, const QString &title);

}  // namespace ModuleMenu
