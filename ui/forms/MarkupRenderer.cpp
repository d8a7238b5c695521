#include "ui/forms/MarkupRenderer.h"

#include <QtCore/QList>
#include <QtCore/QXmlStreamReader>
#include <QtGui/QColor>
#include <map>
#include <memory>

namespace {

struct MrkNode {
    QString name;                 // empty for a text node
    QXmlStreamAttributes attrs;
    QString text;
    std::vector<std::unique_ptr<MrkNode>> children;

    QString attr(const char *n) const
    {
        for (const QXmlStreamAttribute &a : attrs)
            if (a.name().compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
                return a.value().toString();
        return QString();
    }
};

bool mrkParse(const QString &markup, MrkNode &root)
{
    QXmlStreamReader xml(markup);
    std::vector<MrkNode *> stack{&root};
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            auto n = std::make_unique<MrkNode>();
            n->name = xml.name().toString();
            n->attrs = xml.attributes();
            MrkNode *raw = n.get();
            stack.back()->children.push_back(std::move(n));
            stack.push_back(raw);
            break;
        }
        case QXmlStreamReader::EndElement:
            stack.pop_back();
            break;
        case QXmlStreamReader::Characters:
            if (stack.size() > 1 && !xml.isWhitespace()) {
                auto n = std::make_unique<MrkNode>();
                n->text = xml.text().toString();
                stack.back()->children.push_back(std::move(n));
            }
            break;
        default:
            break;
        }
    }
    return !xml.hasError() && !root.children.empty();
}

bool mrkIs(const MrkNode &n, const char *name)
{
    return n.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

QString mrkFirstNumber(const QString &v)
{
    // "5" or "5,2,5,2" (left, top, right, bottom): the first one serves.
    const QString first = v.section(QLatin1Char(','), 0, 0).trimmed();
    bool ok = false;
    const double d = first.toDouble(&ok);
    return ok ? QString::number(qMax(0.0, d)) : QString();
}

bool mrkIsSymbolFont(const MrkNode &n)
{
    return n.attr("FontFamily").compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0;
}

// Texts in the Symbol font use its own code page; the card suits are what
// messages use (the countdown marks are its heart).
QString mrkSymbolText(const QString &t)
{
    QString r = t;
    for (QChar &c : r) {
        switch (c.unicode()) {
        case 0xA7: c = QChar(0x2663); break;
        case 0xA8: c = QChar(0x2666); break;
        case 0xA9: c = QChar(0x2665); break;
        case 0xAA: c = QChar(0x2660); break;
        default: break;
        }
    }
    return r;
}

// Font and colour attributes shared by every element, as rich-text CSS.
QString mrkTextStyle(const MrkNode &n)
{
    QStringList css;
    // A container's "TextBlock.Font…" is the font of the text inside it.
    const auto own = [&n](const char *name, const char *attached) {
        const QString v = n.attr(name);
        return v.isEmpty() ? n.attr(attached) : v;
    };
    const QString family = mrkIsSymbolFont(n) ? QString() : own("FontFamily", "TextBlock.FontFamily");
    if (!family.isEmpty())
        css << QStringLiteral("font-family:'%1'").arg(QString(family).remove(QLatin1Char('\'')));
    const QString size = mrkFirstNumber(own("FontSize", "TextBlock.FontSize"));
    if (!size.isEmpty())
        css << QStringLiteral("font-size:%1px").arg(size);
    const QString weight = n.attr("FontWeight").toLower();
    if (!weight.isEmpty()) {
        if (weight == QLatin1String("bold") || weight == QLatin1String("semibold")
            || weight == QLatin1String("demibold") || weight == QLatin1String("extrabold")
            || weight == QLatin1String("ultrabold") || weight == QLatin1String("black")
            || weight == QLatin1String("heavy"))
            css << QStringLiteral("font-weight:700");
        else
            css << QStringLiteral("font-weight:400");
    }
    if (n.attr("FontStyle").compare(QLatin1String("Italic"), Qt::CaseInsensitive) == 0)
        css << QStringLiteral("font-style:italic");
    if (n.attr("TextDecorations").contains(QLatin1String("Underline"), Qt::CaseInsensitive))
        css << QStringLiteral("text-decoration:underline");
    const QString fore = MarkupRenderer::cssColor(n.attr("Foreground"));
    if (!fore.isEmpty())
        css << QStringLiteral("color:%1").arg(fore);
    const QString back = MarkupRenderer::cssColor(n.attr("Background"));
    if (!back.isEmpty())
        css << QStringLiteral("background-color:%1").arg(back);
    return css.join(QLatin1Char(';'));
}

QString mrkStyleAttr(const QString &css)
{
    return css.isEmpty() ? QString() : QStringLiteral(" style=\"%1\"").arg(css);
}

QString mrkAlign(const MrkNode &n)
{
    const QString a = n.attr("TextAlignment").toLower();
    if (a == QLatin1String("center") || a == QLatin1String("right") || a == QLatin1String("justify"))
        return a;
    return QString();
}

void mrkInline(const MrkNode &n, QString &out);
void mrkBlock(const MrkNode &n, QString &out);

void mrkInlineChildren(const MrkNode &n, QString &out)
{
    for (const auto &c : n.children)
        mrkInline(*c, out);
}

void mrkInline(const MrkNode &n, QString &out)
{
    if (n.name.isEmpty()) {
        out += MarkupRenderer::escape(n.text);
        return;
    }
    if (mrkIs(n, "LineBreak")) {
        out += QStringLiteral("<br/>");
        return;
    }
    if (mrkIs(n, "Image")) {
        QString size;
        const QString w = mrkFirstNumber(n.attr("Width"));
        const QString h = mrkFirstNumber(n.attr("Height"));
        if (!w.isEmpty())
            size += QStringLiteral(" width=\"%1\"").arg(w);
        if (!h.isEmpty())
            size += QStringLiteral(" height=\"%1\"").arg(h);
        out += QStringLiteral("<img src=\"%1\"%2/>").arg(MarkupRenderer::escape(n.attr("Source")), size);
        return;
    }
    QString open, close;
    if (mrkIs(n, "Bold")) {
        open = QStringLiteral("<b>");
        close = QStringLiteral("</b>");
    } else if (mrkIs(n, "Italic")) {
        open = QStringLiteral("<i>");
        close = QStringLiteral("</i>");
    } else if (mrkIs(n, "Underline")) {
        open = QStringLiteral("<u>");
        close = QStringLiteral("</u>");
    } else if (mrkIs(n, "Hyperlink")) {
        open = QStringLiteral("<a href=\"%1\">").arg(MarkupRenderer::escape(n.attr("NavigateUri")));
        close = QStringLiteral("</a>");
    } else {
        open = QStringLiteral("<span%1>").arg(mrkStyleAttr(mrkTextStyle(n)));
        close = QStringLiteral("</span>");
    }
    out += open;
    const QString text = n.attr("Text");
    out += MarkupRenderer::escape(mrkIsSymbolFont(n) ? mrkSymbolText(text) : text);
    mrkInlineChildren(n, out);
    out += close;
}

// Inside a centred panel: a table there is centred too (rich text centres a
// table by its own alignment, not its block's).
int mrkCentred = 0;

bool mrkIsBlock(const MrkNode &n)
{
    return mrkIs(n, "TextBlock") || mrkIs(n, "StackPanel") || mrkIs(n, "Border")
        || mrkIs(n, "Page") || mrkIs(n, "ScrollViewer") || mrkIs(n, "Grid");
}

void mrkBlockChildren(const MrkNode &n, QString &out)
{
    // Loose inline content between blocks gets a paragraph of its own.
    QString pending;
    auto flush = [&] {
        if (!pending.isEmpty()) {
            out += QStringLiteral("<p style=\"margin:0\">") + pending + QStringLiteral("</p>");
            pending.clear();
        }
    };
    for (const auto &c : n.children) {
        if (!c->name.isEmpty() && mrkIsBlock(*c)) {
            flush();
            mrkBlock(*c, out);
        } else {
            mrkInline(*c, pending);
        }
    }
    flush();
}

void mrkBlock(const MrkNode &n, QString &out)
{
    if (mrkIs(n, "TextBlock")) {
        QString css = QStringLiteral("margin:0");
        const QString style = mrkTextStyle(n);
        if (!style.isEmpty())
            css += QLatin1Char(';') + style;
        const QString align = mrkAlign(n);
        out += QStringLiteral("<p%1%2>").arg(mrkStyleAttr(css),
                                               align.isEmpty() ? QString() : QStringLiteral(" align=\"%1\"").arg(align));
        out += MarkupRenderer::escape(n.attr("Text"));
        mrkInlineChildren(n, out);
        out += QStringLiteral("</p>");
        return;
    }
    if (mrkIs(n, "Border")) {
        const QString back = MarkupRenderer::cssColor(n.attr("Background"));
        const QString brush = MarkupRenderer::cssColor(n.attr("BorderBrush"));
        QString thick = mrkFirstNumber(n.attr("BorderThickness"));
        if (thick.isEmpty())
            thick = brush.isEmpty() ? QStringLiteral("0") : QStringLiteral("1");
        QString pad = mrkFirstNumber(n.attr("Padding"));
        if (pad.isEmpty())
            pad = QStringLiteral("0");
        QString tcss = QStringLiteral("border-style:solid");
        if (!brush.isEmpty())
            tcss += QStringLiteral(";border-color:%1").arg(brush);
        QString cell = mrkTextStyle(n);
        out += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"%1\" border=\"%2\"%3><tr><td%4>")
                   .arg(pad, thick, mrkStyleAttr(tcss),
                        back.isEmpty() ? QString() : QStringLiteral(" bgcolor=\"%1\"").arg(back));
        if (!cell.isEmpty())
            out += QStringLiteral("<div%1>").arg(mrkStyleAttr(cell));
        mrkBlockChildren(n, out);
        if (!cell.isEmpty())
            out += QStringLiteral("</div>");
        out += QStringLiteral("</td></tr></table>");
        return;
    }
    if (mrkIs(n, "StackPanel")
        && n.attr("Orientation").compare(QLatin1String("Horizontal"), Qt::CaseInsensitive) == 0) {
        out += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\"%1><tr>")
                   .arg(mrkStyleAttr(mrkTextStyle(n)));
        for (const auto &c : n.children) {
            out += QStringLiteral("<td valign=\"middle\">");
            if (!c->name.isEmpty() && mrkIsBlock(*c))
                mrkBlock(*c, out);
            else
                mrkInline(*c, out);
            out += QStringLiteral("</td>");
        }
        out += QStringLiteral("</tr></table>");
        return;
    }
    if (mrkIs(n, "Grid")) {
        // Cells by their Grid.Row and Grid.Column, one table row a grid row;
        // the row and column definitions only size the cells.
        std::map<int, std::map<int, const MrkNode *>> cells;
        int columns = 0;
        for (const auto &c : n.children) {
            if (c->name.isEmpty() || c->name.startsWith(QLatin1String("Grid."), Qt::CaseInsensitive))
                continue;
            const int row = c->attr("Grid.Row").toInt(), col = c->attr("Grid.Column").toInt();
            cells[row][col] = c.get();
            columns = std::max(columns, col + 1);
        }
        // The cells' own padding (the first that gives one) spaces the table.
        QString pad = QStringLiteral("0");
        for (const auto &[row, cols] : cells)
            for (const auto &[col, cell] : cols)
                if (const QString p = mrkFirstNumber(cell->attr("Padding")); !p.isEmpty() && pad == QLatin1String("0"))
                    pad = p;
        out += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"%1\"%2%3>")
                   .arg(pad, mrkStyleAttr(mrkTextStyle(n)), mrkCentred > 0 ? QStringLiteral(" align=\"center\"") : QString());
        for (const auto &[row, cols] : cells) {
            out += QStringLiteral("<tr>");
            for (int col = 0; col < columns; ++col) {
                const auto it = cols.find(col);
                const MrkNode *cell = it == cols.end() ? nullptr : it->second;
                const QString align = cell ? mrkAlign(*cell) : QString();
                out += align.isEmpty() ? QStringLiteral("<td>") : QStringLiteral("<td align=\"%1\">").arg(align);
                if (cell)
                    mrkBlock(*cell, out);
                else
                    out += QStringLiteral("&nbsp;");
                out += QStringLiteral("</td>");
            }
            out += QStringLiteral("</tr>");
        }
        out += QStringLiteral("</table>");
        return;
    }
    // StackPanel (vertical), Page, ScrollViewer and unknown containers.
    const QString css = mrkTextStyle(n);
    const bool centred = n.attr("HorizontalAlignment").compare(QLatin1String("Center"), Qt::CaseInsensitive) == 0;
    if (!css.isEmpty() || centred)
        out += QStringLiteral("<div%1%2>").arg(mrkStyleAttr(css), centred ? QStringLiteral(" align=\"center\"") : QString());
    mrkCentred += centred ? 1 : 0;
    mrkBlockChildren(n, out);
    mrkCentred -= centred ? 1 : 0;
    if (!css.isEmpty() || centred)
        out += QStringLiteral("</div>");
}

}  // namespace

QString MarkupRenderer::escape(const QString &plain)
{
    QString r;
    r.reserve(plain.size() + 8);
    for (const QChar c : plain) {
        switch (c.unicode()) {
        case '&': r += QLatin1String("&amp;"); break;
        case '<': r += QLatin1String("&lt;"); break;
        case '>': r += QLatin1String("&gt;"); break;
        case '\'': r += QLatin1String("&apos;"); break;
        case '"': r += QLatin1String("&quot;"); break;
        default: r += c;
        }
    }
    return r;
}

QString MarkupRenderer::cssColor(const QString &markupColor)
{
    const QString v = markupColor.trimmed();
    if (v.isEmpty())
        return QString();
    QColor c;
    if (v.startsWith(QLatin1Char('#')) && v.size() == 9) {
        // #AARRGGBB: the alpha has no meaning on a message surface.
        c = QColor(QLatin1Char('#') + v.mid(3));
    } else {
        c = QColor::fromString(v);
    }
    return c.isValid() ? c.name(QColor::HexRgb) : QString();
}

bool MarkupRenderer::isWellFormed(const QString &markup)
{
    MrkNode root;
    return mrkParse(markup, root);
}

QString MarkupRenderer::toRichText(const QString &markup)
{
    MrkNode root;
    QString out = QStringLiteral("<html><body>");
    if (mrkParse(markup, root)) {
        mrkBlockChildren(root, out);
    } else {
        out += QStringLiteral("<p style=\"margin:0\">")
            + escape(markup).replace(QLatin1Char('\n'), QLatin1String("<br/>"))
            + QStringLiteral("</p>");
    }
    out += QStringLiteral("</body></html>");
    return out;
}
