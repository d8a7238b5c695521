#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"

#include <QtCore/QDate>
#include <gtest/gtest.h>

using namespace mdlOlmazsaOlmaz;

// Working month and year are module-wide; every test starts and ends without them.
class DateRepair : public ::testing::Test
{
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset()
    {
        gTrhOnarAy_Set(0);
        gTrhOnarYil_Set(0);
    }
};
namespace {

QDate repaired(const QVariant &v, bool force = false)
{
    const QVariant r = gdtTrhOnar(v, force);
    return r.isValid() ? r.toDate() : QDate();
}
}  // namespace

TEST_F(DateRepair, TextsWithoutWorkingPeriod)
{
    const QDate today = QDate::currentDate();
    struct Case { const char *text; QDate want; };
    const Case cases[] = {
        {"5.3.24", {2024, 3, 5}},          {"010399", {1999, 3, 1}},
        {"31.2.2023", {2023, 3, 3}},       {"15", {today.year(), today.month(), 15}},
        {"15.6", {today.year(), 6, 15}},   {"1506", {today.year(), 6, 15}},
        {"15 06 2021", {2021, 6, 15}},     {"15-06-2021", {2021, 6, 15}},
        {"15/06/2021", {2021, 6, 15}},     {"15,06,2021", {2021, 6, 15}},
        {"15..06...2021", {2021, 6, 15}},  {" 15 / 6 / 21 ", {2021, 6, 15}},
        {"1.1.49", {2049, 1, 1}},          {"1.1.50", {1950, 1, 1}},
        {"1.1.99", {1999, 1, 1}},          {"1.1.01", {2001, 1, 1}},
        {"1.1.1901", {1901, 1, 1}},        {"01012024", {2024, 1, 1}},
        {"29.2.2024", {2024, 2, 29}},      {"29.2.2023", {2023, 3, 1}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(repaired(QString::fromUtf8(c.text)), c.want) << c.text;
    EXPECT_EQ(repaired(QStringLiteral("*")), today);
}

TEST_F(DateRepair, EmptyAndGarbageGiveEmpty)
{
    for (const char *t : {"", "   ", "abc", "32.1.2024", "0.1.2024", "1.13.2024", "1.0.2024", "12.ab.2024",
                          "1.1.1800", "1.2.3.4", "123456789", "-", "..", "1.1.123"}) {
        EXPECT_FALSE(gdtTrhOnar(QString::fromUtf8(t), false).isValid()) << t;
    }
    EXPECT_FALSE(gdtTrhOnar(QVariant(), false).isValid());
    EXPECT_FALSE(gdtTrhOnar(QVariant(QMetaType::fromType<QString>()), true).isValid());
}

TEST_F(DateRepair, WorkingMonthAndYearFillMissingParts)
{
    gTrhOnarAy_Set(4);
    gTrhOnarYil_Set(2022);
    EXPECT_EQ(repaired(QStringLiteral("7")), QDate(2022, 4, 7));
    EXPECT_EQ(repaired(QStringLiteral("7.9")), QDate(2022, 9, 7));
    EXPECT_EQ(repaired(QStringLiteral("7.9.2019")), QDate(2019, 9, 7));
    // Forced: the working year replaces a written one, including a date value's.
    EXPECT_EQ(repaired(QStringLiteral("7.9.2019"), true), QDate(2022, 9, 7));
    EXPECT_EQ(repaired(QDate(2019, 2, 28), true), QDate(2022, 2, 28));
    EXPECT_EQ(repaired(QStringLiteral("29.2.2024"), true), QDate(2022, 3, 1));
    EXPECT_EQ(repaired(QStringLiteral("31.2.2024"), true), QDate(2022, 3, 3));
    // Out-of-range setters change nothing.
    gTrhOnarAy_Set(13);
    gTrhOnarAy_Set(-1);
    EXPECT_EQ(giTrhOnarAy(), 4);
    gTrhOnarAy_Set(0);
    EXPECT_EQ(repaired(QStringLiteral("7")).month(), QDate::currentDate().month());
}

TEST_F(DateRepair, ForcedYearWithoutWorkingYearKeepsTheYear)
{
    EXPECT_EQ(repaired(QStringLiteral("7.9.2019"), true), QDate(2019, 9, 7));
}

TEST(TimeRepair, PartsLimitsAndSeparators)
{
    using mdlOlmazsaOlmaz::gsSaatOnar;
    struct Case { const char *text; bool h, m, s; const char *want; };
    const Case cases[] = {
        {"8.5", true, true, false, "08:05"},     {"08:05:09", true, true, true, "08:05:09"},
        {"25,70", true, true, false, "23:59"},   {"1230", true, true, false, "12:30"},
        {"7-3-2", false, true, true, "03:02"},   {"13 45", true, false, false, "13"},
        {"", true, true, true, ""},              {"  ", true, true, false, ""},
        {"x", true, true, false, "00:00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(gsSaatOnar(QString::fromUtf8(c.text), c.h, c.m, c.s), QString::fromUtf8(c.want)) << c.text;
    EXPECT_EQ(gsSaatOnar(QDateTime(QDate(2024, 1, 1), QTime(9, 7, 5)), true, true, true), QStringLiteral("09:07:05"));
    EXPECT_DOUBLE_EQ(mdlOlmazsaOlmaz::gTime_To_Double(QStringLiteral("07:30")), 7.5);
    EXPECT_DOUBLE_EQ(mdlOlmazsaOlmaz::gTime_To_Double(QStringLiteral("01:20")), 1.33);
    EXPECT_DOUBLE_EQ(mdlOlmazsaOlmaz::gTime_To_Double(QString()), 0.0);
}
