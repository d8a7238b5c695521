/*
 * Paints two-colour dotted areas, either as one filled block or as four strips forming a frame.
 * Rectangle does its drawing through DrawLine, which takes the pattern's alignment from the stored
 * origin.
 */
#include "ui/menus/ClsMenuDottedBrush.h"

#include "common/helpers/mdlTracing.h"
#include "ui/menus/MdlMenuDeclares.h"

#include <QtGui/QBitmap>
#include <QtGui/QPainter>

// Afterwards isCreated is true, because a brush made from a bitmap has a style other than NoBrush.
void ClsMenuDottedBrush::Create()
{
    QX_TRACE("ClsMenuDottedBrush", "Create");
    Destroy();
    // Rows alternate 0x5555 and 0xAAAA: a one-pixel checkerboard.
    QImage pattern(16, 8, QImage::Format_Mono);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            pattern.setPixel(x, y, ((x + y) & 1) ? 1 : 0);
    brush_ = QBrush(QBitmap::fromImage(pattern));
}

void ClsMenuDottedBrush::DrawLine(QPainter &p, int x, int y, int width, int height,
                                  qint32 backColour, qint32 foreColour) const
{
    const QColor back = backColour == -1 ? p.background().color() : MdlMenuDeclares::toQColor(backColour);
    const QColor fore = foreColour == -1 ? p.pen().color() : MdlMenuDeclares::toQColor(foreColour);
    p.save();
    // The solid background must come first: the dense pattern covers only half the pixels and lets
    // it show through the gaps.
    p.fillRect(QRect(x, y, width, height), back);
    QBrush b(fore, Qt::Dense4Pattern);
    // Must follow save, so that restore gives the painter its own origin back. SetBrushOrigin
    // keeps each coordinate within 0..7; x = 3 is stored as 5.
    p.setBrushOrigin(origin_);
    p.fillRect(QRect(x, y, width, height), b);
    p.restore();
}

// A fill ignores lineSize. In a frame the right and bottom strips start at x + width and y +
// height: for x = 10 and width = 20, the right strip starts at column 30, while a fill ends at 29.
void ClsMenuDottedBrush::Rectangle(QPainter &p, int x, int y, int width, int height, int lineSize,
                                   bool fill, qint32 backColour, qint32 foreColour) const
{
    if (fill) {
        DrawLine(p, x, y, width, height, backColour, foreColour);
        return;
    }
    DrawLine(p, x, y, width, lineSize, backColour, foreColour);
    DrawLine(p, x + width, y, lineSize, height, backColour, foreColour);
    DrawLine(p, x, y + height, width, lineSize, backColour, foreColour);
    DrawLine(p, x, y, lineSize, height, backColour, foreColour);
}
