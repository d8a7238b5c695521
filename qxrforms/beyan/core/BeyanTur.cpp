/*
 * Answers what the workbench asks about a declaration kind: captions, panes, menu items, shortcut
 * keys, help topics and paging. The answers come from switches and one constant menu table, so
 * they follow from the arguments alone, apart from the declaration code, which is fetched from
 * MdlQuxorGenel. Captions, page counts and pane lists come back empty or 0 for an unknown kind
 * instead of raising an error. The page count and the pane list are written separately and must
 * agree: the count equals the number of panes whose `sayilir` is set.
 */
#include "qxrforms/beyan/core/BeyanTur.h"

#include "common/services/MdlQuxorGenel_Parameters.h"

#include <QtCore/QSet>

namespace BeyanTur {

namespace {

// Decodes a narrow literal as UTF-8. Menu keys and captions with Turkish letters match and display
// properly only while the source is kept in that encoding.
QString u(const char *s) { return QString::fromUtf8(s); }

// `sayilir` and `alta` keep their defaults here (counted, not docked at the bottom), so a pane
// that differs has them set by the caller afterwards.
Sayfa sayfa(int no, const char *baslik, const char *kap, const char *grid, const char *editor, const char *etiket)
{
    Sayfa s;
    s.no = no;
    s.baslik = u(baslik);
    s.kap = u(kap);
    s.grid = u(grid);
    s.editor = u(editor);
    s.etiket = u(etiket);
    return s;
}

// The provisional pane's tag is cut from the container's special tag.
QString gecEtiket(int vergiTur)
{
    // The search for the brackets starts at the variant's own name, so the "=" that only one of
    // them carries does no harm. With `vergiTur` 1, "krm" is found first and the next bracket pair
    // gives "gec_krm_on"; any other value starts at "glr" and gives "gec_glr_on".
    const QString special = QStringLiteral("glr=[gec_glr_on] krm[gec_krm_on]");
    const qsizetype at = special.indexOf(vergiTur == 1 ? QStringLiteral("krm") : QStringLiteral("glr"));
    const qsizetype open = special.indexOf(QLatin1Char('['), at);
    const qsizetype close = special.indexOf(QLatin1Char(']'), open);
    return open < 0 || close < 0 ? QString() : special.mid(open + 1, close - open - 1);
}

}  // namespace

// The upper bound belongs with the switches below: a new kind needs a case in each of them as well
// as a wider range here.
bool gecerli(int tip) { return tip >= 0 && tip <= 5; }

// `vergiTur` changes the text of kinds 2 and 3 only. 1 picks the corporate wording, and every
// other value falls to the income wording.
QString baslik(int tip, int vergiTur)
{
    switch (tip) {
    case 0: return QStringLiteral("Kdv1 Beyannamesi");
    case 1: return QStringLiteral("Muhtasar ve Prim Hizmet Beyannamesi");
    case 2: return vergiTur == 1 ? u("Geçici Vergi Beyannamesi (Kurum)") : u("Geçici Vergi Beyannamesi (Gelir)");
    case 3: return vergiTur == 1 ? QStringLiteral("Kurumlar Vergisi Beyannamesi") : QStringLiteral("Gelir Vergisi Beyannamesi");
    case 4: return QStringLiteral("Kdv2 Beyannamesi");
    case 5: return QStringLiteral("Kdv4 Beyannamesi");
    default: return QString();
    }
}

QString tanimBaslik(int tip, int vergiTur)
{
    switch (tip) {
    case 0: return u("Kdv1 Beyan Tanımlamaları");
    case 1: return u("Muhtasar ve Prim Hizmet Beyan Tanımlamaları");
    case 2: return vergiTur == 1 ? u("Geçici Vergi Tanımlamaları (Kurum)") : u("Geçici Vergi Tanımlamaları (Gelir)");
    case 3: return vergiTur == 1 ? u("Kurumlar Vergisi Beyan Tanımlamaları") : u("Gelir Vergisi Beyan Tanımlamaları");
    case 4: return u("Kdv2 Beyan Tanımlamaları");
    case 5: return u("Kdv4 Beyan Tanımlamaları");
    default: return QString();
    }
}

// Kind 2 has two panes but counts 1, and the income variant of kind 3 has four panes but counts 2.
// A change here must be matched by `sayilir` in `sayfalar`.
int sayfaSayisi(int tip, int vergiTur)
{
    switch (tip) {
    case 0: return 5;
    case 1: return 3;
    case 2: return 1;
    case 3: return vergiTur == 1 ? 4 : 2;
    case 4: return 2;
    case 5: return 1;
    default: return 0;
    }
}

QList<Sayfa> sayfalar(int tip, int vergiTur)
{
    switch (tip) {
    case 0:
        return {sayfa(1, "Matrah", "kdv1Cont01", "Grid_KdvOn", "gridNumKdv1", "kdv_on"),
                sayfa(2, "İhraç / İstisnalar - Diğer İadeler", "kdv1Cont02", "Grid_KdvArka", "gridNumKdv2", "kdv_arka"),
                sayfa(3, "Kısmi Tevkifat İşlemlerine ait Bildirim", "kdv1Cont03", "Grid_KdvTvk", "gridNumKdv3",
                      "kdv_ksmtvkft"),
                sayfa(4, "109 Sorumlu Sıfatıyla Ödenen Kdv", "kdv1Cont04", "grid_kdv109", "gridNumKdv4", ""),
                sayfa(5, "Özel Matrah", "kdv1Cont05", "grid_kdvOzelMatrah", "gridNumKdv5", "kdv_ksmtvkft")};
    case 1:
        return {sayfa(1, "Vergiye Tabi İşlemler", "stpCont01", "Grid_StpOn", "gridNumStp1", "stp_on"),
                sayfa(2, "Ödemeler", "stpCont02", "Grid_StpArka", "gridNumStp2", "stp_arka"),
                sayfa(3, "SGK Bildirimleri", "stpCont03", "Grid_StpIsci", "gridNum_stpIsci", "")};
    case 2: {
        Sayfa on = sayfa(1, "Matrah Bildirimi", "gecCont01", "Grid_GecOn", "gridNumGec1", "");
        // The tag depends on the tax variant, so it is filled in after the pane is built with an
        // empty one.
        on.etiket = gecEtiket(vergiTur);
        Sayfa kazanc = sayfa(2, "Kazanç Dağılımı", "gecCont02", "Grid_GecKzncDglm", "gridNumGec2", "");
        // Left out of the count, since `sayfaSayisi` gives 1 for this kind; paging with that count
        // stays on page 1 and does not reach the earnings pane.
        kazanc.sayilir = false;
        kazanc.alta = true;
        return {on, kazanc};
    }
    case 3: {
        // All four panes are returned for both variants, so a caller must look at `sayilir` and
        // not at the length of the list. Names follow the number: pane 3 gets yilCont03,
        // Grid_Yillik3 and gridNumYil3. The tag stays empty.
        QList<Sayfa> out;
        for (int i = 1; i <= 4; ++i) {
            const QString n = QString::number(i);
            Sayfa s;
            s.no = i;
            s.baslik = QStringLiteral("Sayfa [") + n + QStringLiteral("]");
            s.kap = QStringLiteral("yilCont0") + n;
            s.grid = QStringLiteral("Grid_Yillik") + n;
            s.editor = QStringLiteral("gridNumYil") + n;
            // Panes 3 and 4 are the corporate declaration's only.
            s.sayilir = i <= 2 || vergiTur == 1;
            out << s;
        }
        return out;
    }
    case 4:
        return {sayfa(1, "Vergi Bildirimi", "kdv2Cont01", "Grid_Kdv2On", "gridNum_Kdv2On", "kdv2_on"),
                sayfa(2, "Kesinti Yapılan Satıcılar", "kdv2Cont02", "Grid_Kdv2Arka", "gridNum_Kdv2Arka", "kdv2_arka")};
    case 5:
        return {sayfa(1, "Hasılat/Yapılandırma", "kdv4Cont01", "grid_kdv4", "gridNum_kdv4", "")};
    default:
        return {};
    }
}

// Only kind 1 has a period grid of its own; any other value, even an unknown kind, gets the shared
// one.
QString donemGrid(int tip) { return tip == 1 ? QStringLiteral("gridPeriodMuhSgk") : QStringLiteral("GridEX1"); }

// Only the two kinds with a tax variant have a code here. The variant chooses the key that is
// looked up, and the other kinds get empty text.
QString beyanKodu(int tip, int vergiTur)
{
    if (tip == 2)
        return MdlQuxorGenel::gsBynXmlVersion_str(vergiTur == 1 ? QStringLiteral("KURUMGECICI") : QStringLiteral("GELIRGECICI"));
    if (tip == 3)
        return MdlQuxorGenel::gsBynXmlVersion_str(vergiTur == 1 ? QStringLiteral("KURUMLAR") : QStringLiteral("YILLIKGELIR"));
    return QString();
}

namespace {

// One row of the menu table. An item shows only when the kind, the ledger and the variant all
// pass; `key` points at a string literal, so the pointer stays valid for the whole run.
struct Gorunum {
    const char *key;
    QList<int> turler;  // empty: every kind
    int defter;         // -1 every ledger, else that ledger only
    int vergiTur;       // -1 either variant, else that variant only
};

const QList<Gorunum> &gorunumler()
{
    // Built on the first call and constant afterwards. Keys must be unique, because `menuGorunur`
    // decides on the first row that matches and would ignore a second one.
    static const QList<Gorunum> t = {
        {"Yazıcı", {0, 1, 2, 4, 5}, -1, -1},
        {"Önİzle", {0, 1, 2, 4, 5}, -1, -1},
        {"XML_Gönderen", {2, 3}, -1, -1},
        {"XML", {}, -1, -1},
        {"menu_beyanyokBuChecked", {0, 4}, -1, -1},
        {"menu_beyanyokSonrakiChecked", {1, 5}, -1, -1},
        {"ortakBilgi", {3}, GenelMuhasebe, 1},
        {"menu_faydalanici", {2, 3}, -1, 1},
        {"menu_faydalaniciProcess", {2, 3}, -1, 1},
        {"menu_faydalaniciChecked", {2, 3}, -1, 1},
        {"bilancoEk", {2}, -1, -1},
        {"sepDuzeltme", {0, 1, 4, 5}, -1, -1},
        {"menu_duzeltmeChecked", {0, 1, 4, 5}, -1, -1},
        {"Güncellemeye İzin Ver/Verme", {}, -1, -1},
        {"Otomasyon_Entegrasyonu", {}, -1, -1},
        {"SepTanım", {}, GenelMuhasebe, -1},
        {"Beyan_Tanımlamaları", {}, GenelMuhasebe, -1},
        {"SepDamga", {1, 2, 3}, -1, -1},
        {"Beyanname_Damga_Vergisi", {1, 2, 3}, -1, -1},
        {"Geçmiş_Yıl_Zararları", {2}, Isletme, -1},
        {"SepDetay", {1}, -1, -1},
        {"Kayıt_Detayları", {1}, -1, -1},
        {"menu_pos", {0}, -1, -1},
        {"ModulYonlendir1", {}, -1, -1},
        {"ModulYonlendir2", {}, -1, -1},
        {"sep1", {}, GenelMuhasebe, -1},
        {"Mükellef Seçimi", {}, GenelMuhasebe, -1},
        {"Not Sayfası", {}, -1, -1},
        {"Hesap Makinası", {}, -1, -1},
        {"MDL_Muhasebe", {}, -1, -1},
        {"MDL_İşletme", {}, -1, -1},
        {"MDL_SMDefter", {}, -1, -1},
        {"MDL_Personel", {}, -1, -1},
        {"MDL_Otomasyon", {}, -1, -1},
        {"MDL_EBeyan", {}, -1, -1},
        {"MDL_Desktop", {}, -1, -1},
        {"MDL_None", {}, -1, -1},
    };
    return t;
}

}  // namespace

// For example, "ortakBilgi" shows only for kind 3 in GenelMuhasebe with `vergiTur` 1, while
// "bilancoEk" shows for kind 2 in any ledger and variant. The module test comes first because the
// table lists those keys for every ledger.
bool menuGorunur(const QString &key, int tip, Defter defter, int vergiTur)
{
    // The library's own module item is hidden.
    if ((defter == GenelMuhasebe && key == u("MDL_Muhasebe")) || (defter == Isletme && key == u("MDL_İşletme"))
        || (defter == SMDefter && key == u("MDL_SMDefter")))
        return false;
    for (const Gorunum &g : gorunumler()) {
        if (key != u(g.key))
            continue;
        if (!g.turler.isEmpty() && !g.turler.contains(tip))
            return false;
        // GenelMuhasebe is 0, so "every ledger" has to be -1 and the test has to be `>= 0`; a
        // plain non-zero test would open the GenelMuhasebe items to all ledgers.
        if (g.defter >= 0 && g.defter != defter)
            return false;
        // The variant matters only for the kinds that have one.
        if (g.vergiTur >= 0 && (tip == 2 || tip == 3) && g.vergiTur != vergiTur)
            return false;
        return true;
    }
    // A key without a row is hidden, so a new menu item stays invisible until it is added to the
    // table.
    return false;
}

QStringList menuAnahtarlari()
{
    QStringList out;
    for (const Gorunum &g : gorunumler())
        out << u(g.key);
    return out;
}

// Kinds 2 and 3 offer no keys. The DefterBeyan key (2) and the key that asks about resetting
// worker counts (DELETE) belong to kind 1 alone.
QStringList kisayollar(int tip)
{
    switch (tip) {
    case 0:
    case 4:
    case 5:
        return {QStringLiteral("SHIFT+CTRL+1"), QStringLiteral("SHIFT+CTRL+3")};
    case 1:
        return {QStringLiteral("SHIFT+CTRL+1"), QStringLiteral("SHIFT+CTRL+2"), QStringLiteral("SHIFT+CTRL+3"),
                QStringLiteral("SHIFT+CTRL+DELETE")};
    default:
        return {};
    }
}

// Only builds text: DELETE gives a question that needs an answer, the three number keys give
// notices, and any other key gives an empty string. The result is markup, so a `<` or `&` meant as
// plain text must be escaped.
QString kisayolEtiketi(const QString &key)
{
    const QString head = QStringLiteral("<StackPanel TextBlock.FontFamily='Consolas' TextBlock.FontSize='15'>");
    const QString tail = QStringLiteral("</StackPanel>");
    if (key == QLatin1String("SHIFT+CTRL+DELETE"))
        return head
               + u("<TextBlock >Bu döneme ait işçi sayıları <Run Foreground='Red' FontWeight='Bold'>sıfırlanacak</Run>. "
                   "Emin misiniz?</TextBlock>")
               + tail;
    if (key == QLatin1String("SHIFT+CTRL+1"))
        return head
               + u("<TextBlock>beyan <Run Foreground='Red' FontWeight='Bold'>xml</Run> formatında belleğe "
                   "alındı.</TextBlock>")
               + tail;
    if (key == QLatin1String("SHIFT+CTRL+2"))
        return head
               + u("<TextBlock>beyan <Run FontWeight='Bold'>DefterBeyan </Run> <Run Foreground='Red' "
                   "FontWeight='Bold'>'json'</Run> formatında belleğe alındı.</TextBlock>")
               + tail;
    if (key == QLatin1String("SHIFT+CTRL+3"))
        return head
               + u("<TextBlock>beyan <Run FontWeight='Bold'>E-beyan Portalı </Run> <Run Foreground='Red' "
                   "FontWeight='Bold'>'json'</Run> formatında belleğe alındı.</TextBlock>")
               + tail;
    return QString();
}

// Kinds 3, 4 and 5 have no topic in any ledger, and SMDefter has one for kind 1 only.
int yardimNo(int tip, Defter defter)
{
    if (defter == GenelMuhasebe)
        return tip == 0 ? 103110 : tip == 1 ? 103120 : tip == 2 ? 103130 : 0;
    if (defter == Isletme)
        return tip == 0 ? 203100 : tip == 1 ? 203200 : tip == 2 ? 203300 : 0;
    return tip == 1 ? 303200 : 0;
}

QString xmlBaslikBasi(int tip, Defter defter, int yil)
{
    // The two ledgers switch to the sending caption in different years: SMDefter from 2018,
    // Isletme from 2019. GenelMuhasebe keeps the file caption in every year.
    if (tip == 1 && ((defter == Isletme && yil > 2018) || (defter == SMDefter && yil >= 2018)))
        return u("Beyannameyi sisteme gönder");
    return u("Xml dosyası hazırla");
}

bool sgkSayfasiAcik(int yil, int ay, const QString &ilKodu)
{
    // The month is padded to two digits so that comparing text follows the calendar. July 2020
    // becomes "2020.07"; unpadded, "2020.7" would sort after "2020.10".
    const QString ym = QString::number(yil) + QLatin1Char('.') + QString::number(ay).rightJustified(2, QLatin1Char('0'));
    if (ym < QLatin1String("2020.01"))
        return false;
    // From January to July 2020 the pane opens only for the listed provinces, and from August 2020
    // for all. The code must come with its leading zeros: "005" matches, "5" does not.
    if (ym <= QLatin1String("2020.07")) {
        const QString k = ilKodu.trimmed();
        return k.size() == 3
               && QStringLiteral("005,074,016,018,026,040,042").split(QLatin1Char(',')).contains(k);
    }
    return true;
}

int sayfaGit(int aktif, int adim, int sayfaSayisi, const std::function<bool(int)> &acik)
{
    if (sayfaSayisi < 1)
        return aktif;
    // Only the direction is kept, so a step of 3 still moves one page at a time. With 5 pages, +1
    // from page 5 goes to 6 and wraps to 1, and -1 from page 1 goes to 0 and wraps to 5.
    const int yon = adim < 0 ? -1 : 1;
    int p = aktif;
    // At most one full round is made, which ends the search when every pane is disabled. The last
    // page tried is the starting page itself.
    for (int i = 0; i < sayfaSayisi; ++i) {
        p += yon;
        if (p < 1)
            p = sayfaSayisi;
        else if (p > sayfaSayisi)
            p = 1;
        // Without a test function every page counts as enabled.
        if (!acik || acik(p))
            return p;
    }
    return aktif;
}

}  // namespace BeyanTur
