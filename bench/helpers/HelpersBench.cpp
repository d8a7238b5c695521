// Cost of the hot helpers: the trace guard (off, and on to a file), the
// tolerant date reader and the rounding rule.
#include "common/helpers/HostSystem.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdlTracing.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include "bench/support/BenchMain.h"

#include <benchmark/benchmark.h>

namespace {

// A traced procedure; noinline keeps the guard from being folded away.
__attribute__((noinline)) int tracedProc(int x)
{
    QX_TRACE("mdlBench", "tracedProc");
    benchmark::DoNotOptimize(x);
    return x + 1;
}

// Adds an integer and a string parameter to the guard, so its distance from tracedProc shows what
// passing arguments costs.
__attribute__((noinline)) int tracedProcArgs(int x, const QString &name)
{
    QX_TRACE_ARGS("mdlBench", "tracedProcArgs", mdlTracing::gf_str_traceParam(QStringLiteral("x"), x),
                  mdlTracing::gf_str_traceParam(QStringLiteral("name"), name));
    benchmark::DoNotOptimize(x);
    return x + 1;
}

// The baseline: the same body as the traced procedures without a guard. Keep the three bodies
// alike, or the differences no longer give the cost of the guard.
__attribute__((noinline)) int plainProc(int x)
{
    benchmark::DoNotOptimize(x);
    return x + 1;
}

void BM_NoGuard(benchmark::State &state)
{
    int x = 0;
    // Each call takes the result of the one before, so the calls form a chain and none can be
    // dropped or overlapped freely.
    for (auto _ : state)
        x = plainProc(x);
    benchmark::DoNotOptimize(x);
}
BENCHMARK(BM_NoGuard);

void BM_TraceGuardOff(benchmark::State &state)
{
    // The override outlives a benchmark, so it is set here explicitly and the result does not
    // depend on which one ran earlier.
    mdlTracing::setTraceOverride(0);
    int x = 0;
    for (auto _ : state)
        x = tracedProc(x);
    benchmark::DoNotOptimize(x);
}
BENCHMARK(BM_TraceGuardOff);

void BM_TraceGuardArgsOff(benchmark::State &state)
{
    mdlTracing::setTraceOverride(0);
    const QString name = QStringLiteral("2024muh.wdb");
    int x = 0;
    for (auto _ : state)
        x = tracedProcArgs(x, name);
    benchmark::DoNotOptimize(x);
}
BENCHMARK(BM_TraceGuardArgsOff);

void BM_TraceGuardOnToFile(benchmark::State &state)
{
    QTemporaryDir dir;
    // The file is named before tracing is switched on, so the first traced call already writes to
    // it.
    mdlTracing::setTraceFile(QDir(dir.path()).filePath(QStringLiteral("trace.log")));
    mdlTracing::setTraceOverride(1);
    const QString name = QStringLiteral("2024muh.wdb");
    int x = 0;
    for (auto _ : state)
        x = tracedProcArgs(x, name);
    // Tracing goes off first, then the file setting is replaced, both before dir is destroyed and
    // removes the log.
    mdlTracing::setTraceOverride(0);
    mdlTracing::setTraceFile(QString());
    benchmark::DoNotOptimize(x);
}
BENCHMARK(BM_TraceGuardOnToFile);

void BM_DateRepair(benchmark::State &state)
{
    // Covers dots, slashes, no separators, a day that does not exist (31 February) and a lone
    // number. The reported time is an average over the five; the % 5 below must follow the length
    // of this array.
    const QString texts[] = {QStringLiteral("5.3.24"), QStringLiteral("010399"), QStringLiteral("15/06/2021"),
                             QStringLiteral("31.2.2023"), QStringLiteral("7")};
    size_t i = 0;
    for (auto _ : state) {
        QVariant d = mdlOlmazsaOlmaz::gdtTrhOnar(texts[i++ % 5], false);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_DateRepair);

void BM_Round(benchmark::State &state)
{
    // 2.675 has no exact binary form and is stored slightly below, so plain rounding to two places
    // tends to give 2.67. The step of 0.001 changes the input in each pass.
    double x = 2.675, acc = 0;
    for (auto _ : state) {
        acc += mdlMainLibrary::gf_dbl_round(x, 2);
        x += 0.001;
    }
    benchmark::DoNotOptimize(acc);
}
BENCHMARK(BM_Round);

}  // namespace

int main(int argc, char **argv)
{
    return benchsupport::runPlain<QCoreApplication>(argc, argv);
}
