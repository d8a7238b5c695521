// The print dialog and its options object: the page list, the copies and
// collation rules, switched-off parts, print into a file, the printer
// remembered per report, and a real print on the CUPS "PDF" queue.

#include "common/helpers/DialogSeams.h"
#include "common/helpers/mdlTool.h"
#include "ui/forms/DialogScript.h"
#include "ui/forms/clsPrinters.h"
#include "ui/forms/frmPrinters.h"
#include "testing/CupsPdfQueue.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QThread>
#include <QtGui/QPainter>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

namespace {

// The cast gives null for a dialog of another class, and the steps use the result unchecked, so a
// step belongs only where the print dialog is the one being opened.
frmPrinters *asPrinters(QDialog *d) { return qobject_cast<frmPrinters *>(d); }

// Replaces the field's text by key events instead of setText, because setText passes by the
// validator and sends no textEdited. Backspace on the selected text empties the field first, so
// the dialog also sees a moment with no text before the new characters arrive one by one.
void prnType(QLineEdit *e, const QString &text)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, text);
}

class PrintersTest : public ::testing::Test
{
protected:
    // Two made-up printers stand in for those of the machine, so the expectations hold anywhere.
    // The flag marks the first as the default one, and the pairs are paper number and name. The
    // second printer has no A4 on purpose: the paper rule is tested through that gap.
    void SetUp() override
    {
        frmPrinters::setPrinterSource([] {
            return QList<frmPrinters::PrinterEntry>{
                {QStringLiteral("Muhasebe Lazer"), true, {{9, "A4"}, {11, "A5"}, {1, "Letter"}}},
                {QStringLiteral("Depo Nokta Vuruşlu"), false, {{1, "Letter"}, {39, "Fanfold"}}},
            };
        });
    }
    // The source is set through a static function and would outlast the fixture. PrintersCups runs
    // without this fixture and looks for a printer that is not in the made-up list.
    void TearDown() override { frmPrinters::setPrinterSource({}); }
};

TEST(PrinterPageList, RangesAreExpandedItemByItem)
{
    // Single pages come ahead of ranges whatever the typing order: "7,2-4,9" gives 7 and 9 before
    // 2, 3, 4. Text that begins with a range yields a doubled first bar, text that begins with a
    // number a single one. Blanks and empty items vanish. The expected strings are compared
    // exactly, bars included.
    const QPair<QString, QString> cases[] = {
        {"", ""},
        {"5,1-3", "|5|1|2|3|"},
        {"1-3,5", "||5|1|2|3|"},
        {"2-4", "||2|3|4|"},
        {"7,2-4,9", "|7|9|2|3|4|"},
        {"3,,4", "|3|4|"},
        {"1-3,21-25", "||1|2|3|21|22|23|24|25|"},  // "21-25" holds "1-2"; each range stands alone
        {"12-14,2-3", "||12|13|14|2|3|"},
        {" 4 , 6 - 7 ", "|4|6|7|"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(clsPrinters::pageList(c.first), c.second) << c.first.toStdString();
    // A list made of one range has two bars more than pages, as "2-4" shows with five bars for
    // three pages. The bound of 100002 bars therefore stands for at most 100000 pages.
    const QString big = clsPrinters::pageList(QStringLiteral("1-2000000000"));
    EXPECT_LE(big.count(QLatin1Char('|')), 100002);  // a slip of the finger builds no endless list
    // A page counts only as a whole entry between bars: 21 is in this list, while 25 is not,
    // although the digit 2 occurs.
    EXPECT_TRUE(clsPrinters::pageChosen(QStringLiteral("||1|2|3|21|"), 21));
    EXPECT_FALSE(clsPrinters::pageChosen(QStringLiteral("||1|2|3|21|"), 25));
    // An empty list means no restriction, so page 7 is printed.
    EXPECT_TRUE(clsPrinters::pageChosen(QString(), 7));
    // The marker carries no number. The page is compared with the third argument, the current
    // page: 4 against 4 fits, 5 against 4 does not.
    EXPECT_TRUE(clsPrinters::pageChosen(QStringLiteral("{current}"), 4, 4));
    EXPECT_FALSE(clsPrinters::pageChosen(QStringLiteral("{current}"), 5, 4));
}

TEST_F(PrintersTest, ConfirmedChoicesReachTheOptions)
{
    // Steps must be queued before showPrinter is called, since that call returns only once the
    // dialog has closed. Each dialog that opens takes the next step in the queue.
    DialogScript script;
    script.then([](QDialog *d) {
        frmPrinters *f = asPrinters(d);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Yazdır"));
        EXPECT_EQ(f->cmbPrinter->currentText(), QStringLiteral("Muhasebe Lazer"));  // the default printer
        f->cmbPrinter->setCurrentIndex(1);
        QTest::mouseClick(f->radioPage[2], Qt::LeftButton);
        prnType(f->txtPage, QStringLiteral("5,1-3"));
        // The copies start at one, so two clicks give the 3 that is expected below.
        QTest::mouseClick(f->UpDownCopyUp, Qt::LeftButton);
        QTest::mouseClick(f->UpDownCopyUp, Qt::LeftButton);
        // Choosing a mode other than the first also brings a paper with it. It is A4 where the
        // printer has it; the printer picked above offers only Letter and Fanfold, so paper 1,
        // Letter, comes back.
        f->cmbPrintmode->setCurrentIndex(1);
        f->cmbOtherOrder->setCurrentIndex(1);
        f->cmbOtherSingleDouble->setCurrentIndex(2);
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
    });
    clsPrinters p;
    ASSERT_TRUE(p.showPrinter());
    EXPECT_EQ(p.printerName(), QStringLiteral("Depo Nokta Vuruşlu"));
    EXPECT_EQ(p.pages(), QStringLiteral("|5|1|2|3|"));
    EXPECT_EQ(p.copies(), 3);
    // No step touched the collate box: raising the copies above one ticked it.
    EXPECT_TRUE(p.collate());
    EXPECT_EQ(p.printMode(), 1);
    EXPECT_EQ(p.paperSize(), 1);  // no A4 on that printer: the second entry
    EXPECT_TRUE(p.reverseOrder());
    EXPECT_EQ(p.pageSet(), 2);

    // The same options object is shown again, so the dialog must open with the choices of the
    // first round.
    script.then([](QDialog *d) {
        frmPrinters *f = asPrinters(d);
        prnType(f->txtPage, QStringLiteral("9-12"));  // typing picks "Sayfalar" …
        EXPECT_TRUE(f->radioPage[2]->isChecked());
        QTest::mouseClick(f->radioPage[1], Qt::LeftButton);  // … the current page wins
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
    });
    ASSERT_TRUE(p.showPrinter());
    // The options hold the marker instead of a number; pageChosen resolves it when the caller
    // passes the current page.
    EXPECT_EQ(p.pages(), QStringLiteral("{current}"));
    EXPECT_EQ(p.printerName(), QStringLiteral("Depo Nokta Vuruşlu"));  // preset from the options

    script.then([](QDialog *d) { QTest::mouseClick(asPrinters(d)->cmdCancel, Qt::LeftButton); });
    EXPECT_FALSE(p.showPrinter());
    EXPECT_FALSE(p.showPrinter());  // no step: closed as by the user
    // The count is of dialogs opened, not of steps queued: three had a step and the fourth was
    // closed without one.
    EXPECT_EQ(script.count(), 4);
}

TEST_F(PrintersTest, CopiesRuleTheCollateBoxAndOk)
{
    // The form is used directly, without the options object, because only its own rules matter
    // here. It has to be shown, as isVisible is false for the children of a hidden window.
    frmPrinters f;
    f.show();
    EXPECT_EQ(f.collateState(), Qt::PartiallyChecked);  // one copy: grey and off
    EXPECT_FALSE(f.chkCollate->isEnabled());
    EXPECT_TRUE(f.lblCopy[2]->isVisible());
    // Zero is accepted as text but blocks OK, so the user can still type on to a valid number.
    prnType(f.txtCopy, QStringLiteral("0"));
    EXPECT_FALSE(f.cmdOk->isEnabled());
    prnType(f.txtCopy, QStringLiteral("3a"));  // only digits are taken
    EXPECT_EQ(f.txtCopy->text(), QStringLiteral("3"));
    EXPECT_TRUE(f.cmdOk->isEnabled());
    EXPECT_EQ(f.collateState(), Qt::Checked);
    EXPECT_TRUE(f.chkCollate->isEnabled());
    EXPECT_TRUE(f.lblCopy[1]->isVisible());
    // From 3 the clicks lead to 2, then 1, and the third click changes nothing.
    QTest::mouseClick(f.UpDownCopyDown, Qt::LeftButton);
    QTest::mouseClick(f.UpDownCopyDown, Qt::LeftButton);
    QTest::mouseClick(f.UpDownCopyDown, Qt::LeftButton);
    EXPECT_EQ(f.copiesValue(), 1);  // never below one
    // Print mode: the paper list only for a mode other than the default.
    EXPECT_FALSE(f.cmbPrintmode2->isEnabled());
    // Paper 9 is the A4 entry of the default printer from SetUp. Going back to mode 0 must drop it
    // again, both in the value (0) and in the text shown.
    f.cmbPrintmode->setCurrentIndex(2);
    EXPECT_TRUE(f.cmbPrintmode2->isEnabled());
    EXPECT_EQ(f.chosenPaper(), 9);
    f.cmbPrintmode->setCurrentIndex(0);
    EXPECT_EQ(f.chosenPaper(), 0);
    EXPECT_EQ(f.cmbPrintmode2->currentText(), QStringLiteral("Ön değer"));
}

TEST_F(PrintersTest, FlagsSwitchPartsOff)
{
    DialogScript script;
    script.then([](QDialog *d) {
        frmPrinters *f = asPrinters(d);
        // Four copies would tick the collate box in a dialog without flags, so this shows that the
        // flag outranks the copies rule.
        prnType(f->txtCopy, QStringLiteral("4"));
        EXPECT_EQ(f->collateState(), Qt::Unchecked);  // flag 8: cleared whatever the copies
        EXPECT_FALSE(f->chkCollate->isEnabled());
        EXPECT_FALSE(f->cmdOutfile->isEnabled());
        EXPECT_FALSE(f->GroupPage->isEnabled());
        EXPECT_FALSE(f->radioPage[2]->isEnabled());
        EXPECT_FALSE(f->GroupOther->isEnabled());
        EXPECT_TRUE(f->GroupCopy->isEnabled());
        EXPECT_TRUE(f->GroupPrintmode->isEnabled());
        // A widget's palette answers with the colour group of its present state, so this reads the
        // grey a disabled label is really painted with. Labels without text are passed over, as
        // they show no text colour.
        for (QLabel *l : f->GroupPage->findChildren<QLabel *>()) {
            if (!l->text().isEmpty())
                EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(0x76, 0x76, 0x76));
        }
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
    });
    clsPrinters p;
    // The flags are bits joined by "or"; copies and print mode have none here and must stay
    // usable.
    ASSERT_TRUE(p.showPrinter(clsPrinters::NoCollate | clsPrinters::NoOutFile | clsPrinters::NoPages |
                              clsPrinters::NoOther));
    EXPECT_FALSE(p.collate());
    EXPECT_EQ(p.copies(), 4);
    // With the page group off the list stays empty, which pageChosen reads as "print every page".
    EXPECT_EQ(p.pages(), QString());
}

TEST_F(PrintersTest, PrintIntoAFileAsksForItsName)
{
    DialogScript script;
    // One step serves both rounds; only the answer of the file dialog differs between them.
    auto intoFile = [](QDialog *d) {
        frmPrinters *f = asPrinters(d);
        QTest::mouseClick(f->cmdOutfile, Qt::LeftButton);
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
    };
    // Stands in for the file dialog and records each request. With no answer queued it acts as a
    // cancel, and that cancel makes showPrinter fail although OK was clicked.
    qx::ScriptedDialogs files;
    clsPrinters p;
    script.then(intoFile);
    EXPECT_FALSE(p.showPrinter());  // the file dialog was cancelled
    ASSERT_EQ(files.fileRequests.size(), 1);
    EXPECT_EQ(files.fileRequests[0].filter, QStringLiteral("Yazıcı dosyaları(*.prn)|*.prn"));
    EXPECT_EQ(files.fileRequests[0].mode, 1);
    // The answer must be queued before the second round, because the file name is asked for while
    // showPrinter is still running.
    files.answerFile(QStringLiteral("/tmp/mizan.prn"));
    script.then(intoFile);
    ASSERT_TRUE(p.showPrinter());
    EXPECT_EQ(p.fileName(), QStringLiteral("/tmp/mizan.prn"));
}

TEST_F(PrintersTest, PresetAndTheRememberedPrinterOfAReport)
{
    DialogScript script;
    QString shown;
    // The dialog is gone when showPrinter returns, so the step copies the preset printer into a
    // variable that can be checked afterwards.
    auto look = [&shown](QDialog *d) {
        shown = asPrinters(d)->cmbPrinter->currentText();
        QTest::mouseClick(asPrinters(d)->cmdOk, Qt::LeftButton);
    };
    clsPrinters unknown;
    // A name that no printer carries is no error: the dialog falls back to the default printer.
    unknown.setPrinterName(QStringLiteral("Yok Böyle Yazıcı"));
    script.then(look);
    ASSERT_TRUE(unknown.showPrinter());
    EXPECT_EQ(shown, QStringLiteral("Muhasebe Lazer"));

    clsPrinters first;
    first.setReportName(QStringLiteral("Mizan"));
    script.then([](QDialog *d) {
        asPrinters(d)->cmbPrinter->setCurrentIndex(1);
        QTest::mouseClick(asPrinters(d)->cmdOk, Qt::LeftButton);
    });
    ASSERT_TRUE(first.showPrinter());
    EXPECT_EQ(clsPrinters::rememberedPrinter(QStringLiteral("Mizan")), QStringLiteral("Depo Nokta Vuruşlu"));
    // A fresh object holds no choice of its own, so the second printer can only come from what was
    // remembered under the report name.
    clsPrinters later;
    later.setReportName(QStringLiteral("Mizan"));
    script.then(look);
    ASSERT_TRUE(later.showPrinter());
    EXPECT_EQ(shown, QStringLiteral("Depo Nokta Vuruşlu"));
    // The memory is kept per report: nothing was stored under this name, so the default printer
    // appears.
    clsPrinters other;
    other.setReportName(QStringLiteral("Yevmiye"));
    script.then(look);
    ASSERT_TRUE(other.showPrinter());
    EXPECT_EQ(shown, QStringLiteral("Muhasebe Lazer"));
}

TEST_F(PrintersTest, HelpersPrinterChoiceGoesThroughTheDialog)
{
    // Routes mdlTool::PrinterSelect into this dialog. The binding is global, which is why the test
    // takes it back at its end.
    clsPrinters::bindPrinterSeam();
    QString printer = QStringLiteral("Depo Nokta Vuruşlu");
    int copies = 1;
    {
        // The inner block ends the script's life before the next call, which has to meet a dialog
        // without any script.
        DialogScript script;
        script.then([](QDialog *d) {
            frmPrinters *f = asPrinters(d);
            EXPECT_EQ(f->cmbPrinter->currentText(), QStringLiteral("Depo Nokta Vuruşlu"));
            EXPECT_FALSE(f->GroupPrintmode->isEnabled());
            prnType(f->txtCopy, QStringLiteral("2"));
            QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        });
        // The copies go in as 1 and come back as 2 through the same variable; the printer name
        // passed in is the dialog's preset.
        EXPECT_TRUE(mdlTool::PrinterSelect(printer, copies, 51, nullptr));
        EXPECT_EQ(copies, 2);
    }
    // Without a script on a screenless platform the choice is cancelled, not awaited.
    EXPECT_FALSE(mdlTool::PrinterSelect(printer, copies, 51, nullptr));
    qx::setPrinterHandler({});
}

TEST_F(PrintersTest, Screenshot)
{
    frmPrinters f;
    prnType(f.txtCopy, QStringLiteral("2"));
    f.radioPage[2]->setChecked(true);
    f.txtPage->setText(QStringLiteral("1-3,21-35"));
    f.show();
    QApplication::processEvents();
    const QString dir = QStringLiteral(QUXOR_BUILD_DIR "/screenshots");
    // Saving an image creates no folders, so the folder has to exist first.
    QDir().mkpath(dir);
    EXPECT_TRUE(f.grab().save(dir + QStringLiteral("/print_dialog.png")));
}

// Two pages on the CUPS "PDF" queue, chosen in the dialog. The queue exists
// only where someone made it (see README); elsewhere the test skips.
TEST(PrintersCups, TwoPagesOnThePdfQueue)
{
    if (QPrinterInfo::printerInfo(QStringLiteral("PDF")).isNull())
        GTEST_SKIP() << "no CUPS queue named PDF on this machine (made locally with lpadmin, see README); "
                        "the real print is not tried";
    quxor::testing::CupsPdfQueue queue;
    DialogScript script;
    script.then([](QDialog *d) {
        frmPrinters *f = asPrinters(d);
        // The made-up printers are not installed in this test, so the name must be found among the
        // machine's own.
        f->setPrinterName(QStringLiteral("PDF"));
        QTest::mouseClick(f->radioPage[2], Qt::LeftButton);
        prnType(f->txtPage, QStringLiteral("2-3"));
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
    });
    clsPrinters p;
    ASSERT_TRUE(p.showPrinter(clsPrinters::NoOutFile));
    ASSERT_EQ(p.printerName(), QStringLiteral("PDF"));
    // The dialog only gathers choices; the caller builds the QPrinter from the chosen name and
    // does the printing itself.
    QPrinter printer(QPrinterInfo::printerInfo(p.printerName()), QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Yazdırma denemesi"));
    QPainter painter;
    ASSERT_TRUE(painter.begin(&printer));
    bool first = true;
    // "2-3" becomes "||2|3|", so of the four pages 1 and 4 are skipped and two are printed.
    for (int page = 1; page <= 4; ++page) {
        if (!clsPrinters::pageChosen(p.pages(), page))
            continue;
        // begin() has already opened the first sheet. A newPage() before the first printed page
        // would put a blank one in front, and the job would have three pages instead of two.
        if (!first)
            printer.newPage();
        first = false;
        painter.drawText(QRect(0, 0, 2000, 400), Qt::AlignLeft, QStringLiteral("Sayfa %1 — Ağaç İşleri").arg(page));
    }
    // The job is complete only when painting ends, so this must come before the wait for its
    // pages.
    painter.end();
    EXPECT_FALSE(queue.waitForPages(2).isEmpty()) << "CUPS wrote no two-page PDF into "
                                                   << quxor::testing::CupsPdfQueue::folder().toStdString();
}

}  // namespace
