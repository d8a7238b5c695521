// The e-ledger exchange with the ledger-declaration service, against a
// stand-in of the service on 127.0.0.1, in one run:
//
// BM_DftrBynUpload/<engine>: "Bilgi Gönder (upload)" of QUXOR_BENCH_DFTRBYN_UP
// never-uploaded expense documents of one line (default 5,000) through the
// client, from the token chain to the last document marked with its ids.
// BM_DftrBynUploadRaw: the same create bodies (built untimed by the same
// mapping) POSTed one by one on a plain socket, each reply read whole.
//
// BM_DftrBynDownloadWriter/<engine>: the download writer of as many found
// records (a header, one line, the counterparty card of one of 500 numbers)
// into the year's tables. BM_DftrBynDownloadWriterRaw: raw inserts of the
// same headers and lines (and one card a number) in one transaction through
// the engine's library with prepared statements.
//
// Arg 0 SQLite, 1 PostgreSQL; "ratio" is the time over the raw time of the
// same engine. Run by hand: build/bench/dftrbyn/quxor_bench_dftrbyn_service
#include "bench/support/BenchSupport.h"

#include "common/data/DbStatements.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "isl/ortak/core/clsDftrByn.h"
#include "testing/fakes/FakeDefterBeyanService.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QUrl>
#include <QtNetwork/QTcpSocket>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Serves as the number of seeded documents, of uploaded bodies and of found records. It is also
// the highest seeded key, which the count queries use to tell seeded rows from downloaded ones.
const int kDocs = benchsupport::envCount("QUXOR_BENCH_DFTRBYN_UP", 5000);

// For each engine: 0 is not tried yet, 1 is ready, 2 is failed or still being set up.
int gState[2];
qx::DbConnectionPtr gCn[2];
QString gPath[2];
// The first index is 0 for the upload pair and 1 for the download pair. The raw benchmarks write
// here, and timedClient reads the entry that its parameter which selects.
double gRaw[2][2];  // [benchmark][engine] seconds a run
// Documents handled by the raw side, under the same two indexes; timedClient compares its own
// count with them.
double gRawFigure[2][2];
std::unique_ptr<quxor::testing::FakeDefterBeyanService> gFake;

QString u8(const char *s) { return QString::fromUtf8(s); }

quxor::testing::FakeDefterBeyanService *fake()
{
    if (!gFake) {
        gFake = std::make_unique<quxor::testing::FakeDefterBeyanService>();
        if (!gFake->start()) {
            gFake.reset();
            return nullptr;
        }
        // The id "d-2024" comes back in the token text that BM_DftrBynUploadRaw sends.
        gFake->setDefterler({{"d-2024", "is", "2024-01-01", true, false}});
    }
    return gFake.get();
}

// Runs the set-up once per engine. State 2 is set first, so whichever step fails, later calls
// return false at once instead of seeding a half-filled year again.
bool prepareEngine(int engine)
{
    if (gState[engine])
        return gState[engine] == 1;
    gState[engine] = 2;
    if (!fake())
        return false;
    const qx::DbConnectionPtr cn = benchsupport::openYear(engine, QStringLiteral("qxdftsrv"), QStringLiteral("DFTS"), 2);
    if (!cn)
        return false;
    qx::DbStatus st;
    // The two name lists are matched by position with the values pushed in the loop below.
    // fld_02_idæ is not among them; the upload's count query looks for documents where it has been
    // filled.
    const QStringList mac = {u8("fld_00_refæ"), u8("fld_02_belgeTarihiæ"), u8("fld_02_kayitTarihiæ"), u8("fld_02_giderBelgeTuruKoduæ"),
                             u8("fld_02_belgeSeriNoæ"), u8("fld_02_belgeSiraNoæ"), u8("fld_02_tcknVknæ"), u8("fld_02_adæ"),
                             u8("fld_02_belgeTutariæ"), u8("fld_02_deletedæ")};
    const QStringList dac = {u8("fld_00_refæ"), u8("fld_01_refæ"), u8("fld_02_alisTuruKoduæ"), u8("fld_02_giderKayitTuruKoduæ"),
                             u8("fld_02_tutaræ"), u8("fld_02_kdvOraniæ"), u8("fld_02_kdvæ"), u8("fld_02_kdvsizIslemæ"),
                             u8("fld_02_aciklamaæ"), u8("fld_02_deletedæ")};
    std::vector<QVariantList> docs, lines;
    for (int i = 0; i < kDocs; ++i) {
        // 2024 is a leap year, so i % 366 covers it exactly: i = 0 is 1 January, i = 365 is 31
        // December and i = 366 is 1 January again. No document falls outside the year opened here.
        const double day = qx::dayNumber(QDate(2024, 1, 1).addDays(i % 366));
        const double amount = 100.0 + i % 997;
        // Worked for i = 1000: the amount is 100 + 3 = 103, the line's fld_02_kdvæ is 20.6 and the
        // document total is 123.6, so head and line agree. Head and line share the key i + 1,
        // which gives one line to a document.
        docs.push_back({i + 1, day, day, QStringLiteral("1"), QStringLiteral("A"), QString::number(i + 1), QStringLiteral("1234567890"),
                        QStringLiteral("Tedarikçi %1").arg(i % 500), amount * 1.2, 0});
        lines.push_back({i + 1, i + 1, QStringLiteral("1"), QStringLiteral("3"), amount, 20, amount * 0.2, 0, QStringLiteral("Satır"), 0});
    }
    // The keys were given explicitly, so the counters are moved past them before finish; with
    // 5,000 documents they go to 5,001.
    bool ok = DbStatements::insertRows(cn, u8("tbl_isl_giderMacæ"), mac, docs, &st) &&
              DbStatements::insertRows(cn, u8("tbl_isl_giderDacæ"), dac, lines, &st) &&
              // Rows the download adds take the numbers after these.
              cn->seedCounter(u8("tbl_isl_giderMacæ"), kDocs + 1, &st) && cn->seedCounter(u8("tbl_isl_giderDacæ"), kDocs + 1, &st) &&
              benchsupport::finish(cn, engine);
    // The common database's endpoint table points at the stand-in.
    const qx::DbConnectionPtr common = mdlQuxorDB::puCn_ado(2);
    QList<QPair<QString, QString>> urls = quxor::testing::FakeDefterBeyanService::paths();
    urls.append({QStringLiteral("urlBaseReal"), gFake->baseReal()});
    // Once one update fails, or when the common connection is null, ok stays false and the
    // remaining updates are skipped.
    for (const auto &[key, url] : urls)
        ok = ok && common && common->exec(u8("UPDATE tbl_master_webAddressæ SET fld_00_urlæ = ? WHERE fld_00_keyæ = ?"), {url, key}, &st);
    if (!ok) {
        std::fprintf(stderr, "set-up: %s\n", qPrintable(st.message));
        return false;
    }
    mdlQuxorDB::puYilSet(2024);
    // Stored only after the whole set-up has worked, with state 1 as the last step.
    gCn[engine] = cn;
    gPath[engine] = cn->path();
    gState[engine] = 1;
    return true;
}

// Declared ahead because timedClient calls it before its definition.
void initClient(clsDftrByn &c, const qx::DbConnectionPtr &cn);

// The engine's year for a benchmark of the pair; null once the state was told why not.
qx::DbConnectionPtr yearOf(benchmark::State &state, int engine)
{
    return benchsupport::openCurrent(state, prepareEngine(engine), engine, gPath[engine]);
}

// The measured side: the client's action timed from its creation to its
// release, then the rows it left counted; false once the state was told.
bool timedClient(benchmark::State &state, const qx::DbConnectionPtr &cn, int which, int engine,
                 const std::function<bool(clsDftrByn &)> &action, const QString &countSql)
{
    benchsupport::PeakWatch peak;
    qint64 ns = 0;
    double figure = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        {
            // The client lives in a block of its own, so its destructor has finished before the
            // elapsed time is read.
            clsDftrByn c;
            initClient(c, cn);
            // Two ways to fail: the action says so, or the client has collected errors. The
            // upload's action returns true regardless, so for it the error count is the check that
            // matters.
            if (!action(c) || c.errorCount() > 0) {
                state.SkipWithError(qPrintable(c.errorList().join(u'\n')));
                return false;
            }
        }
        ns += t.nsecsElapsed();
        qx::DbStatus st;
        QVariant v;
        // countSql must hold exactly one placeholder, which gets kDocs. The query runs after ns
        // was taken, so it does not enter the ratio.
        if (!DbStatements::scalar(cn, countSql, {kDocs}, &v, &st)) {
            state.SkipWithError(qPrintable(st.message));
            return false;
        }
        figure = v.toDouble();
    }
    peak.count(state);
    state.counters["docs"] = figure;
    // The raw benchmark of the same pair and engine has to have run before, as this compares with
    // the count it left. On a difference no ratio is reported.
    if (!benchsupport::sameFigures(state, figure, gRawFigure[which][engine], "docs"))
        return false;
    benchsupport::countRatio(state, ns, gRaw[which][engine]);
    return true;
}

// Shared by the timed client and by the one that builds the raw bodies, so both work with the same
// settings and connections.
void initClient(clsDftrByn &c, const qx::DbConnectionPtr &cn)
{
    c.setModulTip(2);
    c.puInit(QStringLiteral("KEY"), QStringLiteral("SECRET"), QStringLiteral("1234567890"), QStringLiteral("1234567890"));
    c.puSetConnections(cn, mdlQuxorDB::puCn_ado(2), mdlQuxorDB::puCn_ado(4), nullptr);
}

// One POST on a socket of its own, as a client without a connection pool
// sends it; true when a 2xx reply with a body came back whole.
bool rawPost(const QUrl &url, const QByteArray &token, const QByteArray &body)
{
    // A new socket for each call means that every document pays for its own connection.
    QTcpSocket s;
    s.connectToHost(url.host(), quint16(url.port()));
    if (!s.waitForConnected(5000))
        return false;
    // The length is taken from the encoded bytes, not from characters: a letter such as ı counts
    // as two in UTF-8. With a smaller number the service would cut the JSON short.
    s.write("POST " + url.path().toUtf8() + " HTTP/1.1\r\nHost: " + url.host().toUtf8() + "\r\nToken: " + token +
            "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" +
            body);
    QByteArray reply;
    // The loop ends when the peer closes the connection, which the "Connection: close" header asks
    // for, or after five seconds without data. Without that header a server that keeps connections
    // open would cost the full wait on each document.
    while (s.waitForReadyRead(5000))
        reply += s.readAll();
    // Takes whatever is still buffered once the last wait has returned false.
    reply += s.readAll();
    return reply.startsWith("HTTP/1.1 2") && reply.contains("\"resultContainer\"");
}

// Sends the prepared bodies in sequence and leaves time and accepted count at index 0 for
// BM_DftrBynUpload.
void BM_DftrBynUploadRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = yearOf(state, engine);
    if (!cn)
        return;
    // The bodies the upload sends, built by the same mapping, untimed.
    std::vector<QByteArray> bodies;
    {
        clsDftrByn c;
        initClient(c, cn);
        // Seeded keys start at 1, so this runs from 1 to kDocs inclusive; d = 7 gives the filter (
        // [fld_00_refæ] = 7 ). One failure ends the benchmark, since a missing body would make the
        // two sides unequal.
        for (int d = 1; d <= kDocs; ++d) {
            QString json;
            if (!c.puUploadBelge(1, 0, QStringLiteral("( [fld_00_refæ] = %1 )").arg(d), &json)) {
                state.SkipWithError(qPrintable(c.errorList().join(u'\n')));
                return;
            }
            bodies.push_back(json.toUtf8());
        }
    }
    const QUrl url(gFake->baseReal() + QStringLiteral("/gider/create"));
    qint64 ns = 0;
    double accepted = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        accepted = 0;
        // The bool adds 1 or 0, so a refused or incomplete post lowers the figure, and the
        // comparison in timedClient then shows it.
        for (const QByteArray &b : bodies)
            accepted += rawPost(url, "defter-d-2024", b);
        ns += t.nsecsElapsed();
    }
    // Average seconds per iteration: 2,000,000,000 ns over one iteration gives 2.0.
    gRaw[0][engine] = double(ns) / 1e9 / double(state.iterations());
    gRawFigure[0][engine] = accepted;
    state.counters["docs"] = accepted;
}

void BM_DftrBynUpload(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = yearOf(state, engine);
    if (!cn)
        return;
    // The keys are joined outside the timed part; three documents would give "1,2,3".
    QStringList refs;
    for (int d = 1; d <= kDocs; ++d)
        refs.append(QString::number(d));
    const QString all = refs.join(u',');
    (void)timedClient(
        state, cn, 0, engine,
        [&](clsDftrByn &c) {
            // Returning true here does not hide a failure: timedClient looks at errorCount()
            // afterwards, and the query below counts only seeded documents that now carry an id.
            c.puUpload(0, 1, all);
            return true;
        },
        u8("SELECT COUNT(*) FROM [tbl_isl_giderMacæ] WHERE [fld_02_idæ] IS NOT NULL AND [fld_00_refæ] <= ?"));
}

// The found records of the download, as find-by-id gives them.
std::vector<qx::formats::JsonObject> foundRecords(const QString &prefix)
{
    // Builds the same records for both sides except for the ids: prefix "R" gives R1 with line
    // RS1, and "W" gives W1 with line WS1.
    std::vector<qx::formats::JsonObject> out;
    out.reserve(size_t(kDocs));
    for (int i = 0; i < kDocs; ++i) {
        qx::formats::JsonObject o;
        o.setText(QStringLiteral("id"), prefix + QString::number(i + 1));
        o.setText(QStringLiteral("belgeTarihi"), QDate(2024, 1, 1).addDays(i % 366).toString(QStringLiteral("yyyy-MM-dd")));
        o.setText(QStringLiteral("kayitTarihi"), QDate(2024, 1, 1).addDays(i % 366).toString(QStringLiteral("yyyy-MM-dd")));
        o.setText(QStringLiteral("giderBelgeTuruKodu"), QStringLiteral("1"));
        o.setText(QStringLiteral("belgeSeriNo"), QStringLiteral("W"));
        o.setText(QStringLiteral("belgeSiraNo"), QString::number(i + 1));
        // i = 0 and i = 500 share the number 5000000000, and also the name "Web 0" set below, so a
        // number keeps one name throughout.
        o.setText(QStringLiteral("tcknVkn"), QString::number(5000000000LL + i % 500));
        o.setText(QStringLiteral("ad"), QStringLiteral("Web %1").arg(i % 500));
        o.setNumber(QStringLiteral("belgeTutari"), 120.0 + i % 997, 2);
        // lines and l work on the contents of o, so what is set on l is already part of o when it
        // is pushed; the raw writer reads it back through at(0).
        qx::formats::JsonObject lines = o.setArray(QStringLiteral("giderBelgeDetay"));
        qx::formats::JsonObject l = lines.appendObject();
        l.setText(QStringLiteral("id"), prefix + QStringLiteral("S") + QString::number(i + 1));
        l.setText(QStringLiteral("alisTuruKodu"), QStringLiteral("1"));
        l.setText(QStringLiteral("giderKayitTuruKodu"), QStringLiteral("3"));
        l.setNumber(QStringLiteral("tutar"), 100.0 + i % 997, 2);
        l.setText(QStringLiteral("aciklama"), QStringLiteral("Satır"));
        out.push_back(o);
    }
    return out;
}

// Writes one header and one line per record in a single transaction, then leaves time and count at
// index 1 for BM_DftrBynDownloadWriter.
void BM_DftrBynDownloadWriterRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = yearOf(state, engine);
    if (!cn)
        return;
    benchsupport::Raw raw(cn, engine);
    if (!raw.ok()) {
        state.SkipWithError(raw.error().c_str());
        return;
    }
    const std::vector<qx::formats::JsonObject> records = foundRecords(QStringLiteral("R"));
    // $10 fills three date columns from one value. SQLite numbers $-names by first appearance, so
    // new ones must appear in rising order for the bind indexes below to fit. RETURNING hands back
    // the key that the line needs.
    const char *head = "INSERT INTO \"tbl_isl_giderMacæ\" (\"fld_02_idæ\", \"fld_02_belgeTarihiæ\", \"fld_02_kayitTarihiæ\", "
                       "\"fld_02_giderBelgeTuruKoduæ\", \"fld_02_belgeSeriNoæ\", \"fld_02_belgeSiraNoæ\", \"fld_02_tcknVknæ\", \"fld_02_adæ\", "
                       "\"fld_02_belgeTutariæ\", \"fld_00_uploadDateæ\", \"fld_00_updateDateæ\", \"fld_00_createDateæ\") "
                       "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $10, $10) RETURNING \"fld_00_refæ\"";
    const char *line = "INSERT INTO \"tbl_isl_giderDacæ\" (\"fld_02_idæ\", \"fld_01_refæ\", \"fld_02_alisTuruKoduæ\", "
                       "\"fld_02_giderKayitTuruKoduæ\", \"fld_02_tutaræ\", \"fld_02_kdvOraniæ\", \"fld_02_aciklamaæ\", \"fld_00_uploadDateæ\", "
                       "\"fld_00_updateDateæ\") VALUES ($1, $2, $3, $4, $5, 0, $6, $7, $7)";
    qint64 ns = 0;
    double written = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        written = 0;
        const double now = qx::dayNumber(QDateTime::currentDateTime());
        // Returns a std::string of its own, so the pointers bound later do not depend on a
        // temporary QString.
        const auto text = [](const qx::formats::JsonObject &o, const char *m) { return o.text(QString::fromLatin1(m)).toStdString(); };
        if (!raw.exec("BEGIN")) {
            state.SkipWithError(raw.error().c_str());
            return;
        }
        if (sqlite3 *db = raw.sqlite()) {
            sqlite3_stmt *h = nullptr, *l = nullptr;
            std::string hs(head), ls(line);
            sqlite3_prepare_v2(db, hs.c_str(), -1, &h, nullptr);
            sqlite3_prepare_v2(db, ls.c_str(), -1, &l, nullptr);
            for (const qx::formats::JsonObject &r : records) {
                // foundRecords puts exactly one line in the array, so element 0 is the whole
                // detail.
                const qx::formats::JsonObject d = r.at(QStringLiteral("giderBelgeDetay")).at(0);
                // v[0] is parameter 1, and v[1] to v[5] become parameters 4 to 8 through 3 + k,
                // because the two dates sit at 2 and 3. Keep this order in step with the column
                // list of head.
                const std::string v[] = {text(r, "id"), text(r, "giderBelgeTuruKodu"), text(r, "belgeSeriNo"), text(r, "belgeSiraNo"),
                                         text(r, "tcknVkn"), text(r, "ad")};
                // One date is used for both columns, as foundRecords gives both members the same
                // day.
                const double day = qx::dayNumber(QDate::fromString(r.text(QStringLiteral("belgeTarihi")), QStringLiteral("yyyy-MM-dd")));
                sqlite3_bind_text(h, 1, v[0].c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(h, 2, day);
                sqlite3_bind_double(h, 3, day);
                for (int k = 1; k < 6; ++k)
                    sqlite3_bind_text(h, 3 + k, v[k].c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(h, 9, r.value(QStringLiteral("belgeTutari")).toDouble());
                sqlite3_bind_double(h, 10, now);
                // An insert with RETURNING answers with a row when it succeeds. The new key is
                // read before the reset, which discards that row.
                if (sqlite3_step(h) != SQLITE_ROW)
                    break;
                const sqlite3_int64 ref = sqlite3_column_int64(h, 0);
                sqlite3_reset(h);
                // The texts go to parameters 1, 3, 4 and 6; the key, the amount and the time take
                // 2, 5 and 7.
                const std::string lv[] = {text(d, "id"), text(d, "alisTuruKodu"), text(d, "giderKayitTuruKodu"), text(d, "aciklama")};
                sqlite3_bind_text(l, 1, lv[0].c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int64(l, 2, ref);
                sqlite3_bind_text(l, 3, lv[1].c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(l, 4, lv[2].c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(l, 5, d.value(QStringLiteral("tutar")).toDouble());
                sqlite3_bind_text(l, 6, lv[3].c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(l, 7, now);
                if (sqlite3_step(l) != SQLITE_DONE)
                    break;
                sqlite3_reset(l);
                ++written;
            }
            sqlite3_finalize(h);
            sqlite3_finalize(l);
        } else {
            PGconn *pq = raw.pq();
            // The results are dropped unread; a statement that failed to prepare makes its first
            // PQexecPrepared fail instead. The counts 10 and 7 are the distinct placeholders, not
            // the columns.
            PQclear(PQprepare(pq, "h", head, 10, nullptr));
            PQclear(PQprepare(pq, "l", line, 7, nullptr));
            const std::string nowText = std::to_string(now);
            for (const qx::formats::JsonObject &r : records) {
                const qx::formats::JsonObject d = r.at(QStringLiteral("giderBelgeDetay")).at(0);
                const std::string day = std::to_string(
                    qx::dayNumber(QDate::fromString(r.text(QStringLiteral("belgeTarihi")), QStringLiteral("yyyy-MM-dd"))));
                // Here the dates are part of the array, so v[k] is simply parameter $k+1. The
                // strings must stay alive until PQexecPrepared returns, as hp holds only pointers
                // to them.
                const std::string v[] = {text(r, "id"), day, day, text(r, "giderBelgeTuruKodu"), text(r, "belgeSeriNo"),
                                         text(r, "belgeSiraNo"), text(r, "tcknVkn"), text(r, "ad"),
                                         std::to_string(r.value(QStringLiteral("belgeTutari")).toDouble()), nowText};
                const char *hp[10];
                for (int k = 0; k < 10; ++k)
                    hp[k] = v[k].c_str();
                PGresult *hr = PQexecPrepared(pq, "h", 10, hp, nullptr, nullptr, 0);
                if (PQresultStatus(hr) != PGRES_TUPLES_OK) {
                    std::fprintf(stderr, "raw: %s\n", PQresultErrorMessage(hr));
                    PQclear(hr);
                    break;
                }
                // Copied out before PQclear frees the result it lies in.
                const std::string ref = PQgetvalue(hr, 0, 0);
                PQclear(hr);
                const std::string lv[] = {text(d, "id"), ref, text(d, "alisTuruKodu"), text(d, "giderKayitTuruKodu"),
                                          std::to_string(d.value(QStringLiteral("tutar")).toDouble()), text(d, "aciklama"), nowText};
                const char *lp[7];
                for (int k = 0; k < 7; ++k)
                    lp[k] = lv[k].c_str();
                PGresult *lr = PQexecPrepared(pq, "l", 7, lp, nullptr, nullptr, 0);
                // The line has no RETURNING, so success is PGRES_COMMAND_OK, where the head gives
                // PGRES_TUPLES_OK.
                const bool ok = PQresultStatus(lr) == PGRES_COMMAND_OK;
                PQclear(lr);
                if (!ok)
                    break;
                ++written;
            }
            // Frees the names in this session, so the next iteration can prepare "h" and "l"
            // again.
            PQclear(PQexec(pq, "DEALLOCATE h"));
            PQclear(PQexec(pq, "DEALLOCATE l"));
        }
        if (!raw.exec("COMMIT")) {
            state.SkipWithError(raw.error().c_str());
            return;
        }
        ns += t.nsecsElapsed();
        // The next run writes the same rows again.
        state.PauseTiming();
        // Seeded keys end at kDocs, so with 5,000 documents rows from 5,001 on are removed and the
        // seeded ones stay. It also keeps the raw rows out of the count made by
        // BM_DftrBynDownloadWriter, which looks at the same key range.
        const std::string past = std::to_string(kDocs);
        if (!raw.exec("DELETE FROM \"tbl_isl_giderDacæ\" WHERE \"fld_00_refæ\" > " + past) ||
            !raw.exec("DELETE FROM \"tbl_isl_giderMacæ\" WHERE \"fld_00_refæ\" > " + past)) {
            state.SkipWithError(raw.error().c_str());
            return;
        }
        state.ResumeTiming();
    }
    gRaw[1][engine] = double(ns) / 1e9 / double(state.iterations());
    gRawFigure[1][engine] = written;
    state.counters["docs"] = written;
}

void BM_DftrBynDownloadWriter(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = yearOf(state, engine);
    if (!cn)
        return;
    // Built before the timing starts, so the clock covers the client and its writes but not the
    // making of the records.
    const std::vector<qx::formats::JsonObject> records = foundRecords(QStringLiteral("W"));
    (void)timedClient(
        state, cn, 1, engine,
        [&](clsDftrByn &c) {
            // Stops at the first record that belgeYaz refuses, and timedClient then reports the
            // client's error list.
            for (const qx::formats::JsonObject &r : records)
                if (!c.belgeYaz(0, r))
                    return false;
            return true;
        },
        u8("SELECT COUNT(*) FROM [tbl_isl_giderDacæ] WHERE [fld_00_refæ] > ?"));
}

}  // namespace

// The raw half of each pair is registered first, since timedClient reads what it left. One
// iteration also keeps the counts right: rows written by the client are not removed, so a second
// pass of the download writer would be counted on top of the first.
BENCHMARK(BM_DftrBynUploadRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DftrBynUpload)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DftrBynDownloadWriterRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DftrBynDownloadWriter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    return benchsupport::run<QCoreApplication>(argc, argv, [] {
        for (auto &c : gCn)
            c.reset();
        gFake.reset();
    });
}
