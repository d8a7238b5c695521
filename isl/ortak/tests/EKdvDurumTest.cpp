// The e-ledger VAT status of a year: the lines with VAT of each side by
// their document's month and rate (month ascending, rate descending),
// lines marked without VAT left out, documents marked for the service's
// delete still counted, every month of the year whatever the dates.

#include "isl/ortak/DftrBynGiris.h"
#include "isl/ortak/core/DftrBynRapor.h"

#include "common/data/DbStatements.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "reports/ReportPdfCapture.h"
#include "testing/fixtures/EngineTest.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>

namespace {

// Each test starts from the same seed for taxpayer 2 in 2024. SetUp writes documents and their
// lines into the tables DftrBynRapor names for side 0 and side 1, rows() runs the report's query
// over one side, and the second test prints both sides. The expected rows and printed totals are
// sums over this seed, so a changed amount has to be followed through both tests.
class EKdvDurum : public quxor::testing::EngineTest
{
protected:
    Taxpayers taxpayers() const override { return {{2, QStringLiteral("ABC"), 2024}}; }
    void SetUp() override
    {
        EngineTest::SetUp();
        // A fatal failure or skip in the base SetUp returns only from that function; without this
        // check the inserts below would still run.
        if (HasFatalFailure() || IsSkipped())
            return;
        const auto doc = [this](const QString &mac, int ref, QDate day, bool deleted) {
            run(QStringLiteral("INSERT INTO [%1] ( [fld_00_refæ], [fld_02_belgeTarihiæ], [fld_02_deletedæ] ) VALUES ( ?, ?, ? )").arg(mac),
                {ref, qx::dayNumber(day), deleted});
        };
        // `ref` is the line's own key and `doc` the key of its document, which is where the line
        // gets its month.
        const auto line = [this](const QString &dac, int ref, int doc, double tutar, double oran, double kdv, double kismi, bool kdvsiz) {
            run(QStringLiteral("INSERT INTO [%1] ( [fld_00_refæ], [fld_01_refæ], [fld_02_tutaræ], [fld_02_kdvOraniæ], [fld_02_kdvæ], "
                               "[fld_00_kismiTevkifatTutariæ], [fld_02_kdvsizIslemæ] ) VALUES ( ?, ?, ?, ?, ?, ?, ? )")
                    .arg(dac),
                {ref, doc, tutar, oran, kdv, kismi, kdvsiz});
        };
        const QString gm = DftrBynRapor::macTablo(2, 0), gd = DftrBynRapor::dacTablo(2, 0);
        doc(gm, 1, QDate(2024, 3, 5), false);
        line(gd, 1, 1, 100, 18, 18, 0, false);
        line(gd, 2, 1, 50, 8, 4, 0, false);
        line(gd, 3, 1, 200, 18, 36, 10, false);
        line(gd, 4, 1, 999, 18, 0, 0, true);  // without VAT
        doc(gm, 2, QDate(2024, 1, 9), true);   // marked for the service's delete
        line(gd, 5, 2, 300, 20, 60, 0, false);
        doc(gm, 3, QDate(2024, 12, 31), false);
        line(gd, 6, 3, 10, 1, 0.1, 0, false);
        const QString lm = DftrBynRapor::macTablo(2, 1), ld = DftrBynRapor::dacTablo(2, 1);
        doc(lm, 1, QDate(2024, 6, 1), false);
        line(ld, 1, 1, 1000, 20, 200, 0, false);
    }
    QStringList rows(int side)
    {
        qx::DbRows r;
        qx::DbStatus st;
        // EXPECT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(DbStatements::rows(mdlQuxorDB::puCn_ado(1), DftrBynRapor::kdvDurumSorgu(2, side), {}, &r, &st))
            << st.message.toStdString();
        // The indices 0 to 4 below rely on this column order.
        EXPECT_EQ(r.columns, QStringList({"Ay", "Matrah", "%", "Kdv", "Kısmi"}));
        QStringList out;
        // Converting first gives the same short text whatever numeric type the engine returns:
        // 200, not 200.00.
        for (const auto &row : r.rows)
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(row.value(0).toInt())
                       .arg(row.value(1).toDouble())
                       .arg(row.value(2).toDouble())
                       .arg(row.value(3).toDouble())
                       .arg(row.value(4).toDouble());
        return out;
    }
};

TEST_P(EKdvDurum, TheLinesWithVatByMonthAndRateTheHigherRateFirst)
{
    EXPECT_EQ(rows(0), QStringList({"1 300 20 60 0", "3 300 18 54 10", "3 50 8 4 0", "12 10 1 0.1 0"}));
    EXPECT_EQ(rows(1), QStringList({"6 1000 20 200 0"}));
}

TEST_P(EKdvDurum, TheReportPrintsBothSidesAndAMissingTemplateIsNamed)
{
    // The skip ends the whole test, the missing-template half included.
    if (!ReportPdfCapture::havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    {
        ReportPdfCapture capture(path(QStringLiteral("kdv-durum")));
        EXPECT_TRUE(mdlDftrByn::gs_xxx_rprKdvDurum(nullptr, 2));
        ASSERT_EQ(capture.pages().size(), 1) << "both sides on one page";
        const QString t = capture.pages().front();
        // The patterns accept any run of spaces between columns. The side 0 totals are 300 + 300 +
        // 50 + 10 = 660 and 60 + 54 + 4 + 0.1 = 118.10.
        for (const char *re : {"KDV DURUM RAPORU 2024", "GİDERLER", "\\b3 +300,00 +18 +54,00 +10,00", "\\b12 +10,00 +1 +0,10",
                               "Toplam +660,00 +118,10 +10,00", "GELİRLER", "\\b6 +1.000,00 +20 +200,00"})
            EXPECT_TRUE(t.contains(QRegularExpression(QString::fromUtf8(re)))) << re << "\n" << t.toStdString();
    }
    const QString templ = mdlQuxorDB::puDataRoot_str() + QStringLiteral("_data/_rapor/_beyanname/kdv_durum.qxr");
    // Asserted, since the refusal below means something only if the template was there and is now
    // gone.
    ASSERT_TRUE(QFile::remove(templ));
    qx::ScriptedMessages said;
    EXPECT_FALSE(mdlDftrByn::gs_xxx_rprKdvDurum(nullptr, 2));
    ASSERT_EQ(said.count(), 1);
    EXPECT_EQ(said.lastText(), "'" + templ + "' dosyası bulunamadı.");
    EXPECT_EQ(said.shown().front().timeoutSeconds, 2);
}

}  // namespace

QUXOR_ENGINE_SUITE(EKdvDurum);
