/*
 * Holds the rules of the manual timesheet card as functions that read and change one PuanKart.
 * Puan_MaxGunHesap fills the day slots from the active period, and Puantaj_ColChange then uses
 * them to cap the day columns and to work out paid and social-security days, so the slots must be
 * filled first. The holiday lock and the unpaid-leave button change columns that a later
 * recalculation takes up. The severance path calculates a trial copy of the stored row, takes the
 * month's benefits from it and adds their daily share to the daily wage.
 */
#include "prs/core/MdlPersonel_PuanKart.h"

#include "prs/core/MdlPersonel_Hesap.h"
#include "prs/core/MdlPersonel_Tazminat.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/MdlQuxorGenel_Periods.h"

#include <QtCore/QDate>

#include <algorithm>
#include <cmath>

namespace MdlPersonel {

namespace {

// Whole numbers here take a half to the even number.
double kartTam(double v) { return std::nearbyint(v); }
// A column that is missing or null reads as 0.
double kartDeger(const PuanKart &c, const char *f) { return dbl(c.values, QString::fromUtf8(f)); }
void kartYaz(PuanKart &c, const char *f, double v) { c.values.insert(QString::fromUtf8(f), v); }

}  // namespace

bool Puan_MaxGunHesap(PuanKart &card, const ServiceDb::Connection &cn, QString *error)
{
    const MdlQuxorGenel::MinMaxDateRecord &w = MdlQuxorGenel::MinMaxDate();
    const double entry = card.keys.value(3).toDouble(), exitDay = card.keys.value(4).toDouble();
    // The employment window is the active period cut by entry and exit. An exit of 0 means none,
    // and the period's last day then applies.
    const double S = entry > w.minDate ? entry : double(w.minDate);
    const double E = std::min(exitDay != 0 ? exitDay : double(w.maxDate), double(w.maxDate));
    int sgk = int(E - S + 1);
    // Slot 11 keeps the real calendar days and is stored before the 30-day rule below; a
    // recalculation with unpaid leave counts from it.
    card.keys[11] = sgk;
    const int month = w.month;
    // Under earnings method 1 a full calendar month counts as 30 days. A complete February of 28
    // days leaves slot 11 at 28 while slot 10 starts from 30; someone who entered on the 10th
    // keeps the real count.
    if (card.keys.value(0).toInt() == 1 && month >= 1 && month <= 12) {
        const QDate first(mdlQuxorDB::puYil_int(), month, 1);
        const double f = QDate(1899, 12, 30).daysTo(first), l = f + first.daysInMonth() - 1;
        if (S == f && E == l)
            sgk = 30;
    }
    const QString code = card.keys.value(1).toString();
    const int n = card.keys.value(13).toInt() > 0 ? card.keys.value(13).toInt() : 1;
    // Days already used by the employee's other timesheets of the month are taken off, so the
    // timesheets together do not exceed the month.
    const Count otherSsk = puPuanGunTplm_int(cn, QStringLiteral("SSK Gün"), code, month, n);
    const Count otherRest = puPuanGunTplm_int(cn, QStringLiteral("Hafta Tatil Gün"), code, month, n);
    const Count rest = puHftTatilGunCount_int(S, E, cn);
    for (const Count *c : {&otherSsk, &otherRest, &rest})
        if (!c->ok) {
            if (error)
                *error = c->error;
            return false;
        }
    // With 30 days and 12 on another timesheet this one may hold 18. When the others have used up
    // everything the limit is 0, not negative.
    card.keys[10] = std::max<qint64>(0, sgk - otherSsk.value);
    card.keys[9] = std::max<qint64>(0, rest.value - otherRest.value);
    return true;
}

// Works from top to bottom, because each cap feeds the next: weekly rest, leave, normal days, meal
// days, then the earnings. When the earnings base fails, the caps and paid days are already
// changed and sskDays keeps its old value.
bool Puantaj_ColChange(PuanKart &card, const QString &column, const ParamRow &param, const ServiceDb::Connection &cn,
                       QString *error)
{
    const double s9 = card.keys.value(9).toDouble(), s10 = card.keys.value(10).toDouble(),
                 s11 = card.keys.value(11).toDouble();
    // Weekly rest is capped just when that column was left; it has to happen before the leave sum
    // that includes it.
    if (column == QStringLiteral("Hafta Tatil Gün") && kartDeger(card, "Hafta Tatil Gün") > s9)
        kartYaz(card, "Hafta Tatil Gün", s9);
    const int unit = int(num(card.values, QStringLiteral("Ücret Tipi")));
    // The minimum wage is held per month (unit 4) and converted to the card's own unit. At 30000 a
    // month and 7.5 hours a day, an hourly wage is raised to at least 133.33.
    const double floorWage =
        puUcretTipCevirTutar_dbl(card.keys.value(7).toDouble(), 4, unit, card.keys.value(6).toDouble());
    if (kartDeger(card, "Birim Ücret") < floorWage)
        kartYaz(card, "Birim Ücret", floorWage);
    const double leave = kartDeger(card, "Hafta Tatil Gün") + kartDeger(card, "Genel Tatil Gün")
                         + kartDeger(card, "Yıllık İzin Gün") + kartDeger(card, "Ücretli İzin Gün");
    const double unpaid = kartDeger(card, "Ücretsiz İzin Gün");
    // Without unpaid leave the room for normal days comes from slot 10, otherwise from the
    // calendar days in slot 11. With slots 30 and 31 and 5 days of leave it is 25; 3 unpaid days
    // more make it 31 - 8 = 23.
    double D = unpaid == 0 ? s10 - leave : s11 - (leave + unpaid);
    D = std::max(0.0, kartTam(D));
    // Normal days are lowered to the limit but not raised to it, so a smaller entry by the user
    // stays.
    kartYaz(card, "Normal Gün", std::min(kartDeger(card, "Normal Gün"), D));
    card.limits.insert(QStringLiteral("Normal Gün"), D);
    const double normal = kartDeger(card, "Normal Gün");
    card.limits.insert(QStringLiteral("Yemek Gün Sayısı"), kartTam(normal));
    const bool meal = kartDeger(card, "Günlük Yemek Bedeli") != 0;
    // A meal price without meal days fills in the normal days; the line after it cuts a larger
    // entry back.
    if (meal && kartDeger(card, "Yemek Gün Sayısı") == 0)
        kartYaz(card, "Yemek Gün Sayısı", normal);
    if (kartDeger(card, "Yemek Gün Sayısı") > normal)
        kartYaz(card, "Yemek Gün Sayısı", kartTam(normal));
    card.confirmEnabled = normal >= 0;
    card.limits.insert(QStringLiteral("Ücretsiz İzin Gün"), kartTam(normal) < 1 ? s11 : kartTam(normal));
    const double paid = normal + leave;
    card.paidDays = int(paid);

    KazancGirdi in;
    in.unitWage = kartDeger(card, "Birim Ücret");
    in.unit = unit;
    // The order must match the multiplier list in prMesaiCarpan_dbl, since hours and multipliers
    // are paired by index.
    const char *hours[] = {"Mesai Normal", "Mesai Ücretli İzin", "Mesai Hafta Tatil", "Mesai Genel Tatil",
                           "Mesai Yıllık İzin"};
    for (int i = 0; i < 5; ++i)
        in.hours[i] = kartDeger(card, hours[i]);
    in.monthlyMeal = kartDeger(card, "Yemek Gün Sayısı") * kartDeger(card, "Günlük Yemek Bedeli");
    in.education = kartDeger(card, "Eğitim Öğretim Tazminatı");
    in.paidDays = paid;
    in.sskExtras = puEkOdemeTplm_dbl(EkSsk, card.keys.value(12).toString(), card.values);
    in.family = kartDeger(card, "Aile (Eş) Yardımı");
    in.child = kartDeger(card, "Çocuk Yardımı");
    const Amount base = puMtrhEtklynKzncSsk_dbl(in, param, cn, card.keys.value(1).toString());
    if (!base.ok) {
        if (error)
            *error = base.error;
        return false;
    }
    // Needs the earnings just calculated, because they decide whether a part day counts as a whole
    // one.
    card.sskDays = puCalisGun2sskGun_int(paid, base.value, card.keys.value(8).toDouble());
    return true;
}

// A column other than these two returns false and leaves the locks as they are.
bool TatilEnabled(PuanKart &card, const QString &column, qint64 value)
{
    bool holds = false;
    if (column == QStringLiteral("Sigorta Kolu"))
        holds = value == 3;
    else if (column == QStringLiteral("İndirim Kanunu"))
        holds = value == 14447 || value == 24447 || value == 44447 || value == 64447 || value == 84447;
    else
        return false;
    for (const char *f : {"Genel Tatil Gün", "Yıllık İzin Gün", "Ücretli İzin Gün"}) {
        const QString name = QString::fromUtf8(f);
        if (holds) {
            card.locked.insert(name);
            card.values.insert(name, 0);
        } else {
            // Unlocking does not bring back the days that locking set to 0.
            card.locked.remove(name);
        }
    }
    return holds;
}

bool prCikisBuAy_bln(double exitDay)
{
    if (exitDay <= 0)
        return false;
    const QDate d = QDate(1899, 12, 30).addDays(qint64(exitDay));
    // Year and month must both match, so the same month of another year does not count.
    return d.year() == mdlQuxorDB::puYil_int() && d.month() == MdlQuxorGenel::MinMaxDate().month;
}

// Relies on slot 11 from Puan_MaxGunHesap. The paid columns go to 0 first; a recalculation
// afterwards finds slot 11 minus the same number of unpaid days and so allows 0 normal days.
void puUcretsizIzinButon(PuanKart &card)
{
    for (const char *f : {"Normal Gün", "Hafta Tatil Gün", "Genel Tatil Gün", "Yıllık İzin Gün", "Ücretli İzin Gün"})
        kartYaz(card, f, 0);
    const double s11 = card.keys.value(11).toDouble();
    card.limits.insert(QStringLiteral("Ücretsiz İzin Gün"), s11);
    kartYaz(card, "Ücretsiz İzin Gün", s11);
}

// The branch is checked before the exit day, so with both missing the user hears about the branch
// first.
QString puTazminatUyari_str(const PuanKart &card)
{
    if (num(card.values, QStringLiteral("Sigorta Kolu")) == 0)
        return QStringLiteral("Sigorta kolu seçilmeli!");
    if (card.keys.value(4).toDouble() == 0)
        return QStringLiteral("Personel çıkış tarihi gerekli!");
    return QString();
}

Amount prAylikEkOdemeTplm_dbl(PuanKart &card, const Record &stored, const ParamRow &param,
                              const ServiceDb::Connection &cn)
{
    Record trial = stored;  // never saved
    // The card's values override the stored ones, so edits not yet saved take part in the
    // calculation.
    for (auto it = card.values.cbegin(); it != card.values.cend(); ++it)
        trial.insert(it.key(), it.value());
    HesapKayitlari records;
    records.param = param;
    records.paramOpen = true;
    Amount out;
    if (!puPuanRsIsle_bln(trial, 0, records, cn, nullptr, &out.error))
        return out;
    // Copies back just the columns the card already has; fields the calculation added stay on the
    // trial copy.
    for (auto it = card.values.begin(); it != card.values.end(); ++it)
        if (trial.contains(it.key()))
            it.value() = trial.value(it.key());
    double sum = 0;
    for (const char *f : {"Kasa Tazminatı", "Eğitim Öğretim Tazminatı", "Aile (Eş) Yardımı", "Çocuk Yardımı",
                          "Aylık Yemek Bedeli"})
        sum += dbl(trial, QString::fromUtf8(f));
    // The slot number is padded to two digits, giving EkOdeme_01 to EkOdeme_15.
    for (int i = 1; i <= 15; ++i)
        sum += dbl(trial, QStringLiteral("EkOdeme_%1").arg(i, 2, 10, QLatin1Char('0')));
    out.ok = true;
    out.value = puYuvarla2(sum);
    return out;
}

Amount prPuantajTazminat_dbl(int kind, PuanKart &card, const Record &stored, const ParamRow &param,
                             const ServiceDb::Connection &cn)
{
    Amount out;
    out.ok = true;
    if (kind != 0 && kind != 1)
        return out;
    const double entry = card.keys.value(3).toDouble(), exitDay = card.keys.value(4).toDouble();
    // Both days count: an entry on 45292 and an exit on 45656 make exactly 365 days and pass, one
    // day less does not. Notice pay has no such condition.
    if (kind == 0 && exitDay - entry + 1 < 365) {
        qx::MessageRequest m;
        m.text = QStringLiteral("Kıdem tazminatı hak edilmemiş.");
        m.timeoutSeconds = 1;
        (void)qx::showMessage(m);
        return out;
    }
    const int year = mdlQuxorDB::puYil_int();
    const QString folder = mdlQuxorDB::puMukDir_str();
    const QString previous = folder + QString::number(year - 1) + QStringLiteral("prs.wdb");
    const QString current = folder + mdlQuxorDB::puMukDos_str();
    // Taken before the benefits are calculated, because that call can write new values into the
    // card.
    const double daily = puYuvarla2(puUcretTipCevirTutar_dbl(kartDeger(card, "Birim Ücret"),
                                                              int(num(card.values, QStringLiteral("Ücret Tipi"))), 2,
                                                              card.keys.value(6).toDouble()));
    const Amount benefits = prAylikEkOdemeTplm_dbl(card, stored, param, cn);
    if (!benefits.ok)
        return benefits;
    const Amount addOn = puTzmntEkGunluk_dbl(card.keys.value(1).toString(), entry, exitDay, benefits.value, previous,
                                             current, year);
    if (!addOn.ok)
        return addOn;
    // Daily wage and daily add-on are each per day, so they can be added; the sum is the wage base
    // for both kinds of pay.
    const double L = puYuvarla2(daily + addOn.value);
    out.value = kind == 1 ? puTzmntIhbar_dbl(entry, exitDay, L)
                          : puTzmntKidem_dbl(entry, exitDay, L, card.keys.value(5).toDouble());
    return out;
}

// Underscores left by the input mask are dropped. "120:30" gives 120.5 and "_7:20" gives 7.33, as
// the minutes are rounded to 2 decimals.
double prHourText_dbl(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    const auto number = [](const QString &s) {
        QString t = s;
        t.remove(QLatin1Char('_'));
        return t.trimmed().toDouble();
    };
    if (parts.size() == 2)
        return number(parts.at(0)) + puYuvarla2(number(parts.at(1)) / 60.0);
    if (parts.size() == 1)
        return number(parts.at(0));
    return 0;
}

// 20 hours at 7.5 hours a day give 2.67 days.
double puSaat2Gun_dbl(double hours, double dailyHours)
{
    return dailyHours > 0 ? puYuvarla2(hours / dailyHours) : 0.0;
}

}  // namespace MdlPersonel
