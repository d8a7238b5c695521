/*
 * Provides the button bar of a step-by-step dialog and keeps the number of the current step, while
 * the owner shows the pages in answer to its signals. The Next and Previous buttons first ask the
 * owner through a signal that can cancel, then call move(), which looks for the nearest active
 * step, asks again and finally commits the new step and refreshes the buttons. Steps run from 0 to
 * stepCount_ inclusive, and the per-step arrays are sized to match. Sizes are held in twips and
 * converted to pixels when the bar is laid out.
 */
#include "ui/forms/CtlWizard.h"

#include "common/helpers/mdlTracing.h"
#include "ui/forms/MdlCtlForm.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace {
constexpr int kWizTwipsPerPx = 15;
// Integer division drops the remainder: 6210 twips give 414 pixels, 500 give 33.
int wizPx(int twips) { return twips / kWizTwipsPerPx; }

QPushButton *wizButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // In a QDialog, push buttons are auto-default, and Enter in a field could then press one of
    // them.
    b->setAutoDefault(false);
    return b;
}
}  // namespace

CtlWizard::CtlWizard(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CtlWizard1"));
    QFont f(QStringLiteral("Lucida Console"));
    f.setPointSizeF(9);
    setFont(parent ? parent->font() : f);
    frame_ = new QFrame(this);
    frame_->setObjectName(QStringLiteral("frameButtons"));
    frame_->setFrameShape(QFrame::NoFrame);
    cmdFinish_ = wizButton(frame_, "CmdFinish", QStringLiteral("&Son"));
    cmdNext_ = wizButton(frame_, "CmdNext", QStringLiteral("İ&leri"));
    cmdPre_ = wizButton(frame_, "CmdPre", QStringLiteral("&Geri"));
    cmdCancel_ = wizButton(frame_, "CmdCancel", QStringLiteral("&Vazgeç"));
    cmdCancel_->setHidden(true);
    lblStep_ = new QLabel(frame_);
    lblStep_->setObjectName(QStringLiteral("LblStep"));
    lblStep_->setHidden(true);
    connect(cmdCancel_, &QPushButton::clicked, this, &CtlWizard::Press_Cancel);
    connect(cmdFinish_, &QPushButton::clicked, this, &CtlWizard::Press_Finish);
    connect(cmdNext_, &QPushButton::clicked, this, &CtlWizard::Press_Next);
    connect(cmdPre_, &QPushButton::clicked, this, &CtlWizard::Press_Previous);
    resize(wizPx(6210), wizPx(570));
    resetArrays();
    refreshButtons();
    refresh();
}

QSize CtlWizard::sizeHint() const { return QSize(wizPx(6210), wizPx(570)); }

void CtlWizard::resetArrays()
{
    // stepCount_ is the number of the last step, so a count of 2 means steps 0, 1 and 2 and three
    // entries. Earlier data, texts and inactive marks are all dropped.
    data_ = QVector<QVariant>(stepCount_ + 1);
    info_ = QVector<QString>(stepCount_ + 1);
    active_ = QVector<bool>(stepCount_ + 1, true);
}

void CtlWizard::setBackColor(qint64 v)
{
    backColor_ = v;
    QPalette p = palette();
    p.setColor(QPalette::Window, MdlCtlForm::toQColor(v));
    setPalette(p);
    // A plain QWidget does not paint its palette background without this. The frame covers the
    // whole widget, so it needs the same treatment.
    setAutoFillBackground(true);
    frame_->setPalette(p);
    frame_->setAutoFillBackground(true);
}

QString CtlWizard::ButtonCancel_Caption() const { return cmdCancel_->text(); }
void CtlWizard::setButtonCancel_Caption(const QString &v) { cmdCancel_->setText(v); }
QString CtlWizard::ButtonPrevious_Caption() const { return cmdPre_->text(); }
void CtlWizard::setButtonPrevious_Caption(const QString &v) { cmdPre_->setText(v); }
QString CtlWizard::ButtonNext_Caption() const { return cmdNext_->text(); }
void CtlWizard::setButtonNext_Caption(const QString &v) { cmdNext_->setText(v); }
QString CtlWizard::ButtonFinish_Caption() const { return cmdFinish_->text(); }
void CtlWizard::setButtonFinish_Caption(const QString &v) { cmdFinish_->setText(v); }

bool CtlWizard::ButtonCancel_Enabled() const { return cmdCancel_->isEnabled(); }
bool CtlWizard::ButtonPrevious_Enabled() const { return cmdPre_->isEnabled(); }
bool CtlWizard::ButtonNext_Enabled() const { return cmdNext_->isEnabled(); }
bool CtlWizard::ButtonFinish_Enabled() const { return cmdFinish_->isEnabled(); }
void CtlWizard::setButtonCancel_Enabled(bool v) { if (cmdCancel_->isEnabled() != v) cmdCancel_->setEnabled(v); }
void CtlWizard::setButtonPrevious_Enabled(bool v) { if (cmdPre_->isEnabled() != v) cmdPre_->setEnabled(v); }
void CtlWizard::setButtonNext_Enabled(bool v) { if (cmdNext_->isEnabled() != v) cmdNext_->setEnabled(v); }
void CtlWizard::setButtonFinish_Enabled(bool v) { if (cmdFinish_->isEnabled() != v) cmdFinish_->setEnabled(v); }

void CtlWizard::setButtonCancel_Visible(bool v)
{
    // isHidden() reflects the explicit setting, whereas isVisible() would also be false while the
    // window is not yet shown.
    if (!cmdCancel_->isHidden() == v)
        return;
    cmdCancel_->setHidden(!v);
    cancelVisible_ = v;
}

void CtlWizard::setButtonColor(qint64 v)
{
    buttonColor_ = v;
    refresh();
}

void CtlWizard::setButtonWidth(int twips)
{
    buttonWidth_ = twips;
    refresh();
}

void CtlWizard::setISButtonEnabled(bool v)
{
    isButtonEnabled_ = v;
    refreshButtons();
}

bool CtlWizard::StepActive(int step) const
{
    return step >= 0 && step < active_.size() ? active_[step] : false;
}

void CtlWizard::setStepActive(int step, bool v)
{
    if (step >= 0 && step < active_.size())
        active_[step] = v;
}

void CtlWizard::setStepCount(int n)
{
    // A count below the current step is ignored, so step_ stays within range.
    if (n >= step_ && n >= 0) {
        if (n > stepCount_) {
            data_.resize(n + 1);
            info_.resize(n + 1);
            active_.resize(n + 1);
            // resize() fills new entries with false, which would make added steps unreachable
            // through move().
            for (int i = stepCount_ + 1; i <= n; ++i)
                active_[i] = true;
        }
        stepCount_ = n;
    }
    refreshButtons();
}

QString CtlWizard::StepDataAll(const QString &separator) const
{
    QStringList parts;
    // Stops before the last step. Empty entries are skipped along with their separator: with a
    // count of 3, "A", "" and "C" joined by ";" give "A;C".
    for (int i = 0; i < stepCount_ && i < data_.size(); ++i) {
        const QString s = data_[i].toString();
        if (!s.isEmpty())
            parts << s;
    }
    return parts.join(separator);
}

QVariant CtlWizard::StepData(int step) const
{
    // Data and info are served for steps 0 to stepCount_ - 1: with a count of 2, step 2 reads as
    // an empty QVariant and writes to it are ignored. StepActive() does cover the last step.
    return step >= 0 && step < stepCount_ ? data_.value(step) : QVariant();
}

void CtlWizard::setStepData(int step, const QVariant &v)
{
    if (step >= 0 && step < stepCount_)
        data_[step] = v;
}

QString CtlWizard::StepInfo(int step) const
{
    return step >= 0 && step < stepCount_ ? info_.value(step) : QString();
}

void CtlWizard::setStepInfo(int step, const QString &v)
{
    if (step >= 0 && step < stepCount_)
        info_[step] = v;
}

void CtlWizard::setStep(int step)
{
    if (step == step_ || step < 0 || step > stepCount_)
        return;
    // A direct jump: step_ is set first, so move(0) sees no change and sends ProcessAfter()
    // without ProcessBefore() or StepChange(). The active mark is not consulted.
    step_ = step;
    move(0);
}

bool CtlWizard::StepsCaption_Visible() const { return !lblStep_->isHidden(); }
void CtlWizard::setStepsCaption_Visible(bool v) { lblStep_->setHidden(!v); }

void CtlWizard::setBorderStyle(int v)
{
    borderStyle_ = v;
    refresh();
}

// One button can answer for all four, because setFlatStyle() sets them together.
bool CtlWizard::flatStyle() const { return cmdCancel_->isFlat(); }

void CtlWizard::setFlatStyle(bool v)
{
    for (QPushButton *b : {cmdCancel_, cmdPre_, cmdNext_, cmdFinish_})
        b->setFlat(v);
}

void CtlWizard::Press_Cancel()
{
    if (cmdCancel_->isEnabled())
        emit CancelProcess(step_);
}

void CtlWizard::Press_Finish()
{
    if (cmdFinish_->isEnabled())
        emit FinishProcess(step_);
}

void CtlWizard::Press_Next()
{
    QX_TRACE("CtlWizard", "Press_Next");
    // A button inside a disabled frame also reports itself as disabled, so a second call made
    // while the frame is locked below ends here.
    if (!cmdNext_->isEnabled())
        return;
    bool cancel = false;
    // The slot answers through a pointer to a local variable, so it must be connected directly and
    // must not keep the pointer.
    emit StepNext(&cancel);
    if (cancel)
        return;
    frame_->setEnabled(false);  // against double clicks while the owner switches pages
    move(1);
}

void CtlWizard::Press_Previous()
{
    QX_TRACE("CtlWizard", "Press_Previous");
    if (!cmdPre_->isEnabled())
        return;
    bool cancel = false;
    emit StepPrevious(&cancel);
    if (cancel)
        return;
    // Every way out of move() enables the frame again, so the lock cannot outlast the step change.
    frame_->setEnabled(false);
    move(-1);
}

void CtlWizard::SetFirstStep()
{
    // Starts from step 1 so that move(-1) sees a real change to step 0 and sends the full set of
    // signals, even if step 0 was already current. If step 0 is inactive or the owner cancels, the
    // wizard stays on step 1. With a count of 0 nothing changes and only ProcessAfter() follows.
    step_ = qMin(1, stepCount_);
    move(-1);
}

// Moves by steps, not on the screen: this overload hides QWidget::move() within the class. An
// offset of 0 announces the current step again.
void CtlWizard::move(int d)
{
    const int from = step_;
    int target = from;
    if (d != 0) {
        // The nearest active step that way; an end reached by clamping that is
        // itself inactive means there is nowhere to go.
        for (;;) {
            // With a count of 4, steps 2 and 3 inactive and step 1 current, going forward passes 2
            // and 3 and stops at 4. If 4 is inactive too, the target returns to 1. Each pass moves
            // one step towards an end, so the loop finishes.
            target = qBound(0, target + d, stepCount_);
            if (active_.value(target, true))
                break;
            if (target == 0 || target == stepCount_) {
                target = from;
                break;
            }
        }
    }
    if (target != from) {
        // step_ still holds the old number during both questions, so slots that read it see the
        // step being left. StepChange() is not sent if ProcessBefore() was cancelled, and a cancel
        // from either leaves step_ and the buttons as they were.
        bool cancel = false;
        emit ProcessBefore(target, &cancel);
        frame_->setEnabled(true);
        if (!cancel) {
            emit StepChange(target, from, &cancel);
            frame_->setEnabled(true);
        }
        if (cancel) {
            frame_->setEnabled(true);
            return;
        }
    }
    step_ = target;
    refreshButtons();
    // Also sent when the target equals the old step, so it does not prove that the step changed.
    emit ProcessAfter(step_);
    frame_->setEnabled(true);
}

void CtlWizard::refreshButtons()
{
    // With the flag off, the owner controls the enabled states and just the label follows the
    // step. With a count of 3, step 1 enables both Previous and Next, and Finish waits for step 3.
    if (isButtonEnabled_) {
        cmdPre_->setEnabled(step_ > 0);
        cmdNext_->setEnabled(step_ < stepCount_);
        cmdFinish_->setEnabled(step_ == stepCount_);
    }
    // The count comes first: step 1 of 3 reads "3/1".
    lblStep_->setText(QString::number(stepCount_) + QLatin1Char('/') + QString::number(step_));
}

void CtlWizard::paintButtons()
{
    const QColor c = MdlCtlForm::toQColor(buttonColor_);
    for (QPushButton *b : {cmdCancel_, cmdPre_, cmdNext_, cmdFinish_}) {
        QPalette p = b->palette();
        p.setColor(QPalette::Button, c);
        b->setPalette(p);
    }
}

void CtlWizard::refresh()
{
    frame_->setGeometry(rect());
    const int w = width() * kWizTwipsPerPx;
    const int h = height() * kWizTwipsPerPx;
    const int bw = wizPx(buttonWidth_);
    // The lower bound keeps the height positive when the widget is almost flat.
    const int bh = qMax(1, wizPx(h - 30));
    const int top = wizPx(15);
    // Buttons are placed from the right edge, each slot being one button plus 15 twips. For
    // example, 414 pixels give w = 6210; with a width of 1200 twips, Finish starts at (6210 -
    // 1215) / 15 = 333 and Next at (6210 - 2430) / 15 = 252, each 80 wide with a one pixel gap.
    cmdFinish_->setGeometry(wizPx(w - (buttonWidth_ + 15)), top, bw, bh);
    cmdNext_->setGeometry(wizPx(w - 2 * (buttonWidth_ + 15)), top, bw, bh);
    cmdPre_->setGeometry(wizPx(w - 3 * (buttonWidth_ + 15)), top, bw, bh);
    cmdCancel_->setGeometry(wizPx(w - 4 * (buttonWidth_ + 15)), top, bw, bh);
    lblStep_->setGeometry(0, wizPx(30), wizPx(500), bh);
    // Colours are applied as part of the layout, so setButtonColor() and ReadProperties() need no
    // call of their own for them.
    paintButtons();
}

void CtlWizard::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    refresh();
}

void CtlWizard::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // The first showing sends ProcessAfter() for the starting step, which lets the owner set up
    // its first page. Hiding and showing again does not repeat it.
    if (!shownOnce_) {
        shownOnce_ = true;
        move(0);
    }
}

void CtlWizard::ReadProperties(const QVariantMap &s)
{
    auto get = [&s](const char *name, const QVariant &def) { return s.value(QLatin1String(name), def); };
    if (s.contains(QStringLiteral("Font")))
        setFont(s.value(QStringLiteral("Font")).value<QFont>());
    borderStyle_ = get("BorderStyle", borderStyle_).toInt();
    appearance_ = get("appearance", appearance_).toInt();
    setFlatStyle(get("flatStyle", flatStyle()).toBool());
    buttonWidth_ = get("ButtonWidth", buttonWidth_).toInt();
    // A missing count becomes 2 and a missing ISButtonEnabled becomes true, whatever was set
    // before; a negative count becomes 0.
    stepCount_ = qMax(0, get("StepCount", 2).toInt());
    isButtonEnabled_ = get("ISButtonEnabled", true).toBool();
    if (s.contains(QStringLiteral("BackColor")))
        setBackColor(s.value(QStringLiteral("BackColor")).toLongLong());
    setEnabled(get("Enabled", isEnabled()).toBool());
    buttonColor_ = get("ButtonColor", buttonColor_).toLongLong();
    // The stored enabled states last until refreshButtons() next runs with isButtonEnabled_ set,
    // for instance from move() on the first showing.
    cmdCancel_->setEnabled(get("ButtonCancel_Enabled", cmdCancel_->isEnabled()).toBool());
    cmdCancel_->setText(get("ButtonCancel_Caption", cmdCancel_->text()).toString());
    setButtonCancel_Visible(get("ButtonCancel_Visible", cancelVisible_).toBool());
    cmdPre_->setEnabled(get("ButtonPrevious_Enabled", cmdPre_->isEnabled()).toBool());
    cmdPre_->setText(get("ButtonPrevious_Caption", cmdPre_->text()).toString());
    cmdNext_->setEnabled(get("ButtonNext_Enabled", cmdNext_->isEnabled()).toBool());
    cmdNext_->setText(get("ButtonNext_Caption", cmdNext_->text()).toString());
    cmdFinish_->setEnabled(get("ButtonFinish_Enabled", cmdFinish_->isEnabled()).toBool());
    cmdFinish_->setText(get("ButtonFinish_Caption", cmdFinish_->text()).toString());
    setStepsCaption_Visible(get("StepsCaption_Visible", StepsCaption_Visible()).toBool());
    // Pulls the current step back inside the new count. The arrays are then rebuilt, so step data,
    // texts and inactive marks have to be set after this call.
    step_ = qMin(step_, stepCount_);
    resetArrays();
    refresh();
}

QVariantMap CtlWizard::WriteProperties() const
{
    // The current step and the per-step data, texts and active marks are not part of the saved
    // state.
    return {{QStringLiteral("Font"), font()},
            {QStringLiteral("appearance"), appearance_},
            {QStringLiteral("flatStyle"), flatStyle()},
            {QStringLiteral("BackColor"), backColor_},
            {QStringLiteral("BorderStyle"), borderStyle_},
            {QStringLiteral("Enabled"), isEnabled()},
            {QStringLiteral("StepCount"), stepCount_},
            {QStringLiteral("ISButtonEnabled"), isButtonEnabled_},
            {QStringLiteral("ButtonWidth"), buttonWidth_},
            {QStringLiteral("ButtonColor"), buttonColor_},
            {QStringLiteral("ButtonCancel_Visible"), cancelVisible_},
            {QStringLiteral("ButtonCancel_Enabled"), cmdCancel_->isEnabled()},
            {QStringLiteral("ButtonCancel_Caption"), cmdCancel_->text()},
            {QStringLiteral("ButtonPrevious_Enabled"), cmdPre_->isEnabled()},
            {QStringLiteral("ButtonPrevious_Caption"), cmdPre_->text()},
            {QStringLiteral("ButtonNext_Enabled"), cmdNext_->isEnabled()},
            {QStringLiteral("ButtonNext_Caption"), cmdNext_->text()},
            {QStringLiteral("ButtonFinish_Enabled"), cmdFinish_->isEnabled()},
            {QStringLiteral("ButtonFinish_Caption"), cmdFinish_->text()},
            {QStringLiteral("StepsCaption_Visible"), StepsCaption_Visible()}};
}

#include "moc_CtlWizard.cpp"
