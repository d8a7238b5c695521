// The groups window: the report up to a date with its difference column,
// the period-end mode showing the quarter's columns, a repeated name
// refused at registration.

#include "IslFixture.h"

#include "isl/FrmIslGrup.h"
#include "isl/IslRun.h"
#include "isl/MdlIsletme_Mukellef.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/services/ServiceDb.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridTableView.h"
#include "ui/grid/clsGridEX.h"

#include "reports/ReportPdfCapture.h"

#include <QtCore/QRegularExpression>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

namespace {

// Runs the groups window against a 2018 books file holding one group with a known opening figure,
// expense and income. SetUp writes those rows straight to the tables, so each expected total can
// be worked out by hand from 50, 400, 100 and 250. The tests then open the window in different
// modes and read its grid, its visible columns, the stored groups or the text of its printed
// previews. Changing a seeded amount or date shifts the expected figures in both the report and
// the preview tests.
class GroupWindow : public IslFixture
{
protected:
    void SetUp() override
    {
        IslFixture::SetUp();
        // A fatal failure or skip in the base SetUp returns only from that function, so it has to
        // be checked here before a year is opened on a fixture that is not ready.
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_NO_FATAL_FAILURE(openYear(2018));
        // Group 2 opens with 50 in the first column. The expense adds 400 there and 100 in
        // purchases, and the income brings 250 in sales, all within the first days of March.
        yearExec(2018, QStringLiteral("INSERT INTO ISL_Grup ( RowId, [Grup Adı], [Dönem Başı Sütun1] ) VALUES ( 2, 'Mal', 50 )"));
        yearExec(2018, QStringLiteral("INSERT INTO ISL_Gider ( RowID, Kontrol, Tarih, Grup, Giderler, [Mal Alış] ) VALUES ( 5, -1, ?, 2, 400, 100 )"),
                 {qx::dayNumber(QDate(2018, 3, 2))});
        yearExec(2018, QStringLiteral("INSERT INTO ISL_Gelir ( RowID, Kontrol, Tarih, Grup, [Mal Satışları] ) VALUES ( 6, -1, ?, 2, 250 )"),
                 {qx::dayNumber(QDate(2018, 3, 5))});
    }
};

TEST_P(GroupWindow, TheReportShowsEachGroupsDifferenceAndThePeriodEndItsQuarter)
{
    qx::ScriptedMessages messages;
    QString path;
    {
        // The report date is the last day of March, so both seeded March rows fall inside it.
        FrmIslGrup w(4, QDate(2018, 3, 31));
        ASSERT_TRUE(w.load()) << messages.lastText().toStdString();
        w.show();
        QApplication::processEvents();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Grup Raporları"));
        GridControl *g = w.grid();
        ASSERT_GE(g->rowCount(), 2);
        bool found = false;
        for (int pos = 1; pos <= g->rowCount(); ++pos) {
            // The row is looked up by its id because the group's position in the grid is not fixed
            // by the test; found then proves that the loop met it at all.
            if (g->value(pos, g->columns().item(QStringLiteral("RowId"))).toInt() != 2)
                continue;
            found = true;
            // The first column's sum is the opening plus the expense: 50 + 400 = 450.
            EXPECT_DOUBLE_EQ(g->value(pos, g->columns().item(QStringLiteral("SUMSutun1"))).toDouble(), 450);
            EXPECT_DOUBLE_EQ(g->value(pos, g->columns().item(QStringLiteral("Sutun5"))).toDouble(), 300)
                << "50 + 400 + 100 - 250";
        }
        EXPECT_TRUE(found);
        saveScreenshot(&w, QStringLiteral("FrmIslGrup"));
    }
    // Checked after the inner block has destroyed the window, so a message raised while it closes
    // would count too.
    EXPECT_EQ(messages.count(), 0) << messages.lastText().toStdString();

    // 31 August lies in the third quarter, so the columns of period 3 are shown and those of
    // period 1 are hidden. This mode also takes no new groups.
    FrmIslGrup end(3, QDate(2018, 8, 31));
    ASSERT_TRUE(end.load());
    EXPECT_EQ(end.windowTitle(), QStringLiteral("Dönemsonu Grup Girişleri"));
    EXPECT_TRUE(end.grid()->columns().item(QStringLiteral("Dönem Sonu 3 Sütun1"))->visible());
    EXPECT_FALSE(end.grid()->columns().item(QStringLiteral("Dönem Sonu 1 Sütun1"))->visible());
    EXPECT_FALSE(end.grid()->allowAddNew());
}

TEST_P(GroupWindow, ARepeatedNameIsRefusedSilently)
{
    FrmIslGrup w(1, QDate(2018, 12, 31));
    ASSERT_TRUE(w.load());
    w.show();
    QApplication::processEvents();
    GridControl *g = w.grid();
    const int rows = g->rowCount();
    g->setRow(g->newRowPosition());
    // The blanks around the name must not make it a new one: "  Mal " still collides with the
    // seeded "Mal".
    w.gridWrapper()->setValueC(QStringLiteral("Grup Adı"), QStringLiteral("  Mal "));
    qx::ScriptedMessages messages;
    EXPECT_FALSE(g->commitCurrentRow());
    EXPECT_EQ(messages.count(), 0);
    // The refused row is dropped first, so that the second name starts from a fresh new row.
    g->cancelRowEdit();
    g->setRow(g->newRowPosition());
    w.gridWrapper()->setValueC(QStringLiteral("Grup Adı"), QStringLiteral("Kırtasiye"));
    EXPECT_TRUE(g->commitCurrentRow()) << messages.lastText().toStdString();
    // One more than before shows that the accepted name was stored and the refused one was not.
    EXPECT_EQ(ServiceDb::value(mdlQuxorDB::puCn_ado(1), QStringLiteral("SELECT COUNT(*) FROM ISL_Grup")).toInt(), rows + 1);
    EXPECT_GT(ServiceDb::value(mdlQuxorDB::puCn_ado(1), QStringLiteral("SELECT RowId FROM ISL_Grup WHERE [Grup Adı] = 'Kırtasiye'")).toInt(), 2);
}

TEST_P(GroupWindow, BothPreviewsPrintTheFirmAndTheGroupsRowsByBook)
{
    if (!ReportPdfCapture::havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    // The same expense line twice prints once; a row out of the books or
    // after the date not at all.
    yearExec(2018, QStringLiteral("INSERT INTO ISL_Gider ( RowID, Kontrol, Tarih, Grup, Giderler, [Mal Alış] ) VALUES ( 7, -1, ?, 2, 400, 100 )"),
             {qx::dayNumber(QDate(2018, 3, 2))});
    yearExec(2018, QStringLiteral("INSERT INTO ISL_Gider ( RowID, Kontrol, Tarih, Grup, Giderler, [Açıklama] ) VALUES ( 8, 0, ?, 2, 900, 'İptal' )"),
             {qx::dayNumber(QDate(2018, 3, 3))});
    yearExec(2018, QStringLiteral("INSERT INTO ISL_Gelir ( RowID, Kontrol, Tarih, Grup, [Mal Satışları], [Açıklama] ) VALUES ( 9, -1, ?, 2, 700, 'Nisan' )"),
             {qx::dayNumber(QDate(2018, 4, 5))});
    FrmIslGrup w(1, QDate(2018, 3, 31));
    ASSERT_TRUE(w.load());
    w.show();
    QApplication::processEvents();
    GridControl *g = w.grid();
    int mal = 0;
    // Grid positions start at 1, so 0 can stand for "not found" and also keeps the loop going
    // until the first match.
    for (int pos = 1; pos <= g->rowCount() && !mal; ++pos)
        if (g->value(pos, g->columns().item(QStringLiteral("RowId"))).toInt() == 2)
            mal = pos;
    ASSERT_GT(mal, 0);

    QStringList pages = ReportPdfCapture::gridPreviewPages([&] { w.menuClick(QStringLiteral("Ön İzleme")); });
    ASSERT_EQ(pages.size(), 1);
    // The optional blanks between the letters of the title let the pattern match whether or not
    // the text extraction splits a letter-spaced heading.
    for (const char *want : {"G ?R ?U ?P +D ?U ?R ?U ?M ?L ?A ?R ?I", "Adı : Örnek", "Soyadı : İşletme", "Genel", "Mal"})
        EXPECT_TRUE(pages.front().contains(QRegularExpression(QString::fromUtf8(want)))) << want << "\n" << pages.front().toStdString();

    // The detail print is about one group, so the grid is put on its row before the action is
    // triggered.
    g->setRow(mal);
    qx::ScriptedMessages messages;
    pages = ReportPdfCapture::gridPreviewPages([&] { w.action(QStringLiteral("Grup Detayları"))->trigger(); });
    ASSERT_EQ(pages.size(), 1) << messages.lastText().toStdString();
    const QString t = pages.front();
    for (const char *want : {"MAL DETAY KAYITLARI", "Dönembaşı", "Gider Kayıtları", "Gelir Kayıtları", "01.01.2018", "02.03.2018",
                             "05.03.2018"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(want))) << want << "\n" << t.toStdString();
    // Expenses: 50 opening, 400 once; incomes: 250 in March only.
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("450,00")))) << t.toStdString();
    // 850 would be 50 + 400 + 400, the sum if row 7, which equals row 5 in all but its id, were
    // added again.
    EXPECT_FALSE(t.contains(QStringLiteral("850,00"))) << "the repeated line counted twice\n" << t.toStdString();
    for (const char *never : {"İptal", "900,00", "Nisan", "700,00"})
        EXPECT_FALSE(t.contains(QString::fromUtf8(never))) << never << "\n" << t.toStdString();
}

}  // namespace

QUXOR_ENGINE_SUITE(GroupWindow);
