#pragma once
// Row identifiers the program assigns itself: the maximum of a table, or a
// counter per table kept beside the taxpayer's files for the life of one
// taxpayer selection. Taking a number is exclusive between processes and
// workstations: the counter file is read and rewritten under a lock, and on
// PostgreSQL the counter is a sequence of the taxpayer-year schema.

#include "common/services/ServiceDb.h"

#include <QtCore/QString>

namespace MdlQuxorGenel {

// The table served by a table number (0..18), "" for others.
QString rowIdTableName(qint32 tableNo);

// A row identifier handed out, or why none was: a failure is never a number
// a caller could write into a row.
struct [[nodiscard]] RowId {
    qint32 id = 0;   // at least 1 when ok()
    QString error;
    [[nodiscard]] bool ok() const { return id > 0; }
};

// The next identifier of the numbered table; table 3 counts per wizard row.
// Fails when the database or table cannot be read, or on PostgreSQL when the
// number could not be reserved (another session held it past the wait).
[[nodiscard]] RowId glYeniRowID(qint32 tableNo, const ServiceDb::DbRef &database = ServiceDb::DbRef(),
                                qint32 wizardRow = 0);
// The first of `count` consecutive identifiers of a table numbered by its
// counter (tables 4 and above), taken at once: a run of rows written in one
// transaction.
[[nodiscard]] RowId glYeniRowIDs(qint32 tableNo, qint32 count, const ServiceDb::DbRef &database = ServiceDb::DbRef());
// The next identifier through the counter (or the table maximum when the
// connection is not the current taxpayer-year database).
[[nodiscard]] RowId gGetID_From_AutoIncFile(const QString &table, const ServiceDb::Connection &cn);

// The counter file of a table for the current selection ("" without one).
QString counterFilePath(const QString &table);

// 32-bit little-endian number at the start of a file, 0 when missing.
qint32 FileReadLngNumber(const QString &path);
// Writes the number (replacing the file) when its folder exists.
[[nodiscard]] bool FileSaveLngNumber(const QString &path, qint32 value);

}  // namespace MdlQuxorGenel
