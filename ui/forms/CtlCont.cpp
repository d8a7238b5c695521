/*
 * Lays a docking pane over a widget and tells the host, through ReSize, which area the panes leave
 * free. A layout change of the pane, a show or a direct call leads to refresh, which asks the pane
 * for its client rectangle, takes off the edge and emits the rest. The setters of CtlCont also
 * note the names of changed properties until ReadProperties clears them. ctlContainer follows the
 * same path without edge, stored properties or clamping.
 */
#include "ui/forms/CtlCont.h"

#include "ui/forms/MdlCtlForm.h"

#include <QtGui/QPainter>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionFrame>

namespace {
// Edge flags of the edge-drawing function: raised/sunken, inner/outer.
constexpr int kRaisedOuter = 1, kSunkenOuter = 2, kRaisedInner = 4, kSunkenInner = 8;

// Raised wins when both bits of a ring are set. Style 4 (raised inner) draws just the inner ring,
// white at the top and left and grey at the bottom and right.
void drawEdge(QPainter &p, const QRect &r, int style)
{
    if (style == 0)
        return;
    const QColor light(255, 255, 255), shadow(160, 160, 160), dark(105, 105, 105), face(227, 227, 227);
    auto ring = [&](const QRect &rc, const QColor &tl, const QColor &br) {
        p.setPen(tl);
        p.drawLine(rc.topLeft(), rc.topRight());
        p.drawLine(rc.topLeft(), rc.bottomLeft());
        p.setPen(br);
        p.drawLine(rc.bottomLeft(), rc.bottomRight());
        p.drawLine(rc.topRight(), rc.bottomRight());
    };
    const QRect outer = r.adjusted(0, 0, -1, -1);
    if (style & kRaisedOuter)
        ring(outer, face, dark);
    else if (style & kSunkenOuter)
        ring(outer, shadow, light);
    const QRect inner = outer.adjusted(1, 1, -1, -1);
    if (style & kRaisedInner)
        ring(inner, light, shadow);
    else if (style & kSunkenInner)
        ring(inner, dark, face);
}
}  // namespace

CtlCont::CtlCont(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CtlCont"));
    dpane_ = new DockingPane(this);
    // Stored colours keep red in the lowest byte.
    const QColor c = palette().color(QPalette::Window);
    // Set directly, so the start colour neither touches the palette nor counts as a changed
    // property.
    color_ = c.red() | (c.green() << 8) | (c.blue() << 16);
    connect(dpane_, &DockingPane::layoutChanged, this, &CtlCont::refresh);
}

void CtlCont::mark(const char *name)
{
    const QString n = QLatin1String(name);
    if (!changed_.contains(n))
        changed_.append(n);
}

void CtlCont::setBorderStyle(int v)
{
    borderStyle_ = v;
    mark("borderStyle");
    refresh();
}

void CtlCont::setColor(qint64 v)
{
    color_ = v;
    QPalette p = palette();
    p.setColor(QPalette::Window, MdlCtlForm::toQColor(v));
    setPalette(p);
    setAutoFillBackground(true);
    mark("color");
}

void CtlCont::setColorValue(const QVariant &v)
{
    if (v.typeId() == QMetaType::QColor) {
        const QColor c = v.value<QColor>();
        // Red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023.
        setColor(c.red() | (c.green() << 8) | (c.blue() << 16));
    } else if (v.isValid()) {
        setColor(v.toLongLong());
    }
}

void CtlCont::setSpacialTag(const QVariant &v)
{
    spacialTag_ = v;
    mark("spacialTag");
}

int CtlCont::scaleLeft() const
{
    if (borderStyle_ == 0)
        return 0;
    return borderStyle_ == 2 || borderStyle_ == 4 || borderStyle_ == 6 ? 15 : 0;
}
int CtlCont::scaleTop() const { return scaleLeft(); }
int CtlCont::scaleWidth() const
{
    // Styles 2, 4 and 6 take 15 from each side: a width of 200 gives 170, next to a scaleLeft of
    // 15.
    if (borderStyle_ == 0)
        return width();
    return borderStyle_ == 2 || borderStyle_ == 4 || borderStyle_ == 6 ? width() - 30 : 0;
}
int CtlCont::scaleHeight() const
{
    if (borderStyle_ == 0)
        return height();
    return borderStyle_ == 2 || borderStyle_ == 4 || borderStyle_ == 6 ? height() - 30 : 0;
}

void CtlCont::getClientRect(int &left, int &top, int &width, int &height) const
{
    const QRect r = dpane_->clientRect();
    left = r.left();
    top = r.top();
    width = r.width() - 1;
    height = r.height() - 1;
    // A client rectangle of 200 x 100 at 0, 0 comes back as 2, 2, 195, 95 with an edge.
    if (borderStyle_ != 0) {
        left += 2;
        top += 2;
        width -= 4;
        height -= 4;
    }
}

void CtlCont::Move(int left, int top, int width, int height)
{
    // A negative top, width or height keeps the current value, so of the four only left can be set
    // below zero.
    const QRect g = geometry();
    setGeometry(left, top < 0 ? g.top() : top, width < 0 ? g.width() : width, height < 0 ? g.height() : height);
    refresh();
}

void CtlCont::refresh()
{
    // If fitting the pane raises layoutChanged, which is connected to this method, the flag stops
    // the loop.
    if (inRefresh_)
        return;
    inRefresh_ = true;
    dpane_->setGeometry(rect());
    update();
    const QRect r = dpane_->clientRect();
    int l, t, w, h;
    if (borderStyle_ == 0) {
        l = r.left() + 3;
        t = r.top();
        w = r.width() - 5;
        h = r.height();
    } else {
        l = r.left() + 5;
        t = r.top() + 2;
        w = r.width() - 9;
        h = r.height() - 4;
    }
    // Cleared before the signal, so a host that changes the edge in its handler gets a new report.
    inRefresh_ = false;
    if (designMode_)
        return;
    emit ReSize(qMax(0, l), qMax(0, t), qMax(0, w), qMax(0, h));
}

void CtlCont::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    drawEdge(p, rect(), borderStyle_);
}

void CtlCont::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    dpane_->setGeometry(rect());
}

void CtlCont::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    refresh();
}

QVariantMap CtlCont::WriteProperties() const
{
    QVariantMap m;
    // Left out at 4, the value ReadProperties assumes for a missing entry.
    if (borderStyle_ != 4)
        m.insert(QStringLiteral("borderStyle"), borderStyle_);
    m.insert(QStringLiteral("color"), color_);
    if (!(spacialTag_.typeId() == QMetaType::QString && spacialTag_.toString().isEmpty()))
        m.insert(QStringLiteral("spacialTag"), spacialTag_);
    return m;
}

void CtlCont::ReadProperties(const QVariantMap &s)
{
    setBorderStyle(s.value(QStringLiteral("borderStyle"), 4).toInt());
    setColor(s.value(QStringLiteral("color"), color_).toLongLong());
    setSpacialTag(s.value(QStringLiteral("spacialTag"), QString()));
    // The setters above have marked their names, but loading is no change.
    changed_.clear();
}

ctlContainer::ctlContainer(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ctlContainer"));
    QPalette p = palette();
    p.setColor(QPalette::Window, MdlCtlForm::toQColor(0x00C0FFC0));
    setPalette(p);
    setAutoFillBackground(true);
    dpane_ = new DockingPane(this);
    connect(dpane_, &DockingPane::layoutChanged, this, &ctlContainer::refresh);
}

void ctlContainer::refresh()
{
    const QRect r = dpane_->clientRect();
    emit ReSize(r.left(), r.top(), r.width(), r.height());
}

void ctlContainer::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // The pane is fitted first because refresh reads its client rectangle.
    dpane_->setGeometry(rect());
    refresh();
}

void ctlContainer::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    refresh();
}

#include "moc_CtlCont.cpp"
