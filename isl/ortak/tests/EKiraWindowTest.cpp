// The rent windows with real keys: a new contract's card typed (a record
// type bringing its sub-type, February's day 31 refused, an amount copied
// down from line 4 with its withholding), saved with Ctrl+K; the list with
// the contract and its lines, deleted after its question; and the monthly
// run of March from the wizard, on both engines.

#include "isl/ortak/core/DftrBynKira.h"
#include "isl/ortak/frmdftbynkira01.h"
#include "isl/ortak/frmdftbynkira02.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_TaxpayerList.h"
#include "testing/fixtures/EngineTest.h"
#include "ui/forms/CtlWizard.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>

namespace ekira_window {

QString u8(const char *s) { return QString::fromUtf8(s); }

// The tests work the windows through their grids, menus and wizard, then read the tables to see
// what was really stored. type() and cell() address a grid by row and column; in the twelve-line
// grid row r is month r + 1, so row 1 is February and row 3 is April.
class EKiraWindow : public quxor::testing::EngineTest
{
protected:
    Taxpayers taxpayers() const override { return {{2, QStringLiteral("ABC"), 2024}}; }

    // Types `text` into a cell of the grid and commits it with Enter.
    static void type(QTableWidget *g, int row, int col, const QString &text)
    {
        // The grid needs the focus and the current cell before F2 can open an editor there.
        g->setFocus();
        g->setCurrentCell(row, col);
        QTest::keyClick(g, Qt::Key_F2);
        QWidget *editor = QApplication::focusWidget();
        // With the focus still on the grid, no editor opened. The assertion leaves only type(), so
        // the calling test runs on and fails at its own checks too.
        ASSERT_TRUE(editor && editor != g) << "no editor on " << row << "," << col;
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        // The text is set whole, so a letter such as Ç needs no key event of its own.
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits the edit from the event queue.
        QApplication::processEvents();
    }
    // The cell must already hold an item; item() gives null for one that was never filled.
    static QString cell(QTableWidget *g, int row, int col) { return g->item(row, col)->text(); }
};

TEST_P(EKiraWindow, ANewCardTypedAndSavedWithItsTwelveLines)
{
    frmdftbynkira01 w(nullptr);
    // Set before load(): here the window comes up as a card, while the list test below loads it
    // without this call.
    w.setMeType(1);
    ASSERT_TRUE(w.load());
    w.show();
    QTableWidget *g = w.detay();
    ASSERT_EQ(g->rowCount(), 12);
    // Columns are found by field name, so the test does not depend on their order in the grid.
    const int kind = w.satirSutunu(u8("fld_02_giderKayitTuruKoduæ")), sub = w.satirSutunu(u8("fld_02_giderKayitAltTuruKoduæ"));
    const int day = w.satirSutunu(u8("fld_00_dayæ")), amount = w.satirSutunu(u8("fld_02_tutaræ"));
    const int wh = w.satirSutunu(u8("fld_02_stopajTutariæ"));

    // Only the typed line changes: the first gets sub-type 1 for type 3, while the second keeps
    // 165, which belongs to the type 4 it is saved with below.
    type(g, 0, kind, QStringLiteral("3"));
    EXPECT_EQ(cell(g, 0, sub), QStringLiteral("1"));
    EXPECT_EQ(cell(g, 1, sub), QStringLiteral("165"));
    // Row 1 is February, so 31 is not taken and the cell shows 1 again.
    type(g, 1, day, QStringLiteral("31"));
    EXPECT_EQ(cell(g, 1, day), QStringLiteral("1"));
    type(g, 1, day, QStringLiteral("29"));  // 2024 is a leap year
    EXPECT_EQ(cell(g, 1, day), QStringLiteral("29"));

    // Ticked only now, after the type and day edits, so those stayed on their own lines. The
    // amount typed in row 3 goes down to rows 3 to 11, each with a withholding of 2000, 20 % of
    // 10000; rows 0 to 2 above it stay empty.
    w.action(QStringLiteral("mnu_copy_card"))->setChecked(true);
    type(g, 3, amount, QStringLiteral("10000"));
    for (int r = 0; r < 12; ++r)
        EXPECT_EQ(cell(g, r, wh), r < 3 ? QString() : QLocale().toString(2000.0, 'f', 2)) << r;

    // Taken on one engine only, as both runs would write the same picture file.
    if (!pg() && QDir().mkpath(QStringLiteral(QUXOR_SCREENSHOT_DIR)))
        EXPECT_TRUE(w.grab().save(QStringLiteral(QUXOR_SCREENSHOT_DIR "/frmdftbynkira01.png")));
    QTableWidget *card = w.kart();
    type(card, w.kartSatiri(u8("fld_02_soyadæ")), 0, u8("Çınar"));
    QTest::keyClick(card, Qt::Key_K, Qt::ControlModifier);
    ASSERT_EQ(w.success(), 1);
    // The save gives the card its reference, which the next query uses to find it.
    EXPECT_NE(w.cardRef(), DftrBynKira::bosAnahtar());
    EXPECT_EQ(rows(u8("SELECT fld_02_soyadæ FROM tbl_kiraMacæ WHERE fld_00_refæ = ?"), {w.cardRef()}), u8("Çınar"));
    // Cells that were empty on the card are stored as 0, as January and February show. April holds
    // the typed amount and its withholding.
    EXPECT_EQ(rows(u8("SELECT fld_00_monthæ, fld_00_dayæ, fld_02_giderKayitTuruKoduæ, fld_02_tutaræ, fld_02_stopajTutariæ FROM tbl_kiraDacæ "
                      "WHERE fld_00_monthæ IN ( 1, 2, 4 ) ORDER BY fld_00_monthæ")),
              QStringLiteral("1|1|3|0|0;2|29|4|0|0;4|1|4|10000|2000"));
    EXPECT_FALSE(w.degisti());
    w.close();
    // The copy option is kept for the next card.
    frmdftbynkira01 next(nullptr);
    next.setMeType(1);
    ASSERT_TRUE(next.load());
    EXPECT_TRUE(next.action(QStringLiteral("mnu_copy_card"))->isChecked());
}

TEST_P(EKiraWindow, TheListShowsTheContractsLinesAndDeletesAfterItsQuestion)
{
    DftrBynKira::Kart k = DftrBynKira::yeniKart(2);
    k.mac.insert(u8("fld_02_soyadæ"), QStringLiteral("Demir"));
    // Index 2 is March, the row whose amount is checked in the window below.
    k.satirlar[2].insert(u8("fld_02_tutaræ"), 5000.0);
    QString err;
    ASSERT_TRUE(DftrBynKira::kartKaydet(year(), k, &err)) << err.toStdString();
    DftrBynKira::Kart off = DftrBynKira::yeniKart(2);
    // The second contract differs in its state; the list still shows it, but in another text
    // colour.
    off.mac.insert(u8("fld_00_stateæ"), false);
    off.mac.insert(u8("fld_02_soyadæ"), QStringLiteral("Eski"));
    ASSERT_TRUE(DftrBynKira::kartKaydet(year(), off, &err)) << err.toStdString();

    frmdftbynkira01 w(nullptr);
    ASSERT_TRUE(w.load());
    w.show();
    QTableWidget *list = w.liste();
    ASSERT_EQ(list->rowCount(), 2);
    // Sorted by surname: Demir first and current, its lines below.
    EXPECT_EQ(list->item(0, 4)->text(), QStringLiteral("Demir"));
    EXPECT_EQ(w.detay()->rowCount(), 12);
    EXPECT_EQ(w.detay()->item(2, w.satirSutunu(u8("fld_02_tutaræ")))->text(), QLocale().toString(5000.0, 'f', 2));
    EXPECT_NE(list->item(1, 4)->foreground().color(), list->item(0, 4)->foreground().color());

    {
        // The refusal has its own scope, so its scripted answer and message are gone before the
        // second question is asked.
        qx::ScriptedMessages msgs;
        msgs.answer(qx::ResNo);
        w.menuClick(QStringLiteral("mnu_delete_list"));
        EXPECT_EQ(msgs.lastText(), QStringLiteral("Seçili kira kaydı silinecek. Emin misiniz?"));
    }
    // Two contracts of twelve lines each: the No has removed nothing.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM tbl_kiraDacæ")), 24);
    qx::ScriptedMessages msgs;
    msgs.answer(qx::ResYes);
    // No row is picked in between, so the delete takes the current one, Demir, along with its
    // twelve lines; Eski keeps its own.
    w.menuClick(QStringLiteral("mnu_delete_list"));
    EXPECT_EQ(list->rowCount(), 1);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM tbl_kiraDacæ")), 12);
    EXPECT_EQ(rows(u8("SELECT fld_02_soyadæ FROM tbl_kiraMacæ")), QStringLiteral("Eski"));
    w.close();
}

TEST_P(EKiraWindow, TheWizardBooksMarchForTheOpenTaxpayer)
{
    // The date range covers the whole of 2024, so the month being booked lies inside it.
    run(u8("INSERT INTO ISL_Firma ( [Adı], [Faaliyet Kodu], [İlk Tarih], [Son Tarih] ) VALUES ( 'ABC', '471101', ?, ? )"),
        {qx::dayNumber(QDate(2024, 1, 1)), qx::dayNumber(QDate(2024, 12, 31))});
    DftrBynKira::Kart k = DftrBynKira::yeniKart(2);
    k.satirlar[2].insert(u8("fld_02_tutaræ"), 5000.0);
    k.satirlar[2].insert(u8("fld_02_stopajTutariæ"), 1000.0);
    QString err;
    ASSERT_TRUE(DftrBynKira::kartKaydet(year(), k, &err)) << err.toStdString();
    MdlQuxorGenel::MKLProcess(2, 0, 1);

    frmdftbynkira02 w(nullptr);
    ASSERT_TRUE(w.load());
    w.show();
    // Row 2 is March, the same index as the card line filled above.
    w.aylar()->setCurrentCell(2, 1);
    w.wizard()->Press_Next();
    ASSERT_EQ(w.mukellefler()->rowCount(), 1);
    // The taxpayer arrives already ticked, which is why Finish is enabled without another click.
    EXPECT_EQ(w.mukellefler()->item(0, 0)->checkState(), Qt::Checked);
    EXPECT_TRUE(w.wizard()->ButtonFinish_Enabled());
    {
        qx::ScriptedMessages msgs;
        // Answers are used in the order they are queued: Yes for the question, then Ok for the
        // closing notice.
        msgs.answer(qx::ResYes);
        msgs.answer(qx::ResOk);
        w.wizard()->Press_Finish();
        ASSERT_GE(msgs.count(), 2);
        EXPECT_EQ(msgs.shown().first().text, QStringLiteral("Seçili mükelleflere, Mart ayına ait kira kayıtları yapılacak emin misiniz?"));
        EXPECT_EQ(msgs.lastText(), QStringLiteral("Kira kayıt işlem(ler)i tamamlandı."));
    }
    EXPECT_EQ(w.yazilanBelge(), 1);
    EXPECT_TRUE(w.mesajlar().isEmpty()) << w.mesajlar().join(u'\n').toStdString();
    // The line keeps the full rent of 5000, while the document total is what remains after
    // withholding: 5000 - 1000 = 4000.
    EXPECT_EQ(rows(u8("SELECT D.fld_02_tutaræ, M.fld_02_belgeTutariæ FROM tbl_isl_giderMacæ M INNER JOIN tbl_isl_giderDacæ D "
                      "ON D.fld_01_refæ = M.fld_00_refæ")),
              QStringLiteral("5000|4000"));
    if (!pg() && QDir().mkpath(QStringLiteral(QUXOR_SCREENSHOT_DIR)))
        EXPECT_TRUE(w.grab().save(QStringLiteral(QUXOR_SCREENSHOT_DIR "/frmdftbynkira02.png")));
    // Unticked, nothing can be finished.
    w.mukellefler()->item(0, 0)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(w.wizard()->ButtonFinish_Enabled());
    w.close();
}

QUXOR_ENGINE_SUITE(EKiraWindow);

}  // namespace ekira_window
