/*
 * Owns a thread and a worker object in it, through which run() passes calls to the server. start()
 * and stop() use it to create and delete the QTcpServer in the thread it lives in.
 */
#include "testing/fakes/LoopbackServer.h"

#include <QtCore/QThread>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

namespace quxor::testing {

LoopbackServer::LoopbackServer(const QString &threadName) : name_(threadName) {}

LoopbackServer::~LoopbackServer()
{
    stop();
}

bool LoopbackServer::start(std::function<void(QTcpSocket *)> onConnection)
{
    // After a failed listen the thread remains, so further calls return false until stop() clears
    // it.
    if (thread_)
        return server_ != nullptr;
    thread_ = new QThread;
    thread_->setObjectName(name_);
    thread_->start();
    worker_ = new QObject;
    worker_->moveToThread(thread_);
    QObject::connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
    bool ok = false;
    run([this, &ok, onConnection = std::move(onConnection)] {
        auto *server = new QTcpServer;
        if (!server->listen(QHostAddress::LocalHost, 0)) {
            delete server;
            return;
        }
        server_ = server;
        port_ = server->serverPort();
        QObject::connect(server, &QTcpServer::newConnection, server, [server, onConnection] {
            // One signal can stand for several waiting connections, so all are taken.
            while (QTcpSocket *s = server->nextPendingConnection())
                onConnection(s);
        });
        ok = true;
    }, true);
    return ok;
}

void LoopbackServer::stop(const std::function<void()> &beforeClose)
{
    if (!thread_)
        return;
    run([this, &beforeClose] {
        if (beforeClose)
            beforeClose();
        delete server_;
        server_ = nullptr;
    }, true);
    thread_->quit();
    // A QThread must have finished before it is deleted. The worker goes with the finished signal,
    // so it is only forgotten below.
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    worker_ = nullptr;
}

void LoopbackServer::run(const std::function<void()> &f, bool wait)
{
    // Without a worker the call is dropped. Waiting from the server thread itself would deadlock.
    if (worker_)
        QMetaObject::invokeMethod(worker_, f, wait ? Qt::BlockingQueuedConnection : Qt::QueuedConnection);
}

}  // namespace quxor::testing
