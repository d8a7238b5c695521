/*
 * Builds the two VAT declarations as JSON text from Byn_Kdv and its companion tables for one
 * period. An init call sets the period, its dates and the page texts; the matching _str call then
 * starts an empty doc_, lets prKdvX_genel write the shared header, adds its own sections and
 * returns the text. The sections take rows from the tables or the page texts and write dotted
 * paths with array indexes through prAddJsonValue, which settles how numbers look. doc_ and mesaj_
 * are shared by the calls on one object, so take one declaration's results before building the
 * next.
 */
#include "qxrforms/beyan/core/clsBeyanJson.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/formats/CsvTable.h"
#include "common/formats/mdlChlString.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTool.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "qxrforms/beyan/core/BeyanKdv1Xml.h"
#include "qxrforms/beyan/core/clsBeyanExport.h"

#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>

namespace {

// Literals with letters such as ı, ö or æ are UTF-8 bytes and must pass through here;
// QLatin1String would turn each of those letters into two wrong characters.
QString bjx(const char *s) { return QString::fromUtf8(s); }

// A setting that is null or invalid comes back as an empty text, so header fields joined from two
// settings need no test of their own.
QString bjFirma(const char *field)
{
    const QVariant v = MdlQuxorGenel::firmValue(bjx(field));
    return v.isNull() || !v.isValid() ? QString() : v.toString().trimmed();
}

// Gives one array element of a path: 0 and ozelMatrah make ozelMatrah[0].
QString bjSay(int n, const char *name) { return QLatin1String(name) + QLatin1Char('[') + QString::number(n) + QLatin1Char(']'); }

}  // namespace

clsBeyanJson::clsBeyanJson(const ServiceDb::Connection &cn, int donemTipi) : cn_(cn), donemTipi_(donemTipi) {}

// Must run before kdv1_str, which reads the period and the special-base text kept here. Clearing
// mesaj_ drops the message of an earlier kdv2_str on the same object.
void clsBeyanJson::kdv1_init(int donem, const QDate &ilk, const QDate &son, const QString &kdv109Csv, const QString &ozelMatrahCsv)
{
    donem_ = donem;
    ilk_ = ilk;
    son_ = son;
    k109_ = kdv109Csv;
    ozel_ = ozelMatrahCsv;
    mesaj_.clear();
}

void clsBeyanJson::kdv2_init(int donem, const QDate &ilk, const QDate &son)
{
    // The withholding declaration has no page texts, so empty ones replace those of an earlier
    // kdv1_init.
    kdv1_init(donem, ilk, son, QString(), QString());
}

void clsBeyanJson::prAddJsonValue(const QString &path, const QVariant &value)
{
    QVariant v = value;
    const int t = value.typeId();
    // Only floating-point values are reshaped; dates, booleans, integers and ready texts pass as
    // they are. A double of 0 or below also reaches the setter as a number.
    if (t == QMetaType::Double || t == QMetaType::Float) {
        const double x = value.toDouble();
        // 1234.5 becomes 1234.50. Below 1 a single trailing zero is dropped: 0.20 is written 0.2,
        // while 0.18 and 0.01 stay. The pattern is anchored at the end, so the leading zero is
        // kept.
        if (x >= 1)
            v = QString::number(mdlMainLibrary::gf_dbl_round(x, 2), 'f', 2);
        else if (x > 0)
            v = QLocale::c().toString(mdlMainLibrary::gf_dbl_round(x, 2), 'f', 2).remove(QRegularExpression(QStringLiteral("0$")));
    }
    mdlChlString::puJsonSetValue(path, v, doc_);
}

// Writes the part common to both declarations. tur changes only sifat.tip; period, firm and
// preparer are filled the same way for both.
void clsBeyanJson::prKdvX_genel(const QString &tur)
{
    QX_TRACE("clsBeyanJson", "prKdvX_genel");
    const QString ay = BeyanKdv1::ayAdi(donem_);
    prAddJsonValue(QStringLiteral("idariBilgiler.donem.tip"), donemTipi_ == 1 ? QStringLiteral("UC_AYLIK") : QStringLiteral("AYLIK"));
    // The year comes from mdlQuxorDB and not from ilk_ or son_, so those dates must lie in the
    // year it returns.
    prAddJsonValue(QStringLiteral("idariBilgiler.donem.yil"), int(mdlQuxorDB::puYil_int()));
    prAddJsonValue(QStringLiteral("idariBilgiler.donem.ay"), ay);
    prAddJsonValue(QStringLiteral("idariBilgiler.donem.donemBaslangic"), ilk_);
    prAddJsonValue(QStringLiteral("idariBilgiler.donem.donemBitis"), son_);
    prAddJsonValue(QStringLiteral("idariBilgiler.vergiDairesi.kod"), bjFirma("Vergi Daire Kodu"));
    prAddJsonValue(QStringLiteral("sifat.tip"), tur == QLatin1String("kdv2") ? QStringLiteral("VERGI_SORUMLUSU") : QStringLiteral("MUKELLEF"));
    // The outer trim removes the joining space when the first or last name is empty.
    prAddJsonValue(QStringLiteral("sifat.adSoyadUnvan"), (bjFirma("Adı") + QLatin1Char(' ') + bjFirma("Soyadı")).trimmed());
    prAddJsonValue(QStringLiteral("sifat.tckn"), bjFirma("TC Kimlik No"));
    prAddJsonValue(QStringLiteral("sifat.vkn"), bjFirma("Vergi Sicil No"));
    prAddJsonValue(QStringLiteral("sifat.eposta"), bjFirma("E-Posta"));
    prAddJsonValue(QStringLiteral("sifat.telefon"), (QStringLiteral("9") + bjFirma("Telefon Kod") + bjFirma("Telefon No")).trimmed());
    prAddJsonValue(QStringLiteral("duzenleyen.adSoyadUnvan"), (bjFirma("SM Adı") + QLatin1Char(' ') + bjFirma("SM Soyadı")).trimmed());
    prAddJsonValue(QStringLiteral("duzenleyen.tckn"), bjFirma("SM TC Kimlik No"));
    prAddJsonValue(QStringLiteral("duzenleyen.vkn"), bjFirma("SM Vergi Sicil No"));
    prAddJsonValue(QStringLiteral("duzenleyen.eposta"), bjFirma("SM E-Posta"));
    prAddJsonValue(QStringLiteral("duzenleyen.telefon"),
                   (QStringLiteral("9") + bjFirma("SM Telefon Kod") + bjFirma("SM Telefon No")).trimmed());
}

namespace {

// One line of Byn_Kdv. Null amounts become 0 and so fail the sections' tests for amounts above 0.
// oran is a percentage: 20 is divided by 100 on writing and sent as 0.2.
struct BjSatir {
    int id = 0;
    QString kod, level;
    double matrah = 0, oran = 0, vergi = 0;
};

// Level carries table marks in angle brackets, and the LIKE finds a mark wherever it stands in the
// text. The brackets are part of the pattern, so Tablo01 cannot match a longer name. tag and order
// become part of the SQL text and must be literals; only the period is bound. order also fixes the
// element order in the JSON.
QList<BjSatir> bjSatirlar(const ServiceDb::Connection &cn, int donem, const char *tag, const char *order = "[Sırala], Id")
{
    QList<BjSatir> out;
    const ServiceDb::Rows r = ServiceDb::query(
        cn, bjx("SELECT Id, KodNo, Level, Matrah, [Oran Kdv], Vergi FROM Byn_Kdv WHERE ( [Dönem] = ? ) AND ( Level LIKE '%<") +
                QLatin1String(tag) + QStringLiteral("/>%' ) ORDER BY ") + bjx(order),
        {donem});
    for (const QVariantList &x : r.rows)
        out << BjSatir{x.value(0).toInt(), x.value(1).toString().trimmed(), x.value(2).toString(), x.value(3).toDouble(),
                       x.value(4).toDouble(), x.value(5).toDouble()};
    return out;
}

// Reads the tax amount of one line. The Id alone is not enough, because the same Ids return in
// each period.
double bjTutar(const ServiceDb::Connection &cn, int donem, int id)
{
    return ServiceDb::value(cn, bjx("SELECT Vergi FROM Byn_Kdv WHERE ( Id = ? ) AND ( [Dönem] = ? )"), {id, donem}).toDouble();
}

}  // namespace

// Fills two arrays under matrah. A line takes an index only after passing its tests, so the arrays
// have no gaps: bases of 0, 500 and 300 give elements 0 and 1 for the last two.
void clsBeyanJson::kdv1Matrah()
{
    int n = 0;
    for (const BjSatir &s : bjSatirlar(cn_, donem_, "Tablo01")) {
        if (s.matrah <= 0)
            continue;
        const QString p = QStringLiteral("matrah.") + bjSay(n++, "tevkifatUygulanmayan") + QLatin1Char('.');
        prAddJsonValue(p + QStringLiteral("islemTuru"), QStringLiteral("KDV1_1100"));
        prAddJsonValue(p + QStringLiteral("kdvOrani"), s.oran / 100.0);
        prAddJsonValue(p + QStringLiteral("matrah"), s.matrah);
    }
    // Kept in a list because it is walked twice, first for the sum and then for writing.
    const QList<BjSatir> t3 = bjSatirlar(cn_, donem_, "Tablo03", "Id");
    double taban = 0;
    for (const BjSatir &s : t3)
        if (s.level.contains(QStringLiteral("<topla/>")))
            taban += s.matrah;
    if (taban <= 0)
        return;
    n = 0;
    for (const BjSatir &s : t3) {
        if (!s.level.contains(QStringLiteral("<topla/>")))
            continue;
        QString kod;
        if (s.id == 22 && s.matrah > 0)
            kod = QStringLiteral("KDV1_501");
        else if (s.id == 24 && s.matrah > 0)
            kod = QStringLiteral("KDV1_503");
        else if (s.id == 25 && s.vergi > 0)
            kod = QStringLiteral("KDV1_506");
        else if (s.id == 26 && s.vergi > 0)
            kod = QStringLiteral("KDV1_550");
        else if (s.id == 102 && s.matrah > 0)
            kod = QStringLiteral("KDV1_504");
        if (kod.isEmpty())
            continue;
        const QString p = QStringLiteral("matrah.") + bjSay(n++, "digerIslemler") + QLatin1Char('.');
        prAddJsonValue(p + QStringLiteral("islemTuru"), kod);
        prAddJsonValue(p + QStringLiteral("matrah"), s.matrah);
        prAddJsonValue(p + QStringLiteral("vergi"), s.vergi);
        if (s.id == 26) {
            const std::optional<QString> a = clsBeyanExport::sor(bjx("İşlem açıklaması"), bjx("550 - Diğer işlemler"), QString(),
                                                                 QStringLiteral("str"));
            if (a && !a->trimmed().isEmpty())
                prAddJsonValue(p + QStringLiteral("aciklama"), *a);
        }
    }
}

// Each page row becomes one element and none is skipped, so the row number can serve as the index.
void clsBeyanJson::kdv1OzelMatrah()
{
    const qx::formats::CsvTable t = BeyanKdv1::sayfaTablosu(ozel_);
    for (int r = 0; r < t.rowCount(); ++r) {
        const QString p = QStringLiteral("matrah.") + bjSay(r, "ozelMatrah") + QLatin1Char('.');
        const QString tur = t.cell(r, bjx("fld_str_islemTuruæ")).trimmed();
        // One cell decides two fields. KDV_HESAPLAMAKSIZIN goes to bildirimTuru and leaves
        // islemTuru out; any other value goes to islemTuru, with KDV_HESAPLAYARAK as bildirimTuru.
        const bool hesaplamaksizin = tur == QLatin1String("KDV_HESAPLAMAKSIZIN");
        if (!hesaplamaksizin)
            prAddJsonValue(p + QStringLiteral("islemTuru"), tur);
        // Leaves the key out for an amount of 0. bolen turns a percentage into a fraction: a cell
        // of 20 divided by 100 is sent as 0.2.
        const auto sayi = [&](const char *path, const char *col, double bolen = 1) {
            const double x = BeyanKdv1::sayfaTutari(t.cell(r, bjx(col))) / bolen;
            if (x != 0)
                prAddJsonValue(p + QLatin1String(path), x);
        };
        sayi("islemBedeli", "fld_dbl_islemBedeliæ");
        sayi("islemBedelindenDusulecekTutar", "fld_dbl_matrahDusulecekTutaræ");
        sayi("kdvOrani", "fld_dbl_kdvOranæ", 100);
        sayi("matrahaDahilOlmayanBedel", "fld_dbl_ozelMatrahaDahilOlmayanæ");
        prAddJsonValue(p + QStringLiteral("bildirimTuru"),
                       hesaplamaksizin ? QStringLiteral("KDV_HESAPLAMAKSIZIN") : QStringLiteral("KDV_HESAPLAYARAK"));
    }
}

void clsBeyanJson::kdv1Istisnalar()
{
    // n lives inside the lambda, so each call numbers its array from 0. A line without a code is
    // skipped because the code forms istisnaTuru. tam adds malBedeli, which is passed as a text so
    // that no decimals are added.
    const auto liste = [&](const char *tag, const char *dizi, bool tam) {
        int n = 0;
        for (const BjSatir &s : bjSatirlar(cn_, donem_, tag)) {
            if (s.kod.isEmpty() || s.matrah <= 0)
                continue;
            const QString p = QStringLiteral("istisnalar.") + bjSay(n++, dizi) + QLatin1Char('.');
            prAddJsonValue(p + QStringLiteral("istisnaTuru"), QStringLiteral("KDV1_") + s.kod);
            prAddJsonValue(p + QStringLiteral("teslimVeHizmetTutari"), s.matrah);
            if (tam)
                prAddJsonValue(p + QStringLiteral("malBedeli"), QStringLiteral("0"));
            prAddJsonValue(p + QStringLiteral("yuklenilenKdv"), s.vergi);
        }
    };
    liste("Tablo08", "tamIstisna", true);
    liste("Tablo07", "kismiIstisna", false);
    // Tablo09 is read once and walked twice, with a counter for each array. The two code tests are
    // independent, so a line joins whichever list accepts its code. A code that is not a number is
    // tested as 0.
    int k = 0, d = 0;
    const QList<BjSatir> t9 = bjSatirlar(cn_, donem_, "Tablo09");
    for (const BjSatir &s : t9)
        if (!s.kod.isEmpty() && s.matrah > 0 && BeyanKdv1::kismiTevkifatIadeKodu(s.kod.toInt()))
            prAddJsonValue(QStringLiteral("istisnalar.") + bjSay(k++, "kismiTevkifat") + QStringLiteral(".islemTuru"),
                           QStringLiteral("KDV1_") + s.kod);
    for (const BjSatir &s : t9) {
        if (s.kod.isEmpty() || s.matrah <= 0 || !BeyanKdv1::digerIadeKodu(s.kod.toInt()))
            continue;
        const QString p = QStringLiteral("istisnalar.") + bjSay(d++, "digerIadeHakki") + QLatin1Char('.');
        prAddJsonValue(p + QStringLiteral("islemTuru"), QStringLiteral("KDV1_") + s.kod);
        prAddJsonValue(p + QStringLiteral("teslimVeHizmetTutari"), s.matrah);
        prAddJsonValue(p + QStringLiteral("iadeyeKonuOlanKdv"), s.vergi);
    }
}

void clsBeyanJson::kdv1Indirimler()
{
    int n = 0;
    if (bjTutar(cn_, donem_, 37) > 0)
        for (const auto &[id, kod] : {std::pair{34, "KDV1_103"}, std::pair{35, "KDV1_104"}, std::pair{108, "KDV1_108"}}) {
            const double x = bjTutar(cn_, donem_, id);
            if (x <= 0)
                continue;
            const QString p = QStringLiteral("indirimler.") + bjSay(n++, "digerIndirimler") + QLatin1Char('.');
            prAddJsonValue(p + QStringLiteral("indirimTuru"), QLatin1String(kod));
            prAddJsonValue(p + QStringLiteral("indirilecekKdvTutari"), x);
        }
    n = 0;
    for (const BjSatir &s : bjSatirlar(cn_, donem_, "Tablo11")) {
        if (s.vergi <= 0)
            continue;
        const QString p = QStringLiteral("indirimler.") + bjSay(n++, "indirilecekKdvDagilimi") + QLatin1Char('.');
        prAddJsonValue(p + QStringLiteral("kdvOrani"), s.oran / 100.0);
        prAddJsonValue(p + QStringLiteral("kdvTutari"), s.vergi);
    }
}

void clsBeyanJson::kdv1EkKismiTevkifat()
{
    // The rows name their operation by a RowId of BYN_Tevkifat, which is read over another
    // connection than cn_. The codes are therefore loaded into a map and matched here instead of
    // being joined in SQL.
    QHash<int, QString> kodlar;
    for (const QVariantList &r : ServiceDb::query(mdlQuxorDB::puCn_ado(2), QStringLiteral("SELECT RowId, Kod FROM BYN_Tevkifat")).rows)
        kodlar.insert(r.value(0).toInt(), r.value(1).toString().trimmed());
    // The values below are taken by position, so a new column belongs at the end of this SELECT.
    const ServiceDb::Rows rows = ServiceDb::query(
        cn_, bjx("SELECT [Cinsi (İşlem Türü)], [TC Kimlik No], [Vergi Kimlik No], [Ünvanı], fld_str_belgeTuræ, Tarih, [Sıra No], "
                 "Tutar, [Kdv Oranı], [Tvk Oran] FROM Byn_Kdv1_KsmTvk WHERE ( [Dönem] = ? ) ORDER BY RowID"),
        {donem_});
    int n = 0;
    for (const QVariantList &r : rows.rows) {
        const QString kod = kodlar.value(r.value(0).toInt());
        // A RowId missing from the map yields an empty code; the row is dropped before n moves on.
        if (kod.isEmpty())
            continue;
        const QString p = QStringLiteral("ekler.") + bjSay(n++, "kismiTevkifat") + QLatin1Char('.');
        prAddJsonValue(p + QStringLiteral("islemTuru"), QStringLiteral("KDV1_") + kod);
        prAddJsonValue(p + QStringLiteral("alici.tcKimlikNo"), r.value(1).toString().trimmed());
        prAddJsonValue(p + QStringLiteral("alici.vergiKimlikNo"), r.value(2).toString().trimmed());
        prAddJsonValue(p + QStringLiteral("alici.adiSoyadi"), r.value(3).toString().trimmed());
        prAddJsonValue(p + QStringLiteral("faturaVeBenzeriBelge.tur"), r.value(4).toString().trimmed());
        // Tarih is a day number. A null would turn into day 0, so the key is left out instead.
        if (!r.value(5).isNull())
            prAddJsonValue(p + QStringLiteral("faturaVeBenzeriBelge.tarih"), qx::dateOfDayNumber(r.value(5).toInt()));
        prAddJsonValue(p + QStringLiteral("faturaVeBenzeriBelge.seriSiraNo"), r.value(6).toString().trimmed());
        prAddJsonValue(p + QStringLiteral("kdvHaricIslemTutari"), r.value(7).toDouble());
        prAddJsonValue(p + QStringLiteral("kdvOrani"), r.value(8).toDouble() / 100.0);
        // Goes out undivided, unlike the VAT rate above: this column has to hold a fraction such
        // as 0.9.
        prAddJsonValue(p + QStringLiteral("tevkifatOrani"), r.value(9).toDouble());
    }
}

void clsBeyanJson::kdv1Ekler109()
{
    const qx::formats::CsvTable t = BeyanKdv1::sayfaTablosu(k109_);
    for (int r = 0; r < t.rowCount(); ++r) {
        const QString p = QStringLiteral("ekler.") + bjSay(r, "sorumluSifatiylaOdenenKdv") + QLatin1Char('.');
        prAddJsonValue(p + QStringLiteral("odemeTuru"), QStringLiteral("KDV1_") + t.cell(r, bjx("fld_int_odemeTuræ")).trimmed());
        prAddJsonValue(p + QStringLiteral("kdvTutari"), BeyanKdv1::sayfaTutari(t.cell(r, bjx("fld_dbl_tutaræ"))));
        prAddJsonValue(p + QStringLiteral("donem"), t.cell(r, bjx("fld_str_vergilendirmeDonemiæ")).trimmed());
        prAddJsonValue(p + QStringLiteral("belgeNo"), t.cell(r, bjx("fld_str_belgeNoæ")).trimmed());
        prAddJsonValue(p + QStringLiteral("iadeDosyaNo"), t.cell(r, bjx("fld_str_iadeTalepDosyaNoæ")).trimmed());
    }
}

// Sorted by KodNo, so lines of one code stand together, yet each stays its own element.
void clsBeyanJson::kdv1Ihrac()
{
    int n = 0;
    for (const BjSatir &s : bjSatirlar(cn_, donem_, "Tablo10", "KodNo")) {
        if (s.matrah <= 0 || s.kod.isEmpty())
            continue;
        const QString p = QStringLiteral("ihracKaydiylaTeslimler.") + bjSay(n++, "ihracKaydiylaTeslimlereAitBildirim") + QLatin1Char('.');
        prAddJsonValue(p + QStringLiteral("islemTuru"), QStringLiteral("KDV1_") + s.kod);
        prAddJsonValue(p + QStringLiteral("teslimBedeli"), s.matrah);
        prAddJsonValue(p + QStringLiteral("kdvOrani"), s.oran / 100.0);
    }
}

// Needs kdv1_init first. No section reads what another wrote, and each counts its own indexes.
QString clsBeyanJson::kdv1_str()
{
    QX_TRACE("clsBeyanJson", "kdv1_str");
    // Without a new document, a second call with fewer rows would keep elements of the first.
    doc_ = qx::formats::JsonObject();
    prKdvX_genel(QStringLiteral("kdv1"));
    kdv1Matrah();
    kdv1OzelMatrah();
    kdv1Istisnalar();
    kdv1Indirimler();
    kdv1EkKismiTevkifat();
    kdv1Ihrac();
    prAddJsonValue(QStringLiteral("sonucHesaplari.krediKartiIleTahsilEdilenBedel"), bjTutar(cn_, donem_, 45));
    prAddJsonValue(QStringLiteral("sonucHesaplari.ihtiraziKayitMi"), false);
    prAddJsonValue(QStringLiteral("duzeltmeMi"), false);
    return doc_.toText(false);
}

// Needs kdv2_init first. A row is checked before anything of it is written, so with a bad third
// row the text holds elements 0 and 1. The text is returned either way; callers must look at
// kdv2Mesaji to know whether the list is complete.
QString clsBeyanJson::kdv2_str()
{
    QX_TRACE("clsBeyanJson", "kdv2_str");
    doc_ = qx::formats::JsonObject();
    // The loop uses mesaj_ as its stop flag, so a message left from an earlier call would end it
    // at the first row.
    mesaj_.clear();
    prKdvX_genel(QStringLiteral("kdv2"));
    const ServiceDb::Rows rows = ServiceDb::query(
        cn_, bjx("SELECT Matrah, [Tevkifat KDV], [Adı], [Soyadı], TCKNo, VRGNo, fld_str_islemTuruæ, [Ödeme Türü], fld_dbl_kdvOranæ, "
                 "fld_dbl_tevkifatOranæ FROM Byn_Kdv2_Arka WHERE ( [Dönem] = ? ) ORDER BY RowID"),
        {donem_});
    int n = 0;
    for (const QVariantList &r : rows.rows) {
        const QString ad = (r.value(2).toString().trimmed() + QLatin1Char(' ') + r.value(3).toString().trimmed()).trimmed();
        // The first failing test sets the message. For the last one, any one of name, TCKNo and
        // VRGNo is enough.
        if (r.value(0).toDouble() == 0)
            mesaj_ = bjx("Arka Sayfa -> Matrah 0 olamaz!.");
        else if (r.value(1).toDouble() == 0)
            mesaj_ = bjx("Arka Sayfa -> Tevkifat KDV 0 olamaz!.");
        else if (ad.isEmpty() && r.value(4).toString().trimmed().isEmpty() && r.value(5).toString().trimmed().isEmpty())
            mesaj_ = bjx("Arka Sayfada Adı, soyadı \nveya TC Kimlik No \nveya Vergi Kimlik No Alanlarından\nEnaz biri girilmeli.");
        if (!mesaj_.isEmpty())
            break;
        const QString p = QStringLiteral("ekler.") + bjSay(n++, "kdvKesintisiYapilanlaraAitBildirim") + QLatin1Char('.');
        prAddJsonValue(p + QStringLiteral("islemTuru"), QStringLiteral("KDV2_") + r.value(6).toString().trimmed());
        const int odeme = r.value(7).toInt();
        // Other values, a null included, leave odemeTuru out.
        if (odeme == 101 || odeme == 102)
            prAddJsonValue(p + QStringLiteral("odemeTuru"), odeme == 101 ? QStringLiteral("KDV2_1") : QStringLiteral("KDV2_2"));
        prAddJsonValue(p + QStringLiteral("adSoyadUnvan"), ad);
        prAddJsonValue(p + QStringLiteral("tckn"), r.value(4).toString().trimmed());
        prAddJsonValue(p + QStringLiteral("vkn"), r.value(5).toString().trimmed());
        prAddJsonValue(p + QStringLiteral("vergiyeTabiMatrah"), r.value(0).toDouble());
        prAddJsonValue(p + QStringLiteral("kdvOrani"), r.value(8).toDouble() / 100.0);
        // A rate of exactly 1 is left out; 0.9 is written as the text 0.9.
        if (r.value(9).toDouble() != 1)
            prAddJsonValue(p + QStringLiteral("tevkifatOrani"), r.value(9).toDouble());
    }
    if (!mesaj_.isEmpty())
        qx::showMessage(mesaj_, QStringLiteral("KDV2"), qx::MsgOk, qx::IconExclamation);
    doc_.setInteger(QStringLiteral("vergiBildirimi.ilaveEdilecekKdv"), 0);
    prAddJsonValue(QStringLiteral("duzeltmeMi"), false);
    return doc_.toText(false);
}
