// An employer of many employees, each with a spouse and two children and
// eleven months of timesheets, on either engine; in one run:
//
// BM_PrsAgiRaw/<engine>: the fastest raw way to the yearly allowance of the
// cards: one grouped read of every employee's own rate and the relatives'
// rates with the rate above 0 (SQLite: the family grouped in the order of
// its index on PrsKodu and materialised, the cards scanned, each card's group
// found by an automatic index; PostgreSQL: the cards hash-joined to the
// hashed aggregate of the family), the family rate and monthly amount computed in the client,
// then the 24 month columns of PRS_Isci03 written by key in one transaction
// (one prepared UPDATE: stepped for each card on SQLite, every card's values
// sent in one pipeline on PostgreSQL).
// BM_PrsAgi/<engine>: puAgiHesapla over every employee from January, as the
// main window's command runs it (no history: no question, no children's
// checks).
// BM_PrsGvMatrahRaw/<engine>: December's cumulative income-tax base of every
// employee before its main timesheet, the card's carried base plus the
// earlier months' bases each rounded, in one statement (plan on both
// engines: the cards scanned, each card's earlier rows summed through the
// timesheets' index on [Personel Kodu], [Ait Olduğu Ay]).
// BM_PrsGvMatrah/<engine>: puGvMtrhTplm_dbl of every employee for December,
// as the month's calculation asks it row by row.
//
// BM_PrsPuantajAy/<engine>: December's prepared timesheet rows of every
// employee calculated in mode 0 (puPuanRsIsle_bln), the parameter row and the
// employer opened once, half of the employees under law 5510, one in a
// hundred under 6111; the rows are read before and nothing is saved.
// BM_PrsPuantajAyRaw/<engine>: the statements that calculation issues,
// recorded once from the services, run on the engine's own library in the
// same order on the same files with the same values (each prepared once and
// stepped to its last row; on PostgreSQL each prepared once a session and
// sent with its values).
//
// BM_PrsPuantajListe/<engine>: the timesheet window's list of November,
// timesheet number 1, the employees employed in the month: the stored query
// prs_puantaj_whereSelect bound and read, each row's icon (from puanCount)
// and grey state worked out (puPuantajListe; the grid's painting is not in it).
// BM_PrsPuantajListeRaw/<engine>: the same rows from the base tables in one
// prepared read (the cards joined to their second table, each card's count
// of the month's timesheets and its defaults' branch as grouped aggregates
// joined by code, ordered by code), icons and grey rows worked out the same.
//
// BM_PrsOrtalamaRaw/<engine>: the year's employee counts the fastest raw way:
// the grouped COUNT(DISTINCT) of the employees of each month and the
// COUNT(DISTINCT) of the year, two reads on the engine's own library (plan:
// the timesheets scanned and grouped by month; the codes of the year counted
// distinct). BM_PrsOrtalama/<engine>: "Yıl içinde çalışan sayısı" up to its
// message: puOrtalamaIsciSayilari read and the message content built
// (puOrtalamaIcerik_str); the box's painting is not in it.
//
// BM_PrsSicilListe/<engine>: the employee list of November as the list
// window asks it: the statement of prSicilListeSorgu (every field of the
// employee view, the wage unit of the month's first-timesheet default, the
// exit mark Fetch) bound and read through ServiceDb::query (the grid's
// painting is not in it). BM_PrsSicilListeRaw/<engine>: the same rows from
// the four base tables joined by code and the defaults of the month in one
// prepared read, the mark computed by the engine (plan on both engines: the
// defaults of the month found through their index on code, month and
// number, each card's tables joined by their key, ordered by code).
//
// Data: QUXOR_BENCH_PRS_EMPLOYEES employees (default 5,000). Arg 0 SQLite,
// 1 PostgreSQL; "ratio" is the time over the raw time of the same engine
// measured just before; both sides give the same figure (the sum of the
// written December amounts; the sum of the bases). Run by hand:
// build/bench/prs/quxor_bench_prs
#include "bench/support/BenchSupport.h"

#include "prs/core/MdlPersonel_Agi.h"
#include "prs/core/MdlPersonel_Hesap.h"
#include "prs/core/MdlPersonel_Ortalama.h"
#include "prs/core/MdlPersonel_PuanIslem.h"
#include "prs/core/MdlPersonel_SicilListe.h"
#include "prs/core/MdlPersonel_Vergi.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/ServiceDb.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QHash>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <cmath>
#include <string>

namespace {

const int kEmployees = benchsupport::envCount("QUXOR_BENCH_PRS_EMPLOYEES", 5000);
constexpr double kBase = 96000;  // the year's allowance base and rate, set on the parameter row
constexpr double kRate = 15;

int gState[2];
qx::DbConnectionPtr gCn[2];
QString gPath[2];
double gRaw[2][4], gRawSum[2][4];

QString code(int i) { return QStringLiteral("P%1").arg(i + 1, 5, 10, QLatin1Char('0')); }

bool prepareEngine(int engine)
{
    if (gState[engine])
        return gState[engine] == 1;
    gState[engine] = 2;
    const qx::DbConnectionPtr cn = benchsupport::openYear(engine, QStringLiteral("qxprsagi"), QStringLiteral("PRSB"), 4);
    if (!cn)
        return false;
    QList<QVariantList> cards, plain, family, sheets, defaults;
    int rel = 1, sheet = 1;
    for (int i = 0; i < kEmployees; ++i) {
        const QString c = code(i);
        cards.append({c, QStringLiteral("Ad %1").arg(i), QStringLiteral("Soyad %1").arg(i), i % 10 == 0 ? 0.0 : 50.0,
                      double(i % 7) * 1000.25});
        plain.append({c});
        defaults.append({c, i % 4 + 1});
        family.append({rel++, c, 2, i % 3 == 0 ? 0.0 : 10.0, qx::dayNumber(QDate(1990, 1, 1))});
        family.append({rel++, c, 1, 7.5, qx::dayNumber(QDate(2012, 5, 1))});
        family.append({rel++, c, 1, 7.5, qx::dayNumber(QDate(2016 + i % 5, 3, 1))});
        for (int m = 1; m <= 11; ++m)
            sheets.append({sheet++, c, m, 1, 30000.0 + (i % 13) * 101.25 + m});
    }
    qx::DbStatus st;
    bool ok = cn->insertRows(QStringLiteral("INSERT INTO PRS_Isci01 ( Kodu, [Adı], [Soyadı], [AGİ Oranı], "
                                            "[Gelir Vergisi Matrahı Toplamı] ) VALUES ( ?, ?, ?, ?, ? )"),
                             cards, &st);
    for (const char *t : {"PRS_Isci02", "PRS_Isci03", "PRS_Isci04"})
        ok = ok && cn->insertRows(QStringLiteral("INSERT INTO %1 ( Kodu ) VALUES ( ? )").arg(QString::fromLatin1(t)), plain,
                                  &st);
    ok = ok && cn->insertRows(QStringLiteral("INSERT INTO PRS_Personel_Aile ( RowId, PrsKodu, [YakınTip], [AGİ Oranı], "
                                             "[Doğum Tarihi] ) VALUES ( ?, ?, ?, ?, ? )"),
                              family, &st)
         && cn->insertRows(QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay], [Puantaj No], "
                                          "[Gelir Vergisi Matrahı] ) VALUES ( ?, ?, ?, ?, ? )"),
                           sheets, &st)
         && cn->insertRows(QStringLiteral("INSERT INTO PRS_PuanDef ( Kodu, Ay, fld_00_puanNoæ, [Ücret Tipi] ) VALUES ( ?, 11, 1, ? )"),
                           defaults, &st)
         && cn->exec(QStringLiteral("INSERT INTO PRS_Firma ( [Adı], [Soyadı], [Parametre Kodu] ) VALUES ( 'BÜYÜK', 'LTD', "
                                    "'GENEL' )"),
                     {}, &st);
    if (!ok || !benchsupport::finish(cn, engine) || mdlQuxorDB::prPrsROquery(cn) != 0) {
        std::fprintf(stderr, "prs bench: %s\n", qPrintable(st.message));
        return false;
    }
    // The years up to 2021 carry their allowance base and rate on the
    // parameter row; the bench's year borrows them.
    const qx::DbConnectionPtr prs = mdlQuxorDB::puCn_ado(9);
    if (!prs || !prs->exec(QStringLiteral("UPDATE PRS_ParametreDetay SET [AGİ Tutar] = ?, [AGİ Oran] = ? WHERE "
                                          "( ParametreKodu = 'GENEL' ) AND ( [İlk Tarih] <= ? ) AND ( [Son Tarih] >= ? )"),
                           {kBase, kRate, qx::dayNumber(QDate(2024, 1, 1)), qx::dayNumber(QDate(2024, 1, 1))}, &st)) {
        std::fprintf(stderr, "prs bench parameters: %s\n", prs ? qPrintable(st.message) : "no payroll common file");
        return false;
    }
    gCn[engine] = cn;
    gPath[engine] = cn->path();
    gState[engine] = 1;
    return true;
}

// The engine's year made current and opened afresh for a benchmark; null
// once the state was told why it is skipped.
qx::DbConnectionPtr openEngine(benchmark::State &state, int engine)
{
    return benchsupport::openCurrent(state, prepareEngine(engine), engine, gPath[engine], &gCn[engine]);
}

// The same with the engine's own library on the year; null once the state
// was told why it is skipped.
std::unique_ptr<benchsupport::Raw> openRaw(benchmark::State &state, int engine, qx::DbConnectionPtr *cn)
{
    *cn = openEngine(state, engine);
    if (!*cn)
        return {};
    auto raw = std::make_unique<benchsupport::Raw>(*cn, engine);
    if (!raw->ok()) {
        state.SkipWithError(raw->error().c_str());
        return {};
    }
    return raw;
}

std::string mm(int m) { return (m < 10 ? "0" : "") + std::to_string(m); }

// Every card's month columns back to 0 and the sum of December's amounts,
// both outside the timed part.
bool clearCards(benchsupport::Raw &raw)
{
    std::string set;
    for (int m = 1; m <= 12; ++m)
        set += std::string(m > 1 ? ", " : "") + "\"AGİ Oran " + mm(m) + "\" = 0, \"AGİ Tutar " + mm(m) + "\" = 0";
    return raw.run("UPDATE \"PRS_Isci03\" SET " + set);
}
double decemberSum(benchsupport::Raw &raw) { return raw.scalar("SELECT SUM(\"AGİ Tutar 12\") FROM \"PRS_Isci03\""); }

const char *kRawRates =
    "SELECT i.\"Kodu\", i.\"AGİ Oranı\", COALESCE(f.s, 0) FROM \"PRS_Isci01\" i LEFT JOIN ( SELECT \"PrsKodu\", "
    "SUM(\"AGİ Oranı\") AS s FROM \"PRS_Personel_Aile\" WHERE \"AGİ Oranı\" > 0 GROUP BY \"PrsKodu\" ) f "
    "ON f.\"PrsKodu\" = i.\"Kodu\"";

void BM_PrsAgiRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    qx::DbConnectionPtr cn;
    const std::unique_ptr<benchsupport::Raw> rawSide = openRaw(state, engine, &cn);
    if (!rawSide)
        return;
    benchsupport::Raw &raw = *rawSide;
    std::string set;
    for (int m = 1; m <= 12; ++m)
        set += std::string(m > 1 ? ", " : "") + "\"AGİ Oran " + mm(m) + "\" = ?1, \"AGİ Tutar " + mm(m) + "\" = ?2";
    const std::string update = "UPDATE \"PRS_Isci03\" SET " + set + " WHERE \"Kodu\" = ?3";
    qint64 ns = 0;
    double sum = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        if (!clearCards(raw)) {
            state.SkipWithError("the cards could not be cleared");
            return;
        }
        bool ok = true;
        t.start();
        std::vector<std::pair<std::string, std::pair<double, double>>> values;
        values.reserve(size_t(kEmployees));
        const auto add = [&](const char *kod, double own, double relatives) {
            const double f = own > 0 ? std::min(own + relatives, 85.0) : 0.0;
            values.push_back({kod, {f, mdlMainLibrary::gf_dbl_round(kBase * f / 100.0 * kRate / 100.0 / 12.0, 2)}});
        };
        if (!raw.pg()) {
            sqlite3_stmt *s = nullptr;
            ok = sqlite3_prepare_v2(raw.sqlite(), kRawRates, -1, &s, nullptr) == SQLITE_OK;
            while (ok && sqlite3_step(s) == SQLITE_ROW)
                add(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)), sqlite3_column_double(s, 1),
                    sqlite3_column_double(s, 2));
            sqlite3_finalize(s);
            sqlite3_stmt *u = nullptr;
            ok = ok && raw.exec("BEGIN")
                 && sqlite3_prepare_v2(raw.sqlite(), update.c_str(), -1, &u, nullptr) == SQLITE_OK;
            for (size_t i = 0; ok && i < values.size(); ++i) {
                sqlite3_bind_double(u, 1, values[i].second.first);
                sqlite3_bind_double(u, 2, values[i].second.second);
                sqlite3_bind_text(u, 3, values[i].first.c_str(), int(values[i].first.size()), SQLITE_STATIC);
                ok = sqlite3_step(u) == SQLITE_DONE;
                sqlite3_reset(u);
            }
            sqlite3_finalize(u);
            ok = ok && raw.exec("COMMIT");
        } else {
            PGresult *r = PQexec(raw.pq(), kRawRates);
            ok = PQresultStatus(r) == PGRES_TUPLES_OK;
            for (int i = 0; ok && i < PQntuples(r); ++i)
                add(PQgetvalue(r, i, 0), std::atof(PQgetvalue(r, i, 1)), std::atof(PQgetvalue(r, i, 2)));
            PQclear(r);
            // One prepared UPDATE, every card's values sent in one pipeline.
            std::string pgUpdate = update;
            for (const char *n : {"1", "2", "3"})
                for (size_t at; (at = pgUpdate.find(std::string("?") + n)) != std::string::npos;)
                    pgUpdate.replace(at, 2, std::string("$") + n);
            PGresult *p = PQprepare(raw.pq(), "agi", pgUpdate.c_str(), 3, nullptr);
            ok = ok && PQresultStatus(p) == PGRES_COMMAND_OK;
            PQclear(p);
            std::vector<std::array<std::string, 3>> texts;
            texts.reserve(values.size());
            for (const auto &v : values)
                texts.push_back({QString::number(v.second.first, 'g', 17).toStdString(),
                                 QString::number(v.second.second, 'g', 17).toStdString(), v.first});
            ok = ok && PQenterPipelineMode(raw.pq()) == 1;
            bool sent = ok && PQsendQueryParams(raw.pq(), "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
            for (size_t i = 0; sent && i < texts.size(); ++i) {
                const char *v[] = {texts[i][0].c_str(), texts[i][1].c_str(), texts[i][2].c_str()};
                sent = PQsendQueryPrepared(raw.pq(), "agi", 3, v, nullptr, nullptr, 0) == 1;
            }
            sent = sent && PQsendQueryParams(raw.pq(), "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1
                   && PQpipelineSync(raw.pq()) == 1;
            ok = ok && sent;
            for (size_t i = 0; sent && i < texts.size() + 2; ++i)
                while (PGresult *r = PQgetResult(raw.pq())) {
                    ok = ok && PQresultStatus(r) == PGRES_COMMAND_OK;
                    PQclear(r);
                }
            if (sent)
                while (PGresult *r = PQgetResult(raw.pq())) {
                    ok = ok && PQresultStatus(r) == PGRES_PIPELINE_SYNC;
                    PQclear(r);
                    break;
                }
            ok = PQexitPipelineMode(raw.pq()) == 1 && ok;
            PQclear(PQexec(raw.pq(), "DEALLOCATE agi"));
        }
        ns += t.nsecsElapsed();
        if (!ok) {
            state.SkipWithError("the raw allowance run failed");
            return;
        }
        sum = decemberSum(raw);
    }
    state.counters["employees"] = kEmployees;
    gRaw[engine][0] = double(ns) / 1e9 / double(state.iterations());
    gRawSum[engine][0] = sum;
}

void BM_PrsAgi(benchmark::State &state)
{
    const int engine = int(state.range(0));
    qx::DbConnectionPtr cn;
    const std::unique_ptr<benchsupport::Raw> rawSide = openRaw(state, engine, &cn);
    if (!rawSide)
        return;
    benchsupport::Raw &raw = *rawSide;
    benchsupport::PeakWatch peak;
    qint64 ns = 0;
    double sum = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        if (!clearCards(raw)) {
            state.SkipWithError("the cards could not be cleared");
            return;
        }
        QString error;
        t.start();
        const bool ok = MdlPersonel::puAgiHesapla(cn, QDate(2024, 1, 1), nullptr, QString(), &error, {}, 1);
        ns += t.nsecsElapsed();
        if (!ok) {
            state.SkipWithError(qPrintable(QStringLiteral("the allowance run failed: ") + error));
            return;
        }
        sum = decemberSum(raw);
    }
    peak.count(state);
    state.counters["employees"] = kEmployees;
    if (!benchsupport::sameFigures(state, sum, gRawSum[engine][0], "December's allowance amounts"))
        return;
    benchsupport::countRatio(state, ns, gRaw[engine][0]);
}

// Each earlier row's base rounded as the program rounds it (halves away from 0).
const char *kRawBases =
    "SELECT i.\"Kodu\", COALESCE(i.\"Gelir Vergisi Matrahı Toplamı\", 0) + COALESCE(( SELECT SUM(ROUND(p.\"Gelir Vergisi "
    "Matrahı\", 2)) FROM \"PRS_Puantaj\" p WHERE p.\"Personel Kodu\" = i.\"Kodu\" AND ( p.\"Ait Olduğu Ay\" < 12 OR "
    "( p.\"Ait Olduğu Ay\" = 12 AND COALESCE(p.\"Puantaj No\", 1) <> 1 ) ) ), 0) FROM \"PRS_Isci01\" i";

void BM_PrsGvMatrahRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    qx::DbConnectionPtr cn;
    const std::unique_ptr<benchsupport::Raw> rawSide = openRaw(state, engine, &cn);
    if (!rawSide)
        return;
    benchsupport::Raw &raw = *rawSide;
    const std::string sql = engine == 1 ? QString::fromUtf8(kRawBases)
                                              .replace(QStringLiteral("ROUND(p.\"Gelir Vergisi Matrahı\", 2)"),
                                                       QStringLiteral("ROUND(p.\"Gelir Vergisi Matrahı\"::numeric, 2)"))
                                              .toStdString()
                                        : std::string(kRawBases);
    qint64 ns = 0;
    double sum = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        sum = 0;
        t.start();
        const bool ok = raw.sumLastColumn(sql, &sum);
        ns += t.nsecsElapsed();
        if (!ok) {
            state.SkipWithError("the raw bases failed");
            return;
        }
    }
    state.counters["employees"] = kEmployees;
    gRaw[engine][1] = double(ns) / 1e9 / double(state.iterations());
    gRawSum[engine][1] = sum;
}

void BM_PrsGvMatrah(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = openEngine(state, engine);
    if (!cn)
        return;
    QStringList codes;
    for (int i = 0; i < kEmployees; ++i)
        codes << code(i);
    benchsupport::PeakWatch peak;
    qint64 ns = 0;
    double sum = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        sum = 0;
        t.start();
        for (const QString &c : codes) {
            const MdlPersonel::Amount b = MdlPersonel::puGvMtrhTplm_dbl(cn, c, 12, 1);
            if (!b.ok) {
                state.SkipWithError(qPrintable(QStringLiteral("the base failed: ") + b.error));
                return;
            }
            sum += b.value;
        }
        ns += t.nsecsElapsed();
    }
    peak.count(state);
    state.counters["employees"] = kEmployees;
    if (!benchsupport::sameFigures(state, sum, gRawSum[engine][1], "the cumulative bases"))
        return;
    benchsupport::countRatio(state, ns, gRaw[engine][1]);
}

// --- A month's calculation ----------------------------------------------------

int gMonthState[2];
QList<MdlPersonel::Record> gMonthRows[2];
struct Recorded {
    qx::DbConnectionPtr cn;
    QString sql;
    QVariantList params;
};
std::vector<Recorded> gRecorded[2];

// December 2024 of the employer: the bench's own figures of that half-year
// (the shipped 2024 ranges carry no minimum wage, floor or ceiling).
bool prepareMonth(int engine)
{
    if (gMonthState[engine])
        return gMonthState[engine] == 1;
    gMonthState[engine] = 2;
    if (!prepareEngine(engine))
        return false;
    benchsupport::switchTo(engine);
    const qx::DbConnectionPtr cn = benchsupport::reopen(engine, gPath[engine]);
    const qx::DbConnectionPtr prs = mdlQuxorDB::puCn_ado(9);
    if (!cn || !prs)
        return false;
    qx::DbStatus st;
    QList<QVariantList> rows;
    for (int i = 0; i < kEmployees; ++i) {
        const qint64 law = i % 100 == 1 ? 8 : i % 2 == 0 ? 5 : 0;  // 6111, 5510
        rows.append({100000 + i, code(i), 12, 1, 1, 4, 25000.0 + (i % 17) * 1000, 30, law, law == 8 ? 100.0 : 0.0});
    }
    bool ok = cn->begin(&st)
              && cn->exec(QStringLiteral("UPDATE PRS_Isci01 SET [Meslek Kodu (İşkur)] = 11001, [Kazanç Hesaplama Tipi] = 1, "
                                         "[Giriş Tarihi] = ?"),
                          {qx::dayNumber(QDate(2020, 1, 1))}, &st)
              && cn->exec(QStringLiteral("UPDATE PRS_Firma SET [İş Kazaları] = 2, [Faaliyet Kodu(NACE Kodu)] = '25'"), {}, &st)
              && cn->insertRows(QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay], [Puantaj No], "
                                               "[Sigorta Kolu], [Ücret Tipi], [Birim Ücret], [Normal Gün], [İndirim Kanunu], "
                                               "[İndirim Oranı (SGK)] ) VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ?, ? )"),
                                rows, &st)
              && benchsupport::finish(cn, engine)
              && prs->exec(QStringLiteral("UPDATE PRS_ParametreDetay SET [Asgari Ücret] = 20002.5, [SSK Taban] = 20002.5, "
                                          "[SSK Tavan] = 150018.75 WHERE ( ParametreKodu = 'GENEL' ) AND ( [İlk Tarih] <= ? ) "
                                          "AND ( [Son Tarih] >= ? )"),
                           {qx::dayNumber(QDate(2024, 12, 1)), qx::dayNumber(QDate(2024, 12, 1))}, &st);
    if (!ok) {
        std::fprintf(stderr, "prs month bench: %s\n", qPrintable(st.message));
        return false;
    }
    bool firmOk = false;
    auto firm = MdlQuxorGenel::gFirmaBilgiEx(ServiceDb::DbRef(), &firmOk);
    if (!firmOk || !firm)
        return false;
    MdlQuxorGenel::setFirmValues(firm);
    const ServiceDb::Rows ids =
        ServiceDb::query(cn, QStringLiteral("SELECT RowID FROM PRS_Puantaj WHERE [Ait Olduğu Ay] = 12 ORDER BY RowID"));
    for (const QVariantList &id : ids.rows) {
        MdlPersonel::Record r;
        QString why;
        if (!MdlPersonel::puPuantajOku(cn, id.at(0).toLongLong(), &r, &why)) {
            std::fprintf(stderr, "prs month bench: %s\n", qPrintable(why));
            return false;
        }
        gMonthRows[engine].append(r);
    }
    gMonthState[engine] = 1;
    return true;
}

void decemberWindow()
{
    auto &w = MdlQuxorGenel::MinMaxDate();
    w.month = 12;
    w.minDate = qint32(qx::dayNumber(QDate(2024, 12, 1)));
    w.maxDate = qint32(qx::dayNumber(QDate(2024, 12, 31)));
}

// The month's calculation; false with the reason.
bool calculateMonth(const qx::DbConnectionPtr &cn, int engine, double *net, QString *why)
{
    MdlPersonel::HesapKayitlari shared;
    *net = 0;
    for (MdlPersonel::Record row : gMonthRows[engine]) {
        MdlPersonel::HesapKayitlari records;
        records.param = shared.param;
        records.paramOpen = shared.paramOpen;
        records.employer = shared.employer;
        records.employerOpen = shared.employerOpen;
        if (!MdlPersonel::puPuanRsIsle_bln(row, 0, records, cn, nullptr, why))
            return false;
        shared = records;
        *net += MdlPersonel::dbl(row, QStringLiteral("Net Ücret"));
    }
    return true;
}

void BM_PrsPuantajAy(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!benchsupport::ready(state, prepareMonth(engine)))
        return;
    const qx::DbConnectionPtr cn = openEngine(state, engine);
    if (!cn)
        return;
    decemberWindow();
    benchsupport::PeakWatch peak;
    qint64 ns = 0;
    double net = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        QString why;
        t.start();
        const bool ok = calculateMonth(cn, engine, &net, &why);
        ns += t.nsecsElapsed();
        if (!ok) {
            state.SkipWithError(qPrintable(QStringLiteral("the month's calculation failed: ") + why));
            return;
        }
    }
    peak.count(state);
    state.counters["rows"] = double(gMonthRows[engine].size());
    state.counters["statements"] = double(gRecorded[engine].size());
    benchsupport::countRatio(state, ns, gRaw[engine][2]);
}

// "?" markers outside quotes as libpq's "$n".
std::string pgNumbered(const QString &sql)
{
    QString out;
    int n = 0;
    QChar quote;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            out += c;
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            out += c;
        } else if (c == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(++n);
        } else {
            out += c;
        }
    }
    return out.toStdString();
}

std::string pgText(const QVariant &v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? "true" : "false";
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 17).toStdString();
    return v.toString().toStdString();
}

void BM_PrsPuantajAyRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!benchsupport::ready(state, prepareMonth(engine)))
        return;
    const qx::DbConnectionPtr cn = openEngine(state, engine);
    if (!cn)
        return;
    decemberWindow();
    // The statements, recorded once from the calculation itself.
    gRecorded[engine].clear();
    ServiceDb::setRecorder([engine](const ServiceDb::Connection &c, const QString &sql, const QVariantList &params) {
        gRecorded[engine].push_back({c, sql, params});
    });
    double net = 0;
    QString why;
    const bool recorded = calculateMonth(cn, engine, &net, &why);
    ServiceDb::setRecorder({});
    if (!recorded) {
        state.SkipWithError(qPrintable(QStringLiteral("the month's calculation failed: ") + why));
        return;
    }
    // One raw session per file the calculation read.
    std::map<qx::DbConnection *, std::unique_ptr<benchsupport::Raw>> raws;
    for (const Recorded &r : gRecorded[engine])
        if (!raws.count(r.cn.get())) {
            auto raw = std::make_unique<benchsupport::Raw>(r.cn, engine);
            if (!raw->ok()) {
                state.SkipWithError(raw->error().c_str());
                return;
            }
            raws[r.cn.get()] = std::move(raw);
        }
    std::map<std::pair<benchsupport::Raw *, QString>, sqlite3_stmt *> lite;
    std::map<std::pair<benchsupport::Raw *, QString>, std::string> named;
    qint64 ns = 0, rowsRead = 0;
    QElapsedTimer t;
    bool ok = true;
    for (auto _ : state) {
        rowsRead = 0;
        t.start();
        for (const Recorded &r : gRecorded[engine]) {
            benchsupport::Raw *raw = raws[r.cn.get()].get();
            if (!raw->pg()) {
                sqlite3_stmt *&st = lite[{raw, r.sql}];
                if (!st && sqlite3_prepare_v2(raw->sqlite(), r.sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
                    ok = false;
                    break;
                }
                for (int i = 0; i < r.params.size(); ++i) {
                    const QVariant &v = r.params.at(i);
                    if (v.isNull())
                        sqlite3_bind_null(st, i + 1);
                    else if (v.typeId() == QMetaType::Double)
                        sqlite3_bind_double(st, i + 1, v.toDouble());
                    else if (v.typeId() == QMetaType::QString) {
                        const QByteArray u = v.toString().toUtf8();
                        sqlite3_bind_text(st, i + 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
                    } else
                        sqlite3_bind_int64(st, i + 1, v.toLongLong());
                }
                int rc;
                while ((rc = sqlite3_step(st)) == SQLITE_ROW)
                    ++rowsRead;
                ok = ok && rc == SQLITE_DONE;
                sqlite3_reset(st);
            } else {
                std::string &name = named[{raw, r.sql}];
                if (name.empty()) {
                    name = "s" + std::to_string(named.size());
                    PGresult *p = PQprepare(raw->pq(), name.c_str(), pgNumbered(r.sql).c_str(), 0, nullptr);
                    ok = ok && PQresultStatus(p) == PGRES_COMMAND_OK;
                    PQclear(p);
                }
                std::vector<std::string> texts;
                std::vector<const char *> values;
                for (const QVariant &v : r.params)
                    texts.push_back(pgText(v));
                for (int i = 0; i < r.params.size(); ++i)
                    values.push_back(r.params.at(i).isNull() ? nullptr : texts[size_t(i)].c_str());
                PGresult *res = PQexecPrepared(raw->pq(), name.c_str(), int(values.size()), values.data(), nullptr, nullptr, 0);
                ok = ok && (PQresultStatus(res) == PGRES_TUPLES_OK || PQresultStatus(res) == PGRES_COMMAND_OK);
                rowsRead += PQntuples(res);
                PQclear(res);
            }
            if (!ok)
                break;
        }
        ns += t.nsecsElapsed();
        if (!ok) {
            state.SkipWithError("a recorded statement failed on the raw engine");
            break;
        }
    }
    for (auto &[k, st] : lite)
        sqlite3_finalize(st);
    state.counters["statements"] = double(gRecorded[engine].size());
    state.counters["rows_read"] = double(rowsRead);
    gRaw[engine][2] = ok ? double(ns) / 1e9 / double(state.iterations()) : 0;
}

// November of the bench year: the list's window and its figures (rows, icons 2).
constexpr int kListMonth = 11;
double listFirst() { return qx::dayNumber(QDate(2024, kListMonth, 1)); }
double listLast() { return qx::dayNumber(QDate(2024, kListMonth, 30)); }

QByteArray rawListSql()
{
    return QStringLiteral(
               "SELECT COALESCE(c.n, 0), i.\"Kodu\", j.\"Sicil No\", i.\"Adı\", i.\"Soyadı\", i.\"Giriş Tarihi\", "
               "i.\"Çıkış Tarihi\", d.s, j.\"Cinsiyet\", i.\"İndirim Kanunu\", j.\"Uyarı Metni\" "
               "FROM \"PRS_Isci01\" i JOIN \"PRS_Isci02\" j ON j.\"Kodu\" = i.\"Kodu\" "
               "LEFT JOIN ( SELECT \"Personel Kodu\" AS k, COUNT(*) AS n FROM \"PRS_Puantaj\" WHERE \"Ait Olduğu Ay\" = %1 "
               "AND COALESCE(\"Puantaj No\", 1) = 1 GROUP BY \"Personel Kodu\" ) c ON c.k = i.\"Kodu\" "
               "LEFT JOIN ( SELECT \"Kodu\" AS k, MAX(\"Sigorta Kolu\") AS s FROM \"PRS_PuanDef\" WHERE \"Ay\" = %1 "
               "AND COALESCE(\"fld_00_puanNoæ\", 1) = 1 GROUP BY \"Kodu\" ) d ON d.k = i.\"Kodu\" "
               "WHERE ( i.\"Giriş Tarihi\" IS NULL OR i.\"Giriş Tarihi\" <= %3 ) "
               "AND ( i.\"Çıkış Tarihi\" IS NULL OR i.\"Çıkış Tarihi\" >= %2 ) ORDER BY i.\"Kodu\"")
        .arg(kListMonth)
        .arg(listFirst(), 0, 'f', 0)
        .arg(listLast(), 0, 'f', 0)
        .toUtf8();
}

// rows * 10^6 + the rows with icon 2 * 10^3 + the grey rows: one figure for both sides.
double gListFigure[2];

void BM_PrsPuantajListeRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = openEngine(state, engine);
    if (!cn)
        return;
    const benchsupport::RawQuery raw(cn, engine, rawListSql());
    qint64 ns = 0;
    double figure = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        int rows = 0, withSheet = 0, grey = 0;
        const auto row = [&](qint64 count, bool hasIn, double in, bool hasOut, double out) {
            ++rows;
            withSheet += count != 0 ? 1 : 0;
            grey += (hasIn && in > listLast()) || (hasOut && out > 0 && out < listFirst()) ? 1 : 0;
        };
        if (sqlite3_stmt *st = raw.statement()) {
            while (sqlite3_step(st) == SQLITE_ROW)
                row(sqlite3_column_int64(st, 0), sqlite3_column_type(st, 5) != SQLITE_NULL, sqlite3_column_double(st, 5),
                    sqlite3_column_type(st, 6) != SQLITE_NULL, sqlite3_column_double(st, 6));
            sqlite3_reset(st);
        } else {
            PGresult *r = raw.exec();
            if (PQresultStatus(r) != PGRES_TUPLES_OK) {
                state.SkipWithError(PQresultErrorMessage(r));
                PQclear(r);
                return;
            }
            for (int i = 0; i < PQntuples(r); ++i)
                row(std::atoll(PQgetvalue(r, i, 0)), !PQgetisnull(r, i, 5), std::atof(PQgetvalue(r, i, 5)),
                    !PQgetisnull(r, i, 6), std::atof(PQgetvalue(r, i, 6)));
            PQclear(r);
        }
        ns += t.nsecsElapsed();
        figure = rows * 1e6 + withSheet * 1e3 + grey;
    }
    gRaw[engine][3] = double(ns) / 1e9 / double(state.iterations());
    gListFigure[engine] = figure;
    state.counters["rows"] = std::floor(figure / 1e6);
}

void BM_PrsPuantajListe(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = openEngine(state, engine);
    if (!cn)
        return;
    benchsupport::PeakWatch peak;
    qint64 ns = 0;
    double figure = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        const MdlPersonel::PuanListe l = MdlPersonel::puPuantajListe(cn, kListMonth, 1, false, listFirst(), listLast());
        ns += t.nsecsElapsed();
        if (!l.ok) {
            state.SkipWithError(qPrintable(l.error));
            return;
        }
        figure = double(l.rows.size()) * 1e6 + double(std::count(l.icons.cbegin(), l.icons.cend(), 2)) * 1e3
                 + double(std::count(l.disabled.cbegin(), l.disabled.cend(), true));
    }
    peak.count(state);
    state.counters["rows"] = std::floor(figure / 1e6);
    if (!benchsupport::sameFigures(state, figure, gListFigure[engine], "the listed rows and their icons"))
        return;
    benchsupport::countRatio(state, ns, gRaw[engine][3]);
}


// --- The employee list ------------------------------------------------------------

QByteArray rawSicilSql()
{
    return QStringLiteral(
               "SELECT CASE WHEN i.\"Çıkış Tarihi\" IS NULL THEN 0 WHEN i.\"Çıkış Tarihi\" >= %2 AND i.\"Çıkış Tarihi\" <= %3 "
               "THEN 1 ELSE 2 END, d.\"Ücret Tipi\", i.*, j.*, k.*, l.* FROM \"PRS_PuanDef\" d "
               "JOIN \"PRS_Isci01\" i ON i.\"Kodu\" = d.\"Kodu\" JOIN \"PRS_Isci02\" j ON j.\"Kodu\" = i.\"Kodu\" "
               "JOIN \"PRS_Isci03\" k ON k.\"Kodu\" = i.\"Kodu\" JOIN \"PRS_Isci04\" l ON l.\"Kodu\" = i.\"Kodu\" "
               "WHERE d.\"Ay\" = %1 AND d.\"fld_00_puanNoæ\" = 1 ORDER BY i.\"Kodu\"")
        .arg(kListMonth)
        .arg(listFirst(), 0, 'f', 0)
        .arg(listLast(), 0, 'f', 0)
        .toUtf8();
}

// rows * 10^6 + the exit marks * 10^3 + the wage units: one figure for both sides.
double gSicilFigure[2], gSicilRaw[2];

void BM_PrsSicilListeRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = openEngine(state, engine);
    if (!cn)
        return;
    const benchsupport::RawQuery raw(cn, engine, rawSicilSql());
    qint64 ns = 0;
    double figure = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        double rows = 0, marks = 0, units = 0;
        if (sqlite3_stmt *st = raw.statement()) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                ++rows;
                marks += double(sqlite3_column_int64(st, 0));
                units += double(sqlite3_column_int64(st, 1));
            }
            sqlite3_reset(st);
        } else {
            PGresult *r = raw.exec();
            if (PQresultStatus(r) != PGRES_TUPLES_OK) {
                state.SkipWithError(PQresultErrorMessage(r));
                PQclear(r);
                return;
            }
            for (int i = 0; i < PQntuples(r); ++i) {
                ++rows;
                marks += std::atof(PQgetvalue(r, i, 0));
                units += std::atof(PQgetvalue(r, i, 1));
            }
            PQclear(r);
        }
        ns += t.nsecsElapsed();
        figure = rows * 1e6 + marks * 1e3 + units;
    }
    gSicilRaw[engine] = double(ns) / 1e9 / double(state.iterations());
    gSicilFigure[engine] = figure;
    state.counters["rows"] = std::floor(figure / 1e6);
}

void BM_PrsSicilListe(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = openEngine(state, engine);
    if (!cn)
        return;
    benchsupport::PeakWatch peak;
    qint64 ns = 0;
    double figure = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        QString sql;
        QVariantList params;
        MdlPersonel::prSicilListeSorgu({kListMonth, listFirst(), listLast(), false}, &sql, &params);
        const ServiceDb::Rows r = ServiceDb::query(cn, sql, params);
        if (!r.ok) {
            state.SkipWithError(qPrintable(r.error));
            return;
        }
        const int fetch = int(r.columns.indexOf(QStringLiteral("Fetch")));
        const int unit = int(r.columns.indexOf(QStringLiteral("PD.Ücret Tipi")));
        double marks = 0, units = 0;
        for (const QVariantList &row : r.rows) {
            marks += row.value(fetch).toDouble();
            units += row.value(unit).toDouble();
        }
        ns += t.nsecsElapsed();
        figure = double(r.rows.size()) * 1e6 + marks * 1e3 + units;
    }
    peak.count(state);
    state.counters["rows"] = std::floor(figure / 1e6);
    if (!benchsupport::sameFigures(state, figure, gSicilFigure[engine], "the listed employees, their marks and units"))
        return;
    benchsupport::countRatio(state, ns, gSicilRaw[engine]);
}
}  // namespace

// --- The year's employee counts --------------------------------------------------

double gCountRaw[2], gCountRawSum[2];

void BM_PrsOrtalamaRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    qx::DbConnectionPtr cn;
    const std::unique_ptr<benchsupport::Raw> rawSide = openRaw(state, engine, &cn);
    if (!rawSide)
        return;
    benchsupport::Raw &raw = *rawSide;
    const std::string months = "SELECT \"Ait Olduğu Ay\", COUNT(DISTINCT \"Personel Kodu\") FROM \"PRS_Puantaj\" "
                               "GROUP BY \"Ait Olduğu Ay\"";
    const std::string year = "SELECT COUNT(DISTINCT \"Personel Kodu\") FROM \"PRS_Puantaj\"";
    qint64 ns = 0;
    double sum = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        sum = 0;
        t.start();
        const bool ok = raw.sumLastColumn(months, &sum) && raw.sumLastColumn(year, &sum);
        ns += t.nsecsElapsed();
        if (!ok) {
            state.SkipWithError("the raw counts failed");
            return;
        }
    }
    state.counters["employees"] = kEmployees;
    gCountRaw[engine] = double(ns) / 1e9 / double(state.iterations());
    gCountRawSum[engine] = sum;
}

void BM_PrsOrtalama(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = openEngine(state, engine);
    if (!cn)
        return;
    benchsupport::PeakWatch peak;
    qint64 ns = 0;
    double sum = 0;
    qsizetype shown = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        const MdlPersonel::EmployeeCounts c = MdlPersonel::puOrtalamaIsciSayilari(cn);
        if (!c.ok) {
            state.SkipWithError(qPrintable(QStringLiteral("the counts failed: ") + c.error));
            return;
        }
        shown += MdlPersonel::puOrtalamaIcerik_str(c).size();
        ns += t.nsecsElapsed();
        sum = c.total;
        for (const auto &m : c.months)
            sum += m.employees;
    }
    benchmark::DoNotOptimize(shown);
    peak.count(state);
    state.counters["employees"] = kEmployees;
    if (!benchsupport::sameFigures(state, sum, gCountRawSum[engine], "the employee counts"))
        return;
    benchsupport::countRatio(state, ns, gCountRaw[engine]);
}

BENCHMARK(BM_PrsAgiRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrsAgi)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrsGvMatrahRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrsGvMatrah)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrsPuantajAyRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrsPuantajAy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrsPuantajListeRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrsPuantajListe)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrsSicilListeRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrsSicilListe)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrsOrtalamaRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrsOrtalama)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return benchsupport::run<QCoreApplication>(argc, argv, [] {
        for (auto &c : gCn)
            c.reset();
        // The recorded statements hold their connections: closed at exit,
        // after the driver had gone, they crashed the program.
        for (auto &r : gRecorded)
            r.clear();
    });
}
