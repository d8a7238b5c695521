/*
 * Checks the stock movement record ClsSTK, the balance over two movement tables and the card
 * lookup. The first case works on a record in memory and pins how setters normalise values. The
 * Stock cases write rows to the year file through the fixture and then read them back, so what the
 * functions return and what is stored are both compared. The database cases are parameterised, and
 * GetParam() is handed on when a further file is created.
 */
#include "MuhTestSupport.h"

#include "muh/core/ClsSTK.h"
#include "muh/core/MdlMuhasebe_Hesap.h"
#include "muh/core/MdlMuhasebe_Stok.h"

using namespace MdlMuhasebe;

namespace {

TEST(StockRecord, ValuesAsAssigned)
{
    ClsSTK s;
    EXPECT_EQ(s.Tip(), 1);
    s.setKod(QStringLiteral("   "));
    EXPECT_EQ(s.kod(), QString());
    // The blank goes before the cut to 25: cutting first would leave 24 letters.
    s.setKod(QStringLiteral(" ") + QString(30, QLatin1Char('K')));
    EXPECT_EQ(s.kod().size(), 25);
    s.setMiktar(1.23456);
    EXPECT_DOUBLE_EQ(s.Miktar(), 1.2346);
    s.setTutarT(12.3456);
    EXPECT_DOUBLE_EQ(s.TutarT(), 12.35);
    s.setBFiyat(QStringLiteral("2,00006"));
    EXPECT_DOUBLE_EQ(s.BFiyat(), 2.0001);
    // Null falls back to the field's default, here 1 for Tip, 0 for BA and false for Iade.
    s.setTip(qx::vbNull());
    EXPECT_EQ(s.Tip(), 1);
    s.setBA(qx::vbNull());
    EXPECT_EQ(s.BA(), 0);
    s.setIade(qx::vbNull());
    EXPECT_FALSE(s.Iade());
    EXPECT_LT(STK_TmpKayitID(), 0);
}

class Stock : public MuhDbTest
{
};

TEST_P(Stock, MovementsSavedAndDeleted)
{
    ClsSTK s;
    s.setCN(year());
    s.setKod(QStringLiteral("  "));
    EXPECT_EQ(s.Save(), 0) << "no code, nothing written";
    s.setKod(QStringLiteral("M1"));
    s.setYD_Ref(42);
    s.setBA(1);
    s.setMiktar(3);
    s.setBFiyat(2.5);
    s.setTutarT(7.5);
    s.setIade(true);
    const qint32 a = s.Save();
    const qint32 b = s.Save();
    EXPECT_GT(a, 0);
    EXPECT_GT(b, a) << "two saves, two ids";
    // YD_Ref lands in KayıtId, while RowId is the number Save returned; a true Iade is stored as
    // -1.
    EXPECT_EQ(rows(QStringLiteral("SELECT RowId, [KayıtId], Kod, BA, Miktar, [Birim Fiyat], [Toplam Tutar], Tip, [İade] "
                                  "FROM STK_Hareket ORDER BY RowId")),
              QStringLiteral("%1|42|M1|1|3|2.5|7.5|1|-1;%2|42|M1|1|3|2.5|7.5|1|-1").arg(a).arg(b));
    // Delete matches KayıtId, so 42 removes both saved rows, and matching nothing still counts as
    // success.
    EXPECT_TRUE(s.Delete(7));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STK_Hareket")), 2) << "another line's id deletes nothing";
    EXPECT_TRUE(s.Delete(42));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STK_Hareket")), 0);

    // Without the reservation table the failure is the owner's.
    const qx::DbConnectionPtr bare = qx::DbConnection::create(root() + QStringLiteral("bare.wdb"), GetParam());
    ASSERT_TRUE(bare);
    ClsSTK t;
    t.setCN(bare);
    t.setKod(QStringLiteral("M"));
    EXPECT_EQ(t.Save(), -1);
    EXPECT_FALSE(t.lastStatus().ok());
}

TEST_P(Stock, BalanceAndCardLookup)
{
    run(QStringLiteral("INSERT INTO STK_Hareket ( RowId, [KayıtId], Kod, BA, Miktar, Tip ) VALUES ( 1, 5, 'S1', 0, 10, 0 ), "
                       "( 2, 6, 'S2', 0, 99, 1 )"));
    // The balance adds both tables: 10 in from STK_Hareket, 4 out from here, 6 left.
    run(QStringLiteral("INSERT INTO STK_SairHareket_Detay ( RowId, Kod, BA, Miktar ) VALUES ( 1, 'S1', 1, 4 )"));
    double in = -1, out = -1, left = -1;
    ASSERT_TRUE(STK_StokBakiye(QStringLiteral("S1"), in, out, left));
    EXPECT_EQ(QStringList({QString::number(in), QString::number(out), QString::number(left)}).join(QLatin1Char(' ')),
              QStringLiteral("10 4 6"));
    // An unknown code succeeds and overwrites the earlier 10, 4 and 6 with zeros.
    ASSERT_TRUE(STK_StokBakiye(QStringLiteral("YOK"), in, out, left));
    EXPECT_EQ(in + out + left, 0);

    run(QStringLiteral("INSERT INTO STK_Stok ( Kodu, [Adı], [Alış Fiyatı], [Satış Fiyatı], [Kdv Oranı (%)] ) "
                       "VALUES ( 'S1', 'VİDA', 1.5, 2.5, 20 ), ( 'S''2', NULL, 0, 0, NULL )"));
    struct Case {
        const char *code;
        int kind;
        const char *name;
        double price, rate;
    } cases[] = {{"S1", 0, "VİDA", 1.5, 20}, {"S1", 1, "VİDA", 1.5, 20}, {"S1", 2, "VİDA", 2.5, 20},
                 {"S1", 3, "VİDA", -7, 20},  {"S'2", 2, "", 0, 0},         {"S3", 0, "·(Bulunamadı)·", -7, -7}};
    for (const Case &c : cases) {
        // -7 marks an output left untouched: kind 3 skips the price, a missing card skips both.
        double price = -7, rate = -7;
        EXPECT_EQ(STK_StokAdiBul(QString::fromUtf8(c.code), price, rate, c.kind), QString::fromUtf8(c.name)) << c.code;
        EXPECT_DOUBLE_EQ(price, c.price) << c.code << " " << c.kind;
        EXPECT_DOUBLE_EQ(rate, c.rate) << c.code;
    }
}

QUXOR_ENGINE_SUITE(Stock);

}  // namespace
