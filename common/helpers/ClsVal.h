/*
 * Pairs a key with a variant value; no setter changes the key, so positions indexed by it survive
 * setValue.
 */
#pragma once
// One named value of a ClsVals bag.

#include <QtCore/QString>
#include <QtCore/QVariant>

class ClsVal
{
public:
    ClsVal() = default;
    ClsVal(const QString &key, const QVariant &value) : key_(key), value_(value) {}

    QString key() const { return key_; }
    QVariant value() const { return value_; }
    void setValue(const QVariant &v) { value_ = v; }

private:
    QString key_;
    QVariant value_;
};
