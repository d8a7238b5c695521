/*
 * Keeps the link's shared records, the program's identity, its socket and the lost-link handler in
 * one static state. Outgoing data goes from record 0 through fixed text and scrambling to the
 * socket; incoming data takes the same path backwards. Both directions use record 0, so a received
 * record overwrites the last report and the next report overwrites what was received. A caller
 * must take what it needs from the record before the next call.
 */
#include "common/formats/MdlQuxorNetwork.h"

#include <QtCore/QPointer>

#include "common/formats/ClsSock.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlTracing.h"

namespace MdlQuxorNetwork {

namespace {
struct QnState {
    QList<NetDataStruct> records{NetDataStruct()};
    LinkIdentity identity;
    // Turns null by itself when the socket object is destroyed, so programSock() then returns
    // null. The state does not own the socket.
    QPointer<ClsSock> sock;
    std::function<void()> linkLost;
};

QnState &qnState()
{
    static QnState s;
    return s;
}
}  // namespace

QList<NetDataStruct> &gNetData()
{
    QX_TRACE("MdlQuxorNetwork", "gNetData");
    QnState &s = qnState();
    // Callers get a changeable reference and could empty the list; refilling it here keeps element
    // 0 valid for the code that indexes it directly.
    if (s.records.isEmpty())
        s.records.append(NetDataStruct());
    return s.records;
}

void gNetDataReset()
{
    QX_TRACE("MdlQuxorNetwork", "gNetDataReset");
    // Replaces the whole list, so references to earlier elements must not be used afterwards.
    qnState().records = {NetDataStruct()};
}

QString gsNetDataStructTOStr(int index)
{
    QX_TRACE("MdlQuxorNetwork", "gsNetDataStructTOStr");
    const auto &r = gNetData();
    if (index < 0 || index >= r.size())
        return {};
    return NetWire::scramble(r[index].toFixedText());
}

bool gsNetDataStrTOStruct(const QString &text, int index)
{
    QX_TRACE("MdlQuxorNetwork", "gsNetDataStrTOStruct");
    auto &r = gNetData();
    if (index < 0)
        return false;
    // Parsed into a local record first, so a refused text changes nothing. A text is refused only
    // when it is longer than the record; a shorter one leaves the trailing fields empty.
    NetDataStruct rec;
    if (!rec.fromFixedText(NetWire::unscramble(text)))
        return false;
    // Index 3 on a list of one appends three empty records before the fourth is filled. Growing
    // the list can invalidate references to its elements.
    while (r.size() <= index)
        r.append(NetDataStruct());
    r[index] = rec;
    return true;
}

void setLinkIdentity(const LinkIdentity &identity)
{
    qnState().identity = identity;
}

LinkIdentity linkIdentity()
{
    return qnState().identity;
}

void setProgramSock(ClsSock *sock)
{
    qnState().sock = sock;
}

ClsSock *programSock()
{
    return qnState().sock.data();
}

bool gServerModulBilgiGonder(const QString &programDescription, const QString &chromeCaption)
{
    QX_TRACE("MdlQuxorNetwork", "gServerModulBilgiGonder");
    ClsSock *sock = programSock();
    if (!sock)
        return false;
    // This is the element that gsNetDataStructTOStr(0) reads below, so the fields must be set
    // before sending. They stay filled even when the link turns out not to be connected.
    NetDataStruct &r = gNetData()[0];
    const LinkIdentity &id = qnState().identity;
    r.Version = QStringLiteral("01.00.0000");
    r.Command = QStringLiteral("MODUL");
    r.UserID = id.userDigest;
    r.ComputerName = id.computerName;
    r.Terminal = id.terminal;
    r.WinStation = id.winStation;
    r.Modul1 = programDescription;
    r.Modul2 = chromeCaption;
    r.Modul3.clear();
    // The report carries no info: what an earlier record held is never repeated.
    r.Info.clear();
    if (sock->state() == SockClient::StateConnected)
        return sock->SendData(gsNetDataStructTOStr(0));
    sock->CloseSock();
    return false;
}

QString WSCK_GetInfo(ClsSock &sock)
{
    QX_TRACE("MdlQuxorNetwork", "WSCK_GetInfo");
    if (sock.state() != SockClient::StateConnected)
        return {};
    QString text;
    // A failed read and a refused text both give "", the same as a record with a blank command.
    if (!sock.GetData(text) || !gsNetDataStrTOStruct(text, 0))
        return {};
    return gNetData()[0].Command.trimmed();
}

void puLinkLost(const QString &message)
{
    QX_TRACE("MdlQuxorNetwork", "puLinkLost");
    if (!message.isEmpty()) {
        qx::MessageRequest req;
        req.text = message;
        req.icon = qx::IconExclamation;
        req.timeoutSeconds = 2;
        req.source = QStringLiteral("MdlQuxorNetwork");
        qx::showMessage(req);
    }
    // Runs after the message call, and also when the message was empty.
    if (qnState().linkLost)
        qnState().linkLost();
}

void setLinkLostHandler(std::function<void()> handler)
{
    // Replaces the earlier handler; an empty function switches the callback off.
    qnState().linkLost = std::move(handler);
}

}  // namespace MdlQuxorNetwork
