// The workstation start and its link against a fake main machine on
// 127.0.0.1: the handshake that gives the data root, refusals and close
// orders, the module reports and a lost link while a module runs.
#include "FakeMainMachine.h"
#include "StartFixture.h"

#include "quxor/FrmWQ_Ana.h"
#include "quxor/FrmWQ_SMTP.h"
#include "quxor/MdlWQ_Quxor.h"
#include "quxor/ModuleLauncher.h"
#include "quxor/core/ProgramState.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MdlReg.h"
#include "istemci/IstemciSocket.h"
#include "ui/forms/MdlWQForm.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

namespace {

using namespace quxor::testing;

class WorkstationTest : public StartFixture
{
protected:
    void SetUp() override
    {
        StartFixture::SetUp();
        ASSERT_TRUE(main_.start());
        main_.dataRoot = dataRoot();
        install(0, QStringLiteral("<prog>"), main_.address());
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUXOR_BUILD_DIR "/quxor/quxor_istemci.so"),
                                programFolder() + QStringLiteral("quxor_istemci.so")));
    }
    void TearDown() override
    {
        qunsetenv("QUXOR_TEST_MODULE_MODE");
        qunsetenv("QUXOR_TEST_MODULE_CODES");
        qunsetenv("QUXOR_TEST_MODULE_LOG");
        MdlWQ_Quxor::shutdown();
        FrmWQ_SMTP::release();
        QDir(ModuleLauncher::pluginFolder()).removeRecursively();
        StartFixture::TearDown();
    }
    int start()
    {
        login_ = typedLogin(QStringLiteral("ayşe"), QStringLiteral("gizli"));
        answerNextLogin(&login_);
        return MdlWQ_Quxor::Main({});
    }
    static QStringList shown(const MdlWQForm::ScriptedMsgBox &box)
    {
        QStringList s;
        for (const auto &c : box.calls())
            s << c.content;
        return s;
    }

    FakeMainMachine main_;
    LoginAnswer login_;
};

TEST_F(WorkstationTest, HandshakeGivesTheDataRootAndTheMainWindowOpens)
{
    MdlWQForm::ScriptedMsgBox box;
    ASSERT_EQ(start(), 0) << shown(box).join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(login_.shown);
    ASSERT_NE(MdlWQ_Quxor::mainWindow(), nullptr);
    EXPECT_EQ(mdlQuxorDB::puDataRoot_str(), dataRoot());
    EXPECT_TRUE(ProgramState::linkReady());
    EXPECT_EQ(ProgramState::mainState(), 1);
    EXPECT_EQ(FrmWQ_SMTP::instance()->stage(), FrmWQ_SMTP::Ready);
    const QList<NetDataStruct> got = main_.records();
    ASSERT_GE(got.size(), 3);
    EXPECT_EQ(got[0].Command, QStringLiteral("CALISMA_ISTEMI"));
    EXPECT_EQ(got[1].Command, QStringLiteral("VERI_KAYNAGI"));
    EXPECT_EQ(got[2].Command, QStringLiteral("PROG_KULLANICI_ADI"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(got[i].Version, QStringLiteral("01.00.0000"));
        EXPECT_EQ(got[i].UserID, ProgramState::APP_UserId());
    }
    EXPECT_EQ(ProgramState::userName(), QStringLiteral("AYŞE"));
    // The greeting stored the main machine as this workstation's data source.
    EXPECT_EQ(MdlReg::RegValue(MdlReg::RegRead, QString(), QStringLiteral("DataSource"), QString(),
                               MdlReg::HKEY_LOCAL_MACHINE)
                  .toString(),
              main_.address());
    // No password of the user travels in the records.
    EXPECT_FALSE(main_.peer().received().contains("GİZLİ"));
}

TEST_F(WorkstationTest, RefusalIsShownAndEndsTheStart)
{
    main_.refuseWith = QStringLiteral("Lisans sayısı aşıldı");
    MdlWQForm::ScriptedMsgBox box;
    EXPECT_EQ(start(), 1);
    EXPECT_EQ(MdlWQ_Quxor::mainWindow(), nullptr);
    EXPECT_EQ(shown(box), (QStringList{"Lisans sayısı aşıldı", "Ana Makina ile iletişim kurulamıyor!"}));
    EXPECT_EQ(main_.count(QStringLiteral("VERI_KAYNAGI")), 0);
}

TEST_F(WorkstationTest, DataRootIsTakenOnlyAsTheAnswerToTheRequest)
{
    // Sent unasked before acceptance: ignored; the answer to the request counts.
    main_.earlyDataRoot = path(QStringLiteral("baska"));
    QDir().mkpath(main_.earlyDataRoot);
    MdlWQForm::ScriptedMsgBox box;
    ASSERT_EQ(start(), 0) << shown(box).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(mdlQuxorDB::puDataRoot_str(), dataRoot());
    // Later data roots are not taken either.
    main_.send(QStringLiteral("VERI_KAYNAGI"), main_.earlyDataRoot);
    spinUntil([]() { return false; }, 200);
    EXPECT_EQ(mdlQuxorDB::puDataRoot_str(), dataRoot());
}

TEST_F(WorkstationTest, DataRootThatIsMissingOrNoPlainPathFailsTheStart)
{
    const struct {
        QString root;
        QString told;
    } cases[] = {
        {QStringLiteral("/quxor-yok/veri/"), QStringLiteral("'/quxor-yok/veri/' bulunamıyor!")},
        {QStringLiteral("../../etc/"), QString()},
    };
    for (const auto &c : cases) {
        main_.dataRoot = c.root;
        MdlWQForm::ScriptedMsgBox box;
        EXPECT_EQ(start(), 1) << c.root.toStdString();
        EXPECT_EQ(MdlWQ_Quxor::mainWindow(), nullptr);
        ASSERT_GE(box.count(), 1);
        if (!c.told.isEmpty()) {
            EXPECT_EQ(box.calls().last().content, c.told);
        }
        EXPECT_NE(mdlQuxorDB::puDataRoot_str(), c.root);
        MdlWQ_Quxor::shutdown();
        FrmWQ_SMTP::release();
        ProgramState::reset();
        mdlQuxorDB::puDataRootSet(QString());
    }
}

TEST_F(WorkstationTest, CloseOrderEndsTheProgramWithItsText)
{
    MdlWQForm::ScriptedMsgBox box;
    ASSERT_EQ(start(), 0) << shown(box).join(QLatin1Char('|')).toStdString();
    FrmWQ_Ana *w = MdlWQ_Quxor::mainWindow();
    ASSERT_NE(w, nullptr);
    QTimer::singleShot(0, []() {});
    main_.send(QStringLiteral("KAPAT"), QStringLiteral("Ana makina bakıma alınıyor"));
    QTimer::singleShot(10000, qApp, []() { QApplication::exit(99); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(w->ended());
    EXPECT_TRUE(shown(box).contains(QStringLiteral("Ana makina bakıma alınıyor")));
    EXPECT_EQ(ProgramState::mainState(), 0);
}

TEST_F(WorkstationTest, PasswordChangeIsTakenOnlyAsTheAnswerToItsRequest)
{
    MdlWQForm::ScriptedMsgBox box;
    ASSERT_EQ(start(), 0) << shown(box).join(QLatin1Char('|')).toStdString();
    const QString before = ProgramState::APP_UserId();
    main_.send(QStringLiteral("SIFRE_DEGIS"), QStringLiteral("DAYATILAN"));
    spinUntil([]() { return false; }, 200);
    EXPECT_EQ(ProgramState::APP_UserId(), before);

    ASSERT_TRUE(FrmWQ_SMTP::instance()->requestPasswordChange(QStringLiteral("YENİ")));
    ASSERT_TRUE(spinUntil([this]() { return main_.count(QStringLiteral("SIFRE_DEGIS")) == 1; }));
    main_.send(QStringLiteral("SIFRE_DEGIS"), QStringLiteral("BAŞKA"));
    spinUntil([]() { return false; }, 200);
    EXPECT_EQ(ProgramState::APP_UserId(), before);
    main_.send(QStringLiteral("SIFRE_DEGIS"), QStringLiteral("YENİ"));
    ASSERT_TRUE(spinUntil([&]() { return ProgramState::APP_UserId() != before; }));
    EXPECT_TRUE(shown(box).contains(QStringLiteral("Parola başarı ile değiştirildi.")));
}

class WorkstationModuleTest : public WorkstationTest
{
protected:
    void SetUp() override
    {
        WorkstationTest::SetUp();
        QDir().mkpath(ModuleLauncher::pluginFolder());
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUXOR_TEST_MODULE_DIR "/quxor_test_muhasebe.so"),
                                ModuleLauncher::pluginFile(3)));
        qputenv("QUXOR_TEST_MODULE_LOG", path(QStringLiteral("module.log")).toLocal8Bit());
    }
};

TEST_F(WorkstationModuleTest, ModuleRunIsReportedAndTheLinkComesBack)
{
    MdlWQForm::ScriptedMsgBox box;
    ASSERT_EQ(start(), 0) << shown(box).join(QLatin1Char('|')).toStdString();
    FrmWQ_Ana *w = MdlWQ_Quxor::mainWindow();
    qputenv("QUXOR_TEST_MODULE_CODES", "1");
    const int before = main_.count(QStringLiteral("MODUL"));
    w->menuClick(QStringLiteral("Muhasebe"));
    ASSERT_TRUE(spinUntil([&]() { return main_.count(QStringLiteral("MODUL")) == before + 1; }));
    const NetDataStruct last = main_.records().last();
    EXPECT_EQ(last.Command, QStringLiteral("MODUL"));
    EXPECT_EQ(last.Modul2, QStringLiteral("QUXOR 1.0"));
    EXPECT_EQ(last.UserID, ProgramState::APP_UserId());
    auto *sock = qobject_cast<quxor::IstemciSocket *>(FrmWQ_SMTP::instance()->socketObject());
    ASSERT_NE(sock, nullptr);
    EXPECT_EQ(sock->sink(), static_cast<SockSink *>(&FrmWQ_SMTP::instance()->SMTP()));
    EXPECT_TRUE(sock->IsOnline());
}

TEST_F(WorkstationModuleTest, ModuleWindowsReportEachActivationAndALostLinkEndsTheModuleWithZero)
{
    MdlWQForm::ScriptedMsgBox box;
    ASSERT_EQ(start(), 0) << shown(box).join(QLatin1Char('|')).toStdString();
    FrmWQ_Ana *w = MdlWQ_Quxor::mainWindow();
    qputenv("QUXOR_TEST_MODULE_MODE", "socket");
    qputenv("QUXOR_TEST_MODULE_CODES", "1");
    auto moduleReports = [this]() {
        int n = 0;
        for (const NetDataStruct &r : main_.records())
            n += r.Command == QLatin1String("MODUL") && r.Modul2 == QStringLiteral("Test Modülü Ana Pencere");
        return n;
    };
    // The link breaks once the module window was activated twice.
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&]() {
        if (moduleReports() >= 2) {
            watch.stop();
            main_.closeClient();
        }
    });
    watch.start();
    w->menuClick(QStringLiteral("Muhasebe"));
    EXPECT_EQ(moduleReports(), 2);
    // The module ended with 0 and with it the program.
    EXPECT_EQ(ProgramState::mainState(), 0);
    EXPECT_TRUE(ProgramState::endingFlag());
    EXPECT_TRUE(w->closeTimerActive() || w->ended());
}

}  // namespace
