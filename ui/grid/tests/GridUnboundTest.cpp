/*
 * Drives a grid whose rows live in the wrapper's own table store: rows are put in one by one, as
 * an array, as delimited text, as CSV or from a database, and the checks then read them back
 * through the wrapper, the store itself and the painted grid. The fixture binds one grid to one
 * wrapper, and tests that need other columns build their own pair in the same order: columns, data
 * mode, init, then the store switched on. Typed edits go through real mouse and key events, so
 * they pass the editors before they reach the store. Wrapper rows and column numbers count from 1,
 * while the cells of the store's table count from 0.
 */
#include "common/helpers/MessageSeam.h"
#include "ui/grid/tests/GridTestSupport.h"

#include <gtest/gtest.h>

using namespace gridtest;

class GridUnboundTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        addCol(grid, QStringLiteral("kod"), QStringLiteral("Kod"));
        addCol(grid, QStringLiteral("ad"), QStringLiteral("Ad"));
        addCol(grid, QStringLiteral("tutar"), QStringLiteral("Tutar"), 2, 2, 1, QStringLiteral("#,##0.00"));
        grid.setDataMode(99);
        grid.resize(600, 300);
        grid.show();
        gx.init(&grid);
        gx.setUbIsData(true);
    }
    // The wrapper gets a pointer to the grid, so the grid is declared first: members are destroyed
    // in reverse order and the wrapper goes while its grid still exists.
    GridControl grid;
    clsGridEX gx;
};

// Setting the switch to false is ignored: the flag still reads true and the one row survives both
// calls.
TEST_F(GridUnboundTest, SwitchingTheStoreOffNeverErasesIt)
{
    gx.ubRowAdd({QStringLiteral("A"), QStringLiteral("Bir"), 1.5});
    gx.setUbIsData(false);
    EXPECT_TRUE(gx.ubIsData());
    gx.setUbIsData(true);  // already on: nothing is erased
    EXPECT_EQ(gx.ubItemCount(), 1);
}

TEST_F(GridUnboundTest, RowAddWithoutValuesGivesOneEmptyRow)
{
    // ubRowAdd returns the number of the new row, counted from 1, so the first row is 1 here and
    // cell(0, 0) in the table.
    EXPECT_EQ(gx.ubRowAdd(), 1);
    EXPECT_EQ(gx.csvObject()->cell(0, 0), QString());
    EXPECT_EQ(gx.ubRowAdd(QVariantList{QVariantList{QStringLiteral("x"), QStringLiteral("y")}}), 2);
    EXPECT_EQ(gx.ubValues(QStringLiteral("ad"), 2), QVariant(QStringLiteral("y")));  // nested list unwrapped
}

TEST_F(GridUnboundTest, ArrayInAndOut)
{
    // The array is indexed by column, then row, with index 0 left unused in both: 4 by 3 therefore
    // carries three columns and two rows. a[3][2] is the amount of the second row.
    QVector<QVector<QVariant>> a(4, QVector<QVariant>(3));
    a[1][1] = QStringLiteral("A"); a[2][1] = QStringLiteral("Bir"); a[3][1] = 10.5;
    a[1][2] = QStringLiteral("B"); a[2][2] = QStringLiteral("İki"); a[3][2] = 2;
    gx.setUbAryData(a);
    EXPECT_EQ(gx.ubItemCount(), 2);
    EXPECT_EQ(gx.itemCount(), 2);
    EXPECT_EQ(gx.valueRC(2, QStringLiteral("ad")), QVariant(QStringLiteral("İki")));
    const auto back = gx.ubAryData();
    // The array handed out is one larger than the data at both ends. Three columns give the
    // indexes 0 to 4 and two rows the indexes 0 to 3, so a loop that runs to the upper bound also
    // meets an empty last row.
    ASSERT_EQ(back.size(), 5);          // upper bound 4
    ASSERT_EQ(back.at(1).size(), 4);    // upper bound 3
    // The store hands the number back as text with a period, whereas the grid shows the same value
    // by its column format with a comma and two decimals.
    EXPECT_EQ(back[3][1], QStringLiteral("10.5"));
    EXPECT_TRUE(back[1][3].isEmpty());  // the extra last row
    EXPECT_EQ(grid.model()->data(cellIndex(grid, 1, QStringLiteral("tutar")), Qt::DisplayRole).toString(),
              QStringLiteral("10,50"));
}

TEST_F(GridUnboundTest, DelimitedTextLoadsRows)
{
    // The first mark parts the fields and the second the rows, so this text gives two rows of two
    // fields. The third column gets no value.
    gx.ubValuesAllRows(QStringLiteral("A¤Bir®B¤İki"), QStringLiteral("¤"), QStringLiteral("®"));
    EXPECT_EQ(gx.ubItemCount(), 2);
    EXPECT_EQ(gx.ubValues(QStringLiteral("kod"), 2), QVariant(QStringLiteral("B")));
    EXPECT_EQ(gx.ubValues(QStringLiteral("ad"), 2), QVariant(QStringLiteral("İki")));
    // valueCsv takes row then column, both from 1: row 1, column 2 is the name in the first row.
    EXPECT_EQ(gx.valueCsv(1, 2), QStringLiteral("Bir"));
}

TEST_F(GridUnboundTest, CsvRoundTripWithQuotesAndDelimitersKeepsTheLiveStore)
{
    // These values hold what CSV must quote: the delimiter, quotation marks and a line break.
    // Unquoted, the semicolon in the first one would split it into two fields when read back.
    gx.ubRowAdd({QStringLiteral("A;1"), QStringLiteral("Ali \"Kara\""), 1.5});
    gx.ubRowAdd({QStringLiteral("B"), QStringLiteral("satır\nsonu"), 2});
    // Indexes 3 and 4 lie past the three grid columns, so the store now has columns that the grid
    // does not show. The saved text must leave them out without removing them from the store.
    gx.csvObject()->setColumnName(3, QStringLiteral("fazla1"));
    gx.csvObject()->setColumnName(4, QStringLiteral("fazla2"));
    gx.csvObject()->setCell(0, 4, QStringLiteral("gizli"));
    EXPECT_TRUE(gx.rebindEX());
    const QString csv = gx.csvSaveToString(QStringLiteral(";"));
    EXPECT_TRUE(csv.startsWith(QStringLiteral("kod;ad;tutar\r\n")));
    EXPECT_TRUE(csv.contains(QStringLiteral("\"A;1\";\"Ali \"\"Kara\"\"\";1.5")));
    EXPECT_FALSE(csv.contains(QStringLiteral("gizli")));
    EXPECT_EQ(gx.csvObject()->columnCount(), 5);  // the store keeps its columns

    // The delimiter and the header setting are given before loadText, because they decide how the
    // text is split and whether its first line is data.
    qx::formats::CsvTable back;
    back.setDelimiter(QLatin1Char(';'));
    back.setHasColumnNames(true);
    ASSERT_EQ(back.loadText(csv), 0);
    GridControl other;
    addCol(other, QStringLiteral("kod"), QString());
    addCol(other, QStringLiteral("ad"), QString());
    addCol(other, QStringLiteral("tutar"), QString(), 2, 2, 1, QStringLiteral("#,##0.00"));
    other.setDataMode(99);
    clsGridEX gy;
    gy.init(&other);
    gy.setUbIsData(true);
    gy.setUbCsvData(back);
    ASSERT_EQ(gy.ubItemCount(), 2);
    EXPECT_EQ(gy.ubValues(QStringLiteral("kod"), 1), QVariant(QStringLiteral("A;1")));
    EXPECT_EQ(gy.ubValues(QStringLiteral("ad"), 1), QVariant(QStringLiteral("Ali \"Kara\"")));
    EXPECT_EQ(gy.ubValues(QStringLiteral("ad"), 2), QVariant(QStringLiteral("satır\nsonu")));
    // Saving the reloaded rows must give the same text to the character, so quoting and number
    // text do not drift from one round to the next.
    EXPECT_EQ(gy.csvSaveToString(QStringLiteral(";")), csv);
}

TEST_F(GridUnboundTest, SharedTableShowsGridChangesAndAConditionFiltersACopy)
{
    // The condition further down needs an evaluator; this one is installed for the test and the
    // former one comes back when the scope ends.
    EvaluatorScope eval;
    auto t = std::make_shared<qx::formats::CsvTable>();
    t->setDelimiter(QLatin1Char(';'));
    t->setHasColumnNames(true);
    t->loadText(QStringLiteral("kod;tutar\r\nA;50\r\nB;150\r\nC;300\r\n"));
    // Binding a table replaces the three columns of the fixture by the two of the table. Without a
    // condition the grid works on the shared table itself, so the write to row 1 shows in t at
    // cell(0, 0).
    ASSERT_TRUE(gx.rebindEX(t));
    EXPECT_EQ(grid.columns().count(), 2);  // columns follow the table
    EXPECT_EQ(grid.columns().item(1)->tag(), QStringLiteral("1"));
    gx.setUbValues(QStringLiteral("kod"), 1, QStringLiteral("Z"));
    EXPECT_EQ(t->cell(0, 0), QStringLiteral("Z"));

    // The amounts are 50, 150 and 300, so two rows pass. The evaluator compares them as numbers;
    // as texts "50" would sort after "100" and pass too. Row 1 of the result is B, which sits at
    // row 1 of t counted from 0, and t must keep its B after the write.
    ASSERT_TRUE(gx.rebindEX(t, QStringLiteral("{tutar} > 100")));
    EXPECT_EQ(gx.ubItemCount(), 2);
    gx.setUbValues(QStringLiteral("kod"), 1, QStringLiteral("Y"));
    EXPECT_EQ(t->cell(1, 0), QStringLiteral("B"));  // a filtered store is a copy
}

TEST_F(GridUnboundTest, TypedEditsGoToTheStoreAndDeletedRowsAreKept)
{
    gx.ubRowAdd({QStringLiteral("A"), QStringLiteral("Bir"), 1});
    gx.ubRowAdd({QStringLiteral("B"), QStringLiteral("İki"), 2});
    EXPECT_TRUE(gx.rebindEX());
    ASSERT_EQ(gx.itemCount(), 2);
    // The text is typed into a real cell editor, so the store changes only once Enter has
    // committed it; typeInto runs the event loop for that before it returns.
    typeInto(grid, 2, QStringLiteral("ad"), QStringLiteral("Üç"));
    EXPECT_EQ(gx.ubValues(QStringLiteral("ad"), 2), QVariant(QStringLiteral("Üç")));
    EXPECT_TRUE(gx.ubDataChanged());
    gx.setAllowDelete(true);
    gx.setRow(1);
    // The deleted row leaves the store but is kept in a separate table, from which its values can
    // still be listed.
    ASSERT_TRUE(gx.Delete());
    EXPECT_EQ(gx.ubItemCount(), 1);
    EXPECT_EQ(gx.ubDeletedRowsString(QStringLiteral("kod"), QStringLiteral(",")), QStringLiteral("A"));
    // A number names the column from 0 here, so 1 is the name column. An unknown column name gives
    // an empty text.
    EXPECT_EQ(gx.ubDeletedRowsString(QVariant(1), QStringLiteral(",")), QStringLiteral("Bir"));
    EXPECT_EQ(gx.ubDeletedRowsString(QStringLiteral("yok"), QStringLiteral(",")), QString());
    // Erasing also resets the changed flag and empties the table of deleted rows, so nothing from
    // the old data is left to be reported.
    gx.ubErase();
    EXPECT_FALSE(gx.ubDataChanged());
    EXPECT_EQ(gx.ubDeletedRows()->rowCount(), 0);
}

TEST_F(GridUnboundTest, MovingARowSwapsItWithItsNeighbour)
{
    gx.ubRowAdd({QStringLiteral("A")});
    gx.ubRowAdd({QStringLiteral("B")});
    gx.ubRowAdd({QStringLiteral("C")});
    EXPECT_TRUE(gx.rebindEX());
    gx.setRow(1);
    // The argument is a distance from the current row: from row 1, a step of 2 reaches row 3. The
    // two rows change places, giving C first and A last; a mere shift would have given B, C, A.
    // The current row moves along with its record.
    gx.ubSortRow(2);
    EXPECT_EQ(gx.row(), 3);
    EXPECT_EQ(gx.csvObject()->cell(0, 0), QStringLiteral("C"));
    EXPECT_EQ(gx.csvObject()->cell(2, 0), QStringLiteral("A"));
}

// The base class supplies a temporary directory, in which the test creates its database file.
class GridPasswordTest : public quxor::testing::TempDirTest
{
};

TEST_F(GridPasswordTest, PasswordColumnIsShownPlainInTheStoreAndWrittenEnciphered)
{
    clsGridEX::setPasswordCipher([](const QString &t) { return t.startsWith(QLatin1String("ENC:")) ? t : QStringLiteral("ENC:") + t; },
                                 [](const QString &t) { return t.startsWith(QLatin1String("ENC:")) ? t.mid(4) : t; });
    SqlGridConnection db(path(QStringLiteral("p.wdb")));
    db.execute(QStringLiteral("CREATE TABLE Kul (Ad TEXT, Sifre TEXT)"));
    db.execute(QStringLiteral("INSERT INTO Kul VALUES ('ali', 'ENC:gizli'), ('veli', '')"));
    GridControl grid;
    addCol(grid, QStringLiteral("ad"), QStringLiteral("Ad"));
    addCol(grid, QStringLiteral("sifre"), QStringLiteral("Sifre"))->setTag(QStringLiteral("000000500000"));
    grid.setDataMode(99);
    clsGridEX gx;
    gx.init(&grid);
    gx.ubPsswrdClmnSet({QStringLiteral("Sifre"), QStringLiteral("sifre")});
    EXPECT_TRUE(gx.isPasswordName(QStringLiteral("SIFRE")));
    EXPECT_FALSE(gx.isPasswordName(QStringLiteral("sif")));
    // Ordering by name puts ali first and veli second, both here and in the later check, so the
    // rows can be matched by position.
    auto rs = db.openRecordSet(QStringLiteral("SELECT Ad, Sifre FROM Kul ORDER BY Ad"), true);
    ASSERT_TRUE(gx.ubRead2rs(rs.get()));
    EXPECT_EQ(gx.ubValues(QStringLiteral("sifre"), 1), QVariant(QStringLiteral("gizli")));
    // Masked on screen.
    EXPECT_NE(grid.displayText(1, grid.columns().item(2)), QStringLiteral("gizli"));
    gx.setRow(1);
    gx.setUbValues(QStringLiteral("sifre"), 1, QStringLiteral("yeni"));
    EXPECT_TRUE(gx.ubSave2rs(rs.get(), 0));
    gx.setRow(2);
    EXPECT_FALSE(gx.ubSave2rs(rs.get(), 1));  // unchanged: nothing written, the empty one stays empty
    // A fresh record set shows what the database holds, without the deciphering that ubRead2rs
    // does on the way into the store.
    auto check = db.openRecordSet(QStringLiteral("SELECT Sifre FROM Kul ORDER BY Ad"), false);
    EXPECT_EQ(check->value(0, 0).toString(), QStringLiteral("ENC:yeni"));
    EXPECT_EQ(check->value(1, 0).toString(), QString());
    clsGridEX::setPasswordCipher(nullptr, nullptr);
}

TEST_F(GridUnboundTest, CardViewShowsOneRecordAndEditsItsLines)
{
    gx.ubRowAdd({QStringLiteral("A"), QStringLiteral("Bir"), 1});
    gx.ubRowAdd({QStringLiteral("B"), QStringLiteral("İki"), 2});
    grid.setView(1);
    EXPECT_TRUE(gx.rebindEX());
    gx.setRow(2);
    GridCardView *card = grid.cardView();
    QApplication::processEvents();
    // Card lines count from 0, so valueRect(1) is the second column, and the double click also
    // makes it the current column, reported as 2.
    QTest::mouseDClick(card, Qt::LeftButton, {}, card->valueRect(1).center());
    auto *le = qobject_cast<QLineEdit *>(card->editor());
    ASSERT_NE(le, nullptr);
    EXPECT_EQ(gx.col(), 2);
    EXPECT_EQ(le->text(), QStringLiteral("İki"));
    le->selectAll();
    QTest::keyClicks(le, QStringLiteral("Iki bin"));
    // Enter closes the editor and writes to the record the card shows, which is row 2 because
    // setRow chose it.
    QTest::keyClick(le, Qt::Key_Return);
    EXPECT_FALSE(card->isEditing());
    EXPECT_EQ(gx.ubValues(QStringLiteral("ad"), 2), QVariant(QStringLiteral("Iki bin")));
    // Escape leaves the value as it was.
    QTest::mouseDClick(card, Qt::LeftButton, {}, card->valueRect(0).center());
    ASSERT_NE(card->editor(), nullptr);
    QTest::keyClicks(card->editor(), QStringLiteral("ZZ"));
    QTest::keyClick(card->editor(), Qt::Key_Escape);
    EXPECT_EQ(gx.ubValues(QStringLiteral("kod"), 2), QVariant(QStringLiteral("B")));
    // With no editor open, Page Up on the card goes to the previous record.
    QTest::keyClick(card, Qt::Key_PageUp);
    EXPECT_EQ(gx.row(), 1);
}

// A card built as the office's cards build it: amount columns marked only by
// their 0.0 default (text sort, left aligned). Typed with the keys a Turkish
// keyboard sends, the comma is the decimal sign and the cell holds a number;
// a period as decimal sign is refused with its reason. Text lines stay text,
// whatever format they carry.
TEST_F(GridUnboundTest, CardLinesOfAmountsTakeATypedCommaAsTheDecimalSign)
{
    GridControl card;
    clsGridEX cx;
    // The columns set the default against the format. The first amount has both, the second only
    // the default of 0.0, and the last two carry a number format without the default, so a check
    // by format alone would take them for amounts.
    addCol(card, QStringLiteral("tutar"), QStringLiteral("Tutar"), 1, 0, 1, QStringLiteral("#,##0.00"))->setDefaultValue(0.0);
    addCol(card, QStringLiteral("damga"), QStringLiteral("Damga"))->setDefaultValue(0.0);
    addCol(card, QStringLiteral("vkn"), QStringLiteral("Vkn"), 1, 0, 1, QStringLiteral("0000000000"));
    addCol(card, QStringLiteral("ad"), QStringLiteral("Ad"), 1, 0, 1, QStringLiteral("Standard"));
    card.setDataMode(99);
    card.resize(400, 300);
    card.show();
    cx.init(&card);
    cx.setUbIsData(true);
    cx.ubRowAdd({0.0, 0.0, QString(), QString()});
    card.setView(1);
    ASSERT_TRUE(cx.rebindEX());
    cx.setRow(1);
    // Key presses and editors depend on focus, so the window must be active before the first line
    // is typed.
    card.window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(card.window()));
    // Collects the messages shown from here on, so that a refusal can be counted and its text
    // read.
    qx::ScriptedMessages msgs;
    // Unlike typeIntoCard, which sends key code 0 with the text, this sends real key codes, since
    // the handling of comma and period keys is what is tested. The old value is removed first, so
    // the new digits are not joined to it.
    const auto type = [&card](int line, const QString &text) {
        GridCardView *v = card.cardView();
        QTest::mouseDClick(v, Qt::LeftButton, {}, v->valueRect(line).center());
        auto *le = qobject_cast<QLineEdit *>(v->editor());
        if (!le)
            return false;
        le->selectAll();
        QTest::keyClick(le, Qt::Key_Backspace);
        QTest::keyClicks(le, text);
        QTest::keyClick(le, Qt::Key_Return);
        QApplication::processEvents();
        return true;
    };
    // The type held in stored chooses the comparison: a double is compared as a number, anything
    // else as text.
    struct Case { int line; const char *key; QString typed; QVariant stored; bool refused; };
    // The cases share one row and run in order: the refused "18.55" expects 0.5 because the case
    // before it stored that. In "1.234,56" the period groups thousands, giving 1234.56, and the
    // leading zero of the ten-digit text must survive.
    const Case cases[] = {
        {0, "tutar", QStringLiteral("18,55"), 18.55, false},
        {1, "damga", QStringLiteral("18,55"), 18.55, false},
        {0, "tutar", QStringLiteral("1.234,56"), 1234.56, false},
        {1, "damga", QStringLiteral("0,5"), 0.5, false},
        // "18.55" is no Turkish amount: the cell keeps 0,5 and says why.
        {1, "damga", QStringLiteral("18.55"), 0.5, true},
        {2, "vkn", QStringLiteral("0123456789"), QStringLiteral("0123456789"), false},
        {3, "ad", QStringLiteral("Walk 1,5"), QStringLiteral("Walk 1,5"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Cleared for each case, so the count below belongs to this text alone.
        msgs.clear();
        ASSERT_TRUE(type(c.line, c.typed));
        if (c.refused) {
            // A refused text may leave its editor open. Escape drops it, so the next case starts
            // from a closed line.
            if (QWidget *ed = card.cardView()->editor())
                QTest::keyClick(ed, Qt::Key_Escape);
            EXPECT_EQ(msgs.count(), 1);
            EXPECT_TRUE(msgs.lastText().contains(QStringLiteral("geçerli bir sayı değil"))) << msgs.lastText().toStdString();
        } else {
            EXPECT_EQ(msgs.count(), 0) << msgs.lastText().toStdString();
        }
        const QVariant v = cx.valueC(QString::fromUtf8(c.key));
        // The store keeps text; its readers take numbers by toDouble.
        if (c.stored.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(v.toDouble(), c.stored.toDouble()) << v.toString().toStdString();
        else
            EXPECT_EQ(v.toString(), c.stored.toString());
    }
    // Opened again, the stored amount shows the Turkish way and Enter keeps it.
    msgs.clear();
    GridCardView *v = card.cardView();
    QTest::mouseDClick(v, Qt::LeftButton, {}, v->valueRect(1).center());
    auto *le = qobject_cast<QLineEdit *>(v->editor());
    ASSERT_TRUE(le);
    EXPECT_EQ(le->text(), QStringLiteral("0,5"));
    // Enter without a change reads the shown text again. Had the editor shown "0.5" with a period,
    // it would meet the same refusal as "18.55" above.
    QTest::keyClick(le, Qt::Key_Return);
    EXPECT_EQ(msgs.count(), 0) << msgs.lastText().toStdString();
    EXPECT_DOUBLE_EQ(cx.valueC(QStringLiteral("damga")).toDouble(), 0.5);
}
