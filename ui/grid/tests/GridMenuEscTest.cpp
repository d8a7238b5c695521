// Esc in a cell editor of a window whose menu binds Esc: the editor gets it
// first, with real key events through the application's key filter.

#include "ui/forms/CtlForm.h"
#include "ui/forms/ctrlGridText.h"
#include "ui/grid/tests/GridTestSupport.h"
#include "ui/menus/MdlMenuDeclares.h"
#include "ui/menus/cPopupMenu.h"

#include <gtest/gtest.h>

using namespace gridtest;

namespace {

const char *const kMenuWithEsc = "Dosya,Dosya,,0,0,0,-1,-1,0,0,"
                                 "Kapat,Kapat,Esc,1,0,0,-1,-1,0,0,";

}  // namespace

// For each kind of cell editor: 999 typed, Esc, Down. The edit is given up,
// the menu's Esc command does not run, and the row keeps its value.
TEST(GridMenuEsc, EscInACellEditorCancelsTheEditBeforeTheMenusShortcut)
{
    for (const int editType : {int(GridCodes::EditCustom), 1}) {
        QWidget win;
        auto *g = new GridControl(&win);
        addCol(*g, QStringLiteral("kod"), QStringLiteral("Kod"));
        addCol(*g, QStringLiteral("tutar"), QStringLiteral("Tutar"), 2, 2, editType, QStringLiteral("#,##0.00"));
        g->setDataMode(1);
        g->setGeometry(10, 40, 400, 200);
        auto rs = std::make_shared<EdRecordSet>();
        auto *chrome = new CtlForm(&win);
        chrome->setMenuText(QString::fromUtf8(kMenuWithEsc));
        ASSERT_EQ(chrome->InitMenu(), 0);
        QStringList menuClicks;
        int closes = 0;
        QObject::connect(chrome, &CtlForm::MenuClick, [&](const QString &key, int) { menuClicks << key; });
        QObject::connect(chrome, &CtlForm::CloseClick, [&] { ++closes; });
        win.resize(450, 300);
        win.show();
        win.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
        ASSERT_TRUE(MdlMenuDeclares::registeredMenus().contains(chrome->menu())) << "the active window's menu";
        clsGridEX w;
        w.init(g);
        w.setFormChrome(chrome);
        g->setRecordSet(rs);
        w.setRow(1);
        w.setCol(2);
        g->tableView()->setFocus();
        QTest::keyClick(g->tableView(), Qt::Key_F2);
        ASSERT_TRUE(g->cellEditor()) << editType;
        QWidget *editor = QApplication::focusWidget();
        ASSERT_TRUE(editor);
        if (auto *le = qobject_cast<QLineEdit *>(editor))
            le->selectAll();
        QTest::keyClicks(editor, QStringLiteral("999"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(g->cellEditor()) << editType;
        EXPECT_TRUE(menuClicks.isEmpty()) << editType << " " << menuClicks.join(QLatin1Char(',')).toStdString();
        QTest::keyClick(g->tableView(), Qt::Key_Down);
        QApplication::processEvents();
        EXPECT_EQ(rs->stored(0, 1), QVariant(10.0)) << editType;
        EXPECT_EQ(w.valueC(QStringLiteral("tutar")), QVariant(20.0)) << editType;
        EXPECT_EQ(closes, 0) << editType;

        // Outside an editor the menu's shortcut answers as before.
        QTest::keyClick(g->tableView(), Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(menuClicks, QStringList{QStringLiteral("Kapat")}) << editType;
    }
}

// A window that goes by deleteLater, never closed, keeps its pending row as
// closing it does.
TEST(GridMenuEsc, AWindowDeletedWithoutClosingKeepsItsPendingRow)
{
    auto *win = new QWidget;
    auto *g = new GridControl(win);
    addCol(*g, QStringLiteral("kod"), QStringLiteral("Kod"));
    addCol(*g, QStringLiteral("tutar"), QStringLiteral("Tutar"), 2, 2, 1, QStringLiteral("#,##0.00"));
    g->setDataMode(1);
    g->setGeometry(10, 10, 400, 200);
    auto rs = std::make_shared<EdRecordSet>();
    win->resize(450, 300);
    win->show();
    win->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(win));
    clsGridEX w;
    w.init(g);
    g->setRecordSet(rs);
    w.setRow(1);
    w.setCol(1);
    typeInto(*g, 1, QStringLiteral("kod"), QStringLiteral("YENİ"));
    ASSERT_TRUE(g->dataChanged());
    EXPECT_EQ(rs->stored(0, 0), QVariant(QStringLiteral("K1")));
    win->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(rs->stored(0, 0), QVariant(QStringLiteral("YENİ")));
}
