/*
 * Builds a temporary stock database for a given day and writes each card's unit cost, and on
 * request its value, into STK_Rpr_DrmEnv. The inventory report and the year-end carry-over both go
 * through stockState, which picks how the database is filled and then lets costCards price it. The
 * result travels as a StockWorkDb made from the connection and the file path, and an empty one
 * means failure, with the reason in `error`. The remaining functions supply what the report
 * windows need around it: default dates, date limits, titles and SQL text with its parameters.
 */
#include "common/services/MdlQuxorGenel_StockReports.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Periods.h"

#include <QtCore/QDate>
#include <QtCore/QHash>

namespace MdlQuxorGenel {

namespace {

using mdlMainLibrary::gf_dbl_round;
using mdlMainLibrary::gf_dbl_toDouble;

// Returns false so that a caller can report and leave in one statement; `error` may be null, in
// which case the text is dropped.
bool rprFail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// Unit costs of every card for its remaining quantity, written back; with
// `values` also the value of a positive remaining quantity (2 decimals).
// `known`: the purchases read with the totals (gf_ado_stokTotalsCN).
bool costCards(const ServiceDb::Connection &tmp, qint32 day, int method, bool layers, bool values, QString *error,
               const StockPurchases *known = nullptr)
{
    // The codes and remaining quantities are read up front, so the later updates of the same table
    // do not disturb the loop.
    const ServiceDb::Rows cards =
        ServiceDb::query(tmp, QStringLiteral("SELECT Kodu, [Stokta Kalan] FROM STK_Rpr_DrmEnv ORDER BY Kodu"));
    if (!cards.ok)
        return rprFail(error, cards.error);
    // The average method's purchases of every card in one grouped read (as
    // STK_MaliyetHesapla sums them a card at a time); the other method and
    // the layers go a card at a time.
    // (The freelance module keeps no stock: its costs stay 0 either way.)
    const bool grouped = method == MaliyetOrtalama && !layers && mdlQuxorDB::moduleKind() != 5;
    // The loop looks cards up by their qx::foldTr form, so the keys of this map, including a
    // `known` one handed in, must be folded the same way.
    StockPurchases bought;
    if (grouped && known) {
        bought = *known;
    } else if (grouped) {
        // Reached only for a database filled by a `builder`; without one, the average method
        // already gets its purchases through `known`. Only incoming movements (BA = 0) up to the
        // day that are not returns count towards the average.
        const ServiceDb::Rows b = ServiceDb::query(
            tmp, QStringLiteral("SELECT Kod, ROUND( SUM( Miktar ), 4 ), ROUND( SUM( [Toplam Tutar] ), 4 ) FROM Stk_Hareket_Temp "
                                "WHERE ( BA = 0 ) AND ( Tarih <= ? ) AND ( [İade] = False ) GROUP BY Kod"),
            {double(day)});
        if (!b.ok)
            return rprFail(error, b.error);
        for (const QVariantList &r : b.rows)
            bought.insert(qx::foldTr(r.value(0).toString()), {gf_dbl_toDouble(r.value(1)), gf_dbl_toDouble(r.value(2))});
    }
    // Opened before the loop because with `layers` STK_MaliyetHesapla is handed this same
    // database. All failing returns below leave before commit().
    ServiceDb::Transaction tx(tmp);
    if (!tx.isActive())
        return rprFail(error, tx.error());
    QList<QVariantList> updates;
    updates.reserve(cards.rows.size());
    for (const QVariantList &c : cards.rows) {
        const double left = gf_dbl_toDouble(c.value(1));
        // Stays without a value when STK_MaliyetHesapla fails, which is different from a cost of
        // 0.
        std::optional<double> cost;
        if (!grouped) {
            cost = STK_MaliyetHesapla(c.value(0).toString(), double(day), method, left, tmp,
                                      layers ? ServiceDb::DbRef(tmp) : ServiceDb::DbRef());
        } else if (left <= 0) {
            // A card with nothing left, or oversold, gets no average cost.
            cost = 0.0;
        } else {
            const auto it = bought.constFind(qx::foldTr(c.value(0).toString()));
            const double qty = it == bought.cend() ? 0 : it->first;
            // Purchases of 30 units for 100 in total give 100 / 30 = 3.3333. A card without
            // purchases has quantity 0 and gets cost 0 instead of a division by zero.
            cost = qty == 0 ? 0.0 : gf_dbl_round(it->second / qty, 4);
        }
        if (!cost)
            return rprFail(error, QStringLiteral("'%1' stok kartının maliyeti hesaplanamadı.").arg(c.value(0).toString()));
        // The values must stand in the order of the placeholders in the UPDATE below: cost, total
        // if asked for, then code. With 7 units left at 3.3333 the total is 23.33; a remaining
        // quantity of 0 or less gives 0.
        if (values)
            updates.append({*cost, left > 0 ? gf_dbl_round(left * *cost, 2) : 0.0, c.value(0)});
        else
            updates.append({*cost, c.value(0)});
    }
    // One statement prepared once for every card.
    qx::DbStatus st;
    if (!tmp->execMany(values ? QStringLiteral("UPDATE STK_Rpr_DrmEnv SET [Ortalama Maliyet] = ?, [Maliyet Toplamı] = ? "
                                               "WHERE ( Kodu = ? )")
                              : QStringLiteral("UPDATE STK_Rpr_DrmEnv SET [Ortalama Maliyet] = ? WHERE ( Kodu = ? )"),
                       updates, &st))
        return rprFail(error, st.message);
    if (!tx.commit())
        return rprFail(error, QStringLiteral("Stok maliyetleri yazılamadı."));
    return true;
}

// The state at `day` costed by `method` (-1: not costed). Average costs
// and bare quantities need no movement table: the engine sums the sources
// (the freelance module has neither).
StockWorkDb stockState(const ServiceDb::DbRef &source, qint32 day, int method, bool layers, bool values, QString *error,
                       const StockBuilder &builder)
{
    // Must stay in step with `grouped` in costCards: on this path the average cost is taken from
    // `purchases`, not from a movement table. FIFO, layers, a builder and module kind 5 all rule
    // it out.
    const bool totalsOnly =
        !builder && (method == -1 || (method == MaliyetOrtalama && !layers)) && mdlQuxorDB::moduleKind() != 5;
    QString path;
    StockPurchases purchases;
    ServiceDb::Connection cn = builder      ? builder(path, source, double(day), error)
                               : totalsOnly ? gf_ado_stokTotalsCN(path, purchases, source, double(day), error)
                                            : gf_ado_stokCN(path, source, double(day), error);
    if (!cn)
        return StockWorkDb();
    // Takes connection and path together before the next steps can fail, so the returns below give
    // up the work database as a whole.
    StockWorkDb work(cn, path);
    // A builder supplies movements only, so the card totals that costCards reads have to be summed
    // from them first.
    if (builder && !stockTotalsOfMovements(cn, error))
        return StockWorkDb();
    if (method != -1 && !costCards(cn, day, method, layers, values, error, totalsOnly ? &purchases : nullptr))
        return StockWorkDb();
    return work;
}

// A setting that is not a number converts to 0, which is the average method.
int stkFirmMethod() { return firmValue(QStringLiteral("Stok Maliyet Yöntemi")).toInt(); }

}  // namespace

QString stockMethodTitle(int method)
{
    return method == MaliyetFifo ? QStringLiteral("FIFO (İlk Giren İlk Çıkar)") : QStringLiteral("Ortalama Maliyet");
}

// With working year 2023, opening the report on 29 February 2024 gives 28 February 2023.
qint32 stockInventoryDefaultDay()
{
    const QDate today = QDate::currentDate();
    QDate d(mdlQuxorDB::puYil_int(), today.month(), today.day());
    if (!d.isValid())  // 29 February outside a leap year
        d = QDate(mdlQuxorDB::puYil_int(), today.month(), 28);
    return qint32(qx::dayNumber(d));
}

StockWorkDb stockInventory(qint32 day, int kind, int method, QString *error, const ServiceDb::DbRef &source,
                           const StockBuilder &builder)
{
    QX_TRACE("MdlQuxorGenel", "stockInventory");
    const bool costed = kind >= 1 && kind <= 3;  // other kinds show quantities only: costs and values stay 0
    return stockState(source, day, costed ? method : -1, kind == 3, true, error, builder);
}

// Both dates are changed in place. A window limit of 0 counts as not set and leaves its date
// alone, so `secondDay` can still be 0 afterwards.
void stockDetailDates(qint32 &firstDay, qint32 &secondDay)
{
    const MinMaxDateRecord &w = MinMaxDate();
    if (w.minDate > 0 && firstDay < w.minDate)
        firstDay = w.minDate;
    if (w.maxDate > 0 && (secondDay == 0 || secondDay > w.maxDate))
        secondDay = w.maxDate;
}

// BA decides the side of a movement: 0 fills the incoming quantity and total, 1 the outgoing ones,
// and the other side shows 0. Only the lower date limit is part of the query.
QString stockDetailSql(qint32 firstDay, int typeBits, const QString &code, QVariantList &params)
{
    QString sql = QStringLiteral(
        "SELECT Kod & ' - ' & [Adı] AS Stok, Tarih, [Evrak No], [Açıklama], IIF( BA = 0, Miktar, 0 ) AS Giren, "
        "IIF( BA = 1, Miktar, 0 ) AS [Çıkan], Birim, IIF( BA = 0, [Toplam Tutar], 0 ) AS [Giren Toplam], "
        "IIF( BA = 1, [Toplam Tutar], 0 ) AS [Çıkan Toplam], Kaynak FROM Stk_Hareket_Temp WHERE ( Tarih >= ? ) ");
    // Assigning discards whatever the caller had in `params`. The day comes first because its
    // placeholder precedes that of the code.
    params = {firstDay};
    QStringList types;
    // Bits 1 and 2 together (3) give "Tip IN ( 0, 1 )"; with neither bit set the condition is left
    // out. The types are fixed literals, so they take no place in `params`.
    if (typeBits & 1)
        types << QStringLiteral("0");
    if (typeBits & 2)
        types << QStringLiteral("1");
    if (!types.isEmpty())
        sql += QStringLiteral("AND ( Tip IN ( ") + types.join(QStringLiteral(", ")) + QStringLiteral(" ) ) ");
    const QString c = code.trimmed();
    if (!c.isEmpty()) {
        sql += QStringLiteral("AND ( Kod = ? ) ");
        params << c;
    }
    return sql + QStringLiteral("ORDER BY Tarih");
}

QString stockListSql() { return QStringLiteral("SELECT * FROM STK_Stok ORDER BY Kodu"); }

StockWorkDb STK_Devir(const QString &xFileName, QString *error, const StockBuilder &builder)
{
    QX_TRACE("MdlQuxorGenel", "STK_Devir");
    // For working year 2025 this is 31 December 2024.
    const qint32 day = qint32(qx::dayNumber(QDate(mdlQuxorDB::puYil_int() - 1, 12, 31)));
    // Costs without layers and without values: [Ortalama Maliyet] is written, [Maliyet Toplamı] is
    // not.
    return stockState(xFileName, day, stkFirmMethod(), false, false, error, builder);
}

}  // namespace MdlQuxorGenel
