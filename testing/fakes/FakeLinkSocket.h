#pragma once
// The client socket of a workstation as a module run sees it, for tests of
// the workstation link: records of the main machine arrive on a call, in the
// wire's form, and reach the sink the link set.

#include "common/formats/IstemciSocket.h"

#include <QtCore/QObject>
#include <QtCore/QStringList>

namespace quxor::testing {

class FakeLinkSocket : public QObject, public quxor::IstemciSocket
{
    Q_OBJECT
    Q_INTERFACES(quxor::IstemciSocket)
public:
    void Baslat() override {}
    void Bitir() override {}
    void SetSock(SockSink *s) override { sink_ = s; }
    SockSink *sink() const override { return sink_; }
    void CloseSock() override {}
    bool GetData(QString &data) override;
    bool SendData(const QString &) override { return true; }
    void Connect(const QString &, int) override {}
    QString Tag() const override { return {}; }
    void setTag(const QString &) override {}
    int State() const override { return 7; }
    // A record of the main machine with its command and info text.
    void arrive(const QString &command, const QString &info);

private:
    QStringList waiting_;
    SockSink *sink_ = nullptr;
};

}  // namespace quxor::testing
