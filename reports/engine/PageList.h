#pragma once
// The prepared report: pages laid out once, in page coordinates (pixels at
// 96 dpi from the sheet's top left corner, the engine's screen units), which
// the preview, the printer and the PDF export all draw the same way. The
// model holds plain values only, so a viewer can read it without the engine.

#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QImage>

#include <vector>

namespace qxr {

inline constexpr double kUnitsPerMm = 96.0 / 25.4;

// Sides bits: 1 left, 2 right, 4 top, 8 bottom.
struct Frame
{
    int sides = 0;
    QColor color = Qt::black;
    int style = 0;  // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 double, 6 hair (dotted grid line)
    double width = 1.0;
    bool shadow = false;
    QColor shadowColor = Qt::black;
    double shadowWidth = 4.0;
};

struct PageItem
{
    enum Kind : unsigned char { Text, Line, Picture, CheckBox };
    Kind kind = Text;
    QRectF rect;          // Line: from the top left to the bottom right corner
    QString text;         // Text: the shown text; every kind: the object's name in objectName
    QString richText;     // Text with <b>, <i>, <u> tags, drawn on one line; empty for plain text
    QString document;     // Text laid out as a document (paragraphs, fonts) from this HTML; text is its plain text
    QString objectName;
    QFont font;
    QColor color = Qt::black;  // text or line colour
    QColor fill;               // invalid: no fill
    int hAlign = 0;            // 0 left, 1 right, 2 centre, 3 justified
    int vAlign = 0;            // 0 top, 1 bottom, 2 centre
    bool wordWrap = true;
    Frame frame;
    bool checked = false;      // CheckBox
    int image = -1;            // Picture: index into PageList::images
};

struct Page
{
    QSizeF sizeMm{210, 297};
    int orientation = 0;  // 0 portrait, 1 landscape (sizeMm is already turned)
    std::vector<PageItem> items;
};

// Pages read by number: a page list in memory, or pages spooled to a file
// and read back on demand (PageSpool).
class PageSource
{
public:
    virtual ~PageSource() = default;
    virtual int count() const = 0;
    // The page of an index from 0 to count() - 1.
    virtual const Page &page(int index) const = 0;
    // The pictures the pages' items refer to by index.
    virtual const std::vector<QImage> &pictures() const = 0;
    [[nodiscard]] bool isEmpty() const { return count() == 0; }
    // Every text of a page joined by line breaks, in drawing order (for
    // searching a prepared report and for tests).
    QString pageText(int index) const;
};

class PageList : public PageSource
{
public:
    std::vector<Page> pages;
    std::vector<QImage> images;

    int count() const override { return int(pages.size()); }
    const Page &page(int index) const override { return pages[size_t(index)]; }
    const std::vector<QImage> &pictures() const override { return images; }
    void clear()
    {
        pages.clear();
        images.clear();
    }
};

}  // namespace qxr
