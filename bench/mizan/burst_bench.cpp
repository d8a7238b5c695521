// The trial balance right after a burst of posting, against the same trial
// balance once the server has fresh statistics of every table.
//
// BM_MizanAfterBurst/1: QUXOR_BENCH_BURST_VOUCHERS vouchers (default 20,000)
// of 4 lines over the big office's 500 leaf accounts posted one unit each
// through the posting class into a new PostgreSQL year file, then the whole
// trial balance (MUHMizanHazirla) timed with nothing done in between: the
// statistics are what the program itself left. BM_MizanAnalysed/1: the same
// trial balance on the same file after VACUUM ANALYZE of it (bench/pairs);
// the ratio should stay within 3. Arg 0 runs both on SQLite for comparison.
// Counters: "vouchers", "post_s" (the burst's seconds), "peak_mb".
// Run by hand: build/bench/mizan/quxor_bench_mizan_burst
#include "bench/office/BigOffice.h"
#include "common/data/DbConnection.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "muh/core/ClsMUH.h"
#include "muh/core/MdlQuxorOrtakRapor_Mizan.h"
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

int burstVouchers()
{
    bool ok = false;
    const int n = qgetenv("QUXOR_BENCH_BURST_VOUCHERS").toInt(&ok);
    return ok && n > 0 ? n : 20000;
}

QTemporaryDir &benchDir()
{
    static QTemporaryDir d;
    return d;
}

int gState[2];  // 0 not tried, 1 ready, 2 unavailable
double gPostSeconds[2];
bool gAnalysed[2];
qx::DbConnectionPtr gCn[2];
qx::PgServerInfo gPg;

double peakMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// A year file of the big office's chart, then the burst: every voucher its
// own unit through the posting class, as workstations post.
bool prepare(int engine)
{
    if (gState[engine])
        return gState[engine] == 1;
    gState[engine] = 2;
    const QString root = QDir(benchDir().path()).filePath(QString::number(engine)) + QLatin1Char('/');
    if (engine == 1) {
        auto &srv = quxor::testing::PgTestServer::instance();
        const QString db = srv.available() ? srv.createDatabase(QStringLiteral("qxburstbench")) : QString();
        if (db.isEmpty())
            return false;
        quxor::testing::usePgDatabase(db);
        gPg = qx::DbConnection::pgServer();
    }
    mdlQuxorDB::shutdown();
    mdlQuxorDB::resetContext();
    mdldftrbynconst::setModuleKind(3);
    mdlQuxorDB::setModuleKind(3);
    mdlDBVersion::setEngine(engine == 1 ? qx::DbEngine::Postgres : qx::DbEngine::Sqlite);
    QDir().mkpath(root);
    qx::DbConnection::setDataRoot(root);
    mdlQuxorDB::puDataRootSet(root);
    mdlQuxorDB::setTempRoot(QDir(benchDir().path()).filePath(QStringLiteral("tmp%1").arg(engine)));
    QString err;
    if (!bigoffice::make(root, bigoffice::Size{1, 1, 2024}, &err)) {
        std::fprintf(stderr, "data root: %s\n", qPrintable(err));
        return false;
    }
    mdlQuxorDB::puMukDirSet(mdlQuxorDB::puMukDirOf_str(3, bigoffice::code(0)));
    mdlQuxorDB::puMukDosSet(QStringLiteral("2024muh.wdb"));
    mdlQuxorDB::puYilSet(2024);
    mdlOlmazsaOlmaz::gTrhOnarYil_Set(2024);
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
    if (!cn) {
        std::fprintf(stderr, "the year file does not open\n");
        return false;
    }
    // The chart only: a ledger of one voucher, which the burst then follows.
    if (!bigoffice::fillLedger(cn, 1, 2024, &err)) {
        std::fprintf(stderr, "ledger: %s\n", qPrintable(err));
        return false;
    }
    // Its voucher goes (written by number, past the counters): the burst is the ledger.
    if (!cn->exec(QStringLiteral("DELETE FROM MUH_YevmiyeDetay")) || !cn->exec(QStringLiteral("DELETE FROM MUH_YevmiyeAna")))
        return false;
    if (engine == 1 && !cn->execEngine(QStringLiteral("VACUUM ANALYZE"), {}, nullptr))
        return false;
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
            m.setYD_hKod(bigoffice::leafCode((v * 4 + k) % bigoffice::kLeafAccounts));
            m.setYD_ba(k < 2 ? 0 : 1);
            m.setYD_tutar(100 + (v % 50) + (k % 2) * 7);
            m.setYD_ack(QStringLiteral("satır"));
            if (m.YD_save(0) <= 0) {
                std::fprintf(stderr, "line %s: %s\n", qPrintable(bigoffice::leafCode((v * 4 + k) % bigoffice::kLeafAccounts)),
                             qPrintable(m.lastStatus().message));
                return false;
            }
        }
        if (m.YA_saveEnd() == 0) {
            std::fprintf(stderr, "posting: %s\n", qPrintable(m.lastStatus().message));
            return false;
        }
    }
    gPostSeconds[engine] = double(t.nsecsElapsed()) / 1e9;
    gCn[engine] = cn;
    gState[engine] = 1;
    return true;
}

qx::DbConnectionPtr useEngine(int engine)
{
    mdlDBVersion::setEngine(engine == 1 ? qx::DbEngine::Postgres : qx::DbEngine::Sqlite);
    if (engine == 1)
        qx::DbConnection::setPgServer(gPg);
    qx::DbConnection::setDataRoot(QDir(benchDir().path()).filePath(QString::number(engine)) + QLatin1Char('/'));
    return gCn[engine];
}

void runMizan(benchmark::State &state, bool analysed)
{
    const int engine = int(state.range(0));
    if (!prepare(engine)) {
        state.SkipWithError("engine unavailable");
        return;
    }
    const qx::DbConnectionPtr cn = useEngine(engine);
    if (analysed && !gAnalysed[engine]) {
        if (!cn->execEngine(engine == 1 ? QStringLiteral("VACUUM ANALYZE") : QStringLiteral("ANALYZE"), {}, nullptr)) {
            state.SkipWithError("ANALYZE failed");
            return;
        }
        gAnalysed[engine] = true;
    }
    qint64 ns = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        qx::DbStatus st;
        const QString path = MdlQuxorOrtakRapor::MUHMizanHazirla(QString(), QString(), 2024, cn, 7, false, true, true,
                                                                 QStringLiteral("0"), QStringLiteral("999"), {}, &st);
        ns += t.nsecsElapsed();
        if (path.isEmpty()) {
            state.SkipWithError(qPrintable(st.message));
            return;
        }
        state.PauseTiming();
        qx::DbConnection::remove(path, cn->engine());
        state.ResumeTiming();
    }
    state.counters["vouchers"] = burstVouchers();
    state.counters["post_s"] = gPostSeconds[engine];
    state.counters["peak_mb"] = peakMb();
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
    QCoreApplication app(argc, argv);
    MdlQuxorGenel::puCalismaModuAta(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (auto &c : gCn)
        c.reset();
    mdlQuxorDB::shutdown();
    quxor::testing::PgTestServer::instance().shutdown();
    return 0;
}
