// The repair that runs at every module start on a year file that is already
// up to date, for a master schema of 100 tables of 10 fields each.
#include "common/data/broker/CommonFilesBuilder.h"
#include "common/data/broker/MasterData.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"

#include "testing/fixtures/DataRootBuilder.h"
#include "testing/pg/PgDataLayer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include "bench/support/BenchMain.h"

#include <benchmark/benchmark.h>

namespace {

// Makes schema text of one header line, ten column lines and one index line per table. The table
// number goes into the name, the ref and the index name so that none repeats: table 3 becomes
// BNC_Tablo3 with ref=20003 and index ix_bnc_3_kod.
QString benchSchema(int tables)
{
    QString s;
    for (int t = 0; t < tables; ++t) {
        s += QStringLiteral("table BNC_Tablo%1 ref=%2 modules={3} dbs={2}\n").arg(t).arg(20000 + t);
        s += QStringLiteral("  RowID COUNTER\n  Kod TXT(20)\n  [Açıklama] TXT(255)\n  Tarih DATE\n"
                            "  Tutar DBL default 0\n  Miktar DBL default 0\n  Aktif BOOLEAN\n  Sira LNG\n"
                            "  Notlar MEMO\n  Tip INT default 0\n");
        s += QStringLiteral("  index ix_bnc_%1_kod (Kod)\n").arg(t);
    }
    return s;
}

void BM_RepairUpToDateYearFile(benchmark::State &state)
{
    const bool pg = state.range(1) == 1;
    if (pg) {
        auto &server = quxor::testing::PgTestServer::instance();
        const QString db = server.available() ? server.createDatabase(QStringLiteral("qxbench")) : QString();
        if (db.isEmpty()) {
            state.SkipWithError("no PostgreSQL server");
            return;
        }
        quxor::testing::usePgDatabase(db);
    }
    // Set before anything is built, because the year file below is created and opened with
    // whatever mdlDBVersion::engine() answers.
    mdlDBVersion::setEngine(pg ? qx::DbEngine::Postgres : qx::DbEngine::Sqlite);
    QTemporaryDir tmp;
    const QString root = tmp.path() + QStringLiteral("/");
    // The connection layer and the broker each keep a root and must get the same one. It ends in a
    // slash because the paths below are appended to it directly.
    qx::DbConnection::setDataRoot(root);
    mdlQuxorDB::puDataRootSet(root);
    MasterData data;
    QString err;
    // The order matters: the master data is loaded, the generated tables are parsed into its
    // schema, and the files are built from the result. The first step that fails ends the chain
    // and its text in err is reported.
    if (!data.load(quxor::testing::DataRootBuilder::masterDataFolder(), &err)
        || !data.schema.parse(benchSchema(int(state.range(0))), QStringLiteral("bench"), &err)
        || !CommonFilesBuilder::build(data, root, true, &err)) {
        state.SkipWithError(qPrintable(err));
        return;
    }
    const QString year = root + QStringLiteral("_data/_muhasebe/BNC.muh/2024muh.wdb");
    QDir().mkpath(QFileInfo(year).absolutePath());
    qx::DbConnectionPtr cn = qx::DbConnection::create(year, mdlDBVersion::engine());
    if (!cn || !mdlDBVersion::ensureHeader(cn)) {
        state.SkipWithError("year file not made");
        return;
    }
    cn->close();
    // This repair brings the new file up to date outside the timed loop, so the iterations measure
    // the repeat on a finished file.
    if (mdlQuxorDB::puCnMukRepair(3, year) != 0) {
        state.SkipWithError("first repair failed");
        return;
    }
    // Argument 2: 0 the whole module-start path (open the file by its path,
    // repair, close), 1 the repair alone on an open connection.
    qx::DbConnectionPtr open = state.range(2) == 1 ? qx::DbConnection::open(year, mdlDBVersion::engine()) : nullptr;
    qx::DbConnectionPtr common = mdlQuxorDB::puCn_ado(2);
    for (auto _ : state) {
        // The open pointer itself picks the path: it is null for argument 0, and then the file is
        // opened by its name in every iteration.
        const int rc = open ? mdlQuxorDB::puDbRepair_lng(3, 2, open, common, QStringLiteral("Repair"))
                            : mdlQuxorDB::puCnMukRepair(3, year);
        benchmark::DoNotOptimize(rc);
    }
    if (open)
        open->close();
    // Runs before the function ends, when tmp goes out of scope and deletes the folder holding the
    // files.
    mdlQuxorDB::shutdown();
}

// Arguments: tables, engine (0 SQLite, 1 PostgreSQL: a throwaway server is
// started when $QUXOR_PG_INFO names none), open connection (see above).
BENCHMARK(BM_RepairUpToDateYearFile)
    ->Args({100, 0, 0})
    ->Args({100, 0, 1})
    ->Args({100, 1, 0})
    ->Args({100, 1, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    return benchsupport::runPlain<QCoreApplication>(argc, argv, [] { quxor::testing::PgTestServer::instance().shutdown(); });
}
