// The e-ledger field definition (mode 12 of the tool frame) as a user meets
// it: opened from the ledger's menu, fields added from the source list with
// keys and the add button, a manual field typed into its box, a duplicate
// alias refused, the definition stored and read back, the date format kept
// and the copy to the open year itself doing nothing.
#include "MuhMainWindowFixture.h"

#include "muh/FrmMuhToolFrame.h"
#include "muh/FrmMuh_Ana.h"
#include "muh/core/MdlMuhasebe_EDefter.h"

#include "ui/dialogs/FrmWQInputBox.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/DialogScript.h"
#include "ui/forms/DockingPane.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

namespace {

// The window runs as a dialog from the main window's menu, so a test cannot act on it after the
// click. The checks are handed to open as a step, run while the dialog is up, and what was stored
// is read once open has returned.
class EDefterFieldsTest : public MuhMainWindowFixture
{
protected:
    // The step is queued before the menu click because the click does not come back until the
    // dialog has closed. Dialogs that the step itself opens, such as the input box, need their own
    // entry in the same script, added just before the key that opens them.
    void open(const std::function<void(FrmMuhToolFrame &)> &step, DialogScript &script)
    {
        bool opened = false;
        // A failed ASSERT in here leaves only this function, not the test. The flag, checked after
        // the click, tells whether the expected window came up at all.
        script.then([&](QDialog *d) {
            auto *f = qobject_cast<FrmMuhToolFrame *>(d);
            ASSERT_TRUE(f) << d->objectName().toStdString();
            opened = true;
            f->show();
            f->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(f)) << "the window never became active";
            step(*f);
        });
        w_->CtlForm1->MenuEmulateClick(QStringLiteral("menu_eDefterAlan"));
        EXPECT_TRUE(opened);
    }
    // Events are processed after the key so that work the window has queued is done before the
    // next check reads a grid.
    static void key(QWidget *w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(w, k, m);
        QApplication::processEvents();
    }
    // Reads one column from top to bottom; grid rows count from 1, so the loop includes rowCount
    // itself.
    static QStringList column(FrmMuhToolFrame &f, int grid, const QString &colKey)
    {
        QStringList out;
        for (int r = 1; r <= f.cGridEX(grid)->rowCount(); ++r)
            out << f.cGridEX(grid)->valueRC(r, colKey).toString();
        return out;
    }
    // Grid 1 is the source list. Its inner table view takes the keys, not the frame around it.
    static QWidget *source(FrmMuhToolFrame &f) { return f.grid(1)->tableView(); }
    // The manual content typed into the input box's one field, then OK.
    static DialogScript::Step typeManual(const QString &text)
    {
        // The text is captured by copy, as the step runs later, when the box opens, and the
        // argument is gone by then.
        return [text](QDialog *d) {
            auto *box = qobject_cast<FrmWQInputBox *>(d);
            ASSERT_TRUE(box);
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Özel alan içeriği"));
            // The box has a single field, so its value is at index 0. A double click there opens
            // the editor that the characters are sent to.
            GridCardView *card = box->GridEX1->cardView();
            QTest::mouseDClick(card, Qt::LeftButton, {}, card->valueRect(0).center());
            for (const QChar ch : text) {
                // Each character is sent as text with key code 0, so quotes and letters outside
                // the basic keyboard need no key of their own.
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
                QApplication::sendEvent(card->editor(), &press);
            }
            // Return ends the edit in the cell first, then the button closes the box with the
            // value taken over.
            QTest::keyClick(card->editor(), Qt::Key_Return);
            QTest::mouseClick(box->cmdOK, Qt::LeftButton);
        };
    }
};

// Follows one definition through its whole life: built up in an empty target list, stored with OK,
// read back from the database and shown again in a second window.
TEST_F(EDefterFieldsTest, FieldsAddedByKeysAndButtonAreStoredWithUniqueAliases)
{
    DialogScript script;
    open(
        [&](FrmMuhToolFrame &f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("E-Defter Alanları"));
            EXPECT_TRUE(f.action(QStringLiteral("EDF_DateFormat"))->isVisible());
            // With the target list empty there is nothing to copy or to store, so both commands
            // are off; the first added field turns them on.
            EXPECT_FALSE(f.action(QStringLiteral("EDF_transfer"))->isEnabled()) << "nothing to copy yet";
            QPushButton *add = f.button(QStringLiteral("EDF_CmdAdd")), *ok = f.button(QStringLiteral("EDF_CmdOk"));
            QPushButton *up = f.button(QStringLiteral("EDF_CmdUp")), *down = f.button(QStringLiteral("EDF_CmdDwn"));
            ASSERT_TRUE(add && ok && up && down);
            auto *panes = f.findChild<DockingPane *>(QStringLiteral("EDF_dPane"));
            ASSERT_TRUE(panes);
            ASSERT_TRUE(panes->findPane(1) && panes->findPane(2));
            EXPECT_EQ(panes->findPane(1)->windowTitle(), QStringLiteral("Kaynak"));
            EXPECT_LT(panes->findPane(1)->x(), panes->findPane(2)->x()) << "Kaynak left of Hedef";
            // The walk to the manual field below ends on row 16, so the source must have at least
            // that many rows.
            EXPECT_GE(f.cGridEX(1)->rowCount(), 16);
            EXPECT_EQ(f.cGridEX(2)->rowCount(), 0);
            EXPECT_FALSE(ok->isEnabled());
            EXPECT_FALSE(f.cGridEX(1)->colVisible(QStringLiteral("Alias Name")));

            // Enter three times on the first source field: A, A_000, A_001.
            f.grid(1)->setFocus();
            for (int i = 0; i < 3; ++i)
                key(source(f), Qt::Key_Return);
            EXPECT_EQ(column(f, 2, QStringLiteral("Alias Name")),
                      (QStringList{"SiraNo", "SiraNo_000", "SiraNo_001"}));
            // The added row becomes the current one. As the third and last row it can go up but
            // not down.
            EXPECT_TRUE(ok->isEnabled());
            EXPECT_TRUE(up->isEnabled());
            EXPECT_FALSE(down->isEnabled()) << "the last row is current";
            EXPECT_TRUE(f.action(QStringLiteral("EDF_transfer"))->isEnabled());
            // The button adds and steps the source list on.
            QTest::mouseClick(add, Qt::LeftButton);
            EXPECT_EQ(f.cGridEX(2)->valueRC(4, QStringLiteral("Alias Name")).toString(),
                      QStringLiteral("SiraNo_002"));
            // Enter left the source on its first row, which is why the same field came three
            // times. The button moves it on to row 2.
            EXPECT_EQ(f.cGridEX(1)->row(), 2);
            // The manual field: its typed content becomes one quoted constant.
            for (int i = 2; i < 16; ++i)
                key(source(f), Qt::Key_Down);
            // The loop sends 14 Down keys, from row 2 to row 16. The ASSERT makes sure the manual
            // field is reached, because on another row no input box would open and the queued step
            // would stay unused.
            ASSERT_EQ(f.cGridEX(1)->valueC(QStringLiteral("SQL Field")).toString(), QStringLiteral("{manuel}"));
            // Queued before the key, since the box opens and closes while Return is being handled.
            script.then(typeManual(QStringLiteral("O''Neil")));
            key(source(f), Qt::Key_Return);
            // The input box had taken the activation. The frame must be active again before it
            // gets more keys.
            f.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&f)) << "the window never became active";
            ASSERT_EQ(f.cGridEX(2)->rowCount(), 5);
            EXPECT_EQ(f.cGridEX(2)->valueRC(5, QStringLiteral("SQL Field")).toString(), QStringLiteral("'O'Neil'"));
            EXPECT_EQ(f.cGridEX(2)->valueRC(5, QStringLiteral("Caption")).toString(),
                      QStringLiteral("Özel Alan (   'O'Neil'    )"));
            // A cancelled box adds nothing.
            script.then([](QDialog *d) { QTest::mouseClick(qobject_cast<FrmWQInputBox *>(d)->cmdCancel, Qt::LeftButton); });
            key(source(f), Qt::Key_Return);
            f.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&f)) << "the window never became active";
            EXPECT_EQ(f.cGridEX(2)->rowCount(), 5);

            // A typed alias another row has is refused; the row keeps its own.
            {
                // The recorder lives only in this block, so its count belongs to the one refused
                // edit.
                MdlWQForm::ScriptedMsgBox box;
                typeInto(*f.grid(2), 5, QStringLiteral("Alias Name"), QStringLiteral("SiraNo"));
                ASSERT_EQ(box.count(), 1);
                EXPECT_EQ(box.calls().first().content, QStringLiteral("Bu 'Alan Adı' daha önce kullanılmış."));
            }
            EXPECT_EQ(f.cGridEX(2)->valueRC(5, QStringLiteral("Alias Name")).toString(), QStringLiteral("OzelAlan"));
            // The blanks around the alias are cut off on storing.
            typeInto(*f.grid(2), 5, QStringLiteral("Alias Name"), QStringLiteral("  sube  "));
            EXPECT_EQ(f.cGridEX(2)->valueRC(5, QStringLiteral("Alias Name")).toString(), QStringLiteral("sube"));
            // Up moves the current row.
            f.cGridEX(2)->setRow(5);
            // Row 5 changes places with row 4, so "sube" now stands before the fourth "SiraNo"
            // alias.
            QTest::mouseClick(up, Qt::LeftButton);
            EXPECT_EQ(f.cGridEX(2)->valueRC(4, QStringLiteral("Alias Name")).toString(), QStringLiteral("sube"));
            saveScreenshot(&f, QStringLiteral("edefter_alan.png"));
            QTest::mouseClick(ok, Qt::LeftButton);
            EXPECT_FALSE(f.isVisible()) << "Tamam stores and closes without asking";
        },
        script);
    // The parsed list counts from 0, so index 3 is the fourth grid row, the field moved up just
    // before. This also shows that the order is stored and not only the fields.
    const QList<MdlMuhasebe::EDefterAlan> stored = MdlMuhasebe::eDefterAlanlar(MdlMuhasebe::eDefterTanimOku());
    ASSERT_EQ(stored.size(), 5);
    EXPECT_EQ(stored.at(3).alias, QStringLiteral("sube"));
    EXPECT_EQ(stored.at(3).sqlField, QStringLiteral("'O'Neil'"));
    EXPECT_EQ(stored.at(0).sqlField, QStringLiteral("fld_identityæ"));

    // Opened again: the stored list, nothing changed, closing asks nothing.
    DialogScript again;
    // The second opening gets its own script, and it starts from the definition in the database,
    // not from anything the first window held.
    open(
        [&](FrmMuhToolFrame &f) {
            EXPECT_EQ(column(f, 2, QStringLiteral("Alias Name")).size(), 5);
            EXPECT_FALSE(f.button(QStringLiteral("EDF_CmdOk"))->isEnabled());
            // Escape on an unchanged list closes at once; a question would raise the count.
            MdlWQForm::ScriptedMsgBox box;
            key(source(f), Qt::Key_Escape);
            EXPECT_EQ(box.count(), 0);
            EXPECT_FALSE(f.isVisible());
        },
        again);
}

TEST_F(EDefterFieldsTest, ClosingWithChangesAsksAndTheCopyToTheOpenYearDoesNothing)
{
    // The row is written as caption, SQL field and alias. The stored text is kept so that the end
    // of the test can compare it whole.
    const QString before = MdlMuhasebe::eDefterTanimYaz({{"Tutar", "YD.Tutar", "amount"}});
    ASSERT_TRUE(MdlMuhasebe::eDefterTanimKaydet(before));
    DialogScript script;
    open(
        [&](FrmMuhToolFrame &f) {
            ASSERT_EQ(column(f, 2, QStringLiteral("Alias Name")), QStringList{"amount"});
            // The copy target is the open year itself: nothing is asked or written.
            choose(2024);
            {
                // A block of its own, so the question on closing is counted separately from the
                // copy.
                MdlWQForm::ScriptedMsgBox box;
                f.chrome()->clickItem(f.action(QStringLiteral("EDF_transfer")));
                EXPECT_EQ(box.count(), 0);
            }
            // One added field is enough to make the definition changed, which is what brings up
            // the question on Escape.
            f.grid(1)->setFocus();
            key(source(f), Qt::Key_Return);
            MdlWQForm::ScriptedMsgBox box;
            // 7 is the No of a message box: the window closes and the added field is lost.
            box.answer(7);
            key(source(f), Qt::Key_Escape);
            ASSERT_EQ(box.count(), 1);
            EXPECT_EQ(box.calls().first().content, QStringLiteral("Değişikliği kayıt etmek istiyormusunuz?"));
            EXPECT_FALSE(f.isVisible());
        },
        script);
    EXPECT_EQ(MdlMuhasebe::eDefterTanimOku(), before) << "No keeps the stored definition";
}

// The copy goes into the year file of 2019, next to the open one in the same directory.
TEST_F(EDefterFieldsTest, CopyToAnotherYearAsksThenWritesTheSameDefinition)
{
    ASSERT_TRUE(MdlMuhasebe::eDefterTanimKaydet(MdlMuhasebe::eDefterTanimYaz({{"Tutar", "YD.Tutar", "amount"}})));
    const QString target = mukDir() + yearFileName(2019);
    DialogScript script;
    open(
        [&](FrmMuhToolFrame &f) {
            choose(2019);
            MdlWQForm::ScriptedMsgBox box;
            // 6 is the Yes of a message box; it answers the confirmation, and the second box only
            // reports the end.
            box.answer(6);
            f.chrome()->clickItem(f.action(QStringLiteral("EDF_transfer")));
            ASSERT_EQ(box.count(), 2);
            EXPECT_EQ(box.calls().at(0).content, QStringLiteral("Tanımlar transfer edilecek. Emin misiniz?"));
            EXPECT_EQ(box.calls().at(1).content, QStringLiteral("Transfer işlemi tamamlandı."));
            // The choice goes back to the open year before the window closes, since the target was
            // wanted for the copy alone.
            choose(2024);
            key(source(f), Qt::Key_Escape);
        },
        script);
    // With a path the definition is read from that year file, without one from the open year.
    // Equal texts mean the copy changed nothing on the way.
    EXPECT_EQ(MdlMuhasebe::eDefterTanimOku(target), MdlMuhasebe::eDefterTanimOku());
}

}  // namespace

namespace {

// The text is stored as it is, without being checked on writing; the reader is what refuses it.
TEST_F(EDefterFieldsTest, AnUnreadableDefinitionSaysSoAndStaysAsStored)
{
    const QString broken = QStringLiteral("<edefter:tanim><csvData version=\"0\">x</csvData></edefter:tanim>");
    ASSERT_TRUE(MdlMuhasebe::eDefterTanimKaydet(broken));
    // The recorder has to exist before open is called, because the message comes while the window
    // is loading, ahead of the step.
    MdlWQForm::ScriptedMsgBox box;
    DialogScript script;
    open(
        [&](FrmMuhToolFrame &f) {
            EXPECT_EQ(f.cGridEX(2)->rowCount(), 0);
            key(source(f), Qt::Key_Escape);
            EXPECT_FALSE(f.isVisible());
        },
        script);
    // The count is taken after the window has closed. One message in all means that Escape asked
    // nothing: the empty list shown in place of the broken one does not count as a change.
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.calls().first().content, QStringLiteral("Kayıtlı e-defter alan tanımı okunamadı; liste boş açılıyor."));
    // Opening and closing must not write the empty list over the stored text, or the user's
    // definition would be lost without a word.
    EXPECT_EQ(MdlMuhasebe::eDefterTanimOku(), broken);
}

}  // namespace
