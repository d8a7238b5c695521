// The bulk document-type edit over 100,000 voucher lines against a raw
// UPDATE of the same rows, on both engines.
//
// BM_EvrakTuruRaw: one UPDATE of every line's document type to 7 (odd runs)
// or 8 (even runs) on the engine's own library (sqlite3, libpq), in one
// transaction. BM_EvrakTuru: the edit of the bulk window (evrakTuruDegistir)
// from a preview table of every line, typed 7 or 8 the same way before the
// timed part: the pairs read from the work table and written in statements of
// many keys in one transaction. Every run changes every row.
//
// "ratio" is the time over the raw time of the same engine measured before.
// Run by hand: build/bench/toplu/quxor_bench_toplu (QUXOR_BENCH_TOPLU_LINES sets the size).
#include "bench/support/BenchSupport.h"

#include "qxrforms/core/TopluIslem.h"

#include "common/data/DbSchema.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <cstdio>

namespace {

const int kLines = benchsupport::envCount("QUXOR_BENCH_TOPLU_LINES", 100000);

qx::DbConnectionPtr gCn[2], gWork[2];
QString gPath[2];
int gState[2];
double gRaw[2];

bool prepareEngine(int engine)
{
    if (gState[engine])
        return gState[engine] == 1;
    gState[engine] = 2;
    const qx::DbConnectionPtr cn = benchsupport::openYear(engine, QStringLiteral("qxtoplubench"), QStringLiteral("TPL"));
    if (!cn)
        return false;
    if (!benchsupport::oneVoucherOfLines(cn, engine, kLines, QStringLiteral("satış faturası no %1")))
        return false;
    // The preview of every line, as the window's work database keeps it.
    qx::DbStatus st;
    const qx::DbConnectionPtr work = qx::DbConnection::create(benchsupport::engineRoot(engine) + QStringLiteral("toplu_work.wdb"),
                                                              engine == 1 ? qx::DbEngine::Postgres : qx::DbEngine::Sqlite, &st);
    std::vector<qx::DbColumnInfo> cols(2);
    cols[0].name = QStringLiteral("RowID");
    cols[0].logicalType = QStringLiteral("LNG");
    cols[0].primaryKey = true;
    cols[1].name = QStringLiteral("Evrak Türü");
    cols[1].logicalType = QStringLiteral("LNG");
    if (!work || !qx::createTable(work, TopluIslem::kEvrakTablo, cols, &st)) {
        std::fprintf(stderr, "work: %s\n", qPrintable(st.message));
        return false;
    }
    QList<QVariantList> pairs;
    pairs.reserve(kLines);
    for (int i = 1; i <= kLines; ++i)
        pairs.append({i, 7});
    benchsupport::require(work->begin());
    if (!work->execMany(QStringLiteral("INSERT INTO xxEvrkTbl ( RowID, [Evrak Türü] ) VALUES ( ?, ? )"), pairs, &st) ||
        !work->commit(&st)) {
        std::fprintf(stderr, "work rows: %s\n", qPrintable(st.message));
        return false;
    }
    gCn[engine] = cn;
    gWork[engine] = work;
    gPath[engine] = cn->path();
    gState[engine] = 1;
    return true;
}

void BM_EvrakTuruRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!benchsupport::ready(state, prepareEngine(engine)))
        return;
    benchsupport::Raw raw(gCn[engine], engine);
    gRaw[engine] = benchsupport::timeRawTurns(state, raw,
                                             "BEGIN; UPDATE \"MUH_YevmiyeDetay\" SET \"Evrak Türü\" = 7; COMMIT;",
                                             "BEGIN; UPDATE \"MUH_YevmiyeDetay\" SET \"Evrak Türü\" = 8; COMMIT;");
    state.counters["rows"] = double(kLines);
}

void BM_EvrakTuru(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = benchsupport::openPrepared(state, prepareEngine(engine), engine, gPath[engine]);
    if (!cn)
        return;
    const qx::DbConnectionPtr work = gWork[engine];
    int run = 0;
    qint64 ns = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        benchsupport::require(work->exec(QStringLiteral("UPDATE xxEvrkTbl SET [Evrak Türü] = ?"), {++run % 2 ? 7 : 8}));
        t.start();
        const TopluIslem::Duzeltme d = TopluIslem::evrakTuruDegistir(cn, work, [] { return true; });
        ns += t.nsecsElapsed();
        if (d.sonuc != TopluIslem::Sonuc::Tamam || d.sayi != kLines) {
            state.SkipWithError(d.hata.toStdString().c_str());
            return;
        }
    }
    state.counters["rows"] = double(kLines);
    benchsupport::countRatio(state, ns, gRaw[engine]);
}

}  // namespace

BENCHMARK(BM_EvrakTuruRaw)->Arg(0)->Arg(1)->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvrakTuru)->Arg(0)->Arg(1)->Iterations(4)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return benchsupport::run<QCoreApplication>(argc, argv, [] {
        gCn[0].reset();
        gCn[1].reset();
        gWork[0].reset();
        gWork[1].reset();
    });
}
