/*
 * Runs the rounding, text, date, variant and message helpers against fixed inputs and expected
 * results. The two rounding rules share several inputs, so mixing them up shows at once. Text
 * folds by the Turkish pairs i/İ and ı/I in case changes, comparison and pattern matching alike.
 * The message test is answered by a local script object, which must exist before showMessage is
 * called.
 */
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"

#include <gtest/gtest.h>

using namespace qx;

// Halves go away from zero, judged on the decimal value as written: 2.675 is stored slightly below
// that and its binary value would round to 2.67, yet 2.68 is expected.
TEST(QxRound, AppRuleTable)
{
    struct Case { double x; int n; double want; };
    const Case cases[] = {
        {2.675, 2, 2.68},   {260.055, 2, 260.06}, {-0.005, 2, -0.01},
        {1.005, 2, 1.01},   {1e12 + 0.005, 2, 1e12 + 0.01}, {0.125, 2, 0.13},
        {2.5, 0, 3.0},      {-2.5, 0, -3.0},     {1234.565, 2, 1234.57},
        {0.123456, 5, 0.12346}, {1.000005, 5, 1.00001}, {-1.23455, 4, -1.2346},
        {0.0, 2, 0.0},      {99.995, 2, 100.0},  {1e18, 2, 1e18},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(roundApp(c.x, c.n), c.want) << c.x << " at " << c.n;
}

// A half goes to the even neighbour here: 0.125 gives 0.12 and 2.5 gives 2, where roundApp gives
// 0.13 and 3.
TEST(QxRound, SqlRuleHalvesToEven)
{
    struct Case { double x; int n; double want; };
    const Case cases[] = {
        {0.125, 2, 0.12}, {12.50 * 1 / 100, 2, 0.12}, {2.5, 0, 2.0}, {-2.5, 0, -2.0},
        {3.5, 0, 4.0},    {2.675, 2, 2.68},          {1.005, 2, 1.0}, {1234.565, 2, 1234.56},
        {0.1 + 0.2, 1, 0.3},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(roundHalfEven15(c.x, c.n), c.want) << c.x << " at " << c.n;
}

TEST(QxText, TurkishCase)
{
    EXPECT_EQ(upperTr(QStringLiteral("istanbul ığdır")), QStringLiteral("İSTANBUL IĞDIR"));
    EXPECT_EQ(lowerTr(QStringLiteral("İSTANBUL IĞDIR")), QStringLiteral("istanbul ığdır"));
    EXPECT_TRUE(equalsTr(QStringLiteral("IŞIK"), QStringLiteral("ışık")));
    EXPECT_TRUE(equalsTr(QStringLiteral("İSTANBUL"), QStringLiteral("istanbul")));
    EXPECT_FALSE(equalsTr(QStringLiteral("ISTANBUL"), QStringLiteral("istanbul")));
    EXPECT_FALSE(equalsTr(QStringLiteral("cam"), QStringLiteral("çam")));
}

TEST(QxText, TurkishAlphabetOrder)
{
    // Plain code point order would fail here, as it puts ç, ı and ş after z.
    const char *ordered[] = {"ca", "ça", "da", "ha", "ıa", "ia", "ja", "sa", "şa", "ta", "ua", "üa", "va", "z"};
    for (size_t i = 0; i + 1 < std::size(ordered); ++i)
        EXPECT_LT(compareTr(QString::fromUtf8(ordered[i]), QString::fromUtf8(ordered[i + 1])), 0)
            << ordered[i] << " < " << ordered[i + 1];
    EXPECT_EQ(compareTr(QStringLiteral("İzmir"), QStringLiteral("izmir")), 0);
    EXPECT_LT(compareTr(QStringLiteral("abc"), QStringLiteral("abcd")), 0);
    EXPECT_LT(compareTr(QStringLiteral("100"), QStringLiteral("abc")), 0);
}

TEST(QxText, LikeTable)
{
    struct Case { const char *text, *pattern; LikeSyntax syn; bool want; };
    // For abcbc the star has to pass over the first bc and end on the second. An unclosed [
    // matches nothing, and in Sql syntax a bracketed % stands for itself.
    const Case cases[] = {
        {"İSTANBUL", "ist*", LikeSyntax::Vb, true},
        {"istanbul", "IST*", LikeSyntax::Vb, false},  // I folds to ı
        {"120.01", "120*", LikeSyntax::Vb, true},
        {"A1B", "A#B", LikeSyntax::Vb, true},
        {"AXB", "A#B", LikeSyntax::Vb, false},
        {"abc", "a?c", LikeSyntax::Vb, true},
        {"abc", "[a-b]*", LikeSyntax::Vb, true},
        {"abc", "[!a]*", LikeSyntax::Vb, false},
        {"abc", "*c", LikeSyntax::Vb, true},
        {"abcbc", "*bc", LikeSyntax::Vb, true},
        {"", "*", LikeSyntax::Vb, true},
        {"", "?", LikeSyntax::Vb, false},
        {"ışık", "IŞ%", LikeSyntax::Sql, true},
        {"a%b", "a[%]b", LikeSyntax::Sql, true},
        {"a_b", "a_b", LikeSyntax::Sql, true},
        {"abc", "[abc", LikeSyntax::Vb, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(likeMatch(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern), c.syn), c.want)
            << c.text << " like " << c.pattern;
}

TEST(QxDates, DayNumbers)
{
    EXPECT_EQ(dayNumber(QDate(2024, 4, 1)), 45383.0);
    EXPECT_EQ(dayNumber(QDate(2008, 9, 30)), 39721.0);
    EXPECT_EQ(dateOfDayNumber(45383), QDate(2024, 4, 1));
    // Day 0 is 30 December 1899; the fraction is the time of day, so .5 is noon.
    EXPECT_EQ(dateOfDayNumber(0), QDate(1899, 12, 30));
    const QDateTime noon(QDate(2024, 4, 1), QTime(12, 0));
    EXPECT_DOUBLE_EQ(dayNumber(noon), 45383.5);
    EXPECT_EQ(dateTimeOfDayNumber(45383.5), noon);
    // This is 0.864 ms before midnight. Rounding to the nearest millisecond would leave
    // 23:59:59.999, so a coarser rounding must carry into the next date.
    EXPECT_EQ(dateTimeOfDayNumber(45383.99999999), QDateTime(QDate(2024, 4, 2), QTime(0, 0)));
}

TEST(QxVariant, EmptyAndNull)
{
    EXPECT_TRUE(isEmpty(vbEmpty()));
    EXPECT_FALSE(isNull(vbEmpty()));
    EXPECT_TRUE(isNull(vbNull()));
    EXPECT_FALSE(isEmpty(vbNull()));
    EXPECT_FALSE(isEmptyOrNull(QVariant(0)));
    EXPECT_TRUE(isEmptyOrNull(QVariant(QMetaType::fromType<QString>())));
}

TEST(QxMessages, ScriptedAnswersAndDefaults)
{
    ScriptedMessages script;
    // One queued answer serves the first call. Later calls fall back to the default button, which
    // counts from 0: index 2 of Yes, No, Cancel is Cancel.
    script.answer(ResNo);
    EXPECT_EQ(showMessage(QStringLiteral("Silinsin mi?"), QString(), MsgYesNo, IconQuestion), ResNo);
    EXPECT_EQ(showMessage(QStringLiteral("Tamam"), QString(), MsgOkCancel), ResOk);
    MessageRequest r;
    r.buttons = MsgYesNoCancel;
    r.defaultButton = 2;
    EXPECT_EQ(showMessage(r), ResCancel);
    ASSERT_EQ(script.count(), 3);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("Silinsin mi?"));
}
