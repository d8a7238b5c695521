#pragma once
// The ledgers' report work databases: a new temporary database, or a copy
// of a template the caller made, filled in one transaction, or nothing left
// behind.

#include "common/data/DbConnection.h"
#include "common/data/DbSchema.h"

#include <QtCore/QString>

#include <functional>

namespace RaporDb {

using Build = std::function<bool(const qx::DbConnectionPtr &, qx::DbStatus *)>;

// A column of a work table (`type` a layer type: "TXT", "DBL", "DATE", …).
qx::DbColumnInfo kolon(const QString &name, const char *type, int size = 0);

// A new temporary database with `build` run on it in one transaction; its
// path, or "" (the file removed) with the Turkish reason.
QString yeni(const Build &build, QString *error);

// `build` run in one transaction on the existing work database `path`; on
// a failure the database is removed and the Turkish reason given.
[[nodiscard]] bool doldur(const QString &path, const Build &build, QString *error);

}  // namespace RaporDb
