#pragma once

#include "common/data/DbConnection.h"

#include <QtCore/QString>

// The header record of a database: identity, schema version ("00.00.0000")
// and the password field. The record is the one row of the table
// `dal_header` inside the database (file or schema), so it travels with it.
// The password field is kept for the record's shape; no secret is ever
// written into it (our files carry none; server credentials live in the
// settings store).
namespace mdlDBVersion {

// Version of the database at `path`; "00.00.0000" when it has no header, is
// missing or cannot be read. Only the header is read (no schema of the
// layer), and a data file whose size and change time are those of an
// earlier read is not opened again: the version read then is kept.
QString puDbVersion_str(const QString &path);
// The versions kept so far, to a file and back (a start then opens only the
// files that changed since the last one). Loading keeps what is already
// kept; an unreadable file loads nothing. Saving writes a temporary file and
// renames it.
void loadVersionCache(const QString &file);
[[nodiscard]] bool saveVersionCache(const QString &file);
// Drops the kept versions, as a new process starts without them.
void forgetVersionCache();
// Writes the identity; a blank one gets a new identity. False on failure.
[[nodiscard]] bool puDbIdWrite(const QString &path, const QString &identity = QString());
// A new random password text of 16 characters (letters and digits).
QString puDbNewPassword_str();
// A new, separate connection on the same database as `cn`.
qx::DbConnectionPtr puCnOpen_ado(const qx::DbConnectionPtr &cn);
qx::DbConnectionPtr puCnOpen_ado(const QString &path);

// On an open connection (the transaction, if any, is the caller's).
QString versionOf(const qx::DbConnectionPtr &cn);
[[nodiscard]] bool writeVersion(const qx::DbConnectionPtr &cn, const QString &version);
QString identityOf(const qx::DbConnectionPtr &cn);
[[nodiscard]] bool writeIdentity(const qx::DbConnectionPtr &cn, const QString &identity);
// Creates the header table with a blank version and a new identity when missing.
[[nodiscard]] bool ensureHeader(const qx::DbConnectionPtr &cn);

// A version text in the form "00.00.0000"; anything else gives "00.00.0000".
QString normalizeVersion(const QString &text);

// The engine databases are opened with: mdlDatabaseAdo::DBTur (0 SQLite files, 1 PostgreSQL).
qx::DbEngine engine();
void setEngine(qx::DbEngine engine);

}  // namespace mdlDBVersion
