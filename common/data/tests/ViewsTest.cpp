// Writing through views and joins: views generated with their update
// triggers, and joined record sets that write to declared target tables.
#include "DataFixture.h"

#include "common/data/DbViews.h"

using namespace datatest;
using namespace mdlDatabaseAdo;

namespace {

// What a view's field should report about its base column. Size is the declared text length, and 0
// for the types that have none.
struct ViewsFieldCheck
{
    const char *name;
    const char *type;
    int size;
    bool key;
};

// Three tables sharing the key Kodu, as the employee card keeps them; K3 has
// no row in Kart3 and so no row in the view.
class WritableViewTest : public DataTest
{
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        // A fatal failure in the base SetUp returns from the base alone, so both the skip and the
        // failure are asked for before a database is opened.
        if (IsSkipped() || HasFatalFailure())
            return;
        cn = fresh();
        ASSERT_TRUE(cn);
        ASSERT_TRUE(DBCreateTable(cn, "Kart1", QString::fromUtf8("Kodu,TXT,50|Adı,TXT,30|Departman,LNG")));
        ASSERT_TRUE(DBCreateTable(cn, "Kart2", QString::fromUtf8("Kodu,TXT,50|Soyadı,TXT,30|E-Giriş,BOOLEAN")));
        ASSERT_TRUE(DBCreateTable(cn, "Kart3", QString::fromUtf8("Kodu,TXT,50|AGİ Tutar 01,DBL|Giriş Tarihi,DATE")));
        run(cn, QString::fromUtf8("INSERT INTO Kart1 (Kodu, [Adı], Departman) VALUES ('K1', 'ali', 5), ('K2', 'veli', 5), ('K3', 'can', 5)"));
        run(cn, QString::fromUtf8("INSERT INTO Kart2 (Kodu, [Soyadı], [E-Giriş]) VALUES ('K1', 'Ak', True), ('K2', NULL, True), ('K3', 'Kar', True)"));
        run(cn, QString::fromUtf8("INSERT INTO Kart3 (Kodu, [AGİ Tutar 01], [Giriş Tarihi]) VALUES ('K1', 10, 45292), ('K2', 20, 45293)"));
        ASSERT_TRUE(makeView());
    }
    // Kodu is listed under each table because it joins them, yet the view shows it once: the three
    // lists hold nine names and make seven fields. The caller's st, when given, receives the
    // error.
    bool makeView(DbStatus *st = nullptr)
    {
        return qx::createWritableView(cn, "V_Kart",
                                      {{"Kart1", {"Kodu", QString::fromUtf8("Adı"), "Departman"}},
                                       {"Kart2", {"Kodu", QString::fromUtf8("Soyadı"), QString::fromUtf8("E-Giriş")}},
                                       {"Kart3", {"Kodu", QString::fromUtf8("AGİ Tutar 01"), QString::fromUtf8("Giriş Tarihi")}}},
                                      {"Kodu"}, st);
    }
    // The base rows, read from the tables themselves.
    QString base() const
    {
        // Kart3 is joined with LEFT JOIN, so K3 is printed here although the view lacks it, and a
        // write that strayed to K3 would be noticed. Fields are parted by "|", rows by ";"; True
        // prints as -1 and Null as ∅.
        return rows(cn, QString::fromUtf8("SELECT A.Kodu, A.[Adı], A.Departman, B.[Soyadı], B.[E-Giriş], C.[AGİ Tutar 01], C.[Giriş Tarihi] "
                                          "FROM (Kart1 A INNER JOIN Kart2 B ON A.Kodu = B.Kodu) LEFT JOIN Kart3 C ON A.Kodu = C.Kodu "
                                          "ORDER BY A.Kodu"));
    }
    // The argument is whatever follows the view's name: a WHERE, an ORDER BY or nothing. A failed
    // open is recorded without stopping the test, and null comes back, so callers assert the
    // result before using it.
    RecordSetPtr openView(const QString &where)
    {
        DbStatus st;
        RecordSetPtr rs = RecordSet::open(cn, "SELECT * FROM [V_Kart] " + where, RecordSet::Mode::Updatable, &st);
        EXPECT_TRUE(rs) << st.message.toStdString();
        return rs;
    }
    DbConnectionPtr cn;
    // The starting rows as base() prints them, used wherever a refused or rolled back write must
    // have changed nothing.
    const QString original = QString::fromUtf8("K1|ali|5|Ak|-1|10|45292;K2|veli|5|∅|-1|20|45293;K3|can|5|Kar|-1|∅|∅");
};

TEST_P(WritableViewTest, RecordSetWritesEachColumnToItsTable)
{
    ASSERT_EQ(base(), original);
    RecordSetPtr rs = openView("WHERE Kodu = 'K1'");
    ASSERT_TRUE(rs);
    ASSERT_TRUE(rs->updatable());
    EXPECT_EQ(rs->recordCount(), 1);
    // The view's fields keep the logical types of their base columns.
    const ViewsFieldCheck checks[] = {{"Kodu", "TXT", 50, true}, {"E-Giriş", "BOOLEAN", 0, false}, {"Giriş Tarihi", "DATE", 0, false},
                                   {"Adı", "TXT", 30, false}};
    // Type, size and key come through the view from the base tables; Kodu, the column given as the
    // view's key, is the one marked as key among these four.
    for (const ViewsFieldCheck &c : checks) {
        const int i = rs->fieldIndex(QString::fromUtf8(c.name));
        ASSERT_GE(i, 0) << c.name;
        EXPECT_EQ(rs->field(i).logicalType, QString::fromUtf8(c.type)) << c.name;
        EXPECT_EQ(rs->field(i).definedSize, c.size) << c.name;
        EXPECT_EQ(rs->field(i).key, c.key) << c.name;
    }
    DbStatus st;
    // Four edits for three tables wait in the record set until one update(): Departman belongs to
    // Kart1, the next and the last to Kart2, the amount to Kart3.
    ASSERT_TRUE(rs->setValue("Departman", 7, &st)) << st.message.toStdString();
    ASSERT_TRUE(rs->setValue(QString::fromUtf8("E-Giriş"), false, &st)) << st.message.toStdString();
    ASSERT_TRUE(rs->setValue(QString::fromUtf8("AGİ Tutar 01"), 123.45, &st)) << st.message.toStdString();
    ASSERT_TRUE(rs->setValue(QString::fromUtf8("Soyadı"), QString::fromUtf8("Yılmaz"), &st)) << st.message.toStdString();
    ASSERT_TRUE(rs->update(&st)) << st.message.toStdString();
    // After update() the record set itself returns the stored value without being opened again.
    EXPECT_EQ(rs->value("Departman").toInt(), 7);
    EXPECT_EQ(base(), QString::fromUtf8("K1|ali|7|Yılmaz|0|123.45|45292;K2|veli|5|∅|-1|20|45293;K3|can|5|Kar|-1|∅|∅"));
    // Moving off an edited row stores it, as for tables.
    RecordSetPtr all = openView("ORDER BY Kodu");
    // Two rows, not three: K3 has no row in Kart3, so the last row is K2.
    ASSERT_TRUE(all && all->recordCount() == 2);
    ASSERT_TRUE(all->moveLast());
    ASSERT_TRUE(all->setValue(QString::fromUtf8("Giriş Tarihi"), 45300.0, &st));
    // There is no update() call here; moving to the first row writes the pending date of K2, seen
    // as 45300 in the base rows.
    all->moveFirst();
    EXPECT_EQ(base(), QString::fromUtf8("K1|ali|7|Yılmaz|0|123.45|45292;K2|veli|5|∅|-1|20|45300;K3|can|5|Kar|-1|∅|∅"));
}

// Plain UPDATE statements go through the view's triggers. The first case sets Departman to 1 where
// it is 5: K1 and K2 change, while K3 keeps its 5 because the view does not show it.
TEST_P(WritableViewTest, StatementsUpdateThroughTheView)
{
    struct Case
    {
        const char *sql;
        // The full base rows after the statement. An empty text and Null stay apart: after the
        // second case K2 reads "veli|1||-1", where it had ∅ before.
        const char *expected;
    };
    // Each case starts from the rows the previous one left.
    const Case cases[] = {
        {"UPDATE [V_Kart] SET [Departman] = 1 WHERE [Departman] = 5",
         "K1|ali|1|Ak|-1|10|45292;K2|veli|1|∅|-1|20|45293;K3|can|5|Kar|-1|∅|∅"},
        {"UPDATE [V_Kart] SET [Soyadı] = '' WHERE [Soyadı] IS NULL",
         "K1|ali|1|Ak|-1|10|45292;K2|veli|1||-1|20|45293;K3|can|5|Kar|-1|∅|∅"},
        {"UPDATE [V_Kart] SET [E-Giriş] = False, [AGİ Tutar 01] = [AGİ Tutar 01] * 2 WHERE Kodu = 'k2'",
         "K1|ali|1|Ak|-1|10|45292;K2|veli|1||0|40|45293;K3|can|5|Kar|-1|∅|∅"},
        // only a change of letter case, and values to and from Null
        {"UPDATE [V_Kart] SET [Adı] = 'Ali', [Soyadı] = NULL, [Giriş Tarihi] = NULL WHERE Kodu = 'K1'",
         "K1|Ali|1|∅|-1|10|∅;K2|veli|1||0|40|45293;K3|can|5|Kar|-1|∅|∅"},
        {"UPDATE [V_Kart] SET [Soyadı] = 'Ak', [Giriş Tarihi] = 45292 WHERE Kodu = 'K1'",
         "K1|Ali|1|Ak|-1|10|45292;K2|veli|1||0|40|45293;K3|can|5|Kar|-1|∅|∅"},
    };
    // In the third case 'k2' finds K2, so comparison ignores letter case, and 20 * 2 gives 40. The
    // fourth turns 'ali' into 'Ali', a change that would be lost if the write compared old and new
    // text in that same way.
    for (const Case &c : cases) {
        run(cn, QString::fromUtf8(c.sql));
        EXPECT_EQ(base(), QString::fromUtf8(c.expected)) << c.sql;
    }
}

TEST_P(WritableViewTest, KeyChangeIsRefusedAndNothingMoves)
{
    DbStatus st;
    // The second statement changes the key's letter case alone, along with an ordinary column. It
    // is refused like a real key change, and Departman does not become 9.
    for (const char *sql : {"UPDATE [V_Kart] SET Kodu = 'X1' WHERE Kodu = 'K1'",
                            "UPDATE [V_Kart] SET Kodu = 'k1', Departman = 9 WHERE Kodu = 'K1'"}) {
        EXPECT_FALSE(cn->exec(QString::fromUtf8(sql), {}, &st)) << sql;
        EXPECT_TRUE(st.message.contains(QString::fromUtf8("anahtar alanı"))) << st.message.toStdString();
    }
    EXPECT_EQ(base(), original);

    RecordSetPtr rs = openView("WHERE Kodu = 'K1'");
    ASSERT_TRUE(rs);
    // setValue() accepts the new key; the refusal comes from update(), when the row is written,
    // and takes the Departman edit with it.
    ASSERT_TRUE(rs->setValue("Kodu", "X1", &st));
    ASSERT_TRUE(rs->setValue("Departman", 8, &st));
    EXPECT_FALSE(rs->update(&st));
    EXPECT_TRUE(st.message.contains(QString::fromUtf8("anahtar alanı"))) << st.message.toStdString();
    rs->cancelUpdate();
    EXPECT_EQ(base(), original);
}

TEST_P(WritableViewTest, RowsOfTheViewAreNeitherAddedNorDeleted)
{
    RecordSetPtr rs = openView("");
    ASSERT_TRUE(rs);
    DbStatus st;
    // An updatable view allows changes to existing rows only. Adding and deleting return DbFailed,
    // with a message, on the same record set that accepts edits further down.
    EXPECT_FALSE(rs->addNew(&st));
    EXPECT_EQ(st.code, qx::DbFailed);
    EXPECT_FALSE(rs->deleteCurrent(&st));
    EXPECT_EQ(st.code, qx::DbFailed);
    EXPECT_FALSE(st.message.isEmpty());
    // A row gone from under the record set is reported, not written.
    run(cn, "DELETE FROM Kart3 WHERE Kodu = 'K1'");
    // The record set was opened before the delete and still holds K1, so find() succeeds and the
    // edit is accepted.
    ASSERT_TRUE(rs->find("Kodu = 'K1'"));
    ASSERT_TRUE(rs->setValue("Departman", 3, &st));
    EXPECT_FALSE(rs->update(&st));
    // The view no longer has a row for K1, and update() reports that as DbRowChanged.
    EXPECT_EQ(st.code, qx::DbRowChanged);
    rs->cancelUpdate();
    // Kart1 still has its own K1 row, and its 5 shows that no part of the edit reached the table.
    EXPECT_EQ(rows(cn, "SELECT Departman FROM Kart1 WHERE Kodu = 'K1'"), "5");
}

TEST_P(WritableViewTest, PlainViewsStayReadOnly)
{
    // DBCreateView() returns 0 on success, unlike the bool functions used elsewhere in these
    // tests.
    ASSERT_EQ(DBCreateView(cn, "V_Duz", "SELECT * FROM Kart1"), 0);
    // The same view recreated without its triggers is read-only again.
    ASSERT_EQ(DBCreateView(cn, "V_Kart", "SELECT * FROM Kart1"), 0);
    for (const char *view : {"V_Duz", "V_Kart"}) {
        DbStatus st;
        // Asking for Updatable does not make the open fail on such a view. The record set opens
        // for reading, updatable() is false, and setValue() is where the refusal comes.
        RecordSetPtr rs = RecordSet::open(cn, QStringLiteral("SELECT * FROM %1").arg(view), RecordSet::Mode::Updatable, &st);
        ASSERT_TRUE(rs) << st.message.toStdString();
        EXPECT_FALSE(rs->updatable()) << view;
        EXPECT_FALSE(rs->setValue("Departman", 1, &st)) << view;
        EXPECT_EQ(st.code, qx::DbFailed);
        EXPECT_TRUE(st.message.contains("salt okunur")) << st.message.toStdString();
    }
    EXPECT_EQ(rows(cn, "SELECT Departman FROM Kart1 ORDER BY Kodu"), "5;5;5");
}

TEST_P(WritableViewTest, RecreatedViewWritesAnAddedField)
{
    // The view from SetUp does not list the new column, so it has to be created again before the
    // column can be written through it.
    ASSERT_TRUE(DBAddField(cn, "Kart2", QString::fromUtf8("Özel Kod 1"), "TXT(20)")) << DBLastError().toStdString();
    DbStatus st;
    ASSERT_TRUE(qx::createWritableView(cn, "V_Kart",
                                       {{"Kart1", {"Kodu", "Departman"}},
                                        {"Kart2", {"Kodu", QString::fromUtf8("Özel Kod 1")}},
                                        {"Kart3", {"Kodu"}}},
                                       {"Kodu"}, &st))
        << st.message.toStdString();
    RecordSetPtr rs = openView("WHERE Kodu = 'K2'");
    ASSERT_TRUE(rs && rs->updatable());
    // Kodu counted once, Departman and the new field make three.
    EXPECT_EQ(rs->fieldCount(), 3);
    ASSERT_TRUE(rs->setValue(QString::fromUtf8("Özel Kod 1"), "A-1", &st));
    ASSERT_TRUE(rs->update(&st)) << st.message.toStdString();
    // The value lands in K2's row of Kart2; K1 and K3 keep Null.
    EXPECT_EQ(rows(cn, QString::fromUtf8("SELECT Kodu, [Özel Kod 1] FROM Kart2 ORDER BY Kodu")), QString::fromUtf8("K1|∅;K2|A-1;K3|∅"));
    // A field the tables do not have is refused before anything changes.
    EXPECT_FALSE(qx::createWritableView(cn, "V_Kart", {{"Kart1", {"Kodu", "Yok"}}}, {"Kodu"}, &st));
    EXPECT_TRUE(st.message.contains("Yok")) << st.message.toStdString();
    // The view made before the refused call still answers. It gives 2 rows because Kart3, though
    // it adds nothing but the key, still takes part in the join and leaves K3 out.
    EXPECT_EQ(rows(cn, "SELECT COUNT(*) FROM V_Kart"), "2");
}

TEST_P(WritableViewTest, WritesInsideATransactionGoWithIt)
{
    // The record set is opened before begin() but on the same connection, so its update() belongs
    // to the transaction: visible inside it, gone after the rollback.
    RecordSetPtr rs = openView("WHERE Kodu = 'K1'");
    ASSERT_TRUE(rs);
    DbStatus st;
    ASSERT_TRUE(cn->begin(&st));
    ASSERT_TRUE(rs->setValue("Departman", 2, &st));
    ASSERT_TRUE(rs->update(&st)) << st.message.toStdString();
    EXPECT_EQ(rows(cn, "SELECT Departman FROM Kart1 WHERE Kodu = 'K1'"), "2");
    ASSERT_TRUE(cn->rollback(&st));
    EXPECT_EQ(base(), original);
}

QUXOR_ENGINE_SUITE(WritableViewTest);

// The obligation grid's shape: movements joined with their taxpayer.
class JoinTargetsTest : public DataTest
{
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        cn = fresh();
        ASSERT_TRUE(cn);
        ASSERT_TRUE(DBCreateTable(cn, "Vergi_Hareketleri",
                                  QString::fromUtf8("RowId,COUNTER|Mükellef Kodu,TXT,20|VergiKod,TXT,10|ISBeyan,BOOLEAN|Beyan Tutar,DBL|"
                                                    "Tahakkuk Tarihi,DATE|Tahakkuk No,TXT,5")));
        ASSERT_TRUE(DBCreateTable(cn, "Mukellef", QString::fromUtf8("Mükellef Kodu,TXT,20|Ünvan,TXT,40")));
        run(cn, QString::fromUtf8("INSERT INTO Mukellef ([Mükellef Kodu], [Ünvan]) VALUES ('M1', 'Bir Ltd'), ('M2', 'İki AŞ')"));
        // RowId is numbered by the counter, giving 1 to 3 in this order. Rows 1 and 2 belong to
        // M1, row 3 to M2; the columns not named here print as 0 for ISBeyan and ∅ for the others.
        run(cn, QString::fromUtf8("INSERT INTO Vergi_Hareketleri ([Mükellef Kodu], VergiKod, [Beyan Tutar]) "
                                  "VALUES ('M1', '0001', 1), ('M1', '0003', 2), ('M2', '0001', 3)"));
    }
    // The select list comes without its FROM, which is added here with the aliases VH and MK.
    // Ordering by RowId makes a row's position equal to its RowId, which the tests use to pick
    // rows.
    RecordSetPtr openJoin(const QString &select, const qx::UpdateTargets &targets, DbStatus *st = nullptr)
    {
        DbStatus local;
        DbStatus &s = st ? *st : local;
        RecordSetPtr rs = RecordSet::open(cn, select + QString::fromUtf8(" FROM [Vergi_Hareketleri] VH INNER JOIN [Mukellef] MK "
                                                                          "ON VH.[Mükellef Kodu] = MK.[Mükellef Kodu] ORDER BY VH.RowId"),
                                          RecordSet::Mode::Updatable, targets, &s);
        // A caller that passes st expects to judge the failure itself; for the others a null
        // record set counts as a test failure here.
        EXPECT_TRUE(rs || st) << s.message.toStdString();
        return rs;
    }
    QString movements() const
    {
        return rows(cn, QString::fromUtf8("SELECT RowId, VergiKod, ISBeyan, [Beyan Tutar], [Tahakkuk Tarihi], [Tahakkuk No] "
                                          "FROM Vergi_Hareketleri ORDER BY RowId"));
    }
    QString titles() const { return rows(cn, QString::fromUtf8("SELECT [Ünvan] FROM Mukellef ORDER BY [Mükellef Kodu]")); }
    // A target names the alias used in the query, the table behind it and the key columns that
    // find the row. The alias has to match the one in openJoin().
    const qx::UpdateTarget vh{"VH", "Vergi_Hareketleri", {"RowId"}};
    const qx::UpdateTarget mk{"MK", "Mukellef", {QString::fromUtf8("Mükellef Kodu")}};
    DbConnectionPtr cn;
};

TEST_P(JoinTargetsTest, ChangedColumnsGoToTheTargetByItsKey)
{
    RecordSetPtr rs = openJoin(QString::fromUtf8("SELECT VH.*, MK.[Ünvan]"), {vh});
    ASSERT_TRUE(rs && rs->updatable());
    ASSERT_EQ(rs->recordCount(), 3);
    const int beyan = rs->fieldIndex("ISBeyan");
    EXPECT_EQ(rs->field(beyan).logicalType, "BOOLEAN");
    EXPECT_EQ(rs->field(beyan).baseTable, "Vergi_Hareketleri");
    EXPECT_TRUE(rs->field(rs->fieldIndex("RowId")).key);
    // Positions count from 1, so this is RowId 2 with VergiKod 0003.
    ASSERT_TRUE(rs->setAbsolutePosition(2));
    DbStatus st;
    ASSERT_TRUE(rs->setValue("ISBeyan", true, &st)) << st.message.toStdString();
    ASSERT_TRUE(rs->setValue("Beyan Tutar", 150.25, &st));
    ASSERT_TRUE(rs->setValue("Tahakkuk Tarihi", 45383.0, &st));
    ASSERT_TRUE(rs->setValue("Tahakkuk No", "A1", &st));
    // The taxpayer's title is not a target's column.
    EXPECT_FALSE(rs->setValue(QString::fromUtf8("Ünvan"), "X", &st));
    EXPECT_EQ(st.code, qx::DbFailed);
    EXPECT_TRUE(st.message.contains(QString::fromUtf8("Ünvan"))) << st.message.toStdString();
    // The refusal of a size still holds for a target's text.
    EXPECT_FALSE(rs->setValue("Tahakkuk No", "123456", &st));
    // The code differs from the one above: the column can be written, but six characters do not
    // fit its five.
    EXPECT_EQ(st.code, qx::DbFieldRefused);
    rs->moveNext();  // leaving the row stores it
    // Row 2 is stored with its four accepted values. The two refused ones did not cancel the edit,
    // and "A1" was not replaced by the text that was too long.
    EXPECT_EQ(movements(), "1|0001|0|1|∅|∅;2|0003|-1|150.25|45383|A1;3|0001|0|3|∅|∅");
    EXPECT_EQ(titles(), QString::fromUtf8("Bir Ltd;İki AŞ"));
    // Filtered and sorted again, the columns keep their targets.
    ASSERT_TRUE(rs->setFilter("[VergiKod] = '0001'", &st)) << st.message.toStdString();
    // The filter leaves RowId 1 and 3, and the descending sort puts 3 first, so the edit below
    // changes 3 to 9.5 and leaves RowId 1 alone.
    ASSERT_TRUE(rs->setSort("[RowId] DESC", &st)) << st.message.toStdString();
    ASSERT_EQ(rs->recordCount(), 2);
    ASSERT_TRUE(rs->setValue("Beyan Tutar", 9.5, &st)) << st.message.toStdString();
    ASSERT_TRUE(rs->update(&st)) << st.message.toStdString();
    EXPECT_EQ(movements(), "1|0001|0|1|∅|∅;2|0003|-1|150.25|45383|A1;3|0001|0|9.5|∅|∅");
}

// A column can be written when it comes straight from a declared target and that target's key is
// in the select list as well. Each case breaks one of these conditions.
TEST_P(JoinTargetsTest, ColumnsWithoutAnAddressableTargetAreReadOnly)
{
    struct Case
    {
        const char *select;
        bool withMk;
        const char *field;
    };
    const Case cases[] = {
        {"SELECT VH.*, VH.[Beyan Tutar] + 1 AS Fazla, MK.[Ünvan]", true, "Fazla"},  // an expression
        {"SELECT VH.*, MK.[Ünvan]", false, "Ünvan"},                                // not a target
        {"SELECT VH.*, MK.[Ünvan]", true, "Ünvan"},                                 // its key not selected
        {"SELECT VH.VergiKod, VH.[Beyan Tutar], MK.[Ünvan]", true, "Beyan Tutar"},  // its key not selected
    };
    for (const Case &c : cases) {
        // In the third case VH.* does bring a [Mükellef Kodu], but it is VH's column. MK's own key
        // is missing, so its row cannot be addressed even though the values agree. In the fourth,
        // RowId is missing for VH.
        qx::UpdateTargets targets{vh};
        if (c.withMk)
            targets.push_back(mk);
        RecordSetPtr rs = openJoin(QString::fromUtf8(c.select), targets);
        ASSERT_TRUE(rs) << c.select;
        DbStatus st;
        EXPECT_FALSE(rs->setValue(QString::fromUtf8(c.field), 1, &st)) << c.select;
        EXPECT_EQ(st.code, qx::DbFailed) << c.select;
        EXPECT_TRUE(st.message.contains(QString::fromUtf8(c.field))) << st.message.toStdString();
    }
    DbStatus st;
    // A target whose table does not exist is refused when the record set is opened. Passing st
    // keeps openJoin() from counting that as a test failure.
    EXPECT_FALSE(openJoin("SELECT VH.*", {{"X", "Yok_Tablo", {"RowId"}}}, &st));
    EXPECT_EQ(st.code, qx::DbFailed);
    EXPECT_EQ(movements(), "1|0001|0|1|∅|∅;2|0003|0|2|∅|∅;3|0001|0|3|∅|∅");
}

TEST_P(JoinTargetsTest, TwoTargetsChangeInOneTransaction)
{
    // Renamed through the select list, or left bare for the engine to place.
    for (const char *select : {"SELECT VH.*, MK.[Mükellef Kodu] AS MKodu, MK.[Ünvan] AS [Mükellef Adı]",
                               "SELECT VH.RowId, [Beyan Tutar], MK.[Mükellef Kodu] AS MKodu, [Ünvan] AS [Mükellef Adı]"}) {
        RecordSetPtr rs = openJoin(QString::fromUtf8(select), {vh, mk});
        ASSERT_TRUE(rs) << select;
        DbStatus st;
        // Row 3 belongs to M2, so the title edit has to reach the Mukellef row M2 through the
        // selected MKodu.
        ASSERT_TRUE(rs->setAbsolutePosition(3));
        ASSERT_TRUE(rs->setValue("Beyan Tutar", 33.0, &st)) << select << st.message.toStdString();
        // The field is addressed by its name in the select list; the write goes to the column
        // behind it, Ünvan.
        ASSERT_TRUE(rs->setValue(QString::fromUtf8("Mükellef Adı"), QString::fromUtf8("Üç AŞ"), &st)) << st.message.toStdString();
        ASSERT_TRUE(rs->update(&st)) << st.message.toStdString();
        EXPECT_EQ(movements(), "1|0001|0|1|∅|∅;2|0003|0|2|∅|∅;3|0001|0|33|∅|∅");
        EXPECT_EQ(titles(), QString::fromUtf8("Bir Ltd;Üç AŞ"));
        // Both tables are put back by hand because the second select list is checked against the
        // same expected rows.
        run(cn, QString::fromUtf8("UPDATE Vergi_Hareketleri SET [Beyan Tutar] = 3 WHERE RowId = 3"));
        run(cn, QString::fromUtf8("UPDATE Mukellef SET [Ünvan] = 'İki AŞ' WHERE [Mükellef Kodu] = 'M2'"));
    }

    // The second table's row is gone: the first table's change goes back too.
    RecordSetPtr rs = openJoin(QString::fromUtf8("SELECT VH.*, MK.[Mükellef Kodu] AS MKodu, MK.[Ünvan]"), {vh, mk});
    ASSERT_TRUE(rs);
    DbStatus st;
    // The record set stands on its first row, RowId 1 of taxpayer M1, whose Mukellef row is
    // deleted while these edits are pending.
    ASSERT_TRUE(rs->setValue("Beyan Tutar", 11.0, &st));
    ASSERT_TRUE(rs->setValue(QString::fromUtf8("Ünvan"), "Yeni", &st));
    run(cn, "DELETE FROM Mukellef WHERE [Mükellef Kodu] = 'M1'");
    EXPECT_FALSE(rs->update(&st));
    EXPECT_EQ(st.code, qx::DbRowChanged);
    // update() had opened a transaction for its two statements; depth 0 shows it was closed again
    // after the failure, and RowId 1 keeps its 1 instead of 11.
    EXPECT_EQ(cn->depth(), 0);
    rs->cancelUpdate();
    EXPECT_EQ(movements(), "1|0001|0|1|∅|∅;2|0003|0|2|∅|∅;3|0001|0|3|∅|∅");
}

TEST_P(JoinTargetsTest, AFailedWriteInsideATransactionUndoesOnlyItsOwnLevel)
{
    run(cn, QString::fromUtf8("CREATE UNIQUE INDEX ix_unvan ON [Mukellef] ([Ünvan])"));
    RecordSetPtr rs = openJoin(QString::fromUtf8("SELECT VH.*, MK.[Mükellef Kodu] AS MKodu, MK.[Ünvan]"), {vh, mk});
    ASSERT_TRUE(rs);
    DbStatus st;
    ASSERT_TRUE(cn->begin(&st));
    // Work of the outer transaction, done before the failing write. It must survive, and shows up
    // as 0009 in the final rows.
    run(cn, "UPDATE Vergi_Hareketleri SET VergiKod = '0009' WHERE RowId = 3");
    // The title of another taxpayer breaks the unique index in the second statement.
    ASSERT_TRUE(rs->setValue("Beyan Tutar", 11.0, &st));
    // Row 1 belongs to M1 while this title is already M2's. The amount 11 is undone together with
    // the refused title.
    ASSERT_TRUE(rs->setValue(QString::fromUtf8("Ünvan"), QString::fromUtf8("İki AŞ"), &st));
    EXPECT_FALSE(rs->update(&st));
    EXPECT_NE(st.code, qx::DbOk);
    rs->cancelUpdate();
    // Depth 1 means the failed update() closed its own level and left the caller's transaction
    // open for more work.
    EXPECT_EQ(cn->depth(), 1);
    // A good write of both tables inside the same transaction.
    ASSERT_TRUE(rs->setAbsolutePosition(2));
    ASSERT_TRUE(rs->setValue("Beyan Tutar", 22.0, &st));
    ASSERT_TRUE(rs->setValue(QString::fromUtf8("Ünvan"), "Bir AŞ", &st));
    ASSERT_TRUE(rs->update(&st)) << st.message.toStdString();
    ASSERT_TRUE(cn->commit(&st)) << st.message.toStdString();
    // RowId 1 shows 1 and not 11, RowId 2 has the later 22, and RowId 3 kept the 0009 written
    // before the failure.
    EXPECT_EQ(movements(), "1|0001|0|1|∅|∅;2|0003|0|22|∅|∅;3|0009|0|3|∅|∅");
    EXPECT_EQ(titles(), QString::fromUtf8("Bir AŞ;İki AŞ"));
}

QUXOR_ENGINE_SUITE(JoinTargetsTest);

// One select list and the items expected from it. An expression leaves alias and column empty, so
// "IIf(A.z, 1, 2) AS w" becomes ".>w", and an unnamed constant becomes ".>".
struct ViewsItemCase
{
    const char *sql;
    const char *items;  // alias.column>name, comma separated
};

// Needs no database. The texts check that TOP 5 and DISTINCT are not taken for items, that
// brackets and double quotes are removed from names, and that "VH.*" keeps its star but gets no
// name.
TEST(SelectListItems, AliasPrefixesAndExpressions)
{
    const ViewsItemCase cases[] = {
        {"SELECT VH.*, MK.[Ünvan] FROM X", "VH.*>,MK.Ünvan>Ünvan"},
        {"SELECT TOP 5 A.x AS y, A.[b c] [d], IIf(A.z, 1, 2) AS w, 3 FROM t A", "A.x>y,A.b c>d,.>w,.>"},
        {"select distinct a.b + 1 as c, 'x, y' AS s, \"Q\".\"r\" from t", ".>c,.>s,Q.r>r"},
        {"SELECT Kodu, [Adı], (SELECT MAX(a.b) FROM a) AS m FROM t", ".Kodu>Kodu,.Adı>Adı,.>m"},
    };
    for (const ViewsItemCase &c : cases) {
        QStringList got;
        // Commas inside IIf(...) and inside 'x, y' do not split an item, and the FROM of the
        // nested SELECT does not end the list; otherwise the joined text would hold more or fewer
        // entries than expected.
        for (const qx::SelectItem &it : qx::selectListItems(QString::fromUtf8(c.sql)))
            got << it.alias + "." + it.column + ">" + it.name;
        EXPECT_EQ(got.join(","), QString::fromUtf8(c.items)) << c.sql;
    }
}

}  // namespace
