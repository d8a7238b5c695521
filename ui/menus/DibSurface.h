#pragma once
// The 24-bit surface both bitmap classes stand on: pixels blue, green, red;
// rows padded to a multiple of 4 bytes and addressed bottom-up (memory row 0
// is the picture's bottom row). Untraced, as the menu's own bitmap must be.

#include <QtGui/QImage>
#include <QtGui/QPainter>

class DibSurface
{
public:
    static constexpr qint32 SRCCOPY = 0xCC0020;

    int BytesPerScanLine() const { return (3 * width_ + 3) & ~3; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool isCreated() const { return !image_.isNull(); }
    // The drawing surface; null when nothing is created.
    QImage *hdc() { return image_.isNull() ? nullptr : &image_; }
    const QImage *hdc() const { return image_.isNull() ? nullptr : &image_; }
    // Memory row `row` (bottom-up) of the pixels.
    uchar *dibRow(int row) { return image_.scanLine(height_ - 1 - row); }
    const uchar *dibRow(int row) const { return image_.constScanLine(height_ - 1 - row); }

    void ClearUp();
    [[nodiscard]] bool Create(int width, int height);
    void RandomiseBits(bool grey);
    QImage toImage() const;

    // The raster operations the callers use (copy, and, or, xor) as Qt modes.
    static QPainter::CompositionMode rasterMode(qint32 rop);

protected:
    // A negative width or height means the surface's own.
    void blitFrom(const QImage &source, int srcLeft, int srcTop, int width, int height,
                  QPainter::CompositionMode mode, int destLeft, int destTop);
    void paintTo(QPainter &dest, int left, int top, int width, int height, int srcLeft, int srcTop,
                 QPainter::CompositionMode mode) const;

    QImage image_;
    int width_ = 0;
    int height_ = 0;
};
