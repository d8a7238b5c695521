/*
 * Classifies QVariant values and converts them to numbers or text without using the system locale.
 * numericText parses strings by hand; isNumeric combines it with the type checks, and textOf goes
 * the other way, from value to text. The functions keep no state between calls, and an out pointer
 * may be null.
 */
#include "common/helpers/VbValue.h"

#include "common/helpers/QxCore.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <cmath>

namespace qx {

bool numericText(const QString &text, double *out)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    int i = 0;
    const int n = int(t.size());
    QString norm;
    norm.reserve(n);
    if (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))
        norm += t[i++];
    int digits = 0;
    bool point = false;
    for (; i < n; ++i) {
        const QChar c = t[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            ++digits;
            norm += c;
        } else if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && !point) {
            point = true;
            norm += QLatin1Char('.');
        } else {
            break;
        }
    }
    if (digits == 0)
        return false;
    if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        QString exp = QStringLiteral("e");
        ++i;
        if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
            exp += t[i++];
        int ed = 0;
        for (; i < n && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'); ++i, ++ed)
            exp += t[i];
        // An exponent mark needs digits after it, so "1e" and "1e+" are refused.
        if (ed == 0)
            return false;
        norm += exp;
    }
    if (i != n)
        return false;
    bool ok = false;
    const double d = norm.toDouble(&ok);
    // Refuses a well-formed text that lies beyond the range of a double, such as "1e400".
    if (!ok || !std::isfinite(d))
        return false;
    if (out)
        *out = d;
    return true;
}

bool isNumberType(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return false;
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar: case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool isDateType(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return false;
    const int t = v.metaType().id();
    return t == QMetaType::QDate || t == QMetaType::QDateTime;
}

bool isTextType(const QVariant &v)
{
    if (!v.isValid())
        return false;
    const int t = v.metaType().id();
    return t == QMetaType::QString || t == QMetaType::QByteArray || t == QMetaType::QChar;
}

bool isNumeric(const QVariant &v, double *out)
{
    if (!v.isValid() || v.isNull())
        return false;
    // Booleans have their own branch because isNumberType does not list them.
    if (v.metaType().id() == QMetaType::Bool) {
        if (out)
            *out = v.toBool() ? -1.0 : 0.0;
        return true;
    }
    if (isNumberType(v)) {
        const double d = v.toDouble();
        if (!std::isfinite(d))
            return false;
        if (out)
            *out = d;
        return true;
    }
    // numericText sets out only when the whole text is a number. A date matches none of the
    // branches and ends at the final false.
    if (isTextType(v))
        return numericText(v.toString(), out);
    return false;
}

QString textOf(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (!std::isfinite(d))
            return QString();
        // Fifteen digits hide binary rounding: 0.1 + 0.2 comes out as "0.3". A whole number
        // needing sixteen digits switches to exponent form, so 1e15 gives "1e+15".
        return QString::number(d, 'g', 15);
    }
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // Midnight prints like a plain date: 5 March 2024 00:00:00 gives "05.03.2024", one second
        // later gives "05.03.2024 00:00:01".
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("dd.MM.yyyy"));
        return dt.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    }
    default:
        return v.canConvert<QString>() ? v.toString() : QString();
    }
}

}  // namespace qx
