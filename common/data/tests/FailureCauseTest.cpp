// Failures named by their cause: a lost session, a statement past its time,
// a lock wait, a full disk, a missing table; only a damaged file is
// "bozuk". A session the server ends is replaced outside a transaction,
// and inside one the unit fails and the next one works.
#include "DataFixture.h"

using namespace datatest;
using namespace mdlDatabaseAdo;

class FailureCause : public DataTest
{
protected:
    // The server ends the session of `cn` as a restart or a cut network would.
    void dropSession(const DbConnectionPtr &cn)
    {
        qx::DbRows r;
        DbStatus st;
        ASSERT_TRUE(cn->execRows(QStringLiteral("SELECT pg_backend_pid()"), {}, &r, &st)) << st.message.toStdString();
        DbConnectionPtr killer = reopen();
        ASSERT_TRUE(killer);
        ASSERT_TRUE(killer->execRows(QStringLiteral("SELECT pg_terminate_backend(?)"), {r.rows.front().at(0)}, nullptr, &st))
            << st.message.toStdString();
    }
};

TEST_P(FailureCause, EachFailureSaysItsCause)
{
    DbConnectionPtr cn = fresh();
    ASSERT_TRUE(DBCreateTable(cn, QStringLiteral("T"), QStringLiteral("N,LNG|Ad,TXT,10")));
    ASSERT_TRUE(cn->exec(QStringLiteral("INSERT INTO T (N, Ad) VALUES (1, 'a')")));
    struct Case {
        const char *what;
        int only;                      // 0 both engines, 1 the server, 2 a file
        std::function<void()> before;  // makes the fault
        const char *sql;               // engine form
        int code;
        const char *starts;
    };
    DbConnectionPtr other;
    const Case cases[] = {
        {"a missing table", 0, [] {}, "SELECT * FROM \"Yok\"", qx::DbNotFound, "Tablo ya da alan bulunamadı"},
        {"a statement past its time", 1,
         [&] { ASSERT_TRUE(cn->execEngine(QStringLiteral("SET statement_timeout = 50"), {}, nullptr)); },
         "SELECT pg_sleep(2)", qx::DbTimeout, "Sorgu zaman aşımına uğradı"},
        {"a row another session holds", 1,
         [&] {
             ASSERT_TRUE(cn->execEngine(QStringLiteral("SET statement_timeout = 0; SET lock_timeout = 100"), {}, nullptr));
             other = reopen();
             ASSERT_TRUE(other && other->begin());
             ASSERT_TRUE(other->exec(QStringLiteral("UPDATE T SET Ad = 'b' WHERE N = 1")));
         },
         "UPDATE \"T\" SET \"Ad\" = 'c' WHERE \"N\" = 1", qx::DbBusy, "Kayıt başka bir bağlantı tarafından kilitli"},
        // What the server says when a tablespace's disk is full.
        {"a full disk on the server", 1, [&] { other.reset(); },
         "DO $$ BEGIN RAISE EXCEPTION 'could not extend file: No space left on device' USING ERRCODE = '53100'; END $$",
         qx::DbDiskFull, "Diskte yer kalmadı"},
        {"a full disk on a file", 2,
         [&] { ASSERT_TRUE(cn->execEngine(QStringLiteral("PRAGMA max_page_count = 3"), {}, nullptr)); },
         "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 2000) "
         "INSERT INTO \"T\" (\"N\", \"Ad\") SELECT i, hex(randomblob(4)) FROM s",
         qx::DbDiskFull, "Diskte yer kalmadı"},
    };
    for (const Case &c : cases) {
        if ((c.only == 1 && !pg()) || (c.only == 2 && pg()))
            continue;
        SCOPED_TRACE(c.what);
        c.before();
        DbStatus st;
        EXPECT_FALSE(cn->execEngine(QString::fromUtf8(c.sql), {}, &st));
        EXPECT_EQ(st.code, c.code) << st.message.toStdString();
        EXPECT_TRUE(st.message.startsWith(QString::fromUtf8(c.starts))) << st.message.toStdString();
        EXPECT_FALSE(st.message.contains(QStringLiteral("bozuk"))) << st.message.toStdString();
        EXPECT_FALSE(cn->lost());
    }
    if (other)
        other->rollback();
}

TEST_P(FailureCause, ADamagedFileIsTheOnlyOneCalledBroken)
{
    if (pg())
        GTEST_SKIP() << "a server database has no file to damage";
    const QString file = path(QStringLiteral("bozuk.wdb"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(8192, 'x'));
    f.close();
    DbStatus st;
    EXPECT_FALSE(qx::DbConnection::open(file, engine_, &st));
    EXPECT_EQ(st.code, qx::DbNotADatabase) << st.message.toStdString();
    EXPECT_EQ(qx::dbErrorCause(qx::DbNotADatabase), QStringLiteral("Veritabanı dosyası bozuk"));
    for (int code = qx::DbFailed; code <= qx::DbDiskFull; ++code) {
        if (code != qx::DbNotADatabase) {
            EXPECT_FALSE(qx::dbErrorCause(code).contains(QStringLiteral("bozuk"))) << code;
        }
    }
}

// The server ends the session: outside a transaction the statement runs
// again on a new session; inside one the unit fails as lost, nothing of it
// is sent again, and the next unit works on a new session.
TEST_P(FailureCause, ASessionTheServerEndedIsReplacedOutsideAUnitOnly)
{
    if (!pg())
        GTEST_SKIP() << "a file has no session to lose";
    DbConnectionPtr cn = fresh();
    ASSERT_TRUE(DBCreateTable(cn, QStringLiteral("T"), QStringLiteral("N,LNG")));
    DbStatus st;

    dropSession(cn);
    EXPECT_TRUE(cn->exec(QStringLiteral("INSERT INTO T (N) VALUES (1)"), {}, &st)) << st.message.toStdString();
    EXPECT_FALSE(cn->lost());

    dropSession(cn);
    ASSERT_TRUE(cn->beginUnit(&st));
    EXPECT_FALSE(cn->exec(QStringLiteral("INSERT INTO T (N) VALUES (2)"), {}, &st));
    EXPECT_EQ(st.code, qx::DbConnectionLost) << st.message.toStdString();
    EXPECT_TRUE(st.message.startsWith(QStringLiteral("Veritabanı bağlantısı koptu"))) << st.message.toStdString();
    EXPECT_FALSE(cn->commit());
    (void)cn->rollback();
    EXPECT_EQ(cn->depth(), 0);

    ASSERT_TRUE(cn->beginUnit(&st)) << st.message.toStdString();
    EXPECT_TRUE(cn->exec(QStringLiteral("INSERT INTO T (N) VALUES (3)"), {}, &st)) << st.message.toStdString();
    EXPECT_TRUE(cn->commit(&st)) << st.message.toStdString();
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT N FROM T ORDER BY N")), QStringLiteral("1;3"));

    // The catalogue read of a lost session is not an empty schema.
    dropSession(cn);
    cn->schemaChanged();
    EXPECT_TRUE(cn->tableExists(QStringLiteral("T")));
}

QUXOR_ENGINE_SUITE(FailureCause);
