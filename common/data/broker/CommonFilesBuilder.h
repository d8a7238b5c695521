#pragma once

#include "common/data/DbConnection.h"
#include "common/data/broker/MasterData.h"

#include <QtCore/QString>

// Makes the common database files of a data root from the master data: each
// file of masterFiles() with the tables of its database kind, the master
// schema in the master tables of the common database, and the authored rows.
// Every file is built under a temporary name and renamed into place, so a
// failed build leaves no half file behind.
class CommonFilesBuilder
{
public:
    // Builds every file under `root` (which gets `_data/...`), or only the
    // named ones ("ortak" …). Existing files are replaced only when `replace`
    // is set. False with a message on a fault.
    [[nodiscard]] static bool build(const MasterData &data, const QString &root, bool replace, QString *error,
                      const QStringList &only = {});

    // Builds one file at `path` (which must not exist).
    [[nodiscard]] static bool buildFile(const MasterData &data, const MasterFile &file, const QString &path, QString *error);

    // Inserts authored rows, typed by the master fields.
    [[nodiscard]] static bool insertRows(const qx::DbConnectionPtr &cn, const MasterTable &table, const MasterRows &rows,
                           QString *error);
};
