#pragma once
// The one-pixel checkerboard used instead of blended colours on displays of
// 256 colours or fewer; its origin keeps the pattern aligned with a point.

#include <QtCore/QPoint>
#include <QtGui/QBrush>

class QPainter;

class ClsMenuDottedBrush
{
public:
    void Create();
    void Destroy() { brush_ = QBrush(); }
    bool isCreated() const { return brush_.style() != Qt::NoBrush; }
    void SetBrushOrigin(int x, int y) { origin_ = QPoint((-x) & 7, (-y) & 7); }
    QPoint brushOrigin() const { return origin_; }
    // Pattern fills in the two colours (-1 keeps the painter's own).
    void DrawLine(QPainter &p, int x, int y, int width, int height, qint32 backColour,
                  qint32 foreColour) const;
    void Rectangle(QPainter &p, int x, int y, int width, int height, int lineSize, bool fill,
                   qint32 backColour, qint32 foreColour) const;

private:
    QBrush brush_;
    QPoint origin_;
};
