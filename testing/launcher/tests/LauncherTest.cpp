// The test launcher with a probe program: one test process serves many
// tests, and every failure there is decided by a run in a process of its own.
#include "testing/TempDirTest.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

namespace {

// Drives the launcher from outside, as a child process given the probe program, and judges it by
// its exit code, its merged output and the files it leaves under a state directory. Launches
// within one test share that directory, so a later launch can reach the test process an earlier
// one started. A fixture method builds the command and environment and returns an Outcome. The
// tests read process ids and log entries out of that to tell where a probe test really ran.
struct Outcome {
    int exitCode = -1;
    QString out;
};

class Launcher : public quxor::testing::TempDirTest
{
protected:
    // Blocks until the launcher ends and reads the output only then, stderr mixed into stdout. The
    // extra variables are NAME=value strings and go in last, so a caller can set again what is
    // removed here.
    Outcome launch(const QStringList &args, const QStringList &extraEnv = {})
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // An inherited value could switch the test process off for these launches; the last test
        // here does so on purpose with "off".
        env.remove(QStringLiteral("QUXOR_TEST_SERVER"));
        // Its own environment, so its own test processes, apart from CTest's.
        env.insert(QStringLiteral("QUXOR_LAUNCHER_TEST_DIR"), path());
        // Splits at the first '=' only: "A=b=c" gives the name A and the value "b=c".
        for (const QString &kv : extraEnv)
            env.insert(kv.section(QLatin1Char('='), 0, 0), kv.section(QLatin1Char('='), 1));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(QUXOR_LAUNCHER), QStringList{path() + QStringLiteral("/state"), QStringLiteral(QUXOR_PROBE)} + args);
        EXPECT_TRUE(p.waitForFinished(60000));
        Outcome r;
        // A launcher that crashed has no exit code of its own, so it reads as -1, which no test
        // here expects.
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromLocal8Bit(p.readAll());
        return r;
    }
    // Names exactly one test in full, the form a test process serves; a wildcard makes the
    // launcher run the program itself. No probe test is disabled, so the second flag does not
    // change which test runs.
    Outcome one(const char *test, const QStringList &extraEnv = {})
    {
        return launch({QStringLiteral("--gtest_filter=Probe.") + QLatin1String(test), QStringLiteral("--gtest_also_run_disabled_tests")},
                      extraEnv);
    }
    // The digits of the first match: "probe pid 4711" gives "4711". Without such a line the result
    // is empty.
    static QString pidOf(const Outcome &r)
    {
        return QRegularExpression(QStringLiteral("probe pid (\\d+)")).match(r.out).captured(1);
    }
    // A missing log and an empty one both give an empty string, so the tests can take empty as "no
    // test was run again".
    QString runAgainLog()
    {
        QFile f(path() + QStringLiteral("/state/run-again.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

TEST_F(Launcher, OneTestProcessServesTestAfterTestWithTheirOutput)
{
    // The first launch has ended before the second starts, so an equal process id means the test
    // process outlived the launcher that used it first.
    const Outcome a = one("PrintsItsProcess"), b = one("PrintsItsProcess");
    EXPECT_EQ(a.exitCode, 0) << a.out.toStdString();
    EXPECT_EQ(b.exitCode, 0) << b.out.toStdString();
    // Two empty ids would compare equal, so the id has to be there before the comparison means
    // anything.
    ASSERT_FALSE(pidOf(a).isEmpty()) << a.out.toStdString();
    EXPECT_EQ(pidOf(a), pidOf(b)) << "the second test went to another process";
    EXPECT_TRUE(b.out.contains(QStringLiteral("[  PASSED  ] 1 test."))) << b.out.toStdString();
    EXPECT_TRUE(runAgainLog().isEmpty());
}

TEST_F(Launcher, AFailureInTheTestProcessIsDecidedInAProcessOfItsOwn)
{
    struct Case {
        const char *test;
        int exitCode;
        const char *why;
    };
    // The exit code is that of the deciding run: the first and third probes pass outside a test
    // process and give 0, while AlwaysFails fails there too and gives 1. The abort ends the
    // process before gtest reports, hence "no-result" and not "failed".
    for (const Case &c : {Case{"FailsOnlyInATestProcess", 0, "failed"}, Case{"AlwaysFails", 1, "failed"},
                          Case{"CrashesOnlyInATestProcess", 0, "no-result"}}) {
        const Outcome r = one(c.test);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.test << "\n" << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("in a process of its own"))) << c.test;
        EXPECT_TRUE(runAgainLog().contains(QStringLiteral("Probe.%1 %2").arg(QLatin1String(c.test), QLatin1String(c.why))))
            << c.test << "\n" << runAgainLog().toStdString();
        // What the first run printed is kept: the run that decides hides it.
        QFile first(path() + QStringLiteral("/state/run-again/%1.Probe.%2.log")
                                 .arg(QFileInfo(QStringLiteral(QUXOR_PROBE)).fileName(), QLatin1String(c.test)));
        ASSERT_TRUE(first.open(QIODevice::ReadOnly)) << c.test;
        // An aborted run never prints gtest's failure line, so for the crash only the existence of
        // the kept log is checked.
        if (QLatin1String(c.why) == QLatin1String("failed"))
            EXPECT_TRUE(first.readAll().contains("[  FAILED  ]")) << c.test;
    }
    // The test process that failed is not used again.
    const Outcome a = one("PrintsItsProcess");
    // Only the side effect counts here: the failure retires the process that served the launch
    // before it.
    one("FailsOnlyInATestProcess");
    const Outcome c = one("PrintsItsProcess");
    EXPECT_NE(pidOf(a), pidOf(c));
}

TEST_F(Launcher, ATestThatHangsInTheTestProcessRunsInAProcessOfItsOwnWithinTheBudget)
{
    // The probe waits in a loop that does not end by itself, so only the budget can end the first
    // run. In its own process the loop condition is false at once and the test passes.
    const Outcome r = one("HangsOnlyInATestProcess", {QStringLiteral("QUXOR_TEST_PROCESS_BUDGET=1")});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_TRUE(runAgainLog().contains(QStringLiteral("Probe.HangsOnlyInATestProcess no-result")));
}

// CTest takes a test as done when its output ends. A process the test left
// running (a page renderer) must not keep it open: the launcher's own
// output ends with the test.
TEST_F(Launcher, AChildLeftRunningDoesNotHoldTheTestsOutputOpen)
{
    // The sleeping child is no child of this test, so its id has to come back through a file.
    const QString pidFile = path(QStringLiteral("child.pid"));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QUXOR_TEST_SERVER"));
    env.insert(QStringLiteral("QUXOR_LAUNCHER_TEST_DIR"), path());
    env.insert(QStringLiteral("QUXOR_PROBE_CHILD_PID"), pidFile);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    // As CTest reads it: to the end of the output, not to the launcher's exit.
    p.start(QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), QStringLiteral("\"$0\" \"$@\" | cat"), QStringLiteral(QUXOR_LAUNCHER),
             path() + QStringLiteral("/state"), QStringLiteral(QUXOR_PROBE),
             QStringLiteral("--gtest_filter=Probe.LeavesAChildWithItsOutput"), QStringLiteral("--gtest_also_run_disabled_tests")});
    // cat ends only when the last holder of the pipe's write end has closed it. The child sleeps
    // for 30 seconds, so an end within 15 shows that it does not hold the pipe. The result is
    // checked later, after the child is killed.
    const bool ended = p.waitForFinished(15000);
    QFile f(pidFile);
    const int child = f.open(QIODevice::ReadOnly) ? f.readAll().toInt() : 0;
    // A missing or unreadable id gives 0, and kill() with 0 would signal this test's whole process
    // group.
    ASSERT_GT(child, 0);
    // Signal 0 delivers nothing and only asks whether the process exists, so it must come before
    // the SIGKILL.
    const bool childRunning = ::kill(child, 0) == 0;
    ::kill(child, SIGKILL);
    EXPECT_TRUE(ended) << "the output stayed open while the child ran";
    EXPECT_TRUE(childRunning) << "the child should have outlived the test";
    const QString out = QString::fromLocal8Bit(p.readAll());
    EXPECT_TRUE(out.contains(QStringLiteral("probe left its child"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test."))) << out.toStdString();
    EXPECT_TRUE(runAgainLog().isEmpty());
}

TEST_F(Launcher, AnythingButOneNamedTestRunsTheProgramItself)
{
    struct Case {
        QStringList args;
        QStringList env;
    };
    // A listing, a wildcard, and one named test with the test process switched off. The last would
    // fail in a test process, so its exit code of 0 also shows where it ran.
    const QList<Case> cases = {
        {{QStringLiteral("--gtest_list_tests")}, {}},
        {{QStringLiteral("--gtest_filter=Probe.*")}, {}},
        {{QStringLiteral("--gtest_filter=Probe.FailsOnlyInATestProcess")}, {QStringLiteral("QUXOR_TEST_SERVER=off")}},
    };
    for (const Case &c : cases) {
        const Outcome r = launch(c.args, c.env);
        EXPECT_FALSE(r.out.contains(QStringLiteral("in a process of its own"))) << c.args.join(' ').toStdString();
        if (c.args.first() == QLatin1String("--gtest_list_tests"))
            EXPECT_TRUE(r.out.contains(QStringLiteral("PrintsItsProcess")));
        else if (c.args.first().endsWith(QLatin1String("*")))
            EXPECT_EQ(r.exitCode, 1) << "AlwaysFails is among them";
        else
            EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    }
    // Stays empty although AlwaysFails failed under the wildcard: a direct run is not repeated.
    EXPECT_TRUE(runAgainLog().isEmpty());
}

}  // namespace
