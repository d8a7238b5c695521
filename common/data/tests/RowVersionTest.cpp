// Record set writes against rows other sessions change: a row changed or
// deleted since it was read is refused and left alone, the edit survives
// for a re-read, and the record set's own writes follow the row's version.
// Also the write path inside transactions: one failed write undoes itself.
#include "DataFixture.h"

#include <QtSql/QSqlDriver>

#include <libpq-fe.h>

using namespace datatest;
using namespace mdlDatabaseAdo;

namespace {
// One text serves both a changed and a deleted row. It is compared as a whole, so rewording it in
// the data layer means changing it here too.
const QString kChanged = QStringLiteral("Kayıt başka bir kullanıcı tarafından değiştirilmiş ya da silinmiş");
}

// Gives the tests two connections to one database: a, which mostly owns the record sets under
// test, and b, which plays the other session. A typical test reads a row through a, changes it
// through b, tries the write on a and checks the status code, the record set's edit state and the
// stored row. Tests that need two sessions writing side by side are skipped on SQLite.
class RowVersionTest : public DataTest
{
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        // Stops here too when the base skipped or failed, since its return does not end this
        // function.
        if (IsSkipped() || HasFatalFailure())
            return;
        a = fresh();
        ASSERT_TRUE(a);
        ASSERT_TRUE(DBCreateTable(a, QStringLiteral("Kart"), QStringLiteral("KayıtId,COUNTER|Kod,TXT,5|Ad,TXT,20|Tutar,DBL")));
        // Serbest has no counter and no key, so its rows have to be recognised by something other
        // than a key value. Tests that run on both tables cover both ways.
        ASSERT_TRUE(DBCreateTable(a, QStringLiteral("Serbest"), QStringLiteral("Kod,TXT,5|Ad,TXT,20|Tutar,DBL")));
        for (const char *t : {"Kart", "Serbest"})
            run(a, QStringLiteral("INSERT INTO %1 (Kod, Ad, Tutar) VALUES ('K1', 'ilk', 1), ('K2', 'iki', 2)").arg(QLatin1String(t)));
        // Opened after the tables are made and filled, so b finds them complete.
        b = reopen();
        ASSERT_TRUE(b);
    }
    // Opens exactly one row for writing and reports it when there are none or several. The result
    // is returned either way and may be null. Both arguments go into the statement text as they
    // are, so they must not hold quotes.
    RecordSetPtr openRow(const QString &table, const QString &kod)
    {
        RecordSetPtr rs = DBRSOpen(QStringLiteral("SELECT * FROM %1 WHERE Kod = '%2'").arg(table, kod), a, 1, 3);
        EXPECT_TRUE(rs && rs->updatable() && rs->recordCount() == 1) << DBLastError().toStdString();
        return rs;
    }
    DbConnectionPtr a, b;
};

TEST_P(RowVersionTest, AnotherSessionsChangeIsNotOverwritten)
{
    if (!pg())
        GTEST_SKIP() << "one writer per SQLite file";
    struct Case
    {
        const char *table;
        const char *other;  // what the other session does first
        bool deleteMine;    // my call: delete instead of an edit
        const char *after;  // the row's Ad and Tutar afterwards, "" when gone
    };
    // Four situations for each table: the other session edits or deletes, and my call is an edit
    // or a delete. Where b changed Tutar to 7 and my delete is refused, "ilk|7" shows that the row
    // is still there with b's value.
    const Case cases[] = {
        {"Kart", "UPDATE Kart SET Ad = 'başkası' WHERE Kod = 'K1'", false, "başkası|1"},
        {"Kart", "DELETE * FROM Kart WHERE Kod = 'K1'", false, ""},
        {"Kart", "UPDATE Kart SET Tutar = 7 WHERE Kod = 'K1'", true, "ilk|7"},
        {"Kart", "DELETE * FROM Kart WHERE Kod = 'K1'", true, ""},
        {"Serbest", "UPDATE Serbest SET Ad = 'başkası' WHERE Kod = 'K1'", false, "başkası|1"},
        {"Serbest", "DELETE * FROM Serbest WHERE Kod = 'K1'", false, ""},
        {"Serbest", "UPDATE Serbest SET Tutar = 7 WHERE Kod = 'K1'", true, "ilk|7"},
        {"Serbest", "DELETE * FROM Serbest WHERE Kod = 'K1'", true, ""},
    };
    for (const Case &c : cases) {
        const QString table = QString::fromUtf8(c.table);
        SCOPED_TRACE(std::string(c.table) + ": " + c.other);
        // Earlier cases changed or removed rows, so both are put back before each case.
        run(a, QStringLiteral("DELETE * FROM %1").arg(table));
        run(a, QStringLiteral("INSERT INTO %1 (Kod, Ad, Tutar) VALUES ('K1', 'ilk', 1), ('K2', 'iki', 2)").arg(table));
        // Has to come before b's statement: the record set must hold the version from before the
        // change.
        RecordSetPtr mine = openRow(table, QStringLiteral("K1"));
        ASSERT_TRUE(mine);
        run(b, QString::fromUtf8(c.other));
        DbStatus st;
        if (c.deleteMine) {
            EXPECT_FALSE(mine->deleteCurrent(&st));
            // A refused delete keeps the row in the set as well.
            EXPECT_EQ(mine->recordCount(), 1);
        } else {
            ASSERT_TRUE(mine->setValue(QStringLiteral("Ad"), QStringLiteral("ben")));
            EXPECT_FALSE(mine->update(&st));
            // the edit is kept for a re-read
            EXPECT_EQ(mine->editMode(), RecordSet::EditInProgress);
            EXPECT_EQ(mine->value(QStringLiteral("Ad")).toString(), QStringLiteral("ben"));
        }
        EXPECT_EQ(st.code, qx::DbRowChanged);
        EXPECT_EQ(st.message, kChanged);
        // A row that is gone gives an empty result, which matches the "" of the case.
        EXPECT_EQ(rows(a, QStringLiteral("SELECT Ad, Tutar FROM %1 WHERE Kod = 'K1'").arg(table)), QString::fromUtf8(c.after));
        // The neighbour must stay as it was, which matters most for Serbest, where no key limits
        // the write to one row.
        EXPECT_EQ(rows(a, QStringLiteral("SELECT Ad FROM %1 WHERE Kod = 'K2'").arg(table)), QStringLiteral("iki"));
        mine->close();
    }
}

TEST_P(RowVersionTest, ResyncReadsTheRowAgainAndKeepsTheEdit)
{
    RecordSetPtr mine = openRow(QStringLiteral("Kart"), QStringLiteral("K1"));
    ASSERT_TRUE(mine);
    ASSERT_TRUE(mine->setValue(QStringLiteral("Tutar"), 5));
    run(b, QStringLiteral("UPDATE Kart SET Ad = 'başkası' WHERE Kod = 'K1'"));
    DbStatus st;
    // Only PostgreSQL is asked to refuse here; the re-read that follows is checked on both
    // engines.
    if (pg()) {
        EXPECT_FALSE(mine->update(&st));
        EXPECT_EQ(st.code, qx::DbRowChanged);
    }
    // resync fetches the stored row and lays the pending values over it: Ad becomes b's text and
    // Tutar stays at my 5. The update after it is then measured against the new version and stores
    // both.
    ASSERT_TRUE(mine->resync(&st)) << st.message.toStdString();
    EXPECT_EQ(mine->editMode(), RecordSet::EditInProgress);
    EXPECT_EQ(mine->value(QStringLiteral("Ad")).toString(), QStringLiteral("başkası"));
    EXPECT_EQ(mine->value(QStringLiteral("Tutar")).toInt(), 5);
    ASSERT_TRUE(mine->update(&st)) << st.message.toStdString();
    EXPECT_EQ(rows(a, QStringLiteral("SELECT Ad, Tutar FROM Kart WHERE Kod = 'K1'")), QStringLiteral("başkası|5"));

    // without an edit the stored row is refreshed
    run(b, QStringLiteral("UPDATE Kart SET Tutar = 9 WHERE Kod = 'K1'"));
    ASSERT_TRUE(mine->resync(&st)) << st.message.toStdString();
    EXPECT_EQ(mine->value(QStringLiteral("Tutar")).toInt(), 9);
    EXPECT_EQ(mine->editMode(), RecordSet::EditNone);

    // a row gone since cannot be read again
    run(b, QStringLiteral("DELETE * FROM Kart WHERE Kod = 'K1'"));
    EXPECT_FALSE(mine->resync(&st));
    EXPECT_EQ(st.code, qx::DbRowChanged);
    // A grouped row stands for several stored ones, so there is no single row that could be read
    // again.
    RecordSetPtr ro = DBRSOpen(QStringLiteral("SELECT Kod, COUNT(*) AS N FROM Kart GROUP BY Kod"), a, 0, 1);
    ASSERT_TRUE(ro);
    EXPECT_FALSE(ro->resync(&st));
}

TEST_P(RowVersionTest, OwnWritesFollowTheRowVersion)
{
    for (const char *table : {"Kart", "Serbest"}) {
        SCOPED_TRACE(table);
        const QString t = QString::fromUtf8(table);
        // The whole sequence runs once with each write on its own and once inside an open
        // transaction, because a row's version has to be followed in both.
        for (bool inTransaction : {false, true}) {
            if (inTransaction)
                ASSERT_TRUE(a->begin());
            RecordSetPtr rs = openRow(t, QStringLiteral("K2"));
            ASSERT_TRUE(rs);
            DbStatus st;
            // Each update changes the row's version. The record set has to take over the new one,
            // or the second round would refuse its own earlier write as somebody else's.
            for (int n = 10; n < 13; ++n) {
                ASSERT_TRUE(rs->setValue(QStringLiteral("Tutar"), n));
                ASSERT_TRUE(rs->update(&st)) << n << ": " << st.message.toStdString();
            }
            // a row added here is edited and deleted by the same record set
            ASSERT_TRUE(rs->addNew());
            ASSERT_TRUE(rs->setValue(QStringLiteral("Kod"), QStringLiteral("Y")));
            ASSERT_TRUE(rs->update(&st)) << st.message.toStdString();
            // The new row is edited without being read again, so the insert has to leave its key
            // or version in the record set.
            ASSERT_TRUE(rs->setValue(QStringLiteral("Ad"), QStringLiteral("yeni")));
            ASSERT_TRUE(rs->update(&st)) << st.message.toStdString();
            EXPECT_EQ(rows(a, QStringLiteral("SELECT Ad FROM %1 WHERE Kod = 'Y'").arg(t)), QStringLiteral("yeni"));
            ASSERT_TRUE(rs->deleteCurrent(&st)) << st.message.toStdString();
            if (inTransaction)
                ASSERT_TRUE(a->commit(&st)) << st.message.toStdString();
            // Read through b, so it sees only committed work. The single group "12|1" means that
            // K2 holds the last value and Y is gone; a leftover Y would form a group of its own.
            EXPECT_EQ(rows(b, QStringLiteral("SELECT Tutar, COUNT(*) FROM %1 WHERE Kod IN ('K2', 'Y') GROUP BY Tutar").arg(t)),
                      QStringLiteral("12|1"));
        }
    }
    // a changed key is written by the key the row was read with
    RecordSetPtr rs = openRow(QStringLiteral("Kart"), QStringLiteral("K1"));
    // Kept to show at the end that nothing is stored under the old key any more.
    const int id = rs->value(QStringLiteral("KayıtId")).toInt();
    // The first update has to look for the old key while it writes 100. The next one has to look
    // for 100, so the record set must replace the key it remembers after a successful write.
    ASSERT_TRUE(rs->setValue(QStringLiteral("KayıtId"), 100));
    ASSERT_TRUE(rs->update());
    ASSERT_TRUE(rs->setValue(QStringLiteral("Ad"), QStringLiteral("yüz")));
    ASSERT_TRUE(rs->update());
    EXPECT_EQ(rows(a, QStringLiteral("SELECT KayıtId, Ad FROM Kart WHERE Kod = 'K1'")), QStringLiteral("100|yüz"));
    EXPECT_EQ(rows(a, QStringLiteral("SELECT COUNT(*) FROM Kart WHERE KayıtId = %1").arg(id)), QStringLiteral("0"));
}

TEST_P(RowVersionTest, UncommittedChangeMakesMineWaitThenDecides)
{
    if (!pg())
        GTEST_SKIP() << "one writer per SQLite file";
    // Set before reopen, since the connection takes the wait when it is opened. With 300 ms the
    // blocked updates below give up quickly.
    qx::DbConnection::setBusyTimeoutMs(300);
    DbConnectionPtr me = reopen();  // takes the short lock wait
    ASSERT_TRUE(me);
    RecordSetPtr mine = DBRSOpen(QStringLiteral("SELECT * FROM Kart ORDER BY Kod"), me, 1, 3);
    ASSERT_TRUE(mine);
    DbStatus st;
    // the other session rolls back: my edit goes through afterwards
    ASSERT_TRUE(b->begin());
    run(b, QStringLiteral("UPDATE Kart SET Ad = 'geçici' WHERE Kod = 'K1'"));
    ASSERT_TRUE(mine->setValue(QStringLiteral("Ad"), QStringLiteral("ben")));
    // b holds the row's lock without having committed, so it cannot be known yet whether the row
    // changed. The answer is DbBusy, not DbRowChanged, and the edit stays pending.
    EXPECT_FALSE(mine->update(&st));
    EXPECT_EQ(st.code, qx::DbBusy) << st.message.toStdString();
    ASSERT_TRUE(b->rollback());
    // The same edit is sent again without a new setValue. The rollback left the row as it was
    // read, so it goes through.
    EXPECT_TRUE(mine->update(&st)) << st.message.toStdString();
    // the other session commits: my edit is refused
    ASSERT_TRUE(mine->moveNext());
    ASSERT_TRUE(b->begin());
    run(b, QStringLiteral("UPDATE Kart SET Ad = 'kalıcı' WHERE Kod = 'K2'"));
    ASSERT_TRUE(mine->setValue(QStringLiteral("Ad"), QStringLiteral("ben")));
    EXPECT_FALSE(mine->update(&st));
    EXPECT_EQ(st.code, qx::DbBusy);
    ASSERT_TRUE(b->commit());
    // Now b's change is final, and the same retry is refused for good; only a fresh read could
    // help.
    EXPECT_FALSE(mine->update(&st));
    EXPECT_EQ(st.code, qx::DbRowChanged);
    EXPECT_EQ(rows(a, QStringLiteral("SELECT Ad FROM Kart ORDER BY Kod")), QStringLiteral("ben;kalıcı"));
}

TEST_P(RowVersionTest, RefusedWritesLeaveTheTransactionUsable)
{
    QVariant existing;
    // The lowest counter is that of K1, a key that is surely taken.
    DBValue(existing, a, QStringLiteral("SELECT MIN(KayıtId) FROM Kart"));
    DbStatus st;
    RecordSetPtr rs = DBRSOpen(QStringLiteral("SELECT * FROM Kart WHERE FALSE"), a, 1, 3);
    ASSERT_TRUE(rs);
    // Adds one row and tells whether it was stored. Without a key the counter gives one. A refused
    // row is cancelled so that the next call can start a new one, and st keeps the reason for the
    // caller.
    auto add = [&](const QString &kod, const QVariant &key) {
        EXPECT_TRUE(rs->addNew());
        EXPECT_TRUE(rs->setValue(QStringLiteral("Kod"), kod));
        if (key.isValid())
            EXPECT_TRUE(rs->setValue(QStringLiteral("KayıtId"), key));
        const bool stored = rs->update(&st);
        if (!stored)
            rs->cancelUpdate();
        return stored;
    };
    ASSERT_TRUE(a->begin());
    ASSERT_TRUE(add(QStringLiteral("N0"), QVariant())) << st.message.toStdString();
    // The second begin opens an inner level. Its rollback takes back N1b alone, while N0 from the
    // outer level stays.
    ASSERT_TRUE(a->begin());
    // a key in use: this write alone fails, the next one of the level works
    EXPECT_FALSE(add(QStringLiteral("N1"), existing.toInt()));
    EXPECT_NE(st.code, qx::DbOk);
    // On PostgreSQL a failed statement normally blocks the rest of its transaction, so this
    // succeeds only if the refused write was undone by itself.
    EXPECT_TRUE(add(QStringLiteral("N1b"), QVariant())) << st.message.toStdString();
    ASSERT_TRUE(a->rollback());
    ASSERT_TRUE(add(QStringLiteral("N2"), QVariant())) << st.message.toStdString();
    if (pg()) {
        // a refused edit of a row another session changed fails no statement
        RecordSetPtr k1 = openRow(QStringLiteral("Kart"), QStringLiteral("K1"));
        run(b, QStringLiteral("UPDATE Kart SET Ad = 'başkası' WHERE Kod = 'K1'"));
        ASSERT_TRUE(k1->setValue(QStringLiteral("Tutar"), 3));
        // The refusal comes from comparing versions and not from an engine error, so it does not
        // stand in the way of the commit below.
        EXPECT_FALSE(k1->update(&st));
        k1->cancelUpdate();
    }
    run(a, QStringLiteral("UPDATE Kart SET Tutar = 4 WHERE Kod = 'K2'"));
    ASSERT_TRUE(a->commit(&st)) << st.message.toStdString();
    // N1 was refused and N1b rolled back, so neither appears. K1 still has 1, because my 3 was
    // refused and b changed only Ad.
    EXPECT_EQ(rows(b, QStringLiteral("SELECT Kod, Tutar FROM Kart ORDER BY Kod")), QStringLiteral("K1|1;K2|4;N0|∅;N2|∅"));
}

TEST_P(RowVersionTest, WritesWhileTheDriverStillHoldsARead)
{
    if (!pg())
        GTEST_SKIP() << "concerns the PostgreSQL session handle";
    // Qt hands out the driver's own connection pointer inside a QVariant. data() points to that
    // stored pointer, hence the cast to a pointer to PGconn pointer below.
    const QVariant h = a->database().driver()->handle();
    ASSERT_TRUE(h.isValid());
    PGconn *conn = *static_cast<PGconn *const *>(h.data());
    // a result nobody has read yet keeps the session busy
    auto busy = [&]() {
        // Sends a query and fetches none of its result, so libpq counts the command as still
        // running. The status check makes sure that the session really is in that state before the
        // write is tried.
        ASSERT_EQ(PQsendQuery(conn, "SELECT generate_series(1, 2000)"), 1);
        ASSERT_EQ(PQtransactionStatus(conn), PQTRANS_ACTIVE);
    };
    for (bool inTransaction : {false, true}) {
        if (inTransaction)
            ASSERT_TRUE(a->begin());
        RecordSetPtr rs = openRow(QStringLiteral("Kart"), QStringLiteral("K1"));
        ASSERT_TRUE(rs);
        DbStatus st;
        // Different numbers for the two rounds, so the final 21 proves that the second one was
        // stored.
        ASSERT_TRUE(rs->setValue(QStringLiteral("Tutar"), inTransaction ? 21 : 20));
        busy();
        EXPECT_TRUE(rs->update(&st)) << st.message.toStdString();
        ASSERT_TRUE(rs->addNew());
        ASSERT_TRUE(rs->setValue(QStringLiteral("Kod"), QStringLiteral("R%1").arg(int(inTransaction))));
        // Made busy again before every write, because the write before has cleared the state;
        // update, insert and plain exec are each tried on an occupied session.
        busy();
        EXPECT_TRUE(rs->update(&st)) << st.message.toStdString();
        busy();
        EXPECT_TRUE(a->exec(QStringLiteral("UPDATE Kart SET Ad = 'x' WHERE Kod = 'K2'"), {}, &st)) << st.message.toStdString();
        if (inTransaction)
            ASSERT_TRUE(a->commit(&st)) << st.message.toStdString();
    }
    EXPECT_EQ(rows(b, QStringLiteral("SELECT Kod, Tutar FROM Kart ORDER BY Kod")), QStringLiteral("K1|21;K2|2;R0|∅;R1|∅"));
}

TEST_P(RowVersionTest, KeptStatementsSurviveAnotherSessionsTableChange)
{
    if (!pg())
        GTEST_SKIP() << "one connection per SQLite file";
    RecordSetPtr rs = openRow(QStringLiteral("Kart"), QStringLiteral("K1"));
    // This first edit leaves a with statements it has already used for the table, which is what
    // the change below puts to the test.
    ASSERT_TRUE(rs->setValue(QStringLiteral("Ad"), QStringLiteral("bir")));
    ASSERT_TRUE(rs->update());
    rs->close();
    DbStatus st;
    // The new column changes what SELECT * returns. PostgreSQL refuses to run a prepared statement
    // whose result columns have changed, so a has to notice this and prepare it anew.
    ASSERT_TRUE(DBAddField(b, QStringLiteral("Kart"), QStringLiteral("Not1"), QStringLiteral("TXT,10"))) << DBLastError().toStdString();
    for (bool inTransaction : {false, true}) {
        if (inTransaction)
            ASSERT_TRUE(a->begin());
        // the same statement texts as before the change, unknown to this connection
        RecordSetPtr again = openRow(QStringLiteral("Kart"), QStringLiteral("K1"));
        ASSERT_TRUE(again);
        // The rounds write different texts, so "üç" at the end can only come from the one inside
        // the transaction.
        ASSERT_TRUE(again->setValue(QStringLiteral("Ad"), inTransaction ? QStringLiteral("üç") : QStringLiteral("iki")));
        EXPECT_TRUE(again->update(&st)) << st.message.toStdString();
        if (inTransaction)
            ASSERT_TRUE(a->commit(&st)) << st.message.toStdString();
    }
    EXPECT_EQ(rows(b, QStringLiteral("SELECT Ad FROM Kart WHERE Kod = 'K1'")), QStringLiteral("üç"));
}

QUXOR_ENGINE_SUITE(RowVersionTest);
