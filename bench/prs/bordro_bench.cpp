// The payroll register's work table of an employer of 2,000 employees with
// twelve months of timesheets, on either engine; in one run:
//
// BM_PrsBordro/<engine>: the employee-based register's `Bordro` built again
// from its design (PrsBordroData::rebuild: the design's SELECT over the
// copied timesheet, employee, identity, department and branch tables read
// through the data layer and written into the work database), the source
// tables copied once before.
// BM_PrsBordroRaw/<engine>: the same SELECT in the engine's own form run as
// one CREATE TABLE … AS SELECT on the same work database through sqlite3 or
// libpq (plan: the timesheets scanned, each row's employee, identity and
// department found by their copied tables' automatic or hashed lookups).
//
// Data: QUXOR_BENCH_PRS_BORDRO_EMPLOYEES employees (default 2,000). Arg 0
// SQLite, 1 PostgreSQL; both sides give the same row count. Run by hand:
// build/bench/prs/quxor_bench_prs_bordro
#include "bench/support/BenchSupport.h"

#include "prs/core/MdlPersonel_Bordro.h"

#include "common/helpers/QxCore.h"
#include "common/services/ServiceDb.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const int kEmployees = benchsupport::envCount("QUXOR_BENCH_PRS_BORDRO_EMPLOYEES", 2000);

int gState[2];
qx::DbConnectionPtr gCn[2];
std::unique_ptr<MdlPersonel::PrsBordroData> gData[2];
double gRawRows[2];

bool prepareEngine(int engine)
{
    if (gState[engine])
        return gState[engine] == 1;
    gState[engine] = 2;
    const qx::DbConnectionPtr cn = benchsupport::openYear(engine, QStringLiteral("qxprsbrd"), QStringLiteral("PRSBRD"), 4);
    if (!cn)
        return false;
    QList<QVariantList> cards, ids, depts, sheets;
    int sheet = 1;
    for (int i = 0; i < kEmployees; ++i) {
        const QString c = QStringLiteral("P%1").arg(i + 1, 5, 10, QLatin1Char('0'));
        cards.append({c, QStringLiteral("Ad %1").arg(i), QStringLiteral("Soyad %1").arg(i), qx::dayNumber(QDate(2020, 1, 1))});
        ids.append({c, QStringLiteral("1%1").arg(i, 10, 10, QLatin1Char('0'))});
        depts.append({c, 1 + i % 12});
        for (int m = 1; m <= 12; ++m)
            sheets.append({sheet++, c, m, 1, 30, 30000.0 + i % 13 * 101.25 + m, 21000.0 + m, 1});
    }
    qx::DbStatus st;
    bool ok = cn->insertRows(QStringLiteral("INSERT INTO PRS_Isci01 ( Kodu, [Adı], [Soyadı], [Giriş Tarihi] ) VALUES ( ?, ?, ?, ? )"),
                             cards, &st)
              && cn->insertRows(QStringLiteral("INSERT INTO PRS_Isci02 ( Kodu, [TC Kimlik No] ) VALUES ( ?, ? )"), ids, &st)
              && cn->insertRows(QStringLiteral("INSERT INTO PRS_Isci04 ( Kodu, [Departman] ) VALUES ( ?, ? )"), depts, &st)
              && cn->insertRows(QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay], [Puantaj No], "
                                               "[SSK Gün], [Brüt Kazanç], [Net Ücret], [Sigorta Kolu] ) "
                                               "VALUES ( ?, ?, ?, ?, ?, ?, ?, ? )"),
                                sheets, &st);
    if (!ok || !benchsupport::finish(cn, engine)) {
        std::fprintf(stderr, "register data: %s\n", qPrintable(st.message));
        return false;
    }
    auto data = std::make_unique<MdlPersonel::PrsBordroData>();
    QString why;
    data->setPupYear(2024);
    data->setPupMonths({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    data->setPupPrsKod(QStringLiteral("P00001"));
    if (!data->puInit(2, false, &why) || !data->puStart(cn, nullptr, &why)) {
        std::fprintf(stderr, "register: %s\n", qPrintable(why));
        return false;
    }
    gCn[engine] = cn;
    gData[engine] = std::move(data);
    gState[engine] = 1;
    return true;
}

double bordroRows(const qx::DbConnectionPtr &temp, const char *table)
{
    return ServiceDb::value(temp, QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table)).toDouble();
}

void BM_PrsBordroRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!benchsupport::ready(state, prepareEngine(engine)))
        return;
    MdlPersonel::PrsBordroData &d = *gData[engine];
    QString sql;
    qx::DbStatus st;
    const QString select = d.placeholders(QStringLiteral("SELECT ") + d.fieldList() + QStringLiteral(" FROM ") + d.join());
    if (!d.temp()->rewrite(select, &sql, &st)) {
        state.SkipWithError(qPrintable(st.message));
        return;
    }
    benchsupport::Raw raw(d.temp(), engine);
    if (!raw.ok()) {
        state.SkipWithError(raw.error().c_str());
        return;
    }
    const std::string create = "CREATE TABLE \"BordroRaw\" AS " + sql.toStdString();
    std::fprintf(stderr, "plan:\n%s\n", raw.plan(sql.toStdString()).c_str());
    benchsupport::resetPeak();
    benchsupport::PeakWatch watch;
    for (auto _ : state) {
        if (!raw.run("DROP TABLE IF EXISTS \"BordroRaw\"") || !raw.run(create)) {
            state.SkipWithError(raw.error().c_str());
            return;
        }
    }
    gRawRows[engine] = raw.scalar("SELECT COUNT(*) FROM \"BordroRaw\"");
    (void)raw.run("DROP TABLE IF EXISTS \"BordroRaw\"");
    state.counters["rows"] = gRawRows[engine];
    watch.count(state);
}

void BM_PrsBordro(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!benchsupport::ready(state, prepareEngine(engine)))
        return;
    MdlPersonel::PrsBordroData &d = *gData[engine];
    benchsupport::resetPeak();
    benchsupport::PeakWatch watch;
    for (auto _ : state) {
        QString why;
        if (!d.rebuild(&why)) {
            state.SkipWithError(qPrintable(why));
            return;
        }
    }
    const double rows = bordroRows(d.temp(), "Bordro");
    state.counters["rows"] = rows;
    watch.count(state);
    (void)benchsupport::sameFigures(state, rows, gRawRows[engine], "register rows");
}

}  // namespace

BENCHMARK(BM_PrsBordroRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PrsBordro)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    return benchsupport::run<QCoreApplication>(argc, argv, [] {
        for (auto &d : gData)
            d.reset();
        for (auto &c : gCn)
            c.reset();
    });
}
