#pragma once
// A window-less interval timer. A new timer is stopped with interval 0; it
// raises `timer` after every interval while enabled.

#include <QtCore/QElapsedTimer>
#include <QtCore/QObject>
#include <QtCore/QTimer>

class clsTimer : public QObject
{
    Q_OBJECT
public:
    explicit clsTimer(QObject *parent = nullptr);

    qint32 interval() const { return interval_; }
    // Resets the elapsed count. A positive value stops the timer, stores the
    // interval and restarts it when enabled; 0 stops it and stores 0; a negative
    // value changes nothing.
    void setInterval(qint32 ms);
    bool enabled() const { return enabled_; }
    // Stores the flag and stops; restarts when on with an interval, so the next
    // tick comes one full interval later.
    void setEnabled(bool on);
    bool isRunning() const { return timer_.isActive(); }

signals:
    // Milliseconds since the count was last reset.
    void timer(qint64 elapsed);

private:
    void restart();

    QTimer timer_;
    QElapsedTimer elapsed_;
    qint32 interval_ = 0;
    bool enabled_ = false;
};
