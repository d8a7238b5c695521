// The formulas of the provisional and annual lines through our evaluator, and
// the income-tax scale against the published tariffs of art. 103.
#include "qxrforms/beyan/core/BeyanGecici.h"
#include "qxrforms/beyan/core/BeyanYillik.h"
#include "qxrforms/beyan/core/tests/BeyanTestSupport.h"

#include <QtCore/QFile>
#include <QtCore/QHash>

#include <gtest/gtest.h>

namespace {

const QHash<long, double> kSatir = {{1, 1000}, {2, -300}, {3, 0.5}, {10, 2500.75}};

// A line that is not in the table counts as 0, which is why "[99]+1" gives 1 below.
double satirDeger(long ref) { return kSatir.value(ref, 0); }

// The key arrives with its brackets and middle dots, so the comparison is against the whole token
// as it stands in the formula.
double ozelDeger(const QString &key)
{
    if (key == QStringLiteral("[·GecVergiOran·]"))
        return 25;
    if (key == QStringLiteral("[·ODHGV·]"))
        return -120;
    // An unknown key is worth 0 and is no error: "[1]+[·Bilinmeyen·]" stays 1000.
    return 0;
}

// The tariff for income other than wages, with the tax the authority
// publishes at each limit and beyond the last one.
struct Ornek
{
    int yil;
    double gelir;
    double vergi;
};
// The tax is cumulative over the brackets. For 2024 the 420000 between 580000 and 1000000 add 35
// %, 147000, to 135000 and give 282000. Beyond the last limit of 2025 the 700000 above 4300000 add
// 40 %, 280000, to 1410000 and give 1690000. Zero and negative income owe nothing.
const Ornek kOrnekler[] = {
    {2024, 0, 0},
    {2024, 100000, 15000},
    {2024, 230000, 40500},
    {2024, 580000, 135000},
    {2024, 1000000, 282000},
    {2024, 3000000, 982000},
    {2024, 3500000, 1182000},  // above the last limit: 982.000 + 40 % of the rest
    {2025, 158000, 23700},
    {2025, 330000, 58100},
    {2025, 800000, 185000},
    {2025, 4300000, 1410000},
    {2025, 5000000, 1690000},  // above the last limit
    {2023, 370000, 85900},
    {2023, 1900000, 621400},
    {2026, 190000, 28500},
    {2026, 1000000, 232500},
    {2026, 5300000, 1737500},
    {2025, -5000, 0},
};

// Gives an empty string when the file cannot be opened, so a caller has to check for that before
// it uses the text.
QString gvOranShipped()
{
    QFile f(qEnvironmentVariable("QUXOR_SOURCE_DIR") + QStringLiteral("/data/params/ortak/beyanname/gvOran.xml"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

TEST(BeyanGecFormul, LinesAndKeysAreNumbersOfOurEvaluatorNeverSqlText)
{
    const struct
    {
        const char *formul;
        double deger;
    } cases[] = {
        {"[1]-[2]", 1300},                  // "1000--300" would be a comment in SQLite
        {"[2]*-1", 300},
        {"-[2]", 300},
        {"[1] -- 5", 1005},                 // no comment, a minus sign
        {"(([1]+[2])*([3]+1))/(2)", 525},   // nested brackets
        {"IIF([1]+[2]>0;[1]+[2];0)", 700},  // ";" separates arguments
        {"IIF([2]>0;[2];0)", 0},
        {"ROUND([10]*[·GecVergiOran·]/100;2)", 625.19},
        {"[1]+[·ODHGV·]", 880},
        {"[1]+[·Bilinmeyen·]", 1000},
        {"[99]+1", 1},                       // a line without amount counts 0
        {"1,5*[1]", 1500},                   // "," is the decimal point
        {"", 0},
        {"  ", 0},
    };
    for (const auto &c : cases) {
        // The formulas have to be decoded as UTF-8, because the middle dots of the special keys
        // are not ASCII and the key would not match otherwise.
        const auto r = BeyanGecici::Gec_Formul_Hesapla(QString::fromUtf8(c.formul), satirDeger, ozelDeger);
        ASSERT_TRUE(r.ok) << c.formul << ": " << r.error.toStdString();
        // The tolerance covers binary rounding noise and is far below a cent. The rounding case is
        // 2500.75 × 25 / 100 = 625.1875, which becomes 625.19.
        EXPECT_NEAR(r.value, c.deger, 1e-9) << c.formul;
    }
    // Definition text cannot make the formula anything but arithmetic.
    for (const char *bozuk : {"[1]; DROP TABLE Byn_Gec_On_20", "[abc]+1", "[·ODHGV+1", "[1]+",
                              "(SELECT 1)"}) {
        const auto r = BeyanGecici::Gec_Formul_Hesapla(QString::fromUtf8(bozuk), satirDeger, ozelDeger);
        EXPECT_FALSE(r.ok) << bozuk << " = " << r.value;
        // A refused formula has to explain itself, since the caller has no usable value to show.
        EXPECT_FALSE(r.error.isEmpty()) << bozuk;
    }
}

TEST(BeyanGecFormul, ReadCheckLooksAtLineReferencesOnly)
{
    // Stands for the lines that can be read: 1 and 2, and no others.
    const auto oku = [](long ref) { return ref == 1 || ref == 2; };
    const struct
    {
        const char *formul;
        bool okuHepsi;
    } cases[] = {
        {"[1]+[2]", true}, {"[1]+[3]", false}, {"[·ODHGV·]+[1]", true},
        {"[·ODHGV·]+[3]", false}, {"5", true}, {"IIF([2]>0;[2];[10])", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BeyanGecici::Gec_Formul_Hesapla_OkuKontrol(QString::fromUtf8(c.formul), oku), c.okuHepsi) << c.formul;
}

TEST(BeyanGvOran, PublishedTariffsOfTheShippedScale)
{
    const QString xml = gvOranShipped();
    // An unreadable file has to stop the test here; otherwise it would look like a scale without
    // the wanted year.
    ASSERT_FALSE(xml.isEmpty());
    for (const Ornek &o : kOrnekler) {
        const BeyanYillik::GvSonuc s = BeyanYillik::prYilGelirVergi_dbl(o.gelir, xml, o.yil);
        ASSERT_TRUE(s.ok) << o.yil;
        EXPECT_DOUBLE_EQ(s.vergi, o.vergi) << o.yil << " " << o.gelir;
    }
}

// The four documents fail in different ways (the year is absent, the text is empty, the XML is
// broken, the year has no bracket), yet they must lead to the same two messages and a tax of 0.
TEST(BeyanGvOran, AYearWithoutScaleSaysSoAndTaxesNothing)
{
    const QString xml = gvOranShipped();
    for (const QString &doc : {xml, QString(), QStringLiteral("<gvOran><years>"), QStringLiteral("<gvOran><years><year kod='2030'/></years></gvOran>")}) {
        const BeyanYillik::GvSonuc s = BeyanYillik::prYilGelirVergi_dbl(500000, doc, 2030);
        EXPECT_FALSE(s.ok);
        EXPECT_EQ(s.vergi, 0);
        EXPECT_EQ(s.mesaj, QStringLiteral("2030 yılına ait G.V. oranı bulunamadı!.."));
        EXPECT_EQ(s.altBilgi, QStringLiteral("ortak.wdb dosyası yenilenmeli!."));
    }
    // One bracket is a flat rate without end; a limit not above the previous one adds nothing.
    const QString tek = QStringLiteral("<gvOran><years><year kod='2030'><d limit='100' ratio='10'/></year></years></gvOran>");
    // The limit of 100 does not cap the only bracket: the whole 1000 is taxed at 10 %, which is
    // 100.
    EXPECT_DOUBLE_EQ(BeyanYillik::prYilGelirVergi_dbl(1000, tek, 2030).vergi, 100);
    const QString ters = QStringLiteral("<gvOran><years><year kod='2030'><d limit='100' ratio='10'/><d limit='50' ratio='90'/>"
                                        "<d limit='0' ratio='20'/></year></years></gvOran>");
    // The first 100 of the 300 are taxed at 10 % (10). The limit 50 lies below 100, so its 90 %
    // applies to nothing. The last bracket takes the remaining 200 at 20 % (40), together 50.
    EXPECT_DOUBLE_EQ(BeyanYillik::prYilGelirVergi_dbl(300, ters, 2030).vergi, 50);
}

// The scale and the flat rate are passed in as callbacks, so the formula code knows neither tariff
// nor year. Function names match in either case, and an argument may itself hold brackets and line
// references.
TEST(BeyanYilFormul, ScaleAndRateCallsNestAndRoundOnce)
{
    const QString xml = gvOranShipped();
    const auto gv = [&](double g) { return BeyanYillik::prYilGelirVergi_dbl(g, xml, 2024).vergi; };
    const auto kv = [](double m) { return BeyanYillik::prYilKurumVergi_dbl(m, 25); };
    const QHash<long, double> s = {{1, 1000000}, {2, -130000}, {3, 0.333}};
    const auto satir = [&](long r) { return s.value(r, 0); };
    const struct
    {
        const char *formul;
        double deger;
    } cases[] = {
        {"GV!Hesapla([1])", 282000},
        {"GV!Hesapla(([1]+[2])*(1))", 236500},
        {"gv!hesapla([1]+[2])+KV!Hesapla([2]*-1)", 236500 + 32500},
        {"[1]-GV!Hesapla([1])", 718000},
        {"GV!Hesapla([9])", 0},
        {"[3]*[3]", 0.11},
        {"KV!Hesapla([3])", 0.08},  // the inner value is rounded first: 0.33 × 25 %
        {"", 0},
    };
    for (const auto &c : cases) {
        const auto r = BeyanYillik::prYilFormul_dbl(QString::fromUtf8(c.formul), satir, gv, kv);
        ASSERT_TRUE(r.ok) << c.formul << ": " << r.error.toStdString();
        EXPECT_NEAR(r.value, c.deger, 1e-9) << c.formul;
    }
    // An unclosed call, a second argument and an unknown function name are refused.
    for (const char *bozuk : {"GV!Hesapla([1]", "GV!Hesapla([1];[2])", "XV!Hesapla([1])"})
        EXPECT_FALSE(BeyanYillik::prYilFormul_dbl(QString::fromUtf8(bozuk), satir, gv, kv).ok) << bozuk;
}

// A declaration's figures round ties away from zero in every formula, the
// delivered YUVARLA and the ROUND an older definition carries alike.
TEST(BeyanFormulYuvarlama, TiesGoAwayFromZeroInProvisionalAndAnnualFormulas)
{
    // The amounts are picked to land on half a cent: 41388.02 × 25 % is 10347.005 and 77166.85 ×
    // 10 % is 7716.685. The binary value of 2.675 lies slightly below the tie, so rounding it
    // directly would give 2.67 instead of 2.68.
    const QHash<long, double> s = {{76, 41388.02}, {1, 77166.85}, {2, 0.005}, {3, -0.005}, {4, 2.675}};
    const auto satir = [&](long r) { return s.value(r, 0); };
    const auto ozel = [](const QString &) { return 25.0; };
    const struct
    {
        const char *formul;
        double deger;
    } cases[] = {
        {"ROUND([76]*[·GecVergiOran·]/100;2)", 10347.01},
        {"YUVARLA([76]*[·GecVergiOran·]/100;2)", 10347.01},
        {"round([1]*10/100;2)", 7716.69},
        {"ROUND([2];2)", 0.01},
        {"ROUND([3];2)", -0.01},
        {"ROUND([4];2)", 2.68},
        {"ROUND([2];2)+ROUND([2];2)", 0.02},
    };
    for (const auto &c : cases) {
        const auto g = BeyanGecici::Gec_Formul_Hesapla(QString::fromUtf8(c.formul), satir, ozel);
        ASSERT_TRUE(g.ok) << c.formul << ": " << g.error.toStdString();
        // The sum of two ROUND calls shows that each call rounds by itself: 0.005 twice gives 0.01
        // + 0.01 = 0.02, while rounding the sum once would give 0.01.
        EXPECT_DOUBLE_EQ(g.value, c.deger) << c.formul;
        // prYilFormul_dbl takes no callback for special keys, so the rate is written into the
        // annual formula as a number.
        const QString yillik = QString::fromUtf8(c.formul).replace(QString::fromUtf8("[·GecVergiOran·]"), QStringLiteral("25"));
        // The last two callbacks stay empty because none of these formulas calls GV!Hesapla or
        // KV!Hesapla.
        const auto y = BeyanYillik::prYilFormul_dbl(yillik, satir, {}, {});
        ASSERT_TRUE(y.ok) << c.formul << ": " << y.error.toStdString();
        EXPECT_DOUBLE_EQ(y.value, c.deger) << c.formul;
    }
}

// The scale the program reads: the shipped "gvOran" parameter of the common
// database, the same on both engines.
class BeyanGvOranDb : public beyantest::YearTest
{
};

TEST_P(BeyanGvOranDb, TheShippedParameterGivesThePublishedTax)
{
    for (const Ornek &o : kOrnekler) {
        // This overload takes no document and finds the scale itself, so the same figures as above
        // also prove that the parameter can be read on this engine.
        const BeyanYillik::GvSonuc s = BeyanYillik::prYilGelirVergi_dbl(o.gelir, o.yil);
        ASSERT_TRUE(s.ok) << o.yil << ": " << s.mesaj.toStdString();
        EXPECT_DOUBLE_EQ(s.vergi, o.vergi) << o.yil << " " << o.gelir;
    }
    const auto gv = [](double g) { return BeyanYillik::prYilGelirVergi_dbl(g, 2025).vergi; };
    const auto r = BeyanYillik::prYilFormul_dbl(QStringLiteral("GV!Hesapla([1]-[2])"),
                                                [](long ref) { return ref == 1 ? 5000000.0 : -0.0; }, gv, {});
    ASSERT_TRUE(r.ok);
    EXPECT_DOUBLE_EQ(r.value, 1690000);
    // 2031 has no scale, so the overload without a document must report the failure too.
    EXPECT_FALSE(BeyanYillik::prYilGelirVergi_dbl(1000, 2031).ok);
}

QUXOR_ENGINE_SUITE(BeyanGvOranDb);
