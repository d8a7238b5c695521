// The stock windows as a user meets them: the card window and its picker,
// the new-card and code-move dialogs, the movement list of a voucher line,
// the opening stock and an other-movement sheet, the monthly detail with its
// chart, the other-movement sheets and the voucher lines that carry stock.
#include "BookFixture.h"

#include "muh/FrmMuhStkHareket.h"
#include "muh/FrmMuhStkKart.h"
#include "muh/FrmMuhToolFrame.h"
#include "muh/FrmMuhToolGrid.h"
#include "muh/FrmMuh_Ana.h"
#include "muh/FrmQxrStkSair.h"
#include "muh/MdlMuhasebe_Mukellef.h"
#include "muh/MdlMuhasebe_Run.h"
#include "muh/MdlMuhasebe_StokPencere.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/services/ServiceDb.h"
#include "ui/dialogs/FrmWQInputBox.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/DialogScript.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/clsGridEX.h"

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>

#include <gtest/gtest.h>

using namespace MdlMuhasebe;

namespace {

// Runs each test once per database engine handed in as the parameter, on a book with three cards,
// an opening stock of 10 screws and a February sale of 4. The tests type into real windows and
// then read the year file back with rowsOf(), so both the shown and the stored values are checked.
// Modal dialogs are met by a DialogScript whose steps must be queued before the action that opens
// them, and the answers to questions are queued on messages in the same way.
class StockWindows : public quxor::testing::OnEngines<BookFixture>
{
protected:
    void SetUp() override
    {
        BookFixture::SetUp();
        // A skip or a fatal failure in the base SetUp ends that function alone; going on would
        // seed a book that may not be open.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_EQ(year()->engine(), GetParam());
        MuhRun::setRights(31, 1);
        run(QStringLiteral("INSERT INTO STK_Stok ( Kodu, [Adı], Birim, [Alış Fiyatı], [Satış Fiyatı], [Kdv Oranı (%)] ) VALUES "
                           "( 'VİDA', 'ÇELİK VİDA', 'AD', 1.5, 2.5, 20 ), ( 'CİVATA', 'CİVATA M8', 'AD', 0, 0, 18 ), "
                           "( 'BOŞ', 'HİÇ KULLANILMAYAN', 'KG', 0, 0, 0 )"));
        // February's sale carries stock: 4 screws out.
        lineId_ = ServiceDb::value(year(), QStringLiteral("SELECT RowID FROM MUH_YevmiyeDetay WHERE ( YevmiyeRowID = 2 ) AND "
                                                          "( [Hesap Kodu] = '600.01' )"))
                      .toInt();
        // The flag marks the line as one that carries stock. The ledger's stock window later lists
        // this one line and clears the flag when the movements are deleted.
        run(QStringLiteral("UPDATE MUH_YevmiyeDetay SET Stok = True WHERE RowID = ?"), {lineId_});
        // Row 901 has link 0 and Tip 0, which makes it opening stock; row 902 hangs on the
        // February line as an outgoing movement (BA 1, Tip 1). The difference decides what the
        // opening list shows and what a code move may touch.
        run(QStringLiteral("INSERT INTO STK_Hareket ( RowID, [KayıtId], Kod, BA, Miktar, [Birim Fiyat], Tip, [Toplam Tutar] ) VALUES "
                           "( 901, 0, 'VİDA', 0, 10, 1.5, 0, 15 ), ( 902, ?, 'VİDA', 1, 4, 2.5, 1, 10 )"),
            {lineId_});
    }
    // Shortcuts fire in the active window, so a test that sends keys has to wait for activation
    // first. The failure is an EXPECT, so the test goes on and its later checks show what it led
    // to.
    static void show(QWidget &w)
    {
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w)) << "the window never became active";
        QApplication::processEvents();
    }
    // Events posted by the key press are worked off before returning, so the caller can check the
    // result on its next line.
    static void key(QWidget *w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(w, k, m);
        QApplication::processEvents();
    }
    static QString rowsOf(const QString &sql, const QVariantList &params = {}) { return yearRows(sql, params); }
    static void typeCard(FrmMuhToolGrid &w, int line, const QString &text) { typeCardLine(w.grid()->cardView(), line, text); }
    static void typeCard(GridCardView *card, int line, const QString &text) { typeCardLine(card, line, text); }
    // The card window, shown.
    static std::unique_ptr<FrmMuhStkKart> cards()
    {
        auto w = std::make_unique<FrmMuhStkKart>();
        w->setFormType(1);
        // load() comes after the form type and before the window is shown. EXPECT is used because
        // an ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(w->load());
        show(*w);
        return w;
    }
    // The movement list over the year file for the February line.
    static std::unique_ptr<FrmMuhStkHareket> movements(int source, int kind, qint32 link)
    {
        auto w = std::make_unique<FrmMuhStkHareket>();
        // The source, kind, link and connection are all set before load(). Kind 0 gives opening
        // stock, 1 incoming and 2 outgoing movements of the year; the link is the id of the owning
        // line and ends up in KayıtId for kinds 1 and 2.
        w->setStokKaynak(source);
        w->setStokHareketTip(kind);
        w->setStokLinkId(link);
        w->setCN(mdlQuxorDB::puCn_ado(1));
        EXPECT_TRUE(w->load());
        show(*w);
        return w;
    }
    // Gives the raw cell value as text, hence 1.5 with a point here where the formatted display
    // text has a decimal comma.
    static QString cell(FrmMuhStkHareket &w, int pos, const QString &k) { return w.cGridEX1()->valueRC(pos, k).toString(); }

    qint32 lineId_ = 0;
};

TEST_P(StockWindows, TheFourKeysOpenTheirWindowsFromTheMenuOfTheLedger)
{
    // The scripted message box stands ready before any menu key is pressed, so that a key answered
    // with a message box is counted at the end of the test.
    bool changed = false;
    MdlWQForm::ScriptedMsgBox box;
    FrmMuh_Ana main;
    main.setStatusCaption(MuhMukellef::gsMukellef_Degistir(changed, 0, &main));
    show(main);
    struct Case {
        const char *key, *object, *title, *shot;
    } cases[] = {{"Stok_Kartı_İşlemleri", "FrmMuhStkKart", "Stok Kart İşlemleri", "stok_kart.png"},
                 {"Stok_Sair_Hareket_İşlemleri", "FrmQxrStkSair", "Stok Sair Hareket İşlemleri", "stok_sair.png"},
                 {"Stok_Muhasebe_Hareket_İşlemleri", "FrmMuhToolFrame", "Stok Muhasebe Hareket İşlemleri", "stok_muhasebe.png"},
                 {"Dönembaşı_Stok_Girişleri", "FrmMuhStkHareket", "Dönembaşı Stok Girişleri", "stok_hareket.png"}};
    // One sheet with one line, so that the other-movement window has something in both of its
    // grids and is expected to report 1/1.
    run(QStringLiteral("INSERT INTO STK_SairHareket_Ana ( RowID, Tarih, [Açıklama], [Kaynak Program] ) VALUES ( 1, ?, 'Sayım farkı', 9 )"),
        {qx::dayNumber(QDate(2024, 6, 30))});
    run(QStringLiteral("INSERT INTO STK_SairHareket_Detay ( RowID, [KayıtID], Kod, BA, Miktar, [Birim Fiyat], [Toplam Tutar] ) "
                       "VALUES ( 1, 1, 'CİVATA', 0, 12, 2, 24 )"));
    for (const Case &c : cases) {
        // A fresh script for each key. Its step runs while the dialog is open, so what the checks
        // need is copied into the outer strings; the dialog itself is not touched after
        // MenuEmulateClick returns.
        DialogScript script;
        QString object, title, rowsShown;
        script.then([&](QDialog *d) {
            object = d->objectName();
            title = d->windowTitle();
            QApplication::processEvents();
            // The four windows share no common way to report their content, so the real type
            // decides which grid or panel is read. A dialog of another type leaves rowsShown
            // empty, and the object name check then tells which one came.
            if (auto *k = qobject_cast<FrmMuhStkKart *>(d)) {
                key(k->grid()->tableView(), Qt::Key_S, Qt::ControlModifier);  // the balance panel
                rowsShown = k->balanceTexts().join(QLatin1Char(' '));
            } else if (auto *f = qobject_cast<FrmMuhToolFrame *>(d)) {
                rowsShown = QString::number(f->grid(1)->itemCount()) + QLatin1Char('/') + QString::number(f->grid(2)->itemCount());
            } else if (auto *s = qobject_cast<FrmQxrStkSair *>(d)) {
                rowsShown = QString::number(s->listGrid()->itemCount()) + QLatin1Char('/') + QString::number(s->lineGrid()->itemCount());
            } else if (auto *h = qobject_cast<FrmMuhStkHareket *>(d)) {
                rowsShown = QString::number(h->grid()->itemCount());
            }
            saveScreenshot(d, QString::fromUtf8(c.shot));
        });
        main.CtlForm1->MenuEmulateClick(QString::fromUtf8(c.key));
        EXPECT_EQ(object, QString::fromUtf8(c.object)) << c.key;
        EXPECT_EQ(title, QString::fromUtf8(c.title)) << c.key;
        // The expected content depends on the window: BOŞ sorts before CİVATA and VİDA and has no
        // movement, the ledger frame holds the February line with its movement, and the opening
        // list leaves out row 902.
        if (object == QLatin1String("FrmMuhStkKart"))
            EXPECT_EQ(rowsShown, QStringLiteral("0,00 0,00 0,00")) << "the first card by code, BOŞ, has no movement";
        else if (object == QLatin1String("FrmMuhToolFrame"))
            EXPECT_EQ(rowsShown, QStringLiteral("1/1"));
        else if (object == QLatin1String("FrmQxrStkSair"))
            EXPECT_EQ(rowsShown, QStringLiteral("1/1"));
        else if (object == QLatin1String("FrmMuhStkHareket"))
            EXPECT_EQ(rowsShown, QStringLiteral("1")) << "the opening stock only";
    }
    EXPECT_EQ(box.count(), 0) << "no key says it is not in this version";
}

TEST_P(StockWindows, TheMovementListFillsFromTheCardAndComputesQuantityPriceAndVat)
{
    // Source 0 with kind 1 is an incoming movement, so prices come from the purchase price of the
    // card, 1.5 for VİDA.
    auto w = movements(0, 1, 77);
    GridControl &g = *w->grid();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Dönemiçi Stok Girişleri"));
    const int n = g.newRowPosition();
    typeInto(g, n, QStringLiteral("Kod"), QStringLiteral("VİDA"));
    EXPECT_EQ(cell(*w, n, QStringLiteral("Adı")), QStringLiteral("ÇELİK VİDA"));
    EXPECT_EQ(cell(*w, n, QStringLiteral("Miktar")), QStringLiteral("1")) << "an empty quantity becomes 1";
    EXPECT_EQ(cell(*w, n, QStringLiteral("Birim Fiyat")), QStringLiteral("1.5")) << "the purchase price of an incoming movement";
    EXPECT_EQ(cell(*w, n, QStringLiteral("Toplam Tutar")), QStringLiteral("1.5"));
    // The total follows the quantity: 4 x 1.5 = 6.
    typeInto(g, n, QStringLiteral("Miktar"), QStringLiteral("4"));
    EXPECT_EQ(cell(*w, n, QStringLiteral("Toplam Tutar")), QStringLiteral("6"));
    key(g.tableView(), Qt::Key_F5);  // F5 writes the row

    // A card without a price: the amount gives the price (Enter in the last column writes the row),
    // and the VAT button of the written row takes the VAT out.
    const int m = g.newRowPosition();
    // CİVATA has the price 0, so the reverse way is taken: quantity 2 and amount 118 give a unit
    // price of 59.
    typeInto(g, m, QStringLiteral("Kod"), QStringLiteral("CİVATA"));
    typeInto(g, m, QStringLiteral("Miktar"), QStringLiteral("2"));
    typeInto(g, m, QStringLiteral("Toplam Tutar"), QStringLiteral("118"));
    // The row has been written by now and need not stand at position m any more, so it is looked
    // up by its code.
    int row = 0;
    for (int p = 1; p <= g.itemCount() && row == 0; ++p)
        if (cell(*w, p, QStringLiteral("Kod")) == QStringLiteral("CİVATA"))
            row = p;
    ASSERT_GT(row, 0);
    EXPECT_EQ(cell(*w, row, QStringLiteral("Birim Fiyat")), QStringLiteral("59"));
    QTableView *v = g.tableView();
    // The click makes the amount cell of that row current, since F8 works on the row in use.
    // CİVATA carries 18 % VAT, so 118 / 1.18 = 100 and the unit price becomes 100 / 2 = 50.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(cellIndex(g, row, QStringLiteral("Toplam Tutar"))).center());
    key(v, Qt::Key_F8);
    EXPECT_EQ(cell(*w, row, QStringLiteral("Toplam Tutar")), QStringLiteral("100"));
    EXPECT_EQ(cell(*w, row, QStringLiteral("Birim Fiyat")), QStringLiteral("50"));
    // The VAT change has altered a row that was already stored, so it needs a second write; the
    // query below would otherwise find 59 and 118.
    key(v, Qt::Key_F5);
    saveScreenshot(w.get(), QStringLiteral("stok_hareket_satirlar.png"));
    // After the two Escapes the window is hidden but its object still exists, so its result can be
    // read. The total is 6 + 100 = 106.
    key(g.tableView(), Qt::Key_Escape);
    key(g.tableView(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(w->isOK());
    EXPECT_TRUE(w->hasRows());
    EXPECT_DOUBLE_EQ(w->StokKayitToplam(), 106);
    // Both rows carry the link 77 given at opening, with BA 0 and Tip 1 for an incoming movement
    // of the year.
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT [KayıtId], Kod, BA, Tip, Miktar, [Birim Fiyat], [Toplam Tutar] FROM STK_Hareket "
                                    "WHERE [KayıtId] = 77 ORDER BY RowID")),
              QStringLiteral("77|VİDA|0|1|4|1.5|6;77|CİVATA|0|1|2|50|100"));
}

// A list deleted while still open (its opener or the program went first)
// writes the row being typed as leaving it would; a row its checks refuse is
// dropped with a word, never without one.
TEST_P(StockWindows, AListDeletedWhileOpenWritesItsTypedRowOrSaysItDroppedIt)
{
    // The first row is complete and must be stored as 4 x 1.5 = 6 without a word. The second has
    // quantity 0, is refused by the row checks and must leave nothing but the message.
    struct Case {
        qint32 link;
        const char *quantity;
        const char *stored;
        bool told;
    } cases[] = {{77, "4", "VİDA|4|6", false}, {79, "0", "", true}};
    for (const Case &c : cases) {
        // Texts left from the previous pass would otherwise answer the check on lastText().
        messages->clear();
        {
            auto w = movements(0, 1, c.link);
            GridControl &g = *w->grid();
            const int n = g.newRowPosition();
            typeInto(g, n, QStringLiteral("Kod"), QStringLiteral("VİDA"));
            typeInto(g, n, QStringLiteral("Miktar"), QString::fromUtf8(c.quantity));
            // Proves that the row is still unsaved when the window goes; a row written earlier
            // would make the test pass without trying the destructor.
            ASSERT_TRUE(g.dataChanged()) << c.link;
        }  // deleted, never closed
        EXPECT_EQ(rowsOf(QStringLiteral("SELECT Kod, Miktar, [Toplam Tutar] FROM STK_Hareket WHERE [KayıtId] = ?"), {c.link}),
                  QString::fromUtf8(c.stored))
            << c.link;
        // Compares two truth values, so the message is required in the refused case and forbidden
        // in the stored one.
        EXPECT_EQ(messages->lastText() == QStringLiteral("Kaydedilemeyen satır değişiklikleri iptal edildi."), c.told) << c.link;
    }
}

TEST_P(StockWindows, AnUnknownCodeIsOfferedAsANewCardAndARowWithoutQuantityOrAmountIsNotWritten)
{
    auto w = movements(0, 2, 78);
    GridControl &g = *w->grid();
    const int n = g.newRowPosition();
    // The question comes up while the code is being typed, so its answer has to be queued
    // beforehand.
    messages->answer(qx::ResNo);
    typeInto(g, n, QStringLiteral("Kod"), QStringLiteral("PUL"));
    EXPECT_EQ(messages->lastText(), QStringLiteral("Bu kodda bir kayıt bulunamadı!\rtanımlamak ister misiniz?"));
    EXPECT_EQ(cell(*w, n, QStringLiteral("Kod")), QString()) << "No cancels the code";

    DialogScript script;
    QString title;
    bool codeFixed = false;
    // The step confirms the new card from inside the modal dialog. Title and code state are
    // carried out in variables because they are compared after the dialog has closed.
    script.then([&](QDialog *d) {
        auto *t = qobject_cast<FrmMuhToolGrid *>(d);
        ASSERT_NE(t, nullptr);
        title = t->windowTitle();
        // The code was already given by the cell it was typed in, so the dialog must not let it be
        // chosen or changed; the name is what is left to fill in.
        codeFixed = !t->cGridEX1()->colSelectable(QStringLiteral("Kodu"));
        EXPECT_FALSE(t->Kmt(1)->isEnabled()) << "no name yet";
        typeCard(*t, 1, QStringLiteral("PUL SAC"));
        // A click on a disabled button does nothing, so the step stops here if the typed name did
        // not enable it. An ASSERT inside the lambda leaves the lambda, not the test.
        ASSERT_TRUE(t->Kmt(1)->isEnabled());
        QTest::mouseClick(t->Kmt(1), Qt::LeftButton);
    });
    messages->answer(qx::ResYes);
    typeInto(g, n, QStringLiteral("Kod"), QStringLiteral("PUL"));
    EXPECT_EQ(title, QStringLiteral("Yeni Stok Kartı"));
    EXPECT_TRUE(codeFixed);
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT Kodu, [Adı] FROM STK_Stok WHERE Kodu = 'PUL'")), QStringLiteral("PUL|PUL SAC"));
    // The name typed in the dialog comes back into the movement row, which shows that the row was
    // filled from the card just stored.
    EXPECT_EQ(cell(*w, n, QStringLiteral("Adı")), QStringLiteral("PUL SAC"));
    // Quantity cleared, no amount: the row stays unwritten.
    typeInto(g, n, QStringLiteral("Miktar"), QStringLiteral("0"));
    // Leaving with quantity 0 must drop the row. isOK() and hasRows() then both say false, and the
    // table holds nothing for link 78.
    key(g.tableView(), Qt::Key_Escape);
    key(g.tableView(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->isOK()) << "nothing written: the voucher editor keeps its amount";
    EXPECT_FALSE(w->hasRows());
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT COUNT(*) FROM STK_Hareket WHERE [KayıtId] = 78")), QStringLiteral("0"));
}

TEST_P(StockWindows, TheVoucherEditorsCallGivesBackTheLinesMovementsAndIgnoresACodeWithoutCard)
{
    DialogScript script;
    // Starts at -1 so that a 0 later proves the dialog was really opened and counted.
    int shownRows = -1;
    script.then([&](QDialog *d) {
        auto *h = qobject_cast<FrmMuhStkHareket *>(d);
        ASSERT_NE(h, nullptr);
        QApplication::processEvents();
        shownRows = h->grid()->itemCount();
    });
    // Both start with the opposite of the expected result, so the call has to overwrite them even
    // when it returns false.
    bool hasRows = true;
    double total = -1;
    // The account's last part "153" names no card: no row is proposed.
    EXPECT_FALSE(MUH_STOKHareket(hasRows, total, 1, 4711, mdlQuxorDB::puCn_ado(1), QStringLiteral("153")));
    EXPECT_EQ(shownRows, 0);
    EXPECT_FALSE(hasRows);
    EXPECT_DOUBLE_EQ(total, 0);

    DialogScript again;
    again.then([&](QDialog *d) {
        auto *h = qobject_cast<FrmMuhStkHareket *>(d);
        ASSERT_NE(h, nullptr);
        QApplication::processEvents();
        EXPECT_EQ(h->windowTitle(), QStringLiteral("Dönemiçi Stok Çıkışları"));
        // VİDA names a card, so the new row is already filled in when the window opens; F5 alone
        // is enough to store it.
        EXPECT_EQ(cell(*h, h->grid()->newRowPosition(), QStringLiteral("Kod")), QStringLiteral("VİDA"));
        EXPECT_EQ(cell(*h, h->grid()->newRowPosition(), QStringLiteral("Birim Fiyat")), QStringLiteral("2.5")) << "sale price going out";
        key(h->grid()->tableView(), Qt::Key_F5);
    });
    // Kind 2 is outgoing: the row is stored with BA 1 and Tip 1, and one piece at the sale price
    // gives the total of 2.5.
    EXPECT_TRUE(MUH_STOKHareket(hasRows, total, 2, 4712, mdlQuxorDB::puCn_ado(1), QStringLiteral("VİDA")));
    EXPECT_TRUE(hasRows);
    EXPECT_DOUBLE_EQ(total, 2.5);
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT Kod, BA, Tip FROM STK_Hareket WHERE [KayıtId] = 4712")), QStringLiteral("VİDA|1|1"));
}

TEST_P(StockWindows, TwoNewOpeningStockRowsGetTheirOwnIds)
{
    // Kind 0 is opening stock. The link 999 is passed on purpose to show that it is not used: both
    // rows must be stored with KayıtId 0.
    auto w = movements(0, 0, 999);
    GridControl &g = *w->grid();
    for (const char *code : {"CİVATA", "BOŞ"}) {
        const int n = g.newRowPosition();
        typeInto(g, n, QStringLiteral("Kod"), QString::fromUtf8(code));
        typeInto(g, n, QStringLiteral("Toplam Tutar"), QStringLiteral("30"));
        // Each row is written before the next is begun, so the second new id has to be found with
        // the first already in the table.
        key(g.tableView(), Qt::Key_F5);
    }
    key(g.tableView(), Qt::Key_Escape);
    // Two distinct RowIDs for two rows rule out a shared id; equal minimum and maximum of 0 show
    // that both links are 0.
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT COUNT(DISTINCT RowID), MIN( [KayıtId] ), MAX( [KayıtId] ), MIN( Tip ) FROM STK_Hareket "
                                    "WHERE Kod IN ( 'CİVATA', 'BOŞ' )")),
              QStringLiteral("2|0|0|0"))
        << "opening stock is not linked to the window's link id";
}

TEST_P(StockWindows, TheCardWindowDeletesOnlyUnusedCardsAndRefusesATakenCode)
{
    auto card = cards();
    FrmMuhStkKart &w = *card;
    // Deleting is locked until the list is switched to editing with kartGuncel.
    EXPECT_FALSE(w.action(QStringLiteral("kartSil"))->isEnabled());
    w.action(QStringLiteral("kartGuncel"))->trigger();
    ASSERT_TRUE(w.action(QStringLiteral("kartSil"))->isEnabled());
    // CİVATA gets its one use in an other-movement sheet and none in STK_Hareket, so a check that
    // asked one table alone would let the card go.
    run(QStringLiteral("INSERT INTO STK_SairHareket_Detay ( RowID, [KayıtID], Kod, BA, Miktar ) VALUES ( 1, 1, 'CİVATA', 0, 1 )"));
    struct Case {
        const char *code;
        const char *message;
        int left;
    } cases[] = {{"VİDA", "Bu stok hareket görmüş silinemez!", 1},
                 {"CİVATA", "Bu stok hareket görmüş silinemez!", 1},  // other movements count too
                 {"BOŞ", "'BOŞ' Kodlu Stok Silinecek. Emin misiniz ?", 0}};
    for (const Case &c : cases) {
        ASSERT_TRUE(w.cGridEX1()->findQuick_bln(QStringLiteral("Kodu"), 0, QString::fromUtf8(c.code))) << c.code;
        // Yes is queued in all three cases, so a card that stays was kept by the usage check and
        // not by the answer.
        messages->answer(qx::ResYes);
        w.action(QStringLiteral("kartSil"))->trigger();
        EXPECT_EQ(messages->lastText(), QString::fromUtf8(c.message)) << c.code;
        EXPECT_EQ(rowsOf(QStringLiteral("SELECT COUNT(*) FROM STK_Stok WHERE Kodu = ?"), {QString::fromUtf8(c.code)}),
                  QString::number(c.left))
            << c.code;
    }

    // A new card proposes the current one; its code is taken and refused as typed.
    DialogScript script;
    // The dialog opens with the values of the current card. A taken code is refused with a message
    // and the earlier text comes back, after which a free code can be typed in the same dialog.
    script.then([&](QDialog *d) {
        auto *t = qobject_cast<FrmMuhToolGrid *>(d);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->value(QStringLiteral("Kodu")).toString(), w.currentCode());
        const QString before = t->value(QStringLiteral("Kodu")).toString();
        typeCard(*t, 0, QStringLiteral("VİDA"));
        EXPECT_EQ(messages->lastText(), QStringLiteral("Bu Kod Kullanılmış!"));
        EXPECT_EQ(t->value(QStringLiteral("Kodu")).toString(), before);
        typeCard(*t, 0, QStringLiteral("SOMUN"));
        typeCard(*t, 1, QStringLiteral("SOMUN M8"));
        // Ctrl+T confirms the dialog from the keyboard.
        QTest::keyClick(t->grid()->cardView(), Qt::Key_T, Qt::ControlModifier);
    });
    key(w.grid()->tableView(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(script.count(), 1);
    EXPECT_EQ(w.currentCode(), QStringLiteral("SOMUN")) << "the new card is selected";
    // Just the code and name were typed, so the VAT rate of 18 was taken over from the proposed
    // card. BOŞ is deleted by then and VİDA has 20, which leaves CİVATA.
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT [Adı], [Kdv Oranı (%)] FROM STK_Stok WHERE Kodu = 'SOMUN'")), QStringLiteral("SOMUN M8|18"));
}

// Without a card the card list's reports and its preview say so and open nothing.
TEST_P(StockWindows, AnEmptyCardListSaysSoForItsReportsAndItsPreview)
{
    // Both tables are emptied before the window loads, so that it starts without a current card.
    run(QStringLiteral("DELETE FROM STK_Hareket"));
    run(QStringLiteral("DELETE FROM STK_Stok"));
    auto card = cards();
    FrmMuhStkKart &w = *card;
    ASSERT_EQ(w.cGridEX1()->rowCount(), 0);
    for (Qt::Key k : {Qt::Key_F6, Qt::Key_F7}) {
        // The count is compared as well as the text: both keys give the same message, and the one
        // from F6 would otherwise pass for F7's.
        const int before = messages->count();
        key(w.grid()->tableView(), k);
        ASSERT_EQ(messages->count(), before + 1) << k;
        EXPECT_EQ(messages->lastText(), QStringLiteral("Önce listeden bir stok kartı seçiniz."));
    }
    // The preview speaks through the form message box and not through messages, so it needs its
    // own script. The count is asserted before first() is used.
    MdlWQForm::ScriptedMsgBox box;
    w.action(QStringLiteral("Ön İzleme"))->trigger();
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.calls().first().content, QStringLiteral("Ön izlemede gösterilecek kayıt yok."));
}

TEST_P(StockWindows, ThePickerSearchesNamesAfterAStarAndEscapeReturnsNothing)
{
    // The star searches names: *vida finds ÇELİK VİDA in spite of the lower case. Without it the
    // start of the code counts, so CİV finds CİVATA. The last case leaves with Escape and must
    // return an empty text although VİDA exists.
    struct Case {
        const char *start;
        bool ok;
        const char *code;
    } cases[] = {{"*vida", true, "VİDA"}, {"CİV", true, "CİVATA"}, {"VİDA", false, ""}};
    for (const Case &c : cases) {
        DialogScript script;
        QString sortedFirst;
        script.then([&](QDialog *d) {
            auto *k = qobject_cast<FrmMuhStkKart *>(d);
            ASSERT_NE(k, nullptr);
            QApplication::processEvents();
            EXPECT_EQ(k->windowTitle(), QStringLiteral("Stok Kart Listesi"));
            // The first row tells the sort order: by name CİVATA M8 leads, by code BOŞ does.
            sortedFirst = k->cGridEX1()->valueRC(1, QStringLiteral("Kodu")).toString();
            key(k->grid()->tableView(), c.ok ? Qt::Key_Return : Qt::Key_Escape);
        });
        EXPECT_EQ(MUH_STOKListe(QString::fromUtf8(c.start)), QString::fromUtf8(c.code)) << c.start;
        EXPECT_EQ(sortedFirst, QString::fromUtf8(c.start).startsWith(QLatin1Char('*')) ? QStringLiteral("CİVATA") : QStringLiteral("BOŞ"))
            << "by name: CİVATA M8 before HİÇ KULLANILMAYAN";
    }
}

TEST_P(StockWindows, TheCodeMoveAsksCountsAndKeepsMovementsOutsideTheDates)
{
    auto card = cards();
    FrmMuhStkKart &w = *card;
    // The end date decides. Up to 31 January nothing is moved, since the sale is from February,
    // and so the second case starts from unchanged rows; up to 31 December row 902 moves.
    struct Case {
        const char *source, *target, *last;
        const char *message;
        const char *codes;
    } cases[] = {{"VİDA", "CİVATA", "31.01.2024", "Stok hareketleri taşındı.\nTaşıma işleminde 0 adet kayıt değiştirildi.",
                  "901|VİDA;902|VİDA"},
                 {"VİDA", "CİVATA", "31.12.2024", "Stok hareketleri taşındı.\nTaşıma işleminde 1 adet kayıt değiştirildi.",
                  "901|VİDA;902|CİVATA"}};
    for (const Case &c : cases) {
        DialogScript script;
        bool sameRefused = false;
        script.then([&](QDialog *d) {
            auto *t = qobject_cast<FrmMuhToolGrid *>(d);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->windowTitle(), QStringLiteral("Stok Taşıma"));
            typeCard(*t, 0, QString::fromUtf8(c.source));
            // The target is first set to the source to see the button lock, then to the real code.
            // The step reads the button between the two, because afterwards it may be enabled
            // again.
            typeCard(*t, 1, QString::fromUtf8(c.source));
            sameRefused = !t->Kmt(1)->isEnabled();
            typeCard(*t, 1, QString::fromUtf8(c.target));
            typeCard(*t, 3, QString::fromUtf8(c.last));
            QTest::keyClick(t->grid()->cardView(), Qt::Key_T, Qt::ControlModifier);
        });
        // The question follows the confirmed dialog, while trigger() is still running, so the Yes
        // is queued before it.
        messages->answer(qx::ResYes);
        w.action(QStringLiteral("Stok_Hareketi_Taşıma"))->trigger();
        EXPECT_TRUE(sameRefused) << "the same code as source and target";
        EXPECT_EQ(messages->lastText(), QString::fromUtf8(c.message));
        EXPECT_EQ(rowsOf(QStringLiteral("SELECT RowID, Kod FROM STK_Hareket ORDER BY RowID")), QString::fromUtf8(c.codes))
            << "the opening stock (link 0) keeps its code";
    }
}

TEST_P(StockWindows, TheMonthlyDetailShowsTheRunningBalanceWithItsChartAndOpensAMonthsMovements)
{
    DialogScript script;
    QStringList balances;
    QString previewTitle;
    // The step reads the balances, takes a picture and opens a second window from the first, all
    // while STK_DetayDeger() has not yet returned.
    script.then([&](QDialog *d) {
        auto *t = qobject_cast<FrmMuhToolGrid *>(d);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->windowTitle(), QStringLiteral("Stok Detay Değerleri"));
        EXPECT_NE(t->chart(), nullptr);
        GridControl *g = t->grid();
        for (int p = 1; p <= g->itemCount(); ++p)
            balances << g->displayText(p, g->columns().item(QStringLiteral("Devreden Bakiye")));
        saveScreenshot(t, QStringLiteral("stok_detay.png"));
        // Row 1 is the opening balance and row 2 January, so a month stands at its number plus
        // one.
        g->setRow(3);  // February
        previewTitle = previewScreenshot([&] { QTest::keyClick(g->tableView(), Qt::Key_Return); }, QStringLiteral("stok_detay_subat.png"));
    });
    STK_DetayDeger(QStringLiteral("VİDA"));
    ASSERT_EQ(script.count(), 1);
    // Opening balance plus twelve months. The size is asserted because at() may not be used past
    // the end of the list.
    ASSERT_EQ(balances.size(), 13);
    EXPECT_EQ(balances.first(), QStringLiteral("10,00"));
    EXPECT_EQ(balances.at(1), QStringLiteral("10,00")) << "January";
    // 10 in the opening stock less the 4 sold in February leaves 6, which is carried unchanged to
    // December.
    EXPECT_EQ(balances.at(2), QStringLiteral("6,00")) << "February's sale";
    EXPECT_EQ(balances.last(), QStringLiteral("6,00"));
    EXPECT_EQ(previewTitle, QStringLiteral("Ön İzleme")) << "February's movements";
}

TEST_P(StockWindows, ASheetLeftWithoutConfirmingIsRolledBackAndItsLastLineStays)
{
    FrmQxrStkSair w;
    ASSERT_TRUE(w.load());
    show(w);
    // Builds the step that fills in the sheet's date and description and presses OK. Date and text
    // are captured by value, since the step runs later, when the arguments are gone.
    const auto header = [](const QString &date, const QString &text) {
        return [date, text](QDialog *d) {
            auto *box = qobject_cast<FrmWQInputBox *>(d);
            ASSERT_NE(box, nullptr) << d->objectName().toStdString();
            EXPECT_EQ(box->CtlForm1->caption(), QStringLiteral("Stok Sair Hareket Fişi"));
            typeCard(box->GridEX1->cardView(), 0, date);
            typeCard(box->GridEX1->cardView(), 1, text);
            QTest::mouseClick(box->cmdOK, Qt::LeftButton);
        };
    };
    // A new sheet whose lines window closes without a line leaves nothing.
    {
        // A new sheet opens two dialogs one after the other, first the header and then the lines,
        // so two steps are queued in that order.
        DialogScript script;
        script.then(header(QStringLiteral("05.03.2024"), QStringLiteral("Boş fiş")));
        script.then([](QDialog *d) { EXPECT_EQ(d->objectName(), QStringLiteral("FrmMuhStkHareket")); });
        key(w.listGrid()->tableView(), Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(script.count(), 2);
    }
    // The header was confirmed, yet no line followed, so neither the list nor the table may keep
    // the sheet.
    EXPECT_EQ(w.listGrid()->itemCount(), 0);
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT COUNT(*) FROM STK_SairHareket_Ana")), QStringLiteral("0"));

    // A sheet with one line, confirmed with Kayıt.
    {
        DialogScript script;
        show(w);  // the dialogs were the active windows
        script.then(header(QStringLiteral("15.06.2024"), QStringLiteral("Sayım farkı")));
        script.then([&](QDialog *d) {
            auto *h = qobject_cast<FrmMuhStkHareket *>(d);
            ASSERT_NE(h, nullptr);
            EXPECT_EQ(h->windowTitle(), QStringLiteral("Stok Sair Hareketleri"));
            GridControl &g = *h->grid();
            // The code alone is typed. CİVATA has no price, and the line is stored all the same,
            // as the line count of 1 below shows.
            typeInto(g, g.newRowPosition(), QStringLiteral("Kod"), QStringLiteral("CİVATA"));
            key(g.tableView(), Qt::Key_F5);
            // Ctrl+K confirms the whole sheet; F5 before it wrote just the line.
            key(g.tableView(), Qt::Key_K, Qt::ControlModifier);
        });
        key(w.listGrid()->tableView(), Qt::Key_Y, Qt::ControlModifier);
    }
    ASSERT_EQ(w.listGrid()->itemCount(), 1);
    // The date is stored as a day number, and 9 is the same source value that the tests put into
    // sheets they insert themselves.
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT Tarih, [Açıklama], [Kaynak Program] FROM STK_SairHareket_Ana")),
              QString::number(qx::dayNumber(QDate(2024, 6, 15))) + QStringLiteral("|Sayım farkı|9"));
    EXPECT_EQ(w.lineGrid()->itemCount(), 1);
    EXPECT_TRUE(w.linesPane()->windowTitle().endsWith(QStringLiteral(" - Sayım farkı"))) << w.linesPane()->windowTitle().toStdString();
    saveScreenshot(&w, QStringLiteral("stok_sair_fis.png"));

    // Opening it again: the description changes, its only line cannot go, and leaving undoes the change.
    {
        DialogScript script;
        show(w);
        script.then(header(QStringLiteral("01.02.2024"), QStringLiteral("Değişti")));
        script.then([&](QDialog *d) {
            auto *h = qobject_cast<FrmMuhStkHareket *>(d);
            ASSERT_NE(h, nullptr);
            GridControl &g = *h->grid();
            ASSERT_EQ(g.itemCount(), 1) << "the sheet's line";
            g.setRow(1);
            // The message count before the key shows whether a question came up. A sheet keeps at
            // least one line, so Delete must do nothing here, without asking.
            const int asked = messages->count();
            key(g.tableView(), Qt::Key_Delete);
            EXPECT_EQ(messages->count(), asked) << "no question for the last line";
            EXPECT_EQ(g.itemCount(), 1);
            // Escape without Ctrl+K is the point of this part: the header with the new description
            // was already confirmed and must still be undone.
            key(g.tableView(), Qt::Key_Escape);
        });
        key(w.listGrid()->tableView(), Qt::Key_Return);
        EXPECT_EQ(script.count(), 2);
    }
    // The old description and the one line are read from the tables, so the undo is proved in the
    // file and not just in the window.
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT [Açıklama] FROM STK_SairHareket_Ana")), QStringLiteral("Sayım farkı"));
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT COUNT(*) FROM STK_SairHareket_Detay")), QStringLiteral("1"));
}

TEST_P(StockWindows, DeletingASheetTakesItsLinesAndTheListingPrintsTheSelectedSheets)
{
    // Four sheets on 1 to 4 May, each with one line whose id, link and quantity equal the sheet's
    // number, so that what is left can be told by the number.
    for (int id = 1; id <= 4; ++id) {
        run(QStringLiteral("INSERT INTO STK_SairHareket_Ana ( RowID, Tarih, [Açıklama], [Kaynak Program] ) VALUES ( ?, ?, ?, 9 )"),
            {id, qx::dayNumber(QDate(2024, 5, id)), QStringLiteral("Fiş %1").arg(id)});
        run(QStringLiteral("INSERT INTO STK_SairHareket_Detay ( RowID, [KayıtID], Kod, BA, Miktar ) VALUES ( ?, ?, 'VİDA', 0, ? )"),
            {id, id, id});
    }
    FrmQxrStkSair w;
    ASSERT_TRUE(w.load());
    show(w);
    GridControl &g = *w.listGrid();
    ASSERT_EQ(g.itemCount(), 4);
    g.setRow(2);
    messages->answer(qx::ResYes);
    w.action(QStringLiteral("Stok_Hareketi_(Silme)"))->trigger();
    EXPECT_EQ(messages->lastText(), QStringLiteral("İlgili Hareketi Silmek İstediğinize Eminmisiniz?"));
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT [KayıtID] FROM STK_SairHareket_Detay ORDER BY RowID")), QStringLiteral("1;3;4"));
    ASSERT_EQ(g.itemCount(), 3);

    // The three remaining sheets are selected together, and the listing must put them into a
    // single preview. Sheet 2 is looked for too, to show that it is gone from the print.
    g.selectPositions({1, 2, 3});
    int previews = 0;
    const QStringList pages = printed([&] { w.action(QStringLiteral("Fiş_Dökümü"))->trigger(); }, &previews);
    ASSERT_EQ(previews, 1);
    const QString all = pages.join(QLatin1Char('\n'));
    for (const char *t : {"Fiş 1", "Fiş 3", "Fiş 4"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(t))) << t << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("Fiş 2")));
}

TEST_P(StockWindows, TheLedgersStockLinesAreListedAndAllTheirMovementsDeletedTogether)
{
    FrmMuhToolFrame f;
    // Form kind and connection are set before load(), as the grids are filled from them.
    f.setFormTip(3);
    f.setCN(mdlQuxorDB::puCn_ado(1));
    ASSERT_TRUE(f.load());
    show(f);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Stok Muhasebe Hareket İşlemleri"));
    // One line of the ledger carries stock, the one flagged in SetUp, and the second grid shows
    // its movement.
    ASSERT_EQ(f.grid(1)->itemCount(), 1);
    EXPECT_EQ(f.grid(2)->itemCount(), 1);
    EXPECT_TRUE(f.action(QStringLiteral("STK_Fiş_Güncelle"))->isEnabled());
    EXPECT_TRUE(f.action(QStringLiteral("STK_MuhHrktSil"))->isVisible());

    // A No to either question keeps everything.
    for (const QList<int> &answers : {QList<int>{qx::ResNo}, QList<int>{qx::ResYes, qx::ResNo}}) {
        for (int a : answers)
            messages->answer(a);
        // Ctrl+Shift+F2 is the key for the mass delete.
        key(f.grid(1)->tableView(), Qt::Key_F2, Qt::ShiftModifier | Qt::ControlModifier);
        EXPECT_EQ(rowsOf(QStringLiteral("SELECT COUNT(*) FROM STK_Hareket")), QStringLiteral("2"));
    }
    messages->answer(qx::ResYes);
    messages->answer(qx::ResYes);
    key(f.grid(1)->tableView(), Qt::Key_F2, Qt::ShiftModifier | Qt::ControlModifier);
    // The message counts one voucher line but two movements, because the opening stock row 901
    // goes as well although it hangs on no line.
    EXPECT_EQ(messages->lastText(), QStringLiteral("Toplam 1 satır içerisine, \n2 adet Stok Hareketi Silindi."));
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT COUNT(*) FROM STK_Hareket")), QStringLiteral("0")) << "the opening stock too";
    // The flag has to be cleared with the movements, or the line would go on claiming stock that
    // no longer exists and stay in the upper list.
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE Stok = True")), QStringLiteral("0"));
    EXPECT_EQ(f.grid(1)->itemCount(), 0);
    EXPECT_EQ(f.grid(2)->itemCount(), 0);
    // With the list empty there is no line left to update, so the action is disabled again.
    EXPECT_FALSE(f.action(QStringLiteral("STK_Fiş_Güncelle"))->isEnabled());
}

}  // namespace

// Tests written with TEST_P do not run until their suite is given parameters; this line does that
// with the engines that SetUp compares through GetParam().
QUXOR_ENGINE_SUITE(StockWindows);
