/*
 * Holds the calculations and rules behind the ledger grids: which cells of a row may be edited,
 * how amounts are split, and how numbers and labels are formed. gridKontrol turns a row and the
 * two limiting dates into a set of flags, and secilebilir then answers for a single column from
 * those flags. The other functions work from their arguments alone and share no state; amounts are
 * rounded to two decimals.
 */
#include "isl/ortak/core/DftrBynDefter.h"

#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"

#include <cmath>

namespace DftrBynDefter {
namespace {

double r2(double v) { return mdlMainLibrary::gf_dbl_round(v, 2); }

// A missing Kontrol is a row not yet cancelled: the new row's default.
bool kontrolOf(const Satir &row)
{
    const QVariant v = row.value(QStringLiteral("Kontrol"));
    return qx::isEmptyOrNull(v) || mdlMainLibrary::gf_bln_toBoolean(v);
}

}  // namespace

// Reduces a date in any of its forms to a whole day number, 0 when empty. Times are cut off with
// floor, so 43000.75 gives 43000 and compares equal to the plain date.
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

bool GridKurallari::secilebilir(const QString &key) const
{
    // Tested first because Kontrol must stay reachable on a cancelled row, where the remaining
    // columns are closed.
    if (key == QLatin1String("Kontrol"))
        return duzenlenebilir;
    if (hesaplanan.contains(key))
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
    // The comparison is strict: a row dated on the official print date itself is locked. A row
    // without a date counts as day 0.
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

KdvDahil kdvDahilAyir(double tutar, double kdvOran, double stopajOran)
{
    KdvDahil out;
    out.net = r2(tutar / (1 + kdvOran / 100));
    out.stopaj = r2(out.net * stopajOran / 100);
    // Taken as the difference rather than from the rate, so that net and kdv add up to the amount.
    // For 100 at 18 percent, net is 84.75 and kdv 15.25.
    out.kdv = r2(tutar - out.net);
    return out;
}

// Reads the number at the start of the text and ignores the rest: "12A5" gives 12 and "1.2.3"
// gives 1.2. A comma ends the number as well.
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
    // A lone sign or point is not a number and gives 0.
    if (!digits)
        return 0;
    return s.mid(start, i - start).toDouble();
}

QString evrakNoArtir(const QVariant &evrakNo)
{
    const double n = sayiDegeri(evrakNo) + 1;
    // Whole results are written without decimals, others with two: "12" becomes "13" and "7.5"
    // becomes "8.50". Text that does not start with a number gives "1".
    return QString::number(n, 'f', std::floor(n) == n ? 0 : 2);
}

bool tevkifatUygulanir(const QVariant &evrakTipi, const QVariant &tevkifat)
{
    return mdlMainLibrary::gf_lng_toLong(evrakTipi) == kKismiTevkifatTipi && mdlMainLibrary::gf_dbl_toDouble(tevkifat) > 0;
}

std::optional<StopajTutarlari> stopajHesapla(double matrah, qint32 stopaj, const std::optional<StopajOranlari> &oranlar)
{
    // No withholding chosen gives zero amounts, whereas a chosen one without rates gives no value,
    // so the caller can tell the two apart.
    if (stopaj == 0)
        return StopajTutarlari{};
    if (!oranlar)
        return std::nullopt;
    // Both taxes are taken from the same base: 1000 at 20 and 0.5 percent gives 200 and 5.
    return StopajTutarlari{r2(matrah * oranlar->gelirVergisi / 100), r2(matrah * oranlar->damgaVergisi / 100)};
}

QString aylarMetni(const QVariant &tarih)
{
    if (qx::isEmptyOrNull(tarih))
        return QString();
    const qint32 day = gunNo(tarih);
    // The range is checked before the conversion, so an unusable day number gives an empty label.
    if (day <= 0 || !qx::dayNumberInRange(day))
        return QString();
    const int m = qx::dateOfDayNumber(day).month();
    return QStringLiteral("%1-%2").arg(m, 2, 10, QLatin1Char('0')).arg(mdlMainLibrary::monthNameTr(m));
}

QString stopajMetni(qint32 rowId, const QString &adi)
{
    // The number is padded to three digits, so 7 starts the label as "007".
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

QString kdv2ListeSql()
{
    return QStringLiteral("SELECT RowId, Kdv2_Kod, Kesir, [Açıklama] FROM BYN_Tevkifat ORDER BY Kdv2_Kod, RowId");
}
QString tevkifatListeSql()
{
    // COALESCE keeps rows whose Kdv2_Kod is null; compared directly, null would not pass the test
    // and those rows would drop out.
    return QStringLiteral("SELECT RowId, Kod, Kesir, [Açıklama] FROM BYN_Tevkifat WHERE ( Tip IN ( 0, 2 ) ) AND "
                          "( COALESCE(Kdv2_Kod, '') <> '250' ) ORDER BY RowId");
}

}  // namespace DftrBynDefter
