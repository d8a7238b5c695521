/*
 * Wraps SockClient behind a started flag and adds trace lines. Baslat() sets the flag and Bitir()
 * clears it; between the two, SendData() and Connect() reach the base class, while the other calls
 * pass through whatever the flag says.
 */
#include "istemci/ClsSMTP.h"

#include "common/helpers/mdlTracing.h"

ClsSMTP::ClsSMTP(QObject *parent) : SockClient(parent)
{
    setObjectName(QStringLiteral("QUXOR_ISTEMCI.ClsSMTP"));
}

ClsSMTP::~ClsSMTP() = default;

void ClsSMTP::Baslat()
{
    QX_TRACE("ClsSMTP", "Baslat");
    started_ = true;
}

void ClsSMTP::Bitir()
{
    QX_TRACE("ClsSMTP", "Bitir");
    // The sink is detached before the socket is closed.
    SockClient::SetSock(nullptr);
    SockClient::CloseSock();
    started_ = false;
}

void ClsSMTP::SetSock(SockSink *sink)
{
    QX_TRACE("ClsSMTP", "SetSock");
    SockClient::SetSock(sink);
}

SockSink *ClsSMTP::sink() const
{
    return SockClient::sink();
}

void ClsSMTP::CloseSock()
{
    QX_TRACE("ClsSMTP", "CloseSock");
    SockClient::CloseSock();
}

bool ClsSMTP::GetData(QString &data)
{
    QX_TRACE("ClsSMTP", "GetData");
    return SockClient::GetData(data);
}

bool ClsSMTP::SendData(const QString &data)
{
    QX_TRACE("ClsSMTP", "SendData");
    // Before Baslat() this gives false without calling the base.
    return started_ && SockClient::SendData(data);
}

void ClsSMTP::Connect(const QString &remoteHost, int remotePort)
{
    QX_TRACE("ClsSMTP", "Connect");
    if (!started_)
        return;
    // An empty host or a port of zero or less keeps the stored one, so Connect("", 0) reuses the
    // last target.
    if (!remoteHost.isEmpty())
        remoteHost_ = remoteHost;
    if (remotePort > 0)
        remotePort_ = remotePort;
    SockClient::Connect(remoteHost_, remotePort_);
}

QString ClsSMTP::Tag() const
{
    return SockClient::Tag();
}

void ClsSMTP::setTag(const QString &tag)
{
    SockClient::setTag(tag);
}

int ClsSMTP::State() const
{
    return SockClient::State();
}

#include "moc_ClsSMTP.cpp"
