#include "ui/menus/MdlMenuDeclares.h"
#include "ui/menus/cPopupMenu.h"
#include "MenuDriver.h"

#include <QtTest/QTest>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

class PopupMenuDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        owner.resize(400, 300);
        owner.show();
        owner.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
        menu.setHWndOwner(&owner);
        QObject::connect(&menu, &cPopupMenu::Click, [this](int &n) { clicks.append(n); });
    }

    QWidget owner;
    cPopupMenu menu;
    QList<int> clicks;
};

TEST_F(PopupMenuDisplay, ChoosingRaisesOneClickAndReturnsTheIndex)
{
    menu.addItem(QStringLiteral("Aç"));
    const int kaydet = menu.addItem(QStringLiteral("Kaydet"));
    menu.addItem(QStringLiteral("Kapat"));
    MenuDriver drive({[](QMenu *m) { MenuDriver::clickText(m, QStringLiteral("Kaydet")); }});
    const int got = menu.ShowPopupAbsolute(50, 50, 1);
    EXPECT_EQ(got, kaydet);
    EXPECT_EQ(clicks, QList<int>{kaydet});
}

TEST_F(PopupMenuDisplay, CancellingReturnsZeroWithoutClick)
{
    menu.addItem(QStringLiteral("Aç"));
    int exits = 0;
    QObject::connect(&menu, &cPopupMenu::MenuExit, [&]() { ++exits; });
    MenuDriver drive({[](QMenu *m) { QTest::keyClick(m, Qt::Key_Escape); }});
    EXPECT_EQ(menu.ShowPopupAbsolute(50, 50, 1), 0);
    EXPECT_TRUE(clicks.isEmpty());
    EXPECT_GE(exits, 1);
}

TEST_F(PopupMenuDisplay, KeptSubclassLeavesTheClickToTheCaller)
{
    const int a = menu.addItem(QStringLiteral("Aç"));
    menu.CreateSubClass(&owner);
    MenuDriver drive({[](QMenu *m) { MenuDriver::clickText(m, QStringLiteral("Aç")); }});
    EXPECT_EQ(menu.ShowPopupAbsolute(50, 50, 1), a);
    EXPECT_TRUE(clicks.isEmpty());
    menu.DestroySubClass();
}

TEST_F(PopupMenuDisplay, MenuCharacterChoosesInTheSubmenu)
{
    const int file = menu.addItem(QStringLiteral("&Dosya"));
    menu.addItem(QStringLiteral("&Aç"), {}, 0, file);
    menu.addItem(QStringLiteral("&Kaydet"), {}, 0, file);
    const int print = menu.addItem(QStringLiteral("&Yazdır"), {}, 0, file);
    EXPECT_EQ(menu.plParseMenuChar(menu.IDForItem(file), QLatin1Char('y')), cPopupMenu::MenuCharExecute + 2);
    EXPECT_EQ(menu.plParseMenuChar(menu.IDForItem(file), QLatin1Char('z')), 0);
    QList<int> inits;
    QObject::connect(&menu, &cPopupMenu::InitPopupMenu, [&](int &n) { inits.append(n); });
    MenuDriver drive({[](QMenu *m) { QTest::keyClick(m, Qt::Key_D); },
                      [](QMenu *m) { QTest::keyClick(m, Qt::Key_Y); }});
    EXPECT_EQ(menu.ShowPopupAbsolute(50, 50, 1), print);
    EXPECT_EQ(clicks, QList<int>{print});
    // The top menu raises nothing; the submenu names its parent.
    EXPECT_EQ(inits, QList<int>{file});
}

TEST_F(PopupMenuDisplay, HighlightPassesTheEnabledFieldByReference)
{
    const int a = menu.addItem(QStringLiteral("Aç"));
    QObject::connect(&menu, &cPopupMenu::ItemHighlight, [&](int &n, bool &en, bool &) {
        if (n == a)
            en = false;
    });
    MenuDriver drive({[](QMenu *m) {
        QTest::keyClick(m, Qt::Key_Down);
        QTest::keyClick(m, Qt::Key_Escape);
    }});
    menu.ShowPopupAbsolute(50, 50, 1);
    EXPECT_FALSE(menu.enabled(a));
}

TEST_F(PopupMenuDisplay, AcceleratorsOnlyWhileTheOwnerIsActive)
{
    const int file = menu.addItem(QStringLiteral("Dosya"));
    const int save = menu.addItem(QStringLiteral("Kaydet\tCtrl+K"), {}, 0, file);
    MdlMenuDeclares::gMenuKeyHookAdd(&menu);
    QTest::keyClick(&owner, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(clicks, QList<int>{save});

    // Plain letters are never offered.
    clicks.clear();
    menu.addItem(QStringLiteral("Harf\tK"));
    QTest::keyClick(&owner, Qt::Key_K);
    EXPECT_TRUE(clicks.isEmpty());

    // A disabled parent keeps the shortcut from firing.
    menu.setEnabled(file, false);
    QTest::keyClick(&owner, Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(clicks.isEmpty());
    menu.setEnabled(file, true);

    // Another window active: the owner's shortcuts sleep...
    QWidget other;
    other.resize(100, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(menu.AcceleratorsActive());
    QTest::keyClick(&other, Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(clicks.isEmpty());

    // ...unless it is a tool window of the owner.
    other.setProperty("tavo:ToolWindow:ParenthWnd", QVariant::fromValue<QObject *>(&owner));
    QTest::keyClick(&other, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(clicks, QList<int>{save});
    MdlMenuDeclares::gMenuKeyHookRemove(&menu);
    EXPECT_FALSE(MdlMenuDeclares::isKeyHookInstalled());
}

TEST_F(PopupMenuDisplay, LastRegisteredMenuIsAskedFirst)
{
    cPopupMenu second;
    second.setHWndOwner(&owner);
    QList<int> secondClicks;
    QObject::connect(&second, &cPopupMenu::Click, [&](int &n) { secondClicks.append(n); });
    menu.addItem(QStringLiteral("Bir\tF5"));
    second.addItem(QStringLiteral("İki\tF5"));
    MdlMenuDeclares::gMenuKeyHookAdd(&menu);
    MdlMenuDeclares::gMenuKeyHookAdd(&second);
    MdlMenuDeclares::gMenuKeyHookAdd(&menu);
    EXPECT_EQ(MdlMenuDeclares::registeredMenus().size(), 2);
    QTest::keyClick(&owner, Qt::Key_F5);
    EXPECT_EQ(secondClicks, QList<int>{1});
    EXPECT_TRUE(clicks.isEmpty());
    MdlMenuDeclares::gMenuKeyHookRemove(&second);
    EXPECT_TRUE(MdlMenuDeclares::isKeyHookInstalled());
    QTest::keyClick(&owner, Qt::Key_F5);
    EXPECT_EQ(clicks, QList<int>{1});
    MdlMenuDeclares::gMenuKeyHookRemove(&menu);
    EXPECT_FALSE(MdlMenuDeclares::isKeyHookInstalled());
}

TEST_F(PopupMenuDisplay, EmulatedClickNeedsEnabledVisibleAncestors)
{
    const int file = menu.addItem(QStringLiteral("Dosya"));
    const int open = menu.addItem(QStringLiteral("Aç"), {}, 0, file);
    menu.setVisible(file, false);
    menu.EmulateMenuClick(menu.IDForItem(open));
    EXPECT_TRUE(clicks.isEmpty());
    menu.setVisible(file, true);
    menu.EmulateMenuClick(menu.IDForItem(open));
    EXPECT_EQ(clicks, QList<int>{open});
    menu.EmulateMenuClick(424242);
    EXPECT_EQ(clicks.size(), 1);
}

TEST_F(PopupMenuDisplay, TwipsAndTheExclusionRectangle)
{
    EXPECT_EQ(cPopupMenu::twipsPerPixelX(), 15);
    const int a = menu.addItem(QStringLiteral("Aç"));
    QPoint shownAt;
    MenuDriver drive({[&](QMenu *m) {
        shownAt = m->pos();
        MenuDriver::clickText(m, QStringLiteral("Aç"));
    }});
    // An exclusion rectangle with equal corners is ignored.
    EXPECT_EQ(menu.ff_lng_ShowMenu(2400, 1200, 300, 300, 300, 300), a);
    EXPECT_EQ(shownAt, owner.mapToGlobal(QPoint(160, 80)));
    EXPECT_EQ(clicks, QList<int>{a});

    const QRect screen(0, 0, 1000, 800);
    // Kept clear of the rectangle: below it when vertical, beside it otherwise.
    EXPECT_EQ(cPopupMenu::clampedPopupPosition({100, 100}, {50, 40}, screen, QRect(90, 90, 30, 30), true),
              QPoint(100, 120));
    EXPECT_EQ(cPopupMenu::clampedPopupPosition({100, 100}, {50, 40}, screen, QRect(90, 90, 30, 30), false),
              QPoint(120, 100));
    EXPECT_EQ(cPopupMenu::clampedPopupPosition({980, 790}, {50, 40}, screen, QRect(), true),
              QPoint(950, 760));
    EXPECT_EQ(cPopupMenu::clampedPopupPosition({100, 770}, {50, 40}, screen, QRect(0, 760, 1000, 40), true),
              QPoint(100, 720));
}

TEST_F(PopupMenuDisplay, ShowingOutOfRangeShowsNothing)
{
    EXPECT_EQ(menu.ShowPopupAbsolute(10, 10, 1), 0);
    menu.addItem(QStringLiteral("Aç"));
    EXPECT_EQ(menu.ShowPopupAbsolute(10, 10, 0), 0);
    EXPECT_EQ(menu.ShowPopupAbsolute(10, 10, 2), 0);
    EXPECT_EQ(menu.ff_lng_ShowMenu(0, 0, 0, 0, 0, 0, false, 5), 0);
}
