// The workstation link while the module runs: the main machine's close order
// ends the module with 0 (telling its text when there is one), a closed link
// or a socket error end it too, other records are ignored, and the link's
// events go back to their former holder afterwards.
#include "MuhFixture.h"

#include "muh/MdlMuhasebe_Giris.h"
#include "muh/MdlMuhasebe_Run.h"
#include "muh/MuhLink.h"

#include "common/formats/MdlQuxorNetwork.h"
#include "common/formats/NetDataStruct.h"
#include "common/helpers/MessageSeam.h"
#include "istemci/IstemciSocket.h"

#include <QtCore/QObject>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

namespace {

class FakeSock : public QObject, public quxor::IstemciSocket
{
    Q_OBJECT
    Q_INTERFACES(quxor::IstemciSocket)
public:
    QStringList waiting;
    SockSink *sink_ = nullptr;
    void Baslat() override {}
    void Bitir() override {}
    void SetSock(SockSink *s) override { sink_ = s; }
    SockSink *sink() const override { return sink_; }
    void CloseSock() override {}
    bool GetData(QString &data) override
    {
        if (waiting.isEmpty()) {
            data.clear();
            return false;
        }
        data = waiting.takeFirst();
        return true;
    }
    bool SendData(const QString &) override { return true; }
    void Connect(const QString &, int) override {}
    QString Tag() const override { return {}; }
    void setTag(const QString &) override {}
    int State() const override { return 7; }
    void arrive(const QString &command, const QString &info)
    {
        NetDataStruct r;
        r.Version = QStringLiteral("01.00.0000");
        r.Command = command;
        r.Info = info;
        waiting << NetWire::scramble(r.toFixedText());
        if (sink_)
            sink_->Raise_DataArrival(1);
    }
};

class LinkTest : public MuhFixture
{
protected:
    void SetUp() override
    {
        MuhFixture::SetUp();
        MuhGiris::bindLinkLost();
    }
    void TearDown() override
    {
        MdlQuxorNetwork::setLinkLostHandler({});
        MuhFixture::TearDown();
    }
};

TEST_F(LinkTest, CloseOrderEndsTheModuleAndOtherRecordsDoNot)
{
    const struct {
        const char *command;
        const char *info;
        bool ends;
        const char *shown;
    } cases[] = {{"MODUL", "Muhasebe", false, nullptr},
                 {"KAPAT", "", true, nullptr},
                 {"KAPAT", "  Sunucu kapatılıyor  ", true, "Sunucu kapatılıyor"}};
    for (const auto &c : cases) {
        MuhRun::reset();
        FakeSock sock;
        SockSink holder;
        sock.SetSock(&holder);
        MuhLink link;
        ASSERT_TRUE(link.attach(&sock));
        qx::ScriptedMessages shown;
        sock.arrive(QString::fromUtf8(c.command), QString::fromUtf8(c.info));
        EXPECT_EQ(MuhRun::quitFlag(), c.ends) << c.command << c.info;
        EXPECT_EQ(MuhRun::nextModule(), c.ends ? 0 : 1) << c.command;
        EXPECT_EQ(shown.count(), c.shown ? 1 : 0) << c.info;
        if (c.shown)
            EXPECT_EQ(shown.lastText(), QString::fromUtf8(c.shown));
        link.detach();
        EXPECT_EQ(sock.sink(), &holder);
    }
}

TEST_F(LinkTest, ALostLinkOrASocketErrorEndsTheModule)
{
    const struct {
        int event;  // 0 closed, else the error number
        const char *shown;
    } cases[] = {{0, "Sunucu ile iletişim kesildi! Program sonlandırılıyor!..."},
                 {10054, "10054:bağlantı koptu"},
                 {-1, nullptr}};
    for (const auto &c : cases) {
        MuhRun::reset();
        FakeSock sock;
        MuhLink link;
        ASSERT_TRUE(link.attach(&sock));
        qx::ScriptedMessages shown;
        bool cancel = false;
        if (c.event == 0)
            sock.sink()->Raise_Close();
        else
            sock.sink()->Raise_Error(c.event == -1 ? 0 : c.event, QStringLiteral("bağlantı koptu"), 0, {}, {}, 0,
                                     cancel);
        EXPECT_TRUE(MuhRun::quitFlag());
        EXPECT_EQ(MuhRun::nextModule(), 0);
        EXPECT_EQ(shown.count(), c.shown ? 1 : 0);
        if (c.shown)
            EXPECT_EQ(shown.lastText(), QString::fromUtf8(c.shown));
    }
    MuhLink none;
    EXPECT_FALSE(none.attach(nullptr));
}

}  // namespace

#include "LinkTest.moc"
