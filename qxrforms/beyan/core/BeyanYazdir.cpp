/*
 * Prepares what the declaration templates need for printing: the template file, the named values,
 * and for VAT 2 a temporary database of its own. The value builders turn period settings, firm
 * fields and rows of the year connection into name and value pairs whose names the templates must
 * match exactly. Query failures return false with the reason in `hata`, while the print database
 * carries its reason inside `BaskiDb`. A print database that was made successfully stays on disk
 * until the caller hands it to `kdv2BaskiDbSil`.
 */
#include "qxrforms/beyan/core/BeyanYazdir.h"

#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/data/mdlDatabaseAdo.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdlTracing.h"
#include "qxrforms/beyan/core/BeyanGeciciHesap.h"

#include <QtCore/QDir>

namespace BeyanYazdir {

namespace {

QString byz(const char *s) { return QString::fromUtf8(s); }

// A null amount prints as 0, so an empty cell in a declaration row does not leave its variable
// without a number.
double byzTutar(const QVariant &v) { return v.isNull() ? 0.0 : mdlMainLibrary::gf_dbl_toDouble(v); }

// Pads to at least two digits: 7 gives "07", 12 gives "12", and a longer number such as 207 stays
// whole. The variable names depend on this form.
QString byzIki(qlonglong n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// Copies the rows of a query into a new table of the print database.
bool byzKopyala(const ServiceDb::Connection &kaynak, const QString &sql, const QVariantList &params,
                const ServiceDb::Connection &hedef, const QString &tablo, const QString &alanlar, QString *hata)
{
    // The source is read before the table is created, so a failed read adds no table to the print
    // database.
    const ServiceDb::Rows r = ServiceDb::query(kaynak, sql, params);
    if (!r.ok) {
        *hata = r.error;
        return false;
    }
    if (!mdlDatabaseAdo::DBCreateTable(hedef, tablo, alanlar, true)) {
        *hata = mdlDatabaseAdo::DBLastStatus().message;
        return false;
    }
    QStringList adlar, yerler;
    // `alanlar` lists the columns as name, type and size: "Soyadı,TXT,20" yields the insert column
    // [Soyadı]. The brackets allow names with a blank, such as "Tevkifat KDV". Values are bound by
    // position, so the query must select its columns in the same order as this list.
    for (const QString &a : alanlar.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        adlar << QLatin1Char('[') + a.section(QLatin1Char(','), 0, 0).trimmed() + QLatin1Char(']');
        yerler << QStringLiteral("?");
    }
    // No rows is a success: the empty table already exists, so a template can still open it.
    if (r.rows.isEmpty())
        return true;
    qx::DbStatus st;
    if (!hedef->execMany(QStringLiteral("INSERT INTO %1 ( %2 ) VALUES ( %3 )").arg(tablo, adlar.join(QStringLiteral(", ")),
                                                                                    yerler.join(QStringLiteral(", "))),
                         r.rows, &st)) {
        *hata = st.message;
        return false;
    }
    return true;
}

}  // namespace

// Ends with a slash, which `sablonSec` relies on when it joins folder and file name directly.
QString sablonKlasoru() { return mdlQuxorDB::puDataDir_str() + QStringLiteral("_rapor/_beyanname/"); }

// The pane tag is the start of the file name: "stp_on" gives "stp_on*.qxr", so several templates
// can serve one page.
QString sablonDeseni(const QString &etiket) { return etiket + QStringLiteral("*.qxr"); }

// Kinds 3 and 5 have no title here and get empty text.
QString secimBasligi(int tip, int vergiTur)
{
    switch (tip) {
    case 0: return QStringLiteral("Kdv");
    case 4: return QStringLiteral("Kdv2");
    case 1: return QStringLiteral("Stopaj");
    case 2: return vergiTur == 1 ? byz("G.Vergi (K.V.Mük.)") : byz("G.Vergi (G.V.Mük.)");
    default: return QString();
    }
}

// Returns the full path of the template, or an empty string when none exists, the choice is given
// up or no chooser was passed. Callers must test for empty before printing.
QString sablonSec(const QString &klasor, const QString &desen, const QString &baslik, const Secici &secici)
{
    QX_TRACE("BeyanYazdir", "BynFileSelect");
    const long n = mdlOlmazsaOlmaz::FSO_FileCount(klasor, desen);
    if (n <= 0) {
        qx::showMessage(byz("Dosya Bulunamadı!.."), baslik, qx::MsgOk, qx::IconCritical);
        return QString();
    }
    if (n == 1) {
        // A single match is taken without asking. The folder is listed again after the count, so a
        // file that has disappeared in between gives an empty path.
        const QStringList f = QDir(klasor).entryList({desen}, QDir::Files, QDir::Name);
        return f.isEmpty() ? QString() : klasor + f.first();
    }
    // The chooser must return the bare name without its extension, because ".qxr" is added below.
    const QString ad = secici ? secici(klasor, desen, baslik) : QString();
    return ad.isEmpty() ? QString() : klasor + ad + QStringLiteral(".qxr");
}

Degiskenler donemDegiskenleri(int yil, int donemAyari, int donemNo)
{
    Degiskenler d{{QStringLiteral("Byn_Yil"), yil}};
    // Modes other than 0, 1 and 4 get the year alone, with no month flags.
    if (donemAyari != 0 && donemAyari != 1 && donemAyari != 4)
        return d;
    // `donemNo` is a month in mode 0 but a quarter in modes 1 and 4.
    const bool ceyrek = donemAyari != 0;
    d << std::pair<QString, QVariant>(QStringLiteral("Byn_Tip_Ay"), ceyrek ? 1 : 0);
    for (int ay = 1; ay <= 12; ++ay) {
        // Quarter 2 covers months 3*2-2 = 4 to 3*2 = 6. All twelve flags are written, the unmarked
        // ones as false, so each month variable has a value.
        const bool acik = ceyrek ? (ay >= 3 * donemNo - 2 && ay <= 3 * donemNo) : ay == donemNo;
        d << std::pair<QString, QVariant>(QStringLiteral("Byn_Ay_") + byzIki(ay), acik);
    }
    return d;
}

Degiskenler firmaDegiskenleri(const std::function<QVariant(const QString &)> &deger, int vergiTur)
{
    const auto metin = [&](const char *alan) { return deger(byz(alan)).toString(); };
    const QString vdKod = metin("Vergi Daire Kodu").trimmed();
    bool sayi = false;
    // A numeric office code is brought to five digits: "1234" and "001234" both give "01234". A
    // code that is not a number is passed on as trimmed text.
    const qlonglong kod = vdKod.toLongLong(&sayi);
    return {
        {QStringLiteral("Mkl_VergiDaire"), metin("Vergi Daire")},
        {byz("Mkl_IlIlce"), metin("İl İlçe")},
        {QStringLiteral("Mkl_VDKod"), sayi ? QStringLiteral("%1").arg(kod, 5, 10, QLatin1Char('0')) : vdKod},
        {QStringLiteral("Mkl_VergiSicilNo"), metin("Vergi Sicil No")},
        {QStringLiteral("Mkl_EPosta"), metin("E-Posta")},
        {QStringLiteral("Mkl_Soyadi"), metin("Soyadı")},
        {QStringLiteral("Mkl_Adi"), metin("Adı")},
        {QStringLiteral("Mkl_TCKimlikNo"), metin("TC Kimlik No")},
        {QStringLiteral("Mkl_TelefonKod"), metin("Telefon Kod")},
        {QStringLiteral("Mkl_TelefonNo"), metin("Telefon No")},
        {QStringLiteral("Mkl_VergiTip"), vergiTur},
    };
}

// `out` is emptied first and filled only after the query succeeds, so on failure it holds nothing
// from an earlier print.
bool geciciDegiskenleri(const ServiceDb::Connection &yil, int donem, int vergiTur, Degiskenler *out, QString *hata)
{
    QX_TRACE("BeyanYazdir", "RPR_BynGecON");
    out->clear();
    // The join keeps only lines that have a visible definition whose Kurum_Gelir text contains the
    // wanted variant; a stored amount without such a definition does not reach the template.
    const ServiceDb::Rows r = ServiceDb::query(
        yil,
        byz("SELECT O.Ref, O.Tutar, T.AfterColUpdate_Tutar FROM Byn_Gec_On_20 O INNER JOIN Byn_Gec_Tanim_20 T ON O.Ref = T.Ref "
            "WHERE ( O.[Dönem] = ? ) AND ( T.[Kurum_Gelir] LIKE ? ) AND ( T.ISVisible = True ) ORDER BY T.[fld00_sortScreenæ], O.Ref"),
        {donem, QLatin1Char('%') + BeyanGecici::varyantMetni(vergiTur) + QLatin1Char('%')});
    if (!r.ok) {
        if (hata)
            *hata = r.error;
        return false;
    }
    for (const QVariantList &row : r.rows) {
        const QString ad = QStringLiteral("GEC_") + byzIki(row.value(0).toLongLong());
        // Rounding comes before the side is chosen, so -0.004 counts as 0 and fills neither side.
        // With Ref 7 and -150.25, a line whose AfterColUpdate_Tutar is 0 gives GEC_07_Tutar1 =
        // 150.25 and GEC_07_Tutar2 = 0; any other line gives only GEC_07_Tutar = 150.25, without
        // its sign.
        const double t = mdlMainLibrary::gf_dbl_round(byzTutar(row.value(1)), 2);
        if (row.value(2).toInt() == 0) {
            // A line that may be either side prints a loss left and a profit right.
            *out << std::pair<QString, QVariant>(ad + QStringLiteral("_Tutar1"), t < 0 ? -t : 0.0)
                 << std::pair<QString, QVariant>(ad + QStringLiteral("_Tutar2"), t > 0 ? t : 0.0);
        } else {
            *out << std::pair<QString, QVariant>(ad + QStringLiteral("_Tutar"), qAbs(t));
        }
    }
    return true;
}

// Each row's Level decides which variables it yields and from which column. As with the
// provisional values, `out` is emptied before the query and stays empty if that fails.
bool stopajOnDegiskenleri(const ServiceDb::Connection &yil, int donem, bool sonrakiAylarYok, Degiskenler *out, QString *hata)
{
    QX_TRACE("BeyanYazdir", "RPR_BynStpON");
    out->clear();
    const ServiceDb::Rows r =
        ServiceDb::query(yil, byz("SELECT [No], Level, Kod, Matrah, Vergi FROM Byn_Stp_On WHERE ( [Dönem] = ? ) ORDER BY SCR_Sort, [No]"),
                         {donem});
    if (!r.ok) {
        if (hata)
            *hata = r.error;
        return false;
    }
    // Adds the "Stp_" prefix. Byn_VarYok is written without this helper because its name does not
    // carry that prefix.
    const auto ekle = [out](const QString &ad, const QVariant &v) { *out << std::pair<QString, QVariant>(QStringLiteral("Stp_") + ad, v); };
    // TBL2 rows are numbered by their place in the result and not by their No, so the sort order
    // of the query decides which amount becomes Stp_Tablo2_Tutar1, Tutar2 and so on.
    int tablo2 = 0;
    for (const QVariantList &row : r.rows) {
        const qlonglong no = row.value(0).toLongLong();
        const QString level = row.value(1).toString();
        const QString t1 = QStringLiteral("Tablo1_") + byzIki(no);
        if (level == QLatin1String("TBL11")) {
            ekle(t1 + QStringLiteral("_Kod"), row.value(2).isNull() ? QString() : row.value(2).toString());
            ekle(t1 + QStringLiteral("_Tutar1"), byzTutar(row.value(3)));
            ekle(t1 + QStringLiteral("_Tutar2"), byzTutar(row.value(4)));
        } else if (no == 17) {
            ekle(t1 + QStringLiteral("_Tutar1"), byzTutar(row.value(3)));
            ekle(t1 + QStringLiteral("_Tutar2"), byzTutar(row.value(4)));
        } else if (level == QLatin1String("TBL12")) {
            ekle(t1 + QStringLiteral("_Tutar"), byzTutar(row.value(4)));
        } else if (level == QLatin1String("TBL2")) {
            // Here the amount is read from the Matrah column, unlike TBL12, which reads Vergi.
            ekle(QStringLiteral("Tablo2_Tutar") + QString::number(++tablo2), byzTutar(row.value(3)));
        }
    }
    // Rows 18 and 22 and the worker fields get fixed values that are not read from the table, so
    // their variables are defined whatever the period holds.
    ekle(QStringLiteral("Tablo1_18_Tutar"), 0.0);
    ekle(QStringLiteral("Tablo1_22_Tutar"), 0.0);
    for (const char *k : {"Isci_Asgari_0", "Isci_Diger_0", "Isci_GVMuaf_0", "Isci_SGKMuaf_0"})
        ekle(QString::fromLatin1(k), QString());
    ekle(QStringLiteral("Isci_Toplam_0"), 0);
    *out << std::pair<QString, QVariant>(QStringLiteral("Byn_VarYok"), sonrakiAylarYok);
    return true;
}

// Builds the text only and runs nothing. Code 11 becomes '011', and a code outside 0 to 999 is
// brought to the nearer limit. Both end days are included in the span.
QString stopajDetaySql(int kod, qint32 ilk, qint32 son)
{
    // Whole numbers only reach the text: the code as its three digits, the days as numbers.
    return byz("SELECT fld_00_tarihæ AS Tarih, fld_00_belgeNoæ AS BelgeNo, fld_00_soyadiæ AS BelgeSoyadi, fld_00_adiæ AS BelgeAdi, "
               "fld_00_tckNoæ AS TCKNo, fld_00_vkNoæ AS VKNo, fld_00_tutaræ AS Tutar, fld_00_stopajTutariæ AS Stopaj, "
               "fld_00_aciklamaæ AS Aciklama FROM tbl_bynMuhtasarDataæ WHERE ( fld_00_stopajKoduæ = '%1' ) AND ( fld_00_tarihæ "
               "BETWEEN %2 AND %3 ) ORDER BY fld_00_tarihæ, fld_00_belgeNoæ")
        .arg(QStringLiteral("%1").arg(qBound(0, kod, 999), 3, 10, QLatin1Char('0')))
        .arg(ilk)
        .arg(son);
}

// `sayfa` 1 prepares the front page and any other value the back page. Each gets its period rows
// from `yil` and its lookup table from `ortak`, so the template needs just this one database.
BaskiDb kdv2BaskiDb(const ServiceDb::Connection &yil, const ServiceDb::Connection &ortak, int donem, int sayfa)
{
    QX_TRACE("BeyanYazdir", sayfa == 1 ? "RPR_BynKd2ON" : "RPR_BynKd2ARKA");
    BaskiDb db;
    db.cn = mdlDatabaseAdo::DBTempCreate(db.yol);
    if (!db.cn) {
        db.hata = mdlDatabaseAdo::DBLastStatus().message;
        // The path is cleared because no database was made, which leaves `kdv2BaskiDbSil` nothing
        // to remove.
        db.yol.clear();
        return db;
    }
    bool ok = false;
    if (sayfa == 1) {
        // The second copy runs only when the first succeeds, so `hata` keeps the reason of the
        // copy that failed.
        ok = byzKopyala(yil,
                        byz("SELECT Ref, IslmRef, IslmKod, IslmAck, Tvkft_Oran, Tvkft_XML, Matrah, Oran, Vergi, [Dönem] FROM Byn_Kdv2_On "
                            "WHERE ( [Dönem] = ? ) ORDER BY Ref"),
                        {donem}, db.cn, QStringLiteral("Byn_Kdv2_On"),
                        byz("Ref,LNG|IslmRef,LNG|IslmKod,TXT,20|IslmAck,TXT,255|Tvkft_Oran,TXT,20|Tvkft_XML,MEMO|Matrah,DBL|Oran,DBL|"
                            "Vergi,DBL|Dönem,LNG"),
                        &db.hata) &&
             byzKopyala(ortak, byz("SELECT Ref, Level, SCR_Sort, [Açıklama] FROM BYN_Kdv2_Sablon ORDER BY Ref"), {}, db.cn,
                        QStringLiteral("BYN_Kdv2_Sablon"), byz("Ref,LNG|Level,TXT,20|SCR_Sort,LNG|Açıklama,TXT,255"), &db.hata);
        if (ok) {
            bool okundu = false;
            // The tax of the period's row 37 travels beside the tables as a single number,
            // `ilaveKdv`, and a null value becomes 0.
            const QVariant v = ServiceDb::value(yil, byz("SELECT Vergi FROM Byn_Kdv2_On WHERE ( [Dönem] = ? ) AND ( Ref = 37 )"), {donem}, 0,
                                                0, &okundu);
            db.ilaveKdv = byzTutar(v);
        }
    } else {
        ok = byzKopyala(yil,
                        byz("SELECT RowID, [Soyadı], [Adı], TCKNo, VRGNo, Matrah, [Tevkifat KDV], [Ödeme Türü], fld_str_islemTuruæ, "
                            "fld_dbl_kdvOranæ, fld_dbl_tevkifatOranæ, [Dönem] FROM Byn_Kdv2_Arka WHERE ( [Dönem] = ? ) ORDER BY "
                            "[Soyadı], [Adı], RowID"),
                        {donem}, db.cn, QStringLiteral("Byn_Kdv2_Arka"),
                        byz("RowID,LNG|Soyadı,TXT,20|Adı,TXT,20|TCKNo,TXT,11|VRGNo,TXT,10|Matrah,DBL|Tevkifat KDV,DBL|Ödeme Türü,LNG|"
                            "fld_str_islemTuruæ,TXT,10|fld_dbl_kdvOranæ,DBL|fld_dbl_tevkifatOranæ,DBL|Dönem,LNG"),
                        &db.hata) &&
             byzKopyala(ortak, byz("SELECT RowId, [Adı] FROM BYN_Kdv2_OdemeTur ORDER BY RowId"), {}, db.cn,
                        QStringLiteral("BYN_Kdv2_OdemeTur"), byz("RowId,LNG|Adı,TXT,255"), &db.hata);
    }
    if (!ok) {
        // A half-filled database is removed at once. The clean-up leaves `hata` alone, so the
        // caller still sees the reason.
        kdv2BaskiDbSil(db);
        return db;
    }
    db.ok = true;
    return db;
}

void kdv2BaskiDbSil(BaskiDb &db)
{
    if (db.cn) {
        // The connection is closed before the file is removed, since a file that is still open may
        // refuse deletion.
        db.cn->close();
        db.cn.reset();
    }
    // A print work file left behind is made again at the next print.
    if (!db.yol.isEmpty())
        (void)qx::DbConnection::remove(db.yol, mdlDBVersion::engine());
    db.ok = false;
}

}  // namespace BeyanYazdir
