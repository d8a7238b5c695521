// A modal show that a choice ends while the show still runs events must leave
// no modal window behind: every other window of the program would stay blocked.
#include "ui/forms/ChromeModal.h"

#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QShortcut>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

namespace {

// Runs pending events while it shows, as a form loading on its first show does.
class LoadingWindow : public QWidget
{
public:
    ChromeModal modal;
    bool chooseWhileShowing = false;

    void choose()
    {
        hide();
        modal.end();
    }

protected:
    void showEvent(QShowEvent *e) override
    {
        QWidget::showEvent(e);
        if (chooseWhileShowing) {
            chooseWhileShowing = false;
            QTimer::singleShot(0, this, [this] { choose(); });
            QCoreApplication::processEvents();
        }
    }
};

}  // namespace

TEST(ChromeModal, AChoiceDuringOrAfterTheShowLeavesNoModalWindowBehind)
{
    for (const bool during : {false, true}) {
        LoadingWindow w;
        w.chooseWhileShowing = during;
        if (!during)
            QTimer::singleShot(20, &w, [&w] { w.choose(); });
        w.modal.run(&w);
        EXPECT_TRUE(w.isHidden()) << "during the show: " << during;
        EXPECT_FALSE(w.windowHandle() && w.windowHandle()->isVisible()) << "during the show: " << during;
        EXPECT_EQ(QGuiApplication::modalWindow(), nullptr) << "during the show: " << during;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "during the show: " << during;
    }
}

// The test programs' own guard: a shortcut a test presses the moment a modal
// window shows fires, though the window's activation is still queued.
TEST(ChromeModal, AShortcutPressedAsTheModalWindowShowsFires)
{
    QWidget owner;
    owner.show();
    for (int i = 0; i < 3; ++i) {
        QDialog dialog(&owner);
        auto *edit = new QLineEdit(&dialog);
        auto *key = new QShortcut(QKeySequence(Qt::ShiftModifier | Qt::Key_F2), &dialog);
        bool fired = false;
        QObject::connect(key, &QShortcut::activated, &dialog, [&] {
            fired = true;
            dialog.accept();
        });
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &dialog, [&] {
            if (QApplication::activeModalWidget() != &dialog || !dialog.isVisible())
                return;
            poll.stop();
            QTest::keyClick(edit, Qt::Key_F2, Qt::ShiftModifier);
            if (!fired)
                dialog.reject();
        });
        poll.start(0);
        dialog.exec();
        EXPECT_TRUE(fired) << "try " << i;
    }
}
