// The office's receipts list: the year's 20,000 documents with their
// clients' names and totals read through the stored list query
// "oto_makbuz_select" on the data layer, as the receipts window binds it,
// against the raw engine's same join, in one run.
//
// BM_OtoReceiptListRaw/<engine>: the join of Musavir_Gelir_Hareket and
// Mukellef with the name and the total computed, in the stored query's
// order, prepared once and stepped to the end on the engine's own library
// (sqlite3; libpq's prepared statement). Plan: a scan of the documents, a
// lookup of each client by its key, a sort by date, number and id.
// BM_OtoReceiptList/<engine>: the stored text read from the common database
// and run through ServiceDb::query on the office's year connection, every
// row and field taken as the list window's record set takes them.
//
// Data: QUXOR_BENCH_OTO_RECEIPTS documents (default 20,000) of 500 clients.
// Arg 0 SQLite, 1 PostgreSQL; "ratio" is the time over the raw time of the
// same engine measured just before; both sides sum the same figure (the
// totals and the lengths of the names). Run by hand: build/bench/oto/quxor_bench_oto_receipts
#include "bench/support/BenchSupport.h"

#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/ServiceDb.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QElapsedTimer>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdlib>

namespace {

const int kDocs = benchsupport::envCount("QUXOR_BENCH_OTO_RECEIPTS", 20000);
const int kClients = 500;

int gState[2];
qx::DbConnectionPtr gCn[2];
QString gPath[2];
double gRaw[2], gRawSum[2];

bool prepareEngine(int engine)
{
    if (gState[engine])
        return gState[engine] == 1;
    gState[engine] = 2;
    const qx::DbConnectionPtr cn = benchsupport::openYear(engine, QStringLiteral("qxotomkb"), QStringLiteral("OTOM"), 6);
    if (!cn)
        return false;
    QList<QVariantList> clients, docs;
    for (int i = 0; i < kClients; ++i)
        clients.append({QStringLiteral("M%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Müşteri %1 Ltd. Şti.").arg(i),
                        i % 3 ? QVariant(QStringLiteral("Ad %1").arg(i)) : QVariant()});
    for (int i = 0; i < kDocs; ++i) {
        const double gross = 1000 + i % 97;
        docs.append({i + 1, QStringLiteral("M%1").arg(i % kClients, 4, 10, QLatin1Char('0')), QDate(2024, 1 + i % 12, 1 + i % 28),
                     QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')), gross, 20.0, gross * 0.2, 20.0, gross * 0.2});
    }
    qx::DbStatus st;
    if (!cn->insertRows(QStringLiteral("INSERT INTO Mukellef ( [Mükellef Kodu], [Soyadı (Ünvanı)], [Adı] ) VALUES ( ?, ?, ? )"), clients, &st) ||
        !cn->insertRows(QStringLiteral("INSERT INTO Musavir_Gelir_Hareket ( RowId, [Mükellef Kodu], Tarih, [Evrak No], [Brüt Tutar], "
                                       "[Kdv Oran], [Kdv Tutar], [Stopaj Oran], [Stopaj Tutar] ) VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ? )"),
                        docs, &st) ||
        !benchsupport::finish(cn, engine)) {
        std::fprintf(stderr, "oto receipts bench: %s\n", qPrintable(st.message));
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

// The stored query's join in the engine's own SQL.
QByteArray rawSql(int engine)
{
    const QByteArray total = engine == 1 ? "round((coalesce(gh.\"Brüt Tutar\",0) + coalesce(gh.\"Kdv Tutar\",0) - "
                                           "coalesce(gh.\"Stopaj Tutar\",0))::numeric, 2)::double precision"
                                         : "round(coalesce(gh.\"Brüt Tutar\",0) + coalesce(gh.\"Kdv Tutar\",0) - "
                                           "coalesce(gh.\"Stopaj Tutar\",0), 2)";
    return "SELECT gh.*, trim(coalesce(mk.\"Soyadı (Ünvanı)\",'') || ' ' || coalesce(mk.\"Adı\",'')) AS \"Ünvanı\", " + total +
           " AS \"Toplam\" FROM \"Musavir_Gelir_Hareket\" gh LEFT JOIN \"Mukellef\" mk ON gh.\"Mükellef Kodu\" = mk.\"Mükellef Kodu\" "
           "ORDER BY gh.\"Tarih\", gh.\"Evrak No\", gh.\"RowId\"";
}

void BM_OtoReceiptListRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = officeYear(state, engine);
    if (!cn)
        return;
    const benchsupport::RawQuery q(cn, engine, rawSql(engine));
    double sum = 0;
    qint64 ns = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        sum = 0;
        int rows = 0;
        t.start();
        if (engine != 1) {
            sqlite3_stmt *s = q.statement();
            if (!s) {
                state.SkipWithError("the raw join does not prepare");
                return;
            }
            const int n = sqlite3_column_count(s);
            while (sqlite3_step(s) == SQLITE_ROW) {
                for (int c = 0; c < n - 2; ++c)
                    benchmark::DoNotOptimize(sqlite3_column_text(s, c));
                sum += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, n - 2))).size() +
                       sqlite3_column_double(s, n - 1);
                ++rows;
            }
            sqlite3_reset(s);
        } else {
            PGresult *r = q.exec();
            if (PQresultStatus(r) != PGRES_TUPLES_OK) {
                PQclear(r);
                state.SkipWithError("the raw join failed");
                return;
            }
            const int n = PQnfields(r);
            rows = PQntuples(r);
            for (int i = 0; i < rows; ++i) {
                for (int c = 0; c < n - 2; ++c)
                    benchmark::DoNotOptimize(PQgetvalue(r, i, c));
                sum += QString::fromUtf8(PQgetvalue(r, i, n - 2)).size() + std::atof(PQgetvalue(r, i, n - 1));
            }
            PQclear(r);
        }
        ns += t.nsecsElapsed();
        if (rows != kDocs) {
            state.SkipWithError("the raw join lost rows");
            return;
        }
    }
    state.counters["documents"] = kDocs;
    gRaw[engine] = double(ns) / 1e9 / double(state.iterations());
    gRawSum[engine] = sum;
}

void BM_OtoReceiptList(benchmark::State &state)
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
        sum = 0;
        t.start();
        const QString sql = MdlQuxorGenel::prSpecialQuery_str(QStringLiteral("oto_makbuz_select"), QStringLiteral("tbl_wq_queriesæ"));
        const ServiceDb::Rows r = ServiceDb::query(cn, sql);
        const int name = int(r.columns.indexOf(QStringLiteral("Ünvanı"))), total = int(r.columns.indexOf(QStringLiteral("Toplam")));
        for (const QVariantList &row : r.rows)
            sum += row.value(name).toString().size() + row.value(total).toDouble();
        ns += t.nsecsElapsed();
        if (!r.ok || r.rows.size() != kDocs || name < 0 || total < 0) {
            state.SkipWithError(qPrintable(QStringLiteral("the list failed: ") + r.error));
            return;
        }
    }
    peak.count(state);
    state.counters["documents"] = kDocs;
    if (!benchsupport::sameFigures(state, sum, gRawSum[engine], "the names and totals"))
        return;
    benchsupport::countRatio(state, ns, gRaw[engine]);
}

}  // namespace

BENCHMARK(BM_OtoReceiptListRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OtoReceiptList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return benchsupport::run<QCoreApplication>(argc, argv, [] {
        for (auto &c : gCn)
            c.reset();
    });
}
