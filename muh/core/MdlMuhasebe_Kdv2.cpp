/*
 * Turns the VAT-2 definitions of Byn_Kdv2_Tanim into work rows, one per matching voucher line, and
 * hands them to BeyanKdv2::isSatirlariEkle for the temporary database. Withholding kinds come from
 * the common database, definitions and ledger lines from the year file. The definitions are walked
 * twice: first to collect the tax expressions that BynToplamlar sums together, then to read the
 * base lines and build the rows. Rows gather in memory, so a failed read returns its error before
 * anything is passed to the temporary database.
 */
#include "muh/core/MdlMuhasebe_Kdv2.h"

#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "muh/core/MdlMuhasebe_Beyan.h"
#include "qxrforms/beyan/core/BeyanKdv2.h"

#include <QtCore/QHash>

namespace MdlMuhasebe {

BeyanDongu::Sonuc Kd2_Muh_Tmp(const ServiceDb::Connection &yil, const ServiceDb::Connection &ortak, const ServiceDb::Connection &tmp,
                              qint32 ilk, qint32 son)
{
    QX_TRACE("FrmQxrBeyan", "Kd2_Muh_Tmp");
    struct Tur {
        QString kod, ack, kesir;
        double oran = 0;
        int tip = 0;
    };
    // Keyed by RowId, the number a definition holds in İşlemTür. A number absent from the map
    // yields a default Tur with tip 0, so both loops below skip its definition.
    QHash<int, Tur> turler;
    const ServiceDb::Rows t =
        ServiceDb::query(ortak, QString::fromUtf8("SELECT RowId, Kdv2_Kod, [Açıklama], Kesir, Oran, Tip FROM BYN_Tevkifat"));
    if (!t.ok)
        return BeyanDongu::Sonuc::basarisiz(QStringLiteral("Tevkifat türleri okunamadı: ") + t.error);
    for (const QVariantList &r : t.rows)
        turler.insert(r.value(0).toInt(), {r.value(1).toString().trimmed(), r.value(2).toString(), r.value(3).toString(),
                                           r.value(4).toDouble(), r.value(5).toInt()});
    const ServiceDb::Rows tanimlar = ServiceDb::query(
        yil, QString::fromUtf8("SELECT [İşlemTür], HKod_Mtrh, HKod_Vrg, KdvOran, [Özel Kod 1], [Özel Kod 2], [Özel Kod 3] FROM "
                               "Byn_Kdv2_Tanim ORDER BY Ref"));
    if (!tanimlar.ok)
        return BeyanDongu::Sonuc::basarisiz(QStringLiteral("KDV2 tanımları okunamadı: ") + tanimlar.error);
    QList<QVariantList> sirali = tanimlar.rows;
    // Orders definitions by the kind's code, compared as text: "1100" comes before "200". The sort
    // must stay stable so that definitions sharing a code keep the Ref order of the query.
    std::stable_sort(sirali.begin(), sirali.end(), [&](const QVariantList &a, const QVariantList &b) {
        return turler.value(a.value(0).toInt()).kod < turler.value(b.value(0).toInt()).kod;
    });
    // Every definition's recorded VAT from one grouped pass over the span's lines.
    QStringList ifadeler;
    // One flag per special code, set once a definition of a usable kind fills it. If only Özel Kod
    // 2 is used, the flags are false, true, false.
    std::array<bool, 3> ozelVar{false, false, false};
    for (const QVariantList &d : std::as_const(sirali)) {
        const Tur tur = turler.value(d.value(0).toInt());
        if (tur.tip != 1 && tur.tip != 2)
            continue;
        ifadeler << d.value(2).toString().trimmed();
        for (int i = 0; i < 3; ++i)
            ozelVar[size_t(i)] = ozelVar[size_t(i)] || !d.value(4 + i).toString().trimmed().isEmpty();
    }
    BynToplamlar top(BynDonemIci, ilk, son, ozelVar, yil);
    // With no usable definition the pass is skipped; the loop below then skips every definition
    // too and an empty list is handed on.
    if (!ifadeler.isEmpty() && !top.oku(ifadeler))
        return BeyanDongu::Sonuc::basarisiz(QStringLiteral("KDV2 defter toplamları okunamadı: ") + top.error());
    QList<BeyanKdv2::IsSatiri> satirlar;
    for (const QVariantList &d : std::as_const(sirali)) {
        const int turNo = d.value(0).toInt();
        const Tur tur = turler.value(turNo);
        // A kind that withholds nothing (Tip 0) gives no rows.
        if (tur.tip != 1 && tur.tip != 2)
            continue;
        const QString ozel[3] = {d.value(4).toString().trimmed(), d.value(5).toString().trimmed(), d.value(6).toString().trimmed()};
        const double kdvOran = d.value(3).toDouble();
        // The expression is trimmed exactly as when it was collected above, so the lookup asks for
        // the same text that was read.
        const BynTutar kayitli = top.tutar(d.value(2).toString().trimmed(), 0, ozel[0], ozel[1], ozel[2]);
        if (!kayitli.ok)
            return BeyanDongu::Sonuc::basarisiz(QStringLiteral("KDV2 tanımının KDV tutarı okunamadı: ") + kayitli.error);
        const QString kosul = puHesapIfadeSql_str(d.value(1).toString(), QStringLiteral("YD.[Hesap Kodu]"), 0, yil);
        // Empty means the chart could not be read and stops the run, whereas "False" means no
        // account matched and only skips this definition. An empty condition would also leave "AND
        // (  )" in the SQL.
        if (kosul.isEmpty())
            return BeyanDongu::Sonuc::basarisiz(QStringLiteral("KDV2 tanımının hesapları okunamadı (hesap planı): ") +
                                                d.value(1).toString());
        if (kosul == QLatin1String("False"))
            continue;
        QString sql = QString::fromUtf8("SELECT YD.[Açıklama], YD.Tutar FROM MUH_YevmiyeDetay AS YD INNER JOIN MUH_YevmiyeAna AS YA ON "
                                        "YA.RowID = YD.YevmiyeRowID WHERE ( YA.Kontrol = True ) AND ( YA.[Fiş Tipi] IN ( 2, 3, 4 ) ) "
                                        "AND ( YA.Tarih BETWEEN ? AND ? ) AND ( YD.BA = 0 ) AND ( ") +
                      kosul + QStringLiteral(" ) ");
        QVariantList p{ilk, son};
        for (int i = 0; i < 3; ++i)
            if (!ozel[i].isEmpty()) {
                // Only filled codes narrow the lines. Values are appended in the same order as
                // their placeholders, after the two dates.
                sql += QString::fromUtf8("AND ( YD.[Özel Kod %1] = ? ) ").arg(i + 1);
                p << ozel[i];
            }
        const ServiceDb::Rows lines = ServiceDb::query(yil, sql + QStringLiteral("ORDER BY YA.Tarih, YD.RowID"), p);
        if (!lines.ok)
            return BeyanDongu::Sonuc::basarisiz(QStringLiteral("KDV2 satırları okunamadı: ") + lines.error);
        bool ilkSatir = true;
        for (const QVariantList &l : lines.rows) {
            BeyanKdv2::IsSatiri s;
            s.Tur = turNo;
            s.TurKod = tur.kod;
            s.TurAck = tur.ack;
            s.Ack = l.value(0).toString();
            s.Mtrh = l.value(1).toDouble();
            s.oKdv = kdvOran;
            s.oTvk = tur.oran;
            s.cTvk = tur.kesir;
            // The VAT rate is a percentage, the withholding rate a fraction: a base of 1000 at 20
            // with 0.5 gives 1000 * 20 / 100 * 0.5 = 100.00.
            s.Vrg = mdlMainLibrary::gf_dbl_round(s.Mtrh * kdvOran / 100 * tur.oran, 2);
            // The recorded VAT belongs to the whole definition, so only its first line by date and
            // RowID carries it; repeating it would multiply the total when rows are summed.
            if (ilkSatir && kayitli.value > 0)
                s.KdvTutar = mdlMainLibrary::gf_dbl_round(kayitli.value, 2);
            ilkSatir = false;
            satirlar << s;
        }
    }
    return BeyanKdv2::isSatirlariEkle(tmp, satirlar);
}

}  // namespace MdlMuhasebe
