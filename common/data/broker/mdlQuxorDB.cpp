/*
 * Opens, repairs and keeps the program's database connections, one for each numbered kind, and
 * closes them when the taxpayer or year changes. puCn_ado is the way in: it gives the cached
 * connection when that is still usable, and otherwise works out the path, makes or copies the
 * database where the kind allows it, brings it up to date and caches it. The master schema behind
 * the repairs is read from the common database, kind 2, so without that kind no repair runs. The
 * shared state is one BrokerState with no lock, so calls have to stay on one thread. Work files,
 * placeholder replacement, value lists and the reading and writing of the master schema build on
 * these connections.
 */
#include "common/data/broker/mdlQuxorDB.h"

#include "common/data/DbSchema.h"
#include "common/data/DbViews.h"
#include "common/data/mdlDatabaseAdo.h"
#include "common/data/broker/DbFiles.h"
#include "common/data/broker/DeliveredRows.h"
#include "common/data/broker/DbSchemaTarget.h"
#include "common/data/broker/PathNames.h"
#include "common/data/broker/SchemaRepair.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTool.h"
#include "common/helpers/mdlTracing.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtSql/QSqlRecord>

#include <map>

namespace mdlQuxorDB {

namespace {

// State of the whole broker, held once in brk(). The cache has at most one connection per kind,
// and a kind that is not in it is opened at the next request.
struct BrokerState {
    std::map<int, qx::DbConnectionPtr> cache;
    QString demirbasDir;   // the folder the cached kind 4 belongs to
    int repairPopup = 1;
    RepairPopupHandler popup;
    YearOpenedHandler yearOpened;
    CashYearProvider cashYear;
    // Values for {olddb}, {newdb} and {year} in puQueryReplace_str; an empty text or a year of 0
    // leaves that placeholder standing.
    QString oldDb, newDb;
    int queryYear = 0;
    QString prmVersion;
    // Path and version of the common database that `master` was read from. While both are
    // unchanged, masterSchemaOf gives the kept schema without reading again.
    QString masterKey;
    std::shared_ptr<const MasterSchema> master;
    bool hookBound = false;
    QString lockRepaired;   // the lock database already made ready in this run
};

BrokerState &brk()
{
    static BrokerState s;
    return s;
}

// Closes the connection object itself, so whoever still holds the pointer is left with a closed
// connection. On SQLite kind 10 is the same object as kind 1, and closing one closes the other;
// the entry that stays behind is then refused by brkCached because it is not open.
void brkCloseKind(int kind)
{
    auto it = brk().cache.find(kind);
    if (it == brk().cache.end())
        return;
    if (it->second)
        it->second->close();
    brk().cache.erase(it);
    if (kind == 4)
        brk().demirbasDir.clear();
}

// Bound to the context setters: a year change closes what belongs to the
// year, a taxpayer change everything of the taxpayer.
void brkContextChanged(int what)
{
    // Kinds 2, 3, 5 and 9 stay open on either change. Kind 4 belongs to the taxpayer's folder and
    // not to a year, so it is closed only when `what` is 2.
    for (int k : {1, 6, 7, 8, 10})
        brkCloseKind(k);
    if (what == 2)
        brkCloseKind(4);
}

// Called at the start of the functions that fill the cache; before the first of them runs there is
// nothing a context change would have to close.
void brkBindHook()
{
    if (!brk().hookBound) {
        setCloseHook(&brkContextChanged);
        brk().hookBound = true;
    }
}

// Never opens a kind that is not held, though it may renew a lost session. A lost session with a
// transaction open (depth above 0) is handed back as it is, because a new session could not carry
// that transaction on.
qx::DbConnectionPtr brkCached(int kind)
{
    auto it = brk().cache.find(kind);
    if (it == brk().cache.end() || !it->second || !it->second->isOpen())
        return nullptr;
    // A session the server dropped gets a new one; when that fails the
    // connection leaves the cache and the caller opens another.
    if (it->second->lost() && it->second->depth() == 0 && !it->second->revive()) {
        brkCloseKind(kind);
        return nullptr;
    }
    return it->second;
}

void brkReportBroken(const QString &path);

// Opens an existing database and reads from it once, so that a file that is
// not a database is found here and not by the first caller. A broken file is
// reported and left as it is.
qx::DbConnectionPtr brkOpen(const QString &path, bool report = true)
{
    // A missing database gives null without a message, even with `report` set; messages are for
    // one that exists and cannot be read.
    if (path.isEmpty() || !qx::DbConnection::exists(path, mdlDBVersion::engine()))
        return nullptr;
    qx::DbStatus st;
    qx::DbConnectionPtr cn = qx::DbConnection::open(path, mdlDBVersion::engine(), &st);
    bool readable = cn && cn->isOpen();
    if (readable) {
        QSqlQuery q;
        // SQLite does not look into a file when opening it, and the first statement that needs the
        // schema does. Counting sqlite_master therefore forces the read that tells a database from
        // some other file; on the server SELECT 1 shows that the session answers.
        readable = cn->execEngine(cn->engine() == qx::DbEngine::Sqlite
                                      ? QStringLiteral("SELECT count(*) FROM sqlite_master")
                                      : QStringLiteral("SELECT 1"),
                                  {}, &st, qx::ErrorPolicy::Report, &q)
            && q.next();
    }
    if (!readable) {
        if (cn)
            cn->close();
        // Only a file that is not a database is called broken: a server
        // that went away or a full disk says so in its own words.
        if (report && (st.ok() || st.code == qx::DbNotADatabase))
            brkReportBroken(path);
        else if (report)
            qx::showMessage(st.message, QString(), qx::MsgOk, qx::IconCritical);
        return nullptr;
    }
    return cn;
}

bool brkExists(const QString &path)
{
    return !path.isEmpty() && DbFiles::exists(path);
}

// A database the broker makes appears under its own name only whole, its
// header written: it is made under a temporary name and renamed, so that a
// kill part-way leaves a stray temporary (removed by the next attempt) and
// never an empty file that every later run would take for the real one. A
// SQLite file of 0 bytes is such a left-over of an older version: made again.
bool brkMakeWhole(const QString &path)
{
    const qx::DbEngine engine = mdlDBVersion::engine();
    qx::DbStatus st;
    // An empty file that cannot be removed ends the attempt, since brkExists below would take it
    // for the finished database.
    if (engine == qx::DbEngine::Sqlite && QFileInfo(path).isFile() && QFileInfo(path).size() == 0 && !QFile::remove(path))
        return false;
    if (brkExists(path))
        return true;
    const QString tmp = path + QStringLiteral(".yapiliyor");
    if (qx::DbConnection::exists(tmp, engine) && !qx::DbConnection::remove(tmp, engine, &st))
        return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    qx::DbConnectionPtr made = qx::DbConnection::create(tmp, engine, &st);
    if (!made)
        return false;
    const bool whole = mdlDBVersion::ensureHeader(made);
    // Closed before the rename, so that no handle is still working under the temporary name when
    // the file moves.
    made->close();
    if (!whole || !DbFiles::rename(tmp, path).ok()) {
        (void)qx::DbConnection::remove(tmp, engine);  // a stray temporary is removed by the next attempt anyway
        return false;
    }
    return true;
}

// Copies a template database to a new place, on either engine; the repair
// that follows brings it up to the master schema.
bool brkCopyTemplate(const QString &from, const QString &to)
{
    if (!brkExists(from))
        return false;
    return DbFiles::copy(from, to).ok();
}

// Looks only at a common database that is already held. It is called from the progress callback in
// the middle of a repair, which is no place to start opening one. An empty result means no text
// was found, and the caller puts its own default in.
QString brkStoredMessage(const QString &key)
{
    qx::DbConnectionPtr common = brkCached(2);
    if (!common)
        return QString();
    QSqlQuery q;
    qx::DbStatus st;
    if (!common->tableExists(QStringLiteral("tbl_wq_messageæ"))
        || !common->execEngine(QStringLiteral("SELECT \"fld_00_valueæ\" FROM \"tbl_wq_messageæ\" WHERE \"fld_00_keyæ\" = ?"),
                               {key}, &st, qx::ErrorPolicy::Report, &q)
        || !q.next())
        return QString();
    return q.value(0).toString();
}

// Shows the message of a database that cannot be used; the file is not touched.
void brkReportBroken(const QString &path)
{
    qx::showMessage(brokenFileMessage(path), QString(), qx::MsgOk, qx::IconCritical);
}

// Repairs then opens; the failure value is null.
qx::DbConnectionPtr brkRepairAndOpen(int moduleKind, int dbKind, const QString &path)
{
    qx::DbConnectionPtr common = puCn_ado(2);
    qx::DbConnectionPtr cn = brkOpen(path);
    if (!cn)
        return nullptr;
    // Without the common database there is no master schema to repair from, and the database is
    // handed out as it stands instead of being refused.
    if (common) {
        const int rc = puDbRepair_lng(moduleKind, dbKind, cn, common, QStringLiteral("Repair"));
        // Only these two results refuse the database. Any other, NoMaster included, lets the
        // connection through.
        if (rc == SchemaRepair::TargetUnreadable || rc == SchemaRepair::StepFailed) {
            // A repair cut off by the server going away is no damaged file.
            const bool lost = cn->lost() || common->lost();
            cn->close();
            if (lost)
                qx::showMessage(qx::dbErrorCause(qx::DbConnectionLost) + QStringLiteral(": '") +
                                    QDir::toNativeSeparators(path) + QStringLiteral("' açılamadı."),
                                QString(), qx::MsgOk, qx::IconCritical);
            else
                brkReportBroken(path);
            return nullptr;
        }
    }
    return cn;
}

// Year of the office files, kinds 7 and 8. A provider, when set, decides it, so it can differ from
// the working year.
int brkCashYear()
{
    if (brk().cashYear)
        return brk().cashYear();
    return puYil_int();
}

// Statements of the working year Y: Y-1 and Y each get an income statement
// and a balance sheet table, seeded with the line codes of the common
// database's templates in their order.
[[nodiscard]] bool brkStatementsRepair(const qx::DbConnectionPtr &cn, QString *why)
{
    const int y = puYil_int();
    // No working year means there is nothing to prepare, which counts as success.
    if (y <= 0)
        return true;
    qx::DbConnectionPtr common = puCn_ado(2);
    qx::DbStatus st;
    // For the working year 2024 this makes 2023_GelirTablosu, 2023_Bilanco, 2024_GelirTablosu and
    // 2024_Bilanco. A table that exists is left alone, its rows included.
    for (int year : {y - 1, y}) {
        for (const QString &kind : {QStringLiteral("GelirTablosu"), QStringLiteral("Bilanco")}) {
            const QString table = QString::number(year) + u'_' + kind;
            if (cn->tableExists(table))
                continue;
            std::vector<qx::DbColumnInfo> cols;
            qx::DbColumnInfo code;
            (void)qx::parseColumnType(QStringLiteral("TXT"), QStringLiteral("255"), &code);  // a known type
            code.name = QStringLiteral("XMLKod");
            cols.push_back(code);
            // A GelirTablosu table ends with five columns, XMLKod and four periods; a Bilanco
            // table has fld_00_enflasyonæ as a sixth. The amounts default to 0.0, so the seeding
            // below needs to give only the code.
            QStringList amounts;
            for (int d = 1; d <= 4; ++d)
                amounts << QStringLiteral("Dönem %1").arg(d);
            if (kind == QLatin1String("Bilanco"))
                amounts << QStringLiteral("fld_00_enflasyonæ");
            for (const QString &n : amounts) {
                qx::DbColumnInfo c;
                (void)qx::parseColumnType(QStringLiteral("DBL"), QString(), &c);  // a known type
                c.name = n;
                c.defaultValue = 0.0;
                cols.push_back(c);
            }
            // The table and its seed rows share one transaction. Since an existing table is
            // skipped, one left behind half filled by an error would not be completed by a later
            // run.
            bool ok = cn->begin(&st) && qx::createTable(cn, table, cols, &st);
            const QString templ = kind == QLatin1String("Bilanco") ? QStringLiteral("MUH_Bilanco_Sablon")
                                                                     : QStringLiteral("MUH_GlrTablo_Sablon");
            if (ok && common && common->tableExists(templ)) {
                QSqlQuery q;
                if (common->exec(QStringLiteral("SELECT XMLKod FROM %1 ORDER BY MUHKod").arg(templ), {}, &st,
                                 qx::ErrorPolicy::Report, &q)) {
                    while (ok && q.next())
                        ok = cn->execEngine(QStringLiteral("INSERT INTO %1 (\"XMLKod\") VALUES (?)")
                                                .arg(qx::SqlDialect::quoteName(table)),
                                            {q.value(0)}, &st);
                }
            }
            if (ok)
                ok = cn->commit(&st);
            else
                cn->rollback();
            // Runs after a commit and a rollback alike, since what was known of the tables during
            // the transaction may hold in neither case.
            cn->schemaChanged();
            if (!ok) {
                *why = table + QStringLiteral(": ") + st.message;
                return false;
            }
        }
    }
    return true;
}

// The path is the folder, the year and a fixed ending: for 2024, kind 7 is 2024carioto.wdb and
// kind 8 is 2024logoto.wdb. A missing file is first copied from its template and then repaired
// like an existing one.
qx::DbConnectionPtr brkOfficeFile(int kind)
{
    const QString dir = puMukDir_str();
    const int year = brkCashYear();
    if (dir.isEmpty() || year <= 0)
        return nullptr;
    const bool cari = kind == 7;
    const QString path = dir + QString::number(year) + (cari ? QStringLiteral("carioto.wdb") : QStringLiteral("logoto.wdb"));
    if (!brkExists(path) && !brkCopyTemplate(cari ? puCariOtoTemplate_str() : puLogOtoTemplate_str(), path))
        return nullptr;
    // The repair numbers databases in its own way: connection kinds 7 and 8 are database kinds 5
    // and 6 there, just as kind 1 is 2, kind 4 is 3 and kind 5 is 8.
    return brkRepairAndOpen(6, cari ? 5 : 6, path);
}

QString brkMasterText(const QSqlQuery &q, int i) { return q.value(i).toString(); }

// Which lock database a path names on the engine of the run.
QString brkLockIdentity(const QString &path)
{
    // Host, port and database are part of the text, for example "pg:srv:5432/ofis:" followed by
    // the key. Moving to another server or engine during a run thus makes the lock database count
    // as not yet prepared.
    const qx::PgServerInfo srv = qx::DbConnection::pgServer();
    return mdlDBVersion::engine() == qx::DbEngine::Postgres
        ? QStringLiteral("pg:%1:%2/%3:").arg(srv.host).arg(srv.port).arg(srv.database) + qx::DbConnection::databaseKey(path)
        : QStringLiteral("file:") + QFileInfo(path).absoluteFilePath();
}

// The lock database made ready: created when missing, rows doubled by older
// versions reduced to one per lock identity (so that the master schema's
// unique key can be made; other taxpayers' locks on the same number stay),
// the key an older version made at run time dropped, then repaired.
qx::DbConnectionPtr brkLockDatabaseReady(const QString &path)
{
    if (!brkMakeWhole(path))
        return nullptr;
    // Opened without messages, because brkRepairAndOpen below opens the same path again and
    // reports what is wrong with it.
    if (qx::DbConnectionPtr pre = brkOpen(path, false)) {
        if (pre->tableExists(QStringLiteral("PRM_Lock"))) {
            const bool pg = pre->engine() == qx::DbEngine::Postgres;
            // ctid and rowid are the engines' own row addresses, which tell otherwise equal rows
            // apart. Of three rows for one lock with rowid 4, 9 and 12, the DELETE keeps row 4.
            const QString row = pg ? QStringLiteral("ctid") : QStringLiteral("rowid");
            qx::DbStatus st;
            // Both are tidy-ups of older versions' rows and key: one that fails
            // leaves the repair below to refuse the unique key, and say so.
            (void)pre->execEngine(QStringLiteral("DELETE FROM \"PRM_Lock\" WHERE %1 NOT IN ( SELECT MIN(%1) FROM \"PRM_Lock\" "
                                           "GROUP BY \"MukDir\", \"MukDos\", \"Table\", \"Ref\" )")
                                .arg(row),
                            {}, &st);
            (void)pre->execEngine(QStringLiteral("DROP INDEX IF EXISTS \"PRM_Lock_Identity\""), {}, &st);
            pre->schemaChanged();
        }
        pre->close();
    }
    qx::DbConnectionPtr cn = brkRepairAndOpen(moduleKind(), 8, path);
    if (cn && !cn->tableExists(QStringLiteral("PRM_Lock"))) {
        // Without a master schema the lock table is still made, with its key.
        MasterTable t;
        t.name = QStringLiteral("PRM_Lock");
        for (const auto &[n, ty] : std::initializer_list<std::pair<const char *, const char *>>{
                 {"MukDir", "TXT"}, {"MukDos", "TXT"}, {"Table", "TXT"}, {"User", "TXT"}, {"Ref", "LNG"},
                 {"Workstation", "TXT"}, {"Program", "TXT"}}) {
            MasterField f;
            f.name = QString::fromLatin1(n);
            f.type = QString::fromLatin1(ty);
            t.fields.append(f);
        }
        // The key covers the same four columns as the GROUP BY above, so a lock is one taxpayer's
        // record in one table. Its uniqueness is what stops two workstations from both inserting a
        // row for the same lock.
        MasterIndex ix;
        ix.name = QStringLiteral("ix_prm_lock");
        ix.fields = QStringList{QStringLiteral("MukDir"), QStringLiteral("MukDos"), QStringLiteral("Table"),
                                QStringLiteral("Ref")};
        ix.unique = true;
        DbSchemaTarget target(cn, nullptr);
        // Both have to succeed. A lock table without its unique key would accept the same lock
        // twice, so the connection is given up instead.
        if (!target.createTable(t, nullptr) || !target.createIndex(t.name, ix, nullptr)) {
            cn->close();
            return nullptr;
        }
        cn->schemaChanged();
    }
    return cn;
}

}  // namespace

QString brokenFileMessage(const QString &path)
{
    return u'\'' + QDir::toNativeSeparators(path) + QStringLiteral("' dosyası bozuk!...");
}

// Gives the one shared connection of a kind, or null when its path is not known or the database
// cannot be made, opened or prepared. The broker keeps hold of the object: APP_DBClose or a
// context change closes it under everyone who has it, so callers should ask again instead of
// storing it.
qx::DbConnectionPtr puCn_ado(int kind)
{
    QX_TRACE("mdlQuxorDB", "puCn_ado");
    brkBindHook();
    // Kind 5 has rules of its own for reuse, which differ by engine and are applied in its case
    // below.
    if (kind != 5) {
        if (qx::DbConnectionPtr c = brkCached(kind))
            return c;
    }
    qx::DbConnectionPtr cn;
    switch (kind) {
    case 1: {
        if (puMukDir_str().isEmpty() || puMukDos_str().isEmpty())
            return nullptr;
        const QString path = puMukDir_str() + puMukDos_str();
        cn = brkRepairAndOpen(moduleKind(), 2, path);
        // Told once for each real opening, after the repair, and not when the cache answers. The
        // version is the one in the year file's own header.
        if (cn && brk().yearOpened)
            brk().yearOpened(path, mdlDBVersion::versionOf(cn));
        break;
    }
    case 2:
        cn = brkOpen(puOrtakFile_str());
        break;
    case 3:
        cn = brkOpen(puOrtakTanimFile_str());
        break;
    case 4:
        // Returns directly because puDemirbas_ado caches kind 4 itself, together with the folder
        // it belongs to.
        return puDemirbas_ado(puMukDir_str(), moduleKind());
    case 5: {
        const QString path = puLockFile_str();
        // Made ready (created, cleaned of doubled rows, repaired) only once
        // per run: every voucher opening asks. A file is opened afresh on
        // every call; a server session sees every workstation's commits as
        // they happen and is kept, since a new session costs a connect.
        const QString ready = brkLockIdentity(path);
        if (brk().lockRepaired == ready && mdlDBVersion::engine() == qx::DbEngine::Postgres) {
            if (qx::DbConnectionPtr kept = brkCached(5); kept && kept->depth() == 0)
                return kept;
        }
        // Unless the kept session was returned above, the previous lock connection ends here. A
        // pointer from an earlier call for kind 5 must therefore not be used after the next call.
        brkCloseKind(5);
        // When the quick reopening fails, control goes on to the full preparation, which makes the
        // database again if it has gone missing since.
        if (brk().lockRepaired == ready && (cn = brkOpen(path, false)))
            break;
        cn = brkLockDatabaseReady(path);
        if (cn)
            brk().lockRepaired = ready;
        break;
    }
    case 6: {
        const QString path = puTablolarFile_str();
        if (path.isEmpty())
            return nullptr;
        if (!brkMakeWhole(path))
            return nullptr;
        cn = brkOpen(path);
        if (!cn)
            return nullptr;
        // Kind 6 is not repaired from the master schema; brkStatementsRepair alone makes its
        // tables. When that fails the database is refused, since callers would look for tables
        // that are not there.
        QString why;
        if (!brkStatementsRepair(cn, &why)) {
            cn->close();
            qx::showMessage(QStringLiteral("'%1' dosyasında mali tablo tabloları hazırlanamadı: %2")
                                .arg(QDir::toNativeSeparators(path), why),
                            QString(), qx::MsgOk, qx::IconCritical);
            return nullptr;
        }
        break;
    }
    case 7:
    case 8:
        cn = brkOfficeFile(kind);
        break;
    case 9:
        cn = brkOpen(puPrsOrtakFile_str());
        break;
    case 10: {
        // SQLite keeps one physical connection per file; the server gets a session of its own.
        qx::DbConnectionPtr year = puCn_ado(1);
        if (!year)
            return nullptr;
        cn = mdlDBVersion::engine() == qx::DbEngine::Sqlite ? year : brkOpen(year->path());
        break;
    }
    default:
        return nullptr;
    }
    // Kind 5 is stored too, although the test at the top passes it over: the next call needs the
    // entry to close this connection.
    if (cn)
        brk().cache[kind] = cn;
    return cn;
}

// Builds a unit of work over the databases of the given kinds, opening those not yet held. Its
// base is the connection that already has a transaction open, or else the first in the list: for
// kinds 1 and 2 with a transaction open on 2, kind 2 is the base. On failure the result is null
// and the reason is in `status`.
std::unique_ptr<qx::DbUnitOfWork> puUnit(const QList<int> &kinds, qx::DbStatus *status)
{
    QX_TRACE("mdlQuxorDB", "puUnit");
    qx::DbStatus local;
    qx::DbStatus &st = status ? *status : local;
    st = qx::DbStatus();
    if (kinds.isEmpty()) {
        st = qx::DbStatus::error(qx::DbNotFound, QStringLiteral("İşlem birimi için veritabanı seçilmedi"));
        return nullptr;
    }
    QStringList files;
    qx::DbConnectionPtr base;
    qx::DbConnectionPtr inTransaction;
    for (int kind : kinds) {
        // Kind 5 is opened afresh on every call and closed by the next one.
        qx::DbConnectionPtr cn = kind == 5 ? nullptr : puCn_ado(kind);
        if (!cn) {
            st = qx::DbStatus::error(qx::DbNotFound, QStringLiteral("İşlem birimi için %1 türündeki veritabanı açılamadı").arg(kind));
            return nullptr;
        }
        files << cn->path();
        if (!base)
            base = cn;
        // Two connections with a transaction each cannot be joined into one unit. The same object
        // met twice, as kinds 1 and 10 are on SQLite, is no conflict.
        if (cn->depth() > 0 && cn != inTransaction) {
            if (inTransaction) {
                st = qx::DbStatus::error(qx::DbTransaction,
                                         QStringLiteral("İşlem biriminin veritabanlarında ayrı ayrı açık işlemler var"));
                return nullptr;
            }
            inTransaction = cn;
        }
    }
    return std::make_unique<qx::DbUnitOfWork>(inTransaction ? inTransaction : base, files);
}

// Kind 0 closes everything. Kind 1 takes 10, 4 and 6 along with the year file; any other kind
// closes just itself.
void APP_DBClose(int kind)
{
    QX_TRACE("mdlQuxorDB", "APP_DBClose");
    if (kind == 0) {
        // The kinds are copied out first, because brkCloseKind erases from the map that would
        // otherwise be under iteration.
        std::vector<int> kinds;
        for (const auto &[k, c] : brk().cache)
            kinds.push_back(k);
        for (int k : kinds)
            brkCloseKind(k);
        return;
    }
    if (kind == 1) {
        for (int k : {10, 1, 4, 6})
            brkCloseKind(k);
        return;
    }
    brkCloseKind(kind);
}

bool puCNclosed_bln(const qx::DbConnectionPtr &cn) { return !cn || !cn->isOpen(); }

void closeConnectionsUnder(const QString &path)
{
    const QString key = qx::DbConnection::databaseKey(path);
    if (key.isEmpty())
        return;
    std::vector<int> kinds;
    for (const auto &[k, c] : brk().cache) {
        if (!c)
            continue;
        // The slash in the test keeps to whole path parts: the key a/b takes a/b and a/b/c, but
        // not a/bc.
        const QString ck = qx::DbConnection::databaseKey(c->path());
        if (ck == key || ck.startsWith(key + u'/'))
            kinds.push_back(k);
    }
    for (int k : kinds)
        brkCloseKind(k);
}

qx::DbConnectionPtr puDemirbas_ado(const QString &mukDir, int moduleKind)
{
    QX_TRACE("mdlQuxorDB", "puDemirbas_ado");
    brkBindHook();
    // The separator comes first so that a folder given with or without it compares equal to the
    // cached one, and the file name can simply be appended.
    const QString dir = PathNames::withTrailingSeparator(mukDir);
    if (dir.isEmpty() || !PathNames::isSafeName(PathNames::lastComponent(dir)) || dir.contains(QLatin1String("/../"))) {
        return nullptr;
    }
    if (qx::DbConnectionPtr c = brkCached(4)) {
        if (brk().demirbasDir == dir)
            return c;
        // There is one slot for kind 4, so the file of another folder has to make way.
        brkCloseKind(4);
    }
    if (!QFileInfo(dir).isDir()) {
        qx::showMessage(u'\'' + QDir::toNativeSeparators(dir) + QStringLiteral("' dosya yolunu kontrol edin."),
                        QString(), qx::MsgOk, qx::IconCritical);
        return nullptr;
    }
    const QString path = dir + puDemirbasFile_str();
    if (!brkExists(path) && !brkCopyTemplate(puDemirbasTemplate_str(), path)) {
        // The message names the template and not the taxpayer's file, because the copy is what
        // failed and the file does not exist yet.
        brkReportBroken(puDemirbasTemplate_str());
        return nullptr;
    }
    // Here moduleKind is the parameter and not the function of that name which puCn_ado calls.
    qx::DbConnectionPtr cn = brkRepairAndOpen(moduleKind, 3, path);
    if (cn) {
        brk().cache[4] = cn;
        brk().demirbasDir = dir;
    }
    return cn;
}

// Brings an open database to the master schema and returns a SchemaRepair code. The caller keeps
// the target and closes it. A target that is not open and a missing master schema are answered
// before anything is changed.
int puDbRepair_lng(int moduleKind, int dbKind, const qx::DbConnectionPtr &target,
                   const qx::DbConnectionPtr &common, const QString &mode)
{
    QX_TRACE("mdlQuxorDB", "puDbRepair_lng");
    if (!target || !target->isOpen())
        return SchemaRepair::TargetUnreadable;
    std::shared_ptr<const MasterSchema> master = masterSchemaOf(common);
    if (!master)
        return SchemaRepair::NoMaster;
    const QString version = common ? mdlDBVersion::versionOf(common) : QString();
    bool shown = false;
    // Called back by the repair as it works. Nothing is shown when the popup is switched off or no
    // handler is set, and `shown` remembers whether there is a popup to take down afterwards.
    // Without a stored message the text is just the table's name.
    auto progress = [&](const RepairStep &s) {
        if (!brk().repairPopup || !brk().popup)
            return;
        QString text = brkStoredMessage(QStringLiteral("databaseRepairPopup"));
        if (text.isEmpty())
            text = QStringLiteral("{table}");
        brk().popup(true, text.replace(QLatin1String("{table}"), s.table));
        shown = true;
    };
    DbSchemaTarget t(target, common);
    // {olddb}, {newdb} and {year} get the values in force while the repair runs, so the
    // puQuery…Set functions have to be called before it.
    t.setPlaceholders(&puQueryReplace_str);
    QString error;
    const int rc = SchemaRepair::run(*master, moduleKind, dbKind, t, mode,
                                     version == QLatin1String("00.00.0000") ? QString() : version, &error, nullptr,
                                     progress);
    if (shown)
        brk().popup(false, QString());
    // A year file's delivered rows follow its tables.
    if (rc == SchemaRepair::Ok && dbKind == 2 && !DeliveredRows::fill(moduleKind, target, common, &error))
        return SchemaRepair::StepFailed;
    return rc;
}

int puDbRepair_lng(int moduleKind, int dbKind, const QString &targetPath, const qx::DbConnectionPtr &common,
                   const QString &mode)
{
    if (!brkExists(targetPath))
        return SchemaRepair::TargetUnreadable;
    // Opened without a message, so a caller that repairs many files learns of a bad one from the
    // result code. The connection belongs to this call and is not cached.
    qx::DbConnectionPtr cn = brkOpen(targetPath, false);
    if (!cn)
        return SchemaRepair::TargetUnreadable;
    const int rc = puDbRepair_lng(moduleKind, dbKind, cn, common, mode);
    cn->close();
    return rc;
}

int puCnMukRepair(int moduleKind, const QString &yearFile)
{
    // When the common database cannot be opened the null is passed on, and a readable year file
    // then gives NoMaster.
    return puDbRepair_lng(moduleKind, 2, yearFile, puCn_ado(2), QStringLiteral("Repair"));
}

// Read once and kept until shutdown(). A failure to open the common database is not kept, so the
// next call tries again.
QString puPrmVersion_str()
{
    if (brk().prmVersion.isEmpty()) {
        qx::DbConnectionPtr common = puCn_ado(2);
        if (!common)
            return QStringLiteral("00.00.0000");
        brk().prmVersion = mdlDBVersion::versionOf(common);
    }
    return brk().prmVersion;
}

// Opens the work copy for one kind of voucher, making it from the template when missing. The
// connection is not cached: the caller owns it and gives it back through puMuhFisTmpClose_obj,
// which also removes the file.
qx::DbConnectionPtr puMuhFisTmp_ado(int fisKind)
{
    QX_TRACE("mdlQuxorDB", "puMuhFisTmp_ado");
    const QString path = prMuhFisTmpFilename_str(fisKind);
    const QString tpl = puMuhTmpTemplate_str();
    // Two rounds are enough: the first may meet a broken copy left by an earlier run and removes
    // it, and the second then makes a new one from the template.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!brkExists(path)) {
            qx::DbConnectionPtr common = puCn_ado(2);
            // The template is repaired before it is copied, so that the copy starts with the
            // current tables. On PostgreSQL the copy is repaired once more below.
            if (common)
                puDbRepair_lng(3, 7, tpl, common, QStringLiteral("Repair"));
            if (!brkCopyTemplate(tpl, path))
                break;
            if (mdlDBVersion::engine() == qx::DbEngine::Postgres && common)
                puDbRepair_lng(3, 7, path, common, QStringLiteral("Repair"));
        }
        if (qx::DbConnectionPtr cn = brkOpen(path, false)) {
            // A copy with neither a header nor a table is an empty shell. It is treated like a
            // broken one: closed, removed and made again.
            if (cn->tableExists(QStringLiteral("dal_header")) || cn->tableNames().size() > 0)
                return cn;
            cn->close();
        }
        // The work copy is ours: a broken one is removed and made again (a
        // removal that fails makes the copy below fail, and say so).
        (void)qx::DbConnection::remove(path, mdlDBVersion::engine());
    }
    qx::showMessage(brokenFileMessage(tpl), QString(), qx::MsgOk, qx::IconCritical);
    return nullptr;
}

// Ends a work copy: closes it, clears the caller's pointer through the reference and removes the
// database. The result is always null, so it can be assigned straight to a connection variable.
qx::DbConnectionPtr puMuhFisTmpClose_obj(qx::DbConnectionPtr &cn)
{
    if (cn) {
        // Path and engine are read while the connection still exists; the removal needs them after
        // the reset.
        const QString path = cn->path();
        const qx::DbEngine e = cn->engine();
        cn->close();
        cn.reset();
        // A work copy left behind is removed and made again at the next open.
        (void)qx::DbConnection::remove(path, e);
    }
    return nullptr;
}

void puQueryOldDbSet(const QString &value) { brk().oldDb = value; }
void puQueryNewDbSet(const QString &value) { brk().newDb = value; }
void puQueryYearSet(int year) { brk().queryYear = year; }

QString puQueryReplace_str(const QString &sql)
{
    QString s = sql;
    if (!brk().oldDb.isEmpty())
        s.replace(QLatin1String("{olddb}"), brk().oldDb);
    if (!brk().newDb.isEmpty())
        s.replace(QLatin1String("{newdb}"), brk().newDb);
    if (brk().queryYear != 0)
        s.replace(QLatin1String("{year}"), QString::number(brk().queryYear));
    return s;
}

// Gives the qualifier under which a statement can name another database. The password has no
// effect on it.
QString puDbnameInQuery_str(const QString &path, const QString &password)
{
    Q_UNUSED(password);
    return path.isEmpty() ? QString() : qx::SqlDialect::qualifierFor(path);
}

QString puDbnameOrtakROinQuery_str() { return puDbnameInQuery_str(puOrtakFile_str()); }
QString puDbNameOrtakRWinQuery_str() { return puDbnameInQuery_str(puOrtakTanimFile_str()); }

// {db1} is the common database, {db2} the year file, {db3} the file of kind 4 and {db4} the file
// of kind 3. While no taxpayer folder is set, {db2} and {db3} stay in the text, and a query that
// uses them will fail when run.
QString puDbnameInQueryValueList_str(const QString &query)
{
    QString s = query;
    if (s.contains(QLatin1String("{db1}")))
        s.replace(QLatin1String("{db1}"), puDbnameOrtakROinQuery_str());
    if (s.contains(QLatin1String("{db2}")) && !puMukDir_str().isEmpty())
        s.replace(QLatin1String("{db2}"), puDbnameInQuery_str(puMukDir_str() + puMukDos_str()));
    if (s.contains(QLatin1String("{db3}")) && !puMukDir_str().isEmpty())
        s.replace(QLatin1String("{db3}"), puDbnameInQuery_str(puMukDir_str() + puDemirbasFile_str()));
    if (s.contains(QLatin1String("{db4}")))
        s.replace(QLatin1String("{db4}"), puDbNameOrtakRWinQuery_str());
    return s;
}

// Lets the common database work out an expression: "1+1" runs as SELECT 1+1 AS xxRetValue and
// gives 2. The expression becomes part of the statement text and is not bound. A NULL result and a
// failure both give the empty value; `status` tells them apart.
QVariant puSqlEval_var(const QString &expression, qx::DbStatus *status)
{
    qx::DbStatus st;
    qx::DbConnectionPtr common = puCn_ado(2);
    if (!common) {
        st = qx::DbStatus::error(qx::DbNotOpen, brokenFileMessage(puOrtakFile_str()));
        if (status)
            *status = st;
        return qx::vbEmpty();
    }
    QSqlQuery q;
    QVariant out = qx::vbEmpty();
    if (common->exec(QStringLiteral("SELECT ") + expression + QStringLiteral(" AS xxRetValue"), {}, &st,
                     qx::ErrorPolicy::Report, &q)
        && q.next() && !q.value(0).isNull())
        out = q.value(0);
    if (status)
        *status = st;
    return out;
}

// Tells whether the source can write straight into the work database. The source's connection
// would not see uncommitted work on the other side, and on SQLite it would wait for the lock an
// open write transaction holds there.
bool puWorkDirect(const qx::DbConnectionPtr &from, const qx::DbConnectionPtr &tmp)
{
    return from && tmp && from->isOpen() && tmp->isOpen() && from->engine() == tmp->engine() && from->depth() == 0 &&
        tmp->depth() == 0;
}

// Runs the inserts in one of three ways: directly when both sides are one connection, through an
// attached file on SQLite, or into the other schema on PostgreSQL. No transaction is opened here,
// so inserts made before a failing one stay unless the caller undoes them; puStkRprTmpFilename_str
// throws the whole work file away in that case.
bool puWorkInsert(const qx::DbConnectionPtr &from, const qx::DbConnectionPtr &tmp, const QString &tmpPath,
                  const QList<WorkInsert> &inserts, qx::DbStatus *status)
{
    qx::DbStatus st;
    const auto done = [&](bool ok) {
        if (status)
            *status = st;
        return ok;
    };
    if (!from || !tmp || !from->isOpen() || !tmp->isOpen()) {
        st = qx::DbStatus::error(qx::DbNotOpen, QStringLiteral("Geçici veritabanı açık değil."));
        return done(false);
    }
    const auto columns = [](const WorkInsert &w) {
        QStringList cols;
        for (const QString &c : w.columns)
            cols << qx::SqlDialect::quoteName(c);
        return QStringLiteral(" (%1) ").arg(cols.join(QStringLiteral(", ")));
    };
    if (from == tmp) {
        for (const WorkInsert &w : inserts)
            if (!tmp->exec(QStringLiteral("INSERT INTO ") + qx::SqlDialect::quoteName(w.target) + columns(w) + w.select, w.params, &st))
                return done(false);
        return done(true);
    }
    if (!puWorkDirect(from, tmp)) {
        st = qx::DbStatus::error(qx::DbFailed, QStringLiteral("Geçici veritabanı kaynağından doğrudan yazılamıyor."));
        return done(false);
    }
    const bool pg = from->engine() == qx::DbEngine::Postgres;
    // qx_copy is the work file's name inside the source connection. It has to be detached before
    // returning, since a second ATTACH under a name in use fails.
    if (!pg && !from->execEngine(QStringLiteral("ATTACH DATABASE ? AS qx_copy"), {tmpPath}, &st))
        return done(false);
    bool ok = true;
    for (const WorkInsert &w : inserts) {
        // The name as the database has it comes before the caller's spelling, because a quoted
        // name on PostgreSQL is matched by case.
        const qx::DbTableInfo *made = tmp->tableExists(w.target) ? tmp->tableInfo(w.target) : nullptr;
        const QString into = qx::SqlDialect::quoteName(made ? made->name : w.target);
        QString select;
        // Only the SELECT is rewritten for the engine. The INSERT part around it is already built
        // in the engine's own form, with quoted and qualified names.
        ok = from->rewrite(w.select, &select, &st) &&
            from->execEngine(QStringLiteral("INSERT INTO ") +
                                 (pg ? qx::SqlDialect::quoteName(tmp->schema()) + u'.' : QStringLiteral("qx_copy.")) + into +
                                 columns(w) + select,
                             w.params, &st);
        if (!ok)
            break;
    }
    if (!pg) {
        qx::DbStatus detach;
        // A failed detach after good inserts is a failure (st); after a failed one the insert's error stands.
        (void)from->execEngine(QStringLiteral("DETACH DATABASE qx_copy"), {}, ok ? &st : &detach);
        ok = ok && st.ok();
    }
    return done(ok);
}

namespace {

// NotHere sends the caller to the copy through the client. Failed ends the work, since the target
// may already have been dropped or half made.
enum class EngineCopy { Done, NotHere, Failed };

// A copy of "SELECT * FROM <table> [WHERE …]" made by the engine itself, in
// one INSERT … SELECT run on the source (puWorkInsert). The target gets the
// columns the copy through the client would give it. NotHere (nothing made)
// when the statement is of another form, or a transaction is open on either
// side (its rows would not be the ones read or written by the work file's
// own connection).
EngineCopy brkEngineCopy(const qx::DbConnectionPtr &from, const qx::DbConnectionPtr &tmp, const QString &tmpPath,
                         const QString &sql, const QString &target)
{
    // Takes "SELECT * FROM [Stok Kart] WHERE Kod > 5" but neither "SELECT * FROM A, B" nor "SELECT
    // * FROM A ORDER BY x". The first group is the table name, with its brackets if it has them.
    static const QRegularExpression plain(QStringLiteral("^\\s*SELECT\\s+\\*\\s+FROM\\s+(\\[[^\\]]+\\]|[A-Za-z_][A-Za-z0-9_]*)"
                                                         "(\\s+WHERE\\s.*)?$"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = plain.match(sql);
    if (!m.hasMatch() || !puWorkDirect(from, tmp))
        return EngineCopy::NotHere;
    QString name = m.captured(1);
    if (name.startsWith(u'['))
        name = name.mid(1, name.size() - 2);
    const qx::DbTableInfo *info = from->tableExists(name) ? from->tableInfo(name) : nullptr;
    QString select;
    qx::DbStatus rewritten;
    // This is the last place that can answer NotHere, and nothing has been touched so far, so the
    // caller can still copy the rows another way. The rewritten text is not used further:
    // puWorkInsert rewrites the statement again, and the call here only finds out whether that
    // works.
    if (!info || info->isView || info->columns.empty() || !from->rewrite(sql, &select, &rewritten))
        return EngineCopy::NotHere;
    std::vector<qx::DbColumnInfo> defs;
    QStringList cols;
    for (const qx::DbColumnInfo &c : info->columns) {
        qx::DbColumnInfo d = mdlDatabaseAdo::DBCopyColumn(c.name, c.logicalType, c.size, c.autoIncrement);
        // The key stays: the work file's joins go by it (a copy without it
        // had every join build its own index first).
        d.primaryKey = c.primaryKey;
        defs.push_back(d);
        cols << c.name;
    }
    qx::DbStatus st;
    const auto failed = [&st] {
        mdlDatabaseAdo::DBLastStatusRecord(st);
        return EngineCopy::Failed;
    };
    // A target that is already there, for instance from a template, is replaced by one with the
    // source's columns, not added to.
    if ((tmp->tableExists(target) && !qx::dropTable(tmp, target, &st)) || !qx::createTable(tmp, target, defs, &st))
        return failed();
    return puWorkInsert(from, tmp, tmpPath, {{target, cols, sql, {}}}, &st) ? EngineCopy::Done : failed();
}

}  // namespace

// Makes a work database, fills one table for each source and returns its path with the connection
// closed. The file then belongs to the caller, who has to remove it. An empty path means failure,
// and whatever had been made is removed.
QString puStkRprTmpFilename_str(const qx::DbConnectionPtr &source, const QList<TmpTableSource> &sources,
                                const QString &templatePath, const QString &suffix)
{
    QString path;
    qx::DbConnectionPtr tmp;
    if (templatePath.isEmpty()) {
        tmp = mdlDatabaseAdo::DBTempCreate(path);
    } else {
        path = mdlTool::FSO_TMPFileName(suffix);
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!brkCopyTemplate(templatePath, path))
            return QString();
        tmp = qx::DbConnection::open(path, mdlDBVersion::engine());
        if (!tmp) {
            (void)qx::DbConnection::remove(path, mdlDBVersion::engine());
            return QString();
        }
    }
    if (!tmp)
        return QString();
    bool ok = true;
    for (const TmpTableSource &s : sources) {
        // A bare table name becomes SELECT * FROM [name], which is also a form that brkEngineCopy
        // accepts.
        const QString sql = qx::SqlDialect::isTableName(s.sqlOrTable)
            ? QStringLiteral("SELECT * FROM [") + s.sqlOrTable + u']'
            : s.sqlOrTable;
        // The engine copies the rows where it can: through the client they
        // cost many times the query (most of a stock inventory's time).
        if (!s.cn && s.path.isEmpty()) {
            const EngineCopy done = brkEngineCopy(source, tmp, path, sql, s.target);
            if (done == EngineCopy::Failed) {
                ok = false;
                break;
            }
            if (done == EngineCopy::Done)
                continue;
        }
        // An entry's own connection comes first, then its own path, and last the shared `source`.
        // Only entries with neither of the first two have been tried as an engine copy above.
        mdlDatabaseAdo::CnArg from = s.cn ? mdlDatabaseAdo::CnArg(s.cn)
            : !s.path.isEmpty()           ? mdlDatabaseAdo::CnArg(s.path)
                                          : mdlDatabaseAdo::CnArg(source);
        if (!mdlDatabaseAdo::DBQueryToTable(from, tmp, s.target, sql, 0)) {
            ok = false;
            break;
        }
    }
    // Closed before the file is removed or handed over by path, so that no open handle stands in
    // the way of either.
    tmp->close();
    if (!ok) {
        // The failure is the empty path; the half copy is a best-try removal.
        (void)qx::DbConnection::remove(path, mdlDBVersion::engine());
        return QString();
    }
    return path;
}

// Builds the view QUERY_Isci over the employee tables and returns 0, or a qx error code when the
// connection is closed, no table is found or the view cannot be made.
long prPrsROquery(const qx::DbConnectionPtr &cn)
{
    if (!cn || !cn->isOpen())
        return qx::DbNotOpen;
    // Every field of each table once; the view writes back into the tables
    // through its generated triggers, rows matched on Kodu.
    std::vector<qx::ViewPart> parts;
    // Looks for PRS_Isci01 to PRS_Isci04. A missing one is left out, and it is an error only when
    // none of the four exists.
    for (int i = 1; i <= 4; ++i) {
        const QString t = QStringLiteral("PRS_Isci0%1").arg(i);
        const qx::DbTableInfo *info = cn->tableExists(t) ? cn->tableInfo(t) : nullptr;
        if (!info)
            continue;
        qx::ViewPart part;
        part.table = info->name;
        for (const qx::DbColumnInfo &c : info->columns)
            part.columns << c.name;
        parts.push_back(part);
    }
    if (parts.empty())
        return qx::DbNotFound;
    qx::DbStatus st;
    if (!qx::createWritableView(cn, QStringLiteral("QUERY_Isci"), parts, {QStringLiteral("Kodu")}, &st))
        return st.code;
    return 0;
}

long prPrsQueryReOrganize(const qx::DbConnectionPtr &cn) { return prPrsROquery(cn); }

namespace {

ValueListHandler &brkValueListHandler()
{
    static ValueListHandler h;
    return h;
}

}  // namespace

// Turns a query into list entries: the first column is the value, the second the text and the
// third the image. A failed query gives the same empty list as one without rows.
QList<ValueListItem> puValueListItems(const QString &sql, const qx::DbConnectionPtr &cn)
{
    QList<ValueListItem> items;
    if (!cn || !cn->isOpen())
        return items;
    // A value list only reads; its text may come from the shared database
    // (stored list queries, column definitions), so it runs where writes,
    // schema changes and ATTACH are refused.
    qx::DbRows rows;
    qx::DbStatus st;
    if (!cn->readOnlyRows(mdlDatabaseAdo::DBSQLPrepare(puDbnameInQueryValueList_str(sql)), {}, &rows, &st))
        return items;
    // A row of 3, "A,B" and 7 gives value 3, text "A B" and image 7; commas in the text column
    // become spaces. With a single column the value serves as the text too, commas included.
    const int fields = int(rows.columns.size());
    for (const QVector<QVariant> &row : rows.rows) {
        ValueListItem it;
        it.value = row.value(0);
        it.text = fields > 1 ? row.value(1).toString().replace(u',', u' ') : it.value.toString();
        if (fields > 2 && !row.value(2).isNull())
            it.image = row.value(2).toInt();
        items.append(it);
    }
    return items;
}

void setValueListHandler(ValueListHandler handler) { brkValueListHandler() = std::move(handler); }

void VListRead(QObject *grid, const QString &columnKey, const QString &sql, const qx::DbConnectionPtr &cn)
{
    QX_TRACE("mdlQuxorDB", "VListRead");
    const QList<ValueListItem> items = puValueListItems(sql, cn);
    // The handler is called with an empty list as well, so a query that failed reaches the grid as
    // a list without entries.
    if (brkValueListHandler())
        brkValueListHandler()(grid, columnKey, items);
}

void VListSet(QObject *grid, const QString &columnKey, const QList<ValueListItem> &items)
{
    if (brkValueListHandler())
        brkValueListHandler()(grid, columnKey, items);
}

void VListRead_ETur(QObject *grid, const QString &columnKey, bool firstIsDefault, int source)
{
    QX_TRACE("mdlQuxorDB", "VListRead_ETur");
    // `kind` is the connection the list is read from, and the `source` argument is the position in
    // this array.
    struct Source { int kind; const char *sql; };
    static const Source sources[] = {
        {3, "SELECT Ref, [Adı] FROM GNL_EvrakTur ORDER BY Ref"},
        {2, "SELECT Kodu, [Adı] FROM BYN_Stp_OdemeTur"},
        {2, "SELECT RowId, [Adı] FROM Byn_Kdv1_BlgTur ORDER BY RowId"},  // GNL_EvrakTur.Kdv keeps the RowId
        {2, "SELECT Kodu, [Adı] FROM MUH_EDefterEvrTur"},
    };
    // The limits are the first and last position of the array above, so a list added there needs
    // the upper one raised.
    if (source < 0 || source > 3)
        return;
    QList<ValueListItem> items = puValueListItems(QString::fromUtf8(sources[source].sql), puCn_ado(sources[source].kind));
    // The default is whichever row the query returns first; for the lists without an ORDER BY the
    // engine decides which that is.
    if (firstIsDefault && !items.isEmpty())
        items.first().isDefault = true;
    if (brkValueListHandler())
        brkValueListHandler()(grid, columnKey, items);
}

// Asks without opening the kind. A connection that is closed, or lost and not renewable, counts as
// not held.
bool puCnHeld_bln(int kind) { return brkCached(kind) != nullptr; }

void puRepairPopupSet(int value) { brk().repairPopup = value != 0 ? 1 : 0; }
int puRepairPopup_int() { return brk().repairPopup; }
void setRepairPopupHandler(RepairPopupHandler handler) { brk().popup = std::move(handler); }
void setYearOpenedHandler(YearOpenedHandler handler) { brk().yearOpened = std::move(handler); }
void setCashYearProvider(CashYearProvider provider) { brk().cashYear = std::move(provider); }

// Reads tables, fields, indexes and views into one schema, or gives null when a needed table is
// missing or cannot be read. The result is shared and constant, so a repair holding it goes on
// with the same schema even when the kept one is dropped meanwhile.
std::shared_ptr<const MasterSchema> masterSchemaOf(const qx::DbConnectionPtr &common)
{
    if (!common || !common->isOpen())
        return nullptr;
    // The version is part of the key, so a common database updated in place is read again. Rows
    // changed under the same version are seen after writeMasterSchema or shutdown() has dropped
    // the kept schema.
    const QString key = common->path() + u'|' + mdlDBVersion::versionOf(common);
    if (brk().master && brk().masterKey == key)
        return brk().master;
    if (!common->tableExists(QStringLiteral("tbl_master_tablesæ")) || !common->tableExists(QStringLiteral("tbl_master_fieldsæ")))
        return nullptr;
    auto m = std::make_shared<MasterSchema>();
    qx::DbStatus st;
    QSqlQuery q;
    // A common database of an older build has no fill statements.
    const qx::DbTableInfo *info = common->tableInfo(QStringLiteral("tbl_master_tablesæ"));
    // When the column is missing, NULL is selected in its place. The later reads go by position,
    // and fillSql then simply comes out empty.
    const bool fills = info && info->columnIndex(QStringLiteral("fld_00_fillSqlæ")) >= 0;
    if (!common->execEngine(QStringLiteral("SELECT \"fld_00_refæ\", \"fld_00_tableNameAdoæ\", \"fld_01_moduleæ\", "
                                           "\"fld_01_dbæ\", \"fld_00_copySqlæ\", ")
                                + (fills ? QStringLiteral("\"fld_00_fillSqlæ\"") : QStringLiteral("NULL"))
                                + QStringLiteral(" FROM \"tbl_master_tablesæ\" "
                                           "WHERE \"fld_00_stateæ\" = 1 AND \"fld_01_dbæ\" IS NOT NULL AND \"fld_01_dbæ\" <> '' "
                                           "ORDER BY \"fld_00_refæ\""),
                            {}, &st, qx::ErrorPolicy::Report, &q))
        return nullptr;
    // Maps a table's ref to its position in m->tables. Positions survive the list growing where
    // pointers might not, but they shift when entries are erased, so tables without fields are
    // taken out only after everything has been attached.
    QHash<int, int> byRef;
    while (q.next()) {
        MasterTable t;
        t.ref = q.value(0).toInt();
        t.name = brkMasterText(q, 1);
        // No module list means all modules, written as "*".
        t.modules = brkMasterText(q, 2).isEmpty() ? QStringLiteral("*") : brkMasterText(q, 2);
        t.dbs = brkMasterText(q, 3);
        t.copySql = brkMasterText(q, 4);
        t.fillSql = brkMasterText(q, 5);
        byRef.insert(t.ref, int(m->tables.size()));
        m->tables.append(t);
    }
    QSqlQuery f;
    if (!common->execEngine(QStringLiteral("SELECT \"fld_01_tableæ\", \"fld_00_adoNameæ\", \"fld_00_dataTypeæ\", "
                                           "\"fld_00_sizeæ\", \"fld_00_dbDefaultæ\", \"fld_00_keyæ\", \"fld_00_orderæ\" "
                                           "FROM \"tbl_master_fieldsæ\" WHERE \"fld_00_stateæ\" = 1 "
                                           "AND \"fld_00_dataTypeæ\" IS NOT NULL AND \"fld_00_dataTypeæ\" <> '' "
                                           "ORDER BY \"fld_01_tableæ\", \"fld_00_orderæ\""),
                            {}, &st, qx::ErrorPolicy::Report, &f))
        return nullptr;
    while (f.next()) {
        const auto it = byRef.constFind(f.value(0).toInt());
        // Fields of a table that was not taken above, for instance one whose state is not 1, are
        // passed over.
        if (it == byRef.cend())
            continue;
        MasterField mf;
        mf.name = brkMasterText(f, 1);
        mf.type = brkMasterText(f, 2);
        mf.size = f.value(3).toInt();
        mf.dbDefault = brkMasterText(f, 4);
        mf.key = f.value(5).toInt() != 0;
        mf.order = f.value(6).toInt();
        m->tables[*it].fields.append(mf);
    }
    // Indexes and views are optional: a common database without these tables still gives a usable
    // schema.
    if (common->tableExists(QStringLiteral("tbl_master_indexesæ"))) {
        QSqlQuery ix;
        if (common->execEngine(QStringLiteral("SELECT \"fld_01_tableæ\", \"fld_00_indexNameæ\", \"fld_00_fieldsæ\", "
                                              "\"fld_00_uniqueæ\" FROM \"tbl_master_indexesæ\""),
                               {}, &st, qx::ErrorPolicy::Report, &ix)) {
            while (ix.next()) {
                // An index the table no longer has is kept under the table's
                // negated ref, which an older program's reader passes over.
                const int ref = ix.value(0).toInt();
                // The sign is dropped for the lookup, so a row with ref -12 finds table 12 and its
                // name goes into that table's droppedIndexes.
                const auto it = byRef.constFind(ref < 0 ? -ref : ref);
                if (it == byRef.cend())
                    continue;
                if (ref < 0) {
                    m->tables[*it].droppedIndexes.append(brkMasterText(ix, 1));
                    continue;
                }
                MasterIndex mi;
                mi.name = brkMasterText(ix, 1);
                mi.fields = brkMasterText(ix, 2).split(u'|', Qt::SkipEmptyParts);
                mi.unique = ix.value(3).toInt() != 0;
                m->tables[*it].indexes.append(mi);
            }
        }
    }
    if (common->tableExists(QStringLiteral("tbl_master_viewsæ"))) {
        QSqlQuery v;
        if (common->execEngine(QStringLiteral("SELECT \"fld_00_viewNameæ\", \"fld_01_moduleæ\", \"fld_01_dbæ\", "
                                              "\"fld_00_orderæ\", \"fld_00_sqlæ\" FROM \"tbl_master_viewsæ\" "
                                              "WHERE \"fld_00_stateæ\" = 1"),
                               {}, &st, qx::ErrorPolicy::Report, &v)) {
            while (v.next()) {
                MasterView mv;
                mv.name = brkMasterText(v, 0);
                mv.modules = brkMasterText(v, 1).isEmpty() ? QStringLiteral("*") : brkMasterText(v, 1);
                mv.dbs = brkMasterText(v, 2);
                mv.order = v.value(3).toInt();
                mv.sql = brkMasterText(v, 4);
                m->views.append(mv);
            }
        }
    }
    // Tables without a field row are not part of the schema.
    m->tables.erase(std::remove_if(m->tables.begin(), m->tables.end(),
                                   [](const MasterTable &t) { return t.fields.isEmpty(); }),
                    m->tables.end());
    // Kept only at this point, after the reading is through, so an attempt that ended early is
    // made again at the next call.
    brk().master = m;
    brk().masterKey = key;
    return m;
}

// Writes a whole schema in one transaction, as the counterpart of masterSchemaOf. It only inserts,
// so the caller has to see that the four tables exist and are empty; rows already there would stay
// beside the new ones. The connection must not be null.
bool writeMasterSchema(const qx::DbConnectionPtr &common, const MasterSchema &schema, QString *error)
{
    qx::DbStatus st;
    auto fail = [&]() {
        if (error)
            *error = st.message;
        common->rollback();
        return false;
    };
    if (!common->begin(&st))
        return fail();
    // Each list goes in one batch: a few round trips on the office server
    // where one a row took thousands.
    QList<QVariantList> tables, fields, indexes, views;
    // Field refs run on across all tables: with three fields in the first table, the second starts
    // at 4.
    int fieldRef = 0;
    for (const MasterTable &t : schema.tables) {
        tables.append({t.ref, t.name, t.dbs, t.modules, t.copySql, t.fillSql, t.jsonName, t.link});
        for (const MasterField &f : t.fields)
            fields.append({++fieldRef, t.ref, f.name, f.order, f.type, f.size, f.dbDefault, f.key ? -1 : 0,
                           f.jsonName, f.jsonDownloadName, f.process, f.sentInAll ? -1 : 0, f.mapDefault,
                           f.required ? -1 : 0, f.valueListQuery});
        // Truth values are stored as -1 and 0, and masterSchemaOf takes any value other than 0 as
        // true. The field names are joined with "|", which it splits again.
        for (const MasterIndex &ix : t.indexes)
            indexes.append({t.ref, ix.name, ix.fields.join(u'|'), ix.unique ? -1 : 0});
        // The negated ref marks the index as dropped; masterSchemaOf reads it back that way.
        for (const QString &ix : t.droppedIndexes)
            indexes.append({-t.ref, ix, QString(), 0});
    }
    for (const MasterView &v : schema.views)
        views.append({v.name, v.modules, v.dbs, v.order, v.sql});
    // The values in each list stand in the order of the columns named here, so the two have to be
    // changed together. The state is written as a fixed 1, without which masterSchemaOf would not
    // select the row.
    if (!common->execEngineMany(QStringLiteral("INSERT INTO \"tbl_master_tablesæ\" (\"fld_00_refæ\", \"fld_00_tableNameAdoæ\", "
                                               "\"fld_01_dbæ\", \"fld_01_moduleæ\", \"fld_00_copySqlæ\", \"fld_00_fillSqlæ\", "
                                               "\"fld_00_tableNameJsonæ\", \"fld_00_linkæ\", \"fld_00_stateæ\") "
                                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1)"),
                                tables, &st) ||
        !common->execEngineMany(QStringLiteral("INSERT INTO \"tbl_master_fieldsæ\" (\"fld_00_refæ\", \"fld_01_tableæ\", "
                                               "\"fld_00_adoNameæ\", \"fld_00_orderæ\", \"fld_00_stateæ\", "
                                               "\"fld_00_dataTypeæ\", \"fld_00_sizeæ\", \"fld_00_dbDefaultæ\", "
                                               "\"fld_00_keyæ\", \"fld_00_jsonNameæ\", \"fld_00_jsonDownloadNameæ\", "
                                               "\"fld_00_processæ\", \"fld_00_isJsonNameæ\", \"fld_00_adoDefaultæ\", "
                                               "\"fld_00_requiredæ\", \"fld_00_valueListQueryæ\") "
                                               "VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                fields, &st) ||
        !common->execEngineMany(QStringLiteral("INSERT INTO \"tbl_master_indexesæ\" (\"fld_01_tableæ\", \"fld_00_indexNameæ\", "
                                               "\"fld_00_fieldsæ\", \"fld_00_uniqueæ\") VALUES (?, ?, ?, ?)"),
                                indexes, &st) ||
        !common->execEngineMany(QStringLiteral("INSERT INTO \"tbl_master_viewsæ\" (\"fld_00_viewNameæ\", \"fld_01_moduleæ\", "
                                               "\"fld_01_dbæ\", \"fld_00_orderæ\", \"fld_00_sqlæ\", \"fld_00_stateæ\") "
                                               "VALUES (?, ?, ?, ?, ?, 1)"),
                                views, &st))
        return fail();
    if (!common->commit(&st))
        return fail();
    // Dropped only after the commit: following a rollback the kept schema still matches the
    // database.
    brk().master.reset();
    brk().masterKey.clear();
    return true;
}

// Closes everything and forgets what was read or prepared, so the next use starts afresh and the
// lock database is made ready again. The handlers, the query values and the bound hook stay as
// they are.
void shutdown()
{
    APP_DBClose(0);
    brk().master.reset();
    brk().masterKey.clear();
    brk().prmVersion.clear();
    brk().lockRepaired.clear();
}

}  // namespace mdlQuxorDB
