// The broker's unit of work over the office files: the tax year, the current
// accounts and the log written together or not at all.
#include "BrokerTestSupport.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/mdlDatabaseAdo.h"

#include "testing/fixtures/DataRootBuilder.h"

namespace {

using quxor::testing::DataRootBuilder;

class UnitOfWorkBrokerTest : public BrokerEngineTest
{
protected:
    void SetUp() override
    {
        BrokerEngineTest::SetUp();
        if (IsSkipped())
            return;
        QString err;
        ASSERT_TRUE(DataRootBuilder::build(root(), {{6, "OFIS", 2025}}, &err)) << err.toStdString();
        mdlQuxorDB::setModuleKind(6);
        ASSERT_TRUE(mdlQuxorDB::puMukDirSet(mdlQuxorDB::puMukDirOf_str(6, "OFIS")));
        ASSERT_TRUE(mdlQuxorDB::puMukDosSet("2025vergioto.wdb"));
        const QString dir = mdlQuxorDB::puMukDir_str();
        paths_ = {dir + "2025vergioto.wdb", dir + "2025carioto.wdb", dir + "2025logoto.wdb"};
        for (int i = 1; i < 3; ++i) {
            qx::DbConnectionPtr made = createDb(paths_[i]);
            ASSERT_TRUE(made);
            made->close();
        }
        for (int i = 0; i < 3; ++i) {
            qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(kinds_[i]);
            ASSERT_TRUE(cn) << kinds_[i];
            ASSERT_TRUE(mdlDatabaseAdo::DBCreateTable(cn, tables_[i], "N,LNG"));
        }
    }

    // Row counts of the three files, read through connections of their own.
    QString counts()
    {
        QStringList out;
        for (int i = 0; i < 3; ++i) {
            qx::DbConnectionPtr cn = openDb(paths_[i]);
            if (!cn)
                return "<not readable>";
            out << QString::number(count(cn, "SELECT COUNT(*) FROM \"" + tables_[i] + "\""));
            cn->close();
        }
        return out.join(' ');
    }

    void postAll(qx::DbUnitOfWork &u)
    {
        for (int i = 0; i < 3; ++i) {
            qx::DbStatus st;
            ASSERT_TRUE(u.exec("INSERT INTO " + u.table(i, tables_[i]) + " (N) VALUES (1)", {}, &st))
                << st.message.toStdString();
        }
    }

    const QList<int> kinds_ = {1, 7, 8};
    const QStringList tables_ = {"Test_Vergi", "Test_Cari", "Test_Log"};
    QStringList paths_;
};

TEST_P(UnitOfWorkBrokerTest, OfficeFilesCommitTogetherOrNotAtAll)
{
    qx::DbStatus st;
    std::unique_ptr<qx::DbUnitOfWork> u = mdlQuxorDB::puUnit(kinds_, &st);
    ASSERT_TRUE(u) << st.message.toStdString();
    ASSERT_EQ(u->fileCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(u->indexOf(paths_[i]), i);
    EXPECT_EQ(u->connection(), mdlQuxorDB::puCn_ado(1));
    int refreshed = 0;
    u->onCommit([&] { ++refreshed; });
    ASSERT_TRUE(u->begin(&st)) << st.message.toStdString();
    postAll(*u);
    // the log write fails: the tax year and the current account go back too
    EXPECT_FALSE(u->exec("INSERT INTO " + u->table(2, "Yok") + " (N) VALUES (1)", {}, &st));
    EXPECT_FALSE(u->commit(&st));
    EXPECT_EQ(counts(), "0 0 0");
    EXPECT_EQ(refreshed, 0);

    u = mdlQuxorDB::puUnit(kinds_, &st);
    ASSERT_TRUE(u && u->begin(&st)) << st.message.toStdString();
    u->onCommit([&] { ++refreshed; });
    postAll(*u);
    ASSERT_TRUE(u->commit(&st)) << st.message.toStdString();
    EXPECT_EQ(counts(), "1 1 1");
    EXPECT_EQ(refreshed, 1);
}

TEST_P(UnitOfWorkBrokerTest, RunsInsideTheTransactionAlreadyOpenOnOneOfTheKinds)
{
    // the movement grid holds a transaction on the current accounts
    qx::DbConnectionPtr cari = mdlQuxorDB::puCn_ado(7);
    ASSERT_TRUE(cari->begin());
    qx::DbStatus st;
    {
        std::unique_ptr<qx::DbUnitOfWork> u = mdlQuxorDB::puUnit(kinds_, &st);
        ASSERT_TRUE(u) << st.message.toStdString();
        EXPECT_EQ(u->connection(), cari);
        EXPECT_EQ(u->indexOf(paths_[0]), 0);  // files keep the order of the kinds
        ASSERT_TRUE(u->begin(&st)) << st.message.toStdString();
        EXPECT_TRUE(u->nested());
        postAll(*u);
        ASSERT_TRUE(u->commit(&st)) << st.message.toStdString();
    }
    // cancelling the grid takes the unit's postings back as well
    ASSERT_TRUE(cari->rollback());
    EXPECT_EQ(counts(), "0 0 0");

    // two kinds with transactions of their own cannot be joined
    ASSERT_TRUE(cari->begin());
    ASSERT_TRUE(mdlQuxorDB::puCn_ado(1)->begin());
    EXPECT_FALSE(mdlQuxorDB::puUnit(kinds_, &st));
    EXPECT_EQ(st.code, qx::DbTransaction);
    mdlQuxorDB::puCn_ado(1)->rollback();
    cari->rollback();
}

TEST_P(UnitOfWorkBrokerTest, KindThatCannotBeOpenedGivesNoUnit)
{
    qx::DbStatus st;
    EXPECT_FALSE(mdlQuxorDB::puUnit({1, 99}, &st));
    EXPECT_EQ(st.code, qx::DbNotFound);
    EXPECT_FALSE(mdlQuxorDB::puUnit({}, &st));
    EXPECT_EQ(st.code, qx::DbNotFound);
}

QUXOR_ENGINE_SUITE(UnitOfWorkBrokerTest);

}  // namespace
