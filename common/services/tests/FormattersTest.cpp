/*
 * Checks the helpers that clean identity numbers and turn amounts, periods and versions into text,
 * all without a database. The period and quarter functions fill in what the caller leaves out from
 * shared module state, so each test starts from a reset module.
 */
#include "common/services/MdlQuxorGenel_Formatters.h"
#include "ServicesTestSupport.h"

#include <gtest/gtest.h>

using namespace MdlQuxorGenel;

namespace {

class Formatters : public ::testing::Test
{
protected:
    // The period test expects year 2024 and month 0 at its start and then sets the month to 11,
    // which must not leak into another test.
    void SetUp() override { svctest::resetModule(); }
};

TEST_F(Formatters, IdentityPairCheck)
{
    // Both texts are changed in place: blanks are removed even when the pair is refused, so "  "
    // comes back empty with code 4. A bad second number gives 3 when it stands alone, but 1 beside
    // a good first one.
    struct Case {
        const char *vk, *tc;
        int code;
        const char *vkClean;
    } cases[] = {
        {"123 456 7890", "", 0, "1234567890"},
        {"1234567890", "12345678901", 0, "1234567890"},
        {"12345A7890", "", 2, "12345A7890"},
        {"", "1234567890X", 3, ""},
        {"", "12345678901", 0, ""},
        {"123456789", "", 1, "123456789"},
        {"1234567890", "1234567890X", 1, "1234567890"},
        {"", "", 4, ""},
        {"  ", " ", 4, ""},
    };
    for (const Case &c : cases) {
        QString vk = QString::fromUtf8(c.vk), tc = QString::fromUtf8(c.tc);
        EXPECT_EQ(Checked_VrgNo_TCKNo(vk, tc), c.code) << c.vk << " / " << c.tc;
        EXPECT_EQ(vk.toStdString(), c.vkClean);
        EXPECT_FALSE(tc.contains(QLatin1Char(' ')));
    }
}

TEST_F(Formatters, LiraAndKurusSplit)
{
    // Amounts are rounded to two places on their decimal value: 2.675 gives 68 kuruş although its
    // binary form lies slightly below. Zero, and -0.004 which rounds to it, leave both texts
    // empty.
    struct Case {
        double value;
        const char *lira, *kurus;
    } cases[] = {
        {1234.5, "1.234", "50"}, {0, "", ""},        {0.5, "", "50"},     {-12.34, "-12", "34"},
        {7, "7", "00"},          {1234567.891, "1.234.567", "89"}, {2.675, "2", "68"},
        // an amount under one lira keeps its sign
        {-0.5, "-", "50"},       {-0.004, "", ""},
    };
    for (const Case &c : cases) {
        QString lira, kurus;
        gYTL_Kurus(c.value, lira, kurus);
        EXPECT_EQ(lira.toStdString(), c.lira) << c.value;
        EXPECT_EQ(kurus.toStdString(), c.kurus) << c.value;
    }
    EXPECT_EQ(gYTL_Kurus_Format(0), QStringLiteral("     "));
    EXPECT_EQ(gYTL_Kurus_Format(1234.5), QStringLiteral("1.234   50"));
}

TEST_F(Formatters, PeriodVersionAndQuarterTexts)
{
    // A zero year or month is taken from the module state; given values win.
    EXPECT_EQ(gsDonemAyYil_str(0, 0), QStringLiteral("2024.00"));
    EXPECT_EQ(gsDonemAyYil_str(2023, 3), QStringLiteral("2023.03"));
    MinMaxDate().month = 11;
    EXPECT_EQ(gsDonemAyYil_str(0, 0), QStringLiteral("2024.11"));

    const double ends[] = {svctest::day(2024, 3, 31), svctest::day(2024, 6, 30), svctest::day(2024, 9, 30),
                           svctest::day(2024, 12, 31)};
    for (int q = 1; q <= 4; ++q)
        EXPECT_EQ(gdtCeyrekSonu(q), ends[q - 1]) << q;

    // The parts are padded to 2, 2 and 4 digits. The empty version reads as zeros and also clears
    // this application-wide value for later tests.
    QCoreApplication::setApplicationVersion(QStringLiteral("1.2.345"));
    EXPECT_EQ(gsAppVersion_str(), QStringLiteral("01.02.0345"));
    QCoreApplication::setApplicationVersion(QString());
    EXPECT_EQ(gsAppVersion_str(), QStringLiteral("00.00.0000"));
}

}  // namespace
