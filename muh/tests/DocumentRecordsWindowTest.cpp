// The document record report as a user meets it: opened from the ledger's
// key, its lines with the party of their description, a cancelled voucher
// left out, the voucher opened only with the right and inside the period
// window, and the pop-up menu.
#include "BookFixture.h"

#include "muh/FrmMuhRprEvrak.h"
#include "muh/FrmMuh_Ana.h"
#include "muh/MdlMuhasebe_Mukellef.h"
#include "muh/MdlMuhasebe_Run.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "muh/core/MdlMuhasebe_FisIs.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTableView>

#include <gtest/gtest.h>

namespace {

// Extends the book fixture with one known party, one cancelled voucher and the right to open
// vouchers. The tests rely on the book's fixed voucher ids: 2 is the sale with a party, 4 the
// cancelled one, 3 and 5 lie in different months.
class DocumentRecordsWindow : public BookFixture
{
protected:
    void SetUp() override
    {
        BookFixture::SetUp();
        // A failed ASSERT in the base SetUp() only leaves that function, so it has to be checked
        // here before the book is used.
        if (HasFatalFailure())
            return;
        QString e;
        // The party's title is the very text that voucher 2's first line carries as its
        // description. This match is what fills the tax number and telephone columns.
        ASSERT_TRUE(ServiceDb::exec(mdlQuxorDB::puCn_ado(4),
                                    QStringLiteral("INSERT INTO GNL_Aciklama ( [Ünvanı], [Vergi Sicil No], Telefon ) VALUES ( ?, ?, ? )"),
                                    {QStringLiteral("Fatura A-1"), QStringLiteral("1234567890"), QStringLiteral("0212 444 55 66")},
                                    &e))
            << e.toStdString();
        // The second sale is cancelled for now.
        run(QStringLiteral("UPDATE MUH_YevmiyeAna SET Kontrol = False WHERE RowID = 4"));
        MuhRun::setRights(31, 1);
    }
    void TearDown() override
    {
        // The handler set by a test refers to that test's local variables, so it must be gone
        // before anything else could call it.
        MdlMuhasebe::setFisEditorHandler({});
        MuhRun::setRights(0, 0);
        BookFixture::TearDown();
    }
    static QStringList column(FrmMuhRprEvrak &w, const QString &key)
    {
        QStringList out;
        for (int r = 1; r <= w.cGridEX1()->rowCount(); ++r)
            out << w.cGridEX1()->valueRC(r, key).toString();
        return out;
    }
    // Finds the first line of a voucher. A voucher has several lines with the same RowId, and grid
    // rows count from one, which leaves 0 free to mean that it is not listed.
    static int rowOf(FrmMuhRprEvrak &w, int rowId)
    {
        for (int r = 1; r <= w.cGridEX1()->rowCount(); ++r)
            if (w.cGridEX1()->valueRC(r, QStringLiteral("RowId")).toInt() == rowId)
                return r;
        return 0;
    }
};

TEST_F(DocumentRecordsWindow, LinesCarryTheirPartyAndACancelledVoucherIsLeftOut)
{
    FrmMuhRprEvrak w;
    w.init();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Evrak Kayıt Raporları"));
    // Vouchers 1, 2, 3 and 5: 2 + 3 + 2 + 2 lines.
    EXPECT_EQ(w.cGridEX1()->rowCount(), 9);
    EXPECT_EQ(rowOf(w, 4), 0) << "a cancelled voucher is not listed";
    const int sale = rowOf(w, 2);
    // Row 0 would mean not found, and the reads below would then be of no real line.
    ASSERT_GT(sale, 0);
    EXPECT_EQ(w.cGridEX1()->valueRC(sale, QStringLiteral("Evrak Açıklaması")).toString(), QStringLiteral("Fatura A-1"));
    EXPECT_EQ(w.cGridEX1()->valueRC(sale, QStringLiteral("Vergi Sicil No")).toString(), QStringLiteral("1234567890"));
    // The sale's first line is the debit of 1180, party included; the line after it is a credit of
    // 1000 whose description matches no party.
    EXPECT_EQ(w.cGridEX1()->valueRC(sale, QStringLiteral("Borç")).toDouble(), 1180.0);
    EXPECT_EQ(w.cGridEX1()->valueRC(sale, QStringLiteral("Alacak")).toDouble(), 0.0);
    EXPECT_TRUE(w.cGridEX1()->valueRC(sale + 1, QStringLiteral("Telefon")).toString().isEmpty())
        << "a description that is no party's title leaves the party columns empty";
    EXPECT_EQ(w.cGridEX1()->valueRC(sale + 1, QStringLiteral("Alacak")).toDouble(), 1000.0);
    EXPECT_EQ(w.grid()->frozenColumns(), 3);
    EXPECT_TRUE(w.action(QStringLiteral("FisGuncelle"))->isEnabled());
    saveScreenshot(&w, QStringLiteral("evrak_kayit.png"));
    // Sent to the table inside the grid, where the focus is in use; the window must close from
    // there too.
    QTest::keyClick(w.grid()->tableView(), Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(DocumentRecordsWindow, AVoucherOpensWithTheRightInsideThePeriodWindowAndTheListFollows)
{
    qint32 opened = 0;
    // Takes the place of the voucher editor: it notes which voucher was asked for and changes its
    // header in the database. The list can show the new text only by reading again.
    MdlMuhasebe::setFisEditorHandler([&](MdlMuhasebe::FisEditorIstek &r) {
        opened = r.fisRowId;
        // The editor saved a change of the header.
        EXPECT_TRUE(ServiceDb::exec(r.mainDB, QStringLiteral("UPDATE MUH_YevmiyeAna SET [Açıklama] = 'Düzeltildi' WHERE RowID = ?"), {r.fisRowId}));
    });
    FrmMuhRprEvrak w;
    w.init();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.cGridEX1()->setRow(rowOf(w, 3));
    // The pop-up's "Fiş Güncelle" opens it; the list is read again on the same voucher.
    w.popupMenu()->actions().at(0)->trigger();
    EXPECT_EQ(opened, 3);
    // valueC() reads the current row, so this proves that the cursor is back on voucher 3 after
    // the list was read again.
    EXPECT_EQ(w.cGridEX1()->valueC(QStringLiteral("RowId")).toInt(), 3);
    EXPECT_EQ(w.cGridEX1()->valueC(QStringLiteral("Fiş Açıklaması")).toString(), QStringLiteral("Düzeltildi"));

    // March selected as working month: an April voucher does not open.
    MdlQuxorGenel::MinMaxDate().minDate = qint32(qx::dayNumber(QDate(2024, 3, 1)));
    MdlQuxorGenel::MinMaxDate().maxDate = qint32(qx::dayNumber(QDate(2024, 3, 31)));
    // Selecting a row makes the window decide anew whether its voucher may be opened, here against
    // the new window of 1 to 31 March.
    w.cGridEX1()->setRow(rowOf(w, 5));
    EXPECT_FALSE(w.action(QStringLiteral("FisGuncelle"))->isEnabled());
    // Still holds 3 from the opening above, so it is cleared to make a further opening visible.
    opened = 0;
    // Clicks the item although it is disabled: the handler must not be reached this way either.
    w.chrome()->clickItem(w.action(QStringLiteral("FisGuncelle")));
    EXPECT_EQ(opened, 0);
    w.cGridEX1()->setRow(rowOf(w, 3));
    // Voucher 3 lies within March, so the item comes back with the row alone.
    EXPECT_TRUE(w.action(QStringLiteral("FisGuncelle"))->isEnabled());

    // Without the sub-module right never, whatever the row.
    MuhRun::setRights(31, 0);
    // The right was changed behind the window's back; moving to another row makes it look again.
    w.cGridEX1()->setRow(rowOf(w, 2));
    EXPECT_FALSE(w.action(QStringLiteral("FisGuncelle"))->isEnabled());
    // The menu item and its pop-up twin are separate actions and have to follow the same rule.
    EXPECT_FALSE(w.action(QStringLiteral("PopUp_FisGuncelle"))->isEnabled());
    // A double click opens only while "Güncellemeye İzin Ver" is ticked.
    MuhRun::setRights(31, 1);
    // Back on a voucher inside the period and with the right given, so the tick is the one
    // condition still missing.
    w.cGridEX1()->setRow(rowOf(w, 3));
    QTableView *v = w.grid()->tableView();
    // Taken after setRow(), so the clicks below land on the chosen voucher's line.
    const QRect cell = v->visualRect(v->currentIndex());
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, cell.center());
    // The counter is still 0 from its clearing above: a double click did nothing, although the
    // menu item would have opened this voucher.
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(w.grid()->allowEdit());
    w.chrome()->clickItem(w.action(QStringLiteral("Güncellemeye_İzin_Ver")));
    EXPECT_TRUE(w.grid()->allowEdit());  // the item's key is compared as the Turkish text it is
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, cell.center());
    // The same two clicks as before now open voucher 3, so the tick alone made the difference.
    EXPECT_EQ(opened, 3);
    QTest::keyClick(v, Qt::Key_Escape);
}

// Goes through the main window's menu instead of building the report directly. The report is
// modal, so a timer has to read and close it while the menu click is still waiting.
TEST_F(DocumentRecordsWindow, TheLedgersKeyOpensIt)
{
    bool changed = false;
    MdlWQForm::ScriptedMsgBox box;
    FrmMuh_Ana main;
    main.setStatusCaption(MuhMukellef::gsMukellef_Degistir(changed, 0, &main));
    main.show();
    QString seen;
    // A value no grid can return, so a report that was never seen cannot pass as an empty one.
    int rows = -1;
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        // The active modal widget may be another window or none at all; the cast then gives null
        // and the next tick tries again. A non-empty title marks the visit as done.
        auto *w = qobject_cast<FrmMuhRprEvrak *>(QApplication::activeModalWidget());
        if (!w || !w->isVisible() || !seen.isEmpty())
            return;
        timer->stop();
        timer->deleteLater();
        seen = w->windowTitle();
        rows = w->cGridEX1()->rowCount();
        // Closes the report shortly after it has been read, which ends its loop and lets the menu
        // click return. With w as context, nothing is sent if the window is already gone.
        QTimer::singleShot(50, w, [w] { QTest::keyClick(w->grid()->tableView(), Qt::Key_Escape); });
    });
    timer->start();
    main.CtlForm1->MenuEmulateClick(QStringLiteral("Evrak_Kayıt_Raporları"));
    EXPECT_EQ(seen, QStringLiteral("Evrak Kayıt Raporları"));
    // Same count as when the report is built directly: the cancelled voucher is left out on this
    // way as well.
    EXPECT_EQ(rows, 9);
}

}  // namespace
