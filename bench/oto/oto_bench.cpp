// Six fields of every client of a big office read through one taxpayer
// record accessor, the codes in turn, against the raw engine in one run.
//
// BM_OtoRecordRaw/<engine>: one prepared SELECT of the six fields with the
// code bound, stepped once a code, on the engine's own library over the
// office's year file (SQLite through sqlite3, PostgreSQL through libpq's
// prepared statement). Plan: a lookup on the table's key.
// BM_OtoRecordAccessor/<engine>: one clsOtoMukellef on the data layer's
// connection of the same file, MukKod set to each code in turn and its six
// fields read by name (Deger), as the office's reports and receipts read a
// client's record.
//
// Data: QUXOR_BENCH_OTO_CLIENTS clients (default 5,000). Arg 0 SQLite, 1
// PostgreSQL; "ratio" is the time over the raw time of the same engine
// measured just before; both sides sum the same figure (the lengths of the
// texts read and the integration kinds). Run by hand: build/bench/oto/quxor_bench_oto
#include "bench/support/BenchSupport.h"

#include "oto/core/clsOtoMukellef.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <string>

namespace {

const int kClients = benchsupport::envCount("QUXOR_BENCH_OTO_CLIENTS", 5000);

int gState[2];
qx::DbConnectionPtr gCn[2];
QString gPath[2];
double gRaw[2], gRawSum[2];

QString code(int i) { return QStringLiteral("M%1").arg(i + 1, 5, 10, QLatin1Char('0')); }

const char *const kFields[] = {"Soyadı (Ünvanı)", "Adı", "Vergi Sicil No", "Entegrasyon", "MUH Data Kaynağı",
                               "Entegrasyon Açıklama"};

bool prepareEngine(int engine)
{
    if (gState[engine])
        return gState[engine] == 1;
    gState[engine] = 2;
    const qx::DbConnectionPtr cn = benchsupport::openYear(engine, QStringLiteral("qxotorec"), QStringLiteral("OTOB"), 6);
    if (!cn)
        return false;
    QList<QVariantList> rows;
    for (int i = 0; i < kClients; ++i)
        rows.append({code(i), QStringLiteral("Müşteri %1 Ticaret Ltd. Şti.").arg(i + 1), QStringLiteral("Ad %1").arg(i),
                     QStringLiteral("%1").arg(1000000000 + i), i % 4 == 0 ? 0 : (i % 2 ? 3 : 5),
                     QStringLiteral("FIRMA%1.muh").arg(i), QStringLiteral("Bağlantı açıklaması %1").arg(i)});
    qx::DbStatus st;
    if (!cn->insertRows(QStringLiteral("INSERT INTO Mukellef ( [Mükellef Kodu], [Soyadı (Ünvanı)], [Adı], [Vergi Sicil No], "
                                       "Entegrasyon, [MUH Data Kaynağı], [Entegrasyon Açıklama] ) VALUES ( ?, ?, ?, ?, ?, ?, ? )"),
                        rows, &st) ||
        !benchsupport::finish(cn, engine)) {
        std::fprintf(stderr, "oto bench: %s\n", qPrintable(st.message));
        return false;
    }
    gCn[engine] = cn;
    gPath[engine] = cn->path();
    gState[engine] = 1;
    return true;
}

// The filled office year of the engine on a fresh connection, both sides
// starting alike; null (the benchmark skipped) when it cannot be had.
qx::DbConnectionPtr officeYear(benchmark::State &state, int engine)
{
    if (!benchsupport::ready(state, prepareEngine(engine)))
        return nullptr;
    benchsupport::switchTo(engine);
    const qx::DbConnectionPtr cn = benchsupport::reopen(engine, gPath[engine]);
    if (!cn)
        state.SkipWithError("the office's year does not open");
    else
        gCn[engine] = cn;
    return cn;
}

const char *kRawSelect = "SELECT \"Soyadı (Ünvanı)\", \"Adı\", \"Vergi Sicil No\", \"Entegrasyon\", \"MUH Data Kaynağı\", "
                         "\"Entegrasyon Açıklama\" FROM \"Mukellef\" WHERE \"Mükellef Kodu\" = ";

void BM_OtoRecordRaw(benchmark::State &state)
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
    std::vector<std::string> codes;
    for (int i = 0; i < kClients; ++i)
        codes.push_back(code(i).toStdString());
    double sum = 0;
    qint64 ns = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        sum = 0;
        bool ok = true;
        t.start();
        if (!raw.pg()) {
            sqlite3_stmt *s = nullptr;
            ok = sqlite3_prepare_v2(raw.sqlite(), (std::string(kRawSelect) + "?1").c_str(), -1, &s, nullptr) == SQLITE_OK;
            for (int i = 0; ok && i < kClients; ++i) {
                sqlite3_bind_text(s, 1, codes[i].c_str(), int(codes[i].size()), SQLITE_STATIC);
                ok = sqlite3_step(s) == SQLITE_ROW;
                for (int c = 0; ok && c < 6; ++c)
                    sum += c == 3 ? sqlite3_column_int(s, c) : QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, c))).size();
                sqlite3_reset(s);
            }
            sqlite3_finalize(s);
        } else {
            PGresult *p = PQprepare(raw.pq(), "oto", (std::string(kRawSelect) + "$1").c_str(), 1, nullptr);
            ok = PQresultStatus(p) == PGRES_COMMAND_OK;
            PQclear(p);
            for (int i = 0; ok && i < kClients; ++i) {
                const char *v[] = {codes[i].c_str()};
                PGresult *r = PQexecPrepared(raw.pq(), "oto", 1, v, nullptr, nullptr, 0);
                ok = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1;
                for (int c = 0; ok && c < 6; ++c)
                    sum += c == 3 ? std::atoi(PQgetvalue(r, 0, c)) : QString::fromUtf8(PQgetvalue(r, 0, c)).size();
                PQclear(r);
            }
            PQclear(PQexec(raw.pq(), "DEALLOCATE oto"));
        }
        ns += t.nsecsElapsed();
        if (!ok) {
            state.SkipWithError("the raw reads failed");
            return;
        }
    }
    state.counters["clients"] = kClients;
    gRaw[engine] = double(ns) / 1e9 / double(state.iterations());
    gRawSum[engine] = sum;
}

void BM_OtoRecordAccessor(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = officeYear(state, engine);
    if (!cn)
        return;
    QStringList codes, fields;
    for (int i = 0; i < kClients; ++i)
        codes << code(i);
    for (const char *f : kFields)
        fields << QString::fromUtf8(f);
    benchsupport::PeakWatch peak;
    double sum = 0;
    qint64 ns = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        sum = 0;
        t.start();
        clsOtoMukellef m;
        bool ok = m.setCN(cn);
        for (int i = 0; ok && i < kClients; ++i) {
            ok = m.setMukKod(codes.at(i)) == 1 && m.found();
            for (int c = 0; ok && c < 6; ++c) {
                const QVariant v = m.Deger(fields.at(c));
                sum += c == 3 ? v.toInt() : v.toString().size();
            }
        }
        ns += t.nsecsElapsed();
        if (!ok) {
            state.SkipWithError(qPrintable(QStringLiteral("the accessor failed: ") + m.lastError()));
            return;
        }
    }
    peak.count(state);
    state.counters["clients"] = kClients;
    if (!benchsupport::sameFigures(state, sum, gRawSum[engine], "the fields read"))
        return;
    benchsupport::countRatio(state, ns, gRaw[engine]);
}

}  // namespace

BENCHMARK(BM_OtoRecordRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OtoRecordAccessor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return benchsupport::run<QCoreApplication>(argc, argv, [] {
        for (auto &c : gCn)
            c.reset();
    });
}
