// The progress window of the task dialog (Tools_Type 1).
#include "ui/forms/FrmWQTools.h"

#include <QtCore/QMetaObject>
#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

// Creates the shared window on first use, without a parent. The QPointer turns null if the window
// is ever deleted, and the next call then builds a new one instead of returning a dangling
// pointer.
FrmWQTools *FrmWQTools::progressInstance()
{
    static QPointer<FrmWQTools> one;
    if (!one) {
        one = new FrmWQTools();
        // Apart from the message boxes, which share the class.
        one->setObjectName(QStringLiteral("FrmWQProgress"));
        // Closing must only hide the window, as later runs use the same object.
        one->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    return one;
}

// Builds the bar and its cancel button on first need. The progress setters call it first, so they
// can be used in any order on a new instance, and a message box never carries these widgets.
void FrmWQTools::prepareProgress()
{
    if (progressFrame_)
        return;
    progressFrame_ = new QWidget(this);
    progressFrame_->setObjectName(QStringLiteral("wqProgress"));
    auto *row = new QHBoxLayout(progressFrame_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    bar_ = new QProgressBar(progressFrame_);
    bar_->setObjectName(QStringLiteral("ProgressBar1"));
    bar_->setTextVisible(true);
    bar_->setAlignment(Qt::AlignCenter);
    row->addWidget(bar_, 1);
    progressCancel_ = new QPushButton(QStringLiteral("Vazgeç"), progressFrame_);
    progressCancel_->setObjectName(QStringLiteral("ProgressCancel"));
    progressCancel_->setAutoDefault(false);
    progressCancel_->hide();
    row->addWidget(progressCancel_);
    connect(progressCancel_, &QPushButton::clicked, this, [this] { progressCancelled_ = true; });
    // Goes above the message bands in the layout made by buildFrame. The cast depends on that
    // layout being a QVBoxLayout.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, progressFrame_);
    progressFrame_->hide();
}

void FrmWQTools::setTools_ProgressMaxValue(int v)
{
    prepareProgress();
    // A run that learns its length later starts on an empty bar with its
    // text, not on the busy stripes that would hide the text.
    bar_->setMinimum(0);
    // A length of 0 or less becomes the range 0 to 1, and Tools_ProgressMaxValue then reports 1.
    bar_->setMaximum(qMax(1, v));
    bar_->setValue(0);
}

// Both getters answer 0 before the bar exists, as being const they do not build it.
int FrmWQTools::Tools_ProgressMaxValue() const { return bar_ ? bar_->maximum() : 0; }
int FrmWQTools::Tools_ProgressValue() const { return bar_ ? bar_->value() : 0; }

void FrmWQTools::setTools_ProgressText(const QString &text)
{
    prepareProgress();
    progressText_ = text;
    // QProgressBar replaces %p with the percentage: at value 2 of 5, "Kopya" shows as "Kopya
    // 40%". Placeholders such as %v or %m inside the caller's text are replaced too. progressText_
    // keeps the text without the suffix.
    bar_->setFormat(text.isEmpty() ? QStringLiteral("%p%") : text + QStringLiteral("  %p%"));
}

void FrmWQTools::setTools_ProgressFormTransparency(int v)
{
    // Only the low byte counts, so 256 acts like 0. An alpha of 0 shows the window fully opaque,
    // as 255 does; 128 gives an opacity of about 0.5.
    const int alpha = v & 0xFF;
    progressAlpha_ = alpha;
    setWindowOpacity(alpha == 0 ? 1.0 : alpha / 255.0);
}

void FrmWQTools::setTools_ProgressBackColor(const QColor &c)
{
    prepareProgress();
    progressBack_ = c;
    QPalette p = bar_->palette();
    p.setColor(QPalette::Base, c);
    bar_->setPalette(p);
}

void FrmWQTools::setTools_ProgressBarColor(const QColor &c)
{
    prepareProgress();
    progressColor_ = c;
    QPalette p = bar_->palette();
    p.setColor(QPalette::Highlight, c);
    bar_->setPalette(p);
}

// Call this before Tools_ProgressShow, which reads the flag to work out the window width, and
// again for each run, since the flag is switched off when a run ends.
void FrmWQTools::setTools_ProgressCancellable(bool on)
{
    prepareProgress();
    progressCancellable_ = on;
    progressCancel_->setVisible(on);
}

bool FrmWQTools::Tools_ProgressIncrease(const QString &text)
{
    prepareProgress();
    // Steps beyond the maximum leave the bar full: with a maximum of 3, a fourth call keeps it at
    // 3.
    if (bar_->value() < bar_->maximum())
        bar_->setValue(bar_->value() + 1);
    if (!text.isEmpty())
        setTools_ProgressText(text);
    // The job runs on the window's own thread, so without this the bar would not repaint and a
    // click on the cancel button would not arrive. The flag is read afterwards, so a click handled
    // in this step already counts.
    QApplication::processEvents();
    return !progressCancelled_;
}

bool FrmWQTools::Tools_ProgressSet(int value, int maximum, const QString &text)
{
    prepareProgress();
    // The maximum has to change before the value is clamped to it. For value 150 with a new
    // maximum of 200 on a bar of 100, the other order would stop at 100. A maximum of 0 or less
    // keeps the current one.
    if (maximum > 0 && maximum != bar_->maximum())
        bar_->setMaximum(maximum);
    bar_->setValue(qBound(0, value, bar_->maximum()));
    if (!text.isEmpty())
        setTools_ProgressText(text);
    QApplication::processEvents();
    return !progressCancelled_;
}

// Runs one job from start to end: reset the run state, strip the dialog down to the bar, block in
// exec(), then clean up. The state has to be reset before exec(), because showEvent checks
// progressRan_ to start the job.
bool FrmWQTools::Tools_ProgressShow(const std::function<void()> &job)
{
    prepareProgress();
    toolsType_ = 1;
    progressJob_ = job;
    progressRan_ = false;
    progressFound_ = true;
    progressCancelled_ = false;
    if (messageTop_)
        messageTop_->hide();
    if (buttonBand_)
        buttonBand_->hide();
    if (footerBand_)
        footerBand_->hide();
    progressFrame_->show();
    // A thin bar in the middle of the screen, without a control box.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setMinimumWidth(0);
    // Integer division gives 346 by 23 pixels; a visible cancel button adds its own preferred
    // width so that the bar is not squeezed.
    const QSize size(5196 / 15 + (progressCancellable_ ? progressCancel_->sizeHint().width() : 0), 348 / 15);
    setFixedSize(size);
    if (const QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(size.width() / 2, size.height() / 2));
    setWindowTitle(QStringLiteral("Lütfen bekleyin..."));
    // Returns when runProgressJob hides the window, as hiding a dialog ends its modal loop.
    exec();
    const bool found = progressFound_;
    // Unloading: the bar, the caption and the job go; the next run starts anew.
    progressJob_ = nullptr;
    // The worker is dropped after every run, so it must be set again before the next one.
    // progressCancelled_ is left as it is, so the caller can still ask whether the user stopped
    // the job.
    progressWorker_ = nullptr;
    bar_->setValue(0);
    setWindowTitle(QStringLiteral("Quxor"));
    setTools_ProgressCancellable(false);
    setWindowOpacity(1.0);
    return found;
}

void FrmWQTools::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A window can be shown more than once during a run; progressRan_ limits the job to one start
    // per Tools_ProgressShow. Message and choice boxes pass by through the type check.
    if (toolsType_ == 1 && !progressRan_) {
        progressRan_ = true;
        // After the show completes, so the bar is on the screen while the job runs.
        QTimer::singleShot(0, this, &FrmWQTools::runProgressJob);
    }
}

// A job given to Tools_ProgressShow takes precedence over the worker. With neither, the window
// just hides again and progressFound_ stays true.
void FrmWQTools::runProgressJob()
{
    raise();
    activateWindow();
    if (progressJob_)
        progressJob_();
    else if (progressWorker_)
        progressFound_ = QMetaObject::invokeMethod(progressWorker_, "puProgressBarProcess", Qt::DirectConnection);
    hide();
}
