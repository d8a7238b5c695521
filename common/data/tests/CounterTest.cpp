// Counters of the reservation tables: numbers handed out by appending a row,
// never given back, and seeded for a work copy.
#include "DataFixture.h"

using namespace datatest;
using namespace mdlDatabaseAdo;

class CounterTest : public DataTest
{
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        cn = fresh();
        ASSERT_TRUE(cn);
        ASSERT_TRUE(DBCreateTable(cn, QStringLiteral("(R)MUH_YevmiyeDetay"), QStringLiteral("RowId,COUNTER")));
        ASSERT_TRUE(DBCreateTable(cn, QStringLiteral("(R)STK_Hareket"), QStringLiteral("RowId,COUNTER")));
        ASSERT_TRUE(DBCreateTable(cn, QStringLiteral("Sayaçsız"), QStringLiteral("No,LNG|Ad,TXT,10")));
    }
    qint64 reserve(const QString &table = QStringLiteral("(R)MUH_YevmiyeDetay"))
    {
        DbStatus st;
        const qint64 id = cn->reserveId(table, &st);
        EXPECT_TRUE(st.ok()) << st.message.toStdString();
        EXPECT_GT(id, 0);
        return id;
    }
    void seed(qint64 next, const QString &table = QStringLiteral("(R)MUH_YevmiyeDetay"))
    {
        DbStatus st;
        EXPECT_TRUE(cn->seedCounter(table, next, &st)) << st.message.toStdString();
    }
    DbConnectionPtr cn;
};

TEST_P(CounterTest, ReservedNumbersRiseAndAreNeverGivenBack)
{
    const qint64 a = reserve();
    const qint64 b = reserve(QStringLiteral("[(R)MUH_YevmiyeDetay]"));
    const qint64 c = reserve(QStringLiteral("(r)muh_yevmiyedetay"));
    EXPECT_TRUE(a < b && b < c) << a << " " << b << " " << c;
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT COUNT(*) FROM [(R)MUH_YevmiyeDetay]")), QStringLiteral("3"));
    // each table counts on its own
    EXPECT_LT(reserve(QStringLiteral("(R)STK_Hareket")), c);

    // deleting the newest row, and then every row, lowers nothing
    run(cn, QStringLiteral("DELETE * FROM [(R)MUH_YevmiyeDetay] WHERE RowId = %1").arg(c));
    const qint64 d = reserve();
    EXPECT_GT(d, c);
    run(cn, QStringLiteral("DELETE * FROM [(R)MUH_YevmiyeDetay]"));
    EXPECT_GT(reserve(), d);
    // the same through a connection opened later
    cn->close();
    cn = reopen();
    ASSERT_TRUE(cn);
    EXPECT_GT(reserve(), d + 1);
}

TEST_P(CounterTest, ReservationsInsideTransactions)
{
    const qint64 before = reserve();
    ASSERT_TRUE(cn->begin());
    const qint64 inside = reserve();
    EXPECT_GT(inside, before);
    ASSERT_TRUE(cn->commit());
    ASSERT_TRUE(cn->begin());
    reserve();
    ASSERT_TRUE(cn->rollback());
    // a rolled-back reservation may come again or be burnt; committed ones never
    EXPECT_GT(reserve(), inside);
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT COUNT(*) FROM [(R)MUH_YevmiyeDetay]")), QStringLiteral("3"));
}

TEST_P(CounterTest, SeedSetsTheNextNumber)
{
    // a counter never used yet, a counter in use, and one lowered for a work copy
    seed(100);
    EXPECT_EQ(reserve(), 100);
    EXPECT_EQ(reserve(), 101);
    run(cn, QStringLiteral("DELETE * FROM [(R)MUH_YevmiyeDetay]"));
    seed(7);
    EXPECT_EQ(reserve(), 7);
    // never below the highest number still in the table
    seed(3);
    EXPECT_EQ(reserve(), 8);

    // a record set adding a row takes the seeded number as its key at once
    seed(40, QStringLiteral("(R)STK_Hareket"));
    RecordSetPtr rs = DBRSOpen(QStringLiteral("SELECT * FROM [(R)STK_Hareket] WHERE FALSE"), cn, 1, 3);
    ASSERT_TRUE(rs && rs->addNew());
    EXPECT_EQ(rs->value(QStringLiteral("RowId")).toLongLong(), 40);
    ASSERT_TRUE(rs->update());
    EXPECT_EQ(reserve(QStringLiteral("(R)STK_Hareket")), 41);
}

TEST_P(CounterTest, ABatchOfNumbersRisesAboveTheLastAndTheNextGoesAboveTheBatch)
{
    const qint64 before = reserve();
    QList<qint64> ids;
    DbStatus st;
    ASSERT_TRUE(cn->reserveIds(QStringLiteral("(R)MUH_YevmiyeDetay"), 4, &ids, &st)) << st.message.toStdString();
    ASSERT_EQ(ids.size(), 4);
    for (qsizetype i = 0; i < ids.size(); ++i)
        EXPECT_GT(ids[i], i == 0 ? before : ids[i - 1]);
    EXPECT_GT(reserve(), ids.back());
    // inside a caller's transaction, which it leaves open
    ASSERT_TRUE(cn->begin(&st));
    ASSERT_TRUE(cn->reserveIds(QStringLiteral("(R)MUH_YevmiyeDetay"), 2, &ids, &st)) << st.message.toStdString();
    EXPECT_EQ(ids.size(), 2);
    EXPECT_EQ(cn->depth(), 1);
    ASSERT_TRUE(cn->commit(&st));
    EXPECT_TRUE(cn->reserveIds(QStringLiteral("(R)MUH_YevmiyeDetay"), 0, &ids, &st));
    EXPECT_TRUE(ids.isEmpty());
    EXPECT_FALSE(cn->reserveIds(QStringLiteral("(R)Yok"), 3, &ids, &st));
    EXPECT_EQ(st.code, qx::DbNotFound);
    EXPECT_TRUE(ids.isEmpty());
}

TEST_P(CounterTest, FailuresGiveAStatus)
{
    struct Case
    {
        const char *table;
        qint64 next;
        int code;
    };
    const Case cases[] = {{"(R)Yok", 5, qx::DbNotFound}, {"Sayaçsız", 5, qx::DbFailed}, {"(R)MUH_YevmiyeDetay", 0, qx::DbFailed}};
    for (const Case &c : cases) {
        const QString table = QString::fromUtf8(c.table);
        DbStatus st;
        if (c.next > 0) {
            EXPECT_EQ(cn->reserveId(table, &st), 0) << c.table;
            EXPECT_EQ(st.code, c.code) << c.table;
            EXPECT_TRUE(st.message.contains(table.left(4))) << st.message.toStdString();
        }
        EXPECT_FALSE(cn->seedCounter(table, c.next, &st)) << c.table;
        EXPECT_EQ(st.code, c.code) << c.table << " " << st.message.toStdString();
    }
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT COUNT(*) FROM [Sayaçsız]")), QStringLiteral("0"));
    cn->close();
    DbStatus st;
    EXPECT_EQ(cn->reserveId(QStringLiteral("(R)MUH_YevmiyeDetay"), &st), 0);
    EXPECT_EQ(st.code, qx::DbNotOpen);
    EXPECT_FALSE(cn->seedCounter(QStringLiteral("(R)MUH_YevmiyeDetay"), 5, &st));
    EXPECT_EQ(st.code, qx::DbNotOpen);
}

QUXOR_ENGINE_SUITE(CounterTest);

// MAX + 1 numbering takes the lock inside its transaction: another session
// then waits and fails rather than read the same maximum.
TEST_P(CounterTest, TransactionLockKeepsOtherSessionsOutUntilTheEnd)
{
    qx::DbConnection::setBusyTimeoutMs(300);
    cn->close();
    cn = reopen();
    DbConnectionPtr other = qx::DbConnection::open(path(QStringLiteral("test.wdb")), engine_);
    ASSERT_TRUE(cn && other);
    opened_.push_back(other);
    DbStatus st;
    EXPECT_FALSE(cn->lockForTransaction(QStringLiteral("MUH_KiraAna"), &st)) << "outside a transaction";
    EXPECT_FALSE(st.ok());

    ASSERT_TRUE(cn->begin(&st)) << st.message.toStdString();
    ASSERT_TRUE(cn->lockForTransaction(QStringLiteral("MUH_KiraAna"), &st)) << st.message.toStdString();
    // the holder may take it again, by any spelling
    EXPECT_TRUE(cn->lockForTransaction(QStringLiteral("muh_kiraana"), &st)) << st.message.toStdString();
    const bool otherGot = other->begin(&st) && other->lockForTransaction(QStringLiteral("MUH_KIRAANA"), &st);
    EXPECT_FALSE(otherGot) << "a second session took a held lock";
    EXPECT_EQ(st.code, qx::DbBusy) << st.message.toStdString();
    while (other->depth() > 0)
        other->rollback();
    if (pg()) {
        // another name is another lock
        ASSERT_TRUE(other->begin(&st));
        EXPECT_TRUE(other->lockForTransaction(QStringLiteral("MUH_KiraDetay"), &st)) << st.message.toStdString();
        ASSERT_TRUE(other->commit(&st));
    }

    // the end of the holder's transaction frees it
    ASSERT_TRUE(cn->commit(&st)) << st.message.toStdString();
    ASSERT_TRUE(other->begin(&st)) << st.message.toStdString();
    EXPECT_TRUE(other->lockForTransaction(QStringLiteral("MUH_KiraAna"), &st)) << st.message.toStdString();
    EXPECT_TRUE(other->rollback(&st));
}
