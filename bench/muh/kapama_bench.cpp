// Balance closing of one group over 50,000 voucher lines against the raw
// grouped balance query, on both engines.
//
// BM_BakiyeKapamaRaw: the grouped debit-minus-credit of every account under
// the group up to a date, on the engine's own library (sqlite3, libpq).
// BM_BakiyeKapama: bakiyeKapamaSatirlari through the data layer: the source
// classified in the chart, the same balances read, one closing line and one
// target line built per account.
//
// "ratio" is the time over the raw time of the same engine measured before.
// Run by hand: build/bench/muh/quxor_bench_kapama (QUXOR_BENCH_KAPAMA_LINES sets the size).
#include "bench/support/BenchSupport.h"

#include "muh/core/MdlMuhasebe_FisUret.h"
#include "muh/core/MuhDb.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include "common/helpers/QxCore.h"
#include <QtCore/QDate>
#include <sqlite3.h>
#include <libpq-fe.h>
#include <cstdio>

namespace {

// Choose a multiple of ten: lines are spread ten to a voucher, and a line whose header does not
// exist drops out of the joined balance.
const int kLines = benchsupport::envCount("QUXOR_BENCH_KAPAMA_LINES", 50000);
constexpr int kAccounts = 40;

// The arrays below are indexed by engine, 0 for SQLite and 1 for PostgreSQL. gState holds 0 for
// not tried, 1 for ready and 2 for failed; gRaw holds the raw seconds per iteration that the ratio
// is taken against.
qx::DbConnectionPtr gCn[2];
QString gPath[2];
int gState[2];
double gRaw[2];

// Fills one engine's year on the first call and afterwards only repeats the outcome. The state is
// set to 2 up front, so any early return marks the engine as failed for the rest of the run.
bool prepareEngine(int engine)
{
    if (gState[engine])
        return gState[engine] == 1;
    gState[engine] = 2;
    const qx::DbConnectionPtr cn = benchsupport::openYear(engine, QStringLiteral("qxkapamabench"), QStringLiteral("KPM"));
    if (!cn)
        return false;
    // 320 is the group being closed and is not itself a posting account; 340.01, the target, is
    // one, as are the forty accounts 320.001 to 320.040 that follow.
    benchsupport::require(cn->exec(QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap] ) VALUES ( '320', 'SATICILAR', 0 )")));
    benchsupport::require(cn->exec(QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap] ) VALUES ( '340.01', 'AVANS', -1 )")));
    for (int a = 0; a < kAccounts; ++a)
        benchsupport::require(cn->exec(QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap] ) VALUES ( ?, 'SATICI', -1 )"),
                 {QStringLiteral("320.%1").arg(a + 1, 3, 10, QLatin1Char('0'))}));
    const int vouchers = kLines / 10;
    std::vector<QVariantList> heads, lines;
    // Spreads the vouchers evenly over the year. With 5,000 of them the last one is offset by 5000
    // * 360 / 5001 = 359 days, which is 25 December, so all fall before the closing date.
    for (int v = 1; v <= vouchers; ++v)
        heads.push_back({v, -1, qx::dayNumber(QDate(2024, 1, 1).addDays(v * 360 / (vouchers + 1))), 4});
    for (int i = 1; i <= kLines; ++i)
        lines.push_back({i, (i - 1) / 10 + 1, QStringLiteral("320.%1").arg(i % kAccounts + 1, 3, 10, QLatin1Char('0')), i % 3 == 0 ? 0 : 1,
                         10.0 + i % 97});
    qx::DbStatus st;
    if (!MuhDb::insertRows(cn, QStringLiteral("MUH_YevmiyeAna"),
                           {QStringLiteral("RowID"), QStringLiteral("Kontrol"), QStringLiteral("Tarih"), QStringLiteral("Fiş Tipi")},
                           heads, &st) ||
        !MuhDb::insertRows(cn, QStringLiteral("MUH_YevmiyeDetay"),
                           {QStringLiteral("RowID"), QStringLiteral("YevmiyeRowID"), QStringLiteral("Hesap Kodu"),
                            QStringLiteral("BA"), QStringLiteral("Tutar")},
                           lines, &st) ||
        !benchsupport::finish(cn, engine)) {
        std::fprintf(stderr, "lines: %s\n", qPrintable(st.message));
        return false;
    }
    // The connection and path are published only after the rows are stored and finish() has
    // succeeded.
    gCn[engine] = cn;
    gPath[engine] = cn->path();
    gState[engine] = 1;
    return true;
}

// The closing date shared by both sides, so that the raw query and the layer sum the same
// vouchers.
double lastDay() { return qx::dayNumber(QDate(2024, 12, 31)); }

// Sets the floor: the grouped query alone, without building any closing lines. The time is stored
// per engine for BM_BakiyeKapama.
void BM_BakiyeKapamaRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!benchsupport::ready(state, prepareEngine(engine)))
        return;
    // Written without decimals because it is spliced into the SQL text as a literal; the query
    // takes no parameters.
    const QByteArray day = QByteArray::number(lastDay(), 'f', 0);
    // The same grouped balance in each engine's own form, summed in kuruş by the layer's function.
    const QByteArray sql = engine == 0
        ? "SELECT D.\"Hesap Kodu\", SUM(CASE WHEN D.BA = 0 THEN jet_kurus(D.Tutar) ELSE -jet_kurus(D.Tutar) END) / 100.0 "
          "FROM \"MUH_YevmiyeDetay\" AS D INNER JOIN \"MUH_YevmiyeAna\" AS A ON D.\"YevmiyeRowID\" = A.\"RowID\" "
          "WHERE A.\"Kontrol\" <> 0 AND A.\"Tarih\" <= " + day + " AND ( D.\"Hesap Kodu\" = '320' OR substr(D.\"Hesap Kodu\", 1, 4) = '320.' ) "
          "GROUP BY D.\"Hesap Kodu\" ORDER BY D.\"Hesap Kodu\""
        : "SELECT D.\"Hesap Kodu\", SUM(CASE WHEN D.\"BA\" = 0 THEN jet_kurus(D.\"Tutar\") ELSE -jet_kurus(D.\"Tutar\") END) / 100.0 "
          "FROM \"MUH_YevmiyeDetay\" AS D INNER JOIN \"MUH_YevmiyeAna\" AS A ON D.\"YevmiyeRowID\" = A.\"RowID\" "
          "WHERE A.\"Kontrol\" <> 0 AND A.\"Tarih\" <= " + day + " AND ( D.\"Hesap Kodu\" = '320' OR left(D.\"Hesap Kodu\", 4) = '320.' ) "
          "GROUP BY D.\"Hesap Kodu\" ORDER BY D.\"Hesap Kodu\"";
    benchsupport::switchTo(engine);
    benchsupport::RawQuery q(gCn[engine], engine, sql);
    qint64 ns = 0;
    double total = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        // sqlite3 computes rows while it is stepped, whereas libpq delivers the complete result as
        // text. Reading the values and freeing the result are therefore inside the timed part.
        if (engine == 0) {
            while (sqlite3_step(q.statement()) == SQLITE_ROW)
                total += sqlite3_column_double(q.statement(), 1);
            sqlite3_reset(q.statement());
        } else {
            PGresult *r = q.exec();
            for (int i = 0; i < PQntuples(r); ++i)
                total += std::atof(PQgetvalue(r, i, 1));
            PQclear(r);
        }
        ns += t.nsecsElapsed();
    }
    // Keeps the compiler from dropping the sums, whose value is otherwise unused.
    benchmark::DoNotOptimize(total);
    state.counters["lines"] = double(kLines);
    gRaw[engine] = double(ns) / 1e9 / double(state.iterations());
}

void BM_BakiyeKapama(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = benchsupport::openPrepared(state, prepareEngine(engine), engine, gPath[engine]);
    if (!cn)
        return;
    // The request is the same for every pass and is built outside the timer.
    MdlMuhasebe::BakiyeKapamaIstek req;
    req.sonTarih = lastDay();
    req.kaynak = QStringLiteral("320");
    req.hedef = QStringLiteral("340.01");
    req.etiket = MdlMuhasebe::bakiyeKapamaEtiketi(QStringLiteral("31.12.2024"));
    qint64 ns = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        QList<MdlMuhasebe::FisUretSatir> out;
        t.start();
        // Each of the 40 accounts must yield a closing line and a target line, 80 in total. The
        // check stops a run that skipped accounts from being reported as a good time.
        if (!MdlMuhasebe::bakiyeKapamaSatirlari(cn, req, {}, out) || out.size() != 2 * kAccounts) {
            state.SkipWithError("closing lines not built");
            return;
        }
        ns += t.nsecsElapsed();
    }
    state.counters["lines"] = double(kLines);
    benchsupport::countRatio(state, ns, gRaw[engine]);
}

}  // namespace

// The raw benchmark runs for both engines before the layer's one starts. Since gRaw is kept per
// engine, each ratio still compares like with like.
BENCHMARK(BM_BakiyeKapamaRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BakiyeKapama)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Releases the global connections here; otherwise they would live until static destruction,
    // after main has returned.
    return benchsupport::run<QCoreApplication>(argc, argv, [] {
        gCn[0].reset();
        gCn[1].reset();
    });
}
