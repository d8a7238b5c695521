/*
 * Colour, drawing and keyboard helpers shared by the menus. Colours travel as qint32 values,
 * either plain RGB or a system colour index, and TranslateColor resolves them against a
 * replaceable table. Lightening goes from RGB to HLS and back, with one cached result per variant.
 * Key presses take another path: an application-wide event filter passes those accepted by
 * isOfferedKey to KeyboardHookProc, which asks the registered menus, the latest first. The table,
 * caches, menu list and filter are globals without locking, so calls belong on the GUI thread.
 */
#include "ui/menus/MdlMenuDeclares.h"

#include "ui/menus/ClsTAVOImageList.h"
#include "ui/menus/VirtualKeys.h"
#include "ui/menus/cPopupMenu.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <algorithm>
#include <array>
#include <cmath>

namespace MdlMenuDeclares {

namespace {

// Classic desktop defaults; a theme may replace them.
constexpr std::array<qint32, SystemColourCount> kDeclDefaultSysColours{{
    rgbValue(200, 200, 200), rgbValue(0, 0, 0),       rgbValue(153, 180, 209),
    rgbValue(191, 205, 219), rgbValue(240, 240, 240), rgbValue(255, 255, 255),
    rgbValue(100, 100, 100), rgbValue(0, 0, 0),       rgbValue(0, 0, 0),
    rgbValue(0, 0, 0),       rgbValue(180, 180, 180), rgbValue(244, 247, 252),
    rgbValue(171, 171, 171), rgbValue(0, 120, 215),   rgbValue(255, 255, 255),
    rgbValue(240, 240, 240), rgbValue(160, 160, 160), rgbValue(109, 109, 109),
    rgbValue(0, 0, 0),       rgbValue(0, 0, 0),       rgbValue(255, 255, 255),
    rgbValue(105, 105, 105), rgbValue(227, 227, 227), rgbValue(0, 0, 0),
    rgbValue(255, 255, 225), rgbValue(0, 0, 0),       rgbValue(0, 102, 204),
    rgbValue(185, 209, 234), rgbValue(215, 228, 242), rgbValue(51, 153, 255),
    rgbValue(240, 240, 240),
}};

// The live colour table, built on the first call and so ready for code that runs during static
// initialisation. It is returned by reference because the setter and the reset write through it.
std::array<qint32, SystemColourCount> &declSysColours()
{
    static std::array<qint32, SystemColourCount> table = kDeclDefaultSysColours;
    return table;
}

// The last colour lightened and its result. The valid flag is needed because an input of 0 is also
// a real colour, black.
struct DeclLightCache {
    qint32 input = 0;
    qint32 result = 0;
    bool valid = false;
};
// One cache per variant: the factors are not part of the comparison, so a shared cache would hand
// one variant the other's result.
DeclLightCache g_declLighter;
DeclLightCache g_declSlightly;

bool g_declDepthRead = false;
bool g_declHighColour = false;
int g_declForcedDepth = 0;

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int declRoundEven(double v)
{
    return int(std::nearbyint(v));
}

int declClamp255(int v)
{
    return std::clamp(v, 0, 255);
}

// Scales lightness by factor and stops at white. A colour that is already almost white is
// multiplied by whiteFactor instead, so the result still differs from it. With factors 1.1 and
// 0.8, grey 100 becomes 110 while white 255 becomes 204.
qint32 declLighten(qint32 colour, float factor, float whiteFactor, DeclLightCache &cache)
{
    const qint32 rgb = TranslateColor(colour);
    // The resolved RGB is compared, not the argument, so a system colour whose table entry has
    // changed misses the cache by itself.
    if (cache.valid && rgb == cache.input)
        return cache.result;
    float h = 0, s = 0, l = 0;
    RGBToHLS(redOf(rgb), greenOf(rgb), blueOf(rgb), h, s, l);
    if (l > 0.99f)
        l *= whiteFactor;
    else
        l = std::min(1.0f, l * factor);
    int r = 0, g = 0, b = 0;
    HLSToRGB(h, s, l, r, g, b);
    cache.input = rgb;
    cache.result = rgbValue(r, g, b);
    cache.valid = true;
    return cache.result;
}

// Skips empty rectangles, which the gradient strips and the edge rings can run into at their ends.
void declFillColour(QPainter &p, const QRect &r, const QColor &c)
{
    if (r.width() > 0 && r.height() > 0)
        p.fillRect(r, c);
}

// --- key filter ---------------------------------------------------------------

class DeclKeyFilter : public QObject
{
public:
    // Sees the key presses of the whole application. False lets an event go on to its widget, true
    // consumes it.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *ke = static_cast<QKeyEvent *>(event);
        const int vk = VirtualKeys::fromQtKey(ke->key(), ke->modifiers());
        const int mask = VirtualKeys::shiftMaskOf(ke->modifiers());
        // Keys without a virtual code and ordinary unmodified typing are let through before any
        // menu is asked.
        if (vk == 0 || !isOfferedKey(vk, mask))
            return false;
        // Plain Esc belongs to a cell editor while one has the focus. Esc with a modifier has a
        // non-zero mask and still reaches the menus.
        if (vk == VirtualKeys::VK_ESCAPE && mask == 0 && focusInCellEditor())
            return false;
        return KeyboardHookProc(vk, mask);
    }
};

// In registration order. A QPointer turns null when its menu is destroyed, so such entries can
// linger until the next add or remove clears them.
QList<QPointer<cPopupMenu>> g_declMenus;
DeclKeyFilter *g_declFilter = nullptr;

}  // namespace

qint32 systemColourRgb(int index)
{
    if (index < 0 || index >= SystemColourCount)
        return -1;
    return declSysColours()[size_t(index)];
}

void setSystemColourRgb(int index, qint32 rgb)
{
    // Masking to 24 bits keeps an entry from being negative, which would read as an unresolved
    // colour.
    if (index >= 0 && index < SystemColourCount)
        declSysColours()[size_t(index)] = rgb & 0xFFFFFF;
}

void resetSystemColours()
{
    declSysColours() = kDeclDefaultSysColours;
    g_declLighter = {};
    g_declSlightly = {};
}

// Yields plain RGB, or -1 when the value is neither a known system index nor within 24 bits.
// Callers test for a negative result. A system colour carries its table index in the low 31 bits.
qint32 TranslateColor(qint32 colour, qint32 /*palette*/)
{
    if (isSystemColour(colour)) {
        const quint32 index = quint32(colour) & 0x7FFFFFFFu;
        if (index >= quint32(SystemColourCount))
            return -1;
        return systemColourRgb(int(index));
    }
    if (quint32(colour) > 0xFFFFFFu)
        return -1;
    return colour;
}

QColor toQColor(qint32 colour)
{
    const qint32 rgb = TranslateColor(colour);
    // An unresolvable colour is drawn as black.
    if (rgb < 0)
        return QColor(0, 0, 0);
    return QColor(redOf(rgb), greenOf(rgb), blueOf(rgb));
}

qint32 fromQColor(const QColor &c)
{
    return rgbValue(c.red(), c.green(), c.blue());
}

float Maximum3(float a, float b, float c)
{
    return std::max(a, std::max(b, c));
}

float Minimum3(float a, float b, float c)
{
    return std::min(a, std::min(b, c));
}

// Hue is counted in sixths of the circle from -1 to 5: around 0 red is the largest channel, around
// 2 green, around 4 blue. Saturation and lightness run from 0 to 1. Magenta (255, 0, 255) gives h
// -1, s 1 and l 0.5.
void RGBToHLS(int r, int g, int b, float &h, float &s, float &l)
{
    const float fr = float(r) / 255.0f;
    const float fg = float(g) / 255.0f;
    const float fb = float(b) / 255.0f;
    const float mx = Maximum3(fr, fg, fb);
    const float mn = Minimum3(fr, fg, fb);
    l = (mx + mn) / 2.0f;
    // Greys have no hue, and leaving here also avoids dividing by a zero difference below.
    if (mx == mn) {
        s = 0;
        h = 0;
        return;
    }
    const float d = mx - mn;
    s = l <= 0.5f ? d / (mx + mn) : d / (2.0f - mx - mn);
    if (fr == mx)
        h = (fg - fb) / d;
    else if (fg == mx)
        h = 2.0f + (fb - fr) / d;
    else
        h = 4.0f + (fr - fg) / d;
}

// Inverse of RGBToHLS for the same hue scale. The largest and smallest channel follow from l and
// s, and the position of h within its sector places the middle one. Magenta again: h -1, s 1, l
// 0.5 give low 0 and high 1, so red is 1, green 0 and blue 0 - (-1) * 1 = 1, which restores (255,
// 0, 255).
void HLSToRGB(float h, float s, float l, int &r, int &g, int &b)
{
    float fr, fg, fb;
    if (s == 0) {
        fr = fg = fb = l;
    } else {
        const float low = l <= 0.5f ? l * (1.0f - s) : l - s * (1.0f - l);
        // Lightness is the mean of the largest and smallest channel, so high follows once low is
        // known.
        const float high = 2.0f * l - low;
        const float d = high - low;
        if (h < 1) {
            fr = high;
            if (h < 0) {
                fg = low;
                fb = low - h * d;
            } else {
                fb = low;
                fg = low + h * d;
            }
        } else if (h < 3) {
            fg = high;
            if (h < 2) {
                fb = low;
                fr = low - (h - 2) * d;
            } else {
                fr = low;
                fb = low + (h - 2) * d;
            }
        } else {
            fb = high;
            if (h < 4) {
                fr = low;
                fg = low - (h - 4) * d;
            } else {
                fg = low;
                fr = low + (h - 4) * d;
            }
        }
    }
    // Rounding and clamping come last, so small float errors cannot push a channel outside 0 to
    // 255.
    r = declClamp255(declRoundEven(double(fr) * 255.0));
    g = declClamp255(declRoundEven(double(fg) * 255.0));
    b = declClamp255(declRoundEven(double(fb) * 255.0));
}

qint32 LighterColour(qint32 colour)
{
    return declLighten(colour, 1.1f, 0.8f, g_declLighter);
}

qint32 SlightlyLighterColour(qint32 colour)
{
    return declLighten(colour, 1.05f, 0.95f, g_declSlightly);
}

// Takes the midpoint of each channel. The halved difference is cut towards zero, so the order of
// the arguments can matter by one: 10 with 13 gives 11, 13 with 10 gives 12.
qint32 BlendColour(qint32 colour1, qint32 colour2)
{
    const qint32 a = TranslateColor(colour1);
    const qint32 b = TranslateColor(colour2);
    auto half = [](int c1, int c2) { return declClamp255(c1 + (c2 - c1) / 2); };
    return rgbValue(half(redOf(a), redOf(b)), half(greenOf(a), greenOf(b)),
                    half(blueOf(a), blueOf(b)));
}

// Shifts the three channels by the same amount, each clamped separately: 250 plus 10 stops at 255.
// A system colour is returned untouched, since its bits are an index and not channels.
qint32 AddToChannels(qint32 colour, int delta)
{
    if (isSystemColour(colour))
        return colour;
    return rgbValue(declClamp255(redOf(colour) + delta), declClamp255(greenOf(colour) + delta),
                    declClamp255(blueOf(colour) + delta));
}

// A value above 0 overrides the screen. Setting 0 again drops the stored reading as well, so the
// next query asks the screen.
void setDisplayDepthForTest(int bitsPerPixel)
{
    g_declForcedDepth = bitsPerPixel;
    g_declDepthRead = false;
}

// True for more than 8 bits per pixel. The screen is read once and the answer kept until refresh
// is set.
bool IsHighColourDisplay(bool refresh)
{
    if (g_declForcedDepth > 0)
        return g_declForcedDepth > 8;
    if (g_declDepthRead && !refresh)
        return g_declHighColour;
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return g_declHighColour;
    const int depth = screen->depth();
    // A depth of 0 is not stored as a reading, so the next call asks again; until then the
    // previous answer stands.
    if (depth != 0) {
        g_declDepthRead = true;
        g_declHighColour = depth > 8;
    }
    return g_declHighColour;
}

// Fills the rectangle in strips from the bottom or right edge back to the origin, starting with
// colourB and moving towards colourA.
void GradientFillRect(QPainter &p, const QRect &rect, qint32 colourA, qint32 colourB,
                      bool vertical)
{
    const qint32 a = TranslateColor(colourA);
    const qint32 b = TranslateColor(colourB);
    const int extent = vertical ? rect.height() : rect.width();
    if (extent <= 0)
        return;
    int band = extent / 255;
    // Extents below 765 would give strips of 2 pixels or fewer and use 3 instead; an extent of
    // 1020 gives strips of 4.
    if (band <= 2)
        band = 3;
    const int dr = redOf(a) - redOf(b), dg = greenOf(a) - greenOf(b), db = blueOf(a) - blueOf(b);
    QColor current(redOf(b), greenOf(b), blueOf(b));
    const int origin = vertical ? rect.top() : rect.left();
    for (int pos = extent; pos >= 0; pos -= band) {
        const int end = origin + pos;
        // The last strip is cut at the origin. With an extent of 100 and strips of 3, pos ends at
        // 1 and that strip is one pixel deep.
        const int start = std::max(origin, end - band);
        if (vertical)
            declFillColour(p, QRect(rect.left(), start, rect.width(), end - start), current);
        else
            declFillColour(p, QRect(start, rect.top(), end - start, rect.height()), current);
        // The share of colourA grows with the distance already covered. The colour is worked out
        // after the fill and so applies to the next strip.
        const double f = double(extent - pos) / double(extent);
        current = QColor(declClamp255(declRoundEven(redOf(b) + dr * f)),
                         declClamp255(declRoundEven(greenOf(b) + dg * f)),
                         declClamp255(declRoundEven(blueOf(b) + db * f)));
    }
}

// Repeats source over the area with the pattern anchored to the painter's origin instead of the
// area's corner, so neighbouring areas tiled separately join without a seam. verticalOffset shifts
// the pattern for areas whose top is not measured from the same origin.
void TileArea(QPainter &p, int left, int top, int width, int height, const QImage &source,
              int verticalOffset)
{
    const int sw = source.width();
    const int sh = source.height();
    if (sw <= 0 || sh <= 0 || width <= 0 || height <= 0)
        return;
    // C++ keeps the sign of the dividend, so the remainder is lifted into 0 to m - 1: -3 with a
    // width of 8 gives 5, not -3.
    auto mod = [](int a, int m) { return ((a % m) + m) % m; };
    const int phaseY = mod(top + verticalOffset, sh);
    const int phaseX = mod(left, sw);
    int y = top;
    int srcY = phaseY;
    while (y < top + height) {
        const int bandH = std::min(sh - srcY, top + height - y);
        int x = left;
        int srcX = phaseX;
        while (x < left + width) {
            const int tileW = std::min(sw - srcX, left + width - x);
            p.drawImage(QPoint(x, y), source, QRect(srcX, srcY, tileW, bandH));
            x += tileW;
            // Only the first tile of a row starts inside the picture; the following ones begin at
            // its left edge. srcY works the same way for the rows.
            srcX = 0;
        }
        y += bandH;
        srcY = 0;
    }
}

// Draws a menu border, either as a flat single-colour frame or as a raised or sunken edge made of
// rings. The flags in edgeFlags choose the sides of the ring form only; the flat frame ignores
// them.
void DrawMenuEdge(QPainter &p, const QRect &rect, int edgeKind, int edgeFlags, bool flat)
{
    const int left = rect.left();
    const int top = rect.top();
    // One past the last pixel, unlike QRect::right(), which is why the drawing below subtracts 1.
    const int right = rect.left() + rect.width();
    const int bottom = rect.top() + rect.height();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    if (flat) {
        const QColor c = toQColor(sysColour(top < bottom ? COLOR_HIGHLIGHT : COLOR_BTNSHADOW));
        // Pixel-exact lines: fill one-pixel rectangles instead of pen strokes.
        auto hline = [&](int x1, int x2, int y) {
            if (x2 >= x1)
                p.fillRect(QRect(x1, y, x2 - x1 + 1, 1), c);
        };
        auto vline = [&](int x, int y1, int y2) {
            if (y2 >= y1)
                p.fillRect(QRect(x, y1, 1, y2 - y1 + 1), c);
        };
        // A rectangle with height gets a full frame; one without becomes a single line along its
        // top, in the shadow colour.
        if (top < bottom) {
            hline(left, right - 1, top);
            vline(right - 1, top, bottom - 1);
            hline(left, right - 1, bottom - 1);
            vline(left, top, bottom - 1);
        } else {
            hline(left, right - 2, top);
        }
        p.restore();
        return;
    }
    // The system edge: an outer and an inner one-pixel ring.
    struct Ring {
        int tl;
        int br;
    };
    // At most two rings, outer before inner. If both the raised and the sunken bit of a ring are
    // set, raised wins. With only an inner bit set, its ring is drawn on the rectangle's own
    // border.
    QList<Ring> rings;
    if (edgeKind & BDR_RAISEDOUTER)
        rings.append({COLOR_3DLIGHT, COLOR_3DDKSHADOW});
    else if (edgeKind & BDR_SUNKENOUTER)
        rings.append({COLOR_BTNSHADOW, COLOR_3DHIGHLIGHT});
    if (edgeKind & BDR_RAISEDINNER)
        rings.append({COLOR_3DHIGHLIGHT, COLOR_BTNSHADOW});
    else if (edgeKind & BDR_SUNKENINNER)
        rings.append({COLOR_3DDKSHADOW, COLOR_3DLIGHT});
    int l = left, t = top, r = right, b = bottom;
    for (const Ring &ring : rings) {
        const QColor tl = toQColor(sysColour(ring.tl));
        const QColor br = toQColor(sysColour(ring.br));
        if (edgeFlags & BF_TOP)
            declFillColour(p, QRect(l, t, r - l, 1), tl);
        if (edgeFlags & BF_LEFT)
            declFillColour(p, QRect(l, t, 1, b - t), tl);
        // Bottom and right are painted after top and left, so the corners they share take the
        // second colour.
        if (edgeFlags & BF_BOTTOM)
            declFillColour(p, QRect(l, b - 1, r - l, 1), br);
        if (edgeFlags & BF_RIGHT)
            declFillColour(p, QRect(r - 1, t, 1, b - t), br);
        // Moves one pixel inwards on all sides for the next ring.
        ++l;
        ++t;
        --r;
        --b;
    }
    p.restore();
}

// Replaces each pixel's colour and keeps its alpha, so the shape and soft edges of the icon
// survive. ARGB32 stores colour unmultiplied, so the new channels can be written without scaling
// them by alpha.
QImage monochromeOf(const QImage &icon, const QColor &colour)
{
    QImage out = icon.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = qRgba(colour.red(), colour.green(), colour.blue(), qAlpha(line[x]));
    }
    return out;
}

void DrawImageNormal(QPainter &p, const QImage &icon, int x, int y)
{
    p.drawImage(QPoint(x, y), icon);
}

// With shadow set, the whole icon is drawn as a silhouette in the shadow colour. Otherwise light
// and mostly transparent pixels are left out and the rest is drawn embossed.
void DrawImageDisabled(QPainter &p, const QImage &icon, int x, int y, bool shadow)
{
    if (shadow) {
        p.drawImage(QPoint(x, y), monochromeOf(icon, toQColor(sysColour(COLOR_BTNSHADOW))));
        return;
    }
    // Embossed: a light copy one pixel down-right under a shadow copy of the
    // darker pixels.
    QImage src = icon.convertToFormat(QImage::Format_ARGB32);
    QImage dark(src.size(), QImage::Format_ARGB32);
    dark.fill(Qt::transparent);
    const QColor sh = toQColor(sysColour(COLOR_BTNSHADOW));
    for (int yy = 0; yy < src.height(); ++yy) {
        const auto *in = reinterpret_cast<const QRgb *>(src.constScanLine(yy));
        auto *outLine = reinterpret_cast<QRgb *>(dark.scanLine(yy));
        for (int xx = 0; xx < src.width(); ++xx) {
            // A pixel counts as dark when its alpha is above 127 and its grey value below 192.
            // White areas of an icon therefore vanish, and what remains is fully opaque.
            if (qAlpha(in[xx]) > 127 && qGray(in[xx]) < 192)
                outLine[xx] = qRgba(sh.red(), sh.green(), sh.blue(), 255);
        }
    }
    // The light copy must be drawn first, so that the shadow copy covers it and only the offset
    // rim stays visible.
    p.drawImage(QPoint(x + 1, y + 1), monochromeOf(dark, toQColor(sysColour(COLOR_3DHIGHLIGHT))));
    p.drawImage(QPoint(x, y), dark);
}

// Draws a list image and tints it with the highlight colour. A null list or an index without an
// image draws nothing.
void DrawListImage(const ClsTAVOImageList *list, QPainter &p, int index, int x, int y,
                   bool blend50, bool blend25)
{
    if (!list)
        return;
    const QImage img = list->image(index);
    if (img.isNull())
        return;
    p.drawImage(QPoint(x, y), img);
    const QImage tint = monochromeOf(img, toQColor(sysColour(COLOR_HIGHLIGHT)));
    // The tints are laid on in turn. With both on, an opaque pixel keeps 0.5 * 0.75 = 0.375 of its
    // own colour and takes 0.625 of the highlight.
    for (const auto &[on, opacity] : {std::pair{blend50, 0.5}, std::pair{blend25, 0.25}}) {
        if (!on)
            continue;
        p.save();
        p.setOpacity(opacity);
        p.drawImage(QPoint(x, y), tint);
        p.restore();
    }
}

// Returns 1 when something was drawn and 0 for a null list or image.
int DrawListImageDisabled(const ClsTAVOImageList *list, QPainter &p, int index, int x, int y,
                          int size, bool shadow)
{
    if (!list)
        return 0;
    QImage img = list->image(index);
    if (img.isNull())
        return 0;
    // A size of 0 or less keeps the image as it is; otherwise it is stretched to a square,
    // whatever its proportions.
    if (size > 0 && img.size() != QSize(size, size))
        img = img.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    DrawImageDisabled(p, img, x, y, shadow);
    return 1;
}

// Decides which keys the menus may see. Any modifier is enough, so Shift with a letter is offered
// too; without one, only F1 to F12 and the keys listed below qualify, which leaves plain typing to
// the widgets.
bool isOfferedKey(int vk, int shiftMask)
{
    if (shiftMask != 0)
        return true;
    if (vk >= VirtualKeys::VK_F1 && vk <= VirtualKeys::VK_F12)
        return true;
    switch (vk) {
    case VirtualKeys::VK_ESCAPE:
    case VirtualKeys::VK_DELETE:
    case VirtualKeys::VK_PRIOR:
    case VirtualKeys::VK_NEXT:
    case VirtualKeys::VK_END:
    case VirtualKeys::VK_HOME:
    case VirtualKeys::VK_INSERT:
    case VirtualKeys::VK_PAUSE:
        return true;
    default:
        return false;
    }
}

namespace {

bool declOwnsEsc(const QWidget *w)
{
    return w->property("quxorOwnEsc").toBool();
}

// Recognised by the quxorType property or by the exact class name of the widget.
bool declIsNumericBox(const QWidget *w)
{
    const QString type = w->property("quxorType").toString();
    return type == QLatin1String("CtlTxtNum") || type == QLatin1String("ctrlGridText")
           || qstrcmp(w->metaObject()->className(), "ctrlGridText") == 0;
}

// The focus sits in a marked control that lies inside another one: an editor
// inside its grid.
bool declInGridEditor()
{
    bool marked = false;
    // Climbs from the focus widget to its window, inclusive, and stops there, so the owner of a
    // dialog is not examined. The second marked widget on the way proves the nesting.
    for (const QWidget *w = QApplication::focusWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (declOwnsEsc(w)) {
            if (marked)
                return true;
            marked = true;
        }
    }
    return false;
}

}  // namespace

// Also true when the focus widget or one of its parents up to the window is a numeric box, even if
// nothing is marked as owning Esc.
bool focusInCellEditor()
{
    if (declInGridEditor())
        return true;
    for (const QWidget *w = QApplication::focusWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (declIsNumericBox(w))
            return true;
    return false;
}

// One marked widget is enough here if it has the focus itself; a marked parent alone is not.
// Numeric boxes play no part, unlike in focusInCellEditor.
bool focusOwnsEsc()
{
    const QWidget *focus = QApplication::focusWidget();
    return (focus && declOwnsEsc(focus)) || declInGridEditor();
}

// Registers a menu for key presses and installs the shared filter if there is none yet. Adding a
// menu twice keeps its first place in the order.
void gMenuKeyHookAdd(cPopupMenu *menu)
{
    if (!menu)
        return;
    g_declMenus.removeAll(nullptr);
    // The filter needs an application object. Without one the menu is still registered, and a
    // later call installs the filter.
    if (!g_declFilter && QCoreApplication::instance()) {
        g_declFilter = new DeclKeyFilter;
        QCoreApplication::instance()->installEventFilter(g_declFilter);
    }
    for (const auto &m : g_declMenus)
        if (m == menu)
            return;
    g_declMenus.append(menu);
}

// Also drops entries of destroyed menus. A null argument therefore just tidies the list.
void gMenuKeyHookRemove(cPopupMenu *menu)
{
    // Runs backwards because removeAt shifts the entries behind the removed one.
    for (qsizetype i = g_declMenus.size() - 1; i >= 0; --i)
        if (g_declMenus[i] == menu || g_declMenus[i].isNull())
            g_declMenus.removeAt(i);
    // The filter goes with the last menu, and the null pointer lets the next gMenuKeyHookAdd
    // create a new one.
    if (g_declMenus.isEmpty() && g_declFilter) {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(g_declFilter);
        delete g_declFilter;
        g_declFilter = nullptr;
    }
}

bool isKeyHookInstalled()
{
    return g_declFilter != nullptr;
}

QList<cPopupMenu *> registeredMenus()
{
    QList<cPopupMenu *> out;
    for (const auto &m : g_declMenus)
        if (m)
            out.append(m.data());
    return out;
}

// Offers the key to the menus from the latest registered to the earliest and stops at the first
// that takes it. True makes the event filter consume the key press.
bool KeyboardHookProc(int vk, int shiftMask)
{
    // A copy: a Click handler may register or remove menus.
    const QList<QPointer<cPopupMenu>> menus = g_declMenus;
    for (qsizetype i = menus.size() - 1; i >= 0; --i) {
        // The copied entries are still guarded pointers, so a menu destroyed by a handler during
        // the loop reads as null and is passed over.
        cPopupMenu *m = menus[i].data();
        if (m && m->AcceleratorPress(vk, shiftMask))
            return true;
    }
    return false;
}

}  // namespace MdlMenuDeclares
