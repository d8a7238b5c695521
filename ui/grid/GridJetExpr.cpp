/*
 * Evaluates a Jet style expression straight from its text, without building a tree. The parser is
 * a recursive descent with one token of lookahead: orExpr() is the loosest level, each level calls
 * the next tighter one down to primary(), and values are computed on the way back. A failure is
 * noted in err_, which stops the operator loops and makes parse() return an invalid QVariant. Null
 * is a different thing, a valid but null QString variant that most operators pass on.
 */
#include "ui/grid/GridJetExpr.h"

#include <QtCore/QList>
#include <cmath>

namespace {

// For a Str token, text is the content without its quotes; for a Name it is lower case. num has
// meaning for Num tokens alone.
struct JetTok {
    enum Kind { End, Num, Str, Name, Op, LParen, RParen, Comma } kind = End;
    QString text;
    double num = 0;
};

class JetParser
{
public:
    // Reads the first token at once, because the grammar methods expect tok_ to hold the token
    // they are to look at.
    explicit JetParser(const QString &s) : s_(s) { next(); }

    // Writes *error on failure and leaves it untouched on success, so an invalid result, not the
    // text, tells the caller that evaluation failed.
    QVariant parse(QString *error)
    {
        QVariant v = orExpr();
        // A complete expression may still be followed by something: in "1 2" the 2 is left over
        // and is reported here.
        if (err_.isEmpty() && tok_.kind != JetTok::End)
            err_ = QStringLiteral("Beklenmeyen ifade: ") + tok_.text;
        if (!err_.isEmpty()) {
            if (error)
                *error = err_;
            return QVariant();
        }
        return v.isValid() ? v : QVariant(QMetaType(QMetaType::QString));  // Null stays Null
    }

private:
    // ---- values
    static bool isNull(const QVariant &v) { return !v.isValid() || v.isNull(); }
    // Null has the type QString, so isText() is true for it as well. Callers therefore test
    // isNull() first; otherwise toNum() would report a type mismatch for Null.
    static QVariant null() { return QVariant(QMetaType(QMetaType::QString)); }
    static bool isText(const QVariant &v) { return v.typeId() == QMetaType::QString; }
    // Text is accepted when it reads as a number with a decimal point, whatever separators the
    // screen uses. On failure err_ is set, so the caller just returns.
    bool toNum(const QVariant &v, double *d)
    {
        if (isText(v)) {
            bool ok = false;
            *d = v.toString().trimmed().toDouble(&ok);
            if (!ok)
                err_ = QStringLiteral("Tür uyuşmazlığı");
            return ok;
        }
        *d = v.toDouble();
        return true;
    }
    // True is -1, all bits set, which lets the bitwise And, Or and Not serve as logical ones:
    // ~(-1) is 0 and ~0 is -1.
    static QVariant flag(bool b) { return QVariant(b ? -1.0 : 0.0); }

    // ---- tokens
    void next()
    {
        while (pos_ < s_.size() && s_.at(pos_).isSpace())
            ++pos_;
        // The fresh token has the kind End, which is what remains when the text is used up.
        tok_ = JetTok();
        if (pos_ >= s_.size())
            return;
        const QChar c = s_.at(pos_);
        // A sign is not part of the number; unary() applies it. A lone dot falls through to the
        // operators and is refused there.
        if (c.isDigit() || (c == QLatin1Char('.') && pos_ + 1 < s_.size() && s_.at(pos_ + 1).isDigit())) {
            const int start = pos_;
            while (pos_ < s_.size() && (s_.at(pos_).isDigit() || s_.at(pos_) == QLatin1Char('.')))
                ++pos_;
            if (pos_ < s_.size() && (s_.at(pos_) == QLatin1Char('e') || s_.at(pos_) == QLatin1Char('E'))) {
                ++pos_;
                if (pos_ < s_.size() && (s_.at(pos_) == QLatin1Char('+') || s_.at(pos_) == QLatin1Char('-')))
                    ++pos_;
                while (pos_ < s_.size() && s_.at(pos_).isDigit())
                    ++pos_;
            }
            tok_.kind = JetTok::Num;
            tok_.text = s_.mid(start, pos_ - start);
            bool ok = false;
            tok_.num = tok_.text.toDouble(&ok);
            if (!ok)
                err_ = QStringLiteral("Geçersiz sayı: ") + tok_.text;
            return;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            ++pos_;
            QString t;
            while (true) {
                if (pos_ >= s_.size()) {
                    err_ = QStringLiteral("Kapanmayan metin");
                    return;
                }
                if (s_.at(pos_) == c) {
                    // A doubled quote stands for one quote, so 'it''s' reads as it's. The other
                    // kind of quote is an ordinary character inside the text.
                    if (pos_ + 1 < s_.size() && s_.at(pos_ + 1) == c) {
                        t += c;
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                t += s_.at(pos_++);
            }
            tok_.kind = JetTok::Str;
            tok_.text = t;
            return;
        }
        if (c.isLetter() || c == QLatin1Char('_')) {
            const int start = pos_;
            while (pos_ < s_.size() && (s_.at(pos_).isLetterOrNumber() || s_.at(pos_) == QLatin1Char('_')))
                ++pos_;
            tok_.kind = JetTok::Name;
            // Lower case makes keywords and function names independent of case; the literals they
            // are compared with must be lower case too.
            tok_.text = s_.mid(start, pos_ - start).toLower();
            return;
        }
        // Moves on before the switch, so that the two-character operators below can look at
        // s_.at(pos_) as the character after c.
        ++pos_;
        switch (c.unicode()) {
        case '(': tok_.kind = JetTok::LParen; tok_.text = QStringLiteral("("); return;
        case ')': tok_.kind = JetTok::RParen; tok_.text = QStringLiteral(")"); return;
        case ',': tok_.kind = JetTok::Comma; tok_.text = QStringLiteral(","); return;
        default: break;
        }
        tok_.kind = JetTok::Op;
        tok_.text = QString(c);
        // Joins <=, >= and <>. The characters must touch: "< =" gives two operators and fails in
        // primary().
        if ((c == QLatin1Char('<') || c == QLatin1Char('>')) && pos_ < s_.size()
            && (s_.at(pos_) == QLatin1Char('=') || (c == QLatin1Char('<') && s_.at(pos_) == QLatin1Char('>'))))
            tok_.text += s_.at(pos_++);
        static const QString ops = QStringLiteral("+-*/\\^&=<>");
        if (!ops.contains(c))
            err_ = QStringLiteral("Bilinmeyen işaret: ") + tok_.text;
    }
    bool isName(const char *n) const { return tok_.kind == JetTok::Name && tok_.text == QLatin1String(n); }
    bool isOp(const char *o) const { return tok_.kind == JetTok::Op && tok_.text == QLatin1String(o); }

    // ---- grammar, lowest precedence first
    QVariant orExpr()
    {
        // Or and Xor share one level and run left to right. Both sides are always evaluated, so an
        // error on the right counts even when the left would decide the result.
        QVariant a = andExpr();
        while (err_.isEmpty() && (isName("or") || isName("xor"))) {
            const bool x = isName("xor");
            next();
            const QVariant b = andExpr();
            a = logic(a, b, x ? 2 : 1);
        }
        return a;
    }
    QVariant andExpr()
    {
        QVariant a = notExpr();
        while (err_.isEmpty() && isName("and")) {
            next();
            const QVariant b = notExpr();
            a = logic(a, b, 0);
        }
        return a;
    }
    // op is 0 for And, 1 for Or and 2 for Xor. Operands are rounded to whole numbers first, so 6
    // And 3 gives 2.
    QVariant logic(const QVariant &a, const QVariant &b, int op)
    {
        // Jet: bitwise on whole numbers; Null AND False is False, Null OR True is True.
        double x = 0, y = 0;
        const bool na = isNull(a), nb = isNull(b);
        if ((!na && !toNum(a, &x)) || (!nb && !toNum(b, &y)))
            return QVariant();
        const qint64 ix = qint64(std::llround(x)), iy = qint64(std::llround(y));
        if (na || nb) {
            // With one side Null the result is known only if the other side fixes all bits: 0 for
            // And, -1 for Or. Null Or 2 stays Null, and so does Xor with a Null.
            const qint64 known = na ? iy : ix;
            if (na && nb)
                return null();
            if (op == 0 && known == 0)
                return QVariant(0.0);
            if (op == 1 && known == -1)
                return QVariant(-1.0);
            return null();
        }
        switch (op) {
        case 0: return QVariant(double(ix & iy));
        case 1: return QVariant(double(ix | iy));
        default: return QVariant(double(ix ^ iy));
        }
    }
    QVariant notExpr()
    {
        if (isName("not")) {
            next();
            // Recursion allows Not Not x. Since the operand comes from compare(), Not 1 = 2 means
            // Not (1 = 2) and gives -1, while Not 5 is the bitwise -6.
            const QVariant v = notExpr();
            if (isNull(v))
                return null();
            double d = 0;
            if (!toNum(v, &d))
                return QVariant();
            return QVariant(double(~qint64(std::llround(d))));
        }
        return compare();
    }
    QVariant compare()
    {
        // Comparisons chain from left to right on the flags: 3 > 2 > 1 becomes -1 > 1, which is 0.
        QVariant a = concat();
        while (err_.isEmpty()) {
            if (isName("is")) {
                next();
                bool neg = false;
                if (isName("not")) {
                    neg = true;
                    next();
                }
                if (!isName("null")) {
                    err_ = QStringLiteral("IS sonrası NULL bekleniyor");
                    return QVariant();
                }
                next();
                // Is Null yields a flag and never Null, unlike the other comparisons.
                a = flag(isNull(a) != neg);
                continue;
            }
            if (!(isOp("=") || isOp("<>") || isOp("<") || isOp(">") || isOp("<=") || isOp(">=")))
                break;
            const QString op = tok_.text;
            next();
            const QVariant b = concat();
            // Even Null = Null is Null; Is Null and IsNull() are the ways to test for it.
            if (isNull(a) || isNull(b)) {
                a = null();
                continue;
            }
            int cmp = 0;
            // Two texts compare as text without regard to case, so '10' < '9' is true. If one side
            // is a number the other must convert: '10' = 10 is true and 'abc' = 10 is a type
            // mismatch.
            if (isText(a) && isText(b)) {
                cmp = a.toString().compare(b.toString(), Qt::CaseInsensitive);
            } else {
                double x = 0, y = 0;
                if (!toNum(a, &x) || !toNum(b, &y))
                    return QVariant();
                cmp = x < y ? -1 : (x > y ? 1 : 0);
            }
            bool r = false;
            if (op == QLatin1String("=")) r = cmp == 0;
            else if (op == QLatin1String("<>")) r = cmp != 0;
            else if (op == QLatin1String("<")) r = cmp < 0;
            else if (op == QLatin1String(">")) r = cmp > 0;
            else if (op == QLatin1String("<=")) r = cmp <= 0;
            else r = cmp >= 0;
            a = flag(r);
        }
        return a;
    }
    QVariant concat()
    {
        QVariant a = additive();
        while (err_.isEmpty() && isOp("&")) {
            next();
            const QVariant b = additive();
            // Null counts as empty text here, whereas + would make the whole result Null. The
            // operands come from additive(), so 1 + 2 & 3 gives the text 33.
            a = QVariant((isNull(a) ? QString() : text(a)) + (isNull(b) ? QString() : text(b)));
        }
        return a;
    }
    static QString text(const QVariant &v)
    {
        // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 shows as 0.3, and whole
        // numbers carry no decimals.
        if (v.typeId() == QMetaType::Double)
            return QString::number(v.toDouble(), 'g', 15);
        return v.toString();
    }
    QVariant additive()
    {
        QVariant a = term();
        while (err_.isEmpty() && (isOp("+") || isOp("-"))) {
            const bool plus = isOp("+");
            next();
            const QVariant b = term();
            if (isNull(a) || isNull(b)) {
                a = null();
                continue;
            }
            // Only two texts are joined: '2' + '3' is the text 23, but '2' + 3 is the number 5.
            // Minus always calculates.
            if (plus && isText(a) && isText(b)) {
                a = QVariant(a.toString() + b.toString());
                continue;
            }
            double x = 0, y = 0;
            if (!toNum(a, &x) || !toNum(b, &y))
                return QVariant();
            a = QVariant(plus ? x + y : x - y);
        }
        return a;
    }
    QVariant term()
    {
        QVariant a = power();
        while (err_.isEmpty() && (isOp("*") || isOp("/") || isOp("\\") || isName("mod"))) {
            const QString op = tok_.text;
            next();
            const QVariant b = power();
            if (isNull(a) || isNull(b)) {
                a = null();
                continue;
            }
            double x = 0, y = 0;
            if (!toNum(a, &x) || !toNum(b, &y))
                return QVariant();
            if (op != QLatin1String("*") && (op == QLatin1String("/") ? y == 0 : std::llround(y) == 0)) {
                err_ = QStringLiteral("Sıfıra bölme");
                return QVariant();
            }
            if (op == QLatin1String("*")) a = x * y;
            else if (op == QLatin1String("/")) a = x / y;
            else if (op == QLatin1String("\\")) a = double(std::llround(x) / std::llround(y));
            else a = double(std::llround(x) % std::llround(y));
        }
        return a;
    }
    QVariant power()
    {
        QVariant a = unary();
        // Runs from left to right, so 2 ^ 3 ^ 2 is 8 ^ 2 = 64.
        while (err_.isEmpty() && isOp("^")) {
            next();
            const QVariant b = unary();
            if (isNull(a) || isNull(b))
                return null();
            double x = 0, y = 0;
            if (!toNum(a, &x) || !toNum(b, &y))
                return QVariant();
            a = std::pow(x, y);
        }
        return a;
    }
    QVariant unary()
    {
        if (isOp("-") || isOp("+")) {
            const bool neg = isOp("-");
            next();
            // Signs can be stacked. A plus sign also has an effect, as it turns numeric text into
            // a number.
            const QVariant v = unary();
            if (isNull(v))
                return null();
            double d = 0;
            if (!toNum(v, &d))
                return QVariant();
            return QVariant(neg ? -d : d);
        }
        return primary();
    }
    QVariant primary()
    {
        // Catches an error that next() met while reading the token, before that token is used as a
        // value.
        if (!err_.isEmpty())
            return QVariant();
        switch (tok_.kind) {
        case JetTok::Num: {
            // The value is copied first because next() overwrites tok_; the other cases do the
            // same.
            const double d = tok_.num;
            next();
            return d;
        }
        case JetTok::Str: {
            const QString t = tok_.text;
            next();
            return t;
        }
        case JetTok::LParen: {
            next();
            const QVariant v = orExpr();
            if (tok_.kind != JetTok::RParen) {
                err_ = QStringLiteral("')' bekleniyor");
                return QVariant();
            }
            next();
            return v;
        }
        case JetTok::Name: {
            const QString n = tok_.text;
            next();
            if (n == QLatin1String("true")) return -1.0;
            if (n == QLatin1String("false")) return 0.0;
            if (n == QLatin1String("null")) return null();
            // There are no variables: a name that is not true, false or null must be a function
            // followed by a bracket. Column values therefore have to be in the text as literals
            // before it is evaluated.
            if (tok_.kind != JetTok::LParen) {
                err_ = QStringLiteral("Bilinmeyen ad: ") + n;
                return QVariant();
            }
            next();
            QList<QVariant> args;
            if (tok_.kind != JetTok::RParen) {
                while (err_.isEmpty()) {
                    // All arguments are evaluated before the call, so IIf(True, 1, 1/0) still
                    // fails with the division error.
                    args << orExpr();
                    if (tok_.kind == JetTok::Comma) {
                        next();
                        continue;
                    }
                    break;
                }
            }
            if (tok_.kind != JetTok::RParen) {
                err_ = QStringLiteral("')' bekleniyor");
                return QVariant();
            }
            next();
            return call(n, args);
        }
        default:
            err_ = tok_.kind == JetTok::End ? QStringLiteral("İfade eksik") : QStringLiteral("Beklenmeyen: ") + tok_.text;
            return QVariant();
        }
    }
    QVariant call(const QString &n, const QList<QVariant> &a)
    {
        auto need = [&](int k) {
            if (a.size() != k)
                err_ = QStringLiteral("%1 için %2 bağımsız değişken gerekir").arg(n.toUpper()).arg(k);
            return a.size() == k;
        };
        if (n == QLatin1String("iif")) {
            if (!need(3))
                return QVariant();
            // A Null condition counts as false and picks the third argument.
            return gridJetTruth(a.at(0)) ? a.at(1) : a.at(2);
        }
        if (n == QLatin1String("nz")) {
            if (a.isEmpty() || a.size() > 2) {
                err_ = QStringLiteral("NZ için 1 ya da 2 bağımsız değişken gerekir");
                return QVariant();
            }
            // Without a second argument Null becomes the number 0, not empty text.
            return isNull(a.at(0)) ? (a.size() == 2 ? a.at(1) : QVariant(0.0)) : a.at(0);
        }
        // From here on the functions take exactly one argument, so one check covers them all.
        if (!need(1))
            return QVariant();
        const QVariant v = a.at(0);
        // Must come before the Null handling below, which would otherwise answer Null instead of
        // true.
        if (n == QLatin1String("isnull"))
            return flag(isNull(v));
        if (isNull(v)) {
            // The conversions refuse Null, while functions such as Len and Trim pass it through.
            if (n == QLatin1String("cbool") || n == QLatin1String("cdbl") || n == QLatin1String("clng")
                || n == QLatin1String("cint") || n == QLatin1String("cstr")) {
                err_ = QStringLiteral("Null kullanımı geçersiz");
                return QVariant();
            }
            return null();
        }
        double d = 0;
        if (n == QLatin1String("cbool")) {
            // Accepts the English and Turkish words for true and false; other text must be a
            // number, so CBool('2') is -1.
            if (isText(v)) {
                const QString t = v.toString().trimmed().toLower();
                if (t == QLatin1String("true") || t == QStringLiteral("doğru")) return -1.0;
                if (t == QLatin1String("false") || t == QStringLiteral("yanlış")) return 0.0;
            }
            return toNum(v, &d) ? flag(d != 0) : QVariant();
        }
        if (n == QLatin1String("cdbl"))
            return toNum(v, &d) ? QVariant(d) : QVariant();
        if (n == QLatin1String("clng") || n == QLatin1String("cint")) {
            if (!toNum(v, &d))
                return QVariant();
            // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The operators use
            // llround(), which takes 2.5 to 3.
            return double(std::nearbyint(d));  // banker's rounding, as Jet converts
        }
        if (n == QLatin1String("cstr")) return text(v);
        // Numbers are measured in their text form: Len(12.5) is 4.
        if (n == QLatin1String("len")) return double(text(v).size());
        if (n == QLatin1String("trim")) return text(v).trimmed();
        if (n == QLatin1String("ucase")) return text(v).toUpper();
        if (n == QLatin1String("lcase")) return text(v).toLower();
        if (n == QLatin1String("abs")) return toNum(v, &d) ? QVariant(std::fabs(d)) : QVariant();
        if (n == QLatin1String("val")) {
            QString t = text(v).trimmed();
            int i = 0;
            // Takes the leading run of digits and dots, with a minus allowed in first place:
            // '12abc' gives 12. Text that starts with something else gives 0 and no error.
            while (i < t.size() && (t.at(i).isDigit() || t.at(i) == QLatin1Char('.') || (i == 0 && t.at(i) == QLatin1Char('-'))))
                ++i;
            return t.left(i).toDouble();
        }
        err_ = QStringLiteral("Bilinmeyen işlev: ") + n.toUpper();
        return QVariant();
    }

    QString s_;
    // Index of the first character not yet read, just behind tok_.
    int pos_ = 0;
    JetTok tok_;
    // Empty as long as nothing failed; it is never cleared, so a parser serves one expression.
    QString err_;
};

}  // namespace

QVariant gridJetEval(const QString &expression, QString *error)
{
    JetParser p(expression);
    return p.parse(error);
}

// Decides a condition without ever failing: Null and text that is neither "true" nor a number
// count as false. Numeric text counts by its value, so '0' is false and '2' is true.
bool gridJetTruth(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return false;
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed().toLower();
        if (t == QLatin1String("true"))
            return true;
        bool ok = false;
        const double d = t.toDouble(&ok);
        return ok && d != 0;
    }
    // The evaluator gives its flags as numbers, so this serves values that come from elsewhere.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    return v.toDouble() != 0;
}
