#pragma once
// The workstation's side of the link to the main machine: it loads the
// client socket library, connects, runs the handshake that delivers the
// data folder, handles the main machine's later commands and sends the
// workstation's messages. Its ClsSock is the program-wide socket wrapper.
//
// Every command is taken only in the step of the handshake it belongs to:
// a data folder arrives only as the answer to this workstation's request on
// the connection to the configured main machine, and a password change only
// as the answer to its own request. Before anything else both ends prove the
// office secret (LinkAuth); a peer that cannot is refused before the user
// field travels, and a password change travels only enciphered under the
// connection's key. No record's info is kept for the next one.

#include "common/formats/ClsSock.h"

#include <QtCore/QObject>
#include <QtCore/QPluginLoader>
#include <QtCore/QPointer>
#include <QtCore/QString>

class FrmWQ_SMTP : public QObject
{
    Q_OBJECT
public:
    enum Stage { NotConnected, Connecting, Proving, Greeted, Accepted, DataKnown, Ready, Ending };
    static constexpr int kPort = 9517;

    // The program's one link (made on first use).
    static FrmWQ_SMTP *instance();
    // Drops the link and the library (the program's end, tests).
    static void release();

    // 0, or the number of the error that stopped it (after its message).
    int LoadSockDLL();
    // True when the handshake ended and the data folder is usable.
    bool Main_ClientCon();
    void SMTP_Baglan();
    bool AnaMakinaSor(bool showNotFound);
    // Fills element 0 of the shared record and sends it.
    void SMTP_BilgiGONDER(const QString &command, const QString &info);
    // The MODUL report: module texts 1 and 2.
    bool sendModuleReport(const QString &moduleText1, const QString &moduleText2);
    // Sends the password change; the main machine's SIFRE_DEGIS answer completes it.
    bool requestPasswordChange(const QString &newPassword);

    // The library's object (position 2 of the module parameters), null before LoadSockDLL.
    QObject *socketObject() const { return object_; }
    // Points the library's events back at the program's wrapper (after a module run).
    void repointSocket();
    ClsSock &SMTP() { return sock_; }
    Stage stage() const { return stage_; }
    // The host and port of the main machine: "host" or "host:port".
    static void splitHost(const QString &text, QString *host, int *port);

signals:
    // The link ended the program (RED, KAPAT, lost or unrecoverable link).
    void endingRequested();

private:
    explicit FrmWQ_SMTP(QObject *parent = nullptr);
    void onDataArrival();
    void onClosed();
    void onError(int number, const QString &description);
    void handle(const QString &command);
    void endProgram();
    void notice(const QString &text, int seconds, int icon = 48);
    // A peer that did not prove the office secret: told, closed, the start ends.
    void refusePeer(const QString &why);
    // A record that could not be read: traced, told once, the link goes on.
    void frameDropped(const QString &why);

    QPluginLoader loader_;
    QPointer<QObject> object_;
    ClsSock sock_;
    Stage stage_ = NotConnected;
    QString host_;
    int port_ = kPort;
    QString pendingPassword_;
    QString rootProblem_;
    QByteArray secret_, sessionKey_;
    QString mainChallenge_, ownChallenge_;
    bool droppedNotice_ = false;
};
