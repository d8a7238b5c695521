// The user-defined report against the raw SQL it builds.
//
// BM_UserReport/<engine>: a report of the general ledger's voucher type over
// the voucher date, the line's account and amount, the account's name and a
// virtual field twice the amount, as a new report's first apply runs it: the
// query built from the catalogue, the three tables copied into a new work
// database, the rows read there through the data layer's record set and the
// virtual cells evaluated, the work database dropped.
// BM_UserReportAgain/<engine>: the same apply once the copies are made (the
// apply after the first in one window). BM_UserReportRaw/<engine>: the query
// text the report built, in the engine's form, run on the year file by the
// engine's own library (sqlite3 / libpq) with every row and column read.
//
// Data: QUXOR_BENCH_USERREPORT_LINES lines (default 200,000), four a voucher,
// over 500 detail accounts. Arg 0 SQLite, 1 PostgreSQL. The set-up checks
// that both sides read the same rows.
#include "bench/support/BenchSupport.h"
#include "common/data/RecordSet.h"
#include "common/data/mdlDatabaseAdo.h"
#include "reports/data/UserReportModel.h"

#include <QtCore/QCoreApplication>

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <libpq-fe.h>
#include <cstdio>

namespace {

const int kLines = benchsupport::envCount("QUXOR_BENCH_USERREPORT_LINES", 200000);
constexpr int kLeaves = 500;

int gState[2];
qx::DbConnectionPtr gCn[2];
QString gQuery[2];

// The report's fields moved in, as the designer's user picks them.
bool design(UserReportModel &m)
{
    if (!m.AgacDoldur(QStringLiteral("Yevmiye Fişleri")))
        return false;
    for (const char *key : {"MUH_YevmiyeAna.Tarih", "MUH_YevmiyeDetay.[Hesap Kodu]", "MUH_HesapPlani.[Hesap Adı]",
                            "MUH_YevmiyeDetay.Tutar"}) {
        const int i = m.availableIndex(QString::fromUtf8(key));
        if (i < 0 || m.MoveSelectedItems(0, {i}) != 1)
            return false;
    }
    return m.SanalAlan_Ekle(QStringLiteral("İki Kat"), QStringLiteral("{Yevmiye Detay.Tutar} * 2"));
}

// Reads every row and cell of the report as its grid does; the row count, -1 on a failure.
long readReport(UserReportModel &m, const QString &query)
{
    if (!m.prTabloKopyala(query))
        return -1;
    auto rs = qx::RecordSet::open(m.workDb(), mdlDatabaseAdo::DBSQLPrepare(query), qx::RecordSet::Mode::ReadOnly);
    if (!rs || !rs->isOpen())
        return -1;
    const QString formula = m.used().last().Alan_Formul();
    const int fields = rs->fieldCount();
    long rows = 0;
    double sum = 0;
    for (bool ok = rs->moveFirst(); ok && !rs->eof(); ok = rs->moveNext()) {
        for (int f = 0; f + 1 < fields; ++f)
            benchmark::DoNotOptimize(rs->value(f));
        bool failed = false;
        sum += m.evaluateCell(formula, int(++rows), [&rs](int c) { return rs->value(c); }, &failed).toDouble();
        if (failed)
            return -1;
    }
    benchmark::DoNotOptimize(sum);
    return rows;
}

bool prepareEngine(int engine)
{
    if (gState[engine])
        return gState[engine] == 1;
    gState[engine] = 2;
    const qx::DbConnectionPtr cn = benchsupport::openYear(engine, QStringLiteral("qxkulrprbench"), QStringLiteral("KULRPR"));
    if (!cn)
        return false;
    if (!benchsupport::addChart(cn, kLeaves) ||
        !benchsupport::addVouchers(cn, kLines / 4, kLeaves, [](int v) { return 2 + v % 3; }) ||
        !benchsupport::finish(cn, engine))
        return false;
    UserReportModel m;
    if (!design(m))
        return false;
    gQuery[engine] = m.buildQuery();
    if (readReport(m, gQuery[engine]) != kLines) {
        std::fprintf(stderr, "the report read another number of rows\n");
        return false;
    }
    gCn[engine] = cn;
    gState[engine] = 1;
    return true;
}

// The engine's data made and chosen; false (the benchmark skipped) when unavailable.
bool ready(benchmark::State &state, int engine)
{
    if (!prepareEngine(engine)) {
        state.SkipWithError("engine unavailable");
        return false;
    }
    benchsupport::switchTo(engine);
    return true;
}

// One apply of the report; false (the benchmark skipped) when it failed.
bool applied(benchmark::State &state, UserReportModel &m)
{
    if (readReport(m, m.buildQuery()) == kLines)
        return true;
    state.SkipWithError("report failed");
    return false;
}

void BM_UserReport(benchmark::State &state)
{
    if (!ready(state, int(state.range(0))))
        return;
    for (auto _ : state) {
        UserReportModel m;
        if (!design(m) || !applied(state, m))
            return;
        m.Del_RprMukFile();
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_UserReportAgain(benchmark::State &state)
{
    if (!ready(state, int(state.range(0))))
        return;
    UserReportModel m;
    if (!design(m) || !applied(state, m))
        return;
    for (auto _ : state)
        if (!applied(state, m))
            return;
    state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_UserReportRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!ready(state, engine))
        return;
    const qx::DbConnectionPtr cn = gCn[engine];
    QString sql;
    if (!cn->rewrite(mdlDatabaseAdo::DBSQLPrepare(gQuery[engine]), &sql, nullptr)) {
        state.SkipWithError("query not rewritten");
        return;
    }
    const benchsupport::RawQuery q(cn, engine, sql.toUtf8());
    for (auto _ : state) {
        long rows = 0;
        if (sqlite3_stmt *st = q.statement()) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                for (int f = 0; f < 5; ++f)
                    benchmark::DoNotOptimize(sqlite3_column_text(st, f));
                ++rows;
            }
            sqlite3_reset(st);
        } else {
            PGresult *r = q.exec();
            rows = PQntuples(r);
            for (int i = 0; i < rows; ++i)
                for (int f = 0; f < 5; ++f)
                    benchmark::DoNotOptimize(PQgetvalue(r, i, f));
            PQclear(r);
        }
        if (rows != kLines) {
            state.SkipWithError("raw query read another number of rows");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

BENCHMARK(BM_UserReport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UserReportAgain)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UserReportRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    return benchsupport::run<QCoreApplication>(argc, argv, [] {
        gCn[0].reset();
        gCn[1].reset();
    });
}
