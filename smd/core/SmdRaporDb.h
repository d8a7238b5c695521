#pragma once
// The freelance reports' work databases: a new temporary database filled in
// one transaction, or nothing left behind.

#include "common/data/DbConnection.h"
#include "common/data/DbSchema.h"

#include <QtCore/QString>

#include <functional>

namespace SmdRaporDb {

// A column of a work table (`type` a layer type: "TXT", "DBL", "DATE", …).
qx::DbColumnInfo kolon(const QString &name, const char *type, int size = 0);

// A new temporary database with `build` run on it in one transaction; its
// path, or "" (the file removed) with the Turkish reason.
QString yeni(const std::function<bool(const qx::DbConnectionPtr &, qx::DbStatus *)> &build, QString *error);

}  // namespace SmdRaporDb
