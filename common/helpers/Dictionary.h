#pragma once
// An ordered key → value map with the two compare modes the system's code
// relies on: 0 binary, 1 text (keys equal by the Turkish case rule). Keys keep
// the spelling of their first insertion and the order of insertion.

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

namespace qx {

class Dictionary
{
public:
    enum CompareMode { BinaryCompare = 0, TextCompare = 1 };

    explicit Dictionary(int compareMode = BinaryCompare) : mode_(compareMode == TextCompare ? 1 : 0) {}

    int compareMode() const { return mode_; }
    // Changing the mode is allowed only while empty, as with the original object.
    [[nodiscard]] bool setCompareMode(int mode);

    int count() const { return int(keys_.size()); }
    bool isEmpty() const { return keys_.isEmpty(); }
    bool exists(const QString &key) const { return index_.contains(norm(key)); }
    // False (and no change) when the key is already there.
    bool add(const QString &key, const QVariant &value);
    // Empty for a missing key; the key is not added.
    QVariant item(const QString &key) const;
    // Sets or adds.
    void setItem(const QString &key, const QVariant &value);
    bool remove(const QString &key);
    void removeAll();
    // Renames a key in place; false when the old key is missing or the new one taken.
    bool rename(const QString &oldKey, const QString &newKey);

    // The stored spelling of a key; "" when missing.
    QString storedKey(const QString &key) const;
    const QStringList &keys() const { return keys_; }
    const QList<QVariant> &items() const { return values_; }
    QString keyAt(int i) const { return keys_.value(i); }
    QVariant itemAt(int i) const { return values_.value(i); }
    int indexOf(const QString &key) const { return index_.value(norm(key), -1); }

private:
    QString norm(const QString &key) const;
    void reindex();

    int mode_;
    QStringList keys_;
    QList<QVariant> values_;
    QHash<QString, int> index_;
};

}  // namespace qx
