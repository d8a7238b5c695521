#pragma once
// What the client socket library's object offers to whoever holds the link:
// the main program and, in turn, each module. The object is the framework's
// SockClient (so a holder may wrap it in its ClsSock) that also implements
// this interface; holders find the interface with
// qobject_cast<quxor::IstemciSocket *>(object), which works across the
// separate builds of the program and its plugins (it matches the interface
// by its identifier, not by a class address). The interface sits here,
// below the windows, so that the module link (ui/services/ModuleLink) needs
// only it; the client library implements it.
//
// Its socket events go to one sink at a time (SetSock); changing the sink
// never touches the connection. Records are whole texts: the object frames
// what is sent and cuts what arrives into whole records.

#include "common/formats/SockClient.h"

#include <QtCore/QObject>
#include <QtCore/QString>

namespace quxor {

class IstemciSocket
{
public:
    virtual ~IstemciSocket() = default;

    // Must come first: prepares the socket.
    virtual void Baslat() = 0;
    // Closes and releases the socket; only a new Baslat makes it usable.
    virtual void Bitir() = 0;
    // From now on every socket event goes to this sink (null: dropped).
    virtual void SetSock(SockSink *sink) = 0;
    virtual SockSink *sink() const = 0;
    virtual void CloseSock() = 0;
    // The next whole record; false (and "") when none is waiting.
    virtual bool GetData(QString &data) = 0;
    // Sends one record; false when not connected or too long.
    virtual bool SendData(const QString &data) = 0;
    // An empty host or a port of 0 keeps the one set before.
    virtual void Connect(const QString &remoteHost = QString(), int remotePort = 0) = 0;
    virtual QString Tag() const = 0;
    virtual void setTag(const QString &tag) = 0;
    // 0 closed, 4 resolving, 6 connecting, 7 connected, 8 closing, 9 error.
    virtual int State() const = 0;
    bool IsOnline() const { return State() == 7; }
};

}  // namespace quxor

#define QuxorIstemciSocket_iid "org.quxor.IstemciSocket/1.0"
Q_DECLARE_INTERFACE(quxor::IstemciSocket, QuxorIstemciSocket_iid)
