#pragma once
// A bag of named values in insertion order (the firm record, the payroll
// employer record). Keys compare without case.

#include "common/helpers/ClsVal.h"
#include "common/helpers/Dictionary.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

class ClsVals
{
public:
    // Status of Add: 0 added (or ignored duplicate), 457 the key exists.
    static constexpr int kErrDuplicateKey = 457;

    int Add(const QString &key, const QVariant &value, bool ignoreDuplicate = false);
    // The entry, or nullptr when the key is missing. The pointer stays valid
    // until the bag changes.
    const ClsVal *Item(const QString &key) const;
    // The value; Empty when the key is missing.
    QVariant value(const QString &key) const;
    // Sets an existing entry's value or adds it.
    void setValue(const QString &key, const QVariant &value);
    bool Exists(const QString &key) const { return index_.exists(key); }
    [[nodiscard]] bool Remove(const QString &key);
    void Clear();
    int Count() const { return int(items_.size()); }
    const QList<ClsVal> &items() const { return items_; }

    // One line per non-empty value: key=value; numbers with ".", texts and
    // dates in double quotes with blanks written "&nbsp;".
    QString Liste() const;
    // "Dim <key>" per distinct key; a key with "(" as its name with the upper
    // bound in parentheses.
    QString Tanimlar(int upperBound) const;

private:
    QList<ClsVal> items_;
    qx::Dictionary index_{qx::Dictionary::TextCompare};  // key → position
};
