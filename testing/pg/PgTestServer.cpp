#include "testing/pg/PgTestServer.h"

#include "testing/AfterEachTest.h"
#include "testing/TestServerProtocol.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTextStream>

#include <libpq-fe.h>

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <netinet/in.h>
#include <poll.h>
#include <cstdlib>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>

namespace quxor::testing {

namespace {

bool ptsIsRoot() { return ::geteuid() == 0; }

int ptsFreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    int port = 0;
    socklen_t len = sizeof(a);
    if (::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof(a)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

// Runs a server program, as the postgres user when we are root (the server refuses root).
bool ptsRun(const QString &program, const QStringList &args, QString *output, int timeoutMs = 120000)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The postgres user may not enter the caller's folder (initdb changes back to it).
    p.setWorkingDirectory(QDir::rootPath());
    if (ptsIsRoot()) {
        QStringList a{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program};
        a << args;
        p.start(QStringLiteral("runuser"), a);
    } else {
        p.start(program, args);
    }
    if (!p.waitForStarted(10000)) {
        if (output)
            *output = QStringLiteral("cannot start %1").arg(program);
        return false;
    }
    p.closeWriteChannel();
    p.waitForFinished(timeoutMs);
    if (output)
        *output = QString::fromLocal8Bit(p.readAllStandardOutput());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool ptsChownPostgres(const QString &dir)
{
    if (!ptsIsRoot())
        return true;
    const passwd *pw = ::getpwnam("postgres");
    if (!pw)
        return false;
    return ::chown(dir.toLocal8Bit().constData(), pw->pw_uid, pw->pw_gid) == 0;
}

void ptsStopAtExit()
{
    PgTestServer::instance().shutdown();
}

PgTestServer::TemplateSql &ptsTemplateSql()
{
    static PgTestServer::TemplateSql f = nullptr;
    return f;
}

QString ptsIdent(const QString &name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

PGconn *ptsConnect(const PgServerAddress &addr, const QString &database, QString *error)
{
    const QByteArray host = addr.host.toUtf8(), port = QByteArray::number(addr.port), user = addr.user.toUtf8(),
                     db = database.toUtf8();
    const char *keys[] = {"host", "port", "user", "dbname", "connect_timeout", nullptr};
    const char *vals[] = {host.constData(), port.constData(), user.constData(), db.constData(), "10", nullptr};
    PGconn *cn = PQconnectdbParams(keys, vals, 0);
    if (PQstatus(cn) != CONNECTION_OK) {
        if (error)
            *error = QStringLiteral("cannot connect to the test server: ") + QString::fromUtf8(PQerrorMessage(cn)).trimmed();
        PQfinish(cn);
        return nullptr;
    }
    PQclear(PQexec(cn, "SET client_min_messages = warning"));
    return cn;
}

bool ptsExecOn(PGconn *cn, const QString &sql, QString *error)
{
    PGresult *r = PQexec(cn, sql.toUtf8().constData());
    const ExecStatusType st = PQresultStatus(r);
    const bool ok = st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK;
    if (!ok && error)
        *error = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
    PQclear(r);
    return ok;
}

// One statement (or a script of several) on a short connection of its own.
bool ptsExec(const PgServerAddress &addr, const QString &database, const QString &sql, QString *error)
{
    PGconn *cn = ptsConnect(addr, database, error);
    if (!cn)
        return false;
    const bool ok = ptsExecOn(cn, sql, error);
    PQfinish(cn);
    return ok;
}

// The process's session on database "postgres" for creating and dropping its databases.
PGconn *&ptsAdminConn()
{
    static PGconn *cn = nullptr;
    return cn;
}

bool ptsAdminExec(const PgServerAddress &addr, const QString &sql, QString *error)
{
    PGconn *&cn = ptsAdminConn();
    if (cn && PQstatus(cn) != CONNECTION_OK) {
        PQfinish(cn);
        cn = nullptr;
    }
    if (!cn)
        cn = ptsConnect(addr, QStringLiteral("postgres"), error);
    return cn && ptsExecOn(cn, sql, error);
}

// Sessions on `database` other than none: the server waits five seconds for
// them before it refuses to copy or drop, so ask first.
int ptsSessionsOn(const PgServerAddress &addr, const QString &database)
{
    QString err;
    if (!ptsAdminExec(addr, QStringLiteral("SELECT 1"), &err))
        return -1;
    const QByteArray db = database.toUtf8();
    const char *params[] = {db.constData()};
    PGresult *r = PQexecParams(ptsAdminConn(), "SELECT count(*) FROM pg_stat_activity WHERE datname = $1", 1, nullptr,
                               params, nullptr, nullptr, 0);
    const int n = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1 ? atoi(PQgetvalue(r, 0, 0)) : -1;
    PQclear(r);
    return n;
}

// Sessions ever started on a database: 0 means nothing has touched it since
// it was copied. A backend counts its session in the statistics before it
// leaves pg_stat_activity, so with none there now the count is complete.
qint64 ptsSessionsEver(const QString &database)
{
    const QByteArray db = database.toUtf8();
    const char *params[] = {db.constData()};
    PGresult *r = PQexecParams(ptsAdminConn(),
                               "SELECT coalesce((SELECT sessions FROM pg_stat_database WHERE datname = $1), 0)", 1,
                               nullptr, params, nullptr, nullptr, 0);
    const qint64 n = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1 ? QByteArray(PQgetvalue(r, 0, 0)).toLongLong() : -1;
    PQclear(r);
    return n;
}

PGconn *ptsAdmin(const PgServerAddress &addr, QString *error)
{
    return ptsAdminExec(addr, QStringLiteral("SELECT 1"), error) ? ptsAdminConn() : nullptr;
}

QString ptsSqlState(const PGresult *r)
{
    const char *s = PQresultErrorField(r, PG_DIAG_SQLSTATE);
    return s ? QString::fromLatin1(s) : QString();
}

// Claims one ready database of the pool by renaming it: 1 claimed, 0 none
// ready, -1 failed (error set). Of two processes renaming the same database
// the second waits for the first and then finds the name gone.
int ptsClaimOn(PGconn *cn, const QString &prefix, const QString &name, QString *error)
{
    QString pattern = prefix;
    pattern.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    pattern += QLatin1Char('%');
    const QByteArray pat = pattern.toUtf8();
    const char *params[] = {pat.constData()};
    // Random order: parallel claimers mostly start on different databases.
    PGresult *r = PQexecParams(cn, "SELECT datname FROM pg_database WHERE datname LIKE $1 ORDER BY random()", 1, nullptr,
                               params, nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        if (error)
            *error = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
        PQclear(r);
        return -1;
    }
    QStringList ready;
    for (int i = 0; i < PQntuples(r); ++i)
        ready << QString::fromUtf8(PQgetvalue(r, i, 0));
    PQclear(r);
    bool cleared = false;
    for (int i = 0; i < ready.size(); ++i) {
        const QByteArray sql = QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(ptsIdent(ready[i]), ptsIdent(name)).toUtf8();
        PGresult *a = PQexec(cn, sql.constData());
        const bool ok = PQresultStatus(a) == PGRES_COMMAND_OK;
        const QString state = ptsSqlState(a);
        const QString msg = QString::fromUtf8(PQresultErrorMessage(a)).trimmed();
        PQclear(a);
        if (ok)
            return 1;
        if (state == QLatin1String("3D000"))  // claimed by another process first
            continue;
        if (state == QLatin1String("42P04") && !cleared) {
            // Left by an earlier process of the same id that did not get to drop it.
            cleared = true;
            if (!ptsExecOn(cn, QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(ptsIdent(name)), error))
                return -1;
            --i;
            continue;
        }
        if (error)
            *error = msg;
        return -1;
    }
    return 0;
}

// A statement for the server to run after the process is gone, on a
// connection to "postgres" started ahead without waiting for it: the server
// starts the session while the test runs, and at exit the statement is sent
// and not waited for.
struct PtsLater
{
    PGconn *cn = nullptr;
    PostgresPollingStatusType state = PGRES_POLLING_WRITING;
    QString sql;
    QString dropName;  // for a drop: done here and now if the connection fails
    bool queued = false;  // for the queue of a test process, no connection of its own
};

bool ptsInTestProcess() { return qgetenv(testsrv::kEnvPid) == QByteArray::number(::getpid()); }

// A test process sends its drops and refills between tests one after another
// on one session kept for them: starting a backend for each costs the server
// more than the statement itself.
struct PtsQueue
{
    PGconn *cn = nullptr;
    QStringList pending;
    bool busy = false;
};

PtsQueue &ptsQueue()
{
    static auto *q = new PtsQueue;
    return *q;
}

// Reads what has come back and sends the next statement; with `wait`, until
// the queue is empty. Failures are not reported: a drop or refill that did
// not happen costs the next run a database, not a result.
void ptsQueueDrive(const PgServerAddress &addr, bool wait)
{
    PtsQueue &q = ptsQueue();
    for (;;) {
        if (q.busy) {
            if (!wait && PQconsumeInput(q.cn) == 1 && PQisBusy(q.cn))
                return;
            while (PGresult *r = PQgetResult(q.cn))
                PQclear(r);
            q.busy = false;
        }
        if (q.pending.isEmpty())
            return;
        if (q.cn && PQstatus(q.cn) != CONNECTION_OK) {
            PQfinish(q.cn);
            q.cn = nullptr;
        }
        if (!q.cn && !(q.cn = ptsConnect(addr, QStringLiteral("postgres"), nullptr))) {
            q.pending.clear();
            return;
        }
        if (PQsendQuery(q.cn, q.pending.takeFirst().toUtf8().constData()) != 1) {
            PQfinish(q.cn);
            q.cn = nullptr;
            continue;
        }
        q.busy = true;
    }
}

void ptsQueueClose()
{
    PtsQueue &q = ptsQueue();
    if (q.cn)
        PQfinish(q.cn);
    q = PtsQueue();
}

QList<PtsLater> &ptsLater()
{
    // Never destroyed: the exit handler that sends these may run after the
    // destructors of statics made later than its registration.
    static auto *r = new QList<PtsLater>;
    return *r;
}

// Moves a started connection on for up to `waitMs`; true once it is up.
bool ptsConnectDrive(PtsLater &r, int waitMs)
{
    QElapsedTimer t;
    t.start();
    for (;;) {
        if (r.state == PGRES_POLLING_OK)
            return true;
        if (r.state == PGRES_POLLING_FAILED)
            return false;
        pollfd p{PQsocket(r.cn), short(r.state == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        const int left = waitMs - int(t.elapsed());
        if (p.fd < 0 || ::poll(&p, 1, left > 0 ? left : 0) <= 0)
            return false;
        r.state = PQconnectPoll(r.cn);
    }
}

// Connections started for a statement that was then called off: the next
// statement for exit takes one instead of starting a backend of its own.
QList<PtsLater> &ptsSpare()
{
    static auto *r = new QList<PtsLater>;
    return *r;
}

void ptsLaterStart(const PgServerAddress &addr, const QString &sql, const QString &dropName = QString())
{
    if (ptsInTestProcess()) {
        PtsLater r;
        r.sql = sql;
        r.dropName = dropName;
        r.queued = true;
        ptsLater() << r;
        return;
    }
    if (!ptsSpare().isEmpty()) {
        PtsLater r = ptsSpare().takeLast();
        r.sql = sql;
        r.dropName = dropName;
        ptsLater() << r;
        return;
    }
    const QByteArray host = addr.host.toUtf8(), port = QByteArray::number(addr.port), user = addr.user.toUtf8();
    const char *keys[] = {"host", "port", "user", "dbname", "connect_timeout", nullptr};
    const char *vals[] = {host.constData(), port.constData(), user.constData(), "postgres", "10", nullptr};
    PtsLater r;
    r.sql = sql;
    r.dropName = dropName;
    r.cn = PQconnectStartParams(keys, vals, 0);
    if (!r.cn || PQstatus(r.cn) == CONNECTION_BAD) {
        r.state = PGRES_POLLING_FAILED;
    } else {
        // The startup message goes out now, once the socket is connected
        // (at once on the loopback); the server's answer waits for the exit.
        for (int i = 0; i < 4 && r.state == PGRES_POLLING_WRITING; ++i) {
            pollfd p{PQsocket(r.cn), POLLOUT, 0};
            if (p.fd < 0 || ::poll(&p, 1, 5) <= 0)
                break;
            r.state = PQconnectPoll(r.cn);
        }
    }
    ptsLater() << r;
}

// Forgets the statement to run at exit that creates `name`.
void ptsCancelLater(const QString &name)
{
    const QString head = QStringLiteral("CREATE DATABASE %1 ").arg(ptsIdent(name));
    auto &later = ptsLater();
    for (int i = 0; i < later.size(); ++i) {
        if (later[i].sql.startsWith(head)) {
            PtsLater r = later.takeAt(i);
            if (r.cn && r.state != PGRES_POLLING_FAILED)
                ptsSpare() << r;
            else if (r.cn)
                PQfinish(r.cn);
            return;
        }
    }
}

constexpr int kFixtureCopiesKept = 2;

// What an emptied copy must look like to be as good as a new one: the
// objects of the support schema (copies keep the template's object ids, and
// an object made anew gets another), its function bodies, the catalogue's
// columns and rows, and no schema but the support's and "public". Cheap on a
// session that has just started, unlike naming each object.
constexpr const char *ptsFingerprintSql = R"SQL(
SELECT md5(string_agg(x, E'\n' ORDER BY x)) FROM (
  SELECT d.classid || ' ' || d.objid || ' ' || d.objsubid AS x
    FROM pg_depend d JOIN pg_namespace n ON n.oid = d.refobjid
   WHERE d.refclassid = 'pg_namespace'::regclass AND n.nspname IN ('dal', 'dal_catalog', 'public')
  UNION ALL
  SELECT p.oid || ' ' || md5(p.prosrc)
    FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace WHERE n.nspname = 'dal'
  UNION ALL
  SELECT a.attrelid || ' ' || a.attname || ' ' || a.atttypid || ' ' || a.atttypmod || ' ' || a.attnotnull || ' ' ||
         coalesce(ad.oid::text, '')
    FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace
    LEFT JOIN pg_attrdef ad ON ad.adrelid = a.attrelid AND ad.adnum = a.attnum
   WHERE n.nspname = 'dal_catalog' AND a.attnum > 0 AND NOT a.attisdropped
  UNION ALL
  SELECT 'schema ' || nspname FROM pg_namespace WHERE nspname !~ '^pg_' AND nspname <> 'information_schema'
  UNION ALL
  SELECT 'rows ' || count(*) FROM dal_catalog.db
) s
)SQL";

// A session still at work on a copy (a transaction left open, a child of the
// test) keeps it from the next test; idle ones are the data layer's own,
// which the next test takes up again.
#define PTS_SESSIONS_AT_WORK \
    "  IF EXISTS (SELECT 1 FROM pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid()\n" \
    "             AND state IS DISTINCT FROM 'idle') THEN\n" \
    "    RAISE EXCEPTION 'sessions at work';\n" \
    "  END IF;\n"

// Empties a copy after its test, in one transaction with the fingerprint as
// its answer.
constexpr const char *ptsEmptySql = R"SQL(
DO $$
DECLARE r record;
BEGIN
)SQL" PTS_SESSIONS_AT_WORK R"SQL(  FOR r IN SELECT nspname FROM pg_namespace
            WHERE nspname NOT IN ('dal', 'dal_catalog', 'public', 'information_schema') AND nspname !~ '^pg_' LOOP
    EXECUTE format('DROP SCHEMA %I CASCADE', r.nspname);
  END LOOP;
  IF EXISTS (SELECT 1 FROM pg_depend WHERE refclassid = 'pg_namespace'::regclass AND refobjid = 'public'::regnamespace) THEN
    DROP SCHEMA public CASCADE;
    CREATE SCHEMA public AUTHORIZATION pg_database_owner;
    GRANT USAGE ON SCHEMA public TO PUBLIC;
  END IF;
  TRUNCATE dal_catalog.db;
END $$;
)SQL";

// A kept copy of a fixture template goes back to how the template is after
// each test, so that the data layer's sessions on it serve the next test of
// the same fixture. The template carries what that needs in schema
// qx_pristine: the rows of every table that had any, the sequences' values,
// its schemas and its shape. The shape covers every object outside the
// system's schemas by its id, the columns, defaults and function bodies.
// What a test added goes again; a test that changed anything else of the
// shape leaves a copy that is dropped instead.
#define PTS_USER_NSP(n) "(" n ".nspname <> 'qx_pristine' AND " n ".nspname !~ '^pg_' AND " n ".nspname <> 'information_schema')"
constexpr const char *ptsShapeSql =
    "SELECT md5(string_agg(x, E'\\n' ORDER BY x)) FROM ("
    " SELECT 'd ' || d.classid || ' ' || d.objid || ' ' || d.objsubid AS x FROM pg_depend d"
    "  JOIN pg_namespace n ON n.oid = d.refobjid WHERE d.refclassid = 'pg_namespace'::regclass AND " PTS_USER_NSP("n")
    " UNION ALL SELECT 'c ' || c.oid || ' ' || c.relkind::text || ' ' || c.relname FROM pg_class c"
    "  JOIN pg_namespace n ON n.oid = c.relnamespace WHERE " PTS_USER_NSP("n")
    " UNION ALL SELECT 'a ' || a.attrelid || ' ' || a.attnum || ' ' || a.attname || ' ' || a.atttypid || ' ' ||"
    "  a.atttypmod || ' ' || a.attnotnull || ' ' || a.attisdropped || ' ' || coalesce(ad.oid::text, '')"
    "  FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace"
    "  LEFT JOIN pg_attrdef ad ON ad.adrelid = a.attrelid AND ad.adnum = a.attnum WHERE a.attnum > 0 AND " PTS_USER_NSP("n")
    " UNION ALL SELECT 'p ' || p.oid || ' ' || md5(p.prosrc) FROM pg_proc p"
    "  JOIN pg_namespace n ON n.oid = p.pronamespace WHERE " PTS_USER_NSP("n")
    " UNION ALL SELECT 't ' || t.oid FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid"
    "  JOIN pg_namespace n ON n.oid = c.relnamespace WHERE " PTS_USER_NSP("n")
    " UNION ALL SELECT 'k ' || o.oid FROM pg_constraint o JOIN pg_namespace n ON n.oid = o.connamespace WHERE " PTS_USER_NSP("n")
    " UNION ALL SELECT 'r ' || w.oid FROM pg_rewrite w JOIN pg_class c ON c.oid = w.ev_class"
    "  JOIN pg_namespace n ON n.oid = c.relnamespace WHERE " PTS_USER_NSP("n")
    " UNION ALL SELECT 'n ' || n.oid || ' ' || n.nspname FROM pg_namespace n WHERE " PTS_USER_NSP("n")
    ") s";

// Run on a fixture database just before it is saved as a template.
QByteArray ptsPristineSql()
{
    return QByteArray(R"SQL(
DO $$
DECLARE r record; k int := 0; has boolean; cols text; lv bigint; ic boolean; n bigint;
BEGIN
  DROP SCHEMA IF EXISTS qx_pristine CASCADE;
  CREATE SCHEMA qx_pristine;
  CREATE TABLE qx_pristine.tbl (rel oid PRIMARY KEY, filenode oid, since bigint, copy text, cols text, n bigint);
  CREATE TABLE qx_pristine.seq (rel oid PRIMARY KEY, last_value bigint, is_called boolean);
  CREATE TABLE qx_pristine.meta (schemas text[], shape text);
  CREATE TABLE qx_pristine.rel AS SELECT c.oid AS rel FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
   WHERE )SQL") + PTS_USER_NSP("n") + R"SQL(;
  FOR r IN SELECT c.oid, c.relfilenode FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
            WHERE c.relkind = 'r' AND )SQL" + PTS_USER_NSP("n") + R"SQL( ORDER BY c.oid LOOP
    k := k + 1;
    EXECUTE format('SELECT EXISTS (SELECT 1 FROM %s)', r.oid::regclass) INTO has;
    SELECT string_agg(quote_ident(attname), ', ' ORDER BY attnum) INTO cols FROM pg_attribute
     WHERE attrelid = r.oid AND attnum > 0 AND NOT attisdropped AND attgenerated = '';
    n := 0;
    IF has THEN
      EXECUTE format('CREATE TABLE qx_pristine.%I AS SELECT %s FROM %s', 't' || k, cols, r.oid::regclass);
      EXECUTE format('SELECT count(*) FROM qx_pristine.%I', 't' || k) INTO n;
    END IF;
    INSERT INTO qx_pristine.tbl VALUES (r.oid, r.relfilenode, txid_current() % 4294967296,
                                        CASE WHEN has THEN 't' || k END, cols, n);
  END LOOP;
  FOR r IN SELECT c.oid FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
            WHERE c.relkind = 'S' AND )SQL" + PTS_USER_NSP("n") + R"SQL( LOOP
    EXECUTE format('SELECT last_value, is_called FROM %s', r.oid::regclass) INTO lv, ic;
    INSERT INTO qx_pristine.seq VALUES (r.oid, lv, ic);
  END LOOP;
  INSERT INTO qx_pristine.meta
  SELECT ARRAY(SELECT n.nspname::text FROM pg_namespace n WHERE )SQL" + PTS_USER_NSP("n") + R"SQL(), ()SQL" + ptsShapeSql + R"SQL();
END $$;
)SQL";
}

// Puts a kept copy of a fixture template back as the template is, in one
// transaction answered by 'reset': schemas the test made go, so do the
// counters, tables, views and indexes it made; tables it wrote to (rows of a
// later transaction, rows deleted (a count below the template's) or locked,
// the table emptied or rewritten)
// get the template's rows again, and sequences their values. A session at
// work on the copy or another change of shape fails it, and the copy is
// dropped.
QByteArray ptsResetSql()
{
    return QByteArray(R"SQL(
DO $$
DECLARE r record; m record; has boolean; lv bigint; ic boolean; cur bigint := txid_current() % 4294967296;
        changed oid[] := '{}';
BEGIN
)SQL" PTS_SESSIONS_AT_WORK R"SQL(  SELECT * INTO STRICT m FROM qx_pristine.meta;
  FOR r IN SELECT n.nspname FROM pg_namespace n WHERE )SQL") + PTS_USER_NSP("n") + R"SQL( AND n.nspname <> ALL (m.schemas) LOOP
    EXECUTE format('DROP SCHEMA %I CASCADE', r.nspname);
  END LOOP;
  FOR r IN SELECT c.oid FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
            WHERE c.relkind = 'S' AND )SQL" + PTS_USER_NSP("n") + R"SQL( AND c.oid NOT IN (SELECT rel FROM qx_pristine.seq)
              AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_class'::regclass AND d.objid = c.oid
                              AND d.deptype IN ('a', 'i')) LOOP
    EXECUTE format('DROP SEQUENCE %s', r.oid::regclass);
  END LOOP;
  -- tables and views a test made in the template's schemas, then indexes it put on the template's tables
  FOR r IN SELECT c.oid, c.relkind FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
            WHERE c.relkind IN ('r', 'p', 'v', 'm', 'f') AND )SQL" + PTS_USER_NSP("n") + R"SQL(
              AND c.oid NOT IN (SELECT rel FROM qx_pristine.rel) ORDER BY c.oid DESC LOOP
    IF to_regclass(r.oid::regclass::text) IS NOT NULL THEN
      EXECUTE format('DROP %s %s CASCADE', CASE r.relkind WHEN 'v' THEN 'VIEW' WHEN 'm' THEN 'MATERIALIZED VIEW'
                                                         WHEN 'f' THEN 'FOREIGN TABLE' ELSE 'TABLE' END, r.oid::regclass);
    END IF;
  END LOOP;
  FOR r IN SELECT c.oid FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
            WHERE c.relkind IN ('i', 'I') AND )SQL" + PTS_USER_NSP("n") + R"SQL(
              AND c.oid NOT IN (SELECT rel FROM qx_pristine.rel) LOOP
    EXECUTE format('DROP INDEX %s', r.oid::regclass);
  END LOOP;
  IF ()SQL" + ptsShapeSql + R"SQL() IS DISTINCT FROM m.shape THEN
    RAISE EXCEPTION 'shape changed';
  END IF;
  FOR r IN SELECT t.rel, t.since, t.filenode, t.n, c.relfilenode AS now FROM qx_pristine.tbl t JOIN pg_class c ON c.oid = t.rel LOOP
    has := r.now <> r.filenode;
    IF NOT has THEN
      EXECUTE format('SELECT EXISTS (SELECT 1 FROM %s WHERE xmin::text::bigint >= %s OR xmax::text <> ''0'')',
                     r.rel::regclass, r.since) INTO has;
    END IF;
    -- A committed delete leaves no row to see: the count tells it.
    IF NOT has AND r.n > 0 THEN
      EXECUTE format('SELECT count(*) <> %s FROM %s', r.n, r.rel::regclass) INTO has;
    END IF;
    IF has THEN
      changed := changed || r.rel;
    END IF;
  END LOOP;
  IF cardinality(changed) > 0 THEN
    SET LOCAL session_replication_role = replica;
    EXECUTE 'TRUNCATE ' || (SELECT string_agg(c::regclass::text, ', ') FROM unnest(changed) c);
    FOR r IN SELECT t.rel, t.copy, t.cols FROM qx_pristine.tbl t WHERE t.rel = ANY (changed) AND t.copy IS NOT NULL LOOP
      EXECUTE format('INSERT INTO %s (%s) OVERRIDING SYSTEM VALUE SELECT %s FROM qx_pristine.%I',
                     r.rel::regclass, r.cols, r.cols, r.copy);
    END LOOP;
    UPDATE qx_pristine.tbl t SET filenode = c.relfilenode, since = cur + 1
      FROM pg_class c WHERE c.oid = t.rel AND t.rel = ANY (changed);
  END IF;
  FOR r IN SELECT s.rel, s.last_value, s.is_called FROM qx_pristine.seq s LOOP
    EXECUTE format('SELECT last_value, is_called FROM %s', r.rel::regclass) INTO lv, ic;
    IF lv IS DISTINCT FROM r.last_value OR ic IS DISTINCT FROM r.is_called THEN
      PERFORM setval(r.rel::regclass, r.last_value, r.is_called);
    END IF;
  END LOOP;
END $$;
SELECT 'reset';
)SQL";
}
#undef PTS_USER_NSP

QString ptsValueOn(PGconn *cn, const QByteArray &sql)
{
    PGresult *r = PQexec(cn, sql.constData());
    const QString v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1 ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QString();
    PQclear(r);
    return v;
}

// The sessions that empty kept copies, one for each copy, kept with it.
QHash<QString, PGconn *> &ptsCleaners()
{
    static auto *h = new QHash<QString, PGconn *>;
    return *h;
}

// Sends the emptying of a copy (or `sql`, ending in a one-value answer);
// ptsEmptied() reads its answer.
bool ptsEmptySend(const PgServerAddress &addr, const QString &database, const QByteArray &sql = QByteArray())
{
    PGconn *cn = ptsCleaners().take(database);
    if (cn && PQstatus(cn) != CONNECTION_OK) {
        PQfinish(cn);
        cn = nullptr;
    }
    if (!cn) {
        cn = ptsConnect(addr, database, nullptr);
        if (cn && !ptsExecOn(cn, QStringLiteral("SET lock_timeout = '2s'; SET statement_timeout = '30s'"), nullptr)) {
            PQfinish(cn);
            cn = nullptr;
        }
    }
    if (!cn)
        return false;
    if (PQsendQuery(cn, (sql.isEmpty() ? QByteArray(ptsEmptySql) + ptsFingerprintSql : sql).constData()) != 1) {
        PQfinish(cn);
        return false;
    }
    ptsCleaners().insert(database, cn);
    return true;
}

// True when the copy came out of its emptying as the template is.
bool ptsEmptied(const QString &database, const QString &fingerprint)
{
    PGconn *cn = ptsCleaners().value(database);
    if (!cn)
        return false;
    bool ok = true;
    QString value;
    while (PGresult *r = PQgetResult(cn)) {
        const ExecStatusType st = PQresultStatus(r);
        if (st == PGRES_TUPLES_OK && PQntuples(r) == 1)
            value = QString::fromUtf8(PQgetvalue(r, 0, 0));
        else if (st != PGRES_COMMAND_OK)
            ok = false;
        PQclear(r);
    }
    if (ok && value == fingerprint)
        return true;
    PQfinish(ptsCleaners().take(database));
    return false;
}

// True when a copy given out emptied is still as the template is (read on its
// idle cleaner, which has the catalogue in its caches).
bool ptsStillEmpty(const QString &database, const QString &fingerprint)
{
    PGconn *cn = ptsCleaners().value(database);
    return cn && PQstatus(cn) == CONNECTION_OK && !PQisBusy(cn) && ptsValueOn(cn, ptsFingerprintSql) == fingerprint;
}

// Before a copy is renamed, saved as a template or dropped: its cleaner must
// be gone from the server, which counts it among the copy's sessions.
void ptsCloseCleaner(const QString &database)
{
    PGconn *cn = ptsCleaners().take(database);
    if (!cn)
        return;
    const QByteArray pid = QByteArray::number(PQbackendPID(cn));
    PQfinish(cn);
    PGconn *admin = ptsAdminConn();
    if (!admin || PQstatus(admin) != CONNECTION_OK)
        return;
    const QByteArray sql = "SELECT count(*) FROM pg_stat_get_activity(" + pid + ")";
    for (int i = 0; i < 400 && ptsValueOn(admin, sql) != QLatin1String("0"); ++i)
        ::usleep(5000);
}

void ptsCloseCleaners()
{
    for (PGconn *cn : std::as_const(ptsCleaners()))
        PQfinish(cn);
    ptsCleaners().clear();
}

void ptsAdminClose()
{
    if (ptsAdminConn())
        PQfinish(ptsAdminConn());
    ptsAdminConn() = nullptr;
}

}  // namespace

QString PgTestServer::binDir()
{
    const QByteArray env = qgetenv("QUXOR_PG_BIN");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QStringLiteral("/usr/lib/postgresql/15/bin");
}

PgTestServer &PgTestServer::instance()
{
    static PgTestServer *s = [] {
        auto *p = new PgTestServer();  // stopped explicitly at exit
        addAfterEachTest([p] { p->endTest(); });
        return p;
    }();
    return *s;
}

PgTestServer::~PgTestServer() { shutdown(); }

// The pool's refills and the drops, each on its connection started ahead,
// sent and not waited for: the server finishes them on its own time.
void PgTestServer::sendLater(bool all)
{
    QString last;
    if (ok_ && !own_ && !mine_.isEmpty()) {
        // At exit the last drop goes on the admin connection, a backend fewer.
        if (all)
            last = mine_.takeLast();
        for (const QString &db : std::as_const(mine_))
            ptsLaterStart(addr_, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(ptsIdent(db)), db);
    }
    mine_.clear();  // a server of our own takes them with it
    baseCopies_.clear();
    for (PtsLater &r : ptsLater()) {
        if (own_) {
            // all of it goes with the cluster
        } else if (r.queued) {
            ptsQueue().pending << r.sql;
        } else if (ptsConnectDrive(r, 10000)) {
            if (PQsendQuery(r.cn, r.sql.toUtf8().constData()) == 1)
                PQflush(r.cn);
        } else if (!r.dropName.isEmpty()) {
            dropDatabase(r.dropName);
        }
        PQfinish(r.cn);
    }
    ptsLater().clear();
    refillNames_.clear();
    // A test process that ends has no one waiting for it.
    if (!own_)
        ptsQueueDrive(addr_, all);
    if (!last.isEmpty()) {
        QString err;
        if (ptsAdminExec(addr_, QStringLiteral("SELECT 1"), &err)) {
            PGconn *cn = ptsAdminConn();
            if (PQsendQuery(cn, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(ptsIdent(last)).toUtf8().constData()) == 1)
                PQflush(cn);
        }
    }
}

// In a test process the next test must find the server as a new process
// would: this test's databases dropped and the pools it drew on refilled.
void PgTestServer::endTest()
{
    if (!ok_ || own_)
        return;
    // Emptying a copy costs the server less than a drop and a new copy, and
    // the next test finds the data layer's sessions on it still open. The
    // emptying runs while the next test starts; createDatabase reads its answer.
    if (keeping()) {
        for (const QString &db : QStringList(mine_)) {
            if (baseCopies_.contains(db) && (clean_.contains(db) || ptsEmptySend(addr_, db))) {
                mine_.removeAll(db);
                kept_ << db;
            }
        }
        // A fixture's copy is put back the same way. Few are kept: each
        // holds sessions, and the server's connection slots are shared.
        for (const auto &c : std::as_const(fixtureCopies_)) {
            if (mine_.contains(c.second) && ptsEmptySend(addr_, c.second, ptsResetSql())) {
                mine_.removeAll(c.second);
                fixtureKept_ << c;
            }
        }
        while (fixtureKept_.size() > kFixtureCopiesKept) {
            const QString old = fixtureKept_.takeFirst().second;
            ptsCloseCleaner(old);
            mine_ << old;
        }
    }
    fixtureCopies_.clear();
    sendLater(false);
}

void PgTestServer::shutdown()
{
    ptsCloseCleaners();
    mine_ << kept_;
    kept_.clear();
    for (const auto &k : std::as_const(fixtureKept_))
        mine_ << k.second;
    fixtureKept_.clear();
    fixtureCopies_.clear();
    clean_.clear();
    sendLater(true);
    for (PtsLater &r : ptsSpare())
        PQfinish(r.cn);
    ptsSpare().clear();
    ptsQueueClose();
    ptsAdminClose();
    if (own_ && !ownDir_.isEmpty()) {
        QString err;
        stopServer(ownDir_, &err);
        QDir(ownDir_).removeRecursively();
        own_ = false;
    }
}

bool PgTestServer::startServer(const QString &dir, PgServerAddress *addr, QString *error)
{
    const QString bin = binDir();
    if (!QFileInfo(bin + QStringLiteral("/initdb")).isExecutable()) {
        *error = QStringLiteral("PostgreSQL server programs not found in %1 (install postgresql-15)").arg(bin);
        return false;
    }
    QDir().mkpath(dir);
    if (!ptsChownPostgres(dir)) {
        *error = QStringLiteral("cannot give %1 to the postgres user").arg(dir);
        return false;
    }
    const QString data = dir + QStringLiteral("/data");
    QString out;
    if (!QFileInfo::exists(data + QStringLiteral("/PG_VERSION"))) {
        if (!ptsRun(bin + QStringLiteral("/initdb"),
                    {QStringLiteral("-D"), data, QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-U"),
                     QStringLiteral("postgres"), QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8")},
                    &out)) {
            *error = QStringLiteral("initdb failed: ") + out;
            return false;
        }
    }
    const int port = ptsFreePort();
    // Every idle test process keeps its sessions for its next test (a few per
    // process, up to one process per program and parallel job), so the limit
    // grows with the cores CTest runs jobs on.
    const int maxConnections = qMax(300, 48 * int(std::thread::hardware_concurrency()));
    const QString opts = QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c max_connections=%3 -c fsync=off "
                                        "-c synchronous_commit=off -c full_page_writes=off "
                                        // minimal WAL: copying the template by file is cheaper than logging it
                                        "-c wal_level=minimal -c max_wal_senders=0 -c checkpoint_timeout=1h -c max_wal_size=4GB "
                                        // short-lived databases: no vacuum workers competing for the cores
                                        "-c autovacuum=off -c jit=off")
                             .arg(port)
                             .arg(dir)
                             .arg(maxConnections);
    if (!ptsRun(bin + QStringLiteral("/pg_ctl"),
                {QStringLiteral("-D"), data, QStringLiteral("-o"), opts, QStringLiteral("-l"), dir + QStringLiteral("/server.log"),
                 QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("start")},
                &out)) {
        QFile log(dir + QStringLiteral("/server.log"));
        log.open(QIODevice::ReadOnly);
        *error = QStringLiteral("pg_ctl start failed: ") + out + QString::fromLocal8Bit(log.readAll().right(2000));
        return false;
    }
    addr->host = QStringLiteral("127.0.0.1");
    addr->port = port;
    addr->user = QStringLiteral("postgres");
    return true;
}

bool PgTestServer::stopServer(const QString &dir, QString *error)
{
    QString out;
    const bool ok = ptsRun(binDir() + QStringLiteral("/pg_ctl"),
                           {QStringLiteral("-D"), dir + QStringLiteral("/data"), QStringLiteral("-m"), QStringLiteral("fast"),
                            QStringLiteral("-w"), QStringLiteral("stop")},
                           &out, 60000);
    if (!ok && error)
        *error = out;
    return ok;
}

bool PgTestServer::writeInfo(const QString &file, const PgServerAddress &addr, const QString &dir, const QString &templ,
                             int pool, const QString &fingerprint)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file + QStringLiteral(".tmp"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream ts(&f);
    ts << "host=" << addr.host << "\nport=" << addr.port << "\nuser=" << addr.user << "\ndir=" << dir << "\n";
    if (!templ.isEmpty())
        ts << "template=" << templ << "\n";
    if (pool > 0)
        ts << "pool=" << pool << "\n";
    if (!fingerprint.isEmpty())
        ts << "fingerprint=" << fingerprint << "\n";
    ts.flush();
    f.close();
    QFile::remove(file);
    return QFile::rename(file + QStringLiteral(".tmp"), file);
}

bool PgTestServer::readInfo(const QString &file, PgServerAddress *addr, QString *dir, QString *templ, int *pool,
                            QString *fingerprint)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &l : lines) {
        const QString k = l.section(QLatin1Char('='), 0, 0), v = l.section(QLatin1Char('='), 1);
        if (k == QLatin1String("host"))
            addr->host = v;
        else if (k == QLatin1String("port"))
            addr->port = v.toInt();
        else if (k == QLatin1String("user"))
            addr->user = v;
        else if (k == QLatin1String("dir") && dir)
            *dir = v;
        else if (k == QLatin1String("template") && templ)
            *templ = v;
        else if (k == QLatin1String("pool") && pool)
            *pool = v.toInt();
        else if (k == QLatin1String("fingerprint") && fingerprint)
            *fingerprint = v;
    }
    return addr->port > 0;
}

// Where clusters live. A throwaway server spends much of its time creating and
// removing the files of databases and starting backends: in memory (/dev/shm)
// that costs a fraction of a journalled disk, so it is used when it has room.
// As root the folder must be one the server's user can enter: /tmp is open to
// every user, while $TMPDIR may point into a private folder.
static QString ptsClusterBase()
{
    const QByteArray env = qgetenv("QUXOR_PG_CLUSTER_BASE");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    struct statvfs st {};
    if (::access("/dev/shm", W_OK | X_OK) == 0 && ::statvfs("/dev/shm", &st) == 0 &&
        quint64(st.f_bavail) * st.f_frsize >= (quint64(2) << 30))
        return QStringLiteral("/dev/shm");
    return ptsIsRoot() ? QStringLiteral("/tmp") : QDir::tempPath();
}

// A test process (testing/launcher) is a daemon: its launcher tells it whether
// CTest started the launcher.
bool PgTestServer::startedByCTest()
{
    if (qgetenv(testsrv::kEnvPid) == QByteArray::number(::getpid()))
        return qgetenv(testsrv::kEnvUnderCTest) == "1";
    QFile f(QStringLiteral("/proc/%1/comm").arg(::getppid()));
    return f.open(QIODevice::ReadOnly) && f.readAll().trimmed() == "ctest";
}

QString PgTestServer::newClusterDir(const QString &tag)
{
    const QString base = ptsClusterBase();
    QByteArray tmpl = (base + QStringLiteral("/quxor-%1-XXXXXX").arg(tag)).toLocal8Bit();
    if (!::mkdtemp(tmpl.data()))
        return QString();
    return QString::fromLocal8Bit(tmpl);
}

void PgTestServer::setTemplateSql(TemplateSql sql) { ptsTemplateSql() = sql; }

bool PgTestServer::keepDatabases() { return qgetenv("QUXOR_PG_KEEP_DATABASES") != "0"; }

bool PgTestServer::keeping() const { return !fingerprint_.isEmpty() && keepDatabases(); }

bool PgTestServer::createTemplate(const PgServerAddress &addr, const QString &sql, QString *error, QString *fingerprint)
{
    const QString t = ptsIdent(templateName());
    const QString pg = QStringLiteral("postgres");
    // A template cannot be dropped, nor copied while a session is connected to it.
    if (!ptsExec(addr, pg,
                 QStringLiteral("UPDATE pg_database SET datistemplate = false, datallowconn = true WHERE datname = '%1'")
                     .arg(templateName()),
                 error) ||
        !ptsExec(addr, pg, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(t), error) ||
        !ptsExec(addr, pg,
                 QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C.UTF-8' LC_CTYPE 'C.UTF-8'").arg(t),
                 error))
        return false;
    if (!sql.isEmpty() && !ptsExec(addr, templateName(), sql, error)) {
        if (error)
            *error = QStringLiteral("template schema failed: ") + *error;
        return false;
    }
    if (fingerprint) {
        // Read while the template still takes sessions; without the support
        // schema there is none, and copies are not kept.
        fingerprint->clear();
        if (PGconn *cn = sql.isEmpty() ? nullptr : ptsConnect(addr, templateName(), nullptr)) {
            *fingerprint = ptsValueOn(cn, ptsFingerprintSql);
            PQfinish(cn);
        }
    }
    return ptsExec(addr, pg, QStringLiteral("ALTER DATABASE %1 WITH IS_TEMPLATE true ALLOW_CONNECTIONS false").arg(t), error);
}

int PgTestServer::poolTarget()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("QUXOR_PG_POOL", &ok);
    if (ok)
        return qMax(0, n);
    // Enough for every parallel test process and the refills on their way.
    return qMax(8, 2 * int(std::thread::hardware_concurrency()));
}

bool PgTestServer::fillPool(const PgServerAddress &addr, const QString &prefix, int count, QString *error)
{
    PGconn *cn = ptsConnect(addr, QStringLiteral("postgres"), error);
    if (!cn)
        return false;
    bool ok = true;
    for (int i = 1; ok && i <= count; ++i)
        ok = ptsExecOn(cn,
                       QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY")
                           .arg(ptsIdent(prefix + QStringLiteral("0_%1").arg(i)), ptsIdent(templateName())),
                       error);
    PQfinish(cn);
    return ok;
}

bool PgTestServer::claimPooled(const PgServerAddress &addr, const QString &prefix, const QString &name, QString *error)
{
    PGconn *cn = ptsConnect(addr, QStringLiteral("postgres"), error);
    if (!cn)
        return false;
    QString err;
    const int r = ptsClaimOn(cn, prefix, name, &err);
    PQfinish(cn);
    if (error)
        *error = err;
    return r > 0;
}

bool PgTestServer::available()
{
    if (tried_)
        return ok_;
    tried_ = true;
    const QString info = QString::fromLocal8Bit(qgetenv("QUXOR_PG_INFO"));
    if (!info.isEmpty() && QFileInfo::exists(info)) {
        QString templ;
        ok_ = readInfo(info, &addr_, &serverId_, &templ, &pool_, &fingerprint_);
        template_ = templ.isEmpty() ? QStringLiteral("template0") : templ;
        if (!ok_)
            reason_ = QStringLiteral("unreadable PostgreSQL info file %1").arg(info);
        return ok_;
    }
    // Under CTest only tests of the label pg get the shared server; a cluster of
    // a test's own would cost seconds of initdb for every test process.
    if (startedByCTest()) {
        reason_ = QStringLiteral("started by CTest without the shared PostgreSQL server ($QUXOR_PG_INFO): "
                                 "a test that uses PostgreSQL needs \"Pg\" in its name, which gives it the label pg");
        return false;
    }
    if (!QFileInfo(binDir() + QStringLiteral("/initdb")).isExecutable()) {
        reason_ = QStringLiteral("PostgreSQL server programs not found in %1 (install postgresql-15)").arg(binDir());
        return false;
    }
    // Servers of test processes that died without stopping them.
    const QString base = ptsClusterBase();
    const QFileInfoList stale = QDir(base).entryInfoList({QStringLiteral("quxor-pg-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo &fi : stale) {
        bool ok = false;
        const qint64 pid = fi.fileName().mid(9).toLongLong(&ok);
        if (ok && pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH) {
            QString e;
            stopServer(fi.absoluteFilePath(), &e);
            QDir(fi.absoluteFilePath()).removeRecursively();
        }
    }
    ownDir_ = base + QStringLiteral("/quxor-pg-%1").arg(QCoreApplication::applicationPid());
    QDir(ownDir_).removeRecursively();
    QString err;
    ok_ = startServer(ownDir_, &addr_, &err);
    own_ = ok_;
    serverId_ = ownDir_ + QLatin1Char(':') + QString::number(addr_.port);
    if (!ok_) {
        reason_ = err;
    } else {
        shutdownAtExit();
    }
    return ok_;
}

bool PgTestServer::ensureTemplate()
{
    if (!template_.isEmpty())
        return true;
    const TemplateSql sql = ptsTemplateSql();
    if (!sql) {
        template_ = QStringLiteral("template0");
        return true;
    }
    QString err;
    if (!createTemplate(addr_, sql(), &err)) {
        reason_ = QStringLiteral("cannot prepare the template database: ") + err;
        return false;
    }
    template_ = templateName();
    return true;
}

QString PgTestServer::createDatabase(const QString &prefix, bool fresh)
{
    if (!available() || !ensureTemplate())
        return QString();
    while (!fresh && !kept_.isEmpty()) {
        // The last one emptied: the data layer's parked sessions are most likely on it.
        const QString name = kept_.takeLast();
        mine_ << name;
        if (clean_.removeAll(name) > 0 || ptsEmptied(name, fingerprint_)) {
            baseCopies_ << name;
            return name;
        }
        // not as the template is: dropped at the end of this test
    }
    const QString name = QStringLiteral("%1_%2_%3").arg(prefix).arg(QCoreApplication::applicationPid()).arg(++dbCounter_);
    if (pool_ > 0 && template_ == templateName()) {
        // A copy made ahead; on any trouble with the pool the process makes its own.
        QString perr;
        PGconn *cn = ptsAdmin(addr_, &perr);
        if (cn && ptsClaimOn(cn, poolPrefix(), name, &perr) > 0) {
            startRefill(poolPrefix(), templateName());
            shutdownAtExit();
            mine_ << name;
            baseCopies_ << name;
            return name;
        }
    }
    QString sql = QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(ptsIdent(name), ptsIdent(template_));
    if (template_ == QLatin1String("template0"))
        sql += QStringLiteral(" ENCODING 'UTF8' LC_COLLATE 'C.UTF-8' LC_CTYPE 'C.UTF-8'");
    else
        sql += QStringLiteral(" STRATEGY FILE_COPY");  // with minimal WAL about half the time of WAL_LOG
    QString err;
    bool ok = ptsAdminExec(addr_, sql, &err);
    if (!ok && err.contains(QLatin1String("already exists"))) {
        // Left by an earlier process of the same id that did not get to drop it.
        ok = ptsAdminExec(addr_, QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(ptsIdent(name)), &err) &&
             ptsAdminExec(addr_, sql, &err);
    }
    if (!ok) {
        reason_ = QStringLiteral("CREATE DATABASE failed: ") + err;
        return QString();
    }
    shutdownAtExit();
    mine_ << name;
    if (template_ == templateName())
        baseCopies_ << name;
    return name;
}

void PgTestServer::shutdownAtExit()
{
    if (!atExit_) {
        atExit_ = true;
        std::atexit(ptsStopAtExit);
    }
}

bool PgTestServer::copyOfTemplate(const QString &name, const QString &templ, QString *error)
{
    // A copy of `templ` left ready by an earlier process, else one made now;
    // either way this process leaves one for the next at exit.
    const QString prefix = templ + QStringLiteral("_p_");
    const bool pooled = prefix.size() <= 40;  // with the pid and counter within the 63 bytes of a name
    QString perr;
    PGconn *cn = pooled ? ptsAdmin(addr_, &perr) : nullptr;
    if (!(cn && ptsClaimOn(cn, prefix, name, &perr) > 0) &&
        !ptsAdminExec(addr_, QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY").arg(ptsIdent(name), ptsIdent(templ)),
                      error))
        return false;
    shutdownAtExit();
    mine_ << name;
    if (pooled)
        startRefill(prefix, templ);
    return true;
}

void PgTestServer::startRefill(const QString &prefix, const QString &templ)
{
    // Numbered for the process, not the test: a test process refills after every test.
    const QString name = prefix + QStringLiteral("%1_%2").arg(QCoreApplication::applicationPid()).arg(++refillCounter_);
    // The pool is one short if this fails; claimers make their own when it runs dry.
    ptsLaterStart(addr_, QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY").arg(ptsIdent(name), ptsIdent(templ)));
    refillNames_ << name;
}

bool PgTestServer::saveAsTemplate(const QString &source, const QString &templ, QString *error)
{
    if (!available())
        return false;
    ptsCloseCleaner(source);
    // A session of the test itself on `source` means the copy is not safe to
    // take, and the caller goes on without it.
    if (const int n = ptsSessionsOn(addr_, source); n != 0) {
        if (error)
            *error = QStringLiteral("%1 session(s) on %2").arg(n).arg(source);
        return false;
    }
    // What its kept copies are put back to after each test. Without it (a
    // failure here) each test gets a new copy instead.
    if (keeping()) {
        if (PGconn *cn = ptsConnect(addr_, source, nullptr)) {
            ptsExecOn(cn, QString::fromUtf8(ptsPristineSql()), nullptr);
            ptsCleaners().insert(source, cn);
            ptsCloseCleaner(source);
        }
    }
    return ptsAdminExec(addr_, QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY").arg(ptsIdent(templ), ptsIdent(source)),
                        error);
}

QString PgTestServer::useTemplate(const QString &templ, QString *error)
{
    if (!available())
        return QString();
    for (int i = fixtureKept_.size() - 1; keeping() && i >= 0; --i) {
        if (fixtureKept_[i].first != templ)
            continue;
        const QString name = fixtureKept_.takeAt(i).second;
        mine_ << name;  // dropped at the end of the test unless put back
        if (ptsEmptied(name, QStringLiteral("reset"))) {
            fixtureCopies_ << qMakePair(templ, name);
            return name;
        }
    }
    const QString name = QStringLiteral("qxfix_%1_%2").arg(QCoreApplication::applicationPid()).arg(++dbCounter_);
    if (!copyOfTemplate(name, templ, error))
        return QString();
    fixtureCopies_ << qMakePair(templ, name);
    return name;
}

bool PgTestServer::replaceWithTemplate(const QString &name, const QString &templ, QString *error)
{
    if (!available() || !mine_.contains(name)) {
        if (error)
            *error = QStringLiteral("not a database of this process: ") + name;
        return false;
    }
    // An emptied copy that the test has not written to yet stays as good as new under the name it moves to.
    const bool stillEmpty = keeping() && baseCopies_.contains(name) && ptsStillEmpty(name, fingerprint_);
    ptsCloseCleaner(name);
    if (const int n = ptsSessionsOn(addr_, name); n != 0) {
        if (error)
            *error = QStringLiteral("%1 session(s) on %2").arg(n).arg(name);
        return false;
    }
    // A copy of the pool's template that nothing has opened goes back to the
    // pool under the name of the refill its claim started, and that refill is
    // not sent: a drop and a copy fewer for the server.
    int refill = -1;
    for (int i = 0; i < refillNames_.size() && refill < 0; ++i)
        if (refillNames_[i].startsWith(poolPrefix()))
            refill = i;
    if (refill >= 0 && baseCopies_.contains(name) && ptsSessionsEver(name) == 0 &&
        ptsAdminExec(addr_, QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(ptsIdent(name), ptsIdent(refillNames_[refill])),
                     nullptr)) {
        ptsCancelLater(refillNames_.takeAt(refill));
        mine_.removeAll(name);
        baseCopies_.removeAll(name);
    } else {
        // Out of the way at once: a rename is instant where a drop waits for a
        // checkpoint; the old copy goes at exit with the process's others.
        // An emptied copy may have been renamed so before: the mark is not repeated.
        static const QRegularExpression marks(QStringLiteral("(_x\\d+)+$"));
        const QString old = QStringLiteral("%1_x%2").arg(QString(name).remove(marks)).arg(++dbCounter_);
        if (!ptsAdminExec(addr_, QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(ptsIdent(name), ptsIdent(old)), error))
            return false;
        mine_.removeAll(name);
        mine_ << old;
        // Still a copy of the base template, which the end of the test may empty
        // for the next, and needs not when nothing was written to it.
        if (baseCopies_.removeAll(name) > 0) {
            baseCopies_ << old;
            if (stillEmpty)
                clean_ << old;
        }
    }
    if (copyOfTemplate(name, templ, error))
        return true;
    QString sql = QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(ptsIdent(name), ptsIdent(template_));
    if (template_ == QLatin1String("template0"))
        sql += QStringLiteral(" ENCODING 'UTF8' LC_COLLATE 'C.UTF-8' LC_CTYPE 'C.UTF-8'");
    QString again;
    if (ptsAdminExec(addr_, sql, &again))
        mine_ << name;
    return false;
}

bool PgTestServer::dropDatabase(const QString &name)
{
    ptsCloseCleaner(name);
    clean_.removeAll(name);
    baseCopies_.removeAll(name);
    for (int i = int(fixtureCopies_.size()) - 1; i >= 0; --i)
        if (fixtureCopies_[i].second == name)
            fixtureCopies_.removeAt(i);
    QString err;
    const bool ok = ptsAdminExec(addr_, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(ptsIdent(name)), &err);
    if (ok)
        mine_.removeAll(name);
    else
        reason_ = QStringLiteral("DROP DATABASE failed: ") + err;
    return ok;
}

}  // namespace quxor::testing
