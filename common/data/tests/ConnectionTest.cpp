// Opening, closing and refusing databases; bad input gives a clear status and
// leaves files untouched.
#include "DataFixture.h"

#include "common/data/DbViews.h"
#include "common/helpers/MessageSeam.h"

#include <QtCore/QFile>
#include <QtCore/QThread>

using namespace datatest;
using namespace mdlDatabaseAdo;

// The test parameter is a qx::DbEngine, so one body serves both SQLite and PostgreSQL and branches
// on pg() or GetParam() where the two differ.
class ConnectionTest : public DataTest
{
};

TEST_P(ConnectionTest, CreateOpenCloseAndReopenKeepsRows)
{
    DbConnectionPtr cn = fresh();
    ASSERT_TRUE(cn);
    EXPECT_TRUE(DBCreateTable(cn, QStringLiteral("Kişi"), QStringLiteral("Kod,LNG|Adı,TXT,30|")));
    run(cn, QStringLiteral("INSERT INTO [Kişi] ( Kod, [Adı] ) VALUES ( 1, 'Işık' )"));
    EXPECT_EQ(DBDataSource(cn), path(QStringLiteral("test.wdb")));
    // DBCNClose returns a null pointer, but cn still holds the closed object, which is why
    // isOpen() can be asked on the next line.
    EXPECT_EQ(DBCNClose(cn), nullptr);
    EXPECT_FALSE(cn->isOpen());

    // a connection text names the same database
    DbConnectionPtr again = DBCNOpen(DBCNString(path(QStringLiteral("test.wdb"))));
    ASSERT_TRUE(again) << DBLastError().toStdString();
    // This connection came from DBCNOpen and not from fresh(), so the test adds it to the
    // fixture's list itself.
    opened_.push_back(again);
    EXPECT_EQ(rows(again, QStringLiteral("SELECT [Kod], [Adı] FROM [Kişi]")), QStringLiteral("1|Işık"));
}

// The reader hands out each row's values as the rows read whole and the
// driver's own query have them, bound values and all, also inside a unit that
// has just written: every kind of column the layer stores, and the numbers an
// expression makes (numeric and bigint on PostgreSQL).
TEST_P(ConnectionTest, AReaderGivesTheRowsAsTheDriverReadsThem)
{
    DbConnectionPtr cn = fresh();
    ASSERT_TRUE(DBCreateTable(cn, QStringLiteral("Hareket"),
                              QStringLiteral("Kod,LNG|Tutar,DBL|Adı,TXT,30|Tarih,DATE|Not,MEMO|Açık,BOOLEAN|Adet,INT|")));
    ASSERT_TRUE(cn->begin());
    // The values cover the awkward cases: Null in every column but Kod and the flag, an empty
    // string next to a Null one, Turkish letters and a semicolon in text, negative numbers, a
    // fraction and zero. The row with Kod 5 is there to be filtered out by the bound value.
    run(cn, QStringLiteral("INSERT INTO Hareket ( Kod, Tutar, [Adı], Tarih, [Not], [Açık], Adet ) VALUES "
                           "( 1, 0.1, 'Işık; ÇĞŞ', 45352, 'a', True, -3 ), ( 2, NULL, NULL, NULL, NULL, False, NULL ), "
                           "( 3, -1234567.85, '', 45382.5, 'b', False, 32000 ), ( 4, 1e20, 'x', 0, 'c', True, 0 ), "
                           "( 5, 7, 'y', 45000, 'd', False, 1 )"));
    // Kod * 3000000000 is past the 32-bit range from the first row on and reaches 12000000000 for
    // Kod 4, so a reader that narrows integers would show it here.
    const QString sql = QStringLiteral("SELECT Kod, Tutar, [Adı], Tarih, [Not], Tutar * 2 AS Iki, [Açık], Adet, "
                                       "ROUND( Tutar, 1 ) AS Yuvarlak, Kod * 3000000000 AS Buyuk FROM Hareket WHERE Kod < ? "
                                       "ORDER BY Kod");
    constexpr int kCols = 10;
    qx::DbRows whole;
    DbStatus st;
    QString engineSql;
    // execRows and execEngine take the engine's own SQL, so the text is rewritten first. The
    // reader further down gets the unrewritten sql, and all three must still give the same rows.
    ASSERT_TRUE(cn->rewrite(sql, &engineSql, &st));
    ASSERT_TRUE(cn->execRows(engineSql, {5}, &whole, &st)) << st.message.toStdString();
    std::vector<QVector<QVariant>> driver;
    {
        QSqlQuery q;
        ASSERT_TRUE(cn->execEngine(engineSql, {5}, &st, qx::ErrorPolicy::Report, &q)) << st.message.toStdString();
        while (q.next()) {
            QVector<QVariant> row;
            for (int c = 0; c < kCols; ++c)
                row << q.value(c);
            driver.push_back(row);
        }
    }
    // The loop below indexes both reference results with the same n, so their lengths have to
    // agree first.
    ASSERT_EQ(driver.size(), whole.rows.size());
    qx::DbReader r;
    ASSERT_TRUE(cn->read(sql, {5}, &r, &st)) << st.message.toStdString();
    ASSERT_EQ(r.columnCount(), kCols);
    size_t n = 0;
    while (r.next()) {
        // An ASSERT and not an EXPECT: a surplus row from the reader must end the test before n
        // indexes past the reference rows.
        ASSERT_LT(n, whole.rows.size());
        for (const QVector<QVariant> *rowOf : {&whole.rows[n], &driver[n]}) {
            const QVector<QVariant> &w = *rowOf;
            for (int c = 0; c < kCols; ++c) {
                SCOPED_TRACE(QStringLiteral("%1 row %2 column %3")
                                 .arg(rowOf == &driver[n] ? QStringLiteral("driver") : QStringLiteral("whole"))
                                 .arg(n)
                                 .arg(c)
                                 .toStdString());
                EXPECT_EQ(r.isNull(c), w[c].isNull());
                EXPECT_EQ(r.isReal(c), !w[c].isNull() && w[c].typeId() == QMetaType::Double);
                // The rows with Kod 2 (Null) and Kod 3 (an empty string) both read as an empty
                // text in column 2, so only the isNull comparison above tells them apart.
                EXPECT_EQ(r.toString(c), w[c].isNull() ? QString() : w[c].toString());
                // Columns 2 and 4 are the text columns Adı and Not, which have no number to
                // compare.
                if (!w[c].isNull() && c != 2 && c != 4) {
                    EXPECT_EQ(r.toDouble(c), w[c].toDouble());
                    EXPECT_EQ(r.toLongLong(c), w[c].toLongLong());
                }
            }
        }
        ++n;
    }
    EXPECT_TRUE(r.status().ok()) << r.status().message.toStdString();
    // Of the five rows, Kod < 5 leaves 1 to 4.
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(r.toString(2), QString()) << "no row after the last";
    // The connection goes on while a reader is open.
    qx::DbReader again;
    ASSERT_TRUE(cn->read(QStringLiteral("SELECT Kod FROM Hareket ORDER BY Kod"), {}, &again, &st)) << st.message.toStdString();
    ASSERT_TRUE(again.next());
    run(cn, QStringLiteral("UPDATE Hareket SET Adet = 9 WHERE Kod = 5"));
    QStringList kods;
    // The next() above already stands on the first row, so the text is taken before advancing. A
    // plain while loop would lose Kod 1.
    do
        kods << again.toString(0);
    while (again.next());
    EXPECT_EQ(kods.join(u','), QStringLiteral("1,2,3,4,5"));
    EXPECT_TRUE(cn->commit());
}

// A row read by key on the file's own handle, its statement kept from run
// to run: the driver's values for every kind of column (Null invalid), no row
// for a missing key, the values of the key bound at this run only, and a
// statement the engine refuses says why.
TEST_P(ConnectionTest, ARowByKeyOnTheFilesHandleGivesTheDriversValues)
{
    if (pg())
        GTEST_SKIP() << "the file's own handle exists only on SQLite";
    DbConnectionPtr cn = fresh();
    ASSERT_TRUE(DBCreateTable(cn, QStringLiteral("Kart"), QStringLiteral("Kod,TXT,10|Tutar,DBL|Adı,TXT,30|Adet,LNG|Resim,BINARY|")));
    // The doubled apostrophe stores the key A'1. In the loop below that key is passed as a bound
    // value and needs no doubling.
    run(cn, QStringLiteral("INSERT INTO Kart ( Kod, Tutar, [Adı], Adet ) VALUES ( 'A''1', 0.1, 'Işık ÇĞŞ', 7 ), "
                           "( 'B', NULL, NULL, NULL ), ( 'C', -12.5, '', 0 )"));
    DbStatus st;
    ASSERT_TRUE(cn->exec(QStringLiteral("UPDATE Kart SET Resim = ? WHERE Kod = 'C'"), {QByteArray("\0x\1", 5)}, &st));
    QString sql;
    ASSERT_TRUE(cn->rewrite(QStringLiteral("SELECT Kod, Tutar, [Adı], Adet, Resim FROM Kart WHERE ( Kod = ? )"), &sql, &st));
    // A'1 comes round again after two other keys, so a value left bound from an earlier run, or a
    // statement not reset, would give the wrong row.
    for (const char *key : {"A'1", "B", "C", "A'1"}) {
        SCOPED_TRACE(key);
        QVector<QVariant> row;
        QStringList names;
        ASSERT_TRUE(cn->execSqliteRow(sql, {QString::fromUtf8(key)}, &row, &names, &st)) << st.message.toStdString();
        EXPECT_EQ(names, (QStringList{"Kod", "Tutar", "Adı", "Adet", "Resim"}));
        QSqlQuery q;
        // The same SQL and key go through the driver's own query, which serves as the reference
        // for names, order and values.
        ASSERT_TRUE(cn->execEngine(sql, {QString::fromUtf8(key)}, &st, qx::ErrorPolicy::Report, &q));
        ASSERT_TRUE(q.next());
        ASSERT_EQ(row.size(), 5);
        for (int c = 0; c < 5; ++c) {
            SCOPED_TRACE(c);
            // A QVariant can be valid and null at once, so the two sides need different questions:
            // Null is an invalid value in row but a null one from the driver.
            EXPECT_EQ(row[c].isValid(), !q.value(c).isNull());
            if (!q.value(c).isNull())
                EXPECT_EQ(row[c], q.value(c));
        }
    }
    // The vector starts with one element, so finding it empty afterwards shows that the call
    // cleared it. A missing key counts as success with no row; only a refused statement, as below,
    // returns false.
    QVector<QVariant> none{QVariant(1)};
    ASSERT_TRUE(cn->execSqliteRow(sql, {QStringLiteral("YOK")}, &none, nullptr, &st));
    EXPECT_TRUE(none.isEmpty());
    EXPECT_FALSE(cn->execSqliteRow(QStringLiteral("SELECT Yok FROM Kart"), {}, &none, nullptr, &st));
    EXPECT_FALSE(st.message.isEmpty());
    // The file's handle writes on after the reads.
    run(cn, QStringLiteral("UPDATE Kart SET Adet = 8 WHERE Kod = 'B'"));
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT Adet FROM Kart WHERE Kod = 'B'")), QStringLiteral("8"));
}

// More rows than the reader holds at a time (on PostgreSQL a server cursor
// hands them over in batches): every row in order, other statements run in
// between, inside and outside a transaction, and a reader left early or
// outliving its transaction frees its cursor for the next one.
TEST_P(ConnectionTest, AReaderOfManyRowsGivesThemAllWhileTheConnectionWorks)
{
    DbConnectionPtr cn = fresh();
    ASSERT_TRUE(DBCreateTable(cn, QStringLiteral("T"), QStringLiteral("A,LNG|B,TXT,10|")));
    constexpr int kRows = 4503;
    QList<QVariantList> rows;
    // A runs from 1 without gaps and B is A modulo 7, so the nth row can be checked from n alone:
    // row 2500 must hold 2500 and "1".
    for (int i = 1; i <= kRows; ++i)
        rows << QVariantList{i, QString::number(i % 7)};
    ASSERT_TRUE(cn->begin());
    ASSERT_TRUE(cn->insertRows(QStringLiteral("INSERT INTO T ( A, B ) VALUES ( ?, ? )"), rows));
    ASSERT_TRUE(cn->commit());
    const bool pg = GetParam() == qx::DbEngine::Postgres;
    // pg_cursors lists only the cursors of the asking session, so the count has to run on cn
    // itself. It goes through execRows and so opens no reader of its own. An empty result gives
    // -1, which matches neither of the expected counts 0 and 1.
    const auto cursors = [&] {
        qx::DbRows r;
        DbStatus st;
        EXPECT_TRUE(cn->execRows(QStringLiteral("SELECT COUNT(*) FROM pg_cursors WHERE name LIKE 'dal_rd%'"), {}, &r, &st))
            << st.message.toStdString();
        return r.rows.empty() ? -1 : r.rows.front().value(0).toInt();
    };
    // A plain PostgreSQL cursor lives no longer than its transaction, so the pass without begin()
    // checks that the reader manages even when the caller has started none.
    for (const bool inUnit : {false, true}) {
        SCOPED_TRACE(inUnit ? "inside a transaction" : "outside a transaction");
        if (inUnit)
            ASSERT_TRUE(cn->begin());
        qx::DbReader r;
        DbStatus st;
        // A > 0 holds for every row, so the bound value filters nothing and the full 4503 rows are
        // expected.
        ASSERT_TRUE(cn->read(QStringLiteral("SELECT A, B FROM T WHERE A > ? ORDER BY A"), {0}, &r, &st)) << st.message.toStdString();
        int n = 0;
        bool ordered = true;
        while (r.next()) {
            ++n;
            // One flag gathers the order check over all rows, so a slip gives a single failure and
            // not thousands. Once false it stays false.
            ordered = ordered && r.toLongLong(0) == n && r.toString(1) == QString::number(n % 7);
            // In the middle of the result the reader cannot be finished, so exactly one cursor
            // must be open. The update writes a row without changing its value, which leaves the
            // later checks of B valid.
            if (n == 2500) {
                run(cn, QStringLiteral("UPDATE T SET B = B WHERE A = 1"));
                if (pg)
                    EXPECT_EQ(cursors(), 1);
            }
        }
        EXPECT_TRUE(r.status().ok()) << r.status().message.toStdString();
        EXPECT_EQ(n, kRows);
        EXPECT_TRUE(ordered);
        if (pg)
            EXPECT_EQ(cursors(), 0) << "a reader at its end keeps no cursor";
        if (inUnit)
            ASSERT_TRUE(cn->commit());
    }
    {
        // The reader is declared outside the transaction it reads in. It is left after one row,
        // the rollback ends its transaction, and only the closing brace destroys it, so its
        // clean-up runs when the cursor may already be gone.
        qx::DbReader early;
        ASSERT_TRUE(cn->begin());
        ASSERT_TRUE(cn->read(QStringLiteral("SELECT A FROM T ORDER BY A"), {}, &early, nullptr));
        ASSERT_TRUE(early.next());
        ASSERT_TRUE(cn->rollback());
    }
    if (pg)
        EXPECT_EQ(cursors(), 0);
    // A new reader on the same connection shows that the abandoned one blocks nothing and that the
    // rollback took no rows away.
    qx::DbReader last;
    ASSERT_TRUE(cn->read(QStringLiteral("SELECT COUNT(*) FROM T"), {}, &last, nullptr));
    ASSERT_TRUE(last.next());
    EXPECT_EQ(last.toLongLong(0), kRows);
}

TEST_P(ConnectionTest, AReaderOfABadStatementSaysWhyAndGivesNoRow)
{
    DbConnectionPtr cn = fresh();
    ASSERT_TRUE(DBCreateTable(cn, QStringLiteral("T"), QStringLiteral("A,LNG")));
    qx::DbReader r;
    DbStatus st;
    // The refusal has to come from read() itself and not first from next(), so a caller can rely
    // on the return value before it starts looping.
    EXPECT_FALSE(cn->read(QStringLiteral("SELECT Yok FROM T"), {}, &r, &st));
    EXPECT_FALSE(st.ok());
    EXPECT_FALSE(st.message.isEmpty());
    // A reader whose read() failed may still be asked for a row and answers that there is none.
    EXPECT_FALSE(r.next());
    cn->close();
    // The same reader is passed again, this time to a closed connection. The code must be
    // DbNotOpen and not the one left in st by the bad statement.
    EXPECT_FALSE(cn->read(QStringLiteral("SELECT A FROM T"), {}, &r, &st));
    EXPECT_EQ(st.code, qx::DbNotOpen);
}

TEST_P(ConnectionTest, MissingDatabaseGivesNothingAndAStatus)
{
    // DBCNOpen reports failure only as a null pointer here, so the reason is taken from
    // DBLastStatus() and DBLastError() directly after it.
    EXPECT_EQ(DBCNOpen(path(QStringLiteral("yok.wdb"))), nullptr);
    EXPECT_EQ(DBLastStatus().code, qx::DbNotFound);
    EXPECT_TRUE(DBLastError().contains(QStringLiteral("bulunamadı"))) << DBLastError().toStdString();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("yok.wdb"))));  // nothing created on the way
}

TEST_P(ConnectionTest, GarbageFileIsRefusedAndLeftByteIdentical)
{
    if (pg())
        GTEST_SKIP() << "files exist only on SQLite";
    // The line is 25 bytes long, so the file has 7500 bytes, far more than the 100-byte SQLite
    // header. Length matters because SQLite accepts an empty file as a new, empty database.
    const QByteArray junk = QByteArray("this is no database file\n").repeated(300);
    const QString p = writeFile(QStringLiteral("bozuk.wdb"), junk);
    EXPECT_EQ(DBCNOpen(p), nullptr);
    EXPECT_EQ(DBLastStatus().code, qx::DbNotADatabase);
    EXPECT_TRUE(DBLastError().contains(QStringLiteral("not a database"))) << DBLastError().toStdString();
    // The whole content is compared, since a refused open must not have written a header or
    // anything else into a foreign file.
    EXPECT_EQ(readFile(p), junk);
}

TEST_P(ConnectionTest, ClosedConnectionRefusesEveryOperation)
{
    DbConnectionPtr cn = fresh();
    ASSERT_TRUE(DBCreateTable(cn, QStringLiteral("T"), QStringLiteral("A,LNG")));
    cn->close();
    DbStatus st;
    EXPECT_FALSE(cn->exec(QStringLiteral("SELECT * FROM T"), {}, &st));
    EXPECT_EQ(st.code, qx::DbNotOpen);
    EXPECT_FALSE(cn->begin(&st));
    EXPECT_FALSE(DBTableExists(cn, {QStringLiteral("T")}));
    // v starts out invalid, so this shows that DBValue puts nothing into it, not even a count of
    // 0, when the connection is closed.
    QVariant v;
    DBValue(v, cn, QStringLiteral("SELECT COUNT(*) FROM T"));
    EXPECT_FALSE(v.isValid());
    // Must stand before the DBRSOpen calls, whose messages it collects. The closed connection and
    // the null one each add a message, which makes the count of 2 at the end.
    qx::ScriptedMessages msgs;
    EXPECT_EQ(DBRSOpen(QStringLiteral("SELECT * FROM T"), cn, 0, 1), nullptr);
    EXPECT_EQ(msgs.lastText(), QStringLiteral("DBRSOpen() -> Connection Is Nothing"));
    EXPECT_EQ(DBRSOpen(QStringLiteral("SELECT * FROM T"), nullptr, 0, 1), nullptr);
    EXPECT_EQ(msgs.count(), 2);
}

TEST_P(ConnectionTest, MalformedSqlGivesTheEnginesMessage)
{
    DbConnectionPtr cn = fresh();
    ASSERT_TRUE(DBCreateTable(cn, QStringLiteral("T"), QStringLiteral("A,LNG")));
    struct Case
    {
        const char *sql;
        int code;
    };
    // Three kinds of refusal have to stay distinguishable: broken text gives DbSyntax, an unknown
    // table DbNotFound, and constructs such as TRANSFORM, a bracketed UNION part with its own
    // ORDER BY, or DLOOKUP give DbUnsupported.
    const Case cases[] = {
        {"SELEC * FROM T", qx::DbSyntax},
        {"SELECT * FROM T WHERE (A = 1", qx::DbSyntax},
        {"SELECT * FROM T WHERE A = 'x", qx::DbSyntax},
        {"SELECT * FROM Yok", qx::DbNotFound},
        {"TRANSFORM SUM(A) SELECT A FROM T GROUP BY A PIVOT A", qx::DbUnsupported},
        {"SELECT 1 FROM T UNION ( SELECT 2 FROM T ORDER BY 1 )", qx::DbUnsupported},
        {"SELECT DLOOKUP('A', 'T') FROM T", qx::DbUnsupported},
    };
    // Every statement goes down two paths, exec with its own status and DBRSOpen with the shared
    // last status, and both must arrive at the same code.
    for (const Case &c : cases) {
        DbStatus st;
        EXPECT_FALSE(cn->exec(QString::fromUtf8(c.sql), {}, &st)) << c.sql;
        EXPECT_EQ(st.code, c.code) << c.sql << " -> " << st.message.toStdString();
        EXPECT_FALSE(st.message.isEmpty());
        RecordSetPtr rs = DBRSOpen(QString::fromUtf8(c.sql), cn, 0, 1);
        EXPECT_EQ(rs, nullptr);
        EXPECT_EQ(DBLastStatus().code, c.code);
    }
    // the connection is still usable afterwards
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT COUNT(*) FROM T")), QStringLiteral("0"));
}

TEST_P(ConnectionTest, TablesFieldsAndViews)
{
    DbConnectionPtr cn = fresh();
    // Fields are separated by bars, and each is a name, a type and, for text, a size that may be
    // left out as for Hesap Adı. Names may contain spaces and Turkish letters.
    ASSERT_TRUE(DBCreateTable(cn, QStringLiteral("MUH_HesapPlani"),
                              QStringLiteral("Hesap Kodu,TXT,20|Hesap Adı,TXT|Ana Hesap,BOOLEAN|Seviye,BYTE|Not,MEMO|Tutar,DBL|Tarih,DATE|Sıra,INT")));
    EXPECT_FALSE(DBCreateTable(cn, QStringLiteral("MUH_HesapPlani"), QStringLiteral("A,LNG")));  // exists, no drop flag
    EXPECT_TRUE(DBTableExists(cn, {QStringLiteral("MUH_HesapPlani")}));
    // A name may come in brackets and in another letter case and still finds the table.
    EXPECT_TRUE(DBTableExists(cn, {QStringLiteral("[muh_hesapplani]")}));
    // The answer for a list is true only when all its names exist, so one unknown name beside a
    // known one makes it false.
    EXPECT_FALSE(DBTableExists(cn, {QStringLiteral("MUH_HesapPlani"), QStringLiteral("Yok")}));
    EXPECT_TRUE(DBFieldExists(cn, QStringLiteral("MUH_HesapPlani"), QStringLiteral("HESAP ADI")));
    EXPECT_TRUE(DBFieldExists(cn, QStringLiteral("muh_hesapplani"), QStringLiteral("sıra")));
    EXPECT_FALSE(DBFieldExists(cn, QStringLiteral("MUH_HesapPlani"), QStringLiteral("Yok")));

    run(cn, QStringLiteral("INSERT INTO MUH_HesapPlani ([Hesap Kodu], [Hesap Adı]) VALUES ('100', 'KASA')"));
    // The row for account 100 is already there, so the TL read back below shows that the default
    // also fills existing rows and not just later ones.
    EXPECT_TRUE(DBAddField(cn, QStringLiteral("MUH_HesapPlani"), QStringLiteral("Döviz"), QStringLiteral("TXT,3"), QStringLiteral("TL")));
    // Ana Hesap was not given in the insert, yet it reads as 0: a BOOLEAN column left out comes
    // back as false and not as Null.
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT [Hesap Kodu], [Ana Hesap], Döviz FROM MUH_HesapPlani")), QStringLiteral("100|0|TL"));

    EXPECT_EQ(DBCreateView(cn, QStringLiteral("Görünüm"), QStringLiteral("SELECT [Hesap Kodu] FROM MUH_HesapPlani")), 0);
    // Creating a view under a name in use replaces it and again returns 0, unlike DBCreateTable,
    // which refused the second table above. The two columns read back below prove that the new
    // definition counts.
    EXPECT_EQ(DBCreateView(cn, QStringLiteral("Görünüm"), QStringLiteral("SELECT [Hesap Kodu], [Hesap Adı] FROM MUH_HesapPlani")), 0);
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT * FROM [Görünüm]")), QStringLiteral("100|KASA"));
    // Views are left out of the list unless the second argument asks for them.
    EXPECT_EQ(DBTableList(cn), QStringList{QStringLiteral("MUH_HesapPlani")});
    EXPECT_TRUE(DBTableList(cn, true).contains(QStringLiteral("Görünüm")));

    EXPECT_TRUE(DBDropTable(cn, QStringLiteral("MUH_HesapPlani")) || pg());  // the view depends on it on PostgreSQL
    EXPECT_FALSE(DBDropTable(cn, QStringLiteral("Yok")));
}

// A wide table and a writable view over it: every column keeps its logical type and
// size in the column catalogue, past the batches its records are written in.
TEST_P(ConnectionTest, AWideTableAndItsViewKeepEveryColumnsLogicalTypeAndSize)
{
    DbConnectionPtr cn = fresh();
    // Column i gets type i % 6, so with 450 columns each of the six types occurs 75 times and
    // neighbours always differ. A shift by one column would show at once.
    const QStringList kinds = {QStringLiteral("TXT"), QStringLiteral("BYTE"), QStringLiteral("BOOLEAN"),
                               QStringLiteral("DBL"), QStringLiteral("DATE"), QStringLiteral("MEMO")};
    const int width = 450;
    QStringList fields;
    for (int i = 0; i < width; ++i) {
        const QString &kind = kinds[i % kinds.size()];
        // Text sizes run from 1 to 50 and then start over: A48 gets 49 and A54 gets 5. Sizes that
        // vary this way reveal a record written for the wrong column.
        fields << (kind == QLatin1String("TXT") ? QStringLiteral("A%1,TXT,%2").arg(i).arg(1 + i % 50)
                                                : QStringLiteral("A%1,%2").arg(i).arg(kind));
    }
    ASSERT_TRUE(DBCreateTable(cn, QStringLiteral("Geniş"), fields.join(QLatin1Char('|'))));
    QStringList viewed;
    // Starts at 1 because A0 is handed to createWritableView in a list of its own. The view is
    // still expected to have all 450 columns, with A0 first.
    for (int i = 1; i < width; ++i)
        viewed << QStringLiteral("A%1").arg(i);
    qx::DbStatus st;
    ASSERT_TRUE(qx::createWritableView(cn, QStringLiteral("GenişGörünüm"), {{QStringLiteral("Geniş"), viewed}},
                                       {QStringLiteral("A0")}, &st))
        << st.message.toStdString();
    // Closing and reopening makes the checks rest on what was stored and not on what the creating
    // connection remembers.
    DBCNClose(cn);
    DbConnectionPtr again = reopen();
    ASSERT_TRUE(again);
    for (const QString &table : {QStringLiteral("Geniş"), QStringLiteral("GenişGörünüm")}) {
        const qx::DbTableInfo *info = again->tableInfo(table);
        ASSERT_TRUE(info) << table.toStdString();
        ASSERT_EQ(info->columns.size(), size_t(width)) << table.toStdString();
        int wrong = 0;
        for (int i = 0; i < width; ++i) {
            const qx::DbColumnInfo &c = info->columns[size_t(i)];
            const QString &kind = kinds[i % kinds.size()];
            // Size is compared for TXT only, the one type declared with a size.
            if (c.name != QStringLiteral("A%1").arg(i) || c.logicalType != kind ||
                (kind == QLatin1String("TXT") && c.size != 1 + i % 50)) {
                // Only the first three mismatches per table are spelled out, while all are
                // counted. One shifted record could otherwise print hundreds of failures.
                if (++wrong <= 3)
                    ADD_FAILURE() << table.toStdString() << " column " << i << ": " << c.name.toStdString() << ' '
                                  << c.logicalType.toStdString() << ' ' << c.size;
            }
        }
        EXPECT_EQ(wrong, 0) << table.toStdString();
    }
}

// The descriptions of every table read at once (a copy walks them all) are
// the ones read a table at a time: names, logical types and sizes, keys,
// auto numbers, required columns and defaults.
TEST_P(ConnectionTest, AllTablesDescribedAtOnceAreDescribedAsOneByOne)
{
    DbConnectionPtr cn = fresh();
    ASSERT_TRUE(DBCreateTable(cn, QStringLiteral("(R)Fiş"), QStringLiteral("RowId,COUNTER|Açıklama,TXT,40|Tutar,DBL")));
    // Unlike DBCreateTable this returns a number, with 0 for success, and takes each column as
    // name, type and constraint.
    ASSERT_EQ(DBCreateTableDef(cn, QStringLiteral("Hesap"),
                               {{QStringLiteral("Kod"), QStringLiteral("TXT(12)"), QStringLiteral("PRIMARY KEY")},
                                {QStringLiteral("Adı"), QStringLiteral("TXT(60)"), QStringLiteral("NOT NULL")},
                                {QStringLiteral("Muavin"), QStringLiteral("BOOLEAN"), QStringLiteral("DEFAULT -1")},
                                {QStringLiteral("Tarih"), QStringLiteral("DATE"), QString()},
                                {QStringLiteral("Not"), QStringLiteral("MEMO"), QString()}}),
              0L);
    ASSERT_TRUE(DBCreateTable(cn, QStringLiteral("Boş"), QStringLiteral("A,BYTE|B,BLOB")));
    ASSERT_EQ(DBCreateView(cn, QStringLiteral("HesapGörünüm"), QStringLiteral("SELECT Kod, Adı FROM Hesap")), 0L);
    DBCNClose(cn);

    // Two connections keep the two ways apart: a description loaded table by table on one cannot
    // answer for the bulk read on the other.
    DbConnectionPtr single = reopen(), bulk = reopen();
    ASSERT_TRUE(single && bulk);
    bulk->describeTables();
    // hesap is written in small letters on purpose of the lookup, since the table was made as
    // Hesap and both ways must find it in any case.
    for (const QString &table : {QStringLiteral("(R)Fiş"), QStringLiteral("hesap"), QStringLiteral("Boş"),
                                 QStringLiteral("HesapGörünüm")}) {
        const qx::DbTableInfo *a = single->tableInfo(table), *b = bulk->tableInfo(table);
        ASSERT_TRUE(a && b) << table.toStdString();
        EXPECT_EQ(a->name, b->name);
        EXPECT_EQ(a->isView, b->isView) << table.toStdString();
        ASSERT_EQ(a->columns.size(), b->columns.size()) << table.toStdString();
        for (size_t i = 0; i < a->columns.size(); ++i) {
            const qx::DbColumnInfo &x = a->columns[i], &y = b->columns[i];
            const std::string at = table.toStdString() + "." + x.name.toStdString();
            EXPECT_EQ(x.name, y.name) << at;
            EXPECT_EQ(x.logicalType, y.logicalType) << at;
            EXPECT_EQ(x.size, y.size) << at;
            EXPECT_EQ(x.primaryKey, y.primaryKey) << at;
            EXPECT_EQ(x.autoIncrement, y.autoIncrement) << at;
            EXPECT_EQ(x.required, y.required) << at;
            EXPECT_EQ(x.defaultValue, y.defaultValue) << at;
        }
    }
    // Comparing the two descriptions would also pass if both were wrong in the same way, so a few
    // values are checked against the definitions above: the key and size 12 of Kod, the type of
    // Muavin and the counter column.
    const qx::DbTableInfo *h = bulk->tableInfo(QStringLiteral("Hesap"));
    ASSERT_TRUE(h);
    EXPECT_TRUE(h->columns[0].primaryKey);
    EXPECT_EQ(h->columns[0].size, 12);
    EXPECT_EQ(h->columns[2].logicalType, QStringLiteral("BOOLEAN"));
    EXPECT_TRUE(bulk->tableInfo(QStringLiteral("(R)Fiş"))->columns[0].autoIncrement);
    // After all tables have been described, an unknown name must still give null and not an empty
    // description.
    EXPECT_EQ(bulk->tableInfo(QStringLiteral("Yok")), nullptr);
}

// Tables made one after another are known at once in any letter case, with
// their columns, and a table whose making is rolled back is gone.
TEST_P(ConnectionTest, NewTablesResolveInAnyLetterCaseAndARolledBackOneIsGone)
{
    DbConnectionPtr cn = fresh();
    ASSERT_TRUE(DBCreateTable(cn, QStringLiteral("Cari"), QStringLiteral("Kod,TXT,5")));
    run(cn, QStringLiteral("INSERT INTO cari (kod) VALUES ('A')"));
    ASSERT_TRUE(DBCreateTable(cn, QStringLiteral("Şube"), QStringLiteral("Şube Kodu,TXT,5|Adı,TXT,20")));
    run(cn, QStringLiteral("INSERT INTO [şube] ([şube kodu], [ADI]) VALUES ('Ş1', 'Merkez')"));
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT [ŞUBE KODU], adı FROM şube")), QStringLiteral("Ş1|Merkez"));
    // Whatever the case asked for, the answer is the spelling used when the table was made.
    EXPECT_EQ(cn->canonicalName(QStringLiteral("ŞUBE")), QStringLiteral("Şube"));

    DbStatus st;
    ASSERT_TRUE(cn->begin(&st));
    ASSERT_TRUE(DBCreateTable(cn, QStringLiteral("Gecici"), QStringLiteral("A,LNG")));
    // The new table is used inside the transaction, so its name and columns have already been
    // looked up when the rollback comes. What was remembered then has to be forgotten with it.
    run(cn, QStringLiteral("INSERT INTO gecici (a) VALUES (1)"));
    ASSERT_TRUE(cn->rollback(&st));
    EXPECT_FALSE(cn->tableExists(QStringLiteral("Gecici")));
    EXPECT_TRUE(cn->canonicalName(QStringLiteral("GECICI")).isEmpty());
    EXPECT_FALSE(cn->exec(QStringLiteral("INSERT INTO gecici (a) VALUES (2)"), {}, &st));

    // Made again with another column: the new one counts.
    ASSERT_TRUE(DBCreateTable(cn, QStringLiteral("Gecici"), QStringLiteral("B,LNG")));
    run(cn, QStringLiteral("INSERT INTO GECICI (b) VALUES (3)"));
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT b FROM gecici")), QStringLiteral("3"));
    // Column a belonged to the rolled back table, so accepting it here would mean that the old
    // column list was still in use.
    EXPECT_FALSE(cn->exec(QStringLiteral("INSERT INTO gecici (a) VALUES (4)"), {}, &st));
    DBCNClose(cn);
    DbConnectionPtr again = reopen();
    ASSERT_TRUE(again);
    EXPECT_EQ(rows(again, QStringLiteral("SELECT COUNT(*) FROM şube")), QStringLiteral("1"));
    EXPECT_EQ(rows(again, QStringLiteral("SELECT b FROM Gecici")), QStringLiteral("3"));
}

// The first statement of a newly opened connection is a read through
// execRows, after the schema reads the rewrite needs: rows come back, and a
// refused one carries the engine's words.
TEST_P(ConnectionTest, FirstReadOfAFreshConnectionThroughExecRows)
{
    {
        DbConnectionPtr cn = fresh();
        ASSERT_TRUE(DBCreateTable(cn, QStringLiteral("T"), QStringLiteral("A,LNG|B,TXT,10|")));
        run(cn, QStringLiteral("INSERT INTO T (A, B) VALUES (1, 'bir')"));
        run(cn, QStringLiteral("INSERT INTO T (A, B) VALUES (2, 'iki')"));
        // Closed before the loop, because each case below has to begin on a connection of its own
        // that has run nothing yet.
        cn->close();
    }
    struct Case
    {
        const char *what;
        const char *sql;  // layer dialect
        QVariantList params;
        bool inTransaction;
        const char *expect;  // rows as "a|b;c|d", or "" for a refusal
    };
    const Case cases[] = {
        {"plain", "SELECT A, B FROM T ORDER BY A", {}, false, "1|bir;2|iki"},
        {"with a parameter", "SELECT B FROM T WHERE A = ?", {2}, false, "iki"},
        {"inside a transaction", "SELECT COUNT(*) FROM T", {}, true, "2"},
        {"missing table", "SELECT * FROM Yok", {}, false, ""},
        {"missing column with a parameter", "SELECT Yok FROM T WHERE A = ?", {1}, false, ""},
        {"missing table inside a transaction", "SELECT * FROM Yok", {}, true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        DbStatus st;
        // Opened anew for every case: on a shared connection only the first case would test a
        // first statement.
        DbConnectionPtr cn = qx::DbConnection::open(path(QStringLiteral("test.wdb")), engine_, &st);
        ASSERT_TRUE(cn) << st.message.toStdString();
        opened_.push_back(cn);
        QString sql;
        ASSERT_TRUE(cn->rewrite(QString::fromUtf8(c.sql), &sql, &st)) << st.message.toStdString();
        if (c.inTransaction)
            ASSERT_TRUE(cn->begin(&st)) << st.message.toStdString();
        qx::DbRows out;
        const bool ok = cn->execRows(sql, c.params, &out, &st);
        // An empty expected text marks a refusal, so its first character being zero selects the
        // other branch.
        if (*c.expect) {
            ASSERT_TRUE(ok) << "code " << st.code << ": \"" << st.message.toStdString() << '"';
            EXPECT_TRUE(st.ok());
            QStringList got;
            for (const auto &r : out.rows) {
                QStringList cells;
                for (const QVariant &v : r)
                    cells << cellText(v);
                got << cells.join(QLatin1Char('|'));
            }
            EXPECT_EQ(got.join(QLatin1Char(';')), QString::fromUtf8(c.expect));
        } else {
            EXPECT_FALSE(ok);
            // A missing table and a missing column share one code and one opening phrase, and the
            // engine's own reason follows in the same message.
            EXPECT_EQ(st.code, qx::DbNotFound);
            EXPECT_TRUE(st.message.startsWith(QStringLiteral("Tablo ya da alan bulunamadı"))) << st.message.toStdString();
            EXPECT_TRUE(st.message.contains(QStringLiteral("yok"), Qt::CaseInsensitive)
                        || st.message.contains(QStringLiteral("no such"))
                        || st.message.contains(QStringLiteral("does not exist")))
                << st.message.toStdString();
        }
        // the connection goes on working after either outcome
        qx::DbRows after;
        // For the refused read inside a transaction this runs before the rollback. PostgreSQL
        // normally rejects every further statement once one has failed in a transaction, so the
        // count succeeds only if the failure was confined to that statement.
        ASSERT_TRUE(cn->rewrite(QStringLiteral("SELECT COUNT(*) FROM T"), &sql, &st));
        EXPECT_TRUE(cn->execRows(sql, {}, &after, &st)) << st.message.toStdString();
        if (c.inTransaction)
            EXPECT_TRUE(cn->rollback(&st)) << st.message.toStdString();
        cn->close();
    }
    // The remaining blocks use execPgWrite and PostgreSQL's own error text, so they end here for
    // SQLite.
    if (!pg())
        return;
    // A write with RETURNING as the first statement after a schema read: it
    // did its work, so it must say so, and only once.
    {
        DbStatus st;
        DbConnectionPtr cn = qx::DbConnection::open(path(QStringLiteral("test.wdb")), engine_, &st);
        ASSERT_TRUE(cn) << st.message.toStdString();
        opened_.push_back(cn);
        ASSERT_TRUE(cn->tableExists(QStringLiteral("T")));  // a schema read through the driver first
        QVariantList returned;
        // This is already PostgreSQL's SQL with quoted names, so no rewrite is needed. The
        // returned row arrives as a flat list, one value per column.
        ASSERT_TRUE(cn->execPgWrite(QStringLiteral("INSERT INTO \"T\" (\"A\", \"B\") VALUES (3, 'üç') RETURNING \"A\", \"B\""),
                                    &returned, &st))
            << st.message.toStdString();
        EXPECT_EQ(returned, (QVariantList{3, QStringLiteral("üç")}));
        cn->close();
        // T has no key on A, so a statement sent twice would leave two rows and a count of 2.
        // Reading through another connection also shows that the write was committed.
        EXPECT_EQ(rows(reopen(), QStringLiteral("SELECT COUNT(*) FROM T WHERE A = 3")), QStringLiteral("1"));
    }
    // A read refused after its first rows came: the engine's reason, no rows.
    {
        DbStatus st;
        DbConnectionPtr cn = qx::DbConnection::open(path(QStringLiteral("test.wdb")), engine_, &st);
        ASSERT_TRUE(cn) << st.message.toStdString();
        opened_.push_back(cn);
        ASSERT_TRUE(cn->tableExists(QStringLiteral("T")));  // a schema read through the driver first
        qx::DbRows out;
        // The row with A = 1 gives 10 / -1 = -10, and the one with A = 2 divides by zero, so the
        // error can come after a good row.
        EXPECT_FALSE(cn->execRows(QStringLiteral("SELECT 10 / (\"A\" - 2) FROM \"T\" ORDER BY \"A\""), {}, &out, &st));
        EXPECT_TRUE(st.message.contains(QStringLiteral("division by zero"))) << st.message.toStdString();
        // Rows fetched before the error must not be handed over, or a caller could take part of a
        // result for the whole.
        EXPECT_TRUE(out.rows.empty());
        qx::DbRows after;
        EXPECT_TRUE(cn->execRows(QStringLiteral("SELECT COUNT(*) FROM \"T\""), {}, &after, &st)) << st.message.toStdString();
        cn->close();
    }
}

QUXOR_ENGINE_SUITE(ConnectionTest);

// PostgreSQL sessions closed by the layer are kept for the next open of the
// same server database: the next file gets the same backend with nothing of
// the earlier user left on it, and a kept session the server has ended is
// never handed out.
class PgSessionPark : public DataTest
{
protected:
    // The process id of the server backend identifies the session, so equal ids on two connections
    // mean the same session was used again. A failed query gives -1, which the tests rule out by
    // requiring an id above 0.
    static qint64 backendPid(const DbConnectionPtr &cn)
    {
        QSqlQuery q;
        DbStatus st;
        if (!cn->execEngine(QStringLiteral("SELECT pg_backend_pid()"), {}, &st, qx::ErrorPolicy::Report, &q) || !q.next())
            return -1;
        return q.value(0).toLongLong();
    }
    // Gives the first column of the first row. A refused statement or an empty result gives a text
    // starting with "<error:" in its place.
    static QVariant scalar(const DbConnectionPtr &cn, const QString &sql)
    {
        QSqlQuery q;
        DbStatus st;
        if (!cn->execEngine(sql, {}, &st, qx::ErrorPolicy::Report, &q) || !q.next())
            return QStringLiteral("<error: %1>").arg(st.message);
        return q.value(0);
    }
    // Both files get a table of the same name whose only row holds the file's own name, so a later
    // read shows which file's data the connection really sees.
    void twoFiles()
    {
        for (const char *f : {"a.wdb", "b.wdb"}) {
            DbConnectionPtr cn = fresh(QString::fromLatin1(f));
            ASSERT_TRUE(cn);
            ASSERT_TRUE(DBCreateTable(cn, QStringLiteral("Kayıt"), QStringLiteral("Adı,TXT,10|")));
            run(cn, QStringLiteral("INSERT INTO [Kayıt] ( [Adı] ) VALUES ( '%1' )").arg(QLatin1String(f)));
            cn->close();
        }
    }
};

TEST_P(PgSessionPark, TheNextFileGetsTheSameBackendWithNothingOfTheFirstLeft)
{
    twoFiles();
    DbConnectionPtr a = reopen(QStringLiteral("a.wdb"));
    ASSERT_TRUE(a);
    const qint64 pid = backendPid(a);
    ASSERT_GT(pid, 0);
    DbStatus st;
    // Temporary tables and prepared statements belong to the session and normally vanish when it
    // ends. A session kept for reuse does not end, so they would still be there unless they are
    // cleared on purpose.
    ASSERT_TRUE(a->execEngine(QStringLiteral("CREATE TEMP TABLE kalan (x integer)"), {}, &st)) << st.message.toStdString();
    ASSERT_TRUE(a->execEngine(QStringLiteral("PREPARE kalan_sorgu AS SELECT 1"), {}, &st)) << st.message.toStdString();
    EXPECT_EQ(rows(a, QStringLiteral("SELECT [Adı] FROM [Kayıt]")), QStringLiteral("a.wdb"));
    // Has to happen before b is opened, since only a closed session is available for reuse.
    a->close();

    DbConnectionPtr b = reopen(QStringLiteral("b.wdb"));
    ASSERT_TRUE(b);
    // This check carries the ones below: on a brand-new session the temporary table and the
    // prepared statement would be missing anyway, and their absence would prove nothing.
    EXPECT_EQ(backendPid(b), pid) << "the closed session was not reused";
    // The reused session last served a.wdb, so a leftover setting that directs table names to the
    // first file would give a.wdb here.
    EXPECT_EQ(rows(b, QStringLiteral("SELECT [Adı] FROM [Kayıt]")), QStringLiteral("b.wdb"));
    // to_regclass gives NULL for a relation that does not exist, where naming the table directly
    // would raise an error.
    EXPECT_EQ(scalar(b, QStringLiteral("SELECT to_regclass('pg_temp.kalan') IS NULL")).toBool(), true);
    EXPECT_EQ(scalar(b, QStringLiteral("SELECT count(*) FROM pg_prepared_statements WHERE name = 'kalan_sorgu'")).toInt(), 0);
    // Clearing the session must not drop the lock timeout, which a reused connection needs just
    // like a new one.
    EXPECT_EQ(scalar(b, QStringLiteral("SHOW lock_timeout")).toString(), QStringLiteral("5s"));
}

TEST_P(PgSessionPark, AKeptSessionTheServerEndedIsNotHandedOut)
{
    twoFiles();
    // Opened while no session of a.wdb has been closed yet, and kept open throughout. Opened after
    // a->close(), it could itself be given the session that this test wants to end.
    DbConnectionPtr watcher = reopen(QStringLiteral("b.wdb"));
    ASSERT_TRUE(watcher);
    DbConnectionPtr a = reopen(QStringLiteral("a.wdb"));
    ASSERT_TRUE(a);
    const qint64 pid = backendPid(a);
    ASSERT_GT(pid, 0);
    a->close();
    // Ending a session from outside leaves the layer's side unaware of it, which is the state the
    // next open has to detect.
    ASSERT_EQ(scalar(watcher, QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid)).toBool(), true);
    // pg_terminate_backend only signals the process and does not wait for it. The loop looks up to
    // 100 times with 20 ms between, about two seconds, until the id has left pg_stat_activity.
    for (int i = 0; i < 100 && scalar(watcher, QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = %1").arg(pid)).toInt() > 0; ++i)
        QThread::msleep(20);

    DbConnectionPtr again = reopen(QStringLiteral("a.wdb"));
    ASSERT_TRUE(again) << DBLastError().toStdString();
    // A different id shows that a new session was opened, and the read below shows that it works
    // on the right file.
    EXPECT_NE(backendPid(again), pid);
    EXPECT_EQ(rows(again, QStringLiteral("SELECT [Adı] FROM [Kayıt]")), QStringLiteral("a.wdb"));
}

// Bound to PostgreSQL alone, which is why the tests of this suite use server functions and
// catalogues without asking pg() first.
QUXOR_ENGINE_SUITE_ON(PgSessionPark, qx::DbEngine::Postgres);
