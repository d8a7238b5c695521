#pragma once
// The main machine of the workstation link on 127.0.0.1, for tests: a real
// TCP peer (FakeTcpPeer in a thread of its own) that speaks the link's
// records as the main machine does (framed, scrambled NetDataStruct texts,
// signed under the session key once the office secret is proven). From a
// timer of the test thread it greets each connection with its challenge and
// answers the workstation's handshake by itself (the proof both ways,
// acceptance or refusal, the data root), so it also answers while the program
// waits in a modal window.
//
// Two uses:
// - The whole program in workstation mode (quxor/tests, the ledger's
//   workstation test): the program connects to address() and logs in.
// - A module's run as the program hands it over (isl, prs, smd, oto tests):
//   the module gets the real client socket already connected, and the test
//   plays the main machine's side while the module's windows run:
//
//       FakeMainMachine main;
//       ASSERT_TRUE(main.start());
//       ClsSMTP sock;                              // istemci/ClsSMTP.h, quxor_istemci_static
//       ASSERT_TRUE(main.connectWorkstation(&sock));
//       params[quxor::ModuleParam::UsageMode] = 0; // workstation
//       params[quxor::ModuleParam::Socket] = QVariant::fromValue<QObject *>(&sock);
//       // from a timer once the main window shows:
//       main.send("KAPAT", text);                  // the close order, or
//       main.closeClient();                        // the link lost
//
//   The records the module sent are records() / commands().

#include "common/formats/NetDataStruct.h"
#include "testing/fakes/FakeTcpPeer.h"
#include "testing/fakes/MainMachineLink.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QTimer>

namespace quxor {
class IstemciSocket;
}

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

    // Starts the client socket, connects it here and waits until this side
    // has greeted it (false after maxMs). The greeting is the only record it
    // has then; a module's link ignores it.
    bool connectWorkstation(quxor::IstemciSocket *client, int maxMs = 5000);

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
