// The month's timesheets of 2,000 employees from a time clock's text file,
// on either engine; in one run:
//
// BM_PrsPdks/<engine>: "P.D.K.S. Puantajlama" from the chosen file to the
// stored rows: the definition read, the file staged in its temporary
// database and checked against the period's employees, then March's first
// timesheets deleted and each employee prepared from the staged values,
// calculated and stored in its own unit (ClsPdks::PdksStart, PdksProcess).
// BM_PrsPdksDirect/<engine>: the same rows prepared, calculated and stored
// from the same values without the import: the same deletion and units,
// each row prepared from the monthly defaults (mode 0) with the file's days
// and overtime set on it.
//
// Both sides give the same figure (the month's net pay). Arg 0 SQLite, 1
// PostgreSQL. Run by hand: build/bench/prs/quxor_bench_prs_pdks
#include "bench/support/BenchSupport.h"

#include "prs/core/ClsPdks.h"
#include "prs/core/MdlPersonel_Hesap.h"
#include "prs/core/MdlPersonel_PuanHazirla.h"
#include "prs/core/MdlPersonel_Puantaj.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/ServiceDb.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>

#include <benchmark/benchmark.h>

namespace {

// Two routes to the same March rows are timed on a year database that is built once per engine.
// Each benchmark goes through openEngine, which runs prepareEngine on first use, then sets the
// March window and loops. The code, days and overtime helpers feed both the text file and the
// direct route, so the two sides work from equal values. The direct benchmark leaves its time and
// net sum in globals that the import benchmark reads afterwards, so for each engine it has to run
// first.
const int kEmployees = benchsupport::envCount("QUXOR_BENCH_PRS_PDKS_EMPLOYEES", 2000);

// 0 is not tried yet, 1 ready, 2 failed or still being prepared; a failed engine is not tried
// again.
int gState[2];
qx::DbConnectionPtr gCn[2];
// One file serves both engines: its text depends only on the employee index, so the second engine
// rewrites the same content.
QString gPath[2], gFile;
// Seconds per iteration and March net sum of the direct route; both stay 0 until it has finished
// on that engine.
double gDirect[2], gDirectNet[2];

QString code(int i) { return QStringLiteral("P%1").arg(i + 1, 5, 10, QLatin1Char('0')); }
// Runs from 18 to 29, below March's 31 days: employee 11 gets 29, employee 12 starts again at 18.
int days(int i) { return 18 + i % 12; }
// Halves from 0 to 4 are exact in binary, so the file's decimal text gives back the very number
// the direct route uses.
double overtime(int i) { return double(i % 9) * 0.5; }

double day(int m, int d) { return double(qx::dayNumber(QDate(2024, m, d))); }

// Changes the process-wide period in place, so both benchmarks set it before their loops.
void march()
{
    auto &w = MdlQuxorGenel::MinMaxDate();
    w.month = 3;
    w.minDate = qint32(day(3, 1));
    w.maxDate = qint32(day(3, 31));
}

bool prepareEngine(int engine)
{
    if (gState[engine])
        return gState[engine] == 1;
    // Marked failed in advance, so every early return below leaves the engine unusable without
    // setting it itself.
    gState[engine] = 2;
    const qx::DbConnectionPtr cn = benchsupport::openYear(engine, QStringLiteral("qxprspdks"), QStringLiteral("PRSPDKS"), 4);
    if (!cn)
        return false;
    QList<QVariantList> cards, plain, defaults;
    QByteArray text;
    for (int i = 0; i < kEmployees; ++i) {
        const QString c = code(i);
        // 2 January 2024 less 365 days is 2 January 2023, so everyone is already employed in
        // March.
        cards.append({c, QStringLiteral("Ad %1").arg(i), QStringLiteral("Soyad %1").arg(i), day(1, 2) - 365});
        plain.append({c});
        defaults.append({c, 25000.0 + (i % 17) * 1000});
        // Employee 3 becomes "P00004;21;1,5": semicolons between the fields and a decimal comma.
        // The field definition stored below describes this layout, so the two change together.
        text += c.toLatin1() + ';' + QByteArray::number(days(i)) + ';' + QByteArray::number(overtime(i)).replace('.', ',') + "\r\n";
    }
    qx::DbStatus st;
    bool ok = cn->insertRows(QStringLiteral("INSERT INTO PRS_Isci01 ( Kodu, [Adı], [Soyadı], [Giriş Tarihi], [Meslek Kodu (İşkur)], "
                                            "[Kazanç Hesaplama Tipi] ) VALUES ( ?, ?, ?, ?, 11001, 1 )"),
                             cards, &st);
    // The && chain stops at the first failed insert, which keeps that insert's message in st.
    for (const char *t : {"PRS_Isci02", "PRS_Isci03", "PRS_Isci04"})
        ok = ok && cn->insertRows(QStringLiteral("INSERT INTO %1 ( Kodu ) VALUES ( ? )").arg(QString::fromLatin1(t)), plain, &st);
    ok = ok
         && cn->insertRows(QStringLiteral("INSERT INTO PRS_PuanDef ( Kodu, Ay, fld_00_puanNoæ, [Sigorta Kolu], [Birim Ücret], "
                                          "[Ücret Tipi], [Gün] ) VALUES ( ?, 3, 1, '1', ?, 4, 30 )"),
                           defaults, &st)
         && cn->exec(QStringLiteral("INSERT INTO PRS_Firma ( [Adı], [Soyadı], [Parametre Kodu], [İş Kazaları], "
                                    "[Faaliyet Kodu(NACE Kodu)], [İşe Başlama Tarihi] ) VALUES ( 'BÜYÜK', 'LTD', 'GENEL', 2, '25', ? )"),
                     {day(1, 1) - 3650}, &st);
    if (!ok || !benchsupport::finish(cn, engine) || mdlQuxorDB::prPrsROquery(cn) != 0) {
        std::fprintf(stderr, "pdks bench: %s\n", qPrintable(st.message));
        return false;
    }
    // The bench's own figures of March 2024 (the shipped range carries none).
    const qx::DbConnectionPtr prs = mdlQuxorDB::puCn_ado(9);
    // The same day is bound twice to pick the parameter range that contains 1 March.
    if (!prs || !prs->exec(QStringLiteral("UPDATE PRS_ParametreDetay SET [Asgari Ücret] = 20002.5, [SSK Taban] = 20002.5, "
                                          "[SSK Tavan] = 150018.75 WHERE ( ParametreKodu = 'GENEL' ) AND ( [İlk Tarih] <= ? ) "
                                          "AND ( [Son Tarih] >= ? )"),
                           {day(3, 1), day(3, 1)}, &st)) {
        std::fprintf(stderr, "pdks bench parameters: %s\n", prs ? qPrintable(st.message) : "no payroll common file");
        return false;
    }
    bool written = false;
    (void)MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, QStringLiteral("PDKS"), QStringLiteral("FIELDS"),
                                  MdlQuxorGenel::PrmTaxpayerYear, QStringLiteral("Kodu©1©203|000©1®001©2®007©3"), ServiceDb::DbRef(),
                                  &written);
    gFile = benchsupport::tempPath(QStringLiteral("pdks-mart.txt"));
    QFile f(gFile);
    // A short write counts as a failure too, since a cut file would hold fewer employees.
    if (!written || !f.open(QIODevice::WriteOnly) || f.write(text) != text.size()) {
        std::fprintf(stderr, "pdks bench: the definition or the file was not written\n");
        return false;
    }
    // Closing flushes QFile's buffer, so the import finds the whole text on disk.
    f.close();
    bool firmOk = false;
    // Read only after the PRS_Firma row was inserted above, as these values come from it.
    auto firm = MdlQuxorGenel::gFirmaBilgiEx(ServiceDb::DbRef(cn), &firmOk);
    if (!firmOk || !firm)
        return false;
    MdlQuxorGenel::setFirmValues(firm);
    gCn[engine] = cn;
    gPath[engine] = cn->path();
    gState[engine] = 1;
    return true;
}

qx::DbConnectionPtr openEngine(benchmark::State &state, int engine)
{
    return benchsupport::openCurrent(state, prepareEngine(engine), engine, gPath[engine], &gCn[engine]);
}

// Uses the same month and number filter as the deletion in direct(); with no rows the sum is NULL
// and comes out as 0.
double netOfMarch(const qx::DbConnectionPtr &cn)
{
    return ServiceDb::value(cn, QStringLiteral("SELECT SUM([Net Ücret]) FROM PRS_Puantaj WHERE ( [Ait Olduğu Ay] = 3 ) AND "
                                               "( [Puantaj No] = 1 )"))
        .toDouble();
}

// The import's rebuild without the import: false with the reason.
bool direct(const qx::DbConnectionPtr &cn, QString *why)
{
    // The outer unit spans the deletion and all employees, with one inner unit for each employee.
    // Deleting first lets every iteration start from the same state.
    ServiceDb::Transaction outer(cn);
    if (!outer.isActive() ||
        !ServiceDb::exec(cn, QStringLiteral("DELETE FROM PRS_Puantaj WHERE ( [Ait Olduğu Ay] = 3 ) AND ( [Puantaj No] = 1 )"), {}, why))
        return false;
    for (int i = 0; i < kEmployees; ++i) {
        ServiceDb::Transaction inner(cn);
        // Both are new for each employee, so no value or opened record carries over from the
        // previous one.
        MdlPersonel::Record row;
        MdlPersonel::HesapKayitlari records;
        if (!inner.isActive() || !MdlPersonel::puPuanRsHazirla_bln(code(i), 0, false, &row, 1, cn, 0, {}, nullptr, why))
            return false;
        // Clears the other day and overtime fields the defaults may have filled, leaving just the
        // file's two values to count; otherwise the net pay could differ from the import's.
        for (const char *zero : {"Hafta Tatil Gün", "Genel Tatil Gün", "Yıllık İzin Gün", "Ücretli İzin Gün", "Ücretsiz İzin Gün",
                                 "Mesai Hafta Tatil", "Mesai Genel Tatil", "Mesai Yıllık İzin", "Mesai Ücretli İzin"})
            row.insert(QString::fromUtf8(zero), 0);
        row.insert(QStringLiteral("Normal Gün"), days(i));
        row.insert(QStringLiteral("Mesai Normal"), overtime(i));
        // Calculated, stored, then committed: a failure at one step skips the rest and ends the
        // whole run.
        if (!MdlPersonel::puPuanRsIsle_bln(row, 0, records, cn, nullptr, why) || !MdlPersonel::puPuantajKaydet(cn, row, why) ||
            !inner.commit())
            return false;
    }
    return outer.commit();
}

void BM_PrsPdksDirect(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = openEngine(state, engine);
    if (!cn)
        return;
    march();
    qint64 ns = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        QString why;
        t.start();
        const bool ok = direct(cn, &why);
        ns += t.nsecsElapsed();
        if (!ok) {
            state.SkipWithError(qPrintable(QStringLiteral("the rows were not built: ") + why));
            return;
        }
    }
    // Nanoseconds to seconds per iteration: 6e9 ns over 3 iterations gives 2.0.
    gDirect[engine] = double(ns) / 1e9 / double(state.iterations());
    gDirectNet[engine] = netOfMarch(cn);
    state.counters["employees"] = kEmployees;
}

void BM_PrsPdks(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = openEngine(state, engine);
    if (!cn)
        return;
    march();
    benchsupport::PeakWatch peak;
    qint64 ns = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        // A new object for each iteration, so status, messages and built rows start afresh.
        MdlPersonel::ClsPdks pdks;
        // Errors are not displayed; the failure text below takes them from messages() instead.
        pdks.setErrorShow([](const QString &, const QStringList &) {});
        t.start();
        pdks.PdksStart(ServiceDb::DbRef(cn), day(3, 1), day(3, 31), 1);
        // A failed start skips the file and falls through to the status check below, which reports
        // it.
        if (pdks.PdksStatus() == 0) {
            pdks.PdksFileName(gFile);
            pdks.PdksProcess();
        }
        ns += t.nsecsElapsed();
        // The row count is checked besides the status, so an import that built only some employees
        // is not timed as a full one.
        if (pdks.PdksStatus() != 0 || pdks.built().size() != kEmployees) {
            state.SkipWithError(qPrintable(QStringLiteral("the import failed: ") + pdks.messageTitle() + u' ' +
                                           pdks.messages().join(u'\n')));
            return;
        }
    }
    peak.count(state);
    state.counters["employees"] = kEmployees;
    // Compared before the ratio is given, so differing net pay yields no ratio.
    if (!benchsupport::sameFigures(state, netOfMarch(cn), gDirectNet[engine], "the month's net pay"))
        return;
    benchsupport::countRatio(state, ns, gDirect[engine]);
}

}  // namespace

// Google Benchmark runs these in the order registered. One Arg per line keeps each engine's direct
// run just before its import; chaining both Args would put both direct runs first.
BENCHMARK(BM_PrsPdksDirect)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrsPdks)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrsPdksDirect)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrsPdks)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return benchsupport::run<QCoreApplication>(argc, argv, [] {
        // Releases the global connections here instead of leaving them to static destruction after
        // main returns.
        for (auto &c : gCn)
            c.reset();
    });
}
