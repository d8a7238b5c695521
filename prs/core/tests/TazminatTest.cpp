// Severance and notice pay and the daily add-on of the past year's benefits
// (the employer's 2024 and 2025 files).
#include "PrsTestSupport.h"

#include "prs/core/MdlPersonel_Tazminat.h"

#include "common/helpers/MessageSeam.h"
#include "testing/fixtures/DataRootBuilder.h"

namespace {

using namespace MdlPersonel;

// Turns a calendar date into the day serial the pay functions take, counted from 30 December 1899.
// 1 January 2024 is 45292, and subtracting two serials gives whole days.
double d(int y, int m, int dd) { return double(QDate(1899, 12, 30).daysTo(QDate(y, m, dd))); }

TEST(Tazminat, SeveranceByServiceDaysAndCeiling)
{
    struct Case { double start, end, daily, ceiling, pay; } cases[] = {
        {d(2024, 1, 1), d(2024, 12, 31), 1000, 50000, 30081.54},  // 82.19 x 366
        {d(2024, 1, 1), d(2024, 12, 30), 1000, 50000, 29999.35},  // 365 days: a year
        {d(2024, 1, 1), d(2024, 12, 29), 1000, 50000, 0},         // 364 days
        {d(2024, 1, 1), d(2024, 12, 31), 2000, 50000, 50138.34},  // the ceiling, 136.99 a day
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(puTzmntKidem_dbl(c.start, c.end, c.daily, c.ceiling), c.pay) << c.end - c.start;
}

// The first month's remaining days and the last month's days are cut at 30, and each whole month
// between adds 30: 1 January to 29 June 2025 is 30 + 4 × 30 + 29 = 179. Pay is notice weeks × 7 ×
// the daily wage. The limits belong to the longer notice: 180 days already earn 4 weeks and 1,080
// earn 8.
TEST(Tazminat, NoticeWeeksByServiceDaysInThirtyDayMonths)
{
    struct Case { double start, end; int days; double pay; } cases[] = {
        {d(2024, 1, 1), d(2024, 12, 31), 360, 28000},   // 10 whole months, 30 and 30
        {d(2025, 3, 5), d(2025, 3, 20), 17, 14000},     // one month: -30 + 27 + 20
        {d(2022, 1, 1), d(2024, 12, 30), 1080, 56000},  // 8 weeks
        {d(2022, 1, 1), d(2024, 12, 29), 1079, 42000},  // 6 weeks
        {d(2025, 1, 1), d(2025, 6, 29), 179, 14000},    // 2 weeks
        {d(2025, 1, 1), d(2025, 6, 30), 180, 28000},    // 4 weeks
        {d(2024, 2, 10), d(2024, 3, 31), 50, 14000},    // February's 20 days, March's 30
    };
    for (const auto &c : cases) {
        EXPECT_EQ(prTzmntIhbarGun_int(c.start, c.end), c.days) << c.days;
        EXPECT_DOUBLE_EQ(puTzmntIhbar_dbl(c.start, c.end, 1000), c.pay) << c.days;
    }
}

class TazminatEk : public PrsDbTest
{
protected:
    Taxpayers taxpayers() const override
    {
        return {{4, QStringLiteral("ABC"), 2025}, {4, QStringLiteral("XYZ"), 2025}, {4, QStringLiteral("ABC"), 2024}};
    }
    void SetUp() override
    {
        PrsDbTest::SetUp();
        // A fatal assertion or a skip in the base set-up returns from that function alone, so it
        // is tested here before the data root is used.
        if (HasFatalFailure() || IsSkipped())
            return;
        previous = quxor::testing::DataRootBuilder::yearFile(root(), {4, QStringLiteral("ABC"), 2024});
        current = quxor::testing::DataRootBuilder::yearFile(root(), {4, QStringLiteral("ABC"), 2025});
        QString why;
        const ServiceDb::Connection old = ServiceDb::resolve(ServiceDb::DbRef(previous), nullptr, &why);
        ASSERT_TRUE(old) << why.toStdString();
        int id = 1;
        // 2024: 100 a month and 10 more in December; 2025: 200 a month.
        for (int m = 1; m <= 12; ++m)
            run(old, QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay], [Kasa Tazminatı], "
                                    "EkOdeme_03 ) VALUES ( ?, 'P1', ?, 100, ? )"),
                {id++, m, m == 12 ? 10.0 : 0.0});
        // June gets a row too, although it is the leaving month: the expected sums stop at May, so
        // a June counted by mistake would show.
        for (int m = 1; m <= 6; ++m)
            run(QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay], [Aile (Eş) Yardımı], "
                               "[Aylık Yemek Bedeli] ) VALUES ( ?, 'P1', ?, 150, 50 )"),
                {id++, m});
        // Another employee's rows count for nobody else.
        run(QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay], [Kasa Tazminatı] ) "
                           "VALUES ( 99, 'P2', 3, 5000 )"));
    }
    QString previous, current;
};

// The counted months and the extra amount are summed, divided by 365 and rounded: (610 + 1,000 +
// 190) / 365 = 4.93, and (800 + 190) / 365 = 2.71.
TEST_P(TazminatEk, DailyAddOnOfThePastYearsBenefits)
{
    qx::ScriptedMessages box;
    struct Case { double start, end; QString prev; double addOn; } cases[] = {
        // Leaving on 15 June: July to December 2024 (610) and January to May (1,000), plus 190.
        {d(2020, 1, 1), d(2025, 6, 15), previous, 4.93},
        // Joined on 10 January: January left out (800 + 190).
        {d(2025, 1, 10), d(2025, 6, 15), previous, 2.71},
    };
    for (const auto &c : cases) {
        const Amount a = puTzmntEkGunluk_dbl(QStringLiteral("P1"), c.start, c.end, 190, c.prev, current, 2025);
        ASSERT_TRUE(a.ok) << a.error.toStdString();
        EXPECT_DOUBLE_EQ(a.value, c.addOn) << c.start;
    }
    EXPECT_EQ(box.count(), 0);
    // Without the previous year's file: said, and the current year alone (1,000 + 190).
    const Amount alone = puTzmntEkGunluk_dbl(QStringLiteral("P1"), d(2020, 1, 1), d(2025, 6, 15), 190,
                                             previous + QStringLiteral("x"), current, 2025);
    // A previous-year file that cannot be found is no failure. The result stays ok with 1,190 /
    // 365 = 3.26, and one message names the year before the working year.
    ASSERT_TRUE(alone.ok) << alone.error.toStdString();
    EXPECT_DOUBLE_EQ(alone.value, 3.26);
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.lastText(), QStringLiteral("'2024' yılı dosyası YOK!..."));
    EXPECT_EQ(box.shown().last().timeoutSeconds, 2);
    EXPECT_EQ(box.shown().last().icon, qx::IconCritical);
    // Nothing at all: 0.
    const Amount none = puTzmntEkGunluk_dbl(QStringLiteral("P9"), d(2025, 1, 10), d(2025, 6, 15), 0, previous, current, 2025);
    ASSERT_TRUE(none.ok);
    EXPECT_DOUBLE_EQ(none.value, 0);
}

QUXOR_ENGINE_SUITE(TazminatEk);

}  // namespace
