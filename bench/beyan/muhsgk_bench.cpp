// The withholding declaration's journal reading against the raw engine.
//
// BM_StpOkuRaw/<engine>: the raw grouped query of the lines the reading
// reads (the month's rent lines and their tax lines, grouped by voucher,
// dates, document and description, base and tax summed apart) on the
// engine's own library, every row read. BM_StpOku/<engine>:
// ps_xxx_stpMuhDataRead over the same month in one transaction, the span
// holding the documents of the reading before (a month read again): the
// definition, the party register, the grouped read, the party of every group
// and the documents compared with those of the span, committed.
// BM_StpOkuIlk/<engine>: the same on a span emptied before each reading
// (outside the timing), so that every document is written. Their "ratio" is
// over BM_StpOkuRaw (the target); "write_ratio" over
// BM_StpOkuRawWrite/<engine>, the raw engine deleting the month's documents
// and writing one per group of the same query (INSERT … SELECT, the
// engine's fastest way) in a transaction of its own, committed.
//
// Data: QUXOR_BENCH_STP_GROUPS payment vouchers in January (default 20,000),
// each one line group of rent with its tax and cash line, over 2,000
// parties of the register, and as many vouchers in February that the month
// leaves out. Arg 0 SQLite, 1 PostgreSQL.
// Run by hand: build/bench/beyan/quxor_bench_muhsgk
#include "bench/support/BenchSupport.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "muh/core/MdlMuhasebe_Muhsgk.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QElapsedTimer>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdio>

namespace {

const int kGroups = benchsupport::envCount("QUXOR_BENCH_STP_GROUPS", 20000);
constexpr int kParties = 2000;

const qint32 kFirst = qint32(qx::dayNumber(QDate(2024, 1, 1))), kLast = qint32(qx::dayNumber(QDate(2024, 1, 31)));

int gState[2];
qx::DbConnectionPtr gCn[2];
qint64 gRows[2];
double gRaw[2], gRawWrite[2];  // mean seconds of the raw read and of the raw write

QString party(int i) { return QStringLiteral("KİRACI %1 YILMAZ").arg(i % kParties); }

bool prepareEngine(int engine)
{
    if (gState[engine])
        return gState[engine] == 1;
    gState[engine] = 2;
    const qx::DbConnectionPtr cn = benchsupport::openYear(engine, QStringLiteral("qxstpbench"), QStringLiteral("STP"));
    if (!cn)
        return false;
    benchsupport::require(cn->exec(QStringLiteral("DELETE FROM MUH_HesapPlani")));
    for (const char *a : {"770.01", "360.01", "100.01"})
        benchsupport::require(cn->exec(QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap] ) VALUES ( ?, 'H', -1 )"),
                 {QString::fromLatin1(a)}));
    benchsupport::require(cn->exec(QStringLiteral("DELETE FROM Byn_Stp_Tanim")));
    benchsupport::require(cn->exec(QStringLiteral("INSERT INTO Byn_Stp_Tanim ( RowId, [Tablo No], Kod, [HKod Matrah], [BA Matrah], [HKod Vergi], [BA Vergi] ) "
                            "VALUES ( 1, 11, 41, '+770.01', 0, '+360.01', 1 )")));
    QList<QVariantList> heads, lines;
    for (int v = 1; v <= 2 * kGroups; ++v) {
        const QDate d = v <= kGroups ? QDate(2024, 1, 1 + v % 31) : QDate(2024, 2, 1 + v % 29);
        heads.append({v, qx::dayNumber(d), 3, v});
        const double rent = 1000.0 + v % 500, tax = rent * 0.2;
        const QString no = QStringLiteral("GP-%1").arg(v);
        lines.append({v * 3, v, QStringLiteral("770.01"), 0, rent, party(v), no, 3});
        lines.append({v * 3 + 1, v, QStringLiteral("360.01"), 1, tax, party(v), no, 3});
        lines.append({v * 3 + 2, v, QStringLiteral("100.01"), 1, rent - tax, party(v), no, 3});
    }
    qx::DbStatus st;
    if (!cn->execMany(QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, Tarih, [Fiş Tipi], [Yevmiye No] ) VALUES ( ?, True, "
                                     "?, ?, ? )"),
                      heads, &st) ||
        !cn->execMany(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar, [Açıklama], "
                                     "[Evrak No], [Evrak Türü] ) VALUES ( ?, ?, ?, ?, ?, ?, ?, ? )"),
                      lines, &st)) {
        std::fprintf(stderr, "vouchers: %s\n", qPrintable(st.message));
        return false;
    }
    if (!benchsupport::finish(cn, engine))
        return false;
    const qx::DbConnectionPtr taraf = mdlQuxorDB::puCn_ado(4);
    QList<QVariantList> parties;
    for (int i = 0; i < kParties; ++i)
        parties.append({party(i), QStringLiteral("Adres %1").arg(i), QStringLiteral("%1").arg(10000000000LL + i)});
    if (!taraf || !taraf->begin() ||
        !taraf->execMany(QStringLiteral("INSERT INTO GNL_Aciklama ( [Ünvanı], Adres, [TC Kimlik No] ) VALUES ( ?, ?, ? )"), parties,
                         &st) ||
        !taraf->commit()) {
        std::fprintf(stderr, "parties: %s\n", qPrintable(st.message));
        return false;
    }
    gCn[engine] = cn;
    gState[engine] = 1;
    return true;
}

// The month's rent lines and their tax lines (the lines the reading reads),
// grouped by voucher, dates, document and description, base and tax summed
// apart: one scan, the raw engine's fastest form of it.
QString rawGroupSql()
{
    return QStringLiteral("SELECT YA.\"RowID\", YA.\"Tarih\", YD.\"Evrak Tarihi\", YD.\"Evrak Türü\", YD.\"Evrak No\", YD.\"Açıklama\", "
                          "SUM(CASE WHEN YD.\"BA\" = 0 AND YD.\"Hesap Kodu\" = '770.01' THEN jet_kurus(YD.\"Tutar\") END) AS K, "
                          "SUM(CASE WHEN YD.\"BA\" = 1 AND YD.\"Hesap Kodu\" = '360.01' THEN jet_kurus(YD.\"Tutar\") END) AS V "
                          "FROM \"MUH_YevmiyeDetay\" AS YD JOIN \"MUH_YevmiyeAna\" AS YA ON YA.\"RowID\" = YD.\"YevmiyeRowID\" WHERE "
                          "YA.\"Kontrol\" = -1 AND YA.\"Tarih\" BETWEEN %1 AND %2 AND YA.\"Fiş Tipi\" IN (2, 3, 4) AND ((YD.\"BA\" = 0 "
                          "AND YD.\"Hesap Kodu\" = '770.01') OR (YD.\"BA\" = 1 AND YD.\"Hesap Kodu\" = '360.01')) GROUP BY "
                          "YA.\"RowID\", YA.\"Tarih\", YD.\"Evrak Tarihi\", YD.\"Evrak Türü\", YD.\"Evrak No\", YD.\"Açıklama\"")
        .arg(kFirst)
        .arg(kLast);
}

// The dead rows of the documents' table cleared away, as the server's
// autovacuum would (the test server runs without it): otherwise every read
// of the span walks the dead rows of all the writes before.
void rawVacuum(int engine)
{
    if (engine == 1)
        // A failure is printed; the reads then walk the dead rows.
        (void)benchsupport::Raw(gCn[engine], engine).run("VACUUM \"tbl_bynMuhtasarData\xc3\xa6\"");
}

// The span's documents deleted by the raw engine and committed.
void rawClear(int engine)
{
    benchsupport::Raw raw(gCn[engine], engine);
    if (raw.run(QStringLiteral("DELETE FROM \"tbl_bynMuhtasarDataæ\" WHERE \"fld_00_tarihæ\" BETWEEN %1 AND %2")
                    .arg(kFirst)
                    .arg(kLast)
                    .toStdString()))
        rawVacuum(engine);
}

void BM_StpOkuRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!benchsupport::ready(state, prepareEngine(engine)))
        return;
    benchsupport::switchTo(engine);
    const benchsupport::RawQuery raw(gCn[engine], engine, rawGroupSql().toUtf8());
    qint64 rows = 0, kurus = 0;
    double seconds = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        rows = 0;
        kurus = 0;
        if (sqlite3_stmt *st = raw.statement()) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                ++rows;
                kurus += sqlite3_column_int64(st, 6);
                benchmark::DoNotOptimize(sqlite3_column_text(st, 5));
            }
            sqlite3_reset(st);
        } else {
            PGresult *r = raw.exec();
            rows = PQntuples(r);
            for (int i = 0; i < rows; ++i)
                kurus += std::atoll(PQgetvalue(r, i, 6));
            PQclear(r);
        }
        seconds += double(t.nsecsElapsed()) / 1e9;
    }
    gRaw[engine] = seconds / double(state.iterations());
    gRows[engine] = rows;
    state.counters["groups"] = double(rows);
}

void BM_StpOkuRawWrite(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!benchsupport::ready(state, prepareEngine(engine)))
        return;
    benchsupport::switchTo(engine);
    benchsupport::Raw raw(gCn[engine], engine);
    const QByteArray sql =
        QStringLiteral("BEGIN; DELETE FROM \"tbl_bynMuhtasarDataæ\" WHERE \"fld_00_tarihæ\" BETWEEN %1 AND %2; INSERT INTO "
                       "\"tbl_bynMuhtasarDataæ\" ( \"fld_00_tarihæ\", \"fld_00_belgeNoæ\", \"fld_00_stopajKoduæ\", \"fld_00_tutaræ\", "
                       "\"fld_00_stopajTutariæ\", \"fld_00_aciklamaæ\" ) SELECT COALESCE( G.\"Evrak Tarihi\", G.\"Tarih\" ), "
                       "G.\"Evrak No\", '041', ROUND( G.K / 100.0, 2 ), ROUND( COALESCE( G.V, 0 ) / 100.0, 2 ), G.\"Açıklama\" FROM "
                       "( %3 ) AS G WHERE G.K IS NOT NULL; COMMIT")
            .arg(kFirst)
            .arg(kLast)
            .arg(rawGroupSql())
            .toUtf8();
    double seconds = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        if (!raw.run(sql.constData())) {
            state.SkipWithError("the raw write failed");
            return;
        }
        seconds += double(t.nsecsElapsed()) / 1e9;
    }
    gRawWrite[engine] = seconds / double(state.iterations());
    rawVacuum(engine);
    // Counted by the raw engine too: the layer's session may still read its last snapshot.
    qint64 n = 0;
    const benchsupport::RawQuery count(gCn[engine], engine, QByteArray("SELECT COUNT(*) FROM \"tbl_bynMuhtasarData\xc3\xa6\""));
    if (sqlite3_stmt *st = count.statement()) {
        if (sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int64(st, 0);
        sqlite3_reset(st);
    } else {
        PGresult *r = count.exec();
        n = PQntuples(r) > 0 ? std::atoll(PQgetvalue(r, 0, 0)) : 0;
        PQclear(r);
    }
    state.counters["groups"] = double(n);
    if (gRows[engine] != 0 && n != gRows[engine])
        state.SkipWithError("the raw documents differ from the raw query's groups");
}

// `ilk`: each reading finds its span empty (the raw engine deletes its
// documents before it, outside the timing), as the month's first reading
// does; otherwise it finds the documents of the reading before.
void stpOku(benchmark::State &state, bool ilk)
{
    const int engine = int(state.range(0));
    if (!benchsupport::ready(state, prepareEngine(engine)))
        return;
    benchsupport::switchTo(engine);
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
    const MdlMuhasebe::StpBaglam b{cn, mdlQuxorDB::puCn_ado(2), mdlQuxorDB::puCn_ado(3), mdlQuxorDB::puCn_ado(4)};
    double seconds = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        if (ilk) {
            state.PauseTiming();
            rawClear(engine);
            state.ResumeTiming();
        }
        t.start();
        benchsupport::require(cn->begin());
        const BeyanDongu::Sonuc r = MdlMuhasebe::ps_xxx_stpMuhDataRead(b, kFirst, kLast);
        benchsupport::require(cn->commit());
        seconds += double(t.nsecsElapsed()) / 1e9;
        if (!r.ok) {
            state.SkipWithError(qPrintable(r.hata));
            return;
        }
    }
    const double mean = seconds / double(state.iterations());
    if (gRaw[engine] > 0)
        state.counters["ratio"] = mean / gRaw[engine];
    if (gRawWrite[engine] > 0)
        state.counters["write_ratio"] = mean / gRawWrite[engine];
    const qint64 n = ServiceDb::value(cn, QString::fromUtf8("SELECT COUNT(*) FROM tbl_bynMuhtasarDataæ")).toLongLong();
    state.counters["groups"] = double(n);
    // Both sides must see the same groups (the raw one ran first).
    if (gRows[engine] != 0 && n != gRows[engine])
        state.SkipWithError("the documents differ from the raw query's groups");
}

void BM_StpOku(benchmark::State &state) { stpOku(state, false); }
void BM_StpOkuIlk(benchmark::State &state) { stpOku(state, true); }

}  // namespace

// SQLite first: the commits of its writes would otherwise wait on the
// server's files still being written after the PostgreSQL data is made.
BENCHMARK(BM_StpOkuRaw)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StpOkuRawWrite)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StpOku)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StpOkuIlk)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StpOkuRaw)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StpOkuRawWrite)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StpOku)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StpOkuIlk)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return benchsupport::run<QCoreApplication>(argc, argv, gCn);
}
