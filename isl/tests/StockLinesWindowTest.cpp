// The stock lines of a book row typed in their window: a known code fills
// the line, a total typed with its VAT becomes the net amount, an unknown
// code is refused or becomes a card, a line without quantity and total is
// not written, and only the row's lines of its side are listed; from the
// expense book the window's lines set the row's amount and take its number.

#include "IslFixture.h"

#include "isl/FrmIslDefter.h"
#include "isl/FrmIslStkHareket.h"
#include "isl/FrmIslToolGrid.h"
#include "isl/IslStok.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/ServiceDb.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridTableView.h"
#include "ui/grid/clsGridEX.h"
#include "ui/grid/tests/GridTestSupport.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

namespace {

class StockLinesWindow : public IslFixture
{
protected:
    void SetUp() override
    {
        IslFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_NO_FATAL_FAILURE(openYear(2018));
        ASSERT_TRUE(ServiceDb::exec(mdlQuxorDB::puCn_ado(1),
                                    QStringLiteral("INSERT INTO STK_Stok ( Kodu, [Adı], [Alış Fiyatı], [Satış Fiyatı], [Kdv Oranı (%)] ) "
                                                   "VALUES ( 'K1', 'Kalem', 4, 6, 18 )")));
    }
    void TearDown() override
    {
        IslStok::setHareketPenceresi({});
        IslFixture::TearDown();
    }
    static void typeInto(GridControl &g, int pos, const char *key, const QString &text)
    {
        ASSERT_TRUE(gridtest::typeInto(g, pos, QString::fromUtf8(key), text)) << "no editor on " << key;
    }
    static QVariant book(const QString &sql) { return ServiceDb::value(mdlQuxorDB::puCn_ado(1), sql); }
};

TEST_P(StockLinesWindow, ACodeFillsItsLineTheTotalLosesItsVatAndOnlyTheRowsSideIsListed)
{
    // An income line of the same row number is the other book's.
    ASSERT_TRUE(ServiceDb::exec(mdlQuxorDB::puCn_ado(1),
                                QStringLiteral("INSERT INTO STK_Hareket ( RowID, [KayıtId], Kod, BA, Tip, Miktar, [Toplam Tutar] ) "
                                               "VALUES ( 900, 7, 'K1', 1, 1, 1, 5 )")));
    qx::ScriptedMessages messages;
    FrmIslStkHareket w(1, 7);
    ASSERT_TRUE(w.load());
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Dönemiçi Stok Girişleri"));
    GridControl &g = *w.grid();
    clsGridEX &gx = *w.gridWrapper();
    EXPECT_EQ(g.itemCount(), 0) << "the exit line is not an entry of the row";

    const int pos = g.newRowPosition();
    ASSERT_NO_FATAL_FAILURE(typeInto(g, pos, "Kod", QStringLiteral("K1")));
    EXPECT_EQ(gx.valueC(QStringLiteral("Adı")).toString(), QStringLiteral("Kalem"));
    EXPECT_DOUBLE_EQ(gx.valueC(QStringLiteral("Birim Fiyat")).toDouble(), 4) << "the purchase price";
    EXPECT_DOUBLE_EQ(gx.valueC(QStringLiteral("Miktar")).toDouble(), 1);
    EXPECT_DOUBLE_EQ(gx.valueC(QStringLiteral("Toplam Tutar")).toDouble(), 4);
    // 118 with its VAT at the card's 18 %: the line's net total and unit
    // price. Enter on the last column writes the line.
    ASSERT_NO_FATAL_FAILURE(typeInto(g, pos, "Toplam Tutar", QStringLiteral("118")));
    ASSERT_EQ(g.itemCount(), 1);
    g.setRow(1);
    EXPECT_DOUBLE_EQ(gx.valueC(QStringLiteral("Birim Fiyat")).toDouble(), 118) << "a full line's total sets its price";
    pressButton(g, "Toplam Tutar");
    EXPECT_DOUBLE_EQ(gx.valueC(QStringLiteral("Toplam Tutar")).toDouble(), 100);
    EXPECT_DOUBLE_EQ(gx.valueC(QStringLiteral("Birim Fiyat")).toDouble(), 100);
    ASSERT_TRUE(g.commitCurrentRow()) << messages.lastText().toStdString();
    EXPECT_EQ(book(QStringLiteral("SELECT COUNT(*) FROM STK_Hareket WHERE [KayıtId] = 7 AND BA = 0 AND Tip = 1 AND RowID > 0 "
                                  "AND [Toplam Tutar] = 100")).toInt(), 1);

    // An unknown code: No keeps the cell as it was, Yes makes the card.
    messages.answer(qx::ResNo);
    const int next = g.newRowPosition();
    ASSERT_NO_FATAL_FAILURE(typeInto(g, next, "Miktar", QStringLiteral("2")));
    EXPECT_FALSE(gridtest::typeInto(g, next, QStringLiteral("Kod"), QStringLiteral("ZZ")) &&
                 gx.valueC(QStringLiteral("Kod")).toString() == QStringLiteral("ZZ"));
    EXPECT_EQ(messages.lastText(), QStringLiteral("Bu kodda bir kayıt bulunamadı!\ntanımlamak ister misiniz?"));
    EXPECT_EQ(book(QStringLiteral("SELECT COUNT(*) FROM STK_Stok WHERE Kodu = 'ZZ'")).toInt(), 0);
    // Yes opens the new card with the code; its name typed there makes the card.
    messages.answer(qx::ResYes);
    bool carded = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *t = qobject_cast<FrmIslToolGrid *>(QApplication::activeModalWidget());
        if (!t || !t->isVisible() || !t->isActiveWindow())
            return;
        poll.stop();
        carded = t->value(QStringLiteral("Kodu")).toString() == QStringLiteral("ZZ") &&
                 gridtest::typeIntoCard(*t->grid(), QStringLiteral("Adı"), QStringLiteral("Zımba"));
        t->Kmt(1)->click();
    });
    poll.start(10);
    ASSERT_NO_FATAL_FAILURE(typeInto(g, next, "Kod", QStringLiteral("ZZ")));
    poll.stop();
    EXPECT_TRUE(carded);
    EXPECT_EQ(book(QStringLiteral("SELECT [Adı] FROM STK_Stok WHERE Kodu = 'ZZ'")).toString(), QStringLiteral("Zımba"));
    EXPECT_EQ(gx.valueC(QStringLiteral("Adı")).toString(), QStringLiteral("Zımba"));
    // A quantity without a total or price: written (quantity counts).
    ASSERT_TRUE(g.commitCurrentRow()) << messages.lastText().toStdString();
    // A code with neither quantity nor total stays in edit, unwritten.
    const int last = g.newRowPosition();
    ASSERT_NO_FATAL_FAILURE(typeInto(g, last, "Kod", QStringLiteral("ZZ")));
    ASSERT_NO_FATAL_FAILURE(typeInto(g, last, "Miktar", QStringLiteral("0")));
    EXPECT_FALSE(g.commitCurrentRow());
    g.cancelRowEdit();
    EXPECT_EQ(book(QStringLiteral("SELECT COUNT(*) FROM STK_Hareket WHERE [KayıtId] = 7 AND BA = 0")).toInt(), 2);
    saveScreenshot(&w, QStringLiteral("FrmIslStkHareket"));
}

// The expense book's "Mal Alış" button opens the window for the row being
// typed; three units of a card there make the row's amount, and the stored
// row gives its line its number.
TEST_P(StockLinesWindow, TheBooksButtonOpensTheLinesAndTheStoredRowNumbersThem)
{
    IslStok::setHareketPenceresi(&FrmIslStkHareket::ac);
    qx::ScriptedMessages messages;
    FrmIslGider w;
    ASSERT_TRUE(w.load());
    w.show();
    QApplication::processEvents();
    w.menuClick(QStringLiteral("Ay3"));
    GridControl &g = *w.grid();
    const int pos = g.newRowPosition();
    ASSERT_NO_FATAL_FAILURE(typeInto(g, pos, "Tarih", QStringLiteral("15")));
    ASSERT_NO_FATAL_FAILURE(typeInto(g, g.row(), "Evrak No", QStringLiteral("S-3")));
    QString title;
    qint32 link = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *s = qobject_cast<FrmIslStkHareket *>(QApplication::activeModalWidget());
        if (!s || !s->isVisible())
            return;
        poll.stop();
        title = s->windowTitle();
        link = s->StokLinkId();
        GridControl &lines = *s->grid();
        const int at = lines.newRowPosition();
        const bool typed = gridtest::typeInto(lines, at, QStringLiteral("Kod"), QStringLiteral("K1")) &&
                           gridtest::typeInto(lines, at, QStringLiteral("Miktar"), QStringLiteral("3"));
        EXPECT_TRUE(typed);
        s->FormClosed(0);  // the line being typed is written as leaving it writes it
    });
    poll.start(20);
    pressButton(g, "Mal Alış");
    poll.stop();
    EXPECT_EQ(title, QStringLiteral("Dönemiçi Stok Girişleri"));
    EXPECT_EQ(link, -1) << "a row not stored yet";
    EXPECT_DOUBLE_EQ(w.gridWrapper()->valueC(QStringLiteral("Mal Alış")).toDouble(), 12) << "three units at 4";
    ASSERT_TRUE(g.commitCurrentRow()) << messages.lastText().toStdString();
    const int id = book(QStringLiteral("SELECT RowID FROM ISL_Gider WHERE [Evrak No] = 'S-3'")).toInt();
    ASSERT_GE(id, 1);
    EXPECT_EQ(book(QStringLiteral("SELECT [KayıtId] FROM STK_Hareket WHERE Kod = 'K1' AND Miktar = 3")).toInt(), id);
}

}  // namespace

QUXOR_ENGINE_SUITE(StockLinesWindow);
