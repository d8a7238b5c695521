#pragma once
// The wizard button bar: Cancel, Previous, Next and Finish at the right edge
// of its owner window, the current step with per-step text, value and active
// flag, and the events through which the owner shows its pages, checks them
// and may veto a step change (a bool *cancel the handler sets; connect with
// the default, direct connection).

#include <QtCore/QVariant>
#include <QtCore/QVariantMap>
#include <QtCore/QVector>
#include <QtWidgets/QWidget>

class QFrame;
class QLabel;
class QPushButton;

class CtlWizard : public QWidget
{
    Q_OBJECT
public:
    explicit CtlWizard(QWidget *parent = nullptr);

    qint64 backColor() const { return backColor_; }
    void setBackColor(qint64 v);
    // The buttons start with the program's captions ("&Vazgeç", "&Geri",
    // "İ&leri", "&Son"): a wizard sets only those it words otherwise.
    QString ButtonCancel_Caption() const;
    void setButtonCancel_Caption(const QString &v);
    QString ButtonPrevious_Caption() const;
    void setButtonPrevious_Caption(const QString &v);
    QString ButtonNext_Caption() const;
    void setButtonNext_Caption(const QString &v);
    QString ButtonFinish_Caption() const;
    void setButtonFinish_Caption(const QString &v);
    bool ButtonCancel_Enabled() const;
    void setButtonCancel_Enabled(bool v);
    bool ButtonPrevious_Enabled() const;
    void setButtonPrevious_Enabled(bool v);
    bool ButtonNext_Enabled() const;
    void setButtonNext_Enabled(bool v);
    bool ButtonFinish_Enabled() const;
    void setButtonFinish_Enabled(bool v);
    bool ButtonCancel_Visible() const { return cancelVisible_; }
    void setButtonCancel_Visible(bool v);
    qint64 ButtonColor() const { return buttonColor_; }
    void setButtonColor(qint64 v);
    // Twips.
    int ButtonWidth() const { return buttonWidth_; }
    void setButtonWidth(int twips);
    bool ISButtonEnabled() const { return isButtonEnabled_; }
    void setISButtonEnabled(bool v);
    bool StepActive(int step) const;
    void setStepActive(int step, bool v);
    int StepCount() const { return stepCount_; }
    void setStepCount(int n);
    // The non-empty step values of steps 0 .. StepCount - 1 joined by the separator.
    QString StepDataAll(const QString &separator) const;
    QVariant StepData(int step) const;
    void setStepData(int step, const QVariant &v);
    QString StepInfo(int step) const;
    void setStepInfo(int step, const QString &v);
    int Step() const { return step_; }
    void setStep(int step);
    bool StepsCaption_Visible() const;
    void setStepsCaption_Visible(bool v);
    int appearance() const { return appearance_; }
    void setAppearance(int v) { appearance_ = v; }
    int borderStyle() const { return borderStyle_; }
    void setBorderStyle(int v);
    bool flatStyle() const;
    void setFlatStyle(bool v);

    void Press_Cancel();
    void Press_Finish();
    void Press_Next();
    void Press_Previous();
    void SetFirstStep();
    void refresh();

    // Design-time properties, read in their order; all are written.
    void ReadProperties(const QVariantMap &stored);
    QVariantMap WriteProperties() const;

    QPushButton *cmdCancel() const { return cmdCancel_; }
    QPushButton *cmdPre() const { return cmdPre_; }
    QPushButton *cmdNext() const { return cmdNext_; }
    QPushButton *cmdFinish() const { return cmdFinish_; }
    QLabel *lblStep() const { return lblStep_; }
    QSize sizeHint() const override;

signals:
    void StepChange(int xv_int_step, int xv_int_prevStep, bool *xr_bln_cancel);
    void StepPrevious(bool *xr_bln_cancel);
    void StepNext(bool *xr_bln_cancel);
    void CancelProcess(int xv_int_step);
    void FinishProcess(int xv_int_step);
    void ProcessBefore(int xv_int_step, bool *xr_bln_cancel);
    void ProcessAfter(int xv_int_step);

protected:
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void move(int direction);
    void refreshButtons();
    void resetArrays();
    void paintButtons();

    QFrame *frame_ = nullptr;
    QPushButton *cmdCancel_ = nullptr, *cmdPre_ = nullptr, *cmdNext_ = nullptr, *cmdFinish_ = nullptr;
    QLabel *lblStep_ = nullptr;
    int step_ = 0;
    int stepCount_ = 2;
    bool isButtonEnabled_ = true;
    int buttonWidth_ = 1300;
    qint64 buttonColor_ = -2147483633;  // system button face
    qint64 backColor_ = -2147483633;
    bool cancelVisible_ = false;
    int appearance_ = 0;
    int borderStyle_ = 0;
    bool shownOnce_ = false;
    QVector<QVariant> data_;
    QVector<QString> info_;
    QVector<bool> active_;
};
