/*
 * Drives the trial balance window through its card, menu actions and keys, then compares the grid,
 * the printed pages and the date prompt with a small set of books that BookFixture supplies. Apart
 * from the date prompt test, each test shows its own window, sets the card, builds, and reads the
 * result through listing(), rowOf() or the printed text. The order matters: a change on the card
 * throws the built rows away, so a build has to come after the card is set. The tests also check
 * that the menu actions follow what is currently built and which row is current.
 */
#include "BookFixture.h"

#include "muh/FrmMuhRprMizan.h"
#include "muh/MdlMuhasebe_RaporTarih.h"
#include "muh/MuhChrome.h"
#include "reports/FrmWQOnIzle.h"
#include "reports/MdlFastReport.h"

#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include "ui/forms/CtlDateBox.h"
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

namespace {

class TrialBalanceWindow : public BookFixture
{
protected:
    // "code debit/credit balance" per grid row.
    static QString listing(const FrmMuhRprMizan &w)
    {
        // Column 1, the account name, is left out; trimming the code makes the result the same for
        // the plain and the indented view. A row reads "120 590,00/0,00 590,00". Cells that were
        // not filled would be null here, so the grid must hold an item in columns 0, 2, 3 and 4 of
        // each row.
        QStringList out;
        for (int r = 0; r < w.grid()->rowCount(); ++r)
            out << QStringLiteral("%1 %2/%3 %4")
                       .arg(w.grid()->item(r, 0)->text().trimmed(), w.grid()->item(r, 2)->text(), w.grid()->item(r, 3)->text(),
                            w.grid()->item(r, 4)->text());
        return out.join(QStringLiteral("; "));
    }
    // Clicks near the left edge because a check box reacts only on its indicator and label; the
    // centre of a wide one can miss both.
    static void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2)); }
    static QCheckBox *check(const FrmMuhRprMizan &w, const char *key)
    {
        // Gives null when the card has no check box under that key. The callers use the pointer at
        // once, so the key must match the card's Turkish caption exactly.
        return qobject_cast<QCheckBox *>(w.kartAlan(QString::fromUtf8(key)));
    }
    static int rowOf(const FrmMuhRprMizan &w, const QString &code)
    {
        // Compares the code kept under UserRole, not the cell text, since the levelled view puts
        // spaces before the text.
        for (int r = 0; r < w.grid()->rowCount(); ++r)
            if (w.grid()->item(r, 0)->data(Qt::UserRole).toString() == code)
                return r;
        return -1;
    }
};

// The footer adds the main accounts alone: 6.180,00 + 590,00 debit and 6.500,00 + 270,00 credit
// both give 6.770,00. Account 600 lies inside the default code range but has no row here, although
// the period vouchers alone give it 1.500,00.
const char *kDefault = "100 6.180,00/0,00 6.180,00; 100.01 6.180,00/0,00 6.180,00; 120 590,00/0,00 590,00; "
                       "120.10 590,00/0,00 590,00; 120.10.001 590,00/0,00 590,00; 320 0,00/6.500,00 -6.500,00; "
                       "320.01 0,00/6.500,00 -6.500,00; 391 0,00/270,00 -270,00; 391.01 0,00/270,00 -270,00; "
                       "T O P L A M 6.770,00/6.770,00 0,00";

TEST_F(TrialBalanceWindow, OpeningShowsTheCardAndApplyBuildsTheRows)
{
    // Follows one window through its states: card filled but nothing built, built, and cleared
    // again by an edit on the card.
    FrmMuhRprMizan w;
    w.show();
    const MdlMuhasebe::MizanKart k = w.kart();
    // The default start is 2 January, while the Ay0 item in the month test gives 1 January, so the
    // two must not be merged into one rule.
    EXPECT_EQ(k.ilkTarih, QDate(2024, 1, 2));
    EXPECT_EQ(k.sonTarih, QDate(2024, 12, 31));
    EXPECT_EQ(k.ilkKod, QStringLiteral("100"));
    EXPECT_EQ(k.sonKod, QStringLiteral("600.01"));
    EXPECT_TRUE(k.acilis && k.kapanis && !k.bakiyesiz && !k.calismayan && !k.sadeceAna);
    EXPECT_EQ(w.grid()->rowCount(), 0);
    EXPECT_FALSE(w.action(QStringLiteral("Yazdır"))->isEnabled());
    ASSERT_TRUE(w.uygula()->isEnabled());

    QTest::mouseClick(w.uygula(), Qt::LeftButton);
    EXPECT_EQ(listing(w), QString::fromUtf8(kDefault));
    EXPECT_FALSE(w.tmpPath().isEmpty());
    // The apply button is off while the shown rows match the card and comes back with the next
    // change; Yazdır works the other way round.
    EXPECT_FALSE(w.uygula()->isEnabled());
    EXPECT_TRUE(w.action(QStringLiteral("Yazdır"))->isEnabled());
    saveScreenshot(&w, QStringLiteral("mizan.png"));

    // Any change on the card clears the shown trial balance and its database.
    const QString shown = w.tmpPath();
    // The path was copied before this key because tmpPath() is empty afterwards, and the old path
    // is needed to see that the file itself is gone.
    QTest::keyClicks(qobject_cast<QLineEdit *>(w.kartAlan(QStringLiteral("HspKod1"))), QStringLiteral("X"));
    EXPECT_EQ(w.grid()->rowCount(), 0);
    EXPECT_TRUE(w.tmpPath().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(shown));
    EXPECT_TRUE(w.uygula()->isEnabled());
}

TEST_F(TrialBalanceWindow, CardOptionsGiveTheirRows)
{
    // One window goes through four builds, and each step keeps the options left by the step
    // before, so the steps cannot be reordered without new expected rows.
    FrmMuhRprMizan w;
    w.show();
    // "Çalışmayan Hesap" goes only with "Bakiyesiz Hesap".
    EXPECT_FALSE(check(w, "Çalışmayan Hesap")->isEnabled());
    click(check(w, "Bakiyesiz Hesap"));
    ASSERT_TRUE(check(w, "Çalışmayan Hesap")->isEnabled());
    click(check(w, "Çalışmayan Hesap"));
    EXPECT_TRUE(check(w, "Çalışmayan Hesap")->isChecked());
    // Unticking the first option must also untick the dependent one, not just grey it. Both are
    // off again from here, so the builds below list no accounts without a balance.
    click(check(w, "Bakiyesiz Hesap"));
    EXPECT_FALSE(check(w, "Çalışmayan Hesap")->isChecked());
    EXPECT_FALSE(check(w, "Çalışmayan Hesap")->isEnabled());

    // Without the two voucher-type checks only the period vouchers count.
    click(check(w, "Açılış Fişi"));
    click(check(w, "Kapanış Fişi"));
    EXPECT_EQ(w.kart().fisTipMask(), 2);
    QTest::mouseClick(w.uygula(), Qt::LeftButton);
    // Account 320 drops out because its 6.500,00 came from the opening and closing vouchers:
    // 5.000,00 and 1.500,00. Account 600 appears since the closing voucher no longer clears its
    // 1.500,00.
    EXPECT_EQ(listing(w), QStringLiteral("100 1.180,00/0,00 1.180,00; 100.01 1.180,00/0,00 1.180,00; "
                                         "120 590,00/0,00 590,00; 120.10 590,00/0,00 590,00; "
                                         "120.10.001 590,00/0,00 590,00; 391 0,00/270,00 -270,00; "
                                         "391.01 0,00/270,00 -270,00; 600 0,00/1.500,00 -1.500,00; "
                                         "600.01 0,00/1.500,00 -1.500,00; T O P L A M 1.770,00/1.770,00 0,00"));

    // Only main accounts: the footer totals them alone.
    click(check(w, "Sadece Ana Hesap"));
    QTest::mouseClick(w.uygula(), Qt::LeftButton);
    // The footer is the same 1.770,00 as with the sub-accounts listed, which shows that they are
    // not added a second time there.
    EXPECT_EQ(listing(w), QStringLiteral("100 1.180,00/0,00 1.180,00; 120 590,00/0,00 590,00; "
                                         "391 0,00/270,00 -270,00; 600 0,00/1.500,00 -1.500,00; "
                                         "T O P L A M 1.770,00/1.770,00 0,00"));

    // An empty code range is the footer row alone, and nothing to print.
    auto *first = qobject_cast<QLineEdit *>(w.kartAlan(QStringLiteral("İlk Kod")));
    first->clear();
    // 700 lies above the last code of the card, 600.01, so no account can match.
    QTest::keyClicks(first, QStringLiteral("700"));
    QTest::mouseClick(w.uygula(), Qt::LeftButton);
    EXPECT_EQ(listing(w), QStringLiteral("T O P L A M 0,00/0,00 0,00"));
    EXPECT_FALSE(w.action(QStringLiteral("Yazdır"))->isEnabled());
}

TEST_F(TrialBalanceWindow, MonthItemsLevelledViewAndTheTotalRow)
{
    FrmMuhRprMizan w;
    w.show();
    // The month items set both card dates from the calendar; 2024 is a leap year, hence 29
    // February.
    w.action(QStringLiteral("Ay2"))->trigger();
    EXPECT_EQ(w.kart().ilkTarih, QDate(2024, 2, 1));
    EXPECT_EQ(w.kart().sonTarih, QDate(2024, 2, 29));
    w.action(QStringLiteral("Ay12"))->trigger();
    EXPECT_EQ(w.kart().ilkTarih, QDate(2024, 12, 1));
    EXPECT_EQ(w.kart().sonTarih, QDate(2024, 12, 31));
    w.action(QStringLiteral("Ay0"))->trigger();
    EXPECT_EQ(w.kart().ilkTarih, QDate(2024, 1, 1));

    // The levelled view builds when nothing is shown, and indents by the dots.
    w.action(QStringLiteral("Seviyelendir"))->trigger();
    ASSERT_GT(w.grid()->rowCount(), 0);
    const int r = rowOf(w, QStringLiteral("120.10.001"));
    ASSERT_GE(r, 0);
    // Two dots in the code give six spaces, three for each dot, and the name is indented by the
    // same amount.
    EXPECT_EQ(w.grid()->item(r, 0)->text(), QStringLiteral("      120.10.001"));
    EXPECT_EQ(w.grid()->item(r, 1)->text(), QStringLiteral("      MEHMET ÖZ"));

    w.grid()->setFocus();
    w.grid()->setCurrentCell(r, 0);
    EXPECT_TRUE(w.action(QStringLiteral("Kebir/Muavin"))->isEnabled());
    EXPECT_TRUE(w.action(QStringLiteral("Aylık_Hesap_Detay_Değerleri"))->isEnabled());
    // The last row is the footer, which stands for no account, so the two commands that need an
    // account go grey.
    w.grid()->setCurrentCell(w.grid()->rowCount() - 1, 0);
    EXPECT_FALSE(w.action(QStringLiteral("Kebir/Muavin"))->isEnabled());
    EXPECT_FALSE(w.action(QStringLiteral("Aylık_Hesap_Detay_Değerleri"))->isEnabled());
}

TEST_F(TrialBalanceWindow, TheChromesMenuGreysPrintUntilBuiltAndRunsItsItems)
{
    FrmMuhRprMizan w;
    w.show();
    MuhChrome &chrome = *w.chrome();
    QAction *print = w.action(QStringLiteral("Yazdır"));
    EXPECT_FALSE(chrome.itemEnabled(print));
    // tmpPath() serves as the witness here: it would be filled if the greyed item had started a
    // build.
    chrome.clickItem(print);
    EXPECT_TRUE(w.tmpPath().isEmpty()) << "a greyed item does nothing";

    chrome.clickItem(w.action(QStringLiteral("Ay2")));
    EXPECT_EQ(w.kart().ilkTarih, QDate(2024, 2, 1));
    EXPECT_EQ(w.kart().sonTarih, QDate(2024, 2, 29));
    // The months behave as one group on the chrome's menu: choosing Ay0 takes the tick from Ay2.
    EXPECT_TRUE(chrome.itemChecked(w.action(QStringLiteral("Ay2"))));
    chrome.clickItem(w.action(QStringLiteral("Ay0")));
    EXPECT_FALSE(chrome.itemChecked(w.action(QStringLiteral("Ay2"))));

    // The levelled view, ticked on the chrome's menu, builds and indents.
    chrome.clickItem(w.action(QStringLiteral("Seviyelendir")));
    EXPECT_TRUE(w.action(QStringLiteral("Seviyelendir"))->isChecked());
    EXPECT_TRUE(chrome.itemChecked(w.action(QStringLiteral("Seviyelendir"))));
    const int r = rowOf(w, QStringLiteral("120.10.001"));
    ASSERT_GE(r, 0);
    EXPECT_EQ(w.grid()->item(r, 0)->text(), QStringLiteral("      120.10.001"));
    // Nobody pressed apply; the levelled view built the rows itself, and that is enough to enable
    // printing.
    EXPECT_TRUE(chrome.itemEnabled(print));
    w.grid()->setFocus();
    w.grid()->setCurrentCell(w.grid()->rowCount() - 1, 0);
    EXPECT_FALSE(chrome.itemEnabled(w.action(QStringLiteral("Kebir/Muavin")))) << "not on the total row";
    saveScreenshot(&w, QStringLiteral("mizan_chrome.png"));
}

TEST_F(TrialBalanceWindow, UnbalancedVouchersStopTheBuild)
{
    // Debit 10 against credit 9 leaves the voucher one short. It is stored before the build,
    // because the check runs when the rows are built.
    voucher(9, QDate(2024, 6, 1), 4, 9, QStringLiteral("Eksik"),
            {{QStringLiteral("100.01"), 0, 10}, {QStringLiteral("600.01"), 1, 9}});
    FrmMuhRprMizan w;
    w.show();
    QTest::mouseClick(w.uygula(), Qt::LeftButton);
    EXPECT_EQ(messages->lastText(), QStringLiteral("bakiyesi tutmayan fişler var!..."));
    EXPECT_EQ(w.grid()->rowCount(), 0);
    EXPECT_TRUE(w.tmpPath().isEmpty());
    // A refused build leaves the window as it was before, so the user can correct the voucher and
    // apply again.
    EXPECT_TRUE(w.uygula()->isEnabled());
}

TEST_F(TrialBalanceWindow, PrintsTheRowsTitleAndFooter)
{
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    FrmMuhRprMizan w;
    w.show();
    w.activateWindow();
    // Key shortcuts reach only an active window; without this wait Ctrl+Y could be lost and the
    // page count would fail for the wrong reason.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    click(check(w, "Açılış Fişi"));
    // Builds the rows without the button. It stands after the opening voucher is unticked, since
    // that click would clear them.
    w.GridYenile(3);
    const QStringList pages = printed([&] { QTest::keyClick(w.grid(), Qt::Key_Y, Qt::ControlModifier); });
    ASSERT_EQ(pages.size(), 1) << messages->lastText().toStdString() << MdlFastReport::FRP_LastError().toStdString();
    const QString t = pages.front();
    EXPECT_TRUE(t.contains(QStringLiteral("( 02.01.2024 - 31.12.2024 ) Tarihleri Arası M İ Z A N"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("( FİŞ : TAHSİL-TEDİYE-MAHSUP-KAPANIŞ )"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Örnek Ticaret A.Ş"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Sayfa : 1 / 1")));
    // The printed row splits the balance into a debit and a credit column, where the grid shows
    // one signed figure. So 590,00 debit prints as 590,00, 0,00, 590,00, 0,00.
    const QRegularExpression row(QStringLiteral("120\\.10\\.001 +MEHMET ÖZ +590,00 +0,00 +590,00 +0,00"));
    EXPECT_TRUE(t.contains(row)) << t.toStdString();
    const QRegularExpression main(QStringLiteral("320 +SATICILAR +0,00 +1.500,00 +0,00 +1.500,00"));
    EXPECT_TRUE(t.contains(main)) << t.toStdString();
    // The spaces between the letters are optional because text taken from a PDF may lose them.
    // Debit is 1.180,00 + 590,00 and credit is 1.500,00 + 270,00.
    const QRegularExpression total(QStringLiteral("T ?O ?P ?L ?A ?M +1\\.770,00 +1\\.770,00 +1\\.770,00 +1\\.770,00"));
    EXPECT_TRUE(t.contains(total)) << t.toStdString();
}

TEST_F(TrialBalanceWindow, DetailOfARowPrintsTheSubsidiaryLedgerOfItsAccountsOnly)
{
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    FrmMuhRprMizan w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // 120.1 has 1.180,00 on both sides and so no balance; without this option it would have no row
    // to stand on.
    click(check(w, "Bakiyesiz Hesap"));
    w.GridYenile(3);
    const auto detailOf = [&](const QString &code) {
        // F8 works on the current row, so focus and cell are set again for each account. Pages are
        // joined with a form feed so one search covers them.
        w.grid()->setFocus();
        w.grid()->setCurrentCell(rowOf(w, code), 0);
        const QStringList pages = printed([&] { QTest::keyClick(w.grid(), Qt::Key_F8); });
        return pages.join(u'\f');
    };
    const QString group1 = detailOf(QStringLiteral("120.1"));
    EXPECT_TRUE(group1.contains(QStringLiteral("120.1.001"))) << group1.toStdString();
    EXPECT_TRUE(group1.contains(QRegularExpression(QStringLiteral("Fatura A-1 +1.180,00 +1.180,00")))) << group1.toStdString();
    EXPECT_TRUE(group1.contains(QRegularExpression(QStringLiteral("Tahsilat A-1 +1.180,00 +0,00")))) << group1.toStdString();
    // "120.10.001" also begins with the text "120.1". The group has to end at a dot, or the ledger
    // of a neighbouring group would be printed too.
    EXPECT_FALSE(group1.contains(QStringLiteral("120.10.001"))) << group1.toStdString();
    const QString main = detailOf(QStringLiteral("120"));
    EXPECT_TRUE(main.contains(QStringLiteral("120.1.001")));
    EXPECT_TRUE(main.contains(QStringLiteral("120.10.001")));
    EXPECT_TRUE(main.contains(QRegularExpression(QStringLiteral("120\\.10\\.001 Toplamı +590,00 +0,00 +590,00")))) << main.toStdString();
}

// An account of 999.999.999.999,99 and the totals above it show whole in their columns.
TEST_F(TrialBalanceWindow, TheLargestAmountsShowWhole)
{
    // The main accounts are added beside their detail accounts because the rows above 102.01 and
    // 500.01 have to carry the large sums as well.
    account(QStringLiteral("102"), QStringLiteral("BANKALAR"), false);
    account(QStringLiteral("102.01"), QStringLiteral("BANKA A"), true);
    account(QStringLiteral("500"), QStringLiteral("SERMAYE"), false);
    account(QStringLiteral("500.01"), QStringLiteral("ÖDENMİŞ SERMAYE"), true);
    voucher(6, QDate(2024, 6, 1), 4, 6, QStringLiteral("Sermaye"),
            {{QStringLiteral("102.01"), 0, 999999999999.99}, {QStringLiteral("500.01"), 1, 999999999999.99}});
    FrmMuhRprMizan w;
    w.resize(1400, 620);
    w.show();
    QTest::mouseClick(w.uygula(), Qt::LeftButton);
    const int row = rowOf(w, QStringLiteral("102.01"));
    ASSERT_GE(row, 0) << listing(w).toStdString();
    EXPECT_EQ(w.grid()->item(row, 2)->text(), QStringLiteral("999.999.999.999,99"));
    const int total = w.grid()->rowCount() - 1;
    EXPECT_EQ(w.grid()->item(total, 2)->text(), QStringLiteral("1.000.000.006.769,99"));
    for (const int r : {row, total})
        for (const int c : {2, 3, 4}) {
            const QTableWidgetItem *it = w.grid()->item(r, c);
            // Measured with the cell's own font, which may differ between rows, plus 8 pixels so
            // the text does not touch the edges.
            const int need = QFontMetrics(it->font()).horizontalAdvance(it->text()) + 8;
            EXPECT_GE(w.grid()->columnWidth(c), need) << "row " << r << " column " << c << " cuts " << it->text().toStdString();
        }
    saveScreenshot(&w, QStringLiteral("mizan_en_buyuk_tutar.png"));
}

TEST_F(TrialBalanceWindow, PreviewScreenshot)
{
    FrmMuhRprMizan w;
    w.show();
    w.GridYenile(3);
    EXPECT_FALSE(previewScreenshot([&] { w.Yazdir(); }, QStringLiteral("mizan_onizleme.png")).isEmpty());
}

TEST_F(TrialBalanceWindow, ReportDateRangePrompt)
{
    // One value is a date and the other a text on purpose: a cancelled prompt must leave both
    // value and type alone, while a confirmed one turns both into dates.
    QVariant a = QDate(2024, 3, 1), b = QStringLiteral("31.03.2024");
    // The runner takes the place of the modal loop, so no window waits for a user; its result says
    // whether the prompt was confirmed.
    MdlMuhasebe::setRaporTarihRunner([](MdlMuhasebe::FrmRaporTarih &) { return false; });
    EXPECT_FALSE(MdlMuhasebe::RaporTarih(a, b, QStringLiteral("Tarih Aralıkları")));
    EXPECT_EQ(a, QVariant(QDate(2024, 3, 1)));
    EXPECT_EQ(b, QVariant(QStringLiteral("31.03.2024")));
    // Confirmed unchanged: the defaults come back as dates.
    MdlMuhasebe::setRaporTarihRunner([](MdlMuhasebe::FrmRaporTarih &box) {
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Tarih Aralıkları"));
        return true;
    });
    EXPECT_TRUE(MdlMuhasebe::RaporTarih(a, b, QStringLiteral("Tarih Aralıkları")));
    EXPECT_EQ(a.toDate(), QDate(2024, 3, 1));
    EXPECT_EQ(b.toDate(), QDate(2024, 3, 31));
    // Typed dates, Enter in the last field confirms.
    MdlMuhasebe::setRaporTarihRunner([](MdlMuhasebe::FrmRaporTarih &box) {
        box.show();
        box.ilkTarih()->setDate(QDate(2024, 5, 1));
        box.sonTarih()->setFocus();
        box.sonTarih()->setDate(QDate(2024, 5, 31));
        QTest::keyClick(box.sonTarih(), Qt::Key_Return);
        return box.result() == QDialog::Accepted;
    });
    EXPECT_TRUE(MdlMuhasebe::RaporTarih(a, b, QStringLiteral("İndirilecek Kdv Listesi")));
    EXPECT_EQ(a.toDate(), QDate(2024, 5, 1));
    EXPECT_EQ(b.toDate(), QDate(2024, 5, 31));
    // The runner is shared by the whole program, so it is emptied again for the tests that follow.
    MdlMuhasebe::setRaporTarihRunner({});
}

}  // namespace
