/*
 * Drives the report preview window with simulated clicks and keys, then checks what it shows,
 * prints and exports. The fixture resets the static seams and stored settings, and its open()
 * builds a paged report, passes it to init() and waits until the window is exposed. Most tests
 * replace the printer and the print dialog through those seams, so that a print becomes a PDF in
 * the temporary folder whose pages can be counted. The seams belong to the class and not to one
 * window, so a test sets them before the click that uses them.
 */
#include "reports/FrmWQOnIzle.h"
#include "reports/engine/PageSpool.h"

#include "common/helpers/MdlReg.h"
#include "common/services/MdlQuxorGenel_Visual.h"
#include "reports/engine/tests/ReportTestSupport.h"
#include "reports/tests/PreviewTestSupport.h"
#include "testing/CupsPdfQueue.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtGui/QImage>
#include <QtPrintSupport/QPrinterInfo>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

using namespace MdlFastReport;
using namespace previewtest;

namespace {

// gtest builds a new fixture object for each test, so the folder and the message list start empty.
// The static seams and the stored settings outlive the object, which is why SetUp and TearDown
// have to reset them.
class PreviewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to write
        // into a folder that was not created.
        ASSERT_TRUE(dir.isValid());
        FRP_Reset();
        FrmWQOnIzle::resetSeams();
        // Set after the reset so that the reset cannot drop it. The lambda captures this fixture,
        // so it must not stay installed once the test is over; TearDown resets the seams again.
        FrmWQOnIzle::setMessage([this](QWidget *, const QString &t) { messages << t; });
        // A closed preview leaves its zoom mode behind for the next one. Without this delete, a
        // test that expects mode 0 at the start would depend on which test ran before it.
        MdlReg::RegValue(MdlReg::RegDelete, QStringLiteral("Araclar\\OnIzleme"), QStringLiteral("frpZoomMode"));
        // With this setting on, a finished print closes the window, and the tests that look at the
        // window after printing would fail.
        MdlQuxorGenel::gAyarYaz_OnIzlemeAfterPrintClose(false);
    }
    void TearDown() override
    {
        FrmWQOnIzle::resetSeams();
        FRP_Reset();
    }
    QString path(const QString &name) const { return dir.filePath(name); }

    // A report preview shown (not modal) on a report of `pages` pages.
    std::unique_ptr<FrmWQOnIzle> open(int pages, int printPic = 0, const QList<int> &dark = {})
    {
        // FRP_printPic is set before init(), so it is already in place when the report arrives.
        // The report goes through a named variable because init() takes the pointer by reference
        // and can change it.
        auto w = std::make_unique<FrmWQOnIzle>();
        w->FRP_printPic = printPic;
        ReportPtr r = pagedReport(pages, dark);
        w->init(2, r, nullptr, false, 1);
        w->show();
        // EXPECT and not ASSERT, because the fatal gtest macros can only be used in functions that
        // return void.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }
    static QToolButton *button(QWidget *w, const char *name)
    {
        // findChild() gives null for an unknown name, and the tests use the result without
        // checking it, so the name must match a button of the window exactly.
        return w->findChild<QToolButton *>(QString::fromUtf8(name));
    }
    static QString status(QWidget *w) { return w->findChild<QLabel *>(QStringLiteral("LblStatus"))->text(); }
    static void clickMenu(QWidget *w, const QString &key)
    {
        // A menu bar action is no widget of its own, so the click goes to the middle of its
        // rectangle on the bar. A key that no action carries clicks nothing and reports nothing;
        // callers therefore check the effect.
        auto *bar = w->findChild<QMenuBar *>();
        for (QAction *a : bar->actions())
            if (a->objectName() == key)
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(a).center());
    }

    QTemporaryDir dir;
    QStringList messages;
};

}  // namespace

TEST_F(PreviewTest, PageStatusFollowsPageAndViewMode)
{
    // page is the page to reach from page 1, and back and forward tell whether the buttons in that
    // direction must be enabled there.
    struct Case
    {
        int pages, mode, page;
        const char *status;
        bool back, forward;
    };
    // Mode 2 shows two pages side by side: page 3 of 5 gives "3 / 4 - 5", while page 5 has no
    // partner and gives "5 - 5". The other modes name a single page.
    const Case cases[] = {
        {1, 1, 1, "Sayfa 1 - 1", false, false},
        {5, 1, 1, "Sayfa 1 - 5", false, true},
        {5, 2, 3, "Sayfa 3 / 4 - 5", true, true},
        {5, 2, 5, "Sayfa 5 - 5", true, false},
        {5, 0, 4, "Sayfa 4 - 5", true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        auto w = open(c.pages);
        ASSERT_EQ(w->pageCount(), c.pages);
        // The byte array behind constData() is a temporary that lives until the end of the full
        // expression, so the pointer stays valid while button() searches.
        QTest::mouseClick(button(w.get(), QStringLiteral("Pre_CmdZoom%1").arg(c.mode).toUtf8().constData()),
                          Qt::LeftButton);
        // One click moves one page, also in mode 2: reaching page 3 takes two clicks, and a step
        // of a whole pair would land on page 5.
        for (int i = 1; i < c.page; ++i)
            QTest::mouseClick(button(w.get(), "Pre_CmdNext"), Qt::LeftButton);
        EXPECT_EQ(status(w.get()), QString::fromUtf8(c.status));
        EXPECT_EQ(button(w.get(), "Pre_CmdHome")->isEnabled(), c.back);
        EXPECT_EQ(button(w.get(), "Pre_CmdPre")->isEnabled(), c.back);
        EXPECT_EQ(button(w.get(), "Pre_CmdNext")->isEnabled(), c.forward);
        EXPECT_EQ(button(w.get(), "Pre_CmdEnd")->isEnabled(), c.forward);
        EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("Pre_LblPage"))->text(), QString::number(c.page));
        // Only the zoom button of the mode shows pressed.
        for (int m = 0; m < 3; ++m)
            EXPECT_EQ(button(w.get(), QStringLiteral("Pre_CmdZoom%1").arg(m).toUtf8().constData())->isChecked(),
                      m == c.mode);
    }
}

TEST_F(PreviewTest, PageKeysAndButtonsMoveThroughTheReport)
{
    auto w = open(4);
    // Each step starts where the one before ended, so the order matters: 4, 3, 1, still 1, 2 by
    // key, then 4 and 1 by button.
    QTest::keyClick(w.get(), Qt::Key_End);
    EXPECT_EQ(w->currentPage(), 4);
    QTest::keyClick(w.get(), Qt::Key_PageUp);
    EXPECT_EQ(w->currentPage(), 3);
    QTest::keyClick(w.get(), Qt::Key_Home);
    EXPECT_EQ(w->currentPage(), 1);
    QTest::keyClick(w.get(), Qt::Key_PageUp);  // nothing before the first page
    EXPECT_EQ(w->currentPage(), 1);
    QTest::keyClick(w.get(), Qt::Key_PageDown);
    EXPECT_EQ(w->currentPage(), 2);
    QTest::mouseClick(button(w.get(), "Pre_CmdEnd"), Qt::LeftButton);
    EXPECT_EQ(status(w.get()), QStringLiteral("Sayfa 4 - 4"));
    QTest::mouseClick(button(w.get(), "Pre_CmdHome"), Qt::LeftButton);
    EXPECT_EQ(w->currentPage(), 1);
}

TEST_F(PreviewTest, ReportPagesComeFromTheSpoolAsTheyAreShownAndPrinted)
{
    auto w = open(30);
    ASSERT_EQ(w->pageCount(), 30);
    ASSERT_TRUE(dynamic_cast<const qxr::PageSpool *>(w->pages())) << "a report's pages are not held in memory";
    // Last, first, then middle, so the spool has to serve pages out of order and not just one
    // after the other.
    for (const int page : {30, 1, 17}) {
        w->setPage(page);
        // repaint() draws at once instead of queueing a paint event, so the page has really been
        // drawn from the spool before the checks.
        w->repaint();
        EXPECT_EQ(status(w.get()), QStringLiteral("Sayfa %1 - 30").arg(page));
        // setPage() counts from 1 and pageText() from 0: page 17 is read as index 16 and holds
        // "Satır 17".
        EXPECT_EQ(w->pages()->pageText(page - 1), QStringLiteral("Satır %1").arg(page));
    }
    // Chosen pages print from the spool.
    const QString file = path(QStringLiteral("secilen.pdf"));
    printToPdf(file);
    // The page list is written between bars, so "|2|29|" means two pages and the PDF must have two
    // sheets.
    answerPrintDialog(true, PrintChoice{QString(), 1, QStringLiteral("|2|29|")});
    w->printCommand();
    EXPECT_TRUE(w->IsPrinted) << messages.join(u'\n').toStdString();
    EXPECT_EQ(pdfPageCount(file), 2);
    // The export after the print still writes 30 pages: the choice made in the print dialog
    // belongs to that print alone.
    ASSERT_TRUE(w->exportPdfTo(path(QStringLiteral("hepsi.pdf"))));
    EXPECT_EQ(pdfPageCount(path(QStringLiteral("hepsi.pdf"))), 30);
}

TEST_F(PreviewTest, ClosingKeepsTheZoomModeForTheNextPreview)
{
    {
        auto w = open(2);
        EXPECT_EQ(w->viewMode(), 0);  // nothing stored yet
        // The block destroys this window before the next one is built, so a mode 2 found there can
        // only come from what was stored.
        QTest::mouseClick(button(w.get(), "Pre_CmdZoom2"), Qt::LeftButton);
        QTest::keyClick(w.get(), Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
    }
    auto next = open(2);
    EXPECT_EQ(next->viewMode(), 2);
    EXPECT_EQ(status(next.get()), QStringLiteral("Sayfa 1 / 2 - 2"));
}

TEST_F(PreviewTest, FinishedPrintClosesWhenTickedAndTheTickIsKept)
{
    const QString pdf = path(QStringLiteral("yazici.pdf"));
    printToPdf(pdf);
    answerPrintDialog(true);
    {
        auto w = open(3);
        clickMenu(w.get(), QStringLiteral("Yazdır_Sonrası_Kapat"));
        // SetUp turned the setting off, so one click on the menu must turn it on. ASSERT, since
        // the closing checked below depends on it.
        ASSERT_TRUE(w->closeAfterPrint());
        QTest::mouseClick(button(w.get(), "Pre_CmdPrint"), Qt::LeftButton);
        EXPECT_TRUE(w->IsPrinted);
        EXPECT_FALSE(w->isVisible());
    }
    EXPECT_EQ(pdfPageCount(pdf), 3);
    // Reading the text back needs an external tool; where it is missing, the page count alone has
    // to do.
    if (reporttest::havePdfToText())
        EXPECT_TRUE(reporttest::pdfText(pdf).contains(QStringLiteral("Satır 3")));
    // A new window object, so its tick can only come from the stored setting.
    auto next = open(1);
    EXPECT_TRUE(next->closeAfterPrint());
    // Unticked, a print leaves the window open.
    clickMenu(next.get(), QStringLiteral("Yazdır_Sonrası_Kapat"));
    QTest::keyClick(next.get(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(next->IsPrinted);
    EXPECT_TRUE(next->isVisible());
}

TEST_F(PreviewTest, CancelledOrFailedPrintIsNeverReportedAsPrinted)
{
    struct Case
    {
        const char *what;
        bool confirm;
        bool printerFound;
    };
    // The first case fails at the dialog, the second after it, when no printer can be made for the
    // chosen name.
    for (const Case &c : {Case{"cancelled", false, true}, Case{"no such printer", true, false}}) {
        SCOPED_TRACE(c.what);
        messages.clear();
        answerPrintDialog(c.confirm, PrintChoice{QStringLiteral("Yok"), 1, QString()});
        if (c.printerFound)
            printToPdf(path(QStringLiteral("x.pdf")));
        else
            FrmWQOnIzle::setPrinterFactory([](const QString &name, QString *err) -> std::unique_ptr<QPrinter> {
                *err = QStringLiteral("'%1' yazıcısı bulunamadı.").arg(name);
                return nullptr;
            });
        // Closing after a print is switched on here on purpose: a window that took the failed
        // print for a finished one would close, and the isVisible() check would catch it.
        MdlQuxorGenel::gAyarYaz_OnIzlemeAfterPrintClose(true);
        auto w = open(2);
        QTest::mouseClick(button(w.get(), "Pre_CmdPrint"), Qt::LeftButton);
        EXPECT_FALSE(w->IsPrinted);
        EXPECT_TRUE(w->isVisible());  // nothing printed: the window stays
        // Both sides agree in each case: cancelling leaves the list empty, since the user knows
        // already, and the missing printer must leave a message.
        EXPECT_EQ(messages.isEmpty(), c.printerFound);  // a missing printer is told
        w->closeWindow();
    }
    // A printer that cannot start (an unwritable file) fails as well.
    FrmWQOnIzle::setPrinterFactory([](const QString &, QString *) {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        // The factory succeeds here and returns a usable object; the failure shows only when
        // painting is to start and the file cannot be created.
        p->setOutputFileName(QStringLiteral("/nonexistent-dir/x.pdf"));
        return p;
    });
    answerPrintDialog(true);
    // Closing after a print is still on from the loop, so the visible window again proves that
    // this print did not count.
    auto w = open(1);
    QTest::mouseClick(button(w.get(), "Pre_CmdPrint"), Qt::LeftButton);
    EXPECT_FALSE(w->IsPrinted);
    EXPECT_TRUE(w->isVisible());
}

TEST_F(PreviewTest, PicturePrintPrintsChosenPagesOnAsManySheetsAsCopies)
{
    const QString pdf = path(QStringLiteral("resim.pdf"));
    QString asked;
    printToPdf(pdf, &asked);
    answerPrintDialog(true, PrintChoice{QStringLiteral("PDF"), 2, QStringLiteral("|2|")});
    // The system's temporary folder may already hold such files, so the test compares the list
    // before and after instead of expecting none. Nothing else may create or delete wq*.jpg there
    // while it runs.
    const QStringList before = QDir::temp().entryList({QStringLiteral("wq*.jpg")});
    auto w = open(3, 1, {2});
    // A cancelled dialog prints nothing and is no print.
    answerPrintDialog(false);
    QTest::mouseClick(button(w.get(), "Pre_CmdPrint"), Qt::LeftButton);
    EXPECT_FALSE(w->IsPrinted);
    // Not even an empty file may appear, so cancelling must come before the printer opens its
    // output.
    EXPECT_FALSE(QFile::exists(pdf));
    answerPrintDialog(true, PrintChoice{QStringLiteral("PDF"), 2, QStringLiteral("|2|")});
    QTest::mouseClick(button(w.get(), "Pre_CmdPrint"), Qt::LeftButton);
    EXPECT_TRUE(w->IsPrinted);  // the caller (the official journal) asks for its date
    EXPECT_EQ(asked, QStringLiteral("PDF"));
    // One chosen page times two copies gives two sheets, though the report has three pages.
    ASSERT_EQ(pdfPageCount(pdf), 2);
    // Both sheets carry page 2 (the dark one), scaled over the sheet.
    QProcess p;
    // 20 dots per inch keep the pictures small, as each pixel is read below. waitForFinished() is
    // also false when pdftoppm cannot be started, so the tool is required here.
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-png"), pdf,
                                         path(QStringLiteral("sheet"))});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QStringList sheets = QDir(dir.path()).entryList({QStringLiteral("sheet*.png")}, QDir::Files, QDir::Name);
    ASSERT_EQ(sheets.size(), 2);
    for (const QString &s : sheets) {
        QImage img(dir.filePath(s));
        ASSERT_FALSE(img.isNull());
        int dark = 0;
        // The comparison adds 0 or 1 for each pixel; qGray() runs from 0 for black to 255 for
        // white.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                dark += qGray(img.pixel(x, y)) < 80;
        // More than a fiftieth of the sheet must be dark. On 165 by 234 pixels that is over 772,
        // far more than a line of text would give.
        EXPECT_GT(dark, img.width() * img.height() / 50) << s.toStdString();
    }
    // The page pictures are gone again, the window is open and ready.
    EXPECT_EQ(QDir::temp().entryList({QStringLiteral("wq*.jpg")}), before);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->pageCount(), 3);
    // Cancelled: nothing is printed and no file is left.
    QFile::remove(pdf);
    // This cancel follows a finished print, so it also shows that the earlier answer with its two
    // copies is not used again.
    answerPrintDialog(false);
    QTest::mouseClick(button(w.get(), "Pre_CmdPrint"), Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(QDir::temp().entryList({QStringLiteral("wq*.jpg")}), before);
}

TEST_F(PreviewTest, CurrentPageChoicePrintsTheShownPage)
{
    const QString pdf = path(QStringLiteral("gecerli.pdf"));
    printToPdf(pdf);
    // "{current}" is no page number but is resolved when printing: one click on Next shows page 2,
    // and page 2 is what must be printed.
    answerPrintDialog(true, PrintChoice{QString(), 1, QStringLiteral("{current}")});
    auto w = open(3);
    QTest::mouseClick(button(w.get(), "Pre_CmdNext"), Qt::LeftButton);
    QTest::mouseClick(button(w.get(), "Pre_CmdPrint"), Qt::LeftButton);
    EXPECT_TRUE(w->IsPrinted);
    ASSERT_EQ(pdfPageCount(pdf), 1);
    // simplified() removes the line breaks and form feed that text extraction adds. Comparing the
    // whole text, not a part, also proves that pages 1 and 3 are missing.
    if (reporttest::havePdfToText())
        EXPECT_EQ(reporttest::pdfText(pdf).simplified(), QStringLiteral("Satır 2"));
}

TEST_F(PreviewTest, OutputsPrintAndPdfShowNothingAndReleaseTheReport)
{
    // Output 3: the PDF file.
    const QString pdf = path(QStringLiteral("cikti.pdf"));
    {
        FrmWQOnIzle w;
        // Must be set before init(), because with output 3 init() does the whole export itself.
        w.FRP_exportFile = pdf;
        ReportPtr r = pagedReport(2);
        // init() empties the caller's pointer through the reference. The expired weak pointer
        // shows, while the window still exists, that it kept no reference either.
        std::weak_ptr<qxr::Report> weak = r;
        w.init(2, r, nullptr, false, 3);
        EXPECT_FALSE(w.isVisible());
        EXPECT_FALSE(r);
        EXPECT_TRUE(weak.expired());
    }
    EXPECT_EQ(pdfPageCount(pdf), 2);
    // Output 2: the remembered printer, without a dialog; the first time the
    // dialog is offered once and its printer is remembered.
    const QString printed = path(QStringLiteral("yazici.pdf"));
    QString asked;
    printToPdf(printed, &asked);
    int dialogs = 0;
    answerPrintDialog(true, PrintChoice{QStringLiteral("Muhasebe"), 1, QString()}, &dialogs);
    // Round 0 finds no remembered printer, asks the dialog and gets "Muhasebe". Round 1 uses that
    // name without asking, so the dialog count stays at 1 for two prints.
    for (int round = 0; round < 2; ++round) {
        FrmWQOnIzle w;
        ReportPtr r = pagedReport(1);
        w.init(2, r, nullptr, false, 2);
        EXPECT_TRUE(w.IsPrinted);
        EXPECT_EQ(asked, QStringLiteral("Muhasebe"));
    }
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(FRP_GetPrinter(), QStringLiteral("Muhasebe"));
}

TEST_F(PreviewTest, PdfButtonWritesTheShownReport)
{
    const QString pdf = path(QStringLiteral("dugme.pdf"));
    // pdf is captured by value because the static seam keeps the lambda after this function's
    // variables are gone.
    FrmWQOnIzle::setSaveFileDialog([pdf](QWidget *) { return pdf; });
    auto w = open(2);
    QTest::mouseClick(button(w.get(), "Cmd_Pdf"), Qt::LeftButton);
    EXPECT_EQ(pdfPageCount(pdf), 2);
    EXPECT_FALSE(w->IsPrinted);  // an export is no print
}

// Shown as it comes, never resized afterwards: the page fills the width of
// the viewport the layout gave, not the size it had before the window showed.
TEST_F(PreviewTest, PageFillsTheViewportOfTheShownWindow)
{
    auto w = open(1);
    // Lets pending layout and resize events run, so the sizes below are the final ones.
    QApplication::processEvents();
    auto *area = w->findChild<QWidget *>(QStringLiteral("Resizer1"));
    auto *page = w->findChild<QWidget *>(QStringLiteral("Frp"));
    ASSERT_TRUE(area && page);
    const QWidget *viewport = page->parentWidget();
    // Guards the next check: a viewport that was never laid out would be narrow, and any page
    // would fill it.
    EXPECT_GT(viewport->width(), 600);
    EXPECT_GE(page->width(), viewport->width());
    EXPECT_GT(page->height(), viewport->height()) << "a full-width A4 page is taller than the window";
}

TEST_F(PreviewTest, ScreenshotOfAReportPreview)
{
    auto w = open(3);
    w->resize(900, 700);
    QTest::mouseClick(button(w.get(), "Pre_CmdZoom1"), Qt::LeftButton);
    QTest::mouseClick(button(w.get(), "Pre_CmdNext"), Qt::LeftButton);
    QApplication::processEvents();
    // Only the saving can fail here; the picture itself is meant to be looked at and is compared
    // with nothing.
    EXPECT_TRUE(w->grab().save(screenshotDir() + QStringLiteral("/preview_report.png")));
}

// A real queue: the CUPS "PDF" printer, when a scheduler answers here. The
// page must arrive, and the file it made goes with the test.
TEST_F(PreviewTest, PrintsOnTheCupsPdfQueue)
{
    QProcess lp;
    lp.start(QStringLiteral("lpstat"), {QStringLiteral("-r")});
    // Covers a missing lpstat, one that takes over five seconds and a scheduler that does not run.
    // Each skips the test instead of failing it.
    if (!lp.waitForFinished(5000) || !QString::fromUtf8(lp.readAllStandardOutput()).contains(QLatin1String("is running")))
        GTEST_SKIP() << "no CUPS scheduler answers";
    if (QPrinterInfo::printerInfo(QStringLiteral("PDF")).isNull())
        GTEST_SKIP() << "no CUPS queue named PDF";
    quxor::testing::CupsPdfQueue queue;
    // Only the dialog is answered. No printer factory is set, so the window has to open the named
    // queue itself.
    answerPrintDialog(true, PrintChoice{QStringLiteral("PDF"), 1, QString()});
    auto w = open(1);
    QTest::mouseClick(button(w.get(), "Pre_CmdPrint"), Qt::LeftButton);
    EXPECT_TRUE(w->IsPrinted);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(queue.waitForPages(1).isEmpty()) << "the page never reached " << quxor::testing::CupsPdfQueue::folder().toStdString();
}

TEST_F(PreviewTest, DriverShowReportSaysPrintedOnlyAfterAFinishedPrint)
{
    printToPdf(path(QStringLiteral("surucu.pdf")));
    FrmWQOnIzle w;
    // One window serves both rounds. Cancelling comes first, so its false result cannot be mixed
    // up with a print left over from an earlier round.
    for (bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        answerPrintDialog(confirm);
        FRP_SetEngineSetup([&](int) { FRP_SetPreviewForm(&w); });
        FRP_SetReport(pagedReport(2));
        // FRP_ShowReport() blocks while the window is modal, so the click must be queued before
        // the call and runs inside the modal loop.
        QTimer::singleShot(0, &w, [&] {
            QTest::mouseClick(button(&w, "Pre_CmdPrint"), Qt::LeftButton);
            // A cancelled print leaves the window open, and so does a finished one with the close
            // setting off. Escape ends the modal loop; without it the test would hang.
            if (w.isVisible())
                QTest::keyClick(&w, Qt::Key_Escape);
        });
        EXPECT_EQ(FRP_ShowReport(0), confirm);
        EXPECT_FALSE(FRP_GetReport());
    }
}

TEST_F(PreviewTest, ReportWithoutItsPrintDialogPrintsOnTheRememberedPrinter)
{
    QString asked;
    printToPdf(path(QStringLiteral("hatirlanan.pdf")), &asked);
    int dialogs = 0;
    // The dialog would answer "Baska" and the remembered printer is "Muhasebe", so the name the
    // factory is asked for tells which way the print took.
    answerPrintDialog(true, PrintChoice{QStringLiteral("Baska"), 1, QString()}, &dialogs);
    FRP_SetPrinter(QStringLiteral("Muhasebe"));
    auto w = std::make_unique<FrmWQOnIzle>();
    ReportPtr r = pagedReport(1);
    r->printDialog = false;
    w->init(2, r, nullptr, false, 1);
    w->show();
    QTest::mouseClick(button(w.get(), "Pre_CmdPrint"), Qt::LeftButton);
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(asked, QStringLiteral("Muhasebe"));
    EXPECT_TRUE(w->IsPrinted);
}
