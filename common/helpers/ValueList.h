#pragma once
// Two-column value lists (value, shown text) that the helpers hand to grid
// columns and pickers: month lists, day lists, year lists.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace qx {

struct ValueListRow
{
    QVariant value;
    QString text;
    bool operator==(const ValueListRow &o) const { return value == o.value && text == o.text; }
};
using ValueList = QList<ValueListRow>;

}  // namespace qx
