/*
 * Plays the server end of the workstation link by decoding the peer's whole received stream again
 * on each timer tick and answering the records that have no answer yet. Two counters carry the
 * state from tick to tick, one for connections greeted and one for records answered. Outgoing
 * records pass through fixed text, scrambling, UTF-8 and framing, and incoming ones take the
 * reverse path. The timer needs a running event loop.
 */
#include "FakeMainMachine.h"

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
    // Polling begins only once the peer has started, so a failed start leaves no timer running.
    timer_.start();
    return true;
}

QString FakeMainMachine::address() const
{
    return QStringLiteral("127.0.0.1:%1").arg(peer_.port());
}

void FakeMainMachine::send(const QString &command, const QString &info)
{
    NetDataStruct r;
    r.Version = QStringLiteral("01.00.0000");
    r.Command = command;
    r.Info = info;
    peer_.send(NetWire::frame(NetWire::scramble(r.toFixedText()).toUtf8()));
}

QList<NetDataStruct> FakeMainMachine::records() const
{
    NetFrameReader reader;
    reader.feed(peer_.received());
    QList<NetDataStruct> out;
    QByteArray payload;
    // The reader is new on each call, so an unfinished frame at the end is simply read again next
    // time.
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
        if (greet)
            send(QStringLiteral("ILK_BAGLANTI"));
        if (!earlyDataRoot.isNull())
            send(QStringLiteral("VERI_KAYNAGI"), earlyDataRoot);
    }
    const QList<NetDataStruct> got = records();
    // With three records decoded and answered_ at 2, only the third is handled.
    for (; answered_ < got.size(); ++answered_) {
        const QString c = got.at(answered_).Command;
        if (c == QLatin1String("CALISMA_ISTEMI")) {
            // Null means accept; an empty but non-null text still refuses.
            if (refuseWith.isNull())
                send(QStringLiteral("KABUL"));
            else
                send(QStringLiteral("RED"), refuseWith);
        } else if (c == QLatin1String("VERI_KAYNAGI")) {
            send(QStringLiteral("VERI_KAYNAGI"), dataRoot);
        } else if (c == QLatin1String("PROG_KULLANICI_ADI") && finish) {
            send(QStringLiteral("PROG_KULLANICI_ADI"));
        }
    }
}

}  // namespace quxor::testing
