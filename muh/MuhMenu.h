#pragma once
// The general ledger's menu keys: one table of groups and items that builds
// both the menu and the task panel, and says for every key what it opens.
// A key without an opener is shown as not in this version; later windows
// fill their row's opener and nothing else changes.

#include <QtCore/QList>
#include <QtCore/QString>

class FrmMuh_Ana;

namespace MuhMenu {

using Opener = void (*)(FrmMuh_Ana &);

enum Flag : unsigned {
    OnPanel = 1,      // the task panel has the item too
    ChangesData = 2,  // needs the write right (disabled without it, refused by the operation)
    Check = 4,        // a check item
    SepBefore = 8,    // a separator stands before it in the menu
    SubItem = 16,     // under the "Defter Numaralamaları" sub-menu
};

struct Group {
    const char *caption;
    const char *menuKey;   // "" for the groups without a key
    const char *panelKey;  // "" when the panel has no such group
    const char *panelCaption;
    const char *panelTip;
    int image;
};

struct Item {
    int group;  // index into groups()
    const char *caption;
    const char *key;
    const char *shortcut;
    unsigned flags;
    const char *panelCaption;  // nullptr: as the menu caption
    const char *tip;           // task-panel tool tip; nullptr: the caption
    Opener open;               // nullptr: not in this version
};

const QList<Group> &groups();
const QList<Item> &items();
// The first row of a key; nullptr for an unknown key.
const Item *find(const QString &key);
bool changesData(const QString &key);

// The windows the go-to loop opens: 1 the chart of accounts, 2 the voucher
// list; nullptr while the window is not in this version.
Opener goToWindow(int code);

// The text shown for a key whose window is not in this version.
QString notInThisVersion(const QString &caption);

}  // namespace MuhMenu
