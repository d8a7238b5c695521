#pragma once
// Expressions of memo texts. A memo text is literal text with expressions
// between "[" and "]"; each expression's value is written with the memo's
// display format. The expression language:
//
//   literals      12, 1.5, 'text' (a quote doubled inside), True, False
//   fields        RS1."Hesap Kodu", RS1.Tutar, <RS1."Tutar">, [RS1."Tutar"]
//   variables     Firma, <Firma>, <Firma Adı> (the report's variables)
//   page values   PAGE# (this page), TotalPages# (the page count, known
//                 after layout: it can be printed, not computed with), Line#
//                 (the row number within the master data band)
//   operators     + - * / div mod, = <> < > <= >=, and or xor not; "+" joins
//                 when either side is a text
//   functions     IIF(c, a, b), ValidFloat(x), FormatFloat(fmt, x),
//                 FormatDateTime(fmt, d), DateToStr, FloatToStr, IntToStr,
//                 Str, UpperCase, LowerCase, Trim, Copy(s, i, n), Length,
//                 Pos(sub, s), Round, Trunc, Abs, Date, Now, and the report's
//                 registered functions
//   aggregates    SUM(expr [, band [, flags]]), AVG, MIN, MAX, COUNT([band [, flags]])
//                 over the rows of a master data band (the page's first one
//                 when none is named); in a group footer they run over the
//                 group, in a page footer over the page, elsewhere over the
//                 rows printed so far. Flags bit 2 makes a running
//                 total that no page or group ever resets (a page footer's
//                 carried-forward sum).
//
// Names are compared without regard to case. A name that is neither a
// variable, a field nor a function gives Null; a Null value is printed
// empty.

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>
#include <vector>

namespace qxr {

class Report;
class ReportDataSet;

// What an expression reads while it is evaluated.
struct EvalContext
{
    Report *report = nullptr;
    int page = 0;        // 1-based
    int totalPages = 0;  // 0 while unknown
    int line = 0;
    // The rows of the data set the layout walks: values are read from this
    // vector (the previous row while a footer is printed).
    const ReportDataSet *rowDataSet = nullptr;
    const std::vector<QVariant> *row = nullptr;
    unsigned epoch = 0;  // raised when a data set is reopened, so field bindings are looked up again
};

struct ExprNode;

struct Aggregate
{
    enum Fn { Sum, Count, Avg, Min, Max } fn = Sum;
    ExprNode *arg = nullptr;  // nullptr for COUNT
    QString band;             // empty: the page's master data band
    bool running = false;     // flags bit 2: never reset by pages or groups
    double sum = 0;
    long count = 0;
    QVariant min, max;
    void reset()
    {
        sum = 0;
        count = 0;
        min = max = QVariant();
    }
    void accumulate(EvalContext &ctx);
    QVariant result() const;
};

class Expression
{
public:
    Expression();
    ~Expression();
    Expression(Expression &&) noexcept;
    Expression &operator=(Expression &&) noexcept;

    // False with a Turkish reason when the text is no expression.
    [[nodiscard]] bool parse(const QString &text, QString *error = nullptr);
    QVariant evaluate(EvalContext &ctx) const;
    [[nodiscard]] bool isValid() const { return root_ != nullptr; }
    const std::vector<Aggregate *> &aggregates() const { return aggregates_; }
    [[nodiscard]] bool usesTotalPages() const { return usesTotalPages_; }

private:
    friend struct ExprParser;
    std::vector<std::unique_ptr<ExprNode>> nodes_;
    std::vector<std::unique_ptr<Aggregate>> aggStore_;
    std::vector<Aggregate *> aggregates_;
    ExprNode *root_ = nullptr;
    bool usesTotalPages_ = false;
};

// A memo text split into literal parts and expressions.
class MemoTemplate
{
public:
    [[nodiscard]] bool parse(const QString &text, QString *error = nullptr);
    // Format kinds as in MemoView: 0 text, 1 numeric, 2 date, 3 Boolean.
    QString render(EvalContext &ctx, int formatKind, const QString &formatText, bool hideZeros) const;
    [[nodiscard]] bool isLiteral() const { return parts_.size() <= 1 && (parts_.empty() || !parts_[0].expr); }
    std::vector<Aggregate *> aggregates() const;
    [[nodiscard]] bool usesTotalPages() const;

private:
    struct Part
    {
        QString text;
        std::unique_ptr<Expression> expr;
    };
    std::vector<Part> parts_;
};

// Placeholder written for TotalPages# until the page count is known.
QString totalPagesPlaceholder();

// --- values and formats (Turkish separators: "." groups, "," decimals) ---
QString valueText(const QVariant &v);
[[nodiscard]] bool valueNumber(const QVariant &v, double *out);
[[nodiscard]] bool valueTrue(const QVariant &v);
// A value as a date and time: dates, date-times, day numbers and texts "dd.mm.yyyy".
[[nodiscard]] bool valueDateTime(const QVariant &v, QDateTime *out);
// "#,##0.00" style (sections ";" for positive, negative, zero) and "%2.2n"/"%2.2f"/"%d"/"%g" style.
QString formatNumber(double v, const QString &format);
// "dd.mm.yyyy hh:nn:ss" style, Turkish month and day names.
QString formatDateTime(const QDateTime &dt, const QString &format);
// Applies a memo display format to a value.
QString formatValue(const QVariant &v, int formatKind, const QString &formatText, bool hideZeros);

}  // namespace qxr
