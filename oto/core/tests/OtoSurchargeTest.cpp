// The late-payment surcharge: month steps from the due date at the rate of
// the day each begins, the last part shorter than a month by the day where
// the rate has a daily figure, month-number rules of the old ranges, the
// 1989–1993 capitalisation, and the rates the common database ships.
#include "oto/core/MdlOtoGecikme.h"
#include "oto/core/tests/OtoTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using MdlOto::GecikmeOrani;
using MdlOto::GecikmeTablosu;
using MdlOto::MdlOtoGecikme;

namespace {

// The older table of ranges (1.95 % from 18.11.2009 on, by the day from
// 02.03.2005), as a fixture whose worked cases are known.
std::shared_ptr<const GecikmeTablosu> oldTable()
{
    // A daily figure of -1 means the range has none, and a part of a month then counts as a whole
    // one. The last column gives rates for month numbers of the delay: "1-3=10,4-6=8" charges
    // months 1 to 3 at 10 and 4 to 6 at 8, and the remaining months take the range's monthly rate.
    const struct {
        const char *from;
        double monthly, daily;
        const char *months;
    } rows[] = {{"01.01.1900", 2, -1, "1=10"},       {"01.01.1981", 3, -1, "1=10"},   {"01.03.1984", 4, -1, "1=10"},
                {"01.09.1985", 5, -1, "1=10,2-6=7"}, {"01.06.1988", 6, -1, "1-3=10,4-6=8"},
                {"01.01.1989", 7, -1, "1-4=10"},     {"01.01.1990", 7, -1, ""},       {"30.12.1993", 9, -1, ""},
                {"08.03.1994", 12, -1, ""},          {"31.08.1995", 10, -1, ""},      {"01.02.1996", 15, -1, ""},
                {"09.07.1998", 12, -1, ""},          {"21.01.2000", 6, -1, ""},       {"02.12.2000", 5, -1, ""},
                {"29.03.2001", 10, -1, ""},          {"31.01.2002", 7, -1, ""},       {"12.11.2003", 4, -1, ""},
                {"02.03.2005", 3, 3.0 / 30, ""},     {"21.04.2006", 2.5, 0.0834, ""}, {"18.11.2009", 1.95, 0.065, ""}};
    QList<GecikmeOrani> list;
    for (const auto &r : rows) {
        GecikmeOrani g;
        g.from = dmy(r.from);
        g.monthly = r.monthly;
        g.daily = r.daily;
        // EXPECT rather than ASSERT, as this function returns a value and ASSERT may stand only in
        // one returning void.
        EXPECT_TRUE(GecikmeTablosu::parseMonths(QString::fromLatin1(r.months), &g.months)) << r.from;
        list << g;
    }
    auto t = std::make_shared<GecikmeTablosu>();
    EXPECT_TRUE(t->setRows(list));
    return t;
}

// A worked case: due and payment day as dd.MM.yyyy text, and the surcharge expected in money, not
// in percent.
struct Case {
    const char *name, *due, *paid;
    double principal;
    bool capitalise;
    double surcharge;
};

void expectCases(const std::shared_ptr<const GecikmeTablosu> &table, std::initializer_list<Case> cases)
{
    const MdlOtoGecikme calc(table);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Start values that no calculation yields, so the checks can tell a result that was set
        // from one left alone. The surcharge has to be set even when it is 0.
        double rate = -7, surcharge = -1;
        const double total = calc.GecZamHesapla(QString::fromLatin1(c.due), QString::fromLatin1(c.paid), c.principal,
                                                c.capitalise, rate, surcharge);
        EXPECT_NEAR(surcharge, c.surcharge, 1e-9);
        EXPECT_NEAR(total, c.principal + c.surcharge, 1e-9);
        // The rate is the surcharge as a percentage of the principal, 48.75 on 1000 being 4.875.
        // With no surcharge or no principal there is nothing to divide, and the caller's value
        // stays.
        if (c.surcharge > 0 && c.principal > 0)
            EXPECT_NEAR(rate, c.surcharge / c.principal * 100, 1e-9);
        else
            EXPECT_EQ(rate, -7) << "the caller's rate stays";
    }
}

TEST(OtoSurcharge, TheWorkedCasesOfTheOlderTable)
{
    // First case: steps to 10.04 and 10.05 at 1.95 % give 39, and 15 days at 0.065 % give 9.75,
    // together 48.75. Capitalised case: six months of 1990 at 7 % make 420, which joins the
    // principal for the three months counted to 1991; 3 × 7 % of 1420 is 298.20, and the sum
    // 718.20.
    expectCases(oldTable(), {
        {"two whole steps and 15 days", "10.03.2010", "25.05.2010", 1000, false, 48.75},
        // The last step begins in May: its 20 days are counted by the day.
        {"a fraction beginning the month before", "26.03.2010", "15.06.2010", 1000, false, 52.00},
        {"2.5 % and 5 days at 0.0834", "15.01.2008", "20.03.2008", 1000, false, 54.17},
        {"month ends, the last 15 days by the day", "31.01.2011", "15.04.2011", 1000, false, 48.75},
        {"steps keep the shorter day", "30.01.2010", "29.05.2010", 1000, false, 78.65},
        {"capitalised 1990 into 1991", "15.06.1990", "15.03.1991", 1000, true, 718.20},
        {"not capitalised", "15.06.1990", "15.03.1991", 1000, false, 630.00},
    });
}

TEST(OtoSurcharge, EdgesOfStepsRangesAndFractions)
{
    // The day on which a step begins picks its rate, so one day's difference at 30.12.1993 turns
    // 70 into 90. From 12.11.2004 the whole step costs 40, and the 8 days left cost another 40
    // because that range has no daily figure.
    expectCases(oldTable(), {
        {"paid on a step", "10.03.2010", "10.05.2010", 1000, false, 39.00},
        {"a month beginning 30.12.1993 takes 9", "30.12.1993", "15.01.1994", 1000, false, 90.00},
        {"one beginning 29.12.1993 takes 7, whole", "29.12.1993", "15.01.1994", 1000, false, 70.00},
        {"month-end steps from 29.02.2012", "29.02.2012", "30.04.2012", 1000, false, 39.00},
        {"capitalisation after 1993 adds nothing", "15.06.1995", "15.03.1996", 1000, true, 1010.00},
        // 10 (month 1), 4, 4 in range 3, then 7, 7, 7 (months 4-6) and 5 in range 4.
        {"month numbers over the whole delay", "01.06.1985", "01.01.1986", 1000, false, 440.00},
        {"a step under range 17 counts whole", "12.11.2004", "20.12.2004", 1000, false, 80.00},
        {"1 day", "10.05.2010", "11.05.2010", 1000, false, 0.65},
        {"29 days", "10.05.2010", "08.06.2010", 1000, false, 18.85},
        {"30 days are a whole month", "10.05.2010", "09.06.2010", 1000, false, 19.50},
        {"principal 0", "10.03.2010", "25.05.2010", 0, false, 0},
        {"paid on the due day", "10.03.2010", "10.03.2010", 1000, false, 0},
        {"paid before the due day", "10.03.2010", "01.03.2010", 1000, false, 0},
    });
}

TEST(OtoSurcharge, MonthStepsAndMonthEnds)
{
    // With monthEnd set, a step lands on the last day of the next month, so 30.04 follows 31.03.
    // Without it the day number is kept but cut to the shorter month, and it is not regained:
    // 30.01 goes to 28.02 and then to 28.03.
    const struct {
        const char *from;
        bool monthEnd;
        const char *next;
    } steps[] = {{"29.02.2012", true, "31.03.2012"}, {"31.03.2012", true, "30.04.2012"}, {"28.02.2013", true, "31.03.2013"},
                 {"30.01.2010", false, "28.02.2010"}, {"28.02.2010", false, "28.03.2010"}, {"31.12.1993", false, "31.01.1994"}};
    for (const auto &s : steps) {
        SCOPED_TRACE(s.from);
        EXPECT_EQ(MdlOtoGecikme::NextMonth(dmy(s.from), s.monthEnd), dmy(s.next));
    }
    EXPECT_EQ(MdlOtoGecikme::LastDayOfMonth(dmy("15.02.2024")), dmy("29.02.2024"));
    // The last day of a month gives itself, not the end of the next month.
    EXPECT_EQ(MdlOtoGecikme::LastDayOfMonth(dmy("28.02.2013")), dmy("28.02.2013"));
}

// Each calculation keeps its own capitalisation table: a delay counted on
// the object meanwhile changes neither its result nor its table.
TEST(OtoSurcharge, TheCapitalisationTableIsTheCalculationsOwn)
{
    MdlOtoGecikme calc(oldTable());
    // AccountDelay counts on the object and fills its table; 420 of the 630 are marked for adding
    // to the principal.
    EXPECT_NEAR(calc.AccountDelay(dmy("15.06.1990"), dmy("15.03.1991"), 1000), 630.0, 1e-9);
    ASSERT_TRUE(calc.kapital().marked[2]);
    EXPECT_NEAR(calc.kapital().amount[2], 420.0, 1e-9) << "June to November 1990 into 1991";
    double rate = 0, surcharge = 0;
    (void)calc.GecZamHesapla(dmy("15.06.1990"), dmy("15.03.1991"), 1000, true, rate, surcharge);
    EXPECT_NEAR(surcharge, 718.20, 1e-9);
    EXPECT_NEAR(calc.kapital().amount[2], 420.0, 1e-9) << "the calculation left the object's table alone";
    // Being const, this object also shows that the calculation changes nothing in it, and that it
    // needs no AccountDelay call before it.
    const MdlOtoGecikme other(oldTable());
    (void)other.GecZamHesapla(dmy("15.06.1990"), dmy("15.03.1991"), 1000, true, rate, surcharge);
    EXPECT_NEAR(surcharge, 718.20, 1e-9);
}

TEST(OtoSurcharge, ABadRateTableIsRefusedWithItsRow)
{
    QList<GecikmeOrani::AyKurali> rules;
    // One unreadable part refuses the whole rule text, even after a good one; so does a range that
    // runs backwards.
    EXPECT_FALSE(GecikmeTablosu::parseMonths(QStringLiteral("1=10,x"), &rules));
    EXPECT_FALSE(GecikmeTablosu::parseMonths(QStringLiteral("6-2=7"), &rules));
    GecikmeOrani a, b;
    // Two ranges starting on the same day would leave the rate of that day open, so the table is
    // refused and the message names the date.
    a.from = b.from = dmy("01.01.2020");
    GecikmeTablosu t;
    QString error;
    EXPECT_FALSE(t.setRows({a, b}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("01.01.2020"))) << error.toStdString();
    b.from = QDate();
    EXPECT_FALSE(t.setRows({b}, &error));
    // Neither refusal has left rows in the table; a row without a valid start date is refused as
    // well.
    EXPECT_TRUE(t.isEmpty());
}

// The common database's rates, read on either engine.
class OtoSurchargeRates : public OtoDbTest
{
};

TEST_P(OtoSurchargeRates, TheShippedRatesCountEachDecisionFromItsDay)
{
    QString error;
    const auto table = MdlOto::ortakGecikmeTablosu(&error, true);
    ASSERT_TRUE(table) << error.toStdString();
    // rowOf gives the range in force on a day. The day before a change and the day itself are both
    // asked for, which shows that a decision counts from its own day on.
    const GecikmeOrani *r = table->rowOf(dmy("12.11.2025"));
    ASSERT_TRUE(r);
    EXPECT_DOUBLE_EQ(r->monthly, 4.5);
    EXPECT_DOUBLE_EQ(r->daily, 0.15);
    ASSERT_TRUE(r = table->rowOf(dmy("13.11.2025")));
    EXPECT_DOUBLE_EQ(r->monthly, 3.7);
    EXPECT_TRUE(r->source.contains(QStringLiteral("10556"))) << r->source.toStdString();
    // The shipped table starts 1.95 % one day later than the fixture above, so the two cannot
    // stand in for each other in cases around this date.
    ASSERT_TRUE(r = table->rowOf(dmy("18.11.2009")));
    EXPECT_DOUBLE_EQ(r->monthly, 2.5) << "1.95 % runs from 19.11.2009";
    ASSERT_TRUE(r = table->rowOf(dmy("01.01.1986")));
    EXPECT_EQ(r->months.size(), 2);
    // A daily figure has to be a thirtieth of the monthly rate, not below it and less than 0.0001
    // above: 2.5 / 30 is 0.08333, so 0.0834 passes. Ranges with a negative figure have none and
    // are passed over.
    for (const GecikmeOrani &row : table->rows())
        if (row.daily >= 0) {
            SCOPED_TRACE(row.from.toString().toStdString());
            EXPECT_GE(row.daily, row.monthly / 30 - 1e-9);
            EXPECT_LT(row.daily, row.monthly / 30 + 0.0001);
        }
    // Across a decision each part keeps the rate of the day it begins: the step from 01.11.2025
    // costs 45 at 4.5 %, though the rate falls during it, and the 19 days from 01.12.2025 at the
    // lower rate bring the other 23.45.
    expectCases(table, {
        // 7 + 7 (2002/3550), 4, 4, 4 (2003/6345, 5035), then 29.02 to 05.03.2004 by the day.
        {"the last five days of 2004 by the day", "30.09.2003", "05.03.2004", 1000, false, 266.67},
        {"4.5 % and 5 days at 0.15", "15.01.2025", "20.03.2025", 1000, false, 97.50},
        {"across the 13.11.2025 decision", "01.11.2025", "20.12.2025", 1000, false, 68.45},
        {"1.95 % from 19.11.2009", "19.11.2009", "19.12.2009", 1000, false, 19.50},
        {"2.5 % on 18.11.2009", "18.11.2009", "18.12.2009", 1000, false, 25.00},
    });
}

QUXOR_ENGINE_SUITE(OtoSurchargeRates);

}  // namespace
