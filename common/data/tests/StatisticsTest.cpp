// The planner's statistics follow a burst of writes: a table a connection
// changed by more than a tenth is analysed after the commit that ends the
// burst, whatever way its rows went (rows together, one statement a row,
// units of one row each); a few rows leave it as it was.
#include "DataFixture.h"

using namespace datatest;
using namespace mdlDatabaseAdo;

class StatisticsTest : public DataTest
{
protected:
    // The rows the server's last analysis counted; -1 never analysed.
    double analysedRows(const DbConnectionPtr &cn, const QString &table)
    {
        qx::DbRows r;
        DbStatus st;
        EXPECT_TRUE(cn->execRows(QStringLiteral("SELECT c.reltuples FROM pg_class c JOIN pg_namespace n ON n.oid = "
                                                "c.relnamespace WHERE n.nspname = current_schema() AND c.relname = ?"),
                                 {table}, &r, &st))
            << st.message.toStdString();
        return r.rows.empty() ? -2 : r.rows.front().at(0).toDouble();
    }
};

TEST_P(StatisticsTest, ATableWrittenALotIsAnalysedAfterTheCommitThatEndsTheBurst)
{
    if (!pg())
        GTEST_SKIP() << "SQLite's PRAGMA optimize chooses for itself what it analyses";
    DbConnectionPtr cn = fresh();
    struct Case {
        const char *how;
        int rows;
        bool analysed;
    };
    const Case cases[] = {
        {"rows together", 3000, true},
        {"one statement a row in a unit", 2500, true},
        {"units of one row each", 2100, true},
        {"a few rows", 150, false},
    };
    int t = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        const QString table = QStringLiteral("t%1").arg(++t);
        ASSERT_TRUE(DBCreateTable(cn, table, QStringLiteral("N,LNG|Ad,TXT,10")));
        ASSERT_EQ(analysedRows(cn, table), -1);
        DbStatus st;
        const QString insert = QStringLiteral("INSERT INTO %1 (N, Ad) VALUES (?, ?)").arg(table);
        if (t == 1 || t == 4) {
            QList<QVariantList> rows;
            for (int i = 0; i < c.rows; ++i)
                rows.append({i, QStringLiteral("a")});
            ASSERT_TRUE(cn->beginUnit(&st) && cn->insertRows(insert, rows, &st) && cn->commit(&st)) << st.message.toStdString();
        } else if (t == 2) {
            ASSERT_TRUE(cn->beginUnit(&st));
            for (int i = 0; i < c.rows; ++i)
                ASSERT_TRUE(cn->exec(insert, {i, QStringLiteral("b")}, &st)) << st.message.toStdString();
            ASSERT_TRUE(cn->commit(&st)) << st.message.toStdString();
        } else {
            for (int i = 0; i < c.rows; ++i)
                ASSERT_TRUE(cn->beginUnit(&st) && cn->execThenCommit(insert, {i, QStringLiteral("c")}, &st))
                    << st.message.toStdString();
        }
        if (c.analysed)
            EXPECT_GE(analysedRows(cn, table), c.rows * 0.9);
        else
            EXPECT_EQ(analysedRows(cn, table), -1);
    }
}

QUXOR_ENGINE_SUITE(StatisticsTest);
