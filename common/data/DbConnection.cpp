/*
 * Gives the program one way to run SQL on a data file, whether it is an SQLite file or a schema of
 * a PostgreSQL database. Statement texts of the layer pass through rewrite(), which uses cached
 * catalogue names, and then reach the engine on one of three paths: the Qt driver, SQLite's own
 * handle or the PostgreSQL session object. Nested transactions live in levels_, one flag byte per
 * level. A failed statement marks its level, and that level's commit turns into a rollback. Schema
 * changes and rollbacks drop the caches and prepared statements, so pointers taken from them are
 * short-lived.
 */
#include "common/data/DbConnection.h"

#include "common/data/DbViews.h"
#include "common/data/PgSession.h"
#include "common/data/PgSupport.h"
#include "common/data/SqliteFunctions.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTracing.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QAtomicInt>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QSysInfo>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QMutex>
#include <QtCore/QVarLengthArray>
#include <QtSql/QSqlDriver>
#include <QtSql/QSqlError>
#include <QtSql/QSqlField>
#include <QtSql/QSqlRecord>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <utility>
#include <cmath>

namespace qx {

namespace {

// Guards the three process-wide settings below: server details, data root and machine name. The
// accessors hand out plain references, so callers in this file take this lock first and copy the
// value out before it is released.
QMutex &dcMutex()
{
    static QMutex m;
    return m;
}
// A function-local static is built on first use, so a setter called during the start of another
// translation unit still finds a constructed object. The same holds for the two accessors after
// it.
PgServerInfo &dcPgServer()
{
    static PgServerInfo info;
    return info;
}
QString &dcDataRoot()
{
    static QString root;
    return root;
}
QString &dcMachineName()
{
    static QString name;
    return name;
}
// Read when a session is set up: as SQLite's busy timeout and, in dcPgSetup(), as PostgreSQL's
// lock_timeout. Sessions that are already open keep the value they started with.
QAtomicInt dcBusyMs(5000);
QAtomicInt dcCounter(0);
constexpr int dcMaxAttached = 9;  // SQLite allows ten; one stays free for callers
// Upper limit of the driver queries kept prepared in queryCache_. runOnce() keeps that list in
// order of last use and drops the entry at the back once a 49th is added.
constexpr size_t dcQueryCacheSize = 48;

// A failure of the layer's own PostgreSQL session in the driver's terms.
QSqlError dcPgError(const PgFailure &f)
{
    // The message goes into the database text, which statusFromError() prefers over the driver
    // text. The error type carries the loss of the connection, because a lost session may have no
    // SQLSTATE to tell it by.
    return QSqlError(QString(), f.message, f.connectionLost ? QSqlError::ConnectionError : QSqlError::StatementError,
                     f.sqlState);
}

// What every session of the layer runs first.
QString dcPgSetup(const QString &schema)
{
    // The data file's schema comes first in search_path, so unqualified names mean its tables, and
    // the shared dal schema follows. pgLiteral() relies on standard_conforming_strings being on. A
    // wait longer than lock_timeout ends with SQLSTATE 55P03, which statusFromError() reports as
    // DbBusy. All of these are session settings, so revive() and the reuse of a parked session
    // must send them again.
    return QStringLiteral("SET search_path TO %1, dal; SET lock_timeout = %2; "
                          "SET idle_in_transaction_session_timeout = '30min'; SET standard_conforming_strings = on; "
                          "SET client_min_messages = warning")
        .arg(SqlDialect::quoteName(schema))
        .arg(DbConnection::busyTimeoutMs());
}

// Skips blanks and takes the run of letters that follows, in capitals: "  insert into x" gives
// "INSERT". A text that opens with a bracket or an SQL comment gives an empty word, so the callers
// treat it as neither a write nor a schema change.
QString dcFirstWord(const QString &sql)
{
    int i = 0;
    while (i < sql.size() && sql[i].isSpace())
        ++i;
    int j = i;
    while (j < sql.size() && sql[j].isLetter())
        ++j;
    return sql.mid(i, j - i).toUpper();
}

// A true answer makes the callers run schemaChanged(). It looks at the first word alone, so it is
// meant for texts of one statement.
bool dcIsDdl(const QString &sql)
{
    const QString w = dcFirstWord(sql);
    return w == QLatin1String("CREATE") || w == QLatin1String("DROP") || w == QLatin1String("ALTER") ||
           w == QLatin1String("ATTACH") || w == QLatin1String("DETACH");
}

// Builds the schema name of a data file from its key: "d_", a readable part of at most 24
// characters, and 8 hex digits. A key ending in "2024satış.wdb" gives "d_2024satis_wdb_" plus the
// digits. The longest result has 35 characters, below PostgreSQL's limit of 63 bytes for a name,
// so the server does not cut it.
QString dcSchemaFor(const QString &key)
{
    const QString file = key.section(QLatin1Char('/'), -1);
    QString slug;
    for (QChar c : qx::lowerTr(file)) {
        // The two strings correspond position by position: the letter found at index k in the
        // first is replaced by the letter at index k in the second. A change to one needs the same
        // change in the other.
        static const QString tr = QStringLiteral("çğıöşüâîû");
        static const QString en = QStringLiteral("cgiosuaiu");
        const int k = tr.indexOf(c);
        if (k >= 0)
            c = en[k];
        // Plain letters and digits are kept. A run of other characters becomes one underscore,
        // since a second one is not added after the first.
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            slug += c;
        else if (!slug.endsWith(QLatin1Char('_')))
            slug += QLatin1Char('_');
    }
    slug = slug.left(24);
    // The digest covers the whole key, folders included, while the readable part shows the file
    // name alone. Two files of the same name in different folders therefore get different schemas.
    const QByteArray h = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(8);
    return QStringLiteral("d_") + slug + QLatin1Char('_') + QString::fromLatin1(h);
}

// Maps an engine's type name to the layer's logical type by looking for parts of words, so one
// list serves both engines: "bigint" contains INT and gives LNG, "double precision" contains DOUB
// and gives DBL. The tests run in this order and the first match wins. A record in dal_columns
// later replaces this answer where there is one.
QString dcLogicalFromDecl(const QString &declIn)
{
    const QString decl = declIn.toUpper();
    if (decl.contains(QLatin1String("INT")))
        return QStringLiteral("LNG");
    if (decl.contains(QLatin1String("REAL")) || decl.contains(QLatin1String("DOUB")) || decl.contains(QLatin1String("FLOA")) ||
        decl.contains(QLatin1String("NUMERIC")))
        return QStringLiteral("DBL");
    if (decl.contains(QLatin1String("BLOB")) || decl.contains(QLatin1String("BYTEA")))
        return QStringLiteral("BLOB");
    if (decl.contains(QLatin1String("CHAR")) || decl.contains(QLatin1String("TEXT")))
        return QStringLiteral("TXT");
    // A type none of the tests knows is treated as text.
    return QStringLiteral("TXT");
}

// The UTF-8 form of a text, written NUL-terminated into a buffer kept
// between calls; a lone surrogate becomes U+FFFD. Returns the length in
// bytes, or -1 when the text holds no NUL of its own (the engine then knows
// the value is terminated and need not copy it to terminate it).
int dcUtf8(const QString &s, std::string &buf)
{
    const qsizetype n = s.size();
    // Three bytes for each UTF-16 unit are enough: a unit below U+0800 takes one or two bytes,
    // other single units take three, and a surrogate pair takes four bytes for two units. The
    // extra byte is the closing NUL. The loop writes through a raw pointer without further checks,
    // so this size must hold. The buffer is not shrunk afterwards, so its size() is not the text's
    // length.
    buf.resize(size_t(n) * 3 + 1);
    char *o = buf.data();
    const char16_t *p = reinterpret_cast<const char16_t *>(s.constData());
    const char16_t *const e = p + n;
    bool nul = false;
    while (p < e) {
        char32_t c = *p++;
        if (c < 0x80) {
            // Remembers a NUL inside the text. With one, the engine has to be told the length,
            // since it would otherwise stop at that character.
            nul = nul || c == 0;
            *o++ = char(c);
            continue;
        }
        if (c < 0x800) {
            *o++ = char(0xC0 | (c >> 6));
            *o++ = char(0x80 | (c & 0x3F));
            continue;
        }
        if (c >= 0xD800 && c <= 0xDFFF) {
            // A high surrogate counts as half of a pair when a low one follows; the test on p < e
            // keeps a text that ends in a high surrogate from being read past its end. For D83D
            // DE00 the sum is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as F0 9F 98 80.
            if (c <= 0xDBFF && p < e && *p >= 0xDC00 && *p <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(*p++) - 0xDC00);
                *o++ = char(0xF0 | (c >> 18));
                *o++ = char(0x80 | ((c >> 12) & 0x3F));
                *o++ = char(0x80 | ((c >> 6) & 0x3F));
                *o++ = char(0x80 | (c & 0x3F));
                continue;
            }
            c = 0xFFFD;
        }
        *o++ = char(0xE0 | (c >> 12));
        *o++ = char(0x80 | ((c >> 6) & 0x3F));
        *o++ = char(0x80 | (c & 0x3F));
    }
    *o = 0;
    return nul ? int(o - buf.data()) : -1;
}

// Turns the default value text of either engine's catalogue into a value. "('abc'::character
// varying)" loses its brackets, then its cast, then its quotes, and gives abc. No default, NULL
// and an expression all give an invalid QVariant.
QVariant dcParseDefault(const QString &d)
{
    if (d.isEmpty() || d.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return QVariant();
    QString s = d.trimmed();
    // PostgreSQL writes '0'::smallint and ('abc'::character varying)
    while (s.startsWith(QLatin1Char('(')) && s.endsWith(QLatin1Char(')')))
        s = s.mid(1, s.size() - 2).trimmed();
    // An unquoted value is cut at the first "::". A quoted one is cut there if the last quote
    // stands before it, so that the literal 'a::b' is not split in its middle.
    const int cast = s.indexOf(QLatin1String("::"));
    if (cast > 0 && !s.startsWith(QLatin1Char('\'')))
        s = s.left(cast);
    else if (cast > 0 && s.lastIndexOf(QLatin1Char('\'')) < cast)
        s = s.left(cast);
    // Inside an SQL literal a quote is written twice, so 'it''s' gives it's.
    if (s.startsWith(QLatin1Char('\'')) && s.endsWith(QLatin1Char('\'')) && s.size() >= 2)
        return s.mid(1, s.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (ok) {
        // A whole number written without a point becomes a 64-bit integer, as in "5". With a point
        // it stays a double, as in "5.0".
        if (v == double(qint64(v)) && !s.contains(QLatin1Char('.')))
            return QVariant(qint64(v));
        return QVariant(v);
    }
    return QVariant();  // an expression: left to the engine
}

// The names and rows of an executed select read through the driver.
void dcReadRows(QSqlQuery &q, DbRows *out)
{
    // Appends to what `out` holds already, so callers clear it first. The query must have been
    // executed and must not have been read yet.
    const QSqlRecord rec = q.record();
    const int n = rec.count();
    for (int i = 0; i < n; ++i)
        out->columns << rec.fieldName(i);
    while (q.next()) {
        QVector<QVariant> vals(n);
        for (int i = 0; i < n; ++i)
            vals[i] = q.value(i);
        out->rows.push_back(std::move(vals));
    }
}

// Binds `count` values to `st` as the layer binds them; texts point into
// `texts`, which must stay until the statement has run. SQLITE_OK or the
// engine's code of the first value it refused.
int dcBindSqlite(sqlite3_stmt *st, const QVariant *const *params, int count, std::vector<std::string> &texts)
{
    // Grown before the loop and not inside it: the engine keeps pointers into these strings, and
    // moving them while later values are bound would leave those pointers dangling. The vector is
    // not shrunk either, so a caller that keeps it reuses the buffers from call to call.
    if (texts.size() < size_t(count))
        texts.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        const QVariant &v = *params[i];
        int rc;
        // A typed null (a number or date without a value) is a NULL, as the
        // server engine binds it, never the type's zero; a flag column holds
        // no NULL, so a flag without a value stays False.
        switch (v.isNull() && v.typeId() != QMetaType::Bool ? QMetaType::UnknownType : v.typeId()) {
        // The common types are read straight from the QVariant's storage after typeId() has
        // confirmed the type, without a conversion.
        case QMetaType::Int:
            rc = sqlite3_bind_int64(st, i + 1, *static_cast<const int *>(v.constData()));
            break;
        case QMetaType::LongLong:
            rc = sqlite3_bind_int64(st, i + 1, *static_cast<const qlonglong *>(v.constData()));
            break;
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
            rc = sqlite3_bind_int64(st, i + 1, v.toLongLong());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(st, i + 1, *static_cast<const double *>(v.constData()));
            break;
        case QMetaType::Float:
            rc = sqlite3_bind_double(st, i + 1, v.toDouble());
            break;
        case QMetaType::Bool:
            // True is stored as -1, the same as in bindValue(). The two must agree, or a flag
            // would depend on the path that wrote it.
            rc = sqlite3_bind_int64(st, i + 1, v.toBool() ? -1 : 0);
            break;
        case QMetaType::UnknownType:
            rc = sqlite3_bind_null(st, i + 1);
            break;
        default: {
            if (v.isNull()) {
                rc = sqlite3_bind_null(st, i + 1);
                break;
            }
            // UTF-8 is the file's own encoding: the engine converts nothing.
            std::string &buf = texts[size_t(i)];
            if (v.typeId() == QMetaType::QString) {
                const int n = dcUtf8(*static_cast<const QString *>(v.constData()), buf);
                // SQLITE_STATIC tells the engine not to copy the text, so `buf` must stay
                // unchanged until the statement has stepped or has been bound anew.
                rc = sqlite3_bind_text(st, i + 1, buf.data(), n, SQLITE_STATIC);
                break;
            }
            // Other types, dates among them, take the conversion shared with the driver path and
            // are then bound by what came out of it.
            const QVariant b = DbConnection::bindValue(v);
            if (!b.isValid() || b.isNull()) {
                rc = sqlite3_bind_null(st, i + 1);
            } else if (b.typeId() == QMetaType::Int || b.typeId() == QMetaType::LongLong) {
                rc = sqlite3_bind_int64(st, i + 1, b.toLongLong());
            } else if (b.typeId() == QMetaType::Double) {
                rc = sqlite3_bind_double(st, i + 1, b.toDouble());
            } else if (b.typeId() == QMetaType::QByteArray) {
                const QByteArray bytes = b.toByteArray();
                // The byte array dies at the end of this branch, before the statement steps, so
                // the engine is told to make its own copy.
                rc = sqlite3_bind_blob64(st, i + 1, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
            } else {
                const int n = dcUtf8(b.toString(), buf);
                rc = sqlite3_bind_text(st, i + 1, buf.data(), n, SQLITE_STATIC);
            }
            break;
        }
        }
        // Parameters bound before the refused one stay bound. The callers reset the statement and
        // clear its bindings.
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

}  // namespace

// Compares by nameKey(), so the case of the letters does not matter. Returns the position of the
// first match, or -1, which callers must test before using it as an index.
int DbTableInfo::columnIndex(const QString &n) const
{
    const QString k = DbConnection::nameKey(n);
    for (size_t i = 0; i < columns.size(); ++i)
        if (DbConnection::nameKey(columns[i].name) == k)
            return int(i);
    return -1;
}

// The one form in which table and column names are compared: folded, and with the dotless ı turned
// into i. The keys of names_, columns_, anyColumn_ and tables_ are made here, so a lookup with a
// raw name would miss them.
QString DbConnection::nameKey(const QString &name)
{
    QString k = qx::foldTr(name);
    k.replace(QChar(0x0131), QLatin1Char('i'));
    return k;
}

void DbConnection::setPgServer(const PgServerInfo &info)
{
    QMutexLocker l(&dcMutex());
    dcPgServer() = info;
}

// Returns a copy made under the lock, so the caller can go on using it while another thread sets
// new details.
PgServerInfo DbConnection::pgServer()
{
    QMutexLocker l(&dcMutex());
    return dcPgServer();
}

// databaseKey() takes this root off the front of a path, so the root is part of how a PostgreSQL
// database is found. With another root the same path gives another key and thus another schema.
void DbConnection::setDataRoot(const QString &root)
{
    QMutexLocker l(&dcMutex());
    dcDataRoot() = root;
}

QString DbConnection::dataRoot()
{
    QMutexLocker l(&dcMutex());
    return dcDataRoot();
}

void DbConnection::setBusyTimeoutMs(int ms) { dcBusyMs.storeRelaxed(ms); }
int DbConnection::busyTimeoutMs() { return dcBusyMs.loadRelaxed(); }

namespace {
// Both defaults apply per connection: a page cache of 32 MB, given in KB, and a file mapping of
// 256 MB, given in bytes.
QAtomicInt dcCacheKb(32 * 1024);
QAtomicInteger<qint64> dcMmapBytes(qint64(256) << 20);
}  // namespace

// A negative size becomes 0, which connect() takes as "leave the engine's default". The value is
// read while a connection is being opened; connections already open do not change.
void DbConnection::setSqliteCacheKb(int kb) { dcCacheKb.storeRelaxed(qMax(0, kb)); }
int DbConnection::sqliteCacheKb() { return dcCacheKb.loadRelaxed(); }
// Here 0 is a real setting: it turns the mapping off. connect() gives this size to year files and
// 0 to the others.
void DbConnection::setSqliteMmapBytes(qint64 bytes) { dcMmapBytes.storeRelaxed(qMax<qint64>(0, bytes)); }
qint64 DbConnection::sqliteMmapBytes() { return dcMmapBytes.loadRelaxed(); }

// True for four digits, at least one letter, and ".wdb": "2024A.wdb" passes, while "2024.wdb" is
// too short with 8 characters and "2024A1.wdb" has a digit after the year. Folders in the path are
// ignored, and the file need not exist.
bool DbConnection::isYearFile(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    if (name.size() < 9 || !name.endsWith(QLatin1String(".wdb"), Qt::CaseInsensitive))
        return false;
    for (int i = 0; i < 4; ++i)
        if (!name[i].isDigit())
            return false;
    for (qsizetype i = 4; i < name.size() - 4; ++i)
        if (!name[i].isLetter())
            return false;
    return true;
}

// Makes the key under which a data file's schema is registered on the server. With the root
// "C:\Data" the path "C:\Data\Firma\2024A.wdb" gives "firma/2024a.wdb". Slashes, Unicode form and
// letter case are evened out first, so different spellings of one path lead to one database.
// Changing a step here would change the keys of databases that exist already.
QString DbConnection::databaseKey(const QString &pathIn)
{
    QString p = QDir::cleanPath(QString(pathIn).replace(QLatin1Char('\\'), QLatin1Char('/')));
    QString root = QDir::cleanPath(QString(dataRoot()).replace(QLatin1Char('\\'), QLatin1Char('/')));
    // A letter such as ş may arrive as one character or as a base letter with a mark. Composing
    // both sides makes the prefix test and the final key see them as equal.
    p = p.normalized(QString::NormalizationForm_C);
    root = root.normalized(QString::NormalizationForm_C);
    if (!root.isEmpty() && root != QLatin1String(".")) {
        // The closing slash keeps "C:/Data2/x.wdb" from passing as a file below "C:/Data".
        const QString r = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
        if (p.startsWith(r, Qt::CaseInsensitive))
            p = p.mid(r.size());
        else if (p.compare(root, Qt::CaseInsensitive) != 0)
            p = QStringLiteral("//") + machineName() + (p.startsWith(QLatin1Char('/')) ? p : QLatin1Char('/') + p);
    }
    return p.toCaseFolded();
}

namespace {
std::atomic<DbConnection::DurableStepHook> dcDurableStepHook{nullptr};
}

void DbConnection::setDurableStepHook(DurableStepHook hook) { dcDurableStepHook = hook; }

// commit() calls this right after an outermost COMMIT has succeeded. The hook is loaded once into
// a local, so another thread clearing it between the test and the call cannot lead to a call
// through null.
void DbConnection::durableStep()
{
    if (const DurableStepHook hook = dcDurableStepHook.load())
        hook();
}

void DbConnection::setMachineName(const QString &name)
{
    QMutexLocker l(&dcMutex());
    dcMachineName() = name;
}

// A name that was set wins over the host's own, and "localhost" stands in when the host has none.
// The inner block gives the lock back before the system is asked.
QString DbConnection::machineName()
{
    {
        QMutexLocker l(&dcMutex());
        if (!dcMachineName().isEmpty())
            return dcMachineName();
    }
    const QString host = QSysInfo::machineHostName();
    return host.isEmpty() ? QStringLiteral("localhost") : host;
}

QString DbConnection::schemaNameFor(const QString &key) { return dcSchemaFor(key); }

DbConnection::~DbConnection() { close(); }

// Opens a database that exists; a missing one gives null and DbNotFound. create() is the opposite:
// it refuses one that is already there.
std::shared_ptr<DbConnection> DbConnection::open(const QString &path, DbEngine engine, DbStatus *status)
{
    return connect(path, engine, false, status);
}

std::shared_ptr<DbConnection> DbConnection::create(const QString &path, DbEngine engine, DbStatus *status)
{
    return connect(path, engine, true, status);
}

// On PostgreSQL the lookup's status is not passed on. The answer rests on whether a schema name
// came back.
bool DbConnection::exists(const QString &path, DbEngine engine)
{
    if (path.isEmpty())
        return false;
    if (engine == DbEngine::Sqlite)
        return QFileInfo(path).isFile();
    DbStatus st;
    return !pgSchemaForKey(pgServer(), databaseKey(path), &st).isEmpty();
}

// Removing an SQLite file that is not there counts as success. On PostgreSQL the database
// registered under the path's key is dropped.
bool DbConnection::remove(const QString &path, DbEngine engine, DbStatus *status)
{
    if (engine == DbEngine::Sqlite) {
        if (!QFileInfo::exists(path))
            return true;
        // The main file goes first. If it cannot be deleted, its journal must stay, because SQLite
        // may need it to recover the file.
        if (!QFile::remove(path)) {
            if (status)
                *status = DbStatus::error(DbFailed, QStringLiteral("'%1' dosyası silinemedi").arg(path));
            return false;
        }
        // Side files left behind could be taken for those of a later database with the same name.
        // Most of the time they do not exist, so the results are ignored.
        QFile::remove(path + QStringLiteral("-journal"));
        QFile::remove(path + QStringLiteral("-wal"));
        QFile::remove(path + QStringLiteral("-shm"));
        return true;
    }
    return pgDropDatabase(pgServer(), databaseKey(path), status);
}

// The common part of open() and create(). Failures return null with a reason in the status, and
// what was registered or created for SQLite up to that point is taken back. On PostgreSQL it tries
// sessions parked by close() before it opens a new one.
std::shared_ptr<DbConnection> DbConnection::connect(const QString &path, DbEngine engine, bool create, DbStatus *status)
{
    DbStatus local;
    // `st` refers to the caller's status or to a local one, so the code below can both write and
    // test it without asking for null.
    DbStatus &st = status ? *status : local;
    st = DbStatus();
    if (path.trimmed().isEmpty()) {
        st = DbStatus::error(DbNotFound, QStringLiteral("Veritabanı yolu boş"));
        return nullptr;
    }
    // Owned by a shared_ptr from the start, because read() hands weak_from_this() to its readers.
    std::shared_ptr<DbConnection> cn(new DbConnection());
    cn->engine_ = engine;
    cn->path_ = path;
    // The program and each module plugin carry their own copy of this
    // counter, but share Qt's one list of connection names: the copy's
    // address keeps a module's first connection from replacing the program's.
    cn->name_ = QStringLiteral("qxdb_%1_%2")
                    .arg(quintptr(&dcCounter), 0, 16)
                    .arg(dcCounter.fetchAndAddRelaxed(1) + 1);

    if (engine == DbEngine::Sqlite) {
        const QFileInfo fi(path);
        if (create && fi.exists()) {
            st = DbStatus::error(DbFailed, QStringLiteral("'%1' dosyası zaten var").arg(path));
            return nullptr;
        }
        // SQLite would create an empty file when asked to open a missing one, so absence has to be
        // found out before the driver is called.
        if (!create && !fi.isFile()) {
            st = DbStatus::error(DbNotFound, QStringLiteral("'%1' veritabanı dosyası bulunamadı").arg(path));
            return nullptr;
        }
        if (create && !fi.absoluteDir().exists()) {
            st = DbStatus::error(DbNotFound, QStringLiteral("'%1' klasörü bulunamadı").arg(fi.absolutePath()));
            return nullptr;
        }
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), cn->name_);
            db.setDatabaseName(path);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs()));
            if (!db.open()) {
                st = DbStatus::error(DbFailed, QStringLiteral("Veritabanı açılamadı: %1").arg(db.lastError().text()));
                // Qt asks that no QSqlDatabase object refer to a connection when it is removed.
                // The handle is emptied first here and in the other failure branches.
                db = QSqlDatabase();
                QSqlDatabase::removeDatabase(cn->name_);
                return nullptr;
            }
            // The driver hands its handle over inside a QVariant. The type name is checked before
            // the cast, since a driver built differently could return something else.
            const QVariant h = db.driver()->handle();
            sqlite3 *handle = nullptr;
            if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
                handle = *static_cast<sqlite3 *const *>(h.data());
            // A misspelt "name" must be an error, not a text literal.
            if (handle) {
                sqlite3_db_config(handle, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
                sqlite3_db_config(handle, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
            }
            // SQLite keeps user functions per connection, so each new handle needs them registered
            // before a statement that uses them is prepared.
            if (!handle || registerSqliteFunctions(handle) != SQLITE_OK) {
                st = DbStatus::error(DbFailed, QStringLiteral("Veritabanı işlevleri kaydedilemedi"));
                db.close();
                db = QSqlDatabase();
                QSqlDatabase::removeDatabase(cn->name_);
                return nullptr;
            }
            // A garbage file opens lazily; the first read tells.
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
                const QString msg = q.lastError().databaseText().isEmpty() ? q.lastError().text() : q.lastError().databaseText();
                st = DbStatus::error(DbNotADatabase, QStringLiteral("'%1' geçerli bir veritabanı dosyası değil: %2").arg(path, msg));
                // The failed query holds a reference to the database as well, so it is emptied
                // before the connection is closed and removed.
                q = QSqlQuery();
                db.close();
                db = QSqlDatabase();
                QSqlDatabase::removeDatabase(cn->name_);
                // A failed create() takes its file away again, so that a second attempt does not
                // stop at "already exists".
                if (create)
                    QFile::remove(path);
                return nullptr;
            }
            // Ends the read, so that this connection's own open statement does not stand in the
            // way of the change of journal mode.
            q.finish();
            // The rollback journal, not WAL: a transaction over attached
            // files then commits through a super-journal, all files or none,
            // also when the process dies inside COMMIT; with WAL each file
            // commits on its own. A file left in WAL by an older version is
            // turned back here when no other process holds it.
            sqlite3_exec(handle, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
            // A cache of 0 keeps SQLite's own default.
            QByteArray sizes = "PRAGMA mmap_size=" + QByteArray::number(isYearFile(path) ? sqliteMmapBytes() : 0);
            // A negative cache_size is in KB, a positive one in pages: the default of 32 * 1024
            // gives -32768, which is 32 MB whatever the page size.
            if (sqliteCacheKb() > 0)
                sizes += "; PRAGMA cache_size=-" + QByteArray::number(sqliteCacheKb());
            sqlite3_exec(handle, sizes.constData(), nullptr, nullptr, nullptr);
        }
        // Set before the steps below, because exec() refuses to run on a connection that is not
        // open.
        cn->open_ = true;
        {
            const QVariant h = cn->database().driver()->handle();
            // The handle stays the driver's: this class prepares statements on it but does not
            // close it. close() must therefore finalize those statements before it closes the
            // driver's connection.
            cn->handle_ = *static_cast<sqlite3 *const *>(h.data());
        }
        // dal_columns keeps what the engine's own type names cannot express: the logical type and
        // size of each column. The primary key on table and column is what lets recordColumns()
        // replace an entry.
        if (create && !cn->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS dal_columns (tbl TEXT NOT NULL COLLATE TR_CI, col TEXT NOT NULL COLLATE TR_CI, "
                                               "ltype TEXT NOT NULL, size INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (tbl, col))"),
                                {}, &st)) {
            // The connection is closed before the file is deleted, as an open file cannot be
            // deleted on some systems.
            cn->close();
            QFile::remove(path);
            return nullptr;
        }
        return cn;
    }

    // PostgreSQL: one office database, one schema per data file.
    const PgServerInfo srv = pgServer();
    if (!srv.valid()) {
        st = DbStatus::error(DbNotOpen, QStringLiteral("PostgreSQL sunucu bilgileri ayarlanmamış"));
        return nullptr;
    }
    if (!pgEnsureSupport(srv, &st))
        return nullptr;
    const QString key = databaseKey(path);
    // An empty name with a good status means there is no such database; a bad status means the
    // lookup itself failed. The two are told apart here, before `create` decides which of them is
    // wanted.
    QString schema = pgSchemaForKey(srv, key, &st);
    if (!st.ok())
        return nullptr;
    if (create && !schema.isEmpty()) {
        st = DbStatus::error(DbFailed, QStringLiteral("'%1' veritabanı zaten var").arg(path));
        return nullptr;
    }
    if (!create && schema.isEmpty()) {
        st = DbStatus::error(DbNotFound, QStringLiteral("'%1' veritabanı bulunamadı").arg(path));
        return nullptr;
    }
    // The name is computed for a new database alone. An existing one is used under the name the
    // server has on record.
    if (create) {
        schema = dcSchemaFor(key);
        if (!pgCreateDatabase(srv, key, path, schema, &st))
            return nullptr;
    }
    cn->schema_ = schema;
    cn->server_ = srv;
    const QString setup = dcPgSetup(schema);
    // A session this thread closed earlier on the same server database, when
    // it is still alive (a forced drop or a restart of the server ends it).
    for (QString parked = pgTakeParked(srv); !parked.isEmpty(); parked = pgTakeParked(srv)) {
        {
            QSqlDatabase db = QSqlDatabase::database(parked, false);
            // The setup text does two jobs. It points the session at this data file's schema,
            // whichever file it served before, and it shows whether the session is still alive.
            // One that fails is closed and removed, and the loop asks for the next.
            if (db.isOpen() && QSqlQuery(db).exec(setup)) {
                if (pg_conn *h = PgSession::handleOf(db))
                    cn->pg_ = std::make_unique<PgSession>(h);
                // From here on the connection uses the name the parked session is registered
                // under. The name made above was not registered with Qt and is simply dropped.
                cn->name_ = parked;
                cn->open_ = true;
                return cn;
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(parked);
    }
    {
        // No session could be reused, so a new one is opened under the name made above. The same
        // setup follows; without it unqualified names would not reach this file's schema.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), cn->name_);
        db.setHostName(srv.host);
        db.setPort(srv.port);
        db.setUserName(srv.user);
        db.setPassword(srv.password);
        db.setDatabaseName(srv.database);
        if (!db.open()) {
            st = DbStatus::error(DbFailed, QStringLiteral("Veritabanı sunucusuna bağlanılamadı: %1").arg(db.lastError().text()));
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(cn->name_);
            return nullptr;
        }
        QSqlQuery q(db);
        if (!q.exec(setup)) {
            st = DbStatus::error(DbFailed, QStringLiteral("Oturum hazırlanamadı: %1").arg(q.lastError().text()));
            q = QSqlQuery();
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(cn->name_);
            return nullptr;
        }
        // Without a native handle pg_ stays null, and the other methods then send their statements
        // through the driver.
        if (pg_conn *h = PgSession::handleOf(db))
            cn->pg_ = std::make_unique<PgSession>(h);
    }
    cn->open_ = true;
    return cn;
}

bool DbConnection::isOpen() const { return open_; }

// Brings a lost PostgreSQL session back under the same connection name. True means the connection
// is usable, also when it was not lost at all. When reopening or the setup fails, lost_ stays set,
// so a later call tries again.
bool DbConnection::revive(DbStatus *status)
{
    if (!lost_)
        return true;
    if (!revivable()) {
        if (status)
            *status = DbStatus::error(DbConnectionLost, dbErrorCause(DbConnectionLost));
        return false;
    }
    // Driver queries, prepared statements and the session object all refer to the old session, so
    // they go before the driver closes it.
    queryCache_.clear();
    finalizeStatements();
    pg_.reset();
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    db.close();
    if (!db.open()) {
        if (status)
            *status = DbStatus::error(DbConnectionLost, dbErrorCause(DbConnectionLost) + QStringLiteral(": ") +
                                                            db.lastError().text().trimmed());
        return false;
    }
    QSqlQuery q(db);
    // A new session starts with the server's defaults. Without the search_path it would not find
    // this data file's tables.
    if (!q.exec(dcPgSetup(schema_))) {
        if (status)
            *status = DbStatus::error(DbConnectionLost, dbErrorCause(DbConnectionLost) + QStringLiteral(": ") +
                                                            q.lastError().text().trimmed());
        db.close();
        return false;
    }
    if (pg_conn *h = PgSession::handleOf(db))
        pg_ = std::make_unique<PgSession>(h);
    lost_ = false;
    // A name cache read while the session was going may be empty.
    schemaChanged();
    return true;
}

// Refreshes the figures the query planner works with. It is refused while a transaction is open.
// The write counter goes back to 0 first, also on a refusal, so the next automatic look comes
// after another full round of writes.
bool DbConnection::refreshStatistics(DbStatus *status)
{
    writes_ = 0;
    if (!open_ || !levels_.empty()) {
        if (status)
            *status = DbStatus::error(DbTransaction, QStringLiteral("İstatistikler bir işlem içinde yenilenemez"));
        return false;
    }
    // The limit keeps the analysis from reading whole large indexes. It has to be set before
    // optimize, which runs under it.
    if (engine_ == DbEngine::Sqlite)
        return runControl(QStringLiteral("PRAGMA analysis_limit = 1000"), status) &&
               runControl(QStringLiteral("PRAGMA optimize"), status);
    if (written_.isEmpty())
        return true;
    // The tables this connection changed by more than a tenth of the rows
    // their last analysis counted, as the server's autovacuum would judge
    // them (minutes later, and never when it is off).
    QStringList names;
    // The keys are table names as the server stores them, since noteWrite() folds unquoted ones.
    // They go into the text as quoted literals.
    for (auto it = written_.constBegin(); it != written_.constEnd(); ++it)
        names << SqlDialect::quoteText(it.key());
    DbRows known;
    const bool read = execRows(QStringLiteral("SELECT c.relname, c.reltuples FROM pg_class c JOIN pg_namespace n ON "
                                              "n.oid = c.relnamespace WHERE n.nspname = current_schema() AND "
                                              "c.relkind IN ('r', 'p') AND c.relname IN ( %1 )")
                                   .arg(names.join(QStringLiteral(", "))),
                               {}, &known, status);
    // The counts are taken out and the map left empty. The loop below puts back the tables not yet
    // worth analysing; those it analysed, and names the current schema does not have, are
    // forgotten.
    const QHash<QString, qint64> written = std::exchange(written_, {});
    if (!read)
        return false;
    bool ok = true;
    for (const QVector<QVariant> &r : known.rows) {
        const QString table = r.at(0).toString();
        const qint64 n = written.value(table);
        // With 10,000 known rows the count must exceed 200 + 1,000 = 1,200. The server may give a
        // negative row count for a table not analysed so far; it is taken as 0, so 200 is the
        // limit there.
        if (double(n) > 200 + 0.1 * std::max(0.0, r.at(1).toDouble()))
            ok = runControl(QStringLiteral("ANALYZE ") + SqlDialect::quoteName(schema_) + u'.' + SqlDialect::quoteName(table),
                            status) && ok;
        else
            written_.insert(table, n);  // counted on until it is worth it
    }
    return ok;
}

// Adds to the counters that decide about refreshing statistics; texts that are not INSERT, UPDATE
// or DELETE are ignored. Several callers pass 1 per statement whatever it changed, so the count is
// a measure of activity and not of rows. The count per table is kept for PostgreSQL alone.
void DbConnection::noteWrite(const QString &sql, qint64 rows)
{
    const QString w = dcFirstWord(sql);
    const bool insert = w == QLatin1String("INSERT"), remove = w == QLatin1String("DELETE");
    if (!insert && !remove && w != QLatin1String("UPDATE"))
        return;
    writes_ += rows;
    if (engine_ != DbEngine::Postgres)
        return;
    // The table written: the name after INSERT INTO, UPDATE or DELETE FROM,
    // its last part when qualified.
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < sql.size() && sql[i].isSpace())
            ++i;
    };
    const auto word = [&] {
        skipBlanks();
        const qsizetype from = i;
        while (i < sql.size() && (sql[i].isLetterOrNumber() || sql[i] == u'_'))
            ++i;
        return sql.mid(from, i - from).toUpper();
    };
    (void)word();
    // The first word was read by the call above. INSERT and DELETE have a second keyword to pass
    // over; for UPDATE the condition stops early, so that word() does not swallow the table's
    // name.
    if ((insert || remove) && word() != (insert ? QLatin1String("INTO") : QLatin1String("FROM")))
        return;
    QString table;
    // Each round reads one part of the name and replaces the one before, so for "d_x"."Kod" the
    // table left at the end is Kod.
    for (;;) {
        skipBlanks();
        if (i < sql.size() && sql[i] == u'"') {
            table.clear();
            for (++i; i < sql.size(); ++i) {
                if (sql[i] == u'"') {
                    // A quote doubled inside a quoted name stands for one quote and does not end
                    // the name.
                    if (i + 1 < sql.size() && sql[i + 1] == u'"') {
                        table += u'"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                table += sql[i];
            }
        } else {
            const qsizetype from = i;
            while (i < sql.size() && (sql[i].isLetterOrNumber() || sql[i] == u'_'))
                ++i;
            // PostgreSQL folds unquoted names to lower case, so the key must be folded too, or it
            // would not match relname in refreshStatistics().
            table = sql.mid(from, i - from).toLower();
        }
        if (i < sql.size() && sql[i] == u'.') {
            ++i;
            continue;
        }
        break;
    }
    if (!table.isEmpty())
        written_[table] += rows;
}

// Called after an outermost commit. The test on levels_ matters because a call deferred to the
// commit may have opened a new transaction in the meantime.
void DbConnection::statisticsAfterCommit()
{
    constexpr qint64 kWritesBetweenLooks = 2000;
    if (writes_ >= kWritesBetweenLooks && levels_.empty())
        (void)refreshStatistics();  // a planner on older figures is slower, never wrong
}

// The way to the driver for statements. A BEGIN that openLevel() put off is sent here first.
// sendPendingBegin() and statusFromError() ask Qt for the database directly instead, which keeps
// them from coming back here.
QSqlDatabase DbConnection::database() const
{
    // Whoever runs on the driver runs inside the unit's transaction.
    if (pgBeginPending_)
        // A failed BEGIN marks the level failed: its statements and commit say so.
        (void)const_cast<DbConnection *>(this)->sendPendingBegin();
    return QSqlDatabase::database(name_, false);
}

// Reads the flag and clears it in one step. The caller who gets true takes over the duty: it sends
// BEGIN, alone or together with its statement, or it ends the level without the server having
// heard of it.
bool DbConnection::takePendingBegin()
{
    const bool pending = pgBeginPending_;
    pgBeginPending_ = false;
    return pending;
}

// Sends the BEGIN that was put off, over the session object when it can and over the driver
// otherwise. The flag is cleared before sending, so a failure does not lead to a second try; the
// level is marked failed instead. Without a BEGIN waiting it returns true.
bool DbConnection::sendPendingBegin()
{
    if (!takePendingBegin())
        return true;
    if (pg_ && pg_->begin())
        return true;
    QSqlQuery q(QSqlDatabase::database(name_, false));
    if (q.exec(QStringLiteral("BEGIN")))
        return true;
    // Nothing of the level can be committed now (and a lost session is marked).
    (void)statusFromError(q.lastError(), QStringLiteral("BEGIN"));
    markFailed();
    return false;
}

// Undoes open work, frees everything that hangs on the session and gives the session back. A
// second call does nothing. An SQLite connection is closed and removed; a PostgreSQL one may be
// parked under its name for a later connect().
void DbConnection::close()
{
    if (!open_)
        return;
    if (!levels_.empty()) {
        // Only an explicit commit makes work durable: a connection closed in
        // the middle of a unit (a taxpayer or year switch, a broker reset)
        // undoes it, whatever its levels did.
        const int open = depth();
        // When the BEGIN was still waiting, the server has no transaction and nothing is sent.
        if (!takePendingBegin())
            runControl(QStringLiteral("ROLLBACK"), nullptr);
        levels_.clear();
        // Calls waiting for the commit are dropped without being run, since their work was undone.
        settleDeferred(1, false);
        schemaChanged();
        mdlTracing::gs_xxx_trace(mdlTracing::traceProgramName(), QStringLiteral("DbConnection"),
                                 QStringLiteral("close: %1 açık işlem seviyesi geri alındı (%2)").arg(open).arg(path_),
                                 mdlTracing::TraceInside);
    }
    queryCache_.clear();
    // SQLite does not fully close a connection that still has prepared statements, so they go
    // before the driver closes.
    finalizeStatements();
    pg_.reset();
    open_ = false;
    // A parked session stays open in Qt's list under name_, ready for pgTakeParked(). For that
    // reason the removal below is skipped.
    if (engine_ == DbEngine::Postgres && pgParkSession(server_, name_))
        return;
    {
        // The block ends the life of the local QSqlDatabase before removeDatabase() is called.
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name_);
}

// The text shown to the user for a code. Codes not listed give an empty string, and
// statusFromError() then uses its general wording.
QString dbErrorCause(int code)
{
    switch (code) {
    case DbBusy:
        return QStringLiteral("Kayıt başka bir bağlantı tarafından kilitli");
    case DbSyntax:
        return QStringLiteral("SQL yazım hatası");
    case DbFieldRefused:
        return QStringLiteral("Alan değeri veritabanınca reddedildi");
    case DbNotFound:
        return QStringLiteral("Tablo ya da alan bulunamadı");
    case DbNotADatabase:
        return QStringLiteral("Veritabanı dosyası bozuk");
    case DbConnectionLost:
        return QStringLiteral("Veritabanı bağlantısı koptu");
    case DbTimeout:
        return QStringLiteral("Sorgu zaman aşımına uğradı");
    case DbDiskFull:
        return QStringLiteral("Diskte yer kalmadı");
    default:
        return QString();
    }
}

// Turns an engine's error into one of the layer's codes and a message of the form "cause: engine
// text [statement]". It has a side effect although it is const: a lost connection sets lost_,
// which revive() depends on. Callers that drop the result still call it for that.
DbStatus DbConnection::statusFromError(const QSqlError &e, const QString &context) const
{
    const QString native = e.nativeErrorCode();
    const QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    int code = DbFailed;
    if (engine_ == DbEngine::Sqlite) {
        // The low byte is the primary code, the rest tells the variant: 261, a busy file during
        // recovery, gives 261 & 0xff = 5, which is SQLITE_BUSY.
        const int rc = native.toInt() & 0xff;
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            code = DbBusy;
        } else if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) {
            code = DbNotADatabase;
        } else if (rc == SQLITE_FULL) {
            code = DbDiskFull;
        } else if (rc == SQLITE_INTERRUPT) {
            // SQLite has one general code for a missing table and for bad syntax, so those are
            // told apart by the engine's message below.
            code = DbTimeout;
        } else if (text.contains(QLatin1String("no such table")) || text.contains(QLatin1String("no such column"))) {
            code = DbNotFound;
        } else if (text.contains(QLatin1String("syntax error")) || text.contains(QLatin1String("incomplete input")) ||
                   text.contains(QLatin1String("unrecognized token"))) {
            code = DbSyntax;
        } else if (text.contains(QLatin1String("CHECK constraint")) || text.contains(QLatin1String("NOT NULL constraint")) ||
                   text.contains(QLatin1String("cannot store"))) {
            code = DbFieldRefused;
        }
    } else {
        // SQLSTATE classes: 08 connection, 57P01-57P03 the server going or
        // coming, 53 resources; a session the driver lost has no state.
        if (e.type() == QSqlError::ConnectionError || native.startsWith(QLatin1String("08")) ||
            native == QLatin1String("57P01") || native == QLatin1String("57P02") || native == QLatin1String("57P03")) {
            // Tested before the other states, because this answer sets lost_ and with it opens the
            // way to a new session.
            code = DbConnectionLost;
        } else if (native == QLatin1String("57014")) {
            // 57014 is the server's state for a cancelled statement, which includes one stopped by
            // a statement timeout.
            code = DbTimeout;
        } else if (native == QLatin1String("55P03") || native == QLatin1String("40P01")) {
            // A lock not obtained within lock_timeout and a deadlock both mean that another
            // session was in the way, so both count as busy.
            code = DbBusy;
        } else if (native == QLatin1String("53100")) {
            code = DbDiskFull;
        } else if (native == QLatin1String("42P01") || native == QLatin1String("42703") || native == QLatin1String("3F000")) {
            code = DbNotFound;
        } else if (native == QLatin1String("42601")) {
            code = DbSyntax;
        } else if (native == QLatin1String("22001") || native == QLatin1String("23502") || native == QLatin1String("23514") ||
                   native == QLatin1String("22P02") || native == QLatin1String("22003")) {
            // Too long, null where a value is required, a failed check, unreadable as the type, or
            // out of range: these concern the value and not the statement.
            code = DbFieldRefused;
        } else if (!QSqlDatabase::database(name_, false).isOpen()) {
            code = DbConnectionLost;  // the driver closed it on the loss
        } else if (native.isEmpty() && (text.contains(QLatin1String("server closed the connection")) ||
                                        text.contains(QLatin1String("no connection to the server")) ||
                                        text.contains(QLatin1String("terminating connection")))) {
            code = DbConnectionLost;
        }
    }
    if (code == DbConnectionLost)
        lost_ = true;
    // SQLite locks the whole file, so its busy message speaks of the database where the general
    // text speaks of a record.
    const QString cause = engine_ == DbEngine::Sqlite && code == DbBusy
                              ? QStringLiteral("Veritabanı başka bir bağlantı tarafından kilitli")
                              : dbErrorCause(code);
    QString msg = (cause.isEmpty() ? QStringLiteral("Veritabanı hatası") : cause) + QStringLiteral(": ") + text.trimmed();
    if (!context.isEmpty())
        msg += QStringLiteral(" [") + context + QLatin1Char(']');
    return DbStatus::error(code, msg);
}

// The form in which the layer stores values on both engines: true as -1, false as 0, dates and
// times as day numbers, and a null date as NULL. Other values pass unchanged. Code that compares
// stored flags must expect -1 and not 1.
QVariant DbConnection::bindValue(const QVariant &v)
{
    if (!v.isValid())
        return QVariant();
    switch (v.typeId()) {
    case QMetaType::Bool:
        return QVariant(v.toBool() ? -1 : 0);
    case QMetaType::QDate:
        return v.isNull() ? QVariant() : QVariant(qx::dayNumber(v.toDate()));
    case QMetaType::QDateTime:
        return v.isNull() ? QVariant() : QVariant(qx::dayNumber(v.toDateTime()));
    default:
        return v;
    }
}

// Translates a statement of the layer into the engine's SQL, giving it the means to resolve file
// qualifiers and to find the stored spelling of names. Results marked cacheable are kept by their
// full text until schemaChanged(), because the spelling comes from the catalogue.
bool DbConnection::rewrite(const QString &layerSql, QString *engineSql, DbStatus *status)
{
    const auto it = rewriteCache_.constFind(layerSql);
    if (it != rewriteCache_.constEnd()) {
        *engineSql = *it;
        return true;
    }
    SqlDialect::Result r = SqlDialect::rewrite(
        layerSql, engine_, [this](const QString &p) { return resolveQualifier(p); },
        [this](const QString &n, const QString &table) { return spelling(n, table); });
    if (!r.ok) {
        if (status) {
            // The error's kind is recognised by this word in the message, so the wording in the
            // dialect and this test must change together.
            const bool unsupported = r.error.contains(QLatin1String("desteklenmeyen"));
            *status = DbStatus::error(unsupported ? DbUnsupported : DbSyntax,
                                      (unsupported ? QString() : QStringLiteral("SQL yazım hatası: ")) + r.error);
        }
        return false;
    }
    if (r.cacheable) {
        // When more than 2,000 texts are held the cache is emptied as a whole. Texts with values
        // written into them would otherwise make it grow without end.
        if (rewriteCache_.size() > 2000)
            rewriteCache_.clear();
        rewriteCache_.insert(layerSql, r.sql);
    }
    *engineSql = r.sql;
    return true;
}

// Marks the innermost level alone. Its commit() then rolls it back and returns false, and the
// level around it stays usable unless the caller marks that one too. Outside a transaction there
// is nothing to mark.
void DbConnection::markFailed()
{
    if (!levels_.empty())
        levels_.back() |= dcLevelFailed;
}

// Tells whether a statement gets its own savepoint on PostgreSQL, where an error otherwise aborts
// the transaction. In a level from begin() it does. In one from beginUnit() a reported error dooms
// the unit anyway, so the extra commands are saved, while a swallowed error still needs the
// savepoint to leave the unit usable.
bool DbConnection::statementSavepoint(ErrorPolicy policy) const
{
    if (engine_ != DbEngine::Postgres || levels_.empty())
        return false;
    return policy != ErrorPolicy::Report || !(levels_.back() & dcLevelShared);
}

// Runs one statement of the layer. With `result` the executed query is handed over and the driver
// is used. Without it a write on PostgreSQL can go out in one round trip, so pass it when the rows
// are needed. After a schema change the caches are dropped.
bool DbConnection::exec(const QString &layerSql, const QVariantList &params, DbStatus *status, ErrorPolicy policy,
                        QSqlQuery *result)
{
    if (!open_) {
        if (status)
            *status = DbStatus::error(DbNotOpen, QStringLiteral("Veritabanı bağlantısı kapalı"));
        return false;
    }
    QString sql;
    if (!rewriteOrFail(layerSql, &sql, status, policy))
        return false;
    const bool ok = execEngine(sql, params, status, policy, result);
    if (ok && dcIsDdl(sql))
        schemaChanged();
    return ok;
}

// Runs one statement for many rows of values. Outside a transaction the rows before a failed one
// stay written. `failedRow` gets the index of the row that failed, 0 when the statement could not
// be translated, and -1 when no row is to blame.
bool DbConnection::execMany(const QString &layerSql, const QList<QVariantList> &rows, DbStatus *status,
                            int *failedRow, ErrorPolicy policy)
{
    // A closed connection and an empty list need no translation; execEngineMany() has the answers
    // for both.
    if (!open_ || rows.isEmpty())
        return execEngineMany(layerSql, rows, status, failedRow, policy);
    QString sql;
    if (!rewriteOrFail(layerSql, &sql, status, policy)) {
        if (failedRow)
            *failedRow = 0;
        return false;
    }
    return execEngineMany(sql, rows, status, failedRow, policy);
}

// A text that cannot be translated counts as a failed statement: with the Report policy the open
// level is marked, so that its commit does not keep half of the work.
bool DbConnection::rewriteOrFail(const QString &layerSql, QString *sql, DbStatus *status, ErrorPolicy policy)
{
    DbStatus st;
    if (rewrite(layerSql, sql, &st))
        return true;
    if (policy == ErrorPolicy::Report)
        markFailed();
    if (status)
        *status = st;
    return false;
}

namespace {

// "COPY t ( a, b ) FROM STDIN" for an engine INSERT whose values are all
// markers; "" for any other statement.
QByteArray dcCopySql(const QString &insertSql, int *columns)
{
    // Accepts "INSERT INTO t ( a, b ) VALUES ( ?, ? )" and captures "t ( a, b )", which is what
    // COPY needs. A constant or an expression among the values makes the match fail, since COPY
    // can take over data alone.
    static const QRegularExpression re(
        QStringLiteral("^\\s*INSERT\\s+INTO\\s+(.+?\\))\\s*VALUES\\s*\\(\\s*\\?(\\s*,\\s*\\?)*\\s*\\)\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = re.match(insertSql);
    if (!m.hasMatch())
        return {};
    *columns = int(insertSql.count(QLatin1Char('?')));
    return "COPY " + m.captured(1).toUtf8() + " FROM STDIN";
}

}  // namespace

// Inserts all rows or none. Inside a PostgreSQL transaction it streams them with COPY when the
// statement and the values allow it. Otherwise it opens a level of its own and writes row by row.
bool DbConnection::insertRows(const QString &layerSql, const QList<QVariantList> &rows, DbStatus *status)
{
    if (status)
        *status = DbStatus();
    if (rows.isEmpty())
        return true;
    QString sql;
    if (!rewriteOrFail(layerSql, &sql, status, ErrorPolicy::Report))
        return false;
    // Needs an open level, and a session that is free. Outside a transaction the second path is
    // taken, which opens one itself.
    if (pg_ && !levels_.empty() && pg_->usable()) {
        int columns = 0;
        const QByteArray copy = dcCopySql(sql, &columns);
        QByteArray data;
        if (!copy.isEmpty() && PgSession::copyText(rows, columns, &data)) {
            PgFailure f;
            // A BEGIN still waiting travels with the COPY and saves a round trip.
            const int wrap = takePendingBegin() ? PgSession::WrapBegin : PgSession::WrapNone;
            if (pg_->copyIn(copy, data, statementSavepoint(ErrorPolicy::Report), &f, wrap)) {
                noteWrite(sql, rows.size());
                return true;
            }
            markFailed();
            if (status)
                *status = statusFromError(dcPgError(f), sql);
            return false;
        }
    }
    // A level of its own, so that a failed row takes the rows before it
    // along; the level around it fails as with any failed statement.
    if (!begin(status))
        return false;
    bool ok = true;
    if (engine_ == DbEngine::Sqlite && handle_) {
        for (qsizetype i = 0; ok && i < rows.size(); ++i)
            ok = execSqliteWrite(sql, rows[i], nullptr, status);
    } else {
        ok = execEngineMany(sql, rows, status);
    }
    if (!ok) {
        // The rollback closes the level opened above and takes its mark along, so the failure has
        // to be marked once more on the level around it.
        rollback();
        markFailed();
        return false;
    }
    return commit(status);
}

namespace {

// Whether every row gives exactly the plain "?" markers of the statement.
bool dcSqlitePositional(sqlite3_stmt *st, const QList<QVariantList> &rows)
{
    if (!st)
        return false;  // the driver's path reports the engine's error
    const int marks = sqlite3_bind_parameter_count(st);
    for (int i = 1; i <= marks; ++i)
        if (sqlite3_bind_parameter_name(st, i))
            return false;
    for (const QVariantList &r : rows)
        if (r.size() != marks)
            return false;
    return true;
}

}  // namespace

// Runs engine SQL for each row on the fastest path that fits: the PostgreSQL session inside a
// transaction, SQLite's own statement, or the driver. The first failing row ends the run. Rows
// written before it stay until the level around them is rolled back.
bool DbConnection::execEngineMany(const QString &sql, const QList<QVariantList> &rows, DbStatus *status,
                                  int *failedRow, ErrorPolicy policy)
{
    if (failedRow)
        *failedRow = -1;
    if (status)
        *status = DbStatus();
    if (!open_) {
        if (status)
            *status = DbStatus::error(DbNotOpen, QStringLiteral("Veritabanı bağlantısı kapalı"));
        return false;
    }
    if (rows.isEmpty())
        return true;
    const QString w = dcFirstWord(sql);
    const bool write = w == QLatin1String("INSERT") || w == QLatin1String("UPDATE") || w == QLatin1String("DELETE");
    // Outside a transaction every row commits on its own, which only one
    // statement at a time keeps exact.
    if (write && pg_ && !levels_.empty() && pg_->usable() && PgSession::accepts(sql, int(rows.front().size()))) {
        int done = 0;
        PgFailure f;
        // A failed BEGIN marks the level failed: its commit says so.
        (void)sendPendingBegin();
        if (pg_->runMany(sql, rows, &done, &f, statementSavepoint(policy))) {
            noteWrite(sql, rows.size());
            return true;
        }
        if (policy == ErrorPolicy::Report)
            markFailed();
        // The count of finished rows is also the index of the row that failed: after rows 0 to 4
        // it is 5.
        if (failedRow)
            *failedRow = done;
        if (status)
            *status = statusFromError(dcPgError(f), sql);
        return false;
    }
    // SQLite: every row stepped on the handle's own prepared statement when
    // its values are positional and complete (Qt's binding cost as much as
    // the writes); other texts take the driver's path below.
    int prepared = SQLITE_OK;
    // The order of the conditions matters: sqliteCached() prepares the statement, so it comes last
    // and runs for SQLite writes alone. If preparing fails, the driver's path below runs the
    // statement and reports the error.
    if (write && !pg_ && handle_ && engine_ == DbEngine::Sqlite && dcSqlitePositional(sqliteCached(sql, &prepared), rows)) {
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (!execSqliteWrite(sql, rows[i], nullptr, status, policy)) {
                if (failedRow)
                    *failedRow = int(i);
                return false;
            }
        }
        noteWrite(sql, rows.size());
        return true;
    }
    // One prepared statement for every row of a write (preparing each row
    // again cost more than writing it).
    const bool reuse = write && !pg_;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        std::unique_ptr<QSqlQuery> holder;
        // On the cached path run() returns a query owned by the cache and `holder` stays empty.
        // Other statements go through execEngine() one at a time.
        const bool ok = reuse ? run(sql, rows[i], status, policy, true, holder) != nullptr : execEngine(sql, rows[i], status, policy);
        if (!ok) {
            if (failedRow)
                *failedRow = int(i);
            return false;
        }
    }
    if (dcIsDdl(sql))
        schemaChanged();
    return true;
}

// Runs a text that is already in the engine's SQL. The schema caches are left alone, so callers
// that may run schema changes call schemaChanged() themselves.
bool DbConnection::execEngine(const QString &sql, const QVariantList &params, DbStatus *status, ErrorPolicy policy,
                              QSqlQuery *result)
{
    if (!result && pg_) {
        // Writes whose rows nobody reads take the one-round-trip path.
        const QString w = dcFirstWord(sql);
        if (w == QLatin1String("INSERT") || w == QLatin1String("UPDATE") || w == QLatin1String("DELETE"))
            return execRows(sql, params, nullptr, status, policy);
    }
    std::unique_ptr<QSqlQuery> holder;
    QSqlQuery *q = run(sql, params, status, policy, false, holder);
    if (!q)
        return false;
    // run() was called without the cache, so `holder` owns the executed query and it can be moved
    // out to the caller.
    if (result)
        *result = std::move(*holder);
    return true;
}

namespace {

// Statements a connection may keep prepared: one plain read or write. The
// rest (schema changes, transaction control, PRAGMA, several statements in
// one text) run as they come.
bool dcKeepable(const QString &sql)
{
    const QString w = dcFirstWord(sql);
    if (w != QLatin1String("SELECT") && w != QLatin1String("INSERT") && w != QLatin1String("UPDATE") &&
        w != QLatin1String("DELETE") && w != QLatin1String("WITH") && w != QLatin1String("VALUES"))
        return false;
    // One closing semicolon is fine: "SELECT 1;" may be kept, "SELECT 1; DELETE FROM t" may not. A
    // semicolon inside a text value also counts, which merely sends the statement down the path
    // without keeping.
    const qsizetype semi = sql.indexOf(QLatin1Char(';'));
    return semi < 0 || sql.mid(semi + 1).trimmed().isEmpty();
}

}  // namespace

// Runs a statement that is repeated often and returns its rows whole in `out`, which must not be
// null. Plain reads and writes use a prepared statement: the session's on PostgreSQL, the handle's
// on SQLite. Others run once through the driver.
bool DbConnection::execKept(const QString &layerSql, const QVariantList &params, DbRows *out, DbStatus *status,
                            ErrorPolicy policy)
{
    out->clear();
    if (status)
        *status = DbStatus();
    if (!open_) {
        if (status)
            *status = DbStatus::error(DbNotOpen, QStringLiteral("Veritabanı bağlantısı kapalı"));
        return false;
    }
    QString sql;
    if (!rewriteOrFail(layerSql, &sql, status, policy))
        return false;
    if (!dcKeepable(sql)) {
        QSqlQuery q(database());
        if (!execEngine(sql, params, status, policy, &q))
            return false;
        if (dcIsDdl(sql))
            schemaChanged();
        out->affected = q.numRowsAffected();
        if (q.isSelect())
            dcReadRows(q, out);
        return true;
    }
    // PostgreSQL: the session keeps a text with values prepared and runs it
    // with its statement savepoint in one round trip.
    if (pg_)
        return runRows(sql, params, out, status, policy, false);
    bool done = false;
    // `done` tells "ran, with this result" apart from "not for this path". When it is false
    // nothing has been executed, so running the statement through the driver does not run it
    // twice.
    const bool ok = sqliteRows(sql, params, out, status, policy, &done);
    if (done)
        return ok;
    // Named markers: the driver maps them.
    QSqlQuery q(database());
    if (!execEngine(sql, params, status, policy, &q))
        return false;
    out->affected = q.numRowsAffected();
    if (q.isSelect())
        dcReadRows(q, out);
    return true;
}

// Runs a kept statement on SQLite's handle and collects its rows. It sets *done to false, without
// having run anything, when there is no handle or the statement has named markers. The values are
// converted as for the driver, so both paths store the same.
bool DbConnection::sqliteRows(const QString &sql, const QVariantList &params, DbRows *out, DbStatus *status,
                              ErrorPolicy policy, bool *done)
{
    *done = true;
    if (!handle_) {
        *done = false;
        return false;
    }
    int rc = SQLITE_OK;
    sqlite3_stmt *st = sqliteCached(sql, &rc);
    if (!st)
        return sqliteFailed(rc, sql, status, policy);
    const int marks = sqlite3_bind_parameter_count(st);
    for (int i = 1; i <= marks; ++i)
        if (sqlite3_bind_parameter_name(st, i)) {
            *done = false;
            return false;
        }
    if (marks != int(params.size())) {
        // The driver's refusal, not a run with the missing values as NULL.
        if (policy == ErrorPolicy::Report)
            markFailed();
        if (status)
            *status = statusFromError(QSqlError(QStringLiteral("Parameter count mismatch"), QString(),
                                                QSqlError::StatementError),
                                      sql);
        return false;
    }
    // `ptrs` points into `bound`, and both have to keep their size and place until the values are
    // bound.
    QVarLengthArray<QVariant, 8> bound(params.size());
    QVarLengthArray<const QVariant *, 8> ptrs(params.size());
    for (qsizetype i = 0; i < params.size(); ++i) {
        bound[i] = bindValue(params[i]);
        ptrs[i] = &bound[i];
    }
    std::vector<std::string> texts;  // alive while the statement steps
    // The error is read before the reset. The reset matters as well: a kept statement left in the
    // middle of a step would go on holding its lock.
    auto fail = [&](int code) {
        const bool r = sqliteFailed(code, sql, status, policy);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return r;
    };
    if ((rc = dcBindSqlite(st, ptrs.constData(), int(ptrs.size()), texts)) != SQLITE_OK)
        return fail(rc);
    // The columns as the driver names them (it drops double quotes), read
    // after the first step: a table another connection changed is prepared
    // again by the engine there.
    bool named = false;
    int n = 0;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW || rc == SQLITE_DONE) {
        if (!named) {
            // Done once for the first answer, also when that is the end, so a select without rows
            // still gives its column names.
            named = true;
            n = sqlite3_column_count(st);
            for (int c = 0; c < n; ++c)
                out->columns << QString(reinterpret_cast<const QChar *>(sqlite3_column_name16(st, c))).remove(u'"');
        }
        if (rc == SQLITE_DONE)
            break;
        QVector<QVariant> row(n);
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER: row[c] = qlonglong(sqlite3_column_int64(st, c)); break;
            case SQLITE_FLOAT: row[c] = sqlite3_column_double(st, c); break;
            case SQLITE_TEXT:
                // The text is fetched before its length: the first call may convert the value to
                // UTF-16, and the second then gives the size of that form in bytes.
                row[c] = QString(reinterpret_cast<const QChar *>(sqlite3_column_text16(st, c)),
                                 sqlite3_column_bytes16(st, c) / int(sizeof(QChar)));
                break;
            case SQLITE_BLOB:
                row[c] = QByteArray(static_cast<const char *>(sqlite3_column_blob(st, c)), sqlite3_column_bytes(st, c));
                break;
            default: row[c] = QVariant(QMetaType::fromType<QString>()); break;  // the driver's NULL
            }
        }
        out->rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) {
        // Rows read before the error are thrown away, so a caller does not take a part for the
        // whole.
        out->clear();
        return fail(sqlite3_extended_errcode(handle_));
    }
    // The engine counts the rows of the last finished write on the handle, so this number has a
    // meaning after a write and not after a select.
    out->affected = sqlite3_changes(handle_);
    // Ends the statement's read and its lock. Clearing the bindings drops the pointers into
    // `texts`, which dies with this call.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    noteWrite(sql, 1);
    return true;
}

// The returned query belongs to queryCache_. It can go when other statements push it out or the
// schema changes, so read what is needed at once and call finish() on it.
QSqlQuery *DbConnection::execCached(const QString &sql, const QVariantList &params, DbStatus *status, ErrorPolicy policy)
{
    std::unique_ptr<QSqlQuery> holder;
    return run(sql, params, status, policy, true, holder);
}

// Wraps runOnce() with the care for a lost session: one attempt to revive before the statement
// and, if the loss showed while it ran, one repeat on the new session. Null means failure, with
// the reason in the status.
QSqlQuery *DbConnection::run(const QString &sql, const QVariantList &params, DbStatus *status, ErrorPolicy policy,
                             bool cached, std::unique_ptr<QSqlQuery> &holder)
{
    if (revivable())
        (void)revive();  // when the server is still away the statement says so
    QSqlQuery *q = runOnce(sql, params, status, policy, cached, holder);
    // Outside a transaction nothing else was sent with it: once more on a new session.
    if (!q && revivable() && revive())
        q = runOnce(sql, params, status, policy, cached, holder);
    if (q)
        noteWrite(sql, 1);
    return q;
}

// One run through the driver, from the cache or with a query put into `holder`. Inside a
// PostgreSQL transaction it may stand between a savepoint and its release. Each failure leaves
// through failWith(), which cleans up and marks the level.
QSqlQuery *DbConnection::runOnce(const QString &sql, const QVariantList &params, DbStatus *status, ErrorPolicy policy,
                                 bool cached, std::unique_ptr<QSqlQuery> &holder)
{
    if (status)
        *status = DbStatus();
    if (!open_) {
        if (status)
            *status = DbStatus::error(DbNotOpen, QStringLiteral("Veritabanı bağlantısı kapalı"));
        return nullptr;
    }
    // Fetched before the savepoint below, since this call sends a BEGIN that is still waiting and
    // SAVEPOINT is an error outside a transaction.
    QSqlDatabase db = database();
    // On PostgreSQL one failed statement would abort the whole transaction;
    // a statement savepoint keeps it usable, as the original engine did.
    const bool autosave = statementSavepoint(policy);
    // PostgreSQL results are read whole, so that the savepoint can be
    // released while the rows are still being read.
    const bool forwardOnly = engine_ == DbEngine::Sqlite;
    if (autosave && !runControl(QStringLiteral("SAVEPOINT dal_st"), status))
        return nullptr;
    auto failWith = [&](const QSqlError &e) -> QSqlQuery * {
        const DbStatus st = statusFromError(e, sql);
        if (autosave) {
            // ROLLBACK TO undoes the work but keeps the savepoint itself, so the RELEASE is needed
            // too; without it one more would pile up with each failed statement.
            runControl(QStringLiteral("ROLLBACK TO SAVEPOINT dal_st"), nullptr);
            runControl(QStringLiteral("RELEASE SAVEPOINT dal_st"), nullptr);
        }
        if (policy == ErrorPolicy::Report)
            markFailed();
        if (status)
            *status = st;
        return nullptr;
    };
    QSqlQuery *q = nullptr;
    if (cached) {
        for (auto it = queryCache_.begin(); it != queryCache_.end(); ++it) {
            if (it->sql == sql) {
                // Values bound by an earlier run stay bound: a call with
                // fewer values gets a new statement, which refuses it as the
                // engine would.
                if (it->query->boundValues().size() > params.size()) {
                    queryCache_.erase(it);
                    break;
                }
                // Moves the entry to the front without copying it, so the back of the list is the
                // one unused for longest.
                if (it != queryCache_.begin())
                    queryCache_.splice(queryCache_.begin(), queryCache_, it);
                q = queryCache_.front().query.get();
                break;
            }
        }
        if (!q) {
            auto nq = std::make_unique<QSqlQuery>(db);
            nq->setForwardOnly(forwardOnly);
            if (!nq->prepare(sql))
                return failWith(nq->lastError());
            // Stored once prepare() has succeeded, so a text with an error does not take a place
            // in the cache.
            queryCache_.push_front(CachedQuery{sql, std::move(nq)});
            if (queryCache_.size() > dcQueryCacheSize)
                queryCache_.pop_back();
            q = queryCache_.front().query.get();
        }
        for (int i = 0; i < params.size(); ++i)
            q->bindValue(i, bindValue(params[i]));
        if (!q->exec()) {
            const QSqlError e = q->lastError();
            // Frees the cached query's statement for its next use. The error was copied the line
            // before, as finish() may clear it.
            q->finish();
            return failWith(e);
        }
    } else {
        holder = std::make_unique<QSqlQuery>(db);
        q = holder.get();
        q->setForwardOnly(forwardOnly);
        bool ok;
        if (params.isEmpty()) {
            // Without values the text goes to the engine unprepared. This is the way for texts
            // that cannot be prepared, and for those with more than one statement.
            ok = q->exec(sql);
        } else {
            ok = q->prepare(sql);
            if (ok) {
                for (int i = 0; i < params.size(); ++i)
                    q->bindValue(i, bindValue(params[i]));
                ok = q->exec();
            }
        }
        if (!ok) {
            const QSqlError e = q->lastError();
            q->finish();
            return failWith(e);
        }
    }
    if (autosave)
        runControl(QStringLiteral("RELEASE SAVEPOINT dal_st"), nullptr);
    return q;
}

// Runs a fixed command such as COMMIT or SAVEPOINT as it stands: no translation, no statement
// savepoint, no marking of the level and no counting. As it asks for database(), a waiting BEGIN
// is sent before the command.
bool DbConnection::runControl(const QString &sql, DbStatus *status)
{
    QSqlQuery q(database());
    if (!q.exec(sql)) {
        if (status)
            *status = statusFromError(q.lastError(), sql);
        return false;
    }
    return true;
}

// Opens a level in which a failed PostgreSQL statement is undone by its own savepoint and the
// statements after it can still run. The level is marked all the same when the error was reported,
// so its commit() refuses.
bool DbConnection::begin(DbStatus *status) { return openLevel(false, status); }

// Opens a level for work that stands or falls as a whole. Reported statements get no savepoint of
// their own, so after an error on PostgreSQL the rest of the unit fails too. In return the BEGIN
// may travel with the first statement.
bool DbConnection::beginUnit(DbStatus *status) { return openLevel(true, status); }

// Opens the outermost transaction or, inside one, a savepoint. Levels are numbered from 1, so the
// second one is dal_sp2, and commit() and rollback() build the same name from depth().
bool DbConnection::openLevel(bool shared, DbStatus *status)
{
    if (status)
        *status = DbStatus();
    if (!open_) {
        if (status)
            *status = DbStatus::error(DbNotOpen, QStringLiteral("Veritabanı bağlantısı kapalı"));
        return false;
    }
    const int n = depth();
    if (n == 0 && revivable())
        (void)revive();  // when the server is still away the BEGIN says so
    // SQLite cannot detach a file inside a transaction, so the last moment for it is just before
    // one begins.
    if (n == 0 && engine_ == DbEngine::Sqlite)
        detachReleased();
    if (n == 0 && shared && pg_) {
        // Nothing is sent yet. The first statement brings the BEGIN along, and a unit that runs
        // nothing costs no round trip. The level counts as open from now on.
        pgBeginPending_ = true;
        levels_.push_back(dcLevelShared);
        return true;
    }
    QString sql;
    if (n == 0)
        sql = engine_ == DbEngine::Sqlite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
    else
        sql = QStringLiteral("SAVEPOINT dal_sp%1").arg(n + 1);
    if (!runControl(sql, status))
        return false;
    // Pushed after the engine has agreed, so levels_ does not count a savepoint that does not
    // exist.
    levels_.push_back(shared ? dcLevelShared : 0);
    return true;
}

// Ends the innermost level. The outermost one sends COMMIT and runs the calls waiting for it; an
// inner one releases its savepoint, and its work becomes final with the levels around it.
bool DbConnection::commit(DbStatus *status)
{
    if (status)
        *status = DbStatus();
    if (!open_ || levels_.empty()) {
        if (status)
            *status = DbStatus::error(open_ ? DbTransaction : DbNotOpen,
                                      open_ ? QStringLiteral("Açık bir işlem (transaction) yok") : QStringLiteral("Veritabanı bağlantısı kapalı"));
        return false;
    }
    if (levels_.back() & dcLevelFailed) {
        // A statement of this level failed: its work is not committed.
        DbStatus rb;
        // This closes the failed level. A caller that answers the false result with another
        // rollback() would hit the level around it.
        rollback(&rb);
        if (status)
            *status = DbStatus::error(DbTransaction, QStringLiteral("İşlem içindeki bir komut başarısız olduğu için işlem geri alındı"));
        return false;
    }
    const int n = depth();
    if (n == 1 && takePendingBegin()) {
        // The unit ran nothing: there is nothing to commit.
        levels_.pop_back();
        settleDeferred(1, true);
        return true;
    }
    const QString sql = n == 1 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE SAVEPOINT dal_sp%1").arg(n);
    if (!runControl(sql, status)) {
        if (n == 1) {
            // a failed COMMIT leaves nothing open
            runControl(QStringLiteral("ROLLBACK"), nullptr);
            levels_.clear();
            settleDeferred(1, false);
        }
        return false;
    }
    levels_.pop_back();
    // For the outermost level this runs the waiting calls. levels_ is already shortened at this
    // point, so a call that opens a transaction starts at depth 1.
    settleDeferred(n, true);
    if (n == 1) {
        durableStep();
        // Comes last, so that the analysis does not delay the durable step or the waiting calls.
        // Its result does not change that of the commit.
        statisticsAfterCommit();
    }
    return true;
}

// Runs one statement and ends the level when it succeeded. On PostgreSQL statement and COMMIT go
// out in one round trip if the level is the outermost. When the statement fails the level stays
// open and marked, and the caller has to end it.
bool DbConnection::execThenCommit(const QString &layerSql, const QVariantList &params, DbStatus *status)
{
    if (status)
        *status = DbStatus();
    if (!open_)
        return exec(layerSql, params, status) && commit(status);
    QString sql;
    if (!rewriteOrFail(layerSql, &sql, status, ErrorPolicy::Report))
        return false;
    const QString w = dcFirstWord(sql);
    const bool write = w == QLatin1String("INSERT") || w == QLatin1String("UPDATE") || w == QLatin1String("DELETE");
    if (engine_ == DbEngine::Sqlite && write)
        return execSqliteWrite(sql, params, nullptr, status) && commit(status);
    // The short way needs a write, since no rows are read back, and level 1, since an inner level
    // ends with a release and not a COMMIT. A level already marked must reach commit(), which
    // turns it into a rollback.
    const bool oneTrip = write && pg_ && depth() == 1 && !(levels_.back() & dcLevelFailed) && pg_->usable() &&
                         (pg_->knows(sql) || PgSession::accepts(sql, int(params.size())));
    if (!oneTrip) {
        const bool ok = execEngine(sql, params, status);
        if (ok && dcIsDdl(sql))
            schemaChanged();
        return ok && commit(status);
    }
    PgFailure f;
    // With a BEGIN still waiting, the whole transaction becomes one trip: BEGIN, statement,
    // COMMIT. No savepoint is asked for, because nothing is to go on after a failure.
    const int wrap = PgSession::WrapCommit | (takePendingBegin() ? PgSession::WrapBegin : PgSession::WrapNone);
    if (pg_->run(sql, params, false, nullptr, &f, false, wrap)) {
        noteWrite(sql, 1);
        levels_.pop_back();
        settleDeferred(1, true);
        statisticsAfterCommit();
        return true;
    }
    if (status)
        *status = statusFromError(dcPgError(f), sql);
    // Still inside the transaction means that the statement was refused before the COMMIT. Outside
    // it, the transaction is over on the server and levels_ must follow.
    if (pg_->inTransaction()) {
        // The statement failed and the COMMIT was not run.
        markFailed();
        return false;
    }
    // The COMMIT failed (or the session was lost): nothing is open any more.
    levels_.clear();
    settleDeferred(1, false);
    schemaChanged();
    return false;
}

// Undoes the innermost level and the levels around it go on. The level is taken off levels_
// whether or not the engine's command succeeded, and calls waiting for a commit that were made in
// it are dropped.
bool DbConnection::rollback(DbStatus *status)
{
    if (status)
        *status = DbStatus();
    if (!open_ || levels_.empty()) {
        if (status)
            *status = DbStatus::error(open_ ? DbTransaction : DbNotOpen,
                                      open_ ? QStringLiteral("Açık bir işlem (transaction) yok") : QStringLiteral("Veritabanı bağlantısı kapalı"));
        return false;
    }
    const int n = depth();
    bool ok;
    if (n == 1) {
        // A BEGIN not yet sent is simply withdrawn.
        ok = takePendingBegin() || runControl(QStringLiteral("ROLLBACK"), status);
    } else {
        // The engine keeps a savepoint after rolling back to it, so it is released as well.
        // Otherwise its name would still be there when the next level takes the same number.
        ok = runControl(QStringLiteral("ROLLBACK TO SAVEPOINT dal_sp%1").arg(n), status) &&
             runControl(QStringLiteral("RELEASE SAVEPOINT dal_sp%1").arg(n), status);
    }
    levels_.pop_back();
    if (n == 1)
        levels_.clear();
    settleDeferred(n, false);
    schemaChanged();  // rolled-back DDL must not stay in the caches
    return ok;
}

// Ends all levels with one COMMIT, which also ends the savepoints inside the transaction. One
// failed level among them is enough to undo everything. With nothing open it returns true.
bool DbConnection::commitAll(DbStatus *status)
{
    if (status)
        *status = DbStatus();
    if (!open_)
        return false;
    if (levels_.empty())
        return true;
    bool failed = false;
    // Looks at each level and not at the innermost alone, because an outer one may carry a mark
    // from before the inner one was opened.
    for (unsigned char f : levels_)
        failed = failed || (f & dcLevelFailed);
    const bool nothingSent = takePendingBegin();
    if (failed) {
        if (!nothingSent)
            runControl(QStringLiteral("ROLLBACK"), nullptr);
        levels_.clear();
        settleDeferred(1, false);
        schemaChanged();
        if (status)
            *status = DbStatus::error(DbTransaction, QStringLiteral("İşlem içindeki bir komut başarısız olduğu için işlem geri alındı"));
        return false;
    }
    const bool ok = nothingSent || runControl(QStringLiteral("COMMIT"), status);
    if (!ok)
        runControl(QStringLiteral("ROLLBACK"), nullptr);
    levels_.clear();
    settleDeferred(1, ok);
    return ok;
}

// Runs `fn` once the work so far is final: at once outside a transaction, otherwise after the
// outermost commit. It is stored with the current depth, so that a rollback can find the calls
// made at that level or deeper.
void DbConnection::deferUntilCommit(std::function<void()> fn)
{
    if (!fn)
        return;
    if (levels_.empty()) {
        fn();
        return;
    }
    deferred_.emplace_back(depth(), std::move(fn));
}

// Settles the waiting calls when a level ends. A call made at depth 3 moves to 2 when level 3 is
// released; a rollback of level 2 then drops it, while the commit of level 1 runs it, in the order
// in which the calls were made.
void DbConnection::settleDeferred(int level, bool committed)
{
    if (deferred_.empty())
        return;
    if (!committed) {
        deferred_.erase(std::remove_if(deferred_.begin(), deferred_.end(), [level](const auto &d) { return d.first >= level; }),
                        deferred_.end());
        return;
    }
    if (level > 1) {
        // a released savepoint hands its calls to the level around it
        for (auto &d : deferred_)
            if (d.first >= level)
                d.first = level - 1;
        return;
    }
    // The state is final before the calls run: they may start transactions of their own.
    auto calls = std::move(deferred_);
    deferred_.clear();
    for (auto &d : calls) {
        // The data is committed by now, so an exception cannot undo it. It is logged, and the
        // remaining calls still run.
        try {
            d.second();
        } catch (...) {
            qWarning("DbConnection: a call deferred to the commit failed");
        }
    }
}

// Writes a value into a PostgreSQL text as a literal, after the same conversion as for bound
// values, so true becomes -1 here as well.
QString DbConnection::pgLiteral(const QVariant &in)
{
    const QVariant v = bindValue(in);
    if (!v.isValid() || v.isNull())
        return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
        return QString::number(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // Infinity and NaN have no plain number literal, so they are written as NULL.
        if (!std::isfinite(d))
            return QStringLiteral("NULL");
        // 17 significant digits bring a double back exactly. The cast keeps the server from
        // reading the number as numeric.
        return QStringLiteral("CAST(") + QString::number(d, 'g', 17) + QStringLiteral(" AS double precision)");
    }
    case QMetaType::QByteArray:
        // The hex form of bytea: the bytes 01 and FF become '\x01ff'::bytea.
        return QStringLiteral("'\\x") + QString::fromLatin1(v.toByteArray().toHex()) + QStringLiteral("'::bytea");
    default: {
        // standard_conforming_strings is on: only the quote needs doubling.
        QString t = v.toString();
        // PostgreSQL's text type cannot hold the character U+0000, so it is left out.
        t.remove(QChar(0));
        return SqlDialect::quoteText(t);
    }
    }
}

bool DbConnection::execRows(const QString &sql, const QVariantList &params, DbRows *out, DbStatus *status,
                            ErrorPolicy policy)
{
    return runRows(sql, params, out, status, policy, false);
}

// Runs engine SQL and reads its rows whole, on the session object when it accepts the statement
// and on the driver otherwise. `out` may be null when no rows are wanted. `keep` is passed on to
// the session.
bool DbConnection::runRows(const QString &sql, const QVariantList &params, DbRows *out, DbStatus *status,
                           ErrorPolicy policy, bool keep)
{
    if (status)
        *status = DbStatus();
    if (out)
        out->clear();
    if (!open_) {
        if (status)
            *status = DbStatus::error(DbNotOpen, QStringLiteral("Veritabanı bağlantısı kapalı"));
        return false;
    }
    if (revivable())
        (void)revive();  // when the server is still away the statement says so
    // The condition is tested again after a revive, because the new session may have no object at
    // all or may not take the statement; then the driver's path below serves the second attempt.
    for (int attempt = 0; pg_ && pg_->usable() && (pg_->knows(sql) || PgSession::accepts(sql, int(params.size())));
         ++attempt) {
        PgFailure f;
        // Taken inside the loop so that the waiting BEGIN goes out with exactly one attempt.
        const int wrap = takePendingBegin() ? PgSession::WrapBegin : PgSession::WrapNone;
        if (pg_->run(sql, params, statementSavepoint(policy), out, &f, keep, wrap)) {
            noteWrite(sql, 1);
            return true;
        }
        if (policy == ErrorPolicy::Report)
            markFailed();
        const DbStatus st = statusFromError(dcPgError(f), sql);
        // Outside a transaction nothing else was sent with it: once more on a new session.
        if (attempt == 0 && revivable() && revive())
            continue;
        if (status)
            *status = st;
        return false;
    }
    std::unique_ptr<QSqlQuery> holder;
    QSqlQuery *q = run(sql, params, status, policy, false, holder);
    if (!q)
        return false;
    if (out) {
        out->affected = q->numRowsAffected();
        if (q->isSelect())
            dcReadRows(*q, out);
    }
    // Gives the engine's result back before the query itself is destroyed at the end of the
    // method.
    q->finish();
    return true;
}

// Starts reading rows one by one. A SELECT on PostgreSQL gets a cursor and is fetched in batches,
// other statements the session accepts are read whole, SQLite steps a statement of the reader's
// own, and what is left goes through the driver. Errors go to the reader as well as to `status`.
bool DbConnection::read(const QString &layerSql, const QVariantList &params, DbReader *reader, DbStatus *status)
{
    // Ends what the reader was doing before, including a cursor on the server, and clears its old
    // error.
    reader->finish();
    reader->cn_ = this;
    QString sql;
    if (!open_) {
        reader->status_ = DbStatus::error(DbNotOpen, QStringLiteral("Veritabanı bağlantısı kapalı"));
    } else if (rewriteOrFail(layerSql, &sql, &reader->status_, ErrorPolicy::Report)) {
        if (revivable())
            (void)revive();  // when the server is still away the statement says so
        if (pg_ && pg_->usable() && dcFirstWord(sql) == QLatin1String("SELECT") && PgSession::accepts(sql, int(params.size()))) {
            // A cursor the rows are fetched from a batch at a time. WITH HOLD
            // keeps it past the end of the transaction it was declared in
            // (outside one the server keeps the rows, not this process), so
            // that other statements may run while the reader is open.
            size_t slot = 0;
            // Takes the lowest free slot, and the slot number names the cursor. With two readers
            // open they are dal_rd0 and dal_rd1; when the first closes, the next reader uses
            // dal_rd0 again.
            while (slot < pgCursors_.size() && pgCursors_[slot])
                ++slot;
            if (slot == pgCursors_.size())
                pgCursors_.push_back(false);
            const QString name = QStringLiteral("dal_rd%1").arg(slot);
            PgFailure f;
            const int wrap = takePendingBegin() ? PgSession::WrapBegin : PgSession::WrapNone;
            if (pg_->run(QStringLiteral("DECLARE ") + name + QStringLiteral(" NO SCROLL CURSOR WITH HOLD FOR ") + sql, params,
                         statementSavepoint(ErrorPolicy::Report), nullptr, &f, false, wrap)) {
                pgCursors_[slot] = true;
                reader->cursor_ = name;
                reader->cursorSlot_ = int(slot);
                // A weak pointer, so an open reader does not keep the connection alive. next()
                // reports an error once the connection is gone.
                reader->owner_ = weak_from_this();
                reader->sql_ = sql;
                // The first batch now, so that the reader knows its columns.
                reader->pg_ = std::make_unique<PgRows>();
                (void)pgFetch(reader);
            } else {
                markFailed();
                reader->status_ = statusFromError(dcPgError(f), sql);
            }
        } else if (pg_ && pg_->usable() && (pg_->knows(sql) || PgSession::accepts(sql, int(params.size())))) {
            auto rows = std::make_unique<PgRows>();
            PgFailure f;
            const int wrap = takePendingBegin() ? PgSession::WrapBegin : PgSession::WrapNone;
            if (pg_->select(sql, params, statementSavepoint(ErrorPolicy::Report), rows.get(), &f, wrap)) {
                reader->pg_ = std::move(rows);
            } else {
                markFailed();
                reader->status_ = statusFromError(dcPgError(f), sql);
            }
        } else if (engine_ != DbEngine::Sqlite || !handle_) {
            std::unique_ptr<QSqlQuery> holder;
            if (run(sql, params, &reader->status_, ErrorPolicy::Report, false, holder)) {
                reader->query_ = std::move(holder);
                const QSqlRecord rec = reader->query_->record();
                // The driver's column types are noted now, because isReal() and columnCount()
                // answer from them later.
                for (int i = 0; i < rec.count(); ++i)
                    reader->types_.push_back(rec.field(i).metaType().id());
            }
        } else {
            const QByteArray u = sql.toUtf8();
            QVarLengthArray<const QVariant *, 32> ptrs(params.size());
            for (qsizetype i = 0; i < params.size(); ++i)
                ptrs[i] = &params[i];
            // Prepared for this reader alone and not taken from sqliteCached(): a kept statement
            // could be reset or bound anew by another call with the same text while the rows are
            // still being read.
            int rc = sqlite3_prepare_v3(handle_, u.constData(), int(u.size()), 0, &reader->stmt_, nullptr);
            // The texts go into the reader's own buffers, which the engine reads as long as the
            // statement steps.
            if (rc == SQLITE_OK)
                rc = dcBindSqlite(reader->stmt_, ptrs.constData(), int(ptrs.size()), reader->texts_);
            if (rc != SQLITE_OK) {
                // The error is copied before finish(), which finalizes the statement and resets
                // the reader's status. The new status is set after it.
                const QSqlError e(QString(), QString::fromUtf8(sqlite3_errmsg(handle_)), QSqlError::StatementError,
                                  QString::number(sqlite3_extended_errcode(handle_)));
                reader->finish();
                markFailed();
                reader->status_ = statusFromError(e, sql);
            }
            reader->sql_ = sql;
        }
    }
    if (status)
        *status = reader->status_;
    return reader->status_.ok();
}

// The rows a reader's cursor hands over at a time: a few hundred KB.
constexpr int kPgCursorBatch = 2000;

// Replaces the reader's rows with the next batch from its cursor. On failure it stores the error,
// drops the rows and closes the cursor, after which next() returns false.
bool DbConnection::pgFetch(DbReader *reader)
{
    auto rows = std::make_unique<PgRows>();
    PgFailure f;
    if (!pg_ || !pg_->usable() ||
        !pg_->select(QStringLiteral("FETCH %1 FROM %2").arg(kPgCursorBatch).arg(reader->cursor_), {},
                     statementSavepoint(ErrorPolicy::Report), rows.get(), &f)) {
        if (pg_)
            markFailed();
        // A busy or missing session leaves no message behind, so a text of the layer's own is used
        // then.
        reader->status_ = pg_ && !f.message.isEmpty() ? statusFromError(dcPgError(f), reader->sql_)
                                                      : DbStatus::error(DbFailed, QStringLiteral("Satırlar okunamadı: bağlantı meşgul ya da kapalı"));
        reader->pg_.reset();
        pgCloseCursor(reader);
        return false;
    }
    reader->pg_ = std::move(rows);
    return true;
}

// May be called again without harm, as the slot number tells whether a cursor is still open. The
// slot is freed even when the session cannot be used for the CLOSE.
void DbConnection::pgCloseCursor(DbReader *reader)
{
    if (reader->cursorSlot_ < 0)
        return;
    // Inside a transaction behind its own savepoint: a cursor that its
    // transaction's rollback already took must not fail the transaction.
    if (pg_ && pg_->usable())
        (void)pg_->run(QStringLiteral("CLOSE ") + reader->cursor_, {}, pg_->inTransaction(), nullptr, nullptr);
    if (size_t(reader->cursorSlot_) < pgCursors_.size())
        pgCursors_[size_t(reader->cursorSlot_)] = false;
    reader->cursorSlot_ = -1;
    reader->cursor_.clear();
}

DbReader::DbReader() = default;
DbReader::~DbReader() { finish(); }

// Lets go of everything the reader holds and makes it ready for another read(). It also clears the
// status, so look at an error before calling this.
void DbReader::finish()
{
    if (stmt_)
        sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    // The driver's query and the session's rows are released here. When more than one kind was
    // never set these calls do nothing.
    query_.reset();
    types_.clear();
    pg_.reset();
    if (cursorSlot_ >= 0) {
        // Without a living connection there is no one to send the CLOSE to, so the reader merely
        // forgets its cursor.
        if (const std::shared_ptr<DbConnection> cn = owner_.lock())
            cn->pgCloseCursor(this);
        cursorSlot_ = -1;
        cursor_.clear();
    }
    owner_.reset();
    status_ = DbStatus();
}

// Moves to the next row. False means the end or an error, and the reader's status tells which.
bool DbReader::next()
{
    if (!status_.ok())
        return false;
    if (pg_) {
        if (pg_->next())
            return true;
        // Rows that were read whole have no cursor, so their end is the end of the result.
        if (cursorSlot_ < 0)
            return false;
        // The batch is done: the next one, or the end of the rows.
        const std::shared_ptr<DbConnection> cn = owner_.lock();
        if (!cn) {
            status_ = DbStatus::error(DbNotOpen, QStringLiteral("Veritabanı bağlantısı kapalı"));
            return false;
        }
        if (!cn->pgFetch(this))
            return false;
        // The end shows as an empty batch: 4,500 rows come as 2,000, 2,000 and 500, and a fourth
        // fetch brings nothing. The cursor is closed then and does not wait for finish().
        if (pg_->next())
            return true;
        cn->pgCloseCursor(this);
        return false;
    }
    if (!stmt_)
        return query_ && query_->next();
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE) {
        // The handle comes from the statement and the message is copied before the statement is
        // finalized.
        sqlite3 *db = sqlite3_db_handle(stmt_);
        const QSqlError e(QString(), QString::fromUtf8(sqlite3_errmsg(db)), QSqlError::StatementError,
                          QString::number(sqlite3_extended_errcode(db)));
        status_ = cn_ ? cn_->statusFromError(e, sql_) : DbStatus::error(DbFailed, e.databaseText());
        if (cn_)
            cn_->markFailed();
    }
    // Finalized at the end of the rows, not first in finish(), which ends SQLite's read lock
    // early. Further calls then find neither a statement nor a query and return false.
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    return false;
}

// For SQLite the number comes from the live statement. After the last row that statement is gone
// and 0 is returned, so ask before reading to the end.
int DbReader::columnCount() const
{
    if (stmt_)
        return sqlite3_column_count(stmt_);
    if (pg_)
        return pg_->columnCount();
    return int(types_.size());
}

// The driver's value of the current row; invalid when there is none.
#define QX_READER_VALUE(c) (query_ && query_->isValid() ? query_->value(c) : QVariant())

// On the driver path a missing row also counts as null, which lets the other readings fall back to
// an empty value.
bool DbReader::isNull(int c) const
{
    if (stmt_)
        return sqlite3_column_type(stmt_, c) == SQLITE_NULL;
    if (pg_)
        return pg_->isNull(c);
    return !query_ || !query_->isValid() || query_->isNull(c);
}

// Tells whether the current value is a floating-point number. SQLite decides that value by value,
// so the answer can change from row to row in one column, while the driver path goes by the
// column's type.
bool DbReader::isReal(int c) const
{
    if (stmt_)
        return sqlite3_column_type(stmt_, c) == SQLITE_FLOAT;
    if (pg_)
        return pg_->isReal(c);
    return !isNull(c) && types_[size_t(c)] == QMetaType::Double;
}

qint64 DbReader::toLongLong(int c) const
{
    if (stmt_) {
        // A real number rounds as the driver's value does, never truncated.
        if (sqlite3_column_type(stmt_, c) == SQLITE_FLOAT)
            return QVariant(sqlite3_column_double(stmt_, c)).toLongLong();
        return sqlite3_column_int64(stmt_, c);
    }
    if (pg_)
        return pg_->toLongLong(c);
    return QX_READER_VALUE(c).toLongLong();
}

// A NULL reads as 0 here and in toLongLong() on SQLite. Use isNull() where the difference counts.
double DbReader::toDouble(int c) const
{
    if (stmt_)
        return sqlite3_column_double(stmt_, c);
    if (pg_)
        return pg_->toDouble(c);
    return QX_READER_VALUE(c).toDouble();
}

QString DbReader::toString(int c) const
{
    if (pg_)
        return pg_->toString(c);
    if (!stmt_) {
        const QVariant v = QX_READER_VALUE(c);
        return v.isNull() ? QString() : v.toString();
    }
    switch (sqlite3_column_type(stmt_, c)) {
    case SQLITE_NULL:
        return QString();
    case SQLITE_INTEGER:
        return QString::number(sqlite3_column_int64(stmt_, c));
    case SQLITE_FLOAT:
        // As QVariant(double).toString(): the shortest text that reads back the same.
        return QString::number(sqlite3_column_double(stmt_, c), 'g', QLocale::FloatingPointShortest);
    default: {
        // The text is fetched before its length, since fetching may convert the value. Passing the
        // length keeps a text with a NUL in it whole.
        const char *t = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, c));
        return QString::fromUtf8(t, sqlite3_column_bytes(stmt_, c));
    }
    }
}

#undef QX_READER_VALUE

// Runs a PostgreSQL statement kept prepared by the session and returns at most the first two
// values of its first row. An empty list with a true result means that the statement gave no rows.
bool DbConnection::execPgWrite(const QString &sql, QVariantList *returned, DbStatus *status, ErrorPolicy policy)
{
    if (engine_ != DbEngine::Postgres) {
        if (status)
            *status = DbStatus::error(DbNotOpen, QStringLiteral("Veritabanı bağlantısı kapalı"));
        return false;
    }
    DbRows rows;
    if (!runRows(sql, {}, &rows, status, policy, true))
        return false;
    if (returned) {
        returned->clear();
        if (!rows.rows.empty())
            for (int i = 0; i < 2 && i < rows.rows.front().size(); ++i)
                *returned << rows.rows.front()[i];
    }
    return true;
}

// Frees the kept SQLite statements together with the shortcut to the last one, which would
// otherwise point to freed memory. A pointer obtained from sqliteCached() before this call must
// not be used after it.
void DbConnection::finalizeStatements()
{
    for (sqlite3_stmt *st : std::as_const(sqliteStmts_))
        sqlite3_finalize(st);
    sqliteStmts_.clear();
    lastStmt_ = nullptr;
    lastStmtSql_.clear();
}

// Reads the handle's current message, so it has to come before another call on the handle replaces
// it. It returns false in each case, so that callers can return its result directly.
bool DbConnection::sqliteFailed(int rc, const QString &sql, DbStatus *status, ErrorPolicy policy)
{
    QSqlError e(QString(), QString::fromUtf8(sqlite3_errmsg(handle_)), QSqlError::StatementError, QString::number(rc));
    if (policy == ErrorPolicy::Report)
        markFailed();
    if (status)
        *status = statusFromError(e, sql);
    return false;
}

// Returns the kept statement for a text, or prepares and keeps a new one. Null means that
// preparing failed, with the code in *rc. The statement belongs to the connection: callers reset
// it after use and do not finalize it.
sqlite3_stmt *DbConnection::sqliteCached(const QString &sql, int *rc)
{
    sqlite3_stmt *st = nullptr;
    // Compares the address of the characters, not the characters: a loop that passes the same
    // QString again skips hashing the text. lastStmtSql_ shares that buffer and keeps it alive, so
    // the address cannot come to belong to another text.
    if (lastStmt_ && sql.constData() == lastStmtSql_.constData() && sql.size() == lastStmtSql_.size())
        st = lastStmt_;
    else
        st = sqliteStmts_.value(sql, nullptr);
    if (!st) {
        const QByteArray u = sql.toUtf8();
        if (sqlite3_prepare_v3(handle_, u.constData(), int(u.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
            *rc = sqlite3_extended_errcode(handle_);
            return nullptr;
        }
        // More than 64 statements empty the whole cache. The new statement is not in it yet, so it
        // survives and becomes the first entry.
        if (sqliteStmts_.size() > 64)
            finalizeStatements();
        sqliteStmts_.insert(sql, st);
    }
    if (st != lastStmt_) {
        lastStmt_ = st;
        lastStmtSql_ = sql;
    }
    return st;
}

// Runs engine SQL on the handle and gives back its first row at most. `row` is empty when there is
// none, while `columns` is filled in either case. A NULL becomes an invalid QVariant here, unlike
// in sqliteRows(), where it is a null text.
bool DbConnection::execSqliteRow(const QString &sql, const QVariantList &params, QVector<QVariant> *row, QStringList *columns,
                                 DbStatus *status)
{
    if (status)
        *status = DbStatus();
    row->clear();
    if (!open_ || !handle_) {
        if (status)
            *status = DbStatus::error(DbNotOpen, QStringLiteral("Veritabanı bağlantısı kapalı"));
        return false;
    }
    auto engineError = [&](int rc) { return sqliteFailed(rc, sql, status, ErrorPolicy::Report); };
    int rc = SQLITE_OK;
    sqlite3_stmt *st = sqliteCached(sql, &rc);
    if (!st)
        return engineError(rc);
    QVarLengthArray<const QVariant *, 8> ptrs(params.size());
    for (qsizetype i = 0; i < params.size(); ++i)
        ptrs[i] = &params[i];
    // The statement may still hold values from an earlier run, and those would stand in for the
    // ones this call does not give.
    if (int(ptrs.size()) < sqlite3_bind_parameter_count(st))
        sqlite3_clear_bindings(st);
    std::vector<std::string> texts;  // alive while the statement steps
    if ((rc = dcBindSqlite(st, ptrs.constData(), int(ptrs.size()), texts)) != SQLITE_OK) {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return engineError(rc);
    }
    rc = sqlite3_step(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        // The detailed code and the message are taken before the reset.
        rc = sqlite3_extended_errcode(handle_);
        const bool failed = engineError(rc);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return failed;
    }
    const int n = sqlite3_column_count(st);
    if (columns) {
        columns->clear();
        for (int c = 0; c < n; ++c)
            *columns << QString::fromUtf8(sqlite3_column_name(st, c));
    }
    if (rc == SQLITE_ROW) {
        row->resize(n);
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER:
                (*row)[c] = qlonglong(sqlite3_column_int64(st, c));
                break;
            case SQLITE_FLOAT:
                (*row)[c] = sqlite3_column_double(st, c);
                break;
            case SQLITE_TEXT:
                (*row)[c] = QString(reinterpret_cast<const QChar *>(sqlite3_column_text16(st, c)),
                                    sqlite3_column_bytes16(st, c) / int(sizeof(QChar)));
                break;
            case SQLITE_BLOB:
                (*row)[c] = QByteArray(static_cast<const char *>(sqlite3_column_blob(st, c)), sqlite3_column_bytes(st, c));
                break;
            default:
                break;
            }
        }
    }
    // The reset ends the read even if more rows would follow. Then the pointers into `texts` are
    // dropped, before it goes out of scope.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return true;
}

// Builds the array of pointers for the version below, so the values themselves are not copied.
bool DbConnection::execSqliteWrite(const QString &sql, const QVariantList &params, qint64 *rowId, DbStatus *status,
                                   ErrorPolicy policy)
{
    QVarLengthArray<const QVariant *, 32> ptrs(params.size());
    for (qsizetype i = 0; i < params.size(); ++i)
        ptrs[i] = &params[i];
    return execSqliteWrite(sql, ptrs.constData(), int(ptrs.size()), rowId, status, policy);
}

// One write on the handle's kept statement. Most SQLite writes end here: single rows, rows in bulk
// and new ids. It adds one to writes_ per run.
bool DbConnection::execSqliteWrite(const QString &sql, const QVariant *const *params, int count, qint64 *rowId,
                                   DbStatus *status, ErrorPolicy policy)
{
    if (status)
        *status = DbStatus();
    if (!open_ || !handle_) {
        if (status)
            *status = DbStatus::error(DbNotOpen, QStringLiteral("Veritabanı bağlantısı kapalı"));
        return false;
    }
    auto engineError = [&](int rc) { return sqliteFailed(rc, sql, status, policy); };
    int prepared = SQLITE_OK;
    sqlite3_stmt *st = sqliteCached(sql, &prepared);
    if (!st)
        return engineError(prepared);
    // Values bound by an earlier run must not linger in parameters this run
    // leaves out; texts point into sqliteText_, which only lives until the
    // next write.
    if (count < sqlite3_bind_parameter_count(st))
        sqlite3_clear_bindings(st);
    if (const int rc = dcBindSqlite(st, params, count, sqliteText_); rc != SQLITE_OK) {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return engineError(rc);
    }
    const int rc = sqlite3_step(st);
    // A row is a success too: an INSERT with RETURNING gives its row on the first step, and SQLite
    // has made all its changes by then. The reset below may therefore skip the rest.
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        const int ext = sqlite3_extended_errcode(handle_);
        const QString msg = QString::fromUtf8(sqlite3_errmsg(handle_));
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        QSqlError e(QString(), msg, QSqlError::StatementError, QString::number(ext));
        if (policy == ErrorPolicy::Report)
            markFailed();
        if (status)
            *status = statusFromError(e, sql);
        return false;
    }
    // The engine gives the key of the last inserted row on this handle, so the number means
    // something after an INSERT alone.
    if (rowId)
        *rowId = sqlite3_last_insert_rowid(handle_);
    // The bindings are left in place for speed; the next run binds over them, or clears them when
    // it brings fewer values.
    sqlite3_reset(st);
    ++writes_;
    return true;
}

// Finds the column a table numbers by itself, and the table's stored spelling. The pointer leads
// into the tables_ cache and is valid until the schema caches are dropped. Views and tables
// without such a column give null and a status.
const DbColumnInfo *DbConnection::counterColumn(const QString &tableIn, QString *canonical, DbStatus *status)
{
    if (!open_) {
        if (status)
            *status = DbStatus::error(DbNotOpen, QStringLiteral("Veritabanı bağlantısı kapalı"));
        return nullptr;
    }
    QString table = tableIn.trimmed();
    // The layer's texts may write names in square brackets, while the catalogue has them without.
    if (table.startsWith(QLatin1Char('[')) && table.endsWith(QLatin1Char(']')))
        table = table.mid(1, table.size() - 2);
    const DbTableInfo *info = tableInfo(table);
    if (!info || info->isView) {
        if (status)
            *status = DbStatus::error(DbNotFound, QStringLiteral("'%1' tablosu bulunamadı").arg(table));
        return nullptr;
    }
    for (const DbColumnInfo &c : info->columns) {
        if (c.autoIncrement) {
            *canonical = info->name;
            return &c;
        }
    }
    if (status)
        *status = DbStatus::error(DbFailed, QStringLiteral("'%1' tablosunun otomatik numaralı alanı yok").arg(info->name));
    return nullptr;
}

// Gets a new id by inserting a row of defaults and reading its key. The row is really there
// afterwards; the caller fills it, or undoes it with the transaction. Returns 0 on failure. A
// table with a required column that has no default cannot be served this way.
qint64 DbConnection::reserveId(const QString &tableIn, DbStatus *status)
{
    if (status)
        *status = DbStatus();
    auto it = reserveSql_.constFind(tableIn);
    // The finished text is kept under the name as the caller wrote it, so repeated calls need no
    // look into the catalogue. schemaChanged() clears it.
    if (it == reserveSql_.constEnd()) {
        QString table;
        const DbColumnInfo *col = counterColumn(tableIn, &table, status);
        if (!col)
            return 0;
        const QString key = SqlDialect::quoteName(col->name);
        QString sql = QStringLiteral("INSERT INTO ") + SqlDialect::quoteName(table) + QStringLiteral(" DEFAULT VALUES RETURNING ") + key;
        if (engine_ == DbEngine::Postgres)
            sql += QStringLiteral(", ") + key;
        it = reserveSql_.insert(tableIn, ReserveSql{sql, table});
    }
    // Copied out of the cache entry: running the statement can revive a lost session, which
    // empties reserveSql_ and would leave the iterator pointing nowhere.
    const QString sql = it->sql;
    const QString table = it->table;
    if (engine_ == DbEngine::Sqlite) {
        qint64 id = 0;
        if (!execSqliteWrite(sql, nullptr, 0, &id, status))
            return 0;
        return id;
    }
    QVariantList ret;
    if (!execPgWrite(sql, &ret, status))
        return 0;
    bool ok = false;
    const qint64 id = ret.isEmpty() ? 0 : ret[0].toLongLong(&ok);
    if (!ok || id <= 0) {
        if (status)
            *status = DbStatus::error(DbFailed, QStringLiteral("'%1' için yeni kayıt numarası alınamadı").arg(table));
        return 0;
    }
    return id;
}

// Reserves `count` ids, in ascending order on PostgreSQL by sorting. Either all are returned or
// the list is empty. Inside a caller's transaction a failure leaves the rows made so far to that
// transaction, whose level is marked.
bool DbConnection::reserveIds(const QString &tableIn, int count, QList<qint64> *ids, DbStatus *status)
{
    if (status)
        *status = DbStatus();
    ids->clear();
    if (count <= 0)
        return true;
    if (engine_ == DbEngine::Sqlite) {
        // Without a transaction around it each row would be committed on its own. One commit for
        // all is faster and lets a failure take back the whole reservation.
        const bool own = depth() == 0;
        if (own && !begin(status))
            return false;
        for (int i = 0; i < count; ++i) {
            const qint64 id = reserveId(tableIn, status);
            if (id <= 0) {
                ids->clear();
                if (own) {
                    DbStatus ignored;
                    (void)rollback(&ignored);  // the reservation's failure is the one reported
                }
                return false;
            }
            ids->append(id);
        }
        if (own && !commit(status)) {
            ids->clear();
            return false;
        }
        return true;
    }
    QString table;
    const DbColumnInfo *col = counterColumn(tableIn, &table, status);
    if (!col)
        return false;
    const QString key = SqlDialect::quoteName(col->name);
    DbRows rows;
    // A select without columns over generate_series gives `count` empty rows, and the server fills
    // each with defaults: one statement where SQLite needs a loop.
    if (!runRows(QStringLiteral("INSERT INTO ") + SqlDialect::quoteName(table) + QStringLiteral(" SELECT FROM generate_series(1, ") +
                     QString::number(count) + QStringLiteral(") RETURNING ") + key,
                 {}, &rows, status, ErrorPolicy::Report, true))
        return false;
    for (const QVector<QVariant> &r : rows.rows) {
        bool ok = false;
        const qint64 id = r.isEmpty() ? 0 : r.front().toLongLong(&ok);
        if (!ok || id <= 0)
            break;
        ids->append(id);
    }
    // Fewer ids than asked for counts as a failure. That covers a value that was not a positive
    // number, as the loop stops there.
    if (ids->size() != count) {
        ids->clear();
        if (status)
            *status = DbStatus::error(DbFailed, QStringLiteral("'%1' için yeni kayıt numaraları alınamadı").arg(table));
        return false;
    }
    // The server does not promise an order for the rows of RETURNING.
    std::sort(ids->begin(), ids->end());
    return true;
}

// Takes a lock by name that lasts until the outermost transaction ends; there is no call to
// release it earlier. It needs an open transaction, since without one the lock would be gone as
// soon as the statement ended.
bool DbConnection::lockForTransaction(const QString &name, DbStatus *status)
{
    if (status)
        *status = DbStatus();
    if (!open_) {
        if (status)
            *status = DbStatus::error(DbNotOpen, QStringLiteral("Veritabanı bağlantısı kapalı"));
        return false;
    }
    if (levels_.empty()) {
        if (status)
            *status = DbStatus::error(DbTransaction, QStringLiteral("'%1' kilidi için açık bir işlem (transaction) gerekir").arg(name));
        return false;
    }
    // The outermost level started with BEGIN IMMEDIATE, so this connection already holds the one
    // write lock of its file.
    if (engine_ == DbEngine::Sqlite)
        return true;
    // Case variants of a name are one name, as everywhere in the layer.
    return execEngine(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(?), hashtext(?))"),
                      {schema_, nameKey(name)}, status);
}

// Sets the number the table hands out next, but not below its highest key plus one. For next = 500
// and a highest key of 620 the next id is 621 on both engines.
bool DbConnection::seedCounter(const QString &tableIn, qint64 next, DbStatus *status)
{
    if (status)
        *status = DbStatus();
    QString table;
    const DbColumnInfo *col = counterColumn(tableIn, &table, status);
    if (!col)
        return false;
    if (next < 1) {
        if (status)
            *status = DbStatus::error(DbFailed, QStringLiteral("'%1' sayacı için geçersiz değer: %2").arg(table).arg(next));
        return false;
    }
    // A counter below the highest key would hand out numbers in use (the
    // record set takes the next number from the counter alone).
    const QString highest = QStringLiteral("COALESCE((SELECT MAX(%1) FROM %2), 0)")
                                .arg(SqlDialect::quoteName(col->name), SqlDialect::quoteName(table));
    if (engine_ == DbEngine::Sqlite) {
        // sqlite_sequence holds the last number given, hence next - 1: max(499, 620) = 620, and
        // the next row gets 621.
        QSqlQuery *q = execCached(QStringLiteral("UPDATE sqlite_sequence SET seq = max(?, %1) WHERE name = ?").arg(highest),
                                  {next - 1, table}, status);
        if (!q)
            return false;
        // Read before finish(), which ends the statement. 0 means that the table has no line in
        // sqlite_sequence yet, as SQLite makes one with the first insert; the INSERT below adds
        // it.
        const int changed = q->numRowsAffected();
        q->finish();
        if (changed > 0)
            return true;
        q = execCached(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, max(?, %1))").arg(highest),
                       {table, next - 1}, status);
        if (!q)
            return false;
        q->finish();
        return true;
    }
    // The server reads this argument as an identifier, so schema and table have to be quoted to
    // keep their capitals. The column's name in the same call is taken literally and goes in
    // unquoted.
    const QString rel = SqlDialect::quoteName(schema_) + QLatin1Char('.') + SqlDialect::quoteName(table);
    const QString sql =
        QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), GREATEST(CAST(? AS bigint), %1 + 1), false)").arg(highest);
    // The closing false in setval means that the value itself is given out next: GREATEST(500, 620
    // + 1) = 621.
    QSqlQuery *q = execCached(sql, {rel, col->name, next}, status);
    if (!q)
        return false;
    q->finish();
    return true;
}

// Drops everything derived from the catalogue: translated texts, names, table descriptions, and
// statements prepared on either engine. Pointers from tableInfo() and queries from execCached()
// are invalid afterwards. The names are read again at the next lookup.
void DbConnection::schemaChanged()
{
    rewriteCache_.clear();
    reserveSql_.clear();
    pgQualifiers_.clear();
    names_.clear();
    columns_.clear();
    anyColumn_.clear();
    namesLoaded_ = false;
    tables_.clear();
    queryCache_.clear();
    finalizeStatements();
    if (pg_)
        pg_->forgetStatements();
}

// Called after a table was made, to add it to the known names and spare a full read of the
// catalogue. When the names were not loaded, or the key is taken already, everything is dropped
// and the next lookup reads it again.
void DbConnection::tableAdded(const QString &table, const std::vector<DbColumnInfo> &cols)
{
    const QString tk = nameKey(table);
    // Another table of the same name in other letters: the catalogue settles it.
    const bool keep = namesLoaded_ && !names_.contains(tk);
    // Moved aside before schemaChanged(), which would clear them, and put back after it. `keep`
    // had to be worked out while the names were still in place.
    auto names = std::move(names_);
    auto columns = std::move(columns_);
    auto any = std::move(anyColumn_);
    schemaChanged();
    if (!keep)
        return;
    names_ = std::move(names);
    columns_ = std::move(columns);
    anyColumn_ = std::move(any);
    namesLoaded_ = true;
    names_.insert(tk, table);
    QHash<QString, QString> &own = columns_[tk];
    for (const DbColumnInfo &c : cols) {
        const QString ck = nameKey(c.name);
        own.insert(ck, c.name);
        // The first spelling seen for a column name stays, in the same way as in loadNames().
        if (!anyColumn_.contains(ck))
            anyColumn_.insert(ck, c.name);
    }
}

// Reads the stored spelling of the connection's tables, views and columns in one query. spelling()
// calls it at the first lookup after the caches were dropped.
void DbConnection::loadNames()
{
    namesLoaded_ = true;
    names_.clear();
    columns_.clear();
    anyColumn_.clear();
    if (!open_)
        return;
    if (revivable())
        (void)revive();
    QSqlQuery q(database());
    q.setForwardOnly(true);
    // The left joins keep a relation without columns in the result; its row has an empty column
    // name, which the loop below skips after noting the table.
    const QString sql = engine_ == DbEngine::Sqlite
                            ? QStringLiteral("SELECT m.name, p.name FROM sqlite_master m LEFT JOIN pragma_table_info(m.name) p "
                                             "WHERE m.type IN ('table','view')")
                            : QStringLiteral("SELECT c.relname, a.attname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                             "LEFT JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
                                             "WHERE n.nspname = current_schema() AND c.relkind IN ('r','v','m','p')");
    if (!q.exec(sql)) {
        // Not a schema without tables: read again next time (and a lost
        // session is marked, so that callers can say so).
        namesLoaded_ = false;
        (void)statusFromError(q.lastError(), sql);
        q = QSqlQuery();
        static thread_local bool again = false;  // once more, never in a loop
        if (!again && revivable() && revive()) {
            again = true;
            loadNames();
            again = false;
        }
        return;
    }
    while (q.next()) {
        const QString t = q.value(0).toString();
        const QString tk = nameKey(t);
        names_.insert(tk, t);
        const QString c = q.value(1).toString();
        if (c.isEmpty())
            continue;
        const QString ck = nameKey(c);
        // Kept twice: under its table for exact lookups, and in anyColumn_ for names whose table
        // is not known.
        columns_[tk].insert(ck, c);
        if (!anyColumn_.contains(ck))
            anyColumn_.insert(ck, c);
    }
}

// A table or view of that name comes first, and a column of any table second. An empty string
// means that the catalogue does not know the name.
QString DbConnection::canonicalName(const QString &name)
{
    const QString t = spelling(name, QString());
    return t.isEmpty() ? spelling(name, QStringLiteral("*")) : t;
}

// `table` chooses where to look: empty means the names of tables and views, "*" means the columns
// of all tables, and another value means the columns of that table. Unknown names give an empty
// string.
QString DbConnection::spelling(const QString &name, const QString &table)
{
    if (!namesLoaded_)
        loadNames();
    const QString k = nameKey(name);
    if (table.isEmpty())
        return names_.value(k);
    if (table == QLatin1String("*"))
        return anyColumn_.value(k);
    const auto it = columns_.constFind(nameKey(table));
    return it == columns_.constEnd() ? QString() : it->value(k);
}

bool DbConnection::tableExists(const QString &table) { return tableInfo(table) != nullptr; }

// Lists the tables in order of name, without the engine's own and the layer's dal_ tables. The
// underscore in the patterns is escaped because LIKE takes it for any character; a table named
// "dalga" thus stays in the list. A failed read gives an empty list.
QStringList DbConnection::tableNames(bool withViews)
{
    QStringList out;
    if (!open_)
        return out;
    QSqlQuery q(database());
    q.setForwardOnly(true);
    const QString sql = engine_ == DbEngine::Sqlite
                            ? QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table'%1) AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                                             "AND name NOT LIKE 'dal\\_%' ESCAPE '\\' ORDER BY name")
                                  .arg(withViews ? QStringLiteral(",'view'") : QString())
                            : QStringLiteral("SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                             "WHERE n.nspname = current_schema() AND c.relkind IN ('r','p'%1) AND c.relname NOT LIKE 'dal\\_%' "
                                             "ORDER BY c.relname")
                                  .arg(withViews ? QStringLiteral(",'v','m'") : QString());
    if (q.exec(sql))
        while (q.next())
            out << q.value(0).toString();
    return out;
}

namespace {

// A catalogue read: on PostgreSQL in one round trip when the session is free
// for it, else through the driver.
bool dcCatalogRows(QSqlDatabase &db, const QString &sql, const QVariantList &params, DbRows *out)
{
    out->clear();
    if (PgSession::fetch(PgSession::handleOf(db), sql, params, out))
        return true;
    out->clear();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant &v : params)
        q.addBindValue(v);
    if (!q.exec())
        return false;
    dcReadRows(q, out);
    return true;
}

// The description of columns on PostgreSQL, from the catalogue: name, type,
// not null, default, primary key, auto number, the relation's kind, and the
// relation's name; `where` picks the relations of the connection's schema.
QString dcPgColumnsSql(const QString &where)
{
    return QStringLiteral(
               "SELECT a.attname, format_type(a.atttypid, a.atttypmod), a.attnotnull, pg_get_expr(d.adbin, d.adrelid), "
               "COALESCE((SELECT true FROM pg_index i WHERE i.indrelid = c.oid AND i.indisprimary AND a.attnum = ANY(i.indkey)), false), "
               "a.attidentity <> '' OR pg_get_expr(d.adbin, d.adrelid) LIKE 'nextval(%', c.relkind, c.relname "
               "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
               "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
               "LEFT JOIN pg_attrdef d ON d.adrelid = c.oid AND d.adnum = a.attnum "
               "WHERE n.nspname = current_schema() AND ") +
           where;
}

// One row of that description added to `info`.
void dcPgColumn(const QVector<QVariant> &v, DbTableInfo *info)
{
    // Reads the values by position, so it has to match the order of the select list above.
    DbColumnInfo c;
    c.name = v.value(0).toString();
    const QString type = v.value(1).toString();
    c.logicalType = dcLogicalFromDecl(type);
    // The prefix is 18 characters long, so "character varying(50)" leaves "50)", and without the
    // bracket 50. Other types keep the size they had.
    if (type.startsWith(QLatin1String("character varying(")))
        c.size = type.mid(18).chopped(1).toInt();
    c.required = v.value(2).toBool();
    const QString def = v.value(3).toString();
    c.primaryKey = v.value(4).toBool();
    c.autoIncrement = v.value(5).toBool();
    // The default of an auto-numbered column is the call that draws the next number, not a value
    // to show or to fill in.
    if (!c.autoIncrement)
        c.defaultValue = dcParseDefault(def);
    info->isView = v.value(6).toString() == QLatin1String("v");
    info->columns.push_back(c);
}

// A row of dal_columns (col, ltype, size from column `at` on) over the
// engine's own type of that column.
void dcRecordedColumn(const QVector<QVariant> &v, int at, DbTableInfo *info)
{
    // A record for a column the table no longer has is passed over.
    const int i = info->columnIndex(v.value(at).toString());
    if (i >= 0) {
        info->columns[size_t(i)].logicalType = v.value(at + 1).toString();
        info->columns[size_t(i)].size = v.value(at + 2).toInt();
    }
}

}  // namespace

// Fills tables_ for all PostgreSQL tables with two reads, where tableInfo() needs some for each
// table. Entries that exist stay, and pointers to them with it. Views are left out, since
// tableInfo() has more to find out about them. On a failed read nothing is added.
void DbConnection::describeTables()
{
    if (!open_ || engine_ != DbEngine::Postgres)
        return;
    // Relations whose names only differ in letter case are left to tableInfo(),
    // which settles the spelling.
    QSqlDatabase db = database();
    DbRows rows, recorded;
    if (!dcCatalogRows(db, dcPgColumnsSql(QStringLiteral("c.relkind IN ('r', 'p') ORDER BY c.relname, a.attnum")), {},
                       &rows) ||
        !dcCatalogRows(db, QStringLiteral("SELECT tbl, col, ltype, size FROM dal_columns ORDER BY tbl"), {}, &recorded))
        return;
    QHash<QString, std::shared_ptr<DbTableInfo>> found;
    QSet<QString> clashing;
    for (const QVector<QVariant> &v : rows.rows) {
        const QString name = v.value(7).toString();
        const QString key = nameKey(name);
        auto &info = found[key];
        if (!info) {
            info = std::make_shared<DbTableInfo>();
            info->name = name;
        } else if (info->name != name) {
            clashing.insert(key);
        }
        dcPgColumn(v, info.get());
    }
    for (const QVector<QVariant> &v : recorded.rows) {
        const auto it = found.constFind(nameKey(v.value(0).toString()));
        // Compared by the exact name too, so the record of one table does not land on another that
        // differs in letter case.
        if (it != found.constEnd() && (*it)->name == v.value(0).toString())
            dcRecordedColumn(v, 1, it->get());
    }
    for (auto it = found.begin(); it != found.end(); ++it)
        if (!clashing.contains(it.key()) && !tables_.contains(it.key()))
            tables_.insert(it.key(), it.value());
}

// Describes a table or view, from the cache or from the catalogue. The pointer belongs to tables_
// and ends with the next change of the schema or of the table's recorded columns. Null means
// unknown, closed or unreadable; such an answer is not cached, so a later call looks again.
const DbTableInfo *DbConnection::tableInfo(const QString &tableIn)
{
    if (!open_)
        return nullptr;
    const QString key = nameKey(tableIn);
    const auto it = tables_.constFind(key);
    if (it != tables_.constEnd())
        return it->get();
    const QString table = canonicalName(tableIn);
    if (table.isEmpty())
        return nullptr;
    auto info = std::make_shared<DbTableInfo>();
    info->name = table;
    QSqlDatabase db = database();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (engine_ == DbEngine::Sqlite) {
        q.prepare(QStringLiteral("SELECT type, sql FROM sqlite_master WHERE name = ? AND type IN ('table','view')"));
        q.addBindValue(table);
        QString createSql;
        if (q.exec() && q.next()) {
            info->isView = q.value(0).toString() == QLatin1String("view");
            createSql = q.value(1).toString();
        } else {
            return nullptr;
        }
        q.finish();
        // SQLite does not list AUTOINCREMENT among a column's properties, so it is looked for in
        // the text of the CREATE statement.
        const bool autoinc = createSql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
        q.prepare(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)"));
        q.addBindValue(table);
        int pkCount = 0;
        if (q.exec()) {
            while (q.next()) {
                DbColumnInfo c;
                c.name = q.value(0).toString();
                c.logicalType = dcLogicalFromDecl(q.value(1).toString());
                c.required = q.value(2).toInt() != 0;
                c.defaultValue = dcParseDefault(q.value(3).toString());
                c.primaryKey = q.value(4).toInt() > 0;
                if (c.primaryKey)
                    ++pkCount;
                info->columns.push_back(c);
            }
        }
        // The keyword is allowed on a single integer primary key alone. The loop runs after all
        // columns are read, as the number of key columns is known then.
        for (DbColumnInfo &c : info->columns)
            if (c.primaryKey && pkCount == 1 && c.logicalType == QLatin1String("LNG") && autoinc)
                c.autoIncrement = true;
    } else {
        DbRows rows;
        if (!dcCatalogRows(db, dcPgColumnsSql(QStringLiteral("c.relname = ? ORDER BY a.attnum")), {table}, &rows))
            return nullptr;
        for (const QVector<QVariant> &v : rows.rows)
            dcPgColumn(v, info.get());
        // No rows from the catalogue query means that the relation is not there, or has no columns
        // to work with.
        if (info->columns.empty())
            return nullptr;
    }
    // the layer's own record of logical types and sizes
    DbRows recorded;
    // Comes after the engine's own types, so the recorded ones win. If this read fails the
    // description is still used, with the engine's types.
    if (dcCatalogRows(db, QStringLiteral("SELECT col, ltype, size FROM dal_columns WHERE tbl = ?"), {table}, &recorded)) {
        for (const QVector<QVariant> &v : recorded.rows)
            dcRecordedColumn(v, 0, info.get());
    }
    if (info->isView)
        readViewWriting(*this, *info);
    tables_.insert(key, info);
    return info.get();
}

bool DbConnection::recordColumn(const QString &table, const DbColumnInfo &col, DbStatus *status)
{
    return recordColumns(table, {col}, status);
}

// Writes the logical types and sizes of columns into dal_columns, replacing earlier records. It
// runs in the caller's transaction if there is one; a failure in a later group leaves the groups
// before it in place.
bool DbConnection::recordColumns(const QString &table, const std::vector<DbColumnInfo> &cols, DbStatus *status)
{
    // A column named twice keeps its last record, as one statement each would;
    // a statement may not update one row twice.
    std::vector<const DbColumnInfo *> last;
    QHash<QString, size_t> at;
    for (const DbColumnInfo &c : cols) {
        const QString k = nameKey(c.name);
        if (const auto it = at.constFind(k); it != at.constEnd()) {
            last[*it] = &c;
        } else {
            at.insert(k, last.size());
            last.push_back(&c);
        }
    }
    constexpr size_t chunk = 200;  // 800 parameters, far below either engine's limit
    bool ok = true;
    for (size_t from = 0; ok && from < last.size(); from += chunk) {
        const size_t n = std::min(chunk, last.size() - from);
        QStringList rows;
        QVariantList params;
        for (size_t i = from; i < from + n; ++i) {
            rows << QStringLiteral("(?, ?, ?, ?)");
            params << table << last[i]->name << last[i]->logicalType << last[i]->size;
        }
        const QString values = rows.join(QStringLiteral(", "));
        const QString sql = engine_ == DbEngine::Sqlite
                                ? QStringLiteral("INSERT OR REPLACE INTO dal_columns (tbl, col, ltype, size) VALUES ") + values
                                : QStringLiteral("INSERT INTO dal_columns (tbl, col, ltype, size) VALUES ") + values +
                                      QStringLiteral(" ON CONFLICT (tbl, col) DO UPDATE SET ltype = EXCLUDED.ltype, size = EXCLUDED.size");
        ok = execEngine(sql, params, status);
    }
    // The description is dropped on failure too, since a part of the records may have been
    // written. The next tableInfo() reads them again.
    tables_.remove(nameKey(table));
    return ok;
}

void DbConnection::forgetColumns(const QString &table)
{
    DbStatus st;
    // The cache entry goes either way; a row left behind is rewritten when the
    // table's columns are recorded again.
    (void)execEngine(QStringLiteral("DELETE FROM dal_columns WHERE tbl = ?"), {table}, &st, ErrorPolicy::Swallow);
    tables_.remove(nameKey(table));
}

QString DbConnection::qualifier() const { return SqlDialect::qualifierFor(path_); }

// Gives the prefix that reaches another data file from this connection: its schema on PostgreSQL,
// or an attached alias on SQLite, attaching the file if needed. An empty result means that the
// file is not there or cannot be reached now.
QString DbConnection::resolveQualifier(const QString &path)
{
    if (path.isEmpty())
        return QString();
    if (engine_ == DbEngine::Postgres) {
        // A schema keeps its name for the life of its database: the
        // catalogue is asked once, not at every cross-file statement.
        const QString key = databaseKey(path);
        const auto it = pgQualifiers_.constFind(key);
        if (it != pgQualifiers_.constEnd())
            return *it;
        DbStatus st;
        const QString schema = pgSchemaForKey(pgServer(), key, &st);
        // Not cached, so a database created later is found by the next statement.
        if (schema.isEmpty())
            return QString();
        const QString quoted = SqlDialect::quoteName(schema);
        pgQualifiers_.insert(key, quoted);
        return quoted;
    }
    const QString abs = QFileInfo(path).absoluteFilePath();
    if (abs == QFileInfo(path_).absoluteFilePath())
        return QStringLiteral("main");
    for (auto it = attachments_.begin(); it != attachments_.end(); ++it) {
        if (it->path == abs) {
            // A file that was marked for detaching is in use again, so the mark is taken off. It
            // also moves to the front as the one used last.
            it->released = false;
            attachments_.splice(attachments_.begin(), attachments_, it);
            return SqlDialect::quoteName(attachments_.front().alias);
        }
    }
    // ATTACH would create a missing file as an empty database, so its existence is tested first.
    if (!QFileInfo(abs).isFile())
        return QString();
    // Least recently used files are detached outside transactions.
    while (int(attachments_.size()) >= dcMaxAttached) {
        // SQLite cannot detach inside a transaction. With nine files attached, a tenth cannot be
        // reached until the transaction ends.
        if (!levels_.empty())
            return QString();
        const Attachment last = attachments_.back();
        runControl(QStringLiteral("DETACH DATABASE %1").arg(SqlDialect::quoteName(last.alias)), nullptr);
        attachments_.pop_back();
    }
    // The number goes up with each attempt and is not used again, so a text that still names an
    // old alias cannot reach another file.
    const QString alias = QStringLiteral("a%1").arg(++attachCounter_);
    QSqlQuery q(database());
    q.prepare(QStringLiteral("ATTACH DATABASE ? AS %1").arg(SqlDialect::quoteName(alias)));
    // The path is bound as a value, so quotes in a folder's name need no treatment.
    q.addBindValue(abs);
    if (!q.exec())
        return QString();
    attachments_.push_front(Attachment{abs, alias});
    return SqlDialect::quoteName(alias);
}

// Marks the file and no more. The detaching itself is done by detachReleased() before the next
// outermost transaction, and a use in between takes the mark off again. On PostgreSQL there is
// nothing to give back.
void DbConnection::releaseAttachment(const QString &path)
{
    if (engine_ != DbEngine::Sqlite || path.isEmpty())
        return;
    const QString abs = QFileInfo(path).absoluteFilePath();
    for (Attachment &a : attachments_)
        if (a.path == abs)
            a.released = true;
}

// A DETACH that fails, for instance while a statement still reads the file, leaves the entry in
// the list. It is tried again at the next transaction.
void DbConnection::detachReleased()
{
    for (auto it = attachments_.begin(); it != attachments_.end();) {
        if (it->released && runControl(QStringLiteral("DETACH DATABASE %1").arg(SqlDialect::quoteName(it->alias)), nullptr))
            it = attachments_.erase(it);
        else
            ++it;
    }
}

namespace {

// What a select needs and nothing more; a function that reaches outside
// the statement is refused by name.
int dcReadOnlyAuthorizer(void *, int action, const char *, const char *name, const char *, const char *)
{
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_FUNCTION: {
        static const char *const refused[] = {"load_extension", "readfile", "writefile", "edit", "fts3_tokenizer"};
        for (const char *r : refused)
            if (name && sqlite3_stricmp(name, r) == 0)
                return SQLITE_DENY;
        return SQLITE_OK;
    }
    default:
        return SQLITE_DENY;
    }
}

}  // namespace

// Runs a query that may come from outside the program's own texts and refuses it if it would
// change anything. On SQLite an authorizer checks the statement while it is prepared; on
// PostgreSQL the server enforces a read-only transaction.
bool DbConnection::readOnlyRows(const QString &layerSql, const QVariantList &params, DbRows *out, DbStatus *status)
{
    if (out)
        out->clear();
    if (!open_) {
        if (status)
            *status = DbStatus::error(DbNotOpen, QStringLiteral("Veritabanı bağlantısı kapalı"));
        return false;
    }
    QString sql;
    if (!rewriteOrFail(layerSql, &sql, status, ErrorPolicy::Report))
        return false;
    const auto refused = [&](const DbStatus &st) {
        // A status without a code would look like success, so it is turned into DbFailed.
        if (status)
            *status = DbStatus::error(st.code == DbOk ? DbFailed : st.code,
                                      QStringLiteral("Yalnız okuyan bir sorguda yazma, şema değişikliği ya da dosya "
                                                     "bağlama yapılamaz: ") + st.message);
        return false;
    };
    if (engine_ == DbEngine::Sqlite) {
        if (!handle_)
            return refused(DbStatus::error(DbFailed, QStringLiteral("veritabanı tutamacı yok")));
        // Setting the authorizer expires the prepared statements, so a
        // statement kept from an earlier run is checked again as well.
        sqlite3_set_authorizer(handle_, dcReadOnlyAuthorizer, nullptr);
        DbStatus st;
        const bool ok = runRows(sql, params, out, &st, ErrorPolicy::Report, false);
        // Taken off before the result is looked at, and nothing returns in between: left in place,
        // it would refuse each later write on this connection.
        sqlite3_set_authorizer(handle_, nullptr, nullptr);
        if (!ok)
            return refused(st);
        return true;
    }
    // A level of its own, set read-only and always rolled back: a
    // savepoint inside an open transaction, which gets its mode back. A
    // unit, so that no statement savepoint of its own is released after the
    // SET: a released subtransaction hands its parent's mode back.
    DbStatus st;
    if (!beginUnit(&st))
        return refused(st);
    // Set and checked on the path the statement takes: a guard that did not
    // take refuses the statement rather than let it run unguarded.
    DbRows mode;
    // SET LOCAL ends with the transaction or the savepoint rollback, so the session's own mode is
    // not touched. The two calls are chained, so the check is made after the SET has succeeded.
    bool ok = runRows(QStringLiteral("SET LOCAL transaction_read_only = on"), {}, nullptr, &st, ErrorPolicy::Report, false)
        && runRows(QStringLiteral("SHOW transaction_read_only"), {}, &mode, &st, ErrorPolicy::Report, false);
    if (ok && (mode.rows.size() != 1 || mode.rows.front().value(0).toString() != QLatin1String("on"))) {
        ok = false;
        st = DbStatus::error(DbFailed, QStringLiteral("salt okunur işlem açılamadı"));
    }
    if (ok)
        ok = runRows(sql, params, out, &st, ErrorPolicy::Report, false);
    DbStatus back;
    // Runs on success and on failure. It takes the mark of a failed query away with the level, so
    // the caller's transaction is not failed by it. rollback() also empties the schema caches, so
    // pointers into them do not outlast this method.
    rollback(&back);
    if (!ok)
        return refused(st);
    return true;
}

}  // namespace qx
