#pragma once
// Shared set-up of the general-ledger benchmarks: a fresh year per engine
// (0 SQLite, 1 PostgreSQL, more SQLite roots where a benchmark wants them)
// under one temp folder, its chart of 10 main, 50 sub and the leaf accounts,
// vouchers of four lines over the leaves, the switch between the engines'
// roots in one process and the raw engine's connection of the comparison.
#include "common/data/DbConnection.h"
#include "common/data/SqliteFunctions.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "testing/fixtures/DataRootBuilder.h"
#include "testing/pg/PgDataLayer.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdio>
#include <functional>

namespace ledgerbench {

// A positive count from the environment, else the fallback.
inline int envCount(const char *name, int fallback)
{
    bool ok = false;
    const int n = qgetenv(name).toInt(&ok);
    return ok && n > 0 ? n : fallback;
}

inline QTemporaryDir &dir()
{
    static QTemporaryDir d;
    return d;
}

inline QString root(int engine) { return QDir(dir().path()).filePath(QString::number(engine)) + QLatin1Char('/'); }

inline qx::PgServerInfo &pgServer()
{
    static qx::PgServerInfo s;
    return s;
}

// 100..109 main, "1xx.s" sub (5 each), "1xx.s.ll" leaf (10 each).
inline QString leafCode(int i)
{
    return QStringLiteral("%1.%2.%3").arg(100 + i / 50).arg((i / 10) % 5 + 1).arg(i % 10 + 1, 2, 10, QLatin1Char('0'));
}

// The engine's fresh year of taxpayer `kayitBolumu`, current; a transaction
// is open on it for the data. Null with a message when it cannot be made.
inline qx::DbConnectionPtr openYear(int engine, const QString &pgPrefix, const QString &kayitBolumu)
{
    QString err;
    if (!quxor::testing::DataRootBuilder::openLedgerYear(
            root(engine), QDir(dir().path()).filePath(QStringLiteral("tmp%1").arg(engine)), engine == 1, pgPrefix,
            kayitBolumu, 2024, &err)) {
        std::fprintf(stderr, "data root: %s\n", qPrintable(err));
        return {};
    }
    if (engine == 1)
        pgServer() = qx::DbConnection::pgServer();
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
    if (cn)
        cn->begin();
    return cn;
}

inline void addChart(const qx::DbConnectionPtr &cn, int leaves)
{
    const auto account = [&cn](const QString &code, const char *name, bool detail) {
        cn->exec(QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap] ) VALUES ( ?, ?, ? )"),
                 {code, QString::fromUtf8(name), detail ? -1 : 0});
    };
    for (int m = 0; m < 10; ++m) {
        account(QString::number(100 + m), "ANA", false);
        for (int s = 1; s <= 5; ++s)
            account(QStringLiteral("%1.%2").arg(100 + m).arg(s), "ALT", false);
    }
    for (int a = 0; a < leaves; ++a)
        account(leafCode(a), "MUAVİN", true);
}

// `count` vouchers spread over the year, voucher v of type typeOf(v), its
// four lines on the leaves.
inline void addVouchers(const qx::DbConnectionPtr &cn, int count, int leaves, const std::function<int(int)> &typeOf)
{
    for (int v = 1; v <= count; ++v) {
        cn->exec(QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, Tarih, [Fiş Tipi], [Yevmiye No], [Kaynak Program], "
                                "[Açıklama] ) VALUES ( ?, True, ?, ?, ?, 1, ? )"),
                 {v, qx::dayNumber(QDate(2024, 1, 1).addDays(v * 365 / (count + 1))), typeOf(v), v,
                  QStringLiteral("Fiş %1").arg(v)});
        QVariantList p;
        for (int k = 0; k < 4; ++k)
            p << v * 4 + k << v << leafCode((v * 7 + k * 131) % leaves) << k % 2 << 10.0 + (v % 97) + (k / 2) * 0.25;
        cn->exec(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar ) VALUES "
                                "( ?, ?, ?, ?, ? ), ( ?, ?, ?, ?, ? ), ( ?, ?, ?, ?, ? ), ( ?, ?, ?, ?, ? )"),
                 p);
    }
}

// Commits the data; the server's statistics are brought up to date.
inline bool finish(const qx::DbConnectionPtr &cn, int engine)
{
    if (!cn->commit())
        return false;
    if (engine == 1)
        cn->execEngine(QStringLiteral("VACUUM ANALYZE"), {}, nullptr);
    return true;
}

// One voucher of `lines` lines over 50 detail accounts of 120, each with its
// own description (`description` takes the line number as %1), committed:
// the rows the bulk rewrites of descriptions and document types work on.
inline bool oneVoucherOfLines(const qx::DbConnectionPtr &cn, int engine, int lines, const QString &description)
{
    cn->exec(QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, Tarih, [Fiş Tipi] ) VALUES ( 1, True, ?, 4 )"),
             {qx::dayNumber(QDate(2024, 3, 1))});
    QList<QVariantList> rows;
    rows.reserve(lines);
    for (int i = 1; i <= lines; ++i)
        rows.append({i, 1, QStringLiteral("120.%1").arg(i % 50), i % 2, 10.0, description.arg(i)});
    qx::DbStatus st;
    if (!cn->execMany(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar, [Açıklama] ) "
                                     "VALUES ( ?, ?, ?, ?, ?, ? )"),
                      rows, &st) ||
        !finish(cn, engine)) {
        std::fprintf(stderr, "lines: %s\n", qPrintable(st.message));
        return false;
    }
    return true;
}

// Points the broker at the engine's root (the engines share one process).
inline void switchTo(int engine)
{
    mdlDBVersion::setEngine(engine == 1 ? qx::DbEngine::Postgres : qx::DbEngine::Sqlite);
    if (engine == 1)
        qx::DbConnection::setPgServer(pgServer());
    qx::DbConnection::setDataRoot(root(engine));
}

// The engine's year file opened afresh for the data layer's side of a pair:
// the other engine's set-up may have closed the broker's connection.
inline qx::DbConnectionPtr reopen(int engine, const QString &path)
{
    switchTo(engine);
    return qx::DbConnection::open(path, engine == 1 ? qx::DbEngine::Postgres : qx::DbEngine::Sqlite);
}

// The year file a benchmark's timed side works on, opened again after its
// set-up; null once the state was told why the run is skipped.
inline qx::DbConnectionPtr openPrepared(benchmark::State &state, bool prepared, int engine, const QString &path)
{
    if (!prepared) {
        state.SkipWithError("engine unavailable");
        return {};
    }
    qx::DbConnectionPtr cn = reopen(engine, path);
    if (!cn)
        state.SkipWithError("year file not opened");
    return cn;
}

// A libpq session on `server` whose names resolve in `schema`, then the layer's functions.
inline PGconn *connectPg(const qx::PgServerInfo &server, const QString &schema)
{
    PGconn *pq = PQconnectdb(QStringLiteral("host=%1 port=%2 user=%3 dbname=%4")
                                 .arg(server.host)
                                 .arg(server.port)
                                 .arg(server.user, server.database)
                                 .toUtf8()
                                 .constData());
    PQclear(PQexec(pq, QStringLiteral("SET search_path TO \"%1\", dal").arg(schema).toUtf8().constData()));
    return pq;
}

// A writing session on the raw engine (sqlite3 on the year's file with the
// layer's functions, libpq on its schema) for the raw writes a benchmark is
// measured against.
class RawWriter
{
public:
    RawWriter(const qx::DbConnectionPtr &cn, int engine)
    {
        if (engine != 1) {
            sqlite3_open_v2(cn->path().toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
            sqlite3_busy_timeout(db_, 5000);
            // Indexes of texts keep the layer's collation.
            qx::registerSqliteFunctions(db_);
        } else {
            pq_ = connectPg(pgServer(), cn->schema());
        }
    }
    ~RawWriter()
    {
        if (db_)
            sqlite3_close(db_);
        if (pq_)
            PQfinish(pq_);
    }
    RawWriter(const RawWriter &) = delete;
    RawWriter &operator=(const RawWriter &) = delete;
    // Runs statements separated by ";" (a transaction of their own).
    void run(const char *sql) const
    {
        if (db_) {
            char *err = nullptr;
            if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
                std::fprintf(stderr, "raw: %s\n", err ? err : "?");
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            }
            sqlite3_free(err);
        } else {
            PGresult *r = PQexec(pq_, sql);
            if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK)
                std::fprintf(stderr, "raw: %s\n", PQresultErrorMessage(r));
            PQclear(r);
        }
    }

private:
    sqlite3 *db_ = nullptr;
    PGconn *pq_ = nullptr;
};

// The raw side's mean seconds a run: two statements in turn, so that every
// run changes the rows it is measured on.
inline double timeRawTurns(benchmark::State &state, const RawWriter &raw, const char *first, const char *second)
{
    int run = 0;
    qint64 ns = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        raw.run(++run % 2 ? first : second);
        ns += t.nsecsElapsed();
    }
    return double(ns) / 1e9 / double(state.iterations());
}

// One prepared statement on the raw engine: SQLite read-only with the data
// layer's functions, page cache and memory map, or libpq on the year's schema.
class RawQuery
{
public:
    RawQuery(const qx::DbConnectionPtr &cn, int engine, const QByteArray &sql)
    {
        if (engine != 1) {
            sqlite3_open_v2(cn->path().toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr);
            qx::registerSqliteFunctions(db_);
            const QByteArray sizes = "PRAGMA mmap_size=" + QByteArray::number(qx::DbConnection::sqliteMmapBytes()) +
                                     "; PRAGMA cache_size=-" + QByteArray::number(qx::DbConnection::sqliteCacheKb());
            sqlite3_exec(db_, sizes.constData(), nullptr, nullptr, nullptr);
            sqlite3_prepare_v2(db_, sql.constData(), -1, &st_, nullptr);
        } else {
            pq_ = connectPg(qx::DbConnection::pgServer(), cn->schema());
            PQclear(PQprepare(pq_, "q", sql.constData(), 0, nullptr));
        }
    }
    ~RawQuery()
    {
        if (st_)
            sqlite3_finalize(st_);
        if (db_)
            sqlite3_close(db_);
        if (pq_)
            PQfinish(pq_);
    }
    RawQuery(const RawQuery &) = delete;
    RawQuery &operator=(const RawQuery &) = delete;

    // SQLite: the statement, stepped and reset by the caller.
    sqlite3_stmt *statement() const { return st_; }
    // PostgreSQL: one run of the prepared statement; the caller clears it.
    PGresult *exec() const { return PQexecPrepared(pq_, "q", 0, nullptr, nullptr, nullptr, 0); }

private:
    sqlite3 *db_ = nullptr;
    sqlite3_stmt *st_ = nullptr;
    PGconn *pq_ = nullptr;
};

// The benchmarks' main under application type App; `closing` drops what the
// benchmark kept before the broker and the server go away.
template <class App>
int run(int argc, char **argv, const std::function<void()> &closing = {})
{
    App app(argc, argv);
    MdlQuxorGenel::puCalismaModuAta(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (closing)
        closing();
    mdlQuxorDB::shutdown();
    quxor::testing::PgTestServer::instance().shutdown();
    return 0;
}

}  // namespace ledgerbench
