#pragma once
// PostgreSQL side of the layer: the `dal` schema (Turkish collation and the
// Jet functions), the catalogue that maps database keys to schemas, and the
// creation and removal of those schemas. Used by DbConnection only.

#include "common/data/DbConnection.h"

namespace qx {

// Installs (once per process and database) schema `dal` and the catalogue.
bool pgEnsureSupport(const PgServerInfo &srv, DbStatus *status);
// The schema of a catalogued database key; "" when there is none.
QString pgSchemaForKey(const PgServerInfo &srv, const QString &key, DbStatus *status);
bool pgCreateDatabase(const PgServerInfo &srv, const QString &key, const QString &path, const QString &schema,
                      DbStatus *status);
bool pgDropDatabase(const PgServerInfo &srv, const QString &key, DbStatus *status);
// The SQL that creates schema `dal`, for tools that set a database up by hand.
QString pgSupportSql();

}  // namespace qx
