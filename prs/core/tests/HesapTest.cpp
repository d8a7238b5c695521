// A timesheet row calculated end to end on the shipped 2025 parameter row of
// March (minimum wage 26,005.50, floor 26,005.50, premiums 14 / 18.5 + the
// employer's work accident 2 / 1 / 2, brackets from 158,000 at 15 %, stamp
// tax 7.59 per thousand, 7.5 hours a day): days, the wage floor, day pay,
// the wage kind, the modes, the incentive laws and net to gross. Every
// figure is worked by hand from those parameters.
#include "PrsTestSupport.h"

#include "prs/core/MdlPersonel_Hesap.h"
#include "prs/core/MdlPersonel_Hizmet.h"
#include "prs/core/MdlPersonel_Tesvik.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/MessageHistory.h"

namespace {

using namespace MdlPersonel;

class Hesap : public PrsDbTest
{
protected:
    void SetUp() override
    {
        PrsDbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        window(2025, 3, 31);
        employee(QStringLiteral("P1"), 1);
        ASSERT_EQ(mdlQuxorDB::prPrsROquery(year()), 0);
    }
    void window(int y, int m, int last)
    {
        auto &w = MdlQuxorGenel::MinMaxDate();
        w.month = qint16(m);
        w.minDate = qint32(day(y, m, 1));
        w.maxDate = qint32(day(y, m, last));
    }
    // An employee of the given earnings method (1 thirty-day month, 2 calendar days).
    void employee(const QString &code, int method, qint64 occupation = 11001)
    {
        run(QStringLiteral("INSERT INTO PRS_Isci01 ( Kodu, [Adı], [Soyadı], [Giriş Tarihi], [Kazanç Hesaplama Tipi], "
                           "[Meslek Kodu (İşkur)] ) VALUES ( ?, 'Ali', 'Kaya', ?, ?, ? )"),
            {code, day(2020, 1, 1), method, occupation});
        for (const char *t : {"PRS_Isci02", "PRS_Isci03", "PRS_Isci04"})
            run(QStringLiteral("INSERT INTO %1 ( Kodu ) VALUES ( ? )").arg(QString::fromLatin1(t)), {code});
    }
    // A monthly insured row of P1 in March.
    static Record row(double wage, int unit = 4, int normalDays = 30)
    {
        return {{QStringLiteral("RowID"), 1},
                {QStringLiteral("Personel Kodu"), QStringLiteral("P1")},
                {QStringLiteral("Ait Olduğu Ay"), 3},
                {QStringLiteral("Puantaj No"), 1},
                {QStringLiteral("Sigorta Kolu"), 1},
                {QStringLiteral("İndirim Kanunu"), 0},
                {QStringLiteral("Eksik Gün Nedeni"), 0},
                {QStringLiteral("Ücret Tipi"), unit},
                {QStringLiteral("Birim Ücret"), wage},
                {QStringLiteral("Normal Gün"), normalDays},
                {QStringLiteral("Hafta Tatil Gün"), 0},
                {QStringLiteral("Genel Tatil Gün"), 0},
                {QStringLiteral("Yıllık İzin Gün"), 0},
                {QStringLiteral("Ücretli İzin Gün"), 0},
                {QStringLiteral("Ücretsiz İzin Gün"), 0},
                {QStringLiteral("Gelir Vergisine Tabi"), true},
                {QStringLiteral("Damga Vergisine Tabi"), true},
                {QStringLiteral("grd_EkodeListe"), QString()}};
    }
    bool calc(Record &r, int mode = 0, quxor::MessageHistory *h = nullptr, QString *error = nullptr)
    {
        HesapKayitlari records;
        QString why;
        const bool ok = puPuanRsIsle_bln(r, mode, records, year(), h, &why);
        if (error)
            *error = why;
        return ok;
    }
    void calcOk(Record &r, int mode = 0)
    {
        QString why;
        quxor::MessageHistoryList h;
        ASSERT_TRUE(calc(r, mode, &h, &why)) << why.toStdString() << " " << h.texts.join(QLatin1Char('|')).toStdString();
    }
};

TEST_P(Hesap, AMonthlyWageEndToEnd)
{
    Record r = row(31000, 4, 31);  // 31 normal days under the 30-day method: 30
    calcOk(r);
    EXPECT_EQ(num(r, QStringLiteral("Normal Gün")), 30);
    EXPECT_EQ(num(r, QStringLiteral("Çalışma Günü")), 30);
    EXPECT_EQ(num(r, QStringLiteral("SSK Gün")), 30);
    EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("Brüt Kazanç")), 31000);
    EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("SSK İşçi Payı")), 4340);          // 14 %
    EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("İşsizlik İşçi Payı")), 310);      // 1 %
    EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("SSK İşveren Payı")), 6355);       // 20.5 %
    EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("Gelir Vergisi Matrahı")), 26350);
    EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("Gelir Vergisi")), 3952.5);        // 15 %
    EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("Damga Vergisi")), 235.29);        // 7.59 per thousand
    EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("Kesinti Toplamı")), 8837.79);
    EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("Net Ücret")), 22162.21);
    EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("Net Ödenen Tutar")), 22162.21);
    EXPECT_EQ(r.value(QStringLiteral("fld_str_turKodæ")).toString(), QStringLiteral("012"));
    // The minimum wage for the paid days: "011".
    Record m = row(26005.5);
    calcOk(m);
    EXPECT_DOUBLE_EQ(dbl(m, QStringLiteral("Brüt Kazanç")), 26005.5);
    EXPECT_EQ(m.value(QStringLiteral("fld_str_turKodæ")).toString(), QStringLiteral("011"));
}

TEST_P(Hesap, DaysWageFloorAndDailyWage)
{
    employee(QStringLiteral("P2"), 2);  // calendar days
    ASSERT_EQ(mdlQuxorDB::prPrsROquery(year()), 0);
    struct Case {
        const char *what;
        const char *code;
        int month, last;
        std::function<void(Record &)> setUp;
        const char *field;
        double expected;
    } cases[] = {
        {"31 normal days under the 30-day method", "P1", 3, 31, [](Record &) {}, "Normal Gün", 30},
        {"meal days above the normal days", "P1", 3, 31,
         [](Record &r) { r[QStringLiteral("Normal Gün")] = 20; r[QStringLiteral("Yemek Gün Sayısı")] = 25; },
         "Yemek Gün Sayısı", 20},
        {"an hourly wage below the minimum / 720 is raised to it", "P1", 3, 31,
         [](Record &r) { r[QStringLiteral("Ücret Tipi")] = 1; r[QStringLiteral("Birim Ücret")] = 30.0; }, "Birim Ücret",
         26005.5 / 720},
        {"one above it stays below the minimum / 30 / 7.5", "P1", 3, 31,
         [](Record &r) { r[QStringLiteral("Ücret Tipi")] = 1; r[QStringLiteral("Birim Ücret")] = 40.0; }, "Birim Ücret", 40},
        {"calendar days: 31,000 in March is 1,000 a day", "P2", 3, 31,
         [](Record &r) { r[QStringLiteral("Normal Gün")] = 10; }, "Normal Hakediş", 10000},
        {"calendar days: 31,000 in February is 1,107.142857 a day", "P2", 2, 28,
         [](Record &r) { r[QStringLiteral("Normal Gün")] = 10; r[QStringLiteral("Ait Olduğu Ay")] = 2; }, "Normal Hakediş",
         11071.43},
        {"thirty-day month: 1,033.33 a day", "P1", 3, 31, [](Record &r) { r[QStringLiteral("Normal Gün")] = 10; },
         "Normal Hakediş", 10333.33},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        window(2025, c.month, c.last);
        Record r = row(31000, 4, 31);
        r[QStringLiteral("Personel Kodu")] = QString::fromLatin1(c.code);
        c.setUp(r);
        calcOk(r);
        EXPECT_NEAR(dbl(r, QString::fromUtf8(c.field)), c.expected, 1e-9);
    }
    // Two days on another timesheet of the month: 28 left.
    run(QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay], [Puantaj No], [SSK Gün], "
                       "[Normal Gün] ) VALUES ( 50, 'P1', 3, 2, 2, 2 )"));
    window(2025, 3, 31);
    Record r = row(31000, 4, 31);
    calcOk(r);
    EXPECT_EQ(num(r, QStringLiteral("Normal Gün")), 28);
}

TEST_P(Hesap, ARowWithoutDaysKeepsItsAllowancesAndExtraPayments)
{
    for (int reason : {0, 1}) {
        SCOPED_TRACE(reason);
        Record r = row(31000, 4, 0);
        r[QStringLiteral("Eksik Gün Nedeni")] = reason;
        r[QStringLiteral("İndirim Kanunu")] = 5;
        r[QStringLiteral("Aile (Eş) Yardımı")] = 500.0;
        r[QStringLiteral("Kıdem Tazminatı")] = 10000.0;
        r[QStringLiteral("İhbar Tazminatı")] = 3000.0;
        r[QStringLiteral("EkOdeme_01")] = 200.0;
        r[QStringLiteral("Normal Hakediş")] = 77.0;
        r[QStringLiteral("grd_EkodeListe")] = QStringLiteral("<SSK>01</SSK><GV>01</GV><DV>01</DV><HICBIRI></HICBIRI>");
        calcOk(r);
        EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("Birim Ücret")), reason == 1 ? 31000 : 0);
        EXPECT_EQ(num(r, QStringLiteral("İndirim Kanunu")), reason == 1 ? 5 : 0);
        EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("Normal Hakediş")), 0);
        for (const char *f : {"Aile (Eş) Yardımı", "Kıdem Tazminatı", "İhbar Tazminatı", "EkOdeme_01"})
            EXPECT_GT(dbl(r, QString::fromUtf8(f)), 0) << f;
        // The full gross: 500 + 10,000 + 3,000 + 200.
        EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("Brüt Kazanç")), 13700);
        // The row stays the month's and the timesheet's.
        EXPECT_EQ(num(r, QStringLiteral("Ait Olduğu Ay")), 3);
        EXPECT_EQ(num(r, QStringLiteral("Puantaj No")), 1);
    }
}

TEST_P(Hesap, TheModesOfTheCalculation)
{
    // Normal overtime: 10 hours at 31,000 / 30 / 7.5 x 1.5.
    Record normal = row(31000);
    normal[QStringLiteral("Mesai Normal")] = 10.0;
    normal[QStringLiteral("Mesai Normal Hakediş")] = 999.0;
    calcOk(normal);
    EXPECT_DOUBLE_EQ(dbl(normal, QStringLiteral("Mesai Normal Hakediş")), 2066.67);
    EXPECT_DOUBLE_EQ(dbl(normal, QStringLiteral("Brüt Kazanç")), 33066.67);
    // Net to gross leaves the overtime fields and adds none.
    Record net = row(31000);
    net[QStringLiteral("Mesai Normal")] = 10.0;
    net[QStringLiteral("Mesai Normal Hakediş")] = 999.0;
    calcOk(net, 2);
    EXPECT_DOUBLE_EQ(dbl(net, QStringLiteral("Mesai Normal Hakediş")), 999);
    EXPECT_DOUBLE_EQ(dbl(net, QStringLiteral("Brüt Kazanç")), 31000);
    // An invalid occupation code stops mode 0 only.
    run(QStringLiteral("UPDATE PRS_Isci01 SET [Meslek Kodu (İşkur)] = 1 WHERE Kodu = 'P1'"));
    quxor::MessageHistoryList h;
    Record bad = row(31000);
    QString error;
    EXPECT_FALSE(calc(bad, 0, &h, &error));
    ASSERT_EQ(h.texts.size(), 1);
    EXPECT_EQ(h.texts.first(), QStringLiteral("ABC LTD                   Ali Kaya (1.puantaj)      Meslek kodu hatalı"));
    qx::ScriptedMessages box;
    EXPECT_FALSE(calc(bad, 0, nullptr, &error));
    EXPECT_EQ(box.lastText(), QStringLiteral("Meslek Kodu Hatalı!"));
    Record copy = row(31000);
    EXPECT_TRUE(calc(copy, 1, &h, &error)) << error.toStdString();
}

TEST_P(Hesap, WhatStopsTheCalculationIsNamedAndNothingIsSaved)
{
    quxor::MessageHistoryList h;
    QString error;
    Record stranger = row(31000);
    stranger[QStringLiteral("Personel Kodu")] = QStringLiteral("P9");
    EXPECT_FALSE(calc(stranger, 0, &h, &error));
    EXPECT_EQ(error, QStringLiteral("P9 kodlu personelin kartı bulunamadı."));
    Record negative = row(31000);
    negative[QStringLiteral("Ücretli İzin Gün")] = -40;
    EXPECT_FALSE(calc(negative, 0, &h, &error));
    EXPECT_TRUE(error.endsWith(QStringLiteral("Puantaj değerleri hatalı"))) << error.toStdString();
    window(2023, 3, 31);  // no parameter range holds 2023
    Record old = row(31000);
    EXPECT_FALSE(calc(old, 0, &h, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("bordro parametresi bulunamadı"))) << error.toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM PRS_Puantaj")).toInt(), 0);
}

// The incentive step on the row of 31,000 (premium base 31,000, employer
// share 6,355); the employer's activity code decides the law-5510 ceiling.
TEST_P(Hesap, IncentiveLaws)
{
    struct Case {
        const char *what;
        qint64 law;       // RowId of the shipped law type
        double rs;        // İndirim Oranı (SGK)
        const char *activity;
        double writeOff, employerShare;
    } cases[] = {
        {"no law: nothing written off", 0, 0, "25", 0, 6355},
        {"5510, manufacturing: 5 %", 5, 0, "25", 1550, 4805},
        {"5510, trade in 2025.03: 4 %", 5, 0, "47", 1240, 5115},
        {"6111 at 50 % after the 5510 amount", 8, 50, "25", 4727.5, 1627.5},
        {"2828: 5510 plus the minimum wage's premiums less 5 points, no cap", 3, 0, "25", 10001.79, 6355},
        {"26322: the 5510 amount alone", 20, 0, "25", 1550, 4805},
        {"54857: the 5510 amount alone", 26, 0, "25", 1550, 4805},
        {"14447 at 100 %: the minimum wage's employer premium less 5 points", 12, 100, "25", 5580.85, 774.15},
        {"17256 outside 2020 and 2021: nothing, no cap", 18, 0, "25", 0, 6355},
        {"a law the lookup does not know: nothing", 999, 50, "25", 0, 6355},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        run(QStringLiteral("UPDATE PRS_Firma SET [Faaliyet Kodu(NACE Kodu)] = ?"), {QString::fromLatin1(c.activity)});
        choose(QStringLiteral("ABC"));
        window(2025, 3, 31);
        Record r = row(31000);
        r[QStringLiteral("İndirim Kanunu")] = c.law;
        r[QStringLiteral("İndirim Oranı (SGK)")] = c.rs;
        calcOk(r);
        EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("SSK Terkin Tutar")), c.writeOff);
        EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("SSK İşveren Payı")), c.employerShare);
    }
}

TEST(Tesvik7256, AFixedAmountADayInTheTwoYears)
{
    struct Case { int year; double days, writeOff; } cases[] = {{2021, 30, 1610.10}, {2020, 30, 1324.50}, {2022, 30, 0}, {2021, 0, 0}};
    for (const auto &c : cases) {
        Record r{{QStringLiteral("SSK Gün"), c.days}, {QStringLiteral("SSK Terkin Tutar"), 99.0}};
        prRsIsleTesvik_7256(r, c.year);
        EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("SSK Terkin Tutar")), c.writeOff) << c.year;
    }
}

// The modes on one row: 31,000 a month, 10 hours of normal overtime
// (2,066.67), a pension rate of 3 % and a social-security extra payment of
// 500, under law 5510 in manufacturing.
TEST_P(Hesap, WhatEachModeChanges)
{
    run(QStringLiteral("UPDATE PRS_Firma SET [Faaliyet Kodu(NACE Kodu)] = '25'"));
    choose(QStringLiteral("ABC"));
    window(2025, 3, 31);
    struct Case { int mode; double gross, pension, writeOff; } cases[] = {
        {0, 33566.67, 1007, 1678.33},  // everything; 5 % of the premium base 33,566.67
        {1, 33566.67, 1007, 0},        // the incentive step's own recalculation: no incentive
        {2, 31000, 0, 1550},           // net to gross, pension inside: no overtime, extras or pension
        {3, 33566.67, 1007, 1678.33},  // net to gross, pension outside
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        Record r = row(31000);
        r[QStringLiteral("İndirim Kanunu")] = 5;
        r[QStringLiteral("Mesai Normal")] = 10.0;
        r[QStringLiteral("BES Oran")] = 3.0;
        r[QStringLiteral("EkOdeme_01")] = 500.0;
        r[QStringLiteral("grd_EkodeListe")] = QStringLiteral("<SSK>01</SSK><GV>01</GV><DV>01</DV><HICBIRI></HICBIRI>");
        calcOk(r, c.mode);
        EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("Brüt Kazanç")), c.gross);
        EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("BES Tutar")), c.pension);
        EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("SSK Terkin Tutar")), c.writeOff);
        EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("Kesinti Toplamı")),
                         dbl(r, QStringLiteral("Gelir Vergisi")) + dbl(r, QStringLiteral("Damga Vergisi"))
                             + dbl(r, QStringLiteral("SSK İşçi Payı")) + dbl(r, QStringLiteral("İşsizlik İşçi Payı"))
                             + (c.mode == 2 ? 0 : c.pension));
    }
    // A branch that does not allow the law loses it before the premiums.
    run(common(), QStringLiteral("INSERT INTO PRS_XXSigortaKolTip ( RowId, [Adı], fld_00_5510æ, [Kanun] ) "
                                 "VALUES ( 901, 'Yalnız 6111', 'after kaza', '6111' )"));
    Record other = row(31000);
    other[QStringLiteral("Sigorta Kolu")] = 901;
    other[QStringLiteral("İndirim Kanunu")] = 5;
    QString error;
    quxor::MessageHistoryList h;
    (void)calc(other, 0, &h, &error);
    EXPECT_EQ(num(other, QStringLiteral("İndirim Kanunu")), 0);
    EXPECT_DOUBLE_EQ(dbl(other, QStringLiteral("SSK Terkin Tutar")), 0);
}

TEST_P(Hesap, NetToGross)
{
    QString error;
    ParamRow p = puParamRsOpen_ado(day(2025, 3, 1), QStringLiteral("GENEL"));
    ASSERT_EQ(p.status, ParamRow::Found);
    // The net of 31,000 gross gives 31,000 back; calculated, its net again.
    Record r = row(22162.21);
    const Amount gross = prNet2brut_dbl(r, p, false, year(), &error);
    ASSERT_TRUE(gross.ok) << gross.error.toStdString();
    EXPECT_NEAR(gross.value, 31000, 0.31);
    Record back = row(gross.value);
    calcOk(back);
    EXPECT_NEAR(dbl(back, QStringLiteral("Net Ücret")), 22162.21, 0.01);
    EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("Birim Ücret")), 22162.21);  // the row itself is not touched
    // A gross below the minimum wage gives the minimum wage while the trials
    // stay above the hourly floor (26,005.50 / 720, 270.89 a day of 7.5
    // hours); an insured trial below it gives 0, as a net of 0 does at once.
    EXPECT_DOUBLE_EQ(prNet2brut_dbl(row(10000), p, false, year()).value, 26005.5);
    Record low = row(3000);
    EXPECT_DOUBLE_EQ(prNet2brut_dbl(low, p, false, year()).value, 0);
    low[QStringLiteral("Sigorta Kolu")] = 0;
    EXPECT_DOUBLE_EQ(prNet2brut_dbl(low, p, false, year()).value, 26005.5);
    EXPECT_DOUBLE_EQ(prNet2brut_dbl(row(0), p, false, year()).value, 0);
    // With a pension rate, "haric" takes the contribution out of the net.
    Record pension = row(22162.21);
    pension[QStringLiteral("BES Oran")] = 3.0;
    const double inside = prNet2brut_dbl(pension, p, false, year()).value;
    ASSERT_TRUE(puNetBrutBesKaydet(QStringLiteral("haric")));
    const double outside = prNet2brut_dbl(pension, p, false, year()).value;
    EXPECT_GT(outside, inside + 500);
}

QUXOR_ENGINE_SUITE(Hesap);

}  // namespace
