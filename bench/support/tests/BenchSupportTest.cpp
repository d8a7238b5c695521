// The raw sides of the benchmarks give the figures of the program's own
// runs on the same data, on both engines.
#include "bench/support/BenchSupport.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "muh/core/MdlMuhasebe_Fis.h"
#include "muh/core/MdlMuhasebe_YevmiyeRapor.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_StockReports.h"
#include "common/services/ServiceDb.h"
#include "testing/fixtures/EngineTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace {

// The support makes its years itself: the fixture gives the reset alone.
class BenchSupport : public quxor::testing::EngineTest
{
protected:
    DataRoot dataRoot() const override { return DataRoot::None; }
    void TearDown() override
    {
        benchsupport::dropYears();
        EngineTest::TearDown();
    }
    int engineNo() const { return pg() ? 1 : 0; }

    // A year whose numbers are wrong, with a header without lines, lines
    // without a header (one with a stock movement), an undated voucher, a
    // cancelled one and one of a type the definitions lack.
    benchsupport::Year &damagedYear(const char *code)
    {
        benchsupport::Year &y = benchsupport::ledgerYear(engineNo(), QString::fromLatin1(code), 300);
        if (!y)
            return y;
        benchsupport::Raw raw(y);
        EXPECT_TRUE(raw.exec("UPDATE \"MUH_YevmiyeAna\" SET \"Yevmiye No\" = 0 WHERE \"RowID\" % 3 = 0;"
                             "UPDATE \"MUH_YevmiyeAna\" SET \"Tarih\" = NULL WHERE \"RowID\" = 17;"
                             "UPDATE \"MUH_YevmiyeAna\" SET \"Kontrol\" = 0, \"Yevmiye No\" = 77 WHERE \"RowID\" = 18;"
                             "UPDATE \"MUH_YevmiyeAna\" SET \"Fiş Tipi\" = 99 WHERE \"RowID\" = 19;"
                             "DELETE FROM \"MUH_YevmiyeDetay\" WHERE \"YevmiyeRowID\" = 20;"
                             "UPDATE \"MUH_YevmiyeDetay\" SET \"YevmiyeRowID\" = 9999 WHERE \"RowID\" = 84;"
                             "INSERT INTO \"STK_Hareket\" (\"RowID\", \"KayıtId\", \"Kod\", \"Miktar\") VALUES (1, 84, 'M', 1), "
                             "(2, 88, 'M', 1)"))
            << raw.error();
        return y;
    }
};

TEST_P(BenchSupport, RawNumberingGivesTheProgramsNumbers)
{
    benchsupport::Year &program = damagedYear("NUMA");
    ASSERT_TRUE(program) << program.error.toStdString();
    benchsupport::Year &raw = damagedYear("NUMB");
    ASSERT_TRUE(raw) << raw.error.toStdString();

    QString ranks;
    qint64 unknown = 0;
    ASSERT_TRUE(benchsupport::rawTypeRanks(raw, &ranks, &unknown));
    EXPECT_GT(unknown, 1);
    const std::vector<std::string> statements = benchsupport::rawNumbering(pg(), 5, ranks, unknown);
    {
        benchsupport::Raw r(raw);
        // The orphan cleanup is an anti-join on the server (a NOT IN over a
        // large subselect is checked row by row there) and a probe of the
        // line index on SQLite.
        for (const size_t i : {size_t(0), size_t(2)}) {
            const std::string plan = r.plan(statements[i]);
            if (pg())
                EXPECT_NE(plan.find("Anti Join"), std::string::npos) << plan;
            else
                EXPECT_NE(plan.find("ix_muh_yevmiyedetay_fis"), std::string::npos) << plan;
        }
        ASSERT_TRUE(r.pipeline(statements)) << r.error();
    }
    ASSERT_TRUE(benchsupport::use(program));
    ASSERT_EQ(MdlMuhasebe::puYAnumarala_lng(5, 0, false), 0);

    const std::string figures = "SELECT \"RowID\", \"Yevmiye No\" FROM \"MUH_YevmiyeAna\" ORDER BY \"RowID\"";
    const std::string lines = "SELECT COUNT(*), SUM(\"RowID\") FROM \"MUH_YevmiyeDetay\"";
    const std::string stock = "SELECT \"RowID\" FROM \"STK_Hareket\" ORDER BY 1";
    benchsupport::Raw a(program), b(raw);
    const std::string numbers = a.rows(figures);
    EXPECT_EQ(numbers, b.rows(figures));
    EXPECT_EQ(a.rows(lines), b.rows(lines));
    EXPECT_EQ(a.rows(stock), b.rows(stock));
    EXPECT_EQ(a.rows(stock), "2") << "the orphan line's movement goes";
    EXPECT_EQ(a.scalar("SELECT \"Yevmiye No\" FROM \"MUH_YevmiyeAna\" WHERE \"RowID\" = 17"), 5) << "undated first";
    EXPECT_EQ(a.scalar("SELECT \"Yevmiye No\" FROM \"MUH_YevmiyeAna\" WHERE \"RowID\" = 18"), 77) << "cancelled keeps its number";
    EXPECT_EQ(a.scalar("SELECT COUNT(*) FROM \"MUH_YevmiyeAna\" WHERE \"RowID\" = 20"), 0) << "a header without lines goes";
    EXPECT_EQ(a.scalar("SELECT MAX(\"Yevmiye No\") FROM \"MUH_YevmiyeAna\" WHERE \"Kontrol\" = -1"), 5 + 298 - 1);
}

// The stock benchmark's raw side gives the inventory's quantities: the
// controlled vouchers' movements up to the date, by card.
TEST_P(BenchSupport, RawStockTotalsAreTheInventorysQuantities)
{
    benchsupport::Year &y = benchsupport::ledgerYear(engineNo(), QStringLiteral("STKR"), 200);
    ASSERT_TRUE(y) << y.error.toStdString();
    const double day = qx::dayNumber(QDate(2024, 9, 30));
    const std::string sql = benchsupport::rawStockTotals(pg(), day);
    {
        benchsupport::Raw raw(y);
        ASSERT_TRUE(raw.exec("INSERT INTO \"STK_Stok\" (\"Kodu\", \"Adı\", \"Birim\") VALUES ('A', 'a', 'Adet'), "
                             "('B', 'b', 'Kg'), ('C', 'c', 'Adet');"
                             "INSERT INTO \"STK_Hareket\" (\"RowID\", \"KayıtId\", \"Kod\", \"BA\", \"Miktar\", "
                             "\"Birim Fiyat\", \"Toplam Tutar\") SELECT \"RowID\", \"RowID\", CASE \"RowID\" % 3 WHEN 0 "
                             "THEN 'A' WHEN 1 THEN 'B' ELSE 'C' END, \"RowID\" % 2, \"RowID\" % 5 + 1, 2, 2 * (\"RowID\" % 5 + 1) "
                             "FROM \"MUH_YevmiyeDetay\" WHERE \"RowID\" % 4 = 0;"
                             "UPDATE \"MUH_YevmiyeAna\" SET \"Kontrol\" = 0 WHERE \"RowID\" % 7 = 0"))
            << raw.error();
        const std::string plan = raw.plan(sql);
        EXPECT_NE(plan.find(pg() ? "Aggregate" : "USE TEMP B-TREE FOR GROUP BY"), std::string::npos) << plan;
    }
    const auto totals = [](const std::string &rows) {
        std::map<std::string, std::pair<double, double>> out;
        for (const QString &r : QString::fromStdString(rows).split(u';', Qt::SkipEmptyParts)) {
            const QStringList f = r.split(u'|');
            out[f.value(0).toStdString()] = {f.value(1).toDouble(), f.value(2).toDouble()};
        }
        return out;
    };
    benchsupport::Raw raw(y);
    const auto rawTotals = totals(raw.rows(sql));
    ASSERT_EQ(rawTotals.size(), 3u);
    ASSERT_TRUE(benchsupport::use(y));
    QString error;
    MdlQuxorGenel::StockWorkDb w = MdlQuxorGenel::stockInventory(qint32(day), 1, 0, &error, y.cn);
    ASSERT_TRUE(w) << error.toStdString();
    const ServiceDb::Rows r = ServiceDb::query(w.connection(), QStringLiteral("SELECT Kodu, [Giren Toplam], [Çıkan Toplam] "
                                                                             "FROM STK_Rpr_DrmEnv ORDER BY Kodu"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    std::map<std::string, std::pair<double, double>> layer;
    for (const QVariantList &row : r.rows)
        layer[row.value(0).toString().toStdString()] = {row.value(1).toDouble(), row.value(2).toDouble()};
    EXPECT_EQ(layer, rawTotals);
}

QUXOR_ENGINE_SUITE(BenchSupport);

}  // namespace

namespace {

// The journal book's raw rows are the rows the book prints of the work table
// the program makes (main, sub and detail rows, in the book's order).
TEST(BenchSupportJournal, RawRowsAreTheBooksPrintedRows)
{
    benchsupport::Year &y = benchsupport::ledgerYear(0, QStringLiteral("JRN"), 120);
    ASSERT_TRUE(y) << y.error.toStdString();
    QString path, tail;
    qx::DbStatus st;
    ASSERT_EQ(MdlMuhasebe::MUH_ReportTemp(y.cn, QStringLiteral("YEV_Defter"), QString(), false, &path, &tail, {}, &st), 0)
        << st.message.toStdString();
    std::string printed;
    {
        benchsupport::Year work;
        work.cn = qx::DbConnection::open(path, qx::DbEngine::Sqlite, &st);
        ASSERT_TRUE(work.cn) << st.message.toStdString();
        benchsupport::Raw book(work);
        printed = book.rows("SELECT YA_YevNo, YD_BA, YD_HKodu, \"YD_HAdı\", YD_Tutar FROM YEV_Defter WHERE YD_Tip IN ( 1, 2, 3 ) "
                            "ORDER BY YA_YevNo, YD_BA, YD_HKodu, YD_RowId");
        ASSERT_TRUE(book.ok()) << book.error();
        work.cn->close();
    }
    EXPECT_TRUE(qx::DbConnection::remove(path, qx::DbEngine::Sqlite));
    benchsupport::Raw raw(y);
    const std::string rows = raw.rows(benchsupport::kRawJournalRows);
    ASSERT_TRUE(raw.ok()) << raw.error();
    EXPECT_EQ(rows, printed);
    EXPECT_GT(std::count(rows.begin(), rows.end(), ';'), 120 * 4) << "lines and groups";
    benchsupport::dropYears();
}

}  // namespace

namespace {

// After the PostgreSQL year was set up, SQLite's benchmarks get SQLite's own
// common files and taxpayer folder, not the broker's cached server sessions
// (a month's calculation recorded its statements on them and the raw side
// could not open the other root's files).
TEST(BenchSupportSwitch, BackToSqliteAfterAPgYearTheBrokerOpensSqlitesOwnFiles)
{
    quxor::testing::resetProcessState();
    const qx::DbConnectionPtr lite = benchsupport::openYear(0, QStringLiteral("qxswitch"), QStringLiteral("SWA"), 4);
    ASSERT_TRUE(lite);
    ASSERT_TRUE(benchsupport::finish(lite, 0));
    const qx::DbConnectionPtr pg = benchsupport::openYear(1, QStringLiteral("qxswitch"), QStringLiteral("SWA"), 4);
    if (!pg)
        GTEST_SKIP() << "no PostgreSQL server";
    ASSERT_TRUE(benchsupport::finish(pg, 1));
    ASSERT_TRUE(mdlQuxorDB::puCn_ado(2));
    ASSERT_TRUE(mdlQuxorDB::puCn_ado(9));

    for (const int engine : {0, 1, 0}) {
        SCOPED_TRACE(engine);
        benchsupport::switchTo(engine);
        const QString root = benchsupport::engineRoot(engine);
        EXPECT_TRUE(mdlQuxorDB::puMukDir_str().startsWith(root)) << mdlQuxorDB::puMukDir_str().toStdString();
        for (const int kind : {2, 9}) {
            const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(kind);
            ASSERT_TRUE(cn) << kind;
            EXPECT_EQ(cn->engine(), engine == 1 ? qx::DbEngine::Postgres : qx::DbEngine::Sqlite) << kind;
            EXPECT_TRUE(cn->path().startsWith(root)) << cn->path().toStdString();
        }
        EXPECT_TRUE(benchsupport::reopen(engine, mdlQuxorDB::puMukDir_str() + mdlQuxorDB::puMukDos_str()));
    }
    mdlQuxorDB::shutdown();
    quxor::testing::resetProcessState();
}

}  // namespace
