// The freelance ledger's account summary on both engines, figures worked by
// hand: the deductible expenses and their floor, profit and loss, the mode-2
// result, the rows that never count, the quarter's span, the grid's array
// and its bracketed figures, and the rows listed behind each figure.

#include "smd/core/SmdGecici.h"
#include "smd/core/SmdHesapOzet.h"

#include "common/data/DbStatements.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "testing/fixtures/EngineTest.h"

using namespace SmdHesapOzet;

namespace {

// The helpers write rows straight into the two book tables, so each test states its bookings in a
// few calls and then checks only what the summary functions make of them. Everything is booked in
// 2017, the one year set up for the taxpayer.
class SmdHesapOzetTest : public quxor::testing::EngineTest
{
protected:
    Taxpayers taxpayers() const override { return {{5, QStringLiteral("SMD"), 2017}}; }

public:
    // Kontrol is stored as -1 for a row that counts and 0 for a cancelled one, and the date as a
    // day number. The default date lies in the first quarter, so undated calls fall within every
    // quarter's cumulative span.
    void gider(int kind, double amount, QDate d = QDate(2017, 2, 1), bool kontrol = true)
    {
        run("INSERT INTO SMD_Gider ( RowID, Kontrol, Tarih, [Evrak Tipi], Giderler, [Açıklama] ) VALUES ( ?, ?, ?, ?, ?, 'g' )",
            {++id_, kontrol ? -1 : 0, qx::dayNumber(d), kind, amount});
    }
    void gelir(int kind, double amount, QDate d = QDate(2017, 2, 1), bool kontrol = true, double stopaj = 0)
    {
        run("INSERT INTO SMD_Gelir ( RowID, Kontrol, Tarih, [Evrak Tipi], [Brüt Tutar], [Stopaj Tutar], [Açıklama] ) "
            "VALUES ( ?, ?, ?, ?, ?, ?, 'i' )",
            {++id_, kontrol ? -1 : 0, qx::dayNumber(d), kind, amount, stopaj});
    }
    // EXPECT is used because ASSERT needs a void function. After a failure the test goes on with
    // whatever the call left in the struct.
    Ozet ozet(QDate d = QDate(2017, 12, 31))
    {
        Ozet o;
        QString error;
        EXPECT_TRUE(ozetHesapla(year(), qint32(qx::dayNumber(d)), &o, &error)) << error.toStdString();
        return o;
    }
    // Raised before use, so the first row gets 1. Both tables share the counter, and emptying them
    // does not reset it.
    int id_ = 0;
};

TEST_P(SmdHesapOzetTest, TheFiguresOfTheBooksUpToADate)
{
    // The lambdas capture nothing and get the fixture as an argument, so a case can be filled
    // again after the loop.
    const struct {
        const char *what;
        std::function<void(SmdHesapOzetTest &)> fill;
        double indirilecek, hasilat, kar, zarar, mode2;
    } cases[] = {
        {"the worked example",
         [](SmdHesapOzetTest &t) {
             // Kind 13 is booked among the general expenses and taken off again as non-deductible,
             // kind 12 is depreciation and kind 15 a return that lowers the expenses: 10000 + 1500
             // - 1500 + 2000 - 300 = 11700, and 20000 - 11700 leaves 8300.
             t.gider(1, 10000);
             t.gider(13, 1500);
             t.gider(12, 2000);
             t.gelir(15, 300);
             t.gelir(14, 20000);
         },
         11700, 20000, 8300, 0, 8300},
        {"returns above every expense floor at 0",
         [](SmdHesapOzetTest &t) {
             // 100 - 900 would be -800. Without the floor the profit would come out as 1800
             // instead of 1000.
             t.gider(1, 100);
             t.gelir(15, 900);
             t.gelir(14, 1000);
         },
         0, 1000, 1000, 0, 1000},
        {"a loss",
         [](SmdHesapOzetTest &t) {
             // The loss is held as a positive 2000 in its own field with the profit at 0, while
             // mode 2 gives one signed figure, -2000.
             t.gider(1, 7000);
             t.gelir(19, 5000);
         },
         7000, 5000, 0, 2000, -2000},
        {"cancelled, later and withholding-only rows never count",
         [](SmdHesapOzetTest &t) {
             t.gider(1, 500, QDate(2017, 2, 1), false);
             t.gelir(14, 800, QDate(2017, 2, 1), false);
             t.gider(1, 50);
             // This row is not cancelled, yet its gross 700 stays out of the revenue because of
             // kind 16. Only the expense of 50 is left, hence a loss of 50.
             t.gelir(16, 700, QDate(2017, 2, 1), true, 70);
         },
         50, 0, 0, 50, -50},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one year database, so rows left from the case before would add to the
        // next one's sums.
        run("DELETE FROM SMD_Gider");
        run("DELETE FROM SMD_Gelir");
        c.fill(*this);
        const Ozet o = ozet();
        EXPECT_DOUBLE_EQ(o.indirilecekGider, c.indirilecek);
        EXPECT_DOUBLE_EQ(o.hasilat, c.hasilat);
        EXPECT_DOUBLE_EQ(o.kar, c.kar);
        EXPECT_DOUBLE_EQ(o.zarar, c.zarar);
        // Starts at 1, which no case expects, so a call that leaves it untouched cannot pass.
        double result = 1;
        Cikti out;
        QString error;
        ASSERT_TRUE(SMDHesapOzet(2, QString(), nullptr, &result, &out, &error, year())) << error.toStdString();
        EXPECT_DOUBLE_EQ(result, c.mode2) << "an empty date sums the whole year";
        EXPECT_DOUBLE_EQ(out.kar, c.kar);
        EXPECT_DOUBLE_EQ(out.zarar, c.zarar);
        // TOPLAM is the same on both sides.
        const Dizi d = ozetDizisi(o);
        // Profit fills up the expense side and loss the revenue side: 11700 + 8300 against 20000,
        // or 7000 against 5000 + 2000.
        EXPECT_DOUBLE_EQ(d[8][1].toDouble(), d[8][4].toDouble());
    }
    // The worked example's grid and out-values.
    run("DELETE FROM SMD_Gider");
    run("DELETE FROM SMD_Gelir");
    cases[0].fill(*this);
    gelir(16, 0, QDate(2017, 3, 1), true, 250);  // withholding alone
    Dizi d;
    double result = 0;
    Cikti out;
    QString error;
    ASSERT_TRUE(SMDHesapOzet(0, QStringLiteral("31.12.2017"), &d, &result, &out, &error, year())) << error.toStdString();
    EXPECT_EQ(result, 0) << "mode 0 fills the array only";
    ASSERT_EQ(d.size(), kSatir);
    // Row and column count from 1 and point at the label; the figure stands one column to its
    // right. So {7, 4} reads its label from d[6][3] and its value from d[6][4]. A null label is
    // not compared.
    const struct {
        int row, col;
        const char *label;
        double value;
    } cells[] = {{1, 1, "İndirilecek Giderler", 11700}, {2, 1, "   Genel Giderler", 11500},
                 {3, 1, "   K. K. Edilm. Giderler (-)", -1500}, {4, 1, "   Amortisman Giderleri", 2000},
                 {5, 1, "   Alış İadeler (-)", -300}, {7, 1, "Kar", 8300}, {9, 1, "TOPLAM", 20000},
                 {1, 4, "G. Safi Hasılat", 20000}, {2, 4, "   S.Meslek Gelirleri", 20000}, {3, 4, "   Diğer Gelirler", 0},
                 {7, 4, "Zarar", 0}, {9, 4, nullptr, 20000}};
    for (const auto &c : cells) {
        SCOPED_TRACE(std::to_string(c.row) + "/" + std::to_string(c.col));
        if (c.label)
            EXPECT_EQ(d[c.row - 1][c.col - 1].toString(), QString::fromUtf8(c.label));
        EXPECT_DOUBLE_EQ(d[c.row - 1][c.col].toDouble(), c.value);
    }
    for (int empty : {6, 8, 10, 11})
        EXPECT_TRUE(qx::isEmptyOrNull(d[empty - 1][0]) && qx::isEmptyOrNull(d[empty - 1][1])) << empty;
    // Negative figures lose their minus sign and go in brackets, with a dot for thousands and a
    // comma for decimals.
    EXPECT_EQ(tutarMetni(d[2][1]), "(1.500,00)");
    EXPECT_EQ(tutarMetni(d[4][1]), "(300,00)");
    EXPECT_EQ(tutarMetni(d[0][1]), "11.700,00");
    EXPECT_DOUBLE_EQ(out.indirilecekGider, 11700);
    EXPECT_DOUBLE_EQ(out.hasilat, 20000);
    EXPECT_DOUBLE_EQ(out.stopaj, 250);
    EXPECT_DOUBLE_EQ(out.amortisman, 2000);
    EXPECT_DOUBLE_EQ(out.eksiKkeg, -1500);
}

TEST_P(SmdHesapOzetTest, AQuarterSumsFromTheFirstOfJanuaryToItsLastDay)
{
    const QVector<Ceyrek> q = donemler(2017);
    ASSERT_EQ(q.size(), 4);
    EXPECT_EQ(q[2].ilk, QDate(2017, 1, 1));
    EXPECT_EQ(q[2].son, QDate(2017, 9, 30));
    EXPECT_EQ(q[2].metin, "01.01.2017 - 30.09.2017");
    // The amounts differ so that a wrong sum names its row: 700 would mean 1 October was counted,
    // 200 that 1 January was lost.
    gelir(14, 100, QDate(2017, 1, 1));
    gelir(14, 200, QDate(2017, 9, 30));
    gelir(14, 400, QDate(2017, 10, 1));
    EXPECT_DOUBLE_EQ(ozet(q[2].son).hasilat, 300);
    double result = 0;
    QString error;
    ASSERT_TRUE(SMDHesapOzet(2, QStringLiteral("30.09.2017"), nullptr, &result, nullptr, &error, year()));
    EXPECT_DOUBLE_EQ(result, 300);
    EXPECT_FALSE(SMDHesapOzet(2, QStringLiteral("31.02.2017"), nullptr, &result, nullptr, &error, year()))
        << "an impossible date is a failure, not a sum";
}

TEST_P(SmdHesapOzetTest, EachDetailCellListsTheRowsThatMakeItsFigure)
{
    gider(1, 10000);
    gider(13, 1500);
    gider(12, 2000);
    gider(1, 99, QDate(2017, 2, 1), false);
    gelir(15, 300);
    gelir(14, 20000);
    gelir(18, 1000);
    gelir(19, 50);
    gelir(16, 0, QDate(2017, 2, 1), true, 10);
    gelir(14, 777, QDate(2017, 11, 1));  // after the period
    const qint32 ilk = qint32(qx::dayNumber(QDate(2017, 1, 1))), son = qint32(qx::dayNumber(QDate(2017, 9, 30)));
    // Here the column is that of the figure, not of the label. Kind 13 is listed twice, within the
    // general expenses (10000 + 1500) and alone as non-deductible. Revenue takes kinds 14, 18 and
    // 19: 20000 + 1000 + 50. Sums are positive even where the grid shows a minus.
    const struct {
        int row, col;
        const char *label;
        int count;
        double sum;
    } cases[] = {{2, 2, "Genel Giderler", 2, 11500},  {3, 2, "K. K. Edilm. Giderler (-)", 1, 1500},
                 {4, 2, "Amortisman Giderleri", 1, 2000}, {5, 2, "Alış İadeler (-)", 1, 300},
                 {1, 5, "G. Safi Hasılat", 3, 21050},   {2, 5, "S.Meslek Gelirleri", 2, 21000},
                 {3, 5, "Diğer Gelirler", 1, 50}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const auto d = detay(c.row, c.col, ilk, son);
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->etiket, QString::fromUtf8(c.label));
        qx::DbRows r;
        qx::DbStatus st;
        // detay only hands back a statement and its bound values; running it here shows that the
        // listed rows add up to the figure.
        ASSERT_TRUE(DbStatements::rows(year(), d->sql, d->degerler, &r, &st)) << st.message.toStdString();
        ASSERT_EQ(int(r.rows.size()), c.count);
        double sum = 0;
        for (const auto &row : r.rows) {
            EXPECT_EQ(row.value(0).toString(), QString::fromUtf8(c.label));
            sum += row.value(4).toDouble();
        }
        EXPECT_DOUBLE_EQ(sum, c.sum);
    }
    EXPECT_FALSE(detay(7, 2, ilk, son).has_value()) << "profit has no rows of its own";
    EXPECT_FALSE(detay(1, 2, ilk, son).has_value());
}

// The provisional-tax reading of a freelance taxpayer takes the summary's
// mode-2 figure of the quarter's last day as "[·SMKazanc·]".
TEST_P(SmdHesapOzetTest, TheProvisionalReadingTakesTheQuartersResult)
{
    gelir(14, 9000, QDate(2017, 8, 1));
    gider(1, 2500, QDate(2017, 9, 30));
    gelir(14, 4000, QDate(2017, 10, 2));  // the fourth quarter only
    // The quarters are cumulative: nothing is booked by 31 March, 9000 - 2500 = 6500 includes the
    // expense on 30 September itself, and the fourth quarter adds 4000.
    const struct {
        int donem;
        double kazanc;
    } cases[] = {{1, 0}, {3, 6500}, {4, 10500}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.donem);
        const BeyanGecici::Tutar t = BeyanGecici::Gec_GetSpecialValue(QStringLiteral("[·SMKazanc·]"), SmdGecici::gecBaglam(c.donem));
        ASSERT_TRUE(t.ok) << t.error.toStdString();
        EXPECT_DOUBLE_EQ(t.value, c.kazanc);
    }
    // Done last, since no later step could read the book. A quarter without rows also gives 0, so
    // only the ok flag tells an unreadable book from an empty one.
    run("DROP TABLE SMD_Gider");
    const BeyanGecici::Tutar t = SmdGecici::smKazanc(3);
    EXPECT_FALSE(t.ok) << "a book that cannot be read is no 0";
    EXPECT_TRUE(t.error.contains(QStringLiteral("Serbest meslek kazancı okunamadı"))) << t.error.toStdString();
}

}  // namespace

QUXOR_ENGINE_SUITE(SmdHesapOzetTest);
