// The business ledger's stock figures of one card, as the card list's
// balance panel and its monthly detail (F7) read them, against the raw
// engine in one run.
//
// BM_IslStokDetayRaw/<engine>: one grouped statement on the engine's own
// library (SQLite prepared and stepped, PostgreSQL prepared through libpq)
// over the card's counted lines: the opening lines, the entries of expense
// rows and the exits of income rows with Kontrol set, and the other
// movements, each joined to its row and to the card, summed by kind and by
// the row's day; the days folded into months in the program. Plan: the
// code's index on STK_Hareket and STK_SairHareket_Detay, each row by its key.
// BM_IslStokDetay/<engine>: STK_StokBakiye and STK_DetayDegerSatirlari of
// the card through the data layer (the balance and the thirteen records).
//
// BM_IslDevirRaw/<engine>: the opening stock written the fastest way: the
// previous year's file attached (SQLite) or named by its schema
// (PostgreSQL), its old opening lines deleted and one INSERT … SELECT of
// every card's remaining quantity at its average cost (the counted lines
// grouped by code), in one transaction. Plan: one scan of the previous
// year's lines, their rows by key, a hash aggregate.
// BM_IslDevir/<engine>: "Otomatik Dönembaşı İşlemleri" as the program runs
// it (ISL_DonemBasiDevir: the previous year's stock work database, the
// costs, the opening lines, the groups and the carried VAT in one
// transaction) over QUXOR_BENCH_ISL_DEVIR_CODES cards (default 5,000), each
// with an opening line, a purchase and a sale; one in ten sold out.
//
// Data: QUXOR_BENCH_ISL_STOK_LINES lines of the card (default 100,000):
// nine in ten on 4,000 expense and income rows, one in ten on 400 other
// movements, spread over 2024. Arg 0 SQLite, 1 PostgreSQL; "ratio" is the
// time over the raw time of the same engine measured just before.
#include "bench/support/BenchSupport.h"

#include "isl/core/IslDevir.h"
#include "isl/core/IslStokKart.h"

#include "common/data/broker/DbFiles.h"
#include "common/data/broker/mdlQuxorDBPaths.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QElapsedTimer>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace {

const int kLines = benchsupport::envCount("QUXOR_BENCH_ISL_STOK_LINES", 100000);
constexpr int kRows = 2000, kSheets = 400;

int gState[2];
qx::DbConnectionPtr gCn[2];
QString gPath[2];
double gRaw[2], gRawBalance[2], gRawDecember[2];

double dayOf(int i) { return qx::dayNumber(QDate(2024, 1, 1).addDays(i % 366)); }

bool prepareEngine(int engine)
{
    if (gState[engine])
        return gState[engine] == 1;
    gState[engine] = 2;
    const qx::DbConnectionPtr cn = benchsupport::openYear(engine, QStringLiteral("qxislstok"), QStringLiteral("ISLS"), 2);
    if (!cn)
        return false;
    qx::DbStatus st;
    bool ok = cn->exec(QStringLiteral("INSERT INTO STK_Stok ( Kodu, [Adı] ) VALUES ( 'K1', 'Kalem' ), ( 'K2', 'Silgi' )"), {}, &st);
    QList<QVariantList> gider, gelir, ana, lines, sair;
    for (int i = 1; i <= kRows; ++i) {
        gider << QVariantList{i, i % 50 != 0, dayOf(i)};  // every 50th row out of the book
        gelir << QVariantList{i, true, dayOf(i * 7)};
    }
    for (int i = 1; i <= kSheets; ++i)
        ana << QVariantList{i, dayOf(i * 3)};
    for (int i = 0; i < kLines; ++i) {
        const QString code = i % 20 == 19 ? QStringLiteral("K2") : QStringLiteral("K1");
        const double qty = 1 + i % 7;
        if (i % 10 == 9)
            sair << QVariantList{i + 1, 1 + i % kSheets, code, i % 3 == 0 ? 1 : 0, 1, qty};
        else if (i % 1000 == 0)
            lines << QVariantList{i + 1, 0, code, 0, 0, qty * 10};  // opening
        else
            lines << QVariantList{i + 1, 1 + i % kRows, code, i % 2, 1, qty};
    }
    ok = ok && cn->insertRows(QStringLiteral("INSERT INTO ISL_Gider ( RowID, Kontrol, Tarih ) VALUES ( ?, ?, ? )"), gider, &st) &&
         cn->insertRows(QStringLiteral("INSERT INTO ISL_Gelir ( RowID, Kontrol, Tarih ) VALUES ( ?, ?, ? )"), gelir, &st) &&
         cn->insertRows(QStringLiteral("INSERT INTO STK_SairHareket_Ana ( RowID, Tarih ) VALUES ( ?, ? )"), ana, &st) &&
         cn->insertRows(QStringLiteral("INSERT INTO STK_Hareket ( RowID, [KayıtId], Kod, BA, Tip, Miktar ) VALUES ( ?, ?, ?, ?, ?, ? )"),
                        lines, &st) &&
         cn->insertRows(QStringLiteral("INSERT INTO STK_SairHareket_Detay ( RowID, [KayıtID], Kod, BA, Tip, Miktar ) "
                                       "VALUES ( ?, ?, ?, ?, ?, ? )"),
                        sair, &st);
    if (!ok) {
        fprintf(stderr, "stock lines: %s\n", qPrintable(st.message));
        return false;
    }
    if (!benchsupport::finish(cn, engine))
        return false;
    mdlQuxorDB::puYilSet(2024);
    gCn[engine] = cn;
    gPath[engine] = cn->path();
    gState[engine] = 1;
    return true;
}

QByteArray rawSql()
{
    const QByteArray end = QByteArray::number(qint64(qx::dayNumber(QDate(2024, 12, 31))));
    const QByteArray card = " INNER JOIN \"STK_Stok\" s ON s.\"Kodu\" = h.\"Kod\" ";
    return "SELECT CASE WHEN m.tip = 0 THEN -1 ELSE m.dd END, SUM(CASE WHEN m.ba = 0 THEN m.q ELSE 0 END), "
           "SUM(CASE WHEN m.ba = 1 THEN m.q ELSE 0 END) FROM ("
           "SELECT h.\"BA\" AS ba, h.\"Tip\" AS tip, h.\"Miktar\" AS q, 0 AS dd FROM \"STK_Hareket\" h" +
           card + "WHERE h.\"Kod\" = 'K1' AND h.\"KayıtId\" = 0 AND h.\"BA\" = 0 "
           "UNION ALL SELECT h.\"BA\", h.\"Tip\", h.\"Miktar\", g.\"Tarih\" FROM \"STK_Hareket\" h INNER JOIN \"ISL_Gider\" g ON "
           "g.\"RowID\" = h.\"KayıtId\"" +
           card + "WHERE h.\"Kod\" = 'K1' AND h.\"BA\" = 0 AND g.\"RowID\" <> 0 AND g.\"Kontrol\" <> 0 AND g.\"Tarih\" <= " + end +
           " UNION ALL SELECT h.\"BA\", h.\"Tip\", h.\"Miktar\", g.\"Tarih\" FROM \"STK_Hareket\" h INNER JOIN \"ISL_Gelir\" g ON "
           "g.\"RowID\" = h.\"KayıtId\"" +
           card + "WHERE h.\"Kod\" = 'K1' AND h.\"BA\" = 1 AND g.\"Kontrol\" <> 0 AND g.\"Tarih\" <= " + end +
           " UNION ALL SELECT h.\"BA\", h.\"Tip\", h.\"Miktar\", a.\"Tarih\" FROM \"STK_SairHareket_Detay\" h INNER JOIN "
           "\"STK_SairHareket_Ana\" a ON a.\"RowID\" = h.\"KayıtID\"" +
           card + "WHERE h.\"Kod\" = 'K1' AND a.\"Tarih\" <= " + end + ") m GROUP BY 1";
}

// The raw rows folded as the detail folds them: the opening, twelve months
// rounded to 2 decimals, the December balance and the plain balance.
struct Folded
{
    double in = 0, out = 0, december = 0;
};
Folded fold(const std::vector<std::array<double, 3>> &rows)
{
    double month[13][2] = {};
    Folded f;
    for (const auto &r : rows) {
        f.in += r[1];
        f.out += r[2];
        const int m = r[0] < 0 ? 0 : qx::dateOfDayNumber(r[0]).month();
        month[m][0] += r[1];
        month[m][1] += r[2];
    }
    const auto round2 = [](double v) { return std::round(v * 100) / 100; };
    double running = round2(month[0][0] + month[0][1]);
    for (int m = 1; m <= 12; ++m)
        running = round2(running + round2(month[m][0]) - round2(month[m][1]));
    f.december = running;
    return f;
}

void BM_IslStokDetayRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = benchsupport::openPrepared(state, prepareEngine(engine), engine, gPath[engine]);
    if (!cn)
        return;
    const benchsupport::RawQuery raw(cn, engine, rawSql());
    Folded f;
    qint64 ns = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        std::vector<std::array<double, 3>> rows;
        if (engine == 0) {
            sqlite3_stmt *st = raw.statement();
            while (sqlite3_step(st) == SQLITE_ROW)
                rows.push_back({sqlite3_column_double(st, 0), sqlite3_column_double(st, 1), sqlite3_column_double(st, 2)});
            sqlite3_reset(st);
        } else {
            PGresult *r = raw.exec();
            if (!r || PQresultStatus(r) != PGRES_TUPLES_OK) {
                state.SkipWithError(r ? PQresultErrorMessage(r) : "no result");
                PQclear(r);
                return;
            }
            for (int i = 0; i < PQntuples(r); ++i)
                rows.push_back({atof(PQgetvalue(r, i, 0)), atof(PQgetvalue(r, i, 1)), atof(PQgetvalue(r, i, 2))});
            PQclear(r);
        }
        f = fold(rows);
        ns += t.nsecsElapsed();
        benchmark::DoNotOptimize(f);
    }
    gRaw[engine] = double(ns) / 1e9 / double(state.iterations());
    gRawBalance[engine] = f.in - f.out;
    gRawDecember[engine] = f.december;
    state.counters["balance"] = gRawBalance[engine];
}

void BM_IslStokDetay(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = benchsupport::openPrepared(state, prepareEngine(engine), engine, gPath[engine]);
    if (!cn)
        return;
    mdlQuxorDB::puYilSet(2024);
    benchsupport::PeakWatch peak;
    double left = 0, december = 0;
    qint64 ns = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        double in = 0, out = 0;
        QList<MdlMuhasebe::StokDetaySatir> rows;
        QString error;
        if (!MdlIsletme::STK_StokBakiye(QStringLiteral("K1"), in, out, left, ServiceDb::DbRef(cn), &error) ||
            !MdlIsletme::STK_DetayDegerSatirlari(QStringLiteral("K1"), rows, &error, ServiceDb::DbRef(cn)) || rows.size() != 13) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        december = rows.last().devreden;
        ns += t.nsecsElapsed();
    }
    peak.count(state);
    if (!benchsupport::sameFigures(state, left, gRawBalance[engine], "balance") ||
        !benchsupport::sameFigures(state, december, gRawDecember[engine], "December"))
        return;
    state.counters["balance"] = left;
    benchsupport::countRatio(state, ns, gRaw[engine]);
}

// --- The year opening ---------------------------------------------------------

const int kCodes = benchsupport::envCount("QUXOR_BENCH_ISL_DEVIR_CODES", 5000);
int gDevirState[2];
QString gDevirPath[2], gDevirPrev[2], gDevirSchema[2];
double gDevirRaw[2], gDevirRawCount[2], gDevirRawValue[2];

// The 2024 year and a 2023 file of the same taxpayer beside it: every card
// 10 at 10 at the opening, 5 bought at 16, 8 sold (20 for one in ten): 7 left
// at the average 12, 84,00 each.
bool prepareDevir(int engine)
{
    if (gDevirState[engine])
        return gDevirState[engine] == 1;
    gDevirState[engine] = 2;
    const qx::DbConnectionPtr cn = benchsupport::openYear(engine, QStringLiteral("qxisldevir"), QStringLiteral("ISLD"), 2);
    if (!cn || !benchsupport::finish(cn, engine))
        return false;
    const QString prev = mdlQuxorDB::puMukDir_str() + QStringLiteral("2023isl.wdb");
    const qx::DbStatus copied = DbFiles::copy(cn->path(), prev, true);
    if (!copied.ok()) {
        fprintf(stderr, "previous year: %s\n", qPrintable(copied.message));
        return false;
    }
    const qx::DbConnectionPtr old = qx::DbConnection::open(prev, cn->engine());
    if (!old)
        return false;
    QList<QVariantList> cards, gider, gelir, lines;
    const int rows = std::max(1, kCodes / 2);
    for (int i = 1; i <= rows; ++i) {
        gider << QVariantList{i, true, qx::dayNumber(QDate(2023, 1, 1).addDays(i % 365))};
        gelir << QVariantList{i, true, qx::dayNumber(QDate(2023, 1, 1).addDays((i * 7) % 365))};
    }
    for (int i = 0; i < kCodes; ++i) {
        const QString code = QStringLiteral("S%1").arg(i, 5, 10, QLatin1Char('0'));
        cards << QVariantList{code, QStringLiteral("Kart %1").arg(i)};
        lines << QVariantList{3 * i + 1, 0, code, 0, 0, 10.0, 10.0, 100.0};
        lines << QVariantList{3 * i + 2, 1 + i % rows, code, 0, 1, 5.0, 16.0, 80.0};
        lines << QVariantList{3 * i + 3, 1 + i % rows, code, 1, 1, i % 10 == 9 ? 20.0 : 8.0, 20.0, 160.0};
    }
    qx::DbStatus st;
    const bool ok = old->begin(&st) && old->exec(QStringLiteral("DELETE FROM ISL_Gider WHERE RowID <> 0"), {}, &st) &&
                    old->insertRows(QStringLiteral("INSERT INTO STK_Stok ( Kodu, [Adı] ) VALUES ( ?, ? )"), cards, &st) &&
                    old->insertRows(QStringLiteral("INSERT INTO ISL_Gider ( RowID, Kontrol, Tarih ) VALUES ( ?, ?, ? )"), gider, &st) &&
                    old->insertRows(QStringLiteral("INSERT INTO ISL_Gelir ( RowID, Kontrol, Tarih ) VALUES ( ?, ?, ? )"), gelir, &st) &&
                    old->insertRows(QStringLiteral("INSERT INTO STK_Hareket ( RowID, [KayıtId], Kod, BA, Tip, Miktar, [Birim Fiyat], "
                                                   "[Toplam Tutar] ) VALUES ( ?, ?, ?, ?, ?, ?, ?, ? )"),
                                    lines, &st) &&
                    old->commit(&st);
    if (!ok) {
        fprintf(stderr, "previous year: %s\n", qPrintable(st.message));
        return false;
    }
    gDevirSchema[engine] = old->schema();
    old->close();
    gDevirPath[engine] = cn->path();
    gDevirPrev[engine] = prev;
    gDevirState[engine] = 1;
    return true;
}

// Every card's remaining quantity and average cost over the previous year's
// counted lines (`p` its qualifier), written as the opening lines.
std::string devirRawSql(const std::string &p)
{
    const std::string end = std::to_string(qint64(qx::dayNumber(QDate(2023, 12, 31))));
    const std::string cols = "h.\"Kod\" AS kod, h.\"BA\" AS ba, h.\"Miktar\" AS q, h.\"Toplam Tutar\" AS t, h.\"İade\" AS iade";
    const std::string card = " INNER JOIN " + p + "\"STK_Stok\" s ON s.\"Kodu\" = h.\"Kod\" ";
    return "INSERT INTO \"STK_Hareket\" ( \"RowID\", \"KayıtId\", \"Kod\", \"BA\", \"Tip\", \"Miktar\", \"Birim Fiyat\", "
           "\"Toplam Tutar\", \"İade\" ) SELECT 1000000 + ROW_NUMBER() OVER (ORDER BY m.kod), 0, m.kod, 0, 0, m.lft, m.cost, "
           "ROUND(CAST(m.lft * m.cost AS NUMERIC), 2), 0 FROM ( SELECT g.kod, SUM(CASE WHEN g.ba = 0 THEN g.q ELSE -g.q END) AS lft, "
           "ROUND(CAST(SUM(CASE WHEN g.ba = 0 AND g.iade = 0 THEN g.t ELSE 0 END) / SUM(CASE WHEN g.ba = 0 AND g.iade = 0 THEN g.q "
           "ELSE 0 END) AS NUMERIC), 4) AS cost FROM ( SELECT " + cols + " FROM " + p + "\"STK_Hareket\" h" + card +
           "WHERE h.\"KayıtId\" = 0 AND h.\"BA\" = 0 UNION ALL SELECT " + cols + " FROM " + p + "\"STK_Hareket\" h INNER JOIN " + p +
           "\"ISL_Gider\" r ON r.\"RowID\" = h.\"KayıtId\"" + card + "WHERE h.\"BA\" = 0 AND r.\"RowID\" <> 0 AND r.\"Kontrol\" <> 0 "
           "AND r.\"Tarih\" <= " + end + " UNION ALL SELECT " + cols + " FROM " + p + "\"STK_Hareket\" h INNER JOIN " + p +
           "\"ISL_Gelir\" r ON r.\"RowID\" = h.\"KayıtId\"" + card + "WHERE h.\"BA\" = 1 AND r.\"Kontrol\" <> 0 AND r.\"Tarih\" <= " +
           end + " ) g GROUP BY g.kod ) m WHERE m.lft > 0";
}

void BM_IslDevirRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = benchsupport::openPrepared(state, prepareDevir(engine), engine, gDevirPath[engine]);
    if (!cn)
        return;
    benchsupport::Raw raw(cn, engine);
    if (!raw.ok()) {
        state.SkipWithError(raw.error().c_str());
        return;
    }
    std::string p;
    if (engine == 0) {
        if (!raw.exec("ATTACH DATABASE '" + gDevirPrev[engine].toStdString() + "' AS p")) {
            state.SkipWithError(raw.error().c_str());
            return;
        }
        p = "p.";
    } else {
        p = "\"" + gDevirSchema[engine].toStdString() + "\".";
    }
    const std::vector<std::string> statements{"DELETE FROM \"STK_Hareket\" WHERE \"Tip\" = 0", devirRawSql(p)};
    qint64 ns = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        if (!raw.pipeline(statements)) {
            state.SkipWithError(raw.error().c_str());
            return;
        }
        ns += t.nsecsElapsed();
    }
    gDevirRaw[engine] = double(ns) / 1e9 / double(state.iterations());
    gDevirRawCount[engine] = raw.scalar("SELECT COUNT(*) FROM \"STK_Hareket\" WHERE \"Tip\" = 0");
    gDevirRawValue[engine] = raw.scalar("SELECT SUM(\"Toplam Tutar\") FROM \"STK_Hareket\" WHERE \"Tip\" = 0");
    state.counters["lines"] = gDevirRawCount[engine];
}

void BM_IslDevir(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = benchsupport::openPrepared(state, prepareDevir(engine), engine, gDevirPath[engine]);
    if (!cn)
        return;
    mdlQuxorDB::puYilSet(2024);
    mdlQuxorDB::puDataRootSet(benchsupport::engineRoot(engine));  // the template isl_tmp of this engine
    benchsupport::PeakWatch peak;
    MdlIsletme::DevirSonuc r;
    qint64 ns = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        QString error;
        if (!MdlIsletme::ISL_DonemBasiDevir(gDevirPrev[engine], r, &error, ServiceDb::DbRef(cn))) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        ns += t.nsecsElapsed();
    }
    peak.count(state);
    const QVariant value = ServiceDb::value(cn, QStringLiteral("SELECT SUM( [Toplam Tutar] ) FROM STK_Hareket WHERE Tip = 0"));
    if (!benchsupport::sameFigures(state, r.stok, gDevirRawCount[engine], "lines") ||
        !benchsupport::sameFigures(state, value.toDouble(), gDevirRawValue[engine], "value"))
        return;
    state.counters["lines"] = r.stok;
    benchsupport::countRatio(state, ns, gDevirRaw[engine]);
}

}  // namespace

BENCHMARK(BM_IslDevirRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_IslDevir)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_IslStokDetayRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_IslStokDetay)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(0.5);

int main(int argc, char **argv)
{
    return benchsupport::run<QCoreApplication>(argc, argv, gCn);
}
