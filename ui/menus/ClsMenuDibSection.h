#pragma once
// The popup menu's 24-bit bitmap with pixel effects (fade, lighten, noise),
// used to make the faded and lightened copies of a background picture.
// Pixels are blue, green, red; rows are padded to a multiple of 4 bytes and
// addressed bottom-up (memory row 0 is the picture's bottom row).

#include <QtGui/QImage>

class QPainter;

class ClsMenuDibSection
{
public:
    int BytesPerScanLine() const { return (3 * width_ + 3) & ~3; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool isCreated() const { return !image_.isNull(); }
    // The drawing surface; null when nothing is created.
    QImage *hdc() { return image_.isNull() ? nullptr : &image_; }
    // Memory row `row` (bottom-up) of the pixels.
    uchar *dibRow(int row) { return image_.scanLine(height_ - 1 - row); }
    const uchar *dibRow(int row) const { return image_.constScanLine(height_ - 1 - row); }

    void ClearUp();
    bool Create(int width, int height);
    bool CreateFromPicture(const QImage &picture);
    void Fade(int amount);
    void Lighten(int amount);
    void LoadPictureBlt(const QImage &source, int srcLeft, int srcTop, int width, int height,
                        qint32 rop = 0xCC0020);
    void PaintPicture(QPainter &dest, int left, int top, int width, int height, int srcLeft,
                      int srcTop, qint32 rop = 0xCC0020) const;
    void RandomiseBits(bool grey);
    bool CopyToClipboard(bool asDib);
    QImage toImage() const;

private:
    QImage image_;
    int width_ = 0;
    int height_ = 0;
};
