/*
 * Builds the timesheet row of one employee, month and timesheet number in memory and hands it to
 * the caller unsaved. puPuanRsHazirla_bln drives everything: it reads the employer, the parameter
 * row, the card and the month's defaults, then either opens the stored row or composes a new one.
 * A new row's days come from the employment window and the defaults, or from one of the two
 * attendance tables, and its wage is settled after that. Both kinds of row then pass the same
 * closing steps: incentive rates, branch check, warning, manual card and exemption amounts. The
 * prPuanDef... readers share one query and fill separate parts of a PuanDef. The manual card is
 * reached through a process-wide binding that must be set before an interactive run.
 */
#include "prs/core/MdlPersonel_PuanHazirla.h"

#include "prs/core/MdlPersonel_Hesap.h"
#include "prs/core/MdlPersonel_Tesvik.h"
#include "prs/core/MdlPersonel_Vergi.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTool.h"
#include "common/services/MdlQuxorGenel_Counters.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/MessageHistory.h"

#include <QtCore/QDate>
#include <QtCore/QTime>

#include <algorithm>
#include <cmath>

namespace MdlPersonel {

namespace {

// Each name serves as the column read from PRS_PuanDef, the key in PuanDef::benefits and the field
// written to the new row, so the spelling has to match in all three. One entry, "Yemek Gün
// Sayısı", is a day count and is later capped at the normal days.
const char *const kBenefits[] = {"Özel Sağlık Primi", "Özel Hayat Primi",  "Günlük Yemek Bedeli",
                                 "Yemek Gün Sayısı",  "Aile (Eş) Yardımı", "Çocuk Yardımı",
                                 "Kasa Tazminatı",    "Eğitim Öğretim Tazminatı"};

QString hzLabel25(const QString &s) { return mdlTool::TxtSpecialFormat(s, 25, 0, QStringLiteral("...")); }
// Pads with a zero to two digits: 3 gives "03", 12 gives "12". Field suffixes such as EkOdeme_03
// and the yyyymm period texts depend on this width.
QString hzTwo(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// Holds the one card binding of the process. As a function-local static it is constructed on first
// use, so a binding made during static initialisation finds it ready. Until something is bound it
// is empty, which the interactive path tests for.
PuantajKarti &cardBinding()
{
    static PuantajKarti card;
    return card;
}

// The defaults row of (code, month, number): -1 none, 0 read, 1 failed.
int defRow(const ServiceDb::Connection &cn, const QString &code, int month, int puanNo, Record *out, QString *error)
{
    bool found = false;
    // COALESCE lets a row without a stored timesheet number count as number 1, so such rows are
    // found for puanNo 1 and for no other number.
    if (!puIlkKayit(cn,
                    QStringLiteral("SELECT * FROM PRS_PuanDef WHERE ( Kodu = ? ) AND ( Ay = ? ) "
                                   "AND ( COALESCE( fld_00_puanNoæ, 1 ) = ? )"),
                    {code, month, puanNo}, out, &found, error))
        return 1;
    return found ? 0 : -1;
}

// Turns a clock value of several possible storage types into hours of the day, with the minutes as
// a fraction: 08:30 becomes 8.5. Seconds are dropped. A value that yields no valid time counts as
// 0, the same as midnight.
double hzHour(const QVariant &v)
{
    QTime t;
    switch (v.metaType().id()) {
    case QMetaType::QTime: t = v.toTime(); break;
    case QMetaType::QDateTime: t = v.toDateTime().time(); break;
    case QMetaType::Double:
    case QMetaType::Float: {
        // The whole part of the number is the date and is cut off, the rest is the share of the
        // day: 45000.75 leaves 0.75, which is 64800 seconds or 18:00. Rounding to whole seconds
        // keeps a binary fraction from landing just under the minute.
        const double frac = v.toDouble() - std::floor(v.toDouble());
        t = QTime(0, 0).addSecs(int(std::lround(frac * 86400)));
        break;
    }
    default: {
        const QString s = v.toString().trimmed();
        // The first five characters are tried first, so "08:30:00" is read as 08:30. A one-digit
        // hour such as "8:30" fails the two-digit pattern and is caught by the next attempt.
        t = QTime::fromString(s.left(5), QStringLiteral("HH:mm"));
        if (!t.isValid())
            t = QTime::fromString(s, QStringLiteral("H:mm"));
        if (!t.isValid() && s.size() > 10)  // a stored date and time
            t = QDateTime::fromString(s, Qt::ISODate).time();
    }
    }
    if (!t.isValid())
        return 0;
    return t.hour() + puYuvarla2(t.minute() / 60.0);
}

// Sends a message to one place: the message box when interactive, otherwise the history. Without a
// history a non-interactive message is dropped, so a caller that needs the reason must also pass
// `error`.
void hzTell(bool interactive, quxor::MessageHistory *history, const QString &message, const QString &employer,
          const QString &employee)
{
    if (interactive) {
        qx::MessageRequest m;
        m.title = QStringLiteral("Puantaj İşlemleri");
        m.text = message + QStringLiteral("\n\n") + employee + QLatin1Char('\n') + employer;
        m.icon = qx::IconNone;
        m.buttons = qx::MsgOk;
        (void)qx::showMessage(m);
    } else if (history) {
        history->add(QStringLiteral("Puantaj İşlemleri    ") + employer + QLatin1Char(' ') + employee + message);
    }
}

// Derives the two incentive rates from the law number already on the row. It has to run again
// whenever "İndirim Kanunu" may have changed, otherwise the rates belong to the previous law. Both
// rates are looked up before either is written, so a failure leaves the row as it was.
bool hzRates(Record &row, QString *error)
{
    const qint64 law = num(row, QStringLiteral("İndirim Kanunu"));
    const Amount sgk = puIndirimOran_dbl(law, 0);
    const Amount gv = puIndirimOran_dbl(law, 1);
    if (!sgk.ok || !gv.ok) {
        if (error)
            *error = sgk.ok ? gv.error : sgk.error;
        return false;
    }
    row.insert(QStringLiteral("İndirim Oranı (SGK)"), sgk.value);
    row.insert(QStringLiteral("İndirim Oranı (GV)"), gv.value);
    return true;
}

}  // namespace

// Fills the scalar fields of `def` and leaves benefits, additional payments and deductions to the
// three readers below. When there is no row or the read fails it returns before touching `def`, so
// the caller's initial zeros remain.
int prPuanDefOku_int(const ServiceDb::Connection &cn, const QString &code, int month, int puanNo, PuanDef *def,
                     QString *error)
{
    Record r;
    const int res = defRow(cn, code, month, puanNo, &r, error);
    if (res != 0)
        return res;
    // The branch is converted by way of its text; text that is not a number gives 0, the branch
    // that passes the check without a lookup.
    def->branch = int(r.value(QStringLiteral("Sigorta Kolu")).toString().trimmed().toLongLong());
    def->missingReason = int(num(r, QStringLiteral("Eksik Gün Nedeni")));
    def->unitWage = dbl(r, QStringLiteral("Birim Ücret"));
    def->netGross = int(num(r, QStringLiteral("Net_Brüt")));
    def->wageUnit = int(num(r, QStringLiteral("Ücret Tipi")));
    def->days = int(num(r, QStringLiteral("Gün")));
    def->holidays = int(num(r, QStringLiteral("Genel Tatil")));
    def->annualLeave = int(num(r, QStringLiteral("Yıllık İzin")));
    def->paidLeave = int(num(r, QStringLiteral("Ücretli İzin")));
    def->unpaidLeave = int(num(r, QStringLiteral("Ücretsiz İzin")));
    def->overtime = dbl(r, QStringLiteral("Mesai Normal"));
    def->weekendOvertime = dbl(r, QStringLiteral("Mesai Hafta Tatil"));
    def->exemption = r.value(QStringLiteral("fld_00_asgUcrVrgIstUygulaæ")).toBool();
    return 0;
}

// Unlike prPuanDefOku_int this writes every key even when no row was read, with 0 as the value. A
// new row therefore gets all eight benefit fields in any case.
int prPuanDefYanOdemeOku_int(const ServiceDb::Connection &cn, const QString &code, int month, int puanNo,
                             PuanDef *def, QString *error)
{
    Record r;
    const int res = defRow(cn, code, month, puanNo, &r, error);
    for (const char *b : kBenefits)
        def->benefits.insert(QString::fromUtf8(b), res == 0 ? dbl(r, QString::fromUtf8(b)) : 0.0);
    return res;
}

// Reads EkOdeme_01 to EkOdeme_15 into indexes 0 to 14, so index 4 holds EkOdeme_05. Without a row
// the whole array is set to 0, replacing whatever `def` held.
int prPuanDefEkOdemeOku_int(const ServiceDb::Connection &cn, const QString &code, int month, int puanNo, PuanDef *def,
                            QString *error)
{
    Record r;
    const int res = defRow(cn, code, month, puanNo, &r, error);
    for (int i = 0; i < 15; ++i)
        def->ekOdeme[i] = res == 0 ? dbl(r, QStringLiteral("EkOdeme_") + hzTwo(i + 1)) : 0.0;
    return res;
}

// The counterpart for EkKesinti_01 to EkKesinti_15, with the same shift by one and the same zeros
// when nothing was read.
int prPuanDefEkKesintiOku_int(const ServiceDb::Connection &cn, const QString &code, int month, int puanNo,
                              PuanDef *def, QString *error)
{
    Record r;
    const int res = defRow(cn, code, month, puanNo, &r, error);
    for (int i = 0; i < 15; ++i)
        def->ekKesinti[i] = res == 0 ? dbl(r, QStringLiteral("EkKesinti_") + hzTwo(i + 1)) : 0.0;
    return res;
}

int puIzinCalismaDefault_int() { return 0; }

// Keeps "could not be checked" apart from "not valid": `ok` false means the list was unreachable,
// and `value` means something only when `ok` is true. Callers have to test `ok` first.
Answer prSgkKolChecked_bln(qint64 branch)
{
    Answer out;
    // Branch 0 is answered before the common data file is opened, so such a row can be prepared
    // even when that file is unavailable.
    if (branch == 0) {
        out.ok = out.value = true;
        return out;
    }
    const ServiceDb::Connection common = mdlQuxorDB::puCn_ado(2);
    if (!common) {
        out.error = QStringLiteral("Sigorta kolları için ortak veri dosyası açılamadı.");
        return out;
    }
    bool ok = false;
    // The regime field is searched for the word "after" or "before" anywhere in its text, so a
    // branch whose field contains both words is valid in either regime.
    const QVariant v =
        ServiceDb::value(common,
                         QStringLiteral("SELECT COUNT(*) FROM PRS_XXSigortaKolTip WHERE ( RowId = ? ) AND ( fld_00_5510æ LIKE ? )"),
                         {branch, QStringLiteral("%") + (pu5510after_bln() ? QStringLiteral("after") : QStringLiteral("before"))
                                      + QStringLiteral("%")},
                         0, 0, &ok);
    if (!ok) {
        out.error = QStringLiteral("Sigorta kolu türleri (PRS_XXSigortaKolTip) okunamadı.");
        return out;
    }
    out.ok = true;
    out.value = v.toInt() > 0;
    return out;
}

// Overwrites `v` only when a row is found. The caller fills it with the month's defaults
// beforehand, and these stand for an employee who is not in the table, which is not an error and
// returns 0.
int prPuanPdks_str(const ServiceDb::Connection &attendance, const QString &code, PdksDegerler *v)
{
    Record r;
    bool found = false;
    QString why;
    if (!puIlkKayit(attendance, QStringLiteral("SELECT * FROM [tbl_pdkstxtæ] WHERE [PrsKod] = ?"), {code}, &r, &found,
                    &why))
        return 1;
    if (!found)
        return 0;
    // Builds the numbered column names with three digits: 7 gives "fld_007æ". Columns 1 to 6 are
    // day counts, 7 to 11 overtime hours.
    const auto f = [&](int n) { return QStringLiteral("fld_%1æ").arg(n, 3, 10, QLatin1Char('0')); };
    v->normal = int(num(r, f(1)));
    v->weekend = int(num(r, f(2)));
    v->holiday = int(num(r, f(3)));
    v->annual = int(num(r, f(4)));
    v->paid = int(num(r, f(5)));
    v->unpaid = int(num(r, f(6)));
    v->overtime = dbl(r, f(7));
    v->weekendOvertime = dbl(r, f(8));
    v->holidayOvertime = dbl(r, f(9));
    v->annualOvertime = dbl(r, f(10));
    v->paidOvertime = dbl(r, f(11));
    return 0;
}

// 22:00 to 06:00 gives (24 - 22) + 6 = 8 hours. Equal times take the same path, so 08:00 to 08:00
// is a full 24 hours and not 0.
double puPdksSaat_dbl(const QVariant &start, const QVariant &end)
{
    const double s = hzHour(start), e = hzHour(end);
    return s < e ? e - s : (24 - s) + e;
}

// Adds up the clock pairs per day, separates Sundays from the other days and then converts in one
// of two ways. For wage unit 2 the days are counted and overtime is added to the values passed in;
// for other units the hours are divided into days and the weekend overtime is replaced. `overtime`
// and `weekendOvertime` must therefore hold meaningful values on entry.
int prPuanPdksXmlSetValues(const ServiceDb::Connection &attendance, int wageUnit, double dailyHours, int maxDays,
                           const QString &code, int *days, double *overtime, double *weekendOvertime)
{
    const ServiceDb::Rows r = ServiceDb::query(
        attendance,
        QStringLiteral("SELECT [fld_000_gunæ], [fld_000_baslamaæ], [fld_000_bitisæ] FROM [tbl_pdksxmlæ] "
                       "WHERE [fld_000_kodæ] = ? ORDER BY [fld_000_gunæ]"),
        {code});
    if (!r.ok)
        return 1;
    // Several shifts on one day are summed under its day number before overtime is worked out. Two
    // shifts of 5 hours against 7.5 daily hours make 2.5 hours of overtime, while judged singly
    // neither would make any.
    QMap<int, double> perDay;
    for (const QVariantList &row : r.rows)
        perDay[row.at(0).toInt()] += puPdksSaat_dbl(row.at(1), row.at(2));
    // The rows carry only a day number, so the active year and month supply the rest of the date
    // needed to recognise Sundays.
    const int year = mdlQuxorDB::puYil_int();
    const int month = MdlQuxorGenel::MinMaxDate().month;
    double sunday = 0, other = 0;
    int d = 0;
    double extra = 0;
    for (auto it = perDay.cbegin(); it != perDay.cend(); ++it) {
        const QDate date(year, month, it.key());
        if (date.isValid() && date.dayOfWeek() == Qt::Sunday) {
            sunday += it.value();
        } else {
            other += it.value();
            ++d;
            // The excess is taken day by day and cut at zero, so a short day does not reduce the
            // overtime of a long one.
            extra += std::max(0.0, it.value() - dailyHours);
        }
    }
    *days = 0;
    // Here a day counts as one however short it was, Sundays are left out of the count, and
    // `maxDays` is not applied.
    if (wageUnit == 2) {
        *days = d;
        *overtime += extra;
        *weekendOvertime += sunday;
        return 0;
    }
    *weekendOvertime = sunday;
    // Zero daily hours would divide by zero; in that case, or with no hours outside Sundays, the
    // days stay 0 and `overtime` keeps its value. A started day counts as whole: 181 hours at 7.5
    // are 24.13 days and become 25. The rounding before the ceiling keeps a tiny floating-point
    // excess from adding a day.
    if (other > 0 && dailyHours > 0) {
        *days = int(std::ceil(puYuvarla2(other / dailyHours)));
        // Hours beyond the limit turn into overtime. With 210 hours, 7.5 a day and a limit of 26,
        // the 28 days are cut to 26 and 210 - 195 = 15 hours become overtime, replacing the value
        // passed in.
        if (*days > maxDays) {
            *days = maxDays;
            *overtime = other - std::round(maxDays * dailyHours);
        }
    }
    return 0;
}

// Returns the previous binding so that a caller can put it back later. Passing an empty function
// removes the binding, after which interactive preparation fails.
PuantajKarti setPuantajKarti(PuantajKarti card)
{
    PuantajKarti old = std::move(cardBinding());
    cardBinding() = std::move(card);
    return old;
}

QString puPuanIsverenEtiket(const Record &employer)
{
    return hzLabel25(employer.value(QStringLiteral("Adı")).toString() + QLatin1Char(' ')
                 + employer.value(QStringLiteral("Soyadı")).toString());
}

// The timesheet number is joined to the name before the width formatting, so it takes up part of
// the label's width.
QString puPuanPersonelEtiket(const Record &employee, int puanNo)
{
    return hzLabel25(employee.value(QStringLiteral("Adı")).toString() + QLatin1Char(' ')
                 + employee.value(QStringLiteral("Soyadı")).toString() + QStringLiteral(" (") + QString::number(puanNo)
                 + QStringLiteral(".puantaj)"));
}

// The steps depend on their order: the days must be final before the meal days are capped, the row
// must be filled before a net wage is turned into gross, and the gross wage must be known before
// the minimum wage is applied. `rowOut` is assigned only at the very end, so each early return
// leaves the caller's row alone.
bool puPuanRsHazirla_bln(const QString &codeIn, int mode, bool interactive, Record *rowOut, int n,
                         const ServiceDb::Connection &cnIn, int holidayArg, const ServiceDb::Connection &attendance,
                         quxor::MessageHistory *history, QString *error)
{
    // Stores the reason when the caller asked for one and returns false, so that every failure can
    // be written as a single return statement.
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (mode < 0 || mode > 4)
        return fail(QStringLiteral("Puantaj hazırlama kipi %1 geçersiz.").arg(mode));
    const QString code = codeIn.trimmed();
    QString why;
    const ServiceDb::Connection cn = cnIn ? cnIn : ServiceDb::resolve(ServiceDb::DbRef(), nullptr, &why);
    if (!cn)
        return fail(QStringLiteral("İşverenin yıl dosyası açılamadı. %1").arg(why));
    const MdlQuxorGenel::MinMaxDateRecord w = MdlQuxorGenel::MinMaxDate();
    const int M = w.month;
    const int year = mdlQuxorDB::puYil_int();

    Record employer;
    bool found = false;
    if (!puIlkKayit(cn, QStringLiteral("SELECT TOP 1 * FROM PRS_Firma"), {}, &employer, &found, &why))
        return fail(QStringLiteral("İşveren kaydı (PRS_Firma) okunamadı: %1").arg(why));
    const QString employerLabel = puPuanIsverenEtiket(employer);
    // A failed read and a missing parameter row are reported differently: the first passes on the
    // read error, the second names the employer and the period that lack a row.
    const ParamRow param = puParamRsOpen_ado(w.minDate, QString(), ServiceDb::DbRef(cn), n);
    if (param.status == ParamRow::Failed)
        return fail(param.error);
    if (param.status == ParamRow::None)
        return fail(puParamYokMesaj_str(employerLabel.trimmed(), year, M));
    const double H = param.dailyHours;

    Record card;
    if (!puIlkKayit(cn, QStringLiteral("SELECT * FROM QUERY_Isci WHERE Kodu = ?"), {code}, &card, &found, &why))
        return fail(QStringLiteral("%1 kodlu personelin kartı okunamadı: %2").arg(code, why));
    if (!found)
        return fail(QStringLiteral("%1 kodlu personelin kartı bulunamadı.").arg(code));
    // The defaults are read for existing rows too, because the wage unit and the exemption flag
    // are used further down in every mode. An employee without a defaults row goes on with zeros.
    PuanDef def;
    (void)prPuanDefOku_int(cn, code, M, n, &def);
    const QString employeeLabel = puPuanPersonelEtiket(card, n);
    const QString period = QString::number(year) + hzTwo(M);
    // Padded to the same yyyymm shape as `period` so that the two texts can be compared: year 2025
    // and month 3 give "202503". A card with zeros in both fields gives "000000", which matches no
    // real period.
    const QString warnPeriod = QString::number(num(card, QStringLiteral("Uyarı Yıl"))).rightJustified(4, QLatin1Char('0'))
                               + hzTwo(int(num(card, QStringLiteral("Uyarı Ay"))));
    const QString warning = card.value(QStringLiteral("Uyarı Metni")).toString();

    const QVariant minWageV = param.value(QStringLiteral("Asgari Ücret"));
    if (minWageV.isNull())
        return fail(QStringLiteral("'%1' parametresinde asgari ücret tanımlı değil.").arg(param.code));
    // The minimum wage is brought to the employee's own wage unit here, so the comparison with
    // "Birim Ücret" further down is between like amounts.
    const double minWage = puUcretTipCevirTutar_dbl(minWageV.toDouble(), 4, def.wageUnit, H);
    const int K = int(num(card, QStringLiteral("Kazanç Hesaplama Tipi")));

    // Shared by the count and the select, so both look for the same row.
    const QString existing = QStringLiteral("FROM PRS_Puantaj WHERE ( [Personel Kodu] = ? ) "
                                            "AND ( COALESCE( [Puantaj No], 1 ) = ? ) AND ( [Ait Olduğu Ay] = ? )");
    if (mode == 1 || mode == 2) {
        bool ok = false;
        const QVariant c = ServiceDb::value(cn, QStringLiteral("SELECT COUNT(*) ") + existing, {code, n, M}, 0, 0, &ok);
        if (!ok)
            return fail(QStringLiteral("%1 kodlu personelin puantajı okunamadı.").arg(code));
        // With nothing stored, modes 1 and 2 go on as mode 0, which also affects the card's
        // caption. Mode 2 loses nothing by this, since a new row copies the incentive law from the
        // card anyway.
        if (c.toInt() == 0)
            mode = 0;
    }

    Record row;
    if (mode == 1 || mode == 2) {
        // The count above found a row, so not finding it now means it disappeared in between,
        // which is treated as a failure and not as a reason to make a new one.
        if (!puIlkKayit(cn, QStringLiteral("SELECT * ") + existing, {code, n, M}, &row, &found, &why) || !found)
            return fail(QStringLiteral("%1 kodlu personelin puantajı okunamadı: %2").arg(code, why));
        // Only the law number is replaced here; the matching rates follow from the hzRates call
        // that both kinds of row reach.
        if (mode == 2)
            row.insert(QStringLiteral("İndirim Kanunu"), num(card, QStringLiteral("İndirim Kanunu")));
    } else {
        (void)prPuanDefYanOdemeOku_int(cn, code, M, n, &def);
        (void)prPuanDefEkOdemeOku_int(cn, code, M, n, &def);
        (void)prPuanDefEkKesintiOku_int(cn, code, M, n, &def);
        // An argument of 0 means "not given" and falls back to the defaults, so a caller cannot
        // use it to force zero holidays.
        int G = holidayArg != 0 ? holidayArg : def.holidays;
        const MdlQuxorGenel::RowId id = MdlQuxorGenel::glYeniRowID(9, ServiceDb::DbRef(cn));
        if (!id.ok())
            return fail(QStringLiteral("Puantaj için yeni kayıt numarası alınamadı: %1").arg(id.error));
        const int B = def.branch;
        row.insert(QStringLiteral("RowID"), id.id);
        row.insert(QStringLiteral("Personel Kodu"), card.value(QStringLiteral("Kodu")));
        row.insert(QStringLiteral("IzinCalisma"), puIzinCalismaDefault_int());
        row.insert(QStringLiteral("Sigorta Kolu"), B);
        row.insert(QStringLiteral("BES Oran"), B > 0 ? dbl(card, QStringLiteral("BES Oran")) : 0.0);
        row.insert(QStringLiteral("BES Tutar"), 0.0);
        row.insert(QStringLiteral("DV Matrahı"), 0.0);
        row.insert(QStringLiteral("Ait Olduğu Ay"), M);
        row.insert(QStringLiteral("Puantaj No"), n);
        row.insert(QStringLiteral("Ücret Tipi"), def.wageUnit);
        row.insert(QStringLiteral("Eksik Gün Nedeni"), def.missingReason);
        row.insert(QStringLiteral("Personel Adı"), card.value(QStringLiteral("Adı")));
        row.insert(QStringLiteral("Personel Soyadı"), card.value(QStringLiteral("Soyadı")));
        // A field is copied only when the card query delivers it. A missing column leaves the
        // field off the row instead of storing an empty value.
        for (const char *f : {"Gelir Vergisine Tabi", "Damga Vergisine Tabi", "Sakatlık İndirim Tipi",
                              "Bireysel Emeklilik Primi", "Meslek Kodu (İşkur)", "İndirim Kanunu"}) {
            const QString name = QString::fromUtf8(f);
            if (card.contains(name))
                row.insert(name, card.value(name));
        }
        for (const char *f : {"İhbar Tazminatı", "Kıdem Tazminatı", "SSK Yalın Ücret", "SSK Prim İkramiye"})
            row.insert(QString::fromUtf8(f), 0.0);
        // The card has one such column per month; March is read from "AGİ Tutar 03".
        row.insert(QStringLiteral("Asgari Geçim İndirimi"), dbl(card, QStringLiteral("AGİ Tutar ") + hzTwo(M)));
        for (auto it = def.benefits.cbegin(); it != def.benefits.cend(); ++it)
            row.insert(it.key(), it.value());
        row.insert(QStringLiteral("Mesai Normal"), def.overtime);
        row.insert(QStringLiteral("Mesai Hafta Tatil"), def.weekendOvertime);
        for (int i = 0; i < 15; ++i) {
            row.insert(QStringLiteral("EkOdeme_") + hzTwo(i + 1), def.ekOdeme[i]);
            row.insert(QStringLiteral("EkKesinti_") + hzTwo(i + 1), def.ekKesinti[i]);
        }

        // The employment window of the month and its days.
        const double entry = dbl(card, QStringLiteral("Giriş Tarihi"));
        const double exitDay = dbl(card, QStringLiteral("Çıkış Tarihi"));
        // The month is clipped to the employment, all as day numbers: someone who entered on the
        // 10th starts there, someone who entered earlier starts on the first day of the period. An
        // exit date of 0 means no exit, so the window runs to the period's end.
        const double S = std::max(entry, double(w.minDate));
        const double E = std::min(exitDay > 0 ? exitDay : double(w.maxDate), double(w.maxDate));
        int X = prPencereGunSay_int(S, E, K);
        // For this calculation type a fully worked month counts as 30 days, whether it has 28 or
        // 31.
        if (K == 1 && M >= 1 && M <= 12) {
            const QDate first(year, M, 1);
            // Day numbers count from 30 December 1899. For March 2025 `f` is 45717 and `l` is
            // 45747.
            const double f = QDate(1899, 12, 30).daysTo(first), l = f + first.daysInMonth() - 1;
            // Both bounds are excluded on purpose of the test: entering on the first day or
            // leaving on the last still makes a full month. The S != E condition below keeps a
            // one-day employment from becoming 30 days.
            const auto inside = [&](double d) { return d > f && d < l; };
            if (!inside(S) && !inside(E) && S != E)
                X = 30;
        }
        int D = std::min(def.days, X);
        int Wk = 0;
        if (D != 0) {
            // The rest days already counted for the month are taken off those of the window, so
            // that a second timesheet does not receive them again: 4 in the window and 3 used
            // leave 1. The lower bound of 0 covers a month where more were entered than the window
            // holds.
            const Count all = puHftTatilGunCount_int(S, E, cn);
            const Count other = puPuanGunTplm_int(cn, QStringLiteral("Hafta Tatil Gün"), code, M, n);
            if (!all.ok || !other.ok)
                return fail(all.ok ? other.error : all.error);
            const int left = std::max<int>(0, int(all.value - other.value));
            // A count of 30 receives all the rest days still left. A smaller count gets only those
            // that fall in a stretch of D days from the start of the window, and again no more
            // than are left.
            if (D == 30) {
                if (K == 2)
                    D = 31;
                Wk = left;
            } else {
                const Count part = puHftTatilGunCount_int(S, std::min(E, S + D), cn);
                if (!part.ok)
                    return fail(part.error);
                Wk = std::min<int>(left, int(part.value));
            }
        }
        int A = def.annualLeave, P = def.paidLeave, U = def.unpaidLeave;
        if (mode == 4) {
            // Filled with the computed defaults first, because the reader leaves the values alone
            // when the employee has no row. Imported counts are then used as they stand, without
            // the deduction of leave made for a plain new row.
            PdksDegerler v;
            v.normal = D;
            v.weekend = Wk;
            v.holiday = G;
            v.annual = A;
            v.paid = P;
            v.unpaid = U;
            v.overtime = def.overtime;
            v.weekendOvertime = def.weekendOvertime;
            // The staged values are the row: one that cannot be read stops it
            // (the month's defaults would stand in for the file's days).
            if (prPuanPdks_str(attendance, code, &v) != 0)
                return fail(QStringLiteral("'%1' kodlu personelin P.D.K.S. değerleri okunamadı.").arg(code));
            D = v.normal;
            Wk = v.weekend;
            G = v.holiday;
            A = v.annual;
            P = v.paid;
            U = v.unpaid;
            row.insert(QStringLiteral("Mesai Normal"), v.overtime);
            row.insert(QStringLiteral("Mesai Hafta Tatil"), v.weekendOvertime);
            row.insert(QStringLiteral("Mesai Genel Tatil"), v.holidayOvertime);
            row.insert(QStringLiteral("Mesai Yıllık İzin"), v.annualOvertime);
            row.insert(QStringLiteral("Mesai Ücretli İzin"), v.paidOvertime);
        } else if (mode == 3) {
            // The defaults go in as starting values, since wage unit 2 adds the attendance hours
            // to them. D comes back as the days worked and X serves as the upper limit.
            double ot = def.overtime, wot = def.weekendOvertime;
            (void)prPuanPdksXmlSetValues(attendance, def.wageUnit, H, X, code, &D, &ot, &wot);
            row.insert(QStringLiteral("Mesai Normal"), ot);
            row.insert(QStringLiteral("Mesai Hafta Tatil"), wot);
        } else {
            // Leave comes out of the days in this order, none below zero.
            for (int *part : {&U, &Wk, &G, &A, &P}) {
                *part = std::min(*part, D);
                // The pointers change the variables themselves, so the fields written below hold
                // the reduced counts and their total equals the original D. With D = 3, U = 2 and
                // Wk = 4, unpaid leave takes 2, the weekend is cut to 1, and nothing remains for
                // the later kinds.
                D -= *part;
            }
        }
        row.insert(QStringLiteral("Normal Gün"), D);
        row.insert(QStringLiteral("Genel Tatil Gün"), G);
        row.insert(QStringLiteral("Ücretli İzin Gün"), P);
        row.insert(QStringLiteral("Ücretsiz İzin Gün"), U);
        // Meal days cannot exceed the normal days: 22 from the defaults with D = 18 become 18.
        // This has to follow the split above, where D gets its final value.
        if (num(row, QStringLiteral("Yemek Gün Sayısı")) > D)
            row.insert(QStringLiteral("Yemek Gün Sayısı"), D);
        row.insert(QStringLiteral("Hafta Tatil Gün"), Wk);
        row.insert(QStringLiteral("Yıllık İzin Gün"), A);
        row.insert(QStringLiteral("Birim Ücret"), def.unitWage);
        // Rows of these years carry the two exemption amounts from the start, at 0, and they keep
        // that value when the exemption does not apply.
        if (puYil2022Sonrasi_bln()) {
            row.insert(QStringLiteral("fld_00_asgUcrGvIstTutariæ"), 0.0);
            row.insert(QStringLiteral("fld_00_asgUcrDvIstTutariæ"), 0.0);
        }
        // The defaults hold a net wage here, while the row needs a gross one. The search works
        // from the row's days, benefits and deductions, so it comes after they are in place.
        if (def.netGross == 1) {
            // The search prices a scratch copy; the row is not saved for it.
            const Amount gross = prNet2brut_dbl(row, param, def.exemption, cn, &why);
            if (!gross.ok)
                return fail(gross.error.isEmpty() ? why : gross.error);
            row.insert(QStringLiteral("Birim Ücret"), gross.value);
        }
        // Applies to insured branches only and after the gross conversion, so a net wage is not
        // compared with the minimum by mistake. It sits in the new-row part: an existing row keeps
        // its stored wage.
        if (B >= 1 && dbl(row, QStringLiteral("Birim Ücret")) < minWage)
            row.insert(QStringLiteral("Birim Ücret"), minWage);
    }
    if (!hzRates(row, &why))
        return fail(why);

    // The branch is taken from the row and not from the defaults, so a stored row is checked
    // against the regime of the active month as well.
    const Answer branchOk = prSgkKolChecked_bln(num(row, QStringLiteral("Sigorta Kolu")));
    if (!branchOk.ok)
        return fail(branchOk.error);
    if (!branchOk.value) {
        const QString message = QStringLiteral("Sigorta kolu hatalı girilmiş!...");
        hzTell(interactive, history, message, employerLabel, employeeLabel);
        return fail(message);
    }
    const Text list = prEkOdemeListe_str(cn);
    if (!list.ok)
        return fail(list.error);
    // Must be on the row before the card opens, because slot 12 of the request is read from here.
    row.insert(QStringLiteral("grd_EkodeListe"), list.value);
    if (warnPeriod == period && !warning.trimmed().isEmpty())
        hzTell(interactive, history, warning, employerLabel, employeeLabel);

    if (interactive) {
        const PuantajKarti &card_ = cardBinding();
        if (!card_)
            return fail(QStringLiteral("Manuel puantaj kartı bu programda açılamıyor."));
        PuantajKartiIstek ask;
        ask.mode = mode;
        ask.keys = {{0, K},
                     {1, code},
                     {3, card.value(QStringLiteral("Giriş Tarihi"))},
                     {4, card.value(QStringLiteral("Çıkış Tarihi"))},
                     {12, row.value(QStringLiteral("grd_EkodeListe"))},
                     {13, n}};
        // The card works on a copy of the row; its changes come back only through the returned
        // values.
        ask.defaults = row;
        ask.cn = cn;
        ask.param = param;
        ask.caption = mode == 0 ? QStringLiteral("Yeni %1.  Puantaj İşlemi").arg(n)
                                : QStringLiteral("%1. Puantajı Güncelle").arg(n);
        ask.status = employeeLabel + QStringLiteral(" [ ") + QString::number(year) + QLatin1Char(' ')
                     + mdlMainLibrary::monthNameTr(M) + QStringLiteral(" ]");
        const PuantajKartiSonuc got = card_(ask);
        if (got.quitting || !got.confirmed)
            return fail(QStringLiteral("Puantaj işlemi iptal edildi."));
        // Only the fields the card returns are overwritten, the others keep their prepared values.
        // The user may have picked another law, which is why the rates are derived a second time
        // right after.
        for (auto it = got.values.cbegin(); it != got.values.cend(); ++it)
            row.insert(it.key(), it.value());
        if (!hzRates(row, &why))
            return fail(why);
    }

    // Runs last, for existing rows too, so the computed amounts replace whatever the stored row or
    // the card had in these two fields. Without the exemption flag they are left unchanged.
    if (def.exemption && puYil2022Sonrasi_bln()) {
        double gv = 0, dv = 0;
        if (!prAsgUcrIstisnaTutar(cn, code, M, n, param.value(QStringLiteral("fld_00_gvIstisnaæ")).toString(), &gv,
                                  &dv, &why, history))
            return fail(why);
        row.insert(QStringLiteral("fld_00_asgUcrGvIstTutariæ"), gv);
        row.insert(QStringLiteral("fld_00_asgUcrDvIstTutariæ"), dv);
    }
    *rowOut = row;
    return true;
}

}  // namespace MdlPersonel
