/*
 * Drives one modal dialog that acts as a message box or a choice box. The constructor builds the
 * empty frame and the setters mostly store values; prepareMessageBox or prepareSelectBox then
 * fills the frame once with texts and buttons, and the two show methods enter the modal loop after
 * that. Button clicks and Escape end up in reportButton, which turns an id into the result and
 * closes the dialog with done(). A valid number of seconds locks the buttons and the close command
 * until the countdown reports its end.
 */
#include "ui/forms/FrmWQTools.h"

#include "ui/forms/MarkupRenderer.h"
#include "ui/forms/MdlWQForm.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

namespace {

// The question icon of the message box is a shield, as the task dialog shows it.
QPixmap wqShieldPixmap(int size)
{
    // The outline is drawn in fractions of size, so it scales with the pixmap. At size 32 the pen
    // is 32 / 24, about 1.3 pixels wide.
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const qreal w = size, h = size;
    path.moveTo(w * 0.5, h * 0.04);
    path.lineTo(w * 0.9, h * 0.18);
    path.cubicTo(w * 0.9, h * 0.6, w * 0.75, h * 0.82, w * 0.5, h * 0.96);
    path.cubicTo(w * 0.25, h * 0.82, w * 0.1, h * 0.6, w * 0.1, h * 0.18);
    path.closeSubpath();
    p.setPen(QPen(QColor(30, 60, 130), size / 24.0));
    p.setBrush(QColor(40, 90, 190));
    p.drawPath(path);
    // The two yellow quarters are plain rectangles that reach past the curved edge. The clip trims
    // them to the shield, so it has to be set before they are filled and after the outline, whose
    // outer half it would cut off.
    p.setClipPath(path);
    p.fillRect(QRectF(w * 0.5, h * 0.04, w * 0.45, h * 0.46), QColor(240, 190, 40));
    p.fillRect(QRectF(w * 0.05, h * 0.5, w * 0.45, h * 0.5), QColor(240, 190, 40));
    return pm;
}

// Any value outside the four cases gives a null pixmap, which setTools_msgBoxIcons takes as the
// sign to hide the icon label.
QPixmap wqIconPixmap(int icons, const QStyle *style)
{
    const int size = 32;
    switch (icons) {
    case 16: return style->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(size, size);
    case 32: return wqShieldPixmap(size);
    case 48: return style->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(size, size);
    case 64: return style->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(size, size);
    default: return QPixmap();
    }
}

QLabel *wqRichLabel(QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setTextFormat(Qt::RichText);
    l->setWordWrap(true);
    // Links must be clickable but not opened by the label itself: with external opening off,
    // QLabel emits linkActivated, which buildFrame passes on as hyperlinkClicked.
    l->setTextInteractionFlags(Qt::TextBrowserInteraction);
    l->setOpenExternalLinks(false);
    return l;
}

}  // namespace

FrmWQTools::FrmWQTools(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmWQTools"));
    setModal(true);
    // The title the dialog starts with; an empty title from the caller keeps it.
    titleText_ = MdlWQForm::plainTextToMarkup(QStringLiteral("UYARI"), QStringLiteral("Consolas"),
                                              QStringLiteral("18"), QStringLiteral("Bold"),
                                              QString(), QStringLiteral("Red"));
    setWindowTitle(QStringLiteral("Quxor"));
    // The timer only polls every 100 ms. Elapsed time is read from sinceReset_, so a late tick
    // does not make the countdown drift by a whole interval.
    tick_.setInterval(100);
    connect(&tick_, &QTimer::timeout, this, &FrmWQTools::onTick);
    buildFrame();
}

FrmWQTools::~FrmWQTools() = default;

// Stacks three bands in one vertical layout: the white message area, the grey button row and the
// grey footer. The progress code later inserts its own frame at the top of this layout and hides
// these bands, so the outer layout must stay a QVBoxLayout.
void FrmWQTools::buildFrame()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *top = new QWidget(this);
    messageTop_ = top;
    top->setObjectName(QStringLiteral("wqTop"));
    top->setAutoFillBackground(true);
    QPalette tp = top->palette();
    tp.setColor(QPalette::Window, Qt::white);
    top->setPalette(tp);
    auto *topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(12, 12, 12, 12);
    topRow->setSpacing(10);
    iconLabel_ = new QLabel(top);
    iconLabel_->setAlignment(Qt::AlignTop);
    iconLabel_->setFixedWidth(36);
    // Label and footer band start hidden; they appear once a setter or prepare method supplies
    // something to show.
    iconLabel_->hide();
    topRow->addWidget(iconLabel_, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(8);
    titleLabel_ = wqRichLabel(top);
    contentLabel_ = wqRichLabel(top);
    texts->addWidget(titleLabel_);
    texts->addWidget(contentLabel_);
    // Stays empty in a message box; prepareSelectBox adds one row per choice here, between the
    // content and the stretch.
    choiceLayout_ = new QVBoxLayout;
    texts->addLayout(choiceLayout_);
    texts->addStretch(1);
    topRow->addLayout(texts, 1);
    outer->addWidget(top, 1);

    buttonBand_ = new QWidget(this);
    buttonBand_->setAutoFillBackground(true);
    QPalette bp = buttonBand_->palette();
    bp.setColor(QPalette::Window, QColor(240, 240, 240));
    buttonBand_->setPalette(bp);
    auto *buttonRow = new QHBoxLayout(buttonBand_);
    buttonRow->setContentsMargins(12, 8, 12, 8);
    // The stretch comes first, so buttons appended by addButton sit at the right edge in the order
    // they were added.
    buttonRow->addStretch(1);
    outer->addWidget(buttonBand_);

    footerBand_ = new QWidget(this);
    footerBand_->setAutoFillBackground(true);
    footerBand_->setPalette(bp);
    auto *footerRow = new QHBoxLayout(footerBand_);
    footerRow->setContentsMargins(12, 4, 12, 8);
    footerLabel_ = wqRichLabel(footerBand_);
    footerRow->addWidget(footerLabel_);
    footerBand_->hide();
    outer->addWidget(footerBand_);

    for (QLabel *l : {titleLabel_, contentLabel_, footerLabel_})
        connect(l, &QLabel::linkActivated, this, &FrmWQTools::hyperlinkClicked);

    setMinimumWidth(380);
}

void FrmWQTools::setTools_msgBoxIcons(int v)
{
    icons_ = v;
    const QPixmap pm = wqIconPixmap(v, style());
    iconLabel_->setPixmap(pm);
    iconLabel_->setVisible(!pm.isNull());
}

void FrmWQTools::setTools_msgBoxWinTitle(const QString &v)
{
    setWindowTitle(v.isEmpty() ? QStringLiteral("Quxor") : v);
}

void FrmWQTools::setTools_msgBoxTitleText(const QString &markup)
{
    if (!markup.isEmpty())
        titleText_ = markup;
}

void FrmWQTools::setTools_msgBoxFooterText(const QString &markup)
{
    // The caller's text is kept in footerText_ in every case, but it reaches shownFooter_ only
    // when no countdown owns the footer. That way the order in which footer and seconds are set
    // does not matter.
    footerText_ = markup;
    if (!countdown_.running() && !MsgBoxCountdown::validSeconds(seconds_))
        shownFooter_ = markup;
}

void FrmWQTools::setTools_msgBoxContentText(const QString &markup)
{
    contentText_ = markup;
}

void FrmWQTools::setTools_msgBoxSecond(int seconds)
{
    seconds_ = seconds;
    if (!MsgBoxCountdown::validSeconds(seconds))
        return;
    // Locks Escape and the close button until countdownReport sees the end. An invalid number of
    // seconds returns before this and locks nothing.
    closeAllowed_ = false;
    shownFooter_ = MsgBoxCountdown::footerFor(QString(QChar(0x00A9)));
}

QPushButton *FrmWQTools::addButton(int id, const QString &caption)
{
    auto *b = new QPushButton(caption, buttonBand_);
    b->setObjectName(QStringLiteral("wqButton%1").arg(id));
    // An auto-default button in a QDialog becomes the default when it gets focus. Switching that
    // off leaves the choice to applyDefaultButton.
    b->setAutoDefault(false);
    b->setMinimumWidth(86);
    static_cast<QHBoxLayout *>(buttonBand_->layout())->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, id] { reportButton(id); });
    // The map finds a button by id but iterates in id order; buttonOrder_ keeps the order on
    // screen. For type 3 the map gives 102, 106, 107, while the list gives 106, 107, 102.
    buttons_.insert(id, b);
    buttonOrder_.append(id);
    return b;
}

int FrmWQTools::defaultButtonId() const
{
    for (int id : buttonOrder_)
        if (buttons_.value(id)->isDefault())
            return id;
    return 0;
}

// Picks the default in three steps: the one belonging to the button set, then the caller's wish,
// then the first button added. It looks ids up in buttons_, so it has to run after the addButton
// calls.
void FrmWQTools::applyDefaultButton()
{
    int id = 0;
    if (toolsType_ == 0) {
        switch (msgBoxType_) {
        case 0: id = IdOk; break;
        case 1: id = IdCancel; break;
        case 3: id = IdCancel; break;
        case 4: id = IdNo; break;
        default: break;
        }
    }
    // The caller's default button overrides the set's when the box has it.
    if (buttons_.contains(defButton_ + 100))
        id = defButton_ + 100;
    // Reached with id 0 in a choice box, where OK was added first and so becomes the default.
    if (!buttons_.contains(id) && !buttonOrder_.isEmpty())
        id = buttonOrder_.first();
    for (auto it = buttons_.cbegin(); it != buttons_.cend(); ++it)
        it.value()->setDefault(it.key() == id);
    if (QPushButton *b = buttons_.value(id))
        b->setFocus();
}

void FrmWQTools::setFooterShown(const QString &markup)
{
    shownFooter_ = markup;
    footerLabel_->setText(MarkupRenderer::toRichText(markup));
    // Markup of blanks only hides the whole band, so no empty grey strip remains.
    footerBand_->setVisible(!markup.trimmed().isEmpty());
}

void FrmWQTools::prepareMessageBox()
{
    // Both prepare methods share this flag. A second call adds no second row of buttons, and a
    // title or content set after the first call no longer reaches the labels.
    if (prepared_)
        return;
    prepared_ = true;
    titleLabel_->setText(MarkupRenderer::toRichText(titleText_));
    contentLabel_->setText(MarkupRenderer::toRichText(contentText_));
    contentLabel_->setVisible(!contentText_.isEmpty());
    switch (msgBoxType_) {
    case 0:
        addButton(IdOk, QStringLiteral("&Tamam"));
        break;
    case 1:
        addButton(IdOk, QStringLiteral("&Tamam"));
        addButton(IdCancel, QStringLiteral("İ&ptal"));
        break;
    case 3:
        addButton(IdYes, QStringLiteral("&Evet"));
        addButton(IdNo, QStringLiteral("&Hayır"));
        addButton(IdCancel, QStringLiteral("İ&ptal"));
        break;
    case 4:
        addButton(IdYes, QStringLiteral("&Evet"));
        addButton(IdNo, QStringLiteral("&Hayır"));
        break;
    default:
        break;
    }
    applyDefaultButton();
    setFooterShown(shownFooter_);
    if (MsgBoxCountdown::validSeconds(seconds_)) {
        // The buttons are locked before the clock starts. sinceReset_ must be running before the
        // timer, because the first tick reads its elapsed time.
        for (QPushButton *b : std::as_const(buttons_))
            b->setEnabled(false);
        countdown_.start(seconds_);
        setFooterShown(countdown_.footerMarkup());
        sinceReset_.start();
        tick_.start();
    }
    adjustSize();
}

void FrmWQTools::onTick()
{
    countdownReport(sinceReset_.elapsed());
}

// Hands the elapsed time to the countdown and acts on its verdict. An ignored report leaves
// sinceReset_ running, so the time adds up over the ticks until the countdown accepts it; an
// accepted one restarts the clock for the next step.
void FrmWQTools::countdownReport(qint64 elapsedMs)
{
    const MsgBoxCountdown::Report r = countdown_.report(elapsedMs);
    if (r == MsgBoxCountdown::Ignored)
        return;
    sinceReset_.restart();
    setFooterShown(countdown_.footerMarkup());
    if (r == MsgBoxCountdown::Stepped)
        return;
    // From here the countdown is over: the buttons and the close command are released together.
    // Only a box of type 0 may then close by itself, as if its OK button had been pressed, which
    // gives result 1.
    tick_.stop();
    closeAllowed_ = true;
    for (QPushButton *b : std::as_const(buttons_))
        b->setEnabled(true);
    if (msgBoxType_ == 0 && autoClose_)
        reportButton(IdOk);
}

// The one place where a result is set. In a choice box a radio id only records the selection and
// leaves the dialog open; other ids close it.
void FrmWQTools::reportButton(int id)
{
    if (toolsType_ == 2) {
        if (id >= IdFirstChoice) {
            selectResult_ = id;
            return;
        }
        // The result is the 1-based position of the choice: 1103 - 1100 = 3 for the third item.
        // Cancel and close give 0. The range check keeps an already converted result from being
        // reduced twice.
        if (id == IdCancel || id == IdClose)
            selectResult_ = 0;
        else if (selectResult_ >= IdFirstChoice)
            selectResult_ -= 1100;
        done(selectResult_);
        return;
    }
    // Button ids are the result plus 100, so 106 gives 6. Smaller ids come from the close command
    // and take the result that suits the button set: 1 for OK alone, 2 where there is a Cancel, 7
    // for Yes/No.
    if (id > 100) {
        msgBoxResult_ = id - 100;
    } else {
        switch (msgBoxType_) {
        case 0: msgBoxResult_ = 1; break;
        case 1:
        case 3: msgBoxResult_ = 2; break;
        case 4: msgBoxResult_ = 7; break;
        default: break;
        }
    }
    tick_.stop();
    done(msgBoxResult_);
}

void FrmWQTools::reject()
{
    // The progress window ends with its job; Escape asks the job to stop
    // where the caller allows it.
    if (toolsType_ == 1) {
        // The flag is all that changes here; the window stays until the job returns. The job
        // learns of the request from the return value of Tools_ProgressIncrease or
        // Tools_ProgressSet.
        if (progressCancellable_)
            progressCancelled_ = true;
        return;
    }
    // Escape and the close button: the dialog's own close command, refused
    // while the countdown holds the buttons.
    if (!closeAllowed_)
        return;
    reportButton(toolsType_ == 2 ? IdClose : 2);
}

void FrmWQTools::Tools_MsgBoxShow()
{
    prepareMessageBox();
    exec();
}

void FrmWQTools::prepareSelectBox(const QStringList &itemsMarkup)
{
    if (prepared_)
        return;
    prepared_ = true;
    // Set before any button exists, since applyDefaultButton and reportButton both branch on it.
    toolsType_ = 2;
    setTools_msgBoxIcons(32);
    titleLabel_->hide();
    setWindowTitle(QStringLiteral("Quxor"));
    contentLabel_->setText(MarkupRenderer::toRichText(contentText_));
    addButton(IdOk, QStringLiteral("&Tamam"));
    if (selectCancel_)
        addButton(IdCancel, QStringLiteral("İ&ptal"));
    else
        closeAllowed_ = false;
    radios_ = new QButtonGroup(this);
    // Choices are numbered in list order from 1101: three items get 1101, 1102 and 1103.
    // reportButton relies on this run of ids to tell choices from buttons.
    int id = IdFirstChoice;
    for (const QString &item : itemsMarkup) {
        auto *r = new QRadioButton(this);
        r->setObjectName(QStringLiteral("wqChoice%1").arg(id));
        // A radio button has no rich text of its own: a label beside it shows
        // the item's markup and forwards clicks.
        auto *row = new QHBoxLayout;
        auto *text = wqRichLabel(this);
        text->setText(MarkupRenderer::toRichText(item));
        text->setTextInteractionFlags(Qt::NoTextInteraction);
        text->setBuddy(r);
        row->addWidget(r);
        row->addWidget(text, 1);
        choiceLayout_->addLayout(row);
        radios_->addButton(r, id);
        ++id;
    }
    connect(radios_, &QButtonGroup::idClicked, this, [this](int rid) { reportButton(rid); });
    if (QAbstractButton *first = radios_->button(IdFirstChoice))
        first->setChecked(true);
    // idClicked reports user clicks only, not setChecked, so the preselected first item has to be
    // recorded by hand. Without this, OK with no click would return 0, the same as Cancel.
    selectResult_ = IdFirstChoice;
    applyDefaultButton();
    adjustSize();
}

void FrmWQTools::Tools_SelectBoxShow(const QStringList &itemsMarkup)
{
    prepareSelectBox(itemsMarkup);
    exec();
}

#include "moc_FrmWQTools.cpp"
