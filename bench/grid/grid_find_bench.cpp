// Quick find and a grouped re-sort over 100,000 bound rows, each against the
// same work done directly on the rows (Turkish lower-casing and comparison,
// std::stable_sort) in the same run.
// Run by hand: QT_QPA_PLATFORM=offscreen ./quxor_grid_find_bench

#include "common/helpers/QxCore.h"
#include "ui/grid/clsGridEX.h"

#include <QtWidgets/QApplication>
#include <algorithm>
#include "bench/support/BenchMain.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {
constexpr int kRows = 100000;

// A read-only record set in memory, so that the grid is measured without a database. Field numbers
// 0 to 3 mean the same in fieldName, fieldType and the order of values in a row.
class MemRows : public GridRecordSet
{
public:
    MemRows()
    {
        rows.reserve(kRows);
        static const char *const groups[] = {"Şube", "Merkez", "İzmir", "Çorum", "Ankara", "Ilgaz", "Sivas"};
        // Row 1 is K007919, Cari hesap 31, Merkez, 1131.29 (7919 / 7). The codes are distinct, as
        // 7919 shares no factor with 100,000. The product stays within int at this size, but would
        // overflow above about 271,000 rows.
        for (int i = 0; i < kRows; ++i)
            rows.push_back({QStringLiteral("K%1").arg((i * 7919) % kRows, 6, 10, QLatin1Char('0')),
                            QStringLiteral("Cari hesap %1").arg((i * 31) % 977),
                            QString::fromUtf8(groups[i % 7]), double((i * 7919) % kRows) / 7.0});
        // The row found stands at the end: a whole pass.
        rows.back()[1] = QStringLiteral("ÖRNEK SON KAYIT");
    }
    int fieldCount() const override { return 4; }
    QString fieldName(int f) const override
    {
        // The position must be 0 to 3; QStringList::at does not accept others.
        return QStringList{QStringLiteral("Kod"), QStringLiteral("Ad"), QStringLiteral("Grup"), QStringLiteral("Tutar")}.at(f);
    }
    int fieldType(int f) const override { return f == 3 ? GridDataType::Double : GridDataType::Text; }
    int recordCount() const override { return int(rows.size()); }
    // Neither index is checked, so callers have to stay below recordCount and fieldCount.
    QVariant value(int r, int f) const override { return rows[size_t(r)][f]; }
    // This and the editing methods below refuse every change, so the rows stay the same for all
    // benchmarks.
    bool setValue(int, int, const QVariant &) override { return false; }
    bool isDirty(int) const override { return false; }
    bool update(int) override { return false; }
    void cancelUpdate(int) override {}
    int addNew() override { return -1; }
    bool remove(int) override { return false; }
    QString source() const override { return QStringLiteral("mem"); }
    // Public so that the raw benchmarks can read the very rows the grid is bound to.
    std::vector<QVector<QVariant>> rows;
};

struct Fixture {
    std::shared_ptr<MemRows> rs = std::make_shared<MemRows>();
    GridControl grid;
    clsGridEX gx;
    Fixture()
    {
        for (const char *f : {"Kod", "Ad", "Grup", "Tutar"}) {
            // The column key is the field name in lower case, hence the lookups by "ad", "grup"
            // and "tutar" elsewhere.
            GridColumn *c = grid.columns().add(QString::fromLatin1(f).toLower());
            c->setCaption(QString::fromLatin1(f));
            c->setDataField(QString::fromLatin1(f));
            c->setSortType(QLatin1String(f) == QLatin1String("Tutar") ? 2 : 1);
        }
        grid.columns().item(QStringLiteral("tutar"))->setAggregateFunction(2);
        grid.setDataMode(1);
        grid.setAllowEdit(false);
        grid.resize(600, 400);
        gx.init(&grid);
        grid.setRecordSet(rs);
    }
};

// Freed before the application ends: the grid's widgets need it.
std::unique_ptr<Fixture> gFixture;

// Created on first use because widgets can only be made once the application object exists. All
// four benchmarks share it, the raw ones for its rows.
Fixture &fixture()
{
    if (!gFixture)
        gFixture = std::make_unique<Fixture>();
    return *gFixture;
}

void BM_GridQuickFind100k(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        // Puts the search back to the start. Otherwise the second pass would begin at the row
        // found by the first, the last one.
        f.gx.setRow(1);
        benchmark::DoNotOptimize(f.gx.findQuick_bln(QStringLiteral("ad"), 1, QStringLiteral("örnek s")));
    }
    // Checked once after the loop. The stored text is in capitals and the search text in small
    // letters, so a hit also shows that case was ignored for Ö.
    if (f.gx.valueC(QStringLiteral("ad")).toString() != QStringLiteral("ÖRNEK SON KAYIT"))
        state.SkipWithError("the row was not found");
}
BENCHMARK(BM_GridQuickFind100k)->Unit(benchmark::kMillisecond);

void BM_RawQuickFind100k(benchmark::State &state)
{
    Fixture &f = fixture();
    // The search text is lowered once, the row texts inside the loop, one for each row visited.
    const QString text = qx::lowerTr(QStringLiteral("örnek s"));
    for (auto _ : state) {
        int found = -1;
        // Stops at the first match, which is the last row, so all 100,000 texts are compared.
        for (size_t r = 0; r < f.rs->rows.size() && found < 0; ++r)
            if (qx::lowerTr(f.rs->rows[r][1].toString()).startsWith(text))
                found = int(r);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_RawQuickFind100k)->Unit(benchmark::kMillisecond);

void BM_GridGroupedResort100k(benchmark::State &state)
{
    Fixture &f = fixture();
    const int grup = f.grid.columns().item(QStringLiteral("grup"))->index();
    const int tutar = f.grid.columns().item(QStringLiteral("tutar"))->index();
    // Grouping is set before the timing, so a pass measures only the change of sort key under an
    // existing group.
    f.grid.setGroups({{grup, 1}});
    int order = 1;
    for (auto _ : state) {
        order = -order;
        f.grid.setSortKeys({{tutar, order}});
    }
    benchmark::DoNotOptimize(f.grid.groupInfo().size());
    // The fixture is shared, so the grouping is taken off again for whichever benchmark follows.
    f.grid.setGroups({});
}
BENCHMARK(BM_GridGroupedResort100k)->Unit(benchmark::kMillisecond);

void BM_RawGroupedResort100k(benchmark::State &state)
{
    Fixture &f = fixture();
    std::vector<int> order(f.rs->rows.size());
    int dir = 1;
    for (auto _ : state) {
        dir = -dir;
        // The keys are copied out of the variants once per row, inside the timed loop, so the
        // comparisons need no conversion.
        std::vector<QString> g(order.size());
        std::vector<double> t(order.size());
        for (size_t i = 0; i < order.size(); ++i) {
            order[i] = int(i);
            g[i] = f.rs->rows[i][2].toString();
            t[i] = f.rs->rows[i][3].toDouble();
        }
        // The group always sorts ascending and dir applies to the amount alone. Descending swaps
        // to > and does not negate <, because negation would call equal amounts smaller and break
        // the strict ordering std::stable_sort requires.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const int c = qx::compareTr(g[size_t(a)], g[size_t(b)]);
            if (c != 0)
                return c < 0;
            return dir > 0 ? t[size_t(a)] < t[size_t(b)] : t[size_t(a)] > t[size_t(b)];
        });
        benchmark::DoNotOptimize(order.data());
    }
}
BENCHMARK(BM_RawGroupedResort100k)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    return benchsupport::runPlain<QApplication>(argc, argv, [] {
        gFixture.reset();
    });
}
