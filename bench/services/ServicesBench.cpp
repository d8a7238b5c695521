// The formula language of virtual fields and the repair of typed dates into
// the period window: both run once per grid row or keystroke.

#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/services/MdlQuxorGenel_Expression.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/MdlQuxorGenel_RunState.h"

#include <QtCore/QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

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
    Functions fn;
    for (auto _ : state) {
        QString e = QStringLiteral("((1250.5 * 1.18) - (12.25 / 2)) + ROUND((3 + 4) * 2, 2) - (2 ^ (1 + 1))");
        benchmark::DoNotOptimize(MdlQuxorGenel::gParantezli_IfadeHesapla(e, &fn));
    }
}
BENCHMARK(BM_EvaluateWithParentheses);

void BM_DateRepair(benchmark::State &state)
{
    mdlQuxorDB::resetContext();
    mdlQuxorDB::setModuleKind(3);
    mdlQuxorDB::puYilSet(2024);
    mdlOlmazsaOlmaz::gTrhOnarYil_Set(2024);
    MdlQuxorGenel::setRunMode(1);   // the window stays loaded
    MdlQuxorGenel::MinMaxDate().month = 3;
    MdlQuxorGenel::MinMaxDateApply(qx::dayNumber(QDate(2024, 1, 1)), qx::dayNumber(QDate(2024, 12, 31)),
                                   qx::dayNumber(QDate(2024, 3, 10)));
    const QVariant typed[] = {QStringLiteral("5"), QStringLiteral("20.05.2024"), QStringLiteral("15-3"),
                              QStringLiteral("310324")};
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(MdlQuxorGenel::gdtTrhONAR_MinMax(typed[i++ % 4], true));
    }
}
BENCHMARK(BM_DateRepair);

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
