// The monthly rent run of the e-ledger against raw inserts of the same
// documents, in one run.
//
// Data: QUXOR_BENCH_DFTRBYN_RENTS rent contracts (default 2,000: the 200
// taxpayers of 10 contracts each, here in one taxpayer-year) with their
// twelve lines, March due at its own amount; the firm row with an activity
// code and the year's period; made once a process and engine.
//
// BM_DftrBynKiraRun/<engine>: the run of March over the taxpayer, from the
// stored query "kira_autoRecord" to every expense document and line written
// in one transaction (the documents of the run before removed, untimed).
// BM_DftrBynKiraRunRaw: the same due lines read by one joined SELECT and
// written by prepared INSERTs of the head (its key returned) and the line in
// one transaction on the engine's own library. Plan: a scan of the lines of
// the month joined to their contract by its key.
//
// Arg 0 SQLite, 1 PostgreSQL; "ratio" is the time over the raw time of the
// same engine. Run by hand: build/bench/dftrbyn/quxor_bench_dftrbyn_kira
#include "bench/support/BenchSupport.h"

#include "common/data/DbStatements.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/services/ServiceDb.h"
#include "isl/ortak/core/DftrBynKira.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QElapsedTimer>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

// Each rent gets twelve lines, so the default 2,000 rents make 24,000 lines, of which 2,000 fall
// in March.
const int kRents = benchsupport::envCount("QUXOR_BENCH_DFTRBYN_RENTS", 2000);

// Indexed by the engine argument: 0 is not tried yet, 1 is ready, 2 is failed or still being set
// up.
int gState[2];
qx::DbConnectionPtr gCn[2];
QString gPath[2];
// Seconds per iteration of the raw run, written by BM_DftrBynKiraRunRaw and read by
// BM_DftrBynKiraRun for its ratio. The array below holds the raw run's document count, which the
// other side has to match.
double gRaw[2];
double gRawFigure[2];

// A function call, not the u8 literal prefix: the parentheses matter, since without them the
// literal would have another type. The table and column names hold letters outside ASCII, so they
// are decoded as UTF-8.
QString u8(const char *s) { return QString::fromUtf8(s); }

// Fills the year of one engine at the first call; later calls answer from gState. The state goes
// to 2 before any work, so an early return leaves the engine marked as failed and the set-up is
// not tried again.
bool prepareEngine(int engine)
{
    if (gState[engine])
        return gState[engine] == 1;
    gState[engine] = 2;
    const qx::DbConnectionPtr year = benchsupport::openYear(engine, QStringLiteral("qxdftrkira"), QStringLiteral("DFTK"), 2);
    if (!year)
        return false;
    qx::DbStatus st;
    QString e;
    // The text 'Kira' is passed again to mukellefCalistir, and '471101' stands again as a constant
    // in kLine, so the three places have to change together.
    if (!ServiceDb::exec(year, u8("INSERT INTO ISL_Firma ( [Adı], [Faaliyet Kodu], [İlk Tarih], [Son Tarih] ) VALUES ( 'Kira', '471101', ?, ? )"),
                         {qx::dayNumber(QDate(2024, 1, 1)), qx::dayNumber(QDate(2024, 12, 31))}, &e)) {
        std::fprintf(stderr, "set-up: %s\n", qPrintable(e));
        return false;
    }
    std::vector<QVariantList> macs, dacs;
    for (int i = 0; i < kRents; ++i) {
        // The key is padded to twelve digits: i = 7 gives a last group of 000000000007. It is
        // written to the contract and to its twelve lines, and kDue joins on it.
        const QString ref = QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
        macs.push_back({ref, true, QStringLiteral("%1").arg(10000000000LL + i), QStringLiteral("Mal Sahibi %1").arg(i),
                        QStringLiteral("Ad %1").arg(i % 97), QStringLiteral("Adres %1").arg(i % 31)});
        for (int m = 1; m <= 12; ++m) {
            // For i = 700 the amount is 1000 + 200 = 1200, the day is 1 + 0 = 1 and the last field
            // is 1200 / 5 = 240, the 20 percent given before it. Days stay within 1 to 28, so they
            // exist in every month, and amounts stay above 0, which kDue asks for.
            const double amount = 1000.0 + i % 500;
            dacs.push_back({ref, m, true, 1 + i % 28, QStringLiteral("8"), QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("165"),
                            QStringLiteral(" Kira bedeli"), amount, true, QStringLiteral("041"), 20.0, amount / 5});
        }
    }
    // The values are matched to these names by position, so a change in a row above needs the same
    // change here. The chain stops at the first failure, and finish runs only when both tables are
    // filled.
    if (!DbStatements::insertRows(year, u8("tbl_kiraMacæ"),
                                  {u8("fld_00_refæ"), u8("fld_00_stateæ"), u8("fld_02_tcknVknæ"), u8("fld_02_soyadæ"), u8("fld_02_adæ"),
                                   u8("fld_02_adresBilgisiæ")},
                                  macs, &st) ||
        !DbStatements::insertRows(year, u8("tbl_kiraDacæ"),
                                  {u8("fld_01_macRefæ"), u8("fld_00_monthæ"), u8("fld_00_stateæ"), u8("fld_00_dayæ"),
                                   u8("fld_02_giderBelgeTuruKoduæ"), u8("fld_02_alisTuruKoduæ"), u8("fld_02_giderKayitTuruKoduæ"),
                                   u8("fld_02_giderKayitAltTuruKoduæ"), u8("fld_02_aciklamaæ"), u8("fld_02_tutaræ"), u8("fld_02_kdvsizIslemæ"),
                                   u8("fld_02_stopajKoduæ"), u8("fld_02_stopajOraniæ"), u8("fld_02_stopajTutariæ")},
                                  dacs, &st) ||
        !benchsupport::finish(year, engine)) {
        std::fprintf(stderr, "set-up: %s\n", qPrintable(st.message));
        return false;
    }
    // The connection and path are stored only once everything has worked, and state 1 comes last.
    gCn[engine] = year;
    gPath[engine] = year->path();
    gState[engine] = 1;
    return true;
}

// Both raw branches read this result by index: 0 is the contract key, 1 the day, 2 to 7 go to the
// head and 8 to 15 to the line. Adding or moving a column shifts the loops below. The flags are
// compared with <> 0, so a true stored as 1 or as -1 passes alike.
const char *const kDue =
    "SELECT M.\"fld_00_refæ\", D.\"fld_00_dayæ\", D.\"fld_02_giderBelgeTuruKoduæ\", M.\"fld_02_tcknVknæ\", M.\"fld_02_soyadæ\", "
    "M.\"fld_02_adæ\", M.\"fld_02_adresBilgisiæ\", D.\"fld_02_tutaræ\" + D.\"fld_02_kdvæ\" - D.\"fld_02_stopajTutariæ\", "
    "D.\"fld_02_alisTuruKoduæ\", D.\"fld_02_giderKayitTuruKoduæ\", D.\"fld_02_giderKayitAltTuruKoduæ\", D.\"fld_02_aciklamaæ\", "
    "D.\"fld_02_tutaræ\", D.\"fld_02_stopajKoduæ\", D.\"fld_02_stopajOraniæ\", D.\"fld_02_stopajTutariæ\" "
    "FROM \"tbl_kiraMacæ\" M INNER JOIN \"tbl_kiraDacæ\" D ON D.\"fld_01_macRefæ\" = M.\"fld_00_refæ\" "
    "WHERE M.\"fld_00_stateæ\" <> 0 AND D.\"fld_00_stateæ\" <> 0 AND D.\"fld_02_tutaræ\" > 0 AND D.\"fld_00_monthæ\" = 3";
// $2 appears twice, so one bound day fills both date columns. SQLite treats $1 as a named
// parameter and numbers the names by first appearance; the bind indexes match the digits only
// while new ones appear in rising order.
const char *const kHead =
    "INSERT INTO \"tbl_isl_giderMacæ\" (\"fld_00_specialæ\", \"fld_02_belgeTarihiæ\", \"fld_02_kayitTarihiæ\", \"fld_02_giderBelgeTuruKoduæ\", "
    "\"fld_02_tcknVknæ\", \"fld_02_soyadæ\", \"fld_02_adæ\", \"fld_02_adresBilgisiæ\", \"fld_02_belgeTutariæ\", \"fld_00_createDateæ\", "
    "\"fld_00_useræ\") VALUES ($1, $2, $2, $3, $4, $5, $6, $7, $8, $9, 'bench') RETURNING \"fld_00_refæ\"";
// $1 takes the key returned by kHead, and $2 to $9 take columns 8 to 15 of kDue.
const char *const kLine =
    "INSERT INTO \"tbl_isl_giderDacæ\" (\"fld_01_refæ\", \"fld_00_specialæ\", \"fld_02_alisTuruKoduæ\", \"fld_02_giderKayitTuruKoduæ\", "
    "\"fld_02_giderKayitAltTuruKoduæ\", \"fld_02_aciklamaæ\", \"fld_02_tutaræ\", \"fld_02_kdvsizIslemæ\", \"fld_02_stopajKoduæ\", "
    "\"fld_02_stopajOraniæ\", \"fld_02_stopajTutariæ\", \"fld_02_naceKoduæ\") VALUES ($1, 'kira', $2, $3, $4, $5, $6, -1, $7, $8, $9, '471101')";

// Lines go before heads, so a failure of the second statement leaves no line that points at a
// removed head.
bool clear(benchsupport::Raw &raw)
{
    return raw.exec("DELETE FROM \"tbl_isl_giderDacæ\"") && raw.exec("DELETE FROM \"tbl_isl_giderMacæ\"");
}

// Leaves its time and document count in gRaw and gRawFigure, so it has to run before
// BM_DftrBynKiraRun on the same engine.
void BM_DftrBynKiraRunRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = benchsupport::openCurrent(state, prepareEngine(engine), engine, gPath[engine]);
    if (!cn)
        return;
    benchsupport::Raw raw(cn, engine);
    if (!raw.ok() || !clear(raw)) {
        state.SkipWithError(raw.error().c_str());
        return;
    }
    std::fprintf(stderr, "plan:\n%s\n", raw.plan(kDue).c_str());
    qint64 ns = 0;
    double written = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        // Set back in each iteration, so the figure is the count of one run, while ns adds up over
        // them all.
        written = 0;
        // Kept as text because libpq takes its parameters that way; the SQLite branch turns it
        // back into a number.
        const std::string now = std::to_string(qx::dayNumber(QDateTime::currentDateTime()));
        // One day before 1 March, so adding the day of a line gives its date: day 1 lands on 1
        // March and day 28 on 28 March.
        const double march = qx::dayNumber(QDate(2024, 3, 1)) - 1;
        if (!raw.exec("BEGIN")) {
            state.SkipWithError(raw.error().c_str());
            return;
        }
        if (sqlite3 *db = raw.sqlite()) {
            sqlite3_stmt *q = nullptr, *h = nullptr, *l = nullptr;
            std::string hs(kHead), ls(kLine);
            if (sqlite3_prepare_v2(db, kDue, -1, &q, nullptr) != SQLITE_OK)
                std::fprintf(stderr, "raw: %s\n", sqlite3_errmsg(db));
            sqlite3_prepare_v2(db, hs.c_str(), -1, &h, nullptr);
            sqlite3_prepare_v2(db, ls.c_str(), -1, &l, nullptr);
            while (sqlite3_step(q) == SQLITE_ROW) {
                const std::string special = std::string("kira:") + reinterpret_cast<const char *>(sqlite3_column_text(q, 0));
                // SQLITE_TRANSIENT makes SQLite take its own copy, as the string ends with this
                // pass while the binding outlives a reset.
                sqlite3_bind_text(h, 1, special.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(h, 2, march + sqlite3_column_int(q, 1));
                // Columns 2 to 6 go to parameters 3 to 7. sqlite3_bind_value copies the value with
                // its type, so it stays good when q steps on.
                for (int k = 2; k <= 6; ++k)
                    sqlite3_bind_value(h, k + 1, sqlite3_column_value(q, k));
                sqlite3_bind_double(h, 8, sqlite3_column_double(q, 7));
                sqlite3_bind_double(h, 9, std::stod(now));
                // Because of RETURNING, a successful insert answers SQLITE_ROW and not
                // SQLITE_DONE. The key must be read before the reset below, which ends the row.
                if (sqlite3_step(h) != SQLITE_ROW) {
                    std::fprintf(stderr, "raw: %s\n", sqlite3_errmsg(db));
                    break;
                }
                sqlite3_bind_int64(l, 1, sqlite3_column_int64(h, 0));
                sqlite3_reset(h);
                // Column 8 goes to parameter 2 and column 15 to parameter 9; parameter 1 is the
                // head's key.
                for (int k = 8; k <= 15; ++k)
                    sqlite3_bind_value(l, k - 6, sqlite3_column_value(q, k));
                if (sqlite3_step(l) != SQLITE_DONE) {
                    std::fprintf(stderr, "raw: %s\n", sqlite3_errmsg(db));
                    break;
                }
                sqlite3_reset(l);
                ++written;
            }
            sqlite3_finalize(q);
            sqlite3_finalize(h);
            sqlite3_finalize(l);
        } else {
            PGconn *pq = raw.pq();
            // Both statements take nine parameters, whose types the server works out. The names
            // live as long as the session, so they are deallocated after the loop; preparing a
            // name still in use would fail.
            for (const auto &[name, sql] : {std::pair{"h", kHead}, std::pair{"l", kLine}}) {
                PGresult *p = PQprepare(pq, name, sql, 9, nullptr);
                if (PQresultStatus(p) != PGRES_COMMAND_OK)
                    std::fprintf(stderr, "raw: %s\n", PQresultErrorMessage(p));
                PQclear(p);
            }
            PGresult *due = PQexec(pq, kDue);
            if (PQresultStatus(due) != PGRES_TUPLES_OK)
                std::fprintf(stderr, "raw: %s\n", PQresultErrorMessage(due));
            // The status is part of the loop condition, so a failed query writes no rows.
            for (int r = 0; PQresultStatus(due) == PGRES_TUPLES_OK && r < PQntuples(due); ++r) {
                const std::string special = std::string("kira:") + PQgetvalue(due, r, 0);
                const std::string day = std::to_string(march + std::atoi(PQgetvalue(due, r, 1)));
                // These pointers lead into due and into strings of this pass, so due may be
                // cleared only after the loop.
                const char *hp[9] = {special.c_str(),         day.c_str(),             PQgetvalue(due, r, 2), PQgetvalue(due, r, 3),
                                     PQgetvalue(due, r, 4),   PQgetvalue(due, r, 5),   PQgetvalue(due, r, 6), PQgetvalue(due, r, 7),
                                     now.c_str()};
                PGresult *hr = PQexecPrepared(pq, "h", 9, hp, nullptr, nullptr, 0);
                if (PQresultStatus(hr) != PGRES_TUPLES_OK) {
                    std::fprintf(stderr, "raw: %s\n", PQresultErrorMessage(hr));
                    PQclear(hr);
                    break;
                }
                // Copied into a string first, since PQclear frees the memory that PQgetvalue
                // points to.
                const std::string ref = PQgetvalue(hr, 0, 0);
                PQclear(hr);
                const char *lp[9] = {ref.c_str(), PQgetvalue(due, r, 8), PQgetvalue(due, r, 9), PQgetvalue(due, r, 10),
                                     PQgetvalue(due, r, 11), PQgetvalue(due, r, 12), PQgetvalue(due, r, 13), PQgetvalue(due, r, 14),
                                     PQgetvalue(due, r, 15)};
                PGresult *lr = PQexecPrepared(pq, "l", 9, lp, nullptr, nullptr, 0);
                const bool ok = PQresultStatus(lr) == PGRES_COMMAND_OK;
                PQclear(lr);
                if (!ok)
                    break;
                ++written;
            }
            PQclear(due);
            PQclear(PQexec(pq, "DEALLOCATE h"));
            PQclear(PQexec(pq, "DEALLOCATE l"));
        }
        if (!raw.exec("COMMIT")) {
            state.SkipWithError(raw.error().c_str());
            return;
        }
        // The clock is read after COMMIT, so its cost counts; the clean-up that follows does not.
        ns += t.nsecsElapsed();
        state.PauseTiming();
        if (!clear(raw)) {
            state.SkipWithError(raw.error().c_str());
            return;
        }
        state.ResumeTiming();
    }
    gRaw[engine] = double(ns) / 1e9 / double(state.iterations());
    gRawFigure[engine] = written;
    state.counters["docs"] = written;
}

void BM_DftrBynKiraRun(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = benchsupport::openCurrent(state, prepareEngine(engine), engine, gPath[engine]);
    if (!cn)
        return;
    benchsupport::PeakWatch peak;
    qint64 ns = 0;
    double written = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        state.PauseTiming();
        QString e;
        if (!ServiceDb::exec(cn, u8("DELETE FROM tbl_isl_giderDacæ"), {}, &e) || !ServiceDb::exec(cn, u8("DELETE FROM tbl_isl_giderMacæ"), {}, &e)) {
            state.SkipWithError(qPrintable(e));
            return;
        }
        state.ResumeTiming();
        t.start();
        // The result object is created inside the timed part, so its construction counts as well.
        DftrBynKira::Calisma run;
        DftrBynKira::mukellefCalistir(cn, 2, 2024, 3, QStringLiteral("Kira"), &run);
        ns += t.nsecsElapsed();
        // Any message fails the benchmark before a ratio is reported, even when some documents
        // were written.
        if (!run.mesajlar.isEmpty()) {
            state.SkipWithError(qPrintable(run.mesajlar.join(u'\n')));
            return;
        }
        written = run.belgeler;
    }
    peak.count(state);
    state.counters["docs"] = written;
    // The ratio means something only when both sides wrote the same number of documents, so it is
    // left out otherwise.
    if (!benchsupport::sameFigures(state, written, gRawFigure[engine], "documents"))
        return;
    benchsupport::countRatio(state, ns, gRaw[engine]);
}

}  // namespace

// Google Benchmark runs these in the order of registration, so the raw run has filled gRaw and
// gRawFigure for both engines before the measured one reads them.
BENCHMARK(BM_DftrBynKiraRunRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DftrBynKiraRun)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    return benchsupport::run<QCoreApplication>(argc, argv, gCn);
}
