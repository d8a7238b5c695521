// The document posting run over 10,000 staged documents of two lines against
// posting the same vouchers straight through ClsMUH, on both engines.
//
// BM_EvrakClsMUH: every document as its own voucher through the posting
// class (date, type 4, source 8, the two lines, totals, commit), the lines
// given from memory. BM_EvrakMuhasebelestir: the run with interval 0 on the
// same documents staged in TMP_EvrakSih: the documents read, each one's rows
// read, checked against the chart, posted through the same class and
// removed in the voucher's own transaction.
//
// "ratio" is the run's time over the posting class's time of the same engine
// measured just before. Arg 0 SQLite, 1 PostgreSQL. QUXOR_BENCH_EVRAK sets the
// number of documents. Run by hand: build/bench/muh/quxor_bench_evraksih
#include "bench/support/BenchSupport.h"

#include "common/services/MdlQuxorGenel_RunState.h"
#include "muh/core/ClsMUH.h"
#include "muh/core/MdlMuhasebe_EvrakSih.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include "common/helpers/QxCore.h"
#include <QtCore/QDate>

namespace {

// Both benchmarks post this same number of vouchers, so the ratio compares equal work.
const int kDocs = benchsupport::envCount("QUXOR_BENCH_EVRAK", 10000);
constexpr int kLeaves = 50;

qx::DbConnectionPtr gCn[2];
// The benchmarks open the year from this path through openPrepared; gCn only holds the set-up's
// connection until main drops it.
QString gPath[2];
// 0 means not tried yet, 1 ready, 2 failed.
int gState[2];
// Seconds per iteration of the ClsMUH benchmark, by engine. It stays 0 when that benchmark was not
// run or stopped early, and the ratio then has no base.
double gBase[2];

// The offset runs from 0 to 359, so dates stay between 1 January and 25 December 2024: d = 359
// gives 25 December, d = 360 is 1 January again. All fall inside the year written to MUH_Firma and
// the range the run selects.
QDate esbDate(int d) { return QDate(2024, 1, 1).addDays(d % 360); }

bool prepareEngine(int engine)
{
    if (gState[engine])
        return gState[engine] == 1;
    // Marked failed before the work starts, so every early return below leaves 2 and a later
    // benchmark on this engine is skipped instead of repeating the set-up.
    gState[engine] = 2;
    const qx::DbConnectionPtr cn = benchsupport::openYear(engine, QStringLiteral("qxevraksihbench"), QStringLiteral("EVS"));
    if (!cn)
        return false;
    if (!benchsupport::addChart(cn, kLeaves))
        return false;
    // Existing rows go first, leaving the one inserted next, which spans all of 2024.
    benchsupport::require(cn->exec(QStringLiteral("DELETE FROM MUH_Firma")));
    benchsupport::require(cn->exec(QStringLiteral("INSERT INTO MUH_Firma ( [Adı], [İlk Tarih], [Son Tarih], [İlk Yevmiye No] ) VALUES ( 'EVS', ?, ?, 1 )"),
             {qx::dayNumber(QDate(2024, 1, 1)), qx::dayNumber(QDate(2024, 12, 31))}));
    if (!benchsupport::finish(cn, engine))
        return false;
    gCn[engine] = cn;
    gPath[engine] = cn->path();
    gState[engine] = 1;
    return true;
}

// Empties the vouchers and the staging table in one transaction, lines before their headers. Each
// iteration needs this: the previous one left its vouchers behind, and stage writes the same
// RowIDs again.
bool clean(const qx::DbConnectionPtr &cn)
{
    return cn->begin() && cn->exec(QStringLiteral("DELETE FROM MUH_YevmiyeDetay")) && cn->exec(QStringLiteral("DELETE FROM MUH_YevmiyeAna")) &&
           cn->exec(QStringLiteral("DELETE FROM TMP_EvrakSih")) && cn->commit();
}

// Writes two rows per document that balance: d = 1 gives RowIDs 2 and 3, BA 0 and 1, both with
// 11.0, on leaves 1 and 2. The leaf index wraps at kLeaves, so d = 49 uses leaves 49 and 0.
bool stage(const qx::DbConnectionPtr &cn)
{
    if (!cn->begin())
        return false;
    for (int d = 1; d <= kDocs; ++d)
        for (int side = 0; side < 2; ++side)
            if (!cn->exec(QStringLiteral("INSERT INTO TMP_EvrakSih ( RowID, EvrakID, Tarih, [Hesap Kodu], [Evrak No], [Açıklama], "
                                         "[Evrak Tipi], BA, Tutar ) VALUES ( ?, ?, ?, ?, ?, ?, 1, ?, ? )"),
                          {d * 2 + side, d, qint32(qx::dayNumber(esbDate(d))), benchsupport::leafCode((d + side) % kLeaves),
                           QStringLiteral("E-%1").arg(d), QStringLiteral("Evrak %1").arg(d, 6, 10, QLatin1Char('0')), side,
                           10.0 + d % 97}))
                return false;
    return cn->commit();
}

void BM_EvrakClsMUH(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = benchsupport::openPrepared(state, prepareEngine(engine), engine, gPath[engine]);
    if (!cn)
        return;
    qint64 ns = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        state.PauseTiming();
        if (!clean(cn)) {
            state.SkipWithError("clean failed");
            return;
        }
        state.ResumeTiming();
        // This timer feeds the ratio, while the paused state clock feeds the reported time; the
        // clean-up must stay outside both.
        t.start();
        ClsMUH m;
        m.setInteractive(false);
        m.setCN(cn);
        m.setCNHsp(cn);
        for (int d = 1; d <= kDocs; ++d) {
            m.setYA_fTip(4);
            m.setYA_kaynak(8);
            m.setYA_tarih(esbDate(d));
            m.setYA_ack(QStringLiteral("Alışlar"));
            if (m.YA_saveStart(0, false, false, MdlQuxorGenel::APP_UserName()) == 0) {
                state.SkipWithError("voucher not started");
                return;
            }
            // Account, number, text, side and amount repeat what stage writes. Change them in both
            // places, or the two benchmarks post different vouchers.
            for (int side = 0; side < 2; ++side) {
                m.setYD_hKod(benchsupport::leafCode((d + side) % kLeaves));
                m.setYD_no(QStringLiteral("E-%1").arg(d));
                m.setYD_ack(QStringLiteral("Evrak %1").arg(d, 6, 10, QLatin1Char('0')));
                m.setYD_ba(side);
                m.setYD_tutar(10.0 + d % 97);
                m.setYD_tarih(esbDate(d));
                m.setYD_Ref(0);
                m.YD_save(0);
            }
            if (m.YA_saveEnd() == 0) {
                state.SkipWithError("voucher not written");
                return;
            }
        }
        ns += t.nsecsElapsed();
    }
    // Reached only when every voucher was written, since the failures above return first.
    gBase[engine] = double(ns) / 1e9 / double(state.iterations());
    state.counters["documents"] = double(kDocs);
}

void BM_EvrakMuhasebelestir(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = benchsupport::openPrepared(state, prepareEngine(engine), engine, gPath[engine]);
    if (!cn)
        return;
    qint64 ns = 0;
    QElapsedTimer t;
    MdlMuhasebe::EvrakMuhSecim s;
    s.ilk = QDate(2024, 1, 1);
    s.son = QDate(2024, 12, 31);
    // The group's text is the one the ClsMUH benchmark gives each voucher header.
    s.gruplar = {{1, QStringLiteral("Alışlar"), {}, {}, {}}};
    for (auto _ : state) {
        state.PauseTiming();
        // The run removes the rows it posts, so they are staged anew for each iteration, after the
        // clean-up and untimed.
        if (!clean(cn) || !stage(cn)) {
            state.SkipWithError("staging failed");
            return;
        }
        state.ResumeTiming();
        t.start();
        MdlMuhasebe::EvrakMuhSonuc out;
        qx::DbStatus st;
        // One voucher per document is expected. Without the count check, a run that posted fewer
        // would pass as a faster one.
        if (!MdlMuhasebe::puEvrakMuhasebelestir(cn, s, {}, {}, &out, &st) || out.fis != kDocs) {
            state.SkipWithError(st.ok() ? "not every document posted" : st.message.toStdString().c_str());
            return;
        }
        ns += t.nsecsElapsed();
    }
    state.counters["documents"] = double(kDocs);
    benchsupport::countRatio(state, ns, gBase[engine]);
}

}  // namespace

// Benchmarks run in the order they are registered, so both engines' base times exist before the
// posting run reads them. One iteration already posts all kDocs documents.
BENCHMARK(BM_EvrakClsMUH)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvrakMuhasebelestir)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // The connections are globals and would otherwise live until after main returns.
    return benchsupport::run<QCoreApplication>(argc, argv, [] {
        gCn[0].reset();
        gCn[1].reset();
    });
}
