#include "common/services/MdlQuxorGenel_Expression.h"

#include <gtest/gtest.h>

using namespace MdlQuxorGenel;

namespace {

struct NormalCase {
    const char *typed;
    const char *normal;   // nullptr: the check fails
};

class ExpressionNormalForm : public ::testing::TestWithParam<NormalCase> {};

TEST_P(ExpressionNormalForm, WritesNormalFormOrRejects)
{
    const NormalCase c = GetParam();
    QString text = QString::fromUtf8(c.typed);
    const bool ok = gf_bln_syntaxModifier(text);
    if (c.normal) {
        EXPECT_TRUE(ok) << c.typed;
        EXPECT_EQ(text.toStdString(), c.normal);
    } else {
        EXPECT_FALSE(ok) << c.typed;
        EXPECT_EQ(text, QString::fromUtf8(c.typed)) << "a failed check leaves the text";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExpressionNormalForm,
    ::testing::Values(
        NormalCase{"( 5+3 )*2", "(5 + 3) * 2"},
        NormalCase{"abs(-4)", "ABS(-4)"},
        NormalCase{"3>=2", "3 >= 2"},
        NormalCase{"3<>2", "3 <> 2"},
        NormalCase{"-5*2", "-5 * 2"},
        NormalCase{"5 -2", "5 - 2"},
        NormalCase{"5 - - 3", "5 - -3"},
        NormalCase{"\"a  b\"+{Alan 1}", "\"a  b\" + {Alan 1}"},
        NormalCase{"round( {x} ,2)", "ROUND({x}, 2)"},
        NormalCase{"max(1,(2+3))", "MAX(1, (2 + 3))"},
        NormalCase{"sıra_no()*2", "SIRA_NO() * 2"},
        NormalCase{"()", nullptr},
        NormalCase{"1 + ( )", nullptr},
        NormalCase{"3 => 2", nullptr},
        NormalCase{"3 =< 2", nullptr},
        NormalCase{"1,2", nullptr},
        NormalCase{"(1,2)", nullptr},
        NormalCase{"abc + 1", nullptr},
        NormalCase{"abc", nullptr},
        NormalCase{"1 + * 2", nullptr},
        NormalCase{"(1 + 2", nullptr},
        NormalCase{"1 + 2)", nullptr},
        NormalCase{"1 +", nullptr},
        NormalCase{"\"open", nullptr},
        NormalCase{"5 6", nullptr},
        NormalCase{"", nullptr}));

struct ValueCase {
    const char *expression;
    const char *value;
};

class ExpressionFlatValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ExpressionFlatValue, Evaluates)
{
    QString e = QString::fromUtf8(GetParam().expression);
    EXPECT_EQ(gIfadeHesapla(e).toStdString(), GetParam().value) << GetParam().expression;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExpressionFlatValue,
    ::testing::Values(
        ValueCase{"2 + 3 * 4", "14"},
        ValueCase{"2 ^ 3 ^ 2", "64"},
        ValueCase{"7 - 2 - 1", "4"},
        ValueCase{"10 / 0", "0"},
        ValueCase{"10 / 4", "2.5"},
        ValueCase{"5 > 3", "1"},
        ValueCase{"3 <> 3", "0"},
        ValueCase{"2 + 2 = 4", "1"},
        // powers bind tighter than a minus, a written sign included
        ValueCase{"5 - 2 ^ 2", "1"},
        ValueCase{"0 - 2 ^ 2", "-4"},
        ValueCase{"- 2 ^ 2", "-4"},
        ValueCase{"-2 ^ 2", "-4"},
        ValueCase{"5 + -2 ^ 2", "1"},
        ValueCase{"2 - 3 ^ 2 * 2", "-16"},
        ValueCase{"-8 ^ 0.5", "-2.82842712474619"},
        ValueCase{"2 ^ -1", "0.5"},
        ValueCase{"2 ^ -1 ^ 2", "0.25"},
        ValueCase{"7 - -2", "9"},
        ValueCase{"-2.50", "-2.50"},
        ValueCase{"1.5 * -2", "-3"},
        ValueCase{"\"ab\" + \"c d\"", "\"abc d\""},
        ValueCase{"\"ab\" = \"ab\"", "1"},
        ValueCase{"\"ab\" = \"AB\"", "0"},
        ValueCase{"\"b\" > \"a\"", "1"},
        ValueCase{"\"ab\" * 2", ""}));

class AbsAndMax : public FonksiyonNesnesi
{
public:
    QString FonksiyonHesapla(const QString &name, const QString &arguments) override
    {
        calls << name + QLatin1Char('|') + arguments;
        const QStringList parts = arguments.split(QStringLiteral(", "));
        if (name == QLatin1String("ABS"))
            return QString::number(qAbs(parts.at(0).toDouble()));
        double m = parts.at(0).toDouble();
        for (const QString &p : parts)
            m = qMax(m, p.toDouble());
        return QString::number(m);
    }
    QStringList calls;
};

TEST(ExpressionDriver, ResolvesParenthesesAndFunctionsInsideOut)
{
    struct { const char *expr; const char *value; } cases[] = {
        {"(5 + 3) * 2", "16"},
        {"2 * (1 - 3)", "-4"},
        {"2 - (1 - 3)", "4"},
        {"ABS(-4) + 1", "5"},
        {"2 * 3 - (1 + 1) ^ 2", "2"},
        {"-ABS(4) + 1", "-3"},
        {"MAX(1, (2 + 3)) * 2", "10"},
        {"\"(x\" + \"y)\"", "\"(xy)\""},
    };
    for (const auto &c : cases) {
        AbsAndMax fn;
        QString e = QString::fromUtf8(c.expr);
        bool ok = false;
        EXPECT_EQ(gParantezli_IfadeHesapla(e, &fn, &ok).toStdString(), c.value) << c.expr;
        EXPECT_TRUE(ok);
    }
    AbsAndMax fn;
    QString e = QStringLiteral("MAX(1, (2 + 3))");
    gParantezli_IfadeHesapla(e, &fn);
    ASSERT_EQ(fn.calls.size(), 1);
    EXPECT_EQ(fn.calls.first(), QStringLiteral("MAX|1, 5")) << "inner part first";
}

TEST(ExpressionDriver, UnmatchedParenthesisIsReported)
{
    QString e = QStringLiteral("(1 + 2");
    bool ok = true;
    gParantezli_IfadeHesapla(e, nullptr, &ok);
    EXPECT_FALSE(ok);
}

TEST(ExpressionDriver, NormalFormKeepsTheValue)
{
    // Texts with blanks between their tokens evaluate as typed too; the
    // check's normal form (sign glued to its number) must give the same value.
    struct { const char *typed, *value; } cases[] = {
        {"- 2 ^ 2", "-4"},
        {"5 + -2 ^ 2", "1"},
        {"5 - 2 ^ 2", "1"},
        {"1 - -3 ^ 2", "10"},
        {"- 2 ^ 2 * 3", "-12"},
        {"-(2 + 1) ^ 2", "-9"},
        {"(-2) ^ 3", "-8"},
        {"(-2) ^ 2", "4"},
        {"(0 - 2) ^ 2", "4"},
        {"2 ^ (0 - 1) ^ 2", "0.25"},
        {"- ABS(2) ^ 2", "-4"},
        {"ABS(-4) ^ 2 - 1", "15"},
        {"3 * -2 ^ 2 < -11", "1"},
    };
    for (const auto &c : cases) {
        AbsAndMax fn;
        QString asTyped = QString::fromUtf8(c.typed), normal = asTyped;
        ASSERT_TRUE(gf_bln_syntaxModifier(normal)) << c.typed;
        const QString normalForm = normal;
        bool ok1 = false, ok2 = false;
        EXPECT_EQ(gParantezli_IfadeHesapla(asTyped, &fn, &ok1).toStdString(), c.value) << c.typed;
        EXPECT_EQ(gParantezli_IfadeHesapla(normal, &fn, &ok2).toStdString(), c.value)
            << c.typed << " as " << normalForm.toStdString();
        EXPECT_TRUE(ok1 && ok2) << c.typed;
        QString again = normalForm;
        ASSERT_TRUE(gf_bln_syntaxModifier(again));
        EXPECT_EQ(again, normalForm) << "the normal form is its own normal form";
    }
}

TEST(ExpressionDriver, OverflowAndInvalidPowersAreErrors)
{
    for (const char *expr : {"10 ^ 400", "(-8) ^ 0.5", "(0 - 8) ^ 0.5", "1 + 10 ^ 400 * 0", "2 * (10 ^ 200 * 10 ^ 200)"}) {
        QString e = QString::fromUtf8(expr);
        bool ok = true;
        const QString v = gParantezli_IfadeHesapla(e, nullptr, &ok);
        EXPECT_FALSE(ok) << expr;
        EXPECT_EQ(v, QString()) << expr;
        QString flat = QString::fromUtf8(expr);
        if (!flat.contains(QLatin1Char('('))) {
            ok = true;
            EXPECT_EQ(gIfadeHesapla(flat, &ok), QString()) << expr;
            EXPECT_FALSE(ok) << expr;
        }
    }
    QString fine = QStringLiteral("10 / 0 + 2 ^ 10");
    bool ok = false;
    EXPECT_EQ(gIfadeHesapla(fine, &ok), QStringLiteral("1024"));
    EXPECT_TRUE(ok);
}

TEST(ExpressionDriver, NormalFormThenValue)
{
    QString e = QStringLiteral("( 5+3 )*2-2^2");
    ASSERT_TRUE(gf_bln_syntaxModifier(e));
    EXPECT_EQ(gParantezli_IfadeHesapla(e, nullptr), QStringLiteral("12"));
}

}  // namespace
