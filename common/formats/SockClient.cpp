#include "common/formats/SockClient.h"

#include "common/formats/LinkAuth.h"

#include "common/helpers/mdlTracing.h"

#include <QtNetwork/QTcpSocket>

SockClient::SockClient(QObject *parent) : QObject(parent), socket_(new QTcpSocket(this))
{
    connect(socket_, &QTcpSocket::connected, this, [this] {
        if (sink_)
            sink_->Raise_Connect();
    });
    connect(socket_, &QTcpSocket::readyRead, this, &SockClient::onReadyRead);
    connect(socket_, &QTcpSocket::errorOccurred, this, &SockClient::onError);
    connect(socket_, &QTcpSocket::bytesWritten, this, [this](qint64 n) {
        if (!sink_)
            return;
        sink_->Raise_SendProgress(long(n), long(socket_->bytesToWrite()));
        if (socket_->bytesToWrite() == 0)
            sink_->Raise_SendComplete();
    });
    connect(socket_, &QTcpSocket::disconnected, this, [this] {
        reader_.clear();
        if (!closingByUs_ && sink_)
            sink_->Raise_Close();
        closingByUs_ = false;
    });
}

SockClient::~SockClient()
{
    sink_ = nullptr;
    socket_->abort();
}

int SockClient::errorNumber(QAbstractSocket::SocketError e)
{
    switch (e) {
    case QAbstractSocket::ConnectionRefusedError: return ErrRefused;
    case QAbstractSocket::RemoteHostClosedError: return ErrReset;
    case QAbstractSocket::HostNotFoundError: return ErrHostNotFound;
    case QAbstractSocket::SocketTimeoutError: return ErrTimedOut;
    case QAbstractSocket::NetworkError: return ErrReset;
    default: return ErrAborted;
    }
}

void SockClient::Connect(const QString &host, int port)
{
    if (socket_->state() != QAbstractSocket::UnconnectedState) {
        closingByUs_ = true;
        socket_->abort();
        closingByUs_ = false;
    }
    reader_.clear();
    received_.clear();
    startSession({});
    socket_->connectToHost(host.trimmed(), quint16(port));
}

void SockClient::startSession(const QByteArray &key)
{
    sessionKey_ = key.size() == 32 ? key : QByteArray();
    sentSeq_ = receivedSeq_ = 0;
}

bool SockClient::SendData(const QString &text)
{
    if (socket_->state() != QAbstractSocket::ConnectedState)
        return false;
    QString sent = text;
    if (sessionOn()) {
        NetDataStruct r;
        if (!r.fromFixedText(NetWire::unscramble(text)))
            return false;
        r.Modul3.clear();
        r.Modul3 = LinkAuth::recordTag(sessionKey_, LinkAuth::kWorkstation, sentSeq_, r.toFixedText());
        sent = NetWire::scramble(r.toFixedText());
        ++sentSeq_;
    }
    const QByteArray payload = sent.toUtf8();
    if (payload.size() > NetWire::kMaxPayload)
        return false;
    return socket_->write(NetWire::frame(payload)) > 0;
}

bool SockClient::GetData(QString &text)
{
    // Checked as it is taken, not as it arrives: records that came in the
    // same read as the proof are read under the key it started.
    while (!received_.isEmpty()) {
        text = received_.dequeue();
        if (!sessionOn())
            return true;
        NetDataStruct r;
        if (r.fromFixedText(NetWire::unscramble(text))) {
            const QString tag = r.Modul3;
            r.Modul3.clear();
            if (LinkAuth::recordTagMatches(sessionKey_, LinkAuth::kMainMachine, receivedSeq_, r.toFixedText(), tag)) {
                ++receivedSeq_;
                text = NetWire::scramble(r.toFixedText());
                return true;
            }
        }
        ++dropped_;
        const QString why = QStringLiteral("Ana makinadan gelen kayıt doğrulanamadı.");
        mdlTracing::gs_xxx_trace(QStringLiteral("quxor"), QStringLiteral("SockClient"), QStringLiteral("kayıt atlandı: ") + why, 2);
        if (sink_)
            sink_->Raise_FrameDropped(ErrInvalidData, why);
    }
    text.clear();
    return false;
}

void SockClient::CloseSock()
{
    if (socket_->state() == QAbstractSocket::UnconnectedState)
        return;
    closingByUs_ = true;
    socket_->disconnectFromHost();
    if (socket_->state() != QAbstractSocket::UnconnectedState)
        socket_->abort();
    closingByUs_ = false;
    reader_.clear();
    startSession({});
}

int SockClient::State() const
{
    switch (socket_->state()) {
    case QAbstractSocket::UnconnectedState: return StateClosed;
    case QAbstractSocket::HostLookupState: return StateResolving;
    case QAbstractSocket::ConnectingState: return StateConnecting;
    case QAbstractSocket::ConnectedState: return StateConnected;
    case QAbstractSocket::ClosingState: return StateClosing;
    default: return StateOpen;
    }
}

void SockClient::raiseError(int number, const QString &description)
{
    if (!sink_)
        return;
    bool cancel = false;
    sink_->Raise_Error(number, description, number, QStringLiteral("ClsSock"), QString(), 0, cancel);
}

void SockClient::onReadyRead()
{
    reader_.feed(socket_->readAll());
    for (;;) {
        QByteArray payload;
        const auto st = reader_.next(&payload);
        if (st == NetFrameReader::NeedMore)
            return;
        if (st != NetFrameReader::Frame) {
            // Skipped up to the next frame start; the records after it still count.
            ++dropped_;
            const bool tooLong = st == NetFrameReader::Oversized;
            const QString why = tooLong ? QStringLiteral("Ana makinadan gelen kayıt çok uzun.")
                                        : QStringLiteral("Ana makinadan gelen veri tanınmadı.");
            mdlTracing::gs_xxx_trace(QStringLiteral("quxor"), QStringLiteral("SockClient"),
                                     QStringLiteral("kayıt atlandı: ") + why, 2);
            if (sink_)
                sink_->Raise_FrameDropped(tooLong ? ErrTooLong : ErrInvalidData, why);
            continue;
        }
        received_.enqueue(QString::fromUtf8(payload));
        if (sink_)
            sink_->Raise_DataArrival(long(payload.size()));
    }
}

void SockClient::onError(QAbstractSocket::SocketError e)
{
    // A normal close from the other side arrives as the close event.
    if (e == QAbstractSocket::RemoteHostClosedError)
        return;
    raiseError(errorNumber(e), socket_->errorString());
}

#include "moc_SockClient.cpp"
