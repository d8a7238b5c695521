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
    EXPECT_FALSE(gFormulHesapla(QStringLiteral("BASKA(1)"), fn).ok);
}

}  // namespace
