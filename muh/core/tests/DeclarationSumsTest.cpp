/*
 * Checks the amounts that declarations draw from the ledger for an account expression such as
 * "+100-320", given a side, three special codes, voucher type flags and a date span. SetUp writes
 * nine small vouchers, and the expected figures are worked out from them, so changing one voucher
 * line can change the results of several tests. puBynHesapTutar_dbl runs its own queries for an
 * expression, while BynToplamlar reads a span once with oku() and then answers through tutar();
 * the two must agree. Further tests look at the SQL text built from expressions and flags, and at
 * failures, which must not pass for an amount of 0.
 */
#include "MuhTestSupport.h"

#include "common/helpers/mdlMainLibrary.h"
#include "muh/core/MdlMuhasebe_Beyan.h"

namespace {

using MdlMuhasebe::puBynHesapTutar_dbl;

// Vouchers of every type over a chart with groups whose codes share a
// prefix (102.1 beside 102.10): an opening voucher, journal, collection and
// payment vouchers in the year, a closing voucher, an inactive one, a
// correction voucher and lines with special codes.
class DeclarationSums : public MuhDbTest
{
protected:
    void SetUp() override
    {
        MuhDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        bankAccounts();
        // The opening voucher lies on the first day, so a span from 1 February leaves it out under
        // flag 3, while flag 1 takes it whatever the dates.
        head(1, QDate(2024, 1, 1), 1);
        line(1, "100.01", 0, 1000);
        line(1, "320.01", 1, 1000);
        head(2, QDate(2024, 3, 15), 4);
        // The two credits carry different special codes in different columns, so filtering by S1
        // gives 500, by X 250, and by both together 0.
        line(2, "600", 1, 500, "S1");
        line(2, "600", 1, 250, nullptr, "X");
        line(2, "120", 0, 750);
        head(3, QDate(2024, 4, 20), 2);
        line(3, "100.01", 0, 300);
        line(3, "120", 1, 300);
        head(4, QDate(2024, 7, 10), 3);
        line(4, "320.02", 0, 200);
        line(4, "100.01", 1, 200);
        // Closing voucher: its debit of 750 on 600 must stay out of every sum, which the case
        // "closing vouchers never" expects as 0.
        head(5, QDate(2024, 12, 31), 5);
        line(5, "600", 0, 750);
        line(5, "320.02", 1, 750);
        head(6, QDate(2024, 5, 5), 4, false);
        line(6, "600", 1, 999);
        line(6, "120", 0, 999);
        // The correction tag stands once with a leading space and once without. Both forms have to
        // be left out: 600 stays at 780 rather than 820, and the debit of 120 at 750 rather than
        // 790.
        head(7, QDate(2024, 6, 30), 4);
        line(7, "600", 1, 40, nullptr, " {DUZELTME}");
        line(7, "120", 0, 40, nullptr, "{DUZELTME}");
        head(8, QDate(2024, 8, 1), 4);
        // A plain text prefix "102.1" would also catch 102.10.01 and give 30; matching by level
        // gives 10.
        line(8, "102.1.01", 0, 10);
        line(8, "102.10.01", 0, 20);
        line(8, "600", 1, 30);
        head(9, QDate(2024, 9, 2), 4);
        // In binary 0.1 + 0.2 is slightly more than 0.3, which makes the rounding of each side
        // visible.
        line(9, "153", 0, 0.1);
        line(9, "153", 0, 0.2);
        line(9, "153", 1, 0.1);
        line(9, "120", 1, 0.2);
    }

    // Writes a voucher's head. Kontrol is -1 for an active voucher and 0 for an inactive one, and
    // the date is stored as a day number. The id is the caller's choice and ties the lines to it.
    void head(qint64 id, const QDate &date, int type, bool active = true)
    {
        run(QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, Tarih, [Fiş Tipi] ) VALUES ( ?, ?, ?, ? )"),
            {id, active ? -1 : 0, qx::dayNumber(date), type});
    }
    // Side 0 is debit and 1 is credit. Special codes left out are stored as null, not as empty
    // text.
    void line(qint64 voucher, const char *code, int ba, double amount, const char *ok1 = nullptr,
              const char *ok2 = nullptr, const char *ok3 = nullptr)
    {
        const auto text = [](const char *s) { return s ? QVariant(QString::fromUtf8(s)) : QVariant(QMetaType(QMetaType::QString)); };
        run(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar, [Özel Kod 1], "
                           "[Özel Kod 2], [Özel Kod 3] ) VALUES ( ?, ?, ?, ?, ?, ?, ?, ? )"),
            {++lineId_, voucher, QString::fromUtf8(code), ba, amount, text(ok1), text(ok2), text(ok3)});
    }

    // Numbers the lines across all vouchers, so row ids do not repeat; a new fixture object for
    // each test starts again at 1.
    qint64 lineId_ = 0;
};

// One call and its result. Flag bit 1 takes opening vouchers and bit 2 types 2 to 4; both together
// put the opening vouchers under the dates too. An empty special code filters nothing. The side
// holds for plus items; minus items are summed on the opposite side and subtracted.
struct SumCase
{
    const char *name;
    const char *expression;
    int side;
    const char *ok1, *ok2, *ok3;
    int flags;
    QDate first, last;
    double expected;
};

const QDate Jan1(2024, 1, 1), Dec31(2024, 12, 31);

TEST_P(DeclarationSums, SumsOfExpressions)
{
    // Worked from SetUp: 600 has credits of 500 + 250 + 30 = 780, and 120 has 300 + 0.2, so
    // "600+120" gives 1080.2. "+100-320" under flag 3 is 1300 - 1000 = 300 for the whole year.
    // From 1 February it is 300 - 0, the same figure from other lines. The 200 credited to 100.01
    // does not count, as a plus item reads one side.
    const SumCase cases[] = {
        {"empty", "", 1, "", "", "", 3, Jan1, Dec31, 0},
        {"blank", "   ", 1, "", "", "", 3, Jan1, Dec31, 0},
        // Credit of 600 in types 2..4: the correction, inactive and closing lines never count.
        {"no leading sign", "600", 1, "", "", "", 2, Jan1, Dec31, 780},
        {"plus sign", "+600", 1, "", "", "", 2, Jan1, Dec31, 780},
        {"dates bound the sum", "600", 1, "", "", "", 2, Jan1, QDate(2024, 3, 31), 750},
        {"minus items on the other side", "-600", 0, "", "", "", 2, Jan1, Dec31, -780},
        {"all minus", "-600-120", 0, "", "", "", 2, Jan1, Dec31, -1080.2},
        {"opening only, any date", "+100-320", 0, "", "", "", 1, QDate(2024, 6, 1), Dec31, 0},
        {"opening alone", "100", 0, "", "", "", 1, QDate(2024, 6, 1), Dec31, 1000},
        {"types 1 to 4", "+100-320", 0, "", "", "", 3, Jan1, Dec31, 300},
        {"flag 3 keeps the dates for opening vouchers", "+100-320", 0, "", "", "", 3, QDate(2024, 2, 1), Dec31, 300},
        {"flag 3 opening inside the dates", "100", 0, "", "", "", 3, Jan1, Dec31, 1300},
        {"flag 0 sums nothing", "600", 1, "", "", "", 0, Jan1, Dec31, 0},
        {"closing vouchers never", "600", 0, "", "", "", 3, Jan1, Dec31, 0},
        {"text after a comma is no item", "600,120", 1, "", "", "", 2, Jan1, Dec31, 780},
        {"a sign after a comma starts an item", "600,+120", 1, "", "", "", 2, Jan1, Dec31, 1080.2},
        {"items follow directly", "600+120", 1, "", "", "", 2, Jan1, Dec31, 1080.2},
        {"group by level", "102.1", 0, "", "", "", 2, Jan1, Dec31, 10},
        {"group and all below", "102", 0, "", "", "", 2, Jan1, Dec31, 30},
        {"a main account never opened matches nothing", "999", 1, "", "", "", 2, Jan1, Dec31, 0},
        {"beside others", "600+999", 1, "", "", "", 2, Jan1, Dec31, 780},
        {"detail account alone", "102.10.01", 0, "", "", "", 2, Jan1, Dec31, 20},
        {"special code 1", "600", 1, "S1", "", "", 2, Jan1, Dec31, 500},
        {"special code 2", "600", 1, "", "X", "", 2, Jan1, Dec31, 250},
        {"special code 3 nowhere", "600", 1, "", "", "Z", 2, Jan1, Dec31, 0},
        {"correction tag filtered for still never", "600", 1, "", " {DUZELTME}", "", 2, Jan1, Dec31, 0},
        {"a quoted filter is a value", "600", 1, "S1' OR '1'='1", "", "", 2, Jan1, Dec31, 0},
        {"a quote in an item is no SQL", "600'", 1, "", "", "", 2, Jan1, Dec31, 780},
    };
    for (const SumCase &c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = puBynHesapTutar_dbl(QString::fromUtf8(c.expression), c.side, QString::fromUtf8(c.ok1),
                                           QString::fromUtf8(c.ok2), QString::fromUtf8(c.ok3), c.flags,
                                           qint32(qx::dayNumber(c.first)), qint32(qx::dayNumber(c.last)));
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_NEAR(r.value, c.expected, 0.001);
    }
}

// A sub-account or an item the chart does not know is no amount of 0: the
// sum fails naming it, alone or beside known codes, in the own queries and
// the grouped pass.
TEST_P(DeclarationSums, ACodeMissingFromTheChartIsRefusedByName)
{
    const qint32 d1 = qint32(day(2024, 1, 1)), d2 = qint32(day(2024, 12, 31));
    // The second text is the code the message must name. One unknown code refuses the whole
    // expression, even beside 600, which has an amount. "x'y" shows that a quote reaches the
    // message unchanged.
    const std::pair<const char *, const char *> cases[] = {{"699.99", "699.99"}, {"600+600.77", "600.77"}, {"-102.10.09+600", "102.10.09"}, {"600-x'y", "x'y"}};
    for (const auto &[e, code] : cases) {
        SCOPED_TRACE(e);
        const auto own = puBynHesapTutar_dbl(QString::fromUtf8(e), 1, {}, {}, {}, 2, d1, d2);
        EXPECT_FALSE(own.ok);
        EXPECT_TRUE(own.error.contains(QString::fromUtf8(code) + QStringLiteral(" hesap planında yok"))) << own.error.toStdString();
        MdlMuhasebe::BynToplamlar top(MdlMuhasebe::BynDonemIci, d1, d2, {false, false, false});
        // The pass itself succeeds with an unknown code in its list; the refusal comes when
        // tutar() is asked for that expression, so other expressions of the same pass are not
        // lost.
        ASSERT_TRUE(top.oku({QString::fromUtf8(e)})) << top.error().toStdString();
        const auto grouped = top.tutar(QString::fromUtf8(e), 1);
        EXPECT_FALSE(grouped.ok);
        EXPECT_TRUE(grouped.error.contains(QString::fromUtf8(code) + QStringLiteral(" hesap planında yok"))) << grouped.error.toStdString();
    }
}

// One grouped pass gives every expression the amount of its own queries:
// the cases of the table above that filter the period's vouchers (flag 2).
TEST_P(DeclarationSums, GroupedPassGivesTheSumsOfTheOwnQueries)
{
    const char *expressions[] = {"600",       "+600",      "-600",     "-600-120", "600,120",    "600,+120", "600+120",
                                 "102.1",     "102",       "102.10.01", "999",     "600+999",    "+153-153", "600|601",
                                 "+120-600"};
    // "s1" and "x": a filter matches the case variants of a special code, as the column's rule does.
    const char *filters[][3] = {{"", "", ""}, {"S1", "", ""}, {"", "X", ""}, {"", "", "Z"}, {"S1", "X", ""}, {"s1", "", ""},
                                {"", "x", ""}};
    // The second span holds just vouchers 1 and 2, the third just 8 and 9, so amounts differ from
    // the whole year's.
    const std::pair<QDate, QDate> spans[] = {{Jan1, Dec31}, {Jan1, QDate(2024, 3, 31)}, {QDate(2024, 8, 1), QDate(2024, 9, 30)}};
    QStringList all;
    for (const char *e : expressions)
        all << QString::fromUtf8(e);
    for (const auto &span : spans) {
        const qint32 d1 = qint32(qx::dayNumber(span.first)), d2 = qint32(qx::dayNumber(span.second));
        // Grouping by all three special codes lets one pass answer each filter below: 15
        // expressions, 2 sides and 7 filters, 210 comparisons a span.
        MdlMuhasebe::BynToplamlar top(MdlMuhasebe::BynDonemIci, d1, d2, {true, true, true});
        ASSERT_TRUE(top.oku(all)) << top.error().toStdString();
        for (const char *e : expressions)
            for (int side = 0; side < 2; ++side)
                for (const auto &f : filters) {
                    SCOPED_TRACE(std::string(e) + " side " + std::to_string(side) + " " + f[0] + "/" + f[1] + "/" + f[2]);
                    const auto own = puBynHesapTutar_dbl(QString::fromUtf8(e), side, QString::fromUtf8(f[0]),
                                                         QString::fromUtf8(f[1]), QString::fromUtf8(f[2]), 2, d1, d2);
                    const auto grouped = top.tutar(QString::fromUtf8(e), side, QString::fromUtf8(f[0]),
                                                   QString::fromUtf8(f[1]), QString::fromUtf8(f[2]));
                    ASSERT_TRUE(own.ok && grouped.ok);
                    // Compared exactly, not within a tolerance: both ways have to round at the
                    // same points.
                    EXPECT_EQ(grouped.value, own.value);
                }
    }
    // A filter the pass was not grouped by is summed by its own queries; the
    // codes of an expression it was not told of are looked up when asked.
    MdlMuhasebe::BynToplamlar plain(MdlMuhasebe::BynDonemIci, qint32(qx::dayNumber(Jan1)), qint32(qx::dayNumber(Dec31)),
                                    {false, false, false});
    // The pass knows 600 alone and no special codes, so S1 and 120 both go beyond what it read.
    ASSERT_TRUE(plain.oku({QStringLiteral("600")}));
    EXPECT_EQ(plain.tutar(QStringLiteral("600"), 1, QStringLiteral("S1")).value, 500);
    EXPECT_EQ(plain.tutar(QStringLiteral("120"), 0).value, 750);
}

// Each side is rounded to the kuruş, their difference is not rounded again.
TEST_P(DeclarationSums, EachSideIsRoundedTheDifferenceNot)
{
    const qint32 d1 = qint32(day(2024, 1, 1)), d2 = qint32(day(2024, 12, 31));
    const auto r = puBynHesapTutar_dbl(QStringLiteral("+153-153"), 0, {}, {}, {}, 2, d1, d2);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // The debit side rounds to 0.3 and the credit side is 0.1. In doubles their difference is
    // 0.19999999999999998, so rounding it again to 0.2 would fail this exact comparison.
    EXPECT_EQ(r.value, 0.3 - 0.1);
}

TEST_P(DeclarationSums, FailedQueryIsNoAmount)
{
    // With the table gone the query fails, and the result must say so with a message; a bare 0
    // would look like a true amount.
    run(QStringLiteral("DROP TABLE MUH_YevmiyeAna"));
    const auto r = puBynHesapTutar_dbl(QStringLiteral("600"), 1, {}, {}, {}, 2, 0, 99999);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
}

TEST_P(DeclarationSums, ExpressionConditions)
{
    // Mode 0 gives the condition for the plus items, mode 1 for the minus items, so "100-120" in
    // mode 0 names 100 alone. With no item for the mode the text is False, which is valid SQL and
    // matches no row. A group such as 100 also takes the codes below it, and a column name already
    // in brackets is kept as given.
    struct Case
    {
        const char *expression, *column;
        int mode;
        const char *expected;
    } cases[] = {
        {"600", "Hesap Kodu", 0, "[Hesap Kodu] = '600'"},
        {"600", "Hesap Kodu", 1, "False"},
        {"-600", "Hesap Kodu", 1, "[Hesap Kodu] = '600'"},
        {"100-120", "YD.[Hesap Kodu]", 0, "( YD.[Hesap Kodu] = '100' OR YD.[Hesap Kodu] LIKE '100.%' )"},
        {" 600 + 120 ", "Hesap Kodu", 0, "[Hesap Kodu] = '600' OR [Hesap Kodu] = '120'"},
        {"", "Hesap Kodu", 0, "False"},
        {"600|601", "Hesap Kodu", 0, "[Hesap Kodu] LIKE '600|601'"},
        {"600|601') OR (1=1", "Hesap Kodu", 0, "False"},
        {"x'; DELETE FROM MUH_HesapPlani; --", "Hesap Kodu", 0, "False"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(MdlMuhasebe::puHesapIfadeSql_str(QString::fromUtf8(c.expression), QString::fromUtf8(c.column), c.mode),
                  QString::fromUtf8(c.expected));
    }
    // Lists unknown codes in the order they stand. 999 is reported here, although the sums above
    // count such a main account as 0.
    EXPECT_EQ(MdlMuhasebe::puHesapIfadeBulunamayan(QStringLiteral("600+999,-120-77")),
              QStringList({QStringLiteral("999"), QStringLiteral("77")}));
}

TEST_P(DeclarationSums, SumSqlTypesByFlag)
{
    const struct
    {
        int flags;
        const char *types;
        bool dated;
    } cases[] = {{0, "IN ( 100 )", false}, {1, "IN ( 100, 1 )", false}, {2, "IN ( 100, 2, 3, 4 )", true},
                 {3, "IN ( 100, 1, 2, 3, 4 )", true}};
    for (const auto &c : cases) {
        // The empty second filter adds no parameter, so just "a" and "c" are bound, in that order.
        // The day numbers are written into the text itself, and only when types 2 to 4 are asked
        // for. The closing space keeps a clause added afterwards apart.
        const auto s = MdlMuhasebe::puBynTutarSql_str(1, QStringLiteral("a"), {}, QStringLiteral("c"), c.flags, 45000, 45100);
        EXPECT_TRUE(s.sql.contains(QString::fromUtf8(c.types))) << s.sql.toStdString();
        EXPECT_EQ(s.sql.contains(QStringLiteral("BETWEEN 45000 AND 45100")), c.dated) << c.flags;
        EXPECT_TRUE(s.sql.endsWith(QLatin1Char(' ')));
        EXPECT_EQ(s.params, QVariantList({QStringLiteral("a"), QStringLiteral("c")}));
    }
}

TEST_P(DeclarationSums, WithholdingDocumentTypes)
{
    EXPECT_TRUE(MdlMuhasebe::puEvrakTurStopaj_bln(5));   // serbest meslek makbuzu
    EXPECT_TRUE(MdlMuhasebe::puEvrakTurStopaj_bln(3));   // gider pusulası
    EXPECT_FALSE(MdlMuhasebe::puEvrakTurStopaj_bln(1));  // fatura
    // A number that is no known document type answers false.
    EXPECT_FALSE(MdlMuhasebe::puEvrakTurStopaj_bln(4242));
}

QUXOR_ENGINE_SUITE(DeclarationSums);

}  // namespace
