// A 1,000-page report (50,000 rows in three nested groups, each row five
// memos with a number format) from a user data set to a PDF, against
// drawing the same text runs straight onto a QPdfWriter with QPainter.
// The counter "ratio" of the report run is its time over the straight
// drawing's time in the same run.

#include "reports/engine/PageRenderer.h"
#include "reports/engine/ReportEngine.h"
#include "reports/engine/ReportObjects.h"
#include "reports/engine/ReportOutput.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include "bench/support/BenchMain.h"
#include "bench/support/BenchRequire.h"

#include <benchmark/benchmark.h>

namespace {

// At 50 rows a page this gives the 1,000 pages.
constexpr int kRows = 50000;

// Both benchmarks build their report here, so they work on the same text runs.
std::unique_ptr<qxr::Report> buildReport()
{
    auto r = std::make_unique<qxr::Report>();
    auto u = std::make_unique<qxr::UserDataComponent>(QStringLiteral("RS1"));
    u->dataSet->setFieldNames({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("Kod"),
                               QStringLiteral("Ad"), QStringLiteral("Tutar")});
    QList<QVariantList> rows;
    rows.reserve(kRows);
    // The divisors nest the groups: C changes after 100 rows, B after 1,000 and A after 10,000,
    // which makes 500, 50 and 5 groups. Row 12345 has Bölge 1, Şube 12, Müşteri 123, code
    // 120.12345 and the amount 621 * 1.25 = 776.25.
    for (int i = 0; i < kRows; ++i)
        rows.append({QStringLiteral("Bölge %1").arg(i / 10000), QStringLiteral("Şube %1").arg(i / 1000),
                     QStringLiteral("Müşteri %1").arg(i / 100), QStringLiteral("120.%1").arg(i, 5, 10, QLatin1Char('0')),
                     QStringLiteral("Çağdaş Ticaret %1").arg(i), double(i % 977) * 1.25});
    u->dataSet->setRows(rows);
    r->add(std::move(u));
    auto *page = r->addPage(QStringLiteral("PG01"));
    page->marginTop = page->marginBottom = 5;
    // The page owns the band; the pointer returned is for setting it up further.
    auto band = [&](qxr::BandKind k, const QString &name, double top, double height) {
        auto *b = page->add(std::make_unique<qxr::ReportBand>(k, name));
        b->top = top;
        b->height = height;
        return b;
    };
    // Takes the height from the band, so the band's height has to be set before its memos are
    // added.
    auto memo = [](qxr::ReportBand *b, const QString &text, double left, double width, bool number = false) {
        auto *m = b->add(std::make_unique<qxr::MemoView>());
        m->text = text;
        m->left = left;
        m->width = width;
        m->height = b->height;
        m->wordWrap = false;
        if (number) {
            m->formatKind = 1;
            m->formatText = QStringLiteral("#,##0.00");
            m->hAlign = 1;
        }
    };
    auto *ph = band(qxr::BandKind::PageHeader, QStringLiteral("PH"), 0, 18);
    memo(ph, QStringLiteral("Hesap Dökümü"), 0, 300);
    const char *groups[] = {"A", "B", "C"};
    // The headers stand at 10, 11 and 12 above the data band at 15, the footers at 20, 19 and 18
    // below it, so from top to bottom the innermost group opens last and closes first.
    for (int g = 0; g < 3; ++g) {
        auto *gh = band(qxr::BandKind::GroupHeader, QStringLiteral("GH%1").arg(g), 10 + g, 0);
        gh->condition = QStringLiteral("RS1.%1").arg(QLatin1String(groups[g]));
        auto *gf = band(qxr::BandKind::GroupFooter, QStringLiteral("GF%1").arg(g), 20 - g, 0);
        (void)gf;
    }
    // The group bands print but take no room, so that every page holds 50 rows.
    auto *md = band(qxr::BandKind::MasterData, QStringLiteral("MD01"), 15, 20.9);
    // Has to be the name given to the data component above, as the memos and the group conditions
    // refer to RS1 too.
    md->dataSetName = QStringLiteral("RS1");
    memo(md, QStringLiteral("[RS1.Kod]"), 0, 90);
    memo(md, QStringLiteral("[RS1.Ad]"), 90, 260);
    memo(md, QStringLiteral("[RS1.Tutar]"), 350, 120, true);
    memo(md, QStringLiteral("[RS1.C]"), 470, 120);
    memo(md, QStringLiteral("[Line#]"), 590, 60);
    auto *pf = band(qxr::BandKind::PageFooter, QStringLiteral("PF"), 0, 18);
    memo(pf, QStringLiteral("Sayfa [PAGE#] / [TotalPages#]"), 500, 200);
    return r;
}

// Seconds of the straight drawing's last pass; 0 means it has not run, and the ratio is then left
// out.
double g_straightSeconds = 0;

// The same text runs, drawn with QPainter straight onto a QPdfWriter.
void BM_StraightPdfText(benchmark::State &state)
{
    auto r = buildReport();
    qxr::PageList pages;
    // The pages are laid out once before the timing, so this side measures drawing alone, while
    // BM_ReportToPdf times the layout as well.
    benchsupport::require(qxr::ReportEngine::prepare(*r, pages));
    QTemporaryDir dir;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QPdfWriter pdf(dir.filePath(QStringLiteral("straight.pdf")));
        pdf.setResolution(600);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        QPainter p(&pdf);
        // Scales the items' 96 dpi coordinates to the writer's: 600 / 96 = 6.25, so a left edge of
        // 90 becomes 562.5.
        const double s = pdf.resolution() / 96.0;
        for (int i = 0; i < pages.count(); ++i) {
            // A painter on a QPdfWriter starts on the first page, so a new one is asked for from
            // the second on; otherwise the file would begin with an empty page.
            if (i)
                pdf.newPage();
            for (const qxr::PageItem &it : pages.pages[size_t(i)].items) {
                p.setFont(it.font);
                const QRectF rc(it.rect.left() * s, it.rect.top() * s, it.rect.width() * s, it.rect.height() * s);
                p.drawText(rc, Qt::TextSingleLine | Qt::AlignLeft | Qt::AlignTop, it.text);
            }
        }
        // Ending the painter finishes the PDF, which has to happen before the time is taken.
        p.end();
        g_straightSeconds = t.nsecsElapsed() / 1e9;
    }
    state.counters["pages"] = pages.count();
}

void BM_ReportToPdf(benchmark::State &state)
{
    auto r = buildReport();
    QTemporaryDir dir;
    int count = 0;
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        qxr::PageList pages;
        benchsupport::require(qxr::ReportEngine::prepare(*r, pages));
        // Layout and export are timed together, as both are part of getting from the data to the
        // file.
        benchsupport::require(qxr::ReportOutput::exportPdf(pages, dir.filePath(QStringLiteral("report.pdf"))));
        seconds = t.nsecsElapsed() / 1e9;
        count = pages.count();
    }
    state.counters["pages"] = count;
    if (g_straightSeconds > 0)
        state.counters["ratio"] = seconds / g_straightSeconds;
}

}  // namespace

// One pass each, in this order: the report run divides by the time that the straight drawing
// leaves behind.
BENCHMARK(BM_StraightPdfText)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReportToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    // Fonts and text drawing in Qt need a QGuiApplication; a QCoreApplication is not enough.
    return benchsupport::runPlain<QGuiApplication>(argc, argv);
}
