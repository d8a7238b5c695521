// The office's monthly reports over 5,000 clients × 9 tax types, from the
// OK of the box to the filled work table the report window binds, against
// the raw engine's one grouped SUM(CASE …) query of the same sums, in one run.
//
// BM_OtoMonthlyStateRaw/<engine>: per client of March, for each tax its
// accrued sum and the counts of its done stages (four CASE sums), joined to
// the client row; prepared once and stepped to the end (sqlite3; libpq).
// Plan: a scan of the obligations with the month tested, grouped by client,
// a lookup of each client by its key.
// BM_OtoMonthlyState/<engine>: AylikDurumCn for the nine codes into a new
// work database (made, filled and removed every iteration, as a report run
// does).
// BM_OtoBulkCollectionRaw/<engine>: per client the declared and not yet
// collected sums of March by tax, in one grouped SUM(CASE …).
// BM_OtoBulkCollection/<engine>: xxTplThslCN without balances into a new
// work database.
// BM_OtoYearlyPlanRaw/<engine>: per client and tax the accrued sums of the
// twelve months and their paid counts in one grouped SUM(CASE …) over all
// clients. BM_OtoYearlyPlan/<engine>: Yillik_Odeme_Plani_Hazirla of group
// "G" (every client) into a new work database.
//
// Data: QUXOR_BENCH_OTO_REPORTS clients (default 5,000), 9 tax types,
// March; every other row declared, every third collected. Arg 0 SQLite, 1
// PostgreSQL; "ratio" is the time over the raw time of the same engine
// measured just before; both sides give the same accrued (open) total.
// Run by hand: build/bench/oto/quxor_bench_oto_reports
#include "bench/support/BenchSupport.h"

#include "common/helpers/QxCore.h"
#include "common/services/ServiceDb.h"
#include "oto/core/OtoRapor.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdlib>

namespace {

const int kClients = benchsupport::envCount("QUXOR_BENCH_OTO_REPORTS", 5000);
const int kTaxes = 9;

int gState[2];
qx::DbConnectionPtr gCn[2];
QString gPath[2];
double gRaw[3][2], gRawSum[3][2];

QString taxCode(int i) { return QStringLiteral("T%1").arg(i, 2, 10, QLatin1Char('0')); }
QString allCodes()
{
    QStringList c;
    for (int t = 0; t < kTaxes; ++t)
        c << taxCode(t);
    return c.join(u',');
}

bool prepareEngine(int engine)
{
    if (gState[engine])
        return gState[engine] == 1;
    gState[engine] = 2;
    const qx::DbConnectionPtr cn = benchsupport::openYear(engine, QStringLiteral("qxotorpr"), QStringLiteral("OTOR"), 6);
    if (!cn)
        return false;
    QList<QVariantList> taxes, clients, rows;
    for (int t = 0; t < kTaxes; ++t)
        taxes.append({taxCode(t), QStringLiteral("Vergi %1").arg(t)});
    for (int i = 0; i < kClients; ++i) {
        const QString code = QStringLiteral("M%1").arg(i, 5, 10, QLatin1Char('0'));
        clients.append({code, QStringLiteral("Müşteri %1 Ltd. Şti.").arg(i), QStringLiteral("Ad"), QStringLiteral("G")});
        for (int t = 0; t < kTaxes; ++t) {
            const bool declared = (i + t) % 2 == 0;
            rows.append({code, taxCode(t), 3, -1, declared ? -1 : 0, (i + t) % 3 == 0 ? -1 : 0, declared ? 100.0 + (i * 7 + t) % 97 : 0.0});
        }
    }
    qx::DbStatus st;
    if (!cn->insertRows(QStringLiteral("INSERT INTO Vergi_Turleri ( Kodu, [Adı] ) VALUES ( ?, ? )"), taxes, &st) ||
        !cn->insertRows(QStringLiteral("INSERT INTO Mukellef ( [Mükellef Kodu], [Soyadı (Ünvanı)], [Adı], Grup ) VALUES ( ?, ?, ?, ? )"),
                        clients, &st) ||
        !cn->insertRows(QStringLiteral("INSERT INTO Mukellef_Grup ( Kodu, [Grup Adı] ) VALUES ( ?, ? )"),
                        {{QStringLiteral("G"), QStringLiteral("Bütün")}}, &st) ||
        !cn->insertRows(QStringLiteral("INSERT INTO Vergi_Hareketleri ( [Mükellef Kodu], [Vergi Kodu], Ay, ISIslem, ISBeyan, ISTahsilat, "
                                       "[Beyan Tutar] ) VALUES ( ?, ?, ?, ?, ?, ?, ? )"),
                        rows, &st) ||
        !benchsupport::finish(cn, engine)) {
        std::fprintf(stderr, "oto reports bench: %s\n", qPrintable(st.message));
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

// Kind 0 the monthly state (accrued sums and four stage counts a tax), 1
// the amounts to collect (declared, not collected). Column 1 on is a sum.
QByteArray rawSql(int kind)
{
    const QByteArray amount = "vh.\"Beyan Tutar\" + vh.\"Beyan Tutar 1047\" + vh.\"Beyan Tutar 1048\"";
    QByteArrayList cols{"vh.\"Mükellef Kodu\""};
    for (int t = 0; t < kTaxes; ++t) {
        const QByteArray is = "vh.\"Vergi Kodu\" = '" + taxCode(t).toLatin1() + "'";
        if (kind == 0) {
            cols << "SUM(CASE WHEN " + is + " THEN " + amount + " ELSE 0 END)";
            for (const char *f : {"ISBeyan", "ISTahakkuk", "ISTahsilat", "ISÖdeme"})
                cols << "SUM(CASE WHEN " + is + " AND vh.\"" + f + "\" <> 0 THEN 1 ELSE 0 END)";
        } else {
            cols << "SUM(CASE WHEN " + is + " THEN " + amount + " + vh.\"Tahsilat Tutar Fark\" ELSE 0 END)";
        }
    }
    if (kind == 2) {
        QByteArrayList months{"vh.\"Mükellef Kodu\"", "vh.\"Vergi Kodu\""};
        for (int m = 1; m <= 12; ++m) {
            const QByteArray in = "vh.\"Ay\" = " + QByteArray::number(m);
            months << "SUM(CASE WHEN " + in + " THEN " + amount + " ELSE 0 END)"
                   << "SUM(CASE WHEN " + in + " AND vh.\"ISÖdeme\" <> 0 THEN 1 ELSE 0 END)";
        }
        return "SELECT " + months.join(", ") + " FROM \"Vergi_Hareketleri\" vh JOIN \"Mukellef\" mk ON mk.\"Mükellef Kodu\" = "
               "vh.\"Mükellef Kodu\" WHERE mk.\"Grup\" = 'G' GROUP BY vh.\"Mükellef Kodu\", vh.\"Vergi Kodu\"";
    }
    const QByteArray where = kind == 0 ? "vh.\"Ay\" = 3" : "vh.\"Ay\" = 3 AND vh.\"ISTahsilat\" = 0 AND vh.\"ISBeyan\" <> 0";
    return "SELECT " + cols.join(", ") + ", MIN(mk.\"Soyadı (Ünvanı)\") FROM \"Vergi_Hareketleri\" vh JOIN \"Mukellef\" mk ON "
           "mk.\"Mükellef Kodu\" = vh.\"Mükellef Kodu\" WHERE " + where + " GROUP BY vh.\"Mükellef Kodu\"";
}

// The accrued (kind 0) or open (kind 1) amount columns of a raw row.
bool amountColumn(int kind, int c)
{
    if (kind == 2)
        return c >= 2 && c % 2 == 0;
    return c >= 1 && c <= kTaxes * (kind == 0 ? 5 : 1) && (kind == 1 || (c - 1) % 5 == 0);
}

void raw(benchmark::State &state, int kind)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = officeYear(state, engine);
    if (!cn)
        return;
    const benchsupport::RawQuery q(cn, engine, rawSql(kind));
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
                state.SkipWithError("the raw grouped query does not prepare");
                return;
            }
            const int n = sqlite3_column_count(s);
            while (sqlite3_step(s) == SQLITE_ROW) {
                for (int c = 0; c < n; ++c)
                    if (amountColumn(kind, c))
                        sum += sqlite3_column_double(s, c);
                    else
                        benchmark::DoNotOptimize(sqlite3_column_text(s, c));
                ++rows;
            }
            sqlite3_reset(s);
        } else {
            PGresult *r = q.exec();
            if (PQresultStatus(r) != PGRES_TUPLES_OK) {
                PQclear(r);
                state.SkipWithError("the raw grouped query failed");
                return;
            }
            const int n = PQnfields(r);
            rows = PQntuples(r);
            for (int i = 0; i < rows; ++i)
                for (int c = 0; c < n; ++c)
                    if (amountColumn(kind, c))
                        sum += std::atof(PQgetvalue(r, i, c));
                    else
                        benchmark::DoNotOptimize(PQgetvalue(r, i, c));
            PQclear(r);
        }
        ns += t.nsecsElapsed();
        if (rows == 0) {
            state.SkipWithError("the raw grouped query found nothing");
            return;
        }
    }
    gRaw[kind][engine] = double(ns) / 1e9 / double(state.iterations());
    gRawSum[kind][engine] = sum;
}

void report(benchmark::State &state, int kind)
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
        MdlOto::RaporDb db;
        QString error;
        const bool ok = db.ac(&error) && (kind == 0   ? MdlOto::AylikDurumCn(allCodes(), 3, db, cn, &error)
                                          : kind == 1 ? MdlOto::xxTplThslCN(allCodes(), 3, false, db, cn, {}, &error)
                                                      : MdlOto::Yillik_Odeme_Plani_Hazirla(1, QStringLiteral("G"), db, cn, &error));
        ns += t.nsecsElapsed();
        if (!ok) {
            state.SkipWithError(qPrintable(QStringLiteral("the report failed: ") + error));
            return;
        }
        // The figure, read back outside the time.
        QStringList cols;
        for (int c = 0; c < (kind == 2 ? 12 : kTaxes); ++c)
            cols << (kind == 0   ? QStringLiteral("[Ttr_%1]").arg(taxCode(c))
                     : kind == 1 ? QStringLiteral("[%1]").arg(taxCode(c))
                                 : QStringLiteral("[Tutar_%1]").arg(c + 1));
        const QString table = kind == 0 ? QStringLiteral("Aylik_Durum")
                              : kind == 1 ? QStringLiteral("TopluTahsilRaporu")
                                          : QStringLiteral("YillikOdemePlan WHERE RowFormat = False");
        const ServiceDb::Rows r =
            ServiceDb::query(db.cn(), QStringLiteral("SELECT SUM( %1 ) FROM %2").arg(cols.join(QStringLiteral(" + ")), table));
        sum = r.ok && !r.rows.isEmpty() ? r.rows.front().value(0).toDouble() : -1;
        t.start();
        db.kapat();
        ns += t.nsecsElapsed();
    }
    peak.count(state);
    if (!benchsupport::sameFigures(state, sum, gRawSum[kind][engine], kind == 1 ? "the open sums" : "the accrued sums"))
        return;
    benchsupport::countRatio(state, ns, gRaw[kind][engine]);
}

void BM_OtoMonthlyStateRaw(benchmark::State &state) { raw(state, 0); }
void BM_OtoMonthlyState(benchmark::State &state) { report(state, 0); }
void BM_OtoBulkCollectionRaw(benchmark::State &state) { raw(state, 1); }
void BM_OtoBulkCollection(benchmark::State &state) { report(state, 1); }
void BM_OtoYearlyPlanRaw(benchmark::State &state) { raw(state, 2); }
void BM_OtoYearlyPlan(benchmark::State &state) { report(state, 2); }

}  // namespace

BENCHMARK(BM_OtoMonthlyStateRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OtoMonthlyState)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OtoBulkCollectionRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OtoBulkCollection)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OtoYearlyPlanRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OtoYearlyPlan)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return benchsupport::run<QCoreApplication>(argc, argv, [] {
        for (auto &c : gCn)
            c.reset();
    });
}
