/*
 * Turns text typed into a cell into a date or a number, where a refused number comes back as an
 * invalid QVariant and a refused date as ok set to false.
 */
#include "ui/grid/GridControl.h"

#include "common/helpers/QxCore.h"

#include <QtCore/QDate>
#include <QtCore/QRegularExpression>

QDate gridParseDate(const QString &text, int defaultYear, bool *ok)
{
    *ok = true;
    QString t = text.trimmed();
    // Blank text succeeds with an invalid date, so the caller must read ok to tell an emptied cell
    // from a refused one.
    if (t.isEmpty())
        return QDate();
    *ok = false;
    for (QChar &c : t)
        if (c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char(' '))
            c = QLatin1Char('.');
    QString d, m, y;
    const QStringList parts = t.split(QLatin1Char('.'));
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    // An empty part fails as well, so "5.3." and "5..24" are refused.
    for (const QString &p : parts)
        if (!digits.match(p).hasMatch())
            return QDate();
    if (parts.size() == 1) {
        // Digits only: ddmm, ddmmyy or ddmmyyyy.
        if (t.size() != 4 && t.size() != 6 && t.size() != 8)
            return QDate();
        d = t.left(2);
        m = t.mid(2, 2);
        y = t.mid(4);
    } else if (parts.size() == 2 || parts.size() == 3) {
        d = parts.at(0);
        m = parts.at(1);
        y = parts.value(2);
        if (d.size() > 2 || m.size() > 2 || (y.size() != 0 && y.size() != 2 && y.size() != 4))
            return QDate();
    } else {
        return QDate();
    }
    // Without a typed year, defaultYear applies, or the current year when it is not positive. Two
    // digits count from 2000, so "5/3/24" gives 5 March 2024.
    int year = defaultYear > 0 ? defaultYear : QDate::currentDate().year();
    if (y.size() == 2)
        year = 2000 + y.toInt();
    else if (y.size() == 4)
        year = y.toInt();
    if (year < 1900)
        return QDate();
    const QDate date(year, m.toInt(), d.toInt());
    *ok = date.isValid();
    return *ok ? date : QDate();
}

// A typed number by the program's one amount rule (qx::parseAmount); invalid
// when it is no number.
QVariant gridParseNumber(const QString &text)
{
    double d = 0;
    return qx::parseAmount(text, &d) ? QVariant(d) : QVariant();
}
