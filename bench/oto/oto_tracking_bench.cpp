// The stages window's list: the declarations still to write of one tax type
// in a month of 5,000 clients × 9 tax types, through the tracking query
// (VergiTakipSQL) on the data layer as the window binds it, against the
// raw engine's same join and conditions, in one run.
//
// BM_OtoTrackingListRaw/<engine>: Vergi_Hareketleri joined with Mukellef,
// the client and stage columns with the three computed names and the four
// totals, restricted to the tracked rows of the tax and month, the clients
// registered by the cut-off (or without a date) and the undeclared rows;
// prepared once and stepped to the end on the engine's own library
// (sqlite3; libpq's prepared statement). Plan: a scan of the obligations
// with the tax and month tested, a lookup of each client by its key.
// BM_OtoTrackingList/<engine>: the tracking SQL built for stage 1 and run
// through ServiceDb::query on the office's year connection, every row and
// field taken as the grid takes them.
//
// Data: QUXOR_BENCH_OTO_TRACKING clients (default 5,000), 9 tax types,
// March; every other client declared, every seventh registered after the
// cut-off, every fifth without a registration date. Arg 0 SQLite, 1
// PostgreSQL; "ratio" is the time over the raw time of the same engine
// measured just before; both sides sum the same figure (the lengths of the
// titles and the accrued totals). Run by hand: build/bench/oto/quxor_bench_oto_tracking
#include "bench/support/BenchSupport.h"

#include "common/helpers/QxCore.h"
#include "common/services/ServiceDb.h"
#include "oto/core/OtoVergiTakip.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QElapsedTimer>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdlib>

namespace {

const int kClients = benchsupport::envCount("QUXOR_BENCH_OTO_TRACKING", 5000);
const int kTaxes = 9;
const QString kCutOff = QStringLiteral("26.03.2024");

int gState[2];
qx::DbConnectionPtr gCn[2];
QString gPath[2];
double gRaw[2], gRawSum[2];
int gRawRows[2];

QString taxCode(int i) { return QStringLiteral("T%1").arg(i, 2, 10, QLatin1Char('0')); }

bool prepareEngine(int engine)
{
    if (gState[engine])
        return gState[engine] == 1;
    gState[engine] = 2;
    const qx::DbConnectionPtr cn = benchsupport::openYear(engine, QStringLiteral("qxototrk"), QStringLiteral("OTOT"), 6);
    if (!cn)
        return false;
    QList<QVariantList> taxes, clients, rows;
    for (int t = 0; t < kTaxes; ++t)
        taxes.append({taxCode(t), QStringLiteral("Vergi %1").arg(t)});
    const double early = qx::dayNumber(QDate(2023, 5, 1)), late = qx::dayNumber(QDate(2024, 4, 2));
    for (int i = 0; i < kClients; ++i) {
        const QString code = QStringLiteral("M%1").arg(i, 5, 10, QLatin1Char('0'));
        clients.append({code, QStringLiteral("Müşteri %1 Ltd. Şti.").arg(i), i % 3 ? QVariant(QStringLiteral("Ad")) : QVariant(),
                        QStringLiteral("0212"), QStringLiteral("555 %1").arg(i),
                        i % 5 == 0 ? QVariant() : QVariant(i % 7 == 0 ? late : early)});
        for (int t = 0; t < kTaxes; ++t)
            rows.append({code, taxCode(t), 3, -1, -1, i % 2 ? -1 : 0, i % 2 ? 1000.0 + i % 97 : 0.0, i % 2 ? 18.55 : 0.0});
    }
    qx::DbStatus st;
    if (!cn->insertRows(QStringLiteral("INSERT INTO Vergi_Turleri ( Kodu, [Adı] ) VALUES ( ?, ? )"), taxes, &st) ||
        !cn->insertRows(QStringLiteral("INSERT INTO Mukellef ( [Mükellef Kodu], [Soyadı (Ünvanı)], [Adı], [Telefon Kod], [Telefon No], "
                                       "[Kayıt Tarihi (SM veya SMMM)] ) VALUES ( ?, ?, ?, ?, ?, ? )"),
                        clients, &st) ||
        !cn->insertRows(QStringLiteral("INSERT INTO Vergi_Hareketleri ( [Mükellef Kodu], [Vergi Kodu], Ay, ISIslem, ISTahsilat_Odeme, "
                                       "ISBeyan, [Beyan Tutar], [Beyan Tutar 1047] ) VALUES ( ?, ?, ?, ?, ?, ?, ?, ? )"),
                        rows, &st) ||
        !benchsupport::finish(cn, engine)) {
        std::fprintf(stderr, "oto tracking bench: %s\n", qPrintable(st.message));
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

// The tracking query's join in the engine's own SQL, its columns in the same
// order: the title and the accrued total second and twentieth.
QByteArray rawSql()
{
    const auto q = [](const char *alias, const char *field) { return QByteArray(alias) + ".\"" + field + '"'; };
    const auto cat = [&](const char *a, const char *b) {
        return "coalesce(" + q("mk", a) + ",'') || ' ' || coalesce(" + q("mk", b) + ",'')";
    };
    const auto sum = [&](std::initializer_list<const char *> fields) {
        QByteArrayList parts;
        for (const char *f : fields)
            parts << q("vh", f);
        return parts.join(" + ");
    };
    QByteArrayList cols{q("mk", "Mükellef Kodu"), cat("Soyadı (Ünvanı)", "Adı"), q("mk", "Yetkili"), cat("Telefon Kod", "Telefon No"),
                        cat("Cep Telefon Kod", "Cep Telefon No")};
    for (const char *f : {"Özel Kod 1", "Özel Kod 2", "Özel Kod 3", "TC Kimlik No", "Vergi Dairesi", "Vergi Sicil No", "Bağ-Kur Sicil No",
                          "SSK Müdürlüğü", "SSK Sicil No", "Bağlı Bulunduğu Mesleki Kuruluş", "Mesleki Kuruluş Sicil No"})
        cols << q("mk", f);
    for (const char *f : {"ISBeyan", "ISTahakkuk", "ISTahsilat", "ISÖdeme", "ISTahsilat_Odeme", "Tahsilat Tutar Fark", "Beyan Tutar",
                          "Beyan Tutar 1047", "Beyan Tutar 1048"})
        cols << q("vh", f);
    cols << sum({"Beyan Tutar", "Beyan Tutar 1047", "Beyan Tutar 1048"});
    for (const char *f : {"Tahakkuk Tarihi", "Tahakkuk No", "Tahakkuk Açıklama", "Tahsilat Tarihi", "Tahsilat No", "Tahsilat Açıklama",
                          "Tahsilat Tutar", "Tahsilat Tutar 1047", "Tahsilat Tutar 1048"})
        cols << q("vh", f);
    cols << sum({"Tahsilat Tutar", "Tahsilat Tutar 1047", "Tahsilat Tutar 1048", "Tahsilat Tutar Fark"});
    for (const char *f : {"Ödeme Tarihi", "Ödeme No", "Ödeme Açıklama", "Ödeme Tutar", "Ödeme Tutar 1047", "Ödeme Tutar 1048"})
        cols << q("vh", f);
    cols << sum({"Ödeme Tutar", "Ödeme Tutar 1047", "Ödeme Tutar 1048"});
    for (const char *f : {"Tahsilat Cari Hareket Id", "Ödeme Cari Hareket Id", "Tahsilat Cari Karşılık Id", "Ödeme Cari Karşılık Id"})
        cols << q("vh", f);
    const QByteArray cut = QByteArray::number(qint64(qx::dayNumber(QDate(2024, 3, 26))));
    return "SELECT " + cols.join(", ") +
           " FROM \"Vergi_Hareketleri\" vh JOIN \"Mukellef\" mk ON vh.\"Mükellef Kodu\" = mk.\"Mükellef Kodu\" "
           "WHERE vh.\"ISIslem\" = -1 AND vh.\"Vergi Kodu\" = 'T04' AND vh.\"Ay\" = 3 AND "
           "( mk.\"Kayıt Tarihi (SM veya SMMM)\" IS NULL OR mk.\"Kayıt Tarihi (SM veya SMMM)\" <= " +
           cut + " ) AND vh.\"ISBeyan\" = 0";
}

constexpr int kTitle = 1, kAccrued = 25;

void BM_OtoTrackingListRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = officeYear(state, engine);
    if (!cn)
        return;
    const benchsupport::RawQuery q(cn, engine, rawSql());
    double sum = 0;
    int rows = 0;
    qint64 ns = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        sum = 0;
        rows = 0;
        t.start();
        if (engine != 1) {
            sqlite3_stmt *s = q.statement();
            if (!s) {
                state.SkipWithError("the raw join does not prepare");
                return;
            }
            const int n = sqlite3_column_count(s);
            while (sqlite3_step(s) == SQLITE_ROW) {
                for (int c = 0; c < n; ++c)
                    benchmark::DoNotOptimize(sqlite3_column_text(s, c));
                sum += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, kTitle))).size() +
                       sqlite3_column_double(s, kAccrued);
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
                for (int c = 0; c < n; ++c)
                    benchmark::DoNotOptimize(PQgetvalue(r, i, c));
                sum += QString::fromUtf8(PQgetvalue(r, i, kTitle)).size() + std::atof(PQgetvalue(r, i, kAccrued));
            }
            PQclear(r);
        }
        ns += t.nsecsElapsed();
        if (rows == 0) {
            state.SkipWithError("the raw join found nothing");
            return;
        }
    }
    state.counters["rows"] = rows;
    gRaw[engine] = double(ns) / 1e9 / double(state.iterations());
    gRawSum[engine] = sum;
    gRawRows[engine] = rows;
}

void BM_OtoTrackingList(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = officeYear(state, engine);
    if (!cn)
        return;
    MdlOto::VergiTuru tax;
    tax.kodu = taxCode(4);
    benchsupport::PeakWatch peak;
    double sum = 0;
    qint64 ns = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        sum = 0;
        t.start();
        const QString sql = MdlOto::VergiTakipSQL(tax, 3, MdlOto::AsamaYaz, kCutOff, false, false);
        const ServiceDb::Rows r = ServiceDb::query(cn, sql);
        for (const QVariantList &row : r.rows) {
            for (const QVariant &v : row)
                benchmark::DoNotOptimize(v);
            sum += row.value(kTitle).toString().size() + row.value(kAccrued).toDouble();
        }
        ns += t.nsecsElapsed();
        if (!r.ok || r.rows.size() != gRawRows[engine] || r.columns.value(kAccrued) != QStringLiteral("Toplam Tahakkuk Tutarı")) {
            state.SkipWithError(qPrintable(QStringLiteral("the list failed: ") + r.error));
            return;
        }
    }
    peak.count(state);
    state.counters["rows"] = gRawRows[engine];
    if (!benchsupport::sameFigures(state, sum, gRawSum[engine], "the titles and accrued totals"))
        return;
    benchsupport::countRatio(state, ns, gRaw[engine]);
}

}  // namespace

BENCHMARK(BM_OtoTrackingListRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OtoTrackingList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return benchsupport::run<QCoreApplication>(argc, argv, [] {
        for (auto &c : gCn)
            c.reset();
    });
}
