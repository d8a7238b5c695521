/*
 * Checks how a wizard template's formula text becomes a number and how the inflation coefficients
 * behind such formulas pick their start dates. A shared fixture loads a small price index and four
 * working lines before each test, and the second suite inherits both. The first suite goes through
 * the formula evaluator, the account check and the closing sums; the second calls the coefficient
 * functions directly. The index table is shared state outside the database, so set-up clears and
 * loads it and tear-down clears it again.
 */
#include "MuhTestSupport.h"

#include "common/helpers/mdlMainLibrary.h"
#include "muh/core/MdlMuhasebe_Enflasyon.h"
#include "muh/core/MdlMuhasebe_Sihirbaz.h"
#include "muh/core/mdlDemirbas.h"

namespace {

using namespace MdlMuhasebe;

// The middle dot encloses the argument list of a function call inside a formula, as in
// name(·{1},{2}·).
const QString kMid = QString(QChar(0x00B7));

// The index of 2023 rises by one a month from 100 to 111, 2024 stays at 120.
const QString kIndex = QStringLiteral("YIL;1;2;3;4;5;6;7;8;9;10;11;12\n"
                                      "2023;100;101;102;103;104;105;106;107;108;109;110;111\n"
                                      "2024;120;120;120;120;120;120;120;120;120;120;120;120\n");

class WizardValue : public MuhDbTest
{
protected:
    void SetUp() override
    {
        MuhDbTest::SetUp();
        // A failed ASSERT or a skip in the base set-up only returns from that function, so without
        // this check the inserts below would run on a database that is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        mdlDemirbas::puUfeTabloSifirla();
        mdlDemirbas::puUfeTabloYukle(kIndex);
        table(year(), QStringLiteral("MUH_SihirbazHesap"), QStringLiteral("RowID LNG, [Sonuç] DBL, fld_00_katsayiTipæ INT"));
        // Line 1 an amount, 2 a coefficient, 3 an amount that looks like one.
        line(1, 1000, 0);
        line(2, 1.23456, 200);
        line(3, 1.23456, 0);
        line(4, 1234.567, 0);
    }
    void TearDown() override
    {
        mdlDemirbas::puUfeTabloSifirla();
        MuhDbTest::TearDown();
    }
    void line(int id, double v, int katsayi)
    {
        run(QStringLiteral("INSERT INTO MUH_SihirbazHesap ( RowID, [Sonuç], fld_00_katsayiTipæ ) VALUES ( ?, ?, ? )"),
            {id, v, katsayi});
    }
    MdlQuxorGenel::FormulSonuc value(const QString &f, clsEnfProcessList *list = nullptr)
    {
        return puWizardValue_dbl(f, year(), QDate(2023, 12, 31), list, QStringLiteral("Dönem Sonu"), 5);
    }
};

TEST_P(WizardValue, FormulasOverTheLinesOfTheWorkingCopy)
{
    const struct
    {
        const char *formula;
        double value;
    } cases[] = {
        {"=( {1}*{2} ) - {1}`düzeltme farkı", 234.56},  // the coefficient at full precision
        {"=( {1}*1.25 ) - {1}`düzeltme farkı", 250},
        {"={4}*1", 1234.57},                            // an amount enters with 2 decimals
        {"={3}*1000", 1230},
        {"={2}*1000", 1234.56},
        {"={7}+1", 1},                                  // a line past the end counts as 0
        {"={x}+1", 1},
        {"={1}>0", -1},
        {"={1}<0", 0},
        {"Tutar: ={1}/8", 125},                         // text before the "=" is ignored
        {"=puEnfKatsayiStokHareketOrtalama_dbl(·{1},{2},{3}·)", 0},
        {"=puEnfKatsayiStokDevirHizi_dbl(·{1},{2}·)", 0},
    };
    for (const auto &c : cases) {
        const auto r = value(QString::fromUtf8(c.formula));
        ASSERT_TRUE(r.ok) << c.formula << ": " << r.error.toStdString();
        EXPECT_DOUBLE_EQ(r.value, c.value) << c.formula;
    }
}

TEST_P(WizardValue, TheStockTurnoverFunctionTakesTheLinesAndWritesItsRow)
{
    run(QStringLiteral("DELETE FROM MUH_SihirbazHesap"));
    line(1, 100, 0);
    line(2, 300, 0);
    line(3, 1000, 0);
    // The call writes the start date it worked out into the row added here, which is read back
    // below.
    clsEnfProcessList list;
    list.puSatirEkle(true, {{QStringLiteral("kod"), QStringLiteral("153")}, {QStringLiteral("tutar"), 500}});
    const auto r = value(QStringLiteral("=puEnfKatsayiStokDevirHizi_dbl(") + kMid + QStringLiteral("{1},{2},{3}") + kMid +
                         QStringLiteral(")"),
                         &list);
    // The average stock is (100 + 300) / 2 = 200 and 1000 / 200 = 5. October has index 109 and
    // December 111; through a formula the quotient is rounded to 2 decimals, 1.02.
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // 365 days over a turnover of 5: held 73 days, from 19 October.
    EXPECT_DOUBLE_EQ(r.value, mdlMainLibrary::gf_dbl_round(111.0 / 109.0, 2));
    EXPECT_EQ(list.cell(1, QStringLiteral("tarih1")), QDate(2023, 10, 19).toString(QStringLiteral("dd.MM.yyyy")));
    // A blank before the function's name makes it an expression, which cannot be read.
    const auto blank = value(QStringLiteral(" =puEnfKatsayiStokDevirHizi_dbl(") + kMid + QStringLiteral("{1},{2},{3}") + kMid +
                             QStringLiteral(")"));
    EXPECT_FALSE(blank.ok);
}

TEST_P(WizardValue, TextThatCannotBeReadNamesTheTemplateAndLine)
{
    // In turn: an operator without its right side, an SQL word, a second statement, a text with no
    // "=", and a division by zero.
    for (const char *f : {"={1} +", "=SELECT 1", "={1}; DELETE FROM MUH_YevmiyeAna", "1000", "=1/({1}-{1})"}) {
        const auto r = value(QString::fromUtf8(f));
        EXPECT_FALSE(r.ok) << f;
        EXPECT_TRUE(r.error.startsWith(QStringLiteral("'Dönem Sonu' şablonunun 5. satırındaki formül okunamadı: ")))
            << f << ": " << r.error.toStdString();
    }
}

TEST_P(WizardValue, TheTemplatesCodesTheClosingSumsAndTheJournalTemplates)
{
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_SihirbazAna WHERE RowID = -1 AND [Sihirbaz Tipi] = 3")), 1);
    // The row with number -1 found above does not count as an existing template.
    EXPECT_FALSE(puEvrSihirbazExist_bln());
    run(QStringLiteral("INSERT INTO MUH_SihirbazAna ( RowID, [Sihirbaz Adı], [Sihirbaz Tipi] ) VALUES ( 1, 'Kira', 1 )"));
    EXPECT_TRUE(puEvrSihirbazExist_bln());
    const auto detail = [this](int id, const char *code, bool posted) {
        run(QStringLiteral("INSERT INTO MUH_SihirbazDetay ( RowID, SihirbazRowID, [Hesap Kodu], [Kayıt] ) VALUES ( ?, 1, ?, ? )"),
            {id, QString::fromUtf8(code), posted ? -1 : 0});
    };
    // A posted line with two codes joined by "|" is not reported.
    detail(1, "320|329", true);
    EXPECT_EQ(puWizardCheckHKod_str(1, year()), "");
    detail(2, "770.01", true);
    detail(3, "100.01", true);
    detail(4, "999", false);
    detail(5, "770.01", true);
    // A code is listed once for each line that uses it, so 770.01 comes twice; 999 stands on a
    // line that is not posted and stays out.
    EXPECT_EQ(puWizardCheckHKod_str(1, year()), "770.01, 770.01");
    EXPECT_EQ(puWizardCheckHKod_str(1, yearPath()), "770.01, 770.01");

    voucher(1, QDate(2024, 3, 1), 4, {{"120", 0, 500}, {"100.01", 1, 500}});
    account(QStringLiteral("120.01"), QStringLiteral("ALICI A"), true);
    // Account 120 becomes a parent once 120.01 exists; its own earlier posting of 500 must still
    // count in the sum.
    run(QStringLiteral("UPDATE MUH_HesapPlani SET [Muavin Hesap] = False WHERE [Hesap Kodu] = '120'"));
    voucher(2, QDate(2024, 3, 2), 4, {{"120.01", 0, 200.25}, {"600", 1, 200.25}});
    voucher(3, QDate(2024, 5, 1), 4, {{"120.01", 1, 50}, {"100.01", 0, 50}});
    voucher(4, QDate(2024, 3, 3), 4, {{"120.01", 0, 999}, {"600", 1, 999}}, false);
    double b = 0, a = 0, k = 0;
    // The blanks around the code are ignored and the subaccounts are included: debit 500 + 200.25,
    // credit 50, balance 650.25. Voucher 4, entered with false, adds nothing.
    EXPECT_TRUE(SIH_KapanisManuelSqlUygula(QStringLiteral(" 120 "), year(), QDate(2024, 12, 31), b, a, k));
    EXPECT_DOUBLE_EQ(b, 700.25);
    EXPECT_DOUBLE_EQ(a, 50);
    EXPECT_DOUBLE_EQ(k, 650.25);
    // The end date leaves out the credit of 1 May, and the sums of the call before are
    // overwritten, not added to.
    EXPECT_TRUE(SIH_KapanisManuelSqlUygula(QStringLiteral("120.01"), year(), QDate(2024, 3, 31), b, a, k));
    EXPECT_DOUBLE_EQ(b, 200.25);
    EXPECT_DOUBLE_EQ(a, 0);
    // With no postings the result is false, and the balance is still set back to 0.
    EXPECT_FALSE(SIH_KapanisManuelSqlUygula(QStringLiteral("153"), year(), QDate(2024, 12, 31), b, a, k));
    EXPECT_DOUBLE_EQ(k, 0);
}

QUXOR_ENGINE_SUITE(WizardValue);

// A suite of its own on the same fixture, so the index and the working lines are there as well.
class InflationCoefficients : public WizardValue
{
};

// The coefficient is the end month's index over the start month's, to 5 decimals; the day plays no
// part. For May 2022 the first row's May is taken, hence 104 / 104 = 1.
TEST_P(InflationCoefficients, TheStartDatesOfTheCoefficientTypes)
{
    clsEnfProcessList list;
    // 200: the previous quarter, 31 March back to 31 December.
    EXPECT_EQ(puEnfOncekiDonemTarihi_dat(QDate(2024, 3, 31)), QDate(2023, 12, 31));
    EXPECT_EQ(puEnfOncekiDonemTarihi_dat(QDate(2024, 6, 30)), QDate(2024, 3, 31));
    EXPECT_DOUBLE_EQ(puEnfKatsayiOncekiDonem_dbl(QDate(2024, 3, 31), &list), mdlMainLibrary::gf_dbl_round(120.0 / 111.0, 5));
    EXPECT_DOUBLE_EQ(puEnfKatsayi_dbl(QDate(2023, 1, 9), QDate(2023, 5, 1)), mdlMainLibrary::gf_dbl_round(104.0 / 100.0, 5));
    // A year before the first row takes the first row.
    EXPECT_DOUBLE_EQ(puEnfKatsayi_dbl(QDate(2022, 5, 1), QDate(2023, 5, 1)), 1.0);

    // 250: no adjustment line before the end (the opening one does not count).
    voucher(10, QDate(2024, 1, 1), 1, {{"153", 0, 10}, {"100.01", 1, 10}});
    run(QStringLiteral("UPDATE MUH_YevmiyeDetay SET [Özel Kod 2] = '{ENF}' WHERE YevmiyeRowID = 10"));
    // Without an earlier adjustment the answer is the last day of the year before, not the
    // previous quarter's end, 31 March.
    EXPECT_EQ(puEnfSonKayitTarihi_dat(QDate(2024, 6, 30)), QDate(2023, 12, 31));
    voucher(11, QDate(2024, 3, 31), 4, {{"153", 0, 10}, {"100.01", 1, 10}});
    voucher(12, QDate(2024, 6, 30), 4, {{"153", 0, 10}, {"100.01", 1, 10}});
    // The mark is also found behind other text in the field.
    run(QStringLiteral("UPDATE MUH_YevmiyeDetay SET [Özel Kod 2] = 'x{ENF}' WHERE YevmiyeRowID IN ( 11, 12 )"));
    // Strictly before: the entry on the end date itself does not count.
    EXPECT_EQ(puEnfSonKayitTarihi_dat(QDate(2024, 6, 30)), QDate(2024, 3, 31));
    EXPECT_EQ(puEnfSonKayitTarihi_dat(QDate(2024, 7, 1), yearPath()), QDate(2024, 6, 30));

    // 300: equal indices give 1, a rise a coefficient between 1 and 2.
    EXPECT_DOUBLE_EQ(puEnfKatsayiStokBasitOrtalama_dbl(QDate(2024, 6, 30), nullptr, false), 1.0);
    // The divisor is the mean of the indices at the end and one quarter earlier: (120 + 111) / 2 =
    // 115.5, which gives 1.03896. In June both are 120.
    const double k = puEnfKatsayiStokBasitOrtalama_dbl(QDate(2024, 3, 31), nullptr, false);
    EXPECT_GT(k, 1.0);
    EXPECT_LT(k, 2.0);
    EXPECT_DOUBLE_EQ(k, mdlMainLibrary::gf_dbl_round(120.0 / ((120.0 + 111.0) / 2), 5));

    // Stock turnover: the holding days move the start; no turnover keeps the end.
    EXPECT_DOUBLE_EQ(puEnfKatsayiStokDevirHizi_dbl(QDate(2023, 12, 31), 100, 300, 1000),
                     mdlMainLibrary::gf_dbl_round(111.0 / 109.0, 5));
    clsEnfProcessList zero;
    zero.puSatirEkle(true, {{QStringLiteral("kod"), QStringLiteral("153")}, {QStringLiteral("tutar"), 5}});
    EXPECT_DOUBLE_EQ(puEnfKatsayiStokDevirHizi_dbl(QDate(2023, 12, 31), 100, 300, 0, &zero), 1.0);
    EXPECT_EQ(zero.cell(1, QStringLiteral("tarih1")), zero.cell(1, QStringLiteral("tarih2")));
    // The mean of -100 and 100 is 0, so there is nothing to divide by and the coefficient stays 1.
    EXPECT_DOUBLE_EQ(puEnfKatsayiStokDevirHizi_dbl(QDate(2023, 12, 31), -100, 100, 50), 1.0);  // no stock: no turnover
    // A missing index: the two-date coefficient is 0, the stock ones 1.
    EXPECT_DOUBLE_EQ(puEnfKatsayi_dbl(QDate(2030, 1, 31), QDate(2024, 1, 31)), 0);
}

TEST_P(InflationCoefficients, ThePickedMonthStartsTheManualCoefficient)
{
    QString asked;
    // Stands in for the window that asks for the month. The former handler is kept because this
    // one refers to local variables and must not outlive the test.
    auto old = mdlDemirbas::setUfeWindowHandler([&](const QString &d, QDate *date) {
        asked = d;
        EXPECT_EQ(*date, QDate(2023, 12, 31));  // the previous quarter preselected
        *date = QDate(2023, 6, 17);
        // A value other than 0 accepts the picked date; the 1.5 itself is not used. June 2023 has
        // index 105, so the result is 120 / 105 = 1.14286.
        return 1.5;
    });
    EXPECT_DOUBLE_EQ(puEnfKatsayiManuel_dbl(QStringLiteral("153|-'TİCARİ MALLAR'"), QDate(2024, 3, 31)),
                     mdlMainLibrary::gf_dbl_round(120.0 / 105.0, 5));
    EXPECT_EQ(asked, "153|-'TİCARİ MALLAR'");
    // Returning 0 without touching the date leaves the previous quarter as the start, 120 / 111.
    mdlDemirbas::setUfeWindowHandler([](const QString &, QDate *) { return 0.0; });
    EXPECT_DOUBLE_EQ(puEnfKatsayiManuel_dbl(QStringLiteral("x"), QDate(2024, 3, 31)),
                     mdlMainLibrary::gf_dbl_round(120.0 / 111.0, 5));
    mdlDemirbas::setUfeWindowHandler(old);
}

QUXOR_ENGINE_SUITE(InflationCoefficients);

}  // namespace
