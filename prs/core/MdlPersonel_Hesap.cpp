/*
 * Calculates one timesheet row of an employee from days and hours to gross, deductions and net,
 * and finds the gross wage that yields an agreed net. puPuanRsIsle_bln runs numbered steps on the
 * row in place: each step reads fields that earlier ones have capped or filled, so their order
 * matters. The employee, employer and parameter records are read once into a shared HesapKayitlari
 * and reused by later calls with the same object. prNet2brut_dbl calls that calculation repeatedly
 * on a scratch row until the daily net meets its target. The `mode` argument decides which parts
 * of the calculation run.
 */
#include "prs/core/MdlPersonel_Hesap.h"

#include "prs/core/MdlPersonel_Agi.h"
#include "prs/core/MdlPersonel_Hizmet.h"
#include "prs/core/MdlPersonel_Sgk.h"
#include "prs/core/MdlPersonel_Tesvik.h"
#include "prs/core/MdlPersonel_Vergi.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTool.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/MessageHistory.h"

#include <QtCore/QDate>

#include <algorithm>
#include <cmath>

namespace MdlPersonel {

namespace {

QString hsFit25(const QString &s) { return mdlTool::TxtSpecialFormat(s, 25, 0, QStringLiteral("...")); }

// Trimming drops the joining blank when either the name or the surname is empty.
QString hsName(const Record &r)
{
    return (r.value(QStringLiteral("Adı")).toString() + QLatin1Char(' ') + r.value(QStringLiteral("Soyadı")).toString())
        .trimmed();
}

// Two digits with a leading zero, so month 3 gives "03", the form used in the monthly column
// names.
QString hsMM(int month) { return QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')); }

// The row's fields by their kind in PRS_Puantaj, for the clearing of a row
// without days.
bool hsKeptWhenCleared(const QString &name)
{
    static const QStringList kept{QStringLiteral("Aile (Eş) Yardımı"), QStringLiteral("Çocuk Yardımı"),
                                  QStringLiteral("Kasa Tazminatı"),    QStringLiteral("Eğitim Öğretim Tazminatı"),
                                  QStringLiteral("Kıdem Tazminatı"),   QStringLiteral("İhbar Tazminatı")};
    for (const QString &k : kept)
        if (name.compare(k, Qt::CaseInsensitive) == 0)
            return true;
    // The prefix test keeps every extra payment column, however many the row has.
    return name.startsWith(QLatin1String("EkOdeme"), Qt::CaseInsensitive);
}

// Resets a row in which no day is entered. Values are overwritten in place and no key is added or
// removed, so the iterator stays valid through the loop. The lists are tested in order and the
// first match decides. The wage type and insurance branch survive, while the unit wage falls to
// the last branch and becomes 0.
void hsClearWithoutDays(Record &row)
{
    // 32-bit fields: only these four go to 0; 16-bit fields: all but the
    // month and the timesheet number; text and flags stay.
    static const QStringList longs{QStringLiteral("Sigorta Kolu"), QStringLiteral("İndirim Kanunu"),
                                   QStringLiteral("Eksik Gün"), QStringLiteral("Eksik Gün Nedeni"),
                                   QStringLiteral("Genel Tatil Gün"), QStringLiteral("Çalışma Günü"),
                                   QStringLiteral("Ücret Tipi"), QStringLiteral("Sakatlık İndirim Tipi"),
                                   QStringLiteral("RowID")};
    static const QStringList longsCleared{QStringLiteral("Eksik Gün"), QStringLiteral("İndirim Kanunu"),
                                          QStringLiteral("Çalışma Günü"), QStringLiteral("Genel Tatil Gün")};
    static const QStringList shorts{QStringLiteral("Ait Olduğu Ay"), QStringLiteral("Puantaj No"),
                                    QStringLiteral("Normal Gün"), QStringLiteral("Hafta Tatil Gün"),
                                    QStringLiteral("Yıllık İzin Gün"), QStringLiteral("Ücretli İzin Gün"),
                                    QStringLiteral("Ücretsiz İzin Gün"), QStringLiteral("Yemek Gün Sayısı"),
                                    QStringLiteral("SSK Gün")};
    static const QStringList other{QStringLiteral("Personel Kodu"), QStringLiteral("grd_EkodeListe"),
                                   QStringLiteral("fld_str_turKodæ"), QStringLiteral("Gelir Vergisine Tabi"),
                                   QStringLiteral("Damga Vergisine Tabi")};
    const auto in = [](const QStringList &l, const QString &n) {
        return std::any_of(l.cbegin(), l.cend(), [&](const QString &x) { return x.compare(n, Qt::CaseInsensitive) == 0; });
    };
    for (auto it = row.begin(); it != row.end(); ++it) {
        const QString &n = it.key();
        if (in(other, n))
            continue;
        if (in(longs, n)) {
            if (in(longsCleared, n))
                it.value() = 0;
        } else if (in(shorts, n)) {
            if (n.compare(QStringLiteral("Ait Olduğu Ay"), Qt::CaseInsensitive) != 0
                && n.compare(QLatin1String("Puantaj No"), Qt::CaseInsensitive) != 0)
                it.value() = 0;
        } else if (!hsKeptWhenCleared(n) && it.value().typeId() != QMetaType::QString
                   && it.value().typeId() != QMetaType::Bool) {
            // A column named in none of the lists ends here unless it holds text or a flag. A new
            // numeric column that must survive the clearing therefore has to be added to one of
            // the lists or to hsKeptWhenCleared.
            it.value() = 0.0;
        }
    }
}

}  // namespace

// Adds allowances and extra payments to the gross stored in the row, which must still be the bare
// wage and overtime. Calling it again after its result has been stored in "Brüt Kazanç" would
// count the allowances twice. In mode 2 the stored gross is only rounded. A year of 0 or less
// stands for the active year.
double prBrutKazancTplm_dbl(const Record &row, int mode, int year)
{
    if (year <= 0)
        year = mdlQuxorDB::puYil_int();
    double g = dbl(row, QStringLiteral("Brüt Kazanç"));
    if (mode != 2) {
        for (const char *f : {"Aylık Yemek Bedeli", "Kıdem Tazminatı", "İhbar Tazminatı", "Kasa Tazminatı",
                              "Eğitim Öğretim Tazminatı", "Aile (Eş) Yardımı", "Çocuk Yardımı"})
            g += dbl(row, QString::fromUtf8(f));
        // The set of extra payment kinds that enter the gross changes with the year 2022.
        const int kinds = puYil2022Sonrasi_bln(QVariant::fromValue(qint16(year))) ? 15 : 7;
        g += puEkOdemeTplm_dbl(kinds, row.value(QStringLiteral("grd_EkodeListe")).toString(), row);
    }
    return puYuvarla2(g);
}

// Sums the two taxes and the employee's two premium shares as they stand in the row, so it is
// valid only after the premium and tax steps. "BES Tutar" is left out in mode 2.
double prYasalKesintiTplm_dbl(const Record &row, int mode)
{
    double d = dbl(row, QStringLiteral("Gelir Vergisi")) + dbl(row, QStringLiteral("Damga Vergisi"))
               + dbl(row, QStringLiteral("SSK İşçi Payı")) + dbl(row, QStringLiteral("İşsizlik İşçi Payı"));
    if (mode != 2)
        d += dbl(row, QStringLiteral("BES Tutar"));
    return puYuvarla2(d);
}

// Recalculates the row in place. Fields are written as the steps go on, so a false return leaves
// the row partly recalculated. Mode 0 alone checks the occupation code, mode 1 is for the
// incentive step's copy, and mode 2 leaves out overtime, allowances, "BES Tutar" and extra
// deductions. `records` may arrive partly open: what is marked open is used without being read
// again, so its employee must be the one named in the row.
bool puPuanRsIsle_bln(Record &row, int mode, HesapKayitlari &records, const ServiceDb::Connection &cn,
                      quxor::MessageHistory *history, QString *error)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!cn)
        return fail(QStringLiteral("Puantaj hesabı için işveren yılı dosyası açık değil."));
    const int year = mdlQuxorDB::puYil_int();
    const int activeMonth = MdlQuxorGenel::MinMaxDate().month;

    // 1-2: the row and the records.
    const int puanNo = puPuanNo(row);
    const QString code = row.value(QStringLiteral("Personel Kodu")).toString();
    // These fields are cleared first so that amounts of an earlier calculation of the same row do
    // not carry over.
    for (const char *f : {"Yıllık GV Matrah Toplamı", "GV Terkin Tutar", "SSK Terkin Tutar"})
        row.insert(QString::fromUtf8(f), 0.0);
    QString why;
    // The open flag is set only after a successful read, so a failed call leaves the record to be
    // read again next time.
    if (!records.employeeOpen) {
        bool found = false;
        if (!puIlkKayit(cn, QStringLiteral("SELECT * FROM QUERY_Isci WHERE Kodu = ?"), {code}, &records.employee, &found,
                        &why))
            return fail(QStringLiteral("%1 kodlu personelin kartı okunamadı: %2").arg(code, why));
        if (!found)
            return fail(QStringLiteral("%1 kodlu personelin kartı bulunamadı.").arg(code));
        records.employeeOpen = true;
    }
    if (!records.employerOpen) {
        bool found = false;
        if (!puIlkKayit(cn, QStringLiteral("SELECT TOP 1 * FROM PRS_Firma"), {}, &records.employer, &found, &why) || !found)
            return fail(QStringLiteral("İşveren bilgileri (PRS_Firma) okunamadı. ") + why);
        records.employerOpen = true;
    }
    Record &employee = records.employee;
    const Record &employer = records.employer;

    // 3: the occupation code.
    if (mode == 0) {
        // A failed lookup and an unknown code are told apart: the first returns the lookup's own
        // error, while a count of 0 means the code is not known. The unknown code is reported in
        // the history if there is one and in a message box otherwise, and the calculation stops in
        // both cases.
        const Count known = prPuanMeslekKodCheck_int(num(employee, QStringLiteral("Meslek Kodu (İşkur)")));
        if (!known.ok)
            return fail(known.error);
        if (known.value == 0) {
            if (history)
                history->add(hsFit25(hsName(employer)) + QLatin1Char(' ')
                             + hsFit25(hsName(employee) + QStringLiteral(" (%1.puantaj)").arg(puanNo)) + QLatin1Char(' ')
                             + QStringLiteral("Meslek kodu hatalı"));
            else
                (void)qx::showMessage(QStringLiteral("Meslek Kodu Hatalı!"), QString(), qx::MsgOk, 0);
            return fail(QStringLiteral("Meslek Kodu Hatalı!"));
        }
    }

    // 4: a row without days keeps only its allowances and extra payments.
    if (num(row, QStringLiteral("Eksik Gün Nedeni")) != 1) {
        bool none = true;
        for (const char *f : {"Normal Gün", "Ücretsiz İzin Gün", "Genel Tatil Gün", "Hafta Tatil Gün", "Ücretli İzin Gün",
                              "Yıllık İzin Gün"})
            none = none && num(row, QString::fromUtf8(f)) == 0;
        if (none)
            hsClearWithoutDays(row);
    }

    // 5: the parameter row of the window's first day and the timesheet.
    if (!records.paramOpen) {
        // The timesheet number takes part in the choice of parameter row, so an open
        // `records.param` should be reused only for the timesheet it was read for.
        records.param = puParamRsOpen_ado(double(MdlQuxorGenel::MinMaxDate().minDate), QString(), ServiceDb::DbRef(cn), puanNo);
        if (records.param.status == ParamRow::Failed)
            return fail(records.param.error);
        if (records.param.status == ParamRow::None)
            return fail(puParamYokMesaj_str(hsName(employer), year, activeMonth));
        records.paramOpen = true;
    }
    const ParamRow &param = records.param;
    // Values of zero or below are replaced by 1 so that the wage conversions never receive them as
    // the hours of a day.
    const double hours = param.dailyHours > 0 ? param.dailyHours : 1;
    const QVariant minWageV = param.value(QStringLiteral("Asgari Ücret"));
    if (minWageV.isNull())
        return fail(QStringLiteral("'%1' parametresinde asgari ücret tanımlı değil. Genel Parametreler bölümünden "
                                   "tanımlayınız.")
                        .arg(param.code));
    const double minWage = minWageV.toDouble();

    // 6-8: the employment window, weekly rest and normal days.
    const double start = prIsciTarih_lng(employee, QStringLiteral("date1"));
    const double end = prIsciTarih_lng(employee, QStringLiteral("date2"));
    // Dates are day numbers counted from 30 December 1899, so 45292 is 1 January 2024.
    const int month = QDate(1899, 12, 30).addDays(qint64(start)).month();
    const Count rest = puHftTatilGunCount_int(start, end, cn);
    if (!rest.ok)
        return fail(rest.error);
    const Count restOther = puPuanGunTplm_int(cn, QStringLiteral("Hafta Tatil Gün"), code, month, puanNo);
    if (!restOther.ok)
        return fail(restOther.error);
    // The rest days of the employment window are shared among the month's timesheets. With 4 in
    // the window and 1 on other timesheets, an entry of 5 is cut to 3. The cap only lowers an
    // entry, and the lower bound of 0 stops an overdrawn month from giving negative days.
    const qint64 restMax = std::max<qint64>(0, rest.value - restOther.value);
    if (num(row, QStringLiteral("Hafta Tatil Gün")) > restMax)
        row.insert(QStringLiteral("Hafta Tatil Gün"), restMax);
    const Count sskOther = puPuanGunTplm_int(cn, QStringLiteral("SSK Gün"), code, month, puanNo);
    if (!sskOther.ok)
        return fail(sskOther.error);
    // prNormalGun_int receives the row with its rest days already capped, so this limit has to
    // follow that step. The insured days of the other timesheets are taken off the result.
    const qint64 normalMax = std::max<qint64>(0, prNormalGun_int(row, employee, start, end) - sskOther.value);
    if (num(row, QStringLiteral("Normal Gün")) > normalMax)
        row.insert(QStringLiteral("Normal Gün"), normalMax);
    // Meal days are compared with the normal days after their cap: if those were cut from 26 to
    // 20, then 22 meal days become 20.
    if (num(row, QStringLiteral("Yemek Gün Sayısı")) > num(row, QStringLiteral("Normal Gün")))
        row.insert(QStringLiteral("Yemek Gün Sayısı"), num(row, QStringLiteral("Normal Gün")));

    // 9-10: paid days and the hourly floor of insured rows (the minimum wage
    // over 30 days of 24 hours).
    double paid = prUcretliGunTplm_dbl(row);
    const int unit = int(num(row, QStringLiteral("Ücret Tipi")));
    const bool insured = num(row, QStringLiteral("Sigorta Kolu")) >= 1;
    // Stays 0 for a row that is uninsured or has no paid days, and the overtime pay of step 14 is
    // built on it.
    double hourly = 0;
    // A row without paid days pays nothing: its wage is not raised either.
    if (insured && paid > 0) {
        // A monthly minimum of 7200 gives 7200 / (30 * 24) = 10 an hour, so an hourly wage of 8 is
        // raised to 10. The raised wage goes back into the row in the row's own unit, which is how
        // prNet2brut_dbl notices that its trial wage was changed.
        const double hourlyMin = puUcretTipCevirTutar_dbl(minWage, 4, 1, 24);
        hourly = puUcretTipCevirTutar_dbl(dbl(row, QStringLiteral("Birim Ücret")), unit, 1, hours);
        if (hourlyMin > hourly) {
            hourly = hourlyMin;
            row.insert(QStringLiteral("Birim Ücret"), puUcretTipCevirTutar_dbl(hourly, 1, unit, hours));
        }
    }
    // Read back from the row because the floor may just have raised it.
    const double wage = dbl(row, QStringLiteral("Birim Ücret"));

    // 11-12: the earnings that round the social-security days.
    double earnings = 0;
    if (mode == 2) {
        earnings = wage;
    } else if (!insured) {
        earnings = puUcretTipCevirTutar_dbl(wage, unit, 4, hours);
    } else {
        KazancGirdi in;
        in.unitWage = wage;
        in.unit = unit;
        const char *overtime[] = {"Mesai Normal", "Mesai Ücretli İzin", "Mesai Hafta Tatil", "Mesai Genel Tatil",
                                  "Mesai Yıllık İzin"};
        for (int k = 0; k < 5; ++k)
            in.hours[k] = dbl(row, QString::fromUtf8(overtime[k]));
        in.monthlyMeal = dbl(row, QStringLiteral("Aylık Yemek Bedeli"));
        in.education = dbl(row, QStringLiteral("Eğitim Öğretim Tazminatı"));
        in.paidDays = paid;
        in.sskExtras = puEkOdemeTplm_dbl(EkSsk, row.value(QStringLiteral("grd_EkodeListe")).toString(), row);
        in.family = dbl(row, QStringLiteral("Aile (Eş) Yardımı"));
        in.child = dbl(row, QStringLiteral("Çocuk Yardımı"));
        const Amount e = puMtrhEtklynKzncSsk_dbl(in, param, cn, code);
        if (!e.ok)
            return fail(e.error);
        earnings = e.value;
    }
    // Uninsured rows take their paid days unchanged. For insured rows the earnings are weighed
    // against the contribution floor of the parameter row, which therefore must be defined.
    if (!insured) {
        row.insert(QStringLiteral("SSK Gün"), paid);
    } else {
        const QVariant floorV = param.value(QStringLiteral("SSK Taban"));
        if (floorV.isNull())
            return fail(QStringLiteral("'%1' parametresinde SSK Taban tutarı tanımlı değil.").arg(param.code));
        row.insert(QStringLiteral("SSK Gün"), puCalisGun2sskGun_int(paid, earnings, floorV.toDouble()));
    }

    // 13: the daily wage by the earnings method.
    const QVariant methodV = employee.value(QStringLiteral("Kazanç Hesaplama Tipi"));
    // An employee without a method is treated as method 1. A value other than 1 or 2 leaves the
    // daily wage at 0, and with it all day pay.
    const int method = methodV.isNull() ? 1 : methodV.toInt();
    double daily = 0;
    if (method == 2) {
        // A monthly wage is spread over the calendar days of the month: 31000 in a month of 31
        // days gives 1000 a day.
        daily = unit == 4 ? wage / QDate(1899, 12, 30).addDays(MdlQuxorGenel::MinMaxDate().maxDate).day()
                          : puUcretTipCevirTutar_dbl(wage, unit, 2, hours);
    } else if (method == 1) {
        daily = puUcretTipCevirTutar_dbl(wage, unit, 2, hours);
        // A full insured month pays 30 days whatever its real length. This changes only the worked
        // days and the gross below, since the insured days are already settled.
        if (num(row, QStringLiteral("SSK Gün")) == 30)
            paid = 30;
    }

    // 14: overtime, but in mode 2.
    double overtimeTotal = 0;
    if (mode != 2) {
        // The index picks both the field and the multiplier, so the order of these names must
        // agree with the numbering prMesaiCarpan_dbl expects. For example, 10 hours at an hourly
        // 12 with a multiplier of 1.5 give 10 * 18 = 180.
        const char *hoursField[] = {"Mesai Normal", "Mesai Ücretli İzin", "Mesai Hafta Tatil", "Mesai Genel Tatil",
                                    "Mesai Yıllık İzin"};
        for (int k = 0; k < 5; ++k) {
            const double pay =
                puYuvarla2(dbl(row, QString::fromUtf8(hoursField[k])) * (hourly * prMesaiCarpan_dbl(k, employee, param)));
            row.insert(QString::fromUtf8(hoursField[k]) + QStringLiteral(" Hakediş"), pay);
            overtimeTotal += pay;
        }
    }

    // 15: day pay.
    for (const auto &[days, pay] : {std::pair{"Normal Gün", "Normal Hakediş"}, std::pair{"Hafta Tatil Gün", "Hafta Tatil Hakediş"},
                                    std::pair{"Genel Tatil Gün", "Genel Tatil Hakediş"},
                                    std::pair{"Yıllık İzin Gün", "Yıllık İzin Hakediş"},
                                    std::pair{"Ücretli İzin Gün", "Ücretli İzin Hakediş"}})
        row.insert(QString::fromUtf8(pay), puYuvarla2(dbl(row, QString::fromUtf8(days)) * daily));
    row.insert(QStringLiteral("Aylık Yemek Bedeli"),
               puYuvarla2(dbl(row, QStringLiteral("Günlük Yemek Bedeli")) * dbl(row, QStringLiteral("Yemek Gün Sayısı"))));
    row.insert(QStringLiteral("Çalışma Günü"), qint64(std::llround(paid)));
    // For now the gross holds day pay and overtime only. The allowances are added in step 17,
    // after the premium and tax steps have seen the row in this state.
    row.insert(QStringLiteral("Brüt Kazanç"), puYuvarla2(paid * daily) + overtimeTotal);

    // 16: premiums, income tax, stamp tax.
    const SgkAdim sgk = prRsIsleSgk_bln(row, param, employee, employer, start, end, cn, history, mode);
    if (sgk.status == SgkAdim::Refused)
        return fail(puSgkMesajOnEki(employer, employee) + QStringLiteral("Puantaj değerleri hatalı"));
    if (sgk.status == SgkAdim::Failed)
        return fail(sgk.error);
    // The stamp tax runs only if the income tax succeeded, so `why` holds the message of the step
    // that stopped.
    if (!prPuanRsIsleGv_bln(row, param, employee, cn, &why, mode, year, activeMonth)
        || !prPuanRsIsleDv_bln(row, param, cn, &why, year, activeMonth))
        return fail(why);

    // 17-20: the full gross, the deductions, the allowance of the years up to 2021.
    const double gross = prBrutKazancTplm_dbl(row, mode, year);
    // From here on "Brüt Kazanç" includes the allowances and extra payments.
    row.insert(QStringLiteral("Brüt Kazanç"), gross);
    const double deductions = prYasalKesintiTplm_dbl(row, mode);
    if (!puYil2022Sonrasi_bln(QVariant::fromValue(qint16(year)))) {
        // An interim amount, replaced at the end once the final net is known.
        row.insert(QStringLiteral("Net Ödenen Tutar"),
                   dbl(row, QStringLiteral("Asgari Geçim İndirimi")) + dbl(row, QStringLiteral("Net Ücret")));
        if (mode == 0 && !prAgiYamaIsle(row, gross, deductions, param, employer, cn, &why, year, activeMonth, history))
            return fail(why);
        // A copy the incentive step recalculates is never saved: its
        // allowance does not reach the card.
        if (mode != 1) {
            // A column name cannot be a bound parameter, so it is put into the statement as text.
            // It is built from the month number alone, "AGİ Tutar 03" in March, while the amount
            // and the employee code are bound.
            const QString column = QStringLiteral("AGİ Tutar ") + hsMM(activeMonth);
            const double allowance = dbl(row, QStringLiteral("Asgari Geçim İndirimi"));
            if (!ServiceDb::exec(cn, QStringLiteral("UPDATE PRS_Isci03 SET [%1] = ? WHERE Kodu = ?").arg(column),
                                 {allowance, code}, &why))
                return fail(QStringLiteral("%1 kodlu personelin asgari geçim indirimi yazılamadı: %2").arg(code, why));
            // Keeps the cached card equal to the table, since later steps and calls read `records`
            // and not the database.
            employee.insert(column, allowance);
        }
    }

    // 21: incentives.
    if (mode != 1 && !prRsIsleTesvik(row, records, cn, &why))
        return fail(why);

    // 22-25: deductions, net, extra deductions, paid amount.
    row.insert(QStringLiteral("Kesinti Toplamı"), prYasalKesintiTplm_dbl(row, mode));
    row.insert(QStringLiteral("Net Ücret"),
               puYuvarla2(dbl(row, QStringLiteral("Brüt Kazanç")) - dbl(row, QStringLiteral("Kesinti Toplamı"))));
    // Runs after the net wage is set and before the paid amount is formed, which reads the net
    // from the row again.
    if (mode != 2 && !prEkKesintiTanim(row, cn, &why))
        return fail(why);
    const double allowance = dbl(row, QStringLiteral("Asgari Geçim İndirimi"));
    // With an income tax of 300, an allowance of 200 and a net wage of 2800, the tax after
    // allowance is 100 and the paid amount 3000.
    row.insert(QStringLiteral("AGİ Sonrası Gelir Vergisi"), puYuvarla2(dbl(row, QStringLiteral("Gelir Vergisi")) - allowance));
    row.insert(QStringLiteral("Net Ödenen Tutar"), puYuvarla2(allowance + dbl(row, QStringLiteral("Net Ücret"))));

    // 26: the wage kind code; the whole-day test compares cents.
    const qint64 minimumCents = std::llround(puYuvarla2(dbl(row, QStringLiteral("Çalışma Günü")) * (minWage / 30)) * 100);
    const qint64 grossCents = std::llround(dbl(row, QStringLiteral("Brüt Kazanç")) * 100);
    row.insert(QStringLiteral("fld_str_turKodæ"), grossCents == minimumCents ? QStringLiteral("011") : QStringLiteral("012"));
    return true;
}

// Takes the row's unit wage as the wanted net and searches for the gross in daily terms, returning
// it in the row's own unit. `ok` is false when the minimum wage is undefined, the exemptions
// cannot be read or the search does not end. A trial that fails is returned as value 0 with `ok`
// still true, its reason going to `error` alone.
Amount prNet2brut_dbl(const Record &row, const ParamRow &param, bool exemptions, const ServiceDb::Connection &cn,
                      QString *error)
{
    Amount out;
    out.ok = true;
    const double hours = param.dailyHours > 0 ? param.dailyHours : 1;
    const int unit = int(num(row, QStringLiteral("Ücret Tipi")));
    const QVariant minWageV = param.value(QStringLiteral("Asgari Ücret"));
    if (minWageV.isNull()) {
        out.ok = false;
        out.error = QStringLiteral("'%1' parametresinde asgari ücret tanımlı değil.").arg(param.code);
        return out;
    }
    const double minimum = puUcretTipCevirTutar_dbl(minWageV.toDouble(), 4, unit, hours);
    Record scratch = row;  // never written
    // The target is a daily net, and the scratch row is switched to the daily unit to match, so
    // that every trial wage is a daily gross.
    const double target = puUcretTipCevirTutar_dbl(dbl(row, QStringLiteral("Birim Ücret")), unit, 2, hours);
    scratch.insert(QStringLiteral("Birim Ücret"), target);
    scratch.insert(QStringLiteral("Ücret Tipi"), 2);
    const QString bes = puNetBrutBes_str().trimmed().toLower();
    // The setting chooses the calculation mode: "dahil" leaves "BES Tutar" out of the deductions,
    // "haric" keeps it in, and other text falls back to the ordinary mode 0.
    const int mode = bes == QLatin1String("dahil") ? 2 : bes == QLatin1String("haric") ? 3 : 0;
    double gv = 0, dv = 0;
    if (exemptions) {
        QString why;
        if (!prAsgUcrIstisnaTutar(cn, row.value(QStringLiteral("Personel Kodu")).toString(),
                                  int(num(row, QStringLiteral("Ait Olduğu Ay"))), puPuanNo(row),
                                  param.value(QStringLiteral("fld_00_gvIstisnaæ")).toString(), &gv, &dv, &why)) {
            out.ok = false;
            out.error = why;
            return out;
        }
    }
    // Written even when no exemptions are wanted, so that amounts already in the row are replaced
    // by 0 and do not affect the trials.
    scratch.insert(QStringLiteral("fld_00_asgUcrGvIstTutariæ"), gv);
    scratch.insert(QStringLiteral("fld_00_asgUcrDvIstTutariæ"), dv);

    HesapKayitlari records;
    // The caller's parameter row is marked open, so the trials do not look one up. The first trial
    // reads the employee and employer, and the later ones reuse them.
    records.param = param;
    records.paramOpen = true;
    double v = 3 * target, step = 0, previous = 0, perDay = 0;
    bool fine = false;
    // Each trial lowers the gross by the net excess, then by growing cents:
    // it ends in a few dozen trials. A search that does not is stopped.
    for (int trial = 0;; ++trial) {
        if (trial == 10000) {
            out.ok = false;
            out.error = QStringLiteral("%1 kodlu personelin net ücretinden brüt ücret bulunamadı.")
                            .arg(row.value(QStringLiteral("Personel Kodu")).toString());
            return out;
        }
        // Set again for each trial, because the calculation may write a raised wage into this
        // field.
        scratch.insert(QStringLiteral("Birim Ücret"), v);
        QString why;
        if (!puPuanRsIsle_bln(scratch, mode, records, cn, nullptr, &why)) {
            if (error)
                *error = why;
            out.value = 0;
            return out;
        }
        // A changed wage means the trial fell below the minimum, so the net no longer belongs to
        // `v`. The search ends without a result.
        if (puYuvarla2(dbl(scratch, QStringLiteral("Birim Ücret"))) != puYuvarla2(v)) {
            out.value = 0;  // raised to the hourly floor
            return out;
        }
        // Without worked days the division is skipped and the earlier daily net stays in use.
        if (dbl(scratch, QStringLiteral("Çalışma Günü")) > 0)
            perDay = dbl(scratch, QStringLiteral("Net Ücret")) / dbl(scratch, QStringLiteral("Çalışma Günü"));
        // Rounding to four decimals lets the comparison with 0 succeed although the daily net
        // comes from a division.
        const double d = mdlMainLibrary::gf_dbl_round(perDay - target, 4);
        if (d == 0)
            break;
        if (d > 0) {
            // The coarse phase lowers the gross by the whole excess: with a target of 100, a gross
            // of 300 that nets 210 is followed by 300 - 110 = 190. In the fine phase the step
            // itself grows by a cent each time, so trials lie 0.01, 0.03, 0.06 and 0.10 below the
            // starting point.
            step = fine ? step + 0.01 : perDay - target;
            previous = v;
            v -= step;
        } else if (!fine) {
            // The first trial below the target ends the coarse phase. The search goes back to the
            // last gross that was still above it and descends from there in cents.
            fine = true;
            step = 0.01;
            v = previous;
            previous = v;
            v -= step;
        } else {
            // Falling below the target in the fine phase ends the search with the last gross that
            // still gave more than the target. If 143.17 is above and 143.14 below, 143.17 is
            // taken.
            v = previous;
            break;
        }
    }
    // The daily result is converted back to the row's unit and never returned below the minimum
    // wage in that unit.
    out.value = puYuvarla2(std::max(minimum, puUcretTipCevirTutar_dbl(v, 2, unit, hours)));
    return out;
}

}  // namespace MdlPersonel
