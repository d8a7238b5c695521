// The start's taxpayer-list rebuild on the big office (500 taxpayers of 3
// years, 1,500 year files; QUXOR_BENCH_OFFICE_TAXPAYERS sets the number),
// against opening each year file with sqlite3 and reading its version with
// the same SELECT. Arg 0: the first start on the computer (no versions kept
// yet); arg 1: a later start, with the versions the last one kept, every file
// unchanged since. The raw side reads every file in both.
#include "BigOffice.h"

#include "bench/support/BenchSupport.h"
#include "common/data/DbConnection.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "common/services/MdlQuxorGenel_TaxpayerList.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace {

QTemporaryDir &benchDir()
{
    static QTemporaryDir d;
    return d;
}

bigoffice::Size officeSize() { return bigoffice::sizeFromEnvironment(); }

QString officeRoot()
{
    return QDir(benchDir().path()).filePath(QStringLiteral("ofis")) + QLatin1Char('/');
}

// Builds the office once; empty when ready, else the reason.
const QString &office()
{
    static const QString why = [] {
        QString err;
        QDir().mkpath(officeRoot());
        mdlQuxorDB::setModuleKind(3);
        mdlDBVersion::setEngine(qx::DbEngine::Sqlite);
        qx::DbConnection::setDataRoot(officeRoot());
        if (!bigoffice::make(officeRoot(), officeSize(), &err))
            return err.isEmpty() ? QStringLiteral("office not made") : err;
        mdlQuxorDB::puDataRootSet(officeRoot());
        return QString();
    }();
    return why;
}

QString keptVersionsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/surumler.txt");
}

void BM_TaxpayerListRebuild(benchmark::State &state)
{
    if (!office().isEmpty()) {
        state.SkipWithError(qPrintable(office()));
        return;
    }
    const bool later = state.range(0) == 1;
    if (later) {
        mdlDBVersion::forgetVersionCache();
        MdlQuxorGenel::MKLProcess(3, 0, 0);  // the earlier start keeps the versions
    }
    for (auto _ : state) {
        state.PauseTiming();
        // A new process keeps nothing; a first start finds no file either.
        mdlDBVersion::forgetVersionCache();
        if (!later)
            QFile::remove(keptVersionsFile());
        state.ResumeTiming();
        MdlQuxorGenel::MKLProcess(3, 0, 0);
    }
    state.counters["files"] = double(bigoffice::yearFiles(officeRoot(), officeSize()).size());
}

void BM_RawVersionReads(benchmark::State &state)
{
    if (!office().isEmpty()) {
        state.SkipWithError(qPrintable(office()));
        return;
    }
    QList<QByteArray> files;
    for (const QString &f : bigoffice::yearFiles(officeRoot(), officeSize()))
        files << QFile::encodeName(f);
    int read = 0;
    for (auto _ : state) {
        read = 0;
        for (const QByteArray &f : files) {
            sqlite3 *db = nullptr;
            sqlite3_stmt *st = nullptr;
            if (sqlite3_open_v2(f.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
                sqlite3_prepare_v2(db, "SELECT \"version\" FROM \"dal_header\"", -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW)
                ++read;
            sqlite3_finalize(st);
            sqlite3_close(db);
        }
    }
    state.counters["files"] = read;
}

// The data layer's version reads alone, nothing kept (the part of a first
// start's rebuild that opens files).
void BM_LayerVersionReads(benchmark::State &state)
{
    if (!office().isEmpty()) {
        state.SkipWithError(qPrintable(office()));
        return;
    }
    const QStringList files = bigoffice::yearFiles(officeRoot(), officeSize());
    for (auto _ : state) {
        mdlDBVersion::forgetVersionCache();
        for (const QString &f : files)
            benchmark::DoNotOptimize(mdlDBVersion::puDbVersion_str(f));
    }
}

}  // namespace

BENCHMARK(BM_LayerVersionReads)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawVersionReads)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TaxpayerListRebuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // The settings and the kept versions of this run stay in its own folder.
    for (const char *v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(v, QDir(benchDir().path()).filePath(QString::fromLatin1(v)).toUtf8());
    return benchsupport::run<QCoreApplication>(argc, argv);
}
