// The employee list's delete of 500 employees of an employer of 5,000, each
// with its four card rows, a relative, twelve timesheets and twelve monthly
// defaults, on either engine; in one run:
//
// BM_PrsPersonelSil/<engine>: the list's delete as "Sil" runs it
// (MdlPersonel::puPersonelSilListe: every employee in a unit of its own, the
// seven DELETEs bound through the data layer).
// BM_PrsPersonelSilRaw/<engine>: the same seven DELETEs of each employee in a
// transaction of their own on sqlite3 or libpq (PostgreSQL: one pipeline a
// unit; plan: each table's rows found through its code index or key).
//
// Only the deletes are timed; the 500 employees are written back between
// iterations. Both sides leave the same rows (the figure). Arg 0 SQLite,
// 1 PostgreSQL. Run by hand: build/bench/prs/quxor_bench_prs_sil
#include "bench/support/BenchSupport.h"

#include "prs/core/MdlPersonel_SicilListe.h"

#include "common/helpers/QxCore.h"
#include "common/services/ServiceDb.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>

#include <benchmark/benchmark.h>

#include <string>

namespace {

const int kEmployees = benchsupport::envCount("QUXOR_BENCH_PRS_SIL_EMPLOYEES", 5000);
const int kDeleted = 500;

int gState[2];
qx::DbConnectionPtr gCn[2];
QString gPath[2];
double gRaw[2], gRawLeft[2];

QString code(int i) { return QStringLiteral("D%1").arg(i + 1, 5, 10, QLatin1Char('0')); }

// The rows of employees [from, to) of every kind.
bool writeEmployees(const qx::DbConnectionPtr &cn, int from, int to, QString *error)
{
    QList<QVariantList> cards, codes, family, sheets, defaults;
    for (int i = from; i < to; ++i) {
        const QString c = code(i);
        cards.append({c, QStringLiteral("Ad %1").arg(i), qx::dayNumber(QDate(2020, 1, 1))});
        codes.append({c});
        family.append({100000 + i, c, QStringLiteral("Yakın %1").arg(i)});
        for (int m = 1; m <= 12; ++m) {
            sheets.append({i * 12 + m, c, m});
            defaults.append({c, m});
        }
    }
    qx::DbStatus st;
    const bool ok =
        cn->insertRows(QStringLiteral("INSERT INTO PRS_Isci01 ( Kodu, [Adı], [Giriş Tarihi] ) VALUES ( ?, ?, ? )"), cards, &st)
        && cn->insertRows(QStringLiteral("INSERT INTO PRS_Isci02 ( Kodu ) VALUES ( ? )"), codes, &st)
        && cn->insertRows(QStringLiteral("INSERT INTO PRS_Isci03 ( Kodu ) VALUES ( ? )"), codes, &st)
        && cn->insertRows(QStringLiteral("INSERT INTO PRS_Isci04 ( Kodu ) VALUES ( ? )"), codes, &st)
        && cn->insertRows(QStringLiteral("INSERT INTO PRS_Personel_Aile ( RowID, PrsKodu, [Adı] ) VALUES ( ?, ?, ? )"), family, &st)
        && cn->insertRows(QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay] ) VALUES ( ?, ?, ? )"), sheets, &st)
        && cn->insertRows(QStringLiteral("INSERT INTO PRS_PuanDef ( Kodu, Ay, fld_00_puanNoæ ) VALUES ( ?, ?, 1 )"), defaults, &st);
    if (!ok && error)
        *error = st.message;
    return ok;
}

bool prepareEngine(int engine)
{
    if (gState[engine])
        return gState[engine] == 1;
    gState[engine] = 2;
    const qx::DbConnectionPtr cn = benchsupport::openYear(engine, QStringLiteral("qxprssil"), QStringLiteral("PRSSIL"), 4);
    if (!cn)
        return false;
    QString why;
    if (!writeEmployees(cn, 0, kEmployees, &why) || !benchsupport::finish(cn, engine)) {
        std::fprintf(stderr, "delete data: %s\n", qPrintable(why));
        return false;
    }
    gCn[engine] = cn;
    gPath[engine] = cn->path();
    gState[engine] = 1;
    return true;
}

qx::DbConnectionPtr openEngine(benchmark::State &state, int engine)
{
    return benchsupport::openCurrent(state, prepareEngine(engine), engine, gPath[engine], &gCn[engine]);
}

// Every row of the seven kinds left in the file.
double rowsLeft(const qx::DbConnectionPtr &cn)
{
    double n = 0;
    for (const char *t : {"PRS_Isci01", "PRS_Isci02", "PRS_Isci03", "PRS_Isci04", "PRS_Personel_Aile", "PRS_Puantaj", "PRS_PuanDef"})
        n += ServiceDb::value(cn, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(t))).toDouble();
    return n;
}

std::vector<std::string> rawDeletes(const QString &c)
{
    const std::string k = c.toStdString();
    return {"DELETE FROM \"PRS_Isci01\" WHERE \"Kodu\" = '" + k + "'",
            "DELETE FROM \"PRS_Isci02\" WHERE \"Kodu\" = '" + k + "'",
            "DELETE FROM \"PRS_Isci03\" WHERE \"Kodu\" = '" + k + "'",
            "DELETE FROM \"PRS_Isci04\" WHERE \"Kodu\" = '" + k + "'",
            "DELETE FROM \"PRS_Personel_Aile\" WHERE \"PrsKodu\" = '" + k + "'",
            "DELETE FROM \"PRS_Puantaj\" WHERE \"Personel Kodu\" = '" + k + "'",
            "DELETE FROM \"PRS_PuanDef\" WHERE \"Kodu\" = '" + k + "'"};
}

void BM_PrsPersonelSilRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = openEngine(state, engine);
    if (!cn)
        return;
    benchsupport::Raw raw(cn, engine);
    if (!raw.ok()) {
        state.SkipWithError(raw.error().c_str());
        return;
    }
    std::fprintf(stderr, "plan:\n%s\n", raw.plan(rawDeletes(code(0)).at(5)).c_str());
    qint64 ns = 0;
    double left = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        for (int i = 0; i < kDeleted; ++i)
            if (!raw.pipeline(rawDeletes(code(i)))) {
                state.SkipWithError(raw.error().c_str());
                return;
            }
        ns += t.nsecsElapsed();
        left = rowsLeft(cn);
        QString why;
        if (!writeEmployees(cn, 0, kDeleted, &why)) {
            state.SkipWithError(qPrintable(why));
            return;
        }
    }
    gRaw[engine] = double(ns) / 1e9 / double(state.iterations());
    gRawLeft[engine] = left;
    state.counters["employees"] = kDeleted;
}

void BM_PrsPersonelSil(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = openEngine(state, engine);
    if (!cn)
        return;
    QStringList codes;
    for (int i = 0; i < kDeleted; ++i)
        codes << code(i);
    benchsupport::PeakWatch peak;
    qint64 ns = 0;
    double left = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        QString why;
        int deleted = 0;
        t.start();
        const bool ok = MdlPersonel::puPersonelSilListe(cn, codes, &deleted, &why);
        ns += t.nsecsElapsed();
        if (!ok) {
            state.SkipWithError(qPrintable(why));
            return;
        }
        left = rowsLeft(cn);
        if (!writeEmployees(cn, 0, kDeleted, &why)) {
            state.SkipWithError(qPrintable(why));
            return;
        }
    }
    peak.count(state);
    state.counters["employees"] = kDeleted;
    if (!benchsupport::sameFigures(state, left, gRawLeft[engine], "the rows left"))
        return;
    benchsupport::countRatio(state, ns, gRaw[engine]);
}

}  // namespace

BENCHMARK(BM_PrsPersonelSilRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PrsPersonelSil)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    return benchsupport::run<QCoreApplication>(argc, argv, [] {
        for (auto &c : gCn)
            c.reset();
    });
}
