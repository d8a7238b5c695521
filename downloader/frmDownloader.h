#pragma once
// The updater's small download window in the bottom-right corner: it asks
// the maker's download queue for a slot (again after the minutes it is told
// to wait), then downloads the list and tells how it went.

#include "downloader/DownloadJob.h"

#include <QtCore/QTimer>
#include <QtWidgets/QDialog>

class QLabel;
class QProgressBar;

class frmDownloader : public QDialog
{
    Q_OBJECT
public:
    explicit frmDownloader(QWidget *parent = nullptr);

    void setHasMessage(bool on) { hasMessage_ = on; }
    bool hasMessage() const { return hasMessage_; }
    void setDownloadText(const QString &text);
    // The rows left as CSV, or notStarted() when the download never began.
    QString downloadText() const;
    DownloadJob &job() { return job_; }

    QLabel *lblStat() const { return lblStat_; }
    QLabel *lblVersion() const { return lblVersion_; }
    QProgressBar *pbar() const { return pbar_; }
    QProgressBar *pbar1() const { return pbar1_; }
    int waitCount() const { return waitCount_; }
    bool started() const { return started_; }
    // Set when the queue answer was impossible; the job then ends unchanged.
    bool queueFailed() const { return queueFailed_; }

    // One question to the queue and, when allowed, the whole download.
    void prTimerTick();
    // One minute of the timer.
    void timerMinute();
    // Minutes last for this many milliseconds (tests shorten them).
    static void setMinuteMs(int ms);

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void reject() override;

private:
    void prDownloadFiles();

    QLabel *lblStat_ = nullptr, *lblVersion_ = nullptr;
    QProgressBar *pbar_ = nullptr, *pbar1_ = nullptr;
    QTimer timer1_;
    DownloadJob job_;
    bool hasMessage_ = false, painted_ = false, stop_ = false, closeAsked_ = false;
    bool started_ = false, queueFailed_ = false, loaded_ = false;
    bool inTick_ = false;  // the queue question waits in an event loop, where the minute timer may fire
    int waitCount_ = 0, ticks_ = 0;
};
