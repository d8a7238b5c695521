// The complete trial balance against the raw engine, in one run.
//
// BM_MizanRaw/<engine>/0: the leaf sums alone, by the best raw query for
// them (see kRawSql), prepared on the engine's own library (sqlite3 /
// libpq); its plan is checked in the set-up, which fails when it stops
// reading the lines from the account index alone. BM_MizanRaw/<engine>/1:
// the floor, the same sums of every line with no header or chart.
// BM_MizanHazirla: the whole trial balance on the same file: the same sums
// through the data layer, the chart laid under them, the roll-up, balances
// and counts, and the report table written into a new work database (which
// is removed after each round).
//
// Data: QUXOR_BENCH_MIZAN_VOUCHERS vouchers (default 5,000; the full size is
// 250,000 vouchers, 1,000,000 lines) of 4 lines over 500 leaf accounts under
// 3-level codes (10 main, 50 sub accounts), with the year file's own indexes,
// made by the big office's generator (bench/office) for one taxpayer.
// Arg 0 SQLite, 1 PostgreSQL; "ratio" is the time over the raw time of the
// same engine measured just before, "ratio_floor" over the floor's; "peak_mb"
// the process's peak resident memory during the trial-balance runs,
// "peak_rise_mb" its rise over the memory held before them.
//
// BM_YevmiyePdf: the journal book of QUXOR_BENCH_JOURNAL_LINES lines
// (default 100,000; the full size is 1,000,000) on SQLite, from the click on
// the open year to the PDF: the report data made (the work table) and laid
// out straight into the file through the shipped template, each page drawn
// on the output's drawing thread while the next is laid out (its "CPU" time
// is the layout's alone); counters "pages", "lines", and the memory from the
// click (benchsupport::PeakWatch): "peak_mb" (the process's peak resident
// memory, the mapped pages of data files included), "peak_anon_mb" (its
// private memory's peak), "peak_rise_mb". BM_YevmiyeOnizleme lays out
// report data made before it,
// against BM_YevmiyePainter (bench/pairs): the same rows read with sqlite3
// and their line texts drawn straight with QPainter, as many a page. The
// report runs first, so that the painter knows the lines a page.
// Run by hand: build/bench/mizan/quxor_bench_mizan
#include "bench/office/BigOffice.h"
#include "bench/support/BenchSupport.h"
#include "common/data/DbConnection.h"
#include "common/data/SqliteFunctions.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "muh/core/MdlMuhasebe_Defter.h"
#include "muh/core/MdlMuhasebe_YevmiyeRapor.h"
#include "reports/data/MdlQuxorOrtakRapor_Mizan.h"
#include "muh/core/MuhDb.h"
#include "reports/engine/PageSpool.h"
#include "reports/engine/ReportEngine.h"
#include "reports/engine/ReportObjects.h"
#include "reports/engine/ReportOutput.h"
#include "reports/engine/ReportTemplate.h"
#include "testing/fixtures/DataRootBuilder.h"
#include "testing/pg/PgDataLayer.h"

#include <QtCore/QFile>
#include <QtGui/QGuiApplication>
#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QLocale>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <malloc.h>
#include <cstdlib>
#include <string>

namespace {

const int kVouchers = benchsupport::envCount("QUXOR_BENCH_MIZAN_VOUCHERS", 5000);
const int kJournalLines = benchsupport::envCount("QUXOR_BENCH_JOURNAL_LINES", 100000);
QTemporaryDir &benchDir()
{
    static QTemporaryDir d;
    return d;
}

double gRawSeconds[3], gFloorSeconds[3];
int gState[3];  // 0 not tried, 1 ready, 2 unavailable
qx::PgServerInfo gPg;
qx::DbConnectionPtr gCn[3];

// The best raw query for the same sums: one walk of the account index of the
// lines (it holds every column read), the period's header ids read once as a
// set probed per line ("+" keeps SQLite from driving by header and sorting
// every line for the grouping), the chart joined to the sums of each account.
const char *kRawSql =
    "SELECT G.\"Hesap Kodu\", G.b, G.a FROM ( SELECT YD.\"Hesap Kodu\", "
    "jet_round(SUM(CASE WHEN YD.\"BA\" = 0 THEN YD.\"Tutar\" ELSE 0 END), 2) AS b, "
    "jet_round(SUM(CASE WHEN YD.\"BA\" = 1 THEN YD.\"Tutar\" ELSE 0 END), 2) AS a "
    "FROM \"MUH_YevmiyeDetay\" AS YD WHERE YD.\"Hesap Kodu\" BETWEEN '0' AND '999' AND +YD.\"YevmiyeRowID\" IN ( "
    "SELECT \"RowID\" FROM \"MUH_YevmiyeAna\" WHERE \"Kontrol\" = -1 AND \"Tarih\" BETWEEN %1 AND %2 "
    "AND \"Fiş Tipi\" IN (1, 4, 2, 3, 5) ) GROUP BY YD.\"Hesap Kodu\" ) AS G, \"MUH_HesapPlani\" AS HS "
    "WHERE G.\"Hesap Kodu\" = HS.\"Hesap Kodu\"";

// The floor: the same two sums of every line, with no header or chart,
// straight from the account index.
const char *kFloorSql =
    "SELECT \"Hesap Kodu\", jet_round(SUM(CASE WHEN \"BA\" = 0 THEN \"Tutar\" ELSE 0 END), 2), "
    "jet_round(SUM(CASE WHEN \"BA\" = 1 THEN \"Tutar\" ELSE 0 END), 2) FROM \"MUH_YevmiyeDetay\" GROUP BY \"Hesap Kodu\"";

QByteArray rawSql()
{
    return QString::fromUtf8(kRawSql)
        .arg(qx::dayNumber(QDate(2024, 1, 1)))
        .arg(qx::dayNumber(QDate(2024, 12, 31)))
        .toUtf8();
}

// The plan of the raw query, one step a line: EXPLAIN QUERY PLAN on SQLite,
// EXPLAIN on PostgreSQL.
QString rawPlan(const qx::DbConnectionPtr &cn)
{
    qx::DbRows r;
    qx::DbStatus st;
    const QString prefix = cn->engine() == qx::DbEngine::Sqlite ? QStringLiteral("EXPLAIN QUERY PLAN ") : QStringLiteral("EXPLAIN ");
    if (!cn->execRows(prefix + QString::fromUtf8(rawSql()), {}, &r, &st))
        return QStringLiteral("(plan unreadable: %1)").arg(st.message);
    QStringList steps;
    for (const auto &row : r.rows)
        steps << row.value(cn->engine() == qx::DbEngine::Sqlite ? 3 : 0).toString();
    return steps.join(QLatin1Char('\n'));
}

// Whether the plan reads the lines from the account index alone, with no
// lookup of a header or chart row a line and no sort of the lines.
bool planCovers(const qx::DbConnectionPtr &cn, const QString &plan)
{
    if (cn->engine() == qx::DbEngine::Sqlite)
        return plan.contains(QStringLiteral("USING COVERING INDEX ix_muh_yevmiyedetay_hesaptutar")) &&
               !plan.contains(QStringLiteral("TEMP B-TREE")) && !plan.contains(QStringLiteral("INTEGER PRIMARY KEY")) &&
               !plan.contains(QStringLiteral("CORRELATED"));
    // The server scans the lines once and joins the header set by hash; a
    // nested loop would be a lookup a line.
    bool hashed = false;
    for (const QString &step : plan.split(QLatin1Char('\n')))
        hashed = hashed || (step.contains(QStringLiteral("Hash Cond")) && step.contains(QStringLiteral("YevmiyeRowID")));
    return hashed && !plan.contains(QStringLiteral("Nested Loop"));
}

bool prepareEngine(int engine)
{
    if (gState[engine])
        return gState[engine] == 1;
    gState[engine] = 2;
    const qx::DbEngine e = engine == 1 ? qx::DbEngine::Postgres : qx::DbEngine::Sqlite;
    const int vouchers = engine == 2 ? std::max(1, kJournalLines / 4) : kVouchers;
    const QString root = QDir(benchDir().path()).filePath(QString::number(engine)) + QLatin1Char('/');
    if (engine == 1) {
        auto &srv = quxor::testing::PgTestServer::instance();
        const QString db = srv.available() ? srv.createDatabase(QStringLiteral("qxmizanbench")) : QString();
        if (db.isEmpty())
            return false;
        quxor::testing::usePgDatabase(db);
        gPg = qx::DbConnection::pgServer();
    }
    mdlQuxorDB::shutdown();
    mdlQuxorDB::resetContext();
    mdldftrbynconst::setModuleKind(3);
    mdlQuxorDB::setModuleKind(3);
    mdlDBVersion::setEngine(e);
    QDir().mkpath(root);
    qx::DbConnection::setDataRoot(root);
    mdlQuxorDB::puDataRootSet(root);
    mdlQuxorDB::setTempRoot(QDir(benchDir().path()).filePath(QStringLiteral("tmp%1").arg(engine)));
    // The big office's generator: one taxpayer of one year, its ledger filled.
    QString err;
    const bigoffice::Size size{1, 1, 2024};
    if (!bigoffice::make(root, size, &err)) {
        std::fprintf(stderr, "data root: %s\n", qPrintable(err));
        return false;
    }
    benchsupport::require(mdlQuxorDB::puMukDirSet(mdlQuxorDB::puMukDirOf_str(3, bigoffice::code(0))));
    benchsupport::require(mdlQuxorDB::puMukDosSet(QStringLiteral("2024muh.wdb")));
    mdlQuxorDB::puYilSet(2024);
    mdlOlmazsaOlmaz::gTrhOnarYil_Set(2024);
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
    if (!cn)
        return false;
    if (!bigoffice::fillLedger(cn, vouchers, 2024, &err)) {
        std::fprintf(stderr, "ledger: %s\n", qPrintable(err));
        return false;
    }
    if (engine == 1)
        benchsupport::require(cn->execEngine(QStringLiteral("VACUUM ANALYZE"), {}, nullptr));
    // The raw side must stay the best raw query: a plan that stops covering
    // fails the benchmark here.
    if (engine != 2) {
        const QString plan = rawPlan(cn);
        if (!planCovers(cn, plan)) {
            std::fprintf(stderr, "the raw trial-balance query no longer covers:\n%s\n", qPrintable(plan));
            return false;
        }
    }
    gCn[engine] = cn;
    gState[engine] = 1;
    return true;
}

// Switches the broker to the engine's data root (both engines share one process).
qx::DbConnectionPtr useEngine(int engine)
{
    mdlDBVersion::setEngine(engine == 1 ? qx::DbEngine::Postgres : qx::DbEngine::Sqlite);
    if (engine == 1)
        qx::DbConnection::setPgServer(gPg);
    qx::DbConnection::setDataRoot(QDir(benchDir().path()).filePath(QString::number(engine)) + QLatin1Char('/'));
    return gCn[engine];
}

void BM_MizanRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!benchsupport::ready(state, prepareEngine(engine)))
        return;
    const qx::DbConnectionPtr cn = useEngine(engine);
    const QByteArray sql = state.range(1) ? QByteArray(kFloorSql) : rawSql();
    sqlite3 *db = nullptr;
    sqlite3_stmt *st = nullptr;
    PGconn *pq = nullptr;
    if (engine == 0) {
        sqlite3_open_v2(cn->path().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        qx::registerSqliteFunctions(db);
        // The page cache and memory map the data layer gives its files.
        const QByteArray sizes = "PRAGMA mmap_size=" + QByteArray::number(qx::DbConnection::sqliteMmapBytes()) +
                                 "; PRAGMA cache_size=-" + QByteArray::number(qx::DbConnection::sqliteCacheKb());
        sqlite3_exec(db, sizes.constData(), nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    } else {
        const qx::PgServerInfo s = qx::DbConnection::pgServer();
        pq = PQconnectdb(QStringLiteral("host=%1 port=%2 user=%3 dbname=%4").arg(s.host).arg(s.port).arg(s.user, s.database).toUtf8().constData());
        PQclear(PQexec(pq, QStringLiteral("SET search_path TO \"%1\", dal").arg(cn->schema()).toUtf8().constData()));
        PQclear(PQprepare(pq, "m", sql.constData(), 0, nullptr));
    }
    double total = 0;
    qint64 ns = 0;
    int rows = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        rows = 0;
        if (engine == 0) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                total += sqlite3_column_double(st, 1) - sqlite3_column_double(st, 2);
                ++rows;
            }
            sqlite3_reset(st);
        } else {
            PGresult *r = PQexecPrepared(pq, "m", 0, nullptr, nullptr, nullptr, 0);
            for (int i = 0; i < PQntuples(r); ++i)
                total += std::atof(PQgetvalue(r, i, 1)) - std::atof(PQgetvalue(r, i, 2));
            rows = PQntuples(r);
            PQclear(r);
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
    state.counters["rows"] = rows;
    (state.range(1) ? gFloorSeconds : gRawSeconds)[engine] = double(ns) / 1e9 / double(state.iterations());
}

void BM_MizanHazirla(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!benchsupport::ready(state, prepareEngine(engine)))
        return;
    const qx::DbConnectionPtr cn = useEngine(engine);
    qint64 ns = 0;
    const double before = benchsupport::statusKb("VmRSS");
    benchsupport::resetPeak();
    for (auto _ : state)
        if (!benchsupport::trialBalanceOnce(state, cn, &ns))
            return;
    const double seconds = double(ns) / 1e9 / double(state.iterations());
    if (gRawSeconds[engine] > 0)
        state.counters["ratio"] = seconds / gRawSeconds[engine];
    if (gFloorSeconds[engine] > 0)
        state.counters["ratio_floor"] = seconds / gFloorSeconds[engine];
    const double peak = benchsupport::statusKb("VmHWM");
    state.counters["peak_mb"] = peak / 1024.0;
    state.counters["peak_rise_mb"] = std::max(0.0, peak - before) / 1024.0;
}

// The journal book's report data (the work table of the lines), made once
// for both journal benchmarks: its path, the report's statement and the
// number of voucher lines.
struct JournalData
{
    QString path, sql, error;
    QString year;  // the year file
    qint64 lines = 0, rows = 0;  // voucher lines; rows of the work table (headers and lines)
};

const JournalData &journalData()
{
    static JournalData d = [] {
        JournalData j;
        if (!prepareEngine(2)) {
            j.error = QStringLiteral("engine unavailable");
            return j;
        }
        const qx::DbConnectionPtr cn = useEngine(2);
        mdlQuxorDB::puDataRootSet(QDir(benchDir().path()).filePath(QStringLiteral("2")) + QLatin1Char('/'));
        QString tail;
        qx::DbStatus st;
        if (MdlMuhasebe::MUH_ReportTemp(cn, QStringLiteral("YEV_Defter"), QString(), false, &j.path, &tail, {}, &st) != 0) {
            j.error = st.message;
            return j;
        }
        j.sql = MdlMuhasebe::yevmiyeRaporSql(MdlMuhasebe::YevmiyeKart(), QStringLiteral("YEV_Defter"), tail);
        if (qx::DbConnectionPtr w = qx::DbConnection::open(j.path, qx::DbEngine::Sqlite)) {
            QVariant n, all;
            if (!MuhDb::scalar(w, QStringLiteral("SELECT COUNT(*) FROM YEV_Defter WHERE YD_Tip = 3"), {}, &n, &st) ||
                !MuhDb::scalar(w, QStringLiteral("SELECT COUNT(*) FROM YEV_Defter"), {}, &all, &st)) {
                w->close();
                j.error = st.message;
                return j;
            }
            j.lines = n.toLongLong();
            j.rows = all.toLongLong();
            w->close();
        }
        // The year's connection (page cache and mapped pages) goes, so that
        // the peaks are the journal's own.
        j.year = cn->path();
        gCn[2].reset();
        mdlQuxorDB::shutdown();
        return j;
    }();
    // What making the data freed goes back to the system, so that the peak
    // of a run is the run's own.
    malloc_trim(0);
    return d;
}

int gJournalPages = 0;

// The shipped journal template on the journal data.
bool loadJournal(qxr::Report &report, const JournalData &j, QString *err)
{
    if (!qxr::ReportTemplate::load(report, QStringLiteral(QUXOR_SOURCE_DIR "/data/reports/_muhasebe/_normal/MUH_Yevmiye.qxr"),
                                   err))
        return false;
    if (auto *db = dynamic_cast<qxr::DatabaseComponent *>(report.find(QStringLiteral("CN1"))))
        db->connectionString = j.path;
    if (auto *q = dynamic_cast<qxr::QueryComponent *>(report.find(QStringLiteral("RS1"))))
        q->sql = j.sql;
    report.setVariable(QStringLiteral("_Firma1"), QStringLiteral("Örnek Ticaret A.Ş"));
    report.setVariable(QStringLiteral("_GNL_YDAck"), 1);
    return true;
}

// The journal book from the click to the PDF: its report data made from the
// open year (the work table) and laid out straight into the file through the
// shipped template, the memory watched from the click.
void BM_YevmiyePdf(benchmark::State &state)
{
    const JournalData &j = journalData();
    if (!j.error.isEmpty()) {
        state.SkipWithError(qPrintable(j.error));
        return;
    }
    const QString pdf = QDir(benchDir().path()).filePath(QStringLiteral("yevmiye.pdf"));
    int pages = 0;
    qint64 ns = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The year is open when the user asks for the book.
        useEngine(2);
        mdlQuxorDB::puDataRootSet(QDir(benchDir().path()).filePath(QStringLiteral("2")) + QLatin1Char('/'));
        const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
        if (!cn) {
            state.SkipWithError("the year does not open");
            return;
        }
        malloc_trim(0);
        state.ResumeTiming();
        benchsupport::PeakWatch watch;
        QElapsedTimer t;
        t.start();
        JournalData made;
        QString tail, err;
        qx::DbStatus st;
        if (MdlMuhasebe::MUH_ReportTemp(cn, QStringLiteral("YEV_Defter"), QString(), false, &made.path, &tail, {}, &st) != 0) {
            state.SkipWithError(qPrintable(st.message));
            return;
        }
        made.sql = MdlMuhasebe::yevmiyeRaporSql(MdlMuhasebe::YevmiyeKart(), QStringLiteral("YEV_Defter"), tail);
        qxr::Report report;
        if (!loadJournal(report, made, &err) || !qxr::ReportOutput::exportPdf(report, pdf, QString(), &err, &pages)) {
            state.SkipWithError(qPrintable(err));
            return;
        }
        ns += t.nsecsElapsed();
        watch.count(state);
        state.PauseTiming();
        benchsupport::require(qx::DbConnection::remove(made.path, qx::DbEngine::Sqlite));
        mdlQuxorDB::shutdown();
        state.ResumeTiming();
    }
    gJournalPages = pages;
    state.counters["pages"] = pages;
    state.counters["lines"] = double(j.lines);
    benchmark::DoNotOptimize(ns);
}

// The journal book as the preview shows it: laid out into the preview's
// spool of pages on disk, then its first, middle and last page read back
// (what paging to the end costs). Counters as BM_YevmiyePdf's, and "spool_mb"
// the size of the spool's file.
void BM_YevmiyeOnizleme(benchmark::State &state)
{
    const JournalData &j = journalData();
    if (!j.error.isEmpty()) {
        state.SkipWithError(qPrintable(j.error));
        return;
    }
    int pages = 0;
    double spoolMb = 0;
    benchsupport::PeakWatch watch;
    for (auto _ : state) {
        QString err;
        qxr::Report report;
        if (!loadJournal(report, j, &err)) {
            state.SkipWithError(qPrintable(err));
            return;
        }
        qxr::PageSpool spool(benchDir().path());
        if (!qxr::ReportEngine::run(report, spool, &err, &pages)) {
            state.SkipWithError(qPrintable(err.isEmpty() ? spool.error() : err));
            return;
        }
        for (const int i : {0, pages / 2, pages - 1})
            benchmark::DoNotOptimize(spool.page(i).items.size());
        if (!spool.error().isEmpty() || !spool.pageText(pages - 1).contains(QStringLiteral("%1").arg(pages))) {
            state.SkipWithError("the last page read back is not the report's");
            return;
        }
        spoolMb = spool.fileSize() / 1048576.0;
    }
    watch.count(state);
    state.counters["pages"] = pages;
    state.counters["lines"] = double(j.lines);
    state.counters["spool_mb"] = spoolMb;
}

// The counterpart: the printed rows (the lines and the main and sub account
// sums of each voucher) read straight from the year with sqlite3
// (benchsupport::kRawJournalRows, its plan there) and their five line texts
// drawn with QPainter onto a QPdfWriter, as many lines a page as the report
// printed (without its headers, footers and totals).
void BM_YevmiyePainter(benchmark::State &state)
{
    const JournalData &j = journalData();
    if (!j.error.isEmpty()) {
        state.SkipWithError(qPrintable(j.error));
        return;
    }
    // Rows a page as the report printed them.
    const int perPage = gJournalPages > 0 ? int(std::max<qint64>(1, j.rows / gJournalPages)) : 18;
    const QString pdfPath = QDir(benchDir().path()).filePath(QStringLiteral("yevmiye-duz.pdf"));
    const QByteArray sql(benchsupport::kRawJournalRows);
    qint64 ns = 0;
    int pages = 0;
    benchsupport::PeakWatch watch;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        sqlite3 *db = nullptr;
        sqlite3_stmt *st = nullptr;
        sqlite3_open_v2(j.year.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        qx::registerSqliteFunctions(db);
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(db));
            sqlite3_close(db);
            return;
        }
        QPdfWriter pdf(pdfPath);
        pdf.setResolution(600);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        QPainter p(&pdf);
        QFont font(QStringLiteral("DejaVu Sans"), 8);
        p.setFont(font);
        const double s = pdf.resolution() / 96.0;
        const QLocale tr(QLocale::Turkish, QLocale::Turkey);
        int row = 0;
        pages = 1;
        while (sqlite3_step(st) == SQLITE_ROW) {
            if (row == perPage) {
                pdf.newPage();
                ++pages;
                row = 0;
            }
            const double y = (100 + row * 14) * s;
            auto text = [&](double left, double width, const QString &t, int align) {
                p.drawText(QRectF(left * s, y, width * s, 14 * s), Qt::TextSingleLine | align | Qt::AlignTop, t);
            };
            const QString kod = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 2)));
            const QString ad = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 3)));
            const double tutar = sqlite3_column_double(st, 4);
            const QString amount = tr.toString(tutar, 'f', 2);
            text(40, 90, kod, Qt::AlignLeft);
            text(130, 290, QStringLiteral("   ") + ad, Qt::AlignLeft);
            text(420, 110, amount, Qt::AlignRight);
            text(530, 114, sqlite3_column_int(st, 1) == 0 ? amount : QString(), Qt::AlignRight);
            text(644, 114, sqlite3_column_int(st, 1) == 1 ? amount : QString(), Qt::AlignRight);
            ++row;
        }
        p.end();
        sqlite3_finalize(st);
        sqlite3_close(db);
        ns += t.nsecsElapsed();
    }
    benchmark::DoNotOptimize(ns);
    watch.count(state);
    state.counters["pages"] = pages;
}

}  // namespace

// BM_MizanRaw/<engine>/0 the best raw query, /1 the floor (every line, no filter).
BENCHMARK(BM_MizanRaw)->Args({0, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MizanRaw)->Args({0, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MizanHazirla)->Args({0, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MizanRaw)->Args({1, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MizanRaw)->Args({1, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MizanHazirla)->Args({1, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YevmiyePdf)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_YevmiyeOnizleme)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_YevmiyePainter)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    return benchsupport::run<QGuiApplication>(argc, argv, gCn);
}
