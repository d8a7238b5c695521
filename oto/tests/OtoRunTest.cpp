// The office module's run, entered as the main program enters it: the
// chosen office in the status bar and the next-module code back, a refused
// start key and no office chosen without a window, and the main machine's
// endings through the workstation link.
#include "OtoFixture.h"

#include "oto/FrmOto_Ana.h"
#include "oto/MdlOto_Giris.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/ModuleEntry.h"
#include "istemci/ClsSMTP.h"
#include "testing/fakes/FakeLinkSocket.h"
#include "testing/ModuleTests.h"
#include "testing/fakes/FakeMainMachine.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>

#include <functional>

namespace {

class OtoModuleRun : public OtoFixture
{
protected:
    void SetUp() override
    {
        OtoFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        quxor::ensureModuleStartKey();
        mdlQuxorDB::APP_DBClose(0);
    }
    QVariantList params(int usageMode, QObject *socket = nullptr) const
    {
        return quxor::testing::moduleParams(pg(), root(), usageMode, socket);
    }
    // Runs the module; `onMain` once the main window has been showing a while.
    int runWith(const QString &key, const QVariantList &p, const std::function<void(FrmOto_Ana *)> &onMain)
    {
        bool hung = false;
        const int code = quxor::testing::runWhenShown(
            QStringLiteral("FrmOto_Ana"), [&] { return OtoGiris::QUXOR_MDLOtomasyon(key, p); },
            [&](QWidget *w) { onMain(static_cast<FrmOto_Ana *>(w)); }, &hung);
        EXPECT_FALSE(hung) << "the run did not come back";
        return code;
    }
};

TEST_P(OtoModuleRun, TheChosenOfficeShowsAndEscReturnsToTheLauncher)
{
    listChooses(2024);
    QString status, title;
    const int code = runWith(quxor::moduleStartKey(), params(1), [&](FrmOto_Ana *main) {
        status = main->statusCaption();
        title = main->windowTitle();
        QTest::keyClick(main, Qt::Key_Escape);
    });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(status, office() + QStringLiteral(" [2024]"));
    EXPECT_EQ(title, QStringLiteral("Muhasebe Ofis Otomasyonu"));
    EXPECT_FALSE(MdlCtlForm::puQuit_bln());
}

TEST_P(OtoModuleRun, AWrongKeyOrNoOfficeEndsTheRunWithoutAWindowAndWritesNothing)
{
    listAnswers(QStringLiteral("Sonlandır"));
    bool mainShown = false;
    EXPECT_EQ(runWith(QStringLiteral("yanlış anahtar"), params(1), [&](FrmOto_Ana *) { mainShown = true; }), 1);
    EXPECT_EQ(listShown_, 0);
    EXPECT_EQ(runWith(quxor::moduleStartKey(), params(1), [&](FrmOto_Ana *) { mainShown = true; }), 1);
    EXPECT_EQ(listShown_, 1);
    EXPECT_FALSE(mainShown);
    listAnswers(QStringLiteral("Dizin Bulunamadı"));
    EXPECT_EQ(runWith(quxor::moduleStartKey(), params(1), [&](FrmOto_Ana *) { mainShown = true; }), 1);
    EXPECT_FALSE(mainShown);
    const qx::DbConnectionPtr cn = qx::DbConnection::open(officeDir() + yearFileName(2024), engine());
    ASSERT_TRUE(cn);
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT COUNT(*) FROM Mukellef")), QStringLiteral("1")) << "the office file is as it was";
    cn->close();
}

TEST_P(OtoModuleRun, TheMainMachineEndsTheModuleThroughTheLink)
{
    using quxor::testing::FakeLinkSocket;
    const struct {
        const char *name;
        std::function<void(FakeLinkSocket &)> event;
        const char *shown;  // nullptr: ends silently
    } cases[] = {
        {"close order with a text",
         [](FakeLinkSocket &s) { s.arrive(QStringLiteral("KAPAT"), QStringLiteral("  Sunucu kapatılıyor  ")); },
         "Sunucu kapatılıyor"},
        {"link closed", [](FakeLinkSocket &s) { s.sink()->Raise_Close(); },
         "Sunucu ile iletişim kesildi! Program sonlandırılıyor!..."},
        {"socket error 0",
         [](FakeLinkSocket &s) {
             bool cancel = false;
             s.sink()->Raise_Error(0, QStringLiteral("yok"), 0, {}, {}, 0, cancel);
         },
         nullptr},
        {"socket error",
         [](FakeLinkSocket &s) {
             bool cancel = false;
             s.sink()->Raise_Error(10054, QStringLiteral("bağlantı koptu"), 0, {}, {}, 0, cancel);
         },
         "10054:bağlantı koptu"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        listChooses(2024);
        FakeLinkSocket sock;
        qx::ScriptedMessages shown;
        MdlWQForm::ScriptedMsgBox box;
        const int code = runWith(quxor::moduleStartKey(), params(0, &sock), [&](FrmOto_Ana *) { c.event(sock); });
        EXPECT_EQ(code, 0);
        QStringList texts;
        for (const auto &m : shown.shown())
            texts << m.text;
        for (const auto &m : box.calls())
            texts << m.content;
        if (c.shown)
            EXPECT_TRUE(texts.contains(QString::fromUtf8(c.shown))) << texts.join(" / ").toStdString();
        else
            EXPECT_TRUE(texts.isEmpty()) << texts.join(" / ").toStdString();
        EXPECT_EQ(sock.sink(), nullptr) << "the link lets go of the socket";
    }
}

// The real client socket connected to the loopback main machine, handed to
// the run as the program hands it over: the user's Esc goes back to the
// launcher, the close order ends with its text and 0, a lost link with its
// message and 0.
TEST_P(OtoModuleRun, TheLoopbackMainMachineEndsTheRunThroughTheLink)
{
    quxor::testing::FakeMainMachine main;
    ASSERT_TRUE(main.start());
    ClsSMTP sock;
    const struct {
        const char *name;
        std::function<void(FrmOto_Ana *)> act;
        int code;
        QString told;
    } cases[] = {
        {"Esc", [](FrmOto_Ana *w) { QTest::keyClick(w, Qt::Key_Escape); }, 1, {}},
        {"close order", [&main](FrmOto_Ana *) { main.send(QStringLiteral("KAPAT"), QStringLiteral("Gün sonu")); }, 0,
         QStringLiteral("Gün sonu")},
        {"link lost", [&main](FrmOto_Ana *) { main.closeClient(); }, 0,
         QStringLiteral("Sunucu ile iletişim kesildi! Program sonlandırılıyor!...")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (!sock.IsOnline())
            ASSERT_TRUE(main.connectWorkstation(&sock));
        listChooses(2024);
        qx::ScriptedMessages shown;
        MdlWQForm::ScriptedMsgBox box;
        QString status;
        EXPECT_EQ(runWith(quxor::moduleStartKey(), params(0, &sock), [&](FrmOto_Ana *w) {
                      status = w->statusCaption();
                      c.act(w);
                  }),
                  c.code);
        EXPECT_EQ(status, office() + QStringLiteral(" [2024]"));
        QStringList texts;
        for (const auto &m : shown.shown())
            texts << m.text;
        for (const auto &b : box.calls())
            texts << b.content;
        if (c.told.isEmpty())
            EXPECT_TRUE(texts.isEmpty()) << texts.join(u'|').toStdString();
        else
            EXPECT_EQ(texts, QStringList{c.told});
        EXPECT_FALSE(MdlCtlForm::puQuit_bln());
    }
    sock.Bitir();
}

QUXOR_ENGINE_SUITE(OtoModuleRun);

}  // namespace
