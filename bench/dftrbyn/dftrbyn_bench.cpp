// The e-ledger documents of a business-ledger year: what the register reads
// for a month and the service's JSON of many documents, against the raw
// joined SELECT of the same rows, in one run.
//
// Data: QUXOR_BENCH_DFTRBYN_DOCS expense documents (default 50,000) spread
// over 2024, each with 4 lines (200,000), made once a process and engine.
//
// BM_DftrBynRegister/<engine>: the register's reads of March through the
// data layer: the month's headers (the grid's statement) and the lines of
// every one of them. BM_DftrBynRegisterRaw: one joined SELECT of the month's
// headers with their lines on the engine's own library. Plan: the date
// index of the headers (ix_isl_gidermac_tarih), the lines by the reference
// index (ix_isl_giderdac_ref).
//
// BM_DftrBynJson/<engine>: the upload's JSON of the first
// QUXOR_BENCH_DFTRBYN_JSON documents (default 10,000), one document at a
// time through the mapping client as the upload builds them.
// BM_DftrBynJsonRaw: the joined SELECT of the same documents and lines.
//
// Arg 0 SQLite, 1 PostgreSQL; "ratio" is the time over the raw time of the
// same engine. Run by hand: build/bench/dftrbyn/quxor_bench_dftrbyn
#include "bench/support/BenchSupport.h"

#include "common/data/DbStatements.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "isl/ortak/core/clsDftrByn.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QElapsedTimer>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <vector>

namespace {

const int kDocs = benchsupport::envCount("QUXOR_BENCH_DFTRBYN_DOCS", 50000);
const int kJson = benchsupport::envCount("QUXOR_BENCH_DFTRBYN_JSON", 10000);
constexpr int kLines = 4;

int gState[2];
qx::DbConnectionPtr gCn[2];
QString gPath[2];
double gRaw[2][2];     // [benchmark][engine] seconds a run
double gRawRows[2][2];

QString u8(const char *s) { return QString::fromUtf8(s); }
double dayOf(int i) { return qx::dayNumber(QDate(2024, 1, 1).addDays(i % 366)); }
qint32 marchFirst() { return qint32(qx::dayNumber(QDate(2024, 3, 1))); }
qint32 marchLast() { return qint32(qx::dayNumber(QDate(2024, 3, 31))); }

bool prepareEngine(int engine)
{
    if (gState[engine])
        return gState[engine] == 1;
    gState[engine] = 2;
    const qx::DbConnectionPtr cn = benchsupport::openYear(engine, QStringLiteral("qxdftrbyn"), QStringLiteral("DFTB"), 2);
    if (!cn)
        return false;
    qx::DbStatus st;
    const QStringList mac = {u8("fld_00_refæ"), u8("fld_02_belgeTarihiæ"), u8("fld_02_kayitTarihiæ"), u8("fld_02_giderBelgeTuruKoduæ"),
                             u8("fld_02_belgeSeriNoæ"), u8("fld_02_belgeSiraNoæ"), u8("fld_02_tcknVknæ"), u8("fld_02_adæ"),
                             u8("fld_02_belgeTutariæ"), u8("fld_02_deletedæ")};
    const QStringList dac = {u8("fld_00_refæ"), u8("fld_01_refæ"), u8("fld_02_alisTuruKoduæ"), u8("fld_02_giderKayitTuruKoduæ"),
                             u8("fld_02_tutaræ"), u8("fld_02_kdvOraniæ"), u8("fld_02_kdvæ"), u8("fld_02_kdvsizIslemæ"),
                             u8("fld_02_aciklamaæ"), u8("fld_02_deletedæ")};
    std::vector<QVariantList> docs, lines;
    docs.reserve(size_t(kDocs));
    lines.reserve(size_t(kDocs) * kLines);
    for (int i = 0; i < kDocs; ++i) {
        const double amount = 100.0 + i % 997;
        docs.push_back({i + 1, dayOf(i), dayOf(i), QStringLiteral("1"), QStringLiteral("A"), QString::number(i + 1),
                        QStringLiteral("1234567890"), QStringLiteral("Tedarikçi %1").arg(i % 500), amount * kLines * 1.2, 0});
        for (int l = 0; l < kLines; ++l)
            lines.push_back({i * kLines + l + 1, i + 1, QStringLiteral("1"), QStringLiteral("3"), amount, 20, amount * 0.2, 0,
                             QStringLiteral("Satır %1").arg(l + 1), 0});
    }
    if (!DbStatements::insertRows(cn, u8("tbl_isl_giderMacæ"), mac, docs, &st) ||
        !DbStatements::insertRows(cn, u8("tbl_isl_giderDacæ"), dac, lines, &st) || !benchsupport::finish(cn, engine)) {
        std::fprintf(stderr, "set-up: %s\n", qPrintable(st.message));
        return false;
    }
    mdlQuxorDB::puYilSet(2024);
    gCn[engine] = cn;
    gPath[engine] = cn->path();
    gState[engine] = 1;
    return true;
}

QByteArray rawRegisterSql(bool pg)
{
    Q_UNUSED(pg);
    return QStringLiteral("SELECT m.*, d.* FROM \"tbl_isl_giderMacæ\" m JOIN \"tbl_isl_giderDacæ\" d ON d.\"fld_01_refæ\" = m.\"fld_00_refæ\" "
                          "WHERE m.\"fld_02_belgeTarihiæ\" >= %1 AND m.\"fld_02_belgeTarihiæ\" < %2 + 1")
        .arg(marchFirst())
        .arg(marchLast())
        .toUtf8();
}

QByteArray rawJsonSql()
{
    return QStringLiteral("SELECT m.*, d.* FROM \"tbl_isl_giderMacæ\" m JOIN \"tbl_isl_giderDacæ\" d ON d.\"fld_01_refæ\" = "
                          "m.\"fld_00_refæ\" WHERE m.\"fld_00_refæ\" <= %1 AND d.\"fld_02_deletedæ\" = 0")
        .arg(kJson)
        .toUtf8();
}

// Rows of a prepared raw statement, run `state`'s iterations.
double rawRun(benchmark::State &state, int which, const QByteArray &sql)
{
    const int engine = int(state.range(0));
    const benchsupport::RawQuery raw(gCn[engine], engine, sql);
    double rows = 0;
    qint64 ns = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        rows = 0;
        if (sqlite3_stmt *st = raw.statement()) {
            while (sqlite3_step(st) == SQLITE_ROW)
                ++rows;
            sqlite3_reset(st);
        } else {
            PGresult *r = raw.exec();
            if (PQresultStatus(r) != PGRES_TUPLES_OK)
                std::fprintf(stderr, "raw: %s\n", PQresultErrorMessage(r));
            rows = PQntuples(r);
            PQclear(r);
        }
        ns += t.nsecsElapsed();
    }
    gRaw[which][engine] = double(ns) / 1e9 / double(state.iterations());
    gRawRows[which][engine] = rows;
    state.counters["rows"] = rows;
    return rows;
}

void BM_DftrBynRegisterRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!benchsupport::ready(state, prepareEngine(engine)))
        return;
    benchsupport::switchTo(engine);
    rawRun(state, 0, rawRegisterSql(engine == 1));
}

void BM_DftrBynRegister(benchmark::State &state)
{
    const int engine = int(state.range(0));
    // The other engine's set-up may have closed the broker's connection.
    const qx::DbConnectionPtr cn = benchsupport::openCurrent(state, prepareEngine(engine), engine, gPath[engine]);
    if (!cn)
        return;
    benchsupport::PeakWatch peak;
    qint64 ns = 0;
    double rows = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        qx::DbRows heads, lines;
        qx::DbStatus st;
        const QString where = QStringLiteral("[fld_02_belgeTarihiæ] >= %1 AND [fld_02_belgeTarihiæ] < %2 + 1").arg(marchFirst()).arg(marchLast());
        if (!DbStatements::rows(cn, u8("SELECT * FROM [tbl_isl_giderMacæ] WHERE ( ") + where +
                                        u8(" ) ORDER BY [fld_02_belgeTarihiæ], [fld_00_refæ]"),
                                {}, &heads, &st) ||
            !DbStatements::rows(cn, u8("SELECT * FROM [tbl_isl_giderDacæ] WHERE [fld_01_refæ] IN ( SELECT [fld_00_refæ] FROM "
                                       "[tbl_isl_giderMacæ] WHERE ") + where + u8(" ) ORDER BY [fld_01_refæ], [fld_00_refæ]"),
                                {}, &lines, &st)) {
            state.SkipWithError(qPrintable(st.message));
            return;
        }
        ns += t.nsecsElapsed();
        rows = double(lines.rows.size());
    }
    peak.count(state);
    state.counters["rows"] = rows;
    if (!benchsupport::sameFigures(state, rows, gRawRows[0][engine], "lines"))
        return;
    benchsupport::countRatio(state, ns, gRaw[0][engine]);
}

void BM_DftrBynJsonRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!benchsupport::ready(state, prepareEngine(engine)))
        return;
    benchsupport::switchTo(engine);
    rawRun(state, 1, rawJsonSql());
}

void BM_DftrBynJson(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = benchsupport::openCurrent(state, prepareEngine(engine), engine, gPath[engine]);
    if (!cn)
        return;
    benchsupport::PeakWatch peak;
    qint64 ns = 0;
    double lines = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        clsDftrByn client;
        client.puSetConnections(cn, mdlQuxorDB::puCn_ado(2), nullptr, nullptr);
        lines = 0;
        for (int d = 1; d <= kJson; ++d) {
            QString json;
            if (!client.puUploadBelge(1, 0, QStringLiteral("fld_00_refæ = %1").arg(d), &json)) {
                state.SkipWithError(qPrintable(client.errorList().join(u'\n')));
                return;
            }
            lines += json.count(QStringLiteral("\"tutar\""));
        }
        ns += t.nsecsElapsed();
    }
    peak.count(state);
    state.counters["rows"] = lines;
    if (!benchsupport::sameFigures(state, lines, gRawRows[1][engine], "lines"))
        return;
    benchsupport::countRatio(state, ns, gRaw[1][engine]);
}

}  // namespace

BENCHMARK(BM_DftrBynRegisterRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DftrBynRegister)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DftrBynJsonRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DftrBynJson)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    return benchsupport::run<QCoreApplication>(argc, argv, gCn);
}
