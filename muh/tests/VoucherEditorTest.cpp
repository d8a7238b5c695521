// The voucher editor and the header dialog with real key events, on a work
// copy prepared by the opener.

#include "MuhFixture.h"

#include "muh/FrmMuhFisAna.h"
#include "muh/FrmMuhFisDetay.h"
#include "muh/FrmMuhHesap.h"
#include "muh/FrmMuhToolGrid.h"
#include "muh/LedgerSeams.h"
#include "muh/MdlMuhasebe_Run.h"
#include "muh/MuhChrome.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Locks.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "common/services/ServiceDb.h"
#include "muh/core/ClsMUH.h"
#include "muh/core/MdlMuhasebe_FisIs.h"
#include "muh/core/MdlMuhasebe_FisKayit.h"
#include "muh/core/MdlMuhasebe_Seams.h"
#include "ui/dialogs/FrmWQSelect.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/DialogScript.h"

#include "reports/FrmWQOnIzle.h"
#include "testing/TurkishKeys.h"
#include "reports/engine/PageList.h"

#include <QtCore/QTimer>
#include <QtWidgets/QLabel>
#include "ui/forms/CtlTPanel.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDate>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>

#include <functional>

using namespace MdlMuhasebe;


namespace {

// Gives the voucher tests two ways to type. line() and leaveRow() address cells of the grid
// directly, while typedLine(), typeAtFocus() and atFocus() send each key to the widget that has
// the focus, so a focus that goes astray shows up as a failure. edit() wraps both in a real editor
// window.
class VoucherEditor : public MuhFixture
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in the base only leaves the base's own SetUp, so the failure has to be
        // asked for here before the chart is written to the database.
        MuhFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Three main accounts (0) with one detail account each (-1). The text becomes the
        // description of new vouchers, which the list test reads back.
        ASSERT_NO_FATAL_FAILURE(voucherContext({{"770", "GENEL YÖNETİM GİDERLERİ", 0}, {"770.01", "KIRTASİYE", -1},
                                                {"191", "İNDİRİLECEK KDV", 0}, {"191.01", "KDV %20", -1},
                                                {"320", "SATICILAR", 0}, {"320.01", "SATICI A", -1}},
                                               QStringLiteral("Kırtasiye alımı")));
    }
    void TearDown() override
    {
        // Test handlers often capture local variables by reference. They are removed before the
        // base is torn down, so no later call can reach variables that are gone.
        setFisBaslikHandler({});
        setFisEditorHandler({});
        MuhFixture::TearDown();
    }
    static void exec(const QString &sql, const QVariantList &params = {}) { yearExec(sql, params); }
    static QString rows(const QString &sql, const QVariantList &params = {}) { return yearRows(sql, params); }
    // Opens voucher `id` (0 new) in the real editor and runs the steps on it.
    static qint32 edit(qint32 id, const std::function<void(FrmMuhFisDetay &)> &steps, int kind = 4)
    {
        // editVoucher() updates the local id, so a new voucher comes back with its stored RowID.
        // An ASSERT inside the steps leaves only the steps; the code after edit() still runs and
        // has to check the id itself.
        EXPECT_TRUE(editVoucher(id, kind, [&](FrmMuhFisDetay &w, const qx::DbConnectionPtr &) { steps(w); }));
        return id;
    }
    static void key(QWidget *w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        // Work that the key put in the event queue is finished here, so callers can check the
        // result on the next line.
        QTest::keyClick(w, k, m);
        QApplication::processEvents();
    }
    // A character as the keyboard sends it to the grid (no editor open).
    static void typeChar(QWidget *w, QChar ch, Qt::Key k)
    {
        // The event is built by hand because keyClick() takes a plain char, which cannot hold
        // letters such as Ş or İ. The character travels as the event's text, so the key may be
        // Key_unknown. sendEvent() returns after delivery, which allows the event to live on the
        // stack.
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
        QApplication::processEvents();
    }
    static void selectCell(GridControl &g, int pos, const QString &colKey)
    {
        // The click goes to the viewport because visualRect() is given in its coordinates; sent to
        // the view itself, it would be off by the headers.
        QTableView *v = g.tableView();
        const QModelIndex ix = cellIndex(g, pos, colKey);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(ix).center());
        QApplication::processEvents();
    }
    // One line typed on the new-row line, written by leaving it upwards.
    static void line(FrmMuhFisDetay &w, const QString &code, const QString &amount)
    {
        // "-" is not an amount but a command key: on an open balance of 1.180,00 debit it fills in
        // 1.180,00 credit. An empty amount leaves the line with its account only. Either way the
        // line is still unwritten when this returns.
        GridControl &g = *w.lineGrid();
        typeInto(g, g.newRowPosition(), QStringLiteral("Hesap Kodu"), code);
        if (amount == QLatin1String("-")) {
            selectCell(g, g.newRowPosition(), QStringLiteral("Tutar"));
            typeChar(g.tableView(), QLatin1Char('-'), Qt::Key_Minus);
        } else if (!amount.isEmpty()) {
            typeInto(g, g.newRowPosition(), QStringLiteral("Tutar"), amount);
        }
    }
    // F5 writes the line being typed. If the line is refused it stays on the new row, and callers
    // have to correct it or give it up.
    static void leaveRow(FrmMuhFisDetay &w) { key(w.lineGrid()->tableView(), Qt::Key_F5); }
    // Where the keyboard is: each key to the focus widget of the moment.
    static void atFocus(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        // There is no focus widget while the window is inactive. The ASSERT ends only this helper,
        // so the calling test goes on after the failure.
        QWidget *f = QApplication::focusWidget();
        ASSERT_TRUE(f);
        key(f, k, m);
    }
    static void typeAtFocus(const QString &text)
    {
        for (const QChar ch : text) {
            // The focus is looked up again for each character, because the first one may open a
            // cell editor that takes the focus from the grid.
            QWidget *f = QApplication::focusWidget();
            ASSERT_TRUE(f);
            // Codes 33 to 127 fit keyClick(); a space and letters outside ASCII go through
            // typeChar() with their text.
            if (ch.unicode() > 32 && ch.unicode() < 128)
                QTest::keyClick(f, char(ch.unicode()));
            else
                typeChar(f, ch, ch == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key_unknown);
            QApplication::processEvents();
        }
    }
    // Enter, as often as the person needs to reach the column (the line grid skips what cannot be typed).
    static void enterTo(FrmMuhFisDetay &w, const QString &colKey)
    {
        // Twelve steps are the limit, so a column that Enter does not reach ends in a failed check
        // and not in an endless loop.
        for (int i = 0; i < 12 && w.lineGrid()->currentColumn()->key() != colKey; ++i)
            atFocus(Qt::Key_Return);
        ASSERT_EQ(w.lineGrid()->currentColumn()->key(), colKey);
    }
    // A line as an accountant types it: the code, Enter on to the amount, the amount, Enter, F5.
    static void typedLine(FrmMuhFisDetay &w, const QString &code, const QString &amount)
    {
        typeAtFocus(code);
        atFocus(Qt::Key_Return);
        enterTo(w, QStringLiteral("Tutar"));
        typeAtFocus(amount);
        // After "-" the amount is already in place and there is no typed text to confirm, so Enter
        // is left out and F5 follows directly.
        if (amount != QLatin1String("-"))
            atFocus(Qt::Key_Return);
        atFocus(Qt::Key_F5);
    }
};

TEST_F(VoucherEditor, AJournalVoucherTypedWithKeysIsSavedByCtrlKAndReopenedUnderItsRowId)
{
    // Types two debits and lets the third line close the voucher, watching the totals and the save
    // command after each step. The second half opens the same voucher again to show that saving
    // replaces it.
    const qint32 id = edit(0, [&](FrmMuhFisDetay &w) {
        EXPECT_EQ(w.windowTitle(), "Mahsup Fişi");
        QAction *save = w.action(QStringLiteral("Fiş_Kaydet"));
        // The line is not left yet: the account name has to appear as soon as the code is entered,
        // before anything is written.
        line(w, QStringLiteral("770.01"), QStringLiteral("1000"));
        EXPECT_EQ(w.clsGridSource()->valueC(QStringLiteral("Hesap Adı")).toString(), "KIRTASİYE")
            << "the name follows the typed code";
        leaveRow(w);
        line(w, QStringLiteral("191.01"), QStringLiteral("180"));
        leaveRow(w);
        // The status totals count written lines: 1.000,00 + 180,00 after the second F5. With no
        // credit so far, the balance is the whole 1.180,00.
        EXPECT_EQ(w.statusText(QStringLiteral("Borç")), "1.180,00");
        EXPECT_EQ(w.statusText(QStringLiteral("Bakiye")), "1.180,00");
        EXPECT_FALSE(save->isEnabled()) << "an unbalanced voucher cannot be saved";
        line(w, QStringLiteral("320.01"), QStringLiteral("-"));
        GridControl &g = *w.lineGrid();
        // The open balance was on the debit side, so the key sets the line to side 1, credit, and
        // puts 1.180 in the credit column.
        EXPECT_EQ(w.clsGridSource()->valueC(QStringLiteral("BA")).toInt(), 1);
        EXPECT_DOUBLE_EQ(w.clsGridSource()->valueC(QStringLiteral("Alacak")).toDouble(), 1180);
        // valueC() gives the stored number and displayText() the formatted text, so both the
        // amount and its Turkish notation are checked.
        EXPECT_EQ(g.displayText(g.row(), g.columns().item(QStringLiteral("Alacak"))), "1.180,00");
        EXPECT_FALSE(save->isEnabled()) << "the line being typed is not written yet";
        leaveRow(w);
        EXPECT_EQ(g.itemCount(), 3);
        EXPECT_EQ(w.statusText(QStringLiteral("Borç")), "1.180,00");
        EXPECT_EQ(w.statusText(QStringLiteral("Alacak")), "1.180,00");
        EXPECT_EQ(w.statusText(QStringLiteral("Bakiye")), "0,00");
        EXPECT_TRUE(save->isEnabled());
        saveScreenshot(&w, QStringLiteral("muh_fis_detay.png"));
        key(g.tableView(), Qt::Key_K, Qt::ControlModifier);
        EXPECT_FALSE(w.isVisible()) << "Kaydet --> Çık closes after the save";
    });
    ASSERT_GT(id, 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*), SUM([Borç]), SUM([Alacak]) FROM MUH_YevmiyeAna")), "1|1180|1180");
    // Rows come back joined with ";" and columns with "|". Sorting by RowID shows that the lines
    // keep the order in which they were typed.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Hesap Kodu], BA, Tutar FROM MUH_YevmiyeDetay WHERE YevmiyeRowID = ? ORDER BY RowID"), {id}),
              "770.01|0|1000;191.01|0|180;320.01|1|1180");

    // Reopened, a line changed and saved: the same voucher, the same RowID.
    const qint32 again = edit(id, [&](FrmMuhFisDetay &w) {
        GridControl &g = *w.lineGrid();
        ASSERT_EQ(g.itemCount(), 3);
        typeInto(g, 1, QStringLiteral("Evrak No"), QStringLiteral("F-17"));
        // Down leaves the changed line and so writes it; until then the change would still be
        // pending and saving would stay off.
        key(g.tableView(), Qt::Key_Down);
        EXPECT_TRUE(w.action(QStringLiteral("Fiş_Kaydet"))->isEnabled());
        key(g.tableView(), Qt::Key_K, Qt::ControlModifier);
    });
    EXPECT_EQ(again, id);
    // One header with the old RowID and still three lines: the second save has replaced the
    // voucher, neither adding a new one nor doubling its lines.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*), MAX(RowID) FROM MUH_YevmiyeAna")), QStringLiteral("1|%1").arg(id));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Evrak No] FROM MUH_YevmiyeDetay WHERE [Hesap Kodu] = '770.01'")), "F-17");
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay")), "3");
}

// Line after line typed at the cursor, each left with F5: none overwrites the
// one before; a refused line given up with Esc leaves a balanced voucher savable.
// A payroll month's voucher (source 400, lines numbered by the month) opens
// in the editor with its lines and balance.
TEST_F(VoucherEditor, APayrollMonthsVoucherOpensWithItsLines)
{
    qint32 id = 0;
    {
        // The voucher is stored through ClsMUH in a fixed order: YA_saveStart() opens the header,
        // YD_save() adds each line and YA_saveEnd() closes it and returns the RowID. The braces
        // end the object before the editor opens the voucher.
        ClsMUH m(ClsMUH::Build::Payroll);
        m.setCN(mdlQuxorDB::puCn_ado(1));
        m.setCNHsp(mdlQuxorDB::puCn_ado(1));
        m.setYA_tarih(QDate(mdlQuxorDB::puYil_int(), 3, 31));
        m.setYA_ack(QStringLiteral("Mart bordrosu"));
        ASSERT_GT(m.YA_saveStart(0, true, true), 0);
        // 8.850 debit and the same credit, so the voucher balances and the editor has to show 0,00
        // as its balance.
        for (const auto &[code, side, amount] : {std::tuple{"770.01", 0, 8850.0}, std::tuple{"320.01", 1, 8850.0}}) {
            m.setYD_hKod(QString::fromLatin1(code));
            m.setYD_ba(side);
            m.setYD_tutar(amount);
            m.setYD_tarih(QDate(mdlQuxorDB::puYil_int(), 3, 31));
            // The document number is text, not a number. The editor has to show it as it stands,
            // which is what the check on line position 1 looks at.
            m.setYD_no(QStringLiteral("3.Ay"));
            m.setYD_ack(QStringLiteral("Ayşe Kaya"));
            m.setYD_oKod3(QStringLiteral("A.Ücret"));
            ASSERT_GT(m.YD_save(0), 0) << m.lastStatus().message.toStdString();
        }
        id = m.YA_saveEnd();
        ASSERT_GT(id, 0);
    }
    // Any message box is caught by the script, so an unexpected one cannot hold the test up.
    qx::ScriptedMessages box;
    edit(id, [&](FrmMuhFisDetay &w) {
        GridControl &g = *w.lineGrid();
        ASSERT_EQ(g.itemCount(), 2);
        EXPECT_EQ(g.displayText(1, g.columns().item(QStringLiteral("Evrak No"))), QStringLiteral("3.Ay"));
        EXPECT_EQ(w.statusText(QStringLiteral("Borç")), "8.850,00");
        EXPECT_EQ(w.statusText(QStringLiteral("Bakiye")), "0,00");
        saveScreenshot(&w, QStringLiteral("FrmMuhFisDetay-personel.png"));
    });
    // Opening and closing the voucher must leave its source, 400, and its total in the year as
    // they were.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Kaynak Program], [Borç] FROM MUH_YevmiyeAna WHERE RowID = ?"), {id}), "400|8850");
}

TEST_F(VoucherEditor, LinesTypedAtTheCursorStayApartAndAGivenUpLineLeavesTheVoucherSavable)
{
    qx::ScriptedMessages msgs;
    const qint32 id = edit(0, [&](FrmMuhFisDetay &w) {
        GridControl &g = *w.lineGrid();
        QAction *save = w.action(QStringLiteral("Fiş_Kaydet"));
        // The helpers below type at the focus, so the test depends on the editor opening with the
        // cursor already in the line grid.
        ASSERT_EQ(QApplication::focusWidget(), g.tableView());
        typedLine(w, QStringLiteral("770.01"), QStringLiteral("1000"));
        typedLine(w, QStringLiteral("191.01"), QStringLiteral("180"));
        ASSERT_EQ(g.itemCount(), 2) << "the second line overwrote the first";
        typedLine(w, QStringLiteral("320.01"), QStringLiteral("-"));
        ASSERT_EQ(g.itemCount(), 3);
        EXPECT_TRUE(save->isEnabled());
        // A line without an amount is refused; Esc gives it up.
        typeAtFocus(QStringLiteral("770.01"));
        atFocus(Qt::Key_Return);
        atFocus(Qt::Key_F5);
        EXPECT_EQ(g.itemCount(), 3);
        EXPECT_FALSE(save->isEnabled()) << "the refused line is still unwritten";
        // With a line pending, Esc gives up the line and keeps the window. On a grid with nothing
        // pending the same key asks to close the editor.
        atFocus(Qt::Key_Escape);
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(g.dataChanged());
        EXPECT_TRUE(save->isEnabled()) << "nothing unwritten is left";
        atFocus(Qt::Key_K, Qt::ControlModifier);
        EXPECT_FALSE(w.isVisible());
    });
    ASSERT_GT(id, 0);
    // The refused 770.01 line must not turn up here; what is stored are the three lines that
    // balanced.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Hesap Kodu], BA, Tutar FROM MUH_YevmiyeDetay WHERE YevmiyeRowID = ? ORDER BY RowID"), {id}),
              "770.01|0|1000;191.01|0|180;320.01|1|1180");
}

// The largest amounts a voucher takes show whole in its total boxes, at the
// window's smallest width too, and no box of the bars lies over another.
TEST_F(VoucherEditor, TheLargestAmountsShowWholeInTheTotalBoxes)
{
    // The second line is filled by "-", so debit and credit both reach the largest amount and both
    // total boxes are tested at full length.
    qx::ScriptedMessages msgs;
    edit(0, [&](FrmMuhFisDetay &w) {
        typedLine(w, QStringLiteral("770.01"), QStringLiteral("999.999.999.999,99"));
        typedLine(w, QStringLiteral("191.01"), QStringLiteral("-"));
        ASSERT_EQ(w.lineGrid()->itemCount(), 2);
        EXPECT_EQ(w.statusText(QStringLiteral("Borç")), "999.999.999.999,99");
        EXPECT_EQ(w.statusText(QStringLiteral("Alacak")), "999.999.999.999,99");
        // The amount cells of the lines hold the amount whole.
        GridControl &g = *w.lineGrid();
        QTableView *v = g.tableView();
        for (const char *key : {"Tutar", "Borç", "Alacak"}) {
            GridColumn *c = g.columns().item(QString::fromUtf8(key));
            // Which amount columns are shown can differ, so a missing or hidden one is passed
            // over.
            if (!c || !c->visible())
                continue;
            const QString first = g.displayText(1, c);
            const QString shown = first.isEmpty() || first == QLatin1String("0,00") ? g.displayText(2, c) : first;
            EXPECT_EQ(shown, "999.999.999.999,99") << key;
            EXPECT_GE(v->columnWidth(g.viewIndexOf(c)), QFontMetrics(v->font()).horizontalAdvance(shown) + 8) << key;
        }
        // Both widths are read before the loop resizes anything: first the width the window opened
        // with, then the smallest it allows.
        for (const int width : {w.width(), w.minimumWidth()}) {
            w.resize(width, w.height());
            QApplication::processEvents();
            for (const char *name : {"status_Borç", "status_Alacak", "status_Bakiye", "LblBorc", "LblAlacak", "LblBakiye"}) {
                auto *l = w.findChild<QLabel *>(QString::fromUtf8(name));
                ASSERT_TRUE(l) << name;
                // A label narrower than its size hint cuts its text, so the hint is the lower
                // limit for the width.
                EXPECT_GE(l->width(), l->sizeHint().width()) << name << " clips '" << l->text().toStdString() << "' at " << width;
                // Whole inside its bar, and over none of its neighbours.
                EXPECT_TRUE(l->parentWidget()->rect().contains(l->geometry())) << name << " runs out of its bar at " << width;
                // Only direct children of the same bar share its coordinates, so geometries can be
                // compared there. The label itself and hidden widgets are left out.
                for (QWidget *other : l->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                    EXPECT_TRUE(other == l || !other->isVisible() || !other->geometry().intersects(l->geometry()))
                        << name << " lies over " << other->objectName().toStdString() << " at " << width;
            }
        }
        saveScreenshot(&w, QStringLiteral("muh_fis_detay_en_buyuk_tutar.png"));
    });
}

// The commands are there; the VAT split waits for an amount on the new line.
TEST_F(VoucherEditor, TheCommandsAreThereAndTheVatSplitWaitsForAnAmount)
{
    qx::ScriptedMessages msgs;
    // Works on an empty journal voucher: the commands exist from the start, but whether they are
    // enabled or visible depends on the line and on the voucher type.
    edit(0, [&](FrmMuhFisDetay &w) {
        for (const char *key : {"Kayıt_Girişi", "Fiş_Yazdır", "Alanlar ve Özellikler", "Kdv_Hesaplama"})
            EXPECT_TRUE(w.action(QString::fromUtf8(key))) << key;
        EXPECT_FALSE(w.action(QStringLiteral("Kdv_Hesaplama"))->isEnabled());
        // The shortcut of a disabled command must do nothing at all; even a message box would
        // count as a reaction.
        atFocus(Qt::Key_H, Qt::ControlModifier);
        EXPECT_EQ(msgs.count(), 0);
        // A journal voucher offers the balance closing, not the generators of other types.
        EXPECT_TRUE(w.action(QStringLiteral("Bakiye_Kapama_Sihirbazı"))->isVisible());
        EXPECT_EQ(w.action(QStringLiteral("Bakiye_Kapama_Sihirbazı"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
        EXPECT_FALSE(w.action(QStringLiteral("Açılış_Fişi_Oluştur"))->isVisible());
        EXPECT_FALSE(w.action(QStringLiteral("Kapanış_Fişi_Oluştur"))->isVisible());
    });
}

// Deleting a line on the line being typed has no saved line to delete: it says so.
TEST_F(VoucherEditor, DeletingALineOnTheNewLineSaysNoLineIsChosen)
{
    qx::ScriptedMessages msgs;
    // The voucher has no lines yet, so the cursor stands on the new row. The command must answer
    // with one notice and not ask whether to delete.
    edit(0, [&](FrmMuhFisDetay &w) {
        ASSERT_TRUE(w.action(QStringLiteral("Satır_Sil")));
        atFocus(Qt::Key_F2, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_EQ(msgs.count(), 1);
        EXPECT_EQ(msgs.shown()[0].text, "Silinecek satır seçili değil!");
    });
}

TEST_F(VoucherEditor, ClosingAnUnsavedVoucherAsksAndYesStoresNothing)
{
    qx::ScriptedMessages msgs;
    // Answers are used in the order they are given: the first Esc meets No, the second Yes.
    msgs.answer(qx::ResNo);
    msgs.answer(qx::ResYes);
    edit(0, [&](FrmMuhFisDetay &w) {
        line(w, QStringLiteral("770.01"), QStringLiteral("250"));
        // The line is written, but only to the work copy. That makes the voucher changed, so Esc
        // has to ask, and the year's tables must still be empty afterwards.
        leaveRow(w);
        key(w.lineGrid()->tableView(), Qt::Key_Escape);
        EXPECT_TRUE(w.isVisible()) << "No keeps the window";
        key(w.lineGrid()->tableView(), Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    });
    ASSERT_EQ(msgs.count(), 2);
    EXPECT_EQ(msgs.shown()[0].text, "Değişiklikler iptal edilecek emin misiniz?");
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna")), "0");
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay")), "0");
}

// An editor deleted while open (its parent or the program went first) with
// the line still being typed settles the voucher as saving it would: a
// balanced one is written to the year with that line, one that cannot be
// saved is dropped and the user told so. Nothing stays only in the work copy.
TEST_F(VoucherEditor, AnEditorDeletedWithALineBeingTypedWritesTheVoucherOrSaysItDroppedIt)
{
    // stored is the expected content of the year's lines, empty when the voucher is dropped; told
    // says whether the user must see the notice about it.
    struct Case {
        const char *what, *secondAmount, *stored;
        bool told;
    } cases[] = {{"balanced", "-", "770.01|0|1000;320.01|1|1000", false}, {"unbalanced", "400", "", true}};
    for (const Case &c : cases) {
        qx::ScriptedMessages msgs;
        // This test needs its own handler because edit() expects a window that is closed in the
        // usual way. The handler is set again for each case, since it refers to the case of the
        // current pass.
        setFisEditorHandler([&](FisEditorIstek &r) {
            auto *w = new FrmMuhFisDetay;
            // The voucher, its type and both databases are handed over before open(), which loads
            // the voucher from them.
            w->setFisRowId(r.fisRowId);
            w->setFisTip(r.fisTip);
            w->setTempDB(r.tempDB);
            w->setMainDB(r.mainDB);
            w->open();
            w->show();
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
            line(*w, QStringLiteral("770.01"), QStringLiteral("1000"));
            leaveRow(*w);
            line(*w, QStringLiteral("320.01"), QString::fromLatin1(c.secondAmount));
            // Makes sure the case is the intended one: had the second line been written already,
            // deleting the window would prove nothing about a line in progress.
            EXPECT_TRUE(w->lineGrid()->dataChanged()) << c.what << ": the second line is still being typed";
            delete w;  // never closed
        });
        qint32 id = 0;
        (void)lv_int_oldYear(4, id);  // its result is the editor's RowID, unknown once deleted
        EXPECT_EQ(rows(QStringLiteral("SELECT D.[Hesap Kodu], D.BA, D.Tutar FROM MUH_YevmiyeDetay AS D ORDER BY D.RowID")),
                  QString::fromLatin1(c.stored))
            << c.what;
        // Comparing two booleans covers both directions: the notice must come for the unbalanced
        // voucher and must not come for the balanced one.
        EXPECT_EQ(msgs.lastText() == QStringLiteral("Kaydedilemeyen satır değişiklikleri iptal edildi."), c.told) << c.what;
        // Both tables are emptied so that the next case does not find the voucher of this one.
        exec(QStringLiteral("DELETE FROM MUH_YevmiyeDetay"));
        exec(QStringLiteral("DELETE FROM MUH_YevmiyeAna"));
    }
}

TEST_F(VoucherEditor, AnUnknownAccountAnsweredNoAndALineWithoutAmountAreRefused)
{
    qx::ScriptedMessages msgs;
    // Several No answers are ready because refusing the code may lead to more than one question.
    for (int i = 0; i < 4; ++i)
        msgs.answer(qx::ResNo);
    edit(0, [&](FrmMuhFisDetay &w) {
        GridControl &g = *w.lineGrid();
        typeInto(g, g.newRowPosition(), QStringLiteral("Hesap Kodu"), QStringLiteral("770.99"));
        EXPECT_GE(msgs.count(), 1) << "the chart offers to define the account";
        EXPECT_TRUE(w.clsGridSource()->valueC(QStringLiteral("Hesap Kodu")).toString().isEmpty())
            << msgs.lastText().toStdString();
        // An entry that was refused can leave the cell editor open. It is ended first, so that
        // giving up the row works on the grid and not on a half-typed cell.
        if (g.cellEditor())
            EXPECT_TRUE(g.endCellEdit(false));
        g.cancelRowEdit();
        // An account without an amount: the line stays unwritten.
        line(w, QStringLiteral("770.01"), QString());
        leaveRow(w);
        // The refused line is not counted, and it is given up here so that the editor can close.
        EXPECT_EQ(g.itemCount(), 0);
        g.cancelRowEdit();
        msgs.answer(qx::ResYes);
    });
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay")), "0");
    // Answering No must leave the chart as it was, not just the voucher.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM MUH_HesapPlani WHERE [Hesap Kodu] = '770.99'")), "0");
}

// Amounts typed back as the grid shows them, through the line grid's own
// cell editor: "1.234,56" used to be stored as 0 and the line dropped,
// "1234.56" as 123456, and "(1.234,56)" lost its sign.
TEST_F(VoucherEditor, AmountsTypedAsTheGridShowsThemAreTakenOrRefusedInTheCell)
{
    struct Case {
        int kind;            // voucher type
        const char *typed;
        bool taken;
        int ba;              // side after the entry
        double tutar;        // 7 stays when refused
        const char *message; // part of the message shown, "" none
    };
    // The comma is the decimal sign and dots may stand only between groups of three digits.
    // "1234.56" and "12.3456" are refused because the digits around the dot do not form such
    // groups, while ",5" is taken as 0,5.
    const Case cases[] = {
        {4, "1.234,56", true, 0, 1234.56, ""},
        {4, "1234,56", true, 0, 1234.56, ""},
        {4, "999.999.999.999,99", true, 0, 999999999999.99, ""},
        {4, ",5", true, 0, 0.5, ""},
        {4, "(1.234,56)", true, 1, 1234.56, ""},           // a negative takes the other side
        {4, "1234.56", false, 0, 7, "Binlik ayırıcı"},
        {4, "1.23,4", false, 0, 7, "Binlik ayırıcı"},
        {4, "12.3456", false, 0, 7, "Binlik ayırıcı"},
        {4, "1,2,3", false, 0, 7, "virgül"},
        {4, "(12", false, 0, 7, "Parantez"},
        {4, ")", false, 0, 7, "geçerli bir sayı değil"},
        // Letters never enter the cell: it is left empty, and a line without
        // an amount is never written.
        {4, "abc", false, 0, 0, ""},
        {3, "-1.234,56", false, 0, 7, "Tediye fişinde tutar eksi olamaz."},
        {3, "-", false, 0, 7, "geçerli bir sayı değil"},
        {3, "1.234,56", true, 0, 1234.56, ""},
    };
    // The voucher type is fixed when the editor opens, so each type gets its own editor and runs
    // the cases meant for it. Type 3 does not accept a negative amount, whereas type 4 moves it to
    // the other side.
    for (const int kind : {4, 3}) {
        qx::ScriptedMessages msgs;
        edit(0, [&](FrmMuhFisDetay &w) {
            GridControl &g = *w.lineGrid();
            clsGridEX &gx = *w.clsGridSource();
            typeInto(g, g.newRowPosition(), QStringLiteral("Hesap Kodu"), QStringLiteral("770.01"));
            for (const Case &c : cases) {
                if (c.kind != kind)
                    continue;
                SCOPED_TRACE(c.typed);
                // Each case starts from 7, so a refused entry can be recognised by the 7 that is
                // still there. "abc" ends at 0 instead, because its cell is emptied and not
                // refused.
                typeInto(g, g.newRowPosition(), QStringLiteral("Tutar"), QStringLiteral("7"));
                ASSERT_DOUBLE_EQ(gx.valueC(QStringLiteral("Tutar")).toDouble(), 7);
                // Counted after the 7 is entered, so only messages caused by the case itself are
                // compared.
                const int before = msgs.count();
                typeInto(g, g.newRowPosition(), QStringLiteral("Tutar"), QString::fromUtf8(c.typed));
                // A refused text stays in the open cell editor. It is closed before the value is
                // read and before the next case types into the same cell.
                if (g.cellEditor())
                    EXPECT_TRUE(g.endCellEdit(false));
                EXPECT_DOUBLE_EQ(gx.valueC(QStringLiteral("Tutar")).toDouble(), c.tutar);
                if (c.taken) {
                    EXPECT_EQ(gx.valueC(QStringLiteral("BA")).toInt(), c.ba);
                    // The amount has to stand on the side named by BA and the other side has to be
                    // 0. For "(1.234,56)" that is credit 1.234,56 and debit 0.
                    EXPECT_DOUBLE_EQ(gx.valueC(c.ba == 0 ? QStringLiteral("Borç") : QStringLiteral("Alacak")).toDouble(), c.tutar);
                    EXPECT_DOUBLE_EQ(gx.valueC(c.ba == 0 ? QStringLiteral("Alacak") : QStringLiteral("Borç")).toDouble(), 0);
                }
                if (*c.message) {
                    ASSERT_GT(msgs.count(), before);
                    EXPECT_TRUE(msgs.lastText().contains(QString::fromUtf8(c.message))) << msgs.lastText().toStdString();
                } else {
                    EXPECT_EQ(msgs.count(), before) << msgs.lastText().toStdString();
                }
                // Back to debit for the next case.
                EXPECT_TRUE(g.setValue(g.row(), g.columns().item(QStringLiteral("BA")), 0));
            }
            // The line served as a place to type and is given up, so the year must hold no lines
            // at the end.
            g.cancelRowEdit();
            msgs.answer(qx::ResYes);
        }, kind);
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay")), "0");
}

// Descriptions and amounts typed on the line grid as the keyboard sends them:
// "(" is Shift+8, "@" AltGr+Q and "Ş" Shift on its own key of a Turkish
// keyboard. Each text is stored as typed; an amount in parentheses is a credit.
TEST_F(VoucherEditor, TextTypedWithShiftOrAltGrIsStoredAsTyped)
{
    using quxor::testing::AltGrAs;
    // One row per text: the column, what is typed, how the keyboard reports AltGr, and for amounts
    // the side and value expected. The last two fields are not looked at for text columns.
    struct Case {
        const char *col;
        const char *typed;
        AltGrAs altGr;
        int ba;        // amounts: the side taken
        double tutar;  // amounts: the amount stored
    };
    const Case cases[] = {
        {"Açıklama", "KIRA(MART): NO>%20", AltGrAs::GroupSwitch, 0, 0},
        {"Açıklama", "ŞUB İÇÖÜĞ şıç /:", AltGrAs::GroupSwitch, 0, 0},
        {"Açıklama", "Ş İ Ç Ö Ü Ğ ( ) % / : &", AltGrAs::GroupSwitch, 0, 0},
        {"Açıklama", "Posta a@b.com #1 $5 {x} |\\ €", AltGrAs::GroupSwitch, 0, 0},
        {"Açıklama", "Posta a@b #1 €", AltGrAs::CtrlAlt, 0, 0},
        {"Açıklama", "(MART) = 5+3; _<x>", AltGrAs::GroupSwitch, 0, 0},
        {"Evrak No", "F/12-(A)", AltGrAs::GroupSwitch, 0, 0},
        {"Tutar", "(250)", AltGrAs::GroupSwitch, 1, 250},
        {"Tutar", "(1.234,56)", AltGrAs::GroupSwitch, 1, 1234.56},
        {"Tutar", "1.234,56", AltGrAs::GroupSwitch, 0, 1234.56},
    };
    qx::ScriptedMessages msgs;
    edit(0, [&](FrmMuhFisDetay &w) {
        GridControl &g = *w.lineGrid();
        clsGridEX &gx = *w.clsGridSource();
        typeInto(g, g.newRowPosition(), QStringLiteral("Hesap Kodu"), QStringLiteral("770.01"));
        for (const Case &c : cases) {
            const QString col = QString::fromUtf8(c.col), typed = QString::fromUtf8(c.typed);
            SCOPED_TRACE(c.typed);
            // Each text replaces the content of a cell on the same new line. The column is checked
            // next, because keys typed into the wrong cell would give a misleading result.
            selectCell(g, g.newRowPosition(), col);
            ASSERT_EQ(g.currentColumn()->key(), col);
            quxor::testing::typeTr(typed, c.altGr);
            atFocus(Qt::Key_Return);
            if (col != QLatin1String("Tutar")) {
                EXPECT_EQ(gx.valueC(col).toString(), typed);
                continue;
            }
            EXPECT_EQ(gx.valueC(QStringLiteral("BA")).toInt(), c.ba);
            EXPECT_DOUBLE_EQ(gx.valueC(QStringLiteral("Tutar")).toDouble(), c.tutar);
            // An amount in parentheses leaves the line on credit. It is set back to debit, so the
            // plain "1.234,56" that follows starts from side 0.
            EXPECT_TRUE(g.setValue(g.row(), g.columns().item(QStringLiteral("BA")), 0));
        }
        EXPECT_EQ(msgs.count(), 0) << msgs.lastText().toStdString();
        // The line as typed last is written whole.
        leaveRow(w);
        ASSERT_EQ(g.itemCount(), 1);
    });
}

// A description naming a rate ("%20") is stored with its sign once the voucher is saved,
// on the line it was typed on and on the line that took it over as its default.
TEST_F(VoucherEditor, APercentSignTypedInADescriptionIsStoredWithTheVoucher)
{
    // "%20" and "%5" look like the place markers of QString::arg(), so a text that passes through
    // such a call on its way to the database would come out changed.
    const QString desc = QStringLiteral("KİRA (MART) %20: NO>%5");
    const qint32 id = edit(0, [&](FrmMuhFisDetay &w) {
        GridControl &g = *w.lineGrid();
        typeInto(g, g.newRowPosition(), QStringLiteral("Hesap Kodu"), QStringLiteral("770.01"));
        selectCell(g, g.newRowPosition(), QStringLiteral("Açıklama"));
        quxor::testing::typeTr(desc, quxor::testing::AltGrAs::GroupSwitch);
        atFocus(Qt::Key_Return);
        EXPECT_EQ(w.clsGridSource()->valueC(QStringLiteral("Açıklama")).toString(), desc);
        typeInto(g, g.newRowPosition(), QStringLiteral("Tutar"), QStringLiteral("100"));
        leaveRow(w);
        // No description is typed on this line. It takes over the one from the line above, which
        // is the second way the text reaches the table.
        line(w, QStringLiteral("320.01"), QStringLiteral("-"));
        leaveRow(w);
        ASSERT_EQ(g.itemCount(), 2);
        key(g.tableView(), Qt::Key_K, Qt::ControlModifier);
        EXPECT_FALSE(w.isVisible()) << "Kaydet --> Çık closes after the save";
    });
    ASSERT_GT(id, 0);
    // One arg() call fills both places at once and does not look into the inserted text, so the
    // "%20" within the description is left alone in the expected value too.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Hesap Kodu], [Açıklama] FROM MUH_YevmiyeDetay WHERE YevmiyeRowID = ? ORDER BY RowID"),
                   {id}),
              QStringLiteral("770.01|%1;320.01|%1").arg(desc));
}

// The cell the next key goes to is framed, so it is seen at a glance.
TEST_F(VoucherEditor, TheCurrentCellIsFramed)
{
    // Checks the frame by reading single pixels from a picture of the grid, since the drawing
    // cannot be read from any property.
    edit(0, [&](FrmMuhFisDetay &w) {
        GridControl &g = *w.lineGrid();
        selectCell(g, g.newRowPosition(), QStringLiteral("Açıklama"));
        QTableView *v = g.tableView();
        // The window may open narrower than the line (its size is kept from an earlier one).
        v->scrollTo(v->currentIndex());
        QApplication::processEvents();
        // Read after scrolling, because the rectangle moves with the view. A cell that is partly
        // hidden would make the sampled points meaningless.
        const QRect cell = v->visualRect(v->currentIndex());
        ASSERT_TRUE(v->viewport()->rect().contains(cell)) << "the current cell is out of sight";
        const QImage shot = v->viewport()->grab().toImage();
        // Must stay the same colour the grid paints with: the highlight colour darkened by the
        // factor 130. A change on one side alone breaks this test.
        const QColor frame = v->palette().color(QPalette::Highlight).darker(130);
        // Three points one pixel inside the left, top and right edges. They are multiplied by the
        // pixel ratio because the picture is in device pixels and the cell is in logical ones.
        for (const QPoint at : {QPoint(cell.left() + 1, cell.center().y()), QPoint(cell.center().x(), cell.top() + 1),
                                QPoint(cell.right() - 1, cell.center().y())})
            EXPECT_EQ(shot.pixelColor(at * shot.devicePixelRatio()).name(), frame.name()) << at.x() << "," << at.y();
        // Not around the other cells of the line.
        const QRect other = v->visualRect(v->model()->index(v->currentIndex().row(), 0));
        // The first cell of the same row is sampled at its top edge, which would show the colour
        // if the frame ran around the whole line.
        EXPECT_NE(shot.pixelColor(QPoint(other.center().x(), other.top() + 1) * shot.devicePixelRatio()).name(), frame.name());
        saveScreenshot(&w, QStringLiteral("muh_fis_detay_gecerli_hucre.png"));
    });
}

TEST_F(VoucherEditor, TheHeaderDateIsRepairedIntoThePeriod)
{
    // The books count as officially printed up to 31 March, so 1 April is the first date a voucher
    // may have. Dates are stored as day numbers, hence the conversion.
    exec(QStringLiteral("UPDATE MUH_Firma SET [Resmi Döküm Tarihi] = ?"), {qx::dayNumber(QDate(2024, 3, 31))});
    edit(0, [&](FrmMuhFisDetay &w) {
        GridControl &h = *w.headerGrid();
        struct Case {
            QDate typed, kept;
        };
        // 10 February is before the allowed period and becomes 1 April; 7 June is kept; 5 January
        // 2025 is past the year and also becomes 1 April, not the year's last day.
        for (const Case &c : {Case{QDate(2024, 2, 10), QDate(2024, 4, 1)}, Case{QDate(2024, 6, 7), QDate(2024, 6, 7)},
                              Case{QDate(2025, 1, 5), QDate(2024, 4, 1)}}) {
            // The edit needs a model row and a view column, so the card's position 1 and the date
            // column are both converted first.
            ASSERT_TRUE(h.editCell(h.modelRowOf(1), h.viewIndexOf(h.columns().item(QStringLiteral("Tarih"))),
                                   qx::dayNumber(c.typed)));
            (void)h.commitCurrentRow();  // the case decides whether the typed date is kept
            EXPECT_EQ(FrmMuhToolGrid::asDate(h.value(1, h.columns().item(QStringLiteral("Tarih")))), c.kept)
                << c.typed.toString().toStdString();
        }
    });
}

TEST_F(VoucherEditor, TheHeaderDialogTakesItsDefaultsAndClosesByItsKeys)
{
    // tag is the expected result of the dialog: "1" confirmed, "0" cancelled, and empty while it
    // is still open.
    struct Case {
        const char *what;
        QString defValues;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QString tag;
        bool okEnabled;
    };
    // The defaults are fields separated by "|", starting with date and description. The third case
    // has an empty date, which is what keeps the OK button disabled.
    const QList<Case> cases = {
        {"Ctrl+T confirms", "15/05/2024|Kırtasiye|K1||", Qt::Key_T, Qt::ControlModifier, "1", true},
        {"Esc cancels", "15/05/2024|Kırtasiye|K1||", Qt::Key_Escape, Qt::NoModifier, "0", true},
        {"no date: OK disabled, Ctrl+T does nothing", "|Kırtasiye||", Qt::Key_T, Qt::ControlModifier, "", false},
    };
    for (const Case &c : cases) {
        FrmMuhToolGrid w;
        // The type decides which fields the card has and the defaults fill them, so both are set
        // before load().
        w.setFormTip(4);
        w.setDefValues(c.defValues);
        ASSERT_TRUE(w.load());
        EXPECT_EQ(w.windowTitle(), "Fiş Bilgileri");
        EXPECT_EQ(w.Kmt(1)->text(), "Tamam [Ctrl+T]");
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w)) << "the window never became active";
        EXPECT_EQ(w.Kmt(1)->isEnabled(), c.okEnabled) << c.what;
        EXPECT_EQ(w.value(QStringLiteral("Açıklama")).toString(), "Kırtasiye") << c.what;
        // The key goes to the card and not to the dialog, because that is where the cursor is when
        // a user presses it.
        key(w.grid()->cardView(), c.key, c.mods);
        EXPECT_EQ(w.Tag(), c.tag) << c.what;
        // The window must be gone exactly when a result was set; for the case without a date it
        // stays open.
        EXPECT_EQ(w.isVisible(), c.tag.isEmpty()) << c.what;
        if (c.tag == QLatin1String("1"))
            EXPECT_EQ(FrmMuhToolGrid::asDate(w.value(QStringLiteral("Tarih"))), QDate(2024, 5, 15));
    }
    EXPECT_EQ(FrmMuhToolGrid::parseDefValues(QString()).size(), 1) << "an empty text gives one empty row";
}


TEST_F(VoucherEditor, TheListShowsTheVoucherWithItsContentGroupedAndOpensItByEnter)
{
    // Stored through the editor's save, as a user would leave it.
    setFisEditorHandler([](FisEditorIstek &r) {
        QString e;
        int n = 0;
        for (const auto &[code, ba, amount] : {std::tuple{"770.01", 0, 1000.0}, std::tuple{"191.01", 0, 180.0},
                                               std::tuple{"320.01", 1, 1180.0}})
            EXPECT_TRUE(ServiceDb::exec(r.tempDB,
                            QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar, RowState, "
                                           "RowVisible, Stok ) VALUES ( ?, 0, ?, ?, ?, 1, 1, 0 )"),
                            {++n, QString::fromUtf8(code), ba, amount}, &e));
        prFisKayit(r.mainDB, r.tempDB, r.fisRowId);
    });
    FrmMuhFisAna w;
    w.show();
    w.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w)) << "the window never became active";
    GridControl &g = *w.listGrid();
    EXPECT_EQ(g.itemCount(), 0);
    key(g.tableView(), Qt::Key_M, Qt::ControlModifier);  // Yeni Fiş → Mahsup Fişi
    // The list has to refresh by itself when the editor is done; the rest of the test works on
    // this voucher, so it stops here if there is none.
    ASSERT_EQ(g.itemCount(), 1);
    const qint32 id = w.currentRowId();
    ASSERT_GT(id, 0);
    auto shown = [&](const QString &k) { return g.displayText(g.row(), g.columns().item(k)); };
    // The reference number is the RowID filled with zeros to seven places, so 1 shows as 0000001.
    EXPECT_EQ(shown(QStringLiteral("Referans No")), QStringLiteral("%1").arg(id, 7, 10, QLatin1Char('0')));
    EXPECT_EQ(shown(QStringLiteral("Yevmiye No")), "0000000");
    EXPECT_EQ(shown(QStringLiteral("Tarih")), "15.05.2024");
    EXPECT_EQ(shown(QStringLiteral("Açıklama")), "Kırtasiye alımı");
    EXPECT_EQ(shown(QStringLiteral("Borç")), "1.180,00");
    EXPECT_EQ(shown(QStringLiteral("Alacak")), "1.180,00");
    EXPECT_EQ(shown(QStringLiteral("Fiş Tipi")), "Mahsup Fişi");
    EXPECT_EQ(w.contentCaption(), "15.05.2024 - Kırtasiye alımı");

    GridControl &c = *w.contentGrid();
    QStringList content;
    // Positions in the grid start at 1. The codes are trimmed because detail accounts may be
    // indented under their main account.
    for (int p = 1; p <= c.itemCount(); ++p)
        content << c.displayText(p, c.columns().item(QStringLiteral("Hesap Kodu"))).trimmed() + QLatin1Char('=') +
                       c.displayText(p, c.columns().item(QStringLiteral("Borç"))) + QLatin1Char('/') +
                       c.displayText(p, c.columns().item(QStringLiteral("Alacak")));
    // Each main account repeats the sum of its detail accounts, and the debit accounts stand
    // before the credit one here. The last row has no code and carries the total.
    EXPECT_EQ(content.join(QStringLiteral("; ")),
              "191=180,00/0,00; 191.01=180,00/0,00; 770=1.000,00/0,00; 770.01=1.000,00/0,00; 320=0,00/1.180,00; "
              "320.01=0,00/1.180,00; =1.180,00/1.180,00");
    EXPECT_EQ(c.displayText(c.itemCount(), c.columns().item(QStringLiteral("Açıklama"))), "Fiş Toplamı");
    // Main accounts and their groups bold, the total dark red and bold, the
    // lines plain; the stock column shows pictures, its words only as tips.
    QStringList looks;
    const QAbstractItemModel *m = c.tableView()->model();
    // The model is asked by view column, so the position of a column is looked up by its key and
    // not assumed.
    const int codeCol = int(c.viewColumns().indexOf(c.columns().item(QStringLiteral("Hesap Kodu"))));
    const int stockCol = int(c.viewColumns().indexOf(c.columns().item(QStringLiteral("Stok"))));
    ASSERT_GE(codeCol, 0);
    ASSERT_GE(stockCol, 0);
    for (int r = 0; r < m->rowCount(); ++r) {
        // Model rows that have no position in the grid are not voucher rows and are passed over.
        if (c.posOfModelRow(r) < 1)
            continue;
        const QModelIndex code = m->index(r, codeCol), stock = m->index(r, stockCol);
        const QColor fore = code.data(Qt::ForegroundRole).value<QBrush>().color();
        looks << code.data().toString().trimmed() + QLatin1Char('=') +
                     (code.data(Qt::FontRole).value<QFont>().bold() ? QStringLiteral("bold") : QStringLiteral("plain")) +
                     (fore == QColor(0x80, 0, 0) ? QStringLiteral(" red") : QString());
        // The words must not be drawn beside the picture, so the display text has to be empty
        // while the tooltip still has them.
        EXPECT_EQ(stock.data().toString(), QString()) << "row " << r;
    }
    EXPECT_EQ(looks.join(QStringLiteral("; ")), "191=bold; 191.01=plain; 770=bold; 770.01=plain; 320=bold; 320.01=plain; =bold red");
    EXPECT_EQ(m->index(1, stockCol).data(Qt::ToolTipRole).toString(), "(Yok)");
    saveScreenshot(&w, QStringLiteral("muh_fis_ana.png"));

    // The preview acts on the grid that last had the focus: a click on the
    // content makes it the voucher's page, with its header and signature texts.
    const auto preview = [&] {
        QString text;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *p = qobject_cast<FrmWQOnIzle *>(QApplication::activeModalWidget());
            // The window can be there before its pages are. The timer simply tries again until at
            // least one page exists, and it is stopped before the window is closed.
            if (!p || !p->isVisible() || !p->pages() || p->pages()->count() == 0)
                return;
            poll.stop();
            text = p->pages()->pageText(0);
            p->close();
        });
        poll.start(50);
        w.action(QStringLiteral("Ön_İzleme"))->trigger();  // as its menu item gives it
        return text;
    };
    EXPECT_EQ(w.action(QStringLiteral("Ön_İzleme"))->text(), "Fiş Listesi Ön İzleme");
    const QString listPage = preview();
    EXPECT_TRUE(listPage.contains(QStringLiteral("Fiş İşlemleri")) && listPage.contains(QStringLiteral("Kırtasiye alımı")))
        << listPage.toStdString();
    w.activateWindow();  // back from the preview
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w)) << "the window never became active";
    // The click moves the focus to the content grid. The command's text changes with it, which
    // tells the user what will be previewed.
    QTest::mouseClick(c.tableView()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      c.tableView()->visualRect(m->index(1, codeCol)).center());
    EXPECT_EQ(w.action(QStringLiteral("Ön_İzleme"))->text(), "Fiş Detay Ön İzleme");
    const QString voucherPage = preview();
    for (const char *want : {"Mahsup Fişi", "Referans No : 0000001", "Tarih : 15.05.2024", "Tanzim Edenin", "770.01", "Fiş Toplamı"})
        EXPECT_TRUE(voucherPage.contains(QString::fromUtf8(want))) << want << " not in\n" << voucherPage.toStdString();

    // The account filter of the content pane.
    w.CmbHesap()->setEditText(QStringLiteral("320*"));
    QTest::mouseClick(w.KmtFiltre(), Qt::LeftButton);
    // The filter leaves 320, 320.01 and the total row.
    EXPECT_EQ(c.itemCount(), 3);

    // Enter opens the current voucher in the editor.
    qint32 opened = 0;
    // This handler only notes which voucher was asked for and changes nothing, so the list must
    // still have its one row afterwards.
    setFisEditorHandler([&](FisEditorIstek &r) { opened = r.fisRowId; });
    g.tableView()->setFocus();
    key(g.tableView(), Qt::Key_Return);
    EXPECT_EQ(opened, id);
    EXPECT_EQ(g.itemCount(), 1);

    // Months: the whole period, and one outside the period is moved into it.
    exec(QStringLiteral("UPDATE MUH_Firma SET [İlk Tarih] = ?"), {qx::dayNumber(QDate(2024, 3, 1))});
    qx::ScriptedMessages msgs;
    w.AySec(QStringLiteral("popupAy1"));
    EXPECT_EQ(w.selectedMonth(), 3);
    EXPECT_EQ(msgs.lastText(), "Seçili ay 'Mart' olarak değiştirildi.!");
    EXPECT_TRUE(w.action(QStringLiteral("Ay3"))->isChecked());
    // The voucher is dated 15 May, so March is empty and it comes back with Ay5. The same AySec()
    // accepts menu names and plain month numbers.
    EXPECT_EQ(g.itemCount(), 0);
    w.AySec(QStringLiteral("Ay5"));
    EXPECT_EQ(g.itemCount(), 1);
    w.AySec(13);
    EXPECT_EQ(w.selectedMonth(), 5) << "a month outside 0..12 is ignored";
    w.AySec(QStringLiteral("Ay0"));
    EXPECT_EQ(g.itemCount(), 1);
}


TEST_F(VoucherEditor, TheListsChromeMenuShowsItsCommandsStateAndRunsThemAsTheTaskPanelDoes)
{
    // Uses the list through its self-drawn frame, menu and task panel, and checks that they show
    // the same state as the actions behind them.
    FrmMuhFisAna w;
    w.show();
    w.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w)) << "the window never became active";
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint) << "the chrome draws the frame";
    EXPECT_EQ(w.chrome()->form()->caption(), "Fiş İşlemleri");
    MuhChrome &chrome = *w.chrome();
    QAction *del = w.action(QStringLiteral("Fiş_Sil"));
    // Deleting depends on two things, a current voucher and the in-place edit switch. The list is
    // empty here, so the first is missing.
    EXPECT_FALSE(chrome.itemEnabled(del)) << "nothing to delete in an empty list";

    // A month through the chrome's menu: the list follows and the menu ticks it alone.
    chrome.clickItem(w.action(QStringLiteral("Ay5")));
    EXPECT_EQ(w.selectedMonth(), 5);
    EXPECT_TRUE(chrome.itemChecked(w.action(QStringLiteral("Ay5"))));
    EXPECT_FALSE(chrome.itemChecked(w.action(QStringLiteral("Ay0"))));
    // The change-log switch is kept as the menu leaves it.
    using namespace MdlQuxorGenel;
    // Reads the stored parameter and not the tick, so the test sees whether the switch was really
    // saved.
    const auto logOn = [] {
        return PRMValue(PrmRead, QStringLiteral("MUH_LOG_FILE"), QStringLiteral("DEGISTIR"), PrmCommonDefinitions, 0).toInt();
    };
    // The switch may be on or off at the start, so the test checks that it changes and not that it
    // gets a certain value.
    const int before = logOn();
    chrome.clickItem(w.action(QStringLiteral("MUH_LOG_FILE")));
    EXPECT_NE(logOn(), before);
    EXPECT_EQ(chrome.itemChecked(w.action(QStringLiteral("MUH_LOG_FILE"))), logOn() != 0);

    // The task panel's "Mahsup Fişi", clicked, opens a new journal voucher.
    int kind = 0;
    // A balanced voucher of 50 on each side is stored in place of the editor. The type is noted to
    // prove that the clicked item asked for a journal voucher.
    setFisEditorHandler([&](FisEditorIstek &r) {
        kind = r.fisTip;
        QString e;
        for (const auto &[n, code, ba] : {std::tuple{1, "770.01", 0}, std::tuple{2, "320.01", 1}})
            EXPECT_TRUE(ServiceDb::exec(r.tempDB,
                            QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar, RowState, "
                                           "RowVisible, Stok ) VALUES ( ?, 0, ?, ?, 50, 1, 1, 0 )"),
                            {n, QString::fromUtf8(code), ba}, &e));
        prFisKayit(r.mainDB, r.tempDB, r.fisRowId);
    });
    CtlTPanelItem *item = w.taskPanel()->findItem(QStringLiteral("fisMahsup"));
    ASSERT_TRUE(item && item->widget());
    QTest::mouseClick(item->widget(), Qt::LeftButton, {}, item->widget()->rect().center());
    EXPECT_EQ(kind, 4);
    // The list is still limited to May, and the new voucher appears because its date falls in that
    // month.
    EXPECT_EQ(w.listGrid()->itemCount(), 1);
    // The state of the switch at the start is not known, so it is turned on only if needed; a
    // blind click could turn it off.
    if (!chrome.itemChecked(w.action(QStringLiteral("Güncelleme")))) {
        EXPECT_FALSE(chrome.itemEnabled(del)) << "deleting follows the in-place edit switch";
        chrome.clickItem(w.action(QStringLiteral("Güncelleme")));
    }
    EXPECT_TRUE(chrome.itemEnabled(del)) << "a voucher to delete";
    // A second one from its shortcut, the editor closing while Ctrl is down:
    // the highlighted row is the new voucher the commands act on.
    w.listGrid()->tableView()->setFocus();
    // Ctrl still counts as pressed when the new row is chosen, and a grid may then add to its
    // selection instead of replacing it. Position 2 alone must be selected, or a command could hit
    // the old voucher too.
    key(w.listGrid()->tableView(), Qt::Key_M, Qt::ControlModifier);
    ASSERT_EQ(w.listGrid()->itemCount(), 2);
    EXPECT_EQ(w.listGrid()->row(), 2);
    EXPECT_EQ(w.listGrid()->selectedPositions(), QList<int>{2});
    saveScreenshot(&w, QStringLiteral("muh_fis_ana_chrome.png"));

    // Esc closes through the chrome.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(VoucherEditor, ANewLineCopiesTheOneAboveAndTheDuplicateCheckAsksBeforeAnEqualLine)
{
    using namespace MdlQuxorGenel;
    // Both settings are stored before the editor opens. The check is limited to accounts under
    // 770, which includes the 770.01 used below.
    PRMValue(PrmWrite, QStringLiteral("DBL_REC"), QStringLiteral("CHECKED"), PrmTaxpayerYear, 1);
    PRMValue(PrmWrite, QStringLiteral("DBL_REC"), QStringLiteral("HESAPKOD"), PrmTaxpayerYear, QStringLiteral("770"));
    qx::ScriptedMessages msgs;
    edit(0, [&](FrmMuhFisDetay &w) {
        ASSERT_TRUE(w.DblRec_Checked());
        EXPECT_TRUE(w.action(QStringLiteral("DblRec_HKod"))->isEnabled());
        GridControl &g = *w.lineGrid();
        line(w, QStringLiteral("770.01"), QStringLiteral("100"));
        // Typed on the same pending line as the account and amount, so the line above has a
        // document number that the next one can take over.
        typeInto(g, g.newRowPosition(), QStringLiteral("Evrak No"), QStringLiteral("F-1"));
        leaveRow(w);
        ASSERT_EQ(g.itemCount(), 1);
        // Only the amount typed: account and document number come from the line above.
        msgs.answer(qx::ResNo);
        // Entering the amount alone makes the second line equal to the first in account, document
        // number and amount, which is what the question is about.
        typeInto(g, g.newRowPosition(), QStringLiteral("Tutar"), QStringLiteral("100"));
        leaveRow(w);
        ASSERT_EQ(msgs.count(), 1);
        EXPECT_EQ(msgs.lastText(), "Bu fişte ilgili kayıta rastlandı.\r\nİşleme devam etmek istiyor musunuz?");
        EXPECT_EQ(g.itemCount(), 1) << "No refuses the line";
        // After No the line is still pending with its content, so leaving it once more asks again,
        // and this time Yes lets it through.
        msgs.answer(qx::ResYes);
        leaveRow(w);
        EXPECT_EQ(g.itemCount(), 2);
        EXPECT_EQ(w.clsGridSource()->valueRC(2, QStringLiteral("Evrak No")).toString(), "F-1");
        EXPECT_EQ(w.clsGridSource()->valueRC(2, QStringLiteral("Hesap Kodu")).toString(), "770.01");
        EXPECT_EQ(w.statusText(QStringLiteral("Borç")), "200,00");

        // F8 on the account opens the chart's picker; its choice fills code and name.
        QString asked;
        // Stands in for the account picker and returns a fixed code. It refers to a local
        // variable, so it is removed as soon as the check is done.
        MdlMuhasebe::setAccountPickHandler([&](const MdlMuhasebe::AccountPickRequest &r) {
            asked = r.findCode;
            return QStringLiteral("191.01");
        });
        selectCell(g, g.newRowPosition(), QStringLiteral("Hesap Kodu"));
        key(g.tableView(), Qt::Key_F8);
        EXPECT_EQ(w.clsGridSource()->valueC(QStringLiteral("Hesap Kodu")).toString(), "191.01");
        EXPECT_EQ(w.clsGridSource()->valueC(QStringLiteral("Hesap Adı")).toString(), "KDV %20");
        MdlMuhasebe::setAccountPickHandler({});
        g.cancelRowEdit();
        msgs.answer(qx::ResYes);  // leave without saving
    });
    // Two lines were accepted by the editor, but they were in the work copy only, and leaving
    // without saving drops them.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay")), "0");
}

TEST_F(VoucherEditor, TheVatDialogListsOnlyDetailAccountsOfDeductibleAndPayableVat)
{
    // Two more detail accounts are added: 391.01 belongs in the list, and 291.01 is a near miss
    // that must stay out. The main account 191 must stay out as well.
    exec(QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap] ) VALUES ( '391.01', 'HESAPLANAN KDV', -1 )"));
    exec(QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap] ) VALUES ( '291.01', 'BAŞKA', -1 )"));
    FrmMuhToolGrid w;
    w.setFormTip(5);
    // Empty account, rate 20 and operation type 0; the checks at the end read these fields back.
    // The empty account is the reason the save button is off.
    w.setDefValues(QStringLiteral("|20|0"));
    w.setExtraProp(4);
    ASSERT_TRUE(w.load());
    EXPECT_EQ(w.windowTitle(), "Kdv İşlemleri");
    EXPECT_EQ(w.Kmt(1)->text(), "Kayıt [Ctrl+K]");
    QStringList codes;
    for (const GridValueListItem &it : w.grid()->columns().item(QStringLiteral("Kdv Hesap Kodu"))->valueList().items())
        codes << it.value.toString();
    // Sorted so that the test is about which accounts are offered, not about their order.
    codes.sort();
    EXPECT_EQ(codes, QStringList({"191.01", "391.01"}));
    EXPECT_FALSE(w.Kmt(1)->isEnabled()) << "no account yet";
    EXPECT_DOUBLE_EQ(w.value(QStringLiteral("Kdv Oranı (%)")).toDouble(), 20);
    EXPECT_EQ(w.value(QStringLiteral("İşlem Tipi")).toInt(), 0);
}


TEST_F(VoucherEditor, DeletingFromTheListAsksChecksTheLockAndLogsWhenTheSwitchIsOn)
{
    // The vouchers are written straight to the tables because only deleting is tested. Each has
    // one line whose RowID is ten times its own, 110 and 120, so the remaining line can be told
    // apart.
    for (const int id : {11, 12}) {
        exec(QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, [Referans No], Tarih, [Açıklama], [Borç], [Alacak], [Fiş Tipi] ) "
                            "VALUES ( ?, -1, ?, ?, 'Sil', 10, 10, 4 )"),
             {id, id, qx::dayNumber(QDate(2024, 4, id))});
        exec(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar ) VALUES ( ?, ?, '770.01', 0, 10 )"),
             {id * 10, id});
    }
    // The mode is shared by the program, so it is changed for the lock check and set back to 1 in
    // the last line of the test.
    MdlQuxorGenel::puCalismaModuAta(0);
    // The lock is taken under one user name and the list is used under another, so voucher 12
    // counts as being in use by someone else.
    MdlQuxorGenel::APP_UserNameAta(QStringLiteral("Veli"));
    ASSERT_EQ(MdlQuxorGenel::LockTake(12).state, MdlQuxorGenel::LockAnswer::Taken);
    MdlQuxorGenel::APP_UserNameAta(QStringLiteral("Ali"));
    FrmMuhFisAna w;
    w.show();
    w.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w)) << "the window never became active";
    GridControl &g = *w.listGrid();
    ASSERT_EQ(g.itemCount(), 2);
    ASSERT_EQ(w.currentRowId(), 12) << "the list opens on its last voucher";
    // Pressing the shortcut turns the switch over, so it is used only when the switch is off.
    if (!w.action(QStringLiteral("Güncelleme"))->isChecked())
        key(g.tableView(), Qt::Key_G, Qt::ControlModifier);  // Güncellemeye İzin Ver: deleting is allowed with it
    qx::ScriptedMessages msgs;
    // A locked voucher is refused with the name of its user. The confirmation is not asked, which
    // is why no answer was prepared.
    key(g.tableView(), Qt::Key_F2, Qt::ShiftModifier | Qt::ControlModifier);  // Fiş Sil
    EXPECT_EQ(msgs.lastText(), "İlgili fiş 'Veli' tarafından kullanımda!");
    EXPECT_EQ(g.itemCount(), 2);

    w.action(QStringLiteral("MUH_LOG_FILE"))->trigger();  // the change-log switch on, kept at once
    EXPECT_EQ(MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, QStringLiteral("MUH_LOG_FILE"), QStringLiteral("DEGISTIR"),
                                      MdlQuxorGenel::PrmCommonDefinitions, 0)
                  .toInt(),
              1);
    // Moves to the voucher without a lock; from here the delete command gets as far as its
    // question.
    g.setRow(1);
    ASSERT_EQ(w.currentRowId(), 11);
    msgs.answer(qx::ResNo);
    key(g.tableView(), Qt::Key_F2, Qt::ShiftModifier | Qt::ControlModifier);  // Fiş Sil
    EXPECT_EQ(msgs.lastText(), "Seçilen fiş silinecek. Emin misiniz?");
    EXPECT_EQ(g.itemCount(), 2) << "No keeps it";
    msgs.answer(qx::ResYes);
    key(g.tableView(), Qt::Key_F2, Qt::ShiftModifier | Qt::ControlModifier);  // Fiş Sil
    EXPECT_EQ(g.itemCount(), 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT RowID FROM MUH_YevmiyeAna")), "12");
    // The one line left belongs to voucher 12, so the lines of a deleted voucher go together with
    // its header.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay")), "1");
    // The log holds the deleted voucher alone: neither the refused attempt nor the one answered No
    // may leave an entry.
    EXPECT_EQ(rows(QStringLiteral("SELECT [İşlem Tipi], [Açıklama] FROM LOG_YevmiyeAna")), "1|Sil");
    // The lock is kept outside the window and would outlive the test, so it is released under the
    // name it was taken with.
    MdlQuxorGenel::LockDelete(QStringLiteral("Veli"));
    MdlQuxorGenel::puCalismaModuAta(1);
}

}  // namespace

namespace {

// The module's start binds the chart's picker and the new-account card: F8 on
// the account cell and an unknown code typed there open them.
TEST_F(VoucherEditor, F8AndAnUnknownCodeOpenTheProgramsPickerAndNewAccountCard)
{
    LedgerSeams::bind();
    // The steps are run in turn, one for each dialog that opens: first the account picker, then
    // the new-account card. Each step has to close its dialog, or the editor's key call would not
    // return.
    DialogScript script;
    qx::ScriptedMessages msgs;
    QStringList visible;
    QString caption, current;
    script.then([&](QDialog *d) {
        auto *s = qobject_cast<FrmMuhHesap *>(d);
        ASSERT_NE(s, nullptr);
        caption = s->windowTitle();
        GridControl *list = s->listGrid();
        for (int i = 1; i <= list->columns().count(); ++i)
            if (list->columns().item(i)->visible())
                visible << list->columns().item(i)->key();
        // Noted before the cursor moves. The picker starts on 191, the first account, so one Down
        // and Enter must give 191.01.
        current = s->currentCode();
        // One row down from the first account, then Enter.
        key(list->tableView(), Qt::Key_Down);
        key(list->tableView(), Qt::Key_Return);
    });
    QString cardTitle, cardCode;
    // Starts as true, so the later check can fail if the card's step did not run or left the code
    // open to changes.
    bool codeSelectable = true;
    script.then([&](QDialog *d) {
        auto *t = qobject_cast<FrmMuhToolGrid *>(d);
        ASSERT_NE(t, nullptr);
        cardTitle = t->windowTitle();
        cardCode = t->value(QStringLiteral("Hesap Kodu")).toString();
        codeSelectable = t->cGridEX1()->colSelectable(QStringLiteral("Hesap Kodu"));
        EXPECT_FALSE(t->Kmt(1)->isEnabled()) << "no name yet";
        GridCardView *card = t->grid()->cardView();
        // The double click opens the cell editor on the name, the one field still missing; the
        // code was filled in from what the user typed.
        QTest::mouseDClick(card, Qt::LeftButton, {}, card->valueRect(1).center());
        ASSERT_NE(card->editor(), nullptr);
        // Sent letter by letter through typeChar() because İ does not fit the plain char version
        // of a key click.
        for (const QChar ch : QStringLiteral("TEMİZLİK"))
            typeChar(card->editor(), ch, Qt::Key_unknown);
        QTest::keyClick(card->editor(), Qt::Key_Return);
        EXPECT_TRUE(t->Kmt(1)->isEnabled());
        key(card, Qt::Key_T, Qt::ControlModifier);
    });
    edit(0, [&](FrmMuhFisDetay &w) {
        GridControl &g = *w.lineGrid();
        selectCell(g, g.newRowPosition(), QStringLiteral("Hesap Kodu"));
        key(g.tableView(), Qt::Key_F8);
        EXPECT_EQ(caption, "Hesap Planı Listesi");
        EXPECT_EQ(visible, QStringList({"Hesap Kodu", "Hesap Adı"}));
        EXPECT_EQ(current, "191");
        EXPECT_EQ(w.clsGridSource()->valueC(QStringLiteral("Hesap Kodu")).toString(), "191.01");
        EXPECT_EQ(w.clsGridSource()->valueC(QStringLiteral("Hesap Adı")).toString(), "KDV %20");
        // An account the chart lacks: defined on the card after the question.
        msgs.answer(qx::ResYes);
        typeInto(g, g.newRowPosition(), QStringLiteral("Hesap Kodu"), QStringLiteral("770.02"));
        EXPECT_EQ(cardTitle, "Yeni Hesap Kaydı");
        EXPECT_EQ(cardCode, "770.02");
        EXPECT_FALSE(codeSelectable) << "the typed code stays";
        EXPECT_EQ(w.clsGridSource()->valueC(QStringLiteral("Hesap Kodu")).toString(), "770.02");
        g.cancelRowEdit();
        msgs.answer(qx::ResYes);  // leave without saving
    });
    // Two dialogs in this order and no others: the card must open straight from the unknown code
    // without the picker coming up again.
    EXPECT_EQ(script.shown(), QStringList({"FrmMuhHesap", "FrmMuhToolGrid"}));
    // The voucher line was given up, yet the account stays. The card writes to the chart at once
    // and does not wait for the voucher to be saved.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Hesap Adı] FROM MUH_HesapPlani WHERE [Hesap Kodu] = '770.02'")), "TEMİZLİK");
}

}  // namespace
