/*
 * Reads a formula text once from left to right by recursive descent and computes while it reads,
 * so no tree is kept. Control goes from run through comparison, additive, term, unary and power to
 * primary, each rule calling the one that binds tighter, and primary comes back to comparison for
 * parentheses and function arguments. The rules share the read position, the nesting depth and the
 * first error; a rule that fails returns false, which ends the parse at once. A Parser serves a
 * single run, because none of that state is reset.
 */
#include "common/services/MdlQuxorGenel_Formula.h"

#include "common/helpers/QxCore.h"

#include <cmath>

namespace MdlQuxorGenel {

namespace {

// Every nesting ("(", a sign, an exponent, a function's argument) is one
// level of the parser's own stack: a stored formula deeper than any an
// accountant writes is refused before it can exhaust the stack.
constexpr int kFormulDerinlik = 200;
// The text is read in one pass without a tree, so its length costs only time.

class Parser
{
public:
    Parser(const QString &text, const FormulFonksiyon &functions) : s_(text), fn_(functions) {}

    // Success needs the whole text used up: the rules stop at the first character they cannot use,
    // and what is left is checked here. For "2 3" the value 2 is ready, but the 3 is left over and
    // reported as character 3.
    FormulSonuc run()
    {
        FormulSonuc r;
        skip();
        if (pos_ >= s_.size())
            return fail(QStringLiteral("formül boş"));
        double v = 0;
        if (!comparison(&v))
            return fail(error_);
        skip();
        if (pos_ < s_.size())
            return fail(QStringLiteral("'%1' beklenmiyor (%2. karakter)").arg(s_.mid(pos_, 12)).arg(pos_ + 1));
        // Sums, products and the caller's functions can yield infinity or NaN without an error of
        // their own; such a result is stopped here.
        if (!std::isfinite(v))
            return fail(QStringLiteral("sonuç bir sayı değil"));
        r.value = v;
        r.ok = true;
        return r;
    }

private:
    FormulSonuc fail(const QString &why)
    {
        FormulSonuc r;
        r.error = why;
        r.tooDeep = tooDeep_;
        return r;
    }
    // One level deeper for as long as it lives.
    struct Level
    {
        // The depth rises before ok() is asked, and the destructor lowers it on every return path.
        // Neighbours therefore do not add up: 1+1+1 never goes beyond depth 1.
        explicit Level(Parser &p) : p_(p) { ++p_.depth_; }
        ~Level() { --p_.depth_; }
        bool ok() const
        {
            if (p_.depth_ <= kFormulDerinlik)
                return true;
            p_.tooDeep_ = true;
            return p_.err(QStringLiteral("formül çok derin iç içe (en çok %1 düzey)").arg(kFormulDerinlik));
        }
        Parser &p_;
    };
    // Returns false so that a rule can report and give up in one statement. The first reason is
    // kept, since it is the one nearest to the cause.
    bool err(const QString &why)
    {
        if (error_.isEmpty())
            error_ = why;
        return false;
    }
    void skip()
    {
        while (pos_ < s_.size() && s_.at(pos_).isSpace())
            ++pos_;
    }
    // Blanks are skipped even when the character does not match, which lets the rules try one
    // operator after another. number() and call() read their characters directly, so a blank ends
    // a number or a name.
    bool eat(QChar c)
    {
        skip();
        if (pos_ < s_.size() && s_.at(pos_) == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    bool eat(const char *op)
    {
        skip();
        const QString o = QString::fromLatin1(op);
        if (s_.mid(pos_, o.size()) == o) {
            pos_ += o.size();
            return true;
        }
        return false;
    }

    // Takes one comparison at most: in 1<2<3 the second < is left over and reported by run, while
    // (1<2)<3 compares -1 with 3.
    bool comparison(double *out)
    {
        double a = 0;
        if (!additive(&a))
            return false;
        // Two-character operators first.
        static const char *const ops[] = {"<=", ">=", "<>", "=", "<", ">"};
        for (const char *op : ops) {
            if (eat(op)) {
                double b = 0;
                if (!additive(&b))
                    return false;
                // The doubles are compared exactly, without a tolerance: 0.1+0.2=0.3 gives 0.
                const QString o = QString::fromLatin1(op);
                bool t = false;
                if (o == QLatin1String("<="))
                    t = a <= b;
                else if (o == QLatin1String(">="))
                    t = a >= b;
                else if (o == QLatin1String("<>"))
                    t = a != b;
                else if (o == QLatin1String("="))
                    t = a == b;
                else if (o == QLatin1String("<"))
                    t = a < b;
                else
                    t = a > b;
                *out = t ? -1 : 0;
                return true;
            }
        }
        *out = a;
        return true;
    }
    bool additive(double *out)
    {
        double a = 0;
        if (!term(&a))
            return false;
        // The loop applies each operand as it is read, so equal ranks group from the left: 10-4-3
        // is 6-3 = 3.
        for (;;) {
            if (eat(u'+')) {
                double b = 0;
                if (!term(&b))
                    return false;
                a += b;
            } else if (eat(u'-')) {
                double b = 0;
                if (!term(&b))
                    return false;
                a -= b;
            } else {
                break;
            }
        }
        *out = a;
        return true;
    }
    bool term(double *out)
    {
        double a = 0;
        if (!unary(&a))
            return false;
        for (;;) {
            if (eat(u'*')) {
                double b = 0;
                // The right operand is read by unary, so 2*-3 needs no parentheses.
                if (!unary(&b))
                    return false;
                a *= b;
            } else if (eat(u'/')) {
                double b = 0;
                if (!unary(&b))
                    return false;
                // Tested before dividing, so the message names the zero divisor instead of run's
                // general "not a number".
                if (b == 0)
                    return err(QStringLiteral("sıfıra bölme"));
                a /= b;
            } else {
                break;
            }
        }
        *out = a;
        return true;
    }
    // A sign binds looser than the power: -2 ^ 2 is -4.
    bool unary(double *out)
    {
        // Held while the operand is read, so signs and exponents add up. An operand inside
        // parentheses costs two levels, one in primary and one here: 99 nested pairs around a
        // number reach depth 199, and one more pair would reach 201 and is refused.
        const Level level(*this);
        if (!level.ok())
            return false;
        if (eat(u'-')) {
            double v = 0;
            if (!unary(&v))
                return false;
            *out = -v;
            return true;
        }
        if (eat(u'+'))
            return unary(out);
        return power(out);
    }
    bool power(double *out)
    {
        double a = 0;
        if (!primary(&a))
            return false;
        if (eat(u'^')) {
            double b = 0;
            // The exponent is read by unary, which leads back to power. This accepts 2^-1 and
            // groups from the right: 2^3^2 is 2^9 = 512.
            if (!unary(&b))
                return false;
            a = std::pow(a, b);
            // Catches an overflow as well as a root of a negative number, such as (-8)^0.5.
            if (!std::isfinite(a))
                return err(QStringLiteral("üs alma bir sayı vermiyor"));
        }
        *out = a;
        return true;
    }
    bool primary(double *out)
    {
        skip();
        if (pos_ >= s_.size())
            return err(QStringLiteral("formül yarım kalmış"));
        const QChar c = s_.at(pos_);
        if (c == u'(') {
            const Level level(*this);
            if (!level.ok())
                return false;
            ++pos_;
            if (!comparison(out))
                return false;
            if (!eat(u')'))
                return err(QStringLiteral("')' eksik"));
            return true;
        }
        if (c.isDigit() || c == u'.')
            return number(out);
        if (c.isLetter() || c == u'_')
            return call(out);
        return err(QStringLiteral("'%1' okunamadı (%2. karakter)").arg(c).arg(pos_ + 1));
    }
    bool number(double *out)
    {
        const qsizetype start = pos_;
        while (pos_ < s_.size() && (s_.at(pos_).isDigit() || s_.at(pos_) == u'.'))
            ++pos_;
        // An exponent as SQL writes large numbers: 1E+15.
        if (pos_ < s_.size() && (s_.at(pos_) == u'E' || s_.at(pos_) == u'e')) {
            qsizetype p = pos_ + 1;
            if (p < s_.size() && (s_.at(p) == u'+' || s_.at(p) == u'-'))
                ++p;
            // The E belongs to the number only when a digit follows. Otherwise pos_ stays on it,
            // so 2E reads as 2 and the E is left for the caller to refuse.
            if (p < s_.size() && s_.at(p).isDigit()) {
                pos_ = p;
                while (pos_ < s_.size() && s_.at(pos_).isDigit())
                    ++pos_;
            }
        }
        bool ok = false;
        const double v = s_.mid(start, pos_ - start).toDouble(&ok);
        if (!ok)
            return err(QStringLiteral("'%1' bir sayı değil").arg(s_.mid(start, pos_ - start)));
        *out = v;
        return true;
    }
    // There are no variables: a name without "(" is an error. The arguments are computed before
    // the function is chosen, so IIF does not shield the branch it drops: IIF(1=1, 5, 1/0) fails
    // with the division by zero.
    bool call(double *out)
    {
        const qsizetype start = pos_;
        while (pos_ < s_.size() && (s_.at(pos_).isLetterOrNumber() || s_.at(pos_) == u'_'))
            ++pos_;
        const QString name = s_.mid(start, pos_ - start);
        if (!eat(u'('))
            return err(QStringLiteral("'%1' tanınmıyor").arg(name));
        const Level level(*this);
        if (!level.ok())
            return false;
        QVector<double> args;
        if (!eat(u')')) {
            for (;;) {
                double v = 0;
                if (!comparison(&v))
                    return false;
                args << v;
                if (eat(u')'))
                    break;
                if (!eat(u','))
                    return err(QStringLiteral("'%1' işlevinde ',' ya da ')' eksik").arg(name));
            }
        }
        // Built-in names match in any letter case and are tried before the caller's lookup, which
        // therefore cannot replace them. The lookup receives the name as it was written.
        const QString up = name.toUpper();
        const auto arity = [&](int lo, int hi) {
            return args.size() >= lo && args.size() <= hi
                       ? true
                       : err(QStringLiteral("'%1' işlevine %2 değer verilmiş").arg(name).arg(args.size()));
        };
        if (up == QLatin1String("ABS")) {
            if (!arity(1, 1))
                return false;
            *out = std::fabs(args[0]);
        } else if (up == QLatin1String("INT")) {
            // Rounds down, not towards zero: INT(-2.5) is -3.
            if (!arity(1, 1))
                return false;
            *out = std::floor(args[0]);
        } else if (up == QLatin1String("SGN")) {
            if (!arity(1, 1))
                return false;
            *out = args[0] > 0 ? 1 : args[0] < 0 ? -1 : 0;
        } else if (up == QLatin1String("ROUND")) {
            // The number of places is cut to a whole number, so 2.9 means 2; without it the
            // rounding is to whole numbers.
            if (!arity(1, 2))
                return false;
            *out = qx::roundHalfEven15(args[0], args.size() > 1 ? int(args[1]) : 0);
        } else if (up == QLatin1String("YUVARLA")) {
            if (!arity(1, 2))
                return false;
            *out = qx::roundApp(args[0], args.size() > 1 ? int(args[1]) : 0);
        } else if (up == QLatin1String("IIF")) {
            if (!arity(3, 3))
                return false;
            *out = args[0] != 0 ? args[1] : args[2];
        } else if (!fn_ || !fn_(name, args, out)) {
            return err(QStringLiteral("'%1' işlevi tanınmıyor").arg(name));
        }
        return true;
    }

    QString s_;
    // Held by reference, so the function object must outlive the parser. gFormulHesapla meets this
    // by using the parser within one expression.
    const FormulFonksiyon &fn_;
    qsizetype pos_ = 0;
    QString error_;
    int depth_ = 0;
    bool tooDeep_ = false;
};

}  // namespace

FormulSonuc gFormulHesapla(const QString &expression, const FormulFonksiyon &functions)
{
    return Parser(expression, functions).run();
}

QString gFormulHataMetni(const QString &sablon, long satir, const FormulSonuc &sonuc)
{
    // The nesting refusal has its own sentence with the limit in it, so sonuc.error is not
    // repeated there.
    if (sonuc.tooDeep)
        return QStringLiteral("'%1' şablonunun %2. satırının formülü çok derin iç içe (en çok %3 düzey)")
            .arg(sablon)
            .arg(satir)
            .arg(kFormulDerinlik);
    return QStringLiteral("'%1' şablonunun %2. satırındaki formül okunamadı: %3").arg(sablon).arg(satir).arg(sonuc.error);
}

}  // namespace MdlQuxorGenel
