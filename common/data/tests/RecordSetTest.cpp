// Record sets: reading with a cursor, fields with their types and sizes,
// adding, editing and deleting rows, filters, find, clones.
#include "DataFixture.h"

using namespace datatest;
using namespace mdlDatabaseAdo;

// Exercises record sets opened through DBRSOpen on a small table of known content, from plain
// cursor moves to filters, sorting and blobs. SetUp stores three Cari_Hareket rows with KayıtId 1
// to 3, so expected counters and counts below build on them: the first row a test adds gets 4.
// Tests open sets through open(), change rows with setValue or addNew followed by update, and then
// often read the table again with rows() on the same connection, so that the stored data is
// checked and not only the copy in the record set.
class RecordSetTest : public DataTest
{
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be asked for here before the connection is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        cn = fresh();
        ASSERT_TRUE(cn);
        // The parentheses are part of the table name, so statements have to write it in square
        // brackets.
        ASSERT_TRUE(DBCreateTable(cn, QStringLiteral("(R)MUH_YevmiyeAna"), QStringLiteral("RowId,COUNTER")));
        ASSERT_TRUE(DBCreateTable(cn, QStringLiteral("Cari_Hareket"),
                                  QStringLiteral("KayıtId,COUNTER|Kod,TXT,5|Açıklama,TXT,10|Tutar,DBL|Tarih,DATE|Onay,BOOLEAN|Resim,BLOB")));
        // Dates are stored as day numbers: 45383 is 1 April 2024, and the next two rows are the
        // 2nd and the 3rd. Onay and Resim are left out on purpose, so they hold their defaults.
        run(cn, QStringLiteral("INSERT INTO Cari_Hareket (Kod, Açıklama, Tutar, Tarih) VALUES ('A', 'bir', 10, 45383), ('B', 'iki', 20, 45384), ('A', 'üç', 30, 45385)"));
    }
    // Opens for writing unless lock is 1, which gives a read-only set. A failed open is reported
    // with the layer's last error but still returned, so callers check the pointer before they use
    // it.
    RecordSetPtr open(const QString &sql, int lock = 3)
    {
        RecordSetPtr rs = DBRSOpen(sql, cn, 1, lock);
        EXPECT_TRUE(rs) << DBLastError().toStdString();
        return rs;
    }
    DbConnectionPtr cn;
};

TEST_P(RecordSetTest, CursorPositionsAndBookmarks)
{
    RecordSetPtr rs = open(QStringLiteral("SELECT * FROM Cari_Hareket ORDER BY KayıtId"), 1);
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->recordCount(), 3);
    EXPECT_FALSE(rs->eof());
    EXPECT_EQ(rs->absolutePosition(), 1);
    // Stepping back from the first row fails and leaves the cursor before it, with bof set.
    EXPECT_FALSE(rs->movePrevious());
    EXPECT_TRUE(rs->bof());
    EXPECT_TRUE(rs->moveLast());
    EXPECT_EQ(rs->value(QStringLiteral("kayıtıd")).toInt(), 3);  // dotted and dotless i as one letter
    // The bookmark marks row 3 and stays good after the cursor has run past the end and stood on
    // another row.
    const QVariant bm = rs->bookmark();
    EXPECT_FALSE(rs->moveNext());
    EXPECT_TRUE(rs->eof());
    // Past the end there is no current row; reading gives an invalid QVariant instead of an old
    // value.
    EXPECT_FALSE(rs->value(0).isValid());
    ASSERT_TRUE(rs->setAbsolutePosition(2));
    EXPECT_EQ(rs->value(QStringLiteral("Kod")).toString(), QStringLiteral("B"));
    ASSERT_TRUE(rs->moveTo(bm));
    EXPECT_EQ(rs->value(QStringLiteral("Açıklama")).toString(), QStringLiteral("üç"));

    RecordSetPtr c = rs->clone();
    // The clone is placed explicitly on row 3 before rs moves, so the checks below do not depend
    // on where a new clone stands.
    ASSERT_TRUE(c->setAbsolutePosition(rs->absolutePosition()));
    rs->moveFirst();
    EXPECT_EQ(c->value(QStringLiteral("Kod")).toString(), QStringLiteral("A"));
    // Rows 1 and 3 both have Kod 'A', so it is the position that proves the clone kept its own
    // cursor when rs went to the first row.
    EXPECT_EQ(c->absolutePosition(), 3);

    RecordSetPtr none = open(QStringLiteral("SELECT * FROM Cari_Hareket WHERE FALSE"), 1);
    // An empty result is at both ends at once.
    EXPECT_TRUE(none->eof() && none->bof());
    EXPECT_EQ(none->recordCount(), 0);
}

TEST_P(RecordSetTest, FieldsCarryLogicalTypesAndSizes)
{
    // A bare table name in place of a SELECT opens the whole table.
    RecordSetPtr rs = open(QStringLiteral("Cari_Hareket"));
    ASSERT_TRUE(rs);
    struct F
    {
        const char *name;
        const char *type;
        int size;
    };
    // Types come back in the spelling DBCreateTable takes, and only the text columns report a
    // size; the rest give 0.
    const F expected[] = {{"KayıtId", "COUNTER", 0}, {"Kod", "TXT", 5}, {"Açıklama", "TXT", 10}, {"Tutar", "DBL", 0},
                          {"Tarih", "DATE", 0},      {"Onay", "BOOLEAN", 0}, {"Resim", "BLOB", 0}};
    // Fatal, because the loop reads seven fields by index.
    ASSERT_EQ(rs->fieldCount(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(rs->field(i).name, QString::fromUtf8(expected[i].name));
        EXPECT_EQ(rs->field(i).logicalType, QString::fromUtf8(expected[i].type)) << expected[i].name;
        EXPECT_EQ(rs->field(i).definedSize, expected[i].size) << expected[i].name;
        EXPECT_EQ(rs->field(i).baseTable, QStringLiteral("Cari_Hareket"));
    }
    EXPECT_TRUE(rs->field(0).key && rs->field(0).autoIncrement);
    // a missing text reads as "" through valueOr, a number stays Null
    run(cn, QStringLiteral("INSERT INTO Cari_Hareket (Kod) VALUES ('Z')"));
    // The row went in by a plain statement past the record set, which has to read again to hold
    // it.
    ASSERT_TRUE(rs->requery());
    rs->moveLast();
    EXPECT_TRUE(rs->value(QStringLiteral("Açıklama")).isNull());
    // Without a second argument valueOr gives an empty text for a Null text; the number below
    // names its own fallback of 0.
    EXPECT_EQ(rs->valueOr(QStringLiteral("Açıklama")), QVariant(QString()));
    EXPECT_EQ(rs->valueOr(QStringLiteral("Tutar"), 0).toInt(), 0);
    EXPECT_EQ(rs->value(QStringLiteral("Onay")).toInt(), 0);  // flags are never Null
}

TEST_P(RecordSetTest, AddNewShowsTheReservedKeyBeforeUpdate)
{
    RecordSetPtr res = open(QStringLiteral("SELECT * FROM [(R)MUH_YevmiyeAna] WHERE FALSE"));
    ASSERT_TRUE(res);
    ASSERT_TRUE(res->updatable());
    QList<qint64> keys;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(res->addNew());
        // The key can be read while the row is still pending, so a caller can use it in other rows
        // first; update must then store this very number.
        const qint64 k = res->value(QStringLiteral("RowId")).toLongLong();
        EXPECT_GT(k, 0);
        DbStatus st;
        ASSERT_TRUE(res->update(&st)) << st.message.toStdString();
        EXPECT_EQ(res->value(QStringLiteral("RowId")).toLongLong(), k);
        keys << k;
    }
    // The numbers only have to rise. Gaps are allowed, so do not tighten this to steps of one.
    EXPECT_TRUE(keys[0] < keys[1] && keys[1] < keys[2]);
    // deleting every row does not give numbers back
    run(cn, QStringLiteral("DELETE * FROM [(R)MUH_YevmiyeAna]"));
    ASSERT_TRUE(res->addNew());
    // The table is empty here, so a key taken from the highest stored row would start over and
    // repeat one already handed out.
    EXPECT_GT(res->value(0).toLongLong(), keys[2]);
    ASSERT_TRUE(res->update());

    // a row whose key is not read gets one from the insert
    RecordSetPtr rs = open(QStringLiteral("Cari_Hareket"));
    ASSERT_TRUE(rs->addNew());
    // Field names are found without regard to case: "kod" reaches Kod.
    ASSERT_TRUE(rs->setValue(QStringLiteral("kod"), QStringLiteral("N")));
    ASSERT_TRUE(rs->setValue(QStringLiteral("Tarih"), QDate(2024, 4, 1)));
    ASSERT_TRUE(rs->setValue(QStringLiteral("Onay"), true));
    ASSERT_TRUE(rs->update());
    EXPECT_EQ(rs->value(QStringLiteral("KayıtId")).toInt(), 4);
    // The date is stored as its day number 45383 and true as -1, the form in which flags are kept.
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT Kod, Tarih, Onay FROM Cari_Hareket WHERE KayıtId = 4")), QStringLiteral("N|45383|-1"));
    EXPECT_EQ(rs->recordCount(), 4);
}

TEST_P(RecordSetTest, EditDeleteAndImplicitUpdateOnMove)
{
    // The query leaves KayıtId out of its columns and is updatable all the same. It holds the
    // table's rows 1 and 3, so row 2 serves as a check that nothing else is touched.
    RecordSetPtr rs = open(QStringLiteral("SELECT Kod, Tutar FROM Cari_Hareket WHERE Kod = 'A' ORDER BY KayıtId"));
    ASSERT_TRUE(rs && rs->updatable());
    ASSERT_TRUE(rs->setValue(QStringLiteral("Tutar"), 11.5));
    EXPECT_EQ(rs->editMode(), RecordSet::EditInProgress);
    ASSERT_TRUE(rs->moveNext());  // leaving the edited row stores it
    EXPECT_EQ(rs->editMode(), RecordSet::EditNone);
    // Column 1 is Tutar. The decimal comma is understood, so "31,25" is stored as 31.25.
    ASSERT_TRUE(rs->setValue(1, QStringLiteral("31,25")));  // a numeric text with a comma
    ASSERT_TRUE(rs->update());
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT Tutar FROM Cari_Hareket ORDER BY KayıtId")), QStringLiteral("11.5;20;31.25"));

    rs->moveFirst();
    ASSERT_TRUE(rs->deleteCurrent());
    // The deleted row leaves the set at once: of the two 'A' rows one remains, and two of three
    // remain in the table.
    EXPECT_EQ(rs->recordCount(), 1);
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT COUNT(*) FROM Cari_Hareket")), QStringLiteral("2"));

    // cancel and close discard pending work
    ASSERT_TRUE(rs->moveFirst());
    ASSERT_TRUE(rs->setValue(QStringLiteral("Tutar"), 99));
    rs->cancelUpdate();
    ASSERT_TRUE(rs->addNew());
    ASSERT_TRUE(rs->setValue(QStringLiteral("Kod"), QStringLiteral("X")));
    // Closing drops the pending new row, whereas moving off an edited row stores it; code that
    // closes straight after setValue loses the change.
    rs->close();
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT Kod, Tutar FROM Cari_Hareket ORDER BY KayıtId")), QStringLiteral("B|20;A|31.25"));

    // read-only sets refuse changes
    RecordSetPtr ro = open(QStringLiteral("SELECT * FROM Cari_Hareket"), 1);
    // A set opened with lock 1 refuses already at setValue and addNew, before there is anything to
    // update.
    EXPECT_FALSE(ro->setValue(QStringLiteral("Kod"), QStringLiteral("Q")));
    EXPECT_FALSE(ro->addNew());
}

TEST_P(RecordSetTest, AddedRowsStoreExactlyWhatWasSet)
{
    // Rows added one after another with different columns: every value comes
    // back as set (texts outside ASCII, a NUL inside a text, numbers given as
    // other types), and a column a row leaves out holds its default, not the
    // value of the row before.
    RecordSetPtr rs = open(QStringLiteral("SELECT * FROM Cari_Hareket WHERE FALSE"));
    ASSERT_TRUE(rs);
    const QString emoji = QString::fromUtf8("a\xF0\x9F\x98\x80");  // a surrogate pair
    // The NUL is added as a QChar so that the text goes on behind it and has a length of 3.
    const QString withNul = QStringLiteral("x") + QChar(0) + QStringLiteral("y");
    struct Added
    {
        // An invalid QVariant means that the row does not set this column. That differs from an
        // empty text, as rows B and E show: "∅" for Null against nothing between the bars.
        QVariant kod, aciklama, tutar, tarih, onay;
        const char *expected;  // Kod|Açıklama|Tutar|Tarih|Onay as read back
    };
    // Neighbouring rows set different columns, so a value left over from the row before would
    // show: B follows a full row and must come back Null, with 0 for its flag. Row D has an empty
    // expectation because a C string would end at the NUL; it is checked by itself further down.
    const Added added[] = {
        {QStringLiteral("A"), QStringLiteral("şğüİıç"), 5, 45383.5, true, "A|şğüİıç|5|45383.5|-1"},
        {QStringLiteral("B"), QVariant(), QVariant(), QVariant(), QVariant(), "B|∅|∅|∅|0"},
        {QStringLiteral("C"), emoji, 2.75, QDate(2024, 4, 1), false, "C|a\xF0\x9F\x98\x80|2.75|45383|0"},
        {QStringLiteral("D"), withNul, qint64(-7), 45000, -1, ""},
        {QStringLiteral("E"), QString(QLatin1String("")), QVariant(), QVariant(), QVariant(), "E||∅|∅|0"},
    };
    const char *names[] = {"Kod", "Açıklama", "Tutar", "Tarih", "Onay"};
    auto line = [&](const RecordSetPtr &r) {
        QStringList cells;
        for (const char *n : names)
            cells << cellText(r->value(QString::fromUtf8(n)));
        return cells.join(QLatin1Char('|'));
    };
    for (const Added &a : added) {
        ASSERT_TRUE(rs->addNew());
        // The order has to match names, since both are walked with the same index.
        const QVariant vals[] = {a.kod, a.aciklama, a.tutar, a.tarih, a.onay};
        for (int i = 0; i < 5; ++i) {
            DbStatus st;
            if (vals[i].isValid())
                ASSERT_TRUE(rs->setValue(QString::fromUtf8(names[i]), vals[i], &st)) << names[i] << st.message.toStdString();
        }
        DbStatus st;
        ASSERT_TRUE(rs->update(&st)) << st.message.toStdString();
        // An empty expectation means there is no line to compare for this row.
        if (*a.expected)
            EXPECT_EQ(line(rs), QString::fromUtf8(a.expected)) << "the new row as the record set holds it";
    }
    ASSERT_EQ(rs->recordCount(), 5);
    // Leaves out the three rows of SetUp, so the set holds the counters 4 to 8 in the order they
    // were added.
    RecordSetPtr back = open(QStringLiteral("SELECT * FROM Cari_Hareket WHERE KayıtId > 3 ORDER BY KayıtId"), 1);
    ASSERT_EQ(back->recordCount(), 5);
    for (int i = 0; i < 5; ++i) {
        // Positions count from 1 and the array from 0.
        ASSERT_TRUE(rs->setAbsolutePosition(i + 1));
        ASSERT_TRUE(back->setAbsolutePosition(i + 1));
        if (i == 3) {
            // PostgreSQL texts cannot hold a NUL: it is dropped, never the rest
            EXPECT_EQ(back->value(QStringLiteral("Açıklama")).toString(), pg() ? QStringLiteral("xy") : withNul);
            EXPECT_EQ(cellText(back->value(QStringLiteral("Tutar"))), QStringLiteral("-7"));
            EXPECT_EQ(cellText(back->value(QStringLiteral("Onay"))), QStringLiteral("-1"));
        } else {
            EXPECT_EQ(line(back), QString::fromUtf8(added[i].expected)) << "stored row " << i;
        }
        // On PostgreSQL row D is left out of this comparison, because the stored text lost its NUL
        // and may differ from the one the record set holds.
        if (i != 3 || !pg())
            EXPECT_EQ(line(rs), line(back)) << "row " << i << " as the record set holds it";
        EXPECT_EQ(rs->value(QStringLiteral("KayıtId")).toInt(), back->value(QStringLiteral("KayıtId")).toInt());
    }
    // a number given to a text field is stored as its text, a whole double as a Long
    RecordSetPtr more = open(QStringLiteral("Cari_Hareket"));
    ASSERT_TRUE(more->addNew());
    ASSERT_TRUE(more->setValue(QStringLiteral("Kod"), 12.5));
    ASSERT_TRUE(more->update());
    // Counter 9 follows from three rows of SetUp, five added above and this one. "12.5" has four
    // characters and fits the five of Kod.
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT Kod FROM Cari_Hareket WHERE KayıtId = 9")), QStringLiteral("12.5"));
}

TEST_P(RecordSetTest, RefusedValues)
{
    RecordSetPtr rs = open(QStringLiteral("Cari_Hareket"));
    ASSERT_TRUE(rs->addNew());
    struct R
    {
        const char *field;
        QVariant value;
    };
    // One bad value for each kind of field: seven letters for a text of five, and words where a
    // number, a flag and a date are expected.
    const R refused[] = {{"Kod", QStringLiteral("ÇOKUZUN")}, {"Tutar", QStringLiteral("on")}, {"Onay", QStringLiteral("belki")},
                         {"Tarih", QStringLiteral("yarın")}};
    for (const R &r : refused) {
        DbStatus st;
        // The refusal comes at setValue, long before update, and its message names the field so
        // that the user can find it.
        EXPECT_FALSE(rs->setValue(QString::fromUtf8(r.field), r.value, &st)) << r.field;
        EXPECT_EQ(st.code, qx::DbFieldRefused) << r.field;
        EXPECT_TRUE(st.message.contains(QString::fromUtf8(r.field))) << st.message.toStdString();
    }
    // the engine refuses what slips past the record set
    DbStatus st;
    EXPECT_FALSE(cn->exec(QStringLiteral("INSERT INTO Cari_Hareket (Kod) VALUES ('ABCDEF')"), {}, &st));
    EXPECT_EQ(st.code, qx::DbFieldRefused) << st.message.toStdString();
    // A flag is stored as 0 or -1; a plain 1 is refused by the engine and reported with the same
    // code as a text that is too long.
    EXPECT_FALSE(cn->exec(QStringLiteral("INSERT INTO Cari_Hareket (Kod, Onay) VALUES ('A', 1)"), {}, &st));
    EXPECT_EQ(st.code, qx::DbFieldRefused) << st.message.toStdString();
}

TEST_P(RecordSetTest, FilterFindAndAddWhileFiltered)
{
    RecordSetPtr rs = open(QStringLiteral("SELECT * FROM Cari_Hareket"));
    // Text compares without regard to case, so 'a' finds both 'A' rows.
    ASSERT_TRUE(rs->setFilter(QStringLiteral("[Kod] = 'a'")));
    EXPECT_EQ(rs->recordCount(), 2);
    // The date literal is month first. #4/1/2024# is 1 April, day 45383, which leaves only the row
    // of 45385; read as 4 January it would let both 'A' rows through.
    ASSERT_TRUE(rs->setFilter(QStringLiteral("( [Kod] = 'A' ) AND ( [Tarih] > #4/1/2024# )")));
    EXPECT_EQ(rs->recordCount(), 1);
    EXPECT_EQ(rs->value(QStringLiteral("Açıklama")).toString(), QStringLiteral("üç"));
    // The star is the wildcard, and İ is the capital of i in Turkish, so the pattern finds "iki".
    ASSERT_TRUE(rs->setFilter(QStringLiteral("[Açıklama] LIKE 'İ*'")));
    EXPECT_EQ(rs->recordCount(), 1);
    EXPECT_EQ(rs->value(QStringLiteral("Kod")).toString(), QStringLiteral("B"));

    // a row added while filtered goes to the table and stays visible
    ASSERT_TRUE(rs->addNew());
    ASSERT_TRUE(rs->setValue(QStringLiteral("Kod"), QStringLiteral("C")));
    ASSERT_TRUE(rs->update());
    // The new row has Kod 'C' and no Açıklama, so it does not match the filter, yet it counts: one
    // match and one added row.
    EXPECT_EQ(rs->recordCount(), 2);
    ASSERT_TRUE(rs->setFilter(QString()));
    // An empty filter brings all rows back, the three of SetUp and the added one.
    EXPECT_EQ(rs->recordCount(), 4);
    DbStatus st;
    EXPECT_FALSE(rs->setFilter(QStringLiteral("[Yok] = 1"), &st));
    EXPECT_FALSE(st.ok());

    EXPECT_TRUE(rs->find(QStringLiteral("[Kod] = 'B'")));
    EXPECT_EQ(rs->value(QStringLiteral("Açıklama")).toString(), QStringLiteral("iki"));
    EXPECT_TRUE(rs->find(QStringLiteral("[Açıklama] LIKE 'Ü*'")));
    EXPECT_EQ(rs->value(QStringLiteral("Kod")).toString(), QStringLiteral("A"));
    // The cursor stands on the row with 30, which matches too. Getting 20 shows that find starts
    // from the first row and not from the current one.
    EXPECT_TRUE(rs->find(QStringLiteral("Tutar >= 20")));
    EXPECT_EQ(rs->value(QStringLiteral("Tutar")).toInt(), 20);
    EXPECT_FALSE(rs->find(QStringLiteral("[Kod] = 'Q'")));
    // A search without a hit leaves no current row, so the old position has to be kept by the
    // caller if it is needed.
    EXPECT_TRUE(rs->eof());
}

// A record set opened from a query is filtered and sorted around it: the
// names resolve against the query's own columns, not against another table
// that spells the same name otherwise ("RowId" of the voucher headers).
TEST_P(RecordSetTest, FilterAndSortOverAQueryUseTheQuerysOwnColumns)
{
    // RowID is spelled with a capital D here, while the table made in SetUp has RowId.
    ASSERT_TRUE(DBCreateTable(cn, QStringLiteral("Satir"), QStringLiteral("RowID,COUNTER|Kod,TXT,5|Tutar,DBL")));
    run(cn, QStringLiteral("INSERT INTO Satir (Kod, Tutar) VALUES ('A', 1), ('B', 2), ('C', 3)"));
    // The third case filters by a name that exists only as an alias: No < 3 keeps 1 and 2, and
    // sorting by No downwards gives B,A.
    struct Case {
        const char *sql, *filter, *sort, *rows;
    } cases[] = {
        {"SELECT RowID, Kod FROM Satir WHERE Kod <> 'x'", "RowID >= 2", "RowID DESC", "C,B"},
        {"SELECT * FROM Satir WHERE Tutar > 0", "[RowID] = 1", "Kod", "A"},
        {"SELECT S.RowID AS No, S.Kod FROM Satir AS S", "No < 3", "[No] DESC", "B,A"},
        {"SELECT Kod AS Kodu, Açıklama FROM Cari_Hareket WHERE Tutar > 0", "Kodu = 'A'", "Açıklama DESC", "A,A"},
    };
    for (const Case &c : cases) {
        RecordSetPtr rs = open(QString::fromUtf8(c.sql));
        ASSERT_TRUE(rs) << c.sql;
        DbStatus st;
        EXPECT_TRUE(rs->setFilter(QString::fromUtf8(c.filter), &st)) << c.sql << ": " << st.message.toStdString();
        EXPECT_TRUE(rs->setSort(QString::fromUtf8(c.sort), &st)) << c.sql << ": " << st.message.toStdString();
        QStringList got;
        // Three queries call the column Kod and one calls it Kodu. The name a query lacks reads as
        // empty, so joining the two gives the one that exists.
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            got << rs->value(QStringLiteral("Kod")).toString() + rs->value(QStringLiteral("Kodu")).toString();
        EXPECT_EQ(got.join(QLatin1Char(',')), QString::fromUtf8(c.rows)) << c.sql;
    }
}

TEST_P(RecordSetTest, SortReadsTheRowsAgainInOrder)
{
    RecordSetPtr rs = open(QStringLiteral("SELECT Kod, Açıklama, Tutar FROM Cari_Hareket ORDER BY KayıtId"));
    // Walks the whole set and lists column 1, Açıklama. It leaves the cursor past the end, so what
    // follows needs a new position before it edits.
    auto order = [&]() {
        QStringList out;
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            out << rs->value(1).toString();
        return out.join(QLatin1Char(','));
    };
    ASSERT_TRUE(rs->setSort(QStringLiteral("[Tutar] DESC")));
    EXPECT_EQ(order(), QStringLiteral("üç,iki,bir"));
    ASSERT_TRUE(rs->setSort(QStringLiteral("Açıklama")));  // Turkish alphabet: b < i < ü
    EXPECT_EQ(order(), QStringLiteral("bir,iki,üç"));
    ASSERT_TRUE(rs->setFilter(QStringLiteral("[Kod] = 'A'")));
    // The filter keeps the sort set before it.
    EXPECT_EQ(order(), QStringLiteral("bir,üç"));
    DbStatus st;
    EXPECT_FALSE(rs->setSort(QStringLiteral("[Yok]"), &st));
    // A refused sort changes nothing; the last good one stays in force.
    EXPECT_EQ(rs->sort(), QStringLiteral("Açıklama"));
    // With both cleared the ORDER BY of the query itself counts again.
    ASSERT_TRUE(rs->setSort(QString()) && rs->setFilter(QString()));
    EXPECT_EQ(order(), QStringLiteral("bir,iki,üç"));
    // still updatable after sorting
    ASSERT_TRUE(rs->setSort(QStringLiteral("Tutar DESC")));
    // Sorting put the cursor back on a first row, now the one with the highest Tutar, so it is
    // "üç" with 30 that becomes 5.
    ASSERT_TRUE(rs->setValue(QStringLiteral("Tutar"), 5));
    ASSERT_TRUE(rs->update());
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT Tutar FROM Cari_Hareket WHERE Açıklama = 'üç'")), QStringLiteral("5"));
}

TEST_P(RecordSetTest, BlobsAreWrittenAndReadWhole)
{
    QByteArray jpeg;
    // Only the low byte of i * 7 is kept, which runs through every byte value, zero included.
    // 70000 bytes is also more than a 16-bit length can count.
    for (int i = 0; i < 70000; ++i)
        jpeg.append(char(i * 7));
    RecordSetPtr rs = open(QStringLiteral("SELECT * FROM Cari_Hareket WHERE Kod = 'B'"));
    // No update is called here; the second record set shows that the helper has stored the blob by
    // itself.
    ASSERT_TRUE(DBFieldWriteBlob(rs, QStringLiteral("Resim"), jpeg)) << DBLastError().toStdString();
    RecordSetPtr back = open(QStringLiteral("SELECT Resim FROM Cari_Hareket WHERE Kod = 'B'"), 1);
    EXPECT_EQ(back->value(0).toByteArray(), jpeg);
}

QUXOR_ENGINE_SUITE(RecordSetTest);
