// Building and measuring a 200-item popup menu (the size of the largest
// module menus), and drawing one entry.

#include "ui/menus/cPopupMenu.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include "bench/support/BenchMain.h"

#include <benchmark/benchmark.h>

namespace {

// Every twentieth step adds a heading and keeps its return value as the parent of the next 19
// entries, so 200 steps give 10 headings and 190 children.
void fillMenu(cPopupMenu &m, int items)
{
    int parent = 0;
    for (int i = 0; i < items; ++i) {
        if (i % 20 == 0) {
            parent = m.addItem(QStringLiteral("Grup %1").arg(i / 20));
            continue;
        }
        // The heading test runs first, so 0 and 140, also multiples of 7, never get the dash; i =
        // 13 gives "Komut 13" with Ctrl+F2.
        const QString caption = (i % 7 == 0) ? QStringLiteral("-")
                                             : QStringLiteral("Komut %1\tCtrl+F%2").arg(i).arg(i % 12 + 1);
        m.addItem(caption, QString(), 0, parent, i % 5 - 1, i % 3 == 0, i % 11 != 0,
                  QStringLiteral("k%1").arg(i));
    }
}

void BM_BuildMenu200(benchmark::State &state)
{
    for (auto _ : state) {
        // A new menu each pass keeps entries from piling up; its construction and destruction are
        // timed too.
        cPopupMenu m;
        fillMenu(m, 200);
        benchmark::DoNotOptimize(m.count());
    }
}
BENCHMARK(BM_BuildMenu200)->Unit(benchmark::kMicrosecond);

void BM_MeasureMenu200(benchmark::State &state)
{
    cPopupMenu m;
    fillMenu(m, 200);
    for (auto _ : state) {
        // Entries are numbered from 1, so the bound is inclusive.
        for (int i = 1; i <= m.count(); ++i) {
            int w = 0, h = 0;
            m.MeasureItem(m.item(i).commandId, w, h);
            benchmark::DoNotOptimize(w);
        }
    }
}
BENCHMARK(BM_MeasureMenu200)->Unit(benchmark::kMicrosecond);

void BM_DrawEntry(benchmark::State &state)
{
    cPopupMenu m;
    fillMenu(m, 200);
    QImage target(240, 30, QImage::Format_RGB32);
    // Declared after the image so that the painter is destroyed first, while its paint device
    // still exists.
    QPainter p(&target);
    const int cmd = m.item(2).commandId;
    for (auto _ : state)
        benchmark::DoNotOptimize(m.DrawItem(p, cmd, QRect(0, 0, 240, 24), true));
}
BENCHMARK(BM_DrawEntry)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv)
{
    return benchsupport::runPlain<QApplication>(argc, argv);
}
