/*
 * Does the layer's catalogue work through one administrative connection per process and server
 * database, which psAdmin opens on demand and the catalogue functions borrow. pgEnsureSupport
 * installs or refreshes the `dal` schema and remembers the result in psReady, so later calls in
 * the process cost nothing. Functions that change several objects work between BEGIN and COMMIT
 * and roll back at the first failed step. Beside this, each thread keeps a small park of idle
 * sessions: pgParkSession cleans a session and appends it, pgTakeParked searches from the newest,
 * and expired or surplus entries leave from the oldest end.
 */
#include "common/data/PgSupport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QSet>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

#include "common/data/PgSession.h"
#include "common/helpers/QxCore.h"

#include <libpq-fe.h>

#include <algorithm>
#include <vector>

namespace qx {

namespace {

// Compared with the number dal.dal_version() returns in the database. The script stores this
// constant in that function, so a change to the SQL reaches databases already set up only when the
// number changes as well.
constexpr int psVersion = 6;

// Named per process: a forked child must not talk on the socket of its
// parent's session (a child killed mid-statement would leave it unusable).
QString psAdminName(const PgServerInfo &srv)
{
    // Process 4242, host db1, port 5432 and database office give
    // "qxdb_pgadmin_4242_db1_5432_office". The same text serves as the id in psReady. User and
    // password are not part of it, so calls that differ in these alone share one connection.
    return QStringLiteral("qxdb_pgadmin_%1_%2_%3_%4")
        .arg(QCoreApplication::applicationPid())
        .arg(srv.host)
        .arg(srv.port)
        .arg(srv.database);
}

// Hands out the administrative connection through `out`, which stays untouched on failure. The
// server settings are given once, when the name is registered; a connection found closed is
// reopened with those first settings.
bool psAdmin(const PgServerInfo &srv, QSqlDatabase *out, DbStatus *status)
{
    const QString name = psAdminName(srv);
    // The `false` keeps Qt from opening the connection by itself, so that the open() below is the
    // one place where a failure is seen and reported.
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (!db.isValid()) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(srv.host);
        db.setPort(srv.port);
        db.setUserName(srv.user);
        db.setPassword(srv.password);
        db.setDatabaseName(srv.database);
    }
    if (!db.isOpen()) {
        if (!db.open()) {
            if (status)
                *status = DbStatus::error(DbNotOpen, QStringLiteral("Veritabanı sunucusuna bağlanılamadı: %1").arg(db.lastError().text()));
            return false;
        }
        // Silences the notices that IF NOT EXISTS and DROP ... IF EXISTS raise for objects already
        // there or absent. It is a session setting, so it is sent again after each open.
        QSqlQuery(db).exec(QStringLiteral("SET client_min_messages = warning"));
    }
    *out = db;
    return true;
}

}  // namespace

namespace {

// Sessions are interchangeable only when all five settings agree. The separator keeps neighbouring
// parts apart: without it host "db1" with port 5432 and host "db" with port 15432 would both begin
// "db15432".
QString psParkKey(const PgServerInfo &srv)
{
    return srv.host + u'\x1f' + QString::number(srv.port) + u'\x1f' + srv.user + u'\x1f' + srv.database + u'\x1f' +
           srv.password;
}

void psDiscard(const QString &name)
{
    {
        // The inner block ends the life of this handle before removeDatabase runs; Qt warns that a
        // connection is still in use when a copy of it exists at that moment.
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// A connection belongs to the thread that opened it, so each thread keeps its
// own. A forked child shares its parent's sockets: it must neither use nor
// end the parent's sessions, so each keeps the process that parked it.
struct PsParked
{
    // Made by psParkKey; taking and closing parked sessions compare it.
    QString key;
    // Qt's connection name. The open connection itself stays registered with QSqlDatabase, and the
    // entry merely refers to it.
    QString name;
    qint64 pid = 0;
    qint64 since = 0;  // ms since the epoch
};
// Connections closed during the thread's (or the program's) end, after the
// park is gone, are closed outright: the flag outlives the park.
thread_local bool psParkGone = false;
struct PsPark
{
    // Oldest first, since new entries are appended; expiry and eviction both rely on this order.
    std::vector<PsParked> sessions;
    ~PsPark()
    {
        // Set before the sessions go, so that a park, take or close requested from here on returns
        // at once and leaves the dying vector alone.
        psParkGone = true;
        const qint64 self = QCoreApplication::applicationPid();
        for (const PsParked &p : sessions)
            if (p.pid == self)
                psDiscard(p.name);
    }
};
thread_local PsPark psPark;

// This process's parked sessions: entries a forked child inherited are
// forgotten, never closed, since closing would end them for the parent.
std::vector<PsParked> &psOwnPark()
{
    const qint64 self = QCoreApplication::applicationPid();
    auto &park = psPark.sessions;
    // remove_if keeps the order of the entries that stay, so the front is still the oldest.
    park.erase(std::remove_if(park.begin(), park.end(), [self](const PsParked &p) { return p.pid != self; }), park.end());
    return park;
}

// Few and short-lived: a parked session still takes one of the server's
// connection slots, which every workstation of the office shares.
constexpr size_t psParkMax = 3;
// One minute. The age is tested when pgTakeParked runs, not by a timer, so in a thread that opens
// nothing a session can stay longer.
constexpr qint64 psParkMs = 60000;

}  // namespace

// After a true result the name belongs to the park, which may close the connection during any
// later park or take. The caller must therefore hold no query on it any more.
bool pgParkSession(const PgServerInfo &srv, const QString &connectionName)
{
    if (psParkGone)
        return false;
    // PQTRANS_IDLE means that no transaction block is open and no command is running. A session
    // left inside BEGIN, or in a failed transaction, reports another state and is turned away
    // before anything is sent to it.
    PGconn *pc = PgSession::handleOf(QSqlDatabase::database(connectionName, false));
    if (!pc || PQstatus(pc) != CONNECTION_OK || PQtransactionStatus(pc) != PQTRANS_IDLE)
        return false;
    // What a session may carry over to the next user, short of the settings
    // every open sets again; DISCARD ALL would also undo the driver's own.
    PGresult *r = PQexec(pc, "DEALLOCATE ALL; CLOSE ALL; UNLISTEN *; SELECT pg_advisory_unlock_all(); "
                             "DISCARD PLANS; DISCARD SEQUENCES; DISCARD TEMP; RESET search_path");
    // PQexec runs the whole string as one transaction, stops at the first command that fails and
    // returns the last result, so this one check covers all the commands.
    const bool ok = PQresultStatus(r) == PGRES_TUPLES_OK || PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    // Asked again because the batch itself may have changed the state: a connection lost on the
    // way no longer reports idle.
    if (!ok || PQtransactionStatus(pc) != PQTRANS_IDLE)
        return false;
    auto &park = psOwnPark();
    // With three sessions parked, the oldest is closed before the fourth is added. The limit
    // counts per thread, as the park does.
    if (park.size() >= psParkMax) {
        psDiscard(park.front().name);
        park.erase(park.begin());
    }
    park.push_back({psParkKey(srv), connectionName, QCoreApplication::applicationPid(), QDateTime::currentMSecsSinceEpoch()});
    return true;
}

// Taking moves ownership to the caller: the entry leaves the park while the connection stays
// registered under the returned name.
QString pgTakeParked(const PgServerInfo &srv)
{
    if (psParkGone)
        return QString();
    const QString key = psParkKey(srv);
    auto &park = psOwnPark();
    // With the clock at 100000 ms the limit is 40000: a session parked at 39999 is closed, one
    // parked at 40000 is kept.
    const qint64 stale = QDateTime::currentMSecsSinceEpoch() - psParkMs;
    // The entries are in order of age, so the loop can stop at the first one that is young enough.
    while (!park.empty() && park.front().since < stale) {
        psDiscard(park.front().name);
        park.erase(park.begin());
    }
    // Searched from the back, so that the match parked last is returned. The step back comes first
    // because end() is not an entry.
    for (auto it = park.end(); it != park.begin();) {
        --it;
        if (it->key == key) {
            // Copied before the erase, which destroys the entry `it` points to.
            const QString name = it->name;
            park.erase(it);
            return name;
        }
    }
    return QString();
}

// Reaches the park of the calling thread alone; sessions parked by other threads stay until those
// threads expire or discard them.
void pgCloseParked(const PgServerInfo &srv)
{
    if (psParkGone)
        return;
    const QString key = psParkKey(srv);
    auto &park = psOwnPark();
    // erase returns the entry after the removed one, so the iterator advances by itself only when
    // nothing was erased.
    for (auto it = park.begin(); it != park.end();) {
        if (it->key == key) {
            psDiscard(it->name);
            it = park.erase(it);
        } else {
            ++it;
        }
    }
}

void pgCloseAdmin(const PgServerInfo &srv)
{
    pgCloseParked(srv);
    psDiscard(psAdminName(srv));
}

namespace {

// Runs one statement, or a whole script when there are no parameters. `status` is written on
// failure only; callers pass nullptr where a failure must not replace an error already noted.
bool psExec(QSqlDatabase &db, const QString &sql, DbStatus *status, const QVariantList &params = {})
{
    QSqlQuery q(db);
    bool ok;
    if (params.isEmpty()) {
        // Sent without preparing, which the support script needs: PostgreSQL accepts a single
        // command in a prepared statement, but several in a plain query.
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        for (const QVariant &p : params)
            q.addBindValue(p);
        // When prepare failed, execution is skipped and lastError still describes the prepare.
        ok = ok && q.exec();
    }
    if (!ok && status)
        *status = DbStatus::error(DbFailed, QStringLiteral("Veritabanı hatası: %1").arg(q.lastError().text()));
    return ok;
}

// Ids from psAdminName for databases where this process found the current version or installed it.
// Entries are not removed again during the process.
QSet<QString> &psReady()
{
    static QSet<QString> s;
    return s;
}

}  // namespace

// Each statement must bear being run again over an installed schema, because a new psVersion
// replays the whole script. A table that exists is left as it is, so a column added to its CREATE
// TABLE does not reach databases that already have the table. `.arg` fills %1, so other percent
// signs in the script must not be followed by a digit.
QString pgSupportSql()
{
    // The two roundings differ at halves: jet_round(2.5) gives 2 and jet_round(3.5) gives 4, while
    // yuvarla(2.5) gives 3. Dates are days counted from 1899-12-30, and jet_dateserial lets days
    // overflow: (2024, 2, 31) starts at 1 February, adds 30 days and arrives at 2 March, 45353.
    // jet_like_regex anchors the pattern at both ends: "a[!0-9]%" becomes "^a[^0-9].*$".
    return QStringLiteral(R"SQL(
CREATE SCHEMA IF NOT EXISTS dal;
CREATE SCHEMA IF NOT EXISTS dal_catalog;
DO $$ BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_collation c JOIN pg_namespace n ON n.oid = c.collnamespace
                 WHERE n.nspname = 'dal' AND c.collname = 'tr_ci') THEN
    CREATE COLLATION dal.tr_ci (provider = icu, locale = 'tr-TR@colStrength=secondary', deterministic = false);
  END IF;
END $$;
CREATE TABLE IF NOT EXISTS dal_catalog.db (
  key text PRIMARY KEY,
  path text NOT NULL,
  schema_name text NOT NULL UNIQUE,
  version text NOT NULL DEFAULT '00.00.0000',
  db_id text NOT NULL DEFAULT '',
  created_at double precision,
  work_owner text NOT NULL DEFAULT '');
CREATE OR REPLACE FUNCTION dal.jet_round(x double precision, n integer DEFAULT 0) RETURNS double precision
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $f$
DECLARE s numeric; f numeric; d numeric;
BEGIN
  IF x IS NULL OR n IS NULL THEN RETURN NULL; END IF;
  -- the cast keeps 15 significant digits, which removes binary noise; where
  -- they do not reach the n-th decimal (trillions) the shortest exact text
  IF abs(x) >= power(10::double precision, 15 - n) THEN
    s := x::text::numeric * power(10::numeric, n);
  ELSE
    s := x::numeric * power(10::numeric, n);
  END IF;
  f := floor(s);
  d := s - f;
  IF d > 0.5 OR (d = 0.5 AND mod(f, 2) <> 0) THEN f := f + 1; END IF;
  RETURN (f / power(10::numeric, n))::double precision;
END $f$;
CREATE OR REPLACE FUNCTION dal.yuvarla(x double precision, n integer DEFAULT 0) RETURNS double precision
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $f$
BEGIN
  IF x IS NULL OR n IS NULL THEN RETURN NULL; END IF;
  -- the application's rule: the 4-decimal fixed-point form first (float8
  -- round halves to even), then numeric round, which halves away from zero
  IF n <= 4 AND abs(x) < 9.2e14 THEN
    RETURN round(round(x * 10000::double precision)::numeric / 10000, greatest(n, 0))::double precision;
  END IF;
  RETURN round(x::numeric, n)::double precision;
END $f$;
CREATE OR REPLACE FUNCTION dal.jet_kurus(x double precision) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$ SELECT round(x * 100)::bigint $f$;
CREATE OR REPLACE FUNCTION dal.jet_clng(x double precision) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$ SELECT dal.jet_round(x, 0)::integer $f$;
CREATE OR REPLACE FUNCTION dal.jet_cint(x double precision) RETURNS smallint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$ SELECT dal.jet_round(x, 0)::smallint $f$;
CREATE OR REPLACE FUNCTION dal.jet_year(x double precision) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$ SELECT extract(year FROM date '1899-12-30' + floor(x)::integer)::integer $f$;
CREATE OR REPLACE FUNCTION dal.jet_month(x double precision) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$ SELECT extract(month FROM date '1899-12-30' + floor(x)::integer)::integer $f$;
CREATE OR REPLACE FUNCTION dal.jet_day(x double precision) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$ SELECT extract(day FROM date '1899-12-30' + floor(x)::integer)::integer $f$;
CREATE OR REPLACE FUNCTION dal.jet_dateserial(y integer, m integer, d integer) RETURNS double precision
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$
  SELECT (((date '1900-01-01' + ((y - 1900) * 12 + (m - 1)) * interval '1 month')::date + (d - 1)) - date '1899-12-30')::double precision $f$;
CREATE OR REPLACE FUNCTION dal.jet_upper(s text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$ SELECT upper(s COLLATE "tr-x-icu") $f$;
CREATE OR REPLACE FUNCTION dal.jet_lower(s text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$ SELECT lower(s COLLATE "tr-x-icu") $f$;
CREATE OR REPLACE FUNCTION dal.jet_like_regex(p text) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $f$
DECLARE r text := '^'; i integer := 1; n integer := length(p); c text; j integer; cls text;
BEGIN
  WHILE i <= n LOOP
    c := substr(p, i, 1);
    IF c = '%' THEN r := r || '.*';
    ELSIF c = '_' THEN r := r || '.';
    ELSIF c = '[' THEN
      j := strpos(substr(p, i + 1), ']');
      IF j <= 1 THEN
        r := r || '\[';
      ELSE
        cls := substr(p, i + 1, j - 1);
        IF left(cls, 1) = '!' AND length(cls) > 1 THEN
          cls := '^' || regexp_replace(substr(cls, 2), '([\\\]\^])', '\\\1', 'g');
        ELSE
          cls := regexp_replace(cls, '([\\\]\^])', '\\\1', 'g');
        END IF;
        r := r || '[' || cls || ']';
        i := i + j;
      END IF;
    ELSE
      r := r || regexp_replace(c, '([.^$*+?()\[\]{}|\\])', '\\\1', 'g');
    END IF;
    i := i + 1;
  END LOOP;
  RETURN r || '$';
END $f$;
CREATE OR REPLACE FUNCTION dal.jet_like(s text, p text) RETURNS boolean
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$
  SELECT lower(s COLLATE "tr-x-icu") ~ dal.jet_like_regex(lower(p COLLATE "tr-x-icu")) $f$;
DROP FUNCTION IF EXISTS dal.dal_try(text);
CREATE OR REPLACE FUNCTION dal.dal_version() RETURNS integer LANGUAGE sql IMMUTABLE AS $f$ SELECT %1 $f$;
)SQL").arg(psVersion);
}

// Tries the cheapest proof first: the mark in psReady, then the version stored in the database,
// and last the script itself.
bool pgEnsureSupport(const PgServerInfo &srv, DbStatus *status)
{
    const QString id = psAdminName(srv);
    if (psReady().contains(id))
        return true;
    QSqlDatabase db;
    if (!psAdmin(srv, &db, status))
        return false;
    {
        QSqlQuery q(db);
        // In a new database the function does not exist, so a failed query here just means "not
        // installed" and is not reported. It runs before BEGIN, where an error leaves no aborted
        // transaction behind.
        if (q.exec(QStringLiteral("SELECT dal.dal_version()")) && q.next() && q.value(0).toInt() == psVersion) {
            psReady().insert(id);
            return true;
        }
    }
    // Another process may be installing at the same time.
    if (!psExec(db, QStringLiteral("BEGIN"), status))
        return false;
    // The lock is held until the transaction ends. A second installer waits here and then runs the
    // script over finished objects, which the script allows for.
    psExec(db, QStringLiteral("SELECT pg_advisory_xact_lock(707101)"), nullptr);
    if (!psExec(db, pgSupportSql(), status)) {
        // Called with nullptr so that `status` keeps the error of the step that failed. The other
        // rollbacks here do the same.
        psExec(db, QStringLiteral("ROLLBACK"), nullptr);
        return false;
    }
    if (!psExec(db, QStringLiteral("COMMIT"), status))
        return false;
    // Marked after the COMMIT has succeeded; otherwise a failed install would be taken as done for
    // the rest of the process.
    psReady().insert(id);
    return true;
}

// An empty result stands both for a key not in the catalogue and for a failure. `status` is
// written on failure alone, so a caller that must tell them apart passes one that starts out ok.
QString pgSchemaForKey(const PgServerInfo &srv, const QString &key, DbStatus *status)
{
    QSqlDatabase db;
    if (!pgEnsureSupport(srv, status) || !psAdmin(srv, &db, status))
        return QString();
    const QString sql = QStringLiteral("SELECT schema_name FROM dal_catalog.db WHERE key = ?");
    // Asked for every open of a database: one round trip, not the driver's three.
    if (DbRows rows; PgSession::fetch(PgSession::handleOf(db), sql, {key}, &rows))
        return rows.rows.empty() ? QString() : rows.rows.front().value(0).toString();
    // Taken when the direct fetch gives false: the same question goes through Qt's driver, whose
    // error text can then be reported.
    QSqlQuery q(db);
    q.prepare(sql);
    q.addBindValue(key);
    if (!q.exec()) {
        if (status)
            *status = DbStatus::error(DbFailed, QStringLiteral("Veritabanı kataloğu okunamadı: %1").arg(q.lastError().text()));
        return QString();
    }
    return q.next() ? q.value(0).toString() : QString();
}

// Needs the `dal` schema and the catalogue in place, since it uses both without installing them.
// An existing schema of this name is dropped with its contents first. If the key or the schema
// name is already catalogued, the INSERT breaks a unique rule and the rollback brings the dropped
// schema back.
bool pgCreateDatabase(const PgServerInfo &srv, const QString &key, const QString &path, const QString &schema,
                      DbStatus *status)
{
    QSqlDatabase db;
    if (!psAdmin(srv, &db, status))
        return false;
    const QString qs = QLatin1Char('"') + schema + QLatin1Char('"');
    if (!psExec(db, QStringLiteral("BEGIN"), status))
        return false;
    // The chain stops at the first step that fails, and that step's message is the one left in
    // `status`.
    const bool ok =
        psExec(db, QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(qs), status) &&
        psExec(db, QStringLiteral("CREATE SCHEMA %1").arg(qs), status) &&
        psExec(db, QStringLiteral("CREATE TABLE %1.dal_columns (tbl text COLLATE dal.tr_ci NOT NULL, col text COLLATE dal.tr_ci NOT NULL, "
                                  "ltype text NOT NULL, size integer NOT NULL DEFAULT 0, PRIMARY KEY (tbl, col))")
                       .arg(qs),
               status) &&
        psExec(db, QStringLiteral("INSERT INTO dal_catalog.db (key, path, schema_name, created_at) VALUES (?, ?, ?, ?)"), status,
               {key, path, schema, qx::dayNumber(QDateTime::currentDateTime())});
    if (!ok) {
        psExec(db, QStringLiteral("ROLLBACK"), nullptr);
        return false;
    }
    return psExec(db, QStringLiteral("COMMIT"), status);
}

bool pgDropDatabase(const PgServerInfo &srv, const QString &key, DbStatus *status)
{
    const QString schema = pgSchemaForKey(srv, key, status);
    // A key that is not catalogued counts as already dropped, while a failed lookup has left its
    // error in `status`.
    if (schema.isEmpty())
        return status ? status->ok() : true;
    QSqlDatabase db;
    if (!psAdmin(srv, &db, status))
        return false;
    if (!psExec(db, QStringLiteral("BEGIN"), status))
        return false;
    // The schema and its catalogue row go in one transaction, so that neither is left without the
    // other.
    const bool ok = psExec(db, QStringLiteral("DROP SCHEMA IF EXISTS \"%1\" CASCADE").arg(schema), status) &&
                    psExec(db, QStringLiteral("DELETE FROM dal_catalog.db WHERE key = ?"), status, {key});
    if (!ok) {
        psExec(db, QStringLiteral("ROLLBACK"), nullptr);
        return false;
    }
    return psExec(db, QStringLiteral("COMMIT"), status);
}

bool pgCatalogUnder(const PgServerInfo &srv, const QString &keyPrefix, QList<PgCatalogEntry> *out, DbStatus *status)
{
    out->clear();
    QSqlDatabase db;
    if (!pgEnsureSupport(srv, status) || !psAdmin(srv, &db, status))
        return false;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // left() instead of LIKE: a key may hold the pattern characters.
    q.prepare(QStringLiteral("SELECT key, path, schema_name FROM dal_catalog.db WHERE left(key, length(?)) = ? ORDER BY key"));
    // Bound twice, once to measure the prefix and once to compare it. The prefix "a_b" finds
    // "a_b/x" but not "axb/x", which a LIKE pattern would also have found.
    q.addBindValue(keyPrefix);
    q.addBindValue(keyPrefix);
    if (!q.exec()) {
        if (status)
            *status = DbStatus::error(DbFailed, QStringLiteral("Veritabanı kataloğu okunamadı: %1").arg(q.lastError().text()));
        return false;
    }
    while (q.next())
        out->append(PgCatalogEntry{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    return true;
}

// The moves run in list order and each sees the earlier ones. To move A to B and B to C, the list
// must hold B to C first, because key B is still taken until then.
bool pgMoveDatabases(const PgServerInfo &srv, const QList<PgMove> &moves, DbStatus *status)
{
    if (moves.isEmpty())
        return true;
    QSqlDatabase db;
    if (!pgEnsureSupport(srv, status) || !psAdmin(srv, &db, status))
        return false;
    if (!psExec(db, QStringLiteral("BEGIN"), status))
        return false;
    bool ok = true;
    for (const PgMove &m : moves) {
        QSqlQuery q(db);
        // FOR UPDATE locks the catalogue row until the transaction ends, so no other session can
        // move or delete the entry between this read and the UPDATE below.
        q.prepare(QStringLiteral("SELECT schema_name FROM dal_catalog.db WHERE key = ? FOR UPDATE"));
        q.addBindValue(m.fromKey);
        if (!q.exec() || !q.next()) {
            if (status)
                *status = DbStatus::error(DbNotFound, QStringLiteral("'%1' veritabanı bulunamadı").arg(m.fromKey));
            ok = false;
            break;
        }
        const QString from = q.value(0).toString();
        const QString to = DbConnection::schemaNameFor(m.toKey);
        // Two keys may lead to the same schema name. PostgreSQL refuses to rename a schema to the
        // name it already has, so that step is left out and only the row is updated.
        if (from != to
            && !psExec(db, QStringLiteral("ALTER SCHEMA \"%1\" RENAME TO \"%2\"").arg(from, to), status)) {
            ok = false;
            break;
        }
        if (!psExec(db, QStringLiteral("UPDATE dal_catalog.db SET key = ?, path = ?, schema_name = ? WHERE key = ?"), status,
                    {m.toKey, m.toPath, to, m.fromKey})) {
            ok = false;
            break;
        }
    }
    if (!ok) {
        psExec(db, QStringLiteral("ROLLBACK"), nullptr);
        return false;
    }
    return psExec(db, QStringLiteral("COMMIT"), status);
}

}  // namespace qx
