#pragma once
// Named cell styles of the grid control ("SelectedRow", "CardHeader", ...).
// Colours are kept as the stored colour texts give them (0xBBGGRR); -1 unset.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QFont>

struct GridFormatStyle {
    QString key;
    QString fontName;       // empty: the control's font
    double fontSize = 0;    // 0: the control's size
    int fontCharset = 0;
    int fontBold = -1;      // -1 unset, 0 off, 1 on
    int fontStrikeout = -1; // the same; a step done shows struck through
    long long backColor = -1;
    long long foreColor = -1;
    int textAlignment = -1;

    // The font of a cell in this style on top of the control's font.
    QFont font(const QFont &base) const;
};

class GridFormatStyles
{
public:
    int count() const { return int(styles_.size()); }
    bool exists(const QString &key) const { return indexOf(key) >= 0; }
    // nullptr when missing; call touch() after changing the style.
    GridFormatStyle *item(const QString &key);
    const GridFormatStyle *item(const QString &key) const;
    GridFormatStyle &add(const QString &key);
    bool remove(const QString &key);
    const QList<GridFormatStyle> &all() const { return styles_; }
    // Bumped on every change so painters can cache brushes and fonts.
    int revision() const { return revision_; }
    void touch() { ++revision_; }

private:
    int indexOf(const QString &key) const;
    QList<GridFormatStyle> styles_;
    int revision_ = 0;
};

namespace GridColors {
// A stored colour (0xBBGGRR, or a system colour with the high bit) as a QColor.
QColor toQColor(long long vb, const QColor &fallback = QColor());
long long fromQColor(const QColor &c);
// Adds delta to red, green and blue, each kept in 0..255; system colours unchanged.
long long adjustRGB(long long colour, int delta);
}
