// Work over several files and crosstabs: 1,000 postings of one row into each
// of two files, as one unit of work each versus two transactions each on
// their own connections; and a crosstab of 200,000 obligation rows (2,000
// taxpayers by 12 tax codes) versus reading the same grouped rows unpivoted.
// Arg pg=0 SQLite, pg=1 PostgreSQL. Run by hand: build/bench/data/quxor_bench_unit.
#include "common/data/DbConnection.h"
#include "common/data/DbUnitOfWork.h"
#include "common/data/RecordSet.h"
#include "common/data/mdlDatabaseAdo.h"
#include "testing/pg/PgDataLayer.h"
#include "bench/data/BenchData.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace mdlDatabaseAdo;

namespace {

constexpr int kPostings = 1000;
constexpr int kTaxpayers = 2000;
constexpr int kCodes = 12;
// This is 100 rounds over the 2,000 taxpayers. The codes change with each round, so codes 1 to 4
// come up nine times per taxpayer and codes 5 to 12 eight times.
constexpr int kObligationRows = 200000;

// Both posting benchmarks use this one table layout. It is built on the current engine, so
// useEngine has to come first.
qx::DbConnectionPtr unitBenchFresh(const QString &name, const QString &table)
{
    return benchdata::fresh(name, table, QStringLiteral("N,LNG|Tutar,DBL"));
}

// Each posting puts a row into two files under one commit. The files are made before the loop and
// keep growing through it, as nothing is deleted between iterations.
void BM_PostingsAsUnits(benchmark::State &state)
{
    if (!benchdata::useEngine(int(state.range(0)))) {
        state.SkipWithError("PostgreSQL unavailable");
        return;
    }
    qx::DbConnectionPtr vergi = unitBenchFresh(QStringLiteral("u_vergi.wdb"), QStringLiteral("Vergi_Hareketleri"));
    qx::DbConnectionPtr cari = unitBenchFresh(QStringLiteral("u_cari.wdb"), QStringLiteral("Cari_Hareket"));
    // The broker keeps the other file's own connection open, as here.
    const QString cariPath = cari->path();
    // Counts on across iterations, so no two postings of a run share a number.
    int n = 0;
    for (auto _ : state) {
        for (int i = 0; i < kPostings; ++i) {
            // The unit works on vergi's connection and is given the other file by path. A new one
            // is made for each posting, so its set-up and release are part of the measured time.
            qx::DbUnitOfWork u(vergi, {cariPath});
            benchsupport::require(u.begin());
            ++n;
            // The unit supplies the name under which a table is reached: index 0 is the file of
            // the connection it was made on, index 1 the first path in the list. The name goes
            // into the text, while the values are bound.
            benchsupport::require(u.exec(QStringLiteral("INSERT INTO %1 (N, Tutar) VALUES (?, ?)").arg(u.table(0, QStringLiteral("Vergi_Hareketleri"))), {n, 10.0}));
            benchsupport::require(u.exec(QStringLiteral("INSERT INTO %1 (N, Tutar) VALUES (?, ?)").arg(u.table(1, QStringLiteral("Cari_Hareket"))), {n, -10.0}));
            // One commit covers both rows, so a posting lands in both files or in neither.
            benchsupport::require(u.commit());
        }
    }
    state.SetItemsProcessed(state.iterations() * kPostings);
    vergi->close();
    cari->close();
}

// The same two inserts as BM_PostingsAsUnits, but each on its own connection with its own begin
// and commit. The commits are independent, so the first row stays whether or not the second
// follows.
void BM_PostingsAsSeparateTransactions(benchmark::State &state)
{
    if (!benchdata::useEngine(int(state.range(0)))) {
        state.SkipWithError("PostgreSQL unavailable");
        return;
    }
    qx::DbConnectionPtr vergi = unitBenchFresh(QStringLiteral("s_vergi.wdb"), QStringLiteral("Vergi_Hareketleri"));
    qx::DbConnectionPtr cari = unitBenchFresh(QStringLiteral("s_cari.wdb"), QStringLiteral("Cari_Hareket"));
    int n = 0;
    for (auto _ : state) {
        for (int i = 0; i < kPostings; ++i) {
            ++n;
            benchsupport::require(vergi->begin());
            benchsupport::require(vergi->exec(QStringLiteral("INSERT INTO Vergi_Hareketleri (N, Tutar) VALUES (?, ?)"), {n, 10.0}));
            benchsupport::require(vergi->commit());
            benchsupport::require(cari->begin());
            benchsupport::require(cari->exec(QStringLiteral("INSERT INTO Cari_Hareket (N, Tutar) VALUES (?, ?)"), {n, -10.0}));
            benchsupport::require(cari->commit());
        }
    }
    state.SetItemsProcessed(state.iterations() * kPostings);
    vergi->close();
    cari->close();
}

qx::DbConnectionPtr unitBenchObligations(bool pg)
{
    // One filled table per engine, shared by the crosstab and the unpivoted query so that both
    // read identical rows.
    static qx::DbConnectionPtr cns[2];
    qx::DbConnectionPtr &cn = cns[pg ? 1 : 0];
    if (cn)
        return cn;
    cn = benchdata::fresh(QStringLiteral("obligations.wdb"), QStringLiteral("Vergi_Hareketleri"),
                          QStringLiteral("Mükellef Kodu,TXT,20|Vergi Kodu,LNG|Beyan Tutar,DBL"));
    benchdata::kept().push_back(cn);
    benchsupport::require(cn->begin());
    // The remainder picks the taxpayer and the quotient the code, so 2,000 rows in a row share a
    // code. Row 2003 is taxpayer M00003 with code 2 and amount 1001.5; from row 24000 on the codes
    // start again at 1.
    for (int i = 0; i < kObligationRows; ++i)
        benchsupport::require(cn->exec(QStringLiteral("INSERT INTO Vergi_Hareketleri ([Mükellef Kodu], [Vergi Kodu], [Beyan Tutar]) VALUES (?, ?, ?)"),
                 {QStringLiteral("M%1").arg(i % kTaxpayers, 5, 10, QLatin1Char('0')), 1 + (i / kTaxpayers) % kCodes, i * 0.5}));
    benchsupport::require(cn->commit());
    return cn;
}

void BM_Crosstab(benchmark::State &state)
{
    const bool pg = state.range(0) == 1;
    if (!benchdata::useEngine(int(state.range(0)))) {
        state.SkipWithError("PostgreSQL unavailable");
        return;
    }
    qx::DbConnectionPtr cn = unitBenchObligations(pg);
    int rows = 0, cols = 0;
    for (auto _ : state) {
        // The arguments are the row field, the field whose values become columns, the value for
        // each cell and the source. The data has 2,000 taxpayers and 12 codes to spread out.
        qx::RecordSetPtr rs = qx::RecordSet::crosstab(cn, {QStringLiteral("[Mükellef Kodu]")}, QStringLiteral("[Vergi Kodu]"),
                                                      QStringLiteral("SUM([Beyan Tutar])"), QStringLiteral("FROM [Vergi_Hareketleri]"));
        double total = 0;
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            total += rs->value(1).toDouble();
        rows = rs->recordCount();
        cols = rs->fieldCount();
        benchmark::DoNotOptimize(total);
    }
    // The shape is read in the loop and reported after it, so it is that of the last iteration.
    state.counters["rows"] = rows;
    state.counters["columns"] = cols;
}

// The counterpart of BM_Crosstab: the same sums, one row for each taxpayer and code. Every pair
// occurs in the data, so 2,000 times 12 gives 24,000 rows to walk.
void BM_GroupedRowsUnpivoted(benchmark::State &state)
{
    const bool pg = state.range(0) == 1;
    if (!benchdata::useEngine(int(state.range(0)))) {
        state.SkipWithError("PostgreSQL unavailable");
        return;
    }
    qx::DbConnectionPtr cn = unitBenchObligations(pg);
    int rows = 0;
    for (auto _ : state) {
        qx::RecordSetPtr rs = DBRSOpen(QStringLiteral("SELECT [Mükellef Kodu], [Vergi Kodu], SUM([Beyan Tutar]) FROM [Vergi_Hareketleri] "
                                                      "GROUP BY [Mükellef Kodu], [Vergi Kodu] ORDER BY [Mükellef Kodu]"),
                                       cn, 0, 1);
        double total = 0;
        // Column 2 holds the sum, as the taxpayer and the code come before it.
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            total += rs->value(2).toDouble();
        rows = rs->recordCount();
        benchmark::DoNotOptimize(total);
    }
    state.counters["rows"] = rows;
}

}  // namespace

BENCHMARK(BM_PostingsAsUnits)->Arg(0)->Arg(1)->ArgName("pg")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PostingsAsSeparateTransactions)->Arg(0)->Arg(1)->ArgName("pg")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Crosstab)->Arg(0)->Arg(1)->ArgName("pg")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_GroupedRowsUnpivoted)->Arg(0)->Arg(1)->ArgName("pg")->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv) { return benchdata::run(argc, argv); }
