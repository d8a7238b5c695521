// A 500-page PDF opened in the viewer control (pdfwiever) until the view has
// drawn its first page, against the fastest raw way to the same picture:
// QPdfDocument's load and the render of page 1 at the size the view shows it.
#include "bench/support/BenchMain.h"
#include "bench/support/BenchSupport.h"
#include "ui/pdf/pdfwiever.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtPdf/QPdfDocument>
#include <QtPdf/QPdfPageRenderer>
#include <QtPdfWidgets/QPdfView>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kPages = 500;

// The document, written once a run: a text line and a few rules a page.
const QString &document()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("uzun.pdf"));
        QPdfWriter w(p);
        w.setPageSize(QPageSize(QPageSize::A4));
        w.setResolution(72);
        QPainter painter(&w);
        for (int i = 1; i <= kPages; ++i) {
            if (i > 1)
                w.newPage();
            painter.drawText(60, 60, QStringLiteral("Aylık Prim ve Hizmet Belgesi — Sayfa %1 / %2").arg(i).arg(kPages));
            for (int r = 0; r < 30; ++r)
                painter.drawLine(60, 90 + r * 20, 540, 90 + r * 20);
        }
        painter.end();
        return p;
    }();
    return path;
}

QSize renderedSize;

// The view's page renderer has drawn page 1 (or 10 s passed): false then.
bool waitFirstPage(QPdfView *view)
{
    auto *renderer = view->findChild<QPdfPageRenderer *>();
    bool drawn = false;
    QMetaObject::Connection c;
    if (renderer)
        c = QObject::connect(renderer, &QPdfPageRenderer::pageRendered,
                             [&drawn](int page, QSize size, const QImage &, QPdfDocumentRenderOptions, quint64) {
                                 if (page == 0) {
                                     drawn = true;
                                     renderedSize = size;
                                 }
                             });
    view->viewport()->repaint();
    QElapsedTimer t;
    t.start();
    while (!drawn && t.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    QObject::disconnect(c);
    return drawn;
}


void BM_PdfViewerFirstPage(benchmark::State &state)
{
    const QString file = document();
    auto viewer = std::make_unique<pdfwiever>();
    viewer->resize(900, 1100);
    viewer->show();
    QApplication::processEvents();
    benchsupport::resetPeak();
    benchsupport::PeakWatch watch;
    int pages = 0;
    qint64 openNs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        (void)viewer->fileOpen(file);
        openNs += t.nsecsElapsed();
        const bool drawn = waitFirstPage(viewer->view());
        state.PauseTiming();
        pages = viewer->pageCount();
        if (!drawn || viewer->lastError() != 0) {
            state.SkipWithError("the viewer drew no first page");
            break;
        }
        (void)viewer->fileClose();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
    // The share of the control's own open (load, outline, commands) in the time.
    state.counters["open_ms"] = state.iterations() ? double(openNs) / 1e6 / double(state.iterations()) : 0;
    watch.count(state);
}

void BM_PdfRawFirstPage(benchmark::State &state)
{
    const QString file = document();
    benchsupport::resetPeak();
    benchsupport::PeakWatch watch;
    int pages = 0;
    // The page at the size the viewer's renderer drew it.
    const QSize size = renderedSize.isValid() ? renderedSize : QSize(595, 842);
    for (auto _ : state) {
        QPdfDocument doc;
        doc.load(file);
        const QImage page = doc.render(0, size);
        pages = doc.pageCount();
        benchmark::DoNotOptimize(page.constBits());
    }
    state.counters["pages"] = pages;
    state.counters["width"] = size.width();
    watch.count(state);
}

}  // namespace

// The viewer first: the raw side renders the page at the size it drew.
BENCHMARK(BM_PdfViewerFirstPage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PdfRawFirstPage)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv) { return benchsupport::runPlain<QApplication>(argc, argv); }
