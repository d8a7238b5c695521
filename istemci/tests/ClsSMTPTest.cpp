// The client socket library's object against a TCP peer on 127.0.0.1: its
// states, the sink that may change while connected, reconnecting to the
// remembered host, whole records however they arrive, and the plugin file.
#include "istemci/ClsSMTP.h"

#include "common/formats/NetDataStruct.h"
#include "testing/fakes/FakeTcpPeer.h"

#include <QtCore/QJsonObject>
#include <QtCore/QPluginLoader>
#include <gtest/gtest.h>

namespace {

using quxor::testing::FakeTcpPeer;
using quxor::testing::spinUntil;

// Counts the events and leaves the records unread, so whatever arrives stays in the object until a
// test calls GetData.
struct CountingSink : SockSink {
    int arrivals = 0, closes = 0, connects = 0, errors = 0;
    void Raise_DataArrival(long) override { ++arrivals; }
    void Raise_Close() override { ++closes; }
    void Raise_Connect() override { ++connects; }
    void Raise_Error(int, const QString &, long, const QString &, const QString &, long, bool &) override { ++errors; }
};

QByteArray frameOf(const QString &text)
{
    return NetWire::frame(text.toUtf8());
}

class ClsSMTPTest : public ::testing::Test
{
protected:
    // The peer listens before anything can connect. SetSock follows Baslat, so a_ is the sink that
    // receives the events of the first connection.
    void SetUp() override
    {
        ASSERT_TRUE(peer_.start());
        smtp_.Baslat();
        smtp_.SetSock(&a_);
    }
    void connectToPeer()
    {
        smtp_.Connect(peer_.host(), peer_.port());
        // Waits for both ends: the client can be online before the peer's thread has accepted, and
        // a send from the peer needs its accepted side.
        ASSERT_TRUE(spinUntil([this]() { return smtp_.IsOnline() && peer_.isClientConnected(); }));
    }
    FakeTcpPeer peer_;
    ClsSMTP smtp_;
    CountingSink a_, b_;
};

TEST_F(ClsSMTPTest, IsOnlineOnlyOnceConnected)
{
    EXPECT_FALSE(smtp_.IsOnline());
    EXPECT_EQ(smtp_.State(), 0);
    connectToPeer();
    EXPECT_EQ(smtp_.State(), 7);
    EXPECT_EQ(a_.connects, 1);
    ASSERT_TRUE(smtp_.SendData(QStringLiteral("MERHABA")));
    // Waits for the byte count of the whole frame first, because TCP may deliver it in pieces; the
    // comparison below then sees complete data.
    EXPECT_TRUE(peer_.waitForReceived(frameOf(QStringLiteral("MERHABA")).size()));
    EXPECT_EQ(peer_.received(), frameOf(QStringLiteral("MERHABA")));
}

// Events go to the sink set at the moment they are raised, while unread records belong to the
// connection: BIR was announced to a_ but is still read after b_ took over, ahead of IKI.
TEST_F(ClsSMTPTest, ChangingTheSinkKeepsTheConnectionAndMovesTheEvents)
{
    connectToPeer();
    peer_.send(frameOf(QStringLiteral("BIR")));
    ASSERT_TRUE(spinUntil([this]() { return a_.arrivals == 1; }));
    smtp_.SetSock(&b_);
    EXPECT_EQ(smtp_.sink(), &b_);
    peer_.send(frameOf(QStringLiteral("IKI")));
    ASSERT_TRUE(spinUntil([this]() { return b_.arrivals == 1; }));
    EXPECT_EQ(a_.arrivals, 1);
    EXPECT_EQ(peer_.connectionCount(), 1);
    EXPECT_TRUE(smtp_.IsOnline());
    QString text;
    ASSERT_TRUE(smtp_.GetData(text));
    EXPECT_EQ(text, QStringLiteral("BIR"));
    ASSERT_TRUE(smtp_.GetData(text));
    EXPECT_EQ(text, QStringLiteral("IKI"));
    // With the queue empty GetData returns false and also clears the text, so the last record does
    // not linger in the caller's variable.
    EXPECT_FALSE(smtp_.GetData(text));
    EXPECT_TRUE(text.isEmpty());
}

TEST_F(ClsSMTPTest, RecordsSplitOrJoinedArriveWhole)
{
    connectToPeer();
    const QByteArray one = frameOf(QStringLiteral("KAYIT-1 çok parçalı"));
    // The frame is cut after bytes 3 and 12, giving parts of 3 bytes, 9 bytes and the rest; the
    // next send does the opposite and puts two frames into one write.
    peer_.sendParts({one.left(3), one.mid(3, 9), one.mid(12)});
    peer_.send(frameOf(QStringLiteral("KAYIT-2")) + frameOf(QStringLiteral("KAYIT-3")));
    QStringList got;
    // The list lives outside the lambda since the three records may turn up in different rounds of
    // the wait.
    ASSERT_TRUE(spinUntil([&]() {
        QString t;
        while (smtp_.GetData(t))
            got << t;
        return got.size() == 3;
    }));
    EXPECT_EQ(got, (QStringList{"KAYIT-1 çok parçalı", "KAYIT-2", "KAYIT-3"}));
}

TEST_F(ClsSMTPTest, ConnectWithoutArgumentsUsesTheRememberedHostAndAClosedPeerIsReported)
{
    connectToPeer();
    peer_.closeClient();
    ASSERT_TRUE(spinUntil([this]() { return a_.closes == 1; }));
    EXPECT_FALSE(smtp_.IsOnline());
    // The defaults, an empty host and port 0, stand for the host and port of the previous Connect.
    smtp_.Connect();
    ASSERT_TRUE(spinUntil([this]() { return smtp_.IsOnline(); }));
    // The client is online once its side connects; the peer's thread counts
    // the connection when it accepts it, a moment later.
    EXPECT_TRUE(spinUntil([this]() { return peer_.connectionCount() == 2; })) << peer_.connectionCount();
    // After Bitir nothing is sent until a new Baslat.
    smtp_.Bitir();
    EXPECT_FALSE(smtp_.SendData(QStringLiteral("X")));
    EXPECT_EQ(smtp_.sink(), nullptr);
}

TEST(IstemciPluginTest, TheLibraryFileGivesTheObjectByItsInterface)
{
    QPluginLoader loader(QStringLiteral(QUXOR_BUILD_DIR "/quxor/quxor_istemci.so"));
    // The metadata is read from the file before instance() creates the object.
    EXPECT_EQ(loader.metaData().value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("ProgId")).toString(),
              QStringLiteral("QUXOR_ISTEMCI.ClsSMTP"));
    QObject *o = loader.instance();
    ASSERT_NE(o, nullptr) << loader.errorString().toStdString();
    auto *s = qobject_cast<quxor::IstemciSocket *>(o);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(o->inherits("SockClient"));
    EXPECT_EQ(s->State(), 0);
    // The plugin owns its instance, so o and s must not be used after this.
    loader.unload();
}

}  // namespace
