/*
 * Shows a small frameless dialog with an endless progress bar and a cancel button until a callback
 * reports true. tick() asks the function given to setAnswered(); cancelClicked() ends the wait
 * from the user's side. Both stop the timer, set the tag and hide the dialog, so the tag tells
 * that the wait is over and ISCancel() tells how.
 */
#include "ui/forms/FrmWQBekleme.h"

#include "common/helpers/DialogSeams.h"
#include "common/helpers/mdlTracing.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/clsQuxorForm.h"

#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>

FrmWQBekleme::FrmWQBekleme(QWidget *parent) : QDialog(parent)
{
    QX_TRACE("FrmWQBekleme", "Form_Load");
    setObjectName(QStringLiteral("FrmWQBekleme"));
    // Borderless, not in the task bar.
    setWindowFlags(Qt::Dialog | Qt::Tool | Qt::FramelessWindowHint);
    // The divisions are whole-numbered: the window becomes 227 by 120 pixels.
    resize(3408 / 15, 1800 / 15);
    chrome_ = new CtlForm(this);
    chrome_->ReadProperties({{QStringLiteral("Caption"), QStringLiteral("Lütfen Bekleyin")},
                             {QStringLiteral("ButtonClose"), false},
                             {QStringLiteral("ButtonMin"), false},
                             {QStringLiteral("ButtonMaxNorm"), false},
                             {QStringLiteral("Sizable"), false}});
    auto *companion = new clsQuxorForm(this);
    companion->init(chrome_, QString());
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("ProgressBar1"));
    // Minimum and maximum both 0 put the bar into its busy state, as the length of the wait is
    // unknown.
    progress_->setRange(0, 0);
    progress_->setFormat(QStringLiteral("Bağlantı Kuruluyor..."));
    progress_->setTextVisible(true);
    cmdCancel_ = new QPushButton(QStringLiteral("İptal Et"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdCancel_, &QPushButton::clicked, this, &FrmWQBekleme::cancelClicked);
    connect(chrome_, &CtlForm::SBarClick, this, [this] {
        if (!webAddress_.isEmpty())
            (void)qx::openWithDesktop(webAddress_); // best effort: a desktop that cannot shows nothing, and the program goes on
    });
    connect(chrome_, &CtlForm::Resize, this, [this] {
        const int l = chrome_->FrameLeft(), t = chrome_->FrameTop();
        const int w = qMax(100, chrome_->FrameWidth());
        progress_->setGeometry(l + 6, t + 8, w - 12, 22);
        cmdCancel_->setGeometry(l + (w - 100) / 2, t + 38, 100, 26);
    });
    // Places the controls until the chrome's first Resize: with a width of 227 the bar is 215 wide
    // and the button starts at 63.
    const int l = 6, w = width() - 12;
    progress_->setGeometry(l, 36, w, 22);
    cmdCancel_->setGeometry((width() - 100) / 2, 66, 100, 26);
    // The timer is configured here but not started; Timer1() gives access to it.
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &FrmWQBekleme::tick);
}

// Drops the reference only; the socket object is not deleted here.
FrmWQBekleme::~FrmWQBekleme() { socket_ = nullptr; }

void FrmWQBekleme::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (QWidget *owner = parentWidget()) {
        const QRect o = owner->window()->frameGeometry();
        move(o.center() - QPoint(width() / 2, height() / 2));
    }
}

void FrmWQBekleme::setWebAddress(const QString &address)
{
    webAddress_ = address;
    chrome_->setSBarCaption(address);
}

void FrmWQBekleme::tick()
{
    // Without a callback the poll leaves the wait running, and cancelling is what ends it.
    if (!answered_ || !answered_())
        return;
    timer_.stop();
    tag_ = QStringLiteral("1");
    hide();
}

void FrmWQBekleme::cancelClicked()
{
    isCancel_ = true;
    tag_ = QStringLiteral("1");
    timer_.stop();
    hide();
}

#include "moc_FrmWQBekleme.cpp"
