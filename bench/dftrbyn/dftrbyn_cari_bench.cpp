// The counterparty pick list of the e-ledger entry windows over a taxpayer
// with many cards, against the raw joined SELECT of the same rows, in one run.
//
// Data: QUXOR_BENCH_DFTRBYN_CARDS counterparty cards (default 50,000) in the
// per-taxpayer file, every tenth with a tax-office code the shipped list
// lacks, the others on the shipped offices in turn; made once a process and
// engine.
//
// BM_DftrBynCariList/<engine>: from the opening of the pick list
// (frmdftbyncari, kind 1, searched for a number) to its grid holding every
// card in the number's order with its tax office's name (each row's name
// read as the grid shows it). BM_DftrBynCariListRaw: one SELECT of the cards
// LEFT JOINed to the common database's tax offices, ordered by the number,
// on the engine's own library (SQLite with the common file attached,
// PostgreSQL with the common schema named). Plan: a scan of the cards with a
// sort by the number (the index ix_cari_crd_vkn on SQLite), the offices by
// their key.
//
// Arg 0 SQLite, 1 PostgreSQL; "ratio" is the time over the raw time of the
// same engine. Run by hand: build/bench/dftrbyn/quxor_bench_dftrbyn_cari
#include "bench/support/BenchSupport.h"

#include "common/data/DbStatements.h"
#include "common/data/SqliteFunctions.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/services/ServiceDb.h"
#include "isl/ortak/frmdftbyncari.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <vector>

namespace {

const int kCards = benchsupport::envCount("QUXOR_BENCH_DFTRBYN_CARDS", 50000);

int gState[2];
qx::DbConnectionPtr gCn[2];
QString gPath[2];
double gRaw[2];
double gRawNames[2];

QString u8(const char *s) { return QString::fromUtf8(s); }

bool prepareEngine(int engine)
{
    if (gState[engine])
        return gState[engine] == 1;
    gState[engine] = 2;
    const qx::DbConnectionPtr year = benchsupport::openYear(engine, QStringLiteral("qxdftrcari"), QStringLiteral("DFTC"), 2);
    if (!year || !benchsupport::finish(year, engine))
        return false;
    const qx::DbConnectionPtr cards = mdlQuxorDB::puCn_ado(4);
    const ServiceDb::Rows offices = ServiceDb::query(mdlQuxorDB::puCn_ado(2), QStringLiteral("SELECT [Kodu] FROM [tbl_vergiDairesiæ]"));
    if (!cards || !offices.ok || offices.rows.isEmpty()) {
        std::fprintf(stderr, "set-up: no per-taxpayer file or tax offices: %s\n", qPrintable(offices.error));
        return false;
    }
    std::vector<QVariantList> rows;
    rows.reserve(size_t(kCards));
    for (int i = 0; i < kCards; ++i) {
        const QString office = i % 10 == 9 ? QStringLiteral("999999") : offices.rows.at(i % offices.rows.size()).value(0).toString();
        // Numbers out of their key's order, so the list sorts them.
        rows.push_back({QStringLiteral("%1").arg((qint64(i) * 7919) % 100000000000LL, 11, 10, QLatin1Char('0')),
                        QStringLiteral("Soyad %1").arg(i), QStringLiteral("Ad %1").arg(i % 977), QStringLiteral("Adres %1").arg(i % 331), office});
    }
    qx::DbStatus st;
    if (!cards->begin(&st) ||
        !DbStatements::insertRows(cards, u8("tbl_cariCrdæ"),
                                  {u8("fld_02_tcknVknæ"), u8("fld_02_soyadæ"), u8("fld_02_adæ"), u8("fld_02_adresBilgisiæ"),
                                   u8("fld_02_vergiDairesiKoduæ")},
                                  rows, &st) ||
        !benchsupport::finish(cards, engine)) {
        std::fprintf(stderr, "set-up: %s\n", qPrintable(st.message));
        return false;
    }
    gCn[engine] = year;
    gPath[engine] = year->path();
    gState[engine] = 1;
    return true;
}

void BM_DftrBynCariListRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!benchsupport::ready(state, prepareEngine(engine)))
        return;
    benchsupport::switchTo(engine);
    const qx::DbConnectionPtr cards = mdlQuxorDB::puCn_ado(4), common = mdlQuxorDB::puCn_ado(2);
    double names = 0;
    qint64 ns = 0;
    QElapsedTimer t;
    if (engine == 0) {
        sqlite3 *db = nullptr;
        sqlite3_stmt *st = nullptr;
        sqlite3_open_v2(cards->path().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        qx::registerSqliteFunctions(db);  // the Turkish collation of the number's index
        const QByteArray sizes = "PRAGMA mmap_size=" + QByteArray::number(qx::DbConnection::sqliteMmapBytes()) +
                                 "; PRAGMA cache_size=-" + QByteArray::number(qx::DbConnection::sqliteCacheKb());
        sqlite3_exec(db, sizes.constData(), nullptr, nullptr, nullptr);
        const QByteArray attach = "ATTACH DATABASE '" + common->path().toUtf8().replace('\'', "''") + "' AS o";
        if (sqlite3_exec(db, attach.constData(), nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db,
                               "SELECT c.*, v.\"Adı\" FROM \"tbl_cariCrdæ\" c LEFT JOIN o.\"tbl_vergiDairesiæ\" v ON v.\"Kodu\" = "
                               "c.\"fld_02_vergiDairesiKoduæ\" ORDER BY c.\"fld_02_tcknVknæ\", c.\"fld_00_refæ\"",
                               -1, &st, nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(db));
            sqlite3_close(db);
            return;
        }
        const int nameColumn = sqlite3_column_count(st) - 1;
        for (auto _ : state) {
            t.start();
            names = 0;
            while (sqlite3_step(st) == SQLITE_ROW)
                names += sqlite3_column_type(st, nameColumn) == SQLITE_NULL ? 0 : 1;
            sqlite3_reset(st);
            ns += t.nsecsElapsed();
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
    } else {
        const QByteArray sql = "SELECT c.*, v.\"Adı\" FROM \"tbl_cariCrdæ\" c LEFT JOIN \"" + common->schema().toUtf8() +
                               "\".\"tbl_vergiDairesiæ\" v ON v.\"Kodu\" = c.\"fld_02_vergiDairesiKoduæ\" ORDER BY c.\"fld_02_tcknVknæ\", "
                               "c.\"fld_00_refæ\"";
        const benchsupport::RawQuery raw(cards, engine, sql);
        for (auto _ : state) {
            t.start();
            PGresult *r = raw.exec();
            if (PQresultStatus(r) != PGRES_TUPLES_OK) {
                state.SkipWithError(PQresultErrorMessage(r));
                PQclear(r);
                return;
            }
            names = 0;
            const int nameColumn = PQnfields(r) - 1;
            for (int i = 0; i < PQntuples(r); ++i)
                names += PQgetisnull(r, i, nameColumn) ? 0 : 1;
            PQclear(r);
            ns += t.nsecsElapsed();
        }
    }
    gRaw[engine] = double(ns) / 1e9 / double(state.iterations());
    gRawNames[engine] = names;
    state.counters["rows"] = names;
}

void BM_DftrBynCariList(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = benchsupport::openCurrent(state, prepareEngine(engine), engine, gPath[engine]);
    if (!cn)
        return;
    benchsupport::PeakWatch peak;
    qint64 ns = 0;
    double names = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        frmdftbyncari w(nullptr);
        w.setCariType(1);
        w.setTcknVkn(QStringLiteral("00000007919"));
        if (!w.load()) {
            state.SkipWithError("the pick list did not open");
            return;
        }
        GridControl *g = w.liste();
        const GridColumn *name = g->columns().item(u8("fld_02_vergiDairesiAdiæ"));
        names = 0;
        for (int pos = 1; pos <= g->rowCount(); ++pos)
            names += g->displayText(pos, name).isEmpty() ? 0 : 1;
        ns += t.nsecsElapsed();
    }
    peak.count(state);
    state.counters["rows"] = names;
    if (!benchsupport::sameFigures(state, names, gRawNames[engine], "tax office names"))
        return;
    benchsupport::countRatio(state, ns, gRaw[engine]);
}

}  // namespace

BENCHMARK(BM_DftrBynCariListRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DftrBynCariList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    return benchsupport::run<QApplication>(argc, argv, gCn);
}
