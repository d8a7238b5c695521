// The business ledger's stock register on both engines: what a card's
// balance and monthly detail count (a book line by its book's side and the
// row's Kontrol, the opening lines at the start, other movements always),
// the card insert and the move of a card's lines between dates.

#include "IslTestSupport.h"

#include "isl/core/IslStokKart.h"

#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/services/MdlQuxorGenel_StockReports.h"

#include <QtCore/QFileInfo>

namespace {

using namespace MdlIsletme;

class StockCard : public IslDbTest
{
protected:
    void SetUp() override
    {
        IslDbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        for (const char *c : {"S1", "S2", "S3"})
            run("INSERT INTO STK_Stok ( Kodu, [Adı], Birim, [Alış Fiyatı], [Satış Fiyatı], [Kdv Oranı (%)] ) VALUES ( ?, ?, 'Adet', 10, 15, 18 )",
                {QString::fromUtf8(c), QStringLiteral("Kart ") + QString::fromUtf8(c)});
        // The opening row as a year file may hold it: not counted, dated late.
        run("DELETE FROM ISL_Gider WHERE RowID = 0");
        gider(0, false, day(2024, 6, 30));
        gider(1, true, day(2024, 3, 10));
        gider(2, false, day(2024, 4, 12));
        gider(5, true, day(2024, 4, 15));  // shares its number with income row 5
        gelir(1, true, day(2024, 3, 20));
        gelir(5, true, day(2024, 3, 15));
        gelir(6, false, day(2024, 3, 16));
        run("INSERT INTO STK_SairHareket_Ana ( RowID, Tarih, [Açıklama] ) VALUES ( 1, ?, 'Sayım' )", {day(2024, 3, 25)});
        run("INSERT INTO STK_SairHareket_Ana ( RowID, Tarih, [Açıklama] ) VALUES ( 2, ?, 'Fire' )", {day(2024, 6, 5)});
        line("S1", 0, 0, 0, 5);       // opening
        line("S1", 1, 0, 1, 10);      // purchase of 10 March
        line("S1", 2, 0, 1, 7);       // purchase of a row with Kontrol False
        line("S1", 1, 1, 1, 3);       // sale of 20 March
        line("S1", 5, 0, 1, 4);       // purchase of 15 April (its number is an income row's)
        line("S1", 6, 1, 1, 8);       // sale of a row with Kontrol False
        line("S1", 2, 1, 1, 9);  // an exit naming a number only the expense book has
        sair(1, "S1", 0, 1.111);
        sair(2, "S1", 1, 2.333);
        line("KARTSIZ", 1, 0, 1, 50);  // a line without a card
    }
    void gider(int id, bool kontrol, double tarih)
    {
        run("INSERT INTO ISL_Gider ( RowID, Kontrol, Tarih, [Açıklama] ) VALUES ( ?, ?, ?, 'g' )", {id, kontrol, tarih});
    }
    void gelir(int id, bool kontrol, double tarih)
    {
        run("INSERT INTO ISL_Gelir ( RowID, Kontrol, Tarih, [Açıklama] ) VALUES ( ?, ?, ?, 'g' )", {id, kontrol, tarih});
    }
    void line(const char *code, int kayit, int ba, int tip, double miktar)
    {
        run("INSERT INTO STK_Hareket ( RowID, [KayıtId], Kod, BA, Tip, Miktar, [Birim Fiyat], [Toplam Tutar] ) "
            "VALUES ( ?, ?, ?, ?, ?, ?, 10, ? )",
            {++lineId_, kayit, QString::fromUtf8(code), ba, tip, miktar, miktar * 10});
    }
    void sair(int doc, const char *code, int ba, double miktar)
    {
        run("INSERT INTO STK_SairHareket_Detay ( RowID, [KayıtID], Kod, BA, Tip, Miktar ) VALUES ( ?, ?, ?, ?, 1, ? )",
            {++lineId_, doc, QString::fromUtf8(code), ba, miktar});
    }
    int lineId_ = 0;
};

TEST_P(StockCard, BalanceAndMonthlyDetailCountEachLineByItsBooksSideAndTheRowsKontrol)
{
    // S1: in 5 (opening) + 10 + 4 + 1.111, out 3 + 2.333; left out the rows
    // with Kontrol False, the exit naming an expense number, the card-less line.
    const struct {
        const char *code;
        double in, out;
    } cases[] = {{"S1", 20.111, 5.333}, {"S2", 0, 0}, {"KARTSIZ", 0, 0}, {"YOK", 0, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        double in = -1, out = -1, left = -1;
        QString error;
        ASSERT_TRUE(STK_StokBakiye(QString::fromUtf8(c.code), in, out, left, year(), &error)) << error.toStdString();
        EXPECT_NEAR(in, c.in, 1e-9);
        EXPECT_NEAR(out, c.out, 1e-9);
        EXPECT_NEAR(left, c.in - c.out, 1e-9);

        QList<MdlMuhasebe::StokDetaySatir> rows;
        ASSERT_TRUE(MdlIsletme::STK_DetayDegerSatirlari(QString::fromUtf8(c.code), rows, &error, year())) << error.toStdString();
        ASSERT_EQ(rows.size(), 13);
        // The December balance is the card's balance up to the monthly rounding.
        EXPECT_NEAR(rows.last().devreden, left, 0.01 * 12);
        double months = 0;
        for (int m = 1; m <= 12; ++m)
            months += rows[m].giren - rows[m].cikan;
        EXPECT_NEAR(rows.last().devreden, rows.first().devreden + months, 1e-9) << "the running balance adds the months";
    }

    QList<MdlMuhasebe::StokDetaySatir> rows;
    ASSERT_TRUE(MdlIsletme::STK_DetayDegerSatirlari(QStringLiteral(" S1 "), rows, nullptr, year()));
    EXPECT_EQ(rows[0].grup, QStringLiteral("(S1) Kart S1"));
    EXPECT_EQ(rows[0].ay, QStringLiteral("Dönembaşı"));
    EXPECT_DOUBLE_EQ(rows[0].giren, 5);
    EXPECT_DOUBLE_EQ(rows[0].devreden, 5);
    EXPECT_EQ(rows[0].ilkGun, 0);
    EXPECT_DOUBLE_EQ(rows[1].giren, 0) << "the opening line is never January's";
    EXPECT_EQ(rows[3].ay, QStringLiteral("03-Mart"));
    EXPECT_NEAR(rows[3].giren, 11.11, 1e-9) << "the purchase and the count of March, each month rounded";
    EXPECT_DOUBLE_EQ(rows[3].cikan, 3);
    EXPECT_NEAR(rows[3].devreden, 13.11, 1e-9);
    EXPECT_DOUBLE_EQ(rows[4].giren, 4);
    EXPECT_DOUBLE_EQ(rows[6].giren, 0);
    EXPECT_NEAR(rows[6].cikan, 2.33, 1e-9);
    EXPECT_NEAR(rows[12].devreden, 14.78, 1e-9);
    EXPECT_EQ(rows[2].ilkGun, qint32(day(2024, 2, 1)));
    EXPECT_EQ(rows[2].sonGun, qint32(day(2024, 2, 29)));
    const QStringList text = MdlMuhasebe::STK_DetayDegerMetni(rows).split(QString::fromUtf8("·"));
    EXPECT_EQ(text.size(), 13);
    EXPECT_EQ(text[0].split(QLatin1Char('|')).size(), 8);

    QList<MdlMuhasebe::StokDetaySatir> none;
    QString error;
    EXPECT_FALSE(MdlIsletme::STK_DetayDegerSatirlari(QStringLiteral("  "), none, &error, year()));
    EXPECT_FALSE(error.isEmpty());
}

TEST_P(StockCard, ACardIsWrittenOnceAndItsNameAndPricesAreFoundByPriceKind)
{
    MdlMuhasebe::StokKart card{QStringLiteral("YENİ"), QStringLiteral("Yeni Kart"), QStringLiteral("Kg"), 4, 6, 8};
    QString error;
    // The default handle is the year file's second one.
    ASSERT_EQ(MdlIsletme::STK_KartYaz(card), MdlMuhasebe::KartKayit::Kaydedildi);
    EXPECT_EQ(count("SELECT COUNT(*) FROM STK_Stok WHERE Kodu = 'YENİ'"), 1);
    card.adi = QStringLiteral("Başka");
    EXPECT_EQ(MdlIsletme::STK_KartYaz(card, year(), &error), MdlMuhasebe::KartKayit::KodVar);
    EXPECT_EQ(error, QStringLiteral("Bu kodda bir stok var!"));
    EXPECT_EQ(value("SELECT [Adı] FROM STK_Stok WHERE Kodu = 'YENİ'").toString(), QStringLiteral("Yeni Kart"));
    EXPECT_EQ(MdlIsletme::STK_KartYaz(MdlMuhasebe::StokKart{QStringLiteral("  "), {}, {}}, year(), &error), MdlMuhasebe::KartKayit::Hata);

    const struct {
        const char *code;
        int kind;
        const char *name;
        double price, rate;
    } cases[] = {{"YENİ", 0, "Yeni Kart", 4, 8}, {"YENİ", 1, "Yeni Kart", 4, 8}, {"YENİ", 2, "Yeni Kart", 6, 8},
                 {"YENİ", 3, "Yeni Kart", -1, 8}, {"YOK", 2, "·(Bulunamadı)·", -1, -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.kind));
        double price = -1, rate = -1;
        EXPECT_EQ(STK_AdiBul(QString::fromUtf8(c.code), price, rate, c.kind, year()), QString::fromUtf8(c.name));
        EXPECT_DOUBLE_EQ(price, c.price);
        EXPECT_DOUBLE_EQ(rate, c.rate);
    }
}

TEST_P(StockCard, AMoveChangesOnlyTheLinesOfRowsDatedInsideAndOfTheirOwnSide)
{
    QString error;
    // 1-31 March: the purchase of 10 March, the sale of 20 March, the count
    // of 25 March; not the purchase of expense row 5 (15 April) although
    // income row 5 is dated inside, nor the exit naming expense row 2.
    EXPECT_EQ(STK_StokTasi(QStringLiteral("S1"), QStringLiteral("S3"), qint32(day(2024, 3, 1)), qint32(day(2024, 3, 31)), year(),
                           &error),
              4)
        << error.toStdString();
    EXPECT_EQ(rows("SELECT [KayıtId], BA, Miktar FROM STK_Hareket WHERE Kod = 'S3' ORDER BY RowID"), QStringLiteral("1|0|10;1|1|3;6|1|8"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM STK_SairHareket_Detay WHERE Kod = 'S3'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM STK_Hareket WHERE Kod = 'S1' AND [KayıtId] = 5 AND BA = 0"), 1);

    // Same codes, or an empty one, change nothing.
    EXPECT_EQ(STK_StokTasi(QStringLiteral("S1"), QStringLiteral(" S1"), 0, 99999, year(), &error), -1);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(STK_StokTasi(QString(), QStringLiteral("S2"), 0, 99999, year()), -1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM STK_Hareket WHERE Kod = 'S1'"), 4);
}

TEST_P(StockCard, TheWorkDatabaseHoldsTheCountedLinesUpToItsDateAndFeedsTheSharedInventory)
{
    // Up to 31 March: the opening line on the rebuilt opening row (1 January,
    // counted), the purchase and the sale of March and the count of 25 March.
    const struct {
        QVariant date;
        const char *lines;
    } cases[] = {{QDate(2024, 3, 31),
                  "45292|0|0|Gider|5|Dönembaşı;45361|0|1|Gider|10|g;45371|1|1|Gelir|3|g;45376|0|1|Sair Hareket|1.111|Sayım"},
                 {QVariant(), "45292|0|0|Gider|5|Dönembaşı;45361|0|1|Gider|10|g;45371|1|1|Gelir|3|g;45376|0|1|Sair Hareket|1.111|Sayım;"
                              "45397|0|1|Gider|4|g;45448|1|1|Sair Hareket|2.333|Fire"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.date.toString().toStdString());
        QString path, error;
        ServiceDb::Connection cn = StkTmp_CN(path, year(), c.date, &error);
        MdlQuxorGenel::StockWorkDb work(cn, path);
        ASSERT_TRUE(work) << error.toStdString();
        EXPECT_TRUE(path.endsWith(QStringLiteral(".Stk")));
        EXPECT_EQ(rows(work.connection(), "SELECT Tarih, BA, Tip, Kaynak, Miktar, [Açıklama] FROM Stk_Hareket_Temp "
                                          "ORDER BY Tarih, BA"),
                  QString::fromUtf8(c.lines));
        EXPECT_EQ(rows(work.connection(), "SELECT Kontrol, Tarih FROM ISL_Gider WHERE RowID = 0"), QStringLiteral("-1|45292"));
        work.release();
        EXPECT_FALSE(qx::DbConnection::exists(path, mdlDBVersion::engine())) << "the owner removes the file";
    }
    EXPECT_EQ(rows("SELECT Kontrol, Tarih FROM ISL_Gider WHERE RowID = 0"), QStringLiteral("0|45473")) << "the year file as it was";

    // The shared inventory over this module's lines: quantities, and the
    // unit cost by either method. Average: 190 paid for 20.111 bought (the
    // count cost nothing); FIFO: the 14.778 left are the latest purchases
    // at 10 (a purchase that cost nothing is no layer).
    const struct {
        int method;
        const char *s1;
    } methods[] = {{0, "S1|20.111|5.333|14.778|9.4476"}, {1, "S1|20.111|5.333|14.778|10"}};
    for (const auto &[method, s1] : methods) {
        SCOPED_TRACE(method);
        QString error;
        MdlQuxorGenel::StockWorkDb inv =
            MdlQuxorGenel::stockInventory(qint32(day(2024, 12, 31)), 1, method, &error, year(), MdlIsletme::StkTmp_CN);
        ASSERT_TRUE(inv) << error.toStdString();
        EXPECT_EQ(rows(inv.connection(), "SELECT Kodu, [Giren Toplam], [Çıkan Toplam], [Stokta Kalan], [Ortalama Maliyet] "
                                         "FROM STK_Rpr_DrmEnv ORDER BY Kodu"),
                  QString::fromUtf8(s1) + QStringLiteral(";S2|0|0|0|0;S3|0|0|0|0"));
    }
}

TEST_P(StockCard, AMissingTemplateStopsTheWorkDatabaseAndLeavesNothing)
{
    ASSERT_TRUE(qx::DbConnection::remove(mdlQuxorDB::puIslTmpTemplate_str(), mdlDBVersion::engine()));
    QString path, error;
    EXPECT_FALSE(StkTmp_CN(path, year(), QVariant(), &error));
    EXPECT_TRUE(path.isEmpty());
    EXPECT_TRUE(error.contains(QStringLiteral("isl_tmp")) && error.endsWith(QStringLiteral("Dosyası Bulunamadı."))) << error.toStdString();
}

QUXOR_ENGINE_SUITE(StockCard);

}  // namespace
