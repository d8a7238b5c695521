/*
 * Checks the page text dialog and the step that hands its texts to the printer. Stored texts mark
 * a variable with "¥" on both sides while the boxes show "#", and the tests follow texts in both
 * directions. The dialog works on a QxrPageTexts object owned by the fixture: OK writes the boxes
 * back and calls TextIsle_Uygula once, while cancelling does neither. Stored positions run from 1
 * to 3 as centre, left and right, whereas the print source counts from 0 as left, centre, right.
 */
#include "reports/FrmQxrPrevAyar.h"

#include "reports/MdlGridToFrp.h"

#include <QtTest/QTest>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

const QChar kYen(0x00A5);

// Opens the dialog with one stored header that contains a variable, one plain footer, and the
// other positions empty.
class PrevAyarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        texts.PrevHeader[2] = QString(kYen) + QStringLiteral("Aktif Yıl") + kYen + QStringLiteral(" yılı mizanı");
        texts.PrevFooter[3] = QStringLiteral("Hazırlayan");
        // Counts the calls, so a test can tell OK (1) from cancel (0).
        texts.TextIsle_Uygula = [this] { ++applied; };
        // The dialog gets a pointer to texts and uses it until it closes. Being declared before
        // dlg, texts is also destroyed after it; keep that order.
        dlg = std::make_unique<FrmQxrPrevAyar>(&texts, FrmQxrPrevAyar::GeneralLedger);
        dlg->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    }
    void click(const char *name)
    {
        QTest::mouseClick(dlg->findChild<QPushButton *>(QString::fromUtf8(name)), Qt::LeftButton);
    }
    QPlainTextEdit *box(const char *name) { return dlg->box(QString::fromUtf8(name)); }
    void doubleClickVariable(const QString &name)
    {
        QListWidget *list = dlg->variableList();
        const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
        // Exactly one entry must match, otherwise found[0] below could be the wrong line or not
        // exist at all.
        ASSERT_EQ(found.size(), 1);
        const QPoint at = list->visualItemRect(found[0]).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    QxrPageTexts texts;
    int applied = 0;
    std::unique_ptr<FrmQxrPrevAyar> dlg;
};

}  // namespace

TEST_F(PrevAyarTest, StoredVariablesShowWithHashesAndComeBackUnchanged)
{
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Ön İzleme Ayarla"));
    EXPECT_EQ(box("TxtSolBas")->toPlainText(), QStringLiteral("#Aktif Yıl# yılı mizanı"));
    EXPECT_EQ(box("TxtSagBitis")->toPlainText(), QStringLiteral("Hazırlayan"));
    EXPECT_EQ(box("TxtOrtaBas")->toPlainText(), QString());
    // A copy taken before OK. The texts must come through the change from "¥" to "#" and back
    // without a difference.
    const QxrPageTexts before = texts;
    click("CmdTamam");
    EXPECT_EQ(applied, 1);
    EXPECT_FALSE(dlg->isVisible());
    // The loop starts at 1 because the positions do.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(texts.PrevHeader[i], before.PrevHeader[i]) << i;
        EXPECT_EQ(texts.PrevFooter[i], before.PrevFooter[i]) << i;
    }
}

TEST_F(PrevAyarTest, DoubleClickedVariableGoesToTheCaretOfTheLastBox)
{
    QPlainTextEdit *target = box("TxtSagBitis");
    // The click makes this box the one that receives the variable. It lands near the start of the
    // text, so End moves the caret behind "Hazırlayan" before typing.
    QTest::mouseClick(target->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(target, Qt::Key_End);
    QTest::keyClicks(target, QStringLiteral(" No: "));
    doubleClickVariable(QStringLiteral("Vergi Sicil No"));
    EXPECT_EQ(dlg->targetBox(), target);
    // The variable was inserted at the caret, after the typed " No: ", and brought its own "#"
    // signs.
    EXPECT_EQ(target->toPlainText(), QStringLiteral("Hazırlayan No: #Vergi Sicil No#"));
    EXPECT_TRUE(target->hasFocus());
    // A typed "#" marks a variable as well once stored.
    QTest::keyClicks(box("TxtOrtaBas"), QStringLiteral("#Aktif Ay# bordrosu"));
    click("CmdTamam");
    // "Aktif Ay" isn't among the variables offered for this ledger, yet it is stored with "¥" as
    // well: the "#" signs decide, not the list.
    EXPECT_EQ(texts.PrevFooter[3], QStringLiteral("Hazırlayan No: ") + kYen + QStringLiteral("Vergi Sicil No") + kYen);
    EXPECT_EQ(texts.PrevHeader[1], QString(kYen) + QStringLiteral("Aktif Ay") + kYen + QStringLiteral(" bordrosu"));
}

TEST_F(PrevAyarTest, WithoutAnEarlierBoxTheVariableGoesToTheLeftHeader)
{
    doubleClickVariable(QStringLiteral("Vergi Daire Adı"));
    EXPECT_EQ(dlg->targetBox(), box("TxtSolBas"));
    // Tests for the variable being contained, not for the whole text, so the caret position within
    // the box is left open.
    EXPECT_TRUE(box("TxtSolBas")->toPlainText().contains(QStringLiteral("#Vergi Daire Adı#")));
}

TEST_F(PrevAyarTest, CancellingOrEscapeLeavesTheStoredTexts)
{
    const QxrPageTexts before = texts;
    QTest::keyClicks(box("TxtOrtaBitis"), QStringLiteral("yeni metin"));
    click("CmdVazgec");
    EXPECT_FALSE(dlg->isVisible());
    // The same dialog is shown again, so both ways of leaving are tried on one object. Each time a
    // box was edited first, which proves that edits stay in the boxes until OK.
    dlg->show();
    QTest::keyClicks(box("TxtSolBitis"), QStringLiteral("yine"));
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(applied, 0);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(texts.PrevHeader[i], before.PrevHeader[i]);
        EXPECT_EQ(texts.PrevFooter[i], before.PrevFooter[i]);
    }
}

TEST(PrevAyarVariables, ListOfEachLibrary)
{
    const QStringList ledger = FrmQxrPrevAyar::variables(FrmQxrPrevAyar::GeneralLedger);
    EXPECT_EQ(ledger, (QStringList{QStringLiteral("Aktif Yıl"), QStringLiteral("İşveren Adı"),
                                   QStringLiteral("İşveren Soyadı"), QStringLiteral("Vergi Daire Adı"),
                                   QStringLiteral("Vergi Sicil No")}));
    EXPECT_EQ(FrmQxrPrevAyar::variables(FrmQxrPrevAyar::BusinessLedger), ledger);
    const QStringList payroll = FrmQxrPrevAyar::variables(FrmQxrPrevAyar::Payroll);
    ASSERT_EQ(payroll.size(), 12);
    EXPECT_EQ(payroll.first(), QStringLiteral("Aktif Ay"));
    // Payroll has seven variables of its own, followed by the five of the ledger in the same
    // order: 7 + 5 = 12.
    EXPECT_EQ(payroll.mid(7), ledger);
}

TEST(PrevAyarApply, PositionsGoToLeftCentreAndRight)
{
    QxrPageTexts t;
    t.PrevHeader[1] = QStringLiteral("orta");
    t.PrevHeader[2] = QStringLiteral("sol");
    t.PrevHeader[3] = QStringLiteral("sağ");
    t.PrevFooter[2] = QStringLiteral("alt sol");
    MdlGridToFrp::GridPrintSource s;
    // Position 2 goes to index 0, 1 to index 1 and 3 to index 2. Each text names its place, so a
    // swapped pair shows at once. The variable values are passed along for replacement at print
    // time.
    puApplyPageTexts(t, s, {{QStringLiteral("Aktif Yıl"), QStringLiteral("2026")}});
    EXPECT_EQ(s.headerTexts[0], QStringLiteral("sol"));
    EXPECT_EQ(s.headerTexts[1], QStringLiteral("orta"));
    EXPECT_EQ(s.headerTexts[2], QStringLiteral("sağ"));
    EXPECT_EQ(s.footerTexts[0], QStringLiteral("alt sol"));
    EXPECT_EQ(s.variables.value(QStringLiteral("Aktif Yıl")), QStringLiteral("2026"));
}
