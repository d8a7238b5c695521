/*
 * Queues scrambled records in arrive() and hands them out oldest first through GetData().
 */
#include "testing/fakes/FakeLinkSocket.h"

#include "common/formats/NetDataStruct.h"

namespace quxor::testing {

bool FakeLinkSocket::GetData(QString &data)
{
    if (waiting_.isEmpty()) {
        data.clear();
        return false;
    }
    data = waiting_.takeFirst();
    return true;
}

void FakeLinkSocket::arrive(const QString &command, const QString &info)
{
    NetDataStruct r;
    r.Version = QStringLiteral("01.00.0000");
    r.Command = command;
    r.Info = info;
    waiting_ << NetWire::scramble(r.toFixedText());
    // Raised after queuing, so the sink can call GetData() from inside the event.
    if (sink_)
        sink_->Raise_DataArrival(1);
}

}  // namespace quxor::testing

#include "moc_FakeLinkSocket.cpp"
