#pragma once
// One item of a popup menu. The field order and widths are also the packed
// record of the stored-menu stream.

#include <QtCore/QString>

struct PopupMenuItem {
    QString helpText;
    QString inputCaption;   // the caption exactly as last given
    QString caption;        // display caption after parsing; "-" for a separator
    QString accelerator;    // upper-cased character after the first "&"
    QString shortcutText;   // normalised text after the caption's TAB
    qint16 shiftMask = 0;   // 1 Shift, 2 Ctrl, 4 Alt
    qint16 shortcutKey = 0; // virtual-key code; 0 = none
    qint32 commandId = 0;   // never changes
    qint32 id = 0;          // the submenu handle once the item has children
    qint32 itemData = 0;
    qint32 reserved1 = 0;
    qint32 parentId = 0;
    qint32 iconIndex = -1;
    bool checked = false;
    bool radioCheck = false;
    bool enabled = true;
    qint32 hMenu = 0;       // the menu that holds the item's entry
    qint32 height = 0;
    qint32 width = 0;
    bool created = false;
    bool commandStop = false;
    qint32 shortcutLeft = 0;
    bool removed = false;
    QString key;
    qint32 parentIndex = 0;
    bool header = false;
    bool isDefault = false;
    bool ownerDraw = false;
    bool menuBarBreak = false;
    bool menuBreak = false;
    bool visible = true;
    bool selectableHeader = false;
    bool infrequentlyUsed = false;
    qint16 reserved2 = 0;
    qint16 reserved3 = 0;
    bool chevron = false;
    bool redisplayOnClick = false;
    bool showCheckAndIcon = false;
};
