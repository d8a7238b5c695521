#include "ui/menus/cPopupMenu.h"

#include <gtest/gtest.h>

namespace {

QString tabbed(const char *caption, const char *shortcut)
{
    return QString::fromUtf8(caption) + QLatin1Char('\t') + QString::fromUtf8(shortcut);
}

}  // namespace

TEST(PopupMenuModel, IdsCountFrom2049AndRestartAfterClear)
{
    cPopupMenu m;
    for (int i = 0; i < 10; ++i)
        m.addItem(QStringLiteral("Item %1").arg(i));
    EXPECT_EQ(m.IDForItem(1), 2049);
    EXPECT_EQ(m.IDForItem(10), 2058);
    EXPECT_NE(m.topMenu(), 0);
    EXPECT_EQ(m.hMenu(1), m.topMenu());
    m.clear();
    EXPECT_EQ(m.count(), 0);
    m.addItem(QStringLiteral("Again"));
    EXPECT_EQ(m.IDForItem(1), 2049);
}

TEST(PopupMenuModel, ShortcutParseTable)
{
    struct Case {
        const char *shortcut;
        const char *text;
        int mask;
        int key;
    } cases[] = {
        {"Ctrl+K", "Ctrl+K", 2, 75},
        {"Shift+Ctrl+F2", "Shift+Ctrl+F2", 3, 113},
        {"ctrl+k", "ctrl+K", 0, 75},
        {"Ctrl+Del", "Ctrl+DEL", 2, 46},
        {"N5", "N5", 0, 101},
        {"Alt+ Page Down", "Alt+PAGE DOWN", 4, 34},
        {"Windows+D", "Windows+D", 0, 68},
        {"F12", "F12", 0, 123},
        {"Shift+Enter", "Shift+ENTER", 1, 13},
        {"  ", "", 0, 0},
    };
    for (const Case &c : cases) {
        cPopupMenu m;
        const int i = m.addItem(tabbed("Kaydet", c.shortcut));
        const PopupMenuItem &it = m.item(i);
        EXPECT_EQ(it.caption, QStringLiteral("Kaydet")) << c.shortcut;
        EXPECT_EQ(it.shortcutText, QString::fromUtf8(c.text)) << c.shortcut;
        EXPECT_EQ(it.shiftMask, c.mask) << c.shortcut;
        EXPECT_EQ(it.shortcutKey, c.key) << c.shortcut;
        EXPECT_EQ(it.inputCaption, tabbed("Kaydet", c.shortcut));
    }
}

TEST(PopupMenuModel, CaptionKindsAndHeights)
{
    cPopupMenu m;
    const int t = m.textHeight();
    const int sep = m.addItem(QStringLiteral("-"));
    const int head = m.addItem(QStringLiteral("- Genel "));
    const int plain = m.addItem(QStringLiteral("&Yazdır"));
    const int pipes = m.addItem(QStringLiteral("Bir||İki"));
    const int brk = m.addItem(QStringLiteral("Yeni|Sütun"));
    EXPECT_EQ(m.caption(sep), QStringLiteral("-"));
    EXPECT_EQ(m.MenuItemHeight(sep), 6);
    EXPECT_TRUE(m.Header(head));
    EXPECT_EQ(m.caption(head), QStringLiteral(" Genel "));
    EXPECT_EQ(m.MenuItemHeight(head), (3 * t + 18) / 4);
    EXPECT_EQ(m.MenuItemHeight(plain), t + 6);
    EXPECT_EQ(m.item(plain).accelerator, QStringLiteral("Y"));
    EXPECT_EQ(m.caption(pipes), QStringLiteral("Bir|İki"));
    EXPECT_FALSE(m.item(pipes).menuBarBreak);
    EXPECT_TRUE(m.item(brk).menuBarBreak);
    EXPECT_EQ(m.caption(brk), QStringLiteral("YeniSütun"));
    // A header and a separator are entries that cannot be chosen.
    for (const auto &e : m.menuEntries(m.topMenu())) {
        const int idx = m.itemIndexOfEntry(e);
        const bool unselectable = (e.flags & cPopupMenu::MF_SEPARATOR) != 0;
        EXPECT_EQ(unselectable, idx == sep || idx == head) << idx;
    }
}

TEST(PopupMenuModel, FirstChildTurnsParentIdIntoSubmenuHandle)
{
    cPopupMenu m;
    const int dosya = m.addItem(QStringLiteral("Dosya"), QString(), 0, 0, -1, false, true, QStringLiteral("dosya"));
    const int before = m.IDForItem(dosya);
    const int child = m.addItem(QStringLiteral("Aç"), QString(), 0, dosya);
    const int handle = m.IDForItem(dosya);
    EXPECT_NE(handle, before);
    EXPECT_TRUE(m.menuExists(handle));
    EXPECT_EQ(m.ItemForID(handle), dosya);
    EXPECT_EQ(m.hMenu(child), handle);
    EXPECT_EQ(m.item(child).parentId, handle);
    EXPECT_EQ(m.ItemParentIndex(child), dosya);
    // The child's own id is still a plain command id.
    EXPECT_EQ(m.IDForItem(child), m.item(child).commandId);
}

TEST(PopupMenuModel, RemovingATwoLevelBranchRenumbersTheRest)
{
    cPopupMenu m;
    const int a = m.addItem(QStringLiteral("A"), {}, 0, 0, -1, false, true, QStringLiteral("a"));
    const int b = m.addItem(QStringLiteral("B"), {}, 0, a, -1, false, true, QStringLiteral("b"));
    m.addItem(QStringLiteral("C"), {}, 0, b, -1, false, true, QStringLiteral("c"));
    const int d = m.addItem(QStringLiteral("D"), {}, 0, 0, -1, false, true, QStringLiteral("d"));
    m.addItem(QStringLiteral("E"), {}, 0, d, -1, false, true, QStringLiteral("e"));
    const int subA = m.IDForItem(a);
    const int subB = m.IDForItem(b);
    m.RemoveItem(QStringLiteral("A"));
    ASSERT_EQ(m.count(), 2);
    EXPECT_EQ(m.caption(1), QStringLiteral("D"));
    EXPECT_EQ(m.caption(2), QStringLiteral("E"));
    EXPECT_EQ(m.ItemParentIndex(2), 1);
    EXPECT_EQ(m.item(2).parentId, m.IDForItem(1));
    EXPECT_FALSE(m.menuExists(subA));
    EXPECT_FALSE(m.menuExists(subB));
    EXPECT_EQ(m.IndexForKey(QStringLiteral("c")), -1);
    // New ids do not collide with what is left.
    const int f = m.addItem(QStringLiteral("F"));
    EXPECT_NE(m.IDForItem(f), m.IDForItem(2));
    EXPECT_NE(m.IDForItem(f), m.item(1).commandId);
}

TEST(PopupMenuModel, IndexForKeyRules)
{
    cPopupMenu m;
    m.addItem(QStringLiteral("Kaydet"), {}, 0, 0, -1, false, true, QStringLiteral("Kaydet"));
    m.addItem(QStringLiteral("İptal"), {}, 0, 0, -1, false, true, QStringLiteral("iptal"));
    m.addItem(QStringLiteral("Boş"));
    EXPECT_EQ(m.IndexForKey(QStringLiteral("KAYDET")), 1);
    EXPECT_EQ(m.IndexForKey(QStringLiteral("İPTAL")), 2);
    EXPECT_EQ(m.IndexForKey(0), -1);
    EXPECT_EQ(m.IndexForKey(4), -1);
    EXPECT_EQ(m.IndexForKey(3), 3);
    EXPECT_EQ(m.IndexForKey(2.0), 2);
    EXPECT_EQ(m.IndexForKey(QString()), -1);
    EXPECT_EQ(m.IDForItem(99), 0);
    m.caption(QStringLiteral("yok"));
    EXPECT_EQ(m.lastError(), 9);
}

TEST(PopupMenuModel, KeyListFollowsRemoval)
{
    cPopupMenu m;
    m.addItem(QStringLiteral("Kaydet"), {}, 0, 0, -1, false, true, QStringLiteral("Kaydet"));
    m.addItem(QStringLiteral("Çık"), {}, 0, 0, -1, false, true, QStringLiteral("cik"));
    m.initKeys();
    EXPECT_TRUE(m.IsMenuItemExist(QStringLiteral("kaydet")));
    EXPECT_TRUE(m.IsMenuItemExist(2));
    EXPECT_FALSE(m.IsMenuItemExist(5));
    m.RemoveItem(QStringLiteral("Kaydet"));
    EXPECT_FALSE(m.IsMenuItemExist(QStringLiteral("Kaydet")));
    EXPECT_TRUE(m.IsMenuItemExist(QStringLiteral("cik")));
}

TEST(PopupMenuModel, GroupToggleStopsAtSeparators)
{
    cPopupMenu m;
    const int outside = m.addItem(QStringLiteral("Dışarıda"), {}, 2, 0, -1, false, true, QStringLiteral("grpX"));
    m.addItem(QStringLiteral("-"));
    const int r1 = m.addItem(QStringLiteral("Bir"), {}, 2, 0, -1, false, true, QStringLiteral("grpA1"));
    const int r2 = m.addItem(QStringLiteral("İki"), {}, 2, 0, -1, false, true, QStringLiteral("grpA2"));
    const int r3 = m.addItem(QStringLiteral("Üç"), {}, 2, 0, -1, false, true, QStringLiteral("grpA3"));
    m.addItem(QStringLiteral("-"));
    m.setRadioCheck(outside, true);
    m.setRadioCheck(r1, true);
    m.setRadioCheck(r3, true);
    m.GroupToggle(r2);
    EXPECT_FALSE(m.RadioCheck(r1));
    EXPECT_TRUE(m.RadioCheck(r2));
    EXPECT_FALSE(m.RadioCheck(r3));
    EXPECT_TRUE(m.RadioCheck(outside));
    EXPECT_EQ(m.puRadioSelectedKey_str(QStringLiteral("grpA*")), QStringLiteral("grpA2"));
    EXPECT_EQ(m.puRadioSelectedKey_str(QStringLiteral("grpZ*")), QString());
    EXPECT_FALSE(m.RadioCheck(QStringLiteral("yok")));
}

TEST(PopupMenuModel, CheckedReadsTheEntryState)
{
    cPopupMenu m;
    const int i = m.addItem(QStringLiteral("Göster"));
    m.setChecked(i, true);
    EXPECT_TRUE(m.checked(i));
    m.setEntryCheckedState(m.IDForItem(i), false);
    EXPECT_FALSE(m.checked(i));
    EXPECT_FALSE(m.item(i).checked);
    // Radio on turns the check mark off first.
    m.setChecked(i, true);
    m.setRadioCheck(i, true);
    EXPECT_FALSE(m.checked(i));
}

TEST(PopupMenuModel, EnabledAndHeaderFlags)
{
    cPopupMenu m;
    const int i = m.addItem(QStringLiteral("Sil"));
    m.setEnabled(i, false);
    auto flagsOf = [&](int idx) {
        for (const auto &e : m.menuEntries(m.hMenu(idx)))
            if (m.itemIndexOfEntry(e) == idx)
                return e.flags;
        return -1;
    };
    EXPECT_TRUE(flagsOf(i) & cPopupMenu::MF_DISABLED);
    EXPECT_FALSE(flagsOf(i) & cPopupMenu::MF_GRAYED);
    m.setEnabled(i, true);
    EXPECT_FALSE(flagsOf(i) & (cPopupMenu::MF_DISABLED | cPopupMenu::MF_GRAYED));
}

TEST(PopupMenuModel, InsertItemGoesBeforeItsNeighbour)
{
    cPopupMenu m;
    const int top = m.addItem(QStringLiteral("Dosya"));
    const int a = m.addItem(QStringLiteral("Aç"), {}, 0, top, -1, false, true, QStringLiteral("ac"));
    m.addItem(QStringLiteral("Kapat"), {}, 0, top);
    const int ins = m.InsertItem(QStringLiteral("Yeni"), QStringLiteral("ac"));
    ASSERT_EQ(ins, 4);
    const auto entries = m.menuEntries(m.hMenu(a));
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(m.itemIndexOfEntry(entries[0]), ins);
    EXPECT_EQ(m.itemIndexOfEntry(entries[1]), a);
    EXPECT_EQ(m.InsertItem(QStringLiteral("Yok"), QStringLiteral("bilinmeyen")), 0);
    EXPECT_EQ(m.count(), 4);
}

TEST(PopupMenuModel, ClearSubMenusKeepsTheParent)
{
    cPopupMenu m;
    m.addItem(QStringLiteral("Önce"));
    const int p = m.addItem(QStringLiteral("Raporlar"), {}, 0, 0, -1, false, true, QStringLiteral("rap"));
    m.addItem(QStringLiteral("R1"), {}, 0, p);
    m.addItem(QStringLiteral("R2"), {}, 0, p);
    const int sub = m.IDForItem(p);
    EXPECT_EQ(m.ClearSubMenusOfItem(QStringLiteral("rap")), 2);
    EXPECT_EQ(m.count(), 2);
    EXPECT_TRUE(m.menuExists(sub));
    const int again = m.addItem(QStringLiteral("R3"), {}, 0, p);
    EXPECT_EQ(m.hMenu(again), sub);
}
