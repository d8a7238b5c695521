// The wrapper's events and cell validation, driven by real key and mouse events.

#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "ui/grid/tests/GridTestSupport.h"

#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTool.h"

#include <QtGui/QClipboard>
#include <QtWidgets/QCheckBox>
#include <gtest/gtest.h>

using namespace gridtest;

namespace {

// A record set in memory whose update can be refused with a reason.
class MemRecordSet : public GridRecordSet
{
public:
    explicit MemRecordSet(QStringList fields) : fields_(std::move(fields)) {}
    int fieldCount() const override { return int(fields_.size()); }
    QString fieldName(int f) const override { return fields_.at(f); }
    int fieldType(int) const override { return 202; }
    int recordCount() const override { return int(rows_.size()); }
    // An unsaved value wins over the stored one. For a row without edits pending_.value(r) is an
    // empty hash, so the lookup falls back to rows_; a pending null still counts as a value,
    // because the field's key is there. r must be an existing row even when a pending value is
    // found, as the fallback is read first.
    QVariant value(int r, int f) const override { return pending_.value(r).value(f, rows_.at(r).value(f)); }
    bool setValue(int r, int f, const QVariant &v) override
    {
        // Goes to pending_ alone; rows_ changes in update(). Nothing is compared, so setting a
        // cell to the value it already has makes the row dirty too.
        pending_[r][f] = v;
        return true;
    }
    bool isDirty(int r) const override { return pending_.contains(r); }
    bool update(int r) override
    {
        ++updates;
        // A refusal returns before pending_ is touched: the typed values stay, isDirty() remains
        // true for an edited row, and a later update() with refuse empty writes them together. The
        // text in refuse becomes the reason given by lastError().
        if (!refuse.isEmpty()) {
            error_ = refuse;
            return false;
        }
        // The edited fields are copied one by one, so the untouched ones keep their stored values.
        // The pending entry goes last, since its mere presence is what makes the row dirty.
        for (auto it = pending_[r].constBegin(); it != pending_[r].constEnd(); ++it)
            rows_[r][it.key()] = it.value();
        pending_.remove(r);
        return true;
    }
    void cancelUpdate(int r) override { pending_.remove(r); }
    int addNew() override
    {
        // The new row is as wide as the field list and filled with null values; the result is its
        // index counted from 0. It is not dirty until setValue() is called on it.
        rows_.append(QVector<QVariant>(fields_.size()));
        return int(rows_.size()) - 1;
    }
    bool remove(int r) override
    {
        rows_.removeAt(r);
        return true;
    }
    QString source() const override { return QStringLiteral("mem"); }
    QString lastError() const override { return error_; }
    // Reads past pending_, which lets a test tell a value that was typed from one the source has
    // taken. Rows count from 0 here but from 1 in the grid, so stored(2, 1) is field Ad of grid
    // row 3.
    QVariant stored(int r, int f) const { return rows_.at(r).value(f); }
    void addRow(const QVariantList &v) { rows_.append(QVector<QVariant>(v.begin(), v.end())); }

    QString refuse;
    int updates = 0;

private:
    QStringList fields_;
    QVector<QVector<QVariant>> rows_;
    QHash<int, QHash<int, QVariant>> pending_;
    QString error_;
};

// Records the wrapper's events as short lines.
struct Recorder {
    QStringList log;
    // The handlers leave the cancel pointers alone, so recording does not change the outcome. Qt
    // runs slots in the order they were connected, so a test that connects a vetoing handler after
    // attach() still finds the event in log.
    void attach(clsGridEX &gx)
    {
        QObject::connect(&gx, &clsGridEX::rowColChange, [this](int r, int c) { log << QStringLiteral("rowColChange %1 %2").arg(r).arg(c); });
        QObject::connect(&gx, &clsGridEX::colChange, [this](int c) { log << QStringLiteral("colChange %1").arg(c); });
        QObject::connect(&gx, &clsGridEX::rowChange, [this](int r) { log << QStringLiteral("rowChange %1").arg(r); });
        QObject::connect(&gx, &clsGridEX::selectionChange, [this] { log << QStringLiteral("selectionChange"); });
        QObject::connect(&gx, &clsGridEX::firstChangeInRow, [this] { log << QStringLiteral("firstChangeInRow"); });
        QObject::connect(&gx, &clsGridEX::beforeColUpdate, [this](int r, int c, const QString &old, bool *) {
            log << QStringLiteral("beforeColUpdate %1 %2 '%3'").arg(r).arg(c).arg(old);
        });
        QObject::connect(&gx, &clsGridEX::afterColUpdate, [this](int c) { log << QStringLiteral("afterColUpdate %1").arg(c); });
        QObject::connect(&gx, &clsGridEX::change, [this] { log << QStringLiteral("change"); });
        QObject::connect(&gx, &clsGridEX::beforeUpdate, [this](bool *) { log << QStringLiteral("beforeUpdate"); });
        QObject::connect(&gx, &clsGridEX::afterUpdate, [this] { log << QStringLiteral("afterUpdate"); });
        QObject::connect(&gx, &clsGridEX::cancelUpdate, [this] { log << QStringLiteral("cancelUpdate"); });
        QObject::connect(&gx, &clsGridEX::changeCheckBefore, [this](QString *k, bool v, bool *) {
            log << QStringLiteral("changeCheckBefore %1 %2").arg(*k).arg(v);
        });
        QObject::connect(&gx, &clsGridEX::changeCheck, [this](QString *k, bool *v) {
            log << QStringLiteral("changeCheck %1 %2").arg(*k).arg(*v);
        });
    }
    // Empties the log as it hands it over, so a check sees just what happened since the last
    // take(). Tests also call it for that effect alone, to drop the events raised while the cursor
    // was put in place.
    QStringList take()
    {
        QStringList out = log;
        log.clear();
        return out;
    }
};

// QTest::keyClick sends press and release together; this sends one half, with the auto-repeat flag
// if wanted, so a key can be held down over several steps.
void sendKey(QWidget *w, QEvent::Type t, Qt::Key key, bool autoRepeat = false)
{
    QKeyEvent e(t, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(w, &e);
}

}  // namespace

// Fixture with 15 rows bound through MemRecordSet. Row i holds its own number in the code and the
// name, i times 10 as amount and an unchecked Onay, so row 3 reads K3, Ad 3, 30 and false. The
// columns kod, ad, tutar and onay stand at positions 1 to 4.
class GridEventsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rs = std::make_shared<MemRecordSet>(QStringList{QStringLiteral("Kod"), QStringLiteral("Ad"),
                                                        QStringLiteral("Tutar"), QStringLiteral("Onay")});
        for (int i = 1; i <= 15; ++i)
            rs->addRow({QStringLiteral("K%1").arg(i), QStringLiteral("Ad %1").arg(i), i * 10.0, false});
        addCol(grid, QStringLiteral("kod"), QStringLiteral("Kod"));
        addCol(grid, QStringLiteral("ad"), QStringLiteral("Ad"));
        addCol(grid, QStringLiteral("tutar"), QStringLiteral("Tutar"), 2, 2, 1, QStringLiteral("#,##0.00"));
        GridColumn *onay = addCol(grid, QStringLiteral("onay"), QStringLiteral("Onay"), 1, 0, GridCodes::EditCheckBox);
        onay->setColumnType(GridCodes::ColCheckBox);
        grid.setDataMode(1);
        grid.resize(700, 360);
        grid.show();
        gx.init(&grid);
        grid.setRecordSet(rs);
        rec.attach(gx);
        grid.window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(grid.window())) << "the window never became active";
        grid.tableView()->setFocus();
    }
    GridControl grid;
    clsGridEX gx;
    std::shared_ptr<MemRecordSet> rs;
    Recorder rec;
    qx::ScriptedMessages msgs;
};

TEST_F(GridEventsTest, DownHeldOverTenRowsRaisesThePositionEventsOnceOnKeyUp)
{
    gx.setRow(1);
    gx.setCol(2);
    rec.take();
    QWidget *v = grid.tableView();
    // One first press and nine repeats make ten steps, 1 + 10 = 11. The grid has reached row 11
    // before the release, but the position events wait for the key to go up and then come once.
    sendKey(v, QEvent::KeyPress, Qt::Key_Down);
    for (int i = 0; i < 9; ++i)
        sendKey(v, QEvent::KeyPress, Qt::Key_Down, true);
    EXPECT_EQ(grid.row(), 11);
    EXPECT_TRUE(rec.log.isEmpty()) << rec.log.join(QLatin1Char('|')).toStdString();
    sendKey(v, QEvent::KeyRelease, Qt::Key_Down);
    // The row argument is the row that was left, not the one reached: 1 after going down to 11,
    // and 11 after the step up. The column reads 0 in both, where the cursor stayed in its column.
    EXPECT_EQ(rec.take(), (QStringList{QStringLiteral("rowColChange 1 0"), QStringLiteral("colChange 0"),
                                       QStringLiteral("rowChange 1"), QStringLiteral("selectionChange")}));
    // A single step without holding still raises each event once.
    sendKey(v, QEvent::KeyPress, Qt::Key_Up);
    sendKey(v, QEvent::KeyRelease, Qt::Key_Up);
    EXPECT_EQ(rec.take(), (QStringList{QStringLiteral("rowColChange 11 0"), QStringLiteral("colChange 0"),
                                       QStringLiteral("rowChange 11"), QStringLiteral("selectionChange")}));
}

TEST_F(GridEventsTest, CancelledCheckBoxKeepsItsValueAndRaisesNoChangeCheck)
{
    struct Case { bool cancel; QVariant stored; QStringList tail; };
    // Both cases end in change, also the cancelled one; what a cancel takes away is changeCheck
    // and the new value. The 1 after onay is the state asked for, as the boxes start unchecked.
    const Case cases[] = {
        {true, false, {QStringLiteral("changeCheckBefore onay 1"), QStringLiteral("change")}},
        {false, true, {QStringLiteral("changeCheckBefore onay 1"), QStringLiteral("changeCheck onay 1"),
                       QStringLiteral("change")}},
    };
    int row = 2;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cancel);
        auto conn = QObject::connect(&gx, &clsGridEX::changeCheckBefore,
                                     [&](QString *, bool, bool *cancel) { *cancel = c.cancel; });
        gx.setRow(row);
        rec.take();
        QTableView *v = grid.tableView();
        const QModelIndex ix = cellIndex(grid, row, QStringLiteral("onay"));
        // The click has to hit the check mark, not just the cell. The style works out where the
        // mark is drawn from the cell's rectangle, and needs HasCheckIndicator set to give it any
        // room.
        QStyleOptionViewItem opt;
        opt.rect = v->visualRect(ix);
        opt.features = QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = v->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, v);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, box.center());
        // The handler refers to this round's c, and left connected it would run again beside the
        // next round's handler.
        QObject::disconnect(conn);
        const QStringList got = rec.take();
        ASSERT_GE(got.size(), c.tail.size()) << got.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(got.mid(got.size() - c.tail.size()), c.tail) << got.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(mdlMainLibrary::gf_bln_toBoolean(gx.valueC(QStringLiteral("onay"))), c.stored.toBool());
        ++row;
    }
}

TEST_F(GridEventsTest, ACellEntryRaisesItsEventsInOrderAndACancelledCommitKeepsTheOldValue)
{
    gx.setRow(1);
    rec.take();
    typeInto(grid, 1, QStringLiteral("ad"), QStringLiteral("Yeni"));
    QStringList got;
    // The blank in "Change " matters: it drops colChange and rowChange, which are followed by a
    // number, but keeps firstChangeInRow, which is counted below.
    for (const QString &e : rec.take())
        if (!e.contains(QLatin1String("Change ")) && !e.startsWith(QLatin1String("rowColChange")))
            got << e;  // Enter moved on to the next column afterwards
    const QStringList want = {QStringLiteral("beforeColUpdate 1 2 'Ad 1'"), QStringLiteral("afterColUpdate 2"),
                              QStringLiteral("change")};
    ASSERT_GE(got.size(), want.size());
    EXPECT_EQ(got.mid(got.size() - want.size()), want) << got.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(got.count(QStringLiteral("firstChangeInRow")), 1);
    EXPECT_EQ(gx.valueC(QStringLiteral("ad")), QVariant(QStringLiteral("Yeni")));

    auto conn = QObject::connect(&gx, &clsGridEX::beforeColUpdate, [](int, int, const QString &, bool *cancel) {
        *cancel = true;
    });
    typeInto(grid, 1, QStringLiteral("ad"), QStringLiteral("Vazgeçilen"));
    QObject::disconnect(conn);
    EXPECT_EQ(gx.valueC(QStringLiteral("ad")), QVariant(QStringLiteral("Yeni")));
    // The row is still unsaved from the first entry, so a further entry in it is no longer its
    // first change.
    EXPECT_EQ(rec.take().count(QStringLiteral("firstChangeInRow")), 0);  // once per row
}

TEST_F(GridEventsTest, ARefusedRowIsReportedKeepsTheCursorAndLosesNothing)
{
    gx.setRow(3);
    typeInto(grid, 3, QStringLiteral("ad"), QStringLiteral("Uzun bir ad"));
    // Set after the typing: a committed cell goes to setValue(), which does not refuse. The
    // refusal shows when the row is left and update() is called.
    rs->refuse = QStringLiteral("Ad alanı en çok 10 karakter alır.");
    // Leaving the row with the keyboard.
    QTest::keyClick(grid.tableView(), Qt::Key_Down);
    QApplication::processEvents();
    ASSERT_EQ(msgs.count(), 1);
    EXPECT_TRUE(msgs.lastText().contains(QStringLiteral("kaydedilemedi"))) << msgs.lastText().toStdString();
    EXPECT_TRUE(msgs.lastText().contains(rs->refuse));
    EXPECT_EQ(grid.row(), 3);
    // The view has a current index of its own, apart from the row the grid reports. Both must
    // stand on row 3 after the refusal, or the highlight and the edited row would part.
    EXPECT_EQ(grid.tableView()->currentIndex().row(), grid.modelRowOf(3));
    EXPECT_TRUE(grid.dataChanged());
    EXPECT_EQ(gx.valueC(QStringLiteral("ad")), QVariant(QStringLiteral("Uzun bir ad")));
    EXPECT_EQ(rs->stored(2, 1), QVariant(QStringLiteral("Ad 3")));
    // Another cell of the same row, then the source takes the row: both are written.
    typeInto(grid, 3, QStringLiteral("kod"), QStringLiteral("X3"));
    // With refuse empty the next update() takes the row. X3 and the long name are both still in
    // pending_, the second since before the refusal, so one step down stores the two.
    rs->refuse.clear();
    QTest::keyClick(grid.tableView(), Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(grid.row(), 4);
    EXPECT_EQ(rs->stored(2, 0), QVariant(QStringLiteral("X3")));
    EXPECT_EQ(rs->stored(2, 1), QVariant(QStringLiteral("Uzun bir ad")));
}

TEST_F(GridEventsTest, ClosingTheWindowCommitsThePendingRowOrStaysOpenWhenItCannot)
{
    QWidget win;
    auto *g = new GridControl(&win);
    addCol(*g, QStringLiteral("kod"), QStringLiteral("Kod"));
    addCol(*g, QStringLiteral("ad"), QStringLiteral("Ad"));
    g->setDataMode(1);
    g->resize(400, 200);
    auto mem = std::make_shared<MemRecordSet>(QStringList{QStringLiteral("Kod"), QStringLiteral("Ad")});
    mem->addRow({QStringLiteral("A"), QStringLiteral("Bir")});
    clsGridEX w;
    win.show();
    w.init(g);
    g->setRecordSet(mem);
    Recorder r;
    r.attach(w);
    mem->refuse = QStringLiteral("kilitli");
    typeInto(*g, 1, QStringLiteral("kod"), QStringLiteral("İki"));
    // QWidget::close() gives false when the close event was ignored, and that keeps the window
    // here: the row is in pending_, mem refuses it, and closing would lose it. Once mem accepts,
    // the same call writes the row and closes.
    EXPECT_FALSE(win.close());
    EXPECT_TRUE(win.isVisible());
    EXPECT_TRUE(r.take().contains(QStringLiteral("cancelUpdate")));
    EXPECT_EQ(w.valueC(QStringLiteral("kod")), QVariant(QStringLiteral("İki")));
    mem->refuse.clear();
    EXPECT_TRUE(win.close());
    EXPECT_EQ(mem->stored(0, 0), QVariant(QStringLiteral("İki")));
}

// ------------------------------------------------------------------ validation

class GridValidationTest : public ::testing::Test
{
protected:
    // Builds one row of nulls under columns that differ in how an entry is checked. The seventh
    // character of the tag sets three of them apart: V for vkn, t for tckn and 1 for hesap; tarih
    // is a calendar column. The (*) at the end of a caption is what marks not and tutar as
    // required.
    void SetUp() override
    {
        rs = std::make_shared<MemRecordSet>(QStringList{QStringLiteral("Vkn"), QStringLiteral("Tckn"),
                                                        QStringLiteral("Hesap"), QStringLiteral("Tarih"),
                                                        QStringLiteral("Not"), QStringLiteral("Tutar")});
        rs->addRow({QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
        addCol(grid, QStringLiteral("vkn"), QStringLiteral("Vkn"))->setTag(QStringLiteral("000000V00000"));
        addCol(grid, QStringLiteral("tckn"), QStringLiteral("Tckn"))->setTag(QStringLiteral("000000t00000"));
        addCol(grid, QStringLiteral("hesap"), QStringLiteral("Hesap"))->setTag(QStringLiteral("000000100000"));
        addCol(grid, QStringLiteral("tarih"), QStringLiteral("Tarih"), 3, 0, GridCodes::EditCalendar);
        addCol(grid, QStringLiteral("not"), QStringLiteral("Not"))->setCaption(QStringLiteral("Açıklama (*)"));
        addCol(grid, QStringLiteral("tutar"), QStringLiteral("Tutar"), 2, 2, 1, QStringLiteral("#,##0.00"))
            ->setCaption(QStringLiteral("Tutar (*)"));
        grid.setDataMode(1);
        grid.resize(900, 200);
        grid.show();
        gx.init(&grid);
        grid.setRecordSet(rs);
        gx.setRow(1);
    }
    GridControl grid;
    clsGridEX gx;
    std::shared_ptr<MemRecordSet> rs;
    qx::ScriptedMessages msgs;
};

TEST_F(GridValidationTest, CommittedCellsAreCheckedAndCorrectedByTheColumnKind)
{
    // The latest date the grid takes: the August day in the last case is set back to the end of
    // June without a message, while the March day passes unchanged.
    gx.setMaxDate(QDate(2024, 6, 30));
    struct Case { const char *col; QString typed; QVariant stored; QString message; };
    // A failed number check warns but does not refuse: the value is stored as typed. The last
    // digit of a TC number is the last digit of the sum of the first ten, so 10000000146 fits (1 +
    // 1 + 4 = 6) and 10000000147 does not. 11111111111 would need a 0 there and yet passes without
    // a message. The expected account code comes from gsHesapKodOnar itself, so what is checked is
    // that the cell gives that function's result.
    const Case cases[] = {
        {"vkn", QStringLiteral("1234567891"), QStringLiteral("1234567891"), QStringLiteral("Geçersiz Vergi sicil no!")},
        {"vkn", QStringLiteral("1234567890"), QStringLiteral("1234567890"), QString()},
        {"vkn", QString(), QString(), QString()},
        {"tckn", QStringLiteral("10000000146"), QStringLiteral("10000000146"), QString()},
        {"tckn", QStringLiteral("10000000147"), QStringLiteral("10000000147"), QStringLiteral("Geçersiz TC kimlik no!")},
        {"tckn", QStringLiteral("11111111111"), QStringLiteral("11111111111"), QString()},
        {"hesap", QStringLiteral("120-01 001"), mdlTool::gsHesapKodOnar(QStringLiteral("120-01 001")), QString()},
        {"not", QStringLiteral("%50 indirim"), QStringLiteral("50 indirim"), QString()},
        {"tarih", QStringLiteral("15.03.2024"), double(qx::dayNumber(QDate(2024, 3, 15))), QString()},
        {"tarih", QStringLiteral("15.08.2024"), double(qx::dayNumber(QDate(2024, 6, 30))), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.col) + " " + c.typed.toStdString());
        msgs.clear();
        const QString key = QString::fromLatin1(c.col);
        typeInto(grid, 1, key, c.typed);
        EXPECT_EQ(gx.valueC(key).toString(), c.stored.toString());
        EXPECT_EQ(msgs.count(), c.message.isEmpty() ? 0 : 1);
        if (!c.message.isEmpty() && msgs.count()) {
            EXPECT_EQ(msgs.lastText(), c.message);
        }
    }
}

TEST_F(GridValidationTest, RequiredColumnsAreCountedAndNamedInTheMessage)
{
    EXPECT_TRUE(gx.colIsRequired(QStringLiteral("not")));
    EXPECT_FALSE(gx.colIsRequired(QStringLiteral("vkn")));
    EXPECT_EQ(gx.requiredCheck(), 2);
    // not and tutar are both empty, so the call without a list gives 2. With a list the result is
    // not that count: {tutar, not} gives 1 and {vkn, not, tutar} gives 2, which match the place,
    // counted from 1, of the first empty required column in the list.
    EXPECT_EQ(gx.requiredCheck({QStringLiteral("tutar"), QStringLiteral("not")}), 1);
    EXPECT_EQ(gx.requiredCheck({QStringLiteral("vkn"), QStringLiteral("not"), QStringLiteral("tutar")}), 2);
    typeInto(grid, 1, QStringLiteral("not"), QStringLiteral("dolu"));
    EXPECT_EQ(gx.requiredCheck(), 1);
    gx.showRequiredField(QStringLiteral("tutar"));
    ASSERT_EQ(msgs.count(), 1);
    EXPECT_TRUE(msgs.shown().last().isMarkup);
    EXPECT_TRUE(msgs.lastText().contains(QStringLiteral("'Tutar (*)' alanı <Run FontWeight='Bold'>boş bırakılamaz</Run>")));
    EXPECT_TRUE(msgs.shown().last().title.contains(QStringLiteral("DİKKAT!")));
    EXPECT_EQ(grid.currentColumn()->key(), QStringLiteral("tutar"));
}

TEST_F(GridValidationTest, NumbersAreReadTheTurkishWay)
{
    struct Case { QString typed; QVariant stored; QString shown; };
    // The dot groups thousands and the comma starts the decimals, so 1.234 is 1234. 12,345 is
    // rounded to 12.35 in the stored value, not just on show. The cases share one cell: before abc
    // it holds -0.5, and since the letters are refused the entry ends up empty and clears it.
    const Case cases[] = {
        {QStringLiteral("1.234"), 1234.0, QStringLiteral("1.234,00")},
        {QStringLiteral("12,345"), 12.35, QStringLiteral("12,35")},
        {QStringLiteral("1.234,5"), 1234.5, QStringLiteral("1.234,50")},
        {QStringLiteral("-0,5"), -0.5, QStringLiteral("-0,50")},
        // Characters a number cannot hold are refused as they are typed.
        {QStringLiteral("abc"), QVariant(), QString()},
        // Parentheses mark a negative amount, as reports show it.
        {QStringLiteral("(250)"), -250.0, QStringLiteral("-250,00")},
        {QStringLiteral("1 500"), 1500.0, QStringLiteral("1.500,00")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        typeInto(grid, 1, QStringLiteral("tutar"), c.typed);
        const QVariant v = gx.valueC(QStringLiteral("tutar"));
        if (c.stored.isValid())
            EXPECT_DOUBLE_EQ(v.toDouble(), c.stored.toDouble());
        else
            EXPECT_TRUE(qx::isEmptyOrNull(v)) << v.toString().toStdString();
        EXPECT_EQ(grid.displayText(1, grid.columns().item(QStringLiteral("tutar"))), c.shown);
    }
    EXPECT_EQ(msgs.count(), 0);
}

TEST_F(GridValidationTest, TheKeypadDecimalKeyWritesTheDecimalComma)
{
    QTableView *v = grid.tableView();
    const QModelIndex ix = cellIndex(grid, 1, QStringLiteral("tutar"));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(ix).center());
    QTest::keyClick(v, Qt::Key_F2);
    QLineEdit *le = qobject_cast<QLineEdit *>(grid.cellEditor());
    ASSERT_TRUE(le);
    QTest::keyClick(le, Qt::Key_7);
    // Built by hand so that the event carries the keypad modifier together with the text ".". The
    // editor has to turn it into a comma, giving 7,2, because a dot in a typed number groups
    // thousands.
    QKeyEvent dot(QEvent::KeyPress, Qt::Key_Period, Qt::KeypadModifier, QStringLiteral("."));
    QApplication::sendEvent(le, &dot);
    QTest::keyClick(le, Qt::Key_2);
    EXPECT_EQ(le->text(), QStringLiteral("7,2"));
    QTest::keyClick(le, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(gx.valueC(QStringLiteral("tutar")).toDouble(), 7.2);
}

// Dates typed as Turkish users type them, in a table cell and on a card line:
// the dots separate day, month and year; a date that does not exist is
// refused in the cell with a message and nothing is written.
TEST_F(GridValidationTest, DatesTypedWithDotsOrDigitsAreReadAndImpossibleOnesRefused)
{
    const double march15 = qx::dayNumber(QDate(2024, 3, 15));
    struct Case { QString typed; QVariant stored; };
    // The same March day is read from four spellings, with or without separators and with a
    // two-digit year. The entries without a stored value are days the calendar does not have and
    // must be refused; 29.02.2024 is accepted because 2024 is a leap year.
    const Case cases[] = {
        {QStringLiteral("15.03.2024"), march15},
        {QStringLiteral("15032024"), march15},
        {QStringLiteral("15.3.2024"), march15},
        {QStringLiteral("15/03/24"), march15},
        {QStringLiteral("29.02.2024"), double(qx::dayNumber(QDate(2024, 2, 29)))},
        {QStringLiteral("31.02.2024"), QVariant()},
        {QStringLiteral("31022024"), QVariant()},
        {QStringLiteral("32.01.2024"), QVariant()},
        {QStringLiteral("15.13.2024"), QVariant()},
    };
    grid.window()->activateWindow();
    // The keys below go to whatever has the focus, and SetUp of this fixture does not wait for an
    // active window. Without one the rest cannot work, hence ASSERT.
    ASSERT_TRUE(QTest::qWaitForWindowActive(grid.window()));
    for (const int view : {0, 1}) {
        grid.setView(view);
        for (const Case &c : cases) {
            SCOPED_TRACE(QStringLiteral("view %1: %2").arg(view).arg(c.typed).toStdString());
            msgs.clear();
            // Each case starts from a stored empty cell. Otherwise a refused date could not be
            // told from the one left by the case before.
            EXPECT_TRUE(grid.setValue(1, grid.columns().item(QStringLiteral("tarih")), QVariant()));
            EXPECT_TRUE(grid.commitCurrentRow());
            gx.setCol(grid.columns().item(QStringLiteral("tarih"))->colPosition());
            if (view == 0) {
                QTableView *v = grid.tableView();
                const QModelIndex ix = cellIndex(grid, 1, QStringLiteral("tarih"));
                QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(ix).center());
            } else {
                grid.cardView()->setFocus();
            }
            typeAtFocus(c.typed);
            auto *typedInto = qobject_cast<QLineEdit *>(grid.cellEditor());
            ASSERT_TRUE(typedInto);
            EXPECT_EQ(typedInto->text(), c.typed);
            keyAtFocus(Qt::Key_Return);
            if (c.stored.isValid()) {
                EXPECT_EQ(msgs.count(), 0) << msgs.lastText().toStdString();
                EXPECT_EQ(gx.valueC(QStringLiteral("tarih")).toDouble(), c.stored.toDouble());
                EXPECT_FALSE(grid.cellEditor());
                continue;
            }
            ASSERT_EQ(msgs.count(), 1);
            EXPECT_EQ(msgs.lastText(), QStringLiteral("'tarih' alanına yazılan '%1' geçerli bir tarih değil!\n"
                                                      "Tarihi gg.aa.yyyy biçiminde yazın.").arg(c.typed));
            auto *ed = qobject_cast<QLineEdit *>(grid.cellEditor());
            ASSERT_TRUE(ed) << "the refused date stays in its box";
            EXPECT_EQ(ed->text(), c.typed);
            EXPECT_TRUE(qx::isEmptyOrNull(gx.valueC(QStringLiteral("tarih"))));
            // Esc gets rid of the refused text, so that the next case starts with no editor open.
            keyAtFocus(Qt::Key_Escape);
            EXPECT_FALSE(grid.cellEditor());
        }
    }
}

TEST_F(GridValidationTest, PassingThroughAnEmptyDateLeavesItEmpty)
{
    QTableView *v = grid.tableView();
    const QModelIndex ix = cellIndex(grid, 1, QStringLiteral("tarih"));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(ix).center());
    QTest::keyClick(v, Qt::Key_F2);
    ASSERT_TRUE(qobject_cast<QLineEdit *>(grid.cellEditor()));
    // Nothing was typed, so Return has no date to write: it must not fill in one of its own, nor
    // mark the row as changed.
    QTest::keyClick(grid.cellEditor(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(qx::isEmptyOrNull(gx.valueC(QStringLiteral("tarih"))));
    EXPECT_FALSE(grid.dataChanged());
}

TEST_F(GridValidationTest, PasteAndTheContextMenuAreRefusedInNumberCells)
{
    QApplication::clipboard()->setText(QStringLiteral("999"));
    QTableView *v = grid.tableView();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(cellIndex(grid, 1, QStringLiteral("tutar"))).center());
    QTest::keyClick(v, Qt::Key_F2);
    QLineEdit *le = qobject_cast<QLineEdit *>(grid.cellEditor());
    ASSERT_TRUE(le);
    le->clear();
    QTest::keyClick(le, Qt::Key_V, Qt::ControlModifier);
    QTest::mouseClick(le, Qt::RightButton);
    EXPECT_EQ(le->text(), QString());
    // NoContextMenu keeps the line edit's usual menu, with its own Paste entry, from opening on
    // the right click.
    EXPECT_EQ(le->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("999"));  // a right click empties nothing
}

TEST_F(GridEventsTest, MouseOnACellRaisesDownUpClickAndThePopupOnTheRightButton)
{
    QStringList got;
    QObject::connect(&gx, &clsGridEX::mouseDown, [&](int b, int, int, int) { got << QStringLiteral("mouseDown %1").arg(b); });
    QObject::connect(&gx, &clsGridEX::mouseUp, [&](int b, int, int, int) { got << QStringLiteral("mouseUp %1").arg(b); });
    QObject::connect(&gx, &clsGridEX::clickCell, [&] { got << QStringLiteral("clickCell"); });
    QObject::connect(&gx, &clsGridEX::dblClickCell, [&] { got << QStringLiteral("dblClickCell"); });
    QObject::connect(&gx, &clsGridEX::popupMenuShow, [&](int, int, int type) { got << QStringLiteral("popupMenuShow %1").arg(type); });
    QTableView *v = grid.tableView();
    const QPoint at = v->visualRect(cellIndex(grid, 2, QStringLiteral("kod"))).center();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at);
    // A left click gives the three events in this order, with 1 for the left button. For the right
    // button just the first event is checked, so the popup has to come before any mouse event.
    EXPECT_EQ(got, (QStringList{QStringLiteral("mouseDown 1"), QStringLiteral("mouseUp 1"), QStringLiteral("clickCell")}));
    got.clear();
    QTest::mouseClick(v->viewport(), Qt::RightButton, {}, at);
    EXPECT_EQ(got.value(0), QStringLiteral("popupMenuShow 0"));
    got.clear();
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(got.contains(QStringLiteral("dblClickCell"))) << got.join(QLatin1Char('|')).toStdString();
}

// Delete asks the wrapper's handlers before the row goes; a handler that
// cancels keeps the row, and the delete that happens is reported after it.
TEST_F(GridEventsTest, DeleteAsksBeforeDeleteAndACancellingHandlerKeepsTheRow)
{
    grid.setAllowDelete(true);
    bool refuse = true;
    QStringList log;
    QObject::connect(&gx, &clsGridEX::beforeDelete, [&](bool *cancel) {
        log << QStringLiteral("beforeDelete");
        *cancel = refuse;
    });
    QObject::connect(&gx, &clsGridEX::beforeDeleteEX, [&](int pos, const QVariant &, bool *) {
        log << QStringLiteral("beforeDeleteEX %1").arg(pos);
    });
    QObject::connect(&gx, &clsGridEX::afterDelete, [&] { log << QStringLiteral("afterDelete"); });
    gx.setRow(4);
    QTest::keyClick(grid.tableView(), Qt::Key_Delete);
    QApplication::processEvents();
    // A cancel in beforeDelete ends the matter: beforeDeleteEX, the later signal that names the
    // row, is not raised.
    EXPECT_EQ(log, QStringList{QStringLiteral("beforeDelete")});
    EXPECT_EQ(rs->recordCount(), 15) << "the cancelled row stays";
    EXPECT_EQ(gx.valueC(QStringLiteral("kod")), QVariant(QStringLiteral("K4")));

    log.clear();
    refuse = false;
    QTest::keyClick(grid.tableView(), Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_EQ(log, QStringList({QStringLiteral("beforeDelete"), QStringLiteral("beforeDeleteEX 4"), QStringLiteral("afterDelete")}));
    EXPECT_EQ(rs->recordCount(), 14);
    // Index 3 held K4, the fourth row. With it gone K5 has moved up, which shows that the right
    // row was removed and not merely that one row fewer is left.
    EXPECT_EQ(rs->stored(3, 0), QVariant(QStringLiteral("K5")));
}
