// The incentive-law lookups on the shipped law types (RowId 5 is law 5510,
// 8 is 6111), the law-5510 ceiling and the branch-law test.
#include "PrsTestSupport.h"

#include "prs/core/MdlPersonel_Donem.h"
#include "prs/core/MdlPersonel_Tesvik.h"

#include "common/data/broker/mdlQuxorDB.h"


namespace {

using namespace MdlPersonel;

TEST(Tesvik5510, CeilingByActivityAndPeriod)
{
    struct Case { const char *activity, *period; double ceiling; } cases[] = {
        {"25.11.01", "2026.01", 5}, {"10", "2026.06", 5}, {"33.20", "2025.05", 5},   // manufacturing
        {"47.11", "2024.12", 5},   {"47.11", "2025.02", 4}, {"47.11", "2025.05", 4},
        {"47.11", "2025.12", 4},   {"47.11", "2026.01", 2}, {"34.00", "2026.01", 2}, {"9", "2026.01", 2},
        {"", "2025.01", 5},
    };
    for (const auto &c : cases) {
        // The period needs a variable of its own because the function takes it by reference and
        // fills it in when it is empty.
        QString period = QString::fromLatin1(c.period);
        EXPECT_DOUBLE_EQ(pr5510oran_dbl(period, QString::fromLatin1(c.activity)), c.ceiling) << c.activity << " " << c.period;
    }
}

class Tesvik : public PrsDbTest
{
protected:
    ServiceDb::Connection common() { return mdlQuxorDB::puCn_ado(2); }
};

// The empty period is both resolved and handed back: active month 5 of working year 2025 becomes
// "2025.05", and activity 47 gets that month's 4.
TEST_P(Tesvik, EmptyPeriodIsTheActiveMonthOfTheWorkingYear)
{
    puAktifAyAyarla(5);
    QString period;
    EXPECT_DOUBLE_EQ(pr5510oran_dbl(period, QStringLiteral("47")), 4);
    EXPECT_EQ(period, QStringLiteral("2025.05"));
}

TEST_P(Tesvik, LookupsOfTheLawTypes)
{
    run(common(), QStringLiteral("UPDATE PRS_XXIndirimKanunTip SET [Oran (SGK)] = 50, [Oran (GV)] = 80, startDate = '2011.03', "
                                 "endDate = '2027.12' WHERE RowId = 8"));
    // The second argument picks the rate, 0 for [Oran (SGK)] and 1 for [Oran (GV)]. An unknown row
    // id is a successful answer of 0, so callers cannot tell it from a law without a rate.
    const Amount sgk = puIndirimOran_dbl(8, 0), gv = puIndirimOran_dbl(8, 1), none = puIndirimOran_dbl(999, 0);
    ASSERT_TRUE(sgk.ok && gv.ok && none.ok) << sgk.error.toStdString();
    EXPECT_DOUBLE_EQ(sgk.value, 50);
    EXPECT_DOUBLE_EQ(gv.value, 80);
    EXPECT_DOUBLE_EQ(none.value, 0);
    struct Number { qint64 rowId, law; } numbers[] = {{5, 5510}, {8, 6111}, {30, 84447}, {0, 0}, {999, 0}};
    for (const auto &n : numbers) {
        const Count c = puTesvikRowid2kanunNo_lng(n.rowId);
        ASSERT_TRUE(c.ok) << c.error.toStdString();
        EXPECT_EQ(c.value, n.law) << n.rowId;
    }
    // The ids come back in ascending order whatever the order of the laws asked for, and a law
    // number without a row adds nothing to the text.
    struct Ids { QList<qint64> laws; const char *ids; } ids[] = {
        {{6111, 5510}, "5, 8"}, {{}, ""}, {{99999}, ""}, {{14857}, "13"}};
    for (const auto &i : ids) {
        const Text t = puTesvikkanunNo2rowids_str(i.laws);
        ASSERT_TRUE(t.ok) << t.error.toStdString();
        EXPECT_EQ(t.value, QString::fromLatin1(i.ids));
    }
    QString start = QStringLiteral("x"), end = QStringLiteral("y"), error;
    ASSERT_TRUE(prIndKanunTarih(6111, &start, &end, &error)) << error.toStdString();
    EXPECT_EQ(start, QStringLiteral("2011.03"));
    EXPECT_EQ(end, QStringLiteral("2027.12"));
    start = QStringLiteral("x");
    // An unknown law still returns true, so the caller's starting values are what remains. Set
    // them before the call.
    ASSERT_TRUE(prIndKanunTarih(12345, &start, &end, &error));
    EXPECT_EQ(start, QStringLiteral("x"));  // no such law: kept
}

TEST_P(Tesvik, TheListQueryWithAndWithoutTheNoneRow)
{
    const Text all = puIndKanunSql_str(true, QString());
    ASSERT_TRUE(all.ok) << all.error.toStdString();
    const ServiceDb::Rows r = ServiceDb::query(common(), all.value);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // The none row comes on top of 30 laws. Column 0 holds the law number, 1 the RowId and 2 the
    // name.
    ASSERT_EQ(r.rows.size(), 31);
    EXPECT_EQ(r.rows.at(0).at(2).toString(), QStringLiteral("(YOK)"));
    EXPECT_EQ(r.rows.at(1).at(0).toLongLong(), 687);
    EXPECT_EQ(r.rows.at(30).at(0).toLongLong(), 84447);
    const Text one = puIndKanunSql_str(false, QStringLiteral("WHERE ( [XML Kanun No] = 6111 ) "));
    ASSERT_TRUE(one.ok);
    const ServiceDb::Rows o = ServiceDb::query(common(), one.value);
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    ASSERT_EQ(o.rows.size(), 1);
    EXPECT_EQ(o.rows.first().at(1).toLongLong(), 8);
}

TEST_P(Tesvik, TheBranchClearsALawItDoesNotAllow)
{
    run(common(), QStringLiteral("INSERT INTO PRS_XXSigortaKolTip ( RowId, [Adı], fld_00_5510æ, [Kanun] ) "
                                 "VALUES ( 901, 'Yalnız 6111', 'after', '6111' )"));
    // The law here is a RowId of the law types, while the branch's [Kanun] text names law numbers:
    // id 8 passes branch 901 because it stands for 6111.
    struct Case { int branch; qint64 law; bool kept; } cases[] = {
        {1, 5, true},      // the shipped branches allow every law
        {901, 8, true},    // 6111 named
        {901, 5, false},   // 5510 not named
        {0, 5, false},     // no branch: no law
        {901, 0, true},    // no law
        {901, 999, true},  // a law the list does not hold stays
    };
    for (const auto &c : cases) {
        Record r{{QStringLiteral("Sigorta Kolu"), c.branch},
                 {QStringLiteral("İndirim Kanunu"), c.law},
                 {QStringLiteral("İndirim Oranı (SGK)"), 50.0},
                 {QStringLiteral("İndirim Oranı (GV)"), 80.0}};
        QString error;
        ASSERT_TRUE(prIndirimKanunKontrol(r, &error)) << error.toStdString();
        // Clearing the law must clear both rates with it, or the row would keep a discount that
        // belongs to no law.
        EXPECT_EQ(num(r, QStringLiteral("İndirim Kanunu")), c.kept ? c.law : 0) << c.branch << " " << c.law;
        EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("İndirim Oranı (SGK)")), c.kept ? 50 : 0);
        EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("İndirim Oranı (GV)")), c.kept ? 80 : 0);
    }
}

QUXOR_ENGINE_SUITE(Tesvik);

}  // namespace
