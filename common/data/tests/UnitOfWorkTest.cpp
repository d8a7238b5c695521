// One unit of work over two databases: every way a unit can end, checked
// through fresh connections, and units nested in an open transaction.
#include "DataFixture.h"

#include "common/data/DbUnitOfWork.h"

#include <QtCore/QFileInfo>

#include <sqlite3.h>

#include <stdexcept>

using namespace datatest;
using namespace mdlDatabaseAdo;
using qx::DbUnitOfWork;

namespace {

// Fixture that leaves two files on disk with one connection, vergi_, on the first; the second is
// known only by its path. Tests hand both to a unit, post rows through it, and compare contents()
// with an expected string.
class UnitOfWorkTest : public DataTest
{
protected:
    void SetUp() override
    {
        // A skip or failed assertion in the base SetUp returns from that function alone, so this
        // body has to ask before it touches a database.
        DataTest::SetUp();
        if (IsSkipped())
            return;
        vergi_ = fresh(QStringLiteral("vergi.wdb"));
        DbConnectionPtr cari = fresh(QStringLiteral("cari.wdb"));
        ASSERT_TRUE(vergi_ && cari);
        ASSERT_TRUE(DBCreateTable(vergi_, QStringLiteral("Vergi_Hareketleri"), QStringLiteral("N,LNG|Tutar,DBL")));
        ASSERT_TRUE(DBCreateTable(cari, QStringLiteral("Cari_Hareket"), QStringLiteral("N,LNG|Tutar,DBL")));
        // The row gets N = 0 so that the later "N > 0" deletes spare it; it is the 0 seen after
        // the slash in the expected strings.
        run(cari, QStringLiteral("INSERT INTO Cari_Hareket (N, Tutar) VALUES (0, 1)"));  // earlier work stays
        // Only the unit's connection stays on the files, as on a workstation.
        cari->close();
        cariPath_ = path(QStringLiteral("cari.wdb"));
    }

    // Both files' rows as "vergi / cari", read through connections of their own.
    QString contents()
    {
        // Connections opened here are outside the unit's transaction, so they show committed rows.
        // A failed open yields a text that matches no expected string, and the comparison fails
        // instead of a null pointer being used.
        DbConnectionPtr v = qx::DbConnection::open(path(QStringLiteral("vergi.wdb")), engine_);
        DbConnectionPtr c = qx::DbConnection::open(cariPath_, engine_);
        if (!v || !c)
            return QStringLiteral("<not readable>");
        // Rows 1 and 2 in the first file with 0 and 1 in the second give "1;2 / 0;1"; an empty
        // first file gives " / 0".
        const QString out = rows(v, QStringLiteral("SELECT N FROM Vergi_Hareketleri ORDER BY N")) + QStringLiteral(" / ") +
                            rows(c, QStringLiteral("SELECT N FROM Cari_Hareket ORDER BY N"));
        v->close();
        c->close();
        return out;
    }

    // One posting: a row in each file through the unit's qualifiers.
    void post(DbUnitOfWork &u, int n)
    {
        // An ASSERT in this helper leaves the helper, not the test that called it: after a failed
        // first insert the second is skipped and the caller carries on.
        DbStatus st;
        // Index 0 is the file of the unit's own connection, index 1 the first path passed to its
        // constructor. The two amounts, 10 and -10, balance each other.
        ASSERT_TRUE(u.exec(QStringLiteral("INSERT INTO %1 (N, Tutar) VALUES (%2, 10)").arg(u.table(0, QStringLiteral("Vergi_Hareketleri"))).arg(n), {}, &st))
            << st.message.toStdString();
        ASSERT_TRUE(u.exec(QStringLiteral("INSERT INTO %1 (N, Tutar) VALUES (%2, -10)").arg(u.table(1, QStringLiteral("Cari_Hareket"))).arg(n), {}, &st))
            << st.message.toStdString();
    }

    DbConnectionPtr vergi_;
    QString cariPath_;
};

// Abandon and Exception leave the end of the unit to its destructor. CommitWith and
// FailingCommitWith hand one more statement to the commit itself, the second one naming a table
// that does not exist.
enum class Ending { Commit, FailThenCommit, Rollback, Abandon, Exception, CommitWith, FailingCommitWith };

struct EndingCase
{
    const char *what;
    Ending ending;
    const char *contents;
    bool callbackRuns;
    bool shared;  // statements share the unit's savepoint (on a server its BEGIN waits for the first)
};

// Each case begins a unit on the same two files, posts row 1 to both, ends the unit in its own way
// and then checks both files. For CommitWith, post() gives 1 and 1 and the last insert adds 2 to
// the first file, hence "1;2 / 0;1".
TEST_P(UnitOfWorkTest, EveryEndingLandsInBothFilesOrInNeither)
{
    const EndingCase cases[] = {
        {"commit", Ending::Commit, "1 / 0;1", true, false},
        {"second file's statement fails", Ending::FailThenCommit, " / 0", false, false},
        {"rollback", Ending::Rollback, " / 0", false, false},
        {"destroyed without commit", Ending::Abandon, " / 0", false, false},
        {"exception inside the unit", Ending::Exception, " / 0", false, false},
        {"last write with the commit", Ending::CommitWith, "1;2 / 0;1", true, false},
        {"failing last write with the commit", Ending::FailingCommitWith, " / 0", false, false},
        {"shared: commit", Ending::Commit, "1 / 0;1", true, true},
        {"shared: second file's statement fails", Ending::FailThenCommit, " / 0", false, true},
        {"shared: rollback", Ending::Rollback, " / 0", false, true},
        {"shared: destroyed without commit", Ending::Abandon, " / 0", false, true},
        {"shared: last write with the commit", Ending::CommitWith, "1;2 / 0;1", true, true},
        {"shared: failing last write with the commit", Ending::FailingCommitWith, " / 0", false, true},
    };
    for (const EndingCase &c : cases) {
        int calls = 0;
        QString seenByCallback;
        // The unit is declared inside the try block, so it is destroyed before the checks below
        // whichever way the block is left; the exception case depends on this unwinding.
        try {
            DbUnitOfWork u(vergi_, {cariPath_});
            ASSERT_EQ(u.fileCount(), 2) << c.what;
            // The savepoint choice is made before begin(), as part of setting the unit up.
            if (c.shared)
                u.shareSavepoint();
            DbStatus st;
            ASSERT_TRUE(u.begin(&st)) << c.what << ": " << st.message.toStdString();
            EXPECT_FALSE(u.nested());
            // The lambda holds references, so calls and seenByCallback are declared outside the
            // try block and outlive the unit. Reading through contents() records what other
            // connections can see at the moment of the call.
            u.onCommit([&] {
                ++calls;
                seenByCallback = contents();
            });
            post(u, 1);
            switch (c.ending) {
            case Ending::Commit:
                EXPECT_TRUE(u.commit(&st)) << c.what << ": " << st.message.toStdString();
                break;
            case Ending::FailThenCommit:
                // The insert fails because the table does not exist. The unit remembers that:
                // although row 1 went in without error, the commit is refused with DbTransaction
                // and row 1 goes from both files.
                EXPECT_FALSE(u.exec(QStringLiteral("INSERT INTO %1 (N) VALUES (2)").arg(u.table(1, QStringLiteral("Yok"))), {}, &st));
                EXPECT_FALSE(u.commit(&st)) << c.what;
                EXPECT_EQ(st.code, qx::DbTransaction) << c.what;
                break;
            case Ending::Rollback:
                EXPECT_TRUE(u.rollback(&st)) << c.what << ": " << st.message.toStdString();
                break;
            case Ending::CommitWith:
                EXPECT_TRUE(u.commitWith(QStringLiteral("INSERT INTO %1 (N, Tutar) VALUES (2, 10)").arg(u.table(0, QStringLiteral("Vergi_Hareketleri"))),
                                         {}, &st))
                    << c.what << ": " << st.message.toStdString();
                EXPECT_FALSE(u.active()) << c.what;
                break;
            case Ending::FailingCommitWith:
                // A failing last statement ends the unit too: the caller gets false and an error
                // in st, finds the unit inactive, and has no rollback left to call.
                EXPECT_FALSE(u.commitWith(QStringLiteral("INSERT INTO %1 (N) VALUES (2)").arg(u.table(1, QStringLiteral("Yok"))), {}, &st))
                    << c.what;
                EXPECT_FALSE(st.ok()) << c.what;
                EXPECT_FALSE(u.active()) << c.what;
                break;
            case Ending::Abandon:
                break;
            case Ending::Exception:
                throw std::runtime_error("posting failed");
            }
        } catch (const std::runtime_error &) {
        }
        // Depth 0 shows that no ending, the destructor's included, leaves a transaction open on
        // the shared connection, where the next case would become nested in it.
        EXPECT_EQ(vergi_->depth(), 0) << c.what;
        EXPECT_EQ(contents(), QString::fromUtf8(c.contents)) << c.what;
        EXPECT_EQ(calls, c.callbackRuns ? 1 : 0) << c.what;
        if (c.callbackRuns) {  // the call comes once the work is durable
            EXPECT_EQ(seenByCallback, QString::fromUtf8(c.contents)) << c.what;
        }
        DbStatus st;
        ASSERT_TRUE(vergi_->exec(QStringLiteral("DELETE FROM Vergi_Hareketleri"), {}, &st)) << st.message.toStdString();
        // This unit is never begun; it serves to build the qualified name of the second file's
        // table. The temporary lives until the whole expression is done, so it still exists while
        // exec() runs. Without the cleanup the next case would start with rows left over.
        ASSERT_TRUE(vergi_->exec(QStringLiteral("DELETE FROM %1 WHERE N > 0").arg(DbUnitOfWork(vergi_, {cariPath_}).table(1, QStringLiteral("Cari_Hareket"))), {}, &st))
            << st.message.toStdString();
    }
}

// Callback counts are expected twice, once when the unit has ended and once when the surrounding
// transaction has, because a nested unit's commit is not yet final.
struct NestCase
{
    const char *what;
    bool unitCommits;
    bool outerCommits;
    const char *contents;
    int callsAtUnitEnd;
    int callsAtOuterEnd;
};

// The outer transaction writes row 1 to the first file and the unit writes row 2 to both. Both
// kept gives "1;2 / 0;2"; dropping the unit alone gives "1 / 0"; rolling back the outer one
// removes everything but the earlier row 0.
TEST_P(UnitOfWorkTest, NestedUnitIsASavepointOfTheOpenTransaction)
{
    const NestCase cases[] = {
        {"both commit", true, true, "1;2 / 0;2", 0, 1},
        {"outer rolls back the committed unit", true, false, " / 0", 0, 0},
        {"unit rolls back, outer goes on", false, true, "1 / 0", 0, 0},
    };
    for (const NestCase &c : cases) {
        DbStatus st;
        ASSERT_TRUE(vergi_->begin(&st)) << st.message.toStdString();
        ASSERT_TRUE(vergi_->exec(QStringLiteral("INSERT INTO Vergi_Hareketleri (N) VALUES (1)"), {}, &st));
        int calls = 0;
        {
            DbUnitOfWork u(vergi_, {cariPath_});
            ASSERT_TRUE(u.begin(&st)) << c.what << ": " << st.message.toStdString();
            EXPECT_TRUE(u.nested()) << c.what;
            // One level is the begin() above, the second is the unit's own.
            EXPECT_EQ(vergi_->depth(), 2) << c.what;
            u.onCommit([&] { ++calls; });
            post(u, 2);
            // Without a commit the unit is rolled back by its destructor at the closing brace,
            // which is why the depth and the calls are checked after that brace.
            if (c.unitCommits) {
                EXPECT_TRUE(u.commit(&st)) << c.what << ": " << st.message.toStdString();
            }
        }
        EXPECT_EQ(vergi_->depth(), 1) << c.what;
        // Zero even after a successful unit commit: the outer transaction can still undo the work,
        // so the callback waits for the outer commit and is dropped on an outer rollback.
        EXPECT_EQ(calls, c.callsAtUnitEnd) << c.what;
        if (c.outerCommits) {
            EXPECT_TRUE(vergi_->commit(&st)) << c.what << ": " << st.message.toStdString();
        } else {
            EXPECT_TRUE(vergi_->rollback(&st)) << c.what;
        }
        EXPECT_EQ(calls, c.callsAtOuterEnd) << c.what;
        EXPECT_EQ(contents(), QString::fromUtf8(c.contents)) << c.what;
        ASSERT_TRUE(vergi_->exec(QStringLiteral("DELETE FROM Vergi_Hareketleri"), {}, &st));
        ASSERT_TRUE(vergi_->exec(QStringLiteral("DELETE FROM %1 WHERE N > 0").arg(DbUnitOfWork(vergi_, {cariPath_}).table(1, QStringLiteral("Cari_Hareket"))), {}, &st));
    }
}

// A commit the server refuses (a deferred unique key) with the last write:
// nothing of the unit stays, and the connection goes on.
TEST_P(UnitOfWorkTest, ARefusedCommitWithTheLastWriteLeavesNothing)
{
    if (!pg())
        GTEST_SKIP() << "SQLite checks its unique keys at once";
    DbStatus st;
    // With a deferred key the server compares values at COMMIT, not at the insert. Two rows with N
    // = 1 are therefore accepted as statements, and the refusal reaches the commit itself.
    ASSERT_TRUE(vergi_->execEngine(QStringLiteral("CREATE TABLE \"D\" ( \"N\" integer UNIQUE DEFERRABLE INITIALLY DEFERRED )"), {}, &st))
        << st.message.toStdString();
    vergi_->schemaChanged();
    for (bool shared : {false, true}) {
        DbUnitOfWork u(vergi_);
        if (shared)
            u.shareSavepoint();
        ASSERT_TRUE(u.begin(&st));
        ASSERT_TRUE(u.exec(QStringLiteral("INSERT INTO D (N) VALUES (1)"), {}, &st)) << st.message.toStdString();
        // The second 1 breaks the key once the commit checks it. The first insert has to vanish as
        // well, so the count below is 0 and the shared round starts from an empty table.
        EXPECT_FALSE(u.commitWith(QStringLiteral("INSERT INTO D (N) VALUES (1)"), {}, &st)) << shared;
        EXPECT_FALSE(st.ok()) << shared;
        EXPECT_FALSE(u.active()) << shared;
        EXPECT_EQ(vergi_->depth(), 0) << shared;
        EXPECT_EQ(rows(vergi_, QStringLiteral("SELECT COUNT(*) FROM D")), QStringLiteral("0")) << shared;
    }
    // A single 1 is accepted now, which shows that the connection still works and that no earlier
    // row was left behind.
    ASSERT_TRUE(vergi_->exec(QStringLiteral("INSERT INTO D (N) VALUES (1)"), {}, &st)) << st.message.toStdString();
    EXPECT_EQ(rows(vergi_, QStringLiteral("SELECT COUNT(*) FROM D")), QStringLiteral("1"));
}

TEST_P(UnitOfWorkTest, RecordSetsReadAndWriteInsideTheUnit)
{
    // Reads go through u.connection(), since the unit's rows are not committed and a separate
    // connection would not show them.
    DbUnitOfWork u(vergi_, {cariPath_});
    ASSERT_TRUE(u.begin());
    post(u, 5);
    // the other file's rows, the unit's own uncommitted one included
    EXPECT_EQ(rows(u.connection(), QStringLiteral("SELECT N, Tutar FROM %1 ORDER BY N").arg(u.table(1, QStringLiteral("Cari_Hareket")))),
              QStringLiteral("0|1;5|-10"));
    // a record set on the unit's own file writes inside the unit
    DbStatus st;
    RecordSetPtr rs = RecordSet::open(u.connection(), QStringLiteral("SELECT * FROM Vergi_Hareketleri"), RecordSet::Mode::Updatable, &st);
    ASSERT_TRUE(rs) << st.message.toStdString();
    ASSERT_TRUE(rs->addNew(&st));
    ASSERT_TRUE(rs->setValue(QStringLiteral("N"), 6, &st));
    ASSERT_TRUE(rs->update(&st)) << st.message.toStdString();
    rs->close();
    // Row 5 came from post() and row 6 from the record set; the rollback that follows has to
    // remove both.
    EXPECT_EQ(rows(u.connection(), QStringLiteral("SELECT COUNT(*) FROM Vergi_Hareketleri")), QStringLiteral("2"));
    ASSERT_TRUE(u.rollback());
    EXPECT_EQ(contents(), QStringLiteral(" / 0"));
}

TEST_P(UnitOfWorkTest, MisuseIsRefusedAndLeavesNothingOpen)
{
    DbStatus st;
    {
        // No such file exists, so begin() fails, names the file in its message and leaves the
        // connection at depth 0.
        DbUnitOfWork u(vergi_, {path(QStringLiteral("yok.wdb"))});
        EXPECT_FALSE(u.begin(&st));
        EXPECT_EQ(st.code, qx::DbNotFound);
        EXPECT_TRUE(st.message.contains(QStringLiteral("yok.wdb"))) << st.message.toStdString();
        EXPECT_EQ(vergi_->depth(), 0);
    }
    {
        DbUnitOfWork u(vergi_, {cariPath_});
        EXPECT_FALSE(u.commit(&st));
        EXPECT_EQ(st.code, qx::DbTransaction);
        ASSERT_TRUE(u.begin(&st));
        // A second begin() is refused without harming the unit, which still takes the posting that
        // follows.
        EXPECT_FALSE(u.begin(&st));
        EXPECT_EQ(st.code, qx::DbTransaction);
        // a level opened inside the unit and never closed spoils the unit
        post(u, 7);
        // This level sits on top of the unit's own. The commit finds it still open, returns
        // DbTransaction and rolls back both levels, so the depth falls to 0 and row 7 is gone from
        // both files.
        ASSERT_TRUE(vergi_->begin(&st));
        EXPECT_FALSE(u.commit(&st));
        EXPECT_EQ(st.code, qx::DbTransaction);
        EXPECT_EQ(vergi_->depth(), 0);
        EXPECT_FALSE(u.commit(&st));  // ended once
    }
    EXPECT_EQ(contents(), QStringLiteral(" / 0"));
    // the connection's own file named again is one file
    EXPECT_EQ(DbUnitOfWork(vergi_, {path(QStringLiteral("vergi.wdb")), cariPath_}).fileCount(), 2);
    EXPECT_EQ(DbUnitOfWork(vergi_, {cariPath_}).indexOf(path(QStringLiteral("x.wdb"))), -1);
    // The unit has files 0 and 1; for an index beyond them table() returns an empty name.
    EXPECT_EQ(DbUnitOfWork(vergi_, {cariPath_}).table(3, QStringLiteral("T")), QString());
}

TEST_P(UnitOfWorkTest, FileBusyElsewhereFailsAtBeginNotHalfWay)
{
    if (pg())
        GTEST_SKIP() << "server sessions lock rows, not files";
    qx::DbConnection::setBusyTimeoutMs(200);  // taken by connections opened from here on
    // vergi_ was opened before the timeout was changed, so the test works with a connection of its
    // own that waits the short time.
    DbConnectionPtr vergi = reopen(QStringLiteral("vergi.wdb"));
    DbConnectionPtr other = reopen(QStringLiteral("cari.wdb"));
    // The uncommitted insert keeps the second file locked for writing while the unit tries to
    // begin.
    ASSERT_TRUE(other && other->begin());
    ASSERT_TRUE(other->exec(QStringLiteral("INSERT INTO Cari_Hareket (N) VALUES (9)")));
    DbStatus st;
    {
        DbUnitOfWork u(vergi, {cariPath_});
        // The busy file shows up in begin(), before a row has been written to either file, and the
        // first file's transaction is not left open.
        EXPECT_FALSE(u.begin(&st));
        EXPECT_EQ(st.code, qx::DbBusy) << st.message.toStdString();
        EXPECT_FALSE(u.active());
    }
    EXPECT_EQ(vergi->depth(), 0);
    ASSERT_TRUE(other->rollback());
    other->close();
    // The same connection starts a new unit once the lock is gone. Row 9 was rolled back, so the
    // files hold "3 / 0;3".
    DbUnitOfWork u(vergi, {cariPath_});
    ASSERT_TRUE(u.begin(&st)) << st.message.toStdString();
    post(u, 3);
    ASSERT_TRUE(u.commit(&st)) << st.message.toStdString();
    EXPECT_EQ(contents(), QStringLiteral("3 / 0;3"));
    // once the unit is over, its connection's transactions no longer lock the other file
    DbConnectionPtr again = reopen(QStringLiteral("cari.wdb"));
    ASSERT_TRUE(again->begin());
    ASSERT_TRUE(again->exec(QStringLiteral("INSERT INTO Cari_Hareket (N) VALUES (4)")));
    // The connection named again holds the second file's write lock here. This begin() would run
    // into it if the finished unit u, still in scope, kept the second file tied to its
    // connection's transactions.
    EXPECT_TRUE(vergi->begin(&st)) << st.message.toStdString();
    EXPECT_TRUE(vergi->exec(QStringLiteral("INSERT INTO Vergi_Hareketleri (N) VALUES (4)"), {}, &st)) << st.message.toStdString();
    EXPECT_TRUE(vergi->commit(&st)) << st.message.toStdString();
    EXPECT_TRUE(again->commit(&st)) << st.message.toStdString();
}

// A file another program is reading in WAL mode cannot share the unit's
// super-journal: the unit is refused before it writes, and the file is
// turned back to the rollback journal once it is free.
TEST_P(UnitOfWorkTest, FileHeldInWalElsewhereIsRefusedThenTurnedBack)
{
    if (pg())
        GTEST_SKIP() << "journal modes are SQLite's";
    qx::DbConnection::setBusyTimeoutMs(200);
    // Closed and opened again so that the connection takes up the short timeout.
    vergi_->close();
    vergi_ = reopen(QStringLiteral("vergi.wdb"));
    ASSERT_TRUE(vergi_);
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(cariPath_.toUtf8().constData(), &other), SQLITE_OK);
    // A plain BEGIN takes no lock in SQLite; the SELECT starts the read that keeps the file in WAL
    // mode.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA journal_mode=WAL; BEGIN; SELECT COUNT(*) FROM Cari_Hareket", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        DbUnitOfWork u(vergi_, {cariPath_});
        DbStatus st;
        EXPECT_FALSE(u.begin(&st));
        EXPECT_EQ(st.code, qx::DbBusy);
        EXPECT_TRUE(st.message.contains(QStringLiteral("WAL"))) << st.message.toStdString();
        EXPECT_EQ(vergi_->depth(), 0);
    }
    // Closing the handle ends its open read transaction, and the next unit can then change the
    // journal mode.
    sqlite3_close(other);
    DbUnitOfWork u(vergi_, {cariPath_});
    DbStatus st;
    ASSERT_TRUE(u.begin(&st)) << st.message.toStdString();
    post(u, 1);
    ASSERT_TRUE(u.commit(&st)) << st.message.toStdString();
    EXPECT_EQ(contents(), QStringLiteral("1 / 0;1"));
    // A missing -wal file beside the database shows that it went back to the rollback journal.
    EXPECT_FALSE(QFileInfo::exists(cariPath_ + QStringLiteral("-wal")));
}

QUXOR_ENGINE_SUITE(UnitOfWorkTest);

}  // namespace
