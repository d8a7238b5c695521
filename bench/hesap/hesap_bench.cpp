// The chart-of-accounts window and the chart check on a large chart, against
// the raw engine in one run.
//
// BM_HesapPlaniRaw/<engine>: the per-account sums of the active vouchers by
// one grouped query on the engine's own library (sqlite3 / libpq), the query
// the window's balance page is built on. BM_HesapPlaniAc/<engine>: the window
// as a user opens it: the list of every account with its levels and styles,
// shown offscreen up to its first paint, the balance page of the first
// account from those sums.
// BM_HesapKontrolRaw/<engine>: one grouped count of the chart's codes (the
// codes defined twice) on the raw library. BM_HesapKontrol/<engine>: the
// chart check puHesapOnarim_bln over the same chart (clean, so it repairs
// nothing), its messages collected.
//
// Data: QUXOR_BENCH_HESAP_ACCOUNTS accounts (default 20,000: 200 main, 800
// sub and the detail accounts), QUXOR_BENCH_HESAP_VOUCHERS vouchers (default
// 20,000) of 4 lines over the detail accounts. Arg 0 SQLite, 1 PostgreSQL;
// "ratio" is the time over the raw time of the same engine measured just
// before. Run by hand: build/bench/hesap/quxor_bench_hesap
#include "bench/support/BenchSupport.h"
#include "muh/FrmMuhHesap.h"
#include "muh/MdlMuhasebe_Run.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "muh/core/MdlMuhasebe_HesapOnarim.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/GridControl.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QPaintEvent>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdlib>
#include "common/data/broker/mdlDBVersion.h"
#include <QtCore/QDate>
#include <cstdio>

namespace {

const int kAccounts = benchsupport::envCount("QUXOR_BENCH_HESAP_ACCOUNTS", 20000);
const int kVouchers = benchsupport::envCount("QUXOR_BENCH_HESAP_VOUCHERS", 20000);
constexpr int kMains = 200, kSubs = 4;

int leavesPerSub() { return qMax(1, (kAccounts - kMains * (1 + kSubs) + kMains * kSubs - 1) / (kMains * kSubs)); }
int leaves() { return kMains * kSubs * leavesPerSub(); }
// 100..299 main, "1xx.s" sub, "1xx.s.nnn" detail.
QString leaf(int i)
{
    const int per = leavesPerSub();
    return QStringLiteral("%1.%2.%3").arg(100 + i / (kSubs * per)).arg((i / per) % kSubs + 1).arg(i % per + 1, 3, 10, QLatin1Char('0'));
}

int gState[2];
qx::DbConnectionPtr gCn[2];
QString gPath[2];
double gRaw[2][2];  // [engine][0 window, 1 check]

bool prepareEngine(int engine)
{
    if (gState[engine])
        return gState[engine] == 1;
    gState[engine] = 2;
    const qx::DbConnectionPtr cn = benchsupport::openYear(engine, QStringLiteral("qxhesapbench"), QStringLiteral("HSP"));
    if (!cn)
        return false;
    benchsupport::require(cn->exec(QStringLiteral("DELETE FROM MUH_HesapPlani")));
    const QString insert = QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap] ) VALUES ( ?, ?, ? )");
    for (int m = 0; m < kMains; ++m) {
        benchsupport::require(cn->exec(insert, {QString::number(100 + m), QStringLiteral("ANA HESAP %1").arg(100 + m), 0}));
        for (int s = 1; s <= kSubs; ++s)
            benchsupport::require(cn->exec(insert, {QStringLiteral("%1.%2").arg(100 + m).arg(s), QStringLiteral("ALT HESAP %1.%2").arg(100 + m).arg(s), 0}));
    }
    for (int i = 0; i < leaves(); ++i)
        benchsupport::require(cn->exec(insert, {leaf(i), QStringLiteral("MUAVİN HESAP %1").arg(i), -1}));
    for (int v = 1; v <= kVouchers; ++v) {
        benchsupport::require(cn->exec(QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, Tarih, [Fiş Tipi], [Kaynak Program] ) "
                                "VALUES ( ?, True, ?, 4, 1 )"),
                 {v, qx::dayNumber(QDate(2024, 1, 1).addDays(v * 365 / (kVouchers + 1)))}));
        QVariantList p;
        for (int k = 0; k < 4; ++k)
            p << v * 4 + k << v << leaf((v * 7 + k * 131) % leaves()) << k % 2 << 10.0 + (v % 97) + (k / 2) * 0.25;
        benchsupport::require(cn->exec(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar ) VALUES "
                                "( ?, ?, ?, ?, ? ), ( ?, ?, ?, ?, ? ), ( ?, ?, ?, ?, ? ), ( ?, ?, ?, ?, ? )"),
                 p));
    }
    if (!benchsupport::finish(cn, engine))
        return false;
    gCn[engine] = cn;
    gPath[engine] = cn->path();
    gState[engine] = 1;
    return true;
}

// The engine's year, current in the broker as the window opens it (making the
// other engine's year closed this one's connections).
qx::DbConnectionPtr useEngine(int engine)
{
    benchsupport::switchTo(engine);
    mdlQuxorDB::APP_DBClose(0);
    mdlQuxorDB::puDataRootSet(benchsupport::engineRoot(engine));
    benchsupport::require(mdlQuxorDB::puMukDirSet(mdlQuxorDB::puMukDirOf_str(3, QStringLiteral("HSP"))));
    benchsupport::require(mdlQuxorDB::puMukDosSet(QStringLiteral("2024muh.wdb")));
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
    if (!cn || cn->path() != gPath[engine] || cn->engine() != mdlDBVersion::engine()) {
        std::fprintf(stderr, "year of engine %d: %s, not %s\n", engine, cn ? qPrintable(cn->path()) : "none",
                     qPrintable(gPath[engine]));
        return {};
    }
    return cn;
}

// Steps a raw statement through its rows; their count.
int rawRows(const benchsupport::RawQuery &raw, double *sum)
{
    int n = 0;
    if (sqlite3_stmt *st = raw.statement()) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            *sum += sqlite3_column_double(st, 1);
            ++n;
        }
        sqlite3_reset(st);
        return n;
    }
    PGresult *r = raw.exec();
    n = PQntuples(r);
    for (int i = 0; i < n; ++i)
        *sum += std::atof(PQgetvalue(r, i, 1));
    PQclear(r);
    return n;
}

void rawBench(benchmark::State &state, int which, const QByteArray &sql)
{
    const int engine = int(state.range(0));
    if (!benchsupport::ready(state, prepareEngine(engine)))
        return;
    const qx::DbConnectionPtr cn = useEngine(engine);
    if (!cn) {
        state.SkipWithError("the engine's year is not current");
        return;
    }
    const benchsupport::RawQuery raw(cn, engine, sql);
    double sum = 0;
    int rows = 0;
    QElapsedTimer t;
    qint64 ns = 0;
    for (auto _ : state) {
        t.start();
        rows = rawRows(raw, &sum);
        ns += t.nsecsElapsed();
    }
    benchmark::DoNotOptimize(sum);
    state.counters["rows"] = rows;
    gRaw[engine][which] = double(ns) / 1e9 / double(state.iterations());
}

void BM_HesapPlaniRaw(benchmark::State &state)
{
    rawBench(state, 0,
             "SELECT YD.\"Hesap Kodu\", SUM(CASE WHEN YD.\"BA\" = 0 THEN YD.\"Tutar\" ELSE 0 END), "
             "SUM(CASE WHEN YD.\"BA\" = 1 THEN YD.\"Tutar\" ELSE 0 END) FROM \"MUH_YevmiyeDetay\" AS YD "
             "JOIN \"MUH_YevmiyeAna\" AS YA ON YD.\"YevmiyeRowID\" = YA.\"RowID\" WHERE YA.\"Kontrol\" = -1 "
             "GROUP BY YD.\"Hesap Kodu\"");
}

void BM_HesapKontrolRaw(benchmark::State &state)
{
    rawBench(state, 1,
             "SELECT \"Hesap Kodu\", COUNT(*) FROM \"MUH_HesapPlani\" GROUP BY \"Hesap Kodu\" HAVING COUNT(*) > 1");
}

class PaintSpy : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

void BM_HesapPlaniAc(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!benchsupport::ready(state, prepareEngine(engine)))
        return;
    if (!useEngine(engine)) {
        state.SkipWithError("the engine's year is not current");
        return;
    }
    MuhRun::setRights(31, 1);
    MdlWQForm::ScriptedMsgBox box;
    int rows = 0;
    QElapsedTimer t;
    qint64 ns = 0;
    for (auto _ : state) {
        t.start();
        auto *w = new FrmMuhHesap();
        PaintSpy spy;
        w->installEventFilter(&spy);
        w->init();
        w->show();
        QElapsedTimer wait;
        wait.start();
        while (spy.paints == 0 && wait.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        ns += t.nsecsElapsed();
        rows = w->listGrid()->itemCount();
        delete w;
        if (spy.paints == 0) {
            state.SkipWithError("no paint");
            return;
        }
    }
    state.counters["rows"] = rows;
    state.counters["messages"] = box.count();
    if (gRaw[engine][0] > 0)
        state.counters["ratio"] = double(ns) / 1e9 / double(state.iterations()) / gRaw[engine][0];
}

void BM_HesapKontrol(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!benchsupport::ready(state, prepareEngine(engine)))
        return;
    const qx::DbConnectionPtr cn = useEngine(engine);
    if (!cn) {
        state.SkipWithError("the engine's year is not current");
        return;
    }
    int found = 0;
    QElapsedTimer t;
    qint64 ns = 0;
    for (auto _ : state) {
        t.start();
        QStringList messages;
        QString error;
        (void)MdlMuhasebe::puHesapOnarim_bln(cn, nullptr, &messages, &error);  // without a view false; a failure is `error`
        ns += t.nsecsElapsed();
        if (!error.isEmpty()) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        found = int(messages.size());
    }
    state.counters["messages"] = found;
    if (gRaw[engine][1] > 0)
        state.counters["ratio"] = double(ns) / 1e9 / double(state.iterations()) / gRaw[engine][1];
}

}  // namespace

BENCHMARK(BM_HesapPlaniRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HesapPlaniAc)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_HesapKontrolRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HesapKontrol)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return benchsupport::run<QApplication>(argc, argv, gCn);
}
