#include "common/services/MdlQuxorGenel_Formatters.h"
#include "common/helpers/mdlString.h"

#include "common/helpers/mdlTracing.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/MdlQuxorGenel_Regional.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <cmath>

namespace MdlQuxorGenel {

namespace {


QString fmtDefaultNoFormat(int kind)
{
    return kind == 1 ? QStringLiteral("0000 0000 000") : QStringLiteral("000 000 0000");
}

QString fmtNoFormatKey(int kind)
{
    return kind == 1 ? QStringLiteral("TC Kimlik No") : QStringLiteral("Vergi Sicil No");
}

QString &fmtNoCache(int kind)
{
    static QString cache[2];
    return cache[kind == 1 ? 1 : 0];
}

// "#,###" with the regional grouping sign; zero gives "".
QString fmtGrouped(long long whole)
{
    if (whole == 0)
        return QString();
    const bool negative = whole < 0;
    QString digits = QString::number(negative ? -whole : whole);
    const RegionalFormat rf = regionalFormat();
    if (rf.groupsDigits) {
        for (int i = int(digits.size()) - 3; i > 0; i -= 3)
            digits.insert(i, rf.groupSymbol);
    }
    return negative ? QStringLiteral("-") + digits : digits;
}

int fmtWorkingYearOrToday()
{
    const int y = mdlQuxorDB::puYil_int();
    return y > 0 ? y : QDate::currentDate().year();
}

}  // namespace

qint8 Checked_VrgNo_TCKNo(QString &xr_str_vkNo, QString &xr_str_tckNo)
{
    QX_TRACE("MdlQuxorGenel", "Checked_VrgNo_TCKNo");
    xr_str_vkNo.remove(QLatin1Char(' '));
    xr_str_tckNo.remove(QLatin1Char(' '));
    const qsizetype v = xr_str_vkNo.size(), t = xr_str_tckNo.size();
    if (v == 10 && t == 11)
        return (mdlString::isAllDigits(xr_str_vkNo) && mdlString::isAllDigits(xr_str_tckNo)) ? 0 : 1;
    if (v == 10 && t == 0)
        return mdlString::isAllDigits(xr_str_vkNo) ? 0 : 2;
    if (v == 0 && t == 11)
        return mdlString::isAllDigits(xr_str_tckNo) ? 0 : 3;
    if (v == 0 && t == 0)
        return 4;
    return 1;
}

QString gNoFormat_str(int kind)
{
    QX_TRACE("MdlQuxorGenel", "gNoFormat_str");
    QString &slot = fmtNoCache(kind);
    if (slot.isEmpty()) {
        const QVariant v = PRMValue(PrmRead, QStringLiteral("Formats"), fmtNoFormatKey(kind), PrmCommonDefinitions,
                                    fmtDefaultNoFormat(kind));
        slot = v.toString();
        if (slot.isEmpty())
            slot = fmtDefaultNoFormat(kind);
    }
    return slot;
}

void gNoFormatYaz(int kind, const QString &format)
{
    QX_TRACE("MdlQuxorGenel", "gNoFormatYaz");
    const QString f = format.isEmpty() ? fmtDefaultNoFormat(kind) : format;
    PRMValue(PrmWrite, QStringLiteral("Formats"), fmtNoFormatKey(kind), PrmCommonDefinitions, f);
    fmtNoCache(kind) = f;
}

void resetNoFormatCache()
{
    fmtNoCache(0).clear();
    fmtNoCache(1).clear();
}

QString gridColumnNoFormat(const QString &columnKey)
{
    if (qx::likeMatch(columnKey, QStringLiteral("*TC*No*")))
        return gNoFormat_str(1);
    if (qx::likeMatch(columnKey, QStringLiteral("*Vergi*No*")))
        return gNoFormat_str(0);
    return QString();
}

void gYTL_Kurus(double xValue, QString &xOut_Ytl, QString &xOut_Ykr)
{
    QX_TRACE("MdlQuxorGenel", "gYTL_Kurus");
    const double rounded = qx::roundApp(xValue, 2);
    const double whole = std::trunc(rounded);
    xOut_Ytl = fmtGrouped((long long)whole);
    // An amount between -1 and 0 has no lira digits; its sign must not get lost.
    if (whole == 0 && rounded < 0)
        xOut_Ytl = QStringLiteral("-");
    const double fraction = std::fabs(qx::roundApp(rounded - whole, 2));
    if (fraction > 0) {
        const long long cents = std::llround(fraction * 100);
        xOut_Ykr = QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0')).right(2);
    } else {
        xOut_Ykr = rounded != 0 ? QStringLiteral("00") : QString();
    }
}

QString gYTL_Kurus_Format(double xValue)
{
    QString ytl, ykr;
    gYTL_Kurus(xValue, ytl, ykr);
    if (ykr.isEmpty())
        ykr = QStringLiteral("  ");
    return ytl + QStringLiteral("   ") + ykr;
}

QString gsDonemAyYil_str(int year, int month)
{
    const int y = year != 0 ? year : mdlQuxorDB::puYil_int();
    const int m = month != 0 ? month : MinMaxDate().month;
    return QString::number(y) + QLatin1Char('.') + QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
}

QString gsAppVersion_str()
{
    const QStringList parts = QCoreApplication::applicationVersion().split(QLatin1Char('.'));
    auto part = [&](int i) { return i < parts.size() ? parts.at(i).toInt() : 0; };
    return QStringLiteral("%1.%2.%3")
        .arg(part(0), 2, 10, QLatin1Char('0'))
        .arg(part(1), 2, 10, QLatin1Char('0'))
        .arg(part(2), 4, 10, QLatin1Char('0'));
}

double gdtCeyrekSonu(int n)
{
    const QDate first(fmtWorkingYearOrToday(), 3 * n, 1);
    return qx::dayNumber(first.addMonths(1).addDays(-1));
}

}  // namespace MdlQuxorGenel
