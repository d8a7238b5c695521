/*
 * Drives the dialogs opened from the chart of accounts as a user would, by typing into card lines,
 * pressing keys and clicking buttons, and then checks the dialog, the messages and the books. The
 * new-account and move dialogs are first tested alone, as windows the test loads and shows itself.
 * The later tests start from the chart window or from the ledger call, where the dialog is modal:
 * its steps are handed to a DialogScript beforehand and run while the opening call is still
 * waiting. Answers to questions are likewise queued in messages before the step that asks.
 */
#include "BookFixture.h"

#include "muh/FrmMuhHesap.h"
#include "muh/FrmMuhToolGrid.h"
#include "muh/LedgerSeams.h"
#include "muh/MdlMuhasebe_Run.h"
#include "muh/MuhRapor.h"
#include "muh/core/MdlMuhasebe_Hesap.h"
#include "ui/forms/DialogScript.h"
#include "ui/grid/clsGridEX.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace MdlMuhasebe;

namespace {

// Each test runs on the fixture's books once per database engine; GetParam() is the engine of the
// current run.
class ChartDialogs : public quxor::testing::OnEngines<BookFixture>
{
protected:
    void SetUp() override
    {
        BookFixture::SetUp();
        // The base SetUp may have skipped the test or failed, and then there may be no open year
        // for the checks below.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_EQ(year()->engine(), GetParam());
        // The 1 grants the write right; the chart's operations refuse to work when it is 0.
        MuhRun::setRights(31, 1);
    }
    // Typed keys need an active window, so this waits for it and reports a window that never gets
    // there.
    static void show(QWidget &w)
    {
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w)) << "the window never became active";
    }
    // Types a text into line `line` (from 0) of the dialog's card and leaves the cell with Enter.
    static void type(FrmMuhToolGrid &w, int line, const QString &text) { typeCardLine(w.grid()->cardView(), line, text); }
    // Loads a move dialog that may cover 2 January to 30 June 2024. The defaults are one text
    // split by "|": two empty accounts, then the first and last date as day/month/year.
    static void moveDialog(FrmMuhToolGrid &w)
    {
        w.setFormTip(7);
        w.setDefValues(QStringLiteral("||02/01/2024|30/06/2024"));
        w.setDateBounds(QDate(2024, 1, 2), QDate(2024, 6, 30));
        ASSERT_TRUE(w.load());
        show(w);
    }
};

// The new-account card: a main code the authority's list lacks is asked
// about, and a No leaves the cell as it was; sub codes and listed main codes
// go in without a question.
TEST_P(ChartDialogs, TheNewAccountCardRefusesAnUnlistedMainCodeUnlessTheUserWantsIt)
{
    FrmMuhToolGrid w;
    w.setFormTip(6);
    w.setDefValues(QStringLiteral("||||| False"));
    w.setExtraProp(QStringLiteral("11111"));
    ASSERT_TRUE(w.load());
    show(w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Yeni Hesap Kaydı"));
    type(w, 1, QStringLiteral("DENEME HESABI"));
    // The cases run in order on the same card, so each refusal must leave what the case before it
    // put there. The first 109 is refused and the cell stays empty; after 610.01 goes in, a second
    // refusal leaves 610.01; only the last 109, answered with Yes, is kept. OK is enabled exactly
    // when the cell holds a code.
    const struct {
        const char *code;
        int answer;  // 0: no question expected
        const char *kept;
        bool ok;
    } cases[] = {{"109", qx::ResNo, "", false},   {"610.01", 0, "610.01", true}, {"109", qx::ResNo, "610.01", true},
                 {"100", 0, "100", true},         {"109", qx::ResYes, "109", true}};
    for (const auto &c : cases) {
        messages->clear();
        // An answer is queued only where a question is expected, so none is left over for a later
        // case.
        if (c.answer)
            messages->answer(c.answer);
        type(w, 0, QString::fromUtf8(c.code));
        EXPECT_EQ(messages->count(), c.answer ? 1 : 0) << c.code;
        if (c.answer)
            EXPECT_TRUE(messages->lastText().contains(QStringLiteral("desteklememektedir"))) << c.code;
        // Compares the stored value, which shows that a refused code was dropped and not merely
        // hidden.
        EXPECT_EQ(w.value(QStringLiteral("Hesap Kodu")).toString(), QString::fromUtf8(c.kept)) << c.code;
        EXPECT_EQ(w.Kmt(1)->isEnabled(), c.ok) << c.code;
    }
    saveScreenshot(&w, QStringLiteral("hesap_yeni.png"));
}

TEST_P(ChartDialogs, TheMoveDialogWantsTwoDistinctDetailAccountsAndDatesInsideItsBounds)
{
    // Makes 100.01 a stock-tracking account while 320.01 stays without it; the two moves below
    // differ only in their direction between these accounts.
    run(QStringLiteral("UPDATE MUH_HesapPlani SET [Stok Girişi] = True WHERE [Hesap Kodu] = '100.01'"));
    FrmMuhToolGrid w;
    moveDialog(w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Hesap Taşıma"));
    EXPECT_FALSE(w.Kmt(1)->isEnabled());
    // OK opens only at the last step. First the target is missing, then it equals the source, then
    // 320 is a group and not a detail account, and finally 320.01 to 100.01 is a valid pair.
    struct Step {
        int line;
        const char *text;
        bool ok;
    } steps[] = {{0, "320.01", false}, {1, "320.01", false}, {1, "320", false}, {1, "100.01", true}};
    for (const Step &s : steps) {
        type(w, s.line, QString::fromUtf8(s.text));
        EXPECT_EQ(w.Kmt(1)->isEnabled(), s.ok) << s.line << " " << s.text;
    }
    // A date outside the bounds is refused without a word and the cell keeps its date.
    type(w, 3, QStringLiteral("15.07.2024"));
    // 15 July lies after the upper bound of 30 June, so the default stays; 15 March below is
    // inside and replaces it.
    EXPECT_EQ(FrmMuhToolGrid::asDate(w.value(QStringLiteral("Son Tarih"))), QDate(2024, 6, 30));
    type(w, 3, QStringLiteral("15.03.2024"));
    EXPECT_EQ(FrmMuhToolGrid::asDate(w.value(QStringLiteral("Son Tarih"))), QDate(2024, 3, 15));
    EXPECT_EQ(messages->count(), 0);

    saveScreenshot(&w, QStringLiteral("hesap_tasi.png"));
    // Into stock tracking is allowed...
    QTest::keyClick(w.grid()->cardView(), Qt::Key_T, Qt::ControlModifier);
    // Ctrl+T confirms like the OK button, and the Tag "1" tells the caller that the dialog was
    // accepted.
    EXPECT_EQ(w.Tag(), QStringLiteral("1"));

    // ...out of it is refused at OK, and the window stays.
    FrmMuhToolGrid back;
    // The same dialog the other way round, from the tracked 100.01 to 320.01. OK is enabled
    // because the accounts themselves are valid; the stock rule is applied on the click.
    moveDialog(back);
    type(back, 0, QStringLiteral("100.01"));
    type(back, 1, QStringLiteral("320.01"));
    ASSERT_TRUE(back.Kmt(1)->isEnabled());
    QTest::mouseClick(back.Kmt(1), Qt::LeftButton);
    EXPECT_EQ(messages->lastText(), QStringLiteral("Hesapların 'Stok Giriş' durumları taşınmasına uygun değil!..."));
    EXPECT_TRUE(back.isVisible());
    // An empty Tag means that the caller would not see an accepted move.
    EXPECT_TRUE(back.Tag().isEmpty());
}

TEST_P(ChartDialogs, MovingPostingsFromTheChartWindow)
{
    FrmMuhHesap w;
    w.init();
    show(w);
    // The script has to exist before the action is triggered, since trigger() returns only after
    // the dialog has closed.
    DialogScript script;
    script.then([&](QDialog *d) {
        auto *t = qobject_cast<FrmMuhToolGrid *>(d);
        ASSERT_NE(t, nullptr);
        // Opened from the window, the dialog proposes the whole year.
        EXPECT_EQ(FrmMuhToolGrid::asDate(t->value(QStringLiteral("İlk Tarih"))), QDate(2024, 1, 1));
        EXPECT_EQ(FrmMuhToolGrid::asDate(t->value(QStringLiteral("Son Tarih"))), QDate(2024, 12, 31));
        type(*t, 0, QStringLiteral("120.1.001"));
        type(*t, 1, QStringLiteral("120.10.001"));
        // The last date cuts between the two postings of 120.1.001: the invoice of 15 February is
        // inside, the collection of 20 March is not. Hence one moved record in the message.
        type(*t, 3, QStringLiteral("29.02.2024"));
        QTest::keyClick(t->grid()->cardView(), Qt::Key_T, Qt::ControlModifier);
    });
    // Answers the confirmation that follows the dialog.
    messages->answer(qx::ResYes);
    w.action(QStringLiteral("Hesap_Taşı"))->trigger();
    ASSERT_EQ(script.count(), 1);
    EXPECT_EQ(messages->shown().first().text, QStringLiteral("Hesap taşıma işlemi yapılacak eminmisiniz?"));
    EXPECT_EQ(messages->lastText(), QStringLiteral("Hesap taşıma tamamlandı.\nTaşıma işleminde 1 adet kayıt değiştirildi."));
    double b = 0, a = 0, bal = 0;
    ASSERT_EQ(MUH_HesapBakiye(QStringLiteral("120.10.001"), b, a, bal, QString(), year()), 1);
    // 590 of its own April invoice plus the moved 1180 make 1770.
    EXPECT_DOUBLE_EQ(b, 1770) << "February's invoice moved, March's collection stayed";
    EXPECT_DOUBLE_EQ(a, 0);
}

TEST_P(ChartDialogs, TheMonthlyDetailShowsFourteenRowsAndOpensTheLedgerOfTheChosenPeriod)
{
    // Connects the ledger windows that the detail dialog opens for a chosen period.
    LedgerSeams::bind();
    // The name now holds the " - " that captions also put between code and name, so the ledgers
    // are opened for an account whose name contains it.
    run(QStringLiteral("UPDATE MUH_HesapPlani SET [Hesap Adı] = 'AHMET - YILMAZ' WHERE [Hesap Kodu] = '120.1.001'"));
    DialogScript script;
    QStringList months;
    QString title;
    bool stayed = false;
    int previews = 0;
    QStringList pages;
    script.then([&](QDialog *d) {
        auto *t = qobject_cast<FrmMuhToolGrid *>(d);
        ASSERT_NE(t, nullptr);
        title = t->windowTitle();
        GridControl *g = t->grid();
        // Fourteen rows: the opening, twelve months and the closing.
        for (int p = 1; p <= g->itemCount(); ++p)
            months << g->displayText(p, g->columns().item(QStringLiteral("Aylar")));
        EXPECT_NE(t->chart(), nullptr);
        EXPECT_EQ(t->Kmt(1)->text(), QStringLiteral("Detay [Ctrl+D]"));
        saveScreenshot(t, QStringLiteral("hesap_detay.png"));
        // The dialog is already open here, so the capture surrounds only the previews that its own
        // keys and button bring up.
        pages = printed(
            [&] {
                // February: its invoice; the closing row: an empty ledger, no closing voucher yet.
                for (int pos : {3, 14}) {
                    g->setRow(pos);
                    QTest::keyClick(g->tableView(), Qt::Key_Return);
                }
                QTest::mouseClick(t->KmtOnIzle(), Qt::LeftButton);
            },
            &previews);
        // Read inside the step, because the dialog is closed by the time the call below returns.
        stayed = t->isVisible();
    });
    MUH_DetayDeger(QStringLiteral("120.1.001"), year());
    ASSERT_EQ(script.count(), 1);
    EXPECT_EQ(title, QStringLiteral("Hesap Detay Değerleri"));
    ASSERT_EQ(months.size(), 14);
    EXPECT_EQ(months.first(), QStringLiteral("D.Başı"));
    EXPECT_EQ(months.at(2), QStringLiteral("02-Şub"));
    EXPECT_EQ(months.last(), QStringLiteral("D.Sonu"));
    EXPECT_TRUE(stayed) << "the viewer stays open";
    ASSERT_EQ(previews, 3) << "the February ledger, the closing ledger and the table's report";
    // One page for each preview, in the order they were opened, so pages.at(1) is the closing
    // ledger. Having no postings, it prints no total line.
    ASSERT_EQ(pages.size(), 3);
    EXPECT_FALSE(pages.at(1).contains(QStringLiteral("Toplamı"))) << pages.at(1).toStdString();
    const QString all = pages.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("Fatura A-1"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("Tahsilat A-1"))) << "March is not February";
    EXPECT_TRUE(all.contains(QStringLiteral("HESAP DETAY DEĞERLERİ"))) << all.toStdString();
}

TEST_P(ChartDialogs, CleaningDeletesOnlyTheTickedIdleSubAccounts)
{
    // Two detail accounts without a posting are the only ones the cleaning may offer.
    account(QStringLiteral("120.1.002"), QStringLiteral("BOŞ BİR"), true);
    account(QStringLiteral("120.1.003"), QStringLiteral("BOŞ İKİ"), true);
    // The order matters: No deletes nothing, so both accounts are still there for the second
    // round, which deletes only 120.1.002.
    struct Case {
        int answer;
        bool untickSecond;
        const char *left;
    } cases[] = {{qx::ResNo, false, "120.1.002 120.1.003"}, {qx::ResYes, true, "120.1.003"}};
    for (const Case &c : cases) {
        DialogScript script;
        QStringList listed;
        script.then([&](QDialog *d) {
            auto *t = qobject_cast<FrmMuhToolGrid *>(d);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->windowTitle(), QStringLiteral("Hesap Planı Temizleme İşlemleri"));
            GridControl *g = t->grid();
            for (int p = 1; p <= g->itemCount(); ++p)
                listed << g->value(p, g->columns().item(QStringLiteral("Hesap Kodu"))).toString();
            // Row 2 is 120.1.003, as the list is sorted by name and "BOŞ BİR" comes before "BOŞ
            // İKİ".
            if (c.untickSecond)
                EXPECT_TRUE(g->setValue(2, g->columns().item(QStringLiteral("Check")), false));
            saveScreenshot(t, QStringLiteral("hesap_temizle.png"));
            // Queued in the order they are asked: first the dialog's own confirmation, then the
            // question of the delete check.
            messages->answer(c.answer);
            messages->answer(qx::ResYes);  // the delete check's question, for the ticked one
            QTest::mouseClick(t->Kmt(1), Qt::LeftButton);
            EXPECT_FALSE(t->isVisible()) << "closed after the command";
        });
        FrmMuhHesap w;
        w.init();
        show(w);
        w.action(QStringLiteral("Hesap_Planı_Temizleme"))->trigger();
        ASSERT_EQ(script.count(), 1);
        EXPECT_EQ(listed, (QStringList{QStringLiteral("120.1.002"), QStringLiteral("120.1.003")})) << "by name; no used account";
        QStringList left;
        // Looks each account up in the books; a code that is gone gives notFoundText() as its
        // name.
        for (const char *k : {"120.1.002", "120.1.003"})
            if (MUH_HesapADI(QString::fromUtf8(k)) != notFoundText())
                left << QString::fromUtf8(k);
        EXPECT_EQ(left.join(QLatin1Char(' ')), QString::fromUtf8(c.left));
    }
}

}  // namespace

// A TEST_P suite needs its parameter values from an instantiation; this line supplies the engines.
QUXOR_ENGINE_SUITE(ChartDialogs);
