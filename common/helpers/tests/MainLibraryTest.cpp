/*
 * Pins down the conversion, rounding, comparison, formatting and identity number rules of
 * mdlMainLibrary, mostly through tables of input and expected result. Each table row names its
 * input on failure, so a new rule is best added as a row. The conversions turn unusable input into
 * a default, and the comparison and formatting helpers must agree with them on how text, numbers
 * and dates relate. The last test covers helpers that deal with objects, hosts and scripts.
 */
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"

#include <QtCore/QDate>
#include <gtest/gtest.h>

using namespace mdlMainLibrary;

TEST(Conversions, ToLongTable)
{
    struct Case { QVariant v; qint32 want; };
    // True counts as -1. Fractions are cut towards zero, so " -7,5 " gives -7, and both comma and
    // point work as the decimal mark. A date becomes its day number, 45292 for 1 January 2024, and
    // 18:00 on that day does not round it up. Numbers too large for 32 bits and days that do not
    // exist, such as 31 February, give 0.
    const Case cases[] = {
        {QVariant(), 0},           {qx::vbNull(), 0},          {QStringLiteral("true"), -1},
        {QStringLiteral("FALSE"), 0}, {true, -1},               {QStringLiteral("12.9"), 12},
        {QStringLiteral("12,9"), 12}, {QStringLiteral(" -7,5 "), -7}, {QStringLiteral("abc"), 0},
        {QStringLiteral(""), 0},   {QDate(2024, 1, 1), 45292}, {QStringLiteral("01.01.2024"), 45292},
        {QStringLiteral("1/1/2024"), 45292}, {QDateTime(QDate(2024, 1, 1), QTime(18, 0)), 45292},
        {12.99, 12},               {QStringLiteral("1e20"), 0}, {QStringLiteral("31.02.2024"), 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(gf_lng_toLong(c.v), c.want) << c.v.toString().toStdString();
}

TEST(Conversions, ToDoubleTable)
{
    struct Case { QVariant v; double want; };
    // Grouped digits are not understood: "1.234,56" holds both marks and gives 0. 31 December 1899
    // counts as 1, which puts day zero on 30 December 1899.
    const Case cases[] = {
        {QVariant(), 0.0},         {qx::vbNull(), 0.0},        {QStringLiteral("1,5"), 1.5},
        {QStringLiteral("1.5"), 1.5}, {QStringLiteral("1.234,56"), 0.0}, {QStringLiteral("x1"), 0.0},
        {true, -1.0},              {false, 0.0},               {QDate(1899, 12, 31), 1.0},
        {7, 7.0},                  {QStringLiteral(" -0,25 "), -0.25},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(gf_dbl_toDouble(c.v), c.want) << c.v.toString().toStdString();
}

TEST(Conversions, ToBooleanDateAndNullDefault)
{
    struct B { QVariant v; bool want; };
    // Text is true when it is "t" or "true" in either case, or a number other than zero; "yes" is
    // neither and reads as false.
    const B bools[] = {{QVariant(), false}, {qx::vbNull(), false}, {QStringLiteral("t"), true},
                       {QStringLiteral("TRUE"), true}, {QStringLiteral("yes"), false}, {QStringLiteral("2"), true},
                       {QStringLiteral("0"), false}, {-1, true}, {0.0, false}, {true, true}};
    for (const auto &c : bools)
        EXPECT_EQ(gf_bln_toBoolean(c.v), c.want) << c.v.toString().toStdString();

    EXPECT_EQ(gf_dat_toDate(QString()), qx::dayZero());
    EXPECT_EQ(gf_dat_toDate(QVariant()), qx::dayZero());
    // Day before month, and a two-digit year 24 lands in 2024. The form with the year first,
    // checked next, is recognised as well.
    EXPECT_EQ(gf_dat_toDate(QStringLiteral("5-3-24")), QDate(2024, 3, 5));
    EXPECT_EQ(gf_dat_toDate(QStringLiteral("2024-03-05")), QDate(2024, 3, 5));
    // The reverse of the day number in the ToLong table: 45292 goes back to the same date.
    EXPECT_EQ(gf_dat_toDate(45292), QDate(2024, 1, 1));
    EXPECT_EQ(gf_dat_toDate(QStringLiteral("çöp")), qx::dayZero());

    // A null text field reads as ""; other nulls stay null unless a default is given.
    EXPECT_EQ(gf_var_nullToDefault(QVariant(QMetaType::fromType<QString>())), QVariant(QString()));
    EXPECT_TRUE(qx::isNull(gf_var_nullToDefault(qx::vbNull())));
    EXPECT_EQ(gf_var_nullToDefault(qx::vbNull(), 0).toInt(), 0);
    EXPECT_EQ(gf_var_nullToDefault(5, 0).toInt(), 5);
}

TEST(Rounding, ApplicationRule)
{
    struct Case { double x; int n; double want; };
    // Halves go away from zero as they are written in decimal, not as the binary value would have
    // it. 1.005 is stored slightly too small, and 1.005 * 100 gives 100.49999999999999, so plain
    // rounding would end at 1.00 instead of 1.01. Near 1e12 neighbouring doubles are about 0.00012
    // apart, so any correction has to scale with the size of the number.
    const Case cases[] = {{2.675, 2, 2.68}, {260.055, 2, 260.06}, {-0.005, 2, -0.01}, {1.005, 2, 1.01},
                          {1e12 + 0.005, 2, 1e12 + 0.01}, {1.234565, 5, 1.23457}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(gf_dbl_round(c.x, c.n), c.want) << c.x;
}

TEST(Comparison, BetweenBrackets)
{
    struct Case { QVariant v, lo, hi; const char *br; int want; };
    // The result is -1 below the range, 0 inside and 1 above. A round bracket shuts out its limit:
    // 1 in "(]" from 1 to 5 counts as below, and 5 in "[)" as above. Text follows Turkish order
    // and ignores case, so "ışık" lies after "IRMAK" but before "İZMİR". The text "10" is compared
    // with 2 and 20 as a number; as text it would sort before "2".
    const Case cases[] = {
        {1, 1, 5, "[]", 0},   {1, 1, 5, "(]", -1}, {5, 1, 5, "[)", 1},  {3, 1, 5, "()", 0},
        {0, 1, 5, "[]", -1},  {6, 1, 5, "[]", 1},  {3, 1, 5, "<>", 0},  {3, 1, 5, "", 0},
        {QStringLiteral("ışık"), QStringLiteral("IRMAK"), QStringLiteral("İZMİR"), "[]", 0},
        {QStringLiteral("istanbul"), QStringLiteral("İSTANBUL"), QStringLiteral("İSTANBUL"), "[]", 0},
        {QDate(2024, 3, 1), QDate(2024, 1, 1), QDate(2024, 2, 1), "[]", 1},
        {QStringLiteral("10"), 2, 20, "[]", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Between(c.v, c.lo, c.hi, QString::fromUtf8(c.br)), c.want)
            << c.v.toString().toStdString() << " " << c.br;
    EXPECT_TRUE(gf_bln_isMultipleOf(15, 5));
    // 0.3 / 0.1 gives 2.9999999999999996 in binary arithmetic, so the test for a multiple needs a
    // tolerance.
    EXPECT_TRUE(gf_bln_isMultipleOf(QStringLiteral("0,3"), 0.1));
    EXPECT_FALSE(gf_bln_isMultipleOf(15, 0));
    // gf_dbl_toDouble would read this text as 0, itself a multiple of 5, so text that is no number
    // has to be turned away separately.
    EXPECT_FALSE(gf_bln_isMultipleOf(QStringLiteral("x"), 5));
}

TEST(Strings, BracketsTrailingSeparatorsAndDateFormats)
{
    EXPECT_EQ(gf_str_bracketName(QStringLiteral(" Adı "), true), QStringLiteral("[Adı]"));
    // Brackets already present are not doubled, and an expression with an alias, as in the next
    // check, is left alone because brackets around the whole of it would make it a single name.
    EXPECT_EQ(gf_str_bracketName(QStringLiteral("[Adı]"), true), QStringLiteral("[Adı]"));
    EXPECT_EQ(gf_str_bracketName(QStringLiteral("x as y"), true), QStringLiteral("x as y"));
    EXPECT_EQ(gf_str_bracketName(QStringLiteral("[t].[f]"), false), QStringLiteral("t.f"));
    EXPECT_EQ(gf_str_trailingSep(QStringLiteral(" /a/b/ "), true), QStringLiteral("/a/b/"));
    EXPECT_EQ(gf_str_trailingSep(QStringLiteral("/a/b"), true), QStringLiteral("/a/b/"));
    // With false exactly one separator is dropped, so one of the two remains.
    EXPECT_EQ(gf_str_trailingSep(QStringLiteral("/a/b//"), false), QStringLiteral("/a/b/"));
    // Blank input stays empty; adding a separator would turn it into the root folder.
    EXPECT_EQ(gf_str_trailingSep(QStringLiteral("  "), true), QString());

    const QDate d(2024, 3, 5);
    EXPECT_EQ(gf_str_dateFormat(d, QStringLiteral("dd.mm.yyyy")), QStringLiteral("05.03.2024"));
    EXPECT_EQ(gf_str_dateFormat(d, QStringLiteral("yyyymmdd")), QStringLiteral("20240305"));
    EXPECT_EQ(gf_str_dateFormat(d, QStringLiteral("dddd d mmmm yy")), QStringLiteral("Salı 5 Mart 24"));
    // "mm" means minutes after hours and the month elsewhere, as the checks above show.
    EXPECT_EQ(gf_str_dateFormat(QDateTime(d, QTime(14, 7)), QStringLiteral("hh:mm")), QStringLiteral("14:07"));
    // A small plain number is taken as a month, not as a day number: day 8 would fall on 7 January
    // 1900 and give "01". 13 is no month and gives an empty text.
    EXPECT_EQ(gf_str_dateFormat(8, QStringLiteral("mm - mmmm")), QStringLiteral("08 - Ağustos"));
    EXPECT_EQ(gf_str_dateFormat(13, QStringLiteral("mmmm")), QString());
    EXPECT_EQ(gf_str_dateFormat(QStringLiteral("x"), QStringLiteral("mmmm")), QString());

    const qx::ValueList months = gf_var_monthList(QStringLiteral("str"), true);
    // The flag adds one row in front of the twelve months, which is why February is found at index
    // 2 here, while December is at index 11 in the list without it.
    ASSERT_EQ(months.size(), 13);
    EXPECT_EQ(months[2], (qx::ValueListRow{QStringLiteral("02"), QStringLiteral("Şubat")}));
    EXPECT_EQ(gf_var_monthList(QStringLiteral("i"))[11].text, QStringLiteral("12 - Aralık"));
    // No year is given, so February offers 29 days.
    EXPECT_EQ(gf_var_dayList(QStringLiteral("s"), false, 2).size(), 29);
    EXPECT_EQ(gf_dat_monthEnd(2024, 2), QDate(2024, 2, 29));
    // The day of the month does not matter: three months back from 15 May is February, and its
    // last day in the leap year 2024 is the 29th.
    EXPECT_EQ(gf_dat_monthEndAfter(QDate(2024, 5, 15), -3), QDate(2024, 2, 29));
}

TEST(IdentityNumbers, PublishedRule)
{
    struct Case { const char *no; int want; };
    // 10000000146 passes both check digits: the digits in odd places before the tenth sum to 2,
    // and 2 * 7 ends in 4, the tenth digit; the first ten digits sum to 6, the last one. With 7 at
    // the end the second check fails. Eleven ones have a result of their own, 1, so a caller must
    // not treat every non-zero answer alike.
    const Case cases[] = {{"10000000146", 3}, {"100 000 001 46", 3}, {"10000000147", 0}, {"01234567890", 0},
                          {"1234", 0},        {"1000000014a", 0},   {"", 0},            {"11111111111", 1}};
    for (const auto &c : cases) {
        QString no = QString::fromUtf8(c.no);
        EXPECT_EQ(gf_int_tcKimlikNoCheck(no), c.want) << c.no;
        // The blanks are removed from the caller's own string, whether or not the number is
        // accepted.
        EXPECT_FALSE(no.contains(QLatin1Char(' ')));
    }
}

TEST(SystemSeams, ControlsAndUnload)
{
    QObject form;
    // The form owns the child and deletes it at the end of the test.
    auto *child = new QObject(&form);
    child->setObjectName(QStringLiteral("txtTutar"));
    EXPECT_EQ(gf_int_controlExists(&form, QStringLiteral("TXTTUTAR")), 1);
    EXPECT_EQ(gf_int_controlExists(&form, QStringLiteral("yok")), 0);
    EXPECT_EQ(gf_int_controlExists(nullptr, QStringLiteral("txtTutar")), 0);
    EXPECT_EQ(gUnloadForm(nullptr), nullptr);
    EXPECT_FALSE(gf_bln_ping(QStringLiteral("; rm -rf /")));
    QString err;
    // Even a simple sum is not evaluated: the result is invalid and the reason comes back through
    // the error text.
    EXPECT_FALSE(gf_var_evalVBScript(QStringLiteral("1+1"), &err).isValid());
    EXPECT_FALSE(err.isEmpty());
}
