/*
 * Tests the texts a report prints: numbers, dates and memo values in Turkish form, and the
 * expressions that compute them. Most tests are tables of input and expected output run through
 * one loop, so a new case is usually one more row. Expressions go through two steps, parse and
 * then evaluate with a context that points to the report holding the variables and functions. Memo
 * templates do the same for the bracketed parts of a text and keep the rest as it stands.
 */
#include "reports/engine/ReportExpression.h"
#include "reports/engine/ReportObjects.h"

#include <QtCore/QDateTime>
#include <gtest/gtest.h>

using namespace qxr;

namespace {

// Format and expected text are UTF-8, hence the fromUtf8 and toStdString in the loops.
struct NumberCase
{
    double value;
    const char *format;
    const char *expected;
};

TEST(ReportFormat, NumbersUseTurkishSeparators)
{
    // 2.675 is stored as slightly less, 2.67499..., so rounding the binary value would give 2,67.
    // Sections are split by semicolons: the second serves negative values and brings its own sign,
    // so -5 prints "(5,00)" without a minus; the third serves zero and may be empty. "%2.2n"
    // groups thousands and "%2.2f" does not, while "%d" cuts 1080.9 to 1080. 999999.995 rounds up
    // into a new group.
    const NumberCase cases[] = {
        {1080, "#,##0.00", "1.080,00"},
        {1234567.891, "#,##0.00", "1.234.567,89"},
        {-1080.5, "#,##0.00", "-1.080,50"},
        {0.5, "#,##0.00", "0,50"},
        {2.675, "#,##0.00", "2,68"},       // half away from zero on the decimal value
        {260.055, "0.00", "260,06"},
        {-0.001, "#,##0.00", "0,00"},       // no minus on a value that rounds to zero
        {1080, "##0", "1080"},
        {12.5, "#.##", "12,5"},
        {0, "#,##0.00;-#,##0.00;''", ""},
        {-5, "#,##0.00;(#,##0.00)", "(5,00)"},
        {1080, "#,##0.00 'TL'", "1.080,00 TL"},
        {1080.456, "%2.2n", "1.080,46"},
        {1080.456, "%2.2f", "1080,46"},
        {1080.9, "%d", "1080"},
        {999999.995, "#,##0.00", "1.000.000,00"},
    };
    for (const NumberCase &c : cases)
        EXPECT_EQ(formatNumber(c.value, QString::fromUtf8(c.format)).toStdString(), c.expected)
            << c.value << " " << c.format;
}

// Cells printed as shown reach the totals as texts: a grouped Turkish amount
// is its number, as a plain one is.
TEST(ReportFormat, NumberTextsAsPrintedAreReadBack)
{
    // Dots count as grouping only beside a decimal comma: "1.500" is 1.5, while "7.500,00" is
    // 7500. Groups need three digits, so "12.34,00" is refused, as is an amount with a unit behind
    // it.
    const struct {
        const char *text;
        bool ok;
        double value;
    } cases[] = {{"950,00", true, 950},     {"7.500,00", true, 7500},   {"-1.234.567,89", true, -1234567.89},
                 {"1.5", true, 1.5},        {"1.500", true, 1.5},       {"12.34,00", false, 0},
                 {"7.500,00 TL", false, 0}, {"", false, 0}};
    for (const auto &c : cases) {
        // Starts at -1 to show that a refused text sets the number to 0 and does not leave it
        // untouched.
        double d = -1;
        EXPECT_EQ(valueNumber(QString::fromUtf8(c.text), &d), c.ok) << c.text;
        EXPECT_DOUBLE_EQ(d, c.value) << c.text;
    }
}

TEST(ReportFormat, DatesUseDelphiPicturesAndTurkishNames)
{
    // Day and month have one digit each, so "d.m.yy" and "dd.mm.yyyy" give different texts;
    // minutes and seconds show their leading zeros. A slash in the picture comes out as a dot.
    const QDateTime dt(QDate(2024, 2, 9), QTime(14, 5, 7));
    const struct { const char *format; const char *expected; } cases[] = {
        {"dd.mm.yyyy", "09.02.2024"},
        {"d.m.yy", "9.2.24"},
        {"dd mmmm yyyy dddd", "09 Şubat 2024 Cuma"},
        {"dd mmm", "09 Şub"},
        {"hh:nn:ss", "14:05:07"},
        {"hh:mm", "14:05"},       // mm after an hour is minutes
        {"dd/mm/yyyy", "09.02.2024"},
        {"'Tarih:' dd.mm.yyyy", "Tarih: 09.02.2024"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatDateTime(dt, QString::fromUtf8(c.format)).toStdString(), c.expected) << c.format;
}

// The second argument picks the treatment: in these cases 0 is plain, 1 a number, 2 a date and 3 a
// choice of two texts. The last one, when true, prints a zero as nothing.
TEST(ReportFormat, DisplayFormatsOfMemos)
{
    // Day numbers are dates in records: 45000 is 15.03.2023.
    EXPECT_EQ(formatValue(45000.0, 2, QStringLiteral("dd.mm.yyyy"), false), QStringLiteral("15.03.2023"));
    // An empty date format falls back to day, month and year with dots.
    EXPECT_EQ(formatValue(QDate(2024, 12, 31), 2, QString(), false), QStringLiteral("31.12.2024"));
    EXPECT_EQ(formatValue(QStringLiteral("1080"), 1, QStringLiteral("#,##0.00"), false), QStringLiteral("1.080,00"));
    // A text that is no number passes through unchanged, where "1080" above is converted and
    // formatted.
    EXPECT_EQ(formatValue(QStringLiteral("abc"), 1, QStringLiteral("#,##0.00"), false), QStringLiteral("abc"));
    EXPECT_EQ(formatValue(0.0, 1, QStringLiteral("#,##0.00"), true), QString());
    // The first word stands for a value other than zero, here -1, the second for zero.
    EXPECT_EQ(formatValue(-1, 3, QStringLiteral("Evet,Hayır"), false), QStringLiteral("Evet"));
    EXPECT_EQ(formatValue(0, 3, QStringLiteral("Evet,Hayır"), false), QStringLiteral("Hayır"));
    EXPECT_EQ(formatValue(QVariant(), 1, QStringLiteral("#,##0.00"), false), QString());
    EXPECT_EQ(formatValue(12.5, 0, QString(), false), QStringLiteral("12,5"));
}

// The type of the expected value chooses the comparison in the loop: text, truth value or number.
// An empty variant means that the expression parses but yields no value.
struct ExprCase
{
    const char *text;
    QVariant expected;
};

TEST(ReportExpression, EvaluatesOperatorsFunctionsAndVariables)
{
    Report r;
    r.setVariable(QStringLiteral("Firma"), QStringLiteral("Çağlar Ltd."));
    r.setVariable(QStringLiteral("Oran"), 18.0);
    r.setVariable(QStringLiteral("Dönem Adı"), QStringLiteral("Ocak"));
    // Registered with a Delphi declaration and called by its name in the table. A missing argument
    // would count as 0, since value(0) is then an empty variant.
    r.addFunction(QStringLiteral("function Cift(x: Extended): Extended"), QStringLiteral("iki katı"),
                  QStringLiteral("WQFunctions"), [](const QVariantList &a) { return a.value(0).toDouble() * 2; });
    // Names ignore case ("firma"), and one with a space needs angle brackets. Copy counts from 1,
    // UpperCase turns i into İ, ValidFloat takes a decimal comma, and a text compared with a
    // number is compared by value. An unknown name and a division by zero are no parse errors;
    // they evaluate to nothing.
    const ExprCase cases[] = {
        {"1 + 2 * 3", 7.0},
        {"(1 + 2) * 3", 9.0},
        {"10 div 3", 3.0},
        {"10 mod 3", 1.0},
        {"-2 + 5", 3.0},
        {"7 / 2", 3.5},
        {"'a' + 'b'", QStringLiteral("ab")},
        {"'it''s'", QStringLiteral("it's")},
        {"Firma", QStringLiteral("Çağlar Ltd.")},
        {"<Firma>", QStringLiteral("Çağlar Ltd.")},
        {"<Dönem Adı>", QStringLiteral("Ocak")},
        {"firma + ' / ' + FloatToStr(Oran)", QStringLiteral("Çağlar Ltd. / 18")},
        {"IIF(Oran > 10, 'yüksek', 'düşük')", QStringLiteral("yüksek")},
        {"IIF(ValidFloat('x'), 1, 0)", 0.0},
        {"IIF(ValidFloat('12,5'), 1, 0)", 1.0},
        {"FormatFloat('#,##0.00', 1080)", QStringLiteral("1.080,00")},
        {"UpperCase('istanbul')", QStringLiteral("İSTANBUL")},
        {"Copy('Muhasebe', 1, 4)", QStringLiteral("Muha")},
        {"Length('Şubat')", 5.0},
        {"Cift(21)", 42.0},
        {"(3 > 2) and not (1 = 2)", true},
        {"2 <> 2", false},
        {"'10' = 10", true},
        {"Bilinmeyen", QVariant()},
        {"1 / 0", QVariant()},
    };
    for (const ExprCase &c : cases) {
        Expression e;
        QString err;
        ASSERT_TRUE(e.parse(QString::fromUtf8(c.text), &err)) << c.text << ": " << err.toStdString();
        EvalContext ctx;
        ctx.report = &r;
        const QVariant v = e.evaluate(ctx);
        // Must be asked first: an empty variant converts to 0 and would pass as a number.
        if (!c.expected.isValid())
            EXPECT_FALSE(v.isValid() && !v.isNull()) << c.text;
        else if (c.expected.typeId() == QMetaType::QString)
            EXPECT_EQ(v.toString().toStdString(), c.expected.toString().toStdString()) << c.text;
        else if (c.expected.typeId() == QMetaType::Bool)
            EXPECT_EQ(v.toBool(), c.expected.toBool()) << c.text;
        else
            EXPECT_DOUBLE_EQ(v.toDouble(), c.expected.toDouble()) << c.text;
    }
}

TEST(ReportExpression, RejectsBrokenTextsWithAReason)
{
    // In turn: a missing operand, an open parenthesis, an open quote, a name ending in its dot and
    // an open argument list.
    for (const char *bad : {"1 +", "(1 + 2", "'open", "RS1.", "IIF(1, 2"}) {
        Expression e;
        QString err;
        EXPECT_FALSE(e.parse(QString::fromUtf8(bad), &err)) << bad;
        EXPECT_TRUE(err.startsWith(QStringLiteral("İfade hatalı"))) << bad << " " << err.toStdString();
    }
}

TEST(ReportExpression, MemoTextsMixLiteralsAndExpressions)
{
    Report r;
    // The closed part is formatted as a number, 1080 giving 1.080,00; the bracket without an end
    // is printed as typed.
    r.setVariable(QStringLiteral("Tutar"), 1080.0);
    MemoTemplate m;
    (void)m.parse(QStringLiteral("Toplam: [Tutar] TL [ kapanmayan"));  // the text is what counts
    EvalContext ctx;
    ctx.report = &r;
    EXPECT_EQ(m.render(ctx, 1, QStringLiteral("#,##0.00"), false), QStringLiteral("Toplam: 1.080,00 TL [ kapanmayan"));
    // A bracketed text that is no expression stays as it is.
    MemoTemplate bad;
    (void)bad.parse(QStringLiteral("a [1 +] b"));  // the text is what counts
    EXPECT_EQ(bad.render(ctx, 0, QString(), false), QStringLiteral("a [1 +] b"));
}

// Covers each way to nest: parentheses, signs, "not", square brackets and function calls, and also
// the long chain. The last two cases, 50 parentheses and 500 additions, keep the limit from being
// set too low for real reports.
TEST(ReportExpression, NestingOrChainsPastTheLimitAreRefusedNotAStackOverflow)
{
    const struct
    {
        QString text;
        bool ok;
    } cases[] = {
        {QStringLiteral("(").repeated(100000) + u'1' + QStringLiteral(")").repeated(100000), false},
        {QStringLiteral("-").repeated(100000) + u'1', false},
        {QStringLiteral("not ").repeated(50000) + QStringLiteral("True"), false},
        {QStringLiteral("[").repeated(50000) + u'1' + QStringLiteral("]").repeated(50000), false},
        {QStringLiteral("Abs(").repeated(100000) + u'1' + QStringLiteral(")").repeated(100000), false},
        // A chain builds no deep parse but a deep tree, which the evaluation walks.
        {u'1' + QStringLiteral("+1").repeated(100000), false},
        {QStringLiteral("(").repeated(50) + u'1' + QStringLiteral(")").repeated(50), true},
        {u'1' + QStringLiteral("+1").repeated(500), true},
    };
    for (const auto &c : cases) {
        Expression e;
        QString err;
        // Shows the first 12 characters, as the longest texts run to hundreds of thousands.
        EXPECT_EQ(e.parse(c.text, &err), c.ok) << c.text.left(12).toStdString();
        if (!c.ok) {
            EXPECT_TRUE(err.contains(QStringLiteral("çok derin iç içe"))) << err.toStdString();
        }
    }
    // The accepted chain must also survive evaluation: 1 and 500 further ones make 501. No names
    // occur, so the context needs no report.
    Expression sum;
    ASSERT_TRUE(sum.parse(u'1' + QStringLiteral("+1").repeated(500)));
    EvalContext ctx;
    EXPECT_EQ(sum.evaluate(ctx).toDouble(), 501);
    // In a memo the refused expression stays text.
    MemoTemplate m;
    // 5000 levels are past the limit, and the memo must give the text back whole, brackets
    // included.
    const QString deep = u'[' + QStringLiteral("(").repeated(5000) + u'1' + QStringLiteral(")").repeated(5000) + u']';
    (void)m.parse(QStringLiteral("a ") + deep);  // the text is what counts
    EXPECT_EQ(m.render(ctx, 0, QString(), false), QStringLiteral("a ") + deep);
}

}  // namespace
