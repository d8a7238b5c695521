#pragma once
// What the benchmarks share: sizes from the environment, a ledger year per
// engine under one temp folder, the engine's own library on that year for
// the raw side (sqlite3, libpq, with libpq's pipeline), the raw statements
// of the comparisons (each with the plan its engine gives it), and a memory
// watch that starts with the user's action.
#include "bench/support/BenchMain.h"
#include "common/data/DbConnection.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace benchmark {
class State;
}
struct sqlite3;
struct sqlite3_stmt;
struct pg_conn;
struct pg_result;

namespace benchsupport {

// A positive count from the environment, else the fallback.
int envCount(const char *name, int fallback);

// --- The run ----------------------------------------------------------------

// Runs the program's benchmarks (the application object made by the caller)
// in the ledger's working mode; `closing` drops what the benchmarks kept
// before the broker and the server go away.
int runBenchmarks(int argc, char **argv, const std::function<void()> &closing = {});

// The main of the benchmarks on years under application type App
// (offscreen unless the caller chose a platform).
template <class App>
int run(int argc, char **argv, const std::function<void()> &closing = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    return runBenchmarks(argc, argv, closing);
}

// The same for programs that keep each engine's year connection in `kept`,
// closed before the broker goes.
template <class App, size_t N>
int run(int argc, char **argv, qx::DbConnectionPtr (&kept)[N])
{
    return run<App>(argc, argv, [&kept] {
        for (auto &c : kept)
            c.reset();
    });
}

// Whether a benchmark's set-up is there: false, with the state skipped as
// "engine unavailable", when it failed.
[[nodiscard]] bool ready(benchmark::State &state, bool prepared);

// The counter "ratio": the measured side's mean seconds a run (`ns` over
// every iteration) over the raw side's, when the raw side ran.
void countRatio(benchmark::State &state, qint64 ns, double rawSeconds);
// Both sides must give the same figures: skips the state with both figures
// named (its failure is the state's) when `measured` and `raw` differ by more
// than `tolerance` (a raw figure of 0 means the raw side did not run).
bool sameFigures(benchmark::State &state, double measured, double raw, const char *what, double tolerance = 0.005);

// --- Memory -----------------------------------------------------------------

// Kilobytes of a line of /proc/self/status ("VmRSS", "VmHWM", "RssAnon").
double statusKb(const char *key);
// Starts a new peak: the kernel sets the high-water mark back to the current size.
void resetPeak();

// The memory of one user's action, watched from its construction (before
// the action starts, data preparation included) to count(): the resident
// peak ("peak_mb", mapped pages of data files included), the peak of the
// private memory sampled every few milliseconds ("peak_anon_mb") and the
// rise of the resident peak over what the process held before
// ("peak_rise_mb").
class PeakWatch
{
public:
    PeakWatch();
    ~PeakWatch();
    PeakWatch(const PeakWatch &) = delete;
    PeakWatch &operator=(const PeakWatch &) = delete;
    double peakMb() const;
    double anonMb();
    double riseMb() const;
    void count(benchmark::State &state);

private:
    void stop();
    double before_ = 0;
    std::atomic<double> anon_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// --- The year ---------------------------------------------------------------

// Engine 0 SQLite, 1 PostgreSQL (the throwaway server of the tests).
struct Year
{
    int engine = 0;
    QString code;       // the taxpayer's folder code
    QString root;       // its data root
    qx::PgServerInfo server;  // PostgreSQL: the database of its schema
    qx::DbConnectionPtr cn;
    int vouchers = 0;   // of four lines each
    QString error;      // why there is none
    explicit operator bool() const { return cn != nullptr; }
};

// The year 2024 of taxpayer `code` on `engine` with the chart of 10 main,
// 50 sub and 500 leaf accounts and `vouchers` vouchers of four lines spread
// over the year (every 50th an opening voucher, type 1, the others type 4),
// numbered from 1; made once a process for each engine and code, and made
// the current taxpayer year each time it is asked for.
Year &ledgerYear(int engine, const QString &code, int vouchers);
// Makes a year made before the current one again (its engine, root, taxpayer).
bool use(Year &year);
// Closes every year and forgets them (a test's databases go after it).
void dropYears();
// The leaf account `i` of that chart ("1xx.s.ll").
QString leafCode(int i);
// The temp folder of the benchmarks' files.
QString tempPath(const QString &name);

// --- A year to fill ---------------------------------------------------------

// The data root of the empty years of `engine` (one a program and engine).
QString engineRoot(int engine);
// The engine's fresh, empty year 2024 of taxpayer `code` under engineRoot(),
// made current, with a transaction open on it for the benchmark's data; null
// with a message when it cannot be made.
// `moduleKind` is the module whose year it is (3 the ledger, 2 the books).
[[nodiscard]] qx::DbConnectionPtr openYear(int engine, const QString &pgPrefix, const QString &code, int moduleKind = 3);
// A libpq session on the current server whose names resolve in `schema`,
// then the layer's functions; null with a message when it does not open.
pg_conn *connectPg(const QString &schema);
// The chart of 10 main ("1xx"), 50 sub ("1xx.s") and `leaves` leaf accounts.
[[nodiscard]] bool addChart(const qx::DbConnectionPtr &cn, int leaves, qx::DbStatus *status = nullptr);
// `count` vouchers spread over `days` days from 1 January, voucher v of type
// typeOf(v) numbered v, its four lines on the leaves (alternating sides).
[[nodiscard]] bool addVouchers(const qx::DbConnectionPtr &cn, int count, int leaves, const std::function<int(int)> &typeOf,
                 qx::DbStatus *status = nullptr, int days = 365);
// Commits the data; the engine's statistics are brought up to date.
[[nodiscard]] bool finish(const qx::DbConnectionPtr &cn, int engine);
// One voucher of `lines` lines over 50 detail accounts of 120, each with its
// own description (`description` takes the line number as %1), committed:
// the rows the bulk rewrites of descriptions and document types work on.
[[nodiscard]] bool oneVoucherOfLines(const qx::DbConnectionPtr &cn, int engine, int lines, const QString &description);
// Points the broker at the engine's root (the engines share one process).
void switchTo(int engine);
// The engine's year file opened afresh for the data layer's side of a pair:
// the other engine's set-up may have closed the broker's connection.
qx::DbConnectionPtr reopen(int engine, const QString &path);
// The year file a benchmark's timed side works on, opened again after its
// set-up; null once the state was told why the run is skipped.
qx::DbConnectionPtr openPrepared(benchmark::State &state, bool prepared, int engine, const QString &path);
// The same with the engine made the broker's first (switchTo) and, when
// `kept` is given, the connection kept there for the program's end.
qx::DbConnectionPtr openCurrent(benchmark::State &state, bool prepared, int engine, const QString &path,
                                qx::DbConnectionPtr *kept = nullptr);

// --- The ledger's actions ---------------------------------------------------

// One trial balance of the current year 2024 as the user asks for it (every
// account from "0" to "999", the file of its figures written); the file goes
// again untimed. False, with the state skipped and told why, when it fails.
// `ns` (when given) adds the time of the trial balance alone.
bool trialBalanceOnce(benchmark::State &state, const qx::DbConnectionPtr &cn, qint64 *ns = nullptr);

// --- The raw side -----------------------------------------------------------

// The year through the engine's own library: sqlite3 on the year file (the
// layer's functions and collation registered), libpq on the year's schema.
class Raw
{
public:
    explicit Raw(const Year &year);
    // The year file of `cn` on its engine (the current server on PostgreSQL).
    Raw(const qx::DbConnectionPtr &cn, int engine);
    ~Raw();
    Raw(const Raw &) = delete;
    Raw &operator=(const Raw &) = delete;
    bool ok() const { return error_.empty(); }
    const std::string &error() const { return error_; }
    bool pg() const { return pg_ != nullptr; }
    // Runs statements without results; false with error().
    [[nodiscard]] bool exec(const std::string &sql);
    // The same for a raw side's write: a failure is printed and its open
    // transaction rolled back.
    [[nodiscard]] bool run(const std::string &sql);
    // The first column of the first row as a number (0 without a row).
    double scalar(const std::string &sql);
    // The sum of the last column over every row of a read, stepped on the
    // engine's own library as the fastest client reads it (prepared and
    // stepped; one PQexec); false on a failure.
    [[nodiscard]] bool sumLastColumn(const std::string &sql, double *sum);
    // Every row, fields by "|", rows by ";" (numbers as the engine prints them).
    std::string rows(const std::string &sql);
    // The engine's plan of a statement, a step a line (EXPLAIN QUERY PLAN on
    // SQLite, EXPLAIN on PostgreSQL).
    std::string plan(const std::string &sql);
    // PostgreSQL: the statements sent in one pipeline (one round trip for
    // all of them, as the fastest client sends a unit of work), inside one
    // transaction; SQLite: run one after another in one transaction.
    bool pipeline(const std::vector<std::string> &statements);
    sqlite3 *sqlite() const { return db_; }
    pg_conn *pq() const { return pg_; }

private:
    void open(const qx::DbConnectionPtr &cn, int engine, const qx::PgServerInfo &server);
    // Ends an open transaction, whatever state it is in.
    void rollback();
    sqlite3 *db_ = nullptr;
    pg_conn *pg_ = nullptr;
    std::string error_;
};

// The raw side's mean seconds a run: two writes in turn, so that every run
// changes the rows it is measured on; the state is skipped on a failure.
double timeRawTurns(benchmark::State &state, Raw &raw, const char *first, const char *second);

// One prepared statement on the raw engine: SQLite read-only with the data
// layer's functions, page cache and memory map, or libpq on the year's schema.
class RawQuery
{
public:
    RawQuery(const qx::DbConnectionPtr &cn, int engine, const QByteArray &sql);
    ~RawQuery();
    RawQuery(const RawQuery &) = delete;
    RawQuery &operator=(const RawQuery &) = delete;
    // SQLite: the statement, stepped and reset by the caller.
    sqlite3_stmt *statement() const { return st_; }
    // PostgreSQL: one run of the prepared statement; the caller clears it.
    struct pg_result *exec() const;
    // Every row of the statement read in each iteration of `state` (SQLite
    // steps each row and takes its third column), their number in `rows`;
    // the mean seconds of one read.
    double timeRows(benchmark::State &state, qint64 *rows) const;

private:
    sqlite3 *db_ = nullptr;
    sqlite3_stmt *st_ = nullptr;
    pg_conn *pq_ = nullptr;
};

// --- Raw statements ---------------------------------------------------------

// Journal numbering at its floor: the orphan cleanup as anti-joins, then
// every active voucher numbered by date, the type's rank and RowID from
// `start` in one UPDATE of the changed numbers. `ranks` is "(type, rank), …"
// of the voucher types, `unknown` the rank of a type not among them.
std::vector<std::string> rawNumbering(bool pg, qint64 start, const QString &ranks, qint64 unknown);
// The ranks of the voucher types of the common definitions, read with the
// engine's library, as rawNumbering() takes them.
bool rawTypeRanks(const Year &year, QString *ranks, qint64 *unknown);

// The printed rows of the journal book of a year of ledgerYear()'s chart,
// read straight from the year (SQLite): each voucher's lines on their
// accounts and its sums by side on each main ("1xx") and sub ("1xx.s")
// account, in the book's order, as (journal number, side, code, name,
// amount). The chart's shape is known, so the groups are prefixes.
extern const char *const kRawJournalRows;

// The stock inventory's quantities at its floor: in and out per movement
// code of the controlled vouchers up to `day`, grouped by the code's bytes,
// as (code, in, out). (The inventory also takes the opening stock and the
// other movements; a year of vouchers alone has neither.)
std::string rawStockTotals(bool pg, double day);

}  // namespace benchsupport
