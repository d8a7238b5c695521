/*
 * Checks the stock movement rules and the database work built on them: row arithmetic, VAT,
 * temporary ids, list modes, cards, code moves, the monthly detail, bulk deletion, count sheets
 * and the report file. The StockMovementRow cases need no database. The StockWork cases insert
 * vouchers, movements and sheets with fixed ids through the fixture, call one function and compare
 * the tables afterwards. Two links carry the data: a movement's KayıtId names a voucher line, and
 * a sheet line's KayıtID names its sheet. Several cases force a failure in the second statement to
 * show that the first is undone.
 */
#include "MuhTestSupport.h"

#include "muh/core/MdlMuhasebe_Stok.h"
#include "muh/core/MdlMuhasebe_StokIslem.h"

#include "common/data/mdlDatabaseAdo.h"
#include "common/services/MdlQuxorGenel_Stock.h"

#include <QtCore/QSet>

using namespace MdlMuhasebe;

namespace {

TEST(StockMovementRow, QuantityPriceAndAmountFollowTheEditedColumn)
{
    // m, p and t are the quantity, price and total before the call, edited is the column just
    // typed, and em, ep and et are the values expected after it.
    struct Case {
        double m, p, t;
        StkKolon edited;
        double em, ep, et;
    } cases[] = {
        {0, 12.5, 100, StkTutar, 8, 12.5, 100},   // the total divided by the price
        {0, 12.5, 100, StkFiyat, 8, 12.5, 100},
        {0, 12.5, 100, StkMiktar, 0, 12.5, 0},    // a quantity typed as 0 clears the total
        {2, 0, 100, StkTutar, 2, 50, 100},
        {2, 0, 100, StkFiyat, 2, 0, 0},
        {3, 5, 0, StkMiktar, 3, 5, 15},
        {3, 5, 0, StkTutar, 3, 5, 0},             // the total typed as 0 stays
        {2, 5, 7, StkMiktar, 2, 5, 10},
        {2, 5, 7, StkFiyat, 2, 5, 10},
        {2, 5, 7, StkTutar, 2, 3.5, 7},
        {3, 0, 10, StkTutar, 3, 3.3333, 10},      // prices keep 4 decimals
        {3, 1.3333, 0, StkMiktar, 3, 1.3333, 4},  // totals 2
        {0, 0, 5, StkTutar, 0, 0, 5},
        {-1, 5, 5, StkMiktar, -1, 5, 5},
    };
    for (const Case &c : cases) {
        // The edited column decides which value gives way. With 2, 5 and 7, editing the quantity
        // or price makes the total 10, while editing the total makes the price 3.5. A total with a
        // price but no quantity yields 100 / 12.5 = 8, unless the quantity itself was typed as 0.
        // A negative quantity changes nothing.
        const StkDeger v = STK_MiktarFiyatTutar({c.m, c.p, c.t}, c.edited);
        EXPECT_DOUBLE_EQ(v.miktar, c.em) << c.m << " " << c.p << " " << c.t << " " << c.edited;
        EXPECT_DOUBLE_EQ(v.fiyat, c.ep) << c.m << " " << c.p << " " << c.t << " " << c.edited;
        EXPECT_DOUBLE_EQ(v.tutar, c.et) << c.m << " " << c.p << " " << c.t << " " << c.edited;
    }
}

TEST(StockMovementRow, VatTakenOutOfTheAmountAndWhichRowsAreWritten)
{
    double net = -1, unit = -1;
    // The total includes VAT: 118 / 1.18 = 100 net, and over 2 pieces that is 50 each. In the next
    // call 100 / 1.20 rounds to 83.33 and a third of it to 27.78.
    ASSERT_TRUE(STK_KdvAyir(2, 118, 18, net, unit));
    EXPECT_DOUBLE_EQ(net, 100);
    EXPECT_DOUBLE_EQ(unit, 50);
    ASSERT_TRUE(STK_KdvAyir(3, 100, 20, net, unit));
    EXPECT_DOUBLE_EQ(net, 83.33);
    EXPECT_DOUBLE_EQ(unit, 27.78);
    // A zero quantity, total or rate is refused, and net keeps the -1 it had, so a caller must
    // test the result before using the outputs.
    for (auto [m, t, r] : {std::tuple{0.0, 118.0, 18.0}, {2.0, 0.0, 18.0}, {2.0, 118.0, 0.0}}) {
        net = unit = -1;
        EXPECT_FALSE(STK_KdvAyir(m, t, r, net, unit)) << m << " " << t << " " << r;
        EXPECT_EQ(net, -1);
    }
    // A row is written when its code is not blank and the quantity or the total is non-zero;
    // either one is enough, as the first two rows show.
    struct Row {
        const char *code;
        double m, t;
        bool written;
    } rows[] = {{"S1", 1, 0, true}, {"S1", 0, 5, true}, {"S1", 0, 0, false}, {"  ", 1, 5, false}, {"", 1, 5, false}};
    for (const Row &r : rows)
        EXPECT_EQ(STK_SatirYazilir(QString::fromUtf8(r.code), r.m, r.t), r.written) << r.code << " " << r.m << " " << r.t;
}

TEST(StockMovementRow, TemporaryLineIdsAreDistinctAndBelowTheTemplateIds)
{
    // The old clock-seeded random ids repeated within one millisecond and could be 0.
    QSet<qint32> seen;
    qint32 last = 0;
    for (int i = 0; i < 2000; ++i) {
        const qint32 id = STK_TmpKayitID();
        ASSERT_LE(id, kStkTmpKayitIlk);
        // Strictly falling ids cannot repeat. The first one has no predecessor, so it is compared
        // with 0 and must be negative.
        ASSERT_LT(id, last == 0 ? 0 : last);
        ASSERT_FALSE(seen.contains(id));
        seen.insert(id);
        last = id;
    }
}

TEST(StockMovementRow, ModesOfTheMovementList)
{
    struct Case {
        int source, kind;
        const char *table, *caption, *settings;
        int ba, tip, link;
        bool iade, kayit;
    } cases[] = {
        {0, 0, "STK_Hareket", "Dönembaşı Stok Girişleri", "Muhasebe\\Stok\\Dönembaşı", 0, 0, 0, false, false},
        {0, 1, "STK_Hareket", "Dönemiçi Stok Girişleri", "Muhasebe\\Stok\\Dönemiçi", 0, 1, 77, true, false},
        {0, 2, "STK_Hareket", "Dönemiçi Stok Çıkışları", "Muhasebe\\Stok\\Dönemiçi", 1, 1, 77, true, false},
        {1, 0, "STK_SairHareket_Detay", "Stok Sair Hareketleri", "Muhasebe\\Stok Sair Hareketleri\\Detay", 0, 1, 77, false,
         true},
    };
    for (const Case &c : cases) {
        // 77 is the link offered to each mode. Opening stock (source 0, kind 0) drops it to 0 and
        // the other three keep it. params carries tip first and the link second, so a query using
        // them has to bind in that order.
        const StkHareketModu m = STK_HareketModu(c.source, c.kind, 77);
        EXPECT_EQ(m.tablo, QString::fromUtf8(c.table));
        EXPECT_EQ(m.baslik, QString::fromUtf8(c.caption));
        EXPECT_EQ(m.ayarYolu, QString::fromUtf8(c.settings));
        EXPECT_EQ(m.ba, c.ba) << c.caption;
        EXPECT_EQ(m.tip, c.tip) << c.caption;
        EXPECT_EQ(m.kayitId, c.link) << c.caption << " (opening stock is not linked)";
        EXPECT_EQ(m.iadeGoster, c.iade) << c.caption;
        EXPECT_EQ(m.kayitGoster, c.kayit) << c.caption;
        EXPECT_EQ(m.params, (QVariantList{c.tip, c.link}));
    }
}

// Fixture whose helpers insert rows directly, so a test picks the ids and links itself and does
// not depend on the functions it checks.
class StockWork : public MuhDbTest
{
protected:
    // Prices are fixed at 1 and 2; the code and name are bound as parameters, so letters such as İ
    // need no quoting.
    void card(const QString &code, const QString &name, double vat = 0)
    {
        run(QStringLiteral("INSERT INTO STK_Stok ( Kodu, [Adı], [Alış Fiyatı], [Satış Fiyatı], [Kdv Oranı (%)] ) "
                           "VALUES ( ?, ?, 1, 2, ? )"),
            {code, name, vat});
    }
    // A voucher with one stock line of the given id.
    void stockLine(qint32 voucherId, qint32 lineId, const QDate &date, bool active = true)
    {
        // Kontrol is -1 for an active voucher and 0 for a cancelled one, and the date is stored as
        // a day number. The line written next carries the Stok flag, which the bulk deletion later
        // clears.
        run(QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, Tarih, [Fiş Tipi], [Kaynak Program] ) "
                           "VALUES ( ?, ?, ?, 4, 1 )"),
            {voucherId, active ? -1 : 0, qx::dayNumber(date)});
        run(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar, Stok ) "
                           "VALUES ( ?, ?, '153', 0, 10, True )"),
            {lineId, voucherId});
    }
    // link is the id of a voucher line, or 0 for opening stock, which the tests also mark with tip
    // 0. ba is 0 for goods in and 1 for goods out.
    void move(qint32 id, qint32 link, const QString &code, int ba, double qty, int tip = 1, double total = 0)
    {
        run(QStringLiteral("INSERT INTO STK_Hareket ( RowID, [KayıtId], Kod, BA, Miktar, Tip, [Toplam Tutar] ) "
                           "VALUES ( ?, ?, ?, ?, ?, ?, ? )"),
            {id, link, code, ba, qty, tip, total});
    }
    void sheet(qint32 id, const QDate &date)
    {
        run(QStringLiteral("INSERT INTO STK_SairHareket_Ana ( RowID, Tarih, [Açıklama] ) VALUES ( ?, ?, ? )"),
            {id, qx::dayNumber(date), QStringLiteral("Sayım %1").arg(id)});
    }
    // These lines have no date of their own; they take it from the sheet named by sheetId, which
    // is why the range tests insert a sheet first.
    void other(qint32 id, qint32 sheetId, const QString &code, int ba, double qty, double total = 0)
    {
        run(QStringLiteral("INSERT INTO STK_SairHareket_Detay ( RowID, [KayıtID], Kod, BA, Miktar, [Toplam Tutar] ) "
                           "VALUES ( ?, ?, ?, ?, ?, ? )"),
            {id, sheetId, code, ba, qty, total});
    }
};

TEST_P(StockWork, CardsAreSavedOnceAndDeletedOnlyWithoutMovements)
{
    // The blanks around the code are there to be trimmed: the row read back holds VİDA-1 without
    // them.
    StokKart k{QStringLiteral(" VİDA-1 "), QStringLiteral("VİDA"), QStringLiteral("AD"), 1.5, 2.5, 20};
    EXPECT_EQ(STK_KartYaz(k), KartKayit::Kaydedildi);
    EXPECT_EQ(rows(QStringLiteral("SELECT Kodu, [Adı], Birim, [Alış Fiyatı], [Satış Fiyatı], [Kdv Oranı (%)] FROM STK_Stok")),
              QStringLiteral("VİDA-1|VİDA|AD|1.5|2.5|20"));
    // Only the name changes, so the code collides. The second write must neither add a row nor
    // pass as an update.
    k.adi = QStringLiteral("BAŞKA");
    EXPECT_EQ(STK_KartYaz(k), KartKayit::KodVar) << "Bu Kodda Bir Stok Var!";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STK_Stok")), 1);
    EXPECT_TRUE(STK_KodVar(QStringLiteral("VİDA-1")));
    EXPECT_FALSE(STK_KodVar(QStringLiteral("VİDA-2")));

    // The year file may carry the work table already; the moves below go into it either way.
    (void)mdlDatabaseAdo::DBCreateTable(year(), QStringLiteral("TMP_StkHareket"), QStringLiteral("RowID,LNG|KayıtID,LNG|Kod,TXT(25)"));
    for (const char *c : {"HAREKET", "SİHİRBAZ", "SAİR", "BOŞ"})
        card(QString::fromUtf8(c), QString::fromUtf8(c));
    // Three cards get one movement each, in three different tables; BOŞ gets none. A card counts
    // as used if a single one of those tables mentions its code.
    move(1, 5, QStringLiteral("HAREKET"), 0, 1);
    run(QStringLiteral("INSERT INTO TMP_StkHareket ( RowID, [KayıtID], Kod ) VALUES ( 1, 1, 'SİHİRBAZ' )"));
    sheet(1, QDate(2024, 3, 1));
    other(1, 1, QStringLiteral("SAİR"), 1, 4);
    struct Case {
        const char *code;
        KartSilme result;
        int left;
    } cases[] = {{"HAREKET", KartSilme::HareketVar, 1},
                 {"SİHİRBAZ", KartSilme::HareketVar, 1},
                 {"SAİR", KartSilme::HareketVar, 1},  // its lines would count on in the balance without a card
                 {"BOŞ", KartSilme::Silinebilir, 0}};
    for (const Case &c : cases) {
        const QString code = QString::fromUtf8(c.code);
        // Despite its name, the result Silinebilir means the card is already gone: the count for
        // BOŞ drops to 0 in the same call.
        EXPECT_EQ(STK_KartSil(code), c.result) << c.code;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STK_Stok WHERE Kodu = ?"), {code}), c.left) << c.code;
    }
}

TEST_P(StockWork, ACodeMoveTakesOnlyActiveVouchersAndSheetsInsideTheDates)
{
    card(QStringLiteral("A"), QStringLiteral("ESKİ"));
    card(QStringLiteral("B"), QStringLiteral("YENİ"));
    stockLine(1, 11, QDate(2024, 3, 10));
    stockLine(2, 12, QDate(2024, 8, 10));
    stockLine(3, 13, QDate(2024, 3, 12), false);
    move(1, 11, QStringLiteral("A"), 0, 5);
    move(2, 12, QStringLiteral("A"), 0, 6);
    move(3, 13, QStringLiteral("A"), 0, 7);
    // Opening stock has no voucher line and therefore no date to match, so a move by date range
    // leaves it alone.
    move(4, 0, QStringLiteral("A"), 0, 8, 0);
    sheet(1, QDate(2024, 3, 20));
    sheet(2, QDate(2024, 9, 1));
    other(1, 1, QStringLiteral("A"), 1, 1);
    other(2, 2, QStringLiteral("A"), 1, 2);
    const auto codes = [this] {
        return rows(QStringLiteral("SELECT RowID, Kod FROM STK_Hareket ORDER BY RowID")) + QStringLiteral(" / ") +
               rows(QStringLiteral("SELECT RowID, Kod FROM STK_SairHareket_Detay ORDER BY RowID"));
    };
    EXPECT_EQ(STK_StokTasi(QStringLiteral("A"), QStringLiteral("B"), qint32(day(2024, 10, 1)), qint32(day(2024, 12, 31))), 0)
        << "nothing lies in the range";
    EXPECT_EQ(codes(), QStringLiteral("1|A;2|A;3|A;4|A / 1|A;2|A"));
    EXPECT_EQ(STK_StokTasi(QStringLiteral("A"), QStringLiteral("B"), qint32(day(2024, 1, 1)), qint32(day(2024, 6, 30))), 2);
    EXPECT_EQ(codes(), QStringLiteral("1|B;2|A;3|A;4|A / 1|B;2|A"))
        << "August, the cancelled voucher, the opening stock and September keep their code";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STK_Stok")), 2) << "the source card stays";

    // The second statement failing leaves the first undone too.
    run(QStringLiteral("DROP TABLE STK_SairHareket_Detay"));
    year()->schemaChanged();
    // The range now spans the whole year, so the first statement reaches movement 2 of August. It
    // still reads A afterwards, which shows the update was rolled back with the failed one.
    EXPECT_EQ(STK_StokTasi(QStringLiteral("A"), QStringLiteral("B"), qint32(day(2024, 1, 1)), qint32(day(2024, 12, 31))), -1);
    EXPECT_EQ(rows(QStringLiteral("SELECT RowID, Kod FROM STK_Hareket ORDER BY RowID")), QStringLiteral("1|B;2|A;3|A;4|A"));
}

TEST_P(StockWork, TheMonthlyDetailRunsTheBalanceOverTheYear)
{
    card(QStringLiteral("S1"), QStringLiteral("VİDA"));
    // The running balance starts at 10 from the opening stock, rises to 15 in March, falls to 13
    // in May through the voucher and to 10 in July through the sheet.
    move(1, 0, QStringLiteral("S1"), 0, 10, 0);
    stockLine(1, 11, QDate(2024, 3, 10));
    stockLine(2, 12, QDate(2024, 5, 2));
    stockLine(3, 13, QDate(2024, 4, 2), false);
    move(2, 11, QStringLiteral("S1"), 0, 5);
    move(3, 12, QStringLiteral("S1"), 1, 2);
    move(4, 13, QStringLiteral("S1"), 0, 100);  // a cancelled voucher
    sheet(1, QDate(2024, 7, 20));
    other(1, 1, QStringLiteral("S1"), 1, 3);
    QList<StokDetaySatir> r;
    QString error;
    ASSERT_TRUE(STK_DetayDegerSatirlari(QStringLiteral(" S1 "), r, &error)) << error.toStdString();
    // One opening row and twelve months, so the index of a row equals its month number. Months
    // without movements are present too and repeat the balance.
    ASSERT_EQ(r.size(), 13);
    EXPECT_EQ(r.first().grup, QStringLiteral("(S1) VİDA"));
    EXPECT_EQ(r.first().ay, QStringLiteral("Dönembaşı"));
    EXPECT_EQ(r.at(1).ay, QStringLiteral("01-Ocak"));
    EXPECT_EQ(r.at(12).ay, QStringLiteral("12-Aralık"));
    QStringList running, monthly;
    for (const StokDetaySatir &s : r) {
        // devreden already includes the month's own movements: March, at index 3, shows 15 and not
        // the 10 it began with.
        running << QString::number(s.devreden);
        monthly << QStringLiteral("%1/%2").arg(s.giren).arg(s.cikan);
    }
    EXPECT_EQ(running.join(QLatin1Char(' ')), QStringLiteral("10 10 10 15 15 13 13 10 10 10 10 10 10"));
    EXPECT_EQ(monthly.join(QLatin1Char(' ')), QStringLiteral("10/0 0/0 0/0 5/0 0/0 0/2 0/0 0/3 0/0 0/0 0/0 0/0 0/0"))
        << "April's cancelled voucher is left out";
    // The day bounds follow the calendar of the year: February 2024 ends on the 29th.
    EXPECT_EQ(r.at(2).ilkGun, qint32(day(2024, 2, 1)));
    EXPECT_EQ(r.at(2).sonGun, qint32(day(2024, 2, 29)));
    EXPECT_EQ(STK_GrupKodu(r.first().grup), QStringLiteral("S1"));
    // In the exported text the rows are split at the dot character and the fields at the bar; the
    // group comes first, then the month and the figures.
    EXPECT_EQ(STK_DetayDegerMetni(r).split(QString::fromUtf8("·")).first(),
              QStringLiteral("(S1) VİDA|Dönembaşı|10|0|0|10|0|0"));

    // The list is refilled and not appended to, since its first row now belongs to the new code. A
    // code without a card still succeeds, with the not-found text as its name.
    ASSERT_TRUE(STK_DetayDegerSatirlari(QStringLiteral("KARTSIZ"), r));
    EXPECT_EQ(r.first().grup, QStringLiteral("(KARTSIZ) ·(Bulunamadı)·"));
    EXPECT_EQ(r.last().devreden, 0);
    EXPECT_FALSE(STK_DetayDegerSatirlari(QStringLiteral("  "), r)) << "an empty code opens nothing";
}

TEST_P(StockWork, TheLinkedTotalAndNewIdsOfTheMovementList)
{
    move(1, 5, QStringLiteral("S1"), 0, 1, 1, 10.004);
    move(2, 5, QStringLiteral("S1"), 0, 1, 1, 2.5);
    move(3, 6, QStringLiteral("S1"), 0, 1, 1, 99);
    other(1, 5, QStringLiteral("S1"), 0, 1, 7);
    struct Case {
        int source;
        qint32 link;
        double total;
    } cases[] = {{0, 5, 12.5}, {0, 7, 0}, {1, 5, 7}};
    // The source picks the table: 0 reads STK_Hareket, 1 the sheet lines. 10.004 + 2.5 comes back
    // as 12.5, in two decimals. Link 7 has no rows, which is a total of 0 with ok true and not an
    // error.
    for (const Case &c : cases) {
        bool ok = false;
        EXPECT_DOUBLE_EQ(STK_KayitToplam(c.source, c.link, ok, year()), c.total) << c.source << " " << c.link;
        EXPECT_TRUE(ok);
    }
    // Every new row its own id, whichever reservation serves the mode.
    for (auto [source, kind] : {std::pair{0, 0}, {0, 1}, {1, 0}}) {
        // The test inserts no row between the two calls, so the second id has to come out higher
        // without a stored row to count from.
        const qint32 a = STK_YeniHareketId(source, kind, year(), year());
        const qint32 b = STK_YeniHareketId(source, kind, year(), year());
        EXPECT_GT(a, 0) << source << kind;
        EXPECT_GT(b, a) << source << kind;
    }
}

TEST_P(StockWork, DeletingEveryMovementOfTheYearClearsTheLinesInOneStep)
{
    stockLine(1, 11, QDate(2024, 3, 10));
    stockLine(2, 12, QDate(2024, 5, 2), false);
    move(1, 11, QStringLiteral("S1"), 0, 5);
    move(2, 11, QStringLiteral("S2"), 0, 5);
    move(3, 0, QStringLiteral("S1"), 0, 10, 0);
    card(QStringLiteral("S1"), QStringLiteral("VİDA"));
    // The list: active vouchers only; the movements: only codes with a card.
    EXPECT_EQ(rows(STK_MuhSatirSql()).section(QLatin1Char('|'), 2, 2), QStringLiteral("11"));
    EXPECT_EQ(rows(STK_MuhHareketSql(), {11}), QStringLiteral("S1|VİDA|5|0|0"));

    // A failure of the second statement keeps the movements: a file with movements and no voucher lines.
    const qx::DbConnectionPtr bare = qx::DbConnection::create(root() + QStringLiteral("bare.wdb"), GetParam());
    ASSERT_TRUE(bare);
    // This file has the movement table but no MUH_YevmiyeDetay, so deleting the movements can
    // succeed while clearing the flags cannot. The count of 1 below proves that the deletion was
    // taken back.
    ASSERT_TRUE(mdlDatabaseAdo::DBCreateTable(bare, QStringLiteral("STK_Hareket"), QStringLiteral("RowID,LNG|Kod,TXT(25)")));
    run(bare, QStringLiteral("INSERT INTO STK_Hareket ( RowID, Kod ) VALUES ( 1, 'S1' )"));
    StkSilSonuc r;
    EXPECT_FALSE(STK_MuhHareketSil(r, nullptr, bare));
    EXPECT_EQ(value(bare, QStringLiteral("SELECT COUNT(*) FROM STK_Hareket")).toInt(), 1);

    // Unlike the list above, the deletion looks at neither voucher state nor card: S2, the opening
    // stock and the cancelled voucher's line are included.
    ASSERT_TRUE(STK_MuhHareketSil(r));
    EXPECT_EQ(r.hareket, 3) << "the opening stock (link 0) goes too";
    EXPECT_EQ(r.satir, 2) << "the cancelled voucher's line loses its flag as well";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STK_Hareket")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE Stok = True")), 0);
    EXPECT_EQ(rows(STK_MuhSatirSql()), QString());
}

TEST_P(StockWork, SheetsAreWrittenInTheCallersTransactionAndDeletedWithTheirLines)
{
    SairFis s;
    s.tarih = day(2024, 4, 1);
    s.aciklama = QStringLiteral("Sayım");
    {
        // The caller owns the transaction. STK_SairFisYaz must not commit by itself, or the header
        // would survive the rollback and the count below would be 1.
        ServiceDb::Transaction tx(year());
        ASSERT_TRUE(STK_SairFisYaz(s));
        EXPECT_GT(s.rowId, 0);
        tx.rollback();  // the lines window closed without confirming
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STK_SairHareket_Ana")), 0);
    // After the rollback rowId still names a sheet that no longer exists. Setting it to 0 makes
    // the next call insert; a non-zero id means update, as the second write of this sheet shows.
    s.rowId = 0;
    ASSERT_TRUE(STK_SairFisYaz(s));
    const qint32 first = s.rowId;
    s.aciklama = QStringLiteral("Düzeltme");
    ASSERT_TRUE(STK_SairFisYaz(s));
    EXPECT_EQ(s.rowId, first) << "an existing sheet is updated";
    SairFis back;
    ASSERT_TRUE(STK_SairFisOku(first, back));
    EXPECT_EQ(back.aciklama, QStringLiteral("Düzeltme"));
    EXPECT_EQ(back.tarih, day(2024, 4, 1));
    EXPECT_EQ(value(QStringLiteral("SELECT [Kaynak Program] FROM STK_SairHareket_Ana WHERE RowID = ?"), {first}).toInt(), 9);
    EXPECT_FALSE(STK_SairFisOku(first + 100, back));

    // A second sheet with its own line stands beside the first, to show that the deletion is
    // limited to the id given.
    sheet(first + 1, QDate(2024, 5, 1));
    card(QStringLiteral("S1"), QStringLiteral("VİDA"));
    other(1, first, QStringLiteral("S1"), 0, 1);
    other(2, first, QStringLiteral("KARTSIZ"), 0, 1);
    other(3, first + 1, QStringLiteral("S1"), 0, 2);
    EXPECT_EQ(rows(STK_SairSatirSql(), {first}), QStringLiteral("1|S1|VİDA|0|1|0|0")) << "a line without a card is not shown";
    ASSERT_TRUE(STK_SairFisSil(first));
    EXPECT_EQ(rows(QStringLiteral("SELECT RowID FROM STK_SairHareket_Ana")), QString::number(first + 1));
    EXPECT_EQ(rows(QStringLiteral("SELECT RowID FROM STK_SairHareket_Detay")), QStringLiteral("3"));
}

TEST_P(StockWork, TheSheetPrintoutSeesOnlyTheChosenSheets)
{
    for (qint32 id = 1; id <= 4; ++id)
        sheet(id, QDate(2024, 2, id));
    QString error;
    // Sheet 2 is left out on purpose: a plain range from 1 to 4 would show it. On failure the
    // returned path is empty and error holds the reason.
    const QString path = STK_SairRaporDb({1, 3, 4}, &error);
    ASSERT_FALSE(path.isEmpty()) << error.toStdString();
    MdlQuxorGenel::StockWorkDb work(qx::DbConnection::open(path, GetParam()), path);
    ASSERT_TRUE(work);
    const ServiceDb::Rows r =
        ServiceDb::query(work.connection(), QStringLiteral("SELECT RowID FROM RPR_StokSair ORDER BY RowID"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    QStringList ids;
    for (const QVariantList &row : r.rows)
        ids << row.value(0).toString();
    EXPECT_EQ(ids.join(QLatin1Char(',')), QStringLiteral("1,3,4"));
    // The printout needs the cards and the sheet lines as well, so both must be reachable through
    // the same connection as the sheets.
    for (const char *t : {"STK_Stok", "STK_SairHareket_Detay"})
        EXPECT_TRUE(mdlDatabaseAdo::DBTableExists(work.connection(), {QString::fromUtf8(t)})) << t;
}

QUXOR_ENGINE_SUITE(StockWork);

}  // namespace
