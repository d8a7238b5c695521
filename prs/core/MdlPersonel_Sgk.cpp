/*
 * Works out the social security part of a timesheet row held in memory: the contribution bases,
 * the employee and employer shares, the unemployment shares, the missing days and the BES amount.
 * The main step clears its result fields, settles the missing days, reads two sets of rates, then
 * builds one base for the employee and one for the employer and turns both into shares. Rate
 * lookups join premium type ids from the common database to rate rows in the payroll database.
 * Results go into the row passed in; the one UPDATE issued here zeroes missing days on stored
 * timesheets, and it runs before the rates are read, so a later failure leaves it to the caller's
 * unit of work.
 */
#include "prs/core/MdlPersonel_Sgk.h"

#include "prs/core/MdlPersonel_Donem.h"
#include "prs/core/MdlPersonel_Tesvik.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTool.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/MessageHistory.h"

#include <QtCore/QDate>

#include <algorithm>
#include <cmath>

namespace MdlPersonel {

namespace {

QString fit25(const QString &s) { return mdlTool::TxtSpecialFormat(s, 25, 0, QStringLiteral("...")); }

// Trimmed, so a record with just one of the two names leaves no stray space.
QString joined(const Record &r)
{
    return (r.value(QStringLiteral("Adı")).toString() + QLatin1Char(' ') + r.value(QStringLiteral("Soyadı")).toString())
        .trimmed();
}

// The regime word of the active month: "after" from October 2008 on.
QString regime() { return pu5510after_bln() ? QStringLiteral("after") : QStringLiteral("before"); }

// A history takes the text in place of a message box, whatever the mode. Without one, the box
// appears in mode 0 alone and the other modes stay silent, so callers must still look at the
// returned status.
void tell(quxor::MessageHistory *history, int mode, const QString &text, int icon)
{
    if (history)
        history->add(text);
    else if (mode == 0)
        qx::showMessage(text, QString(), qx::MsgOk, icon);
}

}  // namespace

// Ends with a space because callers append the reason directly.
QString puSgkMesajOnEki(const Record &employer, const Record &employee)
{
    return QStringLiteral("Puantaj işlemleri    ") + fit25(joined(employer)) + QLatin1Char(' ') + fit25(joined(employee))
           + QLatin1Char(' ');
}

// Sums the rates of all premium types that match the kind and the regime of the active month, for
// one parameter row, insurance branch and timesheet number. `ok` is set on the last step, so each
// earlier return carries a reason instead of rates.
Oranlar prOranIscIsv(int kind, const ParamRow &param, const Record &employer, int branch, int puanNo)
{
    Oranlar out;
    const ServiceDb::Connection common = mdlQuxorDB::puCn_ado(2);
    const ServiceDb::Connection prs = mdlQuxorDB::puCn_ado(9);
    if (!common || !prs) {
        out.error = QStringLiteral("Prim oranları için ortak veri dosyaları açılamadı.");
        return out;
    }
    const QString word = kind == 0 ? QStringLiteral("sgk") : QStringLiteral("kaza");
    const QString when = regime();
    const ServiceDb::Rows types =
        ServiceDb::query(common,
                         QStringLiteral("SELECT RowId FROM PRS_XXSigortaPrimTip WHERE ( fld_00_5510æ LIKE ? ) "
                                        "AND ( fld_00_5510æ LIKE ? ) ORDER BY RowId"),
                         {QLatin1Char('%') + word + QLatin1Char('%'), QLatin1Char('%') + when + QLatin1Char('%')});
    // The branches that carry the accident premium in this regime; used at the end to decide
    // whether the employer's own accident rate is added.
    const ServiceDb::Rows kaza =
        ServiceDb::query(common,
                         QStringLiteral("SELECT RowId FROM PRS_XXSigortaKolTip WHERE ( fld_00_5510æ LIKE ? ) "
                                        "AND ( fld_00_5510æ LIKE ? ) ORDER BY RowId"),
                         {QStringLiteral("%kaza%"), QLatin1Char('%') + when + QLatin1Char('%')});
    if (!types.ok || !kaza.ok) {
        out.error = QStringLiteral("Sigorta kolu ve prim türleri okunamadı: ") + (types.ok ? kaza.error : types.error);
        return out;
    }
    const QString label = kind == 0 ? QStringLiteral("SGK") : QStringLiteral("işsizlik sigortası");
    const auto missing = [&] {
        return QStringLiteral("'%1' parametresinin %2 sigorta kolu (%3. puantaj) için %4 prim oranı tanımlı değil. Genel "
                              "Parametreler bölümünden tanımlayınız.")
            .arg(param.code)
            .arg(branch)
            .arg(puanNo)
            .arg(label);
    };
    // Stopping here also keeps the IN list below from being empty, which would not be valid SQL.
    if (types.rows.isEmpty()) {
        out.error = missing();
        return out;
    }
    QStringList marks;
    // The order must follow the question marks of the statement below: parameter row, timesheet
    // number, branch, then one value per premium type.
    QVariantList params{param.value(QStringLiteral("RowID")), puanNo, branch};
    for (const QVariantList &t : types.rows) {
        marks << QStringLiteral("?");
        params << t.at(0);
    }
    // COUNT of a column skips nulls while COUNT(*) does not, so comparing them reveals an empty
    // rate. SUM alone would skip it silently and give a rate that is too low.
    const ServiceDb::Rows rates = ServiceDb::query(
        prs,
        QStringLiteral("SELECT COUNT(*), COUNT( [Oranİşçi] ), COUNT( [Oranİşveren] ), SUM( [Oranİşçi] ) AS Out_Isci, "
                       "SUM( [Oranİşveren] ) AS Out_Isveren FROM PRS_ParametreDetayIsci WHERE ( ParamDetayID = ? ) "
                       "AND ( PuanNo = ? ) AND ( SigortaKolTip = ? ) AND ( SigortaPrimTip IN ( %1 ) )")
            .arg(marks.join(QStringLiteral(", "))),
        params);
    if (!rates.ok || rates.rows.isEmpty()) {
        out.error = QStringLiteral("Prim oranları okunamadı: ") + rates.error;
        return out;
    }
    const QVariantList &r = rates.rows.front();
    // No row, or a row whose rate is empty, is a rate not given: never 0.
    if (r.at(0).toInt() == 0 || r.at(1).toInt() < r.at(0).toInt() || r.at(2).toInt() < r.at(0).toInt()) {
        out.error = missing();
        return out;
    }
    out.employee = puYuvarla2(r.at(3).toDouble());
    out.employer = puYuvarla2(r.at(4).toDouble());
    if (kind == 0) {
        bool paysAccident = false;
        for (const QVariantList &k : kaza.rows)
            paysAccident = paysAccident || k.at(0).toInt() == branch;
        // The accident rate belongs to the employer, not to the parameter row. It is added after
        // the rounding and for kind 0 only; an empty value is an error, since counting it as 0
        // would understate the employer's share.
        if (paysAccident) {
            const QVariant accident = employer.value(QStringLiteral("İş Kazaları"));
            if (accident.isNull()) {
                out.error = QStringLiteral("İşverenin iş kazası prim oranı (İş Kazaları) tanımlı değil.");
                return out;
            }
            out.employer += accident.toDouble();
        }
    }
    out.ok = true;
    return out;
}

// The rate is a percentage and the base is capped but has no lower limit: base 12000, ceiling
// 10000, rate 14 gives 1400.
double prIscPayHesapla_dbl(double base, double ceiling, double rate) { return puYuvarla2(std::min(base, ceiling) * rate / 100); }

// `rate` is the employee and employer rates together. The total is taken on the base held between
// floor and ceiling, and what the employee pays is subtracted, so the employer bears the gap up to
// the floor. With base 800, floor 1000, rate 34.5 and employee share 112, the result is 345 - 112
// = 233.
double prIsvPayHesapla_dbl(double base, double floor, double ceiling, double rate, double employeeShare)
{
    const double held = base < floor ? floor : base > ceiling ? ceiling : base;
    return puYuvarla2(puYuvarla2(held * rate / 100) - employeeShare);
}

// Missing days are the window's days less the insured days of this row and of the employee's other
// timesheets with the same month, branch and law. `Eksik Gün` is written only when positive, so
// the caller must have cleared it beforehand.
bool prEksikGunHesapla(Record &row, const Record &, double start, double end, const ServiceDb::Connection &cn,
                       QString *error)
{
    const int n = prPencereGunSay_int(start, end, 2);
    const qint64 d = num(row, QStringLiteral("SSK Gün"));
    // Thirty insured days count as a full month: a 31-day window with 30 insured days has nothing
    // missing.
    if (n - d > 0 && d < 30) {
        const QString code = row.value(QStringLiteral("Personel Kodu")).toString();
        // Dates are day numbers counted from 30 December 1899; 45000 is 15 March 2023, so the
        // month is 3.
        const int month = QDate(1899, 12, 30).addDays(qint64(start)).month();
        const int branch = int(num(row, QStringLiteral("Sigorta Kolu")));
        const int law = int(num(row, QStringLiteral("İndirim Kanunu")));
        const int puanNo = puPuanNo(row);
        const Count other = puPuanGunTplm_int(cn, QStringLiteral("SSK Gün"), code, month, puanNo, branch, law);
        bool ok = false;
        // A day sum of 0 cannot tell whether other timesheets exist, so they are counted
        // separately. COALESCE reads a missing number as 1, as puPuanNo does.
        const QVariant others =
            ServiceDb::value(cn,
                             QStringLiteral("SELECT COUNT(*) FROM PRS_Puantaj WHERE ( [Personel Kodu] = ? ) AND "
                                            "( [Ait Olduğu Ay] = ? ) AND ( COALESCE( [Puantaj No], 1 ) <> ? ) AND "
                                            "( [Sigorta Kolu] = ? ) AND ( [İndirim Kanunu] = ? )"),
                             {code, month, puanNo, branch, law}, 0, 0, &ok);
        if (!other.ok || !ok) {
            if (error)
                *error = other.ok ? QStringLiteral("Diğer puantajlar okunamadı.") : other.error;
            return false;
        }
        // The total is carried by this row alone, so the stored values are zeroed to keep the same
        // days from being counted twice.
        if (others.toInt() > 0) {
            // One statement at a nested level of the caller's unit of work.
            ServiceDb::Transaction t(cn);
            QString err;
            if (!t.isActive()
                || !ServiceDb::exec(cn,
                                    QStringLiteral("UPDATE PRS_Puantaj SET [Eksik Gün] = 0 WHERE ( [Personel Kodu] = ? ) "
                                                   "AND ( [Ait Olduğu Ay] = ? ) AND ( [Sigorta Kolu] = ? )"),
                                    {code, month, branch}, &err)
                || !t.commit()) {
                // `err` is filled by a failing statement; when the transaction does not start or
                // commit it stays empty and the transaction's own error is used.
                if (error)
                    *error = QStringLiteral("Diğer puantajların eksik günleri sıfırlanamadı: ")
                             + (err.isEmpty() ? t.error() : err);
                return false;
            }
        }
        // With a 30-day window, 10 insured days here and 15 on the others, 5 days are missing.
        if (n - d - other.value > 0)
            row.insert(QStringLiteral("Eksik Gün"), n - d - other.value);
    }
    // With no day missing, a reason left from an earlier calculation no longer applies.
    if (d == n)
        row.insert(QStringLiteral("Eksik Gün Nedeni"), 0);
    return true;
}

// Fills the row's contribution fields from its days, wage and extras. Written means the row holds
// a result, possibly all zeros; Refused means negative days; Failed carries the reason in `error`.
// Mode 2 works from the bare wage: overtime, extras, deductions and BES are left out. Fields set
// before a failure stay in the row.
SgkAdim prRsIsleSgk_bln(Record &row, const ParamRow &param, const Record &employee, const Record &employer,
                        double start, double end, const ServiceDb::Connection &cn, quxor::MessageHistory *history,
                        int mode)
{
    QX_TRACE("MdlPersonel", "prRsIsleSgk_bln");
    SgkAdim out;
    const QString prefix = puSgkMesajOnEki(employer, employee);
    const auto fail = [&](const QString &why) {
        out.status = SgkAdim::Failed;
        out.error = why;
        tell(history, mode, prefix + why, qx::IconCritical);
        return out;
    };
    const double hours = param.dailyHours > 0 ? param.dailyHours : 1;
    // Cleared before any early return, so a recalculated row never keeps old amounts.
    for (const char *f : {"SSK Birim", "SSK Matrahı", "SSK İşçi Payı", "SSK Matrahı İş Kaza", "SSK İşveren Payı",
                          "SSK Yalın Ücret", "SSK Prim İkramiye", "İşsizlik İşçi Payı", "İşsizlik İşveren Payı",
                          "Eksik Gün", "BES Tutar"})
        row.insert(QString::fromUtf8(f), 0.0);
    const int branch = int(num(row, QStringLiteral("Sigorta Kolu")));
    // Without an insurance branch no contribution is due, and the zeros above are the result.
    if (branch <= 0) {
        out.status = SgkAdim::Written;
        return out;
    }
    QString err;
    // The short circuit matters: when the law check fails, the missing days are not settled and no
    // stored timesheet is touched.
    if (!prIndirimKanunKontrol(row, &err) || !prEksikGunHesapla(row, employee, start, end, cn, &err))
        return fail(err);
    const double sskGun = dbl(row, QStringLiteral("SSK Gün"));
    if (dbl(row, QStringLiteral("Normal Gün")) < 0 || sskGun < 0) {
        if (history)
            history->add(prefix + QStringLiteral("Puantaj değerleri hatalı"));
        out.status = SgkAdim::Refused;
        return out;
    }
    // Also keeps the division by the insured days further down from meeting a zero.
    if (sskGun == 0) {
        row.insert(QStringLiteral("Normal Gün"), 0);
        out.status = SgkAdim::Written;
        return out;
    }
    const int puanNo = puPuanNo(row);
    const Oranlar sgk = prOranIscIsv(0, param, employer, branch, puanNo);
    if (!sgk.ok)
        return fail(sgk.error);
    const Oranlar issiz = prOranIscIsv(1, param, employer, branch, puanNo);
    if (!issiz.ok)
        return fail(issiz.error);
    const QVariant floorV = param.value(QStringLiteral("SSK Taban")), ceilV = param.value(QStringLiteral("SSK Tavan"));
    if (floorV.isNull() || ceilV.isNull())
        return fail(QStringLiteral("'%1' parametresinde SSK %2 tutarı tanımlı değil.")
                        .arg(param.code, floorV.isNull() ? QStringLiteral("Taban") : QStringLiteral("Tavan")));
    // The monthly limits are scaled to the insured days at a thirtieth per day: a floor of 6000
    // over 10 days gives 2000. L is the floor and C the ceiling from here on.
    const double L = puYuvarla2(sskGun * (floorV.toDouble() / 30));
    const double C = puYuvarla2(sskGun * (ceilV.toDouble() / 30));
    const QVariant unitV = row.value(QStringLiteral("Ücret Tipi"));
    // A missing or zero wage unit counts as daily.
    const int unit = unitV.isNull() || unitV.toInt() == 0 ? 2 : unitV.toInt();
    const double W = puUcretTipCevirTutar_dbl(dbl(row, QStringLiteral("Birim Ücret")), unit, 2, hours);
    const double P = prUcretliGunTplm_dbl(row);
    // A is the employee's base, from paid days alone. B is the employer's, from the larger of paid
    // and insured days and never under the floor. With 8 paid days, 10 insured days, a daily wage
    // of 150 and L 2000, A is 1200 and B is 2000.
    double A = puYuvarla2(P * W);
    double B = std::max(puYuvarla2(std::max(P, sskGun) * W), L);
    if (mode != 2) {
        double overtime = 0;
        for (const char *f : {"Mesai Normal Hakediş", "Mesai Ücretli İzin Hakediş", "Mesai Hafta Tatil Hakediş",
                              "Mesai Genel Tatil Hakediş", "Mesai Yıllık İzin Hakediş"})
            overtime += dbl(row, QString::fromUtf8(f));
        A = std::min(puYuvarla2(A + overtime), C);
        B = std::min(puYuvarla2(B + overtime), C);
        // Stored before the extras are added, so it holds wage and overtime only.
        row.insert(QStringLiteral("SSK Yalın Ücret"), B);
    }
    double X = 0;
    if (mode != 2) {
        const QVariant mealFree = param.value(QStringLiteral("Günlük Yemek Muafiyeti (SSK)"));
        const QVariant eduFree = param.value(QStringLiteral("Aylık Eğitim Öğretim Muafiyeti (SSK)"));
        const double mealDaily = dbl(row, QStringLiteral("Günlük Yemek Bedeli"));
        const double education = dbl(row, QStringLiteral("Eğitim Öğretim Tazminatı"));
        // An exemption the parameters do not hold is not counted as 0 when
        // the row pays what it would exempt.
        if (mealDaily > 0 && mealFree.isNull())
            return fail(QStringLiteral("'%1' parametresinde günlük yemek muafiyeti (SSK) tanımlı değil.").arg(param.code));
        if (education > 0 && eduFree.isNull())
            return fail(QStringLiteral("'%1' parametresinde aylık eğitim öğretim muafiyeti (SSK) tanımlı değil.")
                            .arg(param.code));
        // The exemption applies per day and part days are dropped: 60 a day with 40 exempt over
        // 20.5 days leaves 20 * 20 = 400.
        const double meal = puYuvarla2(std::max(0.0, mealDaily - mealFree.toDouble())
                               * std::trunc(dbl(row, QStringLiteral("Yemek Gün Sayısı"))));
        const double edu = education - eduFree.toDouble();
        const double extra = puEkOdemeTplm_dbl(EkSsk, row.value(QStringLiteral("grd_EkodeListe")).toString(), row);
        // A tenth of the scaled floor is exempt: with L 2000, an allowance of 500 counts for 300.
        const double family = puYuvarla2(dbl(row, QStringLiteral("Aile (Eş) Yardımı")) - 0.10 * L);
        const Count children = puCocukSayisi(cn, row.value(QStringLiteral("Personel Kodu")).toString());
        if (!children.ok)
            return fail(children.error);
        // Each counted child exempts 2 percent of the scaled floor: with L 2000 and two children,
        // 100 counts for 20.
        const double child = puYuvarla2(dbl(row, QStringLiteral("Çocuk Yardımı")) - double(children.value) * 0.02 * L);
        // A negative part is an allowance below its exemption; skipping it keeps the unused
        // exemption from reducing the other parts.
        for (double part : {meal, edu, extra, family, child})
            if (part > 0)
                X += part;
        X = puYuvarla2(X);
    }
    // The wage fills the ceiling first and the extras get what room is left: with C 15000, B 14000
    // and X 1800, X becomes 1000.
    if (B > C) {
        B = C;
        X = 0;
    } else if (B + X > C) {
        X = puYuvarla2(C - B);
    }
    if (A > C)
        A = C;
    else if (A + X > C)
        X = puYuvarla2(C - A);
    A = puYuvarla2(A + X);
    B = puYuvarla2(B + X);
    row.insert(QStringLiteral("SSK Prim İkramiye"), X);
    double S = std::max(A, B);
    if (mode != 2) {
        const Amount ded = prEkKesintiTplm_dbl(EkSsk, row, cn);
        if (!ded.ok)
            return fail(ded.error);
        // Deductions lower the recorded base, never below 0. The shares below are still taken from
        // A and B.
        S = std::max(0.0, puYuvarla2(S - ded.value));
    }
    row.insert(QStringLiteral("SSK Matrahı"), S);
    if (mode != 2 && dbl(row, QStringLiteral("BES Oran")) > 0) {
        // Cut to a whole amount, not rounded: 3 percent of 12345.67 gives 370.
        if (S > 0)
            row.insert(QStringLiteral("BES Tutar"), std::trunc(dbl(row, QStringLiteral("BES Oran")) * S / 100));
        // A missing birth date counts as day 0, so its 45th birthday is long past.
        const QDate born = QDate(1899, 12, 30).addDays(num(employee, QStringLiteral("Doğum Tarihi")));
        // Reaching 45 by the end of the window only produces a notice; the amount stands.
        if (QDate(1899, 12, 30).addDays(qint64(end)) >= born.addYears(45)) {
            if (history)
                history->add(prefix + QStringLiteral("45 yaşından büyük."));
            else if (mode == 0)
                qx::showMessage(prefix + QStringLiteral(" 45 yaşından büyük."), QString(), qx::MsgOk, qx::IconCritical);
        }
    }
    row.insert(QStringLiteral("SSK Birim"), puYuvarla2(S / sskGun));
    const double employeeShare = prIscPayHesapla_dbl(A, C, sgk.employee);
    row.insert(QStringLiteral("SSK İşçi Payı"), employeeShare);
    // Takes both rates together because the function subtracts the employee's share from the
    // total.
    double employerShare = prIsvPayHesapla_dbl(B, L, C, sgk.employee + sgk.employer, employeeShare);
    double J = 0;
    // In the earlier regime, except for branch 2, leave pay bears no accident premium: the
    // employer's share drops by that rate on J, and the accident base by J itself. Otherwise J
    // stays 0 and the accident base equals S.
    if (regime() == QLatin1String("before") && branch != 2) {
        J = dbl(row, QStringLiteral("Ücretli İzin Hakediş")) + dbl(row, QStringLiteral("Yıllık İzin Hakediş"));
        employerShare = puYuvarla2(employerShare - puYuvarla2(dbl(employer, QStringLiteral("İş Kazaları")) * J / 100));
    }
    row.insert(QStringLiteral("SSK İşveren Payı"), employerShare);
    row.insert(QStringLiteral("SSK Matrahı İş Kaza"), puYuvarla2(S - J));
    // Unemployment uses the same bases and limits with its own rates.
    const double ue = prIscPayHesapla_dbl(A, C, issiz.employee);
    row.insert(QStringLiteral("İşsizlik İşçi Payı"), ue);
    row.insert(QStringLiteral("İşsizlik İşveren Payı"), prIsvPayHesapla_dbl(B, L, C, issiz.employee + issiz.employer, ue));
    out.status = SgkAdim::Written;
    return out;
}

}  // namespace MdlPersonel
