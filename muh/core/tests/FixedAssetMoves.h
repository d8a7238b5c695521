#pragma once
// An asset's movements as one text, for the fixed-asset tests of the core and
// of the window.

#include "common/helpers/QxCore.h"
#include "muh/core/MuhDb.h"

#include <gtest/gtest.h>

#include <QStringList>

// "dd.mm.yyyy|type|amount|fiş or -" of the asset's movements by date and type;
// the purchase left out unless asked.
inline QString fixedAssetMoves(const qx::DbConnectionPtr &dbas, const QString &code, bool withPurchase = true)
{
    qx::DbRows r;
    qx::DbStatus st;
    EXPECT_TRUE(MuhDb::rows(dbas,
                            QStringLiteral("SELECT Tarih, Tipi, Tutar, EntegRowID FROM DBS_Hareketler WHERE [DemirbaşKodu] = ? ") +
                                (withPurchase ? QString() : QStringLiteral("AND Tipi <> 1 ")) +
                                QStringLiteral("ORDER BY Tarih, Tipi"),
                            {code}, &r, &st))
        << st.message.toStdString();
    QStringList out;
    for (const auto &row : r.rows)
        out << qx::dateOfDayNumber(row.at(0).toDouble()).toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char('|') +
                   row.at(1).toString() + QLatin1Char('|') + QString::number(row.at(2).toDouble(), 'f', 2) +
                   QLatin1Char('|') + (row.at(3).toInt() > 0 ? QStringLiteral("fiş") : QStringLiteral("-"));
    return out.join(QLatin1Char(';'));
}
