// The start of the main program through its public start routine: the
// checks, the users document, the login and the first appearance of the
// main window.
#include "StartFixture.h"

#include "quxor/FrmWQ_Ana.h"
#include "quxor/MdlWQ_Quxor.h"
#include "quxor/core/MdlNewWQKur.h"
#include "quxor/core/PasswordHash.h"
#include "quxor/core/ProgramState.h"
#include "quxor/core/SingleInstance.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/formats/FormatsSettings.h"
#include "common/helpers/MdlReg.h"
#include "testing/fakes/FakeTcpPeer.h"
#include "ui/forms/MdlWQForm.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

namespace {

using namespace quxor::testing;

class StartTest : public StartFixture
{
protected:
    int start(const QStringList &words = {})
    {
        MdlWQ_Quxor::StartOptions o;
        o.words = words;
        return MdlWQ_Quxor::Main(o);
    }
    static QString layoutValue(const QString &section, const QString &key)
    {
        return MdlReg::RegValue(MdlReg::RegRead, section, key, QStringLiteral("-"), 0).toString();
    }
};

TEST_F(StartTest, MissingProgramKeyEndsWithItsMessage)
{
    MdlWQForm::ScriptedMsgBox box;
    EXPECT_EQ(start(), 1);
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.calls().first().content, QStringLiteral("Data kaynağı bulunamıyor!.."));
    EXPECT_EQ(MdlWQ_Quxor::mainWindow(), nullptr);
}

TEST_F(StartTest, WrongInstallFolderEndsWithItsMessage)
{
    const struct {
        QVariant installDir;
        QString shown;
    } cases[] = {{QStringLiteral("/opt/Başka Yer/"), QStringLiteral("/opt/başka yer/")},
                 {QVariant(), QStringLiteral("·bulunamadi·")}};
    for (const auto &c : cases) {
        install(1, c.installDir);
        if (!c.installDir.isValid()) {
            MdlReg::setSettingsRoot(ProgramState::programKey());
            MdlReg::RegValue(MdlReg::RegDelete, QString(), QStringLiteral("InstallDir"), QVariant(),
                             MdlReg::HKEY_LOCAL_MACHINE);
        }
        MdlWQForm::ScriptedMsgBox box;
        EXPECT_EQ(start(), 1);
        ASSERT_EQ(box.count(), 1);
        EXPECT_EQ(box.calls().first().winTitle, QStringLiteral("DİKKAT"));
        EXPECT_TRUE(box.calls().first().content.contains(QStringLiteral(">") + c.shown + QStringLiteral("<")))
            << box.calls().first().content.toStdString();
        EXPECT_TRUE(box.calls().first().content.contains(QStringLiteral("bölümüne kurulmuş! Oradan çalıştırılmalıdır.")));
        EXPECT_EQ(MdlWQ_Quxor::mainWindow(), nullptr);
    }
}

TEST_F(StartTest, UsageModeOtherThanZeroOrOneIsRegistryDamage)
{
    for (const QVariant &mode : {QVariant(2), QVariant(QStringLiteral("bir")), QVariant(-1)}) {
        install(mode);
        MdlWQForm::ScriptedMsgBox box;
        EXPECT_EQ(start(), 1) << mode.toString().toStdString();
        ASSERT_EQ(box.count(), 1);
        EXPECT_EQ(box.calls().first().content,
                  QStringLiteral("Windows'unuzun kayıt defterinde tahribat var!..\r\nLütfen programınızı baştan kurunuz."));
        EXPECT_EQ(MdlWQ_Quxor::mainWindow(), nullptr);
        MdlWQ_Quxor::shutdown();
    }
}

TEST_F(StartTest, SecondCopyRaisesTheFirstAndEndsSilently)
{
    install();
    SingleInstance first(SingleInstance::defaultKey());
    int raised = 0;
    QObject::connect(&first, &SingleInstance::raiseRequested, [&raised]() { ++raised; });
    ASSERT_TRUE(first.acquire());
    MdlWQForm::ScriptedMsgBox box;
    LoginAnswer login = typedLogin(QString(), QStringLiteral("X"));
    EXPECT_EQ(start(), 0);
    EXPECT_EQ(box.count(), 0);
    EXPECT_EQ(MdlWQ_Quxor::mainWindow(), nullptr);
    EXPECT_TRUE(spinUntil([&raised]() { return raised == 1; }, 3000));
}

TEST_F(StartTest, FirstStartChoosesThePasswordAndTheNextLogsInWithIt)
{
    install();
    {
        MdlWQForm::ScriptedMsgBox box;
        LoginAnswer login = typedLogin(QStringLiteral("ayşe"), QStringLiteral("gizli"), QStringLiteral("gizli"));
        login.screenshot = QStringLiteral("quxor_first_login.png");
        answerNextLogin(&login);
        EXPECT_EQ(start(), 0);
        EXPECT_TRUE(login.shown);
        EXPECT_TRUE(login.askedRepeat);
        ASSERT_NE(MdlWQ_Quxor::mainWindow(), nullptr);
        // Only the hash of the upper-cased password is kept.
        const QString stored = MdlNewWQKur::GET_WQKur_Server(1, usersDocument());
        EXPECT_TRUE(PasswordHash::verify(QStringLiteral("GİZLİ"), stored));
        EXPECT_EQ(MdlNewWQKur::GET_WQKur_General(0, usersDocument()), QStringLiteral("01.02"));
        EXPECT_EQ(ProgramState::userName(), QStringLiteral("AYŞE"));
        EXPECT_EQ(layoutValue(QString(), QStringLiteral("UserName")), QStringLiteral("AYŞE"));
    }
    MdlWQ_Quxor::shutdown();
    ProgramState::reset();
    mdlQuxorDB::APP_DBClose(0);

    MdlWQForm::ScriptedMsgBox box;
    LoginAnswer again = typedLogin(QString(), QStringLiteral("Gizli"));
    again.screenshot = QStringLiteral("quxor_login.png");
    answerNextLogin(&again);
    EXPECT_EQ(start(), 0);
    EXPECT_FALSE(again.askedRepeat);
    EXPECT_EQ(again.proposedName, QStringLiteral("AYŞE"));
    FrmWQ_Ana *w = MdlWQ_Quxor::mainWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("QUXOR 1.0"));
    EXPECT_EQ(w->statusText(), QStringLiteral("Veri Kaynağı : '") + dataRoot() + QLatin1Char('\''));
    EXPECT_EQ(ProgramState::mainState(), 1);
    EXPECT_EQ(ProgramState::APP_UserId(), MdlNewWQKur::puUserID_str(QStringLiteral("AYŞE")));
    for (const auto &c : box.calls())
        EXPECT_NE(c.content, QStringLiteral("Yanlış parola"));
}

TEST_F(StartTest, WrongPasswordIsToldAndEndsTheStartWithoutMainWindow)
{
    install();
    usersDocumentWithPassword(QStringLiteral("DOĞRU"));
    const QByteArray before = readFile(usersDocument());
    MdlWQForm::ScriptedMsgBox box;
    LoginAnswer login = typedLogin(QStringLiteral("mehmet"), QStringLiteral("yanlış"));
    answerNextLogin(&login);
    EXPECT_EQ(start(), 1);
    EXPECT_TRUE(login.shown);
    EXPECT_EQ(MdlWQ_Quxor::mainWindow(), nullptr);
    ASSERT_GE(box.count(), 1);
    const auto &told = box.calls().last();
    EXPECT_EQ(told.content, QStringLiteral("Yanlış parola"));
    EXPECT_EQ(told.seconds, 2);
    EXPECT_TRUE(told.autoClose);
    // The typed name is remembered all the same.
    EXPECT_EQ(layoutValue(QString(), QStringLiteral("UserName")), QStringLiteral("MEHMET"));
    EXPECT_EQ(readFile(usersDocument()), before);
}

TEST_F(StartTest, CancelledLoginEndsTheStart)
{
    install();
    usersDocumentWithPassword(QStringLiteral("P"));
    MdlWQForm::ScriptedMsgBox box;
    LoginAnswer login;
    login.cancel = true;
    answerNextLogin(&login);
    EXPECT_EQ(start(), 1);
    EXPECT_TRUE(login.shown);
    EXPECT_EQ(MdlWQ_Quxor::mainWindow(), nullptr);
}

TEST_F(StartTest, UnreadableUsersDocumentStopsTheStartAndIsLeftAsItIs)
{
    install();
    const QByteArray garbage("QXS1:bozuk içerik, okunamaz");
    writeFile(QStringLiteral("prog/wqkur.wq"), garbage);
    MdlWQForm::ScriptedMsgBox box;
    LoginAnswer login = typedLogin(QString(), QStringLiteral("X"), QStringLiteral("X"));
    answerNextLogin(&login);
    EXPECT_EQ(start(), 1);
    EXPECT_FALSE(login.shown);
    ASSERT_EQ(box.count(), 1);
    EXPECT_TRUE(box.calls().first().content.contains(usersDocument()));
    EXPECT_TRUE(box.calls().first().content.contains(QStringLiteral("okunamıyor")));
    EXPECT_EQ(readFile(usersDocument()), garbage);
    EXPECT_EQ(MdlWQ_Quxor::mainWindow(), nullptr);
}

TEST_F(StartTest, AMissingOrOpenKeyOfTheUsersDocumentIsNamedWithItsCauseAndNeverReplaced)
{
    const struct {
        const char *name;
        bool remove;
        const char *cause;
    } cases[] = {
        {"removed", true, "anahtar dosyası yok ya da geçersiz"},
        {"at 0604", false, "başka kullanıcılar da erişebiliyor"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        install();
        usersDocumentWithPassword(QStringLiteral("P"));
        MdlWQ_Quxor::shutdown();
        ProgramState::reset();
        mdlQuxorDB::APP_DBClose(0);
        const QString key = QDir(qx::formats::settingsFolder()).filePath(QStringLiteral("keys/FileCipherKey.key"));
        ASSERT_TRUE(QFileInfo::exists(key));
        const QByteArray keyBytes = readFile(key), before = readFile(usersDocument());
        if (c.remove)
            ASSERT_TRUE(QFile::remove(key));
        else
            ASSERT_TRUE(QFile::setPermissions(key, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
        MdlWQForm::ScriptedMsgBox box;
        LoginAnswer login = typedLogin(QString(), QStringLiteral("P"));
        answerNextLogin(&login);
        EXPECT_EQ(start(), 1);
        EXPECT_FALSE(login.shown);
        ASSERT_GE(box.count(), 1);
        const QString told = box.calls().first().content;
        EXPECT_TRUE(told.contains(usersDocument())) << told.toStdString();
        EXPECT_TRUE(told.contains(key)) << told.toStdString();
        EXPECT_TRUE(told.contains(QString::fromUtf8(c.cause))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("0600"))) << told.toStdString();
        EXPECT_EQ(readFile(usersDocument()), before);
        EXPECT_EQ(QFileInfo::exists(key), !c.remove) << "no new key was made";
        // Put back, the key opens the document again.
        if (c.remove) {
            QFile k(key);
            ASSERT_TRUE(k.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            k.write(keyBytes);
        } else {
            ASSERT_TRUE(QFile::setPermissions(key, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        }
        MdlWQ_Quxor::shutdown();
        ProgramState::reset();
        mdlQuxorDB::APP_DBClose(0);
        EXPECT_EQ(MdlNewWQKur::WQKur_State(usersDocument()), MdlNewWQKur::DocState::Loaded);
    }
}

TEST_F(StartTest, CommandLineWordsSwitchTheAboutBox)
{
    const struct {
        QString line;
        QString stored;
        QStringList shown;
    } cases[] = {
        {QStringLiteral("HAKKINDA=YOK"), QStringLiteral("1"), {QStringLiteral("Hakkında Bilgisi Kapandı.")}},
        {QStringLiteral("  hakkinda=var paylas=yok "), QStringLiteral("0"), {QStringLiteral("Hakkında Bilgisi Açıldı.")}},
        {QStringLiteral("paylas=var hakkında=yok"), QStringLiteral("1"), {QStringLiteral("Hakkında Bilgisi Kapandı.")}},
        {QStringLiteral("PAYLAS=VAR"), QStringLiteral("-"), {}},
        {QString(), QStringLiteral("-"), {}},
    };
    for (const auto &c : cases) {
        MdlReg::RegValue(MdlReg::RegDelete, QStringLiteral("Hakkında"), QString(), QVariant(), 0);
        MdlWQForm::ScriptedMsgBox box;
        MdlWQ_Quxor::puStartupCommand_enm(c.line);
        EXPECT_EQ(layoutValue(QStringLiteral("Hakkında"), QStringLiteral("BaslangictaBirDahaGosterme")), c.stored)
            << c.line.toStdString();
        QStringList shown;
        for (const auto &call : box.calls()) {
            shown << call.content;
            EXPECT_EQ(call.icons, 64);
        }
        EXPECT_EQ(shown, c.shown) << c.line.toStdString();
    }
}

TEST_F(StartTest, TaxpayerListsAreRebuiltOnlyWhenBitZeroIsSet)
{
    const QString list = dataRoot() + QStringLiteral("_data/_muhasebe/_muh_mukliste.xml");
    for (const auto &[value, rebuilt] : {std::pair{3, true}, std::pair{2, false}, std::pair{0, false}}) {
        QFile::remove(list);
        install(1, QStringLiteral("<prog>"), QStringLiteral("<root>"), value);
        MdlReg::setSettingsRoot(ProgramState::programKey());
        mdlQuxorDB::puDataRootSet(dataRoot());
        MdlWQ_Quxor::puMklListCompact();
        EXPECT_EQ(QFileInfo::exists(list), rebuilt) << value;
    }
}

}  // namespace

namespace {

using namespace quxor::testing;

// The real program twice on one installation: the second copy hands over to
// the first and ends at once, the first keeps running.
TEST(ProgramProcessTest, SecondCopyOfTheProgramEndsAndTheFirstRuns)
{
    QTemporaryDir settings;
    ASSERT_TRUE(settings.isValid());
    const QString program = QStringLiteral(QUXOR_BUILD_DIR "/quxor/quxor");
    ASSERT_TRUE(QFileInfo::exists(program));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUXOR_SETTINGS_DIR"), settings.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("QUXOR_INSTANCE_MARK"));
    // A data root that is not there: the first copy stops at its message
    // and waits there, before it touches any file beside the program.
    const QStringList args{QStringLiteral("--data-root"), settings.path() + QStringLiteral("/yok")};

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(program, args);
    ASSERT_TRUE(first.waitForStarted());
    // The first copy has its lock once it made the installation's settings.
    ASSERT_TRUE(spinUntil([&]() { return QFileInfo::exists(settings.path() + QStringLiteral("/QUXOR/QUXOR.ini")); },
                          10000));
    spinUntil([]() { return false; }, 500);

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(program, args);
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished();
}

}  // namespace
