// The voucher list and the opening of a voucher against the raw engine.
//
// BM_FisListeRaw / BM_FisListe: the list of one month holding 5,000 vouchers
// (of 10,000 in the year): the raw side steps the same header columns of the
// month through one prepared sqlite3 statement; the list reads them through
// the data layer as the list window does.
// BM_FisAcRaw / BM_FisAc: opening a voucher of 200 lines: the opener copies
// header and lines into the voucher's work copy (emptying it first, with the
// row states and sides, in one transaction) and reads the visible lines back
// as the editor's grid does; the raw side does the same through prepared
// sqlite3 statements on both files.
//
// "ratio" is the time over the raw time measured just before. SQLite only:
// the work copy and the list read the same way on PostgreSQL through the
// same layer, which the posting benchmark already compares.
// Run by hand: build/bench/muh/quxor_bench_fis
#include "bench/support/BenchSupport.h"
#include "common/data/DbConnection.h"
#include "common/data/SqliteFunctions.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "muh/core/MdlMuhasebe_FisIs.h"
#include "muh/core/MdlMuhasebe_FisListe.h"
#include "muh/core/MuhDb.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>

namespace {

// Half of the year's small vouchers: prepare() writes twice this many, numbered 1 to 10,000, and
// puts the first 5,000 in May. Both list benchmarks should therefore report 5,000 rows.
constexpr int kMonthVouchers = 5000;
constexpr int kBigLines = 200;
// Lies well above the ids 1 to 10,000 of the small vouchers, so the big voucher cannot collide
// with one of them. Its lines take ids from ten times this value.
constexpr int kBigId = 900000;

// prepare() fills these once and the four benchmarks share them. The layer's side works through
// gCn and gWork, while the raw side opens its own sqlite3 handles on the same two files by path.
qx::DbConnectionPtr gCn;
qx::DbConnectionPtr gWork;
QString gYearPath;
// Seconds per iteration left behind by the raw benchmarks and read by their counterparts for the
// ratio. They stay 0 until the raw side has run in the same process.
double gRawList = 0, gRawOpen = 0;

// Builds the year file and the work copy on the first call; later calls only return the outcome.
// Benchmark functions can be entered several times while the library settles on an iteration
// count, so the data must not be written again.
bool prepare()
{
    // 0 means not tried, 1 ready, 2 failed. It is set to 2 before the work starts, so an early
    // return leaves a lasting failure and the remaining benchmarks are skipped instead of meeting
    // half-filled tables.
    static int state = 0;
    if (state)
        return state == 1;
    state = 2;
    gCn = benchsupport::openYear(0, {}, QStringLiteral("FIS"));
    if (!gCn)
        return false;
    gYearPath = gCn->path();
    // Ten accounts under each of the prefixes 100 to 109: a = 0 gives 100.01, a = 99 gives 109.10.
    // The lines written below use codes from this set only.
    for (int a = 0; a < 100; ++a)
        benchsupport::require(gCn->exec(QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap] ) VALUES ( ?, 'HESAP', True )"),
                  {QStringLiteral("%1.%2").arg(100 + a / 10).arg(a % 10 + 1, 2, 10, QLatin1Char('0'))}));
    int line = 0;
    // v % 31 is 0 to 30, so the first half covers 1 to 31 May. The other half is offset by at most
    // 119 days from 1 January, which ends on 29 April, so no voucher of that half slips into the
    // month being listed.
    for (int v = 1; v <= 2 * kMonthVouchers; ++v) {
        // Half of them in May, the others over the rest of the year.
        const QDate d = v <= kMonthVouchers ? QDate(2024, 5, 1 + v % 31) : QDate(2024, 1, 1).addDays((v * 7) % 120);
        benchsupport::require(gCn->exec(QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, [Referans No], Tarih, [Açıklama], [Borç], [Alacak], "
                                 "[Fiş Tipi], [Kaynak Program] ) VALUES ( ?, True, ?, ?, ?, 100, 100, 4, 1 )"),
                  {v, v, qx::dayNumber(d), QStringLiteral("Fiş %1").arg(v)}));
        // Four lines of 50 with BA alternating 0 and 1 give 100 on both sides, matching the totals
        // in the header. Voucher 1 uses the accounts 101.01, 102.01, 103.01 and 104.01.
        for (int k = 0; k < 4; ++k)
            benchsupport::require(gCn->exec(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar ) VALUES ( ?, ?, ?, ?, ? )"),
                      {++line, v, QStringLiteral("%1.01").arg(100 + (v + k) % 10), k % 2, 50.0}));
    }
    // The voucher that is opened is dated 30 June, outside the listed month. Its totals agree with
    // its lines: 200 lines of 50, half on each side, make 5,000 and 5,000.
    benchsupport::require(gCn->exec(QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, [Referans No], Tarih, [Açıklama], [Borç], [Alacak], "
                             "[Fiş Tipi], [Kaynak Program] ) VALUES ( ?, True, ?, ?, 'Büyük fiş', 5000, 5000, 4, 1 )"),
              {kBigId, kBigId, qx::dayNumber(QDate(2024, 6, 30))}));
    // Line ids run from 9,000,000 to 9,000,199, far above the 40,000 used by the small vouchers.
    // The accounts repeat every ten lines, from 100.01 for k = 0 to 109.10 for k = 9.
    for (int k = 0; k < kBigLines; ++k)
        benchsupport::require(gCn->exec(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar, [Evrak No], [Açıklama] ) "
                                 "VALUES ( ?, ?, ?, ?, ?, ?, ? )"),
                  {kBigId * 10 + k, kBigId, QStringLiteral("%1.%2").arg(100 + k % 10).arg(k % 10 + 1, 2, 10, QLatin1Char('0')),
                   k % 2, 50.0, QStringLiteral("E-%1").arg(k), QStringLiteral("Satır %1").arg(k)}));
    // The raw side reads through a connection of its own, which sees committed rows only.
    if (!gCn->commit())
        return false;
    gWork = mdlQuxorDB::puMuhFisTmp_ado(4);
    // The raw insert names RowState, RowVisible and the two side columns in the work copy's line
    // table, so the data counts as ready only once this call has succeeded.
    if (!gWork || !MdlMuhasebe::fisIsKolonlari(gWork))
        return false;
    state = 1;
    return true;
}

// Opens a second, read-only connection on the year file, so the raw side cannot change the data
// shared with the layer's side. The caller closes the handle.
sqlite3 *openRaw()
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(gYearPath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return nullptr;
    return db;
}

// First and last day of the listed month as day numbers. Both ends are included, since the raw
// query uses BETWEEN; the layer's list gets the same two values cast to whole numbers.
const double kMay1 = qx::dayNumber(QDate(2024, 5, 1)), kMay31 = qx::dayNumber(QDate(2024, 5, 31));

// Measures the floor for the list. The statement is prepared once outside the timer, but the rows
// are still turned into QVariant values, so the difference to the layer is not merely the cost of
// that conversion.
void BM_FisListeRaw(benchmark::State &state)
{
    if (!prepare()) {
        state.SkipWithError("data root unavailable");
        return;
    }
    sqlite3 *db = openRaw();
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT RowID, Kontrol, \"Referans No\", \"Yevmiye No\", Tarih, \"Açıklama\", \"Borç\", \"Alacak\", "
                       "\"Özel Kod 1\", \"Özel Kod 2\", \"Özel Kod 3\", \"Fiş Tipi\", \"Kaynak Program\", \"Kayıt Sahibi\", SpclTag "
                       "FROM MUH_YevmiyeAna WHERE Tarih BETWEEN ? AND ? ORDER BY Tarih, RowID",
                       -1, &st, nullptr);
    qint64 ns = 0, rows = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        // Created anew for each pass, so growing the vector is part of the measured time. It is
        // destroyed at the end of the loop body, after the clock has been read.
        std::vector<QVector<QVariant>> out;
        sqlite3_bind_double(st, 1, kMay1);
        sqlite3_bind_double(st, 2, kMay31);
        while (sqlite3_step(st) == SQLITE_ROW) {
            QVector<QVariant> r(15);
            // The 15 matches the number of columns in the select list; change both together.
            for (int c = 0; c < 15; ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER: r[c] = qint64(sqlite3_column_int64(st, c)); break;
                case SQLITE_FLOAT: r[c] = sqlite3_column_double(st, c); break;
                case SQLITE_TEXT: r[c] = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c))); break;
                // A NULL column ends here and leaves the default, invalid QVariant in its place.
                default: break;
                }
            }
            out.push_back(std::move(r));
        }
        // The statement has to be reset before the next pass, because sqlite3 refuses to bind
        // values to one that is still being stepped.
        sqlite3_reset(st);
        ns += t.nsecsElapsed();
        rows = qint64(out.size());
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    state.counters["rows"] = double(rows);
    // Nanoseconds over all iterations become seconds per iteration: 40,000,000 ns over 2
    // iterations is 0.02.
    gRawList = double(ns) / 1e9 / double(state.iterations());
}

void BM_FisListe(benchmark::State &state)
{
    if (!prepare()) {
        state.SkipWithError("data root unavailable");
        return;
    }
    qint64 ns = 0, rows = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        qx::DbRows out;
        // A failed read ends the benchmark before the ratio is set, so a broken list cannot show
        // up as a fast one.
        if (!MdlMuhasebe::fisListeOku(gCn, qint32(kMay1), qint32(kMay31), QString(), &out)) {
            state.SkipWithError("list not read");
            return;
        }
        ns += t.nsecsElapsed();
        rows = qint64(out.rows.size());
    }
    state.counters["rows"] = double(rows);
    benchsupport::countRatio(state, ns, gRawList);
}

// Measures the floor for opening a voucher. Two connections are used, one reading the year file
// and one writing the work copy, and the rows pass between them as sqlite3 values without becoming
// Qt types on the way.
void BM_FisAcRaw(benchmark::State &state)
{
    if (!prepare()) {
        state.SkipWithError("data root unavailable");
        return;
    }
    // The same work on the engine's own library: the work copy emptied, the
    // header and the lines read and written into it in one transaction, the
    // visible lines read back.
    sqlite3 *db = openRaw();
    qx::registerSqliteFunctions(db);
    sqlite3 *work = nullptr;
    sqlite3_open_v2(gWork->path().toUtf8().constData(), &work, SQLITE_OPEN_READWRITE, nullptr);
    // gWork keeps the same file open through the layer. If a lock is held there, this connection
    // waits up to five seconds instead of failing at once.
    sqlite3_busy_timeout(work, 5000);
    qx::registerSqliteFunctions(work);
    sqlite3_stmt *h = nullptr, *l = nullptr, *ih = nullptr, *il = nullptr, *back = nullptr;
    sqlite3_prepare_v2(db, "SELECT RowID, Kontrol, \"Referans No\", \"Yevmiye No\", Tarih, \"Açıklama\", \"Borç\", \"Alacak\", "
                           "\"Özel Kod 1\", \"Özel Kod 2\", \"Özel Kod 3\", \"Fiş Tipi\", \"Kaynak Program\", \"Kayıt Sahibi\", "
                           "SpclTag FROM MUH_YevmiyeAna WHERE RowID = ?", -1, &h, nullptr);
    sqlite3_prepare_v2(db, "SELECT RowID, YevmiyeRowID, Stok, \"Hesap Kodu\", \"Evrak Türü\", \"Evrak No\", \"Evrak Tarihi\", "
                           "\"Açıklama\", BA, Tutar, \"Özel Kod 1\", \"Özel Kod 2\", \"Özel Kod 3\", SpclTag FROM MUH_YevmiyeDetay "
                           "WHERE YevmiyeRowID = ? ORDER BY RowID", -1, &l, nullptr);
    sqlite3_prepare_v2(work, "INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, \"Referans No\", \"Yevmiye No\", Tarih, \"Açıklama\", "
                             "\"Borç\", \"Alacak\", \"Özel Kod 1\", \"Özel Kod 2\", \"Özel Kod 3\", \"Fiş Tipi\", \"Kaynak Program\", "
                             "\"Kayıt Sahibi\", SpclTag ) VALUES ( ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15 )",
                       -1, &ih, nullptr);
    // Parameters 1 to 14 follow the column order of the line query above, so a row can be copied
    // by position. RowState 0 and RowVisible 1 are fixed, and 15 and 16 take the amount split by
    // side.
    sqlite3_prepare_v2(work, "INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, Stok, \"Hesap Kodu\", \"Evrak Türü\", \"Evrak No\", "
                             "\"Evrak Tarihi\", \"Açıklama\", BA, Tutar, \"Özel Kod 1\", \"Özel Kod 2\", \"Özel Kod 3\", SpclTag, "
                             "RowState, RowVisible, \"Borç\", \"Alacak\" ) VALUES ( ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, "
                             "?13, ?14, 0, 1, ?15, ?16 )", -1, &il, nullptr);
    sqlite3_prepare_v2(work, "SELECT * FROM MUH_YevmiyeDetay WHERE RowVisible = 1 ORDER BY RowID", -1, &back, nullptr);
    // A failed prepare leaves its statement null, so this one test covers all five.
    if (!h || !l || !ih || !il || !back) {
        state.SkipWithError((std::string(sqlite3_errmsg(db)) + " / " + sqlite3_errmsg(work)).c_str());
        return;
    }
    // Columns count from 0 and parameters from 1, hence the shift. Binding the value itself keeps
    // its storage type, so NULL stays NULL. The source must stand on a row and the target must
    // have been reset.
    auto copyRow = [](sqlite3_stmt *from, sqlite3_stmt *to, int n) {
        for (int c = 0; c < n; ++c)
            sqlite3_bind_value(to, c + 1, sqlite3_column_value(from, c));
    };
    qint64 ns = 0, rows = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        // Empties the work copy before refilling it; without this the lines of the previous pass
        // would still be there. The write lock is taken at the start of the transaction and not at
        // the first delete.
        sqlite3_exec(work, "BEGIN IMMEDIATE; DELETE FROM MUH_YevmiyeAna; DELETE FROM MUH_YevmiyeDetay; DELETE FROM STK_Hareket;",
                     nullptr, nullptr, nullptr);
        sqlite3_bind_int(h, 1, kBigId);
        while (sqlite3_step(h) == SQLITE_ROW) {
            copyRow(h, ih, 15);
            sqlite3_step(ih);
            sqlite3_reset(ih);
        }
        sqlite3_reset(h);
        sqlite3_bind_int(l, 1, kBigId);
        while (sqlite3_step(l) == SQLITE_ROW) {
            copyRow(l, il, 14);
            // Columns 8 and 9 of the line query are BA and Tutar. A line of 50 with BA 0 is stored
            // as 50 and 0 in the two side columns, one with BA 1 as 0 and 50.
            const int ba = sqlite3_column_int(l, 8);
            const double tutar = sqlite3_column_double(l, 9);
            sqlite3_bind_double(il, 15, ba == 0 ? tutar : 0.0);
            sqlite3_bind_double(il, 16, ba == 1 ? tutar : 0.0);
            sqlite3_step(il);
            sqlite3_reset(il);
        }
        sqlite3_reset(l);
        sqlite3_exec(work, "COMMIT", nullptr, nullptr, nullptr);
        std::vector<QVector<QVariant>> out;
        // The query selects every column, so the width is asked from the statement and follows the
        // work copy's schema.
        const int n = sqlite3_column_count(back);
        while (sqlite3_step(back) == SQLITE_ROW) {
            QVector<QVariant> r(n);
            for (int c = 0; c < n; ++c) {
                switch (sqlite3_column_type(back, c)) {
                case SQLITE_INTEGER: r[c] = qint64(sqlite3_column_int64(back, c)); break;
                case SQLITE_FLOAT: r[c] = sqlite3_column_double(back, c); break;
                case SQLITE_TEXT: r[c] = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(back, c))); break;
                default: break;
                }
            }
            out.push_back(std::move(r));
        }
        sqlite3_reset(back);
        ns += t.nsecsElapsed();
        rows = qint64(out.size());
    }
    // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
    // ones.
    for (sqlite3_stmt *s : {h, l, ih, il, back})
        sqlite3_finalize(s);
    sqlite3_close(work);
    sqlite3_close(db);
    state.counters["rows"] = double(rows);
    gRawOpen = double(ns) / 1e9 / double(state.iterations());
}

// Times the copy into the work copy together with reading the lines back, as the raw side does.
// Every pass opens the same voucher into the same gWork.
void BM_FisAc(benchmark::State &state)
{
    if (!prepare()) {
        state.SkipWithError("data root unavailable");
        return;
    }
    qint64 ns = 0, rows = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        if (!MdlMuhasebe::MUH_FisKopyala(gCn, gWork, kBigId, 7, MdlMuhasebe::RowUnchanged, 1)) {
            state.SkipWithError("work copy not filled");
            return;
        }
        qx::DbRows lines;
        qx::DbStatus st;
        // Same filter and order as the raw side's read-back, so both sides should report 200 rows.
        if (!MuhDb::rows(gWork, QStringLiteral("SELECT * FROM MUH_YevmiyeDetay WHERE ( RowVisible = 1 ) ORDER BY RowID"), {}, &lines,
                         &st)) {
            state.SkipWithError(qPrintable(st.message));
            return;
        }
        ns += t.nsecsElapsed();
        rows = qint64(lines.rows.size());
    }
    state.counters["rows"] = double(rows);
    benchsupport::countRatio(state, ns, gRawOpen);
}

}  // namespace

// Benchmarks run in the order they are registered, and each raw one must stand before its
// counterpart to supply the time for the ratio. The argument is not read by the functions; it only
// adds /0 to the name.
BENCHMARK(BM_FisListeRaw)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FisListe)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FisAcRaw)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FisAc)->Arg(0)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return benchsupport::run<QCoreApplication>(argc, argv, [] {
        // gWork is null when preparation failed or no benchmark needed it. The work copy is closed
        // before the year connection is released.
        if (gWork)
            mdlQuxorDB::puMuhFisTmpClose_obj(gWork);
        gCn.reset();
    });
}
