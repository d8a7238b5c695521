#pragma once
// The main of every benchmark program, header-only so that the programs
// without a year (widgets, formats, helpers) need nothing else of the
// support: the application object (offscreen unless the caller chose a
// platform), the run, then `closing`, which drops what the benchmarks kept
// while the application still exists.
#include "bench/support/BenchRequire.h"

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

#include <benchmark/benchmark.h>

#include <functional>

namespace benchsupport {

template <class App>
int runPlain(int argc, char **argv, const std::function<void()> &closing = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (closing)
        closing();
    return 0;
}

}  // namespace benchsupport
