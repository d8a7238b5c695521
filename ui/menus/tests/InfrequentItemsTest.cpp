#include "ui/menus/ClsMenuStoreMenu.h"
#include "ui/menus/cPopupMenu.h"
#include "MenuDriver.h"

#include <QtTest/QTest>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

namespace {

// The captions a person would see in a menu, in order.
QStringList shownCaptions(const cPopupMenu &m, int menuHandle)
{
    QStringList out;
    for (const auto &e : m.menuEntries(menuHandle)) {
        const int idx = m.itemIndexOfEntry(e);
        if (idx >= 1 && m.ISVisible(idx))
            out << (m.item(idx).chevron ? QStringLiteral(">>") : m.item(idx).caption);
    }
    return out;
}

}  // namespace

TEST(InfrequentItems, HidingTable)
{
    struct Case {
        const char *name;
        QList<std::pair<const char *, bool>> items;  // caption, infrequently used
        QStringList hidden;
    } cases[] = {
        {"frequent, separator, two rare", {{"Aç", false}, {"-", false}, {"Nadir1", true}, {"Nadir2", true}},
         {"Aç", "-", ">>"}},
        {"rare, separator, frequent", {{"Nadir", true}, {"-", false}, {"Aç", false}},
         {"Aç", ">>"}},
        {"separator on top and doubled", {{"-", false}, {"Aç", false}, {"-", false}, {"-", false}, {"Kapat", false}},
         {"Aç", "-", "Kapat"}},
        {"nothing rare", {{"Aç", false}, {"Kapat", false}}, {"Aç", "Kapat"}},
    };
    for (const Case &c : cases) {
        cPopupMenu m;
        for (const auto &[caption, rare] : c.items) {
            const int i = m.addItem(QString::fromUtf8(caption));
            m.setItemInfrequentlyUsed(i, rare);
        }
        QStringList all;
        for (const auto &[caption, rare] : c.items)
            all << QString::fromUtf8(caption);
        EXPECT_EQ(shownCaptions(m, m.topMenu()), all) << c.name;
        m.setHideInfrequentlyUsed(true);
        EXPECT_EQ(shownCaptions(m, m.topMenu()), c.hidden) << c.name;
        m.setHideInfrequentlyUsed(false);
        EXPECT_EQ(shownCaptions(m, m.topMenu()), all) << c.name;
        for (int i = 1; i <= m.count(); ++i)
            EXPECT_FALSE(m.item(i).chevron) << c.name;
    }
}

TEST(InfrequentItems, ChevronEntryShapeAndSize)
{
    cPopupMenu m;
    const int file = m.addItem(QStringLiteral("Dosya"));
    m.addItem(QStringLiteral("Aç"), {}, 0, file);
    const int rare = m.addItem(QStringLiteral("Nadir"), {}, 0, file);
    m.setItemInfrequentlyUsed(rare, true);
    m.setHideInfrequentlyUsed(true);
    int chevron = 0;
    for (int i = 1; i <= m.count(); ++i)
        if (m.item(i).chevron)
            chevron = i;
    ASSERT_GT(chevron, 0);
    const PopupMenuItem &c = m.item(chevron);
    EXPECT_EQ(c.caption, QStringLiteral("v-chevron-v"));
    EXPECT_EQ(c.itemData, cPopupMenu::ChevronItemData);
    EXPECT_TRUE(c.redisplayOnClick);
    EXPECT_EQ(c.hMenu, m.IDForItem(file));
    int w = 0, h = 0;
    m.MeasureItem(c.commandId, w, h);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 18);
    m.MeasureItem(m.item(rare).commandId, w, h);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 0);
}

TEST(InfrequentItems, ChoosingTheChevronReshowsTheFullMenu)
{
    QWidget owner;
    owner.resize(300, 200);
    owner.show();
    owner.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    cPopupMenu m;
    m.setHWndOwner(&owner);
    QList<int> clicks;
    QObject::connect(&m, &cPopupMenu::Click, [&](int &n) { clicks.append(n); });
    m.addItem(QStringLiteral("Aç"));
    const int rare = m.addItem(QStringLiteral("Nadir"));
    m.setItemInfrequentlyUsed(rare, true);
    m.setHideInfrequentlyUsed(true);
    QStringList firstShow, secondShow;
    QPoint firstAt, secondAt;
    MenuDriver drive({[&](QMenu *menu) {
                          firstAt = menu->pos();
                          for (QAction *a : menu->actions())
                              firstShow << a->text();
                          MenuDriver::clickText(menu, QStringLiteral("v-chevron-v"));
                      },
                      [&](QMenu *menu) {
                          secondAt = menu->pos();
                          for (QAction *a : menu->actions())
                              secondShow << a->text();
                          MenuDriver::clickText(menu, QStringLiteral("Nadir"));
                      }});
    const int got = m.ShowPopupAbsolute(60, 40, 1);
    EXPECT_EQ(firstShow, (QStringList{QStringLiteral("Aç"), QStringLiteral("v-chevron-v")}));
    EXPECT_EQ(secondShow, (QStringList{QStringLiteral("Aç"), QStringLiteral("Nadir")}));
    EXPECT_EQ(secondAt, firstAt);
    EXPECT_EQ(got, rare);
    EXPECT_EQ(clicks, QList<int>{rare});
    // Hidden again afterwards, with its chevron back.
    EXPECT_FALSE(m.ISVisible(rare));
    EXPECT_TRUE(m.item(m.count()).chevron);
}

TEST(InfrequentItems, HoverOnTheChevronChoosesItAfterASecond)
{
    cPopupMenu m;
    m.addItem(QStringLiteral("Aç"));
    const int rare = m.addItem(QStringLiteral("Nadir"));
    m.setItemInfrequentlyUsed(rare, true);
    m.setHideInfrequentlyUsed(true);
    const int chevron = m.count();
    m.chevronHover(chevron, true);
    EXPECT_EQ(m.hoveredItem(), chevron);
    EXPECT_TRUE(m.hoverTimerActive());
    m.chevronHoverTick(800);
    EXPECT_TRUE(m.hoverTimerActive());
    // Another item highlighted before the second is up stops it.
    m.chevronHover(0, false);
    EXPECT_FALSE(m.hoverTimerActive());
    EXPECT_EQ(m.hoveredItem(), 0);
    m.chevronHover(chevron, true);
    m.chevronHoverTick(1200);
    EXPECT_FALSE(m.hoverTimerActive());
}

TEST(InfrequentItems, StoreKeepsEveryItemAndNoChevron)
{
    cPopupMenu m;
    m.addItem(QStringLiteral("Aç"), {}, 0, 0, -1, false, true, QStringLiteral("ac"));
    const int rare = m.addItem(QStringLiteral("Nadir"), {}, 0, 0, -1, false, true, QStringLiteral("nadir"));
    m.setItemInfrequentlyUsed(rare, true);
    m.setHideInfrequentlyUsed(true);
    m.Store(QStringLiteral("ana"));
    ASSERT_EQ(m.storedMenuCount(), 1);
    EXPECT_EQ(m.storedMenu(1)->count(), 2);
    for (const PopupMenuItem &it : m.storedMenu(1)->items())
        EXPECT_FALSE(it.chevron);
    EXPECT_TRUE(m.item(m.count()).chevron);
    EXPECT_EQ(m.CurrentlyRestoredKey(), QStringLiteral("ana"));
}

TEST(InfrequentItems, ChevronOfASubmenuReopensItAfterTheReshow)
{
    QWidget owner;
    owner.resize(300, 200);
    owner.show();
    owner.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    cPopupMenu m;
    m.setHWndOwner(&owner);
    QList<int> clicks;
    QObject::connect(&m, &cPopupMenu::Click, [&](int &n) { clicks.append(n); });
    m.addItem(QStringLiteral("Düzen"));
    const int file = m.addItem(QStringLiteral("Dosya"));
    m.addItem(QStringLiteral("Aç"), {}, 0, file);
    const int rare = m.addItem(QStringLiteral("Nadir"), {}, 0, file);
    m.setItemInfrequentlyUsed(rare, true);
    m.setHideInfrequentlyUsed(true);
    QPoint topFirst, topAgain;
    QStringList reopened;
    MenuDriver drive({[&](QMenu *menu) {
                          topFirst = menu->pos();
                          QAction *a = MenuDriver::actionByText(menu, QStringLiteral("Dosya"));
                          menu->setActiveAction(a);
                          QTest::keyClick(menu, Qt::Key_Right);
                      },
                      [&](QMenu *sub) {
                          sub->setActiveAction(MenuDriver::actionByText(sub, QStringLiteral("v-chevron-v")));
                          QTest::keyClick(sub, Qt::Key_Return);
                      },
                      // The top menu comes back where it was and opens the
                      // submenu by itself.
                      [&](QMenu *menu) { topAgain = menu->pos(); },
                      [&](QMenu *sub) {
                          for (QAction *a : sub->actions())
                              reopened << a->text();
                          MenuDriver::clickText(sub, QStringLiteral("Nadir"));
                      }});
    const int got = m.ShowPopupAbsolute(60, 40, 1);
    EXPECT_EQ(drive.stepsLeft(), 0);
    EXPECT_EQ(topAgain, topFirst);
    EXPECT_EQ(reopened, (QStringList{QStringLiteral("Aç"), QStringLiteral("Nadir")}));
    EXPECT_EQ(got, rare);
    EXPECT_EQ(clicks, QList<int>{rare});
}

TEST(InfrequentItems, RestingOnTheChevronChoosesIt)
{
    QWidget owner;
    owner.resize(300, 200);
    owner.show();
    owner.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    cPopupMenu m;
    m.setHWndOwner(&owner);
    m.addItem(QStringLiteral("Aç"));
    const int rare = m.addItem(QStringLiteral("Nadir"));
    m.setItemInfrequentlyUsed(rare, true);
    m.setHideInfrequentlyUsed(true);
    bool stillOpenAfterEarlyTick = false;
    QStringList second;
    MenuDriver drive({[&](QMenu *menu) {
                          menu->setActiveAction(MenuDriver::actionByText(menu, QStringLiteral("v-chevron-v")));
                          QCursor::setPos(menu->geometry().center());
                          m.chevronHoverTick(900);
                          stillOpenAfterEarlyTick = menu->isVisible();
                          m.chevronHoverTick(1200);
                      },
                      [&](QMenu *menu) {
                          for (QAction *a : menu->actions())
                              second << a->text();
                          QTest::keyClick(menu, Qt::Key_Escape);
                      }});
    m.ShowPopupAbsolute(60, 40, 1);
    EXPECT_TRUE(stillOpenAfterEarlyTick);
    EXPECT_EQ(second, (QStringList{QStringLiteral("Aç"), QStringLiteral("Nadir")}));
}
