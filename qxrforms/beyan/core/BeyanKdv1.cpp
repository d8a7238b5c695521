/*
 * Computes the VAT declaration of one period from the Byn_Kdv rows and packs the CSV pages kept in
 * the parameter store. KdvCalc fetches the amount carried from the previous period, then runs the
 * table steps of Hesap in a fixed order. The steps pass results to each other through the shared
 * Degerler store and write their lines back to the database. The first step that fails records its
 * message and stops the chain. Separately, the page functions turn CSV into a versioned, zipped
 * XML package and back, and ozelMatrahToplami sums such a page into totals of the type KdvCalc
 * takes.
 */
#include "qxrforms/beyan/core/BeyanKdv1.h"

#include "common/formats/CsvTable.h"
#include "common/formats/XmlNode.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Parameters.h"

#include <QtCore/QRegularExpression>

#include <functional>

namespace BeyanKdv1 {

namespace {

double yuvarla(double v, int d = 2) { return mdlMainLibrary::gf_dbl_round(v, d); }

// SUM over no rows yields NULL in SQL, which counts as zero here instead of as an error.
double sayi(const QVariant &v) { return v.isNull() || !v.isValid() ? 0.0 : v.toDouble(); }

const QString kBeyan = QStringLiteral("BEYAN");

// Works on one connection and period. The store is borrowed, so it must outlive the object. In the
// table lines, key Id holds the base and key Id + 1 the tax, although both are columns of the
// single row Id; summary lines use their own Id as key.
class Hesap
{
public:
    Hesap(const ServiceDb::Connection &cn, int donem, Degerler *d) : cn_(cn), donem_(donem), d_(d) {}

    // Returns false so that a step can record its message and fail in one statement.
    bool hata(const QString &h)
    {
        hata_ = h;
        return false;
    }
    const QString &hataMetni() const { return hata_; }

    // The period's lines tagged `etiket` (a LIKE pattern of Level) by Sırala.
    bool satirlar(const QString &etiket, const QString &alanlar, QList<QVariantList> *out)
    {
        // Id is put in front, so the columns asked for in `alanlar` start at index 1 of each row.
        const ServiceDb::Rows r = ServiceDb::query(cn_,
                                                   QStringLiteral("SELECT Id, ") + alanlar +
                                                       QStringLiteral(" FROM Byn_Kdv WHERE ( [Dönem] = ? ) AND ( Level LIKE ? ) "
                                                                      "ORDER BY [Sırala], Id"),
                                                   {donem_, etiket});
        if (!r.ok)
            return hata(QStringLiteral("Beyanname satırları okunamadı: ") + r.error);
        *out = r.rows;
        return true;
    }

    // A NULL amount reads as 0, while a failed query ends the calculation.
    bool oku(int id, const QString &alan, double *v)
    {
        bool ok = false;
        const QVariant x = ServiceDb::value(cn_,
                                            QStringLiteral("SELECT ") + alan +
                                                QStringLiteral(" FROM Byn_Kdv WHERE ( Id = ? ) AND ( [Dönem] = ? )"),
                                            {id, donem_}, 0, 0, &ok);
        if (!ok)
            return hata(QStringLiteral("%1 numaralı satır okunamadı.").arg(id));
        *v = sayi(x);
        return true;
    }

    bool yaz(int id, double v, const QString &alan = QStringLiteral("Vergi"))
    {
        QString err;
        if (!ServiceDb::exec(cn_,
                             QStringLiteral("UPDATE Byn_Kdv SET ") + alan +
                                 QStringLiteral(" = ? WHERE ( Id = ? ) AND ( [Dönem] = ? )"),
                             {v, id, donem_}, &err))
            return hata(QStringLiteral("%1 numaralı satır yazılamadı: %2").arg(id).arg(err));
        return true;
    }

    double al(int key) const { return d_->prCellValueGet_dbl(key); }
    void koy(int key, double v) { d_->prCellValueSet(key, v); }

    bool kdv_tablo01_hesapla()
    {
        QList<QVariantList> s;
        if (!satirlar(QStringLiteral("%<Tablo01/>%"), QStringLiteral("Matrah, [Oran Kdv]"), &s))
            return false;
        for (const QVariantList &r : s) {
            const int id = r.value(0).toInt();
            const double m = sayi(r.value(1)), o = sayi(r.value(2));
            // A base of 1000 at 20 percent gives 200. A base or rate of zero or less gives no tax,
            // yet the base still enters the store unchanged.
            const double v = m > 0 && o > 0 ? yuvarla(m * o / 100) : 0;
            koy(id, m);
            koy(id + 1, v);
            if (!yaz(id, v))
                return false;
        }
        return true;
    }

    bool kdv_tablo02_hesapla()
    {
        QList<QVariantList> s;
        if (!satirlar(QStringLiteral("%<Tablo02/>%"), QStringLiteral("Matrah, [Oran Kdv], [Oran Tevk]"), &s))
            return false;
        for (const QVariantList &r : s) {
            const int id = r.value(0).toInt();
            const double m = sayi(r.value(1)), o = sayi(r.value(2));
            const QString t = r.value(3).toString().trimmed();
            double v = 0;
            // A blank fraction gives a tax of 0, but one that is filled in and cannot be read
            // stops the calculation with a message.
            if (m > 0 && o > 0 && !t.isEmpty()) {
                double k = 0;
                if (!kesir(t, &k))
                    return hata(QStringLiteral("%1 numaralı satırın tevkifat oranı \"%2\" bir kesir değil (pay/payda).")
                                    .arg(id)
                                    .arg(t));
                // The declared share is rounded to two places before it multiplies the tax. For
                // 1000 at 20 percent with "9/10" the result is 200 * 0.10 = 20; with "2/3" the
                // share becomes 0.33 and the result 66.00, not 66.67.
                const double carpan = yuvarla(1 - k);
                v = yuvarla(yuvarla(m * o / 100, 4) * carpan);
            }
            koy(id, m);
            koy(id + 1, v);
            if (!yaz(id, v))
                return false;
        }
        return true;
    }

    // Sums straight from the database, so tables 1 and 2 must have written their tax first. The
    // rows counted are those whose Level holds "topla" after the tag of table 1, 2, 3 or 10.
    bool kdv_toplam_hesapla(const OzelMatrahToplam &ozel)
    {
        const ServiceDb::Rows r = ServiceDb::query(
            cn_, QStringLiteral("SELECT SUM( Matrah ), SUM( Vergi ) FROM Byn_Kdv WHERE ( [Dönem] = ? ) AND ( Level LIKE "
                                "'%Tablo01%topla%' OR Level LIKE '%Tablo02%topla%' OR Level LIKE '%Tablo03%topla%' OR "
                                "Level LIKE '%Tablo10%topla%' )"),
            {donem_});
        if (!r.ok)
            return hata(QStringLiteral("Matrah toplamı okunamadı: ") + r.error);
        const QVariantList row = r.rows.isEmpty() ? QVariantList() : r.rows.first();
        double v30 = 0;
        if (!oku(30, QStringLiteral("Vergi"), &v30))
            return false;
        koy(28, yuvarla(sayi(row.value(0))) + ozel.matrah);
        koy(29, yuvarla(sayi(row.value(1))) + ozel.vergi);
        koy(30, yuvarla(v30));
        koy(31, al(29) + al(30));
        return yaz(28, al(28)) && yaz(29, al(29)) && yaz(31, al(31));
    }

    bool Kdv_Tablo04_Hesapla(double devir)
    {
        koy(32, devir);
        if (!yaz(32, devir))
            return false;
        double d = devir;
        for (int id : {108, 109, 110, 34, 35, 36, 101}) {
            double v = 0;
            if (!oku(id, QStringLiteral("Vergi"), &v))
                return false;
            koy(id, yuvarla(v));
            d += yuvarla(v);
        }
        koy(37, d);
        return yaz(37, d);
    }

    // Covers five rows, two Ids apart, and a total row ten above the first. For 46 these are rows
    // 46 to 54 and total row 56, whose base goes to key 56 and tax to key 57. Both columns of the
    // total row are written back.
    bool istisna(int ilk)
    {
        const int top = ilk + 10;
        for (const QString &alan : {QStringLiteral("Matrah"), QStringLiteral("Vergi")}) {
            const int ek = alan == QLatin1String("Matrah") ? 0 : 1;
            double s = 0;
            for (int id = ilk; id < top; id += 2) {
                double v = 0;
                if (!oku(id, alan, &v))
                    return false;
                koy(id + ek, v);
                s += v;
            }
            s = yuvarla(s);
            koy(top + ek, s);
            if (!yaz(top, s, alan))
                return false;
        }
        return true;
    }

    bool kdv_tablo07_hesapla() { return istisna(46); }
    bool kdv_tablo08_hesapla() { return istisna(58); }
    // Table 9, then the refundable VAT of tables 8 and 9 and line 83.
    bool kdv_tablo09_hesapla()
    {
        if (!istisna(70))
            return false;
        // Keys 69 and 81 are the tax totals of tables 8 and 9, so table 8 must already have run.
        koy(82, al(69) + al(81));
        double v83 = 0;
        if (!yaz(82, al(82)) || !oku(83, QStringLiteral("Vergi"), &v83))
            return false;
        koy(83, v83);
        return true;
    }

    bool kdv_tablo10a_hesapla()
    {
        const ServiceDb::Rows r = ServiceDb::query(
            cn_, QStringLiteral("SELECT SUM( Vergi ), SUM( [YükVergi] ) FROM Byn_Kdv WHERE ( [Dönem] = ? ) AND ( Level LIKE "
                                "'%<Tablo10/>%<oku/>%' )"),
            {donem_});
        if (!r.ok)
            return hata(QStringLiteral("İhraç kaydıyla teslimler okunamadı: ") + r.error);
        const QVariantList row = r.rows.isEmpty() ? QVariantList() : r.rows.first();
        const double v = yuvarla(sayi(row.value(0))), y = yuvarla(sayi(row.value(1)));
        koy(89, v);
        if (!yaz(89, v))
            return false;
        if (y > v) {
            koy(91, yuvarla(y - v));
            return yaz(91, al(91));
        }
        return true;
    }

    bool kdv_tablo06_hesapla()
    {
        koy(42, 0);
        koy(43, yuvarla(al(28) + al(42) + al(56) + al(68)));
        if (!yaz(43, al(43)))
            return false;
        const Tutar k = Kdv_KumulatifAL(cn_, donem_);
        if (!k.ok)
            return hata(k.hata);
        koy(44, k.deger);
        return yaz(44, k.deger);
    }

    bool kdv_tablo05_hesapla()
    {
        const double T = al(31), D = al(37);
        double r38 = yuvarla(T - D);
        if (al(89) < r38)
            r38 = al(89);
        if (r38 < 0)
            r38 = 0;
        koy(38, r38);
        double r39 = yuvarla(T - D - r38);
        if (r39 < 0)
            r39 = 0;
        koy(39, r39);
        double f = yuvarla(D - T);
        if (f <= 0)
            f = al(83);
        else if (f < al(82))
            f = f + al(83);
        else
            f = al(82) + al(83);
        if (f > 0)
            koy(40, yuvarla(f));
        const double e = yuvarla(D + al(83) - T - al(40));
        if (e > 0)
            koy(41, e);
        return yaz(38, r38) && yaz(39, r39) && yaz(40, al(40)) && yaz(41, al(41));
    }

    bool kdv_tablo10b_hesapla()
    {
        koy(90, yuvarla(al(89) - al(38)));
        return yaz(90, al(90));
    }

private:
    ServiceDb::Connection cn_;
    int donem_;
    Degerler *d_;
    QString hata_;
};

}  // namespace

Tutar Kdv_DevirAL(const ServiceDb::Connection &cn, int donem, double donembasi)
{
    QX_TRACE("FrmQxrBeyan", "Kdv_DevirAL");
    Tutar t;
    if (donem <= 1) {
        t.deger = donembasi;
        return t;
    }
    bool ok = false;
    const QVariant v = ServiceDb::value(cn, QStringLiteral("SELECT Vergi FROM Byn_Kdv WHERE ( Id = 41 ) AND ( [Dönem] = ? )"),
                                        {donem - 1}, 0, 0, &ok);
    if (!ok) {
        t.ok = false;
        t.hata = QStringLiteral("Önceki dönemin devreden KDV'si okunamadı.");
        return t;
    }
    t.deger = sayi(v);
    return t;
}

Tutar Kdv_KumulatifAL(const ServiceDb::Connection &cn, int donem)
{
    QX_TRACE("FrmQxrBeyan", "Kdv_KumulatifAL");
    Tutar t;
    bool ok = false;
    const QVariant v = ServiceDb::value(
        cn, QStringLiteral("SELECT ROUND( SUM( Vergi ), 2 ) FROM Byn_Kdv WHERE ( Id = 43 ) AND ( [Dönem] BETWEEN 1 AND ? )"),
        {donem}, 0, 0, &ok);
    if (!ok) {
        t.ok = false;
        t.hata = QStringLiteral("Kümülatif bedel okunamadı.");
        return t;
    }
    t.deger = sayi(v);
    return t;
}

// Accepts exactly two whole numbers around one slash, with spaces allowed: "9/10" gives 0.9, while
// "0.9", "9/10/1" and "9/0" are refused. On refusal `value` is left untouched.
bool kesir(const QString &text, double *value)
{
    const QStringList p = text.trimmed().split(QLatin1Char('/'));
    if (p.size() != 2)
        return false;
    bool a = false, b = false;
    const qint64 pay = p.at(0).trimmed().toLongLong(&a), payda = p.at(1).trimmed().toLongLong(&b);
    if (!a || !b || payda == 0)
        return false;
    *value = double(pay) / double(payda);
    return true;
}

BeyanDongu::Sonuc KdvCalc(const ServiceDb::Connection &cn, int donem, double donembasi, const OzelMatrahToplam &ozel,
                          Degerler *degerler)
{
    QX_TRACE("FrmQxrBeyan", "KdvCalc");
    if (!cn)
        return BeyanDongu::Sonuc::basarisiz(QStringLiteral("Mükellef yılı veritabanı açık değil."));
    Degerler yerel;
    Degerler *d = degerler ? degerler : &yerel;
    d->prCellValuesClear();
    const Tutar devir = Kdv_DevirAL(cn, donem, donembasi);
    if (!devir.ok)
        return BeyanDongu::Sonuc::basarisiz(devir.hata);
    Hesap h(cn, donem, d);
    const bool ok = h.kdv_tablo01_hesapla() && h.kdv_tablo02_hesapla() && h.kdv_toplam_hesapla(ozel) &&
                    h.Kdv_Tablo04_Hesapla(devir.deger) && h.kdv_tablo07_hesapla() && h.kdv_tablo08_hesapla() &&
                    h.kdv_tablo09_hesapla() && h.kdv_tablo10a_hesapla() && h.kdv_tablo06_hesapla() &&
                    h.kdv_tablo05_hesapla() && h.kdv_tablo10b_hesapla();
    if (!ok)
        return BeyanDongu::Sonuc::basarisiz(h.hataMetni());
    return {};
}

QString sayfa109Anahtari(int yil, int donem)
{
    // The period is padded to two digits: year 2024 and period 3 give "KDV109:202403". The key
    // also becomes the root element's name in pf_str_veriPaketle.
    return QStringLiteral("KDV109:%1%2").arg(yil).arg(donem, 2, 10, QLatin1Char('0'));
}

QString ozelMatrahAnahtari(int yil, int donem)
{
    return QStringLiteral("KDVOZELMATRAH:%1%2").arg(yil).arg(donem, 2, 10, QLatin1Char('0'));
}

QString pf_str_veriPaketle(const QString &csv, const QString &key, int version)
{
    qx::formats::XmlNode root(key);
    root.setAttr(QStringLiteral("version"), QString::number(version));
    qx::formats::XmlNode data = root.newChild(QStringLiteral("data"), csv);
    if (!data.zipContent())
        return QString();  // never a plain package that the reader would take for packed
    return root.toXml(true);
}

// Every failure returns an empty string, so a caller cannot tell a missing page from a damaged one
// or one of another version.
QString pf_str_veriCoz(const QString &packed, int version)
{
    if (packed.trimmed().isEmpty())
        return QString();
    qx::formats::XmlNode root;
    if (!root.loadXml(packed)) {
        // The root is named by the key, whose ":" an XML reader takes for an
        // undeclared prefix: read it under a plain name.
        static const QRegularExpression head(QStringLiteral("^\\s*<([^\\s>/]+)"));
        // Captures the root's name up to a space, ">" or "/", such as "KDV109:202403". Only the
        // opening tag and the last matching closing tag are renamed, so the same text inside the
        // content stays.
        const QRegularExpressionMatch m = head.match(packed);
        if (!m.hasMatch())
            return QString();
        QString plain = packed;
        plain.replace(m.capturedStart(1), m.capturedLength(1), QStringLiteral("page"));
        const QString close = QStringLiteral("</") + m.captured(1) + QLatin1Char('>');
        const int at = plain.lastIndexOf(close);
        if (at >= 0)
            plain.replace(at, close.size(), QStringLiteral("</page>"));
        if (!root.loadXml(plain))
            return QString();
    }
    // A version of -1 accepts any package. A missing attribute reads as -2, so it does not pass
    // for an ordinary version number.
    if (version != -1 && root.attrInt(QStringLiteral("version"), -2) != version)
        return QString();
    qx::formats::XmlNode data = root.childByTag(QStringLiteral("data"));
    if (data.isNull() || !data.unzipContent())
        return QString();
    return data.content();
}

// Reads from the connection given. `version` must equal the one passed to sayfaYaz, or be -1, for
// the page to come back.
QString sayfaOku(const ServiceDb::Connection &cn, const QString &key, int version)
{
    const QVariant v = MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, kBeyan, key, MdlQuxorGenel::PrmGivenDatabase,
                                               QString(), cn);
    return pf_str_veriCoz(v.toString(), version);
}

bool sayfaYaz(const ServiceDb::Connection &cn, const QString &key, const QString &csv, int version, QString *error)
{
    bool ok = false;
    MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, kBeyan, key, MdlQuxorGenel::PrmGivenDatabase,
                            pf_str_veriPaketle(csv, key, version), cn, &ok);
    if (!ok && error)
        *error = QStringLiteral("'%1' sayfası kaydedilemedi.").arg(key);
    return ok;
}

OzelMatrahToplam ozelMatrahToplami(const QString &csv)
{
    OzelMatrahToplam t;
    if (csv.trimmed().isEmpty())
        return t;
    qx::formats::CsvTable c;
    c.setHasColumnNames(true);
    c.setDelimiter(QLatin1Char(';'));
    c.loadText(csv);
    // Columns are found by their header names, so their order in the page is free. A column that
    // is absent adds nothing to its total.
    const int m = c.columnIndex(QStringLiteral("fld_dbl_matrahæ")), v = c.columnIndex(QStringLiteral("fld_dbl_vergiæ"));
    for (int r = 0; r < c.rowCount(); ++r) {
        if (m >= 0)
            t.matrah += c.cell(r, m).toDouble();
        if (v >= 0)
            t.vergi += c.cell(r, v).toDouble();
    }
    // Rounding happens once, after all rows are added, so fractions of separate rows are not lost
    // one by one.
    t.matrah = yuvarla(t.matrah);
    t.vergi = yuvarla(t.vergi);
    return t;
}

}  // namespace BeyanKdv1
