#pragma once
// The program's data-access operations: connections, statements, record
// sets, scalar lookups, creation and DDL, copies, exports and cross-database
// references, on the engine chosen by DBTur (0 SQLite files, 1 PostgreSQL).
// Operations keep their own result conventions (a connection or nullptr,
// True/False, 0 or an error number, "" on failure); the status of the last
// failed operation, with the engine's message, is kept in DBLastStatus().
// This is not a statement helper of its own: its scalar read goes through the
// cores' one helper (DbStatements) and every failure is the data layer's
// DbStatus; what it adds are the named connection, DDL, copy and reference
// operations.

#include "common/data/DbConnection.h"
#include "common/data/RecordSet.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <memory>

class clsCsvSpecial;

namespace mdlDatabaseAdo {

using qx::DbConnectionPtr;
using qx::RecordSetPtr;

// A connection argument: a connection, or a database path / connection text.
struct CnArg
{
    CnArg() = default;
    CnArg(std::nullptr_t) {}
    CnArg(const DbConnectionPtr &c) : cn(c) {}
    CnArg(const QString &t) : text(t), isText(true) {}
    CnArg(const char *t) : text(QString::fromUtf8(t)), isText(true) {}
    DbConnectionPtr cn;
    QString text;
    bool isText = false;
};

// Engine kind: 0 SQLite database files (the default), 1 PostgreSQL.
int DBTur();
void DBTurSet(int kind);

// Status of the last operation that failed (kept until the next failure is
// recorded or DBLastStatusClear).
[[nodiscard]] qx::DbStatus DBLastStatus();
QString DBLastError();
void DBLastStatusClear();
// Keeps a failure of work done beside this layer (a success is not kept).
void DBLastStatusRecord(const qx::DbStatus &status);
// The column a copy of a table or query makes for a source column: a
// counter becomes a plain LNG, a text of no known size a MEMO.
qx::DbColumnInfo DBCopyColumn(const QString &name, const QString &logicalType, int definedSize, bool autoIncrement);

// --- connections -------------------------------------------------------------
DbConnectionPtr DBCNOpen(const QString &pathOrConnectionText);
// Commits open levels (rolls back when a statement of them failed), closes; nullptr.
DbConnectionPtr DBCNClose(const DbConnectionPtr &cn);
DbConnectionPtr DBCNFromVar(const CnArg &value, bool &openedHere);
QString DBCNString(const QString &pathOrText, bool encrypt = false, bool persistSecurityInfo = false,
                   bool withPassword = false, int shareDenyMode = 0, const QString &user = QString(),
                   const QString &password = QString(), int engineKind = -1);
QString DBDataSource(const CnArg &cn);
// Files carry no password: always "".
QString DBPassword(const DbConnectionPtr &cn);
// Commits every open level (a failed one rolls them all back); false then.
[[nodiscard]] bool DBTransCommitAll(const DbConnectionPtr &cn);

// --- statements and record sets ---------------------------------------------------
QString DBSQLPrepare(const QString &sql);
// cursorType 0 forward / 1 keyset; lockType 1 read-only, 2/3/4 updatable.
RecordSetPtr DBRSOpen(const QString &sqlOrTable, const CnArg &cn, int cursorType = 0, int lockType = 1,
                      bool *openedHere = nullptr);
RecordSetPtr DBRSClose(const RecordSetPtr &rs);
// Mode 0: the field of the first row; mode 1: only when exactly one row
// comes back. A Null field or no row leaves the result Empty.
void DBValue(QVariant &result, const CnArg &cn, const QString &sql, int mode = 0, int fieldIndex = 0);
long DBRecCount(const CnArg &cn, const QString &sqlOrTable, bool countByQuery = false);
// Errors are swallowed (see DBLastStatus); a SELECT gives its record set.
RecordSetPtr DBExecute(const QString &sql, const CnArg &cn, bool useTransaction = false);
QVariantList DBOrphanValues(const CnArg &cn, const QString &table1, const QString &field1, const QString &table2,
                            const QString &field2);
long DBFreeRowID(const QString &table, const CnArg &cn);

// --- creation and DDL -----------------------------------------------------------------
QString DBCreate(const QString &path, const QString &password = QString());
[[nodiscard]] bool DBCreateRetry(QString &path, QString &password);
DbConnectionPtr DBTempCreate(QString &path, const QString &password = QString());
// Field list: entries "name,type[,size]" joined (or ended) by "|".
[[nodiscard]] bool DBCreateTable(const CnArg &cn, const QString &table, const QString &fieldList, bool dropFirst = false);
// Columns: (name, type text, extra text) triples; extra may hold
// "NOT NULL", "PRIMARY KEY", "DEFAULT x". 0 or an error number.
long DBCreateTableDef(const CnArg &cn, const QString &table, const QList<QStringList> &columns);
long DBCreateView(const CnArg &cn, const QString &view, const QString &sql);
[[nodiscard]] bool DBDropTable(const CnArg &cn, const QString &table);
[[nodiscard]] bool DBAddField(const CnArg &cn, const QString &table, const QString &field, const QString &type,
                const QVariant &defaultValue = QVariant());
[[nodiscard]] bool DBFieldExists(const CnArg &cn, const QString &table, const QString &field);
[[nodiscard]] bool DBTableExists(const CnArg &cn, const QStringList &tables);
QStringList DBTableList(const CnArg &cn, bool withViews = false);
// Property 0 Default, 1 Description, 2 Seed, 3 Increment. 0 or an error number.
long DBColumnPropSet(const CnArg &cn, const QString &table, const QString &column, int property, const QVariant &value);
[[nodiscard]] bool DBFieldWriteBlob(const RecordSetPtr &rs, const QString &field, const QByteArray &bytes);

// --- copies, exports, references ---------------------------------------------------
// Mode 0 creates the table from the result, 1 appends by field name; others do nothing (False).
[[nodiscard]] bool DBQueryToTable(const CnArg &source, const CnArg &target, const QString &table, const QString &sql, int mode,
                    const QString &extra = QString(), bool inTransaction = true);
[[nodiscard]] bool DBTableCopy(const CnArg &source, const QString &table, const CnArg &target, const QString &targetName = QString());
[[nodiscard]] bool DBTableFromCsv(const QString &csvText, const CnArg &cn, const QString &table);
QString DBQueryToText(const CnArg &cn, const QString &sql, int rowCount = -1, const QString &colDelimiter = QStringLiteral(";"),
                      const QString &rowDelimiter = QStringLiteral("\n"), bool withHeader = false);
QString DBQueryToTextClean(const CnArg &cn, const QString &sql, int rowCount = -1,
                           const QString &colSeparator = QStringLiteral(";"), const QString &rowSeparator = QStringLiteral("\n"),
                           bool withHeader = false);
// The rows as an in-memory CSV table (values without the delimiter and line
// breaks), with the field names as its column names when asked; rowCount
// <= 0 takes every row. nullptr when the query fails.
std::unique_ptr<clsCsvSpecial> DBQueryToCsv_cls(const CnArg &cn, const QString &sql, const QString &delimiter = QStringLiteral(";"),
                                                bool hasColumnNames = true, int rowCount = -1);
std::unique_ptr<clsCsvSpecial> DBQueryToCsv_obj(const CnArg &cn, const QString &sql, const QString &delimiter = QStringLiteral(";"),
                                                bool hasColumnNames = true, int rowCount = -1);
// The qualifier "[;database=<path>;]" of the connection's database.
QString DBExtDbRef(const DbConnectionPtr &cn);
// "[;database=<path>;].[table]" followed by " AS [alias]" when one is given.
QString DBExtTableRef(const DbConnectionPtr &cn, const QString &table, const QString &alias = QString());
[[nodiscard]] bool DBLinkTable(const CnArg &source, const QString &table, const CnArg &target, const QString &linkName = QString());

}  // namespace mdlDatabaseAdo
