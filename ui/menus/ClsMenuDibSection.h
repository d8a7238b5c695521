#pragma once
// The popup menu's 24-bit bitmap with pixel effects (fade, lighten, noise),
// used to make the faded and lightened copies of a background picture.
// Pixels are blue, green, red; rows are padded to a multiple of 4 bytes and
// addressed bottom-up (memory row 0 is the picture's bottom row).

#include "ui/menus/DibSurface.h"

class ClsMenuDibSection : public DibSurface
{
public:
    [[nodiscard]] bool CreateFromPicture(const QImage &picture);
    void Fade(int amount);
    void Lighten(int amount);
    void LoadPictureBlt(const QImage &source, int srcLeft, int srcTop, int width, int height,
                        qint32 rop = 0xCC0020);
    void PaintPicture(QPainter &dest, int left, int top, int width, int height, int srcLeft,
                      int srcTop, qint32 rop = 0xCC0020) const;
    [[nodiscard]] bool CopyToClipboard(bool asDib);
};
