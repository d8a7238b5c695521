#pragma once
// Header-only (the support library stays without widgets): the time a book
// window takes from its making to its first page drawn.
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

#include <QtCore/QElapsedTimer>

namespace benchsupport {

// Each iteration makes a window W, loads it, shows it and draws it; the
// nanoseconds of all of them in `ns`, the grid's rows of the last in `shown`.
// False (the state skipped) when a window does not load.
template <class W>
bool timeWindowOpen(benchmark::State &state, qint64 *ns, int *shown)
{
    *ns = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        auto *w = new W();
        if (!w->load()) {
            delete w;
            state.SkipWithError("the book did not open");
            return false;
        }
        w->show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(w->grab());  // the first page as drawn
        *shown = w->grid()->itemCount();
        *ns += t.nsecsElapsed();
        state.PauseTiming();
        w->hide();
        delete w;
        state.ResumeTiming();
    }
    return true;
}

}  // namespace benchsupport
