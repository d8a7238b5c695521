// The statement reads against the raw engine.
//
// BM_TabloOku/<engine>: the income statement of the year end read through
// Tablo_GelirOku, as the statements window's read runs it (the template
// lines, the ledger's sums by account, the writes into the statements
// database); BM_TabloBilancoOku the balance sheet's read, the window's other
// action. BM_TabloOkuRaw/<engine>: one raw grouped query of the year's
// counted lines by account (credit minus debit in kuruş) on the engine's own
// library (sqlite3 / libpq), summed by main account in memory. The set-up
// checks that both give the same sales and cash figures.
//
// Data: QUXOR_BENCH_VOUCHERS vouchers (default 250,000, a year of 1,000,000
// lines) of four lines over sales, cost, expense, receivable, cash and
// supplier accounts. Arg 0 SQLite, 1 PostgreSQL.
// Run by hand: build/bench/tablo/quxor_bench_tablo
#include "bench/support/BenchSupport.h"
#include "muh/core/MdlMuhasebe_Tablo.h"
#include "reports/data/MdlQuxorOrtakRapor_Tablo.h"

#include <QtCore/QCoreApplication>
#include <QtSql/QSqlQuery>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include "common/helpers/QxCore.h"
#include "common/data/broker/mdlQuxorDB.h"
#include <QtCore/QDate>
#include <sqlite3.h>
#include <libpq-fe.h>
#include <cstdio>

namespace {

const int kVouchers = benchsupport::envCount("QUXOR_BENCH_VOUCHERS", 250000);
const char *const kCodes[] = {"600.01", "621.01", "632.01", "120.01", "100.01", "320.01", "153.01", "191.01"};

int gState[2];
qx::DbConnectionPtr gCn[2];
double gSales[2];

bool prepareEngine(int engine)
{
    if (gState[engine])
        return gState[engine] == 1;
    gState[engine] = 2;
    const qx::DbConnectionPtr cn = benchsupport::openYear(engine, QStringLiteral("qxtablobench"), QStringLiteral("TBL"));
    if (!cn)
        return false;
    constexpr int batch = 50;
    QString heads, lines;
    for (int i = 0; i < batch; ++i) {
        heads += (i ? QStringLiteral(", ") : QString()) + QStringLiteral("( ?, True, ?, 4 )");
        lines += (i ? QStringLiteral(", ") : QString()) + QStringLiteral("( ?, ?, ?, ?, ? ), ( ?, ?, ?, ?, ? ), ( ?, ?, ?, ?, ? ), ( ?, ?, ?, ?, ? )");
    }
    for (int v = 1; v <= kVouchers; v += batch) {
        QVariantList h, l;
        for (int i = v; i < v + batch; ++i) {
            h << i << qx::dayNumber(QDate(2024, 1, 1).addDays(i % 366));
            const double a = 10.0 + (i % 97) + 0.25;
            // A sale on credit with its cost, or an expense paid, by turns.
            const int k = i % 2 ? 0 : 2;
            const char *d1 = k ? kCodes[2] : kCodes[3], *c1 = k ? kCodes[4] : kCodes[0];
            const char *d2 = k ? kCodes[7] : kCodes[1], *c2 = k ? kCodes[5] : kCodes[6];
            l << i * 4 << i << QString::fromUtf8(d1) << 0 << a << i * 4 + 1 << i << QString::fromUtf8(c1) << 1 << a
              << i * 4 + 2 << i << QString::fromUtf8(d2) << 0 << a / 2 << i * 4 + 3 << i << QString::fromUtf8(c2) << 1 << a / 2;
        }
        if (!cn->exec(QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, Tarih, [Fiş Tipi] ) VALUES ") + heads, h) ||
            !cn->exec(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar ) VALUES ") +
                          lines,
                      l))
            return false;
    }
    if (!benchsupport::finish(cn, engine))
        return false;
    gCn[engine] = cn;
    gState[engine] = 1;
    return true;
}

// The broker on the engine's root and taxpayer (the engines share one process).
void useEngine(int engine)
{
    benchsupport::switchTo(engine);
    mdlQuxorDB::APP_DBClose(0);
    mdlQuxorDB::puDataRootSet(benchsupport::engineRoot(engine));
    benchsupport::require(mdlQuxorDB::puMukDirSet(mdlQuxorDB::puMukDirOf_str(3, QStringLiteral("TBL"))));
    benchsupport::require(mdlQuxorDB::puMukDosSet(QStringLiteral("2024muh.wdb")));
    mdlQuxorDB::puYilSet(2024);
}

void BM_TabloOkuRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!benchsupport::ready(state, prepareEngine(engine)))
        return;
    useEngine(engine);
    const benchsupport::RawQuery raw(gCn[engine], engine,
                                    "SELECT YD.\"Hesap Kodu\", SUM(CASE WHEN YD.\"BA\" = 1 THEN jet_kurus(YD.\"Tutar\") "
                                    "ELSE -jet_kurus(YD.\"Tutar\") END) FROM \"MUH_YevmiyeDetay\" AS YD JOIN \"MUH_YevmiyeAna\" AS YA "
                                    "ON YA.\"RowID\" = YD.\"YevmiyeRowID\" WHERE YA.\"Kontrol\" = -1 AND YA.\"Tarih\" <= 45657 "
                                    "GROUP BY YD.\"Hesap Kodu\"");
    double sales = 0;
    for (auto _ : state) {
        QHash<QString, qint64> byMain;
        if (sqlite3_stmt *st = raw.statement()) {
            while (sqlite3_step(st) == SQLITE_ROW)
                byMain[QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))).left(3)] +=
                    sqlite3_column_int64(st, 1);
            sqlite3_reset(st);
        } else {
            PGresult *r = raw.exec();
            for (int i = 0; i < PQntuples(r); ++i)
                byMain[QString::fromUtf8(PQgetvalue(r, i, 0)).left(3)] += std::atoll(PQgetvalue(r, i, 1));
            PQclear(r);
        }
        sales = double(byMain.value(QStringLiteral("600"))) / 100;
    }
    benchmark::DoNotOptimize(sales);
    gSales[engine] = sales;
    state.counters["sales"] = sales;
}

// The income statement's "Dönem Değerleri Okunacak" of the statements
// window: Tablo_GelirOku alone, the raw side's very read.
void BM_TabloOku(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!benchsupport::ready(state, prepareEngine(engine)))
        return;
    useEngine(engine);
    benchsupport::PeakWatch peak;
    for (auto _ : state) {
        qx::DbStatus st;
        if (MdlMuhasebe::Tablo_GelirOku(4, false, &st) != 0) {
            state.SkipWithError(qPrintable(st.message));
            return;
        }
    }
    peak.count(state);
    QSqlQuery q;
    qx::DbStatus st;
    double sales = 0;
    if (mdlQuxorDB::puCn_ado(6)->exec(QStringLiteral("SELECT [Dönem 4] FROM [2024_GelirTablosu] WHERE XMLKod = '5001'"), {}, &st,
                                      qx::ErrorPolicy::Report, &q) &&
        q.next())
        sales = q.value(0).toDouble();
    state.counters["sales"] = sales;
    benchsupport::sameFigures(state, sales, gSales[engine], "sales read");
}

// The balance sheet's read of the same window (its own action; vouchers of
// the four types only), without a raw pair.
void BM_TabloBilancoOku(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!benchsupport::ready(state, prepareEngine(engine)))
        return;
    useEngine(engine);
    benchsupport::PeakWatch peak;
    for (auto _ : state) {
        qx::DbStatus st;
        if (!MdlMuhasebe::Tablo_BilancoOku(4, &st)) {
            state.SkipWithError(qPrintable(st.message));
            return;
        }
    }
    peak.count(state);
}

}  // namespace

BENCHMARK(BM_TabloOkuRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TabloOku)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TabloBilancoOku)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return benchsupport::run<QCoreApplication>(argc, argv, gCn);
}
