/*
 * Tests the workstation's link to the main machine from the record text up to live sockets. A
 * record becomes fixed-width text, is scrambled, encoded as UTF-8 and framed; the receiving side
 * undoes these steps in reverse, with NetFrameReader finding the frame borders. The NetLink tests
 * run ClsSock against a fake peer on a real connection and spin the event loop until the expected
 * events arrive. MdlQuxorNetwork keeps its records, program socket and lost-link handler in global
 * state, so tests reset or unset what they touch.
 */
#include <gtest/gtest.h>

#include <QtNetwork/QTcpServer>

#include "common/formats/ClsSock.h"
#include "common/formats/LinkAuth.h"
#include "common/formats/MdlQuxorNetwork.h"
#include "common/formats/NetDataStruct.h"
#include "common/helpers/MessageSeam.h"
#include "testing/fakes/FakeTcpPeer.h"

using quxor::testing::FakeTcpPeer;
using quxor::testing::spinUntil;

namespace {
// Modul2 and Modul3 stay empty. The signing test depends on this, because the tag is computed
// while Modul3 is still empty.
NetDataStruct ntRecord(const QString &command, const QString &info = QString())
{
    NetDataStruct r;
    r.Version = QStringLiteral("01.00.0000");
    r.Command = command;
    r.ComputerName = QStringLiteral("MUHASEBE-PC");
    r.UserID = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
    r.Terminal = QStringLiteral("2");
    r.WinStation = QStringLiteral("Console");
    r.Modul1 = QStringLiteral("Genel Muhasebe");
    r.Info = info;
    return r;
}

// Scrambling works on characters, before the UTF-8 encoding, and the frame length counts encoded
// bytes. A reader must therefore decode UTF-8 before it unscrambles.
QByteArray ntWire(const NetDataStruct &r)
{
    return NetWire::frame(NetWire::scramble(r.toFixedText()).toUtf8());
}

// Records the wrapper's events in order.
struct NtEvents {
    QStringList log;
    QList<int> errors;
    QList<int> dropped;
    // The lambdas hold a pointer to this object, so it must not be copied or moved once attached.
    void attach(ClsSock &s)
    {
        QObject::connect(&s, &ClsSock::DataArrival, [this](long n) { log << QStringLiteral("data:%1").arg(n); });
        QObject::connect(&s, &ClsSock::Closed, [this] { log << QStringLiteral("closed"); });
        QObject::connect(&s, &ClsSock::FrameDropped, [this](int n, const QString &) { dropped << n; });
        // Only the number is kept; the remaining arguments, among them the bool pointer, are left
        // untouched.
        QObject::connect(&s, &ClsSock::Error,
                         [this](int n, const QString &, long, const QString &, const QString &, long, bool *) {
                             errors << n;
                         });
    }
    // Counts arrival events, not records taken out: reading with WSCK_GetInfo does not lower it.
    int dataCount() const { return int(log.filter(QStringLiteral("data:")).size()); }
};
}  // namespace

TEST(NetRecord, FixedWidthTextRoundTripsAndRefusesOversizedText)
{
    // The width is counted in QChars, so the Turkish letters in Info take one place each here
    // although they need more bytes on the wire.
    EXPECT_EQ(NetDataStruct::kTotal, 940);
    NetDataStruct r = ntRecord(QStringLiteral("KAPAT"), QStringLiteral("Ana makina kapanıyor: ğüşİ"));
    r.Modul2 = QStringLiteral("x").repeated(150);  // cut to its width
    const QString text = r.toFixedText();
    EXPECT_EQ(text.size(), 940);
    NetDataStruct back;
    ASSERT_TRUE(back.fromFixedText(text));
    EXPECT_EQ(back.Command, QStringLiteral("KAPAT"));
    EXPECT_EQ(back.UserID, r.UserID);
    EXPECT_EQ(back.Info, r.Info);
    EXPECT_EQ(back.Modul2, QStringLiteral("x").repeated(100));
    // One character too many refuses the whole text, and the check after it shows that back keeps
    // its earlier fields instead of being half overwritten.
    EXPECT_FALSE(back.fromFixedText(text + QLatin1Char('!')));
    EXPECT_EQ(back.Command, QStringLiteral("KAPAT"));

    // A character outside the BMP at a field's end is left out whole, never
    // cut into half a surrogate pair.
    NetDataStruct wide;
    // The emoji takes two QChars. After kCommand - 1 letters only one place is left, so it is
    // dropped; after kCommand - 2 letters it fits exactly and survives the round trip.
    wide.Command = QStringLiteral("x").repeated(NetDataStruct::kCommand - 1) + QStringLiteral("😀");
    NetDataStruct wideBack;
    ASSERT_TRUE(wideBack.fromFixedText(wide.toFixedText()));
    EXPECT_EQ(wideBack.Command, QStringLiteral("x").repeated(NetDataStruct::kCommand - 1));
    wide.Command = QStringLiteral("x").repeated(NetDataStruct::kCommand - 2) + QStringLiteral("😀");
    ASSERT_TRUE(wideBack.fromFixedText(wide.toFixedText()));
    EXPECT_EQ(wideBack.Command, wide.Command);

    const QString wire = NetWire::scramble(text);
    EXPECT_FALSE(wire.contains(QStringLiteral("KAPAT")));
    EXPECT_EQ(NetWire::unscramble(wire), text);
}

TEST(NetFrameReader, CutsWholeFramesWhateverTheReadsLookLike)
{
    const QByteArray a = ntWire(ntRecord(QStringLiteral("KABUL")));
    const QByteArray b = ntWire(ntRecord(QStringLiteral("VERI_KAYNAGI"), QStringLiteral("/srv/veri/")));
    const QByteArray stream = a + b;
    // Every split point of two joined frames, fed as two reads.
    for (qsizetype cut = 0; cut <= stream.size(); cut += 7) {
        NetFrameReader r;
        QList<QByteArray> got;
        QByteArray p;
        // Cut 0 makes the first read empty and the second one hold both frames; other cuts fall
        // inside a header, inside a payload or near the border between the frames.
        for (const QByteArray &part : {stream.left(cut), stream.mid(cut)}) {
            r.feed(part);
            NetFrameReader::Status st;
            while ((st = r.next(&p)) == NetFrameReader::Frame)
                got << p;
            // Running dry must end in NeedMore. Any other status would mean that a merely
            // incomplete frame was taken for a broken one.
            ASSERT_EQ(st, NetFrameReader::NeedMore) << cut;
        }
        ASSERT_EQ(got.size(), 2) << cut;
        EXPECT_EQ(NetWire::frame(got[0]), a);
        EXPECT_EQ(NetWire::frame(got[1]), b);
        EXPECT_EQ(r.buffered(), 0);
    }
}

TEST(NetFrameReader, OversizedAndForeignDataGiveAStatus)
{
    // A header is the mark QXN1 followed by eight hex digits, then the payload. With 0000000A ten
    // bytes are announced and one is there, so the reader waits; with 00000001 the single x
    // completes the frame. The two oversized cases carry no payload at all, so the length must be
    // refused from the header alone.
    struct Case {
        QByteArray bytes;
        NetFrameReader::Status status;
    } cases[] = {
        {QByteArray("QXN1") + QByteArray::number(NetWire::kMaxPayload + 1, 16).rightJustified(8, '0'),
         NetFrameReader::Oversized},
        {QByteArray("QXN1ffffffff"), NetFrameReader::Oversized},
        {QByteArray("HTTP/1.1 200 OK\r\n"), NetFrameReader::BadFrame},
        {QByteArray("QX"), NetFrameReader::NeedMore},
        {QByteArray("QXN1zz000001x"), NetFrameReader::BadFrame},
        // The length is eight hex digits, nothing a lenient reader allows.
        {QByteArray("QXN1 +000001x"), NetFrameReader::BadFrame},
        {QByteArray("QXN10x000001x"), NetFrameReader::BadFrame},
        {QByteArray("QXN1-0000001x"), NetFrameReader::BadFrame},
        {QByteArray("QXN1 0000001x"), NetFrameReader::BadFrame},
        {QByteArray("QXN10000000Ax"), NetFrameReader::NeedMore},
        {QByteArray("QXN100000001x"), NetFrameReader::Frame},
    };
    for (const auto &c : cases) {
        NetFrameReader r;
        r.feed(c.bytes);
        QByteArray p;
        EXPECT_EQ(r.next(&p), c.status) << c.bytes.constData();
        // After a frame or a fault nothing may stay buffered in these cases. While more is needed
        // the partial bytes have to stay, so there the count is not checked.
        if (c.status != NetFrameReader::NeedMore) {
            EXPECT_EQ(r.buffered(), 0);
        }
    }
}

// After a broken or oversized frame the reader finds the next frame start,
// so the records that follow are read whole.
TEST(NetFrameReader, FramesAfterABrokenOneAreReadAgain)
{
    const QByteArray good = NetWire::frame("kayit");
    const struct {
        QByteArray before;
        NetFrameReader::Status first;
    } cases[] = {
        {QByteArray("HTTP/1.1 200 OK\r\n"), NetFrameReader::BadFrame},
        {QByteArray("QXN1zz000001x"), NetFrameReader::BadFrame},
        {QByteArray("QXN1ffffffff") + QByteArray(100, 'x'), NetFrameReader::Oversized},
    };
    for (const auto &c : cases) {
        // Whole, and with the good frame's start cut between two reads.
        for (int cut : {0, 2}) {
            NetFrameReader r;
            const QByteArray all = c.before + good;
            // With cut 2 the first read ends after the QX of the good frame, so those two bytes
            // must be kept as a possible start when the broken data is thrown away. With cut 0
            // everything comes in one read.
            const qsizetype split = cut ? c.before.size() + cut : all.size();
            r.feed(all.left(split));
            QByteArray p;
            // A call to next reports one result. The broken part is reported once, however many
            // bytes it had, and the following call goes on to the next frame.
            EXPECT_EQ(r.next(&p), c.first) << c.before.constData();
            NetFrameReader::Status st = r.next(&p);
            if (cut) {
                EXPECT_EQ(st, NetFrameReader::NeedMore) << c.before.constData();
                r.feed(all.mid(split));
                st = r.next(&p);
            }
            EXPECT_EQ(st, NetFrameReader::Frame) << c.before.constData();
            EXPECT_EQ(p, QByteArray("kayit"));
            EXPECT_EQ(r.buffered(), 0);
        }
    }
}

// Gives each test a connected socket, the fake peer at its other end and a recorder attached
// before connecting, so no early event is missed.
class NetLink : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(peer.start());
        events.attach(sock);
        sock.setTag(peer.host());
        sock.Connect(sock.Tag(), peer.port());
        // State 7 is the connected state. Both ends are awaited because the client can be
        // connected before the peer has accepted, and a send from the peer would then have no one
        // to go to.
        ASSERT_TRUE(spinUntil([&] { return sock.state() == 7 && peer.isClientConnected(); }));
        // The record table is global, so without the reset a test could read fields left by the
        // one before.
        MdlQuxorNetwork::gNetDataReset();
    }
    FakeTcpPeer peer;
    ClsSock sock;
    NtEvents events;
};

TEST_F(NetLink, TwoRecordsInOneReadArriveAsTwoEvents)
{
    peer.send(ntWire(ntRecord(QStringLiteral("ILK_BAGLANTI"))) + ntWire(ntRecord(QStringLiteral("KAPAT"), QStringLiteral("Kapanış"))));
    ASSERT_TRUE(spinUntil([&] { return events.dataCount() == 2; }));
    // Each call takes the oldest waiting record, returns its command and leaves its fields in
    // gNetData()[0]. Info must therefore be read before the next call replaces it.
    EXPECT_EQ(MdlQuxorNetwork::WSCK_GetInfo(sock), QStringLiteral("ILK_BAGLANTI"));
    EXPECT_EQ(MdlQuxorNetwork::WSCK_GetInfo(sock), QStringLiteral("KAPAT"));
    EXPECT_EQ(MdlQuxorNetwork::gNetData()[0].Info, QStringLiteral("Kapanış"));
    EXPECT_EQ(MdlQuxorNetwork::WSCK_GetInfo(sock), QString());  // nothing waiting
}

TEST_F(NetLink, ARecordSplitAcrossReadsArrivesOnceWhole)
{
    const QByteArray w = ntWire(ntRecord(QStringLiteral("RED"), QStringLiteral("Lisans yok")));
    // The first part ends one digit into the length, the second lies within the record, so neither
    // may raise an event.
    peer.sendParts({w.left(5), w.mid(5, 400), w.mid(405)}, 60);
    ASSERT_TRUE(spinUntil([&] { return events.dataCount() == 1; }));
    // The condition never holds, so this simply runs the event loop for a while; a second, wrong
    // event would have time to show up before the count is checked again.
    spinUntil([] { return false; }, 50);
    EXPECT_EQ(events.dataCount(), 1);
    EXPECT_EQ(MdlQuxorNetwork::WSCK_GetInfo(sock), QStringLiteral("RED"));
    EXPECT_EQ(MdlQuxorNetwork::gNetData()[0].Info, QStringLiteral("Lisans yok"));
}

TEST_F(NetLink, ModuleReportReachesThePeerAsOneRecord)
{
    // The module keeps only the pointer. It is set back to null at the end, before the fixture
    // destroys sock.
    MdlQuxorNetwork::setProgramSock(&sock);
    MdlQuxorNetwork::setLinkIdentity({QStringLiteral("ABCDEF0123456789ABCDEF0123456789"), QStringLiteral("PC-7"),
                                      QStringLiteral("3"), QStringLiteral("Console")});
    ASSERT_TRUE(MdlQuxorNetwork::gServerModulBilgiGonder(QStringLiteral("Genel Muhasebe"), QStringLiteral("Fiş Listesi")));
    // Twelve bytes are just the frame header, so the payload may still be on its way. The loop
    // below parses everything received so far from the beginning on each pass, which is why it
    // clears the reader first.
    ASSERT_TRUE(peer.waitForReceived(12));
    NetFrameReader r;
    QByteArray payload;
    ASSERT_TRUE(spinUntil([&] {
        r.clear();
        r.feed(peer.received());
        return r.next(&payload) == NetFrameReader::Frame;
    }));
    NetDataStruct got;
    ASSERT_TRUE(got.fromFixedText(NetWire::unscramble(QString::fromUtf8(payload))));
    EXPECT_EQ(got.Version, QStringLiteral("01.00.0000"));
    EXPECT_EQ(got.Command, QStringLiteral("MODUL"));
    EXPECT_EQ(got.UserID, QStringLiteral("ABCDEF0123456789ABCDEF0123456789"));
    EXPECT_EQ(got.Modul1, QStringLiteral("Genel Muhasebe"));
    EXPECT_EQ(got.Modul2, QStringLiteral("Fiş Listesi"));
    EXPECT_TRUE(got.Modul3.isEmpty());
    MdlQuxorNetwork::setProgramSock(nullptr);
}

TEST_F(NetLink, AfterTheProofRecordsAreNumberedAndSignedBothWays)
{
    const QByteArray key(32, '\x5a');
    // Starts the session directly with a known key, without running the handshake. From here on
    // records carry a tag in Modul3 and a running number for each direction.
    sock.client()->startSession(key);
    // The tag is computed over the text with Modul3 empty and only then put into that field. A
    // checker has to take the tag out and clear the field before computing its own, as the code
    // below does with sent.
    const auto signedByMain = [&](quint32 seq, const QString &command, const QString &info, const QByteArray &k) {
        NetDataStruct r = ntRecord(command, info);
        r.Modul3 = LinkAuth::recordTag(k, LinkAuth::kMainMachine, seq, r.toFixedText());
        return ntWire(r);
    };
    // Sent: numbered from 0, the mac over the record as it travels.
    MdlQuxorNetwork::gNetData()[0] = ntRecord(QStringLiteral("CALISMA_ISTEMI"), QStringLiteral("7"));
    ASSERT_TRUE(sock.SendData(MdlQuxorNetwork::gsNetDataStructTOStr(0)));
    ASSERT_TRUE(peer.waitForReceived(12));
    NetFrameReader fr;
    QByteArray payload;
    ASSERT_TRUE(spinUntil([&] {
        fr.clear();
        fr.feed(peer.received());
        return fr.next(&payload) == NetFrameReader::Frame;
    }));
    NetDataStruct sent;
    ASSERT_TRUE(sent.fromFixedText(NetWire::unscramble(QString::fromUtf8(payload))));
    const QString tag = sent.Modul3;
    sent.Modul3.clear();
    // The tag is bound to key, sender and number together. The same record fails as one from the
    // main machine, so it can't be sent back to its origin, and it fails as number 1, so it can't
    // be moved in the order.
    EXPECT_TRUE(LinkAuth::recordTagMatches(key, LinkAuth::kWorkstation, 0, sent.toFixedText(), tag)) << tag.toStdString();
    EXPECT_FALSE(LinkAuth::recordTagMatches(key, LinkAuth::kMainMachine, 0, sent.toFixedText(), tag));
    EXPECT_FALSE(LinkAuth::recordTagMatches(key, LinkAuth::kWorkstation, 1, sent.toFixedText(), tag));

    // Received: only the main machine's next record under the key is read.
    const int dropped = sock.client()->droppedFrames();
    // Number 0 is expected first. The unsigned record, the one under another key and the one
    // numbered 1 are refused without moving the counter, so KABUL with 0 is taken. Its number is
    // then used up: the second 0 is refused and VERI_KAYNAGI with 1 is taken.
    peer.send(ntWire(ntRecord(QStringLiteral("KAPAT"), QStringLiteral("imzasız"))) +
              signedByMain(0, QStringLiteral("KAPAT"), QStringLiteral("başka anahtar"), QByteArray(32, '\x01')) +
              signedByMain(1, QStringLiteral("KAPAT"), QStringLiteral("sırası ileride"), key) +
              signedByMain(0, QStringLiteral("KABUL"), QString(), key) +
              signedByMain(0, QStringLiteral("KAPAT"), QStringLiteral("yeniden gönderilen"), key) +
              signedByMain(1, QStringLiteral("VERI_KAYNAGI"), QStringLiteral("/veri/"), key));
    // All six frames are whole and raise an arrival event, the refused ones included. An event is
    // thus no promise of a record; WSCK_GetInfo passes over the four refused ones and returns only
    // two commands.
    ASSERT_TRUE(spinUntil([&] { return events.dataCount() == 6; }));
    EXPECT_EQ(MdlQuxorNetwork::WSCK_GetInfo(sock), QStringLiteral("KABUL"));
    EXPECT_EQ(MdlQuxorNetwork::WSCK_GetInfo(sock), QStringLiteral("VERI_KAYNAGI"));
    EXPECT_EQ(MdlQuxorNetwork::gNetData()[0].Info, QStringLiteral("/veri/"));
    // The tag is removed before the record is handed on, so callers never see it as a module name.
    EXPECT_TRUE(MdlQuxorNetwork::gNetData()[0].Modul3.isEmpty());
    EXPECT_EQ(MdlQuxorNetwork::WSCK_GetInfo(sock), QString());
    EXPECT_EQ(sock.client()->droppedFrames(), dropped + 4);
    // A new connection starts unproven.
    sock.Connect(sock.Tag(), peer.port());
    // Checked right after the call, without waiting for the connection: the old session must end
    // when connecting begins.
    EXPECT_FALSE(sock.client()->sessionOn());
}

TEST_F(NetLink, OversizedOrBrokenRecordIsSkippedAndTheLinkGoesOn)
{
    // The header announces 1048576 bytes (00100000 in hex) and only 64 follow. The drop must come
    // from the header, since waiting for the announced payload would stall the link.
    peer.send(QByteArray("QXN1") + QByteArray::number(1 << 20, 16).rightJustified(8, '0') + QByteArray(64, 'x'));
    ASSERT_TRUE(spinUntil([&] { return events.dropped.size() == 1; }));
    // The first drop was awaited above, so this foreign text counts as a second fault of its own
    // kind. The record joined to it must still be found.
    peer.send(QByteArray("kein Rahmen") + ntWire(ntRecord(QStringLiteral("KAPAT"), QStringLiteral("Kapanış"))));
    ASSERT_TRUE(spinUntil([&] { return events.dataCount() == 1; }));
    EXPECT_EQ(events.dropped, (QList<int>{SockClient::ErrTooLong, SockClient::ErrInvalidData}));
    // Skipped data is reported through FrameDropped only; it raises no Error and leaves the
    // connection in state 7.
    EXPECT_TRUE(events.errors.isEmpty());
    EXPECT_EQ(sock.state(), 7);
    EXPECT_EQ(sock.client()->droppedFrames(), 2);
    EXPECT_EQ(MdlQuxorNetwork::WSCK_GetInfo(sock), QStringLiteral("KAPAT"));
    EXPECT_EQ(MdlQuxorNetwork::gNetData()[0].Info, QStringLiteral("Kapanış"));
}

TEST_F(NetLink, PeerClosingRaisesClosedAndStateZero)
{
    peer.closeClient();
    ASSERT_TRUE(spinUntil([&] { return events.log.contains(QStringLiteral("closed")); }));
    EXPECT_EQ(sock.state(), 0);
    // An orderly close by the peer is not an error, so only Closed may be raised.
    EXPECT_TRUE(events.errors.isEmpty());
    // Sending on a closed link fails; the module report closes instead of sending.
    EXPECT_FALSE(sock.SendData(QStringLiteral("x")));
    MdlQuxorNetwork::setProgramSock(&sock);
    EXPECT_FALSE(MdlQuxorNetwork::gServerModulBilgiGonder(QStringLiteral("a"), QStringLiteral("b")));
    MdlQuxorNetwork::setProgramSock(nullptr);
}

TEST(NetErrors, RefusedConnectionMapsToTheSocketErrorNumber)
{
    // Listening on port 0 lets the system pick a free port; closing the probe leaves a number that
    // refuses connections.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();  // nobody listens there now
    ClsSock sock;
    NtEvents events;
    events.attach(sock);
    sock.Connect(QStringLiteral("127.0.0.1"), port);
    ASSERT_TRUE(spinUntil([&] { return !events.errors.isEmpty(); }));
    // The expected numbers are the Winsock codes, here WSAECONNREFUSED, and they are the same on
    // every platform because errorNumber maps them from Qt's error values.
    EXPECT_EQ(events.errors.first(), 10061);
    EXPECT_EQ(sock.state(), 0);

    const std::pair<QAbstractSocket::SocketError, int> map[] = {
        {QAbstractSocket::ConnectionRefusedError, 10061}, {QAbstractSocket::SocketTimeoutError, 10060},
        {QAbstractSocket::HostNotFoundError, 11001}, {QAbstractSocket::NetworkError, 10054}};
    for (auto [e, n] : map)
        EXPECT_EQ(SockClient::errorNumber(e), n);
}

TEST(NetLinkLost, ShowsTheMessageBrieflyAndRunsTheModuleHandler)
{
    qx::ScriptedMessages msgs;
    int quits = 0;
    MdlQuxorNetwork::setLinkLostHandler([&] { ++quits; });
    MdlQuxorNetwork::puLinkLost(QStringLiteral("10054:Bağlantı koptu"));
    // Without a text no message is shown, but the handler still runs. This explains two quits
    // against one message.
    MdlQuxorNetwork::puLinkLost(QString());
    // The handler refers to the local counter, so it must be removed before the test returns.
    MdlQuxorNetwork::setLinkLostHandler(nullptr);
    EXPECT_EQ(quits, 2);
    ASSERT_EQ(msgs.count(), 1);
    EXPECT_EQ(msgs.lastText(), QStringLiteral("10054:Bağlantı koptu"));
    EXPECT_EQ(msgs.shown().first().timeoutSeconds, 2);
}
