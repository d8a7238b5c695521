/*
 * Keeps named cell styles in a list, found by a key that ignores case, and lays a style's set
 * fields over the control's font. Additions and removals raise a revision number, which tells
 * painters that cached brushes and fonts are stale. The colour helpers turn packed 0xBBGGRR
 * numbers into QColor and back.
 */
#include "ui/grid/GridFormatStyle.h"

#include "common/helpers/mdlOlmazsaOlmaz.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>

// Unset fields leave the base font's own value, so a style can set bold and still follow the
// control's family and size.
QFont GridFormatStyle::font(const QFont &base) const
{
    QFont f = base;
    if (!fontName.isEmpty())
        f.setFamily(fontName);
    if (fontSize > 0)
        f.setPointSizeF(fontSize);
    if (fontBold >= 0)
        f.setBold(fontBold == 1);
    if (fontStrikeout >= 0)
        f.setStrikeOut(fontStrikeout == 1);
    return f;
}

int GridFormatStyles::indexOf(const QString &key) const
{
    for (int i = 0; i < styles_.size(); ++i)
        if (styles_.at(i).key.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The pointer aims into the list's storage, so a later add() or remove() can leave it dangling.
GridFormatStyle *GridFormatStyles::item(const QString &key)
{
    const int i = indexOf(key);
    return i < 0 ? nullptr : &styles_[i];
}

const GridFormatStyle *GridFormatStyles::item(const QString &key) const
{
    const int i = indexOf(key);
    return i < 0 ? nullptr : &styles_.at(i);
}

GridFormatStyle &GridFormatStyles::add(const QString &key)
{
    // Raised even when the key already exists, because the caller gets a writable reference and
    // may change the style through it.
    ++revision_;
    const int i = indexOf(key);
    if (i >= 0)
        return styles_[i];
    GridFormatStyle s;
    s.key = key;
    styles_.append(s);
    return styles_.last();
}

bool GridFormatStyles::remove(const QString &key)
{
    const int i = indexOf(key);
    if (i < 0)
        return false;
    styles_.removeAt(i);
    ++revision_;
    return true;
}

namespace GridColors {

QColor toQColor(long long vb, const QColor &fallback)
{
    if (vb < 0)
        return fallback;
    if (vb > 0xFFFFFF) {
        // System colours: the few the designs use, from the palette.
        const QPalette pal = QGuiApplication::palette();
        // The low byte picks the system colour: 0x8000000F gives 15, the button face.
        switch (int(vb & 0xFF)) {
        case 5: return pal.color(QPalette::Base);            // window background
        case 8: return pal.color(QPalette::Text);            // window text
        case 13: return pal.color(QPalette::Highlight);
        case 14: return pal.color(QPalette::HighlightedText);
        case 15: return pal.color(QPalette::Button);         // button face
        case 18: return pal.color(QPalette::ButtonText);
        case 24: return pal.color(QPalette::ToolTipBase);
        case 23: return pal.color(QPalette::ToolTipText);
        default: return fallback.isValid() ? fallback : pal.color(QPalette::Base);
        }
    }
    // Red sits in the lowest byte, so 0x0000FF is pure red and 0xFF0000 pure blue.
    return QColor(int(vb & 0xFF), int((vb >> 8) & 0xFF), int((vb >> 16) & 0xFF));
}

long long fromQColor(const QColor &c)
{
    // Alpha is dropped.
    return (long long)c.red() | ((long long)c.green() << 8) | ((long long)c.blue() << 16);
}

long long adjustRGB(long long colour, int delta)
{
    if (colour < 0)
        return colour;
    return mdlOlmazsaOlmaz::gAdjustRGB(colour, delta);
}

}  // namespace GridColors
