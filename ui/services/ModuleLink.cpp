/*
 * Puts itself in place of a socket's event sink and reports a KAPAT record, a closed connection or
 * a socket error through puLinkLost. The earlier sink is kept from attach to detach and receives
 * no events from here in between.
 */
#include "ui/services/ModuleLink.h"

#include "common/formats/MdlQuxorNetwork.h"
#include "common/formats/NetDataStruct.h"
#include "common/formats/IstemciSocket.h"

ModuleLink::~ModuleLink() { detach(); }

bool ModuleLink::attach(QObject *socketObject)
{
    // Detaching first keeps a second attach to the same socket from storing this object as its own
    // previous sink.
    detach();
    auto *s = qobject_cast<quxor::IstemciSocket *>(socketObject);
    if (!s)
        return false;
    sock_ = s;
    object_ = socketObject;
    previous_ = s->sink();
    s->SetSock(this);
    return true;
}

void ModuleLink::detach()
{
    // The earlier sink is put back only while this object is still the current one; a sink set
    // later by others stays.
    if (sock_ && object_ && sock_->sink() == this)
        sock_->SetSock(previous_);
    sock_ = nullptr;
    object_.clear();
    previous_ = nullptr;
}

void ModuleLink::Raise_DataArrival(long)
{
    if (!sock_ || !object_)
        return;
    QString text;
    // Reads until no text is left, skipping unreadable records and other commands; the first KAPAT
    // ends the reading.
    while (sock_->GetData(text)) {
        NetDataStruct r;
        if (!r.fromFixedText(NetWire::unscramble(text)) || r.Command.trimmed() != QLatin1String("KAPAT"))
            continue;
        QString info = r.Info.left(255);
        // Filler characters become blanks before trimming, so they drop off the ends of the
        // message.
        info.replace(QChar(0), QLatin1Char(' ')).replace(QChar(255), QLatin1Char(' '));
        MdlQuxorNetwork::puLinkLost(info.trimmed());
        return;
    }
}

void ModuleLink::Raise_Close()
{
    MdlQuxorNetwork::puLinkLost(QStringLiteral("Sunucu ile iletişim kesildi! Program sonlandırılıyor!..."));
}

void ModuleLink::Raise_Error(int number, const QString &description, long, const QString &, const QString &, long,
                          bool &)
{
    MdlQuxorNetwork::puLinkLost(number != 0 ? QString::number(number) + QLatin1Char(':') + description : QString());
}
