#pragma once
// One open database of the layer: a SQLite file (engine 0) or a schema of the
// office database on PostgreSQL (engine 1). It rewrites the layer dialect for
// its engine (cached per text), runs statements, keeps the nested transaction
// levels as savepoints and knows its own tables and columns.

#include "common/data/SqlDialect.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtCore/QVector>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace qx {

// Error kinds of the layer; 0 is success.
enum DbErrorKind {
    DbOk = 0,
    DbFailed = 1,          // the engine refused the statement
    DbSyntax = 2,          // malformed SQL
    DbUnsupported = 3,     // a Jet form the layer does not translate
    DbBusy = 4,            // locked by another connection past the wait
    DbFieldRefused = 5,    // a value that does not fit its field
    DbRowChanged = 6,      // another session changed the row
    DbNotOpen = 7,         // closed or missing connection
    DbNotFound = 8,        // missing database file or schema
    DbNotADatabase = 9,    // the file is not a database
    DbTransaction = 10,    // a transaction call out of order or a failed commit
    DbNoCurrentRow = 11,   // EOF/BOF or deleted row
    DbConnectionLost = 12, // the server or the session went away
    DbTimeout = 13,        // the statement ran past its time limit
    DbDiskFull = 14,       // no space left for the database
};

// The Turkish cause of a failure kind, as a message starts: "Veritabanı
// bağlantısı koptu", "Diskte yer kalmadı", ...; "" for kinds without one.
QString dbErrorCause(int code);

struct DbStatus
{
    int code = DbOk;
    QString message;  // Turkish, with the engine's own text where there is one
    [[nodiscard]] bool ok() const { return code == DbOk; }
    static DbStatus error(int code, const QString &message) { return DbStatus{code, message}; }
};

struct PgServerInfo
{
    QString host = QStringLiteral("127.0.0.1");
    int port = 5432;
    QString user;
    QString password;  // from the settings store; never logged
    QString database;  // the office database holding every schema
    [[nodiscard]] bool valid() const { return !database.isEmpty(); }
};

struct DbColumnInfo
{
    QString name;
    QString logicalType;  // TXT, MEMO, BYTE, INT, LNG, DBL, SINGLE, DATE, BOOLEAN, BLOB, COUNTER
    int size = 0;         // defined size of texts
    bool primaryKey = false;
    bool autoIncrement = false;
    bool required = false;
    QVariant defaultValue;  // parsed literal default, or invalid
};

struct DbTableInfo
{
    QString name;  // canonical spelling
    std::vector<DbColumnInfo> columns;
    bool isView = false;
    // A view with its generated update trigger: written through by its key.
    bool writable = false;
    QStringList key;
    int columnIndex(const QString &name) const;
};

enum class ErrorPolicy { Report, Swallow };

// Rows of a statement read whole, with the number of rows it changed.
struct DbRows
{
    QStringList columns;
    std::vector<QVector<QVariant>> rows;
    int affected = 0;
    int column(const QString &name) const { return int(columns.indexOf(name)); }
    void clear()
    {
        columns.clear();
        rows.clear();
        affected = 0;
    }
};

class DbConnection;
class PgRows;

// A select read a row at a time (DbConnection::read). On SQLite each row
// comes from the file's own handle as it is stepped: the rows are never
// copied, and a value becomes a text only when it is asked for as one. On
// PostgreSQL the session's own handle reads the rows whole, in the server's
// text, and each value is converted only when asked for, into what the
// driver's QVariant would give (the driver's query where the session cannot
// take the statement). A reader is used while its connection stays open.
class DbReader
{
public:
    DbReader();
    ~DbReader();
    DbReader(const DbReader &) = delete;
    DbReader &operator=(const DbReader &) = delete;

    // The next row; false after the last one, or on a failure (status()).
    [[nodiscard]] bool next();
    int columnCount() const;
    [[nodiscard]] bool isNull(int column) const;
    // A floating-point value (REAL on SQLite, a double on PostgreSQL).
    [[nodiscard]] bool isReal(int column) const;
    qint64 toLongLong(int column) const;
    double toDouble(int column) const;
    // The value as the driver's QVariant would give it as text; "" for Null.
    QString toString(int column) const;
    const DbStatus &status() const { return status_; }

private:
    friend class DbConnection;
    void finish();
    sqlite3_stmt *stmt_ = nullptr;
    std::vector<std::string> texts_;  // the bound texts, alive while the statement runs
    QString sql_;
    DbConnection *cn_ = nullptr;
    std::unique_ptr<QSqlQuery> query_;
    std::vector<int> types_;  // the driver's type of each column
    std::unique_ptr<PgRows> pg_;
    // PostgreSQL: the server-side cursor the rows come from, a batch at a
    // time, so that no more than a batch is held here; "" when the rows came whole.
    QString cursor_;
    int cursorSlot_ = -1;
    std::weak_ptr<DbConnection> owner_;
    DbStatus status_;
};

class PgSession;

class DbConnection : public std::enable_shared_from_this<DbConnection>
{
public:
    ~DbConnection();
    DbConnection(const DbConnection &) = delete;
    DbConnection &operator=(const DbConnection &) = delete;

    // Opens an existing database (file or catalogued schema).
    static std::shared_ptr<DbConnection> open(const QString &path, DbEngine engine, DbStatus *status = nullptr);
    // Creates a new, empty database; fails when one exists at the path.
    static std::shared_ptr<DbConnection> create(const QString &path, DbEngine engine, DbStatus *status = nullptr);
    // True when a database exists at the path for the engine.
    [[nodiscard]] static bool exists(const QString &path, DbEngine engine);
    // Removes the database (file or schema); false when it could not be removed.
    [[nodiscard]] static bool remove(const QString &path, DbEngine engine, DbStatus *status = nullptr);

    // Engine settings of the process.
    static void setPgServer(const PgServerInfo &info);
    static PgServerInfo pgServer();
    static void setDataRoot(const QString &root);  // keys of PostgreSQL databases are relative to it
    static QString dataRoot();
    static void setBusyTimeoutMs(int ms);          // SQLite busy wait and PostgreSQL lock_timeout
    static int busyTimeoutMs();
    // SQLite page cache (KiB a connection, filled only as pages are read) and
    // memory-mapped reads (bytes of a year file; 0 off). The defaults suit
    // year files of a million lines: their sums read from the map instead of
    // through copies into a small cache. They apply to files opened after.
    // Only year files are mapped: the common files are small, and a work
    // database written page by page would stay mapped (and resident) whole.
    static void setSqliteCacheKb(int kb);
    static int sqliteCacheKb();
    static void setSqliteMmapBytes(qint64 bytes);
    static qint64 sqliteMmapBytes();
    // Whether `path` names a year file ("2024muh.wdb", "2023vergioto.wdb"):
    // the year's four digits, the module's letters, ".wdb".
    [[nodiscard]] static bool isYearFile(const QString &path);
    // The catalogue key of a database path: relative to the data root,
    // "/" separators, case-folded. A path outside the data root (work copies
    // and temporary databases in the machine's temp folder) is private to its
    // computer, so its key is "//<computer>" + path: two workstations using the
    // same temp path never share a server database.
    static QString databaseKey(const QString &path);
    // Crash tests: called after every outermost commit and every database
    // rename of the process (DbFiles), the durable steps a kill can fall
    // between; nullptr (the default) calls nothing.
    using DurableStepHook = void (*)();
    static void setDurableStepHook(DurableStepHook hook);
    static void durableStep();
    // The computer name of those keys; the host name unless set (tests).
    static void setMachineName(const QString &name);
    static QString machineName();
    // The PostgreSQL schema a database key is given when it is created.
    static QString schemaNameFor(const QString &key);

    [[nodiscard]] bool isOpen() const;
    // Whether the session was lost (the server restarted, the network went):
    // the next statement outside a transaction opens a new one first, and a
    // statement outside a transaction that meets the loss runs once more on
    // it. Inside a transaction the unit fails; nothing of it is sent again.
    [[nodiscard]] bool lost() const { return lost_; }
    // A new session for a lost one, outside a transaction; false while the
    // server cannot be reached (the connection stays lost).
    [[nodiscard]] bool revive(DbStatus *status = nullptr);
    // Brings the planner's statistics up to date for the tables written a
    // lot since they were last read: ANALYZE of each on PostgreSQL, PRAGMA
    // optimize on SQLite. The layer runs it by itself after a commit once a
    // few thousand rows went through the connection (an import, a year
    // end, a burst of postings); a run that wrote many rows may call it at
    // its end. Outside a transaction only.
    [[nodiscard]] bool refreshStatistics(DbStatus *status = nullptr);
    // Rolls back every open transaction level (traced) and closes: only
    // commit() or commitAll() make work durable.
    void close();
    DbEngine engine() const { return engine_; }
    QString path() const { return path_; }
    QString schema() const { return schema_; }  // PostgreSQL schema
    QSqlDatabase database() const;
    QString connectionName() const { return name_; }

    // The statement in this engine's form (cached per text).
    [[nodiscard]] bool rewrite(const QString &layerSql, QString *engineSql, DbStatus *status);
    // Runs a layer-dialect statement. With `result`, the executed query is
    // handed back for reading.
    [[nodiscard]] bool exec(const QString &layerSql, const QVariantList &params = {}, DbStatus *status = nullptr,
              ErrorPolicy policy = ErrorPolicy::Report, QSqlQuery *result = nullptr);
    // Runs one write statement (INSERT, UPDATE, DELETE) once for each list of
    // values, in order, as exec() a row at a time would: it stops at the
    // first row that fails (its index in `failedRow`) and the rows before it
    // stay. On PostgreSQL inside a transaction the rows go a few hundred a
    // round trip instead of one each.
    [[nodiscard]] bool execMany(const QString &layerSql, const QList<QVariantList> &rows, DbStatus *status = nullptr,
                  int *failedRow = nullptr, ErrorPolicy policy = ErrorPolicy::Report);
    // The same with the statement already in the engine's form.
    [[nodiscard]] bool execEngineMany(const QString &engineSql, const QList<QVariantList> &rows, DbStatus *status = nullptr,
                        int *failedRow = nullptr, ErrorPolicy policy = ErrorPolicy::Report);
    // Runs a statement already in the engine's form.
    [[nodiscard]] bool execEngine(const QString &engineSql, const QVariantList &params, DbStatus *status,
                    ErrorPolicy policy = ErrorPolicy::Report, QSqlQuery *result = nullptr);
    // Runs a statement prepared once and kept by the connection; the live
    // query (valid until the next cached run) is returned, nullptr on failure.
    QSqlQuery *execCached(const QString &engineSql, const QVariantList &params, DbStatus *status,
                          ErrorPolicy policy = ErrorPolicy::Report);

    // Runs a layer-dialect statement and reads its rows whole, as exec() with
    // a result would, but kept prepared by the connection (per text; on
    // PostgreSQL by the session): a schema change through the connection, a
    // new session and close() drop what is kept. Schema changes, transaction
    // control and texts of several statements run unkept.
    [[nodiscard]] bool execKept(const QString &layerSql, const QVariantList &params, DbRows *out, DbStatus *status,
                                ErrorPolicy policy = ErrorPolicy::Report);

    // SQLite only: runs a write statement in the engine's form on the file's
    // own handle (prepared once and kept); `rowId` receives the new row id.
    [[nodiscard]] bool execSqliteWrite(const QString &engineSql, const QVariantList &params, qint64 *rowId, DbStatus *status,
                         ErrorPolicy policy = ErrorPolicy::Report);
    // The same with the values given by address, so that callers writing
    // many rows need not build a list per row.
    [[nodiscard]] bool execSqliteWrite(const QString &engineSql, const QVariant *const *params, int count, qint64 *rowId,
                         DbStatus *status, ErrorPolicy policy = ErrorPolicy::Report);
    // SQLite only: the first row of a select in the engine's form, on the
    // file's own handle with the statement prepared once and kept (a row read
    // by key again and again). `row` gets the values as the driver gives them
    // (integers as qlonglong, reals as double, texts, blobs as bytes, Null as
    // an invalid QVariant), empty when there is no row; `columns`, when
    // given, the result's column names.
    [[nodiscard]] bool execSqliteRow(const QString &engineSql, const QVariantList &params, QVector<QVariant> *row,
                                     QStringList *columns, DbStatus *status);

    // Appends rows with a layer INSERT of bound values alone ("INSERT INTO t
    // ( a, b ) VALUES ( ?, ? )"), all of them or, on a failure, none (and the
    // open level fails, as with a failed statement): on PostgreSQL inside a
    // transaction one COPY of every row (a round trip and the server's
    // fastest way in), on SQLite the prepared statement a row on the file's
    // handle.
    [[nodiscard]] bool insertRows(const QString &layerSql, const QList<QVariantList> &rows, DbStatus *status = nullptr);

    // Runs a statement in the engine's form and reads its rows whole. On
    // PostgreSQL it goes through the session's own handle, prepared once per
    // session with its statement savepoint in the same round trip; elsewhere
    // (and while the driver is still reading a result) through the driver.
    [[nodiscard]] bool execRows(const QString &engineSql, const QVariantList &params, DbRows *out, DbStatus *status,
                  ErrorPolicy policy = ErrorPolicy::Report);
    // Stored SQL that only needs to read (a layer select of a template): the
    // engine itself refuses any write, schema change, ATTACH, PRAGMA,
    // transaction control or function with side effects. SQLite runs it
    // under an authorizer; PostgreSQL in a read-only level rolled back after.
    // Qualifiers of other files are resolved before the guard is on.
    [[nodiscard]] bool readOnlyRows(const QString &layerSql, const QVariantList &params, DbRows *out,
                                    DbStatus *status = nullptr);
    // PostgreSQL only: runs one statement whose values are already literals,
    // kept prepared for the session (a text run again and again, such as a
    // counter's); `returned` gets the first two values of its RETURNING clause.
    // Starts a read of a layer select; its rows come through `reader`.
    [[nodiscard]] bool read(const QString &layerSql, const QVariantList &params, DbReader *reader, DbStatus *status = nullptr);
    [[nodiscard]] bool execPgWrite(const QString &engineSql, QVariantList *returned, DbStatus *status,
                     ErrorPolicy policy = ErrorPolicy::Report);
    // A value as a PostgreSQL literal (texts quoted, bytes as bytea).
    static QString pgLiteral(const QVariant &v);

    // Transactions: level 1 is a real transaction, deeper levels savepoints.
    [[nodiscard]] bool begin(DbStatus *status = nullptr);
    // The same for a level that stands or falls whole: on PostgreSQL its
    // statements share the level's own savepoint instead of one each, so a
    // failed statement leaves the level unusable until its rollback (which
    // commit() does for it). Statements run with ErrorPolicy::Swallow, and
    // those of ordinary levels opened inside it, keep their own. Opened as
    // the transaction itself on PostgreSQL, its BEGIN goes out with its first
    // statement, in the same round trip (a unit that runs none sends none).
    [[nodiscard]] bool beginUnit(DbStatus *status = nullptr);
    [[nodiscard]] bool commit(DbStatus *status = nullptr);
    // A layer-dialect write and the commit of the only open level: on
    // PostgreSQL in one round trip. A failed statement leaves the level open
    // and failed, for the caller's rollback; a failed commit ends it, as
    // commit() does.
    [[nodiscard]] bool execThenCommit(const QString &layerSql, const QVariantList &params, DbStatus *status = nullptr);
    // Not [[nodiscard]]: it runs on a failure path that reports already, and
    // the level is gone whatever the engine answers.
    bool rollback(DbStatus *status = nullptr);
    [[nodiscard]] bool commitAll(DbStatus *status = nullptr);
    int depth() const { return int(levels_.size()); }
    [[nodiscard]] bool levelFailed() const { return !levels_.empty() && (levels_.back() & dcLevelFailed); }
    // Runs `fn` once the work of the current level is durable, that is after
    // the outermost level commits (at once when no transaction is open). A
    // rollback of this level or of one around it drops it.
    void deferUntilCommit(std::function<void()> fn);

    // Counters of tables with an auto-number key, such as the "(R)"
    // reservation tables. reserveId appends a row and returns its number (0
    // on failure); numbers are never given back, not even when every row is
    // deleted. seedCounter makes `next` the next number, or the one after the
    // table's highest key when that is higher.
    qint64 reserveId(const QString &table, DbStatus *status = nullptr);
    // `count` numbers at once, ascending, into `ids` (empty on failure): on
    // PostgreSQL in one round trip, on SQLite inside one transaction (the
    // caller's, or one of its own).
    [[nodiscard]] bool reserveIds(const QString &table, int count, QList<qint64> *ids, DbStatus *status = nullptr);
    // Serialises work on `name` (a table, usually) among every session of
    // the database until the transaction open on this connection ends:
    // numbers taken as MAX + 1 or as the first free id stay reserved. On
    // PostgreSQL a transaction-level advisory lock keyed by schema and name,
    // waited for up to the lock timeout, then a DbBusy error; on SQLite the
    // transaction's write lock already covers it. Outside a transaction the
    // lock would end with the statement, so that is refused.
    [[nodiscard]] bool lockForTransaction(const QString &name, DbStatus *status = nullptr);
    [[nodiscard]] bool seedCounter(const QString &table, qint64 next, DbStatus *status = nullptr);

    // Schema knowledge (cached until the layer runs DDL on this connection).
    [[nodiscard]] bool tableExists(const QString &table);
    const DbTableInfo *tableInfo(const QString &table);
    // PostgreSQL: reads the descriptions of every table of the schema in one
    // round trip, for a caller about to walk them all (a copy), where
    // tableInfo() takes two a table. Elsewhere nothing to do.
    void describeTables();
    QStringList tableNames(bool withViews = false);
    QString canonicalName(const QString &name);  // "" when unknown
    // As the dialect's name resolver: `table` "" for a table, "*" for a column
    // of any table, else a column of that table.
    QString spelling(const QString &name, const QString &table);
    void schemaChanged();
    // The same after a CREATE TABLE of one's own, except that names already
    // read stay, with the new table's: a file built table by table would
    // otherwise read the names of the whole schema again for each one.
    void tableAdded(const QString &table, const std::vector<DbColumnInfo> &cols);
    // Records the logical type of a column (the layer's column catalogue).
    [[nodiscard]] bool recordColumn(const QString &table, const DbColumnInfo &col, DbStatus *status);
    // The same for the columns of a new table or view, a few statements for
    // all of them: a statement each is a round trip each to a server.
    [[nodiscard]] bool recordColumns(const QString &table, const std::vector<DbColumnInfo> &cols, DbStatus *status);
    void forgetColumns(const QString &table);

    // The engine name for another database in a statement of this connection
    // (attaching the file on SQLite); "" when it cannot be reached.
    QString resolveQualifier(const QString &path);
    // SQLite: an attached file this connection no longer needs. It stays
    // attached (a unit after this one finds it again) but is detached before
    // the next outermost begin, whose BEGIN IMMEDIATE would otherwise take
    // its write lock too. Nothing on PostgreSQL.
    void releaseAttachment(const QString &path);
    // The external-database qualifier of this connection's database.
    QString qualifier() const;

    // Binding rules: bool as -1/0, QDate/QDateTime as day numbers.
    static QVariant bindValue(const QVariant &v);
    DbStatus statusFromError(const QSqlError &e, const QString &context) const;

    // A key used for field and name lookups: Turkish case folded, with the
    // dotted and dotless i taken as one letter.
    static QString nameKey(const QString &name);

private:
    friend class DbReader;
    DbConnection() = default;
    static std::shared_ptr<DbConnection> connect(const QString &path, DbEngine engine, bool create, DbStatus *status);
    bool runControl(const QString &sql, DbStatus *status);
    // The BEGIN of a unit still waiting for its first statement, sent now
    // (before anything that does not take it along). True when none waits.
    [[nodiscard]] bool sendPendingBegin();
    // Whether a BEGIN waits, cleared: the caller sends it with its statement.
    [[nodiscard]] bool takePendingBegin();
    QSqlQuery *runOnce(const QString &sql, const QVariantList &params, DbStatus *status, ErrorPolicy policy, bool cached,
                       std::unique_ptr<QSqlQuery> &holder);
    QSqlQuery *run(const QString &sql, const QVariantList &params, DbStatus *status, ErrorPolicy policy, bool cached,
                   std::unique_ptr<QSqlQuery> &holder);
    void loadNames();
    const DbColumnInfo *counterColumn(const QString &table, QString *canonical, DbStatus *status);
    void markFailed();
    // rewrite(), a failure marking the level as a failed statement would.
    [[nodiscard]] bool rewriteOrFail(const QString &layerSql, QString *sql, DbStatus *status, ErrorPolicy policy);
    void settleDeferred(int level, bool committed);

    DbEngine engine_ = DbEngine::Sqlite;
    QString path_;
    QString schema_;
    QString name_;
    bool open_ = false;
    mutable bool lost_ = false;  // set by statusFromError
    qint64 writes_ = 0;          // rows written since the statistics were last looked at
    QHash<QString, qint64> written_;  // PostgreSQL: rows written a table of the schema since its analysis
    void noteWrite(const QString &engineSql, qint64 rows);
    void statisticsAfterCommit();
    // Nothing sent yet that a new session would lose: no transaction, or a
    // unit whose BEGIN still waits for its first statement.
    [[nodiscard]] bool revivable() const
    {
        return lost_ && open_ && engine_ == DbEngine::Postgres &&
               (levels_.empty() || (levels_.size() == 1 && pgBeginPending_));
    }
    // Flags per open level.
    enum : unsigned char { dcLevelFailed = 1, dcLevelShared = 2 };
    std::vector<unsigned char> levels_;
    [[nodiscard]] bool openLevel(bool shared, DbStatus *status);
    // execRows(); with `keep` a PostgreSQL text without values is kept prepared too.
    [[nodiscard]] bool runRows(const QString &sql, const QVariantList &params, DbRows *out, DbStatus *status, ErrorPolicy policy,
                 bool keep);
    // Whether a statement of `policy` runs inside a savepoint of its own.
    [[nodiscard]] bool statementSavepoint(ErrorPolicy policy) const;
    std::vector<std::pair<int, std::function<void()>>> deferred_;  // level it waits on, call
    QHash<QString, QString> rewriteCache_;
    QHash<QString, QString> names_;  // nameKey of a table or view → its spelling
    QHash<QString, QHash<QString, QString>> columns_;  // table key → column key → spelling
    QHash<QString, QString> anyColumn_;  // column key → the first table's spelling
    bool namesLoaded_ = false;
    QHash<QString, std::shared_ptr<DbTableInfo>> tables_;
    struct Attachment
    {
        QString path;
        QString alias;
        bool released = false;
    };
    std::list<Attachment> attachments_;  // most recent first
    QHash<QString, QString> pgQualifiers_;  // database key → quoted schema, read once per connection
    void detachReleased();
    int attachCounter_ = 0;
    struct CachedQuery
    {
        QString sql;
        std::unique_ptr<QSqlQuery> query;
    };
    std::list<CachedQuery> queryCache_;
    sqlite3 *handle_ = nullptr;
    QHash<QString, sqlite3_stmt *> sqliteStmts_;
    QString lastStmtSql_;              // the statement run last, found without hashing
    sqlite3_stmt *lastStmt_ = nullptr;
    std::vector<std::string> sqliteText_;  // UTF-8 of the texts bound by the last write
    void finalizeStatements();
    // The kept statement of a text on the file's handle, prepared on first use.
    sqlite3_stmt *sqliteCached(const QString &engineSql, int *rc);
    // execKept() on the file's handle; `done` false when the text is one for
    // the driver (named markers).
    [[nodiscard]] bool sqliteRows(const QString &sql, const QVariantList &params, DbRows *out, DbStatus *status,
                                  ErrorPolicy policy, bool *done);
    // A statement the file's handle refused: its message into `status`; false.
    bool sqliteFailed(int rc, const QString &engineSql, DbStatus *status, ErrorPolicy policy);
    std::unique_ptr<PgSession> pg_;
    bool pgBeginPending_ = false;  // a unit's BEGIN not sent yet (PostgreSQL)
    std::vector<bool> pgCursors_;  // the reader cursor names in use, by number
    // A reader's cursor: its next batch of rows, or its end (closed then).
    bool pgFetch(DbReader *reader);
    void pgCloseCursor(DbReader *reader);
    PgServerInfo server_;  // the server the session was opened on
    struct ReserveSql
    {
        QString sql;    // the engine's INSERT … RETURNING of the counter
        QString table;  // canonical name, for messages
    };
    QHash<QString, ReserveSql> reserveSql_;  // as asked → its text, until the schema changes
};

using DbConnectionPtr = std::shared_ptr<DbConnection>;

}  // namespace qx
