// The office's current-account balance of a client group: CariMhsbBKY over
// 200,000 movements of 5,000 clients, as the current-account window and the
// payment-plan reports ask for it, against the raw grouped SUM of the same
// rows, in one run.
//
// BM_OtoBalanceRaw/<engine>: one prepared statement on the engine's own
// library summing debit and credit of the group's clients' movements of the
// four types (the clients by a sub-select of the group). Plan: a scan of the
// movements with a hash (SQLite: an automatic index or the client index) of
// the group's clients.
// BM_OtoBalance/<engine>: CariMhsbBKY with mode 1 (group codes) and groups 3:
// the group's client codes read, then the one grouped SUM with them bound.
//
// BM_OtoBalanceListRaw/<engine>: the balance list's cross table on the
// engine's own library: one grouped statement over every movement, per
// client the net (debit minus credit) of each type 1..4 as four
// SUM(CASE …) columns, ordered by the client. Plan: a scan of the movements
// and a hash aggregate (SQLite: the client index walked in order).
// BM_OtoBalanceList/<engine>: what "Cari Bakiye Listesi" waits for before
// its work table: cariTipBakiyeleri, the layer's crosstab of the same sums
// pivoted by type, each cell rounded as the list keeps it.
// BM_OtoBalanceListTable/<engine>: the whole preparation (the crosstab, the
// clients' fields, the work table "Cari Durum Raporu" written in a work
// database of its own), with no counterpart.
//
// Data: QUXOR_BENCH_OTO_MOVES movements (default 200,000) of 5,000 clients in
// group "A", types 1 to 4 and both sides in turn. Arg 0 SQLite, 1 PostgreSQL;
// "ratio" is the time over the raw time of the same engine measured just
// before; both sides give the same debit and credit.
// Run by hand: build/bench/oto/quxor_bench_oto_balance
#include "bench/support/BenchSupport.h"

#include "common/data/mdlDatabaseAdo.h"
#include "oto/core/OtoCari.h"
#include "oto/core/OtoCariIslem.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdlib>

namespace {

const int kMoves = benchsupport::envCount("QUXOR_BENCH_OTO_MOVES", 200000);
const int kClients = 5000;

int gState[2];
qx::DbConnectionPtr gCn[2];
QString gPath[2];
double gRaw[2], gRawSum[2], gListRaw[2], gListRawSum[2];

bool prepareEngine(int engine)
{
    if (gState[engine])
        return gState[engine] == 1;
    gState[engine] = 2;
    const qx::DbConnectionPtr cn = benchsupport::openYear(engine, QStringLiteral("qxotobky"), QStringLiteral("OTOB"), 6);
    if (!cn)
        return false;
    // The movements beside the clients: the balance reads the two files
    // through connections of their own, here both one file.
    if (!mdlDatabaseAdo::DBCreateTable(cn, QStringLiteral("Cari_Hareket"),
                                       QStringLiteral("RowID,LNG|Mükellef Kodu,TXT,20|Tipi,LNG|BA,LNG|Tutar,DBL"))) {
        std::fprintf(stderr, "oto balance bench: Cari_Hareket not made\n");
        return false;
    }
    QList<QVariantList> clients, moves;
    for (int i = 0; i < kClients; ++i)
        clients.append({QStringLiteral("M%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Müşteri %1").arg(i), QStringLiteral("A")});
    for (int i = 0; i < kMoves; ++i)
        moves.append({i + 1, QStringLiteral("M%1").arg(i % kClients, 4, 10, QLatin1Char('0')), 1 + i % 4, (i / 4) % 2,
                      10.0 + (i % 1000) / 100.0});
    qx::DbStatus st;
    if (!cn->insertRows(QStringLiteral("INSERT INTO Mukellef ( [Mükellef Kodu], [Soyadı (Ünvanı)], Grup ) VALUES ( ?, ?, ? )"), clients,
                        &st) ||
        !cn->insertRows(QStringLiteral("INSERT INTO Cari_Hareket ( RowID, [Mükellef Kodu], Tipi, BA, Tutar ) VALUES ( ?, ?, ?, ?, ? )"),
                        moves, &st) ||
        !cn->execEngine(QStringLiteral("CREATE INDEX ix_bench_cari_muk ON \"Cari_Hareket\" (\"Mükellef Kodu\")"), {}, &st) ||
        !benchsupport::finish(cn, engine)) {
        std::fprintf(stderr, "oto balance bench: %s\n", qPrintable(st.message));
        return false;
    }
    gCn[engine] = cn;
    gPath[engine] = cn->path();
    gState[engine] = 1;
    return true;
}

qx::DbConnectionPtr officeYear(benchmark::State &state, int engine)
{
    return benchsupport::openCurrent(state, prepareEngine(engine), engine, gPath[engine], &gCn[engine]);
}

const QByteArray kRawSql = "SELECT SUM(CASE WHEN ch.\"BA\" = 0 THEN ch.\"Tutar\" ELSE 0 END), "
                           "SUM(CASE WHEN ch.\"BA\" = 1 THEN ch.\"Tutar\" ELSE 0 END) FROM \"Cari_Hareket\" ch "
                           "WHERE ch.\"Mükellef Kodu\" IN ( SELECT \"Mükellef Kodu\" FROM \"Mukellef\" WHERE \"Grup\" IN ( 'A' ) ) "
                           "AND ch.\"Tipi\" IN ( 2, 4, 1, 3 )";

void BM_OtoBalanceRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = officeYear(state, engine);
    if (!cn)
        return;
    const benchsupport::RawQuery q(cn, engine, kRawSql);
    double sum = 0;
    qint64 ns = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        double debit = 0, credit = 0;
        if (engine != 1) {
            sqlite3_stmt *s = q.statement();
            if (!s || sqlite3_step(s) != SQLITE_ROW) {
                state.SkipWithError("the raw sum does not run");
                return;
            }
            debit = sqlite3_column_double(s, 0);
            credit = sqlite3_column_double(s, 1);
            sqlite3_reset(s);
        } else {
            PGresult *r = q.exec();
            if (PQresultStatus(r) != PGRES_TUPLES_OK || PQntuples(r) != 1) {
                PQclear(r);
                state.SkipWithError("the raw sum failed");
                return;
            }
            debit = std::atof(PQgetvalue(r, 0, 0));
            credit = std::atof(PQgetvalue(r, 0, 1));
            PQclear(r);
        }
        ns += t.nsecsElapsed();
        sum = std::round(debit * 100) / 100 + std::round(credit * 100) / 100;
    }
    state.counters["movements"] = kMoves;
    gRaw[engine] = double(ns) / 1e9 / double(state.iterations());
    gRawSum[engine] = sum;
}

void BM_OtoBalance(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = officeYear(state, engine);
    if (!cn)
        return;
    benchsupport::PeakWatch peak;
    double sum = 0;
    qint64 ns = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        MdlOto::CariBakiye b;
        QString error;
        const bool ok = MdlOto::CariMhsbBKY(1, QStringLiteral("A"), MdlOto::GrupTumu, &b, &error, cn, cn);
        ns += t.nsecsElapsed();
        if (!ok) {
            state.SkipWithError(qPrintable(QStringLiteral("the balance failed: ") + error));
            return;
        }
        sum = b.borc + b.alacak;
    }
    peak.count(state);
    state.counters["movements"] = kMoves;
    if (!benchsupport::sameFigures(state, sum, gRawSum[engine], "the debit and credit"))
        return;
    benchsupport::countRatio(state, ns, gRaw[engine]);
}

// The raw cross table: per client the net of each type, cells rounded to 2.
const QByteArray kListRawSql =
    "SELECT \"Mükellef Kodu\", "
    "SUM(CASE WHEN \"Tipi\" = 1 THEN CASE WHEN \"BA\" = 0 THEN \"Tutar\" ELSE 0 - \"Tutar\" END END), "
    "SUM(CASE WHEN \"Tipi\" = 2 THEN CASE WHEN \"BA\" = 0 THEN \"Tutar\" ELSE 0 - \"Tutar\" END END), "
    "SUM(CASE WHEN \"Tipi\" = 3 THEN CASE WHEN \"BA\" = 0 THEN \"Tutar\" ELSE 0 - \"Tutar\" END END), "
    "SUM(CASE WHEN \"Tipi\" = 4 THEN CASE WHEN \"BA\" = 0 THEN \"Tutar\" ELSE 0 - \"Tutar\" END END) "
    "FROM \"Cari_Hareket\" GROUP BY \"Mükellef Kodu\" ORDER BY \"Mükellef Kodu\"";

double cell(double v) { return std::round(v * 100) / 100; }

void BM_OtoBalanceListRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = officeYear(state, engine);
    if (!cn)
        return;
    const benchsupport::RawQuery q(cn, engine, kListRawSql);
    double sum = 0;
    int rows = 0;
    qint64 ns = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        sum = 0;
        rows = 0;
        if (engine != 1) {
            sqlite3_stmt *s = q.statement();
            if (!s) {
                state.SkipWithError("the raw cross table does not prepare");
                return;
            }
            while (sqlite3_step(s) == SQLITE_ROW) {
                benchmark::DoNotOptimize(sqlite3_column_text(s, 0));
                for (int c = 1; c <= 4; ++c)
                    sum += cell(sqlite3_column_double(s, c));
                ++rows;
            }
            sqlite3_reset(s);
        } else {
            PGresult *r = q.exec();
            if (PQresultStatus(r) != PGRES_TUPLES_OK) {
                PQclear(r);
                state.SkipWithError("the raw cross table failed");
                return;
            }
            rows = PQntuples(r);
            for (int i = 0; i < rows; ++i) {
                benchmark::DoNotOptimize(PQgetvalue(r, i, 0));
                for (int c = 1; c <= 4; ++c)
                    sum += cell(std::atof(PQgetvalue(r, i, c)));
            }
            PQclear(r);
        }
        ns += t.nsecsElapsed();
    }
    if (rows != kClients) {
        state.SkipWithError("the raw cross table lost clients");
        return;
    }
    state.counters["movements"] = kMoves;
    gListRaw[engine] = double(ns) / 1e9 / double(state.iterations());
    gListRawSum[engine] = sum;
}

void BM_OtoBalanceList(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = officeYear(state, engine);
    if (!cn)
        return;
    benchsupport::PeakWatch peak;
    double sum = 0;
    qint64 ns = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        QList<MdlOto::CariTipBakiyesi> list;
        QString error;
        const bool ok = MdlOto::cariTipBakiyeleri(&list, &error, cn);
        sum = 0;
        for (const MdlOto::CariTipBakiyesi &b : list)
            for (double v : b.tip)
                sum += v;
        ns += t.nsecsElapsed();
        if (!ok || list.size() != kClients) {
            state.SkipWithError(qPrintable(QStringLiteral("the cross table failed: ") + error));
            return;
        }
    }
    peak.count(state);
    state.counters["movements"] = kMoves;
    if (!benchsupport::sameFigures(state, sum, gListRawSum[engine], "the nets by type"))
        return;
    benchsupport::countRatio(state, ns, gListRaw[engine]);
}

void BM_OtoBalanceListTable(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = officeYear(state, engine);
    if (!cn)
        return;
    benchsupport::PeakWatch peak;
    for (auto _ : state) {
        MdlOto::RaporDb db;
        QString error;
        if (!db.ac(&error) || !MdlOto::cariBakiyeListesiHazirla(db, &error, cn, cn)) {
            state.SkipWithError(qPrintable(QStringLiteral("the balance list failed: ") + error));
            return;
        }
    }
    peak.count(state);
    state.counters["movements"] = kMoves;
}

}  // namespace

BENCHMARK(BM_OtoBalanceRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OtoBalance)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OtoBalanceListRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OtoBalanceList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OtoBalanceListTable)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return benchsupport::run<QCoreApplication>(argc, argv, [] {
        for (auto &c : gCn)
            c.reset();
    });
}
