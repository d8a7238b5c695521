#pragma once
// PostgreSQL side of the layer: the `dal` schema (Turkish collation and the
// Jet functions), the catalogue that maps database keys to schemas, and the
// creation and removal of those schemas. Used by DbConnection, and by the
// broker's operations on databases as a whole (listing, renaming).

#include "common/data/DbConnection.h"

namespace qx {

// Installs (once per process and database) schema `dal` and the catalogue.
[[nodiscard]] bool pgEnsureSupport(const PgServerInfo &srv, DbStatus *status);
// Closes the layer's own catalogue session on the server's database (a
// database with sessions on it can be neither copied nor dropped).
void pgCloseAdmin(const PgServerInfo &srv);
// Closed sessions kept for the next open of the same server database by
// this thread: a new backend costs the server tens of milliseconds (its
// start, the sign-in, catalogue caches read anew). pgParkSession resets a
// session that has no transaction open (prepared statements, temporary
// tables, cursors and listens go; the search path goes back to the default)
// and keeps it; false when it is not fit to keep, and the caller closes it.
// pgTakeParked hands back a kept connection's name, or "". Parked sessions
// hold no locks, so no check of who uses a database sees them. pgCloseAdmin
// closes them as well.
[[nodiscard]] bool pgParkSession(const PgServerInfo &srv, const QString &connectionName);
QString pgTakeParked(const PgServerInfo &srv);
void pgCloseParked(const PgServerInfo &srv);

// The schema of a catalogued database key; "" when there is none.
QString pgSchemaForKey(const PgServerInfo &srv, const QString &key, DbStatus *status);
[[nodiscard]] bool pgCreateDatabase(const PgServerInfo &srv, const QString &key, const QString &path, const QString &schema,
                      DbStatus *status);
[[nodiscard]] bool pgDropDatabase(const PgServerInfo &srv, const QString &key, DbStatus *status);
// Catalogued databases whose key starts with `keyPrefix` (all for "").
struct PgCatalogEntry
{
    QString key;
    QString path;
    QString schema;
};
[[nodiscard]] bool pgCatalogUnder(const PgServerInfo &srv, const QString &keyPrefix, QList<PgCatalogEntry> *out, DbStatus *status);
// Moves databases to new keys in one transaction: each schema is renamed to
// the name of its new key and its catalogue row follows. Nothing changes when
// one of them cannot move (a new key already taken, for instance).
struct PgMove
{
    QString fromKey;
    QString toKey;
    QString toPath;
};
[[nodiscard]] bool pgMoveDatabases(const PgServerInfo &srv, const QList<PgMove> &moves, DbStatus *status);
// The SQL that creates schema `dal`, for tools that set a database up by hand.
QString pgSupportSql();

}  // namespace qx
