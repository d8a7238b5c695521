// The transfer code maps (tool grid modes 10 to 12): the year's tables
// edited in place, the source's name shown for its serial number, the stock
// card's name beside its code, account cells that are empty or not detail
// accounts drawn "Gecersiz", and the picker button writing the chosen code.
#include "BookFixture.h"

#include "muh/FrmMuhToolGrid.h"
#include "muh/MdlMuhasebe_Run.h"
#include "muh/core/MdlMuhasebe_Seams.h"
#include "common/services/ServiceDb.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtGui/QBrush>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>

#include <gtest/gtest.h>

namespace {

// The tests seed one source, one stock card and a few map rows into the fixture's year, then open
// the tool grid on the stock, current account and cash tables in turn. Expectations follow from
// the seeded codes: some name detail accounts, one is empty, one is a group account and one is not
// in the chart. Colours are read from the view's model through invalid(), while the picker test
// also queries the table itself to see that the choice was stored. The account picker is replaced
// by a handler shared beyond the window, so TearDown has to clear it.
class TransferCodeMaps : public BookFixture
{
protected:
    void SetUp() override
    {
        BookFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function. Without this check
        // the inserts would run against a fixture that is not ready.
        if (HasFatalFailure())
            return;
        run(QStringLiteral("INSERT INTO Qux_Seri_No (RowId, [Adı]) VALUES ('700123', 'Merkez Mağaza')"));
        run(QStringLiteral("INSERT INTO STK_Stok (Kodu, [Adı]) VALUES ('STK-1', 'Vida 8mm')"));
        // STK-1 has a stock card and STK-9 has none, so the two rows cover a name that is found
        // and one that is not.
        run(QStringLiteral("INSERT INTO TRF_Stok_Kod ([Qux Program Seri No], Kod, [Hesap Kod Stok (B)], [Hesap Kod Stok (A)], "
                           "[Hesap Kod Kdv (B)], [Hesap Kod Kdv (A)]) VALUES ('700123', 'STK-1', '100.01', '', '120.1', '391.01')"));
        run(QStringLiteral("INSERT INTO TRF_Stok_Kod ([Qux Program Seri No], Kod, [Hesap Kod Stok (B)], [Hesap Kod Stok (A)], "
                           "[Hesap Kod Kdv (B)], [Hesap Kod Kdv (A)]) VALUES ('700123', 'STK-9', '100.01', '600.01', '320.01', '391.01')"));
        run(QStringLiteral("INSERT INTO TRF_Cari_Kod ([Qux Program Seri No], Kod, [Hesap Kod (B)], [Hesap Kod (A)]) "
                           "VALUES ('700123', 'C-1', '120.1.001', '999.99')"));
        run(QStringLiteral("INSERT INTO TRF_Kasa_Kod ([Qux Program Seri No], [Hesap Kod (B)], [Hesap Kod (A)]) "
                           "VALUES ('700123', '100.01', '100.01')"));
        MuhRun::setRights(31, 1);
    }
    void TearDown() override
    {
        // The picker test's handler captures a local variable by reference. Clearing it here, even
        // after a failed test, keeps later tests from calling into a variable that is gone.
        MdlMuhasebe::setAccountPickHandler({});
        BookFixture::TearDown();
    }
    // Takes a 1-based grid position and a column key, and answers from the background the model
    // hands to the view, so it tests what is drawn and not the account rule itself.
    static bool invalid(FrmMuhToolGrid &w, int pos, const QString &key)
    {
        GridControl *g = w.grid();
        const int col = g->columns().item(key)->index();
        int view = -1;
        // The view column is found by matching header text with the caption, so captions must be
        // unique among the columns for the right one to be read.
        for (int v = 0; v < g->tableView()->model()->columnCount(); ++v)
            if (g->tableView()->model()->headerData(v, Qt::Horizontal).toString() == g->columns().item(key)->caption())
                view = v;
        EXPECT_GE(view, 0) << key.toStdString() << col;
        const QVariant back = g->tableView()->model()->index(pos - 1, view).data(Qt::BackgroundRole);
        // A cell with no background of its own gives a default brush, whose colour is black, and
        // so counts as not invalid.
        return back.value<QBrush>().color() == QColor(0xFF, 0xD0, 0xD0);
    }
    static void show(FrmMuhToolGrid &w)
    {
        w.show();
        w.activateWindow();
        // Exposure alone would not do for key presses, because Qt matches shortcuts against the
        // active window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w)) << "the window never became active";
    }
};

TEST_F(TransferCodeMaps, TheStockMapShowsNamesAndMarksCellsThatAreNoDetailAccount)
{
    FrmMuhToolGrid w;
    w.setFormTip(10);
    ASSERT_TRUE(w.load());
    show(w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Transfer Stok Hesap Kodları"));
    EXPECT_EQ(w.grid()->objectName(), QStringLiteral("Grid_TrfStkKod"));
    EXPECT_FALSE(w.Kmt(0)->isVisible());
    EXPECT_FALSE(w.Kmt(1)->isVisible());
    GridControl *g = w.grid();
    ASSERT_EQ(g->itemCount(), 2);
    // The checks below address rows by position, so the order is fixed first: STK-1 becomes row 1
    // and STK-9 row 2.
    g->sortByColumn(g->columns().item(QStringLiteral("Kod"))->index());
    EXPECT_EQ(g->displayText(1, g->columns().item(QStringLiteral("Qux Program Seri No"))), QStringLiteral("Merkez Mağaza"));
    EXPECT_EQ(g->displayText(1, g->columns().item(QStringLiteral("Adı"))), QStringLiteral("Vida 8mm"));
    EXPECT_EQ(g->displayText(2, g->columns().item(QStringLiteral("Adı"))), QStringLiteral("·(Bulunamadı)·"));
    // A detail account is drawn plainly; an empty cell and a group account are not.
    struct Cell {
        int pos;
        const char *key;
        // The same column is expected plain in one row and marked in the other: "Hesap Kod Stok
        // (A)" is empty in row 1 but 600.01 in row 2. The mark therefore belongs to the cell, not
        // to the column.
        bool bad;
    } cells[] = {{1, "Hesap Kod Stok (B)", false}, {1, "Hesap Kod Stok (A)", true}, {1, "Hesap Kod Kdv (B)", true},
                 {1, "Hesap Kod Kdv (A)", false},  {2, "Hesap Kod Stok (A)", false}, {2, "Hesap Kod Kdv (B)", false}};
    for (const Cell &c : cells)
        EXPECT_EQ(invalid(w, c.pos, QString::fromUtf8(c.key)), c.bad) << c.pos << " " << c.key;
    // The source, the code and the name are not for typing.
    for (const char *k : {"Qux Program Seri No", "Kod", "Adı"})
        EXPECT_FALSE(w.cGridEX1()->colSelectable(QString::fromUtf8(k))) << k;
    g->setRow(2);  // the first row's marks show outside the selection
    saveScreenshot(&w, QStringLiteral("toolgrid_10_transfer_stok.png"));
}

TEST_F(TransferCodeMaps, ThePickerButtonWritesTheChosenAccountIntoTheTable)
{
    MdlMuhasebe::AccountPickRequest asked;
    // The handler keeps the request for the check on findCode and answers at once, so no dialog
    // waits for input.
    MdlMuhasebe::setAccountPickHandler([&](const MdlMuhasebe::AccountPickRequest &r) {
        asked = r;
        return QStringLiteral("120.10.001");
    });
    FrmMuhToolGrid w;
    w.setFormTip(11);
    ASSERT_TRUE(w.load());
    show(w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Transfer Cari Hesap Kodları"));
    ASSERT_EQ(w.grid()->itemCount(), 1);
    // The cell has to start out marked, or the unmarked result after the pick would prove nothing.
    EXPECT_TRUE(invalid(w, 1, QStringLiteral("Hesap Kod (A)")));
    w.grid()->setRow(1);
    w.grid()->setCol(w.grid()->columns().item(QStringLiteral("Hesap Kod (A)"))->colPosition());
    QTest::keyClick(w.grid()->tableView(), Qt::Key_F8);
    QApplication::processEvents();
    EXPECT_EQ(asked.findCode, QStringLiteral("999.99"));
    EXPECT_FALSE(invalid(w, 1, QStringLiteral("Hesap Kod (A)")));
    // The stored value is queried apart from the grid, so a code that was only shown and never
    // saved fails here.
    const qx::DbConnectionPtr cn = year();
    EXPECT_EQ(ServiceDb::value(cn, QStringLiteral("SELECT [Hesap Kod (A)] FROM TRF_Cari_Kod WHERE Kod = 'C-1'")).toString(),
              QStringLiteral("120.10.001"));
    saveScreenshot(&w, QStringLiteral("toolgrid_11_transfer_cari.png"));
}

TEST_F(TransferCodeMaps, TheCashMapIsTheYearsTableAndResizesWithItsWindow)
{
    FrmMuhToolGrid w;
    w.setFormTip(12);
    ASSERT_TRUE(w.load());
    show(w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Transfer Kasa Hesap Kodları"));
    ASSERT_EQ(w.grid()->itemCount(), 1);
    EXPECT_FALSE(invalid(w, 1, QStringLiteral("Hesap Kod (B)")));
    const QSize before = w.grid()->size();
    w.resize(w.width() + 200, w.height() + 100);
    // Layout changes are applied through events, so the new sizes are read only after these have
    // run.
    QApplication::processEvents();
    EXPECT_EQ(w.grid()->width(), before.width() + 200);
    EXPECT_GT(w.grid()->height(), before.height());
    saveScreenshot(&w, QStringLiteral("toolgrid_12_transfer_kasa.png"));
}

}  // namespace
