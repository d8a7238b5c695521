#pragma once
// What the test launcher and a test process say to each other over a local
// socket: the launcher sends the test's name with its standard output and
// error attached, the test process answers with the test's exit code (an
// int32) when it is done. No Qt here: the launcher is a small program of its own.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace quxor::testing::testsrv {

inline constexpr int kSlots = 8;
inline constexpr const char *kServeFlag = "--quxor-test-process";
inline constexpr const char *kEnvSocket = "QUXOR_TEST_PROCESS_SOCKET";
inline constexpr const char *kEnvLock = "QUXOR_TEST_PROCESS_LOCK";
inline constexpr const char *kEnvReadyFd = "QUXOR_TEST_PROCESS_READY_FD";
inline constexpr const char *kEnvUnderCTest = "QUXOR_TEST_PROCESS_UNDER_CTEST";
// Set by a test process to its own pid: what it starts inherits the
// environment but is not the test process.
inline constexpr const char *kEnvPid = "QUXOR_TEST_PROCESS_PID";

inline std::string socketName(const std::string &key, int slot)
{
    return "quxor-test-" + key + "-" + std::to_string(slot);
}

// Abstract names: no file to leave behind, no path length to outgrow.
inline socklen_t abstractAddress(const std::string &name, sockaddr_un *a)
{
    *a = sockaddr_un{};
    a->sun_family = AF_UNIX;
    const std::size_t n = name.size() < sizeof a->sun_path - 1 ? name.size() : sizeof a->sun_path - 1;
    std::memcpy(a->sun_path + 1, name.data(), n);
    return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + n);
}

inline bool peerIsSelf(int fd)
{
    ucred c{};
    socklen_t len = sizeof c;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &c, &len) == 0 && c.uid == ::geteuid();
}

// "<filter>\0<0|1>\0"
inline std::string encodeRequest(const std::string &filter, bool alsoDisabled)
{
    std::string r = filter;
    r.push_back('\0');
    r.push_back(alsoDisabled ? '1' : '0');
    r.push_back('\0');
    return r;
}

inline bool decodeRequest(const std::string &r, std::string *filter, bool *alsoDisabled)
{
    const std::size_t z = r.find('\0');
    if (z == std::string::npos || z == 0 || r.size() != z + 3 || r[z + 2] != '\0' || (r[z + 1] != '0' && r[z + 1] != '1'))
        return false;
    *filter = r.substr(0, z);
    *alsoDisabled = r[z + 1] == '1';
    return true;
}

// Moves all n bytes through `step` (a read or a send), across short counts
// and signals; false at an error or the end of the stream.
template <typename Step>
bool transferAll(char *p, std::size_t n, Step step)
{
    while (n > 0) {
        const ssize_t r = step(p, n);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        p += r;
        n -= std::size_t(r);
    }
    return true;
}

inline bool readAll(int fd, void *buf, std::size_t n)
{
    return transferAll(static_cast<char *>(buf), n, [fd](char *p, std::size_t k) { return ::read(fd, p, k); });
}

inline bool writeAll(int fd, const void *buf, std::size_t n)
{
    return transferAll(const_cast<char *>(static_cast<const char *>(buf)), n,
                       [fd](char *p, std::size_t k) { return ::send(fd, p, k, MSG_NOSIGNAL); });
}

// A length-prefixed message with the descriptors attached to its first byte.
inline bool sendWithFds(int fd, const std::string &payload, const int *fds, int nfds)
{
    const std::uint32_t len = std::uint32_t(payload.size());
    iovec io{const_cast<std::uint32_t *>(&len), sizeof len};
    alignas(cmsghdr) char ctl[CMSG_SPACE(sizeof(int) * 4)] = {};
    msghdr m{};
    m.msg_iov = &io;
    m.msg_iovlen = 1;
    m.msg_control = ctl;
    m.msg_controllen = CMSG_SPACE(sizeof(int) * nfds);
    cmsghdr *c = CMSG_FIRSTHDR(&m);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof(int) * nfds);
    std::memcpy(CMSG_DATA(c), fds, sizeof(int) * nfds);
    ssize_t r;
    do {
        r = ::sendmsg(fd, &m, MSG_NOSIGNAL);
    } while (r < 0 && errno == EINTR);
    return r == ssize_t(sizeof len) && writeAll(fd, payload.data(), payload.size());
}

// Receives what sendWithFds sent; *nfds in: room, out: received.
inline bool receiveWithFds(int fd, std::string *payload, int *fds, int *nfds)
{
    std::uint32_t len = 0;
    iovec io{&len, sizeof len};
    alignas(cmsghdr) char ctl[CMSG_SPACE(sizeof(int) * 4)] = {};
    msghdr m{};
    m.msg_iov = &io;
    m.msg_iovlen = 1;
    m.msg_control = ctl;
    m.msg_controllen = sizeof ctl;
    ssize_t r;
    do {
        r = ::recvmsg(fd, &m, MSG_CMSG_CLOEXEC);
    } while (r < 0 && errno == EINTR);
    int got = 0;
    for (cmsghdr *c = CMSG_FIRSTHDR(&m); c; c = CMSG_NXTHDR(&m, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS)
            continue;
        const int n = int((c->cmsg_len - CMSG_LEN(0)) / sizeof(int));
        for (int i = 0; i < n; ++i) {
            int f;
            std::memcpy(&f, CMSG_DATA(c) + i * sizeof(int), sizeof f);
            if (got < *nfds)
                fds[got++] = f;
            else
                ::close(f);
        }
    }
    *nfds = got;
    if (r != ssize_t(sizeof len) || len > 64 * 1024 || (m.msg_flags & MSG_CTRUNC))
        return false;
    payload->assign(len, '\0');
    return readAll(fd, payload->data(), len);
}

}  // namespace quxor::testing::testsrv
