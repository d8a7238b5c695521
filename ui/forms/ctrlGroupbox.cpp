#include "ui/forms/ctrlGroupbox.h"
#include "ui/forms/SystemEdge.h"

#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "ui/forms/MarkupRenderer.h"
#include "ui/forms/MdlCtlForm.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QLabel>


using namespace SmallControls;


ctrlGroupbox::ctrlGroupbox(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ctrlGroupbox1"));
    title_label_ = new QLabel(QStringLiteral("ctrlGroupbox"), this);
    title_label_->setObjectName(QStringLiteral("lblTitle"));
    title_label_->setTextFormat(Qt::PlainText);
    title_label_->setFont(turkishFont(QStringLiteral("Verdana"), 8.25));
    title_label_->setAlignment(Qt::AlignCenter);
    title_label_->setAutoFillBackground(true);
    title_ = title_label_->text();
    fillBack(this, backColor_);
    setTextColour(title_label_, foreColor_);
}

void ctrlGroupbox::setBorder(bool v)
{
    border_ = v;
    redraw();
}

void ctrlGroupbox::setBorderStyle(int v)
{
    borderStyle_ = v;
    redraw();
}

void ctrlGroupbox::setTitle(const QString &v)
{
    title_ = v;
    redraw();
}

int ctrlGroupbox::titleHeight() const { return titleHeight_; }

void ctrlGroupbox::setTitleHeight(int v)
{
    titleHeight_ = qMax(0, v);
    redraw();
}

void ctrlGroupbox::setAlignment(int v)
{
    alignment_ = v;
    title_label_->setAlignment((v == 0 ? Qt::AlignLeft : v == 1 ? Qt::AlignRight : Qt::AlignHCenter) |
                               Qt::AlignVCenter);
}

QFont ctrlGroupbox::titleFont() const { return title_label_->font(); }
void ctrlGroupbox::setTitleFont(const QFont &f) { title_label_->setFont(f); }

void ctrlGroupbox::setBackColor(qint64 v)
{
    backColor_ = v;
    fillBack(this, v);
    redraw();
}

void ctrlGroupbox::setForeColor(qint64 v)
{
    foreColor_ = v;
    setTextColour(title_label_, v);
}

void ctrlGroupbox::redraw()
{
    int w = width(), h = height();
    int left = 0, top = 0;
    if (border_) {
        left = top = 2;
        w -= 3;
    }
    QPalette p = title_label_->palette();
    p.setColor(QPalette::Window, MdlCtlForm::toQColor(backColor_));
    title_label_->setPalette(p);
    title_label_->setText(title_);
    title_label_->setGeometry(left + 1, top + 1, qMax(0, w - 4), titleHeight_);
    if (!title_label_->text().isEmpty() || borderStyle_ != 0) {
        top = roundHalfEven(title_label_->y() + title_label_->height() + 2.0);
        h -= top;
    }
    update();
    emit ClientResize(left, top, w, h);
}

void ctrlGroupbox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    int w = width();
    int left = 0, top = 0;
    if (border_) {
        drawSystemEdge(p, rect(), 2);
        left = top = 2;
        w -= 3;
    }
    drawSystemEdge(p, QRect(QPoint(left, top), QPoint(w - 1, top + titleHeight_ + 2)), borderStyle_);
}

void ctrlGroupbox::resizeEvent(QResizeEvent *) { redraw(); }

void ctrlGroupbox::ReadProperties(const QVariantMap &s)
{
    auto get = [&s](const char *n, const QVariant &def) {
        return s.contains(QLatin1String(n)) ? s.value(QLatin1String(n)) : def;
    };
    title_label_->setFont(get("font", title_label_->font()).value<QFont>());
    borderStyle_ = get("borderStyle", 4).toInt();
    border_ = get("border", true).toBool();
    title_ = get("title", title_label_->text()).toString();
    titleHeight_ = get("titleHeight", title_label_->height()).toInt();
    setAlignment(get("alignment", 2).toInt());
    setForeColor(get("foreColor", kButtonText).toLongLong());
    setBackColor(get("backColor", kButtonFace).toLongLong());
}

QVariantMap ctrlGroupbox::WriteProperties() const
{
    QVariantMap m;
    if (borderStyle_ != 4)
        m.insert(QStringLiteral("borderStyle"), borderStyle_);
    if (!border_)
        m.insert(QStringLiteral("border"), border_);
    if (title_ != QLatin1String("ctrlGroupbox"))
        m.insert(QStringLiteral("title"), title_);
    if (titleHeight_ != 200)
        m.insert(QStringLiteral("titleHeight"), titleHeight_);
    if (alignment_ != 2)
        m.insert(QStringLiteral("alignment"), alignment_);
    if (title_label_->font() != font())
        m.insert(QStringLiteral("font"), title_label_->font());
    if (backColor_ != kButtonFace)
        m.insert(QStringLiteral("backColor"), backColor_);
    if (foreColor_ != kButtonText)
        m.insert(QStringLiteral("foreColor"), foreColor_);
    return m;
}

#include "moc_ctrlGroupbox.cpp"
