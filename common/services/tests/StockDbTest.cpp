/*
 * Checks stock quantities, average and FIFO costs, the carry-over to a new year and the SQL of the
 * movement detail. The fixture writes cards, vouchers and movements into the chosen year's
 * database through cn. The code under test gathers them into a temporary work database, whose
 * tables the tests read back as one line of text and compare. Several tests run twice, the second
 * time with a transaction open on the year, because the rows are then copied another way and must
 * give the same figures.
 */
#include "common/data/broker/mdlQuxorDB.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/MdlQuxorGenel_Stock.h"
#include "common/services/MdlQuxorGenel_StockReports.h"
#include "ServicesDbSupport.h"

#include <tuple>

using namespace MdlQuxorGenel;

// Readable texts in the failure messages.
namespace {

// One stock movement as test data, filled by position, so the order of the fields matters. Price
// and total are independent: a row may carry an amount without a quantity.
struct Move {
    const char *code;
    int ba;          // 0 in, 1 out
    double qty, price, total;
    int month, day;  // of 2024
    bool iade = false;
    int tip = 1;
    // False writes Kontrol 0 on the voucher, and the expected figures then leave the movement out.
    bool controlled = true;
};

class Stock : public ServicesDbTest
{
protected:
    void SetUp() override
    {
        ServicesDbTest::SetUp();
        // An ASSERT that fails in the base SetUp returns from that function only, so the outcome
        // has to be asked for before the database is used.
        if (HasFatalFailure() || IsSkipped())
            return;
        cn = mdlQuxorDB::puCn_ado(1);
        ASSERT_TRUE(cn);
    }
    void card(const QString &code, const QString &name = QStringLiteral("Kart"), const QString &unit = QStringLiteral("Adet"))
    {
        run(cn, QStringLiteral("INSERT INTO STK_Stok ( Kodu, [Adı], Birim ) VALUES ( ?, ?, ? )"), {code, name, unit});
    }
    // One voucher with one line per movement.
    void move(const Move &m)
    {
        // One number serves as RowID in the three tables and as the link between them, so the
        // first movement of a test is 101 with document number E101.
        ++id;
        run(cn, QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, Tarih, [Fiş Tipi] ) VALUES ( ?, ?, ?, 4 )"),
            {id, m.controlled ? -1 : 0, svctest::day(2024, m.month, m.day)});
        run(cn, QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Evrak No], BA ) VALUES ( ?, ?, ?, 0 )"),
            {id, id, QStringLiteral("E%1").arg(id)});
        run(cn,
            QStringLiteral("INSERT INTO STK_Hareket ( RowID, [KayıtId], Kod, BA, Miktar, [Birim Fiyat], [Toplam Tutar], "
                           "[İade], Tip ) VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ? )"),
            {id, id, QString::fromUtf8(m.code), m.ba, m.qty, m.price, m.total, m.iade ? -1 : 0, m.tip});
    }
    // An opening line belongs to no voucher: its KayıtId is 0 and it has no date of its own.
    void opening(const QString &code, double qty, double price)
    {
        ++id;
        run(cn,
            QStringLiteral("INSERT INTO STK_Hareket ( RowID, [KayıtId], Kod, BA, Miktar, [Birim Fiyat], [Toplam Tutar] ) "
                           "VALUES ( ?, 0, ?, 0, ?, ?, ? )"),
            {id, code, qty, price, qty * price});
    }
    // Goes to the separate tables for other movements, dated the first of the month and without a
    // price.
    void other(const QString &code, int ba, double qty, int month)
    {
        ++id;
        run(cn, QStringLiteral("INSERT INTO STK_SairHareket_Ana ( RowID, Tarih, [Açıklama] ) VALUES ( ?, ?, 'Sayım' )"),
            {id, svctest::day(2024, month, 1)});
        run(cn, QStringLiteral("INSERT INTO STK_SairHareket_Detay ( RowID, [KayıtID], Kod, BA, Miktar ) VALUES ( ?, ?, ?, ?, ? )"),
            {id, id, code, ba, qty});
    }
    // Turns a result into one string: cells joined by "|", rows by ";", NULL as "-", text as it is
    // and anything else as a number with up to ten digits. Two rows may read "A|12;B|-". The query
    // needs an ORDER BY if it can return several rows.
    QString state(const ServiceDb::Connection &tmp, const QString &sql)
    {
        const ServiceDb::Rows r = ServiceDb::query(tmp, sql);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        QStringList out;
        for (const QVariantList &row : r.rows) {
            QStringList cells;
            for (const QVariant &v : row)
                cells << (v.isNull()                           ? QStringLiteral("-")
                          : v.typeId() == QMetaType::QString ? v.toString()
                                                             : QString::number(v.toDouble(), 'g', 10));
            out << cells.join(u'|');
        }
        return out.join(u';');
    }
    // The order in the text is code, in, out, remaining, average cost, total cost.
    QString drm(const ServiceDb::Connection &tmp)
    {
        return state(tmp, QStringLiteral("SELECT Kodu, [Giren Toplam], [Çıkan Toplam], [Stokta Kalan], [Ortalama Maliyet], "
                                         "[Maliyet Toplamı] FROM STK_Rpr_DrmEnv ORDER BY Kodu"));
    }
    // Gathers the movements up to the given day of 2024 without costing them. The path comes back
    // through the first argument and goes with the connection into StockWorkDb, whose release()
    // removes the database.
    StockWorkDb build(int month, int day)
    {
        QString path, error;
        ServiceDb::Connection tmp = gf_ado_stokCN(path, ServiceDb::DbRef(), QDate(2024, month, day), &error);
        EXPECT_TRUE(tmp) << error.toStdString();
        return StockWorkDb(tmp, path);
    }

    ServiceDb::Connection cn;
    // Starts high so that a test can give its own vouchers small numbers, such as 5, 7 and 8,
    // without a clash.
    int id = 100;
};

TEST_P(Stock, StateGathersControlledEntriesUpToTheDate)
{
    for (const char *c : {"A", "B", "C'D", "E"})
        card(QString::fromUtf8(c));
    opening(QStringLiteral("A"), 2, 4);
    move({"A", 0, 10, 5, 50, 2, 1});
    move({"A", 1, 3, 9, 27, 3, 1});
    move({"A", 0, 99, 1, 99, 3, 1, false, 1, false});  // not controlled
    move({"A", 0, 50, 1, 50, 8, 1});                   // after the date
    move({"B", 0, 1, 1, 1, 2, 1});
    move({"B", 1, 4, 1, 4, 3, 1});                     // sold more than bought
    move({"C'D", 0, 7.12346, 1, 7, 2, 1});             // apostrophe in the code
    move({"X", 0, 5, 1, 5, 2, 1});                     // no card
    other(QStringLiteral("A"), 1, 1, 4);
    other(QStringLiteral("A"), 0, 9, 9);               // after the date

    StockWorkDb w = build(6, 30);
    ASSERT_TRUE(w);
    // A has 2 + 10 = 12 in and 3 + 1 = 4 out, so 8 remain. B stays at -3 instead of being cut to
    // zero, 7.12346 is rounded to four decimals, and E appears with zeros although nothing moved.
    EXPECT_EQ(drm(w.connection()), QStringLiteral("A|12|4|8|0|0;B|1|4|-3|0|0;C'D|7.1235|0|7.1235|0|0;E|0|0|0|0|0"));
    // The six are the opening line, two movements each of A and B, and one of C'D.
    EXPECT_EQ(state(w.connection(), QStringLiteral("SELECT Kaynak, COUNT(*) FROM Stk_Hareket_Temp GROUP BY Kaynak ORDER BY Kaynak")),
              QStringLiteral("Muhasebe|6;Sair Hareket|1"))
        << "opening stock joins the opening line, the card-less code is left out";
    EXPECT_EQ(state(w.connection(), QStringLiteral("SELECT Tarih FROM Stk_Hareket_Temp WHERE ( Miktar = 2 )")),
              QString::number(svctest::day(2024, 1, 1)))
        << "opening stock is dated on the opening voucher";
    // Taken before release(), since the check below needs the path afterwards.
    const QString path = w.path();
    w.release();
    EXPECT_FALSE(qx::DbConnection::open(path, GetParam())) << "the temporary database is gone";
}

// The work file's copies of the year's tables, made by the engine where it
// can and through the client while a transaction is open on the year: the
// same rows with their empty fields and texts either way; the engine's copy
// has the columns of the year's table (the client's has the types its rows
// read as).
TEST_P(Stock, TheWorkFileCopiesTheYearsRowsWhicheverWayTheyGo)
{
    card(QStringLiteral("A"));
    move({"A", 0, 10, 5, 50, 2, 1});
    move({"A", 1, 3, 9, 27, 3, 1});
    move({"A", 0, 1, 1, 1, 9, 1});  // after the date: not copied
    // Row 102 gets quotes inside a text and an emptied field, the values a copy made through the
    // client could alter.
    run(cn, QStringLiteral("UPDATE MUH_YevmiyeDetay SET [Açıklama] = 'Şişe ''özel''', [Evrak No] = NULL WHERE RowID = 102"));
    const QString lines = QStringLiteral("SELECT RowID, YevmiyeRowID, [Evrak No], [Açıklama], BA FROM MUH_YevmiyeDetay "
                                         "WHERE RowID > 0 ORDER BY RowID");
    const QString expected = QStringLiteral("101|101|E101|-|0;102|102|-|Şişe 'özel'|0");
    QString dateFilter, voucherFilter;
    puMuhMacDacWhere4dates(QVariant(), svctest::day(2024, 6, 30), dateFilter, voucherFilter);
    for (const bool inTransaction : {false, true}) {
        if (inTransaction)
            ASSERT_TRUE(cn->begin());
        // STK_Hareket is named as a whole table and keeps its three rows, while the voucher lines
        // come from a filtered SELECT and are two.
        const QString path = mdlQuxorDB::puStkRprTmpFilename_str(
            cn, {{nullptr, QString(), QStringLiteral("STK_Hareket"), QStringLiteral("STK_Hareket")},
                 {nullptr, QString(), QStringLiteral("SELECT * FROM MUH_YevmiyeDetay WHERE ") + voucherFilter,
                  QStringLiteral("MUH_YevmiyeDetay")}});
        ASSERT_FALSE(path.isEmpty()) << inTransaction;
        StockWorkDb w(qx::DbConnection::open(path, GetParam()), path);
        ASSERT_TRUE(w) << inTransaction;
        EXPECT_EQ(state(w.connection(), lines), expected) << inTransaction;
        EXPECT_EQ(state(w.connection(), QStringLiteral("SELECT COUNT(*) FROM STK_Hareket")), QStringLiteral("3")) << inTransaction;
        const qx::DbTableInfo *year = cn->tableInfo(QStringLiteral("MUH_YevmiyeDetay"));
        const qx::DbTableInfo *copy = w.connection()->tableInfo(QStringLiteral("MUH_YevmiyeDetay"));
        ASSERT_TRUE(year && copy);
        // Stops here if the counts differ, because the loop indexes both lists.
        ASSERT_EQ(copy->columns.size(), year->columns.size());
        for (size_t i = 0; i < year->columns.size(); ++i) {
            EXPECT_EQ(copy->columns[i].name, year->columns[i].name);
            if (!inTransaction) {
                EXPECT_EQ(copy->columns[i].logicalType, year->columns[i].logicalType) << year->columns[i].name.toStdString();
            }
        }
        w.release();
        // The test rows were written before begin(), so the rollback does not take them away.
        if (inTransaction)
            ASSERT_TRUE(cn->rollback());
    }
}

// The inventory is read by the engine from the year's tables, by average
// cost from the sources' sums alone; the movement table (every other use)
// and a transaction open on the year (its rows read through it, copied)
// give the same figures. Returns count in the quantities, not in the cost;
// a code typed in another case is its card's; a card without movements,
// one sold out, and codes without a card stay as they are.
TEST_P(Stock, TheInventoryIsTheSameReadFromTheSumsTheMovementsOrACopy)
{
    card(QStringLiteral("A"), QStringLiteral("Vida"));
    card(QStringLiteral("B"), QStringLiteral("Un"), QStringLiteral("Kg"));
    card(QStringLiteral("C"), QStringLiteral("Boş"));
    card(QStringLiteral("D"), QStringLiteral("Biten"), QStringLiteral("Koli"));
    opening(QStringLiteral("A"), 2, 4);
    move({"A", 0, 10, 5, 50, 2, 1});
    move({"A", 1, 3, 9, 27, 3, 1});
    move({"A", 0, 1, 20, 20, 3, 5, true});             // a return
    move({"a", 0, 4, 6, 24, 4, 1});                    // the card's code in lower case
    move({"A", 0, 99, 1, 99, 3, 1, false, 1, false});  // not controlled
    move({"A", 0, 50, 1, 50, 8, 1});                   // after the date
    move({"B", 0, 2.5, 3, 7.5, 2, 1});
    move({"B", 1, 0.5, 3, 1.5, 3, 1});
    other(QStringLiteral("B"), 0, 1, 5);
    move({"D", 0, 5, 2, 10, 2, 1});
    move({"D", 1, 5, 3, 15, 5, 1});
    move({"X", 0, 5, 1, 5, 2, 1});                     // no card
    // A has 2 + 10 + 1 + 4 = 17 in. Its cost leaves the return out: (8 + 50 + 24) / 16 = 5.125,
    // times 14 remaining is 71.75. B's other movement has no price but counts in the quantity: 7.5
    // / 3.5 = 2.1429, and the total 6.43 comes from the unrounded cost.
    const QString expected = QStringLiteral("A|Vida|Adet|17|3|14|5.125|71.75;B|Un|Kg|3.5|0.5|3|2.1429|6.43;"
                                            "C|Boş|Adet|0|0|0|0|0;D|Biten|Koli|5|5|0|0|0");
    const QString sql = QStringLiteral("SELECT Kodu, [Adı], Birim, [Giren Toplam], [Çıkan Toplam], [Stokta Kalan], "
                                       "[Ortalama Maliyet], [Maliyet Toplamı] FROM STK_Rpr_DrmEnv ORDER BY Kodu");
    const qint32 day = qint32(svctest::day(2024, 6, 30));
    for (const bool inTransaction : {false, true}) {
        if (inTransaction)
            ASSERT_TRUE(cn->begin());
        for (const int kind : {1, 3}) {  // kind 3 costs a card at a time from the movements
            SCOPED_TRACE(testing::Message() << "transaction " << inTransaction << ", kind " << kind);
            QString error;
            StockWorkDb w = stockInventory(day, kind, MaliyetOrtalama, &error);
            ASSERT_TRUE(w) << error.toStdString();
            EXPECT_EQ(state(w.connection(), sql), expected);
            // The inventory must neither end the caller's transaction nor leave one of its own
            // open.
            EXPECT_EQ(cn->depth(), inTransaction ? 1 : 0) << "the year's transaction is left as it was";
        }
        if (inTransaction)
            ASSERT_TRUE(cn->rollback());
    }
    // Quantities only: nothing costed.
    QString error;
    // Kind 0 gives the same quantities and leaves both cost columns at zero.
    StockWorkDb w = stockInventory(day, 0, MaliyetOrtalama, &error);
    ASSERT_TRUE(w) << error.toStdString();
    EXPECT_EQ(drm(w.connection()), QStringLiteral("A|17|3|14|0|0;B|3.5|0.5|3|0|0;C|0|0|0|0|0;D|5|5|0|0|0"));
}

// Opening stock takes the date of the first controlled opening voucher up
// to the date, read the same from the year and from a copy.
TEST_P(Stock, OpeningStockIsDatedOnTheFirstOpeningVoucher)
{
    card(QStringLiteral("A"));
    opening(QStringLiteral("A"), 2, 4);
    // First means the lowest RowID, not the earliest date: voucher 7 of 3 January wins over
    // voucher 8 of 2 January. Voucher 5 has both the lowest number and the earliest date but is
    // not controlled.
    for (const auto &[id, controlled, dayOf] : {std::tuple{7, -1, 3}, std::tuple{8, -1, 2}, std::tuple{5, 0, 1}})
        run(cn, QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, Tarih, [Fiş Tipi] ) VALUES ( ?, ?, ?, 1 )"),
            {id, controlled, svctest::day(2024, 1, dayOf)});
    for (const bool inTransaction : {false, true}) {
        if (inTransaction)
            ASSERT_TRUE(cn->begin());
        StockWorkDb w = build(6, 30);
        ASSERT_TRUE(w);
        EXPECT_EQ(state(w.connection(), QStringLiteral("SELECT Tarih, [Evrak No], [Açıklama], Miktar FROM Stk_Hareket_Temp")),
                  QStringLiteral("%1|----------|Dönembaşı|2").arg(svctest::day(2024, 1, 3)))
            << inTransaction << ": voucher 5 is not controlled, 7 comes before 8";
        w.release();
        if (inTransaction)
            ASSERT_TRUE(cn->rollback());
    }
}

// One costing with its expected result. The remaining quantity is handed to the calculation as it
// stands and need not agree with the movements.
struct CostCase {
    const char *name;
    std::vector<Move> moves;
    // 0 is average and 1 is FIFO; the last case passes 7 to show that an unknown method costs 0.
    int method;
    double remaining;
    int month, day;   // the date limit
    double cost;
    int layers;       // STK_Enflasyon rows
};

// Reuses the helpers of Stock under a suite name of its own, which is registered separately at the
// end.
class StockCost : public Stock
{
};

TEST_P(StockCost, AverageAndFifoOnATableOfCases)
{
    // Average: (50 + 70) / 20 = 6, the sale not counted. FIFO takes the newest purchases first:
    // for 5 remaining, 3 at 10 and 2 at 8 make 46, so 9.2 from two layers. The row with amount 2
    // and no quantity adds to that: 48 / 5 = 9.6 with three layers. When purchases fall short, the
    // cost is divided by what they cover: 24 / 4 = 6, not 24 / 10.
    const std::vector<CostCase> cases = {
        {"average", {{"S", 0, 10, 5, 50, 1, 5}, {"S", 0, 10, 7, 70, 2, 5}, {"S", 1, 8, 9, 72, 3, 5}}, 0, 12, 12, 31, 6, 0},
        {"fifo", {{"S", 0, 10, 5, 50, 1, 5}, {"S", 0, 4, 8, 32, 2, 5}, {"S", 0, 3, 10, 30, 3, 5}}, 1, 5, 12, 31, 9.2, 2},
        {"fifo cost row before the completing purchase",
         {{"S", 0, 10, 5, 50, 1, 5}, {"S", 0, 0, 0, 2, 2, 1}, {"S", 0, 4, 8, 32, 2, 5}, {"S", 0, 3, 10, 30, 3, 5}},
         1, 5, 12, 31, 9.6, 3},
        {"returns left out (average)", {{"S", 0, 10, 5, 50, 1, 5}, {"S", 0, 10, 1, 10, 2, 5, true}}, 0, 4, 12, 31, 5, 0},
        {"returns left out (fifo)", {{"S", 0, 10, 5, 50, 1, 5}, {"S", 0, 10, 1, 10, 2, 5, true}}, 1, 4, 12, 31, 5, 1},
        {"no purchases", {{"S", 1, 3, 5, 15, 1, 5}}, 1, 2, 12, 31, 0, 0},
        {"no purchases (average)", {{"S", 1, 3, 5, 15, 1, 5}}, 0, 2, 12, 31, 0, 0},
        {"date limit", {{"S", 0, 10, 5, 50, 1, 5}, {"S", 0, 10, 7, 70, 6, 5}}, 0, 5, 3, 31, 5, 0},
        {"purchases do not cover the remaining quantity", {{"S", 0, 2, 5, 10, 1, 5}, {"S", 0, 2, 7, 14, 2, 5}}, 1, 10, 12,
         31, 6, 2},
        {"nothing remaining", {{"S", 0, 10, 5, 50, 1, 5}}, 1, 0, 12, 31, 0, 0},
        {"negative remaining", {{"S", 0, 10, 5, 50, 1, 5}}, 1, -2, 12, 31, 0, 0},
        {"unknown method", {{"S", 0, 10, 5, 50, 1, 5}}, 7, 2, 12, 31, 0, 0},
    };
    card(QStringLiteral("S"));
    for (const CostCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case uses code S, so the movements of the case before have to go first.
        run(cn, QStringLiteral("DELETE FROM STK_Hareket"));
        for (const Move &m : c.moves)
            move(m);
        // The work database reaches to the end of the year; the case's own date limit is applied
        // by the calculation below.
        StockWorkDb w = build(12, 31);
        ASSERT_TRUE(w);
        const std::optional<double> cost = STK_MaliyetHesapla(QStringLiteral("S"), QDate(2024, c.month, c.day), c.method,
                                                              c.remaining, w.connection(), w.connection());
        // An empty result means failure, which is not the same as the valid cost 0 of several
        // cases.
        ASSERT_TRUE(cost);
        EXPECT_DOUBLE_EQ(*cost, c.cost);
        // Average costing writes no layers. The work database is new each turn, so the count
        // belongs to this case.
        EXPECT_EQ(count(w.connection(), QStringLiteral("SELECT COUNT(*) FROM STK_Enflasyon")), c.layers);
    }
}

TEST_P(StockCost, FifoLayersAreTheNewestPurchases)
{
    card(QStringLiteral("S"));
    for (const Move &m : std::vector<Move>{{"S", 0, 10, 5, 50, 1, 5}, {"S", 0, 4, 8, 32, 2, 5}, {"S", 0, 3, 10, 30, 3, 5},
                                           {"S", 1, 12, 12, 144, 4, 5}})
        move(m);
    // Kinds 1 and 3 reach the same cost, but only kind 3 leaves its layers in STK_Enflasyon.
    for (const int kind : {0, 1, 3}) {
        SCOPED_TRACE(kind);
        QString error;
        StockWorkDb w = stockInventory(qint32(svctest::day(2024, 12, 31)), kind, MaliyetFifo, &error);
        ASSERT_TRUE(w) << error.toStdString();
        // 17 in less 12 out leaves 5, costed at 3 x 10 + 2 x 8 = 46. The sale at 12 has no
        // influence on the cost.
        EXPECT_EQ(drm(w.connection()), kind == 0 ? QStringLiteral("S|17|12|5|0|0") : QStringLiteral("S|17|12|5|9.2|46"));
        EXPECT_EQ(state(w.connection(), QStringLiteral("SELECT [Stok Kodu], Miktar, [Birim Fiyat], [Maliyet Toplamı] "
                                                       "FROM STK_Enflasyon ORDER BY Tarih")),
                  kind == 3 ? QStringLiteral("S|2|8|16;S|3|10|30") : QString());
    }
}

TEST_P(StockCost, InventoryValuesAreRoundedToCents)
{
    card(QStringLiteral("R"));
    // Two pieces for 5.33 give an average of exactly 2.665, a half cent once one piece is left.
    // Rounding halves to the even digit would give 2.66.
    move({"R", 0, 2, 2.665, 5.33, 1, 5});
    move({"R", 1, 1, 3, 3, 2, 5});
    QString error;
    StockWorkDb w = stockInventory(qint32(svctest::day(2024, 12, 31)), 1, MaliyetOrtalama, &error);
    ASSERT_TRUE(w) << error.toStdString();
    // 1 remaining at 2.665: the half cent goes up, as every amount of the program.
    EXPECT_EQ(drm(w.connection()), QStringLiteral("R|2|1|1|2.665|2.67"));
}

TEST_P(StockCost, CarryOverCostsThePreviousYear)
{
    card(QStringLiteral("S"));
    move({"S", 0, 10, 5, 50, 1, 5});
    move({"S", 0, 10, 7, 70, 2, 5});
    move({"S", 1, 8, 9, 72, 3, 5});
    setFirmValues(std::make_shared<FirmValues>());
    // The carry-over takes no method argument; the firm's setting supplies it, here 0 for average.
    firmValues()->setValue(QStringLiteral("Stok Maliyet Yöntemi"), 0);
    const QString previous = yearFile(3, QStringLiteral("ABC"), 2024);
    // The chosen file and the working year both move to 2025, while the movements lie in the 2024
    // file passed by path.
    choose(3, QStringLiteral("ABC"), 2025);
    mdlQuxorDB::puYilSet(2025);
    QString error;
    StockWorkDb w = STK_Devir(previous, &error);
    ASSERT_TRUE(w) << error.toStdString();
    // 20 in less 8 out leaves 12 at (50 + 70) / 20 = 6. The carry-over fills the unit cost but
    // leaves the total at 0.
    EXPECT_EQ(drm(w.connection()), QStringLiteral("S|20|8|12|6|0"));
}

// Needs no database, so it is a plain TEST that runs once and not per engine.
TEST(StockDetail, TypesDatesAndCodeOfTheMovementDetail)
{
    // Bit 1 selects Tip 0 and bit 2 selects Tip 1; 3 selects both and 0 adds no type condition.
    // Each fragment ends in the ORDER that must follow, so an extra condition in between would
    // fail the match.
    struct Case {
        int bits;
        const char *code;
        const char *filter;
        int params;
    } const cases[] = {
        {0, "", "WHERE ( Tarih >= ? ) ORDER BY", 1},
        {1, "", "AND ( Tip IN ( 0 ) ) ORDER", 1},
        {2, " K'1 ", "AND ( Tip IN ( 1 ) ) AND ( Kod = ? ) ORDER", 2},
        {3, "", "AND ( Tip IN ( 0, 1 ) ) ORDER", 1},
    };
    for (const Case &c : cases) {
        QVariantList params;
        const QString sql = stockDetailSql(45000, c.bits, QString::fromUtf8(c.code), params);
        EXPECT_TRUE(sql.contains(QString::fromUtf8(c.filter))) << sql.toStdString();
        // Stops before at(1) is read from a list that is too short.
        ASSERT_EQ(params.size(), c.params);
        if (c.params == 2)
            EXPECT_EQ(params.at(1).toString(), QStringLiteral("K'1")) << "the code is bound, trimmed";
    }
    // Sets the period window that stockDetailDates() works against. A start before it is raised to
    // 1 January, and an end of 0 becomes 31 December.
    MinMaxDateApply(svctest::day(2024, 1, 1), svctest::day(2024, 12, 31), QVariant());
    qint32 first = qint32(svctest::day(2023, 5, 1)), second = 0;
    stockDetailDates(first, second);
    EXPECT_EQ(first, qint32(svctest::day(2024, 1, 1)));
    EXPECT_EQ(second, qint32(svctest::day(2024, 12, 31)));
    // Dates inside the window come back unchanged.
    first = qint32(svctest::day(2024, 3, 1));
    second = qint32(svctest::day(2024, 4, 1));
    stockDetailDates(first, second);
    EXPECT_EQ(first, qint32(svctest::day(2024, 3, 1)));
    EXPECT_EQ(second, qint32(svctest::day(2024, 4, 1)));
    // The window is shared state and would otherwise limit the dates of later tests.
    MinMaxDateClear();
}

// Supplies the engine that GetParam() returns; the TEST_P bodies do not run without it.
QUXOR_ENGINE_SUITE(Stock);
QUXOR_ENGINE_SUITE(StockCost);

}  // namespace
