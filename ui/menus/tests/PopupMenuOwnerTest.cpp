#include "ui/menus/MdlMenuDeclares.h"
#include "ui/menus/cPopupMenu.h"

#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

namespace {
QStringList gOwnerWarnings;
void ownerMessages(QtMsgType, const QMessageLogContext &, const QString &msg) { gOwnerWarnings << msg; }
}  // namespace

TEST(PopupMenuOwner, DeletingTheOwnerReleasesTheItemsAndTheShortcutKeys)
{
    auto *owner = new QWidget;
    cPopupMenu menu;
    menu.setHWndOwner(owner);
    menu.addItem(QStringLiteral("Aç"));
    menu.addItem(QStringLiteral("Kapat"));
    gOwnerWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(ownerMessages);
    menu.CreateSubClass(owner);
    menu.CreateSubClass(owner);  // a second call keeps one hook
    qInstallMessageHandler(previous);
    EXPECT_TRUE(gOwnerWarnings.isEmpty()) << gOwnerWarnings.join(QLatin1Char('\n')).toStdString();
    MdlMenuDeclares::gMenuKeyHookAdd(&menu);
    ASSERT_TRUE(MdlMenuDeclares::registeredMenus().contains(&menu));
    ASSERT_EQ(menu.count(), 2);
    delete owner;
    EXPECT_EQ(menu.count(), 0);
    EXPECT_FALSE(MdlMenuDeclares::registeredMenus().contains(&menu));
}

// The owner hook is not only the one of a showing: a menu shown and closed
// (subclassed, then released), or never shown, lets go of its owner's
// items and keys all the same.
TEST(PopupMenuOwner, DeletingTheOwnerReleasesTheMenuWhenNoMenuIsOnScreen)
{
    for (const bool shownBefore : {false, true}) {
        auto *owner = new QWidget;
        cPopupMenu menu;
        menu.setHWndOwner(owner);
        menu.addItem(QStringLiteral("Aç"));
        if (shownBefore) {
            menu.CreateSubClass(owner);
            menu.DestroySubClass();
        }
        MdlMenuDeclares::gMenuKeyHookAdd(&menu);
        ASSERT_EQ(menu.count(), 1);
        delete owner;
        EXPECT_EQ(menu.count(), 0) << shownBefore;
        EXPECT_FALSE(MdlMenuDeclares::registeredMenus().contains(&menu)) << shownBefore;
        EXPECT_EQ(menu.hWndOwner(), nullptr);
    }
    // A menu given another owner no longer answers for the first one.
    auto *first = new QWidget;
    QWidget second;
    cPopupMenu menu;
    menu.setHWndOwner(first);
    menu.setHWndOwner(&second);
    menu.addItem(QStringLiteral("Aç"));
    delete first;
    EXPECT_EQ(menu.count(), 1);
}
