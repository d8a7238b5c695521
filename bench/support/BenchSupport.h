#pragma once
// What the benchmarks share: sizes from the environment, a ledger year per
// engine under one temp folder, the engine's own library on that year for
// the raw side (sqlite3, libpq, with libpq's pipeline), the raw statements
// of the comparisons (each with the plan its engine gives it), and a memory
// watch that starts with the user's action.
#include "common/data/DbConnection.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace benchmark {
class State;
}
struct sqlite3;
struct pg_conn;

namespace benchsupport {

// A positive count from the environment, else the fallback.
int envCount(const char *name, int fallback);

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

// --- The raw side -----------------------------------------------------------

// The year through the engine's own library: sqlite3 on the year file (the
// layer's functions and collation registered), libpq on the year's schema.
class Raw
{
public:
    explicit Raw(const Year &year);
    ~Raw();
    Raw(const Raw &) = delete;
    Raw &operator=(const Raw &) = delete;
    bool ok() const { return error_.empty(); }
    const std::string &error() const { return error_; }
    bool pg() const { return pg_ != nullptr; }
    // Runs statements without results; false with error().
    bool exec(const std::string &sql);
    // The first column of the first row as a number (0 without a row).
    double scalar(const std::string &sql);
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
    sqlite3 *db_ = nullptr;
    pg_conn *pg_ = nullptr;
    std::string error_;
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

}  // namespace benchsupport
