// The shared progress window runs its worker's job while it shows, moves its
// bar step by step, stops a job the user cancels where that is allowed, and
// is reset for the next run.

#include "ui/forms/FrmWQTools.h"
#include "ui/forms/MdlWQForm.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

class Worker : public QObject
{
    Q_OBJECT
public:
    int steps = 3;
    bool shown = false;
    QString caption;
    QList<int> values;
    bool isTheWorker = false;
    int transparency = -1;
    Q_INVOKABLE void puProgressBarProcess()
    {
        FrmWQTools *t = FrmWQTools::progressInstance();
        shown = t->isVisible() && QApplication::activeModalWidget() == t;
        caption = t->windowTitle();
        isTheWorker = t->Tools_ProgressForm() == this;
        transparency = t->Tools_ProgressFormTransparency();
        for (int i = 0; i < steps; ++i) {
            t->Tools_ProgressIncrease(i == 1 ? QStringLiteral("İkinci adım") : QString());
            values << t->progressBar()->value();
        }
    }
};

class NoJob : public QObject
{
    Q_OBJECT
};

TEST(ProgressWindow, RunsTheWorkersJobWhileItShowsAndMovesTheBar)
{
    Worker w;
    ASSERT_TRUE(MdlWQForm::ProgBarProcess_Start(&w, 3, QStringLiteral("Lütfen Bekleyiniz..."), 175));
    EXPECT_TRUE(w.shown);
    EXPECT_EQ(w.caption, QStringLiteral("Lütfen bekleyin..."));
    EXPECT_EQ(w.values, (QList<int>{1, 2, 3}));
    FrmWQTools *t = FrmWQTools::progressInstance();
    EXPECT_FALSE(t->isVisible());
    EXPECT_EQ(t->Tools_ProgressText(), QStringLiteral("İkinci adım"));
    // Unloaded: the bar starts again, the caption is gone.
    EXPECT_EQ(t->progressBar()->value(), 0);
    EXPECT_NE(t->windowTitle(), QStringLiteral("Lütfen bekleyin..."));
    // A bar at its maximum stays there.
    w.steps = 5;
    w.values.clear();
    ASSERT_TRUE(MdlWQForm::ProgBarProcess_Start(&w, 2, QString(), 255));
    EXPECT_EQ(w.values, (QList<int>{1, 2, 2, 2, 2}));
    // The window knows its worker, and of the transparency only the low byte.
    EXPECT_TRUE(w.isTheWorker);
    ASSERT_TRUE(MdlWQForm::ProgBarProcess_Start(&w, 2, QString(), 0x100 + 175));
    EXPECT_EQ(w.transparency, 175);
}

TEST(ProgressWindow, AWorkerWithoutTheJobIsAnErrorAndTheWindowStillCloses)
{
    NoJob n;
    EXPECT_FALSE(MdlWQForm::ProgBarProcess_Start(&n, 3, QStringLiteral("x"), 175));
    EXPECT_FALSE(FrmWQTools::progressInstance()->isVisible());
}

TEST(ProgressWindow, TheUserStopsACancellableJobAndOnlyThatOne)
{
    struct Case {
        bool cancellable;
        bool byButton;
        int expectedSteps;
    };
    for (const Case c : {Case{true, true, 3}, Case{true, false, 3}, Case{false, false, 10}}) {
        SCOPED_TRACE(std::to_string(c.cancellable) + std::to_string(c.byButton));
        int steps = 0;
        MdlWQForm::gProgressRun(
            [&] {
                FrmWQTools *t = FrmWQTools::progressInstance();
                EXPECT_EQ(t->progressBar()->maximum(), 10);
                for (int i = 1; i <= 10; ++i) {
                    ++steps;
                    if (i == 3) {
                        if (c.byButton)
                            QTest::mouseClick(t->findChild<QPushButton *>(QStringLiteral("ProgressCancel")),
                                              Qt::LeftButton);
                        else
                            QTest::keyClick(t, Qt::Key_Escape);
                    }
                    if (!MdlWQForm::gProgressStep(i, 10))
                        break;
                }
            },
            10, QStringLiteral("Lütfen Bekleyiniz..."), c.cancellable);
        EXPECT_EQ(steps, c.expectedSteps);
        EXPECT_FALSE(FrmWQTools::progressInstance()->isVisible());
    }
    // Outside a run a step changes nothing and never stops the caller.
    EXPECT_TRUE(MdlWQForm::gProgressStep(5, 10));
}

}  // namespace

#include "ProgressWindowTest.moc"
