/*
 * Turns the counted rows of both books into the account summary up to a given day. ozetHesapla has
 * the database sum amounts by document kind, sorts the sums into figures and derives profit or
 * loss, and ozetDizisi lays these out as a grid. SMDHesapOzet settles connection and date, then
 * fills the outputs its caller wants. detay goes from a grid cell back to the rows behind it, so
 * its kind lists must agree with the sorting in ozetHesapla.
 */
#include "smd/core/SmdHesapOzet.h"

#include "common/data/DbStatements.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"

#include <QtCore/QDate>
#include <QtCore/QLocale>

#include <algorithm>
#include <cmath>

namespace SmdHesapOzet {
namespace {

double r2(double v) { return mdlMainLibrary::gf_dbl_round(v, 2); }

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// ozetDizisi and detay pick these labels by index, so inserting one in the middle shifts both.
const char *const kGider1[] = {"İndirilecek Giderler", "   Genel Giderler", "   K. K. Edilm. Giderler (-)",
                               "   Amortisman Giderleri", "   Alış İadeler (-)"};
const char *const kGelir1[] = {"G. Safi Hasılat", "   S.Meslek Gelirleri", "   Diğer Gelirler"};

}  // namespace

// The sums have no lower date bound, and undated rows fail the comparison and drop out. `*o` is
// written only on success.
bool ozetHesapla(const ServiceDb::Connection &cn, qint32 gun, Ozet *o, QString *error)
{
    QX_TRACE("MdlSMDefter", "SMDHesapOzet");
    if (!cn || !cn->isOpen())
        return fail(error, QStringLiteral("Mükellef yıl dosyası açık değil; hesap özeti hesaplanamadı."));
    qx::DbRows gider, gelir;
    qx::DbStatus st;
    if (!DbStatements::rows(cn,
                            QStringLiteral("SELECT COALESCE([Evrak Tipi], 0), SUM(Giderler) FROM SMD_Gider WHERE ( Kontrol = True ) "
                                           "AND ( Tarih <= ? ) GROUP BY COALESCE([Evrak Tipi], 0)"),
                            {double(gun)}, &gider, &st))
        return fail(error, QStringLiteral("Gider kayıtları toplanamadı: ") + st.message);
    if (!DbStatements::rows(cn,
                            QStringLiteral("SELECT COALESCE([Evrak Tipi], 0), SUM([Brüt Tutar]), SUM([Stopaj Tutar]) FROM SMD_Gelir "
                                           "WHERE ( Kontrol = True ) AND ( Tarih <= ? ) GROUP BY COALESCE([Evrak Tipi], 0)"),
                            {double(gun)}, &gelir, &st))
        return fail(error, QStringLiteral("Gelir kayıtları toplanamadı: ") + st.message);
    const auto num = [](const QVariant &v) { return qx::isEmptyOrNull(v) ? 0.0 : mdlMainLibrary::gf_dbl_toDouble(v); };
    double genel = 0, kkeg = 0, amort = 0, iade = 0, sm = 0, diger = 0, stopaj = 0;
    for (const auto &r : gider.rows) {
        const int kind = r.value(0).toInt();
        const double t = num(r.value(1));
        (kind == 12 ? amort : genel) += t;
        // Kind 13 is in `genel` as well, so subtracting `kkeg` later takes it out exactly once.
        if (kind == 13)
            kkeg += t;
    }
    for (const auto &r : gelir.rows) {
        const int kind = r.value(0).toInt();
        const double t = num(r.value(1));
        stopaj += num(r.value(2));
        // Kinds not named here enter no revenue or return figure, though their withholding is
        // already in `stopaj`.
        if (kind == 15)
            iade += t;
        else if (kind == 14 || kind == 18)
            sm += t;
        else if (kind == 17 || kind == 19 || kind == 20)
            diger += t;
    }
    Ozet z;
    z.genelGider = r2(genel);
    z.kkeg = r2(kkeg);
    z.amortisman = r2(amort);
    z.alisIade = r2(iade);
    // With 1000 general, 200 of it kind 13, 300 depreciation and 50 returns, this gives 1000 - 200
    // + 300 - 50 = 1050. Returns larger than the expenses give 0, not a negative expense.
    z.indirilecekGider = std::max(0.0, r2(z.genelGider - z.kkeg + z.amortisman - z.alisIade));
    z.smeslekGelir = r2(sm);
    z.digerGelir = r2(diger);
    z.hasilat = r2(z.smeslekGelir + z.digerGelir);
    // At most one of profit and loss is above 0: revenue 5000 against 1050 gives profit 3950 and
    // loss 0.
    z.kar = z.hasilat - z.indirilecekGider >= 0 ? r2(z.hasilat - z.indirilecekGider) : 0;
    z.zarar = z.indirilecekGider > z.hasilat ? r2(z.indirilecekGider - z.hasilat) : 0;
    z.stopaj = r2(stopaj);
    *o = z;
    return true;
}

Dizi ozetDizisi(const Ozet &o)
{
    // Rows 6 and 8 stay blank. The writes below need at least nine rows and five columns.
    Dizi d(kSatir, QVector<QVariant>(kSutun));
    const auto gider = [&](int row, int label, double v) {
        d[row - 1][0] = QString::fromUtf8(kGider1[label]);
        d[row - 1][1] = v;
    };
    gider(1, 0, o.indirilecekGider);
    gider(2, 1, o.genelGider);
    // Deductions go in negated, so rows 2 to 5 add up to row 1 unless that was held at 0.
    gider(3, 2, -o.kkeg);
    gider(4, 3, o.amortisman);
    gider(5, 4, -o.alisIade);
    for (int i = 0; i < 3; ++i) {
        d[i][3] = QString::fromUtf8(kGelir1[i]);
        d[i][4] = i == 0 ? o.hasilat : (i == 1 ? o.smeslekGelir : o.digerGelir);
    }
    d[6] = {QStringLiteral("Kar"), o.kar, QVariant(), QStringLiteral("Zarar"), o.zarar};
    // Profit on the left and loss on the right make both totals equal: 1050 + 3950 and 5000 + 0.
    d[8] = {QStringLiteral("TOPLAM"), r2(o.indirilecekGider + o.kar), QVariant(), QVariant(), r2(o.hasilat + o.zarar)};
    return d;
}

// Negative amounts appear in brackets without a sign: -1234.5 becomes "(1.234,50)". A negated zero
// is not below 0 and stays "0,00".
QString tutarMetni(const QVariant &v)
{
    if (qx::isEmptyOrNull(v))
        return QString();
    const double d = mdlMainLibrary::gf_dbl_toDouble(v);
    const QString t = QLocale(QLocale::Turkish).toString(std::abs(d), 'f', 2);
    return d < 0 ? QStringLiteral("(") + t + QStringLiteral(")") : t;
}

bool SMDHesapOzet(int mode, const QString &tarih, Dizi *dizi, double *result, Cikti *out, QString *error,
                  const ServiceDb::Connection &cnIn)
{
    *result = 0;
    const ServiceDb::Connection cn = cnIn ? cnIn : mdlQuxorDB::puCn_ado(1);
    // An empty date means 31 December of the working year. Other text is tried as dd.MM.yyyy, then
    // as an ISO date.
    QDate d = tarih.trimmed().isEmpty() ? QDate(mdlQuxorDB::puYil_int(), 12, 31)
                                        : QDate::fromString(tarih.trimmed(), QStringLiteral("dd.MM.yyyy"));
    if (!d.isValid())
        d = QDate::fromString(tarih.trimmed(), Qt::ISODate);
    if (!d.isValid())
        return fail(error, QStringLiteral("Hesap özetinin tarihi okunamadı: ") + tarih);
    Ozet o;
    if (!ozetHesapla(cn, qint32(qx::dayNumber(d)), &o, error))
        return false;
    // `result` must not be null and stays 0 except in mode 2, where a loss is negative. `dizi` and
    // `out` may be null.
    if (mode == 0 && dizi)
        *dizi = ozetDizisi(o);
    else if (mode == 2)
        *result = r2(o.hasilat - o.indirilecekGider);
    if (out)
        *out = Cikti{o.indirilecekGider, o.kar, o.hasilat, o.zarar, o.stopaj, o.amortisman, -o.kkeg};
    return true;
}

// `satir` and `sutun` count from 1 over the grid of ozetDizisi, so column 2 is index 1 and column
// 5 is index 4. Row 1 of column 2 draws on both books and has no single query, hence nullopt.
std::optional<Detay> detay(int satir, int sutun, qint32 ilk, qint32 son)
{
    const char *label = nullptr, *table = nullptr, *amount = nullptr, *kinds = nullptr;
    if (sutun == 2) {
        switch (satir) {
        // COALESCE keeps rows without a kind, which ozetHesapla also counts as general expenses; a
        // bare `<> 12` would lose them.
        case 2: label = kGider1[1], table = "SMD_Gider", kinds = "COALESCE([Evrak Tipi], 0) <> 12"; break;
        case 3: label = kGider1[2], table = "SMD_Gider", kinds = "[Evrak Tipi] = 13"; break;
        case 4: label = kGider1[3], table = "SMD_Gider", kinds = "[Evrak Tipi] = 12"; break;
        case 5: label = kGider1[4], table = "SMD_Gelir", kinds = "[Evrak Tipi] = 15"; break;
        default: return std::nullopt;
        }
    } else if (sutun == 5) {
        switch (satir) {
        case 1: label = kGelir1[0], table = "SMD_Gelir", kinds = "[Evrak Tipi] IN ( 14, 17, 18, 19, 20 )"; break;
        case 2: label = kGelir1[1], table = "SMD_Gelir", kinds = "[Evrak Tipi] IN ( 14, 18 )"; break;
        case 3: label = kGelir1[2], table = "SMD_Gelir", kinds = "[Evrak Tipi] IN ( 17, 19, 20 )"; break;
        default: return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    // QByteArray makes this compare the text, not the pointers.
    amount = QByteArray(table) == "SMD_Gider" ? "Giderler" : "Brüt Tutar";
    Detay d;
    // The label is placed between single quotes in the SQL, so a label with an apostrophe would
    // break the statement.
    d.etiket = QString::fromUtf8(label).trimmed();
    d.kaynak = QString::fromUtf8(amount);
    // The label is the program's own text; the dates travel bound.
    d.sql = QStringLiteral("SELECT '%1' AS Toplam, Tarih, [Evrak No], [Açıklama], [%2] AS Tutar FROM %3 WHERE ( Kontrol = True ) "
                           "AND ( Tarih BETWEEN ? AND ? ) AND ( %4 ) ORDER BY Tarih, RowID")
                .arg(d.etiket, QString::fromUtf8(amount), QString::fromUtf8(table), QString::fromUtf8(kinds));
    // The summary has no first day, so the listed rows add up to the cell's size only if `ilk` is
    // not later than the first counted row.
    d.degerler = {double(ilk), double(son)};
    return d;
}

}  // namespace SmdHesapOzet
