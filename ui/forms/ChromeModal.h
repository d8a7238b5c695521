#pragma once
// A modal show for windows on the form chrome. Showing one runs pending
// events, so a choice can end the show before a loop would start, and
// QDialog::exec() would then wait for ever. run() shows the window and waits
// only when end() has not come yet; the window itself stays (it hides).

#include <QtCore/QEventLoop>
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
