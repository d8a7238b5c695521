/*
 * Runs schema repair against small year files and compares the outcome with a master schema
 * written as text. A fixture builds a data root from that text, opens the common database that
 * holds the master schema, and makes a file in an earlier state. The tests then call
 * mdlQuxorDB::puDbRepair_lng or SchemaRepair::run and look at the file through fresh snapshots,
 * row counts and the version stamp. Several tests repair twice, because the first run does the
 * work and the second shows what a finished file gives.
 */
#include "BrokerTestSupport.h"

#include "common/data/broker/DbSchemaTarget.h"
#include "common/data/broker/SchemaRepair.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"

#include <QtCore/QFile>
#include <QtSql/QSqlQuery>

namespace {

// Test tables of the general ledger's year file: one the file lacks, one it
// has with fewer fields, rows in it and an index it no longer needs, a copy
// table and a stored view.
const char *kYearSchema = R"(
table TST_Eksik ref=9001 modules={3} dbs={2}
  Kod TXT(20) key
  Tutar DBL default 0
  index ix_tst_eksik_tutar (Tutar)

table TST_Var ref=9002 modules={3} dbs={2}
  Kod TXT(20)
  [Açıklama] TXT(100)
  [Yeni Alan] DBL default 5
  Aktif BOOLEAN default True
  drop index ix_tst_var_kod

view sql_tstToplamæ modules={3} dbs={2}
  SELECT Kod, [Yeni Alan] + 1 AS Artan FROM TST_Var
end

table TST_Isl ref=9003 modules={2} dbs={2}
  Kod TXT(20)
)";

// Holds the two connections the tests work with: common supplies the master schema, year is the
// file under repair. yearPath is kept as well, for the tests that hand over the file by path or
// name it as the old year.
class RepairTest : public BrokerEngineTest
{
protected:
    void SetUp() override
    {
        BrokerEngineTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be asked for
        // here before the connections are used.
        if (IsSkipped())
            return;
        ASSERT_TRUE(buildRoot(QString::fromUtf8(kYearSchema), {"ortak"}));
        common = mdlQuxorDB::puCn_ado(2);
        ASSERT_TRUE(common);
        yearPath = root() + "_data/_muhasebe/ABC.muh/2024muh.wdb";
        year = createDb(yearPath);
        ASSERT_TRUE(year);
        // The file as an older version left it: TST_Var with two fields and rows.
        MasterTable old;
        old.name = "TST_Var";
        old.fields = {MasterField{"Kod", "TXT", 20, QString(), false, 1},
                      MasterField{QString::fromUtf8("Açıklama"), "TXT", 100, QString(), false, 2}};
        ASSERT_TRUE(DbSchemaTarget(year, nullptr).createTable(old, nullptr));
        // The master schema lists this index under drop index, so the repair has something to
        // remove as well as things to add.
        ASSERT_TRUE(DbSchemaTarget(year, nullptr).createIndex("TST_Var", MasterIndex{"ix_tst_var_kod", {"Kod"}, false}, nullptr));
        qx::DbStatus st;
        for (const char *k : {"A1", "B2"})
            ASSERT_TRUE(year->execEngine(QString::fromUtf8("INSERT INTO \"TST_Var\" (\"Kod\", \"Açıklama\") VALUES (?, ?)"),
                                         {QString::fromLatin1(k), QString::fromUtf8("satır ") + k}, &st))
                << st.message.toStdString();
    }
    // Reads the file anew on each call, so it must be called after the repair whose result is
    // wanted. A read failure is reported with EXPECT, since the fatal ASSERT form cannot be used
    // in a function that returns a value.
    SchemaSnapshot snapshot()
    {
        SchemaSnapshot s;
        QString err;
        EXPECT_TRUE(DbSchemaTarget(year, common).snapshot(&s, &err)) << err.toStdString();
        return s;
    }

    qx::DbConnectionPtr common;
    qx::DbConnectionPtr year;
    QString yearPath;
};

// The arguments 3 and 2 match modules={3} and dbs={2} in the schema text, which is why TST_Isl
// with modules={2} stays out. The view adds 1 to the default of 5 in both kept rows, so its sum is
// 6 + 6 = 12.
TEST_P(RepairTest, BringsTheFileToTheMasterSchemaAndKeepsItsRows)
{
    ASSERT_EQ(mdlQuxorDB::puDbRepair_lng(3, 2, year, common, "Repair"), 0);
    const SchemaSnapshot s = snapshot();
    EXPECT_TRUE(s.hasTable("TST_Eksik"));
    EXPECT_TRUE(s.hasColumn("TST_Var", "Yeni Alan"));
    // The default True of this field is stored as -1, the value the row count further down looks
    // for.
    EXPECT_TRUE(s.hasColumn("TST_Var", "Aktif"));
    EXPECT_TRUE(s.hasTable("PRM_Values"));       // from the project's master data
    EXPECT_FALSE(s.hasTable("TST_Isl"));         // another module's table
    EXPECT_TRUE(s.indexes.contains(qx::foldTr("ix_tst_eksik_tutar")));
    EXPECT_FALSE(s.indexes.contains(qx::foldTr("ix_tst_var_kod"))) << "the index the table no longer has goes";
    // The common database keeps it under the negated table ref, which an older
    // program's reader passes over instead of making an index without fields.
    EXPECT_EQ(count(common, QString::fromUtf8("SELECT COUNT(*) FROM \"tbl_master_indexesæ\" WHERE \"fld_01_tableæ\" = -9002 "
                                              "AND \"fld_00_indexNameæ\" = 'ix_tst_var_kod'")),
              1);

    // Rows kept, new fields take their defaults.
    EXPECT_EQ(count(year, "SELECT COUNT(*) FROM \"TST_Var\" WHERE \"Yeni Alan\" = 5 AND \"Aktif\" = -1"), 2);
    EXPECT_EQ(count(year, QString::fromUtf8("SELECT COUNT(*) FROM \"TST_Var\" WHERE \"Açıklama\" = 'satır B2'")), 1);
    // The stored view reads the completed table.
    EXPECT_EQ(count(year, "SELECT SUM(\"Artan\") FROM \"sql_tstToplamæ\""), 12);
    EXPECT_EQ(mdlDBVersion::versionOf(year), data.version);
    // A file without a version stamp reads as 00.00.0000, as the rollback test shows. Without this
    // check the comparison above would also pass if neither side had a real version.
    EXPECT_NE(data.version, "00.00.0000");
}

// Repair must be repeatable: after one run the plan is empty, no popup is shown and the two rows
// are still there.
TEST_P(RepairTest, SecondRunFindsNothingToDo)
{
    ASSERT_EQ(mdlQuxorDB::puDbRepair_lng(3, 2, year, common, "Repair"), 0);
    EXPECT_TRUE(SchemaRepair::plan(*mdlQuxorDB::masterSchemaOf(common), 3, 2, snapshot(), false).isEmpty());
    int popups = 0;
    // Counts the show calls and ignores the hide calls, so zero means that no table was announced.
    mdlQuxorDB::setRepairPopupHandler([&](bool show, const QString &) { popups += show ? 1 : 0; });
    ASSERT_EQ(mdlQuxorDB::puDbRepair_lng(3, 2, year, common, "Repair"), 0);
    EXPECT_EQ(popups, 0);
    EXPECT_EQ(count(year, "SELECT COUNT(*) FROM \"TST_Var\""), 2);
    if (GetParam() == qx::DbEngine::Sqlite) {
        // An up-to-date file is not written at all.
        year->close();
        // The bytes are read after year is closed, so the comparison covers the file as it lies on
        // disk. It applies to SQLite, where a database is one file.
        const QByteArray before = readFile("root/_data/_muhasebe/ABC.muh/2024muh.wdb");
        // The file goes in by path this time, because the connection was closed above.
        EXPECT_EQ(mdlQuxorDB::puDbRepair_lng(3, 2, yearPath, common, "Repair"), 0);
        EXPECT_EQ(readFile("root/_data/_muhasebe/ABC.muh/2024muh.wdb"), before);
    }
}

TEST_P(RepairTest, PopupNamesEachTableWhileOn)
{
    QStringList texts;
    int hides = 0;
    mdlQuxorDB::setRepairPopupHandler([&](bool show, const QString &t) {
        if (show)
            texts << t;
        else
            ++hides;
    });
    // With the popup off the repair does its full work, yet the handler gets neither a show nor a
    // hide call.
    mdlQuxorDB::puRepairPopupSet(0);
    ASSERT_EQ(mdlQuxorDB::puDbRepair_lng(3, 2, year, common, "Repair"), 0);
    EXPECT_TRUE(texts.isEmpty());
    EXPECT_EQ(hides, 0);

    qx::DbStatus st;
    ASSERT_TRUE(year->execEngine("DROP TABLE \"TST_Eksik\"", {}, &st));
    // The table was dropped by a direct engine statement, so the connection is told that what it
    // knows about the tables is out of date. The next repair then has TST_Eksik to make again, and
    // so a reason for a popup.
    year->schemaChanged();
    // A nonzero setting counts as on and reads back as 1, here 7.
    mdlQuxorDB::puRepairPopupSet(7);
    EXPECT_EQ(mdlQuxorDB::puRepairPopup_int(), 1);
    ASSERT_EQ(mdlQuxorDB::puDbRepair_lng(3, 2, year, common, "Repair"), 0);
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_TRUE(texts.first().contains("'TST_Eksik'")) << texts.first().toStdString();
    EXPECT_EQ(hides, 1);
}

// A broken view is added to the schema and the run must leave nothing behind: no new table, no new
// field, no version stamp, and the two rows intact. SchemaRepair::run is called directly because
// puDbRepair_lng takes its schema from the common database.
TEST_P(RepairTest, FailedStepRollsEverythingBack)
{
    // Works on a copy, so the broken view does not get into the schema that mdlQuxorDB hands out.
    MasterSchema bad = *mdlQuxorDB::masterSchemaOf(common);
    MasterView v;
    v.name = QString::fromUtf8("sql_bozukæ");
    v.modules = "{3}";
    v.dbs = "{2}";
    v.order = 99;
    v.sql = "SELECT Kod, FROM WHERE";
    bad.views.append(v);
    DbSchemaTarget target(year, common);
    QString err;
    // The version text given here must not reach the file, which still reads as 00.00.0000 after
    // the failure.
    EXPECT_EQ(SchemaRepair::run(bad, 3, 2, target, "Repair", "09.09.2099", &err), SchemaRepair::StepFailed);
    EXPECT_TRUE(err.contains(QString::fromUtf8("sql_bozukæ"))) << err.toStdString();
    // Makes the connection read the tables again after the rollback, so the snapshot shows the
    // file and not what was remembered during the run.
    year->schemaChanged();
    const SchemaSnapshot s = snapshot();
    EXPECT_FALSE(s.hasTable("TST_Eksik"));
    EXPECT_FALSE(s.hasColumn("TST_Var", "Yeni Alan"));
    EXPECT_EQ(mdlDBVersion::versionOf(year), "00.00.0000");
    EXPECT_EQ(count(year, "SELECT COUNT(*) FROM \"TST_Var\""), 2);
}

// An unknown mode word is refused with a code of its own. A database without master tables, here
// the year file itself, gives the same NoMaster result as a null connection.
TEST_P(RepairTest, BadModeAndMissingMaster)
{
    EXPECT_EQ(mdlQuxorDB::puDbRepair_lng(3, 2, year, common, "Onar"), SchemaRepair::BadMode);
    EXPECT_EQ(mdlQuxorDB::puDbRepair_lng(3, 2, year, year, "Repair"), SchemaRepair::NoMaster);
    EXPECT_EQ(mdlQuxorDB::puDbRepair_lng(3, 2, year, nullptr, "Repair"), SchemaRepair::NoMaster);
}

TEST_P(RepairTest, CopyModeMakesTheNewYearAndCarriesRowsFromTheOldOne)
{
    // The old year is repaired first because the file from SetUp holds TST_Var alone, and
    // PRM_Values must exist before a row can be put into it.
    ASSERT_EQ(mdlQuxorDB::puDbRepair_lng(3, 2, year, common, "Repair"), 0);
    qx::DbStatus st;
    ASSERT_TRUE(year->execEngine("INSERT INTO \"PRM_Values\" (\"Section\", \"Key\", \"Value\") VALUES ('KDV', 'Oran', '20')",
                                 {}, &st))
        << st.message.toStdString();
    const QString newPath = root() + "_data/_muhasebe/ABC.muh/2025muh.wdb";
    qx::DbConnectionPtr next = createDb(newPath);
    ASSERT_TRUE(next);

    // Without the previous year the copy cannot run: nothing is made.
    mdlQuxorDB::puQueryOldDbSet(QString());
    EXPECT_EQ(mdlQuxorDB::puDbRepair_lng(3, 2, next, common, "Copy"), SchemaRepair::StepFailed);
    next->schemaChanged();
    EXPECT_FALSE(next->tableExists("PRM_Values"));

    // The old year is given in the form queries use to name a database, not as a plain path.
    mdlQuxorDB::puQueryOldDbSet(mdlQuxorDB::puDbnameInQuery_str(yearPath));
    ASSERT_EQ(mdlQuxorDB::puDbRepair_lng(3, 2, next, common, "Copy"), 0);
    // The setting belongs to mdlQuxorDB and not to the fixture, so it is emptied again once the
    // copy is done.
    mdlQuxorDB::puQueryOldDbSet(QString());
    EXPECT_TRUE(next->tableExists("TST_Eksik"));
    EXPECT_EQ(count(next, "SELECT COUNT(*) FROM \"PRM_Values\" WHERE \"Section\" = 'KDV' AND \"Value\" = '20'"), 1);
    EXPECT_EQ(count(next, "SELECT COUNT(*) FROM \"TST_Var\""), 0);   // no copy statement
    EXPECT_EQ(mdlDBVersion::versionOf(next), data.version);
}

// What a new file gets from the master rows reaches an older file through the
// fill statements: a shipped row with the table, shipped values with a column.
const char *kFillSchema = R"(
table TST_Grup ref=9011 modules={3} dbs={2}
  Ref COUNTER
  [Adı] TXT(50)
  fill INSERT INTO TST_Grup ( Ref, [Adı] ) SELECT 1, 'Genel'
  fill WHERE NOT EXISTS ( SELECT * FROM TST_Grup WHERE Ref = 1 )

table TST_Tip ref=9012 modules={3} dbs={2}
  RowID LNG key
  [Adı] TXT(50)
  [Bayrak] BOOLEAN default False
  fill UPDATE TST_Tip SET [Bayrak] = True WHERE RowID IN ( 2, 3 )
)";

// Needs no year file of its own in SetUp: the test makes an older, a new and a broken file, each
// against the same common database.
class FillTest : public BrokerEngineTest
{
protected:
    void SetUp() override
    {
        BrokerEngineTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(buildRoot(QString::fromUtf8(kFillSchema), {"ortak"}));
        common = mdlQuxorDB::puCn_ado(2);
        ASSERT_TRUE(common);
    }
    // A file as an older version left it: TST_Tip without the flag, with its rows.
    qx::DbConnectionPtr olderFile(const QString &name)
    {
        qx::DbConnectionPtr cn = createDb(root() + name);
        MasterTable old;
        old.name = "TST_Tip";
        old.fields = {MasterField{"RowID", "LNG", 0, QString(), true, 1},
                      MasterField{QString::fromUtf8("Adı"), "TXT", 50, QString(), false, 2}};
        EXPECT_TRUE(DbSchemaTarget(cn, nullptr).createTable(old, nullptr));
        qx::DbStatus st;
        // Four rows, of which the fill statement flags 2 and 3. Rows 1 and 4 show that its WHERE
        // is kept.
        for (int id : {1, 2, 3, 4})
            EXPECT_TRUE(cn->execEngine(QString::fromUtf8("INSERT INTO \"TST_Tip\" (\"RowID\", \"Adı\") VALUES (?, ?)"),
                                       {id, QStringLiteral("tip %1").arg(id)}, &st))
                << st.message.toStdString();
        return cn;
    }
    // Gives the flagged RowIDs in order as text such as 2,3. A failed query gives an empty text,
    // so it cannot pass for the expected list.
    QString flagged(const qx::DbConnectionPtr &cn)
    {
        QSqlQuery q;
        qx::DbStatus st;
        QStringList out;
        if (cn->exec("SELECT RowID FROM TST_Tip WHERE Bayrak = True ORDER BY RowID", {}, &st, qx::ErrorPolicy::Report, &q))
            while (q.next())
                out << q.value(0).toString();
        return out.join(u',');
    }
    qx::DbConnectionPtr common;
};

// Fill statements run when the repair adds their table or field to an existing file, and not on
// later repairs or in a new file.
TEST_P(FillTest, AnOlderFileGetsTheShippedRowAndValuesOnceAndANewFileNone)
{
    qx::DbConnectionPtr older = olderFile("eski.wdb");
    ASSERT_TRUE(older);
    ASSERT_EQ(mdlQuxorDB::puDbRepair_lng(3, 2, older, common, "Repair"), 0);
    EXPECT_EQ(flagged(older), QStringLiteral("2,3"));
    EXPECT_EQ(count(older, "SELECT COUNT(*) FROM \"TST_Grup\" WHERE \"Ref\" = 1 AND \"Adı\" = 'Genel'"), 1);
    // The counter goes on after the shipped row.
    qx::DbStatus st;
    ASSERT_TRUE(older->exec("INSERT INTO TST_Grup ( [Adı] ) VALUES ( 'Yeni' )", {}, &st)) << st.message.toStdString();
    // count returns the first value of the query, here the new row's number. The shipped row was
    // written with Ref 1 given outright, so 2 proves that the counter was moved past it.
    EXPECT_EQ(count(older, "SELECT \"Ref\" FROM \"TST_Grup\" WHERE \"Adı\" = 'Yeni'"), 2);
    // A second repair finds nothing to add and fills nothing again.
    ASSERT_TRUE(older->exec("UPDATE TST_Tip SET Bayrak = False WHERE RowID = 3", {}, &st)) << st.message.toStdString();
    ASSERT_EQ(mdlQuxorDB::puDbRepair_lng(3, 2, older, common, "Repair"), 0);
    // The flag of row 3 was cleared by hand above. A fill that ran again would set it back and
    // give 2,3.
    EXPECT_EQ(flagged(older), QStringLiteral("2"));
    EXPECT_EQ(count(older, "SELECT COUNT(*) FROM \"TST_Grup\""), 2);

    // A new file gets its rows from the master rows, not from the fill statements.
    qx::DbConnectionPtr fresh = createDb(root() + "yeni.wdb");
    ASSERT_TRUE(fresh);
    ASSERT_EQ(mdlQuxorDB::puDbRepair_lng(3, 2, fresh, common, "Repair"), 0);
    // The schema text ships no master rows for TST_Grup, so a new file has it empty, without the
    // Genel row of the fill.
    EXPECT_EQ(count(fresh, "SELECT COUNT(*) FROM \"TST_Grup\""), 0);

    // A fill that fails takes the whole repair back.
    qx::DbConnectionPtr broken = olderFile("bozuk.wdb");
    // TST_Grup exists here without its name field and with a required field that the master schema
    // does not know. The fill inserts Ref and the name without a value for Kilit, so NOT NULL
    // makes it fail.
    ASSERT_TRUE(broken->execEngine("CREATE TABLE \"TST_Grup\" (\"Ref\" INTEGER, \"Kilit\" INTEGER NOT NULL)", {}, &st))
        << st.message.toStdString();
    EXPECT_EQ(mdlQuxorDB::puDbRepair_lng(3, 2, broken, common, "Repair"), SchemaRepair::StepFailed);
    broken->schemaChanged();
    EXPECT_EQ(count(broken, "SELECT COUNT(*) FROM \"TST_Grup\""), 0);
    // Each entry is a table and a field the master schema has and this file lacked. Neither may
    // remain once the failed fill has taken the repair back.
    for (const char *added : {"TST_Tip|Bayrak", "TST_Grup|Adı"}) {
        const QStringList tc = QString::fromUtf8(added).split(u'|');
        const qx::DbTableInfo *info = broken->tableInfo(tc[0]);
        ASSERT_TRUE(info) << added;
        EXPECT_LT(info->columnIndex(tc[1]), 0) << added;
    }
}

QUXOR_ENGINE_SUITE(FillTest);

QUXOR_ENGINE_SUITE(RepairTest);

}  // namespace
