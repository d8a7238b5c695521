#include "ui/forms/MsgBoxCountdown.h"

namespace {
const QChar msgBoxMark(0x00A9);
}

QString MsgBoxCountdown::footerFor(const QString &marks)
{
    return QStringLiteral("<StackPanel><TextBlock TextWrapping='Wrap' FontFamily='Lucida Console' "
                          "FontSize='10' Foreground='#000000' Text='Lütfen bekleyin (' >"
                          "<Run FontFamily='Symbol' FontSize='15' FontWeight='Bold' Foreground='Red' "
                          "Text='{·timer·}'/>)</TextBlock></StackPanel>")
        .replace(QStringLiteral("{·timer·}"), marks);
}

void MsgBoxCountdown::start(int seconds)
{
    if (!validSeconds(seconds)) {
        *this = MsgBoxCountdown();
        return;
    }
    seconds_ = seconds;
    step_ = 0;
    marks_ = QString(msgBoxMark);
    on_ = true;
    finished_ = false;
}

MsgBoxCountdown::Report MsgBoxCountdown::report(qint64 elapsedMs)
{
    if (!on_ || elapsedMs <= StepMs)
        return Ignored;
    step_ = (step_ + 1) % (seconds_ + 1);
    marks_ += msgBoxMark;
    if (step_ < seconds_)
        return Stepped;
    on_ = false;
    finished_ = true;
    step_ = 0;
    return Finished;
}

QString MsgBoxCountdown::footerMarkup() const
{
    return finished_ ? QStringLiteral(" ") : footerFor(marks_);
}
