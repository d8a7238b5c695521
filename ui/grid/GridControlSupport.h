/*
 * Small inline functions turn column settings and cell values into the forms the grid works with:
 * a character of a column's tag, a Qt alignment, a yes/no reading and a numeric sort key. They
 * keep no state, and both readings of text take a comma as the decimal separator.
 */
#pragma once
// Cell helpers the grid's views and the grid itself share.

#include "ui/grid/GridColumn.h"
#include "ui/grid/GridFormat.h"

#include "common/helpers/QxCore.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QVariant>

inline const QString gctlPasswordMask = QStringLiteral("●●●●●●");

// Positions count from 1. For a tag "12", position 2 gives '2' and position 3, past its end, gives
// '0'.
inline QChar gctlTagAt(const GridColumn *c, int pos)
{
    const QString t = c->tag();
    return pos <= t.size() ? t.at(pos - 1) : QLatin1Char('0');
}

inline Qt::Alignment gctlAlign(int a)
{
    switch (a) {
    case GridCodes::AlignCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    case GridCodes::AlignRight: return Qt::AlignRight | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

inline bool gctlTruthy(const QVariant &v)
{
    if (qx::isEmptyOrNull(v))
        return false;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toLower();
        bool ok = false;
        const double d = QString(s).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (ok)
            return d != 0;
        return s == QLatin1String("true") || s == QLatin1String("t");
    }
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    return v.toDouble() != 0;
}

// Sort key of a cell: numbers and dates compare as numbers, texts by the Turkish order.
inline double gctlNumberKey(const QVariant &v, bool *ok)
{
    if (v.typeId() == QMetaType::QDate) {
        *ok = true;
        return qx::dayNumber(v.toDate());
    }
    if (v.typeId() == QMetaType::QDateTime) {
        *ok = true;
        return qx::dayNumber(v.toDateTime());
    }
    if (v.typeId() == QMetaType::QString) {
        // "12,5" gives 12.5. Text that is no number leaves ok false, so the caller must look at ok
        // before using the key.
        QString s = v.toString().trimmed();
        s.replace(QLatin1Char(','), QLatin1Char('.'));
        return s.toDouble(ok);
    }
    *ok = v.isValid() && !v.isNull();
    return v.toDouble();
}
