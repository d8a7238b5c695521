#pragma once
// The socket wrapper of the workstation link: it keeps the client object,
// forwards calls to it and raises the object's events as its own Closed,
// DataArrival and Error. The main program and every module hold their own.

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include "common/formats/SockClient.h"

class ClsSock : public QObject, public SockSink
{
    Q_OBJECT
public:
    explicit ClsSock(QObject *parent = nullptr);
    ~ClsSock() override;

    // Keeps the client object and points its events here. Without one the
    // wrapper makes its own on first use.
    void SetDLL(SockClient *client);
    SockClient *client();

    void Connect(const QString &host, int port);
    [[nodiscard]] bool SendData(const QString &text);
    [[nodiscard]] bool GetData(QString &text);
    void CloseSock();
    int state();
    QString Tag();
    void setTag(const QString &tag);

    // Events of the client object.
    void Raise_Connect() override;
    void Raise_ConnectionRequest(long requestId) override;
    void Raise_DataArrival(long bytesTotal) override;
    void Raise_SendComplete() override;
    void Raise_Error(int number, const QString &description, long scode, const QString &source,
                     const QString &helpFile, long helpContext, bool &cancelDisplay) override;
    void Raise_Close() override;
    void Raise_SendProgress(long bytesSent, long bytesRemaining) override;
    void Raise_FrameDropped(int number, const QString &description) override;

signals:
    void Connected();
    void Closed();
    void DataArrival(long bytesTotal);
    void FrameDropped(int number, const QString &description);
    void Error(int number, const QString &description, long scode, const QString &source, const QString &helpFile,
               long helpContext, bool *cancelDisplay);

private:
    QPointer<SockClient> client_;
    bool owned_ = false;
};
