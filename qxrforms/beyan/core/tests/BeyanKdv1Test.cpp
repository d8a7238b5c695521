// The first VAT declaration's calculation over the delivered lines of a
// year file on both engines: the results over T, D and rows 82, 83 and 89,
// tables 1 and 2, a carry-over chain of three periods, the cumulative
// consideration, a bad withholding fraction that leaves the period as it
// was; and the packed page texts.
#include "qxrforms/beyan/core/BeyanKdv1.h"

#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "qxrforms/core/tests/QxrCoreTestSupport.h"

#include "qxrforms/beyan/core/tests/BeyanTestSupport.h"

namespace {

using namespace BeyanKdv1;

// The helpers write the inputs of a period to Byn_Kdv, run the calculation, and read the results
// back from the same table.
class Kdv1Calc : public beyantest::YearTest
{
protected:
    // The column name is put into the SQL text as given, so a name with a blank needs its own
    // square brackets, as in "[Oran Kdv]". The value, line and period are bound.
    void set(int donem, int id, const QString &col, const QVariant &v)
    {
        QString err;
        // A fatal assertion in a helper leaves the helper and not the test, which goes on with the
        // row unchanged.
        ASSERT_TRUE(ServiceDb::exec(year, QStringLiteral("UPDATE Byn_Kdv SET %1 = ? WHERE Id = ? AND [Dönem] = ?").arg(col),
                                    {v, id, donem}, &err))
            << err.toStdString();
    }
    // A missing row and a NULL both read as 0, so a result of 0 does not prove that the line
    // exists.
    double get(int donem, int id, const QString &col = QStringLiteral("Vergi"))
    {
        return ServiceDb::value(year, QStringLiteral("SELECT %1 FROM Byn_Kdv WHERE Id = ? AND [Dönem] = ?").arg(col), {id, donem})
            .toDouble();
    }
    BeyanDongu::Sonuc calc(int donem, double donembasi = 0, OzelMatrahToplam ozel = {})
    {
        // The calculation gets store as well as the database; the fixture keeps it so that a test
        // can compare the two afterwards.
        return KdvCalc(year, donem, donembasi, ozel, &store);
    }

    BeyanKdv1::Degerler store;
};

TEST_P(Kdv1Calc, ResultsOverTaxDeductionsRefundsAndDeferral)
{
    const struct {
        const char *name;
        double base1, vat84, d34, vat58, v83;
        double r38, r39, r40, r41, r90;
    } cases[] = {
        {"deductions above the tax", 1000, 0, 300, 0, 0, 0, 0, 0, 100, 0},
        {"the excess reaches the refundable VAT", 1000, 0, 500, 100, 0, 0, 0, 100, 200, 0},
        {"the excess below the refundable VAT", 1000, 0, 250, 100, 0, 0, 0, 50, 0, 0},
        {"refund addition when nothing exceeds", 1000, 0, 100, 0, 30, 0, 100, 30, 0, 0},
        {"payable above the deferrable VAT", 1000, 100, 50, 0, 0, 100, 150, 0, 0, 0},
        {"payable below the deferrable VAT", 0, 100, 60, 0, 0, 40, 0, 0, 0, 60},
    };
    // The cases share one period, so all inputs are set anew in each round; one left out would
    // keep the value of the case before.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        set(1, 1, QStringLiteral("Matrah"), c.base1);
        set(1, 1, QStringLiteral("[Oran Kdv]"), 20);
        set(1, 84, QStringLiteral("Vergi"), c.vat84);
        set(1, 34, QStringLiteral("Vergi"), c.d34);
        set(1, 58, QStringLiteral("Vergi"), c.vat58);
        set(1, 83, QStringLiteral("Vergi"), c.v83);
        const auto r = calc(1);
        ASSERT_TRUE(r.ok) << r.hata.toStdString();
        EXPECT_EQ(get(1, 31), c.base1 * 0.2 + c.vat84);
        EXPECT_EQ(get(1, 37), c.d34);
        EXPECT_EQ(get(1, 82), c.vat58);
        EXPECT_EQ(get(1, 89), c.vat84);
        EXPECT_EQ(get(1, 38), c.r38);
        EXPECT_EQ(get(1, 39), c.r39);
        EXPECT_EQ(get(1, 40), c.r40);
        EXPECT_EQ(get(1, 41), c.r41);
        EXPECT_EQ(get(1, 90), c.r90);
    }
}

TEST_P(Kdv1Calc, TaxOfTablesOneAndTwo)
{
    const struct {
        int id;
        QVariant base, rate, typed;
        const char *fraction;
        double tax;
    } cases[] = {
        {1, 1000, 20, 5, "", 200},       // base × rate, a typed tax replaced
        {3, 1000, 0, 50, "", 0},         // no rate
        {5, 0, 20, 50, "", 0},           // no base
        {7, -10, 20, 50, "", 0},         // a negative base
        {11, 1000, 20, 0, "9/10", 20},   // factor 0.1
        {13, 1000, 20, 0, "", 0},        // no fraction
        {15, 333.33, 18, 0, "2/10", 48}, // 59.9994 → 59.9994 × 0.8 = 47.99952
    };
    for (const auto &c : cases) {
        set(1, c.id, QStringLiteral("Matrah"), c.base);
        set(1, c.id, QStringLiteral("[Oran Kdv]"), c.rate);
        set(1, c.id, QStringLiteral("Vergi"), c.typed);
        set(1, c.id, QStringLiteral("[Oran Tevk]"), QString::fromUtf8(c.fraction));
    }
    ASSERT_TRUE(calc(1).ok);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(get(1, c.id), c.tax);
        // The store keeps the tax of a line under the cell number one above the line's own id.
        EXPECT_EQ(store.prCellValueGet_dbl(c.id + 1), c.tax);
    }
    // The total of the bases counts the negative base although that line bears no tax: 1000 + 1000
    // + 0 - 10 + 1000 + 1000 + 333.33 = 4323.33.
    EXPECT_DOUBLE_EQ(get(1, 28), 4323.33);
}

TEST_P(Kdv1Calc, CarryOverChainAndCumulativeConsideration)
{
    // Three months and three quarters alike: each period's deductions exceed
    // its tax, so the next period starts from what is carried.
    for (int p = 1; p <= 3; ++p) {
        set(p, 1, QStringLiteral("Matrah"), 1000);
        set(p, 1, QStringLiteral("[Oran Kdv]"), 20);
        set(p, 34, QStringLiteral("Vergi"), 300);
    }
    // The 50 passed in opens period 1. From there 50 + 300 - 200 = 150 is carried into period 2,
    // and 150 + 300 - 200 = 250 into period 3.
    const double carried[] = {50, 150, 250};
    for (int p = 1; p <= 3; ++p) {
        SCOPED_TRACE(p);
        ASSERT_TRUE(calc(p, 50).ok);
        EXPECT_EQ(get(p, 32), carried[p - 1]);
        EXPECT_EQ(get(p, 41), carried[p - 1] + 300 - 200);
        EXPECT_EQ(get(p, 43), 1000);
        EXPECT_EQ(get(p, 44), 1000.0 * p);
    }
    // A period missing its predecessor's row starts from 0.
    ASSERT_TRUE(ServiceDb::exec(year, QStringLiteral("DELETE FROM Byn_Kdv WHERE Id = 41 AND [Dönem] = 4")));
    EXPECT_EQ(Kdv_DevirAL(year, 5, 50).deger, 0);
    EXPECT_EQ(Kdv_DevirAL(year, 1, 50).deger, 50);
    set(2, 43, QStringLiteral("Vergi"), QVariant());
    set(3, 43, QStringLiteral("Vergi"), 50);
    set(1, 43, QStringLiteral("Vergi"), 100);
    // The sum runs over periods 1 to 3 and takes the NULL of period 2 as 0: 100 + 0 + 50 = 150.
    EXPECT_EQ(Kdv_KumulatifAL(year, 3).deger, 150);
}

TEST_P(Kdv1Calc, SpecialBaseTotalsJoinTheTotals)
{
    set(1, 1, QStringLiteral("Matrah"), 100);
    set(1, 1, QStringLiteral("[Oran Kdv]"), 20);
    // The columns are matched with their header and the kinds are added together. The bases give
    // 900 + 100.005 = 1000.005, rounded to 1000.01, and the taxes 162 + 18 = 180.
    const OzelMatrahToplam ozel = ozelMatrahToplami(QStringLiteral("fld_str_islemTuruæ;fld_dbl_matrahæ;fld_dbl_vergiæ\r\n"
                                                                   "ALTIN;900.00;162.00\r\nTUR;100.005;18"));
    EXPECT_EQ(ozel.matrah, 1000.01);
    EXPECT_EQ(ozel.vergi, 180);
    ASSERT_TRUE(calc(1, 0, ozel).ok);
    EXPECT_EQ(get(1, 28), 1100.01);
    // The line's own tax of 20 and the special 180 make 200.
    EXPECT_EQ(get(1, 29), 200);
}

TEST_P(Kdv1Calc, BadFractionNamesTheLineAndTheCycleKeepsThePeriod)
{
    set(1, 1, QStringLiteral("Matrah"), 1000);
    set(1, 1, QStringLiteral("[Oran Kdv]"), 20);
    set(1, 11, QStringLiteral("Matrah"), 1000);
    set(1, 11, QStringLiteral("[Oran Kdv]"), 20);
    set(1, 28, QStringLiteral("Vergi"), 7);
    // A wrong separator, a denominator of zero and a numerator that is no number must fail alike.
    for (const char *bad : {"9-10", "9/0", "x/10"}) {
        SCOPED_TRACE(bad);
        set(1, 11, QStringLiteral("[Oran Tevk]"), QString::fromUtf8(bad));
        BeyanDongu::TurAdimlari a;
        a.hesapla = [this](int p) { return calc(p); };
        // The step is registered under kind 0, the same number that the context carries as tip
        // below; this is how the cycle finds the calculation.
        BeyanDongu::kaydet(0, a);
        BeyanDongu::Dongu::Baglam b;
        b.tip = 0;
        b.cn = year;
        BeyanDongu::Dongu d(b);
        const auto r = d.BynCalc(1);
        EXPECT_FALSE(r.ok);
        // The message has to name the line, since the user must find the bad fraction among many.
        EXPECT_TRUE(r.hata.contains(QStringLiteral("11 numaralı satır"))) << r.hata.toStdString();
        // Line 1 was written before the failure; the period is rolled back whole.
        EXPECT_EQ(get(1, 1), 0);
        EXPECT_EQ(get(1, 28), 7);
    }
}

QUXOR_ENGINE_SUITE(Kdv1Calc);

TEST(Kdv1Pages, PackedPageTexts)
{
    const QString csv = QStringLiteral("fld_dbl_tutaræ;fld_str_vergilendirmeDonemiæ\r\n125.50;2024/01\r\n9;ŞUBAT");
    // The month is padded to two digits, so March gives 202403.
    const QString key = sayfa109Anahtari(2024, 3);
    EXPECT_EQ(key, "KDV109:202403");
    EXPECT_EQ(ozelMatrahAnahtari(2024, 11), "KDVOZELMATRAH:202411");
    const QString packed = pf_str_veriPaketle(csv, key, 3);
    EXPECT_TRUE(packed.startsWith(QStringLiteral("<KDV109:202403 version=\"3\"><data>"))) << packed.toStdString();
    // The amount must not be readable in the packed text, which shows that the data is encoded and
    // not just wrapped in an element.
    EXPECT_FALSE(packed.contains(QStringLiteral("125.50")));
    EXPECT_EQ(pf_str_veriCoz(packed, 3), csv);
    // A version of -1 accepts whatever version the text carries, while a definite version has to
    // match: 4 against the stored 3 gives an empty text.
    EXPECT_EQ(pf_str_veriCoz(packed, -1), csv);
    EXPECT_EQ(pf_str_veriCoz(packed, 4), QString());
    // An element without data, a text that is no XML and an empty text all unpack to an empty
    // string.
    EXPECT_EQ(pf_str_veriCoz(QStringLiteral("<KDV109 version=\"3\"/>"), 3), QString());
    EXPECT_EQ(pf_str_veriCoz(QStringLiteral("not xml <"), -1), QString());
    EXPECT_EQ(pf_str_veriCoz(QString(), -1), QString());
    double k = 0;
    // Blanks around the fraction are ignored, but a second slash makes it invalid.
    EXPECT_TRUE(kesir(QStringLiteral(" 2/10 "), &k));
    EXPECT_EQ(k, 0.2);
    EXPECT_FALSE(kesir(QStringLiteral("2/10/3"), &k));
}

}  // namespace
