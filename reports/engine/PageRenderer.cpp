#include "reports/engine/PageRenderer.h"

#include <QtGui/QPainter>

namespace qxr {

namespace {

Qt::PenStyle penStyle(int style)
{
    switch (style) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    case 6: return Qt::DotLine;
    default: return Qt::SolidLine;
    }
}

void drawFrame(QPainter &p, const QRectF &r, const Frame &f, double s)
{
    if (f.shadow) {
        const double w = f.shadowWidth * s;
        p.fillRect(QRectF(r.left() + w, r.bottom(), r.width(), w), f.shadowColor);
        p.fillRect(QRectF(r.right(), r.top() + w, w, r.height()), f.shadowColor);
    }
    if (!f.sides)
        return;
    QPen pen(f.color, qMax(0.5, f.width) * s, penStyle(f.style));
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    if (f.sides & 1)
        p.drawLine(r.topLeft(), r.bottomLeft());
    if (f.sides & 2)
        p.drawLine(r.topRight(), r.bottomRight());
    if (f.sides & 4)
        p.drawLine(r.topLeft(), r.topRight());
    if (f.sides & 8)
        p.drawLine(r.bottomLeft(), r.bottomRight());
}

}  // namespace

void PageRenderer::draw(QPainter &p, const PageList &list, int page, double dpi, QPointF origin)
{
    if (page < 0 || page >= list.count())
        return;
    const double s = dpi / 96.0;
    auto map = [&](const QRectF &r) {
        return QRectF(origin.x() + r.left() * s, origin.y() + r.top() * s, r.width() * s, r.height() * s);
    };
    for (const PageItem &it : list.pages[size_t(page)].items) {
        const QRectF r = map(it.rect);
        switch (it.kind) {
        case PageItem::Text: {
            if (it.fill.isValid())
                p.fillRect(r, it.fill);
            if (!it.text.isEmpty()) {
                int flags = it.wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine;
                switch (it.hAlign) {
                case 1: flags |= Qt::AlignRight; break;
                case 2: flags |= Qt::AlignHCenter; break;
                case 3: flags |= Qt::AlignJustify; break;
                default: flags |= Qt::AlignLeft;
                }
                switch (it.vAlign) {
                case 1: flags |= Qt::AlignBottom; break;
                case 2: flags |= Qt::AlignVCenter; break;
                default: flags |= Qt::AlignTop;
                }
                p.setFont(it.font);
                p.setPen(it.color);
                // A little padding, as a memo keeps its text off its frame.
                p.drawText(r.adjusted(2 * s, 0, -2 * s, 0), flags, it.text);
            }
            drawFrame(p, r, it.frame, s);
            break;
        }
        case PageItem::Line: {
            QPen pen(it.color, qMax(0.5, it.frame.width) * s, penStyle(it.frame.style));
            p.setPen(pen);
            p.drawLine(r.topLeft(), r.bottomRight());
            break;
        }
        case PageItem::Picture: {
            if (it.fill.isValid())
                p.fillRect(r, it.fill);
            if (it.image >= 0 && it.image < int(list.images.size())) {
                const QImage &img = list.images[size_t(it.image)];
                QSizeF sz = img.size();
                sz.scale(r.size(), Qt::KeepAspectRatio);
                p.drawImage(QRectF(r.topLeft(), sz), img);
            }
            drawFrame(p, r, it.frame, s);
            break;
        }
        case PageItem::CheckBox: {
            const double side = qMin(r.width(), r.height()) * 0.8;
            const QRectF box(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
            p.setPen(QPen(Qt::black, qMax(1.0, s)));
            p.setBrush(Qt::NoBrush);
            p.drawRect(box);
            if (it.checked) {
                QPen pen(Qt::black, qMax(1.5, 1.5 * s));
                p.setPen(pen);
                p.drawLine(QPointF(box.left() + side * 0.2, box.top() + side * 0.55),
                           QPointF(box.left() + side * 0.42, box.bottom() - side * 0.2));
                p.drawLine(QPointF(box.left() + side * 0.42, box.bottom() - side * 0.2),
                           QPointF(box.right() - side * 0.15, box.top() + side * 0.2));
            }
            drawFrame(p, r, it.frame, s);
            break;
        }
        }
    }
}

}  // namespace qxr
