#include "ui/menus/ClsMenuDibSection.h"

#include "common/helpers/MessageSeam.h"
#include "ui/menus/MdlMenuDeclares.h"

#include <QtCore/QRandomGenerator>
#include <QtCore/QTime>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>

namespace {

QPainter::CompositionMode mdibRasterMode(qint32 rop)
{
    switch (quint32(rop)) {
    case 0x8800C6u: return QPainter::RasterOp_SourceAndDestination;
    case 0xEE0086u: return QPainter::RasterOp_SourceOrDestination;
    case 0x660046u: return QPainter::RasterOp_SourceXorDestination;
    default: return QPainter::CompositionMode_Source;
    }
}

}  // namespace

void ClsMenuDibSection::ClearUp()
{
    image_ = QImage();
    width_ = height_ = 0;
}

bool ClsMenuDibSection::Create(int width, int height)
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

bool ClsMenuDibSection::CreateFromPicture(const QImage &picture)
{
    if (picture.isNull() || !Create(picture.width(), picture.height()))
        return false;
    LoadPictureBlt(picture, 0, 0, picture.width(), picture.height());
    return true;
}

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

void ClsMenuDibSection::Lighten(int amount)
{
    const float factor = 1.0f + float(amount) / 100.0f;
    for (int y = 0; y < height_; ++y) {
        uchar *row = dibRow(y);
        for (int x = 0; x < width_; ++x) {
            uchar *px = row + 3 * x;
            float h = 0, s = 0, l = 0;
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
    if (image_.isNull() || source.isNull())
        return;
    if (width < 0)
        width = width_;
    if (height < 0)
        height = height_;
    QPainter p(&image_);
    p.setCompositionMode(mdibRasterMode(rop));
    p.drawImage(QPoint(0, 0), source, QRect(srcLeft, srcTop, width, height));
}

void ClsMenuDibSection::PaintPicture(QPainter &dest, int left, int top, int width, int height,
                                     int srcLeft, int srcTop, qint32 rop) const
{
    if (image_.isNull())
        return;
    if (width < 0)
        width = width_;
    if (height < 0)
        height = height_;
    dest.save();
    dest.setCompositionMode(mdibRasterMode(rop));
    dest.drawImage(QPoint(left, top), image_, QRect(srcLeft, srcTop, width, height));
    dest.restore();
}

void ClsMenuDibSection::RandomiseBits(bool grey)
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

QImage ClsMenuDibSection::toImage() const
{
    return image_.convertToFormat(QImage::Format_RGB32);
}
