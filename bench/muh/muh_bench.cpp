// Posting and balances of the general ledger against the raw engine, in one run.
//
// BM_PostRaw / BM_PostClsMUH: 100,000 vouchers of 4 lines, one transaction
// each. The raw side writes exactly the rows ClsMUH leaves behind (the header
// and line reservation rows, the header with its totals, the lines) through
// statements prepared once on the engine's own library (sqlite3 / libpq);
// ClsMUH goes the whole way a posting run goes: date repair, account check
// against the chart, reservations, header, lines, totals, commit.
// BM_PostRawPipelined/1: PostgreSQL's floor of the same rows, each
// voucher's statements in one pipeline (the reservations inside the
// inserts), which ClsMUH's PostgreSQL posting pairs with (bench/pairs).
// BM_BalanceRaw / BM_BalanceMUH: debit, credit and balance of 20 accounts
// over 1,000,000 voucher lines: one prepared grouped query per account on the
// raw library against MUH_HesapBakiye.
//
// The ClsMUH and MUH_HesapBakiye rows report "ratio", their time over the raw
// time of the same engine measured just before. Arg 0 SQLite, 1 PostgreSQL.
// QUXOR_BENCH_VOUCHERS and QUXOR_BENCH_LINES make smaller runs.
// Run by hand: build/bench/muh/quxor_bench_muh
#include "bench/support/BenchSupport.h"
#include "common/data/DbConnection.h"
#include "common/data/SqliteFunctions.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "muh/core/ClsMUH.h"
#include "muh/core/MdlMuhasebe_Hesap.h"
#include "testing/fixtures/DataRootBuilder.h"
#include "testing/pg/PgDataLayer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdlib>
#include <string>
#include <cstdio>

namespace {

// Sizes come from the environment, with the full size as default. Both sides of a comparison read
// the same constant, so a smaller run still compares equal work.
const int kVouchers = benchsupport::envCount("QUXOR_BENCH_VOUCHERS", 100000);
const int kLines = benchsupport::envCount("QUXOR_BENCH_LINES", 1000000);
constexpr int kAccounts = 200;
// How many accounts one pass of the balance benchmarks asks for; both sides pick the same ones.
constexpr int kBalanceAccounts = 20;

// Created on first use and kept for the whole process. QTemporaryDir deletes the directory with
// its contents when the program ends normally.
QTemporaryDir &benchDir()
{
    static QTemporaryDir d;
    return d;
}

// Ends in a slash because prepareEngine() appends the engine number, giving root/0/ and root/1/.
QString benchRoot() { return QDir(benchDir().path()).filePath(QStringLiteral("root")) + QLatin1Char('/'); }

// Maps any non-negative number to one of the 200 chart accounts, ten under each prefix: 0 gives
// 100.01, 137 gives 113.08, 199 gives 119.10, and 200 starts again at 100.01.
QString accountCode(int i) { return QStringLiteral("%1.%2").arg(100 + (i % kAccounts) / 10).arg(i % 10 + 1, 2, 10, QLatin1Char('0')); }

// One data root per engine with a taxpayer per benchmark, each year file
// repaired to the master schema, with the chart and the firm row.
double gRawSeconds[2][2];  // [engine][0 post, 1 balance]
// Records that an engine has been tried, not that it works: it is set before the outcome is known.
// Success is a gState of 1.
bool gReady[2];
int gState[2];

// Server settings saved by the first PostgreSQL call and applied again by every later one.
qx::PgServerInfo gPg;

// Points the program-wide data layer at one engine, and on the first call also builds that
// engine's data. Benchmarks of both engines alternate in one process, so each must call this
// before it chooses a taxpayer or opens a connection.
bool prepareEngine(int engine)
{
    const qx::DbEngine e = engine ? qx::DbEngine::Postgres : qx::DbEngine::Sqlite;
    const QString root = benchRoot() + QString::number(engine) + QLatin1Char('/');
    const bool first = !gReady[engine];
    gReady[engine] = true;
    // A separate database is created once on the test server. Without a server the function
    // returns here with gState still 0, which makes later calls fail as well.
    if (first && engine) {
        auto &srv = quxor::testing::PgTestServer::instance();
        const QString db = srv.available() ? srv.createDatabase(QStringLiteral("qxmuhbench")) : QString();
        if (db.isEmpty())
            return false;
        quxor::testing::usePgDatabase(db);
        gPg = qx::DbConnection::pgServer();
    }
    // A first attempt that failed is not repeated; the later benchmarks of that engine are
    // skipped.
    if (!first && gState[engine] != 1)
        return false;
    // Every benchmark runs on its engine's own data root.
    mdlQuxorDB::shutdown();
    mdlQuxorDB::resetContext();
    // The same 3 is used for the taxpayers built below and for looking up their folders, so these
    // values must agree.
    mdldftrbynconst::setModuleKind(3);
    mdlQuxorDB::setModuleKind(3);
    mdlDBVersion::setEngine(e);
    if (engine)
        qx::DbConnection::setPgServer(gPg);
    QDir().mkpath(root);
    qx::DbConnection::setDataRoot(root);
    mdlQuxorDB::puDataRootSet(root);
    // Everything above has to be redone on each call because the context is shared by both
    // engines. Everything below writes data and runs once per engine.
    if (!first)
        return true;
    QString err;
    // Each kind of run gets a taxpayer of its own, so the vouchers posted by one side do not
    // enlarge the tables the next side writes to. RAWP is built for SQLite too, though only the
    // PostgreSQL pipeline posts into it.
    if (!quxor::testing::DataRootBuilder::build(
            root, {{3, "RAW", 2024}, {3, "RAWP", 2024}, {3, "CLS", 2024}, {3, "BAL", 2024}}, &err)) {
        std::fprintf(stderr, "data root: %s\n", qPrintable(err));
        return false;
    }
    for (const char *t : {"RAW", "RAWP", "CLS", "BAL"}) {
        // The folder is chosen before the year file, and puCn_ado() then returns the connection of
        // that choice.
        benchsupport::require(mdlQuxorDB::puMukDirSet(mdlQuxorDB::puMukDirOf_str(3, QString::fromLatin1(t))));
        benchsupport::require(mdlQuxorDB::puMukDosSet(QStringLiteral("2024muh.wdb")));
        const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
        if (!cn)
            return false;
        benchsupport::require(cn->begin());
        benchsupport::require(cn->exec(QStringLiteral("INSERT INTO MUH_Firma ( [Adı], [İlk Tarih], [Son Tarih] ) VALUES ( ?, ?, ? )"),
                 {QString::fromLatin1(t), qx::dayNumber(QDate(2024, 1, 1)), qx::dayNumber(QDate(2024, 12, 31))}));
        // Group rows 100 to 119, marked as not open for posting. The 200 accounts below them are,
        // and they are exactly the codes accountCode() can produce.
        for (int g = 0; g < kAccounts / 10; ++g)
            benchsupport::require(cn->exec(QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap] ) VALUES ( ?, 'G', False )"),
                     {QString::number(100 + g)}));
        for (int a = 0; a < kAccounts; ++a)
            benchsupport::require(cn->exec(QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap] ) VALUES ( ?, 'A', True )"),
                     {accountCode(a)}));
        benchsupport::require(cn->commit());
    }
    // Reached only when all four taxpayers are filled; an earlier return leaves 0, which later
    // calls treat as failure.
    gState[engine] = 1;
    return true;
}

// Selects a taxpayer's 2024 file and returns its connection. The choice is global state, so
// prepareEngine() must have set the engine first, and a later call with another folder changes
// what puCn_ado() refers to.
qx::DbConnectionPtr chooseTaxpayer(const char *folder)
{
    benchsupport::require(mdlQuxorDB::puMukDirSet(mdlQuxorDB::puMukDirOf_str(3, QString::fromLatin1(folder))));
    benchsupport::require(mdlQuxorDB::puMukDosSet(QStringLiteral("2024muh.wdb")));
    // The vouchers are dated in 2024, so both year settings are put to that year before any
    // posting.
    mdlQuxorDB::puYilSet(2024);
    mdlOlmazsaOlmaz::gTrhOnarYil_Set(2024);
    return mdlQuxorDB::puCn_ado(1);
}

// Opens a separate libpq connection to the database the layer uses. The caller ends it with
// PQfinish.
PGconn *rawPg(const qx::DbConnectionPtr &cn)
{
    const qx::PgServerInfo s = qx::DbConnection::pgServer();
    const QByteArray info = QStringLiteral("host=%1 port=%2 user=%3 dbname=%4").arg(s.host).arg(s.port).arg(s.user, s.database).toUtf8();
    PGconn *pq = PQconnectdb(info.constData());
    // Table names in the raw SQL carry no schema. With this path they resolve first in the schema
    // of the chosen taxpayer and then in dal.
    const QByteArray sp = QStringLiteral("SET search_path TO \"%1\", dal").arg(cn->schema()).toUtf8();
    PQclear(PQexec(pq, sp.constData()));
    return pq;
}

// Two marks occur twice: %1 is both the row id and the reference number, and %4 is both totals,
// since the voucher balances. A caller therefore supplies only four values.
const char *kHeaderSql =
    "INSERT INTO \"MUH_YevmiyeAna\" (\"RowID\", \"Referans No\", \"Kontrol\", \"Tarih\", \"Açıklama\", \"Borç\", \"Alacak\", "
    "\"Özel Kod 1\", \"Özel Kod 2\", \"Özel Kod 3\", \"Fiş Tipi\", \"Kaynak Program\", \"Yevmiye No\", \"SpclTag\", "
    "\"Kayıt Sahibi\") VALUES (%1, %1, -1, %2, %3, %4, %4, '', '', '', 4, 1, 0, '', 'bench')";
// Six marks, in the order header id, account, text, side, amount and line id. The other columns
// are constants, so both engines write identical rows.
const char *kLineSql =
    "INSERT INTO \"MUH_YevmiyeDetay\" (\"Evrak Tarihi\", \"YevmiyeRowID\", \"Stok\", \"Hesap Kodu\", \"Evrak Türü\", "
    "\"Evrak No\", \"Açıklama\", \"BA\", \"Tutar\", \"Özel Kod 1\", \"Özel Kod 2\", \"Özel Kod 3\", \"SpclTag\", \"RowID\") "
    "VALUES (NULL, %1, 0, %2, 5, '', %3, %4, %5, '', '', '', '', %6)";

// Puts an engine's parameter marks into a statement; it serves PostgreSQL as well as SQLite.
// QString::arg replaces every occurrence of the lowest-numbered mark, so the list must be in
// order: the first entry fills both %1 places, the next one %2.
QString sqliteForm(const char *sql, const QStringList &marks)
{
    QString s = QString::fromUtf8(sql);
    for (const QString &m : marks)
        s = s.arg(m);
    return s;
}

double amountOf(int v, int l) { return 10.0 + (v % 97) + l * 0.25; }

// Both sides start from a clean checkpoint: the side run second would
// otherwise pay the checkpoints of the first side's write-ahead log.
void settleServer(int engine, const qx::DbConnectionPtr &cn)
{
    if (engine == 1)
        benchsupport::require(cn->execEngine(QStringLiteral("CHECKPOINT"), {}, nullptr));
}

// Posts the vouchers with the engine's own library, one transaction each. Opening, preparing and
// closing lie inside the timer as well, but they happen once against the full number of vouchers.
void BM_PostRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!benchsupport::ready(state, prepareEngine(engine)))
        return;
    const qx::DbConnectionPtr cn = chooseTaxpayer("RAW");
    settleServer(engine, cn);
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        if (engine == 0) {
            sqlite3 *db = nullptr;
            sqlite3_open(cn->path().toUtf8().constData(), &db);
            qx::registerSqliteFunctions(db);
            sqlite3_busy_timeout(db, 5000);
            sqlite3_stmt *rh = nullptr, *rl = nullptr, *h = nullptr, *l = nullptr;
            // The reservation tables hand out the row ids: inserting an empty row returns the new
            // number, which the header or line then uses as its own id.
            sqlite3_prepare_v2(db, "INSERT INTO \"(R)MUH_YevmiyeAna\" DEFAULT VALUES RETURNING \"RowID\"", -1, &rh, nullptr);
            sqlite3_prepare_v2(db, "INSERT INTO \"(R)MUH_YevmiyeDetay\" DEFAULT VALUES RETURNING \"RowID\"", -1, &rl, nullptr);
            const QByteArray hs = sqliteForm(kHeaderSql, {QStringLiteral("?1"), QStringLiteral("?2"), QStringLiteral("?3"),
                                                          QStringLiteral("?4")}).toUtf8();
            const QByteArray ls = sqliteForm(kLineSql, {QStringLiteral("?1"), QStringLiteral("?2"), QStringLiteral("?3"),
                                                        QStringLiteral("?4"), QStringLiteral("?5"), QStringLiteral("?6")}).toUtf8();
            sqlite3_prepare_v2(db, hs.constData(), -1, &h, nullptr);
            sqlite3_prepare_v2(db, ls.constData(), -1, &l, nullptr);
            // The id has to be read before the reset, which ends the row. The reset also completes
            // the insert, so the statement is ready for the next reservation.
            auto reserve = [](sqlite3_stmt *s) {
                sqlite3_step(s);
                const sqlite3_int64 id = sqlite3_column_int64(s, 0);
                sqlite3_reset(s);
                return id;
            };
            for (int v = 0; v < kVouchers; ++v) {
                // v % 28 keeps the day between 1 and 28 June, so the date is valid for any v.
                const double day = qx::dayNumber(QDate(2024, 6, 1 + v % 28));
                sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
                const sqlite3_int64 id = reserve(rh);
                double total = 0;
                // Only the first two lines are debits, so the total is their sum: 10.00 + 10.25 =
                // 20.25 for voucher 0. It is known before the lines are written because the header
                // goes in first.
                for (int k = 0; k < 4; ++k)
                    total += k < 2 ? amountOf(v, k) : 0;
                sqlite3_bind_int64(h, 1, id);
                sqlite3_bind_double(h, 2, day);
                sqlite3_bind_text(h, 3, "bench", -1, SQLITE_STATIC);
                sqlite3_bind_double(h, 4, total);
                sqlite3_step(h);
                sqlite3_reset(h);
                for (int k = 0; k < 4; ++k) {
                    const sqlite3_int64 lid = reserve(rl);
                    // Four consecutive accounts per voucher, continuing where the previous voucher
                    // stopped: voucher 1 uses 100.05 to 100.08, and after 50 vouchers the chart
                    // starts over.
                    const QByteArray code = accountCode(v * 4 + k).toUtf8();
                    sqlite3_bind_int64(l, 1, id);
                    // Asks sqlite3 to take its own copy, since the code's buffer belongs to this
                    // pass of the loop. The fixed texts are literals and can be bound without
                    // copying.
                    sqlite3_bind_text(l, 2, code.constData(), int(code.size()), SQLITE_TRANSIENT);
                    sqlite3_bind_text(l, 3, "satır", -1, SQLITE_STATIC);
                    sqlite3_bind_int(l, 4, k < 2 ? 0 : 1);
                    sqlite3_bind_double(l, 5, amountOf(v, k % 2));
                    sqlite3_bind_int64(l, 6, lid);
                    sqlite3_step(l);
                    sqlite3_reset(l);
                }
                // One commit per voucher, because the comparison is about vouchers that are each
                // stored on their own, not about a bulk load.
                sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            }
            for (sqlite3_stmt *s : {rh, rl, h, l})
                sqlite3_finalize(s);
            sqlite3_close(db);
        } else {
            PGconn *pq = rawPg(cn);
            PQclear(PQprepare(pq, "rh", "INSERT INTO \"(R)MUH_YevmiyeAna\" DEFAULT VALUES RETURNING \"RowID\"", 0, nullptr));
            PQclear(PQprepare(pq, "rl", "INSERT INTO \"(R)MUH_YevmiyeDetay\" DEFAULT VALUES RETURNING \"RowID\"", 0, nullptr));
            const QByteArray hs = sqliteForm(kHeaderSql, {QStringLiteral("$1"), QStringLiteral("$2"), QStringLiteral("$3"),
                                                          QStringLiteral("$4")}).toUtf8();
            const QByteArray ls = sqliteForm(kLineSql, {QStringLiteral("$1"), QStringLiteral("$2"), QStringLiteral("$3"),
                                                        QStringLiteral("$4"), QStringLiteral("$5"), QStringLiteral("$6")}).toUtf8();
            PQclear(PQprepare(pq, "h", hs.constData(), 4, nullptr));
            PQclear(PQprepare(pq, "l", ls.constData(), 6, nullptr));
            // Returns the reserved id as text, the form in which it goes back as a parameter. The
            // string is copied before PQclear, which frees the memory PQgetvalue points into.
            auto reserve = [pq](const char *name) {
                PGresult *r = PQexecPrepared(pq, name, 0, nullptr, nullptr, nullptr, 0);
                const std::string id = PQntuples(r) ? PQgetvalue(r, 0, 0) : "0";
                PQclear(r);
                return id;
            };
            for (int v = 0; v < kVouchers; ++v) {
                const std::string dayText = std::to_string(qx::dayNumber(QDate(2024, 6, 1 + v % 28)));
                PQclear(PQexec(pq, "BEGIN"));
                const std::string id = reserve("rh");
                double total = amountOf(v, 0) + amountOf(v, 1);
                const std::string totalText = std::to_string(total);
                // The array holds bare pointers, so the strings are kept in named variables that
                // outlive the call.
                const char *hv[] = {id.c_str(), dayText.c_str(), "bench", totalText.c_str()};
                PQclear(PQexecPrepared(pq, "h", 4, hv, nullptr, nullptr, 0));
                for (int k = 0; k < 4; ++k) {
                    const std::string lid = reserve("rl");
                    const QByteArray code = accountCode(v * 4 + k).toUtf8();
                    const std::string ba = k < 2 ? "0" : "1";
                    const std::string amount = std::to_string(amountOf(v, k % 2));
                    const char *lv[] = {id.c_str(), code.constData(), "satır", ba.c_str(), amount.c_str(), lid.c_str()};
                    PQclear(PQexecPrepared(pq, "l", 6, lv, nullptr, nullptr, 0));
                }
                PQclear(PQexec(pq, "COMMIT"));
            }
            PQfinish(pq);
        }
        // Kept for the ratio of BM_PostClsMUH. For PostgreSQL the pipelined benchmark, registered
        // next, replaces it with its own time when it succeeds.
        gRawSeconds[engine][0] = t.elapsed() / 1000.0;
    }
    state.SetItemsProcessed(state.iterations() * kVouchers);
}

// PostgreSQL's floor of the same rows: each voucher's statements (its
// reservations taken inside the inserts) sent in one pipeline, prepared
// once, the voucher's commit awaited before the next, as a client that
// reports each voucher posted.
void BM_PostRawPipelined(benchmark::State &state)
{
    if (!prepareEngine(1)) {
        state.SkipWithError("engine unavailable");
        return;
    }
    const qx::DbConnectionPtr cn = chooseTaxpayer("RAWP");
    settleServer(1, cn);
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        PGconn *pq = rawPg(cn);
        // The reservation and the header become one statement: the WITH part inserts the empty row
        // and its id feeds both the row id and the reference number. The client never needs the
        // id, which saves a round trip.
        PQclear(PQprepare(pq, "hp",
                          "WITH h AS ( INSERT INTO \"(R)MUH_YevmiyeAna\" DEFAULT VALUES RETURNING \"RowID\" ) "
                          "INSERT INTO \"MUH_YevmiyeAna\" (\"RowID\", \"Referans No\", \"Kontrol\", \"Tarih\", \"Açıklama\", "
                          "\"Borç\", \"Alacak\", \"Özel Kod 1\", \"Özel Kod 2\", \"Özel Kod 3\", \"Fiş Tipi\", \"Kaynak Program\", "
                          "\"Yevmiye No\", \"SpclTag\", \"Kayıt Sahibi\") SELECT h.\"RowID\", h.\"RowID\", -1, $1, $2, $3, $3, '', '', "
                          "'', 4, 1, 0, '', 'bench' FROM h",
                          3, nullptr));
        // A line finds its header through currval, the last number this session drew from the
        // header's reservation sequence. This holds only if the header statement ran earlier on
        // the same connection, so the sending order below matters.
        PQclear(PQprepare(pq, "lp",
                          "WITH l AS ( INSERT INTO \"(R)MUH_YevmiyeDetay\" DEFAULT VALUES RETURNING \"RowID\" ) "
                          "INSERT INTO \"MUH_YevmiyeDetay\" (\"Evrak Tarihi\", \"YevmiyeRowID\", \"Stok\", \"Hesap Kodu\", "
                          "\"Evrak Türü\", \"Evrak No\", \"Açıklama\", \"BA\", \"Tutar\", \"Özel Kod 1\", \"Özel Kod 2\", "
                          "\"Özel Kod 3\", \"SpclTag\", \"RowID\") SELECT NULL, "
                          "currval(pg_get_serial_sequence('\"(R)MUH_YevmiyeAna\"', 'RowID')), 0, $1, 5, '', $2, $3, $4, '', '', "
                          "'', '', l.\"RowID\" FROM l",
                          4, nullptr));
        // Comes after the statements are prepared, because the blocking calls such as PQprepare
        // are not allowed in pipeline mode.
        PQenterPipelineMode(pq);
        bool ok = true;
        for (int v = 0; v < kVouchers && ok; ++v) {
            const std::string dayText = std::to_string(qx::dayNumber(QDate(2024, 6, 1 + v % 28)));
            const std::string totalText = std::to_string(amountOf(v, 0) + amountOf(v, 1));
            PQsendQueryParams(pq, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0);
            const char *hv[] = {dayText.c_str(), "bench", totalText.c_str()};
            PQsendQueryPrepared(pq, "hp", 3, hv, nullptr, nullptr, 0);
            // The pointers need to stay valid only until the send call returns, as libpq writes
            // the parameters into its own buffer.
            std::string amounts[4];
            QByteArray codes[4];
            for (int k = 0; k < 4; ++k) {
                codes[k] = accountCode(v * 4 + k).toUtf8();
                amounts[k] = std::to_string(amountOf(v, k % 2));
                const char *lv[] = {codes[k].constData(), "satır", k < 2 ? "0" : "1", amounts[k].c_str()};
                PQsendQueryPrepared(pq, "lp", 4, lv, nullptr, nullptr, 0);
            }
            PQsendQueryParams(pq, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0);
            // Marks the end of the voucher and flushes it to the server. If one statement fails,
            // the server skips the rest up to this point.
            PQpipelineSync(pq);
            // Seven results, each ended by a null, then the sync.
            for (int r = 0; r < 7; ++r)
                while (PGresult *res = PQgetResult(pq)) {
                    // A failed statement and those skipped after it report another status, so ok
                    // turns false and the outer loop stops after this voucher. The results are
                    // still read to the end.
                    ok = ok && PQresultStatus(res) == PGRES_COMMAND_OK;
                    PQclear(res);
                }
            // The sync arrives as a result of its own and must be consumed before the next voucher
            // is sent; otherwise the count of results would be off by one from then on.
            while (PGresult *res = PQgetResult(pq)) {
                const bool sync = PQresultStatus(res) == PGRES_PIPELINE_SYNC;
                PQclear(res);
                if (sync)
                    break;
            }
        }
        // Leaving pipeline mode requires that no results are pending, which the reading loops
        // above ensure.
        PQexitPipelineMode(pq);
        PQfinish(pq);
        // A failed run records no time, so the value from BM_PostRaw, if there is one, stays in
        // place.
        if (!ok) {
            state.SkipWithError("a pipelined statement failed");
            return;
        }
        gRawSeconds[1][0] = t.elapsed() / 1000.0;
    }
    state.SetItemsProcessed(state.iterations() * kVouchers);
}

// Posts the same dates, accounts and amounts as the raw side, but through ClsMUH and into the CLS
// taxpayer.
void BM_PostClsMUH(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!benchsupport::ready(state, prepareEngine(engine)))
        return;
    const qx::DbConnectionPtr cn = chooseTaxpayer("CLS");
    settleServer(engine, cn);
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // One object posts all vouchers. Its creation is inside the timer, as opening the
        // connection is on the raw side.
        ClsMUH m;
        m.setCN(cn);
        m.setCNHsp(cn);
        m.setInteractive(false);
        for (int v = 0; v < kVouchers; ++v) {
            // The call order is fixed: date and text first, then YA_saveStart, then the fields of
            // a line followed by YD_save, and YA_saveEnd to close the voucher. The fields are set
            // again for every line and voucher.
            m.setYA_tarih(QDate(2024, 6, 1 + v % 28));
            m.setYA_ack(QStringLiteral("bench"));
            m.YA_saveStart(0, false, true, QStringLiteral("bench"));
            for (int k = 0; k < 4; ++k) {
                m.setYD_hKod(accountCode(v * 4 + k));
                m.setYD_ba(k < 2 ? 0 : 1);
                m.setYD_tutar(amountOf(v, k % 2));
                m.setYD_ack(QStringLiteral("satır"));
                m.YD_save(0);
            }
            // A return of 0 means the voucher was not saved. The benchmark then stops with the
            // object's message and sets no ratio.
            if (m.YA_saveEnd() == 0) {
                state.SkipWithError(qPrintable(m.lastStatus().message));
                return;
            }
        }
        seconds = t.elapsed() / 1000.0;
    }
    state.SetItemsProcessed(state.iterations() * kVouchers);
    // When a filter leaves out the raw benchmark the time is still 0; the ratio is then omitted
    // instead of dividing by zero.
    if (gRawSeconds[engine][0] > 0)
        state.counters["ratio"] = seconds / gRawSeconds[engine][0];
}

// 1,000,000 lines in 250,000 vouchers over the chart of 200 accounts, written once.
bool fillBalances(int engine)
{
    static bool filled[2];
    if (filled[engine])
        return true;
    filled[engine] = true;
    const qx::DbConnectionPtr cn = chooseTaxpayer("BAL");
    const int vouchers = kLines / 4;
    benchsupport::require(cn->begin());
    for (int v = 1; v <= vouchers; ++v) {
        // Dates run from 1 January to 30 December, since v % 365 is at most 364 and 2024 is a leap
        // year. Every fiftieth voucher gets type 1, the others 4.
        benchsupport::require(cn->exec(QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, Tarih, [Fiş Tipi] ) VALUES ( ?, True, ?, ? )"),
                 {v, qx::dayNumber(QDate(2024, 1, 1).addDays(v % 365)), v % 50 == 0 ? 1 : 4}));
        // Twenty values for the four lines of one insert. Line ids continue without gaps, 4 to 7
        // for voucher 1 and 8 to 11 for voucher 2, and the same number picks the account, so at
        // full size each account receives 5,000 lines.
        QVariantList p;
        for (int k = 0; k < 4; ++k)
            p << v * 4 + k << v << accountCode(v * 4 + k) << k % 2 << amountOf(v, k);
        benchsupport::require(cn->exec(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar ) VALUES "
                                "( ?, ?, ?, ?, ? ), ( ?, ?, ?, ?, ? ), ( ?, ?, ?, ?, ? ), ( ?, ?, ?, ?, ? )"),
                 p));
    }
    if (!cn->commit())
        return false;
    // An office server's autovacuum would have analysed the tables by now.
    if (engine == 1)
        benchsupport::require(cn->execEngine(QStringLiteral("ANALYZE"), {}, nullptr));
    return true;
}

// Debit and credit are summed in one pass, with both date bounds included. Because of the GROUP
// BY, an account without matching lines returns no row at all, and the reading loops then add
// nothing.
const char *kBalanceSql =
    "SELECT jet_round(SUM(CASE WHEN YD.\"BA\" = 0 THEN YD.\"Tutar\" ELSE 0 END), 2), "
    "jet_round(SUM(CASE WHEN YD.\"BA\" = 1 THEN YD.\"Tutar\" ELSE 0 END), 2) "
    "FROM \"MUH_YevmiyeDetay\" AS YD INNER JOIN \"MUH_YevmiyeAna\" AS YA ON YD.\"YevmiyeRowID\" = YA.\"RowID\" "
    "WHERE YD.\"Hesap Kodu\" = %1 AND YA.\"Kontrol\" = -1 AND YA.\"Tarih\" >= %2 AND YA.\"Tarih\" <= %3 "
    "GROUP BY YD.\"Hesap Kodu\"";

// Measures the floor for the balances: one prepared query run once per account. Connecting and
// preparing happen before the loop and are not part of the stored time.
void BM_BalanceRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!prepareEngine(engine) || !fillBalances(engine)) {
        state.SkipWithError("engine unavailable");
        return;
    }
    // Needed even after fillBalances(), which returns early on later calls without choosing a
    // taxpayer.
    const qx::DbConnectionPtr cn = chooseTaxpayer("BAL");
    const double d1 = qx::dayNumber(QDate(2024, 1, 1)), d2 = qx::dayNumber(QDate(2024, 12, 31));
    double total = 0;
    QElapsedTimer t;
    qint64 ns = 0;
    // Only the handles of the engine in use are opened; the others stay null, and the clean-up at
    // the end relies on that.
    sqlite3 *db = nullptr;
    sqlite3_stmt *st = nullptr;
    PGconn *pq = nullptr;
    if (engine == 0) {
        sqlite3_open_v2(cn->path().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        qx::registerSqliteFunctions(db);
        sqlite3_prepare_v2(db, sqliteForm(kBalanceSql, {QStringLiteral("?1"), QStringLiteral("?2"), QStringLiteral("?3")}).toUtf8().constData(),
                           -1, &st, nullptr);
    } else {
        pq = rawPg(cn);
        PQclear(PQprepare(pq, "b", sqliteForm(kBalanceSql, {QStringLiteral("$1"), QStringLiteral("$2"), QStringLiteral("$3")}).toUtf8().constData(),
                          3, nullptr));
    }
    for (auto _ : state) {
        t.start();
        for (int a = 0; a < kBalanceAccounts; ++a) {
            // Steps of seven spread the queries over the chart: 100.01, 100.08, 101.05 and so on
            // up to 113.04 for a = 19, with no account asked twice.
            const QByteArray code = accountCode(a * 7).toUtf8();
            if (engine == 0) {
                sqlite3_bind_text(st, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
                sqlite3_bind_double(st, 2, d1);
                sqlite3_bind_double(st, 3, d2);
                while (sqlite3_step(st) == SQLITE_ROW)
                    total += sqlite3_column_double(st, 0) - sqlite3_column_double(st, 1);
                sqlite3_reset(st);
            } else {
                // The bounds are sent as text, so formatting them counts as part of the query's
                // time.
                const std::string s1 = std::to_string(d1), s2 = std::to_string(d2);
                const char *vals[] = {code.constData(), s1.c_str(), s2.c_str()};
                PGresult *r = PQexecPrepared(pq, "b", 3, vals, nullptr, nullptr, 0);
                for (int i = 0; i < PQntuples(r); ++i)
                    total += std::atof(PQgetvalue(r, i, 0)) - std::atof(PQgetvalue(r, i, 1));
                PQclear(r);
            }
        }
        ns += t.nsecsElapsed();
    }
    benchmark::DoNotOptimize(total);
    if (st)
        sqlite3_finalize(st);
    if (db)
        sqlite3_close(db);
    if (pq)
        PQfinish(pq);
    // The time of one pass over the 20 accounts, not of a single query; BM_BalanceMUH divides by
    // the same unit.
    gRawSeconds[engine][1] = double(ns) / 1e9 / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * kBalanceAccounts);
}

void BM_BalanceMUH(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!prepareEngine(engine) || !fillBalances(engine)) {
        state.SkipWithError("engine unavailable");
        return;
    }
    const qx::DbConnectionPtr cn = chooseTaxpayer("BAL");
    double total = 0;
    QElapsedTimer t;
    qint64 ns = 0;
    for (auto _ : state) {
        t.start();
        for (int a = 0; a < kBalanceAccounts; ++a) {
            double b = 0, c = 0, bal = 0;
            // Hands back debit, credit and balance through its reference arguments. Only the
            // balance is added up, the same quantity the raw side forms as debit minus credit.
            MdlMuhasebe::MUH_HesapBakiye(accountCode(a * 7), b, c, bal, QString(), cn);
            total += bal;
        }
        ns += t.nsecsElapsed();
    }
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations() * kBalanceAccounts);
    if (gRawSeconds[engine][1] > 0)
        state.counters["ratio"] = double(ns) / 1e9 / double(state.iterations()) / gRawSeconds[engine][1];
}

}  // namespace

// Posting runs exactly once, since a second iteration would write all the vouchers again into
// tables that are already filled. The order matters too: the raw times must exist before
// BM_PostClsMUH computes its ratio.
BENCHMARK(BM_PostRaw)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostRawPipelined)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostClsMUH)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
// The balance benchmarks only read, so the library may repeat them until the time is stable.
BENCHMARK(BM_BalanceRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BalanceMUH)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return benchsupport::run<QCoreApplication>(argc, argv);
}
