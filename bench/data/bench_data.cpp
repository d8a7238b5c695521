// Data layer against the raw engine APIs: 200,000 rows added through a
// RecordSet in one transaction, and a grouped sum over 1,000,000 rows through
// DBRSOpen, on SQLite (raw: sqlite3 prepared statements) and PostgreSQL
// (raw: libpq). Run by hand: build/bench/data/quxor_bench_data.
#include "common/data/DbConnection.h"
#include "common/data/DbViews.h"
#include "common/data/RecordSet.h"
#include "common/data/SqliteFunctions.h"
#include "common/data/mdlDatabaseAdo.h"
#include "testing/pg/PgDataLayer.h"
#include "bench/data/BenchData.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdio>

using namespace mdlDatabaseAdo;

namespace {

// Also the item count of each iteration, so the reported rate is rows per second.
constexpr int kInsertRows = 200000;
constexpr int kSumRows = 1000000;
// Fields are separated by a bar, each with name, type and, for text, a size. The order counts: the
// insert benchmark sets values by position 0 to 3.
const char *kFields = "Hesap Kodu,TXT,20|BA,LNG|Tutar,DBL|Tarih,DATE";

// Gives 350 different codes, since 50 and 7 share no factor and the pair repeats only after 350
// rows. Row 0 gives 100.00, row 57 gives 107.01 and row 350 gives 100.00 again.
QString benchCode(int i) { return QStringLiteral("%1.%2").arg(100 + i % 50).arg(i % 7, 2, 10, QLatin1Char('0')); }

// Removes any earlier database of that name and starts with an empty table. The engine is the
// current one, so useEngine must have been called before.
qx::DbConnectionPtr benchFresh(const QString &name)
{
    return benchdata::fresh(name, QStringLiteral("MUH_YevmiyeDetay"), QString::fromLatin1(kFields));
}

// libpq connection to the benchmark database, in the connection's schema.
PGconn *benchPq(const qx::DbConnectionPtr &cn)
{
    // The server data comes from the data layer, so the raw connection reaches the same server and
    // database as cn.
    const qx::PgServerInfo s = qx::DbConnection::pgServer();
    const QByteArray conninfo = QStringLiteral("host=%1 port=%2 user=%3 dbname=%4").arg(s.host).arg(s.port).arg(s.user, s.database).toUtf8();
    PGconn *pq = PQconnectdb(conninfo.constData());
    // The raw statements name their tables without a schema, so the connection's own schema has to
    // come first in the path; names not found there are looked up in dal.
    const QByteArray sp = QStringLiteral("SET search_path TO \"%1\", dal").arg(cn->schema()).toUtf8();
    PQclear(PQexec(pq, sp.constData()));
    return pq;
}

// Times begin, open, 200,000 added rows and commit. Each iteration gets a new empty table, so no
// round inserts into a table grown by the one before; making and closing the database fall into
// the pauses.
void BM_RecordSetInsert(benchmark::State &state)
{
    if (!benchdata::useEngine(int(state.range(0)))) {
        state.SkipWithError("PostgreSQL unavailable");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        qx::DbConnectionPtr cn = benchFresh(QStringLiteral("ins_rs.wdb"));
        state.ResumeTiming();
        benchsupport::require(cn->begin());
        // The condition matches no row, so the record set knows the columns but starts empty and
        // serves only for adding.
        qx::RecordSetPtr rs = DBRSOpen(QStringLiteral("SELECT * FROM MUH_YevmiyeDetay WHERE FALSE"), cn, 1, 3);
        for (int i = 0; i < kInsertRows; ++i) {
            benchsupport::require(rs->addNew());
            benchsupport::require(rs->setValue(0, benchCode(i)));
            // Even rows get 0 and odd rows 1, the same pattern as in the raw inserts and the sum
            // table.
            benchsupport::require(rs->setValue(1, i & 1));
            benchsupport::require(rs->setValue(2, i * 0.25));
            benchsupport::require(rs->setValue(3, 45383 + i % 365));
            if (!rs->update()) {
                state.SkipWithError(rs->lastStatus().message.toUtf8().constData());
                break;
            }
        }
        benchsupport::require(cn->commit());
        state.PauseTiming();
        cn->close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kInsertRows);
}

// Writes the same rows as BM_RecordSetInsert, also in one transaction, but through sqlite3 or
// libpq. The data layer still creates the table, so both sides insert into the same definition.
void BM_RawInsert(benchmark::State &state)
{
    const bool pg = state.range(0) == 1;
    if (!benchdata::useEngine(int(state.range(0)))) {
        state.SkipWithError("PostgreSQL unavailable");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        qx::DbConnectionPtr cn = benchFresh(QStringLiteral("ins_raw.wdb"));
        if (!pg) {
            // The path is taken while the connection is open; it is then closed so that the raw
            // handle works on the file without it.
            const QByteArray p = cn->path().toUtf8();
            cn->close();
            sqlite3 *db = nullptr;
            sqlite3_open(p.constData(), &db);
            // SQLite keeps added functions per connection, so a handle opened here has to be given
            // them itself.
            qx::registerSqliteFunctions(db);
            state.ResumeTiming();
            // Takes the write lock at once, and holds all rows in one transaction; without it
            // SQLite would commit after every insert.
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(db, "INSERT INTO \"MUH_YevmiyeDetay\" (\"Hesap Kodu\", \"BA\", \"Tutar\", \"Tarih\") VALUES (?, ?, ?, ?)", -1, &st, nullptr);
            for (int i = 0; i < kInsertRows; ++i) {
                const QByteArray code = benchCode(i).toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because code is
                // destroyed at the end of each pass.
                sqlite3_bind_text(st, 1, code.constData(), code.size(), SQLITE_TRANSIENT);
                sqlite3_bind_int(st, 2, i & 1);
                sqlite3_bind_double(st, 3, i * 0.25);
                sqlite3_bind_double(st, 4, 45383 + i % 365);
                sqlite3_step(st);
                // A stepped statement must be reset before new values can be bound and it can run
                // again.
                sqlite3_reset(st);
            }
            // Finalized before the handle is closed, because sqlite3_close refuses while a
            // statement is still alive.
            sqlite3_finalize(st);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            state.PauseTiming();
            sqlite3_close(db);
            state.ResumeTiming();
        } else {
            // benchPq asks cn for its schema, so the raw connection is made first and cn closed
            // after it.
            PGconn *pq = benchPq(cn);
            cn->close();
            state.ResumeTiming();
            PQclear(PQexec(pq, "BEGIN"));
            // With no parameter types given, the server infers them from the columns. The
            // statement is prepared once and run by its name for each row.
            PQclear(PQprepare(pq, "ins", "INSERT INTO \"MUH_YevmiyeDetay\" (\"Hesap Kodu\", \"BA\", \"Tutar\", \"Tarih\") VALUES ($1, $2, $3, $4)", 4, nullptr));
            for (int i = 0; i < kInsertRows; ++i) {
                const QByteArray code = benchCode(i).toUtf8();
                // Null lengths and formats in the call mean that all parameters are
                // zero-terminated text, so the numbers are turned into strings. They are named
                // variables because vals holds only pointers into them.
                const QByteArray ba = QByteArray::number(i & 1), t = QByteArray::number(i * 0.25), d = QByteArray::number(45383 + i % 365);
                const char *vals[4] = {code.constData(), ba.constData(), t.constData(), d.constData()};
                PQclear(PQexecPrepared(pq, "ins", 4, vals, nullptr, nullptr, 0));
            }
            PQclear(PQexec(pq, "COMMIT"));
            state.PauseTiming();
            PQfinish(pq);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * kInsertRows);
}

// One table of 1,000,000 rows per engine, filled once.
qx::DbConnectionPtr benchSumTable(bool pg)
{
    // One slot per engine, filled on the first call. Both grouped-sum benchmarks then read the
    // same table, and neither counts the filling, as they ask for it before their loops.
    static qx::DbConnectionPtr cns[2];
    qx::DbConnectionPtr &cn = cns[pg ? 1 : 0];
    if (cn)
        return cn;
    cn = benchFresh(QStringLiteral("sum.wdb"));
    // Added to the kept connections so that run() can close it; the static slot alone would hold
    // it until after main has returned.
    benchdata::kept().push_back(cn);
    benchsupport::require(cn->begin());
    const QString sql = QStringLiteral("INSERT INTO MUH_YevmiyeDetay ([Hesap Kodu], BA, Tutar, Tarih) VALUES (?, ?, ?, ?)");
    QString engineSql;
    qx::DbStatus st;
    // Rewritten once before the loop, so that the million inserts reuse one engine statement
    // through execCached.
    benchsupport::require(cn->rewrite(sql, &engineSql, &st));
    for (int i = 0; i < kSumRows; ++i) {
        QSqlQuery *q = cn->execCached(engineSql, {benchCode(i), i & 1, i * 0.25, 45383 + i % 365}, &st);
        // The query comes from the connection's cache and is not deleted here; finish only
        // releases its active state until the next run.
        if (q)
            q->finish();
    }
    benchsupport::require(cn->commit());
    // Gives the PostgreSQL planner statistics on the rows just loaded. It runs after the commit,
    // when the table is complete.
    if (pg)
        benchsupport::require(cn->execEngine(QStringLiteral("ANALYZE \"MUH_YevmiyeDetay\""), {}, &st));
    return cn;
}

// BA decides the sign: 0 adds the amount, anything else subtracts it. A code repeats every 350
// rows, an even step, so all rows of one code have the same BA. Code 101.01 takes rows 1, 351, 701
// and so on, and its 0.25, 87.75 and 175.25 are all subtracted.
const char *kSumSql = "SELECT [Hesap Kodu], ROUND( SUM( IIF( BA = 0, Tutar, -Tutar ) ), 2 ) AS Bakiye FROM MUH_YevmiyeDetay "
                      "GROUP BY [Hesap Kodu] ORDER BY [Hesap Kodu]";

// The table is ready before the loop, so the time covers opening the record set, which runs the
// query again each iteration, and walking its groups. The groups counter should show the 350 codes
// that benchCode makes.
void BM_RecordSetGroupedSum(benchmark::State &state)
{
    const bool pg = state.range(0) == 1;
    if (!benchdata::useEngine(int(state.range(0)))) {
        state.SkipWithError("PostgreSQL unavailable");
        return;
    }
    qx::DbConnectionPtr cn = benchSumTable(pg);
    int groups = 0;
    for (auto _ : state) {
        qx::RecordSetPtr rs = DBRSOpen(QString::fromLatin1(kSumSql), cn, 0, 1);
        double total = 0;
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            total += rs->value(1).toDouble();
        groups = rs->recordCount();
        benchmark::DoNotOptimize(total);
    }
    state.counters["groups"] = groups;
}

// Runs the same query as BM_RecordSetGroupedSum straight on the engine and reads each group, which
// leaves the record set as the difference between the two times.
void BM_RawGroupedSum(benchmark::State &state)
{
    const bool pg = state.range(0) == 1;
    if (!benchdata::useEngine(int(state.range(0)))) {
        state.SkipWithError("PostgreSQL unavailable");
        return;
    }
    qx::DbConnectionPtr cn = benchSumTable(pg);
    QString engineSql;
    qx::DbStatus st;
    // The engine cannot be given the data layer's own SQL dialect, so the text is rewritten first.
    // This happens once and outside the loop, so the raw time does not include it.
    benchsupport::require(cn->rewrite(QString::fromLatin1(kSumSql), &engineSql, &st));
    const QByteArray sql = engineSql.toUtf8();
    if (!pg) {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(cn->path().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        // Needed on this handle too, so that functions the rewritten text may call are found.
        qx::registerSqliteFunctions(db);
        for (auto _ : state) {
            sqlite3_stmt *s = nullptr;
            // Prepared anew in each iteration, so parsing and planning count here just as they do
            // when the record set is reopened.
            sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr);
            double total = 0;
            while (sqlite3_step(s) == SQLITE_ROW) {
                // The code column is fetched although the total does not use it, so the raw side
                // also pays for reading the text.
                benchmark::DoNotOptimize(sqlite3_column_text(s, 0));
                total += sqlite3_column_double(s, 1);
            }
            sqlite3_finalize(s);
            benchmark::DoNotOptimize(total);
        }
        sqlite3_close(db);
    } else {
        PGconn *pq = benchPq(cn);
        for (auto _ : state) {
            PGresult *r = PQexec(pq, sql.constData());
            double total = 0;
            // PQexec returns the complete result, so the loop only converts text already in
            // memory. The result must be cleared in each iteration or the memory would pile up.
            for (int i = 0; i < PQntuples(r); ++i)
                total += std::atof(PQgetvalue(r, i, 1));
            PQclear(r);
            benchmark::DoNotOptimize(total);
        }
        PQfinish(pq);
    }
}

constexpr int kCards = 2000;

// Four tables of 25 columns sharing the unique Kodu, and the writable view over them.
qx::DbConnectionPtr benchCards()
{
    qx::DbConnectionPtr cn = benchFresh(QStringLiteral("cards.wdb"));
    if (!cn)
        return cn;
    // Collects each table's name and columns, Kodu first, which is what createWritableView needs
    // to build the view.
    std::vector<qx::ViewPart> parts;
    benchsupport::require(cn->begin());
    // The table number is part of the column names, as in T3 Alan 1, so that Kodu is the only name
    // the four tables share and the others stay unique in the view.
    for (int t = 1; t <= 4; ++t) {
        const QString table = QStringLiteral("Kart%1").arg(t);
        QStringList defs{QStringLiteral("Kodu,TXT,50")}, cols{QStringLiteral("Kodu")};
        for (int c = 1; c <= 24; ++c) {
            defs << QStringLiteral("T%1 Alan %2,DBL").arg(t).arg(c);
            cols << QStringLiteral("T%1 Alan %2").arg(t).arg(c);
        }
        benchsupport::require(DBCreateTable(cn, table, defs.join(QLatin1Char('|'))));
        benchsupport::require(cn->exec(QStringLiteral("CREATE UNIQUE INDEX [ix_%1] ON [%1] ([Kodu])").arg(table)));
        // Each table gets the same keys K00000 to K01999, so every card has exactly one row in
        // each of the four. Only Kodu is given a value.
        for (int i = 0; i < kCards; ++i)
            benchsupport::require(cn->exec(QStringLiteral("INSERT INTO %1 (Kodu) VALUES (?)").arg(table), {QStringLiteral("K%1").arg(i, 5, 10, QLatin1Char('0'))}));
        parts.push_back({table, cols});
    }
    benchsupport::require(cn->commit());
    benchsupport::require(qx::createWritableView(cn, QStringLiteral("V_Kart"), parts, {QStringLiteral("Kodu")}));
    return cn;
}

// Two columns of one table per card, every card, in one transaction:
// through the view (range 1 = 1) or through the table itself.
void BM_CardUpdate(benchmark::State &state)
{
    if (!benchdata::useEngine(int(state.range(0)))) {
        state.SkipWithError("PostgreSQL unavailable");
        return;
    }
    const bool view = state.range(1) == 1;
    qx::DbConnectionPtr cn = benchCards();
    double v = 0;
    for (auto _ : state) {
        benchsupport::require(cn->begin());
        // The view and Kart3 both have the columns T3 Alan 1 and T3 Alan 2, so the same loop
        // serves both; only the source changes.
        qx::RecordSetPtr rs = DBRSOpen(view ? QStringLiteral("SELECT * FROM V_Kart") : QStringLiteral("SELECT * FROM Kart3"), cn, 1, 3);
        if (!rs) {
            state.SkipWithError("DBRSOpen failed");
            break;
        }
        // Grows with each iteration so that every update changes the stored values: the first
        // round writes 1 and 2, the second 2 and 4.
        v += 1;
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            benchsupport::require(rs->setValue(QStringLiteral("T3 Alan 1"), v));
            benchsupport::require(rs->setValue(QStringLiteral("T3 Alan 2"), v * 2));
            if (!rs->update()) {
                state.SkipWithError(rs->lastStatus().message.toUtf8().constData());
                break;
            }
        }
        benchsupport::require(cn->commit());
    }
    state.SetItemsProcessed(state.iterations() * kCards);
    cn->close();
}

}  // namespace

// The fixed count keeps the library from choosing its own, which matters here as each iteration
// rebuilds the database.
BENCHMARK(BM_RecordSetInsert)->Arg(0)->Arg(1)->ArgName("pg")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RawInsert)->Arg(0)->Arg(1)->ArgName("pg")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RecordSetGroupedSum)->Arg(0)->Arg(1)->ArgName("pg")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RawGroupedSum)->Arg(0)->Arg(1)->ArgName("pg")->Unit(benchmark::kMillisecond)->Iterations(5);
// The product of the two lists gives four runs: table and view on SQLite, then table and view on
// PostgreSQL.
BENCHMARK(BM_CardUpdate)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"pg", "view"})->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv) { return benchdata::run(argc, argv); }
