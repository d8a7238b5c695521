/*
 * Passes calls on to a SockClient and turns its callbacks into Qt signals. The client is either
 * handed in through SetDLL() or made by client() on first need, and owned_ records which, so only
 * a self-made one is deleted here.
 */
#include "common/formats/ClsSock.h"

ClsSock::ClsSock(QObject *parent) : QObject(parent) {}

ClsSock::~ClsSock()
{
    // Another sink may have taken the client over since; its link must stay.
    if (client_ && client_->sink() == this)
        client_->SetSock(nullptr);
    if (owned_)
        delete client_.data();
}

void ClsSock::SetDLL(SockClient *client)
{
    if (owned_ && client_ && client_ != client)
        delete client_.data();
    // Passing in the wrapper's own client hands its ownership to the caller.
    owned_ = false;
    client_ = client;
    if (client_)
        client_->SetSock(this);
}

SockClient *ClsSock::client()
{
    // The QPointer turns null when the client is destroyed elsewhere, so a fresh one is made then
    // too.
    if (!client_) {
        client_ = new SockClient;
        owned_ = true;
        client_->SetSock(this);
    }
    return client_;
}

void ClsSock::Connect(const QString &host, int port)
{
    client()->Connect(host, port);
}

bool ClsSock::SendData(const QString &text)
{
    return client()->SendData(text);
}

bool ClsSock::GetData(QString &text)
{
    return client()->GetData(text);
}

void ClsSock::CloseSock()
{
    if (client_)
        client_->CloseSock();
}

int ClsSock::state()
{
    // Asking for the state does not create a client.
    return client_ ? client_->State() : SockClient::StateClosed;
}

QString ClsSock::Tag()
{
    return client_ ? client_->Tag() : QString();
}

void ClsSock::setTag(const QString &tag)
{
    client()->setTag(tag);
}

void ClsSock::Raise_Connect()
{
    emit Connected();
}

void ClsSock::Raise_ConnectionRequest(long) {}

void ClsSock::Raise_DataArrival(long bytesTotal)
{
    emit DataArrival(bytesTotal);
}

void ClsSock::Raise_SendComplete() {}

void ClsSock::Raise_Error(int number, const QString &description, long scode, const QString &source,
                          const QString &helpFile, long helpContext, bool &cancelDisplay)
{
    // The pointer refers to the caller's variable, so a slot must answer during the emit, through
    // a direct connection.
    emit Error(number, description, scode, source, helpFile, helpContext, &cancelDisplay);
}

void ClsSock::Raise_Close()
{
    emit Closed();
}

void ClsSock::Raise_SendProgress(long, long) {}

void ClsSock::Raise_FrameDropped(int number, const QString &description)
{
    emit FrameDropped(number, description);
}

#include "moc_ClsSock.cpp"
