// The workstation's wait window ends on the main machine's answer or on
// cancel, and says which through ISCancel and its tag.

#include "common/helpers/DialogSeams.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/DialogScript.h"
#include "ui/forms/FrmWQBekleme.h"

#include <QtTest/QTest>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

TEST(WaitWindow, EndsOnTheAnswer)
{
    // Declared before the window because the lambda given to setAnswered keeps a reference to it,
    // so it has to outlive the window's polling.
    bool answered = false;
    FrmWQBekleme w;
    w.setAnswered([&answered] { return answered; });
    // Started by hand so that the isActive check at the end proves something: the answer has to
    // stop a timer that was running.
    w.Timer1()->start();
    DialogScript script;
    script.then([&](QDialog *d) {
        auto *f = qobject_cast<FrmWQBekleme *>(d);
        EXPECT_EQ(f->progress()->format(), QStringLiteral("Bağlantı Kuruluyor..."));
        EXPECT_EQ(f->cmdCancel()->text(), QStringLiteral("İptal Et"));
        EXPECT_FALSE(f->chrome()->ButtonClose());
        f->tick();
        EXPECT_TRUE(f->isVisible());  // no answer yet: it keeps waiting
        answered = true;
        f->tick();
    });
    // The script has to exist before this call, since its step runs while the dialog is open. The
    // step calls tick() itself, so the outcome does not depend on the one-second timer.
    execDialog(&w);
    EXPECT_FALSE(w.ISCancel());
    // The tag is "1" after a cancel as well, so a caller needs ISCancel to tell the two endings
    // apart.
    EXPECT_EQ(w.Tag(), QStringLiteral("1"));
    EXPECT_FALSE(w.Timer1()->isActive());
}

TEST(WaitWindow, EndsOnCancelAndOtherwiseLeavesItsTagEmpty)
{
    FrmWQBekleme cancelled;
    cancelled.setAnswered([] { return false; });
    DialogScript script;
    script.then([](QDialog *d) { QTest::mouseClick(qobject_cast<FrmWQBekleme *>(d)->cmdCancel(), Qt::LeftButton); });
    execDialog(&cancelled);
    EXPECT_TRUE(cancelled.ISCancel());
    EXPECT_EQ(cancelled.Tag(), QStringLiteral("1"));

    FrmWQBekleme closed;
    execDialog(&closed);  // closed some other way
    EXPECT_FALSE(closed.ISCancel());
    EXPECT_EQ(closed.Tag(), QString());
}

TEST(WaitWindow, RealTimerPollsUntilTheAnswer)
{
    int polls = 0;
    FrmWQBekleme w;
    // The counter makes the first poll say no (1) and the second say yes (2).
    w.setAnswered([&polls] { return ++polls >= 2; });
    EXPECT_EQ(w.Timer1()->interval(), 1000);
    // At 20 ms two polls take about 40 ms, far below the 5000 ms limit of the wait.
    w.Timer1()->setInterval(20);
    w.Timer1()->start();
    w.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, 5000));
    EXPECT_EQ(polls, 2);
    EXPECT_EQ(w.Tag(), QStringLiteral("1"));
}

TEST(WaitWindow, SitsInTheMiddleOfItsOwner)
{
    QWidget owner;
    owner.setGeometry(100, 80, 800, 600);
    owner.show();
    FrmWQBekleme w(&owner);
    w.show();
    // Dividing by 4 compares the centres in steps of four pixels, which absorbs rounding. Without
    // a window frame the owner's centre is x = 499, and 496 to 499 all give 124.
    EXPECT_EQ(w.geometry().center().x() / 4, owner.frameGeometry().center().x() / 4);
    EXPECT_EQ(w.geometry().center().y() / 4, owner.frameGeometry().center().y() / 4);
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
}

TEST(WaitWindow, StatusBarClickOpensTheWebSite)
{
    qx::ScriptedDialogs desk;
    FrmWQBekleme w;
    w.setWebAddress(QStringLiteral("https://www.example.com.tr"));
    EXPECT_EQ(w.chrome()->SBarCaption(), QStringLiteral("https://www.example.com.tr"));
    emit w.chrome()->SBarClick();
    EXPECT_EQ(desk.opened, QStringList{QStringLiteral("https://www.example.com.tr")});
}

}  // namespace
