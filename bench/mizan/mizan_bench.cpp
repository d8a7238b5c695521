// The complete trial balance against the raw engine, in one run.
//
// BM_MizanRaw: the leaf sums alone, one grouped SELECT over the voucher lines
// joined with their headers and the chart, prepared on the engine's own
// library (sqlite3 / libpq). BM_MizanHazirla: the whole trial balance on the
// same file: the same sums through the data layer, the chart laid under
// them, the roll-up, balances and counts, and the report table written into
// a new work database (which is removed after each round).
//
// Data: QUXOR_BENCH_MIZAN_VOUCHERS vouchers (default 5,000; the full size is
// 250,000 vouchers, 1,000,000 lines) of 4 lines over 500 leaf accounts under
// 3-level codes (10 main, 50 sub accounts), with a covering index of the
// lines (voucher, account, side, amount) that both sides may use. Arg 0
// SQLite, 1 PostgreSQL; "ratio" is the time over the raw time of the same
// engine measured just before; "peak_mb" the process's peak resident memory
// during the trial-balance runs, "peak_rise_mb" its rise over the memory held
// before them.
//
// BM_YevmiyePdf: the journal book of QUXOR_BENCH_JOURNAL_LINES lines
// (default 100,000) on SQLite, from the report data to a PDF through the
// shipped template; counters "pages" and "lines".
// Run by hand: build/bench/mizan/quxor_bench_mizan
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
#include "muh/core/MdlQuxorOrtakRapor_Mizan.h"
#include "muh/core/MuhDb.h"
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
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int envCount(const char *name, int fallback)
{
    bool ok = false;
    const int n = qgetenv(name).toInt(&ok);
    return ok && n > 0 ? n : fallback;
}

const int kVouchers = envCount("QUXOR_BENCH_MIZAN_VOUCHERS", 5000);
const int kJournalLines = envCount("QUXOR_BENCH_JOURNAL_LINES", 100000);
constexpr int kLeaves = 500;

QTemporaryDir &benchDir()
{
    static QTemporaryDir d;
    return d;
}

// 100..109 main, "1xx.s" sub (5 each), "1xx.s.ll" leaf (10 each).
QString leafCode(int i)
{
    return QStringLiteral("%1.%2.%3").arg(100 + i / 50).arg((i / 10) % 5 + 1).arg(i % 10 + 1, 2, 10, QLatin1Char('0'));
}

double gRawSeconds[3];
int gState[3];  // 0 not tried, 1 ready, 2 unavailable
qx::PgServerInfo gPg;
qx::DbConnectionPtr gCn[3];

// Kilobytes of a line of /proc/self/status ("VmRSS", "VmHWM").
double statusKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key)) + 1).trimmed().split(' ').value(0).toDouble();
    return 0;
}

// Starts a new peak: the kernel sets the high-water mark back to the current size.
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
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
    QString err;
    if (!quxor::testing::DataRootBuilder::build(root, {{3, "MZN", 2024}}, &err)) {
        std::fprintf(stderr, "data root: %s\n", qPrintable(err));
        return false;
    }
    mdlQuxorDB::puMukDirSet(mdlQuxorDB::puMukDirOf_str(3, QStringLiteral("MZN")));
    mdlQuxorDB::puMukDosSet(QStringLiteral("2024muh.wdb"));
    mdlQuxorDB::puYilSet(2024);
    mdlOlmazsaOlmaz::gTrhOnarYil_Set(2024);
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
    if (!cn)
        return false;
    cn->begin();
    for (int m = 0; m < 10; ++m) {
        cn->exec(QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap] ) VALUES ( ?, 'ANA', False )"),
                 {QString::number(100 + m)});
        for (int s = 1; s <= 5; ++s)
            cn->exec(QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap] ) VALUES ( ?, 'ALT', False )"),
                     {QStringLiteral("%1.%2").arg(100 + m).arg(s)});
    }
    for (int a = 0; a < kLeaves; ++a)
        cn->exec(QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap] ) VALUES ( ?, 'MUAVİN', True )"),
                 {leafCode(a)});
    for (int v = 1; v <= vouchers; ++v) {
        cn->exec(QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, Tarih, [Fiş Tipi], [Yevmiye No], [Kaynak Program], "
                                "[Açıklama] ) VALUES ( ?, True, ?, ?, ?, 1, ? )"),
                 {v, qx::dayNumber(QDate(2024, 1, 1).addDays(v * 365 / (vouchers + 1))), v % 50 == 0 ? 1 : 4, v,
                  QStringLiteral("Fiş %1").arg(v)});
        QVariantList p;
        for (int k = 0; k < 4; ++k)
            p << v * 4 + k << v << leafCode((v * 7 + k * 131) % kLeaves) << k % 2 << 10.0 + (v % 97) + (k / 2) * 0.25;
        cn->exec(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar ) VALUES "
                                "( ?, ?, ?, ?, ? ), ( ?, ?, ?, ?, ? ), ( ?, ?, ?, ?, ? ), ( ?, ?, ?, ?, ? )"),
                 p);
    }
    if (!cn->commit())
        return false;
    cn->execEngine(QStringLiteral("CREATE INDEX ix_bench_cover ON \"MUH_YevmiyeDetay\" "
                                  "( \"YevmiyeRowID\", \"Hesap Kodu\", \"BA\", \"Tutar\" )"),
                   {}, nullptr);
    cn->execEngine(QStringLiteral("ANALYZE"), {}, nullptr);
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

const char *kRawSql =
    "SELECT YD.\"Hesap Kodu\", jet_round(SUM(CASE WHEN YD.\"BA\" = 0 THEN YD.\"Tutar\" ELSE 0 END), 2), "
    "jet_round(SUM(CASE WHEN YD.\"BA\" = 1 THEN YD.\"Tutar\" ELSE 0 END), 2) "
    "FROM \"MUH_YevmiyeAna\" AS YA, \"MUH_YevmiyeDetay\" AS YD, \"MUH_HesapPlani\" AS HS "
    "WHERE YA.\"RowID\" = YD.\"YevmiyeRowID\" AND YA.\"Kontrol\" = -1 AND YD.\"Hesap Kodu\" = HS.\"Hesap Kodu\" "
    "AND YD.\"Hesap Kodu\" BETWEEN '0' AND '999' AND YA.\"Tarih\" BETWEEN %1 AND %2 "
    "AND YA.\"Fiş Tipi\" IN (1, 4, 2, 3, 5) GROUP BY YD.\"Hesap Kodu\"";

void BM_MizanRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!prepareEngine(engine)) {
        state.SkipWithError("engine unavailable");
        return;
    }
    const qx::DbConnectionPtr cn = useEngine(engine);
    const QByteArray sql = QString::fromUtf8(kRawSql)
                               .arg(qx::dayNumber(QDate(2024, 1, 1)))
                               .arg(qx::dayNumber(QDate(2024, 12, 31)))
                               .toUtf8();
    sqlite3 *db = nullptr;
    sqlite3_stmt *st = nullptr;
    PGconn *pq = nullptr;
    if (engine == 0) {
        sqlite3_open_v2(cn->path().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        qx::registerSqliteFunctions(db);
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
    gRawSeconds[engine] = double(ns) / 1e9 / double(state.iterations());
}

void BM_MizanHazirla(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!prepareEngine(engine)) {
        state.SkipWithError("engine unavailable");
        return;
    }
    const qx::DbConnectionPtr cn = useEngine(engine);
    qint64 ns = 0;
    QElapsedTimer t;
    const double before = statusKb("VmRSS");
    resetPeak();
    for (auto _ : state) {
        t.start();
        qx::DbStatus st;
        const QString path = MdlQuxorOrtakRapor::MUHMizanHazirla(QString(), QString(), 2024, cn, 7, false, true, true,
                                                                 QStringLiteral("0"), QStringLiteral("999"), {}, &st);
        ns += t.nsecsElapsed();
        if (path.isEmpty()) {
            state.SkipWithError(qPrintable(st.message));
            return;
        }
        state.PauseTiming();
        qx::DbConnection::remove(path, cn->engine());
        state.ResumeTiming();
    }
    if (gRawSeconds[engine] > 0)
        state.counters["ratio"] = double(ns) / 1e9 / double(state.iterations()) / gRawSeconds[engine];
    const double peak = statusKb("VmHWM");
    state.counters["peak_mb"] = peak / 1024.0;
    state.counters["peak_rise_mb"] = std::max(0.0, peak - before) / 1024.0;
}

// The journal book from the vouchers to a PDF file.
void BM_YevmiyePdf(benchmark::State &state)
{
    if (!prepareEngine(2)) {
        state.SkipWithError("engine unavailable");
        return;
    }
    const qx::DbConnectionPtr cn = useEngine(2);
    mdlQuxorDB::puDataRootSet(QDir(benchDir().path()).filePath(QStringLiteral("2")) + QLatin1Char('/'));
    const QString templ = QStringLiteral(QUXOR_SOURCE_DIR "/data/reports/_muhasebe/_normal/MUH_Yevmiye.qxr");
    const QString pdf = QDir(benchDir().path()).filePath(QStringLiteral("yevmiye.pdf"));
    MdlMuhasebe::YevmiyeKart k;
    int pages = 0;
    qint64 lines = 0;
    for (auto _ : state) {
        QString path, tail, err;
        qx::DbStatus st;
        if (MdlMuhasebe::MUH_ReportTemp(cn, QStringLiteral("YEV_Defter"), QString(), false, &path, &tail, {}, &st) != 0) {
            state.SkipWithError(qPrintable(st.message));
            return;
        }
        qxr::Report report;
        if (!qxr::ReportTemplate::load(report, templ, &err)) {
            state.SkipWithError(qPrintable(err));
            return;
        }
        if (auto *db = dynamic_cast<qxr::DatabaseComponent *>(report.find(QStringLiteral("CN1"))))
            db->connectionString = path;
        if (auto *q = dynamic_cast<qxr::QueryComponent *>(report.find(QStringLiteral("RS1"))))
            q->sql = MdlMuhasebe::yevmiyeRaporSql(k, QStringLiteral("YEV_Defter"), tail);
        report.setVariable(QStringLiteral("_Firma1"), QStringLiteral("Örnek Ticaret A.Ş"));
        report.setVariable(QStringLiteral("_GNL_YDAck"), 1);
        qxr::PageList out;
        if (!qxr::ReportEngine::prepare(report, out, &err) || !qxr::ReportOutput::exportPdf(out, pdf, QString(), &err)) {
            state.SkipWithError(qPrintable(err));
            return;
        }
        pages = out.count();
        if (qx::DbConnectionPtr w = qx::DbConnection::open(path, qx::DbEngine::Sqlite)) {
            QVariant n;
            MuhDb::scalar(w, QStringLiteral("SELECT COUNT(*) FROM YEV_Defter WHERE YD_Tip = 3"), {}, &n, nullptr);
            lines = n.toLongLong();
            w->close();
        }
        report.resetDataSets();
        qx::DbConnection::remove(path, qx::DbEngine::Sqlite);
    }
    state.counters["pages"] = pages;
    state.counters["lines"] = double(lines);
}

}  // namespace

BENCHMARK(BM_MizanRaw)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MizanHazirla)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MizanRaw)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MizanHazirla)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YevmiyePdf)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    MdlQuxorGenel::puCalismaModuAta(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (auto &c : gCn)
        c.reset();
    mdlQuxorDB::shutdown();
    quxor::testing::PgTestServer::instance().shutdown();
    return 0;
}
