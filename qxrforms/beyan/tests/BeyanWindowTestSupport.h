#pragma once
// What the workbench's window tests of every ledger do alike.

#include "qxrforms/beyan/FrmQxrBeyan.h"

#include <QtTest/QTest>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

namespace beyantest {

// Presses "&Oku" (0) or "&Hesapla" (1) and picks the popup's item (0 the
// chosen period, 1 all) with the keyboard.
inline void popupChoose(FrmQxrBeyan &w, int button, int item)
{
    QTest::mouseClick(w.kmtPopUp(button), Qt::LeftButton);
    QMenu *m = w.popup();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m));
    for (int i = 0; i <= item; ++i)
        QTest::keyClick(m, Qt::Key_Down);
    QTest::keyClick(m, Qt::Key_Return);
}

}  // namespace beyantest
