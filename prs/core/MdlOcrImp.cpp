#include "prs/core/MdlOcrImp.h"

#include "prs/core/MdlGrphcsEffects.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QScreen>

namespace MdlOcrImp {

namespace {

constexpr int kCellHeight = 22;
constexpr int kWorkWidth = 100;

// The comparison the templates were made for: byte texts widened (24, 32) or
// narrowed (16) as the depth says; with depth 0 nothing is equal.
bool sameBytes(const QByteArray &a, const QByteArray &b, int depth)
{
    if (depth == 24 || depth == 32)
        return a == b;
    if (depth != 16)
        return false;
    auto narrow = [](const QByteArray &bytes) {
        QByteArray out;
        for (int i = 0; i + 1 < bytes.size(); i += 2) {
            const int unit = uchar(bytes[i]) | (uchar(bytes[i + 1]) << 8);
            out.append(unit < 256 ? char(unit) : '?');
        }
        return out;
    };
    return narrow(a) == narrow(b);
}

QByteArray column(const QImage &picture, int x)
{
    return MdlGrphcsEffects::gDibBytes(picture.copy(x, 0, 1, std::min(kCellHeight, picture.height())));
}

}  // namespace

int puColourDepth(qint64 colours)
{
    switch (colours) {
    case 65536: return 16;
    case 16777216: return 24;
    case 4294967296LL: return 32;
    default: return 0;
    }
}

int puScreenDepth()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()) || !QGuiApplication::primaryScreen())
        return 0;
    return puColourDepth(qint64(1) << QGuiApplication::primaryScreen()->depth());
}

Templates puOcrTemplatesLoad(const TemplatePictures &form, int depth)
{
    Templates t;
    for (int set = 0; set < 4; ++set)
        for (int d = 0; d < 10; ++d)
            t.digits[set][d] = MdlGrphcsEffects::gDibBytes(form.imgNum[set][d]);
    t.blank = MdlGrphcsEffects::gDibBytes(form.imgSpc);
    t.depth = depth;
    return t;
}

Templates puOcrTemplatesLoad(const TemplatePictures &form) { return puOcrTemplatesLoad(form, puScreenDepth()); }

QImage puThreshold(const QImage &grey, const QColor &background)
{
    QImage img = grey.convertToFormat(QImage::Format_RGB888);
    for (int y = 0; y < img.height(); ++y) {
        uchar *p = img.scanLine(y);
        for (int x = 0; x < img.width(); ++x, p += 3) {
            const bool dark = p[0] < 100;
            p[0] = dark ? 0 : uchar(background.red());
            p[1] = dark ? 0 : uchar(background.green());
            p[2] = dark ? 0 : uchar(background.blue());
        }
    }
    return img;
}

QImage puCut(const QImage &picture, int x, int y, int width, int height, const QColor &background)
{
    QImage out(std::max(width, 0), std::max(height, 0), QImage::Format_RGB888);
    out.fill(background);
    QPainter p(&out);
    p.drawImage(QPoint(0, 0), picture.convertToFormat(QImage::Format_RGB888), QRect(x, y, width, height));
    return out;
}

QString puOcrRecognize(const Templates &templates, const QImage &source, QImage *work, QImage *second,
                       const QColor &background)
{
    QImage w = source.convertToFormat(QImage::Format_RGB888), s;
    MdlGrphcsEffects::gGrayScale(w, s);
    w = puThreshold(s, background);
    MdlGrphcsEffects::gRemoveSpeckles(w, s);
    if (work)
        *work = w;
    if (second)
        *second = s;

    QString out;
    QImage rest = s;
    for (int cell = 0; cell < 4; ++cell) {
        int start = -1, end = -1;
        for (int x = 0; x < rest.width(); ++x) {
            const bool blank = sameBytes(column(rest, x), templates.blank, templates.depth);
            if (start < 0 && !blank)
                start = x;
            else if (start >= 0 && blank) {
                end = x;
                break;
            }
        }
        if (start < 0) {
            out += u'?';
            continue;
        }
        if (end < 0)
            end = rest.width();
        const QByteArray bytes = MdlGrphcsEffects::gDibBytes(puCut(rest, start, 0, end - start, kCellHeight, background));
        QChar found = u'?';
        for (int set = 3; set >= 0 && found == u'?'; --set)
            for (int d = 0; d < 10; ++d)
                if (sameBytes(bytes, templates.digits[set][d], templates.depth)) {
                    found = QChar(u'0' + d);
                    break;
                }
        out += found;
        rest = puCut(rest, end, 0, kWorkWidth, rest.height(), background);
    }
    return out;
}

}  // namespace MdlOcrImp
