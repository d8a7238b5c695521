/*
 * Pins the results of the helpers for text, account codes, SQL text, date periods, typed keys and
 * tax numbers, using literal inputs. Several helpers look alike but differ in one rule, such as
 * letter case, repeated replacing or where a period starts and ends, and the cases put those
 * differences side by side. Results come back as return values, except where a call also fills or
 * edits a variable passed in: the value list of the SQL builder, the part list of gStrAyir and the
 * number given to the tax check.
 */
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdlString.h"
#include "common/helpers/mdlTool.h"

#include <QtCore/QDate>
#include <gtest/gtest.h>

using namespace mdlString;

TEST(TextCase, TurkishUpperLowerTitle)
{
    EXPECT_EQ(gf_str_upperTr(QStringLiteral("istanbul ığdır")), QStringLiteral("İSTANBUL IĞDIR"));
    EXPECT_EQ(gf_str_lowerTr(QStringLiteral("İSTANBUL IĞDIR")), QStringLiteral("istanbul ığdır"));
    EXPECT_EQ(gf_str_upperTr(QStringLiteral("a b c"), true), QStringLiteral("ABC"));
    // A slash and a hyphen start a new word just as a blank does, and the double blank is kept.
    EXPECT_EQ(gf_str_titleCase(QStringLiteral("İSTANBUL  IĞDIR/izmir-ışık")), QStringLiteral("İstanbul Iğdır/İzmir-Işık"));
    EXPECT_EQ(gf_str_titleCase(QString()), QString());
    EXPECT_EQ(mdlTool::TextProperCase(QStringLiteral("CTRL ALT")), QStringLiteral("Ctrl Alt"));
    // Without the flag the result is lower case, with it upper case; both ı and İ end up as a
    // plain i or I.
    EXPECT_EQ(mdlOlmazsaOlmaz::gsConv_Turkish_English(QStringLiteral("Şişli Ğ Ü İı Ç Ö")), QStringLiteral("sisli g u ii c o"));
    EXPECT_EQ(mdlOlmazsaOlmaz::gsConv_Turkish_English(QStringLiteral("çağ"), true), QStringLiteral("CAG"));
    // Separators *, - and _ become dots, blanks go, and i is raised to İ by the Turkish rule.
    EXPECT_EQ(mdlTool::gsHesapKodOnar(QStringLiteral(" 120*01 -  i_3 ")), QStringLiteral("120.01.İ.3"));
    // The blank and the opening bracket vanish, while the run )/[ leaves a single underscore.
    // Letters become plain ASCII capitals.
    EXPECT_EQ(mdlTool::gsConvert_To_ValidVarName(QStringLiteral("Gelir (Şube)/[x]")), QStringLiteral("GELIRSUBE_X"));
}

TEST(TextMatch, LikeContainsAndCounts)
{
    // One fitting pattern is enough: x* fails, but the four # take the digits 2024 and the rest
    // matches whatever its case. An empty list fits nothing.
    EXPECT_TRUE(gf_bln_likeAny(QStringLiteral("2024MUH.WDB"), QStringList{QStringLiteral("x*"), QStringLiteral("####muh.wdb")}));
    EXPECT_FALSE(gf_bln_likeAny(QStringLiteral("abc"), QStringList{}));
    // The patterns may sit in a list inside a list within a QVariant; they are still found.
    EXPECT_TRUE(gf_bln_likeAny(QStringLiteral("abc"), QVariant(QVariantList{QVariantList{QStringLiteral("A?C")}})));
    EXPECT_TRUE(gf_bln_containsAny(QStringLiteral("Kaydet (CTRL+S)"), {QStringLiteral("ctrl+")}));
    EXPECT_TRUE(gf_bln_containsAny(QStringLiteral("IŞIK"), {QStringLiteral("ışı")}));
    EXPECT_FALSE(gf_bln_containsAny(QStringLiteral("abc"), {}));
    // An empty search text must not count as a hit, although QString::contains would report one.
    EXPECT_FALSE(gf_bln_containsAny(QStringLiteral("abc"), {QString()}));
    EXPECT_TRUE(gf_bln_isHex(QStringLiteral("00ffA9")));
    EXPECT_FALSE(gf_bln_isHex(QStringLiteral("0x1")));
    EXPECT_FALSE(gf_bln_isHex(QString()));
    // This count ignores case and finds three, while gf_lng_countOf below compares exactly and
    // finds two.
    EXPECT_EQ(mdlTool::TextCountChar(QStringLiteral("aAbA"), QStringLiteral("a")), 3);
    EXPECT_EQ(gf_lng_countOf(QStringLiteral("aAbA"), QStringLiteral("A")), 2);
    // The type comes from the part between the underscores: lng gives int, cur gives dbl, and a
    // name without such a part gives an empty text.
    EXPECT_EQ(gf_str_typeOfName(QStringLiteral("clmn_lng_date1æ")), QStringLiteral("int"));
    EXPECT_EQ(gf_str_typeOfName(QStringLiteral("clmn_cur_tutaræ")), QStringLiteral("dbl"));
    EXPECT_EQ(gf_str_typeOfName(QStringLiteral("adı")), QString());
    // A pattern that doesn't compile counts as no match. Valid patterns are matched without regard
    // to case.
    EXPECT_FALSE(mdlTool::IsRegexMatch(QStringLiteral("abc"), QStringLiteral("(")));
    EXPECT_TRUE(mdlTool::IsRegexMatch(QStringLiteral("ABC"), QStringLiteral("^a.c$")));
    // Both i letters of the word turn into a set of all four forms, so the LIKE finds it whichever
    // i was stored.
    EXPECT_EQ(mdlTool::gsSqlLikeText(QStringLiteral("Işık")), QStringLiteral("[iıIİ]ş[iıIİ]k"));
}

TEST(TextMarks, SubstringsBetweenMarks)
{
    // The text holds x twice and an empty pair of marks. Repeats and empty contents are dropped,
    // which leaves two results; mode 1 returns the inner text, mode 0 keeps the marks around it.
    const QString t = QStringLiteral("a [·x·] b [·y·] [·x·] [··]");
    EXPECT_EQ(gf_var_textsBetweenMarks(t, QStringLiteral("[·"), QStringLiteral("·]"), 1),
              (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
    EXPECT_EQ(gf_var_textsBetweenMarks(t, QStringLiteral("[·"), QStringLiteral("·]"), 0).first(), QStringLiteral("[·x·]"));
    EXPECT_EQ(gf_obj_textsBetweenMarks(t, QStringLiteral("[·"), QStringLiteral("·]"), 1).count(), 2);
    EXPECT_EQ(gf_str_between(QStringLiteral("a<b>c"), QStringLiteral("<"), QStringLiteral(">")), QStringLiteral("b"));
    EXPECT_EQ(gf_str_between(QStringLiteral("a<bc"), QStringLiteral("<"), QStringLiteral(">")), QString());
    // With no closing mark this returns the rest of the text, where gf_str_between returns
    // nothing.
    EXPECT_EQ(gf_str_afterMark(QStringLiteral("a<bc"), QStringLiteral("<"), QStringLiteral(">")), QStringLiteral("bc"));
    // The key is found in any case, and the value is taken from the first bracket pair after it,
    // so the [1] that belongs to the earlier key is passed over.
    EXPECT_EQ(gf_str_keyValue(QStringLiteral("/UPDATE [1] /PATH [/opt/q]"), QStringLiteral("/path"),
                              QStringLiteral("["), QStringLiteral("]")),
              QStringLiteral("/opt/q"));
    EXPECT_EQ(gf_str_keyValue(QStringLiteral("x"), QString(), QStringLiteral("["), QStringLiteral("]")), QString());
    // The true keeps the marks in the result and the final 1 ignores case. With 0 in the next
    // call, ab is not found in AB and the result is empty.
    EXPECT_EQ(mdlTool::gsSubText(QStringLiteral("xxAB12CDyy"), QStringLiteral("ab"), QStringLiteral("cd"), true, 1),
              QStringLiteral("AB12CD"));
    EXPECT_EQ(mdlTool::gsSubText(QStringLiteral("xxAB12CDyy"), QStringLiteral("ab"), QStringLiteral("cd"), false, 0),
              QString());
    EXPECT_EQ(mdlTool::gsSubTextAry(QStringLiteral("value(Tutar) > 0 AND value(KDV) = 1 OR x"), QStringLiteral("value("),
                                    QStringLiteral(")")),
              (QStringList{QStringLiteral("Tutar"), QStringLiteral("KDV")}));
    EXPECT_EQ(mdlTool::gsSubTextAry(QStringLiteral("a[·BL!x·]b[·BL!y·]"), QStringLiteral("[·BL!"), QStringLiteral("·]")),
              (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
}

TEST(TextEdit, ReplaceSplitAndFit)
{
    using namespace mdlOlmazsaOlmaz;
    // With false the replacing repeats until nothing is left to replace: four blanks become two,
    // then one. With true a single pass stops at two.
    EXPECT_EQ(gsChrChange(QStringLiteral("a    b"), QStringLiteral("  "), QStringLiteral(" "), false), QStringLiteral("a b"));
    EXPECT_EQ(gsChrChange(QStringLiteral("a    b"), QStringLiteral("  "), QStringLiteral(" "), true), QStringLiteral("a  b"));
    // The new text contains the old one, so repeating would never end; one pass has to be enough
    // even with false.
    EXPECT_EQ(gsChrChange(QStringLiteral("a,b"), QStringLiteral(","), QStringLiteral(",,"), false), QStringLiteral("a,,b"));
    EXPECT_EQ(gsChrChange(QStringLiteral("aXb"), QStringLiteral("x"), QStringLiteral("y"), true, 1), QStringLiteral("ayb"));
    EXPECT_EQ(gsChrChange(QStringLiteral("abc"), QString(), QStringLiteral("y")), QStringLiteral("abc"));
    EXPECT_EQ(gsConvert(QStringLiteral("A+b-C"), QString(), {QStringLiteral("+"), QStringLiteral("-")}), QStringLiteral("AbC"));
    // Repeats as well: three dots become two, then one. The next line is the growing case, which
    // must stop after one pass.
    EXPECT_EQ(gf_str_replaceAll(QStringLiteral("a...b"), QStringLiteral(".."), QStringLiteral(".")), QStringLiteral("a.b"));
    EXPECT_EQ(gf_str_replaceAll(QStringLiteral("a.b"), QStringLiteral("."), QStringLiteral("..")), QStringLiteral("a..b"));
    // The list also holds the replacement itself, which must neither loop nor change the result.
    // Upper and lower case forms of the word are both replaced.
    EXPECT_EQ(gf_str_replaceList(QStringLiteral("Işık ışık"), QStringLiteral("-"), {QStringLiteral("IŞIK"), QStringLiteral("-")}),
              QStringLiteral("- -"));
    // The control character goes although it isn't in the list of characters. The literal is split
    // because the b would otherwise be read as another hex digit of the escape.
    EXPECT_EQ(gf_str_removeChars(QVariant(QStringLiteral("a\x1E" "b;c")), QStringLiteral(";")), QStringLiteral("abc"));
    EXPECT_EQ(gf_str_removeChars(QVariant(QMetaType::fromType<QString>()), QStringLiteral(";")), QString());
    EXPECT_EQ(gf_str_digitsOnly(QStringLiteral("(0212) 555-12 34")), QStringLiteral("02125551234"));
    // The number of places applies to a double; the int 9 further down stays without decimals.
    EXPECT_EQ(gf_str_numberText(9.0, 2), QStringLiteral("9.00"));
    EXPECT_EQ(gf_str_numberText(2.675, 2), QStringLiteral("2.68"));
    EXPECT_EQ(gf_str_numberText(9, 2), QStringLiteral("9"));
    EXPECT_EQ(mdlTool::gStr_255_0_Ayikla(QString(QChar(0)) + QStringLiteral("ab") + QChar(255)), QStringLiteral("ab"));

    struct Split { const char *text; int max; QStringList want; };
    // Empty text still gives one empty part. A trailing separator adds none, but a gap in the
    // middle is kept. The limit counts cuts, not parts: 1 gives two parts, the second holding the
    // uncut rest.
    const Split splits[] = {
        {"", -1, {QString()}},
        {"a;b;c", -1, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        {"a;b;c;", -1, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        {"a;;c", -1, {QStringLiteral("a"), QString(), QStringLiteral("c")}},
        {"a;b;c;d", 1, {QStringLiteral("a"), QStringLiteral("b;c;d")}},
    };
    for (const auto &s : splits)
        EXPECT_EQ(SplitEX(QString::fromUtf8(s.text), QStringLiteral(";"), s.max), s.want) << s.text;

    QStringList parts;
    // Mode 3 trims a part on both sides, and mode 1 below only on the left, so "a " keeps its
    // blank there. The second call also shows that earlier contents of the list are replaced.
    gStrAyir(QStringLiteral("  a | b ||c "), parts, QStringLiteral("|"), 3);
    EXPECT_EQ(parts, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QString(), QStringLiteral("c")}));
    gStrAyir(QStringLiteral("a | b|"), parts, QStringLiteral("|"), 1);
    EXPECT_EQ(parts, (QStringList{QStringLiteral("a "), QStringLiteral("b")}));

    struct Fit { const char *text; int w, align; bool dots; const char *want; };
    // Alignment 0 puts the text left, 1 right, 2 in the middle, with an odd spare blank going to
    // the right. Two dots count towards the width: at 4 two letters remain, and at 2 the dots are
    // left out.
    const Fit fits[] = {{"abc", 5, 0, false, "abc  "}, {"abc", 5, 1, false, "  abc"}, {"abc", 6, 2, false, " abc  "},
                        {"abcdef", 4, 0, true, "ab.."}, {"abcdef", 4, 1, true, "..ef"}, {"abcdef", 4, 2, true, ".cd."},
                        {"abcdef", 2, 0, true, "ab"},   {"abcdef", 0, 0, false, ""}};
    for (const auto &f : fits)
        EXPECT_EQ(gf_str_fitWidth(QString::fromUtf8(f.text), f.w, f.align, f.dots), QString::fromUtf8(f.want)) << f.text;

    struct Tsf { const char *text; int w, align; const char *mark; const char *want; };
    // The mark counts towards the width: 5 leaves two letters before the three dots, and 3 leaves
    // room for the mark alone.
    const Tsf tsfs[] = {{"", 3, 0, "...", "   "}, {"abcdef", 5, 0, "...", "ab..."}, {"abcdef", 3, 0, "...", "..."},
                        {"abcdef", 3, 0, "", "abc"}, {"ab", 4, 1, "...", "  ab"}};
    for (const auto &t : tsfs)
        EXPECT_EQ(mdlTool::TxtSpecialFormat(QString::fromUtf8(t.text), t.w, t.align, QString::fromUtf8(t.mark)),
                  QString::fromUtf8(t.want)) << t.text;
}

TEST(SqlText, InsertAndUpdateBindValues)
{
    qx::Dictionary fields;
    // A value full of SQL has to reach the value list unchanged, with just a ? in the statement.
    // Field names can't be bound, so they are bracketed and a ] inside is doubled.
    fields.add(QStringLiteral("Adı"), QStringLiteral("O'Neil'); DROP TABLE x;--"));
    fields.add(QStringLiteral("odd]name"), 5);
    QVariantList values;
    EXPECT_EQ(gf_str_sqlInsertUpdate(QStringLiteral("PRS_Firma"), fields, QStringLiteral("İnsert"), &values),
              QStringLiteral("INSERT INTO [PRS_Firma] ([Adı], [odd]]name]) VALUES (?, ?)"));
    ASSERT_EQ(values.size(), 2);
    EXPECT_EQ(values[0].toString(), QStringLiteral("O'Neil'); DROP TABLE x;--"));
    // A table name already in brackets isn't bracketed again. The text ends after the SET list,
    // without a WHERE.
    EXPECT_EQ(gf_str_sqlInsertUpdate(QStringLiteral("[PRS_Firma]"), fields, QStringLiteral("U"), &values),
              QStringLiteral("UPDATE [PRS_Firma] SET [Adı] = ?, [odd]]name] = ?"));
    EXPECT_EQ(gf_str_sqlInsertUpdate(QStringLiteral("t"), qx::Dictionary(), QStringLiteral("I"), &values), QString());
}

TEST(Periods, MonthCutsAndLookups)
{
    // Periods run from the first of the month, not from the date given: 1, 8, 15, 22 and 29
    // January, then 1 February. A month end cuts a period, but the end date doesn't, so the last
    // runs to the 7th.
    const auto p = mdlTool::gDatePeriods(QDate(2024, 1, 10), QDate(2024, 2, 5), 7);
    ASSERT_EQ(p.size(), 6);
    EXPECT_EQ(p[4].start, QDate(2024, 1, 29));
    EXPECT_EQ(p[4].end, QDate(2024, 1, 31));
    EXPECT_EQ(p[5].start, QDate(2024, 2, 1));
    EXPECT_EQ(p[5].end, QDate(2024, 2, 7));
    EXPECT_EQ(mdlTool::PeriodEndOfDate(QDate(2024, 1, 30), p), QDate(2024, 1, 31));
    // A date outside the periods gives day zero instead of an invalid date.
    EXPECT_EQ(mdlTool::PeriodEndOfDate(QDate(2023, 1, 30), p), qx::dayZero());
    // Length 0 means one period for the month here, whereas gf_obj_datePeriodsCsv below writes
    // single days for it.
    ASSERT_EQ(mdlTool::gDatePeriods(QDate(2024, 1, 1), QDate(2024, 1, 31), 0).size(), 1);

    const auto q = datePeriods(QDate(2024, 1, 10), QDate(2024, 2, 12), 10);
    // Starts before the first date are dropped; ends are cut to the last date.
    ASSERT_EQ(q.size(), 5);
    EXPECT_EQ(q[0], (DatePeriod{QDate(2024, 1, 11), QDate(2024, 1, 20)}));
    EXPECT_EQ(q[2], (DatePeriod{QDate(2024, 1, 31), QDate(2024, 1, 31)}));
    EXPECT_EQ(q[3], (DatePeriod{QDate(2024, 2, 1), QDate(2024, 2, 10)}));
    EXPECT_EQ(q[4], (DatePeriod{QDate(2024, 2, 11), QDate(2024, 2, 12)}));
    EXPECT_EQ(datePeriods(QDate(2024, 2, 1), QDate(2024, 2, 29), 99).size(), 1);
    EXPECT_TRUE(gf_obj_datePeriodsCsv(QDate(2024, 2, 1), QDate(2024, 2, 29), 0)
                    .startsWith(QStringLiteral("clmn_dat_date1æ;clmn_dat_date2æ;clmn_lng_date1æ;clmn_lng_date2æ\n")
                                + QStringLiteral("01.02.2024;01.02.2024;45323;45323\n")));

    EXPECT_EQ(mdlTool::MonthNamesText(QDate(2024, 1, 1), QDate(2024, 3, 31), QStringLiteral(", ")),
              QStringLiteral("Ocak, Şubat, Mart"));
    // The separator brings the inner quotes, so the result lacks just the outer pair.
    EXPECT_EQ(mdlTool::PeriodText(QDate(2024, 1, 1), QDate(2024, 3, 31), QStringLiteral("','")),
              QStringLiteral("01','02','03"));
    // 9 and 10 March 2024 are a Saturday and a Sunday; both move on to Monday the 11th, while a
    // Tuesday stays.
    EXPECT_EQ(mdlTool::JobDayOfDate(QDate(2024, 3, 9)), QDate(2024, 3, 11));
    EXPECT_EQ(mdlTool::JobDayOfDate(QDate(2024, 3, 10)), QDate(2024, 3, 11));
    EXPECT_EQ(mdlTool::JobDayOfDate(QDate(2024, 3, 12)), QDate(2024, 3, 12));
    // March 2024: 5 Sundays, 5 Saturdays.
    EXPECT_EQ(mdlTool::gWeekdayCount(QDate(2024, 3, 1), QDate(2024, 3, 31), {1, QStringLiteral("7")}), 10);
    EXPECT_DOUBLE_EQ(mdlTool::gFraction(-2.25), -0.25);
    // The list counts down from the first number: 2024, 2023, 2022.
    const auto years = mdlTool::gNumberList(2024, 3);
    ASSERT_EQ(years.size(), 3);
    EXPECT_EQ(years[2].value.toInt(), 2022);
}

TEST(KeyFilter, ModesTable)
{
    using mdlTool::giKeyAscii;
    struct Case { int key, mode, want; };
    // The result is the key to accept, possibly changed, or 0 to refuse it. Modes differ in what
    // they convert: a slash becomes a dot in mode 3, a plus becomes a colon in mode 4. It must be
    // an int, as i can turn into İ (0x130), too large for a char. An unknown mode refuses the key.
    const Case cases[] = {
        {'5', 3, '5'}, {'*', 3, '*'}, {'/', 3, '.'}, {' ', 3, '.'}, {'a', 3, 0}, {3, 3, 3}, {22, 3, 22}, {8, 3, 8},
        {'-', 1, '-'}, {'.', 1, 0}, {8, 1, 8}, {',', 2, ','}, {'.', 2, '.'}, {'a', 2, 0},
        {'+', 4, ':'}, {':', 4, ':'}, {'x', 4, 0},
        {' ', 0, '.'}, {'/', 0, '.'}, {'?', 0, 0}, {'i', 0, 0x130}, {'a', 0, 'A'},
        {'"', 5, 0}, {'a', 5, 'a'}, {'(', 6, 0}, {'a', 6, 'a'},
        {'a', 7, 'a'}, {0x15F, 7, 0}, {'-', 7, 0},
        {' ', 8, 0}, {'i', 8, 0x130}, {0x15F, 9, 0x15F}, {'1', 9, 0}, {'k', 10, 'K'}, {'-', 10, 0},
        {'a', 42, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(giKeyAscii(c.key, c.mode), c.want) << c.key << " mode " << c.mode;
}

TEST(TaxNumbers, CheckDigit)
{
    struct Case { const char *no; bool want; };
    const Case cases[] = {{"1234567890", true}, {"1234567891", false}, {"", false}, {"12345678a0", false},
                          {"123456789", false},  {"12345678901", false}};
    for (const auto &c : cases) {
        // A named variable is needed, since the check edits the text it is given.
        QString n = QString::fromUtf8(c.no);
        EXPECT_EQ(mdlTool::gbVergiNoCheck(n), c.want) << c.no;
    }
    // Exactly one check digit fits any nine leading digits.
    for (const char *lead : {"123456789", "000000000", "987654321", "470005001"}) {
        int valid = 0;
        for (char d = '0'; d <= '9'; ++d) {
            QString n = QString::fromLatin1(lead) + QLatin1Char(d);
            valid += mdlTool::gbVergiNoCheck(n) ? 1 : 0;
        }
        EXPECT_EQ(valid, 1) << lead;
    }
    // Three blanks are taken out in place, which leaves nine digits.
    QString spaced = QStringLiteral("123 456 789 ");
    (void)mdlTool::gbVergiNoCheck(spaced);  // only the blanks taken out are looked at here
    EXPECT_EQ(spaced, QStringLiteral("123456789"));
}
