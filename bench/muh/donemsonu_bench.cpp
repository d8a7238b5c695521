// Year-end closing and next opening over a year of 1,000,000 voucher lines
// against the raw grouped balance query plus the raw inserts of the same
// lines, on both engines.
//
// BM_DonemSonuRaw: the debit-minus-credit of every account over the active
// vouchers other than closing ones, in kuruş, on the engine's own library
// (sqlite3, libpq), then one closing voucher and one opening voucher of one
// line per account inserted raw in one transaction (and removed, untimed).
// BM_DonemSonu: through the data layer: the closing lines into the work
// database (DSONU_FisKpns), saved as the year's closing voucher
// (DSONU_SaveMainFile, rewritten in place from the second round on), the
// opening lines of that closing voucher resolved in the chart
// (puAcilisSatirlari_obj) and saved as the opening voucher.
//
// "ratio" is the time over the raw time of the same engine measured before.
// Run by hand: build/bench/muh/quxor_bench_donemsonu (QUXOR_BENCH_DONEMSONU_LINES sets the size).
#include "bench/support/BenchSupport.h"

#include "muh/core/MdlMuhasebe_DonemSonu.h"
#include "muh/core/MdlMuhasebe_FisUret.h"
#include "muh/core/MuhDb.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>

#include <string>
#include "common/helpers/QxCore.h"
#include <QtCore/QDate>
#include <sqlite3.h>
#include <libpq-fe.h>
#include <cstdio>

namespace {

const int kLines = benchsupport::envCount("QUXOR_BENCH_DONEMSONU_LINES", 1000000);
constexpr int kAccounts = 500;
// The year's own ids lie above those the posting class reserves.
constexpr qint64 kIdBase = 100000000;

qx::DbConnectionPtr gCn[2];
QString gPath[2];
int gState[2];
double gRaw[2];

QString dsbCode(int a) { return QStringLiteral("%1.%2").arg(100 + a % 50).arg(a / 50 + 1, 3, 10, QLatin1Char('0')); }

bool prepareEngine(int engine)
{
    if (gState[engine])
        return gState[engine] == 1;
    gState[engine] = 2;
    const qx::DbConnectionPtr cn = benchsupport::openYear(engine, QStringLiteral("qxdonemsonubench"), QStringLiteral("DSB"));
    if (!cn)
        return false;
    std::vector<QVariantList> chart;
    for (int m = 0; m < 50; ++m)
        chart.push_back({QString::number(100 + m), QStringLiteral("ANA"), 0});
    for (int a = 0; a < kAccounts; ++a)
        chart.push_back({dsbCode(a), QStringLiteral("HESAP"), -1});
    const int vouchers = kLines / 10;
    std::vector<QVariantList> heads, lines;
    heads.reserve(size_t(vouchers));
    lines.reserve(size_t(kLines));
    for (int v = 1; v <= vouchers; ++v)
        heads.push_back({kIdBase + v, -1, qx::dayNumber(QDate(2024, 1, 1).addDays(v % 360)), 4});
    for (int i = 1; i <= kLines; ++i)
        lines.push_back({kIdBase + i, kIdBase + (i - 1) / 10 + 1, dsbCode(i % kAccounts), i % 3 == 0 ? 0 : 1, 10.0 + i % 97});
    qx::DbStatus st;
    if (!MuhDb::insertRows(cn, QStringLiteral("MUH_HesapPlani"),
                           {QStringLiteral("Hesap Kodu"), QStringLiteral("Hesap Adı"), QStringLiteral("Muavin Hesap")}, chart, &st) ||
        !MuhDb::insertRows(cn, QStringLiteral("MUH_YevmiyeAna"),
                           {QStringLiteral("RowID"), QStringLiteral("Kontrol"), QStringLiteral("Tarih"), QStringLiteral("Fiş Tipi")},
                           heads, &st) ||
        !MuhDb::insertRows(cn, QStringLiteral("MUH_YevmiyeDetay"),
                           {QStringLiteral("RowID"), QStringLiteral("YevmiyeRowID"), QStringLiteral("Hesap Kodu"),
                            QStringLiteral("BA"), QStringLiteral("Tutar")},
                           lines, &st) ||
        !MuhDb::exec(cn, QStringLiteral("INSERT INTO MUH_Firma ( [Adı], [İlk Tarih], [Son Tarih], [İlk Yevmiye No] ) VALUES ( 'DSB', ?, ?, 1 )"),
                     {qx::dayNumber(QDate(2024, 1, 1)), qx::dayNumber(QDate(2024, 12, 31))}, &st) ||
        !benchsupport::finish(cn, engine)) {
        std::fprintf(stderr, "lines: %s\n", qPrintable(st.message));
        return false;
    }
    gCn[engine] = cn;
    gPath[engine] = cn->path();
    gState[engine] = 1;
    return true;
}

void BM_DonemSonuRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!benchsupport::ready(state, prepareEngine(engine)))
        return;
    const QByteArray sql = engine == 0
        ? "SELECT D.\"Hesap Kodu\", SUM(CASE WHEN D.BA = 0 THEN jet_kurus(D.Tutar) ELSE -jet_kurus(D.Tutar) END) / 100.0 "
          "FROM \"MUH_YevmiyeDetay\" AS D INNER JOIN \"MUH_YevmiyeAna\" AS A ON D.\"YevmiyeRowID\" = A.\"RowID\" "
          "WHERE A.\"Kontrol\" <> 0 AND A.\"Fiş Tipi\" <> 5 GROUP BY D.\"Hesap Kodu\" ORDER BY D.\"Hesap Kodu\""
        : "SELECT D.\"Hesap Kodu\", SUM(CASE WHEN D.\"BA\" = 0 THEN jet_kurus(D.\"Tutar\") ELSE -jet_kurus(D.\"Tutar\") END) / 100.0 "
          "FROM \"MUH_YevmiyeDetay\" AS D INNER JOIN \"MUH_YevmiyeAna\" AS A ON D.\"YevmiyeRowID\" = A.\"RowID\" "
          "WHERE A.\"Kontrol\" <> 0 AND A.\"Fiş Tipi\" <> 5 GROUP BY D.\"Hesap Kodu\" ORDER BY D.\"Hesap Kodu\"";
    benchsupport::switchTo(engine);
    benchsupport::RawQuery q(gCn[engine], engine, sql);
    benchsupport::Raw w(gCn[engine], engine);
    qint64 ns = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        std::vector<std::pair<std::string, double>> bal;
        if (engine == 0) {
            while (sqlite3_step(q.statement()) == SQLITE_ROW)
                bal.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(q.statement(), 0)),
                                 sqlite3_column_double(q.statement(), 1));
            sqlite3_reset(q.statement());
        } else {
            PGresult *r = q.exec();
            for (int i = 0; i < PQntuples(r); ++i)
                bal.emplace_back(PQgetvalue(r, i, 0), std::atof(PQgetvalue(r, i, 1)));
            PQclear(r);
        }
        // The closing voucher and the opening one, a line per account each.
        std::string ins = "BEGIN; INSERT INTO \"MUH_YevmiyeAna\" (\"RowID\", \"Kontrol\", \"Tarih\", \"Fiş Tipi\") VALUES "
                          "(1900000001, -1, 45657, 5), (1900000002, -1, 45658, 1);";
        long id = 1900000000;
        for (int v = 0; v < 2; ++v) {
            ins += "INSERT INTO \"MUH_YevmiyeDetay\" (\"RowID\", \"YevmiyeRowID\", \"Hesap Kodu\", \"BA\", \"Tutar\") VALUES ";
            for (size_t i = 0; i < bal.size(); ++i) {
                const int ba = (bal[i].second < 0) == (v == 0) ? 0 : 1;
                ins += (i ? ", (" : "(") + std::to_string(++id) + ", " + std::to_string(1900000001 + v) + ", '" + bal[i].first + "', " +
                       std::to_string(ba) + ", " + std::to_string(std::fabs(bal[i].second)) + ")";
            }
            ins += ";";
        }
        ins += "COMMIT;";
        const bool ok = w.run(ins);
        ns += t.nsecsElapsed();
        if (!ok || !w.run("DELETE FROM \"MUH_YevmiyeDetay\" WHERE \"RowID\" > 1900000000; DELETE FROM \"MUH_YevmiyeAna\" WHERE \"RowID\" > 1900000000;")) {
            state.SkipWithError("the raw write failed");
            return;
        }
    }
    state.counters["lines"] = double(kLines);
    gRaw[engine] = double(ns) / 1e9 / double(state.iterations());
}

void BM_DonemSonu(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = benchsupport::openPrepared(state, prepareEngine(engine), engine, gPath[engine]);
    if (!cn)
        return;
    QString err;
    qx::DbConnectionPtr work = MdlMuhasebe::DSONU_TmpfileOpen(cn, &err);
    if (!work) {
        state.SkipWithError(qPrintable(err));
        return;
    }
    qint64 ns = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        const bool closed = MdlMuhasebe::DSONU_FisKpns(work, cn, &err) &&
                            MdlMuhasebe::DSONU_SaveMainFile(work, cn, QStringLiteral("Kapanış Fişimiz"), QDate(2024, 12, 31), 5, 7,
                                                            0, nullptr, &err) > 0;
        QString table;
        QList<MdlMuhasebe::FisUretSatir> opening = closed && MdlMuhasebe::puAcilisSatirlari_obj(cn, cn, &table, &err)
                                                       ? MdlMuhasebe::acilisSatirlariOku(table)
                                                       : QList<MdlMuhasebe::FisUretSatir>();
        bool opened = !opening.isEmpty() && MdlMuhasebe::DSONU_TmpYDYaz(work, opening, QStringLiteral("AÇILIŞ FİŞİMİZ"), &err) && MdlMuhasebe::DSONU_SaveMainFile(work, cn, QStringLiteral("Açılış Fişimiz"), QDate(2024, 1, 1), 1, 1, 0,
                                                          nullptr, &err) > 0;
        ns += t.nsecsElapsed();
        if (!closed || !opened) {
            state.SkipWithError(qPrintable(QStringLiteral("closing or opening not saved: ") + err));
            break;
        }
        // The opening voucher counts in the next round's balances: drop it, untimed.
        benchsupport::require(cn->exec(QStringLiteral("DELETE FROM MUH_YevmiyeDetay WHERE YevmiyeRowID IN ( SELECT RowID FROM MUH_YevmiyeAna WHERE [Fiş Tipi] = 1 )")));
        benchsupport::require(cn->exec(QStringLiteral("DELETE FROM MUH_YevmiyeAna WHERE [Fiş Tipi] = 1")));
    }
    MdlMuhasebe::DSONU_TmpfileClose(work);
    state.counters["lines"] = double(kLines);
    benchsupport::countRatio(state, ns, gRaw[engine]);
}

}  // namespace

// One engine after the other: the work database follows the broker's last set-up.
BENCHMARK(BM_DonemSonuRaw)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DonemSonu)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DonemSonuRaw)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DonemSonu)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    return benchsupport::run<QCoreApplication>(argc, argv, [] {
        gCn[0].reset();
        gCn[1].reset();
    });
}
