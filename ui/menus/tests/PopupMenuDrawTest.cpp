#include "ui/menus/MdlMenuDeclares.h"
#include "ui/menus/cPopupMenu.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <gtest/gtest.h>
#include <cmath>

using namespace MdlMenuDeclares;

namespace {

QImage drawEntry(cPopupMenu &m, int index, bool highlighted, QSize size = QSize(200, 0))
{
    int w = 0, h = 0;
    m.MeasureItem(m.item(index).commandId, w, h);
    if (size.height() == 0)
        size.setHeight(std::max(h, 1));
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::magenta);
    QPainter p(&img);
    m.DrawItem(p, m.item(index).commandId, QRect(QPoint(0, 0), size), highlighted);
    return img;
}

}  // namespace

TEST(PopupMenuDraw, MeasureTable)
{
    struct Case {
        const char *caption;
        bool xp;
        bool invisible;
        int width;   // 0: not checked
        int height;  // -1: the text height + 6
    } cases[] = {
        {"-", true, false, 8, 3},
        {"-", false, false, 8, 8},
        {"Aç", true, true, 8, 0},
        {"Aç", true, false, 0, -1},
    };
    for (const Case &c : cases) {
        cPopupMenu m;
        m.setOfficeXpStyle(c.xp);
        const int i = m.addItem(QString::fromUtf8(c.caption));
        if (c.invisible)
            m.setVisible(i, false);
        int w = 0, h = 0;
        m.MeasureItem(m.item(i).commandId, w, h);
        if (c.width) {
            EXPECT_EQ(w, c.width) << c.caption;
        }
        EXPECT_EQ(h, c.height < 0 ? m.textHeight() + 6 : c.height) << c.caption;
        EXPECT_EQ(m.MenuItemWidth(i), w);
    }
}

TEST(PopupMenuDraw, WidthAddsATenthRoundedToEvenAndAlignsShortcuts)
{
    cPopupMenu m;
    const int a = m.addItem(QStringLiteral("Kısa"));
    const int b = m.addItem(QStringLiteral("Daha Uzun Bir Komut\tCtrl+U"));
    const QFontMetrics fm(m.font());
    const int t = m.textHeight();
    const int wb = fm.horizontalAdvance(QStringLiteral("Daha Uzun Bir Komut"));
    const int sw = fm.horizontalAdvance(QStringLiteral("Ctrl+U"));
    const int widest = int(std::nearbyint(wb + wb / 10.0)) + t + 4 + 4 + sw;
    int w = 0, h = 0;
    m.MeasureItem(m.item(a).commandId, w, h);
    EXPECT_EQ(w, t + widest + 14 + 12);
    // All entries share one width; shortcut columns line up.
    int w2 = 0;
    m.MeasureItem(m.item(b).commandId, w2, h);
    EXPECT_EQ(w2, w);
    EXPECT_EQ(m.item(b).shortcutLeft, widest + 10 - sw - (t + 4));
    EXPECT_EQ(m.item(a).shortcutLeft, widest + 10 - (t + 4));
}

TEST(PopupMenuDraw, OwnerDrawHandlerCanTakeOver)
{
    cPopupMenu m;
    const int i = m.addItem(QStringLiteral("Özel"));
    m.setOwnerDraw(i, true);
    int measured = 0;
    QObject::connect(&m, &cPopupMenu::MeasureItemRequested, [&](int n, int &w, int &h) {
        measured = n;
        w = 123;
        h = 17;
    });
    QObject::connect(&m, &cPopupMenu::DrawItemRequested,
                     [&](QPainter *p, int, int &l, int &t, int &r, int &b, bool, bool, bool, bool &doDefault) {
                         p->fillRect(QRect(l, t + 1, r - l, b - t - 2), QColor(10, 200, 30));
                         doDefault = false;
                     });
    int w = 0, h = 0;
    m.MeasureItem(m.item(i).commandId, w, h);
    EXPECT_EQ(measured, i);
    EXPECT_EQ(w, 123);
    EXPECT_EQ(m.MenuItemHeight(i), 17);
    const QImage img = drawEntry(m, i, false, QSize(60, 17));
    EXPECT_EQ(img.pixel(30, 8), qRgb(10, 200, 30));
    EXPECT_EQ(img.pixel(59, 16), qRgb(10, 200, 30));
}

TEST(PopupMenuDraw, LooksOfEntries)
{
    resetSystemColours();
    cPopupMenu m;
    m.setMenuBackgroundColor(rgbValue(200, 200, 200));
    const int plain = m.addItem(QStringLiteral("Düz"));
    const int sep = m.addItem(QStringLiteral("-"));
    const int head = m.addItem(QStringLiteral("-Başlık"));
    const int t = m.textHeight();
    // Office XP: the icon column is the background plus 10.
    QImage img = drawEntry(m, plain, false);
    EXPECT_EQ(img.pixel(2, 3), qRgb(210, 210, 210));
    EXPECT_EQ(img.pixel(150, 3), qRgb(200, 200, 200));
    // The highlight is the half-way blend with the highlight colour, framed.
    img = drawEntry(m, plain, true);
    const qint32 blend = BlendColour(sysColour(COLOR_HIGHLIGHT), rgbValue(200, 200, 200));
    EXPECT_EQ(img.pixel(150, img.height() / 2), toQColor(blend).rgb());
    EXPECT_EQ(img.pixel(1, img.height() / 2), toQColor(sysColour(COLOR_HIGHLIGHT)).rgb());
    // A separator is one shadow line starting at the text height + 12.
    img = drawEntry(m, sep, false, QSize(200, 3));
    const QRgb shadow = toQColor(sysColour(COLOR_BTNSHADOW)).rgb();
    EXPECT_EQ(img.pixel(t + 12, 2), shadow);
    EXPECT_NE(img.pixel(t + 11, 2), shadow);
    // A header without the header style is a caption bar 40 darker.
    img = drawEntry(m, head, false);
    EXPECT_EQ(img.pixel(5, img.height() - 2), qRgb(160, 160, 160));
    // Classic: the separator is a sunken edge narrowed by 12 on each side.
    m.setOfficeXpStyle(false);
    img = drawEntry(m, sep, false, QSize(200, 8));
    EXPECT_EQ(img.pixel(12, 4), shadow);
    EXPECT_EQ(img.pixel(11, 4), qRgb(200, 200, 200));
    // An invisible entry is handled without drawing.
    m.setVisible(plain, false);
    QImage untouched(50, 10, QImage::Format_RGB32);
    untouched.fill(Qt::magenta);
    QPainter p(&untouched);
    EXPECT_TRUE(m.DrawItem(p, m.item(plain).commandId, QRect(0, 0, 50, 10), false));
    p.end();
    EXPECT_EQ(untouched.pixel(25, 5), QColor(Qt::magenta).rgb());
}

TEST(PopupMenuDraw, PictureCopiesUnderTheHighlight)
{
    resetSystemColours();
    cPopupMenu m;
    m.setOfficeXpStyle(false);
    const int i = m.addItem(QStringLiteral("Aç"));
    QImage paper(8, 8, QImage::Format_RGB32);
    paper.fill(qRgb(200, 180, 160));
    m.setBackgroundPicture(paper);
    // Processed: the highlight is the faded copy (120/255 of each channel).
    QImage img = drawEntry(m, i, true);
    EXPECT_EQ(img.pixel(190, img.height() / 2), qRgb(200 * 120 / 255, 180 * 120 / 255, 160 * 120 / 255));
    EXPECT_EQ(drawEntry(m, i, false).pixel(190, 3), qRgb(200, 180, 160));
    // Without processing the highlight is the solid highlight colour.
    m.setImageProcessHighlights(false);
    img = drawEntry(m, i, true);
    EXPECT_EQ(img.pixel(190, img.height() / 2), toQColor(sysColour(COLOR_HIGHLIGHT)).rgb());
    // A classic header without the header style on the default background
    // keeps the unchanged system colour.
    m.ClearBackgroundPicture();
    const int head = m.addItem(QStringLiteral("-Başlık"));
    img = drawEntry(m, head, false);
    EXPECT_EQ(img.pixel(3, img.height() - 2), toQColor(sysColour(COLOR_MENU)).rgb());
}
