// Type-ahead and quick find: the delay, Turkish letters in lower case, the
// shortening from the end, re-sorting of unbound lists, and the bound quick
// find that compares numbers on a numeric column.

#include "ui/grid/GridDataLayer.h"
#include "ui/grid/tests/GridTestSupport.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QMimeData>
#include <QtGui/QDropEvent>
#include <gtest/gtest.h>

using namespace gridtest;

// Drives grids with typed letters, quick finds, header clicks, drops and cursor keys, and checks
// where the cursor lands, how rows are ordered and which lines groups hide. This fixture holds an
// unbound list of names for the type-ahead; a second one holds eight rows of three kinds for
// sorting and grouping. The group tests use three counts: records from 1, model rows from 0 with
// headers included, and the wrapper's lines, which are model rows plus 1. Mixing them up is the
// easiest mistake when changing an expected number. Both fixtures declare the grid before the
// wrapper, so the wrapper is destroyed first.
class GridSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        addCol(grid, QStringLiteral("kod"), QStringLiteral("Kod"), 2, 2);
        addCol(grid, QStringLiteral("ad"), QStringLiteral("Ad"));
        grid.setDataMode(99);
        // With editing off, typed letters are free for the search and do not open a cell editor.
        grid.setAllowEdit(false);
        grid.resize(500, 300);
        grid.show();
        gx.init(&grid);
        gx.setUbIsData(true);
        int k = 1;
        // The names are out of order and ÖRNEK B stands before ÖRNEK A, so a search that finds
        // ÖRNEK A for "ör" must have sorted the list first. The kod column keeps the order of
        // entry, 1 to 8.
        for (const char *ad : {"ZEYNEP", "ÖRNEK B", "CAN", "ÖRNEK A", "ÇİÇEK", "İLKER", "ALİ", "ORHAN"})
            gx.ubRowAdd({double(k++), QString::fromUtf8(ad)});
        EXPECT_TRUE(gx.rebindEX());
        grid.window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(grid.window())) << "the window never became active";
        grid.tableView()->setFocus();
    }
    QString currentAd() { return gx.valueC(QStringLiteral("ad")).toString(); }
    void typeOnGrid(const QString &text)
    {
        for (const QChar ch : text) {
            // The letter travels as the event's text with key code 0, so Turkish letters go the
            // same way as others. sendEvent delivers at once without running the event loop, so
            // the search timer cannot fire between two letters.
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
    // The cases share one grid, so each also shows that the letters typed for the one before are
    // forgotten. In "örnek bx" the x matches nothing; dropped from the end, it leaves "örnek b",
    // which finds its row.
    const Case cases[] = {
        {"ör", "ÖRNEK A"},     // lower-case Turkish prefix; the first of two
        {"örnek bx", "ÖRNEK B"},
        {"çi", "ÇİÇEK"},
        {"il", "İLKER"},       // i is the dotted İ
        {"orh", "ORHAN"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // Row 1 is ZEYNEP at first and ALİ once the list is sorted. Neither is a wanted name, so
        // each hit needs a real move of the cursor.
        gx.setRow(1);
        const QString before = currentAd();
        QElapsedTimer t;
        t.start();
        typeOnGrid(QString::fromUtf8(c.typed));
        EXPECT_EQ(currentAd(), before);  // nothing moves while typing goes on
        EXPECT_TRUE(QTest::qWaitFor([&] { return currentAd() == QString::fromUtf8(c.want); }, 2000)) << currentAd().toStdString();
        // A shorter time would mean that the search ran without waiting for the pause.
        EXPECT_GE(t.elapsed(), 40);
    }
    // The search column's order: the grid was sorted by "ad" for the binary search.
    EXPECT_EQ(grid.sortColumn(), grid.columns().item(QStringLiteral("ad"))->index());
}

TEST_F(GridSearchTest, QuickFindOnAnUnboundGridSortsByTheColumnAndAnEmptyGridFindsNothing)
{
    // Sorted by another column first, so that the order by ad found afterwards can only come from
    // the quick find.
    grid.sortByColumn(grid.columns().item(QStringLiteral("kod"))->index(), false);
    EXPECT_TRUE(gx.findQuick_bln(QStringLiteral("ad"), 1, QStringLiteral("can")));
    EXPECT_EQ(currentAd(), QStringLiteral("CAN"));
    EXPECT_EQ(grid.sortColumn(), grid.columns().item(QStringLiteral("ad"))->index());
    // Mode 1 wants the text at the start, mode 2 anywhere: no name begins with "nek a", but ÖRNEK
    // A contains it.
    EXPECT_TRUE(gx.findQuick_bln(QStringLiteral("ad"), 2, QStringLiteral("nek a")));
    EXPECT_EQ(currentAd(), QStringLiteral("ÖRNEK A"));
    // Shortening ends here: a single letter without a match leaves nothing to look for, and the
    // result is false.
    EXPECT_FALSE(gx.findQuick_bln(QStringLiteral("ad"), 1, QStringLiteral("x")));
    gx.ubErase();
    EXPECT_TRUE(gx.rebindEX());
    // The same letter would have found ALİ before the rows were erased, so the false comes from
    // the empty grid.
    EXPECT_FALSE(gx.findQuick_bln(QStringLiteral("ad"), 1, QStringLiteral("a")));
}

// A bound source in memory.
namespace {
// A read-only source of two fields, a number and a text, served from the public rows. Every change
// is refused: the setters return false and addNew gives -1 instead of a row.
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
    // Filled by the test before the grid gets the source. value does not check its indexes, so
    // each row needs both values.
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
    // On the numeric column mode 1 means equal as well: "15" gives 15 although 1500 stands first
    // and begins with the same digits.
    const Case cases[] = {
        {"150", 0, true, 150},       // not 1500, which a pattern "150%" would give first
        {"150", 1, true, 150},
        {"1,5", 0, true, 1.5},       // the Turkish decimal comma
        {"1.500", 0, true, 1500},    // and the grouping dot
        {"15", 1, true, 15},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Row 1 holds 1500, so for "1.500" the cursor must stay where it is. Reading the dot as a
        // decimal sign would move it to 1.5.
        gx.setRow(1);
        EXPECT_EQ(gx.findQuick_bln(QStringLiteral("tutar"), c.op, QString::fromUtf8(c.text)), c.found);
        EXPECT_DOUBLE_EQ(gx.valueC(QStringLiteral("tutar")).toDouble(), c.want);
    }
    // The quote is part of the searched text and must not end or break the comparison.
    EXPECT_TRUE(gx.findQuick_bln(QStringLiteral("ad"), 1, QStringLiteral("o'b")));
    EXPECT_EQ(gx.valueC(QStringLiteral("ad")), QVariant(QStringLiteral("O'Brien")));
    EXPECT_TRUE(gx.findQuick_bln(QStringLiteral("ad"), 1, QStringLiteral("yüz ex")));  // shortened to "yüz e"
    EXPECT_EQ(gx.valueC(QStringLiteral("ad")), QVariant(QStringLiteral("Yüz elli")));
}

// ------------------------------------------------------------------ sorting and groups

class GridSortTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A header click sorts the columns whose tag begins with 1. The tag of not has 0 there and
        // a 1 in ninth place; that column takes neither a sort by click nor a group.
        addCol(grid, QStringLiteral("ad"), QStringLiteral("Ad"))->setTag(QStringLiteral("100000000000"));
        addCol(grid, QStringLiteral("tur"), QStringLiteral("Tur"))->setTag(QStringLiteral("100000000000"));
        GridColumn *t = addCol(grid, QStringLiteral("tutar"), QStringLiteral("Tutar"), 2, 2, 1, QStringLiteral("#,##0.00"));
        t->setTag(QStringLiteral("100000000000"));
        // Function 2 is the sum, which the group headers show for this column.
        t->setAggregateFunction(2);
        addCol(grid, QStringLiteral("not"), QStringLiteral("Not"))->setTag(QStringLiteral("000000001000"));  // not grouped
        // e1 and e2 hold only empty texts. They serve as extra sort keys, and since all their
        // values are equal they never change the order of the rows.
        addCol(grid, QStringLiteral("e1"), QStringLiteral("Ad"))->setTag(QStringLiteral("100000000000"));
        addCol(grid, QStringLiteral("e2"), QStringLiteral("Ad"))->setTag(QStringLiteral("100000000000"));
        grid.setDataMode(99);
        grid.setAllowEdit(false);
        grid.resize(700, 300);
        grid.show();
        gx.init(&grid);
        gx.setUbIsData(true);
        // The expected captions and sums come from these rows: A has three with 10 + 1 + 2 = 13, B
        // three with 5 + 7 + 3 = 15, and C two with 4 + 6 = 10.
        const struct { const char *ad, *tur; double tutar; } rows[] = {
            {"ŞAL", "B", 5}, {"CAN", "A", 10}, {"İNCE", "B", 7}, {"TAŞ", "A", 1}, {"ÇAM", "A", 2},
            {"ILIK", "C", 4}, {"SAZ", "B", 3}, {"DAL", "C", 6},
        };
        for (const auto &r : rows)
            gx.ubRowAdd({QString::fromUtf8(r.ad), QString::fromUtf8(r.tur), r.tutar, QString(), QString(), QString()});
        EXPECT_TRUE(gx.rebindEX());
        gx.setAutoSort(true);
    }
    // Reads a column from top to bottom in the current order. It goes by record position, so group
    // headers add no entries and collapsed rows are still included.
    QStringList column(const char *key)
    {
        QStringList out;
        for (int r = 1; r <= gx.itemCount(); ++r)
            out << gx.valueRC(r, QString::fromLatin1(key)).toString();
        return out;
    }
    // Header clicks arrive at the header's viewport. The column is turned into its place in the
    // view first, and the point lies 5 pixels past the left edge of that section.
    void clickHeader(const char *key, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QHeaderView *h = grid.tableView()->horizontalHeader();
        const int section = grid.viewIndexOf(grid.columns().item(QString::fromLatin1(key)));
        QTest::mouseClick(h->viewport(), Qt::LeftButton, m, QPoint(h->sectionViewportPosition(section) + 5, h->height() / 2));
    }
    // Gives the sort keys as one text, the first key first, with + for ascending and - for
    // descending, as in "tur+ tutar-".
    QString keys()
    {
        QStringList out;
        for (const auto &k : grid.sortKeys())
            out << grid.columns().item(k.colIndex)->key() + (k.order > 0 ? QStringLiteral("+") : QStringLiteral("-"));
        return out.join(QLatin1Char(' '));
    }
    GridControl grid;
    clsGridEX gx;
};

TEST_F(GridSortTest, HeaderClicksSortInTurkishOrderAddAndRemoveKeys)
{
    int clicks = 0;
    QObject::connect(&gx, &clsGridEX::columnHeaderClick, [&](GridColumn *) { ++clicks; });
    clickHeader("ad");
    EXPECT_EQ(column("ad").join(QLatin1Char(' ')), QStringLiteral("CAN ÇAM DAL ILIK İNCE SAZ ŞAL TAŞ"));
    clickHeader("ad");
    EXPECT_EQ(keys(), QStringLiteral("ad-"));
    EXPECT_EQ(column("ad").first(), QStringLiteral("TAŞ"));
    struct Case { const char *col; Qt::KeyboardModifiers m; const char *want; };
    // Each case builds on the keys left by the one before, so their order matters. A plain click
    // starts anew with one key, Shift adds a key or turns one already there, and Control removes
    // it. At most four keys are held.
    const Case cases[] = {
        {"tur", Qt::NoModifier, "tur+"},
        {"tutar", Qt::ShiftModifier, "tur+ tutar+"},
        {"tutar", Qt::ShiftModifier, "tur+ tutar-"},          // again: the other way
        {"ad", Qt::ShiftModifier, "tur+ tutar- ad+"},
        {"e1", Qt::ShiftModifier, "tur+ tutar- ad+ e1+"},
        {"e2", Qt::ShiftModifier, "tur+ tutar- ad+ e2+"},     // a fifth replaces the fourth
        {"tutar", Qt::ControlModifier, "tur+ ad+ e2+"},
        {"not", Qt::NoModifier, "tur+ ad+ e2+"},               // no sort-preview flag
    };
    for (const Case &c : cases) {
        clickHeader(c.col, c.m);
        EXPECT_EQ(keys().toStdString(), c.want) << c.col;
    }
    EXPECT_EQ(column("tur").join(QString()), QStringLiteral("AAABBBCC"));
    // Within kind A all rows tie on tur, so the second key, ad, decides.
    EXPECT_EQ(column("ad").mid(0, 3).join(QLatin1Char(' ')), QStringLiteral("CAN ÇAM TAŞ"));
    // Two clicks on ad and the eight cases make ten. The click on not counts too, although it
    // sorted nothing.
    EXPECT_EQ(clicks, 10);  // every click is raised
    gx.setAutoSort(false);
    clickHeader("tutar");
    EXPECT_EQ(keys().toStdString(), "tur+ ad+ e2+");
}

TEST_F(GridSortTest, GroupsOrderTheRowsAndCountAndSumEachGroup)
{
    // The blanks around the caption are there to be trimmed: the group reads "Tür: A", not " Tür :
    // A".
    grid.columns().item(QStringLiteral("tur"))->setCaption(QStringLiteral(" Tür "));
    EXPECT_FALSE(gx.groupAdd(QStringLiteral("not")));  // the column refuses groups
    ASSERT_TRUE(gx.groupAdd(QStringLiteral("tur")));
    // The group stays the first criterion and the sort works inside it, here descending: 10, 2, 1
    // in A, then 7, 5, 3 in B, then 6, 4 in C.
    grid.sortByColumn(grid.columns().item(QStringLiteral("tutar"))->index(), false);
    EXPECT_EQ(column("ad").join(QLatin1Char(' ')), QStringLiteral("CAN ÇAM TAŞ İNCE ŞAL SAZ DAL ILIK"));
    const auto info = grid.groupInfo();
    ASSERT_EQ(info.size(), 3);
    const int tutar = grid.columns().item(QStringLiteral("tutar"))->index();
    EXPECT_EQ(info.at(0).caption, QStringLiteral("Tür: A (3 Adet)"));
    EXPECT_DOUBLE_EQ(info.at(0).sums.value(tutar), 13.0);
    // firstRow counts records, not header rows: B follows the three records of A and so begins at
    // 4.
    EXPECT_EQ(info.at(1).firstRow, 4);
    EXPECT_EQ(info.at(2).caption, QStringLiteral("Tür: C (2 Adet)"));
    EXPECT_DOUBLE_EQ(info.at(2).sums.value(tutar), 10.0);
    gx.groupToggleOrder(QStringLiteral("tur"));
    EXPECT_EQ(grid.groupInfo().first().caption, QStringLiteral("Tür: C (2 Adet)"));
    // Groups and keys survive the layout.
    const QString layout = gx.layoutString();
    // The layout was taken after the order was turned. Clearing the groups first makes sure that
    // the group and its order of -1 come from the text.
    gx.groupsClear();
    EXPECT_TRUE(grid.groupInfo().isEmpty());
    gx.setLayoutString(layout);
    ASSERT_EQ(grid.groups().size(), 1);
    EXPECT_EQ(grid.groups().first().order, -1);
}

TEST_F(GridSortTest, GroupHeaderRowsStandBeforeEachGroupWithCaptionAndSums)
{
    grid.columns().item(QStringLiteral("tur"))->setCaption(QStringLiteral("Tür"));
    ASSERT_TRUE(gx.groupAdd(QStringLiteral("tur")));
    const int tutar = grid.columns().item(QStringLiteral("tutar"))->index();
    grid.sortByColumn(tutar, false);
    GridModel *m = grid.model();
    ASSERT_EQ(m->rowCount(), 8 + 3);
    // The model's columns follow the view, while sort keys and sums go by the column's own index.
    // The two numbers must not be exchanged.
    const int vTutar = grid.viewIndexOf(grid.columns().item(QStringLiteral("tutar")));
    // model row: header or record position, and what the header shows
    struct Case { int modelRow; int pos; const char *caption; const char *sum; };
    // Position 0 marks a header. The header of A takes model row 0 and its records rows 1 to 3, so
    // B's header is row 4 and record 4 lies in row 5.
    const Case cases[] = {
        {0, 0, "Tür: A (3 Adet)", "13,00"}, {1, 1, nullptr, nullptr}, {3, 3, nullptr, nullptr},
        {4, 0, "Tür: B (3 Adet)", "15,00"}, {5, 4, nullptr, nullptr}, {8, 0, "Tür: C (2 Adet)", "10,00"},
        {9, 7, nullptr, nullptr}, {10, 8, nullptr, nullptr},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(grid.posOfModelRow(c.modelRow), c.pos) << c.modelRow;
        if (c.caption) {
            EXPECT_GE(grid.groupHeaderAt(c.modelRow), 0) << c.modelRow;
            EXPECT_EQ(m->data(m->index(c.modelRow, 0), Qt::DisplayRole).toString().toStdString(), c.caption);
            EXPECT_EQ(m->data(m->index(c.modelRow, vTutar), Qt::DisplayRole).toString().toStdString(), c.sum);
            // Without flags a header can be neither selected nor edited.
            EXPECT_EQ(m->flags(m->index(c.modelRow, 0)), Qt::NoItemFlags);
        } else {
            EXPECT_EQ(grid.groupHeaderAt(c.modelRow), -1) << c.modelRow;
            EXPECT_EQ(grid.modelRowOf(c.pos), c.modelRow);
        }
    }
    // The cursor passes over a header: from the last row of A to the first of B.
    grid.setRow(3);
    grid.tableView()->setFocus();
    QTest::keyClick(grid.tableView(), Qt::Key_Down);
    EXPECT_EQ(grid.row(), 4);
    EXPECT_EQ(gx.valueC(QStringLiteral("ad")).toString(), QStringLiteral("İNCE"));
    // A changed amount changes its group's sum at once; the row keeps its place.
    EXPECT_TRUE(grid.setValue(5, grid.columns().item(tutar), 100.0));
    // Record 5 had 5 and now has 100, so B's sum goes from 15 to 7 + 100 + 3 = 110.
    EXPECT_EQ(m->data(m->index(4, vTutar), Qt::DisplayRole).toString(), QStringLiteral("110,00"));
    // By amount the changed row would now be first in B, but a changed value does not sort again.
    EXPECT_EQ(grid.posOfModelRow(6), 5);
    // Without groups the header rows go.
    gx.groupsClear();
    EXPECT_EQ(m->rowCount(), 8);
    EXPECT_EQ(grid.groupHeaderAt(0), -1);
    // With no headers in between, the model row is simply the position less 1.
    EXPECT_EQ(grid.posOfModelRow(4), 5);
}

TEST_F(GridSortTest, NestedGroupsShowAHeaderForEachLevelAndADeletedRowTakesItsHeaderAlong)
{
    // The fixture forbids editing; deleteCurrent needs both permissions given here.
    grid.setAllowEdit(true);
    grid.setAllowDelete(true);
    const int tur = grid.columns().item(QStringLiteral("tur"))->index();
    const int ad = grid.columns().item(QStringLiteral("ad"))->index();
    // Outer groups by kind, inner ones by name: one row each.
    grid.setGroups({{tur, 1}, {ad, 1}});
    const auto &h = grid.groupHeaders();
    // The list holds three outer headers and one inner header for each of the eight names, in the
    // order shown: A, A/CAN, A/ÇAM and so on.
    ASSERT_EQ(h.size(), 3 + 8);
    EXPECT_EQ(h.at(0).level, 0);
    EXPECT_EQ(h.at(0).count, 3);
    EXPECT_EQ(h.at(1).level, 1);
    EXPECT_EQ(h.at(1).firstRow, 1);
    EXPECT_EQ(h.at(2).level, 1);
    EXPECT_EQ(h.at(2).firstRow, 2);
    EXPECT_EQ(grid.model()->rowCount(), 8 + 11);
    // Record 1 has the headers A and A/CAN before it and lies in model row 2. Record 2 adds only
    // its own inner header, so it is in row 4. Record 4 has three records, two outer and four
    // inner headers before it, which makes 9.
    EXPECT_EQ(grid.modelRowOf(1), 2);
    EXPECT_EQ(grid.modelRowOf(2), 4);
    EXPECT_EQ(grid.modelRowOf(4), 9);   // B: its outer and inner header before it
    for (int pos = 1; pos <= 8; ++pos)
        EXPECT_EQ(grid.posOfModelRow(grid.modelRowOf(pos)), pos);
    // Deleting the only row of C's first inner group removes that header too.
    grid.setRow(7);
    const QString gone = gx.valueC(QStringLiteral("ad")).toString();
    ASSERT_TRUE(grid.deleteCurrent());
    // One inner header went with its row. The outer header of C stays, because that kind still has
    // a record.
    EXPECT_EQ(grid.groupHeaders().size(), 3 + 7);
    EXPECT_EQ(grid.model()->rowCount(), 7 + 10);
    // The last record moved up from 8 to 7, and the first row kept by its header has to follow.
    EXPECT_EQ(grid.groupHeaders().last().firstRow, 7);
    EXPECT_NE(gx.valueRC(7, QStringLiteral("ad")).toString(), gone);
}

TEST_F(GridSortTest, ClicksOnAGroupHeaderOpenNoRecord)
{
    ASSERT_TRUE(gx.groupAdd(QStringLiteral("tur")));
    QStringList got;
    QObject::connect(&gx, &clsGridEX::dblClickCell, [&] { got << QStringLiteral("dblClickCell"); });
    QObject::connect(&gx, &clsGridEX::clickCell, [&] { got << QStringLiteral("clickCell"); });
    // A known start: if the double click on the header moved the cursor, the row would no longer
    // be 2.
    grid.setRow(2);
    QTableView *t = grid.tableView();
    const QRect header = t->visualRect(grid.model()->index(4, 0));   // B's header
    QTest::mouseDClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, header.center());
    EXPECT_TRUE(got.isEmpty()) << got.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(grid.row(), 2);
    // The band is drawn over all columns: no grid line between the first two.
    const QImage img = t->viewport()->grab().toImage();
    // The last pixel of the first column, where the grid line runs in an ordinary row.
    const int x = t->columnViewportPosition(1) - 1;
    const QColor band = img.pixelColor(header.right() - 2, header.top() + 1);
    EXPECT_EQ(img.pixelColor(x, header.top() + 2), band);
    // The same place in a record row must differ from the band, which shows that grid lines are
    // drawn at all and the check before means something.
    EXPECT_NE(img.pixelColor(x, t->visualRect(grid.model()->index(5, 0)).top() + 2), band);
    int ink = 0;   // the caption's letters
    for (int px = header.left(); px < header.left() + 120; ++px)
        for (int py = header.top(); py <= header.bottom(); ++py)
            ink += qGray(img.pixel(px, py)) < 110 ? 1 : 0;
    // The number of dark pixels depends on the font, so the bound is low: just enough to tell a
    // drawn caption from an empty band.
    EXPECT_GT(ink, 20);
}

// The table lines (from 1) the view hides.
static QList<int> hiddenLines(GridControl &grid)
{
    QList<int> out;
    // The view counts rows from 0. The added 1 gives the line numbers that the wrapper's group
    // calls take.
    for (int r = 0; r < grid.model()->rowCount(); ++r)
        if (grid.tableView()->isRowHidden(r))
            out << r + 1;
    return out;
}

TEST_F(GridSortTest, ACollapsedGroupHidesItsRowsKeepsItsHeaderAndTheCursorPassesOverIt)
{
    grid.columns().item(QStringLiteral("tur"))->setCaption(QStringLiteral("Tür"));
    ASSERT_TRUE(gx.groupAdd(QStringLiteral("tur")));
    GridModel *m = grid.model();
    const int vTutar = grid.viewIndexOf(grid.columns().item(QStringLiteral("tutar")));
    // Lines: 1 A, 2-4 its rows, 5 B, 6-8, 9 C, 10-11.
    struct Line { int line; bool group; int level; };
    const Line lines[] = {{1, true, 1}, {2, false, 0}, {5, true, 1}, {8, false, 0}, {9, true, 1}, {11, false, 0}, {12, false, 0}};
    for (const Line &l : lines) {
        EXPECT_EQ(gx.isGroupItem(l.line), l.group) << l.line;
        EXPECT_EQ(gx.groupRowLevel(l.line), l.level) << l.line;
        EXPECT_TRUE(gx.rowExpanded(l.line)) << l.line;
    }
    EXPECT_EQ(gx.lineOfRow(4), 6);
    grid.setRow(5);
    // This 5 is a line, the header of B, while the 5 given to setRow above is a record. That
    // record belongs to B, so the collapse hides the row the cursor is on.
    gx.setRowExpanded(5, false);
    EXPECT_FALSE(gx.rowExpanded(5));
    EXPECT_EQ(hiddenLines(grid), (QList<int>{6, 7, 8}));
    // The header keeps its count and sum; the records keep their positions.
    EXPECT_EQ(m->data(m->index(4, 0), Qt::DisplayRole).toString(), QStringLiteral("Tür: B (3 Adet)"));
    EXPECT_EQ(m->data(m->index(4, vTutar), Qt::DisplayRole).toString(), QStringLiteral("15,00"));
    EXPECT_EQ(grid.posOfModelRow(9), 7);
    EXPECT_EQ(gx.itemCount(), 8);
    // The current record went hidden: the next shown one took the cursor.
    EXPECT_EQ(grid.row(), 7);
    grid.tableView()->setFocus();
    QTest::keyClick(grid.tableView(), Qt::Key_Up);
    // Up passes the header of C, the three hidden records of B and both remaining headers, and
    // ends on the last record of A.
    EXPECT_EQ(grid.row(), 3);
    QTest::keyClick(grid.tableView(), Qt::Key_Down);
    EXPECT_EQ(grid.row(), 7);
    // The state stays with the group through a re-sort that moves it.
    grid.sortByColumn(grid.columns().item(QStringLiteral("tutar"))->index(), false);
    gx.groupToggleOrder(QStringLiteral("tur"));   // C, B, A
    EXPECT_EQ(m->data(m->index(3, 0), Qt::DisplayRole).toString(), QStringLiteral("Tür: B (3 Adet)"));
    EXPECT_TRUE(gx.rowExpanded(1));
    EXPECT_FALSE(gx.rowExpanded(4));
    EXPECT_EQ(hiddenLines(grid), (QList<int>{5, 6, 7}));
    // Expanded again, the rows come back and the cursor walks through them.
    gx.setRowExpanded(4, true);
    EXPECT_TRUE(hiddenLines(grid).isEmpty());
    grid.setRow(2);
    QTest::keyClick(grid.tableView(), Qt::Key_Down);
    // Records 1 and 2 are those of C, so record 3 is the first of the group just opened.
    EXPECT_EQ(grid.row(), 3);
    EXPECT_EQ(gx.valueC(QStringLiteral("tur")).toString(), QStringLiteral("B"));
    // Records and lines past the end are no groups and take no state.
    gx.setRowExpanded(2, false);
    gx.setRowExpanded(99, false);
    EXPECT_TRUE(gx.rowExpanded(2));
    EXPECT_FALSE(gx.isGroupItem(99));
    EXPECT_TRUE(hiddenLines(grid).isEmpty());
}

TEST_F(GridSortTest, NestedGroupsCollapseAllAtOnceAndAnOuterGroupHidesItsInnerOnes)
{
    const int tur = grid.columns().item(QStringLiteral("tur"))->index();
    const int ad = grid.columns().item(QStringLiteral("ad"))->index();
    grid.setGroups({{tur, 1}, {ad, 1}});
    // Lines: 1 A, 2 A/CAN, 3 its row, 4 A/ÇAM, 5, 6 A/TAŞ, 7, 8 B, ...
    EXPECT_EQ(gx.groupRowLevel(1), 1);
    EXPECT_EQ(gx.groupRowLevel(2), 2);
    EXPECT_EQ(gx.groupRowLevel(3), 0);
    EXPECT_EQ(gx.lineOfRow(1), 3);
    // True collapses the groups of every level, false further down expands them all.
    gx.refreshGroups(true);
    const int lines = grid.model()->rowCount();
    ASSERT_EQ(lines, 8 + 11);
    QList<int> shown;
    for (int l = 1; l <= lines; ++l) {
        // A record line always reports itself as expanded, so only the headers may answer false.
        EXPECT_EQ(gx.rowExpanded(l), !gx.isGroupItem(l)) << l;
        if (!grid.tableView()->isRowHidden(l - 1))
            shown << l;
    }
    EXPECT_EQ(shown, (QList<int>{1, 8, 15}));   // the outer headers only
    // Opening A shows its inner headers, still closed; opening one of them its row.
    gx.setRowExpanded(1, true);
    EXPECT_FALSE(grid.tableView()->isRowHidden(1));
    EXPECT_TRUE(grid.tableView()->isRowHidden(2));
    gx.setRowExpanded(2, true);
    EXPECT_FALSE(grid.tableView()->isRowHidden(2));
    // Row 4 is the record under A/ÇAM, whose header is still closed.
    EXPECT_TRUE(grid.tableView()->isRowHidden(4));
    // Closing A again hides its open inner group too; reopening finds it open.
    gx.setRowExpanded(1, false);
    for (int l = 2; l <= 7; ++l)
        EXPECT_TRUE(grid.tableView()->isRowHidden(l - 1)) << l;
    gx.setRowExpanded(1, true);
    // An inner group keeps its own state while the outer one hides it, so the record of A/CAN
    // shows again without being opened anew.
    EXPECT_FALSE(grid.tableView()->isRowHidden(2));
    // All expanded: nothing hidden, every group open.
    gx.refreshGroups(false);
    EXPECT_TRUE(hiddenLines(grid).isEmpty());
    for (int l = 1; l <= lines; ++l)
        EXPECT_TRUE(gx.rowExpanded(l)) << l;
    // A column frozen on the left hides the same lines.
    grid.setFrozenColumns(1);
    gx.refreshGroups(true);
    // The frozen column is drawn by a second table view, a child of the main one. Rows hidden in
    // only one of them would put the two halves of a line at different heights.
    QTableView *frozen = nullptr;
    for (QTableView *t : grid.tableView()->findChildren<QTableView *>())
        frozen = t;
    ASSERT_TRUE(frozen);
    for (int r = 0; r < lines; ++r)
        EXPECT_EQ(frozen->isRowHidden(r), grid.tableView()->isRowHidden(r)) << r;
}

TEST_F(GridSortTest, AClickOnAHeadersExpandMarkTogglesItsGroup)
{
    ASSERT_TRUE(gx.groupAdd(QStringLiteral("tur")));
    GridTableView *t = grid.tableView();
    grid.setRow(2);
    const QRect mark = t->expandMarkRect(4);   // B's header
    ASSERT_FALSE(mark.isEmpty());
    EXPECT_TRUE(t->expandMarkRect(1).isEmpty());   // a record has none
    // The third column of the same header lies away from the mark, so a click there must not
    // change the group.
    const QRect band = t->visualRect(grid.model()->index(4, 2));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, band.center());   // off the mark
    EXPECT_TRUE(gx.rowExpanded(5));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, mark.center());
    EXPECT_FALSE(gx.rowExpanded(5));
    EXPECT_EQ(hiddenLines(grid), (QList<int>{6, 7, 8}));
    EXPECT_EQ(grid.row(), 2);   // the click opened no record
    // The mark shows the state: a cross when closed, a bar when open.
    auto inkAt = [&](const QPoint &p) { return qGray(t->viewport()->grab().toImage().pixel(p)) < 128; };
    // A point on the upright arm, above the middle. The cross has ink there and the bar does not.
    const QPoint armTop(mark.center().x(), mark.top() + 3);
    EXPECT_TRUE(inkAt(armTop));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, mark.center());
    EXPECT_TRUE(gx.rowExpanded(5));
    EXPECT_TRUE(hiddenLines(grid).isEmpty());
    EXPECT_FALSE(inkAt(armTop));
}

TEST_F(GridSortTest, TheGroupByBoxTakesADroppedHeaderAndTurnsAGroupOnAClick)
{
    QList<bool> raised;
    QObject::connect(&gx, &clsGridEX::groupboxVisible, [&](bool v) { raised << v; });
    gx.setGroupByBoxVisible(true);
    EXPECT_EQ(raised, QList<bool>{true});
    GridGroupByBox *box = grid.groupByBox();
    ASSERT_TRUE(box->isVisible());
    EXPECT_GT(grid.tableView()->mapTo(&grid, QPoint(0, 0)).y(), box->geometry().bottom() - 1);  // over the table
    // Plays a drag with hand-made events. The payload is the column's index as decimal text under
    // the box's own type, and the enter event goes before the drop as in a real drag. Both are
    // delivered at once, so the local mime data lives long enough.
    auto drop = [&](const char *key) {
        QMimeData mime;
        mime.setData(GridGroupByBox::mimeType(), QByteArray::number(grid.columns().item(QString::fromLatin1(key))->index()));
        const QPoint at = box->rect().center();
        QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        QDropEvent ev(QPointF(at), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &ev);
    };
    drop("not");  // a not-grouped column is refused
    EXPECT_TRUE(grid.groups().isEmpty());
    drop("tur");
    // A second drop of the same column must leave a single group, not nest it in itself.
    drop("tur");  // once only
    ASSERT_EQ(grid.groups().size(), 1);
    EXPECT_EQ(grid.model()->rowCount(), 8 + 3);
    EXPECT_EQ(grid.groupHeaderInfo(0).caption, QStringLiteral("tur: A (3 Adet)"));
    // A click on the chip turns the group's order, which brings C to the top.
    QTest::mouseClick(box, Qt::LeftButton, {}, box->chipRect(0).center());
    EXPECT_EQ(grid.groups().first().order, -1);
    EXPECT_EQ(grid.groupHeaderInfo(0).caption, QStringLiteral("tur: C (2 Adet)"));
    QTest::mouseClick(box, Qt::LeftButton, {}, box->chipRect(0).bottomRight() + QPoint(30, 0));  // beside it: nothing
    EXPECT_EQ(grid.groups().first().order, -1);
    // The box's visibility is kept in the layout.
    const QString layout = gx.layoutString();
    // Hidden after the layout was taken, so that only the stored text can bring the box back.
    gx.setGroupByBoxVisible(false);
    EXPECT_FALSE(box->isVisible());
    gx.setLayoutString(layout);
    EXPECT_TRUE(gx.groupByBoxVisible());
}

TEST(GridPrintTextsTest, PageTextsTakeThePageAndThePageCount)
{
    GridControl grid;
    clsGridEX gx;
    gx.init(&grid);
    // A reference to the grid's own properties, so the texts that printPageTexts writes are read
    // back through it.
    GridPrinterProperties &pp = grid.printerProperties();
    struct Case { QString header1, footer0, footer2; QString wantHeader1, wantFooter0, wantFooter2; };
    // A text that already has the page mark gets the new numbers after it, whatever stood there,
    // even "eski". The last footer carries the mark in each case: an empty one becomes the mark
    // alone, and one with other text, such as "Düzenleyen", gets it on a new line. The other
    // places stay empty if they were.
    const Case cases[] = {
        {QStringLiteral("Mizan  Sayfa Sayısı : 1 / 9"), QString(), QString(),
         QStringLiteral("Mizan  Sayfa Sayısı : 2 / 5"), QString(), QStringLiteral("Sayfa Sayısı : 2 / 5")},
        {QString(), QStringLiteral("Sayfa Sayısı : eski"), QStringLiteral("Düzenleyen"),
         QString(), QStringLiteral("Sayfa Sayısı : 2 / 5"), QStringLiteral("Düzenleyen\r\nSayfa Sayısı : 2 / 5")},
        {QString(), QString(), QStringLiteral("Onay\r\nSayfa Sayısı : 4 / 4"),
         QString(), QString(), QStringLiteral("Onay\r\nSayfa Sayısı : 2 / 5")},
    };
    for (const Case &c : cases) {
        // All three texts are set anew for each case, because the call before wrote its result
        // into the same places.
        pp.headerTexts[1] = c.header1;
        pp.footerTexts[0] = c.footer0;
        pp.footerTexts[2] = c.footer2;
        gx.printPageTexts(2, 5);
        EXPECT_EQ(pp.headerTexts[1], c.wantHeader1);
        EXPECT_EQ(pp.footerTexts[0], c.wantFooter0);
        EXPECT_EQ(pp.footerTexts[2], c.wantFooter2);
    }
}
