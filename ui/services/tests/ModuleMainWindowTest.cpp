// The main window a module is made of: a small module's table of its own
// builds the menu, the task panel and the shortcuts, gets the tools group
// and the switch to the other modules, runs its keys through one dispatch
// and answers a key whose window is not in this version.
#include "ui/services/ModuleMainWindow.h"

#include "ui/forms/CtlForm.h"
#include "ui/forms/CtlTPanel.h"
#include "ui/forms/MdlWQForm.h"

#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

QStringList opened;
bool writeRight = true;

void openCards(ModuleMainWindow &w) { opened << w.runningKey(); }

const ModuleMenu::Table &smallTable()
{
    static const ModuleMenu::Table t = [] {
        ModuleMenu::Table t;
        t.groups = {{"Genel", "Genel", "Genel", nullptr, nullptr, 3}, {"Raporlar", "", "Raporlar", nullptr, nullptr, 6}};
        t.items = {
            {0, "Kartlar", "Kartlar", "Shift+F2", ModuleMenu::OnPanel | ModuleMenu::ChangesData, nullptr, nullptr,
             openCards},
            {1, "Defter", "Defter", "", ModuleMenu::OnPanel, nullptr, "Defter raporu", nullptr},
            {1, "Alt", "Alt_Kök", "", ModuleMenu::SepBefore, nullptr, nullptr, nullptr},
            {1, "Birinci", "Alt_1", "", ModuleMenu::SubItem, nullptr, nullptr, openCards, "Başlık"},
        };
        ModuleMenu::addToolsAndModules(t, QStringLiteral("MDL_İşletme"));
        return t;
    }();
    return t;
}

ModuleMainWindow::Setup smallSetup()
{
    ModuleMainWindow::Setup s;
    s.objectName = QStringLiteral("FrmKucuk_Ana");
    s.caption = QStringLiteral("Küçük Modül");
    s.settingsKey = QStringLiteral("Kucuk\\FrmKucuk_Ana");
    s.writeRight = [] { return writeRight; };
    s.userReportGroup.clear();
    return s;
}

class ModuleMainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        opened.clear();
        writeRight = true;
    }
};

TEST_F(ModuleMainWindowTest, TheTableBuildsMenuPanelAndTheSwitchToTheOtherModules)
{
    ModuleMainWindow w(smallTable(), smallSetup());
    const QStringList keys = w.menuKeys();
    EXPECT_TRUE(keys.contains(QStringLiteral("Kartlar\tGenel|Kartlar\tShift+F2")));
    // A sub-item stands under the item before it.
    EXPECT_TRUE(keys.contains(QStringLiteral("Alt_1\tRaporlar|Alt|Birinci\t")));
    EXPECT_FALSE(keys.join(u'\n').contains(QStringLiteral("Alt_Kök\t")));
    // The module's own switch key is left out, the ledger's is offered.
    EXPECT_TRUE(keys.contains(QStringLiteral("MDL_Muhasebe\tModüller|Muhasebe\tCtrl+Alt+1")));
    for (const QString &k : keys)
        EXPECT_FALSE(k.startsWith(QStringLiteral("MDL_İşletme\t"))) << k.toStdString();
    EXPECT_FALSE(keys.join(u'\n').contains(QStringLiteral("MDL_EBeyan")));
    EXPECT_TRUE(keys.contains(QStringLiteral("Hesap Makinası\tAraç|Hesap Makinası\tCtrl+F9")));
    // The panel mirrors the panel rows only.
    EXPECT_EQ(w.panelCaption(QStringLiteral("Defter")), QStringLiteral("Defter"));
    EXPECT_EQ(w.panelWidget(QStringLiteral("Alt_1")), nullptr);
    EXPECT_EQ(w.panelWidget(QStringLiteral("Hesap Makinası")), nullptr);
    EXPECT_TRUE(ModuleMenu::menuText(smallTable()).contains(QStringLiteral("-Başlık,,,2,")));
}

TEST_F(ModuleMainWindowTest, MenuPanelAndShortcutRunOneDispatchAndAnUnbuiltKeySaysSo)
{
    ModuleMainWindow w(smallTable(), smallSetup());
    w.show();
    // A window shortcut fires only in the active window; another test's
    // window may still hold activation in a shared test process.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.CtlForm1->MenuEmulateClick(QStringLiteral("Kartlar"));
    QTest::keyClick(&w, Qt::Key_F2, Qt::ShiftModifier);
    QWidget *item = w.panelWidget(QStringLiteral("Kartlar"));
    ASSERT_NE(item, nullptr);
    QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, item->rect().center());
    EXPECT_EQ(opened, QStringList(3, QStringLiteral("Kartlar")));
    EXPECT_FALSE(w.panelSelected(QStringLiteral("Kartlar")));

    MdlWQForm::ScriptedMsgBox box;
    w.menuClick(QStringLiteral("Defter"));
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.calls().first().content, QStringLiteral("'Defter' bu sürümde bulunmuyor."));
    EXPECT_EQ(box.calls().first().winTitle, QStringLiteral("Küçük Modül"));
}

TEST_F(ModuleMainWindowTest, WithoutTheWriteRightADataKeyIsGreyAndDoesNothing)
{
    writeRight = false;
    ModuleMainWindow w(smallTable(), smallSetup());
    w.applyRights();
    EXPECT_FALSE(w.menuEnabled(QStringLiteral("Kartlar")));
    EXPECT_FALSE(w.panelEnabled(QStringLiteral("Kartlar")));
    EXPECT_TRUE(w.menuEnabled(QStringLiteral("Alt_1")));
    w.menuClick(QStringLiteral("Kartlar"));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ModuleMainWindowTest, TheStatusCaptionIsShownAndItsClickRunsTheTaxpayerKey)
{
    ModuleMainWindow::Setup s = smallSetup();
    s.taxpayerKey = QStringLiteral("Kartlar");
    ModuleMainWindow w(smallTable(), s);
    w.setStatusCaption(QStringLiteral("Ege Tekstil [2024]"));
    EXPECT_EQ(w.statusCaption(), QStringLiteral("Ege Tekstil [2024]"));
    EXPECT_EQ(w.property("statusCaption").toString(), QStringLiteral("Ege Tekstil [2024]"));
    emit w.CtlForm1->SBarClick();
    EXPECT_EQ(opened, QStringList{QStringLiteral("Kartlar")});
}

}  // namespace
