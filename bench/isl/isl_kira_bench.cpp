// The monthly rent run of the books up to 2018 over many contracts, as
// "Otomatik Kira Kayıtları" books them, against raw inserts of the same rows,
// in one run.
//
// BM_IslKiraRaw/<engine>: the same rows (one a contract and month, from the
// contract's period) inserted on the engine's own library in one
// transaction, numbered from the book's last number (SQLite prepared and
// stepped; PostgreSQL in one pipeline). Plan: appends to ISL_Gider.
// BM_IslKira/<engine>: IslKira::KiraIslem of twelve months for every
// contract (each month's period looked up, the month's booking checked,
// each row written through the row writer, all in one unit of work).
//
// Data: QUXOR_BENCH_ISL_KIRA_CONTRACTS contracts (default 500), one period
// over 2024 each; the booked rows deleted again before every run, untimed.
// Arg 0 SQLite, 1 PostgreSQL; "ratio" is the time over the raw time of the
// same engine measured just before.
#include "bench/support/BenchSupport.h"

#include "isl/core/IslKira.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

const int kContracts = benchsupport::envCount("QUXOR_BENCH_ISL_KIRA_CONTRACTS", 500);

int gState[2];
qx::DbConnectionPtr gCn[2];
QString gPath[2];
double gRaw[2], gRawRows[2];

bool prepareEngine(int engine)
{
    if (gState[engine])
        return gState[engine] == 1;
    gState[engine] = 2;
    const qx::DbConnectionPtr cn = benchsupport::openYear(engine, QStringLiteral("qxislkira"), QStringLiteral("ISLK"), 2);
    if (!cn)
        return false;
    QList<QVariantList> heads, periods;
    for (int c = 1; c <= kContracts; ++c) {
        heads << QVariantList{c, QStringLiteral("Kira %1").arg(c), 1 + c % 28};
        periods << QVariantList{c, c, qx::dayNumber(QDate(2024, 1, 1)), qx::dayNumber(QDate(2024, 12, 31)), 1000.0 + c, 18.0,
                                (1000.0 + c) * 0.18};
    }
    qx::DbStatus st;
    if (!cn->exec(QStringLiteral("INSERT INTO ISL_Firma ( [Adı], [İlk Tarih], [Son Tarih] ) VALUES ( 'Kiracı', ?, ? )"),
                  {qx::dayNumber(QDate(2024, 1, 1)), qx::dayNumber(QDate(2024, 12, 31))}, &st) ||
        !cn->insertRows(QStringLiteral("INSERT INTO ISL_KiraAna ( RowId, [Açıklama], [Kayıt Günü] ) VALUES ( ?, ?, ? )"), heads, &st) ||
        !cn->insertRows(QStringLiteral("INSERT INTO ISL_KiraDetay ( RowID, KiraID, [İlk Tarih], [Son Tarih], Giderler, [Kdv Oran1], "
                                       "[Kdv Tutar1], [Evrak Tipi], Grup ) VALUES ( ?, ?, ?, ?, ?, ?, ?, 1, 1 )"),
                        periods, &st) ||
        !benchsupport::finish(cn, engine)) {
        fprintf(stderr, "contracts: %s\n", qPrintable(st.message));
        return false;
    }
    gCn[engine] = cn;
    gPath[engine] = cn->path();
    gState[engine] = 1;
    return true;
}

void BM_IslKiraRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = benchsupport::openPrepared(state, prepareEngine(engine), engine, gPath[engine]);
    if (!cn)
        return;
    benchsupport::Raw raw(cn, engine);
    if (!raw.ok()) {
        state.SkipWithError(raw.error().c_str());
        return;
    }
    // The rows the run books: each contract and month, on its booking day.
    std::vector<std::string> inserts;
    for (int m = 1; m <= 12; ++m)
        for (int c = 1; c <= kContracts; ++c) {
            const int day = std::min(1 + c % 28, QDate(2024, m, 1).daysInMonth());
            const double amount = 1000.0 + c;
            inserts.push_back("INSERT INTO \"ISL_Gider\" ( \"RowID\", \"Kontrol\", \"Tarih\", \"Evrak No\", \"Açıklama\", \"Giderler\", "
                              "\"Kdv Oran1\", \"Kdv Tutar1\", \"Evrak Tipi\", \"Grup\", \"KiraID\", \"Kaynak Modül\" ) VALUES ( " +
                              std::to_string((m - 1) * kContracts + c) + ", -1, " +
                              std::to_string(qint64(qx::dayNumber(QDate(2024, m, day)))) + ", '" + (m < 10 ? "0" : "") +
                              std::to_string(m) + ". Ay', 'Kira " + std::to_string(c) + "', " + std::to_string(amount) +
                              ", 18, " + std::to_string(std::round(amount * 18) / 100) + ", 1, 1, " + std::to_string(c) + ", 1 )");
        }
    qint64 ns = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        if (!raw.exec("DELETE FROM \"ISL_Gider\" WHERE \"KiraID\" > 0")) {
            state.SkipWithError(raw.error().c_str());
            return;
        }
        t.start();
        if (!raw.pipeline(inserts)) {
            state.SkipWithError(raw.error().c_str());
            return;
        }
        const qint64 run = t.nsecsElapsed();
        ns += run;
        state.SetIterationTime(double(run) / 1e9);
    }
    gRaw[engine] = double(ns) / 1e9 / double(state.iterations());
    gRawRows[engine] = raw.scalar("SELECT COUNT(*) FROM \"ISL_Gider\" WHERE \"KiraID\" > 0");
    (void)raw.exec("DELETE FROM \"ISL_Gider\" WHERE \"KiraID\" > 0");
    state.counters["rows"] = gRawRows[engine];
}

void BM_IslKira(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = benchsupport::openPrepared(state, prepareEngine(engine), engine, gPath[engine]);
    if (!cn)
        return;
    QList<qint32> contracts;
    for (int c = 1; c <= kContracts; ++c)
        contracts << c;
    const QList<int> months{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    benchsupport::PeakWatch peak;
    IslKira::Sonuc r;
    qint64 ns = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        qx::DbStatus st;
        if (!cn->exec(QStringLiteral("DELETE FROM ISL_Gider WHERE KiraID > 0"), {}, &st)) {
            state.SkipWithError(qPrintable(st.message));
            return;
        }
        t.start();
        if (!IslKira::KiraIslem(cn, 2024, months, contracts, &r, &st)) {
            state.SkipWithError(qPrintable(st.message));
            return;
        }
        const qint64 run = t.nsecsElapsed();
        ns += run;
        state.SetIterationTime(double(run) / 1e9);
    }
    peak.count(state);
    state.counters["rows"] = r.yazilan;
    if (!benchsupport::sameFigures(state, r.yazilan, gRawRows[engine], "rows"))
        return;
    benchsupport::countRatio(state, ns, gRaw[engine]);
}

}  // namespace

// The booked rows are deleted before each run: only the run is timed.
BENCHMARK(BM_IslKiraRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();
BENCHMARK(BM_IslKira)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();

int main(int argc, char **argv)
{
    return benchsupport::run<QCoreApplication>(argc, argv, gCn);
}
