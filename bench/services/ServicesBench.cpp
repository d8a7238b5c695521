// The formula language of virtual fields and the repair of typed dates into
// the period window: both run once per grid row or keystroke. The record-lock
// test runs at every voucher opening; it is measured against the same SELECT
// on a connection that stays open.

#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/services/MdlQuxorGenel_Expression.h"
#include "common/services/MdlQuxorGenel_Locks.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/MdlQuxorGenel_RunState.h"

#include "testing/fixtures/DataRootBuilder.h"
#include "testing/pg/PgDataLayer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include "bench/support/BenchMain.h"

#include <benchmark/benchmark.h>
#include <QtCore/QDate>

namespace {

// Answers any function with its first argument, so the benchmark measures the parser and not the
// arithmetic of a function: the arguments "14, 2" give "14". Without a separator the whole text
// comes back.
class Functions : public MdlQuxorGenel::FonksiyonNesnesi
{
public:
    QString FonksiyonHesapla(const QString &, const QString &arguments) override
    {
        return arguments.section(QStringLiteral(", "), 0, 0);
    }
};

void BM_SyntaxCheck(benchmark::State &state)
{
    const QString typed = QStringLiteral("( {Tutar}*1.18 - {İskonto} )/ 2 + round({Kdv}, 2) >= 100");
    for (auto _ : state) {
        // A fresh copy for each pass, so that a check that changes its argument begins with the
        // same text again.
        QString t = typed;
        benchmark::DoNotOptimize(MdlQuxorGenel::gf_bln_syntaxModifier(t));
    }
}
BENCHMARK(BM_SyntaxCheck);

void BM_EvaluateFlat(benchmark::State &state)
{
    for (auto _ : state) {
        QString e = QStringLiteral("1250.5 * 1.18 - 12.25 / 2 + 3 ^ 2 - 7 * 4");
        benchmark::DoNotOptimize(MdlQuxorGenel::gIfadeHesapla(e));
    }
}
BENCHMARK(BM_EvaluateFlat);

void BM_EvaluateWithParentheses(benchmark::State &state)
{
    // Made once outside the loop; it holds no state, so the passes do not influence each other.
    Functions fn;
    for (auto _ : state) {
        QString e = QStringLiteral("((1250.5 * 1.18) - (12.25 / 2)) + ROUND((3 + 4) * 2, 2) - (2 ^ (1 + 1))");
        benchmark::DoNotOptimize(MdlQuxorGenel::gParantezli_IfadeHesapla(e, &fn));
    }
}
BENCHMARK(BM_EvaluateWithParentheses);

void BM_DateRepair(benchmark::State &state)
{
    // The calls below set process-wide state, so whatever an earlier benchmark chose is cleared
    // first.
    mdlQuxorDB::resetContext();
    mdlQuxorDB::setModuleKind(3);
    mdlQuxorDB::puYilSet(2024);
    mdlOlmazsaOlmaz::gTrhOnarYil_Set(2024);
    MdlQuxorGenel::setRunMode(1);   // the window stays loaded
    MdlQuxorGenel::MinMaxDate().month = 3;
    // The window spans the whole of 2024 with March as its month, so the typed values below are
    // repaired against a fixed period and not against today's date.
    MdlQuxorGenel::MinMaxDateApply(qx::dayNumber(QDate(2024, 1, 1)), qx::dayNumber(QDate(2024, 12, 31)),
                                   qx::dayNumber(QDate(2024, 3, 10)));
    // Four ways of typing a date: a day alone, a full date, day and month, and six digits without
    // separators. The loop takes them in turn, so the time reported is the mean over the four.
    const QVariant typed[] = {QStringLiteral("5"), QStringLiteral("20.05.2024"), QStringLiteral("15-3"),
                              QStringLiteral("310324")};
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(MdlQuxorGenel::gdtTrhONAR_MinMax(typed[i++ % 4], true));
    }
}
BENCHMARK(BM_DateRepair);

// Argument 0: engine (0 SQLite, 1 PostgreSQL: a throwaway server is started
// when $QUXOR_PG_INFO names none); argument 1: 0 LockCheck, 1 the raw SELECT.
void BM_LockCheck(benchmark::State &state)
{
    const bool pg = state.range(0) == 1;
    if (pg) {
        auto &server = quxor::testing::PgTestServer::instance();
        // An empty name stands for both cases, no server and a database that could not be created.
        const QString db = server.available() ? server.createDatabase(QStringLiteral("qxbench")) : QString();
        if (db.isEmpty()) {
            state.SkipWithError("no PostgreSQL server");
            return;
        }
        quxor::testing::usePgDatabase(db);
    }
    // The four argument pairs run in one process, so what the run before left open is shut down
    // before engine and data root change.
    mdlQuxorDB::shutdown();
    mdlDBVersion::setEngine(pg ? qx::DbEngine::Postgres : qx::DbEngine::Sqlite);
    // The directory is deleted when the function returns, which is why the connections are closed
    // at the end.
    QTemporaryDir tmp;
    const QString root = tmp.path() + QStringLiteral("/");
    qx::DbConnection::setDataRoot(root);
    mdlQuxorDB::puDataRootSet(root);
    QString err;
    // Builds one firm, ABC, with the year 2024 for module kind 3. The three selections below have
    // to name the same firm and year.
    if (!quxor::testing::DataRootBuilder::build(root, {{3, "ABC", 2024}}, &err)) {
        state.SkipWithError(qPrintable(err));
        return;
    }
    mdlQuxorDB::setModuleKind(3);
    benchsupport::require(mdlQuxorDB::puMukDirSet(mdlQuxorDB::puMukDirOf_str(3, QStringLiteral("ABC"))));
    benchsupport::require(mdlQuxorDB::puMukDosSet(QStringLiteral("2024muh.wdb")));
    MdlQuxorGenel::puCalismaModuAta(0);
    // Writes the lock for reference 7 that both variants then look up.
    MdlQuxorGenel::LockSave(7);
    const bool raw = state.range(1) == 1;
    // Opened before the loop and kept open, so the raw variant measures the SELECT without
    // connecting. It stays null for LockCheck.
    qx::DbConnectionPtr cn = raw ? qx::DbConnection::open(mdlQuxorDB::puLockFile_str(), mdlDBVersion::engine()) : nullptr;
    // In the order of the four question marks in the SELECT.
    const QVariantList params{mdlQuxorDB::puMukFolder_str(), mdlQuxorDB::puMukDos_str(), QStringLiteral("MUH_YevmiyeAna"), 7};
    for (auto _ : state) {
        if (raw) {
            QSqlQuery q(cn->database());
            qx::DbStatus st;
            benchsupport::require(cn->exec(QStringLiteral("SELECT [User] FROM PRM_Lock WHERE ( [MukDir] = ? ) AND ( [MukDos] = ? ) AND "
                                    "( [Table] = ? ) AND ( [Ref] = ? )"),
                     params, &st, qx::ErrorPolicy::Report, &q));
            // Fetches the row, so that reading the answer is part of the time and not just running
            // the statement.
            benchmark::DoNotOptimize(q.next());
        } else {
            benchmark::DoNotOptimize(MdlQuxorGenel::LockCheck(7));
        }
    }
    // Has to come before the temporary directory goes, since some platforms do not delete files
    // that are still open.
    if (cn)
        cn->close();
    mdlQuxorDB::shutdown();
}
// Engine first, then the variant, so LockCheck and the raw SELECT of one engine stand next to each
// other in the output.
BENCHMARK(BM_LockCheck)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv)
{
    // A PostgreSQL run may have started a throwaway server, which this shuts down.
    return benchsupport::runPlain<QCoreApplication>(argc, argv, [] { quxor::testing::PgTestServer::instance().shutdown(); });
}
