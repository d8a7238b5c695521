#pragma once

#include "common/data/DbConnection.h"
#include "common/data/DbUnitOfWork.h"
#include "common/data/broker/MasterSchema.h"
#include "common/data/broker/mdlQuxorDBPaths.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <functional>
#include <memory>

// The connection broker over the database files of the data folder, and the
// schema repair that keeps them in step with the master schema.
namespace mdlQuxorDB {

// The cached connection of a kind, opened on first use:
//  1 taxpayer-year file (repaired on open), 2 common "ortak.wdb",
//  3 common definitions "ortaktnm.wdb", 4 the taxpayer's "demirbas.wdb",
//  5 locks "lockchck.wdb" (opened afresh on each call, made when missing),
//  6 the taxpayer's statements "tablolar.wdb", 7 office current accounts,
//  8 office log, 9 payroll common "prsortak.wdb", 10 second handle on the
//  year file. Null for another kind or when opening fails.
qx::DbConnectionPtr puCn_ado(int kind);
// Whether the connection of a kind is open in the cache; opens nothing (a
// caller that just failed to open one need not be told twice).
bool puCnHeld_bln(int kind);
// One unit of work over the databases of several kinds (for example 1 the
// office tax year, 7 current accounts, 8 the log): file i of the unit is the
// database of kinds[i]. It runs on the connection of the kind that already
// holds a transaction (so that it nests there), else on the first kind's.
// Null with the reason in *status when a kind cannot be opened, or when two
// of the connections hold transactions of their own.
std::unique_ptr<qx::DbUnitOfWork> puUnit(const QList<int> &kinds, qx::DbStatus *status = nullptr);
// Closes cached connections: 0 all; 1 the year file with the per-taxpayer and
// statements files; any other kind that kind.
void APP_DBClose(int kind);
[[nodiscard]] bool puCNclosed_bln(const qx::DbConnectionPtr &cn);
// Closes the cached connections on the database at `path` or on any database
// under it when it is a folder (before it is renamed, moved or deleted).
void closeConnectionsUnder(const QString &path);

// The cached connection on <folder>demirbas.wdb; a missing file is copied
// from the template and repaired. A missing folder shows its message.
qx::DbConnectionPtr puDemirbas_ado(const QString &mukDir, int moduleKind);

// Brings the target to the master schema of that module and database kind;
// 0 or an error number (see SchemaRepair::Status). Mode "Repair" or "Copy".
// A target that cannot be read is left exactly as it was.
int puDbRepair_lng(int moduleKind, int dbKind, const QString &targetPath,
                   const qx::DbConnectionPtr &common, const QString &mode);
int puDbRepair_lng(int moduleKind, int dbKind, const qx::DbConnectionPtr &target,
                   const qx::DbConnectionPtr &common, const QString &mode);
// Repairs a year file (database kind 2) against the common database; 0 or
// the error number.
int puCnMukRepair(int moduleKind, const QString &yearFile);
// The version repairs stamp: the common database's own version, held for the run.
QString puPrmVersion_str();

// Voucher work files of the general ledger.
qx::DbConnectionPtr puMuhFisTmp_ado(int fisKind);
qx::DbConnectionPtr puMuhFisTmpClose_obj(qx::DbConnectionPtr &cn);

// Stored-SQL placeholders "{olddb}", "{newdb}", "{year}".
void puQueryOldDbSet(const QString &value);
void puQueryNewDbSet(const QString &value);
void puQueryYearSet(int year);
QString puQueryReplace_str(const QString &sql);

// External-database qualifiers for SQL run on another connection. They
// never carry a password; the password argument is accepted and ignored.
QString puDbnameInQuery_str(const QString &path, const QString &password = QString());
QString puDbnameOrtakROinQuery_str();
QString puDbNameOrtakRWinQuery_str();
// "{db1}" common, "{db2}" taxpayer-year, "{db3}" per-taxpayer, "{db4}"
// common definitions, replaced by their qualifiers.
QString puDbnameInQueryValueList_str(const QString &query);
// The value of "SELECT <expression> AS xxRetValue" on the common database;
// Null comes back Empty. A refused expression gives Empty with the engine's
// message in *status.
QVariant puSqlEval_var(const QString &expression, qx::DbStatus *status = nullptr);

// Rows written into a work file by INSERT … SELECT, read by the engine
// itself: `select` (layer SQL) fills `columns` of the work file's `target`.
struct WorkInsert {
    QString target;
    QStringList columns;
    QString select;
    QVariantList params;
};
// Whether `from` can write into the work file `tmp` itself: both open on one
// engine, no transaction open on either (its rows would not be the ones the
// other side reads or writes).
bool puWorkDirect(const qx::DbConnectionPtr &from, const qx::DbConnectionPtr &tmp);
// Runs the inserts on `from`, reading its own tables, into `tmp` (attached
// on SQLite, its schema named on PostgreSQL; puWorkDirect must hold); with
// `from` == `tmp` they run inside the work file. False with the engine's
// message in `status`.
[[nodiscard]] bool puWorkInsert(const qx::DbConnectionPtr &from, const qx::DbConnectionPtr &tmp, const QString &tmpPath,
                                const QList<WorkInsert> &inserts, qx::DbStatus *status);

// A new temporary database holding each source as its named table: every
// source is (connection or path, SQL or table name, target table); an empty
// connection means `source`. "" when a copy failed (the file is removed).
// With `templatePath` the new file is a copy of that template under a new
// temporary name ending in `suffix` ("" when the template is missing).
struct TmpTableSource {
    qx::DbConnectionPtr cn;
    QString path;
    QString sqlOrTable;
    QString target;
};
QString puStkRprTmpFilename_str(const qx::DbConnectionPtr &source, const QList<TmpTableSource> &sources,
                                const QString &templatePath = QString(), const QString &suffix = QString());

// The payroll view QUERY_Isci over PRS_Isci01..04 joined on Kodu (only the
// tables that exist, every field once); created or replaced. 0 or an error.
long prPrsROquery(const qx::DbConnectionPtr &cn);
long prPrsQueryReOrganize(const qx::DbConnectionPtr &cn);

// Value lists of grid columns. The grid layer binds the handler that puts
// the items into a column (value list on, text alignment 0, edit type 3,
// and the default rule); here the items are read.
struct ValueListItem {
    QVariant value;
    QString text;      // commas shown as blanks
    int image = -1;    // optional third field
    bool isDefault = false;
};
// Field 0 the value, field 1 the text, optional field 2 the image index;
// "{db1}".."{db4}" in the SQL name their databases. Empty on a failure.
QList<ValueListItem> puValueListItems(const QString &sql, const qx::DbConnectionPtr &cn);
using ValueListHandler = std::function<void(QObject *grid, const QString &columnKey,
                                            const QList<ValueListItem> &items)>;
void setValueListHandler(ValueListHandler handler);
void VListRead(QObject *grid, const QString &columnKey, const QString &sql, const qx::DbConnectionPtr &cn);
// Items made by the caller (texts composed from several fields) into a column.
void VListSet(QObject *grid, const QString &columnKey, const QList<ValueListItem> &items);
// Code lists: 0 document types of GNL_EvrakTur (common definitions), 1
// BYN_Stp_OdemeTur, 2 Byn_Kdv1_BlgTur, 3 MUH_EDefterEvrTur (common database).
// With `firstIsDefault` the first item is marked as the default.
void VListRead_ETur(QObject *grid, const QString &columnKey, bool firstIsDefault, int source);

// The repair notice: while on, a table repair shows the stored message
// "databaseRepairPopup" with the table name and hides it at the end.
void puRepairPopupSet(int value);
int puRepairPopup_int();
// The window layer binds the notice (show = false hides it); without a
// binding nothing is shown.
using RepairPopupHandler = std::function<void(bool show, const QString &text)>;
void setRepairPopupHandler(RepairPopupHandler handler);

// Told after a year file was opened, with its path and header version (the
// taxpayer list keeps the version).
using YearOpenedHandler = std::function<void(const QString &path, const QString &version)>;
void setYearOpenedHandler(YearOpenedHandler handler);
// The cash year of the office files (kinds 7 and 8); defaults to the working year.
using CashYearProvider = std::function<int()>;
void setCashYearProvider(CashYearProvider provider);

// The master schema as read from a common database (cached per database and
// version for the run).
std::shared_ptr<const MasterSchema> masterSchemaOf(const qx::DbConnectionPtr &common);
// Writes a master schema into the master tables of a common database.
[[nodiscard]] bool writeMasterSchema(const qx::DbConnectionPtr &common, const MasterSchema &schema, QString *error);

// The text shown for a database that cannot be opened or repaired.
QString brokenFileMessage(const QString &path);

// Closes everything and forgets the cached master schema (module end).
void shutdown();

}  // namespace mdlQuxorDB
