#pragma once
// A QTcpServer on 127.0.0.1 and a free port, in a thread of its own, so that a
// client blocking the test's thread on a local event loop never waits on it.

#include <QtCore/QString>
#include <functional>

class QObject;
class QTcpServer;
class QTcpSocket;
class QThread;

namespace quxor::testing {

class LoopbackServer
{
public:
    explicit LoopbackServer(const QString &threadName);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer &) = delete;
    LoopbackServer &operator=(const LoopbackServer &) = delete;

    // Starts listening; each new connection is handed to onConnection in the
    // server thread. True when listening (also when already running).
    bool start(std::function<void(QTcpSocket *)> onConnection);
    // beforeClose runs in the server thread before the server goes.
    void stop(const std::function<void()> &beforeClose = {});
    // Runs f in the server thread, waiting for it when asked.
    void run(const std::function<void()> &f, bool wait);
    bool isRunning() const { return server_ != nullptr; }
    quint16 port() const { return port_; }

private:
    QString name_;
    QThread *thread_ = nullptr;
    QObject *worker_ = nullptr;      // lives in thread_; calls are queued to it
    QTcpServer *server_ = nullptr;   // lives in thread_
    quint16 port_ = 0;
};

}  // namespace quxor::testing
