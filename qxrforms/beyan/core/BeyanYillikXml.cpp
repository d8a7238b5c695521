/*
 * Builds the annual declaration's XML for the income or the corporate variant from the amounts in
 * Byn_Yillik_20. The amounts are loaded once into a map keyed by row number, and the section
 * writers pick their rows from it, partly through tables that pair a declaration code with a row.
 * All writers append to the one document held by MdlXML, so each XML_Begin needs its XML_End and
 * the order of calls is the order of elements. Problems are collected in a shared message list,
 * and a single entry there makes the final result empty.
 */
#include "qxrforms/beyan/core/BeyanYillikXml.h"

#include "common/formats/MdlXML.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_DeclarationXml.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "qxrforms/beyan/core/BeyanGeciciOzel.h"
#include "qxrforms/beyan/core/BeyanMaliTablo.h"
#include "qxrforms/beyan/core/BeyanTur.h"
#include "qxrforms/beyan/core/BeyanYillikEkler.h"
#include "qxrforms/beyan/core/BeyanYillikHesap.h"
#include "common/data/broker/mdlQuxorDB.h"

#include <cmath>
#include <utility>

namespace BeyanYillik {

namespace {

QString yxS(const char *s) { return QString::fromUtf8(s); }

// This one keeps the sign, for rows where it decides between profit and loss; yxA below gives the
// magnitude the XML amounts mostly use. A row that is not in the map reads as 0.
double yxR(const QHash<long, double> &d, long ref) { return d.value(ref, 0); }
double yxA(const QHash<long, double> &d, long ref) { return std::fabs(d.value(ref, 0)); }
void yxSet(const char *name, double v) { MdlXML::XML_Set(yxS(name), v); }
// Writes the value as the given text, bypassing the number overload that yxSet goes through; used
// for codes and literal zeros.
void yxMetin(const char *name, const char *v) { MdlXML::XML_Set(yxS(name), yxS(v)); }

QString yxFirma(const char *field) { return BeyanGecici::firmaMetni(yxS(field)); }

// Other exemptions (code: row).
const std::pair<int, long> kYxDigerIstisna[] = {{301, 67}, {302, 68}, {306, 69}, {307, 70},
                                                {308, 71}, {305, 72}, {310, 94}, {311, 98}};
// The codes are texts here, so this table has its own writer instead of going through yxKalemler.
const std::pair<const char *, long> kYxKazanctan[] = {{"TK_BAGKUR", 3}, {"TK_YATIRIM", 79}, {"TK_INDIRIM_TOP", 6}};
const std::pair<int, long> kYxBeyanIndirim[] = {{910, 28}, {902, 29}, {904, 31}, {905, 32}, {906, 33}, {911, 34},
                                                {912, 35}, {908, 36}, {913, 30}, {914, 87}, {915, 88}, {916, 89},
                                                {917, 90}, {926, 91}, {919, 92}, {922, 93}, {925, 95}, {929, 96}};
// Rows that the income writers name one by one. A row added to such a writer belongs here too, or
// yilXmlSatirlari will not report it.
const long kYxGelirSatirlari[] = {1, 2, 20, 21, 22, 23, 24, 8, 17, 18, 19, 26, 37, 38, 39,
                                  40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51};

// The first number is the "turu" code, the second the row. Items come out in table order, not in
// order of code.
const std::pair<int, long> kYxIlave[] = {{201, 5015}, {202, 5016}};
// Codes are only unique within their group: 302 stands for row 5021 here but for row 68 among the
// income exemptions.
const std::pair<int, long> kYxZararOlsa[] = {
    {317, 5018}, {318, 5019}, {319, 5020}, {302, 5021}, {321, 5023}, {322, 5024}, {304, 5025}, {305, 5026}, {308, 5027},
    {310, 5028}, {315, 5029}, {350, 5030}, {323, 5133}, {306, 5140}, {307, 5141}, {311, 5176}, {361, 5177}, {362, 5178},
    {363, 5179}, {364, 5180}, {351, 5158}, {352, 5159}, {353, 5160}, {354, 5163}, {355, 5164}, {356, 5165}, {357, 5166},
    {358, 5167}, {359, 5168}, {297, 5186}, {298, 5187}, {299, 5188}, {300, 5189}, {370, 5190}, {371, 5191}, {372, 5192},
    {373, 5193}, {374, 5194}, {375, 5195}, {376, 5196}, {377, 5197}, {378, 5198}, {379, 5199}, {380, 5200}, {381, 5201},
    {382, 5202}, {383, 5203}, {384, 5204}, {385, 5205}, {324, 5207}, {349, 5208}};
const std::pair<int, long> kYxKazancVarsa[] = {
    {401, 5040}, {409, 5041}, {410, 5042}, {405, 5043}, {402, 5044}, {403, 5045}, {404, 5046}, {412, 5048},
    {450, 5050}, {406, 5128}, {417, 5134}, {419, 5135}, {413, 5136}, {414, 5137}, {415, 5138}, {416, 5139},
    {451, 5161}, {452, 5162}, {454, 5169}, {455, 5170}, {456, 5171}, {457, 5172}};
const std::pair<int, long> kYxMahsup[] = {{501, 5077}, {502, 5078}, {503, 5079}};
// The corporate counterpart of kYxGelirSatirlari: rows read outside the code tables, including the
// loss rows 5001 to 5010, which their writer derives by arithmetic.
const long kYxKurumSatirlari[] = {5001, 5002, 5003, 5004, 5005, 5006, 5007, 5008, 5009, 5010, 5013, 5014, 5032, 5033,
                                  5034, 5035, 5036, 5037, 5038, 5039, 5051, 5052, 5053, 5054, 5055, 5056, 5057, 5058,
                                  5059, 5060, 5061, 5067, 5063, 5117, 5118, 5119, 5120, 5121, 5122, 5123, 5064, 5065,
                                  5073, 5069, 5074, 5068, 5066, 5080, 5081, 5082, 5083, 5084, 5085, 5114, 5108, 5109,
                                  5174, 5175, 5130, 5131, 5132};

// A group of items "turu"/amount; the group is dropped without items.
void yxKalemler(const char *grup, const char *kalem, const char *tutarAdi, const QHash<long, double> &d,
                const std::pair<int, long> *begin, const std::pair<int, long> *end)
{
    // The group is opened before it is known whether an item follows; the flag passed to XML_End
    // at the end discards it if none did.
    MdlXML::XML_Begin(yxS(grup));
    int n = 0;
    for (auto it = begin; it != end; ++it) {
        // The test uses the magnitude, so a negative amount is written as a positive one and only
        // zero rows are skipped.
        if (yxA(d, it->second) <= 0)
            continue;
        MdlXML::XML_Begin(yxS(kalem));
        MdlXML::XML_Set(QStringLiteral("turu"), QString::number(it->first));
        yxSet(tutarAdi, yxA(d, it->second));
        MdlXML::XML_End();
        ++n;
    }
    MdlXML::XML_End(n == 0);
}

// Profit positive, loss as its amount; the other written 0.
void yxKarZarar(const char *kar, const char *zarar, double v, bool sifirMetin)
{
    // Both elements are always written: -250 gives profit 0 and loss 250. Zero takes the second
    // branch and gives 0 for both.
    if (v > 0) {
        yxSet(kar, v);
        if (sifirMetin)
            yxMetin(zarar, "0");
        else
            yxSet(zarar, 0.0);
    } else {
        if (sifirMetin)
            yxMetin(kar, "0");
        else
            yxSet(kar, 0.0);
        yxSet(zarar, std::fabs(v));
    }
}

}  // namespace

// Reports the rows the XML of a variant reads, gathered from the same tables the writers use, so
// the code tables cannot drift apart from it. The order is that of the tables, not of the
// document.
QList<long> yilXmlSatirlari(int varyant)
{
    QList<long> out;
    if (varyant == 1) {
        for (long r : kYxKurumSatirlari)
            out << r;
        for (const auto *m : {&kYxIlave})
            for (const auto &p : *m)
                out << p.second;
        for (const auto &p : kYxZararOlsa)
            out << p.second;
        for (const auto &p : kYxKazancVarsa)
            out << p.second;
        for (const auto &p : kYxMahsup)
            out << p.second;
    } else {
        for (long r : kYxGelirSatirlari)
            out << r;
        for (const auto &p : kYxDigerIstisna)
            out << p.second;
        for (const auto &p : kYxKazanctan)
            out << p.second;
        for (const auto &p : kYxBeyanIndirim)
            out << p.second;
    }
    return out;
}

// Returns true when the declaration cannot go on, and prYilXml_str then gives up. Otherwise it
// writes the whole "kazancDetay" block, with the exemptions and past losses nested in it.
bool Yil_XML_Gelir_TicariKazancBildirimi(const QHash<long, double> &d, const YilXmlGirdi &g, QStringList &mesajlar)
{
    // Checked before the first XML_Begin, so this exit leaves no element of this method open.
    if (g.faaliyetKodlari.trimmed().isEmpty()) {
        mesajlar << yxS("'Faaliyet kodu' kontrol edilmeli!");
        return true;
    }
    MdlXML::XML_Begin(QStringLiteral("kazancDetay"));
    MdlXML::XML_Begin(QStringLiteral("ticariKazancBildirimi"));
    MdlXML::XML_Begin(QStringLiteral("ticariKazanclar"));
    MdlXML::XML_Begin(QStringLiteral("ticariKazanc"));
    // The tax number comes first and the identity number stands in when it has no digits; rakamlar
    // is applied to both.
    const QString vkn = BeyanGecici::rakamlar(yxFirma("Vergi Sicil No"));
    MdlXML::XML_Set(QStringLiteral("vergiTCNo"), vkn.isEmpty() ? BeyanGecici::rakamlar(yxFirma("TC Kimlik No")) : vkn);
    MdlXML::XML_Set(QStringLiteral("unvani"), (yxFirma("Adı") + QLatin1Char(' ') + yxFirma("Soyadı")).trimmed());
    MdlXML::XML_Set(QStringLiteral("faaliyetKonusu"), g.faaliyetKodlari.trimmed());
    MdlXML::XML_Set(QStringLiteral("verilenEk"), g.defter == 1 ? QStringLiteral("801") : QStringLiteral("802"));
    MdlXML::XML_Set(QStringLiteral("payOrani"), QStringLiteral("100"));
    // Profit and loss come from separate rows, so each is left out on its own when it is 0; the
    // loss is written as a magnitude.
    if (yxR(d, 1) != 0)
        yxSet("kar", yxR(d, 1));
    if (yxR(d, 2) != 0)
        yxSet("zarar", yxA(d, 2));
    MdlXML::XML_End();
    MdlXML::XML_End();
    MdlXML::XML_End();
    // The three ends above closed everything down to "ticariKazancBildirimi"; "kazancDetay" is
    // still open, so the next two blocks become its children.
    Yil_XML_Gelir_DigerIstisnaIndirimBildirimi(d);
    Yil_XML_Gelir_GecmisYilKazancBildirimi(d, g.yil);
    MdlXML::XML_End();
    return false;
}

// The sign of the row picks the element: row 67 with -300 gives "turu" 301 and "zarar" 300. Zero
// rows are skipped.
void Yil_XML_Gelir_DigerIstisnaIndirimBildirimi(const QHash<long, double> &d)
{
    MdlXML::XML_Begin(QStringLiteral("digerIstisnaIndirimBildirimi"));
    MdlXML::XML_Begin(QStringLiteral("digerIstisnaIndirimler"));
    int n = 0;
    for (const auto &[kod, ref] : kYxDigerIstisna) {
        const double v = yxR(d, ref);
        if (v == 0)
            continue;
        MdlXML::XML_Begin(QStringLiteral("digerIstisnaIndirim"));
        MdlXML::XML_Set(QStringLiteral("turu"), QString::number(kod));
        if (v > 0)
            yxSet("kar", v);
        else
            yxSet("zarar", std::fabs(v));
        MdlXML::XML_End();
        ++n;
    }
    // Both levels get the same flag, so without items neither the list nor its wrapper remains.
    MdlXML::XML_End(n == 0);
    MdlXML::XML_End(n == 0);
}

// Rows 20 to 24 hold the five years before the declaration's, oldest first. For 2024, i = 1 reads
// row 20 as 2019 and i = 5 reads row 24 as 2023.
void Yil_XML_Gelir_GecmisYilKazancBildirimi(const QHash<long, double> &d, int yil)
{
    MdlXML::XML_Begin(QStringLiteral("gecmisYilZararBildirimi"));
    MdlXML::XML_Begin(QStringLiteral("gecmisYilZararlari"));
    int n = 0;
    for (int i = 1; i <= 5; ++i) {
        if (yxR(d, 19 + i) == 0)
            continue;
        MdlXML::XML_Begin(QStringLiteral("gecmisYilZarari"));
        MdlXML::XML_Set(QStringLiteral("yil"), yil - 6 + i);
        yxSet("zarar", yxA(d, 19 + i));
        MdlXML::XML_End();
        ++n;
    }
    MdlXML::XML_End(n == 0);
    MdlXML::XML_End(n == 0);
}

void Yil_XML_Gelir_KazanctanIndirimler(const QHash<long, double> &d)
{
    MdlXML::XML_Begin(QStringLiteral("kazanctanIndirimler"));
    int n = 0;
    for (const auto &[kod, ref] : kYxKazanctan) {
        // Skips zero rows only, since yxA has no negative results.
        if (yxA(d, ref) <= 0)
            continue;
        MdlXML::XML_Begin(QStringLiteral("kazanctanIndirim"));
        MdlXML::XML_Set(QStringLiteral("kod"), QString::fromLatin1(kod));
        yxSet("tutar", yxA(d, ref));
        MdlXML::XML_End();
        ++n;
    }
    MdlXML::XML_End(n == 0);
}

void Yil_XML_Gelir_GelirBildirimi(const QHash<long, double> &d)
{
    MdlXML::XML_Begin(QStringLiteral("gelirBildirimi"));
    // Rows 8 and 17 carry profit or loss in their sign, so they are passed signed; rows 18 and 19
    // are separate amounts and go out as magnitudes.
    yxKarZarar("ticariKazancKar", "ticariKazancZarar", yxR(d, 8), true);
    yxKarZarar("toplamKar", "toplamZarar", yxR(d, 17), true);
    yxSet("kar", yxA(d, 19));
    yxSet("zarar", yxA(d, 18));
    // Optional elements, here and below, are left out at 0; those without a condition are written
    // even when they are 0.
    if (yxA(d, 26) > 0)
        yxSet("mahsupZararToplam", yxA(d, 26));
    yxKalemler("beyanEdilecekGelirlerdenIndirimler", "beyanEdilecekGelirlerdenIndirim", "indirimTutari", d,
               std::begin(kYxBeyanIndirim), std::end(kYxBeyanIndirim));
    if (yxA(d, 37) > 0)
        yxSet("mahsupIndirimGecmisZararToplam", yxA(d, 37));
    yxSet("mahsupKalan", yxA(d, 38));
    if (yxA(d, 39) > 0)
        yxSet("gydArgeIndirimi5746", yxA(d, 39));
    MdlXML::XML_End();
}

void Yil_XML_Gelir_VergiBildirimi(const QHash<long, double> &d)
{
    MdlXML::XML_Begin(QStringLiteral("vergiBildirimi"));
    yxMetin("yalnizZiraiKazanc", "0");
    yxSet("matrah", yxA(d, 40));
    yxSet("hesaplanan", yxA(d, 41));
    yxSet("hesaplananVergiInd", 0.0);
    // The credits are optional one by one; the payable, refund and stamp duty amounts after them
    // are always present, so a declaration without credits still has a complete block.
    const std::pair<const char *, long> secimlik[] = {{"yabanciUlkedeOdenen", 42}, {"kesintiYoluylaOdenen", 43},
                                                      {"geciciVergi", 44},         {"asgariGecimIndirimi", 45},
                                                      {"mahsupToplami", 46}};
    for (const auto &[ad, ref] : secimlik)
        if (yxA(d, ref) != 0)
            yxSet(ad, yxA(d, ref));
    yxSet("odenmesiGereken", yxA(d, 47));
    yxSet("vergiIndMahsub", 0.0);
    yxSet("iadesiGerekenGelirGecici", yxA(d, 48));
    yxSet("iadesiGerekenGelir", yxA(d, 49));
    yxSet("iadesiGerekenGecici", yxA(d, 50));
    yxSet("kalanVergiInd", 0.0);
    yxSet("damgaVergisi", yxA(d, 51));
    MdlXML::XML_End();
}

// Each of the five years has two rows, told apart by "tip": i = 1 reads 5001 as type 2 and 5002 as
// type 1, i = 5 reads 5009 and 5010. For 2024 these are the years 2019 and 2023, and a year can
// give two elements.
void Yil_XML_Kurum_GecmisYilKazancBildirimi(const QHash<long, double> &d, int yil)
{
    MdlXML::XML_Begin(QStringLiteral("gecmisYilZararlari"));
    int n = 0;
    for (int i = 1; i <= 5; ++i)
        for (const auto &[ref, tip] : {std::pair<long, const char *>{4999 + 2 * i, "2"}, {5000 + 2 * i, "1"}}) {
            if (yxA(d, ref) == 0)
                continue;
            MdlXML::XML_Begin(QStringLiteral("gecmisYilZarari"));
            MdlXML::XML_Set(QStringLiteral("yil"), yil - 6 + i);
            MdlXML::XML_Set(QStringLiteral("tip"), QString::fromLatin1(tip));
            yxSet("zarar", yxA(d, ref));
            MdlXML::XML_End();
            ++n;
        }
    MdlXML::XML_End(n == 0);
}

void Yil_XML_Tablo05_Kurum_Hallet(const QHash<long, double> &d)
{
    MdlXML::XML_Begin(QStringLiteral("kazancVeIlaveler"));
    // Set only by the commercial profit or loss. When rows 5013 and 5014 are both 0, the closing
    // call drops the whole block, including the items written into it in between.
    bool sonuc = false;
    // Profit takes precedence; the loss row is looked at only when there is no profit, so at most
    // one of the two elements appears.
    if (yxA(d, 5013) > 0) {
        yxSet("ticariBilancoKar", yxA(d, 5013));
        sonuc = true;
    } else if (yxA(d, 5014) > 0) {
        yxSet("ticariBilancoZarar", yxA(d, 5014));
        sonuc = true;
    }
    yxKalemler("ilaveler", "ilave", "tutari", d, std::begin(kYxIlave), std::end(kYxIlave));
    yxKalemler("zararOlsaDahiIndirilecek", "zararIndirilecek", "tutari", d, std::begin(kYxZararOlsa), std::end(kYxZararOlsa));
    if (yxA(d, 5032) > 0)
        yxSet("karVeIlavelerToplami", yxA(d, 5032));
    if (yxA(d, 5033) > 0)
        yxSet("cariYilZararToplam", yxA(d, 5033));
    // These two are written unconditionally, unlike the totals around them.
    yxSet("zarar", yxA(d, 5034));
    yxSet("kar", yxA(d, 5035));
    if (yxA(d, 5036) > 0)
        yxSet("digerGecmisYilZararlari", yxA(d, 5036));
    if (yxA(d, 5037) > 0)
        yxSet("istisnadanKaynaklananGYZ", yxA(d, 5037));
    if (yxA(d, 5038) > 0)
        yxSet("mahsupEdilecekToplamGYZ", yxA(d, 5038));
    yxSet("indirimeEsasTutar", yxA(d, 5039));
    yxKalemler("kazancVarsaIndirilecek", "kazancsaIndirilecek", "tutari", d, std::begin(kYxKazancVarsa),
               std::end(kYxKazancVarsa));
    MdlXML::XML_End(!sonuc);
}

// Writes two sibling blocks, the domestic minimum tax and the tax notice, and then two single
// elements after them.
void Yil_XML_Tablo06_Kurum_Hallet(const QHash<long, double> &d)
{
    MdlXML::XML_Begin(QStringLiteral("yurtIciAsgariKurumlarVergisi"));
    MdlXML::XML_Set(QStringLiteral("yurtIciAsgariKurumlarVergisiUcHesapMukellefiMi"), BeyanGecici::prGecKurumEskiYeniMukellef_str());
    // The pairs are in the order the elements are written, which differs from the row order: rows
    // 5053 to 5055 come before their total 5052, and 5058 and 5059 before 5057.
    const std::pair<const char *, long> akv[] = {
        {"kabulEdilmeyenGiderAKV", 5051},           {"zararOlsaDahiIstIndHDVAKV", 5053},
        {"zararOlsaDahiIstIndYDKAKV", 5054},        {"zararOlsaDahiIstIndDIIAKV", 5055},
        {"zararOlsaDahiIstIndTopAKV", 5052},        {"gecmisYilZararlariAKV", 5056},
        {"kazancinBulunmasiHalIIYurtIciAKV", 5058}, {"kazancinBulunmasiHalDigerIndAKV", 5059},
        {"kazancinBulunmasiHalIITopAKV", 5057},     {"kurumlarVergiMatrahiAKV", 5060},
        {"indirimOncesiAKV", 5061}};
    for (const auto &[ad, ref] : akv)
        yxSet(ad, yxA(d, ref));
    yxSet("kvk32AmadAKV", 0.0);
    yxSet("yurtIciAKV", yxA(d, 5067));
    MdlXML::XML_End();

    MdlXML::XML_Begin(QStringLiteral("vergiBildirimi"));
    yxSet("donemSafiKazanc", yxA(d, 5063));
    yxMetin("kvk326KVMatrahinaTabiMi", "2");
    yxMetin("kvkM13MatrahinaTabiMi", "2");
    // Uses the signed value on purpose: with a loss in row 5063 no reduced rate bases are written,
    // even if their rows hold amounts.
    if (yxR(d, 5063) > 0) {
        const struct {
            const char *ad;
            long matrah, oran;
        } indirimli[] = {{"kvk32AKV", 5117, 5118}, {"kvkGecici4KV", 5119, 5120}, {"kvkGecici5KV", 5121, 5122}};
        // Base and rate belong together; if either is 0, neither element is written.
        for (const auto &r : indirimli)
            if (yxA(d, r.matrah) > 0 && yxA(d, r.oran) > 0) {
                // The names are put together from the prefix, for example "kvk32AKVMatrah" and
                // "kvk32AKVOran".
                MdlXML::XML_Set(yxS(r.ad) + QStringLiteral("Matrah"), yxA(d, r.matrah));
                // The rate goes out as text with up to 15 significant digits and no trailing
                // zeros: 12.5 stays "12.5".
                MdlXML::XML_Set(yxS(r.ad) + QStringLiteral("Oran"), QString::number(yxA(d, r.oran), 'g', 15));
            }
    }
    yxSet("genelOranaTabiMatrah", yxA(d, 5123));
    if (yxA(d, 5064) > 0)
        yxSet("enflasyonDuzeltmeFark", yxA(d, 5064));
    yxSet("devredenCariZarar", yxA(d, 5065));
    yxSet("vBDoganmatrah", yxA(d, 5073));
    yxSet("matrah", yxA(d, 5069));
    yxSet("safiHesaplananKV", yxA(d, 5074));
    yxSet("hesaplananYurtIciAKV", yxA(d, 5068));
    if (yxA(d, 5066) > 0)
        yxSet("safiKazancTurkiyeDisi", yxA(d, 5066));
    // Row 5074 feeds this element as well as "safiHesaplananKV" above, so a change to that row
    // shows in both.
    yxSet("hesaplananKV", yxA(d, 5074));
    yxSet("hesaplananVergiInd", 0.0);
    yxKalemler("mahsupEdilecekVergiler", "mahsupVergi", "tutari", d, std::begin(kYxMahsup), std::end(kYxMahsup));
    if (yxA(d, 5080) > 0)
        yxSet("mahsupVergiToplam", yxA(d, 5080));
    if (yxA(d, 5081) > 0)
        yxSet("yabanciMahsupEdilemeyen", yxA(d, 5081));
    yxSet("odenmesiGerekenKV", yxA(d, 5082));
    yxSet("yabanciMahsupOdenecek", 0.0);
    yxSet("vergiIndMahsub", yxA(d, 5082));
    yxSet("iadeKVveyaGecici", yxA(d, 5083));
    yxSet("iadeKV", yxA(d, 5084));
    yxSet("iadeGecici", yxA(d, 5085));
    yxSet("kalanVergiInd", 0.0);
    yxSet("damgaVergisi", yxA(d, 5114));
    MdlXML::XML_End();
    // The notice is already closed here, so these two become children of "ozel" itself.
    yxMetin("kazancinTespitYontemi", "1");
    yxMetin("bilancoTip", "703");
}

// The carried-forward amounts are optional, but the six fixed answers after them are always
// written, so the block is never empty and closes without a drop flag.
void Yil_XML_Tablo07_Kurum_Hallet(const QHash<long, double> &d)
{
    MdlXML::XML_Begin(QStringLiteral("maliBilgiler"));
    const std::pair<const char *, long> devreden[] = {
        {"devredenARGEIndirimi", 5108},
        {"devredenARGE5746Indirimi", 5109},
        {"devredenArgeIndirimi3A", 5174},
        {"devredenYilTasarimIndirimi", 5175},
        {"gelecekYilaDevredenYatirimIndirimi", 5130},
        {"tevkifataTabiGelecekYilaDevredenYatirimIndirimi", 5131},
        {"gelecekYilaDevredenToplamYatirimIndirimi", 5132}};
    for (const auto &[ad, ref] : devreden)
        if (yxA(d, ref) > 0)
            yxSet(ad, yxA(d, ref));
    for (const char *ad : {"kismiBolunme", "tamBolunme", "devir", "hisseDegisimi", "yurtDisiTesvikIbraz", "gidaBankacilikYardim"})
        yxMetin(ad, "2");
    MdlXML::XML_End();
}

void Yil_XML_Ekler_Gelir_Isyeri(const ServiceDb::Connection &cn, const YilXmlGirdi &g, QStringList &mesajlar)
{
    // A year of 0 in the input falls back to the working year.
    Yil_XML_IsyeriBilgileri(cn, g.yil ? g.yil : mdlQuxorDB::puYil_int(), mesajlar);
}

// The three parts follow one another inside the open "ekler". A message from one does not stop the
// next, so the user can get all complaints in one go.
void Yil_XML_Ekler_Kurum_Kayitlar(const ServiceDb::Connection &cn, const YilXmlGirdi &g, QStringList &mesajlar)
{
    Yil_XML_MUH_Kurum_Ekler_Ortk(cn, mesajlar);
    Yil_XML_MUH_Kurum_Ekler_KKEG(cn, mesajlar);
    Yil_XML_Faydalanici(cn, g.faydalaniciOnceki, mesajlar);
}

// Calls the writer without opening "ekler" here, because the business ledger's writer is
// responsible for the whole element.
void Yil_XML_Ekler_Isletme(const ServiceDb::Connection &cn, const YilXmlGirdi &g, QStringList &mesajlar)
{
    Q_UNUSED(mesajlar);
    Yil_XML_ISL_Ekler(cn, g.yil ? g.yil : mdlQuxorDB::puYil_int());
}

// The corporate variant puts its statements directly under "ekler", while the income variant wraps
// them in an element of their own. The firm's own records come after the statements in both.
void Yil_XML_Ekler(const ServiceDb::Connection &cn, const YilXmlGirdi &g, QStringList &mesajlar)
{
    QX_TRACE("FrmQxrBeyan", "Yil_XML_Ekler");
    const int yil = g.yil ? g.yil : mdlQuxorDB::puYil_int();
    MdlXML::XML_Begin(QStringLiteral("ekler"));
    if (g.varyant == 1) {
        Yil_XML_Kurum_Bilanco(yil, true, 4, mesajlar);
        Yil_XML_Kurum_GelirTablosu(yil, mesajlar);
        Yil_XML_Ekler_Kurum_Kayitlar(cn, g, mesajlar);
    } else {
        MdlXML::XML_Begin(QStringLiteral("ayrintiliBilancoGelirTablosu"));
        Yil_XML_Gelir_Bilanco(yil, true, 4, mesajlar);
        Yil_XML_Gelir_GelirTablosu(yil, mesajlar);
        Yil_XML_MUH_Gelir_Ekler_GTdipNot();
        // Closes the statements' wrapper first, so the workplace block stands beside it under
        // "ekler" and not inside it.
        MdlXML::XML_End();
        Yil_XML_Ekler_Gelir_Isyeri(cn, g, mesajlar);
    }
    MdlXML::XML_End();
}

void Yil_XML_Ekler_Hallet(const ServiceDb::Connection &cn, const YilXmlGirdi &g, QStringList &mesajlar)
{
    QX_TRACE("FrmQxrBeyan", "Yil_XML_Ekler_Hallet");
    // Chooses by ledger kind; for a kind other than these two no attachments are written and no
    // message is added.
    if (g.defter == BeyanTur::GenelMuhasebe)
        Yil_XML_Ekler(cn, g, mesajlar);
    else if (g.defter == BeyanTur::Isletme)
        Yil_XML_Ekler_Isletme(cn, g, mesajlar);
}

// Loads the amounts, opens the document, writes the general part and then "ozel" with the
// variant's sections and the attachments. An empty string means failure, with the reasons in
// mesajlar.
QString prYilXml_str(const ServiceDb::Connection &cn, const YilXmlGirdi &g, const QString &kodVer, QStringList &mesajlar)
{
    QX_TRACE("FrmQxrBeyan", "prYilXml_str");
    QHash<long, double> d;
    QString hata;
    // Done before the document is begun, so a failed read does not start one.
    if (!Yillik_DiziDoldur(cn, g.varyant, &d, &hata)) {
        mesajlar << yxS("Yıllık beyanname tutarları okunamadı: ") + hata;
        return QString();
    }
    MdlQuxorGenel::Byn_XML_Basla(kodVer);
    MdlQuxorGenel::Byn_XML_Genel_Hallet(2, g.gonderen, mesajlar, 0);
    MdlXML::XML_Begin(QStringLiteral("ozel"));
    if (g.varyant == 1) {
        // The loss years are counted back from g.yil as given; the fallback to the working year
        // exists only in the attachment methods.
        Yil_XML_Kurum_GecmisYilKazancBildirimi(d, g.yil);
        Yil_XML_Tablo05_Kurum_Hallet(d);
        Yil_XML_Tablo06_Kurum_Hallet(d);
        Yil_XML_Tablo07_Kurum_Hallet(d);
    } else {
        // Without an activity code the remaining sections are pointless, as the message just added
        // already rules out a result.
        if (Yil_XML_Gelir_TicariKazancBildirimi(d, g, mesajlar))
            return QString();
        Yil_XML_Gelir_KazanctanIndirimler(d);
        Yil_XML_Gelir_GelirBildirimi(d);
        Yil_XML_Gelir_VergiBildirimi(d);
    }
    Yil_XML_Ekler_Hallet(cn, g, mesajlar);
    // The first end closes "ozel", the second the element still open around it.
    MdlXML::XML_End();
    MdlXML::XML_End();
    // The whole list counts, including entries present before the call, so the caller has to pass
    // in an empty one to get a document.
    return mesajlar.isEmpty() ? MdlXML::XML_Result() : QString();
}

}  // namespace BeyanYillik
