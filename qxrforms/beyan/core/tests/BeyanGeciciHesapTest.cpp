// Reading and calculating a provisional quarter over definition rows of the
// ABC year file, on both engines.
#include "qxrforms/beyan/core/BeyanGeciciHesap.h"
#include "qxrforms/beyan/core/tests/BeyanTestSupport.h"

#include <gtest/gtest.h>

namespace {

QString ghtS(const char *s) { return QString::fromUtf8(s); }

// One definition row in short form, written to Byn_Gec_Tanim_20 by tanimlar().
struct GhtTanim
{
    long ref;
    int tablo;
    const char *islem;
    const char *hKod;
    const char *tip;
    // 1 keeps a computed result from being negative, -1 turns the sign of a read amount, 0 leaves
    // it alone.
    int isaret;
    // The variants the line belongs to; 'Gelir,Kurum' puts it in both.
    const char *kurumGelir;
    // 1 marks a minimum tax line, which becomes 0 for a new firm.
    int asgari;
    const char *faaliyet;
};

class BeyanGecHesap : public beyantest::YearTest
{
protected:
    // Replaces all definitions and gives each line an empty row for every quarter. Call it before
    // tutarYaz(), which only updates and would find no row. The order of the list becomes the sort
    // order.
    void tanimlar(std::initializer_list<GhtTanim> list)
    {
        exec(year, QStringLiteral("DELETE FROM Byn_Gec_Tanim_20"));
        exec(year, QStringLiteral("DELETE FROM Byn_Gec_On_20"));
        int sira = 0;
        for (const GhtTanim &t : list) {
            exec(year,
                 ghtS("INSERT INTO Byn_Gec_Tanim_20 (Ref, [Tablo_No], HKod, TanimType, BA_Vergi, [İşlem], [Kurum_Gelir], "
                      "AfterColUpdate_Tutar, [fld00_sortScreenæ], fld00_yurticiAsgariæ, [Faaliyet Kodu]) "
                      "VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?)"),
                 {qlonglong(t.ref), t.tablo, ghtS(t.hKod), ghtS(t.tip), ghtS(t.islem), ghtS(t.kurumGelir), t.isaret, ++sira,
                  t.asgari, ghtS(t.faaliyet)});
            for (int q = 1; q <= 4; ++q)
                exec(year, ghtS("INSERT INTO Byn_Gec_On_20 (Ref, [Dönem]) VALUES (?, ?)"), {qlonglong(t.ref), q});
        }
    }
    void tutarYaz(long ref, int donem, double v)
    {
        exec(year, ghtS("UPDATE Byn_Gec_On_20 SET Tutar = ? WHERE Ref = ? AND [Dönem] = ?"), {v, qlonglong(ref), donem});
    }
    // A null result means the line is empty, which the tests keep apart from 0. The column name is
    // put into the text because a placeholder can only stand for a value.
    QVariant tutar(long ref, int donem, const char *kolon = "Tutar")
    {
        return ServiceDb::value(year, ghtS("SELECT %1 FROM Byn_Gec_On_20 WHERE Ref = ? AND [Dönem] = ?").arg(ghtS(kolon)),
                                {qlonglong(ref), donem});
    }
};

// Fixed answers for the special values; an unknown key gives 0.
double ghtOzel(const QString &key) { return key == ghtS("[·ODHGV·]") ? -50.0 : key == ghtS("[·TicariKazanc·]") ? 7000.0 : 0.0; }

}  // namespace

TEST_P(BeyanGecHesap, CalculationRulesOfTheComputedLines)
{
    tanimlar({
        {1, 1, "Oku", "600", "[HK]", 0, "Gelir", 0, ""},
        {2, 1, "Oku", "620", "[HK]", 0, "Gelir", 0, ""},
        {3, 1, "Hesapla", "[1]-[2]", "", 0, "Gelir", 0, ""},
        {4, 1, "Hesapla", "[2]-[1]", "", 1, "Gelir", 0, ""},       // -600, never negative
        {5, 1, "OkuHesapla", "[1]+[2]", "", 0, "Gelir", 0, ""},    // typed amount stands: read lines only
        {6, 1, "OkuHesapla", "[3]+1", "", 0, "Gelir", 0, ""},      // uses a computed line: the formula wins
        {107, 1, "Hesapla", "[1]", "", 0, "Gelir", 0, ""},
        {8, 1, "Hesapla", "[·ODHGV·]+[3]", "", 0, "Gelir", 0, ""},
        {9, 1, "Hesapla", "[1]*2", "", 0, "Gelir", 1, ""},
        {10, 1, "Hesapla", "1", "", 0, "Kurum", 0, ""},
        {11, 1, "Hesapla", "[1]-[1]", "", 0, "Gelir", 0, ""},
    });
    for (int q : {1, 4}) {
        tutarYaz(1, q, 1000);
        tutarYaz(2, q, 400);
        tutarYaz(5, q, 1500);
        tutarYaz(6, q, 99);
        tutarYaz(11, q, 5);
    }
    QHash<long, double> store;
    ASSERT_TRUE(BeyanGecici::GecCalc(year, 1, 0, false, ghtOzel, &store).ok);
    const struct
    {
        long ref;
        QVariant q1;
    } cases[] = {
        {3, 600.0}, {4, QVariant()}, {5, 1500.0}, {6, 601.0}, {107, 1000.0}, {8, 550.0}, {9, 2000.0}, {10, QVariant()},
        {11, QVariant()},  // a computed line that becomes 0 is emptied
    };
    for (const auto &c : cases) {
        const QVariant v = tutar(c.ref, 1);
        EXPECT_EQ(v.isNull(), c.q1.isNull()) << c.ref;
        if (!c.q1.isNull())
            EXPECT_DOUBLE_EQ(v.toDouble(), c.q1.toDouble()) << c.ref;
    }
    EXPECT_DOUBLE_EQ(store.value(6), 601);
    EXPECT_DOUBLE_EQ(store.value(4), 0);
    // The fourth quarter: line 107 is 0 whatever its formula; a new firm's minimum tax lines are 0.
    ASSERT_TRUE(BeyanGecici::GecCalc(year, 4, 0, true, ghtOzel, &store).ok);
    EXPECT_TRUE(tutar(107, 4).isNull());
    EXPECT_DOUBLE_EQ(tutar(9, 4).toDouble(), 0);
    // The default of -1 makes a missing entry fail, where the usual 0 would pass.
    EXPECT_DOUBLE_EQ(store.value(9, -1), 0);
    EXPECT_DOUBLE_EQ(tutar(3, 4).toDouble(), 600);
}

TEST_P(BeyanGecHesap, AFormulaThatCannotBeReadStopsAndChangesNothing)
{
    tanimlar({
        {1, 1, "Oku", "600", "[HK]", 0, "Gelir", 0, ""},
        {3, 1, "Hesapla", "[1]*2", "", 0, "Gelir", 0, ""},
        {4, 1, "Hesapla", "[1]/0", "", 0, "Gelir", 0, ""},
    });
    tutarYaz(1, 2, 10);
    tutarYaz(3, 2, 77);
    QHash<long, double> store;
    const BeyanDongu::Sonuc s = BeyanGecici::GecCalc(year, 2, 0, false, ghtOzel, &store);
    EXPECT_FALSE(s.ok);
    EXPECT_TRUE(s.hata.contains(QStringLiteral("4. satır"))) << s.hata.toStdString();
    EXPECT_DOUBLE_EQ(tutar(3, 2).toDouble(), 77);
}

// The lines of table 4 supply the distribution and those of table 5, 150 to 153, receive it in
// order: 90 goes to 150, 93 to 153, and 94 finds no place.
TEST_P(BeyanGecHesap, ReadingSpansSignsAndTheEarningsDistribution)
{
    tanimlar({
        {20, 1, "Oku", "600", "[HK]", 0, "Gelir,Kurum", 0, ""},
        {25, 1, "Oku", "601", "[HK]", 0, "Gelir", 0, ""},
        {26, 1, "Oku", "770", "[HK]", -1, "Gelir", 0, ""},
        {27, 1, "Oku", "12,5", "[NM]", 0, "Gelir", 0, ""},
        {28, 1, "Oku", "[·TicariKazanc·]", "", -1, "Gelir", 0, ""},   // no sign rule on special values
        {29, 1, "Oku", "689", "[HK]", 0, "Gelir", 0, ""},             // reads 0: keeps its amount
        {30, 1, "Oku", "600", "[HK]", 0, "Kurum", 0, ""},
        {90, 4, "Oku", "600", "[HK]", 0, "", 0, "012345"},
        {91, 4, "Oku", "601", "[HK]", 0, "", 0, "22"},
        {92, 4, "Oku", "689", "[HK]", 0, "", 0, "33"},
        {93, 4, "Oku", "600", "[HK]", 0, "", 0, "44"},
        {94, 4, "Oku", "600", "[HK]", 0, "", 0, "55"},  // a fifth line has no place
        {150, 5, "", "", "", 0, "", 0, ""}, {151, 5, "", "", "", 0, "", 0, ""}, {152, 5, "", "", "", 0, "", 0, ""},
        {153, 5, "", "", "", 0, "", 0, ""},
    });
    tutarYaz(29, 2, 33);
    // The second quarter: days 100 to 281 from the start of the year, with the quarter itself
    // starting at 191.
    const BeyanGecici::GecDonem d{2, 100, 281, 191};
    QList<QString> seen;
    // Replaces the ledger query. It notes each request as expression:flags:first day:last day and
    // answers 0 for 689, 500 for 770 and 1234.567 for the rest, which also shows the rounding to
    // 1234.57.
    const auto hesap = [&](const QString &ifade, int, const QString &, const QString &, const QString &, int flags,
                           qint32 ilk, qint32 son) {
        seen.append(QStringLiteral("%1:%2:%3:%4").arg(ifade).arg(flags).arg(ilk).arg(son));
        const double v = ifade == QLatin1String("689") ? 0 : ifade == QLatin1String("770") ? 500 : 1234.567;
        return BeyanGecici::Tutar{v, true, {}};
    };
    ASSERT_TRUE(BeyanGecici::prGecRead(year, d, 0, hesap, ghtOzel).ok);
    EXPECT_DOUBLE_EQ(tutar(20, 2).toDouble(), 1234.57);
    EXPECT_DOUBLE_EQ(tutar(26, 2).toDouble(), -500);
    EXPECT_DOUBLE_EQ(tutar(27, 2).toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(tutar(28, 2).toDouble(), 7000);
    EXPECT_DOUBLE_EQ(tutar(29, 2).toDouble(), 33);
    EXPECT_TRUE(tutar(30, 2).isNull());
    EXPECT_TRUE(tutar(20, 1).isNull());
    EXPECT_TRUE(seen.contains(QStringLiteral("601:2:191:281")));  // line 25: the quarter alone
    EXPECT_TRUE(seen.contains(QStringLiteral("600:3:100:281")));
    // The code defined as 012345 is stored without its leading zero.
    EXPECT_EQ(tutar(150, 2, "[Faaliyet Kodu]").toString(), QStringLiteral("12345"));
    EXPECT_DOUBLE_EQ(tutar(152, 2).toDouble(), 0);
    EXPECT_FALSE(tutar(152, 2).isNull());
    EXPECT_EQ(tutar(153, 2, "[Faaliyet Kodu]").toString(), QStringLiteral("44"));
    EXPECT_EQ(ServiceDb::value(year, ghtS("SELECT COUNT(*) FROM Byn_Gec_On_20 WHERE [Faaliyet Kodu] = '55'")).toInt(), 0);
}

QUXOR_ENGINE_SUITE(BeyanGecHesap);
