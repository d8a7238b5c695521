#include "prs/core/MdlGrphcsEffects.h"

#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

namespace MdlGrphcsEffects {

namespace {

QImage rgb(const QImage &source) { return source.convertToFormat(QImage::Format_RGB888); }

template <typename F>
void eachPixel(QImage &img, F f)
{
    for (int y = 0; y < img.height(); ++y) {
        uchar *line = img.scanLine(y);
        for (int x = 0; x < img.width(); ++x)
            f(line + 3 * x);
    }
}

bool isBlack(const QImage &img, int x, int y)
{
    const uchar *p = img.constScanLine(y) + 3 * x;
    return p[0] == 0 && p[1] == 0 && p[2] == 0;
}

}  // namespace

int gDibStride(int width) { return ((width * 24 + 31) / 32 * 32) / 8; }

QByteArray gDibBytes(const QImage &picture)
{
    const QImage img = rgb(picture);
    const int stride = gDibStride(img.width());
    QByteArray out(stride * img.height(), '\0');
    for (int y = 0; y < img.height(); ++y) {
        const uchar *line = img.constScanLine(y);
        char *row = out.data() + y * stride;
        for (int x = 0; x < img.width(); ++x) {
            row[3 * x] = char(line[3 * x + 2]);
            row[3 * x + 1] = char(line[3 * x + 1]);
            row[3 * x + 2] = char(line[3 * x]);
        }
    }
    return out;
}

QColor gColorOf(qint64 value)
{
    return QColor(int(value & 255), int((value & 65535) / 256), int((value / 65536) & 255));
}

void gGrayScale(const QImage &source, QImage &target)
{
    QImage img = rgb(source);
    eachPixel(img, [](uchar *p) {
        const uchar g = uchar((p[0] * 77 + p[1] * 152 + p[2] * 28) / 256);
        p[0] = p[1] = p[2] = g;
    });
    target = img;
}

void gRemoveSpeckles(const QImage &source, QImage &target)
{
    const QImage in = rgb(source);
    QImage out = in;
    for (int y = 1; y + 1 < in.height(); ++y)
        for (int x = 1; x + 1 < in.width(); ++x)
            if (isBlack(in, x, y) && !isBlack(in, x - 1, y) && !isBlack(in, x + 1, y) && !isBlack(in, x, y - 1) &&
                !isBlack(in, x, y + 1)) {
                uchar *p = out.scanLine(y) + 3 * x;
                p[0] = p[1] = p[2] = 255;
            }
    target = out;
}

void gColorReplace(const QImage &source, QImage &target, qint64 oldColour, qint64 newColour)
{
    QImage img = rgb(source);
    const QColor from = gColorOf(oldColour), to = gColorOf(newColour);
    eachPixel(img, [&](uchar *p) {
        if (p[0] == from.red() && p[1] == from.green() && p[2] == from.blue()) {
            p[0] = uchar(to.red());
            p[1] = uchar(to.green());
            p[2] = uchar(to.blue());
        }
    });
    target = img;
}

void gShadow(const QImage &source, QImage &target, int x, int y, qint64 colour)
{
    const QImage in = rgb(source);
    if (in.isNull()) {
        target = in;
        return;
    }
    const QRgb clear = in.pixel(0, 0);
    const QColor shade = gColorOf(colour);
    QImage out(in.size(), QImage::Format_RGB888);
    out.fill(QColor(clear));
    auto draw = [&](int dx, int dy, bool asShadow) {
        for (int sy = 0; sy < in.height(); ++sy)
            for (int sx = 0; sx < in.width(); ++sx) {
                const int tx = sx + dx, ty = sy + dy;
                if (tx < 0 || ty < 0 || tx >= out.width() || ty >= out.height() || in.pixel(sx, sy) == clear)
                    continue;
                out.setPixel(tx, ty, asShadow ? shade.rgb() : in.pixel(sx, sy));
            }
    };
    draw(x, y, true);
    draw(0, 0, false);
    target = out;
}

void gBrightness(const QImage &source, QImage &target, int amount)
{
    QImage img = rgb(source);
    eachPixel(img, [&](uchar *p) {
        for (int c = 0; c < 3; ++c)
            p[c] = uchar(std::clamp(int(p[c]) + amount, 0, 255));
    });
    target = img;
}

void gRotate(QImage &target, const QImage &source, double degrees, int x, int y, const QColor &background)
{
    const QImage in = rgb(source);
    const int side = std::max(in.width(), in.height());
    QImage square(side, side, QImage::Format_RGB888);
    square.fill(background);
    {
        QPainter p(&square);
        p.drawImage(0, 0, in);
    }
    const double a = degrees * 0.0174532925199433, c = std::cos(a), s = std::sin(a);
    const double w = side, h = side;
    QImage out(side, side, QImage::Format_RGB888);
    out.fill(background);
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j) {
            const long sx = std::lround((j - w / 2) * c - (i - h / 2) * s + w / 2);
            const long sy = std::lround((j - w / 2) * s + (i - h / 2) * c + h / 2);
            const int tx = x + j, ty = y + i;
            if (sx < 0 || sy < 0 || sx >= side || sy >= side || tx < 0 || ty < 0 || tx >= side || ty >= side)
                continue;
            out.setPixel(tx, ty, square.pixel(int(sx), int(sy)));
        }
    target = out;
}

}  // namespace MdlGrphcsEffects
