/*
 * Builds the date and period questions on the shared input box and turns the answers back into
 * dates or texts. Each dialog starts the box with InputXInit, adds its elements and then asks for
 * the results, which are read by position, so the order of the elements and of the reads must stay
 * the same. Date answers pass through dateOfField and then intoWindow. The limited range and the
 * period question decline at once when dialogsOff says so; the plain range does not ask it.
 */
#include "ui/services/MdlQuxorGenel_DateDialogs.h"

#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "ui/dialogs/MdlWQInputBox.h"

#include <QtCore/QVariantList>

#include <cmath>

namespace MdlQuxorGenel {

namespace {

// The input box keeps dates as dates or as day numbers.
QDate dateOfField(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return v.toDate();
    bool number = false;
    const double day = v.toDouble(&number);
    // Day number 0 counts as no date: it falls through to the text form, where "0" does not fit
    // the pattern and gives an invalid date.
    if (number && day != 0)
        return qx::dateOfDayNumber(day);
    return QDate::fromString(v.toString(), QStringLiteral("dd.MM.yyyy"));
}

// A loaded period window takes the date in, as every typed entry date is.
QDate intoWindow(const QDate &d)
{
    // A maxDate of 0 means that no period window is loaded; the date then passes unchanged, as an
    // invalid one does.
    if (!d.isValid() || MinMaxDate().maxDate == 0)
        return d;
    return gdtTrhONAR_MinMax(d, false);
}

int workingYear()
{
    // Without a positive working year the calendar year stands in, so the callers can build a date
    // from the result.
    const int y = mdlQuxorDB::puYil_int();
    return y > 0 ? y : QDate::currentDate().year();
}

bool dialogsOff()
{
    // For these module kinds the callers return false before touching their arguments, which looks
    // to their own callers like a cancel.
    const int kind = runningModuleKind();
    return kind == 4 || kind == 6;
}

}  // namespace

QDate gdtDateAdd(const QString &unit, double count, const QDate &date)
{
    // The fraction is dropped towards zero: 2.9 moves by 2 and -2.9 by -2.
    const int n = int(std::trunc(count));
    const QString u = unit.toLower();
    if (u == QLatin1String("d"))
        return date.addDays(n);
    // Qt shortens the day when the target month lacks it: 31.01.2023 plus one month is 28.02.2023.
    if (u == QLatin1String("m"))
        return date.addMonths(n);
    if (u == QLatin1String("yyyy"))
        return date.addYears(n);
    return date;
}

bool gf_bln_getDates(QDate &firstDate, QDate &lastDate, const QString &title)
{
    QX_TRACE("MdlQuxorGenel", "gf_bln_getDates");
    using namespace MdlWQInputBox;
    InputXInit(false);
    InputXCaption(title);
    InputXEnterInLastCol(true);
    InputXPosition(-1, -1, 275, -1);
    InputXElement(QStringLiteral("İlk Tarih"), QStringLiteral("IlkTarih"),
                  firstDate.isValid() ? QVariant(firstDate) : QVariant(), 0, 4, QString(), 0, true);
    InputXElement(QStringLiteral("Son Tarih"), QStringLiteral("SonTarih"),
                  lastDate.isValid() ? QVariant(lastDate) : QVariant(), 0, 4, QString(), 0, true);
    QVariantList values;
    if (!InputXResults(values))
        return false;
    // An empty or unreadable field gives an invalid date, which replaces the caller's date here.
    // True therefore means confirmed, not that both dates are valid.
    firstDate = intoWindow(dateOfField(values.value(0)));
    lastDate = intoWindow(dateOfField(values.value(1)));
    return true;
}

bool gf_bln_getDatesLimit(QDate &firstDate, QDate &lastDate, const QString &unit, double count)
{
    QX_TRACE("MdlQuxorGenel", "gf_bln_getDatesLimit");
    if (dialogsOff())
        return false;
    const QDate today = QDate::currentDate();
    // Built from day 1 because today's day may not exist in that month of the working year. On
    // 29.02.2024 with working year 2023, the smaller of 29 and 28 is taken, and 27 days added to
    // 01.02.2023 give 28.02.2023.
    QDate first(workingYear(), today.month(), 1);
    first = first.addDays(qMin(today.day(), first.daysInMonth()) - 1);
    firstDate = first;
    lastDate = unit.isEmpty() ? first : gdtDateAdd(unit, count, first);
    using namespace MdlWQInputBox;
    InputXInit(false);
    InputXCaption(QStringLiteral("Tarih Aralıkları"));
    InputXEnterInLastCol(true);
    InputXElement(QStringLiteral("İlk Tarih:"), QStringLiteral("IlkTarih"), firstDate, 0, 4);
    InputXElement(QStringLiteral("Son Tarih:"), QStringLiteral("SonTarih"), lastDate, 0, 4);
    QVariantList values;
    if (!InputXResults(values))
        return false;
    const QDate enteredFirst = dateOfField(values.value(0));
    const QDate enteredLast = dateOfField(values.value(1));
    // Unlike gf_bln_getDates, a field without a valid date keeps the default set before the box
    // opened.
    if (enteredFirst.isValid())
        firstDate = intoWindow(enteredFirst);
    if (enteredLast.isValid())
        lastDate = intoWindow(enteredLast);
    if (!unit.isEmpty()) {
        // The limit counts from the first date as entered, not from the default. With "m" and 1, a
        // first date of 31.01.2023 and a last date of 15.03.2023 give the limit 28.02.2023, which
        // becomes the last date. A unit unknown to gdtDateAdd puts the limit on the first date
        // itself.
        const QDate limit = gdtDateAdd(unit, count, firstDate);
        if (lastDate > limit)
            lastDate = limit;
    }
    return true;
}

bool gf_bln_DonemSor(QString &month, QString &year)
{
    QX_TRACE("MdlQuxorGenel", "gf_bln_DonemSor");
    if (dialogsOff())
        return false;
    // Padded to two digits like the list values below, so March is "03" in both. Month and year
    // are written before the box opens and keep these values after a cancel.
    month = QStringLiteral("%1").arg(QDate::currentDate().month(), 2, 10, QLatin1Char('0'));
    year = QString::number(workingYear());
    QVariantList monthValues, monthTexts, yearValues, yearTexts;
    for (int m = 1; m <= 12; ++m) {
        monthValues << QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
        monthTexts << mdlMainLibrary::monthNameTr(m);
    }
    for (int i = 0; i < 5; ++i) {
        yearValues << QString::number(workingYear() - i);
        yearTexts << QString();
    }
    using namespace MdlWQInputBox;
    InputXInit(false);
    InputXCaption(QStringLiteral("Dönem Bilgisi"));
    InputXEnterInLastCol(true);
    InputXElement(QStringLiteral("Ay Seçiniz:"), QStringLiteral("Ay"), QVariantList{monthValues, monthTexts}, 0, 3,
                  QString(), 0, false, true, month);
    InputXElement(QStringLiteral("Yıl Seçiniz:"), QStringLiteral("Yil"), QVariantList{yearValues, yearTexts}, 0, 3,
                  QString(), 0, false, true, year);
    QVariantList values;
    if (!InputXResults(values))
        return false;
    month = values.value(0).toString();
    year = values.value(1).toString();
    return true;
}

}  // namespace MdlQuxorGenel
