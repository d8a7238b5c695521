/*
 * Checks the two text formats of the master data, the schema and the CSV rows, first separately
 * and then together as a folder whose rows must fit its schema. The parser test and the folder
 * test share kSchema, so a change to its tables reaches both. Faulty input is recognised by a
 * fragment of the error message, which keeps the tests independent of its full wording.
 */
#include "common/data/broker/MasterData.h"

#include <gtest/gtest.h>

#include "testing/TempDirTest.h"

namespace {

// The counts in the first test rest on these tags: PRM_Values belongs to databases 2 and 4,
// GNL_EvrakTur to 4 alone, and the view to database 4 within module 3.
const char *kSchema = R"(# comment
table PRM_Values ref=10 modules=* dbs={2}{4}
  Section TXT(50)
  Key TXT(100)
  Value MEMO
  index ix_prm (Section, Key)
  copy INSERT INTO PRM_Values (Section)
  copy SELECT Section FROM {olddb}.PRM_Values

table [GNL_EvrakTur] ref=11 dbs={4}
  Ref LNG key
  [Adı] TXT(100)
  Aktif BOOLEAN default True

view sql_evrakæ modules={3} dbs={4} order=2
  SELECT Ref, [Adı]
  FROM GNL_EvrakTur
end
)";

TEST(MasterSchema, ParsesTablesFieldsIndexesAndViews)
{
    MasterSchema s;
    QString err;
    ASSERT_TRUE(s.parse(QString::fromUtf8(kSchema), "t.schema", &err)) << err.toStdString();
    ASSERT_EQ(s.tables.size(), 2);
    // Lookup ignores case, and the brackets around the name in the schema aren't part of it.
    const MasterTable *evr = s.table("gnl_evraktur");
    ASSERT_NE(evr, nullptr);
    EXPECT_TRUE(evr->copySql.isEmpty());
    // The two copy lines are joined by a single space into one statement.
    EXPECT_EQ(s.table("PRM_Values")->copySql,
              "INSERT INTO PRM_Values (Section) SELECT Section FROM {olddb}.PRM_Values");
    ASSERT_EQ(evr->fields.size(), 3);
    EXPECT_EQ(evr->fields[1].name, QString::fromUtf8("Adı"));
    EXPECT_EQ(evr->fields[1].size, 100);
    EXPECT_TRUE(evr->fields[0].key);
    EXPECT_EQ(evr->fields[2].dbDefault, "True");
    EXPECT_EQ(s.table("PRM_Values")->indexes[0].fields, QStringList({"Section", "Key"}));
    ASSERT_EQ(s.views.size(), 1);
    // The body keeps its line break and the indent of its second line, but loses the indent of the
    // first and the closing end.
    EXPECT_EQ(s.views[0].sql, QString::fromUtf8("SELECT Ref, [Adı]\n  FROM GNL_EvrakTur"));

    EXPECT_EQ(s.tablesFor(3, 2).size(), 1);    // PRM_Values only
    // GNL_EvrakTur has no modules tag and still counts for module 3, so a missing tag sets no
    // limit.
    EXPECT_EQ(s.tablesFor(3, 4).size(), 2);
    EXPECT_EQ(s.viewsFor(3, 4).size(), 1);
    EXPECT_EQ(s.viewsFor(2, 4).size(), 0);
    // Databases 4 and 2 get different tables, so their digests have to differ as well.
    EXPECT_NE(s.digest(3, 4), s.digest(3, 2));
}

// A faulty schema text and a fragment that the error message must contain.
struct BadSchema {
    const char *text;
    const char *reason;
};

class MasterSchemaFaults : public ::testing::TestWithParam<BadSchema> {};

TEST_P(MasterSchemaFaults, NamesTheLineAndAddsNothing)
{
    MasterSchema s;
    QString err;
    EXPECT_FALSE(s.parse(QString::fromUtf8(GetParam().text), "x.schema", &err));
    EXPECT_TRUE(err.startsWith("x.schema")) << err.toStdString();
    EXPECT_TRUE(err.contains(GetParam().reason)) << err.toStdString();
    // Several of the texts begin with a valid table line, which must not stay behind once the
    // parse has failed.
    EXPECT_TRUE(s.tables.isEmpty());
}

// The fragments name the rule that was broken: dbs=2 without braces, for example, must give a
// message containing "tags".
INSTANTIATE_TEST_SUITE_P(
    Faults, MasterSchemaFaults,
    ::testing::Values(BadSchema{"table T dbs={2}\n  A LNG\n", "ref="},
                      BadSchema{"table T ref=1 dbs={2}\n  A VARCHAR\n", "unknown type"},
                      BadSchema{"table T ref=1 dbs={2}\n  A LNG\n  A TXT\n", "duplicate field"},
                      BadSchema{"table T ref=1 dbs=2\n  A LNG\n", "tags"},
                      BadSchema{"table T ref=1 dbs={2}\n  A LNG\n  index i (B)\n", "unknown field"},
                      BadSchema{"table T ref=1 dbs={2}\n", "without fields"},
                      BadSchema{"view V dbs={2}\n  SELECT 1\n", "without end"},
                      BadSchema{"  A LNG\n", "outside a table"},
                      BadSchema{"table T ref=1 dbs={2}\n  A LNG\n  index i (A)\n  drop index i\n", "kept and dropped"},
                      BadSchema{"table T ref=1 dbs={2}\n  A LNG\n  drop index i j\n", "one name"}));

TEST(MasterCsv, QuotedFieldsCommentsAndSources)
{
    MasterRows r;
    QString err;
    // Row 2 has a separator and doubled quotes inside a quoted field, row 3 a line break inside
    // one, and row 4 an empty last field.
    const QString text = QString::fromUtf8(
        "# source: Gelir İdaresi, belge türleri listesi\n"
        "Ref;Adı\n"
        "1;Fatura\n"
        "# a comment between rows\n"
        "2;\"Serbest; Meslek \"\"Makbuzu\"\"\"\n"
        "3;\"iki\nsatır\"\n"
        "4;\n");
    ASSERT_TRUE(MasterData::parseCsv(text, "r.csv", &r, &err)) << err.toStdString();
    EXPECT_EQ(r.columns, QStringList({"Ref", QString::fromUtf8("Adı")}));
    // The comment between the rows isn't counted, and the line break within quotes doesn't split
    // row 3 in two.
    ASSERT_EQ(r.rows.size(), 4);
    EXPECT_EQ(r.rows[1][1], "Serbest; Meslek \"Makbuzu\"");
    EXPECT_EQ(r.rows[2][1], QString::fromUtf8("iki\nsatır"));
    EXPECT_EQ(r.rows[3][1], "");
    // Only the comment that starts with "source:" is kept, without that prefix.
    EXPECT_EQ(r.sources, QStringList({QString::fromUtf8("Gelir İdaresi, belge türleri listesi")}));

    MasterRows bad;
    // Three values stand under two columns. The number in the message counts data rows from 1,
    // leaving out the header.
    EXPECT_FALSE(MasterData::parseCsv("A;B\n1;2;3\n", "b.csv", &bad, &err));
    EXPECT_TRUE(err.contains("row 1")) << err.toStdString();
    EXPECT_FALSE(MasterData::parseCsv("A;B\n1;\"2\n", "b.csv", &bad, &err));
    EXPECT_TRUE(err.contains("unclosed quote")) << err.toStdString();
}

class MasterDataLoad : public quxor::testing::TempDirTest {};

TEST_F(MasterDataLoad, LoadsFolderAndChecksRowsAgainstTheSchema)
{
    writeFile("d/VERSION", "01.02.0003\n");
    writeFile("d/schema/a.schema", kSchema);
    writeFile("d/rows/ortaktnm/GNL_EvrakTur.csv", "Ref;Adı\n1;Fatura\n");
    MasterData md;
    QString err;
    ASSERT_TRUE(md.load(path("d"), &err)) << err.toStdString();
    EXPECT_EQ(md.version, "01.02.0003");
    // The folder below rows names the database file, and the CSV's own name the table it fills.
    ASSERT_EQ(md.rowsFor("ortaktnm").size(), 1);

    writeFile("d/rows/ortaktnm/GNL_EvrakTur.csv", "Ref;Nope\n1;Fatura\n");
    // A new object for each load, so that nothing from the successful one can influence the
    // result.
    MasterData md2;
    EXPECT_FALSE(md2.load(path("d"), &err));
    EXPECT_TRUE(err.contains("unknown column Nope")) << err.toStdString();

    // The column is put right first, which leaves the unknown folder as the one fault to report.
    writeFile("d/rows/ortaktnm/GNL_EvrakTur.csv", "Ref;Adı\n1;Fatura\n");
    writeFile("d/rows/elsewhere/GNL_EvrakTur.csv", "Ref\n1\n");
    MasterData md3;
    EXPECT_FALSE(md3.load(path("d"), &err));
    EXPECT_TRUE(err.contains("no such database file")) << err.toStdString();
}

}  // namespace
