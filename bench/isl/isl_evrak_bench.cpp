// The e-ledger registration report over many document lines, from its
// opening to both grids holding every line with its document's fields,
// against the raw join of the same rows, in one run.
//
// BM_IslEvrakRaporRaw/<engine>: the expense documents INNER JOINed to their
// lines on the engine's own library, every field read (SQLite prepared and
// stepped, PostgreSQL prepared through libpq), and the same for the empty
// income tables. Plan: a scan of the lines with the documents by their key.
// BM_IslEvrakRapor/<engine>: frmdftbynRprEvrkayit built and loaded (layouts,
// both joined reads, the value lists), each line's month read as the grid
// shows it.
//
// Data: QUXOR_BENCH_ISL_EVRAK_LINES expense lines (default 200,000), four a
// document, spread over 2024. Arg 0 SQLite, 1 PostgreSQL; "ratio" is the time
// over the raw time of the same engine measured just before.
#include "bench/support/BenchSupport.h"

#include "isl/ortak/frmdftbynRprEvrkayit.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"

#include <QtCore/QDate>
#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace {

const int kLines = benchsupport::envCount("QUXOR_BENCH_ISL_EVRAK_LINES", 200000);

int gState[2];
qx::DbConnectionPtr gCn[2];
QString gPath[2];
double gRaw[2], gRawRows[2];

QString u8(const char *s) { return QString::fromUtf8(s); }

bool prepareEngine(int engine)
{
    if (gState[engine])
        return gState[engine] == 1;
    gState[engine] = 2;
    const qx::DbConnectionPtr cn = benchsupport::openYear(engine, QStringLiteral("qxislevrak"), QStringLiteral("ISLE"), 2);
    if (!cn)
        return false;
    QList<QVariantList> docs, lines;
    const int count = (kLines + 3) / 4;
    for (int d = 1; d <= count; ++d)
        docs << QVariantList{d, qx::dayNumber(QDate(2024, 1, 1).addDays(d % 366)), QStringLiteral("%1").arg(d, 6, 10, QLatin1Char('0')),
                             QStringLiteral("1234567890"), QStringLiteral("Tedarikçi %1").arg(d % 500), QStringLiteral("1")};
    for (int i = 1; i <= kLines; ++i)
        lines << QVariantList{i, 1 + (i - 1) / 4, QStringLiteral("1"), QStringLiteral("3"), 100.0 + i % 900, 20.0,
                              (100.0 + i % 900) * 0.2, QStringLiteral("Satır %1").arg(i % 1000)};
    qx::DbStatus st;
    if (!cn->insertRows(u8("INSERT INTO [tbl_isl_giderMacæ] ( [fld_00_refæ], [fld_02_belgeTarihiæ], [fld_02_belgeSiraNoæ], "
                           "[fld_02_tcknVknæ], [fld_02_adæ], [fld_02_giderBelgeTuruKoduæ] ) VALUES ( ?, ?, ?, ?, ?, ? )"),
                        docs, &st) ||
        !cn->insertRows(u8("INSERT INTO [tbl_isl_giderDacæ] ( [fld_00_refæ], [fld_01_refæ], [fld_02_alisTuruKoduæ], "
                           "[fld_02_giderKayitTuruKoduæ], [fld_02_tutaræ], [fld_02_kdvOraniæ], [fld_02_kdvæ], [fld_02_aciklamaæ] ) "
                           "VALUES ( ?, ?, ?, ?, ?, ?, ?, ? )"),
                        lines, &st) ||
        !benchsupport::finish(cn, engine)) {
        fprintf(stderr, "documents: %s\n", qPrintable(st.message));
        return false;
    }
    gCn[engine] = cn;
    gPath[engine] = cn->path();
    gState[engine] = 1;
    return true;
}

QByteArray joinSql(const char *side)
{
    return QByteArray("SELECT m.*, d.* FROM \"tbl_isl_") + side + "Macæ\" m INNER JOIN \"tbl_isl_" + side +
           "Dacæ\" d ON m.\"fld_00_refæ\" = d.\"fld_01_refæ\" ORDER BY m.\"fld_02_belgeTarihiæ\", m.\"fld_00_refæ\", d.\"fld_00_refæ\"";
}

void BM_IslEvrakRaporRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = benchsupport::openPrepared(state, prepareEngine(engine), engine, gPath[engine]);
    if (!cn)
        return;
    const benchsupport::RawQuery gider(cn, engine, joinSql("gider")), gelir(cn, engine, joinSql("gelir"));
    qint64 ns = 0, rows = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        rows = 0;
        for (const benchsupport::RawQuery *raw : {&gider, &gelir}) {
            if (engine == 0) {
                sqlite3_stmt *st = raw->statement();
                const int n = sqlite3_column_count(st);
                while (sqlite3_step(st) == SQLITE_ROW) {
                    for (int c = 0; c < n; ++c)
                        benchmark::DoNotOptimize(sqlite3_column_text(st, c));
                    ++rows;
                }
                sqlite3_reset(st);
            } else {
                PGresult *r = raw->exec();
                if (!r || PQresultStatus(r) != PGRES_TUPLES_OK) {
                    state.SkipWithError(r ? PQresultErrorMessage(r) : "no result");
                    PQclear(r);
                    return;
                }
                for (int i = 0; i < PQntuples(r); ++i)
                    for (int c = 0; c < PQnfields(r); ++c)
                        benchmark::DoNotOptimize(PQgetvalue(r, i, c));
                rows += PQntuples(r);
                PQclear(r);
            }
        }
        ns += t.nsecsElapsed();
    }
    gRaw[engine] = double(ns) / 1e9 / double(state.iterations());
    gRawRows[engine] = double(rows);
    state.counters["rows"] = double(rows);
}

void BM_IslEvrakRapor(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = benchsupport::openCurrent(state, prepareEngine(engine), engine, gPath[engine]);
    if (!cn)
        return;
    benchsupport::PeakWatch peak;
    qint64 ns = 0;
    double rows = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        frmdftbynRprEvrkayit w(nullptr);
        if (!w.load()) {
            state.SkipWithError("the report did not open");
            return;
        }
        rows = 0;
        for (int tab : {0, 1}) {
            GridControl *g = w.grid(tab);
            const GridColumn *month = g->columns().item(u8("fld_02_monthæ"));
            for (int pos = 1; pos <= g->itemCount(); ++pos)
                rows += g->value(pos, month).isValid() ? 1 : 0;
        }
        ns += t.nsecsElapsed();
    }
    peak.count(state);
    state.counters["rows"] = rows;
    if (!benchsupport::sameFigures(state, rows, gRawRows[engine], "lines"))
        return;
    benchsupport::countRatio(state, ns, gRaw[engine]);
}

}  // namespace

BENCHMARK(BM_IslEvrakRaporRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_IslEvrakRapor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    return benchsupport::run<QApplication>(argc, argv, gCn);
}
