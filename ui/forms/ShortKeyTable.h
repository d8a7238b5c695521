#pragma once
// The shortcut table of a form chrome: key text ("SHIFT+CTRL+ALT+DELETE",
// "CTRL+F5", "HOME") to shortcut, in insertion order, filled from the
// "ShortKeys" definition text (records ended by "®", fields separated by "©":
// mask, key, enabled, tag).

#include "ui/forms/ClsShortKey.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <functional>
#include <memory>

class ShortKeyTable
{
public:
    static QString keyText(int mask, const QString &key);

    void clear() { entries_.clear(); }
    // Rebuilds the table from a definition text; records without exactly four
    // fields are skipped.
    void load(const QString &definition);
    // False when the combination is already in the table (the first one stays).
    bool ShortKeyAdd(int mask, const QString &key, bool enabled, const QString &tag);
    ClsShortKey *ShortKeyItem(int mask, const QString &key) const;
    int count() const { return int(entries_.size()); }
    QString keyTextAt(int i) const { return entries_.value(i).first; }
    ClsShortKey *itemAt(int i) const { return entries_.value(i).second.get(); }

    using Handler = std::function<void(const QString &keyText, ClsShortKey *item)>;
    // Every enabled entry matching the key and shift mask raises the handler
    // and swallows the key (sets it to 0). Keys that go down while a handler
    // runs are not dispatched. Returns true when a shortcut fired.
    bool dispatch(int &keyCode, int shiftMask, const Handler &handler);
    bool busy() const { return busy_; }

private:
    QList<std::pair<QString, std::shared_ptr<ClsShortKey>>> entries_;
    bool busy_ = false;
};
