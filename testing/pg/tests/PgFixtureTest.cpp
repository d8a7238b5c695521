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

bool startedByCTest()
{
    QFile f(QStringLiteral("/proc/%1/comm").arg(::getppid()));
    return f.open(QIODevice::ReadOnly) && f.readAll().trimmed() == "ctest";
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
    if (!startedByCTest())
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
    if (!startedByCTest()) {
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

// Run as a child by the next test: creates a database, prints its name, exits.
TEST(PgFixtureChild, CreatesADatabaseAndExits)
{
    if (qEnvironmentVariable("QUXOR_PG_FIXTURE_CHILD") != QLatin1String("1"))
        GTEST_SKIP() << "only as the child of PgFixture.DatabasesOfAProcessAreDroppedAtExit";
    auto &srv = PgTestServer::instance();
    ASSERT_TRUE(srv.available()) << srv.skipReason().toStdString();
    const QString db = srv.createDatabase(QStringLiteral("qxchild"));
    ASSERT_FALSE(db.isEmpty()) << srv.skipReason().toStdString();
    quxor::testing::usePgDatabase(db);
    std::printf("database=%s\n", qPrintable(db));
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
    const int at = out.indexOf(QStringLiteral("database="));
    ASSERT_GE(at, 0) << out.toStdString();
    const QString name = out.mid(at + 9).section(QLatin1Char('\n'), 0, 0).trimmed();
    ASSERT_FALSE(name.isEmpty());
    // The last drop of a process is finished by the server after it exited.
    QString count = databaseCount(name);
    for (int i = 0; i < 100 && count != QLatin1String("0"); ++i) {
        QThread::msleep(50);
        count = databaseCount(name);
    }
    EXPECT_EQ(count, QStringLiteral("0")) << name.toStdString() << " outlived its process";
}
