#pragma once
// Tables in the layer's logical types, as the same DDL on both engines:
// sized texts are checked, flags hold -1/0, dates are day numbers, counters
// are auto-increment keys; the logical type of every column is recorded so
// that readers get it whatever the engine reports.

#include "common/data/DbConnection.h"

#include <vector>

namespace qx {

// Parses a type code of the field lists ("TXT", "TXT(50)", "LNG", "LONG",
// "DBL", "DOUBLE", "DATE", "BOOLEAN", "BYTE", "INT", "MEMO", "SINGLE",
// "CURRENCY", "COUNTER", "BLOB"; SQL-style names such as "TEXT(50)",
// "INTEGER", "FLOAT", "BIT" too). False for an unknown code.
[[nodiscard]] bool parseColumnType(const QString &code, const QString &size, DbColumnInfo *col);
// The column's definition in the engine's DDL.
QString columnDdl(DbEngine engine, const DbColumnInfo &col);
[[nodiscard]] bool createTable(const DbConnectionPtr &cn, const QString &table, const std::vector<DbColumnInfo> &cols,
                 DbStatus *status);
[[nodiscard]] bool addColumn(const DbConnectionPtr &cn, const QString &table, const DbColumnInfo &col, DbStatus *status);
[[nodiscard]] bool dropTable(const DbConnectionPtr &cn, const QString &table, DbStatus *status);

}  // namespace qx
