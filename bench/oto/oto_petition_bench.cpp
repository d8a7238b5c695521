// A petition printed for 2,000 ticked clients, from "Dilekçe Hazırla" to the
// prepared pages: the print run's work database (the petition, the clients
// copied, the view RPR_Dilekce) and the shipped template laid out with one
// RTF letter filled per row, against the engine laying out the same RTF
// letter 2,000 times from a plain list of the same values, in one run.
//
// BM_OtoPetitionRaw/<engine>: the report built in code over two user data
// sets, the letter and the 2,000 rows of the view's 26 fields read once
// before timing; timed: ReportEngine::prepare alone (2,000 pages).
// BM_OtoPetition/<engine>: MdlOto::dilekceVeritabani on the office's year
// file (the clients copied with IN of the 2,000 codes, the view made), the
// template Oto.Dilekce.qxr loaded and pointed at the work database, the
// pages prepared, the work file removed.
//
// Data: QUXOR_BENCH_OTO_PETITIONS clients (default 2,000), each with a tax
// office and a directorate; the letter holds eight placeholders. Arg 0
// SQLite, 1 PostgreSQL; "ratio" is the time over the raw time of the same
// engine measured just before; both sides sum the same figure (the lengths
// of every page's text). Run by hand: build/bench/oto/quxor_bench_oto_petition
#include "bench/support/BenchSupport.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/mdlDatabaseAdo.h"
#include "common/formats/RtfText.h"
#include "common/services/ServiceDb.h"
#include "oto/core/OtoDilekce.h"
#include "reports/engine/ReportEngine.h"
#include "reports/engine/ReportObjects.h"
#include "reports/engine/ReportTemplate.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtGui/QGuiApplication>
#include <QtGui/QTextDocument>

#include <benchmark/benchmark.h>

namespace {

const int kClients = benchsupport::envCount("QUXOR_BENCH_OTO_PETITIONS", 2000);

int gState[2];
qx::DbConnectionPtr gCn[2];
QString gPath[2];
double gRaw[2], gRawSum[2];
QByteArray gLetter;
QStringList gCodes;

QString templatePath() { return QStringLiteral(QUXOR_SOURCE_DIR "/data/reports/_otomasyon/_normal/Oto.Dilekce.qxr"); }

bool prepareEngine(int engine)
{
    if (gState[engine])
        return gState[engine] == 1;
    gState[engine] = 2;
    const qx::DbConnectionPtr cn = benchsupport::openYear(engine, QStringLiteral("qxotodlk"), QStringLiteral("OTOD"), 6);
    if (!cn)
        return false;
    QList<QVariantList> clients, offices, directorates;
    for (int i = 0; i < 20; ++i) {
        offices.append({QStringLiteral("0342%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Vergi Dairesi %1").arg(i)});
        directorates.append({QStringLiteral("34%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("SGK Müdürlüğü %1").arg(i)});
    }
    gCodes.clear();
    for (int i = 0; i < kClients; ++i) {
        const QString code = QStringLiteral("M%1").arg(i, 5, 10, QLatin1Char('0'));
        gCodes << code;
        clients.append({code, QStringLiteral("Müşteri %1 Ltd. Şti.").arg(i), i % 3 ? QVariant(QStringLiteral("Ad %1").arg(i)) : QVariant(),
                        QStringLiteral("Cumhuriyet Cad. No:%1").arg(i), QStringLiteral("Kadıköy / İstanbul"), offices[i % 20].value(0),
                        directorates[i % 20].value(0), QStringLiteral("%1").arg(1000000000 + i), QStringLiteral("%1").arg(2000000 + i)});
    }
    qx::DbStatus st;
    if (!cn->insertRows(QStringLiteral("INSERT INTO Vergi_Daireleri ( Kodu, [Adı] ) VALUES ( ?, ? )"), offices, &st) ||
        !cn->insertRows(QStringLiteral("INSERT INTO SSK_Mudurlukleri ( Kodu, [Adı] ) VALUES ( ?, ? )"), directorates, &st) ||
        !cn->insertRows(QStringLiteral("INSERT INTO Mukellef ( [Mükellef Kodu], [Soyadı (Ünvanı)], [Adı], [Adres], [İl İlçe], "
                                       "[Vergi Dairesi], [SSK Müdürlüğü], [Vergi Sicil No], [SSK Sicil No] ) VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ? )"),
                        clients, &st) ||
        !benchsupport::finish(cn, engine)) {
        std::fprintf(stderr, "oto petition bench: %s\n", qPrintable(st.message));
        return false;
    }
    QTextDocument letter;
    letter.setPlainText(QStringLiteral(
        "[MK.\"Vergi Daire Adı\"] VERGİ DAİRESİ MÜDÜRLÜĞÜNE\n\n"
        "[MK.\"Vergi Sicil No\"] vergi numaralı mükellefinizim. [MK.\"SSK Müdürlüğü Adı\"] nezdindeki [MK.\"SSK Sicil No\"] "
        "sicil numaralı işyerimize ait bildirgelerin tarafımıza gönderilmesini arz ederim.\n\n"
        "[Date]\n[MK.\"Soyadı (Ünvanı)\"] [MK.\"Adı\"]\n[MK.\"Adres\"]"));
    gLetter = RtfText::write(letter);
    gCn[engine] = cn;
    gPath[engine] = cn->path();
    gState[engine] = 1;
    return true;
}

qx::DbConnectionPtr officeYear(benchmark::State &state, int engine)
{
    return benchsupport::openCurrent(state, prepareEngine(engine), engine, gPath[engine], &gCn[engine]);
}

double pageSum(const qxr::PageList &pages)
{
    double sum = 0;
    for (int i = 0; i < pages.count(); ++i)
        sum += pages.pageText(i).size();
    return sum;
}

void BM_OtoPetitionRaw(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = officeYear(state, engine);
    if (!cn)
        return;
    // The same values as the view gives them, read once.
    QString work, error;
    if (!MdlOto::dilekceVeritabani(gLetter, gCodes, &work, &error, cn)) {
        state.SkipWithError(qPrintable(QStringLiteral("the work database: ") + error));
        return;
    }
    const qx::DbConnectionPtr tmp = mdlDatabaseAdo::DBCNOpen(work);
    const ServiceDb::Rows rows = ServiceDb::query(tmp, QStringLiteral("SELECT * FROM RPR_Dilekce ORDER BY [Mükellef Kodu]"));
    if (tmp)
        (void)mdlDatabaseAdo::DBCNClose(tmp);
    MdlOto::calismaVeritabaniSil(work);
    if (!rows.ok || rows.rows.size() != kClients) {
        state.SkipWithError(qPrintable(QStringLiteral("the view: ") + rows.error));
        return;
    }
    double sum = 0;
    qint64 ns = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        qxr::Report report;
        auto mk = std::make_unique<qxr::UserDataComponent>(QStringLiteral("MK"));
        mk->dataSet->setFieldNames(rows.columns);
        mk->dataSet->setRows(rows.rows);
        report.add(std::move(mk));
        auto file = std::make_unique<qxr::UserDataComponent>(QStringLiteral("Dilekce_File"));
        file->dataSet->setFieldNames({QStringLiteral("Dosya")});
        file->dataSet->setRows({{QString::fromLatin1(gLetter)}});
        report.add(std::move(file));
        qxr::ReportPage *page = report.addPage(QStringLiteral("PG01"));
        page->marginLeft = page->marginRight = page->marginTop = page->marginBottom = 20;
        auto *band = page->add(std::make_unique<qxr::ReportBand>(qxr::BandKind::MasterData, QStringLiteral("MD01")));
        band->height = 40;
        band->dataSetName = QStringLiteral("MK");
        band->startNewPage = true;
        auto *memo = band->add(std::make_unique<qxr::MemoView>(QStringLiteral("Dilekce")));
        memo->width = 642;
        memo->height = 40;
        memo->stretch = true;
        memo->rtf = true;
        memo->font = QFont(QStringLiteral("DejaVu Sans"), 11);
        memo->text = QStringLiteral("[Dilekce_File.\"Dosya\"]");
        qxr::PageList pages;
        t.start();
        const bool ok = qxr::ReportEngine::prepare(report, pages, &error);
        ns += t.nsecsElapsed();
        if (!ok || pages.count() != kClients) {
            state.SkipWithError(qPrintable(QStringLiteral("the raw layout: ") + error));
            return;
        }
        sum = pageSum(pages);
    }
    state.counters["petitions"] = kClients;
    gRaw[engine] = double(ns) / 1e9 / double(state.iterations());
    gRawSum[engine] = sum;
}

void BM_OtoPetition(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = officeYear(state, engine);
    if (!cn)
        return;
    benchsupport::PeakWatch peak;
    double sum = 0;
    qint64 ns = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        QString work, error;
        bool ok = MdlOto::dilekceVeritabani(gLetter, gCodes, &work, &error, cn);
        qxr::Report report;
        qxr::PageList pages;
        if (ok && (ok = qxr::ReportTemplate::load(report, templatePath(), &error))) {
            if (auto *db = dynamic_cast<qxr::DatabaseComponent *>(report.find(QStringLiteral("CN1"))))
                db->connectionString = work;
            ok = qxr::ReportEngine::prepare(report, pages, &error);
        }
        report.clear();
        MdlOto::calismaVeritabaniSil(work);
        ns += t.nsecsElapsed();
        if (!ok || pages.count() != kClients) {
            state.SkipWithError(qPrintable(QStringLiteral("the petition run: ") + error));
            return;
        }
        sum = pageSum(pages);
    }
    peak.count(state);
    state.counters["petitions"] = kClients;
    if (!benchsupport::sameFigures(state, sum, gRawSum[engine], "the pages' texts"))
        return;
    benchsupport::countRatio(state, ns, gRaw[engine]);
}

}  // namespace

BENCHMARK(BM_OtoPetitionRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OtoPetition)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return benchsupport::run<QGuiApplication>(argc, argv, [] {
        for (auto &c : gCn)
            c.reset();
    });
}
