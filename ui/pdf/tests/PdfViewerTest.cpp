/*
 * Runs the viewer control inside a shown host window and checks opening, paging, outline, layout,
 * design values, saving, mailing and printing. The PDFs are written once for the whole suite into
 * a shared folder, while each test gets a fresh host and viewer with its three placeholders set.
 * Commands are run through their actions or execute(), and the results are read from the viewer's
 * getters and its Qt widgets. File dialogs and messages are answered by handlers and the print
 * dialog by a script, so no test waits for a user.
 */
#include "TestPdfs.h"

#include "common/helpers/DialogSeams.h"
#include "common/helpers/MessageSeam.h"
#include "testing/CupsPdfQueue.h"
#include "testing/PrintQt.h"
#include "testing/fakes/FakeSmtpServer.h"
#include "ui/pdf/PdfViewRules.h"
#include "ui/forms/DialogScript.h"
#include "ui/forms/frmPrinters.h"
#include "ui/pdf/pdfwiever.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtPdf/QPdfDocument>
#include <QtPdf/QPdfPageNavigator>
#include <QtPdfWidgets/QPdfView>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidget>

#include <memory>

namespace {

class PdfViewerTest : public ::testing::Test
{
protected:
    // Runs once before the first test. The folder is shared, so a file that a test adds, such as
    // the locked copy, is there for the later ones.
    static void SetUpTestSuite()
    {
        dir_ = new QTemporaryDir;
        ASSERT_TRUE(dir_->isValid());
        ASSERT_TRUE(pdftest::writePages(file("empty.pdf"), 1, QStringLiteral("Belge yok")));
        ASSERT_TRUE(pdftest::writePages(file("notfound.pdf"), 1, QStringLiteral("Dosya bulunamadı")));
        ASSERT_TRUE(pdftest::writePages(file("error.pdf"), 1, QStringLiteral("Dosya açılamadı")));
        ASSERT_TRUE(pdftest::writePages(file("three.pdf"), 3));
        ASSERT_TRUE(pdftest::writePages(file("one.pdf"), 1));
        ASSERT_TRUE(pdftest::writeOutlined(file("outlined.pdf")));
        // The file has a PDF header and no document behind it, so it exists but fails to load.
        // That separates the error placeholder from the one for a missing file.
        QFile broken(file("broken.pdf"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("%PDF-1.4\nthis is no document\n");
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir also removes its folder with all files from the disk.
        delete dir_;
        dir_ = nullptr;
    }
    static QString file(const char *name) { return dir_->filePath(QString::fromLatin1(name)); }

    void SetUp() override
    {
        host_ = std::make_unique<QWidget>();
        host_->resize(700, 500);
        // The host is the viewer's Qt parent and deletes it, so v_ must not be deleted here and is
        // not valid once host_ is reset.
        v_ = new pdfwiever(host_.get());
        v_->resize(700, 500);
        // The placeholders are set before the host is shown, because the viewer shows the empty
        // one without any call to fileOpen().
        v_->setDesignValue(QStringLiteral("fileEmpty"), file("empty.pdf"));
        v_->setDesignValue(QStringLiteral("fileNotfound"), file("notfound.pdf"));
        v_->setDesignValue(QStringLiteral("fileError"), file("error.pdf"));
        host_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host_.get()));
        // Each message is recorded and answered with its default button, so a message box cannot
        // stop the test.
        oldMessages_ = qx::setMessageHandler([this](const qx::MessageRequest &r) {
            said_ << r.text;
            return qx::defaultResult(r.buttons, r.defaultButton);
        });
    }
    // These handlers are set for the whole process. The ones of the tests capture locals, so they
    // must go before another test could call them.
    void TearDown() override
    {
        qx::setMessageHandler(oldMessages_);
        qx::setFileDialogHandler({});
        qx::setPrinterHandler({});
        host_.reset();
    }

    bool enabled(int id) const { return v_->command(id)->isEnabled(); }

    // A pointer, so that the folder is created and removed at set times by the suite functions and
    // not during static initialisation.
    static QTemporaryDir *dir_;
    std::unique_ptr<QWidget> host_;
    pdfwiever *v_ = nullptr;
    QStringList said_;
    qx::MessageHandler oldMessages_;
};

QTemporaryDir *PdfViewerTest::dir_ = nullptr;

TEST_F(PdfViewerTest, ShowsTheEmptyPlaceholderFirstAndTheNotFoundOneForAMissingFile)
{
    EXPECT_EQ(v_->placeholderShown(), file("empty.pdf"));
    // fileOpen() returns 0 whatever happens; whether the document opened shows in openFile() and
    // lastError().
    ASSERT_EQ(v_->fileOpen(file("three.pdf")), 0);
    ASSERT_EQ(v_->openFile(), file("three.pdf"));
    EXPECT_TRUE(enabled(pdfwiever::CmdPrint));

    // Opening a missing file also closes three.pdf: its path is gone and the commands that need a
    // document are switched off.
    v_->fileOpen(file("yok.pdf"));
    EXPECT_EQ(v_->placeholderShown(), file("notfound.pdf"));
    EXPECT_EQ(v_->openFile(), QString());
    for (int id : {pdfwiever::CmdPrint, pdfwiever::CmdSaveCopy, pdfwiever::CmdMail})
        EXPECT_FALSE(enabled(id)) << id;
    // A command that needs a document does nothing without one.
    DialogScript script;
    // execute() goes past the disabled toolbar button, so the command itself must check for a
    // document. A script count of 0 means that no print dialog came up.
    v_->execute(pdfwiever::CmdPrint);
    EXPECT_EQ(script.count(), 0);

    // Closing a real document shows the empty placeholder, not the not-found one left from the
    // step before, and clears the path in the status bar.
    v_->fileOpen(file("one.pdf"));
    EXPECT_TRUE(v_->fileClose());
    EXPECT_EQ(v_->placeholderShown(), file("empty.pdf"));
    EXPECT_EQ(v_->sbarPaneFiletext(), QString());
    EXPECT_FALSE(enabled(pdfwiever::CmdSaveCopy));
}

TEST_F(PdfViewerTest, ABrokenOrLockedDocumentShowsTheErrorPlaceholder)
{
    v_->fileOpen(file("broken.pdf"));
    EXPECT_EQ(v_->lastError(), pdfwiever::kErrorCannotOpen);
    EXPECT_EQ(v_->placeholderShown(), file("error.pdf"));
    EXPECT_FALSE(enabled(pdfwiever::CmdMail));

    const QString locked = file("locked.pdf");
    // The protected copy is made once and found again on a repeated run within the suite. Without
    // Ghostscript the test is skipped here, after the broken file has been checked.
    if (!QFile::exists(locked) && !pdftest::writeProtected(file("three.pdf"), locked, QStringLiteral("kullanici"),
                                                           QStringLiteral("sahip")))
        GTEST_SKIP() << "no Ghostscript to make the password copy";
    // A missing password gives the same code and placeholder as a broken file, so a caller cannot
    // tell the two apart by them.
    v_->fileOpen(locked);
    EXPECT_EQ(v_->lastError(), pdfwiever::kErrorCannotOpen);
    EXPECT_EQ(v_->placeholderShown(), file("error.pdf"));
    v_->fileOpen(locked, QStringLiteral("kullanici"));
    EXPECT_EQ(v_->lastError(), 0);
    EXPECT_EQ(v_->openFile(), locked);
    EXPECT_EQ(v_->pageCount(), 3);
    // The user password is wrong on purpose; the document opens because the owner password is
    // tried as well.
    v_->fileOpen(locked, QStringLiteral("yanlis"), QStringLiteral("sahip"));
    EXPECT_EQ(v_->openFile(), locked) << "the owner password opens it too";
}

TEST_F(PdfViewerTest, PagingFollowsTheCommandsAndTheBoxesWithinTheDocument)
{
    // With a single page no move leads anywhere, so the four commands and the page box are all
    // off.
    v_->fileOpen(file("one.pdf"));
    for (int id : {pdfwiever::CmdFirst, pdfwiever::CmdPrevious, pdfwiever::CmdNext, pdfwiever::CmdLast})
        EXPECT_FALSE(enabled(id)) << id;
    EXPECT_FALSE(v_->pageBox()->isEnabled());

    v_->fileOpen(file("three.pdf"));
    EXPECT_EQ(v_->currentPage(), 1);
    EXPECT_FALSE(enabled(pdfwiever::CmdPrevious));
    EXPECT_TRUE(enabled(pdfwiever::CmdNext));
    v_->command(pdfwiever::CmdNext)->trigger();
    EXPECT_EQ(v_->currentPage(), 2);
    EXPECT_EQ(v_->pageBox()->text(), QStringLiteral("2"));
    v_->command(pdfwiever::CmdLast)->trigger();
    EXPECT_EQ(v_->currentPage(), 3);
    EXPECT_FALSE(enabled(pdfwiever::CmdNext));
    EXPECT_TRUE(enabled(pdfwiever::CmdFirst));
    v_->command(pdfwiever::CmdFirst)->trigger();
    // The box takes effect on Return, not while its text changes. 9 is beyond the three pages and
    // is brought down to 3.
    v_->pageBox()->setText(QStringLiteral("9"));
    QTest::keyClick(v_->pageBox(), Qt::Key_Return);
    EXPECT_EQ(v_->currentPage(), 3);
    // Qt's page navigator counts from 0 and the viewer from 1, so page 3 is index 2.
    EXPECT_EQ(v_->view()->pageNavigator()->currentPage(), 2) << "the view shows the page";

    // 5000 is limited to 1600 percent, and 1600 * 0.72 is 1152. The box is rewritten with the
    // value really used.
    v_->zoomBox()->setText(QStringLiteral("5000"));
    QTest::keyClick(v_->zoomBox(), Qt::Key_Return);
    EXPECT_FLOAT_EQ(v_->currentDpi(), 1152);
    EXPECT_EQ(v_->zoomBox()->text(), QStringLiteral("1600%"));
    // 80 is not a step of the zoom table; stepping out goes to the next lower one, 72, which is a
    // factor of 1.0 in the Qt view.
    v_->setCurrentDpi(80);
    v_->command(pdfwiever::CmdZoomOut)->trigger();
    EXPECT_FLOAT_EQ(v_->currentDpi(), 72);
    EXPECT_NEAR(v_->view()->zoomFactor(), 1.0, 1e-6);
}

TEST_F(PdfViewerTest, TheOutlineTreeFollowsTheBookmarksAndHidesWithoutThem)
{
    v_->fileOpen(file("outlined.pdf"));
    ASSERT_EQ(v_->outlineTree()->topLevelItemCount(), 1);
    QTreeWidgetItem *top = v_->outlineTree()->topLevelItem(0);
    EXPECT_EQ(top->text(0), QStringLiteral("Giris"));
    EXPECT_EQ(top->data(0, Qt::UserRole + 1).toInt(), 100);
    ASSERT_EQ(top->childCount(), 1);
    QTreeWidgetItem *child = top->child(0);
    EXPECT_EQ(child->text(0), QStringLiteral("Ek"));
    EXPECT_EQ(child->data(0, Qt::UserRole + 1).toInt(), 101);
    // isVisibleTo(v_) asks about the bar within the viewer, so the answer does not depend on the
    // state of the host window.
    EXPECT_TRUE(v_->outlineBar()->isVisibleTo(v_));
    // A row under a collapsed parent has an empty rectangle, so without expanding, the click would
    // miss it.
    v_->outlineTree()->expandAll();
    const QRect r = v_->outlineTree()->visualItemRect(child);
    // visualItemRect() gives viewport coordinates, so the click goes to the viewport and not to
    // the tree widget itself.
    QTest::mouseClick(v_->outlineTree()->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(v_->currentPage(), 2);

    // The command hides the bar and also writes the choice to outlineVisible, so the design value
    // stays in step with the screen.
    v_->command(pdfwiever::CmdOutline)->trigger();
    EXPECT_FALSE(v_->outlineBar()->isVisibleTo(v_));
    EXPECT_FALSE(v_->designValue(QStringLiteral("outlineVisible")).toBool());

    // Opening a document without bookmarks must clear the rows of the last one, or they would lead
    // to pages of a closed file.
    v_->fileOpen(file("three.pdf"));
    EXPECT_EQ(v_->outlineTree()->topLevelItemCount(), 0);
    EXPECT_FALSE(v_->outlineBar()->isVisibleTo(v_));
}

TEST_F(PdfViewerTest, ACancelledCommandDoesNothingButStillEndsWithCommandAfter)
{
    v_->fileOpen(file("three.pdf"));
    QList<int> before, after;
    // The slot runs inside the emit, so the viewer can read the flag as soon as the signal
    // returns. For other commands it writes false, which lets them run.
    QObject::connect(v_, &pdfwiever::commandBefore, v_, [&](int id, bool *cancel) {
        before << id;
        *cancel = id == pdfwiever::CmdNext;
    });
    QObject::connect(v_, &pdfwiever::commandAfter, v_, [&](int id) { after << id; });
    v_->command(pdfwiever::CmdNext)->trigger();
    EXPECT_EQ(v_->currentPage(), 1);
    v_->command(pdfwiever::CmdLast)->trigger();
    EXPECT_EQ(v_->currentPage(), 3);
    EXPECT_EQ(before, (QList<int>{pdfwiever::CmdNext, pdfwiever::CmdLast}));
    // The cancelled Next is in this list as well: a host may count on one commandAfter for each
    // commandBefore, whether or not the command ran.
    EXPECT_EQ(after, before);
}

TEST_F(PdfViewerTest, RotationAndLayoutCommandsChangeTheView)
{
    v_->fileOpen(file("one.pdf"));
    // The view sits in the stack that also holds the scroll area for turned pages, so the search
    // for that area starts from the view's parent.
    auto *stack = v_->view()->parentWidget();
    // From 0 a left turn gives 270. The page is then shown as a picture in a label inside the
    // scroll area, in place of the Qt view.
    v_->command(pdfwiever::CmdRotateLeft)->trigger();
    EXPECT_EQ(v_->rotation(), 270);
    auto *area = stack->findChild<QScrollArea *>();
    ASSERT_TRUE(area);
    EXPECT_TRUE(area->isVisibleTo(v_));
    const QPixmap shown = area->findChild<QLabel *>()->pixmap();
    EXPECT_GT(shown.width(), shown.height()) << "an A4 page on its side";
    // Back at 0 the normal view takes over from the picture.
    v_->command(pdfwiever::CmdRotateRight)->trigger();
    EXPECT_EQ(v_->rotation(), 0);
    EXPECT_TRUE(v_->view()->isVisibleTo(v_));

    // Continuous replaces single page in the layout bits, 69 to 70, and the Single button loses
    // its tick.
    v_->command(pdfwiever::CmdContinuous)->trigger();
    EXPECT_EQ(v_->layoutFlags(), 2 | 4 | 64);
    EXPECT_EQ(v_->view()->pageMode(), QPdfView::PageMode::MultiPage);
    EXPECT_FALSE(v_->command(pdfwiever::CmdSingle)->isChecked());
    // Spacing is a toggle: it takes 4 out of the flags, 70 to 66, and the gap between pages
    // becomes 0.
    v_->command(pdfwiever::CmdSpacing)->trigger();
    EXPECT_EQ(v_->layoutFlags(), 2 | 64);
    EXPECT_EQ(v_->view()->pageSpacing(), 0);
    v_->command(pdfwiever::CmdWidthToggle)->trigger();
    EXPECT_EQ(v_->view()->zoomMode(), QPdfView::ZoomMode::FitToWidth);
    // The second press switches fit to width off, so the steps below start without it.
    v_->command(pdfwiever::CmdWidthToggle)->trigger();
    v_->command(pdfwiever::CmdFitActual)->trigger();
    EXPECT_TRUE(v_->command(pdfwiever::CmdFitActual)->isChecked());
    EXPECT_NEAR(v_->view()->zoomFactor(), 1.0, 1e-6);
    // Fitting the page takes the tick from actual size, since the two zoom choices exclude each
    // other.
    v_->command(pdfwiever::CmdFitPage)->trigger();
    EXPECT_FALSE(v_->command(pdfwiever::CmdFitActual)->isChecked());
    EXPECT_EQ(v_->view()->zoomMode(), QPdfView::ZoomMode::FitInView);
    // The ticked cursor mode pressed again turns to the other.
    EXPECT_EQ(v_->cursorMode(), 1);
    // Hand is pressed while mode 1 is on, so it switches to 2 and ticks Select. Pressed again in
    // mode 2, it simply takes mode 1 back.
    v_->command(pdfwiever::CmdHand)->trigger();
    EXPECT_EQ(v_->cursorMode(), 2);
    EXPECT_TRUE(v_->command(pdfwiever::CmdSelect)->isChecked());
    v_->command(pdfwiever::CmdHand)->trigger();
    EXPECT_EQ(v_->cursorMode(), 1);
    EXPECT_FALSE(v_->command(pdfwiever::CmdSelect)->isChecked());
    // Every open starts from the opening layout again.
    v_->fileOpen(file("three.pdf"));
    EXPECT_EQ(v_->layoutFlags(), PdfViewRules::kOpenFlags);
}

TEST_F(PdfViewerTest, ToolbarsAndBarsFollowTheirDesignValues)
{
    EXPECT_TRUE(v_->toolbar(pdfwiever::TbZoom)->isVisibleTo(v_));
    // The status bar and the Open command are hidden until a design value turns them on, unlike
    // the zoom toolbar.
    EXPECT_FALSE(v_->statusBar()->isVisibleTo(v_));
    EXPECT_FALSE(v_->command(pdfwiever::CmdOpen)->isVisible());
    v_->setDesignValue(QStringLiteral("TBzoomVisible"), false);
    EXPECT_FALSE(v_->toolbar(pdfwiever::TbZoom)->isVisibleTo(v_));
    // tbarVisible covers all toolbars but does not overwrite their own values: once it is on
    // again, the standard bar returns and the zoom bar stays hidden by TBzoomVisible.
    v_->setDesignValue(QStringLiteral("tbarVisible"), false);
    EXPECT_FALSE(v_->toolbar(pdfwiever::TbStandard)->isVisibleTo(v_));
    v_->setDesignValue(QStringLiteral("tbarVisible"), true);
    EXPECT_TRUE(v_->toolbar(pdfwiever::TbStandard)->isVisibleTo(v_));
    EXPECT_FALSE(v_->toolbar(pdfwiever::TbZoom)->isVisibleTo(v_));
    v_->setDesignValue(QStringLiteral("SBarVisible"), true);
    EXPECT_TRUE(v_->statusBar()->isVisibleTo(v_));
    v_->setDesignValue(QStringLiteral("cmdVisibleOpen"), true);
    EXPECT_TRUE(v_->command(pdfwiever::CmdOpen)->isVisible());
    v_->setDesignValue(QStringLiteral("cmdVisibleMail"), false);
    EXPECT_FALSE(v_->command(pdfwiever::CmdMail)->isVisible());

    v_->setMailPassword(QStringLiteral("gizli"));
    v_->setDesignValue(QStringLiteral("mailServer"), QStringLiteral("smtp.ornek"));
    const QVariantMap bag = v_->writeProperties();
    EXPECT_EQ(bag.value(QStringLiteral("mailServer")), QStringLiteral("smtp.ornek"));
    // mailPort is not set in this test, so the bag must carry the default as well as changed
    // values.
    EXPECT_EQ(bag.value(QStringLiteral("mailPort")).toInt(), 587);
    EXPECT_EQ(bag.value(QStringLiteral("TBzoomVisible")).toBool(), false);
    // Compares every value, not a single key, so the password would be found under whatever name
    // it was saved.
    for (auto it = bag.begin(); it != bag.end(); ++it)
        EXPECT_NE(it.value().toString(), QStringLiteral("gizli")) << it.key().toStdString();

    // A second viewer takes the saved look from the bag but has an empty password, which the host
    // must therefore set again after readProperties().
    pdfwiever other;
    other.readProperties(bag);
    EXPECT_FALSE(other.designValue(QStringLiteral("TBzoomVisible")).toBool());
    EXPECT_EQ(other.mailPassword(), QString());
}

TEST_F(PdfViewerTest, ALayoutOfAnotherVersionIsIgnored)
{
    // The version set here is the one an incoming layout is measured against, and layoutXml()
    // writes it into the header as ten digits.
    v_->setDesignValue(QStringLiteral("Version"), 2);
    const QString own = v_->layoutXml();
    EXPECT_TRUE(own.startsWith(QStringLiteral("<!-- {·0000000002·} -->\r\n"))) << own.toStdString();
    // A layout of the same version is held and given back character for character.
    v_->layoutApply(own);
    EXPECT_EQ(v_->layoutXml(), own) << "held";
    // Just the version digits differ from the accepted text, so the refusal can come from nothing
    // else. The held layout and the toolbars stay as they were.
    QString older = own;
    older.replace(QStringLiteral("0000000002"), QStringLiteral("0000000001"));
    v_->layoutApply(older);
    EXPECT_TRUE(v_->layoutXml().startsWith(QStringLiteral("<!-- {·0000000002·} -->")));
    EXPECT_TRUE(v_->toolbar(pdfwiever::TbStandard)->isVisibleTo(v_));
}

TEST_F(PdfViewerTest, SaveACopyUnderTheChosenNameAndRememberTheFolder)
{
    v_->fileOpen(file("three.pdf"));
    QDir(dir_->path()).mkpath(QStringLiteral("kopyalar"));
    QString offered;
    // Stands in for the file dialog: fileName arrives with the suggested name and leaves with the
    // chosen one, and true means OK. The chosen name has no extension, so the copy must end up as
    // yedek.pdf.
    qx::setFileDialogHandler([&](qx::FileRequest &r) {
        offered = r.fileName;
        r.fileName = dir_->filePath(QStringLiteral("kopyalar/yedek"));
        return true;
    });
    v_->execute(pdfwiever::CmdSaveCopy);
    EXPECT_EQ(offered, QStringLiteral("three.pdf"));
    const QString copy = dir_->filePath(QStringLiteral("kopyalar/yedek.pdf"));
    ASSERT_TRUE(QFile::exists(copy));
    EXPECT_EQ(QFile(copy).size(), QFile(file("three.pdf")).size());
    EXPECT_EQ(said_.value(0), QStringLiteral("dosya başarıyla kaydedildi."));
    // The folder is static and shared by all viewers, so it stays set after this test.
    EXPECT_EQ(pdfwiever::lastSaveFolder(), dir_->filePath(QStringLiteral("kopyalar")));

    said_.clear();
    qx::setFileDialogHandler([&](qx::FileRequest &r) {
        // The folder does not exist, so the copy cannot be written and the user is told so instead
        // of getting the success message.
        r.fileName = dir_->filePath(QStringLiteral("klasor-yok/yedek.pdf"));
        return true;
    });
    v_->execute(pdfwiever::CmdSaveCopy);
    EXPECT_EQ(said_.value(0), QStringLiteral("kayıt sırasında bir hata oluştu."));
}

TEST_F(PdfViewerTest, MailCarriesTheShownPdfUnderTheAttachmentName)
{
    quxor::testing::FakeSmtpServer smtp;
    // The server must be running before the values are filled in, as mailPort is taken from it.
    ASSERT_TRUE(smtp.start());
    v_->fileOpen(file("one.pdf"));
    const std::pair<const char *, QVariant> values[] = {
        {"mailServer", QStringLiteral("127.0.0.1")}, {"mailPort", int(smtp.port())},
        {"mailUser", QStringLiteral("bordro")}, {"mailGoAdr", QStringLiteral("ofis@ornek.com.tr")},
        {"mailComeAdr", QStringLiteral("isveren@ornek.com.tr")}, {"mailSubject", QStringLiteral("Tahakkuk")},
        {"mailText", QStringLiteral("Dosya [1].pdf")}, {"mailAttachName", QStringLiteral("TF (2024/03)")}};
    for (const auto &[k, v] : values)
        v_->setDesignValue(QString::fromLatin1(k), v);
    // The password is not a design value and has its own setter, so it cannot go through the loop
    // above.
    v_->setMailPassword(QStringLiteral("gizli"));
    v_->execute(pdfwiever::CmdMail);
    EXPECT_TRUE(said_.isEmpty()) << said_.join(u'\n').toStdString();
    const auto mails = smtp.mails();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].password, QStringLiteral("gizli"));
    EXPECT_EQ(mails[0].recipients, QStringList{QStringLiteral("<isveren@ornek.com.tr>")});
    EXPECT_TRUE(mails[0].data.contains("TF (2024/03)")) << mails[0].data.left(2000).toStdString();
    QFile f(file("one.pdf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // 57 bytes give 76 base64 characters, one full line of a mail body. A longer piece would meet
    // a line break in the message and not be found.
    EXPECT_TRUE(mails[0].data.contains(f.read(57).toBase64()));

    // The server now expects another account, so the same mail is refused at login. The viewer
    // must report it, with the reason after the fixed opening words.
    smtp.setAccount(QStringLiteral("baska"), QStringLiteral("x"));
    v_->execute(pdfwiever::CmdMail);
    ASSERT_EQ(said_.size(), 1);
    EXPECT_TRUE(said_[0].startsWith(QStringLiteral("E-posta gönderilemedi: "))) << said_[0].toStdString();
}

TEST_F(PdfViewerTest, PrintOnTheCupsPdfQueueGivesEveryPageOfEachCopy)
{
    // Without a working CUPS-PDF queue there is nothing to print to, so the test is skipped with
    // the reason.
    if (const QString why = quxor::testing::CupsPdfQueue::missing(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    v_->fileOpen(file("three.pdf"));
    DialogScript script;
    // The script is prepared ahead because execute() does not return while the dialog is open. An
    // ASSERT in here leaves the lambda, not the whole test.
    script.then([](QDialog *d) {
        auto *f = qobject_cast<frmPrinters *>(d);
        ASSERT_NE(f, nullptr);
        EXPECT_FALSE(f->GroupPage->isEnabled()) << "the pages are always the whole document";
        const int pdf = f->cmbPrinter->findText(QStringLiteral("PDF"));
        ASSERT_GE(pdf, 0);
        f->cmbPrinter->setCurrentIndex(pdf);
        // One click on the up button raises the copies from 1 to 2.
        QTest::mouseClick(f->UpDownCopyUp, Qt::LeftButton);
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
    });
    quxor::testing::CupsPdfQueue queue;
    v_->execute(pdfwiever::CmdPrint);
    ASSERT_EQ(script.count(), 1);
    // Three pages in two copies make six. Fewer would mean that the copies or some pages were lost
    // on the way to the queue.
    const QString printed = queue.waitForPages(6);
    // The pages go as rendered images: the page count is what can be read back.
    EXPECT_FALSE(printed.isEmpty()) << "no six-page print came";
}

}  // namespace
