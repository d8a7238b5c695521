// A quarter's depreciation run over the fixed-asset register against the raw
// engine.
//
// BM_DmrbsDonemRaw / BM_DmrbsDonem: 5,000 assets held in the first quarter,
// each given its depreciation movement and a posted voucher of two lines in
// a transaction of its own. The raw side reads the held assets once and
// writes exactly the rows the run leaves behind (the header and line
// reservation rows, the header with its totals, the two lines, the movement
// with its voucher link) through statements prepared once on sqlite3, the
// register attached to the taxpayer-year file; the run goes the whole way:
// the held-on-date selection, the asset's earlier movements, the account
// check against the chart, the amount, the movement writer and ClsMUH.
// Between rounds the movements and vouchers of the quarter are taken away
// (not timed), so every round writes them anew. One round each: every
// transaction commits over two files, so the rounds are long.
//
// "ratio" is the time over the raw time measured just before. SQLite only.
// QUXOR_BENCH_ASSETS makes smaller runs.
// Run by hand: build/bench/demirbas/quxor_bench_demirbas
#include "bench/support/BenchSupport.h"
#include "common/data/DbConnection.h"
#include "common/data/SqliteFunctions.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "muh/core/MdlMuhasebe_FisIs.h"
#include "muh/core/MuhDb.h"
#include "muh/core/mdlDemirbas.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>

namespace {

// Used for filling the register and for the expected counts, so a smaller run is checked against
// its own size.
const int kAssets = benchsupport::envCount("QUXOR_BENCH_ASSETS", 5000);
const QDate kStart(2024, 1, 1), kEnd(2024, 3, 31);

// Opened by prepare and shared by both benchmarks. They are released in main, because as globals
// they would otherwise live on until after main has returned.
qx::DbConnectionPtr gYear, gDbas;
// Seconds per round, written by the raw benchmark and read by the other. It stays 0 until the raw
// one has finished.
double gRaw = 0;

// Fills the year file and the asset register on the first call; later calls only repeat the
// outcome. The state is 0 before the first try, 1 when ready and 2 after a failure.
bool prepare()
{
    static int state = 0;
    if (state)
        return state == 1;
    // Marked as failed before the work starts, so that each early return is remembered and a
    // half-filled register is never filled a second time.
    state = 2;
    gYear = benchsupport::openYear(0, {}, QStringLiteral("DMR"));
    if (!gYear)
        return false;
    benchsupport::require(gYear->exec(QStringLiteral("INSERT INTO MUH_Firma ( [Adı], [İlk Tarih], [Son Tarih], [İlk Yevmiye No] ) VALUES ( 'DMR', ?, ?, 1 )"),
                {qx::dayNumber(kStart), qx::dayNumber(QDate(2024, 12, 31))}));
    for (const char *g : {"257", "770"})
        benchsupport::require(gYear->exec(QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap] ) VALUES ( ?, 'G', 0 )"),
                    {QString::fromLatin1(g)}));
    // These are the two accounts that every asset below names for its expense and its accumulated
    // depreciation, so they must exist in the chart before the run checks them.
    for (const char *a : {"257.01", "770.01"})
        benchsupport::require(gYear->exec(QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap] ) VALUES ( ?, 'A', -1 )"),
                    {QString::fromLatin1(a)}));
    if (!gYear->commit() || !MdlQuxorGenel::MinMaxDateCheck(gYear, true))
        return false;
    gDbas = mdlQuxorDB::puCn_ado(4);
    if (!gDbas)
        return false;
    // Straight-line assets bought over 2023, their purchase movements beside.
    benchsupport::require(gDbas->begin());
    // Purchases run from 1 January to 26 December 2023, so every asset is held in the first
    // quarter of 2024. Amounts go from 1000 to 4742.5 and repeat after 500 assets.
    for (int i = 0; i < kAssets; ++i) {
        // Padded with zeros so that sorting by code gives the order of insertion: D00000, D00001
        // and so on.
        const QString code = QStringLiteral("D%1").arg(i, 5, 10, QLatin1Char('0'));
        const double bought = qx::dayNumber(QDate(2023, 1, 1).addDays(i % 360));
        const double amount = 1000.0 + (i % 500) * 7.5;
        benchsupport::require(gDbas->exec(QStringLiteral("INSERT INTO DBS_Demirbas ( Kodu, [Adı], Tipi, [Alış Tarihi], [Alış Tutarı], [Amortisman Yöntemi], "
                                   "[Amortisman Oranı], [Ömrü], [Satıldı], [fld_00_amortismanæ], [Düzeltme], "
                                   "[Amort Gider Kodu (B)], [Amort Amortisman Kodu (A)] ) "
                                   "VALUES ( ?, ?, 1, ?, ?, 1, 20, 5, 0, -1, 0, '770.01', '257.01' )"),
                    {code, QStringLiteral("Demirbaş %1").arg(i), bought, amount}));
        // The purchase movements take RowID 1 up to the number of assets. They are of type 1, so
        // clearQuarter leaves them in place and the quarter's movements are numbered after them.
        benchsupport::require(gDbas->exec(QStringLiteral("INSERT INTO DBS_Hareketler ( RowID, [DemirbaşKodu], Tarih, Tipi, Tutar, EntegRowID, EntegRowID_Glr ) "
                                   "VALUES ( ?, ?, ?, 1, ?, 0, 0 )"),
                    {i + 1, code, bought, amount}));
    }
    if (!gDbas->commit())
        return false;
    // Answers every message with Yes, so that no question holds up the run.
    qx::setMessageHandler([](const qx::MessageRequest &) { return int(qx::ResYes); });
    // Accepts each voucher header as it is proposed, without changing it.
    MdlMuhasebe::setFisBaslikHandler([](int, bool, MdlMuhasebe::FisBaslik &) { return true; });
    state = 1;
    return true;
}

// The quarter's movements and vouchers taken away before a round.
bool clearQuarter()
{
    // Only movements of type 3 go, while the two voucher tables are emptied completely. The first
    // delete that fails stops the rest and gives false. The (R) tables are not touched here.
    return gDbas->exec(QStringLiteral("DELETE FROM DBS_Hareketler WHERE Tipi = 3")) &&
           gYear->exec(QStringLiteral("DELETE FROM MUH_YevmiyeDetay")) && gYear->exec(QStringLiteral("DELETE FROM MUH_YevmiyeAna"));
}

// Gives -1 when the query fails or returns nothing. No expected count is negative, so a failure
// shows up as a mismatch in checkQuarter.
qint64 countOf(const qx::DbConnectionPtr &cn, const QString &sql)
{
    qx::DbRows r;
    qx::DbStatus st;
    if (!MuhDb::rows(cn, sql, {}, &r, &st) || r.rows.empty())
        return -1;
    return r.rows.front().at(0).toLongLong();
}

// Both sides must leave one movement and one voucher of two lines per asset.
bool checkQuarter(benchmark::State &state)
{
    // Counts only movements that carry a voucher number, so one written without its link is missed
    // here and fails the comparison.
    const qint64 moves = countOf(gDbas, QStringLiteral("SELECT COUNT(*) FROM DBS_Hareketler WHERE Tipi = 3 AND EntegRowID > 0"));
    const qint64 vouchers = countOf(gYear, QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna"));
    const qint64 lines = countOf(gYear, QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay"));
    state.counters["movements"] = double(moves);
    state.counters["vouchers"] = double(vouchers);
    // With 5,000 assets this asks for 5,000 movements, 5,000 vouchers and 10,000 lines.
    if (moves != kAssets || vouchers != kAssets || lines != 2 * kAssets) {
        state.SkipWithError(QStringLiteral("%1 movements, %2 vouchers, %3 lines").arg(moves).arg(vouchers).arg(lines).toUtf8().constData());
        return false;
    }
    return true;
}

// Rounds to two decimals, halves away from zero. The second asset, bought for 1007.5, comes to
// 50.375 and becomes 50.38.
double round2(double v) { return std::round(v * 100.0) / 100.0; }

// Does by hand what the run leaves in the files and puts the time into gRaw. Opening, attaching,
// preparing and closing are all inside the measured span.
void BM_DmrbsDonemRaw(benchmark::State &state)
{
    if (!prepare()) {
        state.SkipWithError("data root unavailable");
        return;
    }
    // Kept apart from the library's own clock, which also runs while the quarter is cleared and
    // checked.
    qint64 ns = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        if (!clearQuarter()) {
            state.SkipWithError("quarter not cleared");
            return;
        }
        t.start();
        sqlite3 *db = nullptr;
        sqlite3_open(gYear->path().toUtf8().constData(), &db);
        qx::registerSqliteFunctions(db);
        // gYear and gDbas stay open on the same files, so a lock held there makes this handle wait
        // up to five seconds instead of failing at once.
        sqlite3_busy_timeout(db, 5000);
        // With the register attached as d, one transaction on this handle covers both files.
        const QByteArray attach = QStringLiteral("ATTACH DATABASE '%1' AS d").arg(gDbas->path()).toUtf8();
        sqlite3_exec(db, attach.constData(), nullptr, nullptr, nullptr);
        sqlite3_stmt *held = nullptr, *rh = nullptr, *rl = nullptr, *h = nullptr, *l = nullptr, *m = nullptr, *maxId = nullptr;
        // The date is bound once and used twice. An asset without a sale date gets the date itself
        // as its upper limit, so it counts as held if it was bought by then.
        sqlite3_prepare_v2(db, "SELECT Kodu, \"Alış Tutarı\", \"Amortisman Oranı\", \"Amort Gider Kodu (B)\", "
                               "\"Amort Amortisman Kodu (A)\" FROM d.DBS_Demirbas WHERE ?1 BETWEEN \"Alış Tarihi\" AND "
                               "COALESCE(\"Satış Tarihi\", ?1) ORDER BY Kodu", -1, &held, nullptr);
        // Inserting an empty row and returning its RowID reserves the next number; headers and
        // lines each have their own table for this.
        sqlite3_prepare_v2(db, "INSERT INTO \"(R)MUH_YevmiyeAna\" DEFAULT VALUES RETURNING \"RowID\"", -1, &rh, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO \"(R)MUH_YevmiyeDetay\" DEFAULT VALUES RETURNING \"RowID\"", -1, &rl, nullptr);
        // One value fills both RowID and Referans No, and one amount fills both debit and credit,
        // so the header balances by construction.
        sqlite3_prepare_v2(db, "INSERT INTO MUH_YevmiyeAna (RowID, \"Referans No\", Kontrol, Tarih, \"Açıklama\", \"Borç\", "
                               "\"Alacak\", \"Özel Kod 1\", \"Özel Kod 2\", \"Özel Kod 3\", \"Fiş Tipi\", \"Kaynak Program\", "
                               "\"Yevmiye No\", SpclTag, \"Kayıt Sahibi\") VALUES (?1, ?1, -1, ?2, 'Amortisman (A) kaydı', ?3, ?3, "
                               "'', '', '', 4, 21, 0, '', '')", -1, &h, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO MUH_YevmiyeDetay (\"Evrak Tarihi\", YevmiyeRowID, Stok, \"Hesap Kodu\", \"Evrak Türü\", "
                               "\"Evrak No\", \"Açıklama\", BA, Tutar, \"Özel Kod 1\", \"Özel Kod 2\", \"Özel Kod 3\", SpclTag, RowID) "
                               "VALUES (NULL, ?1, 0, ?2, 5, '', ?3, ?4, ?5, '', '', '', '', ?6)", -1, &l, nullptr);
        sqlite3_prepare_v2(db, "SELECT COALESCE(MAX(RowID), 0) FROM d.DBS_Hareketler", -1, &maxId, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO d.DBS_Hareketler (RowID, \"DemirbaşKodu\", Tarih, Tipi, Tutar, EntegRowID, "
                               "EntegRowID_Glr, \"fld_00_recordTimeæ\") VALUES (?1, ?2, ?3, 3, ?4, ?5, 0, ?6)", -1, &m, nullptr);
        // A statement that cannot be prepared is left null, so one test after the last of them
        // covers all seven.
        if (!held || !rh || !rl || !h || !l || !m || !maxId) {
            state.SkipWithError(sqlite3_errmsg(db));
            sqlite3_close(db);
            return;
        }
        // The first step does the insert and offers the new number. It has to be read before the
        // reset, which ends the row and makes the statement ready for the next call.
        auto reserve = [](sqlite3_stmt *s) {
            sqlite3_step(s);
            const sqlite3_int64 id = sqlite3_column_int64(s, 0);
            sqlite3_reset(s);
            return id;
        };
        const double end = qx::dayNumber(kEnd);
        const double now = qx::dayNumber(QDateTime::currentDateTime());
        sqlite3_bind_double(held, 1, end);
        // The selection stays open while the loop writes and commits. The loop writes nothing to
        // DBS_Demirbas, so the rows still to come do not change under it.
        while (sqlite3_step(held) == SQLITE_ROW) {
            // Copied, because the pointer from sqlite3_column_text is valid only until the
            // statement moves on.
            const QByteArray code(reinterpret_cast<const char *>(sqlite3_column_text(held, 0)));
            // The yearly rate in percent, cut to three of twelve months. A purchase of 1000 at 20
            // percent gives 200 a year and 50 for the quarter.
            const double amount = round2(sqlite3_column_double(held, 1) * sqlite3_column_double(held, 2) / 100.0 * 3.0 / 12.0);
            const QByteArray expense(reinterpret_cast<const char *>(sqlite3_column_text(held, 3)));
            const QByteArray accumulated(reinterpret_cast<const char *>(sqlite3_column_text(held, 4)));
            // One transaction per asset, as in the run being compared; a single one around the
            // loop would save almost all commits and make the ratio meaningless.
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            // Reserved first because the header, both lines and the movement all carry this
            // number.
            const sqlite3_int64 id = reserve(rh);
            sqlite3_bind_int64(h, 1, id);
            sqlite3_bind_double(h, 2, end);
            sqlite3_bind_double(h, 3, amount);
            sqlite3_step(h);
            sqlite3_reset(h);
            // Side 0 books the expense account and side 1 the accumulated one, with the side
            // itself stored as BA. For an amount of 50 this gives 770.01 with BA 0 and 257.01 with
            // BA 1, both for 50.
            for (int side = 0; side < 2; ++side) {
                const QByteArray &account = side ? accumulated : expense;
                sqlite3_bind_int64(l, 1, id);
                sqlite3_bind_text(l, 2, account.constData(), int(account.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(l, 3, code.constData(), int(code.size()), SQLITE_TRANSIENT);
                sqlite3_bind_int(l, 4, side);
                sqlite3_bind_double(l, 5, amount);
                // Reserving steps another statement, so the values already bound to the line stay
                // as they are.
                sqlite3_bind_int64(l, 6, reserve(rl));
                sqlite3_step(l);
                sqlite3_reset(l);
            }
            // Read inside the transaction, whose write lock keeps others from taking the same
            // number. With 5,000 purchase movements the first new one becomes 5001.
            sqlite3_step(maxId);
            const sqlite3_int64 moveId = sqlite3_column_int64(maxId, 0) + 1;
            // Without the reset the next step would only report the end of this result and not
            // look up the new maximum.
            sqlite3_reset(maxId);
            sqlite3_bind_int64(m, 1, moveId);
            sqlite3_bind_text(m, 2, code.constData(), int(code.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(m, 3, end);
            sqlite3_bind_double(m, 4, amount);
            // The link from the movement to its voucher, which checkQuarter tests for being above
            // zero.
            sqlite3_bind_int64(m, 5, id);
            sqlite3_bind_double(m, 6, now);
            sqlite3_step(m);
            sqlite3_reset(m);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
        // All seven go before the close, which would otherwise be refused. Finalizing also ends
        // the selection's read.
        for (sqlite3_stmt *s : {held, rh, rl, h, l, m, maxId})
            sqlite3_finalize(s);
        sqlite3_close(db);
        ns += t.nsecsElapsed();
        if (!checkQuarter(state))
            return;
    }
    // Nanoseconds turned into seconds and averaged over the rounds.
    gRaw = double(ns) / 1e9 / double(state.iterations());
}

// Times puDmrbsDonemIslem alone on the same cleared quarter, then holds its result to the same
// counts as the raw side.
void BM_DmrbsDonem(benchmark::State &state)
{
    if (!prepare()) {
        state.SkipWithError("data root unavailable");
        return;
    }
    qint64 ns = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        if (!clearQuarter()) {
            state.SkipWithError("quarter not cleared");
            return;
        }
        QStringList messages;
        t.start();
        // Returns how many assets it went through. The messages it collects are used only to
        // explain a wrong number.
        const int walked = mdlDemirbas::puDmrbsDonemIslem(gDbas, mdlDemirbas::Amortisman, kStart, kEnd, true, messages);
        ns += t.nsecsElapsed();
        if (walked != kAssets) {
            state.SkipWithError(QStringLiteral("%1 assets walked: %2").arg(walked).arg(messages.join(QLatin1Char(' '))).toUtf8().constData());
            return;
        }
        // Assets walked do not prove rows written, so the tables are counted as well, outside the
        // measured time.
        if (!checkQuarter(state))
            return;
    }
    benchsupport::countRatio(state, ns, gRaw);
}

}  // namespace

// Registered ahead of BM_DmrbsDonem because benchmarks run in this order and the ratio needs gRaw
// to be filled.
BENCHMARK(BM_DmrbsDonemRaw)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DmrbsDonem)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Takes back the header handler and lets go of both connections here, while main is still
    // running, and not during the destruction of the globals.
    return benchsupport::run<QCoreApplication>(argc, argv, [] {
        MdlMuhasebe::setFisBaslikHandler({});
        gDbas.reset();
        gYear.reset();
    });
}
