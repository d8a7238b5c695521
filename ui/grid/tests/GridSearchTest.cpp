// Type-ahead and quick find: the delay, Turkish letters in lower case, the
// shortening from the end, re-sorting of unbound lists, and the bound quick
// find that compares numbers on a numeric column.

#include "ui/grid/GridDataLayer.h"
#include "ui/grid/tests/GridTestSupport.h"

#include <QtCore/QElapsedTimer>
#include <gtest/gtest.h>

using namespace gridtest;

class GridSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        addCol(grid, QStringLiteral("kod"), QStringLiteral("Kod"), 2, 2);
        addCol(grid, QStringLiteral("ad"), QStringLiteral("Ad"));
        grid.setDataMode(99);
        grid.setAllowEdit(false);
        grid.resize(500, 300);
        grid.show();
        gx.init(&grid);
        gx.setUbIsData(true);
        int k = 1;
        for (const char *ad : {"ZEYNEP", "ÖRNEK B", "CAN", "ÖRNEK A", "ÇİÇEK", "İLKER", "ALİ", "ORHAN"})
            gx.ubRowAdd({double(k++), QString::fromUtf8(ad)});
        gx.rebindEX();
        grid.window()->activateWindow();
        (void)QTest::qWaitForWindowActive(grid.window());
        grid.tableView()->setFocus();
    }
    QString currentAd() { return gx.valueC(QStringLiteral("ad")).toString(); }
    void typeOnGrid(const QString &text)
    {
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(grid.tableView(), &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(grid.tableView(), &release);
        }
    }
    GridControl grid;
    clsGridEX gx;
};

TEST_F(GridSearchTest, TypedLettersFindTheFirstRowAfterThePauseAndShortenWhenNothingMatches)
{
    gx.searchTimer()->setInterval(40);
    gx.setSearchColumn(QStringLiteral("ad"));
    gx.setIsSearchKey(true);
    struct Case { const char *typed; const char *want; };
    const Case cases[] = {
        {"ör", "ÖRNEK A"},     // lower-case Turkish prefix; the first of two
        {"örnek bx", "ÖRNEK B"},
        {"çi", "ÇİÇEK"},
        {"il", "İLKER"},       // i is the dotted İ
        {"orh", "ORHAN"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        gx.setRow(1);
        const QString before = currentAd();
        QElapsedTimer t;
        t.start();
        typeOnGrid(QString::fromUtf8(c.typed));
        EXPECT_EQ(currentAd(), before);  // nothing moves while typing goes on
        EXPECT_TRUE(QTest::qWaitFor([&] { return currentAd() == QString::fromUtf8(c.want); }, 2000)) << currentAd().toStdString();
        EXPECT_GE(t.elapsed(), 40);
    }
    // The search column's order: the grid was sorted by "ad" for the binary search.
    EXPECT_EQ(grid.sortColumn(), grid.columns().item(QStringLiteral("ad"))->index());
}

TEST_F(GridSearchTest, QuickFindOnAnUnboundGridSortsByTheColumnAndAnEmptyGridFindsNothing)
{
    grid.sortByColumn(grid.columns().item(QStringLiteral("kod"))->index(), false);
    EXPECT_TRUE(gx.findQuick_bln(QStringLiteral("ad"), 1, QStringLiteral("can")));
    EXPECT_EQ(currentAd(), QStringLiteral("CAN"));
    EXPECT_EQ(grid.sortColumn(), grid.columns().item(QStringLiteral("ad"))->index());
    EXPECT_TRUE(gx.findQuick_bln(QStringLiteral("ad"), 2, QStringLiteral("nek a")));
    EXPECT_EQ(currentAd(), QStringLiteral("ÖRNEK A"));
    EXPECT_FALSE(gx.findQuick_bln(QStringLiteral("ad"), 1, QStringLiteral("x")));
    gx.ubErase();
    gx.rebindEX();
    EXPECT_FALSE(gx.findQuick_bln(QStringLiteral("ad"), 1, QStringLiteral("a")));
}

// A bound source in memory.
namespace {
class NumRecordSet : public GridRecordSet
{
public:
    int fieldCount() const override { return 2; }
    QString fieldName(int f) const override { return f ? QStringLiteral("Ad") : QStringLiteral("Tutar"); }
    int fieldType(int f) const override { return f ? GridDataType::Text : GridDataType::Double; }
    int recordCount() const override { return int(rows.size()); }
    QVariant value(int r, int f) const override { return rows.at(r).at(f); }
    bool setValue(int, int, const QVariant &) override { return false; }
    bool isDirty(int) const override { return false; }
    bool update(int) override { return false; }
    void cancelUpdate(int) override {}
    int addNew() override { return -1; }
    bool remove(int) override { return false; }
    QString source() const override { return QStringLiteral("mem"); }
    QVector<QVector<QVariant>> rows;
};
}  // namespace

TEST(GridBoundSearchTest, ANumericColumnComparesNumbersAndATextColumnTakesAQuoteAsItIs)
{
    GridControl grid;
    addCol(grid, QStringLiteral("tutar"), QStringLiteral("Tutar"), 2, 2, 1, QStringLiteral("#,##0.00"));
    addCol(grid, QStringLiteral("ad"), QStringLiteral("Ad"));
    grid.setDataMode(1);
    grid.setAllowEdit(false);
    grid.resize(400, 200);
    grid.show();
    clsGridEX gx;
    gx.init(&grid);
    auto rs = std::make_shared<NumRecordSet>();
    rs->rows = {{1500.0, QStringLiteral("Bin beş yüz")}, {15.0, QStringLiteral("O'Brien")},
                {150.0, QStringLiteral("Yüz elli")}, {1.5, QStringLiteral("Bir buçuk")}};
    grid.setRecordSet(rs);
    struct Case { const char *text; int op; bool found; double want; };
    const Case cases[] = {
        {"150", 0, true, 150},       // not 1500, which a pattern "150%" would give first
        {"150", 1, true, 150},
        {"1,5", 0, true, 1.5},       // the Turkish decimal comma
        {"1.500", 0, true, 1500},    // and the grouping dot
        {"15", 1, true, 15},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        gx.setRow(1);
        EXPECT_EQ(gx.findQuick_bln(QStringLiteral("tutar"), c.op, QString::fromUtf8(c.text)), c.found);
        EXPECT_DOUBLE_EQ(gx.valueC(QStringLiteral("tutar")).toDouble(), c.want);
    }
    EXPECT_TRUE(gx.findQuick_bln(QStringLiteral("ad"), 1, QStringLiteral("o'b")));
    EXPECT_EQ(gx.valueC(QStringLiteral("ad")), QVariant(QStringLiteral("O'Brien")));
    EXPECT_TRUE(gx.findQuick_bln(QStringLiteral("ad"), 1, QStringLiteral("yüz ex")));  // shortened to "yüz e"
    EXPECT_EQ(gx.valueC(QStringLiteral("ad")), QVariant(QStringLiteral("Yüz elli")));
}
