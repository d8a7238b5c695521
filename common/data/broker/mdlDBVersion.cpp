/*
 * Reads and writes the one-row dal_header table that gives a database its identity and schema
 * version, for SQLite files and PostgreSQL schemas alike. Calls on an open connection go through
 * verValue and verWrite, and the latter makes the table first when it is missing; calls on a path
 * open a connection or handle of their own and close it again. A version passes through
 * normalizeVersion both when written and when read, so callers compare texts of one shape.
 * Versions read from data files stay in a process-wide map behind a mutex, and loadVersionCache
 * and saveVersionCache carry that map from one run to the next.
 */
#include "common/data/broker/mdlDBVersion.h"

#include "common/data/mdlDatabaseAdo.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QSaveFile>
#include <QtCore/QRandomGenerator>
#include <QtCore/QRegularExpression>
#include <QtCore/QUuid>

#include <sqlite3.h>

namespace mdlDBVersion {

namespace {

const QString &verEmptyVersion()
{
    static const QString v = QStringLiteral("00.00.0000");
    return v;
}

bool verHasHeader(const qx::DbConnectionPtr &cn)
{
    return cn && cn->isOpen() && cn->tableExists(QStringLiteral("dal_header"));
}

// The column goes into the statement as text, since a name cannot be a bound parameter, so it has
// to be a fixed name from this code. No header, a failed statement and an empty table all give an
// invalid QVariant, which toString() turns into an empty text.
QVariant verValue(const qx::DbConnectionPtr &cn, const QString &column)
{
    if (!verHasHeader(cn))
        return QVariant();
    QSqlQuery q;
    qx::DbStatus st;
    if (!cn->execEngine(QStringLiteral("SELECT \"%1\" FROM \"dal_header\"").arg(column), {}, &st,
                        qx::ErrorPolicy::Report, &q))
        return QVariant();
    return q.next() ? q.value(0) : QVariant();
}

bool verWrite(const qx::DbConnectionPtr &cn, const QString &column, const QString &value)
{
    if (!ensureHeader(cn))
        return false;
    qx::DbStatus st;
    // There is no WHERE because the table is kept to one row; with more rows all of them would
    // take the value.
    return cn->execEngine(QStringLiteral("UPDATE \"dal_header\" SET \"%1\" = ?").arg(column), {value}, &st);
}

}  // namespace

qx::DbEngine engine()
{
    return mdlDatabaseAdo::DBTur() == 1 ? qx::DbEngine::Postgres : qx::DbEngine::Sqlite;
}

void setEngine(qx::DbEngine e) { mdlDatabaseAdo::DBTurSet(e == qx::DbEngine::Postgres ? 1 : 0); }

QString normalizeVersion(const QString &text)
{
    // Only the shape is tested, not the ranges: " 12.03.2024 " comes back trimmed, 99.99.9999
    // passes, and 1.3.2024 gives 00.00.0000.
    static const QRegularExpression re(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d\\d\\d\\d$"));
    const QString t = text.trimmed();
    return re.match(t).hasMatch() ? t : verEmptyVersion();
}

bool ensureHeader(const qx::DbConnectionPtr &cn)
{
    if (!cn || !cn->isOpen())
        return false;
    if (verHasHeader(cn))
        return true;
    qx::DbStatus st;
    const bool pg = cn->engine() == qx::DbEngine::Postgres;
    const QString text = pg ? QStringLiteral("text") : QStringLiteral("TEXT");
    const QString real = pg ? QStringLiteral("double precision") : QStringLiteral("REAL");
    const QString ddl = QStringLiteral("CREATE TABLE \"dal_header\" (\"db_id\" %1, \"version\" %1, "
                                       "\"password\" %1, \"created_at\" %2)")
                            .arg(text, real);
    if (!cn->execEngine(ddl, {}, &st))
        return false;
    // The password column stays empty by design.
    const double now = double(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
    // created_at is a count of days from 30 December 1899, so 1 January 1900 would be stored as
    // 2.0.
    const bool ok = cn->execEngine(
        QStringLiteral("INSERT INTO \"dal_header\" (\"db_id\", \"version\", \"password\", \"created_at\") "
                       "VALUES (?, ?, '', ?)"),
        {QUuid::createUuid().toString(QUuid::WithoutBraces), verEmptyVersion(), now}, &st);
    // Runs even after a failed INSERT, because the CREATE TABLE before it has already changed the
    // schema.
    cn->schemaChanged();
    return ok;
}

QString versionOf(const qx::DbConnectionPtr &cn)
{
    return normalizeVersion(verValue(cn, QStringLiteral("version")).toString());
}

bool writeVersion(const qx::DbConnectionPtr &cn, const QString &version)
{
    return verWrite(cn, QStringLiteral("version"), normalizeVersion(version));
}

QString identityOf(const qx::DbConnectionPtr &cn)
{
    return verValue(cn, QStringLiteral("db_id")).toString();
}

bool writeIdentity(const qx::DbConnectionPtr &cn, const QString &identity)
{
    const QString id = identity.trimmed().isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces)
                                                    : identity.trimmed();
    return verWrite(cn, QStringLiteral("db_id"), id);
}

namespace {

// The version of a database read with the least work: on SQLite the file
// opened read-only on a handle of its own (no functions, no names of the
// layer, no journal change); on PostgreSQL one statement on a session of
// the server. "" and false when the database or its header is missing or
// unreadable.
bool verRead(const QString &path, qx::DbEngine e, QString *version)
{
    static const char kSelect[] = "SELECT \"version\" FROM \"dal_header\"";
    if (e != qx::DbEngine::Sqlite) {
        if (!qx::DbConnection::exists(path, e))
            return false;
        qx::DbStatus st;
        const qx::DbConnectionPtr cn = qx::DbConnection::open(path, e, &st);
        if (!cn)
            return false;
        qx::DbRows r;
        const bool ok = cn->execRows(QString::fromLatin1(kSelect), {}, &r, &st, qx::ErrorPolicy::Swallow);
        cn->close();
        if (ok && !r.rows.empty())
            *version = r.rows.front().value(0).toString();
        return ok;
    }
    if (!QFileInfo(path).isFile())
        return false;
    sqlite3 *db = nullptr;
    bool ok = false;
    // The handle never leaves this call, so SQLite's own locking of it between threads is not
    // needed.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) ==
        SQLITE_OK) {
        sqlite3_busy_timeout(db, qx::DbConnection::busyTimeoutMs());
        sqlite3_stmt *q = nullptr;
        if (sqlite3_prepare_v2(db, kSelect, -1, &q, nullptr) == SQLITE_OK) {
            const int rc = sqlite3_step(q);
            // A header table without a row (SQLITE_DONE) counts as read, so 00.00.0000 is kept for
            // that file. An error, such as a lock that outlasts the busy timeout, leaves ok false.
            ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
            // The bytes are copied into the QString here because finalizing the statement below
            // ends the life of SQLite's buffer.
            if (rc == SQLITE_ROW && sqlite3_column_type(q, 0) != SQLITE_NULL)
                *version = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(q, 0)),
                                             sqlite3_column_bytes(q, 0));
        }
        sqlite3_finalize(q);
    }
    // Stands outside the success branch because sqlite3_open_v2 usually hands out a handle even
    // when it fails; closing a null one does nothing.
    sqlite3_close(db);
    return ok;
}

// What tells that a data file changed: its size and change time; "" on
// PostgreSQL (a schema has neither) and for a missing file.
QString verStamp(const QString &path, qx::DbEngine e)
{
    if (e != qx::DbEngine::Sqlite)
        return {};
    const QFileInfo fi(path);
    if (!fi.isFile())
        return {};
    return QStringLiteral("%1:%2").arg(fi.size()).arg(fi.lastModified().toMSecsSinceEpoch());
}

// One entry of the version map, whose key is the path exactly as the caller spelled it. The
// version holds as long as the file still gives the same stamp.
struct KeptVersion
{
    QString stamp, version;
};

QMutex &verCacheMutex()
{
    static QMutex m;
    return m;
}

// Hold verCacheMutex() for as long as the reference or an iterator into the map is in use.
QHash<QString, KeptVersion> &verCache()
{
    static QHash<QString, KeptVersion> c;
    return c;
}

}  // namespace

QString puDbVersion_str(const QString &path)
{
    if (path.isEmpty())
        return verEmptyVersion();
    const qx::DbEngine e = engine();
    // The stamp is taken before the read. A file that changes in between is then kept under its
    // old stamp, fails the comparison next time and is read again.
    const QString stamp = verStamp(path, e);
    if (!stamp.isEmpty()) {
        QMutexLocker l(&verCacheMutex());
        const auto it = verCache().constFind(path);
        if (it != verCache().constEnd() && it->stamp == stamp)
            return it->version;
    }
    QString read;
    const bool ok = verRead(path, e, &read);
    const QString version = normalizeVersion(read);
    // A file that could not be read is read again next time.
    if (!stamp.isEmpty() && ok) {
        QMutexLocker l(&verCacheMutex());
        verCache().insert(path, KeptVersion{stamp, version});
    }
    return version;
}

void loadVersionCache(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return;
    QMutexLocker l(&verCacheMutex());
    // One file a line: stamp, version, path, separated by tabs.
    while (!f.atEnd()) {
        // A path with a tab in it gives more than three parts, so its line is passed over and the
        // file is read again when asked for.
        const QList<QByteArray> parts = f.readLine().trimmed().split('\t');
        if (parts.size() != 3)
            continue;
        const QString path = QString::fromUtf8(parts[2]);
        // Stamps are not compared with the files here; puDbVersion_str does that on first use, so
        // an outdated line costs one read.
        if (!verCache().contains(path))
            verCache().insert(path, KeptVersion{QString::fromUtf8(parts[0]), normalizeVersion(QString::fromUtf8(parts[1]))});
    }
}

void forgetVersionCache()
{
    QMutexLocker l(&verCacheMutex());
    verCache().clear();
}

bool saveVersionCache(const QString &file)
{
    QByteArray out;
    {
        QMutexLocker l(&verCacheMutex());
        for (auto it = verCache().constBegin(); it != verCache().constEnd(); ++it)
            out += it->stamp.toUtf8() + '\t' + it->version.toUtf8() + '\t' + it.key().toUtf8() + '\n';
    }
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSaveFile f(file);
    // QSaveFile replaces the target in commit(), so a failed or short write leaves the previous
    // file in place.
    return f.open(QIODevice::WriteOnly) && f.write(out) == out.size() && f.commit();
}

bool puDbIdWrite(const QString &path, const QString &identity)
{
    if (path.isEmpty() || !qx::DbConnection::exists(path, engine()))
        return false;
    qx::DbStatus st;
    const qx::DbConnectionPtr cn = qx::DbConnection::open(path, engine(), &st);
    if (!cn)
        return false;
    const bool ok = writeIdentity(cn, identity);
    cn->close();
    return ok;
}

QString puDbNewPassword_str()
{
    // I, O, l, 0 and 1 are left out, being easily mistaken for one another, which leaves 57
    // characters to draw from.
    static const QString chars =
        QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789");
    QString out;
    for (int i = 0; i < 16; ++i)
        out += chars.at(QRandomGenerator::system()->bounded(chars.size()));
    return out;
}

qx::DbConnectionPtr puCnOpen_ado(const qx::DbConnectionPtr &cn)
{
    if (!cn)
        return nullptr;
    // Takes the engine of the given connection and not the current setting, so the second
    // connection matches the first even after setEngine.
    return qx::DbConnection::open(cn->path(), cn->engine());
}

qx::DbConnectionPtr puCnOpen_ado(const QString &path)
{
    if (path.isEmpty())
        return nullptr;
    return qx::DbConnection::open(path, engine());
}

}  // namespace mdlDBVersion
