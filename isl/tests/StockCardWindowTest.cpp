// The business ledger's stock card windows as a user meets them: the tool
// window's modes (a new card refusing a code in use, the rate tables, the
// monthly detail with its chart, the line move's enable rule), the card list
// picking a card by code or by name, deleting cards that no line names, the
// balance panel and the move of a card's lines reported by their count.

#include "IslFixture.h"

#include "isl/FrmIslStkHareket.h"
#include "isl/FrmIslStkKart.h"
#include "isl/FrmIslToolGrid.h"
#include "isl/IslStok.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/ServiceDb.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"
#include "ui/grid/tests/GridTestSupport.h"
#include "reports/ReportPdfCapture.h"

#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

#include <functional>

namespace {

// Drives the stock card windows through typed cells, key presses, buttons and menu names, then
// checks both what the windows hand back and what the ledger's tables hold. SetUp() seeds each
// test with the cards 100, 200 and 300, an entry of 7 on card 100 and an exit of 2 on card 300;
// card 200 starts without lines, and the expected figures rest on this. Modal windows run inside
// whenModal(): its first callable opens the window, its second acts on it while it is open, and
// results leave through captured variables. Message boxes are answered and read back through
// qx::ScriptedMessages.
class StockCardWindows : public IslFixture
{
protected:
    void SetUp() override
    {
        IslFixture::SetUp();
        // A fatal failure or a skip in the base SetUp() only returns from that function, so it has
        // to be looked for here before the ledger is touched.
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_NO_FATAL_FAILURE(openYear(2018));
        // Parent rows go in before the lines that point at them: the line with KayıtId 4 belongs
        // to the ISL_Gider row 4. Dates are day serials, so 43160 is 1 March 2018. BA 0 counts as
        // an entry and BA 1 as an exit.
        for (const char *sql : {"INSERT INTO STK_Stok ( Kodu, [Adı], Birim, [Alış Fiyatı] ) VALUES ( '100', 'Vida', 'Adet', 2 )",
                                "INSERT INTO STK_Stok ( Kodu, [Adı], Birim, [Alış Fiyatı] ) VALUES ( '200', 'Kalem', 'Adet', 4 )",
                                "INSERT INTO STK_Stok ( Kodu, [Adı], Birim, [Alış Fiyatı] ) VALUES ( '300', 'Ataş', 'Kutu', 1 )",
                                "INSERT INTO ISL_Gider ( RowID, Kontrol, Tarih, [Açıklama] ) VALUES ( 4, True, 43160, 'Alış' )",
                                "INSERT INTO STK_Hareket ( RowID, [KayıtId], Kod, BA, Tip, Miktar ) VALUES ( 1, 4, '100', 0, 1, 7 )",
                                "INSERT INTO STK_SairHareket_Ana ( RowID, Tarih, [Açıklama] ) VALUES ( 1, 43170, 'Fire' )",
                                "INSERT INTO STK_SairHareket_Detay ( RowID, [KayıtID], Kod, BA, Tip, Miktar ) VALUES ( 1, 1, '300', 1, 1, 2 )"})
            run(QString::fromUtf8(sql));
    }
    // ASSERT_TRUE needs a function returning void, and on failure it leaves only run(): the test
    // is marked failed, but the caller carries on with its next statement.
    void run(const QString &sql) { ASSERT_TRUE(ServiceDb::exec(mdlQuxorDB::puCn_ado(1), sql)) << sql.toStdString(); }
    // Reads straight from the database, so a check made with it does not depend on what a grid
    // shows.
    static QVariant book(const QString &sql) { return ServiceDb::value(mdlQuxorDB::puCn_ado(1), sql); }
};

TEST_P(StockCardWindows, TheToolWindowsModesRefuseWhatTheyMustAndHandBackWhatWasTyped)
{
    qx::ScriptedMessages messages;
    // Mode 2: a code in use is refused as typed and at the button; a free
    // one with a name is handed back.
    MdlMuhasebe::StokKart card{QStringLiteral("200"), {}, {}};
    // Noted inside the window's callable and checked after it has closed.
    bool refused = false;
    bool confirmed = false;
    ASSERT_TRUE(whenModal<FrmIslToolGrid>([&] { confirmed = IslStok::STK_YeniKartAL(card, true, nullptr); }, [&](FrmIslToolGrid &w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Yeni Stok Kartı"));
        GridControl &g = *w.grid();
        EXPECT_FALSE(w.Kmt(1)->isEnabled()) << "no name yet";
        EXPECT_TRUE(gridtest::typeIntoCard(g, QStringLiteral("Adı"), QStringLiteral("Silgi")));
        EXPECT_TRUE(w.Kmt(1)->isEnabled());
        // The window starts with the code 200 passed in by the caller. A name is enough to enable
        // the button, so the code in use is caught only at the click.
        w.Kmt(1)->click();
        refused = w.isVisible() && messages.lastText() == QStringLiteral("Bu Kod Kullanılmış!");
        messages.clear();
        // A refusal may show in two ways: the typing helper gives false, or it gives true while
        // the cell does not hold 100. The test fails only when the typing succeeds and the refused
        // code stays.
        EXPECT_FALSE(gridtest::typeIntoCard(g, QStringLiteral("Kodu"), QStringLiteral("100")) &&
                     w.value(QStringLiteral("Kodu")).toString() == QStringLiteral("100"));
        EXPECT_EQ(messages.lastText(), QStringLiteral("Bu Kod Kullanılmış!"));
        EXPECT_TRUE(gridtest::typeIntoCard(g, QStringLiteral("Kodu"), QStringLiteral("400")));
        // Typed with a decimal comma; the card must come back with the number 3.5.
        EXPECT_TRUE(gridtest::typeIntoCard(g, QStringLiteral("Alış Fiyatı"), QStringLiteral("3,5")));
        w.Kmt(1)->click();
    }));
    EXPECT_TRUE(refused) << "the code in use kept the window open";
    ASSERT_TRUE(confirmed);
    // The card is both input and output: it went in with code 200 and no name, and comes back with
    // the typed values.
    EXPECT_EQ(card.kodu, QStringLiteral("400"));
    EXPECT_EQ(card.adi, QStringLiteral("Silgi"));
    EXPECT_DOUBLE_EQ(card.alis, 3.5);

    // The close button: Tag "0", nothing handed back.
    ASSERT_TRUE(whenModal<FrmIslToolGrid>([&] { confirmed = IslStok::STK_YeniKartAL(card, true, nullptr); },
                                          [](FrmIslToolGrid &w) { w.close(); }));
    // The earlier call left this true, so false can only come from the second call.
    EXPECT_FALSE(confirmed);

    // Mode 4: "Tamam [Ctrl+T]" only for two different, filled codes.
    QString source, target;
    // Left unset and never typed in the window, so the first and last day of 2018 checked below
    // must be filled in by the call itself.
    QDate first, last;
    ASSERT_TRUE(whenModal<FrmIslToolGrid>([&] { confirmed = IslStok::stokTasiSor(source, target, first, last, nullptr); },
                                          [](FrmIslToolGrid &w) {
                                              EXPECT_EQ(w.Kmt(1)->text(), QStringLiteral("Tamam [Ctrl+T]"));
                                              EXPECT_FALSE(w.Kmt(1)->isEnabled());
                                              GridControl &g = *w.grid();
                                              EXPECT_TRUE(gridtest::typeIntoCard(g, QStringLiteral("Kaynak"), QStringLiteral("100")));
                                              EXPECT_TRUE(gridtest::typeIntoCard(g, QStringLiteral("Hedef"), QStringLiteral("100")));
                                              // Both cells are filled here, so only the comparison
                                              // of the two codes can keep the button disabled.
                                              EXPECT_FALSE(w.Kmt(1)->isEnabled()) << "the same code both ends";
                                              EXPECT_TRUE(gridtest::typeIntoCard(g, QStringLiteral("Hedef"), QStringLiteral("200")));
                                              EXPECT_TRUE(w.Kmt(1)->isEnabled());
                                              // The shortcut goes to the window itself, which
                                              // tests the key named in the button's text instead
                                              // of a click.
                                              QTest::keyClick(&w, Qt::Key_T, Qt::ControlModifier);
                                          }));
    ASSERT_TRUE(confirmed);
    EXPECT_EQ(source + QLatin1Char('>') + target, QStringLiteral("100>200"));
    EXPECT_EQ(first, QDate(2018, 1, 1));
    EXPECT_EQ(last, QDate(2018, 12, 31));

    // Mode 1: "(Yok)" is never shown and a rate in use is refused.
    run(QStringLiteral("DELETE FROM ISL_TevkOran"));
    // The fixed numbers 1 and 2 matter: the rate added through the grid below has to get 3.
    run(QStringLiteral("INSERT INTO ISL_TevkOran ( RowID, Oran ) VALUES ( 1, '(Yok)' )"));
    run(QStringLiteral("INSERT INTO ISL_TevkOran ( RowID, Oran ) VALUES ( 2, '5/10' )"));
    FrmIslToolGrid rates;
    // The mode is set before load(), and this window is shown without whenModal() because nothing
    // here waits for its result.
    rates.setFormTip(1);
    ASSERT_TRUE(rates.load());
    rates.show();
    QApplication::processEvents();
    GridControl &g = *rates.grid();
    // The table holds two rates, and the one row listed is 5/10.
    ASSERT_EQ(g.itemCount(), 1);
    EXPECT_EQ(rates.gridWrapper()->valueRC(1, QStringLiteral("Oran")).toString(), QStringLiteral("5/10"));
    EXPECT_FALSE(rates.Kmt(1)->isVisible());
    messages.clear();
    // The same new row serves both attempts: the refused rate must leave it open for typing 7/10.
    const int pos = g.newRowPosition();
    EXPECT_FALSE(gridtest::typeInto(g, pos, QStringLiteral("Oran"), QStringLiteral("5/10")) &&
                 rates.value(QStringLiteral("Oran")).toString() == QStringLiteral("5/10"));
    EXPECT_EQ(messages.lastText(), QStringLiteral("Bu Oran Kullanılmış!"));
    ASSERT_TRUE(gridtest::typeInto(g, pos, QStringLiteral("Oran"), QStringLiteral("7/10")));
    // The new rate is looked up in the table only after this commit, which has to write the row.
    ASSERT_TRUE(g.commitCurrentRow()) << messages.lastText().toStdString();
    EXPECT_EQ(book(QStringLiteral("SELECT RowID FROM ISL_TevkOran WHERE Oran = '7/10'")).toInt(), 3) << "the next number";
}

TEST_P(StockCardWindows, TheMonthlyDetailShowsThirteenRowsAndChartsEntriesAndExits)
{
    // Three rows of four cells fill the first four columns.
    FrmIslToolGrid w;
    w.setFormTip(3);
    // Rows are parted by "·" and cells by "|". The second row, for example, gives the card, the
    // month 01-Ocak, 7 in and 2 out.
    w.setDefValues(QString::fromUtf8("(100) Vida|Dönembaşı|5|0·(100) Vida|01-Ocak|7|2·(100) Vida|02-Şubat|0|1,5"));
    ASSERT_TRUE(w.load());
    w.show();
    QApplication::processEvents();
    ASSERT_EQ(w.grid()->itemCount(), 3);
    EXPECT_EQ(w.gridWrapper()->valueRC(2, QStringLiteral("Aylar")).toString(), QStringLiteral("01-Ocak"));
    EXPECT_DOUBLE_EQ(w.gridWrapper()->valueRC(3, QStringLiteral("Alacak")).toDouble(), 1.5);
    // Four cells were given per row, so this later column must stay empty and not turn into a
    // zero.
    EXPECT_TRUE(qx::isEmptyOrNull(w.gridWrapper()->valueRC(3, QStringLiteral("Aylık Bakiye"))));
    EXPECT_EQ(w.Kmt(1)->text(), QStringLiteral("Detay [Ctrl+D]"));
    auto *view = qobject_cast<QChartView *>(w.chart());
    // The cast gives null for any other widget, and the next line dereferences it, so the test has
    // to stop here.
    ASSERT_NE(view, nullptr);
    const auto series = view->chart()->series();
    ASSERT_EQ(series.size(), 2);
    EXPECT_EQ(series[0]->name(), QStringLiteral("Giren"));
    EXPECT_EQ(series[1]->name(), QStringLiteral("Çıkan"));
    // Grid rows count from 1 but chart points from 0: point 1 is the second row, January with 7
    // in, and point 2 is February with 1.5 out.
    EXPECT_DOUBLE_EQ(static_cast<QLineSeries *>(series[0])->at(1).y(), 7);
    EXPECT_DOUBLE_EQ(static_cast<QLineSeries *>(series[1])->at(2).y(), 1.5);
    w.close();

    // F7 of the card list: the card's thirteen records, its balance in December.
    FrmIslStkKart cards(1);
    ASSERT_TRUE(cards.load());
    cards.show();
    QApplication::processEvents();
    // Neither -1 is an expected result, so a callable that never ran cannot pass the checks.
    int rows = -1;
    double december = -1;
    ASSERT_TRUE(whenModal<FrmIslToolGrid>([&] { cards.menuClick(QStringLiteral("Aylık Stok Hareketleri")); }, [&](FrmIslToolGrid &d) {
        rows = d.grid()->itemCount();
        // Row 1 is the opening balance and rows 2 to 13 are the months, so row 13 is December. The
        // 7 bought in March must be carried forward to it.
        december = d.gridWrapper()->valueRC(13, QStringLiteral("Devreden Bakiye")).toDouble();
        saveScreenshot(&d, QStringLiteral("FrmIslToolGrid-3"));
        d.Kmt(0)->click();
    }));
    EXPECT_EQ(rows, 13);
    EXPECT_DOUBLE_EQ(december, 7) << "card 100's purchase of March";
}

TEST_P(StockCardWindows, TheSharedStockReportsPrintThisLedgersLines)
{
    // The checks search text taken out of the printed PDF, which needs this tool.
    if (!ReportPdfCapture::havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    qx::ScriptedMessages messages;
    // " +" allows for any column padding. The date is the seeded serial 43160 as printed, and the
    // quantity has two decimals and a comma.
    const QRegularExpression purchase(QStringLiteral("01\\.03\\.2018 +Alış +7,00"));
    // F6 of the card list: the current card's movements of the year.
    FrmIslStkKart cards(1);
    ASSERT_TRUE(cards.load());
    cards.show();
    QApplication::processEvents();
    // The pages are joined into one text, so a match may lie on any page.
    QString t = ReportPdfCapture::gridPreviewPages([&] { cards.menuClick(QStringLiteral("Yıllık Stok Hareketleri")); }).join(u'\f');
    EXPECT_TRUE(t.contains(QStringLiteral("100 - Vida"))) << t.toStdString();
    EXPECT_TRUE(t.contains(purchase)) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Gider")));
    // Ctrl+D of the monthly detail by its row: March has the purchase, January nothing.
    FrmIslToolGrid w;
    w.setFormTip(3);
    // Eight cells per row this time; the last two are the month's first and last day, 43101 to
    // 43131 for January and 43160 to 43190 for March.
    w.setDefValues(QString::fromUtf8("(100) Vida|Dönembaşı|0|0|0|0|0|0·(100) Vida|01-Ocak|0|0|0|0|43101|43131·"
                                     "(100) Vida|03-Mart|7|0|7|7|43160|43190"));
    ASSERT_TRUE(w.load());
    w.show();
    QApplication::processEvents();
    const struct {
        int row;
        bool bought;
    } rows[] = {{3, true}, {2, false}};
    // January is the counter-check: its report must print its heading but not the purchase, which
    // proves that the chosen row limits the dates.
    for (const auto &r : rows) {
        SCOPED_TRACE(r.row);
        w.grid()->setRow(r.row);
        t = ReportPdfCapture::gridPreviewPages([&] { w.Kmt(1)->click(); }).join(u'\f');
        EXPECT_TRUE(t.contains(QStringLiteral("STOK HAREKETLERİ"))) << t.toStdString();
        EXPECT_EQ(t.contains(purchase), r.bought) << t.toStdString();
    }
    w.close();
    // The inventory at the year's end over the lines of this ledger.
    ReportPdfCapture capture(path(QStringLiteral("pdf")));
    EXPECT_TRUE(IslStok::STK_RprEnvanter(QDate(2018, 12, 31), 2, &cards)) << messages.lastText().toStdString();
    EXPECT_TRUE(capture.errors().isEmpty()) << capture.errors().join(u'\n').toStdString();
    t = capture.pages().join(u'\f');
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("100 +Vida +Adet +7 +0 +7")))) << t.toStdString();
    // Card 300 has only the exit of 2, so 0 in less 2 out leaves -2. That line sits in
    // STK_SairHareket_Detay, while card 100's is in STK_Hareket, so the inventory must read both
    // tables.
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("300 +Ataş +Kutu +0 +2 +-2")))) << t.toStdString();
    cards.close();
}

TEST_P(StockCardWindows, PickingFindsByCodeOrByNameAndEscapeGivesNothing)
{
    // A leading "*" asks for a search by name: "*Ata" finds Ataş, card 300. Without it the text is
    // taken as a code.
    const struct {
        const char *initial;
        int key;
        const char *picked;
    } cases[] = {{"200", Qt::Key_Return, "200"}, {"*Ata", Qt::Key_Return, "300"}, {"*Vi", Qt::Key_Escape, ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.initial);
        QString sortedBy;
        // Starts as "-" so that the empty result expected after Escape must come from the call.
        QString code = QStringLiteral("-");
        ASSERT_TRUE(whenModal<FrmIslStkKart>([&] { code = IslStok::ISL_StokListe(QString::fromUtf8(c.initial), nullptr); },
                                             [&](FrmIslStkKart &w) {
                                                 EXPECT_EQ(w.windowTitle(), QStringLiteral("Stok Kart Listesi"));
                                                 EXPECT_FALSE(w.action(QStringLiteral("Yeni Stok Kartı"))->isEnabled());
                                                 // Read while the window is open; the sort column
                                                 // tells which way the text was searched.
                                                 sortedBy = w.grid()->columns().item(w.grid()->sortColumn())->key();
                                                 QTest::keyClick(w.grid()->tableView(), Qt::Key(c.key));
                                             }));
        EXPECT_EQ(code, QString::fromUtf8(c.picked));
        EXPECT_EQ(sortedBy, c.initial[0] == '*' ? QStringLiteral("Adı") : QStringLiteral("Kodu"));
    }
}

TEST_P(StockCardWindows, CardsNamedByLinesStayTheBalanceShowsAndAMoveReportsItsCount)
{
    qx::ScriptedMessages messages;
    FrmIslStkKart w(1);
    ASSERT_TRUE(w.load());
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Stok Kart İşlemleri"));
    GridControl &g = *w.grid();
    // Also guards the row positions 1 to 3 used below.
    ASSERT_EQ(g.itemCount(), 3);

    // The balance panel of card 100: 7 in.
    g.setRow(1);
    w.action(QStringLiteral("StokDurumu"))->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(w.balancePanel()->isVisible());
    // In, out and balance, in that order.
    EXPECT_EQ(w.balanceTexts(), (QStringList{QStringLiteral("7,00"), QStringLiteral("0,00"), QStringLiteral("7,00")}));
    saveScreenshot(&w, QStringLiteral("FrmIslStkKart"));

    // The move of 100's lines to 200 over the year: one line, said with its count.
    messages.answer(qx::ResYes);
    ASSERT_TRUE(whenModal<FrmIslToolGrid>([&] { w.menuClick(QStringLiteral("Stok_Hareketi_Taşıma")); }, [](FrmIslToolGrid &t) {
        EXPECT_TRUE(gridtest::typeIntoCard(*t.grid(), QStringLiteral("Kaynak"), QStringLiteral("100")));
        EXPECT_TRUE(gridtest::typeIntoCard(*t.grid(), QStringLiteral("Hedef"), QStringLiteral("200")));
        t.Kmt(1)->click();
    }));
    // Keeps the index count() - 2 below from going negative. The question is the last message but
    // one, the result the last.
    ASSERT_GE(messages.count(), 2);
    EXPECT_EQ(messages.shown()[messages.count() - 2].text, QStringLiteral("Stok hareketleri taşınacak eminmisiniz?"));
    EXPECT_EQ(messages.lastText(), QStringLiteral("Stok hareketleri taşındı.\nTaşıma işleminde 1 adet kayıt değiştirildi."));
    EXPECT_EQ(book(QStringLiteral("SELECT Kod FROM STK_Hareket WHERE RowID = 1")).toString(), QStringLiteral("200"));

    // All three selected: 200 (a book line) and 300 (another movement) stay, named under "Stok Kart".
    messages.clear();
    messages.answer(qx::ResYes);
    // The move above decides the outcome: the purchase line now names 200, so 100 has no line left
    // and is the only card of the three that can go.
    g.selectPositions({1, 2, 3});
    QTest::keyClick(g.tableView(), Qt::Key_Delete);
    EXPECT_EQ(book(QStringLiteral("SELECT COUNT(*) FROM STK_Stok")).toInt(), 2);
    EXPECT_EQ(book(QStringLiteral("SELECT COUNT(*) FROM STK_Stok WHERE Kodu = '100'")).toInt(), 0);
    ASSERT_GE(messages.count(), 2);
    EXPECT_EQ(messages.shown().first().text, QStringLiteral("Seçili stok(lar) silinecek, Emin misiniz?"));
    EXPECT_EQ(messages.shown().last().title, QStringLiteral("Stok Kart"));
    EXPECT_TRUE(messages.lastText().contains(QStringLiteral("200 hareket görmüş silinemez!")));
    EXPECT_TRUE(messages.lastText().contains(QStringLiteral("300 hareket görmüş silinemez!")));
    // The grid must agree with the table: three cards less the deleted one.
    EXPECT_EQ(g.itemCount(), 2);
}

}  // namespace

// GoogleTest runs TEST_P bodies only for suites that are instantiated with parameters.
QUXOR_ENGINE_SUITE(StockCardWindows);
