#pragma once
// Pixel effects on 24-bit pictures (blue, green, red bytes a pixel; rows
// padded to four bytes): grey, speckle removal, colour replacement, shadow,
// brightness and rotation. Colours are numbers as the settings keep them:
// red in the lowest byte, then green, then blue.

#include <QtCore/QByteArray>
#include <QtGui/QColor>
#include <QtGui/QImage>

namespace MdlGrphcsEffects {

// The bytes of one row of a 24-bit picture `width` pixels wide.
int gDibStride(int width);
// The picture's 24-bit rows, top row first, each padded to gDibStride.
QByteArray gDibBytes(const QImage &picture);
QColor gColorOf(qint64 value);

void gGrayScale(const QImage &source, QImage &target);
void gRemoveSpeckles(const QImage &source, QImage &target);
void gColorReplace(const QImage &source, QImage &target, qint64 oldColour, qint64 newColour);
void gShadow(const QImage &source, QImage &target, int x, int y, qint64 colour);
// Adds the amount to each colour byte, kept within 0…255.
void gBrightness(const QImage &source, QImage &target, int amount);
// The source made square by its larger side (the new part `background`), then
// each target pixel (j, i) takes the source pixel the angle maps it to, drawn
// at (x + j, y + i); pixels that map outside the source stay the background.
void gRotate(QImage &target, const QImage &source, double degrees, int x, int y, const QColor &background = Qt::white);

}  // namespace MdlGrphcsEffects
