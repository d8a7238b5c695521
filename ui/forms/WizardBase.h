#pragma once
// What every wizard window is beside its window base: the wizard's button
// bar made the one way (its name, buttons and step captions), and its events
// sent to the window's step hooks. A window derives from its window base and
// from this, makes the bar once with makeWizard and overrides the hooks it
// needs; a hook it leaves lets the step go.
//
//   class FrmMyWizard : public ModuleWindow, public WizardBase
//   {
//       bool load() { ...; makeWizard(this, this, {QStringLiteral("Wiz1")}); ... }
//       bool wizardStepChange(int step, int from) override { return !pageChecked(from); }
//       void wizardFinish(int) override { run(); }
//   };

#include <QtCore/QString>

class CtlWizard;
class QObject;
class QWidget;

class WizardBase
{
public:
    virtual ~WizardBase() = default;
    CtlWizard *wizard() const { return wiz_; }

protected:
    struct Bar {
        QString name = QStringLiteral("Wiz1");
        bool cancelVisible = true;
        bool stepsCaption = true;
        int buttonWidth = 0;        // twips; 0 keeps the bar's own
        int stepCount = 0;          // 0 keeps the bar's own
        QString finishCaption;      // "" keeps "&Son"
        // False: the window's pages decide the buttons, not the step count.
        bool stepButtons = true;
    };
    // The bar on `parent`; its events reach the hooks while `context` lives.
    CtlWizard *makeWizard(QWidget *parent, QObject *context, const Bar &bar);

    // True vetoes the change from `from` to `step`.
    virtual bool wizardStepChange(int step, int from) { return false; }
    // True: the window moves itself and the bar does not step.
    virtual bool wizardNext() { return false; }
    virtual bool wizardPrevious() { return false; }
    // Before and after the bar moved to `step`.
    virtual void wizardBefore(int step) {}
    virtual void wizardAfter(int step) {}
    virtual void wizardFinish(int step) {}
    virtual void wizardCancel(int step) {}

    CtlWizard *wiz_ = nullptr;
};
