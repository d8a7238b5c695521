/*
 * Shows one markup text in a frameless tool-tip window on behalf of a hidden 20 by 20 control.
 * Each show() with a text sizes the label to it, places the window by its right and bottom edges,
 * and starts the fade and the stay timer that the settings ask for; the timer ends in hidden().
 * The window is made at the first use and kept for later texts. An event filter on the window and
 * its label lets the user drag it.
 */
#include "ui/forms/CtlPopUp.h"

#include "ui/forms/MarkupRenderer.h"

#include <QtCore/QPropertyAnimation>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>

namespace {
QScreen *screenOf(const QWidget *w)
{
    // The window and the primary screen can both be missing, so the result may be null and callers
    // test it.
    QScreen *s = w && w->window() ? w->window()->screen() : nullptr;
    return s ? s : QGuiApplication::primaryScreen();
}
}  // namespace

CtlPopUp::CtlPopUp(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CtlPopUp"));
    setFixedSize(20, 20);  // 300 twips: a placeholder on the window
    // An explicit hide keeps the control out of sight when its parent is shown; only the popup
    // window appears.
    hide();
    stay_.setSingleShot(true);
    connect(&stay_, &QTimer::timeout, this, &CtlPopUp::hidden);
}

CtlPopUp::~CtlPopUp()
{
    // The popup has no parent widget, so Qt's object tree does not delete it; the label and a
    // running fade go with it as its children.
    if (popup_)
        delete popup_;
}

int CtlPopUp::maxWidth() const
{
    if (maxWidth_ > 0)
        return maxWidth_;
    const QScreen *s = screenOf(this);
    return s ? s->geometry().width() / 4 : 480;
}

int CtlPopUp::maxHeight() const
{
    if (maxHeight_ > 0)
        return maxHeight_;
    const QScreen *s = screenOf(this);
    return s ? s->geometry().height() / 2 : 540;
}

QWidget *CtlPopUp::popupWindow() const { return popup_ && popup_->isVisible() ? popup_.data() : nullptr; }

void CtlPopUp::show(const QString &markupIn)
{
    const QString markup = markupIn.isEmpty() ? markUp_ : markupIn;
    if (markup.isEmpty()) {
        hidden();
        return;
    }
    // Hiding first also stops a stay timer left from the previous text, which could otherwise take
    // away a new text that has no time limit.
    if (popup_ && popup_->isVisible())
        hidden();
    if (!popup_) {
        popup_ = new QFrame(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        popup_->setObjectName(QStringLiteral("CtlPopUpWindow"));
        popup_->setFrameShape(QFrame::Box);
        popup_->setStyleSheet(QStringLiteral("QFrame#CtlPopUpWindow { background: #fdfdf4; border: 1px solid #7f9db9; }"));
        label_ = new QLabel(popup_);
        label_->setTextFormat(Qt::RichText);
        label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        popup_->installEventFilter(this);
        label_->installEventFilter(this);
    }
    const int bw = borderWidth_;
    int w = maxWidth();
    // Measure the one text item within the width limit, then lay it again
    // at the measured size.
    label_->setWordWrap(false);
    label_->setText(MarkupRenderer::toRichText(markup));
    QSize ideal = label_->sizeHint();
    int h = ideal.height();
    if (ideal.width() > w - bw) {
        label_->setWordWrap(true);
        h = label_->heightForWidth(w - bw);
    } else {
        // With a border of 1 and a text 200 by 20, w becomes 201 and the window 202 by 23, with
        // the label at (1, 1).
        w = ideal.width() + bw;
    }
    h = qMin(h, maxHeight());
    label_->setGeometry(bw, bw, w - bw, h);
    popup_->resize(w + bw, h + 3 * bw);

    const QScreen *s = screenOf(this);
    const QRect area = s ? s->availableGeometry() : QRect(0, 0, 800, 600);
    // QRect::right() is the last pixel inside, 1919 on a screen 1920 wide, so one is added to get
    // the edge where the window ends.
    const int right = popRight_ > 0 ? popRight_ : area.right() + 1;
    const int bottom = popBottom_ > 0 ? popBottom_ : area.bottom() + 1;
    popup_->move(right - popup_->width(), bottom - popup_->height());
    const qreal opacity = transparency_ / 255.0;
    if (animation_ != 0 && animateDelay_ > 0) {
        popup_->setWindowOpacity(0.0);
        auto *fade = new QPropertyAnimation(popup_, "windowOpacity", popup_);
        fade->setDuration(animateDelay_);
        fade->setStartValue(0.0);
        fade->setEndValue(opacity);
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        popup_->setWindowOpacity(opacity);
    }
    popup_->show();
    // The fade time is added so that it does not shorten the stay; at 0 no timer runs and the
    // notice waits for hidden().
    if (showDelay_ > 0)
        stay_.start(showDelay_ + animateDelay_);
}

void CtlPopUp::hidden()
{
    stay_.stop();
    if (popup_)
        popup_->hide();
}

void CtlPopUp::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    if (size() != QSize(20, 20))
        resize(20, 20);
}

bool CtlPopUp::eventFilter(QObject *o, QEvent *e)
{
    if (popup_ && (o == popup_ || o == label_) && allowMove_) {
        if (e->type() == QEvent::MouseButtonPress) {
            // The distance from the window's corner to the cursor is kept, so the window follows
            // the cursor without jumping to it.
            dragFrom_ = static_cast<QMouseEvent *>(e)->globalPosition().toPoint() - popup_->pos();
        } else if (e->type() == QEvent::MouseMove && (static_cast<QMouseEvent *>(e)->buttons() & Qt::LeftButton)) {
            popup_->move(static_cast<QMouseEvent *>(e)->globalPosition().toPoint() - dragFrom_);
        }
    }
    return QWidget::eventFilter(o, e);
}

QVariantMap CtlPopUp::WriteProperties() const
{
    QVariantMap m;
    // The defaults left out here must match those in ReadProperties, which puts them in for
    // missing names.
    auto put = [&m](const char *n, const QVariant &v, const QVariant &def) {
        if (v != def)
            m.insert(QLatin1String(n), v);
    };
    put("MaxWidth", maxWidth_, 0);
    put("ShowDelay", showDelay_, 0);
    put("Animation", animation_, 0);
    put("AllowMove", allowMove_, true);
    put("MaxHeight", maxHeight_, 0);
    put("VisualTheme", visualTheme_, 5);
    put("Transparency", transparency_, 255);
    put("BorderWidth", borderWidth_, 1);
    put("AnimateDelay", animateDelay_, 0);
    put("defaultLocation", defaultLocation_, 0);
    return m;
}

void CtlPopUp::ReadProperties(const QVariantMap &s)
{
    auto get = [&s](const char *n, const QVariant &def) { return s.value(QLatin1String(n), def); };
    setMaxWidth(get("MaxWidth", 0).toInt());
    setShowDelay(get("ShowDelay", 0).toInt());
    setAnimation(get("Animation", 0).toInt());
    setAllowMove(get("AllowMove", true).toBool());
    setMaxHeight(get("MaxHeight", 0).toInt());
    setVisualTheme(get("VisualTheme", 5).toInt());
    setTransparency(get("Transparency", 255).toInt());
    setBorderWidth(get("BorderWidth", 1).toInt());
    setAnimateDelay(get("AnimateDelay", 0).toInt());
    defaultLocation_ = get("defaultLocation", 0).toInt();
    changed_ = false;
}

#include "moc_CtlPopUp.cpp"
