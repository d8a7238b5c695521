/*
 * Draws report pages into a PDF or onto a printer. Prepared pages (listFeed) and a report still
 * being laid out (reportFeed) are both reduced to a Feed that pushes pages into a sink, so one PDF
 * path serves the two. Pages travel from the feed through PagePipe to PaintSink, which opens the
 * painter on the first wanted page and draws with PageRenderer. The feed has to end before
 * pipe.finish() is called, and the result of that finish is needed to know whether the output is
 * whole. Printing a report chooses between sending and cancelling in the pipe's end callback.
 */
#include "reports/engine/ReportOutput.h"

#include "reports/engine/PagePipe.h"
#include "reports/engine/PageRenderer.h"
#include "reports/engine/ReportEngine.h"

#include <QtCore/QBuffer>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>

namespace qxr {

namespace {

QPageLayout layoutOf(const Page &pg)
{
    // The sheet is given turned already; the page size is its portrait form.
    const QSizeF s = pg.sizeMm;
    // A page of 297 x 210 becomes the size 210 x 297 with Landscape set; a square one stays
    // Portrait, since the test is strict.
    const bool landscape = s.width() > s.height();
    const QSizeF portrait = landscape ? s.transposed() : s;
    // ExactMatch keeps a custom size as given instead of snapping it to a near standard size.
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

// Draws each page on the device as the layout finishes it, and none is
// kept. Pages outside [from, to] (1-based, 0: open) are laid out and dropped;
// after `to` the layout stops.
class PaintSink final : public PageSink
{
public:
    PaintSink(QPagedPaintDevice &device, double dpi, int from = 0, int to = 0)
        : device_(device), dpi_(dpi), from_(from), to_(to) {}

    bool page(Page &&pg, const std::vector<QImage> &images) override { return draw(pg, images); }

    // False asks the feed to stop, which covers both a device failure and a reached last page;
    // failed_ and done_ tell the two apart afterwards.
    bool draw(const Page &pg, const std::vector<QImage> &images)
    {
        ++seen_;
        if (seen_ < from_)
            return true;
        // A paged device applies a new layout from its next page on, so it is set before begin()
        // or newPage(); this lets sheets of different sizes share one document.
        device_.setPageLayout(layoutOf(pg));
        // begin() opens the first page itself, so newPage() is called from the second drawn page
        // on.
        if (!painter_.isActive()) {
            if (!painter_.begin(&device_)) {
                failed_ = true;
                return false;
            }
        } else if (!device_.newPage()) {
            failed_ = true;
            return false;
        }
        PageRenderer::draw(painter_, pg, images, dpi_);
        ++drawn_;
        // With a range of 2 to 3, page 1 returns early, 2 and 3 are drawn, and the third call
        // returns false with done_ set.
        if (to_ > 0 && seen_ >= to_) {
            done_ = true;
            return false;
        }
        return true;
    }
    // A run that made no page at all still gives a (blank) document.
    bool finish()
    {
        if (!painter_.isActive() && !failed_ && !painter_.begin(&device_))
            return false;
        return painter_.end() && !failed_;
    }
    QPainter &painter() { return painter_; }
    bool failed() const { return failed_; }
    bool done() const { return done_; }
    int drawn() const { return drawn_; }

private:
    QPagedPaintDevice &device_;
    double dpi_;
    int from_, to_;
    int seen_ = 0, drawn_ = 0;
    bool failed_ = false, done_ = false;
    QPainter painter_;
};

using Feed = std::function<bool(PageSink &, QString *)>;

// A PDF on `device` of the pages `feed` hands over, drawn on a thread of
// their own while the feed makes the next ones. On failure `error` gets the
// feed's reason (a data set that could not be read), or stays empty when the
// PDF itself could not be made.
bool writePdf(QIODevice *device, const QString &title, const Feed &feed, QString *error)
{
    QPdfWriter pdf(device);
    pdf.setResolution(600);
    pdf.setCreator(QStringLiteral("QUXOR"));
    pdf.setTitle(title);
    // The resolution is read after setResolution(), so the renderer scales to the same 600 dpi the
    // device uses.
    PaintSink sink(pdf, pdf.resolution());
    PagePipe pipe(sink, [&sink] { return sink.finish(); });
    QString why;
    const bool fed = feed(pipe, &why);
    // Finished even after a failed feed; the PDF counts as complete only when both succeed.
    const bool drawn = pipe.finish();
    if (fed && drawn)
        return true;
    // A listFeed stopped by the sink leaves `why` empty, and the callers then supply their own
    // message.
    if (error)
        *error = fed ? QString() : why;
    return false;
}

// The pages of a source in order; `progress` is told each page handed over.
Feed listFeed(const PageSource &pages, int from = 0, int to = -1,
              const std::function<void(int, int)> &progress = {})
{
    // `pages` is captured by reference, so the source must outlive the feed. Bounds are 0-based
    // and inclusive; an empty source gives last = -1, no iteration and true.
    return [&pages, from, to, progress](PageSink &sink, QString *) {
        const int last = to < 0 ? pages.count() - 1 : to;
        for (int i = from; i <= last; ++i) {
            Page copy = pages.page(i);
            if (!sink.page(std::move(copy), pages.pictures()))
                return false;
            if (progress)
                progress(i - from + 1, last - from + 1);
        }
        return true;
    };
}

Feed reportFeed(Report &report, int *pages)
{
    return [&report, pages](PageSink &sink, QString *why) { return ReportEngine::run(report, sink, why, pages); };
}

bool pdfToBytes(QByteArray *out, const QString &title, const Feed &feed, QString *error)
{
    // The PDF is built in a local array, so `out` keeps its old content on failure.
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    QString why;
    if (!writePdf(&buf, title, feed, &why)) {
        if (error)
            *error = why.isEmpty() ? QStringLiteral("PDF oluşturulamadı") : why;
        return false;
    }
    buf.close();
    *out = std::move(bytes);
    return true;
}

// Written to a temporary file beside the target and renamed over it.
bool pdfToFile(const QString &path, const QString &title, const Feed &feed, QString *error)
{
    if (path.trimmed().isEmpty()) {
        if (error)
            *error = QStringLiteral("PDF dosyasının adı verilmemiş");
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("'%1' yazılamıyor: %2").arg(path, file.errorString());
        return false;
    }
    QString why;
    if (!writePdf(&file, title, feed, &why)) {
        file.cancelWriting();
        if (error)
            *error = why.isEmpty() ? QStringLiteral("'%1' için PDF oluşturulamadı").arg(path) : why;
        return false;
    }
    // The target is replaced here; a write error met earlier also makes commit() fail.
    if (!file.commit()) {
        if (error)
            *error = QStringLiteral("'%1' yazılamadı: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

// The named printer (the default one for ""), set up for `print`.
bool onPrinter(const QString &printerName, QString *printerUsed, QString *error,
               const std::function<bool(QPrinter &)> &print)
{
    QPrinterInfo info = printerName.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(printerName);
    if (info.isNull()) {
        if (error)
            *error = printerName.isEmpty() ? QStringLiteral("Sisteminizde tanımlı yazıcı yok!")
                                           : QStringLiteral("'%1' yazıcısı bulunamadı").arg(printerName);
        return false;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    const bool ok = print(printer);
    if (ok && printerUsed)
        *printerUsed = printer.printerName();
    return ok;
}

}  // namespace

bool ReportOutput::pdfBytes(const PageSource &pages, QByteArray *out, const QString &title, QString *error)
{
    return pdfToBytes(out, title, listFeed(pages), error);
}

bool ReportOutput::exportPdf(const PageSource &pages, const QString &path, const QString &title, QString *error)
{
    return pdfToFile(path, title, listFeed(pages), error);
}

bool ReportOutput::print(const PageSource &pages, QPrinter &printer, const QString &title, QString *error,
                         const std::function<void(int, int)> &progress)
{
    if (pages.isEmpty()) {
        if (error)
            *error = QStringLiteral("Yazdırılacak sayfa yok");
        return false;
    }
    printer.setDocName(title.isEmpty() ? QStringLiteral("QUXOR") : title);
    printer.setFullPage(true);
    // The printer counts from 1 and uses 0 for no range. With 5 pages, a range of 2 to 9 gives
    // from = 1 and to = 4.
    const int from = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    const int to = printer.toPage() > 0 ? qMin(printer.toPage(), pages.count()) - 1 : pages.count() - 1;
    PaintSink sink(printer, printer.resolution());
    PagePipe pipe(sink, [&sink] { return sink.finish(); });
    // listFeed never writes to its error string, so null is passed, and the result comes from
    // pipe.finish() below.
    listFeed(pages, from, to, progress)(pipe, nullptr);
    const bool ok = pipe.finish();
    if (!ok && error)
        *error = QStringLiteral("'%1' yazıcısına yazdırılamadı").arg(printer.printerName());
    return ok;
}

bool ReportOutput::print(const PageSource &pages, const QString &printerName, const QString &title,
                         QString *printerUsed, QString *error)
{
    return onPrinter(printerName, printerUsed, error,
                     [&](QPrinter &printer) { return print(pages, printer, title, error); });
}

bool ReportOutput::exportPdf(Report &report, const QString &path, const QString &title, QString *error, int *pages)
{
    return pdfToFile(path, title, reportFeed(report, pages), error);
}

bool ReportOutput::pdfBytes(Report &report, QByteArray *out, const QString &title, QString *error, int *pages)
{
    return pdfToBytes(out, title, reportFeed(report, pages), error);
}

bool ReportOutput::print(Report &report, QPrinter &printer, const QString &title, QString *error, int *pages)
{
    printer.setDocName(title.isEmpty() ? QStringLiteral("QUXOR") : title);
    printer.setFullPage(true);
    // The page total is unknown before layout, so the 1-based range goes to the sink, which counts
    // pages as they arrive.
    PaintSink sink(printer, printer.resolution(), printer.fromPage(), printer.toPage());
    // Decided on the drawing thread once the layout is over: a job that is
    // not whole is cancelled there rather than sent.
    bool ran = false, sent = false;
    PagePipe pipe(sink, [&] {
        // Layout may return false merely because the sink reached its last page, so done() counts
        // as success too. A range of 8 to 9 on a 5-page report draws nothing and is refused.
        if (!(ran || sink.done()) || sink.failed() || sink.drawn() == 0) {
            // The painter becomes active on the first drawn page; before that there is no job to
            // cancel.
            if (sink.painter().isActive())
                printer.abort();
            return false;
        }
        sent = sink.finish();
        return sent;
    });
    QString why;
    // `ran` has to be set before pipe.finish(), because the callback reads it to choose between
    // sending and aborting.
    ran = ReportEngine::run(report, pipe, &why, pages);
    (void)pipe.finish();  // `sent`, set at the pipe's end, says what it did
    if (sent)
        return true;
    const bool laid = ran || sink.done();
    // A layout error comes first, then an empty result, then the printer's own failure.
    if (error)
        *error = !laid && !why.isEmpty() ? why
                 : sink.drawn() == 0      ? QStringLiteral("Yazdırılacak sayfa yok")
                                          : QStringLiteral("'%1' yazıcısına yazdırılamadı").arg(printer.printerName());
    return false;
}

bool ReportOutput::print(Report &report, const QString &printerName, const QString &title, QString *printerUsed,
                         QString *error)
{
    return onPrinter(printerName, printerUsed, error,
                     [&](QPrinter &printer) { return print(report, printer, title, error); });
}

QStringList ReportOutput::printerNames()
{
    return QPrinterInfo::availablePrinterNames();
}

QString ReportOutput::defaultPrinterName()
{
    return QPrinterInfo::defaultPrinterName();
}

}  // namespace qxr
