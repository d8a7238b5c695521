// A month's Form BA build against the raw engine.
//
// BM_BaBsOku/<engine>: prAutomaticRead of March for the purchase account
// group 100 (its counterparties summed through the stored queries, the
// month's rows replaced in one transaction, the register looked up).
// BM_BaBsRaw/<engine>: one raw grouped query of the same lines by title on
// the engine's own library (sqlite3 / libpq): documents and kuruş per title.
// The build checks that both find the same counterparties and total.
//
// Data: QUXOR_BENCH_BABS_VOUCHERS vouchers (default 5,000; the full year is
// 250,000 vouchers, 1,000,000 lines) of 4 lines over 500 leaf accounts, each
// line's description one of 3,000 counterparties. Arg 0 SQLite, 1 PostgreSQL.
// Run by hand: build/bench/babs/quxor_bench_babs
#include "bench/support/BenchSupport.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "muh/core/MdlMuhasebe_BaBs.h"
#include "muh/core/MuhDb.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

using benchsupport::leafCode;

const int kVouchers = benchsupport::envCount("QUXOR_BENCH_BABS_VOUCHERS", 5000);
constexpr int kLeaves = 500, kParties = 3000;
const qint32 kFirst = qint32(qx::dayNumber(QDate(2024, 3, 1))), kLast = qint32(qx::dayNumber(QDate(2024, 3, 31)));

int gState[2];
qx::DbConnectionPtr gCn[2];
double gRawTotal[2];
int gRawParties[2];

bool prepareEngine(int engine)
{
    if (gState[engine])
        return gState[engine] == 1;
    gState[engine] = 2;
    const qx::DbConnectionPtr cn = benchsupport::openYear(engine, QStringLiteral("qxbabsbench"), QStringLiteral("BABS"));
    if (!cn)
        return false;
    benchsupport::require(cn->exec(QStringLiteral("DELETE FROM MUH_HesapPlani")));
    if (!benchsupport::addChart(cn, kLeaves))
        return false;
    for (int v = 1; v <= kVouchers; ++v) {
        benchsupport::require(cn->exec(QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, Tarih, [Fiş Tipi], [Kaynak Program] ) "
                                "VALUES ( ?, True, ?, 4, 1 )"),
                 {v, qx::dayNumber(QDate(2024, 1, 1).addDays(v * 365 / (kVouchers + 1)))}));
        const QString title = QStringLiteral("Cari %1").arg(v % kParties);
        const QString doc = QStringLiteral("E%1").arg(v);
        QVariantList p;
        for (int k = 0; k < 4; ++k)
            p << v * 4 + k << v << leafCode((v * 7 + k * 131) % kLeaves) << k % 2 << 10.0 + (v % 97) + (k / 2) * 0.25 << title
              << doc;
        benchsupport::require(cn->exec(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar, [Açıklama], [Evrak No] ) "
                                "VALUES ( ?, ?, ?, ?, ?, ?, ? ), ( ?, ?, ?, ?, ?, ?, ? ), ( ?, ?, ?, ?, ?, ?, ? ), ( ?, ?, ?, ?, ?, ?, ? )"),
                 p));
    }
    if (!benchsupport::finish(cn, engine))
        return false;
    gCn[engine] = cn;
    gState[engine] = 1;
    return true;
}

QByteArray rawSql()
{
    return QStringLiteral("SELECT D.t, COUNT(*), SUM(D.k) FROM ( SELECT YD.\"Açıklama\" AS t, YD.\"Evrak No\" AS e, "
                          "SUM(jet_kurus(YD.\"Tutar\")) AS k FROM \"MUH_YevmiyeDetay\" AS YD JOIN \"MUH_YevmiyeAna\" AS YA "
                          "ON YA.\"RowID\" = YD.\"YevmiyeRowID\" WHERE YA.\"Kontrol\" = -1 AND YA.\"Fiş Tipi\" IN (2, 3, 4) "
                          "AND YA.\"Tarih\" BETWEEN %1 AND %2 AND YD.\"BA\" = 0 "
                          "AND (YD.\"Hesap Kodu\" = '100' OR substr(YD.\"Hesap Kodu\", 1, 4) = '100.') "
                          "GROUP BY YD.\"Açıklama\", YD.\"Evrak No\" ) AS D GROUP BY D.t")
        .arg(kFirst)
        .arg(kLast)
        .toUtf8();
}

void BM_BaBsRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!benchsupport::ready(state, prepareEngine(engine)))
        return;
    benchsupport::switchTo(engine);
    const benchsupport::RawQuery raw(gCn[engine], engine, rawSql());
    qint64 kurus = 0;
    int parties = 0;
    for (auto _ : state) {
        kurus = 0;
        parties = 0;
        if (sqlite3_stmt *st = raw.statement()) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                ++parties;
                kurus += sqlite3_column_int64(st, 2);
            }
            sqlite3_reset(st);
        } else {
            PGresult *r = raw.exec();
            if (PQresultStatus(r) != PGRES_TUPLES_OK)
                std::fprintf(stderr, "raw: %s\n", PQresultErrorMessage(r));
            for (int i = 0; i < PQntuples(r); ++i) {
                ++parties;
                kurus += std::atoll(PQgetvalue(r, i, 2));
            }
            PQclear(r);
        }
    }
    gRawTotal[engine] = double(kurus) / 100;
    gRawParties[engine] = parties;
    state.counters["parties"] = parties;
}

void BM_BaBsOku(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!benchsupport::ready(state, prepareEngine(engine)))
        return;
    benchsupport::switchTo(engine);
    const qx::DbConnectionPtr cn = gCn[engine];
    const MdlMuhasebe::BaBsCariListesi none;
    int rows = 0;
    for (auto _ : state) {
        const MdlMuhasebe::BaBsOkuma r =
            MdlMuhasebe::prAutomaticRead(MdlMuhasebe::BaBsAlis, kFirst, kLast, 3, QStringLiteral("100"), 0, cn, none);
        if (!r.ok) {
            state.SkipWithError(qPrintable(r.error));
            return;
        }
        rows = r.satir;
    }
    state.counters["parties"] = rows;
    // Both ways must find the same counterparties; the whole-lira amounts are
    // at most a lira below the kuruş total each.
    QVariant total;
    qx::DbStatus st;
    if (!MuhDb::scalar(cn, QStringLiteral("SELECT SUM( [Mal ve Hizmetlerin Toplam Bedeli (Kdv Hariç)] ) FROM Byn_Frm WHERE [Dönem] = 3"),
                       {}, &total, &st)) {
        state.SkipWithError(qPrintable(st.message));
        return;
    }
    if (gRawParties[engine] != 0 &&
        (rows != gRawParties[engine] || total.toDouble() > gRawTotal[engine] + 0.005 ||
         total.toDouble() < gRawTotal[engine] - rows)) {
        std::fprintf(stderr, "build: %d parties %.2f, raw: %d parties %.2f\n", rows, total.toDouble(), gRawParties[engine],
                     gRawTotal[engine]);
        state.SkipWithError("the build differs from the raw query");
    }
}

}  // namespace

// Each engine's pair runs before the next engine's year is made current.
BENCHMARK(BM_BaBsRaw)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaBsOku)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaBsRaw)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaBsOku)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return benchsupport::run<QCoreApplication>(argc, argv, gCn);
}
