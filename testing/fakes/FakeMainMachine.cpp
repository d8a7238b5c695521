/*
 * Plays the main machine by polling: start() opens the peer and a 10 ms timer, and poll() greets a
 * new connection, then feeds each unanswered record to link and sends what it returns. The timer
 * needs the running event loop of its thread.
 */
#include "testing/fakes/FakeMainMachine.h"

#include "common/formats/IstemciSocket.h"

namespace quxor::testing {

FakeMainMachine::FakeMainMachine()
{
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, &FakeMainMachine::poll);
}

FakeMainMachine::~FakeMainMachine()
{
    timer_.stop();
    peer_.stop();
}

bool FakeMainMachine::start()
{
    if (!peer_.start())
        return false;
    timer_.start();
    return true;
}

QString FakeMainMachine::address() const
{
    return QStringLiteral("127.0.0.1:%1").arg(peer_.port());
}

bool FakeMainMachine::connectWorkstation(quxor::IstemciSocket *client, int maxMs)
{
    const int before = peer_.connectionCount();
    client->Baslat();
    client->Connect(peer_.host(), peer_.port());
    // The greeting goes out from poll(), on this thread's timer.
    return spinUntil([&] { return client->IsOnline() && peer_.connectionCount() > before && greeted_ > before; },
                     maxMs);
}

void FakeMainMachine::send(const QString &command, const QString &info)
{
    peer_.send(link.wire({command, info}));
}

// Parses all received bytes anew on each call, so answered_ can serve as an index into the list.
// Payloads that do not parse as a record are left out.
QList<NetDataStruct> FakeMainMachine::records() const
{
    NetFrameReader reader;
    reader.feed(peer_.received());
    QList<NetDataStruct> out;
    QByteArray payload;
    while (reader.next(&payload) == NetFrameReader::Frame) {
        NetDataStruct r;
        if (r.fromFixedText(NetWire::unscramble(QString::fromUtf8(payload))))
            out << r;
    }
    return out;
}

QStringList FakeMainMachine::commands() const
{
    QStringList c;
    for (const NetDataStruct &r : records())
        c << r.Command;
    return c;
}

int FakeMainMachine::count(const QString &command) const
{
    return int(commands().count(command));
}

void FakeMainMachine::poll()
{
    // Every new connection is greeted.
    if (peer_.isClientConnected() && peer_.connectionCount() > greeted_) {
        greeted_ = peer_.connectionCount();
        // Records already received when the greeting goes out are not answered.
        answered_ = int(records().size());
        const MainMachineLink::Record hello = link.greeting();
        if (greet)
            send(hello.command, hello.info);
        // An empty but non-null root is sent too.
        if (!earlyDataRoot.isNull())
            send(QStringLiteral("VERI_KAYNAGI"), earlyDataRoot);
    }
    const QList<NetDataStruct> got = records();
    for (; answered_ < got.size(); ++answered_)
        for (const MainMachineLink::Record &r : link.answer(got.at(answered_)))
            send(r.command, r.info);
}

}  // namespace quxor::testing
