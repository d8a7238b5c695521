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
