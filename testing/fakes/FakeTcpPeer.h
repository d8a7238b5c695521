#pragma once
// A TCP peer on 127.0.0.1 for tests of socket links (the main machine of the
// workstation link). It runs in its own thread; the test thread scripts what
// it sends and reads what it received. It serves one client at a time (the
// latest connection).

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <functional>
#include <memory>

namespace quxor::testing {

class FakeTcpPeer
{
public:
    FakeTcpPeer();
    ~FakeTcpPeer();
    FakeTcpPeer(const FakeTcpPeer &) = delete;
    FakeTcpPeer &operator=(const FakeTcpPeer &) = delete;

    bool start();
    void stop();
    quint16 port() const;
    QString host() const { return QStringLiteral("127.0.0.1"); }

    // Sends bytes to the connected client (nothing when none).
    void send(const QByteArray &bytes);
    // Sends the parts one after another with a pause between them, so that
    // the client sees them in separate reads.
    void sendParts(const QList<QByteArray> &parts, int gapMs = 50);
    // Closes the client connection from this side.
    void closeClient();

    bool isClientConnected() const;
    int connectionCount() const;
    QByteArray received() const;
    void clearReceived();

    // Waits (without blocking the caller's event loop) until a client is
    // connected / at least `bytes` were received; false after `maxMs`.
    bool waitForClient(int maxMs = 5000) const;
    bool waitForReceived(qsizetype bytes, int maxMs = 5000) const;

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

// Runs the caller's event loop until `done()` or `maxMs`; returns done().
bool spinUntil(const std::function<bool()> &done, int maxMs = 5000);

}  // namespace quxor::testing
