/*
 * Builds the XML text of the provisional declaration for one quarter. prGecXml_str checks the
 * preconditions, opens the document, loads the stored amounts into a hash keyed by line number and
 * passes it to the tax base, tax and attachment writers of the income or corporate variant. The
 * writers share the one document behind MdlXML, so the order of calls is the order of the
 * elements, and a Begin must be matched by its End. Problems that stop the file are collected in
 * mesajlar; missing statements or notes only raise timed notices.
 */
#include "qxrforms/beyan/core/BeyanGeciciXml.h"

#include "common/formats/MdlXML.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_DeclarationXml.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "qxrforms/beyan/core/BeyanGeciciOzel.h"
#include "qxrforms/beyan/core/BeyanMaliTablo.h"
#include "qxrforms/beyan/core/BeyanTur.h"
#include "qxrforms/beyan/core/BeyanYillikEkler.h"

#include "common/data/SqlDialect.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "reports/data/MdlQuxorOrtakRapor_Tablo.h"

#include <QtCore/QLocale>
#include <QtCore/QSet>

#include <cmath>
#include <utility>

namespace BeyanGecici {

namespace {

QString gxS(const char *s) { return QString::fromUtf8(s); }

// Income-variant deductions (line: code), in the form's order.
const std::pair<long, const char *> kGxGelirIndirim[] = {
    {41, "102"},  {42, "103"},  {43, "104"},  {94, "107"},  {95, "108"},  {96, "109"},  {97, "110"},
    {98, "111"},  {99, "112"},  {100, "113"}, {101, "114"}, {102, "115"}, {103, "116"}, {104, "117"},
    {180, "123"}, {181, "124"}, {185, "125"}, {186, "126"}, {199, "142"}, {45, "150"}};

// Corporate exemptions deducted even at a loss (line: code), ascending lines.
const std::pair<long, int> kGxKurumIstisna[] = {
    {127, 306}, {128, 307}, {130, 317}, {131, 318}, {132, 319}, {134, 351}, {135, 352}, {136, 353}, {139, 321},
    {140, 322}, {141, 304}, {142, 305}, {143, 308}, {144, 310}, {145, 315}, {146, 323}, {147, 325}, {148, 354},
    {149, 350}, {159, 360}, {160, 355}, {161, 356}, {162, 357}, {163, 358}, {164, 359}, {172, 311}, {173, 361},
    {174, 362}, {175, 363}, {176, 364}, {184, 370}, {200, 297}, {201, 298}, {202, 299}, {203, 371}, {204, 372},
    {205, 373}, {206, 374}, {207, 375}, {208, 376}, {209, 377}, {210, 378}, {211, 379}, {212, 380}, {213, 381},
    {214, 382}, {233, 383}, {234, 384}, {235, 385}, {236, 387}, {237, 386}};

// Corporate deductions (line: code), in the form's order.
const std::pair<long, const char *> kGxKurumIndirim[] = {
    {10, "101"},  {11, "104"},  {12, "106"},  {13, "105"},  {14, "103"},  {83, "107"},  {84, "116"},  {110, "117"},
    {85, "108"},  {86, "151"},  {87, "110"},  {88, "111"},  {89, "112"},  {15, "102"},  {91, "114"},  {92, "115"},
    {16, "150"},  {154, "454"}, {155, "455"}, {156, "453"}, {238, "459"}, {157, "456"}, {158, "457"}, {90, "458"}};

// These lines are written one by one under element names of their own, so they carry no code. Only
// gecXmlSatirlari reads the two arrays; their order does not steer the writers.
const long kGxGelirSatirlari[] = {64, 32, 109, 33, 34, 35, 36, 37, 38, 39, 40, 46, 47, 124, 125, 126,
                                  49, 50, 51, 52, 53, 54, 55, 56, 107, 57};
const long kGxKurumSatirlari[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  17, 18, 19,  72,  73,  74,  75,  76,
                                  69, 215, 20, 21, 116, 137, 22, 23, 24, 177, 25, 26, 27, 178, 28, 29, 108,
                                  30, 71, 70, 138, 77, 78, 79, 93};

// Exemptions of the attachments (line: istisnaTuru), in the form's order.
const std::pair<long, int> kGxIstisna[] = {
    {58, 201},  {59, 202},  {60, 203},  {105, 204}, {106, 290}, {165, 206}, {187, 208}, {188, 209},
    {189, 210}, {190, 211}, {191, 212}, {192, 213}, {193, 214}, {194, 215}, {195, 216}, {196, 217},
    {197, 218}, {198, 219}, {199, 220}, {230, 221}, {231, 222}, {232, 223}};

// Non-deductible expenses of the corporate attachments (line: kod); line 123
// is the "other" block of its own.
const std::pair<long, int> kGxKkeg[] = {{111, 1},  {112, 2},  {113, 3},  {114, 4},  {115, 5},  {117, 7},
                                        {118, 8},  {119, 9},  {120, 10}, {121, 11}, {122, 12}, {166, 15},
                                        {171, 16}, {179, 17}, {182, 18}, {183, 19}, {217, 20}};
// Kept out of kGxKkeg so that its amount gets neither a coded row nor a share in the total row.
const long kGxKkegDiger = 123;

// A line that was not loaded reads as 0, so the writers cannot tell a missing line from a zero
// one. Use this form where the sign decides something.
double gxR(const QHash<long, double> &d, long ref) { return d.value(ref, 0); }
// The amount without its sign, for elements whose name already says loss or deduction: a stored
// -250 is written as 250.
double gxA(const QHash<long, double> &d, long ref) { return std::fabs(d.value(ref, 0)); }

void gxSet(const char *name, double v) { MdlXML::XML_Set(gxS(name), v); }

QString gxFirma(const char *field) { return firmaMetni(gxS(field)); }

QString gxVkn() { return rakamlar(gxFirma("Vergi Sicil No")); }

// Trimming the joined text removes the separating space when one of the two names is missing.
QString gxUnvan() { return (gxFirma("Adı") + QLatin1Char(' ') + gxFirma("Soyadı")).trimmed(); }

// A rate as the regional number format writes it, not rounded.
QString gxOran(double v) { return QLocale().toString(v, 'g', 15); }

// One item list: the wrapper only when it got items.
template <typename Map, typename Code>
void gxListe(const char *wrapper, const char *item, const QHash<long, double> &d, const Map &map, Code code)
{
    MdlXML::XML_Begin(gxS(wrapper));
    int n = 0;
    for (const auto &[ref, kod] : map) {
        // gxA is never below 0, so this skips exactly the lines that are zero or not loaded;
        // negative amounts are kept and written as positive. The items follow the order of the
        // map, not that of the hash, which has none.
        if (gxA(d, ref) <= 0)
            continue;
        MdlXML::XML_Begin(gxS(item));
        MdlXML::XML_Set(QStringLiteral("turu"), code(kod));
        gxSet("tutari", gxA(d, ref));
        MdlXML::XML_End();
        ++n;
    }
    // A true argument drops the wrapper when no item was written, so the count must cover every
    // item that was opened.
    MdlXML::XML_End(n == 0);
}

// gxKod and gxKodSayi are the two converters for gxListe: one for maps that hold their codes as
// text, the other for maps that hold numbers.
QString gxKod(const char *k) { return QString::fromLatin1(k); }
QString gxKodSayi(int k) { return QString::number(k); }

}  // namespace

// Collects the line numbers that the writers of a variant draw on, from the same arrays the
// writers use, so a mapping added there shows up here as well. Any variant other than 1 is treated
// as income.
QList<long> gecXmlSatirlari(int varyant)
{
    QList<long> out;
    if (varyant == 1) {
        for (long r : kGxKurumSatirlari)
            out << r;
        for (const auto &p : kGxKurumIstisna)
            out << p.first;
        for (const auto &p : kGxKurumIndirim)
            out << p.first;
        for (const auto &p : kGxKkeg)
            out << p.first;
        out << kGxKkegDiger;
    } else {
        for (long r : kGxGelirSatirlari)
            out << r;
        for (const auto &p : kGxGelirIndirim)
            out << p.first;
        for (const auto &p : kGxIstisna)
            if (!out.contains(p.first))
                out << p.first;
    }
    // The earnings distribution lines belong to both variants and are added after either branch.
    for (long r = 150; r <= 153; ++r)
        out << r;
    return out;
}

// Loads the quarter's visible amounts of the variant into the hash. For general accounting it
// first recalculates the income statements, and a failure there returns before the hash is
// touched; a failed query leaves it empty. The hash pointer is required, while the error pointer
// may be null.
bool Gec_XMLDegerDoldur(const ServiceDb::Connection &cn, const GecXmlGirdi &g, QHash<long, double> *deger, QString *hata)
{
    const int donem = g.donem, varyant = g.varyant;
    if (g.defter == BeyanTur::GenelMuhasebe) {
        const int yil = g.yil ? g.yil : mdlQuxorDB::puYil_int();
        QStringList m;
        // The previous year and the working year are both calculated through period 4, whichever
        // quarter is being written. Messages from a successful calculation stay in the local list
        // and do not reach the caller.
        for (int y : {yil - 1, yil})
            if (!BeyanYillik::maliTabloGelirHesapla(y, 4, m)) {
                if (hata)
                    *hata = m.join(QLatin1Char(' '));
                return false;
            }
    }
    deger->clear();
    // The variant is matched as part of the text, so a definition line that names both "Gelir" and
    // "Kurum" is loaded for either. Lines marked invisible are left out and therefore read as 0 in
    // the writers.
    const ServiceDb::Rows r = ServiceDb::query(
        cn,
        gxS("SELECT O.Ref, O.Tutar FROM Byn_Gec_On_20 O INNER JOIN Byn_Gec_Tanim_20 T ON O.Ref = T.Ref WHERE ( O.[Dönem] = ? ) "
            "AND ( T.[Kurum_Gelir] LIKE ? ) AND ( T.ISVisible = True ) ORDER BY T.[fld00_sortScreenæ], O.Ref"),
        {donem, QLatin1Char('%') + varyantMetni(varyant) + QLatin1Char('%')});
    if (!r.ok) {
        if (hata)
            *hata = r.error;
        return false;
    }
    for (const QVariantList &row : r.rows)
        deger->insert(row.value(0).toLongLong(), row.value(1).isNull() ? 0.0 : mdlMainLibrary::gf_dbl_toDouble(row.value(1)));
    return true;
}

// Writes the tax base section of the income variant. Signed lines choose between a profit and a
// loss element, and loss elements carry the amount without its sign. Some elements are written
// even at 0, others only when they have an amount, so the conditions differ from line to line on
// purpose of the element, not of the value store.
void Gec_XML_Tablo01_Gelir_Hallet(const QHash<long, double> &d, int defter)
{
    MdlXML::XML_Begin(QStringLiteral("matrahBildirimi"));
    // A zero result writes neither element: -500 gives ticariKazancZarar 500, and 500 gives
    // ticariKazancKar 500.
    if (gxR(d, 64) < 0)
        gxSet("ticariKazancZarar", gxA(d, 64));
    if (gxR(d, 64) > 0)
        gxSet("ticariKazancKar", gxR(d, 64));
    if (gxR(d, 32) != 0)
        gxSet("yatirimIndirimi", gxA(d, 32));
    if (gxR(d, 109) > 0)
        gxSet("istisnalarKarTop", gxR(d, 109));
    if (defter == 2) {
        if (gxR(d, 34) >= 0)
            gxSet("serbestMeslekKar", gxR(d, 34));
        else
            gxSet("serbestMeslekZarar", gxA(d, 34));
    } else {
        gxSet("kalanTicariKazanc", gxR(d, 33) < 0 ? 0.0 : gxR(d, 33));
    }
    if (gxR(d, 35) > 0)
        gxSet("karToplami", gxR(d, 35));
    if (gxR(d, 36) < 0)
        gxSet("zararToplami", gxA(d, 36));
    gxSet("zarar", gxA(d, 37));
    gxSet("kar", gxR(d, 38));
    if (gxR(d, 39) != 0)
        gxSet("mahsupGecmisYilZararlari", gxA(d, 39));
    if (gxR(d, 40) >= 0)
        gxSet("indirimeEsasTutar", gxR(d, 40));
    gxListe("indirimler", "indirim", d, kGxGelirIndirim, gxKod);
    if (gxR(d, 46) != 0)
        gxSet("indirimToplami", gxA(d, 46));
    gxSet("donemZarari", gxA(d, 47));
    if (gxA(d, 124) > 0)
        gxSet("kvk32Matrah", gxA(d, 124));
    // The rate goes out as text through gxOran, because gxSet would hand it over as a number like
    // the amounts. Under a Turkish locale 12.5 becomes "12,5".
    if (gxA(d, 125) > 0)
        MdlXML::XML_Set(QStringLiteral("kvk32DisindaOran"), gxOran(gxA(d, 125)));
    gxSet("genelOranaTabiMatrah", gxA(d, 126));
    MdlXML::XML_End();
}

void Gec_XML_Tablo02_Gelir_Hallet(const ServiceDb::Connection &cn, const QHash<long, double> &d, int donem, int defter)
{
    MdlXML::XML_Begin(QStringLiteral("vergiBildirimi"));
    // Only a base of 0 or more is written; the amounts below lose their sign, so a deduction
    // stored as -1500 appears as 1500.
    if (gxR(d, 49) >= 0)
        gxSet("matrah", gxR(d, 49));
    gxSet("hesaplanan", gxA(d, 50));
    if (gxA(d, 51) > 0)
        gxSet("oncekiDonemdeHesaplanan", gxA(d, 51));
    gxSet("odenmesiGereken", gxA(d, 52));
    if (gxA(d, 53) > 0)
        gxSet("mahsupTevkifatTutari", gxA(d, 53));
    if (gxA(d, 54) > 0)
        gxSet("mahsupTevkifatToplami", gxA(d, 54));
    gxSet("odenecek", gxA(d, 55));
    gxSet("devreden", gxA(d, 56));
    gxSet("devredenHesaplanGV", gxA(d, 107));
    gxSet("damgaVergisi", gxA(d, 57));
    MdlXML::XML_Begin(QStringLiteral("tutulanDefterTurleri"));
    MdlXML::XML_Begin(QStringLiteral("tutulanDefterTuru"));
    MdlXML::XML_Set(QStringLiteral("ortakVkn"), gxVkn());
    MdlXML::XML_Set(QStringLiteral("unvan"), gxUnvan());
    // The form's ledger code is not the program's number: 1 stays 1, 2 becomes 3, and any other
    // type becomes 2.
    MdlXML::XML_Set(QStringLiteral("defterTuru"), defter == 1 ? QStringLiteral("1") : defter == 2 ? QStringLiteral("3")
                                                                                               : QStringLiteral("2"));
    // The firm itself is the single ledger holder listed here, so its share is the whole 100.
    MdlXML::XML_Set(QStringLiteral("payOrani"), QStringLiteral("100"));
    MdlXML::XML_End();
    MdlXML::XML_End();
    // The distribution has to be written before the End below, since it belongs inside
    // vergiBildirimi. The income variant always adds the firm's identity to its rows.
    Gec_XML_BrutKazancDagilimi(cn, donem, true);
    MdlXML::XML_End();
}

// Writes the tax base section of the corporate variant from the loaded lines. The exemptions
// granted even at a loss come before the totals, and the ordinary deductions follow the base they
// reduce.
void Gec_XML_Tablo01_Kurum_Hallet(const QHash<long, double> &d)
{
    MdlXML::XML_Begin(QStringLiteral("matrahBildirimi"));
    if (gxR(d, 1) < 0)
        gxSet("ticariKazancZarar", gxA(d, 1));
    else if (gxR(d, 1) > 0)
        gxSet("ticariKazancKar", gxR(d, 1));
    if (gxR(d, 2) > 0)
        gxSet("kanunenKabulEdilmeyenGiderler", gxR(d, 2));
    // This map holds numeric codes, hence gxKodSayi; the deduction list below holds text codes and
    // takes gxKod.
    gxListe("zararIstIndirimler", "zararIstIndirim", d, kGxKurumIstisna, gxKodSayi);
    if (gxA(d, 3) > 0)
        gxSet("zararOlsaIndIstisnalar", gxA(d, 3));
    if (gxR(d, 4) > 0)
        gxSet("karVeIlavelerToplami", gxR(d, 4));
    if (gxA(d, 5) > 0)
        gxSet("zararVeIndirimlerToplami", gxA(d, 5));
    gxSet("zarar", gxA(d, 6));
    gxSet("kar", gxA(d, 7));
    if (gxA(d, 8) > 0)
        gxSet("mahsupGecmisYilZararlari", gxA(d, 8));
    gxSet("indirimeEsasTutar", gxA(d, 9));
    gxListe("indirimler", "indirim", d, kGxKurumIndirim, gxKod);
    if (gxA(d, 17) > 0)
        gxSet("indirimToplami", gxA(d, 17));
    gxSet("donemZarari", gxA(d, 18));
    if (gxR(d, 19) > 0) {
        if (gxA(d, 72) > 0)
            gxSet("kvkGecici4KVMatrah", gxA(d, 72));
        if (gxR(d, 73) > 0)
            MdlXML::XML_Set(QStringLiteral("kvkGecici4KVOran"), gxOran(gxR(d, 73)));
        if (gxA(d, 74) > 0)
            gxSet("kvkGecici5KVMatrah", gxA(d, 74));
        if (gxR(d, 75) > 0)
            MdlXML::XML_Set(QStringLiteral("kvkGecici5KVOran"), gxOran(gxR(d, 75)));
    }
    gxSet("genelOranaTabiMatrah", gxA(d, 76));
    MdlXML::XML_Set(QStringLiteral("kvk326KVMatrahinaTabiMi"), QStringLiteral("2"));
    MdlXML::XML_Set(QStringLiteral("kvkM13MatrahinaTabiMi"), QStringLiteral("2"));
    if (gxA(d, 69) > 0)
        gxSet("enflasyonDuzeltmeFark", gxA(d, 69));
    MdlXML::XML_End();
}

void Gec_XML_Tablo02_Kurum_Hallet(const ServiceDb::Connection &cn, const QHash<long, double> &d, int donem, int defter)
{
    MdlXML::XML_Begin(QStringLiteral("vergiBildirimi"));
    // Written with its sign and without a condition, unlike the four lines after it, which are
    // left out when negative.
    gxSet("vBDoganmatrah", gxR(d, 215));
    if (gxR(d, 20) >= 0)
        gxSet("matrah", gxR(d, 20));
    if (gxR(d, 21) >= 0)
        gxSet("safiHesaplanan", gxR(d, 21));
    if (gxR(d, 116) >= 0)
        gxSet("hesaplananYurtIciAGV", gxR(d, 116));
    if (gxR(d, 137) >= 0)
        gxSet("hesaplanan", gxR(d, 137));
    // Stored deductions may be negative, as the value of "[·ODHGV·]" is, so the sign is removed:
    // -1500 is written as 1500.
    gxSet("oncekiDonemdeHesaplanan", gxA(d, 22));
    gxSet("odenmesiGereken", gxA(d, 23));
    if (gxA(d, 24) > 0)
        gxSet("mahsupYabanciUlkelerdeOdenen", gxA(d, 24));
    if (gxA(d, 177) > 0)
        gxSet("yabanciUlkelerdeOdenenTevsiksiz", gxA(d, 177));
    if (gxA(d, 25) > 0)
        gxSet("mahsupTevkifatTutari", gxA(d, 25));
    gxSet("mahsupTevkifatToplami", gxA(d, 26));
    gxSet("odenecek", gxA(d, 27));
    gxSet("tevsiksizVergi", gxA(d, 178));
    if (gxA(d, 28) > 0)
        gxSet("devredenYabanciUlkelerdeOdenen", gxA(d, 28));
    gxSet("devreden", gxA(d, 29));
    gxSet("devredenHesaplanGV", gxA(d, 108));
    gxSet("damgaVergisi", gxA(d, 30));
    // Here the firm's name and tax number are added to the rows only when the ledger type is not
    // 0.
    Gec_XML_BrutKazancDagilimi(cn, donem, defter != 0);
    MdlXML::XML_End();

    MdlXML::XML_Begin(QStringLiteral("yurtIciAsgariGeciciVergi"));
    // The value is "2" for a firm whose start year is less than three years before the working
    // year, else "1"; a missing start date also gives "1".
    MdlXML::XML_Set(QStringLiteral("yurtIciAsgariGeciciVergiUcHesapMukellefiMi"), prGecKurumEskiYeniMukellef_str());
    gxSet("zararOlsaDahiIstIndHDVAGV", gxR(d, 71));
    gxSet("zararOlsaDahiIstIndYDKAGV", gxR(d, 72));
    gxSet("zararOlsaDahiIstIndDIIAGV", gxR(d, 73));
    gxSet("zararOlsaDahiIstIndTopAGV", gxR(d, 70));
    if (gxR(d, 138) > 0)
        gxSet("gecmisYilZararlariAGV", gxR(d, 138));
    gxSet("kazancinBulunmasiHalIIYurtIciAGV", gxR(d, 75));
    gxSet("kazancinBulunmasiHalDigerIndAGV", gxR(d, 77));
    gxSet("kazancinBulunmasiHalIITopAGV", gxR(d, 74));
    gxSet("kurumGeciciVergiMatrahiAGV", gxR(d, 78));
    gxSet("indirimOncesiAGV", gxR(d, 79));
    // These four elements are always written as 0 and have no line behind them.
    for (const char *n : {"kvk326madAGV", "kvk32AmadAGV", "kvk328madAGV", "kvk327madAGV"})
        gxSet(n, 0.0);
    gxSet("yurtIciAGV", gxR(d, 93));
    MdlXML::XML_End();
    // Both constants follow the closed minimum tax block, so they are its siblings and not its
    // children.
    MdlXML::XML_Set(QStringLiteral("kazancinTespitYontemi"), QStringLiteral("1"));
    MdlXML::XML_Set(QStringLiteral("bilancoTip"), QStringLiteral("703"));
}

void Gec_XML_BrutKazancDagilimi(const ServiceDb::Connection &cn, int donem, bool kimlik)
{
    // Largest amounts come first, and the line number settles ties so that equal amounts keep a
    // fixed order.
    const ServiceDb::Rows r = ServiceDb::query(
        cn,
        gxS("SELECT O.[Faaliyet Kodu], O.Tutar FROM Byn_Gec_On_20 O INNER JOIN Byn_Gec_Tanim_20 T ON O.Ref = T.Ref "
            "WHERE ( O.[Dönem] = ? ) AND ( T.[Tablo_No] = 4 ) ORDER BY O.Tutar DESC, O.Ref"),
        {donem});
    MdlXML::XML_Begin(QStringLiteral("brutKazancDagilimlari"));
    int n = 0;
    for (const QVariantList &row : r.rows) {
        const QString kod = row.value(0).isNull() ? QString() : row.value(0).toString().trimmed();
        // A row without an activity code is skipped even when it has an amount, while a coded row
        // with a NULL amount is written as 0.
        if (kod.isEmpty())
            continue;
        MdlXML::XML_Begin(QStringLiteral("brutKazancDagilimi"));
        if (kimlik) {
            MdlXML::XML_Set(QStringLiteral("unvan"), gxUnvan());
            MdlXML::XML_Set(QStringLiteral("vkn"), gxVkn());
        }
        MdlXML::XML_Set(QStringLiteral("faaliyetKod"), kod);
        gxSet("brutSatisTutari", row.value(1).isNull() ? 0.0 : mdlMainLibrary::gf_dbl_toDouble(row.value(1)));
        MdlXML::XML_End();
        ++n;
    }
    MdlXML::XML_End(n == 0);
}

// Tells whether the balance sheet has figures for the quarter, so that the attachment is not
// written for an empty one. A missing table or a failed query also answers false.
bool Gec_BilancoVar_bln(int yil, int donem)
{
    const QString tablo = MdlQuxorOrtakRapor::bilancoAdi(yil);
    if (!BeyanYillik::maliTabloVar(tablo))
        return false;
    const ServiceDb::Rows r = ServiceDb::query(
        mdlQuxorDB::puCn_ado(6), QStringLiteral("SELECT SUM(%1) FROM %2")
                                     .arg(qx::SqlDialect::quoteName(gxS("Dönem %1").arg(donem)), qx::SqlDialect::quoteName(tablo)));
    // Rounding comes before the comparison so that a floating point remainder such as 0.001 does
    // not count as a figure.
    return r.ok && !r.rows.isEmpty() && mdlMainLibrary::gf_dbl_round(mdlMainLibrary::gf_dbl_toDouble(r.rows.first().value(0)), 2) != 0;
}

// Recalculates the year's income statement, writes its rows for the quarter and then the notes.
// The result is true when no row was written. A failed calculation or read returns early with a
// message, which later makes prGecXml_str discard the document; a missing table only leads to the
// notices.
bool Gec_XML_GelirTablosu(int yil, int donem, int varyant, QStringList &mesajlar)
{
    QX_TRACE("FrmQxrBeyan", "Gec_XML_GelirTablosu");
    int n = 0;
    const QString tablo = MdlQuxorOrtakRapor::gelirTablosuAdi(yil);
    if (BeyanYillik::maliTabloVar(tablo)) {
        if (!BeyanYillik::maliTabloGelirHesapla(yil, donem, mesajlar))
            return true;
        qx::DbStatus st;
        const qx::RecordSetPtr rs = MdlQuxorOrtakRapor::MUH_Tablo_GelirRS(yil, QString(), &st);
        if (!rs) {
            mesajlar << gxS("Gelir tablosu okunamadı: ") + st.message;
            return true;
        }
        // The result lines keep their sign; every other line is written as its
        // amount. Our template numbers its lines in order, so its subtotals
        // (by their account keys, as the annual form takes them) are results too.
        static const QSet<QString> isaretli = {QStringLiteral("5009"), QStringLiteral("5015"), QStringLiteral("5020"),
                                               QStringLiteral("5042"), QStringLiteral("5050"), QStringLiteral("5052")};
        // Compared with MUHKod, while the set above is compared with XMLKod; a match in either one
        // keeps the sign.
        static const QSet<QString> araToplam = {QStringLiteral("6299"), QStringLiteral("6399"), QStringLiteral("6699"),
                                                QStringLiteral("690"), QStringLiteral("692")};
        const QString kolon = gxS("Dönem %1").arg(donem);
        const QString unvan = gxUnvan(), vkn = gxVkn();
        const bool kurum = varyant == 1;
        MdlXML::XML_Begin(kurum ? QStringLiteral("tdhpGelirTablosu") : QStringLiteral("ayrintiliGelirTablosu"));
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            const QVariant kv = rs->value(QStringLiteral("XMLKod"));
            const QString kod = kv.isNull() ? QString() : kv.toString().trimmed();
            if (kod.isEmpty())
                continue;
            const QVariant vv = rs->value(kolon);
            // Rounded first, so 0.004 becomes 0 and its row is dropped below instead of being
            // written as an empty amount.
            double v = mdlMainLibrary::gf_dbl_round(vv.isNull() ? 0.0 : mdlMainLibrary::gf_dbl_toDouble(vv), 2);
            const QVariant mv = rs->value(QStringLiteral("MUHKod"));
            // For example -250 stays -250 on a result line but becomes 250 on an ordinary one.
            if (isaretli.contains(kod) || araToplam.contains(mv.isNull() ? QString() : mv.toString().trimmed())) {
                if (v == 0)
                    continue;
            } else {
                v = std::fabs(v);
                if (v <= 0)
                    continue;
            }
            MdlXML::XML_Begin(kurum ? QStringLiteral("tdhpGelirTablosuSatiri") : QStringLiteral("AGTsatiri"));
            // Only the income form repeats the firm's name and tax number on each row.
            if (!kurum) {
                MdlXML::XML_Set(QStringLiteral("unvani"), unvan);
                MdlXML::XML_Set(QStringLiteral("vkn"), vkn);
            }
            MdlXML::XML_Set(QStringLiteral("kod"), kod);
            MdlXML::XML_Set(QStringLiteral("cd"), v);
            MdlXML::XML_End();
            ++n;
        }
        MdlXML::XML_End(n == 0);
    }
    // What is missing is told in notices that close themselves; the file is still built.
    const auto uyari = [](const char *metin, int saniye) {
        qx::MessageRequest m;
        m.text = gxS(metin);
        m.icon = qx::IconExclamation;
        m.timeoutSeconds = saniye;
        m.source = QStringLiteral("FrmQxrBeyan");
        qx::showMessage(m);
    };
    // This call is not just a test: it writes the notes block, right after the statement's own
    // element. Removing it would drop the notes from the file.
    if (!Gec_XML_GTDipnot(donem, varyant, BeyanTur::GenelMuhasebe))
        uyari("Gelir tablosu 'DİPNOT' bilgileri girilmemiş.", 3);
    if (n == 0)
        uyari("Gelir Tablosu Bilgileri Girilmemiş.\nXML Dosyasında Bu Bilgi Eksik Kalacak.", 2);
    return n == 0;
}

// Joins a note's title and value within 255 characters, cutting the title before the value. A
// value of 152 characters leaves 100 for the title: 100 + 3 for the separator + 152 = 255. A value
// of 10 leaves 242. When no title is found the text starts with the separator.
QString Gec_DipnotDeger_str(const QString &kodu, const QString &deger)
{
    const QString v = deger.trimmed().left(152);
    const ServiceDb::Rows r = ServiceDb::query(
        mdlQuxorDB::puCn_ado(2), gxS("SELECT [Adı] FROM MUH_XX_DipNot WHERE ( [BlTipi] = 'AGTDipnot' ) AND ( Kodu = ? )"), {kodu});
    const QString baslik = r.ok && !r.rows.isEmpty() && !r.rows.first().value(0).isNull() ? r.rows.first().value(0).toString() : QString();
    return baslik.left(252 - v.size()) + QStringLiteral(" : ") + v;
}

namespace {

// The quarter's income-statement notes with a value, in their order.
bool gxNotlar(int donem, bool kurum)
{
    const ServiceDb::Rows r = ServiceDb::query(
        mdlQuxorDB::puCn_ado(1),
        gxS("SELECT Kodu, [Values] FROM MUH_Dipnot WHERE ( [Dönem] = ? ) AND ( GB = 1 ) AND ( [Values] IS NOT NULL ) "
            "AND ( [Values] <> '' ) ORDER BY [SıraNo], RowID"),
        {donem});
    const QString unvan = gxUnvan(), vkn = gxVkn();
    MdlXML::XML_Begin(kurum ? QStringLiteral("tdhpGelirTablosuDipnot") : QStringLiteral("ayrintiliGelirTablosuDipnot"));
    int n = 0;
    for (const QVariantList &row : r.rows) {
        const QString deger = row.value(1).isNull() ? QString() : row.value(1).toString();
        // The query removes NULL and empty notes; this also removes those made only of spaces.
        if (deger.trimmed().isEmpty())
            continue;
        MdlXML::XML_Begin(kurum ? QStringLiteral("tdhpGelirTablosuDipnotSatiri") : QStringLiteral("agtDipnotSatiri"));
        if (!kurum) {
            MdlXML::XML_Set(QStringLiteral("unvani"), unvan);
            MdlXML::XML_Set(QStringLiteral("vkn"), vkn);
        }
        MdlXML::XML_Set(QStringLiteral("deger"), Gec_DipnotDeger_str(row.value(0).isNull() ? QString() : row.value(0).toString().trimmed(), deger));
        MdlXML::XML_End();
        ++n;
    }
    MdlXML::XML_End(n == 0);
    // True means that at least one note was written, the opposite sense of the other attachment
    // writers, which return true when they wrote nothing.
    return n > 0;
}

}  // namespace

bool Gec_XML_Gelir_GTDipnot(int donem) { return gxNotlar(donem, false); }
bool Gec_XML_Kurum_GTDipnot(int donem) { return gxNotlar(donem, true); }

bool Gec_XML_GTDipnot(int donem, int varyant, int defter)
{
    // Ledgers other than general accounting write no notes, and the caller gets the same answer as
    // for missing ones.
    if (defter != BeyanTur::GenelMuhasebe)
        return false;
    return varyant == 1 ? Gec_XML_Kurum_GTDipnot(donem) : Gec_XML_Gelir_GTDipnot(donem);
}

// Writes one item per exemption line that has an amount and returns true when there was none. The
// sign selects the element: 300 becomes kar 300, and -300 becomes zarar 300.
bool Gec_XML_XXX_Ekler_Gelir_Istisna(const QHash<long, double> &d)
{
    MdlXML::XML_Begin(QStringLiteral("istisnalar"));
    int n = 0;
    for (const auto &[ref, tur] : kGxIstisna) {
        const double v = gxR(d, ref);
        if (v == 0)
            continue;
        MdlXML::XML_Begin(QStringLiteral("istisna"));
        MdlXML::XML_Set(QStringLiteral("istisnaTuru"), QString::number(tur));
        if (v > 0)
            gxSet("kar", v);
        else
            gxSet("zarar", std::fabs(v));
        MdlXML::XML_End();
        ++n;
    }
    MdlXML::XML_End(n == 0);
    return n == 0;
}

bool Gec_XML_MUH_Ekler_Kurum_KKEG(const ServiceDb::Connection &cn, int donem)
{
    QStringList refs;
    QHash<long, int> kodlar;
    for (const auto &[ref, kod] : kGxKkeg) {
        refs << QString::number(ref);
        kodlar.insert(ref, kod);
    }
    refs << QString::number(kGxKkegDiger);
    const ServiceDb::Rows r = ServiceDb::query(
        cn,
        gxS("SELECT Ref, Tutar FROM Byn_Gec_On_20 WHERE ( [Dönem] = ? ) AND ( Ref IN ( %1 ) ) AND ( Tutar <> 0 ) ORDER BY Ref")
            .arg(refs.join(QStringLiteral(", "))),
        {donem});
    MdlXML::XML_Begin(QStringLiteral("kanunenKabulEdilmeyenGiderler"));
    int n = 0;
    double toplam = 0, diger = 0;
    for (const QVariantList &row : r.rows) {
        const long ref = long(row.value(0).toLongLong());
        // Each amount is rounded before it is added, so the total row equals the sum of the rows
        // as written.
        const double v = mdlMainLibrary::gf_dbl_round(std::fabs(mdlMainLibrary::gf_dbl_toDouble(row.value(1))), 2);
        if (ref == kGxKkegDiger) {
            // Held back until the coded list is closed, because it goes into a wrapper of its own.
            diger = v;
            continue;
        }
        if (!kodlar.contains(ref))
            continue;
        MdlXML::XML_Begin(QStringLiteral("kanunenKabulEdilmeyenGiderlerSatiri"));
        MdlXML::XML_Set(QStringLiteral("kod"), QString::number(kodlar.value(ref)));
        gxSet("tutar", v);
        MdlXML::XML_End();
        toplam += v;
        ++n;
    }
    // The total row exists only when there are rows to add up, and it must come before the End
    // that closes their wrapper.
    if (n > 0) {
        MdlXML::XML_Begin(QStringLiteral("kanunenKabulEdilmeyenGiderlerSatiri"));
        MdlXML::XML_Set(QStringLiteral("kod"), QStringLiteral("14"));
        gxSet("tutar", toplam);
        MdlXML::XML_End();
    }
    MdlXML::XML_End(n == 0);
    if (diger > 0) {
        MdlXML::XML_Begin(QStringLiteral("kanunenKabulEdilmeyenGiderlerDiger"));
        MdlXML::XML_Begin(QStringLiteral("kanunenKabulEdilmeyenGiderDiger"));
        MdlXML::XML_Set(QStringLiteral("giderTur"), QStringLiteral("13"));
        MdlXML::XML_Set(QStringLiteral("aciklama"), gxS("KKEG diğer"));
        gxSet("tutar", diger);
        MdlXML::XML_End();
        MdlXML::XML_End();
    }
    return n == 0;
}

void Gec_XML_ISL_Ekler_HspOzet(const ServiceDb::Connection &cn, const GecXmlGirdi &g)
{
    // The business ledger's account summary ("isletmeHesapOzetleri") comes with that ledger.
    Q_UNUSED(cn);
    Q_UNUSED(g);
}

void Gec_Smd_XML_Ekler_HspOzet_Hallet(const ServiceDb::Connection &cn, const GecXmlGirdi &g)
{
    // The freelance ledger's earnings summary ("serbestMeslekKazanclari") comes with that ledger.
    Q_UNUSED(cn);
    Q_UNUSED(g);
}

void Gec_XML_Ekler_KurumFaydalanici(const ServiceDb::Connection &cn, const GecXmlGirdi &g, QStringList &mesajlar)
{
    BeyanYillik::Yil_XML_Faydalanici(cn, g.faydalaniciOnceki, mesajlar);
}

// Writes the general accounting attachments in the order of the variant's form. Corporate starts
// with the income statement, then balance sheet, expenses and beneficiaries; income starts with
// the balance sheet and ends with the exemptions.
void Gec_XML_MUH_Ekler(const ServiceDb::Connection &cn, const GecXmlGirdi &g, const QHash<long, double> &d,
                       QStringList &mesajlar)
{
    QX_TRACE("FrmQxrBeyan", "Gec_XML_MUH_Ekler");
    const int yil = g.yil ? g.yil : mdlQuxorDB::puYil_int();
    if (g.varyant == 1) {
        Gec_XML_GelirTablosu(yil, g.donem, 1, mesajlar);
        // The request flag is tested first, so the sum query runs only when a balance sheet was
        // asked for.
        if (g.bilancoEk && Gec_BilancoVar_bln(yil, g.donem))
            BeyanYillik::Yil_XML_Kurum_Bilanco(yil, false, g.donem, mesajlar);
        Gec_XML_MUH_Ekler_Kurum_KKEG(cn, g.donem);
        Gec_XML_Ekler_KurumFaydalanici(cn, g, mesajlar);
        return;
    }
    if (g.bilancoEk && Gec_BilancoVar_bln(yil, g.donem)) {
        MdlXML::XML_Begin(QStringLiteral("ayrintiliBilancoGelirTablosu"));
        BeyanYillik::Yil_XML_Gelir_Bilanco(yil, false, g.donem, mesajlar, true);
        MdlXML::XML_End();
    }
    Gec_XML_GelirTablosu(yil, g.donem, 0, mesajlar);
    Gec_XML_XXX_Ekler_Gelir_Istisna(d);
}

void Gec_XML_Ekler_Hallet(const ServiceDb::Connection &cn, const GecXmlGirdi &g, const QHash<long, double> &d,
                          QStringList &mesajlar)
{
    QX_TRACE("FrmQxrBeyan", "Gec_XML_Ekler_Hallet");
    MdlXML::XML_Begin(QStringLiteral("ekler"));
    switch (g.defter) {
    case BeyanTur::Isletme:
        Gec_XML_ISL_Ekler_HspOzet(cn, g);
        Gec_XML_XXX_Ekler_Gelir_Istisna(d);
        break;
    case BeyanTur::SMDefter:
        Gec_Smd_XML_Ekler_HspOzet_Hallet(cn, g);
        Gec_XML_XXX_Ekler_Gelir_Istisna(d);
        break;
    // General accounting arrives here, as does any ledger type not named above.
    default:
        Gec_XML_MUH_Ekler(cn, g, d, mesajlar);
        break;
    }
    MdlXML::XML_End();
}

// Runs the whole build and returns the text, or an empty string with the reasons in mesajlar. The
// list must be empty on entry, since any message already in it stops the build at the first check.
QString prGecXml_str(const ServiceDb::Connection &cn, const GecXmlGirdi &g, const QString &kodVer, QStringList &mesajlar)
{
    QX_TRACE("FrmQxrBeyan", "prGecXml_str");
    if (g.varyant == 0 && gxVkn().isEmpty())
        mesajlar << gxS("Mükellef vergi kimlik numarası girilmelidir.");
    if (mesajlar.isEmpty() && Gec_KazancDagilimCheck(cn, g.donem) == 0)
        mesajlar << gxS("Brüt kazanç dağılımı tablosuna en az 1 satır bilgi girilmelidir.");
    if (!mesajlar.isEmpty())
        return QString();
    MdlQuxorGenel::Byn_XML_Basla(kodVer);
    // The general section can add messages of its own, so the list is tested again before the
    // declaration's part begins.
    MdlQuxorGenel::Byn_XML_Genel_Hallet(3, g.gonderen, mesajlar, g.ay);
    if (!mesajlar.isEmpty())
        return QString();
    MdlXML::XML_Begin(QStringLiteral("ozel"));
    QHash<long, double> d;
    QString hata;
    if (!Gec_XMLDegerDoldur(cn, g, &d, &hata)) {
        mesajlar << gxS("Geçici vergi tutarları okunamadı: ") + hata;
        return QString();
    }
    if (g.varyant == 1) {
        Gec_XML_Tablo01_Kurum_Hallet(d);
        Gec_XML_Tablo02_Kurum_Hallet(cn, d, g.donem, g.defter);
    } else {
        Gec_XML_Tablo01_Gelir_Hallet(d, g.defter);
        Gec_XML_Tablo02_Gelir_Hallet(cn, d, g.donem, g.defter);
    }
    Gec_XML_Ekler_Hallet(cn, g, d, mesajlar);
    // The first End closes "ozel", the second the element around it that the opening calls left
    // open.
    MdlXML::XML_End();
    MdlXML::XML_End();
    // The attachments may have added messages after the check above, and then the finished text is
    // withheld. Timed notices do not enter the list, so they do not prevent a result.
    return mesajlar.isEmpty() ? MdlXML::XML_Result() : QString();
}

}  // namespace BeyanGecici
