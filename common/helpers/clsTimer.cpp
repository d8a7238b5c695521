#include "common/helpers/clsTimer.h"

clsTimer::clsTimer(QObject *parent) : QObject(parent)
{
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { emit timer(elapsed_.isValid() ? elapsed_.elapsed() : 0); });
    elapsed_.start();
}

void clsTimer::restart()
{
    timer_.stop();
    if (enabled_ && interval_ > 0)
        timer_.start(interval_);
}

void clsTimer::setInterval(qint32 ms)
{
    if (ms < 0)
        return;
    elapsed_.restart();
    interval_ = ms;
    restart();
}

void clsTimer::setEnabled(bool on)
{
    enabled_ = on;
    restart();
}

#include "moc_clsTimer.cpp"
