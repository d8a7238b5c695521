#include "common/data/broker/mdlQuxorDB.h"
#include "common/services/MdlQuxorGenel_Locks.h"
#include "ServicesDbSupport.h"

#include <QtCore/QDate>
#include <QtCore/QProcess>
#include <QtSql/QSqlQuery>

#include <cstdio>

#include <sys/wait.h>
#include <unistd.h>

using namespace MdlQuxorGenel;

namespace {

class RecordLocks : public ServicesDbTest
{
protected:
    qint64 lockRows() { return count(mdlQuxorDB::puCn_ado(5), QStringLiteral("SELECT COUNT(*) FROM PRM_Lock")); }
    void as(const char *user) { APP_UserNameAta(QString::fromUtf8(user)); }
};

TEST_P(RecordLocks, SecondUserIsRefusedWithTheHoldersName)
{
    as("Ali");
    EXPECT_EQ(LockCheck(42), QString());
    EXPECT_EQ(LockSave(42), QString()) << "taken";
    EXPECT_EQ(LockCheck(42), QStringLiteral("Ali")) << "the holder may be the asking user";
    // Her own second take (a second window, a lock her ended program left)
    // is hers, never refused as held by herself.
    EXPECT_EQ(LockTake(42).state, LockAnswer::Taken);
    EXPECT_EQ(LockSave(42), QString());
    EXPECT_EQ(lockRows(), 1);

    as("Veli");
    EXPECT_EQ(LockCheck(42), QStringLiteral("Ali"));
    EXPECT_EQ(LockSave(42), QStringLiteral("Ali")) << "refused, with the holder";
    EXPECT_EQ(lockRows(), 1) << "never two rows for one voucher";
    LockDelete(42);
    EXPECT_EQ(LockCheck(42), QStringLiteral("Ali")) << "only the holder releases by identifier";

    // Another year file of the same taxpayer is another voucher.
    choose(3, QStringLiteral("ABC"), 2025);
    EXPECT_EQ(LockSave(42), QString());
    choose(3, QStringLiteral("ABC"), 2024);

    as("Ali");
    LockDelete(42);
    EXPECT_EQ(LockCheck(42), QString());
    EXPECT_EQ(lockRows(), 1);
}

TEST_P(RecordLocks, TheLockRowIsUniqueEvenForDirectWriters)
{
    as("Ali");
    ASSERT_EQ(LockSave(7), QString());
    QString err;
    EXPECT_FALSE(ServiceDb::exec(mdlQuxorDB::puCn_ado(5),
                                 QStringLiteral("INSERT INTO PRM_Lock ( [MukDir], [MukDos], [Table], [User], [Ref] ) "
                                                "VALUES ( ?, ?, 'MUH_YevmiyeAna', 'Veli', 7 )"),
                                 {mdlQuxorDB::puMukFolder_str(), mdlQuxorDB::puMukDos_str()}, &err));
    EXPECT_EQ(LockCheck(7), QStringLiteral("Ali"));
}

TEST_P(RecordLocks, ReleaseByValueKind)
{
    struct Holder {
        const char *user;
        qint32 ref;
    } holders[] = {{"Ali", 1}, {"Ali", 2}, {"O'Brien", 3}, {"Veli", 4}};
    for (const Holder &h : holders) {
        as(h.user);
        ASSERT_EQ(LockSave(h.ref), QString());
    }
    EXPECT_EQ(LockCheck(3), QStringLiteral("O'Brien")) << "an apostrophe is stored unchanged";
    as("Ali");
    LockDelete(0);
    EXPECT_EQ(lockRows(), 4) << "the integer 0 removes nothing";
    LockDelete(1.0);
    LockDelete(QVariant(QDate(2024, 1, 1)));
    EXPECT_EQ(lockRows(), 4) << "other kinds remove nothing";
    LockDelete(qint16(1));
    EXPECT_EQ(lockRows(), 3);
    // An identifier read back from the lock table is a 64-bit integer.
    const QVariant stored = ServiceDb::value(mdlQuxorDB::puCn_ado(5), QStringLiteral("SELECT [Ref] FROM PRM_Lock WHERE [Ref] = 2"));
    LockDelete(qint64(stored.toLongLong()));
    EXPECT_EQ(LockCheck(2), QString());
    EXPECT_EQ(lockRows(), 2);
    as("Veli");
    LockDelete(qint64(1) << 40);
    EXPECT_EQ(lockRows(), 2) << "a number outside the identifier range matches nothing";
    as("Ali");
    LockDelete(QStringLiteral("O'Brien"));
    EXPECT_EQ(LockCheck(3), QString());
    EXPECT_EQ(lockRows(), 1);
    LockDelete();
    EXPECT_EQ(lockRows(), 0) << "no value clears the table";
}

TEST_P(RecordLocks, SingleUserModeNeitherTakesNorSees)
{
    as("Ali");
    ASSERT_EQ(LockSave(5), QString());
    puCalismaModuAta(1);
    as("Veli");
    EXPECT_EQ(LockCheck(5), QString()) << "rows exist, yet the test finds the voucher free";
    EXPECT_EQ(LockSave(6), QString());
    puCalismaModuAta(0);
    EXPECT_EQ(LockCheck(6), QString()) << "single-user mode wrote nothing";
    EXPECT_EQ(LockSave(0), QString());
    EXPECT_EQ(lockRows(), 1) << "a new voucher takes no lock";

    // Releasing does nothing either: the rows belong to the network's users.
    puCalismaModuAta(1);
    LockDelete();
    LockDelete(QStringLiteral("Ali"));
    LockDelete(5);
    puCalismaModuAta(0);
    EXPECT_EQ(lockRows(), 1);
    EXPECT_EQ(LockCheck(5), QStringLiteral("Ali"));
}

TEST_P(RecordLocks, AnUnreadableLockDatabaseIsNeverFree)
{
    as("Ali");
    ASSERT_EQ(LockSave(5), QString());
    ASSERT_TRUE(ServiceDb::execEngine(mdlQuxorDB::puCn_ado(5), QStringLiteral("DROP TABLE \"PRM_Lock\"")));
    EXPECT_EQ(LockCheck(5), lockFailureText());
    EXPECT_FALSE(lockFailureText().isEmpty()) << "a caller testing for \"\" stops";
    EXPECT_EQ(LockLookup(5).state, LockAnswer::Failed);
    EXPECT_EQ(LockSave(6), lockFailureText());
    EXPECT_EQ(LockTake(6).state, LockAnswer::Failed);
}

// The insert finds no row in its way yet writes nothing, as when the holder
// lets go between the insert and the holder lookup: never "taken".
TEST_P(RecordLocks, AnInsertThatWritesNothingIsAFailureNotATakenLock)
{
    as("Ali");
    const ServiceDb::Connection cn = mdlQuxorDB::puCn_ado(5);
    ASSERT_TRUE(ServiceDb::execEngine(
        cn, GetParam() == qx::DbEngine::Postgres
                ? QStringLiteral("CREATE RULE \"swallow\" AS ON INSERT TO \"PRM_Lock\" DO INSTEAD NOTHING")
                : QStringLiteral("CREATE TRIGGER \"swallow\" BEFORE INSERT ON \"PRM_Lock\" BEGIN SELECT RAISE(IGNORE); END")));
    EXPECT_EQ(LockSave(9), lockFailureText());
    const LockAnswer a = LockTake(9);
    EXPECT_EQ(a.state, LockAnswer::Failed);
    EXPECT_FALSE(a.error.isEmpty());
    EXPECT_EQ(LockLookup(9).state, LockAnswer::Free);
    EXPECT_EQ(lockRows(), 0);
}

TEST_P(RecordLocks, AnswersSayTakenHeldOrFree)
{
    as("Ali");
    EXPECT_EQ(LockLookup(3).state, LockAnswer::Free);
    EXPECT_EQ(LockTake(3).state, LockAnswer::Taken);
    as("Veli");
    const LockAnswer held = LockTake(3);
    EXPECT_EQ(held.state, LockAnswer::Held);
    EXPECT_EQ(held.holder, QStringLiteral("Ali"));
    EXPECT_EQ(LockLookup(3).holder, QStringLiteral("Ali"));
    EXPECT_EQ(LockTake(0).state, LockAnswer::Taken) << "nothing to take";

    // Another workstation's session: its lock and its release are seen at once.
    qx::DbStatus st;
    const qx::DbConnectionPtr other = qx::DbConnection::open(mdlQuxorDB::puLockFile_str(), GetParam(), &st);
    ASSERT_TRUE(other) << st.message.toStdString();
    run(other, QStringLiteral("INSERT INTO PRM_Lock ( [MukDir], [MukDos], [Table], [User], [Ref] ) VALUES ( ?, ?, 'MUH_YevmiyeAna', 'Can', 4 )"),
        {mdlQuxorDB::puMukFolder_str(), mdlQuxorDB::puMukDos_str()});
    EXPECT_EQ(LockCheck(4), QStringLiteral("Can"));
    run(other, QStringLiteral("DELETE FROM PRM_Lock WHERE [Ref] = 4"));
    EXPECT_EQ(LockCheck(4), QString());
    EXPECT_EQ(LockSave(4), QString());
    other->close();
}

// A lock file of an older version: no key, doubled rows, the same voucher
// number in another taxpayer's folder.
TEST_P(RecordLocks, LegacyDoubledRowsAreReducedToOnePerLock)
{
    const QString dir = mdlQuxorDB::puMukFolder_str(), dos = mdlQuxorDB::puMukDos_str();
    {
        const ServiceDb::Connection cn = mdlQuxorDB::puCn_ado(5);
        run(cn, QStringLiteral("DROP TABLE PRM_Lock"));
        table(cn, QStringLiteral("PRM_Lock"),
              QStringLiteral("MukDir TXT(255), MukDos TXT(64), [Table] TXT(64), User TXT(100), Ref LNG"));
        const QString insert = QStringLiteral(
            "INSERT INTO PRM_Lock ( [MukDir], [MukDos], [Table], [User], [Ref] ) VALUES ( ?, ?, 'MUH_YevmiyeAna', ?, ? )");
        const QString ali = QStringLiteral("Ali");
        const QVariantList rows[] = {{dir, dos, ali, 5}, {dir, dos, ali, 5}, {QStringLiteral("XYZ.muh"), dos, QStringLiteral("Veli"), 5},
                                     {dir, dos, ali, 6}, {dir, QStringLiteral("2025muh.wdb"), QStringLiteral("Can"), 5}};
        for (const QVariantList &r : rows)
            run(cn, insert, r);
        mdlQuxorDB::shutdown();   // the next run finds the file as it is
    }
    EXPECT_EQ(LockCheck(5), QStringLiteral("Ali"));
    EXPECT_EQ(lockRows(), 4) << "only the doubled row went";
    EXPECT_EQ(count(mdlQuxorDB::puCn_ado(5),
                    QStringLiteral("SELECT COUNT(*) FROM PRM_Lock WHERE [Ref] = 5 AND [MukDir] = 'XYZ.muh'")),
              1)
        << "another taxpayer's lock on the same number stays";
    const QString indexes = GetParam() == qx::DbEngine::Postgres
        ? QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE tablename = 'PRM_Lock' AND schemaname = current_schema()")
        : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'PRM_Lock'");
    {
        QSqlQuery q(mdlQuxorDB::puCn_ado(5)->database());
        ASSERT_TRUE(q.exec(indexes) && q.next());
        EXPECT_EQ(q.value(0).toInt(), 1) << "one unique key, from the master schema";
    }
    as("Veli");
    EXPECT_EQ(LockSave(5), QStringLiteral("Ali")) << "the key guards the lock";
}

// Every voucher opening asks: the lock database is made ready once per run.
TEST_P(RecordLocks, TheLockDatabaseIsRepairedOncePerRun)
{
    as("Ali");
    ASSERT_EQ(LockCheck(1), QString());
    const auto indexes = [&]() {
        QSqlQuery q(mdlQuxorDB::puCn_ado(5)->database());
        const QString sql = GetParam() == qx::DbEngine::Postgres
            ? QStringLiteral("SELECT indexname FROM pg_indexes WHERE tablename = 'PRM_Lock' AND schemaname = current_schema()")
            : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'PRM_Lock'");
        QStringList names;
        if (q.exec(sql)) {
            while (q.next())
                names << q.value(0).toString();
        }
        return names;
    };
    ASSERT_EQ(indexes(), QStringList{QStringLiteral("ix_prm_lock")});
    // An older version's own key in place of the master schema's.
    ASSERT_TRUE(ServiceDb::execEngine(mdlQuxorDB::puCn_ado(5), QStringLiteral("DROP INDEX \"ix_prm_lock\"")));
    ASSERT_TRUE(ServiceDb::execEngine(mdlQuxorDB::puCn_ado(5),
                                      QStringLiteral("CREATE UNIQUE INDEX \"PRM_Lock_Identity\" ON \"PRM_Lock\" "
                                                     "( \"MukDir\", \"MukDos\", \"Table\", \"Ref\" )")));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(LockCheck(1), QString());
    EXPECT_EQ(indexes(), QStringList{QStringLiteral("PRM_Lock_Identity")}) << "not repaired on every call";
    mdlQuxorDB::shutdown();
    EXPECT_EQ(LockCheck(1), QString());
    EXPECT_EQ(indexes(), QStringList{QStringLiteral("ix_prm_lock")}) << "the next run keeps the master schema's key only";
}

// The holder is the user on one workstation in one program: the same name
// elsewhere is refused and named with its workstation, the same program
// takes it again (a second window), a program of this workstation that
// ended leaves a lock the next taker frees, and a row of an older version
// keeps naming only its user.
TEST_P(RecordLocks, TheHolderIsTheUserOnOneWorkstationInOneProgram)
{
    struct Reset {
        ~Reset() { setLockWorkstation(QString()); }
    } reset;
    QProcess ended;
    ended.start(QStringLiteral("/bin/true"), {});
    ASSERT_TRUE(ended.waitForFinished(10000));
    const QString endedProgram = QStringLiteral("%1.1").arg(ended.processId() ? ended.processId() : 999999);
    const QString liveProgram = QStringLiteral("%1.").arg(qint64(::getppid()));
    struct Case {
        const char *name;
        const char *user, *workstation, *program;  // the row in place (program: "live", "ended", "" none, "mine")
        const char *asUser, *asWorkstation;
        LockAnswer::State state;
        const char *refusal;  // LockSave's text: "" taken
    };
    const Case cases[] = {
        {"the same user on another workstation", "Ali", "PC-1", "mine", "Ali", "PC-2", LockAnswer::Held, "Ali (PC-1)"},
        {"another user on another workstation", "Veli", "PC-1", "mine", "Ali", "PC-2", LockAnswer::Held, "Veli (PC-1)"},
        {"the same program again", "Ali", "PC-1", "mine", "Ali", "PC-1", LockAnswer::Taken, ""},
        {"another running program here", "Ali", "PC-1", "live", "Ali", "PC-1", LockAnswer::Held, "Ali"},
        {"a program here that ended", "Veli", "PC-1", "ended", "Ali", "PC-1", LockAnswer::Taken, ""},
        {"a program elsewhere that ended", "Ali", "PC-2", "ended", "Ali", "PC-1", LockAnswer::Held, "Ali (PC-2)"},
        {"her row of an older version", "Ali", "", "", "Ali", "PC-1", LockAnswer::Taken, ""},
        {"his row of an older version", "Veli", "", "", "Ali", "PC-1", LockAnswer::Held, "Veli"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A lock file is opened afresh by every lock operation.
        const ServiceDb::Connection cn = mdlQuxorDB::puCn_ado(5);
        ASSERT_TRUE(ServiceDb::exec(cn, QStringLiteral("DELETE FROM PRM_Lock")));
        const QString prog = QString::fromUtf8(c.program);
        const QVariant program = prog == "mine"    ? QVariant(lockProgram())
                                 : prog == "live"  ? QVariant(liveProgram)
                                 : prog == "ended" ? QVariant(endedProgram)
                                                   : QVariant(QMetaType(QMetaType::QString));
        const QString ws = QString::fromUtf8(c.workstation);
        ASSERT_TRUE(ServiceDb::exec(cn,
                                    QStringLiteral("INSERT INTO PRM_Lock ( [MukDir], [MukDos], [Table], [User], [Ref], "
                                                   "[Workstation], [Program] ) VALUES ( ?, ?, 'MUH_YevmiyeAna', ?, 42, ?, ? )"),
                                    {mdlQuxorDB::puMukFolder_str(), mdlQuxorDB::puMukDos_str(), QString::fromUtf8(c.user),
                                     ws.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(ws), program}));
        as(c.asUser);
        setLockWorkstation(QString::fromUtf8(c.asWorkstation));
        const LockAnswer a = LockTake(42);
        EXPECT_EQ(a.state, c.state) << a.error.toStdString();
        if (c.state == LockAnswer::Held) {
            EXPECT_EQ(LockSave(42), QString::fromUtf8(c.refusal));
            EXPECT_EQ(LockCheck(42), QString::fromUtf8(c.refusal));
            // Her release by identifier never removes a lock she did not take here.
            LockDelete(42);
        }
        EXPECT_EQ(lockRows(), 1);
        if (c.state == LockAnswer::Taken) {
            LockDelete(42);
            EXPECT_EQ(lockRows(), 0) << "a released lock leaves no row";
        }
    }
}

// Two programs taking and releasing one lock as fast as they can: each
// answer is taken or held (by the other), never a failure, and a release
// leaves no row behind. The insert that meets the other's row is the
// contention case that is tried again.
TEST_P(RecordLocks, TwoProgramsContendingForOneLockAreNeverAnsweredWithAFailure)
{
    as("Ali");
    ASSERT_EQ(LockTake(1).state, LockAnswer::Taken);  // the lock file made and repaired here, once
    LockDelete(1);
    mdlQuxorDB::APP_DBClose(0);  // no SQLite handle may cross the fork
    const auto contend = [](const char *user) -> pid_t {
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid != 0)
            return pid;
        APP_UserNameAta(QString::fromUtf8(user));
        int failures = 0, taken = 0;
        for (int i = 0; i < 150; ++i) {
            const LockAnswer a = LockTake(7);
            if (a.state == LockAnswer::Failed) {
                if (failures++ == 0)
                    std::fprintf(stderr, "%s: %s\n", user, qPrintable(a.error));
            } else if (a.state == LockAnswer::Taken) {
                ++taken;
                LockDelete(7);
            }
        }
        // 0 when every answer was one; 1 a failure; 2 the lock never once taken.
        ::_exit(failures > 0 ? 1 : taken == 0 ? 2 : 0);
    };
    const pid_t first = contend("Ali"), second = contend("Veli");
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    for (const pid_t pid : {first, second}) {
        int ws = 0;
        ASSERT_EQ(::waitpid(pid, &ws, 0), pid);
        ASSERT_TRUE(WIFEXITED(ws));
        EXPECT_EQ(WEXITSTATUS(ws), 0);
    }
    EXPECT_EQ(lockRows(), 0);
}

QUXOR_ENGINE_SUITE(RecordLocks);

}  // namespace
