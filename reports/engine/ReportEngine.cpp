/*
 * Lays out the visible pages of a report as lists of positioned items. The bands of a report page
 * are first turned into plans with parsed texts, and the rows of the data sets then drive the
 * printing of headers, groups, rows and footers. One evaluation context and one running vertical
 * position are shared by all these steps, so the order in which they change decides what a text
 * shows. Planning has to come before the first page is begun, because it collects the aggregates
 * that rows are counted into. Page totals are filled in at the end when pages are kept, or learned
 * by an earlier counting pass when they are streamed.
 */
#include "reports/engine/ReportEngine.h"

#include "common/formats/RtfText.h"
#include "reports/engine/ReportExpression.h"
#include "reports/engine/ReportObjects.h"

#include <QtCore/QDate>
#include <QtCore/QRegularExpression>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QFontMetricsF>
#include <QtGui/QImage>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>

#include <algorithm>
#include <functional>
#include <map>

namespace qxr {

namespace {

// The order of the replacements matters. The ampersand entity is decoded last, so "&amp;lt;" ends
// as the text "&lt;" and is not decoded twice into "<".
QString stripHtml(const QString &text)
{
    static const QRegularExpression tags(QStringLiteral("</?(b|i|u|s|strike|font[^>]*|br/?)>"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString t = text;
    // Line breaks become newlines before the tags are removed, since the tag pattern matches br
    // too and would drop them.
    t.replace(QRegularExpression(QStringLiteral("<br/?>"), QRegularExpression::CaseInsensitiveOption),
              QStringLiteral("\n"));
    t.remove(tags);
    t.replace(QLatin1String("&lt;"), QLatin1String("<"));
    t.replace(QLatin1String("&gt;"), QLatin1String(">"));
    t.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return t;
}

// The value of a document placeholder's expression: "Date" is today, a
// field of a data set the report has is its value on the current row; any
// other text gives false (it is printed as typed).
bool placeholderValue(const QString &expr, EvalContext &ctx, QString *out)
{
    if (expr.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0) {
        *out = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
        return true;
    }
    // Orders."Total" gives the captures Orders and Total. The set name may hold no space, dot or
    // quote, while the quoted field name may hold spaces.
    static const QRegularExpression field(QStringLiteral("^\\s*([^.\"\\s]+)\\.\"([^\"]+)\"\\s*$"));
    const QRegularExpressionMatch m = field.match(expr);
    if (!m.hasMatch() || !ctx.report)
        return false;
    const std::shared_ptr<ReportDataSet> ds = ctx.report->dataSet(m.captured(1));
    if (!ds)
        return false;
    // first() is called just for a set that is not opened yet; one that is being walked has to
    // keep its row.
    if (!ds->isOpened() && !ds->first(nullptr))
        return false;
    // Evaluating an unknown field would give an empty text and wipe out the placeholder, so it is
    // turned away here and stays as typed.
    if (ds->fieldIndex(m.captured(2)) < 0)
        return false;
    // Going through an expression, and not reading the set directly, makes the value follow
    // ctx.row. In a group footer that is the last row of the closed group, although the set has
    // already moved on.
    Expression e;
    if (!e.parse(expr))
        return false;
    *out = valueText(e.evaluate(ctx));
    return true;
}

// An RTF letter with its placeholders filled, as HTML and plain text; false
// when the value is no RTF (the memo then prints the value as text).
bool fillDocument(const QString &rtf, EvalContext &ctx, double width, QString *html, QString *plain, double *height)
{
    QTextDocument doc;
    if (!RtfText::read(rtf.toLatin1(), &doc))
        return false;
    // No bracket may stand inside a match, so of "[a [b]]" just "[b]" is looked at.
    static const QRegularExpression ph(QStringLiteral("\\[([^\\[\\]]*)\\]"));
    // The match offsets in this text are used below as cursor positions in the document, which
    // works because a block end counts as one character in both.
    const QString text = doc.toPlainText();
    std::vector<std::pair<QRegularExpressionMatch, QString>> fills;
    for (auto it = ph.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString v;
        if (placeholderValue(m.captured(1), ctx, &v))
            fills.emplace_back(m, v);
    }
    // From the end, so that earlier positions stay where they were.
    for (auto f = fills.rbegin(); f != fills.rend(); ++f) {
        QTextCursor c(&doc);
        c.setPosition(int(f->first.capturedStart(0)));
        // The selection covers the brackets as well, so the insertion replaces the whole
        // placeholder.
        c.setPosition(int(f->first.capturedEnd(0)), QTextCursor::KeepAnchor);
        c.insertText(f->second);
    }
    doc.setDocumentMargin(2);
    // The width has to be set before the height is read, since wrapping decides the height. It is
    // kept at 1 or more because a negative width turns wrapping off.
    doc.setTextWidth(qMax(1.0, width));
    *html = doc.toHtml();
    *plain = doc.toPlainText();
    *height = doc.documentLayout()->documentSize().height();
    return true;
}

// A view with its place in the band once docking is applied.
struct PlacedView
{
    // Not owned; the report keeps the view.
    ReportView *view = nullptr;
    // Relative to the band's top left corner. place() moves a copy of it to the spot on the page.
    QRectF rect;
    std::unique_ptr<MemoTemplate> memo;
    std::unique_ptr<Expression> check;  // check box: its expression
    QString literal;                    // memo without expressions
    // Such a memo is not rendered at all, so number formats and zero hiding do not touch it.
    bool literalOnly = false;
    // Index into the page list's images, -1 when there is no picture to show.
    int image = -1;
};

// A band made ready once per report page and then printed as often as needed. The plans sit behind
// pointers in plans_, so the many raw pointers to them stay valid while more are added.
struct BandPlan
{
    ReportBand *band = nullptr;
    // The height of such a band is known only after place() has run, so the callers place it first
    // and take it back when it does not fit.
    bool stretches = false;  // holds a growing memo
    std::vector<PlacedView> views;
    // Null when the band is no group header or its condition could not be parsed; the group key is
    // then empty for each row and no change is seen at this level.
    std::unique_ptr<Expression> condition;
    int groupLevel = -1;  // group header / footer: 0 outermost
};

// One pass over the whole report. The modes differ mainly in what finishPage() does with a page:
// keep it in the list, hand it to the sink, or drop it after counting.
class Layout
{
public:
    // With a sink each finished page goes to it and only the page being laid
    // out is held in `out`; `countOnly` lays out heights alone (no texts of
    // fixed-height bands) to learn the page count; `totalPages` is the count
    // when a counting pass gave it.
    Layout(Report &r, PageList &out, PageSink *sink = nullptr, bool countOnly = false, int totalPages = 0)
        : report_(r), out_(out), sink_(sink), countOnly_(countOnly)
    {
        // With 0 here the page count is printed as a placeholder, which run() replaces once the
        // last page is made.
        ctx_.totalPages = totalPages;
    }
    bool run(QString *error);
    int pagesMade() const { return pagesMade_; }

private:
    Report &report_;
    PageList &out_;
    PageSink *sink_ = nullptr;
    const bool countOnly_ = false;
    bool stopped_ = false;  // the sink refused a page
    // Counts the pages begun, and also numbers them, because out_ holds no more than one page when
    // pages are not kept.
    int pagesMade_ = 0;
    EvalContext ctx_;
    QString error_;
    // A placeholder can be filled afterwards just in pages that are still in the list, so place()
    // asks this before it notes one.
    bool keepsPages() const { return !sink_ && !countOnly_; }

    // Current page
    ReportPage *page_ = nullptr;
    // All four are in engine units. bottom_ already leaves out the lower margin and the page
    // footer.
    double y_ = 0, bottom_ = 0, bandLeft_ = 0, bandWidth_ = 0;
    // False while the page holds nothing but its header and reprinted headers. No break is made in
    // that state, so a band taller than the page is printed over the edge and does not start new
    // pages without end.
    bool pageHasBody_ = false;
    bool pageOpen_ = false;
    BandPlan *pageHeader_ = nullptr, *pageFooter_ = nullptr, *header_ = nullptr;
    std::vector<BandPlan *> groupHeaders_;
    int openGroups_ = 0;  // how many group headers are open (reprinted on a new page)
    // Tells newPage() to repeat the header and the open group headers. It is off while the title,
    // the first header and the summary are printed.
    bool inData_ = false;

    std::vector<std::unique_ptr<BandPlan>> plans_;
    // Pairs an aggregate with the band whose memo shows it. That band's kind and level decide when
    // it is reset; the band whose rows it reads is worked out in layoutPage().
    struct AggRef
    {
        Aggregate *agg;
        BandPlan *owner;
    };
    std::vector<AggRef> aggs_;
    std::vector<std::pair<int, int>> totalPageItems_;  // page, item

    BandPlan *plan(ReportBand *b);
    void newPage();
    void finishPage();
    // The small tolerance keeps a band that fills the page exactly from being pushed on by
    // floating point rounding.
    bool fits(const BandPlan *b) const { return y_ + b->band->height <= bottom_ + 0.01; }
    void print(BandPlan *b, bool allowBreak = true);
    // Appends the band's items at `top`; returns the height the band takes.
    double place(BandPlan *b, double top);
    void resetAggs(const std::function<bool(const BandPlan *)> &which);
    // A master data row: counted into the aggregates that read its band, on
    // the page it is printed on.
    void printRow(BandPlan *b, const std::vector<Aggregate *> &feed);
    bool layoutPage(ReportPage *page);
};

// Does the work that is the same for each printing of a band: docking, parsing, loading pictures
// and collecting aggregates. bandWidth_ must be set before, since docking reads it.
BandPlan *Layout::plan(ReportBand *b)
{
    auto p = std::make_unique<BandPlan>();
    p->band = b;
    // The edges move inward in child order. In a band 700 wide, two left docked views of widths
    // 100 and 50 land at 0 and 100, and a right docked one of 80 lands at 620.
    double leftEdge = 0, rightEdge = bandWidth_;
    for (auto &child : b->children()) {
        if (!child->isView())
            continue;
        auto *v = static_cast<ReportView *>(child.get());
        PlacedView pv;
        pv.view = v;
        QRectF r(v->left, v->top, v->width, v->height);
        switch (v->align) {
        case 1: r.moveLeft(leftEdge); leftEdge += v->width; break;
        case 2: r.moveLeft(rightEdge - v->width); rightEdge -= v->width; break;
        case 3: r.moveLeft((bandWidth_ - v->width) / 2); break;
        case 4: r.setLeft(0); r.setWidth(bandWidth_); break;
        default: break;
        }
        pv.rect = r;
        if (v->kind() == ObjectKind::Memo) {
            auto *m = static_cast<MemoView *>(v);
            pv.memo = std::make_unique<MemoTemplate>();
            // A text that is no template prints as it is written.
            (void)pv.memo->parse(m->text);
            // A text without expressions is prepared once here instead of being rendered for each
            // row.
            pv.literalOnly = pv.memo->isLiteral();
            if (m->stretch)
                p->stretches = true;
            if (pv.literalOnly)
                pv.literal = m->allowHtml ? stripHtml(m->text) : m->text;
            // The aggregates belong to the memo's expressions, which sit behind pointers, so these
            // addresses hold when pv is moved into the plan below.
            for (Aggregate *a : pv.memo->aggregates())
                aggs_.push_back(AggRef{a, p.get()});
        } else if (v->kind() == ObjectKind::CheckBox) {
            auto *c = static_cast<CheckBoxView *>(v);
            QString expr = c->expression;
            // A data field wins over a written expression and takes the band's data set when it
            // names none. Set Orders and field Paid become Orders."Paid".
            if (!c->dataField.isEmpty()) {
                const QString ds = c->dataSetName.isEmpty() ? b->dataSetName : c->dataSetName;
                expr = QStringLiteral("%1.\"%2\"").arg(ds, c->dataField);
            }
            if (!expr.trimmed().isEmpty()) {
                pv.check = std::make_unique<Expression>();
                // Without a parsed expression place() leaves the box unchecked.
                if (!pv.check->parse(expr))
                    pv.check.reset();
            }
        } else if (v->kind() == ObjectKind::Picture) {
            auto *pic = static_cast<PictureView *>(v);
            QImage img = pic->image;
            // The file is read just when the report carries no picture of its own, and once per
            // plan, so repeated rows share one image.
            if (img.isNull() && !pic->fileName.isEmpty())
                img.load(pic->fileName);
            if (!img.isNull()) {
                // The index is taken before the image is added, so the first picture gets 0.
                pv.image = int(out_.images.size());
                out_.images.push_back(img);
            }
        }
        p->views.push_back(std::move(pv));
    }
    if (b->bandKind == BandKind::GroupHeader) {
        QString c = b->condition.trimmed();
        // One outer pair of brackets is dropped, so [Orders."City"] is parsed as Orders."City".
        if (c.size() >= 2 && c.startsWith(QLatin1Char('[')) && c.endsWith(QLatin1Char(']')))
            c = c.mid(1, c.size() - 2);
        p->condition = std::make_unique<Expression>();
        if (!p->condition->parse(c))
            p->condition.reset();
    }
    plans_.push_back(std::move(p));
    return plans_.back().get();
}

// Running aggregates are passed over, so they go on across groups and pages until the next report
// page starts.
void Layout::resetAggs(const std::function<bool(const BandPlan *)> &which)
{
    for (AggRef &a : aggs_)
        if (!a.agg->running && which(a.owner))
            a.agg->reset();
}

void Layout::printRow(BandPlan *b, const std::vector<Aggregate *> &feed)
{
    // The page break comes before the row is counted, so a page footer sums
    // the rows of its own page and the next page's header carries them.
    if (b->band->visible && pageHasBody_ && (b->band->startNewPage || (!b->stretches && !fits(b))))
        newPage();
    // Hidden rows are counted as well, so totals stay right when the detail is not shown. Counting
    // comes before printing, which lets a total shown on the row include that row.
    if (!b->stretches || !b->band->visible) {
        for (Aggregate *a : feed)
            a->accumulate(ctx_);
        print(b, false);
        return;
    }
    // A growing row learns its height by being placed; when it then does not
    // fit it is counted again on the next page, after that page has begun.
    struct Saved
    {
        double sum;
        long count;
        QVariant min, max;
    };
    // Taken before the row is counted, so the count can be undone if the row has to move.
    std::vector<Saved> saved;
    saved.reserve(feed.size());
    for (Aggregate *a : feed)
        saved.push_back({a->sum, a->count, a->min, a->max});
    for (Aggregate *a : feed)
        a->accumulate(ctx_);
    // This pointer is not to be used after newPage(), which adds to the list and may move its
    // pages.
    Page *pg = &out_.pages.back();
    const size_t mark = pg->items.size(), totalsMark = totalPageItems_.size();
    double h = place(b, y_);
    // On a page without body the row stays whatever its height, since another empty page would
    // give it no more room.
    if (pageHasBody_ && y_ + h > bottom_ + 0.01) {
        pg->items.resize(mark);
        totalPageItems_.resize(totalsMark);
        for (size_t i = 0; i < feed.size(); ++i) {
            feed[i]->sum = saved[i].sum;
            feed[i]->count = saved[i].count;
            feed[i]->min = saved[i].min;
            feed[i]->max = saved[i].max;
        }
        // The old totals are back in place by now, because newPage() prints the footer of the old
        // page. The row is counted again only after it, as beginning a page resets the page
        // footer's aggregates.
        newPage();
        for (Aggregate *a : feed)
            a->accumulate(ctx_);
        h = place(b, y_);
    }
    y_ += h;
    pageHasBody_ = true;
}

double Layout::place(BandPlan *b, double top)
{
    // Counting pages needs the heights only, which a fixed band knows.
    if (countOnly_ && !b->stretches)
        return b->band->height;
    Page &pg = out_.pages.back();
    // Positions and not pointers are kept, since adding items may move the earlier ones.
    std::vector<size_t> grown;
    double docGrowth = 0;  // a growing document's need from the band's top
    std::vector<size_t> docs;
    const QPointF origin(bandLeft_, top);
    for (PlacedView &pv : b->views) {
        ReportView *v = pv.view;
        if (!v->visible)
            continue;
        PageItem it;
        it.rect = pv.rect.translated(origin);
        it.objectName = v->name;
        it.frame = v->frame;
        it.fill = v->fill;
        switch (v->kind()) {
        case ObjectKind::Memo: {
            auto *m = static_cast<MemoView *>(v);
            it.kind = PageItem::Text;
            // In HTML memos the tagged text is kept beside a plain one, and the plain one is what
            // the measuring below uses.
            if (pv.literalOnly) {
                it.text = pv.literal;
                if (m->allowHtml)
                    it.richText = m->text;
            } else {
                it.text = pv.memo->render(ctx_, m->formatKind, m->formatText, m->hideZeros);
                if (m->allowHtml) {
                    it.richText = it.text;
                    it.text = stripHtml(it.text);
                }
                // The item's index is its position after the push at the end of this loop, so
                // nothing may be added to the page in between.
                if (pv.memo->usesTotalPages() && keepsPages())
                    totalPageItems_.emplace_back(int(out_.pages.size()) - 1, int(pg.items.size()));
            }
            it.font = m->font;
            it.color = m->color;
            it.hAlign = m->hAlign;
            it.vAlign = m->vAlign;
            it.wordWrap = m->wordWrap;
            double docHeight = 0;
            // When the text is no RTF, fillDocument() returns before it writes anything, and the
            // memo goes on as plain text and can still grow below.
            if (m->rtf && fillDocument(it.text, ctx_, it.rect.width(), &it.document, &it.text, &docHeight)) {
                if (m->stretch) {
                    // Counted from the band's top: a document starting 10 below it and 90 high
                    // needs a band of 100.
                    docGrowth = qMax(docGrowth, it.rect.top() - top + docHeight);
                    docs.push_back(pg.items.size());
                }
            } else if (m->stretch) {
                grown.push_back(pg.items.size());
            }
            break;
        }
        case ObjectKind::CheckBox:
            it.kind = PageItem::CheckBox;
            it.checked = pv.check && valueTrue(pv.check->evaluate(ctx_));
            break;
        case ObjectKind::Picture:
            it.kind = PageItem::Picture;
            it.image = pv.image;
            break;
        case ObjectKind::Line:
            it.kind = PageItem::Line;
            it.color = v->frame.color;
            break;
        default:
            // Leaves the whole loop round, so a view of another kind adds no item to the page.
            continue;
        }
        pg.items.push_back(std::move(it));
    }
    // A band can grow but does not shrink below its designed height.
    double height = qMax(b->band->height, docGrowth);
    for (size_t i : docs)
        pg.items[i].rect.setBottom(top + height);
    if (grown.empty())
        return height;
    // Measured at the engine's 96 units an inch, with the memo's padding.
    static const QImage measure = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        // 96 dots an inch, with 0.0254 metres to the inch, is about 3780 dots a metre.
        img.setDotsPerMeterX(3780);
        img.setDotsPerMeterY(3780);
        return img;
    }();
    for (size_t i : grown) {
        const PageItem &it = pg.items[i];
        const QFontMetricsF fm(it.font, &measure);
        // The box is made far taller than any memo, so that the text is limited by its width
        // alone. Two units of padding on either side come off that width.
        const QRectF need = fm.boundingRect(QRectF(0, 0, qMax(1.0, it.rect.width() - 4), 1e6),
                                            int(it.wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine), it.text);
        // A memo 5 below the band's top whose text measures 40 needs 5 + 40 + 2 = 47.
        height = qMax(height, it.rect.top() - top + need.height() + 2);
    }
    // The growing memos of a band share the same lower edge, so their frames line up.
    for (size_t i : grown)
        pg.items[i].rect.setBottom(top + height);
    return height;
}

void Layout::newPage()
{
    // Finishing prints the old page's footer, which must happen before the page number and the
    // footer's aggregates change.
    if (pageOpen_)
        finishPage();
    pageOpen_ = true;
    Page pg;
    pg.sizeMm = page_->sheetMm();
    pg.orientation = page_->orientation;
    out_.pages.push_back(std::move(pg));
    // Set before the page header is placed, so that a page number in it is already the new one.
    ctx_.page = ++pagesMade_;
    const QSizeF sheet = page_->sheetMm();
    y_ = page_->marginTop * kUnitsPerMm;
    bottom_ = sheet.height() * kUnitsPerMm - page_->marginBottom * kUnitsPerMm;
    // The footer's room is left free on each page, also on a first page that does not print it.
    if (pageFooter_ && pageFooter_->band->visible)
        bottom_ -= pageFooter_->band->height;
    pageHasBody_ = false;
    resetAggs([](const BandPlan *b) { return b->band->bandKind == BandKind::PageFooter; });
    if (pageHeader_ && pageHeader_->band->visible && (ctx_.page > 1 || pageHeader_->band->printOnFirstPage)) {
        // Placed directly and not through print(), which could ask for a break while the page is
        // still being set up.
        place(pageHeader_, y_);
        y_ += pageHeader_->band->height;
    }
    if (inData_) {
        // Breaks are not allowed in these two prints, since they would call newPage() again from
        // inside itself.
        if (header_ && header_->band->reprintOnNewPage)
            print(header_, false);
        for (int i = 0; i < openGroups_ && i < int(groupHeaders_.size()); ++i)
            if (groupHeaders_[size_t(i)]->band->reprintOnNewPage)
                print(groupHeaders_[size_t(i)], false);
    }
    // print() has just set the flag for the repeated headers, which do not count as body.
    pageHasBody_ = false;
}

void Layout::finishPage()
{
    pageOpen_ = false;
    if (pageFooter_ && pageFooter_->band->visible && (ctx_.page > 1 || pageFooter_->band->printOnFirstPage)) {
        const QSizeF sheet = page_->sheetMm();
        // The footer stands on the lower margin however far the body reached, so y_ plays no part
        // here.
        const double top = sheet.height() * kUnitsPerMm - page_->marginBottom * kUnitsPerMm - pageFooter_->band->height;
        place(pageFooter_, top);
    }
    if (keepsPages())
        return;
    if (sink_ && !stopped_ && !sink_->page(std::move(out_.pages.back()), out_.images))
        stopped_ = true;
    // The page is removed in the counting and the streaming mode alike. After a refusal the pages
    // still begun are dropped here until the row loop sees stopped_.
    out_.pages.pop_back();
}

void Layout::print(BandPlan *b, bool allowBreak)
{
    // A null plan is allowed, because a missing header or an unpaired group footer is passed in as
    // null.
    if (!b || !b->band->visible)
        return;
    if (allowBreak && (b->band->startNewPage && pageHasBody_))
        newPage();
    else if (allowBreak && !fits(b) && pageHasBody_)
        newPage();
    if (!b->stretches) {
        place(b, y_);
        y_ += b->band->height;
        pageHasBody_ = true;
        return;
    }
    // A growing band is placed to learn its height, and placed again on a
    // new page when it does not fit (its texts may hold the page number).
    Page *pg = &out_.pages.back();
    const size_t mark = pg->items.size(), totalsMark = totalPageItems_.size();
    double h = place(b, y_);
    // Unlike printRow() this needs no saved totals, because no aggregates are fed while a band of
    // another kind is printed.
    if (allowBreak && pageHasBody_ && y_ + h > bottom_ + 0.01) {
        pg->items.resize(mark);
        totalPageItems_.resize(totalsMark);
        newPage();
        h = place(b, y_);
    }
    y_ += h;
    pageHasBody_ = true;
}

// Lays out one report page, which can yield many sheets. False means a data set failed, with the
// reason in error_, or the sink refused a page, with error_ left as it was.
bool Layout::layoutPage(ReportPage *page)
{
    page_ = page;
    const QSizeF sheet = page->sheetMm();
    bandLeft_ = page->marginLeft * kUnitsPerMm;
    bandWidth_ = (sheet.width() - page->marginLeft - page->marginRight) * kUnitsPerMm;

    std::vector<ReportBand *> bands;
    for (auto &c : page->children())
        if (c->kind() == ObjectKind::Band)
            bands.push_back(static_cast<ReportBand *>(c.get()));
    // The sort is stable, so bands at the same height keep the order in which the report stores
    // them.
    std::stable_sort(bands.begin(), bands.end(), [](ReportBand *a, ReportBand *b) { return a->top < b->top; });

    BandPlan *title = nullptr, *summary = nullptr, *footer = nullptr;
    std::vector<BandPlan *> masters, gFooters;
    pageHeader_ = pageFooter_ = header_ = nullptr;
    groupHeaders_.clear();
    // Of the kinds that can stand once on a page the topmost band is used. Further ones are
    // planned but not printed.
    for (ReportBand *b : bands) {
        BandPlan *p = plan(b);
        switch (b->bandKind) {
        case BandKind::Title: if (!title) title = p; break;
        case BandKind::PageHeader: if (!pageHeader_) pageHeader_ = p; break;
        case BandKind::PageFooter: if (!pageFooter_) pageFooter_ = p; break;
        case BandKind::Header: if (!header_) header_ = p; break;
        case BandKind::Footer: if (!footer) footer = p; break;
        case BandKind::Summary: if (!summary) summary = p; break;
        case BandKind::MasterData: masters.push_back(p); break;
        case BandKind::GroupHeader: groupHeaders_.push_back(p); break;
        case BandKind::GroupFooter: gFooters.push_back(p); break;
        }
    }
    // Headers run outer to inner by their place, footers inner to outer.
    const int G = int(groupHeaders_.size());
    // With two groups the headers get levels 0 and 1; the first footer then closes level 1 and the
    // second level 0. Footers beyond the number of headers are not paired and so are not printed.
    for (int i = 0; i < G; ++i)
        groupHeaders_[size_t(i)]->groupLevel = i;
    std::vector<BandPlan *> footerOf(size_t(G), nullptr);
    for (int i = 0; i < int(gFooters.size()) && i < G; ++i) {
        gFooters[size_t(i)]->groupLevel = G - 1 - i;
        footerOf[size_t(G - 1 - i)] = gFooters[size_t(i)];
    }
    BandPlan *master = masters.empty() ? nullptr : masters.front();

    // Aggregates read the rows of the band they name, else of the first master band.
    std::map<BandPlan *, std::vector<Aggregate *>> feeds;
    for (AggRef &a : aggs_) {
        if (a.owner->band->parent() != page)
            continue;
        // An aggregate that names an unknown band is fed by no rows and keeps its reset value. If
        // two master bands share the name, the later one is read.
        BandPlan *target = master;
        if (!a.agg->band.isEmpty()) {
            target = nullptr;
            for (BandPlan *m : masters)
                if (m->band->name.compare(a.agg->band, Qt::CaseInsensitive) == 0)
                    target = m;
        }
        if (target)
            feeds[target].push_back(a.agg);
        // Here running aggregates are cleared too, so a new report page starts its totals from
        // nothing.
        a.agg->reset();
    }

    // Both are cleared before the first page is begun, or newPage() would repeat headers that have
    // not been printed yet.
    inData_ = false;
    openGroups_ = 0;
    newPage();
    if (title) {
        // The title stands above the page header on the first page.
        Page &pg = out_.pages.back();
        const size_t headerItems = pg.items.size();
        // newPage() has already placed the page header at the top margin. With a title 40 high its
        // items move down by 40, the title takes the freed place, and the body starts 40 lower.
        const double shift = title->band->visible ? title->band->height : 0;
        for (size_t i = 0; i < headerItems; ++i)
            pg.items[i].rect.translate(0, shift);
        const double savedY = y_;
        y_ = page->marginTop * kUnitsPerMm;
        place(title, y_);
        y_ = savedY + shift;
    }

    for (BandPlan *m : masters) {
        // Header, groups and footer go with the first master band alone; the other ones print
        // their rows one after another.
        const bool chained = m == master;
        std::shared_ptr<ReportDataSet> ds;
        if (!m->band->dataSetName.isEmpty()) {
            ds = report_.dataSet(m->band->dataSetName);
            if (!ds) {
                error_ = QStringLiteral("'%1' bandının veri kümesi '%2' bulunamadı")
                             .arg(m->band->name, m->band->dataSetName);
                return false;
            }
        }
        std::vector<QVariant> row, prev;
        ctx_.line = 0;
        // A band without a data set prints a fixed number of rows, with no groups and no header.
        if (!ds) {
            const int n = m->band->rowCount;
            for (int i = 0; i < n; ++i) {
                ctx_.line = i + 1;
                printRow(m, feeds[m]);
            }
            continue;
        }
        QString why;
        if (!ds->first(&why)) {
            error_ = why;
            return false;
        }
        // Field nodes remember their column for one epoch, so raising it makes them look it up
        // again in the newly opened set.
        ++ctx_.epoch;
        const int nf = int(ds->fieldNames().size());
        auto readRow = [&](std::vector<QVariant> &r) {
            // The values are copied out, so the previous row can still be read after the set has
            // moved to the next one.
            r.resize(size_t(nf));
            for (int i = 0; i < nf; ++i)
                r[size_t(i)] = ds->value(i);
        };
        ctx_.rowDataSet = ds.get();
        // For a band that is not the first both lists are empty, and the group loops below then do
        // nothing.
        std::vector<QString> keys(size_t(chained ? G : 0)), prevKeys(keys.size());
        bool any = false;
        while (!ds->eof()) {
            readRow(row);
            ctx_.row = &row;
            ++ctx_.line;
            for (size_t g = 0; g < keys.size(); ++g)
                keys[g] = groupHeaders_[g]->condition ? valueText(groupHeaders_[g]->condition->evaluate(ctx_))
                                                     : QString();
            if (!any) {
                any = true;
                if (chained)
                    print(header_);
                // Switched on after the header is printed; a break caused by the header itself
                // would otherwise print it twice.
                inData_ = true;
                for (int g = 0; g < int(keys.size()); ++g) {
                    resetAggs([g](const BandPlan *b) {
                        return b->band->bandKind == BandKind::GroupFooter && b->groupLevel >= g;
                    });
                    print(groupHeaders_[size_t(g)]);
                    // Raised after the group header is printed, so a break before that header
                    // repeats just the groups outside it.
                    openGroups_ = g + 1;
                }
            } else {
                int changed = -1;
                // The outermost changed level decides, and each level inside it closes too. From
                // (Ankara, 1) to (Bursa, 1) both groups end although the inner key is the same.
                for (int g = 0; g < int(keys.size()); ++g)
                    if (keys[size_t(g)] != prevKeys[size_t(g)]) {
                        changed = g;
                        break;
                    }
                if (changed >= 0) {
                    // The closing footers belong to the rows before the change, so they are
                    // printed with the previous row in view.
                    ctx_.row = &prev;
                    for (int g = int(keys.size()) - 1; g >= changed; --g) {
                        print(footerOf[size_t(g)]);
                        // Lowered after the footer is printed: if the footer moves to a new page,
                        // its group is still open there and its header is repeated above it.
                        openGroups_ = g;
                    }
                    ctx_.row = &row;
                    for (int g = changed; g < int(keys.size()); ++g) {
                        resetAggs([g](const BandPlan *b) {
                            return b->band->bandKind == BandKind::GroupFooter && b->groupLevel >= g;
                        });
                        print(groupHeaders_[size_t(g)]);
                        openGroups_ = g + 1;
                    }
                }
            }
            printRow(m, feeds[m]);
            if (stopped_)
                return false;
            // Swapping keeps the last row for the footers without copying it. ctx_.row goes on
            // pointing at row, which is filled anew before it is read.
            prev.swap(row);
            prevKeys.swap(keys);
            ds->next();
        }
        if (any) {
            // The groups still open at the end close with the last row read. A set without rows
            // prints neither header nor footer.
            ctx_.row = &prev;
            for (int g = int(prevKeys.size()) - 1; g >= 0; --g) {
                print(footerOf[size_t(g)]);
                openGroups_ = g;
            }
            inData_ = false;
            if (chained)
                print(footer);
        }
        inData_ = false;
    }
    if (summary)
        print(summary);
    finishPage();
    return !stopped_;
}

bool Layout::run(QString *error)
{
    out_.clear();
    ctx_.report = &report_;
    report_.resetDataSets();
    bool ok = true;
    for (ReportPage *p : report_.pages()) {
        if (!p->visible)
            continue;
        if (!layoutPage(p)) {
            ok = false;
            break;
        }
        // These lists point into the plans, so they are emptied together with them.
        aggs_.clear();
        plans_.clear();
        // Both refer to objects of the finished layoutPage() call, and its row buffers are gone by
        // now.
        ctx_.rowDataSet = nullptr;
        ctx_.row = nullptr;
    }
    const QString total = QString::number(out_.count());
    const QString ph = totalPagesPlaceholder();
    // Empty unless the pages were kept, so in a streamed run the total worked out above replaces
    // nothing.
    for (auto [pgi, iti] : totalPageItems_) {
        PageItem &it = out_.pages[size_t(pgi)].items[size_t(iti)];
        it.text.replace(ph, total);
    }
    report_.resetDataSets();
    if (!ok && error)
        *error = error_;
    return ok;
}

// Whether a text of a visible page prints the page count.
bool printsPageCount(Report &report)
{
    // Stops at the first memo found, so a report that prints its count early is answered quickly.
    std::function<bool(ReportObject *)> walk = [&](ReportObject *o) {
        if (o->kind() == ObjectKind::Memo) {
            MemoTemplate t;
            (void)t.parse(static_cast<MemoView *>(o)->text);  // a text that is no template prints no count
            if (t.usesTotalPages())
                return true;
        }
        for (auto &c : o->children())
            if (walk(c.get()))
                return true;
        return false;
    };
    // Hidden pages are left out here just as run() leaves them out of the layout, so they cause no
    // counting pass.
    for (ReportPage *p : report.pages())
        if (p->visible && walk(p))
            return true;
    return false;
}

}  // namespace

bool ReportEngine::run(Report &report, PageSink &sink, QString *error, int *pages)
{
    if (pages)
        *pages = 0;
    int total = 0;
    PageList current;  // the page being laid out
    // The count has to be known before the first page goes to the sink, because a page handed over
    // can no longer be filled in.
    if (printsPageCount(report)) {
        Layout count(report, current, nullptr, true);
        if (!count.run(error))
            return false;
        // Taken from the counter and not from the list, which the counting pass has emptied page
        // by page.
        total = count.pagesMade();
        current.clear();
    }
    Layout layout(report, current, &sink, false, total);
    const bool ok = layout.run(error);
    if (pages)
        *pages = layout.pagesMade();
    return ok;
}

bool ReportEngine::prepare(Report &report, PageList &out, QString *error)
{
    // With no sink each page stays in the list, so one pass is enough and the totals are filled in
    // at its end.
    Layout layout(report, out);
    return layout.run(error);
}

bool ReportEngine::prepare(Report &report, bool clear, QString *error)
{
    if (clear) {
        report.prepared.clear();
        return prepare(report, report.prepared, error);
    }
    PageList more;
    const bool ok = prepare(report, more, error);
    // Taken before the new pictures are added. With 3 earlier pictures, an item that refers to
    // picture 0 of the new pages must refer to 3.
    const int imageBase = int(report.prepared.images.size());
    for (QImage &img : more.images)
        report.prepared.images.push_back(std::move(img));
    for (Page &pg : more.pages) {
        for (PageItem &it : pg.items)
            if (it.image >= 0)
                it.image += imageBase;
        // The pages are added after a failure too, so what was laid out before it stays available.
        report.prepared.pages.push_back(std::move(pg));
    }
    return ok;
}

}  // namespace qxr
