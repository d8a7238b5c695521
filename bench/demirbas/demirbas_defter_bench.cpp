// The single-entry ledgers' fixed-asset window opening over a large register
// against the raw engine, in one run.
//
// BM_DmrbsDefterOkuRaw/<engine>: the window's card SELECT (the shown
// columns of the cards bought up to 31 December, by code) and the first
// card's movements (by code and date), each prepared once and stepped on the
// engine's own library. Plan: a scan of DBS_Demirbas in its key order
// (Kodu), the movements by ix_dbs_hareketler_kod.
// BM_DmrbsDefterOku/<engine>: what the window reads when it opens
// (mdlDemirbas::puDmrbsListeDefter and puDmrbsHareketListeDefter with their
// period labels).
//
// Data: QUXOR_BENCH_ASSETS assets (default 5,000) bought over 2023, each
// with its purchase and two depreciation movements. Arg 0 SQLite, 1
// PostgreSQL; "ratio" is the time over the raw time of the same engine.
// Run by hand: build/bench/demirbas/quxor_bench_demirbas_defter
#include "bench/support/BenchSupport.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "muh/core/mdlDemirbas_Defter.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QElapsedTimer>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace {

// At least one asset is needed: both benchmarks read the movements of D00000, the code of asset 0.
const int kAssets = benchsupport::envCount("QUXOR_BENCH_ASSETS", 5000);
// The raw movements SELECT carries this year's last day as the literal 45657, so a change of year
// has to be made there as well.
const int kYear = 2024;
// The card list's shown fields, as the window asks for them.
const QStringList kFields = {
    QStringLiteral("Kodu"), QStringLiteral("Satıldı"), QStringLiteral("Adı"), QStringLiteral("Tipi"), QStringLiteral("Düzeltme"),
    QStringLiteral("Ömrü"), QStringLiteral("Amortisman Oranı"), QStringLiteral("Amortisman Yöntemi"), QStringLiteral("Alış Tarihi"),
    QStringLiteral("Alış Evrak No"), QStringLiteral("Alış Açıklama"), QStringLiteral("Alış Tutarı"), QStringLiteral("Alış Kdv Oranı"),
    QStringLiteral("Alış Kdv Tutarı"), QStringLiteral("Kredi Faiz Toplamı"), QStringLiteral("Kredi Son Tarihi"),
    QStringLiteral("Özel Kod 1"), QStringLiteral("Özel Kod 2"), QStringLiteral("Özel Kod 3"), QStringLiteral("Satış Tarihi"),
    QStringLiteral("Satış Evrak No"), QStringLiteral("Satış Açıklama"), QStringLiteral("Satış Tutarı"), QStringLiteral("Satış Kdv Oranı"),
    QStringLiteral("Satış Kdv Tutarı")};

// Indexed by engine: 0 not tried yet, 1 register filled, 2 set-up begun or failed.
int gState[2];
qx::DbConnectionPtr gYear[2];
QString gPath[2];
// Seconds and rows of one raw pass, left by the raw benchmark for the window benchmark of the same
// engine to compare itself with.
double gRaw[2], gRawRows[2];

// Fills the register once per process and engine; later calls answer from gState without touching
// the data, so both benchmarks read the same rows.
bool prepareEngine(int engine)
{
    if (gState[engine])
        return gState[engine] == 1;
    // Marked as failed before any work, so each early return below leaves 2 and a half-filled
    // register is neither used nor filled a second time.
    gState[engine] = 2;
    const qx::DbConnectionPtr year = benchsupport::openYear(engine, QStringLiteral("qxdmrdef"), QStringLiteral("DMD"), 2);
    if (!year)
        return false;
    // The cards and movements go through this connection, not the year's.
    const qx::DbConnectionPtr reg = mdlQuxorDB::puCn_ado(4);
    if (!reg)
        return false;
    QList<QVariantList> cards, moves;
    for (int i = 0; i < kAssets; ++i) {
        // Padding to five digits keeps text order equal to number order up to 100,000 assets: 42
        // becomes D00042.
        const QString code = QStringLiteral("D%1").arg(i, 5, 10, QLatin1Char('0'));
        // Offsets 0 to 359 give 1 January to 26 December 2023, so no purchase falls after the
        // first depreciation on 31 December and every card passes the window's date limit.
        const QDate bought = QDate(2023, 1, 1).addDays(i % 360);
        const double amount = 1000.0 + (i % 500) * 7.5;
        // Five values for the five placeholders; the statement itself fixes the VAT rate at 18,
        // which the factor 0.18 matches.
        cards << QVariantList{code, QStringLiteral("Demirbaş %1").arg(i), qx::dayNumber(bought), amount, amount * 0.18};
        // Three consecutive RowIDs per asset keep them unique: asset 2 takes 7, 8 and 9.
        moves << QVariantList{3 * i + 1, code, qx::dayNumber(bought), 1, amount};
        moves << QVariantList{3 * i + 2, code, qx::dayNumber(QDate(2023, 12, 31)), 3, amount * 0.2};
        moves << QVariantList{3 * i + 3, code, qx::dayNumber(QDate(2024, 3, 31)), 3, amount * 0.05};
    }
    qx::DbStatus st;
    // The chain stops at the first failure, so the movements are inserted only after the cards
    // went in.
    if (!benchsupport::finish(year, engine) || !reg->begin(&st) ||
        !reg->insertRows(QStringLiteral("INSERT INTO DBS_Demirbas ( Kodu, [Adı], [Alış Tarihi], [Alış Tutarı], [Alış Kdv Oranı], "
                                        "[Alış Kdv Tutarı], Tipi, [Ömrü], [Amortisman Oranı] ) VALUES ( ?, ?, ?, ?, 18, ?, 1, 5, 20 )"),
                         cards, &st) ||
        !reg->insertRows(QStringLiteral("INSERT INTO DBS_Hareketler ( RowID, [DemirbaşKodu], Tarih, Tipi, Tutar ) VALUES ( ?, ?, ?, ?, ? )"),
                         moves, &st) ||
        !benchsupport::finish(reg, engine)) {
        fprintf(stderr, "register: %s\n", qPrintable(st.message));
        return false;
    }
    gYear[engine] = year;
    // The register's path, not the year's, because both benchmarks open the register's tables
    // through it.
    gPath[engine] = reg->path();
    gState[engine] = 1;
    return true;
}

// Builds the select list from kFields, so the raw read returns the same columns, in the same
// order, that the window benchmark asks for. The limit is inclusive: a card bought on 31 December
// is listed.
QByteArray cardSql()
{
    QStringList cols;
    for (const QString &f : kFields)
        cols << QLatin1Char('"') + f + QLatin1Char('"');
    return (QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM \"DBS_Demirbas\" WHERE \"Alış Tarihi\" <= ") +
            QString::number(qint64(qx::dayNumber(QDate(kYear, 12, 31)))) + QStringLiteral(" ORDER BY \"Kodu\""))
        .toUtf8();
}

void BM_DmrbsDefterOkuRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = benchsupport::openPrepared(state, prepareEngine(engine), engine, gPath[engine]);
    if (!cn)
        return;
    // Both statements are set up before the loop, which keeps their preparation out of the
    // measured time.
    benchsupport::RawQuery cards(cn, engine, cardSql());
    benchsupport::RawQuery moves(cn, engine,
                                 "SELECT \"RowID\", \"DemirbaşKodu\", \"Tarih\", \"Tipi\", \"Tutar\", \"EntegRowID\", \"EntegRowID_Glr\" "
                                 "FROM \"DBS_Hareketler\" WHERE \"DemirbaşKodu\" = 'D00000' AND \"Tarih\" <= 45657 ORDER BY \"Tarih\", \"RowID\"");
    qint64 ns = 0, rows = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        // Reset on each pass, so the count left after the loop is that of one pass: with 5,000
        // assets, 5,000 cards and 3 movements make 5,003.
        rows = 0;
        t.start();
        for (const benchsupport::RawQuery *q : {&cards, &moves}) {
            if (engine == 0) {
                sqlite3_stmt *s = q->statement();
                if (!s) {
                    state.SkipWithError("raw statement not prepared");
                    return;
                }
                while (sqlite3_step(s) == SQLITE_ROW) {
                    // Touches every column and keeps the compiler from dropping the reads as
                    // unused.
                    for (int c = 0; c < sqlite3_column_count(s); ++c)
                        benchmark::DoNotOptimize(sqlite3_column_value(s, c));
                    ++rows;
                }
                // Rewinds the statement, so the next pass steps from the first row again.
                sqlite3_reset(s);
            } else {
                pg_result *r = q->exec();
                if (!r) {
                    state.SkipWithError("raw statement failed");
                    return;
                }
                rows += PQntuples(r);
                // Each exec hands over a new result, which has to be freed here or memory grows
                // with every pass.
                PQclear(r);
            }
        }
        const qint64 run = t.nsecsElapsed();
        ns += run;
        // The benchmarks are registered with manual time, so each pass must report its own
        // seconds; ns keeps the sum for the average.
        state.SetIterationTime(double(run) / 1e9);
    }
    // The library may call this function several times with growing iteration counts; each call
    // overwrites the figures and the last one stays.
    gRaw[engine] = double(ns) / 1e9 / double(state.iterations());
    gRawRows[engine] = double(rows);
    state.counters["rows"] = double(rows);
}

void BM_DmrbsDefterOku(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = benchsupport::openPrepared(state, prepareEngine(engine), engine, gPath[engine]);
    if (!cn)
        return;
    benchsupport::PeakWatch peak;
    qint64 ns = 0, rows = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        qx::DbRows cards;
        QString error;
        bool ok = mdlDemirbas::puDmrbsListeDefter(cn, kYear, kFields, &cards, &error);
        // The movements are read only if the cards were, and ok then carries the outcome of this
        // second read. The date passed is the day D00000 was bought.
        const qx::DbRows moves =
            ok ? mdlDemirbas::puDmrbsHareketListeDefter(cn, QStringLiteral("D00000"), kYear, QDate(2023, 1, 1), &ok) : qx::DbRows();
        // Taken before the two row sets go out of scope, so freeing them is not measured.
        const qint64 run = t.nsecsElapsed();
        if (!ok) {
            state.SkipWithError(qPrintable(QStringLiteral("read failed: ") + error));
            return;
        }
        rows = qint64(cards.rows.size() + moves.rows.size());
        ns += run;
        state.SetIterationTime(double(run) / 1e9);
    }
    peak.count(state);
    state.counters["rows"] = double(rows);
    // The ratio is given only when this read returned as many rows as the raw one; otherwise the
    // two times would not describe the same work.
    if (!benchsupport::sameFigures(state, double(rows), gRawRows[engine], "rows"))
        return;
    benchsupport::countRatio(state, ns, gRaw[engine]);
}

}  // namespace

// Registered first because benchmarks run in registration order and the next one needs the raw
// time and row count; filtering this one out leaves both at zero.
BENCHMARK(BM_DmrbsDefterOkuRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(0.5)->UseManualTime();
BENCHMARK(BM_DmrbsDefterOku)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(0.5)->UseManualTime();

int main(int argc, char **argv)
{
    return benchsupport::run<QCoreApplication>(argc, argv, gYear);
}
