/*
 * Keeps one RGB32 image that is replaced when a larger width or height is asked for, and draws
 * pictures into its top left corner.
 */
#include "ui/menus/ClsMenuMemDC.h"

#include "common/helpers/mdlTracing.h"

#include <QtGui/QPainter>

void ClsMenuMemDC::pCreate(int width, int height)
{
    QX_TRACE("ClsMenuMemDC", "pCreate");
    image_ = QImage();
    if (width > 0 && height > 0)
        image_ = QImage(width, height, QImage::Format_RGB32);
}

void ClsMenuMemDC::setWidth(int w)
{
    // A height of at least 1 keeps pCreate from leaving the image null. From empty, 100 by 50 goes
    // through 100 by 1.
    if (w > Width())
        pCreate(w, std::max(Height(), 1));
}

void ClsMenuMemDC::setHeight(int h)
{
    if (h > Height())
        pCreate(std::max(Width(), 1), h);
}

void ClsMenuMemDC::CreateFromPicture(const QImage &picture)
{
    QX_TRACE("ClsMenuMemDC", "CreateFromPicture");
    setWidth(picture.width());
    setHeight(picture.height());
    if (image_.isNull() || picture.isNull())
        return;
    // On a larger surface, pixels outside the picture keep their earlier content.
    QPainter p(&image_);
    p.drawImage(QPoint(0, 0), picture);
}
