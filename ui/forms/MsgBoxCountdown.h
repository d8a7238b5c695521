#pragma once
// The message box countdown: buttons held disabled for up to ten steps, one
// step whenever more than 700 ms have passed since the previous one, then
// (for an OK box with auto close) OK pressed by itself. Kept apart from the
// dialog so that the step rule can be driven without a clock.

#include <QtCore/QString>

class MsgBoxCountdown
{
public:
    enum Report { Ignored, Stepped, Finished };

    // 1..10 steps start a countdown; any other value leaves the box without one.
    static bool validSeconds(int seconds) { return seconds >= 1 && seconds <= 10; }

    void start(int seconds);
    // One report of the dialog's timer: the milliseconds since its last reset.
    // On Stepped or Finished the caller resets its timer.
    Report report(qint64 elapsedMs);

    bool running() const { return on_; }
    int seconds() const { return seconds_; }
    int step() const { return step_; }
    QString marks() const { return marks_; }
    // The footer markup while counting, a single blank once finished.
    QString footerMarkup() const;

    static constexpr qint64 StepMs = 700;
    static QString footerFor(const QString &marks);

private:
    int seconds_ = 0;
    int step_ = 0;
    QString marks_;
    bool on_ = false;
    bool finished_ = false;
};
