// Runs one test of a test program the way CTest asks for it, in a process of
// that program that stays up between tests (a test process), started on the
// first request.
//
// Starting a test program costs more than most of its tests: loading and
// relocating its libraries, the application object, fonts. A test process pays
// that once. The verdict of a failure stays the one of a process of its own:
// a test that fails in the test process, or gets no answer from it within the
// budget (QUXOR_TEST_PROCESS_BUDGET, 60 s), runs again in a process of its
// own, and that run is the one reported; a test process ends after a failure.
// Tests run again are listed in <state folder>/run-again.log, and what the
// first run printed is kept in <state folder>/run-again/<program>.<test>.log
// (the run that passes afterwards is the only output CTest shows).
//
//   quxor_test_launcher <state folder> <test program> [arguments]
//
// Only a single named test (--gtest_filter=Suite.Name, optionally
// --gtest_also_run_disabled_tests) goes to a test process; every other call
// (listing the tests, patterns, other flags) runs the program itself, as does
// QUXOR_TEST_SERVER=off. A test process serves one test at a time; CTest's
// parallel tests of one program take the next free slot (a lock file each).
#include "testing/TestServerProtocol.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char **environ;

namespace {

using namespace quxor::testing::testsrv;

[[noreturn]] void runItself(char **programArgv)
{
    ::execv(programArgv[0], programArgv);
    std::fprintf(stderr, "quxor_test_launcher: cannot start %s: %s\n", programArgv[0], std::strerror(errno));
    std::_Exit(127);
}

bool parentIsCTest()
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/comm", int(::getppid()));
    FILE *f = std::fopen(path, "r");
    if (!f)
        return false;
    char name[32] = {};
    const bool ok = std::fgets(name, sizeof name, f) != nullptr;
    std::fclose(f);
    return ok && std::strncmp(name, "ctest\n", 6) == 0;
}

// The test process is the one of this program file, these settings and this
// folder: a rebuilt program or another environment gets a process of its own.
std::string processKey(const char *program)
{
    struct stat st {};
    if (::stat(program, &st) != 0)
        return {};
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void *p, std::size_t n) {
        const auto *b = static_cast<const unsigned char *>(p);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
        h ^= 0xff;
        h *= 1099511628211ull;
    };
    char real[PATH_MAX];
    if (!::realpath(program, real))
        return {};
    mix(real, std::strlen(real));
    mix(&st.st_dev, sizeof st.st_dev);
    mix(&st.st_ino, sizeof st.st_ino);
    mix(&st.st_size, sizeof st.st_size);
    mix(&st.st_mtim, sizeof st.st_mtim);
    char cwd[PATH_MAX];
    if (!::getcwd(cwd, sizeof cwd))
        return {};
    mix(cwd, std::strlen(cwd));
    for (char **e = environ; *e; ++e)
        mix(*e, std::strlen(*e));
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

// The state folder holds the slot locks and the log of tests run again; it
// must be ours alone.
bool stateFolderOk(const char *dir)
{
    if (::mkdir(dir, 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    return ::lstat(dir, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 022) == 0;
}

int connectTo(const std::string &name)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_un a{};
    socklen_t len = abstractAddress(name, &a);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&a), len) != 0) {
        ::close(fd);
        return -1;
    }
    // An abstract name is open to every local user: talk only to our own.
    if (!peerIsSelf(fd)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Starts the test process for the slot, detached from CTest's session and
// output; returns once it listens (true) or has given up (false).
bool startTestProcess(const char *program, const std::string &name, const std::string &lockPath)
{
    const bool underCTest = parentIsCTest();
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0)
        return false;
    const pid_t mid = ::fork();
    if (mid < 0) {
        ::close(ready[0]);
        ::close(ready[1]);
        return false;
    }
    if (mid == 0) {
        ::setsid();
        if (::fork() != 0)
            std::_Exit(0);
        const int null = ::open("/dev/null", O_RDWR);
        for (int fd = 0; fd < 3; ++fd)
            ::dup2(null, fd);
        if (null > 2)
            ::close(null);
        const int keep = ::dup(ready[1]);  // without close-on-exec
        ::setenv(kEnvSocket, name.c_str(), 1);
        ::setenv(kEnvLock, lockPath.c_str(), 1);
        ::setenv(kEnvReadyFd, std::to_string(keep).c_str(), 1);
        ::setenv(kEnvUnderCTest, underCTest ? "1" : "0", 1);
        char *args[] = {const_cast<char *>(program), const_cast<char *>(kServeFlag), nullptr};
        ::execv(program, args);
        std::_Exit(127);
    }
    ::close(ready[1]);
    int status = 0;
    ::waitpid(mid, &status, 0);
    char byte = 0;
    ssize_t n;
    do {
        n = ::read(ready[0], &byte, 1);
    } while (n < 0 && errno == EINTR);
    ::close(ready[0]);
    return n == 1;
}

// The last part of what the test printed in the test process, for the note
// of a test that runs again.
std::string gFirstRun;
constexpr size_t kFirstRunKept = 64 * 1024;

void keepOutput(const char *buf, size_t n)
{
    gFirstRun.append(buf, n);
    if (gFirstRun.size() > 2 * kFirstRunKept)
        gFirstRun.erase(0, gFirstRun.size() - kFirstRunKept);
}

// Writes what the first run printed beside the list; false when it could not.
bool keepFirstRun(const char *dir, const std::string &programBase, const std::string &test)
{
    const std::string folder = std::string(dir) + "/run-again";
    ::mkdir(folder.c_str(), 0700);
    std::string name = programBase + "." + test;
    for (char &c : name)
        if (c == '/' || c == ' ')
            c = '_';
    const std::string path = folder + "/" + name + ".log";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const size_t from = gFirstRun.size() > kFirstRunKept ? gFirstRun.size() - kFirstRunKept : 0;
    const bool ok = ::write(fd, gFirstRun.data() + from, gFirstRun.size() - from) == ssize_t(gFirstRun.size() - from);
    ::close(fd);
    return ok;
}

// Notes why the test runs again, says so on its output and runs it in a
// process of its own, whose end is the test's.
[[noreturn]] void runAgain(const char *dir, char **programArgv, const std::string &test, const char *why,
                           const char *what)
{
    const char *program = programArgv[0];
    const char *base = std::strrchr(program, '/');
    const std::string programBase = base ? base + 1 : program;
    const bool kept = keepFirstRun(dir, programBase, test);
    const std::string path = std::string(dir) + "/run-again.log";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd >= 0) {
        const std::string line = programBase + " " + test + " " + why + (kept ? "" : " (its output not kept)") + "\n";
        (void)!::write(fd, line.data(), line.size());
        ::close(fd);
    }
    std::fprintf(stderr, "\nquxor_test_launcher: %s in a process of its own\n", what);
    std::fflush(stderr);
    runItself(programArgv);
}

int budgetSeconds()
{
    const char *v = std::getenv("QUXOR_TEST_PROCESS_BUDGET");
    const int s = v ? std::atoi(v) : 0;
    return s > 0 ? s : 60;
}

// All of `n` bytes to a pipe or file (writeAll is for sockets).
void writeOut(int fd, const char *buf, size_t n)
{
    while (n > 0) {
        const ssize_t k = ::write(fd, buf, n);
        if (k < 0 && errno == EINTR)
            continue;
        if (k <= 0)
            return;
        buf += k;
        n -= size_t(k);
    }
}

// Copies what is in `from` to `to`; false at the end of the pipe.
bool relayOnce(int from, int to)
{
    char buf[65536];
    const ssize_t n = ::read(from, buf, sizeof buf);
    if (n > 0) {
        writeOut(to, buf, size_t(n));
        keepOutput(buf, size_t(n));
        return true;
    }
    return n < 0 && (errno == EINTR || errno == EAGAIN);
}

// Relays the test's output until the test process answers on `sock` (true)
// or the budget runs out (false).
bool relayUntilAnswered(int sock, int out, int err, int seconds)
{
    struct timespec start;
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    pollfd p[3] = {{sock, POLLIN, 0}, {out, POLLIN, 0}, {err, POLLIN, 0}};
    for (;;) {
        struct timespec now;
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        const long long spent = (now.tv_sec - start.tv_sec) * 1000LL + (now.tv_nsec - start.tv_nsec) / 1000000;
        const long long left = seconds * 1000LL - spent;
        if (left <= 0)
            return false;
        const int r = ::poll(p, 3, int(left));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        for (int i = 1; i < 3; ++i) {
            if (p[i].revents && !relayOnce(p[i].fd, i == 1 ? STDOUT_FILENO : STDERR_FILENO))
                p[i].fd = -1;  // every writer gone: nothing more to watch there
        }
        if (p[0].revents)
            return true;
    }
}

// What is still in the pipe, without waiting for writers that stay.
void drainPipe(int from, int to)
{
    ::fcntl(from, F_SETFL, ::fcntl(from, F_GETFL) | O_NONBLOCK);
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(from, buf, sizeof buf);
        if (n > 0) {
            writeOut(to, buf, size_t(n));
            keepOutput(buf, size_t(n));
        } else if (!(n < 0 && errno == EINTR))
            return;
    }
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <state folder> <test program> [arguments]\n", argv[0]);
        return 2;
    }
    const char *dir = argv[1];
    char **programArgv = argv + 2;
    const char *program = programArgv[0];

    // One named test and nothing else, or the program runs itself.
    std::string filter;
    bool alsoDisabled = false;
    bool single = true;
    for (int i = 3; i < argc; ++i) {
        const char *a = argv[i];
        if (std::strncmp(a, "--gtest_filter=", 15) == 0 && filter.empty())
            filter = a + 15;
        else if (std::strcmp(a, "--gtest_also_run_disabled_tests") == 0)
            alsoDisabled = true;
        else
            single = false;
    }
    const char *mode = std::getenv("QUXOR_TEST_SERVER");
    if (!single || filter.empty() || filter.find_first_of(":*?-") != std::string::npos ||
        (mode && std::strcmp(mode, "off") == 0) || !stateFolderOk(dir))
        runItself(programArgv);

    const std::string key = processKey(program);
    if (key.empty())
        runItself(programArgv);

    int lock = -1;
    int slot = 0;
    std::string lockPath;
    for (; slot < kSlots; ++slot) {
        lockPath = std::string(dir) + "/" + key + "." + std::to_string(slot) + ".lock";
        lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (lock >= 0 && ::flock(lock, LOCK_EX | LOCK_NB) == 0)
            break;
        if (lock >= 0)
            ::close(lock);
        lock = -1;
    }
    if (lock < 0)
        runItself(programArgv);

    const std::string name = socketName(key, slot);
    int fd = connectTo(name);
    if (fd < 0) {
        if (!startTestProcess(program, name, lockPath))
            runItself(programArgv);
        fd = connectTo(name);
        if (fd < 0)
            runItself(programArgv);
    }

    // The test writes into pipes of this launcher, not into CTest's own
    // output: a process the test leaves running (a page renderer kept for
    // the next page) inherits them, and CTest would wait for it to end before
    // it took the test as done.
    int outPipe[2] = {-1, -1}, errPipe[2] = {-1, -1};
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0)
        runItself(programArgv);
    const std::string request = encodeRequest(filter, alsoDisabled);
    const int fds[2] = {outPipe[1], errPipe[1]};
    std::int32_t result = 0;
    bool answered = sendWithFds(fd, request, fds, 2);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    if (answered) {
        // A test that hangs here (a dialog another test left bound, say) gets
        // its process of its own before CTest's timeout: closing the socket
        // ends the test process.
        answered = relayUntilAnswered(fd, outPipe[0], errPipe[0], budgetSeconds()) && readAll(fd, &result, sizeof result);
    }
    // The test process flushed its output before it answered: what is in the
    // pipes now is all of it.
    drainPipe(outPipe[0], STDOUT_FILENO);
    drainPipe(errPipe[0], STDERR_FILENO);
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    ::close(fd);
    if (!answered)
        runAgain(dir, programArgv, filter, "no-result", "no result from the test process; running the test");
    if (result == 0)
        return 0;
    runAgain(dir, programArgv, filter, "failed", "failed in the test process; running it again");
}
