// The wrapper's in-cell editors of custom-edit columns driven with real key
// events: the numeric box, the value-list box, the mask editor, the cycle's
// events, refused commits, Shift+F9, maxLenAyar and column positions.

#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/forms/ctrlGridText.h"
#include "ui/grid/tests/GridTestSupport.h"

#include <gtest/gtest.h>

using namespace gridtest;

// Fixture around one grid with four columns: kod keeps the grid's own editor, while tutar, tur and
// tel are custom-edit columns served by the number box, the list and a masked line edit. The
// wrapper's init, show and end signals are written to log as short lines, so a test can check
// their order by comparing lists. gtest builds a fresh fixture for each test, so edits and log
// lines do not carry over.
class GridEditorsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rs = std::make_shared<EdRecordSet>();
        addCol(grid, QStringLiteral("kod"), QStringLiteral("Kod"));
        // The order of the addCol calls gives the positions the tests count on: kod 1, tutar 2,
        // tur 3 and tel 4. The 2 in "init 2" and the 3 in "end 3" come from here, so a column put
        // in between breaks those expectations.
        GridColumn *t = addCol(grid, QStringLiteral("tutar"), QStringLiteral("Tutar"), 2, 2, GridCodes::EditCustom,
                               QStringLiteral("#,##0.00"));
        // The total-row prefix doubles as a marker for the editor: with {number} the cell opens in
        // the number box, with {maskEdit} below in a line edit that has an input mask. tur carries
        // no marker; it has a value list and opens in the list box.
        t->setTotalRowPrefix(QStringLiteral("{number}"));
        GridColumn *tur = addCol(grid, QStringLiteral("tur"), QStringLiteral("Tur"), 1, 0, GridCodes::EditCustom);
        tur->setHasValueList(true);
        for (const char *v : {"A", "B", "C"})
            tur->valueList().add(QString::fromLatin1(v), QStringLiteral(" Tür %1 ").arg(QString::fromLatin1(v)));
        GridColumn *tel = addCol(grid, QStringLiteral("tel"), QStringLiteral("Tel"), 1, 0, GridCodes::EditCustom,
                                 QStringLiteral("(000) 000|(___) ___"));
        tel->setTotalRowPrefix(QStringLiteral("{maskEdit}"));
        grid.setDataMode(1);
        grid.resize(700, 300);
        grid.show();
        gx.init(&grid, &num, nullptr, QString(), false, nullptr, &list);
        grid.setRecordSet(rs);
        QObject::connect(&gx, &clsGridEX::initCustomEdit, [this](int c, long long, long long, const QFont &) {
            log << QStringLiteral("init %1").arg(c);
        });
        QObject::connect(&gx, &clsGridEX::showCustomEdit, [this](int c, float, float, float, float, bool v) {
            log << QStringLiteral("show %1 %2").arg(c).arg(v);
        });
        QObject::connect(&gx, &clsGridEX::endCustomEdit, [this](int c) { log << QStringLiteral("end %1").arg(c); });
        grid.window()->activateWindow();
        // The key helper sends to QApplication::focusWidget(), which is null while no window of
        // the program is active, so the wait comes before the table is given the focus. EXPECT
        // reports a timeout but lets the test run on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(grid.window())) << "the window never became active";
        grid.tableView()->setFocus();
    }
    // Opens the current cell's editor as the user does (F2) and gives the widget with the focus.
    QWidget *open(int row, const QString &key)
    {
        // Row and column are set first because F2 opens whichever cell is current. Rows count from
        // 1, and the column is looked up by key so that callers need not know its position.
        gx.setRow(row);
        gx.setCol(grid.columns().item(key)->colPosition());
        grid.tableView()->setFocus();
        QTest::keyClick(grid.tableView(), Qt::Key_F2);
        // Pending events are run before the focus is read, so that the returned widget is the one
        // inside the editor: for tutar it is num.numericBox(), not num itself.
        QApplication::processEvents();
        return QApplication::focusWidget();
    }
    // Sends a press and a release per character with key code 0, so the text of the event alone
    // says what was typed and letters such as İ need no key constant. The events go straight to w,
    // even when the focus has moved elsewhere; key() follows the focus instead.
    void type(QWidget *w, const QString &text)
    {
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w, &release);
        }
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), k, m);
        QApplication::processEvents();
    }
    // Members are destroyed in reverse order, so gx goes before list, num and grid, the widgets it
    // was given in init. Keep it declared after them.
    GridControl grid;
    ctrlGridText num;
    QListWidget list;
    clsGridEX gx;
    std::shared_ptr<EdRecordSet> rs;
    QStringList log;
    qx::ScriptedMessages msgs;
};

TEST_F(GridEditorsTest, TheNumericBoxEditsInPlaceUnderTurkishSeparatorsAndRaisesTheCycle)
{
    QWidget *box = open(1, QStringLiteral("tutar"));
    ASSERT_EQ(grid.cellEditor(), &num);
    ASSERT_EQ(box, num.numericBox());
    EXPECT_EQ(gx.customEditState(), 2);
    EXPECT_EQ(num.DisplayValue(), QStringLiteral("10,00"));
    // init comes before show, and the last 1 is the visible flag printed as a number. Closing the
    // editor gives end and then show with 0.
    EXPECT_EQ(log, (QStringList{QStringLiteral("init 2"), QStringLiteral("show 2 1")}));
    log.clear();
    key(Qt::Key_Delete);                 // the number becomes 0
    type(box, QStringLiteral("1234"));
    EXPECT_EQ(num.DisplayValue(), QStringLiteral("1.234,00"));
    type(box, QStringLiteral(".5"));      // "." jumps behind the decimal comma
    EXPECT_EQ(num.DisplayValue(), QStringLiteral("1.234,50"));
    key(Qt::Key_Return);
    EXPECT_FALSE(grid.cellEditor());
    EXPECT_EQ(gx.customEditState(), 0);
    EXPECT_EQ(gx.valueC(QStringLiteral("tutar")), QVariant(1234.5));
    EXPECT_EQ(grid.col(), grid.columns().item(QStringLiteral("tur"))->colPosition());  // Enter moved on
    EXPECT_EQ(log, (QStringList{QStringLiteral("end 2"), QStringLiteral("show 2 0")}));

    // Esc puts the old number back and writes nothing.
    box = open(2, QStringLiteral("tutar"));
    key(Qt::Key_Delete);
    type(box, QStringLiteral("77"));
    key(Qt::Key_Escape);
    EXPECT_FALSE(grid.cellEditor());
    EXPECT_EQ(gx.valueC(QStringLiteral("tutar")), QVariant(20.0));
    EXPECT_FALSE(grid.dataChanged());
}

// A window reading or setting the current cell while its numeric box is
// open gets and gives the box's number: its handlers of a commit see the
// number typed, and a figure it puts there is the one written back.
TEST_F(GridEditorsTest, TheOpenNumericBoxIsTheCurrentCellsValueForTheWindow)
{
    QVariant seen;
    QObject::connect(&gx, &clsGridEX::afterColUpdate, [&](int) { seen = gx.valueC(QStringLiteral("tutar")); });
    QWidget *box = open(1, QStringLiteral("tutar"));
    key(Qt::Key_Delete);
    type(box, QStringLiteral("55"));
    EXPECT_DOUBLE_EQ(gx.valueC(QStringLiteral("tutar")).toDouble(), 55);
    key(Qt::Key_Return);
    EXPECT_DOUBLE_EQ(seen.toDouble(), 55) << "the commit's handler saw the number typed";

    box = open(2, QStringLiteral("tutar"));
    type(box, QStringLiteral("9"));
    // The box already holds a typed 9 here. setValueC must replace it, which shows as 12,50, and
    // Return then commits 12.5 rather than the typed digit.
    gx.setValueC(QStringLiteral("tutar"), 12.5);  // as a column button does
    EXPECT_EQ(num.DisplayValue(), QStringLiteral("12,50"));
    key(Qt::Key_Return);
    EXPECT_DOUBLE_EQ(gx.valueRC(2, QStringLiteral("tutar")).toDouble(), 12.5) << "the box wrote back the figure put in it";
}

TEST_F(GridEditorsTest, TheTotalRowSumsTheSummedColumnsAndFollowsAnEdit)
{
    GridColumn *t = grid.columns().item(QStringLiteral("tutar"));
    EXPECT_FALSE(grid.totalRowWidget()->isVisible()) << "none unless asked";
    t->setAggregateFunction(2);
    grid.setTotalRow(true);
    QApplication::processEvents();
    EXPECT_TRUE(grid.totalRowWidget()->isVisible());
    // Rows 1 and 2 hold 10 and 20, so the sum is 30. Changing row 1 to 15 below gives 15 + 20 = 35
    // with no call to recalculate, so the total has to follow the commit by itself.
    EXPECT_DOUBLE_EQ(grid.totalOf(t), 30);
    EXPECT_DOUBLE_EQ(grid.totalOf(grid.columns().item(QStringLiteral("kod"))), 0) << "a column not summed";
    QWidget *box = open(1, QStringLiteral("tutar"));
    key(Qt::Key_Delete);
    type(box, QStringLiteral("15"));
    key(Qt::Key_Return);
    EXPECT_DOUBLE_EQ(grid.totalOf(t), 35);
}

TEST_F(GridEditorsTest, ACommitRefusedByTheWindowKeepsTheCellInEditWithTheTypedText)
{
    bool refuse = true;
    QObject::connect(&gx, &clsGridEX::beforeColUpdate, [&](int, int, const QString &, bool *cancel) {
        *cancel = refuse;
    });
    QWidget *box = open(1, QStringLiteral("tutar"));
    key(Qt::Key_Delete);
    type(box, QStringLiteral("55"));
    key(Qt::Key_Return);
    ASSERT_EQ(grid.cellEditor(), &num);  // still editing
    EXPECT_EQ(num.DisplayValue(), QStringLiteral("55,00"));
    // valueRC gives the stored 10 while the refused 55 is still in the box; valueC on the current
    // cell gives the box's number instead, as the test of the open box shows.
    EXPECT_EQ(gx.valueRC(1, QStringLiteral("tutar")), QVariant(10.0));
    EXPECT_EQ(grid.col(), grid.columns().item(QStringLiteral("tutar"))->colPosition());
    refuse = false;
    key(Qt::Key_Return);
    EXPECT_FALSE(grid.cellEditor());
    EXPECT_EQ(gx.valueRC(1, QStringLiteral("tutar")), QVariant(55.0));

    // The grid's own editor: a refused number stays typed in the cell too.
    gx.setRow(2);
    gx.setCol(1);
    grid.tableView()->setFocus();
    refuse = true;
    QTest::keyClick(grid.tableView(), Qt::Key_F2);
    auto *le = qobject_cast<QLineEdit *>(grid.cellEditor());
    ASSERT_TRUE(le);
    le->selectAll();
    type(le, QStringLiteral("YENİ"));
    key(Qt::Key_Return);
    EXPECT_EQ(grid.cellEditor(), le);
    EXPECT_EQ(le->text(), QStringLiteral("YENİ"));
    // refuse is still true here: Esc needs no consent from beforeColUpdate, closes the editor and
    // leaves K2 in the cell.
    key(Qt::Key_Escape);
    EXPECT_FALSE(grid.cellEditor());
    EXPECT_EQ(gx.valueRC(2, QStringLiteral("kod")), QVariant(QStringLiteral("K2")));
}

TEST_F(GridEditorsTest, TheValueListBoxWritesTheChosenValuesAndSelectsThemAgain)
{
    struct Case { int row; QList<int> pick; QString want; QList<int> reopened; };
    // Row 2 holds "C , A": after C nothing later in list order matches A.
    open(2, QStringLiteral("tur"));
    ASSERT_EQ(grid.cellEditor(), &list);
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("Tür A"));  // trimmed texts
    EXPECT_FALSE(list.item(0)->isSelected());
    EXPECT_TRUE(list.item(2)->isSelected());
    EXPECT_EQ(list.currentRow(), 0);
    EXPECT_GT(list.geometry().top(), grid.tableView()->visualRect(cellIndex(grid, 2, QStringLiteral("tur"))).top());
    key(Qt::Key_Escape);

    open(1, QStringLiteral("tur"));     // "A"
    ASSERT_EQ(grid.cellEditor(), &list);
    EXPECT_TRUE(list.item(0)->isSelected());
    // Space toggles the current entry: C on, then Enter writes A , C.
    key(Qt::Key_End);
    key(Qt::Key_Space);
    log.clear();
    key(Qt::Key_Return);
    EXPECT_FALSE(grid.cellEditor());
    EXPECT_EQ(gx.valueRC(1, QStringLiteral("tur")), QVariant(QStringLiteral("A , C")));
    EXPECT_EQ(log.first(), QStringLiteral("end 3"));
    open(1, QStringLiteral("tur"));
    EXPECT_TRUE(list.item(0)->isSelected());
    EXPECT_FALSE(list.item(1)->isSelected());
    EXPECT_TRUE(list.item(2)->isSelected());
    key(Qt::Key_Escape);
}

TEST_F(GridEditorsTest, TheMaskEditorWritesItsTextWithoutTheBlanks)
{
    QWidget *w = open(1, QStringLiteral("tel"));
    auto *m = qobject_cast<QLineEdit *>(grid.cellEditor());
    ASSERT_TRUE(m);
    EXPECT_EQ(w, m);
    EXPECT_FALSE(m->inputMask().isEmpty());
    // A masked line edit fills from the cursor, so it is put at the start. 2, 1, 2 fill the first
    // group, a is dropped, and the two fives go behind the bracket; the last place stays blank,
    // seen as _ in displayText() and left out of the written value.
    m->home(false);
    type(m, QStringLiteral("212a55"));   // the letter is refused by the mask
    EXPECT_EQ(m->displayText(), QStringLiteral("(212) 55_"));
    key(Qt::Key_Return);
    EXPECT_EQ(gx.valueRC(1, QStringLiteral("tel")), QVariant(QStringLiteral("(212) 55")));
    // Unmodified: nothing is written.
    open(2, QStringLiteral("tel"));
    key(Qt::Key_Return);
    EXPECT_TRUE(qx::isEmptyOrNull(gx.valueRC(2, QStringLiteral("tel"))));
}

TEST_F(GridEditorsTest, OnTheNewRowBelowEveryEditorChangeReachesTheCellAtOnce)
{
    grid.setAllowAddNew(true);
    grid.setNewRowPos(1);
    const int pos = gx.newRowPosition();
    QWidget *box = open(pos, QStringLiteral("tutar"));
    ASSERT_EQ(grid.cellEditor(), &num);
    key(Qt::Key_Delete);
    type(box, QStringLiteral("7"));
    // With the editor still open the new row already holds 7. Row 1 below behaves differently: its
    // cell stays at 10 while 3 is typed, and the column's changed() flag tells of the edit until
    // Esc clears it.
    EXPECT_EQ(grid.value(pos, grid.columns().item(QStringLiteral("tutar"))), QVariant(7.0));  // editor still open
    EXPECT_EQ(grid.cellEditor(), &num);
    key(Qt::Key_Escape);
    // On a stored row the value waits for the end of the edit.
    box = open(1, QStringLiteral("tutar"));
    key(Qt::Key_Delete);
    type(box, QStringLiteral("3"));
    EXPECT_EQ(gx.valueRC(1, QStringLiteral("tutar")), QVariant(10.0));
    EXPECT_TRUE(grid.columns().item(QStringLiteral("tutar"))->changed());
    key(Qt::Key_Escape);
    EXPECT_FALSE(grid.columns().item(QStringLiteral("tutar"))->changed());  // the editor's cancel
}

TEST_F(GridEditorsTest, ShiftF9TakesAndGivesTheCalculatorValue)
{
    // The calculator value is not held by the grid or the fixture, so it is set to 0 before use
    // and forgotten at the end to keep later tests from seeing it.
    MdlWQForm::gHesMak_DegerAta(0);
    // In the grid's own editor the selected text is remembered.
    gx.setRow(1);
    gx.setCol(1);
    grid.tableView()->setFocus();
    QTest::keyClick(grid.tableView(), Qt::Key_F2);
    auto *le = qobject_cast<QLineEdit *>(grid.cellEditor());
    ASSERT_TRUE(le);
    le->setText(QStringLiteral("1.250,75"));
    le->selectAll();
    key(Qt::Key_F9, Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(MdlWQForm::gHesMak_Deger(), 1250.75);
    key(Qt::Key_Escape);
    // The numeric box takes it.
    open(1, QStringLiteral("tutar"));
    // The same keys work the other way here: kod's selected text 1.250,75 became the number
    // 1250.75, and the number box now takes that number and shows it in Turkish form. Return is
    // still needed to write it to the cell.
    key(Qt::Key_F9, Qt::ShiftModifier);
    EXPECT_EQ(num.DisplayValue(), QStringLiteral("1.250,75"));
    key(Qt::Key_Return);
    EXPECT_EQ(gx.valueRC(1, QStringLiteral("tutar")), QVariant(1250.75));
    MdlWQForm::gHesMak_Forget();
}

TEST_F(GridEditorsTest, MaxLenAyarTakesTheTextFieldSizesOfPlainEditableColumns)
{
    GridColumn *kod = grid.columns().item(QStringLiteral("kod"));
    GridColumn *tel = grid.columns().item(QStringLiteral("tel"));
    EXPECT_EQ(kod->maxLength(), 0);
    gx.maxLenAyar(true, rs.get());
    EXPECT_EQ(kod->maxLength(), 8);
    EXPECT_EQ(tel->maxLength(), 0);    // a custom-edit column keeps its own
    // A typed text longer than the field is cut, never stored unlike what is shown.
    kod->setMaxLength(0);
    grid.setAllowEdit(false);
    gx.maxLenAyar(false, rs.get());    // nothing to edit: nothing changes
    EXPECT_EQ(kod->maxLength(), 0);
}

TEST_F(GridEditorsTest, ColumnPositionsAgreeWithTheCurrentColumnOverHiddenAndSeparatorColumns)
{
    // A hidden column and a card separator stand before the others.
    GridColumn *gizli = addCol(grid, QStringLiteral("gizli"), QStringLiteral("Kod"));
    gizli->setVisible(false);
    GridColumn *sep = addCol(grid, QStringLiteral("ayrac"), QString());
    sep->setTag(QStringLiteral("000001000000"));
    // The places become gizli 1, ayrac 2, kod 3, tutar 4, tur 5 and tel 6. colMoveFirst must pass
    // over the first two and land on 3, and getColPos gives 3 for 0 and 6 for 1, the two ends of
    // what is left.
    gizli->setColPosition(1);
    sep->setColPosition(2);
    int p = 3;
    for (const char *k : {"kod", "tutar", "tur", "tel"})
        grid.columns().item(QString::fromLatin1(k))->setColPosition(p++);
    grid.columnChanged(nullptr);
    gx.setRow(1);
    gx.colMoveFirst();
    EXPECT_EQ(gx.colPosToKey(gx.col()), QStringLiteral("kod"));
    EXPECT_EQ(grid.currentColumn()->key(), QStringLiteral("kod"));
    gx.ColMoveNext();
    EXPECT_EQ(gx.colPosToKey(gx.col()), QStringLiteral("tutar"));
    EXPECT_EQ(grid.currentColumn()->key(), QStringLiteral("tutar"));
    EXPECT_EQ(gx.getColPos(0), 3);
    EXPECT_EQ(gx.getColPos(1), 6);
    gx.setCol(1);  // a hidden column cannot be current
    EXPECT_EQ(grid.currentColumn()->key(), QStringLiteral("tutar"));
}

// Esc can be taken by two parties here: the number box, to drop its edit, and the window's chrome,
// to raise CloseClick. The first Esc has to stop at the box, so closes is still 0 and the cell
// keeps 10; the second goes to the table with no editor open and raises the count to 1.
TEST(GridEditorsChromeTest, EscInTheNumericBoxEndsTheEditAndLeavesTheWindowOpen)
{
    QWidget win;
    auto *g = new GridControl(&win);
    addCol(*g, QStringLiteral("kod"), QStringLiteral("Kod"));
    GridColumn *t = addCol(*g, QStringLiteral("tutar"), QStringLiteral("Tutar"), 2, 2, GridCodes::EditCustom,
                           QStringLiteral("#,##0.00"));
    t->setTotalRowPrefix(QStringLiteral("{number}"));
    g->setDataMode(1);
    g->setGeometry(10, 40, 400, 200);
    auto rs = std::make_shared<EdRecordSet>();
    auto *chrome = new CtlForm(&win);
    int closes = 0;
    QObject::connect(chrome, &CtlForm::CloseClick, [&] { ++closes; });
    win.resize(450, 300);
    win.show();
    win.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&win)) << "the window never became active";
    clsGridEX w;  // goes before its window: it leaves the grid its own editor no more
    w.init(g);  // no editor given: the wrapper's own numeric box
    w.setFormChrome(chrome);
    g->setRecordSet(rs);
    w.setRow(1);
    w.setCol(2);
    g->tableView()->setFocus();
    QTest::keyClick(g->tableView(), Qt::Key_F2);
    auto *box = qobject_cast<ctrlGridText *>(g->cellEditor());
    ASSERT_TRUE(box);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(g->cellEditor());
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(w.valueC(QStringLiteral("tutar")), QVariant(10.0));
    QTest::keyClick(g->tableView(), Qt::Key_Escape);  // now the window closes
    QApplication::processEvents();
    EXPECT_EQ(closes, 1);
}
