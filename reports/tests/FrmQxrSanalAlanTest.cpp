/*
 * Tests the virtual field editor, mostly through keys and clicks: a name, a formula, and lists of
 * fields and operations to insert from. The editor keeps a valid flag for the formula; editing
 * clears it, and a check on Enter or on leaving the box sets it again and tidies the text. OK
 * hands the result to a VirtualFieldTarget, played here by a recorder that logs each call and can
 * refuse a name. Many checks concern keyboard focus, so the window must be active before a test
 * goes on.
 */
#include "reports/FrmQxrSanalAlan.h"

#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_Visual.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The report window's side: virtual-field names are unique ignoring case.
struct ReportSide : VirtualFieldTarget {
    // One name is taken from the start. "KDV" is therefore refused as well, since the comparison
    // ignores case.
    QStringList taken{QStringLiteral("Kdv")};
    QStringList calls;
    bool SanalAlan_Ekle(const QString &name, const QString &formula) override
    {
        // Logged before the name is checked, so calls also holds the attempts that were refused.
        calls << QStringLiteral("ekle %1 = %2").arg(name, formula);
        if (taken.contains(name, Qt::CaseInsensitive))
            return false;
        taken << name;
        return true;
    }
    void SanalAlan_Guncelle(QString &name, QString &formula) override
    {
        calls << QStringLiteral("guncelle %1 = %2").arg(name, formula);
    }
};

ClsItemGenel saField(const char *name, bool virtualField = false)
{
    ClsItemGenel f;
    // Both names get the same text, so a test can't tell which of the two the editor shows.
    f.setAlan_Adi(QString::fromUtf8(name));
    f.setAlan_SanalAlanAdi(QString::fromUtf8(name));
    f.setAlan_Sanal(virtualField);
    return f;
}

class VirtualFieldEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MdlWQForm::bindMessageSeam();
        // The shipped theme, so that the chrome draws as the program shows it.
        mdldftrbynconst::setModuleKind(3);
        MdlCtlForm::bindThemeReceiver();
        EXPECT_FALSE(MdlQuxorGenel::Theme_Load(false)) << "the shipped theme did not load";
    }
    void TearDown() override { mdldftrbynconst::setModuleKind(1); }
    void open(bool update = false, const QString &name = {}, const QString &formula = {})
    {
        // Fields, target, mode and texts are all set before show(), because the tests look at the
        // opened state. A second call replaces the earlier window with a new one.
        w = std::make_unique<FrmQxrSanalAlan>();
        w->setAlanlar({saField("Fiş.Tarih"), saField("Satır.Borç"), saField("Kdv", true), saField("Satır.Alacak")});
        // The editor holds a pointer to side. As side is declared before w, the window is
        // destroyed first.
        w->setTarget(&side);
        w->setGuncelle(update);
        w->setAlanAdi(name);
        w->setFormul(formula);
        w->show();
        w->activateWindow();
        // QApplication::focusWidget() gives null while no window of the program is active, so
        // every focus check depends on this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    QWidget *focus() const { return QApplication::focusWidget(); }
    void type(QWidget *to, const QString &text) { QTest::keyClicks(to, text); }
    void enter(QWidget *to) { QTest::keyClick(to, Qt::Key_Return); }
    static QStringList items(QListWidget *l)
    {
        QStringList out;
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    }
    ReportSide side;
    MdlWQForm::ScriptedMsgBox box;
    std::unique_ptr<FrmQxrSanalAlan> w;
};

TEST_F(VirtualFieldEditorTest, AddingOffersTheReportsOwnFieldsAndTheOperations)
{
    open();
    EXPECT_EQ(w->chrome()->caption(), QStringLiteral("Sanal Alan Ekle"));
    EXPECT_TRUE(w->nameBox()->text().isEmpty());
    EXPECT_FALSE(w->nameBox()->isReadOnly());
    EXPECT_TRUE(w->formulaBox()->toPlainText().isEmpty());
    EXPECT_TRUE(w->formulaValid());
    // Four fields were handed in and three are listed: "Kdv" is virtual and is left out. The names
    // appear in braces, as formulas write them.
    EXPECT_EQ(items(w->fieldList()), (QStringList{"{Fiş.Tarih}", "{Satır.Borç}", "{Satır.Alacak}"}))
        << "a virtual field is not offered";
    // Operators end in a blank and functions come with empty parentheses, ready to be inserted as
    // they are. Later tests address the entries by index, so the order matters.
    EXPECT_EQ(items(w->operationList()), (QStringList{"+ ", "- ", "* ", "/ ", "^ ", "MUTLAK()", "KAREKÖK()",
                                                      "UZUNLUK()", "EĞER()", "SIRA_NO()"}));
    EXPECT_FALSE(w->chrome()->Sizable());
    EXPECT_FALSE(w->chrome()->SBarVisible());
    EXPECT_EQ(focus(), w->nameBox());

    type(w->nameBox(), QStringLiteral("Net"));
    enter(w->nameBox());
    EXPECT_EQ(focus(), w->formulaBox()) << "Enter in the name box goes on to the formula";
    // The field list by keyboard: its first line, Enter inserts it.
    QTest::keyClick(w->formulaBox(), Qt::Key_Tab);
    ASSERT_EQ(focus(), w->fieldList());
    // Entering the list by Tab puts it on its first line, index 0. One Down moves to
    // "{Satır.Borç}", the field expected in the formula below.
    QTest::keyClick(w->fieldList(), Qt::Key_Down);
    enter(w->fieldList());
    EXPECT_EQ(focus(), w->formulaBox());
    // Typed without blanks on purpose: the check is what turns "-{tutar}" into " - {tutar}".
    type(w->formulaBox(), QStringLiteral("-{tutar}"));
    EXPECT_FALSE(w->formulaValid()) << "an edited formula waits for its check";
    enter(w->formulaBox());
    EXPECT_TRUE(w->formulaValid());
    EXPECT_EQ(w->formulaBox()->toPlainText(), QStringLiteral("{Satır.Borç} - {tutar}"));
    // The check rewrites the text, which could send the caret to the start; it has to remain at
    // the end.
    EXPECT_EQ(w->formulaBox()->textCursor().position(), w->formulaBox()->toPlainText().size());
    EXPECT_EQ(w->formulaBox()->palette().color(QPalette::Text), QColor(Qt::black));
    QTest::qWait(300);
    QDir().mkpath(QStringLiteral(QUXOR_BUILD_DIR "/screenshots"));
    w->grab().save(QStringLiteral(QUXOR_BUILD_DIR "/screenshots/sanal_alan.png"));
    QTest::mouseClick(w->CmdTamam(), Qt::LeftButton);
    EXPECT_EQ(box.count(), 0);
    // Compares the whole log: one add, with the tidied formula and not the typed one.
    EXPECT_EQ(side.calls, (QStringList{"ekle Net = {Satır.Borç} - {tutar}"}));
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->ISIptal());
    EXPECT_EQ(w->Formul(), QStringLiteral("{Satır.Borç} - {tutar}"));
}

TEST_F(VirtualFieldEditorTest, EditedFormulaIsInvalidUntilTheCheckAcceptsIt)
{
    open(true, QStringLiteral("Fark"), QStringLiteral("{Satır.Borç} - 1"));
    EXPECT_TRUE(w->formulaValid()) << "valid at the start";
    struct Step {
        const char *how;
        std::function<void()> act;
        bool valid;
        QColor color;
    };
    const Step steps[] = {
        {"typing", [&] { type(w->formulaBox(), QStringLiteral(" +")); }, false, QColor(Qt::black)},
        {"Enter on a broken formula", [&] { enter(w->formulaBox()); }, false, QColor(Qt::red)},
        {"typing again", [&] { type(w->formulaBox(), QStringLiteral(" 2")); }, false, QColor(Qt::black)},
        {"leaving the box", [&] { QTest::keyClick(w->formulaBox(), Qt::Key_Tab); }, true, QColor(Qt::black)},
    };
    w->formulaBox()->setFocus();
    w->formulaBox()->moveCursor(QTextCursor::End);
    for (const Step &s : steps) {
        SCOPED_TRACE(s.how);
        s.act();
        EXPECT_EQ(w->formulaValid(), s.valid);
        EXPECT_EQ(w->formulaBox()->palette().color(QPalette::Text), s.color);
    }
    EXPECT_EQ(w->formulaBox()->toPlainText(), QStringLiteral("{Satır.Borç} - 1 + 2"));

    // A broken formula is refused at TAMAM and the formula box takes the focus.
    w->formulaBox()->setFocus();
    // A closing parenthesis without an opening one makes the formula wrong again.
    type(w->formulaBox(), QStringLiteral(")"));
    QTest::mouseClick(w->CmdTamam(), Qt::LeftButton);
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.calls().at(0).content, QStringLiteral("Hatalı Formül Girdiniz!"));
    EXPECT_EQ(box.calls().at(0).icons, 16);
    EXPECT_EQ(focus(), w->formulaBox());
    EXPECT_TRUE(w->isVisible());
    // The refused formula never reached the target, and the window stays open for a correction.
    EXPECT_TRUE(side.calls.isEmpty());
}

TEST_F(VirtualFieldEditorTest, PickedFunctionLeavesTheCursorInsideItsParentheses)
{
    open(true, QStringLiteral("Durum"), QString());
    EXPECT_EQ(w->chrome()->caption(), QStringLiteral("Sanal Alan Güncelle"));
    EXPECT_TRUE(w->nameBox()->isReadOnly()) << "an edited field keeps its name";
    QListWidget *ops = w->operationList();
    ops->setFocus(Qt::TabFocusReason);
    // Eight steps down from index 0 reach index 8, "EĞER()".
    for (int i = 0; i < 8; ++i)
        QTest::keyClick(ops, Qt::Key_Down);
    ASSERT_EQ(ops->currentItem()->text(), QStringLiteral("EĞER()"));
    enter(ops);
    EXPECT_EQ(focus(), w->formulaBox());
    EXPECT_EQ(w->formulaBox()->toPlainText(), QStringLiteral("EĞER()"));
    // "EĞER(" is five characters long, so 5 is the place between the parentheses; 6 would be
    // behind them.
    EXPECT_EQ(w->formulaBox()->textCursor().position(), 5);
    type(w->formulaBox(), QStringLiteral("{Tutar} > 0, 1, 0"));
    EXPECT_EQ(w->formulaBox()->toPlainText(), QStringLiteral("EĞER({Tutar} > 0, 1, 0)"));

    // The list shows its line again when entered by keyboard, none when left.
    QTest::keyClick(w->formulaBox(), Qt::Key_Tab);
    // Tab goes from the formula to the fields and then to the operations.
    QTest::keyClick(w->fieldList(), Qt::Key_Tab);
    ASSERT_EQ(focus(), ops);
    // The current row outlives the loss of focus while the selection doesn't: row 8 is selected
    // again on return, and nothing is once the list is left.
    EXPECT_EQ(ops->currentRow(), 8);
    EXPECT_TRUE(ops->currentItem()->isSelected());
    QTest::keyClick(ops, Qt::Key_Tab);
    EXPECT_TRUE(ops->selectedItems().isEmpty());

    // A double click inserts at the cursor, replacing the selection.
    w->formulaBox()->selectAll();
    // Index 5 is "MUTLAK()", the first entry after the five operators.
    const QPoint at = ops->visualItemRect(ops->item(5)).center();
    QTest::mouseClick(ops->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(ops->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(w->formulaBox()->toPlainText(), QStringLiteral("MUTLAK()"));
    // Typed without moving the caret, which the double click must also have left between the
    // parentheses.
    type(w->formulaBox(), QStringLiteral("{Tutar}"));
    enter(w->formulaBox());
    QTest::mouseClick(w->CmdTamam(), Qt::LeftButton);
    // In update mode OK calls SanalAlan_Guncelle and not SanalAlan_Ekle.
    EXPECT_EQ(side.calls, (QStringList{"guncelle Durum = MUTLAK({Tutar})"}));
}

TEST_F(VirtualFieldEditorTest, FormulaOverSeveralLinesIsJoinedByTheCheck)
{
    // Both kinds of line break are present, "\r\n" and "\n". Each must end up as a single blank
    // around the plus sign.
    open(true, QStringLiteral("Toplam"), QStringLiteral("{Satır.Borç}\r\n+\n{Satır.Alacak}"));
    w->formulaBox()->setFocus();
    w->formulaBox()->moveCursor(QTextCursor::End);
    enter(w->formulaBox());
    EXPECT_TRUE(w->formulaValid());
    EXPECT_EQ(w->formulaBox()->toPlainText(), QStringLiteral("{Satır.Borç} + {Satır.Alacak}"));
}

TEST_F(VirtualFieldEditorTest, NameIsRequiredAndATakenNameKeepsTheWindowOpen)
{
    open();
    w->formulaBox()->setFocus();
    // The formula is made valid first, so that the missing name is the one thing OK can object to.
    type(w->formulaBox(), QStringLiteral("1"));
    enter(w->formulaBox());
    QTest::mouseClick(w->CmdTamam(), Qt::LeftButton);
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.calls().at(0).content, QStringLiteral("Lütfen Sanal Alanın Adını Giriniz"));
    EXPECT_EQ(focus(), w->nameBox());

    // Differs from the taken "Kdv" in case alone. The refusal comes from the target, whose false
    // result makes the editor show the message and stay open.
    type(w->nameBox(), QStringLiteral("KDV"));
    QTest::mouseClick(w->CmdTamam(), Qt::LeftButton);
    ASSERT_EQ(box.count(), 2);
    EXPECT_EQ(box.calls().at(1).content,
              QStringLiteral("Aynı Adda Başka Bir Sanal Alan Zeten Mevcut.\r\nLütfen Başka Bir Ad Giriniz."));
    EXPECT_EQ(box.calls().at(1).icons, 16);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(focus(), w->nameBox());

    // Selecting everything first makes the new name replace "KDV" instead of being added to it.
    w->nameBox()->selectAll();
    type(w->nameBox(), QStringLiteral("Oran"));
    QTest::mouseClick(w->CmdTamam(), Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    // Both attempts are in the log, the refused one included, and both carry the same formula.
    EXPECT_EQ(side.calls, (QStringList{"ekle KDV = 1", "ekle Oran = 1"}));
}

TEST_F(VirtualFieldEditorTest, EscVazgecAndCloseCancel)
{
    // Three ways out without saving: Escape, the cancel button and the close signal of the
    // window's chrome, which is emitted directly.
    const std::function<void(FrmQxrSanalAlan *)> closers[] = {
        [](FrmQxrSanalAlan *d) { QTest::keyClick(d->nameBox(), Qt::Key_Escape); },
        [](FrmQxrSanalAlan *d) { QTest::mouseClick(d->CmdVazgec(), Qt::LeftButton); },
        [](FrmQxrSanalAlan *d) { emit d->chrome()->CloseClick(); },
    };
    for (const auto &close : closers) {
        // Each round opens a new window, so the cancelled state of one can't carry over to the
        // next.
        open();
        type(w->nameBox(), QStringLiteral("Yeni"));
        close(w.get());
        EXPECT_FALSE(w->isVisible());
        EXPECT_TRUE(w->ISIptal());
    }
    // The recorder is shared by the three rounds, so one check at the end covers them all.
    EXPECT_TRUE(side.calls.isEmpty());
}

}  // namespace
