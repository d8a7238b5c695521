#pragma once
// The system edges the small controls draw around themselves, and the
// rounding rule of their layout.

#include <QtCore/QRect>
#include <QtGui/QFont>

class QLabel;
class QPainter;
class QWidget;

// Draws a system edge of the given kind (bits: 1 raised outer, 2 sunken
// outer, 4 raised inner, 8 sunken inner; 0 none) around a rectangle.
void drawSystemEdge(QPainter &p, const QRect &r, int kind);
// Rounding to the nearest integer, halves to even.
int roundHalfEven(double v);

namespace SmallControls {
constexpr qint64 kButtonFace = -2147483633;  // system button face
constexpr qint64 kButtonText = -2147483630;  // system button text
QFont turkishFont(const QString &family, double points);
void fillBack(QWidget *w, qint64 colour);
void setTextColour(QLabel *l, qint64 colour);
}  // namespace SmallControls
