// The service tool frame: its modes open from the ledger's menu keys, a mode
// not in this version says so instead of showing an empty frame, and the
// order settings and the wizard groups work through keys, buttons and the
// frame's menu as a user meets them.
#include "MuhMainWindowFixture.h"

#include "muh/FrmMuhToolFrame.h"
#include "muh/FrmMuh_Ana.h"
#include "muh/MdlMuhasebe_Mukellef.h"
#include "muh/MdlMuhasebe_Run.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "ui/dialogs/FrmWQInputBox.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/DialogScript.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/clsGridEX.h"

#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

namespace {

// Plain TEST_F cases, without the engine parameter. Questions are answered by a ScriptedMsgBox
// that lives only in the scope where one is expected, so its count covers just that scope.
class ToolFrameTest : public MuhMainWindowFixture
{
protected:
    // Chooses a key of the ledger's menu; the step drives the frame it opens.
    void open(const QString &key, const std::function<void(FrmMuhToolFrame &)> &step, DialogScript &script)
    {
        bool opened = false;
        // The frame runs inside the menu call below, so its step must be queued first; opened
        // shows afterwards that it really ran.
        script.then([&](QDialog *d) {
            auto *f = qobject_cast<FrmMuhToolFrame *>(d);
            ASSERT_TRUE(f) << d->objectName().toStdString();
            opened = true;
            // Lets the pending events finish before the step sends its first click.
            QApplication::processEvents();
            step(*f);
        });
        w_->CtlForm1->MenuEmulateClick(key);
        EXPECT_TRUE(opened) << key.toStdString();
    }

    static QTableView *view(FrmMuhToolFrame &f) { return f.grid(1)->tableView(); }
    static void key(QWidget *w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(w, k, m);
        QApplication::processEvents();
    }
    // pos is the row as shown, counted from 1. After a move the shown position and the model row
    // can differ, so both indexes are translated before the cell's rectangle is taken.
    static void clickCell(FrmMuhToolFrame &f, int pos, const QString &colKey, bool dbl = false)
    {
        GridControl &g = *f.grid(1);
        QTableView *v = g.tableView();
        const QModelIndex ix = g.model()->index(g.modelRowOf(pos), g.viewIndexOf(g.columns().item(colKey)));
        if (dbl)
            QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(ix).center());
        else
            QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(ix).center());
        QApplication::processEvents();
    }
    // Values come back as text in shown order, which is why tick columns are compared with "true"
    // and "false".
    static QStringList column(FrmMuhToolFrame &f, const QString &colKey)
    {
        QStringList out;
        for (int r = 1; r <= f.cGridEX(1)->rowCount(); ++r)
            out << f.cGridEX(1)->valueRC(r, colKey).toString();
        return out;
    }
    // Asks the database and not the grid, so it shows what was saved, whatever the frame displays.
    QString sorting(int rowId)
    {
        return ServiceDb::value(mdlQuxorDB::puCn_ado(3), QStringLiteral("SELECT [Sıralama] FROM MUH_FisTipi WHERE RowID = ?"),
                                {rowId})
            .toString();
    }
    // The default (yok) tells a setting that was never stored from one stored as empty.
    static QString stored(const QString &k)
    {
        return MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, QStringLiteral("Muhasebe"), k,
                                       MdlQuxorGenel::PrmCommonDefinitions, QStringLiteral("(yok)"))
            .toString();
    }

};

TEST_F(ToolFrameTest, AModeNotInThisVersionSaysSoAndShowsNoFrame)
{
    for (int mode : {-1, 15}) {
        // Has to exist before load(), which shows the message, and is made anew in each pass so
        // that its count starts at 0.
        MdlWQForm::ScriptedMsgBox box;
        FrmMuhToolFrame w;
        w.setFormTip(mode);
        EXPECT_FALSE(w.load()) << mode;
        ASSERT_EQ(box.count(), 1) << mode;
        EXPECT_TRUE(box.calls().first().content.contains(QStringLiteral("bu sürümde bulunmuyor"))) << mode;
        EXPECT_FALSE(w.isVisible());
    }
}

// The list starts as RowIds 2, 3, 4. Ctrl+Down on the first row gives 3, 2, 4, and the button
// moves the same type on to 3, 4, 2. Positions are stored from 2 upwards, so the types get the
// orders 2, 3 and 4.
TEST_F(ToolFrameTest, VoucherTypeOrderMovesByKeysAndButtonsAndStoresFromTwo)
{
    DialogScript script;
    open(QStringLiteral("Fiş_Sıralama_Ayarları"), [&](FrmMuhToolFrame &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Fiş Sıralama Ayarları"));
        EXPECT_EQ(column(f, QStringLiteral("Adı")),
                  QStringList({QStringLiteral("Tahsil Fişi"), QStringLiteral("Tediye Fişi"), QStringLiteral("Mahsup Fişi")}));
        QPushButton *up = f.button(QStringLiteral("YVS_CmdUp")), *ok = f.button(QStringLiteral("YVS_CmdOK"));
        clickCell(f, 1, QStringLiteral("Adı"));
        EXPECT_FALSE(up->isEnabled());
        // Nothing has changed yet, so there is nothing to save. The button becomes available after
        // the first real move.
        EXPECT_FALSE(ok->isEnabled());
        key(view(f), Qt::Key_Up, Qt::ControlModifier);  // the first row stays
        EXPECT_EQ(f.cGridEX(1)->row(), 1);
        EXPECT_FALSE(f.changed());
        key(view(f), Qt::Key_Down, Qt::ControlModifier);
        EXPECT_EQ(f.cGridEX(1)->row(), 2);
        QTest::mouseClick(f.button(QStringLiteral("YVS_CmdDwn")), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(column(f, QStringLiteral("RowId")), QStringList({QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("2")}));
        // The moved type has reached the last row, so it can go no lower.
        EXPECT_FALSE(f.button(QStringLiteral("YVS_CmdDwn"))->isEnabled());
        EXPECT_TRUE(ok->isEnabled());
        saveScreenshot(&f, QStringLiteral("fis_siralama.png"));
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_FALSE(f.isVisible());
        EXPECT_TRUE(f.isOK());
    }, script);
    EXPECT_EQ(sorting(3), QStringLiteral("2"));
    EXPECT_EQ(sorting(4), QStringLiteral("3"));
    EXPECT_EQ(sorting(2), QStringLiteral("4"));
    // Type 1 is not in the list and keeps order 1, which is why the others are numbered from 2.
    EXPECT_EQ(sorting(1), QStringLiteral("1"));
}

TEST_F(ToolFrameTest, VoucherTypeOrderAsksAtClosingAndNoKeepsTheStoredOrder)
{
    // 7 is No and 6 is Yes. No comes first because it leaves the stored order alone, so the second
    // pass starts from the same list.
    for (int answer : {7, 6}) {
        FrmMuhToolFrame w(w_.get());
        w.setFormTip(0);
        ASSERT_TRUE(w.load());
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        clickCell(w, 1, QStringLiteral("Adı"));
        key(view(w), Qt::Key_Down, Qt::ControlModifier);
        MdlWQForm::ScriptedMsgBox box;
        box.answer(answer);
        key(&w, Qt::Key_Escape);
        ASSERT_EQ(box.count(), 1);
        EXPECT_EQ(box.calls().first().content, QStringLiteral("Değişikliği kayıt etmek istiyormusunuz?"));
        EXPECT_FALSE(w.isVisible());
        // With Yes, type 2 is stored from the second row, and counting from 2 gives 3. With No it
        // keeps the 2 it had.
        EXPECT_EQ(sorting(2), answer == 6 ? QStringLiteral("3") : QStringLiteral("2")) << answer;
    }
}

TEST_F(ToolFrameTest, TemplateEntryFieldsKeepTheManualLinesAndStoreTheTickedOrder)
{
    DialogScript script;
    open(QStringLiteral("Sihirbaz_Giriş_Alanlarını_Sırala"), [&](FrmMuhToolFrame &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Sihirbaz Giriş Alanlarını Sırala"));
        // Nine ticked fields at the start; one is unticked below, which leaves the eight names in
        // the stored text.
        EXPECT_EQ(column(f, QStringLiteral("Checked")).count(QStringLiteral("true")), 9);
        clickCell(f, 5, QStringLiteral("Fld_Name"));
        EXPECT_EQ(f.cGridEX(1)->valueC(QStringLiteral("Ord_Name")).toString(), QStringLiteral("{Manuel (SIH)}"));
        // Whether the tick cell can be reached depends on the current row. The manual lines entry
        // at row 5 cannot be unticked, the field at row 9 can.
        EXPECT_FALSE(f.cGridEX(1)->colSelectable(QStringLiteral("Checked")));
        clickCell(f, 9, QStringLiteral("Checked"));  // "Evrak Tipi" unticked
        EXPECT_TRUE(f.cGridEX(1)->colSelectable(QStringLiteral("Checked")));
        // The click goes to the name column, since one on the tick would change it.
        clickCell(f, 1, QStringLiteral("Fld_Name"));
        key(view(f), Qt::Key_Down, Qt::ControlModifier);
        saveScreenshot(&f, QStringLiteral("sihirbaz_giris_siralama.png"));
        QTest::mouseClick(f.button(QStringLiteral("YIS_CmdOK")), Qt::LeftButton);
        EXPECT_FALSE(f.isVisible());
    }, script);
    // Evrak Türü was second and leads after the first row moved down. The unticked field is
    // missing and the manual entry keeps its place in the middle.
    EXPECT_EQ(stored(QStringLiteral("Sihirbaz Giriş İçeriği Sırala")),
              QStringLiteral("Evrak Türü,Evrak Tarihi,Evrak No,Açıklama,{Manuel (SIH)},Özel Kod 1,Özel Kod 2,Özel Kod 3"));
}

TEST_F(ToolFrameTest, JournalLineOrderStartsUntickedAndTheCloseButtonSavesNothing)
{
    DialogScript script;
    open(QStringLiteral("Fiş_İçeriği_Sıralama_(_Rapor_)"), [&](FrmMuhToolFrame &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Fiş İçeriği Sıralama ( Rapor )"));
        EXPECT_EQ(column(f, QStringLiteral("Checked")).count(QStringLiteral("false")), 8);
        clickCell(f, 5, QStringLiteral("Checked"));  // Tutar
        clickCell(f, 5, QStringLiteral("Fld_Name"));
        key(view(f), Qt::Key_Up, Qt::ControlModifier);
        // This mode drops changes without a question, unlike the voucher type order, so no message
        // box is scripted here.
        key(&f, Qt::Key_Escape);  // drops the change without asking
        EXPECT_FALSE(f.isVisible());
    }, script);
    EXPECT_EQ(stored(QStringLiteral("Yevmiye İçeriği Sırala")), QStringLiteral("(yok)"));
    DialogScript again;
    open(QStringLiteral("Fiş_İçeriği_Sıralama_(_Rapor_)"), [&](FrmMuhToolFrame &f) {
        // Row 5 is Tutar again, because the move made in the first frame was not kept.
        clickCell(f, 5, QStringLiteral("Checked"));
        clickCell(f, 5, QStringLiteral("Fld_Name"));
        key(view(f), Qt::Key_Up, Qt::ControlModifier);
        clickCell(f, 1, QStringLiteral("Checked"));  // Evrak Türü
        saveScreenshot(&f, QStringLiteral("fis_icerigi_siralama.png"));
        QTest::mouseClick(f.button(QStringLiteral("YIS_CmdOK")), Qt::LeftButton);
    }, again);
    // The text follows the order of the rows and not the order of ticking: Tutar was ticked first
    // but stands below Evrak Türü. Only ticked rows are written.
    EXPECT_EQ(stored(QStringLiteral("Yevmiye İçeriği Sırala")), QStringLiteral("YD_Tip,YD_Tutar"));
}

TEST_F(ToolFrameTest, WizardGroupsAddThroughTheCardAndDeleteOnlyAfterBothQuestions)
{
    DialogScript script;
    open(QStringLiteral("Sihirbaz_Grupları"), [&](FrmMuhToolFrame &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Sihirbaz Grupları"));
        EXPECT_EQ(column(f, QStringLiteral("Ref")), QStringList({QStringLiteral("1")}));
        EXPECT_TRUE(f.action(QStringLiteral("LST_Ekle"))->isVisible());
        // The action is enabled even though the only group cannot be deleted; the refusal comes as
        // a message when the key is pressed.
        EXPECT_TRUE(f.action(QStringLiteral("LST_Sil"))->isEnabled());
        EXPECT_FALSE(f.action(QStringLiteral("FAL_ACL"))->isVisible());
        {
            // The inner scope ends this box before the card is opened and before the boxes of the
            // loop below are made.
            MdlWQForm::ScriptedMsgBox box;
            key(view(f), Qt::Key_F2, Qt::ControlModifier | Qt::ShiftModifier);
            ASSERT_EQ(box.count(), 1);
            EXPECT_EQ(box.calls().first().content, QStringLiteral("İlgili kayıt silinemez!.."));
        }
        // Ctrl+E: the card of a new group.
        script.then([](QDialog *d) {
            auto *box = qobject_cast<FrmWQInputBox *>(d);
            ASSERT_TRUE(box);
            GridCardView *card = box->GridEX1->cardView();
            QTest::mouseDClick(card, Qt::LeftButton, {}, card->valueRect(0).center());
            for (const QChar ch : QStringLiteral("Satışlar")) {
                // The letter travels as the event's text with key code 0. A letter such as ş does
                // not fit the char that QTest::keyClick takes.
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
                QApplication::sendEvent(card->editor(), &press);
            }
            // Return ends the editing of the card line before OK is clicked.
            QTest::keyClick(card->editor(), Qt::Key_Return);
            QTest::mouseClick(box->cmdOK, Qt::LeftButton);
        });
        key(view(f), Qt::Key_E, Qt::ControlModifier);
        f.activateWindow();  // the card was the active window
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        EXPECT_EQ(column(f, QStringLiteral("Adı")), QStringList({QStringLiteral("Genel"), QStringLiteral("Satışlar")}));
        saveScreenshot(&f, QStringLiteral("sihirbaz_gruplari.png"));
        clickCell(f, 2, QStringLiteral("Adı"));
        // The refusals come before the deletion, so the group is still there in each pass. {7}
        // stops at the first question, {6, 7} at the second, and only {6, 6} deletes. The box
        // count shows that no further question follows a No.
        for (const QList<int> &answers : {QList<int>{7}, QList<int>{6, 7}, QList<int>{6, 6}}) {
            MdlWQForm::ScriptedMsgBox box;
            for (int a : answers)
                box.answer(a);
            key(view(f), Qt::Key_F2, Qt::ControlModifier | Qt::ShiftModifier);
            ASSERT_EQ(box.count(), answers.size());
            // A group without a description shows two apostrophes.
            EXPECT_EQ(box.calls().first().content, QStringLiteral("'' kaydı silinecek emin misiniz?"));
        }
        // Checked after the last pass: the new group is gone and group 1 is left.
        EXPECT_EQ(column(f, QStringLiteral("Ref")), QStringList({QStringLiteral("1")}));
        key(&f, Qt::Key_Escape);
    }, script);
}

}  // namespace
