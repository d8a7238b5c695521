// The income-tax step of a timesheet row on the shipped 2025 parameter row
// (meal exemption 240 a day, disability 9,900 / 5,700 / 2,400, the 2025 wage
// scale) or, where the figures are the hand-worked ones, the brackets
// 110,000 / 230,000 at 15, 20, 27 %.
#include "PrsTestSupport.h"

#include "prs/core/MdlPersonel_Donem.h"
#include "prs/core/MdlPersonel_Vergi.h"

#include "common/data/broker/mdlQuxorDB.h"

namespace {

using namespace MdlPersonel;

// Checks the income-tax step prPuanRsIsleGv_bln and its helper functions against a test database,
// by the figures they write into a timesheet record or return. SetUp opens the parameter row and
// adds employee P1. A test then stores earlier months or card values in the tables, builds the
// current month in memory with row() and sends it through step(). So the record holds this month,
// while the tables supply the past and the brackets. Some tests call the child-exemption and
// plain-base functions directly instead.
class GelirVergisi : public PrsDbTest
{
protected:
    void SetUp() override
    {
        PrsDbTest::SetUp();
        // A fatal assertion or a skip inside the base SetUp only returns from that function, so
        // control still arrives here. Without this check the lines below would run with no usable
        // database.
        if (HasFatalFailure() || IsSkipped())
            return;
        // Opened before a test changes any table. The brackets are not fixed at this point:
        // partBrackets() and the missing-brackets test alter PRS_VergiDilimleri later and the step
        // still follows the change.
        p25 = puParamRsOpen_ado(day(2025, 3, 1), QStringLiteral("GENEL"));
        ASSERT_EQ(p25.status, ParamRow::Found) << p25.error.toStdString();
        run(QStringLiteral("INSERT INTO PRS_Isci01 ( Kodu, [Adı], [Soyadı] ) VALUES ( 'P1', 'Ali', 'Kaya' )"));
    }
    // The hand-worked brackets in place of the shipped 2025 ones.
    void partBrackets()
    {
        const auto prs = mdlQuxorDB::puCn_ado(9);
        // The shipped brackets go first; otherwise the three new ones would stand beside them and
        // the scale would overlap. The new rows carry PuanNo 1 only, so a test using them has to
        // tax timesheet 1, as row() does.
        run(prs, QStringLiteral("DELETE FROM PRS_VergiDilimleri WHERE ParamDetayID = 3"));
        int id = 900;
        // An upper bound of 0 means the bracket is open: everything over 230,000 is taxed at 27 %.
        for (const auto &b : {std::array<double, 3>{0, 110000, 15}, {110000, 230000, 20}, {230000, 0, 27}})
            run(prs,
                QStringLiteral("INSERT INTO PRS_VergiDilimleri ( RowId, ParamDetayID, PuanNo, [Tutar Taban], "
                               "[Tutar Tavan], [Oran] ) VALUES ( ?, 3, 1, ?, ?, ? )"),
                {id++, b[0], b[1], b[2]});
    }
    // Stores a past month of P1 on timesheet 1, where the step looks for the year's earlier bases
    // and the service deduction already used. The caller picks the id, which has to differ between
    // the calls of one test.
    void earlier(int id, int month, double base, double service = 0)
    {
        run(QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay], [Puantaj No], "
                           "[Gelir Vergisi Matrahı], fld_00_hizmetIndirimiæ ) VALUES ( ?, 'P1', ?, 1, ?, ? )"),
            {id, month, base, service});
    }
    // The month being taxed. It lives in memory only and is not written to PRS_Puantaj, so it
    // cannot be counted among its own earlier months. Tests add to it or overwrite fields with
    // insert().
    static Record row(double gross, int month)
    {
        return {{QStringLiteral("Personel Kodu"), QStringLiteral("P1")},
                {QStringLiteral("Ait Olduğu Ay"), month},
                {QStringLiteral("Puantaj No"), 1},
                {QStringLiteral("Brüt Kazanç"), gross},
                {QStringLiteral("Gelir Vergisine Tabi"), true},
                {QStringLiteral("grd_EkodeListe"), QString()}};
    }
    // The card values handed to the step; service is the whole deduction the employee may use,
    // before the part spent in earlier months is taken off.
    static Record employee(double service = 0)
    {
        return {{QStringLiteral("Kodu"), QStringLiteral("P1")}, {QStringLiteral("fld_00_hizmetIndirimiæ"), service}};
    }
    // The ASSERT in here leaves only this helper, not the test that called it, so the expectations
    // after a failed step still run and report as well.
    void step(Record &r, int month, const Record &emp = employee(), int year = 2025)
    {
        QString error;
        // The parameter named year hides the fixture's year(), hence this->year(). The two are
        // separate inputs: one is the database handle argument the fixture supplies, the other the
        // calendar year that selects the tax rules.
        ASSERT_TRUE(prPuanRsIsleGv_bln(r, p25, emp, this->year(), &error, 0, year, month)) << error.toStdString();
    }
    ParamRow p25;
};

TEST_P(GelirVergisi, TaxOnTheCumulativeBase)
{
    partBrackets();
    // 100,000 on top of 20,000 of earlier months (each rounded): 18,500 - 3,000.
    earlier(1, 1, 12000.004);
    // Together with January this gives 20,000 before March. The tax of March is the tax on 120,000
    // less the tax on 20,000: 16,500 + 2,000 - 3,000 = 15,500.
    earlier(2, 2, 8000);
    Record r = row(100000, 3);
    step(r, 3);
    EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("Gelir Vergisi Matrahı")), 100000);
    EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("Gelir Vergisi")), 15500);
    // The yearly total includes this month, 20,000 + 100,000, while the base field above holds
    // March alone.
    EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("Yıllık GV Matrah Toplamı")), 120000);
    EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("fld_00_gvHesaplananæ")), 15500);
    EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("fld_00_gvIndirimæ")), 0);
}

TEST_P(GelirVergisi, CarriedBaseOfTheCardFromFebruary)
{
    partBrackets();
    // The card's carried total is left out in January: 10,000 at 15 % gives 1,500. With the
    // 105,000 counted, the month would cross the 110,000 bound and cost 1,750, as February does.
    run(QStringLiteral("UPDATE PRS_Isci01 SET [Gelir Vergisi Matrahı Toplamı] = 105000 WHERE Kodu = 'P1'"));
    Record jan = row(10000, 1);
    step(jan, 1);
    EXPECT_DOUBLE_EQ(dbl(jan, QStringLiteral("Gelir Vergisi")), 1500);
    // 105,000 carried: 16,500 + 1,000 - 15,750.
    Record feb = row(10000, 2);
    // The January record was never stored, so February starts from the card's 105,000 alone. With
    // 10,000 more before it, the whole month would fall in the 20 % bracket and give 2,000.
    step(feb, 2);
    EXPECT_DOUBLE_EQ(dbl(feb, QStringLiteral("Gelir Vergisi")), 1750);
}

TEST_P(GelirVergisi, BaseOfTheRow)
{
    // Each case lays its extra fields over a plain January row and states the base and the tax
    // expected. January keeps earlier months out, and the bases stay in the first bracket, so the
    // tax is 15 % of the base and an error in the base shows directly.
    struct Case {
        const char *what;
        double gross;
        Record extra;
        double base, tax;
    } cases[] = {
        // 2025 scale, first bracket 15 %.
        {"premiums come off", 20000, {{QStringLiteral("SSK İşçi Payı"), 2800.0}, {QStringLiteral("İşsizlik İşçi Payı"), 200.0}},
         17000, 2550},
        {"300 a day for 20 days over 240: 1,200 taxable", 10000,
         {{QStringLiteral("Günlük Yemek Bedeli"), 300.0}, {QStringLiteral("Yemek Gün Sayısı"), 20}}, 11200, 1680},
        {"a meal below the exemption adds nothing", 10000,
         {{QStringLiteral("Günlük Yemek Bedeli"), 200.0}, {QStringLiteral("Yemek Gün Sayısı"), 20}}, 10000, 1500},
        {"cash allowance and spouse allowance", 10000,
         {{QStringLiteral("Kasa Tazminatı"), 500.0}, {QStringLiteral("Aile (Eş) Yardımı"), 500.0}}, 11000, 1650},
        {"monthly disability degree 1", 20000,
         {{QStringLiteral("Sakatlık İndirim Tipi"), 1}, {QStringLiteral("Ücret Tipi"), 4}}, 10100, 1515},
        {"daily disability degree 2 for 15 days", 20000,
         {{QStringLiteral("Sakatlık İndirim Tipi"), 2}, {QStringLiteral("Ücret Tipi"), 2},
          {QStringLiteral("Çalışma Günü"), 15}},
         17150, 2572.5},
        {"life 10,000 and health 2,000 on 40,000: 7,000 cut to 6,000", 40000,
         {{QStringLiteral("Özel Hayat Primi"), 10000.0}, {QStringLiteral("Özel Sağlık Primi"), 2000.0}}, 34000, 5100},
    };
    // Worked figures for the deductions: degree 2 for 15 days takes 5,700 / 30 x 15 = 2,850 off
    // 20,000, leaving 17,150. For the insurance case half of the life premium plus all of the
    // health premium is 7,000, and the ceiling is 15 % of 40,000 = 6,000.
    for (const Case &c : cases) {
        Record r = row(c.gross, 1);
        for (auto it = c.extra.cbegin(); it != c.extra.cend(); ++it)
            r.insert(it.key(), it.value());
        step(r, 1);
        EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("Gelir Vergisi Matrahı")), c.base) << c.what;
        EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("Gelir Vergisi")), c.tax) << c.what;
    }
    Record meal = row(10000, 1);
    meal.insert(QStringLiteral("Günlük Yemek Bedeli"), 300.0);
    meal.insert(QStringLiteral("Yemek Gün Sayısı"), 20);
    step(meal, 1);
    // The exempt part of the meal is recorded too: 240 x 20 days = 4,800 out of the 6,000 paid.
    // The other 1,200 is what raised the base in the second case above.
    EXPECT_DOUBLE_EQ(dbl(meal, QStringLiteral("fld_dbl_yemekGvIstisnaæ")), 4800);
}

TEST_P(GelirVergisi, ServiceDeductionUsedAcrossMonths)
{
    earlier(1, 1, 0, 5000);
    earlier(2, 2, 0, 2500);
    Record r = row(30000, 3);
    // Of the card's 10,000 the two earlier months used 7,500, so March can take only the remaining
    // 2,500. That lowers the base from 30,000 to 27,500, and the row records the amount taken this
    // month, not the yearly right.
    step(r, 3, employee(10000));
    EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("fld_00_hizmetIndirimiæ")), 2500);
    EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("Gelir Vergisi Matrahı")), 27500);
}

TEST_P(GelirVergisi, MinimumWageExemptionAndNoticePay)
{
    // From 2022 a tax below the exemption: 0 due, the exemption used is the tax.
    Record r = row(20000, 1);
    r.insert(QStringLiteral("fld_00_asgUcrGvIstTutariæ"), 3315.70);
    step(r, 1);
    EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("Gelir Vergisi")), 0);
    // The tax before the exemption stays in its own field, so the row still shows 3,000 although
    // nothing is due. The exemption used is limited to that tax and the unused 315.70 does not
    // turn the result negative.
    EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("fld_00_gvHesaplananæ")), 3000);
    EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("fld_00_gvIndirimæ")), 3000);
    // Above it: the difference.
    Record above = row(30000, 1);
    above.insert(QStringLiteral("fld_00_asgUcrGvIstTutariæ"), 3315.70);
    step(above, 1);
    EXPECT_DOUBLE_EQ(dbl(above, QStringLiteral("Gelir Vergisi")), 1184.30);
    EXPECT_DOUBLE_EQ(dbl(above, QStringLiteral("fld_00_gvIndirimæ")), 3315.70);
    // Notice pay of 10,000 in a base of 30,000 bears a third of 4,500.
    Record notice = row(20000, 1);
    notice.insert(QStringLiteral("İhbar Tazminatı"), 10000.0);
    step(notice, 1);
    EXPECT_DOUBLE_EQ(dbl(notice, QStringLiteral("Gelir Vergisi")), 4500);
    // Notice pay is taxed with the rest of the month and its share is then split out in
    // proportion: 4,500 x 10,000 / 30,000 = 1,500. The 1,500 is part of the 4,500, not an addition
    // to it.
    EXPECT_DOUBLE_EQ(dbl(notice, QStringLiteral("İhbar Tazminatı GV")), 1500);
    // Up to 2021 no exemption is taken off.
    Record old = row(20000, 1);
    old.insert(QStringLiteral("fld_00_asgUcrGvIstTutariæ"), 3315.70);
    // Only the year argument changes; the parameter row and its brackets are still those of 2025.
    // The 3,000 is therefore 15 % of 20,000 with the exemption rule switched off by the year
    // alone.
    step(old, 1, employee(), 2021);
    EXPECT_DOUBLE_EQ(dbl(old, QStringLiteral("Gelir Vergisi")), 3000);
}

TEST_P(GelirVergisi, NotLiableRowKeepsZero)
{
    Record r = row(20000, 1);
    r.insert(QStringLiteral("Gelir Vergisine Tabi"), false);
    // Old amounts are planted on purpose. A row that is not liable must have them overwritten with
    // 0, since a step that merely returned early would leave the 99 in place.
    r.insert(QStringLiteral("Gelir Vergisi"), 99.0);
    r.insert(QStringLiteral("Asgari Geçim İndirimi"), 99.0);
    step(r, 1);
    EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("Gelir Vergisi")), 0);
    EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("Gelir Vergisi Matrahı")), 0);
    EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("Asgari Geçim İndirimi")), 0);
}

TEST_P(GelirVergisi, ChildAllowanceExemptionCountsTwoChildren)
{
    // A hand-made parameter row: columns and values run in parallel, so 100 belongs to a child
    // under six and 10 to an older one.
    ParamRow p;
    p.status = ParamRow::Found;
    p.code = QStringLiteral("GENEL");
    p.columns << QStringLiteral("Çocuk Yardımı 6 yaşından küçük (Gelir)") << QStringLiteral("Çocuk Yardımı 6 yaşından büyük (Gelir)");
    p.values << 100 << 10;
    // At most two children count, and those under six take the places first: C2 gives 100 + 10 =
    // 110, where taking the two eldest would give 20.
    struct Case { const char *code; QList<int> born; double free; } cases[] = {
        {"C1", {2020, 2022, 2024}, 200},        // three under six count as two
        {"C2", {2021, 2010, 2012}, 110},        // one under six and one over
        {"C3", {2010, 2011, 2012}, 20},         // two over six at most
        {"C4", {}, 0},
    };
    // Declared outside the loop because RowId has to stay unique across all the employees, not
    // just within one case.
    int id = 1;
    for (const Case &c : cases) {
        for (int y : c.born)
            run(QStringLiteral("INSERT INTO PRS_Personel_Aile ( RowId, PrsKodu, [YakınTip], [Çocuk Yardımı], "
                               "[Doğum Tarihi] ) VALUES ( ?, ?, 1, True, ? )"),
                {id++, QString::fromLatin1(c.code), day(y, 5, 1)});
        const Amount a = prCocukYardimGvMuaf_dbl({{QStringLiteral("Personel Kodu"), QString::fromLatin1(c.code)}}, p,
                                                 year(), 2025);
        ASSERT_TRUE(a.ok) << a.error.toStdString();
        EXPECT_DOUBLE_EQ(a.value, c.free) << c.code;
    }
    // The shipped row holds no child exemption: the step stops and names it.
    Record r = row(20000, 1);
    // C1 has children stored by the loop above, and the allowance of 500 makes the step look up
    // the exemption. A missing parameter is an error here, not an exemption of zero.
    r.insert(QStringLiteral("Personel Kodu"), QStringLiteral("C1"));
    r.insert(QStringLiteral("Çocuk Yardımı"), 500.0);
    QString error;
    EXPECT_FALSE(prPuanRsIsleGv_bln(r, p25, employee(), year(), &error, 0, 2025, 1));
    EXPECT_EQ(error, QStringLiteral("'GENEL' parametresinde çocuk yardımı gelir vergisi muafiyeti tanımlı değil. Genel "
                                    "Parametreler bölümünden tanımlayınız."));
}

TEST_P(GelirVergisi, MissingBracketsStopTheStep)
{
    // p25 itself stays valid; only its brackets are gone. The step must fail with a message that
    // names the parameter code and the timesheet number, and must not go on with a tax of some
    // other scale.
    run(mdlQuxorDB::puCn_ado(9), QStringLiteral("DELETE FROM PRS_VergiDilimleri WHERE ParamDetayID = 3"));
    Record r = row(20000, 1);
    QString error;
    EXPECT_FALSE(prPuanRsIsleGv_bln(r, p25, employee(), year(), &error, 0, 2025, 1));
    EXPECT_EQ(error, QStringLiteral("'GENEL' parametresinin 1. puantaj için gelir vergisi dilimleri tanımlı değil. "
                                    "Genel Parametreler bölümünden tanımlayınız."));
    EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("Gelir Vergisi")), 0);
}

TEST_P(GelirVergisi, PlainBaseOfInsuredRows)
{
    // Days x daily wage, less the employee's premium rate: 30 x 1,000 = 30,000, less 15 % =
    // 25,500. For an hourly wage the day is first made of 7.5 hours: 10 x 750 = 7,500, less 15 % =
    // 6,375.
    EXPECT_DOUBLE_EQ(prYalinAylikGvMatrah_dbl(30, 1000, 7.5, 2, 15), 25500);
    EXPECT_DOUBLE_EQ(prYalinAylikGvMatrah_dbl(10, 100, 7.5, 1, 15), 6375);  // hourly: 750 a day

    run(QStringLiteral("UPDATE PRS_Isci01 SET [Yalın Ücret GV Matrah Toplamı] = 1000 WHERE Kodu = 'P1'"));
    for (int m : {1, 2})
        run(QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay], [Puantaj No], [Sigorta Kolu], "
                           "[Ücret Tipi], [SSK Gün], [Birim Ücret], [Gelir Vergisi Matrahı] ) "
                           "VALUES ( ?, 'P1', ?, 1, 1, 2, 30, 1000, ? )"),
            {m, m, m == 1 ? 30000.0 : 20000.0});
    // An uninsured row counts for the cap only.
    run(QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay], [Puantaj No], [Sigorta Kolu], "
                       "[Ücret Tipi], [SSK Gün], [Birim Ücret], [Gelir Vergisi Matrahı] ) "
                       "VALUES ( 3, 'P1', 2, 2, 0, 2, 30, 1000, 0 )"));
    const Record employer{{QStringLiteral("İş Kazaları"), 2}};
    double rate = 0;
    // Own wages: 2 x 25,500 = 51,000, capped at the bases' 50,000.
    const Amount own = puYalinGvMtrhTplm_dbl(p25, employer, QStringLiteral("P1"), 1, 1, 3, 7.5, &rate, false, year());
    ASSERT_TRUE(own.ok) << own.error.toStdString();
    EXPECT_DOUBLE_EQ(rate, 15);
    // This is the card's 1,000 plus the capped 50,000. The cap applies to the months only and the
    // carried amount is added after it; without the cap the result would be 52,000.
    EXPECT_DOUBLE_EQ(own.value, 51000);
    // At the minimum wage: 866.85 a day, 22,104.68 a month.
    const Amount mw = puYalinGvMtrhTplm_dbl(p25, employer, QStringLiteral("P1"), 1, 1, 3, 7.5, &rate, true, year());
    ASSERT_TRUE(mw.ok) << mw.error.toStdString();
    // Each month is rounded before adding: 866.85 x 30 less 15 % is 22,104.675, stored as
    // 22,104.68. Two of them make 44,209.36, which is under the cap of 50,000, so no cut is made.
    EXPECT_DOUBLE_EQ(mw.value, 1000 + 2 * 22104.68);
}

TEST_P(GelirVergisi, MinimumWageLawsTakeThePlainBaseInTheIncentiveRecalculation)
{
    // The two carried totals differ so that the result shows which one was used: 500 goes with the
    // ordinary bases, 1,000 with the plain ones.
    run(QStringLiteral("UPDATE PRS_Isci01 SET [Gelir Vergisi Matrahı Toplamı] = 500, [Yalın Ücret GV Matrah Toplamı] = 1000 "
                       "WHERE Kodu = 'P1'"));
    for (int m : {1, 2})
        run(QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay], [Puantaj No], [Sigorta Kolu], "
                           "[Ücret Tipi], [SSK Gün], [Birim Ücret], [Gelir Vergisi Matrahı] ) "
                           "VALUES ( ?, 'P1', ?, 1, 1, 2, 30, 1000, ? )"),
            {m, m, m == 1 ? 30000.0 : 20000.0});
    // March's main timesheet is insured under branch 1; April has no definition.
    run(QStringLiteral("INSERT INTO PRS_PuanDef ( Kodu, Ay, fld_00_puanNoæ, [Sigorta Kolu] ) VALUES ( 'P1', 3, 1, '1' )"));
    // The incentive recalculation of those laws: the card's plain base and two
    // months at the minimum wage (22,104.68 each, within the bases' 50,000);
    // any other law or mode: the card's base and the months' 50,000.
    struct Case { int mode; qint64 law; double base; } cases[] = {
        {1, 17103, 1000 + 2 * 22104.68}, {1, 27103, 1000 + 2 * 22104.68}, {1, 37103, 1000 + 2 * 22104.68},
        {1, 5510, 50500}, {0, 17103, 50500}, {2, 27103, 50500}};
    // Mode and law must both match. Law 17103 in mode 1 gives 45,209.36, while the same law in
    // mode 0, or law 5510 in mode 1, gives 500 + 50,000 = 50,500.
    for (const Case &c : cases) {
        const Amount b = puGvMtrhTplm_dbl(year(), QStringLiteral("P1"), 3, 1, c.mode, c.law);
        ASSERT_TRUE(b.ok) << b.error.toStdString();
        EXPECT_DOUBLE_EQ(b.value, c.base) << c.mode << " " << c.law;
    }
    // Without a timesheet definition for April the plain base cannot be worked out. The call fails
    // and names the employee and the law instead of falling back to the ordinary 50,500.
    const Amount none = puGvMtrhTplm_dbl(year(), QStringLiteral("P1"), 4, 1, 1, 17103);
    EXPECT_FALSE(none.ok);
    EXPECT_TRUE(none.error.startsWith(QStringLiteral("P1 kodlu personelin 17103 sayılı kanun teşvikli yalın gelir vergisi "
                                                     "matrahı: ")))
        << none.error.toStdString();
}

// TEST_P bodies run only for an instantiated suite, so the fixture has to be named here.
QUXOR_ENGINE_SUITE(GelirVergisi);

}  // namespace
