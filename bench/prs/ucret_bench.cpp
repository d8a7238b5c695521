// The general parameters' gross-wage update of the employee cards over the
// employers of a parameter set, on either engine; in one run:
//
// BM_PrsUcretGuncelle/<engine>: "Personel Kartlarını Güncelle" after its
// two questions (answered): MdlPersonel::prIsciKartGuncelle2 over 20
// employers of 500 employees, every employee with 12 gross monthly defaults,
// half of them at the premium floor: the employer list read, each
// employer's year file opened, its parameter set checked, its defaults of
// the range read and the floor's rows moved to the new floor, one unit of
// work an employer. The floor goes from one figure to the other and back,
// so every run moves 60,000 rows.
// BM_PrsUcretGuncelleRaw/<engine>: the same rows moved through the engine's
// own library: on each employer's year one UPDATE of the range's gross
// defaults at the old floor, in a transaction (plan: one scan of the
// defaults).
//
// Data: QUXOR_BENCH_PRS_UCRET_EMPLOYERS employers (default 20) of
// QUXOR_BENCH_PRS_UCRET_EMPLOYEES employees (default 500). Arg 0 SQLite, 1
// PostgreSQL; both sides leave the same number of rows at the floor. Run by
// hand: build/bench/prs/quxor_bench_prs_ucret
#include "bench/support/BenchSupport.h"

#include "prs/core/MdlPersonel_Parametre.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_TaxpayerList.h"
#include "common/services/ServiceDb.h"
#include "testing/fixtures/DataRootBuilder.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

const int kEmployers = benchsupport::envCount("QUXOR_BENCH_PRS_UCRET_EMPLOYERS", 20);
const int kEmployees = benchsupport::envCount("QUXOR_BENCH_PRS_UCRET_EMPLOYEES", 500);
const double kFloor[2] = {20002.5, 22502.81};

int gState[2];
qx::DbConnectionPtr gCn[2];
QString gPath[2];
QStringList gFiles[2];  // every employer's year file
bool gAtFirst[2] = {true, true};  // the floor rows stand at kFloor[0]
double gRawSeconds[2], gRawAtFloor[2];

QString employer(int e) { return QStringLiteral("ISV%1").arg(e + 1, 2, 10, QLatin1Char('0')); }

bool fill(const qx::DbConnectionPtr &cn, qx::DbStatus *st)
{
    QList<QVariantList> cards;
    QList<QVariantList> defaults;
    for (int i = 0; i < kEmployees; ++i) {
        const QString c = QStringLiteral("P%1").arg(i + 1, 5, 10, QLatin1Char('0'));
        cards.append({c, QStringLiteral("Ad %1").arg(i)});
        for (int m = 1; m <= 12; ++m)
            defaults.append({c, m, 1, 2, 4, i % 2 == 0 ? kFloor[0] : 30000.0 + i % 9});
    }
    return cn->insertRows(QStringLiteral("INSERT INTO PRS_Isci01 ( Kodu, [Adı] ) VALUES ( ?, ? )"), cards, st) &&
           cn->insertRows(QStringLiteral("INSERT INTO PRS_PuanDef ( Kodu, Ay, fld_00_puanNoæ, [Net_Brüt], [Ücret Tipi], "
                                         "[Birim Ücret] ) VALUES ( ?, ?, ?, ?, ?, ? )"),
                          defaults, st) &&
           cn->exec(QStringLiteral("INSERT INTO PRS_Firma ( [Adı], [Soyadı], [Parametre Kodu] ) VALUES ( 'İŞVEREN', 'LTD', 'GENEL' )"),
                    {}, st);
}

bool prepareEngine(int engine)
{
    if (gState[engine])
        return gState[engine] == 1;
    gState[engine] = 2;
    const qx::DbConnectionPtr cn = benchsupport::openYear(engine, QStringLiteral("qxprsucret"), employer(0), 4);
    if (!cn)
        return false;
    qx::DbStatus st;
    if (!fill(cn, &st) || !benchsupport::finish(cn, engine)) {
        std::fprintf(stderr, "wage update data: %s\n", qPrintable(st.message));
        return false;
    }
    // The other employers of the root, each with the same year.
    QList<quxor::testing::DataRootBuilder::Taxpayer> others;
    for (int e = 1; e < kEmployers; ++e)
        others.append({4, employer(e), 2024});
    QString why;
    if (!quxor::testing::DataRootBuilder::build(benchsupport::engineRoot(engine), others, &why)) {
        std::fprintf(stderr, "wage update employers: %s\n", qPrintable(why));
        return false;
    }
    gFiles[engine] = {cn->path()};
    for (const auto &t : others) {
        const QString file = quxor::testing::DataRootBuilder::yearFile(benchsupport::engineRoot(engine), t);
        const qx::DbConnectionPtr y = benchsupport::reopen(engine, file);
        if (!y || !y->begin(&st) || !fill(y, &st) || !benchsupport::finish(y, engine)) {
            std::fprintf(stderr, "wage update employer %s: %s\n", qPrintable(t.kayitBolumu), qPrintable(st.message));
            return false;
        }
        gFiles[engine] << file;
    }
    MdlQuxorGenel::MKLProcess(4, 0, 1);
    gCn[engine] = cn;
    gPath[engine] = cn->path();
    gState[engine] = 1;
    return true;
}

// The engine's root made current (the employer list and the year files
// the update reads are the engine's).
qx::DbConnectionPtr openEngine(benchmark::State &state, int engine)
{
    const qx::DbConnectionPtr cn = benchsupport::openCurrent(state, prepareEngine(engine), engine, gPath[engine], &gCn[engine]);
    if (cn)
        mdlQuxorDB::puDataRootSet(benchsupport::engineRoot(engine));
    return cn;
}

// The rows at the floor the next run starts from, over every employer.
double atFloor(int engine, double floor)
{
    double n = 0;
    for (const QString &f : gFiles[engine]) {
        const qx::DbConnectionPtr y = benchsupport::reopen(engine, f);
        n += y ? ServiceDb::value(y, QStringLiteral("SELECT COUNT(*) FROM PRS_PuanDef WHERE [Birim Ücret] = ?"), {floor}, 0).toDouble() : 0;
    }
    return n;
}

void BM_PrsUcretGuncelleRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!openEngine(state, engine))
        return;
    std::vector<std::unique_ptr<benchsupport::Raw>> raws;
    for (const QString &f : gFiles[engine]) {
        raws.push_back(std::make_unique<benchsupport::Raw>(benchsupport::reopen(engine, f), engine));
        if (!raws.back()->ok()) {
            state.SkipWithError(raws.back()->error().c_str());
            return;
        }
    }
    const auto update = [](double from, double to) {
        return "UPDATE \"PRS_PuanDef\" SET \"Birim Ücret\" = " + QByteArray::number(to, 'g', 17).toStdString() +
               " WHERE \"Net_Brüt\" = 2 AND \"Ay\" BETWEEN 1 AND 12 AND \"fld_00_puanNoæ\" = 1 AND \"Birim Ücret\" = " +
               QByteArray::number(from, 'g', 17).toStdString();
    };
    std::fprintf(stderr, "plan:\n%s\n", raws.front()->plan(update(kFloor[0], kFloor[1])).c_str());
    qint64 ns = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        const bool first = gAtFirst[engine];
        const std::string sql = update(kFloor[first ? 0 : 1], kFloor[first ? 1 : 0]);
        t.start();
        for (auto &raw : raws)
            if (!raw->pipeline({sql})) {
                state.SkipWithError(raw->error().c_str());
                return;
            }
        ns += t.nsecsElapsed();
        gAtFirst[engine] = !first;
    }
    raws.clear();
    gRawAtFloor[engine] = atFloor(engine, kFloor[gAtFirst[engine] ? 0 : 1]);
    gRawSeconds[engine] = double(ns) / 1e9 / double(state.iterations());
    state.counters["employers"] = kEmployers;
}

void BM_PrsUcretGuncelle(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!openEngine(state, engine))
        return;
    benchsupport::PeakWatch peak;
    qint64 ns = 0;
    int moved = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        const bool first = gAtFirst[engine];
        MdlPersonel::KartGuncelle in;
        in.code = QStringLiteral("GENEL");
        in.puanNo = 1;
        in.first = qx::dayNumber(QDate(2024, 1, 1));
        in.last = qx::dayNumber(QDate(2024, 12, 31));
        in.year = 2024;
        in.taban = true;
        in.taban0 = kFloor[first ? 0 : 1];
        in.taban1 = kFloor[first ? 1 : 0];
        qx::ScriptedMessages box;  // the two questions: Yes, then No to the cancel
        box.answer(qx::ResYes);
        box.answer(qx::ResNo);
        QStringList notes;
        t.start();
        const bool ok = MdlPersonel::prIsciKartGuncelle2(in, {}, &notes, &moved);
        ns += t.nsecsElapsed();
        if (!ok || !notes.isEmpty()) {
            state.SkipWithError(notes.isEmpty() ? "the update stopped" : qPrintable(notes.join(u' ')));
            return;
        }
        gAtFirst[engine] = !first;
    }
    peak.count(state);
    state.counters["employers"] = kEmployers;
    const double expected = double(kEmployers) * ((kEmployees + 1) / 2) * 12;
    if (!benchsupport::sameFigures(state, moved, expected, "the rows moved") ||
        !benchsupport::sameFigures(state, atFloor(engine, kFloor[gAtFirst[engine] ? 0 : 1]), gRawAtFloor[engine],
                                   "the rows at the floor"))
        return;
    benchsupport::countRatio(state, ns, gRawSeconds[engine]);
}

}  // namespace

BENCHMARK(BM_PrsUcretGuncelleRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PrsUcretGuncelle)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    return benchsupport::run<QCoreApplication>(argc, argv, [] {
        for (auto &c : gCn)
            c.reset();
    });
}
