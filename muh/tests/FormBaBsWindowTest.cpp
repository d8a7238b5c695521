// The Form BA/BS window and the final trial balance window, driven with
// keys and clicks: a month's sales built from the vouchers, the refusal of a
// list without accounts, the letters and the printout as PDF text, the XML
// file; the final trial balance read, its statuses and its drop-down.
#include "BookFixture.h"

#include "muh/FrmMuhRprBAForm.h"
#include "muh/FrmMuhRprKesinMizan.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>

#include <gtest/gtest.h>

namespace {

using namespace MdlQuxorGenel;

class FormBaBsWindow : public BookFixture
{
protected:
    void SetUp() override
    {
        BookFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the vouchers would be written into a book that was not set up.
        if (HasFatalFailure())
            return;
        // March's sales to three counterparties, the threshold 1.000 TL.
        voucher(11, QDate(2024, 3, 5), 4, 11, QStringLiteral("Satış"),
                {{QStringLiteral("120.1.001"), 0, 6000, QStringLiteral("Beta Tekstil")},
                 {QStringLiteral("600.01"), 1, 5000, QStringLiteral("Beta Tekstil")},
                 {QStringLiteral("391.01"), 1, 1000, QStringLiteral("Beta Tekstil")}});
        // The one sale under the threshold: 800 net plus 160 tax makes the 960 on the other side.
        // Both net and gross stay below 1.000, so the row belongs to the lower part of the
        // printout.
        voucher(12, QDate(2024, 3, 9), 4, 12, QStringLiteral("Satış"),
                {{QStringLiteral("120.1.001"), 0, 960, QStringLiteral("Çınar Gıda")},
                 {QStringLiteral("600.01"), 1, 800, QStringLiteral("Çınar Gıda")},
                 {QStringLiteral("391.01"), 1, 160, QStringLiteral("Çınar Gıda")}});
        voucher(13, QDate(2024, 3, 18), 4, 13, QStringLiteral("Satış"),
                {{QStringLiteral("120.10.001"), 0, 3600, QStringLiteral("Akın Ltd")},
                 {QStringLiteral("600.01"), 1, 3000, QStringLiteral("Akın Ltd")},
                 {QStringLiteral("391.01"), 1, 600, QStringLiteral("Akın Ltd")}});
        QString e;
        // Beta Tekstil alone gets a register entry with a tax number. Akın Ltd must stay without
        // one, because the XML step expects it in the error list.
        ASSERT_TRUE(ServiceDb::exec(mdlQuxorDB::puCn_ado(4),
                                    QStringLiteral("INSERT INTO GNL_Aciklama ( [Ünvanı], [Vergi Sicil No], Telefon ) VALUES ( ?, ?, ? )"),
                                    {QStringLiteral("Beta Tekstil"), QStringLiteral("1234567890"), QStringLiteral("0212 444 55 66")}, &e))
            << e.toStdString();
        // The account code is written for BS and not for BA. That difference is what makes the
        // build on the first tab refuse and the one on the second tab go through.
        PRMValue(PrmWrite, QStringLiteral("FORM_BA_BS"), QStringLiteral("HKOD_BS"), PrmGivenDatabase, QStringLiteral("600"), year());
        PRMValue(PrmWrite, QStringLiteral("FORM_BA_BS"), QStringLiteral("TUTAR_TABAN"), PrmCommonDefinitions, QStringLiteral("1000"));
        auto firm = std::make_shared<FirmValues>();
        // Names and values are UTF-8 literals, hence fromUtf8 below. The user code "sm01" comes
        // back in capitals at the start of the XML file's name.
        const std::pair<const char *, const char *> fields[] = {
            {"Adı", "Örnek Ticaret"},         {"Soyadı", "A.Ş."},              {"Vergi Daire", "Kadıköy"},
            {"Vergi Daire Kodu", "34250"},    {"Vergi Sicil No", "1234567890"}, {"TC Kimlik No", ""},
            {"Telefon Kod", "216"},           {"Telefon No", "5551234"},        {"SM Soyadı", "Öztürk"},
            {"SM Adı", "İlker"},              {"SM TC Kimlik No", "10000000146"}, {"SM Vergi Sicil No", ""},
            {"SM Telefon Kod", "216"},        {"SM Telefon No", "3334455"},    {"SM Kullanıcı Kodu", "sm01"},
        };
        for (const auto &f : fields)
            firm->Add(QString::fromUtf8(f.first), QString::fromUtf8(f.second));
        setFirmValues(firm);
    }
    // The firm values are set through a global setter and would outlast this test, so they are
    // reset before the base class takes its book down.
    void TearDown() override
    {
        setFirmValues(nullptr);
        BookFixture::TearDown();
    }
    // Clicks the middle of the tab instead of calling setCurrentIndex, so the window gets the
    // change the way a user makes it.
    static void clickTab(QTabWidget *tabs, int index)
    {
        QTabBar *bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
    // Moves the period list down to the month with the arrow key.
    static void chooseMonth(FrmMuhRprBAForm &w, int month)
    {
        // The keys go to the table view inside the grid, which therefore needs the focus. The loop
        // moves downwards and ends when the window reports the wanted month, so each key press has
        // to advance the list; a start at or below that month is left as it is.
        QWidget *view = w.periodGrid()->tableView();
        view->setFocus();
        while (w.month() < month)
            QTest::keyClick(view, Qt::Key_Down);
    }
    // Returns the messages in the order they were shown, so a test can take the question at index
    // 0 and the result at index 1.
    QStringList texts() const
    {
        QStringList out;
        for (const auto &m : messages->shown())
            out << m.text;
        return out;
    }
};

TEST_F(FormBaBsWindow, SalesOfAMonthAreBuiltPrintedAndWrittenAsXml)
{
    FrmMuhRprBAForm w;
    w.init();
    w.show();
    // Keys and clicks are sent to a window that is really on screen; focus is not dependable
    // before that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Ba/Bs Bildirimi"));
    EXPECT_EQ(w.periodGrid()->rowCount(), 12);
    chooseMonth(w, 3);
    // Stops the test here if the month is wrong, since the date range, the row count and the file
    // below all depend on March.
    ASSERT_EQ(w.month(), 3);

    // Form BA has no accounts: the build says so and asks nothing.
    QTest::mouseClick(w.buildButton(), Qt::LeftButton);
    EXPECT_EQ(messages->lastText(), QStringLiteral("BA (Alımlar) Hesap kod(lar) girilmemiş!.."));

    clickTab(w.tabs(), 1);
    ASSERT_EQ(w.tab(), 1);
    EXPECT_EQ(w.action(QStringLiteral("Taslak_Rapor"))->text(), QStringLiteral("Taslak Rapor (Form BS)"));
    // Drops the refusal of Form BA, so that the count of two covers this build alone: the
    // question, then the result. The answer is set before the click because the question comes up
    // while the click is being handled.
    messages->clear();
    messages->answer(qx::ResYes);
    QTest::mouseClick(w.buildButton(), Qt::LeftButton);
    ASSERT_EQ(messages->count(), 2) << texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(texts().at(0), QStringLiteral("Bu işlem '01.03.2024 - 31.03.2024' dönemine ait tüm BS (Satışlar)  kayıtlarını silip\r\n"
                                            "fişlerden yeniden oluşturacaktır. Emin misiniz?"));
    EXPECT_EQ(texts().at(1), QStringLiteral("Kayıtlar oluşturuldu."));
    GridControl *bs = w.listGrid(1);
    // One row for each counterparty, Çınar Gıda with its 800 included: falling under the threshold
    // does not keep a sale out of the list.
    EXPECT_EQ(bs->rowCount(), 3);
    saveScreenshot(&w, QStringLiteral("babs.png"));

    // Letters for every row, in title order, one page each.
    bs->tableView()->setFocus();
    // Ctrl+A reaches the table view because it was given the focus just before; the count below
    // confirms the selection before the letters are made.
    QTest::keyClick(bs->tableView(), Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(bs->selectedPositions().size(), 3);
    // Without the text extractor the letters and the printout are passed over, but the XML part
    // further down still runs.
    if (havePdfToText()) {
        const QStringList letters = printed([&] { w.menuClick(QStringLiteral("Mutabakat")); });
        // The vouchers were entered as Beta, Çınar, Akın, so finding Akın Ltd on the first page
        // shows that the letters are sorted by title and not by entry.
        ASSERT_EQ(letters.size(), 3) << letters.join(QStringLiteral("\n---\n")).toStdString();
        EXPECT_TRUE(letters.at(0).contains(QStringLiteral("Sayın Akın Ltd")));
        EXPECT_TRUE(letters.at(1).contains(QStringLiteral("Sayın Beta Tekstil")));
        // The letter names the net 5.000 of account 600, not the 6.000 that was booked to the
        // customer with tax.
        EXPECT_TRUE(letters.at(1).contains(QStringLiteral("KDV hariç 5.000 TL")));
        EXPECT_TRUE(letters.at(1).contains(QStringLiteral("Form Bs")));
        EXPECT_TRUE(letters.at(2).contains(QStringLiteral("Sayın Çınar Gıda")));

        const QStringList printout = printed([&] { QTest::keyClick(&w, Qt::Key_Y, Qt::ControlModifier); });
        // Both parts fit on a single page: Beta Tekstil and Akın Ltd above the threshold, Çınar
        // Gıda below it.
        ASSERT_EQ(printout.size(), 1);
        const QString p = printout.at(0);
        EXPECT_TRUE(p.contains(QStringLiteral("Form Bs (Tutar Tabanı Üstü)"))) << p.toStdString();
        EXPECT_TRUE(p.contains(QStringLiteral("Form Bs (Tutar Tabanı Altı)")));
        EXPECT_TRUE(p.contains(QStringLiteral("Beta Tekstil")));
        EXPECT_TRUE(p.contains(QStringLiteral("1234567890")));
        EXPECT_LT(p.indexOf(QStringLiteral("Akın Ltd")), p.indexOf(QStringLiteral("Çınar Gıda")));
    }

    // The XML of the sales above the threshold.
    messages->clear();
    QTest::keyClick(&w, Qt::Key_X, Qt::ControlModifier);
    // Two messages are expected: the error list first, then the report that the file was made.
    ASSERT_EQ(messages->count(), 2) << texts().join(QLatin1Char('|')).toStdString();
    // Akın Ltd has no number in the register: said, and the file is written all the same.
    EXPECT_TRUE(texts().at(0).contains(QStringLiteral("akın ltd"), Qt::CaseInsensitive)) << texts().at(0).toStdString();
    EXPECT_TRUE(texts().at(0).contains(QStringLiteral("BA/BS Bildirimi Hata Listesi")));
    EXPECT_EQ(texts().at(1), QStringLiteral("'01.03.2024-31.03.2024' dönemine ait 'BS' XML  dosyası oluşturuldu."));
    // Looks in the data folder that the program itself uses. The size check below expects exactly
    // one match, so the folder must hold no such file when the test starts.
    const QStringList files = QDir(mdlQuxorDB::puDataDir_str() + QStringLiteral("_e-beyanname/xml/"))
                                  .entryList({QStringLiteral("*FORMBS*.XML")}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files.at(0).startsWith(QStringLiteral("SM01-MUHASEBE-")));
    w.close();
}

// Builds the same March list, then compares what the grid lets the user reach before and after
// updating is allowed. The same two properties, a locked title column and no new rows, are read on
// both sides of the switch.
TEST_F(FormBaBsWindow, OnlyTheReconciliationColumnsAreEditableUntilUpdatesAreAllowed)
{
    FrmMuhRprBAForm w;
    w.init();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    chooseMonth(w, 3);
    clickTab(w.tabs(), 1);
    messages->answer(qx::ResYes);
    QTest::mouseClick(w.buildButton(), Qt::LeftButton);
    // The wrapper answers for columns by name, while the grid control beneath it knows whether
    // rows may be added; the test needs both.
    clsGridEX *gx = w.listGridEX(1);
    EXPECT_TRUE(gx->colSelectable(QStringLiteral("Mutabakat Notu")));
    EXPECT_TRUE(gx->colSelectable(QStringLiteral("IsMutabakat")));
    EXPECT_FALSE(gx->colSelectable(QStringLiteral("Soyadı-Adı (Ünvanı)")));
    EXPECT_FALSE(w.listGrid(1)->allowAddNew());
    w.action(QStringLiteral("Güncellemeye_İzin_Ver"))->trigger();
    EXPECT_TRUE(gx->colSelectable(QStringLiteral("Soyadı-Adı (Ünvanı)")));
    EXPECT_TRUE(w.listGrid(1)->allowAddNew());
    w.close();
}

// Adds nothing to BookFixture, so these tests start from the plain book without the March sales
// above.
class KesinMizanWindow : public BookFixture
{
};

TEST_F(KesinMizanWindow, ReadShowsTheYearsMainAccountsWithTheirStatus)
{
    // 320 ends the year with a debit balance.
    voucher(21, QDate(2024, 6, 1), 4, 21, QStringLiteral("Ödeme"),
            {{QStringLiteral("320.01"), 0, 5500}, {QStringLiteral("100.01"), 1, 5500}});
    FrmMuhRprKesinMizan w;
    w.init();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The period is the whole year of the book, which is why the June voucher counts.
    EXPECT_EQ(w.periodLabel()->text(), QStringLiteral("01.01.2024 - 31.12.2024"));

    // No changes nothing.
    messages->answer(qx::ResNo);
    QTest::mouseClick(w.readButton(), Qt::LeftButton);
    // The grid is empty before and after a refusal, so the rows read next can come from the
    // confirmed click alone.
    EXPECT_EQ(w.grid()->rowCount(), 0);

    messages->answer(qx::ResYes);
    QTest::mouseClick(w.readButton(), Qt::LeftButton);
    ASSERT_EQ(w.grid()->rowCount(), 5) << messages->lastText().toStdString();
    clsGridEX *gx = w.gridEX();
    QStringList shown;
    // Grid rows count from 1. Code and status of each row go into one string, so a single
    // comparison checks order, codes and statuses; the status is taken as displayed text, not as
    // its stored value.
    for (int r = 1; r <= w.grid()->rowCount(); ++r)
        shown << gx->valueRC(r, QStringLiteral("hesapKodu")).toString() + QLatin1Char('|') +
                     gx->displayValueRC(r, QStringLiteral("_Info")).toString();
    EXPECT_EQ(shown.join(QLatin1Char(';')), QStringLiteral("100|;120|;320|Ters Bakiye;391|;600|"));
    EXPECT_TRUE(w.hasStatus());
    EXPECT_EQ(gx->displayValueRC(3, QStringLiteral("hAdi")).toString(), QStringLiteral("SATICILAR"));

    // The drop-down of a row offers no code of another row.
    w.grid()->setFocus();
    // Row 1 is account 100. Its own code stays on offer, 320 is taken by the third row, and 153 is
    // offered because no row uses it.
    w.grid()->setRow(1);
    const QStringList offered = w.offeredCodes();
    EXPECT_TRUE(offered.contains(QStringLiteral("100")));
    EXPECT_FALSE(offered.contains(QStringLiteral("320")));
    EXPECT_TRUE(offered.contains(QStringLiteral("153")));
    saveScreenshot(&w, QStringLiteral("kesin_mizan.png"));
    w.close();
}

}  // namespace
