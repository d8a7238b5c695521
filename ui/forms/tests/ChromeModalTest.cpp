// A modal show that a choice ends while the show still runs events must leave
// no modal window behind: every other window of the program would stay blocked.
#include "ui/forms/ChromeModal.h"

#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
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
