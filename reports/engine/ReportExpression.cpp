/*
 * Reads the expressions written in report texts and works out, formats and joins their values. A
 * recursive descent parser builds a tree of nodes owned by the expression, and a recursive walk
 * evaluates it against a context that holds the current row, page and line. Sums and other
 * aggregates are not worked out by that walk: the layout feeds them row by row, and the walk reads
 * what has been gathered so far. Memo texts are split at their brackets into plain parts and
 * expressions, and each value passes through the formatting functions on its way into the text.
 * Values travel as QVariant, with an invalid one standing for "nothing".
 */
#include "reports/engine/ReportExpression.h"

#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "reports/engine/ReportDataSet.h"
#include "reports/engine/ReportObjects.h"

#include <QtCore/QDateTime>
#include <QtCore/QRegularExpression>

#include <algorithm>
#include <cmath>

namespace qxr {

// ---------------------------------------------------------------- values

QString totalPagesPlaceholder()
{
    // The private use characters around the word keep ordinary report text from matching it by
    // chance. The layout searches for this same text when it fills in the count.
    return QStringLiteral("\uE000TotalPages\uE000");
}

// Tells whether a value can be read as a number. out may be null, and receives 0 when the answer
// is false, so callers may ignore the result and count such a value as 0.
bool valueNumber(const QVariant &v, double *out)
{
    double d = 0;
    bool ok = false;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::UChar:
        d = v.toDouble();
        ok = true;
        break;
    case QMetaType::Bool:
        // True counts as -1, so summing a flag that is set in three rows gives -3.
        d = v.toBool() ? -1 : 0;
        ok = true;
        break;
    case QMetaType::QString: {
        QString s = v.toString().trimmed();
        // An empty text is no number, which differs from being 0: compared with a number it is
        // then compared as text.
        if (s.isEmpty())
            break;
        d = s.toDouble(&ok);
        // "12,5" is read as 12.5. With a dot present as well the comma cannot simply be swapped,
        // which leaves the text to the pattern below.
        if (!ok && s.count(QLatin1Char(',')) == 1 && !s.contains(QLatin1Char('.'))) {
            s.replace(QLatin1Char(','), QLatin1Char('.'));
            d = s.toDouble(&ok);
        }
        // A cell printed as shown ("7.500,00"): dots group the thousands
        // before the decimal comma. Without the comma "1.500" stays 1.5.
        static const QRegularExpression grouped(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})+,\\d+$"));
        if (!ok && grouped.match(s).hasMatch()) {
            // The dots go first and the comma is turned after that, so "1.234.567,89" becomes
            // 1234567.89.
            s.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
            d = s.toDouble(&ok);
        }
        break;
    }
    default:
        break;
    }
    if (out)
        *out = ok ? d : 0;
    return ok;
}

// Of texts, "true" and "evet" in any case and numbers other than 0 count as true. Other words,
// empty texts and null are false.
bool valueTrue(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
            s.compare(QLatin1String("evet"), Qt::CaseInsensitive) == 0)
            return true;
        double d;
        return valueNumber(v, &d) && d != 0;
    }
    double d;
    return valueNumber(v, &d) && d != 0;
}

// out is written on failure as well and then holds an invalid date, so the return value or
// isValid() has to be checked.
bool valueDateTime(const QVariant &v, QDateTime *out)
{
    QDateTime dt;
    switch (v.typeId()) {
    case QMetaType::QDate: dt = QDateTime(v.toDate(), QTime(0, 0)); break;
    case QMetaType::QDateTime: dt = v.toDateTime(); break;
    case QMetaType::QString: {
        const QString s = v.toString().trimmed();
        // The text has to match one of these formats as a whole. A text such as "45000" is
        // therefore no date, while the number 45000 is read as a day number below.
        for (const char *f : {"dd.MM.yyyy HH:mm:ss", "dd.MM.yyyy", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd"}) {
            dt = QDateTime::fromString(s, QString::fromLatin1(f));
            if (dt.isValid())
                break;
        }
        break;
    }
    default: {
        double d;
        if (valueNumber(v, &d))
            dt = qx::dateTimeOfDayNumber(d);
    }
    }
    if (out)
        *out = dt;
    return dt.isValid();
}

// The text form used wherever no format applies, including joins and comparisons of texts. Null
// gives an empty text.
QString valueText(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QString: return v.toString();
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float: {
        // Fifteen significant digits hide the binary rounding of doubles: 0.1 + 0.2 prints as 0,3
        // and not with a tail of digits.
        QString s = QString::number(v.toDouble(), 'g', 15);
        s.replace(QLatin1Char('.'), QLatin1Char(','));
        return s;
    }
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // Midnight is taken to mean a date without a time, so the time is left out.
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd.MM.yyyy"))
                                        : dt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    }
    default: return v.toString();
    }
}

// Expects digits without a sign. A dot goes in wherever the number of digits still to come is a
// multiple of 3: "1234567" gets one before the 2 and one before the 5.
static QString groupThousands(const QString &digits)
{
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char('.');
        out += digits[i];
    }
    return out;
}

// Formats by a pattern such as "%2.2n", in which the width is read past and not applied. For
// -1234.5 the magnitude becomes 1234.50, the thousands are grouped to "1.234,50" and the minus is
// put in front.
static QString formatPrintf(double v, const QString &format)
{
    // %[width][.prec]type
    int i = 1;
    while (i < format.size() && (format[i].isDigit()))
        ++i;
    // -1 means that no precision was written; the branches below then take 2, 6 or 15 depending on
    // the type letter.
    int prec = -1;
    if (i < format.size() && format[i] == QLatin1Char('.')) {
        int j = ++i;
        while (i < format.size() && format[i].isDigit())
            ++i;
        prec = format.mid(j, i - j).toInt();
    }
    const QChar type = i < format.size() ? format[i].toLower() : QLatin1Char('g');
    // Whatever follows the type letter is printed as it stands, so "%2.2n TL" ends in " TL".
    const QString rest = format.mid(i + 1);
    QString body;
    if (type == QLatin1Char('d')) {
        // Cut toward zero and not rounded: 2.7 gives 2 and -2.7 gives -2.
        body = QString::number(qint64(std::trunc(v)));
    } else if (type == QLatin1Char('n') || type == QLatin1Char('f') || type == QLatin1Char('m')) {
        const int p = prec < 0 ? 2 : prec;
        // The magnitude is rounded and the sign is added later, so a value that rounds to nothing
        // prints without a minus: -0.001 gives "0,00".
        const double r = mdlMainLibrary::gf_dbl_round(std::fabs(v), p);
        QString s = QString::number(r, 'f', p);
        QString ip = s.section(QLatin1Char('.'), 0, 0), fp = s.section(QLatin1Char('.'), 1);
        // The type f is the one of these three that prints without thousands dots.
        if (type != QLatin1Char('f'))
            ip = groupThousands(ip);
        body = fp.isEmpty() ? ip : ip + QLatin1Char(',') + fp;
        if (v < 0 && r != 0)
            body.prepend(QLatin1Char('-'));
    } else if (type == QLatin1Char('e')) {
        body = QString::number(v, 'e', prec < 0 ? 6 : prec).replace(QLatin1Char('.'), QLatin1Char(','));
    } else {
        body = QString::number(v, 'g', prec < 0 ? 15 : prec).replace(QLatin1Char('.'), QLatin1Char(','));
    }
    return body + rest;
}

QString formatNumber(double v, const QString &format)
{
    // A blank format falls back to the plain text of the number.
    if (format.trimmed().isEmpty())
        return valueText(v);
    if (format.startsWith(QLatin1Char('%')))
        return formatPrintf(v, format);
    // Sections outside quotes.
    QStringList sections;
    {
        // The quotes stay in the pieces, because the later steps need them to tell literal text
        // from digit marks.
        QString cur;
        QChar quote;
        for (QChar c : format) {
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                cur += c;
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                quote = c;
                cur += c;
            } else if (c == QLatin1Char(';')) {
                sections << cur;
                cur.clear();
            } else {
                cur += c;
            }
        }
        sections << cur;
    }
    QString sec = sections[0];
    bool minus = false;
    double a = v;
    // A negative section carries its own sign, so the number goes into it without one: -5 with
    // "0;(0)" prints as "(5)". An empty second section does not count.
    if (v < 0 && sections.size() > 1 && !sections[1].isEmpty()) {
        sec = sections[1];
        a = -v;
    } else if (v < 0) {
        // Without a negative section the first one is used, and the minus is added at the end.
        minus = true;
        a = -v;
    }
    if (v == 0 && sections.size() > 2 && !sections[2].isEmpty())
        sec = sections[2];

    // Split the section into a literal prefix, the digit picture and a literal suffix.
    int first = -1, last = -1;
    {
        QChar quote;
        for (int i = 0; i < sec.size(); ++i) {
            const QChar c = sec[i];
            // Digit marks inside quotes are literal text and must not widen the picture.
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                continue;
            }
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                quote = c;
                continue;
            }
            if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
                if (first < 0)
                    first = i;
                last = i;
            }
        }
    }
    // Copies the text without its quotes. A quote of the other kind inside a quoted stretch is
    // kept.
    auto literal = [](const QString &s) {
        QString out;
        QChar quote;
        for (QChar c : s) {
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                else
                    out += c;
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                quote = c;
            } else {
                out += c;
            }
        }
        return out;
    };
    // A section without digit marks prints its text alone, so a third section of "'-'" shows zero
    // as a dash.
    if (first < 0)
        return literal(sec);
    const QString picture = sec.mid(first, last - first + 1);
    const QString prefix = literal(sec.left(first)), suffix = literal(sec.mid(last + 1));
    const int dot = picture.indexOf(QLatin1Char('.'));
    const QString intPic = dot < 0 ? picture : picture.left(dot);
    const QString fracPic = dot < 0 ? QString() : picture.mid(dot + 1);
    const bool grouping = intPic.contains(QLatin1Char(','));
    const int intMin = int(intPic.count(QLatin1Char('0')));
    const int decimals = int(fracPic.count(QLatin1Char('0')) + fracPic.count(QLatin1Char('#')));
    // Zeros after the dot are places that are always shown, counted up to the first #. "0.0##" has
    // one: 2.5 prints as "2,5" and 2.25 as "2,25".
    int minDecimals = 0;
    for (QChar c : fracPic)
        if (c == QLatin1Char('0'))
            ++minDecimals;
        else if (c == QLatin1Char('#'))
            break;

    const double r = mdlMainLibrary::gf_dbl_round(a, decimals);
    const QString s = QString::number(r, 'f', decimals);
    QString ip = s.section(QLatin1Char('.'), 0, 0), fp = s.section(QLatin1Char('.'), 1);
    // The number was written with the full count of places, so the optional ones are taken off
    // again as far as they are zeros.
    while (fp.size() > minDecimals && fp.endsWith(QLatin1Char('0')))
        fp.chop(1);
    // A picture without a zero before the dot drops a lone 0 there: 0.5 with "#.00" prints as
    // ",50".
    if (ip == QLatin1String("0") && intMin == 0)
        ip.clear();
    // Filled up before grouping, so the added zeros are grouped too: 7 with "0,000" becomes "0007"
    // and then "0.007".
    while (ip.size() < intMin)
        ip.prepend(QLatin1Char('0'));
    if (grouping)
        ip = groupThousands(ip);
    QString body = fp.isEmpty() ? ip : ip + QLatin1Char(',') + fp;
    // A negative value that rounds to zero is printed without a minus.
    if (minus && r != 0)
        body.prepend(QLatin1Char('-'));
    return prefix + body + suffix;
}

// Reads the format from left to right in runs of the same letter, whose length picks the form: d
// gives 5, dd gives 05, and ddd and dddd the short and the full day name. Letters count in either
// case.
QString formatDateTime(const QDateTime &dt, const QString &format)
{
    static const char *const months[] = {"Ocak", "Şubat", "Mart", "Nisan", "Mayıs", "Haziran",
                                         "Temmuz", "Ağustos", "Eylül", "Ekim", "Kasım", "Aralık"};
    static const char *const monthsShort[] = {"Oca", "Şub", "Mar", "Nis", "May", "Haz",
                                              "Tem", "Ağu", "Eyl", "Eki", "Kas", "Ara"};
    static const char *const days[] = {"Pazartesi", "Salı", "Çarşamba", "Perşembe", "Cuma", "Cumartesi", "Pazar"};
    static const char *const daysShort[] = {"Pzt", "Sal", "Çar", "Per", "Cum", "Cmt", "Paz"};
    // Checked before anything else, since an invalid date has no month or day to index the name
    // tables with.
    if (!dt.isValid())
        return {};
    const QString f = format.trimmed().isEmpty() ? QStringLiteral("dd.mm.yyyy") : format;
    const QDate d = dt.date();
    const QTime t = dt.time();
    QString out;
    // The letter m stands for months, but for minutes once an hour has been printed. This flag
    // tells the two apart.
    bool afterHour = false;
    int i = 0;
    // Length of the run of one letter from the current position on, in either case.
    auto run = [&](QChar c) {
        int n = 0;
        while (i + n < f.size() && f[i + n].toLower() == c)
            ++n;
        return n;
    };
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    while (i < f.size()) {
        const QChar c = f[i].toLower();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // Quoted text is copied without its quotes. If the closing quote is missing, the rest
            // of the format is taken as text.
            const int end = f.indexOf(f[i], i + 1);
            out += f.mid(i + 1, (end < 0 ? f.size() : end) - i - 1);
            i = end < 0 ? f.size() : end + 1;
            continue;
        }
        int n = run(c);
        if (c == QLatin1Char('y')) {
            out += n <= 2 ? two(d.year() % 100) : QString::number(d.year());
        } else if (c == QLatin1Char('m')) {
            // Three or more letters mean a month name even after an hour.
            if (afterHour && n <= 2) {
                out += n == 1 ? QString::number(t.minute()) : two(t.minute());
            } else if (n >= 4) {
                // Months and days of the week count from 1 in Qt, with Monday as day 1, and the
                // tables from 0.
                out += QString::fromUtf8(months[d.month() - 1]);
            } else if (n == 3) {
                out += QString::fromUtf8(monthsShort[d.month() - 1]);
            } else {
                out += n == 1 ? QString::number(d.month()) : two(d.month());
            }
        } else if (c == QLatin1Char('d')) {
            if (n >= 4)
                out += QString::fromUtf8(days[d.dayOfWeek() - 1]);
            else if (n == 3)
                out += QString::fromUtf8(daysShort[d.dayOfWeek() - 1]);
            else
                out += n == 1 ? QString::number(d.day()) : two(d.day());
        } else if (c == QLatin1Char('h')) {
            out += n == 1 ? QString::number(t.hour()) : two(t.hour());
            afterHour = true;
            // Moves on by itself, as the common end of the loop would clear the flag that was just
            // set.
            i += n;
            continue;
        } else if (c == QLatin1Char('n')) {
            out += n == 1 ? QString::number(t.minute()) : two(t.minute());
        } else if (c == QLatin1Char('s')) {
            out += n == 1 ? QString::number(t.second()) : two(t.second());
        } else if (c == QLatin1Char('/')) {
            // The date separator, printed as a dot. Like other single characters it is taken one
            // at a time, so "//" gives two dots.
            out += QLatin1Char('.');
            n = 1;
        } else {
            out += f[i];
            n = 1;
        }
        // A colon, a blank or the minutes themselves leave the flag as it is, other letters clear
        // it. In "hh:mm dd.mm" the first mm is minutes, dd clears the flag, and the second mm is
        // the month.
        if (c != QLatin1Char(':') && c != QLatin1Char(' '))
            afterHour = afterHour && c == QLatin1Char('m');
        i += n;
    }
    return out;
}

// The last step for a value on its way into a memo. A kind that does not suit the value falls
// through to its plain text, so a word in a number column is still printed.
QString formatValue(const QVariant &v, int formatKind, const QString &formatText, bool hideZeros)
{
    double d = 0;
    // Texts and flags are left out, so hideZeros blanks the number 0 but not the text "0".
    const bool numeric = v.typeId() != QMetaType::QString && v.typeId() != QMetaType::Bool && valueNumber(v, &d);
    if (hideZeros && numeric && d == 0)
        return {};
    switch (formatKind) {
    case 1:
        // A text that reads as a number is formatted too, so "12,5" gets the places the format
        // asks for.
        if (numeric || valueNumber(v, &d))
            return formatNumber(d, formatText);
        break;
    case 2: {
        QDateTime dt;
        if (v.isValid() && !v.isNull() && valueDateTime(v, &dt))
            return formatDateTime(dt, formatText);
        break;
    }
    case 3: {
        // A missing flag prints nothing, and not the word for false.
        if (!v.isValid() || v.isNull())
            return {};
        // "Evet,Hayır" gives the word for true and then the one for false. With no comma, or more
        // than one, the value is printed as plain text.
        const QStringList pair = formatText.split(QLatin1Char(','));
        if (pair.size() == 2)
            return valueTrue(v) ? pair[0] : pair[1];
        break;
    }
    default:
        break;
    }
    return valueText(v);
}

// ---------------------------------------------------------------- nodes

struct ExprNode
{
    // The kind decides which of the members below are used; the others keep their defaults.
    enum Kind { Const, Field, Var, Ref, PageNo, TotalPages, LineNo, Neg, Not, Bin, Call, Agg } kind = Const;
    QVariant value;
    QString name, field;  // Field: data set and field; Var/Ref/Call: name
    QString op;
    // Not owned. The nodes of a tree live in the expression's own list, and these point at other
    // entries of it.
    std::vector<ExprNode *> args;
    Aggregate *agg = nullptr;
    // Field binding cache
    mutable ReportDataSet *ds = nullptr;
    // Keeps the data set alive for as long as the raw pointer beside it is in use.
    mutable std::shared_ptr<ReportDataSet> dsHold;
    // Column of the field in the bound set, -1 when the set has no such field.
    mutable int index = -1;
    mutable unsigned epoch = ~0u;
};

static QVariant evalNode(const ExprNode *n, EvalContext &ctx);

// Takes one row into the totals. The caller has to set ctx.row to that row before, since the
// argument is evaluated here and not when the total is printed.
void Aggregate::accumulate(EvalContext &ctx)
{
    // Counted before the value is looked at, so a row with a null value counts too. For 10, null
    // and 20 the sum is 30, the count 3 and the average 10.
    ++count;
    if (fn == Count || !arg)
        return;
    const QVariant v = evalNode(arg, ctx);
    if (!v.isValid() || v.isNull())
        return;
    double d;
    // A value that is no number adds nothing to the sum but can still take part in the minimum and
    // maximum.
    const bool num = valueNumber(v, &d);
    if (num)
        sum += d;
    if (fn == Min || fn == Max) {
        const QVariant cmpv = num ? QVariant(d) : v;
        // Two values that read as numbers are compared by size, so the text "9" is below "10";
        // other pairs are compared as text.
        auto less = [&](const QVariant &a, const QVariant &b) {
            double x, y;
            if (valueNumber(a, &x) && valueNumber(b, &y))
                return x < y;
            return valueText(a) < valueText(b);
        };
        // An invalid QVariant means that no value has been seen yet, so the first one is taken as
        // it is.
        if (!min.isValid() || less(cmpv, min))
            min = cmpv;
        if (!max.isValid() || less(max, cmpv))
            max = cmpv;
    }
}

QVariant Aggregate::result() const
{
    switch (fn) {
    case Sum: return sum;
    case Count: return double(count);
    // Without rows the average is 0 and there is no division. Minimum and maximum stay invalid in
    // that case and print as empty.
    case Avg: return count ? sum / double(count) : 0.0;
    case Min: return min;
    case Max: return max;
    }
    return {};
}

// Finds the set and column of a field once per epoch, so that a field printed in thousands of rows
// is not searched by name each time.
static bool bindField(const ExprNode *n, EvalContext &ctx)
{
    // A column that was not found is remembered as well, but a missing data set is looked for
    // again at each call.
    if (n->epoch == ctx.epoch && n->ds)
        return n->index >= 0;
    // The old binding is cleared before any early return, so a failed lookup leaves no pointer
    // from an earlier epoch.
    n->epoch = ctx.epoch;
    n->ds = nullptr;
    n->index = -1;
    if (!ctx.report)
        return false;
    n->dsHold = ctx.report->dataSet(n->name);
    if (!n->dsHold)
        return false;
    n->ds = n->dsHold.get();
    // A set that no band has opened yet is opened here, which lets a title print a field of it.
    if (!n->ds->isOpened())
        n->ds->first(nullptr);
    n->index = n->ds->fieldIndex(n->field);
    return n->index >= 0;
}

static QVariant fieldValue(const ExprNode *n, EvalContext &ctx)
{
    if (!bindField(n, ctx))
        return {};
    // The walked set is read through the copied row. Group footers are printed after the set has
    // moved to the next row, and reading the set itself would show a value of the following group.
    if (n->ds == ctx.rowDataSet && ctx.row)
        return n->index < int(ctx.row->size()) ? (*ctx.row)[size_t(n->index)] : QVariant();
    // Another set gives the value at its own current position.
    return n->ds->value(n->index);
}

// Compares as numbers when at least one side is a real number and the other can be read as one.
// Two texts are compared as text, so "10" comes before "9", while the number 10 against the text
// "9" is greater.
static QVariant compareValues(const QVariant &a, const QVariant &b, const QString &op)
{
    int c = 0;
    double x, y;
    const bool an = a.typeId() != QMetaType::QString && valueNumber(a, &x);
    const bool bn = b.typeId() != QMetaType::QString && valueNumber(b, &y);
    if ((an && bn) || (an && valueNumber(b, &y)) || (bn && valueNumber(a, &x)))
        c = x < y ? -1 : (x > y ? 1 : 0);
    else
        c = QString::compare(valueText(a), valueText(b), Qt::CaseSensitive);
    if (op == QLatin1String("="))
        return c == 0;
    if (op == QLatin1String("<>"))
        return c != 0;
    if (op == QLatin1String("<"))
        return c < 0;
    if (op == QLatin1String(">"))
        return c > 0;
    if (op == QLatin1String("<="))
        return c <= 0;
    // The operator left over is ">=".
    return c >= 0;
}

static bool isTextValue(const QVariant &v)
{
    return v.typeId() == QMetaType::QString;
}

// Looks a name up among the built-in functions, in any case. found tells a function that returned
// nothing from a name that is not known here, in which case the caller tries the report's own
// functions.
static QVariant callBuiltin(const QString &name, const std::vector<ExprNode *> &args, EvalContext &ctx, bool *found)
{
    *found = true;
    const QString f = name.toLower();
    // Arguments are evaluated when they are asked for, and one that was left out gives an invalid
    // value.
    auto arg = [&](size_t i) { return i < args.size() ? evalNode(args[i], ctx) : QVariant(); };
    auto num = [&](size_t i) {
        double d = 0;
        (void)valueNumber(arg(i), &d);  // a value that is no number counts 0, as the report language reads it
        return d;
    };
    // Just the chosen branch is evaluated, so the other one calls no function and opens no data
    // set.
    if (f == QLatin1String("iif"))
        return valueTrue(arg(0)) ? arg(1) : arg(2);
    if (f == QLatin1String("validfloat")) {
        const QVariant v = arg(0);
        return !v.isNull() && valueNumber(v, nullptr);
    }
    // The format comes first and the value second.
    if (f == QLatin1String("formatfloat"))
        return formatNumber(num(1), valueText(arg(0)));
    if (f == QLatin1String("formatdatetime")) {
        QDateTime dt;
        // A value that is no date gives an empty text.
        return valueDateTime(arg(1), &dt) ? formatDateTime(dt, valueText(arg(0))) : QString();
    }
    if (f == QLatin1String("datetostr")) {
        QDateTime dt;
        return valueDateTime(arg(0), &dt) ? formatDateTime(dt, QStringLiteral("dd.mm.yyyy")) : QString();
    }
    if (f == QLatin1String("floattostr") || f == QLatin1String("str"))
        return valueText(num(0));
    if (f == QLatin1String("inttostr"))
        return QString::number(qint64(std::trunc(num(0))));
    if (f == QLatin1String("uppercase"))
        return qx::upperTr(valueText(arg(0)));
    if (f == QLatin1String("lowercase"))
        return qx::lowerTr(valueText(arg(0)));
    if (f == QLatin1String("trim"))
        return valueText(arg(0)).trimmed();
    // Positions count from 1: Copy('Report', 2, 3) takes 3 characters from index 1 and gives
    // "epo". Without a third argument the rest of the text is taken.
    if (f == QLatin1String("copy"))
        return valueText(arg(0)).mid(qMax(0, int(num(1)) - 1), args.size() > 2 ? int(num(2)) : -1);
    if (f == QLatin1String("length"))
        return double(valueText(arg(0)).size());
    // Also counts from 1. indexOf() gives -1 for a text that is not found, which makes the result
    // 0.
    if (f == QLatin1String("pos"))
        return double(valueText(arg(1)).indexOf(valueText(arg(0))) + 1);
    // Without a second argument the value is rounded to a whole number.
    if (f == QLatin1String("round"))
        return mdlMainLibrary::gf_dbl_round(num(0), args.size() > 1 ? int(num(1)) : 0);
    if (f == QLatin1String("trunc"))
        return std::trunc(num(0));
    if (f == QLatin1String("abs"))
        return std::fabs(num(0));
    if (f == QLatin1String("date"))
        return QDate::currentDate();
    if (f == QLatin1String("now"))
        return QDateTime::currentDateTime();
    *found = false;
    return {};
}

// Calls itself once per level of the tree. Expression::parse() limits that height, so a tree that
// was accepted cannot use up the stack here.
static QVariant evalNode(const ExprNode *n, EvalContext &ctx)
{
    switch (n->kind) {
    case ExprNode::Const: return n->value;
    case ExprNode::Field: return fieldValue(n, ctx);
    case ExprNode::Var:
    case ExprNode::Ref:
        // Variables come first, so one with the same name as a field or a built-in function hides
        // it.
        if (ctx.report && ctx.report->hasVariable(n->name))
            return ctx.report->variable(n->name);
        if (n->kind == ExprNode::Ref && ctx.report) {
            // A bare name may be a field of the walked set or a function without arguments.
            if (ctx.rowDataSet) {
                // Just the walked set is searched, and through its copied row, for the same reason
                // as in fieldValue().
                const int i = ctx.rowDataSet->fieldIndex(n->name);
                if (i >= 0 && ctx.row && i < int(ctx.row->size()))
                    return (*ctx.row)[size_t(i)];
            }
            bool found = false;
            // This makes a bare Date or Now work without parentheses.
            QVariant v = callBuiltin(n->name, {}, ctx, &found);
            if (found)
                return v;
            if (const ReportFunction *rf = ctx.report->function(n->name); rf && rf->call)
                return rf->call({});
        }
        return {};
    case ExprNode::PageNo: return double(ctx.page);
    case ExprNode::TotalPages:
        // While the count is not known the result is a text and not a number. It has to reach the
        // printed text unchanged for the layout to replace it later.
        if (ctx.totalPages > 0)
            return double(ctx.totalPages);
        return totalPagesPlaceholder();
    case ExprNode::LineNo: return double(ctx.line);
    case ExprNode::Neg: {
        // Set beforehand to 0 and negated whatever the outcome, so the minus of a text that is no
        // number is a zero and not an error.
        double d = 0;
        (void)valueNumber(evalNode(n->args[0], ctx), &d);  // no number counts 0
        return -d;
    }
    case ExprNode::Not: return !valueTrue(evalNode(n->args[0], ctx));
    case ExprNode::Bin: {
        const QString &op = n->op;
        // The right side is left out when the left one settles the answer. This is also why these
        // two operators stand before the line that evaluates both sides.
        if (op == QLatin1String("and"))
            return valueTrue(evalNode(n->args[0], ctx)) && valueTrue(evalNode(n->args[1], ctx));
        if (op == QLatin1String("or"))
            return valueTrue(evalNode(n->args[0], ctx)) || valueTrue(evalNode(n->args[1], ctx));
        const QVariant a = evalNode(n->args[0], ctx), b = evalNode(n->args[1], ctx);
        if (op == QLatin1String("xor"))
            return valueTrue(a) != valueTrue(b);
        // The first character picks out the six comparisons; the arithmetic signs and the word
        // operators begin differently.
        if (op.size() <= 2 && (op[0] == QLatin1Char('=') || op[0] == QLatin1Char('<') || op[0] == QLatin1Char('>')))
            return compareValues(a, b, op);
        // One text is enough to make a plus join: 'No ' + 5 gives "No 5", and '2' + 3 gives "23"
        // and not 5.
        if (op == QLatin1String("+") && (isTextValue(a) || isTextValue(b)))
            return valueText(a) + valueText(b);
        double x = 0, y = 0;
        // A value that is no number counts 0, as the report language reads it.
        (void)valueNumber(a, &x);
        (void)valueNumber(b, &y);
        if (op == QLatin1String("+"))
            return x + y;
        if (op == QLatin1String("-"))
            return x - y;
        if (op == QLatin1String("*"))
            return x * y;
        // Dividing by zero gives an invalid value, which prints as empty and leaves the rest of
        // the memo standing.
        if (op == QLatin1String("/"))
            return y == 0 ? QVariant() : QVariant(x / y);
        // Both sides are cut to whole numbers first, so 7.9 div 2 is 3. A divisor of 0.5 becomes 0
        // and gives an invalid value, and mod follows the same rule.
        if (op == QLatin1String("div"))
            return qint64(y) == 0 ? QVariant() : QVariant(double(qint64(x) / qint64(y)));
        if (op == QLatin1String("mod"))
            return qint64(y) == 0 ? QVariant() : QVariant(double(qint64(x) % qint64(y)));
        return {};
    }
    case ExprNode::Call: {
        bool found = false;
        // Built-in names are tried first, so a function of the report cannot replace one of them.
        QVariant v = callBuiltin(n->name, n->args, ctx, &found);
        if (found)
            return v;
        if (ctx.report)
            if (const ReportFunction *rf = ctx.report->function(n->name); rf && rf->call) {
                // For the report's own functions the arguments are evaluated beforehand, in the
                // order written.
                QVariantList a;
                for (ExprNode *x : n->args)
                    a << evalNode(x, ctx);
                return rf->call(a);
            }
        return {};
    }
    // Reads the state gathered by accumulate() so far, so the result depends on when the band is
    // printed.
    case ExprNode::Agg: return n->agg->result();
    }
    return {};
}

// ---------------------------------------------------------------- parser

// A stored report holds its expressions: one nested past these, or a chain
// of operators longer than any memo needs, is refused while it is read, not
// left to exhaust the stack of the parser or of the evaluation.
constexpr int kExprNesting = 200;
// A limit of its own is needed beside the nesting, since a long sum makes a tall tree without
// nesting the parser at all.
constexpr int kExprHeight = 1000;

// One method per level of precedence, from loosest to tightest: or and xor, and, not, comparison,
// plus and minus, times and its kin, sign, primary. Each returns its node, or null after a
// failure, and a null is passed up without further reading. Nodes and aggregates are stored in the
// expression being parsed, not here.
struct ExprParser
{
    // outer is the depth already used by an enclosing parser, so nested brackets cannot start the
    // count afresh.
    ExprParser(Expression &ex, QString text, int outer = 0) : e(ex), s(std::move(text)), depth(outer) {}
    Expression &e;
    QString s;
    int p = 0;
    QString error;
    int depth = 0;
    // Tells the bracket case that the inner parse failed for its depth, which must not be mistaken
    // for a name that is no expression.
    bool tooDeep = false;

    // One level of nesting for as long as it lives.
    struct Level
    {
        // The destructor takes the level back on each way out, so the early returns need no care.
        explicit Level(ExprParser &x) : q(x) { ++q.depth; }
        ~Level() { --q.depth; }
        bool ok() const
        {
            if (q.depth <= kExprNesting)
                return true;
            q.tooDeep = true;
            return q.fail(QStringLiteral("ifade çok derin iç içe"));
        }
        ExprParser &q;
    };

    ExprNode *make(ExprNode::Kind k)
    {
        // The list holds pointers, so a node handed out here stays where it is while more are
        // made.
        e.nodes_.push_back(std::make_unique<ExprNode>());
        e.nodes_.back()->kind = k;
        return e.nodes_.back().get();
    }
    void skip()
    {
        while (p < s.size() && s[p].isSpace())
            ++p;
    }
    bool fail(const QString &why)
    {
        // The first message is kept, as it lies closest to the cause; the callers report their own
        // while the failure travels up.
        if (error.isEmpty())
            error = QStringLiteral("İfade hatalı (%1. karakter): %2").arg(p + 1).arg(why);
        return false;
    }
    static bool identStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
    // The # belongs to names, so Page# and Line# are read as one word.
    static bool identChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('#'); }

    QString peekWord()
    {
        skip();
        int q = p;
        // Reads the whole word, so that a name such as "order" is not mistaken for "or".
        while (q < s.size() && identChar(s[q]))
            ++q;
        return s.mid(p, q - p).toLower();
    }
    bool takeWord(const char *w)
    {
        // Moves on just when the word matches; otherwise just blanks have been skipped and the
        // next level can try its own words.
        const QString word = peekWord();
        if (word == QLatin1String(w)) {
            p += int(word.size());
            return true;
        }
        return false;
    }

    ExprNode *bin(const QString &op, ExprNode *a, ExprNode *b)
    {
        ExprNode *n = make(ExprNode::Bin);
        n->op = op;
        n->args = {a, b};
        return n;
    }

    ExprNode *parseOr()
    {
        ExprNode *a = parseAnd();
        while (a) {
            if (takeWord("or"))
                a = bin(QStringLiteral("or"), a, parseAnd());
            else if (takeWord("xor"))
                a = bin(QStringLiteral("xor"), a, parseAnd());
            else
                break;
            // The right side goes into the node unchecked, so its failure is noticed here.
            if (!a->args[1])
                return nullptr;
        }
        return a;
    }
    ExprNode *parseAnd()
    {
        ExprNode *a = parseNot();
        while (a && takeWord("and")) {
            ExprNode *b = parseNot();
            if (!b)
                return nullptr;
            a = bin(QStringLiteral("and"), a, b);
        }
        return a;
    }
    ExprNode *parseNot()
    {
        // Needed here because a row of "not" makes this method call itself without passing through
        // the primary.
        const Level level(*this);
        if (!level.ok())
            return nullptr;
        if (takeWord("not")) {
            // Comparison binds tighter, so "not a = b" means not (a = b).
            ExprNode *x = parseNot();
            if (!x)
                return nullptr;
            ExprNode *n = make(ExprNode::Not);
            n->args = {x};
            return n;
        }
        return parseCmp();
    }
    ExprNode *parseCmp()
    {
        ExprNode *a = parseAdd();
        if (!a)
            return nullptr;
        skip();
        // The operators of two characters come first, or "<=" would be read as "<" followed by a
        // stray "=".
        static const char *const ops[] = {"<>", "<=", ">=", "=", "<", ">"};
        for (const char *op : ops) {
            const QString o = QString::fromLatin1(op);
            if (s.mid(p, o.size()) == o) {
                p += int(o.size());
                ExprNode *b = parseAdd();
                // One comparison per level: in "1 < 2 < 3" the second sign is left over, and
                // parse() refuses it as extra text.
                return b ? bin(o, a, b) : nullptr;
            }
        }
        return a;
    }
    ExprNode *parseAdd()
    {
        ExprNode *a = parseMul();
        while (a) {
            skip();
            if (p < s.size() && (s[p] == QLatin1Char('+') || s[p] == QLatin1Char('-'))) {
                const QString op(s[p++]);
                ExprNode *b = parseMul();
                if (!b)
                    return nullptr;
                // The tree grows to the left, so 10 - 3 - 2 is (10 - 3) - 2 = 5.
                a = bin(op, a, b);
            } else {
                break;
            }
        }
        return a;
    }
    ExprNode *parseMul()
    {
        ExprNode *a = parseUnary();
        while (a) {
            skip();
            QString op;
            if (p < s.size() && (s[p] == QLatin1Char('*') || s[p] == QLatin1Char('/')))
                op = QString(s[p++]);
            else if (takeWord("div"))
                op = QStringLiteral("div");
            else if (takeWord("mod"))
                op = QStringLiteral("mod");
            else
                break;
            ExprNode *b = parseUnary();
            if (!b)
                return nullptr;
            // Also grouped from the left: 100 / 10 / 2 is 5.
            a = bin(op, a, b);
        }
        return a;
    }
    ExprNode *parseUnary()
    {
        const Level level(*this);
        if (!level.ok())
            return nullptr;
        skip();
        if (p < s.size() && s[p] == QLatin1Char('-')) {
            ++p;
            // The sign applies to what follows it directly, so -2 * 3 is (-2) * 3, and "--2" is
            // allowed.
            ExprNode *x = parseUnary();
            if (!x)
                return nullptr;
            ExprNode *n = make(ExprNode::Neg);
            n->args = {x};
            return n;
        }
        if (p < s.size() && s[p] == QLatin1Char('+')) {
            ++p;
            // A plus sign leaves no node behind.
            return parseUnary();
        }
        return parsePrimary();
    }

    // A reference written between "<" and ">" or "[" and "]".
    ExprNode *reference(const QString &text)
    {
        const QString t = text.trimmed();
        const int dot = t.indexOf(QLatin1Char('.'));
        // Splits at the first dot, so Orders."Net.Total" gives the set Orders and the field
        // Net.Total. A text that begins with a dot is no field and is taken as a name.
        if (dot > 0) {
            QString f = t.mid(dot + 1).trimmed();
            if (f.size() >= 2 && f.startsWith(QLatin1Char('"')) && f.endsWith(QLatin1Char('"')))
                f = f.mid(1, f.size() - 2);
            ExprNode *n = make(ExprNode::Field);
            n->name = t.left(dot).trimmed();
            n->field = f;
            return n;
        }
        return special(t, true);
    }
    // Turns a single word into its node. ref is true for a word that stood in brackets, and there
    // "true" and "false" are names and not constants.
    ExprNode *special(const QString &word, bool ref)
    {
        const QString w = word.toLower();
        if (w == QLatin1String("page#")) {
            return make(ExprNode::PageNo);
        }
        if (w == QLatin1String("totalpages#")) {
            // Lets the layout see, without evaluating anything, that a text needs the page count.
            e.usesTotalPages_ = true;
            return make(ExprNode::TotalPages);
        }
        if (w == QLatin1String("line#"))
            return make(ExprNode::LineNo);
        if (!ref && (w == QLatin1String("true") || w == QLatin1String("false"))) {
            ExprNode *n = make(ExprNode::Const);
            n->value = w == QLatin1String("true");
            return n;
        }
        ExprNode *n = make(ExprNode::Ref);
        // Keeps the spelling of the report; the lower case copy serves the tests above alone.
        n->name = word;
        return n;
    }
    // The text up to the matching closer, outside quotes.
    bool enclosed(QChar open, QChar close, QString *out)
    {
        // p stands just behind the opener on entry. It moves past the closer on success and stays
        // where it was when there is none.
        int depth = 1;
        int q = p;
        QChar quote;
        while (q < s.size()) {
            const QChar c = s[q];
            // Inside quotes openers and closers do not count, so a field name may hold a bracket.
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                quote = c;
            } else if (c == open) {
                ++depth;
            } else if (c == close && --depth == 0) {
                *out = s.mid(p, q - p);
                p = q + 1;
                return true;
            }
            ++q;
        }
        return false;
    }

    ExprNode *parsePrimary()
    {
        // One pair of parentheses passes three counted methods: not, sign and primary. 65 pairs
        // around a number thus use 198 levels and are accepted, while one more pair goes past 200.
        const Level level(*this);
        if (!level.ok())
            return nullptr;
        skip();
        if (p >= s.size()) {
            fail(QStringLiteral("ifade eksik"));
            return nullptr;
        }
        const QChar c = s[p];
        // A number may begin with its dot, as in ".5", if a digit follows.
        if (c.isDigit() || (c == QLatin1Char('.') && p + 1 < s.size() && s[p + 1].isDigit())) {
            int q = p;
            while (q < s.size() && (s[q].isDigit() || s[q] == QLatin1Char('.')))
                ++q;
            if (q < s.size() && (s[q] == QLatin1Char('e') || s[q] == QLatin1Char('E'))) {
                int r = q + 1;
                if (r < s.size() && (s[r] == QLatin1Char('+') || s[r] == QLatin1Char('-')))
                    ++r;
                // The exponent is taken just when digits follow the e; in "2e" the letter is left
                // over for the caller.
                if (r < s.size() && s[r].isDigit()) {
                    q = r;
                    while (q < s.size() && s[q].isDigit())
                        ++q;
                }
            }
            bool ok = false;
            const double d = s.mid(p, q - p).toDouble(&ok);
            // The loop above takes any mix of digits and dots, so "1.2.3" gets this far and is
            // refused here.
            if (!ok) {
                fail(QStringLiteral("sayı okunamadı"));
                return nullptr;
            }
            p = q;
            ExprNode *n = make(ExprNode::Const);
            n->value = d;
            return n;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QString text;
            int q = p + 1;
            for (;;) {
                if (q >= s.size()) {
                    fail(QStringLiteral("kapanmayan metin"));
                    return nullptr;
                }
                if (s[q] == c) {
                    // A doubled quote stands for one quote inside the text: 'it''s' is read as
                    // it's.
                    if (q + 1 < s.size() && s[q + 1] == c) {
                        text += c;
                        q += 2;
                        continue;
                    }
                    break;
                }
                text += s[q++];
            }
            p = q + 1;
            ExprNode *n = make(ExprNode::Const);
            n->value = text;
            return n;
        }
        if (c == QLatin1Char('(')) {
            ++p;
            ExprNode *x = parseOr();
            skip();
            // A failure inside the parentheses ends here too, but its own message was set first
            // and is the one kept.
            if (!x || p >= s.size() || s[p] != QLatin1Char(')')) {
                fail(QStringLiteral("')' eksik"));
                return nullptr;
            }
            ++p;
            return x;
        }
        if (c == QLatin1Char('<') || c == QLatin1Char('[')) {
            ++p;
            QString inner;
            // In this place "<" opens a reference. The comparison sign of the same shape is read
            // by parseCmp(), after an operand.
            if (!enclosed(c, c == QLatin1Char('<') ? QLatin1Char('>') : QLatin1Char(']'), &inner)) {
                fail(QStringLiteral("kapanmayan başvuru"));
                return nullptr;
            }
            if (c == QLatin1Char('['))  {
                // "[" may hold a whole expression.
                ExprParser sub{e, inner, depth};
                ExprNode *x = sub.parseOr();
                sub.skip();
                // The inner text counts as an expression only if it was read to its end. "[Net
                // Total]" stops after Net, so the whole of it is then taken as one name.
                if (x && sub.p >= sub.s.size())
                    return x;
                if (sub.tooDeep) {
                    // Without this a text nested too deep would be accepted as an odd name. The
                    // flag is passed on because the enclosing bracket makes the same choice.
                    tooDeep = true;
                    fail(QStringLiteral("ifade çok derin iç içe"));
                    return nullptr;
                }
            }
            return reference(inner);
        }
        if (identStart(c)) {
            int q = p;
            while (q < s.size() && identChar(s[q]))
                ++q;
            const QString word = s.mid(p, q - p);
            p = q;
            skip();
            // A set and its field, as Orders."Net Total" or Orders.Total; quotes are needed when
            // the field name holds a blank.
            if (p < s.size() && s[p] == QLatin1Char('.')) {
                ++p;
                skip();
                QString f;
                if (p < s.size() && s[p] == QLatin1Char('"')) {
                    const int end = s.indexOf(QLatin1Char('"'), p + 1);
                    if (end < 0) {
                        fail(QStringLiteral("kapanmayan alan adı"));
                        return nullptr;
                    }
                    f = s.mid(p + 1, end - p - 1);
                    p = end + 1;
                } else {
                    int r = p;
                    while (r < s.size() && identChar(s[r]))
                        ++r;
                    f = s.mid(p, r - p);
                    p = r;
                }
                if (f.isEmpty()) {
                    fail(QStringLiteral("alan adı eksik"));
                    return nullptr;
                }
                ExprNode *n = make(ExprNode::Field);
                n->name = word;
                n->field = f;
                return n;
            }
            // Blanks between the name and the parenthesis are allowed, as they were skipped above.
            if (p < s.size() && s[p] == QLatin1Char('(')) {
                ++p;
                std::vector<ExprNode *> args;
                skip();
                if (p < s.size() && s[p] == QLatin1Char(')')) {
                    ++p;
                } else {
                    for (;;) {
                        ExprNode *a = parseOr();
                        if (!a)
                            return nullptr;
                        args.push_back(a);
                        skip();
                        if (p < s.size() && s[p] == QLatin1Char(',')) {
                            ++p;
                            continue;
                        }
                        if (p < s.size() && s[p] == QLatin1Char(')')) {
                            ++p;
                            break;
                        }
                        fail(QStringLiteral("')' eksik"));
                        return nullptr;
                    }
                }
                return call(word, args);
            }
            // A word with neither dot nor parenthesis is a constant, a page or line number or a
            // name that is looked up when it is evaluated.
            return special(word, false);
        }
        fail(QStringLiteral("beklenmeyen karakter '%1'").arg(c));
        return nullptr;
    }

    // Tells the five aggregates from ordinary calls. Other names are not checked here, so an
    // unknown function is no parse error and simply evaluates to nothing.
    ExprNode *call(const QString &word, std::vector<ExprNode *> args)
    {
        const QString w = word.toLower();
        static const struct { const char *name; Aggregate::Fn fn; } aggs[] = {
            {"sum", Aggregate::Sum}, {"count", Aggregate::Count}, {"avg", Aggregate::Avg},
            {"min", Aggregate::Min}, {"max", Aggregate::Max}};
        for (const auto &a : aggs) {
            if (w != QLatin1String(a.name))
                continue;
            auto agg = std::make_unique<Aggregate>();
            agg->fn = a.fn;
            size_t bandArg = 1;
            // Count has no value to read, so its band is the first argument: count(MasterData1),
            // but sum(<Orders."Total">, MasterData1).
            if (a.fn == Aggregate::Count) {
                bandArg = 0;
            } else {
                if (args.empty()) {
                    fail(QStringLiteral("%1 bir ifade ister").arg(word));
                    return nullptr;
                }
                agg->arg = args[0];
            }
            if (args.size() > bandArg) {
                ExprNode *b = args[bandArg];
                // The band is written as a bare name. Its node is read for the name and not
                // evaluated, so no variable or field called the same gets in the way.
                if (b->kind == ExprNode::Ref || b->kind == ExprNode::Var)
                    agg->band = b->name;
                else if (b->kind == ExprNode::Const)
                    agg->band = valueText(b->value);
            }
            if (args.size() > bandArg + 1 && args[bandArg + 1]->kind == ExprNode::Const) {
                double flags = 0;
                // The bit of value 2 makes a running total, which group and page changes do not
                // reset. Both 2 and 3 have it set.
                if (valueNumber(args[bandArg + 1]->value, &flags))
                    agg->running = (qint64(flags) & 2) != 0;
            }
            ExprNode *n = make(ExprNode::Agg);
            // The raw pointers are taken before the ownership moves to the store on the last step,
            // after which agg is empty.
            n->agg = agg.get();
            e.aggregates_.push_back(agg.get());
            e.aggStore_.push_back(std::move(agg));
            return n;
        }
        ExprNode *n = make(ExprNode::Call);
        n->name = word;
        n->args = std::move(args);
        return n;
    }
};

// These stand here and not before the node type, because destroying the node list needs that type
// to be complete.
Expression::Expression() = default;
Expression::~Expression() = default;
// Moving hands over the lists of pointers, so the nodes and aggregates keep their addresses and
// the root stays valid.
Expression::Expression(Expression &&) noexcept = default;
Expression &Expression::operator=(Expression &&) noexcept = default;

bool Expression::parse(const QString &text, QString *error)
{
    // Dropping the old nodes and aggregates makes pointers handed out by aggregates() before this
    // call invalid.
    nodes_.clear();
    aggStore_.clear();
    aggregates_.clear();
    usesTotalPages_ = false;
    root_ = nullptr;
    ExprParser parser{*this, text};
    ExprNode *r = parser.parseOr();
    parser.skip();
    // The parser stops at the first thing it cannot use, so text left over means that the
    // expression is wrong.
    if (r && parser.p < parser.s.size()) {
        parser.fail(QStringLiteral("fazla karakter"));
        r = nullptr;
    }
    if (!r) {
        if (error)
            *error = parser.error;
        // The half-built tree is thrown away, so no aggregate of a refused text is fed. The root
        // stays null and evaluate() gives an invalid value.
        nodes_.clear();
        aggStore_.clear();
        aggregates_.clear();
        return false;
    }
    // The evaluation recurses once per level of the tree: measured here,
    // without recursion.
    std::vector<std::pair<const ExprNode *, int>> stack{{r, 1}};
    // a + b + c has height 3, since the left sum sits one level below the right one. A plain sum
    // of 1000 terms is therefore just accepted and one of 1001 refused.
    int height = 0;
    // Stops as soon as the limit is passed, as the exact height no longer matters.
    while (!stack.empty() && height <= kExprHeight) {
        const auto [n, h] = stack.back();
        stack.pop_back();
        height = std::max(height, h);
        for (const ExprNode *c : n->args)
            if (c)
                stack.emplace_back(c, h + 1);
        // An aggregate's argument hangs on the aggregate and not in args, yet it is evaluated by
        // the same recursion and so must be measured.
        if (n->agg && n->agg->arg)
            stack.emplace_back(n->agg->arg, h + 1);
    }
    if (height > kExprHeight) {
        if (error)
            *error = QStringLiteral("İfade hatalı: ifade çok derin iç içe (en çok %1 düzey)").arg(kExprHeight);
        nodes_.clear();
        aggStore_.clear();
        aggregates_.clear();
        return false;
    }
    // Set last, so a root exists just for an expression that passed each check.
    root_ = r;
    return true;
}

QVariant Expression::evaluate(EvalContext &ctx) const
{
    return root_ ? evalNode(root_, ctx) : QVariant();
}

// ---------------------------------------------------------------- memo texts

bool MemoTemplate::parse(const QString &text, QString *error)
{
    // Cuts the text into literal parts and expressions. "Total: [1+1] TL" gives the three parts
    // "Total: ", the expression and " TL".
    parts_.clear();
    QString literal;
    int i = 0;
    while (i < text.size()) {
        if (text[i] != QLatin1Char('[')) {
            literal += text[i++];
            continue;
        }
        // Find the matching "]" outside quotes.
        int depth = 1, q = i + 1;
        // Quotes count inside brackets alone, so an apostrophe in the plain text does not hide a
        // bracket.
        QChar quote;
        while (q < text.size()) {
            const QChar c = text[q];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                quote = c;
            } else if (c == QLatin1Char('[')) {
                ++depth;
            } else if (c == QLatin1Char(']') && --depth == 0) {
                break;
            }
            ++q;
        }
        // Without this an unclosed bracket would swallow the rest of the memo.
        if (q >= text.size()) {
            // No closing bracket: the rest is text.
            literal += text.mid(i);
            break;
        }
        auto expr = std::make_unique<Expression>();
        QString why;
        if (!expr->parse(text.mid(i + 1, q - i - 1), &why)) {
            if (error)
                *error = why;
            // A bracket that is no expression is printed as typed, brackets included, and joins
            // the literal text around it. The reason goes to error, but the parse goes on and
            // still returns true.
            literal += text.mid(i, q - i + 1);
        } else {
            if (!literal.isEmpty())
                parts_.push_back(Part{literal, nullptr});
            literal.clear();
            // An empty text together with an expression marks the part as one to evaluate; literal
            // parts have a null expression.
            parts_.push_back(Part{QString(), std::move(expr)});
        }
        i = q + 1;
    }
    if (!literal.isEmpty())
        parts_.push_back(Part{literal, nullptr});
    return true;
}

QString MemoTemplate::render(EvalContext &ctx, int formatKind, const QString &formatText, bool hideZeros) const
{
    if (parts_.size() == 1 && parts_[0].expr)
        return formatValue(parts_[0].expr->evaluate(ctx), formatKind, formatText, hideZeros);
    QString out;
    // The format applies to each value by itself and not to the joined text. A hidden zero thus
    // leaves the words around it standing.
    for (const Part &p : parts_)
        out += p.expr ? formatValue(p.expr->evaluate(ctx), formatKind, formatText, hideZeros) : p.text;
    return out;
}

// The pointers belong to the expressions of this memo and hold until it is parsed again or
// destroyed. The layout relies on this while it feeds them.
std::vector<Aggregate *> MemoTemplate::aggregates() const
{
    std::vector<Aggregate *> out;
    for (const Part &p : parts_)
        if (p.expr)
            out.insert(out.end(), p.expr->aggregates().begin(), p.expr->aggregates().end());
    return out;
}

// Answered from flags set while parsing, so it can be asked before any data set has been opened.
bool MemoTemplate::usesTotalPages() const
{
    for (const Part &p : parts_)
        if (p.expr && p.expr->usesTotalPages())
            return true;
    return false;
}

}  // namespace qxr
