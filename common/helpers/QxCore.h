#pragma once
// The value rules every layer shares: VB-style Empty/Null over QVariant, day
// numbers, the Turkish text rule (case, comparison, Like) and the two rounding
// rules. Higher-level helpers (mdlMainLibrary, mdlString, ...) build on these.

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVector>
#include <QtCore/QPair>

namespace qx {

// --- Empty and Null -------------------------------------------------------
// Empty is an invalid QVariant; Null is a valid QVariant whose isNull() is
// true (Qt Sql hands out NULL field values this way).
QVariant vbEmpty();
QVariant vbNull();
bool isEmpty(const QVariant &v);
bool isNull(const QVariant &v);
bool isEmptyOrNull(const QVariant &v);

constexpr int vbTrue = -1;
constexpr int vbFalse = 0;

// --- Day numbers ------------------------------------------------------------
// Days since 30.12.1899; the fraction is the local time of day.
QDate dayZero();
double dayNumber(const QDate &d);
double dayNumber(const QDateTime &dt);
// A day number outside 1.1.100 – 31.12.9999 (or not finite) is no date:
// the conversions give the empty date (day 0) for it.
[[nodiscard]] bool dayNumberInRange(double day);
QDate dateOfDayNumber(double day);
// Rounded to the second.
QDateTime dateTimeOfDayNumber(double day);

// --- Turkish text rule ------------------------------------------------------
// Upper case maps i→İ and ı→I first; lower case maps İ→i and I→ı first.
QString upperTr(const QString &s);
QString lowerTr(const QString &s);
// Key for case-insensitive equality: equal keys exactly when the texts are
// equal by the Turkish rule (accents count: c ≠ ç).
QString foldTr(const QString &s);
bool equalsTr(const QString &a, const QString &b);
// Case-insensitive order by the Turkish alphabet (c < ç < d, h < ı < i < j,
// s < ş < t, u < ü < v); 0 exactly when equalsTr.
int compareTr(const QString &a, const QString &b);

enum class LikeSyntax {
    Vb,   // * any run, ? one character, # one digit, [set], [!set], [a-z]
    Sql   // % any run, _ one character, [set], [!set], [a-z]
};
// Pattern match. With textCompare both sides are folded by the Turkish rule.
[[nodiscard]] bool likeMatch(const QString &text, const QString &pattern,
               LikeSyntax syntax = LikeSyntax::Vb, bool textCompare = true);

// One element of a compiled pattern.
struct LikeElem {
    enum Kind { Lit, AnyRun, One, Digit, Set } kind = Lit;
    QChar ch;
    bool negate = false;
    QVector<QPair<QChar, QChar>> ranges;  // for Set
};

// A pattern folded and parsed once, for many texts (a statement's LIKE over
// its rows): matches() is likeMatch() with the same arguments.
class LikePattern
{
public:
    LikePattern(const QString &pattern, LikeSyntax syntax = LikeSyntax::Vb, bool textCompare = true);
    bool matches(const QString &text) const;
    const QString &source() const { return source_; }

private:
    QString source_;
    QVector<LikeElem> elems_;
    bool valid_ = false;
    bool fold_ = true;
};

// --- Rounding -------------------------------------------------------------
// The application rule: up to 4 decimals the value first goes through the
// 4-decimal fixed-point form (halves to even there), then halves go away from
// zero at n decimals on that decimal value (2.675 → 2.68, 260.055 → 260.06,
// -0.005 → -0.01). Above 4 decimals, or out of the fixed-point range, the
// 15-significant-digit decimal form is rounded the same way.
double roundApp(double x, int decimals);
// The SQL ROUND rule: halves to even on the 15-significant-digit decimal form
// (0.125 → 0.12, 2.5 → 2). Where 15 digits do not reach the decimals asked
// (amounts of tens of trillions) both rules round the shortest exact form.
double roundHalfEven15(double x, int decimals);

// An amount as a whole number of kuruş (the nearest, halves to even on the
// value times 100) and back: sums of amounts are added as kuruş, exactly,
// where a sum of doubles drifts and a total of trillions loses its last kuruş.
// The SQL function KURUS(x) is the same on both engines.
qint64 kurus(double amount);
double fromKurus(qint64 k);

// --- Typed amounts ----------------------------------------------------------
// A number typed as the program shows it: "." groups the whole part in threes,
// "," is the decimal sign ("1.234,56", "1234,56", ",5"); "-1.234,56" and
// "(1.234,56)" are negative. Anything else (a group that is not three digits,
// "1234.56", two signs, letters) is no amount: false, with the reason in
// Turkish in `why`. Every amount cell reads its text through this one rule.
[[nodiscard]] bool parseAmount(const QString &text, double *value, QString *why = nullptr);

}  // namespace qx
