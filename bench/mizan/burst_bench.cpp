// The trial balance right after a burst of posting, against the same trial
// balance once the server has fresh statistics of every table.
//
// BM_MizanAfterBurst/1: QUXOR_BENCH_BURST_VOUCHERS vouchers (default 20,000)
// of 4 lines over the shared year's 500 leaf accounts posted one unit each
// through the posting class into a new PostgreSQL year file, then the whole
// trial balance (MUHMizanHazirla) timed with nothing done in between: the
// statistics are what the program itself left. BM_MizanAnalysed/1: the same
// trial balance on the same file after VACUUM ANALYZE of it (bench/pairs);
// the ratio should stay within 3. Arg 0 runs both on SQLite for comparison.
// Counters: "vouchers", "post_s" (the burst's seconds), the memory watch's.
// Run by hand: build/bench/mizan/quxor_bench_mizan_burst
#include "bench/support/BenchSupport.h"
#include "common/data/DbConnection.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "muh/core/ClsMUH.h"
#include "testing/pg/PgDataLayer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

int burstVouchers() { return benchsupport::envCount("QUXOR_BENCH_BURST_VOUCHERS", 20000); }

int gState[2];  // 0 not tried, 1 ready, 2 unavailable
double gPostSeconds[2];
bool gAnalysed[2];

// The shared year with its chart and no voucher, then the burst: every
// voucher its own unit through the posting class, as workstations post.
bool prepare(int engine)
{
    if (gState[engine])
        return gState[engine] == 1;
    gState[engine] = 2;
    benchsupport::Year &y = benchsupport::ledgerYear(engine, QStringLiteral("BURST"), 0);
    if (!y) {
        std::fprintf(stderr, "year: %s\n", qPrintable(y.error));
        return false;
    }
    const qx::DbConnectionPtr cn = y.cn;
    const int n = burstVouchers();
    QElapsedTimer t;
    t.start();
    for (int v = 0; v < n; ++v) {
        ClsMUH m;
        m.setCN(cn);
        m.setCNHsp(cn);
        m.setInteractive(false);
        m.setYA_tarih(QDate(2024, 1 + v % 12, 1 + v % 28));
        m.setYA_ack(QStringLiteral("burst"));
        if (m.YA_saveStart(0, false, true, QStringLiteral("bench")) == 0) {
            std::fprintf(stderr, "posting: %s\n", qPrintable(m.lastStatus().message));
            return false;
        }
        for (int k = 0; k < 4; ++k) {
            m.setYD_hKod(benchsupport::leafCode((v * 7 + k * 131) % 500));
            m.setYD_ba(k < 2 ? 0 : 1);
            m.setYD_tutar(100 + (v % 50) + (k % 2) * 7);
            m.setYD_ack(QStringLiteral("satır"));
            if (m.YD_save(0) <= 0) {
                std::fprintf(stderr, "line: %s\n", qPrintable(m.lastStatus().message));
                return false;
            }
        }
        if (m.YA_saveEnd() == 0) {
            std::fprintf(stderr, "posting: %s\n", qPrintable(m.lastStatus().message));
            return false;
        }
    }
    gPostSeconds[engine] = double(t.nsecsElapsed()) / 1e9;
    gState[engine] = 1;
    return true;
}

void runMizan(benchmark::State &state, bool analysed)
{
    const int engine = int(state.range(0));
    if (!benchsupport::ready(state, prepare(engine)))
        return;
    benchsupport::Year &y = benchsupport::ledgerYear(engine, QStringLiteral("BURST"), 0);
    if (!benchsupport::use(y)) {
        state.SkipWithError("the year does not open");
        return;
    }
    const qx::DbConnectionPtr cn = y.cn;
    if (analysed && !gAnalysed[engine]) {
        if (!cn->execEngine(engine == 1 ? QStringLiteral("VACUUM ANALYZE") : QStringLiteral("ANALYZE"), {}, nullptr)) {
            state.SkipWithError("ANALYZE failed");
            return;
        }
        gAnalysed[engine] = true;
    }
    benchsupport::PeakWatch watch;
    for (auto _ : state)
        if (!benchsupport::trialBalanceOnce(state, cn))
            return;
    state.counters["vouchers"] = burstVouchers();
    state.counters["post_s"] = gPostSeconds[engine];
    watch.count(state);
}

void BM_MizanAfterBurst(benchmark::State &state) { runMizan(state, false); }
void BM_MizanAnalysed(benchmark::State &state) { runMizan(state, true); }

}  // namespace

// The burst first: the analysed runs change the statistics for good.
BENCHMARK(BM_MizanAfterBurst)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MizanAnalysed)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MizanAfterBurst)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MizanAnalysed)->Arg(0)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return benchsupport::run<QCoreApplication>(argc, argv);
}
