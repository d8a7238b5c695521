// The freelance ledger's income book as its user waits for it, against the
// raw engine in one run.
//
// BM_SmdBookRaw/<engine>: the book's statement (every column of SMD_Gelir
// dated in the year, ordered by date and reference) stepped to its last row
// on the engine's own library. Plan: a scan of the date index's range (the
// whole year) with the rows in its order.
// BM_SmdBookWindow/<engine>: the income book window opened as the command
// opens it: built, its lists read, shown (its month chosen, the rows bound
// into its grid) and its first page drawn, "Ait Olduğu Ay" of the rows shown
// included.
// BM_SmdDuplicateRaw/<engine>: the duplicate check's COUNT with the three
// default choices (date, number, description) for 1,000 saves, prepared once.
// Plan: the date index's equality range, then the number and description
// compared on its rows.
// BM_SmdDuplicateCheck/<engine>: the same 1,000 checks through DblRec_Check.
//
// BM_SmdSummaryRaw/<engine>: the account summary's two grouped sums (expense
// amounts by kind, income amounts and withholding by kind, counted rows up
// to 31 December) on the engine's own library, the figures worked out the
// same way. Plan: a scan of each book's rows up to the date, grouped.
// BM_SmdSummary/<engine>: the summary's mode 2 (SMDHesapOzet) for that date.
//
// BM_SmdYanYanaRaw/<engine>: the side-by-side book of 1 January to 13 March
// month by month (about 20,000 lines at the default size) at its floor: both
// books' counted rows of the range read in the book's order (plan: the date
// index's range), paired month by month with the numbers running on, and
// written into a work table (SQLite: one prepared INSERT in a new database
// file; PostgreSQL: a temporary table filled by COPY).
// BM_SmdYanYana/<engine>: the same book's work database made by
// prReport2page_bln as the printout makes it.
//
// Data: QUXOR_BENCH_SMD_ROWS income rows (default 100,000) and as many
// expense rows over the year 2024. Arg 0 SQLite, 1 PostgreSQL; "ratio" is the time over the raw time of
// the same engine measured just before. Run by hand: build/bench/smd/quxor_bench_smd
#include "bench/support/BenchSupport.h"
#include "bench/support/BenchWindow.h"

#include "smd/FrmSmdDefter.h"
#include "smd/core/MdlSMDefter.h"
#include "smd/core/SmdDefter.h"
#include "smd/core/SmdHesapOzet.h"
#include "smd/core/SmdRprDefter.h"

#include "common/data/DbStatements.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "ui/grid/GridControl.h"

#include <QtCore/QDate>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace {

const int kRows = benchsupport::envCount("QUXOR_BENCH_SMD_ROWS", 100000);
// The loops turn i into row (i * 97) % kRows. At the default size the largest product is 999 * 97
// = 96903, so the 1,000 checks meet 1,000 different rows spread over the book.
constexpr int kChecks = 1000;

// By engine: 0 not tried yet, 1 ready, 2 failed or still being set up.
int gState[2];
// The year's path and not a connection is kept, as each benchmark opens its own through
// openPrepared.
QString gPath[2];
// Seconds of the raw runs, which the benchmarks on the data layer divide by; 0 until the raw one
// has run.
double gRawBook[2], gRawDup[2];
qint64 gRawRows[2];

// 2024 has 366 days, so row 0 falls on 1 January, row 365 on 31 December and row 366 on 1 January
// again. The 100,000 default rows put 273 or 274 on each day.
double dayOf(int i) { return qx::dayNumber(QDate(2024, 1, 1).addDays(i % 366)); }

// Fills the year once per engine. Google Benchmark may call a benchmark function several times
// while it looks for the number of iterations, and the state kept here spares those calls the
// filling.
bool prepareEngine(int engine)
{
    if (gState[engine])
        return gState[engine] == 1;
    // Set before the work, so that each early return below counts as a failure and is not tried
    // again.
    gState[engine] = 2;
    const qx::DbConnectionPtr cn = benchsupport::openYear(engine, QStringLiteral("qxsmdbook"), QStringLiteral("SMDB"), 5);
    if (!cn)
        return false;
    qx::DbStatus st;
    if (!cn->exec(QStringLiteral("INSERT INTO SMD_Firma ( [Adı], [Faaliyet Kodu], [İlk Tarih], [Son Tarih] ) VALUES "
                                 "( 'Bench', '862201', ?, ? )"),
                  {qx::dayNumber(QDate(2024, 1, 1)), qx::dayNumber(QDate(2024, 12, 31))}, &st))
        return false;
    // The values pushed below follow this order; a column added here needs its value at the same
    // place there.
    const QStringList cols{QStringLiteral("RowID"),      QStringLiteral("Kontrol"),     QStringLiteral("Tarih"),
                           QStringLiteral("Evrak No"),   QStringLiteral("Açıklama"),    QStringLiteral("FaaliyetKod1"),
                           QStringLiteral("Brüt Tutar"), QStringLiteral("Kdv Oran1"),   QStringLiteral("Kdv Tutar1"),
                           QStringLiteral("Stopaj Oran"), QStringLiteral("Stopaj Tutar"), QStringLiteral("Evrak Tipi")};
    std::vector<QVariantList> rows;
    rows.reserve(kRows);
    // RowID starts at 1, so the conditions on RowID in the statements below keep all of these
    // rows. Row 1000 has the amount 100 + 3 = 103, with 18.54 in Kdv Tutar1 and 20.6 in Stopaj
    // Tutar.
    for (int i = 0; i < kRows; ++i) {
        const double amount = 100.0 + i % 997;
        // A fifth of the rows each. The raw summary adds up 14, 18, 15 and 17, while 16 enters
        // none of its sums, so the data also has rows that must be passed over.
        static const int kinds[] = {14, 18, 15, 17, 16};
        rows.push_back({i + 1, -1, dayOf(i), QString::number(i + 1), QStringLiteral("Müşteri %1").arg(i % 500),
                        QStringLiteral("862201"), amount, 18.0, amount * 0.18, 20.0, amount * 0.2, kinds[i % 5]});
    }
    if (!DbStatements::insertRows(cn, QStringLiteral("SMD_Gelir"), cols, rows, &st))
        return false;
    const QStringList gcols{QStringLiteral("RowID"), QStringLiteral("Kontrol"), QStringLiteral("Tarih"), QStringLiteral("Evrak No"),
                            QStringLiteral("Açıklama"), QStringLiteral("Giderler"), QStringLiteral("Evrak Tipi")};
    std::vector<QVariantList> gider;
    gider.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        // Takes in 12 and 13, the two kinds that the raw summary treats apart from the other
        // expenses.
        static const int kinds[] = {1, 12, 13, 5};
        // Each 50th row has Kontrol 0 and drops out of the statements that ask for counted rows:
        // 2,000 of 100,000 by default. The income book has no such rows.
        gider.push_back({i + 1, i % 50 == 0 ? 0 : -1, dayOf(i), QString::number(i + 1), QStringLiteral("Gider %1").arg(i % 300),
                         50.0 + i % 313, kinds[i % 4]});
    }
    if (!DbStatements::insertRows(cn, QStringLiteral("SMD_Gider"), gcols, gider, &st) || !benchsupport::finish(cn, engine))
        return false;
    // Stored once both books are filled and finished, so a path is there when the state says
    // ready.
    gPath[engine] = cn->path();
    gState[engine] = 1;
    return true;
}

// The module state the window reads: the year, its firm values and period.
void chooseYear(const qx::DbConnectionPtr &cn)
{
    // Module kind and year come before the firm values and the period. The period record is
    // replaced by a fresh one before the check, so that nothing of an earlier benchmark's period
    // is carried over.
    mdlQuxorDB::setModuleKind(5);
    mdldftrbynconst::setModuleKind(5);
    mdlQuxorDB::puYilSet(2024);
    MdlQuxorGenel::setFirmValues(MdlQuxorGenel::gFirmaBilgiEx(ServiceDb::DbRef(cn)));
    MdlQuxorGenel::MinMaxDate() = MdlQuxorGenel::MinMaxDateRecord();
    (void)MdlQuxorGenel::MinMaxDateCheck(ServiceDb::DbRef(cn), true);
}

// Takes its columns from SmdDefter::sutunlar, so that the raw read follows the ledger's own column
// list when that changes.
QByteArray bookSql(int engine)
{
    // The book's statement as the engine runs it.
    const QByteArray from = QByteArray::number(qint64(qx::dayNumber(QDate(2024, 1, 1))));
    const QByteArray to = QByteArray::number(qint64(qx::dayNumber(QDate(2024, 12, 31))));
    QByteArray cols;
    // The first name goes in without a comma, and the quotes keep names with spaces or Turkish
    // letters intact.
    for (const QString &c : SmdDefter::sutunlar(MdlSMDefter::Gelir))
        cols += (cols.isEmpty() ? "\"" : ", \"") + c.toUtf8() + "\"";
    Q_UNUSED(engine);
    return "SELECT " + cols + " FROM \"SMD_Gelir\" WHERE ( \"Tarih\" BETWEEN " + from + " AND " + to +
           " ) ORDER BY \"Tarih\", \"RowID\"";
}

// Writes out the values that prepareEngine gave row i, so the formulas here and there have to stay
// alike. Row 97 is looked up as 7 April, number '98' and 'Müşteri 97'. The PostgreSQL branch is
// its one user.
QByteArray dupSql(int i)
{
    return "SELECT COUNT(*) FROM \"SMD_Gelir\" WHERE \"Tarih\" = " + QByteArray::number(qint64(dayOf(i))) +
           " AND COALESCE(\"Evrak No\", '') = '" + QByteArray::number(i + 1) + "' AND COALESCE(\"Açıklama\", '') = 'Müşteri " +
           QByteArray::number(i % 500) + "' AND \"RowID\" <> 0";
}

void BM_SmdBookRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = benchsupport::openPrepared(state, prepareEngine(engine), engine, gPath[engine]);
    if (!cn)
        return;
    const benchsupport::RawQuery raw(cn, engine, bookSql(engine));
    qint64 n = 0;
    // There is no loop over the state here; timeRows is given the state and returns the seconds
    // and the row count.
    const double seconds = raw.timeRows(state, &n);
    // All rows are dated in 2024, so the range has to return the full count. On another count
    // neither gRawRows nor gRawBook is set.
    if (n != kRows) {
        state.SkipWithError("the raw read did not give every row");
        return;
    }
    gRawRows[engine] = n;
    state.counters["rows"] = double(n);
    gRawBook[engine] = seconds;
}

void BM_SmdBookWindow(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = benchsupport::openPrepared(state, prepareEngine(engine), engine, gPath[engine]);
    if (!cn)
        return;
    // The window works on the module's global state, so year, firm and period are chosen before it
    // is built and stay outside the measured time.
    chooseYear(cn);
    benchsupport::PeakWatch peak;
    qint64 ns = 0;
    int shown = 0;
    if (!benchsupport::timeWindowOpen<FrmSmdGelir>(state, &ns, &shown))
        return;
    peak.count(state);
    // The rows shown are compared with the raw count first; a ratio is given when both sides have
    // handled the same rows.
    if (!benchsupport::sameFigures(state, shown, double(gRawRows[engine]), "rows"))
        return;
    state.counters["rows"] = shown;
    benchsupport::countRatio(state, ns, gRawBook[engine]);
}

void BM_SmdDuplicateRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = benchsupport::openPrepared(state, prepareEngine(engine), engine, gPath[engine]);
    if (!cn)
        return;
    // One prepared COUNT with bound values on SQLite; on PostgreSQL the
    // same COUNT with its values written out, one round trip each.
    const QByteArray q = "SELECT COUNT(*) FROM \"SMD_Gelir\" WHERE \"Tarih\" = ?1 AND COALESCE(\"Evrak No\", '') = ?2 AND "
                         "COALESCE(\"Açıklama\", '') = ?3 AND \"RowID\" <> 0";
    benchsupport::Raw raw(cn, engine);
    if (!raw.ok()) {
        state.SkipWithError(raw.error().c_str());
        return;
    }
    sqlite3_stmt *s = nullptr;
    if (engine != 1) {
        // The same page cache and mapping as the layer's connection has.
        const QByteArray sizes = "PRAGMA mmap_size=" + QByteArray::number(qx::DbConnection::sqliteMmapBytes()) +
                                 "; PRAGMA cache_size=-" + QByteArray::number(qx::DbConnection::sqliteCacheKb());
        sqlite3_exec(raw.sqlite(), sizes.constData(), nullptr, nullptr, nullptr);
    }
    // Prepared outside the timing. On PostgreSQL s stays null, which is what the test before the
    // finalize is for.
    if (engine != 1 && sqlite3_prepare_v2(raw.sqlite(), q.constData(), -1, &s, nullptr) != SQLITE_OK) {
        state.SkipWithError("the raw COUNT does not prepare");
        return;
    }
    qint64 ns = 0, found = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        // Starts again in each pass, so the counter shows the hits of one pass. The numbers in
        // Evrak No are unique, so each check finds its own row and 1,000 checks give 1,000.
        found = 0;
        for (int i = 0; i < kChecks; ++i) {
            const int k = (i * 97) % kRows;
            if (engine != 1) {
                const QByteArray no = QByteArray::number(k + 1), ack = "Müşteri " + QByteArray::number(k % 500);
                sqlite3_bind_double(s, 1, dayOf(k));
                // SQLITE_TRANSIENT makes SQLite copy the text. The two arrays end with this turn
                // of the loop, while a binding lasts beyond the reset.
                sqlite3_bind_text(s, 2, no.constData(), int(no.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(s, 3, ack.constData(), int(ack.size()), SQLITE_TRANSIENT);
                if (sqlite3_step(s) == SQLITE_ROW)
                    found += sqlite3_column_int64(s, 0);
                // A stepped statement has to be reset before new values can be bound to it.
                sqlite3_reset(s);
            } else {
                // The text differs from check to check, so the server parses and plans each one.
                PGresult *r = PQexec(raw.pq(), dupSql(k).constData());
                if (PQresultStatus(r) == PGRES_TUPLES_OK)
                    found += QByteArray(PQgetvalue(r, 0, 0)).toLongLong();
                PQclear(r);
            }
        }
        ns += t.nsecsElapsed();
    }
    if (s)
        sqlite3_finalize(s);
    state.counters["found"] = double(found);
    // Seconds of one pass of kChecks checks. It is assigned and not added up, since a repeated
    // call with more iterations replaces the earlier figure.
    gRawDup[engine] = double(ns) / 1e9 / double(state.iterations());
}

void BM_SmdDuplicateCheck(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = benchsupport::openPrepared(state, prepareEngine(engine), engine, gPath[engine]);
    if (!cn)
        return;
    // The choices as they are by default; the raw COUNT compares the date, the number and the
    // description.
    const MdlSMDefter::CiftKayitSecimi defaults;
    benchsupport::PeakWatch peak;
    qint64 ns = 0, found = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        found = 0;
        for (int i = 0; i < kChecks; ++i) {
            // The same rows in the same order as in the raw run, so the two "found" counters can
            // be held against each other.
            const int k = (i * 97) % kRows;
            // Built inside the timing, so the cost of putting the row together is part of the
            // ratio.
            const MdlSMDefter::Satir row{{QStringLiteral("Tarih"), dayOf(k)},
                                         {QStringLiteral("Evrak No"), QString::number(k + 1)},
                                         {QStringLiteral("Açıklama"), QStringLiteral("Müşteri %1").arg(k % 500)}};
            qint64 n = 0;
            QString error;
            if (!SmdDefter::DblRec_Check(cn, MdlSMDefter::Gelir, defaults, row, &n, &error)) {
                state.SkipWithError(qPrintable(error));
                return;
            }
            found += n;
        }
        ns += t.nsecsElapsed();
    }
    peak.count(state);
    state.counters["found"] = double(found);
    benchsupport::countRatio(state, ns, gRawDup[engine]);
}

double gRawSummary[2], gRawResult[2];

// The summary's statements as the engine runs them (the date written out).
QByteArray summarySql(const qx::DbConnectionPtr &cn, bool gider)
{
    const QString day = QString::number(qint64(qx::dayNumber(QDate(2024, 12, 31))));
    const QString layer =
        gider ? QStringLiteral("SELECT COALESCE([Evrak Tipi], 0), SUM(Giderler) FROM SMD_Gider WHERE ( Kontrol = True ) AND ( Tarih <= %1 ) "
                               "GROUP BY COALESCE([Evrak Tipi], 0)")
                    .arg(day)
              : QStringLiteral("SELECT COALESCE([Evrak Tipi], 0), SUM([Brüt Tutar]), SUM([Stopaj Tutar]) FROM SMD_Gelir WHERE ( Kontrol = True ) "
                               "AND ( Tarih <= %1 ) GROUP BY COALESCE([Evrak Tipi], 0)")
                    .arg(day);
    QString sql;
    qx::DbStatus st;
    return cn->rewrite(layer, &sql, &st) ? sql.toUtf8() : QByteArray();
}

void BM_SmdSummaryRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = benchsupport::openPrepared(state, prepareEngine(engine), engine, gPath[engine]);
    if (!cn)
        return;
    const benchsupport::RawQuery g(cn, engine, summarySql(cn, true)), i(cn, engine, summarySql(cn, false));
    qint64 ns = 0;
    double result = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        double genel = 0, kkeg = 0, amort = 0, iade = 0, sm = 0, diger = 0;
        // Kind and sums of each group, from either library.
        const auto each = [&](const benchsupport::RawQuery &q, const std::function<void(int, double, double)> &f) {
            // Hands each group to f as kind, first sum and second sum; a query with two columns
            // passes 0 for the second. PQclear accepts a null result, so a failed call needs no
            // branch of its own.
            if (engine != 1) {
                sqlite3_stmt *s = q.statement();
                while (s && sqlite3_step(s) == SQLITE_ROW)
                    f(sqlite3_column_int(s, 0), sqlite3_column_double(s, 1), sqlite3_column_count(s) > 2 ? sqlite3_column_double(s, 2) : 0);
                if (s)
                    sqlite3_reset(s);
            } else {
                PGresult *r = q.exec();
                for (int k = 0; r && k < PQntuples(r); ++k)
                    f(atoi(PQgetvalue(r, k, 0)), atof(PQgetvalue(r, k, 1)), PQnfields(r) > 2 ? atof(PQgetvalue(r, k, 2)) : 0);
                PQclear(r);
            }
        };
        // Kind 13 goes into genel and also into kkeg, which is taken off below. With 100 in kind
        // 1, 30 in kind 12 and 20 in kind 13, genel is 120, amort 30 and kkeg 20.
        each(g, [&](int kind, double v, double) {
            (kind == 12 ? amort : genel) += v;
            if (kind == 13)
                kkeg += v;
        });
        // Kind 15 lowers the deductions instead of raising the income. Kinds that are not named
        // here are left out.
        each(i, [&](int kind, double v, double) {
            if (kind == 15)
                iade += v;
            else if (kind == 14 || kind == 18)
                sm += v;
            else if (kind == 17 || kind == 19 || kind == 20)
                diger += v;
        });
        // With genel 120, kkeg 20, amort 30 and iade 10 this gives 120 - 20 + 30 - 10 = 120. When
        // iade outweighs the rest the figure stops at 0, so it cannot raise the result.
        const double ind = std::max(0.0, std::round((genel - kkeg + amort - iade) * 100) / 100);
        result = std::round((sm + diger - ind) * 100) / 100;
        ns += t.nsecsElapsed();
    }
    // The figure of the last pass. BM_SmdSummary compares its own with it, so this benchmark has
    // to run first.
    gRawResult[engine] = result;
    state.counters["result"] = result;
    gRawSummary[engine] = double(ns) / 1e9 / double(state.iterations());
}

void BM_SmdSummary(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = benchsupport::openPrepared(state, prepareEngine(engine), engine, gPath[engine]);
    if (!cn)
        return;
    chooseYear(cn);
    benchsupport::PeakWatch peak;
    qint64 ns = 0;
    double result = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        QString error;
        if (!SmdHesapOzet::SMDHesapOzet(2, QString(), nullptr, &result, nullptr, &error, cn)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        ns += t.nsecsElapsed();
    }
    peak.count(state);
    // A summary that differs from the raw figures ends here, so no ratio is given for a
    // calculation with another outcome.
    if (!benchsupport::sameFigures(state, result, gRawResult[engine], "result"))
        return;
    state.counters["result"] = result;
    benchsupport::countRatio(state, ns, gRawSummary[engine]);
}

// --- The side-by-side book ----------------------------------------------------

const QDate kYanIlk(2024, 1, 1), kYanSon(2024, 3, 13);
// Seconds, lines and last income number of the raw run. By default the range has 73 days of 274
// income rows, so the last number is 20002.
double gRawYan[2], gRawLines[2], gRawLast[2];

// The column order is a contract with the pairing loop, which copies the five expense and six
// income fields by position. The date has to lead the sorting, because the months are cut off by
// walking forward once.
QByteArray yanSql(const qx::DbConnectionPtr &cn, bool gider)
{
    const QString cols = gider ? QStringLiteral("Tarih, [Evrak No], [Açıklama], Giderler, [Kdv Tutar1]")
                               : QStringLiteral("Tarih, [Evrak No], [Açıklama], [Brüt Tutar], [Kdv Tutar1], [Stopaj Tutar]");
    const QString layer = QStringLiteral("SELECT %1 FROM %2 WHERE ( Kontrol = True ) AND ( RowID > 0 ) AND ( Tarih BETWEEN %3 AND %4 ) "
                                         "ORDER BY Tarih, [Açıklama], [Evrak No]")
                              .arg(cols, gider ? QStringLiteral("SMD_Gider") : QStringLiteral("SMD_Gelir"))
                              .arg(qint64(qx::dayNumber(kYanIlk)))
                              .arg(qint64(qx::dayNumber(kYanSon)));
    QString sql;
    qx::DbStatus st;
    return cn->rewrite(layer, &sql, &st) ? sql.toUtf8() : QByteArray();
}

// A read row: its day and its fields' text (number and description are
// the second and third).
struct RawRow {
    // The date as a whole number, kept beside its text so that the month test does not parse it
    // again.
    int day = 0;
    std::vector<std::string> f;
};

// Copies the fields into strings at once: SQLite's text pointers end with the next step, libpq's
// with PQclear. A null field becomes an empty string.
std::vector<RawRow> rawRows(const benchsupport::RawQuery &q, int engine, int fields)
{
    std::vector<RawRow> out;
    const auto add = [&](const std::function<const char *(int)> &field) {
        RawRow r;
        // The range condition on Tarih lets no null date through, so field 0 can go straight to
        // atoi, which stops at a decimal point.
        r.day = atoi(field(0));
        for (int f = 0; f < fields; ++f)
            r.f.emplace_back(field(f) ? field(f) : "");
        out.push_back(std::move(r));
    };
    if (engine != 1) {
        sqlite3_stmt *s = q.statement();
        while (s && sqlite3_step(s) == SQLITE_ROW)
            add([s](int f) { return reinterpret_cast<const char *>(sqlite3_column_text(s, f)); });
        if (s)
            sqlite3_reset(s);
    } else {
        PGresult *r = q.exec();
        for (int k = 0; r && k < PQntuples(r); ++k)
            add([r, k](int f) { return static_cast<const char *>(PQgetvalue(r, k, f)); });
        PQclear(r);
    }
    return out;
}

// A line of the work table: 14 fields, "" for an empty side's null.
using RawLine = std::array<std::string, 14>;

// The columns stand in the order of RawLine: 0 to 5 expense, 6 to 12 income, 13 the month. The
// text has to begin with CREATE TABLE, as the PostgreSQL branch replaces those 12 characters.
const char *const kYanTable = "CREATE TABLE \"Defter_YanYana\" ( \"0Sıra No\" INTEGER, \"0Tarih\" DOUBLE PRECISION, "
                              "\"0Evrak No\" VARCHAR(255), \"0Açıklama\" VARCHAR(255), \"0Gider\" DOUBLE PRECISION, "
                              "\"0Kdv\" DOUBLE PRECISION, \"1Sıra No\" INTEGER, \"1Tarih\" DOUBLE PRECISION, \"1Evrak No\" VARCHAR(255), "
                              "\"1Açıklama\" VARCHAR(255), \"1Brüt Tutar\" DOUBLE PRECISION, \"1Kdv\" DOUBLE PRECISION, "
                              "\"1Stopaj\" DOUBLE PRECISION, \"AyGrup\" SMALLINT )";

void BM_SmdYanYanaRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = benchsupport::openPrepared(state, prepareEngine(engine), engine, gPath[engine]);
    if (!cn)
        return;
    const benchsupport::RawQuery g(cn, engine, yanSql(cn, true)), i(cn, engine, yanSql(cn, false));
    // A connection for writing the work table, apart from the two queries that read the books.
    benchsupport::Raw raw(cn, engine);
    if (!raw.ok()) {
        state.SkipWithError(raw.error().c_str());
        return;
    }
    const QString file = benchsupport::tempPath(QStringLiteral("smd-yanyana-raw.sqlite"));
    qint64 ns = 0;
    int lines = 0, last = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        // Reading, pairing and writing are all timed, as the printout's work database needs the
        // three as well.
        const std::vector<RawRow> gider = rawRows(g, engine, 5), gelir = rawRows(i, engine, 6);
        std::vector<RawLine> out;
        // A starting size, not a limit, because the months are filled up one by one. With 3 and 1
        // expenses against 1 and 3 incomes in two months, both books have 4 rows but the result
        // has 6 lines.
        out.reserve(std::max(gider.size(), gelir.size()));
        // The numbers run on over the months, as do the two positions a and b; none of them is set
        // back in the month loop.
        int gdr = 0, glr = 0;
        size_t a = 0, b = 0;
        // Month by month: the n-th expense beside the n-th income of the month.
        for (int m = 1; m <= 3; ++m) {
            // The first day of the next month, which no longer belongs to this one. The range ends
            // on 13 March, so three months take in all rows; a later end needs a higher bound in
            // the loop.
            const int end = int(qx::dayNumber(QDate(2024, m, 1).addMonths(1)));
            // Goes on until both books have used up the month. With 3 expenses and 1 income in
            // January there are three lines, the last two without income, and February begins on a
            // new line with expense 4 and income 2.
            while ((a < gider.size() && gider[a].day < end) || (b < gelir.size() && gelir[b].day < end)) {
                RawLine l;
                if (a < gider.size() && gider[a].day < end) {
                    // The number also marks the side as filled: an empty l[0] or l[6] makes the
                    // writers below put nulls into that whole side.
                    l[0] = std::to_string(++gdr);
                    for (int k = 0; k < 5; ++k)
                        l[1 + k] = gider[a].f[k];
                    ++a;
                }
                if (b < gelir.size() && gelir[b].day < end) {
                    l[6] = std::to_string(++glr);
                    for (int k = 0; k < 6; ++k)
                        l[7 + k] = gelir[b].f[k];
                    ++b;
                }
                l[13] = std::to_string(m);
                out.push_back(std::move(l));
            }
        }
        lines = int(out.size());
        // The last income number, to be compared with the highest one in the work database of
        // BM_SmdYanYana.
        last = glr;
        bool ok = true;
        // Number and description on both sides; the remaining columns are bound as numbers.
        const auto isText = [](int k) { return k == 2 || k == 3 || k == 8 || k == 9; };
        if (engine == 1) {
            // A temporary table filled by COPY, in one transaction.
            pg_conn *pq = raw.pq();
            const auto cmd = [pq](const std::string &sql) {
                PGresult *r = PQexec(pq, sql.c_str());
                // COPY FROM STDIN answers with PGRES_COPY_IN, the other commands with
                // PGRES_COMMAND_OK, so both count as success.
                const bool good = r && (PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_COPY_IN);
                PQclear(r);
                return good;
            };
            std::string data;
            data.reserve(out.size() * 160);
            for (const RawLine &l : out) {
                for (int k = 0; k < 14; ++k) {
                    // Looks at the number column of the side that k belongs to: 0 for fields 0 to
                    // 5, 6 for fields 6 to 12, and the month itself for 13.
                    const bool side = !l[k < 6 ? 0 : (k < 13 ? 6 : 13)].empty();
                    // In COPY's text format a tab parts the columns, a newline ends the row and \N
                    // is null. Those two characters and the backslash therefore get a backslash
                    // before them when they occur in a value.
                    data += k ? "\t" : "";
                    if (!side)
                        data += "\\N";
                    else
                        for (char c : l[k])
                            data += c == '\t' || c == '\n' || c == '\\' ? std::string("\\") + c : std::string(1, c);
                }
                data += '\n';
            }
            // The chain stops at the first step that fails, so no data is sent unless the server
            // has accepted the COPY.
            ok = cmd("BEGIN") && cmd(std::string(kYanTable).replace(0, 12, "CREATE TEMP TABLE")) &&
                 cmd("COPY \"Defter_YanYana\" FROM STDIN") && PQputCopyData(pq, data.data(), int(data.size())) == 1 &&
                 PQputCopyEnd(pq, nullptr) == 1;
            if (ok) {
                // The outcome of the COPY arrives after its end has been sent. The results then
                // have to be read until null, or libpq refuses the next command.
                PGresult *r = PQgetResult(pq);
                ok = r && PQresultStatus(r) == PGRES_COMMAND_OK;
                PQclear(r);
                while ((r = PQgetResult(pq)))
                    PQclear(r);
            }
            // Dropped in the same transaction, so the next pass can create the table under the
            // same name.
            ok = ok && cmd("DROP TABLE \"Defter_YanYana\"") && cmd("COMMIT");
            // After an error PostgreSQL rejects further commands until the transaction is ended.
            // The rollback also takes the temporary table away.
            if (!ok)
                (void)cmd("ROLLBACK");
        } else {
            // One prepared INSERT, its values bound, in one transaction of a new file.
            sqlite3 *db = nullptr;
            sqlite3_stmt *ins = nullptr;
            // The table is created before BEGIN; the inserts then share one transaction, which
            // avoids a commit for each line.
            ok = sqlite3_open(file.toUtf8().constData(), &db) == SQLITE_OK &&
                 sqlite3_exec(db, kYanTable, nullptr, nullptr, nullptr) == SQLITE_OK &&
                 sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK &&
                 sqlite3_prepare_v2(db, "INSERT INTO \"Defter_YanYana\" VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? )", -1, &ins,
                                    nullptr) == SQLITE_OK;
            for (size_t n = 0; ok && n < out.size(); ++n) {
                const RawLine &l = out[n];
                for (int k = 0; k < 14; ++k) {
                    // The same rule as for COPY: the side's number decides whether its fields are
                    // null.
                    const bool side = !l[k < 6 ? 0 : (k < 13 ? 6 : 13)].empty();
                    // SQLite counts parameters from 1, hence k + 1. The texts can be bound with
                    // SQLITE_STATIC because they belong to out, which outlives the step and the
                    // reset.
                    if (!side)
                        sqlite3_bind_null(ins, k + 1);
                    else if (isText(k))
                        sqlite3_bind_text(ins, k + 1, l[k].c_str(), int(l[k].size()), SQLITE_STATIC);
                    else
                        sqlite3_bind_double(ins, k + 1, atof(l[k].c_str()));
                }
                ok = sqlite3_step(ins) == SQLITE_DONE && sqlite3_reset(ins) == SQLITE_OK;
            }
            // Needed before the close, which fails while a statement is still open. Finalizing
            // null does nothing, so a failed prepare can come through here too.
            sqlite3_finalize(ins);
            ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
            // Runs after a failure as well, since even a failed sqlite3_open usually leaves a
            // handle to release.
            sqlite3_close(db);
        }
        ns += t.nsecsElapsed();
        // After the time is taken, and before the test of ok so that a failed pass leaves no file.
        // The next pass uses the same name, where an existing table would make CREATE TABLE fail.
        if (engine != 1)
            QFile::remove(file);
        if (!ok) {
            state.SkipWithError("the raw work table was not written");
            return;
        }
    }
    // Stored after the last pass, for the comparison in BM_SmdYanYana.
    gRawLines[engine] = lines;
    gRawLast[engine] = last;
    state.counters["lines"] = lines;
    gRawYan[engine] = double(ns) / 1e9 / double(state.iterations());
}

void BM_SmdYanYana(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = benchsupport::openPrepared(state, prepareEngine(engine), engine, gPath[engine]);
    if (!cn)
        return;
    chooseYear(cn);
    benchsupport::PeakWatch peak;
    qint64 ns = 0;
    double lines = 0, last = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        QString error;
        const QString path = SmdRprDefter::prReport2page_bln(cn, kYanIlk, kYanSon, true, SmdRprDefter::Devir{}, &error);
        // The time is taken as soon as the work database exists; reading it back and removing it
        // are checks and cleaning up, not part of the printout's work.
        ns += t.nsecsElapsed();
        if (path.isEmpty()) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        {
            // The block ends the connection's life before the work database is removed.
            const qx::DbConnectionPtr work = qx::DbConnection::open(path, cn->engine());
            qx::DbRows r;
            qx::DbStatus st;
            // If the read fails, the two figures keep their former values, 0 in the first pass,
            // and are then held against the raw ones.
            if (work && DbStatements::rows(work, QStringLiteral("SELECT COUNT(*), MAX([1Sıra No]) FROM Defter_YanYana"), {}, &r, &st) &&
                !r.rows.empty()) {
                lines = r.rows.front().value(0).toDouble();
                last = r.rows.front().value(1).toDouble();
            }
            if (work)
                work->close();
        }
        (void)qx::DbConnection::remove(path, cn->engine());
    }
    peak.count(state);
    // The line count alone would not notice numbers that start again each month; the highest
    // income number does, as it equals the count of income rows when they run on.
    if (!benchsupport::sameFigures(state, lines, gRawLines[engine], "lines") ||
        !benchsupport::sameFigures(state, last, gRawLast[engine], "last income number"))
        return;
    state.counters["lines"] = lines;
    benchsupport::countRatio(state, ns, gRawYan[engine]);
}

}  // namespace

// Each raw benchmark is registered before its partner, since it leaves the seconds and figures
// that the partner reads. The pairs do not depend on one another, so they can be moved as pairs.
BENCHMARK(BM_SmdYanYanaRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_SmdYanYana)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_SmdSummaryRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_SmdSummary)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_SmdBookRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_SmdBookWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_SmdDuplicateRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_SmdDuplicateCheck)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// BM_SmdBookWindow opens a real window, and widgets need a QApplication.
int main(int argc, char **argv) { return benchsupport::run<QApplication>(argc, argv); }
