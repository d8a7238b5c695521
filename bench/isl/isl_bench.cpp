// The business ledger's row writer on a run of many rows and its expense
// book opened on a year of rows, against the raw engine in one run.
//
// BM_IslRowsRaw/<engine>: the same income and expense rows (numbers given)
// appended in one transaction on the engine's own library: SQLite through
// two prepared INSERTs stepped row by row, PostgreSQL as one pipeline of
// INSERTs (one round trip). Plan: a plain append to each book's table.
// BM_IslRowsClsISL/<engine>: the rows written through ClsISL in one unit of
// work, each save a savepoint with its reserved number and its dates
// repaired, as a payroll run or a move writes them.
//
// BM_IslStore/<engine>: QUXOR_BENCH_ISL_STORE_ROWS expense rows (default
// 10,000) through the book's store path against BM_IslStoreRaw, the same
// rows appended raw.
//
// BM_IslStoreRow/<engine>: what the user waits for at each stored row, the
// store path with its own commit, over QUXOR_BENCH_ISL_ROW_ROWS rows (default
// 1,000), against BM_IslStoreRowRaw: each row as the fastest raw way stores
// one row for good, its INSERT committed on its own (SQLite: the prepared
// statement stepped in autocommit, the same rollback journal; PostgreSQL:
// one statement a round trip in autocommit).
//
// BM_IslBookRaw/<engine>: the expense book's statement over a year of
// QUXOR_BENCH_ISL_BOOK_ROWS rows (default 100,000; every column of
// ISL_Gider dated in the year but the opening row, ordered by date and
// number) stepped to its last row on the engine's own library. Plan: a scan
// of the date index's range (the whole year) with the rows in its order.
// BM_IslBookWindow/<engine>: the expense book opened on the whole year as
// the command opens it: built, its lists read, the rows bound into its
// grid, shown and its first page drawn with the computed columns.
//
// Data: QUXOR_BENCH_ISL_ROWS rows (default 50,000), half in each book, over
// the year. After each run (untimed) the rows go again. Arg 0 SQLite, 1
// PostgreSQL; "ratio" is the time over the raw time of the same engine
// measured just before. Run by hand: build/bench/isl/quxor_bench_isl
#include "bench/support/BenchSupport.h"
#include "bench/support/BenchWindow.h"

#include "isl/FrmIslDefter.h"
#include "isl/IslRun.h"

#include "common/data/DbStatements.h"
#include "common/data/DbUnitOfWork.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/ServiceDb.h"
#include "ui/grid/GridControl.h"
#include "isl/core/ClsISL.h"
#include "isl/core/IslDefter.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

namespace {

const int kRows = benchsupport::envCount("QUXOR_BENCH_ISL_ROWS", 50000);

int gState[2];
qx::DbConnectionPtr gCn[2];
QString gPath[2];
double gRaw[2];

double dayOf(int i) { return qx::dayNumber(QDate(2024, 1, 1).addDays(i % 366)); }

// An empty business-ledger year of 2024 with its firm row, left in its
// transaction for the caller's rows; null when it could not be made.
qx::DbConnectionPtr yearWithFirm(int engine, const QString &pgPrefix, const QString &code)
{
    const qx::DbConnectionPtr cn = benchsupport::openYear(engine, pgPrefix, code, 2);
    qx::DbStatus st;
    if (!cn || !cn->exec(QStringLiteral("INSERT INTO ISL_Firma ( [Adı], [Faaliyet Kodu], [İlk Tarih], [Son Tarih] ) VALUES "
                                        "( 'Bench', '471101', ?, ? )"),
                         {qx::dayNumber(QDate(2024, 1, 1)), qx::dayNumber(QDate(2024, 12, 31))}, &st))
        return {};
    return cn;
}

bool prepareEngine(int engine)
{
    if (gState[engine])
        return gState[engine] == 1;
    gState[engine] = 2;
    const qx::DbConnectionPtr cn = yearWithFirm(engine, QStringLiteral("qxislwrite"), QStringLiteral("ISLW"));
    if (!cn || !benchsupport::finish(cn, engine))
        return false;
    mdlQuxorDB::puYilSet(2024);
    gCn[engine] = cn;
    gPath[engine] = cn->path();
    gState[engine] = 1;
    return true;
}

bool clearBooks(const qx::DbConnectionPtr &cn)
{
    qx::DbStatus st;
    return cn->exec(QStringLiteral("DELETE FROM ISL_Gelir"), {}, &st) &&
           cn->exec(QStringLiteral("DELETE FROM ISL_Gider WHERE RowID > 0"), {}, &st);
}

// The engine's year for a benchmark, its connection kept for the end; null
// (the state skipped) when it could not be made.
qx::DbConnectionPtr openBooks(benchmark::State &state, int engine)
{
    const qx::DbConnectionPtr cn = benchsupport::openPrepared(state, prepareEngine(engine), engine, gPath[engine]);
    if (cn)
        gCn[engine] = cn;
    return cn;
}

// Times `pass` (the rows once; false with *error when it failed) for every
// iteration, the books emptied after each (untimed), with the peak memory
// from the first pass and the ratio to `rawSeconds` when the raw side ran.
// The seconds a pass, or -1 when a pass failed (the state skipped).
double timePasses(benchmark::State &state, const qx::DbConnectionPtr &cn, int rows, double rawSeconds,
                  const std::function<bool(QString *error)> &pass)
{
    benchsupport::PeakWatch peak;
    qint64 ns = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        QString error;
        t.start();
        const bool ok = pass(&error);
        ns += t.nsecsElapsed();
        if (!ok) {
            state.SkipWithError(qPrintable(error));
            return -1;
        }
        state.PauseTiming();
        if (!clearBooks(cn)) {
            state.SkipWithError("the books could not be emptied");
            return -1;
        }
        state.ResumeTiming();
    }
    peak.count(state);
    state.counters["rows"] = rows;
    benchsupport::countRatio(state, ns, rawSeconds);
    return double(ns) / 1e9 / double(state.iterations());
}

const char *kGelirInsert =
    "INSERT INTO \"ISL_Gelir\" ( \"RowID\", \"Kontrol\", \"Tarih\", \"Evrak No\", \"Açıklama\", \"FaaliyetKod1\", "
    "\"Diğer Gelirler\", \"Kdv Oran1\", \"Kdv Tutar1\", \"FaaliyetKod2\", \"Mal Satışları\", \"Kdv Oran2\", \"Kdv Tutar2\", "
    "\"Evrak Tipi\", \"Tevkifat\", \"Grup\", \"İstisnalar\", \"Kredi Kartı\", \"Kaynak Modül\", \"Evrak Türü\", \"Stok\" ) "
    "VALUES ( %1, -1, %2, 'S%1', 'Satış %1', '471101', 0, 0, 0, '471101', %3, 20, %4, 14, 0, 1, 0, 0, 100, 5, 0 )";
const char *kGiderInsert =
    "INSERT INTO \"ISL_Gider\" ( \"RowID\", \"Kontrol\", \"Tarih\", \"Evrak No\", \"Açıklama\", \"Giderler\", \"Kdv Oran1\", "
    "\"Kdv Tutar1\", \"Mal Alış\", \"Kdv Oran2\", \"Kdv Tutar2\", \"Evrak Tipi\", \"Kdv2\", \"Grup\", \"Stopaj\", "
    "\"Stopaj (Gelir Vergisi)\", \"Stopaj (Damga Vergisi)\", \"Kaynak Modül\", \"Stok\", \"KiraID\", \"Evrak Türü\" ) "
    "VALUES ( %1, -1, %2, 'A%1', 'Gider %1', %3, 20, %4, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 5 )";

std::string row(const char *pattern, int i)
{
    const double amount = 100.0 + i % 997;
    return QString::fromUtf8(pattern)
        .arg(i + 1)
        .arg(qint64(dayOf(i)))
        .arg(amount, 0, 'f', 2)
        .arg(amount * 0.2, 0, 'f', 2)
        .toStdString();
}

// The raw appends of `rows` rows (every second an expense row, or only
// expense rows, each committed on its own with `perRow`) timed; their
// seconds a pass, -1 when they failed.
double rawRows(benchmark::State &state, int rows, bool onlyExpenses, bool perRow = false)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = openBooks(state, engine);
    if (!cn)
        return -1;
    benchsupport::Raw raw(cn, engine);
    if (!raw.ok()) {
        state.SkipWithError(raw.error().c_str());
        return -1;
    }
    return timePasses(state, cn, rows, 0, [&](QString *error) {
        bool ok = true;
        if (!raw.pg()) {
            sqlite3 *db = raw.sqlite();
            sqlite3_stmt *gl = nullptr, *gd = nullptr;
            const std::string glSql = QString::fromUtf8(kGelirInsert)
                                          .replace(QStringLiteral("%1"), QStringLiteral("?1"))
                                          .replace(QStringLiteral("%2"), QStringLiteral("?2"))
                                          .replace(QStringLiteral("%3"), QStringLiteral("?3"))
                                          .replace(QStringLiteral("%4"), QStringLiteral("?4"))
                                          .replace(QStringLiteral("'S?1'"), QStringLiteral("'S' || ?1"))
                                          .replace(QStringLiteral("'Satış ?1'"), QStringLiteral("'Satış ' || ?1"))
                                          .toStdString();
            const std::string gdSql = QString::fromUtf8(kGiderInsert)
                                          .replace(QStringLiteral("%1"), QStringLiteral("?1"))
                                          .replace(QStringLiteral("%2"), QStringLiteral("?2"))
                                          .replace(QStringLiteral("%3"), QStringLiteral("?3"))
                                          .replace(QStringLiteral("%4"), QStringLiteral("?4"))
                                          .replace(QStringLiteral("'A?1'"), QStringLiteral("'A' || ?1"))
                                          .replace(QStringLiteral("'Gider ?1'"), QStringLiteral("'Gider ' || ?1"))
                                          .toStdString();
            ok = (perRow || sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK) &&
                 sqlite3_prepare_v2(db, glSql.c_str(), -1, &gl, nullptr) == SQLITE_OK &&
                 sqlite3_prepare_v2(db, gdSql.c_str(), -1, &gd, nullptr) == SQLITE_OK;
            for (int i = 0; ok && i < rows; ++i) {
                sqlite3_stmt *s = onlyExpenses || i % 2 ? gd : gl;
                const double amount = 100.0 + i % 997;
                sqlite3_bind_int(s, 1, i + 1);
                sqlite3_bind_double(s, 2, dayOf(i));
                sqlite3_bind_double(s, 3, amount);
                sqlite3_bind_double(s, 4, amount * 0.2);
                ok = sqlite3_step(s) == SQLITE_DONE;
                sqlite3_reset(s);
            }
            sqlite3_finalize(gl);
            sqlite3_finalize(gd);
            if (!perRow) {
                ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
                if (!ok)
                    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            }
        } else if (perRow) {
            for (int i = 0; ok && i < rows; ++i)
                ok = raw.run(row(onlyExpenses || i % 2 ? kGiderInsert : kGelirInsert, i));
        } else {
            std::vector<std::string> statements;
            statements.reserve(rows);
            for (int i = 0; i < rows; ++i)
                statements.push_back(row(onlyExpenses || i % 2 ? kGiderInsert : kGelirInsert, i));
            ok = raw.pipeline(statements);
        }
        if (!ok)
            *error = QStringLiteral("the raw inserts failed");
        return ok;
    });
}

void BM_IslRowsRaw(benchmark::State &state) { gRaw[state.range(0)] = rawRows(state, kRows, false); }

void BM_IslRowsClsISL(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = openBooks(state, engine);
    if (!cn)
        return;
    (void)timePasses(state, cn, kRows, gRaw[engine], [&](QString *error) {
        qx::DbUnitOfWork unit(cn);
        qx::DbStatus st;
        bool ok = unit.begin(&st);
        ClsISL w;
        w.setCN(cn);
        for (int i = 0; ok && i < kRows; ++i) {
            const double amount = 100.0 + i % 997;
            const QDate d = QDate(2024, 1, 1).addDays(i % 366);
            if (i % 2) {
                w.setGD_Tarih(d);
                w.setGD_No(QStringLiteral("A%1").arg(i + 1));
                w.setGD_Ack(QStringLiteral("Gider %1").arg(i + 1));
                w.setGD_Tutar1(amount);
                w.setGD_Oran1(20);
                w.setGD_Kdv1(amount * 0.2);
                ok = w.GD_Save(0, false) > 0;
            } else {
                w.setGL_Tarih(d);
                w.setGL_No(QStringLiteral("S%1").arg(i + 1));
                w.setGL_Ack(QStringLiteral("Satış %1").arg(i + 1));
                w.setGL_Tutar2(amount);
                w.setGL_Oran2(20);
                w.setGL_Kdv2(amount * 0.2);
                ok = w.GL_Save(0, false) > 0;
            }
        }
        ok = ok && unit.commit(&st);
        if (!ok)
            *error = w.lastStatus().message + st.message;
        return ok;
    });
}

const int kStoreRows = benchsupport::envCount("QUXOR_BENCH_ISL_STORE_ROWS", 10000);
double gStoreRaw[2];

// `rows` expense rows through the book's store path, each its own unit of
// work as the window stores a typed row.
bool storeRows(const qx::DbConnectionPtr &cn, int rows, const QList<bool> &ticks, QString *error)
{
    qx::DbStatus st;
    for (int i = 0; i < rows; ++i) {
        const double amount = 100.0 + i % 997;
        IslDefter::Satir row{{QStringLiteral("Tarih"), dayOf(i)}, {QStringLiteral("Evrak No"), QStringLiteral("A%1").arg(i + 1)},
                             {QStringLiteral("Açıklama"), QStringLiteral("Gider %1").arg(i + 1)},
                             {QStringLiteral("Giderler"), amount}, {QStringLiteral("Kdv Oran1"), 20},
                             {QStringLiteral("Kdv Tutar1"), amount * 0.2}, {QStringLiteral("Grup"), 1}};
        if (IslDefter::satirKaydet(cn, IslDefter::Gider, row, ticks, [] { return true; }, &st) != IslDefter::Sonuc::Kaydedildi) {
            *error = st.message;
            return false;
        }
    }
    return true;
}

// BM_IslStoreRaw/<engine>: 10,000 expense rows appended raw, as above.
void BM_IslStoreRaw(benchmark::State &state) { gStoreRaw[state.range(0)] = rawRows(state, kStoreRows, true); }

// BM_IslStore/<engine>: the same rows through the book's store path, as the
// expense book stores a typed row: the group application (group read), the
// duplicate check on the default criteria, the number, each row its own
// unit of work.
void BM_IslStore(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = openBooks(state, engine);
    if (!cn)
        return;
    const QList<bool> ticks = IslDefter::ciftKayitVarsayilan();
    (void)timePasses(state, cn, kStoreRows, gStoreRaw[engine],
                     [&](QString *error) { return storeRows(cn, kStoreRows, ticks, error); });
}

const int kRowRows = benchsupport::envCount("QUXOR_BENCH_ISL_ROW_ROWS", 1000);
double gRowRaw[2];

void BM_IslStoreRowRaw(benchmark::State &state) { gRowRaw[state.range(0)] = rawRows(state, kRowRows, true, true); }

void BM_IslStoreRow(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = openBooks(state, engine);
    if (!cn)
        return;
    const QList<bool> ticks = IslDefter::ciftKayitVarsayilan();
    const double seconds = timePasses(state, cn, kRowRows, gRowRaw[engine], [&](QString *error) {
        return storeRows(cn, kRowRows, ticks, error);
    });
    if (seconds > 0)
        state.counters["ms_per_row"] = seconds * 1000 / kRowRows;
}

const int kBookRows = benchsupport::envCount("QUXOR_BENCH_ISL_BOOK_ROWS", 100000);
int gBookState[2];
QString gBookPath[2];
double gRawBook[2];
qint64 gRawBookRows[2];

// A year of its own with the book's rows (the other benchmarks empty theirs).
bool prepareBook(int engine)
{
    if (gBookState[engine])
        return gBookState[engine] == 1;
    gBookState[engine] = 2;
    const qx::DbConnectionPtr cn = yearWithFirm(engine, QStringLiteral("qxislbook"), QStringLiteral("ISLB"));
    if (!cn)
        return false;
    qx::DbStatus st;
    const QStringList cols{QStringLiteral("RowID"),     QStringLiteral("Kontrol"),    QStringLiteral("Tarih"),
                           QStringLiteral("Evrak No"),  QStringLiteral("Açıklama"),   QStringLiteral("Giderler"),
                           QStringLiteral("Kdv Oran1"), QStringLiteral("Kdv Tutar1"), QStringLiteral("Evrak Tipi"),
                           QStringLiteral("Grup")};
    std::vector<QVariantList> rows;
    rows.reserve(kBookRows);
    for (int i = 0; i < kBookRows; ++i) {
        const double amount = 100.0 + i % 997;
        rows.push_back({i + 1, -1, dayOf(i), QStringLiteral("A%1").arg(i + 1), QStringLiteral("Gider %1").arg(i % 500), amount,
                        20.0, amount * 0.2, 1, 1});
    }
    if (!DbStatements::insertRows(cn, QStringLiteral("ISL_Gider"), cols, rows, &st) || !benchsupport::finish(cn, engine))
        return false;
    gBookPath[engine] = cn->path();
    gBookState[engine] = 1;
    return true;
}

QByteArray bookSql()
{
    const QByteArray from = QByteArray::number(qint64(qx::dayNumber(QDate(2024, 1, 1))));
    const QByteArray to = QByteArray::number(qint64(qx::dayNumber(QDate(2024, 12, 31))));
    return "SELECT * FROM \"ISL_Gider\" WHERE ( \"Tarih\" BETWEEN " + from + " AND " + to +
           " ) AND ( \"RowID\" <> 0 ) ORDER BY \"Tarih\", \"RowID\"";
}

void BM_IslBookRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = benchsupport::openPrepared(state, prepareBook(engine), engine, gBookPath[engine]);
    if (!cn)
        return;
    const benchsupport::RawQuery raw(cn, engine, bookSql());
    qint64 n = 0;
    const double seconds = raw.timeRows(state, &n);
    if (n != kBookRows) {
        state.SkipWithError("the raw read did not give every row");
        return;
    }
    gRawBookRows[engine] = n;
    state.counters["rows"] = double(n);
    gRawBook[engine] = seconds;
}

void BM_IslBookWindow(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = benchsupport::openPrepared(state, prepareBook(engine), engine, gBookPath[engine]);
    if (!cn)
        return;
    // The module state the window reads: the year file, its firm values and period.
    mdlQuxorDB::setModuleKind(2);
    mdldftrbynconst::setModuleKind(2);
    mdlQuxorDB::puYilSet(2024);
    const QFileInfo year(gBookPath[engine]);
    if (!mdlQuxorDB::puMukDirSet(year.absolutePath() + QLatin1Char('/')) || !mdlQuxorDB::puMukDosSet(year.fileName())) {
        state.SkipWithError("the year is not the module's");
        return;
    }
    MdlQuxorGenel::setFirmValues(MdlQuxorGenel::gFirmaBilgiEx(ServiceDb::DbRef(cn)));
    MdlQuxorGenel::MinMaxDate() = MdlQuxorGenel::MinMaxDateRecord();
    (void)MdlQuxorGenel::MinMaxDateCheck(ServiceDb::DbRef(cn), true);
    IslRun::reset();
    benchsupport::PeakWatch peak;
    qint64 ns = 0;
    int shown = 0;
    if (!benchsupport::timeWindowOpen<FrmIslGider>(state, &ns, &shown))
        return;
    peak.count(state);
    if (!benchsupport::sameFigures(state, shown, double(gRawBookRows[engine]), "rows"))
        return;
    state.counters["rows"] = shown;
    benchsupport::countRatio(state, ns, gRawBook[engine]);
}

}  // namespace

BENCHMARK(BM_IslBookRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_IslBookWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_IslStoreRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_IslStore)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_IslStoreRowRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_IslStoreRow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_IslRowsRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_IslRowsClsISL)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    return benchsupport::run<QApplication>(argc, argv, gCn);
}
