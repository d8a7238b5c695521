/*
 * Implements the shared value rules on plain values, with no state beyond one collator for each
 * thread. Text comparison and textCompare patterns both fold through lowerTr, so they agree on
 * what counts as the same letter. Patterns are parsed into elements once and then matched by a
 * loop with a single backtrack point. Rounding works on decimal digits or on scaled integers, not
 * on the binary fraction, so a typed 2.675 is treated as an exact half. parseAmount checks the
 * grammar of an amount itself and leaves only a plain number to Qt.
 */
#include "common/helpers/QxCore.h"

#include <QtCore/QCollator>

#include <QtCore/QChar>
#include <QtCore/QVector>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace qx {

QVariant vbEmpty() { return QVariant(); }
// A nullptr_t variant is valid yet null, so isNull accepts it and isEmpty does not; the two tests
// never hold for the same value.
QVariant vbNull() { return QVariant(QMetaType::fromType<std::nullptr_t>()); }
bool isEmpty(const QVariant &v) { return !v.isValid(); }
bool isNull(const QVariant &v) { return v.isValid() && v.isNull(); }
bool isEmptyOrNull(const QVariant &v) { return !v.isValid() || v.isNull(); }

QDate dayZero() { return QDate(1899, 12, 30); }

// An invalid date gives 0, the same number as 30.12.1899, so the caller cannot tell the two apart
// afterwards.
double dayNumber(const QDate &d)
{
    return d.isValid() ? double(dayZero().daysTo(d)) : 0.0;
}

double dayNumber(const QDateTime &dt)
{
    if (!dt.isValid())
        return 0.0;
    // The fraction counts forward from midnight before day zero too: 29.12.1899 18:00 is -1 + 0.75
    // = -0.25. The floor in the reverse conversions depends on this.
    return double(dayZero().daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

bool dayNumberInRange(double day)
{
    // 1 January 100 to 31 December 9999, the range of the date serial.
    return std::isfinite(day) && day >= -657434.0 && day < 2958466.0;
}

QDate dateOfDayNumber(double day)
{
    if (!dayNumberInRange(day))
        return dayZero();
    // A value a hair below midnight belongs to the next day once rounded to the second.
    const double whole = std::floor(day);
    const qint64 secs = qint64(std::llround((day - whole) * 86400.0));
    // Rounding to seconds here keeps the date in step with dateTimeOfDayNumber: 1.999999 leaves
    // 86399.91 seconds, which round to 86400, so both give day 2.
    return dayZero().addDays(qint64(whole) + (secs >= 86400 ? 1 : 0));
}

QDateTime dateTimeOfDayNumber(double day)
{
    if (!dayNumberInRange(day))
        return QDateTime(dayZero(), QTime(0, 0));
    const double whole = std::floor(day);
    qint64 secs = qint64(std::llround((day - whole) * 86400.0));
    qint64 days = qint64(whole);
    // The carry must come before the time is built, because 86400 seconds lie outside a QTime and
    // would give an invalid time.
    if (secs >= 86400) {
        secs -= 86400;
        ++days;
    }
    return QDateTime(dayZero().addDays(days), QTime::fromMSecsSinceStartOfDay(int(secs * 1000)));
}

// --- Turkish text ------------------------------------------------------------

static const QChar kTrDotlessLower(0x0131);  // ı
static const QChar kTrDottedUpper(0x0130);   // İ

QString upperTr(const QString &s)
{
    QString t(s);
    // The i pair is replaced before toUpper, which follows no locale and would turn i into a
    // dotless I.
    for (QChar &c : t) {
        if (c == QLatin1Char('i'))
            c = kTrDottedUpper;
        else if (c == kTrDotlessLower)
            c = QLatin1Char('I');
    }
    return t.toUpper();
}

QString lowerTr(const QString &s)
{
    QString t(s);
    for (QChar &c : t) {
        if (c == kTrDottedUpper)
            c = QLatin1Char('i');
        else if (c == QLatin1Char('I'))
            c = kTrDotlessLower;
    }
    return t.toLower();
}

QString foldTr(const QString &s) { return lowerTr(s); }

bool equalsTr(const QString &a, const QString &b) { return lowerTr(a) == lowerTr(b); }

namespace {
// ICU's Turkish collation at the secondary strength: case does not count,
// accents and punctuation do; the rule of the PostgreSQL collation
// tr-TR-u-ks-level2, so that both engines and the program sort alike.
const QCollator &qxcoreCollator()
{
    // Building a collator is costly and one object must not be shared between threads, so each
    // thread builds its own on first use and keeps it.
    thread_local const QCollator c = [] {
        QCollator k(QLocale(QLocale::Turkish, QLocale::Turkey));
        k.setCaseSensitivity(Qt::CaseInsensitive);
        return k;
    }();
    return c;
}
}  // namespace

int compareTr(const QString &a, const QString &b)
{
    const int c = qxcoreCollator().compare(a, b);
    if (c != 0)
        return c < 0 ? -1 : 1;
    // Texts ICU ties (case variants, ignorable marks) are ordered by their
    // folded code points: 0 then means equal by the Turkish rule.
    const int d = lowerTr(a).compare(lowerTr(b));
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

namespace {

using QxLikeElem = LikeElem;

// Turns the pattern into elements; the caller folds it beforehand if case is not to count. On
// false, `out` may hold the elements read so far, so the result must be checked before they are
// used.
bool qxcoreParseLike(const QString &pattern, LikeSyntax syntax, QVector<QxLikeElem> &out)
{
    const int n = pattern.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = pattern[i];
        QxLikeElem e;
        if ((syntax == LikeSyntax::Vb && c == QLatin1Char('*')) ||
            (syntax == LikeSyntax::Sql && c == QLatin1Char('%'))) {
            e.kind = QxLikeElem::AnyRun;
        } else if ((syntax == LikeSyntax::Vb && c == QLatin1Char('?')) ||
                   (syntax == LikeSyntax::Sql && c == QLatin1Char('_'))) {
            e.kind = QxLikeElem::One;
        } else if (syntax == LikeSyntax::Vb && c == QLatin1Char('#')) {
            e.kind = QxLikeElem::Digit;
        } else if (c == QLatin1Char('[')) {
            // The search begins right after the bracket, so the first "]" closes the set and
            // cannot be a member. A wildcard inside a set is an ordinary character: "[*]" matches
            // a star.
            const int close = pattern.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0)
                return false;  // unbalanced bracket: the pattern is invalid
            QString body = pattern.mid(i + 1, close - i - 1);
            i = close;
            e.kind = QxLikeElem::Set;
            if (body.startsWith(QLatin1Char('!'))) {
                e.negate = true;
                body.remove(0, 1);
            }
            // "[!]" goes on with no ranges and negate set, and so matches any one character.
            if (body.isEmpty() && !e.negate) {
                // "[]" matches the empty string: nothing to add.
                continue;
            }
            for (int k = 0; k < body.size(); ++k) {
                // A dash makes a range only between two characters: "a-cx" gives a to c and x,
                // while in "a-" or "-a" the dash stands for itself. Bounds compare by character
                // code, so a to z does not take in ç or ş.
                if (k + 2 < body.size() && body[k + 1] == QLatin1Char('-'))
                {
                    e.ranges.append({body[k], body[k + 2]});
                    k += 2;
                } else {
                    e.ranges.append({body[k], body[k]});
                }
            }
        } else {
            e.kind = QxLikeElem::Lit;
            e.ch = c;
        }
        out.append(e);
    }
    return true;
}

bool qxcoreElemMatches(const QxLikeElem &e, QChar c)
{
    switch (e.kind) {
    case QxLikeElem::Lit:
        return e.ch == c;
    case QxLikeElem::One:
        return true;
    case QxLikeElem::Digit:
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    case QxLikeElem::Set: {
        bool in = false;
        for (const auto &r : e.ranges)
            if (c >= r.first && c <= r.second) {
                in = true;
                break;
            }
        return in != e.negate;
    }
    case QxLikeElem::AnyRun:
        return true;
    }
    return false;
}

}  // namespace

LikePattern::LikePattern(const QString &pattern, LikeSyntax syntax, bool textCompare)
    : source_(pattern), fold_(textCompare)
{
    // The whole pattern is folded before parsing, so set members and range bounds are folded as
    // well and meet the folded text in matches().
    valid_ = qxcoreParseLike(textCompare ? lowerTr(pattern) : pattern, syntax, elems_);
}

// Walks text and elements together. For "abcbd" against "a*bd" the run starts empty, b matches, d
// fails on c; the run then grows until the second b, after which d ends the text. An invalid
// pattern matches nothing.
bool LikePattern::matches(const QString &text) const
{
    if (!valid_)
        return false;
    const QString t = fold_ ? lowerTr(text) : text;
    const QVector<QxLikeElem> &el = elems_;
    // Greedy match with one backtrack point for the last AnyRun seen.
    int ti = 0, pi = 0, starP = -1, starT = 0;
    const int tn = t.size(), pn = el.size();
    while (ti < tn) {
        if (pi < pn && el[pi].kind == QxLikeElem::AnyRun) {
            starP = pi++;
            starT = ti;
        } else if (pi < pn && qxcoreElemMatches(el[pi], t[ti])) {
            ++pi;
            ++ti;
        } else if (starP >= 0) {
            // The last run takes one more character and the elements after it start again. Going
            // back to an earlier run is never needed, since the last one can take up whatever the
            // earlier one would.
            pi = starP + 1;
            ti = ++starT;
        } else {
            return false;
        }
    }
    // Runs left at the end match the empty string, so "*" also matches an empty text; any other
    // element left over means no match.
    while (pi < pn && el[pi].kind == QxLikeElem::AnyRun)
        ++pi;
    return pi == pn;
}

bool likeMatch(const QString &text, const QString &pattern, LikeSyntax syntax, bool textCompare)
{
    return LikePattern(pattern, syntax, textCompare).matches(text);
}

// --- Rounding ---------------------------------------------------------------

namespace {

// The 15-significant-digit decimal form of x as sign, digits and the position
// of the decimal point (digits = "314159", point = 1 → 3.14159).
struct QxDecimal {
    bool negative = false;
    std::string digits;
    int point = 0;
};

QxDecimal qxcoreDecimal15(double x)
{
    QxDecimal d;
    char buf[64];
    // Fourteen decimals after the first digit make 15 significant ones. Only digits are collected
    // below, so the decimal sign printed does not matter. 2.675 gives 267500000000000 with point
    // 1. The value must be finite.
    std::snprintf(buf, sizeof buf, "%.14e", x);  // d.dddddddddddddde±XX
    const char *p = buf;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            d.digits.push_back(*p);
    const int exp = *p == 'e' ? std::atoi(p + 1) : 0;
    d.point = exp + 1;
    return d;
}

// The decimal to round at n decimals: the 15-digit form, which drops binary
// noise, wherever 15 digits reach the n-th decimal; past that (sums of
// trillions) the shortest form that reads back as the same double, so no
// kuruş is cut off before the rounding.
QxDecimal qxcoreDecimalFor(double x, int n)
{
    QxDecimal d = qxcoreDecimal15(x);
    // point + n is the number of digits needed. 12345678901234.56 has point 14, so two decimals
    // need 16 digits and the shortest form is taken; one decimal needs 15 and stays with the first
    // form.
    if (x == 0 || d.point + n <= 15)
        return d;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
    QxDecimal e;
    const char *p = buf;
    if (*p == '-') {
        e.negative = true;
        ++p;
    }
    for (; p < res.ptr && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            e.digits.push_back(*p);
    e.point = (p < res.ptr && *p == 'e' ? std::atoi(p + 1) : 0) + 1;
    return e;
}

// Rounds the decimal at n decimals; halfEven chooses the tie rule.
double qxcoreRoundDecimal(QxDecimal d, int n, bool halfEven)
{
    // For 2.675 at 2 decimals point is 1, so keep is 3: the digits 267 stay and the 5 after them
    // decides.
    const int keep = d.point + n;  // digits kept before rounding
    if (keep >= int(d.digits.size())) {
        // Nothing to cut.
    } else if (keep < 0) {
        // The first digit lies at least one place below the rounding digit, as with 0.0004 at 2
        // decimals (keep -1), so the value is below half a unit. The sign survives as -0.0.
        return 0.0 * (d.negative ? -1 : 1);
    } else {
        const char next = d.digits[keep];
        bool restZero = true;
        for (size_t i = keep + 1; i < d.digits.size(); ++i)
            if (d.digits[i] != '0') {
                restZero = false;
                break;
            }
        bool up;
        if (next > '5')
            up = true;
        else if (next < '5')
            up = false;
        else if (!restZero || !halfEven)
            up = true;
        else
            up = keep > 0 && ((d.digits[keep - 1] - '0') % 2 == 1);
        d.digits.resize(keep);
        if (up) {
            int i = keep - 1;
            for (; i >= 0; --i) {
                if (d.digits[i] == '9') {
                    d.digits[i] = '0';
                } else {
                    ++d.digits[i];
                    break;
                }
            }
            // The carry ran past the first digit, or no digit was kept. 9.99 at 1 decimal turns 99
            // into 00, then 100 with point 2, which is 10.0; 0.005 at 2 decimals becomes 1 with
            // point -1, which is 0.01.
            if (i < 0) {
                d.digits.insert(d.digits.begin(), '1');
                ++d.point;
            }
        }
    }
    std::string s = d.negative ? "-" : "";
    if (d.digits.empty())
        d.digits.assign(1, '0');
    if (d.point <= 0) {
        s += "0.";
        s.append(size_t(std::min(-d.point, 400)), '0');
        s += d.digits;
    } else if (d.point >= int(d.digits.size())) {
        s += d.digits;
        s.append(size_t(std::min(d.point - int(d.digits.size()), 400)), '0');
    } else {
        s += d.digits.substr(0, size_t(d.point));
        s += '.';
        s += d.digits.substr(size_t(d.point));
    }
    // The rounded digits are read as text, so the result is the double nearest to that decimal
    // with no further arithmetic error. The 400-zero caps above lie beyond the exponent range of a
    // double.
    return std::strtod(s.c_str(), nullptr);
}

}  // namespace

double roundApp(double x, int decimals)
{
    if (!std::isfinite(x))
        return x;
    if (decimals < 0)
        decimals = 0;
    if (decimals <= 4) {
        // Currency range: ±922,337,203,685,477.5807.
        const long double scaled = static_cast<long double>(x) * 10000.0L;
        // Outside this range the scaled value would not fit a 64-bit integer; such amounts fall
        // through to the digit form below.
        if (std::fabs(scaled) < 9.2233720368547758e18L) {
            // This first rounding can make a half of something just under it: 0.00499996 scales to
            // 49.9996, becomes 50, and gives 0.01 at 2 decimals.
            const long long cur = std::llrintl(scaled);  // halves to even (default mode)
            long long unit = 1;
            for (int i = decimals; i < 4; ++i)
                unit *= 10;
            long long q = cur / unit;
            const long long r = cur % unit;
            // 2.675 at 2 decimals has cur 26750 and unit 100, so q is 267 and r 50, and the tie
            // moves q to 268. The direction comes from cur because q may be 0: for -0.005 r is -50
            // and q becomes -1.
            if (std::llabs(r) * 2 >= unit)
                q += (cur < 0 ? -1 : 1);
            long long div = 1;
            for (int i = 0; i < decimals; ++i)
                div *= 10;
            return double(q) / double(div);
        }
    }
    return qxcoreRoundDecimal(qxcoreDecimalFor(x, decimals), decimals, false);
}

double roundHalfEven15(double x, int decimals)
{
    if (!std::isfinite(x))
        return x;
    // Unlike roundApp, negative decimals are kept and round before the decimal point: 1250 at -2
    // keeps 12 and gives 1200.
    return qxcoreRoundDecimal(qxcoreDecimalFor(x, decimals), decimals, true);
}

qint64 kurus(double amount)
{
    if (!std::isfinite(amount))
        return 0;
    // The product in double precision, as PostgreSQL's round(x * 100) has it.
    const double k = std::nearbyint(amount * 100.0);
    // Clamped because converting a double beyond the qint64 range is undefined.
    if (std::fabs(k) >= 9.2e18)
        return k < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return qint64(k);
}

double fromKurus(qint64 k) { return double(k) / 100.0; }

// Takes off brackets, sign and decimal part in turn, then rebuilds a plain number: "1.234,56"
// becomes "1234" and "56", then 1234.56. On refusal `value` is left untouched; both pointers may
// be null.
bool parseAmount(const QString &text, double *value, QString *why)
{
    auto refuse = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    QString t = text.trimmed();
    if (t.isEmpty())
        return refuse(QStringLiteral("Tutar boş."));
    bool negative = false;
    if (t.startsWith(QLatin1Char('(')) || t.endsWith(QLatin1Char(')'))) {
        if (!t.startsWith(QLatin1Char('(')) || !t.endsWith(QLatin1Char(')')) || t.size() < 3)
            return refuse(QStringLiteral("Parantez açılıp kapanmalı: (1.234,56)."));
        negative = true;
        t = t.mid(1, t.size() - 2).trimmed();
    }
    // Only one minus is removed, so "--5" is refused later by the digit check, as are "+5" and "-
    // 5".
    if (t.startsWith(QLatin1Char('-'))) {
        if (negative)
            return refuse(QStringLiteral("Eksi işareti ile parantez birlikte yazılamaz."));
        negative = true;
        t = t.mid(1);
    }
    const qsizetype comma = t.indexOf(QLatin1Char(','));
    if (comma >= 0 && t.indexOf(QLatin1Char(','), comma + 1) >= 0)
        return refuse(QStringLiteral("Ondalık ayırıcı (virgül) bir kez yazılır."));
    const QString whole = comma >= 0 ? t.left(comma) : t;
    const QString frac = comma >= 0 ? t.mid(comma + 1) : QString();
    // Accepts ASCII digits only, and also an empty string, so that ",5" and "5," pass; the case of
    // both parts being empty is refused separately.
    auto digits = [](const QString &s) {
        for (const QChar c : s)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        return true;
    };
    if (!digits(frac))
        return refuse(QStringLiteral("Ondalık kısımda yalnızca rakam olabilir."));
    if (whole.isEmpty() && frac.isEmpty())
        return refuse(QStringLiteral("Tutarda rakam yok."));
    QString plain;
    if (whole.contains(QLatin1Char('.'))) {
        // Thousands are grouped by "." in threes; "1234.56" is no Turkish amount.
        const QStringList groups = whole.split(QLatin1Char('.'));
        if (groups.first().isEmpty() || groups.first().size() > 3 || !digits(groups.first()))
            return refuse(QStringLiteral("Binlik ayırıcı (nokta) üçer basamağı ayırır; ondalık ayırıcı virgüldür: 1.234,56."));
        // Every group after the first needs exactly three digits, which refuses "12.34" and the
        // empty group in "1..234".
        for (qsizetype i = 1; i < groups.size(); ++i)
            if (groups.at(i).size() != 3 || !digits(groups.at(i)))
                return refuse(QStringLiteral("Binlik ayırıcı (nokta) üçer basamağı ayırır; ondalık ayırıcı virgüldür: 1.234,56."));
        plain = groups.join(QString());
    } else {
        if (!digits(whole))
            return refuse(QStringLiteral("Tutarda yalnızca rakam, nokta (binlik) ve virgül (ondalık) olabilir."));
        plain = whole;
    }
    if (plain.isEmpty())
        plain = QStringLiteral("0");
    const QString number = plain + (frac.isEmpty() ? QString() : QLatin1Char('.') + frac);
    bool ok = false;
    const double d = number.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return refuse(QStringLiteral("Tutar okunamadı."));
    if (value)
        *value = negative ? -d : d;
    return true;
}

}  // namespace qx
