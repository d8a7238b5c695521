#include "testing/TestServer.h"

#include "testing/AfterEachTest.h"
#include "testing/TestEnv.h"
#include "testing/TestServerProtocol.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <iostream>
#include <poll.h>
#include <string>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace quxor::testing {

namespace {

using namespace testsrv;

// A test process nobody has asked for a test for this long ends (and with it
// whatever it holds: databases, windows, memory).
constexpr int kIdleMs = 8000;

std::string takeEnv(const char *name)
{
    const char *v = std::getenv(name);
    std::string s = v ? v : "";
    ::unsetenv(name);
    return s;
}

int listenOn(const std::string &name)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_un a{};
    const socklen_t len = abstractAddress(name, &a);
    if (::bind(fd, reinterpret_cast<sockaddr *>(&a), len) != 0 || ::listen(fd, 4) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Ends the process when the launcher goes away mid-test (CTest's timeout, or
// the launcher's own limit): the test would hang on with nobody to report to.
class Watchdog
{
public:
    explicit Watchdog(int client) : client_(client), wake_(::eventfd(0, EFD_CLOEXEC))
    {
        thread_ = std::thread([this] {
            pollfd p[2] = {{client_, POLLRDHUP, 0}, {wake_, POLLIN, 0}};
            for (;;) {
                const int r = ::poll(p, 2, -1);
                if (r < 0 && errno == EINTR)
                    continue;
                if (p[1].revents)
                    return;
                if (p[0].revents & (POLLRDHUP | POLLHUP | POLLERR))
                    std::_Exit(3);
            }
        });
    }
    ~Watchdog()
    {
        const std::uint64_t one = 1;
        (void)!::write(wake_, &one, sizeof one);
        thread_.join();
        ::close(wake_);
    }

private:
    int client_;
    int wake_;
    std::thread thread_;
};

// What a test leaves for later (deleteLater, queued calls, the fixtures'
// put-backs) happens after it, with its output, and not inside the next test.
void afterEachTest()
{
    for (const auto &hook : afterEachTestHooks())
        hook();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A program run whole by hand does around each test what a test process
// does (a new settings folder before, afterEachTest after), so that its tests
// find the fixtures' kept databases and roots as under CTest. Nothing after
// the last test: the process ends, and with it what would be put back.
class BetweenTests : public ::testing::EmptyTestEventListener
{
    int ended_ = 0;

    void OnTestStart(const ::testing::TestInfo &) override
    {
        if (ended_ > 0)
            renewTestHome();
    }
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        // Counted over every round of --gtest_repeat (a negative one is endless).
        const int rounds = GTEST_FLAG_GET(repeat);
        ++ended_;
        if (rounds < 0 || ended_ < ::testing::UnitTest::GetInstance()->test_to_run_count() * std::max(rounds, 1))
            afterEachTest();
    }
};

// Runs one test with the launcher's output; returns RUN_ALL_TESTS's result.
int runOne(const std::string &filter, bool alsoDisabled, int out, int err, int client)
{
    std::fflush(nullptr);
    std::cout.flush();
    std::cerr.flush();
    const int savedOut = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    const int savedErr = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    renewTestHome();
    GTEST_FLAG_SET(filter, filter);
    GTEST_FLAG_SET(also_run_disabled_tests, alsoDisabled);
    int rc;
    {
        Watchdog dog(client);
        rc = RUN_ALL_TESTS();
        afterEachTest();
    }
    std::fflush(nullptr);
    std::cout.flush();
    std::cerr.flush();
    ::dup2(savedOut, STDOUT_FILENO);
    ::dup2(savedErr, STDERR_FILENO);
    ::close(savedOut);
    ::close(savedErr);
    return rc;
}

// True when no launcher holds this process's slot: then none is about to
// connect, and the process may end.
bool slotIsFree(const std::string &lockPath)
{
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return true;
    // Kept open (and locked) until exit: a launcher now finds the slot taken
    // by us until we are gone, then starts a new process.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return true;
    ::close(fd);
    return false;
}

}  // namespace

bool takeTestProcessFlag(int &argc, char **argv)
{
    bool found = false;
    int w = 1;
    for (int r = 1; r < argc; ++r) {
        if (std::strcmp(argv[r], kServeFlag) == 0)
            found = true;
        else
            argv[w++] = argv[r];
    }
    argc = w;
    argv[argc] = nullptr;
    return found;
}

int serveTests()
{
    const std::string name = takeEnv(kEnvSocket), lockPath = takeEnv(kEnvLock), ready = takeEnv(kEnvReadyFd);
    if (name.empty())
        return 2;
    ::setenv(kEnvPid, std::to_string(::getpid()).c_str(), 1);
    const int listener = listenOn(name);
    if (!ready.empty()) {
        const int rfd = std::atoi(ready.c_str());
        if (listener >= 0)
            (void)!::write(rfd, "1", 1);
        ::close(rfd);
    }
    if (listener < 0)
        return 2;
    for (;;) {
        pollfd p{listener, POLLIN, 0};
        const int r = ::poll(&p, 1, kIdleMs);
        if (r < 0 && errno == EINTR)
            continue;
        if (r == 0) {
            if (slotIsFree(lockPath))
                break;
            continue;
        }
        const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        if (!peerIsSelf(client)) {
            ::close(client);
            continue;
        }
        std::string payload, filter;
        bool alsoDisabled = false;
        int fds[2] = {-1, -1};
        int nfds = 2;
        if (!receiveWithFds(client, &payload, fds, &nfds) || nfds != 2 || !decodeRequest(payload, &filter, &alsoDisabled)) {
            for (int i = 0; i < nfds; ++i)
                ::close(fds[i]);
            ::close(client);
            continue;
        }
        const std::int32_t rc = runOne(filter, alsoDisabled, fds[0], fds[1], client);
        ::close(fds[0]);
        ::close(fds[1]);
        writeAll(client, &rc, sizeof rc);
        ::close(client);
        // A failed test may have left anything behind: the launcher runs it
        // again in a process of its own, and this one ends.
        if (rc != 0)
            break;
    }
    ::close(listener);
    return 0;
}

int runTests(bool testProcess)
{
    if (testProcess)
        return serveTests();
    ::testing::UnitTest::GetInstance()->listeners().Append(new BetweenTests);
    return RUN_ALL_TESTS();
}

}  // namespace quxor::testing
