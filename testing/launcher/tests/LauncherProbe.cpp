// Tests the launcher hands to a test process in LauncherTest: what they do
// depends on files the caller names in the environment.
#include <QtCore/QFile>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {
bool inTestProcess()
{
    const char *pid = std::getenv("QUXOR_TEST_PROCESS_PID");
    return pid && std::atoi(pid) == int(::getpid());
}
}  // namespace

TEST(Probe, PrintsItsProcess)
{
    std::printf("probe pid %d\n", int(::getpid()));
}

// Fails in a test process, passes in a process of its own.
TEST(Probe, FailsOnlyInATestProcess)
{
    std::printf("probe pid %d\n", int(::getpid()));
    EXPECT_FALSE(inTestProcess()) << "failing in the test process";
}

TEST(Probe, AlwaysFails)
{
    ADD_FAILURE() << "the probe fails";
}

// Hangs in a test process (until its launcher gives up), passes elsewhere.
TEST(Probe, HangsOnlyInATestProcess)
{
    while (inTestProcess())
        ::pause();
}

TEST(Probe, CrashesOnlyInATestProcess)
{
    if (inTestProcess())
        std::abort();
}

// Leaves a child running with the test's output, as a page renderer kept for
// the next page does; its process id goes to $QUXOR_PROBE_CHILD_PID.
TEST(Probe, LeavesAChildWithItsOutput)
{
    const char *file = std::getenv("QUXOR_PROBE_CHILD_PID");
    ASSERT_TRUE(file);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execlp("sleep", "sleep", "30", static_cast<char *>(nullptr));
        ::_exit(127);
    }
    QFile f(QString::fromLocal8Bit(file));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::number(int(pid)));
    std::printf("probe left its child\n");
}
