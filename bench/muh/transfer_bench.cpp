// Posting a front-office transfer against posting the same vouchers directly.
//
// BM_TransferDirect: 20,000 sales invoices of 3 lines, each a voucher of its
// own written through ClsMUH by hand: per line the sales line with its stock
// movement, the VAT line and the counterparty line, as the transfer writes
// them, all in one unit of work as the transfer's run. BM_TransferPost: the same invoices staged (their accounts mapped)
// and posted by the transfer's run (Transfer_Muhasebe, in its one unit of
// work): the staging rows read, the lines derived, the vouchers written.
//
// "ratio" is the transfer's time over the direct time of the same engine
// measured just before. Arg 0 SQLite, 1 PostgreSQL.
// QUXOR_BENCH_TRANSFER_INVOICES makes smaller runs.
// Run by hand: build/bench/muh/quxor_bench_transfer
#include "bench/support/BenchSupport.h"

#include "common/data/DbUnitOfWork.h"
#include "muh/core/ClsMUH.h"
#include "muh/core/MdlXmlImport.h"
#include "muh/core/MdlXmlImport_Transfer.h"
#include "muh/core/MuhDb.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include "common/helpers/QxCore.h"
#include <QtCore/QDate>
#include <cstdio>

namespace {

// Each engine is prepared once: a ledger year with a chart of accounts, plus a staging database
// filled with generated invoices. The direct benchmark then writes those invoices through ClsMUH
// and leaves its time in gDirect, and the transfer benchmark posts them from staging and divides
// its own time by that. Both derive dates, codes, quantities and prices from the same formulas
// over the invoice number, so a change to one side has to be made on the other or the ratio stops
// comparing equal work.
const int kInvoices = benchsupport::envCount("QUXOR_BENCH_TRANSFER_INVOICES", 20000);
// Must stay above the highest leaf used below: 0 to 9 are counterparties, 10 to 12 sales accounts
// and 20 the VAT account.
constexpr int kLeaves = 50;

qx::DbConnectionPtr gCn[2];
QString gYear[2];
QString gStaging[2];
// Per engine: 0 is not tried yet, 1 ready, 2 failed.
int gState[2];
// Seconds of the direct run per engine; stays 0 when that run was filtered out or skipped, and no
// ratio is reported then.
double gDirect[2];

qx::DbEngine engineOf(int engine) { return engine == 1 ? qx::DbEngine::Postgres : qx::DbEngine::Sqlite; }


// Both sides start from an empty journal: what one left does not slow the other.
void emptyJournal(const qx::DbConnectionPtr &cn)
{
    for (const char *t : {"MUH_YevmiyeDetay", "MUH_YevmiyeAna", "STK_Hareket"})
        benchsupport::require(cn->exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t)));
}

double lineQty(int i, int k) { return 1 + (i + k) % 5; }
double linePrice(int i, int k) { return 10.0 + (i * 3 + k) % 40 + 0.25; }

// Builds the year and its staging rows on the first call for an engine; later calls return the
// remembered result, so both benchmarks share one data set.
bool prepareEngine(int engine)
{
    if (gState[engine])
        return gState[engine] == 1;
    // Marked failed up front, so every early return below leaves a failure that is not retried;
    // only the last step turns it into 1.
    gState[engine] = 2;
    const qx::DbConnectionPtr cn = benchsupport::openYear(engine, QStringLiteral("qxtrfbench"), QStringLiteral("TRF"));
    if (!cn)
        return false;
    if (!benchsupport::addChart(cn, kLeaves))
        return false;
    benchsupport::require(cn->exec(QStringLiteral("INSERT INTO MUH_Firma ( [Adı], [İlk Tarih], [Son Tarih], [İlk Yevmiye No] ) VALUES ( 'TRF', ?, ?, 1 )"),
             {qx::dayNumber(QDate(2024, 1, 1)), qx::dayNumber(QDate(2024, 12, 31))}));
    if (!benchsupport::finish(cn, engine))
        return false;
    const QString staging = MdlXmlImport::Create_XML_Database(QLatin1String(MdlXmlImport::kVersion1), cn);
    const qx::DbConnectionPtr s =
        qx::DbConnection::open(staging, engine == 1 ? qx::DbEngine::Postgres : qx::DbEngine::Sqlite);
    if (staging.isEmpty() || !s)
        return false;
    std::vector<QVariantList> ana, detay;
    ana.reserve(size_t(kInvoices));
    detay.reserve(size_t(kInvoices) * 3);
    // The invoice number doubles as RowId, and the detail rows refer to it through
    // HareketAnaRowId. Dates run from 1 January to 25 December 2024 (offsets 0 to 359), inside the
    // range the transfer is asked for.
    for (int i = 1; i <= kInvoices; ++i) {
        ana.push_back({i, QStringLiteral("Fatura"), QStringLiteral("Satis"), QStringLiteral("Cari %1").arg(i % 300),
                       QDate(2024, 1, 1).addDays(i % 360), QStringLiteral("S-%1").arg(i), QString(), true,
                       benchsupport::leafCode(i % 10)});
        // The discount is 0, so the amount is plainly quantity times price. The rate of 20 matches
        // the factor 0.2 in the direct run.
        for (int k = 0; k < 3; ++k)
            detay.push_back({i, QStringLiteral("STK%1").arg((i + k) % 500), lineQty(i, k), linePrice(i, k), 0.0,
                             lineQty(i, k) * linePrice(i, k), 20.0, benchsupport::leafCode(10 + k),
                             benchsupport::leafCode(20)});
    }
    qx::DbStatus st;
    benchsupport::require(s->begin());
    // The chain stops at the first failure, so the commit is reached only when both tables were
    // filled.
    const bool ok =
        MuhDb::insertRows(s, QStringLiteral("XML_Hareket_Ana"),
                          {QStringLiteral("RowId"), QStringLiteral("Nakit_Fatura"), QStringLiteral("TahTed_AlsSts"),
                           QStringLiteral("Cari Unvan"), QStringLiteral("Tarih"), QStringLiteral("Evrak No"),
                           QStringLiteral("Açıklama"), QStringLiteral("Checked"), QStringLiteral("MuhKod_Cari_B")},
                          ana, &st)
        && MuhDb::insertRows(s, QStringLiteral("XML_Hareket_Detay"),
                             {QStringLiteral("HareketAnaRowId"), QStringLiteral("Stok Kodu"), QStringLiteral("Miktar"),
                              QStringLiteral("Birim Fiyat"), QStringLiteral("İskonto"), QStringLiteral("Tutar"),
                              QStringLiteral("Kdv Oran"), QStringLiteral("MuhKod_Stok_A"), QStringLiteral("MuhKod_Kdv_A")},
                             detay, &st)
        && s->commit();
    // Closed on success and failure alike; the transfer opens its own connection from the stored
    // path.
    s->close();
    if (!ok) {
        std::fprintf(stderr, "staging: %s\n", qPrintable(st.message));
        return false;
    }
    gCn[engine] = cn;
    gYear[engine] = cn->path();
    gStaging[engine] = staging;
    gState[engine] = 1;
    return true;
}

void BM_TransferDirect(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const qx::DbConnectionPtr cn = benchsupport::openPrepared(state, prepareEngine(engine), engine, gYear[engine]);
    if (!cn)
        return;
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // One unit around the run, as the transfer's: the difference is the transfer's own work.
        qx::DbUnitOfWork unit(cn);
        if (!unit.begin()) {
            state.SkipWithError("unit not opened");
            return;
        }
        ClsMUH m;
        m.setCNHsp(cn);
        m.setCN(cn);
        m.setInteractive(false);
        // One voucher per invoice: a start, nine lines (three for each invoice line) and an end.
        // 20,000 invoices make 180,000 journal lines.
        for (int i = 1; i <= kInvoices; ++i) {
            const QDate date = QDate(2024, 1, 1).addDays(i % 360);
            m.setYA_kontrol(true);
            m.setYA_fTip(4);
            m.setYA_tarih(date);
            m.setYA_kaynak(201);
            m.setYA_ack(QStringLiteral("Satış Faturaları"));
            if (m.YA_saveStart(0, false, true, QString()) == 0) {
                state.SkipWithError(qPrintable(m.lastStatus().message));
                return;
            }
            // Set once per voucher; the inner loop sets only what differs from one line to the
            // next.
            m.setYD_tur(4);
            m.setYD_tarih(date);
            m.setYD_no(QStringLiteral("S-%1").arg(i));
            m.setYD_ack(QStringLiteral("Cari %1").arg(i % 300));
            for (int k = 0; k < 3; ++k) {
                const double net = ClsMUH::Round(lineQty(i, k) * linePrice(i, k));
                m.setYD_hKod(benchsupport::leafCode(10 + k));
                m.setYD_ba(1);
                m.setYD_tutar(net);
                m.setYD_stok(true);
                // The stock movement is written only after its sales line was saved, with the
                // quantity and net amount of that line.
                if (m.YD_save(0) > 0) {
                    ClsSTK *s = m.STK();
                    s->setKod(QStringLiteral("STK%1").arg((i + k) % 500));
                    s->setMiktar(lineQty(i, k));
                    s->setBFiyat(ClsSTK::RoundBRM(net / lineQty(i, k)));
                    s->setTutarT(net);
                    s->setIade(false);
                    s->Save();
                }
                // The VAT line keeps the side set for the sales line; only account, amount and the
                // stock flag change.
                m.setYD_hKod(benchsupport::leafCode(20));
                m.setYD_tutar(ClsMUH::Round(net * 0.2));
                m.setYD_stok(false);
                m.YD_save(0);
                m.setYD_hKod(benchsupport::leafCode(i % 10));
                m.setYD_ba(0);
                m.setYD_tutar(ClsMUH::Round(std::abs(m.YA_tutarA() - m.YA_tutarB())));
                m.YD_save(0);
            }
            if (m.YA_saveEnd() == 0) {
                state.SkipWithError(qPrintable(m.lastStatus().message));
                return;
            }
        }
        if (!unit.commit()) {
            state.SkipWithError("unit not committed");
            return;
        }
        // Read after the commit and before the journal is emptied, so the ratio includes the
        // commit but not the deletion.
        seconds = t.elapsed() / 1000.0;
        emptyJournal(cn);
    }
    state.SetItemsProcessed(state.iterations() * kInvoices);
    gDirect[engine] = seconds;
}

void BM_TransferPost(benchmark::State &state)
{
    const int engine = int(state.range(0));
    if (!benchsupport::ready(state, prepareEngine(engine)))
        return;
    const qx::DbConnectionPtr cn = benchsupport::reopen(engine, gYear[engine]);
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        MdlXmlImport::TransferCalisma w;
        w.year = cn;
        // Opened inside the measured time, so connecting to the staging database counts towards
        // the transfer.
        w.staging = qx::DbConnection::open(gStaging[engine], engineOf(engine));
        qx::DbUnitOfWork unit(w.year);
        if (!w.year || !w.staging || !unit.begin()) {
            state.SkipWithError("staging or unit not opened");
            return;
        }
        const qint32 n = MdlXmlImport::Transfer_Muhasebe(w, QDate(2024, 1, 1), QDate(2024, 12, 31));
        qx::DbStatus st;
        // The commit is tried only when the run reports no failure and exactly kInvoices were
        // posted; a short count such as 19,999 would make the ratio meaningless and skips the
        // benchmark.
        if (w.failed || n != kInvoices || !unit.commit(&st)) {
            state.SkipWithError(qPrintable(w.error + st.message + QStringLiteral(" (%1)").arg(n)));
            return;
        }
        w.staging->close();
        seconds = t.elapsed() / 1000.0;
        emptyJournal(cn);
    }
    state.SetItemsProcessed(state.iterations() * kInvoices);
    if (gDirect[engine] > 0)
        state.counters["ratio"] = seconds / gDirect[engine];
}

}  // namespace

// Benchmarks run in the order registered, so the direct runs must stay first: the transfer runs
// read the times they leave.
BENCHMARK(BM_TransferDirect)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransferPost)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return benchsupport::run<QCoreApplication>(argc, argv, [] {
        // Being globals, these connections would otherwise be released only at static destruction,
        // after main has returned.
        gCn[0].reset();
        gCn[1].reset();
    });
}
