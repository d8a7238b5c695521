// The tax steps of a timesheet row on the shipped parameter rows: the
// income-tax brackets and the tax of a cumulative base, the stamp-tax rate
// and step. Figures are worked by hand.
#include "PrsTestSupport.h"

#include "prs/core/MdlPersonel_Donem.h"
#include "prs/core/MdlPersonel_Vergi.h"

#include "common/data/broker/mdlQuxorDB.h"

namespace {

using namespace MdlPersonel;

class Vergi : public PrsDbTest
{
protected:
    // Opens the GENEL row in force on the first of the month. The check is an EXPECT because a
    // function that returns a value cannot use ASSERT, so after a failed lookup the test carries
    // on with the unfound row.
    ParamRow param(int y, int m)
    {
        ParamRow p = puParamRsOpen_ado(day(y, m, 1), QStringLiteral("GENEL"));
        EXPECT_EQ(p.status, ParamRow::Found) << p.error.toStdString();
        return p;
    }
    // A taxable row with no extra slots.
    static Record row(double gross)
    {
        // The two liability flags are on, so a test only inserts what differs, such as a false
        // flag, an allowance or an exemption.
        return {{QStringLiteral("Puantaj No"), 1},
                {QStringLiteral("Brüt Kazanç"), gross},
                {QStringLiteral("Damga Vergisine Tabi"), true},
                {QStringLiteral("Gelir Vergisine Tabi"), true},
                {QStringLiteral("grd_EkodeListe"), QString()}};
    }
};

TEST_P(Vergi, ShippedBracketsOfTheRange)
{
    // source: GV Genel Tebliği Seri No 329 (2025) and 332 (2026) wage scales
    const Dilimler d25 = puVergiDilimleri(param(2025, 3), 1);
    ASSERT_TRUE(d25.ok) << d25.error.toStdString();
    ASSERT_EQ(d25.rows.size(), 5);
    // Index 1 is the second bracket, so 158,000 is where the first one ends.
    EXPECT_DOUBLE_EQ(d25.rows.at(1).taban, 158000);
    // A tavan of 0 marks the open-ended top bracket, not an upper limit of zero.
    EXPECT_DOUBLE_EQ(d25.rows.at(4).tavan, 0);
    // The first 2026 range by its row id (the fixture's year is 2025).
    ParamRow p26;
    // Status, code and RowID are all that is filled in here, and the bracket lookup for puantaj 2
    // succeeds with them. Columns and values are parallel lists, so they must be appended in the
    // same order.
    p26.status = ParamRow::Found;
    p26.code = QStringLiteral("GENEL");
    p26.columns << QStringLiteral("RowID");
    p26.values << 5;
    const Dilimler d26 = puVergiDilimleri(p26, 2);
    ASSERT_TRUE(d26.ok) << d26.error.toStdString();
    // 190,000 x 15 % + 210,000 x 20 % + 100,000 x 27 %.
    EXPECT_DOUBLE_EQ(prGvMatrah2gv_dbl(500000, d26.rows), 28500 + 42000 + 27000);

    // The fields are lower bound, upper bound and rate in percent.
    const QList<VergiDilim> part{{0, 110000, 15}, {110000, 230000, 20}, {230000, 0, 27}};
    // 100,000 on top of 20,000: 18,500 - 3,000.
    EXPECT_DOUBLE_EQ(prGvMatrah2gv_dbl(120000, part) - prGvMatrah2gv_dbl(20000, part), 15500);
    // The open top bracket taxes what lies above 230,000: 110,000 x 15 % + 120,000 x 20 % + 70,000
    // x 27 % = 59,400.
    EXPECT_DOUBLE_EQ(prGvMatrah2gv_dbl(300000, part), 16500 + 24000 + 18900);

    // Row 3 is the parameter row that March 2025 resolves to. Deleting the brackets of puantaj 2
    // alone shows that the lookup does not fall back on those of puantaj 1.
    run(mdlQuxorDB::puCn_ado(9), QStringLiteral("DELETE FROM PRS_VergiDilimleri WHERE ParamDetayID = 3 AND PuanNo = 2"));
    const Dilimler none = puVergiDilimleri(param(2025, 3), 2);
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.error, QStringLiteral("'GENEL' parametresinin 2. puantaj için gelir vergisi dilimleri tanımlı değil. "
                                         "Genel Parametreler bölümünden tanımlayınız."));
}

TEST_P(Vergi, StampTaxRateAndAMissingOne)
{
    // source: 488 sayılı DVK (1) sayılı tablo IV-1-b, binde 7,59
    const Amount q = prDamgaOran_dbl(param(2025, 3), 1);
    ASSERT_TRUE(q.ok) << q.error.toStdString();
    // The stamp rate is a fraction of one, unlike the bracket rates above, which are percentages.
    EXPECT_DOUBLE_EQ(q.value, 0.00759);

    // The NULL goes in before param() opens the row again below, so the step sees a rate that is
    // missing, not a rate of zero. A missing rate must be refused, or the row would silently go
    // untaxed.
    run(mdlQuxorDB::puCn_ado(9), QStringLiteral("UPDATE PRS_ParametreDetay SET [Damga Vergisi] = NULL WHERE RowID = 3"));
    Record r = row(30000);
    QString error;
    EXPECT_FALSE(prPuanRsIsleDv_bln(r, param(2025, 3), year(), &error, 2025, 3));
    EXPECT_EQ(error, QStringLiteral("'GENEL' parametresinin 1. puantaj için damga vergisi oranı tanımlı değil. Genel "
                                    "Parametreler bölümünden tanımlayınız."));
    EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("Damga Vergisi")), 0);
}

TEST_P(Vergi, StampTaxStep)
{
    // This one 2025 row serves every case, while the year and month of the step are passed
    // separately. The 2021 and 2022 cases therefore still use the 2025 wage and meal exemption and
    // differ only in the rule applied.
    const ParamRow p = param(2025, 3);  // minimum wage 26,005.50, meal exemption 240 a day
    // Base, tax, computed and exemption are the four values the step writes. Worked bases: a meal
    // of 300 gives (300 - 240) x 20 = 1,200 on top of 30,000; before December 2022 a meal of 200
    // gives 200 x 20 = 4,000; the six allowances add 2,000; law 17103 leaves 30,000 - 26,005.50 =
    // 3,994.50.
    struct Case {
        const char *what;
        int year, month;
        Record extra;
        double base, tax, computed, exemption;
    } cases[] = {
        {"a gross of 30,000 at 7.59 per thousand", 2025, 3, {}, 30000, 227.70, 227.70, 0},
        {"an exemption equal to the tax", 2025, 3, {{QStringLiteral("fld_00_asgUcrDvIstTutariæ"), 227.70}},
         30000, 0, 227.70, 227.70},
        {"an exemption above the tax is cut to it", 2025, 3, {{QStringLiteral("fld_00_asgUcrDvIstTutariæ"), 300.0}},
         30000, 0, 227.70, 227.70},
        {"an exemption below the tax", 2025, 3, {{QStringLiteral("fld_00_asgUcrDvIstTutariæ"), 197.38}},
         30000, 30.32, 227.70, 197.38},
        {"a meal below its daily exemption adds nothing", 2025, 3,
         {{QStringLiteral("Günlük Yemek Bedeli"), 200.0}, {QStringLiteral("Yemek Gün Sayısı"), 20}}, 30000, 227.70,
         227.70, 0},
        {"the meal above the exemption", 2025, 3,
         {{QStringLiteral("Günlük Yemek Bedeli"), 300.0}, {QStringLiteral("Yemek Gün Sayısı"), 20}}, 31200, 236.81,
         236.81, 0},
        {"December 2022 takes the exemption off", 2022, 12,
         {{QStringLiteral("Günlük Yemek Bedeli"), 200.0}, {QStringLiteral("Yemek Gün Sayısı"), 20}}, 30000, 227.70,
         227.70, 0},
        {"before December 2022 the whole meal", 2022, 11,
         {{QStringLiteral("Günlük Yemek Bedeli"), 200.0}, {QStringLiteral("Yemek Gün Sayısı"), 20}}, 34000, 258.06,
         258.06, 0},
        {"allowances and indemnities", 2025, 3,
         {{QStringLiteral("Kasa Tazminatı"), 100.0}, {QStringLiteral("Kıdem Tazminatı"), 1000.0},
          {QStringLiteral("İhbar Tazminatı"), 500.0}, {QStringLiteral("Eğitim Öğretim Tazminatı"), 200.0},
          {QStringLiteral("Aile (Eş) Yardımı"), 100.0}, {QStringLiteral("Çocuk Yardımı"), 100.0}},
         32000, 242.88, 242.88, 0},
        // Up to 2021 the exemption is not taken off and law 17103 removes
        // the minimum wage of the days.
        {"up to 2021 the exemption stays unused", 2021, 3, {{QStringLiteral("fld_00_asgUcrDvIstTutariæ"), 100.0}},
         30000, 227.70, 227.70, 100},
        {"up to 2021 law 17103 over 30 days", 2021, 3,
         {{QStringLiteral("İndirim Kanunu"), 17103}, {QStringLiteral("SSK Gün"), 30}}, 3994.50, 30.32, 30.32, 0},
    };
    for (const Case &c : cases) {
        // A fresh row for each case keeps the results of one case out of the next.
        Record r = row(30000);
        for (auto it = c.extra.cbegin(); it != c.extra.cend(); ++it)
            r.insert(it.key(), it.value());
        QString error;
        // A refused step ends the whole test, whereas a wrong figure below is reported with its
        // case name and the loop goes on.
        ASSERT_TRUE(prPuanRsIsleDv_bln(r, p, year(), &error, c.year, c.month)) << c.what << ": " << error.toStdString();
        EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("DV Matrahı")), c.base) << c.what;
        // The tax due is rounded to two decimals: 31,200 x 0.00759 = 236.808 becomes 236.81. In
        // the 2025 cases the exemption then comes off, as in 227.70 - 197.38 = 30.32.
        EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("Damga Vergisi")), c.tax) << c.what;
        EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("fld_00_dvHesaplananæ")), c.computed) << c.what;
        // In 2025 the recorded exemption is the part used, so 300 is stored as 227.70. In the 2021
        // case the 100 is stored although the tax stays at 227.70.
        EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("fld_00_dvIndirimæ")), c.exemption) << c.what;
    }
}

TEST_P(Vergi, StampTaxOfRowsWithoutABase)
{
    const ParamRow p = param(2025, 3);
    QString error;
    // Not liable: both results 0, the earlier exemption values kept.
    Record off = row(30000);
    off.insert(QStringLiteral("Damga Vergisine Tabi"), false);
    // The stale 99 shows that the step overwrites the tax with 0 and does not merely skip a row
    // that is not liable.
    off.insert(QStringLiteral("Damga Vergisi"), 99.0);
    off.insert(QStringLiteral("fld_00_dvIndirimæ"), 5.0);
    ASSERT_TRUE(prPuanRsIsleDv_bln(off, p, year(), &error, 2025, 3));
    EXPECT_DOUBLE_EQ(dbl(off, QStringLiteral("DV Matrahı")), 0);
    EXPECT_DOUBLE_EQ(dbl(off, QStringLiteral("Damga Vergisi")), 0);
    EXPECT_DOUBLE_EQ(dbl(off, QStringLiteral("fld_00_dvIndirimæ")), 5);
    // Law 17103 up to 2021 at the minimum wage for 30 days: base 0.
    Record mw = row(26005.50);
    mw.insert(QStringLiteral("İndirim Kanunu"), 17103);
    mw.insert(QStringLiteral("SSK Gün"), 30);
    ASSERT_TRUE(prPuanRsIsleDv_bln(mw, p, year(), &error, 2021, 3));
    EXPECT_DOUBLE_EQ(dbl(mw, QStringLiteral("DV Matrahı")), 0);
    EXPECT_DOUBLE_EQ(dbl(mw, QStringLiteral("Damga Vergisi")), 0);
    // With a base of 0 the step finishes without writing the computed tax. A reader of that field
    // must be ready for the key to be absent.
    EXPECT_FALSE(mw.contains(QStringLiteral("fld_00_dvHesaplananæ")));
}

QUXOR_ENGINE_SUITE(Vergi);

}  // namespace
