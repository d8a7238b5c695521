// The business-ledger summary against the raw engine.
//
// BM_IslHesapOzet/<engine>: ISLHesapOzet over a year of the business ledger
// (mode 1, every figure) on the data layer. BM_IslHesapOzetRaw/<engine>: the
// raw grouped sums of the expense and income books by document type and of
// the groups' stock columns on the engine's own library (sqlite3 / libpq),
// the figures then derived from the groups in memory. The set-up checks that
// both give the same result.
//
// Data: QUXOR_BENCH_ISL_ROWS rows (default 200,000), half in each book, over
// the year and the document types, every 40th cancelled. Arg 0 SQLite, 1
// PostgreSQL. Run by hand: build/bench/reportdata/quxor_bench_reportdata
#include "bench/support/BenchSupport.h"
#include "reports/data/MdlQuxorOrtakRapor_Isletme.h"

#include <QtCore/QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include "common/helpers/QxCore.h"
#include <QtCore/QDate>
#include <sqlite3.h>
#include <libpq-fe.h>
#include <cstdio>

namespace {

// Half of this count goes to each book in statements of 100 rows, and a half that is no multiple
// of 100 is rounded up: 300 means 150 a book and writes 200.
const int kRows = benchsupport::envCount("QUXOR_BENCH_ISL_ROWS", 200000);
const QString kDate = QStringLiteral("30.09.2024");
// The same day as kDate, in the number form stored in Tarih. The two have to change together, or
// the two sides sum different ranges.
const qint32 kDay = qint32(qx::dayNumber(QDate(2024, 9, 30)));

// By engine: 0 not tried yet, 1 ready, 2 failed or still being set up.
int gState[2];
qx::DbConnectionPtr gCn[2];
// Written by the raw benchmark and compared with by BM_IslHesapOzet of the same engine.
double gResult[2];

// Table and column names go into the text as given, so the caller brackets those with spaces; the
// row values are bound. One statement text serves all the batches, 600 values each.
bool insertBook(const qx::DbConnectionPtr &cn, const QString &table, const QString &a, const QString &b, int count)
{
    constexpr int batch = 100;
    QString values;
    for (int i = 0; i < batch; ++i)
        values += i ? QStringLiteral(", ( ?, ?, ?, ?, ?, ? )") : QStringLiteral("( ?, ?, ?, ?, ?, ? )");
    const QString sql = QStringLiteral("INSERT INTO %1 ( RowID, Tarih, Kontrol, [Evrak Tipi], %2, %3 ) VALUES %4")
                            .arg(table, a, b, values);
    for (int r = 0; r < count; r += batch) {
        QVariantList p;
        // 2024 is a leap year, so i % 366 runs from 1 January to 31 December. Row 7 is dated 8
        // January, has Kontrol 0, type 8 and the amounts 11.75 and 4.5. RowID starts at 0, which
        // the opening condition in bookSql leaves out.
        for (int i = r; i < r + batch; ++i)
            p << i << qx::dayNumber(QDate(2024, 1, 1).addDays(i % 366)) << (i % 40 == 7 ? 0 : -1) << 1 + i % 15
              << 10.0 + (i % 97) * 0.25 << 1.0 + (i % 13) * 0.5;
        if (!cn->exec(sql, p))
            return false;
    }
    return true;
}

bool prepareEngine(int engine)
{
    if (gState[engine])
        return gState[engine] == 1;
    // Marked as failed before the work starts, so that each early return below leaves it so and a
    // later benchmark does not fill the year a second time.
    gState[engine] = 2;
    const qx::DbConnectionPtr cn = benchsupport::openYear(engine, QStringLiteral("qxislbench"), QStringLiteral("ISL"), 2);
    if (!cn)
        return false;
    // Twenty groups with g from 0 to 19, so the three columns add up to 950, 19000 and 15200.
    for (int g = 0; g < 20; ++g)
        benchsupport::require(cn->exec(QStringLiteral("INSERT INTO ISL_Grup ( RowId, [Dönem Başı Sütun1], [Dönem Başı Sütun2], [Dönem Sonu 3 Sütun2] ) "
                                "VALUES ( ?, ?, ?, ? )"),
                 {100 + g, 5.0 * g, 100.0 * g, 80.0 * g}));
    if (!insertBook(cn, QStringLiteral("ISL_Gider"), QStringLiteral("[Mal Alış]"), QStringLiteral("Giderler"), kRows / 2) ||
        !insertBook(cn, QStringLiteral("ISL_Gelir"), QStringLiteral("[Mal Satışları]"), QStringLiteral("[Diğer Gelirler]"),
                    kRows / 2) ||
        !benchsupport::finish(cn, engine))
        return false;
    // Published once the data is complete; useEngine hands this connection out without a test of
    // its own, so prepareEngine must have returned true before.
    gCn[engine] = cn;
    gState[engine] = 1;
    return true;
}

qx::DbConnectionPtr useEngine(int engine)
{
    benchsupport::switchTo(engine);
    return gCn[engine];
}

// The column order type, sum a, sum b is what readGroups expects. With opening set, the row with
// RowID 0 is left out; that piece ends in a space because AND follows %4 directly.
QByteArray bookSql(const char *table, const char *a, const char *b, bool opening)
{
    return QStringLiteral("SELECT \"Evrak Tipi\", SUM(\"%2\"), SUM(\"%3\") FROM \"%1\" WHERE \"Kontrol\" = -1 %4"
                          "AND \"Tarih\" <= %5 GROUP BY \"Evrak Tipi\"")
        .arg(QString::fromUtf8(table), QString::fromUtf8(a), QString::fromUtf8(b),
             opening ? QStringLiteral("AND \"RowID\" <> 0 ") : QString())
        .arg(kDay)
        .toUtf8();
}

// Rows of (type, sum a, sum b) of one raw query.
struct Groups
{
    // Indexed by document type, 0 to 15; a type without rows keeps 0. The queries on ISL_Grup
    // select a constant 0 as type, so their sums are found in slot 0.
    double a[16] = {}, b[16] = {};
};
Groups readGroups(const benchsupport::RawQuery &q)
{
    Groups g;
    if (sqlite3_stmt *st = q.statement()) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            // Keeps the index inside the arrays. A null type reads as 0 in both libraries.
            const int t = std::clamp(sqlite3_column_int(st, 0), 0, 15);
            g.a[t] = sqlite3_column_double(st, 1);
            g.b[t] = sqlite3_column_double(st, 2);
        }
        // Takes the statement back to its start, so that the next pass of the benchmark can step
        // it again.
        sqlite3_reset(st);
    } else {
        PGresult *r = q.exec();
        for (int i = 0; i < PQntuples(r); ++i) {
            const int t = std::clamp(std::atoi(PQgetvalue(r, i, 0)), 0, 15);
            g.a[t] = std::atof(PQgetvalue(r, i, 1));
            g.b[t] = std::atof(PQgetvalue(r, i, 2));
        }
        PQclear(r);
    }
    return g;
}

// Rounds to two places with halves away from zero: 0.125 gives 0.13 and -0.125 gives -0.13.
double r2(double v) { return std::round(v * 100) / 100; }

void BM_IslHesapOzetRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!benchsupport::ready(state, prepareEngine(engine)))
        return;
    const qx::DbConnectionPtr cn = useEngine(engine);
    const benchsupport::RawQuery gider(cn, engine, bookSql("ISL_Gider", "Mal Alış", "Giderler", true));
    const benchsupport::RawQuery gelir(cn, engine, bookSql("ISL_Gelir", "Mal Satışları", "Diğer Gelirler", false));
    const benchsupport::RawQuery grup(cn, engine,
                                     "SELECT 0, SUM(\"Dönem Başı Sütun1\") + 0, SUM(\"Dönem Başı Sütun2\") + 0 FROM \"ISL_Grup\"");
    const benchsupport::RawQuery stok(cn, engine, "SELECT 0, SUM(\"Dönem Sonu 3 Sütun2\") + 0, 0 FROM \"ISL_Grup\"");
    double result = 0;
    for (auto _ : state) {
        const Groups ge = readGroups(gider), gl = readGroups(gelir), gr = readGroups(grup), st = readGroups(stok);
        double p = 0, e = 0, s = 0, oi = 0;
        for (int t : {1, 5, 6})
            p += ge.a[t];
        for (int t : {1, 3, 5, 6, 10, 13, 11})
            e += ge.b[t];
        // Income type 15 is kept out of the sales here because np takes it off the purchases.
        for (int t = 0; t < 16; ++t)
            if (t != 15) {
                s += gl.a[t];
                oi += gl.b[t];
            }
        // The three net figures stop at zero: purchases of 100 against 130 of income type 15 give
        // 0, not -30.
        const double np = std::max(0.0, r2(p) - r2(gl.a[15] + gl.b[15]));
        // Type 13 is part of e and comes off again here, while type 12 is not in e and is added.
        const double ne = std::max(0.0, r2(gr.a[0]) + r2(e) - r2(ge.b[13]) + r2(ge.b[12]));
        const double ns = std::max(0.0, r2(s) - r2(ge.a[2] + ge.b[2]));
        // The result is income plus the Dönem Sonu column, less costs plus the Dönem Başı column.
        // Each part is rounded before it is added.
        const double u = r2(gr.b[0]) + np + ne, r = ns + r2(oi) + r2(st.a[0]);
        result = r2(r - u);
    }
    benchmark::DoNotOptimize(result);
    gResult[engine] = result;
    state.counters["result"] = result;
}

void BM_IslHesapOzet(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!benchsupport::ready(state, prepareEngine(engine)))
        return;
    // The other engine's set-up closed the broker's connections: a
    // connection of its own on the year, as a caller holding one has it.
    useEngine(engine);
    // Opened before the loop, so the time of connecting is not measured.
    const qx::DbConnectionPtr cn = qx::DbConnection::open(
        gCn[engine]->path(), engine == 1 ? qx::DbEngine::Postgres : qx::DbEngine::Sqlite);
    double result = 0;
    for (auto _ : state) {
        const MdlQuxorOrtakRapor::IslHesapOzetSonuc s = MdlQuxorOrtakRapor::ISLHesapOzet(2, kDate, cn);
        if (!s.ok()) {
            state.SkipWithError(qPrintable(s.status.message));
            return;
        }
        result = s.tutar;
    }
    state.counters["result"] = result;
    // Needs the raw benchmark of this engine to have run before, as gResult is 0 until then.
    benchsupport::sameFigures(state, result, gResult[engine], "result through the summary");
}

}  // namespace

// Benchmarks run in the order of registration, so the raw one comes first and leaves its result.
// Both engines are set up by the time the summary runs on engine 0.
BENCHMARK(BM_IslHesapOzetRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IslHesapOzet)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // gCn is global and would otherwise hold its connections until static destruction, after main
    // has returned.
    return benchsupport::run<QCoreApplication>(argc, argv, gCn);
}
