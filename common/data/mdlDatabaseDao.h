#pragma once
// File-level database operations: creating an empty database, compacting
// it and linking a table of another database.

#include <QtCore/QString>

namespace mdlDatabaseDao {

// Creates an empty database; the password out parameter stays empty (files
// carry no password). True on success.
[[nodiscard]] bool DaoCreateDB(const QString &target, QString &password);
// Compacts the database in place, or into `target` (which must not exist).
// PostgreSQL compacts on its own: True there when the database exists.
[[nodiscard]] bool DaoCompactDB(const QString &source, const QString &target, const QString &sourcePassword,
                  const QString &targetPassword, int options);
[[nodiscard]] bool DaoLinkTable(const QString &sourceDb, const QString &sourceTable, const QString &targetDb,
                  const QString &sourcePassword, const QString &linkName);

}  // namespace mdlDatabaseDao
