/*
 * Keeps an inner QLabel in place by hand, without a layout, and paints a system edge around it.
 * The setters for text, alignment, edge and background store their value and end in redraw, which
 * measures the text, moves it, schedules a repaint and emits Redrawn. A resize only restarts a
 * timer whose timeout leads to the same method. paintEvent draws just the edge, as the text paints
 * itself.
 */
#include "ui/forms/CtrlLabel.h"
#include "ui/forms/SystemEdge.h"

#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "ui/forms/MarkupRenderer.h"
#include "ui/forms/MdlCtlForm.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QLabel>


using namespace SmallControls;


CtrlLabel::CtrlLabel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CtrlLabel1"));
    label_ = new QLabel(QStringLiteral("ctrlLabel"), this);
    label_->setObjectName(QStringLiteral("Label1"));
    label_->setTextFormat(Qt::PlainText);
    label_->setAttribute(Qt::WA_TranslucentBackground);
    label_->setFont(turkishFont(QStringLiteral("Verdana"), 8.25));
    // Clicks on the text reach the control itself.
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    label_->adjustSize();
    fillBack(this, backColor_);
    setTextColour(label_, foreColor_);
    // Single shot and restarted by each resize event: sizes arriving 100 ms apart lead to one
    // redraw, 500 ms after the last.
    timer_.setInterval(500);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &CtrlLabel::redraw);
}

void CtrlLabel::setBorderStyle(int v)
{
    borderStyle_ = v;
    redraw();
}

void CtrlLabel::setBackColor(qint64 v)
{
    backColor_ = v;
    fillBack(this, v);
    redraw();
}

void CtrlLabel::setForeColor(qint64 v)
{
    foreColor_ = v;
    setTextColour(label_, v);
}

void CtrlLabel::setAlignment(int v)
{
    alignment_ = v;
    redraw();
}

QFont CtrlLabel::labelFont() const { return label_->font(); }

void CtrlLabel::setLabelFont(const QFont &f)
{
    label_->setFont(f);
    label_->adjustSize();
}

QString CtrlLabel::caption() const { return label_->text(); }

void CtrlLabel::setCaption(const QString &v)
{
    label_->setText(v);
    label_->adjustSize();
    redraw();
}

void CtrlLabel::redraw()
{
    timer_.stop();
    label_->adjustSize();
    const int cw = width(), lw = label_->width();
    // Left keeps a 3 pixel margin and right mirrors it. With a control 200 wide and a text 80
    // wide, centre gives (200 - 80) / 2 = 60 and right gives 200 - 83 = 117. Values other than 1
    // and 2 count as left.
    int left = 3;
    if (alignment_ == 2)
        left = roundHalfEven((cw - lw) / 2.0);
    else if (alignment_ == 1)
        left = roundHalfEven(cw - (lw + 3.0));
    label_->move(left, roundHalfEven((height() - label_->height()) / 2.0));
    update();
    emit Redrawn();
}

void CtrlLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    drawSystemEdge(p, rect(), borderStyle_);
}

void CtrlLabel::resizeEvent(QResizeEvent *)
{
    // The layout settles in steps; redraw once it is quiet.
    timer_.start();
}

void CtrlLabel::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        emit click();
}


void CtrlLabel::ReadProperties(const QVariantMap &s)
{
    auto get = [&s](const char *n, const QVariant &def) {
        return s.contains(QLatin1String(n)) ? s.value(QLatin1String(n)) : def;
    };
    // Edge and alignment are set as bare fields; the redraw inside setBackColor, which comes last,
    // places the text with all the values read. Redrawn is emitted twice on the way, from
    // setCaption and from there.
    setLabelFont(get("Font", label_->font()).value<QFont>());
    borderStyle_ = get("BorderStyle", 4).toInt();
    setCaption(get("caption", QStringLiteral("CtlLabel")).toString());
    alignment_ = get("Alignment", 2).toInt();
    setForeColor(get("ForeColor", kButtonText).toLongLong());
    setBackColor(get("BackColor", kButtonFace).toLongLong());
}

QVariantMap CtrlLabel::WriteProperties() const
{
    QVariantMap m;
    if (borderStyle_ != 4)
        m.insert(QStringLiteral("BorderStyle"), borderStyle_);
    if (caption() != QLatin1String("ctrlLabel"))
        m.insert(QStringLiteral("caption"), caption());
    if (alignment_ != 2)
        m.insert(QStringLiteral("Alignment"), alignment_);
    if (label_->font() != font())
        m.insert(QStringLiteral("Font"), label_->font());
    if (backColor_ != kButtonFace)
        m.insert(QStringLiteral("BackColor"), backColor_);
    if (foreColor_ != kButtonText)
        m.insert(QStringLiteral("ForeColor"), foreColor_);
    return m;
}


#include "moc_CtrlLabel.cpp"
