/*
 * Builds ledger years full of generated vouchers on SQLite (engine 0) or PostgreSQL (engine 1),
 * times work on them through the data layer, and runs the same kind of SQL directly on sqlite3 or
 * libpq for comparison. A year comes either from `ledgerYear`, which fills and caches it, or from
 * `openYear`, which hands back an open transaction for the caller to fill and close with `finish`.
 * Broker and data layer hold one current root, engine and server for the whole process, so `use`
 * or `switchTo` must run before work moves to another year or engine. `Raw` and `RawQuery` open
 * connections of their own beside the layer's. The files live in one temporary directory, and
 * `runBenchmarks` releases years, broker and test server in that order.
 */
#include "bench/support/BenchSupport.h"

#include "common/data/SqliteFunctions.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "reports/data/MdlQuxorOrtakRapor_Mizan.h"
#include "testing/fixtures/DataRootBuilder.h"
#include "testing/pg/PgDataLayer.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <QtCore/QElapsedTimer>

#include <malloc.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>

namespace benchsupport {

// Reads a positive count from the environment. Unset, empty, non-numeric, zero and negative values
// all give the fallback: "2000" gives 2000, while "0" and "2k" do not count.
int envCount(const char *name, int fallback)
{
    bool ok = false;
    const int n = qgetenv(name).toInt(&ok);
    return ok && n > 0 ? n : fallback;
}

// --- The run ----------------------------------------------------------------

int runBenchmarks(int argc, char **argv, const std::function<void()> &closing)
{
    MdlQuxorGenel::puCalismaModuAta(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // What the benchmarks kept goes first, then the cached years, then the broker, and the
    // PostgreSQL test server last, so that connections are released while the server they talk to
    // still runs.
    if (closing)
        closing();
    dropYears();
    mdlQuxorDB::shutdown();
    quxor::testing::PgTestServer::instance().shutdown();
    return 0;
}

// Returns the flag it was given, so a benchmark can write `if (!ready(state, ok)) return;` and the
// skip is already recorded on the state.
bool ready(benchmark::State &state, bool prepared)
{
    if (!prepared)
        state.SkipWithError("engine unavailable");
    return prepared;
}

// `ns` is the total over all iterations, `rawSeconds` the time of one raw run. 3,000,000,000 ns
// over 10 iterations is 0.3 s each; against 0.1 s raw the ratio is 3. A raw time of 0, which
// `timeRawTurns` returns on failure, leaves the counter out.
void countRatio(benchmark::State &state, qint64 ns, double rawSeconds)
{
    if (rawSeconds > 0 && state.iterations() > 0)
        state.counters["ratio"] = double(ns) / 1e9 / double(state.iterations()) / rawSeconds;
}

// Guards a comparison against timing two sides that compute different things. A raw figure of
// exactly 0 counts as nothing to compare with and passes; otherwise the difference may be at most
// `tolerance`, bounds included.
bool sameFigures(benchmark::State &state, double measured, double raw, const char *what, double tolerance)
{
    if (raw == 0 || std::abs(measured - raw) <= tolerance)
        return true;
    std::fprintf(stderr, "%s: %.2f measured, %.2f raw\n", what, measured, raw);
    state.SkipWithError("the figures differ from the raw side's");
    return false;
}

// --- Memory -----------------------------------------------------------------

double statusKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // The whole text is read at once because files under /proc report a size of 0. The colon test
    // demands the complete key, so a key that is only the beginning of a longer one does not
    // match. "VmRSS:   2048 kB" gives 2048; a missing key gives 0.
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key) && line.size() > qsizetype(qstrlen(key)) && line.at(qstrlen(key)) == ':')
            return line.mid(qsizetype(qstrlen(key)) + 1).trimmed().split(' ').value(0).toDouble();
    return 0;
}

// Writing 5 to clear_refs makes Linux set the resident high-water mark (VmHWM) back to the present
// resident size. Without it the peak would still include the set-up.
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

PeakWatch::PeakWatch()
{
    // What the set-up freed goes back to the system first, so that the
    // private memory counts what is alive from the action on.
    malloc_trim(0);
    // The peak is reset after the trim and before `before_` is read, so the mark and the baseline
    // start from the same level. `riseMb` later subtracts one from the other.
    resetPeak();
    before_ = statusKb("VmRSS");
    anon_ = statusKb("RssAnon");
    // The kernel keeps a high-water mark for the resident size but none for its anonymous part, so
    // a thread samples RssAnon every 5 ms and keeps the largest value. A spike shorter than that
    // can fall between two samples.
    thread_ = std::thread([this] {
        while (!stop_.load()) {
            anon_ = std::max(anon_.load(), statusKb("RssAnon"));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
}

PeakWatch::~PeakWatch() { stop(); }

// May be called repeatedly: `anonMb` calls it and the destructor calls it again, and a thread
// already joined is no longer joinable. The thread must be joined before the object goes, since it
// uses `this` and a joinable std::thread ends the process when destroyed.
void PeakWatch::stop()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}

double PeakWatch::peakMb() const { return statusKb("VmHWM") / 1024.0; }

// Ends the sampling, so it belongs after the measured action. The last reading catches memory that
// grew after the thread's final sample, and with the thread joined nothing else writes `anon_`.
double PeakWatch::anonMb()
{
    stop();
    anon_ = std::max(anon_.load(), statusKb("RssAnon"));
    return anon_.load() / 1024.0;
}

// The high-water mark above the resident size at construction, never below 0. Unlike `anonMb` it
// leaves the sampler running.
double PeakWatch::riseMb() const { return std::max(0.0, statusKb("VmHWM") - before_) / 1024.0; }

void PeakWatch::count(benchmark::State &state)
{
    state.counters["peak_anon_mb"] = anonMb();
    state.counters["peak_mb"] = peakMb();
    state.counters["peak_rise_mb"] = riseMb();
}

// --- The year ---------------------------------------------------------------

namespace {

// Created on first use and shared by everything here that needs a path; QTemporaryDir deletes the
// directory with its content when the static object is destroyed.
QTemporaryDir &dir()
{
    static QTemporaryDir d;
    return d;
}

// A std::map keeps its elements in place while others are inserted, which `ledgerYear` relies on
// when it hands out references. `dropYears` ends the life of all of them.
std::map<std::pair<int, QString>, Year> &years()
{
    static std::map<std::pair<int, QString>, Year> y;
    return y;
}

// Gives each pair of engine and code a folder of its own, such as "1-ABC/", apart from the plain
// "1/" of `engineRoot`. The root ends in a slash.
QString yearRoot(int engine, const QString &code)
{
    return QDir(dir().path()).filePath(QStringLiteral("%1-%2").arg(engine).arg(code)) + QLatin1Char('/');
}

// Makes this year the process's current one. The broker is shut down and its context reset first,
// so nothing of the previous year stays selected; engine, server and roots follow, and the
// taxpayer folder and year file are chosen last, under the new root. A refused folder ends the
// program, as every later figure would come from the wrong place.
void useContext(const Year &y)
{
    mdlQuxorDB::shutdown();
    mdlQuxorDB::resetContext();
    mdldftrbynconst::setModuleKind(3);
    mdlQuxorDB::setModuleKind(3);
    mdlDBVersion::setEngine(y.engine ? qx::DbEngine::Postgres : qx::DbEngine::Sqlite);
    // Each PostgreSQL year remembers its server, since setting up another year may have changed
    // the layer's current one.
    if (y.engine)
        qx::DbConnection::setPgServer(y.server);
    qx::DbConnection::setDataRoot(y.root);
    mdlQuxorDB::puDataRootSet(y.root);
    mdlQuxorDB::setTempRoot(QDir(dir().path()).filePath(QStringLiteral("tmp%1").arg(y.engine)));
    if (!mdlQuxorDB::puMukDirSet(mdlQuxorDB::puMukDirOf_str(3, y.code)) ||
        !mdlQuxorDB::puMukDosSet(QStringLiteral("2024muh.wdb")))
        qFatal("bench: the taxpayer folder %s was refused", qPrintable(y.code));
    mdlQuxorDB::puYilSet(2024);
    mdlOlmazsaOlmaz::gTrhOnarYil_Set(2024);
}

// The chart and the vouchers, written as the layer's fastest bulk write
// (one COPY a table on the server) in one transaction.
bool fill(const qx::DbConnectionPtr &cn, int engine, int vouchers, QString *error)
{
    qx::DbStatus st;
    const QDate first(2024, 1, 1);
    // Both ends count, so 2024, a leap year, gives 366 days.
    const int days = int(first.daysTo(QDate(2024, 12, 31))) + 1;
    // The chain stops at the first step that fails, leaving its message in `st`. Every 50th
    // voucher is of type 1 and the others of type 4: 10,000 vouchers give 200 of type 1.
    bool ok = cn->begin(&st) && addChart(cn, 500, &st) &&
        cn->exec(QStringLiteral("INSERT INTO MUH_Firma ( [Adı], [İlk Tarih], [Son Tarih], [İlk Yevmiye No] ) VALUES ( ?, ?, ?, 1 )"),
                 {QStringLiteral("Ölçüm Mükellefi"), qx::dayNumber(first), qx::dayNumber(QDate(2024, 12, 31))}, &st) &&
        addVouchers(cn, vouchers, 500, [](int v) { return v % 50 == 0 ? 1 : 4; }, &st, days) && cn->commit(&st);
    // The statistics are gathered after the commit: PostgreSQL refuses VACUUM inside a
    // transaction, and the planner should see the filled tables.
    if (ok && engine == 1)
        ok = cn->execEngine(QStringLiteral("VACUUM ANALYZE"), {}, &st);
    else if (ok)
        ok = cn->execEngine(QStringLiteral("ANALYZE"), {}, &st);
    if (!ok) {
        // Only a transaction that is still open is rolled back; when the statistics step fails,
        // the commit is already done and the depth is 0.
        if (cn->depth() > 0)
            cn->rollback();
        *error = st.message;
    }
    return ok;
}

// The server that `openYear` last found itself on. `switchTo` puts it back, so a PostgreSQL
// `openYear` has to come before switching to engine 1.
qx::PgServerInfo &emptyYearServer()
{
    static qx::PgServerInfo s;
    return s;
}

}  // namespace

QString tempPath(const QString &name) { return QDir(dir().path()).filePath(name); }

// --- A year to fill ---------------------------------------------------------

QString engineRoot(int engine) { return QDir(dir().path()).filePath(QString::number(engine)) + QLatin1Char('/'); }

// Returns the year with a transaction already begun: the caller adds its rows and ends with
// `finish`, which commits. On failure the reason goes to stderr and the pointer is null.
qx::DbConnectionPtr openYear(int engine, const QString &pgPrefix, const QString &code, int moduleKind)
{
    QString err;
    if (!quxor::testing::DataRootBuilder::openLedgerYear(engineRoot(engine), tempPath(QStringLiteral("tmp%1").arg(engine)),
                                                         engine == 1, pgPrefix, code, 2024, &err, moduleKind)) {
        std::fprintf(stderr, "data root: %s\n", qPrintable(err));
        return {};
    }
    if (engine == 1)
        emptyYearServer() = qx::DbConnection::pgServer();
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
    qx::DbStatus st;
    if (!cn || !cn->begin(&st)) {
        std::fprintf(stderr, "year: %s\n", cn ? qPrintable(st.message) : "the year file does not open");
        return {};
    }
    return cn;
}

// Writes 10 main accounts (100 to 109) with 5 sub-accounts each, then the leaves marked -1: 500
// leaves make 560 rows. `leafCode` puts 50 leaves under a main account, so 500 is the most that
// this chart has parents for.
bool addChart(const qx::DbConnectionPtr &cn, int leaves, qx::DbStatus *status)
{
    QList<QVariantList> chart;
    for (int m = 0; m < 10; ++m) {
        chart.append({QString::number(100 + m), QStringLiteral("ANA"), 0});
        for (int s = 1; s <= 5; ++s)
            chart.append({QStringLiteral("%1.%2").arg(100 + m).arg(s), QStringLiteral("ALT"), 0});
    }
    for (int a = 0; a < leaves; ++a)
        chart.append({leafCode(a), QStringLiteral("MUAVİN"), -1});
    return cn->insertRows(QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap] ) VALUES ( ?, ?, ? )"),
                          chart, status);
}

// Fills the year with `count` vouchers of four lines each inside the caller's transaction. RowIDs
// are assigned here and start at 1, so both tables must hold no rows with those numbers. The first
// failing insert returns false and leaves the rollback to the caller; a count of 0 writes nothing
// and succeeds.
bool addVouchers(const qx::DbConnectionPtr &cn, int count, int leaves, const std::function<int(int)> &typeOf,
                 qx::DbStatus *status, int days)
{
    const QDate first(2024, 1, 1);
    constexpr int kChunk = 25000;
    // Rows are built and sent in portions, so at most 25,000 headers and 100,000 lines are in
    // memory at once. A count of 60,000 goes as 1 to 25,000, 25,001 to 50,000 and 50,001 to
    // 60,000.
    for (int from = 1; from <= count; from += kChunk) {
        QList<QVariantList> heads, lines;
        const int to = std::min(count, from + kChunk - 1);
        for (int v = from; v <= to; ++v) {
            // Spreads the vouchers evenly in date order. Dividing by count + 1 keeps the offset
            // below `days`: with 10,000 vouchers over 366 days, the first falls on offset 0 and
            // the last on 365, 31 December. The product is 64-bit because voucher number times
            // days can exceed an int.
            heads.append({v, -1, qx::dayNumber(first.addDays(qint64(v) * days / (count + 1))), typeOf(v), v, 1,
                          QStringLiteral("Fiş %1").arg(v)});
            for (int k = 0; k < 4; ++k)
                lines.append({v * 4 + k, v, leafCode((v * 7 + k * 131) % leaves), k % 2, 10.0 + (v % 97) + (k / 2) * 0.25});
        }
        if (!cn->insertRows(QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, Tarih, [Fiş Tipi], [Yevmiye No], "
                                           "[Kaynak Program], [Açıklama] ) VALUES ( ?, ?, ?, ?, ?, ?, ? )"),
                            heads, status) ||
            !cn->insertRows(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar ) "
                                           "VALUES ( ?, ?, ?, ?, ? )"),
                            lines, status))
            return false;
    }
    return true;
}

// Commits what was begun in `openYear`. On PostgreSQL the statistics follow, outside the
// transaction because VACUUM cannot run within one; SQLite gets the commit alone.
bool finish(const qx::DbConnectionPtr &cn, int engine)
{
    qx::DbStatus st;
    if (!cn->commit(&st)) {
        std::fprintf(stderr, "commit: %s\n", qPrintable(st.message));
        return false;
    }
    if (engine == 1 && !cn->execEngine(QStringLiteral("VACUUM ANALYZE"), {}, &st)) {
        std::fprintf(stderr, "analyze: %s\n", qPrintable(st.message));
        return false;
    }
    return true;
}

// Puts all lines under a single voucher with RowID 1, for a year just opened and still empty, and
// commits through `finish`. Sides alternate with 10.0 each, so an even number of lines balances.
// The accounts cycle through 50 codes, 120.0 to 120.49, and `description` needs a %1 to take the
// line number.
bool oneVoucherOfLines(const qx::DbConnectionPtr &cn, int engine, int lines, const QString &description)
{
    qx::DbStatus st;
    QList<QVariantList> rows;
    rows.reserve(lines);
    for (int i = 1; i <= lines; ++i)
        rows.append({i, 1, QStringLiteral("120.%1").arg(i % 50), i % 2, 10.0, description.arg(i)});
    if (!cn->exec(QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, Tarih, [Fiş Tipi] ) VALUES ( 1, True, ?, 4 )"),
                  {qx::dayNumber(QDate(2024, 3, 1))}, &st) ||
        !cn->execMany(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar, [Açıklama] ) "
                                     "VALUES ( ?, ?, ?, ?, ?, ? )"),
                      rows, &st)) {
        std::fprintf(stderr, "lines: %s\n", qPrintable(st.message));
        return false;
    }
    return finish(cn, engine);
}

void switchTo(int engine)
{
    // The broker's common files (ortak.wdb, prsortak.wdb, …) are cached by
    // kind, not by root: once the other engine's set-up or benchmark ran, they
    // would still be that engine's, and SQLite would be handed the other
    // root's files. They are dropped and the broker's folders follow the root.
    const QString root = engineRoot(engine);
    // Read before the root changes, because the taxpayer folder is recognised by its old prefix
    // below.
    const QString oldRoot = mdlQuxorDB::puDataRoot_str();
    if (oldRoot != root) {
        mdlQuxorDB::APP_DBClose(0);
        mdlQuxorDB::puDataRootSet(root);
        const QString muk = mdlQuxorDB::puMukDir_str();
        // Carries the selected taxpayer folder over to the same place under the new root: with the
        // root going from /t/0/ to /t/1/, /t/0/x becomes /t/1/x. A folder outside the old root is
        // left as it is.
        if (!oldRoot.isEmpty() && muk.startsWith(oldRoot) && !mdlQuxorDB::puMukDirSet(root + muk.mid(oldRoot.size())))
            std::fprintf(stderr, "bench: the taxpayer folder under %s was refused\n", qPrintable(root));
    }
    // Engine, server and the layer's root are set even if the broker's root already matched. The
    // broker and the layer keep their roots separately.
    mdlDBVersion::setEngine(engine == 1 ? qx::DbEngine::Postgres : qx::DbEngine::Sqlite);
    if (engine == 1)
        qx::DbConnection::setPgServer(emptyYearServer());
    qx::DbConnection::setDataRoot(root);
}

// Opens the file by its path through the layer, not through the broker. The switch comes first so
// that the layer has the right server and root when it connects.
qx::DbConnectionPtr reopen(int engine, const QString &path)
{
    switchTo(engine);
    return qx::DbConnection::open(path, engine == 1 ? qx::DbEngine::Postgres : qx::DbEngine::Sqlite);
}

// A null result means the state already carries the skip message, so the caller only has to
// return.
qx::DbConnectionPtr openPrepared(benchmark::State &state, bool prepared, int engine, const QString &path)
{
    if (!ready(state, prepared))
        return {};
    qx::DbConnectionPtr cn = reopen(engine, path);
    if (!cn)
        state.SkipWithError("year file not opened");
    return cn;
}

// As `openPrepared`, and also stores the connection in `kept` for use after the benchmark returns.
// On failure `kept` stays untouched.
qx::DbConnectionPtr openCurrent(benchmark::State &state, bool prepared, int engine, const QString &path,
                                qx::DbConnectionPtr *kept)
{
    if (!ready(state, prepared))
        return {};
    switchTo(engine);
    qx::DbConnectionPtr cn = openPrepared(state, true, engine, path);
    if (cn && kept)
        *kept = cn;
    return cn;
}

// One timed trial balance, with the time added to `*ns`, so the caller starts it at 0 and can pass
// the sum to `countRatio`. The clock stops before the result is checked; false means the state is
// already marked as skipped.
bool trialBalanceOnce(benchmark::State &state, const qx::DbConnectionPtr &cn, qint64 *ns)
{
    QElapsedTimer t;
    t.start();
    qx::DbStatus st;
    const QString path = MdlQuxorOrtakRapor::MUHMizanHazirla(QString(), QString(), 2024, cn, 7, false, true, true,
                                                             QStringLiteral("0"), QStringLiteral("999"), {}, &st);
    if (ns)
        *ns += t.nsecsElapsed();
    if (path.isEmpty()) {
        state.SkipWithError(qPrintable(st.message));
        return false;
    }
    // The result file is removed so that repeated iterations do not pile files up, and the pause
    // keeps the deletion out of the benchmark's own time.
    state.PauseTiming();
    const bool removed = qx::DbConnection::remove(path, cn->engine(), &st);
    state.ResumeTiming();
    if (!removed)
        state.SkipWithError(qPrintable(QStringLiteral("the trial balance's file stays: ") + st.message));
    return removed;
}

// Ten leaves to a sub-account, five sub-accounts to a main account: 0 gives 100.1.01, 137 gives
// 102.4.08 and 499 gives 109.5.10. The widths matter, because `kRawJournalRows` finds the parents
// with the first 3 and the first 5 characters.
QString leafCode(int i)
{
    return QStringLiteral("%1.%2.%3").arg(100 + i / 50).arg((i / 10) % 5 + 1).arg(i % 10 + 1, 2, 10, QLatin1Char('0'));
}

// Builds the year on the first call and afterwards only makes it current again. The key is engine
// and code alone, so a later call with another voucher count gets the year as first filled. A
// failure is kept in `error` and returned on later calls without a new attempt; callers check
// `cn`.
Year &ledgerYear(int engine, const QString &code, int vouchers)
{
    Year &y = years()[{engine, code}];
    if (y.cn || !y.error.isEmpty()) {
        if (y.cn)
            use(y);
        return y;
    }
    y.engine = engine;
    y.code = code;
    y.root = yearRoot(engine, code);
    y.vouchers = vouchers;
    QString err;
    if (!quxor::testing::DataRootBuilder::openLedgerYear(y.root, QDir(dir().path()).filePath(QStringLiteral("tmp%1").arg(engine)),
                                                         engine == 1, QStringLiteral("qxbench"), code, 2024, &err)) {
        y.error = err;
        return y;
    }
    // Taken right after the set-up, while the layer still points at this year's server;
    // `useContext` needs it from the next line on.
    if (engine == 1)
        y.server = qx::DbConnection::pgServer();
    useContext(y);
    y.cn = mdlQuxorDB::puCn_ado(1);
    if (!y.cn) {
        y.error = QStringLiteral("the year file does not open");
        return y;
    }
    if (!fill(y.cn, engine, vouchers, &err)) {
        y.error = err;
        y.cn.reset();
    }
    return y;
}

// False for a year that was never set up, known by its empty root. The connection is fetched again
// because `useContext` shuts the broker down.
bool use(Year &year)
{
    if (year.root.isEmpty())
        return false;
    useContext(year);
    year.cn = mdlQuxorDB::puCn_ado(1);
    return year.cn != nullptr;
}

// The connections are let go before the broker shuts down. Clearing the map invalidates every
// reference that `ledgerYear` returned.
void dropYears()
{
    for (auto &[key, y] : years())
        y.cn.reset();
    mdlQuxorDB::shutdown();
    years().clear();
}

// --- The raw side -----------------------------------------------------------

Raw::Raw(const Year &year)
{
    if (!year.cn) {
        error_ = "no year";
        return;
    }
    open(year.cn, year.engine, year.server);
}

// For a connection without a `Year`: on PostgreSQL it goes to the layer's current server, so the
// right engine must have been switched to beforehand.
Raw::Raw(const qx::DbConnectionPtr &cn, int engine)
{
    if (!cn) {
        error_ = "no year";
        return;
    }
    open(cn, engine, qx::DbConnection::pgServer());
}

namespace {

// Returns the connection even when connecting or setting the path failed; the failure shows only
// in `*error`, and the caller must call PQfinish either way. On success `*error` is not touched.
pg_conn *connectPgTo(const qx::PgServerInfo &s, const QString &schema, std::string *error)
{
    const QByteArray info = QStringLiteral("host=%1 port=%2 user=%3 dbname=%4").arg(s.host).arg(s.port).arg(s.user, s.database).toUtf8();
    pg_conn *pg = PQconnectdb(info.constData());
    if (PQstatus(pg) != CONNECTION_OK) {
        *error = PQerrorMessage(pg);
        return pg;
    }
    // The SQL names its tables without a schema. They are looked up in the year's schema first and
    // then in `dal`.
    PGresult *r = PQexec(pg, QStringLiteral("SET search_path TO \"%1\", dal").arg(schema).toUtf8().constData());
    if (PQresultStatus(r) != PGRES_COMMAND_OK)
        *error = PQresultErrorMessage(r);
    PQclear(r);
    return pg;
}

}  // namespace

// The caller owns the result and closes it with PQfinish. A connection whose set-up failed is
// closed here and null is returned.
pg_conn *connectPg(const QString &schema)
{
    std::string error;
    pg_conn *pg = connectPgTo(qx::DbConnection::pgServer(), schema, &error);
    if (error.empty())
        return pg;
    std::fprintf(stderr, "libpq: %s\n", error.c_str());
    PQfinish(pg);
    return nullptr;
}

void Raw::open(const qx::DbConnectionPtr &cn, int engine, const qx::PgServerInfo &server)
{
    if (engine == 0) {
        // Opened without the create flag, so a wrong path is an error instead of a new empty
        // database. sqlite3 may hand out a handle even on failure; it stays in `db_` for the
        // destructor to close.
        if (sqlite3_open_v2(cn->path().toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            error_ = db_ ? sqlite3_errmsg(db_) : "sqlite3_open_v2";
            return;
        }
        // Indexes of texts keep the layer's collation.
        qx::registerSqliteFunctions(db_);
        // The layer may have the same file open, so a lock is waited for up to 10 seconds before
        // the statement fails.
        sqlite3_busy_timeout(db_, 10000);
        return;
    }
    pg_ = connectPgTo(server, cn->schema(), &error_);
}

// Returns the mean seconds per iteration for two statements run in turn: iterations 1, 3, 5 run
// `first`, the even ones `second`. A failure marks the state and returns 0, which `countRatio`
// ignores.
double timeRawTurns(benchmark::State &state, Raw &raw, const char *first, const char *second)
{
    int run = 0;
    qint64 ns = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        const bool ok = raw.run(++run % 2 ? first : second);
        ns += t.nsecsElapsed();
        if (!ok) {
            state.SkipWithError(raw.error().c_str());
            return 0;
        }
    }
    return double(ns) / 1e9 / double(state.iterations());
}

// Prepares the statement once, so that `timeRows` measures execution without parsing. A failed
// prepare is reported on stderr.
RawQuery::RawQuery(const qx::DbConnectionPtr &cn, int engine, const QByteArray &sql)
{
    if (engine != 1) {
        sqlite3_open_v2(cn->path().toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr);
        qx::registerSqliteFunctions(db_);
        // The raw connection gets the layer's own memory map and cache sizes, so that the two
        // sides do not differ by their settings. A negative cache_size is read by SQLite as KiB
        // instead of pages.
        const QByteArray sizes = "PRAGMA mmap_size=" + QByteArray::number(qx::DbConnection::sqliteMmapBytes()) +
            "; PRAGMA cache_size=-" + QByteArray::number(qx::DbConnection::sqliteCacheKb());
        sqlite3_exec(db_, sizes.constData(), nullptr, nullptr, nullptr);
        if (sqlite3_prepare_v2(db_, sql.constData(), -1, &st_, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "raw: %s\n", sqlite3_errmsg(db_));
    } else {
        std::string error;
        pq_ = connectPgTo(qx::DbConnection::pgServer(), cn->schema(), &error);
        PGresult *r = PQprepare(pq_, "q", sql.constData(), 0, nullptr);
        if (PQresultStatus(r) != PGRES_COMMAND_OK)
            std::fprintf(stderr, "raw: %s%s\n", error.c_str(), PQresultErrorMessage(r));
        PQclear(r);
    }
}

// The statement has to be finalized first: sqlite3_close refuses with SQLITE_BUSY while one is
// outstanding and leaves the connection open.
RawQuery::~RawQuery()
{
    if (st_)
        sqlite3_finalize(st_);
    if (db_)
        sqlite3_close(db_);
    if (pq_)
        PQfinish(pq_);
}

// Runs the statement prepared under the name "q", with results as text. PostgreSQL only; the
// caller clears the result.
pg_result *RawQuery::exec() const { return PQexecPrepared(pq_, "q", 0, nullptr, nullptr, nullptr, 0); }

// Returns the mean seconds for reading the full result and stores the row count of the last
// iteration in `*rows`. On SQLite the third column of each row is read as a number, so the query
// needs at least three columns; on PostgreSQL the whole result is fetched before its rows are
// counted.
double RawQuery::timeRows(benchmark::State &state, qint64 *rows) const
{
    qint64 ns = 0, n = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        n = 0;
        if (!pq_) {
            while (st_ && sqlite3_step(st_) == SQLITE_ROW) {
                benchmark::DoNotOptimize(sqlite3_column_double(st_, 2));
                ++n;
            }
            if (st_)
                sqlite3_reset(st_);
        } else {
            PGresult *r = exec();
            n = PQntuples(r);
            PQclear(r);
        }
        ns += t.nsecsElapsed();
    }
    *rows = n;
    return double(ns) / 1e9 / double(state.iterations());
}

Raw::~Raw()
{
    if (db_)
        sqlite3_close(db_);
    if (pg_)
        PQfinish(pg_);
}

// Runs SQL whose rows, if any, are discarded. The error text is copied into `error_` before the
// library's message or result is freed.
bool Raw::exec(const std::string &sql)
{
    if (db_) {
        char *msg = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
            error_ = msg ? msg : "sqlite3_exec";
            sqlite3_free(msg);
            return false;
        }
        return true;
    }
    if (!pg_)
        return false;
    PGresult *r = PQexec(pg_, sql.c_str());
    const ExecStatusType s = PQresultStatus(r);
    const bool ok = s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
    if (!ok)
        error_ = PQresultErrorMessage(r);
    PQclear(r);
    return ok;
}

// Like `exec`, but a failure is also printed and any open transaction ended. PostgreSQL would
// otherwise reject every further statement until a ROLLBACK.
bool Raw::run(const std::string &sql)
{
    if (exec(sql))
        return true;
    std::fprintf(stderr, "raw: %s\n", error_.c_str());
    rollback();
    return false;
}

void Raw::rollback()
{
    // The failure that led here stays the one reported.
    if (db_)
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    else if (pg_)
        PQclear(PQexec(pg_, "ROLLBACK"));
}

// Returns the result as text, rows parted by ';' and columns by '|': two rows (1, a) and (2, null)
// give "1|a;2|". A null and an empty text look alike, and the separators are not escaped. A failed
// query and one without rows both return an empty string; the failure sets `error_`.
std::string Raw::rows(const std::string &sql)
{
    std::string out;
    if (db_) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            error_ = sqlite3_errmsg(db_);
            return out;
        }
        bool firstRow = true;
        while (sqlite3_step(st) == SQLITE_ROW) {
            if (!firstRow)
                out += ';';
            firstRow = false;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                if (c)
                    out += '|';
                const unsigned char *t = sqlite3_column_text(st, c);
                out += t ? reinterpret_cast<const char *>(t) : "";
            }
        }
        sqlite3_finalize(st);
        return out;
    }
    if (!pg_)
        return out;
    PGresult *r = PQexec(pg_, sql.c_str());
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        error_ = PQresultErrorMessage(r);
    } else {
        for (int i = 0; i < PQntuples(r); ++i) {
            if (i)
                out += ';';
            for (int c = 0; c < PQnfields(r); ++c) {
                if (c)
                    out += '|';
                out += PQgetvalue(r, i, c);
            }
        }
    }
    PQclear(r);
    return out;
}

// One plan step per line on both engines. SQLite has the step's text in the fourth column;
// PostgreSQL's plan comes through `rows`, whose ';' between rows is turned into a line break.
std::string Raw::plan(const std::string &sql)
{
    std::string out;
    if (db_) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db_, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &st, nullptr) != SQLITE_OK) {
            error_ = sqlite3_errmsg(db_);
            return out;
        }
        while (sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char *t = sqlite3_column_text(st, 3);
            out += std::string(t ? reinterpret_cast<const char *>(t) : "") + "\n";
        }
        sqlite3_finalize(st);
        return out;
    }
    const std::string r = rows("EXPLAIN " + sql);
    for (const char c : r)
        out += c == ';' ? '\n' : c;
    return out + "\n";
}

// Adds to `*sum` without clearing it, so the caller sets the start value. Every row is read, and
// nulls count as 0 on both engines.
bool Raw::sumLastColumn(const std::string &sql, double *sum)
{
    bool ok = true;
    if (db_) {
        sqlite3_stmt *s = nullptr;
        ok = sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) == SQLITE_OK;
        int step = SQLITE_ROW;
        while (ok && (step = sqlite3_step(s)) == SQLITE_ROW)
            *sum += sqlite3_column_double(s, sqlite3_column_count(s) - 1);
        // Stepping also stops on an error; only SQLITE_DONE says that all rows were seen and the
        // sum is complete.
        ok = ok && step == SQLITE_DONE;
        sqlite3_finalize(s);
        return ok;
    }
    PGresult *r = PQexec(pg_, sql.c_str());
    ok = PQresultStatus(r) == PGRES_TUPLES_OK;
    for (int i = 0; ok && i < PQntuples(r); ++i)
        *sum += std::atof(PQgetvalue(r, i, PQnfields(r) - 1));
    PQclear(r);
    return ok;
}

// The first column of the first row as a number: "12|3;4|5" gives 12. No row gives 0, as does a
// failed query.
double Raw::scalar(const std::string &sql)
{
    const std::string r = rows(sql);
    return r.empty() ? 0 : std::atof(r.substr(0, r.find_first_of("|;")).c_str());
}

// Runs the statements as one transaction. PostgreSQL gets them all, between BEGIN and COMMIT,
// without waiting for each answer; SQLite, which has no network in between, runs them one by one.
bool Raw::pipeline(const std::vector<std::string> &statements)
{
    if (db_) {
        // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here
        // and not halfway through the statements.
        if (!exec("BEGIN IMMEDIATE"))
            return false;
        for (const std::string &s : statements)
            if (!exec(s)) {
                rollback();
                return false;
            }
        return exec("COMMIT");
    }
    if (!pg_ || PQenterPipelineMode(pg_) != 1) {
        error_ = pg_ ? PQerrorMessage(pg_) : "no connection";
        return false;
    }
    bool sent = PQsendQueryParams(pg_, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
    for (const std::string &s : statements)
        sent = sent && PQsendQueryParams(pg_, s.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
    sent = sent && PQsendQueryParams(pg_, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
    sent = sent && PQpipelineSync(pg_) == 1;
    bool ok = sent;
    // Each statement's results, each ended by a null; then the sync.
    for (size_t i = 0; sent && i < statements.size() + 2; ++i) {
        while (PGresult *r = PQgetResult(pg_)) {
            const ExecStatusType s = PQresultStatus(r);
            if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) {
                // Only the first failure's message is kept. After an error the server skips
                // everything up to the sync, and those statements merely report that the pipeline
                // was aborted.
                if (ok)
                    error_ = PQresultErrorMessage(r);
                ok = false;
            }
            PQclear(r);
        }
    }
    // The sync has a result of its own, which must be read too: libpq does not leave pipeline mode
    // while results are pending.
    if (sent)
        while (PGresult *r = PQgetResult(pg_)) {
            const bool sync = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
            PQclear(r);
            if (sync)
                break;
        }
    if (!sent)
        error_ = PQerrorMessage(pg_);
    PQexitPipelineMode(pg_);
    // The rollback uses PQexec, which is not allowed in pipeline mode, so it comes after leaving
    // it.
    if (!ok)
        rollback();
    return ok;
}

// --- Raw statements ---------------------------------------------------------

// The plans (EXPLAIN QUERY PLAN on SQLite, EXPLAIN on PostgreSQL 15):
//  headers without a line
//   SQLite: SCAN MUH_YevmiyeAna / CORRELATED SCALAR SUBQUERY 1 / SEARCH D
//           USING COVERING INDEX ix_muh_yevmiyedetay_fis (YevmiyeRowID=?)
//   PostgreSQL: Delete on MUH_YevmiyeAna / Hash Anti Join (Hash Cond:
//           RowID = d.YevmiyeRowID) / Seq Scan on MUH_YevmiyeAna,
//           Hash / Seq Scan on MUH_YevmiyeDetay d
//  stock movements of lines without a header, then those lines
//   SQLite: SEARCH STK_Hareket USING INDEX ix_stk_hareket_kayit (KayıtId=?)
//           / LIST SUBQUERY 2 / SCAN D USING COVERING INDEX
//           ix_muh_yevmiyedetay_fis / CORRELATED SCALAR SUBQUERY 1 / SEARCH
//           A USING INTEGER PRIMARY KEY; the lines: SEARCH MUH_YevmiyeDetay
//           USING INTEGER PRIMARY KEY over the same list
//   PostgreSQL: the list of lines from a Hash Anti Join (Hash Cond:
//           d.YevmiyeRowID = a.RowID) over Seq Scans of lines and headers
//  the numbers
//   SQLite: MATERIALIZE N / CO-ROUTINE (subquery) / MATERIALIZE R / SCAN 5
//           CONSTANT ROWS / SCAN A / SCAN R LEFT-JOIN / USE TEMP B-TREE FOR
//           ORDER BY / SCAN N / SEARCH MUH_YevmiyeAna USING INTEGER PRIMARY KEY
//   PostgreSQL: Update / Hash Join (n.id = RowID, Join Filter: Yevmiye No IS
//           DISTINCT FROM n.n) / Subquery Scan on n / WindowAgg / Sort (Tarih
//           NULLS FIRST, rank, RowID) / Hash Left Join (Fiş Tipi = VALUES) /
//           Seq Scan on MUH_YevmiyeAna (Filter: Kontrol = -1)
std::vector<std::string> rawNumbering(bool pg, qint64 start, const QString &ranks, qint64 unknown)
{
    // Both spellings compare with null as a value. A voucher without a number therefore gets one,
    // and a voucher that already has the right number is not written again.
    const char *distinct = pg ? "IS DISTINCT FROM" : "IS NOT";
    // PostgreSQL sorts nulls last in ascending order, SQLite first. Saying so explicitly gives
    // undated vouchers the same place, and so the same numbers, on both engines.
    const char *nullsFirst = pg ? " NULLS FIRST" : "";
    std::vector<std::string> s;
    s.push_back("DELETE FROM \"MUH_YevmiyeAna\" WHERE NOT EXISTS ( SELECT 1 FROM \"MUH_YevmiyeDetay\" AS D "
                "WHERE D.\"YevmiyeRowID\" = \"MUH_YevmiyeAna\".\"RowID\" )");
    const std::string orphans = "SELECT D.\"RowID\" FROM \"MUH_YevmiyeDetay\" AS D WHERE NOT EXISTS "
                                "( SELECT 1 FROM \"MUH_YevmiyeAna\" AS A WHERE A.\"RowID\" = D.\"YevmiyeRowID\" )";
    // The stock movements go before the lines, because the subquery finds them through the
    // orphaned lines, which the next statement deletes.
    s.push_back("DELETE FROM \"STK_Hareket\" WHERE \"KayıtId\" IN ( " + orphans + " )");
    s.push_back("DELETE FROM \"MUH_YevmiyeDetay\" WHERE \"RowID\" IN ( " + orphans + " )");
    // ROW_NUMBER starts at 1, so start - 1 is added: a start of 5 numbers the vouchers 5, 6, 7,
    // and a start below 1 is taken as 1. The order is date, rank of the type, then RowID, which
    // settles ties; a type absent from `ranks` gets `unknown`.
    s.push_back(QStringLiteral("WITH R ( t, r ) AS ( VALUES %1 ) UPDATE \"MUH_YevmiyeAna\" SET \"Yevmiye No\" = N.n FROM ( "
                               "SELECT A.\"RowID\" AS id, %2 + ROW_NUMBER() OVER ( ORDER BY A.\"Tarih\"%3, COALESCE( R.r, %4 ), "
                               "A.\"RowID\" ) AS n FROM \"MUH_YevmiyeAna\" AS A LEFT JOIN R ON R.t = A.\"Fiş Tipi\" "
                               "WHERE A.\"Kontrol\" = -1 ) AS N WHERE \"MUH_YevmiyeAna\".\"RowID\" = N.id AND "
                               "\"MUH_YevmiyeAna\".\"Yevmiye No\" %5 N.n")
                    .arg(ranks)
                    .arg(std::max<qint64>(start, 1) - 1)
                    .arg(QString::fromLatin1(nullsFirst))
                    .arg(unknown)
                    .arg(QString::fromLatin1(distinct))
                    .toStdString());
    return s;
}

// Produces the two arguments that `rawNumbering` needs. Rows "1|2;4|3" become "( 1, 2 ), ( 4, 3 )"
// with `unknown` 4, one above the highest rank, so undefined types sort last. Outputs are written
// only on success.
bool rawTypeRanks(const Year &year, QString *ranks, qint64 *unknown)
{
    qx::DbConnectionPtr common = mdlQuxorDB::puCn_ado(3);
    if (!year.cn || !common)
        return false;
    // The definitions live in a file (SQLite) or schema (PostgreSQL) of their
    // own: read once with the engine's library, as a client would cache them.
    std::string text;
    if (year.engine == 0) {
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(common->path().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return false;
        }
        sqlite3_stmt *st = nullptr;
        // The text takes the same form as `Raw::rows` gives, so one loop below reads both engines.
        // A null rank reads as 0 here, as the COALESCE does on PostgreSQL.
        if (sqlite3_prepare_v2(db, "SELECT \"RowID\", \"Sıralama\" FROM \"MUH_FisTipi\"", -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                text += (text.empty() ? "" : ";") + std::to_string(sqlite3_column_int64(st, 0)) + "|" +
                    std::to_string(sqlite3_column_int64(st, 1));
        sqlite3_finalize(st);
        sqlite3_close(db);
    } else {
        Raw raw(year);
        text = raw.rows(QStringLiteral("SELECT \"RowID\", COALESCE(\"Sıralama\", 0) FROM \"%1\".\"MUH_FisTipi\"")
                            .arg(common->schema())
                            .toStdString());
        if (!raw.ok())
            return false;
    }
    QStringList values;
    qint64 top = 0;
    for (const QString &row : QString::fromStdString(text).split(u';', Qt::SkipEmptyParts)) {
        const QStringList f = row.split(u'|');
        values << QStringLiteral("( %1, %2 )").arg(f.value(0).toLongLong()).arg(f.value(1).toLongLong());
        top = std::max(top, f.value(1).toLongLong());
    }
    // VALUES needs at least one row, so an empty table gets a placeholder; `unknown` is then 1.
    if (values.isEmpty())
        values << QStringLiteral("( -1, 0 )");
    *ranks = values.join(QStringLiteral(", "));
    *unknown = top + 1;
    return true;
}

// Plan (1,000,000 lines): SCAN D, SEARCH A USING INTEGER PRIMARY KEY, SEARCH H
// USING INDEX (Hesap Kodu=?), each group part the same with USE TEMP B-TREE
// FOR GROUP BY, and USE TEMP B-TREE FOR ORDER BY over the union.
const char *const kRawJournalRows =
    "SELECT n, ba, kod, ad, tutar FROM ( "
    "SELECT A.\"Yevmiye No\" AS n, D.\"BA\" AS ba, D.\"Hesap Kodu\" AS kod, H.\"Hesap Adı\" AS ad, D.\"Tutar\" AS tutar, "
    "D.\"RowID\" AS r FROM \"MUH_YevmiyeDetay\" AS D JOIN \"MUH_YevmiyeAna\" AS A ON A.\"RowID\" = D.\"YevmiyeRowID\" "
    "JOIN \"MUH_HesapPlani\" AS H ON H.\"Hesap Kodu\" = D.\"Hesap Kodu\" WHERE A.\"Kontrol\" = -1 AND D.\"Tutar\" > 0 "
    "UNION ALL SELECT A.\"Yevmiye No\", D.\"BA\", G.\"Hesap Kodu\", G.\"Hesap Adı\", jet_round(SUM(D.\"Tutar\"), 2), 0 "
    "FROM \"MUH_YevmiyeDetay\" AS D JOIN \"MUH_YevmiyeAna\" AS A ON A.\"RowID\" = D.\"YevmiyeRowID\" "
    "JOIN \"MUH_HesapPlani\" AS G ON G.\"Hesap Kodu\" = substr(D.\"Hesap Kodu\", 1, 3) WHERE A.\"Kontrol\" = -1 "
    "GROUP BY A.\"RowID\", D.\"BA\", G.\"Hesap Kodu\" "
    "UNION ALL SELECT A.\"Yevmiye No\", D.\"BA\", G.\"Hesap Kodu\", G.\"Hesap Adı\", jet_round(SUM(D.\"Tutar\"), 2), 0 "
    "FROM \"MUH_YevmiyeDetay\" AS D JOIN \"MUH_YevmiyeAna\" AS A ON A.\"RowID\" = D.\"YevmiyeRowID\" "
    "JOIN \"MUH_HesapPlani\" AS G ON G.\"Hesap Kodu\" = substr(D.\"Hesap Kodu\", 1, 5) WHERE A.\"Kontrol\" = -1 "
    "GROUP BY A.\"RowID\", D.\"BA\", G.\"Hesap Kodu\" ) ORDER BY n, ba, kod, r";

// SQLite, on the benchmark's year: SCAN SH; SEARCH YD USING INTEGER PRIMARY
// KEY (rowid=?); SEARCH YA USING INTEGER PRIMARY KEY (rowid=?); USE TEMP
// B-TREE FOR GROUP BY (a small year goes from the date index of YA instead).
// PostgreSQL: HashAggregate on Kod over Hash Join (YA filtered by its flag
// and date) of Hash Join (YD, SH on KayıtId).
std::string rawStockTotals(bool pg, double day)
{
    // One pass gives both sides' quantities per code. The day is cut to a whole number before it
    // enters the SQL, so 45352.75 compares as 45352. On SQLite, COLLATE BINARY makes the grouping
    // compare bytes, whatever collation the column declares.
    return "SELECT SH.\"Kod\", SUM(CASE WHEN SH.\"BA\" = 0 THEN SH.\"Miktar\" ELSE 0 END), "
           "SUM(CASE WHEN SH.\"BA\" = 1 THEN SH.\"Miktar\" ELSE 0 END) "
           "FROM \"STK_Hareket\" SH JOIN \"MUH_YevmiyeDetay\" YD ON SH.\"KayıtId\" = YD.\"RowID\" "
           "JOIN \"MUH_YevmiyeAna\" YA ON YD.\"YevmiyeRowID\" = YA.\"RowID\" "
           "WHERE YA.\"Kontrol\" <> 0 AND YA.\"Tarih\" <= " +
        std::to_string(qint64(day)) + " GROUP BY SH.\"Kod\"" + (pg ? "" : " COLLATE BINARY");
}

}  // namespace benchsupport
