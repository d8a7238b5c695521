// The annual declaration on both engines: the rows the writer reads exist in
// their variant, special expressions with the stamp-duty and statement
// markers, the read and computed rows with their sign rules, the tax scale
// and the corporate rate, the year marker of the captions, and the documents
// of the edge cases validated against our schemas of the two forms.
#include "qxrforms/beyan/core/BeyanYillikHesap.h"
#include "qxrforms/beyan/core/BeyanYillikXml.h"

#include "common/formats/XsdKontrol.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/TextCodec.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "qxrforms/beyan/core/tests/BeyanTestSupport.h"

#include <QtCore/QFile>

namespace {

QString yt(const char *s) { return QString::fromUtf8(s); }

class Yillik : public beyantest::YearTest
{
protected:
    void SetUp() override
    {
        YearTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        beyanFirmasi();
        exec(year, QStringLiteral("UPDATE Byn_Yillik_20 SET Tutar = NULL"));
    }
    void TearDown() override
    {
        MdlQuxorGenel::setFirmValues(nullptr);
        YearTest::TearDown();
    }
    void tutar(long ref, double v) { exec(year, yt("UPDATE Byn_Yillik_20 SET Tutar = ? WHERE Ref = ?"), {v, qlonglong(ref)}); }
    QVariant oku(long ref) { return ServiceDb::value(year, yt("SELECT Tutar FROM Byn_Yillik_20 WHERE Ref = ?"), {qlonglong(ref)}); }
    // Own definitions of the variant in place of the delivered ones.
    struct Tanim {
        long ref;
        const char *islem, *hKod;
        int isaret;
    };
    void tanimlar(const char *kg, std::initializer_list<Tanim> list)
    {
        exec(year, QStringLiteral("DELETE FROM Byn_Yil_Tanim_20"));
        exec(year, QStringLiteral("DELETE FROM Byn_Yillik_20"));
        int sira = 0;
        for (const Tanim &t : list) {
            exec(year, yt("INSERT INTO Byn_Yil_Tanim_20 ( Ref, HKod, BA_Vergi, [İşlem], Kurum_Gelir, AfterColUpdate_Tutar, Sort_Row, "
                          "[Sayfa] ) VALUES ( ?, ?, 1, ?, ?, ?, ?, 1 )"),
                 {qlonglong(t.ref), yt(t.hKod), yt(t.islem), yt(kg), t.isaret, ++sira});
            exec(year, yt("INSERT INTO Byn_Yillik_20 ( Ref ) VALUES ( ? )"), {qlonglong(t.ref)});
        }
    }
    QString belge(int varyant, QStringList *mesajlar = nullptr, const char *faaliyet = "471101")
    {
        BeyanYillik::YilXmlGirdi g;
        g.varyant = varyant;
        g.yil = 2024;
        g.faaliyetKodlari = yt(faaliyet);
        QStringList m;
        const QString out = BeyanYillik::prYilXml_str(year, g, varyant == 1 ? yt("KURUMLAR_1") : yt("YGELIR_1"), m);
        if (mesajlar)
            *mesajlar = m;
        if (out.isEmpty())
            return out;
        QFile f(qEnvironmentVariable("QUXOR_SOURCE_DIR") + (varyant == 1 ? yt("/data/xsd/KURUMLAR_1.xsd") : yt("/data/xsd/YGELIR_1.xsd")));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const qx::formats::XsdSonuc v = qx::formats::xsdDogrula(qx::encodeText(out, QStringLiteral("ISO-8859-9")), f.readAll());
        EXPECT_TRUE(v.ok) << v.satir << " " << v.neden.toStdString() << "\n" << out.toStdString();
        return out;
    }
};

TEST_P(Yillik, EveryRowTheWriterReadsHasAVisibleDefinitionOfItsVariant)
{
    for (int varyant : {0, 1})
        for (long ref : BeyanYillik::yilXmlSatirlari(varyant)) {
            EXPECT_EQ(ServiceDb::value(year, yt("SELECT COUNT(*) FROM Byn_Yil_Tanim_20 WHERE Ref = ? AND Kurum_Gelir = ? AND "
                                                "ISVisible = True"),
                                       {qlonglong(ref), BeyanYillik::yilVaryantMetni(varyant)})
                          .toInt(),
                      1)
                << "row " << ref << " variant " << varyant;
            EXPECT_EQ(ServiceDb::value(year, yt("SELECT COUNT(*) FROM Byn_Yillik_20 WHERE Ref = ?"), {qlonglong(ref)}).toInt(), 1)
                << "row " << ref;
        }
    // Every page of the corporate variant has rows; the income variant uses two.
    for (int s = 1; s <= 4; ++s)
        EXPECT_GT(ServiceDb::value(year, yt("SELECT COUNT(*) FROM Byn_Yil_Tanim_20 WHERE Kurum_Gelir = 'Kurum' AND [Sayfa] = ?"), {s})
                      .toInt(),
                  0)
            << s;
}

TEST_P(Yillik, SpecialExpressions)
{
    const BeyanYillik::TabloDeger deger = [](int tur, const QString &kod) {
        if (tur == 0 && kod == QLatin1String("690"))
            return BeyanGecici::Tutar{-1234.5, true, {}};
        if (tur == 1 && kod == QLatin1String("100"))
            return BeyanGecici::Tutar{300, true, {}};
        return BeyanGecici::Tutar{0, true, {}};
    };
    const struct {
        const char *ifade;
        int varyant;
        double beklenen;
        bool hatali;
    } cases[] = {
        {"[·DV_Beyan_GLR·]+[·DV_Bilanco·]", 0, 922.9, false},  // the 2024 declaration's amounts of 1 January 2025
        {"[·DV_Beyan_KRM·]", 1, 898.2, false},
        {"[·DV_Beyan_KRM·]", 0, 0, false},                      // the other variant's marker counts 0
        {"[·GT!690·]", 0, -1234.5, false},
        {"IIF([·GT!690·]<0;-[·GT!690·];0)", 1, 1234.5, false},  // a negative value after a minus stays a number
        {"[·BL!100·]*2+[·BL!999·]", 1, 600, false},             // a code without a template row is 0
        {"[·Baska·]+5", 0, 5, false},
        {"[·GT!690+1", 0, 0, true},                             // no closing marker
    };
    // The attachments' amounts are the office's to type: none is delivered.
    ASSERT_TRUE(BeyanAyar::damgaYaz({{QStringLiteral("BEYANNAME/KURUM-GELIR/EK-BILANCO"), 250.5}}, QDate(2025, 1, 1)));
    for (const auto &c : cases) {
        const BeyanYillik::OzelSonuc r = BeyanYillik::prYilSpecial_dbl(yt(c.ifade), c.varyant, deger);
        ASSERT_TRUE(r.ok) << c.ifade;
        EXPECT_EQ(r.tanimHatali, c.hatali) << c.ifade;
        EXPECT_DOUBLE_EQ(r.value, c.beklenen) << c.ifade;
    }
    // An amount not defined for the declaration's day stops the line, by name.
    const BeyanYillik::OzelSonuc yok = BeyanYillik::prYilSpecial_dbl(yt("[·DV_Beyan_GLR·]+[·DV_GTablo·]"), 0, deger);
    EXPECT_FALSE(yok.ok);
    EXPECT_EQ(yok.error, QStringLiteral("01.01.2025 tarihli Ayrıntılı Gelir Tablosu için damga vergisi tutarı tanımlı değil. Tutarı "
                                        "\"Beyanname Damga Vergisi\" ile girin."));
}

TEST_P(Yillik, ReadAndCalculatedRowsWithTheirSignRules)
{
    tanimlar("Gelir", {{1, "Oku", "+600", -1},
                       {2, "Oku", "[·GT!690·]", 0},
                       {3, "Oku", "[·GT!690", 0},
                       {4, "Hesapla", "-[1]", -1},
                       {5, "Hesapla", "GV!Hesapla([2])", 0},
                       {6, "Hesapla", "GV!Hesapla([7])", 0},
                       {8, "Hesapla", "KV!Hesapla([2]+[5])", 0},
                       {9, "", "", 0}});
    tutar(9, 77);
    const BeyanGecici::HesapTutar hesap = [](const QString &, int, const QString &, const QString &, const QString &, int flags,
                                             qint32, qint32) { return BeyanGecici::Tutar{flags == 3 ? 500.0 : -1.0, true, {}}; };
    const BeyanYillik::TabloDeger deger = [](int, const QString &) { return BeyanGecici::Tutar{100000, true, {}}; };
    qx::ScriptedMessages msgs;
    ASSERT_TRUE(BeyanYillik::prYilRead(year, 0, 0, 1, hesap, deger).ok);
    EXPECT_EQ(msgs.count(), 1);
    EXPECT_EQ(msgs.lastText(), yt("Yıllık beyanname tanım dosyası hatalı!.."));
    EXPECT_DOUBLE_EQ(oku(1).toDouble(), -500);  // read 500 with sign rule -1
    EXPECT_DOUBLE_EQ(oku(2).toDouble(), 100000);
    EXPECT_DOUBLE_EQ(oku(3).toDouble(), 0);
    QHash<long, double> store;
    ASSERT_TRUE(BeyanYillik::prYearCalc(year, 0, 2024, 25, &store).ok);
    EXPECT_TRUE(oku(4).isNull());  // 500 computed under sign rule -1
    // 2024's first bracket: 15 % of an income inside it.
    EXPECT_DOUBLE_EQ(oku(5).toDouble(), 15000);
    EXPECT_TRUE(oku(6).isNull());  // the tax of 0 is 0
    EXPECT_DOUBLE_EQ(oku(8).toDouble(), 28750);
    EXPECT_DOUBLE_EQ(oku(9).toDouble(), 77);  // typed rows stay
    EXPECT_DOUBLE_EQ(store.value(5), 15000);
    // No scale for the year: said once, the tax is 0.
    ASSERT_TRUE(BeyanYillik::prYearCalc(year, 0, 1990, 25, &store).ok);
    EXPECT_EQ(msgs.count(), 2);
    EXPECT_TRUE(msgs.lastText().startsWith(yt("1990 yılına ait G.V. oranı bulunamadı!.."))) << msgs.lastText().toStdString();
    EXPECT_TRUE(oku(5).isNull());
}

// Through the delivered corporate rows: a profit of 100,000 with 70,000 of
// exemptions taxes 7,500 at 25 %, under the domestic minimum of 10,000. A firm
// in its first three periods owes the regular tax; an older one the higher.
TEST_P(Yillik, AYoungCorporationOwesNoDomesticMinimumTax)
{
    const struct {
        bool genc;
        double asgari, odenecek;
    } cases[] = {{false, 10000, 10000}, {true, 0, 7500}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.genc ? "young" : "old");
        exec(year, QStringLiteral("UPDATE Byn_Yillik_20 SET Tutar = NULL"));
        tutar(5013, 100000);
        tutar(5040, 70000);
        QHash<long, double> store;
        const BeyanDongu::Sonuc s = BeyanYillik::prYearCalc(year, 1, 2024, 25, &store, c.genc);
        ASSERT_TRUE(s.ok) << s.hata.toStdString();
        EXPECT_DOUBLE_EQ(oku(5074).toDouble(), 7500);
        EXPECT_DOUBLE_EQ(oku(5068).toDouble(), c.asgari);
        EXPECT_DOUBLE_EQ(oku(5082).toDouble(), c.odenecek);
        EXPECT_DOUBLE_EQ(store.value(5082), c.odenecek);
    }
}

TEST_P(Yillik, YearMarkersOfTheCaptions)
{
    const struct {
        const char *aciklama, *beklenen;
    } cases[] = {{"[Year1] Yılı Zararı", "2023 Yılı Zararı"},
                 {"[Year5] Yılı Zararı (Diğer)", "2019 Yılı Zararı (Diğer)"},
                 {"[year2] yılı", "2022 yılı"},
                 {"Zarar [Year1]", "Zarar [Year1]"},
                 {"Kâr", "Kâr"}};
    for (const auto &c : cases)
        EXPECT_EQ(BeyanYillik::yilBaslik(yt(c.aciklama), 2024), yt(c.beklenen)) << c.aciklama;
}

TEST_P(Yillik, IncomeDeclarationDocuments)
{
    QString out = belge(0);
    ASSERT_FALSE(out.isEmpty());
    const struct {
        const char *text;
        bool in;
    } bos[] = {{"<kazanctanIndirimler>", false},
               {"<beyanEdilecekGelirlerdenIndirimler>", false},
               {"<digerIstisnaIndirimBildirimi>", false},
               {"<gecmisYilZararBildirimi>", false},
               {"<mahsupKalan>0.00</mahsupKalan>", true},
               {"<kar>0.00</kar>", true},
               {"<zarar>0.00</zarar>", true},
               {"<ticariKazancKar>0</ticariKazancKar>", true},
               {"<ticariKazancZarar>0.00</ticariKazancZarar>", true},
               {"<tip>yillik</tip>", true},
               {"<verilenEk>802</verilenEk>", true},
               {"<faaliyetKonusu>471101</faaliyetKonusu>", true}};
    for (const auto &c : bos)
        EXPECT_EQ(out.contains(yt(c.text)), c.in) << c.text;
    tutar(67, -300);
    tutar(68, 300);
    tutar(21, 50);
    out = belge(0);
    EXPECT_TRUE(out.contains(yt("<turu>301</turu>\r\n\t\t\t\t\t\t<zarar>300.00</zarar>")) || out.contains(yt("<zarar>300.00</zarar>")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(yt("<kar>300.00</kar>")));
    EXPECT_TRUE(out.contains(yt("<yil>2020</yil>")));  // row 21: the loss of four years before
    // Without activity codes nothing is built.
    QStringList m;
    EXPECT_TRUE(belge(0, &m, "").isEmpty());
    EXPECT_EQ(m, QStringList{yt("'Faaliyet kodu' kontrol edilmeli!")});
}

TEST_P(Yillik, CorporateDeclarationDocuments)
{
    // Deductions without a commercial result: no profit-and-additions block.
    tutar(5018, 100);
    tutar(5040, 50);
    QString out = belge(1);
    ASSERT_FALSE(out.isEmpty());
    EXPECT_FALSE(out.contains(yt("<kazancVeIlaveler>")));
    // Both losses of a year: two items, the exemption's first.
    tutar(5001, 10);
    tutar(5002, 20);
    tutar(5013, 8000);
    tutar(5063, 0);
    tutar(5117, 1000);
    tutar(5118, 10);
    out = belge(1);
    EXPECT_TRUE(out.contains(yt("<kazancVeIlaveler>")));
    const qsizetype tip2 = out.indexOf(yt("<tip>2</tip>")), tip1 = out.indexOf(yt("<tip>1</tip>"));
    EXPECT_GE(tip2, 0);
    EXPECT_GT(tip1, tip2);
    EXPECT_EQ(out.count(yt("<yil>2019</yil>")), 2);
    EXPECT_FALSE(out.contains(yt("kvk32AKVMatrah")));  // row 5063 not above 0
    tutar(5063, 5000);
    out = belge(1);
    EXPECT_TRUE(out.contains(yt("<kvk32AKVMatrah>1000.00</kvk32AKVMatrah>")));
    EXPECT_TRUE(out.contains(yt("<kvk32AKVOran>10</kvk32AKVOran>")));
    EXPECT_TRUE(out.contains(yt("<gidaBankacilikYardim>2</gidaBankacilikYardim>")));
}

QUXOR_ENGINE_SUITE(Yillik);

}  // namespace
