#pragma once
// The main machine of the workstation link on 127.0.0.1, for tests: a fake
// TCP peer that speaks the link's records. It answers the workstation's
// handshake by itself (greets on connect with its challenge, proves the
// office secret, accepts or refuses, hands out the data root) from a timer of
// the test thread, so it also answers while the program waits in a modal window.

#include "common/formats/NetDataStruct.h"
#include "testing/fakes/FakeTcpPeer.h"
#include "testing/fakes/MainMachineLink.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QTimer>

namespace quxor::testing {

class FakeMainMachine : public QObject
{
public:
    FakeMainMachine();
    ~FakeMainMachine() override;

    bool start();
    // "127.0.0.1:<port>", the DataSource of a workstation of this machine.
    QString address() const;

    // How it answers the handshake (the data root, refusal, office secret, …).
    MainMachineLink link;
    QString &dataRoot = link.dataRoot;
    QString &refuseWith = link.refuseWith;
    bool greet = true;
    QString earlyDataRoot;      // not null: sent unasked right after the greeting

    void send(const QString &command, const QString &info = QString());
    void closeClient() { peer_.closeClient(); }
    // The records received so far, in order.
    QList<NetDataStruct> records() const;
    QStringList commands() const;
    int count(const QString &command) const;
    FakeTcpPeer &peer() { return peer_; }

private:
    void poll();

    FakeTcpPeer peer_;
    QTimer timer_;
    int greeted_ = 0;
    int answered_ = 0;
};

}  // namespace quxor::testing
