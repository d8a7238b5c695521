// The pg label's own guard: under CTest every pg test process must get the
// whole test environment and work on the run's shared server, and each
// process's databases come from the template and go at exit.

#include "testing/pg/PgDataLayer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QThread>
#include <QtCore/QProcessEnvironment>

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using quxor::testing::PgTestServer;

namespace {

// The environment the process was started with (what CTest handed over),
// before the test main fixes any of it.
QMap<QString, QString> initialEnvironment()
{
    QFile f(QStringLiteral("/proc/self/environ"));
    QMap<QString, QString> env;
    if (!f.open(QIODevice::ReadOnly))
        return env;
    for (const QByteArray &kv : f.readAll().split('\0')) {
        const int eq = kv.indexOf('=');
        if (eq > 0)
            env.insert(QString::fromLocal8Bit(kv.left(eq)), QString::fromLocal8Bit(kv.mid(eq + 1)));
    }
    return env;
}

// First column of the first row, "<error: …>" on failure.
QString pgValue(const QString &database, const QString &sql)
{
    const auto a = PgTestServer::instance().address();
    const QByteArray host = a.host.toUtf8(), port = QByteArray::number(a.port), user = a.user.toUtf8(), db = database.toUtf8();
    const char *keys[] = {"host", "port", "user", "dbname", nullptr};
    const char *vals[] = {host.constData(), port.constData(), user.constData(), db.constData(), nullptr};
    PGconn *cn = PQconnectdbParams(keys, vals, 0);
    QString out;
    if (PQstatus(cn) != CONNECTION_OK) {
        out = QStringLiteral("<error: ") + QString::fromUtf8(PQerrorMessage(cn)).trimmed() + QLatin1Char('>');
    } else {
        PGresult *r = PQexec(cn, sql.toUtf8().constData());
        if (PQresultStatus(r) == PGRES_TUPLES_OK)
            out = PQntuples(r) > 0 ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QString();
        else if (PQresultStatus(r) == PGRES_COMMAND_OK)
            out = QStringLiteral("ok");
        else
            out = QStringLiteral("<error: ") + QString::fromUtf8(PQresultErrorMessage(r)).trimmed() + QLatin1Char('>');
        PQclear(r);
    }
    PQfinish(cn);
    return out;
}

QString databaseCount(const QString &name)
{
    return pgValue(QStringLiteral("postgres"), QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = '%1'").arg(name));
}

// Runs `step` again while it fails for a session still on a database: the
// sessions that just made its tables may still be on their way out.
template <typename Step>
bool retriedWhileSessions(const QString &err, const Step &step)
{
    bool ok = step();
    for (int i = 0; i < 100 && !ok && err.contains(QLatin1String("session")); ++i) {
        QThread::msleep(20);
        ok = step();
    }
    return ok;
}

// Why copies are not kept between tests here, or nothing when they are.
std::string noKeptCopies(PgTestServer &srv)
{
    if (!srv.available())
        return srv.skipReason().toStdString();
    if (srv.ownsServer() || !PgTestServer::keepDatabases())
        return "copies are kept only on the shared server";
    return std::string();
}

}  // namespace

struct EnvCase
{
    const char *name;
    const char *value;
};

void PrintTo(const EnvCase &c, std::ostream *os) { *os << c.name; }

class PgEnvironmentGuard : public ::testing::TestWithParam<EnvCase>
{
};

// Values and not mere presence: a variable may also come from the shell that started CTest.
TEST_P(PgEnvironmentGuard, CTestHandsOverTheVariable)
{
    if (!PgTestServer::startedByCTest())
        GTEST_SKIP() << "not started by CTest";
    const QMap<QString, QString> env = initialEnvironment();
    const QString name = QString::fromLatin1(GetParam().name);
    ASSERT_TRUE(env.contains(name)) << "CTest started this pg test without " << GetParam().name
                                    << "; the test environment is not handed over whole";
    EXPECT_EQ(env.value(name), QString::fromUtf8(GetParam().value)) << GetParam().name;
    if (name == QLatin1String("QUXOR_PG_INFO")) {
        EXPECT_TRUE(QFileInfo::exists(env.value(name))) << "no shared server: " << env.value(name).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Pg, PgEnvironmentGuard,
                         ::testing::Values(EnvCase{"TZ", "Europe/Istanbul"}, EnvCase{"LC_ALL", "C.UTF-8"},
                                           EnvCase{"QT_QPA_PLATFORM", "offscreen"},
                                           EnvCase{"QUXOR_BUILD_DIR", QUXOR_BUILD_DIR},
                                           EnvCase{"QUXOR_SOURCE_DIR", QUXOR_SOURCE_DIR},
                                           EnvCase{"QUXOR_PG_INFO", QUXOR_BUILD_DIR "/pg/info"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(PgFixture, UnderCTestUsesTheSharedServerAndStartsNoClusterOfItsOwn)
{
    auto &srv = PgTestServer::instance();
    const bool up = srv.available();
    if (!PgTestServer::startedByCTest()) {
        if (!up)
            GTEST_SKIP() << srv.skipReason().toStdString();
        GTEST_SKIP() << "not started by CTest";
    }
    ASSERT_TRUE(up) << srv.skipReason().toStdString();
    EXPECT_FALSE(srv.ownsServer()) << "this pg test started a PostgreSQL cluster of its own";
}

TEST(PgFixture, DatabasesComeFromTheTemplateWithTheSupportSchemaAndStayApart)
{
    auto &srv = PgTestServer::instance();
    if (!srv.available())
        GTEST_SKIP() << srv.skipReason().toStdString();
    const QString a = srv.createDatabase(QStringLiteral("qxfix")), b = srv.createDatabase(QStringLiteral("qxfix"));
    ASSERT_FALSE(a.isEmpty()) << srv.skipReason().toStdString();
    ASSERT_FALSE(b.isEmpty()) << srv.skipReason().toStdString();
    EXPECT_NE(a, b);
    EXPECT_TRUE(srv.ownDatabases().contains(a));

    // The schema is there before the data layer ever connects.
    EXPECT_EQ(pgValue(a, QStringLiteral("SELECT dal.dal_version() > 0")), QStringLiteral("t"));
    EXPECT_EQ(pgValue(a, QStringLiteral("SELECT count(*) FROM dal_catalog.db")), QStringLiteral("0"));
    EXPECT_EQ(pgValue(a, QStringLiteral("SELECT 'I' = 'ı' COLLATE dal.tr_ci")), QStringLiteral("t"));
    EXPECT_EQ(pgValue(a, QStringLiteral("SELECT pg_encoding_to_char(encoding) FROM pg_database WHERE datname = current_database()")),
              QStringLiteral("UTF8"));

    // What one test writes the next one does not see.
    ASSERT_EQ(pgValue(a, QStringLiteral("CREATE TABLE public.t (x int)")), QStringLiteral("ok"));
    EXPECT_EQ(pgValue(b, QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename = 't'")), QStringLiteral("0"));

    // Even with a session open on it, the database can be dropped.
    const auto ad = srv.address();
    const QByteArray conninfo =
        QStringLiteral("host=%1 port=%2 user=%3 dbname=%4").arg(ad.host).arg(ad.port).arg(ad.user, a).toUtf8();
    PGconn *held = PQconnectdb(conninfo.constData());
    ASSERT_EQ(PQstatus(held), CONNECTION_OK);
    EXPECT_TRUE(srv.dropDatabase(a)) << srv.skipReason().toStdString();
    PQfinish(held);
    EXPECT_EQ(databaseCount(a), QStringLiteral("0"));
    EXPECT_FALSE(srv.ownDatabases().contains(a));
    EXPECT_EQ(databaseCount(b), QStringLiteral("1"));
}

// Run as a child by the next test: works in two databases, one of them made
// anew from a saved template, prints the databases it leaves and exits.
TEST(PgFixtureChild, CreatesADatabaseAndExits)
{
    if (qEnvironmentVariable("QUXOR_PG_FIXTURE_CHILD") != QLatin1String("1"))
        GTEST_SKIP() << "only as the child of PgFixture.DatabasesOfAProcessAreDroppedAtExit";
    auto &srv = PgTestServer::instance();
    ASSERT_TRUE(srv.available()) << srv.skipReason().toStdString();
    const QString db = srv.createDatabase(QStringLiteral("qxchild")), saved = srv.createDatabase(QStringLiteral("qxchild"));
    ASSERT_FALSE(db.isEmpty()) << srv.skipReason().toStdString();
    ASSERT_FALSE(saved.isEmpty()) << srv.skipReason().toStdString();
    quxor::testing::usePgDatabase(db);
    ASSERT_EQ(pgValue(db, QStringLiteral("CREATE TABLE public.mine (x int)")), QStringLiteral("ok"));
    ASSERT_EQ(pgValue(saved, QStringLiteral("CREATE TABLE public.kept (x int)")), QStringLiteral("ok"));
    const QString templ = QStringLiteral("qxtsaved_%1").arg(QCoreApplication::applicationPid());
    QString err;
    ASSERT_TRUE(retriedWhileSessions(err, [&] { return srv.saveAsTemplate(saved, templ, &err); })) << err.toStdString();
    ASSERT_TRUE(retriedWhileSessions(err, [&] { return srv.replaceWithTemplate(db, templ, &err); })) << err.toStdString();
    // The same name now holds the saved tables and nothing of its own before.
    EXPECT_EQ(pgValue(db, QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename = 'kept'")), QStringLiteral("1"));
    EXPECT_EQ(pgValue(db, QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename = 'mine'")), QStringLiteral("0"));
    EXPECT_EQ(pgValue(db, QStringLiteral("SELECT dal.dal_version() > 0")), QStringLiteral("t"));
    std::printf("database=%s\n", qPrintable(srv.ownDatabases().join(QLatin1Char(','))));
    std::printf("refill=%s\n", qPrintable(srv.pendingRefills().join(QLatin1Char(','))));
    std::printf("template=%s\n", qPrintable(templ));
}

TEST(PgFixture, DatabasesOfAProcessAreDroppedAtExit)
{
    auto &srv = PgTestServer::instance();
    if (!srv.available())
        GTEST_SKIP() << srv.skipReason().toStdString();
    if (srv.ownsServer())
        GTEST_SKIP() << "a child cannot reach a server this process owns";
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUXOR_PG_FIXTURE_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=PgFixtureChild.*")});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    ASSERT_EQ(child.exitCode(), 0) << out.toStdString();
    const auto line = [&out](const QString &key) {
        const int at = out.indexOf(key + QLatin1Char('='));
        return at < 0 ? QStringList() : out.mid(at + key.size() + 1).section(QLatin1Char('\n'), 0, 0).trimmed().split(QLatin1Char(','), Qt::SkipEmptyParts);
    };
    const QStringList left = line(QStringLiteral("database")), refills = line(QStringLiteral("refill")),
                      templ = line(QStringLiteral("template"));
    ASSERT_EQ(left.size(), 3) << out.toStdString();  // two of its own and the one it replaced
    ASSERT_EQ(templ.size(), 1) << out.toStdString();
    const auto waitFor = [](const QString &name, const QString &count) {
        QString n = databaseCount(name);
        for (int i = 0; i < 200 && n != count; ++i) {
            QThread::msleep(50);
            n = databaseCount(name);
        }
        return n;
    };
    // Every drop of a process is finished by the server after it exited.
    for (const QString &name : left)
        EXPECT_EQ(waitFor(name, QStringLiteral("0")), QStringLiteral("0")) << name.toStdString() << " outlived its process";
    // What the process took ready-made is made again for the next one: the
    // pool's databases, and a copy of the template it replaced from.
    bool ofTemplate = false;
    for (const QString &r : refills) {
        ofTemplate = ofTemplate || r.startsWith(templ[0] + QStringLiteral("_p_"));
        EXPECT_EQ(waitFor(r, QStringLiteral("1")), QStringLiteral("1")) << "not made after the process exited: " << r.toStdString();
    }
    EXPECT_TRUE(ofTemplate) << out.toStdString();
    for (const QString &r : refills)
        if (r.startsWith(templ[0]))
            pgValue(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE IF EXISTS \"%1\"").arg(r));
    pgValue(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE IF EXISTS \"%1\"").arg(templ[0]));
}

// Claimers racing for a pool smaller than their number: each ready copy goes
// to exactly one of them, the rest are told the pool is empty.
TEST(PgFixture, ParallelClaimsGetEachPoolDatabaseOnce)
{
    auto &srv = PgTestServer::instance();
    if (!srv.available())
        GTEST_SKIP() << srv.skipReason().toStdString();
    // The template is made on first use when the process runs a server of its own.
    ASSERT_FALSE(srv.createDatabase(QStringLiteral("qxpoolprep")).isEmpty()) << srv.skipReason().toStdString();
    const auto addr = srv.address();
    const QString pid = QString::number(QCoreApplication::applicationPid());
    // A pool of this test's own, apart from the one the other tests claim from.
    const QString prefix = QStringLiteral("qxtpool_%1_").arg(pid);
    QString err;
    ASSERT_TRUE(PgTestServer::fillPool(addr, prefix, 3, &err)) << err.toStdString();

    constexpr int claimers = 8;
    std::atomic<bool> go{false};
    std::vector<int> won(claimers, 0);
    std::vector<std::string> errors(claimers);
    std::vector<std::thread> threads;
    for (int i = 0; i < claimers; ++i) {
        threads.emplace_back([&, i] {
            while (!go.load())
                std::this_thread::yield();
            QString e;
            won[i] = PgTestServer::claimPooled(addr, prefix, QStringLiteral("qxtclaim_%1_%2").arg(pid).arg(i), &e) ? 1 : 0;
            errors[i] = e.toStdString();
        });
    }
    go = true;
    for (auto &t : threads)
        t.join();

    int wins = 0;
    for (int i = 0; i < claimers; ++i) {
        const QString name = QStringLiteral("qxtclaim_%1_%2").arg(pid).arg(i);
        EXPECT_EQ(errors[i], std::string()) << "claimer " << i;
        EXPECT_EQ(databaseCount(name), won[i] ? QStringLiteral("1") : QStringLiteral("0")) << name.toStdString();
        if (won[i]) {
            ++wins;
            EXPECT_EQ(pgValue(name, QStringLiteral("SELECT dal.dal_version() > 0")), QStringLiteral("t")) << name.toStdString();
            pgValue(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE \"%1\"").arg(name));
        }
    }
    EXPECT_EQ(wins, 3);
    EXPECT_EQ(pgValue(QStringLiteral("postgres"),
                      QStringLiteral("SELECT count(*) FROM pg_database WHERE datname LIKE 'qxtpool\\_%1\\_%'").arg(pid)),
              QStringLiteral("0"));
    EXPECT_FALSE(PgTestServer::claimPooled(addr, prefix, QStringLiteral("qxtclaim_%1_late").arg(pid), &err));
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
}

// A copy of the pool's template that the process never opened is not thrown
// away when a fixture root replaces it: it goes back to the pool under the
// name of the refill its claim started, and that refill is not sent.
TEST(PgFixture, AnUnopenedCopyGoesBackToThePoolWhenReplaced)
{
    auto &srv = PgTestServer::instance();
    if (!srv.available())
        GTEST_SKIP() << srv.skipReason().toStdString();
    const QString db = srv.createDatabase(QStringLiteral("qxback"), true),
                  saved = srv.createDatabase(QStringLiteral("qxback"), true);
    ASSERT_FALSE(db.isEmpty()) << srv.skipReason().toStdString();
    QStringList before;
    for (const QString &r : srv.pendingRefills())
        if (r.startsWith(PgTestServer::poolPrefix()))
            before << r;
    if (before.isEmpty())
        GTEST_SKIP() << "the server has no pool";
    ASSERT_EQ(pgValue(saved, QStringLiteral("CREATE TABLE public.kept (x int)")), QStringLiteral("ok"));
    const QString templ = QStringLiteral("qxtback_%1").arg(QCoreApplication::applicationPid());
    QString err;
    ASSERT_TRUE(retriedWhileSessions(err, [&] { return srv.saveAsTemplate(saved, templ, &err); })) << err.toStdString();
    ASSERT_TRUE(srv.replaceWithTemplate(db, templ, &err)) << err.toStdString();

    QStringList returned;
    for (const QString &r : before)
        if (!srv.pendingRefills().contains(r))
            returned << r;
    ASSERT_EQ(returned.size(), 1) << srv.pendingRefills().join(u',').toStdString();
    EXPECT_FALSE(srv.ownDatabases().contains(returned[0]));
    // Looked at through a copy of it: a session on the pool's copy itself
    // would count as opening it, and the next claimer could not give it back.
    const QString probe = QStringLiteral("qxtprobe_%1").arg(QCoreApplication::applicationPid());
    const QString copied = pgValue(QStringLiteral("postgres"),
                                   QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE \"%2\"").arg(probe, returned[0]));
    if (copied == QLatin1String("ok")) {
        EXPECT_EQ(pgValue(probe, QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename = 'kept'")), QStringLiteral("0"));
        EXPECT_EQ(pgValue(probe, QStringLiteral("SELECT dal.dal_version() > 0")), QStringLiteral("t"));
        pgValue(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE \"%1\"").arg(probe));
    } else {
        // Only a test process that claimed it in the meantime may have taken it.
        EXPECT_EQ(databaseCount(returned[0]), QStringLiteral("0")) << copied.toStdString();
    }
    EXPECT_EQ(pgValue(db, QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename = 'kept'")), QStringLiteral("1"));

    // Once opened, a copy is no longer the template's: it is dropped at exit as before.
    const QString used = srv.createDatabase(QStringLiteral("qxback"));
    ASSERT_EQ(pgValue(used, QStringLiteral("CREATE TABLE public.mine (x int)")), QStringLiteral("ok"));
    const int pending = int(srv.pendingRefills().size());
    const QStringList own = srv.ownDatabases();
    ASSERT_TRUE(retriedWhileSessions(err, [&] { return srv.replaceWithTemplate(used, templ, &err); })) << err.toStdString();
    EXPECT_GE(srv.pendingRefills().size(), pending);
    QStringList moved = srv.ownDatabases();
    for (const QString &d : own)
        moved.removeAll(d);
    ASSERT_EQ(moved.size(), 1) << srv.ownDatabases().join(u',').toStdString();
    EXPECT_EQ(pgValue(moved[0], QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename = 'mine'")), QStringLiteral("1"));
    pgValue(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE IF EXISTS \"%1\"").arg(templ));
}

// Between the tests of a test process a copy is emptied and given to the next
// test with nothing of the last one left in it; a copy whose support schema a
// test changed is not given again but dropped.
TEST(PgFixture, ACopyIsEmptiedForTheNextTestUnlessItsSupportSchemaChanged)
{
    auto &srv = PgTestServer::instance();
    if (const std::string why = noKeptCopies(srv); !why.empty())
        GTEST_SKIP() << why;
    const QString used = srv.createDatabase(QStringLiteral("qxkeep"), true),
                  changed = srv.createDatabase(QStringLiteral("qxkeep"), true);
    ASSERT_FALSE(used.isEmpty()) << srv.skipReason().toStdString();
    ASSERT_FALSE(changed.isEmpty()) << srv.skipReason().toStdString();
    ASSERT_EQ(pgValue(used, QStringLiteral("CREATE SCHEMA s; CREATE TABLE s.t (x int); CREATE TABLE public.p (x int); "
                                           "CREATE FUNCTION public.f() RETURNS int LANGUAGE sql AS 'SELECT 1'; "
                                           "INSERT INTO dal_catalog.db (key, path, schema_name) VALUES ('k', 'p', 's')")),
              QStringLiteral("ok"));
    ASSERT_EQ(pgValue(changed, QStringLiteral("CREATE OR REPLACE FUNCTION dal.dal_version() RETURNS integer "
                                              "LANGUAGE sql IMMUTABLE AS $f$ SELECT 0 $f$")),
              QStringLiteral("ok"));

    srv.endTest();
    EXPECT_FALSE(srv.ownDatabases().contains(used));
    EXPECT_EQ(srv.createDatabase(QStringLiteral("qxkeep")), used);
    EXPECT_TRUE(srv.ownDatabases().contains(changed)) << "a changed copy is dropped at the end of the test";
    EXPECT_FALSE(srv.keptDatabases().contains(changed));

    EXPECT_EQ(pgValue(used, QStringLiteral("SELECT string_agg(nspname, ',' ORDER BY nspname) FROM pg_namespace "
                                           "WHERE nspname !~ '^pg_' AND nspname <> 'information_schema'")),
              QStringLiteral("dal,dal_catalog,public"));
    EXPECT_EQ(pgValue(used, QStringLiteral("SELECT count(*) FROM pg_class WHERE relnamespace = 'public'::regnamespace")),
              QStringLiteral("0"));
    EXPECT_EQ(pgValue(used, QStringLiteral("SELECT count(*) FROM pg_proc WHERE pronamespace = 'public'::regnamespace")),
              QStringLiteral("0"));
    EXPECT_EQ(pgValue(used, QStringLiteral("SELECT count(*) FROM dal_catalog.db")), QStringLiteral("0"));
    EXPECT_EQ(pgValue(used, QStringLiteral("SELECT dal.dal_version() > 0")), QStringLiteral("t"));
    EXPECT_EQ(pgValue(used, QStringLiteral("SELECT has_schema_privilege('public', 'public', 'USAGE')")), QStringLiteral("t"));
}

// A copy of a fixture template goes back to how the template is between the
// tests of a test process: rows changed, deleted or added, counters moved on,
// schemas, tables, views, indexes and counters the test made. One whose shape
// the test changed otherwise is dropped instead.
TEST(PgFixture, AFixtureCopyIsPutBackForTheNextTestUnlessItsShapeChanged)
{
    auto &srv = PgTestServer::instance();
    if (const std::string why = noKeptCopies(srv); !why.empty())
        GTEST_SKIP() << why;
    const QString source = srv.createDatabase(QStringLiteral("qxfixt"), true);
    ASSERT_FALSE(source.isEmpty()) << srv.skipReason().toStdString();
    ASSERT_EQ(pgValue(source, QStringLiteral("CREATE SCHEMA d_a; "
                                             "CREATE TABLE d_a.t (id bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, v text); "
                                             "INSERT INTO d_a.t (v) VALUES ('a'), ('b'), ('c'); "
                                             "CREATE TABLE d_a.e (x int); CREATE SEQUENCE d_a.counter; "
                                             "SELECT nextval('d_a.counter'), nextval('d_a.counter'); "
                                             "INSERT INTO dal_catalog.db (key, path, schema_name) VALUES ('k', 'p', 'd_a')")),
              QStringLiteral("ok"));
    const QString templ = QStringLiteral("qxtfix_%1").arg(QCoreApplication::applicationPid());
    QString err;
    ASSERT_TRUE(retriedWhileSessions(err, [&] { return srv.saveAsTemplate(source, templ, &err); })) << err.toStdString();

    const QString used = srv.useTemplate(templ, &err), reshaped = srv.useTemplate(templ, &err);
    ASSERT_FALSE(used.isEmpty()) << err.toStdString();
    ASSERT_FALSE(reshaped.isEmpty()) << err.toStdString();
    ASSERT_NE(used, reshaped);
    const QString rows = QStringLiteral("SELECT string_agg(id || v, ',' ORDER BY id) FROM d_a.t");
    ASSERT_EQ(pgValue(used, rows), QStringLiteral("1a,2b,3c"));
    ASSERT_EQ(pgValue(used, QStringLiteral("UPDATE d_a.t SET v = 'z' WHERE id = 1; DELETE FROM d_a.t WHERE id = 2; "
                                           "INSERT INTO d_a.t (v) VALUES ('d'); INSERT INTO d_a.e VALUES (1); "
                                           "SELECT nextval('d_a.counter'), nextval('d_a.counter'); "
                                           "CREATE SCHEMA work; CREATE TABLE work.w (x int); CREATE SEQUENCE d_a.made; "
                                           "CREATE TABLE d_a.added (id bigint GENERATED BY DEFAULT AS IDENTITY, x int); "
                                           "CREATE VIEW d_a.seen AS SELECT * FROM d_a.added; CREATE INDEX ON d_a.t (v); "
                                           "INSERT INTO dal_catalog.db (key, path, schema_name) VALUES ('k2', 'p2', 'work')")),
              QStringLiteral("ok"));
    ASSERT_EQ(pgValue(reshaped, QStringLiteral("ALTER TABLE d_a.t ADD COLUMN extra int")), QStringLiteral("ok"));

    // Twice: what the first putting back wrote must not count as the next test's work.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        srv.endTest();
        EXPECT_FALSE(srv.ownDatabases().contains(used));
        EXPECT_EQ(srv.useTemplate(templ, &err), used) << err.toStdString();
        if (round == 0)
            EXPECT_TRUE(srv.ownDatabases().contains(reshaped)) << "a reshaped copy is dropped at the end of the test";
        EXPECT_EQ(pgValue(used, rows), QStringLiteral("1a,2b,3c"));
        EXPECT_EQ(pgValue(used, QStringLiteral("SELECT count(*) FROM d_a.e")), QStringLiteral("0"));
        EXPECT_EQ(pgValue(used, QStringLiteral("SELECT nextval('d_a.counter')")), QStringLiteral("3"));
        EXPECT_EQ(pgValue(used, QStringLiteral("SELECT string_agg(nspname, ',' ORDER BY nspname) FROM pg_namespace "
                                               "WHERE nspname IN ('work', 'd_a')")),
                  QStringLiteral("d_a"));
        EXPECT_EQ(pgValue(used, QStringLiteral("SELECT to_regclass('d_a.made') IS NULL")), QStringLiteral("t"));
        EXPECT_EQ(pgValue(used, QStringLiteral("SELECT to_regclass('d_a.added') IS NULL AND to_regclass('d_a.seen') IS NULL")),
                  QStringLiteral("t"));
        EXPECT_EQ(pgValue(used, QStringLiteral("SELECT count(*) FROM pg_index WHERE indrelid = 'd_a.t'::regclass")),
                  QStringLiteral("1"));
        EXPECT_EQ(pgValue(used, QStringLiteral("SELECT string_agg(key, ',') FROM dal_catalog.db")), QStringLiteral("k"));
        // The identity goes on from the template's rows, not from the test's.
        EXPECT_EQ(pgValue(used, QStringLiteral("INSERT INTO d_a.t (v) VALUES ('n') RETURNING id")), QStringLiteral("4"));
        ASSERT_EQ(pgValue(used, QStringLiteral("DELETE FROM d_a.t WHERE id = 3")), QStringLiteral("ok"));
    }
    // A committed delete alone leaves no row version behind to be seen.
    srv.endTest();
    ASSERT_EQ(srv.useTemplate(templ, &err), used) << err.toStdString();
    ASSERT_EQ(pgValue(used, QStringLiteral("DELETE FROM d_a.t WHERE id = 2")), QStringLiteral("ok"));
    srv.endTest();
    ASSERT_EQ(srv.useTemplate(templ, &err), used) << err.toStdString();
    EXPECT_EQ(pgValue(used, rows), QStringLiteral("1a,2b,3c"));
    srv.endTest();
    pgValue(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE IF EXISTS \"%1\"").arg(templ));
}
