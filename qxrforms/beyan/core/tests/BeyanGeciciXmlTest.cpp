// The provisional declaration's file on both engines: every line the writer
// reads has a definition in its variant, and the documents of the edge cases
// (a zero or negative commercial result, the earnings check, the order of the
// distribution, the corporate reduced-rate block) validate against our
// schemas of the two forms.
#include "qxrforms/beyan/core/BeyanGeciciXml.h"

#include "common/formats/XsdKontrol.h"
#include "common/helpers/TextCodec.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "qxrforms/beyan/core/BeyanGeciciOzel.h"
#include "qxrforms/beyan/core/tests/BeyanTestSupport.h"

#include <QtCore/QFile>

namespace {

QString gxt(const char *s) { return QString::fromUtf8(s); }

// Uses the definition rows that the year file already has, not rows of its own. Tests fill in
// single amounts, belge() builds the document and validates it, and the assertions then look for
// fragments of it.
class GeciciXml : public beyantest::YearTest
{
protected:
    void SetUp() override
    {
        YearTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        beyanFirmasi();
        // Clears amounts and activity codes but keeps the rows, because tutar() and faaliyet()
        // only update. Amounts left over from the firm's data would otherwise turn up in the
        // documents.
        exec(year, QStringLiteral("UPDATE Byn_Gec_On_20 SET Tutar = NULL, [Faaliyet Kodu] = NULL"));
    }
    void TearDown() override
    {
        // The firm values are global and would reach the next test if they were not cleared.
        MdlQuxorGenel::setFirmValues(nullptr);
        YearTest::TearDown();
    }
    void tutar(long ref, double v, int donem = 1)
    {
        exec(year, gxt("UPDATE Byn_Gec_On_20 SET Tutar = ? WHERE Ref = ? AND [Dönem] = ?"), {v, qlonglong(ref), donem});
    }
    void faaliyet(long ref, const char *kod, double v)
    {
        exec(year, gxt("UPDATE Byn_Gec_On_20 SET [Faaliyet Kodu] = ?, Tutar = ? WHERE Ref = ? AND [Dönem] = 1"),
             {gxt(kod), v, qlonglong(ref)});
    }
    // The document of the first quarter, checked against the variant's schema.
    QString belge(int varyant, QStringList *mesajlar = nullptr)
    {
        // The period handed to the writer: quarter 1 ends in month 3. Variant 1 is the corporate
        // form, 0 the income form, and the form code and schema below follow from it.
        BeyanGecici::GecXmlGirdi g;
        g.donem = 1;
        g.varyant = varyant;
        g.ay = 3;
        QStringList m;
        const QString out = BeyanGecici::prGecXml_str(year, g, varyant == 1 ? gxt("KGECICI_1") : gxt("GGECICI_1"), m);
        // Handed over before the early return, so a caller also gets the messages of a document
        // that was refused.
        if (mesajlar)
            *mesajlar = m;
        // An empty document is a valid outcome of the checks, so it is returned without a schema
        // check; tests that need a document assert that it is not empty.
        if (out.isEmpty())
            return out;
        // The schemas are found through QUXOR_SOURCE_DIR; without it the file does not open and
        // the test fails here.
        QFile f(qEnvironmentVariable("QUXOR_SOURCE_DIR") + (varyant == 1 ? gxt("/data/xsd/KGECICI_1.xsd") : gxt("/data/xsd/GGECICI_1.xsd")));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        // Validates the text as encoded ISO-8859-9 bytes, not as the string in memory.
        const qx::formats::XsdSonuc v = qx::formats::xsdDogrula(qx::encodeText(out, QStringLiteral("ISO-8859-9")), f.readAll());
        EXPECT_TRUE(v.ok) << v.satir << " " << v.neden.toStdString() << "\n" << out.toStdString();
        return out;
    }
};

// Guards the list of lines the writer reads against the definitions: a line dropped, hidden or
// moved to the other variant would otherwise just read as empty.
TEST_P(GeciciXml, EveryLineTheWriterReadsHasAVisibleDefinitionOfItsVariant)
{
    for (int varyant : {0, 1}) {
        // A pattern, because one definition can name both variants.
        const QString like = QLatin1Char('%') + BeyanGecici::varyantMetni(varyant) + QLatin1Char('%');
        for (long ref : BeyanGecici::gecXmlSatirlari(varyant)) {
            EXPECT_EQ(ServiceDb::value(year, gxt("SELECT COUNT(*) FROM Byn_Gec_Tanim_20 WHERE Ref = ? AND [Kurum_Gelir] LIKE ? "
                                                 "AND ISVisible = True"),
                                       {qlonglong(ref), like})
                          .toInt(),
                      1)
                << "line " << ref << " variant " << varyant;
            // One row per quarter.
            EXPECT_EQ(ServiceDb::value(year, gxt("SELECT COUNT(*) FROM Byn_Gec_On_20 WHERE Ref = ?"), {qlonglong(ref)}).toInt(), 4)
                << "line " << ref;
        }
    }
}

TEST_P(GeciciXml, IncomeVariantDocuments)
{
    faaliyet(150, "471101", 500);
    faaliyet(151, "472101", 700);
    tutar(33, -10);
    tutar(41, 250);
    tutar(50, 1200);
    tutar(57, 665);
    const QString out = belge(0);
    // Fatal, since every fragment expected to be absent would pass on an empty document.
    ASSERT_FALSE(out.isEmpty());
    const struct {
        const char *text;
        bool in;
    } cases[] = {
        {"<ticariKazanc", false},  // row 64 = 0: neither profit nor loss
        {"<kalanTicariKazanc>0.00</kalanTicariKazanc>", true},
        {"<indirim>", true},
        {"<turu>102</turu>", true},
        {"<turu>103</turu>", false},
        {"<hesaplanan>1200.00</hesaplanan>", true},
        {"<oncekiDonemdeHesaplanan>", false},
        {"<damgaVergisi>665.00</damgaVergisi>", true},
        {"<defterTuru>2</defterTuru>", true},
        {"<ortakVkn>1234567890</ortakVkn>", true},
        {"<tip>gecici</tip>", true},
        {"<ay>3</ay>", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(out.contains(gxt(c.text)), c.in) << c.text;
    // Two activities: the larger first.
    EXPECT_LT(out.indexOf(gxt("472101")), out.indexOf(gxt("471101")));
    EXPECT_TRUE(out.contains(gxt("<unvan>Ayşe Yıldız</unvan>")));

    // A loss is written without its sign in its own element: -300 becomes 300.00.
    tutar(64, -300);
    EXPECT_TRUE(belge(0).contains(gxt("<ticariKazancZarar>300.00</ticariKazancZarar>")));
}

// Each refused document must be empty and carry exactly one message.
TEST_P(GeciciXml, TheChecksBuildNothing)
{
    QStringList m;
    // Only line 153 with an activity code: the distribution counts lines 150 to 152.
    faaliyet(153, "471101", 500);
    EXPECT_TRUE(belge(0, &m).isEmpty());
    EXPECT_EQ(m, QStringList{gxt("Brüt kazanç dağılımı tablosuna en az 1 satır bilgi girilmelidir.")});
    EXPECT_EQ(BeyanGecici::Gec_KazancDagilimCheck(year, 1), 0);
    // The income variant needs the tax number; that message alone.
    exec(year, QStringLiteral("UPDATE MUH_Firma SET [Vergi Sicil No] = ''"));
    // The firm values are set again after the update so that the writer sees the emptied number.
    // The distribution is still insufficient at this point, so a single message shows that the tax
    // number is checked first and ends the work.
    MdlQuxorGenel::setFirmValues(MdlQuxorGenel::gFirmaBilgiEx());
    EXPECT_TRUE(belge(0, &m).isEmpty());
    EXPECT_EQ(m, QStringList{gxt("Mükellef vergi kimlik numarası girilmelidir.")});
}

TEST_P(GeciciXml, CorporateVariantDocuments)
{
    faaliyet(150, "471101", 500);
    tutar(1, 8000);
    tutar(127, 100);
    tutar(237, 40);
    for (long r : {72, 73, 74, 75})
        tutar(r, 10);
    tutar(137, 2000);
    // Entered as -500 and expected as 500.00: the sign is dropped in the document.
    tutar(22, -500);
    QString out = belge(1);
    ASSERT_FALSE(out.isEmpty());
    const struct {
        const char *text;
        bool in;
    } cases[] = {
        {"<ticariKazancKar>8000.00</ticariKazancKar>", true},
        {"<turu>306</turu>", true},
        {"<turu>386</turu>", true},
        {"<kvkGecici4KVMatrah>", false},  // row 19 = 0
        {"<hesaplanan>2000.00</hesaplanan>", true},
        {"<oncekiDonemdeHesaplanan>500.00</oncekiDonemdeHesaplanan>", true},
        {"<yurtIciAsgariGeciciVergiUcHesapMukellefiMi>1</yurtIciAsgariGeciciVergiUcHesapMukellefiMi>", true},
        {"<bilancoTip>703</bilancoTip>", true},
        {"<unvan>", false},  // the general ledger's corporate distribution has no identity
        {"<faaliyetKod>471101</faaliyetKod>", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(out.contains(gxt(c.text)), c.in) << c.text;
    EXPECT_LT(out.indexOf(gxt("<turu>306</turu>")), out.indexOf(gxt("<turu>386</turu>")));
    tutar(19, 1000);
    out = belge(1);
    EXPECT_TRUE(out.contains(gxt("<kvkGecici4KVMatrah>10.00</kvkGecici4KVMatrah>")));
    EXPECT_TRUE(out.contains(gxt("<kvkGecici5KVOran>10</kvkGecici5KVOran>")));
}

// Covers the helpers that supply single values: earlier tax, the firm's age, a rate given as text,
// and the stamp duty.
TEST_P(GeciciXml, SpecialValuesOfTheQuarter)
{
    // The largest tax computed in an earlier quarter, negated; none in the first.
    tutar(50, 900, 1);
    tutar(50, 1500, 2);
    tutar(50, 700, 3);
    tutar(137, 3000, 1);
    const struct {
        int donem, varyant;
        double beklenen;
    } cases[] = {{1, 0, 0}, {2, 0, -900}, {3, 0, -1500}, {4, 0, -1500}, {2, 1, -3000}};
    for (const auto &c : cases) {
        const BeyanGecici::Tutar t = BeyanGecici::Gec_ODHGV(year, c.donem, c.varyant);
        ASSERT_TRUE(t.ok) << t.error.toStdString();
        EXPECT_DOUBLE_EQ(t.value, c.beklenen) << c.donem << "/" << c.varyant;
    }
    // For 2024 a start in June 2022 gives 2 and one on the last day of 2021 gives 1. A missing
    // date and an empty text also give 1.
    const struct {
        int yil;
        QVariant baslama;
        const char *beklenen;
    } yas[] = {{2024, QDate(2022, 6, 1), "2"}, {2024, QDate(2021, 12, 31), "1"}, {2024, QVariant(), "1"}, {2024, QString(), "1"}};
    for (const auto &c : yas)
        EXPECT_EQ(BeyanGecici::prGecKurumEskiYeniMukellef_str(c.yil, c.baslama), gxt(c.beklenen)) << c.baslama.toString().toStdString();
    // Accepts a decimal comma; no value means a rate of 0.
    EXPECT_DOUBLE_EQ(BeyanGecici::Gec_VergiOranAl(QStringLiteral("22,5")), 22.5);
    EXPECT_DOUBLE_EQ(BeyanGecici::Gec_VergiOranAl(QVariant()), 0);
    // The stamp duty goes into the duty line of every quarter of both variants.
    ASSERT_TRUE(BeyanGecici::Gec_BeyanDV_Oku(year, 700.456).ok);
    for (int q = 1; q <= 4; ++q)
        for (long r : {57, 30})
            EXPECT_DOUBLE_EQ(ServiceDb::value(year, gxt("SELECT Tutar FROM Byn_Gec_On_20 WHERE Ref = ? AND [Dönem] = ?"), {qlonglong(r), q})
                                 .toDouble(),
                             700.46);
}

QUXOR_ENGINE_SUITE(GeciciXml);

}  // namespace
