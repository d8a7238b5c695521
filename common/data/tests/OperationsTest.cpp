// The scalar, count, copy, export and creation operations with their result
// conventions.
#include "DataFixture.h"

#include "common/data/mdlDatabaseDao.h"
#include "common/formats/clsCsvSpecial.h"

#include <QtCore/QFile>

using namespace datatest;
using namespace mdlDatabaseAdo;

// Runs the scalar, count, text, CSV, copy, id and creation calls against a small Stok table and
// compares what they return, and what they leave in the tables, with literal expectations. SetUp
// builds that table anew for a test and keeps its connection in cn, which the test bodies share
// with their helpers. The three rows carry the awkward values on purpose: a delimiter and a line
// break inside texts, a Null amount and a missing RowID 3. Changing a row there shifts expected
// counts, texts and free ids in several tests.
class OperationsTest : public DataTest
{
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it has
        // to be checked here before a database is opened.
        if (IsSkipped() || HasFatalFailure())
            return;
        cn = fresh();
        ASSERT_TRUE(cn);
        ASSERT_TRUE(DBCreateTable(cn, QStringLiteral("Stok"), QStringLiteral("RowID,LNG|Kod,TXT,10|Adı,TXT,30|Miktar,DBL|Aktif,BOOLEAN")));
        // RowID goes 1, 2, 4, and the free id test depends on that gap. 'Vida; M4' and 'Somun\nM4'
        // separate the raw text export from the cleaned one.
        run(cn, QStringLiteral("INSERT INTO Stok VALUES (1, 'S1', 'Vida; M4', 1.5, True), (2, 'S2', 'Somun\nM4', NULL, False), (4, 'S3', 'Pul', 3, True)"));
    }
    DbConnectionPtr cn;
};

TEST_P(OperationsTest, ValueModesAndNulls)
{
    struct V
    {
        const char *sql;
        int mode;
        int field;
        const char *expected;  // cellText of the result
    };
    // Mode 0 takes the first row even if more follow, while mode 1 gives nothing for three rows.
    // The field index counts from zero, so 1 picks Adı. SUM over no rows still yields one row,
    // holding Null, and that also reads as empty.
    const V cases[] = {
        {"SELECT Kod FROM Stok ORDER BY RowID", 0, 0, "S1"},
        {"SELECT Kod FROM Stok ORDER BY RowID", 1, 0, "<empty>"},    // more than one row
        {"SELECT Kod, Adı FROM Stok WHERE RowID = 4", 1, 1, "Pul"},
        {"SELECT Miktar FROM Stok WHERE RowID = 2", 0, 0, "<empty>"}, // Null
        {"SELECT Kod FROM Stok WHERE FALSE", 0, 0, "<empty>"},
        {"SELECT SUM(Miktar) FROM Stok WHERE FALSE", 1, 0, "<empty>"},
        {"SELECT COUNT(*) FROM Stok", 1, 0, "3"},
        {"SELECT Yok FROM Stok", 0, 0, "<empty>"},
    };
    for (const V &c : cases) {
        QVariant v;
        DBValue(v, cn, QString::fromUtf8(c.sql), c.mode, c.field);
        EXPECT_EQ(cellText(v), QString::fromUtf8(c.expected)) << c.sql;
    }
    // A query without rows leaves the caller's variable untouched, so a value set beforehand works
    // as the default.
    QVariant v = 7;  // nothing else changes the result
    DBValue(v, cn, QStringLiteral("SELECT Kod FROM Stok WHERE FALSE"));
    EXPECT_EQ(v.toInt(), 7);
}

TEST_P(OperationsTest, RecordCounts)
{
    EXPECT_EQ(DBRecCount(cn, QStringLiteral("Stok")), 3);
    EXPECT_EQ(DBRecCount(cn, QStringLiteral("[Stok]"), true), 3);
    // Rows 1 and 4 are active, hence 2; the ORDER BY in the counted statement does no harm.
    EXPECT_EQ(DBRecCount(cn, QStringLiteral("SELECT * FROM Stok WHERE Aktif = True ORDER BY Kod"), true), 2);
    EXPECT_EQ(DBRecCount(cn, QStringLiteral("SELECT * FROM Stok WHERE FALSE")), 0);
    EXPECT_EQ(DBRecCount(path(QStringLiteral("test.wdb")), QStringLiteral("Stok"), false), 3);
    // A database that does not exist counts as 0, so this result alone does not tell an empty
    // table from a missing file.
    EXPECT_EQ(DBRecCount(path(QStringLiteral("yok.wdb")), QStringLiteral("Stok"), false), 0);
}

TEST_P(OperationsTest, QueryToTextAndClean)
{
    const QString sql = QStringLiteral("SELECT Kod, Adı, Miktar FROM Stok ORDER BY RowID");
    // The raw form neither quotes nor escapes: the semicolon in 'Vida; M4' and the line break in
    // row 2 stay as they are. The Null amount becomes an empty cell, and no row separator follows
    // the last row.
    EXPECT_EQ(DBQueryToText(cn, sql, -1, QStringLiteral(";"), QStringLiteral("\n"), true),
              QStringLiteral("Kod;Adı;Miktar\nS1;Vida; M4;1.5\nS2;Somun\nM4;\nS3;Pul;3"));
    // The limit of 2 drops S3. The line break is removed from 'Somun\nM4' even though rows are
    // separated by a bar here.
    EXPECT_EQ(DBQueryToTextClean(cn, sql, 2, QStringLiteral(";"), QStringLiteral("|"), false),
              QStringLiteral("S1;Vida M4;1.5|S2;SomunM4;"));
    EXPECT_EQ(DBQueryToText(cn, QStringLiteral("SELECT Kod FROM Stok ORDER BY Kod"), -1, QStringLiteral(";"), QStringLiteral(","), false),
              QStringLiteral("S1,S2,S3"));
}

TEST_P(OperationsTest, QueryToCsvTable)
{
    std::unique_ptr<clsCsvSpecial> csv = DBQueryToCsv_cls(cn, QStringLiteral("SELECT Kod, Adı, Miktar FROM Stok ORDER BY RowID"), QStringLiteral(";"), true);
    ASSERT_TRUE(csv);
    EXPECT_EQ(csv->pupRowCount_lng(), 3);
    EXPECT_EQ(csv->puColumnName_str(1), QStringLiteral("Adı"));
    EXPECT_EQ(csv->puCellValue_var(0, QStringLiteral("Adı")).toString(), QStringLiteral("Vida M4"));
    EXPECT_EQ(csv->puCellValue_var(1, 1).toString(), QStringLiteral("SomunM4"));
    EXPECT_EQ(csv->puCellValue_var(2, QStringLiteral("Miktar")).toString(), QStringLiteral("3"));
    // No rows still gives a table object, with a count of 0; a failing query gives a null pointer
    // instead, so callers must test for it.
    EXPECT_EQ(DBQueryToCsv_cls(cn, QStringLiteral("SELECT Kod FROM Stok WHERE FALSE"))->pupRowCount_lng(), 0);
    EXPECT_EQ(DBQueryToCsv_cls(cn, QStringLiteral("SELECT Yok FROM Stok")), nullptr);
}

TEST_P(OperationsTest, QueryToTableCopiesRowsInBatchesWithALastPartialOne)
{
    // 1,000 rows of three columns: three statements of 333 rows and one of 1.
    DbConnectionPtr tmp = fresh(QStringLiteral("batch.wdb"));
    ASSERT_TRUE(cn->begin());
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(cn->exec(QStringLiteral("INSERT INTO Stok ( RowID, Kod, Miktar ) VALUES ( ?, ?, ? )"),
                             {100 + i, QStringLiteral("B%1").arg(i), i * 0.5}));
    ASSERT_TRUE(cn->commit());
    ASSERT_TRUE(DBQueryToTable(cn, tmp, QStringLiteral("Toplu"),
                               QStringLiteral("SELECT RowID, Kod, Miktar FROM Stok WHERE RowID >= 100"), 0));
    // Miktar is i * 0.5 for i from 0 to 999, so the sum is 499500 * 0.5 = 249750. The ids start at
    // 100, which keeps the fixture's own rows out of the copy.
    EXPECT_EQ(rows(tmp, QStringLiteral("SELECT COUNT(*), SUM(Miktar), MIN(Kod), MAX(RowID) FROM Toplu")),
              QStringLiteral("1000|249750|B0|1099"));
    // Appending the same rows again doubles them, the partial batch included.
    ASSERT_TRUE(DBQueryToTable(cn, tmp, QStringLiteral("Toplu"), QStringLiteral("SELECT RowID, Kod FROM Stok WHERE RowID >= 100"), 1));
    // The second copy selects no Miktar, so its 1000 rows hold Null there and COUNT(Miktar) stays
    // at 1000.
    EXPECT_EQ(rows(tmp, QStringLiteral("SELECT COUNT(*), COUNT(Miktar) FROM Toplu")), QStringLiteral("2000|1000"));
}

TEST_P(OperationsTest, QueryToTableCreateAppendAndCopy)
{
    DbConnectionPtr tmp = fresh(QStringLiteral("tmp.wdb"));
    // create mode declares the source's types in the target
    ASSERT_TRUE(DBQueryToTable(cn, tmp, QStringLiteral("Aktifler"), QStringLiteral("SELECT Kod, Miktar, Aktif FROM Stok WHERE Aktif = True"), 0));
    RecordSetPtr rs = DBRSOpen(QStringLiteral("Aktifler"), tmp, 1, 3);
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->field(0).logicalType, QStringLiteral("TXT"));
    EXPECT_EQ(rs->field(0).definedSize, 10);
    EXPECT_EQ(rs->field(2).logicalType, QStringLiteral("BOOLEAN"));
    // append mode matches fields by name
    ASSERT_TRUE(DBQueryToTable(cn, tmp, QStringLiteral("Aktifler"), QStringLiteral("SELECT Aktif, Kod, RowID FROM Stok WHERE RowID = 2"), 1));
    // The S2 row came with its columns in another order. RowID has no counterpart in the target
    // and is dropped, and Miktar, absent from the source, is Null. True reads back as -1.
    EXPECT_EQ(rows(tmp, QStringLiteral("SELECT Kod, Miktar, Aktif FROM Aktifler ORDER BY Kod")), QStringLiteral("S1|1.5|-1;S2|∅|0;S3|3|-1"));
    EXPECT_FALSE(DBQueryToTable(cn, tmp, QStringLiteral("Aktifler"), QStringLiteral("SELECT * FROM Stok"), 2));
    // a failing append leaves the target as it was
    EXPECT_FALSE(DBQueryToTable(cn, tmp, QStringLiteral("Yok"), QStringLiteral("SELECT * FROM Stok"), 1));
    // 'S1' plus 14 characters makes 16, too long for the TXT,10 column, so the append must fail
    // without leaving part of its rows.
    EXPECT_FALSE(DBQueryToTable(cn, tmp, QStringLiteral("Aktifler"), QStringLiteral("SELECT Kod & 'UZUN-UZUN-UZUN' AS Kod FROM Stok"), 1));
    EXPECT_EQ(rows(tmp, QStringLiteral("SELECT COUNT(*) FROM Aktifler")), QStringLiteral("3"));

    ASSERT_TRUE(DBTableCopy(cn, QStringLiteral("Stok"), path(QStringLiteral("tmp.wdb")), QStringLiteral("StokKopya")));
    EXPECT_EQ(rows(tmp, QStringLiteral("SELECT RowID, Kod FROM StokKopya ORDER BY RowID")), QStringLiteral("1|S1;2|S2;4|S3"));
    ASSERT_TRUE(DBLinkTable(cn, QStringLiteral("Stok"), tmp, QStringLiteral("StokBağ")));
    EXPECT_EQ(rows(tmp, QStringLiteral("SELECT COUNT(*) FROM [StokBağ]")), QStringLiteral("3"));
}

TEST_P(OperationsTest, OrphansFreeIdsSeedAndCsv)
{
    ASSERT_TRUE(DBCreateTable(cn, QStringLiteral("Hareket"), QStringLiteral("StokKod,TXT,10")));
    run(cn, QStringLiteral("INSERT INTO Hareket VALUES ('S1'), ('S9'), ('S9'), (NULL)"));
    // S9 occurs twice but is reported once, and the Null is not reported as an orphan.
    EXPECT_EQ(DBOrphanValues(cn, QStringLiteral("Hareket"), QStringLiteral("StokKod"), QStringLiteral("Stok"), QStringLiteral("Kod")),
              QVariantList{QStringLiteral("S9")});

    EXPECT_EQ(DBFreeRowID(QStringLiteral("Stok"), cn), 3);  // the gap
    run(cn, QStringLiteral("INSERT INTO Stok (RowID, Kod) VALUES (3, 'S4')"));
    EXPECT_EQ(DBFreeRowID(QStringLiteral("Stok"), cn), 5);  // last + 1
    run(cn, QStringLiteral("DELETE FROM Stok WHERE RowID = 1"));
    // The search starts at 1, so a freed first id is found before the end of the list.
    EXPECT_EQ(DBFreeRowID(QStringLiteral("Stok"), cn), 1);

    ASSERT_TRUE(DBCreateTable(cn, QStringLiteral("(R)ISL_Gelir"), QStringLiteral("RowId,COUNTER")));
    EXPECT_EQ(DBColumnPropSet(cn, QStringLiteral("(R)ISL_Gelir"), QStringLiteral("RowId"), 2, 42), 0) << DBLastError().toStdString();
    RecordSetPtr r = DBRSOpen(QStringLiteral("[(R)ISL_Gelir]"), cn, 1, 3);
    ASSERT_TRUE(r && r->addNew());
    // The counter value is already readable after addNew, before the record is saved.
    EXPECT_EQ(r->value(0).toInt(), 42);
    EXPECT_EQ(DBColumnPropSet(cn, QStringLiteral("(R)ISL_Gelir"), QStringLiteral("Yok"), 2, 1), long(qx::DbFailed));

    ASSERT_TRUE(DBTableFromCsv(QStringLiteral("fld_str_kodæ;fld_int_adetæ;fld_dat_tarihæ;fld_dbl_tutaræ\r\nA;3;01.04.2024;1.25\r\nB;;30.09.2008;\r\n"), cn,
                               QStringLiteral("Aktarım")));
    // Dates written day.month.year are stored as day serials: 01.04.2024 reads as 45383. Empty
    // cells become Null, not 0 or an empty text.
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT * FROM [Aktarım] ORDER BY 1")), QStringLiteral("A|3|45383|1.25;B|∅|39721|∅"));
}

TEST_P(OperationsTest, CreateRetryTempAndCompact)
{
    QString p = path(QStringLiteral("yeni.wdb"));
    QString pw;
    ASSERT_TRUE(DBCreateRetry(p, pw));
    DbConnectionPtr a = DBCNOpen(p);
    ASSERT_TRUE(a);
    ASSERT_TRUE(DBCreateTable(a, QStringLiteral("Eski"), QStringLiteral("A,LNG")));
    // The connection is closed before its database is replaced below.
    DBCNClose(a);
    ASSERT_TRUE(DBCreateRetry(p, pw));  // replaces the existing database
    DbConnectionPtr b = DBCNOpen(p);
    ASSERT_TRUE(b);
    EXPECT_FALSE(DBTableExists(b, {QStringLiteral("Eski")}));
    DBCNClose(b);
    EXPECT_EQ(DBCreate(p), QString());  // DBCreate never replaces

    QString tmp;
    DbConnectionPtr t = DBTempCreate(tmp);
    ASSERT_TRUE(t);
    opened_.push_back(t);
    EXPECT_TRUE(QFileInfo(tmp).fileName().startsWith(QStringLiteral("wq")));
    EXPECT_TRUE(tmp.endsWith(QStringLiteral(".wdb")));
    t->close();
    EXPECT_TRUE(qx::DbConnection::remove(tmp, engine_));

    QString daoPw;
    const QString dao = path(QStringLiteral("dao.wdb"));
    ASSERT_TRUE(mdlDatabaseDao::DaoCreateDB(dao, daoPw));
    EXPECT_TRUE(mdlDatabaseDao::DaoCompactDB(dao, QString(), QStringLiteral("_default"), QString(), 0));
    if (!pg()) {
        EXPECT_TRUE(mdlDatabaseDao::DaoCompactDB(path(QStringLiteral("test.wdb")), path(QStringLiteral("kopya.wdb")), QString(), QString(), 0));
        DbConnectionPtr k = DBCNOpen(path(QStringLiteral("kopya.wdb")));
        ASSERT_TRUE(k);
        opened_.push_back(k);
        EXPECT_EQ(rows(k, QStringLiteral("SELECT COUNT(*) FROM Stok")), QStringLiteral("3"));
        // A missing source makes the call return false.
        EXPECT_FALSE(mdlDatabaseDao::DaoCompactDB(path(QStringLiteral("yok.wdb")), QString(), QString(), QString(), 0));
    }
}

TEST_P(OperationsTest, ValuesBoundAsTheRecordsKeepThem)
{
    ASSERT_TRUE(DBCreateTable(cn, QStringLiteral("Değer"), QStringLiteral("Bayrak,BOOLEAN|Gün,DATE|Zaman,DATE")));
    ASSERT_TRUE(cn->exec(QStringLiteral("INSERT INTO [Değer] VALUES (?, ?, ?)"),
                         {true, QDate(2008, 9, 30), QDateTime(QDate(2024, 4, 1), QTime(12, 0))}));
    ASSERT_TRUE(cn->exec(QStringLiteral("INSERT INTO [Değer] VALUES (?, ?, ?)"), {false, 45383, QVariant()}));
    // The date and time at noon reads as 45383.5, the half being twelve hours. The plain number
    // 45383 is accepted for a date column, and MONTH of a Null is Null.
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT Bayrak, Gün, Zaman, MONTH(Zaman) FROM [Değer] ORDER BY Gün")),
              QStringLiteral("-1|39721|45383.5|4;0|45383|∅|∅"));
    // A bound QDate must equal its serial written as a literal, otherwise filters would miss rows
    // stored through parameters.
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT COUNT(*) FROM [Değer] WHERE Bayrak = True AND Gün = 39721")), QStringLiteral("1"));
}

// TEST_P bodies run only once their suite is instantiated, which this line does for the engines.
QUXOR_ENGINE_SUITE(OperationsTest);
