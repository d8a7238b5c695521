// Load and first paint of 100,000 bound rows, scrolling, and a sort on one column.
// Run by hand: QT_QPA_PLATFORM=offscreen ./quxor_grid_bench

#include "ui/grid/GridDataLayer.h"
#include "bench/support/BenchRequire.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

#include <memory>
#include <vector>
#include <QtWidgets/QScrollBar>
#include "bench/support/BenchMain.h"

#include <benchmark/benchmark.h>

namespace {
// The SQL in BenchDb spells out 100000 for itself. Change both together, or the items per second
// will be computed from a wrong row count.
constexpr int kRows = 100000;

// The order of the members matters: cn is declared after dir and so is destroyed first, which
// closes the database before its directory is removed.
struct BenchDb {
    QTemporaryDir dir;
    std::unique_ptr<SqlGridConnection> cn;
    BenchDb()
    {
        cn = std::make_unique<SqlGridConnection>(dir.filePath(QStringLiteral("bench.wdb")));
        cn->execute(QStringLiteral("CREATE TABLE Hareket (Kod TEXT, Aciklama TEXT, Tutar REAL, Tarih REAL, Adet INTEGER)"));
        cn->beginTrans();
        // 7919 shares no factor with 100000, so (i * 7919) % 100000 takes each value from 0 to
        // 99999 once, in scattered order: i = 1 gives 007919, i = 13 gives 002947. Kod and Tutar
        // are thus unsorted and without duplicates, while Aciklama has only 977 different texts
        // and gives a sort many ties.
        cn->execute(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
            "INSERT INTO Hareket SELECT printf('%06d', (i * 7919) % 100000), "
            "'Açıklama satırı ' || ((i * 31) % 977), ((i * 7919) % 100000) / 7.0, 45000 + i % 365, i % 50 FROM n"));
        cn->commitTrans();
    }
};

// Built on the first call, so the rows are inserted once and before any timed loop, then shared by
// the benchmarks that read them.
BenchDb &benchDb()
{
    static BenchDb db;
    return db;
}

void addColumns(GridControl &g)
{
    // The key serves as caption and data field as well, so it must match a column name in the
    // SELECT given to rebindEX.
    auto add = [&g](const char *key, int sortType, int align, const char *format) {
        GridColumn *c = g.columns().add(QString::fromLatin1(key));
        c->setCaption(QString::fromLatin1(key));
        c->setDataField(QString::fromLatin1(key));
        c->setSortType(sortType);
        c->setTextAlignment(align);
        c->setFormat(QString::fromLatin1(format));
    };
    // The order of these calls fixes the column positions. The sort benchmarks count from 1: 2 is
    // Aciklama and 3 is Tutar.
    add("Kod", 1, 0, "");
    add("Aciklama", 1, 0, "");
    add("Tutar", 2, 2, "Standard");
    add("Tarih", 3, 0, "");
    add("Adet", 2, 2, "#,##0");
}

void paintOnce(GridControl &g, QImage &img)
{
    // Rendering into an image paints at once, without waiting for the event loop or a screen.
    QPainter p(&img);
    g.render(&p);
}

void BM_LoadAndFirstPaint100k(benchmark::State &state)
{
    BenchDb &db = benchDb();
    QImage img(1000, 600, QImage::Format_ARGB32);
    for (auto _ : state) {
        GridControl g;
        addColumns(g);
        g.setDataMode(1);
        g.resize(1000, 600);
        // Declared after g, so the wrapper is destroyed before the grid it was initialised with.
        clsGridEX gx;
        gx.init(&g);
        benchsupport::require(gx.rebindEX(db.cn.get(), QStringLiteral("SELECT Kod, Aciklama, Tutar, Tarih, Adet FROM Hareket")));
        g.show();
        paintOnce(g, img);
        benchmark::DoNotOptimize(gx.itemCount());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
// Three passes are fixed by hand because each one loads the full table.
BENCHMARK(BM_LoadAndFirstPaint100k)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same rows read through the data layer's record set.
void BM_LoadAndFirstPaint100kDataLayer(benchmark::State &state)
{
    // Must come before the connection below: this call creates and fills the file that the second
    // connection opens.
    BenchDb &db = benchDb();
    DbGridConnection cn(qx::DbConnection::open(db.dir.filePath(QStringLiteral("bench.wdb")), qx::DbEngine::Sqlite));
    QImage img(1000, 600, QImage::Format_ARGB32);
    for (auto _ : state) {
        GridControl g;
        addColumns(g);
        g.setDataMode(1);
        g.resize(1000, 600);
        clsGridEX gx;
        gx.init(&g);
        benchsupport::require(gx.rebindEX(&cn, QStringLiteral("SELECT Kod, Aciklama, Tutar, Tarih, Adet FROM Hareket")));
        g.show();
        paintOnce(g, img);
        benchmark::DoNotOptimize(gx.itemCount());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_LoadAndFirstPaint100kDataLayer)->Unit(benchmark::kMillisecond)->Iterations(3);

struct Loaded {
    GridControl g;
    clsGridEX gx;
    Loaded()
    {
        addColumns(g);
        g.setDataMode(1);
        g.resize(1000, 600);
        gx.init(&g);
        benchsupport::require(gx.rebindEX(benchDb().cn.get(), QStringLiteral("SELECT Kod, Aciklama, Tutar, Tarih, Adet FROM Hareket")));
        g.show();
    }
};

// Widgets must go before the application object does, not at exit.
std::vector<std::unique_ptr<Loaded>> &loadedGrids()
{
    // The vector holds pointers so that growing it moves only those. The Loaded objects stay in
    // place, and the references given out by newLoaded remain valid.
    static std::vector<std::unique_ptr<Loaded>> grids;
    return grids;
}

Loaded &newLoaded()
{
    loadedGrids().push_back(std::make_unique<Loaded>());
    return *loadedGrids().back();
}

void BM_ScrollPage100k(benchmark::State &state)
{
    // The library may call this function several times while it settles on an iteration count. The
    // static reference loads the grid once; it is valid until loadedGrids is cleared at the end.
    static Loaded &l = newLoaded();
    QImage img(1000, 600, QImage::Format_ARGB32);
    QScrollBar *sb = l.g.tableView()->verticalScrollBar();
    int v = 0;
    for (auto _ : state) {
        // Jumps a quarter of the rows at a time and wraps. With a maximum of 99,980 the values
        // would run 25000, 50000, 75000, 20. The scroll range must not be empty, since the maximum
        // is the divisor.
        v = (v + 25000) % sb->maximum();
        sb->setValue(v);
        paintOnce(l.g, img);
    }
}
BENCHMARK(BM_ScrollPage100k)->Unit(benchmark::kMillisecond);

void BM_SortNumeric100k(benchmark::State &state)
{
    static Loaded &l = newLoaded();
    bool asc = true;
    for (auto _ : state) {
        l.g.sortByColumn(3, asc);
        // Turning the direction each time gives every pass rows to move; repeating one direction
        // would sort rows already in order.
        asc = !asc;
    }
}
BENCHMARK(BM_SortNumeric100k)->Unit(benchmark::kMillisecond);

void BM_SortText100k(benchmark::State &state)
{
    static Loaded &l = newLoaded();
    bool asc = true;
    for (auto _ : state) {
        l.g.sortByColumn(2, asc);
        asc = !asc;
    }
}
BENCHMARK(BM_SortText100k)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char **argv)
{
    return benchsupport::runPlain<QApplication>(argc, argv, [] {
        loadedGrids().clear();
    });
}
