#include "ui/menus/ClsMenuDottedBrush.h"
#include "ui/menus/ClsMenuMemDC.h"
#include "ui/menus/MdlMenuDeclares.h"
#include "ui/menus/VirtualKeys.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <gtest/gtest.h>

using namespace MdlMenuDeclares;

TEST(DrawingHelpers, HlsTableAndBack)
{
    struct Case {
        int r, g, b;
        float h, s, l;
    } cases[] = {
        {255, 0, 0, 0.0f, 1.0f, 0.5f},
        {128, 128, 128, 0.0f, 0.0f, 128.0f / 255.0f},
        {0, 255, 0, 2.0f, 1.0f, 0.5f},
        {0, 0, 255, 4.0f, 1.0f, 0.5f},
        {255, 0, 128, -128.0f / 255.0f, 1.0f, 0.5f},
        {255, 255, 255, 0.0f, 0.0f, 1.0f},
        {10, 200, 90, 2.0f + (90.0f - 10.0f) / 190.0f, 190.0f / 210.0f, 105.0f / 255.0f},
    };
    for (const Case &c : cases) {
        float h = 9, s = 9, l = 9;
        RGBToHLS(c.r, c.g, c.b, h, s, l);
        EXPECT_NEAR(h, c.h, 1e-5) << c.r << "," << c.g << "," << c.b;
        EXPECT_NEAR(s, c.s, 1e-5) << c.r << "," << c.g << "," << c.b;
        EXPECT_NEAR(l, c.l, 1e-5) << c.r << "," << c.g << "," << c.b;
        int r = 0, g = 0, b = 0;
        HLSToRGB(h, s, l, r, g, b);
        EXPECT_EQ(r, c.r);
        EXPECT_EQ(g, c.g);
        EXPECT_EQ(b, c.b);
    }
}

TEST(DrawingHelpers, LighteningAndBlendTable)
{
    resetSystemColours();
    EXPECT_EQ(LighterColour(rgbValue(255, 255, 255)), rgbValue(204, 204, 204));
    EXPECT_EQ(LighterColour(rgbValue(0, 0, 0)), rgbValue(0, 0, 0));
    EXPECT_EQ(SlightlyLighterColour(rgbValue(255, 255, 255)), rgbValue(242, 242, 242));
    // Lightness 0.5 times 1.1: a brighter red of the same hue (25.5 rounds to 26).
    EXPECT_EQ(LighterColour(rgbValue(255, 0, 0)), rgbValue(255, 26, 26));
    // The cache must not answer for another colour.
    EXPECT_EQ(LighterColour(rgbValue(0, 0, 0)), rgbValue(0, 0, 0));
    // System colours are translated first.
    EXPECT_EQ(LighterColour(sysColour(COLOR_WINDOW)), rgbValue(204, 204, 204));
    EXPECT_EQ(BlendColour(rgbValue(255, 255, 255), rgbValue(0, 0, 0)), rgbValue(128, 128, 128));
    EXPECT_EQ(BlendColour(rgbValue(0, 0, 0), rgbValue(255, 255, 255)), rgbValue(127, 127, 127));
    EXPECT_EQ(AddToChannels(rgbValue(250, 10, 100), 10), rgbValue(255, 20, 110));
    EXPECT_EQ(AddToChannels(sysColour(COLOR_MENU), -40), sysColour(COLOR_MENU));
}

TEST(DrawingHelpers, TranslateColorTable)
{
    resetSystemColours();
    EXPECT_EQ(TranslateColor(rgbValue(1, 2, 3)), rgbValue(1, 2, 3));
    EXPECT_EQ(TranslateColor(sysColour(COLOR_HIGHLIGHT)), rgbValue(0, 120, 215));
    EXPECT_EQ(TranslateColor(sysColour(200)), -1);
    EXPECT_EQ(TranslateColor(0x01000000), -1);
    setSystemColourRgb(COLOR_MENU, rgbValue(9, 8, 7));
    EXPECT_EQ(toQColor(sysColour(COLOR_MENU)), QColor(9, 8, 7));
    resetSystemColours();
}

TEST(DrawingHelpers, GradientBands)
{
    struct Case {
        int width;
        int band;
    } cases[] = {{300, 3}, {1020, 4}, {510, 3}, {2550, 10}};
    for (const Case &c : cases) {
        QImage img(c.width, 1, QImage::Format_RGB32);
        img.fill(Qt::magenta);
        QPainter p(&img);
        GradientFillRect(p, QRect(0, 0, c.width, 1), rgbValue(0, 0, 0), rgbValue(255, 255, 255), false);
        p.end();
        EXPECT_EQ(img.pixel(c.width - 1, 0), qRgb(255, 255, 255)) << c.width;
        // Bands of one colour; the colour first changes two bands in from
        // the right edge (the step is taken after each band is filled).
        const int edge = c.width - 2 * c.band;
        EXPECT_EQ(img.pixel(edge, 0), img.pixel(c.width - 1, 0)) << c.width;
        EXPECT_NE(img.pixel(edge - 1, 0), img.pixel(edge, 0)) << c.width;
        EXPECT_EQ(img.pixel(edge - 1, 0), img.pixel(edge - c.band, 0)) << c.width;
        EXPECT_LT(qRed(img.pixel(0, 0)), 8) << c.width;
        for (int x = 0; x < c.width; ++x)
            ASSERT_NE(img.pixel(x, 0), QColor(Qt::magenta).rgb()) << c.width << " at " << x;
    }
}

TEST(DrawingHelpers, TileAreaFollowsTheOffset)
{
    QImage tile(2, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            tile.setPixel(x, y, qRgb(x * 100, y * 100, 0));
    QImage out(5, 7, QImage::Format_RGB32);
    QPainter p(&out);
    TileArea(p, 0, 0, 5, 7, tile, 4);
    p.end();
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(out.pixel(x, y), tile.pixel(x % 2, (y + 4) % 3)) << x << "," << y;
}

TEST(DrawingHelpers, FlatEdgeWithoutHeightIsOneShadowLine)
{
    resetSystemColours();
    QImage img(10, 4, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    DrawMenuEdge(p, winRect(1, 2, 8, 2), BDR_SUNKENOUTER, BF_RECT, true);
    p.end();
    const QRgb shadow = toQColor(sysColour(COLOR_BTNSHADOW)).rgb();
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(img.pixel(x, 2), (x >= 1 && x <= 6) ? shadow : qRgb(255, 255, 255)) << x;
    EXPECT_EQ(img.pixel(3, 1), qRgb(255, 255, 255));
}

TEST(DrawingHelpers, OfferedKeysTable)
{
    struct Case {
        int vk;
        int mask;
        bool offered;
    } cases[] = {
        {'K', 0, false}, {'K', 2, true}, {'K', 1, true}, {112, 0, true}, {123, 0, true},
        {124, 0, false}, {27, 0, true}, {46, 0, true}, {33, 0, true}, {36, 0, true},
        {45, 0, true}, {19, 0, true}, {13, 0, false}, {37, 0, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isOfferedKey(c.vk, c.mask), c.offered) << c.vk << "/" << c.mask;
}

TEST(DrawingHelpers, VirtualKeyTableRoundTrips)
{
    struct Case {
        int qt;
        Qt::KeyboardModifiers mods;
        int vk;
    } cases[] = {
        {Qt::Key_K, {}, 75},           {Qt::Key_5, {}, 53},          {Qt::Key_5, Qt::KeypadModifier, 101},
        {Qt::Key_F2, {}, 113},         {Qt::Key_Delete, {}, 46},     {Qt::Key_PageUp, {}, 33},
        {Qt::Key_Escape, {}, 27},      {Qt::Key_Return, {}, 13},     {Qt::Key_Pause, {}, 19},
        {Qt::Key_Left, {}, 37},        {Qt::Key_Insert, {}, 45},     {Qt::Key_Tab, {}, 9},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(VirtualKeys::fromQtKey(c.qt, c.mods), c.vk) << c.qt;
        EXPECT_EQ(VirtualKeys::toQtKey(c.vk), c.qt) << c.vk;
    }
    EXPECT_EQ(VirtualKeys::fromQtKey(Qt::Key_unknown), 0);
    EXPECT_EQ(VirtualKeys::shiftMaskOf(Qt::ShiftModifier | Qt::AltModifier), 5);
    EXPECT_EQ(VirtualKeys::modifiersOf(3), Qt::ShiftModifier | Qt::ControlModifier);
}

TEST(DrawingHelpers, MemDcGrowsOnlyAndBrushOrigin)
{
    ClsMenuMemDC dc;
    dc.setWidth(100);
    dc.setWidth(50);
    EXPECT_EQ(dc.Width(), 100);
    dc.setHeight(20);
    EXPECT_EQ(dc.Height(), 20);
    EXPECT_EQ(dc.Width(), 100);
    ClsMenuDottedBrush brush;
    brush.SetBrushOrigin(3, 0);
    EXPECT_EQ(brush.brushOrigin().x(), 5);
    brush.SetBrushOrigin(8, 9);
    EXPECT_EQ(brush.brushOrigin(), QPoint(0, 7));
}

#include "ui/menus/ClsMenuNCMetrics.h"
#include "ui/menus/clsWinMetrics.h"

TEST(DrawingHelpers, MetricsFontsByNumber)
{
    ClsMenuNCMetrics nc;
    ASSERT_TRUE(nc.GetMetrics());
    EXPECT_GT(nc.MenuHeight(), 0);
    EXPECT_GT(nc.CaptionHeight(), 0);
    for (int n = 1; n <= 6; ++n)
        EXPECT_TRUE(nc.FontHandle(n).has_value()) << n;
    EXPECT_FALSE(nc.FontHandle(0).has_value());
    EXPECT_FALSE(nc.FontHandle(7).has_value());
    EXPECT_EQ(nc.BoldenedFontHandle(4)->weight(), QFont::Bold);
    EXPECT_EQ(nc.font(2), *nc.FontHandle(4));
    clsWinMetrics wm;
    EXPECT_TRUE(wm.GetMetrics());
    EXPECT_FALSE(wm.font(9).has_value());
}
