#pragma once
// One named copy of a popup menu's whole item list, and its block of the
// menu file: "cStoreMenu", the version text, the key, the count and the
// packed item records (little-endian, texts in the Turkish ANSI code page).

#include "ui/menus/PopupMenuItem.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

class QIODevice;
class cPopupMenu;

class ClsMenuStoreMenu
{
public:
    static constexpr int MaxItems = 32766;

    QString Key() const { return key_; }
    void setKey(const QString &key) { key_ = key; }
    QString ErrorText() const { return error_; }
    int count() const { return int(items_.size()); }
    const QList<PopupMenuItem> &items() const { return items_; }

    // Keeps the first `count` records; 0 or less empties the copy.
    void Store(const QList<PopupMenuItem> &items, int count);
    // Adds every stored item to `menu` (which the caller has cleared).
    void Restore(cPopupMenu &menu) const;

    // One block at the device's current position.
    [[nodiscard]] bool Serialise(QIODevice &out);
    [[nodiscard]] bool Deserialise(QIODevice &in);
    QByteArray serialised() const;

    // The Turkish ANSI code page (windows-1254) the records keep texts in.
    static QByteArray toAnsi(const QString &text);
    static QString fromAnsi(const QByteArray &bytes);

private:
    QString key_;
    QString error_;
    QList<PopupMenuItem> items_;
};
