/*
 * Turns dates, the working year and firm values into what the ledger's windows accept, show or
 * propose. kayitTarihAraligi is the one function that reads the database; the others work from
 * their arguments. The earliest and latest dates it finds are of the kind donemKontrol takes as
 * limits in DonemDegerleri, where an invalid date means no limit. komutDurumlari returns an
 * ordered list, and its order is part of the result.
 */
#include "isl/core/IslRules.h"

#include "common/helpers/QxCore.h"
#include "isl/ortak/core/DftrBynFirma.h"
#include "common/helpers/mdlMainLibrary.h"

#include <QtCore/QRegularExpression>

namespace IslRules {

namespace {
// A year of 0 or less leaves the date alone. 29.02.2024 moved to 2023 becomes 28.02.2023, since
// the day is cut to the length of the target month.
QDate inYear(const QDate &d, int yil)
{
    if (!d.isValid() || yil <= 0 || d.year() == yil)
        return d;
    // 29 February of a leap year becomes the last day of February.
    const QDate first(yil, d.month(), 1);
    return QDate(yil, d.month(), std::min(d.day(), first.daysInMonth()));
}
}  // namespace

// An invalid `value` comes back unchanged. For the first date the limits can just lower the value,
// for the last date just raise it, so the tightest one wins: 15.03.2019 typed in year 2018 becomes
// 15.03.2018, and with a first book date of 10.02.2018 it ends as 10.02.2018.
QDate donemKontrol(DonemAlani alan, const QDate &value, int yil, const DonemDegerleri &d)
{
    if (!value.isValid())
        return value;
    QDate v = value;
    switch (alan) {
    case DonemAlani::IlkTarih:
        v = inYear(v, yil);
        if (d.sonTarih.isValid() && v > d.sonTarih)
            v = d.sonTarih;
        if (d.ilkKayit.isValid() && v > d.ilkKayit)
            v = d.ilkKayit;
        break;
    case DonemAlani::SonTarih:
        v = inYear(v, yil);
        if (d.ilkTarih.isValid() && v < d.ilkTarih)
            v = d.ilkTarih;
        if (d.resmiDokumTarihi.isValid() && v < d.resmiDokumTarihi)
            v = d.resmiDokumTarihi;
        if (d.sonKayit.isValid() && v < d.sonKayit)
            v = d.sonKayit;
        break;
    // Unlike the other two, this date is not moved into the working year.
    case DonemAlani::ResmiDokumTarihi:
        if (d.sonTarih.isValid() && v > d.sonTarih)
            v = d.sonTarih;
        break;
    }
    return v;
}

bool kayitTarihAraligi(const ServiceDb::Connection &cn, QDate *first, QDate *last, QString *error)
{
    *first = *last = QDate();
    const ServiceDb::Rows r = ServiceDb::query(
        cn, QStringLiteral("SELECT MIN( Tarih ), MAX( Tarih ) FROM ( SELECT [Tarih] FROM [ISL_Gider] WHERE ( [RowID] > 0 ) "
                           "UNION ALL SELECT [Tarih] FROM [ISL_Gelir] ) AS T"));
    if (!r.ok) {
        if (error)
            *error = r.error;
        return false;
    }
    if (!r.rows.isEmpty()) {
        const QVariantList &row = r.rows.front();
        // MIN and MAX over empty books give null, which leaves the date invalid, as does a day
        // number of 0 or less. The floor drops a time of day.
        if (!qx::isEmptyOrNull(row.value(0)) && row.value(0).toDouble() > 0)
            *first = qx::dateOfDayNumber(std::floor(row.value(0).toDouble()));
        if (!qx::isEmptyOrNull(row.value(1)) && row.value(1).toDouble() > 0)
            *last = qx::dateOfDayNumber(std::floor(row.value(1).toDouble()));
    }
    return true;
}

// `firm` may be empty: texts are then empty and numbers 0, so the portal commands get flag 0 while
// menu_rprstp, which looks for a value other than 9, gets flag 1.
KomutDurumlari komutDurumlari(int year, const std::function<QVariant(const QString &)> &firm, int smUserExists)
{
    const auto text = [&](const char *name) {
        const QVariant v = firm ? firm(QString::fromUtf8(name)) : QVariant();
        return qx::isEmptyOrNull(v) ? QString() : v.toString().trimmed();
    };
    const auto number = [&](const char *name) {
        const QVariant v = firm ? firm(QString::fromUtf8(name)) : QVariant();
        return qx::isEmptyOrNull(v) ? 0 : mdlMainLibrary::gf_lng_toLong(v);
    };
    const auto add = [](QVariantList &l, const QString &key, int mode, bool flag) {
        l << key << mode << (flag ? 1 : 0);
    };
    KomutDurumlari out;
    QVariantList &t = out.triples;
    // All three values must be filled; one blank is enough to turn both commands off.
    const bool portal = !text("Kullanıcı Kodu").isEmpty() && !text("Parola").isEmpty() && !text("Şifre").isEmpty();
    add(t, QStringLiteral("menu_pos"), 2, portal);
    add(t, QStringLiteral("menu_eArsiv"), 2, portal);
    if (year <= 2018) {
        add(t, QStringLiteral("*_old"), 2, true);
        add(t, QStringLiteral("*_new"), 1, false);
        add(t, QStringLiteral("menu_stokMaliyetDetay"), 2, number("Stok Maliyet Yöntemi") != 0);
    } else {
        add(t, QStringLiteral("*_old"), 1, false);
        add(t, QStringLiteral("*_new"), 2, true);
        // Placed after "*_new", which covers this key too: the list is applied in order, so the
        // narrower entry has to come later to have the last word.
        add(t, QStringLiteral("menu_rprWeb*_new"), 2, smUserExists == 1);
        for (const char *k : {"menu_giderGelir_new", "menu_cari_new", "menu_wizard_new", "menu_rprevrKayit_new",
                              "menu_aysonuKiraCard_new", "menu_rprKdvdurum_new"})
            add(t, QString::fromUtf8(k), 2, true);
    }
    // The withholding return is offered only to a firm that files one.
    add(t, QStringLiteral("menu_rprstp"), 2, number("Stopaj Dönem") != 9);
    DftrBynFirma::muhtasarBasligi(year, &out.stopajCaption, &out.stopajTooltip);
    return out;
}

// An invalid bound sets no limit on its side; with both invalid the answer is `today`.
QDate stokRaporTarihi(const QDate &today, const QDate &first, const QDate &last)
{
    if (first.isValid() && today < first)
        return first;
    if (last.isValid() && today > last)
        return last;
    return today;
}

void indKdvListeAraligi(const QDate &today, int workingYear, QDate *from, QDate *to)
{
    // Built from the 1st, so 29 February needs no special care in another year. A working year of
    // 0 or less means today's year. 15.02.2023 with working year 2024 gives 01.02.2024 to
    // 29.02.2024.
    const QDate start(workingYear > 0 ? workingYear : today.year(), today.month(), 1);
    *from = start;
    *to = start.addMonths(1).addDays(-1);
}

}  // namespace IslRules
