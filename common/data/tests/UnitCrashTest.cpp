// A unit of work over two files whose process dies inside commit(): after
// the restart both files hold the unit's rows, or neither does.
//
// A child process of this test binary runs the unit. On SQLite the child
// routes every file through a small VFS that kills the process just before
// the N-th write, truncate, sync or delete of the commit, so that every step
// of the commit's file protocol is hit in turn; on PostgreSQL a thread of the
// child kills it after a random delay while it commits unit after unit.
#include "DataFixture.h"

#include "common/data/DbUnitOfWork.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>
#include <QtCore/QRandomGenerator>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <iostream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

using namespace datatest;
using qx::DbUnitOfWork;

namespace {

// ------------------------------------------------------------ killing VFS

std::atomic<int> ucCountdown{-1};  // < 0: not armed
sqlite3_vfs *ucReal = nullptr;
sqlite3_vfs ucVfs;
sqlite3_io_methods ucMethods;

struct UcFile
{
    sqlite3_file base;
    sqlite3_file *real;
};

void ucStep()
{
    if (ucCountdown.load() < 0)
        return;
    if (ucCountdown.fetch_sub(1) == 1)
        std::raise(SIGKILL);
}

sqlite3_file *ucRealOf(sqlite3_file *f) { return reinterpret_cast<UcFile *>(f)->real; }

int ucClose(sqlite3_file *f)
{
    sqlite3_file *r = ucRealOf(f);
    const int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
    r->pMethods = nullptr;
    return rc;
}
int ucRead(sqlite3_file *f, void *p, int n, sqlite3_int64 o) { return ucRealOf(f)->pMethods->xRead(ucRealOf(f), p, n, o); }
int ucWrite(sqlite3_file *f, const void *p, int n, sqlite3_int64 o)
{
    ucStep();
    return ucRealOf(f)->pMethods->xWrite(ucRealOf(f), p, n, o);
}
int ucTruncate(sqlite3_file *f, sqlite3_int64 s)
{
    ucStep();
    return ucRealOf(f)->pMethods->xTruncate(ucRealOf(f), s);
}
// A killed process loses nothing the kernel has already taken, so a sync
// is a step of the protocol here but need not wait for the disk.
int ucSync(sqlite3_file *, int)
{
    ucStep();
    return SQLITE_OK;
}
int ucFileSize(sqlite3_file *f, sqlite3_int64 *s) { return ucRealOf(f)->pMethods->xFileSize(ucRealOf(f), s); }
int ucLock(sqlite3_file *f, int l) { return ucRealOf(f)->pMethods->xLock(ucRealOf(f), l); }
int ucUnlock(sqlite3_file *f, int l) { return ucRealOf(f)->pMethods->xUnlock(ucRealOf(f), l); }
int ucCheck(sqlite3_file *f, int *out) { return ucRealOf(f)->pMethods->xCheckReservedLock(ucRealOf(f), out); }
int ucControl(sqlite3_file *f, int op, void *arg) { return ucRealOf(f)->pMethods->xFileControl(ucRealOf(f), op, arg); }
int ucSector(sqlite3_file *f) { return ucRealOf(f)->pMethods->xSectorSize(ucRealOf(f)); }
int ucDevice(sqlite3_file *f) { return ucRealOf(f)->pMethods->xDeviceCharacteristics(ucRealOf(f)); }
int ucShmMap(sqlite3_file *f, int pg, int sz, int ext, void volatile **pp)
{
    return ucRealOf(f)->pMethods->xShmMap(ucRealOf(f), pg, sz, ext, pp);
}
int ucShmLock(sqlite3_file *f, int off, int n, int flags) { return ucRealOf(f)->pMethods->xShmLock(ucRealOf(f), off, n, flags); }
void ucShmBarrier(sqlite3_file *f) { ucRealOf(f)->pMethods->xShmBarrier(ucRealOf(f)); }
int ucShmUnmap(sqlite3_file *f, int del) { return ucRealOf(f)->pMethods->xShmUnmap(ucRealOf(f), del); }
int ucFetch(sqlite3_file *f, sqlite3_int64 o, int n, void **pp) { return ucRealOf(f)->pMethods->xFetch(ucRealOf(f), o, n, pp); }
int ucUnfetch(sqlite3_file *f, sqlite3_int64 o, void *p) { return ucRealOf(f)->pMethods->xUnfetch(ucRealOf(f), o, p); }

int ucOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags)
{
    UcFile *uf = reinterpret_cast<UcFile *>(f);
    uf->real = reinterpret_cast<sqlite3_file *>(uf + 1);
    uf->real->pMethods = nullptr;
    const int rc = ucReal->xOpen(ucReal, name, uf->real, flags, outFlags);
    f->pMethods = uf->real->pMethods ? &ucMethods : nullptr;
    return rc;
}

int ucDelete(sqlite3_vfs *, const char *name, int)
{
    ucStep();
    return ucReal->xDelete(ucReal, name, 0);  // no disk wait, as for syncs
}

// Makes the killing VFS the default of this process.
void ucInstall()
{
    ucReal = sqlite3_vfs_find(nullptr);
    ucVfs = *ucReal;  // the other calls go straight to the real one
    ucVfs.zName = "qx_kill";
    ucVfs.szOsFile = int(sizeof(UcFile)) + ucReal->szOsFile;
    ucVfs.xOpen = ucOpen;
    ucVfs.xDelete = ucDelete;
    ucMethods = sqlite3_io_methods{3,        ucClose,    ucRead,       ucWrite,   ucTruncate,   ucSync,
                                   ucFileSize, ucLock,   ucUnlock,     ucCheck,   ucControl,    ucSector,
                                   ucDevice,  ucShmMap,  ucShmLock,    ucShmBarrier, ucShmUnmap, ucFetch,
                                   ucUnfetch};
    sqlite3_vfs_register(&ucVfs, 1);
}

// ------------------------------------------------------------ the two files

const char *ucEnvA = "QX_UOW_CRASH_A";

// The highest unit number in a file, -1 when it cannot be read.
qint64 ucHighest(const DbConnectionPtr &cn)
{
    QSqlQuery q;
    DbStatus st;
    if (!cn || !cn->exec(QStringLiteral("SELECT MAX(N) FROM Hareket"), {}, &st, qx::ErrorPolicy::Report, &q) || !q.next())
        return -1;
    return q.value(0).toLongLong();
}

// One unit: the next number and a few pages of text into both files.
bool ucWriteUnit(DbUnitOfWork &unit, qint64 n)
{
    const QString pad(3000, QChar(u'ş'));
    for (int f = 0; f < 2; ++f)
        for (int i = 0; i < 3; ++i)
            if (!unit.exec(QStringLiteral("INSERT INTO ") + unit.table(f, QStringLiteral("Hareket")) +
                               QStringLiteral(" (N, Metin) VALUES (?, ?)"),
                           {n, pad}))
                return false;
    return true;
}

// One run in a fresh process forked from the child: a unit over both files,
// killed inside its commit. Exit code 0 when the commit ended first. On
// PostgreSQL the kill comes at a random moment below `windowUs`.
[[noreturn]] void ucRunOnce(const QString &a, const QString &b, DbEngine engine, int step, int windowUs)
{
    DbConnectionPtr cn = qx::DbConnection::open(a, engine);
    const qint64 n = ucHighest(cn);
    if (n < 0)
        _exit(2);
    if (engine == DbEngine::Postgres) {
        const int us = int(QRandomGenerator::global()->bounded(windowUs));
        std::thread([us] {
            std::this_thread::sleep_for(std::chrono::microseconds(us));
            std::raise(SIGKILL);
        }).detach();
    }
    for (qint64 k = n + 1;; ++k) {
        DbUnitOfWork unit(cn, {b});
        if (!unit.begin() || !ucWriteUnit(unit, k))
            _exit(3);
        if (engine == DbEngine::Sqlite)
            ucCountdown = step;
        if (!unit.commit())
            _exit(4);
        ucCountdown = -1;
        if (engine == DbEngine::Sqlite)
            _exit(0);
    }
}

class UnitCrashTest : public DataTest
{
};

TEST_P(UnitCrashTest, KilledInsideCommitLeavesBothFilesOrNeither)
{
    const QString a = path(QStringLiteral("vergi.wdb")), b = path(QStringLiteral("cari.wdb"));
    for (const QString &p : {a, b}) {
        DbConnectionPtr cn = qx::DbConnection::create(p, engine_);
        ASSERT_TRUE(cn);
        ASSERT_TRUE(mdlDatabaseAdo::DBCreateTable(cn, QStringLiteral("Hareket"), QStringLiteral("N,LNG|Metin,MEMO")));
        run(cn, QStringLiteral("INSERT INTO Hareket (N, Metin) VALUES (0, '')"));
        cn->close();
    }
    // SQLite: every step of the commit in turn; PostgreSQL: random moments.
    const int wanted = pg() ? 10 : 100;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(ucEnvA), a);
    env.insert(QStringLiteral("QX_UOW_CRASH_B"), b);
    env.insert(QStringLiteral("QX_UOW_CRASH_ENGINE"), pg() ? QStringLiteral("1") : QStringLiteral("0"));
    env.insert(QStringLiteral("QX_UOW_CRASH_KILLS"), QString::number(wanted));
    const qx::PgServerInfo srv = qx::DbConnection::pgServer();
    env.insert(QStringLiteral("QX_UOW_CRASH_PG"), QStringLiteral("%1|%2|%3|%4").arg(srv.host).arg(srv.port).arg(srv.user, srv.database));
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=UnitCrashChild.RunsUnits")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    ASSERT_EQ(child.exitCode(), 0) << out.toStdString();

    // lines "RUN <step> <killed> <highest in a> <highest in b>"
    int kills = 0, runs = 0, steps = 0;
    qint64 last = 0;
    QStringList splits;
    for (const QString &line : out.split(QLatin1Char('\n'))) {
        const QStringList f = line.split(QLatin1Char(' '));
        if (f.size() != 5 || f[0] != QLatin1String("RUN"))
            continue;
        ++runs;
        const int step = f[1].toInt();
        if (f[2] == QLatin1String("1"))
            ++kills;
        else
            steps = std::max(steps, step - 1);
        if (f[3] != f[4])
            splits << QStringLiteral("step %1: %2 / %3").arg(step).arg(f[3], f[4]);
        last = std::max(last, f[3].toLongLong());
    }
    EXPECT_EQ(kills, wanted) << "runs: " << runs << "\n" << out.toStdString();
    EXPECT_EQ(splits.size(), 0) << splits.join(QStringLiteral(", ")).toStdString();
    EXPECT_GT(last, 0) << "no unit was ever committed";
    if (!pg())
        EXPECT_GE(steps, 4) << "the commit was cut at too few places";
}

QUXOR_ENGINE_SUITE(UnitCrashTest);

// The child forks one process per run, so that a run costs a fork rather
// than a start of this program, and checks both files after each.
TEST(UnitCrashChild, RunsUnits)
{
    const QString a = qEnvironmentVariable(ucEnvA), b = qEnvironmentVariable("QX_UOW_CRASH_B");
    if (a.isEmpty())
        GTEST_SKIP() << "runs as a child of the crash test";
    const bool pg = qEnvironmentVariableIntValue("QX_UOW_CRASH_ENGINE") == 1;
    const int wanted = qEnvironmentVariableIntValue("QX_UOW_CRASH_KILLS");
    qx::DbConnection::setDataRoot(QString());
    if (pg) {
        const QStringList p = qEnvironmentVariable("QX_UOW_CRASH_PG").split(QLatin1Char('|'));
        qx::PgServerInfo info;
        info.host = p.value(0);
        info.port = p.value(1).toInt();
        info.user = p.value(2);
        info.database = p.value(3);
        qx::DbConnection::setPgServer(info);
    } else {
        ucInstall();
    }
    const DbEngine engine = pg ? DbEngine::Postgres : DbEngine::Sqlite;
    int kills = 0, step = 1;
    // A loaded machine may not finish a unit inside the first window: the
    // window grows after every run that committed nothing, so units do commit.
    int windowUs = 30000;
    qint64 before = -1;
    for (int runs = 0; kills < wanted && runs < 3 * wanted; ++runs) {
        std::cout.flush();
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
            ucRunOnce(a, b, engine, step, windowUs);
        int ws = 0;
        ASSERT_EQ(waitpid(pid, &ws, 0), pid);
        const bool killed = WIFSIGNALED(ws) && WTERMSIG(ws) == SIGKILL;
        ASSERT_TRUE(killed || (WIFEXITED(ws) && WEXITSTATUS(ws) == 0)) << "run failed: " << ws;
        // Each file recovers on its own at the next open. The server may
        // take a moment to notice that a session's process has gone.
        qint64 ha = -1, hb = -1;
        QString why;
        for (int attempt = 0; attempt < 20 && (ha < 0 || hb < 0); ++attempt) {
            if (attempt > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            DbStatus sa, sb;
            DbConnectionPtr ca = qx::DbConnection::open(a, engine, &sa), cb = qx::DbConnection::open(b, engine, &sb);
            ha = ucHighest(ca);
            hb = ucHighest(cb);
            why = sa.message + QLatin1Char(' ') + sb.message;
        }
        ASSERT_TRUE(ha >= 0 && hb >= 0) << why.toStdString();
        std::cout << "RUN " << step << ' ' << (killed ? 1 : 0) << ' ' << ha << ' ' << hb << std::endl;
        if (pg && ha <= before)
            windowUs = std::min(windowUs * 2, 2000000);
        before = std::max(before, ha);
        if (killed) {
            ++kills;
            ++step;
        } else {
            step = 1;  // the commit ended before the step: every step was taken
        }
    }
}

}  // namespace
