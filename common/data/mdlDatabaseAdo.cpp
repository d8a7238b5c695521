/*
 * Opens databases, runs queries and changes tables for callers that hold either an open connection
 * or a text naming one. Most calls first pass their CnArg through adoResolve, then work through
 * the qx classes, and AdoScoped closes what was opened from text when the call returns. Failures
 * go to one last status shared by the module, while success leaves that status as it was. A caller
 * that judges by DBLastStatus must therefore call DBLastStatusClear first. Functions that hand out
 * a connection leave its closing to the caller.
 */
#include "common/data/mdlDatabaseAdo.h"

#include "common/data/DbSchema.h"
#include "common/data/DbStatements.h"
#include "common/data/SqlDialect.h"
#include "common/formats/clsCsvSpecial.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlTracing.h"
#include "common/helpers/QxCore.h"

#include <QtCore/QAtomicInt>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QMutex>
#include <QtCore/QTemporaryFile>
#include <QtCore/QUuid>
#include <QtSql/QSqlRecord>

#include <cmath>

namespace mdlDatabaseAdo {

using qx::DbConnection;
using qx::DbEngine;
using qx::DbStatus;
using qx::RecordSet;
using qx::SqlDialect;

namespace {

// The default engine for texts that name none: 1 is PostgreSQL, 0 is SQLite. It is atomic because
// it is read and set without the mutex.
QAtomicInt adoEngineKind(0);

// Guards adoLast. Being a local static, it is made on first use, so it is ready even for a call
// during the start of the program.
QMutex &adoMutex()
{
    static QMutex m;
    return m;
}
// Returns a reference to the shared status, so adoMutex must be held for as long as the reference
// is used.
DbStatus &adoLast()
{
    static DbStatus s;
    return s;
}

// Success is passed over on purpose of the callers' contract: if one call fails and the next
// succeeds, DBLastStatus still reports the failure until it is cleared or another failure replaces
// it.
void adoRecord(const DbStatus &st)
{
    if (st.ok())
        return;
    QMutexLocker l(&adoMutex());
    adoLast() = st;
}

// A value other than 1 means SQLite, so a wrong or unreadable engine number ends there as well.
DbEngine adoEngine(int kind) { return kind == 1 ? DbEngine::Postgres : DbEngine::Sqlite; }

// Splits "Key=Value;Key=Value" connection texts; a bare path gives only "data source".
QHash<QString, QString> adoParseText(const QString &text, bool *isConnText)
{
    QHash<QString, QString> kv;
    *isConnText = text.contains(QLatin1String("data source="), Qt::CaseInsensitive);
    if (!*isConnText) {
        kv.insert(QStringLiteral("data source"), text.trimmed());
        return kv;
    }
    // Keys are stored in lower case and values lose their outer quotes.
    // Provider=QUXOR;Engine=1;Data Source="a.wdb" gives provider, engine with 1 and data source
    // with a.wdb. Parts without a key before the equals sign are skipped, and the first equals
    // sign divides, so a value may contain more of them.
    for (const QString &part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int eq = part.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        QString v = part.mid(eq + 1).trimmed();
        // The length check leaves a single quote mark alone, because it both starts and ends with
        // itself.
        if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
            v = v.mid(1, v.size() - 2);
        kv.insert(part.left(eq).trimmed().toLower(), v);
    }
    return kv;
}

// An Engine entry in the text wins over the default from DBTur. A bare path has no such entry and
// opens with the default engine.
DbConnectionPtr adoOpenText(const QString &text, DbStatus *st)
{
    bool conn = false;
    const auto kv = adoParseText(text, &conn);
    int kind = DBTur();
    if (kv.contains(QStringLiteral("engine")))
        kind = kv.value(QStringLiteral("engine")).toInt();
    return DbConnection::open(kv.value(QStringLiteral("data source")), adoEngine(kind), st);
}

// Resolves a connection argument; `opened` tells that the caller closes it.
DbConnectionPtr adoResolve(const CnArg &a, bool *opened, DbStatus *st)
{
    *opened = false;
    // A connection that is passed in must already be open. It comes back unchanged with opened
    // still false, so the caller's connection outlives the operation.
    if (!a.isText) {
        if (!a.cn || !a.cn->isOpen()) {
            *st = DbStatus::error(qx::DbNotOpen, QStringLiteral("Veritabanı bağlantısı kapalı"));
            return nullptr;
        }
        return a.cn;
    }
    // An empty text is refused here, before the engine could be asked to open a database without a
    // name.
    if (a.text.trimmed().isEmpty()) {
        *st = DbStatus::error(qx::DbNotOpen, QStringLiteral("Veritabanı bağlantısı belirtilmedi"));
        return nullptr;
    }
    DbConnectionPtr cn = adoOpenText(a.text, st);
    *opened = cn != nullptr;
    return cn;
}

// Closes a connection opened by an operation itself, when it returns.
struct AdoScoped
{
    // Filled from adoResolve together with opened. A connection that belongs to the caller is held
    // here too, but stays open.
    DbConnectionPtr cn;
    bool opened = false;
    // Locals are destroyed in reverse order, so a recordset declared after this object is released
    // before its connection is closed. Keep that order of declaration in functions that use both.
    ~AdoScoped()
    {
        if (opened && cn)
            cn->close();
    }
};

// Turns a field value into export text. Null and invalid values become an empty text, so they look
// the same as an empty string in the output.
QString adoValueText(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Double: {
        const double d = v.toDouble();
        // Whole numbers are written without a decimal part or an exponent: 1e14 becomes
        // 100000000000000. The limit of 1e15 keeps the cast inside the range where a double holds
        // integers exactly. Other values get 15 significant digits, which hides binary noise: 0.1
        // + 0.2 is written as 0.3.
        if (d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    case QMetaType::QByteArray:
        // Bytes are written as Base64, since raw bytes could contain delimiters, line ends or
        // zeros.
        return QString::fromLatin1(v.toByteArray().toBase64());
    default:
        return v.toString();
    }
}

// Lets a caller give a table name where a query is expected. A query comes back prepared, a name
// becomes a SELECT over the whole table.
QString adoTableSql(const QString &sqlOrTable)
{
    const QString s = SqlDialect::prepare(sqlOrTable);
    if (!SqlDialect::isTableName(s))
        return s;
    QString t = s;
    // The brackets come off because quoteName puts its own quotes round the name.
    if (t.startsWith(QLatin1Char('[')))
        t = t.mid(1, t.size() - 2);
    return QStringLiteral("SELECT * FROM ") + SqlDialect::quoteName(t);
}

// Builds the whole result in memory and joins it, so no delimiter follows the last cell or the
// last row. An empty text can mean a failure or a result without rows and header; the last status
// tells them apart.
QString adoQueryText(const CnArg &cnArg, const QString &sql, int rowCount, const QString &colDelim,
                     const QString &rowDelim, bool withHeader, bool clean)
{
    DbStatus st;
    AdoScoped sc;
    sc.cn = adoResolve(cnArg, &sc.opened, &st);
    if (!sc.cn) {
        adoRecord(st);
        return QString();
    }
    RecordSetPtr rs = RecordSet::open(sc.cn, sql, RecordSet::Mode::ReadOnly, &st);
    if (!rs) {
        adoRecord(st);
        return QString();
    }
    // Removes the delimiters from a value instead of escaping them: with a semicolon as column
    // delimiter, a;b becomes ab. Otherwise that cell would be read back as two. Line ends go as
    // well, whatever the row delimiter is, so a record stays on one line.
    auto cleanText = [&](QString s) {
        if (!clean)
            return s;
        if (!colDelim.isEmpty())
            s.remove(colDelim);
        if (!rowDelim.isEmpty())
            s.remove(rowDelim);
        s.remove(QLatin1Char('\r'));
        s.remove(QLatin1Char('\n'));
        return s;
    };
    QStringList lines;
    if (withHeader) {
        QStringList h;
        for (int i = 0; i < rs->fieldCount(); ++i)
            h << cleanText(rs->field(i).name);
        lines << h.join(colDelim);
    }
    int n = 0;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        // A rowCount of zero or less means no limit. The header line is not counted, so a limit of
        // 10 with a header gives up to 11 lines.
        if (rowCount > 0 && n >= rowCount)
            break;
        QStringList cells;
        for (int i = 0; i < rs->fieldCount(); ++i)
            cells << cleanText(adoValueText(rs->value(i)));
        lines << cells.join(colDelim);
        ++n;
    }
    return lines.join(rowDelim);
}

}  // namespace

int DBTur() { return adoEngineKind.loadRelaxed(); }
// Stores 1 for PostgreSQL and turns other numbers into 0, so DBTur returns one of these two.
void DBTurSet(int kind) { adoEngineKind.storeRelaxed(kind == 1 ? 1 : 0); }

// Returns a copy made under the lock, so the caller can read it while another thread records a new
// failure.
DbStatus DBLastStatus()
{
    QMutexLocker l(&adoMutex());
    return adoLast();
}

QString DBLastError() { return DBLastStatus().message; }

// Lets code outside this module report into the same last status. A status that is OK changes
// nothing here either; use DBLastStatusClear for that.
void DBLastStatusRecord(const qx::DbStatus &status) { adoRecord(status); }

// Describes a column for a copied table. A counter becomes a plain LNG so that the source's
// numbers can be inserted as they are. TXT with size 20 stays TXT 20, while TXT without a known
// size becomes MEMO, so long values have room.
qx::DbColumnInfo DBCopyColumn(const QString &name, const QString &logicalType, int definedSize, bool autoIncrement)
{
    qx::DbColumnInfo c;
    c.name = name;
    c.logicalType = logicalType == QLatin1String("COUNTER") || autoIncrement ? QStringLiteral("LNG") : logicalType;
    c.size = logicalType == QLatin1String("TXT") ? (definedSize > 0 ? definedSize : 255) : 0;
    if (c.logicalType == QLatin1String("TXT") && definedSize <= 0)
        c.logicalType = QStringLiteral("MEMO");
    return c;
}

// Sets the status back to OK. Recording a successful status cannot do this, because adoRecord
// ignores it.
void DBLastStatusClear()
{
    QMutexLocker l(&adoMutex());
    adoLast() = DbStatus();
}

// Takes a bare path or a connection text and returns null on failure, with the reason in the last
// status. The caller closes the connection.
DbConnectionPtr DBCNOpen(const QString &pathOrConnectionText)
{
    QX_TRACE("mdlDatabaseAdo", "DBCNOpen");
    DbStatus st;
    DbConnectionPtr cn = adoOpenText(pathOrConnectionText, &st);
    adoRecord(st);
    return cn;
}

// Returns null so that cn = DBCNClose(cn) closes the connection and empties the variable in one
// statement. A null argument is accepted.
DbConnectionPtr DBCNClose(const DbConnectionPtr &cn)
{
    QX_TRACE("mdlDatabaseAdo", "DBCNClose");
    if (cn)
        cn->close();
    return nullptr;
}

// openedHere is written on success and on failure. When it is true the connection came from a text
// and the caller has to close it; when false it is the caller's own.
DbConnectionPtr DBCNFromVar(const CnArg &value, bool &openedHere)
{
    QX_TRACE("mdlDatabaseAdo", "DBCNFromVar");
    DbStatus st;
    bool opened = false;
    DbConnectionPtr cn = adoResolve(value, &opened, &st);
    openedHere = opened;
    adoRecord(st);
    return cn;
}

// Builds a text that adoParseText can read back. The engine is taken from engineKind if that is
// zero or more, then from an Engine entry in the text, then from DBTur. The path x.wdb with
// engineKind -1 and the SQLite default gives Provider=QUXOR;Engine=0;Data Source=x.wdb. The
// unnamed parameters have no effect.
QString DBCNString(const QString &pathOrText, bool, bool, bool, int, const QString &, const QString &, int engineKind)
{
    bool conn = false;
    const auto kv = adoParseText(pathOrText, &conn);
    const int kind = engineKind >= 0 ? engineKind : (kv.contains(QStringLiteral("engine")) ? kv.value(QStringLiteral("engine")).toInt() : DBTur());
    // Passwords never go into connection texts: files carry none, server
    // credentials come from the settings store.
    return QStringLiteral("Provider=QUXOR;Engine=%1;Data Source=%2").arg(kind == 1 ? 1 : 0).arg(kv.value(QStringLiteral("data source")));
}

// A text is only parsed, not opened, so this works for a database that does not exist. A null
// connection gives an empty text.
QString DBDataSource(const CnArg &cn)
{
    if (!cn.isText)
        return cn.cn ? cn.cn->path() : QString();
    bool conn = false;
    return adoParseText(cn.text, &conn).value(QStringLiteral("data source"));
}

QString DBPassword(const DbConnectionPtr &) { return QString(); }

// A null connection returns false without touching the last status, so the return value has to be
// checked.
bool DBTransCommitAll(const DbConnectionPtr &cn)
{
    QX_TRACE("mdlDatabaseAdo", "DBTransCommitAll");
    if (!cn)
        return false;
    DbStatus st;
    const bool ok = cn->commitAll(&st);
    adoRecord(st);
    return ok;
}

QString DBSQLPrepare(const QString &sql) { return SqlDialect::prepare(sql); }

// Lock types 2, 3 and 4 give a recordset that can be written, other values a read-only one. The
// two unnamed numbers are ignored. If the connection came from a text, openedHere tells the caller
// that it has to close that connection after the recordset.
RecordSetPtr DBRSOpen(const QString &sqlOrTable, const CnArg &cnArg, int, int lockType, bool *openedHere)
{
    QX_TRACE("mdlDatabaseAdo", "DBRSOpen");
    DbStatus st;
    bool opened = false;
    DbConnectionPtr cn = adoResolve(cnArg, &opened, &st);
    // Written before the first failure exit, so the caller's flag has a value on each path out.
    if (openedHere)
        *openedHere = opened;
    if (!cn) {
        adoRecord(st);
        // A missing connection is shown to the user. A query that fails is not; it is found in the
        // last status and the null result.
        qx::showMessage(QStringLiteral("DBRSOpen() -> Connection Is Nothing"), QString(), qx::MsgOk, 16);
        return nullptr;
    }
    const auto mode = (lockType == 2 || lockType == 3 || lockType == 4) ? RecordSet::Mode::Updatable : RecordSet::Mode::ReadOnly;
    RecordSetPtr rs = RecordSet::open(cn, sqlOrTable, mode, &st);
    adoRecord(st);
    // Without a recordset the caller has nothing to work with, so a connection opened here is
    // closed at once and the flag is taken back to keep the caller from closing it again.
    if (!rs && opened) {
        cn->close();
        if (openedHere)
            *openedHere = false;
    }
    return rs;
}

RecordSetPtr DBRSClose(const RecordSetPtr &rs)
{
    QX_TRACE("mdlDatabaseAdo", "DBRSClose");
    if (rs)
        rs->close();
    return nullptr;
}

// Reads one value and writes result just when there is one. On a failure, an empty result, a null
// value or a field index out of range, result keeps what the caller put in, so it can be preset
// with a default.
void DBValue(QVariant &result, const CnArg &cnArg, const QString &sql, int mode, int fieldIndex)
{
    QX_TRACE("mdlDatabaseAdo", "DBValue");
    DbStatus st;
    AdoScoped sc;
    sc.cn = adoResolve(cnArg, &sc.opened, &st);
    if (!sc.cn) {
        adoRecord(st);
        return;
    }
    // Read through the cores' one statement helper; its failure is the one
    // kept as the last status.
    qx::DbRows rows;
    if (!DbStatements::rows(sc.cn, sql, {}, &rows, &st)) {
        adoRecord(st);
        return;
    }
    // Mode 1 demands a single row: two or more leave result unchanged. Other modes take the first
    // row.
    if (rows.rows.empty() || (mode == 1 && rows.rows.size() > 1))
        return;
    const QVector<QVariant> &row = rows.rows.front();
    if (fieldIndex < 0 || fieldIndex >= row.size())
        return;
    const QVariant &v = row[fieldIndex];
    if (v.isValid() && !v.isNull())
        result = v;
}

// Counts the rows of a table or query, either in the database or by opening the recordset. Zero
// can also mean a failure, which the last status shows.
long DBRecCount(const CnArg &cnArg, const QString &sqlOrTable, bool countByQuery)
{
    QX_TRACE("mdlDatabaseAdo", "DBRecCount");
    DbStatus st;
    AdoScoped sc;
    sc.cn = adoResolve(cnArg, &sc.opened, &st);
    if (!sc.cn) {
        adoRecord(st);
        return 0;
    }
    const QString sql = adoTableSql(sqlOrTable);
    if (countByQuery) {
        QVariant v;
        // The query is wrapped, so Cari is counted as SELECT COUNT(*) over a subquery on that
        // table. The resolved connection is passed on, so DBValue does not open a text a second
        // time.
        DBValue(v, sc.cn, QStringLiteral("SELECT COUNT(*) FROM ( ") + sql + QStringLiteral(" ) AS dal_c"), 0, 0);
        return v.isValid() ? long(v.toLongLong()) : 0;
    }
    RecordSetPtr rs = RecordSet::open(sc.cn, sql, RecordSet::Mode::ReadOnly, &st);
    adoRecord(st);
    return rs ? rs->recordCount() : 0;
}

// A SELECT returns its recordset; other statements return null even when they succeed. Success is
// therefore read from the last status, cleared before the call, and not from the pointer.
RecordSetPtr DBExecute(const QString &sql, const CnArg &cnArg, bool useTransaction)
{
    QX_TRACE("mdlDatabaseAdo", "DBExecute");
    DbStatus st;
    bool opened = false;
    DbConnectionPtr cn = adoResolve(cnArg, &opened, &st);
    if (!cn) {
        adoRecord(st);
        return nullptr;
    }
    RecordSetPtr rs;
    const QString prepared = SqlDialect::prepare(sql);
    // SELECT with INTO makes a table instead of returning rows, so it goes the way of the writing
    // statements.
    const bool select = prepared.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) &&
                        !prepared.contains(QLatin1String(" INTO "), Qt::CaseInsensitive);
    if (useTransaction && !cn->begin(&st)) {
        adoRecord(st);
    } else {
        bool ok;
        if (select) {
            rs = RecordSet::open(cn, prepared, RecordSet::Mode::ReadOnly, &st);
            ok = rs != nullptr;
        } else {
            ok = cn->exec(prepared, {}, &st, qx::ErrorPolicy::Swallow);
        }
        adoRecord(st);
        // The statement's own error is recorded before the transaction ends, and the rollback gets
        // no status to write to, so it cannot replace that error. If the commit fails, the
        // recordset is dropped and the caller sees null.
        if (useTransaction) {
            if (ok && !cn->commit(&st))
                rs.reset();
            else if (!ok)
                cn->rollback(nullptr);
            adoRecord(st);
        }
    }
    // A connection opened from text stays open when a recordset is returned, because the recordset
    // still reads through it.
    if (opened && !rs)
        cn->close();
    return rs;
}

// Finds values of field1 that have no partner in field2 of the other table. With 1, 2, 5, 5 and
// null against 1 and 2 the result is a single 5: DISTINCT merges repeats and nulls are left out.
// An empty list is also what a failed query gives.
QVariantList DBOrphanValues(const CnArg &cnArg, const QString &table1, const QString &field1, const QString &table2,
                            const QString &field2)
{
    QX_TRACE("mdlDatabaseAdo", "DBOrphanValues");
    QVariantList out;
    const QString sql = QStringLiteral("SELECT DISTINCT A.[%2] FROM [%1] AS A LEFT JOIN [%3] AS B ON A.[%2] = B.[%4] "
                                       "WHERE B.[%4] IS NULL AND A.[%2] IS NOT NULL")
                            .arg(table1, field1, table2, field2);
    RecordSetPtr rs = DBRSOpen(sql, cnArg, 0, 1);
    if (!rs)
        return out;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        out << rs->value(0);
    return out;
}

// Finds the lowest free positive RowID: rows 1, 2 and 4 give 3, rows 1, 2 and 3 give 4. Zero means
// that the table could not be read. The number is not reserved, so it stays free until the caller
// inserts the row.
long DBFreeRowID(const QString &table, const CnArg &cnArg)
{
    QX_TRACE("mdlDatabaseAdo", "DBFreeRowID");
    DbStatus st;
    AdoScoped sc;
    sc.cn = adoResolve(cnArg, &sc.opened, &st);
    if (!sc.cn) {
        adoRecord(st);
        return 0;
    }
    QVariant one;
    // Number 1 needs a question of its own, because the query below looks behind existing rows.
    // With rows 2 and 3 it would answer 4 although 1 is free.
    DBValue(one, sc.cn, QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [RowID] = 1").arg(table), 0, 0);
    if (!one.isValid())
        return 0;
    if (one.toLongLong() == 0)
        return 1;
    QVariant v;
    DBValue(v, sc.cn,
            QStringLiteral("SELECT MIN(A.[RowID]) + 1 FROM [%1] AS A WHERE A.[RowID] > 0 AND NOT EXISTS "
                           "(SELECT 1 FROM [%1] AS B WHERE B.[RowID] = A.[RowID] + 1)")
                .arg(table),
            0, 0);
    return v.isValid() ? long(v.toLongLong()) : 0;
}

// Makes an empty database with the default engine and closes it again. The result is the path to
// open, or an empty text on failure. The second argument has no effect.
QString DBCreate(const QString &pathIn, const QString &)
{
    QX_TRACE("mdlDatabaseAdo", "DBCreate");
    QString path = pathIn;
    if (path.trimmed().isEmpty()) {
        // Id128 gives 32 hex digits without braces or dashes; twelve of them are enough to keep
        // temporary names apart.
        const QString uid = QUuid::createUuid().toString(QUuid::Id128).left(12);
        path = QDir(QDir::tempPath()).filePath(QStringLiteral("wq%1.wdb").arg(uid));
    }
    DbStatus st;
    DbConnectionPtr cn = DbConnection::create(path, adoEngine(DBTur()), &st);
    adoRecord(st);
    if (!cn)
        return QString();
    cn->close();
    return path;
}

// Replaces a database that already exists at path, so its content is lost. There are two attempts,
// and a removal that fails uses one up. path changes just on success; if it was empty it then
// holds the temporary name.
bool DBCreateRetry(QString &path, QString &password)
{
    QX_TRACE("mdlDatabaseAdo", "DBCreateRetry");
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!path.trimmed().isEmpty() && DbConnection::exists(path, adoEngine(DBTur()))) {
            DbStatus st;
            if (!DbConnection::remove(path, adoEngine(DBTur()), &st)) {
                adoRecord(st);
                continue;
            }
        }
        const QString made = DBCreate(path, password);
        if (!made.isEmpty()) {
            path = made;
            return true;
        }
    }
    return false;
}

DbConnectionPtr DBTempCreate(QString &path, const QString &password)
{
    QX_TRACE("mdlDatabaseAdo", "DBTempCreate");
    const QString made = DBCreate(path, password);
    if (made.isEmpty())
        return nullptr;
    // Set before the database is opened again, so if opening fails the caller gets null but still
    // knows which file was made.
    path = made;
    DbStatus st;
    DbConnectionPtr cn = DbConnection::open(made, adoEngine(DBTur()), &st);
    adoRecord(st);
    return cn;
}

// The field list has name, type and size by commas and fields by bars: Kod,TXT,20|Tutar,DBL makes
// two columns. An entry without a type becomes TXT. An existing table is an error unless dropFirst
// is set.
bool DBCreateTable(const CnArg &cnArg, const QString &table, const QString &fieldList, bool dropFirst)
{
    QX_TRACE("mdlDatabaseAdo", "DBCreateTable");
    DbStatus st;
    AdoScoped sc;
    sc.cn = adoResolve(cnArg, &sc.opened, &st);
    if (!sc.cn) {
        adoRecord(st);
        return false;
    }
    std::vector<qx::DbColumnInfo> cols;
    for (const QString &entry : fieldList.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        if (entry.trimmed().isEmpty())
            continue;
        const QStringList parts = entry.split(QLatin1Char(','));
        qx::DbColumnInfo c;
        c.name = parts.value(0).trimmed();
        if (c.name.startsWith(QLatin1Char('[')) && c.name.endsWith(QLatin1Char(']')))
            c.name = c.name.mid(1, c.name.size() - 2);
        if (!qx::parseColumnType(parts.value(1, QStringLiteral("TXT")), parts.value(2), &c)) {
            adoRecord(DbStatus::error(qx::DbFailed, QStringLiteral("'%1' alanının türü tanınmıyor: %2").arg(c.name, parts.value(1))));
            return false;
        }
        cols.push_back(c);
    }
    if (cols.empty()) {
        adoRecord(DbStatus::error(qx::DbFailed, QStringLiteral("'%1' tablosu için alan verilmedi").arg(table)));
        return false;
    }
    // The whole field list has been checked by now, so an unknown type or an empty list is refused
    // before the old table is dropped.
    if (sc.cn->tableExists(table)) {
        if (!dropFirst) {
            adoRecord(DbStatus::error(qx::DbFailed, QStringLiteral("'%1' tablosu zaten var").arg(table)));
            return false;
        }
        if (!qx::dropTable(sc.cn, table, &st)) {
            adoRecord(st);
            return false;
        }
    }
    const bool ok = qx::createTable(sc.cn, table, cols, &st);
    adoRecord(st);
    return ok;
}

// Takes a list of name, type and extra words per column and returns 0 or the status code. Unlike
// DBCreateTable it does not look for an existing table first, so a clash comes back as the error
// of createTable.
long DBCreateTableDef(const CnArg &cnArg, const QString &table, const QList<QStringList> &columns)
{
    QX_TRACE("mdlDatabaseAdo", "DBCreateTableDef");
    DbStatus st;
    AdoScoped sc;
    sc.cn = adoResolve(cnArg, &sc.opened, &st);
    if (!sc.cn) {
        adoRecord(st);
        return st.code;
    }
    std::vector<qx::DbColumnInfo> cols;
    for (const QStringList &t : columns) {
        qx::DbColumnInfo c;
        c.name = t.value(0).trimmed();
        if (!qx::parseColumnType(t.value(1), QString(), &c)) {
            st = DbStatus::error(qx::DbFailed, QStringLiteral("'%1' alanının türü tanınmıyor: %2").arg(c.name, t.value(1)));
            adoRecord(st);
            return st.code;
        }
        // Upper case serves the keyword tests. The default value is cut from the original text at
        // the same position, so its letters keep their case.
        const QString extra = t.value(2).toUpper();
        if (extra.contains(QLatin1String("NOT NULL")))
            c.required = true;
        if (extra.contains(QLatin1String("PRIMARY KEY")))
            c.primaryKey = true;
        // Either word makes the column a counter and the primary key, whatever type was given for
        // it.
        if (extra.contains(QLatin1String("IDENTITY")) || extra.contains(QLatin1String("AUTOINCREMENT"))) {
            c.logicalType = QStringLiteral("COUNTER");
            c.primaryKey = c.autoIncrement = true;
        }
        const int d = extra.indexOf(QLatin1String("DEFAULT "));
        if (d >= 0) {
            // Skips the 8 characters of the keyword with its space and takes the text up to the
            // next space, so DEFAULT 5 NOT NULL gives 5. TRUE and FALSE become -1 and 0, the
            // numbers this program stores for booleans.
            QString lit = t.value(2).mid(d + 8).trimmed().section(QLatin1Char(' '), 0, 0);
            if (lit.startsWith(QLatin1Char('\'')) && lit.endsWith(QLatin1Char('\'')))
                c.defaultValue = lit.mid(1, lit.size() - 2);
            else if (lit.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
                c.defaultValue = -1;
            else if (lit.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
                c.defaultValue = 0;
            else
                c.defaultValue = lit.toDouble();
        }
        cols.push_back(c);
    }
    if (!qx::createTable(sc.cn, table, cols, &st)) {
        adoRecord(st);
        return st.code;
    }
    return 0;
}

// Makes the view and replaces a view or table that already has the name; a table goes with its
// rows. Returns 0 or the status code.
long DBCreateView(const CnArg &cnArg, const QString &view, const QString &sql)
{
    QX_TRACE("mdlDatabaseAdo", "DBCreateView");
    DbStatus st;
    AdoScoped sc;
    sc.cn = adoResolve(cnArg, &sc.opened, &st);
    if (!sc.cn) {
        adoRecord(st);
        return st.code;
    }
    const bool pg = sc.cn->engine() == DbEngine::Postgres;
    const qx::DbTableInfo *info = sc.cn->tableInfo(view);
    // Keeps the spelling the database uses. The name is copied out because info describes the
    // state before the drop and is not read after schemaChanged.
    const QString name = info ? info->name : view;
    if (info) {
        // PostgreSQL refuses to drop an object that other views use, hence CASCADE. Those views go
        // too and have to be made again by whoever needs them.
        const QString drop = QStringLiteral("DROP %1 %2%3")
                                 .arg(info->isView ? QStringLiteral("VIEW") : QStringLiteral("TABLE"), SqlDialect::quoteName(name),
                                      pg ? QStringLiteral(" CASCADE") : QString());
        if (!sc.cn->execEngine(drop, {}, &st)) {
            adoRecord(st);
            return st.code;
        }
        // A view's recorded column types go with it too: the new text decides them.
        sc.cn->forgetColumns(name);
        sc.cn->schemaChanged();
    }
    if (!sc.cn->exec(QStringLiteral("CREATE VIEW [") + name + QStringLiteral("] AS ") + SqlDialect::prepare(sql),
                     {}, &st)) {
        adoRecord(st);
        return st.code;
    }
    return 0;
}

bool DBDropTable(const CnArg &cnArg, const QString &table)
{
    QX_TRACE("mdlDatabaseAdo", "DBDropTable");
    DbStatus st;
    AdoScoped sc;
    sc.cn = adoResolve(cnArg, &sc.opened, &st);
    if (!sc.cn) {
        adoRecord(st);
        return false;
    }
    // Opens a transaction of its own when none is open. Inside a caller's transaction it leaves
    // commit and rollback to the caller, so the drop can still be taken back there.
    const bool own = sc.cn->depth() == 0;
    if (own && !sc.cn->begin(&st)) {
        adoRecord(st);
        return false;
    }
    bool ok = qx::dropTable(sc.cn, table, &st);
    adoRecord(st);
    if (own) {
        if (ok)
            ok = sc.cn->commit(&st);
        else
            sc.cn->rollback(nullptr);
    } else if (!ok && sc.cn->levelFailed()) {
        // errors are swallowed: a missing table must not spoil the caller's level
    }
    adoRecord(st);
    return ok;
}

// The type may carry a size after a comma, as in TXT,20. A null or invalid default adds the column
// without a default.
bool DBAddField(const CnArg &cnArg, const QString &table, const QString &field, const QString &type, const QVariant &defaultValue)
{
    QX_TRACE("mdlDatabaseAdo", "DBAddField");
    DbStatus st;
    AdoScoped sc;
    sc.cn = adoResolve(cnArg, &sc.opened, &st);
    if (!sc.cn) {
        adoRecord(st);
        return false;
    }
    qx::DbColumnInfo c;
    c.name = field;
    const QStringList parts = type.split(QLatin1Char(','));
    if (!qx::parseColumnType(parts.value(0), parts.value(1), &c)) {
        adoRecord(DbStatus::error(qx::DbFailed, QStringLiteral("'%1' alanının türü tanınmıyor: %2").arg(field, type)));
        return false;
    }
    if (defaultValue.isValid() && !defaultValue.isNull())
        c.defaultValue = DbConnection::bindValue(defaultValue);
    const bool ok = qx::addColumn(sc.cn, table, c, &st);
    adoRecord(st);
    return ok;
}

// False covers a missing field, a missing table and a connection that could not be opened; the
// last status shows the last of these.
bool DBFieldExists(const CnArg &cnArg, const QString &table, const QString &field)
{
    QX_TRACE("mdlDatabaseAdo", "DBFieldExists");
    DbStatus st;
    AdoScoped sc;
    sc.cn = adoResolve(cnArg, &sc.opened, &st);
    if (!sc.cn) {
        adoRecord(st);
        return false;
    }
    const qx::DbTableInfo *info = sc.cn->tableInfo(table);
    return info && info->columnIndex(field) >= 0;
}

// True when the tables are all there, so it stops at the first missing one. An empty list gives
// true. Names may come with brackets, which are taken off before the lookup.
bool DBTableExists(const CnArg &cnArg, const QStringList &tables)
{
    QX_TRACE("mdlDatabaseAdo", "DBTableExists");
    DbStatus st;
    AdoScoped sc;
    sc.cn = adoResolve(cnArg, &sc.opened, &st);
    if (!sc.cn) {
        adoRecord(st);
        return false;
    }
    for (const QString &t : tables) {
        QString name = t.trimmed();
        if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
            name = name.mid(1, name.size() - 2);
        if (!sc.cn->tableExists(name))
            return false;
    }
    return true;
}

QStringList DBTableList(const CnArg &cnArg, bool withViews)
{
    QX_TRACE("mdlDatabaseAdo", "DBTableList");
    DbStatus st;
    AdoScoped sc;
    sc.cn = adoResolve(cnArg, &sc.opened, &st);
    if (!sc.cn) {
        adoRecord(st);
        return {};
    }
    return sc.cn->tableNames(withViews);
}

// Property 2 sets the next counter number and property 0 the default; other numbers change nothing
// and return 0. The table and column must exist, otherwise an error code comes back.
long DBColumnPropSet(const CnArg &cnArg, const QString &table, const QString &column, int property, const QVariant &value)
{
    QX_TRACE("mdlDatabaseAdo", "DBColumnPropSet");
    DbStatus st;
    AdoScoped sc;
    sc.cn = adoResolve(cnArg, &sc.opened, &st);
    if (!sc.cn) {
        adoRecord(st);
        return st.code;
    }
    const qx::DbTableInfo *info = sc.cn->tableInfo(table);
    if (!info || info->columnIndex(column) < 0) {
        st = DbStatus::error(qx::DbFailed, QStringLiteral("'%1.%2' alanı bulunamadı").arg(table, column));
        adoRecord(st);
        return st.code;
    }
    // From here on the names are used as the database spells them, because the counter statements
    // below compare or look them up by their exact letters.
    const QString t = info->name;
    const QString c = info->columns[size_t(info->columnIndex(column))].name;
    const bool pg = sc.cn->engine() == DbEngine::Postgres;
    bool ok = true;
    switch (property) {
    case 2: {  // Seed: the next number handed out
        const qint64 next = value.toLongLong();
        if (pg) {
            // pg_get_serial_sequence reads its first argument as an identifier, so schema and
            // table are quoted to keep capitals and special letters. The column is taken literally
            // and stays unquoted.
            const QString rel = SqlDialect::quoteName(sc.cn->schema()) + QLatin1Char('.') + SqlDialect::quoteName(t);
            // The false at the end tells setval that the number has not been used yet, so the next
            // row gets exactly this one and not the one after.
            ok = sc.cn->execEngine(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), ?, false)"), {rel, c, next}, &st);
        } else {
            // SQLite keeps the last number used, not the next one. To have 100 handed out next, 99
            // is stored.
            ok = sc.cn->execEngine(QStringLiteral("UPDATE sqlite_sequence SET seq = ? WHERE name = ?"), {next - 1, t}, &st);
            QVariant n;
            DBValue(n, sc.cn, QStringLiteral("SELECT COUNT(*) FROM sqlite_sequence WHERE name = '%1'").arg(QString(t).replace(QLatin1Char('\''), QLatin1String("''"))));
            // SQLite adds a table's row to sqlite_sequence with the first insert, so for a table
            // without one the update above succeeds but changes nothing. The count finds that out
            // and the row is added here.
            if (ok && n.toLongLong() == 0)
                ok = sc.cn->execEngine(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"), {t, next - 1}, &st);
        }
        break;
    }
    case 0:  // Default
        if (pg) {
            // A default cannot be a bound parameter in ALTER TABLE, so the value is written into
            // the statement: text through quoteText, other values as a number with 17 digits,
            // enough to keep a double exact.
            ok = sc.cn->execEngine(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 SET DEFAULT %3")
                                       .arg(SqlDialect::quoteName(t), SqlDialect::quoteName(c),
                                            value.typeId() == QMetaType::QString ? SqlDialect::quoteText(value.toString())
                                                                                 : QString::number(DbConnection::bindValue(value).toDouble(), 'g', 17)),
                                   {}, &st);
            sc.cn->schemaChanged();
        } else {
            st = DbStatus::error(qx::DbUnsupported, QStringLiteral("Bu veritabanında alan varsayılanı sonradan değiştirilemez"));
            ok = false;
        }
        break;
    default:  // Description and Increment have no meaning here
        break;
    }
    adoRecord(st);
    // A failure that left no code still returns DbFailed, so 0 means success and nothing else.
    return ok ? 0 : (st.code ? st.code : qx::DbFailed);
}

bool DBFieldWriteBlob(const RecordSetPtr &rs, const QString &field, const QByteArray &bytes)
{
    QX_TRACE("mdlDatabaseAdo", "DBFieldWriteBlob");
    if (!rs)
        return false;
    DbStatus st;
    // Writes into the current row and saves it at once, together with other changes pending there.
    // If the value cannot be set, the row is not saved.
    const bool ok = rs->setValue(field, bytes, &st) && rs->update(&st);
    adoRecord(st);
    return ok;
}

// Copies a query's rows into a table, possibly in another database. Mode 0 makes the table anew
// from the query's fields, mode 1 adds rows to an existing one. Another mode returns false without
// a recorded status.
bool DBQueryToTable(const CnArg &source, const CnArg &target, const QString &table, const QString &sql, int mode,
                    const QString &, bool inTransaction)
{
    QX_TRACE("mdlDatabaseAdo", "DBQueryToTable");
    if (mode != 0 && mode != 1)
        return false;
    DbStatus st;
    AdoScoped src, dst;
    src.cn = adoResolve(source, &src.opened, &st);
    if (!src.cn) {
        adoRecord(st);
        return false;
    }
    dst.cn = adoResolve(target, &dst.opened, &st);
    if (!dst.cn) {
        adoRecord(st);
        return false;
    }
    // The query is opened before the target is touched, so a faulty query leaves the old target
    // table as it was.
    RecordSetPtr rs = RecordSet::open(src.cn, sql, RecordSet::Mode::ReadOnly, &st);
    if (!rs) {
        adoRecord(st);
        return false;
    }
    // Takes a level of its own when asked to or when no transaction is open. Otherwise the copy is
    // part of the caller's transaction, and after a failure it is the caller who must roll back.
    const bool own = inTransaction || dst.cn->depth() == 0;
    if (own && !dst.cn->begin(&st)) {
        adoRecord(st);
        return false;
    }
    bool ok = true;
    QStringList cols;
    QVector<int> srcIndex;
    if (mode == 0) {
        // The target is made with declared types (the source's logical types).
        std::vector<qx::DbColumnInfo> defs;
        for (int i = 0; i < rs->fieldCount(); ++i) {
            const qx::RsField &f = rs->field(i);
            const qx::DbColumnInfo c = DBCopyColumn(f.name, f.logicalType, f.definedSize, f.autoIncrement);
            defs.push_back(c);
            cols << SqlDialect::quoteName(c.name);
            srcIndex << i;
        }
        if (dst.cn->tableExists(table))
            ok = qx::dropTable(dst.cn, table, &st);
        ok = ok && qx::createTable(dst.cn, table, defs, &st);
    } else {
        const qx::DbTableInfo *info = dst.cn->tableInfo(table);
        if (!info) {
            st = DbStatus::error(qx::DbFailed, QStringLiteral("'%1' tablosu bulunamadı").arg(table));
            ok = false;
        } else {
            // Fields are matched by name, not by position, and fields the target lacks are left
            // out. cols and srcIndex grow together, so entry n of one belongs to entry n of the
            // other.
            for (int i = 0; i < rs->fieldCount(); ++i) {
                const int ci = info->columnIndex(rs->field(i).name);
                if (ci < 0)
                    continue;
                cols << SqlDialect::quoteName(info->columns[size_t(ci)].name);
                srcIndex << i;
            }
        }
    }
    if (ok && !cols.isEmpty()) {
        // Looked up afresh, because in mode 0 the table was made a moment ago.
        const qx::DbTableInfo *info = dst.cn->tableInfo(table);
        const QString head = QStringLiteral("INSERT INTO %1 (%2) VALUES ")
                                 .arg(SqlDialect::quoteName(info ? info->name : table), cols.join(QStringLiteral(", ")));
        const QString one = QLatin1Char('(') + QStringList(cols.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                            QLatin1Char(')');
        // Rows go in statements of many rows (at most 999 bound values, the
        // oldest SQLite limit): a statement per row made a copy of a large
        // query cost tens of times the query itself.
        const int batch = std::max(1, 999 / int(cols.size()));
        QString full;
        int fullRows = 0;
        QVariantList params;
        int pending = 0;
        // Sends the collected rows as one INSERT and empties the buffer; with nothing collected it
        // succeeds at once. The text for a full batch is built once and then reused, so execCached
        // meets the same statement again.
        const auto flush = [&]() {
            if (pending == 0)
                return true;
            QString sqlText;
            if (pending == fullRows && !full.isEmpty()) {
                sqlText = full;
            } else {
                QStringList values;
                for (int k = 0; k < pending; ++k)
                    values << one;
                sqlText = head + values.join(QStringLiteral(", "));
                if (pending == batch) {
                    full = sqlText;
                    fullRows = batch;
                }
            }
            QSqlQuery *q = dst.cn->execCached(sqlText, params, &st);
            // The statement stays in the connection's cache, so its result is released here and
            // not when the query object ends.
            if (q)
                q->finish();
            params.clear();
            pending = 0;
            return q != nullptr;
        };
        for (rs->moveFirst(); ok && !rs->eof(); rs->moveNext()) {
            for (int i : srcIndex)
                params << rs->value(i);
            if (++pending == batch)
                ok = flush();
        }
        // Sends the rest that did not fill a batch: 250 rows of 10 columns go as 99, 99 and 52.
        ok = ok && flush();
    }
    if (own) {
        if (ok)
            ok = dst.cn->commit(&st);
        else
            dst.cn->rollback(nullptr);
    }
    adoRecord(st);
    return ok;
}

// Replaces the target table with a full copy. The last argument asks for a transaction level even
// inside the caller's, so a failed copy is rolled back here. Without a target name the source name
// is used.
bool DBTableCopy(const CnArg &source, const QString &table, const CnArg &target, const QString &targetName)
{
    QX_TRACE("mdlDatabaseAdo", "DBTableCopy");
    QString t = table;
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        t = t.mid(1, t.size() - 2);
    return DBQueryToTable(source, target, targetName.isEmpty() ? t : targetName,
                          QStringLiteral("SELECT * FROM ") + SqlDialect::quoteName(t), 0, QString(), true);
}

// Makes a table from CSV text whose first line holds the column names, replacing a table of the
// same name. The types come from markers in those names.
bool DBTableFromCsv(const QString &csvText, const CnArg &cnArg, const QString &table)
{
    QX_TRACE("mdlDatabaseAdo", "DBTableFromCsv");
    QStringList lines = csvText.split(QLatin1Char('\n'));
    for (QString &l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        return false;
    // A semicolon in the header line decides for semicolons, even if commas occur as well;
    // otherwise the comma divides.
    const QChar delim = lines.first().contains(QLatin1Char(';')) ? QLatin1Char(';') : QLatin1Char(',');
    const QStringList names = lines.first().split(delim);
    QStringList defs;
    QStringList kinds;
    for (QString n : names) {
        n = n.trimmed();
        if (n.startsWith(QLatin1Char('"')) && n.endsWith(QLatin1Char('"')))
            n = n.mid(1, n.size() - 2);
        QString type = QStringLiteral("TXT,255");
        const QString l = n.toLower();
        // The marker has to stand between underscores: fld_dat_Tarih becomes DATE, fld_Tarih stays
        // TXT with 255 characters.
        if (l.contains(QLatin1String("_int_")) || l.contains(QLatin1String("_lng_")))
            type = QStringLiteral("LNG");
        else if (l.contains(QLatin1String("_dat_")))
            type = QStringLiteral("DATE");
        else if (l.contains(QLatin1String("_dbl_")) || l.contains(QLatin1String("_sng_")) || l.contains(QLatin1String("_cur_")))
            type = QStringLiteral("DBL");
        else if (l.contains(QLatin1String("_bln_")))
            type = QStringLiteral("BOOLEAN");
        defs << n + QLatin1Char(',') + type;
        kinds << type.section(QLatin1Char(','), 0, 0);
    }
    DbStatus st;
    AdoScoped sc;
    sc.cn = adoResolve(cnArg, &sc.opened, &st);
    if (!sc.cn) {
        adoRecord(st);
        return false;
    }
    // Covers the drop of the old table as well as the new rows, so a line that cannot be stored
    // brings the old table back.
    if (!sc.cn->begin(&st)) {
        adoRecord(st);
        return false;
    }
    bool ok = DBCreateTable(sc.cn, table, defs.join(QLatin1Char('|')), true);
    RecordSetPtr rs = ok ? RecordSet::open(sc.cn, table, RecordSet::Mode::Updatable, &st) : nullptr;
    ok = ok && rs;
    for (int r = 1; ok && r < lines.size(); ++r) {
        const QStringList cells = lines[r].split(delim);
        ok = rs->addNew(&st);
        for (int c = 0; ok && c < names.size(); ++c) {
            QString v = cells.value(c).trimmed();
            if (v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')) && v.size() >= 2)
                v = v.mid(1, v.size() - 2);
            QVariant val = v;
            // An empty cell becomes null in number, date and boolean columns but stays an empty
            // text in TXT. Dates with dots, such as 31.12.2024, are read as day, month and year;
            // other date texts are passed on unchanged.
            if (kinds[c] != QLatin1String("TXT") && v.isEmpty())
                val = qx::vbNull();
            else if (kinds[c] == QLatin1String("DATE") && v.contains(QLatin1Char('.')))
                val = QDate::fromString(v, QStringLiteral("dd.MM.yyyy"));
            ok = rs->setValue(c, val, &st);
        }
        ok = ok && rs->update(&st);
    }
    if (ok)
        ok = sc.cn->commit(&st);
    else
        sc.cn->rollback(nullptr);
    // If DBCreateTable failed, it has recorded the reason itself and st is still OK, so this call
    // leaves that reason in place.
    adoRecord(st);
    return ok;
}

// Writes the values as they are, so a delimiter inside a value looks like a real one.
// DBQueryToTextClean takes them out.
QString DBQueryToText(const CnArg &cn, const QString &sql, int rowCount, const QString &colDelimiter,
                      const QString &rowDelimiter, bool withHeader)
{
    QX_TRACE("mdlDatabaseAdo", "DBQueryToText");
    return adoQueryText(cn, sql, rowCount, colDelimiter, rowDelimiter, withHeader, false);
}

QString DBQueryToTextClean(const CnArg &cn, const QString &sql, int rowCount, const QString &colSeparator,
                           const QString &rowSeparator, bool withHeader)
{
    QX_TRACE("mdlDatabaseAdo", "DBQueryToTextClean");
    return adoQueryText(cn, sql, rowCount, colSeparator, rowSeparator, withHeader, true);
}

std::unique_ptr<clsCsvSpecial> DBQueryToCsv_cls(const CnArg &cn, const QString &sql, const QString &delimiter, bool hasColumnNames,
                                                int rowCount)
{
    QX_TRACE("mdlDatabaseAdo", "DBQueryToCsv_cls");
    // adoQueryText records failures but not success, so an older failure left standing here would
    // make the check below throw away a good result.
    DBLastStatusClear();
    // The header line is always written: the table's columns carry the names
    // and the types their markers give.
    const QString text = adoQueryText(cn, sql, rowCount, delimiter, QStringLiteral("\n"), true, true);
    if (!DBLastStatus().ok())
        return nullptr;
    auto csv = std::make_unique<clsCsvSpecial>();
    csv->puLoad(text, false, true, delimiter);
    if (!hasColumnNames) {
        // without names the columns are only numbered
        for (int i = 0; i < int(csv->pupColumnCount_lng()); ++i)
            csv->puColumnNameSet(i, QString());
    }
    return csv;
}

std::unique_ptr<clsCsvSpecial> DBQueryToCsv_obj(const CnArg &cn, const QString &sql, const QString &delimiter, bool hasColumnNames,
                                                int rowCount)
{
    return DBQueryToCsv_cls(cn, sql, delimiter, hasColumnNames, rowCount);
}

QString DBExtDbRef(const DbConnectionPtr &cn) { return cn ? cn->qualifier() : QString(); }

// Builds a table reference for use in another database's query: the qualifier, then .[Cari], then
// AS [c] if an alias is given. Brackets already round the name are not doubled.
QString DBExtTableRef(const DbConnectionPtr &cn, const QString &table, const QString &alias)
{
    if (!cn)
        return QString();
    QString t = table;
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        t = t.mid(1, t.size() - 2);
    QString out = cn->qualifier() + QStringLiteral(".[") + t + QLatin1Char(']');
    if (!alias.isEmpty())
        out += QStringLiteral(" AS [") + alias + QLatin1Char(']');
    return out;
}

bool DBLinkTable(const CnArg &source, const QString &table, const CnArg &target, const QString &linkName)
{
    QX_TRACE("mdlDatabaseAdo", "DBLinkTable");
    DbStatus st;
    AdoScoped src, dst;
    src.cn = adoResolve(source, &src.opened, &st);
    // The target is opened just when the source was, so st still holds the source's error if that
    // one failed.
    dst.cn = src.cn ? adoResolve(target, &dst.opened, &st) : nullptr;
    if (!src.cn || !dst.cn) {
        adoRecord(st);
        return false;
    }
    const QString name = linkName.isEmpty() ? table : linkName;
    // The result depends on the engines: between two PostgreSQL connections later changes in the
    // source show through the link, in the other cases the target holds the rows as they were at
    // the time of the call.
    if (dst.cn->engine() == DbEngine::Postgres && src.cn->engine() == DbEngine::Postgres) {
        // A view in the target schema over the source schema stays live.
        return DBCreateView(dst.cn, name, QStringLiteral("SELECT * FROM ") + DBExtTableRef(src.cn, table)) == 0;
    }
    // SQLite views cannot reach other files: the rows are copied.
    return DBTableCopy(src.cn, table, dst.cn, name);
}

}  // namespace mdlDatabaseAdo
