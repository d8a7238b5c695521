/*
 * Turns cell values into display text by VB-style format strings. The constructor classifies the
 * format once as Bool, Date, Number or Plain and parses up to three number sections. text() then
 * takes its path by that kind and the value's type; for numbers, number() chooses the section and
 * place() lays out the digits. The separators are file-level variables shared by all formatters,
 * so changing them also affects existing objects from their next text() call.
 */
#include "ui/grid/GridFormat.h"

#include "common/helpers/QxCore.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"

#include <QtCore/QDateTime>
#include <QtCore/QStringList>
#include <cmath>

namespace {
QChar gfmtDecimal = QLatin1Char(',');
QChar gfmtGroup = QLatin1Char('.');
QString gfmtUser;
// A flag of its own, so that an empty user format also counts as taken and the locale is not asked
// again.
bool gfmtUserTaken = false;

bool gfmtIsDatePattern(const QString &f)
{
    const QString l = f.toLower();
    if (l == QLatin1String("short date") || l == QLatin1String("general date")
        || l == QLatin1String("long date"))
        return true;
    return l.contains(QLatin1String("dd")) || l.contains(QLatin1String("yy"))
           || l.contains(QLatin1String("mm."));
}

// VB date pattern to Qt's (m is month, n minute; hh:mm keeps minutes).
QString gfmtQtDate(const QString &f)
{
    const QString l = f.toLower();
    if (l == QLatin1String("short date") || l.isEmpty())
        return QStringLiteral("dd.MM.yyyy");
    if (l == QLatin1String("general date"))
        return QStringLiteral("dd.MM.yyyy HH:mm:ss");
    if (l == QLatin1String("long date"))
        return QStringLiteral("d MMMM yyyy dddd");
    QString out;
    for (int i = 0; i < l.size(); ++i) {
        const QChar c = l.at(i);
        if (c == QLatin1Char('m')) {
            const bool afterHour = out.endsWith(QLatin1Char(':'));
            out += afterHour ? QLatin1Char('m') : QLatin1Char('M');
        } else if (c == QLatin1Char('n')) {
            out += QLatin1Char('m');
        } else if (c == QLatin1Char('h')) {
            out += QLatin1Char('H');
        } else {
            out += c;
        }
    }
    return out;
}

bool gfmtNumeric(const QVariant &v, double *out)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
        *out = v.toDouble();
        return true;
    case QMetaType::QString: {
        QString s = v.toString().trimmed();
        if (s.isEmpty())
            return false;
        // A comma counts as decimal point: "1,5" gives 1.5. Text with both signs, such as
        // "1.234,5", becomes "1.234.5" and fails to convert, so text() shows it unchanged.
        s.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        *out = s.toDouble(&ok);
        return ok;
    }
    default:
        return false;
    }
}
}  // namespace

void GridFormat::setSeparators(QChar decimal, QChar group)
{
    gfmtDecimal = decimal;
    gfmtGroup = group;
}
QChar GridFormat::decimalSeparator() { return gfmtDecimal; }
QChar GridFormat::groupSeparator() { return gfmtGroup; }
QString GridFormat::userNumberFormat()
{
    // Taken from the locale once, at first use, as the module start does.
    if (!gfmtUserTaken) {
        gfmtUser = mdlOlmazsaOlmaz::GetNumberFormat();
        gfmtUserTaken = true;
    }
    return gfmtUser;
}
void GridFormat::setUserNumberFormat(const QString &f)
{
    gfmtUser = f;
    gfmtUserTaken = true;
}

// The first and last "0" or "#" bound the digit pattern; what lies outside is printed as it
// stands. "#,##0.00 kg" gives the integer pattern "###0" with grouping, two fixed decimals and the
// suffix " kg".
GridFormat::Section GridFormat::parseSection(const QString &s)
{
    Section sec;
    int first = -1, last = -1;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // No placeholder makes the section fixed text. An empty section ends here too and prints
    // nothing, so "0.00;;" shows negative values and zero as blanks.
    if (first < 0) {
        sec.literal = s;
        sec.valid = true;
        return sec;
    }
    sec.prefix = s.left(first);
    sec.suffix = s.mid(last + 1);
    const QString body = s.mid(first, last - first + 1);
    const int dot = body.indexOf(QLatin1Char('.'));
    QString intPart = dot >= 0 ? body.left(dot) : body;
    const QString decPart = dot >= 0 ? body.mid(dot + 1) : QString();
    if (intPart.contains(QLatin1Char(','))) {
        sec.grouping = true;
        intPart.remove(QLatin1Char(','));
    }
    sec.intPattern = intPart;
    for (QChar c : decPart) {
        if (c == QLatin1Char('0')) {
            ++sec.minDecimals;
            ++sec.maxDecimals;
        } else if (c == QLatin1Char('#')) {
            ++sec.maxDecimals;
        }
    }
    // The sign itself stays in the prefix or suffix and is printed from there; the flag makes
    // place() multiply by 100, so 0.256 with "0.00%" shows "25,60%".
    sec.percent = s.contains(QLatin1Char('%'));
    sec.valid = true;
    return sec;
}

GridFormat::GridFormat(const QString &format, bool dateColumn)
{
    QString f = format.trimmed().isEmpty() ? format : format;
    const QString low = f.trimmed().toLower();
    if (low == QLatin1String("true/false") || low == QLatin1String("yes/no")) {
        kind_ = Bool;
        return;
    }
    if (dateColumn || (!f.isEmpty() && gfmtIsDatePattern(f))) {
        kind_ = Date;
        dateFormat_ = gfmtQtDate(f.trimmed());
        // A date column is formatted as a date whatever its format says; a pattern not recognised
        // as a date, such as "#,##0", falls back to this form.
        if (!gfmtIsDatePattern(f) && !f.trimmed().isEmpty() && low != QLatin1String("short date"))
            dateFormat_ = QStringLiteral("dd.MM.yyyy");
        return;
    }
    if (f.isEmpty())
        return;
    if (low == QLatin1String("standard"))
        f = QStringLiteral("#,##0.00");
    else if (low == QLatin1String("fixed"))
        f = QStringLiteral("0.00");
    else if (low == QLatin1String("percent"))
        f = QStringLiteral("0.00%");
    else if (low == QLatin1String("general number"))
        f = QStringLiteral("0.##########");
    const QStringList parts = f.split(QLatin1Char(';'));
    // Sections apply to positive, negative and zero values in that order; a fourth one is ignored.
    sections_ = qMin(3, int(parts.size()));
    for (int i = 0; i < sections_; ++i)
        sec_[i] = parseSection(parts.at(i));
    // A single section without placeholders stays Plain, so its fixed text does not replace the
    // value.
    kind_ = sec_[0].literal.isEmpty() || sections_ > 1 ? Number : Plain;
}

// Expects zero or a positive value; number() takes off the sign before it calls.
QString GridFormat::place(const Section &sec, double a)
{
    if (!sec.literal.isEmpty() || sec.intPattern.isEmpty())
        return sec.literal;
    if (sec.percent)
        a *= 100.0;
    const double scale = std::pow(10.0, sec.maxDecimals);
    const double rounded = qx::roundApp(a, sec.maxDecimals);
    double ip = std::floor(rounded);
    double frac = rounded - ip;
    long long fracDigits = llround(frac * scale);
    // If the fraction rounds up to a whole, 100 for two decimals, it is carried into the integer
    // part; otherwise three digits would stand after the separator.
    if (fracDigits >= static_cast<long long>(scale)) {
        ip += 1;
        fracDigits = 0;
    }
    // Zero leaves no digits, so the pattern decides: 0.5 prints as ",50" with "#.00" and as "0,50"
    // with "0.00".
    QString digits = ip >= 1 ? QString::number(ip, 'f', 0) : QString();
    QString out;
    if (sec.grouping) {
        int minDigits = int(sec.intPattern.count(QLatin1Char('0')));
        while (digits.size() < minDigits)
            digits.prepend(QLatin1Char('0'));
        for (int i = 0; i < digits.size(); ++i) {
            // A separator goes in where a multiple of three digits remains: 1234567 becomes
            // "1.234.567".
            if (i > 0 && (digits.size() - i) % 3 == 0)
                out += gfmtGroup;
            out += digits.at(i);
        }
    } else {
        // Place digits right to left into the pattern; literals stand between them.
        int d = int(digits.size()) - 1;
        // With "000-0000", 5551234 gives "555-1234" and 1234 gives "000-1234". With "###-####",
        // 1234 stays "1234": a literal is printed only if digits are left or a "0" stands further
        // left.
        const QString &p = sec.intPattern;
        for (int i = int(p.size()) - 1; i >= 0; --i) {
            const QChar c = p.at(i);
            if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
                if (d >= 0)
                    out.prepend(digits.at(d--));
                else if (c == QLatin1Char('0'))
                    out.prepend(QLatin1Char('0'));
            } else {
                bool zeroLeft = false;
                for (int j = i - 1; j >= 0; --j)
                    if (p.at(j) == QLatin1Char('0'))
                        zeroLeft = true;
                if (d >= 0 || zeroLeft)
                    out.prepend(c);
            }
        }
        // Digits beyond the pattern go in front, so 123 with "0" prints in full.
        if (d >= 0)
            out.prepend(digits.left(d + 1));
    }
    if (sec.maxDecimals > 0) {
        // Left padding keeps leading zeros, then optional trailing zeros go: with "0.0##", 1.05
        // has the fraction 50, padded to "050" and cut to "05". If nothing is left, the decimal
        // separator is omitted too.
        QString fd = QString::number(fracDigits).rightJustified(sec.maxDecimals, QLatin1Char('0'));
        while (fd.size() > sec.minDecimals && fd.endsWith(QLatin1Char('0')))
            fd.chop(1);
        if (!fd.isEmpty())
            out += gfmtDecimal + fd;
    }
    return sec.prefix + out + sec.suffix;
}

QString GridFormat::number(double v) const
{
    // The negative section gets the absolute value and must bring its own sign: "0.00;(0.00)"
    // shows -3.5 as "(3,50)".
    if (v < 0 && sections_ >= 2)
        return place(sec_[1], -v);
    // Tested after rounding, so 0.004 uses the zero section when the first one has two decimals.
    if (sections_ >= 3 && qx::roundApp(v, sec_[0].maxDecimals) == 0.0)
        return place(sec_[2], 0.0);
    const QString s = place(sec_[0], std::fabs(v));
    // Avoids a minus before a rounded zero: -0.001 with "0.00" prints "0,00".
    if (v < 0 && qx::roundApp(-v, sec_[0].maxDecimals) != 0.0)
        return QLatin1Char('-') + s;
    return s;
}

QString GridFormat::text(const QVariant &value) const
{
    if (qx::isEmptyOrNull(value))
        return QString();
    switch (kind_) {
    case Number: {
        double d = 0;
        if (gfmtNumeric(value, &d))
            return number(d);
        return value.toString();
    }
    case Date: {
        QDateTime dt;
        if (value.typeId() == QMetaType::QDate)
            dt = QDateTime(value.toDate(), QTime(0, 0));
        else if (value.typeId() == QMetaType::QDateTime)
            dt = value.toDateTime();
        else {
            double d = 0;
            // Strings are excluded although gfmtNumeric would accept "2024"; they are returned as
            // they stand, while real numbers are read as day numbers.
            if (value.typeId() != QMetaType::QString && gfmtNumeric(value, &d))
                dt = qx::dateTimeOfDayNumber(d);
            else
                return value.toString();
        }
        return dt.toString(dateFormat_);
    }
    case Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case Plain:
    default:
        // Without a number format a double keeps up to 15 significant digits and gets the decimal
        // separator but no grouping.
        if (value.typeId() == QMetaType::Double) {
            QString s = QString::number(value.toDouble(), 'g', 15);
            s.replace(QLatin1Char('.'), gfmtDecimal);
            return s;
        }
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        return value.toString();
    }
}
