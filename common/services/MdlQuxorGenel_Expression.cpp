/*
 * Checks typed formulas and evaluates them as text. gf_bln_syntaxModifier rewrites a formula into
 * a form with blanks around each operator; gParantezli_IfadeHesapla then replaces the innermost
 * parenthesised part or function call by its value until none is left, and gIfadeHesapla computes
 * each flat piece. The evaluator splits at blanks, so it depends on that spacing. Numbers travel
 * as decimal text and texts keep their double quotes, which is how the two are told apart. Field
 * references in braces pass the check but are not resolved here, so their values have to be put in
 * before evaluation.
 */
#include "common/services/MdlQuxorGenel_Expression.h"

#include <QtCore/QList>
#include <QtCore/QRegularExpression>
#include <cmath>
#include <vector>

namespace MdlQuxorGenel {

namespace {

// A number as the formula language writes it: digits with "." as decimal
// point, an optional sign that may be followed by blanks.
bool exprIsLiteralNumber(const QString &token, QString *normalised = nullptr)
{
    // The sign is split off first so that blanks after it can go: "- 5" becomes "-5" and "+5"
    // becomes "5". "1." and ".5" are numbers, "1E3" is not.
    QString t = token.trimmed();
    QString sign;
    if (t.startsWith(QLatin1Char('+')) || t.startsWith(QLatin1Char('-'))) {
        if (t.startsWith(QLatin1Char('-')))
            sign = QStringLiteral("-");
        t = t.mid(1).trimmed();
    }
    static const QRegularExpression re(QStringLiteral("^(\\d+(\\.\\d*)?|\\.\\d+)$"));
    if (!re.match(t).hasMatch())
        return false;
    if (normalised)
        *normalised = sign + t;
    return true;
}

// Operand values: numeric when the whole trimmed text reads as a number.
bool exprToNumber(const QString &text, double *value)
{
    // Exponents are accepted here, unlike in typed literals, because exprNumberText may produce
    // "1E+20" as an intermediate value. "inf" and "nan" are turned down by the finite test and so
    // count as texts.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    const double v = t.toDouble(&ok);   // QString::toDouble is locale-independent
    if (ok && value)
        *value = v;
    return ok && std::isfinite(v);
}

// Leading numeric value of a text, 0 when there is none.
double exprValOf(const QString &text)
{
    // The whole text is tried first, then its leading number: "12 kg" gives 12.
    double v = 0;
    if (exprToNumber(text, &v))
        return v;
    static const QRegularExpression re(QStringLiteral("^\\s*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)"));
    const auto m = re.match(text);
    if (m.hasMatch())
        return m.captured(0).trimmed().toDouble();
    return 0;
}

// Marks the sign of a value the driver substituted for a parenthesised part;
// the syntax check lets no such character through outside a text.
const QChar kExprBoundMinus(0x2212);

// True when the text from `from` on continues with a power operator.
bool exprIsPowerBase(const QString &text, qsizetype from)
{
    // Lets the driver see whether a value it is about to insert will be raised to a power.
    while (from < text.size() && text.at(from) == QLatin1Char(' '))
        ++from;
    return from < text.size() && text.at(from) == QLatin1Char('^');
}

QString exprNumberText(double v)
{
    if (v == 0)
        return QStringLiteral("0");   // no "-0"
    // Fifteen significant digits hide binary residue: 0.1 + 0.2 is written as "0.3". Intermediate
    // results pass through this text too, so later steps compute with the shortened value.
    QString s = QString::number(v, 'g', 15);
    s.replace(QLatin1Char('e'), QLatin1Char('E'));
    return s;
}

bool exprIsComparison(const QString &op)
{
    // Each comparison operator is a substring of this literal. The empty operator needs its own
    // test, since any string contains the empty one.
    return !op.isEmpty() && QStringLiteral("<=>=<>").contains(op);
}

// A lower level binds tighter. Level 0 is an unknown operator, which the evaluation loop never
// combines.
int exprLevelOf(const QString &op)
{
    if (op == QLatin1String("^"))
        return 1;
    if (op == QLatin1String("*") || op == QLatin1String("/"))
        return 2;
    if (op == QLatin1String("+") || op == QLatin1String("-"))
        return 3;
    if (exprIsComparison(op))
        return 4;
    return 0;
}

// Takes a three-way result (negative, zero, positive). The answer is the number text "1" or "0",
// so a comparison in parentheses can be calculated with: "(3 > 2) * 5" gives 5.
QString exprCompare(int cmp, const QString &op)
{
    bool r = false;
    if (op == QLatin1String("="))
        r = cmp == 0;
    else if (op == QLatin1String("<>"))
        r = cmp != 0;
    else if (op == QLatin1String("<"))
        r = cmp < 0;
    else if (op == QLatin1String(">"))
        r = cmp > 0;
    else if (op == QLatin1String("<="))
        r = cmp <= 0;
    else if (op == QLatin1String(">="))
        r = cmp >= 0;
    return r ? QStringLiteral("1") : QStringLiteral("0");
}

// Calculates when both sides read as numbers and otherwise treats both as texts. Because quotes
// keep a value from reading as a number, "5" in quotes + 3 joins to "53". Division by zero gives 0
// and is not reported as an error.
QString exprCombine(const QString &a, const QString &op, const QString &b, bool *invalid)
{
    double x = 0, y = 0;
    if (exprToNumber(a, &x) && exprToNumber(b, &y)) {
        double r = 0;
        if (op == QLatin1String("+"))
            r = x + y;
        else if (op == QLatin1String("-"))
            r = x - y;
        else if (op == QLatin1String("*"))
            r = x * y;
        else if (op == QLatin1String("/"))
            r = y == 0 ? 0 : x / y;
        else if (op == QLatin1String("^"))
            r = std::pow(x, y);
        else if (exprIsComparison(op))
            return exprCompare(x < y ? -1 : (x > y ? 1 : 0), op);
        else
            return QString();
        // An overflow or a power without a real value is an error, not the text "inf" or "nan".
        if (!std::isfinite(r)) {
            *invalid = true;
            return QString();
        }
        return exprNumberText(r);
    }
    // The inner quotes go and one new pair surrounds the joined text, so the result is again a
    // single quoted operand.
    QString s = a, t = b;
    s.remove(QLatin1Char('"'));
    t.remove(QLatin1Char('"'));
    if (op == QLatin1String("+"))
        return QLatin1Char('"') + s + t + QLatin1Char('"');
    if (exprIsComparison(op))
        return exprCompare(QString::compare(s, t, Qt::CaseSensitive), op);
    // Arithmetic on texts has no meaning: an empty result.
    return QString();
}

// An operator with the operand to its right. The first item's operator is the leading sign added
// by gIfadeHesapla; no left operand exists for it, so it is never combined.
struct ExprItem {
    QString op;
    QString operand;
};

}  // namespace

// Reads the formula once, character by character: `pending` collects the current token and `out`
// the rewritten text. "2+3*-1" becomes "2 + 3 * -1". The argument is replaced only on success; on
// false it still holds what was typed.
bool gf_bln_syntaxModifier(QString &xr_str_Value)
{
    QX_TRACE("MdlQuxorGenel", "gf_bln_syntaxModifier");
    const QString s = xr_str_Value;
    // `complete` is true right after a closed text, field or parenthesis. It decides whether an
    // operator has a left operand and whether a sign belongs to a number.
    bool inText = false, inField = false, complete = false;
    int depth = 0;
    // One entry per open parenthesis, true when it belongs to a function. The bottom entry stands
    // for the level outside all parentheses, so back() is valid there too.
    std::vector<bool> funcAt(1, false);
    QString pending, out;
    const QString opChars = QStringLiteral("+-/*^<>=");

    for (int i = 0; i < s.size(); ++i) {
        const QChar ch = s.at(i);
        const bool last = (i == s.size() - 1);
        const bool outside = !inText && !inField;
        if (ch == QLatin1Char('(') && outside) {
            ++depth;
            QString name = pending.trimmed();
            bool isFunc = false;
            if (!name.isEmpty()) {
                // A number directly before a parenthesis is refused: "2(3+1)" is not read as a
                // multiplication.
                if (name.at(0).isDigit() || name.contains(QLatin1Char('(')) ||
                    name.contains(QLatin1Char(')')) || name.contains(QLatin1Char('{')) ||
                    name.contains(QLatin1Char('}')) || name.contains(QLatin1Char('"')))
                    return false;
                if (name.startsWith(QLatin1Char('+')))
                    name = name.mid(1).trimmed();
                else if (name.startsWith(QLatin1Char('-')))
                    name = QStringLiteral("-") + name.mid(1).trimmed();
                if (name.isEmpty() || name == QLatin1String("-")) {
                    // a bare sign before a parenthesis
                    out += name;
                } else {
                    isFunc = true;
                    // Function names are passed on in upper case, so the function object receives
                    // one spelling however the user typed it.
                    out += name.toUpper();
                }
            }
            funcAt.push_back(isFunc);
            out += QLatin1Char('(');
            pending.clear();
            complete = false;
            continue;
        }
        if (ch == QLatin1Char(')') && outside) {
            --depth;
            const QString tok = pending.trimmed();
            if (depth < 0)
                return false;
            // A function may take no argument ("SIRA_NO()"); a bare "()" is no value.
            const bool noArguments = funcAt.back() && out.endsWith(QLatin1Char('('));
            if (!complete && tok.isEmpty() && !noArguments)
                return false;
            QString num;
            // A bare word is refused here, as it is before a comma or an operator: a name is
            // accepted only in braces or in front of a parenthesis.
            if (!tok.isEmpty() && !exprIsLiteralNumber(tok, &num))
                return false;
            out += num + QLatin1Char(')');
            funcAt.pop_back();
            pending.clear();
            complete = true;
            continue;
        }
        if (ch == QLatin1Char('"') && !inField) {
            if (inText) {
                // The text is copied as typed; operators and parentheses inside it were gathered
                // as ordinary characters because `outside` was false.
                out += QLatin1Char('"') + pending + QLatin1Char('"');
                complete = true;
            } else if (!pending.trimmed().isEmpty()) {
                return false;
            }
            pending.clear();
            inText = !inText;
            continue;
        }
        if (ch == QLatin1Char('{') && !inText) {
            if (!pending.trimmed().isEmpty())
                return false;
            pending.clear();
            inField = true;
            continue;
        }
        if (ch == QLatin1Char('}') && !inText) {
            out += QLatin1Char('{') + pending + QLatin1Char('}');
            pending.clear();
            inField = false;
            complete = true;
            continue;
        }
        if (ch == QLatin1Char(',') && outside) {
            const QString tok = pending.trimmed();
            QString num;
            // Commas separate arguments, so they are refused outside a function's own parentheses.
            // An argument may be empty before a comma but not before the closing parenthesis:
            // "F(1,,2)" passes and "F(1,)" fails.
            if (depth <= 0 || !funcAt.back())
                return false;
            if (!tok.isEmpty() && !exprIsLiteralNumber(tok, &num))
                return false;
            out += num + QStringLiteral(", ");
            pending.clear();
            complete = false;
            continue;
        }
        if (opChars.contains(ch) && outside) {
            QString op(ch);
            if (i + 1 < s.size()) {
                const QString pair = op + s.at(i + 1);
                if (pair == QLatin1String(">=") || pair == QLatin1String("<=") ||
                    pair == QLatin1String("<>")) {
                    // Both characters are consumed together; taken singly, the second would be an
                    // operator without a left operand.
                    op = pair;
                    ++i;
                }
            }
            const QString tok = pending.trimmed();
            // No value stands before the sign, so it starts the next token, as in "5 * -3". A
            // second sign in a row then fails, because a lone sign is no number.
            if (op.size() == 1 && (ch == QLatin1Char('+') || ch == QLatin1Char('-')) &&
                !complete && tok.isEmpty()) {
                pending = op;   // the sign of a number (or function name)
                continue;
            }
            if (!complete && tok.isEmpty())
                return false;
            QString num;
            if (!tok.isEmpty() && !exprIsLiteralNumber(tok, &num))
                return false;
            // These blanks are what gIfadeHesapla later splits the formula at.
            out += num + QLatin1Char(' ') + op + QLatin1Char(' ');
            pending.clear();
            complete = false;
            continue;
        }
        // Any other character, also inside texts and field references.
        if (!last) {
            // Two values without an operator between them are refused: "(1) 2 + 3" stops at the 2.
            if (complete && ch != QLatin1Char(' '))
                return false;
            pending += ch;
            continue;
        }
        // Closing quotes, braces and parentheses have their own branches above, so a formula that
        // ends here has to end in a number.
        pending += ch;
        QString num;
        if (inText || inField || !exprIsLiteralNumber(pending, &num))
            return false;
        out += num;
        pending.clear();
        complete = true;
    }
    // An empty formula and one ending in an operator ("5 +") both fail because no value is
    // complete.
    if (depth != 0 || !complete || inText || inField)
        return false;
    xr_str_Value = out;
    return true;
}

// Evaluates a formula without parentheses and returns its value as text. The added leading sign
// and trailing blank stay in the caller's string. `ok` turns false only when a calculation
// overflows or has no real result.
QString gIfadeHesapla(QString &xIfade, bool *ok)
{
    if (ok)
        *ok = true;
    // With a leading sign the tokens alternate strictly between operator and operand. The blank
    // matters: "- 2" starts with an operator, while "-2" is an operand and gets "+ " in front.
    if (!xIfade.startsWith(QLatin1String("+ ")) && !xIfade.startsWith(QLatin1String("- ")))
        xIfade.prepend(QStringLiteral("+ "));
    if (!xIfade.endsWith(QLatin1Char(' ')))
        xIfade.append(QLatin1Char(' '));

    // Tokens separated by blanks; a quoted token keeps its blanks and quotes.
    QStringList tokens;
    const QString &s = xIfade;
    int i = 0;
    while (i < s.size()) {
        if (s.at(i) == QLatin1Char(' ')) {
            ++i;
            continue;
        }
        int j = i;
        if (s.at(i) == QLatin1Char('"')) {
            // The token ends after the closing quote, or at the end of the string when there is
            // none.
            j = s.indexOf(QLatin1Char('"'), i + 1);
            j = (j < 0) ? int(s.size()) : j + 1;
        } else {
            while (j < s.size() && s.at(j) != QLatin1Char(' '))
                ++j;
        }
        tokens.append(s.mid(i, j - i));
        i = j;
    }

    // A minus binds looser than a power: "5 - 2 ^ 2" is 5 - (2 ^ 2), and a
    // sign written before the base of a power ("-2 ^ 2", "5 + -2 ^ 2")
    // applies after the power too; such a sign waits in `negate` until the
    // powers are done. An exponent keeps its own sign ("2 ^ -1"), and a value
    // the driver put in place of a parenthesised part keeps its sign whole.
    // Elsewhere subtraction is the addition of the negated operand.
    QList<ExprItem> items;
    std::vector<bool> negate;
    for (int k = 0; k < tokens.size(); k += 2) {
        ExprItem it;
        it.op = tokens.at(k);
        it.operand = (k + 1 < tokens.size()) ? tokens.at(k + 1) : QString();
        // An operand that is itself an exponent is no base here, so in "2 ^ 3 ^ 2" only the first
        // 2 is one.
        const bool powerBase = it.op != QLatin1String("^") && k + 2 < tokens.size()
                               && tokens.at(k + 2) == QLatin1String("^");
        const bool text = it.operand.contains(QLatin1Char('"'));
        bool neg = false;
        if (it.operand.startsWith(kExprBoundMinus)) {
            // The marker becomes an ordinary minus again, and a subtraction in front waits for the
            // power: "5 - (0 - 2) ^ 2" is 5 + -(4), which is 1.
            it.operand.replace(0, 1, QLatin1Char('-'));
            if (it.op == QLatin1String("-")) {
                it.op = QStringLiteral("+");
                neg = true;
            }
        } else if (powerBase && !text) {
            QString literal;
            if (exprIsLiteralNumber(it.operand, &literal) && literal.startsWith(QLatin1Char('-'))) {
                neg = true;
                it.operand = literal.mid(1);
            }
            // Two signs cancel: "5 - -2 ^ 2" is 5 + 4, which is 9.
            if (it.op == QLatin1String("-")) {
                it.op = QStringLiteral("+");
                neg = !neg;
            }
        } else if (it.op == QLatin1String("-")) {
            it.op = QStringLiteral("+");
            if (!text)
                it.operand = exprNumberText(-exprValOf(it.operand));
        }
        items.append(it);
        negate.push_back(neg);
    }
    if (items.isEmpty())
        return QString();

    bool invalid = false;
    // One pass per level, from powers to comparisons. In "2 + 3 * 4 = 14" level 2 makes 12, level
    // 3 makes 14, and level 4 answers "1".
    for (int level = 1; level <= 4; ++level) {
        int pos = 0;
        while (pos + 1 < items.size()) {
            const ExprItem &next = items.at(pos + 1);
            if (exprLevelOf(next.op) == level) {
                items[pos].operand = exprCombine(items.at(pos).operand, next.op, next.operand, &invalid);
                if (invalid) {
                    if (ok)
                        *ok = false;
                    return QString();
                }
                // The position stays put after a merge, so equal levels group from the left: "2 ^
                // 3 ^ 2" is 8 ^ 2, which is 64. The entry in `negate` has to go too, or the flags
                // would no longer match their items.
                items.removeAt(pos + 1);
                negate.erase(negate.begin() + pos + 1);
            } else {
                ++pos;
            }
        }
        if (level == 1) {
            for (int k = 0; k < items.size(); ++k)
                if (negate[size_t(k)])
                    items[k].operand = exprNumberText(-exprValOf(items.at(k).operand));
        }
    }
    return items.first().operand;
}

// Works on the caller's string, which ends up holding the formula without its parentheses. "(1 +
// (2 * 3)) - 4" turns into "(1 + 6) - 4", then "7 - 4", and gives 3.
QString gParantezli_IfadeHesapla(QString &xIfade, FonksiyonNesnesi *xFonkObj, bool *ok)
{
    QX_TRACE("MdlQuxorGenel", "gParantezli_IfadeHesapla");
    if (ok)
        *ok = true;
    for (;;) {
        // The last opening parenthesis before the first closing one is the innermost pair.
        // Parentheses inside quotes are passed over.
        int open = -1, close = -1;
        bool inQuote = false, anyOpen = false;
        for (int i = 0; i < xIfade.size(); ++i) {
            const QChar ch = xIfade.at(i);
            if (ch == QLatin1Char('"')) {
                inQuote = !inQuote;
            } else if (!inQuote && ch == QLatin1Char('(')) {
                open = i;
                anyOpen = true;
            } else if (!inQuote && ch == QLatin1Char(')') && open >= 0) {
                close = i;
                break;
            }
        }
        if (!anyOpen)
            break;
        if (close < 0) {
            if (ok)
                *ok = false;
            return QString();
        }
        // Walks back to the start of a function name. It stops at a sign, so the minus in
        // "-ABS(3)" stays in the formula in front of the inserted value.
        int nameStart = open;
        while (nameStart > 0) {
            const QChar c = xIfade.at(nameStart - 1);
            if (c == QLatin1Char(' ') || c == QLatin1Char(',') || c == QLatin1Char('(') ||
                c == QLatin1Char('+') || c == QLatin1Char('-'))
                break;
            --nameStart;
        }
        const QString name = xIfade.mid(nameStart, open - nameStart);
        QString inner = xIfade.mid(open + 1, close - open - 1);
        // Stays empty when a function is called without a function object.
        QString value;
        bool valid = true;
        if (name.isEmpty())
            value = gIfadeHesapla(inner, &valid);
        else if (xFonkObj)
            value = xFonkObj->FonksiyonHesapla(name, inner);
        if (!valid) {
            if (ok)
                *ok = false;
            return QString();
        }
        // A negative value that is the base of a power stays one number:
        // "(0 - 2) ^ 2" is 4, unlike a written "-2 ^ 2".
        if (value.startsWith(QLatin1Char('-')) && exprIsPowerBase(xIfade, close + 1))
            value.replace(0, 1, kExprBoundMinus);
        // Everything from the name to the closing parenthesis is replaced. The next turn scans the
        // result again, so a function has to quote a text value that contains blanks or
        // parentheses.
        xIfade.replace(nameStart, close - nameStart + 1, value);
    }
    // A copy, because gIfadeHesapla adds to the string it is given.
    QString flat = xIfade;
    bool valid = true;
    const QString value = gIfadeHesapla(flat, &valid);
    if (!valid && ok)
        *ok = false;
    return value;
}

}  // namespace MdlQuxorGenel
