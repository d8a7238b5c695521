// The stages window's collection ("Tahsil Edilecek", Tamam) of 2,000
// obligations one after another: each completion one unit over the tax file
// and the cash year's current account (the obligation row, the accrual's
// counterpart, the money movement with its cash twin), through
// MdlOto::islemYaz as the window calls it, against raw statements of the
// same rows in the same units, in one run.
//
// BM_OtoCollectionRaw/<engine>: per obligation one transaction on the
// engine's own library: the counterpart, the cash twin and the money
// movement inserted, the obligation row updated with their ids (sqlite3
// prepared statements on the tax file with the current-account file
// attached; libpq prepared statements on the tax schema, the unit's
// BEGIN … COMMIT sent in one pipeline, one round trip). The keys are taken
// from one MAX read of each table before the first obligation. No plan:
// inserts by key and an update by the obligation's key.
// BM_OtoCollection/<engine>: the card's values made into the stage-3 work
// (MdlOto::Islem_Tamam) from the row the grid holds, then MdlOto::islemYaz.
// A new posting makes no log copy (the log file is in the unit, unwritten).
//
// Data: QUXOR_BENCH_OTO_COLLECT clients (default 2,000), one declared and
// accrued March obligation each; the collections are undone untimed before
// each side. Arg 0 SQLite, 1 PostgreSQL; "ratio" is the time over the raw
// time of the same engine measured just before; both sides give the same
// movement and cash totals and collected rows.
// Run by hand: build/bench/oto/quxor_bench_oto_collection
#include "bench/support/BenchSupport.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/services/ServiceDb.h"
#include "oto/core/OtoCari.h"
#include "oto/core/OtoVergiTakip.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QElapsedTimer>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

const int kClients = benchsupport::envCount("QUXOR_BENCH_OTO_COLLECT", 2000);
const QDate kDay(2024, 4, 15);
const char *const kText = "01.03.2024-31.03.2024 Katma Değer Tahsilatı";

int gState[2];
qx::DbConnectionPtr gCn[2];
QString gPath[2];
double gRaw[2], gRawSum[2];

QString clientCode(int i) { return QStringLiteral("M%1").arg(i, 5, 10, QLatin1Char('0')); }
double declared(int i) { return 100.0 + i % 97; }

bool prepareEngine(int engine)
{
    if (gState[engine])
        return gState[engine] == 1;
    gState[engine] = 2;
    const qx::DbConnectionPtr cn = benchsupport::openYear(engine, QStringLiteral("qxotovrg"), QStringLiteral("OTOV"), 6);
    if (!cn)
        return false;
    QList<QVariantList> clients, rows;
    for (int i = 0; i < kClients; ++i) {
        clients.append({clientCode(i), QStringLiteral("Müşteri %1 Ltd. Şti.").arg(i)});
        rows.append({clientCode(i), QStringLiteral("KDV"), 3, -1, -1, -1, -1, 0, declared(i), 18.55, 0.0});
    }
    qx::DbStatus st;
    if (!cn->exec(QStringLiteral("INSERT INTO Vergi_Turleri ( Kodu, [Adı], Tipi ) VALUES ( 'KDV', 'Katma Değer', 1 )"), {}, &st) ||
        !cn->insertRows(QStringLiteral("INSERT INTO Mukellef ( [Mükellef Kodu], [Soyadı (Ünvanı)] ) VALUES ( ?, ? )"), clients, &st) ||
        !cn->insertRows(QStringLiteral("INSERT INTO Vergi_Hareketleri ( [Mükellef Kodu], [Vergi Kodu], Ay, ISIslem, ISTahsilat_Odeme, "
                                       "ISBeyan, ISTahakkuk, ISTahsilat, [Beyan Tutar], [Beyan Tutar 1047], [Tahsilat Tutar Fark] ) "
                                       "VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? )"),
                        rows, &st) ||
        !benchsupport::finish(cn, engine)) {
        std::fprintf(stderr, "oto collection bench: %s\n", qPrintable(st.message));
        return false;
    }
    // The cash year's current account and its log, made as the program makes them.
    if (!mdlQuxorDB::puCn_ado(7) || !mdlQuxorDB::puCn_ado(8)) {
        std::fprintf(stderr, "oto collection bench: the cash year's files do not open\n");
        return false;
    }
    MdlOto::bindLogSave();
    gCn[engine] = cn;
    gPath[engine] = cn->path();
    gState[engine] = 1;
    return true;
}

// The office year made current with its cash year's files, every collection undone.
qx::DbConnectionPtr officeYear(benchmark::State &state, int engine)
{
    const qx::DbConnectionPtr cn = benchsupport::openCurrent(state, prepareEngine(engine), engine, gPath[engine], &gCn[engine]);
    if (!cn)
        return cn;
    const qx::DbConnectionPtr cari = mdlQuxorDB::puCn_ado(7);
    QString error;
    if (!cari || !ServiceDb::exec(cari, QStringLiteral("DELETE FROM Cari_Hareket"), {}, &error) ||
        !ServiceDb::exec(cari, QStringLiteral("DELETE FROM Kasa_Hareket"), {}, &error) ||
        !ServiceDb::exec(cn,
                         QStringLiteral("UPDATE Vergi_Hareketleri SET ISTahsilat = 0, [Tahsilat Tarihi] = NULL, [Tahsilat No] = '', "
                                        "[Tahsilat Açıklama] = '', [Tahsilat Tutar] = 0, [Tahsilat Tutar 1047] = 0, "
                                        "[Tahsilat Tutar 1048] = 0, [Tahsilat Cari Karşılık Id] = 0, [Tahsilat Cari Hareket Id] = 0"),
                         {}, &error)) {
        state.SkipWithError(qPrintable(QStringLiteral("the collections were not undone: ") + error));
        return {};
    }
    return cn;
}

// The movements' and cash totals and the collected rows (rounded to cents),
// read after a side has run.
double figures(const qx::DbConnectionPtr &cn)
{
    const qx::DbConnectionPtr cari = mdlQuxorDB::puCn_ado(7);
    const auto value = [](const qx::DbConnectionPtr &c, const QString &sql) { return ServiceDb::value(c, sql).toDouble(); };
    return std::round(100 * (value(cari, QStringLiteral("SELECT SUM(Tutar) FROM Cari_Hareket")) +
                             value(cari, QStringLiteral("SELECT SUM(Tutar) FROM Kasa_Hareket")))) /
               100 +
           1000 * value(cari, QStringLiteral("SELECT COUNT(*) FROM Cari_Hareket C JOIN Kasa_Hareket K ON K.RowID = C.KasaRowId")) +
           1000000 * value(cn, QStringLiteral("SELECT COUNT(*) FROM Vergi_Hareketleri WHERE ISTahsilat <> 0 AND "
                                              "[Tahsilat Cari Karşılık Id] <> 0 AND [Tahsilat Cari Hareket Id] <> 0"));
}

// One obligation's writes as text parameters, in the statements' order.
struct RawRow {
    std::string code, no, base, money, accrued;
    std::string counterId, cashId, moneyId;
};

const char *const kCariSql =
    "INSERT INTO %1\"Cari_Hareket\" (\"Mükellef Kodu\", \"Tarih\", \"Evrak No\", \"Açıklama\", \"Tipi\", \"BA\", \"Tutar\", "
    "\"Özel Kod 1\", \"Özel Kod 2\", \"Özel Kod 3\", \"KasaRowId\", \"Karşılık\", \"Otomatik\", \"RowID\") "
    "VALUES ($1, $2, $3, $4, $5, $6, $7, '03. Ay', '', '', $8, $9, 3, $10)";
const char *const kKasaSql =
    "INSERT INTO %1\"Kasa_Hareket\" (\"Mükellef Kodu\", \"Vergi Kodu\", \"Tipi\", \"Tarih\", \"Evrak No\", \"Açıklama\", \"BA\", "
    "\"Tutar\", \"Özel Kod 1\", \"Özel Kod 2\", \"Özel Kod 3\", \"Otomatik\", \"RowID\") "
    "VALUES ($1, 'KDV', 2, $2, $3, $4, 0, $5, '03. Ay', '', '', 0, $6)";
const char *const kRowSql =
    "UPDATE \"Vergi_Hareketleri\" SET \"ISTahsilat\" = -1, \"Tahsilat Tarihi\" = $2, \"Tahsilat No\" = $3, "
    "\"Tahsilat Açıklama\" = '', \"Tahsilat Tutar\" = $4, \"Tahsilat Tutar 1047\" = 18.55, \"Tahsilat Tutar 1048\" = 0, "
    "\"Tahsilat Tutar Fark\" = 0, \"Tahsilat Cari Karşılık Id\" = $5, \"Tahsilat Cari Hareket Id\" = $6 "
    "WHERE \"Vergi Kodu\" = 'KDV' AND \"Mükellef Kodu\" = $1 AND \"Ay\" = 3";

// SQLite numbers its parameters "?N", PostgreSQL "$N".
std::string withSchema(const char *sql, const std::string &qualifier, bool sqlite = false)
{
    QString s = QString::fromUtf8(sql).replace(QStringLiteral("%1"), QString::fromStdString(qualifier));
    if (sqlite)
        s.replace(u'$', u'?');
    return s.toStdString();
}

std::string num(double v) { return QByteArray::number(v, 'f', 2).toStdString(); }

struct SqliteSide {
    sqlite3 *db;
    sqlite3_stmt *st[3] = {};
    ~SqliteSide()
    {
        for (sqlite3_stmt *s : st)
            sqlite3_finalize(s);
    }
    bool prepare(const std::string &qualifier)
    {
        const std::string sql[3] = {withSchema(kCariSql, qualifier, true), withSchema(kKasaSql, qualifier, true),
                                    withSchema(kRowSql, "", true)};
        for (int i = 0; i < 3; ++i)
            if (sqlite3_prepare_v2(db, sql[i].c_str(), -1, &st[i], nullptr) != SQLITE_OK)
                return false;
        return true;
    }
    static void bind(sqlite3_stmt *s, std::initializer_list<const std::string *> texts)
    {
        int n = 0;
        for (const std::string *t : texts)
            sqlite3_bind_text(s, ++n, t->c_str(), int(t->size()), SQLITE_STATIC);
    }
    static bool step(sqlite3_stmt *s)
    {
        const bool ok = sqlite3_step(s) == SQLITE_DONE;
        sqlite3_reset(s);
        return ok;
    }
};

void BM_OtoCollectionRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = officeYear(state, engine);
    if (!cn)
        return;
    const qx::DbConnectionPtr cari = mdlQuxorDB::puCn_ado(7);
    benchsupport::Raw raw(cn, engine);
    if (!raw.ok()) {
        state.SkipWithError(raw.error().c_str());
        return;
    }
    const std::string qualifier = raw.pg() ? '"' + cari->schema().toStdString() + "\"." : std::string("c.");
    SqliteSide lite{raw.sqlite()};
    if (!raw.pg()) {
        const QByteArray attach = "ATTACH DATABASE '" + cari->path().replace(u'\'', QStringLiteral("''")).toUtf8() + "' AS c";
        if (!raw.exec(attach.toStdString()) || !lite.prepare(qualifier)) {
            state.SkipWithError(("the raw statements do not prepare: " + raw.error() + sqlite3_errmsg(raw.sqlite())).c_str());
            return;
        }
    } else {
        const std::string sql[3] = {withSchema(kCariSql, qualifier), withSchema(kKasaSql, qualifier), withSchema(kRowSql, "")};
        for (int i = 0; i < 3; ++i) {
            PGresult *r = PQprepare(raw.pq(), ("s" + std::to_string(i)).c_str(), sql[i].c_str(), 0, nullptr);
            const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
            PQclear(r);
            if (!ok) {
                state.SkipWithError(PQerrorMessage(raw.pq()));
                return;
            }
        }
    }
    const std::string day = std::to_string(qint64(qx::dayNumber(kDay))), text = kText, counterType = "2", moneyType = "4",
                      debit = "0", credit = "1", zero = "0", accrual = "3", cash = "2";
    qint64 ns = 0;
    QElapsedTimer t;
    bool ok = true;
    for (auto _ : state) {
        t.start();
        qint64 cariId = qint64(raw.scalar(withSchema("SELECT MAX(\"RowID\") FROM %1\"Cari_Hareket\"", qualifier)));
        qint64 kasaId = qint64(raw.scalar(withSchema("SELECT MAX(\"RowID\") FROM %1\"Kasa_Hareket\"", qualifier)));
        for (int i = 0; ok && i < kClients; ++i) {
            RawRow w;
            w.code = clientCode(i).toStdString();
            w.no = "T-" + std::to_string(i);
            w.base = num(declared(i));
            w.money = num(declared(i) + 18.55);
            w.accrued = w.money;
            w.counterId = std::to_string(++cariId);
            w.cashId = std::to_string(++kasaId);
            w.moneyId = std::to_string(++cariId);
            if (!raw.pg()) {
                ok = raw.exec("BEGIN IMMEDIATE");
                SqliteSide::bind(lite.st[0], {&w.code, &day, &w.no, &text, &counterType, &debit, &w.accrued, &zero, &accrual, &w.counterId});
                ok = ok && SqliteSide::step(lite.st[0]);
                SqliteSide::bind(lite.st[1], {&w.code, &day, &w.no, &text, &w.money, &w.cashId});
                ok = ok && SqliteSide::step(lite.st[1]);
                SqliteSide::bind(lite.st[0], {&w.code, &day, &w.no, &text, &moneyType, &credit, &w.money, &w.cashId, &cash, &w.moneyId});
                ok = ok && SqliteSide::step(lite.st[0]);
                SqliteSide::bind(lite.st[2], {&w.code, &day, &w.no, &w.base, &w.counterId, &w.moneyId});
                ok = ok && SqliteSide::step(lite.st[2]) && raw.exec("COMMIT");
                continue;
            }
            // The unit in one round trip: BEGIN, the three inserts, the update, COMMIT.
            PGconn *pg = raw.pq();
            const auto send = [&](const char *name, std::initializer_list<const std::string *> texts) {
                std::vector<const char *> v;
                for (const std::string *s : texts)
                    v.push_back(s->c_str());
                return PQsendQueryPrepared(pg, name, int(v.size()), v.data(), nullptr, nullptr, 0) == 1;
            };
            bool sent = PQenterPipelineMode(pg) == 1 && PQsendQueryParams(pg, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1 &&
                        send("s0", {&w.code, &day, &w.no, &text, &counterType, &debit, &w.accrued, &zero, &accrual, &w.counterId}) &&
                        send("s1", {&w.code, &day, &w.no, &text, &w.money, &w.cashId}) &&
                        send("s0", {&w.code, &day, &w.no, &text, &moneyType, &credit, &w.money, &w.cashId, &cash, &w.moneyId}) &&
                        send("s2", {&w.code, &day, &w.no, &w.base, &w.counterId, &w.moneyId}) &&
                        PQsendQueryParams(pg, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1 && PQpipelineSync(pg) == 1;
            ok = sent;
            for (int k = 0; sent && k < 6; ++k)
                while (PGresult *r = PQgetResult(pg)) {
                    if (PQresultStatus(r) != PGRES_COMMAND_OK)
                        ok = false;
                    PQclear(r);
                }
            while (sent) {
                PGresult *r = PQgetResult(pg);
                const bool sync = !r || PQresultStatus(r) == PGRES_PIPELINE_SYNC;
                PQclear(r);
                if (sync)
                    break;
            }
            PQexitPipelineMode(pg);
        }
        ns += t.nsecsElapsed();
    }
    if (!ok) {
        state.SkipWithError(("the raw collection failed: " +
                             (raw.pg() ? std::string(PQerrorMessage(raw.pq())) : std::string(sqlite3_errmsg(raw.sqlite()))) + raw.error())
                                .c_str());
        return;
    }
    state.counters["obligations"] = kClients;
    gRaw[engine] = double(ns) / 1e9 / double(state.iterations());
    gRawSum[engine] = figures(cn);
}

void BM_OtoCollection(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = officeYear(state, engine);
    if (!cn)
        return;
    // The rows the grid holds, read before the user's first Tamam.
    QList<QVariantMap> rows;
    for (int i = 0; i < kClients; ++i) {
        QString error;
        rows << MdlOto::yukumlulukOku(QStringLiteral("KDV"), clientCode(i), 3, cn, &error);
        if (rows.back().isEmpty()) {
            state.SkipWithError(qPrintable(error));
            return;
        }
    }
    MdlOto::VergiTuru tax;
    tax.kodu = QStringLiteral("KDV");
    tax.adi = QStringLiteral("Katma Değer");
    const MdlOto::DonemMetni period{QStringLiteral("01.03.2024"), QStringLiteral("31.03.2024")};
    benchsupport::PeakWatch peak;
    qint64 ns = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        for (int i = 0; i < kClients; ++i) {
            const QHash<QString, QVariant> card{{QStringLiteral("Tarih"), QStringLiteral("15.04.2024")},
                                                {QStringLiteral("No"), QStringLiteral("T-%1").arg(i)},
                                                {QStringLiteral("Tahakkuk Tutar"), declared(i) + 18.55},
                                                {QStringLiteral("Tutar"), declared(i)},
                                                {QStringLiteral("1047 - Damga Vergisi"), 18.55},
                                                {QStringLiteral("Tahsilat Farkı"), 0.0},
                                                {QStringLiteral("Özel Kod 1"), QStringLiteral("03. Ay")}};
            QString error;
            if (!MdlOto::islemYaz(QStringLiteral("KDV"), clientCode(i), 3,
                                  MdlOto::Islem_Tamam(MdlOto::AsamaTah, rows[i], card, tax, period, kDay), &error)) {
                state.SkipWithError(qPrintable(QStringLiteral("the collection failed: ") + error));
                return;
            }
        }
        ns += t.nsecsElapsed();
    }
    peak.count(state);
    state.counters["obligations"] = kClients;
    if (!benchsupport::sameFigures(state, figures(cn), gRawSum[engine], "the movements, the cash and the collected rows"))
        return;
    benchsupport::countRatio(state, ns, gRaw[engine]);
}

}  // namespace

// An engine's two sides one after the other: the broker's cash year files
// are those of the office made last.
BENCHMARK(BM_OtoCollectionRaw)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OtoCollection)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OtoCollectionRaw)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OtoCollection)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    return benchsupport::run<QCoreApplication>(argc, argv, gCn);
}
