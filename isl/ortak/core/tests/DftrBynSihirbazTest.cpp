// Quick-entry templates: the card's words and series without a database,
// the template stored from its card and its copies on both engines.

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/QxCore.h"
#include "isl/ortak/core/DftrBynSihirbaz.h"
#include "testing/fixtures/EngineTest.h"

#include <gtest/gtest.h>

namespace dftrbyn_sihirbaz {

using namespace DftrBynSihirbaz;

QString u8(const char *s) { return QString::fromUtf8(s); }

TEST(ESihirbazCard, MonthWordsOfADescription)
{
    // ay01 gives the month as two digits and ay02 its Turkish name, whatever the case of the
    // letters: 5 March 2024 gives 03 and Mart. Repeated marks are all replaced, so August gives
    // 0808. An invalid date leaves the mark standing.
    const struct {
        const char *text;
        QDate date;
        const char *expected;
    } cases[] = {
        {"Kira {{ay01}}/2024 ({{ay02}})", QDate(2024, 3, 5), "Kira 03/2024 (Mart)"},
        {"{{AY02}} ve {{Ay01}}", QDate(2024, 12, 1), "Aralık ve 12"},
        {"{{ay01}}{{ay01}}", QDate(2024, 8, 1), "0808"},
        {"ay yok", QDate(2024, 3, 5), "ay yok"},
        {"{{ay01}}", QDate(), "{{ay01}}"},
    };
    for (const auto &tc : cases)
        EXPECT_EQ(prAciklama_str(u8(tc.text), tc.date), u8(tc.expected)) << tc.text;
}

TEST(ESihirbazCard, TheCardAfterASaveOfASeries)
{
    // The tag {menuclear} marks the fields that a cleared series empties. The description lacks
    // it, so its text is expected to survive in all four cases.
    const QHash<QString, QString> tags{{u8("fld_02_belgeTarihiæ"), QStringLiteral("{mac}{i}{s}{all}{menuclear}")},
                                       {u8("fld_02_belgeSiraNoæ"), QStringLiteral("{mac}{i}{s}{all}{menuclear}")},
                                       {u8("fld_02_soyadæ"), QStringLiteral("{mac}{i}{s}{all}{menuclear}")},
                                       {u8("fld_02_aciklamaæ"), QStringLiteral("{dac}{i}{s}{all}")}};
    const Satir card{{u8("fld_02_belgeTarihiæ"), QDate(2024, 1, 31)},
                     {u8("fld_02_belgeSiraNoæ"), QStringLiteral("000123")},
                     {u8("fld_02_soyadæ"), QStringLiteral("Kaya")},
                     {u8("fld_02_aciklamaæ"), QStringLiteral("Satış")}};
    const struct {
        const char *name;
        int side;
        // The three switches are, in order: clear the card, count the number up, move the date on
        // by a day.
        SeriAyari settings;
        QVariant date, number, surname;
    } cases[] = {
        {"income date one day on", 1, {false, false, true}, QDate(2024, 2, 1), QStringLiteral("000123"), QStringLiteral("Kaya")},
        {"cleared and numbered: the next number, not empty", 1, {true, true, false}, QVariant(), QStringLiteral("000124"), QVariant()},
        {"cleared, numbered and dated", 1, {true, true, true}, QDate(2024, 2, 1), QStringLiteral("000124"), QVariant()},
        {"expense neither numbers nor dates", 0, {false, true, true}, QDate(2024, 1, 31), QStringLiteral("000123"),
         QStringLiteral("Kaya")},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.name);
        // seriIlerlet changes the card it is given, so each case works on its own copy.
        Satir c = card;
        // The next number and date come from the old values even when clearing is on: 000123
        // becomes 000124 with its leading zeros, and 31 January becomes 1 February. The surname
        // has no successor and stays empty.
        seriIlerlet(c, tags, tc.side, tc.settings);
        EXPECT_EQ(c.value(u8("fld_02_belgeTarihiæ")), tc.date);
        EXPECT_EQ(c.value(u8("fld_02_belgeSiraNoæ")), tc.number);
        EXPECT_EQ(c.value(u8("fld_02_soyadæ")), tc.surname);
        EXPECT_EQ(c.value(u8("fld_02_aciklamaæ")).toString(), QStringLiteral("Satış"));
    }
}

TEST(ESihirbazCard, TablesAndTagsByLedger)
{
    // The first argument is the ledger, 2 or 5, and the second the side, 0 for expense and 1 for
    // income. Another ledger such as 3 gives code 0.
    EXPECT_EQ(tabloAdi(tabloKodu(2, 0)), u8("tbl_islGdrWizardæ"));
    EXPECT_EQ(tabloAdi(tabloKodu(2, 1)), u8("tbl_islGlrWizardæ"));
    EXPECT_EQ(tabloAdi(tabloKodu(5, 0)), u8("tbl_smdGdrWizardæ"));
    EXPECT_EQ(tabloAdi(tabloKodu(5, 1)), u8("tbl_smdGlrWizardæ"));
    EXPECT_EQ(tabloKodu(3, 0), 0);
    // "İhraç kayıtlı satış" is tagged for the business ledger alone.
    EXPECT_TRUE(gorunur(QStringLiteral("{dac}{sel}{i}"), 2));
    // {i} makes an entry visible in ledger 2 and {s} in ledger 5. The tags are compared without
    // regard to case, as the last check shows.
    EXPECT_FALSE(gorunur(QStringLiteral("{dac}{sel}{i}"), 5));
    EXPECT_TRUE(gorunur(QStringLiteral("{i}{s}"), 5));
    EXPECT_FALSE(gorunur(QString(), 2));
    EXPECT_TRUE(etiketVar(QStringLiteral("{mac}{I}{s}"), QStringLiteral("{i}")));
}

class ESihirbaz : public quxor::testing::EngineTest
{
protected:
    // ABC is the taxpayer worked on; DEF exists to receive the copy.
    Taxpayers taxpayers() const override { return {{2, QStringLiteral("ABC"), 2024}, {2, QStringLiteral("DEF"), 2024}}; }
    qx::DbConnectionPtr own() { return mdlQuxorDB::puCn_ado(4); }
};

TEST_P(ESihirbaz, ATemplateFromItsCardThenDuplicatedAndCopiedToAnotherTaxpayer)
{
    QString err;
    // A new template with only its name and the four codes.
    const Satir card{{u8("fld_00_aciklamaæ"), QStringLiteral("Kira")},
                     {u8("fld_02_giderBelgeTuruKoduæ"), QStringLiteral("8")},
                     {u8("fld_02_alisTuruKoduæ"), QStringLiteral("1")},
                     {u8("fld_02_giderKayitTuruKoduæ"), QStringLiteral("4")},
                     {u8("fld_02_giderKayitAltTuruKoduæ"), QStringLiteral("165")},
                     {u8("fld_02_aciklamaæ"), QVariant()},
                     {u8("fld_00_refæ"), 0}};
    ASSERT_TRUE(own());
    // Reference 0 asks for a new row, and the result is the reference it was given. The 0 in the
    // card's own fld_00_refæ is not taken over.
    const qint64 ref = kaydet(own(), 49, 0, card, &err);
    ASSERT_GT(ref, 0) << err.toStdString();
    EXPECT_EQ(rows(own(), u8("SELECT fld_00_aciklamaæ, fld_02_giderBelgeTuruKoduæ, fld_02_giderKayitAltTuruKoduæ FROM tbl_islGdrWizardæ")),
              QStringLiteral("Kira|8|165"));
    Satir changed = card;
    changed.insert(u8("fld_str_plakaNoæ"), QStringLiteral("06 ABC 12"));
    changed.insert(u8("fld_02_kdvOraniæ"), 20);
    // With an existing reference the same row is rewritten and the same reference returned, so no
    // second template appears.
    ASSERT_EQ(kaydet(own(), 49, ref, changed, &err), ref) << err.toStdString();

    // The copy is a new row with a higher reference. Its name gets the prefix "(kopya) ", and the
    // rate of 20 is carried over.
    const qint64 dup = cogalt(own(), 49, ref, &err);
    ASSERT_GT(dup, ref) << err.toStdString();
    // The plate is not one of the columns a copy takes.
    EXPECT_EQ(rows(own(), u8("SELECT fld_00_aciklamaæ, fld_02_kdvOraniæ, fld_str_plakaNoæ FROM tbl_islGdrWizardæ ORDER BY fld_00_refæ")),
              u8("Kira|20|06 ABC 12;(kopya) Kira|20|null"));

    const QString abc = QStringLiteral("ABC.isl"), def = QStringLiteral("DEF.isl");
    // Copying a taxpayer's template onto the same taxpayer is refused, and the count stays at the
    // two rows there were.
    EXPECT_FALSE(baskaMukellefeKopyala(own(), 2, 49, ref, abc, abc, &err));
    EXPECT_EQ(value(own(), u8("SELECT COUNT(*) FROM tbl_islGdrWizardæ")).toInt(), 2);
    ASSERT_TRUE(baskaMukellefeKopyala(own(), 2, 49, ref, abc, def, &err)) << err.toStdString();
    // The target's database is opened by its path, apart from own(), to see the row where DEF
    // itself will read it. The name arrives as plain Kira, without the prefix of a duplicate.
    const QString target = mdlQuxorDB::puModulDir_str(2) + def + QStringLiteral("/demirbas.wdb");
    EXPECT_EQ(rows(ServiceDb::resolve(ServiceDb::DbRef(target)), u8("SELECT fld_00_aciklamaæ, fld_02_giderKayitTuruKoduæ FROM tbl_islGdrWizardæ")),
              QStringLiteral("Kira|4"));
}

// Tests written with TEST_P need a suite to supply their parameter, here the engine; without it
// they would not run.
QUXOR_ENGINE_SUITE(ESihirbaz);

}  // namespace dftrbyn_sihirbaz
