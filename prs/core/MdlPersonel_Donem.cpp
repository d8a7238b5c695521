/*
 * Decides which days and months of the payroll year can be worked on and finds the payroll
 * parameters valid on a day. The active month is turned into a day range kept in the shared
 * MinMaxDate record, which the 5510 test later reads when it gets no date. A month is open for
 * timesheets only if the office lock, the employer's activity dates and the employer's own lock
 * all agree. Dates are compared as whole day numbers, with 0 standing for no date.
 */
#include "prs/core/MdlPersonel_Donem.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Periods.h"

#include <QtCore/QDate>

#include <cmath>

namespace MdlPersonel {

namespace {

// One character for each month, January first; "0" means open. It is the default for a lock that
// was never stored.
const QString kOpen = QStringLiteral("000000000000");

// Brings a date value to a whole day number. Null, invalid and blank values give 0, which callers
// read as no date. A number loses its time of day: 39722.75 becomes 39722.
qint32 donDay(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return 0;
    if (v.typeId() == QMetaType::QDate)
        return qint32(qx::dayNumber(v.toDate()));
    if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())
        return 0;
    return qint32(std::floor(v.toDouble()));
}

qint32 donFirst(int year, int month) { return qint32(qx::dayNumber(QDate(year, month, 1))); }

qint32 donMonthStart(qint32 day)
{
    const QDate d = qx::dateOfDayNumber(day);
    return qint32(qx::dayNumber(QDate(d.year(), d.month(), 1)));
}

qint32 donMonthEnd(qint32 day)
{
    const QDate d = qx::dateOfDayNumber(day);
    return qint32(qx::dayNumber(QDate(d.year(), d.month(), d.daysInMonth())));
}

// The year is part of the parameter name, so each year has its own lock text, for example
// "2024_Puantaj_Izin".
QString donKey(int year) { return QString::number(year) + QStringLiteral("_Puantaj_Izin"); }

QString donReform5510Text()
{
    return QStringLiteral("Girilen Tarih Aralığı ") + QDate(2008, 10, 1).toString(QStringLiteral("dd.MM.yyyy"))
           + QStringLiteral(" Tarihini Kapsayamaz (Kanun:5510)");
}

}  // namespace

// Sets the shared range to the part of the month that lies within the employer's activity. With a
// start on 10 March, month 3 runs from 10 to 31 March. A month that ends before the start gives a
// range whose minDate lies after its maxDate. Any month outside 1 to 12 selects the whole
// activity, where maxDate is 0 if no closing date is set.
void puAktifAyAyarla(qint16 month)
{
    QX_TRACE("MdlPersonel", "puAktifAyAyarla");
    auto &p = MdlQuxorGenel::MinMaxDate();
    const qint32 start = donDay(MdlQuxorGenel::firmValue(QStringLiteral("İşe Başlama Tarihi")));
    const qint32 end = donDay(MdlQuxorGenel::firmValue(QStringLiteral("İşi Bırakma Tarihi")));
    if (month >= 1 && month <= 12) {
        const int year = mdlQuxorDB::puYil_int();
        p.minDate = donFirst(year, month);
        // The last day is the day before the next month's first, which spares a table of month
        // lengths. December has to step into the next year, since there is no month 13.
        p.maxDate = (month == 12 ? donFirst(year + 1, 1) : donFirst(year, month + 1)) - 1;
        if (p.minDate < start)
            p.minDate = start;
        // An `end` of 0 means the employer has not closed; without that test it would pull maxDate
        // down to 0.
        if (end > 0 && end < p.maxDate)
            p.maxDate = end;
    } else {
        p.minDate = start;
        p.maxDate = end;
    }
    p.month = month;
}

// Fits the wanted month to what MinMaxDateDefMonth accepts, tells the user when that changed it,
// and makes the result the active month. The return value is the month really set, which may
// differ from the one asked for.
qint16 puAktifAyDegistir(qint16 month, const std::function<void(qint16)> &writeBack)
{
    QX_TRACE("MdlPersonel", "puAktifAyDegistir");
    const qint16 clamped = MdlQuxorGenel::MinMaxDateDefMonth(month, false);
    if (clamped != month) {
        qx::MessageRequest r;
        r.text = QStringLiteral("Seçili ay '") + mdlMainLibrary::monthNameTr(clamped)
                 + QStringLiteral("' olarak değiştirildi.!");
        r.title = QStringLiteral("Personel");
        r.buttons = qx::MsgOk;
        r.icon = qx::IconNone;
        r.timeoutSeconds = 1;
        r.source = QStringLiteral("MdlPersonel");
        qx::showMessage(r);
        // Lets the caller correct its own display. It runs before puAktifAyAyarla below, so the
        // callback must not count on the range of the new month yet.
        if (writeBack)
            writeBack(clamped);
    }
    puAktifAyAyarla(clamped);
    return clamped;
}

// Scope 2 reads the office-wide lock from the common definitions; any other scope reads the
// employer's lock, from the current year database or the one given. The caller has to check `ok`,
// because a lock that could not be read must not be taken for an open one.
LockText puPuanKilit_str(int scope, int year, const ServiceDb::DbRef &yearDb)
{
    QX_TRACE("MdlPersonel", "puPuanKilit_str");
    LockText out;
    bool ok = false;
    const QVariant v = scope == 2 ? MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, QStringLiteral("Personel"), donKey(year),
                                                            MdlQuxorGenel::PrmCommonDefinitions, kOpen, ServiceDb::DbRef(), &ok)
                       : yearDb.kind() == ServiceDb::DbRef::Current
                           ? MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, QStringLiteral("Personel"), donKey(year),
                                                     MdlQuxorGenel::PrmTaxpayerYear, kOpen, ServiceDb::DbRef(), &ok)
                           : MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, QStringLiteral("Personel"), donKey(year),
                                                     MdlQuxorGenel::PrmGivenDatabase, kOpen, yearDb, &ok);
    if (!ok) {
        out.error = (scope == 2 ? QStringLiteral("Ofis geneli puantaj kilidi okunamadı (")
                                : QStringLiteral("İşverenin puantaj kilidi okunamadı ("))
                    + QString::number(year) + QStringLiteral(").");
        return out;
    }
    out.ok = true;
    out.value = v.toString();
    // An empty stored text counts as open in every month, which also gives month lookups 12
    // characters to index.
    if (out.value.isEmpty())
        out.value = kOpen;
    return out;
}

bool puPuanKilit(int scope, int year, const QString &value, const ServiceDb::DbRef &yearDb)
{
    QX_TRACE("MdlPersonel", "puPuanKilit");
    // The month is found by position, so a text of another length would leave months without a
    // flag or carry extra ones.
    if (value.size() != 12) {
        qx::showMessage(QStringLiteral("Puantaj kilidi 12 karakter olmalıdır."), QStringLiteral("Personel"), qx::MsgOk,
                        qx::IconCritical);
        return false;
    }
    bool ok = false;
    // This choice must match the one in puPuanKilit_str; otherwise a lock would be written to one
    // place and read from another.
    const int location = scope == 2 ? MdlQuxorGenel::PrmCommonDefinitions
                         : yearDb.kind() == ServiceDb::DbRef::Current ? MdlQuxorGenel::PrmTaxpayerYear
                                                                      : MdlQuxorGenel::PrmGivenDatabase;
    (void)MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, QStringLiteral("Personel"), donKey(year), location, value,
                                  scope == 2 ? ServiceDb::DbRef() : yearDb, &ok);
    // The returned value is ignored on purpose; `ok` alone tells whether the lock was stored.
    if (!ok)
        qx::showMessage(QStringLiteral("Puantaj kilidi kaydedilemedi (") + QString::number(year) + QStringLiteral(")."),
                        QStringLiteral("Personel"), qx::MsgOk, qx::IconCritical);
    return ok;
}

// Tells whether the month touches the employer's activity. `ok` only says that the data could be
// read; the answer itself is in `allowed`. A month outside 1 to 12 is no error, it is just not
// allowed.
MonthAnswer puAyFaaliyetIcinde_bln(int year, int month, const ServiceDb::DbRef &cn)
{
    QX_TRACE("MdlPersonel", "puAyFaaliyetIcinde_bln");
    MonthAnswer out;
    QString err;
    const ServiceDb::Connection c = ServiceDb::resolve(cn, nullptr, &err);
    if (!c) {
        out.error = QStringLiteral("İşverenin yıl dosyası açılamadı: ") + err;
        return out;
    }
    const ServiceDb::Rows r = ServiceDb::query(
        c, QStringLiteral("SELECT TOP 1 [İşe Başlama Tarihi], [İşi Bırakma Tarihi] FROM PRS_Firma"));
    if (!r.ok) {
        out.error = QStringLiteral("İşveren bilgileri okunamadı: ") + r.error;
        return out;
    }
    out.ok = true;
    if (month < 1 || month > 12)
        return out;
    qint32 a = r.rows.isEmpty() ? 0 : donDay(r.rows.front().value(0));
    qint32 b = r.rows.isEmpty() ? 0 : donDay(r.rows.front().value(1));
    const qint32 next = donFirst(year + 1, 1);
    // A missing date becomes 1 January of the next year. For the closing date this keeps every
    // month up to December open; for the start it lies after all of them, so an employer without a
    // start date, or without a row, gets no month. Both dates are moved to the first of their
    // month so that a partly worked month counts: with a start on 15 March 2024 and no closing
    // date, months 3 to 12 are allowed.
    a = donMonthStart(a == 0 ? next : a);
    b = donMonthStart(b == 0 ? next : b);
    const qint32 first = donFirst(year, month);
    out.allowed = first >= a && first <= b;
    return out;
}

// Three tests must pass, and the first that does not ends the search. A locked month returns `ok`
// true without permission, while a failed read returns an error, so the caller can tell a refusal
// from a fault.
MonthAnswer puPuanIzinMonth_bln(int year, int month, const ServiceDb::DbRef &yearDb)
{
    QX_TRACE("MdlPersonel", "puPuanIzinMonth_bln");
    MonthAnswer out;
    if (month < 1 || month > 12) {
        out.ok = true;
        return out;
    }
    const LockText office = puPuanKilit_str(2, year);
    if (!office.ok) {
        out.error = office.error;
        return out;
    }
    // Month 3 is character 2, so "001000000000" locks March. Anything but "0" locks, and so does a
    // text too short to reach the month, since mid then gives an empty string.
    if (office.value.mid(month - 1, 1) != QLatin1String("0")) {
        out.ok = true;
        return out;
    }
    const MonthAnswer active = puAyFaaliyetIcinde_bln(year, month, yearDb);
    // Passed on as it is: it holds either the read error or the plain refusal.
    if (!active.ok || !active.allowed)
        return active;
    const LockText own = puPuanKilit_str(1, year, yearDb);
    if (!own.ok) {
        out.error = own.error;
        return out;
    }
    out.ok = true;
    out.allowed = own.value.mid(month - 1, 1) == QLatin1String("0");
    return out;
}

// Without a date the first day of the active month decides, so puAktifAyAyarla has to have run
// before. If no single month is active, 1 December of the previous year is used.
bool pu5510after_bln(const QVariant &date)
{
    qint32 day = 0;
    if (date.isValid() && !date.isNull()) {
        day = mdlMainLibrary::gf_lng_toLong(date);
    } else {
        const int year = mdlQuxorDB::puYil_int();
        const qint16 m = MdlQuxorGenel::MinMaxDate().month;
        day = m >= 1 && m <= 12 ? donFirst(year, m) : donFirst(year - 1, 12);
    }
    // The day numbers are whole, so the reform day itself already counts as after.
    return day > kReform5510Day - 1;
}

// Names are compared without case and the first match wins. An unknown column gives an invalid
// QVariant, the same as a value that is not there.
QVariant ParamRow::value(const QString &column) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return values.value(i);
    return QVariant();
}

// Finds the parameter row valid on `day` for a code and a `puanNo`. An empty code is replaced by
// the one in the employer's PRS_Firma row, and `out.code` returns the code really used. No
// matching row is reported as None, apart from a failure, so the caller can ask the user to define
// the period.
ParamRow puParamRsOpen_ado(double day, const QString &code, const ServiceDb::DbRef &yearDb, int puanNo,
                           const QString &extraCondition)
{
    QX_TRACE("MdlPersonel", "puParamRsOpen_ado");
    ParamRow out;
    out.code = code.trimmed();
    if (out.code.isEmpty()) {
        QString err;
        const ServiceDb::Connection year = ServiceDb::resolve(yearDb, nullptr, &err);
        if (!year) {
            out.error = QStringLiteral("İşverenin yıl dosyası açılamadı: ") + err;
            return out;
        }
        bool ok = false;
        const QVariant v =
            ServiceDb::value(year, QStringLiteral("SELECT TOP 1 [Parametre Kodu] FROM PRS_Firma"), {}, 0, 0, &ok);
        if (!ok) {
            out.error = QStringLiteral("İşveren bilgileri okunamadı.");
            return out;
        }
        out.code = v.toString().trimmed();
    }
    const ServiceDb::Connection cn = mdlQuxorDB::puCn_ado(9);
    if (!cn) {
        out.error = QStringLiteral("Personel ortak veri dosyası (prsortak.wdb) açılamadı.");
        return out;
    }
    QString sql = QStringLiteral("SELECT * FROM PRS_ParametreDetay WHERE ( [ParametreKodu] = ? ) AND ( [PuanNo] = ? ) "
                                 "AND ( ? BETWEEN [İlk Tarih] AND [Son Tarih] )");
    // The condition is joined as SQL text. Its own parentheses keep an OR inside it from loosening
    // the code, number and date tests.
    if (!extraCondition.trimmed().isEmpty())
        sql += QStringLiteral(" AND ( ") + extraCondition + QStringLiteral(" )");
    sql += QStringLiteral(" ORDER BY [İlk Tarih]");
    // The day is floored because the range ends on a whole day: 45657.5 would fall outside a row
    // whose last day is 45657. Where ranges overlap, the sort makes the earliest one the row used.
    const ServiceDb::Rows r = ServiceDb::query(cn, sql, {out.code, puanNo, std::floor(day)});
    if (!r.ok) {
        out.error = QStringLiteral("Bordro parametreleri okunamadı: ") + r.error;
        return out;
    }
    if (r.rows.isEmpty()) {
        out.status = ParamRow::None;
        return out;
    }
    out.columns = r.columns;
    out.values = r.rows.front();
    out.status = ParamRow::Found;
    out.dailyHours = mdlOlmazsaOlmaz::gTime_To_Double(out.value(QStringLiteral("Günlük Çalışma Saati")).toString());
    // A working day under one hour is not accepted: the stored row is set to "01:00", and the
    // returned row and `dailyHours` are changed to match, so the caller sees what the table now
    // holds.
    if (out.dailyHours < 1) {
        ServiceDb::Transaction t(cn);
        QString err;
        if (!t.isActive()
            || !ServiceDb::exec(cn, QStringLiteral("UPDATE PRS_ParametreDetay SET [Günlük Çalışma Saati] = '01:00' "
                                                   "WHERE ( RowID = ? ) AND ( PuanNo = ? )"),
                                {out.value(QStringLiteral("RowID")), puanNo}, &err)
            || !t.commit()) {
            // The status was already set to Found above, so it has to be taken back here.
            out.status = ParamRow::Failed;
            out.error = QStringLiteral("Günlük çalışma saati düzeltilemedi: ") + (err.isEmpty() ? t.error() : err);
            return out;
        }
        for (int i = 0; i < out.columns.size(); ++i)
            if (out.columns.at(i).compare(QStringLiteral("Günlük Çalışma Saati"), Qt::CaseInsensitive) == 0)
                out.values[i] = QStringLiteral("01:00");
        out.dailyHours = 1;
    }
    return out;
}

QString puParamYokMesaj_str(const QString &employer, int year, int month)
{
    return QStringLiteral("'") + employer + QStringLiteral("' işvereninin ") + QString::number(year) + QStringLiteral(" ")
           + mdlMainLibrary::monthNameTr(month)
           + QStringLiteral(" ayı için bordro parametresi bulunamadı.\r\nGenel Parametreler bölümünden bu ayı kapsayan "
                            "tarih aralığını tanımlayınız.");
}

// Corrects a value typed into a parameter row before it is stored. The two period dates are kept
// in order and widened to whole months, the working hours are put into time form, and other
// columns pass through unchanged. On a refusal `value` holds the old value, so the caller can
// write it back either way.
ParamDateCheck puParamDateCheck(const QString &column, const QVariant &newValue, const QVariant &oldValue,
                                double rowFirstDay, double rowLastDay)
{
    ParamDateCheck out;
    out.value = newValue;
    const bool first = column == QStringLiteral("İlk Tarih");
    if (first || column == QStringLiteral("Son Tarih")) {
        qint32 n = donDay(newValue);
        if (n == 0)
            return out;
        const qint32 a = qint32(std::floor(rowFirstDay)), b = qint32(std::floor(rowLastDay));
        bool spans = false;
        if (first) {
            // A first day after the row's last day is pulled back to it and then moved to the
            // start of that month. With a last day of 31 March 2009, 20 May 2009 becomes 1 March
            // 2009.
            if (b > 0 && n > b)
                n = b;
            n = donMonthStart(n);
            // Tested after the move to the month's start, because that is the date to be stored.
            // With a last day of 31 March 2009, 15 October 2008 becomes 1 October and passes,
            // while 15 September 2008 becomes 1 September and is refused, since the period would
            // then hold days on both sides of the reform.
            spans = n < kReform5510Day && kReform5510Day <= b;
        } else {
            if (n < a)
                n = a;
            n = donMonthEnd(n);
            // A row without a first day (0) cannot be tested for spanning the reform, so it is let
            // through.
            spans = a > 0 && a < kReform5510Day && kReform5510Day <= n;
        }
        if (spans) {
            qx::showMessage(donReform5510Text(), QStringLiteral("Personel"), qx::MsgOk, qx::IconCritical);
            out.refused = true;
            out.value = oldValue;
            return out;
        }
        out.value = double(n);
        return out;
    }
    if (column == QStringLiteral("Günlük Çalışma Saati"))
        out.value = mdlOlmazsaOlmaz::gsSaatOnar(newValue, true, true, false);
    return out;
}

}  // namespace MdlPersonel
