// The template window: an expense card's checks of "Tamam" in their order,
// the no-VAT and withholding locks and the month words typed in; the list
// with its duplicate and its copy to another taxpayer (none to the same
// folder), on both engines.

#include "isl/ortak/core/DftrBynSihirbaz.h"
#include "isl/ortak/frmdftbynwizard01.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MessageSeam.h"
#include "testing/fixtures/EngineTest.h"

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>

namespace esihirbaz_window {

QString u8(const char *s) { return QString::fromUtf8(s); }

// Works in the first taxpayer, ABC; the second, DEF, is there as the target of the copy to another
// taxpayer.
class ESihirbazWindow : public quxor::testing::EngineTest
{
protected:
    Taxpayers taxpayers() const override { return {{2, QStringLiteral("ABC"), 2024}, {2, QStringLiteral("DEF"), 2024}}; }

    // Enters a value the way a user does: F2 opens the cell's editor, which is then found as the
    // focused widget, and Return commits it. The window must be shown first, or there is no editor
    // to find. The assertion leaves this helper alone, so the calling test goes on after a
    // failure.
    static void type(QTableWidget *g, int row, const QString &text)
    {
        g->setFocus();
        g->setCurrentCell(row, 0);
        QTest::keyClick(g, Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_TRUE(editor) << "no editor on row " << row;
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();  // the delegate commits from the queue
    }
};

TEST_P(ESihirbazWindow, AnExpenseCardIsCheckedInOrderAndLocksItsRates)
{
    frmdftbynwizard01 w(nullptr);
    w.setWzrdType(1);
    ASSERT_TRUE(w.load());
    w.show();
    QTableWidget *card = w.kart();
    // Each entry names the field still empty at that point, the message expected for it and the
    // value that then fills it. The order matters: once "Kira" is typed as the description, the
    // next tamam() complains about the document type, and so on down the table.
    const struct {
        const char *field;
        const char *value;
        const char *message;
    } steps[] = {
        {"fld_00_aciklamaæ", "Kira", "Açıklama boş bırakılamaz."},
        {"fld_02_giderBelgeTuruKoduæ", "8", "Belge Türü Seçilmeli."},
        {"fld_02_alisTuruKoduæ", "1", "Türü Seçilmeli."},
        {"fld_02_giderKayitTuruKoduæ", "4", "Kayıt Türü Seçilmeli."},
        {"fld_02_giderKayitAltTuruKoduæ", "165", "Kayıt Alt Türü Seçilmeli."},
    };
    for (const auto &s : steps) {
        // A fresh message script on each pass ties the text read below to this one call of
        // tamam().
        qx::ScriptedMessages msgs;
        EXPECT_FALSE(w.tamam());
        EXPECT_EQ(msgs.lastText(), u8(s.message));
        // The refusal also moves the card to the row that has to be filled.
        EXPECT_EQ(card->currentRow(), w.kartSatiri(u8(s.field)));
        type(card, w.kartSatiri(u8(s.field)), u8(s.value));
    }

    const int code = w.kartSatiri(u8("fld_02_stopajKoduæ")), rate = w.kartSatiri(u8("fld_02_stopajOraniæ"));
    // Code 013 sets the rate to 0 and locks it, while 021 opens it again, so the lock has to
    // follow each change of the code.
    type(card, code, QStringLiteral("013"));
    EXPECT_EQ(card->item(rate, 0)->text(), QStringLiteral("0"));
    EXPECT_FALSE(card->item(rate, 0)->flags() & Qt::ItemIsEditable);
    type(card, code, QStringLiteral("021"));
    EXPECT_TRUE(card->item(rate, 0)->flags() & Qt::ItemIsEditable);
    const int vat = w.kartSatiri(u8("fld_02_kdvOraniæ"));
    // A rate of 20 is entered first, so the 0 found afterwards is the work of the no-VAT tick and
    // not a starting value.
    type(card, vat, QStringLiteral("20"));
    card->item(w.kartSatiri(u8("fld_02_kdvsizIslemæ")), 0)->setCheckState(Qt::Checked);
    EXPECT_EQ(card->item(vat, 0)->text(), QStringLiteral("0"));
    EXPECT_FALSE(card->item(vat, 0)->flags() & Qt::ItemIsEditable);

    // The month words go into the cell being edited.
    const int desc = w.kartSatiri(u8("fld_02_aciklamaæ"));
    // type() is not used here because it closes the editor, and the month words need it open
    // across two menu clicks.
    card->setFocus();
    card->setCurrentCell(desc, 0);
    QTest::keyClick(card, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    // setText() leaves the cursor at the end, so the pieces line up as "Kira ", "{{ay02}}", a
    // space and "{{ay01}}".
    editor->setText(QStringLiteral("Kira "));
    w.menuClick(QStringLiteral("card_month02"));
    editor->insert(QStringLiteral(" "));
    w.menuClick(QStringLiteral("card_month01"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(card->item(desc, 0)->text(), QStringLiteral("Kira {{ay02}} {{ay01}}"));

    if (!pg() && QDir().mkpath(QStringLiteral(QUXOR_SCREENSHOT_DIR)))
        EXPECT_TRUE(w.grab().save(QStringLiteral(QUXOR_SCREENSHOT_DIR "/frmdftbynwizard01.png")));
    // With the five fields of the table filled, the same call accepts the card and shows no
    // message.
    qx::ScriptedMessages none;
    EXPECT_TRUE(w.tamam());
    EXPECT_TRUE(w.isOK());
    EXPECT_EQ(none.count(), 0) << none.lastText().toStdString();
    EXPECT_EQ(w.kartDegerleri().value(u8("fld_02_giderKayitAltTuruKoduæ")).toString(), QStringLiteral("165"));
}

TEST_P(ESihirbazWindow, TheListDuplicatesAndCopiesToAnotherTaxpayerOnly)
{
    QString err;
    // Saved straight to the database under 50, which puts the template in the income list; the
    // expense list stays empty, as the row counts below confirm.
    const qint64 ref = DftrBynSihirbaz::kaydet(mdlQuxorDB::puCn_ado(4), 50, 0,
                                               {{u8("fld_00_aciklamaæ"), QStringLiteral("Satış")}, {u8("fld_02_gelirBelgeTuruKoduæ"), QStringLiteral("1")}},
                                               &err);
    ASSERT_GT(ref, 0) << err.toStdString();
    frmdftbynwizard01 w(nullptr);
    // Set before load(), so the window opens on the income tab.
    w.setWzrdGdrGlr(1);
    ASSERT_TRUE(w.load());
    w.show();
    EXPECT_EQ(w.sekmeler()->currentIndex(), 1);
    EXPECT_EQ(w.liste(0)->rowCount(), 0);
    ASSERT_EQ(w.liste(1)->rowCount(), 1);
    // The copy command follows the tab in front: enabled over the list with a template, disabled
    // over the empty one.
    EXPECT_TRUE(w.action(QStringLiteral("list_copy"))->isEnabled());
    w.sekmeler()->setCurrentIndex(0);
    EXPECT_FALSE(w.action(QStringLiteral("list_copy"))->isEnabled());
    w.sekmeler()->setCurrentIndex(1);
    {
        qx::ScriptedMessages msgs;
        // The answer is queued before the click because the question is asked and answered within
        // it.
        msgs.answer(qx::ResYes);
        w.menuClick(QStringLiteral("list_copy"));
        EXPECT_EQ(msgs.count(), 1);
    }
    ASSERT_EQ(w.liste(1)->rowCount(), 2);
    // The duplicate lands in the second row, its description marked with "(kopya) ".
    EXPECT_EQ(w.liste(1)->item(1, 1)->text(), u8("(kopya) Satış"));

    QString folder = QStringLiteral("ABC.isl");
    // The picker captures the variable by reference, so assigning another folder below changes its
    // answer without setting it again.
    w.setTaxpayerPick([&folder](QWidget *) { return folder; });
    // Row 0 is the original, which is why the other taxpayer later receives "Satış" without the
    // copy mark.
    w.liste(1)->setCurrentCell(0, 1);
    {
        qx::ScriptedMessages msgs;
        w.menuClick(QStringLiteral("list_otherCopy"));
        EXPECT_EQ(msgs.count(), 0);  // the same taxpayer: nothing asked, nothing copied
    }
    // Counted in the database too: still the original and its duplicate.
    EXPECT_EQ(value(mdlQuxorDB::puCn_ado(4), u8("SELECT COUNT(*) FROM tbl_islGlrWizardæ")).toInt(), 2);
    folder = QStringLiteral("DEF.isl");
    {
        qx::ScriptedMessages msgs;
        msgs.answer(qx::ResYes);
        w.menuClick(QStringLiteral("list_otherCopy"));
        ASSERT_EQ(msgs.count(), 1);
        // The question has to name the taxpayer who is about to receive the copy.
        EXPECT_TRUE(msgs.lastText().contains(QStringLiteral("DEF"))) << msgs.lastText().toStdString();
    }
    const QString target = mdlQuxorDB::puModulDir_str(2) + folder + QStringLiteral("/demirbas.wdb");
    // Reads the target's own database file directly; a single row shows that the duplicate did not
    // travel along.
    EXPECT_EQ(rows(ServiceDb::resolve(ServiceDb::DbRef(target)), u8("SELECT fld_00_aciklamaæ, fld_02_gelirBelgeTuruKoduæ FROM tbl_islGlrWizardæ")),
              u8("Satış|1"));
    // Copying to another taxpayer leaves the source list as it was.
    EXPECT_EQ(w.liste(1)->rowCount(), 2);
}

QUXOR_ENGINE_SUITE(ESihirbazWindow);

}  // namespace esihirbaz_window
