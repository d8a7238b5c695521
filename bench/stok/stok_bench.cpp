// The inventory at a date against the raw engine, on both engines.
//
// BM_StokEnvanterRaw / BM_StokEnvanterLayer: 200,000 stock movements of 1,000
// cards on 20,000 controlled vouchers of the year. The raw side runs the one
// grouped query of quantities in and out per card up to the date through a
// prepared statement (sqlite3, libpq); the layer side builds the whole
// inventory as the inventory window does (kind 1, average cost): the
// temporary stock database, the totals per card read by the engine from the
// year's tables, the weighted average cost of every card and the values,
// then the file deleted.
//
// The raw statement and its plans: benchsupport::rawStockTotals.
//
// "ratio" is the time over the raw time measured just before; both sides
// must give the same quantity left in stock. Peak memory from the action on.
// Run by hand: build/bench/stok/quxor_bench_stok (or bench/run Stok)
#include "bench/support/BenchSupport.h"
#include "common/data/DbConnection.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_StockReports.h"
#include "common/services/ServiceDb.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kCards = 1000;
constexpr int kVouchers = 20000;
constexpr int kLinesPerVoucher = 10;

int gState[2];
qx::DbConnectionPtr gCn[2];
double gRaw[2];
double gRawLeft[2];
const double kDay = qx::dayNumber(QDate(2024, 10, 31));

bool prepare(int engine)
{
    if (gState[engine])
        return gState[engine] == 1;
    gState[engine] = 2;
    const QString tmp = benchsupport::tempPath(QStringLiteral("tmp0"));
    qputenv("TMPDIR", tmp.toLocal8Bit());
    QDir().mkpath(tmp);
    qx::DbConnectionPtr cn = benchsupport::openYear(engine, QStringLiteral("qxstokbench"), QStringLiteral("STK"));
    if (!cn)
        return false;
    for (int c = 0; c < kCards; ++c)
        benchsupport::require(cn->exec(QStringLiteral("INSERT INTO STK_Stok ( Kodu, [Adı], Birim ) VALUES ( ?, ?, 'Adet' )"),
                 {QStringLiteral("S%1").arg(c, 4, 10, QLatin1Char('0')), QStringLiteral("Kart %1").arg(c)}));
    QString lines = QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, BA, Stok ) VALUES ");
    QString moves = QStringLiteral("INSERT INTO STK_Hareket ( RowID, [KayıtId], Kod, BA, Miktar, [Birim Fiyat], [Toplam Tutar] ) VALUES ");
    for (int k = 0; k < kLinesPerVoucher; ++k) {
        lines += k ? QStringLiteral(", ( ?, ?, ?, True )") : QStringLiteral("( ?, ?, ?, True )");
        moves += k ? QStringLiteral(", ( ?, ?, ?, ?, ?, ?, ? )") : QStringLiteral("( ?, ?, ?, ?, ?, ?, ? )");
    }
    int line = 0;
    for (int v = 1; v <= kVouchers; ++v) {
        const QDate d = QDate(2024, 1, 1).addDays(v % 366);
        benchsupport::require(cn->exec(QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, Tarih, [Fiş Tipi] ) VALUES ( ?, True, ?, 4 )"),
                 {v, qx::dayNumber(d)}));
        QVariantList lp, mp;
        for (int k = 0; k < kLinesPerVoucher; ++k) {
            ++line;
            const int ba = (line % 3 == 0) ? 1 : 0;
            lp << line << v << ba;
            mp << line << line << QStringLiteral("S%1").arg(line % kCards, 4, 10, QLatin1Char('0')) << ba << 1 + line % 7
               << 2.5 + line % 5 << (1 + line % 7) * (2.5 + line % 5);
        }
        benchsupport::require(cn->exec(lines, lp));
        benchsupport::require(cn->exec(moves, mp));
    }
    if (!benchsupport::finish(cn, engine))
        return false;
    gCn[engine] = cn;
    gState[engine] = 1;
    return true;
}

void BM_StokEnvanterRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!benchsupport::ready(state, prepare(engine)))
        return;
    benchsupport::switchTo(engine);
    const benchsupport::RawQuery raw(gCn[engine], engine, QByteArray::fromStdString(benchsupport::rawStockTotals(engine == 1, kDay)));
    qint64 ns = 0, rows = 0;
    double left = 0;
    QElapsedTimer t;
    benchsupport::PeakWatch peak;
    for (auto _ : state) {
        t.start();
        qint64 n = 0;
        double sum = 0;
        if (sqlite3_stmt *st = raw.statement()) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                sum += sqlite3_column_double(st, 1) - sqlite3_column_double(st, 2);
                ++n;
            }
            sqlite3_reset(st);
        } else {
            PGresult *r = raw.exec();
            if (PQresultStatus(r) != PGRES_TUPLES_OK)
                std::fprintf(stderr, "raw: %s\n", PQresultErrorMessage(r));
            for (int i = 0; i < PQntuples(r); ++i, ++n)
                sum += std::atof(PQgetvalue(r, i, 1)) - std::atof(PQgetvalue(r, i, 2));
            PQclear(r);
        }
        benchmark::DoNotOptimize(sum);
        ns += t.nsecsElapsed();
        rows = n;
        left = sum;
    }
    peak.count(state);
    state.counters["rows"] = double(rows);
    gRaw[engine] = double(ns) / 1e9 / double(state.iterations());
    gRawLeft[engine] = left;
}

void BM_StokEnvanterLayer(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!benchsupport::ready(state, prepare(engine)))
        return;
    benchsupport::switchTo(engine);
    qint64 ns = 0, rows = 0;
    double left = 0;
    QElapsedTimer t;
    benchsupport::PeakWatch peak;
    for (auto _ : state) {
        t.start();
        QString error;
        MdlQuxorGenel::StockWorkDb w = MdlQuxorGenel::stockInventory(qint32(kDay), 1, 0, &error, gCn[engine]);
        if (!w) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        const ServiceDb::Rows r = ServiceDb::query(w.connection(), QStringLiteral("SELECT COUNT(*), SUM( [Stokta Kalan] ) FROM STK_Rpr_DrmEnv"));
        if (!r.ok || r.rows.isEmpty()) {
            state.SkipWithError(qPrintable(r.error));
            return;
        }
        rows = r.rows.front().value(0).toLongLong();
        left = r.rows.front().value(1).toDouble();
        w.release();
        ns += t.nsecsElapsed();
    }
    peak.count(state);
    state.counters["rows"] = double(rows);
    if (benchsupport::sameFigures(state, left, gRawLeft[engine], "quantity left in stock"))
        benchsupport::countRatio(state, ns, gRaw[engine]);
}

}  // namespace

// Each engine's pair runs before the next engine's year is made current.
BENCHMARK(BM_StokEnvanterRaw)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StokEnvanterLayer)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StokEnvanterRaw)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StokEnvanterLayer)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return benchsupport::run<QCoreApplication>(argc, argv, gCn);
}
