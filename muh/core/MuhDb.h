#pragma once
// Statements of the general-ledger core on one connection: written once in
// the layer dialect, rewritten once per connection and kept prepared, every
// value bound. Writes on SQLite go through the file's own handle, on
// PostgreSQL in one round trip with their statement savepoint.

#include "common/data/DbConnection.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <functional>
#include <vector>

namespace MuhDb {

using Cn = qx::DbConnectionPtr;

// A write statement; `affected` (when asked) gets the number of rows changed.
bool exec(const Cn &cn, const QString &layerSql, const QVariantList &params, qx::DbStatus *status,
          int *affected = nullptr);
// Reads every row of a statement.
bool rows(const Cn &cn, const QString &layerSql, const QVariantList &params, qx::DbRows *out, qx::DbStatus *status);
// The first field of the first row; Empty (invalid) when no row came back.
bool scalar(const Cn &cn, const QString &layerSql, const QVariantList &params, QVariant *value, qx::DbStatus *status);

// Rows appended to `table` in statements of many rows, one round trip per
// batch (at most 999 bound values a statement, the oldest SQLite limit).
// `row(i)` gives the i-th row's values in the order of `cols`.
bool insertRows(const Cn &cn, const QString &table, const QStringList &cols, size_t count,
                const std::function<const QVariantList &(size_t)> &row, qx::DbStatus *status);
bool insertRows(const Cn &cn, const QString &table, const QStringList &cols, const std::vector<QVariantList> &rows,
                qx::DbStatus *status);

// A bound flag as the records keep it.
inline QVariant flag(bool b) { return QVariant(b ? -1 : 0); }

}  // namespace MuhDb
