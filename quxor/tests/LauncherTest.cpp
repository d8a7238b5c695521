// The module launcher and loader with real plugins from the program's plugin
// folder: next-module codes, the parameter array as a module receives it,
// the older call form and the refusal of plugins that do not fit.
#include "StartFixture.h"

#include "quxor/FrmWQ_Ana.h"
#include "quxor/MdlWQ_Quxor.h"
#include "quxor/ModuleLauncher.h"
#include "quxor/core/MdlNewWQKur.h"
#include "quxor/core/ProgramState.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/HostSystem.h"
#include "common/helpers/MdlReg.h"
#include "common/services/ModuleEntry.h"
#include "ui/forms/DialogScript.h"
#include "ui/forms/MdlWQForm.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTreeWidget>

namespace {

using namespace quxor::testing;

// Gives each test an installed program with a signed-in user, full module rights and an empty call
// log. The test plugins are separate libraries, so they are steered and observed through
// environment variables: one names the log file, another lists the codes they return. Tests put
// plugins in place with plug(), run the launcher and read back with calls() what the modules
// received.
class LauncherTest : public StartFixture
{
protected:
    void SetUp() override
    {
        StartFixture::SetUp();
        install();
        MdlReg::setSettingsRoot(ProgramState::programKey());
        ProgramState::setUsageMode(1);
        ProgramState::setUserName(QStringLiteral("AYŞE"));
        ProgramState::setPassword(QStringLiteral("GİZLİ"));
        mdlQuxorDB::puDataRootSet(dataRoot());
        MdlNewWQKur::WQKur_SetPath(usersDocument());
        // The installation's users document: every module may be used.
        ASSERT_EQ(MDLCreateWqkur::WQKurCreateFile(usersDocument()), 0);
        log_ = path(QStringLiteral("module.log"));
        qputenv("QUXOR_TEST_MODULE_LOG", log_.toLocal8Bit());
        // A mode inherited from the surrounding environment would otherwise reach the plugins of
        // this test.
        qunsetenv("QUXOR_TEST_MODULE_MODE");
        QDir().mkpath(ModuleLauncher::pluginFolder());
    }
    void TearDown() override
    {
        qunsetenv("QUXOR_TEST_MODULE_LOG");
        qunsetenv("QUXOR_TEST_MODULE_CODES");
        // Tests rely on a plugin being absent unless they plug it themselves, so the whole folder
        // goes, not just the files known here.
        QDir(ModuleLauncher::pluginFolder()).removeRecursively();
        StartFixture::TearDown();
    }
    // Puts a built test plugin into the plugin folder under a module's file name.
    void plug(const char *built, int code)
    {
        const QString target = ModuleLauncher::pluginFile(code);
        // QFile::copy does not overwrite, so a file left under this name would make the copy fail.
        QFile::remove(target);
        // A failed assertion here leaves only this helper; the calling test is marked failed but
        // runs on.
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUXOR_TEST_MODULE_DIR "/") + QLatin1String(built) + QStringLiteral(".so"),
                                target));
    }
    QList<QJsonObject> calls() const
    {
        // One JSON object per line, in call order. A log that does not exist gives an empty list,
        // which is how the tests see that no module ran. The piece after the last line break is
        // empty and is skipped.
        QList<QJsonObject> out;
        QFile f(log_);
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray &line : f.readAll().split('\n'))
                if (!line.isEmpty())
                    out << QJsonDocument::fromJson(line).object();
        return out;
    }
    QString log_;
};

TEST_F(LauncherTest, NextModuleCodesAreFollowedAndTheArrayArrivesWhole)
{
    plug("quxor_test_muhasebe", 3);
    plug("quxor_test_isletme", 2);
    // Each run hands back the next code of the list. The start with 3 runs the ledger, which
    // returns 3 and so runs again; that run returns 2, which runs İşletme; İşletme returns 1 and
    // the loop ends. This makes three calls, of kinds 3, 3 and 2.
    qputenv("QUXOR_TEST_MODULE_CODES", "3,2,1");
    MdlWQForm::ScriptedMsgBox box;
    ModuleLauncher::QUXOR_Secim(3);
    EXPECT_EQ(box.count(), 0);
    const QList<QJsonObject> c = calls();
    ASSERT_EQ(c.size(), 3);
    EXPECT_EQ(c[0][QStringLiteral("kind")].toInt(), 3);
    EXPECT_EQ(c[1][QStringLiteral("kind")].toInt(), 3);
    EXPECT_EQ(c[2][QStringLiteral("kind")].toInt(), 2);
    EXPECT_EQ(ProgramState::mainState(), 1);
    const QJsonArray p = c[0][QStringLiteral("p")].toArray();
    // The module logs each element as its type, a colon and its value, so a number that arrives as
    // text fails the comparison even when it looks the same.
    const QStringList expected{QStringLiteral("text:") + ProgramState::programKey(),
                               QStringLiteral("int:0"),
                               QStringLiteral("text:"),
                               QStringLiteral("text:") + dataRoot(),
                               QStringLiteral("int:1"),
                               QStringLiteral("text:"),
                               QStringLiteral("text:") + MdlNewWQKur::puUserID_str(QStringLiteral("AYŞE")),
                               QStringLiteral("text:AYŞE"),
                               QStringLiteral("text:") + usersDocument()};
    // The size is asserted before the loop, because expected is indexed by the same positions.
    ASSERT_EQ(p.size(), 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(p[i].toString(), expected[i]) << "position " << i;
    EXPECT_EQ(c[0][QStringLiteral("form")].toString(), QStringLiteral("new"));
    EXPECT_EQ(c[0][QStringLiteral("key")].toString(), quxor::moduleStartKey());
    // Two empty keys would also compare equal, so the key itself must be shown to hold something.
    EXPECT_FALSE(quxor::moduleStartKey().isEmpty());
}

TEST_F(LauncherTest, CodesThatLeaveTheLoopBecomeTheMainWindowState)
{
    plug("quxor_test_muhasebe", 3);
    for (const int code : {0, -1, 1}) {
        // The log grows from run to run; without the removal the second and third codes would find
        // two and three calls instead of one.
        QFile::remove(log_);
        qputenv("QUXOR_TEST_MODULE_CODES", QByteArray::number(code));
        ModuleLauncher::QUXOR_Secim(3);
        EXPECT_EQ(calls().size(), 1) << code;
        EXPECT_EQ(ProgramState::mainState(), code);
    }
}

TEST_F(LauncherTest, MissingPluginIsToldAndGivesOne)
{
    // A module this build does not make is not in this version; a module it
    // makes whose file is gone is missing.
    const QStringList built = QStringLiteral(QUXOR_BUILT_MODULES).split(u',', Qt::SkipEmptyParts);
    // Code 9 is in neither list of modules, yet it is expected to end in the message for a missing
    // file, like a module that was built but has no file in the plugin folder.
    QList<int> made{9};
    for (const auto &[code, project, name] :
         {std::tuple{2, "quxor_isletme", "İşletme Defteri"}, std::tuple{3, "quxor_muhasebe", "Genel Muhasebe"},
          std::tuple{4, "quxor_personel", "Personel Takip"}, std::tuple{5, "quxor_smdefter", "S.M.Defteri"},
          std::tuple{6, "quxor_oto", "Muhasebe Ofis Otomasyon"}}) {
        // The expected message depends on which modules this build was configured with, so the
        // table is divided at run time and each code is checked in just one of the two loops.
        if (built.contains(QString::fromLatin1(project))) {
            made << code;
            continue;
        }
        MdlWQForm::ScriptedMsgBox box;
        EXPECT_EQ(ModuleLauncher::QUXOR_ModulYukle(code), 1);
        ASSERT_EQ(box.count(), 1);
        EXPECT_EQ(box.calls().first().content,
                  QStringLiteral("'%1' modülü bu sürümde bulunmuyor.").arg(QString::fromUtf8(name)));
        EXPECT_EQ(box.calls().first().icons, 64);
    }
    for (const int code : made) {
        MdlWQForm::ScriptedMsgBox box;
        EXPECT_EQ(ModuleLauncher::QUXOR_ModulYukle(code), 1);
        ASSERT_EQ(box.count(), 1);
        EXPECT_EQ(box.calls().first().content,
                  QStringLiteral("modül dosyası bulunamıyor.\r\nbilgi için yetkili firma ile temasa geçiniz."));
        EXPECT_EQ(box.calls().first().winTitle, QStringLiteral("Hata"));
    }
    // A module that returns a code of no module lands on the same message.
    plug("quxor_test_muhasebe", 3);
    // The ledger runs and returns 7. Loading 7 shows the message and gives 1, which ends the loop,
    // so there is one box and the main window's state is 1.
    qputenv("QUXOR_TEST_MODULE_CODES", "7");
    MdlWQForm::ScriptedMsgBox box;
    ModuleLauncher::QUXOR_Secim(3);
    EXPECT_EQ(box.count(), 1);
    EXPECT_EQ(ProgramState::mainState(), 1);
}

TEST_F(LauncherTest, OlderBuildGetsTheSeparateArguments)
{
    plug("quxor_test_smdefter_old", 5);
    // The version is read from the file before any call has been made to the module. It is what
    // marks this plugin as an older build.
    EXPECT_EQ(ModuleLauncher::pluginVersion(ModuleLauncher::pluginFile(5)), QStringLiteral("01.00.0650"));
    qputenv("QUXOR_TEST_MODULE_CODES", "1");
    EXPECT_EQ(ModuleLauncher::QUXOR_ModulYukle(5), 1);
    const QList<QJsonObject> c = calls();
    ASSERT_EQ(c.size(), 1);
    EXPECT_EQ(c[0][QStringLiteral("form")].toString(), QStringLiteral("old"));
    const QJsonArray p = c[0][QStringLiteral("p")].toArray();
    // The older form has seven arguments instead of nine: the user's name and the users document
    // are not passed, and the last position holds the user id. Numbers arrive here as plain JSON
    // numbers, without the type prefix of the newer form.
    ASSERT_EQ(p.size(), 7);
    EXPECT_EQ(p[0].toString(), ProgramState::programKey());
    EXPECT_EQ(p[1].toInt(), 0);
    EXPECT_EQ(p[2].toString(), QStringLiteral("none"));  // single user: no object
    EXPECT_EQ(p[3].toString(), dataRoot());
    EXPECT_EQ(p[4].toInt(), 1);
    EXPECT_EQ(p[5].toString(), QString());
    EXPECT_EQ(p[6].toString(), ProgramState::APP_UserId());
}

TEST_F(LauncherTest, PluginsThatDoNotFitAreRefusedByName)
{
    // The first plugin has an unsuitable version. The second is a good plugin for module 2 placed
    // under the file name of module 4, so the name alone must not be enough to accept it.
    const struct {
        const char *built;
        int code;
        const char *why;
    } cases[] = {{"quxor_test_foreign", 3, "sürümü 02.05"},
                 {"quxor_test_isletme", 4, "başka bir modülün dosyası"}};
    for (const auto &c : cases) {
        plug(c.built, c.code);
        QFile::remove(log_);
        MdlWQForm::ScriptedMsgBox box;
        EXPECT_EQ(ModuleLauncher::QUXOR_ModulYukle(c.code), 1);
        ASSERT_EQ(box.count(), 1) << c.built;
        const QString shown = box.calls().first().content;
        EXPECT_TRUE(shown.contains(QFileInfo(ModuleLauncher::pluginFile(c.code)).fileName())) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.why))) << shown.toStdString();
        // An empty log shows that the refusal comes before the module's entry is called, not after
        // it.
        EXPECT_TRUE(calls().isEmpty());
    }
    // A file that is no plugin at all.
    QFile f(ModuleLauncher::pluginFile(6));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a library");
    // Closed before loading, so that the text is on disk and not still in the file's buffer.
    f.close();
    MdlWQForm::ScriptedMsgBox box;
    EXPECT_EQ(ModuleLauncher::QUXOR_ModulYukle(6), 1);
    EXPECT_EQ(box.count(), 1);
}

// With the ledger's right only, the launcher offers the ledger alone and
// refuses the other modules with the reason, from its own window or from a
// module's switch.
TEST_F(LauncherTest, AUserWithTheLedgerRightOnlyIsOfferedTheLedgerAlone)
{
    plug("quxor_test_muhasebe", 3);
    plug("quxor_test_isletme", 2);
    // SetUp made a document that grants every module, so it has to go before one with fewer rights
    // is written.
    QFile::remove(usersDocument());
    MDLCreateWqkur::puModuleMaskAta(2);
    ASSERT_EQ(MDLCreateWqkur::WQKurCreateFile(usersDocument()), 0);
    // The mask is shared by the whole process and counts when a document is created. Putting 31,
    // the five lowest bits, back right away keeps later documents at full rights. The checks below
    // still see the narrow rights, so these are read from the document and not from the mask.
    MDLCreateWqkur::puModuleMaskAta(31);
    EXPECT_TRUE(ModuleLauncher::moduleAllowed(3));
    // Module 2 has its plugin in place and module 4 has none, yet both give the message about
    // rights. The right is therefore checked before the file is looked for.
    for (const int code : {2, 4}) {
        EXPECT_FALSE(ModuleLauncher::moduleAllowed(code)) << code;
        MdlWQForm::ScriptedMsgBox box;
        EXPECT_EQ(ModuleLauncher::QUXOR_ModulYukle(code), 1);
        ASSERT_EQ(box.count(), 1) << code;
        EXPECT_TRUE(box.calls().first().content.contains(QStringLiteral("modülünü kullanma yetkiniz bulunmuyor")))
            << box.calls().first().content.toStdString();
    }
    EXPECT_TRUE(calls().isEmpty());
    {
        // The ledger asks for İşletme: the ledger ran, İşletme did not.
        qputenv("QUXOR_TEST_MODULE_CODES", "2");
        MdlWQForm::ScriptedMsgBox box;
        ModuleLauncher::QUXOR_Secim(3);
        EXPECT_EQ(calls().size(), 1);
        EXPECT_EQ(box.count(), 1);
        // The refused switch gives 1, which ends the loop and leaves the user in the main window.
        EXPECT_EQ(ProgramState::mainState(), 1);
    }
    // Created after the document was replaced, so that the window shows the narrow rights.
    FrmWQ_Ana w;
    w.show();
    for (const char *key : {"İşletme", "Personel", "SMDefter", "Oto"}) {
        EXPECT_TRUE(w.panelItem(QString::fromUtf8(key))->isDisabled()) << key;
        EXPECT_FALSE(w.menuAction(QString::fromUtf8(key))->isEnabled()) << key;
    }
    EXPECT_FALSE(w.panelItem(QStringLiteral("Muhasebe"))->isDisabled());
    EXPECT_TRUE(w.menuAction(QStringLiteral("Muhasebe"))->isEnabled());
}

TEST_F(LauncherTest, MainWindowShowsTheModulesAndEndsCleanlyFromItsMenu)
{
    plug("quxor_test_muhasebe", 3);
    qunsetenv("QUXOR_TEST_MODULE_CODES");
    QFile::remove(usersDocument());  // the first start makes it
    // Temporary files of this computer's runs go at the end; others stay.
    qx::setTempFolder(path(QStringLiteral("temp/")));
    // The two names differ only in the computer's part, which is what decides between deletion and
    // keeping at the end of the program.
    const QString mine = writeFile(QStringLiteral("temp/WQ_") + qx::computerName() + QStringLiteral("_1.wdb"), "x");
    const QString other = writeFile(QStringLiteral("temp/WQ_BASKA_1.wdb"), "x");

    // Lives until the end of the test because boxes are expected from the start, the module call
    // and the closing alike.
    MdlWQForm::ScriptedMsgBox box;
    LoginAnswer login = typedLogin(QString(), QStringLiteral("P"), QStringLiteral("P"));
    // Set up before Main, which asks for the login while it runs. The answer is passed by address,
    // so it must outlive that call.
    answerNextLogin(&login);
    // Clears the user and password that SetUp entered, so that Main begins without a signed-in
    // user.
    ProgramState::reset();
    // Main returns with the window open and without running the event loop; the test starts the
    // loop itself further down.
    ASSERT_EQ(MdlWQ_Quxor::Main({}), 0);
    FrmWQ_Ana *w = MdlWQ_Quxor::mainWindow();
    ASSERT_NE(w, nullptr);
    QStringList items;
    for (int i = 0; i < w->taskPanel()->topLevelItem(0)->childCount(); ++i)
        items << w->taskPanel()->topLevelItem(0)->child(i)->text(0);
    EXPECT_EQ(items, (QStringList{"Genel Muhasebe", "İşletme Defteri", "S.M.Defteri", "Personel Takip",
                                  "Muhasebe Ofis Otomasyon"}));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("QUXOR 1.0"));
    EXPECT_EQ(w->statusText(), QStringLiteral("Veri Kaynağı : '%1'").arg(dataRoot()));
    saveScreenshot(w, QStringLiteral("quxor_main_window.png"));

    // A module that asks for the e-declarations: back in the window with that item marked,
    // and the entry opened (with no accountant yet it asks for the accountant's card first).
    qputenv("QUXOR_TEST_MODULE_CODES", "-1");
    {
        DialogScript dialogs;
        w->menuClick(QStringLiteral("Muhasebe"));
        EXPECT_EQ(dialogs.shown(), QStringList{QStringLiteral("FrmQxrSmBilgi")});
    }
    EXPECT_EQ(box.calls().last().content, QStringLiteral("S.M. ve/veya S.M.M.M. Bilgisi Kayıt Edilmemiş!."));
    // The launcher leaves its loop with -1. The window acts on that code and returns to its normal
    // state 1, so the request is not carried out a second time.
    EXPECT_EQ(ProgramState::mainState(), 1);
    EXPECT_TRUE(w->panelItem(QStringLiteral("E-Beyanname_İşlemleri"))->isSelected());
    EXPECT_FALSE(ProgramState::endingFlag());

    // Posted first, because exec() blocks: the click runs once the loop is turning and must make
    // it end with 0.
    QTimer::singleShot(0, w, [w]() { w->menuClick(QStringLiteral("MDL_None")); });
    // If the menu entry fails to end the program, the loop stops after ten seconds with 99, and
    // the test fails instead of hanging.
    QTimer::singleShot(10000, qApp, []() { QApplication::exit(99); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(w->ended());
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(QFileInfo::exists(mine));
    EXPECT_TRUE(QFileInfo::exists(other));
    // The folder setting outlives this test, whose own folder is only temporary.
    qx::setTempFolder(QString());
}

}  // namespace
