#pragma once

#include "common/data/DbConnection.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

// Databases of the data folder as a whole, addressed by their system path
// ("<root>_data/_muhasebe/ABC.muh/2024muh.wdb"), on the engine of the run
// (mdlDBVersion::engine()). On SQLite a database is a file; on PostgreSQL a
// catalogued schema of the office database whose key is the path under the
// data root. Everything above the data layer that asks whether a database
// exists, lists a folder's databases, copies, renames, moves, deletes or
// backs one up goes through here, never through QFile or QDir, so that the
// same caller works on both engines.
//
// A taxpayer folder is still a folder on disk on both engines (its
// "mukellef.xml", counter and note files live there); on PostgreSQL it also
// "holds" the databases whose keys lie under it.
//
// The broker's cached connections on the databases concerned are closed
// before a rename, move, delete or overwrite. Connections a caller opened
// itself must be closed by that caller first.
namespace DbFiles {

// True when a database exists at `path`. A catalogue that cannot be read is
// a failure, not "missing": *status says which (when given).
[[nodiscard]] bool exists(const QString &path, qx::DbStatus *status = nullptr);

// The names (not paths) of the databases directly in `folder` whose name
// matches one of the patterns (VB wildcards: "*", "?", "#" one digit, [set];
// letter case ignored), in name order. An empty list matches everything.
// A missing folder has none.
[[nodiscard]] QStringList list(const QString &folder, const QStringList &patterns = {},
                               qx::DbStatus *status = nullptr);

// The names of the sub-folders of `folder` (not recursive) that exist on
// disk or hold databases, in name order.
[[nodiscard]] QStringList folders(const QString &folder, qx::DbStatus *status = nullptr);
// True when the folder exists on disk or holds databases.
[[nodiscard]] bool folderExists(const QString &folder, qx::DbStatus *status = nullptr);

// Copies the database to `to` (the folder is made when missing). The copy
// appears under its name only when complete. An existing target is refused
// unless `overwrite`.
[[nodiscard]] qx::DbStatus copy(const QString &from, const QString &to, bool overwrite = false);

// Renames or moves one database; an existing target is refused.
[[nodiscard]] qx::DbStatus rename(const QString &from, const QString &to);

// Renames or moves a folder with every database and file under it (the
// hidden-taxpayer rename ".muh" ⇄ ".mux", for instance). An existing target
// is refused. On PostgreSQL the databases move in one transaction; when the
// folder itself cannot move they are moved back.
[[nodiscard]] qx::DbStatus renameFolder(const QString &from, const QString &to);

// Deletes the database; a missing one is no error.
[[nodiscard]] qx::DbStatus remove(const QString &path);

// Deletes a folder with every database and file under it.
[[nodiscard]] qx::DbStatus removeFolder(const QString &folder);

// True when a session other than this process's own holds the database:
// on SQLite a lock of another process on the file or its shared-memory
// index, on PostgreSQL a lock of another session on one of its tables. A
// missing database is free; a check that cannot be made is a failure
// (*status says which) and counts as held.
[[nodiscard]] bool inUse(const QString &path, qx::DbStatus *status = nullptr);

// Writes the database as a SQLite file at `sqliteFile` (backups): the file
// itself on SQLite, a file built from the schema's tables on PostgreSQL.
// Views are not carried: the schema repair makes them again on open.
[[nodiscard]] qx::DbStatus exportSqlite(const QString &path, const QString &sqliteFile);

}  // namespace DbFiles
