#include "muh/core/MdlMuhasebe_Muhsgk.h"

#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "muh/core/MdlMuhasebe_Beyan.h"
#include "qxrforms/beyan/core/BeyanMuhsgk.h"

#include <QtCore/QHash>

namespace MdlMuhasebe {

namespace {

BeyanDongu::Sonuc msgHata(const QString &ne, const QString &neden)
{
    return BeyanDongu::Sonuc::basarisiz(ne + QStringLiteral(": ") + neden);
}

// The lines of one expression on one side over the span, grouped; the
// special-code filters as bound values.
ServiceDb::Rows msgGruplar(const ServiceDb::Connection &yil, const QString &kosul, int ba, const QString (&ozel)[3], qint32 ilk,
                           qint32 son, bool belgeTarihiyle)
{
    const QString grup = belgeTarihiyle
                             ? QStringLiteral("YA.RowID, YA.Tarih, YD.[Evrak Tarihi], YD.[Evrak Türü], YD.[Evrak No], YD.[Açıklama]")
                             : QStringLiteral("YA.RowID, YD.[Evrak Türü], YD.[Evrak No], YD.[Açıklama]");
    QString sql = QStringLiteral("SELECT ") + grup +
                  QStringLiteral(", SUM( KURUS( YD.Tutar ) ) FROM MUH_YevmiyeDetay AS YD INNER JOIN MUH_YevmiyeAna AS YA ON "
                                 "YA.RowID = YD.YevmiyeRowID WHERE ( YA.Kontrol = True ) AND ( YA.Tarih BETWEEN ? AND ? ) AND "
                                 "( YA.[Fiş Tipi] IN ( 2, 3, 4 ) ) AND ( YD.BA = ? ) AND ( ") +
                  kosul + QStringLiteral(" ) ");
    QVariantList p{ilk, son, ba};
    for (int i = 0; i < 3; ++i)
        if (!ozel[i].isEmpty()) {
            sql += QStringLiteral("AND ( YD.[Özel Kod %1] = ? ) ").arg(i + 1);
            p << ozel[i];
        }
    sql += QStringLiteral("GROUP BY ") + grup;
    return ServiceDb::query(yil, sql, p);
}

QString msgAnahtar(const QVariant &fis, const QVariant &tur, const QVariant &no, const QVariant &aciklama)
{
    return fis.toString() + QChar(0x1f) + QString::number(tur.toInt()) + QChar(0x1f) + no.toString() + QChar(0x1f) +
           aciklama.toString();
}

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
    QHash<int, int> odemeTurleri;
    if (b.tanim) {
        const ServiceDb::Rows t = ServiceDb::query(b.tanim, QStringLiteral("SELECT Ref, [Stopaj] FROM GNL_EvrakTur"));
        if (!t.ok)
            return msgHata(QStringLiteral("Evrak türleri okunamadı"), t.error);
        for (const QVariantList &r : t.rows)
            odemeTurleri.insert(r.value(0).toInt(), r.value(1).toInt());
    }
    QList<BeyanMuhsgk::Belge> belgeler;
    for (const QVariantList &t : tanimlar.rows) {
        const QString kod = QString::number(t.value(0).toInt()).rightJustified(3, QLatin1Char('0'));
        const QString ozel[3] = {t.value(5).toString().trimmed(), t.value(6).toString().trimmed(), t.value(7).toString().trimmed()};
        // An empty expression or one that names no account of the chart adds nothing.
        const QString matrahKosul = puHesapIfadeSql_str(t.value(1).toString(), QStringLiteral("YD.[Hesap Kodu]"), 0, b.yil);
        if (matrahKosul == QLatin1String("False"))
            continue;
        const ServiceDb::Rows gruplar = msgGruplar(b.yil, matrahKosul, t.value(2).toInt(), ozel, ilk, son, true);
        if (!gruplar.ok)
            return msgHata(QStringLiteral("%1 kodunun matrahları okunamadı").arg(kod), gruplar.error);
        if (gruplar.rows.isEmpty())
            continue;
        QHash<QString, qint64> vergiler;
        const QString vergiKosul = puHesapIfadeSql_str(t.value(3).toString(), QStringLiteral("YD.[Hesap Kodu]"), 0, b.yil);
        if (vergiKosul != QLatin1String("False")) {
            const ServiceDb::Rows v = msgGruplar(b.yil, vergiKosul, t.value(4).toInt(), ozel, ilk, son, false);
            if (!v.ok)
                return msgHata(QStringLiteral("%1 kodunun vergileri okunamadı").arg(kod), v.error);
            for (const QVariantList &r : v.rows)
                vergiler.insert(msgAnahtar(r.value(0), r.value(1), r.value(2), r.value(3)), r.value(4).toLongLong());
        }
        for (const QVariantList &g : gruplar.rows) {
            BeyanMuhsgk::Belge d;
            const qint32 belgeTarihi = qint32(mdlMainLibrary::gf_dbl_toDouble(g.value(2)));
            d.tarih = belgeTarihi > 0 ? belgeTarihi : qint32(mdlMainLibrary::gf_dbl_toDouble(g.value(1)));
            d.belgeNo = g.value(4).toString();
            // The shipped withholding documents carry -1 as a bare flag: no kind is named.
            d.odemeTur = qMax(0, odemeTurleri.value(g.value(3).toInt()));
            d.taraf = taraflar.ps_xxx_muhDataReadAciklama(g.value(5).toString());
            d.stopajKodu = kod;
            d.tutar = double(g.value(6).toLongLong()) / 100.0;
            d.stopaj = double(vergiler.value(msgAnahtar(g.value(0), g.value(3), g.value(4), g.value(5)))) / 100.0;
            belgeler << d;
        }
    }
    return BeyanMuhsgk::belgeleriYaz(b.yil, ilk, son, belgeler);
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
