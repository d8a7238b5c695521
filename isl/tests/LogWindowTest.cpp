// The change log window: the rows of each option and page, the restore of a
// deleted row as a new row (twice two rows), a row before the print date
// skipped and left unselected, and the command off for the changed rows.

#include "IslFixture.h"

#include "isl/FrmIslLog.h"
#include "isl/IslRun.h"
#include "isl/MdlIsletme_Mukellef.h"
#include "isl/core/IslDefter.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/ServiceDb.h"
#include "ui/grid/GridControl.h"

#include "reports/ReportPdfCapture.h"

#include <QtGui/QAction>
#include <QtWidgets/QApplication>

namespace {

// Starts each test in the 2018 book with two expense rows that were stored and then deleted
// through IslDefter, so the log is filled by the same calls that fill the book. No row is edited,
// which is why the list of changed rows is expected to be empty.
class LogWindow : public IslFixture
{
protected:
    void SetUp() override
    {
        IslFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_NO_FATAL_FAILURE(openYear(2018));
        // Two expense rows stored and deleted: one in March, one in May.
        for (const int m : {3, 5}) {
            // For m = 3 this is 10 March with number A-3, for m = 5 it is 10 May with A-5. The
            // tests find the rows by these numbers. 180 is 18 percent of 1000. Kdv2 is stored as 2
            // so that the 0 expected after the restore shows a difference.
            IslDefter::Satir row{{QStringLiteral("Tarih"), qx::dayNumber(QDate(2018, m, 10))},
                                 {QStringLiteral("Evrak No"), QStringLiteral("A-%1").arg(m)},
                                 {QStringLiteral("Açıklama"), QStringLiteral("Kira")}, {QStringLiteral("Giderler"), 1000},
                                 {QStringLiteral("Kdv Oran1"), 18}, {QStringLiteral("Kdv Tutar1"), 180},
                                 {QStringLiteral("Kdv2"), 2}};
            qx::DbStatus st;
            ASSERT_EQ(IslDefter::satirKaydet(cn(), IslDefter::Gider, row, QList<bool>(7, false), {}, &st), IslDefter::Sonuc::Kaydedildi)
                << st.message.toStdString();
            // The row was built without a RowID; the save puts it into the row, and the delete
            // needs it.
            ASSERT_TRUE(IslDefter::satirSil(cn(), IslDefter::Gider, row.value(QStringLiteral("RowID")).toInt(), &st));
        }
    }
    static qx::DbConnectionPtr cn() { return mdlQuxorDB::puCn_ado(1); }
    // The condition is appended after AND, so one that contains OR needs its own parentheses.
    static qint64 rows(const QString &where)
    {
        return ServiceDb::value(cn(), QStringLiteral("SELECT COUNT(*) FROM ISL_Gider WHERE RowID > 0 AND ") + where).toLongLong();
    }
};

TEST_P(LogWindow, DeletedRowsComeBackAsNewRowsAndOnesBeforeThePrintDateAreSkipped)
{
    FrmIslLog w;
    ASSERT_TRUE(w.load());
    w.show();
    QApplication::processEvents();
    QAction *restore = w.action(QStringLiteral("Silinen_Kaydı_Geri_Al"));
    ASSERT_TRUE(restore);
    EXPECT_EQ(w.grid(0)->rowCount(), 0) << "no changed rows";
    EXPECT_FALSE(restore->isEnabled()) << "option 0 has no restore";
    w.setOption(1);
    ASSERT_EQ(w.grid(0)->rowCount(), 2);
    EXPECT_TRUE(restore->isEnabled());
    saveScreenshot(&w, QStringLiteral("FrmIslLog"));

    qx::ScriptedMessages messages;
    // Positions count from 1: 1 is the March row A-3 and 2 the May row A-5.
    w.grid(0)->selectPositions({1});
    messages.answer(qx::ResYes);
    w.geriAl();
    EXPECT_EQ(messages.lastText(), QStringLiteral("Seçilen Tüm Gider Kayıtları Geri Alınacak. Emin misiniz?"));
    EXPECT_EQ(rows(QStringLiteral("[Evrak No] = 'A-3' AND Kdv2 = 0 AND Giderler = 1000")), 1);
    // The restore leaves the deleted row in the list, so the same position can be restored a
    // second time.
    w.grid(0)->selectPositions({1});
    messages.answer(qx::ResYes);
    w.geriAl();
    EXPECT_EQ(rows(QStringLiteral("[Evrak No] = 'A-3'")), 2) << "twice gives two rows";
    // Two different RowIDs show that each restore inserted a row of its own and did not reuse the
    // old number.
    EXPECT_EQ(ServiceDb::value(cn(), QStringLiteral("SELECT COUNT(DISTINCT RowID) FROM ISL_Gider WHERE [Evrak No] = 'A-3'")).toInt(), 2);

    // With the print date at the end of April, March is skipped and stays unselected; May comes back.
    ASSERT_TRUE(ServiceDb::exec(cn(), QStringLiteral("UPDATE ISL_Firma SET [Resmi Döküm Tarihi] = ?"),
                                {qx::dayNumber(QDate(2018, 4, 30))}));
    // The UPDATE went straight to the table, so the date limits are read again here before the
    // restore relies on them.
    ASSERT_TRUE(MdlQuxorGenel::MinMaxDateCheck(ServiceDb::DbRef(cn()), true));
    // Both rows are selected together: 10 March lies before 30 April and is left out, so A-3 stays
    // at 2, while 10 May lies after it and A-5 goes from 0 to 1.
    w.grid(0)->selectPositions({1, 2});
    messages.answer(qx::ResYes);
    w.geriAl();
    EXPECT_EQ(rows(QStringLiteral("[Evrak No] = 'A-3'")), 2);
    EXPECT_EQ(rows(QStringLiteral("[Evrak No] = 'A-5'")), 1);
    EXPECT_EQ(w.grid(0)->selectedPositions(), QList<int>{2}) << "the skipped row is unselected";

    // No at the question restores nothing.
    w.grid(0)->selectPositions({2});
    // Position 2 could be restored at this point, so only the answer No keeps the count of A-5 at
    // 1.
    messages.answer(qx::ResNo);
    w.geriAl();
    EXPECT_EQ(rows(QStringLiteral("[Evrak No] = 'A-5'")), 1);
}

TEST_P(LogWindow, ThePreviewPrintsTheDeletedRowsUnderTheirTitle)
{
    // The page text is read with an external tool; without it the test is skipped, not failed.
    if (!ReportPdfCapture::havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    FrmIslLog w;
    ASSERT_TRUE(w.load());
    w.show();
    QApplication::processEvents();
    // Option 1 has to be set before the preview, since the test expects the title and rows of the
    // deleted expenses.
    w.setOption(1);
    const QStringList pages = ReportPdfCapture::gridPreviewPages([&] { w.menuClick(QStringLiteral("Ön İzleme")); });
    ASSERT_EQ(pages.size(), 1);
    for (const char *want : {"SİLİNEN GİDER KAYITLARI", "Adı : Örnek", "A-3", "A-5", "Kira"})
        EXPECT_TRUE(pages.front().contains(QString::fromUtf8(want))) << want << "\n" << pages.front().toStdString();
}

}  // namespace

QUXOR_ENGINE_SUITE(LogWindow);
