// Rows of the income book moved to another taxpayer's year file, as
// "Başka Mükellefe/Yıla Taşı" moves them, against the raw copy and delete of
// the same rows, in one run.
//
// BM_IslTasiRaw/<engine>: on the engine's own library, the rows copied into
// the target's book in one statement (SQLite with the target file attached,
// PostgreSQL naming the target's schema) and committed; then in the source,
// in one transaction, the rows copied into the log as moved (action 2) and
// deleted. Plan: the book by its key range in both statements.
// BM_IslTasi/<engine>: IslTasi::dosyayaTasi of the same rows (the target's
// window read, each row's day carried, written under new numbers, then
// logged and deleted here).
//
// Data: QUXOR_BENCH_ISL_TASI_ROWS income rows (default 10,000) spread over
// 2024, written again (and the target and the log emptied) before every run,
// untimed. Arg 0 SQLite, 1 PostgreSQL; "ratio" is the time over the raw time
// of the same engine measured just before.
#include "bench/support/BenchSupport.h"

#include "isl/core/IslDefter.h"
#include "isl/core/IslTasi.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "testing/fixtures/DataRootBuilder.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

const int kRows = benchsupport::envCount("QUXOR_BENCH_ISL_TASI_ROWS", 10000);

int gState[2];
qx::DbConnectionPtr gCn[2], gTarget[2];
QString gPath[2], gTargetPath[2];
double gRaw[2], gRawMoved[2];

// The source's rows written again, the target's book and the source's log emptied.
bool reset(const qx::DbConnectionPtr &cn, const qx::DbConnectionPtr &target, qx::DbStatus *st)
{
    QList<QVariantList> rows;
    for (int i = 1; i <= kRows; ++i)
        rows << QVariantList{i, qx::dayNumber(QDate(2024, 1, 1).addDays(i % 366)), QStringLiteral("E-%1").arg(i),
                             QStringLiteral("Danışmanlık %1").arg(i % 97), 100.0 + i % 1000, 18.0, (100.0 + i % 1000) * 0.18};
    return target->exec(QStringLiteral("DELETE FROM ISL_Gelir"), {}, st) && cn->begin(st) &&
           cn->exec(QStringLiteral("DELETE FROM ISL_Gelir"), {}, st) && cn->exec(QStringLiteral("DELETE FROM LOG_Gelir"), {}, st) &&
           cn->insertRows(QStringLiteral("INSERT INTO ISL_Gelir ( RowID, Kontrol, Tarih, [Evrak No], [Açıklama], [Diğer Gelirler], "
                                         "[Kdv Oran1], [Kdv Tutar1], Grup, Stok, [Evrak Tipi] ) VALUES ( ?, True, ?, ?, ?, ?, ?, ?, 1, "
                                         "False, 14 )"),
                          rows, st) &&
           cn->commit(st);
}

bool prepareEngine(int engine)
{
    if (gState[engine])
        return gState[engine] == 1;
    gState[engine] = 2;
    const qx::DbConnectionPtr cn = benchsupport::openYear(engine, QStringLiteral("qxisltasi"), QStringLiteral("ISLT"), 2);
    if (!cn || !benchsupport::finish(cn, engine))
        return false;
    // The target: another taxpayer's 2024 year in the same data root (on
    // PostgreSQL the same database), with its firm row.
    const quxor::testing::DataRootBuilder::Taxpayer other{2, QStringLiteral("ISLU"), 2024};
    QString err;
    qx::DbStatus st;
    if (!quxor::testing::DataRootBuilder::build(benchsupport::engineRoot(engine), {other}, &err)) {
        fprintf(stderr, "target: %s\n", qPrintable(err));
        return false;
    }
    const QString targetFile = quxor::testing::DataRootBuilder::yearFile(benchsupport::engineRoot(engine), other);
    gTarget[engine] = qx::DbConnection::open(targetFile, engine == 1 ? qx::DbEngine::Postgres : qx::DbEngine::Sqlite, &st);
    if (!gTarget[engine] ||
        !gTarget[engine]->exec(QStringLiteral("INSERT INTO ISL_Firma ( [Adı], [İlk Tarih], [Son Tarih] ) VALUES ( 'Hedef', ?, ? )"),
                               {qx::dayNumber(QDate(2024, 1, 1)), qx::dayNumber(QDate(2024, 12, 31))}, &st)) {
        fprintf(stderr, "target: %s\n", qPrintable(st.message));
        return false;
    }
    gCn[engine] = cn;
    gPath[engine] = cn->path();
    gTargetPath[engine] = gTarget[engine]->path();
    if (!reset(cn, gTarget[engine], &st)) {
        fprintf(stderr, "rows: %s\n", qPrintable(st.message));
        return false;
    }
    gState[engine] = 1;
    return true;
}

std::string q(const QString &name) { return "\"" + name.toStdString() + "\""; }

void BM_IslTasiRaw(benchmark::State &state)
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
    std::string cols;
    for (const QString &c : IslDefter::sutunlar(IslDefter::Gelir))
        cols += (cols.empty() ? "" : ", ") + q(c);
    const std::string range = " WHERE \"RowID\" BETWEEN 1 AND " + std::to_string(kRows);
    std::string target = "t.\"ISL_Gelir\"";
    if (engine == 0) {
        if (!raw.exec("ATTACH DATABASE '" + gTargetPath[engine].toStdString() + "' AS t")) {
            state.SkipWithError(raw.error().c_str());
            return;
        }
    } else {
        target = q(gTarget[engine]->schema()) + ".\"ISL_Gelir\"";
    }
    const std::string today = std::to_string(qint64(qx::dayNumber(QDate::currentDate())));
    const std::string copy = "BEGIN; INSERT INTO " + target + " ( " + cols + " ) SELECT " + cols + " FROM \"ISL_Gelir\"" + range +
                             "; COMMIT";
    const std::string logAndDelete = "BEGIN; INSERT INTO \"LOG_Gelir\" ( " + cols + ", \"İşlem Tarihi\", \"İşlem Tipi\" ) SELECT " +
                                     cols + ", " + today + ", 2 FROM \"ISL_Gelir\"" + range + "; DELETE FROM \"ISL_Gelir\"" + range +
                                     "; COMMIT";
    qint64 ns = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        qx::DbStatus st;
        if (!reset(cn, gTarget[engine], &st)) {
            state.SkipWithError(qPrintable(st.message));
            return;
        }
        t.start();
        if (!raw.run(copy) || !raw.run(logAndDelete)) {
            state.SkipWithError(raw.error().c_str());
            return;
        }
        const qint64 run = t.nsecsElapsed();
        ns += run;
        state.SetIterationTime(double(run) / 1e9);
    }
    gRaw[engine] = double(ns) / 1e9 / double(state.iterations());
    gRawMoved[engine] = double(kRows) - raw.scalar("SELECT COUNT(*) FROM \"ISL_Gelir\"");
    state.counters["moved"] = gRawMoved[engine];
}

void BM_IslTasi(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = benchsupport::openPrepared(state, prepareEngine(engine), engine, gPath[engine]);
    if (!cn)
        return;
    QList<qint32> ids;
    for (int i = 1; i <= kRows; ++i)
        ids << i;
    benchsupport::PeakWatch peak;
    IslTasi::DosyaSonuc r;
    qint64 ns = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        qx::DbStatus st;
        if (!reset(cn, gTarget[engine], &st)) {
            state.SkipWithError(qPrintable(st.message));
            return;
        }
        t.start();
        if (IslTasi::dosyayaTasi(cn, IslDefter::Gelir, ids, gTargetPath[engine], r, &st) < 0) {
            state.SkipWithError(qPrintable(st.message));
            return;
        }
        const qint64 run = t.nsecsElapsed();
        ns += run;
        state.SetIterationTime(double(run) / 1e9);
    }
    peak.count(state);
    state.counters["moved"] = r.tasinan;
    if (!benchsupport::sameFigures(state, r.tasinan, gRawMoved[engine], "moved rows"))
        return;
    benchsupport::countRatio(state, ns, gRaw[engine]);
}

}  // namespace

// The rows are written again before each run: only the move is timed.
BENCHMARK(BM_IslTasiRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();
BENCHMARK(BM_IslTasi)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();

int main(int argc, char **argv)
{
    return benchsupport::run<QCoreApplication>(argc, argv, [] {
        for (auto *k : {&gCn, &gTarget})
            for (auto &c : *k)
                c.reset();
    });
}
