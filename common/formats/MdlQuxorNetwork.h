#pragma once
// The module side of the workstation link: the shared message record
// (element 0 is the one in use), its wire text, the module report to the
// main machine and the handling of a lost link.

#include <QtCore/QList>
#include <QtCore/QString>
#include <functional>

#include "common/formats/NetDataStruct.h"

class ClsSock;

namespace MdlQuxorNetwork {

// The shared record array; never empty.
QList<NetDataStruct> &gNetData();
// One empty record (the module start resets it so).
void gNetDataReset();

// The record as wire text (scrambled); "" for an index out of range.
QString gsNetDataStructTOStr(int index = 0);
// Fills the record from a received text; false (record unchanged) when the
// text is no record.
[[nodiscard]] bool gsNetDataStrTOStruct(const QString &text, int index = 0);

// What the program knows of itself for the records it sends.
struct LinkIdentity {
    QString userDigest;
    QString computerName;
    QString terminal;
    QString winStation;
};
void setLinkIdentity(const LinkIdentity &identity);
LinkIdentity linkIdentity();

// The program-wide socket wrapper.
void setProgramSock(ClsSock *sock);
ClsSock *programSock();

// Fills element 0 with the module report (version "01.00.0000", command
// "MODUL", the identity, module texts: the program's description, the
// window's chrome caption, empty) and an empty info, and sends it when
// connected; otherwise closes the socket. True when sent.
[[nodiscard]] bool gServerModulBilgiGonder(const QString &programDescription, const QString &chromeCaption);

// When connected (state 7) reads the waiting record into element 0 and
// returns its trimmed command ("KAPAT" closes the module); otherwise "".
QString WSCK_GetInfo(ClsSock &sock);

// Shows a non-empty message (closing itself after 2 seconds), then runs the
// handler the module start installed (next-module code 0, quit flag).
void puLinkLost(const QString &message);
void setLinkLostHandler(std::function<void()> handler);

}  // namespace MdlQuxorNetwork
