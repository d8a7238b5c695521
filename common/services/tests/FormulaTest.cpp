/*
 * Pins down the evaluator for template formulas: the values it gives, the texts it refuses, the
 * functions a caller may add and the depth it accepts. gFormulHesapla reports through its result,
 * with ok, value, error and tooDeep, and gFormulHataMetni turns a failed result into a message
 * naming the template and the row.
 */
#include "common/services/MdlQuxorGenel_Formula.h"

#include <gtest/gtest.h>

namespace {

using MdlQuxorGenel::gFormulHesapla;

struct Case
{
    const char *text;
    double value;
};

TEST(TemplateFormula, ArithmeticComparisonsAndFunctions)
{
    // Comparisons give -1 for true and 0 for false. The two rounding functions part at exact
    // halves: 41388.02 * 25 / 100 is 10347.005, which YUVARLA takes to 10347.01 and ROUND to the
    // even 10347.00. INT goes down and not toward zero, so -1.5 gives -2.
    const Case cases[] = {
        {"( 1000.00*1.25 ) - 1000.00", 250},
        {"1 + 2 * 3", 7},
        {"(1 + 2) * 3", 9},
        {"10 / 4", 2.5},
        {"2 ^ 3 ^ 2", 512},   // right to left
        {"-2 ^ 2", -4},       // the sign binds looser
        {"2 * -3", -6},
        {"1234.57 > 0", -1},
        {"-5 >= 0", 0},
        {"3 <> 3", 0},
        {"3 = 3", -1},
        {"1 <= 1", -1},
        {"ABS(-12.5)", 12.5},
        {"round(0.125, 2)", 0.12},  // halves to even on the decimal form, as SQL rounds
        {"ROUND(2.5)", 2},
        {"YUVARLA(2.5)", 3},  // the application's rule: ties away from zero
        {"YUVARLA(0.005, 2)", 0.01},
        {"YUVARLA(-0.005, 2)", -0.01},
        {"YUVARLA(41388.02 * 25 / 100, 2)", 10347.01},
        {"ROUND(41388.02 * 25 / 100, 2)", 10347},
        {"INT(-1.5)", -2},
        {"SGN(-0.01)", -1},
        {"IIF(1 > 2, 10, 20)", 20},
        {"1E+3 / 1e3", 1},
        {" 42 ", 42},
    };
    for (const Case &c : cases) {
        const auto r = gFormulHesapla(QString::fromUtf8(c.text));
        ASSERT_TRUE(r.ok) << c.text << ": " << r.error.toStdString();
        EXPECT_DOUBLE_EQ(r.value, c.value) << c.text;
    }
}

TEST(TemplateFormula, WhatCannotBeReadIsAFailureWithItsReason)
{
    // Only a fragment of each reason is compared, so the wording around it may change. 10 ^ 400 is
    // refused because it exceeds the range of a double, and the zero divisor shows only once (2 -
    // 2) has been worked out.
    const struct
    {
        const char *text;
        const char *reason;
    } cases[] = {
        {"", "formül boş"},
        {"1 / (2 - 2)", "sıfıra bölme"},
        {"(1 + 2", "')' eksik"},
        {"1 +", "yarım kalmış"},
        {"SELECT 1", "tanınmıyor"},
        {"1; DROP TABLE x", "beklenmiyor"},
        {"SLEEP(5)", "işlevi tanınmıyor"},
        {"ABS(1, 2)", "2 değer"},
        {"10 ^ 400", "sayı vermiyor"},
        {"1.2.3", "bir sayı değil"},
        {"[600] + 1", "okunamadı"},
    };
    for (const auto &c : cases) {
        const auto r = gFormulHesapla(QString::fromUtf8(c.text));
        EXPECT_FALSE(r.ok) << c.text;
        // A failure leaves the value at 0, which is also a valid result, so callers have to look
        // at ok first.
        EXPECT_EQ(r.value, 0) << c.text;
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.reason))) << c.text << ": " << r.error.toStdString();
    }
    const auto r = gFormulHesapla(QStringLiteral("1 +"));
    EXPECT_EQ(MdlQuxorGenel::gFormulHataMetni(QStringLiteral("KDV Mahsup"), 3, r),
              "'KDV Mahsup' şablonunun 3. satırındaki formül okunamadı: formül yarım kalmış");
}

TEST(TemplateFormula, TheCallersFunctionsJoinTheWhitelist)
{
    QVector<double> seen;
    // The callback gets the arguments already worked out and returns false for a name it does not
    // know. Here 10 / 4 gives 2.5, and the formula doubles it to 5.
    const auto fn = [&](const QString &name, const QVector<double> &args, double *v) {
        if (name.compare(QStringLiteral("devir"), Qt::CaseInsensitive) != 0)
            return false;
        seen = args;
        *v = args.value(0) / args.value(1);
        return true;
    };
    const auto r = gFormulHesapla(QStringLiteral("DEVIR(10, 4) * 2"), fn);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_DOUBLE_EQ(r.value, 5);
    EXPECT_EQ(seen, QVector<double>({10, 4}));
    // Passing a callback does not open the door to every name: one that it declines is still
    // refused.
    EXPECT_FALSE(gFormulHesapla(QStringLiteral("BASKA(1)"), fn).ok);
}

}  // namespace

TEST(TemplateFormula, NestingPastTheLimitIsRefusedNotAStackOverflow)
{
    // Each refused row nests through a different construct: brackets, signs, powers, function
    // arguments and IIF. A depth limit that missed one of them would let that row exhaust the
    // stack.
    const struct
    {
        QString text;
        bool ok;
    } cases[] = {
        {QStringLiteral("(").repeated(100000) + u'1' + QStringLiteral(")").repeated(100000), false},
        {QStringLiteral("-").repeated(100000) + u'1', false},
        {QStringLiteral("- ").repeated(10000) + u'1', false},
        {u'2' + QStringLiteral("^1").repeated(100000), false},
        {QStringLiteral("ABS(").repeated(100000) + u'1' + QStringLiteral(")").repeated(100000), false},
        {QStringLiteral("IIF(1,").repeated(100000) + u'1' + QStringLiteral(",0)").repeated(100000), false},
        // What templates hold stays well inside.
        {QStringLiteral("(").repeated(60) + u'1' + QStringLiteral(")").repeated(60), true},
        {QStringLiteral("ABS(-(").repeated(30) + u'1' + QStringLiteral("))").repeated(30), true},
        // Length alone is no nesting: a long flat sum is read.
        {u'0' + QStringLiteral("+1").repeated(100000), true},
    };
    for (const auto &c : cases) {
        const auto r = gFormulHesapla(c.text);
        EXPECT_EQ(r.ok, c.ok) << c.text.left(12).toStdString() << ": " << r.error.toStdString();
        // tooDeep must be set for exactly the refused rows, since gFormulHataMetni words this
        // failure differently from an unreadable formula.
        EXPECT_EQ(r.tooDeep, !c.ok) << c.text.left(12).toStdString();
        if (!c.ok) {
            EXPECT_TRUE(r.error.contains(QStringLiteral("çok derin iç içe"))) << r.error.toStdString();
        }
    }
    EXPECT_EQ(gFormulHesapla(u'0' + QStringLiteral("+1").repeated(100000)).value, 100000);
    // 300 brackets are past the limit of 200 that the message quotes; changing the limit means
    // changing this text too.
    const auto deep = gFormulHesapla(QStringLiteral("(").repeated(300) + u'1' + QStringLiteral(")").repeated(300));
    EXPECT_EQ(MdlQuxorGenel::gFormulHataMetni(QStringLiteral("KDV Mahsup"), 3, deep),
              "'KDV Mahsup' şablonunun 3. satırının formülü çok derin iç içe (en çok 200 düzey)");
}
