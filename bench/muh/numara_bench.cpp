// Journal numbering of a large year against its floor, on both engines.
//
// BM_YevmiyeNumaralaRaw/<engine>: the orphan cleanup and the numbers in the
// engine's own SQL (benchsupport::rawNumbering, its plans there), sent by the
// engine's library in one pipeline. BM_YevmiyeNumarala/<engine>: the
// program's numbering (puYAnumarala_lng) of a year of the same content.
// Before each round a third of the numbers are set to 0 on both, so that
// both write the same numbers. QUXOR_BENCH_NUMARA_VOUCHERS vouchers of four
// lines (default 250,000: 1,000,000 lines). "ratio" is the time over the raw
// time of the same engine measured just before, "peak_*" the memory of the
// round (benchsupport::PeakWatch). Arg 0 SQLite, 1 PostgreSQL.
// Run by hand: build/bench/muh/quxor_bench_numara
#include "bench/support/BenchSupport.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "muh/core/MdlMuhasebe_Fis.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

const int kVouchers = benchsupport::envCount("QUXOR_BENCH_NUMARA_VOUCHERS", 250000);
double gRaw[2];

const char *kScramble = "UPDATE \"MUH_YevmiyeAna\" SET \"Yevmiye No\" = 0 WHERE \"RowID\" % 3 = 0";

benchsupport::Year *year(benchmark::State &state, const char *code)
{
    benchsupport::Year &y = benchsupport::ledgerYear(int(state.range(0)), QString::fromLatin1(code), kVouchers);
    if (!y) {
        state.SkipWithError(qPrintable(y.error));
        return nullptr;
    }
    return &y;
}

bool scramble(benchmark::State &state, const benchsupport::Year &y)
{
    benchsupport::Raw raw(y);
    if (!raw.exec(kScramble)) {
        state.SkipWithError(raw.error().c_str());
        return false;
    }
    return true;
}

void BM_YevmiyeNumaralaRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    benchsupport::Year *y = year(state, "NUMR");
    if (!y)
        return;
    QString ranks;
    qint64 unknown = 0;
    if (!benchsupport::rawTypeRanks(*y, &ranks, &unknown)) {
        state.SkipWithError("voucher type ranks");
        return;
    }
    const std::vector<std::string> statements = benchsupport::rawNumbering(engine == 1, 1, ranks, unknown);
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!scramble(state, *y))
            return;
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        benchsupport::Raw raw(*y);
        if (!raw.pipeline(statements)) {
            state.SkipWithError(raw.error().c_str());
            return;
        }
        seconds += t.nsecsElapsed() / 1e9;
    }
    gRaw[engine] = seconds / double(state.iterations());
    state.counters["lines"] = 4.0 * kVouchers;
}

void BM_YevmiyeNumarala(benchmark::State &state)
{
    const int engine = int(state.range(0));
    benchsupport::Year *y = year(state, "NUML");
    if (!y)
        return;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!scramble(state, *y))
            return;
        state.ResumeTiming();
        benchsupport::PeakWatch watch;
        QElapsedTimer t;
        t.start();
        if (MdlMuhasebe::puYAnumarala_lng(1, 0, false) != 0) {
            state.SkipWithError("numbering failed");
            return;
        }
        seconds += t.nsecsElapsed() / 1e9;
        watch.count(state);
    }
    if (gRaw[engine] > 0)
        state.counters["ratio"] = seconds / double(state.iterations()) / gRaw[engine];
    state.counters["lines"] = 4.0 * kVouchers;
}

}  // namespace

BENCHMARK(BM_YevmiyeNumaralaRaw)->Arg(0)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YevmiyeNumarala)->Arg(0)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YevmiyeNumaralaRaw)->Arg(1)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YevmiyeNumarala)->Arg(1)->Iterations(2)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return benchsupport::run<QCoreApplication>(argc, argv);
}
