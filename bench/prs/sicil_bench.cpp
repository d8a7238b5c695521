// Saving new employees through the employee card's saver, on either engine;
// in one run:
//
// BM_PrsSicilKayit/<engine>: 1,000 new employees saved one after another as
// the card's OK saves them (MdlPersonel::prSave_int, one unit of work each:
// the duplicate-code test, PRS_Isci01 and the new employee's PRS_Isci03,
// PRS_Isci02, PRS_Isci04, two family rows each numbered from the counter,
// the 36 monthly defaults with the gross insured months below the month's
// minimum wage raised to it). The cards are filled before, as the user typed
// them; the rows are deleted between runs, untimed.
// BM_PrsSicilKayitRaw/<engine>: the same rows (those the saver stored in the
// set-up, read back) inserted through the engine's own library, one
// transaction an employee: one prepared INSERT a table (the two family rows
// and the 36 defaults each in one multi-row INSERT), stepped on SQLite and
// sent in one pipeline an employee on PostgreSQL (plan: inserts by key).
//
// Data: QUXOR_BENCH_PRS_SICIL_EMPLOYEES employees (default 1,000); every
// fifth one's monthly wage is below the minimum wage. Arg 0 SQLite, 1
// PostgreSQL; both sides leave the same number of rows and the same sum of
// the monthly wages. Run by hand: build/bench/prs/quxor_bench_prs_sicil
#include "bench/support/BenchSupport.h"

#include "prs/core/MdlPersonel_SicilKart.h"

#include "common/data/DbConnection.h"
#include "common/helpers/QxCore.h"
#include "common/services/ServiceDb.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <vector>

namespace {

const int kEmployees = benchsupport::envCount("QUXOR_BENCH_PRS_SICIL_EMPLOYEES", 1000);

// The tables a new employee's save writes, in its order, with their key.
struct Tablo {
    const char *name, *key;
    int rows;  // rows an employee
};
const Tablo kTablolar[] = {{"PRS_Isci01", "Kodu", 1},       {"PRS_Isci03", "Kodu", 1},
                           {"PRS_Isci02", "Kodu", 1},       {"PRS_Isci04", "Kodu", 1},
                           {"PRS_Personel_Aile", "PrsKodu", 2}, {"PRS_PuanDef", "Kodu", 36}};
constexpr int kTabloSayisi = int(std::size(kTablolar));

// The raw side's input: each table's columns and, by employee, the values of
// its rows one after another, as the engine stores them.
struct RawTablo {
    QStringList columns;
    std::vector<std::vector<QVariant>> values;  // employee -> rows × columns values
};

int gState[2];
qx::DbConnectionPtr gCn[2];
QString gPath[2];
MdlPersonel::SicilKart gKart[2];  // a new card with the year's defaults
RawTablo gRaw[2][kTabloSayisi];
double gRawSeconds[2], gRawRows[2], gRawWages[2];

QString code(int i) { return QStringLiteral("P%1").arg(i + 1, 5, 10, QLatin1Char('0')); }

// Employee i's card as the user typed it.
MdlPersonel::SicilKart kart(int engine, int i)
{
    MdlPersonel::SicilKart k = gKart[engine];
    k.mode = 0;
    k.isci01.insert(QStringLiteral("Kodu"), code(i));
    k.isci01.insert(QStringLiteral("Adı"), QStringLiteral("Ad %1").arg(i));
    k.isci01.insert(QStringLiteral("Soyadı"), QStringLiteral("Soyad %1").arg(i));
    k.isci01.insert(QStringLiteral("Giriş Tarihi"), qx::dayNumber(QDate(2024, 1, 1 + i % 28)));
    k.isci02.insert(QStringLiteral("Doğum Tarihi"), qx::dayNumber(QDate(1980 + i % 20, 5, 1)));
    for (int r = 0; r < 2; ++r) {
        MdlPersonel::Record a;
        a.insert(QStringLiteral("RowID"), 0);
        a.insert(QStringLiteral("YakınTip"), r == 0 ? 2 : 1);
        a.insert(QStringLiteral("Adı"), r == 0 ? QStringLiteral("Eş %1").arg(i) : QStringLiteral("Çocuk %1").arg(i));
        a.insert(QStringLiteral("Doğum Tarihi"), qx::dayNumber(QDate(r == 0 ? 1982 : 2015, 3, 1)));
        k.aile << a;
    }
    for (int m = 0; m < 12; ++m) {
        MdlPersonel::Record &d = k.puanDef[0][size_t(m)];
        d.insert(QStringLiteral("Ücret Tipi"), 4);  // a monthly wage
        d.insert(QStringLiteral("Birim Ücret"), i % 5 == 0 ? 15000.0 : 25000.0 + i % 7);
    }
    k.changed01 = true;
    return k;
}

// Rows of the six tables and the sum of the monthly wages.
bool counts(const qx::DbConnectionPtr &cn, double *rows, double *wages)
{
    QString sql = QStringLiteral("SELECT ");
    for (int t = 0; t < kTabloSayisi; ++t)
        sql += (t ? QStringLiteral(" + ") : QString()) +
               QStringLiteral("( SELECT COUNT(*) FROM %1 )").arg(QString::fromLatin1(kTablolar[t].name));
    bool ok = false, ok2 = false;
    *rows = ServiceDb::value(cn, sql, {}, 0, 0, &ok).toDouble();
    *wages = ServiceDb::value(cn, QStringLiteral("SELECT SUM([Birim Ücret]) FROM PRS_PuanDef"), {}, 0, 0, &ok2).toDouble();
    return ok && ok2;
}

bool empty(const qx::DbConnectionPtr &cn)
{
    for (const Tablo &t : kTablolar)
        if (!ServiceDb::exec(cn, QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t.name))))
            return false;
    return true;
}

bool saveAll(int engine, const qx::DbConnectionPtr &cn, QString *why)
{
    for (int i = 0; i < kEmployees; ++i) {
        MdlPersonel::SicilKart k = kart(engine, i);
        if (MdlPersonel::prSave_int(k, cn, why) != 0)
            return false;
    }
    return true;
}

// The stored rows of every employee, read back as the raw side's input.
bool readRaw(int engine, const qx::DbConnectionPtr &cn)
{
    for (int t = 0; t < kTabloSayisi; ++t) {
        const Tablo &tb = kTablolar[t];
        const ServiceDb::Rows r = ServiceDb::query(
            cn, QStringLiteral("SELECT * FROM %1 ORDER BY [%2]%3")
                    .arg(QString::fromLatin1(tb.name), QString::fromLatin1(tb.key),
                         QString::fromUtf8(t == 5 ? ", fld_00_puanNoæ, Ay" : t == 4 ? ", RowID" : "")));
        if (!r.ok || r.rows.size() != kEmployees * tb.rows) {
            std::fprintf(stderr, "%s: %s (%d rows)\n", tb.name, qPrintable(r.error), int(r.rows.size()));
            return false;
        }
        RawTablo &raw = gRaw[engine][t];
        raw.columns = r.columns;
        raw.values.assign(size_t(kEmployees), {});
        for (int row = 0; row < r.rows.size(); ++row)
            for (const QVariant &v : r.rows.at(row))
                raw.values[size_t(row / tb.rows)].push_back(qx::DbConnection::bindValue(v));
    }
    return true;
}

bool prepareEngine(int engine)
{
    if (gState[engine])
        return gState[engine] == 1;
    gState[engine] = 2;
    const qx::DbConnectionPtr cn = benchsupport::openYear(engine, QStringLiteral("qxprssicil"), QStringLiteral("PRSSICIL"), 4);
    if (!cn)
        return false;
    qx::DbStatus st;
    if (!cn->exec(QStringLiteral("INSERT INTO PRS_Firma ( [Adı], [Soyadı], [Parametre Kodu], [İşe Başlama Tarihi] ) VALUES "
                                 "( 'BÜYÜK', 'LTD', 'GENEL', ? )"),
                  {qx::dayNumber(QDate(2020, 1, 1))}, &st) ||
        !benchsupport::finish(cn, engine)) {
        std::fprintf(stderr, "card bench: %s\n", qPrintable(st.message));
        return false;
    }
    QString why;
    if (!MdlPersonel::prKartVarsayilan(gKart[engine], cn, &why) || !saveAll(engine, cn, &why) || !readRaw(engine, cn) ||
        !empty(cn)) {
        std::fprintf(stderr, "card bench set-up: %s\n", qPrintable(why));
        return false;
    }
    gCn[engine] = cn;
    gPath[engine] = cn->path();
    gState[engine] = 1;
    return true;
}

qx::DbConnectionPtr openEngine(benchmark::State &state, int engine)
{
    return benchsupport::openCurrent(state, prepareEngine(engine), engine, gPath[engine], &gCn[engine]);
}

// INSERT INTO t ( cols ) VALUES ( ?, … ), … for `rows` rows; $n on PostgreSQL.
std::string insertSql(const char *table, const QStringList &cols, int rows, bool pg)
{
    QString sql = QStringLiteral("INSERT INTO \"%1\" ( ").arg(QString::fromLatin1(table));
    for (int c = 0; c < cols.size(); ++c)
        sql += (c ? QStringLiteral(", \"") : QStringLiteral("\"")) + cols.at(c) + QLatin1Char('"');
    sql += QStringLiteral(" ) VALUES ");
    int n = 0;
    for (int r = 0; r < rows; ++r) {
        sql += r ? QStringLiteral(", ( ") : QStringLiteral("( ");
        for (int c = 0; c < cols.size(); ++c)
            sql += (c ? QStringLiteral(", ") : QString()) + (pg ? QStringLiteral("$%1").arg(++n) : QStringLiteral("?"));
        sql += QStringLiteral(" )");
    }
    return sql.toStdString();
}

bool bindSqlite(sqlite3_stmt *st, const std::vector<QVariant> &values, std::vector<QByteArray> &keep)
{
    keep.clear();
    keep.reserve(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        const QVariant &v = values[i];
        const int at = int(i) + 1;
        int rc;
        if (!v.isValid() || v.isNull())
            rc = sqlite3_bind_null(st, at);
        else if (v.typeId() == QMetaType::Double)
            rc = sqlite3_bind_double(st, at, v.toDouble());
        else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
            rc = sqlite3_bind_int64(st, at, v.toLongLong());
        else if (v.typeId() == QMetaType::QByteArray) {
            keep.push_back(v.toByteArray());
            rc = sqlite3_bind_blob(st, at, keep.back().constData(), int(keep.back().size()), SQLITE_STATIC);
        } else {
            keep.push_back(v.toString().toUtf8());
            rc = sqlite3_bind_text(st, at, keep.back().constData(), int(keep.back().size()), SQLITE_STATIC);
        }
        if (rc != SQLITE_OK)
            return false;
    }
    return true;
}

// A value as libpq sends it: text (bytes in binary); false for a NULL.
bool pgText(const QVariant &v, QByteArray *out, bool *binary)
{
    *binary = false;
    if (!v.isValid() || v.isNull())
        return false;
    if (v.typeId() == QMetaType::Double)
        *out = QByteArray::number(v.toDouble(), 'g', 17);
    else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
        *out = QByteArray::number(v.toLongLong());
    else if (v.typeId() == QMetaType::QByteArray) {
        *out = v.toByteArray();
        *binary = true;
    } else
        *out = v.toString().toUtf8();
    return true;
}

// One employee's rows in one transaction through the prepared statements.
bool rawSqlite(sqlite3 *db, sqlite3_stmt *const *st, int engine, int e, std::vector<QByteArray> &keep)
{
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    for (int t = 0; t < kTabloSayisi; ++t) {
        const bool ok = bindSqlite(st[t], gRaw[engine][t].values[size_t(e)], keep) && sqlite3_step(st[t]) == SQLITE_DONE;
        sqlite3_reset(st[t]);
        if (!ok) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    }
    return sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool rawPg(pg_conn *pq, int engine, int e, std::string *error)
{
    if (PQenterPipelineMode(pq) != 1)
        return false;
    bool sent = PQsendQueryParams(pq, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
    std::vector<QByteArray> texts;
    std::vector<const char *> ptrs;
    std::vector<int> lens, formats;
    for (int t = 0; sent && t < kTabloSayisi; ++t) {
        const std::vector<QVariant> &vals = gRaw[engine][t].values[size_t(e)];
        texts.assign(vals.size(), {});
        ptrs.assign(vals.size(), nullptr);
        lens.assign(vals.size(), 0);
        formats.assign(vals.size(), 0);
        for (size_t i = 0; i < vals.size(); ++i) {
            bool binary = false;
            if (pgText(vals[i], &texts[i], &binary)) {
                ptrs[i] = texts[i].constData();
                lens[i] = int(texts[i].size());
                formats[i] = binary ? 1 : 0;
            }
        }
        const std::string name = "sicil" + std::to_string(t);
        sent = PQsendQueryPrepared(pq, name.c_str(), int(vals.size()), ptrs.data(), lens.data(), formats.data(), 0) == 1;
    }
    sent = sent && PQsendQueryParams(pq, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
    sent = sent && PQpipelineSync(pq) == 1;
    bool ok = sent;
    for (int i = 0; sent && i < kTabloSayisi + 2; ++i)
        while (PGresult *r = PQgetResult(pq)) {
            if (PQresultStatus(r) != PGRES_COMMAND_OK) {
                if (ok)
                    *error = PQresultErrorMessage(r);
                ok = false;
            }
            PQclear(r);
        }
    if (sent)
        while (PGresult *r = PQgetResult(pq)) {
            const bool sync = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
            PQclear(r);
            if (sync)
                break;
        }
    if (!sent)
        *error = PQerrorMessage(pq);
    PQexitPipelineMode(pq);
    if (!ok)
        PQclear(PQexec(pq, "ROLLBACK"));
    return ok;
}

void BM_PrsSicilKayitRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = openEngine(state, engine);
    if (!cn)
        return;
    benchsupport::Raw raw(cn, engine);
    if (!raw.ok()) {
        state.SkipWithError(raw.error().c_str());
        return;
    }
    std::vector<sqlite3_stmt *> st(size_t(kTabloSayisi), nullptr);
    for (int t = 0; t < kTabloSayisi; ++t) {
        const std::string sql = insertSql(kTablolar[t].name, gRaw[engine][t].columns, kTablolar[t].rows, raw.pg());
        bool ok;
        if (raw.pg()) {
            PGresult *r = PQprepare(raw.pq(), ("sicil" + std::to_string(t)).c_str(), sql.c_str(), 0, nullptr);
            ok = PQresultStatus(r) == PGRES_COMMAND_OK;
            if (!ok)
                std::fprintf(stderr, "%s\n", PQresultErrorMessage(r));
            PQclear(r);
        } else {
            ok = sqlite3_prepare_v2(raw.sqlite(), sql.c_str(), -1, &st[size_t(t)], nullptr) == SQLITE_OK;
        }
        if (!ok) {
            state.SkipWithError("the raw inserts do not prepare");
            return;
        }
    }
    std::vector<QByteArray> keep;
    qint64 ns = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        if (!empty(cn)) {
            state.SkipWithError("the rows of the last run stay");
            break;
        }
        std::string error;
        t.start();
        for (int e = 0; e < kEmployees; ++e)
            if (!(raw.pg() ? rawPg(raw.pq(), engine, e, &error) : rawSqlite(raw.sqlite(), st.data(), engine, e, keep))) {
                state.SkipWithError(error.empty() ? sqlite3_errmsg(raw.sqlite()) : error.c_str());
                return;
            }
        ns += t.nsecsElapsed();
    }
    for (sqlite3_stmt *s : st)
        sqlite3_finalize(s);
    if (!counts(cn, &gRawRows[engine], &gRawWages[engine]) || !empty(cn)) {
        state.SkipWithError("the raw rows cannot be counted");
        return;
    }
    gRawSeconds[engine] = double(ns) / 1e9 / double(state.iterations());
    state.counters["employees"] = kEmployees;
}

void BM_PrsSicilKayit(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = openEngine(state, engine);
    if (!cn)
        return;
    std::vector<MdlPersonel::SicilKart> cards;
    cards.reserve(size_t(kEmployees));
    benchsupport::PeakWatch peak;
    qint64 ns = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        cards.clear();
        for (int i = 0; i < kEmployees; ++i)
            cards.push_back(kart(engine, i));
        if (!empty(cn)) {
            state.SkipWithError("the rows of the last run stay");
            return;
        }
        QString why;
        t.start();
        for (MdlPersonel::SicilKart &k : cards)
            if (MdlPersonel::prSave_int(k, cn, &why) != 0) {
                state.SkipWithError(qPrintable(why));
                return;
            }
        ns += t.nsecsElapsed();
    }
    peak.count(state);
    state.counters["employees"] = kEmployees;
    double rows = 0, wages = 0;
    if (!counts(cn, &rows, &wages)) {
        state.SkipWithError("the saved rows cannot be counted");
        return;
    }
    if (!benchsupport::sameFigures(state, rows, gRawRows[engine], "the rows saved") ||
        !benchsupport::sameFigures(state, wages, gRawWages[engine], "the monthly wages"))
        return;
    benchsupport::countRatio(state, ns, gRawSeconds[engine]);
}

}  // namespace

BENCHMARK(BM_PrsSicilKayitRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PrsSicilKayit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    return benchsupport::run<QCoreApplication>(argc, argv, [] {
        for (auto &c : gCn)
            c.reset();
    });
}
