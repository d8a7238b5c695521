#pragma once
// Reads a four-digit number from a small picture by comparing each character
// cell with stored digit pictures: four sets of the digits 0…9 and a one-pixel
// blank column that separates the cells.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <array>

namespace MdlOcrImp {

// The pictures the templates come from: imgNum[set][digit], and the blank column.
struct TemplatePictures {
    std::array<std::array<QImage, 10>, 4> imgNum;
    QImage imgSpc;
};

struct Templates {
    std::array<std::array<QByteArray, 10>, 4> digits;
    QByteArray blank;
    int depth = 0;  // the screen's colour depth: 16, 24, 32 or 0 (nothing matches)
};

// 65536 colours → 16, 16777216 → 24, 4294967296 → 32, anything else 0.
int puColourDepth(qint64 colours);
// The depth of the primary screen; 0 without one.
int puScreenDepth();

Templates puOcrTemplatesLoad(const TemplatePictures &form, int depth);
Templates puOcrTemplatesLoad(const TemplatePictures &form);

// The four characters read ("?" for a cell no template matches). `work` and
// `second` receive the pictures of the steps, as the picture boxes did.
QString puOcrRecognize(const Templates &templates, const QImage &source, QImage *work = nullptr,
                       QImage *second = nullptr, const QColor &background = QColor(240, 240, 240));

// The two steps of the outside picture component: grey below 100 becomes
// black, the rest the background colour; and a cut of a rectangle, the part
// outside the picture filled with the background.
QImage puThreshold(const QImage &grey, const QColor &background);
QImage puCut(const QImage &picture, int x, int y, int width, int height, const QColor &background);

}  // namespace MdlOcrImp
