/*
 * Holds the ledger's calculation and menu rules as functions that take the year, amounts and firm
 * values as arguments. The book number selects the table and column names and decides whether
 * withholding counts. The menu rules return a list of key settings plus the state and caption of
 * the withholding return, which the caller then applies to its window.
 */
#include "smd/core/MdlSMDefter.h"

#include "common/helpers/QxCore.h"
#include "isl/ortak/core/DftrBynFirma.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdldftrbynconst.h"

#include <cmath>

namespace MdlSMDefter {
namespace {

double r2(double v) { return mdlMainLibrary::gf_dbl_round(v, 2); }

}  // namespace

// Any book number other than Gider is treated as the income book, here and in the two functions
// below.
QString defterTablosu(int defter) { return defter == Gider ? QStringLiteral("SMD_Gider") : QStringLiteral("SMD_Gelir"); }
QString rezervasyonTablosu(int defter)
{
    return defter == Gider ? QStringLiteral("(R)SMD_Gider") : QStringLiteral("(R)SMD_Gelir");
}
QString tutarSutunu(int defter) { return defter == Gider ? QStringLiteral("Giderler") : QStringLiteral("Brüt Tutar"); }

KdvDahil kdvDahilAyir(int defter, double tutar, double kdvOran, double stopajOran)
{
    // Withholding applies to the income book alone; an expense is split with a rate of 0 whatever
    // the caller passed.
    return DftrBynDefter::kdvDahilAyir(tutar, kdvOran, defter == Gelir ? stopajOran : 0);
}

std::optional<GelirTutarlari> gelirHesapla(double brutTutar, double kdvOran, double stopajOran, double tevkifatPayi)
{
    // No result, rather than zero amounts, lets the caller tell "nothing to calculate" from a
    // calculated 0.
    if (brutTutar == 0)
        return std::nullopt;
    const double k = r2(kdvOran * brutTutar / 100);
    GelirTutarlari out;
    // Each step is rounded before the next. For 1000 gross, 20 percent VAT, 20 percent withholding
    // and a share of 0.9, k is 200, the withheld part 180, the VAT left 20 and the stopaj 200. The
    // share is a fraction, unlike the two rates.
    out.kdv = r2(k - r2(k * tevkifatPayi));
    out.stopaj = r2(stopajOran * brutTutar / 100);
    return out;
}

double giderKdv(double giderler, double kdvOran)
{
    const double g = r2(giderler), r = r2(kdvOran);
    // Zero or negative input gives 0; 333.33 at 18 percent gives 59.9994, rounded to 60.
    return g > 0 && r > 0 ? r2(g * r / 100) : 0;
}

QStringList ciftKayitAnahtarlari()
{
    return {QStringLiteral("CHK_Tarih"), QStringLiteral("CHK_Evrak_No"), QStringLiteral("CHK_Açıklama"),
            QStringLiteral("CHK_Tutar1"), QStringLiteral("CHK_Kdv1")};
}

bool smKullaniciVar(const std::function<QVariant(const QString &)> &firm)
{
    if (!firm)
        return false;
    // One non-blank value of the two is enough; spaces alone don't count.
    for (const char *name : {"SM Kullanıcı Kodu", "SM Şifre"}) {
        const QVariant v = firm(QString::fromUtf8(name));
        if (!qx::isEmptyOrNull(v) && !v.toString().trimmed().isEmpty())
            return true;
    }
    return false;
}

KomutDurumlari gsMenuYilAyar(int year, const std::function<QVariant(const QString &)> &firm, int smUserExists)
{
    const auto text = [&](const char *name) {
        const QVariant v = firm ? firm(QString::fromUtf8(name)) : QVariant();
        return qx::isEmptyOrNull(v) ? QString() : v.toString().trimmed();
    };
    const auto add = [](QVariantList &l, const char *key, int mode, bool flag) {
        // Each command adds three consecutive entries, key, mode and flag, so the list must be
        // read in steps of three.
        l << QString::fromUtf8(key) << mode << (flag ? 1 : 0);
    };
    KomutDurumlari out;
    QVariantList &t = out.triples;
    const bool portal = !text("Kullanıcı Kodu").isEmpty() && !text("Parola").isEmpty() && !text("Şifre").isEmpty();
    add(t, "menu_pos", 2, portal);
    add(t, "menu_eArsiv", 2, portal);
    const int vs = year < 2018 ? -1 : (year == 2018 ? 0 : 1);
    const bool web = smUserExists == 1;
    if (vs < 0) {
        add(t, "*_old", 2, true);
        // The wide patterns come first and the narrower keys after them, because menu_rprWeb*_new
        // and menu_aysonuKiraCard_new also match *_new. In 2018 the rent card is switched on by
        // the pattern and off again by its own entry; reversing the order would lose that
        // exception.
        add(t, "*_new", 1, false);
        add(t, "menu_rprWeb*_new", 1, false);
        add(t, "menu_aysonuKiraCard_new", 1, false);
    } else if (vs == 0) {
        add(t, "*_old", 2, true);
        add(t, "*_new", 2, true);
        add(t, "menu_rprWeb*_new", 2, web);
        add(t, "menu_aysonuKiraCard_new", 2, false);
    } else {
        add(t, "*_old", 1, false);
        add(t, "*_new", 2, true);
        add(t, "menu_rprWeb*_new", 2, web);
        add(t, "menu_aysonuKiraCard_new", 2, true);
    }
    // The month-end rent run posts nothing up to 2018: shown greyed there,
    // never a live key that does nothing.
    add(t, "menu_aysonuOtoKira", 2, vs > 0);
    // The withholding return only for a firm that files one; its visibility
    // stays the year's.
    const QVariant stp = firm ? firm(QStringLiteral("Stopaj Dönem")) : QVariant();
    // A missing value leaves the command enabled; only 9 disables it.
    out.stopajEnabled = qx::isEmptyOrNull(stp) || mdlMainLibrary::gf_lng_toLong(stp) != 9;
    DftrBynFirma::muhtasarBasligi(year, &out.stopajCaption, &out.stopajTooltip);
    return out;
}

QString ayNoMetni(const QVariant &tarih)
{
    // The month of the same date that names it "05-Mayıs".
    const QString a = aylarMetni(tarih);
    // Relies on the month text starting with two digits: "05-Mayıs" becomes "05. Ay".
    return a.isEmpty() ? QString() : a.left(2) + QStringLiteral(". Ay");
}

}  // namespace MdlSMDefter
