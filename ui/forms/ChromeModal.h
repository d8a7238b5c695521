#pragma once
// A modal show for windows on the form chrome. Showing one runs pending
// events, so a choice can end the show before a loop would start, and
// QDialog::exec() would then wait for ever. run() shows the window and waits
// only when end() has not come yet; the window itself stays (it hides).

#include <QtCore/QEventLoop>
#include <QtGui/QWindow>
#include <QtWidgets/QWidget>

class ChromeModal
{
public:
    void run(QWidget *w)
    {
        w->setWindowModality(Qt::ApplicationModal);
        QEventLoop loop;
        loop_ = &loop;
        ended_ = false;
        w->show();
        // A choice made while the show still ran events (a form loading on its
        // first show does) hid the widget before its window was up, and that
        // window then stays shown and modal, blocking every other one. A show
        // and a hide in order take it down.
        for (int i = 0; i < 3 && ended_ && w->isHidden() && w->windowHandle() && w->windowHandle()->isVisible(); ++i) {
            w->show();
            w->hide();
        }
        if (!ended_)
            loop.exec(QEventLoop::DialogExec);
        loop_ = nullptr;
    }
    // From the window's done(): ends the wait, or the one about to start.
    void end()
    {
        ended_ = true;
        if (loop_)
            loop_->quit();
    }

private:
    QEventLoop *loop_ = nullptr;
    bool ended_ = false;
};
