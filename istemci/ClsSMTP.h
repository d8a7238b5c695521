#pragma once
// The public class of the client socket library "QUXOR_ISTEMCI.ClsSMTP": the
// workstation's TCP link to the main machine, whose events it forwards to
// the sink its current holder set. One per process (the plugin's instance).
// It is the framework's socket client itself, so every holder can wrap it in
// its own socket wrapper, and it offers the library's interface by its
// identifier.

#include "common/formats/IstemciSocket.h"

#include "common/formats/SockClient.h"

class ClsSMTP : public SockClient, public quxor::IstemciSocket
{
    Q_OBJECT
    Q_INTERFACES(quxor::IstemciSocket)
public:
    explicit ClsSMTP(QObject *parent = nullptr);
    ~ClsSMTP() override;

    void Baslat() override;
    void Bitir() override;
    void SetSock(SockSink *sink) override;
    SockSink *sink() const override;
    void CloseSock() override;
    bool GetData(QString &data) override;
    bool SendData(const QString &data) override;
    void Connect(const QString &remoteHost = QString(), int remotePort = 0) override;
    QString Tag() const override;
    void setTag(const QString &tag) override;
    int State() const override;

    bool started() const { return started_; }

private:
    QString remoteHost_;
    int remotePort_ = 0;
    bool started_ = false;
};
