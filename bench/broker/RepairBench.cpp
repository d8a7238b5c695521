// The repair that runs at every module start on a year file that is already
// up to date, for a master schema of 100 tables of 10 fields each.
#include "common/data/broker/CommonFilesBuilder.h"
#include "common/data/broker/MasterData.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"

#include "testing/fixtures/DataRootBuilder.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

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
    QTemporaryDir tmp;
    const QString root = tmp.path() + QStringLiteral("/");
    qx::DbConnection::setDataRoot(root);
    mdlQuxorDB::puDataRootSet(root);
    MasterData data;
    QString err;
    if (!data.load(quxor::testing::DataRootBuilder::masterDataFolder(), &err)
        || !data.schema.parse(benchSchema(int(state.range(0))), QStringLiteral("bench"), &err)
        || !CommonFilesBuilder::build(data, root, true, &err)) {
        state.SkipWithError(qPrintable(err));
        return;
    }
    const QString year = root + QStringLiteral("_data/_muhasebe/BNC.muh/2024muh.wdb");
    QDir().mkpath(QFileInfo(year).absolutePath());
    qx::DbConnectionPtr cn = qx::DbConnection::create(year, qx::DbEngine::Sqlite);
    mdlDBVersion::ensureHeader(cn);
    cn->close();
    if (mdlQuxorDB::puCnMukRepair(3, year) != 0) {
        state.SkipWithError("first repair failed");
        return;
    }
    for (auto _ : state) {
        const int rc = mdlQuxorDB::puCnMukRepair(3, year);
        benchmark::DoNotOptimize(rc);
    }
    mdlQuxorDB::shutdown();
}

BENCHMARK(BM_RepairUpToDateYearFile)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
