#include "muh/core/MdlMuhasebe_Muhsgk.h"

#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "muh/core/MdlMuhasebe_Beyan.h"
#include "qxrforms/beyan/core/BeyanMuhsgk.h"


namespace MdlMuhasebe {

namespace {

BeyanDongu::Sonuc msgHata(const QString &ne, const QString &neden)
{
    return BeyanDongu::Sonuc::basarisiz(ne + QStringLiteral(": ") + neden);
}

// The grouped lines of one expression on one side over the span as a
// subquery: voucher (with its date and the document date for the base),
// document type, number and description, the amount in kuruş; the
// special-code filters as bound values appended to `p`.
QString msgGrupSql(const QString &kosul, int ba, const QString (&ozel)[3], qint32 ilk, qint32 son, bool belgeTarihiyle,
                   QVariantList *p)
{
    const QString anahtar = QStringLiteral("COALESCE( YD.[Evrak Türü], 0 ), COALESCE( YD.[Evrak No], '' ), "
                                           "COALESCE( YD.[Açıklama], '' )");
    const QString grup = (belgeTarihiyle ? QStringLiteral("YA.RowID, YA.Tarih, YD.[Evrak Tarihi], ") : QStringLiteral("YA.RowID, ")) +
                         anahtar;
    QString sql = (belgeTarihiyle ? QStringLiteral("SELECT YA.RowID AS RowID, YA.Tarih AS Tarih, YD.[Evrak Tarihi] AS BelgeTarihi, ")
                                  : QStringLiteral("SELECT YA.RowID AS RowID, ")) +
                  QStringLiteral("COALESCE( YD.[Evrak Türü], 0 ) AS Tur, COALESCE( YD.[Evrak No], '' ) AS BelgeNo, "
                                 "COALESCE( YD.[Açıklama], '' ) AS Ack, SUM( KURUS( YD.Tutar ) ) AS Kurus FROM MUH_YevmiyeDetay AS "
                                 "YD INNER JOIN MUH_YevmiyeAna AS YA ON YA.RowID = YD.YevmiyeRowID WHERE ( YA.Kontrol = True ) AND "
                                 "( YA.Tarih BETWEEN ? AND ? ) AND ( YA.[Fiş Tipi] IN ( 2, 3, 4 ) ) AND ( YD.BA = ? ) AND ( ") +
                  kosul + QStringLiteral(" ) ");
    *p << ilk << son << ba;
    for (int i = 0; i < 3; ++i)
        if (!ozel[i].isEmpty()) {
            sql += QStringLiteral("AND ( YD.[Özel Kod %1] = ? ) ").arg(i + 1);
            *p << ozel[i];
        }
    return sql + QStringLiteral("GROUP BY ") + grup;
}

// A missing text is stored as an empty one, never as NULL.
QString msgMetin(const QString &s) { return s.isNull() ? QString(QLatin1String("")) : s; }

}  // namespace

BeyanDongu::Sonuc ps_xxx_stpMuhDataRead(const StpBaglam &b, qint32 ilk, qint32 son)
{
    QX_TRACE("FrmQxrBeyan", "ps_xxx_stpMuhDataRead");
    const QString tanimSql = MdlQuxorGenel::APP_query(QStringLiteral("byn_muhSgk_tanimOku_tablo11"));
    if (tanimSql.trimmed().isEmpty())
        return BeyanDongu::Sonuc::basarisiz(QStringLiteral("Tablo 11 tanım sorgusu (byn_muhSgk_tanimOku_tablo11) bulunamadı."));
    const ServiceDb::Rows tanimlar = ServiceDb::query(b.yil, tanimSql);
    if (!tanimlar.ok)
        return msgHata(QStringLiteral("Muhtasar tanımları okunamadı"), tanimlar.error);
    BeyanMuhsgk::TarafSozlugu taraflar;
    QString err;
    if (!taraflar.ac(b.taraf, &err))
        return msgHata(QStringLiteral("Açıklama listesi okunamadı"), err);
    // The payment kind of each document type, as numbers of the program.
    QString odemeTuru = QStringLiteral("0");
    if (b.tanim) {
        const ServiceDb::Rows t = ServiceDb::query(b.tanim, QStringLiteral("SELECT Ref, [Stopaj] FROM GNL_EvrakTur"));
        if (!t.ok)
            return msgHata(QStringLiteral("Evrak türleri okunamadı"), t.error);
        QStringList kollar;
        for (const QVariantList &r : t.rows) {
            // The shipped withholding documents carry -1 as a bare flag: no kind is named.
            const int tur = r.value(1).toInt();
            if (tur > 0)
                kollar << QStringLiteral("WHEN B.Tur = %1 THEN %2").arg(r.value(0).toInt()).arg(tur);
        }
        if (!kollar.isEmpty())
            odemeTuru = QStringLiteral("CASE ") + kollar.join(QLatin1Char(' ')) + QStringLiteral(" ELSE 0 END");
    }
    if (!ServiceDb::exec(b.yil, QString::fromUtf8("DELETE FROM tbl_bynMuhtasarDataæ WHERE ( fld_00_tarihæ BETWEEN ? AND ? )"),
                         {ilk, son}, &err))
        return msgHata(QStringLiteral("Stopaj belgeleri silinemedi"), err);
    for (const QVariantList &t : tanimlar.rows) {
        const QString kod = QString::number(t.value(0).toInt()).rightJustified(3, QLatin1Char('0'));
        const QString ozel[3] = {t.value(5).toString().trimmed(), t.value(6).toString().trimmed(), t.value(7).toString().trimmed()};
        // An empty expression or one that names no account of the chart adds nothing.
        const QString matrahKosul = puHesapIfadeSql_str(t.value(1).toString(), QStringLiteral("YD.[Hesap Kodu]"), 0, b.yil);
        if (matrahKosul == QLatin1String("False"))
            continue;
        const QString vergiKosul = puHesapIfadeSql_str(t.value(3).toString(), QStringLiteral("YD.[Hesap Kodu]"), 0, b.yil);
        QVariantList p;
        const QString matrah = msgGrupSql(matrahKosul, t.value(2).toInt(), ozel, ilk, son, true, &p);
        const QString vergi = msgGrupSql(vergiKosul, t.value(4).toInt(), ozel, ilk, son, false, &p);
        // The base groups with the tax of the same voucher, document and
        // description, in one statement of the engine.
        const QString sql =
            QString::fromUtf8("INSERT INTO tbl_bynMuhtasarDataæ ( fld_00_tarihæ, fld_00_belgeNoæ, fld_00_odemeTuræ, "
                              "fld_00_kdvTevkifatiæ, fld_00_ulkeKoduæ, fld_00_stopajKoduæ, fld_00_tutaræ, fld_00_stopajTutariæ, "
                              "fld_00_aciklamaæ ) SELECT IIF( B.BelgeTarihi > 0, B.BelgeTarihi, B.Tarih ), B.BelgeNo, ") +
            odemeTuru + QStringLiteral(", 0, 0, '") + kod +
            QStringLiteral("', ROUND( B.Kurus / 100.0, 2 ), ROUND( COALESCE( V.Kurus, 0 ) / 100.0, 2 ), B.Ack FROM ( ") + matrah +
            QStringLiteral(" ) AS B LEFT JOIN ( ") + vergi +
            QStringLiteral(" ) AS V ON ( V.RowID = B.RowID ) AND ( V.Tur = B.Tur ) AND ( V.BelgeNo = B.BelgeNo ) AND ( V.Ack = B.Ack )");
        if (!ServiceDb::exec(b.yil, sql, p, &err))
            return msgHata(QStringLiteral("%1 kodunun belgeleri okunamadı").arg(kod), err);
    }
    // The parties: each description of the span's new documents looked up once.
    const ServiceDb::Rows aciklamalar = ServiceDb::query(
        b.yil, QString::fromUtf8("SELECT DISTINCT fld_00_aciklamaæ FROM tbl_bynMuhtasarDataæ WHERE ( fld_00_tarihæ BETWEEN ? AND ? )"),
        {ilk, son});
    if (!aciklamalar.ok)
        return msgHata(QStringLiteral("Stopaj belgeleri okunamadı"), aciklamalar.error);
    QList<QVariantList> satirlar;
    satirlar.reserve(aciklamalar.rows.size());
    for (const QVariantList &r : aciklamalar.rows) {
        const BeyanMuhsgk::Taraf k = taraflar.ps_xxx_muhDataReadAciklama(r.value(0).toString());
        satirlar << QVariantList{msgMetin(k.adi), msgMetin(k.soyadi), msgMetin(k.tckNo), msgMetin(k.vkNo), msgMetin(k.adres),
                                 msgMetin(k.adresNo), k.ulke, ilk, son, r.value(0).toString()};
    }
    qx::DbStatus st;
    if (!satirlar.isEmpty() &&
        !b.yil->execMany(QString::fromUtf8("UPDATE tbl_bynMuhtasarDataæ SET fld_00_adiæ = ?, fld_00_soyadiæ = ?, fld_00_tckNoæ = ?, "
                                           "fld_00_vkNoæ = ?, fld_00_adresæ = ?, fld_00_adresNoæ = ?, fld_00_ulkeKoduæ = ? WHERE ( "
                                           "fld_00_tarihæ BETWEEN ? AND ? ) AND ( fld_00_aciklamaæ = ? )"),
                         satirlar, &st))
        return msgHata(QStringLiteral("Stopaj belgelerinin kişileri yazılamadı"), st.message);
    return {};
}

BeyanDongu::Sonuc stpDamga206(const ServiceDb::Connection &yil, qint32 ilk, qint32 son, double *tutar)
{
    *tutar = 0;
    const ServiceDb::Rows t = ServiceDb::query(
        yil, QStringLiteral("SELECT [HKod Vergi], [BA Vergi], [Özel Kod 1], [Özel Kod 2], [Özel Kod 3] FROM Byn_Stp_Tanim WHERE "
                            "( [Tablo No] = 2 ) AND ( Kod = 6 ) ORDER BY RowId"));
    if (!t.ok)
        return msgHata(QStringLiteral("Tablo 2 tanımı okunamadı"), t.error);
    if (t.rows.isEmpty() || t.rows.first().value(0).toString().trimmed().isEmpty())
        return {};
    const QVariantList &r = t.rows.first();
    const BynTutar v = puBynHesapTutar_dbl(r.value(0).toString().trimmed(), r.value(1).toInt(), r.value(2).toString().trimmed(),
                                           r.value(3).toString().trimmed(), r.value(4).toString().trimmed(), BynDonemIci, ilk, son,
                                           yil);
    if (!v.ok)
        return msgHata(QStringLiteral("Damga vergisi okunamadı"), v.error);
    *tutar = mdlMainLibrary::gf_dbl_round(v.value, 2);
    return {};
}

BeyanDongu::Sonuc prStpRead(const StpBaglam &b, const BeyanMuhsgk::Donem &d)
{
    QX_TRACE("FrmQxrBeyan", "prStpRead");
    const qint32 ilk = qint32(qx::dayNumber(d.ilk)), son = qint32(qx::dayNumber(d.son));
    BeyanDongu::Sonuc r = ps_xxx_stpMuhDataRead(b, ilk, son);
    if (r.ok)
        r = BeyanMuhsgk::Stp_Tablo01_Kisim1_Oku(b.yil, b.ortak, d);
    if (r.ok)
        r = BeyanMuhsgk::Stp_Tablo01_Kisim2_Oku(b.yil, d);
    double damga = 0;
    if (r.ok && d.oku)
        r = stpDamga206(b.yil, ilk, son, &damga);
    if (r.ok)
        r = BeyanMuhsgk::Stp_Tablo02_Oku(b.yil, d, damga);
    if (r.ok)
        r = BeyanMuhsgk::Stp_ArkaSayfa_Oku(b.yil, d);
    return r;
}

}  // namespace MdlMuhasebe
