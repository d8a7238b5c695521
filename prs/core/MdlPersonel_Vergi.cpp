/*
 * Computes the income tax and stamp tax of one payroll timesheet row and writes the results back
 * into that row. Each of the two row steps zeroes its result fields, builds a taxable base from
 * the row, the parameter row and the database, and then applies the brackets or the rate. Income
 * tax is progressive over the year, so the row's tax is the tax of the cumulative base with the
 * row minus the tax of the base before it. Helpers report failure through an ok flag with a
 * Turkish error text, and the steps pass that text on and return false. The exemption amounts a
 * step stores as used are what later calls read from PRS_Puantaj for the employee's other
 * timesheets, so stored rows are shared state between runs.
 */
#include "prs/core/MdlPersonel_Vergi.h"

#include "prs/core/MdlPersonel_Agi.h"
#include "prs/core/MdlPersonel_Donem.h"
#include "prs/core/MdlPersonel_Sgk.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/MessageHistory.h"
#include "common/helpers/MessageSeam.h"

#include <algorithm>

namespace MdlPersonel {

namespace {

// The bracket query matches this id against ParamDetayID and the stamp-rate query against RowID,
// so both look up the same parameter row.
qint64 paramRowId(const ParamRow &param) { return param.value(QStringLiteral("RowID")).toLongLong(); }

// The two-argument form of arg fills both places in one pass, so a percent sign inside the
// parameter code is not taken for another placeholder.
QString missingParam(const ParamRow &param, const QString &what)
{
    return QStringLiteral("'%1' parametresinde %2 tanımlı değil. Genel Parametreler bölümünden tanımlayınız.")
        .arg(param.code, what);
}

// 0 stands for the working year and the active month.
void activeYearMonth(int &year, int &month)
{
    // Year and month are replaced independently, so a caller may fix one and leave the other at 0.
    // Month 0 therefore never means the whole year in the two row steps, unlike in the cumulative
    // helpers, which turn it into 13.
    if (year <= 0)
        year = mdlQuxorDB::puYil_int();
    if (month <= 0)
        month = MdlQuxorGenel::MinMaxDate().month;
}

// An unreadable or empty date gives 0, which the child count uses as its sign to skip the entry.
int yearOf(const QVariant &v)
{
    const QDate d = prTarihDegeri(v);
    return d.isValid() ? d.year() : 0;
}

// The sum of a row column over the employee's rows of earlier months and,
// with `otherSheets`, the other timesheets of the month; each value rounded.
Amount sumRows(const ServiceDb::Connection &cn, const char *column, const QString &code, int month, int puanNo,
               bool otherSheets, bool roundEach)
{
    // The column name is put into the SQL text because an identifier cannot be bound as a
    // parameter; callers pass fixed literals. The employee code, month and timesheet number are
    // bound.
    Amount out;
    QString sql = QStringLiteral("SELECT [%1] FROM PRS_Puantaj WHERE ( [Personel Kodu] = ? ) AND ( ( [Ait Olduğu Ay] < ? )")
                      .arg(QString::fromUtf8(column));
    QVariantList params{code, month};
    // A stored row without a timesheet number counts as timesheet 1. Without the COALESCE the
    // comparison with NULL would drop such a row even when timesheet 2 is being computed.
    if (otherSheets) {
        sql += QStringLiteral(" OR ( ( [Ait Olduğu Ay] = ? ) AND ( COALESCE( [Puantaj No], 1 ) <> ? ) )");
        params << month << puanNo;
    }
    sql += QStringLiteral(" )");
    const ServiceDb::Rows r = ServiceDb::query(cn, sql, params);
    if (!r.ok) {
        out.error = QStringLiteral("Personelin önceki puantajları okunamadı: ") + r.error;
        return out;
    }
    double sum = 0;
    // NULL values are skipped, and no rows at all give a sum of 0 with ok set: having nothing
    // earlier is a normal result, not an error.
    for (const QVariantList &v : r.rows)
        if (!v.at(0).isNull())
            sum += roundEach ? puYuvarla2(v.at(0).toDouble()) : v.at(0).toDouble();
    out.ok = true;
    out.value = sum;
    return out;
}

}  // namespace

// The flag ok turns true only at the very end. After a failure rows may already hold some
// brackets, so callers must test ok before using them.
Dilimler puVergiDilimleri(const ParamRow &param, int puanNo)
{
    Dilimler out;
    const ServiceDb::Connection prs = mdlQuxorDB::puCn_ado(9);
    if (!prs) {
        out.error = QStringLiteral("Gelir vergisi dilimleri için bordro ortak veri dosyası açılamadı.");
        return out;
    }
    // The ascending order is required by prGvMatrah2gv_dbl, which walks the list once from the
    // lowest bracket and stops at the first one that holds the base.
    const ServiceDb::Rows r = ServiceDb::query(
        prs,
        QStringLiteral("SELECT [Tutar Taban], [Tutar Tavan], [Oran] FROM PRS_VergiDilimleri "
                       "WHERE ( ParamDetayID = ? ) AND ( PuanNo = ? ) ORDER BY [Tutar Taban]"),
        {paramRowId(param), puanNo});
    if (!r.ok) {
        out.error = QStringLiteral("Gelir vergisi dilimleri okunamadı: ") + r.error;
        return out;
    }
    for (const QVariantList &d : r.rows) {
        // An empty floor or rate would turn into 0 and quietly change the tax, so it is refused.
        // An empty ceiling is allowed: it becomes 0, which the bracket walk reads as no upper
        // limit.
        if (d.at(0).isNull() || d.at(2).isNull()) {
            out.error = QStringLiteral("'%1' parametresinin %2. puantaj gelir vergisi dilimlerinde alt sınırı ya da oranı "
                                       "boş bir dilim var. Genel Parametreler bölümünden tanımlayınız.")
                            .arg(param.code)
                            .arg(puanNo);
            return out;
        }
        out.rows.append({d.at(0).toDouble(), d.at(1).toDouble(), d.at(2).toDouble()});
    }
    // An empty list must stop here, because the walk over no brackets would return a tax of 0 for
    // every base.
    if (out.rows.isEmpty()) {
        out.error = QStringLiteral("'%1' parametresinin %2. puantaj için gelir vergisi dilimleri tanımlı değil. Genel "
                                   "Parametreler bölümünden tanımlayınız.")
                        .arg(param.code)
                        .arg(puanNo);
        return out;
    }
    out.ok = true;
    return out;
}

// Fills the brackets from the bottom. With 0 to 1000 at 10 percent and an open bracket from 1000
// at 20 percent, a base of 1500 gives 100 for the first bracket and 500 x 20 percent = 100 for the
// rest, together 200. The brackets must be in rising order, join without gaps and start at 0,
// since the remainder is found by subtracting their widths.
double prGvMatrah2gv_dbl(double base, const QList<VergiDilim> &dilimler)
{
    double tax = 0;
    double rest = base;
    for (const VergiDilim &d : dilimler) {
        // Only a bracket with a positive ceiling below the base is taken whole. A base exactly on
        // the ceiling ends in that bracket, which gives the same tax as passing on with a
        // remainder of 0.
        if (base > d.tavan && d.tavan > 0) {
            tax += (d.tavan - d.taban) * d.oran / 100.0;
            rest -= d.tavan - d.taban;
            continue;
        }
        // At this point the remainder is the part of the base above this bracket's floor.
        return tax + rest * d.oran / 100.0;
    }
    return tax;
}

Amount prDamgaOran_dbl(const ParamRow &param, int puanNo)
{
    Amount out;
    const ServiceDb::Connection prs = mdlQuxorDB::puCn_ado(9);
    if (!prs) {
        out.error = QStringLiteral("Damga vergisi oranı için bordro ortak veri dosyası açılamadı.");
        return out;
    }
    const ServiceDb::Rows r = ServiceDb::query(
        prs, QStringLiteral("SELECT [Damga Vergisi] FROM PRS_ParametreDetay WHERE ( RowID = ? ) AND ( PuanNo = ? )"),
        {paramRowId(param), puanNo});
    if (!r.ok) {
        out.error = QStringLiteral("Damga vergisi oranı okunamadı: ") + r.error;
        return out;
    }
    // A missing row and an empty rate are treated alike as undefined. A stored 0 is a defined rate
    // and passes.
    if (r.rows.isEmpty() || r.rows.first().at(0).isNull()) {
        out.error = QStringLiteral("'%1' parametresinin %2. puantaj için damga vergisi oranı tanımlı değil. Genel "
                                   "Parametreler bölümünden tanımlayınız.")
                        .arg(param.code)
                        .arg(puanNo);
        return out;
    }
    out.ok = true;
    // The table holds a percentage: a stored 0.759 is divided by 100 and returned as 0.00759. Five
    // decimals keep such a rate whole.
    out.value = mdlMainLibrary::gf_dbl_round(r.rows.first().at(0).toDouble() / 100.0, 5);
    return out;
}

// Reads the finished earnings, the additional payments and cuts and the minimum-wage exemption
// from the row, so these must be in place before the call.
bool prPuanRsIsleDv_bln(Record &row, const ParamRow &param, const ServiceDb::Connection &cn, QString *error, int year,
                        int month)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    activeYearMonth(year, month);
    // Both results are zeroed before any exit, so a row that is not liable, has no positive base
    // or fails part way does not keep figures from an earlier calculation.
    row.insert(QStringLiteral("DV Matrahı"), 0.0);
    row.insert(QStringLiteral("Damga Vergisi"), 0.0);
    if (!row.value(QStringLiteral("Damga Vergisine Tabi")).toBool())
        return true;
    // The rate is read before the base is known, so an undefined rate fails the step for each
    // liable row, even one whose base turns out to be 0.
    const Amount rate = prDamgaOran_dbl(param, puPuanNo(row));
    if (!rate.ok)
        return fail(rate.error);

    // From December 2022 only the meal above its daily income-tax exemption
    // bears stamp tax; before, the whole meal.
    double daily = dbl(row, QStringLiteral("Günlük Yemek Bedeli"));
    if (year > 2022 || (year == 2022 && month == 12)) {
        const QVariant exempt = param.value(QStringLiteral("Günlük Yemek Muafiyeti (Gelir)"));
        // The exemption is demanded only when a meal is paid. Without a meal an undefined value
        // counts as 0 and changes nothing.
        if (daily > 0 && exempt.isNull())
            return fail(QStringLiteral("'%1' parametresinde günlük yemek muafiyeti (gelir) tanımlı değil. Genel "
                                       "Parametreler bölümünden tanımlayınız.")
                            .arg(param.code));
        daily -= exempt.toDouble();
    }
    // The clamp works on the daily figure before it is multiplied. A meal of 60 with 51 exempt
    // over 20 days adds 9 x 20 = 180; a meal of 40 adds 0 instead of lowering the base by 220.
    const double meal = puYuvarla2(std::max(daily, 0.0) * dbl(row, QStringLiteral("Yemek Gün Sayısı")));

    const Amount cuts = prEkKesintiTplm_dbl(EkDv, row, cn);
    if (!cuts.ok)
        return fail(cuts.error);
    double base = dbl(row, QStringLiteral("Brüt Kazanç"));
    for (const char *f : {"Kasa Tazminatı", "Kıdem Tazminatı", "İhbar Tazminatı", "Eğitim Öğretim Tazminatı",
                          "Aile (Eş) Yardımı", "Çocuk Yardımı"})
        base += dbl(row, QString::fromUtf8(f));
    // The additional payments and cuts are both chosen by the EkDv selector, so only those marked
    // for stamp tax should enter this base.
    base += puEkOdemeTplm_dbl(EkDv, row.value(QStringLiteral("grd_EkodeListe")).toString(), row) - cuts.value + meal;

    const bool from2022 = puYil2022Sonrasi_bln(QVariant::fromValue(qint16(year)));
    if (!from2022) {
        const qint64 law = num(row, QStringLiteral("İndirim Kanunu"));
        // Under these incentive laws the minimum wage for the insured days leaves the base. With
        // 15 days and a minimum wage of 3000 the base drops by 15 x 3000 / 30 = 1500. From 2022
        // the branch is not entered and the exemption below takes effect instead.
        if (law == 687 || law == 1687 || law == 17103 || law == 27103 || law == 37103) {
            const QVariant wage = param.value(QStringLiteral("Asgari Ücret"));
            if (wage.isNull())
                return fail(QStringLiteral("'%1' parametresinde asgari ücret tanımlı değil. Genel Parametreler "
                                           "bölümünden tanımlayınız.")
                                .arg(param.code));
            base -= puYuvarla2(dbl(row, QStringLiteral("SSK Gün")) * wage.toDouble() / 30.0);
        }
    }
    // A base of 0 or less leaves the zeros written at the start, and the step still succeeds.
    if (base > 0) {
        row.insert(QStringLiteral("DV Matrahı"), puYuvarla2(base));
        const double computed = puYuvarla2(base * rate.value);
        double exemption = dbl(row, QStringLiteral("fld_00_asgUcrDvIstTutariæ"));
        double due = computed;
        // The exemption can at most cancel the tax. Computed 80 with an exemption of 50 leaves 30
        // due; computed 80 with an exemption of 100 leaves 0 due and lowers the stored exemption
        // to 80.
        if (from2022) {
            if (exemption < computed) {
                due = computed - exemption;
            } else {
                due = 0;
                exemption = computed;
            }
        }
        row.insert(QStringLiteral("fld_00_dvHesaplananæ"), computed);
        // This holds the part really used, because prAsgUcrIstisnaTutar sums this column over the
        // month's other timesheets to find what is still available.
        row.insert(QStringLiteral("fld_00_dvIndirimæ"), puYuvarla2(exemption));
        row.insert(QStringLiteral("Damga Vergisi"), puYuvarla2(due));
    }
    return true;
}

Amount puGvMtrhTplm_dbl(const ServiceDb::Connection &cn, const QString &employeeCode, int month, int puanNo, int mode,
                        qint64 law)
{
    Amount out;
    // Month 13 lies beyond December, so the condition for earlier months then takes in all twelve.
    if (month == 0)
        month = 13;
    if (mode == 1 && (law == 17103 || law == 27103 || law == 37103)) {
        // Those laws write off the premiums of the minimum wage: the base
        // before the row is the plain minimum-wage base of the main
        // timesheet's branch, priced by the month's own parameter row.
        const QString who = QStringLiteral("%1 kodlu personelin %2 sayılı kanun teşvikli yalın gelir vergisi matrahı: ")
                                .arg(employeeCode)
                                .arg(law);
        bool found = false;
        QString why;
        Record def;
        if (!puIlkKayit(cn,
                        QStringLiteral("SELECT TOP 1 [Sigorta Kolu] FROM PRS_PuanDef WHERE ( Kodu = ? ) AND ( Ay = ? ) "
                                       "AND ( COALESCE( fld_00_puanNoæ, 1 ) = 1 )"),
                        {employeeCode, month}, &def, &found, &why)) {
            out.error = who + QStringLiteral("puantaj tanımı okunamadı: ") + why;
            return out;
        }
        const int branch = def.value(QStringLiteral("Sigorta Kolu")).toString().trimmed().toInt();
        Record employer;
        if (!puIlkKayit(cn, QStringLiteral("SELECT TOP 1 * FROM PRS_Firma"), {}, &employer, &found, &why) || !found) {
            out.error = who + QStringLiteral("işveren bilgileri (PRS_Firma) okunamadı. ") + why;
            return out;
        }
        // Month 13 (the whole year) takes December's parameter row.
        const int paramMonth = std::min(month, 12);
        // The parameter lookup takes its date as a day number counted from 30 December 1899, so 1
        // January 2020 is 43831.
        const double firstDay = double(QDate(1899, 12, 30).daysTo(QDate(mdlQuxorDB::puYil_int(), paramMonth, 1)));
        const ParamRow param = puParamRsOpen_ado(firstDay, QString(), ServiceDb::DbRef(cn), 1);
        // No parameter row for the date gets its own message naming the employer, year and month;
        // other failures carry the text of the lookup itself.
        if (param.status != ParamRow::Found) {
            out.error = who
                        + (param.status == ParamRow::None
                               ? puParamYokMesaj_str(employer.value(QStringLiteral("Adı")).toString(),
                                                     mdlQuxorDB::puYil_int(), paramMonth)
                               : param.error);
            return out;
        }
        double rate = 0;
        // The base is computed for timesheet 1 with the minimum wage in place of each row's own.
        // The rate handed back is not needed here.
        Amount plain = puYalinGvMtrhTplm_dbl(param, employer, employeeCode, branch, 1, month, param.dailyHours, &rate,
                                             true, cn);
        if (!plain.ok)
            plain.error = who + plain.error;
        return plain;
    }
    // The card's carried base and the earlier rows' bases (each rounded by
    // the application's rule) in one statement: a month's run asks it for
    // every row.
    if (month < 2 && puanNo <= 0) {
        // With no earlier month and no other timesheet to look at, the base is 0 and the query is
        // spared.
        out.ok = true;
        return out;
    }
    // The carried base comes from a subquery, so the employee code is bound twice. SUM without
    // grouping returns one row even when nothing matches, and its NULL reads as 0, so an empty
    // result below is treated as a failed read.
    QString sql = QStringLiteral("SELECT ( SELECT [Gelir Vergisi Matrahı Toplamı] FROM PRS_Isci01 WHERE Kodu = ? ), "
                                 "SUM( YUVARLA( [Gelir Vergisi Matrahı], 2 ) ) FROM PRS_Puantaj WHERE ( [Personel Kodu] = ? ) "
                                 "AND ( ( [Ait Olduğu Ay] < ? )");
    // In January the limit is 1: no month is earlier, and only the other timesheets of month 1 can
    // match.
    const int upTo = month >= 2 ? month : 1;
    QVariantList params{employeeCode, employeeCode, upTo};
    if (puanNo > 0) {
        sql += QStringLiteral(" OR ( ( [Ait Olduğu Ay] = ? ) AND ( COALESCE( [Puantaj No], 1 ) <> ? ) )");
        params << upTo << puanNo;
    }
    sql += QStringLiteral(" )");
    // Kept prepared by the connection (one round trip a row on PostgreSQL).
    const ServiceDb::Rows r = ServiceDb::query(cn, sql, params);
    if (!r.ok || r.rows.isEmpty()) {
        out.error = QStringLiteral("%1 kodlu personelin önceki gelir vergisi matrahları okunamadı: %2")
                        .arg(employeeCode, r.error);
        return out;
    }
    // The card's carried base joins from February on, so a January row starts without it.
    const double carried = month >= 2 ? r.rows.front().at(0).toDouble() : 0.0;
    const double earlier = r.rows.front().at(1).toDouble();
    out.ok = true;
    // With other timesheets included the sum is rounded once more, which removes the tiny
    // remainders that adding binary fractions leaves.
    out.value = carried + (puanNo > 0 ? puYuvarla2(earlier) : earlier);
    return out;
}

// The wage is first converted from its own unit to unit 2, the daily one. A wage worth 100 a day
// over 30 days with a premium rate of 15 percent gives 3000 - 450 = 2550.
double prYalinAylikGvMatrah_dbl(double days, double wage, double dailyHours, int unit, double rate)
{
    const double b = days * puUcretTipCevirTutar_dbl(wage, unit, 2, dailyHours);
    return puYuvarla2(b - b * rate / 100.0);
}

Amount puYalinGvMtrhTplm_dbl(const ParamRow &param, const Record &employer, const QString &employeeCode, int branch,
                             int puanNo, int month, double dailyHours, double *rate, bool minimumWage,
                             const ServiceDb::Connection &cn)
{
    Amount out;
    const Oranlar ssk = prOranIscIsv(0, param, employer, branch, puanNo);
    if (!ssk.ok) {
        out.error = ssk.error;
        return out;
    }
    const Oranlar unemployment = prOranIscIsv(1, param, employer, branch, puanNo);
    if (!unemployment.ok) {
        out.error = unemployment.error;
        return out;
    }
    const double p = ssk.employee + unemployment.employee;
    // The rate is handed over as soon as both premium rates are known, so it is set even if a
    // later read fails. Callers that do not want it pass null.
    if (rate)
        *rate = p;
    if (month == 0)
        month = 13;
    const QVariant minWage = param.value(QStringLiteral("Asgari Ücret"));
    // An undefined minimum wage is an error only when the rows are to be priced by it.
    if (minimumWage && minWage.isNull()) {
        out.error = missingParam(param, QStringLiteral("asgari ücret"));
        return out;
    }
    bool ok = false;
    const double carried = ServiceDb::value(cn,
                                            QStringLiteral("SELECT [Yalın Ücret GV Matrah Toplamı] FROM PRS_Isci01 "
                                                           "WHERE Kodu = ?"),
                                            {employeeCode}, 0, 0, &ok)
                               .toDouble();
    if (!ok) {
        out.error = QStringLiteral("Personel kartının devreden yalın ücret matrahı okunamadı.");
        return out;
    }
    const ServiceDb::Rows rows = ServiceDb::query(
        cn,
        QStringLiteral("SELECT [Ücret Tipi], [SSK Gün], [Birim Ücret] FROM PRS_Puantaj WHERE ( [Personel Kodu] = ? ) "
                       "AND ( [Sigorta Kolu] > 0 ) AND ( ( [Ait Olduğu Ay] < ? ) OR ( ( [Ait Olduğu Ay] = ? ) AND "
                       "( COALESCE( [Puantaj No], 1 ) <> ? ) ) )"),
        {employeeCode, month, month, puanNo});
    bool capOk = false;
    // The ceiling sums the real income-tax bases up to and including this month, over all
    // timesheets and branches. It is thus wider than the row query above, which leaves out the
    // current timesheet and uninsured rows.
    const double cap = ServiceDb::value(cn,
                                        QStringLiteral("SELECT SUM( [Gelir Vergisi Matrahı] ) FROM PRS_Puantaj WHERE "
                                                       "( [Personel Kodu] = ? ) AND ( [Ait Olduğu Ay] <= ? )"),
                                        {employeeCode, month}, 0, 0, &capOk)
                           .toDouble();
    if (!rows.ok || !capOk) {
        out.error = QStringLiteral("Personelin önceki puantajları okunamadı: ") + rows.error;
        return out;
    }
    double sum = 0;
    for (const QVariantList &r : rows.rows) {
        // A row without a wage type is treated as daily, the same unit the plain base is
        // calculated in.
        const int unit = r.at(0).isNull() || r.at(0).toInt() == 0 ? 2 : r.at(0).toInt();
        // The minimum wage is converted from unit 4 into the row's own unit, so the next call can
        // handle it exactly like the wage stored in the row.
        const double wage = minimumWage ? puUcretTipCevirTutar_dbl(minWage.toDouble(), 4, unit, 24) : r.at(2).toDouble();
        // The premium rate and daily hours are those given for the current call; they price the
        // earlier rows too.
        sum += prYalinAylikGvMatrah_dbl(r.at(1).toDouble(), wage, dailyHours, unit, p);
    }
    out.ok = true;
    // The ceiling limits only the rows, not the carried part. A carried 1000 with a plain sum of
    // 5000 and real bases of 4200 gives 5200.
    out.value = carried + std::min(sum, cap);
    return out;
}

Amount puGvAskIndrmTplm_dbl(int month, const QString &employeeCode, const ServiceDb::Connection &cn, int puanNo)
{
    // Timesheet 0 asks for the whole year, so the month passed in is ignored. From timesheet 1 on,
    // the month's other timesheets count as well, because the deduction is one right shared by all
    // of them.
    if (puanNo == 0)
        month = 13;
    Amount s = sumRows(cn, "fld_00_hizmetIndirimiæ", employeeCode, month, puanNo, puanNo >= 1, false);
    if (s.ok)
        s.value = puYuvarla2(s.value);
    return s;
}

Amount prCocukYardimGvMuaf_dbl(const Record &row, const ParamRow &param, const ServiceDb::Connection &cn, int year)
{
    Amount out;
    const ServiceDb::Rows r = ServiceDb::query(
        cn,
        QStringLiteral("SELECT [Doğum Tarihi] FROM [PRS_Personel_Aile] WHERE ( PrsKodu = ? ) AND ( [YakınTip] = 1 ) "
                       "AND ( [Çocuk Yardımı] = True ) AND ( [Doğum Tarihi] IS NOT NULL )"),
        {row.value(QStringLiteral("Personel Kodu")).toString()});
    if (!r.ok) {
        out.error = QStringLiteral("Personelin aile bilgileri okunamadı: ") + r.error;
        return out;
    }
    int under = 0, over = 0;
    for (const QVariantList &v : r.rows) {
        // Only the years are compared. Against 2023 a child born in 2018 counts as 5 and falls
        // under six, while one born in 2017 counts as 6 whatever the birthday.
        const int born = yearOf(v.at(0));
        if (born <= 0)
            continue;
        (year - born < 6 ? under : over) += 1;
    }
    // Young children take the two places first and older ones fill what is left: one under six and
    // three older give one of each, three under six give two young and no older.
    if (under >= 2) {
        under = 2;
        over = 0;
    } else {
        over = std::min(over, 2 - under);
    }
    const QVariant young = param.value(QStringLiteral("Çocuk Yardımı 6 yaşından küçük (Gelir)"));
    const QVariant old = param.value(QStringLiteral("Çocuk Yardımı 6 yaşından büyük (Gelir)"));
    // An amount is required only if a child of that age group is counted; otherwise its undefined
    // value is multiplied by 0.
    if ((under > 0 && young.isNull()) || (over > 0 && old.isNull())) {
        out.error = missingParam(param, QStringLiteral("çocuk yardımı gelir vergisi muafiyeti"));
        return out;
    }
    out.ok = true;
    out.value = puYuvarla2(young.toDouble() * under + old.toDouble() * over);
    return out;
}

Amount prOzelSigortaMuaf_dbl(Record &row, double gross, const QVariant &agiTutar, const QVariant &asgariUcret,
                             const ServiceDb::Connection &cn)
{
    Amount out;
    row.insert(QStringLiteral("Özel Sigorta Muafiyeti"), 0.0);
    const double life = dbl(row, QStringLiteral("Özel Hayat Primi"));
    const double health = dbl(row, QStringLiteral("Özel Sağlık Primi"));
    // Without a premium the exemption is 0, and the yearly parameters need not be defined.
    if (life <= 0 && health <= 0) {
        out.ok = true;
        return out;
    }
    if (agiTutar.isNull() || asgariUcret.isNull()) {
        out.error = QStringLiteral("Özel sigorta muafiyetinin yıllık sınırı için parametrede AGİ tutarı ya da asgari "
                                   "ücret tanımlı değil.");
        return out;
    }
    const double limit = puYuvarla2(gross * 0.15);
    const double cap = puYuvarla2(agiTutar.toDouble() / 2 + asgariUcret.toDouble() * 6);
    // Only earlier months are counted as used, since the last but one argument leaves out the
    // other timesheets of the same month.
    const Amount used = sumRows(cn, "Özel Sigorta Muafiyeti", row.value(QStringLiteral("Personel Kodu")).toString(),
                                int(num(row, QStringLiteral("Ait Olduğu Ay"))), 0, false, false);
    if (!used.ok)
        return used;
    const double remaining = puYuvarla2(cap - used.value);
    double amount = 0;
    // The smallest of three amounts wins. Life 400 and health 300 give 200 + 300 = 500; with a
    // gross of 10000 the monthly limit is 1500, and if only 350 of the yearly cap is left the
    // exemption is 350. A used-up cap gives 0.
    if (remaining > 0)
        amount = std::min({puYuvarla2(0.5 * life) + health, limit, remaining});
    row.insert(QStringLiteral("Özel Sigorta Muafiyeti"), amount);
    out.ok = true;
    out.value = amount;
    return out;
}

// The row's own base must already be in Gelir Vergisi Matrahı. With brackets of 10 percent up to
// 1000 and 20 percent above, 800 before the row and 400 in it give 140 - 80 = 60, so a row that
// crosses a ceiling is taxed at both rates.
Amount prGelirVergisi_dbl(const ParamRow &param, int month, Record &row, const Record &employee,
                          const ServiceDb::Connection &cn, int puanNo, int mode)
{
    Amount out;
    const Dilimler d = puVergiDilimleri(param, puanNo);
    if (!d.ok) {
        out.error = d.error;
        return out;
    }
    const Amount b0 = puGvMtrhTplm_dbl(cn, employee.value(QStringLiteral("Kodu")).toString(), month, puanNo, mode,
                                       num(row, QStringLiteral("İndirim Kanunu")));
    if (!b0.ok)
        return b0;
    const double b1 = dbl(row, QStringLiteral("Gelir Vergisi Matrahı")) + b0.value;
    // The other modes leave the yearly total in the row as it was.
    if (mode == 0)
        row.insert(QStringLiteral("Yıllık GV Matrah Toplamı"), b1);
    out.ok = true;
    // Only the difference is rounded; rounding each walk first could shift the row's tax by a
    // cent.
    out.value = puYuvarla2(prGvMatrah2gv_dbl(b1, d.rows) - prGvMatrah2gv_dbl(b0.value, d.rows));
    return out;
}

// The order of the parts matters: premiums and the disability cut reduce wages only, the taxable
// rests of meal, child and education payments are added next, then come the insurance exemption,
// the notice pay and last the service deduction. In mode 2 the base comes from the gross wage
// alone, without those extra payments or the insurance exemption.
bool prPuanRsIsleGv_bln(Record &row, const ParamRow &param, const Record &employee, const ServiceDb::Connection &cn,
                        QString *error, int mode, int year, int month)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    activeYearMonth(year, month);
    for (const char *f : {"Gelir Vergisi Matrahı", "Gelir Vergisi", "İhbar Tazminatı GV", "Sakatlık İndirim Tutarı",
                          "Asgari Geçim İndirimi", "AGİ Sonrası Gelir Vergisi", "Özel Sigorta Muafiyeti"})
        row.insert(QString::fromUtf8(f), 0.0);
    // A row not subject to income tax ends here with zeros, so the minimum living allowance for
    // years before 2022 is not processed for it either.
    if (!row.value(QStringLiteral("Gelir Vergisine Tabi")).toBool())
        return true;

    const qint64 degree = num(row, QStringLiteral("Sakatlık İndirim Tipi"));
    if (degree >= 1 && degree <= 3) {
        const QVariant amount = param.value(QStringLiteral("Sakatlık İndirimi %1 Derece").arg(degree));
        if (amount.isNull())
            return fail(missingParam(param, QStringLiteral("%1. derece sakatlık indirimi").arg(degree)));
        // Wage type 4 gets the whole monthly amount; the others get it by days worked, so 900 for
        // 15 days gives 450.
        double cut = num(row, QStringLiteral("Ücret Tipi")) == 4
                         ? amount.toDouble()
                         : puYuvarla2(dbl(row, QStringLiteral("Çalışma Günü")) * amount.toDouble() / 30.0);
        // The deduction cannot exceed the gross wage. It is stored in the row first because the
        // base below reads it from there.
        cut = std::min(cut, dbl(row, QStringLiteral("Brüt Kazanç")));
        row.insert(QStringLiteral("Sakatlık İndirim Tutarı"), cut);
    }

    double g = dbl(row, QStringLiteral("Brüt Kazanç"));
    if (mode != 2) {
        const Amount cuts = prEkKesintiTplm_dbl(EkGv, row, cn);
        if (!cuts.ok)
            return fail(cuts.error);
        g += puEkOdemeTplm_dbl(EkGv, row.value(QStringLiteral("grd_EkodeListe")).toString(), row) - cuts.value
             + dbl(row, QStringLiteral("Kasa Tazminatı")) + dbl(row, QStringLiteral("Aile (Eş) Yardımı"));
    }
    // The clamp comes before the taxable extras are added, so premiums larger than the wage cannot
    // eat into the taxed part of a meal or allowance.
    double m = std::max(0.0, g - dbl(row, QStringLiteral("SSK İşçi Payı")) - dbl(row, QStringLiteral("İşsizlik İşçi Payı"))
                                 - dbl(row, QStringLiteral("Sakatlık İndirim Tutarı")));

    if (mode != 2 && dbl(row, QStringLiteral("Günlük Yemek Bedeli")) > 0) {
        const QVariant perDay = param.value(QStringLiteral("Günlük Yemek Muafiyeti (Gelir)"));
        if (perDay.isNull())
            return fail(missingParam(param, QStringLiteral("günlük yemek muafiyeti (gelir)")));
        const double days = dbl(row, QStringLiteral("Yemek Gün Sayısı"));
        const double paid = puYuvarla2(dbl(row, QStringLiteral("Günlük Yemek Bedeli")) * days);
        // Both sides are rounded totals for the month. A meal of 60 with 51 exempt over 20 days
        // gives 1200 paid and 1020 exempt, so 180 is taxed; a meal below the exemption is exempt
        // up to what was paid.
        const double exempt = std::min(puYuvarla2(perDay.toDouble() * days), paid);
        row.insert(QStringLiteral("fld_dbl_yemekGvIstisnaæ"), exempt);
        m += paid - exempt;
    }
    if (mode != 2 && dbl(row, QStringLiteral("Çocuk Yardımı")) > 0) {
        const Amount free = prCocukYardimGvMuaf_dbl(row, param, cn, year);
        if (!free.ok)
            return fail(free.error);
        m += std::max(0.0, dbl(row, QStringLiteral("Çocuk Yardımı")) - free.value);
    }
    const double education = mode == 2 ? 0.0 : dbl(row, QStringLiteral("Eğitim Öğretim Tazminatı"));
    if (education > 0) {
        const QVariant exempt = param.value(QStringLiteral("Aylık Eğitim Öğretim Muafiyeti (Gelir)"));
        if (exempt.isNull())
            return fail(missingParam(param, QStringLiteral("aylık eğitim öğretim muafiyeti (gelir)")));
        m += std::max(0.0, education - exempt.toDouble());
    }
    if (mode != 2) {
        // The insurance limit is taken from the gross sum g, not from the base after premiums. The
        // call also writes the exemption into the row.
        const Amount ins = prOzelSigortaMuaf_dbl(row, g, param.value(QStringLiteral("AGİ Tutar")),
                                                 param.value(QStringLiteral("Asgari Ücret")), cn);
        if (!ins.ok)
            return fail(ins.error);
        m -= ins.value;
    }
    // Notice pay is kept apart as well as added to the base, because its share of the tax is
    // worked out at the end.
    const double notice = mode == 2 ? 0.0 : dbl(row, QStringLiteral("İhbar Tazminatı"));
    m += notice;

    const int puanNo = puPuanNo(row);
    double y = dbl(employee, QStringLiteral("fld_00_hizmetIndirimiæ"));
    if (y > 0) {
        const Amount used = puGvAskIndrmTplm_dbl(month, employee.value(QStringLiteral("Kodu")).toString(), cn, puanNo);
        if (!used.ok)
            return fail(used.error);
        // The deduction is what remains of the employee's right, but no more than the base. A
        // right of 5000 with 3000 used and a base of 1500 takes 1500 and leaves no taxable base.
        // The amount stored in the row is what later months sum up as used.
        y = std::min(std::max(0.0, y - used.value), m);
        row.insert(QStringLiteral("fld_00_hizmetIndirimiæ"), puYuvarla2(y));
        m = puYuvarla2(m - y);
    }

    if (m > 0) {
        // This must be written before the next call, which reads the row's base from this field.
        row.insert(QStringLiteral("Gelir Vergisi Matrahı"), m);
        const Amount t0 = prGelirVergisi_dbl(param, month, row, employee, cn, puanNo, mode);
        if (!t0.ok)
            return fail(t0.error);
        double t = t0.value;
        if (puYil2022Sonrasi_bln(QVariant::fromValue(qint16(year)))) {
            const double e = dbl(row, QStringLiteral("fld_00_asgUcrGvIstTutariæ"));
            row.insert(QStringLiteral("fld_00_gvHesaplananæ"), t);
            // Only the part that cancelled tax is stored: tax 500 with an exemption of 300 stores
            // 300 and leaves 200, tax 200 stores 200 and leaves 0. The month's other timesheets
            // get what remains of the exemption by this column.
            row.insert(QStringLiteral("fld_00_gvIndirimæ"), std::min(t, e));
            t = t > e ? t - e : 0.0;
        }
        row.insert(QStringLiteral("Gelir Vergisi"), puYuvarla2(t));
        // Notice pay bears tax in proportion to its part of the base, after the exemption: 1000 of
        // a base of 4000 with a tax of 600 gives 150. The check for a positive base also keeps
        // this division defined.
        row.insert(QStringLiteral("İhbar Tazminatı GV"), puYuvarla2(t * notice / m));
    }
    // Before 2022 the minimum living allowance follows, even when the base was 0. Its outcome
    // becomes the outcome of the whole step.
    if (!puYil2022Sonrasi_bln(QVariant::fromValue(qint16(year))))
        return prAgiSatirIsle(row, employee, puanNo, cn, error, year, month);
    return true;
}

IstisnaAySayi puAsgUcrIstisnaAySay(const ServiceDb::Connection &cn, const QString &employeeCode, int month)
{
    IstisnaAySayi out;
    const auto count = [&](int first, int last, int *into) {
        // An empty range is a success that leaves the count at 0: January has no earlier month in
        // the first half, and July has none in the second.
        if (last < first)
            return true;
        bool ok = false;
        const QVariant v = ServiceDb::value(
            cn,
            QStringLiteral("SELECT COUNT( DISTINCT [Ait Olduğu Ay] ) FROM PRS_Puantaj WHERE ( [Personel Kodu] = ? ) "
                           "AND ( fld_00_asgUcrGvIstTutariæ > 0 ) AND ( [Ait Olduğu Ay] >= ? ) AND ( [Ait Olduğu Ay] <= ? )"),
            {employeeCode, first, last}, 0, 0, &ok);
        *into = v.toInt();
        return ok;
    };
    // Month 9 counts months 1 to 6 and 7 to 8. Month 0 falls outside the first half, so it counts
    // 1 to 6 and 7 to 12.
    const bool firstHalf = month >= 1 && month <= 6;
    const bool ok1 = count(1, firstHalf ? month - 1 : 6, &out.h1);
    const bool ok2 = firstHalf ? true : count(7, month == 0 ? 12 : month - 1, &out.h2);
    Record card;
    bool found = false;
    QString why;
    const bool ok3 = puIlkKayit(cn,
                                QStringLiteral("SELECT fld_00_asgUcrVrgIstDbasiæ, fld_00_asgUcrVrgIstDbasi2æ FROM PRS_Isci01 "
                                               "WHERE Kodu = ?"),
                                {employeeCode}, &card, &found, &why);
    if (!ok1 || !ok2 || !ok3) {
        out.error = QStringLiteral("%1 kodlu personelin asgari ücret istisnası uygulanan ayları okunamadı. %2")
                        .arg(employeeCode, why);
        return out;
    }
    // The card's counts are added to the months found in the rows, so an employee with 2 carried
    // months and 3 exempted rows in the first half has 5.
    out.h1 += int(num(card, QStringLiteral("fld_00_asgUcrVrgIstDbasiæ")));
    out.h2 += int(num(card, QStringLiteral("fld_00_asgUcrVrgIstDbasi2æ")));
    out.ok = true;
    return out;
}

bool prAsgUcrIstisnaTutar(const ServiceDb::Connection &cn, const QString &employeeCode, int month, int puanNo,
                          const QString &tableText, double *gv, double *dv, QString *error,
                          quxor::MessageHistory *history)
{
    *gv = 0;
    *dv = 0;
    // The count covers months before this one. The current month is then added to its own
    // half-year, so a second timesheet of the same month arrives at the same table entry as the
    // first.
    IstisnaAySayi n = puAsgUcrIstisnaAySay(cn, employeeCode, month);
    if (!n.ok) {
        if (error)
            *error = n.error;
        return false;
    }
    (month <= 6 ? n.h1 : n.h2) += 1;
    // Having no table for the period is not an error: both amounts stay 0.
    if (tableText.trimmed().isEmpty())
        return true;
    GvIstisnaSatirlar rows;
    QString why;
    // An unreadable table is reported, but the call still succeeds with both exemptions at 0, so a
    // caller cannot tell this case from the return value.
    if (!puGvIstisnaOku(tableText, &rows, &why)) {
        const QString text = QStringLiteral("%1 kodlu personel, %2. ay: %3. Asgari ücret istisnası uygulanmadı.")
                                 .arg(employeeCode)
                                 .arg(month)
                                 .arg(why);
        if (history)
            history->add(text);
        else
            (void)qx::showMessage(text, QString(), qx::MsgOk, qx::IconExclamation);
        return true;
    }
    // The entry is found by the pair of counts. For month 9 with six exempted months in the first
    // half and two before it in the second, the pair is 6 and 3.
    const GvIstisnaDeger entry = rows.value({n.h1, n.h2});
    Record used;
    bool found = false;
    // The entry is the allowance for the whole month, shared by all timesheets. If it is 300 and
    // the others used 120, this one gets 180; if they used 300 or more, it gets 0. The current
    // timesheet is left out so that calculating it again does not count its own earlier use.
    if (!puIlkKayit(cn,
                    QStringLiteral("SELECT SUM( fld_00_gvIndirimæ ) AS gv, SUM( fld_00_dvIndirimæ ) AS dv FROM PRS_Puantaj "
                                   "WHERE ( [Personel Kodu] = ? ) AND ( [Ait Olduğu Ay] = ? ) "
                                   "AND ( COALESCE( [Puantaj No], 1 ) <> ? )"),
                    {employeeCode, month, puanNo}, &used, &found, &why)) {
        if (error)
            *error = QStringLiteral("%1 kodlu personelin diğer puantajlarındaki asgari ücret istisnası okunamadı: %2")
                         .arg(employeeCode, why);
        return false;
    }
    *gv = std::max(0.0, puYuvarla2(entry.gv - dbl(used, QStringLiteral("gv"))));
    *dv = std::max(0.0, puYuvarla2(entry.dv - dbl(used, QStringLiteral("dv"))));
    return true;
}

}  // namespace MdlPersonel
