#pragma once
// Statements of the general-ledger core on one connection: written once in
// the layer dialect, rewritten once per connection and kept prepared, every
// value bound. Writes on SQLite go through the file's own handle, on
// PostgreSQL in one round trip with their statement savepoint.

#include "common/data/DbConnection.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

namespace MuhDb {

using Cn = qx::DbConnectionPtr;

// A write statement; `affected` (when asked) gets the number of rows changed.
bool exec(const Cn &cn, const QString &layerSql, const QVariantList &params, qx::DbStatus *status,
          int *affected = nullptr);
// Reads every row of a statement.
bool rows(const Cn &cn, const QString &layerSql, const QVariantList &params, qx::DbRows *out, qx::DbStatus *status);
// The first field of the first row; Empty (invalid) when no row came back.
bool scalar(const Cn &cn, const QString &layerSql, const QVariantList &params, QVariant *value, qx::DbStatus *status);

// A bound flag as the records keep it.
inline QVariant flag(bool b) { return QVariant(b ? -1 : 0); }

}  // namespace MuhDb
