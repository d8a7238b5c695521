/*
 * Runs a dialog that waits for its turn in a queue and then drives the download job. The first
 * show and the minute timer both lead to `prTimerTick`, which asks the queue and then ends with an
 * error, waits for the given minutes or calls `prDownloadFiles`. During the download, the
 * callbacks given to `job_.run` update the bars and process events, which is how a close request
 * can set `stop_` between attempts. The caller passes the list in through `setDownloadText` before
 * the window starts and reads the remaining rows from `downloadText` afterwards.
 */
#include "downloader/frmDownloader.h"

#include "downloader/mdlUpdateAsistan.h"

#include "common/formats/mdlWebApiQuxor.h"
#include "common/helpers/mdlTracing.h"
#include "ui/forms/MdlWQForm.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>

namespace {

// One value shared by all the dialogs; the constructor reads it once, so a change affects only
// windows created later.
int &minuteMs()
{
    static int ms = 60000;
    return ms;
}

QString updaterVersion()
{
    // Pads the parts to 2, 2 and 4 digits: "1.2.3" becomes "sürüm=[01.02.0003]". A missing or
    // non-numeric part counts as 0.
    return QStringLiteral("sürüm=[%1.%2.%3]")
        .arg(QCoreApplication::applicationVersion().section(QLatin1Char('.'), 0, 0).toInt(), 2, 10, QLatin1Char('0'))
        .arg(QCoreApplication::applicationVersion().section(QLatin1Char('.'), 1, 1).toInt(), 2, 10, QLatin1Char('0'))
        .arg(QCoreApplication::applicationVersion().section(QLatin1Char('.'), 2, 2).toInt(), 4, 10, QLatin1Char('0'));
}

}  // namespace

void frmDownloader::setMinuteMs(int ms)
{
    // At least 1, as a `QTimer` with interval 0 fires on every pass of the event loop.
    minuteMs() = qMax(1, ms);
}

frmDownloader::frmDownloader(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDownloader"));
    setWindowTitle(QStringLiteral("quxOR downloader"));
    // `CustomizeWindowHint` drops the default title bar buttons, so the close button has to be
    // named.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint
                   | Qt::WindowCloseButtonHint);
    QFont f(QStringLiteral("Consolas"));
    f.setStyleHint(QFont::Monospace);
    f.setPointSizeF(8.25);
    setFont(f);
    auto *lay = new QGridLayout(this);
    lblStat_ = new QLabel(this);
    lblStat_->setObjectName(QStringLiteral("lblStat"));
    lblVersion_ = new QLabel(updaterVersion(), this);
    lblVersion_->setObjectName(QStringLiteral("lblVersion"));
    lblVersion_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pbar_ = new QProgressBar(this);
    pbar_->setObjectName(QStringLiteral("pbar"));
    pbar_->setFormat(QString());
    pbar1_ = new QProgressBar(this);
    pbar1_->setObjectName(QStringLiteral("pbar1"));
    lay->addWidget(lblStat_, 0, 0);
    lay->addWidget(lblVersion_, 0, 1);
    lay->addWidget(pbar_, 1, 0, 1, 2);
    lay->addWidget(pbar1_, 2, 0, 1, 2);
    setFixedSize(420, 100);
    if (QScreen *s = QGuiApplication::primaryScreen()) {
        const QRect a = s->availableGeometry();
        // `QRect::right()` is the last pixel inside, hence the + 1: with right() at 1919 and a
        // frame 420 wide, x is 1500 and the window covers 1500 to 1919.
        move(a.right() - frameGeometry().width() + 1, a.bottom() - frameGeometry().height() + 1);
    }
    job_.onPercent = [this](int p) {
        pbar1_->setValue(p);
        pbar1_->setFormat(QStringLiteral("% ") + QString::number(p));
    };
    // The timer runs from construction on, so the queue is asked after a minute even if the window
    // is not shown.
    timer1_.setInterval(minuteMs());
    connect(&timer1_, &QTimer::timeout, this, &frmDownloader::timerMinute);
    timer1_.start();
}

void frmDownloader::setDownloadText(const QString &text)
{
    loaded_ = job_.load(text);
}

QString frmDownloader::downloadText() const
{
    return started_ ? const_cast<DownloadJob &>(job_).text() : DownloadJob::notStarted();
}

void frmDownloader::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Showing the window again must not ask the queue again.
    if (painted_)
        return;
    painted_ = true;
    lblStat_->setText(QStringLiteral("bekleniyor..."));
    // Deferred so that the show event finishes before the question is sent. Both ways of ending
    // the wait stop the timer, so an inactive timer means there is nothing left to ask.
    QTimer::singleShot(0, this, [this] {
        if (timer1_.isActive())
            prTimerTick();
    });
}

void frmDownloader::timerMinute()
{
    ++ticks_;
    // With a wait of 3 the third tick asks again. Before any answer `waitCount_` is 0, so the
    // first tick asks.
    if (ticks_ >= waitCount_) {
        ticks_ = 0;
        prTimerTick();
    }
}

void frmDownloader::prTimerTick()
{
    QX_TRACE("frmDownloader", "prTimerTick");
    // One question at a time: a tick that came while the last one waited
    // would start a second download loop, which no close request stops.
    if (inTick_)
        return;
    inTick_ = true;
    // Clears the flag on each return path below; left set, it would block every later question.
    const struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } untick{inTick_};
    const int answer = mdlWebApiQuxor::puDownloaderQueue_int(QStringLiteral("update"), QStringLiteral("begin"));
    const int n = DownloadQueue::waitMinutes(answer);
    if (n < 0) {
        // An answer no queue gives: the wait ends here, the list stays.
        queueFailed_ = true;
        timer1_.stop();
        lblStat_->setText(QStringLiteral("sıra alınamadı."));
        MdlWQForm::MsgBoxEX(QStringLiteral("Güncelleme sırası alınamadı (yanıt: %1). Güncelleme daha sonra yeniden denenecek.")
                                .arg(answer),
                            QStringLiteral("Güncelleme"), QString(), QString(), 0, 48);
        hide();
        done(QDialog::Rejected);
        return;
    }
    waitCount_ = n;
    if (n != 0) {
        lblStat_->setText(QStringLiteral("bekleniyor... ") + QString::number(n) + QLatin1Char('.'));
        return;
    }
    // A stop asked for during the wait would otherwise end the loop after its first attempt.
    stop_ = false;
    timer1_.stop();
    prDownloadFiles();
    // Sent after the download whatever its outcome, also for an empty list or a refusal.
    mdlWebApiQuxor::puDownloaderQueue_int(QStringLiteral("update"), QStringLiteral("end"));
    hide();
    done(QDialog::Accepted);
}

void frmDownloader::prDownloadFiles()
{
    QX_TRACE("frmDownloader", "prDownloadFiles");
    // Set before the empty check, so an empty list is reported as the table's text and not as the
    // not-started marker.
    started_ = true;
    const int rows = job_.table().rowCount();
    if (rows == 0)
        return;
    pbar_->setMaximum(rows);
    pbar_->setValue(0);
    int shown = 0;
    const int left = job_.run(
        [this, &shown](const QString &status) {
            // Relies on the status format of `run`: a retry ends in ")'", as in 'a.dll(1)', so the
            // bar advances on the first attempt at a row only.
            if (!status.endsWith(QLatin1String(")'")))
                pbar_->setValue(++shown);
            pbar1_->setValue(0);
            lblStat_->setText(status);
            QApplication::processEvents();
        },
        [this] {
            // Delivers a waiting close request first, so that `stop_` is current when it is read.
            QApplication::processEvents();
            return stop_;
        });
    if (!job_.refusal().isEmpty()) {
        // A file that is not the signed one: said whether asked or not.
        MdlWQForm::MsgBoxEX(job_.refusal(), QStringLiteral("Güncelleme"), QString(), QString(), 0, 16);
    } else if (hasMessage_) {
        const QString text = left == 0
            ? QStringLiteral("Güncelleme işlemi tamamlandı.\r\nDeğişikliklerin etkili olabilmesi için \r\nprogramınızı yeniden başlatmalısınız.")
            : QStringLiteral("Güncelleme işlemi tamamlandı.\r\nAncak bazı dosyalar güncellenemedi.");
        MdlWQForm::MsgBoxEX(text, QStringLiteral("Güncelleme"), QString(), QString(), 0, 64);
    }
}

void frmDownloader::closeEvent(QCloseEvent *e)
{
    // The first request only stops the loop after the current attempt.
    if (!closeAsked_) {
        closeAsked_ = true;
        stop_ = true;
        e->ignore();
        return;
    }
    // The base class calls `reject()` for a visible dialog; `closeAsked_` is set by now, so that
    // call goes through.
    QDialog::closeEvent(e);
}

void frmDownloader::reject()
{
    // Esc arrives here without a close event. The flag is shared with `closeEvent`, so Esc
    // followed by the close button counts as two requests.
    if (!closeAsked_) {
        closeAsked_ = true;
        stop_ = true;
        return;
    }
    QDialog::reject();
}

void frmDownloader::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F4 && (e->modifiers() & Qt::AltModifier))
        return;  // swallowed
    QDialog::keyPressEvent(e);
}

#include "moc_frmDownloader.cpp"
