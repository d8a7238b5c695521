/*
 * Checks a grid bound to a real database file, from typed keys down to the stored records. The
 * fixture creates a two-row table, binds the grid to it through clsGridEX, and leaves each test to
 * edit, rebind, delete or export. Results are compared twice where it matters: once in the grid,
 * and once through scalar(), which queries the table without going through the grid. Messages to
 * the user are caught by ScriptedMessages, which has to exist before the call that reports.
 */
#include "common/helpers/MessageSeam.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/tests/GridTestSupport.h"

#include <gtest/gtest.h>

using namespace gridtest;

// Each case runs over the data layer's connection and over the plain Qt Sql one.
class GridBoundTest : public quxor::testing::TempDirTest, public ::testing::WithParamInterface<int>
{
protected:
    // Each call opens the same file again, so a test can take a second connection and see what was
    // really committed.
    std::unique_ptr<GridConnection> openDb()
    {
        const QString file = path(QStringLiteral("b.wdb"));
        if (GetParam() == 0)
            return std::make_unique<SqlGridConnection>(file);
        // The first call in a test creates the file; a later one finds it and must open it,
        // keeping its records.
        auto cn = qx::DbConnection::exists(file, qx::DbEngine::Sqlite)
                      ? qx::DbConnection::open(file, qx::DbEngine::Sqlite)
                      : qx::DbConnection::create(file, qx::DbEngine::Sqlite);
        return std::make_unique<DbGridConnection>(cn);
    }
    // The table has to be filled before the bind at the end, and the columns added before it too.
    // A failed ASSERT here makes gtest skip the test body, so no test runs on a half-built grid.
    void SetUp() override
    {
        TempDirTest::SetUp();
        db = openDb();
        ASSERT_TRUE(db->isOpen());
        // A negative result means failure. CREATE TABLE changes no rows, so 0 has to pass as well.
        ASSERT_GE(db->execute(QStringLiteral("CREATE TABLE Cari (Kod TEXT(10) PRIMARY KEY, Ad TEXT(50), Tutar DOUBLE, Tarih DOUBLE)")), 0)
            << db->lastError().toStdString();
        // Tarih is stored as a day number: 45292 is the day shown as 01.01.2024.
        ASSERT_GE(db->execute(QStringLiteral("INSERT INTO Cari (Kod, Ad, Tutar, Tarih) VALUES ('A1', 'Ahmet', 10.5, 45292)")), 0);
        ASSERT_GE(db->execute(QStringLiteral("INSERT INTO Cari (Kod, Ad, Tutar, Tarih) VALUES ('B2', 'Ayşe', 200, 45300)")), 0);
        addCol(grid, QStringLiteral("kod"), QStringLiteral("Kod"));
        addCol(grid, QStringLiteral("ad"), QStringLiteral("Ad"));
        addCol(grid, QStringLiteral("tutar"), QStringLiteral("Tutar"), 2, 2, 1, QStringLiteral("#,##0.00"));
        addCol(grid, QStringLiteral("tarih"), QStringLiteral("Tarih"), 3, 0, 4);
        grid.setDataMode(1);
        grid.resize(700, 300);
        grid.show();
        gx.init(&grid);
        ASSERT_TRUE(gx.rebindEX(db.get(), QStringLiteral("SELECT Kod, Ad, Tutar, Tarih FROM Cari ORDER BY Kod;")));
    }
    QString scalar(const QString &sql)
    {
        auto rs = db->openRecordSet(sql, false);
        return rs && rs->recordCount() ? rs->value(0, 0).toString() : QStringLiteral("<none>");
    }
    // Members are destroyed in reverse order: db goes first, while gx and grid still exist.
    GridControl grid;
    clsGridEX gx;
    std::unique_ptr<GridConnection> db;
};

INSTANTIATE_TEST_SUITE_P(Connections, GridBoundTest, ::testing::Values(0, 1));

TEST_P(GridBoundTest, RowsShowFormattedAndTheSourceIsPrepared)
{
    EXPECT_EQ(gx.itemCount(), 2);
    // The closing semicolon of the bound text is dropped from the record source.
    EXPECT_EQ(gx.recordSource(), QStringLiteral("SELECT Kod, Ad, Tutar, Tarih FROM Cari ORDER BY Kod"));
    EXPECT_TRUE(gx.isRebind());
    EXPECT_TRUE(gx.isConnectionOpen());
    EXPECT_EQ(grid.model()->data(cellIndex(grid, 2, QStringLiteral("tutar")), Qt::DisplayRole).toString(),
              QStringLiteral("200,00"));
    EXPECT_EQ(grid.model()->data(cellIndex(grid, 1, QStringLiteral("tarih")), Qt::DisplayRole).toString(),
              QStringLiteral("01.01.2024"));
    // Bound fields give their own types.
    EXPECT_EQ(gx.getColDataType(QStringLiteral("tutar")), 2);
    EXPECT_EQ(gx.getColDataType(QStringLiteral("ad")), 4);
    // Re-binding with an empty text re-opens the current record source.
    db->execute(QStringLiteral("INSERT INTO Cari VALUES ('C3', 'Can', 1, 45301)"));
    // A null connection keeps the one already bound, and a text of blanks counts as empty. The row
    // inserted behind the grid's back brings the count from 2 to 3.
    ASSERT_TRUE(gx.rebindEX(nullptr, QStringLiteral("  ")));
    EXPECT_EQ(gx.itemCount(), 3);
}

TEST_P(GridBoundTest, TypedEditsGiveTheUpdateTextAndTheOwnerStatementWritesIt)
{
    gx.setRow(1);
    gx.setIllegalChars(QStringLiteral("%"));  // the quote is typed, so the update text must double it
    typeInto(grid, 1, QStringLiteral("ad"), QStringLiteral("O'Brien"));
    EXPECT_EQ(gx.valueC(QStringLiteral("ad")), QVariant(QStringLiteral("O'Brien")));
    // Typed with a decimal comma; the SQL text below must carry a point, 12.5, whatever the
    // display uses.
    typeInto(grid, 1, QStringLiteral("tutar"), QStringLiteral("12,5"));
    // Just the changed fields appear, in column order and under their field names; Kod and Tarih
    // are left out.
    EXPECT_EQ(gx.updateQuery(), QStringLiteral("[Ad]= 'O''Brien',[Tutar]= 12.5"));
    EXPECT_EQ(gx.colQueryValue(QStringLiteral("tutar")), QStringLiteral("12.5"));
    EXPECT_EQ(gx.colQueryValue(QStringLiteral("kod")), QStringLiteral("'A1'"));
    EXPECT_TRUE(gx.puValuesChanged_bln());
    // Built while the edits are still pending, because an unchanged row gives an empty update
    // text.
    const QString sql = QStringLiteral("UPDATE [Cari] SET ") + gx.updateQuery() + QStringLiteral(" WHERE [Kod]=")
                        + gx.colQueryValue(QStringLiteral("kod"));
    gx.setRow(1);
    grid.setDataChanged(false);  // the owner writes the row itself
    // The result is not a count of statements: the good batch of two in a later test gives 1 as
    // well.
    EXPECT_EQ(gx.executeQueries(sql), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Ad FROM Cari WHERE Kod='A1'")), QStringLiteral("O'Brien"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Tutar FROM Cari WHERE Kod='A1'")), QStringLiteral("12.5"));
}

TEST_P(GridBoundTest, HoldSortKeepsTheOrderAcrossARebind)
{
    // Columns count from 1 here, so 3 is Tutar; 200 sorts before 10.5.
    grid.sortByColumn(3, false);  // by amount, descending: B2 first
    ASSERT_EQ(gx.valueRC(1, QStringLiteral("kod")), QVariant(QStringLiteral("B2")));
    ASSERT_TRUE(gx.rebindEX(nullptr, QString(), true));
    EXPECT_EQ(gx.valueRC(1, QStringLiteral("kod")), QVariant(QStringLiteral("B2")));
    // Without the hold flag the user's sort is dropped and ORDER BY Kod decides again, which puts
    // A1 first.
    ASSERT_TRUE(gx.rebindEX(nullptr, QString(), false));
    EXPECT_EQ(gx.valueRC(1, QStringLiteral("kod")), QVariant(QStringLiteral("A1")));
}

// Counterpart of the typed edits: binding and formatting alone must not mark a value as changed.
TEST_P(GridBoundTest, UnchangedRowGivesAnEmptyUpdateText)
{
    EXPECT_TRUE(gx.updateQuery().isEmpty());
    EXPECT_FALSE(gx.puValuesChanged_bln());
}

TEST_P(GridBoundTest, TheControlWritesAnEditedRowBackWhenTheRowChanges)
{
    typeInto(grid, 2, QStringLiteral("ad"), QStringLiteral("Ayşe Nur"));
    EXPECT_TRUE(gx.dataChanged());
    // Not yet written: the row is still being edited.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Ad FROM Cari WHERE Kod='B2'")), QStringLiteral("Ayşe"));
    // Leaving row 2 for row 1 is what triggers the write; no update() is called.
    QTest::keyClick(grid.tableView(), Qt::Key_Up);
    EXPECT_EQ(gx.row(), 1);
    EXPECT_FALSE(gx.dataChanged());
    EXPECT_EQ(scalar(QStringLiteral("SELECT Ad FROM Cari WHERE Kod='B2'")), QStringLiteral("Ayşe Nur"));
}

TEST_P(GridBoundTest, NewRowLineAddsARecord)
{
    gx.setAllowAddnew(true);
    gx.rebind();
    EXPECT_EQ(gx.row(), -1);  // the new-row line on top is current after binding
    EXPECT_TRUE(gx.isNewRow());
    EXPECT_EQ(gx.newRow(), -1);
    EXPECT_EQ(gx.rowType(0), 0);
    typeInto(grid, -1, QStringLiteral("kod"), QStringLiteral("Z9"));
    EXPECT_EQ(gx.valueRC(-1, QStringLiteral("kod")), QVariant(QStringLiteral("Z9")));
    // Writes the new record at once, without leaving the row.
    ASSERT_TRUE(gx.update());
    EXPECT_EQ(gx.itemCount(), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Cari WHERE Kod='Z9'")), QStringLiteral("1"));
    gx.setNewRowPos(1);
    // With the new-row line moved below the records, its number is one past the last: 3 records
    // give 4.
    EXPECT_EQ(gx.newRow(), 4);
}

// Deletion has to be allowed first, and it acts on the current row, so both are set before the
// call.
TEST_P(GridBoundTest, DeletingTheCurrentRowDeletesTheRecord)
{
    gx.setAllowDelete(true);
    gx.setRow(1);
    ASSERT_TRUE(gx.Delete());
    EXPECT_EQ(gx.itemCount(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Cari")), QStringLiteral("1"));
}

// Statements in a batch are separated by "|". The first two succeed and the third names a table
// that does not exist, so the rollback has to undo work already done.
TEST_P(GridBoundTest, AFailingBatchLeavesTheTableUnchangedAndReportsIt)
{
    qx::ScriptedMessages msgs;
    const int r = gx.executeQueries(QStringLiteral("UPDATE Cari SET Ad='X' WHERE Kod='A1'|"
                                                   "DELETE FROM Cari WHERE Kod='B2'|"
                                                   "UPDATE Yok SET a=1"));
    // -1 marks a failed batch; a batch with no connection to run on gives 0 instead.
    EXPECT_EQ(r, -1);
    EXPECT_EQ(msgs.count(), 1);
    EXPECT_TRUE(msgs.lastText().contains(QStringLiteral("geri alındı")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Ad FROM Cari WHERE Kod='A1'")), QStringLiteral("Ahmet"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Cari")), QStringLiteral("2"));
    // Level 0 shows that the failure left no transaction open, which the next batch depends on.
    EXPECT_EQ(db->transactionLevel(), 0);
    // Both statements of a good batch run, in order, in one transaction.
    EXPECT_EQ(gx.executeQueries(QStringLiteral("UPDATE Cari SET Ad='X' WHERE Kod='A1'|"
                                               "UPDATE Cari SET Tutar=Tutar+1 WHERE Ad='X';")), 1);
    // 10.5 + 1 = 11.5 also proves the order: the second statement finds its row by the Ad='X' that
    // the first one wrote.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Tutar FROM Cari WHERE Kod='A1'")), QStringLiteral("11.5"));
}

// What the database refuses is said and kept: a pending row it will not
// write is never read over by a rebind, a row it will not delete stays, and
// a list it cannot read says so instead of staying empty.
TEST_P(GridBoundTest, RefusalsOfTheDatabaseAreSaidAndKeepTheRows)
{
    qx::ScriptedMessages msgs;
    // Triggers in the engine's own words, beside the connection under test.
    SqlGridConnection raw(path(QStringLiteral("b.wdb")));
    // Makes every UPDATE on the table fail, so the pending row cannot be stored however the
    // connection under test writes it.
    ASSERT_GE(raw.execute(QStringLiteral("CREATE TRIGGER kilit BEFORE UPDATE ON Cari BEGIN SELECT RAISE(ABORT, 'kilitli'); END")), 0)
        << raw.lastError().toStdString();
    gx.setRow(1);
    typeInto(grid, 1, QStringLiteral("ad"), QStringLiteral("Değişti"));
    ASSERT_TRUE(gx.dataChanged());
    // Rebinding has to write the pending row before it reads again; when that write is refused it
    // stops, and the typed text stays in the row.
    EXPECT_FALSE(gx.rebindEX(nullptr, QString()));
    EXPECT_TRUE(msgs.lastText().startsWith(QStringLiteral("Satırdaki değişiklikler kaydedilemedi!"))) << msgs.lastText().toStdString();
    EXPECT_EQ(gx.valueC(QStringLiteral("ad")), QVariant(QStringLiteral("Değişti")));
    // Once the database takes it, the rebind writes it first.
    ASSERT_GE(raw.execute(QStringLiteral("DROP TRIGGER kilit")), 0);
    EXPECT_TRUE(gx.rebindEX(nullptr, QString()));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Ad FROM Cari WHERE Kod='A1'")), QStringLiteral("Değişti"));

    // Emptied so that the next lastText() can come only from the deletion.
    msgs.clear();
    ASSERT_GE(raw.execute(QStringLiteral("CREATE TRIGGER sabit BEFORE DELETE ON Cari BEGIN SELECT RAISE(ABORT, 'silinemez'); END")), 0);
    gx.setAllowDelete(true);
    gx.setRow(2);
    EXPECT_FALSE(gx.Delete());
    EXPECT_TRUE(msgs.lastText().startsWith(QStringLiteral("Satır silinemedi!"))) << msgs.lastText().toStdString();
    EXPECT_EQ(gx.itemCount(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Cari")), QStringLiteral("2"));

    msgs.clear();
    // The table does not exist, so the read itself fails and the bind must return false.
    EXPECT_FALSE(gx.rebindEX(db.get(), QStringLiteral("SELECT * FROM Yok")));
    EXPECT_TRUE(msgs.lastText().startsWith(QStringLiteral("Liste okunamadı!"))) << msgs.lastText().toStdString();
}

TEST_P(GridBoundTest, ClosingTheConnectionNeverCommitsAnOpenTransaction)
{
    // The delete stays uncommitted when the connection is closed, so the second connection must
    // still count both records.
    ASSERT_TRUE(db->beginTrans());
    db->execute(QStringLiteral("DELETE FROM Cari"));
    gx.connectionClose();
    EXPECT_EQ(gx.connection(), nullptr);
    // Opened anew because gx has let go of its connection, and a fresh one reads only what was
    // committed.
    auto again = openDb();
    auto rs = again->openRecordSet(QStringLiteral("SELECT COUNT(*) FROM Cari"), false);
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->value(0, 0).toInt(), 2);
}

TEST(GridBoundNoConnection, BatchWithoutConnectionRunsNothing)
{
    GridControl grid;
    clsGridEX gx;
    gx.init(&grid);
    // With no connection the batch is skipped and gives 0, not the -1 of a failed one.
    EXPECT_EQ(gx.executeQueries(QStringLiteral("DELETE FROM x")), 0);
    qx::ScriptedMessages msgs;
    EXPECT_FALSE(gx.rebindEX(nullptr, QStringLiteral("SELECT 1")));
    EXPECT_EQ(msgs.lastText(), QStringLiteral("DBRSOpen() -> Connection Is Nothing"));
}

TEST_P(GridBoundTest, CommandItemsAreSqlLiteralsByCategory)
{
    gx.setRow(1);
    const auto items = gx.puQueryCommandItems_scr(false, {{QStringLiteral("ad"), QStringLiteral("'keep'")}});
    // Four, not five: the pair passed in comes first and stands for the Ad column, and the
    // remaining columns follow in grid order.
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items.at(0).second, QStringLiteral("'keep'"));  // a given key is not replaced
    EXPECT_EQ(items.at(1), qMakePair(QStringLiteral("Kod"), QStringLiteral("'A1'")));
    EXPECT_EQ(items.at(2), qMakePair(QStringLiteral("Tutar"), QStringLiteral("10.5")));
    EXPECT_EQ(items.at(3).first, QStringLiteral("Tarih"));
}

TEST_P(GridBoundTest, CsvOfABoundGridQuotesEveryValue)
{
    // The grid is not rebound after this UPDATE, yet the export must show the new name, so it has
    // to read the records again.
    db->execute(QStringLiteral("UPDATE Cari SET Ad='Ali \"Kara\"; Jr' WHERE Kod='A1'"));
    const QString csv = gx.csvSaveToString(QStringLiteral(";"));
    const QStringList lines = csv.split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.at(0), QStringLiteral("Kod;Ad;Tutar;Tarih"));
    // Values go out raw, 10.5 and 45292 rather than their display formats. Inner quotes are
    // doubled, and the semicolon inside the name stays data because the field is quoted.
    EXPECT_EQ(lines.at(1), QStringLiteral("\"A1\";\"Ali \"\"Kara\"\"; Jr\";\"10.5\";\"45292\""));
    qx::formats::CsvTable back;
    back.setDelimiter(QLatin1Char(';'));
    back.setHasColumnNames(true);
    // loadText gives 0 on success. Cells count from 0 with the heading line left out, so (0, 1) is
    // the name in the first record.
    ASSERT_EQ(back.loadText(csv), 0);
    EXPECT_EQ(back.cell(0, 1), QStringLiteral("Ali \"Kara\"; Jr"));
    db->execute(QStringLiteral("DELETE FROM Cari"));
    // With no records the result is an empty string, without even the heading line.
    EXPECT_TRUE(gx.csvSaveToString(QStringLiteral(";")).isEmpty());
}

// Needs only the temporary folder, since the test below decides itself when the connection ends.
class GridConnectionTest : public quxor::testing::TempDirTest {};

TEST_F(GridConnectionTest, ARecordSetOutlivingItsConnectionRefusesWritesWithoutHoldingIt)
{
    std::shared_ptr<GridRecordSet> rs;
    {
        SqlGridConnection cn(path(QStringLiteral("k.wdb")));
        ASSERT_TRUE(cn.isOpen());
        ASSERT_GE(cn.execute(QStringLiteral("CREATE TABLE T (Kod TEXT(10))")), 0);
        ASSERT_GE(cn.execute(QStringLiteral("INSERT INTO T VALUES ('A')")), 0);
        rs = cn.openRecordSet(QStringLiteral("SELECT Kod FROM T"), true);
        ASSERT_TRUE(rs);
    }  // the connection is removed here while the grid still holds the rows
    // The rows were fetched into the record set, so they stay readable once the connection is
    // gone.
    ASSERT_EQ(rs->recordCount(), 1);
    EXPECT_EQ(rs->value(0, 0), QVariant(QStringLiteral("A")));
    // setValue changes only the copy in memory and succeeds; update is the step that needs the
    // connection, and it must fail with an error text.
    ASSERT_TRUE(rs->setValue(0, 0, QStringLiteral("B")));
    EXPECT_FALSE(rs->update(0));
    EXPECT_FALSE(rs->lastError().isEmpty());
}
