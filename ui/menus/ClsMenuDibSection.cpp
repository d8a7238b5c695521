/*
 * Fills the base surface from a picture, changes its pixels in place, and paints it or puts it on
 * the clipboard. Fade and Lighten work on whatever the surface holds, so a picture has to be
 * loaded first, and repeated calls build on each other.
 */
#include "ui/menus/ClsMenuDibSection.h"

#include "common/helpers/MessageSeam.h"
#include "ui/menus/MdlMenuDeclares.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>

bool ClsMenuDibSection::CreateFromPicture(const QImage &picture)
{
    if (picture.isNull() || !Create(picture.width(), picture.height()))
        return false;
    LoadPictureBlt(picture, 0, 0, picture.width(), picture.height());
    return true;
}

// Scales each colour byte by amount / 255: 255 changes nothing, 0 gives black, and 128 turns 200
// into 25600 / 255 = 100. The loop stops at 3 * width_, leaving the row padding alone.
void ClsMenuDibSection::Fade(int amount)
{
    // Amounts outside 0..255 would not fit a byte; they are held to it.
    amount = std::clamp(amount, 0, 255);
    for (int y = 0; y < height_; ++y) {
        uchar *row = dibRow(y);
        for (int x = 0; x < 3 * width_; ++x)
            row[x] = uchar(amount * row[x] / 255);
    }
}

// Treats amount as a percentage: 20 multiplies lightness by 1.2, so 0.5 becomes 0.6, and a
// negative amount darkens. Black stays black, since its lightness is zero.
void ClsMenuDibSection::Lighten(int amount)
{
    const float factor = 1.0f + float(amount) / 100.0f;
    for (int y = 0; y < height_; ++y) {
        uchar *row = dibRow(y);
        for (int x = 0; x < width_; ++x) {
            uchar *px = row + 3 * x;
            float h = 0, s = 0, l = 0;
            // Pixels are stored blue first, hence the reversed indexes here and when writing back.
            MdlMenuDeclares::RGBToHLS(px[2], px[1], px[0], h, s, l);
            l = std::min(1.0f, l * factor);
            int r = 0, g = 0, b = 0;
            MdlMenuDeclares::HLSToRGB(h, s, l, r, g, b);
            px[0] = uchar(b);
            px[1] = uchar(g);
            px[2] = uchar(r);
        }
    }
}

void ClsMenuDibSection::LoadPictureBlt(const QImage &source, int srcLeft, int srcTop, int width,
                                       int height, qint32 rop)
{
    blitFrom(source, srcLeft, srcTop, width, height, rasterMode(rop), 0, 0);
}

void ClsMenuDibSection::PaintPicture(QPainter &dest, int left, int top, int width, int height,
                                     int srcLeft, int srcTop, qint32 rop) const
{
    paintTo(dest, left, top, width, height, srcLeft, srcTop, rasterMode(rop));
}

// Asking for a DIB only shows a message and returns false, leaving the clipboard alone. An empty
// surface also returns false, but silently.
bool ClsMenuDibSection::CopyToClipboard(bool asDib)
{
    if (asDib) {
        qx::showMessage(QStringLiteral("I don't know how to put a DIB on the clipboard! Copy as bitmap instead!!!"),
                        QString(), qx::MsgOk, qx::IconNone);
        return false;
    }
    QClipboard *cb = QGuiApplication::clipboard();
    if (!cb || image_.isNull())
        return false;
    cb->setImage(toImage());
    return true;
}
