/*
 * Hosts a web view and turns mouse presses in its page into MouseDown signals. An event filter on
 * the view's inner widget catches the press and hands it to wqMousedown, which lets it through
 * only while presses are wanted and a page is loaded. The start of a load closes that gate, and
 * its end opens it again and renews the filter.
 */
#include "ui/web/CtlWebBrowser.h"

#include "ui/forms/MdlWQForm.h"

#include <QtCore/QTimer>
#include <QtGui/QMouseEvent>
#include <QtWebChannel/QWebChannel>
#include <QtWebEngineCore/QWebEnginePage>
#include <QtWebEngineWidgets/QWebEngineView>
#include <QtWidgets/QVBoxLayout>

namespace {
// 15 twips to the pixel at the system's 96 dots per inch.
constexpr int kTwips = 15;
}  // namespace

CtlWebBrowser::CtlWebBrowser(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CtlWebBrowser"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(1, 1, 1, 1);  // 15 twips
    view_ = new QWebEngineView(this);
    view_->setObjectName(QStringLiteral("WebBrowser"));
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    v->addWidget(view_);
    channel_ = new QWebChannel(this);
    channel_->registerObject(QStringLiteral("wqControl"), this);
    view_->page()->setWebChannel(channel_);
    // The filter is renewed before the signal goes out, so a DocumentComplete handler already
    // finds presses being reported.
    connect(view_, &QWebEngineView::loadFinished, this, [this](bool) {
        ready_ = mouseEvent_;
        watchPage();
        emit DocumentComplete(view_->url());
    });
    connect(view_, &QWebEngineView::loadStarted, this, [this] { ready_ = false; });
}

// Switching off takes effect at once. Switching on does not set ready_, so after an off the
// presses come back with the next finished load.
void CtlWebBrowser::setMouseEvent(bool v)
{
    mouseEvent_ = v;
    if (!v)
        ready_ = false;
}

void CtlWebBrowser::wqMessage(const QString &text)
{
    MdlWQForm::MsgBoxEX(text, QString(), QString(), QString(), 0, 48, 7);
}

void CtlWebBrowser::wqMousedown(int button, int clientX, int clientY)
{
    if (!mouseEvent_ || !ready_)
        return;
    // The control's own place in its parent is added before scaling: at x 10, a press at 20 gives
    // (10 + 20) * 15 = 450.
    emit MouseDown(button, (x() + clientX) * kTwips, (y() + clientY) * kTwips);
}

// The page is drawn by a child widget of the view that receives the mouse;
// it is made anew with each render process, so it is looked up after a load.
void CtlWebBrowser::watchPage()
{
    // An unchanged target already carries the filter and is left alone.
    QObject *target = view_->focusProxy();
    if (!target || target == watched_)
        return;
    if (watched_)
        watched_->removeEventFilter(this);
    watched_ = target;
    watched_->installEventFilter(this);
}

// The press is only observed: the base class result is returned, so the page still receives it.
bool CtlWebBrowser::eventFilter(QObject *o, QEvent *e)
{
    if (o == watched_ && e->type() == QEvent::MouseButtonPress) {
        auto *me = static_cast<QMouseEvent *>(e);
        // The page's own button numbers: 1 left, 2 right, 4 middle.
        const int button = me->button() == Qt::RightButton ? 2 : me->button() == Qt::MiddleButton ? 4 : 1;
        // The press is measured from the page's corner, so the view's offset in this control is
        // added: with the 1 pixel margin, 0,0 becomes 1,1.
        const QPoint p = me->position().toPoint() + view_->mapTo(this, QPoint(0, 0));
        wqMousedown(button, p.x(), p.y());
    }
    return QWidget::eventFilter(o, e);
}

// Only values that differ from the default are stored; ReadProperties takes a missing key as true.
QVariantMap CtlWebBrowser::WriteProperties() const
{
    QVariantMap m;
    if (!isEnabled())
        m.insert(QStringLiteral("Enabled"), false);
    if (!mouseEvent_)
        m.insert(QStringLiteral("mouseEvent"), false);
    return m;
}

void CtlWebBrowser::ReadProperties(const QVariantMap &s)
{
    setEnabled(s.value(QStringLiteral("enabled"), s.value(QStringLiteral("Enabled"), true)).toBool());
    setMouseEvent(s.value(QStringLiteral("mouseEvent"), true).toBool());
}

#include "moc_CtlWebBrowser.cpp"
