// Journal transfer files and the e-ledger data of a month, on both engines.
//
// BM_YevmiyeExportRaw / BM_YevmiyeExport: 100,000 vouchers of 2 lines read
// whole (headers, lines, the chart) by the engine's own library, against
// the journal file written from them (reads, the document, its Turkish
// encoding and the file cipher).
// BM_YevmiyeImportClsMUH / BM_YevmiyeImport: the same vouchers posted by
// ClsMUH one transaction each, against the file validated by its schema and
// imported (which posts through ClsMUH the same way) into an empty year.
// BM_EDefterRaw / BM_EDefterVeri: the month's 200,000 lines read with their
// header, account and document type by the engine's own library, against
// the e-ledger build of that month (totals, checks, renumbering, the copies
// into the work database, the table and its text).
//
// Each row that has a counterpart reports "ratio", its time over the
// counterpart's of the same engine measured before. Arg 0 SQLite, 1
// PostgreSQL. QUXOR_BENCH_YEV_VOUCHERS makes smaller runs.
// Run by hand: build/bench/muh/quxor_bench_yevmiye
#include "LedgerBench.h"

#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MdlReg.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "muh/core/ClsMUH.h"
#include "muh/core/MdlMuhYevmiye_EXP_IMP.h"
#include "muh/core/MuhDb.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>

namespace {

namespace J = MdlMuhYevmiye_EXP_IMP;

const int kVouchers = ledgerbench::envCount("QUXOR_BENCH_YEV_VOUCHERS", 100000);
constexpr int kLeaves = 200;

int gState[2];
qx::PgServerInfo gPg;
double gRaw[2][3];  // [engine][0 export, 1 import, 2 e-ledger]

QString yevRoot(int engine) { return ledgerbench::root(engine); }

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
    mdlQuxorDB::setTempRoot(QDir(ledgerbench::dir().path()).filePath(QStringLiteral("tmp%1").arg(engine)));
}

qx::DbConnectionPtr yevTaxpayer(const char *folder, bool window = true)
{
    mdlQuxorDB::puMukDirSet(mdlQuxorDB::puMukDirOf_str(3, QString::fromLatin1(folder)));
    mdlQuxorDB::puMukDosSet(QStringLiteral("2024muh.wdb"));
    mdlQuxorDB::puYilSet(2024);
    mdlOlmazsaOlmaz::gTrhOnarYil_Set(2024);
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
    if (window)
        MdlQuxorGenel::MinMaxDateCheck(cn, true);
    return cn;
}

double yevAmount(int v) { return 10.0 + (v % 97) + 0.25 * (v % 3); }

bool yevPrepare(int engine)
{
    if (gState[engine])
        return gState[engine] == 1;
    gState[engine] = 2;
    if (engine) {
        auto &srv = quxor::testing::PgTestServer::instance();
        const QString db = srv.available() ? srv.createDatabase(QStringLiteral("qxyevbench")) : QString();
        if (db.isEmpty())
            return false;
        quxor::testing::usePgDatabase(db);
        gPg = qx::DbConnection::pgServer();
    }
    yevUse(engine);
    QDir().mkpath(yevRoot(engine));
    QString err;
    if (!quxor::testing::DataRootBuilder::build(yevRoot(engine), {{3, "SRC", 2024}, {3, "IMP", 2024}, {3, "CLS", 2024}},
                                                &err)) {
        std::fprintf(stderr, "data root: %s\n", qPrintable(err));
        return false;
    }
    for (const char *t : {"SRC", "IMP", "CLS"}) {
        const qx::DbConnectionPtr cn = yevTaxpayer(t, false);
        if (!cn)
            return false;
        cn->begin();
        cn->exec(QStringLiteral("INSERT INTO MUH_Firma ( [Adı], [İlk Tarih], [Son Tarih], [İlk Yevmiye No], [Vergi Türü], "
                                "[Vergi Sicil No] ) VALUES ( ?, ?, ?, 1, 1, '1234567890' )"),
                 {QString::fromLatin1(t), qx::dayNumber(QDate(2024, 1, 1)), qx::dayNumber(QDate(2024, 12, 31))});
        ledgerbench::addChart(cn, kLeaves);
        if (!ledgerbench::finish(cn, engine))
            return false;
    }
    // The source: every voucher in March, a debit and a credit line.
    const qx::DbConnectionPtr src = yevTaxpayer("SRC");
    src->begin();
    std::vector<QVariantList> heads, lines;
    for (int v = 1; v <= kVouchers; ++v) {
        const double a = yevAmount(v);
        heads.push_back({v, -1, v, qx::dayNumber(QDate(2024, 3, 1 + v % 31)), QStringLiteral("Fiş %1").arg(v), a, a, 4, 1});
        lines.push_back({v * 2, v, ledgerbench::leafCode(v % kLeaves), 0, a, QStringLiteral("satış %1").arg(v % 500),
                         QStringLiteral("F-%1").arg(v), 1});
        lines.push_back({v * 2 + 1, v, ledgerbench::leafCode((v * 7) % kLeaves), 1, a, QString(), QStringLiteral("F-%1").arg(v), 1});
    }
    qx::DbStatus st;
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
        || !ledgerbench::finish(src, engine)) {
        std::fprintf(stderr, "vouchers: %s\n", qPrintable(st.message));
        return false;
    }
    QString e;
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
    if (!yevPrepare(engine)) {
        state.SkipWithError("engine unavailable");
        return false;
    }
    yevUse(engine);
    return true;
}

QString yevFile(int engine) { return QDir(ledgerbench::dir().path()).filePath(QStringLiteral("yevmiye%1.WQL").arg(engine)); }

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
    ledgerbench::RawQuery q(cn, engine, sql);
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

void clearVouchers(const qx::DbConnectionPtr &cn)
{
    cn->exec(QStringLiteral("DELETE FROM MUH_YevmiyeDetay"));
    cn->exec(QStringLiteral("DELETE FROM MUH_YevmiyeAna"));
    cn->exec(QStringLiteral("DELETE FROM STK_Hareket"));
}

void BM_YevmiyeExportRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!yevStart(state, engine))
        return;
    const qx::DbConnectionPtr cn = yevTaxpayer("SRC");
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        qint64 b = yevRawRead(cn, engine,
                              "SELECT \"RowID\", \"Fiş Tipi\", \"Tarih\", \"Açıklama\", \"Özel Kod 1\", \"Özel Kod 2\", "
                              "\"Özel Kod 3\" FROM \"MUH_YevmiyeAna\" ORDER BY \"Tarih\", \"RowID\"");
        b += yevRawRead(cn, engine,
                        "SELECT D.\"YevmiyeRowID\", D.\"RowID\", D.\"Hesap Kodu\", D.\"BA\", D.\"Tutar\", D.\"Evrak Türü\", "
                        "D.\"Evrak No\", D.\"Evrak Tarihi\", D.\"Özel Kod 1\", D.\"Özel Kod 2\", D.\"Özel Kod 3\", D.\"Stok\", "
                        "D.\"Açıklama\" FROM \"MUH_YevmiyeDetay\" AS D INNER JOIN \"MUH_YevmiyeAna\" AS A ON A.\"RowID\" = "
                        "D.\"YevmiyeRowID\" ORDER BY D.\"YevmiyeRowID\", D.\"BA\", D.\"Hesap Kodu\"");
        b += yevRawRead(cn, engine, "SELECT * FROM \"MUH_HesapPlani\" ORDER BY \"Hesap Kodu\"");
        benchmark::DoNotOptimize(b);
        seconds += t.nsecsElapsed() / 1e9;
    }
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
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QString err;
        if (J::XML_Ver_Quxor(J::prWqlExpSql_str(yevYear()), QStringLiteral("SRC"), QStringLiteral("01.01.2024"),
                             QStringLiteral("31.12.2024"), yevFile(engine), &err, cn)
            != J::ExportResult::Written) {
            state.SkipWithError(qPrintable(err));
            return;
        }
        seconds += t.nsecsElapsed() / 1e9;
    }
    state.counters["vouchers"] = kVouchers;
    state.counters["MB"] = double(QFile(yevFile(engine)).size()) / 1e6;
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
        m.setInteractive(false);
        for (int v = 1; v <= kVouchers; ++v) {
            m.setYA_kontrol(true);
            m.setYA_fTip(4);
            m.setYA_tarih(QDate(2024, 3, 1 + v % 31));
            m.setYA_kaynak(201);
            m.setYA_ack(QStringLiteral("Fiş %1").arg(v));
            m.YA_saveStart(0, false, false);
            for (int k = 0; k < 2; ++k) {
                m.setYD_tutar(yevAmount(v));
                m.setYD_ba(k);
                m.setYD_no(QStringLiteral("F-%1").arg(v));
                m.setYD_tur(1);
                m.setYD_hKod(ledgerbench::leafCode(k == 0 ? v % kLeaves : (v * 7) % kLeaves));
                m.setYD_ack(k == 0 ? QStringLiteral("satış %1").arg(v % 500) : QString());
                m.YD_save(0);
            }
            if (m.YA_saveEnd() == 0) {
                state.SkipWithError(qPrintable(m.lastStatus().message));
                return;
            }
        }
        seconds += t.nsecsElapsed() / 1e9;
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
    if (!QFile::exists(yevFile(engine))) {
        QString err;
        J::XML_Ver_Quxor(J::prWqlExpSql_str(yevYear()), QStringLiteral("SRC"), QStringLiteral("01.01.2024"),
                         QStringLiteral("31.12.2024"), yevFile(engine), &err, yevTaxpayer("SRC"));
    }
    const qx::DbConnectionPtr cn = yevTaxpayer("IMP");
    J::XML_Al_AciklamaKayitSet(false);
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QString err;
        const J::JournalDocPtr doc = J::SET_DOMDoc_Validate(yevFile(engine), err);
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
    state.counters["vouchers"] = kVouchers;
    if (gRaw[engine][1] > 0)
        state.counters["ratio"] = seconds / double(state.iterations()) / gRaw[engine][1];
}

void BM_EDefterRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!yevStart(state, engine))
        return;
    const qx::DbConnectionPtr cn = yevTaxpayer("SRC");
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
    cn->exec(QStringLiteral("DROP TABLE IF EXISTS GNL_EvrakTur_copy"));
    cn->exec(QStringLiteral("SELECT * INTO GNL_EvrakTur_copy FROM ") + mdlQuxorDB::puDbNameOrtakRWinQuery_str()
             + QStringLiteral(".[GNL_EvrakTur]"));
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(yevRawRead(cn, engine, sql));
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
        const auto progress = [&](int, int, const QString &text) {
            if (steps && !lastStep.isEmpty())
                std::fprintf(stderr, "%6lld ms  %s\n", stepTimer.restart(), qPrintable(lastStep));
            lastStep = text;
        };
        if (J::pf_int_eDefterVeriHazirla(3, b, progress) != 1 || b.rows.size() != 2 * kVouchers) {
            state.SkipWithError(qPrintable(QStringLiteral("build: %1 rows %2").arg(b.message).arg(b.rows.size())));
            return;
        }
        seconds += t.nsecsElapsed() / 1e9;
    }
    state.counters["lines"] = 2.0 * kVouchers;
    if (gRaw[engine][2] > 0)
        state.counters["ratio"] = seconds / double(state.iterations()) / gRaw[engine][2];
}

}  // namespace

BENCHMARK(BM_YevmiyeExportRaw)->Arg(0)->Arg(1)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YevmiyeExport)->Arg(0)->Arg(1)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YevmiyeImportClsMUH)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YevmiyeImport)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EDefterRaw)->Arg(0)->Arg(1)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EDefterVeri)->Arg(0)->Arg(1)->Iterations(2)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return ledgerbench::run<QCoreApplication>(argc, argv);
}
