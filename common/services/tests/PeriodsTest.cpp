/*
 * Tests the date rules of the working period: how a month and the firm's dates make up the
 * permitted window, how typed or stored dates are pulled into it, and which default month, voucher
 * filter and quarter range follow. The window is global state behind MinMaxDate(), so the fixture
 * resets the module before each test and load() fills the window without a database. Later calls
 * read that window or the firm values set by the test, so loading has to come first.
 */
#include "ServicesTestSupport.h"

#include <gtest/gtest.h>

using namespace MdlQuxorGenel;

namespace {

QDate d(int y, int m, int dd) { return QDate(y, m, dd); }

// The window loaded from firm dates; light run mode keeps the repair from
// reloading it from a database.
class PeriodWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        svctest::resetModule();
        setRunMode(1);
    }
    void load(int month, QDate first, QDate last, QDate official = QDate())
    {
        // The month goes in before the apply call, which works out the bounds from it and may
        // correct it. Month 0 stands for the whole firm period, and an invalid official date is
        // passed as null.
        MinMaxDate().month = qint16(month);
        MinMaxDateApply(qx::dayNumber(first), qx::dayNumber(last),
                        official.isValid() ? QVariant(qx::dayNumber(official)) : qx::vbNull());
    }
};

TEST_F(PeriodWindow, MonthWindowAndClamping)
{
    load(3, d(2024, 1, 1), d(2024, 12, 31));
    EXPECT_EQ(MinMaxDate().minDate, svctest::day(2024, 3, 1));
    EXPECT_EQ(MinMaxDate().maxDate, svctest::day(2024, 3, 31));
    EXPECT_EQ(MinMaxDate().officialDate, 0);

    // December is checked separately because the month after it lies in the next year; the window
    // must still end on 31 December.
    load(12, d(2024, 1, 1), d(2024, 12, 31));
    EXPECT_EQ(MinMaxDate().maxDate, svctest::day(2024, 12, 31));

    // a month outside the firm period is pulled into it
    load(2, d(2024, 4, 1), d(2024, 9, 30));
    // The month itself is corrected, not just the bounds: 2 becomes 4 for a firm period from April
    // to September, and 11 becomes 9 below.
    EXPECT_EQ(MinMaxDate().month, 4);
    load(11, d(2024, 4, 1), d(2024, 9, 30));
    EXPECT_EQ(MinMaxDate().month, 9);
    EXPECT_EQ(MinMaxDate().maxDate, svctest::day(2024, 9, 30));
}

TEST_F(PeriodWindow, RepairOrder)
{
    load(3, d(2024, 1, 1), d(2024, 12, 31));
    // Dates are completed first and then limited to March 2024. "5" is read as 5 March, 20 May is
    // cut to 31 March and 1 January is raised to 1 March. For numbers, a fraction such as 0.75 is
    // a time of day and is dropped.
    struct Case {
        QVariant typed;
        QDate expected;
    } monthCases[] = {
        {QStringLiteral("5"), d(2024, 3, 5)},
        {QStringLiteral("20.05.2024"), d(2024, 3, 31)},
        {QStringLiteral("01.01.2024"), d(2024, 3, 1)},
        {QStringLiteral("17.03"), d(2024, 3, 17)},
        {QVariant(QDate(2024, 3, 9)), d(2024, 3, 9)},
        {QVariant(int(svctest::day(2024, 3, 12))), d(2024, 3, 12)},
        // stored dates as the data layer returns them: double and 64-bit day numbers
        {QVariant(svctest::day(2024, 3, 13)), d(2024, 3, 13)},
        {QVariant(svctest::day(2024, 3, 14) + 0.75), d(2024, 3, 14)},
        {QVariant(qlonglong(svctest::day(2024, 3, 15))), d(2024, 3, 15)},
        {QVariant(float(svctest::day(2024, 3, 16))), d(2024, 3, 16)},
    };
    for (const Case &c : monthCases)
        EXPECT_EQ(gdtTrhONAR_MinMax(c.typed, false), c.expected) << c.typed.toString().toStdString();

    // today's day and month moved into the working year, then into March
    const QDate today = QDate::currentDate();
    const QDate movedToday(2024, today.month(), std::min(today.day(), QDate(2024, today.month(), 1).daysInMonth()));
    // Works out the expected date by the same rule, so the test holds on whatever day it runs. Run
    // on a 12 August, the date moves to 12 August 2024, lies past March and ends as 31 March.
    const QDate expectedNull = movedToday < d(2024, 3, 1) ? d(2024, 3, 1)
                               : movedToday > d(2024, 3, 31) ? d(2024, 3, 31) : movedToday;
    EXPECT_EQ(gdtTrhONAR_MinMax(qx::vbNull(), false), expectedNull);

    // the calendar year of today typed in full is read as the working year
    const QString thisYear = QStringLiteral("10.03.") + QString::number(today.year());
    EXPECT_EQ(gdtTrhONAR_MinMax(thisYear, false), d(2024, 3, 10));
}

TEST_F(PeriodWindow, OfficialPrintDateIsExcludedOnlyWhenAsked)
{
    load(0, d(2024, 1, 1), d(2024, 12, 31), d(2024, 3, 31));
    // When asked to respect the official print date of 31 March, the lower bound is the day after
    // it, so 15 March is raised to 1 April. Without that request the date stays.
    EXPECT_EQ(gdtTrhONAR_MinMax(QStringLiteral("15.03.2024"), true), d(2024, 4, 1));
    EXPECT_EQ(gdtTrhONAR_MinMax(QStringLiteral("15.03.2024"), false), d(2024, 3, 15));
    EXPECT_EQ(gdtTrhONAR_MinMax(QStringLiteral("02.02.2025"), false), d(2024, 2, 2)) << "the working year is forced";
    EXPECT_EQ(gdtTrhONAR_MinMax(QString(), false), d(2024, 1, 1)) << "an empty text ends on the lower bound";
}

TEST_F(PeriodWindow, WindowTests)
{
    load(0, d(2024, 1, 1), d(2024, 12, 31), d(2024, 3, 31));
    // The official print date itself is already closed; the first open day is the one after it.
    // The upper bound counts as inside.
    EXPECT_FALSE(gf_bln_MinMaxDateIn(QDate(2024, 3, 31)));
    EXPECT_TRUE(gf_bln_MinMaxDateIn(QDate(2024, 4, 1)));
    EXPECT_TRUE(gf_bln_MinMaxDateIn(QDate(2024, 12, 31)));
    EXPECT_FALSE(gf_bln_MinMaxDateIn(QDate(2025, 1, 1)));
    // Loaded again without an official date, so the window starts at the firm's first day once
    // more.
    load(0, d(2024, 1, 1), d(2024, 12, 31));
    EXPECT_TRUE(gf_bln_MinMaxDateIn(QDate(2024, 1, 1)));

    // Supplies the firm's dates by name. Its period ends on 30 June while the loaded window runs
    // to December, so refusing 1 July shows that the answer comes from this function and not from
    // the window.
    auto firm = [](const QString &name) -> QVariant {
        if (name == QStringLiteral("İlk Tarih"))
            return QDate(2024, 1, 1);
        if (name == QLatin1String("Son Tarih"))
            return QDate(2024, 6, 30);
        return QVariant();   // no official print date
    };
    EXPECT_TRUE(gf_bln_DateInFirmPeriod(QDate(2024, 1, 1), firm));
    EXPECT_TRUE(gf_bln_DateInFirmPeriod(QDate(2024, 6, 30), firm));
    EXPECT_FALSE(gf_bln_DateInFirmPeriod(QDate(2024, 7, 1), firm));
}

TEST_F(PeriodWindow, DefaultMonth)
{
    auto values = std::make_shared<FirmValues>();
    values->Add(QStringLiteral("İlk Tarih"), QDate(2024, 3, 1));
    values->Add(QStringLiteral("Son Tarih"), QDate(2024, 10, 31));
    values->Add(QStringLiteral("Resmi Döküm Tarihi"), QDate(2024, 5, 31));
    setFirmValues(values);
    // Month 0, the whole period, is left alone, while the others are limited to March through
    // October: 1 becomes 3 and 12 becomes 10.
    EXPECT_EQ(MinMaxDateDefMonth(0, false), 0);
    EXPECT_EQ(MinMaxDateDefMonth(1, false), 3);
    EXPECT_EQ(MinMaxDateDefMonth(12, false), 10);
    EXPECT_EQ(MinMaxDateDefMonth(4, true), 5) << "the official print date's month stays selectable";
    EXPECT_EQ(MinMaxDateDefMonth(5, true), 5);

    // Payroll takes its period from the employer's start and leaving dates. An empty leaving date
    // means no upper limit, so month 12 stays.
    svctest::resetModule(4);
    auto employer = std::make_shared<FirmValues>();
    employer->Add(QStringLiteral("İşe Başlama Tarihi"), QDate(2021, 6, 15));
    employer->Add(QStringLiteral("İşi Bırakma Tarihi"), QString());
    setFirmValues(employer);
    // The start in 2021 lies before the working year and does not restrict it, so the lower limit
    // is January. Moved to June 2024 below, the same request gives 6.
    EXPECT_EQ(MinMaxDateDefMonth(0, false), 1) << "payroll clamps month 0 to the first month of the year";
    EXPECT_EQ(MinMaxDateDefMonth(12, false), 12);
    employer->setValue(QStringLiteral("İşe Başlama Tarihi"), QDate(2024, 6, 15));
    EXPECT_EQ(MinMaxDateDefMonth(0, false), 6);
}

TEST_F(PeriodWindow, ControlledVoucherFilters)
{
    // An invalid value or an empty text leaves that side open, and with both ends given the filter
    // uses BETWEEN. Dates turn into day numbers: 1 January 2024 is 45292 and 1 April, 91 days on,
    // is 45383. The trailing space belongs to the text.
    struct Case {
        QVariant from, to;
        const char *date;
    } cases[] = {
        {QVariant(), 45383, "( Kontrol=-1 ) AND ( Tarih<=45383 ) "},
        {QString(), 45383, "( Kontrol=-1 ) AND ( Tarih<=45383 ) "},
        {45292, QVariant(), "( Kontrol=-1 ) AND ( Tarih>=45292 ) "},
        {QDate(2024, 1, 1), QDate(2024, 4, 1), "( Kontrol=-1 ) AND ( Tarih BETWEEN 45292 AND 45383 ) "},
    };
    for (const Case &c : cases) {
        QString date, voucher;
        puMuhMacDacWhere4dates(c.from, c.to, date, voucher);
        EXPECT_EQ(date.toStdString(), c.date);
        // The voucher filter wraps the very same date condition in a subquery on the voucher
        // heads, so the two cannot select different periods.
        EXPECT_EQ(voucher, QStringLiteral("( YevmiyeRowID IN ( SELECT RowID FROM MUH_YevmiyeAna WHERE ") +
                               QString::fromUtf8(c.date) + QStringLiteral(" ) ) "));
    }
}

TEST_F(PeriodWindow, FilingPeriodAndQuarterWindow)
{
    auto values = std::make_shared<FirmValues>();
    values->Add(QStringLiteral("Kdv Dönem"), 1);
    values->Add(QStringLiteral("Stopaj Dönem"), 0);
    setFirmValues(values);
    // Indexed by declaration kind: 0, 2 and 4 give 1, the value of the Kdv period, and 1, 3 and 5
    // give 0, that of the Stopaj period.
    const int expected[] = {1, 0, 1, 0, 1, 0};
    for (qint32 kind = 0; kind <= 5; ++kind) {
        // A separate variable goes into the call, so the loop counter cannot be changed by it.
        qint32 k = kind;
        EXPECT_EQ(BynDnmGet(k), expected[kind]) << kind;
    }
    QDate a, b;
    // The range runs from the start of the year to the end of the quarter, not over the quarter
    // alone: quarter 2 gives 1 January to 30 June, and quarter 4 ends on 31 December.
    gDonemMinMaxTarih(2, a, b);
    EXPECT_EQ(a, d(2024, 1, 1));
    EXPECT_EQ(b, d(2024, 6, 30));
    gDonemMinMaxTarih(4, a, b);
    EXPECT_EQ(b, d(2024, 12, 31));
}

}  // namespace
