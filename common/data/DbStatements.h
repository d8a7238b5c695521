#pragma once
// The cores' one statement helper over a connection: statements written once
// in the layer dialect, rewritten once per connection and kept prepared,
// every value bound. Writes on SQLite go through the file's own handle, on
// PostgreSQL in one round trip with their statement savepoint. Every result
// says whether it failed; the failure's text is the data layer's (DbStatus).

#include "common/data/DbConnection.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <functional>
#include <vector>

namespace DbStatements {

using Cn = qx::DbConnectionPtr;

// A write statement; `affected` (when asked) gets the number of rows changed.
[[nodiscard]] bool exec(const Cn &cn, const QString &layerSql, const QVariantList &params, qx::DbStatus *status,
          int *affected = nullptr);
// Reads every row of a statement.
[[nodiscard]] bool rows(const Cn &cn, const QString &layerSql, const QVariantList &params, qx::DbRows *out, qx::DbStatus *status);
// The first field of the first row; Empty (invalid) when no row came back.
[[nodiscard]] bool scalar(const Cn &cn, const QString &layerSql, const QVariantList &params, QVariant *value, qx::DbStatus *status);

// Rows appended to `table` in statements of many rows, one round trip per
// batch (at most 999 bound values a statement, the oldest SQLite limit).
// `row(i)` gives the i-th row's values in the order of `cols`.
[[nodiscard]] bool insertRows(const Cn &cn, const QString &table, const QStringList &cols, size_t count,
                const std::function<const QVariantList &(size_t)> &row, qx::DbStatus *status);
[[nodiscard]] bool insertRows(const Cn &cn, const QString &table, const QStringList &cols, const std::vector<QVariantList> &rows,
                qx::DbStatus *status);

// The total of one side's amounts in layer SQL: each amount as whole kuruş
// (KURUS), summed as integers, then rounded to 2 decimals, so that no total
// drifts or loses a kuruş at any size a double holds exactly.
//   sideSum("YD.[BA]", "YD.[Tutar]", 0) = "ROUND( SUM( IIF( YD.[BA] = 0, KURUS( YD.[Tutar] ), 0 ) ) / 100, 2 )"
QString sideSum(const QString &ba, const QString &amount, int side);
// Debit minus credit the same way, without the final rounding.
QString balanceSum(const QString &ba, const QString &amount);

// A bound flag as the records keep it.
inline QVariant flag(bool b) { return QVariant(b ? -1 : 0); }

}  // namespace DbStatements
