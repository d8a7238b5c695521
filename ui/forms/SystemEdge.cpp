#include "ui/forms/SystemEdge.h"

#include <QtGui/QPainter>
#include <QtGui/QPalette>
#include <QtWidgets/QLabel>

#include "ui/forms/MdlCtlForm.h"

#include <cmath>

int roundHalfEven(double v) { return int(std::nearbyint(v)); }

void drawSystemEdge(QPainter &p, const QRect &r, int kind)
{
    if (kind == 0 || r.width() < 2 || r.height() < 2)
        return;
    const QPalette pal;
    const QColor light = pal.color(QPalette::Light), mid = pal.color(QPalette::Mid),
                 dark = pal.color(QPalette::Dark), shadow = pal.color(QPalette::Shadow);
    auto frame = [&p](QRect rc, const QColor &topLeft, const QColor &bottomRight) {
        p.setPen(topLeft);
        p.drawLine(rc.topLeft(), rc.topRight());
        p.drawLine(rc.topLeft(), rc.bottomLeft());
        p.setPen(bottomRight);
        p.drawLine(rc.bottomLeft(), rc.bottomRight());
        p.drawLine(rc.topRight(), rc.bottomRight());
    };
    QRect outer = r.adjusted(0, 0, -1, -1);
    if (kind & 1)
        frame(outer, light, shadow);
    else if (kind & 2)
        frame(outer, mid, light);
    QRect inner = outer.adjusted(1, 1, -1, -1);
    if (kind & 4)
        frame(inner, light, dark);
    else if (kind & 8)
        frame(inner, dark, light);
}


namespace SmallControls {

QFont turkishFont(const QString &family, double points)
{
    QFont f(family);
    f.setPointSizeF(points);
    return f;
}

void fillBack(QWidget *w, qint64 colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, MdlCtlForm::toQColor(colour));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void setTextColour(QLabel *l, qint64 colour)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, MdlCtlForm::toQColor(colour));
    l->setPalette(p);
}

}  // namespace SmallControls
