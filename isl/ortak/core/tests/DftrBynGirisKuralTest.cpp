// The entry windows' rules without widgets: the document total, gross to
// net, the description from the remembered name, the number increment, the
// special-code visibility, change levels, the document-number store (both
// engines) and the counterparty search by number.

#include "common/data/broker/mdlQuxorDB.h"
#include "isl/ortak/core/DftrBynGirisKural.h"
#include "testing/fixtures/EngineTest.h"

#include <gtest/gtest.h>

namespace dftrbyn_giris {

using namespace mdlDftrByn;

// Column names here end in æ and the names carry Turkish letters, so the bytes are decoded
// explicitly as UTF-8.
QString u8g(const char *s) { return QString::fromUtf8(s); }

TEST(DftrBynGirisKural, TheTotalAddsVatAndTakesTheWithholdingsAndGrossToNetRounds)
{
    // Each line counts as amount plus VAT minus both withholdings: 100 + 18 = 118 and 50 + 9 - 1 -
    // 4.5 = 53.5, together 171.5. No lines give 0.
    EXPECT_DOUBLE_EQ(belgeToplami({{100, 18, 0, 0}, {50, 9, 1, 4.5}}), 171.5);
    EXPECT_DOUBLE_EQ(belgeToplami({}), 0);
    // The net is the gross divided by one plus the rate: 118 / 1.18 = 100, and 1 / 1.20 = 0.8333,
    // rounded to 0.83. Rate 0 returns the gross unchanged.
    const struct {
        double gross, rate, net;
    } cases[] = {{118, 18, 100}, {100, 0, 100}, {1, 20, 0.83}, {110, 10, 100}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(brutNet(c.gross, c.rate), c.net) << c.gross << " at " << c.rate;
}

TEST(DftrBynGirisKural, TheDescriptionTakesTheRememberedNameInTheSettingsOrder)
{
    // Setting 1 puts the surname first, 2 the given name first, and 0 yields no description. With
    // an empty surname neither order may leave a stray space.
    const struct {
        const char *ad, *soyad;
        int setting;
        const char *expected;  // nullptr: nothing
    } cases[] = {
        {"Ayşe", "Yılmaz", 1, "Yılmaz Ayşe"}, {"Ayşe", "Yılmaz", 2, "Ayşe Yılmaz"}, {"Ayşe", "Yılmaz", 0, nullptr},
        {"Örnek Ltd. Şti.", "", 1, "Örnek Ltd. Şti."}, {"Örnek Ltd. Şti.", "", 2, "Örnek Ltd. Şti."},
    };
    for (const auto &c : cases) {
        gs_xxx_cariAdSoyadSet(u8g(c.ad), u8g(c.soyad));
        const std::optional<QString> got = aciklamaAdSoyad(c.setting);
        // value_or turns a missing description into a readable mismatch; calling value() on an
        // empty optional would throw instead.
        if (!c.expected)
            EXPECT_FALSE(got) << c.setting;
        else
            EXPECT_EQ(got.value_or(QStringLiteral("<none>")), u8g(c.expected)) << c.setting;
    }
    // The remembered name is module state that aciklamaAdSoyad reads, so it is emptied before
    // other tests run.
    gs_xxx_cariAdSoyadSet(QString(), QString());
}

TEST(DftrBynGirisKural, TheNumberCountsOnInItsOwnWidth)
{
    // Only the digits at the end count on. "0099" carries inside its four places to "0100", "999"
    // has no room and grows, and a text without digits stays as it is. The twenty-digit case is
    // larger than a signed 64-bit integer can hold.
    const std::pair<const char *, const char *> cases[] = {
        {"0009", "0010"}, {"A-0099", "A-0100"}, {"999", "1000"}, {"7", "8"}, {"ABC", "ABC"}, {"", ""}, {"12345678901234567899", "12345678901234567900"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(pf_str_noArttir(u8g(in)), u8g(out)) << in;
}

TEST(DftrBynGirisKural, SpecialCodesShowUnlessTheirSettingHidesThem)
{
    using V = std::array<bool, 3>;
    // A code is hidden only by an explicit false: a key that is absent, an empty setting and a
    // text that is not JSON leave it visible.
    const std::pair<const char *, V> cases[] = {
        {"", {true, true, true}},
        {"bozuk", {true, true, true}},
        {R"({"okod1":true,"okod2":false,"okod3":true})", {true, false, true}},
        {R"({"okod2":false})", {true, false, true}},
        {R"({"okod1":false,"okod2":false,"okod3":false})", {false, false, false}},
    };
    for (const auto &[json, v] : cases)
        EXPECT_EQ(okodGorunur(u8g(json)), v) << json;
    EXPECT_TRUE(sepGorunur({true, false, true}));
    EXPECT_FALSE(sepGorunur({false, false, false}));
    // The index picks the Mac or Dac part of the key and the flag its Gdr or Glr ending. Index 2
    // has no key and gives an empty text.
    EXPECT_EQ(okodAnahtari(0, false), QStringLiteral("cGridMacGdr"));
    EXPECT_EQ(okodAnahtari(1, true), QStringLiteral("cGridDacGlr"));
    EXPECT_EQ(okodAnahtari(2, true), QString());
}

TEST(DftrBynGirisKural, OnlySpecialCodesChangedIsLevelOne)
{
    // Level 0 is no change, 1 special codes only, 2 anything else, and the highest wins: one
    // amount column beside a special code makes 2. A column name counts with or without its
    // brackets. A change of 2 gives level 2 even with no column listed.
    const struct {
        QStringList columns;
        int change, level;
    } cases[] = {
        {{}, 0, 0},
        {{u8g("fld_00_okod1æ"), u8g("[fld_00_okod3æ]")}, 0, 1},
        {{u8g("fld_00_okod2æ"), u8g("fld_02_tutaræ")}, 0, 2},
        {{u8g("fld_02_aciklamaæ")}, 0, 2},
        {{}, 2, 2},  // lines deleted
    };
    for (const auto &c : cases)
        EXPECT_EQ(gf_int_gridChanged(c.columns, c.change), c.level) << c.columns.join(u',').toStdString();
}

class DftrBynGirisDb : public quxor::testing::EngineTest
{
protected:
    Taxpayers taxpayers() const override { return {{2, QStringLiteral("ABC"), 2024}}; }
    // The store's directory is module state, so it is emptied to keep one test's choice out of the
    // next.
    void resetModuleState() override { gs_xxx_belgeDizinSet(QString()); }
};

TEST_P(DftrBynGirisDb, TheNumberStoreKeepsEachTypeUnderItsThreeDigitTag)
{
    gs_xxx_belgeDizinSet(u8g("isletme\\genel\\ekayitGelirGiris"));
    SeriSira s;
    // A type with nothing stored is no failure: the call succeeds with both parts empty, which
    // joins to a bare "|".
    ASSERT_TRUE(gs_xxx_belgeSeriSiraGet(7, &s));
    EXPECT_EQ(s.seri + u'|' + s.sira, QStringLiteral("|"));
    // The setter changes the text held in memory, where type 7 is padded to the tag 007. The
    // year's database gets it with gs_xxx_belgeSave.
    ASSERT_TRUE(belgeSeriSiraSet(7, {QStringLiteral("A"), QStringLiteral("0099")}));
    ASSERT_TRUE(belgeSeriSiraSet(12, {QStringLiteral("B"), QStringLiteral("5")}));
    EXPECT_TRUE(gf_xml_belge().contains(QStringLiteral("<belge:007><seriNo>A</seriNo><siraNo>0099</siraNo></belge:007>")))
        << gf_xml_belge().toStdString();
    ASSERT_TRUE(gs_xxx_belgeSave());
    EXPECT_EQ(gf_xml_belge(), QString());  // dropped: read again on the next use
    // Read back from the year, another type empties both.
    ASSERT_TRUE(gs_xxx_belgeSeriSiraGet(7, &s));
    EXPECT_EQ(s.seri + u'|' + pf_str_noArttir(s.sira), QStringLiteral("A|0100"));
    // s still holds A and 0099 from the read before, so empty parts here show that the getter
    // overwrites both.
    ASSERT_TRUE(gs_xxx_belgeSeriSiraGet(8, &s));
    EXPECT_EQ(s.seri + u'|' + s.sira, QStringLiteral("|"));
    // A store written by another installation, with the namespace-like tags.
    run(u8g("UPDATE PRM_Values SET [Value] = ? WHERE [Key] = 'belge'"),
        {QStringLiteral("<details><belge:003><seriNo>Z</seriNo><siraNo>42</siraNo></belge:003></details>")});
    // Type 8 was read before the UPDATE, so the store may still be held in memory. Leaving the
    // directory and choosing it again makes the next read see the changed row.
    gs_xxx_belgeDizinSet(QString());
    gs_xxx_belgeDizinSet(u8g("isletme\\genel\\ekayitGelirGiris"));
    ASSERT_TRUE(gs_xxx_belgeSeriSiraGet(3, &s));
    EXPECT_EQ(s.seri + u'|' + s.sira, QStringLiteral("Z|42"));
}

TEST_P(DftrBynGirisDb, TheNumberSearchMatchesTheTextLiterally)
{
    const qx::DbConnectionPtr cards = mdlQuxorDB::puCn_ado(4);
    ASSERT_TRUE(cards);
    // The number is stored as the given name too, so the card that comes back tells which row
    // matched.
    for (const char *n : {"12345678901", "1_345678901", "99%12345"})
        run(cards, u8g("INSERT INTO tbl_cariCrdæ ( fld_02_tcknVknæ, fld_02_soyadæ, fld_02_adæ ) VALUES ( ?, 'Soy', ? )"), {u8g(n), u8g(n)});
    // The text may stand anywhere in the number. As LIKE wildcards, "1_3" would also fit the 123
    // of the first card and "9%1" its 901, so these cases pass only if _ and % are taken as plain
    // characters.
    const std::pair<const char *, const char *> cases[] = {
        {"345", "12345678901"}, {"1_3", "1_345678901"}, {"9%1", "99%12345"}, {"_", "1_345678901"}, {"%", "99%12345"}, {"000", nullptr}};
    for (const auto &[text, found] : cases) {
        std::optional<QHash<QString, QString>> card;
        // The return value reports whether the search ran, the optional whether it found a card:
        // "000" returns true and leaves the optional empty.
        ASSERT_TRUE(gf_bln_cariFindTckn(cards, u8g(text), &card)) << text;
        if (!found) {
            EXPECT_FALSE(card) << text;
            continue;
        }
        ASSERT_TRUE(card) << text;
        EXPECT_EQ(card->value(u8g("fld_02_adæ")), u8g(found)) << text;
        EXPECT_FALSE(card->contains(u8g("fld_00_refæ")));
    }
}

QUXOR_ENGINE_SUITE(DftrBynGirisDb);

}  // namespace dftrbyn_giris
