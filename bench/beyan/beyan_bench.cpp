// The ledger sums of a full KDV1 definition table against the raw engine.
//
// BM_BynTanimTutar/<engine>: every definition's base and tax expression of a
// 40-row table summed for one quarter through puBynHesapTutar_dbl (chart
// look-ups, the plus and the minus query of each expression, on the data
// layer). BM_BynTanimRaw/<engine>: one raw grouped query of the quarter's
// lines by account and side on the engine's own library (sqlite3 / libpq),
// the expressions then added up from its rows in memory. The set-up checks
// that both give the same total.
//
// Data: QUXOR_BENCH_BEYAN_VOUCHERS vouchers (default 5,000; the full year is
// 250,000 vouchers, 1,000,000 lines) of 4 lines over 500 leaf accounts
// under 3-level codes. Arg 0 SQLite, 1 PostgreSQL.
// Run by hand: build/bench/beyan/quxor_bench_beyan
#include "bench/support/BenchSupport.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "muh/core/MdlMuhasebe_Beyan.h"
#include "muh/core/MdlMuhasebe_Kdv1.h"
#include "qxrforms/beyan/core/BeyanKdv1.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QHash>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

using benchsupport::leafCode;

const int kVouchers = benchsupport::envCount("QUXOR_BENCH_BEYAN_VOUCHERS", 5000);
constexpr int kLeaves = 500, kRows = 40;

// A definition's two expressions: a sub-account group as the base, two
// leaves less a third as the tax.
struct Tanim {
    QString matrah, vergi;
};
const QList<Tanim> &tanimlar()
{
    static const QList<Tanim> rows = [] {
        QList<Tanim> r;
        for (int i = 0; i < kRows; ++i)
            r.append({QStringLiteral("+%1.%2").arg(100 + i % 10).arg(i % 5 + 1),
                      QStringLiteral("+%1+%2-%3").arg(leafCode(i * 7 % kLeaves), leafCode(i * 13 % kLeaves),
                                                      leafCode(i * 29 % kLeaves))});
        return r;
    }();
    return rows;
}

const qint32 kFirst = qint32(qx::dayNumber(QDate(2024, 1, 1))), kLast = qint32(qx::dayNumber(QDate(2024, 3, 31)));

int gState[2];
qx::DbConnectionPtr gCn[2];
double gTotal[2];

bool prepareEngine(int engine)
{
    if (gState[engine])
        return gState[engine] == 1;
    gState[engine] = 2;
    const qx::DbConnectionPtr cn = benchsupport::openYear(engine, QStringLiteral("qxbeyanbench"), QStringLiteral("BYN"));
    if (!cn)
        return false;
    benchsupport::require(cn->exec(QStringLiteral("DELETE FROM MUH_HesapPlani")));
    // Collection, payment and journal vouchers, every 50th an opening one.
    if (!benchsupport::addChart(cn, kLeaves) ||
        !benchsupport::addVouchers(cn, kVouchers, kLeaves, [](int v) { return v % 50 == 0 ? 1 : 2 + v % 3; }) ||
        !benchsupport::finish(cn, engine))
        return false;
    gCn[engine] = cn;
    gState[engine] = 1;
    return true;
}

qx::DbConnectionPtr useEngine(int engine)
{
    benchsupport::switchTo(engine);
    return gCn[engine];
}

double fromGroups(const QHash<QString, qint64> (&sums)[2], const QString &expression, int side);

// The definitions of a full KDV1 table set (tables 1 to 11 with their
// lines), each with one of the expressions above as base and tax.
struct Kdv1Tanim {
    int tablo, kod;
};
const QList<Kdv1Tanim> &kdv1Tanimlari()
{
    static const QList<Kdv1Tanim> rows = [] {
        QList<Kdv1Tanim> r;
        for (int k = 1; k <= 5; ++k)
            r << Kdv1Tanim{1, k} << Kdv1Tanim{2, k};
        for (int k = 1; k <= 9; ++k)
            r << Kdv1Tanim{3, k};
        for (int k = 34; k <= 36; ++k)
            r << Kdv1Tanim{4, k};
        r << Kdv1Tanim{6, 1} << Kdv1Tanim{6, 2};
        for (int t = 7; t <= 9; ++t)
            for (int k = 1; k <= 5; ++k)
                r << Kdv1Tanim{t, 100 * t + k};
        for (int k = 84; k <= 88; ++k)
            r << Kdv1Tanim{10, k};
        for (int g : {1011, 1012, 1013, 1014, 1015, 1021, 1031, 1034, 1035})
            r << Kdv1Tanim{11, g};
        return r;
    }();
    return rows;
}

// The first and last day of each month of 2024.
std::pair<qint32, qint32> ay(int m)
{
    const QDate first(2024, m, 1);
    return {qint32(qx::dayNumber(first)), qint32(qx::dayNumber(first.addMonths(1).addDays(-1)))};
}

bool gKdv1Ready[2];

bool prepareKdv1(int engine)
{
    if (gKdv1Ready[engine])
        return true;
    const qx::DbConnectionPtr cn = gCn[engine];
    if (!cn->exec(QStringLiteral("DELETE FROM Byn_Kdv_Tanim")))
        return false;
    int id = 0;
    for (const Kdv1Tanim &d : kdv1Tanimlari()) {
        const Tanim &e = tanimlar().at(id % kRows);
        ++id;
        if (!cn->exec(QStringLiteral("INSERT INTO Byn_Kdv_Tanim ( RowId, [Tablo No], [Sırala], Kod, [Madde No], [HKod Matrah], "
                                     "[BA Matrah], [Oran Kdv], [HKod Vergi], [BA Vergi] ) VALUES ( ?, ?, ?, ?, ?, ?, 1, 20, ?, 0 )"),
                      {id, d.tablo, id, d.kod, d.tablo == 10 ? QStringLiteral("701") : QString(), e.matrah, e.vergi}))
            return false;
    }
    gKdv1Ready[engine] = true;
    return true;
}

// The raw engine's side of a period: the grouped query of that month and
// every definition's two expressions taken from its rows.
double rawPeriod(const benchsupport::RawQuery &raw)
{
    QHash<QString, qint64> sums[2];
    if (sqlite3_stmt *st = raw.statement()) {
        while (sqlite3_step(st) == SQLITE_ROW)
            sums[sqlite3_column_int(st, 1) == 0 ? 0 : 1].insert(
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))), sqlite3_column_int64(st, 2));
        sqlite3_reset(st);
    } else {
        PGresult *r = raw.exec();
        for (int i = 0; i < PQntuples(r); ++i)
            sums[std::atoi(PQgetvalue(r, i, 1)) == 0 ? 0 : 1].insert(QString::fromUtf8(PQgetvalue(r, i, 0)),
                                                                      std::atoll(PQgetvalue(r, i, 2)));
        PQclear(r);
    }
    double total = 0;
    for (int i = 0; i < kdv1Tanimlari().size(); ++i) {
        const Tanim &e = tanimlar().at(i % kRows);
        total += fromGroups(sums, e.matrah, 1) + fromGroups(sums, e.vergi, 0);
    }
    return total;
}

// The raw query: the quarter's active lines of types 2 to 4, not corrections,
// summed in kuruş by account and side.
QByteArray rawSql(int engine, qint32 first = kFirst, qint32 last = kLast)
{
    const QString notCorrection = engine == 0 ? QStringLiteral("instr(YD.\"Özel Kod 2\", '{DUZELTME}') = 0")
                                              : QStringLiteral("position('{DUZELTME}' in YD.\"Özel Kod 2\") = 0");
    return QStringLiteral("SELECT YD.\"Hesap Kodu\", YD.\"BA\", SUM(jet_kurus(YD.\"Tutar\")) FROM \"MUH_YevmiyeDetay\" AS YD "
                          "JOIN \"MUH_YevmiyeAna\" AS YA ON YA.\"RowID\" = YD.\"YevmiyeRowID\" WHERE YA.\"Kontrol\" = -1 "
                          "AND YA.\"Tarih\" BETWEEN %1 AND %2 AND YA.\"Fiş Tipi\" IN (100, 2, 3, 4) "
                          "AND (YD.\"Özel Kod 2\" IS NULL OR %3) GROUP BY YD.\"Hesap Kodu\", YD.\"BA\"")
        .arg(first)
        .arg(last)
        .arg(notCorrection)
        .toUtf8();
}

// An expression from the grouped rows (kuruş by account and side): an
// account counts once on its side when any "+" item covers it and once on
// the other when any "-" item does (a group by level), as the OR of terms does.
double fromGroups(const QHash<QString, qint64> (&sums)[2], const QString &expression, int side)
{
    QStringList items[2];
    for (const MdlMuhasebe::HesapIfadeKalemi &k : MdlMuhasebe::puHesapIfadeKalemleri(expression))
        items[k.sign == QLatin1Char('+') ? 0 : 1] << k.code.trimmed();
    const auto covered = [](const QStringList &codes, const QString &account) {
        for (const QString &c : codes)
            if (account == c || account.startsWith(c + QLatin1Char('.')))
                return true;
        return false;
    };
    qint64 total[2] = {0, 0};
    for (int sign = 0; sign < 2; ++sign) {
        const QHash<QString, qint64> &s = sums[sign == 0 ? side : 1 - side];
        for (auto it = s.cbegin(); it != s.cend(); ++it)
            if (covered(items[sign], it.key()))
                total[sign] += it.value();
    }
    return double(total[0]) / 100 - double(total[1]) / 100;
}

void BM_BynTanimRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!benchsupport::ready(state, prepareEngine(engine)))
        return;
    const qx::DbConnectionPtr cn = useEngine(engine);
    const benchsupport::RawQuery raw(cn, engine, rawSql(engine));
    double total = 0;
    for (auto _ : state) {
        QHash<QString, qint64> sums[2];
        if (sqlite3_stmt *st = raw.statement()) {
            while (sqlite3_step(st) == SQLITE_ROW)
                sums[sqlite3_column_int(st, 1) == 0 ? 0 : 1].insert(
                    QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))), sqlite3_column_int64(st, 2));
            sqlite3_reset(st);
        } else {
            PGresult *r = raw.exec();
            for (int i = 0; i < PQntuples(r); ++i)
                sums[std::atoi(PQgetvalue(r, i, 1)) == 0 ? 0 : 1].insert(QString::fromUtf8(PQgetvalue(r, i, 0)),
                                                                          std::atoll(PQgetvalue(r, i, 2)));
            PQclear(r);
        }
        total = 0;
        for (const Tanim &t : tanimlar())
            total += fromGroups(sums, t.matrah, 1) + fromGroups(sums, t.vergi, 0);
    }
    benchmark::DoNotOptimize(total);
    gTotal[engine] = total;
    state.counters["total"] = total;
}

void BM_BynTanimTutar(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!benchsupport::ready(state, prepareEngine(engine)))
        return;
    useEngine(engine);
    double total = 0;
    for (auto _ : state) {
        total = 0;
        for (const Tanim &t : tanimlar()) {
            const auto m = MdlMuhasebe::puBynHesapTutar_dbl(t.matrah, 1, {}, {}, {}, 2, kFirst, kLast);
            const auto v = MdlMuhasebe::puBynHesapTutar_dbl(t.vergi, 0, {}, {}, {}, 2, kFirst, kLast);
            if (!m.ok || !v.ok) {
                state.SkipWithError(qPrintable(m.ok ? v.error : m.error));
                return;
            }
            total += m.value + v.value;
        }
    }
    state.counters["total"] = total;
    // Both ways must give the same figures (the raw one ran first).
    benchsupport::sameFigures(state, total, gTotal[engine], "sums through the ledger");
}

// The same sums as the readings of VAT 1, 2 and 4 take them: one grouped
// pass over the quarter (BynToplamlar), every expression from its groups.
void BM_BynToplamlar(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!benchsupport::ready(state, prepareEngine(engine)))
        return;
    useEngine(engine);
    QStringList all;
    for (const Tanim &t : tanimlar())
        all << t.matrah << t.vergi;
    double total = 0;
    for (auto _ : state) {
        total = 0;
        MdlMuhasebe::BynToplamlar top(MdlMuhasebe::BynDonemIci, kFirst, kLast, {false, false, false});
        if (!top.oku(all)) {
            state.SkipWithError(qPrintable(top.error()));
            return;
        }
        for (const Tanim &t : tanimlar()) {
            const auto m = top.tutar(t.matrah, 1);
            const auto v = top.tutar(t.vergi, 0);
            if (!m.ok || !v.ok) {
                state.SkipWithError(qPrintable(m.ok ? v.error : m.error));
                return;
            }
            total += m.value + v.value;
        }
    }
    state.counters["total"] = total;
    benchsupport::sameFigures(state, total, gTotal[engine], "sums through the grouped pass");
}

// BM_Kdv1YilRaw/<engine>: the twelve months' raw grouped queries with the
// definitions' expressions from their rows. BM_Kdv1YilOku/<engine>: the
// twelve months read through prKdv1Read (definitions, the grouped pass,
// every line of Byn_Kdv written), each month in its own transaction.
void BM_Kdv1YilRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!prepareEngine(engine) || !prepareKdv1(engine)) {
        state.SkipWithError("engine unavailable");
        return;
    }
    const qx::DbConnectionPtr cn = useEngine(engine);
    QList<std::shared_ptr<benchsupport::RawQuery>> raws;
    for (int m = 1; m <= 12; ++m)
        raws << std::make_shared<benchsupport::RawQuery>(cn, engine, rawSql(engine, ay(m).first, ay(m).second));
    double total = 0;
    for (auto _ : state) {
        total = 0;
        for (const auto &raw : raws)
            total += rawPeriod(*raw);
    }
    benchmark::DoNotOptimize(total);
    state.counters["total"] = total;
}

void BM_Kdv1YilOku(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!prepareEngine(engine) || !prepareKdv1(engine)) {
        state.SkipWithError("engine unavailable");
        return;
    }
    useEngine(engine);
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
    const MdlMuhasebe::Kdv1Baglam b{cn, mdlQuxorDB::puCn_ado(2), mdlQuxorDB::puCn_ado(3), {}};
    for (auto _ : state) {
        for (int m = 1; m <= 12; ++m) {
            benchsupport::require(cn->begin());
            const MdlMuhasebe::Kdv1Sonuc r = MdlMuhasebe::prKdv1Read(b, m, ay(m).first, ay(m).second, nullptr);
            benchsupport::require(cn->commit());
            if (!r.ok) {
                state.SkipWithError(qPrintable(r.hata));
                return;
            }
        }
    }
}

// VAT 1 of the year as the user runs it: each month read (prKdv1Read) and
// calculated (KdvCalc: tables, totals, deductions, results), each month in
// its own transaction.
void BM_Kdv1YilHesap(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!prepareEngine(engine) || !prepareKdv1(engine)) {
        state.SkipWithError("engine unavailable");
        return;
    }
    useEngine(engine);
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
    const MdlMuhasebe::Kdv1Baglam b{cn, mdlQuxorDB::puCn_ado(2), mdlQuxorDB::puCn_ado(3), {}};
    for (auto _ : state) {
        BeyanKdv1::Degerler store;
        for (int m = 1; m <= 12; ++m) {
            benchsupport::require(cn->begin());
            const MdlMuhasebe::Kdv1Sonuc r = MdlMuhasebe::prKdv1Read(b, m, ay(m).first, ay(m).second, nullptr);
            const BeyanDongu::Sonuc c = r.ok ? BeyanKdv1::KdvCalc(cn, m, 0, {}, &store) : BeyanDongu::Sonuc{};
            benchsupport::require(cn->commit());
            if (!r.ok || !c.ok) {
                state.SkipWithError(qPrintable(r.ok ? c.hata : r.hata));
                return;
            }
        }
    }
}

}  // namespace

BENCHMARK(BM_Kdv1YilRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Kdv1YilOku)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BynTanimRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BynTanimTutar)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BynToplamlar)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Kdv1YilHesap)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return benchsupport::run<QCoreApplication>(argc, argv, gCn);
}
