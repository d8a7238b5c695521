// The trade program's receive: a text of cash records, each staged as two
// rows with its party's and the till's account codes, received into a ledger
// year, at 10,000 and 100,000 records on both engines, against the raw
// inserts of the same staged rows.
//
// BM_RawTradeStage: the 2 × records rows of the staging table written with
// the engine's own library (sqlite3, libpq) in multi-row INSERTs in one
// transaction. BM_TradeReceive: TrnsfrKestraneToQxr of the text, from the
// text to the committed rows; the staging and code tables are emptied before
// each run, outside the time (the manual time is the timed part alone). "ratio" is the receive's time over the raw
// time of the same engine and size; "x_small" at the large size is its time
// over the receive's time at a tenth of the records: a receive whose free ids
// cost a constant time a row stays within 10. "peak_mb", "peak_anon_mb" and
// "peak_rise_mb" are the memory from the receive's start (benchsupport::PeakWatch).
// Run by hand: build/bench/trade/quxor_bench_trade
// (QUXOR_BENCH_TRANSFER_RECORDS sets the large size, 100,000).
#include "bench/support/BenchSupport.h"

#include "common/helpers/QxCore.h"
#include "common/transfer/MdlQuxorTransfer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QElapsedTimer>

#include <cstdio>
#include <string>

namespace {

namespace T = MdlQuxorTransfer;

const int kRecords = benchsupport::envCount("QUXOR_BENCH_TRANSFER_RECORDS", 100000);

int gState[2];
qx::DbConnectionPtr gCn[2];
QString gPath[2];
double gRaw[2][2];      // [engine][0 small, 1 large] seconds a run
double gReceive[2][2];  // the same for the receive

int records(benchmark::State &state) { return state.range(1) ? kRecords : kRecords / 10; }

const char *const kEmpty = "DELETE FROM \"TRF_Hareket_Ana\"; DELETE FROM \"TRF_Hareket_Detay\"; "
                           "DELETE FROM \"TRF_Cari_Kod\"; DELETE FROM \"TRF_Kasa_Kod\";";

bool prepareEngine(int engine)
{
    if (gState[engine])
        return gState[engine] == 1;
    gState[engine] = 2;
    const qx::DbConnectionPtr cn = benchsupport::openYear(engine, QStringLiteral("qxtrfbench"), QStringLiteral("TRF"));
    if (!cn || !benchsupport::finish(cn, engine))
        return false;
    gCn[engine] = cn;
    gPath[engine] = cn->path();
    gState[engine] = 1;
    return true;
}

// The text of `n` cash records of one party, dated 5 March 2024.
QString tradeText(int n)
{
    const QString d = QString::number(qint64(qx::dayNumber(QDate(2024, 3, 5))));
    QString text;
    text.reserve(n * 40);
    for (int i = 1; i <= n; ++i)
        text += QStringLiteral("¤%1©%2©E-%1©SATIŞ©0©%3©C1©1æ").arg(i).arg(d).arg(10 + i % 97);
    return text + QStringLiteral("øøø");
}

// The rows the receive stages for the same text, in INSERTs of 500 rows.
std::string rawStage(int n)
{
    const std::string d = std::to_string(qint64(qx::dayNumber(QDate(2024, 3, 5))));
    const std::string today = std::to_string(qint64(qx::dayNumber(QDate::currentDate())));
    const std::string head =
        "INSERT INTO \"TRF_Hareket_Ana\" ( \"RowId\", \"Qux_RowId\", \"Transfer Tarihi\", \"Status\", \"Tarih\", \"Evrak No\", "
        "\"Açıklama\", \"BA\", \"Qux Program Seri No\", \"Hesap Kod Tipi\", \"Hesap Kodu\", \"Stok Tipi\", \"Stok_Cari Kodu\", "
        "\"Tutar\" ) VALUES ";
    std::string sql = "BEGIN; INSERT INTO \"TRF_Cari_Kod\" ( \"Qux Program Seri No\", \"Kod\", \"Hesap Kod (B)\", "
                      "\"Hesap Kod (A)\" ) VALUES ( 'KS-01', 'C1', '120', '120' ); INSERT INTO \"TRF_Kasa_Kod\" ( "
                      "\"Qux Program Seri No\", \"Hesap Kod (B)\", \"Hesap Kod (A)\" ) VALUES ( 'KS-01', '100', '100' );";
    sql.reserve(size_t(n) * 2 * 110);
    int row = 0;
    for (int i = 1; i <= n; ++i) {
        const std::string id = std::to_string(i), amount = std::to_string(10 + i % 97);
        for (int side = 0; side < 2; ++side) {
            sql += row % 500 == 0 ? (row ? "; " : " ") + head : std::string(", ");
            ++row;
            sql += "( " + std::to_string(row) + ", " + id + ", " + today + ", 1, " + d + ", 'E-" + id + "', 'SATIŞ', " +
                   std::to_string(side) + ", 'KS-01', " + (side ? "2, '100', 1, NULL" : "0, '120', 1, 'C1'") + ", " + amount + " )";
        }
    }
    return sql + "; COMMIT;";
}

void BM_RawTradeStage(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!prepareEngine(engine)) {
        state.SkipWithError("engine unavailable");
        return;
    }
    benchsupport::Raw raw(gCn[engine], engine);
    const std::string stage = rawStage(records(state));
    qint64 ns = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        if (!raw.run(kEmpty)) {
            state.SkipWithError(raw.error().c_str());
            return;
        }
        t.start();
        const bool ok = raw.run(stage);
        const qint64 took = t.nsecsElapsed();
        ns += took;
        state.SetIterationTime(double(took) / 1e9);
        if (!ok) {
            state.SkipWithError(raw.error().c_str());
            return;
        }
    }
    gRaw[engine][state.range(1)] = double(ns) / 1e9 / double(state.iterations());
    state.counters["records"] = records(state);
}

void BM_TradeReceive(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = benchsupport::openPrepared(state, prepareEngine(engine), engine, gPath[engine]);
    if (!cn)
        return;
    const int n = records(state);
    T::gTransfer_Qux_Reset();
    T::gTransfer_SetSeriNo(QStringLiteral("KS-01"));
    qint64 ns = 0;
    QElapsedTimer t;
    // Memory from the receive's start on, the text included.
    benchsupport::PeakWatch watch;
    for (auto _ : state) {
        {
            benchsupport::Raw raw(cn, engine);
            if (!raw.run(kEmpty)) {
                state.SkipWithError(raw.error().c_str());
                return;
            }
        }
        // The text is the trade program's; reading it from there is not timed.
        const QString text = tradeText(n);
        t.start();
        const T::Kabul k = T::TrnsfrKestraneToQxr(text, cn, T::DefterMuhasebe);
        const qint64 took = t.nsecsElapsed();
        ns += took;
        state.SetIterationTime(double(took) / 1e9);
        if (!k.received || k.movements.size() != n) {
            state.SkipWithError(k.error.isEmpty() ? "not every record was received" : k.error.toStdString().c_str());
            return;
        }
    }
    watch.count(state);
    const double seconds = double(ns) / 1e9 / double(state.iterations());
    gReceive[engine][state.range(1)] = seconds;
    state.counters["records"] = n;
    state.counters["us_per_record"] = seconds * 1e6 / n;
    benchsupport::countRatio(state, ns, gRaw[engine][state.range(1)]);
    if (state.range(1) && gReceive[engine][0] > 0)
        state.counters["x_small"] = seconds / gReceive[engine][0];
}

}  // namespace

BENCHMARK(BM_RawTradeStage)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"pg", "large"})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TradeReceive)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"pg", "large"})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return benchsupport::run<QCoreApplication>(argc, argv, [] {
        gCn[0].reset();
        gCn[1].reset();
    });
}
