#include "smd/core/MdlSMDefter.h"

#include "common/helpers/QxCore.h"
#include "isl/ortak/core/DftrBynFirma.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdldftrbynconst.h"

#include <cmath>

namespace MdlSMDefter {
namespace {

double r2(double v) { return mdlMainLibrary::gf_dbl_round(v, 2); }

qint32 gunNo(const QVariant &v)
{
    if (qx::isEmptyOrNull(v))
        return 0;
    switch (v.typeId()) {
    case QMetaType::QDate:
        return qint32(qx::dayNumber(v.toDate()));
    case QMetaType::QDateTime:
        return qint32(std::floor(qx::dayNumber(v.toDateTime())));
    case QMetaType::Double:
    case QMetaType::Float:
        return qint32(std::floor(v.toDouble()));
    default:
        return mdlMainLibrary::gf_lng_toLong(v);
    }
}

// A missing Kontrol is a row not yet cancelled: the new row's default.
bool kontrolOf(const Satir &row)
{
    const QVariant v = row.value(QStringLiteral("Kontrol"));
    return qx::isEmptyOrNull(v) || mdlMainLibrary::gf_bln_toBoolean(v);
}

}  // namespace

QString defterTablosu(int defter) { return defter == Gider ? QStringLiteral("SMD_Gider") : QStringLiteral("SMD_Gelir"); }
QString rezervasyonTablosu(int defter)
{
    return defter == Gider ? QStringLiteral("(R)SMD_Gider") : QStringLiteral("(R)SMD_Gelir");
}
QString tutarSutunu(int defter) { return defter == Gider ? QStringLiteral("Giderler") : QStringLiteral("Brüt Tutar"); }

bool GridKurallari::secilebilir(const QString &key) const
{
    if (key == QLatin1String("Kontrol"))
        return duzenlenebilir;
    if (key == QLatin1String("Aylar"))
        return false;
    if (key == QLatin1String("Stopaj (Gelir Vergisi)") || key == QLatin1String("Stopaj (Damga Vergisi)"))
        return duzenlenebilir && kontrol && stopajVar;
    if (key == QLatin1String("Tevkifat"))
        return duzenlenebilir && kontrol && tevkifatli;
    return duzenlenebilir && kontrol;
}

GridKurallari gridKontrol(int rowType, const Satir &row, qint32 resmiDokumTarihi, qint32 donemSonTarihi)
{
    GridKurallari k;
    if (rowType == kVeriSatiri)
        k.duzenlenebilir = gunNo(row.value(QStringLiteral("Tarih"))) > resmiDokumTarihi;
    else
        k.duzenlenebilir = rowType == kYeniSatir;
    k.kontrol = kontrolOf(row);
    k.silinebilir = k.duzenlenebilir && k.kontrol;
    k.eklenebilir = resmiDokumTarihi < donemSonTarihi;
    k.stopajVar = mdlMainLibrary::gf_lng_toLong(row.value(QStringLiteral("Stopaj"))) != 0;
    k.tevkifatli = mdlMainLibrary::gf_lng_toLong(row.value(QStringLiteral("Evrak Tipi"))) == kKismiTevkifatTipi;
    return k;
}

KdvDahil kdvDahilAyir(int defter, double tutar, double kdvOran, double stopajOran)
{
    KdvDahil out;
    out.net = r2(tutar / (1 + kdvOran / 100));
    if (defter == Gelir)
        out.stopaj = r2(out.net * stopajOran / 100);
    out.kdv = r2(tutar - out.net);
    return out;
}

double sayiDegeri(const QVariant &value)
{
    const QString s = qx::isEmptyOrNull(value) ? QString() : value.toString();
    int i = 0;
    while (i < s.size() && s.at(i).isSpace())
        ++i;
    const int start = i;
    if (i < s.size() && (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+')))
        ++i;
    bool digits = false, point = false;
    for (; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits = true;
        else if (c == QLatin1Char('.') && !point)
            point = true;
        else
            break;
    }
    if (!digits)
        return 0;
    return s.mid(start, i - start).toDouble();
}

QString evrakNoArtir(const QVariant &evrakNo)
{
    const double n = sayiDegeri(evrakNo) + 1;
    return QString::number(n, 'f', std::floor(n) == n ? 0 : 2);
}

bool tevkifatUygulanir(const QVariant &evrakTipi, const QVariant &tevkifat)
{
    return mdlMainLibrary::gf_lng_toLong(evrakTipi) == kKismiTevkifatTipi && mdlMainLibrary::gf_dbl_toDouble(tevkifat) > 0;
}

std::optional<GelirTutarlari> gelirHesapla(double brutTutar, double kdvOran, double stopajOran, double tevkifatPayi)
{
    if (brutTutar == 0)
        return std::nullopt;
    const double k = r2(kdvOran * brutTutar / 100);
    GelirTutarlari out;
    out.kdv = r2(k - r2(k * tevkifatPayi));
    out.stopaj = r2(stopajOran * brutTutar / 100);
    return out;
}

double giderKdv(double giderler, double kdvOran)
{
    const double g = r2(giderler), r = r2(kdvOran);
    return g > 0 && r > 0 ? r2(g * r / 100) : 0;
}

std::optional<StopajTutarlari> stopajHesapla(double giderler, qint32 stopaj, const std::optional<StopajOranlari> &oranlar)
{
    if (stopaj == 0)
        return StopajTutarlari{};
    if (!oranlar)
        return std::nullopt;
    return StopajTutarlari{r2(giderler * oranlar->gelirVergisi / 100), r2(giderler * oranlar->damgaVergisi / 100)};
}

QString aylarMetni(const QVariant &tarih)
{
    if (qx::isEmptyOrNull(tarih))
        return QString();
    const qint32 day = gunNo(tarih);
    if (day <= 0 || !qx::dayNumberInRange(day))
        return QString();
    const int m = qx::dateOfDayNumber(day).month();
    return QStringLiteral("%1-%2").arg(m, 2, 10, QLatin1Char('0')).arg(mdlMainLibrary::monthNameTr(m));
}

QString stopajMetni(qint32 rowId, const QString &adi)
{
    return QStringLiteral("%1 - %2").arg(rowId, 3, 10, QLatin1Char('0')).arg(adi);
}

QString tevkifatMetni(qint32 rowId, const QString &kod, const QString &kesir, const QString &aciklama)
{
    if (rowId == 0)
        return QString();
    QString t = kod.trimmed() + QStringLiteral(" (") + kesir.trimmed() + QLatin1Char(')');
    if (!aciklama.trimmed().isEmpty())
        t += QLatin1Char(' ') + aciklama.trimmed();
    return t;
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
    out.stopajEnabled = qx::isEmptyOrNull(stp) || mdlMainLibrary::gf_lng_toLong(stp) != 9;
    DftrBynFirma::muhtasarBasligi(year, &out.stopajCaption, &out.stopajTooltip);
    return out;
}

}  // namespace MdlSMDefter
