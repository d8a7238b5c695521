/*
 * Lets one process per key hold a lock file and lets later starts signal it through a local
 * socket. Both names are formed from the same hash of the key, so a later start with that key
 * finds both. acquire() decides the role: the holder of the lock opens the server, while another
 * start connects, sends one line and reports false. On the holder's side that line comes out as
 * raiseRequested().
 */
#include "quxor/core/SingleInstance.h"

#include "common/helpers/HostSystem.h"
#include "common/helpers/MdlReg.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QLockFile>
#include <QtCore/QStandardPaths>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>

namespace {

const QByteArray kRaise = QByteArrayLiteral("RAISE\n");

// Sixteen hex digits, the first 8 bytes of the digest, keep the names short and free of characters
// such as '/' or '|' that a key may hold.
QString siHash(const QString &key)
{
    return QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
}

QString siRuntimeFolder()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir;
}

}  // namespace

SingleInstance::SingleInstance(const QString &key, QObject *parent) : QObject(parent), key_(key) {}

SingleInstance::~SingleInstance()
{
    if (server_)
        server_->close();
    if (lock_)
        lock_->unlock();
}

QString SingleInstance::defaultKey()
{
    return MdlReg::storeFolder() + QLatin1Char('|') + qx::userName();
}

QString SingleInstance::lockPath() const
{
    return QDir(siRuntimeFolder()).filePath(QStringLiteral("quxor-%1.lock").arg(siHash(key_)));
}

QString SingleInstance::serverName() const
{
    return QStringLiteral("quxor-%1").arg(siHash(key_));
}

bool SingleInstance::acquire()
{
    if (primary_)
        return true;
    lock_ = std::make_unique<QLockFile>(lockPath());
    // Zero turns off expiry by age, so a holder that runs for days keeps its lock.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        // A lock left by a crashed copy is removed by tryLock itself (its
        // process is gone); a live holder is asked to come forward.
        lock_.reset();
        askPrimaryToRaise();
        return false;
    }
    primary_ = true;
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // A leftover socket is removed only once the lock is held; done earlier, this would cut off a
    // running copy's server.
    QLocalServer::removeServer(serverName());
    server_->listen(serverName());
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    return true;
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket *s = server_->nextPendingConnection()) {
        connect(s, &QLocalSocket::readyRead, this, [this, s]() {
            if (s->readAll().contains(kRaise))
                emit raiseRequested();
            s->disconnectFromServer();
        });
        connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
    }
}

bool SingleInstance::askPrimaryToRaise()
{
    QLocalSocket s;
    s.connectToServer(serverName());
    if (!s.waitForConnected(2000))
        return false;
    s.write(kRaise);
    const bool ok = s.waitForBytesWritten(2000);
    s.disconnectFromServer();
    return ok;
}

#include "moc_SingleInstance.cpp"
