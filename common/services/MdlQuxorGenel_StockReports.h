#pragma once
// What the stock reports read, without their windows: the inventory state
// valued at a date, the movement detail of a date range, the stock list and
// the carry-over of remaining quantities and costs from the previous year.

#include "common/services/MdlQuxorGenel_Stock.h"

#include <QtCore/QString>
#include <QtCore/QVariantList>

namespace MdlQuxorGenel {

// Title of a costing method: 0 "Ortalama Maliyet", 1 "FIFO (İlk Giren İlk Çıkar)".
QString stockMethodTitle(int method);

// The stock state of the current taxpayer-year database at `day`, valued for
// report kinds 1 and 2 (kind 3 also writes the FIFO layers to STK_Enflasyon;
// other kinds leave the costs 0) by `method`; the value of a positive
// remaining quantity rounded to 2 decimals. Empty with `error` on a failure
// (the temporary file is gone then).
// With `builder` the module's own movements are read (the general ledger's
// otherwise).
StockWorkDb stockInventory(qint32 day, int kind, int method, QString *error = nullptr,
                           const ServiceDb::DbRef &source = ServiceDb::DbRef(), const StockBuilder &builder = {});

// The default date of the inventory: today's day and month in the working year.
qint32 stockInventoryDefaultDay();

// The dates of the movement detail: the first raised to the period window's
// first day, the second lowered to its last day (0 meaning the last day).
void stockDetailDates(qint32 &firstDay, qint32 &secondDay);

// The movement-detail query on Stk_Hareket_Temp from `firstDay`: type bit 1
// selects movement type 0, bit 2 type 1 (0 every type); a code (trimmed)
// limits it to that card. The code travels in `params`.
QString stockDetailSql(qint32 firstDay, int typeBits, const QString &code, QVariantList &params);

// The stock cards in code order.
QString stockListSql();

// The stock state of the previous year's database `xFileName` at 31 December
// of the year before the working year, with each card's unit cost for its
// remaining quantity by the firm's costing method as of that date.
StockWorkDb STK_Devir(const QString &xFileName, QString *error = nullptr, const StockBuilder &builder = {});

}  // namespace MdlQuxorGenel
