/*
 * Manages a blue-green-red pixel image together with its width and height, which Create sets and
 * ClearUp resets as a unit. Until Create succeeds, the blits return at once and RandomiseBits has
 * no rows to visit. blitFrom draws into the surface and paintTo draws from it, both in a Qt
 * composition mode that rasterMode can supply.
 */
#include "ui/menus/DibSurface.h"

#include <QtCore/QRandomGenerator>
#include <QtCore/QTime>
#include <cmath>

void DibSurface::ClearUp()
{
    image_ = QImage();
    width_ = height_ = 0;
}

// The old surface is gone even when this returns false. New pixels are uninitialised, so they must
// be painted before they are shown.
bool DibSurface::Create(int width, int height)
{
    ClearUp();
    if (width <= 0 || height <= 0)
        return false;
    QImage img(width, height, QImage::Format_BGR888);
    if (img.isNull())
        return false;
    image_ = img;
    width_ = width;
    height_ = height;
    return true;
}

// Seeded from the time of day in milliseconds. Colour mode leaves blue at 0 and varies green and
// red; grey mode writes one value to all three bytes.
void DibSurface::RandomiseBits(bool grey)
{
    QRandomGenerator rng(quint32(QTime::currentTime().msecsSinceStartOfDay()));
    for (int y = 0; y < height_; ++y) {
        uchar *row = dibRow(y);
        for (int x = 0; x < width_; ++x) {
            uchar *px = row + 3 * x;
            if (grey) {
                const uchar v = uchar(std::nearbyint(rng.generateDouble() * 255.0));
                px[0] = px[1] = px[2] = v;
            } else {
                px[0] = 0;
                px[1] = uchar(std::nearbyint(rng.generateDouble() * 255.0));
                px[2] = uchar(std::nearbyint(rng.generateDouble() * 255.0));
            }
        }
    }
}

QImage DibSurface::toImage() const
{
    return image_.convertToFormat(QImage::Format_RGB32);
}

QPainter::CompositionMode DibSurface::rasterMode(qint32 rop)
{
    switch (quint32(rop)) {
    case 0x8800C6u: return QPainter::RasterOp_SourceAndDestination;
    case 0xEE0086u: return QPainter::RasterOp_SourceOrDestination;
    case 0x660046u: return QPainter::RasterOp_SourceXorDestination;
    // SRCCOPY and any unlisted code come out as a plain copy.
    default: return QPainter::CompositionMode_Source;
    }
}

void DibSurface::blitFrom(const QImage &source, int srcLeft, int srcTop, int width, int height,
                          QPainter::CompositionMode mode, int destLeft, int destTop)
{
    if (image_.isNull() || source.isNull())
        return;
    if (width < 0)
        width = width_;
    if (height < 0)
        height = height_;
    QPainter p(&image_);
    p.setCompositionMode(mode);
    p.drawImage(QPoint(destLeft, destTop), source, QRect(srcLeft, srcTop, width, height));
}

void DibSurface::paintTo(QPainter &dest, int left, int top, int width, int height, int srcLeft, int srcTop,
                         QPainter::CompositionMode mode) const
{
    if (image_.isNull())
        return;
    if (width < 0)
        width = width_;
    if (height < 0)
        height = height_;
    // Saved and restored so that the caller's painter keeps its own composition mode.
    dest.save();
    dest.setCompositionMode(mode);
    dest.drawImage(QPoint(left, top), image_, QRect(srcLeft, srcTop, width, height));
    dest.restore();
}
