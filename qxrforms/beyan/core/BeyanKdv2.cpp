#include "qxrforms/beyan/core/BeyanKdv2.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/mdlDatabaseAdo.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "qxrforms/beyan/core/BeyanKdv1Xml.h"
#include "qxrforms/beyan/core/BeyanMuhsgk.h"

#include <QtCore/QMap>

#include <cmath>

namespace BeyanKdv2 {

namespace {

QString k2(const char *s) { return QString::fromUtf8(s); }
double k2Yuvarla(double v) { return mdlMainLibrary::gf_dbl_round(v, 2); }
// Whole kuruş, rounded rather than cut: 0.29 * 100 is 28.999999999999996 as a double, which a
// plain cast would turn into 28 instead of 29.
qint64 k2Kurus(double v) { return qint64(std::llround(v * 100)); }
BeyanDongu::Sonuc k2Hata(const QString &ne, const QString &neden) { return BeyanDongu::Sonuc::basarisiz(ne + QStringLiteral(": ") + neden); }

// One connection shared by the whole program, made on first use. It is returned by reference so
// that setIsVeritabani can assign through it and isVeritabani reads the same object.
ServiceDb::Connection &k2Is()
{
    static ServiceDb::Connection cn;
    return cn;
}

// The period's first-page lines of a template level, in the template's order.
QList<int> k2Satirlar(const ServiceDb::Connection &ortak, const char *level)
{
    // The order of this list decides which group lands on which line in prKdv2Read. Ref breaks
    // ties of SCR_Sort, so equal sort numbers still give a fixed order.
    QList<int> out;
    const ServiceDb::Rows r =
        ServiceDb::query(ortak, QStringLiteral("SELECT Ref FROM BYN_Kdv2_Sablon WHERE ( Level = ? ) ORDER BY SCR_Sort, Ref"), {k2(level)});
    for (const QVariantList &row : r.rows)
        out << row.value(0).toInt();
    return out;
}

}  // namespace

void setIsVeritabani(const ServiceDb::Connection &cn) { k2Is() = cn; }
ServiceDb::Connection isVeritabani() { return k2Is(); }

BeyanDongu::Sonuc isTablosuHazirla(const ServiceDb::Connection &tmp)
{
    if (!tmp)
        return BeyanDongu::Sonuc::basarisiz(QStringLiteral("KDV çalışma veritabanı açık değil."));
    QString err;
    // An existing table is emptied and kept, so a new reading starts without the lines of the one
    // before.
    if (tmp->tableExists(QStringLiteral("BynKd2_Tmp"))) {
        if (!ServiceDb::exec(tmp, QStringLiteral("DELETE FROM BynKd2_Tmp"), {}, &err))
            return k2Hata(QStringLiteral("KDV2 çalışma tablosu boşaltılamadı"), err);
        return {};
    }
    // The layer's own field types, so that both engines make the same table.
    if (!mdlDatabaseAdo::DBCreateTable(tmp, QStringLiteral("BynKd2_Tmp"),
                                       QStringLiteral("Tur, LNG| TurKod, TXT, 255| TurAck, TXT, 255| Ack, TXT, 255| Mtrh, DOUBLE| oKdv, "
                                                      "DOUBLE| oTvk, DOUBLE| KdvTutar, DOUBLE| cTvk, TXT, 255| Vrg, DOUBLE")))
        return k2Hata(QStringLiteral("KDV2 çalışma tablosu kurulamadı"), mdlDatabaseAdo::DBLastError());
    return {};
}

// Appends to what the table holds, so isTablosuHazirla must have run on the same connection first.
// An empty list counts as success and leaves the database untouched.
BeyanDongu::Sonuc isSatirlariEkle(const ServiceDb::Connection &tmp, const QList<IsSatiri> &satirlar)
{
    if (satirlar.isEmpty())
        return {};
    QList<QVariantList> rows;
    // The values match the INSERT's column list by position. KdvTutar is passed on as the QVariant
    // it is, so a line without a recorded amount hands over its null.
    for (const IsSatiri &s : satirlar)
        rows << QVariantList{s.Tur, s.TurKod, s.TurAck, s.Ack, s.Mtrh, s.oKdv, s.oTvk, s.KdvTutar, s.cTvk, s.Vrg};
    qx::DbStatus st;
    if (!tmp->execMany(QStringLiteral("INSERT INTO BynKd2_Tmp ( Tur, TurKod, TurAck, Ack, Mtrh, oKdv, oTvk, KdvTutar, cTvk, Vrg ) "
                                      "VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ?, ? )"),
                       rows, &st))
        return k2Hata(QStringLiteral("KDV2 çalışma satırları yazılamadı"), st.message);
    return {};
}

BeyanDongu::Sonuc prKdv2Read(const ServiceDb::Connection &yil, const ServiceDb::Connection &ortak, const ServiceDb::Connection &tmp,
                             const ServiceDb::Connection &taraf, int donem)
{
    QX_TRACE("FrmQxrBeyan", "prKdv2Read");
    const ServiceDb::Rows is = ServiceDb::query(
        tmp, QStringLiteral("SELECT Tur, TurKod, TurAck, Ack, Mtrh, oKdv, oTvk, KdvTutar, cTvk, Vrg FROM BynKd2_Tmp"));
    if (!is.ok)
        return k2Hata(QStringLiteral("KDV2 çalışma tablosu okunamadı"), is.error);
    // The kinds' groups by kind and rates, in the order of the grouping columns.
    struct Grup {
        int tur = 0;
        QString kod, ack, cTvk;
        double oKdv = 0, oTvk = 0;
        qint64 mtrh = 0, vrg = 0;
    };
    // The key does two jobs: it merges lines that agree in all six values, and its sort order,
    // starting with the kind number, is the order in which the groups fill the template's lines.
    // The rates are compared as exact doubles.
    QMap<std::tuple<int, QString, QString, double, double, QString>, Grup> turler;
    QMap<std::tuple<QString, QString, double, double>, Grup> saticilar;
    // Kind number to its Tip; a kind not found here reads as 0 and so belongs to neither block of
    // the first page.
    QHash<int, int> tipler;
    for (const QVariantList &t : ServiceDb::query(ortak, QStringLiteral("SELECT RowId, Tip FROM BYN_Tevkifat")).rows)
        tipler.insert(t.value(0).toInt(), t.value(1).toInt());
    qint64 kayitli = 0, hesaplanan = 0;
    for (const QVariantList &r : is.rows) {
        const int tur = r.value(0).toInt();
        const double mtrh = r.value(4).toDouble(), oKdv = r.value(5).toDouble(), oTvk = r.value(6).toDouble();
        // The line into its kind's group and, by its description, into its seller's.
        const Grup satir{tur, r.value(1).toString(), r.value(2).toString(), r.value(8).toString(), oKdv, oTvk, k2Kurus(mtrh),
                         k2Kurus(r.value(9).toDouble())};
        // The same line again with ack switched from the kind's text to the seller's description,
        // which is later looked up in the party register.
        Grup satici = satir;
        satici.ack = r.value(3).toString();
        // The sums are taken before the assignment because g = s overwrites them along with the
        // descriptive fields. A group just created by operator[] starts at 0, so 100.00 and then
        // 50.00 give 10000 and then 15000 kuruş.
        const auto topla = [](Grup &g, const Grup &s) {
            const qint64 m = g.mtrh + s.mtrh, v = g.vrg + s.vrg;
            g = s;
            g.mtrh = m;
            g.vrg = v;
        };
        topla(turler[{tur, satir.kod, satir.ack, oKdv, oTvk, satir.cTvk}], satir);
        topla(saticilar[{satici.ack, satir.kod, oKdv, oTvk}], satici);
        kayitli += k2Kurus(k2Yuvarla(mdlMainLibrary::gf_dbl_toDouble(r.value(7)) * oTvk));
        hesaplanan += k2Kurus(k2Yuvarla(mtrh * oKdv / 100 * oTvk));
    }
    QString err;
    // Tip 1 fills the full-withholding lines and Tip 2 the partial ones, each block counting its
    // own lines from 0.
    for (const auto &[tip, level] : {std::pair{1, "TTU_01"}, std::pair{2, "KTU_01"}}) {
        const QList<int> satirlar = k2Satirlar(ortak, level);
        int i = 0;
        for (const Grup &g : std::as_const(turler)) {
            // Groups of the other block are passed over without using up a line, so a block is
            // filled without gaps.
            if (tipler.value(g.tur) != tip)
                continue;
            if (i >= satirlar.size())
                break;
            // The template line is taken and i moved on inside the parameter list, so each written
            // group uses exactly one Ref. Kuruş go back to a decimal amount only here.
            if (!ServiceDb::exec(yil,
                                 QStringLiteral("UPDATE Byn_Kdv2_On SET IslmRef = ?, IslmKod = ?, IslmAck = ?, Matrah = ?, Oran = ?, "
                                                "Tvkft_Oran = ?, Tvkft_XML = ?, Vergi = ? WHERE ( [Dönem] = ? ) AND ( Ref = ? )"),
                                 {g.tur, g.kod, g.ack, double(g.mtrh) / 100, g.oKdv, QString::number(g.oTvk), g.cTvk, double(g.vrg) / 100,
                                  donem, satirlar.at(i++)},
                                 &err))
                return k2Hata(QStringLiteral("KDV2 ön sayfası yazılamadı"), err);
        }
    }
    // Line 37: the withholding on the recorded VAT above that on the computed one.
    if (kayitli - hesaplanan > 0 &&
        !ServiceDb::exec(yil, QStringLiteral("UPDATE Byn_Kdv2_On SET Vergi = ? WHERE ( [Dönem] = ? ) AND ( Ref = 37 )"),
                         {double(kayitli - hesaplanan) / 100, donem}, &err))
        return k2Hata(QStringLiteral("37. satır yazılamadı"), err);
    // The second page is rebuilt from nothing, so reading the same period again does not double
    // its sellers.
    if (!ServiceDb::exec(yil, QStringLiteral("DELETE FROM Byn_Kdv2_Arka WHERE ( [Dönem] = ? )"), {donem}, &err))
        return k2Hata(QStringLiteral("Satıcılar silinemedi"), err);
    BeyanMuhsgk::TarafSozlugu kayit;
    if (!kayit.ac(taraf, &err))
        return k2Hata(QStringLiteral("Açıklama listesi okunamadı"), err);
    QList<QVariantList> arka;
    // One row per seller, kind code and rates: a seller with two rates gets two rows, both with
    // the name and numbers found for the same description.
    for (const Grup &s : std::as_const(saticilar)) {
        const BeyanMuhsgk::Taraf t = kayit.ps_xxx_muhDataReadAciklama(s.ack);
        arka << QVariantList{donem, t.soyadi, t.adi, t.tckNo.isNull() ? QString(QLatin1String("")) : t.tckNo,
                             t.vkNo.isNull() ? QString(QLatin1String("")) : t.vkNo, double(s.mtrh) / 100, double(s.vrg) / 100, 102, s.kod,
                             s.oKdv, s.oTvk};
    }
    qx::DbStatus st;
    if (!arka.isEmpty() &&
        !yil->execMany(k2("INSERT INTO Byn_Kdv2_Arka ( [Dönem], [Soyadı], [Adı], TCKNo, VRGNo, Matrah, [Tevkifat KDV], [Ödeme Türü], "
                          "fld_str_islemTuruæ, fld_dbl_kdvOranæ, fld_dbl_tevkifatOranæ ) VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? )"),
                       arka, &st))
        return k2Hata(QStringLiteral("Satıcılar yazılamadı"), st.message);
    return {};
}

BeyanDongu::Sonuc Kd2Calc(const ServiceDb::Connection &yil, int donem)
{
    QX_TRACE("FrmQxrBeyan", "Kd2Calc");
    const ServiceDb::Connection ortak = mdlQuxorDB::puCn_ado(2);
    const QList<int> tam = k2Satirlar(ortak, "TTU_01"), kismi = k2Satirlar(ortak, "KTU_01");
    const ServiceDb::Rows r =
        ServiceDb::query(yil, QStringLiteral("SELECT Ref, Matrah, Vergi FROM Byn_Kdv2_On WHERE ( [Dönem] = ? )"), {donem});
    if (!r.ok)
        return k2Hata(QStringLiteral("KDV2 ön sayfası okunamadı"), r.error);
    qint64 v12 = 0, v34 = 0, m35 = 0, v37 = 0;
    for (const QVariantList &row : r.rows) {
        const int ref = row.value(0).toInt();
        const qint64 m = k2Kurus(mdlMainLibrary::gf_dbl_toDouble(row.value(1))), v = k2Kurus(mdlMainLibrary::gf_dbl_toDouble(row.value(2)));
        // Tax is summed per block, while the base of both blocks goes into the single total m35.
        if (tam.contains(ref)) {
            v12 += v;
            m35 += m;
        } else if (kismi.contains(ref)) {
            v34 += v;
            m35 += m;
        } else if (ref == 37) {
            v37 = v;
        }
    }
    QString err;
    for (const auto &[ref, v] : {std::pair{12, v12}, std::pair{34, v34}, std::pair{35, m35}, std::pair{36, v12 + v34},
                                 std::pair{38, v12 + v34 + v37}})
        if (!ServiceDb::exec(yil, QStringLiteral("UPDATE Byn_Kdv2_On SET Vergi = ? WHERE ( [Dönem] = ? ) AND ( Ref = ? )"),
                             {double(v) / 100, donem, ref}, &err))
            return k2Hata(QStringLiteral("%1. satır yazılamadı").arg(ref), err);
    return {};
}

// Compares stored values and recalculates nothing, so after a change to the first page Kd2Calc
// must run again before the result means anything.
int prKdv2exportChecked_int(const ServiceDb::Connection &yil, int donem, QString *mesaj)
{
    // Results return to whole kuruş, so the comparison below is between integers and a difference
    // of one kuruş is enough to fail it.
    const auto deger = [&](const QString &sql) {
        return k2Kurus(mdlMainLibrary::gf_dbl_toDouble(ServiceDb::value(yil, sql, {donem}, 0)));
    };
    const qint64 a = deger(QStringLiteral("SELECT Vergi FROM Byn_Kdv2_On WHERE ( [Dönem] = ? ) AND ( Ref = 35 )"));
    const qint64 b = deger(QStringLiteral("SELECT SUM( KURUS( Matrah ) ) / 100.0 FROM Byn_Kdv2_Arka WHERE ( [Dönem] = ? )"));
    const qint64 c = deger(QStringLiteral("SELECT Vergi FROM Byn_Kdv2_On WHERE ( [Dönem] = ? ) AND ( Ref = 36 )"));
    const qint64 d = deger(k2("SELECT SUM( KURUS( [Tevkifat KDV] ) ) / 100.0 FROM Byn_Kdv2_Arka WHERE ( [Dönem] = ? )"));
    if (a == b && c == d)
        return 1;
    // The message is optional; a caller that needs just the result may pass null.
    if (mesaj)
        *mesaj = QStringLiteral("Sayfa Toplamları tutmuyor!..");
    return 0;
}

clsBeyanExport::Parametreler kdv2Parametreleri(int donem, const QDate &ilk, const QDate &son, bool beyanYok, bool duzeltme)
{
    return BeyanKdv1::donemParametreleri(QStringLiteral("KDV2"), donem, ilk, son, beyanYok ? 1 : 0, duzeltme);
}

QString prExportKdv2_str(const ServiceDb::Connection &yil, int donem, const QDate &ilk, const QDate &son, bool beyanYok,
                         bool duzeltme, int hedef, QString *mesaj)
{
    QX_TRACE("FrmQxrBeyan", "prExportKdv2_str");
    if (prKdv2exportChecked_int(yil, donem, mesaj) != 1)
        return QString();
    return clsBeyanExport::ihrac(yil, 4, hedef, kdv2Parametreleri(donem, ilk, son, beyanYok, duzeltme));
}

// The total lines fall outside both ranges: 11 gives 1, 12 and 13 give 0, 14 gives 2, and 34 gives
// 0 again.
int islmRefGrubu(int ref)
{
    if (ref >= 2 && ref <= 11)
        return 1;
    return ref >= 14 && ref <= 33 ? 2 : 0;
}

// For a line outside both groups the parameter is 0 as well, so just the kinds with Tip 0 come
// back.
QSet<int> prKdv2IslmRefFilter(const ServiceDb::Connection &ortak, int ref)
{
    QSet<int> out;
    for (const QVariantList &r :
         ServiceDb::query(ortak, QStringLiteral("SELECT RowId FROM BYN_Tevkifat WHERE ( Tip = ? ) OR ( Tip = 0 )"), {islmRefGrubu(ref)}).rows)
        out.insert(r.value(0).toInt());
    return out;
}

}  // namespace BeyanKdv2
