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
// Data: QUXOR_BENCH_SMD_ROWS income rows (default 100,000) and as many
// expense rows over the year 2024. Arg 0 SQLite, 1 PostgreSQL; "ratio" is the time over the raw time of
// the same engine measured just before. Run by hand: build/bench/smd/quxor_bench_smd
#include "bench/support/BenchSupport.h"

#include "smd/FrmSmdDefter.h"
#include "smd/core/MdlSMDefter.h"
#include "smd/core/SmdDefter.h"
#include "smd/core/SmdHesapOzet.h"

#include "common/data/DbStatements.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "ui/grid/GridControl.h"

#include <QtCore/QDate>
#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

const int kRows = benchsupport::envCount("QUXOR_BENCH_SMD_ROWS", 100000);
constexpr int kChecks = 1000;

int gState[2];
QString gPath[2];
double gRawBook[2], gRawDup[2];
qint64 gRawRows[2];

double dayOf(int i) { return qx::dayNumber(QDate(2024, 1, 1).addDays(i % 366)); }

bool prepareEngine(int engine)
{
    if (gState[engine])
        return gState[engine] == 1;
    gState[engine] = 2;
    const qx::DbConnectionPtr cn = benchsupport::openYear(engine, QStringLiteral("qxsmdbook"), QStringLiteral("SMDB"), 5);
    if (!cn)
        return false;
    qx::DbStatus st;
    if (!cn->exec(QStringLiteral("INSERT INTO SMD_Firma ( [Adı], [Faaliyet Kodu], [İlk Tarih], [Son Tarih] ) VALUES "
                                 "( 'Bench', '862201', ?, ? )"),
                  {qx::dayNumber(QDate(2024, 1, 1)), qx::dayNumber(QDate(2024, 12, 31))}, &st))
        return false;
    const QStringList cols{QStringLiteral("RowID"),      QStringLiteral("Kontrol"),     QStringLiteral("Tarih"),
                           QStringLiteral("Evrak No"),   QStringLiteral("Açıklama"),    QStringLiteral("FaaliyetKod1"),
                           QStringLiteral("Brüt Tutar"), QStringLiteral("Kdv Oran1"),   QStringLiteral("Kdv Tutar1"),
                           QStringLiteral("Stopaj Oran"), QStringLiteral("Stopaj Tutar"), QStringLiteral("Evrak Tipi")};
    std::vector<QVariantList> rows;
    rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        const double amount = 100.0 + i % 997;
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
        static const int kinds[] = {1, 12, 13, 5};
        gider.push_back({i + 1, i % 50 == 0 ? 0 : -1, dayOf(i), QString::number(i + 1), QStringLiteral("Gider %1").arg(i % 300),
                         50.0 + i % 313, kinds[i % 4]});
    }
    if (!DbStatements::insertRows(cn, QStringLiteral("SMD_Gider"), gcols, gider, &st) || !benchsupport::finish(cn, engine))
        return false;
    gPath[engine] = cn->path();
    gState[engine] = 1;
    return true;
}

// The module state the window reads: the year, its firm values and period.
void chooseYear(const qx::DbConnectionPtr &cn)
{
    mdlQuxorDB::setModuleKind(5);
    mdldftrbynconst::setModuleKind(5);
    mdlQuxorDB::puYilSet(2024);
    MdlQuxorGenel::setFirmValues(MdlQuxorGenel::gFirmaBilgiEx(ServiceDb::DbRef(cn)));
    MdlQuxorGenel::MinMaxDate() = MdlQuxorGenel::MinMaxDateRecord();
    (void)MdlQuxorGenel::MinMaxDateCheck(ServiceDb::DbRef(cn), true);
}

QByteArray bookSql(int engine)
{
    // The book's statement as the engine runs it.
    const QByteArray from = QByteArray::number(qint64(qx::dayNumber(QDate(2024, 1, 1))));
    const QByteArray to = QByteArray::number(qint64(qx::dayNumber(QDate(2024, 12, 31))));
    QByteArray cols;
    for (const QString &c : SmdDefter::sutunlar(MdlSMDefter::Gelir))
        cols += (cols.isEmpty() ? "\"" : ", \"") + c.toUtf8() + "\"";
    Q_UNUSED(engine);
    return "SELECT " + cols + " FROM \"SMD_Gelir\" WHERE ( \"Tarih\" BETWEEN " + from + " AND " + to +
           " ) ORDER BY \"Tarih\", \"RowID\"";
}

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
    qint64 ns = 0, n = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        n = 0;
        if (engine != 1) {
            sqlite3_stmt *s = raw.statement();
            while (s && sqlite3_step(s) == SQLITE_ROW) {
                benchmark::DoNotOptimize(sqlite3_column_double(s, 2));
                ++n;
            }
            if (s)
                sqlite3_reset(s);
        } else {
            PGresult *r = raw.exec();
            n = PQntuples(r);
            PQclear(r);
        }
        ns += t.nsecsElapsed();
    }
    if (n != kRows) {
        state.SkipWithError("the raw read did not give every row");
        return;
    }
    gRawRows[engine] = n;
    state.counters["rows"] = double(n);
    gRawBook[engine] = double(ns) / 1e9 / double(state.iterations());
}

void BM_SmdBookWindow(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = benchsupport::openPrepared(state, prepareEngine(engine), engine, gPath[engine]);
    if (!cn)
        return;
    chooseYear(cn);
    benchsupport::PeakWatch peak;
    qint64 ns = 0;
    int shown = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        auto *w = new FrmSmdGelir();
        if (!w->load()) {
            delete w;
            state.SkipWithError("the book did not open");
            return;
        }
        w->show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(w->grab());  // the first page as drawn
        shown = w->grid()->itemCount();
        ns += t.nsecsElapsed();
        state.PauseTiming();
        w->hide();
        delete w;
        state.ResumeTiming();
    }
    peak.count(state);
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
    if (engine != 1 && sqlite3_prepare_v2(raw.sqlite(), q.constData(), -1, &s, nullptr) != SQLITE_OK) {
        state.SkipWithError("the raw COUNT does not prepare");
        return;
    }
    qint64 ns = 0, found = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        found = 0;
        for (int i = 0; i < kChecks; ++i) {
            const int k = (i * 97) % kRows;
            if (engine != 1) {
                const QByteArray no = QByteArray::number(k + 1), ack = "Müşteri " + QByteArray::number(k % 500);
                sqlite3_bind_double(s, 1, dayOf(k));
                sqlite3_bind_text(s, 2, no.constData(), int(no.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(s, 3, ack.constData(), int(ack.size()), SQLITE_TRANSIENT);
                if (sqlite3_step(s) == SQLITE_ROW)
                    found += sqlite3_column_int64(s, 0);
                sqlite3_reset(s);
            } else {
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
    gRawDup[engine] = double(ns) / 1e9 / double(state.iterations());
}

void BM_SmdDuplicateCheck(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = benchsupport::openPrepared(state, prepareEngine(engine), engine, gPath[engine]);
    if (!cn)
        return;
    const MdlSMDefter::CiftKayitSecimi defaults;
    benchsupport::PeakWatch peak;
    qint64 ns = 0, found = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        found = 0;
        for (int i = 0; i < kChecks; ++i) {
            const int k = (i * 97) % kRows;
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
        each(g, [&](int kind, double v, double) {
            (kind == 12 ? amort : genel) += v;
            if (kind == 13)
                kkeg += v;
        });
        each(i, [&](int kind, double v, double) {
            if (kind == 15)
                iade += v;
            else if (kind == 14 || kind == 18)
                sm += v;
            else if (kind == 17 || kind == 19 || kind == 20)
                diger += v;
        });
        const double ind = std::max(0.0, std::round((genel - kkeg + amort - iade) * 100) / 100);
        result = std::round((sm + diger - ind) * 100) / 100;
        ns += t.nsecsElapsed();
    }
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
    if (!benchsupport::sameFigures(state, result, gRawResult[engine], "result"))
        return;
    state.counters["result"] = result;
    benchsupport::countRatio(state, ns, gRawSummary[engine]);
}

}  // namespace

BENCHMARK(BM_SmdSummaryRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_SmdSummary)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_SmdBookRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_SmdBookWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_SmdDuplicateRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_SmdDuplicateCheck)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(0.5);

int main(int argc, char **argv) { return benchsupport::run<QApplication>(argc, argv); }
