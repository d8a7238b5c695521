/*
 * Keeps one process-wide window of day numbers and repairs or tests dates against it.
 * MinMaxDateCheck reads three dates from the first firm row and passes them to MinMaxDateApply,
 * which fills the shared record, narrowed to one month when its month field is set.
 * gdtTrhONAR_MinMax and gf_bln_MinMaxDateIn go through that check before they compare, so the
 * record can change under a caller that holds its reference. MinMaxDateDefMonth and
 * gf_bln_DateInFirmPeriod work from firm values and leave the window alone.
 */
#include "common/services/MdlQuxorGenel_Periods.h"

#include "common/helpers/mdlTracing.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "common/services/ServiceDb.h"

#include <QtCore/QFileInfo>
#include <cmath>

namespace MdlQuxorGenel {

namespace {

// Null, empty and blank values all become 0, which the callers treat as "no date".
qint32 perDay(const QVariant &v)
{
    if (qx::isEmptyOrNull(v))
        return 0;
    if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())
        return 0;
    return mdlMainLibrary::gf_lng_toLong(v);
}

int perMonthOf(qint32 day) { return qx::dateOfDayNumber(day).month(); }

// The last three letters before the extension choose the table, in upper or lower case:
// "Firm2024MUH.mdb" gives "muh" and so MUH_Firma. Other endings give "", which MinMaxDateCheck
// reports as a failure before it builds any SQL.
QString perFirmTable(const QString &path)
{
    const QString base = QFileInfo(path).completeBaseName().toLower();
    const QString kind = base.right(3);
    if (kind == QLatin1String("isl"))
        return QStringLiteral("ISL_firma");
    if (kind == QLatin1String("smd"))
        return QStringLiteral("SMD_firma");
    if (kind == QLatin1String("muh"))
        return QStringLiteral("MUH_Firma");
    return QString();
}

QString perDayText(qint32 day) { return QString::number(day); }

}  // namespace

MinMaxDateRecord &MinMaxDate()
{
    static MinMaxDateRecord record;
    return record;
}

// The month stays, so the next MinMaxDateApply still narrows to it. With the three dates at 0,
// gf_bln_MinMaxDateIn accepts no day.
void MinMaxDateClear()
{
    MinMaxDateRecord &r = MinMaxDate();
    r.minDate = r.maxDate = r.officialDate = 0;
}

void MinMaxDateApply(const QVariant &ilkTarih, const QVariant &sonTarih, const QVariant &resmiTarih)
{
    MinMaxDateRecord &r = MinMaxDate();
    mdlOlmazsaOlmaz::gTrhOnarAy_Set(r.month);
    const qint32 first = perDay(ilkTarih);
    const qint32 last = perDay(sonTarih);
    // Month 0 must skip this clamp, or the whole period would shrink to its first month. A set
    // month is moved into the firm's months and written back: with a period from March to October,
    // 1 becomes 3 and 12 becomes 10.
    if (r.month > 0) {
        const int fm = perMonthOf(first), lm = perMonthOf(last);
        if (r.month < fm)
            r.month = qint16(fm);
        if (r.month > lm)
            r.month = qint16(lm);
    }
    if (r.month != 0) {
        const QDate start(mdlQuxorDB::puYil_int(), r.month, 1);
        r.minDate = qint32(qx::dayNumber(start));
        // The day before the first of the next month is the last of this one, so leap years and
        // December need no special case.
        r.maxDate = qint32(qx::dayNumber(start.addMonths(1))) - 1;
    } else {
        r.minDate = first;
        r.maxDate = last;
    }
    r.officialDate = perDay(resmiTarih);
}

bool MinMaxDateCheck(const ServiceDb::DbRef &xv_ado_cn, bool xv_bln_always)
{
    QX_TRACE("MdlQuxorGenel", "MinMaxDateCheck");
    // In other run modes this answers true without reading, and the window keeps what it held
    // before.
    if (!xv_bln_always && runMode() != 0)
        return true;
    bool openedHere = false;
    QString why;
    const ServiceDb::Connection cn = ServiceDb::resolve(xv_ado_cn, &openedHere, &why);
    // A window that cannot be read is no window: the one of an earlier
    // taxpayer or year must not let dates through, so it is cleared.
    const auto failed = [&](const QString &reason) {
        MinMaxDateClear();
        qx::showMessage(QStringLiteral("Firma bilgilerinden çalışma dönemi tarihleri okunamadı!..\n") + reason,
                        QString(), qx::MsgOk, qx::IconCritical);
        return false;
    };
    if (!cn || !cn->isOpen())
        return failed(why.isEmpty() ? QStringLiteral("Veritabanı bağlantısı açık değil.") : why);
    const QString table = perFirmTable(cn->path());
    if (table.isEmpty())
        return failed(QStringLiteral("'%1' bir yıl dosyası değil.").arg(cn->path()));
    const ServiceDb::Rows rs = ServiceDb::query(
        cn, QStringLiteral("SELECT TOP 1 [İlk Tarih], [Son Tarih], [Resmi Döküm Tarihi] FROM ") + table);
    if (!rs.ok)
        return failed(rs.error);
    if (rs.rows.isEmpty()) {
        qx::showMessage(moduleDisplayName() +
                            QStringLiteral(" Kaynak dosyanızda,\nfirma bilgileri bölümünde hata var!"),
                        QString(), qx::MsgOk, qx::IconCritical);
        // A window left from the previous taxpayer would let entries through
        // on dates this taxpayer never opened.
        MinMaxDateClear();
        // The query itself worked, so the result is true, but against the zeroed window
        // gf_bln_MinMaxDateIn then rejects every date.
        return true;
    }
    // The positions follow the column order of the SELECT above; change both together.
    const QVariantList &row = rs.rows.first();
    MinMaxDateApply(row.value(0), row.value(1), row.value(2));
    return true;
}

namespace {
// Goes by the stored type, not by whether the value converts, because typed text such as "15" also
// converts to a number but is meant as a date text.
bool prdIsDayNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::SChar: case QMetaType::UChar:
        return std::isfinite(v.toDouble());
    default:
        return false;
    }
}
}  // namespace

QDate gdtTrhONAR_MinMax(const QVariant &xv_var_date, bool xv_bln_resmi, const ServiceDb::DbRef &xv_ado_cn)
{
    QX_TRACE("MdlQuxorGenel", "gdtTrhONAR_MinMax");
    const MinMaxDateRecord &r = MinMaxDate();
    const int year = mdlQuxorDB::puYil_int();
    QString text;
    if (qx::isNull(xv_var_date)) {
        text = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    } else if (xv_var_date.typeId() == QMetaType::QDate || xv_var_date.typeId() == QMetaType::QDateTime) {
        text = xv_var_date.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    } else if (prdIsDayNumber(xv_var_date)) {
        // Stored dates come back from the data layer as double or qlonglong day numbers.
        text = qx::dateOfDayNumber(std::floor(xv_var_date.toDouble())).toString(QStringLiteral("dd.MM.yyyy"));
    } else if (!qx::isEmpty(xv_var_date)) {
        text = xv_var_date.toString();
    }
    text = text.trimmed();
    // With working year 2023 and today in 2024, "10.05.2024" becomes "10.05.2023". The default of
    // today lands in the working year the same way.
    if (year > 0)
        text.replace(QString::number(QDate::currentDate().year()), QString::number(year));
    // One or two characters count as a day alone: with month 3 set, "5" becomes "5.3".
    if (r.month > 0 && text.size() <= 2)
        text += QLatin1Char('.') + QString::number(r.month);

    if (year > 0)
        mdlOlmazsaOlmaz::gTrhOnarYil_Set(year);
    const QVariant parsed = mdlOlmazsaOlmaz::gdtTrhOnar(text, true);

    // Module kind 6 skips the reload and is clamped against the window already held.
    if (runningModuleKind() != 6 && !MinMaxDateCheck(xv_ado_cn, false))
        return QDate();  // it said what failed

    const MinMaxDateRecord &w = MinMaxDate();
    qint32 lower = w.minDate;
    // The print date itself is closed, hence the + 1: minDate 44927 and officialDate 45000 give
    // 45001.
    if (xv_bln_resmi)
        lower = std::max(w.minDate, w.officialDate + 1);
    // Text that yields no date becomes 0 and is then lifted to the lower limit.
    qint32 day = qx::isEmptyOrNull(parsed) ? 0 : qint32(qx::dayNumber(parsed.toDate()));
    if (day > w.maxDate)
        day = w.maxDate;
    // Applied after the upper limit, so the lower one wins where the two cross.
    if (day < lower)
        day = lower;
    return qx::dateOfDayNumber(day);
}

qint16 MinMaxDateDefMonth(qint16 xv_int_month, bool xv_bln_resmiTarih)
{
    QX_TRACE("MdlQuxorGenel", "MinMaxDateDefMonth");
    // Only months are compared, so both dates are first brought into the working year; a start in
    // November of an earlier year would otherwise make 11 the lowest month. A start on 15 March
    // with no end date allows 3 to 12. Month 0 is raised here too, while the other module kinds
    // return it unchanged.
    if (runningModuleKind() == 4) {
        const int year = mdlQuxorDB::puYil_int();
        const qint32 jan1 = qint32(qx::dayNumber(QDate(year, 1, 1)));
        const qint32 dec31 = qint32(qx::dayNumber(QDate(year, 12, 31)));
        qint32 start = std::max(perDay(firmValue(QStringLiteral("İşe Başlama Tarihi"))), jan1);
        qint32 end = perDay(firmValue(QStringLiteral("İşi Bırakma Tarihi")));
        if (end == 0 || end > dec31)
            end = dec31;
        const int sm = perMonthOf(start), em = perMonthOf(end);
        if (xv_int_month < sm)
            return qint16(sm);
        if (xv_int_month > em)
            return qint16(em);
        return xv_int_month;
    }
    if (xv_int_month <= 0)
        return xv_int_month;
    qint32 start = perDay(firmValue(QStringLiteral("İlk Tarih")));
    const qint32 end = perDay(firmValue(QStringLiteral("Son Tarih")));
    const qint32 official = perDay(firmValue(QStringLiteral("Resmi Döküm Tarihi")));
    if (xv_bln_resmiTarih && start < official)
        start = official;
    const int sm = perMonthOf(start), em = perMonthOf(end);
    if (xv_int_month < sm)
        return qint16(sm);
    if (xv_int_month > em)
        return qint16(em);
    return xv_int_month;
}

// The print date counts here without a flag. An empty date becomes 0 and fails the strict
// comparison even when officialDate is 0.
bool gf_bln_MinMaxDateIn(const QVariant &date, const ServiceDb::DbRef &cn)
{
    QX_TRACE("MdlQuxorGenel", "gf_bln_MinMaxDateIn");
    if (!MinMaxDateCheck(cn, false))
        return false;  // it said what failed
    const MinMaxDateRecord &w = MinMaxDate();
    const qint32 day = perDay(date);
    return w.minDate <= day && day <= w.maxDate && w.officialDate < day;
}

bool gf_bln_DateInFirmPeriod(const QVariant &date, const std::function<QVariant(const QString &)> &firmValues)
{
    const qint32 first = perDay(firmValues(QStringLiteral("İlk Tarih")));
    const qint32 last = perDay(firmValues(QStringLiteral("Son Tarih")));
    const qint32 official = perDay(firmValues(QStringLiteral("Resmi Döküm Tarihi")));
    const qint32 day = perDay(date);
    return first <= day && day <= last && official < day;
}

// Both limits are inclusive: 45292 and 45322 give "Tarih BETWEEN 45292 AND 45322". The date filter
// must be finished first, because the voucher filter embeds it in its subquery.
void puMuhMacDacWhere4dates(const QVariant &fromDate, const QVariant &toDate, QString &dateFilter,
                            QString &voucherFilter)
{
    QX_TRACE("MdlQuxorGenel", "puMuhMacDacWhere4dates");
    const qint32 from = perDay(fromDate);
    const qint32 to = perDay(toDate);
    if (from > 0 && to > 0)
        dateFilter = QStringLiteral("( Kontrol=-1 ) AND ( Tarih BETWEEN ") + perDayText(from) +
                     QStringLiteral(" AND ") + perDayText(to) + QStringLiteral(" ) ");
    else if (from > 0)
        dateFilter = QStringLiteral("( Kontrol=-1 ) AND ( Tarih>=") + perDayText(from) + QStringLiteral(" ) ");
    else if (to > 0)
        dateFilter = QStringLiteral("( Kontrol=-1 ) AND ( Tarih<=") + perDayText(to) + QStringLiteral(" ) ");
    else
        dateFilter.clear();
    voucherFilter = QStringLiteral("( YevmiyeRowID IN ( SELECT RowID FROM MUH_YevmiyeAna WHERE ") + dateFilter +
                    QStringLiteral(" ) ) ");
}

qint32 BynDnmGet(qint32 &xv_enm_bynType)
{
    QX_TRACE("MdlQuxorGenel", "BynDnmGet");
    switch (xv_enm_bynType) {
    case 0:
    case 4:
        return mdlMainLibrary::gf_lng_toLong(firmValue(QStringLiteral("Kdv Dönem")));
    case 1:
        return mdlMainLibrary::gf_lng_toLong(firmValue(QStringLiteral("Stopaj Dönem")));
    case 2:
        return 1;
    default:
        return 0;
    }
}

// The range runs from the start of the year, not of the quarter: period 2 of 2024 is 1 January
// plus 6 months less a day, so it ends on 30 June.
void gDonemMinMaxTarih(qint16 xv_int_period, QDate &xr_dat_date1, QDate &xr_dat_date2)
{
    const int year = mdlQuxorDB::puYil_int();
    xr_dat_date1 = QDate(year, 1, 1);
    xr_dat_date2 = QDate(year, 1, 1).addMonths(3 * xv_int_period).addDays(-1);
}

}  // namespace MdlQuxorGenel
