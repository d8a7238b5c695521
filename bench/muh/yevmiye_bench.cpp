// Journal transfer files and the e-ledger data of a month, on both engines.
//
// BM_YevmiyeExportRaw / BM_YevmiyeExport: 100,000 vouchers of 2 lines read
// whole with what the file carries of them (headers, lines, stock movements,
// the chart, the stock cards, the parties) by the engine's own library and
// as many bytes written to a file through a temporary name, against the
// journal file written from them (reads, the document, its Turkish encoding,
// the file cipher, the temporary file and the rename).
// BM_YevmiyeImportClsMUH / BM_YevmiyeImport: the same vouchers posted by
// ClsMUH one transaction each, against the file validated by its schema and
// imported (which posts through ClsMUH the same way) into an empty year.
// BM_EDefterRaw / BM_EDefterVeri: the e-ledger build of a month of 200,000
// lines (totals, checks, numbering, the copies into the work database, the
// work table and its text) against the same statements in the engine's own
// SQL through the engine's own library (EdfRaw), the work database and its
// writes included. BM_EDefterRead is the month's lines read once with their
// header, account and document type; the build reports its time over that
// read as "read_ratio".
//
// Each row that has a counterpart reports "ratio", its time over the
// counterpart's of the same engine measured before. Arg 0 SQLite, 1
// PostgreSQL. QUXOR_BENCH_YEV_VOUCHERS makes smaller runs.
// Run by hand: build/bench/muh/quxor_bench_yevmiye
#include "bench/support/BenchSupport.h"

#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MdlReg.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "muh/core/ClsMUH.h"
#include "muh/core/MdlMuhasebe_Fis.h"
#include "muh/core/MdlMuhYevmiye_EXP_IMP.h"
#include "muh/core/MuhDb.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include "common/helpers/QxCore.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/SqliteFunctions.h"
#include "testing/fixtures/DataRootBuilder.h"
#include "testing/pg/PgDataLayer.h"
#include <QtCore/QDate>
#include <QtCore/QDir>
#include <sqlite3.h>
#include <libpq-fe.h>
#include <cstdio>

namespace {

namespace J = MdlMuhYevmiye_EXP_IMP;

// Read once at program start, so both engines and all benchmarks work on the same number of
// vouchers. The import checks its posted count against it, and the e-ledger build must return
// twice as many rows.
const int kVouchers = benchsupport::envCount("QUXOR_BENCH_YEV_VOUCHERS", 100000);
// Number of leaf accounts put in the chart, and the modulus for each account picked below, so a
// line's leaf index stays within 0 to 199 and its code exists in the chart.
constexpr int kLeaves = 200;

// Per engine: 0 not tried yet, 1 ready, 2 failed or still being prepared.
int gState[2];
// Server settings of the PostgreSQL test database, kept here because yevUse sets them again each
// time it switches back to that engine.
qx::PgServerInfo gPg;
// Mean seconds per iteration of each baseline. A slot stays 0 until its baseline has run, for
// example when a filter leaves it out, and the counterpart then reports no ratio instead of
// dividing by zero.
double gRaw[2][4];  // [engine][0 export, 1 import, 2 e-ledger, 3 the e-ledger's plain read]

QString yevRoot(int engine) { return benchsupport::engineRoot(engine); }

// Switches the whole process to one engine. The layer is shut down and its context reset first,
// and only then are the engine, the server and the roots set, so nothing opened for the previous
// engine's root is carried into the new one.
void yevUse(int engine)
{
    mdlQuxorDB::shutdown();
    mdlQuxorDB::resetContext();
    mdldftrbynconst::setModuleKind(3);
    mdlQuxorDB::setModuleKind(3);
    mdlDBVersion::setEngine(engine ? qx::DbEngine::Postgres : qx::DbEngine::Sqlite);
    if (engine)
        qx::DbConnection::setPgServer(gPg);
    qx::DbConnection::setDataRoot(yevRoot(engine));
    mdlQuxorDB::puDataRootSet(yevRoot(engine));
    mdlQuxorDB::setTempRoot(benchsupport::tempPath(QStringLiteral("tmp%1").arg(engine)));
}

// Makes the 2024 year file of the given taxpayer the current one and returns its connection. The
// choice is global to the process: the last call wins, and the connections taken afterwards
// through puCn_ado follow it. Preparation passes window = false because the firm row with the
// year's first and last date is not inserted yet at that point.
qx::DbConnectionPtr yevTaxpayer(const char *folder, bool window = true)
{
    benchsupport::require(mdlQuxorDB::puMukDirSet(mdlQuxorDB::puMukDirOf_str(3, QString::fromLatin1(folder))));
    benchsupport::require(mdlQuxorDB::puMukDosSet(QStringLiteral("2024muh.wdb")));
    mdlQuxorDB::puYilSet(2024);
    mdlOlmazsaOlmaz::gTrhOnarYil_Set(2024);
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
    if (window)
        benchsupport::require(MdlQuxorGenel::MinMaxDateCheck(cn, true));
    return cn;
}

// Amount of voucher v, between 10.00 and 106.50. For v = 100 it is 10 + 3 + 0.25 = 13.25. Quarters
// are exact in a double, so rounding to two decimals changes no amount and debit and credit match
// exactly.
double yevAmount(int v) { return 10.0 + (v % 97) + 0.25 * (v % 3); }

// Builds the engine's data root and source vouchers on first use and remembers the outcome, so
// later benchmarks neither build it again nor retry an engine that failed.
bool yevPrepare(int engine)
{
    if (gState[engine])
        return gState[engine] == 1;
    // Marked as failed before anything is tried, so every early return below leaves the failure
    // recorded; only the last step changes it to ready.
    gState[engine] = 2;
    if (engine) {
        auto &srv = quxor::testing::PgTestServer::instance();
        // Without a server the name stays empty, which ends the preparation and gets the
        // PostgreSQL rows skipped while the SQLite rows still run.
        const QString db = srv.available() ? srv.createDatabase(QStringLiteral("qxyevbench")) : QString();
        if (db.isEmpty())
            return false;
        quxor::testing::usePgDatabase(db);
        // Must be captured before the yevUse call below, which hands gPg back to the connection
        // layer.
        gPg = qx::DbConnection::pgServer();
    }
    yevUse(engine);
    QDir().mkpath(yevRoot(engine));
    QString err;
    // Three taxpayers keep the runs apart: SRC holds the vouchers that are exported and built into
    // the e-ledger, IMP receives the file import and CLS the direct posts. The two receivers can
    // thus be emptied without touching the source.
    if (!quxor::testing::DataRootBuilder::build(yevRoot(engine), {{3, "SRC", 2024}, {3, "IMP", 2024}, {3, "CLS", 2024}},
                                                &err)) {
        std::fprintf(stderr, "data root: %s\n", qPrintable(err));
        return false;
    }
    for (const char *t : {"SRC", "IMP", "CLS"}) {
        const qx::DbConnectionPtr cn = yevTaxpayer(t, false);
        if (!cn)
            return false;
        benchsupport::require(cn->begin());
        // The firm's first and last dates span all of 2024, so the March vouchers fall inside the
        // period. They are stored as day numbers, as voucher dates are.
        benchsupport::require(cn->exec(QStringLiteral("INSERT INTO MUH_Firma ( [Adı], [İlk Tarih], [Son Tarih], [İlk Yevmiye No], [Vergi Türü], "
                                "[Vergi Sicil No] ) VALUES ( ?, ?, ?, 1, 1, '1234567890' )"),
                 {QString::fromLatin1(t), qx::dayNumber(QDate(2024, 1, 1)), qx::dayNumber(QDate(2024, 12, 31))}));
        if (!benchsupport::addChart(cn, kLeaves))
            return false;
        if (!benchsupport::finish(cn, engine))
            return false;
    }
    // The source: every voucher in March, a debit and a credit line.
    const qx::DbConnectionPtr src = yevTaxpayer("SRC");
    benchsupport::require(src->begin());
    std::vector<QVariantList> heads, lines;
    for (int v = 1; v <= kVouchers; ++v) {
        const double a = yevAmount(v);
        // Days run through the whole of March: v = 30 gives the 31st and v = 31 the 1st. Both
        // totals equal the single line amount, so each voucher balances. The -1 in Kontrol and the
        // type 4 are what the export's and the e-ledger's selections look for.
        heads.push_back({v, -1, v, qx::dayNumber(QDate(2024, 3, 1 + v % 31)), QStringLiteral("Fiş %1").arg(v), a, a, 4, 1});
        // Line ids are 2v for the debit and 2v + 1 for the credit, so they never collide: voucher
        // 1 has 2 and 3, voucher 2 has 4 and 5. Voucher 7 debits leaf 7 and credits leaf 49; at
        // multiples of 100 both sides fall on the same leaf.
        lines.push_back({v * 2, v, benchsupport::leafCode(v % kLeaves), 0, a, QStringLiteral("satış %1").arg(v % 500),
                         QStringLiteral("F-%1").arg(v), 1});
        // The credit line carries the same document number and type as the debit line, so the
        // voucher has one distinct document and the e-ledger's check for several documents in a
        // voucher finds nothing.
        lines.push_back({v * 2 + 1, v, benchsupport::leafCode((v * 7) % kLeaves), 1, a, QString(), QStringLiteral("F-%1").arg(v), 1});
    }
    qx::DbStatus st;
    // Headers go in before the lines that refer to them. The chain stops at the first failure, so
    // a failed header insert leaves its own message in st and no lines are tried.
    if (!MuhDb::insertRows(src, QStringLiteral("MUH_YevmiyeAna"),
                           {QStringLiteral("RowID"), QStringLiteral("Kontrol"), QStringLiteral("Referans No"),
                            QStringLiteral("Tarih"), QStringLiteral("Açıklama"), QStringLiteral("Borç"),
                            QStringLiteral("Alacak"), QStringLiteral("Fiş Tipi"), QStringLiteral("Kaynak Program")},
                           heads, &st)
        || !MuhDb::insertRows(src, QStringLiteral("MUH_YevmiyeDetay"),
                              {QStringLiteral("RowID"), QStringLiteral("YevmiyeRowID"), QStringLiteral("Hesap Kodu"),
                               QStringLiteral("BA"), QStringLiteral("Tutar"), QStringLiteral("Açıklama"),
                               QStringLiteral("Evrak No"), QStringLiteral("Evrak Türü")},
                              lines, &st)
        || !benchsupport::finish(src, engine)) {
        std::fprintf(stderr, "vouchers: %s\n", qPrintable(st.message));
        return false;
    }
    QString e;
    // Needed by the import, which validates its file by schema; done here so that it stays outside
    // the timed loops.
    if (!J::puSemaKur(&e)) {
        std::fprintf(stderr, "schemas: %s\n", qPrintable(e));
        return false;
    }
    gState[engine] = 1;
    return true;
}

// The engine's data root ready and current; false (the benchmark skipped) when it cannot be made.
bool yevStart(benchmark::State &state, int engine)
{
    // The preparation runs at most once per engine, but yevUse has to follow every time: the
    // benchmark before this one may have left the other engine current.
    if (!yevPrepare(engine)) {
        state.SkipWithError("engine unavailable");
        return false;
    }
    yevUse(engine);
    return true;
}

// One file per engine, left in place by the export so that the import can read it. The raw
// benchmark adds its own suffix and does not overwrite it.
QString yevFile(int engine) { return benchsupport::tempPath(QStringLiteral("yevmiye%1.WQL").arg(engine)); }

// Selects every source voucher, since March lies within the year and type 4 is in the list. The
// WHERE clause of BM_YevmiyeExportRaw spells out the same dates and types; change both together or
// the ratio compares different rows.
J::ExportFilter yevYear()
{
    J::ExportFilter f;
    f.first = QDate(2024, 1, 1);
    f.last = QDate(2024, 12, 31);
    f.types = {1, 2, 3, 4, 5};
    return f;
}

// Steps every row of the statement reading each field as text.
qint64 yevRawRead(const qx::DbConnectionPtr &cn, int engine, const QByteArray &sql)
{
    // The sum keeps the compiler from dropping the reads and sets the size of the raw file. Each
    // field adds its text length plus one. In SQLite a NULL adds nothing, while PQgetvalue returns
    // an empty string for it, so it adds one: the fields 'ab', 5 and NULL count 5 bytes there and
    // 6 on PostgreSQL.
    benchsupport::RawQuery q(cn, engine, sql);
    qint64 bytes = 0;
    if (engine == 0) {
        sqlite3_stmt *s = q.statement();
        while (sqlite3_step(s) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                bytes += sqlite3_column_bytes(s, c) + (sqlite3_column_text(s, c) ? 1 : 0);
        sqlite3_reset(s);
    } else {
        PGresult *r = q.exec();
        for (int i = 0; i < PQntuples(r); ++i)
            for (int c = 0; c < PQnfields(r); ++c)
                bytes += PQgetlength(r, i, c) + (PQgetvalue(r, i, c) ? 1 : 0);
        PQclear(r);
    }
    return bytes;
}

// Empties a receiving year between iterations so that each one posts into the same state. The
// chart stays, because the next round of vouchers needs its accounts. Callers run it with the
// timing paused.
void clearVouchers(const qx::DbConnectionPtr &cn)
{
    benchsupport::require(cn->exec(QStringLiteral("DELETE FROM MUH_YevmiyeDetay")));
    benchsupport::require(cn->exec(QStringLiteral("DELETE FROM MUH_YevmiyeAna")));
    benchsupport::require(cn->exec(QStringLiteral("DELETE FROM STK_Hareket")));
}

void BM_YevmiyeExportRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!yevStart(state, engine))
        return;
    const qx::DbConnectionPtr cn = yevTaxpayer("SRC");
    // The parties are read through a connection of their own, not through the year's.
    const qx::DbConnectionPtr parties = mdlQuxorDB::puCn_ado(4);
    // Dates are stored as day numbers, so the bounds go into the SQL as plain integers and the
    // comparison needs no conversion.
    const QByteArray first = QByteArray::number(qint64(qx::dayNumber(QDate(2024, 1, 1))));
    const QByteArray last = QByteArray::number(qint64(qx::dayNumber(QDate(2024, 12, 31))));
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // The selection's vouchers in the file's order, their lines, the
        // stock movements behind them, the chart, the stock cards and the
        // parties: the rows the file is made of.
        const QByteArray where = "WHERE ( A.\"Kontrol\" = -1 ) AND ( A.\"Tarih\" BETWEEN " + first + " AND " + last +
                                 " ) AND ( A.\"Fiş Tipi\" IN ( 1, 2, 3, 4, 5 ) )";
        qint64 b = yevRawRead(cn, engine,
                              "SELECT A.\"RowID\", A.\"Fiş Tipi\", A.\"Tarih\", A.\"Açıklama\", A.\"Özel Kod 1\", "
                              "A.\"Özel Kod 2\", A.\"Özel Kod 3\" FROM \"MUH_YevmiyeAna\" AS A " + where +
                                  " ORDER BY A.\"Tarih\", A.\"RowID\"");
        b += yevRawRead(cn, engine,
                        "SELECT D.\"YevmiyeRowID\", D.\"RowID\", D.\"Hesap Kodu\", D.\"BA\", D.\"Tutar\", D.\"Evrak Türü\", "
                        "D.\"Evrak No\", D.\"Evrak Tarihi\", D.\"Özel Kod 1\", D.\"Özel Kod 2\", D.\"Özel Kod 3\", D.\"Stok\", "
                        "D.\"Açıklama\" FROM \"MUH_YevmiyeDetay\" AS D INNER JOIN \"MUH_YevmiyeAna\" AS A ON A.\"RowID\" = "
                        "D.\"YevmiyeRowID\" " + where + " ORDER BY A.\"Tarih\", A.\"RowID\", D.\"RowID\"");
        b += yevRawRead(cn, engine,
                        "SELECT H.\"KayıtId\", H.\"Kod\", H.\"Birim Fiyat\", H.\"Miktar\" FROM ( \"STK_Hareket\" AS H INNER "
                        "JOIN \"MUH_YevmiyeDetay\" AS D ON D.\"RowID\" = H.\"KayıtId\" ) INNER JOIN \"MUH_YevmiyeAna\" AS A ON "
                        "A.\"RowID\" = D.\"YevmiyeRowID\" " + where + " AND ( D.\"Stok\" = -1 ) ORDER BY H.\"RowID\"");
        b += yevRawRead(cn, engine, "SELECT * FROM \"MUH_HesapPlani\" ORDER BY \"Hesap Kodu\"");
        b += yevRawRead(cn, engine, "SELECT * FROM \"STK_Stok\" ORDER BY \"Kodu\"");
        b += yevRawRead(parties, engine, "SELECT * FROM \"GNL_Aciklama\" ORDER BY \"Ref\"");
        // As many bytes as were read, written whole under a temporary name
        // and renamed over the target, as the file is.
        QSaveFile f(yevFile(engine) + QStringLiteral(".raw"));
        // QSaveFile replaces the target only in commit(), so a failed write leaves an earlier file
        // as it was. The open, the write and the rename are all inside the measured time.
        if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray(b, 'x')) != b || !f.commit()) {
            state.SkipWithError("raw file not written");
            return;
        }
        benchmark::DoNotOptimize(b);
        seconds += t.nsecsElapsed() / 1e9;
    }
    // Timed by hand with QElapsedTimer here and in the counterpart, so both sides of a ratio come
    // from the same clock and cover only what lies between start and the addition to seconds.
    gRaw[engine][0] = seconds / double(state.iterations());
    state.counters["vouchers"] = kVouchers;
}

void BM_YevmiyeExport(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!yevStart(state, engine))
        return;
    const qx::DbConnectionPtr cn = yevTaxpayer("SRC");
    double seconds = 0;
    // Memory from the first click on, over every write.
    benchsupport::PeakWatch watch;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QString err;
        // Each iteration writes over the same file, and the last one is what BM_YevmiyeImport
        // reads. The export takes its rows from the query text made of the filter; the two dates
        // are passed to it again as text.
        if (J::XML_Ver_Quxor(J::prWqlExpSql_str(yevYear()), QStringLiteral("SRC"), QStringLiteral("01.01.2024"),
                             QStringLiteral("31.12.2024"), yevFile(engine), &err, cn)
            != J::ExportResult::Written) {
            state.SkipWithError(qPrintable(err));
            return;
        }
        seconds += t.nsecsElapsed() / 1e9;
    }
    watch.count(state);
    state.counters["vouchers"] = kVouchers;
    state.counters["MB"] = double(QFile(yevFile(engine)).size()) / 1e6;
    // Time per iteration over the baseline's. Two iterations taking 3 s together against a
    // baseline of 0.5 s give 1.5 / 0.5 = 3.
    if (gRaw[engine][0] > 0)
        state.counters["ratio"] = seconds / double(state.iterations()) / gRaw[engine][0];
}

void BM_YevmiyeImportClsMUH(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!yevStart(state, engine))
        return;
    const qx::DbConnectionPtr cn = yevTaxpayer("CLS");
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        ClsMUH m;
        m.setCN(cn);
        m.setCNHsp(cn);
        // A benchmark has nobody to answer a prompt, so the posting must run without one.
        m.setInteractive(false);
        for (int v = 1; v <= kVouchers; ++v) {
            m.setYA_kontrol(true);
            m.setYA_fTip(4);
            m.setYA_tarih(QDate(2024, 3, 1 + v % 31));
            m.setYA_kaynak(201);
            m.setYA_ack(QStringLiteral("Fiş %1").arg(v));
            // The calls are ordered: the header fields are set before YA_saveStart, the fields of
            // a line before its YD_save, and YA_saveEnd closes the voucher after both lines.
            m.YA_saveStart(0, false, false);
            for (int k = 0; k < 2; ++k) {
                m.setYD_tutar(yevAmount(v));
                // k doubles as the side: 0 is the debit line and 1 the credit line. Amount,
                // account and text follow the same formulas as the source vouchers, so this run
                // and the file import post the same data.
                m.setYD_ba(k);
                m.setYD_no(QStringLiteral("F-%1").arg(v));
                m.setYD_tur(1);
                m.setYD_hKod(benchsupport::leafCode(k == 0 ? v % kLeaves : (v * 7) % kLeaves));
                m.setYD_ack(k == 0 ? QStringLiteral("satış %1").arg(v % 500) : QString());
                m.YD_save(0);
            }
            // Zero means the voucher was not saved. The run stops at once, as a baseline with
            // fewer vouchers would falsify the ratio.
            if (m.YA_saveEnd() == 0) {
                state.SkipWithError(qPrintable(m.lastStatus().message));
                return;
            }
        }
        seconds += t.nsecsElapsed() / 1e9;
        // The emptying counts on neither clock: seconds has already been added up, and the
        // benchmark's own timer is paused.
        state.PauseTiming();
        clearVouchers(cn);
        state.ResumeTiming();
    }
    gRaw[engine][1] = seconds / double(state.iterations());
    state.counters["vouchers"] = kVouchers;
}

void BM_YevmiyeImport(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!yevStart(state, engine))
        return;
    // Only when the export benchmark has not left its file, for example under a filter. It is then
    // written here, before any timing starts.
    if (!QFile::exists(yevFile(engine))) {
        QString err;
        J::XML_Ver_Quxor(J::prWqlExpSql_str(yevYear()), QStringLiteral("SRC"), QStringLiteral("01.01.2024"),
                         QStringLiteral("31.12.2024"), yevFile(engine), &err, yevTaxpayer("SRC"));
    }
    // Must come after the export above, which makes SRC the current taxpayer; the import has to
    // run with IMP selected.
    const qx::DbConnectionPtr cn = yevTaxpayer("IMP");
    J::XML_Al_AciklamaKayitSet(false);
    double seconds = 0;
    benchsupport::PeakWatch watch;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QString err;
        const J::JournalDocPtr doc = J::SET_DOMDoc_Validate(yevFile(engine), err);
        // A file that fails validation gives no document, and the empty result then takes the same
        // error path as a failed import. The posted count is checked too, so an import that leaves
        // out vouchers is not reported as a fast one.
        const J::ImportResult r = doc ? J::XML_Al_Quxor(yevFile(engine), doc, cn) : J::ImportResult();
        if (!r.ok || r.posted != kVouchers) {
            state.SkipWithError(qPrintable(err + r.error));
            return;
        }
        seconds += t.nsecsElapsed() / 1e9;
        state.PauseTiming();
        clearVouchers(cn);
        state.ResumeTiming();
    }
    watch.count(state);
    state.counters["vouchers"] = kVouchers;
    if (gRaw[engine][1] > 0)
        state.counters["ratio"] = seconds / double(state.iterations()) / gRaw[engine][1];
}

// The statements of a month's build in the engine's own SQL, run through the
// engine's own library on one session: the checks and the numbering's reads
// (the year is numbered already, as in BM_EDefterVeri), the copies into a
// work database (a file attached on SQLite, a schema on PostgreSQL), the
// work table with its running number filled by one INSERT … SELECT, and the
// table read back in that order with every field as text.
class EdfRaw
{
public:
    // Opens a session of its own beside the data layer's. On SQLite the year file is the main
    // database and the common file is attached as c for the life of the object; on PostgreSQL one
    // connection reaches both, and the common schema's name is kept for qualifying.
    EdfRaw(const qx::DbConnectionPtr &year, const qx::DbConnectionPtr &common, int engine) : engine_(engine)
    {
        if (engine == 0) {
            // Created on demand: the work file is attached to it.
            sqlite3_open_v2(year->path().toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
            // The data layer may hold the same file open, so a lock is waited on for up to five
            // seconds before a statement fails.
            sqlite3_busy_timeout(db_, 5000);
            qx::registerSqliteFunctions(db_);
            // Same memory map and cache size as the layer's connections, so the ratio does not
            // measure a difference in settings. A negative cache_size is read by SQLite as KiB,
            // not as pages.
            const QByteArray sizes = "PRAGMA mmap_size=" + QByteArray::number(qx::DbConnection::sqliteMmapBytes()) +
                                     "; PRAGMA cache_size=-" + QByteArray::number(qx::DbConnection::sqliteCacheKb());
            sqlite3_exec(db_, sizes.constData(), nullptr, nullptr, nullptr);
            work_ = benchsupport::tempPath(QStringLiteral("edfraw.wdb"));
            run("ATTACH DATABASE '" + common->path().toUtf8() + "' AS c");
        } else {
            pq_ = benchsupport::connectPg(year->schema());
            common_ = common->schema().toUtf8();
        }
    }
    ~EdfRaw()
    {
        // One of the two handles is set, according to the engine; the other stays null.
        if (db_)
            sqlite3_close(db_);
        if (pq_)
            PQfinish(pq_);
    }
    // The object owns its database handle, and a copy would close it a second time.
    EdfRaw(const EdfRaw &) = delete;
    EdfRaw &operator=(const EdfRaw &) = delete;

    // One build of the month [d1, d2]; the bytes read, so nothing is skipped.
    qint64 build(qint64 d1, qint64 d2)
    {
        const QByteArray a = QByteArray::number(d1), b = QByteArray::number(d2);
        // The month's bounds are inclusive on both ends. The second form has the YA prefix for
        // statements that join the headers under that alias.
        const QByteArray month = "( \"Tarih\" >= " + a + " ) AND ( \"Tarih\" <= " + b + " )";
        const QByteArray yaMonth = "( YA.\"Tarih\" >= " + a + " ) AND ( YA.\"Tarih\" <= " + b + " )";
        // Lines with no header id, or with one that no header has. The text is used twice below,
        // once for the lines' stock movements and once for the lines themselves.
        const QByteArray orphans = "SELECT \"RowID\" FROM \"MUH_YevmiyeDetay\" WHERE ( \"YevmiyeRowID\" IS NULL ) OR ( NOT "
                                   "( \"YevmiyeRowID\" IN ( SELECT \"RowID\" FROM \"MUH_YevmiyeAna\" ) ) )";
        // Amounts are rounded to whole hundredths before they are summed and divided by 100
        // afterwards, so binary fractions do not pile up: three lines of 0.10 give 30 / 100 =
        // 0.30, where adding the doubles directly gives slightly more.
        const QByteArray side0 = rnd("SUM( CASE WHEN YD.\"BA\" = 0 THEN round( YD.\"Tutar\" * 100 ) ELSE 0 END ) / 100");
        const QByteArray side1 = rnd("SUM( CASE WHEN YD.\"BA\" = 1 THEN round( YD.\"Tutar\" * 100 ) ELSE 0 END ) / 100");
        const QByteArray w = engine_ == 0 ? QByteArray("w.") : QByteArray("wq_edfraw.");
        qint64 bytes = 0;
        // Totals, balance, documents.
        run("UPDATE \"MUH_YevmiyeDetay\" SET \"Tutar\" = " + rnd("\"Tutar\"") + " WHERE ( \"Tutar\" <> " + rnd("\"Tutar\"") + " ) AND "
            "( \"YevmiyeRowID\" IN ( SELECT \"RowID\" FROM \"MUH_YevmiyeAna\" WHERE " + month + " ) )");
        // Returns only vouchers whose stored totals are missing or differ from the sums of their
        // lines.
        bytes += read("SELECT YA.\"RowID\", " + side0 + ", " + side1 + " FROM \"MUH_YevmiyeAna\" AS YA INNER JOIN "
                      "\"MUH_YevmiyeDetay\" AS YD ON YD.\"YevmiyeRowID\" = YA.\"RowID\" WHERE " + yaMonth +
                      " GROUP BY YA.\"RowID\", YA.\"Borç\", YA.\"Alacak\" HAVING ( " + side0 + " <> YA.\"Borç\" ) OR ( " + side1 +
                      " <> YA.\"Alacak\" ) OR ( YA.\"Borç\" IS NULL ) OR ( YA.\"Alacak\" IS NULL )");
        bytes += read("SELECT SUM( \"Borç\" - \"Alacak\" ) FROM \"MUH_YevmiyeAna\" WHERE ( \"Kontrol\" = -1 ) AND " + month);
        // The sum above cannot stand in for this count, because opposite differences cancel:
        // vouchers off by 5 and by -5 sum to 0 but count as 2.
        bytes += read("SELECT COUNT(*) FROM \"MUH_YevmiyeAna\" WHERE ( \"Kontrol\" = -1 ) AND ( " + rnd("\"Borç\"") + " <> " +
                      rnd("\"Alacak\"") + " ) AND " + month);
        // Vouchers whose lines name more than one document. The inner DISTINCT folds lines with
        // the same type, number and date into one, so two lines both carrying F-7 count once and
        // the voucher is not returned.
        bytes += read("SELECT YA.\"RowID\", YA.\"Yevmiye No\", YA.\"Tarih\", YA.\"Açıklama\" FROM \"MUH_YevmiyeAna\" AS YA WHERE "
                      "( YA.\"Kontrol\" = -1 ) AND " + yaMonth + " AND ( YA.\"RowID\" IN ( SELECT D.\"YevmiyeRowID\" FROM ( "
                      "SELECT DISTINCT \"YevmiyeRowID\", \"Evrak Türü\", \"Evrak No\", \"Evrak Tarihi\" FROM \"MUH_YevmiyeDetay\" "
                      "WHERE ( \"Evrak No\" <> '' ) ) AS D GROUP BY D.\"YevmiyeRowID\" HAVING COUNT( * ) > 1 ) )");
        // The numbering's reads; the numbers are right already.
        run("BEGIN");
        // Removes headers that have no lines. The inner IS NOT NULL matters: with a NULL in the
        // list, the negated IN is never true and no header would be deleted.
        run("DELETE FROM \"MUH_YevmiyeAna\" WHERE NOT ( \"RowID\" IN ( SELECT \"YevmiyeRowID\" FROM \"MUH_YevmiyeDetay\" "
            "WHERE ( \"YevmiyeRowID\" IS NOT NULL ) ) )");
        // Has to precede the deletion of the lines: the orphans are found through the lines, and
        // once those are gone their stock movements could no longer be selected.
        run("DELETE FROM \"STK_Hareket\" WHERE \"KayıtId\" IN ( " + orphans + " )");
        run("DELETE FROM \"MUH_YevmiyeDetay\" WHERE \"RowID\" IN ( " + orphans + " )");
        bytes += read("SELECT \"RowID\", \"Tarih\", \"Fiş Tipi\", \"Yevmiye No\" FROM \"MUH_YevmiyeAna\" WHERE ( \"Kontrol\" = -1 ) "
                      "ORDER BY \"Tarih\", \"Fiş Tipi\", \"RowID\"");
        run("COMMIT");
        // The work database and its copies.
        if (engine_ == 0) {
            // A work file left by an interrupted run would still hold the tables, and the CREATE
            // TABLE statements below would then fail. Dropping the schema does the same for
            // PostgreSQL.
            QFile::remove(work_);
            run("ATTACH DATABASE '" + work_.toUtf8() + "' AS w");
        } else {
            run("DROP SCHEMA IF EXISTS wq_edfraw CASCADE");
            run("CREATE SCHEMA wq_edfraw");
        }
        run("CREATE TABLE " + w + "\"GNL_EvrakTur\" AS SELECT * FROM " +
            (engine_ == 0 ? QByteArray("c.") : "\"" + common_ + "\".") + "\"GNL_EvrakTur\"");
        // CREATE TABLE AS takes over the rows but no keys or indexes, so the joins further down
        // run on bare copies.
        run("CREATE TABLE " + w + "\"MUH_HesapPlani\" AS SELECT * FROM \"MUH_HesapPlani\"");
        run("CREATE TABLE " + w + "\"MUH_YevmiyeAna\" AS SELECT * FROM \"MUH_YevmiyeAna\" WHERE ( \"Kontrol\" = -1 ) AND " + month);
        // Uses the same condition as the header copy above, so each copied line finds its header
        // in the work database.
        run("CREATE TABLE " + w + "\"MUH_YevmiyeDetay\" AS SELECT YD.* FROM \"MUH_YevmiyeDetay\" AS YD INNER JOIN "
            "\"MUH_YevmiyeAna\" AS YA ON YA.\"RowID\" = YD.\"YevmiyeRowID\" WHERE ( YA.\"Kontrol\" = -1 ) AND " + yaMonth);
        // The work table, filled in the journal's order.
        run("CREATE TABLE " + w + "t (" +
            (engine_ == 0 ? QByteArray("id INTEGER PRIMARY KEY AUTOINCREMENT") : QByteArray("id integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")) +
            ", yno integer, tarih " + real() + ", fack text, ana text, anaadi text, kod text, adi text, borc " + real() +
            ", alacak " + real() + ", evtur text, evno text, evtarih " + real() + ", ack text, vkn text )");
        // The ORDER BY decides the running id, which the read below relies on. The accounts and
        // document types are LEFT JOINed, so a line whose code is not in the chart still gets its
        // row, with an empty name. The main account is the first three characters of the code, and
        // the amount goes into borc or alacak by side with 0 in the other.
        run("INSERT INTO " + w + "t ( yno, tarih, fack, ana, anaadi, kod, adi, borc, alacak, evtur, evno, evtarih, ack, vkn ) "
            "SELECT YA.\"Yevmiye No\", YA.\"Tarih\", YA.\"Açıklama\", substr( YD.\"Hesap Kodu\", 1, 3 ), AH.\"Hesap Adı\", "
            "YD.\"Hesap Kodu\", HP.\"Hesap Adı\", CASE WHEN YD.\"BA\" = 0 THEN YD.\"Tutar\" ELSE 0 END, CASE WHEN YD.\"BA\" = 1 "
            "THEN YD.\"Tutar\" ELSE 0 END, ET.\"E-Defter\", YD.\"Evrak No\", YD.\"Evrak Tarihi\", YD.\"Açıklama\", '1234567890' "
            "FROM " + w + "\"MUH_YevmiyeDetay\" AS YD INNER JOIN " + w + "\"MUH_YevmiyeAna\" AS YA ON YA.\"RowID\" = "
            "YD.\"YevmiyeRowID\" LEFT JOIN " + w + "\"MUH_HesapPlani\" AS HP ON HP.\"Hesap Kodu\" = YD.\"Hesap Kodu\" LEFT JOIN " +
            w + "\"MUH_HesapPlani\" AS AH ON AH.\"Hesap Kodu\" = substr( YD.\"Hesap Kodu\", 1, 3 ) LEFT JOIN " + w +
            "\"GNL_EvrakTur\" AS ET ON ET.\"Ref\" = YD.\"Evrak Türü\" ORDER BY YA.\"Yevmiye No\", YA.\"Tarih\", YA.\"RowID\", "
            "YD.\"RowID\"");
        bytes += read("SELECT * FROM " + w + "t ORDER BY id");
        if (engine_ == 0) {
            // Detached before its file is removed, and so that the name w is free for the next
            // build on this session.
            run("DETACH DATABASE w");
            QFile::remove(work_);
        } else {
            run("DROP SCHEMA wq_edfraw CASCADE");
        }
        return bytes;
    }

private:
    // On PostgreSQL real has only single precision, while SQLite's real is a full double, hence
    // the different type names for the same width.
    QByteArray real() const { return engine_ == 0 ? QByteArray("real") : QByteArray("double precision"); }
    // The engine's own rounding at 2 decimals.
    QByteArray rnd(const QByteArray &x) const
    {
        // PostgreSQL rounds to a number of decimals only for numeric, so the value is cast there
        // and back again to be comparable with the double columns.
        return engine_ == 0 ? "round( " + x + ", 2 )" : "round( ( " + x + " )::numeric, 2 )::double precision";
    }
    void run(const QByteArray &sql)
    {
        // The presence of db_ decides the engine here and in read. An error is printed and the
        // build goes on with the next statement.
        if (db_) {
            char *err = nullptr;
            if (sqlite3_exec(db_, sql.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
                std::fprintf(stderr, "raw: %s\n", err);
                sqlite3_free(err);
            }
        } else {
            PGresult *r = PQexec(pq_, sql.constData());
            if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK)
                std::fprintf(stderr, "raw: %s\n", PQerrorMessage(pq_));
            PQclear(r);
        }
    }
    // Counts bytes in the same way as yevRawRead. The statement is prepared anew on each call, so
    // preparation is part of the measured build. A query that returns no rows adds 0.
    qint64 read(const QByteArray &sql)
    {
        qint64 bytes = 0;
        if (db_) {
            sqlite3_stmt *s = nullptr;
            sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &s, nullptr);
            while (s && sqlite3_step(s) == SQLITE_ROW)
                for (int c = 0; c < sqlite3_column_count(s); ++c)
                    bytes += sqlite3_column_bytes(s, c) + (sqlite3_column_text(s, c) ? 1 : 0);
            sqlite3_finalize(s);
        } else {
            PGresult *r = PQexec(pq_, sql.constData());
            for (int i = 0; i < PQntuples(r); ++i)
                for (int c = 0; c < PQnfields(r); ++c)
                    bytes += PQgetlength(r, i, c) + (PQgetvalue(r, i, c) ? 1 : 0);
            PQclear(r);
        }
        return bytes;
    }

    int engine_;
    sqlite3 *db_ = nullptr;
    PGconn *pq_ = nullptr;
    // Work file, used on SQLite only.
    QString work_;
    // Name of the common schema, used on PostgreSQL only.
    QByteArray common_;
};

// The plain read of the month's lines with their header, accounts and
// document type: the baseline before the build's other work was counted.
void BM_EDefterRead(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!yevStart(state, engine))
        return;
    const qx::DbConnectionPtr cn = yevTaxpayer("SRC");
    // Delivers the columns the work table of EdfRaw is filled with, except the tax number. H is
    // the line's own account and H2 the main account found by the first three characters. Kontrol
    // is not tested here, but every source voucher has -1, so the rows are the same ones.
    const QByteArray sql = QStringLiteral(
                               "SELECT A.\"Yevmiye No\", A.\"Tarih\", A.\"Açıklama\", substr(D.\"Hesap Kodu\", 1, 3), H2.\"Hesap Adı\", "
                               "D.\"Hesap Kodu\", H.\"Hesap Adı\", CASE WHEN D.\"BA\" = 0 THEN D.\"Tutar\" ELSE 0 END, "
                               "CASE WHEN D.\"BA\" = 1 THEN D.\"Tutar\" ELSE 0 END, E.\"E-Defter\", D.\"Evrak No\", "
                               "D.\"Evrak Tarihi\", D.\"Açıklama\" FROM \"MUH_YevmiyeDetay\" AS D INNER JOIN "
                               "\"MUH_YevmiyeAna\" AS A ON A.\"RowID\" = D.\"YevmiyeRowID\" LEFT JOIN \"MUH_HesapPlani\" AS H "
                               "ON H.\"Hesap Kodu\" = D.\"Hesap Kodu\" LEFT JOIN \"MUH_HesapPlani\" AS H2 ON H2.\"Hesap Kodu\" "
                               "= substr(D.\"Hesap Kodu\", 1, 3) LEFT JOIN %1 AS E ON E.\"Ref\" = D.\"Evrak Türü\" WHERE "
                               "A.\"Tarih\" BETWEEN %2 AND %3 ORDER BY A.\"Yevmiye No\", A.\"Tarih\", A.\"RowID\", D.\"RowID\"")
                               .arg(engine ? QStringLiteral("\"GNL_EvrakTur_copy\"") : QStringLiteral("\"GNL_EvrakTur_copy\""))
                               .arg(qx::dayNumber(QDate(2024, 3, 1)))
                               .arg(qx::dayNumber(QDate(2024, 3, 31)))
                               .toUtf8();
    // The document types beside the year's tables, as the build copies them.
    benchsupport::require(cn->exec(QStringLiteral("DROP TABLE IF EXISTS GNL_EvrakTur_copy")));
    // The statement creates its table, which is why a copy from an earlier run is dropped first.
    // The copy is made before the loop and is not part of the read's time.
    benchsupport::require(cn->exec(QStringLiteral("SELECT * INTO GNL_EvrakTur_copy FROM ") + mdlQuxorDB::puDbNameOrtakRWinQuery_str()
             + QStringLiteral(".[GNL_EvrakTur]")));
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(yevRawRead(cn, engine, sql));
        seconds += t.nsecsElapsed() / 1e9;
    }
    gRaw[engine][3] = seconds / double(state.iterations());
    state.counters["lines"] = 2.0 * kVouchers;
}

// The year numbered once, before either side is timed: both then do the
// numbering's reads and write no number. The time of that first numbering
// of 100,000 vouchers is its own counter.
void BM_EDefterRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!yevStart(state, engine))
        return;
    const qx::DbConnectionPtr cn = yevTaxpayer("SRC");
    QElapsedTimer n;
    n.start();
    // Runs before EdfRaw opens its session, and here 0 means success. On a freshly built root this
    // writes the numbers; when the year is numbered already, the counter shows the time of a
    // repeated pass.
    if (MdlMuhasebe::puYAnumarala_lng(1, 0, false, {}, cn) != 0) {
        state.SkipWithError("numbering failed");
        return;
    }
    state.counters["numbering_ms"] = double(n.elapsed());
    // Built outside the loop, so opening the session and attaching the common database are not
    // timed. It needs the taxpayer chosen above, because it takes its path or schema from the
    // current connections.
    EdfRaw raw(cn, mdlQuxorDB::puCn_ado(3), engine);
    const qint64 d1 = qint64(qx::dayNumber(QDate(2024, 3, 1))), d2 = qint64(qx::dayNumber(QDate(2024, 3, 31)));
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(raw.build(d1, d2));
        seconds += t.nsecsElapsed() / 1e9;
    }
    gRaw[engine][2] = seconds / double(state.iterations());
    state.counters["lines"] = 2.0 * kVouchers;
}

void BM_EDefterVeri(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!yevStart(state, engine))
        return;
    const qx::DbConnectionPtr cn = yevTaxpayer("SRC");
    // The build's design setting is stored for this taxpayer and year before the loop, so writing
    // it is not timed.
    MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, QStringLiteral("E-DEFTER"), QStringLiteral("DESIGN"),
                            MdlQuxorGenel::PrmTaxpayerYear,
                            MdlQuxorGenel::gsEntegratorSablon_str(QStringLiteral("ICE")));
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        J::EDefterBuild b;
        // QUXOR_BENCH_EDF_STEPS=1 tells the time of each step of the build.
        QElapsedTimer stepTimer;
        stepTimer.start();
        QString lastStep;
        const bool steps = qEnvironmentVariableIntValue("QUXOR_BENCH_EDF_STEPS") != 0;
        // The text names the step that is starting, so the time since the previous call belongs to
        // lastStep. The first call has no earlier step and prints nothing. restart() returns the
        // elapsed time and begins the next step's in one go.
        const auto progress = [&](int, int, const QString &text) {
            if (steps && !lastStep.isEmpty())
                std::fprintf(stderr, "%6lld ms  %s\n", stepTimer.restart(), qPrintable(lastStep));
            lastStep = text;
        };
        // Month 3 is where all source vouchers lie, so a full build has two rows per voucher:
        // 200,000 at the default size. Any other count ends the benchmark, since a build that
        // dropped lines would look faster than it is.
        if (J::pf_int_eDefterVeriHazirla(3, b, progress) != 1 || b.rows.size() != 2 * kVouchers) {
            state.SkipWithError(qPrintable(QStringLiteral("build: %1 rows %2").arg(b.message).arg(b.rows.size())));
            return;
        }
        seconds += t.nsecsElapsed() / 1e9;
    }
    state.counters["lines"] = 2.0 * kVouchers;
    if (gRaw[engine][2] > 0)
        state.counters["ratio"] = seconds / double(state.iterations()) / gRaw[engine][2];
    // Kept apart from the ratio above: this one divides by the plain read of the same lines and so
    // shows how much the checks, the numbering and the copies add to it.
    if (gRaw[engine][3] > 0)
        state.counters["read_ratio"] = seconds / double(state.iterations()) / gRaw[engine][3];
}

}  // namespace

// Benchmarks run in the order they are registered, so each baseline has to stand before the row
// that divides by it. The fixed iteration counts keep the library from repeating these long runs
// until its own time target is met.
BENCHMARK(BM_YevmiyeExportRaw)->Arg(0)->Arg(1)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YevmiyeExport)->Arg(0)->Arg(1)->Iterations(2)->Unit(benchmark::kMillisecond);
// Both import rows run once, as one pass already posts every voucher in its own transaction.
BENCHMARK(BM_YevmiyeImportClsMUH)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YevmiyeImport)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
// Stands before BM_EDefterVeri, which takes its read_ratio from the time stored here.
BENCHMARK(BM_EDefterRead)->Arg(0)->Arg(1)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EDefterRaw)->Arg(0)->Arg(1)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EDefterVeri)->Arg(0)->Arg(1)->Iterations(2)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return benchsupport::run<QCoreApplication>(argc, argv);
}
