/*
 * Runs the broker's query functions on real databases: replacing markers in SQL, evaluating
 * expressions, collecting tables into a temporary database, reading and writing through the
 * payroll view, and filling value lists. SetUp builds the common files ortak and ortaktnm, which
 * the tests reach through puCn_ado(). The payroll tests create a year file of their own and
 * compare what the view shows or writes with the tables below it. ValueListTest reuses the same
 * set-up and catches the items in a handler.
 */
#include "BrokerTestSupport.h"

#include "common/data/broker/DbSchemaTarget.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/mdlDatabaseAdo.h"
#include "common/helpers/QxCore.h"

#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

namespace {

class QueriesTest : public BrokerEngineTest
{
protected:
    void SetUp() override
    {
        BrokerEngineTest::SetUp();
        if (IsSkipped())
            return;
        // Only the two common files named here are built, from the master data without extra
        // tables.
        ASSERT_TRUE(buildRoot(QString(), {"ortak", "ortaktnm"}));
    }
    // Creates a table through DbSchemaTarget, with each field as TXT of length 50, without a
    // default and not part of a key.
    void makeTable(const qx::DbConnectionPtr &cn, const QString &name, const QStringList &fields)
    {
        MasterTable t;
        t.name = name;
        for (const QString &f : fields)
            t.fields.append(MasterField{f, "TXT", 50, QString(), false, 0});
        QString err;
        ASSERT_TRUE(DbSchemaTarget(cn, nullptr).createTable(t, &err)) << err.toStdString();
    }
};

TEST_P(QueriesTest, QualifiersAndValueListMarkersNameTheFilesWithoutPasswords)
{
    mdlQuxorDB::setModuleKind(3);
    // The year file and demirbas.wdb are looked up in the current taxpayer folder, so the context
    // has to be complete before markers are replaced.
    ASSERT_TRUE(mdlQuxorDB::puMukDirSet(mdlQuxorDB::puMukDirOf_str(3, "ABC")));
    ASSERT_TRUE(mdlQuxorDB::puMukDosSet("2024muh.wdb"));
    const QString q = mdlQuxorDB::puDbnameInQueryValueList_str("SELECT * FROM {db1}.A, {db2}.B, {db3}.C, {db4}.D");
    // contains() proves that the four files are named somewhere in the text, not which marker
    // stands for which file.
    EXPECT_TRUE(q.contains(mdlQuxorDB::puDbnameInQuery_str(mdlQuxorDB::puOrtakFile_str(), "gizli")));
    EXPECT_TRUE(q.contains(mdlQuxorDB::puDbnameInQuery_str(mdlQuxorDB::puMukDir_str() + "2024muh.wdb")));
    EXPECT_TRUE(q.contains(mdlQuxorDB::puDbnameInQuery_str(mdlQuxorDB::puMukDir_str() + "demirbas.wdb")));
    EXPECT_TRUE(q.contains(mdlQuxorDB::puDbNameOrtakRWinQuery_str()));
    EXPECT_FALSE(q.contains("{db"));
    EXPECT_FALSE(q.contains("pwd="));
    // The second argument is a password; it may be passed in but has to stay out of the query
    // text.
    EXPECT_FALSE(mdlQuxorDB::puDbnameInQuery_str("/x/a.wdb", "gizli").contains("gizli"));

    // Year 0 stands for no year, and {year} is then left in the text unchanged.
    mdlQuxorDB::puQueryYearSet(0);
    EXPECT_EQ(mdlQuxorDB::puQueryReplace_str("Y{year}"), "Y{year}");
    mdlQuxorDB::puQueryYearSet(2024);
    mdlQuxorDB::puQueryOldDbSet("[old]");
    EXPECT_EQ(mdlQuxorDB::puQueryReplace_str("{olddb}.T {year} {year}"), "[old].T 2024 2024");
    // The query year and the old database outlast this test, so both are put back for the tests
    // that follow.
    mdlQuxorDB::puQueryYearSet(0);
    mdlQuxorDB::puQueryOldDbSet(QString());
}

TEST_P(QueriesTest, SqlEvalRunsOnTheCommonDatabase)
{
    qx::DbStatus st;
    EXPECT_DOUBLE_EQ(mdlQuxorDB::puSqlEval_var("(2 + 3) * 4", &st).toDouble(), 20.0);
    EXPECT_TRUE(st.ok());
    // NULL and a syntax error both give an empty value; only the status tells them apart.
    EXPECT_TRUE(qx::isEmpty(mdlQuxorDB::puSqlEval_var("NULL", &st)));
    EXPECT_TRUE(st.ok());
    EXPECT_TRUE(qx::isEmpty(mdlQuxorDB::puSqlEval_var("1 +* FROM", &st)));
    EXPECT_FALSE(st.ok());
}

TEST_P(QueriesTest, TemporaryDatabaseGetsEveryNamedTable)
{
    qx::DbConnectionPtr defs = mdlQuxorDB::puCn_ado(3);
    ASSERT_TRUE(defs);
    // The first two entries carry no connection and are read from defs, while the third brings its
    // own. A source can be a table name or a SELECT, and the last member names the table it
    // becomes in the temporary database.
    const QString path = mdlQuxorDB::puStkRprTmpFilename_str(
        defs, {{nullptr, QString(), "GNL_EvrakTur", "Turler"},
               {nullptr, QString(), "SELECT Ref FROM GNL_EvrakTur WHERE Ref > 90", "Diger"},
               {mdlQuxorDB::puCn_ado(2), QString(), "tbl_wq_messageæ", "Mesajlar"}});
    ASSERT_FALSE(path.isEmpty());
    qx::DbConnectionPtr tmp = openDb(path);
    ASSERT_TRUE(tmp);
    EXPECT_EQ(count(tmp, "SELECT COUNT(*) FROM \"Turler\""), count(defs, "SELECT COUNT(*) FROM \"GNL_EvrakTur\""));
    // This count depends on the master data, which must hold exactly one document type with a Ref
    // above 90.
    EXPECT_EQ(count(tmp, "SELECT COUNT(*) FROM \"Diger\""), 1);
    EXPECT_GE(count(tmp, "SELECT COUNT(*) FROM \"Mesajlar\""), 1);
    tmp->close();
    // A single source that can't be read makes the whole call fail, and no path is returned.
    EXPECT_EQ(mdlQuxorDB::puStkRprTmpFilename_str(defs, {{nullptr, QString(), "NoSuchTable", "X"}}), "");
}

TEST_P(QueriesTest, PayrollViewJoinsTheTablesThatExist)
{
    qx::DbConnectionPtr y = createDb(root() + "_data/_personel/F.prs/2024prs.wdb");
    ASSERT_TRUE(y);
    makeTable(y, "PRS_Isci01", {"Kodu", "Adı"});
    makeTable(y, "PRS_Isci02", {"Kodu", "Departman"});
    // PRS_Isci03 isn't created, so the view has to be put together from the other three tables.
    makeTable(y, "PRS_Isci04", {"Kodu", "E-Giriş"});
    qx::DbStatus st;
    // Each table gets a row with the same code, so that the join has one row to show.
    for (const char *t : {"PRS_Isci01", "PRS_Isci02", "PRS_Isci04"})
        ASSERT_TRUE(y->execEngine(QStringLiteral("INSERT INTO \"%1\" (\"Kodu\") VALUES ('K1')").arg(t), {}, &st));
    ASSERT_EQ(mdlQuxorDB::prPrsROquery(y), 0);
    QSqlQuery q;
    ASSERT_TRUE(y->execEngine("SELECT * FROM \"QUERY_Isci\"", {}, &st, qx::ErrorPolicy::Report, &q))
        << st.message.toStdString();
    QStringList names;
    for (int i = 0; i < q.record().count(); ++i)
        names << q.record().fieldName(i);
    // Kodu is in all three tables but appears once, at the front; the other fields follow in the
    // order of the tables.
    EXPECT_EQ(names, QStringList({"Kodu", QString::fromUtf8("Adı"), "Departman", QString::fromUtf8("E-Giriş")}));
    EXPECT_TRUE(q.next());
    // Again, replacing the view.
    EXPECT_EQ(mdlQuxorDB::prPrsQueryReOrganize(y), 0);
}

TEST_P(QueriesTest, PayrollViewWritesIntoItsTables)
{
    qx::DbConnectionPtr y = createDb(root() + "_data/_personel/F.prs/2024prs.wdb");
    ASSERT_TRUE(y);
    const QString giris = QString::fromUtf8("E-Giriş"), cikis = QString::fromUtf8("E-Çıkış");
    // Differs from makeTable() in that Kodu is the key of each table and the other fields keep
    // their own types, which the writes through the view depend on.
    auto table = [&](const QString &name, const QList<MasterField> &fields) {
        MasterTable t;
        t.name = name;
        t.fields.append(MasterField{"Kodu", "TXT", 50, QString(), true, 0});
        t.fields.append(fields);
        QString err;
        EXPECT_TRUE(DbSchemaTarget(y, nullptr).createTable(t, &err)) << err.toStdString();
    };
    table("PRS_Isci01", {MasterField{QString::fromUtf8("Adı"), "TXT", 30, QString(), false, 1},
                         MasterField{"Departman", "LNG", 0, "1", false, 2}});
    table("PRS_Isci02", {MasterField{giris, "BOOLEAN", 0, QString(), false, 1}, MasterField{cikis, "BOOLEAN", 0, QString(), false, 2}});
    table("PRS_Isci03", {MasterField{QString::fromUtf8("AGİ Tutar 01"), "DBL", 0, QString(), false, 1}});
    table("PRS_Isci04", {MasterField{QString::fromUtf8("Özel Kod 1"), "TXT", 20, QString(), false, 1}});
    for (const char *k : {"K1", "K2"}) {
        ASSERT_TRUE(y->exec(QStringLiteral("INSERT INTO PRS_Isci01 (Kodu, [Adı], Departman) VALUES ('%1', 'ad', 4)").arg(k)));
        ASSERT_TRUE(y->exec(QStringLiteral("INSERT INTO PRS_Isci02 (Kodu, [%2], [%3]) VALUES ('%1', True, True)").arg(k, giris, cikis)));
        ASSERT_TRUE(y->exec(QStringLiteral("INSERT INTO PRS_Isci03 (Kodu) VALUES ('%1')").arg(k)));
        ASSERT_TRUE(y->exec(QStringLiteral("INSERT INTO PRS_Isci04 (Kodu) VALUES ('%1')").arg(k)));
    }
    ASSERT_EQ(mdlQuxorDB::prPrsROquery(y), 0);
    // Opens the view's row for one employee and expects exactly one record that can be updated;
    // the last database error is shown if it can't.
    auto card = [&](const QString &code) {
        qx::RecordSetPtr rs = mdlDatabaseAdo::DBRSOpen("SELECT * FROM [QUERY_Isci] WHERE [Kodu] = '" + code + "'", y, 1, 3);
        EXPECT_TRUE(rs && rs->updatable() && rs->recordCount() == 1) << mdlDatabaseAdo::DBLastError().toStdString();
        return rs;
    };
    // Reads the four tables directly, past the view, and joins five values with |, writing - for
    // null. "4|-1|-1|-|-" thus means department 4, both flags true, and neither an amount nor a
    // special code. If no row is found, the text carries the last error, which then shows up in
    // the failed comparison.
    auto base = [&](const QString &code) {
        qx::RecordSetPtr r = mdlDatabaseAdo::DBRSOpen(QString::fromUtf8(
            "SELECT A.Departman, B.[E-Giriş], B.[E-Çıkış], C.[AGİ Tutar 01], D.[Özel Kod 1] "
            "FROM ((PRS_Isci01 A INNER JOIN PRS_Isci02 B ON A.Kodu = B.Kodu) INNER JOIN PRS_Isci03 C ON A.Kodu = C.Kodu) "
            "INNER JOIN PRS_Isci04 D ON A.Kodu = D.Kodu WHERE A.Kodu = '") + code + "'", y, 0, 1);
        if (!r || r->eof())
            return QStringLiteral("<none: %1>").arg(mdlDatabaseAdo::DBLastError());
        QStringList out;
        for (int i = 0; i < r->fieldCount(); ++i)
            out << (r->value(i).isNull() ? QStringLiteral("-") : r->value(i).toString());
        return out.join(u'|');
    };
    ASSERT_EQ(base("K1"), "4|-1|-1|-|-");

    // The card row: department and the two flags, as the payroll parts write them.
    qx::RecordSetPtr rs = card("K1");
    ASSERT_TRUE(rs);
    // The flags read as -1 or 0, yet the view's recordset must still know the field as BOOLEAN.
    EXPECT_EQ(rs->field(rs->fieldIndex(giris)).logicalType, "BOOLEAN");
    qx::DbStatus st;
    ASSERT_TRUE(rs->setValue("Departman", 3, &st)) << st.message.toStdString();
    // One flag is cleared with the number 0 and the other with false; both have to be stored as 0.
    ASSERT_TRUE(rs->setValue(giris, 0, &st));
    ASSERT_TRUE(rs->setValue(cikis, false, &st));
    ASSERT_TRUE(rs->setValue(QString::fromUtf8("AGİ Tutar 01"), 55.5, &st));
    // This one update writes to three tables: the department to PRS_Isci01, the flags to
    // PRS_Isci02 and the amount to PRS_Isci03.
    ASSERT_TRUE(rs->update(&st)) << st.message.toStdString();
    EXPECT_EQ(base("K1"), "3|0|0|55.5|-");
    // K2 must stay as it was, which shows that the update reached only the row of K1.
    EXPECT_EQ(base("K2"), "4|-1|-1|-|-");

    // Moving a department's employees to the general one, by statement.
    ASSERT_TRUE(y->exec("UPDATE [QUERY_Isci] SET [Departman] = 1 WHERE [Departman] = 3", {}, &st)) << st.message.toStdString();
    // K1 was the only employee in department 3, so K1 moves to 1 and K2 keeps 4.
    EXPECT_EQ(base("K1"), "1|0|0|55.5|-");
    EXPECT_EQ(base("K2"), "4|-1|-1|-|-");
    // The employee code stays the same in all four tables.
    EXPECT_FALSE(y->exec("UPDATE [QUERY_Isci] SET [Kodu] = 'K9' WHERE [Kodu] = 'K2'", {}, &st));
    EXPECT_EQ(base("K2"), "4|-1|-1|-|-");

    // A field added to a table is written once the view is rebuilt.
    ASSERT_TRUE(mdlDatabaseAdo::DBAddField(y, "PRS_Isci04", QString::fromUtf8("Özel Kod 2"), "TXT(20)"));
    ASSERT_EQ(mdlQuxorDB::prPrsQueryReOrganize(y), 0);
    // Opened again after the rebuild, because the earlier recordset came from the view without the
    // new field.
    rs = card("K2");
    ASSERT_TRUE(rs);
    ASSERT_TRUE(rs->setValue(QString::fromUtf8("Özel Kod 2"), "X2", &st)) << st.message.toStdString();
    ASSERT_TRUE(rs->setValue(QString::fromUtf8("Özel Kod 1"), "X1", &st));
    ASSERT_TRUE(rs->update(&st)) << st.message.toStdString();
    EXPECT_EQ(base("K2"), "4|-1|-1|-|X1");
    QVariant v;
    // base() doesn't select the added field, so it is read from its table separately.
    mdlDatabaseAdo::DBValue(v, y, QString::fromUtf8("SELECT [Özel Kod 2] FROM PRS_Isci04 WHERE Kodu = 'K2'"));
    EXPECT_EQ(v.toString(), "X2");
}

QUXOR_ENGINE_SUITE(QueriesTest);

}  // namespace

namespace {

// Inherits the set-up only. gtest ties each TEST_P to the suite it names, so the tests of
// QueriesTest aren't repeated here.
class ValueListTest : public QueriesTest {};

TEST_P(ValueListTest, ItemsFromTheQueryAndTheDocumentTypes)
{
    QList<mdlQuxorDB::ValueListItem> got;
    QString key;
    mdlQuxorDB::setValueListHandler([&](QObject *, const QString &k, const QList<mdlQuxorDB::ValueListItem> &items) {
        key = k;
        got = items;
    });
    qx::DbConnectionPtr common = mdlQuxorDB::puCn_ado(2);
    // The columns are taken by position as value, text and image number, so the constant 4 must
    // come back as the image of the items.
    mdlQuxorDB::VListRead(nullptr, "clmnTur",
                          "SELECT Ref, [Adı], 4 FROM {db4}.GNL_EvrakTur WHERE Ref IN (1, 5) ORDER BY Ref", common);
    EXPECT_EQ(key, "clmnTur");
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0].value.toInt(), 1);
    EXPECT_EQ(got[0].text, "Fatura");
    EXPECT_EQ(got[1].image, 4);
    EXPECT_FALSE(got[0].isDefault);

    mdlQuxorDB::VListRead(nullptr, "c", "SELECT 'a,b' AS v, 'x,y,z' AS t", common);
    ASSERT_EQ(got.size(), 1);
    // Commas inside a text are turned into spaces: x,y,z becomes x y z.
    EXPECT_EQ(got[0].text, "x y z");

    mdlQuxorDB::VListRead_ETur(nullptr, "clmnEvrak", true, 0);
    // The previous call left one item in `got`, so asking for more than three makes sure that this
    // call has delivered a new list.
    ASSERT_GT(got.size(), 3);
    EXPECT_TRUE(got[0].isDefault);
    EXPECT_FALSE(got[1].isDefault);
    // The handler refers to local variables of this test and is removed before they go out of
    // scope.
    mdlQuxorDB::setValueListHandler({});
}

QUXOR_ENGINE_SUITE(ValueListTest);

}  // namespace
