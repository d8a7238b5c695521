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
