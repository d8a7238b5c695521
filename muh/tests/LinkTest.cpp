// The workstation link while the module runs: the main machine's close order
// ends the module with 0 (telling its text when there is one), a closed link
// or a socket error end it too, other records are ignored, and the link's
// events go back to their former holder afterwards.
#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "ui/forms/MdlCtlForm.h"
#include "MuhFixture.h"

#include "muh/MdlMuhasebe_Giris.h"
#include "muh/MdlMuhasebe_Run.h"
#include "ui/services/ModuleLink.h"
#include "ui/services/ModuleStart.h"

#include "common/formats/MdlQuxorNetwork.h"
#include "common/formats/NetDataStruct.h"
#include "common/helpers/MessageSeam.h"
#include "common/formats/IstemciSocket.h"
#include "testing/fakes/FakeLinkSocket.h"

#include <QtCore/QObject>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

namespace {

using FakeSock = quxor::testing::FakeLinkSocket;

// Runs the ledger module's state against a fake socket, with the link-lost handler bound as in the
// running module. The handler outlives the test object, so TearDown empties it before the base
// fixture is taken down.
class LinkTest : public MuhFixture
{
protected:
    void SetUp() override
    {
        MuhFixture::SetUp();
        quxor::bindLinkLost();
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
        // Null means that no message may appear at all.
        const char *shown;
    } cases[] = {{"MODUL", "Muhasebe", false, nullptr},
                 {"KAPAT", "", true, nullptr},
                 {"KAPAT", "  Sunucu kapatılıyor  ", true, "Sunucu kapatılıyor"}};
    for (const auto &c : cases) {
        // The quit flag and the module code outlive a case. Without the reset the second KAPAT
        // would pass on the result of the first.
        MuhRun::reset();
        FakeSock sock;
        SockSink holder;
        // The socket gets a holder before the link attaches, so that detach() has something to
        // give back, which the last check of the loop compares by address.
        sock.SetSock(&holder);
        ModuleLink link;
        ASSERT_TRUE(link.attach(&sock));
        qx::ScriptedMessages shown;
        sock.arrive(QString::fromUtf8(c.command), QString::fromUtf8(c.info));
        EXPECT_EQ(MdlCtlForm::puQuit_bln(), c.ends) << c.command << c.info;
        // The module code is 1 while the module runs and 0 once it has been ended.
        EXPECT_EQ(MdlQuxorGenel::puModulKod_int(), c.ends ? 0 : 1) << c.command;
        // An empty text ends the module silently; a text with blanks around it is shown once,
        // trimmed.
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
        ModuleLink link;
        ASSERT_TRUE(link.attach(&sock));
        qx::ScriptedMessages shown;
        bool cancel = false;
        // 0 already marks a close in this table, so -1 stands for an error raised with number 0.
        // That one ends the module without a message, while 10054 is told as number, colon and
        // text.
        if (c.event == 0)
            sock.sink()->Raise_Close();
        else
            sock.sink()->Raise_Error(c.event == -1 ? 0 : c.event, QStringLiteral("bağlantı koptu"), 0, {}, {}, 0,
                                     cancel);
        EXPECT_TRUE(MdlCtlForm::puQuit_bln());
        EXPECT_EQ(MdlQuxorGenel::puModulKod_int(), 0);
        EXPECT_EQ(shown.count(), c.shown ? 1 : 0);
        if (c.shown)
            EXPECT_EQ(shown.lastText(), QString::fromUtf8(c.shown));
    }
    ModuleLink none;
    EXPECT_FALSE(none.attach(nullptr));
}

}  // namespace


// The real program as a workstation of a fake main machine, the real plugin
// from its plugin folder: the main machine's close order reaches the ledger's
// window through the program's own link, is told, and ends the module with 0.
#include "testing/fakes/FakeMainMachine.h"
#include "../../quxor/tests/StartFixture.h"
#include "quxor/FrmWQ_SMTP.h"
#include "quxor/MdlWQ_Quxor.h"
#include "quxor/ModuleLauncher.h"
#include "quxor/core/MdlNewWQKur.h"
#include "quxor/core/ProgramState.h"
#include "testing/fixtures/DataRootBuilder.h"
#include "common/data/DbConnection.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MdlReg.h"
#include "common/helpers/QxCore.h"
#include "ui/forms/MdlWQForm.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

namespace {

using quxor::testing::DataRootBuilder;
using quxor::testing::FakeMainMachine;
using quxor::testing::LoginAnswer;

// Finds a window by object name, so the plugin's windows can be reached without their types.
// Hidden windows are passed over: null means not on screen, which the closing check of the test
// relies on.
QWidget *shownTop(const QString &name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

class WorkstationLedgerTest : public quxor::testing::StartFixture
{
protected:
    void SetUp() override
    {
        quxor::testing::StartFixture::SetUp();
        // The plugin keeps a settings store of its own; the program points
        // both at one folder through the environment.
        qputenv("QUXOR_SETTINGS_DIR", path(QStringLiteral("settings")).toLocal8Bit());
        // The main machine has to run first, because install() is handed its address.
        ASSERT_TRUE(main_.start());
        main_.dataRoot = dataRoot();
        install(0, QStringLiteral("<prog>"), main_.address());
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUXOR_BUILD_DIR "/quxor/quxor_istemci.so"),
                                programFolder() + QStringLiteral("quxor_istemci.so")));
        // QFile::copy neither creates folders nor overwrites a file, so the folder is made here
        // and TearDown removes it again for the next run.
        QDir().mkpath(ModuleLauncher::pluginFolder());
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUXOR_MUH_PLUGIN), ModuleLauncher::pluginFile(3)));
        // The office's users document: the user may use the ledger.
        MDLCreateWqkur::puPathAta(dataRoot());
        MDLCreateWqkur::puModuleMaskAta(31);
        ASSERT_EQ(MDLCreateWqkur::WQKurCreateFile(usersDocument_), 0);
        MdlNewWQKur::WQKur_User_Add(QStringLiteral("AYŞE"), QStringLiteral("GİZLİ"), usersDocument_);
        // The shared root's ledger year gets its firm row once.
        const int year = QDate::currentDate().year();
        const QString file = DataRootBuilder::yearFile(dataRoot(), {3, QStringLiteral("Örnek Ticaret A.Ş"), year});
        qx::DbConnectionPtr cn = qx::DbConnection::open(file, qx::DbEngine::Sqlite);
        ASSERT_TRUE(cn);
        qx::DbStatus st;
        // The data root is shared between tests, so the row is inserted only while the table is
        // empty. Its dates are stored as day numbers and span the whole current year.
        ASSERT_TRUE(cn->exec(QStringLiteral("INSERT INTO MUH_Firma ( [Adı], [İlk Tarih], [Son Tarih] ) SELECT ?, ?, ? "
                                            "WHERE NOT EXISTS ( SELECT 1 FROM MUH_Firma )"),
                             {QStringLiteral("Örnek Ticaret A.Ş"), qx::dayNumber(QDate(year, 1, 1)),
                              qx::dayNumber(QDate(year, 12, 31))},
                             &st))
            << st.message.toStdString();
        cn->close();
    }
    void TearDown() override
    {
        // The program is shut down before its plugin folder, settings variable and users document
        // are taken away.
        MdlWQ_Quxor::shutdown();
        FrmWQ_SMTP::release();
        QDir(ModuleLauncher::pluginFolder()).removeRecursively();
        qunsetenv("QUXOR_SETTINGS_DIR");
        QFile::remove(usersDocument_);
        quxor::testing::StartFixture::TearDown();
    }
    FakeMainMachine main_;
    // Initialised when the test object is constructed, before SetUp runs, so dataRoot() must
    // already answer by then.
    const QString usersDocument_ = dataRoot() + QStringLiteral("wqkur.wq");
};

TEST_F(WorkstationLedgerTest, CloseOrderOfTheMainMachineEndsTheLedgerWithZero)
{
    // The users document holds the name and password in capitals, so the login also has to bridge
    // letter case the Turkish way, with i matching İ.
    LoginAnswer login = quxor::testing::typedLogin(QStringLiteral("ayşe"), QStringLiteral("gizli"));
    // The answer is set up before Main() because the login is asked for inside that call.
    quxor::testing::answerNextLogin(&login);
    {
        // Message boxes are scripted only during the start; the ledger's own boxes later are
        // answered by the timer.
        MdlWQForm::ScriptedMsgBox box;
        ASSERT_EQ(MdlWQ_Quxor::Main({}), 0);
    }
    ASSERT_TRUE(ProgramState::linkReady());
    QStringList told;
    bool sent = false;
    int ticks = 0, settled = 0;
    QTimer driver;
    // Loading the module blocks until it ends, so all user actions come from this timer. Each tick
    // deals with one window and returns: message boxes first, then the list, and the main window
    // only when neither is in the way.
    QObject::connect(&driver, &QTimer::timeout, [&]() {
        // 600 ticks of 25 ms are about 15 seconds. After that every tick rejects the visible
        // dialogs so that the blocked call can return.
        if (++ticks > 600) {  // let go instead of hanging
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
                    d->reject();
            return;
        }
        // The plugin's own message boxes are real windows.
        if (QWidget *box = shownTop(QStringLiteral("FrmWQTools"))) {
            QStringList texts;
            for (QLabel *l : box->findChildren<QLabel *>())
                if (!l->text().isEmpty())
                    texts << l->text();
            told << texts.join(QLatin1Char(' '));
            for (QPushButton *b : box->findChildren<QPushButton *>())
                if (b->isVisible()) {
                    QTest::mouseClick(b, Qt::LeftButton);
                    // Stops after one click, since the click may close the box and with it the
                    // remaining buttons.
                    break;
                }
            return;
        }
        if (QWidget *list = shownTop(QStringLiteral("FrmQxrMukListe"))) {
            if (auto *kmt = list->findChild<QPushButton *>(QStringLiteral("Kmt")))
                QTest::mouseClick(kmt, Qt::LeftButton);
            return;
        }
        QWidget *main = shownTop(QStringLiteral("FrmMuh_Ana"));
        // Counts ticks that find the main window shown, and starts again at 0 when it is missing.
        // The order goes out at the third, and only once, so it does not hit a window that is
        // still opening.
        settled = main ? settled + 1 : 0;
        if (settled >= 3 && !sent) {
            sent = true;
            main_.send(QStringLiteral("KAPAT"), QStringLiteral("Ana makina bakıma alınıyor"));
        }
    });
    driver.start(25);
    const int code = ModuleLauncher::QUXOR_ModulYukle(3);
    driver.stop();
    // Tells an ending by the order apart from one where the time limit let go before anything was
    // sent.
    EXPECT_TRUE(sent);
    EXPECT_EQ(code, 0);
    // Other boxes may have been told as well, so the text is looked for among all of them.
    EXPECT_TRUE(told.join(QLatin1Char('|')).contains(QStringLiteral("Ana makina bakıma alınıyor")))
        << told.join(QLatin1Char('|')).toStdString();
    // Lets events still pending from the closing run before the window is looked for.
    QApplication::processEvents();
    EXPECT_EQ(shownTop(QStringLiteral("FrmMuh_Ana")), nullptr);
}

}  // namespace
