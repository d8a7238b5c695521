/*
 * Lets a test thread script one TCP client connection that is served in another thread. Calls that
 * touch the socket are passed to the server thread through Impl::run(), while the received bytes
 * and connection state are copied out under a mutex. The waiting calls poll that state with
 * spinUntil(), which keeps the caller's own events running meanwhile.
 */
#include "testing/fakes/FakeTcpPeer.h"
#include "testing/fakes/LoopbackServer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QMutex>
#include <QtCore/QMutexLocker>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <functional>

namespace quxor::testing {

bool spinUntil(const std::function<bool()> &done, int maxMs)
{
    QDeadlineTimer deadline(maxMs);
    // The condition is tested before the deadline, so one that already holds gives true even with
    // maxMs 0.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

struct FakeTcpPeer::Impl {
    mutable QMutex mutex;
    QByteArray received;
    int connections = 0;
    bool connected = false;
    LoopbackServer net{QStringLiteral("FakeTcpPeer")};
    // Used in the server thread only, hence without the mutex; it turns null when the socket is
    // deleted.
    QPointer<QTcpSocket> client;

    void run(const std::function<void()> &f, bool wait) { net.run(f, wait); }
};

FakeTcpPeer::FakeTcpPeer() : d(std::make_unique<Impl>()) {}

FakeTcpPeer::~FakeTcpPeer()
{
    stop();
}

bool FakeTcpPeer::start()
{
    Impl *impl = d.get();
    return d->net.start([impl](QTcpSocket *s) {
        // The old client goes before the mutex is taken: abort() emits disconnected at once, and
        // that handler locks the same mutex. It also clears connected, which is set again below
        // for the new client.
        if (impl->client)
            impl->client->abort();
        impl->client = s;
        {
            QMutexLocker lock(&impl->mutex);
            ++impl->connections;
            impl->connected = true;
        }
        QObject::connect(s, &QTcpSocket::readyRead, s, [impl, s] {
            const QByteArray bytes = s->readAll();
            QMutexLocker lock(&impl->mutex);
            impl->received += bytes;
        });
        QObject::connect(s, &QTcpSocket::disconnected, s, [impl, s] {
            // The end of a replaced client must not mark the current one as gone.
            if (impl->client == s) {
                QMutexLocker lock(&impl->mutex);
                impl->connected = false;
            }
            s->deleteLater();
        });
    });
}

void FakeTcpPeer::stop()
{
    Impl *impl = d.get();
    d->net.stop([impl] {
        if (impl->client)
            impl->client->abort();
    });
}

quint16 FakeTcpPeer::port() const
{
    return d->net.port();
}

void FakeTcpPeer::send(const QByteArray &bytes)
{
    Impl *impl = d.get();
    // Waits until the bytes are written, so a call from the server thread itself would deadlock.
    impl->run([impl, bytes] {
        if (impl->client) {
            impl->client->write(bytes);
            impl->client->flush();
        }
    }, true);
}

void FakeTcpPeer::sendParts(const QList<QByteArray> &parts, int gapMs)
{
    for (int i = 0; i < parts.size(); ++i) {
        send(parts[i]);
        // No pause follows the last part: three parts with a gap of 50 take about 100 ms.
        if (i + 1 < parts.size())
            spinUntil([] { return false; }, gapMs);
    }
}

void FakeTcpPeer::closeClient()
{
    Impl *impl = d.get();
    impl->run([impl] {
        // Unlike abort(), this lets bytes still waiting to be written go out first.
        if (impl->client)
            impl->client->disconnectFromHost();
    }, true);
}

bool FakeTcpPeer::isClientConnected() const
{
    QMutexLocker lock(&d->mutex);
    return d->connected;
}

int FakeTcpPeer::connectionCount() const
{
    QMutexLocker lock(&d->mutex);
    return d->connections;
}

QByteArray FakeTcpPeer::received() const
{
    QMutexLocker lock(&d->mutex);
    return d->received;
}

void FakeTcpPeer::clearReceived()
{
    QMutexLocker lock(&d->mutex);
    d->received.clear();
}

bool FakeTcpPeer::waitForClient(int maxMs) const
{
    return spinUntil([this] { return isClientConnected(); }, maxMs);
}

bool FakeTcpPeer::waitForReceived(qsizetype bytes, int maxMs) const
{
    // Counts everything since the last clearReceived(), over all connections, not just bytes
    // arriving during the wait.
    return spinUntil([this, bytes] { return received().size() >= bytes; }, maxMs);
}

}  // namespace quxor::testing
