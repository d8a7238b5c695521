/*
 * Builds skin pictures and a theme text in memory, so that chrome tests need no picture or theme
 * files. Both skins take their layout from SkinSlices with the built-in measures: the slices lie
 * side by side, once in a top row for the active window and once below it for the inactive one. A
 * test passes a skin, the same measures and the colour text to CtlForm's init, then compares drawn
 * pixels or control palettes with the values set here. A colour changed here therefore changes
 * what those tests must expect.
 */
#pragma once
// Skins and theme texts for the chrome tests: an "id" skin whose slices are
// flat colours telling which slice (and row) was copied, and a drawn skin
// that looks like a real theme for the screenshots.

#include "ui/forms/ClsFormPicture.h"
#include "ui/forms/SkinSlices.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <memory>

namespace chrometest {

// Slice i of row r is filled with idColor(i, r).
inline QColor idColor(int slice, int row)
{
    // Slices 0 to 31 keep red and blue within 0 to 255; slice 19 of row 0 gives 152, 200, 103.
    // Only green differs between the rows, so one pixel tells both the slice and the row.
    return QColor(slice * 8, row == 0 ? 200 : 100, 255 - slice * 8);
}

inline std::shared_ptr<ClsFormPicture> idSkin()
{
    SkinSlices s;
    s.parse(SkinSlices::builtInMeasures());
    // The picture has to reach the right edge of the last slice, so its width is that slice's
    // start plus its own width.
    const int width = s.slice(s.count() - 1).x() + s.w(s.count() - 1);
    // Slice 9 sets the row height, 32 pixels with the built-in measures: the picture is 64 high
    // and row 1 starts at y 32.
    QImage img(width, 2 * s.h(9), QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    for (int r = 0; r < 2; ++r)
        for (int i = 0; i < s.count(); ++i)
            p.fillRect(QRect(s.slice(i).x(), r * s.h(9), s.w(i), s.h(i)), idColor(i, r));
    // QImage makes a full copy of itself while a painter is still active on it, so painting ends
    // before the image is handed on.
    p.end();
    return std::make_shared<ClsFormPicture>(img);
}

inline std::shared_ptr<ClsFormPicture> drawnSkin()
{
    SkinSlices s;
    s.parse(SkinSlices::builtInMeasures());
    const int th = s.h(9);
    const int width = s.slice(s.count() - 1).x() + s.w(s.count() - 1);
    QImage img(width, 2 * th, QImage::Format_RGB32);
    img.fill(QColor(60, 60, 60));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Pen, brush and font carry over from block to block and from row 0 into row 1, so each block
    // sets what it draws with.
    for (int r = 0; r < 2; ++r) {
        const int y0 = r * th;
        const QColor top = r == 0 ? QColor(52, 101, 164) : QColor(130, 140, 155);
        const QColor bottom = r == 0 ? QColor(22, 56, 110) : QColor(95, 104, 118);
        // Fills slice i of the current row from top to bottom. The gradient runs over the slice's
        // own height, so a lower slice still goes through both colours.
        auto fillGrad = [&](int i) {
            const QRect rc(s.slice(i).x(), y0, s.w(i), s.h(i));
            QLinearGradient g(rc.topLeft(), rc.bottomLeft());
            g.setColorAt(0, top);
            g.setColorAt(1, bottom);
            p.fillRect(rc, g);
        };
        // These slices get the plain caption gradient. Slice 29 receives its logo on top further
        // down, so it has to be filled first.
        for (int i : {0, 1, 2, 3, 4, 5, 9, 22, 23, 29})
            fillGrad(i);
        // Status bar tiles, grip and plate: light grey.
        for (int i : {24, 25, 28, 30}) {
            const QRect rc(s.slice(i).x(), y0, s.w(i), s.h(i));
            QLinearGradient g(rc.topLeft(), rc.bottomLeft());
            g.setColorAt(0, QColor(86, 120, 170));
            g.setColorAt(1, QColor(40, 70, 120));
            p.fillRect(rc, g);
        }
        {
            const QRect rc(s.slice(25).x(), y0, s.w(25), s.h(25));
            p.setPen(QColor(220, 220, 220));
            // With k = 0 both ends meet in one dot in the corner; k = 1 and 2 give diagonals
            // reaching 4 and 8 pixels from it.
            for (int k = 0; k < 3; ++k)
                p.drawLine(rc.right() - 2 - 4 * k, rc.bottom() - 2, rc.right() - 2, rc.bottom() - 2 - 4 * k);
        }
        // Plate text.
        {
            const QRect rc(s.slice(30).x(), y0, s.w(30), s.h(30));
            p.setPen(QColor(235, 235, 235));
            QFont f = p.font();
            f.setBold(true);
            f.setPixelSize(12);
            p.setFont(f);
            p.drawText(rc, Qt::AlignCenter, QStringLiteral("QUXOR Muhasebe"));
        }
        // Emblem: image (26) black outside a disc, mask (27) white outside it.
        {
            const QRect img26(s.slice(26).x(), y0, s.w(26), s.h(26));
            const QRect img27(s.slice(27).x(), y0, s.w(27), s.h(27));
            p.fillRect(img26, Qt::black);
            p.fillRect(img27, Qt::white);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(240, 180, 30));
            // The image disc and the mask's black hole use the same insets, so they coincide when
            // both slices have one size.
            p.drawEllipse(img26.adjusted(7, 8, -7, -8));
            p.setBrush(Qt::black);
            p.drawEllipse(img27.adjusted(7, 8, -7, -8));
        }
        // Buttons: normal, hover, pressed looks with their glyph.
        auto button = [&](int i, int look, int glyph) {
            const QRect rc(s.slice(i).x(), y0, s.w(i), s.h(i));
            fillGrad(i);
            // The face is 18 by 16 pixels. It is drawn one pixel smaller each way because the pen
            // adds its width to the outline.
            const QRect face(rc.x() + 1, rc.y() + 5, 18, 16);
            const QColor faceColor = look == 0 ? QColor(70, 110, 170) : look == 1 ? QColor(110, 150, 210) : QColor(30, 60, 110);
            // Only the close button changes to red, and only when hovered or pressed; idle it
            // looks like the others.
            p.setBrush(glyph == 3 && look > 0 ? QColor(200, 50, 40) : faceColor);
            p.setPen(QColor(200, 210, 230));
            p.drawRoundedRect(face.adjusted(0, 0, -1, -1), 3, 3);
            p.setPen(QPen(Qt::white, 1.6));
            const QRectF g = QRectF(face).adjusted(5, 4, -5, -4);
            switch (glyph) {
            case 0: p.drawLine(g.bottomLeft(), g.bottomRight()); break;                    // minimise
            case 1: p.setBrush(Qt::NoBrush); p.drawRect(g.adjusted(0, 1, 0, 0)); break;    // maximise
            // Without the empty brush the second square would be filled and hide a corner of the
            // first.
            case 2: p.setBrush(Qt::NoBrush); p.drawRect(g.adjusted(2, 0, 0, -2)); p.drawRect(g.adjusted(0, 2, -2, 0)); break;
            case 3: p.drawLine(g.topLeft(), g.bottomRight()); p.drawLine(g.topRight(), g.bottomLeft()); break;
            default: break;
            }
        };
        // Each button owns three neighbouring slices in the order normal, hover, pressed: 19 is
        // the idle close button, 20 the hovered and 21 the pressed one. The restore images (13 to
        // 15) come before the maximise ones (16 to 18).
        for (int look = 0; look < 3; ++look) {
            button(10 + look, look, 0);
            button(13 + look, look, 2);
            button(16 + look, look, 1);
            button(19 + look, look, 3);
        }
        // Menu button: three bars.
        for (int look = 0; look < 3; ++look) {
            const int i = 6 + look;
            const QRect rc(s.slice(i).x(), y0, s.w(i), s.h(i));
            fillGrad(i);
            const QRect face(rc.x() + 5, rc.y() + 5, 24, 20);
            p.setBrush(look == 0 ? QColor(70, 110, 170) : look == 1 ? QColor(110, 150, 210) : QColor(30, 60, 110));
            p.setPen(QColor(200, 210, 230));
            p.drawRoundedRect(face, 3, 3);
            p.setPen(QPen(Qt::white, 2));
            for (int k = 0; k < 3; ++k)
                p.drawLine(face.x() + 6, face.y() + 6 + 4 * k, face.right() - 6, face.y() + 6 + 4 * k);
        }
        // Left end: a small logo square.
        {
            const QRect rc(s.slice(29).x(), y0, s.w(29), s.h(29));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(240, 180, 30));
            p.drawRoundedRect(QRect(rc.x() + 8, rc.y() + 7, 18, 18), 4, 4);
            p.setPen(Qt::white);
            QFont f = p.font();
            f.setBold(true);
            f.setPixelSize(13);
            p.setFont(f);
            // Slice 29 is 90 pixels wide in the built-in measures, so text starting at 30 with a
            // width of 60 ends at its edge.
            p.drawText(QRect(rc.x() + 30, rc.y(), 60, th), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("QUXOR"));
        }
    }
    p.end();
    return std::make_shared<ClsFormPicture>(img);
}

// Colour values are stored with red in the lowest byte.
inline qint64 vb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// Returns quoted section names, each followed by its "key = value" lines with decimal colours. The
// Label text colour vb(128, 0, 0) becomes "ForeColor = 128", while the TextBox one, vb(0, 0, 128),
// becomes 8388608.
inline QString colorText()
{
    auto line = [](const char *key, qint64 v) { return QStringLiteral(" %1 = %2\r\n").arg(QLatin1String(key)).arg(v); };
    QString t;
    t += QStringLiteral("\"Form\"\r\n") + line("BackColor", vb(236, 240, 246)) + line("ColorShadowCaption", vb(10, 20, 40))
        + line("ForeColorCaption", vb(255, 255, 255)) + line("ColorShadowSBar", vb(20, 30, 50))
        + line("ForeColorSBar", vb(255, 255, 240));
    t += QStringLiteral("\"Frame\"\r\n") + line("BackColor", vb(225, 232, 242)) + line("ForeColor", vb(20, 40, 80));
    t += QStringLiteral("\"TextBox\"\r\n") + line("BackColor", vb(255, 255, 230)) + line("ForeColor", vb(0, 0, 128));
    t += QStringLiteral("\"Label\"\r\n") + line("BackColor", vb(200, 220, 255)) + line("ForeColor", vb(128, 0, 0));
    t += QStringLiteral("\"ISButton\"\r\n") + line("BackColor", vb(210, 225, 245));
    t += QStringLiteral("\"CheckBox\"\r\n") + line("BackColor", vb(225, 232, 242)) + line("ForeColor", vb(0, 64, 0));
    t += QStringLiteral("\"Menu\"\r\n") + line("MenuBackgroundColor", vb(248, 248, 252))
        + line("InActiveMenuForeColor", vb(20, 20, 60)) + line("ActiveMenuBackgroundColor", vb(52, 101, 164))
        + line("ActiveMenuForeColor", vb(255, 255, 255));
    return t;
}

}  // namespace chrometest
