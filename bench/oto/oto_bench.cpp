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
// BM_OtoNewTaxTypeRaw/<engine>: the twelve rows of a new tax type for every
// client, the clients read in code order and the rows written in one
// transaction (rolled back after each run): SQLite one prepared INSERT
// stepped a row, PostgreSQL one COPY of every row. Plan: an append to the
// table, no index lookups.
// BM_OtoNewTaxType/<engine>: KayitIslem_VergiTurleri in the card's
// transaction on the data layer's connection, as the tax-type card writes.
// BM_OtoSurchargeRaw: the surcharge of 100,000 (due day, paid day, amount)
// triples counted by month steps over a flat array of the rates (each
// step's rate found by a binary search); BM_OtoSurcharge the same through
// MdlOtoGecikme::GecZamHesapla over the rate table read once.
//
// Data: QUXOR_BENCH_OTO_CLIENTS clients (default 5,000). Arg 0 SQLite, 1
// PostgreSQL; "ratio" is the time over the raw time of the same engine
// measured just before; both sides sum the same figure (the lengths of the
// texts read and the integration kinds). Run by hand: build/bench/oto/quxor_bench_oto
#include "bench/support/BenchSupport.h"

#include "oto/core/MdlOtoGecikme.h"
#include "oto/core/OtoTakvim.h"
#include "oto/core/clsOtoMukellef.h"

#include "common/helpers/mdlMainLibrary.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

const int kClients = benchsupport::envCount("QUXOR_BENCH_OTO_CLIENTS", 5000);

int gState[2];
qx::DbConnectionPtr gCn[2];
QString gPath[2];
double gRaw[2], gRawSum[2];
double gTypeRaw[2], gTypeRawRows[2];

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
    return benchsupport::openCurrent(state, prepareEngine(engine), engine, gPath[engine], &gCn[engine]);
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

void BM_OtoNewTaxTypeRaw(benchmark::State &state)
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
    double rows = 0;
    qint64 ns = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        rows = 0;
        t.start();
        bool ok = raw.exec("BEGIN");
        std::vector<std::string> codes;
        if (!raw.pg()) {
            sqlite3_stmt *q = nullptr;
            ok = ok && sqlite3_prepare_v2(raw.sqlite(), "SELECT \"Mükellef Kodu\" FROM \"Mukellef\" ORDER BY \"Mükellef Kodu\"", -1, &q,
                                          nullptr) == SQLITE_OK;
            while (ok && sqlite3_step(q) == SQLITE_ROW)
                codes.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(q, 0)));
            sqlite3_finalize(q);
            sqlite3_stmt *s = nullptr;
            ok = ok && sqlite3_prepare_v2(raw.sqlite(),
                                          "INSERT INTO \"Vergi_Hareketleri\" ( \"Mükellef Kodu\", \"Vergi Kodu\", \"Ay\", \"ISIslem\", "
                                          "\"ISBeyan\", \"ISTahakkuk\", \"ISTahsilat\", \"ISÖdeme\" ) VALUES ( ?1, 'YENİ', ?2, ?3, 0, 0, 0, 0 )",
                                          -1, &s, nullptr) == SQLITE_OK;
            for (size_t i = 0; ok && i < codes.size(); ++i)
                for (int m = 1; ok && m <= 12; ++m) {
                    sqlite3_bind_text(s, 1, codes[i].c_str(), int(codes[i].size()), SQLITE_STATIC);
                    sqlite3_bind_int(s, 2, m);
                    sqlite3_bind_int(s, 3, m % 3 == 0 ? -1 : 0);
                    ok = sqlite3_step(s) == SQLITE_DONE;
                    sqlite3_reset(s);
                    ++rows;
                }
            sqlite3_finalize(s);
        } else {
            PGresult *r = PQexec(raw.pq(), "SELECT \"Mükellef Kodu\" FROM \"Mukellef\" ORDER BY \"Mükellef Kodu\"");
            ok = ok && PQresultStatus(r) == PGRES_TUPLES_OK;
            for (int i = 0; ok && i < PQntuples(r); ++i)
                codes.emplace_back(PQgetvalue(r, i, 0));
            PQclear(r);
            r = PQexec(raw.pq(), "COPY \"Vergi_Hareketleri\" ( \"Mükellef Kodu\", \"Vergi Kodu\", \"Ay\", \"ISIslem\", \"ISBeyan\", "
                                 "\"ISTahakkuk\", \"ISTahsilat\", \"ISÖdeme\" ) FROM STDIN");
            ok = ok && PQresultStatus(r) == PGRES_COPY_IN;
            PQclear(r);
            std::string buf;
            for (size_t i = 0; ok && i < codes.size(); ++i)
                for (int m = 1; m <= 12; ++m) {
                    buf += codes[i] + "\tYENİ\t" + std::to_string(m) + (m % 3 == 0 ? "\t-1" : "\t0") + "\t0\t0\t0\t0\n";
                    ++rows;
                }
            ok = ok && PQputCopyData(raw.pq(), buf.data(), int(buf.size())) == 1 && PQputCopyEnd(raw.pq(), nullptr) == 1;
            r = PQgetResult(raw.pq());
            ok = ok && PQresultStatus(r) == PGRES_COMMAND_OK;
            PQclear(r);
            while ((r = PQgetResult(raw.pq())))
                PQclear(r);
        }
        ns += t.nsecsElapsed();
        const std::string why = raw.pg() ? std::string(PQerrorMessage(raw.pq())) : std::string(sqlite3_errmsg(raw.sqlite()));
        (void)raw.exec("ROLLBACK");
        if (!ok) {
            state.SkipWithError(("the raw rows were not written: " + why + raw.error()).c_str());
            return;
        }
    }
    state.counters["rows"] = rows;
    gTypeRaw[engine] = double(ns) / 1e9 / double(state.iterations());
    gTypeRawRows[engine] = rows;
}

void BM_OtoNewTaxType(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = officeYear(state, engine);
    if (!cn)
        return;
    std::array<bool, 12> months{};
    for (int m = 1; m <= 12; ++m)
        months[size_t(m - 1)] = m % 3 == 0;
    benchsupport::PeakWatch peak;
    int written = 0;
    qint64 ns = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        QString error;
        bool ok = cn->begin();
        ok = ok && MdlOto::KayitIslem_VergiTurleri(cn, QStringLiteral("YENİ"), months, [](int, int) {}, &written, &error);
        ns += t.nsecsElapsed();
        cn->rollback();
        if (!ok) {
            state.SkipWithError(qPrintable(QStringLiteral("the rows were not written: ") + error));
            return;
        }
    }
    peak.count(state);
    state.counters["rows"] = written;
    if (!benchsupport::sameFigures(state, written, gTypeRawRows[engine], "the rows written"))
        return;
    benchsupport::countRatio(state, ns, gTypeRaw[engine]);
}

// 100,000 (due day, paid day, amount) triples over 2019–2025.
struct Triple {
    QDate due, paid;
    double amount;
};
const std::vector<Triple> &triples()
{
    static const std::vector<Triple> t = [] {
        std::vector<Triple> v;
        const int n = benchsupport::envCount("QUXOR_BENCH_OTO_SURCHARGES", 100000);
        v.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            const QDate due = QDate(2019, 1, 1).addDays((i * 37) % 2200);
            v.push_back({due, due.addDays(1 + (i * 53) % 700), 100.0 + (i % 977) * 13.5});
        }
        return v;
    }();
    return t;
}

double gSurchargeRaw = 0, gSurchargeRawSum = 0;

void BM_OtoSurchargeRaw(benchmark::State &state)
{
    // The common database of the SQLite root holds the rates.
    if (!benchsupport::ready(state, prepareEngine(0)))
        return;
    benchsupport::switchTo(0);
    QString error;
    const auto table = MdlOto::ortakGecikmeTablosu(&error);
    if (!table) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    // The rates as three flat arrays, by day number.
    std::vector<qint64> from;
    std::vector<double> monthly, daily;
    for (const MdlOto::GecikmeOrani &r : table->rows()) {
        from.push_back(r.from.toJulianDay());
        monthly.push_back(r.monthly);
        daily.push_back(r.daily);
    }
    double sum = 0;
    qint64 ns = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        sum = 0;
        t.start();
        for (const Triple &x : triples()) {
            const bool monthEnd = x.due.day() == x.due.daysInMonth();
            QDate step = x.due;
            double rates = 0;
            while (step < x.paid) {
                QDate next = step.addMonths(1);
                if (monthEnd)
                    next = QDate(next.year(), next.month(), next.daysInMonth());
                const size_t at = size_t(std::upper_bound(from.begin(), from.end(), step.toJulianDay()) - from.begin()) - 1;
                double rate = monthly[at];
                if (next > x.paid && daily[at] >= 0 && step.daysTo(x.paid) < 30)
                    rate = double(step.daysTo(x.paid)) * daily[at];
                rates += rate;
                step = next;
            }
            sum += mdlMainLibrary::gf_dbl_round(x.amount * rates / 100.0, 2);
        }
        ns += t.nsecsElapsed();
        benchmark::DoNotOptimize(sum);
    }
    state.counters["triples"] = double(triples().size());
    gSurchargeRaw = double(ns) / 1e9 / double(state.iterations());
    gSurchargeRawSum = sum;
}

void BM_OtoSurcharge(benchmark::State &state)
{
    benchsupport::PeakWatch peak;
    double sum = 0;
    qint64 ns = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        sum = 0;
        t.start();
        QString error;
        const auto table = MdlOto::ortakGecikmeTablosu(&error);
        if (!table) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        const MdlOto::MdlOtoGecikme calc(table);
        for (const Triple &x : triples()) {
            double rate = 0, surcharge = 0;
            (void)calc.GecZamHesapla(x.due, x.paid, x.amount, false, rate, surcharge);
            sum += surcharge;
        }
        ns += t.nsecsElapsed();
    }
    peak.count(state);
    state.counters["triples"] = double(triples().size());
    if (!benchsupport::sameFigures(state, sum, gSurchargeRawSum, "the surcharges"))
        return;
    benchsupport::countRatio(state, ns, gSurchargeRaw);
}

}  // namespace

BENCHMARK(BM_OtoRecordRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OtoRecordAccessor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OtoNewTaxTypeRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OtoNewTaxType)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OtoSurchargeRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OtoSurcharge)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return benchsupport::run<QCoreApplication>(argc, argv, gCn);
}
