// Keyboard navigation of the wrapper with real key events, and the
// column-enabling rules over the Jet-expression evaluator.

#include "common/helpers/MessageSeam.h"
#include "ui/forms/CtlForm.h"
#include "ui/grid/GridJetExpr.h"
#include "ui/grid/tests/GridTestSupport.h"

#include <gtest/gtest.h>

using namespace gridtest;

namespace {

// A bound source in memory: what was committed, row by row.
class KeyRecordSet : public GridRecordSet
{
public:
    explicit KeyRecordSet(int rows)
    {
        for (int i = 1; i <= rows; ++i)
            rows_.append({QStringLiteral("K%1").arg(i), QStringLiteral("Ad %1").arg(i), double(i)});
    }
    int fieldCount() const override { return 3; }
    QString fieldName(int f) const override
    {
        return QStringList{QStringLiteral("Kod"), QStringLiteral("Ad"), QStringLiteral("Tutar")}.at(f);
    }
    int fieldType(int) const override { return 202; }
    int recordCount() const override { return int(rows_.size()); }
    QVariant value(int r, int f) const override { return pending_.value(r).value(f, rows_.at(r).value(f)); }
    bool setValue(int r, int f, const QVariant &v) override
    {
        pending_[r][f] = v;
        return true;
    }
    bool isDirty(int r) const override { return pending_.contains(r); }
    bool update(int r) override
    {
        for (auto it = pending_[r].constBegin(); it != pending_[r].constEnd(); ++it)
            rows_[r][it.key()] = it.value();
        pending_.remove(r);
        ++commits;
        return true;
    }
    void cancelUpdate(int r) override { pending_.remove(r); }
    int addNew() override
    {
        rows_.append(QVector<QVariant>(3));
        return int(rows_.size()) - 1;
    }
    bool remove(int r) override
    {
        rows_.removeAt(r);
        return true;
    }
    QString source() const override { return QStringLiteral("mem"); }
    int commits = 0;

private:
    QVector<QVector<QVariant>> rows_;
    QHash<int, QHash<int, QVariant>> pending_;
};

}  // namespace

class GridKeysTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rs = std::make_shared<KeyRecordSet>(3);
        addCol(grid, QStringLiteral("kod"), QStringLiteral("Kod"));
        addCol(grid, QStringLiteral("ad"), QStringLiteral("Ad"));
        addCol(grid, QStringLiteral("tutar"), QStringLiteral("Tutar"), 2, 2, 1, QStringLiteral("#,##0.00"));
        grid.setDataMode(1);
        grid.setAllowAddNew(true);
        grid.setNewRowPos(1);
        grid.resize(600, 300);
        grid.show();
        gx.init(&grid);
        grid.setRecordSet(rs);
        grid.window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(grid.window())) << "the window never became active";
        grid.tableView()->setFocus();
    }
    QWidget *view() { return grid.tableView(); }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : view(), k, m);
        QApplication::processEvents();
    }
    GridControl grid;
    clsGridEX gx;
    std::shared_ptr<KeyRecordSet> rs;
    qx::ScriptedMessages msgs;
};

TEST_F(GridKeysTest, EnterMovesOnAndAtTheLastColumnGoesToTheNextRowOrCommits)
{
    struct Case { int row, col; bool serial; bool stay; int wantRow, wantCol, wantItems; };
    const Case cases[] = {
        {1, 1, true, false, 1, 2, 3},    // next column
        {1, 3, true, false, 2, 1, 3},    // last column: the next row, first column
        {3, 3, true, false, 3, 1, 3},    // last row: committed, stays at the first column
        {3, 3, true, true, 3, 3, 3},     // the window keeps the cursor in the last column
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2 stay %3").arg(c.row).arg(c.col).arg(c.stay).toStdString());
        gx.setSerialInput(c.serial);
        auto conn = QObject::connect(&gx, &clsGridEX::enterInLastCol, [&](bool *cancel) { *cancel = c.stay; });
        gx.setRow(c.row);
        gx.setCol(c.col);
        view()->setFocus();
        key(Qt::Key_Return);
        QObject::disconnect(conn);
        EXPECT_EQ(grid.row(), c.wantRow);
        EXPECT_EQ(grid.col(), c.wantCol);
        EXPECT_EQ(grid.itemCount(), c.wantItems);
    }
}

TEST_F(GridKeysTest, EnterAtTheEndOfTheNewRowLineCommitsItAndFollowsSerialInput)
{
    for (const bool serial : {true, false}) {
        SCOPED_TRACE(serial);
        gx.setSerialInput(serial);
        const int before = grid.itemCount();
        gx.setRow(gx.newRowPosition());
        gx.setCol(1);
        typeInto(grid, gx.newRowPosition(), QStringLiteral("kod"), QStringLiteral("YENİ"));  // Enter: next column
        EXPECT_EQ(grid.col(), 2);
        gx.setCol(3);
        view()->setFocus();
        key(Qt::Key_Return);
        EXPECT_EQ(grid.itemCount(), before + 1);
        EXPECT_EQ(gx.valueRC(before + 1, QStringLiteral("kod")), QVariant(QStringLiteral("YENİ")));
        if (serial) {
            EXPECT_TRUE(grid.isNewRowPosition(grid.row()));  // a fresh line for the next entry
            EXPECT_EQ(grid.col(), 1);
        } else {
            EXPECT_EQ(grid.row(), before + 1);
        }
    }
}

// A column's default value is stored on a new line that left it untouched,
// and a typed value wins over it.
TEST_F(GridKeysTest, ANewLineStoresTheDefaultsOfTheColumnsItLeftUntouched)
{
    grid.columns().item(QStringLiteral("tutar"))->setDefaultValue(7.5);
    grid.columns().item(QStringLiteral("ad"))->setDefaultValue(QStringLiteral("Varsayılan"));
    gx.setSerialInput(true);
    const int before = grid.itemCount();
    gx.setRow(gx.newRowPosition());
    gx.setCol(1);
    typeInto(grid, gx.newRowPosition(), QStringLiteral("kod"), QStringLiteral("D1"));
    typeInto(grid, gx.newRowPosition(), QStringLiteral("ad"), QStringLiteral("Yazılan"));
    gx.setCol(3);
    view()->setFocus();
    key(Qt::Key_Return);
    ASSERT_EQ(grid.itemCount(), before + 1);
    EXPECT_EQ(gx.valueRC(before + 1, QStringLiteral("kod")), QVariant(QStringLiteral("D1")));
    EXPECT_EQ(gx.valueRC(before + 1, QStringLiteral("ad")), QVariant(QStringLiteral("Yazılan")));
    EXPECT_DOUBLE_EQ(gx.valueRC(before + 1, QStringLiteral("tutar")).toDouble(), 7.5);
}

// An accountant's lines, typed where the cursor is, each left with F5 from
// the cell editor or from the grid: every line lands on a line of its own.
TEST_F(GridKeysTest, LinesTypedOneAfterAnotherAndLeftWithF5StayApart)
{
    gx.setSerialInput(true);
    gx.setRow(gx.newRowPosition());
    gx.setCol(1);
    view()->setFocus();
    typeAtFocus(QStringLiteral("A1"));
    keyAtFocus(Qt::Key_Return);
    typeAtFocus(QStringLiteral("Bir"));
    keyAtFocus(Qt::Key_Return);
    typeAtFocus(QStringLiteral("10"));
    keyAtFocus(Qt::Key_F5);  // from the open amount editor
    ASSERT_TRUE(grid.isNewRowPosition(grid.row()));
    typeAtFocus(QStringLiteral("A2"));
    keyAtFocus(Qt::Key_Return);
    keyAtFocus(Qt::Key_F5);  // from the grid, no editor open
    EXPECT_TRUE(grid.isNewRowPosition(grid.row())) << "the cursor stayed on line " << grid.row();
    EXPECT_EQ(grid.col(), 1);
    typeAtFocus(QStringLiteral("A3"));
    keyAtFocus(Qt::Key_Return);
    keyAtFocus(Qt::Key_F5);
    ASSERT_EQ(grid.itemCount(), 6);
    QStringList codes;
    for (int r = 4; r <= 6; ++r)
        codes << gx.valueRC(r, QStringLiteral("kod")).toString();
    EXPECT_EQ(codes, (QStringList{QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3")}));
    EXPECT_DOUBLE_EQ(gx.valueRC(4, QStringLiteral("tutar")).toDouble(), 10);
}

// In card view a character typed on a line opens its editor with that
// character: nothing typed before Space or F2 is lost.
TEST_F(GridKeysTest, TypingOnACardLineStartsTheEditWithTheTypedKey)
{
    grid.setView(1);
    gx.setRow(1);
    gx.setCol(2);
    grid.cardView()->setFocus();
    typeAtFocus(QStringLiteral("MART KİRA"));
    ASSERT_TRUE(grid.cellEditor());
    keyAtFocus(Qt::Key_Return);
    EXPECT_EQ(gx.valueC(QStringLiteral("ad")).toString(), QStringLiteral("MART KİRA"));
}

TEST_F(GridKeysTest, HomeEndF5AndTheButtonKeys)
{
    grid.columns().item(QStringLiteral("ad"))->setButtonStyle(1);
    grid.columns().item(QStringLiteral("tutar"))->setButtonStyle(1);
    grid.columns().item(QStringLiteral("tutar"))->setEditType(GridCodes::EditCustom);
    QStringList clicks;
    QObject::connect(&gx, &clsGridEX::colButtonClick, [&](int c) { clicks << gx.columnKey(c); });
    struct Case { int col; Qt::Key k; Qt::KeyboardModifiers m; int wantRow, wantCol; QString click; };
    const Case cases[] = {
        {2, Qt::Key_End, Qt::NoModifier, 1, 3, QString()},
        {3, Qt::Key_Home, Qt::NoModifier, 1, 1, QString()},
        {1, Qt::Key_End, Qt::ControlModifier, 3, 3, QString()},
        {2, Qt::Key_F5, Qt::NoModifier, 2, 1, QString()},
        {2, Qt::Key_F8, Qt::NoModifier, 1, 2, QStringLiteral("ad")},     // a button column
        {2, Qt::Key_F4, Qt::NoModifier, 1, 2, QString()},                // F4 wants a custom editor
        {3, Qt::Key_F4, Qt::NoModifier, 1, 3, QStringLiteral("tutar")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("key %1 at %2").arg(int(c.k), 0, 16).arg(c.col).toStdString());
        clicks.clear();
        gx.setRow(1);
        gx.setCol(c.col);
        view()->setFocus();
        key(c.k, c.m);
        EXPECT_EQ(grid.row(), c.wantRow);
        EXPECT_EQ(grid.col(), c.wantCol);
        EXPECT_EQ(clicks, c.click.isEmpty() ? QStringList() : QStringList{c.click});
    }
}

TEST_F(GridKeysTest, HomeAndEndSkipHiddenAndNotSelectableColumns)
{
    addCol(grid, QStringLiteral("gizli"), QStringLiteral("Ad"))->setVisible(false);
    addCol(grid, QStringLiteral("kapali"), QStringLiteral("Ad"))->setSelectable(false);
    gx.setRow(1);
    gx.setCol(2);
    key(Qt::Key_End);
    EXPECT_EQ(grid.currentColumn()->key(), QStringLiteral("tutar"));
    key(Qt::Key_Home);
    EXPECT_EQ(grid.currentColumn()->key(), QStringLiteral("kod"));
}

TEST_F(GridKeysTest, EscCancelsTheEditFirstAndThenClosesThroughTheChrome)
{
    QWidget win;
    auto *g = new GridControl(&win);
    addCol(*g, QStringLiteral("kod"), QStringLiteral("Kod"));
    addCol(*g, QStringLiteral("ad"), QStringLiteral("Ad"));
    g->setDataMode(1);
    g->setGeometry(10, 40, 400, 200);
    auto mem = std::make_shared<KeyRecordSet>(2);
    auto *chrome = new CtlForm(&win);
    int closes = 0, cancels = 0;
    QObject::connect(chrome, &CtlForm::CloseClick, [&] { ++closes; });
    win.resize(450, 300);
    win.show();
    win.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&win)) << "the window never became active";
    clsGridEX w;
    w.init(g);
    w.setFormChrome(chrome);
    g->setRecordSet(mem);
    QObject::connect(&w, &clsGridEX::cancelUpdate, [&] { ++cancels; });
    w.setRow(1);
    w.setCol(2);

    // Esc in an open editor only ends the edit.
    QTableView *v = g->tableView();
    v->setFocus();
    QTest::keyClick(v, Qt::Key_F2);
    ASSERT_TRUE(g->cellEditor());
    QTest::keyClicks(g->cellEditor(), QStringLiteral("xyz"));
    QTest::keyClick(g->cellEditor(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(g->cellEditor());
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(cancels, 1);  // the row's first change was given up
    EXPECT_EQ(w.valueC(QStringLiteral("ad")), QVariant(QStringLiteral("Ad 1")));

    // A changed row: Esc cancels the row's change (cancelUpdate on its key-up), the next Esc closes.
    typeInto(*g, 1, QStringLiteral("kod"), QStringLiteral("DEĞİŞTİ"));
    ASSERT_TRUE(g->dataChanged());
    v->setFocus();
    QTest::keyClick(v, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(cancels, 2);
    EXPECT_FALSE(g->dataChanged());
    EXPECT_EQ(w.valueC(QStringLiteral("kod")), QVariant(QStringLiteral("K1")));
    QTest::keyClick(v, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(closes, 1);
}

TEST_F(GridKeysTest, CardViewUpAndDownWalkTheColumnsAndStopAtTheEnds)
{
    grid.setView(1);
    gx.setRow(1);
    struct Case { int col; Qt::Key k; int wantCol; };
    const Case cases[] = {
        {1, Qt::Key_Up, 1},
        {2, Qt::Key_Up, 1},
        {3, Qt::Key_Down, 3},
        {1, Qt::Key_Down, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 at %2").arg(int(c.k), 0, 16).arg(c.col).toStdString());
        gx.setCol(c.col);
        grid.cardView()->setFocus();
        QTest::keyClick(grid.cardView(), c.k);
        QApplication::processEvents();
        EXPECT_EQ(grid.col(), c.wantCol);
        EXPECT_EQ(grid.row(), 1);
    }
}

// ------------------------------------------------------------------ rules

TEST(GridJetExprTest, ConditionsFollowJet)
{
    struct Case { const char *expr; QVariant want; };
    const Case cases[] = {
        {"1 = 1", -1.0},
        {"2 > 3", 0.0},
        {"not cbool( 0 )", -1.0},
        {"not cbool( 5 )", 0.0},
        {"not 1", -2.0},               // bitwise, so still true as a condition
        {"'abc' = 'ABC'", -1.0},       // texts compare without case
        {"1 + 2 * 3 = 7 and 'x' <> 'y'", -1.0},
        {"null = 1", QVariant()},
        {"null is null", -1.0},
        {"iif( 2 > 1, 'a', 'b' )", QStringLiteral("a")},
        {"nz( null, 4 ) * 2", 8.0},
        {"(1 = 0) or (2 = 2)", -1.0},
        {"'o''brien' = 'o''brien'", -1.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expr);
        QString err;
        const QVariant v = gridJetEval(QString::fromLatin1(c.expr), &err);
        EXPECT_TRUE(err.isEmpty()) << err.toStdString();
        if (!c.want.isValid())
            EXPECT_TRUE(v.isNull());
        else if (c.want.typeId() == QMetaType::QString)
            EXPECT_EQ(v.toString(), c.want.toString());
        else
            EXPECT_DOUBLE_EQ(v.toDouble(), c.want.toDouble());
    }
    for (const char *bad : {"1 +", "frob( 1 )", "'open", "1 / 0", "cbool( 'x' )"}) {
        QString err;
        EXPECT_FALSE(gridJetEval(QString::fromLatin1(bad), &err).isValid()) << bad;
        EXPECT_FALSE(err.isEmpty()) << bad;
    }
}

TEST_F(GridKeysTest, EnablingRulesFollowTheMainColumn)
{
    gx.clmnEnbldAddEX(QStringLiteral("tutar"), QStringLiteral("value(tutar) = 1"),
                      {QStringLiteral("kod"), QStringLiteral("ad"), QStringLiteral("yok")});
    gx.clmnEnbldAddEX(QStringLiteral("yok"), QStringLiteral("1 = 1"), {QStringLiteral("kod")});  // no such main column
    gx.clmnEnbldAddEX(QStringLiteral("ad"), QStringLiteral("NOT CBOOL( value(tutar) ) OR value(ad) = 'o''brien'"),
                      {QStringLiteral("kod")});
    QStringList raised;
    QObject::connect(&gx, &clsGridEX::colEnbldProcess, [&](GridColumn *m, GridColumn *s, bool on) {
        raised << QStringLiteral("%1>%2 %3").arg(m->key(), s->key()).arg(on);
    });
    gx.setIllegalChars(QStringLiteral("%"));
    struct Case { const char *col; QString typed; bool kod, ad; QStringList events; };
    const Case cases[] = {
        {"tutar", QStringLiteral("2"), false, false, {QStringLiteral("tutar>kod 0"), QStringLiteral("tutar>ad 0")}},
        {"tutar", QStringLiteral("1"), true, true, {QStringLiteral("tutar>kod 1"), QStringLiteral("tutar>ad 1")}},
        {"tutar", QStringLiteral("0"), false, false, {QStringLiteral("tutar>kod 0"), QStringLiteral("tutar>ad 0")}},
        {"ad", QStringLiteral("Başka"), true, false, {QStringLiteral("ad>kod 1")}},    // NOT CBOOL(0)
        {"tutar", QStringLiteral("3"), false, false, {QStringLiteral("tutar>kod 0"), QStringLiteral("tutar>ad 0")}},
        {"ad", QStringLiteral("Yine başka"), false, false, {QStringLiteral("ad>kod 0")}},
        {"ad", QStringLiteral("O'Brien"), true, false, {QStringLiteral("ad>kod 1")}},  // the quote is doubled
    };
    int i = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(i++);
        raised.clear();
        const QString key = QString::fromLatin1(c.col);
        EXPECT_TRUE(grid.editCell(grid.modelRowOf(1), grid.viewIndexOf(grid.columns().item(key)),
                      key == QLatin1String("tutar") ? QVariant(c.typed.toDouble()) : QVariant(c.typed)));
        EXPECT_EQ(raised, c.events);
        if (key == QLatin1String("tutar"))
            EXPECT_EQ(gx.colSelectable(QStringLiteral("ad")), c.ad);
        EXPECT_EQ(gx.colSelectable(QStringLiteral("kod")), c.kod);
    }
    EXPECT_FALSE(gx.evalCondition(QStringLiteral("   "), QString(), QVariant()));
    EXPECT_FALSE(gx.evalCondition(QStringLiteral("value(nokey) = 1"), QString(), QVariant()));
}
