// The desktop seams bound to the widgets: the clipboard and the filters the
// file chooser gets.

#include "common/helpers/DialogSeams.h"
#include "ui/forms/DesktopSeams.h"

#include <QtGui/QClipboard>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

namespace {

TEST(DesktopSeams, FiltersBecomeQtFilters)
{
    const QPair<QString, QString> cases[] = {
        {"Yazıcı dosyaları(*.prn)|*.prn", "Yazıcı dosyaları(*.prn)"},
        {"Metin|*.txt|Tümü|*.*", "Metin (*.txt);;Tümü (*.*)"},
        {"Tablolar|*.csv;*.xls", "Tablolar (*.csv *.xls)"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DesktopSeams::qtFilterOf(c.first).toStdString(), c.second.toStdString());
}

TEST(DesktopSeams, ShowDesktopPutsTheProgramsWindowsAsideAndLeavesOtherActionsToTheSystem)
{
    DesktopSeams::bindDesktopSeams();
    QWidget a, b;
    a.show();
    b.show();
    EXPECT_TRUE(qx::desktopAction(QStringLiteral("showDesktop")));
    EXPECT_TRUE(a.isMinimized());
    EXPECT_TRUE(b.isMinimized());
    EXPECT_FALSE(qx::desktopAction(QStringLiteral("focus"), {QVariant::fromValue<QObject *>(&a)}));
    qx::setDesktopActionHandler(nullptr);
}

TEST(DesktopSeams, ClipboardTakesTheText)
{
    DesktopSeams::bindDesktopSeams();
    EXPECT_TRUE(qx::putOnClipboard(QStringLiteral("Liste; ikinci satır")));
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), std::string("Liste; ikinci satır"));
    // No screen here: the choosers answer as cancelled rather than wait.
    qx::FileRequest file;
    file.mode = 1;
    EXPECT_FALSE(qx::askFile(file));
    EXPECT_TRUE(qx::askFolder(qx::FolderRequest()).isEmpty());
    qx::setClipboardHandler({});
    qx::setFileDialogHandler({});
    qx::setFolderDialogHandler({});
}

}  // namespace
