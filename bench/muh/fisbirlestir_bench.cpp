// The line merge of a year against the raw engine.
//
// BM_FisBirlestirRaw / BM_FisBirlestir: a year of 1,000,000 voucher lines
// (100,000 imported journal vouchers of 10 lines, 4 of them twice over), so
// 400,000 groups of two lines to merge. The raw side does it in one sqlite3
// transaction as plain SQL: the grouped sums into a temporary table, the
// delete of the grouped lines through a join on the keys and the insert of
// the sums. The merge runs the ledger's own pass (the vouchers of the card,
// their lines read in batches, a reserved line id per group, the deletes and
// inserts in batches, the touched headers' totals) in one transaction. Each
// iteration starts from a copy of the same file, made outside the timing.
//
// "ratio" is the time over the raw time measured just before. SQLite only.
// Run by hand: build/bench/muh/quxor_bench_fisbirlestir (or bench/run Birlestir)
#include "bench/support/BenchSupport.h"
#include "common/data/DbConnection.h"
#include "common/data/SqliteFunctions.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "muh/core/MdlMuhasebe_FisBirlestir.h"
#include "muh/core/MuhDb.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int kVouchers = 100000;
constexpr int kLines = 10;  // lines 1-4 repeat as 5-8, 9 and 10 are single

QString gMaster, gCopy;
double gRaw = 0;

bool prepare()
{
    static int state = 0;
    if (state)
        return state == 1;
    state = 2;
    const QString tmp = benchsupport::tempPath(QStringLiteral("tmp0"));
    QDir().mkpath(tmp);
    qx::DbConnectionPtr cn = benchsupport::openYear(0, {}, QStringLiteral("FSB"));
    if (!cn)
        return false;
    gMaster = cn->path();
    qx::DbStatus st;
    benchsupport::require(cn->exec(QStringLiteral("INSERT INTO MUH_Firma ( [Adı], [İlk Tarih], [Son Tarih] ) VALUES ( 'FSB', ?, ? )"),
             {qx::dayNumber(QDate(2024, 1, 1)), qx::dayNumber(QDate(2024, 12, 31))}));
    std::vector<QVariantList> headers, lines;
    headers.reserve(kVouchers);
    lines.reserve(size_t(kVouchers) * kLines);
    qint64 line = 0;
    for (int v = 1; v <= kVouchers; ++v) {
        const double day = qx::dayNumber(QDate(2024, 1, 1).addDays(v % 366));
        headers.push_back({v, -1, day, 4, 201});
        for (int k = 0; k < kLines; ++k) {
            const int key = k < 8 ? k % 4 : k;
            lines.push_back({++line, v, QStringLiteral("600.%1").arg(key, 2, 10, QLatin1Char('0')), key % 2,
                             10.25 + k, QStringLiteral("F-%1").arg(v), QStringLiteral("SATIŞ %1").arg(key), 1, day});
        }
    }
    if (!MuhDb::insertRows(cn, QStringLiteral("MUH_YevmiyeAna"),
                           {QStringLiteral("RowID"), QStringLiteral("Kontrol"), QStringLiteral("Tarih"),
                            QStringLiteral("Fiş Tipi"), QStringLiteral("Kaynak Program")},
                           headers, &st) ||
        !MuhDb::insertRows(cn, QStringLiteral("MUH_YevmiyeDetay"),
                           {QStringLiteral("RowID"), QStringLiteral("YevmiyeRowID"), QStringLiteral("Hesap Kodu"),
                            QStringLiteral("BA"), QStringLiteral("Tutar"), QStringLiteral("Evrak No"),
                            QStringLiteral("Açıklama"), QStringLiteral("Evrak Türü"), QStringLiteral("Evrak Tarihi")},
                           lines, &st) ||
        !cn->seedCounter(QStringLiteral("(R)MUH_YevmiyeDetay"), line + 1, &st) || !cn->commit()) {
        std::fprintf(stderr, "data: %s\n", qPrintable(st.message));
        return false;
    }
    // The copies are of the main file alone: the write-ahead log goes into it first.
    if (!cn->execEngine(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), {}, &st)) {
        std::fprintf(stderr, "checkpoint: %s\n", qPrintable(st.message));
        return false;
    }
    // A year file's name: the firm row is found by it.
    QDir().mkpath(QDir(tmp).filePath(QStringLiteral("kopya")));
    gCopy = QDir(tmp).filePath(QStringLiteral("kopya/2024muh.wdb"));
    state = 1;
    return true;
}

bool freshCopy()
{
    QFile::remove(gCopy);
    QFile::remove(gCopy + QStringLiteral("-wal"));
    QFile::remove(gCopy + QStringLiteral("-shm"));
    return QFile::copy(gMaster, gCopy);
}

bool run(sqlite3 *db, const char *sql)
{
    char *msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "raw: %s\n", msg ? msg : "?");
    sqlite3_free(msg);
    return false;
}

void BM_FisBirlestirRaw(benchmark::State &state)
{
    if (!prepare()) {
        state.SkipWithError("data root unavailable");
        return;
    }
    qint64 ns = 0, merged = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        state.PauseTiming();
        if (!freshCopy()) {
            state.SkipWithError("copy failed");
            return;
        }
        sqlite3 *db = nullptr;
        sqlite3_open_v2(gCopy.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        qx::registerSqliteFunctions(db);
        state.ResumeTiming();
        t.start();
        const bool ok =
            run(db, "BEGIN IMMEDIATE") &&
            run(db, "CREATE TEMP TABLE g AS SELECT YD.YevmiyeRowID AS v, YD.\"Hesap Kodu\" AS h, YD.\"Evrak No\" AS n, "
                    "YD.\"Açıklama\" AS a, YD.BA AS ba, YD.\"Evrak Türü\" AS et, YD.\"Evrak Tarihi\" AS tr, "
                    "ROUND(SUM(YD.Tutar), 2) AS t, MIN(YD.RowID) AS id FROM MUH_YevmiyeDetay YD "
                    "JOIN MUH_YevmiyeAna YA ON YA.RowID = YD.YevmiyeRowID "
                    "WHERE YA.Kontrol <> 0 AND YA.\"Kaynak Program\" IN (201) AND YA.\"Fiş Tipi\" IN (4) "
                    "GROUP BY YD.YevmiyeRowID, YD.\"Hesap Kodu\", YD.\"Evrak No\", YD.\"Açıklama\", YD.BA, "
                    "YD.\"Özel Kod 1\", YD.\"Özel Kod 2\", YD.\"Özel Kod 3\", YD.\"Evrak Türü\", YD.\"Evrak Tarihi\", "
                    "YD.SpclTag HAVING COUNT(*) > 1") &&
            run(db, "DELETE FROM MUH_YevmiyeDetay WHERE RowID IN (SELECT YD.RowID FROM MUH_YevmiyeDetay YD JOIN g "
                    "ON YD.YevmiyeRowID = g.v AND YD.\"Hesap Kodu\" = g.h AND YD.\"Evrak No\" = g.n "
                    "AND YD.\"Açıklama\" = g.a AND YD.BA = g.ba AND YD.\"Evrak Türü\" = g.et AND YD.\"Evrak Tarihi\" = g.tr)") &&
            run(db, "INSERT INTO MUH_YevmiyeDetay (RowID, YevmiyeRowID, \"Hesap Kodu\", \"Evrak No\", \"Açıklama\", BA, "
                    "\"Evrak Türü\", \"Evrak Tarihi\", Tutar) SELECT id, v, h, n, a, ba, et, tr, t FROM g") &&
            run(db, "COMMIT");
        ns += t.nsecsElapsed();
        state.PauseTiming();
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM MUH_YevmiyeDetay", -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW)
            merged = qint64(kVouchers) * kLines - sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        sqlite3_close(db);
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("raw merge failed");
            return;
        }
    }
    state.counters["groups"] = double(merged);
    gRaw = double(ns) / 1e9 / double(state.iterations());
}

void BM_FisBirlestir(benchmark::State &state)
{
    if (!prepare()) {
        state.SkipWithError("data root unavailable");
        return;
    }
    MdlMuhasebe::FisBirlestirKriter k;
    k.ilkTarih = QDate(2024, 1, 1);
    k.sonTarih = QDate(2024, 12, 31);
    qint64 ns = 0, groups = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        state.PauseTiming();
        if (!freshCopy()) {
            state.SkipWithError("copy failed");
            return;
        }
        qx::DbConnectionPtr cn = qx::DbConnection::open(gCopy, qx::DbEngine::Sqlite);
        state.ResumeTiming();
        t.start();
        const MdlMuhasebe::FisBirlestirSonuc r = MdlMuhasebe::fisBirlestir(cn, k);
        ns += t.nsecsElapsed();
        if (!r.ok) {
            state.SkipWithError(qPrintable(r.error));
            return;
        }
        groups = r.gruplar;
        state.PauseTiming();
        cn.reset();
        state.ResumeTiming();
    }
    state.counters["groups"] = double(groups);
    benchsupport::countRatio(state, ns, gRaw);
}

}  // namespace

BENCHMARK(BM_FisBirlestirRaw)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_FisBirlestir)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char **argv)
{
    MdlQuxorGenel::setRunMode(0);  // the program's normal run: the period comes from the firm row
    return benchsupport::run<QCoreApplication>(argc, argv);
}
