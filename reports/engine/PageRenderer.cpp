/*
 * Paints the items of a laid-out page through a QPainter, turning page units of 1/96 inch into
 * device pixels. One draw overload picks a page from a list and passes it to the other, which
 * walks the items and branches on their kind. Plain text goes straight to the painter, tagged text
 * is cut into runs for drawRich, and HTML goes through QTextDocument. Single lines too wide for
 * their column get a smaller font, and a per-thread cache of character widths saves measuring many
 * of them. Text, pictures and check boxes end with their frame, so it lies on top of the content.
 */
#include "reports/engine/PageRenderer.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QTextDocument>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace qxr {

namespace {

// Numbers without a case here, 0 and 5 among them, give a solid line.
Qt::PenStyle penStyle(int style)
{
    switch (style) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    case 6: return Qt::DotLine;
    default: return Qt::SolidLine;
    }
}

// `s` is device pixels per page unit. The shadow is painted even when no side is drawn, and lies
// outside `r`: a strip below and one to the right, each shifted by its own thickness. With s = 2
// and a shadow width of 4 both strips are 8 pixels thick.
void drawFrame(QPainter &p, const QRectF &r, const Frame &f, double s)
{
    if (f.shadow) {
        const double w = f.shadowWidth * s;
        p.fillRect(QRectF(r.left() + w, r.bottom(), r.width(), w), f.shadowColor);
        p.fillRect(QRectF(r.right(), r.top() + w, w, r.height()), f.shadowColor);
    }
    if (!f.sides)
        return;
    // At least half a page unit, so a width of 0 still shows: at 300 dpi, s is 3.125 and the pen
    // about 1.56 pixels.
    QPen pen(f.color, qMax(0.5, f.width) * s, penStyle(f.style));
    // Flat caps stop at the corners; QPen's default square caps would run half a pen width past
    // them.
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    // `sides` is a bit set: 1 left, 2 right, 4 top, 8 bottom. 15 gives a full box, 12 the top and
    // bottom lines alone.
    if (f.sides & 1)
        p.drawLine(r.topLeft(), r.bottomLeft());
    if (f.sides & 2)
        p.drawLine(r.topRight(), r.bottomRight());
    if (f.sides & 4)
        p.drawLine(r.topLeft(), r.topRight());
    if (f.sides & 8)
        p.drawLine(r.bottomLeft(), r.bottomRight());
}

// A stretch of text in one style. The flags already include the base font's styles, so drawRich
// sets them as they are.
struct Run
{
    QString text;
    bool bold, italic, underline;
};

// Splits a memo text with <b>, <i>, <u> tags into runs; other tags are dropped.
std::vector<Run> runsOf(const QString &rich, const QFont &base)
{
    std::vector<Run> runs;
    // The base font's styles are the starting state. Tags are not counted, so one closing b tag
    // ends bold even after two opening ones or with a bold base font.
    bool b = base.bold(), i = base.italic(), u = base.underline();
    QString cur;
    // Has to run before a flag changes, or the text collected so far would take the new style.
    // Empty stretches give no run.
    auto flush = [&] {
        if (!cur.isEmpty())
            runs.push_back(Run{cur, b, i, u});
        cur.clear();
    };
    int k = 0;
    while (k < rich.size()) {
        if (rich[k] == QLatin1Char('<')) {
            const int end = rich.indexOf(QLatin1Char('>'), k);
            // With no closing bracket `end` is -1 and the '<' is copied as text, as is a tag whose
            // name is not in the list below.
            if (end > k) {
                const QString tag = rich.mid(k + 1, end - k - 1).trimmed().toLower();
                const bool close = tag.startsWith(QLatin1Char('/'));
                const QString name = close ? tag.mid(1) : tag;
                // Font and strike tags are matched just to remove them, and a break becomes a
                // space because the runs share one line. Font and br are matched by prefix, which
                // lets attributes follow the name.
                if (name == QLatin1String("b") || name == QLatin1String("i") || name == QLatin1String("u") ||
                    name.startsWith(QLatin1String("font")) || name.startsWith(QLatin1String("br")) ||
                    name == QLatin1String("s") || name == QLatin1String("strike")) {
                    flush();
                    if (name == QLatin1String("b"))
                        b = !close;
                    else if (name == QLatin1String("i"))
                        i = !close;
                    else if (name == QLatin1String("u"))
                        u = !close;
                    else if (name.startsWith(QLatin1String("br")))
                        cur += QLatin1Char(' ');
                    k = end + 1;
                    continue;
                }
            }
        }
        // The cursor jumps past the whole entity, so a decoded '<' or '&' is not looked at again
        // and cannot open a tag. Other entities stay as written.
        if (rich[k] == QLatin1Char('&')) {
            static const struct { const char *e; char c; } ents[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}};
            bool hit = false;
            for (const auto &e : ents)
                if (rich.mid(k, int(qstrlen(e.e))) == QLatin1String(e.e)) {
                    cur += QLatin1Char(e.c);
                    k += int(qstrlen(e.e));
                    hit = true;
                    break;
                }
            if (hit)
                continue;
        }
        cur += rich[k++];
    }
    flush();
    return runs;
}

// The factor a single line's font is set smaller by so that it fits its
// width; never below 60 %, where a text would no longer read.
double shrinkToFit(double needed, double available)
{
    // Text that fits keeps its size. Otherwise 2 % is left as room: 200 needed in 150 gives 0.75 *
    // 0.98 = 0.735, while 400 in 150 stops at 0.6 and still overruns.
    if (needed <= available || needed <= 0 || available <= 0)
        return 1.0;
    return qMax(0.6, available / needed * 0.98);
}

// Sets all runs on one line: measures each in its own font, shrinks them by one common factor if
// the total is too wide, then draws them left to right, moving x by each run's advance. The caller
// passes a font already scaled for the page's dpi, and sets the clip that cuts what still
// overruns.
void drawRich(QPainter &p, const QRectF &r, const PageItem &it)
{
    const std::vector<Run> runs = runsOf(it.richText, it.font);
    std::vector<QFont> fonts;
    double total = 0;
    for (const Run &run : runs) {
        QFont f = it.font;
        f.setBold(run.bold);
        f.setItalic(run.italic);
        f.setUnderline(run.underline);
        fonts.push_back(f);
        total += QFontMetricsF(f, p.device()).horizontalAdvance(run.text);
    }
    // A line longer than its column is set smaller rather than cut off.
    if (const double k = shrinkToFit(total, r.width()); k < 1.0) {
        // Measured again because right-aligned and centred text start from the total, and advances
        // need not shrink exactly in step with the font size.
        total = 0;
        for (size_t i = 0; i < runs.size(); ++i) {
            fonts[i].setPointSizeF(fonts[i].pointSizeF() * k);
            total += QFontMetricsF(fonts[i], p.device()).horizontalAdvance(runs[i].text);
        }
    }
    // The baseline comes from the item's unshrunk font, so the runs share it and it stays put when
    // the line is shrunk. In a height of 40, with ascent 16 and font height 20, centring puts it
    // 10 + 16 = 26 below the top.
    const QFontMetricsF base(it.font, p.device());
    double x = r.left();
    if (it.hAlign == 1)
        x = r.right() - total;
    else if (it.hAlign == 2)
        x = r.left() + (r.width() - total) / 2;
    double y = r.top() + base.ascent();
    if (it.vAlign == 1)
        y = r.bottom() - base.descent();
    else if (it.vAlign == 2)
        y = r.top() + (r.height() - base.height()) / 2 + base.ascent();
    p.setPen(it.color);
    for (size_t k = 0; k < runs.size(); ++k) {
        p.setFont(fonts[k]);
        p.drawText(QPointF(x, y), runs[k].text);
        x += QFontMetricsF(fonts[k], p.device()).horizontalAdvance(runs[k].text);
    }
}

// Widths of single characters of a font on a device, kept per drawing thread
// for the few fonts a report uses: most single-line texts are seen to fit
// their column from these alone, without shaping the text a second time
// only to measure it.
class CharWidths
{
public:
    // Whether the text surely fits `available` device pixels; false when it
    // may not (then it is measured whole).
    static bool surelyFits(const QFont &font, const QPaintDevice *device, const QString &text, double available)
    {
        // A false answer costs no more than one full measurement, so doubtful cases end there.
        if (text.size() > 200)
            return false;
        Entry &e = entryFor(font, device);
        double sum = 0;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            // Tabs, controls and anything past Latin Extended-A are measured whole.
            if (u < 0x20 || u >= kChars)
                return false;
            // A negative width means not measured yet; a character is measured at its first use
            // and read from the table afterwards.
            float &w = e.widths[u];
            if (w < 0)
                w = float(e.metrics.horizontalAdvance(c));
            // With 200 pixels available, a sum of 190 gives 196.7 and fits, while 195 gives 201.85
            // and is measured whole.
            sum += w;
        }
        // Kerning and ligatures mostly narrow a line; the room covers the
        // rare pair set wider.
        return sum * 1.03 + 1 <= available;
    }

private:
    static constexpr char16_t kChars = 0x180;
    struct Entry
    {
        // Font, device and dpi together form the key, as the same font has other widths at another
        // resolution.
        QFont font;
        const QPaintDevice *device;
        int dpi;
        QFontMetricsF metrics;
        std::array<float, kChars> widths;
    };
    // Finds or makes the table for a font on a device and puts it first, which keeps the cache in
    // order of last use.
    static Entry &entryFor(const QFont &font, const QPaintDevice *device)
    {
        // Being per thread, the cache needs no lock. Entries sit behind pointers, so reordering
        // the vector does not move them in memory.
        thread_local std::vector<std::unique_ptr<Entry>> cache;
        const int dpi = device ? device->logicalDpiY() : 0;
        for (size_t i = 0; i < cache.size(); ++i) {
            Entry &e = *cache[i];
            if (e.device == device && e.dpi == dpi && e.font == font) {
                // Moves entry i to the front and shifts those before it back: with i = 2, a b c d
                // becomes c a b d.
                if (i > 0)
                    std::rotate(cache.begin(), cache.begin() + qsizetype(i), cache.begin() + qsizetype(i) + 1);
                return *cache.front();
            }
        }
        if (cache.size() >= 16)
            cache.pop_back();
        auto e = std::unique_ptr<Entry>(new Entry{font, device, dpi, QFontMetricsF(font, device), {}});
        // The table starts out as zeros, which would count as measured widths and make texts seem
        // to fit.
        e->widths.fill(-1.0f);
        cache.insert(cache.begin(), std::move(e));
        return *cache.front();
    }
};

}  // namespace

// A page number outside the list draws nothing.
void PageRenderer::draw(QPainter &p, const PageList &list, int page, double dpi, QPointF origin)
{
    if (page < 0 || page >= list.count())
        return;
    draw(p, list.pages[size_t(page)], list.images, dpi, origin);
}

// Pen, font and brush are not put back at the end; the painter keeps what the last items set.
void PageRenderer::draw(QPainter &p, const Page &page, const std::vector<QImage> &images, double dpi, QPointF origin)
{
    // 1 at 96 dpi and 3.125 at 300, where an item 200 units wide covers 625 pixels.
    const double s = dpi / 96.0;
    // Fonts keep their point sizes on the device; a dpi other than the
    // device's (a zoomed preview) scales them with the page.
    const int deviceDpi = p.device() ? p.device()->logicalDpiY() : 96;
    // Drawing at the device's own dpi gives 1. A 96 dpi screen drawn at 192 gives 2, and a 10
    // point font becomes 20 point.
    const double fontScale = deviceDpi > 0 ? dpi / deviceDpi : 1.0;
    auto fontOf = [&](const QFont &f) {
        if (qFuzzyCompare(fontScale, 1.0) || f.pointSizeF() <= 0)
            return f;
        QFont g = f;
        g.setPointSizeF(f.pointSizeF() * fontScale);
        return g;
    };
    auto map = [&](const QRectF &r) {
        return QRectF(origin.x() + r.left() * s, origin.y() + r.top() * s, r.width() * s, r.height() * s);
    };
    // The painter's font and text pen are set only when they change: setting
    // a font on the painter resolves it for the device anew.
    bool fontSet = false, textPen = false;
    // These count only while `fontSet` and `textPen` are true. A branch that sets its own pen or
    // font on the painter must clear the matching flag, or the next text could be drawn with it.
    QFont lastFont;
    QColor lastColor;
    // List order is painting order: a later item covers an earlier one where they overlap.
    for (const PageItem &it : page.items) {
        const QRectF r = map(it.rect);
        switch (it.kind) {
        case PageItem::Text: {
            if (it.fill.isValid())
                p.fillRect(r, it.fill);
            if (!it.document.isEmpty()) {
                // Laid out in the engine's units as the layout measured it,
                // then scaled to the device.
                QTextDocument doc;
                doc.setHtml(it.document);
                doc.setDocumentMargin(2);
                doc.setTextWidth(it.rect.width());
                p.save();
                // The shift is in device pixels, so it comes before the scaling, which would
                // otherwise multiply it by s. The rectangle given to drawContents is in page units
                // and clips what runs past the item.
                p.translate(r.topLeft());
                p.scale(s, s);
                doc.drawContents(&p, QRectF(0, 0, it.rect.width(), it.rect.height()));
                p.restore();
                fontSet = textPen = false;
            } else if (!it.richText.isEmpty()) {
                p.save();
                // Cuts a line that is too wide even at the smallest shrink, with one pixel of
                // slack around the item. The clip ends with restore().
                p.setClipRect(r.adjusted(-1, -1, 1, 1));
                PageItem scaled = it;
                scaled.font = fontOf(it.font);
                drawRich(p, r.adjusted(2 * s, 0, -2 * s, 0), scaled);
                p.restore();
                fontSet = textPen = false;
            } else if (!it.text.isEmpty()) {
                int flags = it.wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine;
                switch (it.hAlign) {
                case 1: flags |= Qt::AlignRight; break;
                case 2: flags |= Qt::AlignHCenter; break;
                case 3: flags |= Qt::AlignJustify; break;
                default: flags |= Qt::AlignLeft;
                }
                switch (it.vAlign) {
                case 1: flags |= Qt::AlignBottom; break;
                case 2: flags |= Qt::AlignVCenter; break;
                default: flags |= Qt::AlignTop;
                }
                QFont f = fontOf(it.font);
                const QRectF inner = r.adjusted(2 * s, 0, -2 * s, 0);
                // Wrapped text, text with line breaks and fonts sized in pixels are not shrunk.
                // For other lines the cached widths are asked first, and a line is measured whole
                // only when they leave doubt.
                if (!it.wordWrap && f.pointSizeF() > 0 && !it.text.contains(QLatin1Char('\n')) &&
                    !CharWidths::surelyFits(f, p.device(), it.text, inner.width())) {
                    const double k = shrinkToFit(QFontMetricsF(f, p.device()).horizontalAdvance(it.text), inner.width());
                    if (k < 1.0)
                        f.setPointSizeF(f.pointSizeF() * k);
                }
                // Compared after shrinking, so a shrunk line sets its smaller font and the next
                // normal line sets the full size again.
                if (!fontSet || f != lastFont) {
                    p.setFont(f);
                    lastFont = f;
                    fontSet = true;
                }
                if (!textPen || it.color != lastColor) {
                    p.setPen(it.color);
                    lastColor = it.color;
                    textPen = true;
                }
                // A little padding, as a memo keeps its text off its frame.
                p.drawText(inner, flags, it.text);
            }
            drawFrame(p, r, it.frame, s);
            // drawFrame sets a pen only when it has sides to draw; a shadow alone is filled
            // without one, so the text pen still stands.
            textPen = textPen && !it.frame.sides;
            break;
        }
        case PageItem::Line: {
            QPen pen(it.color, qMax(0.5, it.frame.width) * s, penStyle(it.frame.style));
            p.setPen(pen);
            // The line is the rectangle's diagonal: height 0 makes it horizontal, width 0
            // vertical.
            p.drawLine(r.topLeft(), r.bottomRight());
            textPen = false;
            break;
        }
        case PageItem::Picture: {
            if (it.fill.isValid())
                p.fillRect(r, it.fill);
            // An index outside the list, such as -1, leaves just the fill and the frame.
            if (it.image >= 0 && it.image < int(images.size())) {
                const QImage &img = images[size_t(it.image)];
                QSizeF sz = img.size();
                // Fitted inside the item and set at its top left: a 200 by 100 picture in a 100 by
                // 100 square is drawn 100 by 50.
                sz.scale(r.size(), Qt::KeepAspectRatio);
                p.drawImage(QRectF(r.topLeft(), sz), img);
            }
            drawFrame(p, r, it.frame, s);
            textPen = textPen && !it.frame.sides;
            break;
        }
        case PageItem::CheckBox: {
            // An item of 40 by 20 gets a centred square of 16. Its tick runs from (3.2, 8.8) down
            // to (6.72, 12.8) and up to (13.6, 3.2), measured from the square's top left.
            const double side = qMin(r.width(), r.height()) * 0.8;
            const QRectF box(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
            p.setPen(QPen(Qt::black, qMax(1.0, s)));
            // Otherwise drawRect would fill the square with whatever brush the painter carries.
            p.setBrush(Qt::NoBrush);
            textPen = false;
            p.drawRect(box);
            if (it.checked) {
                QPen pen(Qt::black, qMax(1.5, 1.5 * s));
                p.setPen(pen);
                p.drawLine(QPointF(box.left() + side * 0.2, box.top() + side * 0.55),
                           QPointF(box.left() + side * 0.42, box.bottom() - side * 0.2));
                p.drawLine(QPointF(box.left() + side * 0.42, box.bottom() - side * 0.2),
                           QPointF(box.right() - side * 0.15, box.top() + side * 0.2));
            }
            drawFrame(p, r, it.frame, s);
            textPen = textPen && !it.frame.sides;
            break;
        }
        }
    }
}

}  // namespace qxr
