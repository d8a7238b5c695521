// The wizard bar through its buttons: enabling by step, skipped steps,
// vetoes from the owner, the step setter and the per-step values.

#include "ui/forms/CtlWizard.h"

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Records the bar's events as "Name(args)" and vetoes the ones asked for.
struct WizardLog
{
    // The handlers capture this, so the log must stay where it was built and the bar must not emit
    // once the log is gone. In the tests the log is local to the body, while the bar lives in the
    // fixture.
    explicit WizardLog(CtlWizard &w)
    {
        // The bool pointer is the owner's way to answer: the handler writes the veto through it
        // during the emit, and the bar goes by it afterwards. This relies on a direct call, which
        // is what a connection to a plain lambda gives.
        QObject::connect(&w, &CtlWizard::StepChange, [this](int s, int p, bool *c) {
            events << QStringLiteral("StepChange(%1,%2)").arg(s).arg(p);
            *c = vetoStepChange;
        });
        QObject::connect(&w, &CtlWizard::StepPrevious, [this](bool *c) {
            events << QStringLiteral("StepPrevious");
            *c = vetoPrevious;
        });
        QObject::connect(&w, &CtlWizard::StepNext, [this](bool *c) {
            events << QStringLiteral("StepNext");
            *c = vetoNext;
        });
        QObject::connect(&w, &CtlWizard::CancelProcess, [this](int s) { events << QStringLiteral("Cancel(%1)").arg(s); });
        QObject::connect(&w, &CtlWizard::FinishProcess, [this](int s) { events << QStringLiteral("Finish(%1)").arg(s); });
        QObject::connect(&w, &CtlWizard::ProcessBefore, [this](int s, bool *c) {
            events << QStringLiteral("Before(%1)").arg(s);
            *c = vetoBefore;
        });
        QObject::connect(&w, &CtlWizard::ProcessAfter, [this](int s) { events << QStringLiteral("After(%1)").arg(s); });
    }
    // Hands over the events and empties the list, so each check sees just what happened since the
    // one before.
    QStringList take()
    {
        QStringList e = events;
        events.clear();
        return e;
    }
    QStringList events;
    bool vetoStepChange = false, vetoPrevious = false, vetoNext = false, vetoBefore = false;
};

class WizardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        owner.resize(520, 60);
        bar = new CtlWizard(&owner);
        bar->setGeometry(0, 20, 500, 38);
        // The width is in units of 15 to a pixel, so 1296 makes a button 86 pixels wide (86.4, cut
        // down).
        bar->setButtonWidth(1296);
    }
    void click(QPushButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    QWidget owner;
    CtlWizard *bar = nullptr;
};

TEST_F(WizardTest, ButtonsFollowTheStep)
{
    owner.show();
    struct Case { int step; bool pre, next, finish; };
    // A new bar has step count 2, and that is the number of the last step, not the number of
    // steps: 0, 1 and 2 exist. Previous is off at 0, while Next gives way to Finish at 2.
    const Case cases[] = {{0, false, true, false}, {1, true, true, false}, {2, true, false, true}};
    for (const Case &c : cases) {
        bar->setStep(c.step);
        EXPECT_EQ(bar->cmdPre()->isEnabled(), c.pre) << c.step;
        EXPECT_EQ(bar->cmdNext()->isEnabled(), c.next) << c.step;
        EXPECT_EQ(bar->cmdFinish()->isEnabled(), c.finish) << c.step;
        // The label puts the step count first and the current step second, so step 1 reads "2/1".
        EXPECT_EQ(bar->lblStep()->text(), QStringLiteral("2/%1").arg(c.step));
    }
    // Without ISButtonEnabled the owner keeps the states it set.
    bar->setISButtonEnabled(false);
    bar->setButtonFinish_Enabled(true);
    // Step 0 would switch Finish off, as the first row of the table shows. That it stays on proves
    // the bar left the owner's setting alone.
    bar->setStep(0);
    EXPECT_TRUE(bar->cmdFinish()->isEnabled());
}

TEST_F(WizardTest, ClicksWalkTheStepsAndSkipInactiveOnes)
{
    bar->setStepCount(3);
    bar->setStepActive(1, false);
    // Connected before the owner is shown, because showing the bar already emits ProcessAfter for
    // step 0.
    WizardLog log(*bar);
    owner.show();
    EXPECT_EQ(log.take(), QStringList{QStringLiteral("After(0)")});  // shown: the owner gets its first page
    click(bar->cmdNext());
    EXPECT_EQ(bar->Step(), 2);
    // The order is the contract with the owner: StepNext before a target is announced, Before with
    // the target, StepChange with the new and the old step, and After once the move is done. Step
    // 1 is inactive, so the target is 2 and no event mentions 1.
    EXPECT_EQ(log.take(), (QStringList{"StepNext", "Before(2)", "StepChange(2,0)", "After(2)"}));
    click(bar->cmdPre());
    EXPECT_EQ(bar->Step(), 0);
    EXPECT_EQ(log.take(), (QStringList{"StepPrevious", "Before(0)", "StepChange(0,2)", "After(0)"}));
    // Nothing active beyond: Next on the last active step stays there.
    bar->setStepActive(2, false);
    bar->setStepActive(3, false);
    click(bar->cmdNext());
    EXPECT_EQ(bar->Step(), 0);
    // With no active step to go to, Before and StepChange are left out, but After still reports
    // the step the bar stays on.
    EXPECT_EQ(log.take(), (QStringList{"StepNext", "After(0)"}));
    EXPECT_TRUE(bar->isEnabled());
}

TEST_F(WizardTest, OwnerVetoesKeepTheStep)
{
    owner.show();
    // Connected after the show, so the After(0) of the first display is not in this log.
    WizardLog log(*bar);
    // The three vetoes are tried in the order the bar asks for them. Each one ends the walk at its
    // own point: no later event appears in the log and the step stays 0.
    log.vetoNext = true;
    click(bar->cmdNext());
    EXPECT_EQ(bar->Step(), 0);
    EXPECT_EQ(log.take(), QStringList{QStringLiteral("StepNext")});
    log.vetoNext = false;
    log.vetoBefore = true;
    click(bar->cmdNext());
    EXPECT_EQ(bar->Step(), 0);
    EXPECT_EQ(log.take(), (QStringList{"StepNext", "Before(1)"}));
    log.vetoBefore = false;
    log.vetoStepChange = true;
    click(bar->cmdNext());
    EXPECT_EQ(bar->Step(), 0);
    // StepChange is the last question. It is asked before the step is final, which is why Step()
    // still says 0 and no After follows a veto.
    EXPECT_EQ(log.take(), (QStringList{"StepNext", "Before(1)", "StepChange(1,0)"}));
    // The buttons take clicks again after a veto.
    log.vetoStepChange = false;
    click(bar->cmdNext());
    EXPECT_EQ(bar->Step(), 1);
}

TEST_F(WizardTest, StepSetterFirstStepAndFinish)
{
    owner.show();
    WizardLog log(*bar);
    // Setting the step the bar is already on emits nothing.
    bar->setStep(0);
    EXPECT_TRUE(log.take().isEmpty());
    // A step set from code skips the questions and reports just After, so an owner cannot veto it
    // through these events.
    bar->setStep(2);
    EXPECT_EQ(log.take(), QStringList{QStringLiteral("After(2)")});
    bar->Press_Finish();
    EXPECT_EQ(log.take(), QStringList{QStringLiteral("Finish(2)")});
    // Unlike setStep, going back to the first step also sends Before and StepChange.
    bar->SetFirstStep();
    EXPECT_EQ(bar->Step(), 0);
    EXPECT_EQ(log.take(), (QStringList{"Before(0)", "StepChange(0,1)", "After(0)"}));
    bar->Press_Finish();  // disabled on the first page
    bar->Press_Cancel();  // hidden but enabled: pressing it still reports
    // Finish leaves no trace here: Press_Finish respects the disabled state of its button, as a
    // real click does. Cancel goes by enabled and not by visible.
    EXPECT_EQ(log.take(), QStringList{QStringLiteral("Cancel(0)")});
    click(bar->cmdFinish());
    EXPECT_TRUE(log.take().isEmpty());
}

TEST_F(WizardTest, StepCountAndStepValues)
{
    bar->setStep(2);
    bar->setStepCount(1);  // below the current step: only the buttons refresh
    // The smaller count was refused: with step 2 current, the count stays 2 and not 1.
    EXPECT_EQ(bar->StepCount(), 2);
    bar->setStepCount(4);
    // Steps added by raising the count start out active.
    EXPECT_TRUE(bar->StepActive(4));
    bar->setStepData(0, QStringLiteral("a"));
    bar->setStepData(2, QStringLiteral("b"));
    bar->setStepData(4, QStringLiteral("son"));  // the last step keeps no value
    bar->setStepInfo(1, QStringLiteral("Hesaplar"));
    // Steps without a value are left out of the joined text, so there is no empty place between
    // the separators: 0 and 2 give "a;b" and not "a;;b".
    EXPECT_EQ(bar->StepDataAll(QStringLiteral(";")), QStringLiteral("a;b"));
    EXPECT_EQ(bar->StepData(4), QVariant());
    EXPECT_EQ(bar->StepInfo(1), QStringLiteral("Hesaplar"));
    // Asking for a step beyond the count, here 9 of 4, gives an empty text.
    EXPECT_EQ(bar->StepInfo(9), QString());
}

TEST_F(WizardTest, ButtonsSitFromTheRightEdge)
{
    owner.show();
    const int bw = 1296 / 15;
    // Positions are worked out in the same units as the button width and cut to pixels at the end.
    // The bar is 500 pixels, so 7500; each button takes 1296 plus a gap of 15, one pixel. Finish
    // starts at (7500 - 1311) / 15 = 412, Next at 325 and Previous at 237. Rounding the width
    // first would shift these.
    const int w = bar->width() * 15;
    EXPECT_EQ(bar->cmdFinish()->geometry().left(), (w - (1296 + 15)) / 15);
    EXPECT_EQ(bar->cmdNext()->geometry().left(), (w - 2 * (1296 + 15)) / 15);
    EXPECT_EQ(bar->cmdPre()->geometry().left(), (w - 3 * (1296 + 15)) / 15);
    EXPECT_EQ(bar->cmdFinish()->width(), bw);
    // Finish covers 412 to 497, so it ends inside the bar's 500 pixels.
    EXPECT_TRUE(bar->cmdFinish()->geometry().right() < bar->width());
    EXPECT_FALSE(bar->cmdCancel()->isVisible());
    bar->setButtonCancel_Visible(true);
    EXPECT_TRUE(bar->cmdCancel()->isVisible());
    EXPECT_TRUE(bar->ButtonCancel_Visible());
    // A round trip through the property map into a new bar. Cancel is hidden by default and the
    // width was set by the fixture, so those two have to come from the map.
    const QVariantMap saved = bar->WriteProperties();
    CtlWizard again;
    again.ReadProperties(saved);
    EXPECT_TRUE(again.ButtonCancel_Visible());
    EXPECT_EQ(again.ButtonWidth(), 1296);
    EXPECT_EQ(again.StepCount(), 2);
}

TEST(WizardScreenshot, APageWithItsBar)
{
    QWidget w;
    w.setObjectName(QStringLiteral("FrmMuhSihirbaz"));
    w.setWindowTitle(QStringLiteral("Fiş Şablonu Hazırlama"));
    w.resize(560, 240);
    auto *v = new QVBoxLayout(&w);
    auto *pages = new QStackedWidget(&w);
    for (const QString &t : {QStringLiteral("1. Adım: Şablonun adını ve fiş türünü girin."),
                             QStringLiteral("2. Adım: Hesap kodlarını ve formülleri girin."),
                             QStringLiteral("3. Adım: Şablonu kaydedin.")}) {
        auto *l = new QLabel(t, pages);
        l->setAlignment(Qt::AlignCenter);
        pages->addWidget(l);
    }
    v->addWidget(pages, 1);
    auto *bar = new CtlWizard(&w);
    bar->setButtonWidth(1300);
    bar->setButtonFinish_Caption(QStringLiteral("&Kaydet"));
    bar->setButtonCancel_Visible(true);
    bar->setMinimumHeight(38);
    v->addWidget(bar);
    // The bar knows nothing of the pages. Its After event carries the step number, which is used
    // directly as the page index, so pages have to be added in step order starting at 0.
    QObject::connect(bar, &CtlWizard::ProcessAfter, pages, &QStackedWidget::setCurrentIndex);
    // Last step 2 matches the three pages, 0 to 2.
    bar->setStepCount(2);
    w.show();
    bar->Press_Next();
    EXPECT_EQ(pages->currentIndex(), 1);
    // Lets pending layout and paint events run, so that the picture shows the new page.
    QApplication::processEvents();
    const QString dir = QStringLiteral(QUXOR_BUILD_DIR "/screenshots");
    // QPixmap::save does not create folders, so the path has to exist first.
    QDir().mkpath(dir);
    EXPECT_TRUE(w.grab().save(dir + QStringLiteral("/wizard_bar.png")));
}

}  // namespace
