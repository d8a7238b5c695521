#pragma once
// Module routines of the business ledger that need no window: row numbers
// of its tables, deleting a row by number, and the statements of the value
// lists its grids show.

#include "common/data/DbConnection.h"
#include "common/data/DbUnitOfWork.h"
#include "common/services/ServiceDb.h"

#include <QtCore/QObject>
#include <QtCore/QString>

namespace MdlIsletme {

// Reserves the next number of one table: 0 ISL_Gelir, 1 ISL_Gider,
// 2 LOG_Gelir, 3 LOG_Gider, 4 STK_Hareket, 5 STK_SairHareket_Ana,
// 6 STK_SairHareket_Detay. Without a connection the taxpayer-year file's;
// a path is opened and closed here. 0 when nothing was reserved (an unknown
// kind, a missing table, a failed write), with the reason in `status`.
[[nodiscard]] qint32 puYeniRowId_lng(int kind, const ServiceDb::DbRef &cn = ServiceDb::DbRef(),
                                     qx::DbStatus *status = nullptr);
// `count` next numbers of one table at once (the kinds above), ascending;
// false with the reason, and none kept in `ids`, when they could not all be had.
[[nodiscard]] bool puYeniRowIds(int kind, const qx::DbConnectionPtr &cn, int count, QList<qint32> *ids, qx::DbStatus *status);
// The reservation table of a kind; "" for an unknown kind.
QString reservationTable(int kind);

// A save's last write (a layer statement) and the commit of its `unit`: on
// PostgreSQL, when the unit is the transaction itself, in one round trip.
// False, with the reason, when either failed; the unit is then undone.
[[nodiscard]] bool lastWriteAndCommit(qx::DbUnitOfWork &unit, const QString &layerSql, const QVariantList &params,
                                      qx::DbStatus *status);

// Deletes the row numbered `rowId` of `table` in the taxpayer-year file
// (or `cn`), in a transaction. False, with the reason, when the statement
// failed or the name is not a table name.
[[nodiscard]] bool ISL_KayitSil(const QString &table, qint32 rowId, const ServiceDb::DbRef &cn = ServiceDb::DbRef(),
                                QString *error = nullptr);

// The value lists of a grid's column: the groups of a book (kind 0 expense,
// 1 income, other all) on `cn` (the taxpayer-year file when empty), the
// document kinds of a side (0 expense, 1 income) and the VAT exemptions from
// the common database.
void VListRead_Grp(QObject *grid, int kind, const QString &columnKey, const ServiceDb::DbRef &cn = ServiceDb::DbRef());
void VListRead_ETip(QObject *grid, int side, const QString &columnKey);
void VListRead_Istsn(QObject *grid, const QString &columnKey);
// The expense book's withholding kinds: "Yok" (0) first, then every code of
// the withholding declaration by its number, as "021 - <description>".
void VListRead_Stopaj(QObject *grid, const QString &columnKey);
// The VAT-withholding kinds: all of them by their VAT-2 code with their
// description (`all`, the expense book's Kdv2), or those an income row may
// carry, by their code.
void VListRead_Tevkifat(QObject *grid, const QString &columnKey, bool all);

// The statements of the value lists: groups (kind 0 expense, 1 income,
// other all), document kinds of a side (0 expense, 1 income), exemptions.
QString VListSql_Grp(int kind);
QString VListSql_ETip(int side);
QString VListSql_Istsn();
// An exemption's text in the list: "<n> - <name>", or "<n> (<article>) - <name>".
QString istisnaText(qint64 rowId, const QString &name, const QString &article);

}  // namespace MdlIsletme
