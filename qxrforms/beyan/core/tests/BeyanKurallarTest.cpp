// The workbench's rules that need no database: period lists, kinds and
// pages, page navigation, the SGK page rule, the menu and the firm check.
#include "qxrforms/beyan/core/BeyanDonem.h"
#include "qxrforms/beyan/core/BeyanFirmaKontrol.h"
#include "qxrforms/beyan/core/BeyanTur.h"

#include <gtest/gtest.h>

#include "qxrforms/beyan/core/tests/BeyanTestSupport.h"

namespace {

using namespace BeyanDonem;

// An unset date becomes "-", so the expected texts can also state that a field is left empty.
QString d(const QDate &x) { return x.isValid() ? x.toString(QStringLiteral("dd.MM.yyyy")) : QStringLiteral("-"); }

// "no adı ilk son [ilk3 son3] bilgi readType" of row `i` (1-based).
QString row(const QList<Satir> &rows, int i)
{
    const Satir &s = rows.at(i - 1);
    // Each arg call fills the lowest markers still free: the number takes %1, the seven texts take
    // %2 to %8 in one call, and readType takes %9. The third field is xxIlk, which the tables
    // below expect as "-" except for kind 2.
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
        .arg(s.no)
        .arg(s.adi, d(s.xxIlk), d(s.ilk), d(s.son), d(s.ilk3), d(s.son3), s.bilgi)
        .arg(s.readType);
}

// One row of the table: the three arguments of DonemDoldur, the length of the list expected, and
// the full text of one chosen row.
struct PeriodCase {
    int tip, ayar, yil;
    int count;  // -1: no filler
    // Counted from 1 like Satir::no; not read when no list is expected.
    int at;
    const char *expect;
};

class PeriodLists : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(PeriodLists, RowsOfEachKindAndSetting)
{
    const PeriodCase c = GetParam();
    const auto rows = DonemDoldur(c.tip, c.ayar, c.yil);
    // A setting the kind does not know must give no list at all, which is different from an empty
    // one.
    if (c.count < 0) {
        EXPECT_FALSE(rows.has_value());
        return;
    }
    ASSERT_TRUE(rows.has_value());
    // ASSERT stops here on a wrong length, because row() would otherwise read past the end of the
    // list.
    ASSERT_EQ(rows->size(), c.count);
    for (int i = 1; i <= rows->size(); ++i)
        EXPECT_EQ(rows->at(i - 1).no, i);
    EXPECT_EQ(row(*rows, c.at), QString::fromUtf8(c.expect));
}

// The expected text runs no, adi, xxIlk, ilk, son, ilk3, son3, bilgi, readType. The two date pairs
// part only for kind 1 with setting 4: row 6 has ilk 01.06.2024 but ilk3 01.04.2024, since June
// closes a quarter, and its bilgi shows the quarter. Row 5 lies inside that quarter, so both pairs
// are May and readType is 0.
INSTANTIATE_TEST_SUITE_P(
    Table, PeriodLists,
    ::testing::Values(
        // VAT 1 monthly, leap and common February, December's last day.
        PeriodCase{0, 0, 2024, 12, 2, "2|Şubat|-|01.02.2024|29.02.2024|01.02.2024|29.02.2024|01.02.2024 - 29.02.2024|1"},
        PeriodCase{0, 0, 2023, 12, 2, "2|Şubat|-|01.02.2023|28.02.2023|01.02.2023|28.02.2023|01.02.2023 - 28.02.2023|1"},
        PeriodCase{4, 0, 2024, 12, 12, "12|Aralık|-|01.12.2024|31.12.2024|01.12.2024|31.12.2024|01.12.2024 - 31.12.2024|1"},
        // Quarterly VAT: the three month names joined by a blank.
        PeriodCase{0, 1, 2024, 4, 2, "2|Nisan Mayıs Haziran|-|01.04.2024|30.06.2024|01.04.2024|30.06.2024|01.04.2024 - 30.06.2024|1"},
        PeriodCase{4, 1, 2024, 4, 4, "4|Ekim Kasım Aralık|-|01.10.2024|31.12.2024|01.10.2024|31.12.2024|01.10.2024 - 31.12.2024|1"},
        PeriodCase{0, 2, 2024, -1, 0, ""},
        PeriodCase{4, 7, 2024, -1, 0, ""},
        // VAT 4 is monthly whatever the setting.
        PeriodCase{5, 0, 2024, 12, 2, "2|Şubat|-|01.02.2024|29.02.2024|01.02.2024|29.02.2024|01.02.2024 - 29.02.2024|1"},
        PeriodCase{5, 1, 2024, 12, 3, "3|Mart|-|01.03.2024|31.03.2024|01.03.2024|31.03.2024|01.03.2024 - 31.03.2024|1"},
        // MUHSGK: monthly, quarterly, quarterly with monthly worker rows.
        PeriodCase{1, 0, 2024, 12, 2, "2|Şubat|-|01.02.2024|29.02.2024|01.02.2024|29.02.2024|01.02.2024 - 29.02.2024|1"},
        PeriodCase{1, 1, 2024, 4, 1, "1|Ocak, Şubat, Mart|-|01.01.2024|31.03.2024|01.01.2024|31.03.2024|01.01.2024 - 31.03.2024|1"},
        PeriodCase{1, 4, 2024, 12, 5, "5|Mayıs (İşçi Bildirimi)|-|01.05.2024|31.05.2024|01.05.2024|31.05.2024|01.05.2024-31.05.2024|0"},
        PeriodCase{1, 4, 2024, 12, 6, "6|Nisan, Mayıs, Haziran|-|01.06.2024|30.06.2024|01.04.2024|30.06.2024|01.04.2024-30.06.2024|1"},
        PeriodCase{1, 3, 2024, -1, 0, ""},
        // Provisional: cumulative from 1 January, the quarter's own first day apart.
        PeriodCase{2, 1, 2024, 4, 2, "2|Ocak - Haziran|01.04.2024|01.01.2024|30.06.2024|01.01.2024|30.06.2024|01.01.2024 - 30.06.2024|1"},
        PeriodCase{2, 0, 2024, 4, 1, "1|Ocak - Mart|01.01.2024|01.01.2024|31.03.2024|01.01.2024|31.03.2024|01.01.2024 - 31.03.2024|1"},
        // Annual: one row.
        PeriodCase{3, 0, 2025, 1, 1, "1|.Dönem (2025 Yılı)|-|01.01.2025|31.12.2025|01.01.2025|31.12.2025|01.01.2025 - 31.12.2025|1"}),
    [](const ::testing::TestParamInfo<PeriodCase> &i) {
        // The test framework needs unique names without signs or blanks. The first case becomes
        // Kind0Setting0Year2024Row2_0; the index at the end keeps names apart should two cases
        // share all four values. A case without a list therefore has 0 as its row, as a minus sign
        // would not be accepted.
        return "Kind" + std::to_string(i.param.tip) + "Setting" + std::to_string(i.param.ayar) + "Year"
               + std::to_string(i.param.yil) + "Row" + std::to_string(i.param.at) + "_" + std::to_string(i.index);
    });

TEST(PeriodCount, ProgressMaximumByKindAndSetting)
{
    struct C { int tip, ayar, n; };
    // This number is not always the length of the period list. Kind 1 with setting 4 lists 12 rows
    // but counts 4, and kind 5 lists 12 but counts 0.
    for (const C c : {C{0, 0, 12}, C{0, 1, 4}, C{4, 0, 12}, C{4, 1, 4}, C{1, 0, 12}, C{1, 1, 4}, C{1, 4, 4},
                      C{2, 1, 4}, C{3, 0, 1}, C{5, 0, 0}})
        EXPECT_EQ(AyDonemSayisi(c.tip, c.ayar), c.n) << c.tip << "/" << c.ayar;
}

TEST(Kinds, PagesAndTitlesPerKindAndVariant)
{
    // count can be lower than the number of titles, because a page may be listed without being
    // counted: kind 2 has two titles and counts 1, kind 3 has four and counts 2 or 4 by its
    // variant.
    struct C { int tip, vergiTur, count; const char *titles; };
    const C cases[] = {
        {0, 0, 5, "Matrah|İhraç / İstisnalar - Diğer İadeler|Kısmi Tevkifat İşlemlerine ait Bildirim|109 Sorumlu Sıfatıyla Ödenen Kdv|Özel Matrah"},
        {1, 0, 3, "Vergiye Tabi İşlemler|Ödemeler|SGK Bildirimleri"},
        {2, 0, 1, "Matrah Bildirimi|Kazanç Dağılımı"},
        {3, 0, 2, "Sayfa [1]|Sayfa [2]|Sayfa [3]|Sayfa [4]"},
        {3, 1, 4, "Sayfa [1]|Sayfa [2]|Sayfa [3]|Sayfa [4]"},
        {4, 0, 2, "Vergi Bildirimi|Kesinti Yapılan Satıcılar"},
        {5, 0, 1, "Hasılat/Yapılandırma"},
    };
    for (const C &c : cases) {
        // The count is checked twice, as returned by sayfaSayisi and as the sum of the sayilir
        // flags, so the two sources cannot drift apart.
        EXPECT_EQ(BeyanTur::sayfaSayisi(c.tip, c.vergiTur), c.count) << c.tip;
        QStringList t;
        int counted = 0;
        for (const BeyanTur::Sayfa &s : BeyanTur::sayfalar(c.tip, c.vergiTur)) {
            t << s.baslik;
            counted += s.sayilir ? 1 : 0;
        }
        EXPECT_EQ(t.join(QLatin1Char('|')), QString::fromUtf8(c.titles)) << c.tip;
        EXPECT_EQ(counted, c.count) << c.tip;
    }
    // The provisional pane's tag follows the variant.
    EXPECT_EQ(BeyanTur::sayfalar(2, 0).first().etiket, QStringLiteral("gec_glr_on"));
    EXPECT_EQ(BeyanTur::sayfalar(2, 1).first().etiket, QStringLiteral("gec_krm_on"));
    // The variant also decides the title: 1 gives the corporate form of kind 2, 0 the income tax
    // form of kind 3.
    EXPECT_EQ(BeyanTur::baslik(2, 1), QStringLiteral("Geçici Vergi Beyannamesi (Kurum)"));
    EXPECT_EQ(BeyanTur::baslik(3, 0), QStringLiteral("Gelir Vergisi Beyannamesi"));
}

TEST(Navigation, ArrowStepsWrapAndSkipDisabledPanes)
{
    auto all = [](int) { return true; };
    auto not3 = [](int p) { return p != 3; };
    auto none = [](int) { return false; };
    // Pages are numbered from 1, and acik is asked with such a number whether the page may be
    // opened.
    struct C { int aktif, adim, count; std::function<bool(int)> acik; int expect; };
    // From page 2 of 3 with page 3 closed, a step of 1 passes over 3 and wraps to 1; from page 1 a
    // step of -1 wraps to 3, passes over it and lands on 2. A step of 0 moves forward like 1, so 2
    // becomes 3. With every page closed the search must end and keep the current page, 2.
    const C cases[] = {
        {5, 1, 5, all, 1},  {1, -1, 5, all, 5}, {2, 0, 5, all, 3}, {2, 1, 3, not3, 1},
        {1, -1, 3, not3, 2}, {2, 1, 2, all, 1}, {1, -1, 4, all, 4}, {1, 1, 1, all, 1},
        {2, 1, 3, none, 2},
    };
    for (const C &c : cases)
        EXPECT_EQ(BeyanTur::sayfaGit(c.aktif, c.adim, c.count, c.acik), c.expect)
            << c.aktif << " step " << c.adim << " of " << c.count;
}

TEST(SgkPage, EnabledByMonthAndPilotProvince)
{
    struct C { int yil, ay; const char *il; bool acik; };
    // The province decides only in the 2020 cases up to July: 016 is open in January while 034 is
    // not, and in July 042 is open while 006 is not. In August 006 is open too, and in December an
    // empty province is enough. In December 2019 even 016 stays closed.
    const C cases[] = {{2019, 12, "016", false}, {2020, 1, "016", true},  {2020, 1, "034", false},
                       {2020, 7, "042", true},   {2020, 7, "006", false}, {2020, 8, "006", true},
                       {2020, 12, "", true},     {2019, 12, "", false},   {2024, 1, "034", true}};
    for (const C &c : cases)
        EXPECT_EQ(BeyanTur::sgkSayfasiAcik(c.yil, c.ay, QString::fromUtf8(c.il)), c.acik) << c.yil << "." << c.ay << " " << c.il;
}

TEST(Menu, VisibilityPerKindLedgerAndVariant)
{
    using BeyanTur::Defter;
    // shown is the expected visibility of one key for a kind, a ledger and a variant; cases that
    // differ in a single one of these show which of them decides.
    struct C { const char *key; int tip; Defter defter; int vergiTur; bool shown; };
    // For ortakBilgi all three must fit: kind 3 with the general ledger shows it at variant 1,
    // hides it at variant 0, and hides it again at variant 1 under Defter::Isletme. A key the
    // rules do not know, such as the last one, is hidden.
    const C cases[] = {
        {"Yazıcı", 0, Defter::GenelMuhasebe, 0, true},
        {"Yazıcı", 3, Defter::GenelMuhasebe, 0, false},
        {"Önİzle", 3, Defter::Isletme, 0, false},
        {"XML_Gönderen", 2, Defter::GenelMuhasebe, 0, true},
        {"XML_Gönderen", 0, Defter::GenelMuhasebe, 0, false},
        {"menu_beyanyokBuChecked", 4, Defter::GenelMuhasebe, 0, true},
        {"menu_beyanyokBuChecked", 5, Defter::GenelMuhasebe, 0, false},
        {"menu_beyanyokSonrakiChecked", 5, Defter::GenelMuhasebe, 0, true},
        {"ortakBilgi", 3, Defter::GenelMuhasebe, 1, true},
        {"ortakBilgi", 3, Defter::GenelMuhasebe, 0, false},
        {"ortakBilgi", 3, Defter::Isletme, 1, false},
        {"menu_faydalanici", 2, Defter::GenelMuhasebe, 1, true},
        {"menu_faydalanici", 2, Defter::GenelMuhasebe, 0, false},
        {"bilancoEk", 2, Defter::SMDefter, 0, true},
        {"menu_duzeltmeChecked", 5, Defter::GenelMuhasebe, 0, true},
        {"menu_duzeltmeChecked", 2, Defter::GenelMuhasebe, 0, false},
        {"Beyan_Tanımlamaları", 4, Defter::GenelMuhasebe, 0, true},
        {"Beyan_Tanımlamaları", 4, Defter::Isletme, 0, false},
        {"Beyanname_Damga_Vergisi", 1, Defter::SMDefter, 0, true},
        {"Beyanname_Damga_Vergisi", 0, Defter::GenelMuhasebe, 0, false},
        {"Geçmiş_Yıl_Zararları", 2, Defter::Isletme, 0, true},
        {"Geçmiş_Yıl_Zararları", 2, Defter::GenelMuhasebe, 0, false},
        {"Kayıt_Detayları", 1, Defter::GenelMuhasebe, 0, true},
        {"menu_pos", 0, Defter::GenelMuhasebe, 0, true},
        {"menu_pos", 4, Defter::GenelMuhasebe, 0, false},
        {"Mükellef Seçimi", 0, Defter::GenelMuhasebe, 0, true},
        {"Mükellef Seçimi", 1, Defter::SMDefter, 0, false},
        {"sep1", 1, Defter::Isletme, 0, false},
        {"MDL_Muhasebe", 0, Defter::GenelMuhasebe, 0, false},
        {"MDL_Muhasebe", 0, Defter::Isletme, 0, true},
        {"MDL_İşletme", 0, Defter::Isletme, 0, false},
        {"ModulYonlendir2", 5, Defter::SMDefter, 0, true},
        {"bilinmeyen", 0, Defter::GenelMuhasebe, 0, false},
    };
    for (const C &c : cases)
        EXPECT_EQ(BeyanTur::menuGorunur(QString::fromUtf8(c.key), c.tip, c.defter, c.vergiTur), c.shown)
            << c.key << " kind " << c.tip << " ledger " << c.defter << " variant " << c.vergiTur;
}

TEST(Menu, ShortcutKeysPerKind)
{
    // The whole list is compared here, so its order and the absence of SHIFT+CTRL+2 are part of
    // the rule for kinds 0 and 5.
    EXPECT_EQ(BeyanTur::kisayollar(0), QStringList({"SHIFT+CTRL+1", "SHIFT+CTRL+3"}));
    EXPECT_EQ(BeyanTur::kisayollar(5), QStringList({"SHIFT+CTRL+1", "SHIFT+CTRL+3"}));
    EXPECT_TRUE(BeyanTur::kisayollar(1).contains(QStringLiteral("SHIFT+CTRL+2")));
    EXPECT_FALSE(BeyanTur::kisayollar(4).contains(QStringLiteral("SHIFT+CTRL+2")));
    // Kinds 2 and 3 must return an empty list.
    EXPECT_TRUE(BeyanTur::kisayollar(2).isEmpty());
    EXPECT_TRUE(BeyanTur::kisayollar(3).isEmpty());
}

// A firm that passes every check.
MdlQuxorGenel::FirmValues goodFirm()
{
    MdlQuxorGenel::FirmValues f;
    // The baseline also fixes what is tolerated. The firm has only a tax number and the SM only a
    // TC number, as one of the two is enough. An empty E-Posta passes, and so do "(216)" and "555
    // 12 34", because only the digits count: three and seven.
    const std::pair<const char *, const char *> values[] = {
        {"Vergi Sicil No", "1234567890"}, {"TC Kimlik No", ""},     {"SM Vergi Sicil No", ""},
        {"SM TC Kimlik No", "12345678901"}, {"Vergi Daire Kodu", "34250"}, {"Soyadı", "Ticaret A.Ş"},
        {"Adı", "Örnek"},                   {"Ticaret Sicil No", "123456"}, {"E-Posta", ""},
        {"Telefon Kod", "212"},             {"Telefon No", "555 12 34"},  {"SM Soyadı", "Yılmaz"},
        {"SM Adı", "Ali"},                  {"SM E-Posta", "ali@ornek.com.tr"}, {"SM Telefon Kod", "(216)"},
        {"SM Telefon No", "4440000"}};
    for (const auto &[k, v] : values)
        f.Add(QString::fromUtf8(k), QString::fromUtf8(v));
    return f;
}

// The baseline must give no message at all; otherwise every later comparison would carry an extra
// one.
TEST(FirmCheck, MessagesOfEachRule)
{
    EXPECT_TRUE(BeyanFirmaKontrol::mesajlar(goodFirm()).isEmpty());
    struct C { const char *field; const char *value; const char *message; };
    // Each case breaks one field of the baseline. An empty tax number asks for at least one number
    // only because the baseline's TC number is empty as well. A tax office of "000000" counts as
    // not entered. "555-12-345" has eight digits without its dashes. A surname needs two
    // characters where a name needs one. The long e-mail has no @ sign and still gives the length
    // message alone.
    const C cases[] = {
        {"Vergi Sicil No", "12345", "Firma TC Kimlik veya Vergi Dairesi Sicil Numarası Hatalı."},
        {"Vergi Sicil No", "", "Firma TC Kimlik veya Vergi Dairesi Sicil Numarasından Enaz Biri Girilmeli."},
        {"SM TC Kimlik No", "", "SM TC Kimlik veya Vergi Dairesi Sicil Numarasından Enaz Biri Girilmeli."},
        {"SM TC Kimlik No", "1234", "SM TC Kimlik veya Vergi Dairesi Sicil Numarası Hatalı."},
        {"Vergi Daire Kodu", "000000", "Vergi Daire Numarası Girilmemiş."},
        {"Vergi Daire Kodu", "", "Vergi Daire Numarası Girilmemiş."},
        {"Soyadı", "A", "'Soyadı' 2 ile 30 hane arasında olmalıdır."},
        {"Adı", "", "'Adı' 1 ile 30 hane arasında olmalıdır."},
        {"Ticaret Sicil No", "1234567890123456", "'Ticaret Sicil Numarası' 15 haneyi geçmemelidir."},
        {"Telefon Kod", "21", "'Telefon Kodu' Bilgisi 3 haneli olmalıdır."},
        {"Telefon No", "555-12-345", "'Telefon Numarası' Bilgisi 7 haneli olmalıdır."},
        {"SM Adı", "Ali Veli Ali Veli Ali Veli Ali V", "'SM Adı' 1 ile 30 hane arasında olmalıdır."},
        {"SM Telefon Kod", "", "'SM Telefon Kod' Bilgisi 3 haneli olmalıdır."},
        {"SM E-Posta", "a234567890123456789012345678901234567890123456789012345678901",
         "'SM E-Posta' 60 haneyi geçmemelidir."},
    };
    for (const C &c : cases) {
        // A fresh firm for each case, so that a value broken earlier cannot add its own message.
        MdlQuxorGenel::FirmValues f = goodFirm();
        f.setValue(QString::fromUtf8(c.field), QString::fromUtf8(c.value));
        // Comparing whole lists proves that the broken field gives its own message and no second
        // one.
        EXPECT_EQ(BeyanFirmaKontrol::mesajlar(f), QStringList{QString::fromUtf8(c.message)}) << c.field;
    }
    // Both numbers given, one of them wrong.
    MdlQuxorGenel::FirmValues f = goodFirm();
    // The value has the right length of 11 but ends in a letter. The valid tax number beside it
    // does not excuse it: a number that is given must be correct.
    f.setValue(QStringLiteral("TC Kimlik No"), QStringLiteral("1234567890A"));
    EXPECT_EQ(BeyanFirmaKontrol::mesajlar(f),
              QStringList{QStringLiteral("Firma TC Kimlik veya Vergi Dairesi Sicil Numarası Hatalı.")});
    // Several problems, in the order checked.
    f = goodFirm();
    // The phone code is broken before the surname, yet the surname's message is expected first:
    // the order follows the checks, not the order in which the values were set.
    f.setValue(QStringLiteral("Telefon Kod"), QString());
    f.setValue(QStringLiteral("Soyadı"), QStringLiteral("X"));
    EXPECT_EQ(BeyanFirmaKontrol::mesajlar(f), QStringList({QStringLiteral("'Soyadı' 2 ile 30 hane arasında olmalıdır."),
                                                            QStringLiteral("'Telefon Kodu' Bilgisi 3 haneli olmalıdır.")}));
}

}  // namespace
