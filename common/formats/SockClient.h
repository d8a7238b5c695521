#pragma once
// The client socket object of the workstation link over QTcpSocket: it
// carries whole records (framed, see NetDataStruct.h) and raises its socket
// events into one sink, which the main program and each module re-point at
// their own wrapper. States and error numbers keep the socket control's
// values: 0 closed, 4 resolving, 6 connecting, 7 connected, 8 closing;
// 10054 reset, 10060 timed out, 10061 refused, 11001 host not found. A frame
// that cannot be read (10022) or is too long (10040) is skipped with a trace
// line and reported to the sink as dropped; the connection stays.

#include <QtCore/QByteArrayList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QQueue>
#include <QtCore/QString>
#include <QtNetwork/QAbstractSocket>

#include "common/formats/NetDataStruct.h"

class QTcpSocket;

class SockSink
{
public:
    virtual ~SockSink() = default;
    virtual void Raise_Connect() {}
    virtual void Raise_ConnectionRequest(long requestId) {}
    virtual void Raise_DataArrival(long bytesTotal) {}
    virtual void Raise_SendComplete() {}
    virtual void Raise_Error(int number, const QString &description, long scode, const QString &source,
                             const QString &helpFile, long helpContext, bool &cancelDisplay) {}
    virtual void Raise_Close() {}
    virtual void Raise_SendProgress(long bytesSent, long bytesRemaining) {}
    // A frame that could not be read was skipped; the link goes on.
    virtual void Raise_FrameDropped(int number, const QString &description) {}
};

class SockClient : public QObject
{
    Q_OBJECT
public:
    enum State { StateClosed = 0, StateOpen = 1, StateResolving = 4, StateConnecting = 6, StateConnected = 7,
                 StateClosing = 8, StateError = 9 };
    enum Errors { ErrInvalidData = 10022, ErrTooLong = 10040, ErrAborted = 10053, ErrReset = 10054,
                  ErrTimedOut = 10060, ErrRefused = 10061, ErrHostNotFound = 11001 };

    explicit SockClient(QObject *parent = nullptr);
    ~SockClient() override;

    // From now on the events go to this sink (none: dropped).
    void SetSock(SockSink *sink) { sink_ = sink; }
    SockSink *sink() const { return sink_; }

    void Connect(const QString &host, int port);
    // Sends one record text as a frame; false when not connected.
    [[nodiscard]] bool SendData(const QString &text);
    // The next whole record received; false when none is waiting.
    [[nodiscard]] bool GetData(QString &text);
    int waitingRecords() const { return int(received_.size()); }
    int droppedFrames() const { return dropped_; }
    // From the link's proof on (a key of 32 bytes; empty: off again): every
    // record sent takes its number and mac (LinkAuth::recordTag), and a
    // record taken from the queue that is not the main machine's next one
    // under the key is dropped as a frame that cannot be read (10022). A new
    // connection or a close ends it.
    void startSession(const QByteArray &key);
    bool sessionOn() const { return !sessionKey_.isEmpty(); }
    void CloseSock();
    int State() const;
    QString Tag() const { return tag_; }
    void setTag(const QString &tag) { tag_ = tag; }

    static int errorNumber(QAbstractSocket::SocketError e);

private:
    void onReadyRead();
    void onError(QAbstractSocket::SocketError e);
    void raiseError(int number, const QString &description);

    QTcpSocket *socket_ = nullptr;
    SockSink *sink_ = nullptr;
    NetFrameReader reader_;
    QQueue<QString> received_;
    QString tag_;
    bool closingByUs_ = false;
    int dropped_ = 0;
    QByteArray sessionKey_;
    quint32 sentSeq_ = 0, receivedSeq_ = 0;
};
