// Process, network and shell helpers, the single-instance guard and the
// check of data-root paths.
#include "quxor/core/PathCheck.h"
#include "quxor/core/SingleInstance.h"
#include "quxor/core/mdlPing.h"
#include "quxor/core/mdlProcess.h"
#include "quxor/core/mdlShellExecute.h"
#include "quxor/core/mdlWSH.h"

#include "common/helpers/MdlReg.h"
#include "testing/TempDirTest.h"
#include "testing/fakes/FakeTcpPeer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtNetwork/QTcpServer>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using quxor::testing::TempDirTest;

// Counts are compared with "at least 1" because other copies of the test program may be running at
// the same time.
TEST(ProcessTest, CountsProcessesByExecutableNameWithoutExeOrCase)
{
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    EXPECT_GE(mdlProcess::countByName(self), 1);
    EXPECT_GE(mdlProcess::countByName(self.toUpper() + QStringLiteral(".exe")), 1);
    EXPECT_EQ(mdlProcess::countByName(QStringLiteral("quxor_no_such_program")), 0);
    // An empty name matches nothing rather than every process.
    EXPECT_EQ(mdlProcess::countByName(QString()), 0);
    // Of one installation: the folder of the program file.
    const QString folder = QCoreApplication::applicationDirPath();
    EXPECT_GE(mdlProcess::countByName(self, folder), 1);
    // The same folder written with a detour: for /a/b this is /a/b/../b. It must be resolved
    // before it is compared.
    EXPECT_GE(mdlProcess::countByName(self, folder + QStringLiteral("/../") + QFileInfo(folder).fileName()), 1);
    EXPECT_EQ(mdlProcess::countByName(self, QDir::tempPath()), 0);
    // A folder that does not exist gives 0; it must not be treated like a missing folder argument,
    // which counts copies from everywhere.
    EXPECT_EQ(mdlProcess::countByName(self, folder + QStringLiteral("/no_such_folder")), 0);
}

TEST(ProcessTest, AnEndedChildNotYetReapedPassesForNoProgram)
{
    // A zombie's program can no longer be read; it must not pass for a copy
    // running from some other folder (the updater would then wait for it).
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::prctl(PR_SET_NAME, "qxzombie", 0, 0, 0);
        ::_exit(0);
    }
    // Waits at most 200 times 5 ms, about a second, until the kernel shows state Z behind the
    // bracketed name. The child stays in that state because nobody has waited for it yet.
    for (int i = 0; i < 200; ++i) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(child));
        if (stat.open(QIODevice::ReadOnly) && stat.readAll().contains(") Z "))
            break;
        ::usleep(5000);
    }
    EXPECT_EQ(mdlProcess::countByName(QStringLiteral("qxzombie"), QDir::tempPath()), 0);
    // Collecting the child has to come after the count, since it removes the process entry that
    // the test is about.
    int status = 0;
    ::waitpid(child, &status, 0);
}

TEST(ProcessTest, SessionEndLeavesOtherProgramsAndUnmarkedRunsAlone)
{
    // Without a mark there is no session to end, so the call must end nothing.
    mdlProcess::setInstanceMark(QString());
    EXPECT_EQ(mdlProcess::endSessionProcesses(), 0);
    // A started program of another file carries the mark but is not ours.
    mdlProcess::setInstanceMark(QStringLiteral("test-mark"));
    // The 30 seconds are far longer than the test needs, so the program ends early only if
    // somebody ends it.
    QProcess sleeper;
    sleeper.start(QStringLiteral("/bin/sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(sleeper.waitForStarted());
    EXPECT_EQ(mdlProcess::endSessionProcesses(), 0);
    EXPECT_EQ(sleeper.state(), QProcess::Running);
    sleeper.kill();
    // Waits for the end so that the QProcess is not destroyed with its program still running.
    sleeper.waitForFinished();
    // The mark belongs to the whole test process; left in place it would carry over into later
    // tests.
    mdlProcess::setInstanceMark(QString());
}

TEST(PingTest, TargetsStripSchemeAndWwwAndKeepAPort)
{
    const struct {
        const char *text, *host;
        int port;
    } cases[] = {
        {"https://www.example.com", "example.com", 443},
        {"http://www.example.com:8080/yol/sayfa", "example.com", 8080},
        {"HTTP://WWW.Example.com", "Example.com", 80},
        {"www.example.com", "example.com", 80},
        {"10.1.2.3", "10.1.2.3", 80},
        {"10.1.2.3:9517", "10.1.2.3", 9517},
    };
    for (const auto &c : cases) {
        const mdlPing::Target t = mdlPing::pingTarget(QString::fromLatin1(c.text));
        EXPECT_EQ(t.host, QString::fromLatin1(c.host)) << c.text;
        EXPECT_EQ(t.port, c.port) << c.text;
    }
}

TEST(PingTest, AnswersTrueOnlyWhenTheHostAcceptsAConnection)
{
    quxor::testing::FakeTcpPeer peer;
    ASSERT_TRUE(peer.start());
    EXPECT_TRUE(mdlPing::Ping(QStringLiteral("127.0.0.1:%1").arg(peer.port()), 2000));
    // Listening first makes the system hand out a free port number; once closed, nobody answers
    // there, so the connection is refused without guessing at an unused port.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    EXPECT_FALSE(mdlPing::Ping(QStringLiteral("127.0.0.1:%1").arg(port), 500));
    // The ending .invalid is reserved and never resolves, so this tests a failed name lookup
    // without depending on a real host.
    EXPECT_FALSE(mdlPing::Ping(QStringLiteral("http://www.no-such-host.invalid"), 500));
    EXPECT_FALSE(mdlPing::Ping(QString(), 500));
}

class ShellTest : public TempDirTest
{
};

TEST_F(ShellTest, ProgramsGetTheirArgumentsWithoutAShell)
{
    // The window style 5 has no effect; the result is the program's own exit code.
    EXPECT_EQ(mdlWSH::puRun_lng(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 3")}, 5, true), 3);
    // Blanks, quotes and separators stay inside the one argument.
    const QString odd = path(QStringLiteral("a b;touch pwned'x"));
    EXPECT_EQ(mdlWSH::puRun_lng(QStringLiteral("/usr/bin/touch"), {odd}, 1, true), 0);
    EXPECT_TRUE(QFileInfo::exists(odd));
    // A shell would have cut the path at the ";" and run the rest as a second command in the
    // current folder; this file would be its trace.
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(QStringLiteral("pwned'x"))));
    const QString quoted = path(QStringLiteral("c d"));
    EXPECT_EQ(mdlWSH::puRunCommand_lng(QStringLiteral("/usr/bin/touch \"%1\"").arg(quoted), 0, true), 0);
    EXPECT_TRUE(QFileInfo::exists(quoted));
    // Split without a shell, "&&", "touch" and "x" are only further arguments of /bin/sh, which
    // runs "exit 4" and ignores them.
    EXPECT_EQ(mdlWSH::puRunCommand_lng(QStringLiteral("/bin/sh -c \"exit 4\" && touch x"), 0, true), 4);
    // A program that cannot start is no success.
    EXPECT_EQ(mdlWSH::puRun_lng(path(QStringLiteral("missing")), {}, 0, true), -1);
    // Even without waiting a failed start is reported; 0 would read as started.
    EXPECT_EQ(mdlWSH::puRun_lng(path(QStringLiteral("missing")), {}, 0, false), -1);
    EXPECT_EQ(mdlWSH::puRunCommand_lng(QString(), 0, true), -1);
    // The command is put in quotes behind the prefix, giving /bin/sh -c "exit 6", so "exit 6"
    // arrives as one argument. Unquoted, the shell would get only "exit" as its command.
    EXPECT_EQ(mdlShellExecute::puRunWait_lng(QStringLiteral("exit 6"), QStringLiteral("/bin/sh -c")), 6);
}

TEST_F(ShellTest, RegistryPathsNeedAHiveName)
{
    // Moves the settings store into the test's temporary folder, so nothing is written to the real
    // settings; the empty folder at the end undoes this.
    MdlReg::setStoreFolder(path(QStringLiteral("settings")));
    const QStringList names{"HKEY_CURRENT_USER\\", "HKEY_LOCAL_MACHINE\\", "HKEY_CLASSES_ROOT\\", "HKEY_USERS\\",
                            "HKEY_CURRENT_CONFIG\\"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(mdlWSH::gf_str_RootName(i), names.at(i));
    EXPECT_EQ(mdlWSH::gf_str_RootName(5), QString());
    // The path begins with SOFTWARE, which is no hive name, so the default comes back without a
    // look into the store.
    EXPECT_EQ(mdlWSH::gf_str_RegRead(QStringLiteral("SOFTWARE\\QUXOR\\Deger"), QStringLiteral("yok")),
              QStringLiteral("yok"));
    // Written by root number 1 and read by the short name HKLM: both have to lead to the same hive
    // and key.
    mdlWSH::prRegWrite(1, QStringLiteral("SOFTWARE\\QUXOR\\Deger"), QStringLiteral("var"));
    EXPECT_EQ(mdlWSH::gf_str_RegRead(QStringLiteral("HKLM\\SOFTWARE\\QUXOR\\Deger"), QStringLiteral("yok")),
              QStringLiteral("var"));
    EXPECT_TRUE(mdlWSH::gf_bln_RegExists(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\QUXOR\\Deger")));
    mdlWSH::prRegDelete(1, QStringLiteral("SOFTWARE\\QUXOR\\Deger"));
    // Write and delete reach the store by different MdlReg calls. This shows that prRegDelete,
    // with the settings root set aside, hits the very value that prRegWrite stored.
    EXPECT_EQ(mdlWSH::gf_str_RegReadRoot(1, QStringLiteral("SOFTWARE\\QUXOR\\Deger"), QStringLiteral("yok")),
              QStringLiteral("yok"));
    EXPECT_FALSE(mdlWSH::gf_bln_RegExists(QStringLiteral("HKLM\\SOFTWARE\\QUXOR\\Deger")));
    MdlReg::setStoreFolder(QString());
}

TEST_F(ShellTest, BrowserCacheIsClearedOnlyForTheTemporaryFilesFlag)
{
    const QString cache = path(QStringLiteral("cache"));
    writeFile(QStringLiteral("cache/Default/Cache/data_0"), "x");
    mdlShellExecute::setBrowserCacheFolder(cache);
    // Flag 2 asks for something other than temporary files and must leave the folder alone; the
    // same folder then goes with flag 8, including its nested content.
    mdlShellExecute::prIETempClear(2);
    EXPECT_TRUE(QFileInfo::exists(cache));
    mdlShellExecute::prIETempClear(8);
    EXPECT_FALSE(QFileInfo::exists(cache));
    mdlShellExecute::setBrowserCacheFolder(QString());
}

TEST(SingleInstanceTest, SecondStartRaisesTheFirstAndTheLockIsFreedAtTheEnd)
{
    // The process number in the key keeps test runs going on at the same time from taking each
    // other's lock.
    const QString key = QStringLiteral("single-instance-test-%1").arg(QCoreApplication::applicationPid());
    // Held by pointer so that the first instance can be ended in the middle of the test.
    auto first = std::make_unique<SingleInstance>(key);
    int raised = 0;
    QObject::connect(first.get(), &SingleInstance::raiseRequested, [&raised]() { ++raised; });
    ASSERT_TRUE(first->acquire());
    // Another key is another lock; both can be held in one process.
    SingleInstance other(key + QStringLiteral("-other"));
    EXPECT_TRUE(other.acquire());
    {
        // The failed acquire is also what tells the first instance to come forward. The second may
        // be gone before the message is handled, hence the block.
        SingleInstance second(key);
        EXPECT_FALSE(second.acquire());
        EXPECT_FALSE(second.isPrimary());
    }
    // The request arrives through the event loop, so the test has to let it run, for 3 seconds at
    // most.
    EXPECT_TRUE(quxor::testing::spinUntil([&raised]() { return raised == 1; }, 3000));
    // Ending the first instance must free the lock at once, or no later start could become the
    // primary one.
    first.reset();
    SingleInstance third(key);
    EXPECT_TRUE(third.acquire());
}

TEST_F(ShellTest, DataRootPathsAreCheckedBeforeUse)
{
    using PathCheck::RootUse;
    // The _data folder inside is what makes "veri" pass as an existing root; "bos" is empty and
    // "dolu" holds only a foreign file.
    QDir().mkpath(path(QStringLiteral("veri/_data")));
    QDir().mkpath(path(QStringLiteral("bos")));
    QDir().mkpath(path(QStringLiteral("dolu")));
    QFile stray(path(QStringLiteral("dolu/not.txt")));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.close();
    // A plain name that is a link into the system.
    ASSERT_TRUE(QFile::link(QStringLiteral("/etc"), path(QStringLiteral("sistem"))));
    // An accepted path comes back with exactly one closing slash, whether or not it was given with
    // one. Relative paths, "..", line breaks and missing folders are refused for any use:
    // "veri/../veri" fails although it leads to a good root. The link "sistem" has a harmless name
    // and is refused for its target, so links must be followed before the system folders are
    // compared.
    const struct {
        QString root;
        RootUse use;
        QString taken;  // "" refused
    } cases[] = {
        {path(QStringLiteral("veri")), RootUse::Existing, path(QStringLiteral("veri/"))},
        {path(QStringLiteral("veri/")), RootUse::Existing, path(QStringLiteral("veri/"))},
        {path(QStringLiteral("veri")), RootUse::NewInstallation, path(QStringLiteral("veri/"))},
        // An empty folder only for a new installation; other files never.
        {path(QStringLiteral("bos")), RootUse::NewInstallation, path(QStringLiteral("bos/"))},
        {path(QStringLiteral("bos")), RootUse::Existing, QString()},
        {path(QStringLiteral("dolu")), RootUse::NewInstallation, QString()},
        {path(QStringLiteral("dolu")), RootUse::Existing, QString()},
        {QString(), RootUse::NewInstallation, QString()},
        {QStringLiteral("veri"), RootUse::NewInstallation, QString()},
        {path(QStringLiteral("veri/../veri")), RootUse::NewInstallation, QString()},
        {path(QStringLiteral("yok")), RootUse::NewInstallation, QString()},
        {path(QStringLiteral("ve\nri")), RootUse::NewInstallation, QString()},
        // System folders, whatever they hold.
        {QStringLiteral("/"), RootUse::NewInstallation, QString()},
        {QStringLiteral("/etc"), RootUse::NewInstallation, QString()},
        {QStringLiteral("/etc/"), RootUse::Existing, QString()},
        {QStringLiteral("/root"), RootUse::NewInstallation, QString()},
        {QStringLiteral("/proc/self"), RootUse::NewInstallation, QString()},
        {QStringLiteral("/proc"), RootUse::NewInstallation, QString()},
        {QStringLiteral("/usr/share"), RootUse::NewInstallation, QString()},
        {QDir::homePath(), RootUse::NewInstallation, QString()},
        {path(QStringLiteral("sistem")), RootUse::NewInstallation, QString()},
    };
    for (const auto &c : cases) {
        QString why;
        EXPECT_EQ(PathCheck::checkDataRoot(c.root, &why, c.use), c.taken) << c.root.toStdString();
        // The reason is filled exactly when the path is refused, so a caller can show it without a
        // further test.
        EXPECT_EQ(why.isEmpty(), !c.taken.isEmpty()) << c.root.toStdString() << " " << why.toStdString();
    }
    // A folder name is a single path part: blanks and Turkish letters are fine, while an empty
    // name, ".." and both slash kinds could lead to another folder.
    EXPECT_TRUE(PathCheck::isFolderName(QStringLiteral("Ahmet Yılmaz")));
    for (const QString &bad : {QString(), QStringLiteral(".."), QStringLiteral("a/b"), QStringLiteral("a\\b")})
        EXPECT_FALSE(PathCheck::isFolderName(bad)) << bad.toStdString();
}

}  // namespace
