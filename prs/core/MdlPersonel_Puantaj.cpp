/*
 * Supplies the base on which timesheets are read, saved and calculated. Records move between
 * PRS_Puantaj and a map from column name to value; wage and day functions work on those maps, and
 * the active period and working year decide when a month counts as 30 days. The earnings base
 * joins these parts with the employee's multipliers and the payroll parameters. Extra payments and
 * deductions are tied to numbered columns through the RowId of their definitions, and the kind
 * list built by prEkOdemeListe_str is what puEkOdemeKolonlari later parses. Database failures are
 * returned with a text, so they are not mistaken for a zero.
 */
#include "prs/core/MdlPersonel_Puantaj.h"

#include "prs/core/MdlPersonel_Donem.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdlTool.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Periods.h"

#include <QtCore/QDate>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

#include <algorithm>
#include <cmath>

namespace MdlPersonel {

namespace {

// The two-digit suffix of the numbered columns: 3 gives 03 and 15 gives 15.
QString slot(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// Day 0 is 30 December 1899. The floor drops a time of day, so 45292.75 is still 1 January 2024.
QDate dateOf(double day) { return QDate(1899, 12, 30).addDays(qint64(std::floor(day))); }

// The position is significant: entry k belongs to bit 1 << k of the chosen kinds and to condition
// k in prEkOdemeListe_str. Change the order in all three places or in none.
const QStringList &kinds()
{
    static const QStringList k{QStringLiteral("SSK"), QStringLiteral("GV"), QStringLiteral("DV"),
                               QStringLiteral("HICBIRI")};
    return k;
}

// The columns of PRS_Puantaj on this connection (its spelling).
QStringList puantajColumns(const ServiceDb::Connection &cn)
{
    // Stays empty when the connection has no information on the table.
    QStringList out;
    if (const qx::DbTableInfo *t = cn->tableInfo(QStringLiteral("PRS_Puantaj")))
        for (const qx::DbColumnInfo &c : t->columns)
            out << c.name;
    return out;
}

}  // namespace

// The common rounding to 2 decimals for amounts; intermediate sums are rounded too, so moving a
// call can change a result by a cent.
double puYuvarla2(double v) { return mdlMainLibrary::gf_dbl_round(v, 2); }

// A missing field and a null one both read as 0, so callers cannot tell them from a stored 0.
double dbl(const Record &r, const QString &field)
{
    const QVariant v = r.value(field);
    return v.isNull() ? 0.0 : v.toDouble();
}

// Cuts towards zero and does not round: 2.9 gives 2.
qint64 num(const Record &r, const QString &field)
{
    const QVariant v = r.value(field);
    return v.isNull() ? 0 : qint64(std::trunc(v.toDouble()));
}

// A null or 0 number is timesheet 1, which lets older rows without a number join the numbering.
int puPuanNo(const Record &row)
{
    const qint64 n = num(row, QStringLiteral("Puantaj No"));
    return n == 0 ? 1 : int(n);
}

bool puPuantajOku(const ServiceDb::Connection &cn, qint64 rowId, Record *row, QString *error)
{
    const ServiceDb::Rows r = ServiceDb::query(cn, QStringLiteral("SELECT * FROM PRS_Puantaj WHERE RowID = ?"), {rowId});
    // A failed query and an unknown RowId both give false, with different texts. The caller's
    // record is cleared after this check, so it survives a failure.
    if (!r.ok || r.rows.isEmpty()) {
        if (error)
            *error = r.ok ? QStringLiteral("Puantaj kaydı bulunamadı (%1).").arg(rowId)
                          : QStringLiteral("Puantaj kaydı okunamadı: ") + r.error;
        return false;
    }
    row->clear();
    for (int i = 0; i < r.columns.size(); ++i)
        row->insert(r.columns.at(i), r.rows.front().at(i));
    return true;
}

// Unlike puPuantajOku, no row is a success here: the record comes back empty and found, when
// given, is false. Callers that need a row must test it.
bool puIlkKayit(const ServiceDb::Connection &cn, const QString &sql, const QVariantList &params, Record *row,
                bool *found, QString *error)
{
    const ServiceDb::Rows r = ServiceDb::query(cn, sql, params);
    if (!r.ok) {
        if (error)
            *error = r.error;
        return false;
    }
    row->clear();
    if (found)
        *found = !r.rows.isEmpty();
    if (r.rows.isEmpty())
        return true;
    for (int i = 0; i < r.columns.size(); ++i)
        row->insert(r.columns.at(i), r.rows.front().at(i));
    return true;
}

bool puPuantajKaydet(const ServiceDb::Connection &cn, const Record &row, QString *error)
{
    // The RowID must already be assigned; without it there is no way to tell a new row from an
    // existing one.
    const QVariant id = row.value(QStringLiteral("RowID"));
    if (id.isNull()) {
        if (error)
            *error = QStringLiteral("Puantaj kaydının RowID değeri yok.");
        return false;
    }
    // Only the table's own columns are named in the statement: a field of
    // the record that is no column (a scratch value) never reaches SQL.
    QStringList names;
    QVariantList values;
    for (const QString &c : puantajColumns(cn)) {
        // RowID is the key, so it is left out of the column list and added separately at the place
        // each statement needs.
        if (c.compare(QStringLiteral("RowID"), Qt::CaseInsensitive) == 0)
            continue;
        // Names are matched without regard to case, and the search stops at the first hit so that
        // a column is not named twice in the statement.
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            if (it.key().compare(c, Qt::CaseInsensitive) == 0) {
                names << c;
                values << it.value();
                break;
            }
    }
    bool ok = false;
    // Whether the row exists decides between update and insert. No transaction is opened here; a
    // caller that needs several steps as one unit brings its own.
    const QVariant have = ServiceDb::value(cn, QStringLiteral("SELECT COUNT(*) FROM PRS_Puantaj WHERE RowID = ?"), {id}, 0, 0, &ok);
    if (!ok) {
        if (error)
            *error = QStringLiteral("Puantaj kaydı okunamadı.");
        return false;
    }
    QString sql;
    if (have.toInt() > 0) {
        QStringList sets;
        for (const QString &n : names)
            sets << QLatin1Char('[') + n + QStringLiteral("] = ?");
        // With an existing row and no matching field there is nothing to write, and this counts as
        // success.
        if (sets.isEmpty())
            return true;
        sql = QStringLiteral("UPDATE PRS_Puantaj SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE RowID = ?");
        // Values follow the order of the question marks: the id comes last here for the WHERE,
        // while the insert puts it first.
        values << id;
    } else {
        QStringList cols{QStringLiteral("RowID")}, marks{QStringLiteral("?")};
        for (const QString &n : names) {
            cols << QLatin1Char('[') + n + QLatin1Char(']');
            marks << QStringLiteral("?");
        }
        sql = QStringLiteral("INSERT INTO PRS_Puantaj ( ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" ) VALUES ( ")
              + marks.join(QStringLiteral(", ")) + QStringLiteral(" )");
        values.prepend(id);
    }
    QString err;
    if (!ServiceDb::exec(cn, sql, values, &err)) {
        if (error)
            *error = QStringLiteral("Puantaj kaydı yazılamadı: ") + err;
        return false;
    }
    return true;
}

// Removes the employee from seven tables as one unit, so a failure in the middle does not leave a
// half-deleted person.
bool puPersonelSil(const ServiceDb::Connection &cn, const QString &code, QString *error)
{
    // Table and key column belong together, as the code's column has a different name in some
    // tables. A new table keyed by the employee needs a line here.
    static const char *const steps[][2] = {{"PRS_Isci01", "Kodu"},        {"PRS_Isci02", "Kodu"},
                                           {"PRS_Isci03", "Kodu"},        {"PRS_Isci04", "Kodu"},
                                           {"PRS_Personel_Aile", "PrsKodu"}, {"PRS_Puantaj", "Personel Kodu"},
                                           {"PRS_PuanDef", "Kodu"}};
    ServiceDb::Transaction t(cn);
    if (!t.isActive()) {
        if (error)
            *error = QStringLiteral("Personel silinemedi: ") + t.error();
        return false;
    }
    for (const auto &s : steps) {
        QString err;
        // The names put into the text come from the constant list above; the employee code is
        // bound.
        if (!ServiceDb::exec(cn, QStringLiteral("DELETE FROM %1 WHERE [%2] = ?").arg(QString::fromUtf8(s[0]), QString::fromUtf8(s[1])),
                             {code}, &err)) {
            // Undoes the deletions already made, and the text names the table that failed.
            t.rollback();
            if (error)
                *error = QStringLiteral("Personel silinemedi (%1): %2").arg(QString::fromUtf8(s[0]), err);
            return false;
        }
    }
    if (!t.commit()) {
        if (error)
            *error = QStringLiteral("Personel silinemedi: ") + t.error();
        return false;
    }
    return true;
}

// --- Wage units and day counts ---------------------------------------------

double puUcretTipCevirTutar_dbl(double amount, int fromUnit, int toUnit, double dailyHours)
{
    // Unit 0 means no wage type was chosen and gives 0; it has to be tested before the equality
    // below, which would return the amount.
    if (fromUnit == 0 || toUnit == 0)
        return 0;
    if (fromUnit == toUnit)
        return amount;
    double daily = 0;
    switch (fromUnit) {
    case 1: daily = amount * dailyHours; break;
    case 2: daily = amount; break;
    case 3: daily = amount / 7; break;
    case 4: daily = amount / 30; break;
    default: return 0;
    }
    switch (toUnit) {
    // Daily hours of 0 or less divide by 1, so there is no division by zero.
    case 1: return daily / (dailyHours <= 0 ? 1 : dailyHours);
    case 2: return daily;
    case 3: return daily * 7;
    case 4: return daily * 30;
    default: return 0;
    }
}

// The employee's own multiplier wins when it is not 0; otherwise the parameter of the same name
// applies. The index is the overtime kind that also orders KazancGirdi's hours.
double prMesaiCarpan_dbl(int kind, const Record &employee, const ParamRow &param)
{
    static const char *const fields[] = {"Normal Mesai Çarpanı", "Ücretli İzin Çarpanı", "Hafta Tatil Çarpanı",
                                         "Genel Tatil Çarpanı", "Yıllık İzin Çarpanı"};
    if (kind < 0 || kind > 4)
        return 0;
    const QString f = QString::fromUtf8(fields[kind]);
    // An own value of 0 cannot switch a kind off, because it falls through to the parameter.
    const double own = dbl(employee, f);
    if (own != 0)
        return own;
    const QVariant p = param.value(f);
    return p.isNull() ? 0 : p.toDouble();
}

Count puHftTatilGunCount_int(double firstDay, double lastDay, const ServiceDb::Connection &cn)
{
    Count out;
    bool ok = false;
    const QVariant v =
        ServiceDb::value(cn, QStringLiteral("SELECT TOP 1 [Haftasonu Tatil Günleri] FROM [PRS_Firma] "), {}, 0, 0, &ok);
    if (!ok) {
        out.error = QStringLiteral("İşverenin hafta tatili günleri (PRS_Firma) okunamadı.");
        return out;
    }
    QVariantList days;
    // The employer's field is text with one digit per rest day: "67" means two weekdays.
    // Characters outside 1 to 7 are skipped.
    for (const QChar c : v.toString())
        if (c >= QLatin1Char('1') && c <= QLatin1Char('7'))
            days << QString(c);
    out.ok = true;
    // No rest day defined gives 0 and not an error.
    out.value = days.isEmpty() ? 0 : mdlTool::gWeekdayCount(dateOf(firstDay), dateOf(lastDay), days);
    return out;
}

// Sums a column over the employee's timesheets of the month except the given one. With 12, 8 and 5
// days on timesheets 1, 2 and 3, asking for number 1 gives 13.
Count puPuanGunTplm_int(const ServiceDb::Connection &cn, const QString &column, const QString &code, int month,
                        int puanNo, int branch, int law)
{
    Count out;
    // The column is the calling code's own name, never user text; it is
    // refused when it is no column of the table.
    QString col = column.trimmed();
    // The name is accepted with or without brackets, since the statement adds its own.
    if (col.startsWith(QLatin1Char('[')) && col.endsWith(QLatin1Char(']')))
        col = col.mid(1, col.size() - 2);
    if (!puantajColumns(cn).contains(col, Qt::CaseInsensitive)) {
        out.error = QStringLiteral("Puantaj tablosunda '%1' alanı yok.").arg(col);
        return out;
    }
    // A row without a timesheet number is timesheet 1.
    QString sql = QStringLiteral("SELECT SUM( [") + col
                  + QStringLiteral("] ) FROM PRS_Puantaj WHERE ( [Personel Kodu] = ? ) AND ( [Ait Olduğu Ay] = ? ) "
                                   "AND ( COALESCE( [Puantaj No], 1 ) <> ? )");
    QVariantList params{code, month, puanNo};
    if (branch > 0) {
        sql += QStringLiteral(" AND ( [Sigorta Kolu] = ? )");
        params << branch;
    }
    // Law 0 is a real filter here, whereas branch 0 means no filter; a negative law leaves the
    // condition out.
    if (law >= 0) {
        sql += QStringLiteral(" AND ( [İndirim Kanunu] = ? )");
        params << law;
    }
    bool ok = false;
    const QVariant v = ServiceDb::value(cn, sql, params, 0, 0, &ok);
    if (!ok) {
        out.error = QStringLiteral("Diğer puantajların toplamı okunamadı.");
        return out;
    }
    out.ok = true;
    // The sum over no rows is null, which means no other timesheet and so 0.
    out.value = v.isNull() ? 0 : qint64(qint16(std::trunc(v.toDouble())));
    return out;
}

// Gives the employee's first or last day inside the active period. date1 is the later of entry and
// period start, so a missing entry gives the start; date2 is the exit if it lies before the
// period's end. Other words give 0.
qint32 prIsciTarih_lng(const Record &employee, const QString &word)
{
    const MdlQuxorGenel::MinMaxDateRecord &w = MdlQuxorGenel::MinMaxDate();
    const QString lw = word.toLower();
    if (lw == QLatin1String("date1"))
        return std::max<qint32>(w.minDate, qint32(num(employee, QStringLiteral("Giriş Tarihi"))));
    if (lw == QLatin1String("date2")) {
        const qint32 exit = qint32(num(employee, QStringLiteral("Çıkış Tarihi")));
        return exit != 0 && exit < w.maxDate ? exit : w.maxDate;
    }
    return 0;
}

// True means that the employee was there for the whole active period; prPencereGunSay_int needs
// this before it applies 30 days.
int prAktifPencere_bln(double start, double end)
{
    const MdlQuxorGenel::MinMaxDateRecord &w = MdlQuxorGenel::MinMaxDate();
    return qint32(start) == w.minDate && qint32(end) == w.maxDate ? 1 : 0;
}

int prPencereGunSay_int(double start, double end, int method)
{
    const int days = int(end - start) + 1;
    // Three things must hold for 30 days: method 1, the whole active period, and a period that is
    // exactly a calendar month. July then gives 30 instead of 31, while 10 to 31 July gives 22.
    if (method != 1 || prAktifPencere_bln(start, end) != 1)
        return days;
    const int month = MdlQuxorGenel::MinMaxDate().month;
    if (month < 1 || month > 12)
        return days;
    const QDate first(mdlQuxorDB::puYil_int(), month, 1);
    const QDate s = dateOf(start), e = dateOf(end);
    // Going one month on and one day back finds the last day of the month, leap years included.
    return s == first && e == first.addMonths(1).addDays(-1) ? 30 : days;
}

int prNormalGun_int(const Record &row, const Record &employee, double start, double end)
{
    // Unpaid leave forces method 2, the real calendar days. A 31-day month with 4 rest days has 30
    // - 4 = 26 normal days under method 1; with 2 unpaid days it has 31 - 6 = 25.
    const qint64 unpaid = num(row, QStringLiteral("Ücretsiz İzin Gün"));
    int method = 2;
    if (unpaid == 0) {
        const QVariant m = employee.value(QStringLiteral("Kazanç Hesaplama Tipi"));
        // An employee without a method is treated as method 1.
        method = m.isNull() ? 1 : m.toInt();
    }
    return prPencereGunSay_int(start, end, method)
           - int(unpaid + num(row, QStringLiteral("Hafta Tatil Gün")) + num(row, QStringLiteral("Genel Tatil Gün"))
                 + num(row, QStringLiteral("Yıllık İzin Gün")) + num(row, QStringLiteral("Ücretli İzin Gün")));
}

// Unpaid leave is left out on purpose of the sum's meaning: these are the days that earn wages.
// Part days are kept, as nothing is cut to whole numbers.
double prUcretliGunTplm_dbl(const Record &row)
{
    return dbl(row, QStringLiteral("Normal Gün")) + dbl(row, QStringLiteral("Hafta Tatil Gün"))
           + dbl(row, QStringLiteral("Genel Tatil Gün")) + dbl(row, QStringLiteral("Yıllık İzin Gün"))
           + dbl(row, QStringLiteral("Ücretli İzin Gün"));
}

// Turns paid days into whole social-security days, at most 30.
int puCalisGun2sskGun_int(double days, double earnings, double monthlyFloor)
{
    int whole = int(std::trunc(days));
    // A part day counts as a whole one when the earnings reach the daily floor for the higher
    // number. With a monthly floor of 30000, 12.5 days need 13 x 1000 = 13000: earnings of 13200
    // give 13 days, 12900 give 12.
    if (days != std::trunc(days) && earnings >= puYuvarla2(monthlyFloor / 30 * (whole + 1)))
        ++whole;
    const MdlQuxorGenel::MinMaxDateRecord &w = MdlQuxorGenel::MinMaxDate();
    if (whole > 30)
        return 30;
    const int month = w.month;
    // Lifts a full month to 30 days. Since 30 and 31 days already end at 30, this matters for a
    // February worked in full, where 28 or 29 becomes 30.
    if (whole >= w.maxDate - w.minDate + 1 && month >= 1 && month <= 12) {
        const QDate first(mdlQuxorDB::puYil_int(), month, 1);
        if (dateOf(w.minDate) == first && dateOf(w.maxDate) == first.addMonths(1).addDays(-1))
            return 30;
    }
    return whole;
}

// Counts the family rows of kind 1 marked for child allowance, at most two: with four such
// children the result is 2.
Count puCocukSayisi(const ServiceDb::Connection &cn, const QString &employeeCode)
{
    Count out;
    bool ok = false;
    const QVariant v = ServiceDb::value(cn,
                                        QStringLiteral("SELECT COUNT(*) FROM [PRS_Personel_Aile] WHERE ( PrsKodu = ? ) "
                                                       "AND ( [YakınTip] = 1 ) AND ( [Çocuk Yardımı] = True )"),
                                        {employeeCode}, 0, 0, &ok);
    if (!ok) {
        out.error = QStringLiteral("Personelin aile bilgileri okunamadı.");
        return out;
    }
    out.ok = true;
    out.value = std::min<qint64>(v.toLongLong(), 2);
    return out;
}

// Builds the earnings subject to social security from wage, overtime, meal, education, family,
// child and extra payments. The education, family and child amounts enter just with the part above
// their exemption.
Amount puMtrhEtklynKzncSsk_dbl(const KazancGirdi &in, const ParamRow &param, const ServiceDb::Connection &cn,
                               const QString &employeeCode)
{
    Amount out;
    const QVariant floorV = param.value(QStringLiteral("SSK Taban"));
    // A missing floor is refused, because the exemptions below would otherwise become 0 and the
    // base too high.
    if (floorV.isNull()) {
        out.error = QStringLiteral("Bordro parametresinde SSK Taban tutarı tanımlı değil.");
        return out;
    }
    // The daily hours divide the wage below, so 1 stands in for a missing value.
    const double hours = param.dailyHours > 0 ? param.dailyHours : 1;
    const double w = puUcretTipCevirTutar_dbl(in.unitWage, in.unit, 2, hours);
    const double n = mdlOlmazsaOlmaz::gUpRound(in.paidDays);
    const ServiceDb::Rows emp =
        ServiceDb::query(cn, QStringLiteral("SELECT TOP 1 * FROM [QUERY_Isci] WHERE Kodu = ?"), {employeeCode});
    if (!emp.ok) {
        out.error = QStringLiteral("Personel kartı okunamadı: ") + emp.error;
        return out;
    }
    Record employee;
    // An unknown employee is no error here: the record stays empty and the multipliers come from
    // the parameters.
    if (!emp.rows.isEmpty())
        for (int i = 0; i < emp.columns.size(); ++i)
            employee.insert(emp.columns.at(i), emp.rows.front().at(i));
    double overtime = 0;
    for (int k = 0; k < 5; ++k) {
        // Weekly-rest overtime takes its multiplier from the parameters alone; the other kinds let
        // the employee's own value win.
        const double m = k == 2 ? param.value(QStringLiteral("Hafta Tatil Çarpanı")).toDouble()
                                : prMesaiCarpan_dbl(k, employee, param);
        // Each kind is rounded before it is added. A daily wage of 1000, 7.5 hours, multiplier 1.5
        // and 10 hours give 2000.
        overtime += puYuvarla2(w / hours * m * in.hours[k]);
    }
    const QVariant eduFree = param.value(QStringLiteral("Aylık Eğitim Öğretim Muafiyeti (SSK)"));
    // The exemption must be defined only when an education payment exists, so payrolls without one
    // do not need the parameter.
    if (in.education > 0 && eduFree.isNull()) {
        out.error = QStringLiteral("Bordro parametresinde aylık eğitim öğretim muafiyeti (SSK) tanımlı değil.");
        return out;
    }
    const double education = std::max(0.0, puYuvarla2(in.education - eduFree.toDouble()));
    const double dailyFloor = floorV.toDouble() / 30;
    // Exempt is 10% of the daily floor for each paid day. With a monthly floor of 30000 and 30
    // days that is 3000, so 3500 of family aid adds 500, and 2500 adds nothing.
    const double family = std::max(0.0, puYuvarla2(in.family - 0.10 * dailyFloor * n));
    const Count children = puCocukSayisi(cn, employeeCode);
    if (!children.ok) {
        out.error = children.error;
        return out;
    }
    // Exempt is 2% of the daily floor per day and child. The same month with two children exempts
    // 1200; without a counted child the whole allowance enters the base.
    const double child = std::max(0.0, puYuvarla2(in.child - 0.02 * dailyFloor * n * double(children.value)));
    out.ok = true;
    out.value = puYuvarla2(w * n + overtime + in.monthlyMeal + education + family + child + in.sskExtras);
    return out;
}

// The type of the value decides its meaning: a 16-bit number is a year, while an int, a 64-bit
// number or a double is a day number. An int 2022 is thus read as a day in 1905 and gives false;
// 45292 is in 2024 and gives true.
bool puYil2022Sonrasi_bln(const QVariant &yearOrDate)
{
    int year = mdlQuxorDB::puYil_int();
    switch (yearOrDate.typeId()) {
    case QMetaType::Short:
    case QMetaType::UShort: year = yearOrDate.toInt(); break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double: year = dateOf(yearOrDate.toDouble()).year(); break;
    case QMetaType::QDate: year = yearOrDate.toDate().year(); break;
    case QMetaType::QDateTime: year = yearOrDate.toDateTime().date().year(); break;
    // Another type, an empty value included, leaves the working year in place.
    default: break;
    }
    return year > 2021;
}

// A result of 0 with ok set means that the code is unknown. The codes are read from a connection
// opened here, not from the caller's, and it can fail to open.
Count prPuanMeslekKodCheck_int(qint64 code)
{
    Count out;
    const ServiceDb::Connection cn = mdlQuxorDB::puCn_ado(2);
    if (!cn) {
        out.error = QStringLiteral("Ortak veri dosyası açılamadı.");
        return out;
    }
    bool ok = false;
    const QVariant v =
        ServiceDb::value(cn, QStringLiteral("SELECT COUNT(*) FROM PRS_XXMeslekKodu WHERE RowId = ?"), {code}, 0, 0, &ok);
    if (!ok) {
        out.error = QStringLiteral("Meslek kodları okunamadı.");
        return out;
    }
    out.ok = true;
    out.value = v.toLongLong();
    return out;
}

// --- Extra payments and deductions -------------------------------------------

Text prEkOdemeListe_str(const ServiceDb::Connection &cn)
{
    static const char *const conditions[] = {"[SSK Matrah] = True", "[GV Matrah] = True", "[DV Matrah] = True",
                                             "[SSK Matrah] = False AND [GV Matrah] = False AND [DV Matrah] = False"};
    Text out;
    for (int k = 0; k < 4; ++k) {
        const ServiceDb::Rows r = ServiceDb::query(
            cn, QStringLiteral("SELECT RowId FROM PRS_EkOdeme WHERE [Uygula] = True AND ( %1 ) ORDER BY RowId")
                    .arg(QString::fromUtf8(conditions[k])));
        if (!r.ok) {
            out.error = QStringLiteral("Ek ödeme tanımları okunamadı: ") + r.error;
            return out;
        }
        QStringList nums;
        for (const QVariantList &row : r.rows)
            nums << slot(row.at(0).toInt());
        out.value += QLatin1Char('<') + kinds().at(k) + QLatin1Char('>') + nums.join(QLatin1Char('|'))
                     + QStringLiteral("</") + kinds().at(k) + QLatin1Char('>');
    }
    out.ok = true;
    return out;
}

// Turns chosen kinds into column names. With bits 1 and 2 set, numbers 01|03 in the first section
// and 03|04 in the second give columns 01, 03 and 04.
QStringList puEkOdemeKolonlari(int chosen, const QString &kindList)
{
    QStringList cols;
    for (int k = 0; k < 4; ++k) {
        if (!(chosen & (1 << k)))
            continue;
        const QString open = QLatin1Char('<') + kinds().at(k) + QLatin1Char('>');
        const QString close = QStringLiteral("</") + kinds().at(k) + QLatin1Char('>');
        const qsizetype a = kindList.indexOf(open);
        const qsizetype b = a < 0 ? -1 : kindList.indexOf(close, a + open.size());
        // A kind without a complete section in the text is skipped and adds no columns.
        if (b < 0)
            continue;
        for (const QString &n : kindList.mid(a + open.size(), b - a - open.size()).split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
            const QString c = QStringLiteral("EkOdeme_") + n.trimmed();
            // A payment listed under two chosen kinds must be summed once, so repeats are dropped.
            if (!cols.contains(c))
                cols << c;
        }
    }
    return cols;
}

// Values come through a callback, so the sum works for a source that is not a Record. Null values
// add 0, and an empty callback gives 0.
double puEkOdemeTplm_dbl(int chosen, const QString &kindList, const std::function<QVariant(const QString &)> &field)
{
    if (!field)
        return 0;
    double sum = 0;
    for (const QString &c : puEkOdemeKolonlari(chosen, kindList)) {
        const QVariant v = field(c);
        sum += v.isNull() ? 0 : v.toDouble();
    }
    return puYuvarla2(sum);
}

double puEkOdemeTplm_dbl(int chosen, const QString &kindList, const Record &row)
{
    return puEkOdemeTplm_dbl(chosen, kindList, [&row](const QString &c) { return row.value(c); });
}

// Sums the deductions that belong to one base. The kind must be exactly 1, 2 or 4; unlike the
// payment kinds they cannot be combined, and another value gives 0 with ok set.
Amount prEkKesintiTplm_dbl(int kind, const Record &row, const ServiceDb::Connection &cn)
{
    Amount out;
    const char *flag = kind == 1 ? "SSK Matrah" : kind == 2 ? "GV Matrah" : kind == 4 ? "DV Matrah" : nullptr;
    if (!flag) {
        out.ok = true;
        return out;
    }
    const ServiceDb::Rows r = ServiceDb::query(
        cn, QStringLiteral("SELECT RowId, [%1] FROM PRS_EkKesinti ORDER BY RowId").arg(QString::fromUtf8(flag)));
    if (!r.ok) {
        out.error = QStringLiteral("Ek kesinti tanımları okunamadı: ") + r.error;
        return out;
    }
    // The slot is the definition's RowId: with a gap in the numbers the
    // position would name another slot's column.
    double sum = 0;
    for (const QVariantList &d : r.rows)
        if (d.at(1).toBool())
            sum += dbl(row, QStringLiteral("EkKesinti_") + slot(d.at(0).toInt()));
    out.ok = true;
    out.value = puYuvarla2(sum);
    return out;
}

// Spends the net wage on the deductions in RowId order, so a lower number has priority. From a net
// of 1000, deductions of 600 and 700 become 600 and 400, the net ends at 0 and later ones get 0.
bool prEkKesintiTanim(Record &row, const ServiceDb::Connection &cn, QString *error)
{
    const ServiceDb::Rows r =
        ServiceDb::query(cn, QStringLiteral("SELECT RowId FROM PRS_EkKesinti WHERE [Uygula] = True ORDER BY RowId"));
    if (!r.ok) {
        if (error)
            *error = QStringLiteral("Ek kesinti tanımları okunamadı: ") + r.error;
        return false;
    }
    double net = dbl(row, QStringLiteral("Net Ücret"));
    for (const QVariantList &d : r.rows) {
        const QString col = QStringLiteral("EkKesinti_") + slot(d.at(0).toInt());
        double a = dbl(row, col);
        if (net > 0) {
            a = std::min(a, net);
            net = puYuvarla2(net - a);
        } else {
            a = 0;
        }
        // The capped amount replaces the requested one, and the reduced net is stored after the
        // loop. A second run on the same record would deduct again, so the net must be freshly
        // calculated before each run.
        row.insert(col, a);
    }
    row.insert(QStringLiteral("Net Ücret"), net);
    return true;
}

// Shows and names the numbered grid columns from their definitions. The first letter of the kind
// chooses: o or ö for payments, k for deductions, in either case; another letter is refused.
bool puEklerOkProcess(EkKolonlar &grid, const ServiceDb::Connection &cn, const QString &kind, QString *error)
{
    const QString first = kind.left(1).toLower();
    const bool payments = first == QStringLiteral("o") || first == QStringLiteral("ö");
    if (!payments && first != QStringLiteral("k")) {
        if (error)
            *error = QStringLiteral("Ek ödeme/kesinti türü tanınmadı: ") + kind;
        return false;
    }
    const QString group = payments ? QStringLiteral("EkOdeme") : QStringLiteral("EkKesinti");
    const ServiceDb::Rows r = ServiceDb::query(
        cn, QStringLiteral("SELECT RowId, [Uygula], [Adı] FROM %1 ORDER BY RowId").arg(payments ? QStringLiteral("PRS_EkOdeme")
                                                                                              : QStringLiteral("PRS_EkKesinti")));
    if (!r.ok) {
        if (error)
            *error = QStringLiteral("Ek ödeme/kesinti tanımları okunamadı: ") + r.error;
        return false;
    }
    // Each slot by its RowId, as the kind list and the net application name it.
    QHash<int, QPair<bool, QString>> defs;
    // A null apply flag counts as not applied.
    for (const QVariantList &d : r.rows)
        defs.insert(d.at(0).toInt(), {!d.at(1).isNull() && d.at(1).toBool(), d.at(2).toString()});
    const QString prefix = group + QLatin1Char('_');
    bool anyVisible = false;
    for (const QString &key : grid.keys()) {
        const qsizetype at = key.indexOf(prefix);
        if (at < 0)
            continue;
        // The two characters after the prefix are the slot number, which is why the columns are
        // always padded to two digits.
        const int n = key.mid(at + prefix.size(), 2).toInt();
        // A slot without a definition is treated like one that is switched off: hidden, with the
        // caption none.
        const auto s = defs.value(n, {false, QString()});
        grid.setVisible(key, s.first);
        grid.setCaption(key, s.first ? s.second : QStringLiteral("none"));
        anyVisible = anyVisible || s.first;
    }
    // The two tag columns of the group follow its numbered columns: they show when at least one of
    // these is visible. A grid without them is left alone.
    for (const char *tag : {"-Tag1", "-Tag2"})
        if (const QString key = group + QString::fromLatin1(tag); grid.keys().contains(key))
            grid.setVisible(key, anyVisible);
    return true;
}

}  // namespace MdlPersonel
