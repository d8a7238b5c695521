// Description formatting of the journal over 100,000 voucher lines against a
// raw UPDATE of the same rows, on both engines.
//
// BM_AciklamaBicimRaw: one UPDATE of every line's description to upper (odd
// runs) or lower case (even runs) on the engine's own library (sqlite3,
// libpq), in one transaction. BM_AciklamaBicim: the formatting with the same
// mode through the data layer (prAciklamaBicimlendir): the lines read, each
// description converted by the Turkish rules and written back in one
// transaction, a batch of rows a statement. Every run changes every row.
//
// "ratio" is the time over the raw time of the same engine measured before.
// Run by hand: build/bench/muh/quxor_bench_bicim (QUXOR_BENCH_BICIM_LINES sets the size).
#include "bench/support/BenchSupport.h"

#include "muh/core/MdlMuhasebe_AciklamaBicim.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>

namespace {

const int kLines = benchsupport::envCount("QUXOR_BENCH_BICIM_LINES", 100000);

qx::DbConnectionPtr gCn[2];
QString gPath[2];
int gState[2];
double gRaw[2];

bool prepareEngine(int engine)
{
    if (gState[engine])
        return gState[engine] == 1;
    gState[engine] = 2;
    const qx::DbConnectionPtr cn = benchsupport::openYear(engine, QStringLiteral("qxbicimbench"), QStringLiteral("BCM"));
    if (!cn)
        return false;
    if (!benchsupport::oneVoucherOfLines(cn, engine, kLines, QStringLiteral("satış faturası no %1 ılık iğde")))
        return false;
    gCn[engine] = cn;
    gPath[engine] = cn->path();
    gState[engine] = 1;
    return true;
}

void BM_AciklamaBicimRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!benchsupport::ready(state, prepareEngine(engine)))
        return;
    benchsupport::Raw raw(gCn[engine], engine);
    gRaw[engine] = benchsupport::timeRawTurns(state, raw,
                                             "BEGIN; UPDATE \"MUH_YevmiyeDetay\" SET \"Açıklama\" = UPPER(\"Açıklama\"); COMMIT;",
                                             "BEGIN; UPDATE \"MUH_YevmiyeDetay\" SET \"Açıklama\" = LOWER(\"Açıklama\"); COMMIT;");
    state.counters["rows"] = double(kLines);
}

void BM_AciklamaBicim(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = benchsupport::openPrepared(state, prepareEngine(engine), engine, gPath[engine]);
    if (!cn)
        return;
    int run = 0;
    qint64 ns = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        const int mode = ++run % 2 ? 1 : 2;
        t.start();
        const MdlMuhasebe::AciklamaBicimSonuc r = MdlMuhasebe::prAciklamaBicimlendir(cn, 0, mode, 0, false, false);
        if (!r.ok) {
            state.SkipWithError(r.error.toStdString().c_str());
            return;
        }
        ns += t.nsecsElapsed();
    }
    state.counters["rows"] = double(kLines);
    benchsupport::countRatio(state, ns, gRaw[engine]);
}

}  // namespace

BENCHMARK(BM_AciklamaBicimRaw)->Arg(0)->Arg(1)->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AciklamaBicim)->Arg(0)->Arg(1)->Iterations(4)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return benchsupport::run<QCoreApplication>(argc, argv, [] {
        gCn[0].reset();
        gCn[1].reset();
    });
}
