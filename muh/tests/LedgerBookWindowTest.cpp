/*
 * Drives the account book window by typing codes and dates, prints it and matches the page text
 * against patterns. The constructor argument picks the book: 1 opens the general ledger with a
 * first and a last code, 0 the subsidiary ledger with a single code. Both reports go through
 * printed(), which runs the action that starts the report and gives back the text page by page, so
 * the tests that read pages skip without pdftotext. The last test prints nothing and covers the
 * input rules and the saved options.
 */
#include "BookFixture.h"

#include "muh/FrmMuhRprKebirMuavin.h"
#include "muh/MuhMenu.h"

#include <QtCore/QRegularExpression>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include "ui/forms/CtlDateBox.h"
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

namespace {

class LedgerBookWindow : public BookFixture
{
protected:
    // Clears the field and then sends real key presses, so whatever the window does on each
    // keystroke happens as it would for a user. The key must name a card field that is a
    // QLineEdit, because the cast is used unchecked.
    static void setText(FrmMuhRprKebirMuavin &w, const char *key, const QString &text)
    {
        auto *e = qobject_cast<QLineEdit *>(w.kartAlan(QString::fromUtf8(key)));
        e->clear();
        QTest::keyClicks(e, text);
    }
    static QRegularExpression re(const QString &s) { return QRegularExpression(s); }
};

TEST_F(LedgerBookWindow, GeneralLedgerPrintsEachMainAccountWithItsCarriedRowAndRunningBalance)
{
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    FrmMuhRprKebirMuavin w(1);
    w.show();
    w.activateWindow();
    // Ctrl+R is sent to this window further down, and Qt matches window shortcuts only while their
    // window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Kebir Defteri"));
    EXPECT_EQ(qobject_cast<QLineEdit *>(w.kartAlan(QStringLiteral("İlk Hesap Kodu")))->text(), QStringLiteral("100"));
    EXPECT_EQ(qobject_cast<QLineEdit *>(w.kartAlan(QStringLiteral("Son Hesap Kodu")))->text(), QStringLiteral("600"));
    ASSERT_TRUE(w.action(QStringLiteral("Rapor_Al"))->isEnabled());
    // Everything before 1 March now shrinks to one carried row per account instead of being
    // listed.
    qobject_cast<CtlDateBox *>(w.kartAlan(QStringLiteral("İlk Tarih")))->setDate(QDate(2024, 3, 1));
    setText(w, "İlk Hesap Kodu", QStringLiteral("120"));
    setText(w, "Son Hesap Kodu", QStringLiteral("391"));
    // The range includes both ends: 120, 320 and 391 give three pages. The size is asserted
    // because the checks below index the pages.
    const QStringList pages = printed([&] { QTest::keyClick(&w, Qt::Key_R, Qt::ControlModifier); });
    // Each main account on a page of its own (the saved default).
    ASSERT_EQ(pages.size(), 3) << messages->lastText().toStdString();
    const QString &p120 = pages[0];
    EXPECT_TRUE(p120.contains(QStringLiteral("KEBİR DEFTERİ")));
    EXPECT_TRUE(p120.contains(re(QStringLiteral("120 +ALICILAR")))) << p120.toStdString();
    EXPECT_TRUE(p120.contains(re(QStringLiteral("01\\.03\\.2024 tarihinden önce devreden +1\\.180,00 +1\\.180,00")))) << p120.toStdString();
    EXPECT_TRUE(p120.contains(re(QStringLiteral("20\\.03\\.2024 +3 +Tahsilat 120\\.1\\.001 AHMET YILMAZ +1\\.180,00 +0,00"))))
        << p120.toStdString();
    EXPECT_TRUE(p120.contains(re(QStringLiteral("10\\.04\\.2024 +4 +İkinci satış 120\\.10\\.001 MEHMET ÖZ +590,00 +590,00"))))
        << p120.toStdString();
    // The rows above add up here: 1.180 carried plus 590 debit is 1.770, less the 1.180 credit
    // leaves 590.
    EXPECT_TRUE(p120.contains(re(QStringLiteral("120 Toplamı +1\\.770,00 +1\\.180,00 +590,00")))) << p120.toStdString();
    // In these patterns a space followed by + means one or more spaces, so the minus sign belongs
    // to the number: 0 less 6.500 credit prints as -6.500,00.
    EXPECT_TRUE(pages[1].contains(re(QStringLiteral("320 Toplamı +0,00 +6\\.500,00 +-6\\.500,00")))) << pages[1].toStdString();
    EXPECT_TRUE(pages[2].contains(re(QStringLiteral("391 Toplamı +0,00 +270,00 +-270,00")))) << pages[2].toStdString();

    // All on one page when asked; "Ana" gives one row per voucher and main account.
    QTest::mouseClick(w.kartAlan(QStringLiteral("Her Hesap Ayrı Sayfada")), Qt::LeftButton, {}, QPoint(6, 8));
    qobject_cast<QComboBox *>(w.kartAlan(QStringLiteral("Tipi")))->setCurrentIndex(0);
    const QStringList one = printed([&] { w.action(QStringLiteral("Rapor_Al"))->trigger(); });
    ASSERT_EQ(one.size(), 1);
    EXPECT_TRUE(one[0].contains(re(QStringLiteral("Devreden Toplam +1\\.180,00 +1\\.180,00")))) << one[0].toStdString();
    EXPECT_TRUE(one[0].contains(re(QStringLiteral("10\\.04\\.2024 +4 +İkinci satış +590,00 +590,00")))) << one[0].toStdString();
    // The name stands only in the text of the voucher's line, so its absence shows that the row
    // was built from the voucher.
    EXPECT_FALSE(one[0].contains(QStringLiteral("MEHMET")));
}

// As plain text 120.1 is also the start of 120.10.001, so a simple prefix match would pull in the
// sibling group. 120.1.001 must be printed and 120.10.001 must not.
TEST_F(LedgerBookWindow, SubsidiaryLedgerOfAGroupNeverTakesTheLongerSibling)
{
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    FrmMuhRprKebirMuavin w(0);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Muavin Defteri"));
    setText(w, "Hesap Kodu", QStringLiteral("120.1"));
    ASSERT_TRUE(w.action(QStringLiteral("Rapor_Al"))->isEnabled());
    // The pages are joined because the checks do not care on which page a row falls.
    const QString t = printed([&] { w.action(QStringLiteral("Rapor_Al"))->trigger(); }).join(u'\f');
    EXPECT_TRUE(t.contains(QStringLiteral("MUAVİN DEFTERİ")));
    EXPECT_TRUE(t.contains(re(QStringLiteral("15\\.02\\.2024 +2 +A-1 +Satış faturası Fatura A-1 +1\\.180,00 +1\\.180,00")))) << t.toStdString();
    EXPECT_TRUE(t.contains(re(QStringLiteral("120\\.1\\.001 Toplamı +1\\.180,00 +1\\.180,00 +0,00")))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("120.10.001")));

    // Without the voucher description only the line's own text is printed.
    QTest::mouseClick(w.kartAlan(QStringLiteral("Fiş Açıklaması")), Qt::LeftButton, {}, QPoint(6, 8));
    setText(w, "Hesap Kodu", QStringLiteral("120"));
    const QString all = printed([&] { w.action(QStringLiteral("Rapor_Al"))->trigger(); }).join(u'\f');
    EXPECT_TRUE(all.contains(re(QStringLiteral("A-1 +Fatura A-1 +1\\.180,00")))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("Satış faturası")));
    // The shorter code 120 takes in both groups, so the account that was left out above now
    // appears with its 590,00.
    EXPECT_TRUE(all.contains(re(QStringLiteral("120\\.10\\.001 Toplamı +590,00 +0,00 +590,00")))) << all.toStdString();
}

TEST_F(LedgerBookWindow, ReportNeedsExistingCodesOfThreeCharactersAndKeepsItsOptions)
{
    FrmMuhRprKebirMuavin w(1);
    // Two characters are too few; 999 below has the length but names no account. Either one
    // disables the report.
    setText(w, "İlk Hesap Kodu", QStringLiteral("12"));
    EXPECT_FALSE(w.action(QStringLiteral("Rapor_Al"))->isEnabled());
    setText(w, "İlk Hesap Kodu", QStringLiteral("999"));
    EXPECT_FALSE(w.action(QStringLiteral("Rapor_Al"))->isEnabled());
    setText(w, "İlk Hesap Kodu", QStringLiteral("120.1"));  // cut to three characters
    EXPECT_EQ(qobject_cast<QLineEdit *>(w.kartAlan(QStringLiteral("İlk Hesap Kodu")))->text(), QStringLiteral("120"));
    EXPECT_TRUE(w.action(QStringLiteral("Rapor_Al"))->isEnabled());
    qobject_cast<QComboBox *>(w.kartAlan(QStringLiteral("Tipi")))->setCurrentIndex(0);
    w.close();
    // A second window has to find the choice made in the first, so it must have been stored
    // outside the window object.
    FrmMuhRprKebirMuavin again(1);
    EXPECT_EQ(qobject_cast<QComboBox *>(again.kartAlan(QStringLiteral("Tipi")))->currentData().toString(), QStringLiteral("Ana"));

    FrmMuhRprKebirMuavin m(0);
    m.show();
    saveScreenshot(&m, QStringLiteral("muavin_defteri.png"));
    setText(m, "Hesap Kodu", QStringLiteral("121"));
    EXPECT_FALSE(m.action(QStringLiteral("Rapor_Al"))->isEnabled());
    // The subsidiary ledger accepts a group code longer than three characters, unlike the general
    // ledger above.
    setText(m, "Hesap Kodu", QStringLiteral("120.10"));
    EXPECT_TRUE(m.action(QStringLiteral("Rapor_Al"))->isEnabled());

    // The main window's keys open the book windows.
    for (const char *key : {"Mizan", "Yevmiye_Defteri", "Kebir_Defteri", "Muavin_Defteri"})
        EXPECT_NE(MuhMenu::table().find(QString::fromUtf8(key))->open, nullptr) << key;
}

}  // namespace
