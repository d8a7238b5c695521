// The inventory at a date against the raw engine.
//
// BM_StokEnvanterRaw / BM_StokEnvanterLayer: 200,000 stock movements of 1,000
// cards on 20,000 controlled vouchers of the year. The raw side runs the one
// grouped query of quantities in and out per card up to the date through a
// prepared sqlite3 statement; the layer side builds the whole inventory as
// the report does: the temporary stock database with the controlled entries
// up to the date, the movements gathered, the totals per card, the weighted
// average cost of every card and the values, then the file deleted.
//
// "ratio" is the time over the raw time measured just before. SQLite only.
// Run by hand: build/bench/stok/quxor_bench_stok (or bench/run Stok)
#include "bench/support/BenchSupport.h"
#include "common/data/DbConnection.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "common/services/MdlQuxorGenel_StockReports.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>

namespace {

constexpr int kCards = 1000;
constexpr int kVouchers = 20000;
constexpr int kLinesPerVoucher = 10;

QString gYearPath;
double gRaw = 0;
const double kDay = qx::dayNumber(QDate(2024, 10, 31));

bool prepare()
{
    static int state = 0;
    if (state)
        return state == 1;
    state = 2;
    const QString tmp = benchsupport::tempPath(QStringLiteral("tmp0"));
    qputenv("TMPDIR", tmp.toLocal8Bit());
    QDir().mkpath(tmp);
    qx::DbConnectionPtr cn = benchsupport::openYear(0, {}, QStringLiteral("STK"));
    if (!cn)
        return false;
    gYearPath = cn->path();
    for (int c = 0; c < kCards; ++c)
        benchsupport::require(cn->exec(QStringLiteral("INSERT INTO STK_Stok ( Kodu, [Adı], Birim ) VALUES ( ?, ?, 'Adet' )"),
                 {QStringLiteral("S%1").arg(c, 4, 10, QLatin1Char('0')), QStringLiteral("Kart %1").arg(c)}));
    int line = 0;
    for (int v = 1; v <= kVouchers; ++v) {
        const QDate d = QDate(2024, 1, 1).addDays(v % 366);
        benchsupport::require(cn->exec(QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, Tarih, [Fiş Tipi] ) VALUES ( ?, True, ?, 4 )"),
                 {v, qx::dayNumber(d)}));
        for (int k = 0; k < kLinesPerVoucher; ++k) {
            ++line;
            const int ba = (line % 3 == 0) ? 1 : 0;
            benchsupport::require(cn->exec(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, BA, Stok ) VALUES ( ?, ?, ?, True )"),
                     {line, v, ba}));
            benchsupport::require(cn->exec(QStringLiteral("INSERT INTO STK_Hareket ( RowID, [KayıtId], Kod, BA, Miktar, [Birim Fiyat], [Toplam Tutar] ) "
                                    "VALUES ( ?, ?, ?, ?, ?, ?, ? )"),
                     {line, line, QStringLiteral("S%1").arg(line % kCards, 4, 10, QLatin1Char('0')), ba, 1 + line % 7,
                      2.5 + line % 5, (1 + line % 7) * (2.5 + line % 5)}));
        }
    }
    if (!cn->commit())
        return false;
    state = 1;
    return true;
}

void BM_StokEnvanterRaw(benchmark::State &state)
{
    if (!prepare()) {
        state.SkipWithError("data root unavailable");
        return;
    }
    sqlite3 *db = nullptr;
    sqlite3_open_v2(gYearPath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    const int rc = sqlite3_prepare_v2(db,
                       "SELECT SH.Kod, SUM(CASE WHEN SH.BA = 0 THEN SH.Miktar ELSE 0 END), "
                       "SUM(CASE WHEN SH.BA = 1 THEN SH.Miktar ELSE 0 END) "
                       "FROM STK_Hareket SH JOIN MUH_YevmiyeDetay YD ON SH.\"KayıtId\" = YD.RowID "
                       "JOIN MUH_YevmiyeAna YA ON YD.YevmiyeRowID = YA.RowID "
                       "WHERE YA.Kontrol <> 0 AND YA.Tarih <= ? GROUP BY SH.Kod COLLATE BINARY",
                       -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
        return;
    }
    qint64 ns = 0, rows = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        sqlite3_bind_double(st, 1, kDay);
        qint64 n = 0;
        double sum = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            sum += sqlite3_column_double(st, 1) - sqlite3_column_double(st, 2);
            ++n;
        }
        sqlite3_reset(st);
        benchmark::DoNotOptimize(sum);
        ns += t.nsecsElapsed();
        rows = n;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    state.counters["rows"] = double(rows);
    gRaw = double(ns) / 1e9 / double(state.iterations());
}

void BM_StokEnvanterLayer(benchmark::State &state)
{
    if (!prepare()) {
        state.SkipWithError("data root unavailable");
        return;
    }
    qint64 ns = 0, rows = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        QString error;
        MdlQuxorGenel::StockWorkDb w = MdlQuxorGenel::stockInventory(qint32(kDay), 1, 0, &error);
        if (!w) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        rows = ServiceDb::value(w.connection(), QStringLiteral("SELECT COUNT(*) FROM STK_Rpr_DrmEnv")).toLongLong();
        w.release();
        ns += t.nsecsElapsed();
    }
    state.counters["rows"] = double(rows);
    benchsupport::countRatio(state, ns, gRaw);
}

}  // namespace

BENCHMARK(BM_StokEnvanterRaw)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StokEnvanterLayer)->Arg(0)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return benchsupport::run<QCoreApplication>(argc, argv);
}
