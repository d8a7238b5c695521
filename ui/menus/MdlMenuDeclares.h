#pragma once
// Drawing helpers the popup menu and the form chrome draw with: colour
// translation (RGB with red in the low byte, or a system-colour index with the
// top bit set), the HLS model and lightening, blends, gradients, tiling, edges,
// and the application-wide key filter through which registered popup menus
// see their shortcut keys.

#include <QtCore/QList>
#include <QtCore/QRect>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QPainter>

class cPopupMenu;
class ClsTAVOImageList;
class QKeyEvent;

namespace MdlMenuDeclares {

constexpr quint32 SystemColourFlag = 0x80000000u;

// System-colour indexes of the stored colour values.
enum SystemColour : int {
    COLOR_SCROLLBAR = 0, COLOR_BACKGROUND = 1, COLOR_ACTIVECAPTION = 2,
    COLOR_INACTIVECAPTION = 3, COLOR_MENU = 4, COLOR_WINDOW = 5, COLOR_WINDOWFRAME = 6,
    COLOR_MENUTEXT = 7, COLOR_WINDOWTEXT = 8, COLOR_CAPTIONTEXT = 9, COLOR_ACTIVEBORDER = 10,
    COLOR_INACTIVEBORDER = 11, COLOR_APPWORKSPACE = 12, COLOR_HIGHLIGHT = 13,
    COLOR_HIGHLIGHTTEXT = 14, COLOR_BTNFACE = 15, COLOR_BTNSHADOW = 16, COLOR_GRAYTEXT = 17,
    COLOR_BTNTEXT = 18, COLOR_INACTIVECAPTIONTEXT = 19, COLOR_3DHIGHLIGHT = 20,
    COLOR_3DDKSHADOW = 21, COLOR_3DLIGHT = 22, COLOR_INFOTEXT = 23, COLOR_INFOBK = 24,
    COLOR_HOTLIGHT = 26, COLOR_GRADIENTACTIVECAPTION = 27, COLOR_GRADIENTINACTIVECAPTION = 28,
    COLOR_MENUHILIGHT = 29, COLOR_MENUBAR = 30
};
constexpr int SystemColourCount = 31;

// The stored value of a system colour.
constexpr qint32 sysColour(int index) { return qint32(SystemColourFlag | quint32(index)); }
inline bool isSystemColour(qint32 colour) { return (quint32(colour) & SystemColourFlag) != 0; }

constexpr qint32 rgbValue(int r, int g, int b) { return qint32(r | (g << 8) | (b << 16)); }
inline int redOf(qint32 c) { return c & 0xFF; }
inline int greenOf(qint32 c) { return (c >> 8) & 0xFF; }
inline int blueOf(qint32 c) { return (c >> 16) & 0xFF; }

// RGB of a colour value; -1 when it cannot be translated (an unknown system
// index, or a value with bits above the blue byte).
qint32 TranslateColor(qint32 colour, qint32 palette = 0);
// The RGB value behind each system colour (a fixed classic table unless the
// theme sets one).
qint32 systemColourRgb(int index);
void setSystemColourRgb(int index, qint32 rgb);
void resetSystemColours();

QColor toQColor(qint32 colour);
qint32 fromQColor(const QColor &c);

void RGBToHLS(int r, int g, int b, float &h, float &s, float &l);
void HLSToRGB(float h, float s, float l, int &r, int &g, int &b);
float Maximum3(float a, float b, float c);
float Minimum3(float a, float b, float c);

qint32 LighterColour(qint32 colour);
qint32 SlightlyLighterColour(qint32 colour);
qint32 BlendColour(qint32 colour1, qint32 colour2);
// A colour with `delta` added to each channel (clamped); system colours are
// returned unchanged, as the stored value.
qint32 AddToChannels(qint32 colour, int delta);

bool IsHighColourDisplay(bool refresh = false);
// Tests and low-colour runs force the answer (0 = ask the screen again).
void setDisplayDepthForTest(int bitsPerPixel);

// Windows-style rectangles: right and bottom are exclusive.
inline QRect winRect(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}

void GradientFillRect(QPainter &p, const QRect &rect, qint32 colourA, qint32 colourB,
                      bool vertical);
void TileArea(QPainter &p, int left, int top, int width, int height, const QImage &source,
              int verticalOffset);

// Edge kinds and flags as the stored drawing calls give them.
enum EdgeKind : int { BDR_RAISEDOUTER = 1, BDR_SUNKENOUTER = 2, BDR_RAISEDINNER = 4,
                      BDR_SUNKENINNER = 8 };
enum EdgeFlags : int { BF_LEFT = 1, BF_TOP = 2, BF_RIGHT = 4, BF_BOTTOM = 8, BF_RECT = 15 };
void DrawMenuEdge(QPainter &p, const QRect &rect, int edgeKind, int edgeFlags, bool flat);

// Draws `icon` at (x, y); disabled icons are embossed in the shadow colour,
// `shadow` draws a one-colour silhouette instead.
void DrawImageNormal(QPainter &p, const QImage &icon, int x, int y);
void DrawImageDisabled(QPainter &p, const QImage &icon, int x, int y, bool shadow);
QImage monochromeOf(const QImage &icon, const QColor &colour);

// Image `index` (0-based) of a list at (x, y), optionally blended 50 % and/or
// 25 % with the highlight colour.
void DrawListImage(const ClsTAVOImageList *list, QPainter &p, int index, int x, int y,
                   bool blend50, bool blend25);
// Image `index` drawn disabled in size x size pixels: embossed, or as a
// shadow-coloured silhouette. 0 when there is no such image.
int DrawListImageDisabled(const ClsTAVOImageList *list, QPainter &p, int index, int x, int y,
                          int size, bool shadow);
// The glyph surface is drawn per call here; nothing is kept to free.
inline void FrameControlCacheFree() {}

// The key filter: registered menus are offered shortcut keys, the last
// registered first.
void gMenuKeyHookAdd(cPopupMenu *menu);
void gMenuKeyHookRemove(cPopupMenu *menu);
bool isKeyHookInstalled();
QList<cPopupMenu *> registeredMenus();
// Offers a key press to the registered menus; true when one took it.
bool KeyboardHookProc(int vk, int shiftMask);
// Whether a key (virtual-key code and shift mask) is offered at all: any
// modifier, F1-F12, Escape, Delete, Page Up/Down, End, Home, Insert, Pause.
bool isOfferedKey(int vk, int shiftMask);

// The one rule of who gets Esc first. A control that ends its own edit on
// Esc carries the property "quxorOwnEsc" (a grid's views and its cell
// editors). The focus in a cell editor (such a control inside a grid view
// that carries it too) or in a numeric box ("CtlTxtNum", "ctrlGridText")
// gets Esc before the menus' shortcut keys: focusInCellEditor. The window's
// key preview leaves Esc to the grid views and their cell editors:
// focusOwnsEsc.
bool focusInCellEditor();
bool focusOwnsEsc();

}  // namespace MdlMenuDeclares
