#include "ui/forms/WizardBase.h"

#include "ui/forms/CtlWizard.h"

CtlWizard *WizardBase::makeWizard(QWidget *parent, QObject *context, const Bar &bar)
{
    wiz_ = new CtlWizard(parent);
    wiz_->setObjectName(bar.name);
    wiz_->setButtonCancel_Visible(bar.cancelVisible);
    wiz_->setStepsCaption_Visible(bar.stepsCaption);
    if (bar.buttonWidth > 0)
        wiz_->setButtonWidth(bar.buttonWidth);
    if (bar.stepCount > 0)
        wiz_->setStepCount(bar.stepCount);
    if (!bar.finishCaption.isEmpty())
        wiz_->setButtonFinish_Caption(bar.finishCaption);
    wiz_->setISButtonEnabled(bar.stepButtons);
    QObject::connect(wiz_, &CtlWizard::StepChange, context,
                     [this](int step, int from, bool *cancel) { *cancel = wizardStepChange(step, from); });
    QObject::connect(wiz_, &CtlWizard::StepNext, context, [this](bool *cancel) { *cancel = wizardNext(); });
    QObject::connect(wiz_, &CtlWizard::StepPrevious, context, [this](bool *cancel) { *cancel = wizardPrevious(); });
    QObject::connect(wiz_, &CtlWizard::ProcessBefore, context, [this](int step, bool *) { wizardBefore(step); });
    QObject::connect(wiz_, &CtlWizard::ProcessAfter, context, [this](int step) { wizardAfter(step); });
    QObject::connect(wiz_, &CtlWizard::FinishProcess, context, [this](int step) { wizardFinish(step); });
    QObject::connect(wiz_, &CtlWizard::CancelProcess, context, [this](int step) { wizardCancel(step); });
    return wiz_;
}
