// The office's client card saving new clients: 1,000 clients with nine tax
// types each (108,000 obligation rows), every client with its rows in one
// transaction as the card's save writes it (the code checked, the row, the
// obligations), against raw inserts of the same rows in the same
// transactions, in one run.
//
// BM_OtoNewClientsRaw/<engine>: per client one transaction of the client's
// INSERT and its 108 obligation rows on the engine's own library (sqlite3
// prepared statements; libpq: the client with the BEGIN in one round trip,
// the rows by COPY, the COMMIT). No plan: inserts into the tables and keys.
// BM_OtoNewClients/<engine>: MdlOto::mukellefEkle per client.
//
// Data: QUXOR_BENCH_OTO_CLIENTS clients (default 1,000) a run, each run with
// codes of its own. Arg 0 SQLite, 1 PostgreSQL; "ratio" is the time over the
// raw time of the same engine measured just before; both sides count the
// obligation rows they wrote. Run by hand: build/bench/oto/quxor_bench_oto_newclient
#include "bench/support/BenchSupport.h"

#include "oto/core/OtoMukellefKart.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

const int kClients = benchsupport::envCount("QUXOR_BENCH_OTO_CLIENTS", 1000);
const int kTaxes = 9;

int gState[2];
qx::DbConnectionPtr gCn[2];
QString gPath[2];
double gRaw[2], gRawRows[2];
int gRun = 0;  // codes of their own for every run of either side

bool prepareEngine(int engine)
{
    if (gState[engine])
        return gState[engine] == 1;
    gState[engine] = 2;
    const qx::DbConnectionPtr cn = benchsupport::openYear(engine, QStringLiteral("qxotonew"), QStringLiteral("OTON"), 6);
    if (!cn || !benchsupport::finish(cn, engine))
        return false;
    gCn[engine] = cn;
    gPath[engine] = cn->path();
    gState[engine] = 1;
    return true;
}

qx::DbConnectionPtr officeYear(benchmark::State &state, int engine)
{
    return benchsupport::openCurrent(state, prepareEngine(engine), engine, gPath[engine], &gCn[engine]);
}

QList<MdlOto::KartVergisi> grid()
{
    QList<MdlOto::KartVergisi> out;
    for (int t = 0; t < kTaxes; ++t) {
        MdlOto::KartVergisi v;
        v.kodu = QStringLiteral("GIB-%1").arg(t + 1, 4, 10, QLatin1Char('0'));
        for (size_t m = 0; m < 12; ++m)
            v.aylar[m] = (m + size_t(t)) % 3 != 0;
        out << v;
    }
    return out;
}

QString code(int run, int client) { return QStringLiteral("R%1-%2").arg(run).arg(client, 5, 10, QLatin1Char('0')); }

void BM_OtoNewClientsRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = officeYear(state, engine);
    if (!cn)
        return;
    benchsupport::Raw raw(cn, engine);
    if (!raw.ok()) {
        state.SkipWithError(raw.error().c_str());
        return;
    }
    const QList<MdlOto::KartVergisi> taxes = grid();
    std::vector<std::string> taxCodes;
    for (const MdlOto::KartVergisi &v : taxes)
        taxCodes.push_back(v.kodu.toStdString());
    const char *clientSql = "INSERT INTO \"Mukellef\" (\"Mükellef Kodu\", \"Soyadı (Ünvanı)\", \"Yıl\", \"Entegrasyon Açıklama\") "
                            "VALUES (?1, 'Yeni Müşteri', 2024, 'Yeni Müşteri ')";
    const char *rowSql = "INSERT INTO \"Vergi_Hareketleri\" (\"Mükellef Kodu\", \"Vergi Kodu\", \"Ay\", \"ISIslem\", \"ISBeyan\", "
                         "\"ISTahakkuk\", \"ISTahsilat\", \"ISÖdeme\", \"ISTahsilat_Odeme\", \"Tahsilat Tutar Fark\") "
                         "VALUES (?1, ?2, ?3, ?4, 0, 0, 0, 0, -1, 0)";
    sqlite3_stmt *client = nullptr, *row = nullptr;
    if (!raw.pg() && (sqlite3_prepare_v2(raw.sqlite(), clientSql, -1, &client, nullptr) != SQLITE_OK ||
                      sqlite3_prepare_v2(raw.sqlite(), rowSql, -1, &row, nullptr) != SQLITE_OK)) {
        state.SkipWithError(sqlite3_errmsg(raw.sqlite()));
        return;
    }
    double rows = 0;
    qint64 ns = 0;
    QElapsedTimer t;
    bool ok = true;
    for (auto _ : state) {
        const int run = ++gRun;
        rows = 0;
        t.start();
        for (int c = 0; ok && c < kClients; ++c) {
            const std::string k = code(run, c).toStdString();
            if (!raw.pg()) {
                ok = raw.exec("BEGIN IMMEDIATE");
                sqlite3_bind_text(client, 1, k.c_str(), int(k.size()), SQLITE_STATIC);
                ok = ok && sqlite3_step(client) == SQLITE_DONE;
                sqlite3_reset(client);
                for (size_t v = 0; ok && v < taxes.size(); ++v)
                    for (int m = 1; ok && m <= 12; ++m) {
                        sqlite3_bind_text(row, 1, k.c_str(), int(k.size()), SQLITE_STATIC);
                        sqlite3_bind_text(row, 2, taxCodes[v].c_str(), int(taxCodes[v].size()), SQLITE_STATIC);
                        sqlite3_bind_int(row, 3, m);
                        sqlite3_bind_int(row, 4, taxes[int(v)].aylar[size_t(m - 1)] ? -1 : 0);
                        ok = sqlite3_step(row) == SQLITE_DONE;
                        sqlite3_reset(row);
                    }
                ok = ok && raw.exec("COMMIT");
            } else {
                // The client and the start in one round trip, the rows by COPY, then the commit.
                ok = raw.exec("BEGIN; INSERT INTO \"Mukellef\" (\"Mükellef Kodu\", \"Soyadı (Ünvanı)\", \"Yıl\", "
                              "\"Entegrasyon Açıklama\") VALUES ('" + k + "', 'Yeni Müşteri', 2024, 'Yeni Müşteri ')");
                PGresult *r = PQexec(raw.pq(), "COPY \"Vergi_Hareketleri\" (\"Mükellef Kodu\", \"Vergi Kodu\", \"Ay\", \"ISIslem\", "
                                               "\"ISBeyan\", \"ISTahakkuk\", \"ISTahsilat\", \"ISÖdeme\", \"ISTahsilat_Odeme\", "
                                               "\"Tahsilat Tutar Fark\") FROM STDIN");
                ok = ok && PQresultStatus(r) == PGRES_COPY_IN;
                PQclear(r);
                std::string buf;
                for (size_t v = 0; v < taxes.size(); ++v)
                    for (int m = 1; m <= 12; ++m)
                        buf += k + '\t' + taxCodes[v] + '\t' + std::to_string(m) + (taxes[int(v)].aylar[size_t(m - 1)] ? "\t-1" : "\t0") +
                               "\t0\t0\t0\t0\t-1\t0\n";
                ok = ok && PQputCopyData(raw.pq(), buf.data(), int(buf.size())) == 1 && PQputCopyEnd(raw.pq(), nullptr) == 1;
                r = PQgetResult(raw.pq());
                ok = ok && PQresultStatus(r) == PGRES_COMMAND_OK;
                PQclear(r);
                while ((r = PQgetResult(raw.pq())))
                    PQclear(r);
                ok = ok && raw.exec("COMMIT");
            }
            rows += kTaxes * 12;
        }
        ns += t.nsecsElapsed();
    }
    sqlite3_finalize(client);
    sqlite3_finalize(row);
    if (!ok) {
        state.SkipWithError(("the raw rows were not written: " + (raw.pg() ? std::string(PQerrorMessage(raw.pq()))
                                                                             : std::string(sqlite3_errmsg(raw.sqlite()))) + raw.error())
                                .c_str());
        return;
    }
    state.counters["obligations"] = rows;
    gRaw[engine] = double(ns) / 1e9 / double(state.iterations());
    gRawRows[engine] = rows;
}

void BM_OtoNewClients(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = officeYear(state, engine);
    if (!cn)
        return;
    benchsupport::PeakWatch peak;
    const QList<MdlOto::KartVergisi> taxes = grid();
    double rows = 0;
    qint64 ns = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        const int run = ++gRun;
        rows = 0;
        t.start();
        for (int c = 0; c < kClients; ++c) {
            QString error;
            const QVariantMap row{{QStringLiteral("Mükellef Kodu"), code(run, c)},
                                  {QStringLiteral("Soyadı (Ünvanı)"), QStringLiteral("Yeni Müşteri")}};
            if (!MdlOto::mukellefEkle(cn, row, taxes, 2024, 0, {}, &error)) {
                state.SkipWithError(qPrintable(error));
                return;
            }
            rows += kTaxes * 12;
        }
        ns += t.nsecsElapsed();
    }
    peak.count(state);
    state.counters["obligations"] = rows;
    if (!benchsupport::sameFigures(state, rows, gRawRows[engine], "the obligation rows"))
        return;
    benchsupport::countRatio(state, ns, gRaw[engine]);
}

}  // namespace

BENCHMARK(BM_OtoNewClientsRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OtoNewClients)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    return benchsupport::run<QCoreApplication>(argc, argv, [] {
        for (auto &c : gCn)
            c.reset();
    });
}
