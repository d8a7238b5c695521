// Builds the default theme package from data/theme: the colour text as it
// stands, and for each module prefix the window skin drawn with the colours
// of skin.txt, the skin measures and the menu icon strip; then the grid
// pictures. Usage: quxor_theme_build <data/theme folder> <output package>.

#include "common/formats/ClsPackage.h"
#include "ui/forms/SkinSlices.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <cstdio>

namespace {

// Reads lines of the form name=r,g,b into a map, so "Plate = 10, 20, 30" gives Plate the colour
// (10, 20, 30). Blank lines, lines starting with # and lines without exactly three parts are
// passed over. If a name occurs twice, the later line wins. A file that cannot be opened gives an
// empty map.
QHash<QString, QColor> readSkin(const QString &path)
{
    QHash<QString, QColor> c;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return c;
    for (const QString &raw : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        // Trimming also removes the carriage return of files with Windows line ends.
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QString name = line.section(QLatin1Char('='), 0, 0).trimmed();
        const QStringList rgb = line.section(QLatin1Char('='), 1).split(QLatin1Char(','));
        if (rgb.size() == 3)
            c.insert(name, QColor(rgb[0].trimmed().toInt(), rgb[1].trimmed().toInt(), rgb[2].trimmed().toInt()));
    }
    return c;
}

QByteArray encode(const QImage &img, const char *format)
{
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    // Quality 100 matters for the JPEG strip: stronger compression would smear the red that stands
    // for transparent.
    img.save(&b, format, 100);
    return bytes;
}

// Draws the skin as one picture with two rows of slices, row 1 below row 0. Where a slice lies
// comes from SkinSlices; its look comes from the colour map. Title and status colours are looked
// up per row by a name ending in the row number, the others are shared by both rows. Backgrounds
// go in first and details on top, so the order of the blocks matters.
QImage drawSkin(const QHash<QString, QColor> &c, const QString &plate)
{
    SkinSlices s;
    // The same measures text goes into the package beside the picture. Both have to come from one
    // source, or a reader would cut the picture in the wrong places.
    s.parse(SkinSlices::builtInMeasures());
    // Slice 9 sets the row height, so no slice may be taller, or row 0 would run into row 1.
    const int th = s.h(9);
    // The right edge of the last slice is taken as the width, which needs the slices to be laid
    // out from left to right.
    const int width = s.slice(s.count() - 1).x() + s.w(s.count() - 1);
    QImage img(width, 2 * th, QImage::Format_RGB32);
    img.fill(QColor(60, 60, 60));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    for (int r = 0; r < 2; ++r) {
        const int y0 = r * th;
        const QString row = QString::number(r);
        // Fills slice i of the current row from top to bottom. It captures y0 by reference, so it
        // has to be defined inside the row loop.
        auto grad = [&](int i, const QColor &top, const QColor &bottom) {
            const QRect rc(s.slice(i).x(), y0, s.w(i), s.h(i));
            QLinearGradient g(rc.topLeft(), rc.bottomLeft());
            g.setColorAt(0, top);
            g.setColorAt(1, bottom);
            p.fillRect(rc, g);
        };
        const QColor tTop = c.value(QStringLiteral("TitleTop") + row), tBottom = c.value(QStringLiteral("TitleBottom") + row);
        // Slices 6 to 8 and 10 to 21 are not in these lists because the button code below fills
        // them before drawing on them. Slices 26 and 27 get plain black and white instead of a
        // gradient.
        for (int i : {0, 1, 2, 3, 4, 5, 9, 22, 23, 29})
            grad(i, tTop, tBottom);
        for (int i : {24, 25, 28, 30})
            grad(i, c.value(QStringLiteral("StatusTop") + row), c.value(QStringLiteral("StatusBottom") + row));
        {
            const QRect rc(s.slice(25).x(), y0, s.w(25), s.h(25));
            p.setPen(QColor(220, 220, 220));
            // Draws a corner grip of diagonals that grow by 4 pixels: k = 0 is a single dot, k = 1
            // spans 4 pixels and k = 2 spans 8.
            for (int k = 0; k < 3; ++k)
                p.drawLine(rc.right() - 2 - 4 * k, rc.bottom() - 2, rc.right() - 2, rc.bottom() - 2 - 4 * k);
        }
        {
            const QRect rc(s.slice(30).x(), y0, s.w(30), s.h(30));
            p.setPen(c.value(QStringLiteral("Plate")));
            QFont f(QStringLiteral("DejaVu Sans"));
            f.setBold(true);
            // A pixel size, unlike a point size, keeps the lettering the same whatever the screen
            // resolution, so it fits the fixed slice.
            f.setPixelSize(12);
            p.setFont(f);
            p.drawText(rc, Qt::AlignCenter, plate);
        }
        {
            // Slices 26 and 27 form a picture and its mask: the emblem on black, and the same
            // ellipse in black on white. Change the shape in both or they no longer match.
            const QRect img26(s.slice(26).x(), y0, s.w(26), s.h(26));
            const QRect img27(s.slice(27).x(), y0, s.w(27), s.h(27));
            p.fillRect(img26, Qt::black);
            p.fillRect(img27, Qt::white);
            p.setPen(Qt::NoPen);
            p.setBrush(c.value(QStringLiteral("Emblem")));
            p.drawEllipse(img26.adjusted(7, 8, -7, -8));
            p.setBrush(Qt::black);
            p.drawEllipse(img27.adjusted(7, 8, -7, -8));
        }
        auto faceColor = [&](int look) {
            return look == 0 ? c.value(QStringLiteral("Button"))
                 : look == 1 ? c.value(QStringLiteral("ButtonHover")) : c.value(QStringLiteral("ButtonPressed"));
        };
        // Draws one title button into slice i: look 0 is normal, 1 hover and 2 pressed, and glyph
        // picks the symbol. The cross (glyph 3) shares the normal face with the others but has its
        // own colour for hover and pressed.
        auto button = [&](int i, int look, int glyph) {
            const QRect rc(s.slice(i).x(), y0, s.w(i), s.h(i));
            grad(i, tTop, tBottom);
            const QRect face(rc.x() + 1, rc.y() + 5, 18, 16);
            p.setBrush(glyph == 3 && look > 0 ? c.value(QStringLiteral("ButtonClose")) : faceColor(look));
            p.setPen(QColor(200, 210, 230));
            p.drawRoundedRect(face.adjusted(0, 0, -1, -1), 3, 3);
            p.setPen(QPen(c.value(QStringLiteral("Glyph")), 1.6));
            p.setBrush(Qt::NoBrush);
            // The face of 18 by 16 shrinks to a square of 8 by 8 for the symbol.
            const QRectF g = QRectF(face).adjusted(5, 4, -5, -4);
            switch (glyph) {
            case 0: p.drawLine(g.bottomLeft(), g.bottomRight()); break;
            case 1: p.drawRect(g.adjusted(0, 1, 0, 0)); break;
            // Two squares of 6 by 6, shifted against each other by 2 pixels, for the overlapping
            // windows symbol.
            case 2: p.drawRect(g.adjusted(2, 0, 0, -2)); p.drawRect(g.adjusted(0, 2, -2, 0)); break;
            case 3: p.drawLine(g.topLeft(), g.bottomRight()); p.drawLine(g.topRight(), g.bottomLeft()); break;
            default: break;
            }
        };
        // Three neighbouring slices hold the three looks of one button, so look 2 fills 12, 15, 18
        // and 21. The glyph numbers do not follow the slice order: 13 to 15 take glyph 2, 16 to 18
        // glyph 1.
        for (int look = 0; look < 3; ++look) {
            button(10 + look, look, 0);
            button(13 + look, look, 2);
            button(16 + look, look, 1);
            button(19 + look, look, 3);
            const int i = 6 + look;
            const QRect rc(s.slice(i).x(), y0, s.w(i), s.h(i));
            grad(i, tTop, tBottom);
            const QRect face(rc.x() + 5, rc.y() + 5, 24, 20);
            // The brush has to be set again, since button() leaves the painter without one.
            p.setBrush(faceColor(look));
            p.setPen(QColor(200, 210, 230));
            p.drawRoundedRect(face, 3, 3);
            p.setPen(QPen(c.value(QStringLiteral("Glyph")), 2));
            for (int k = 0; k < 3; ++k)
                p.drawLine(face.x() + 6, face.y() + 6 + 4 * k, face.right() - 6, face.y() + 6 + 4 * k);
        }
        {
            // Comes after the gradients because slice 29 already has its title background, and
            // this mark goes on top.
            const QRect rc(s.slice(29).x(), y0, s.w(29), s.h(29));
            p.setPen(Qt::NoPen);
            p.setBrush(c.value(QStringLiteral("Emblem")));
            p.drawRoundedRect(QRect(rc.x() + 8, rc.y() + 7, 18, 18), 4, 4);
        }
    }
    // The painter must let go of the image before it is returned and encoded.
    p.end();
    return img;
}

// Sixteen simple menu icons on pure red (the transparent colour).
QImage drawMenuIcons()
{
    const int n = 16, side = 16;
    QImage img(n * side, side, QImage::Format_RGB32);
    img.fill(QColor(255, 0, 0));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colours[] = {QColor(52, 101, 164), QColor(78, 154, 6), QColor(196, 160, 0), QColor(117, 80, 123),
                              QColor(206, 92, 0), QColor(32, 74, 135)};
    for (int i = 0; i < n; ++i) {
        // A margin of 2 pixels on each side keeps outlines and smoothed edges out of the
        // neighbouring icon's cell.
        const QRect rc(i * side + 2, 2, side - 4, side - 4);
        p.setPen(QPen(QColor(30, 30, 30), 1));
        // Colours repeat after 6 icons and shapes after 3, so icon 6 looks just like icon 0.
        p.setBrush(colours[i % 6]);
        if (i % 3 == 0)
            p.drawRoundedRect(rc, 2, 2);
        else if (i % 3 == 1)
            p.drawEllipse(rc);
        else
            p.drawPolygon(QPolygon({QPoint(rc.left(), rc.bottom()), QPoint(rc.center().x(), rc.top()),
                                    QPoint(rc.right(), rc.bottom())}));
    }
    p.end();
    return img;
}

// Draws one 16 by 16 grid picture on a magenta ground. Kind 0 is a red cross, 1 a green tick, 2 a
// grey circle and 3 a grey square.
QImage gridPicture(int kind)
{
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(QColor(255, 0, 255));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    switch (kind) {
    case 0: p.setPen(QPen(QColor(190, 30, 30), 2)); p.drawLine(4, 4, 12, 12); p.drawLine(12, 4, 4, 12); break;
    case 1: p.setPen(QPen(QColor(30, 140, 30), 2)); p.drawLine(3, 8, 7, 12); p.drawLine(7, 12, 13, 4); break;
    case 2: p.setPen(QColor(90, 90, 90)); p.setBrush(QColor(220, 220, 220)); p.drawEllipse(3, 3, 10, 10); break;
    case 3: p.setPen(QColor(90, 90, 90)); p.setBrush(QColor(220, 220, 220)); p.drawRect(3, 3, 10, 10); break;
    default: p.setPen(QColor(20, 60, 120)); p.setBrush(QColor(80 + 30 * kind, 130, 200)); p.drawRect(3, 3, 10, 10); break;
    }
    p.end();
    return img;
}

}  // namespace

int main(int argc, char **argv)
{
    // Must come before the application object, which picks its platform plugin while it is
    // constructed. Offscreen lets the tool run on a build machine without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: quxor_theme_build <theme folder> <package>\n");
        // A wrong call returns 2, while a missing colour file or a failed build returns 1, so a
        // build script can tell them apart.
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QFile colours(folder + QStringLiteral("/colors.txt"));
    if (!colours.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "quxor_theme_build: colors.txt missing\n");
        return 1;
    }
    const QHash<QString, QColor> skin = readSkin(folder + QStringLiteral("/skin.txt"));
    QList<ClsPackage::Item> items;
    items.append({QStringLiteral("GNL_TxtColors"), ClsPackage::KindText, colours.readAll()});
    const std::pair<const char *, const char *> modules[] = {{"MUH", "QUXOR Muhasebe"}, {"ISL", "QUXOR İşletme"},
                                                             {"SMD", "QUXOR SM Defter"}, {"PRS", "QUXOR Personel"},
                                                             {"OTO", "QUXOR Otomasyon"}, {"QXR", "QUXOR"}};
    // Encoded once, since all the modules carry the same strip.
    const QByteArray icons = encode(drawMenuIcons(), "JPEG");
    for (const auto &[prefix, plate] : modules) {
        const QString pre = QLatin1String(prefix);
        items.append({pre + QStringLiteral("_TxtCtlForm"), ClsPackage::KindText, SkinSlices::builtInMeasures().toUtf8()});
        // BMP keeps each pixel exact, which the black and white of the mask slices need. The plate
        // is read as UTF-8 because a module title holds Turkish letters.
        items.append({pre + QStringLiteral("_BmpCtlForm"), ClsPackage::KindBmp,
                      encode(drawSkin(skin, QString::fromUtf8(plate)), "BMP")});
        items.append({pre + QStringLiteral("_JpgMenuIcons"), ClsPackage::KindJpeg, icons});
    }
    const char *grid[] = {"GNL_BmpGridFalse", "GNL_BmpGridTrue", "GNL_BmpGridRenksizBilye", "GNL_BmpGridRenksizStok",
                          "MUH_BmpGridStok", "MUH_BmpGridFisFT", "MUH_BmpGridFisTF", "MUH_BmpGridFisTT",
                          "ISL_BmpGridStok"};
    // The position in the name list picks the picture, so reordering the names changes what they
    // show. The last name reuses kind 4, giving both GridStok names the same picture. The bound 9
    // has to follow the length of the list.
    for (int i = 0; i < 9; ++i)
        items.append({QLatin1String(grid[i]), ClsPackage::KindBmp, encode(gridPicture(i == 8 ? 4 : i), "BMP")});
    QString error;
    if (!ClsPackage::Build(QString::fromLocal8Bit(argv[2]), items, &error)) {
        std::fprintf(stderr, "quxor_theme_build: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
