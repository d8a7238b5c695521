/*
 * Checks how the wrapper reads, writes, selects, sums and sorts the values of a grid, and how the
 * grid lays out its cards and frozen columns. Most tests start from three stored rows with the
 * first one current, because many of the calls work on the current row unless given another.
 * Positions follow the shown order and change with a sort, while the record behind them stays the
 * same. The sorting and card tests without the fixture build their own grid, fed by a callback or
 * placed on a tab page.
 */
#include "ui/grid/mdlJanusGridModules.h"
#include "ui/grid/tests/GridTestSupport.h"
#include "common/data/tests/TurkishOrder.h"

#include <algorithm>

#include <QtCore/QDir>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTabWidget>
#include <gtest/gtest.h>

using namespace gridtest;

class GridValuesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The limit of three characters is what the writing test runs into.
        addCol(grid, QStringLiteral("kod"), QStringLiteral("Kod"))->setMaxLength(3);
        addCol(grid, QStringLiteral("ad"), QStringLiteral("Ad"));
        addCol(grid, QStringLiteral("tutar"), QStringLiteral("Tutar"), 2, 2, 1, QStringLiteral("#,##0.00"));
        addCol(grid, QStringLiteral("kdv"), QStringLiteral("Kdv"), 2, 2, 1, QStringLiteral("#,##0.00"));
        addCol(grid, QStringLiteral("toplam"), QStringLiteral("Toplam"), 2, 2, 1, QStringLiteral("#,##0.00"));
        GridColumn *sec = addCol(grid, QStringLiteral("sec"), QStringLiteral("Sec"), 2, 0, 2);
        sec->setColumnType(3);
        grid.setDataMode(99);
        grid.resize(700, 300);
        grid.show();
        gx.init(&grid);
        gx.setUbIsData(true);
        // The first amount is a text with a decimal comma and must still read as 150.5. The last
        // column holds its yes or no in three spellings: "True", "False" and "-1".
        gx.ubRowAdd({QStringLiteral("A"), QStringLiteral("Bir"), QStringLiteral("150,5"), 10, 0, QStringLiteral("True")});
        gx.ubRowAdd({QStringLiteral("B"), QStringLiteral("İki"), 50, 5, 0, QStringLiteral("False")});
        gx.ubRowAdd({QStringLiteral("C"), QStringLiteral("Üç"), 300, 0, 0, QStringLiteral("-1")});
        EXPECT_TRUE(gx.rebindEX());
        gx.setRow(1);
    }
    GridControl grid;
    clsGridEX gx;
};

TEST_F(GridValuesTest, CurrentRowValuesAreTypedByColumn)
{
    EXPECT_EQ(gx.valueC(QStringLiteral("tutar")), QVariant(150.5));
    EXPECT_EQ(gx.valueC(QStringLiteral("ad")), QVariant(QStringLiteral("Bir")));
    EXPECT_EQ(gx.valueC(QStringLiteral("sec")), QVariant(true));
    // Columns count from 1, so 3 is the amount, and value() reads the current row at the current
    // column.
    gx.setCol(3);
    EXPECT_EQ(gx.value(), QVariant(150.5));
    // An unknown column gives an invalid value instead of an error.
    EXPECT_FALSE(gx.valueC(QStringLiteral("yok")).isValid());
}

TEST_F(GridValuesTest, WritingRespectsMaximumLengthAndEditing)
{
    // The write is cut to the column's limit, not refused: six letters go in and "ABC" is kept.
    gx.setValueC(QStringLiteral("kod"), QStringLiteral("ABCDEF"));
    EXPECT_EQ(gx.valueC(QStringLiteral("kod")), QVariant(QStringLiteral("ABC")));
    // With editing off, writes from code are dropped silently too, not only those typed by the
    // user.
    gx.setAllowEdit(false);
    gx.setValueC(QStringLiteral("ad"), QStringLiteral("değişmez"));
    EXPECT_EQ(gx.valueC(QStringLiteral("ad")), QVariant(QStringLiteral("Bir")));
    gx.setAllowEdit(true);
    gx.setCol(2);
    gx.setValue(QStringLiteral("Yeni"));
    EXPECT_EQ(gx.ubValues(QStringLiteral("ad"), 1), QVariant(QStringLiteral("Yeni")));
}

TEST_F(GridValuesTest, ValuesOfOtherRowsAndTheNewRowLine)
{
    EXPECT_EQ(gx.valueRC(3, QStringLiteral("ad")), QVariant(QStringLiteral("Üç")));
    // Rows run from 1 to 3 here; the numbers just outside, 4 and 0, both give an invalid value.
    EXPECT_FALSE(gx.valueRC(4, QStringLiteral("ad")).isValid());
    EXPECT_FALSE(gx.valueRC(0, QStringLiteral("ad")).isValid());
    EXPECT_EQ(gx.displayValueRC(1, QStringLiteral("tutar")), QVariant(QStringLiteral("150,50")));
    // The shown text is held apart from the value, so replacing it changes what is displayed and
    // leaves the stored name alone.
    gx.setDisplayValueRC(2, QStringLiteral("ad"), QStringLiteral("gösterilen"));
    EXPECT_EQ(gx.displayValueRC(2, QStringLiteral("ad")), QVariant(QStringLiteral("gösterilen")));
    EXPECT_EQ(gx.valueRC(2, QStringLiteral("ad")), QVariant(QStringLiteral("İki")));  // the value stays
    EXPECT_EQ(gx.rowType(2), 0);
    EXPECT_EQ(gx.rowType(0), 0);
    // rowType(0) changes with the current row: it was 0 on row 1, turns to -1 when the grid has no
    // line for new rows, and is 0 again once adding is allowed and that line is current.
    gx.setRow(-1);  // no adding: there is no new-row line
    EXPECT_EQ(gx.rowType(0), -1);
    gx.setAllowAddnew(true);
    gx.setRow(-1);
    EXPECT_TRUE(gx.isNewRow());
    EXPECT_EQ(gx.rowType(0), 0);
    // The value goes into the draft of the new row, which is read back under row number -1.
    gx.setValueC(QStringLiteral("ad"), QStringLiteral("taslak"));
    EXPECT_EQ(gx.valueRC(-1, QStringLiteral("ad")), QVariant(QStringLiteral("taslak")));
    EXPECT_EQ(gx.getRowData(-1), 2);
}

TEST_F(GridValuesTest, SelectedValuesByCurrentRowConditionAndSelection)
{
    // The conditions below need an evaluator. It answers "{tutar} > 100", but a bare "{tutar}" has
    // no operator and yields no result.
    EvaluatorScope eval;
    // With neither a condition nor multiple selection, the current row alone is taken, and the
    // last argument is put around each value.
    EXPECT_EQ(gx.selectedValues_str(QStringLiteral("kod"), QStringLiteral(","), QStringLiteral("'")),
              QStringLiteral("'A'"));
    // The amounts are 150.5, 50 and 300, so A and C pass, whichever row is current.
    EXPECT_EQ(gx.selectedValues_str(QStringLiteral("kod"), QStringLiteral(","), QString(),
                                    QStringLiteral("{tutar} > 100")),
              QStringLiteral("A,C"));
    // A condition that cannot be evaluated counts no row.
    EXPECT_EQ(gx.selectedValues_str(QStringLiteral("kod"), QStringLiteral(","), QString(), QStringLiteral("{tutar}")),
              QString());
    grid.setMultiSelect(true);
    EXPECT_EQ(gx.selectedValues_str(QStringLiteral("kod")), QStringLiteral("A"));  // the current row is selected
    grid.selectPositions({2, 3});
    EXPECT_EQ(gx.selectedValues_str(QStringLiteral("kod"), QStringLiteral("|")), QStringLiteral("B|C"));
    EXPECT_EQ(gx.selected_lng(), 2);
    // Under multiple selection an empty selection gives an empty text; the current row does not
    // step in for it.
    grid.selectPositions({});
    EXPECT_TRUE(gx.selectedValues_str(QStringLiteral("kod")).isEmpty());
}

TEST_F(GridValuesTest, RowsWhoseColumnIsTrueAreCounted)
{
    // "True" and "-1" both count as true, "False" does not, which makes 2.
    EXPECT_EQ(gx.selected_lng(QStringLiteral("sec")), 2);
    EXPECT_EQ(gx.selected_lng(QStringLiteral("sec"), true), 1);
    EXPECT_TRUE(gx.selected_bln(QStringLiteral("sec")));
    EXPECT_EQ(gx.selected_lng(), 0);  // no column, no multi-select
}

TEST_F(GridValuesTest, ColumnSumsFollowTheirSources)
{
    // Sums are worked out in the order they were registered. For row 2 the total takes the old 5
    // and gives 55, and only then does kdv become 50; the other way round the total would be 100.
    // The sum for an unknown column is passed over.
    gx.colSum_SET(QStringLiteral("toplam"), {QStringLiteral("tutar"), QStringLiteral("kdv")});
    gx.colSum_SET(QStringLiteral("kdv"), {QStringLiteral("tutar")});
    gx.colSum_SET(QStringLiteral("yok"), {QStringLiteral("tutar")});
    gx.setRow(2);
    gx.columsSum();
    EXPECT_EQ(gx.valueC(QStringLiteral("toplam")), QVariant(55.0));  // 50 + 5, before kdv follows
    EXPECT_EQ(gx.valueC(QStringLiteral("kdv")), QVariant(50.0));
    gx.colSum_Erase();
    // Had a sum survived the erase, kdv would now become 1; it stays at 50.
    gx.setValueC(QStringLiteral("tutar"), 1);
    gx.columsSum();
    EXPECT_EQ(gx.valueC(QStringLiteral("kdv")), QVariant(50.0));
}

TEST_F(GridValuesTest, RowValueBaseAndDefaults)
{
    // Copying is switched on before the row is taken as base, and the default for the amount then
    // comes from that row: 300.
    gx.setIsDefaultValuesCopies(true);
    gx.setRow(3);
    gx.takeRowValueBase();
    EXPECT_EQ(gx.rowValueBase(QStringLiteral("ad")), QVariant(QStringLiteral("Üç")));
    EXPECT_EQ(gx.defValueC(QStringLiteral("tutar")), QVariant(300.0));
    // For an unknown column the result is empty, even though a 5 is passed along.
    EXPECT_EQ(gx.defValueC(QStringLiteral("yok"), 5), QVariant());
}

TEST_F(GridValuesTest, SortingKeepsTheCurrentRecordAndPositionsFollowTheOrder)
{
    gx.setRow(2);  // B
    // The amounts order as 300, 150.5, 50, so B moves from position 2 to 3 and stays current.
    // RowIndex(1) is 3 because C, now shown first, is the third stored row.
    grid.sortByColumn(3, false);  // by amount, descending: C A B
    EXPECT_EQ(gx.valueRC(1, QStringLiteral("kod")), QVariant(QStringLiteral("C")));
    EXPECT_EQ(gx.row(), 3);
    EXPECT_EQ(gx.valueC(QStringLiteral("kod")), QVariant(QStringLiteral("B")));
    EXPECT_EQ(gx.RowIndex(1), 3);
    // Plain character codes would place Ü before İ and put the third name at position 2, so this
    // position tells Turkish order from code order.
    grid.sortByColumn(2, true);  // by name in Turkish order: Bir, İki, Üç
    EXPECT_EQ(gx.valueRC(2, QStringLiteral("ad")), QVariant(QStringLiteral("İki")));
}

TEST(GridSort, TextOrderAgreesWithTheTurkishComparison)
{
    const QStringList words = {"çam", "Cam", "dağ", "ılık", "İlk", "ıspanak", "hayır", "Ögün", "oda", "şal", "Sal",
                               "ürün", "Uzun", "zeytin", "10 adet", "2 adet", "", "ab", "a"};
    GridControl grid;
    grid.setDataMode(99);
    GridColumn *c = addCol(grid, QStringLiteral("w"), QString());
    // The grid asks this callback for its values instead of holding them. It refers to the word
    // list, which is declared before the grid and so outlives it.
    grid.setVirtualSource({[&](int r, const GridColumn &) { return QVariant(words.at(r)); }, {}, {}, {}});
    grid.setItemCount(int(words.size()));
    grid.sortByColumn(c->index(), true);
    // Each word is compared with the one after it, so the loop stops one short of the last
    // position. Equal neighbours are allowed.
    for (int p = 1; p < words.size(); ++p)
        EXPECT_LE(qx::compareTr(grid.value(p, c).toString(), grid.value(p + 1, c).toString()), 0)
            << grid.value(p, c).toString().toStdString() << " / " << grid.value(p + 1, c).toString().toStdString();
}

// The grid sorts names as both engines do (letters such as â and î, and
// punctuation, included).
TEST(GridSort, NamesInTheEnginesOrder)
{
    const QStringList expected = quxor::testing::turkishOrder();
    QStringList words = expected;
    // Reversing and then rotating by five gives the sort a start that is neither in order nor
    // simply backwards.
    std::reverse(words.begin(), words.end());
    std::rotate(words.begin(), words.begin() + 5, words.end());
    GridControl grid;
    grid.setDataMode(99);
    GridColumn *c = addCol(grid, QStringLiteral("w"), QString());
    grid.setVirtualSource({[&](int r, const GridColumn &) { return QVariant(words.at(r)); }, {}, {}, {}});
    grid.setItemCount(int(words.size()));
    grid.sortByColumn(c->index(), true);
    QStringList shown;
    for (int p = 1; p <= words.size(); ++p)
        shown << grid.value(p, c).toString();
    // The whole list must match, which is stricter than comparing neighbours: two words that
    // compare as equal may not change places either.
    EXPECT_EQ(shown, expected);
}

TEST(GridCardFit, CardWidthFollowsTheRoomAndTheScrollBar)
{
    // Fixed metrics make the expected widths the same on every machine. The values are negative,
    // and the results below use their size: 15 units to a pixel and 255 for the scroll bar.
    mdlJanusGridModules::setMetricReader([](const char *name) { return qstrcmp(name, "ScrollWidth") == 0 ? -255 : -15; });
    QTabWidget tabs;
    // The tab widget takes ownership of the page. The grid is a child of that page but lives on
    // the stack, so it must be declared after the tabs: it is then destroyed first and removes
    // itself from its parent, which would otherwise delete it.
    auto *page = new QWidget;
    tabs.addTab(page, QStringLiteral("Kart"));
    GridControl grid(page);
    grid.setView(1);
    grid.setCardSpacing(45);
    for (int i = 0; i < 3; ++i)
        addCol(grid, QStringLiteral("c%1").arg(i), QString());
    grid.setGeometry(0, 0, 400, 600);
    mdlJanusGridModules::gs_xxx_cardFit(&grid, 3);
    // 400 pixels make 6000 units; less 90, twice the card spacing of 45, that leaves 5910.
    EXPECT_EQ(grid.cardWidth(), 400 * 15 - 90);  // fits: no scroll bar
    // A height of 20 pixels cannot show the card's lines, so the scroll bar takes its 255 as well
    // and 5655 remain.
    grid.setGeometry(0, 0, 400, 20);
    mdlJanusGridModules::gs_xxx_cardFit(&grid, 3);
    EXPECT_EQ(grid.cardWidth(), 400 * 15 - 90 - 255);
    // When the user may size the cards, the fit leaves the width alone. The same holds below for
    // view 0, even with sizing off again.
    grid.setAllowCardSizing(true);
    grid.setCardWidth(1234);
    mdlJanusGridModules::gs_xxx_cardFit(&grid, 3);
    EXPECT_EQ(grid.cardWidth(), 1234);
    grid.setAllowCardSizing(false);
    grid.setView(0);
    mdlJanusGridModules::gs_xxx_cardFit(&grid, 3);
    EXPECT_EQ(grid.cardWidth(), 1234);
    EXPECT_EQ(mdlJanusGridModules::gf_int_scrollWidth(), -255);
    // The reader is shared by the whole program, so the fixed one is taken out again for later
    // tests.
    mdlJanusGridModules::setMetricReader(nullptr);
}

TEST_F(GridValuesTest, FrozenColumnsStayWhileTheRestScrolls)
{
    // Made narrow so that the columns do not all fit and the table has something to scroll
    // sideways.
    grid.resize(250, 200);
    grid.setFrozenColumns(1);
    QApplication::processEvents();
    // The frozen columns are a second table view laid inside the main one. The check on the count
    // also guards first(), which needs a non-empty list.
    auto views = grid.tableView()->findChildren<GridTableView *>();
    ASSERT_EQ(views.size(), 1);
    GridTableView *frozen = views.first();
    EXPECT_TRUE(frozen->isVisible());
    EXPECT_FALSE(frozen->isColumnHidden(0));
    EXPECT_TRUE(frozen->isColumnHidden(1));
    EXPECT_EQ(frozen->width(), grid.tableView()->columnWidth(0));
    // Only the main table moves sideways; the view on top stays at 0 and so keeps its column in
    // sight.
    grid.setLeftCol(3);
    EXPECT_GT(grid.tableView()->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(frozen->horizontalScrollBar()->value(), 0);
    // Without frozen columns the second view is hidden, not deleted, so the pointer still serves.
    grid.setFrozenColumns(0);
    EXPECT_FALSE(frozen->isVisible());
}

// The frozen columns show the same rows as the rest, scrolled down, after the
// grid grows (a maximised window) and shrinks again.
TEST_F(GridValuesTest, FrozenColumnsStayOnTheRowsOfTheRestWhenTheGridGrows)
{
    // The three rows of the fixture give way to 60, enough to scroll down.
    gx.ubErase();
    for (int i = 1; i <= 60; ++i)
        gx.ubRowAdd({QStringLiteral("K%1").arg(i), QStringLiteral("Satır %1").arg(i), i, 0, 0, QStringLiteral("False")});
    EXPECT_TRUE(gx.rebindEX());
    grid.resize(300, 200);
    grid.setFrozenColumns(1);
    QApplication::processEvents();
    auto views = grid.tableView()->findChildren<GridTableView *>();
    ASSERT_EQ(views.size(), 1);
    GridTableView *frozen = views.first();
    QTableView *table = grid.tableView();
    // Heights and scroll ranges are compared before the rows: with a different range the two views
    // could agree in the middle and part at the end.
    const auto aligned = [&](const char *when) {
        QApplication::processEvents();
        EXPECT_EQ(frozen->viewport()->height(), table->viewport()->height()) << when;
        EXPECT_EQ(frozen->verticalScrollBar()->maximum(), table->verticalScrollBar()->maximum()) << when;
        // Probes near the top, in the middle and near the bottom edge. rowAt gives -1 where no row
        // lies, and such a point is skipped.
        for (const int y : {2, table->viewport()->height() / 2, table->viewport()->height() - 3}) {
            const int row = table->rowAt(y);
            if (row < 0)
                continue;
            // The frozen view's rows start under its own header, as the table's do.
            EXPECT_EQ(frozen->rowAt(y), row) << when << " at " << y;
            EXPECT_EQ(frozen->verticalScrollBar()->value(), table->verticalScrollBar()->value()) << when;
        }
    };
    // Last row, middle, first and last again, counted from 0, so the table is scrolled both up and
    // down between the size changes.
    for (const int row : {59, 30, 0, 59}) {
        table->scrollTo(table->model()->index(row, 2));
        aligned("scrolled");
        // Growing while scrolled to the end lowers the largest scroll value, so the position is
        // pulled back, and both views must be pulled back alike.
        grid.resize(700, 900);
        aligned("grown");
        table->scrollTo(table->model()->index(row, 2));
        aligned("scrolled grown");
        grid.resize(300, 200);
        aligned("shrunk");
        table->scrollTo(table->model()->index(row, 2));
        aligned("scrolled shrunk");
    }
}
