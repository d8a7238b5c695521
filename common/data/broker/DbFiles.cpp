/*
 * Lets callers treat databases as files in folders on both engines. On SQLite a database is a real
 * file; on PostgreSQL it is a catalogue entry whose key comes from its path, and a folder is a
 * shared key prefix. The public functions check their paths and, before changing anything, close
 * the program's connections to the places affected. Copies and exports are written under a ".part"
 * name and moved into place when complete. Failures come back as a DbStatus, and where a function
 * returns a bool or a list, its optional status tells "nothing there" from "could not look".
 */
#include "common/data/broker/DbFiles.h"

#include "common/data/DbSchema.h"
#include "common/data/PgSupport.h"
#include "common/data/broker/PathNames.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTool.h"
#include "common/helpers/mdlTracing.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>
#include <QtSql/QSqlQuery>

#include <algorithm>

namespace DbFiles {

namespace {

using qx::DbStatus;

bool dfPg() { return mdlDBVersion::engine() == qx::DbEngine::Postgres; }

// Gives one spelling to compare and cut: "data\2023\..\2024\" becomes "data/2024", without the
// closing slash.
QString dfClean(const QString &path)
{
    return QDir::cleanPath(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')));
}

// The catalogue prefix of the databases under a folder ("" for the data root).
QString dfFolderKey(const QString &folder)
{
    // The closing slash keeps "firma/" from matching a neighbour such as "firma2/ana.db", and lets
    // callers cut the prefix off a key without a slash left in front. Since "" covers the whole
    // data root, functions that move or drop by prefix must refuse it.
    const QString key = qx::DbConnection::databaseKey(folder);
    const QString root = qx::DbConnection::databaseKey(qx::DbConnection::dataRoot());
    if (key.isEmpty() || key == QLatin1String(".") || key == root)
        return QString();
    return key.endsWith(QLatin1Char('/')) ? key : key + QLatin1Char('/');
}

DbStatus dfError(int code, const QString &message) { return DbStatus::error(code, message); }

QString dfNative(const QString &path) { return QDir::toNativeSeparators(path); }

// The engine's own files beside a database (its log and journal) and a copy
// still being written are no databases of the folder.
bool dfSideFile(const QString &name)
{
    // ".part" is the ending copy() and exportSqlite() write under.
    for (const char *side : {"-wal", "-shm", "-journal", ".part"}) {
        if (name.endsWith(QLatin1String(side), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool dfMatches(const QString &name, const QStringList &patterns)
{
    // No patterns means no filter, so every name matches.
    if (patterns.isEmpty())
        return true;
    for (const QString &p : patterns) {
        if (qx::likeMatch(name, p))
            return true;
    }
    return false;
}

bool dfCatalogue(const QString &prefix, QList<qx::PgCatalogEntry> *out, DbStatus *st)
{
    return qx::pgCatalogUnder(qx::DbConnection::pgServer(), prefix, out, st);
}

// The path of a catalogued database below `folder`: the folder as the caller
// wrote it followed by the rest of the stored path, so that names keep their
// letter case.
QString dfChildPath(const QString &folder, const QString &prefix, const qx::PgCatalogEntry &e)
{
    // Example: folder "D:/Data/Firma", prefix "firma/", key "firma/2024/ana.db" and stored path
    // "D:/Data/Firma/2024/Ana.DB". `rest` is "2024/ana.db", 11 characters, and the last 11 of the
    // stored path give "2024/Ana.DB". This relies on key and path differing in letter case but not
    // in length; a stored path shorter than `rest` falls back to the key's own text.
    const QString rest = e.key.mid(prefix.size());
    const QString stored = dfClean(e.path);
    const QString tail = stored.size() >= rest.size() ? stored.right(rest.size()) : rest;
    return PathNames::withTrailingSeparator(folder) + tail;
}

// Copies every table with its rows, the header record and the counters of
// one open database into another (any engines), inside one transaction of
// the target.
DbStatus dfCopyContents(const qx::DbConnectionPtr &src, const qx::DbConnectionPtr &dst)
{
    DbStatus st;
    if (!dst->begin(&st))
        return st;
    // rollback() is called without a status, so the error that caused the failure is the one
    // returned.
    auto fail = [&](const DbStatus &s) {
        dst->rollback();
        return s;
    };
    // Both schema names must be known, because the direct copy names the source table by its
    // schema.
    const bool sameServer = src->engine() == qx::DbEngine::Postgres && dst->engine() == qx::DbEngine::Postgres &&
                            !src->schema().isEmpty() && !dst->schema().isEmpty();
    src->describeTables();
    QStringList counted;
    for (const QString &name : src->tableNames(false)) {
        const qx::DbTableInfo *info = src->tableInfo(name);
        if (!info)
            return fail(dfError(qx::DbFailed, QStringLiteral("'%1' tablosu okunamadı").arg(name)));
        // Name and columns are copied out, so nothing below depends on `info` staying valid
        // through later calls on the connection.
        const QString table = info->name;
        const std::vector<qx::DbColumnInfo> cols = info->columns;
        if (!qx::createTable(dst, table, cols, &st))
            return fail(st);
        // The same name list serves the reading and the writing side, so values line up by
        // position whatever order the target lists its columns in.
        QStringList names, marks;
        for (const qx::DbColumnInfo &c : cols) {
            names << qx::SqlDialect::quoteName(c.name);
            marks << QStringLiteral("?");
        }
        if (sameServer) {
            // Both are schemas of the one server database: the rows go across
            // there, in one statement, where a row each would cost a round trip.
            if (!dst->execEngine(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3.%1")
                                     .arg(qx::SqlDialect::quoteName(table), names.join(QStringLiteral(", ")),
                                          qx::SqlDialect::quoteName(src->schema())),
                                 {}, &st))
                return fail(st);
        } else {
            // Across engines the rows pass through the program. The whole table is held in memory,
            // then written row by row with one cached statement.
            qx::DbRows rows;
            if (!src->execRows(QStringLiteral("SELECT %1 FROM %2").arg(names.join(QStringLiteral(", ")),
                                                                       qx::SqlDialect::quoteName(table)),
                               {}, &rows, &st))
                return fail(st);
            const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                       .arg(qx::SqlDialect::quoteName(table), names.join(QStringLiteral(", ")),
                                            marks.join(QStringLiteral(", ")));
            for (const QVector<QVariant> &row : rows.rows) {
                QSqlQuery *q = dst->execCached(insert, QVariantList(row.begin(), row.end()), &st);
                if (!q)
                    return fail(st);
                // The next row uses the same cached statement again, so this run of it is ended
                // first.
                q->finish();
            }
        }
        // A table is noted once, at its first counter column, and seeded after the loop.
        for (const qx::DbColumnInfo &c : cols) {
            if (c.autoIncrement) {
                counted << table;
                break;
            }
        }
    }
    // The counters once every table is there: the target's tables are then
    // described in one read, where each table made anew would take its own.
    if (!counted.isEmpty())
        dst->describeTables();
    // The copied rows brought their own counter values, so the target's counter has not moved.
    // Without this a new record could be given a number already in use.
    for (const QString &table : std::as_const(counted)) {
        if (!dst->seedCounter(table, 1, &st))
            return fail(st);
    }
    // The copy keeps the identity of its source: id, version and creation time. A source without a
    // header record leaves the target's header alone.
    if (src->tableExists(QStringLiteral("dal_header"))) {
        QSqlQuery q;
        if (!src->execEngine(QStringLiteral("SELECT \"db_id\", \"version\", \"created_at\" FROM \"dal_header\""), {}, &st,
                             qx::ErrorPolicy::Report, &q))
            return fail(st);
        if (q.next()) {
            const QVariantList header{q.value(0), q.value(1), q.value(2)};
            // An UPDATE changes only a record that is there, so ensureHeader() runs first. It
            // takes no status; when it fails, `st` is still fine and a message is made up here.
            if (!mdlDBVersion::ensureHeader(dst)
                || !dst->execEngine(QStringLiteral("UPDATE \"dal_header\" SET \"db_id\" = ?, \"version\" = ?, \"created_at\" = ?"),
                                    header, &st))
                return fail(st.ok() ? dfError(qx::DbFailed, QStringLiteral("Veritabanı başlığı yazılamadı")) : st);
        }
    }
    if (!dst->commit(&st))
        return fail(st);
    return DbStatus();
}

// A consistent copy of an open SQLite database into a new file, the pages
// still in its write-ahead log included.
DbStatus dfSqliteVacuumInto(const QString &from, const QString &tmp)
{
    DbStatus st;
    qx::DbConnectionPtr src = qx::DbConnection::open(from, qx::DbEngine::Sqlite, &st);
    if (!src)
        return st;
    // VACUUM INTO refuses a target that already has content, which is why callers remove an old
    // ".part" before coming here.
    const bool ok = src->execEngine(QStringLiteral("VACUUM INTO ?"), {tmp}, &st);
    src->close();
    if (!ok) {
        QFile::remove(tmp);
        return st;
    }
    return DbStatus();
}

// A PostgreSQL database copied into a new SQLite file.
DbStatus dfPgToSqlite(const QString &from, const QString &tmp)
{
    DbStatus st;
    qx::DbConnectionPtr src = qx::DbConnection::open(from, qx::DbEngine::Postgres, &st);
    if (!src)
        return st;
    qx::DbConnectionPtr dst = qx::DbConnection::create(tmp, qx::DbEngine::Sqlite, &st);
    if (!dst) {
        src->close();
        return st;
    }
    st = dfCopyContents(src, dst);
    // Both sides are closed before the file is removed here or renamed by the caller.
    dst->close();
    src->close();
    if (!st.ok())
        QFile::remove(tmp);
    return st;
}

// Puts a finished temporary file in place of `to`.
DbStatus dfFileInPlace(const QString &tmp, const QString &to, bool overwrite)
{
    // QFile::rename() does not overwrite, so the old file goes first, and only once `tmp` is
    // complete. If it cannot be removed, it stays and the new copy is discarded.
    if (overwrite && QFileInfo::exists(to)) {
        DbStatus st;
        if (!qx::DbConnection::remove(to, qx::DbEngine::Sqlite, &st)) {
            QFile::remove(tmp);
            return st;
        }
    }
    if (!QFile::rename(tmp, to)) {
        QFile::remove(tmp);
        return dfError(qx::DbFailed, QStringLiteral("'%1' dosyası yazılamadı").arg(dfNative(to)));
    }
    return DbStatus();
}

// Compares keys and not paths, so two spellings with one key count as one database.
bool dfSameDatabase(const QString &a, const QString &b)
{
    return qx::DbConnection::databaseKey(a) == qx::DbConnection::databaseKey(b);
}

}  // namespace

// False with a good status means the database is not there; false with an error means the
// catalogue could not be read. copy(), rename() and inUse() depend on this difference. On SQLite
// the status stays good.
bool exists(const QString &path, qx::DbStatus *status)
{
    if (status)
        *status = DbStatus();
    if (path.trimmed().isEmpty())
        return false;
    if (!dfPg())
        return QFileInfo(path).isFile();
    DbStatus st;
    const bool found = !qx::pgSchemaForKey(qx::DbConnection::pgServer(), qx::DbConnection::databaseKey(path), &st).isEmpty();
    if (status)
        *status = st;
    return found;
}

// Returns bare names of databases directly in the folder, sorted. An empty list can also mean a
// failed catalogue read, which only `status` shows.
QStringList list(const QString &folder, const QStringList &patterns, qx::DbStatus *status)
{
    QX_TRACE("DbFiles", "list");
    if (status)
        *status = DbStatus();
    QStringList out;
    if (folder.trimmed().isEmpty())
        return out;
    if (!dfPg()) {
        for (const QString &name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
            if (!dfSideFile(name) && dfMatches(name, patterns))
                out << name;
        }
        return out;
    }
    const QString prefix = dfFolderKey(folder);
    QList<qx::PgCatalogEntry> entries;
    DbStatus st;
    if (!dfCatalogue(prefix, &entries, &st)) {
        if (status)
            *status = st;
        return out;
    }
    for (const qx::PgCatalogEntry &e : entries) {
        // With prefix "firma/" the key "firma/ana.db" leaves "ana.db" and is listed;
        // "firma/2024/ana.db" leaves a slash and belongs to a subfolder.
        const QString rest = e.key.mid(prefix.size());
        if (rest.isEmpty() || rest.contains(QLatin1Char('/')))
            continue;
        const QString name = dfChildPath(folder, prefix, e).section(QLatin1Char('/'), -1);
        if (dfMatches(name, patterns))
            out << name;
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Directories on disk count on both engines. PostgreSQL adds folders that exist only as part of
// catalogue keys, and if the catalogue fails, the ones from disk are still returned.
QStringList folders(const QString &folder, qx::DbStatus *status)
{
    if (status)
        *status = DbStatus();
    QStringList out = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    if (!dfPg())
        return out;
    const QString prefix = dfFolderKey(folder);
    QList<qx::PgCatalogEntry> entries;
    DbStatus st;
    if (!dfCatalogue(prefix, &entries, &st)) {
        if (status)
            *status = st;
        return out;
    }
    QSet<QString> seen;
    // Case-folded, so "Firma" on disk and "firma" in the catalogue are listed once, in the
    // spelling found on disk.
    for (const QString &n : out)
        seen.insert(n.toCaseFolded());
    for (const qx::PgCatalogEntry &e : entries) {
        const QString rest = e.key.mid(prefix.size());
        if (!rest.contains(QLatin1Char('/')))
            continue;
        // Cuts off the folder and keeps the first step below it: "2024/Ana.DB" gives "2024".
        const QString child = dfChildPath(folder, prefix, e).mid(PathNames::withTrailingSeparator(folder).size());
        const QString name = child.section(QLatin1Char('/'), 0, 0);
        if (!name.isEmpty() && !seen.contains(name.toCaseFolded())) {
            seen.insert(name.toCaseFolded());
            out << name;
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// On PostgreSQL a folder without a directory still exists as long as one database is catalogued
// under it.
bool folderExists(const QString &folder, qx::DbStatus *status)
{
    if (status)
        *status = DbStatus();
    if (folder.trimmed().isEmpty())
        return false;
    if (QFileInfo(folder).isDir())
        return true;
    if (!dfPg())
        return false;
    const QString prefix = dfFolderKey(folder);
    // An empty prefix is the data root; it would match every database, so only a directory on disk
    // can prove that folder.
    if (prefix.isEmpty())
        return false;
    QList<qx::PgCatalogEntry> entries;
    DbStatus st;
    const bool ok = dfCatalogue(prefix, &entries, &st);
    if (status)
        *status = st;
    return ok && !entries.isEmpty();
}

qx::DbStatus copy(const QString &from, const QString &to, bool overwrite)
{
    QX_TRACE("DbFiles", "copy");
    DbStatus st;
    if (from.trimmed().isEmpty() || to.trimmed().isEmpty())
        return dfError(qx::DbNotFound, QStringLiteral("Veritabanı yolu boş"));
    if (dfSameDatabase(from, to))
        return dfError(qx::DbFailed, QStringLiteral("'%1' kendi üzerine kopyalanamaz").arg(dfNative(from)));
    // A good status after a failed exists() means a missing source; otherwise the catalogue's own
    // error is passed on.
    if (!exists(from, &st))
        return st.ok() ? dfError(qx::DbNotFound, QStringLiteral("'%1' dosyası bulunamıyor!..").arg(dfNative(from))) : st;
    const bool there = exists(to, &st);
    if (!st.ok())
        return st;
    if (there && !overwrite)
        return dfError(qx::DbFailed, QStringLiteral("'%1' dosyası zaten var").arg(dfNative(to)));
    // Only the target's connections are closed. The source is read through a connection opened for
    // the copy.
    mdlQuxorDB::closeConnectionsUnder(to);
    if (!dfPg()) {
        QDir().mkpath(QFileInfo(to).absolutePath());
        const QString tmp = to + QStringLiteral(".part");
        QFile::remove(tmp);
        st = dfSqliteVacuumInto(from, tmp);
        return st.ok() ? dfFileInPlace(tmp, to, overwrite) : st;
    }
    // The copy is built under a name of its own and then moved to `to`.
    const QString tmp = to + QStringLiteral(".part");
    // A leftover that cannot go makes the create below fail, and say so.
    (void)qx::DbConnection::remove(tmp, qx::DbEngine::Postgres);
    qx::DbConnectionPtr src = qx::DbConnection::open(from, qx::DbEngine::Postgres, &st);
    if (!src)
        return st;
    qx::DbConnectionPtr dst = qx::DbConnection::create(tmp, qx::DbEngine::Postgres, &st);
    if (!dst) {
        src->close();
        return st;
    }
    st = dfCopyContents(src, dst);
    dst->close();
    src->close();
    // The old target is dropped only after the copy is complete. A failed drop puts its error in
    // `st`, and the test below then skips the move.
    if (st.ok() && there)
        (void)qx::DbConnection::remove(to, qx::DbEngine::Postgres, &st);  // st says whether it went
    if (st.ok()
        && qx::pgMoveDatabases(qx::DbConnection::pgServer(),
                               {qx::PgMove{qx::DbConnection::databaseKey(tmp), qx::DbConnection::databaseKey(to), to}}, &st))
        return DbStatus();
    // The copy's failure is what the caller hears; the half copy is a best try.
    (void)qx::DbConnection::remove(tmp, qx::DbEngine::Postgres);
    return st;
}

qx::DbStatus rename(const QString &from, const QString &to)
{
    QX_TRACE("DbFiles", "rename");
    DbStatus st;
    if (from.trimmed().isEmpty() || to.trimmed().isEmpty())
        return dfError(qx::DbNotFound, QStringLiteral("Veritabanı yolu boş"));
    if (!exists(from, &st))
        return st.ok() ? dfError(qx::DbNotFound, QStringLiteral("'%1' dosyası bulunamıyor!..").arg(dfNative(from))) : st;
    // A rename that changes only the spelling would find the database itself at the target, so the
    // check for an existing target is left out for it.
    const bool same = dfSameDatabase(from, to);
    if (!same && exists(to, &st))
        return dfError(qx::DbFailed, QStringLiteral("'%1' dosyası zaten var").arg(dfNative(to)));
    // Catches the case where exists(to) said no because the catalogue could not be read.
    if (!st.ok())
        return st;
    mdlQuxorDB::closeConnectionsUnder(from);
    mdlQuxorDB::closeConnectionsUnder(to);
    if (!dfPg()) {
        QDir().mkpath(QFileInfo(to).absolutePath());
        // A file that has been closed leaves no log; a left-over one follows it.
        for (const char *side : {"-wal", "-shm", "-journal"}) {
            // SQLite finds a log by the database's name, so "ana.db-wal" must become "yeni.db-wal"
            // with its file, or the pages in it are lost to the database. A stale one at the
            // target is removed first because QFile::rename() does not overwrite.
            const QString s = QString::fromLatin1(side);
            if (QFileInfo::exists(from + s)) {
                QFile::remove(to + s);
                QFile::rename(from + s, to + s);
            }
        }
        if (!QFile::rename(from, to))
            return dfError(qx::DbFailed, QStringLiteral("'%1' dosyası '%2' olarak adlandırılamadı")
                                             .arg(dfNative(from), dfNative(to)));
        qx::DbConnection::durableStep();
        return DbStatus();
    }
    // The third value is the path as the caller wrote it; dfChildPath() later takes the letter
    // case of names from there.
    if (!qx::pgMoveDatabases(qx::DbConnection::pgServer(),
                             {qx::PgMove{qx::DbConnection::databaseKey(from), qx::DbConnection::databaseKey(to), to}},
                             &st))
        return st;
    qx::DbConnection::durableStep();
    return DbStatus();
}

// On PostgreSQL the catalogued databases move first and the directory on disk second; if the
// directory fails, the databases are moved back.
qx::DbStatus renameFolder(const QString &fromIn, const QString &toIn)
{
    QX_TRACE("DbFiles", "renameFolder");
    DbStatus st;
    const QString from = dfClean(fromIn), to = dfClean(toIn);
    if (fromIn.trimmed().isEmpty() || toIn.trimmed().isEmpty())
        return dfError(qx::DbNotFound, QStringLiteral("Klasör yolu boş"));
    if (!folderExists(from, &st))
        return st.ok() ? dfError(qx::DbNotFound, QStringLiteral("'%1' klasörü bulunamadı").arg(dfNative(from))) : st;
    // Going from "Firma" to "firma", the target may be found to exist because it is the source, so
    // the existence check is skipped for such a change.
    const bool caseOnly = from.compare(to, Qt::CaseInsensitive) == 0;
    if (from == to)
        return DbStatus();
    if (!caseOnly && folderExists(to, &st))
        return dfError(qx::DbFailed, QStringLiteral("'%1' klasörü zaten var").arg(dfNative(to)));
    if (!st.ok())
        return st;
    mdlQuxorDB::closeConnectionsUnder(from);
    mdlQuxorDB::closeConnectionsUnder(to);
    QList<qx::PgMove> moves;
    if (dfPg()) {
        const QString prefix = dfFolderKey(from);
        const QString toPrefix = dfFolderKey(to);
        // An empty prefix stands for the data root, and moving by it would take along every
        // database.
        if (prefix.isEmpty() || toPrefix.isEmpty())
            return dfError(qx::DbFailed, QStringLiteral("Veri klasörü taşınamaz"));
        QList<qx::PgCatalogEntry> entries;
        if (!dfCatalogue(prefix, &entries, &st))
            return st;
        for (const qx::PgCatalogEntry &e : entries) {
            // Key and path are rebuilt side by side: moving "Firma" to "Yeni", with keys in lower
            // case, turns "firma/2024/ana.db" into "yeni/2024/ana.db", and the path ends in
            // "Yeni/2024/Ana.DB".
            const QString child = dfChildPath(from, prefix, e).mid(PathNames::withTrailingSeparator(from).size());
            moves.append(qx::PgMove{e.key, toPrefix + e.key.mid(prefix.size()), PathNames::withTrailingSeparator(to) + child});
        }
        if (!qx::pgMoveDatabases(qx::DbConnection::pgServer(), moves, &st))
            return st;
    }
    // A folder known only to the catalogue has no directory, and its move is already done at this
    // point.
    if (QFileInfo(from).isDir()) {
        QDir().mkpath(QFileInfo(to).absolutePath());
        if (!QDir().rename(from, to)) {
            // Each move is reversed by swapping its keys and putting the part of the path below
            // `to` back under `from`.
            QList<qx::PgMove> back;
            for (const qx::PgMove &m : moves)
                back.append(qx::PgMove{m.toKey, m.fromKey, PathNames::withTrailingSeparator(from) +
                                                             m.toPath.mid(PathNames::withTrailingSeparator(to).size())});
            // Kept apart from the main error: the caller hears of the failed rename either way,
            // and this text is only added to it.
            DbStatus back_st;
            const bool movedBack = qx::pgMoveDatabases(qx::DbConnection::pgServer(), back, &back_st);
            // Databases that could not move back are under the new folder's names: say so.
            return dfError(qx::DbFailed, QStringLiteral("'%1' klasörü '%2' olarak adlandırılamadı%3")
                                             .arg(dfNative(from), dfNative(to),
                                                  movedBack ? QString()
                                                            : QStringLiteral("; veritabanları geri taşınamadı: ") +
                                                                  back_st.message));
        }
    }
    return DbStatus();
}

qx::DbStatus remove(const QString &path)
{
    QX_TRACE("DbFiles", "remove");
    if (path.trimmed().isEmpty())
        return dfError(qx::DbNotFound, QStringLiteral("Veritabanı yolu boş"));
    mdlQuxorDB::closeConnectionsUnder(path);
    DbStatus st;
    // A refusal that carries no error of its own still has to reach the caller as a failure, so a
    // message is made here.
    if (!qx::DbConnection::remove(path, mdlDBVersion::engine(), &st))
        return st.ok() ? dfError(qx::DbFailed, QStringLiteral("'%1' dosyası silinemedi").arg(dfNative(path))) : st;
    return DbStatus();
}

// A folder that is not there counts as removed. On PostgreSQL the databases are dropped one by one
// before the directory; the first error ends the loop, leaving the directory untouched and the
// earlier databases gone.
qx::DbStatus removeFolder(const QString &folderIn)
{
    QX_TRACE("DbFiles", "removeFolder");
    const QString folder = dfClean(folderIn);
    if (folderIn.trimmed().isEmpty())
        return dfError(qx::DbNotFound, QStringLiteral("Klasör yolu boş"));
    mdlQuxorDB::closeConnectionsUnder(folder);
    DbStatus st;
    if (dfPg()) {
        const QString prefix = dfFolderKey(folder);
        // Refused before anything is dropped, because this prefix would match all databases of the
        // data root.
        if (prefix.isEmpty())
            return dfError(qx::DbFailed, QStringLiteral("Veri klasörü silinemez"));
        QList<qx::PgCatalogEntry> entries;
        if (!dfCatalogue(prefix, &entries, &st))
            return st;
        for (const qx::PgCatalogEntry &e : entries) {
            if (!qx::pgDropDatabase(qx::DbConnection::pgServer(), e.key, &st))
                return st;
        }
    }
    if (QFileInfo(folder).isDir() && !QDir(folder).removeRecursively())
        return dfError(qx::DbFailed, QStringLiteral("'%1' klasörü silinemedi").arg(dfNative(folder)));
    return DbStatus();
}

// Leans towards "in use": when the question cannot be answered the result is true, so a caller
// does not take a busy database for a free one. A database that does not exist is not in use.
bool inUse(const QString &path, qx::DbStatus *status)
{
    QX_TRACE("DbFiles", "inUse");
    DbStatus st;
    if (status)
        *status = st;
    if (!exists(path, &st)) {
        if (status)
            *status = st;
        return !st.ok();
    }
    if (!dfPg())
        return mdlTool::giDbFileInUse(path) == 1;
    qx::DbConnectionPtr cn = qx::DbConnection::open(path, qx::DbEngine::Postgres, &st);
    QSqlQuery q;
    // Counts locks other sessions hold on relations of this database's schema; its own session is
    // left out by pid. pg_locks covers the whole server and object ids are unique only within one
    // server database, hence the last condition. A session that is connected but outside a
    // transaction normally holds no such lock and is not counted.
    const bool ok = cn
        && cn->execEngine(QStringLiteral("SELECT COUNT(*) FROM pg_locks l JOIN pg_class c ON c.oid = l.relation "
                                         "WHERE c.relnamespace = (SELECT oid FROM pg_namespace WHERE nspname = ?) "
                                         "AND l.pid <> pg_backend_pid() "
                                         "AND l.database = (SELECT oid FROM pg_database WHERE datname = current_database())"),
                          {cn->schema()}, &st, qx::ErrorPolicy::Report, &q)
        && q.next();
    // Read before finish(), which discards the result, and the query is finished before its
    // connection closes.
    const bool held = !ok || q.value(0).toLongLong() > 0;
    q.finish();
    if (cn)
        cn->close();
    if (!ok && status)
        *status = st.ok() ? dfError(qx::DbFailed, QStringLiteral("'%1' kullanım durumu okunamadı").arg(dfNative(path))) : st;
    return held;
}

// Writes a SQLite file whichever engine is in use, replacing an existing one.
qx::DbStatus exportSqlite(const QString &path, const QString &sqliteFile)
{
    QX_TRACE("DbFiles", "exportSqlite");
    DbStatus st;
    if (!exists(path, &st))
        return st.ok() ? dfError(qx::DbNotFound, QStringLiteral("'%1' dosyası bulunamıyor!..").arg(dfNative(path))) : st;
    if (sqliteFile.trimmed().isEmpty())
        return dfError(qx::DbNotFound, QStringLiteral("Yedek dosyasının yolu boş"));
    // Asked only on SQLite, where the source is itself a file; on PostgreSQL the source cannot be
    // the file being written.
    if (!dfPg() && QFileInfo(path).absoluteFilePath() == QFileInfo(sqliteFile).absoluteFilePath())
        return dfError(qx::DbFailed, QStringLiteral("'%1' kendi üzerine yazılamaz").arg(dfNative(path)));
    QDir().mkpath(QFileInfo(sqliteFile).absolutePath());
    const QString tmp = sqliteFile + QStringLiteral(".part");
    QFile::remove(tmp);
    // Both routes leave a complete ".part" file or none, so an earlier export is replaced only by
    // a finished one.
    st = dfPg() ? dfPgToSqlite(path, tmp) : dfSqliteVacuumInto(path, tmp);
    return st.ok() ? dfFileInPlace(tmp, sqliteFile, true) : st;
}

}  // namespace DbFiles
