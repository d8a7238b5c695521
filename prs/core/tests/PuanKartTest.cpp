// The manual timesheet card's arithmetic: the day limits of the window, the
// recalculation when a column is left, the holiday rule, the unpaid-leave
// button, the severance warnings and hours to days. February 2025 has 28
// days; the employer's weekly rest is Sunday (four in February).
#include "PrsTestSupport.h"

#include "prs/core/MdlPersonel_PuanKart.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/MdlQuxorGenel_Periods.h"

namespace {

using namespace MdlPersonel;

// One employee, P1, and the February window. The card's keys are addressed by slot number: the
// tests put the entry date in slot 3, the exit date in 4 (0 for none) and the timesheet number in
// 13, and the day limits are in 9 to 11.
class PuanKartDb : public PrsDbTest
{
protected:
    void SetUp() override
    {
        PrsDbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        run(QStringLiteral("UPDATE PRS_Firma SET [Haftasonu Tatil Günleri] = '1'"));
        auto &w = MdlQuxorGenel::MinMaxDate();
        w.month = 2;
        w.minDate = qint32(day(2025, 2, 1));
        w.maxDate = qint32(day(2025, 2, 28));
        run(QStringLiteral("INSERT INTO PRS_Isci01 ( Kodu, [Adı], [Soyadı], [Giriş Tarihi], [Kazanç Hesaplama Tipi], "
                           "[Meslek Kodu (İşkur)] ) VALUES ( 'P1', 'Ali', 'Kaya', ?, 1, 11001 )"),
            {day(2020, 1, 1)});
        for (const char *t : {"PRS_Isci02", "PRS_Isci03", "PRS_Isci04"})
            run(QStringLiteral("INSERT INTO %1 ( Kodu ) VALUES ( 'P1' )").arg(QString::fromLatin1(t)));
        ASSERT_EQ(mdlQuxorDB::prPrsROquery(year()), 0);
    }
    PuanKart card(double entry, int number = 1)
    {
        // Slots 9 to 11 are left out because Puan_MaxGunHesap fills them; a test that recalculates
        // without it sets them by hand.
        PuanKart c;
        c.keys = {{0, 1}, {1, QStringLiteral("P1")}, {3, entry}, {4, 0}, {6, 7.5}, {7, 26005.5}, {8, 26005.5}, {13, number}};
        return c;
    }
    ParamRow param()
    {
        // The helper returns a value, so it cannot use ASSERT; a row that is not found is reported
        // and still handed back.
        const ParamRow p = puParamRsOpen_ado(day(2025, 2, 1), QString(), ServiceDb::DbRef(year()), 1);
        EXPECT_EQ(p.status, ParamRow::Found) << p.error.toStdString();
        return p;
    }
};

TEST_P(PuanKartDb, TheWindowGivesTheDayLimits)
{
    struct Case {
        const char *what;
        double entry;
        int number;
        // s9 limits the weekly rest days, s10 the days under the 30-day method, and s11 is the
        // calendar days of the window. For entry on 10 February the last two are both 28 − 10 + 1
        // = 19; for timesheet 2 they are 30 − 12 = 18 and still 28, with 4 − 2 = 2 rest days.
        int s9, s10, s11;
    } cases[] = {
        {"a whole February under the 30-day method", day(2020, 1, 1), 1, 4, 30, 28},
        {"entry on 10 February: Sundays 16 and 23", day(2025, 2, 10), 1, 2, 19, 19},
        {"timesheet 2 after 12 days and 2 rest days on timesheet 1", day(2020, 1, 1), 2, 2, 18, 28},
    };
    for (const Case &c : cases) {
        PuanKart k = card(c.entry, c.number);
        // A timesheet left from another round could lower the limits, so each case starts with an
        // empty table.
        run(QStringLiteral("DELETE FROM PRS_Puantaj"));
        if (c.number == 2)
            run(QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay], [Puantaj No], [SSK Gün], "
                               "[Hafta Tatil Gün] ) VALUES ( 1, 'P1', 2, 1, 12, 2 )"));
        QString why;
        ASSERT_TRUE(Puan_MaxGunHesap(k, year(), &why)) << why.toStdString();
        EXPECT_EQ(k.keys.value(9).toInt(), c.s9) << c.what;
        EXPECT_EQ(k.keys.value(10).toInt(), c.s10) << c.what;
        EXPECT_EQ(k.keys.value(11).toInt(), c.s11) << c.what;
    }
}

TEST_P(PuanKartDb, LeavingAColumnRecalculatesTheDaysTheMealAndTheWage)
{
    PuanKart k = card(day(2020, 1, 1));
    // Slots 10 and 11 are given different values, 30 and 20, so the expected days show which of
    // them was the base.
    k.keys[9] = 4;
    k.keys[10] = 30;
    k.keys[11] = 20;
    // The input breaks two limits: 6 rest days against the 4 of slot 9, and a unit wage of 100
    // below the minimum in the card's keys. Both are corrected when the rest-day column is left,
    // so the recalculation reaches beyond the column it is called for.
    k.values = {{QStringLiteral("Ücret Tipi"), 4},         {QStringLiteral("Birim Ücret"), 100},
                {QStringLiteral("Normal Gün"), 30},        {QStringLiteral("Hafta Tatil Gün"), 6},
                {QStringLiteral("Genel Tatil Gün"), 1},    {QStringLiteral("Günlük Yemek Bedeli"), 150},
                {QStringLiteral("Yemek Gün Sayısı"), 0}, {QStringLiteral("Sigorta Kolu"), 1}};
    const ParamRow p = param();
    QString why;
    ASSERT_TRUE(Puantaj_ColChange(k, QStringLiteral("Hafta Tatil Gün"), p, year(), &why)) << why.toStdString();
    EXPECT_DOUBLE_EQ(dbl(k.values, QStringLiteral("Hafta Tatil Gün")), 4);       // slot 9
    EXPECT_DOUBLE_EQ(dbl(k.values, QStringLiteral("Birim Ücret")), 26005.5);     // the minimum wage
    EXPECT_DOUBLE_EQ(dbl(k.values, QStringLiteral("Normal Gün")), 25);           // 30 − 4 − 1 (slot 10)
    EXPECT_DOUBLE_EQ(dbl(k.values, QStringLiteral("Yemek Gün Sayısı")), 25);     // meal days follow
    // The paid days cover work, rest and holiday: 25 + 4 + 1.
    EXPECT_EQ(k.paidDays, 30);
    EXPECT_EQ(k.sskDays, 30);
    // With unpaid leave the free days come from the calendar days (slot 11).
    k.values[QStringLiteral("Ücretsiz İzin Gün")] = 3;
    // Put back to 30 so that the 12 below has to come from a new calculation and not from the 25
    // of the first pass.
    k.values[QStringLiteral("Normal Gün")] = 30;
    ASSERT_TRUE(Puantaj_ColChange(k, QStringLiteral("Ücretsiz İzin Gün"), p, year(), &why)) << why.toStdString();
    EXPECT_DOUBLE_EQ(dbl(k.values, QStringLiteral("Normal Gün")), 12);           // 20 − 4 − 1 − 3
    EXPECT_DOUBLE_EQ(dbl(k.values, QStringLiteral("Yemek Gün Sayısı")), 12);
    EXPECT_DOUBLE_EQ(k.limits.value(QStringLiteral("Ücretsiz İzin Gün")), 12);

    // The unpaid-leave button: the whole 20-day window is unpaid.
    puUcretsizIzinButon(k);
    EXPECT_DOUBLE_EQ(dbl(k.values, QStringLiteral("Ücretsiz İzin Gün")), 20);
    for (const char *f : {"Normal Gün", "Hafta Tatil Gün", "Genel Tatil Gün", "Yıllık İzin Gün", "Ücretli İzin Gün"})
        EXPECT_DOUBLE_EQ(dbl(k.values, QString::fromUtf8(f)), 0) << f;
}

TEST_P(PuanKartDb, SeveranceAndNoticeOfTheExitWithTheCardsBenefits)
{
    // Joined 1 June 2024, leaving 28 February 2025: 273 days, four weeks' notice.
    PuanKart k = card(day(2024, 6, 1));
    k.keys[4] = day(2025, 2, 28);
    k.keys[5] = 50000;
    k.values = {{QStringLiteral("Sigorta Kolu"), 1},       {QStringLiteral("Ücret Tipi"), 4},
                {QStringLiteral("Birim Ücret"), 30000},    {QStringLiteral("Normal Gün"), 28},
                {QStringLiteral("Kasa Tazminatı"), 365}};
    // The stored row supplies what the card does not hold: the row's keys and the two tax flags.
    const Record stored{{QStringLiteral("RowID"), 1},         {QStringLiteral("Personel Kodu"), QStringLiteral("P1")},
                        {QStringLiteral("Ait Olduğu Ay"), 2}, {QStringLiteral("Puantaj No"), 1},
                        {QStringLiteral("Gelir Vergisine Tabi"), true}, {QStringLiteral("Damga Vergisine Tabi"), true}};
    const ParamRow p = param();
    qx::ScriptedMessages box;
    // Kind 0 is severance. The 273 days fall short of the full year it needs, which is an answer
    // and not an error: ok stays true, the amount is 0, and the reason goes to a message box.
    const Amount kidem = prPuantajTazminat_dbl(0, k, stored, p, year());
    ASSERT_TRUE(kidem.ok) << kidem.error.toStdString();
    EXPECT_DOUBLE_EQ(kidem.value, 0);
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.lastText(), QStringLiteral("Kıdem tazminatı hak edilmemiş."));
    // 1,000 a day and the cash allowance of 365 over the year: 1,001 × 28.
    const Amount ihbar = prPuantajTazminat_dbl(1, k, stored, p, year());
    ASSERT_TRUE(ihbar.ok) << ihbar.error.toStdString();
    // 30,000 / 30 days gives 1,000, 365 / 365 gives 1, and four weeks are 28 days, so 1,001 × 28 =
    // 28,028.
    EXPECT_DOUBLE_EQ(ihbar.value, 28028);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM PRS_Puantaj")).toInt(), 0);  // the trial is never saved
    // A kind other than 0 and 1, here 2, gives 0 without an error.
    const Amount other = prPuantajTazminat_dbl(2, k, stored, p, year());
    EXPECT_TRUE(other.ok);
    EXPECT_DOUBLE_EQ(other.value, 0);
}

QUXOR_ENGINE_SUITE(PuanKartDb);

TEST(PuanKart, TheHolidayRuleLocksTheLeaveColumnsForBranch3AndThe4447Laws)
{
    struct Case {
        const char *column;
        qint64 value;
        bool holds;
    } cases[] = {{"Sigorta Kolu", 3, true},      {"İndirim Kanunu", 24447, true}, {"İndirim Kanunu", 84447, true},
                 {"İndirim Kanunu", 5510, false}, {"Sigorta Kolu", 1, false}};
    for (const Case &c : cases) {
        PuanKart k;
        k.values = {{QStringLiteral("Genel Tatil Gün"), 1}, {QStringLiteral("Yıllık İzin Gün"), 2},
                    {QStringLiteral("Ücretli İzin Gün"), 3}};
        // One column starts locked. When the rule holds the count must be 3, not 4, so that column
        // is not added twice; when it does not hold the count is 0, so the old lock is lifted too.
        k.locked = {QStringLiteral("Yıllık İzin Gün")};
        // The new value comes in as an argument; k.values has no entry for the changed column
        // here.
        EXPECT_EQ(TatilEnabled(k, QString::fromUtf8(c.column), c.value), c.holds) << c.column << c.value;
        EXPECT_EQ(k.locked.size(), c.holds ? 3 : 0) << c.column << c.value;
        EXPECT_DOUBLE_EQ(dbl(k.values, QStringLiteral("Yıllık İzin Gün")), c.holds ? 0 : 2) << c.column << c.value;
    }
    // The same 3 that means a branch in Sigorta Kolu has no effect in another column.
    PuanKart other;
    EXPECT_FALSE(TatilEnabled(other, QStringLiteral("Normal Gün"), 3));
}

TEST(PuanKart, SeveranceWarningsAndHoursToDays)
{
    PuanKart k;
    k.keys = {{4, 0}};
    EXPECT_EQ(puTazminatUyari_str(k), QStringLiteral("Sigorta kolu seçilmeli!"));  // wins over the exit date
    k.values[QStringLiteral("Sigorta Kolu")] = 1;
    EXPECT_EQ(puTazminatUyari_str(k), QStringLiteral("Personel çıkış tarihi gerekli!"));
    k.keys[4] = 45700;
    EXPECT_EQ(puTazminatUyari_str(k), QString());

    // Leading underscores are skipped, so "__8:15" is 8 + 15/60 = 8.25. Text without a colon is
    // whole hours; an empty text and one with three parts give 0.
    struct Hours {
        const char *text;
        double hours;
    } texts[] = {{"172:30", 172.5}, {"__8:15", 8.25}, {"40", 40}, {"", 0}, {"1:2:3", 0}};
    for (const Hours &h : texts)
        EXPECT_DOUBLE_EQ(prHourText_dbl(QString::fromLatin1(h.text)), h.hours) << h.text;
    EXPECT_DOUBLE_EQ(puSaat2Gun_dbl(172.5, 7.5), 23);
    // 10 / 7.5 = 1.333…, rounded to two places. A working day of 0 hours, in the next check, gives
    // 0 instead of a division by zero.
    EXPECT_DOUBLE_EQ(puSaat2Gun_dbl(10, 7.5), 1.33);
    EXPECT_DOUBLE_EQ(puSaat2Gun_dbl(10, 0), 0);
}

}  // namespace
