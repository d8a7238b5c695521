// The employer settings' two database steps on an employer of 5,000
// employees with a year of 60,000 timesheet rows (twelve months), on either
// engine; in one run:
//
// BM_PrsEkKullanim/<engine>: the extra-payment definitions' usage as the
// definitions window reads it (MdlPersonel::puEkKullanim: one MAX of each of
// the fifteen columns over PRS_Puantaj through the data layer).
// BM_PrsEkKullanimRaw/<engine>: the same fifteen MAX in one statement through
// sqlite3 or libpq (plan: one scan of the timesheets).
// BM_PrsKanunDonustur/<engine>: the incentive-law conversion of every
// employee from two used laws to a target (MdlPersonel::puKanunDonustur, one
// unit of work), back and forth so each round moves all 5,000.
// BM_PrsKanunDonusturRaw/<engine>: the same UPDATE … WHERE law IN (?, ?) in a
// transaction on the engine's own library (plan: one scan of the cards).
//
// Data: QUXOR_BENCH_PRS_AYAR_EMPLOYEES employees (default 5,000). Arg 0
// SQLite, 1 PostgreSQL; both sides give the same figures. Run by hand:
// build/bench/prs/quxor_bench_prs_ayar
#include "bench/support/BenchSupport.h"

#include "prs/core/MdlPersonel_Isveren.h"

#include "common/helpers/QxCore.h"
#include "common/services/ServiceDb.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

const int kEmployees = benchsupport::envCount("QUXOR_BENCH_PRS_AYAR_EMPLOYEES", 5000);

int gState[2];
qx::DbConnectionPtr gCn[2];
QString gPath[2];
double gRawUsage[2], gRawUsageSum[2], gRawLaw[2];

bool prepareEngine(int engine)
{
    if (gState[engine])
        return gState[engine] == 1;
    gState[engine] = 2;
    const qx::DbConnectionPtr cn = benchsupport::openYear(engine, QStringLiteral("qxprsayar"), QStringLiteral("PRSAYAR"), 4);
    if (!cn)
        return false;
    QList<QVariantList> cards, sheets;
    int sheet = 1;
    for (int i = 0; i < kEmployees; ++i) {
        const QString c = QStringLiteral("P%1").arg(i + 1, 5, 10, QLatin1Char('0'));
        cards.append({c, QStringLiteral("Ad %1").arg(i), qx::dayNumber(QDate(2020, 1, 1)), i % 2 == 0 ? 3 : 4});
        for (int m = 1; m <= 12; ++m)
            sheets.append({sheet++, c, m, 1, m == 6 ? 250.0 + i % 7 : 0.0, i % 11 == 0 ? 40.0 : QVariant(), double(m % 3)});
    }
    qx::DbStatus st;
    const bool ok =
        cn->insertRows(QStringLiteral("INSERT INTO PRS_Isci01 ( Kodu, [Adı], [Giriş Tarihi], [İndirim Kanunu] ) VALUES ( ?, ?, ?, ? )"),
                       cards, &st) &&
        cn->insertRows(QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay], [Puantaj No], EkOdeme_03, "
                                      "EkOdeme_07, EkOdeme_15 ) VALUES ( ?, ?, ?, ?, ?, ?, ? )"),
                       sheets, &st);
    if (!ok || !benchsupport::finish(cn, engine)) {
        std::fprintf(stderr, "settings data: %s\n", qPrintable(st.message));
        return false;
    }
    gCn[engine] = cn;
    gPath[engine] = cn->path();
    gState[engine] = 1;
    return true;
}

// The engine's year made current and opened afresh; null once the state was told why.
qx::DbConnectionPtr openEngine(benchmark::State &state, int engine)
{
    return benchsupport::openCurrent(state, prepareEngine(engine), engine, gPath[engine], &gCn[engine]);
}

std::string usageSql()
{
    std::string sql = "SELECT ";
    for (int n = 1; n <= 15; ++n)
        sql += std::string(n > 1 ? ", " : "") + "MAX(COALESCE(\"EkOdeme_" + (n < 10 ? "0" : "") + std::to_string(n) + "\", 0))";
    return sql + " FROM \"PRS_Puantaj\"";
}

void BM_PrsEkKullanimRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = openEngine(state, engine);
    if (!cn)
        return;
    benchsupport::Raw raw(cn, engine);
    if (!raw.ok()) {
        state.SkipWithError(raw.error().c_str());
        return;
    }
    std::fprintf(stderr, "plan:\n%s\n", raw.plan(usageSql()).c_str());
    // The fifteen figures summed as the raw side reads them.
    std::string one;
    qint64 ns = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        one = raw.rows(usageSql());
        ns += t.nsecsElapsed();
    }
    double sum = 0;
    for (const QString &f : QString::fromStdString(one).split(u'|'))
        sum += f.toDouble();
    gRawUsage[engine] = double(ns) / 1e9 / double(state.iterations());
    gRawUsageSum[engine] = sum;
    state.counters["timesheets"] = kEmployees * 12;
}

void BM_PrsEkKullanim(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = openEngine(state, engine);
    if (!cn)
        return;
    benchsupport::PeakWatch peak;
    qint64 ns = 0;
    double sum = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        const MdlPersonel::EkKullanim u = MdlPersonel::puEkKullanim(cn, true);
        ns += t.nsecsElapsed();
        if (!u.ok) {
            state.SkipWithError(qPrintable(u.error));
            return;
        }
        sum = 0;
        for (double v : u.enBuyuk)
            sum += v;
    }
    peak.count(state);
    state.counters["timesheets"] = kEmployees * 12;
    if (!benchsupport::sameFigures(state, sum, gRawUsageSum[engine], "the definitions' usage"))
        return;
    benchsupport::countRatio(state, ns, gRawUsage[engine]);
}

// Every card on law 3 or 4 moves to 5, then back to 3: each round moves them all.
void BM_PrsKanunDonusturRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = openEngine(state, engine);
    if (!cn)
        return;
    benchsupport::Raw raw(cn, engine);
    if (!raw.ok()) {
        state.SkipWithError(raw.error().c_str());
        return;
    }
    const std::string to5 = "UPDATE \"PRS_Isci01\" SET \"İndirim Kanunu\" = 5 WHERE COALESCE(\"İndirim Kanunu\", 0) IN ( 3, 4 )";
    const std::string to3 = "UPDATE \"PRS_Isci01\" SET \"İndirim Kanunu\" = 3 WHERE COALESCE(\"İndirim Kanunu\", 0) IN ( 5, 4 )";
    std::fprintf(stderr, "plan:\n%s\n", raw.plan(to5).c_str());
    qint64 ns = 0;
    bool forth = true;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        const bool ok = raw.pipeline({forth ? to5 : to3});
        ns += t.nsecsElapsed();
        if (!ok) {
            state.SkipWithError(raw.error().c_str());
            return;
        }
        forth = !forth;
    }
    // Back on law 3 for the program's side.
    if (!forth && !raw.pipeline({to3}))
        state.SkipWithError(raw.error().c_str());
    gRawLaw[engine] = double(ns) / 1e9 / double(state.iterations());
    state.counters["employees"] = kEmployees;
}

void BM_PrsKanunDonustur(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = openEngine(state, engine);
    if (!cn)
        return;
    benchsupport::PeakWatch peak;
    qint64 ns = 0;
    bool forth = true;
    int moved = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        QString why;
        t.start();
        const bool ok = forth ? MdlPersonel::puKanunDonustur(cn, {3, 4}, 5, &why, &moved)
                              : MdlPersonel::puKanunDonustur(cn, {5, 4}, 3, &why, &moved);
        ns += t.nsecsElapsed();
        if (!ok) {
            state.SkipWithError(qPrintable(why));
            return;
        }
        forth = !forth;
    }
    peak.count(state);
    state.counters["employees"] = kEmployees;
    if (!benchsupport::sameFigures(state, moved, kEmployees, "the employees moved"))
        return;
    benchsupport::countRatio(state, ns, gRawLaw[engine]);
}

}  // namespace

BENCHMARK(BM_PrsEkKullanimRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrsEkKullanim)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrsKanunDonusturRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrsKanunDonustur)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return benchsupport::run<QCoreApplication>(argc, argv, [] {
        for (auto &c : gCn)
            c.reset();
    });
}
