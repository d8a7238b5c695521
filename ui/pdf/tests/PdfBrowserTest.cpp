/*
 * Drives a real FrmWQPdf window over a temporary data root and checks its file list, viewer,
 * delete command and mail settings together. The fixture lays out the placeholders and the PDF
 * folder, and open() fills the window's fields before load() and show(), so a test that needs
 * another folder changes folder_ first. Messages go to a handler that records them and answers
 * with answer_, so nothing waits for a click. The data root, message handler and firm values
 * outlive a test, which is why TearDown puts them back.
 */
#include "TestPdfs.h"

#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/ClsVals.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_StoredPassword.h"
#include "testing/PrintQt.h"
#include "ui/forms/ModuleChrome.h"
#include "ui/pdf/FrmWQPdf.h"
#include "ui/pdf/pdfwiever.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtPdfWidgets/QPdfView>
#include <QtWidgets/QTreeWidget>

#include <memory>

namespace {

// A data root with the shipped placeholders and an employer's PDF folder.
class PdfBrowserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root_.isValid());
        oldRoot_ = mdlQuxorDB::puDataRoot_str();
        // QTemporaryDir::path() ends without a slash, so one is added to the root here.
        mdlQuxorDB::puDataRootSet(root_.path() + u'/');
        const QString rapor = root_.filePath(QStringLiteral("_data/_rapor"));
        ASSERT_TRUE(QDir().mkpath(rapor));
        // The placeholders are copied under the new root because the window looks for them there:
        // the tests compare placeholderShown() with paths built by rapor(), not with the source
        // tree.
        for (const char *name : {"empty.pdf", "notfound.pdf", "error.pdf", "wq.pdf", "sorax.pdf.ini"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(QUXOR_SOURCE_DIR "/data/reports/") + QLatin1String(name),
                                    rapor + u'/' + QLatin1String(name)))
                << name;
        folder_ = root_.filePath(QStringLiteral("ISVEREN_pdf"));
        ASSERT_TRUE(QDir().mkpath(folder_));
        // Two files of 2024 and one of 2023 give the year filter something to drop, and two pages
        // per file leave PageDown a page to go to.
        for (const char *name : {"TF_2024_03-Mart_[1].pdf", "HL_2024_03-Mart_[1].pdf", "TF_2023_12-Aralık_[1].pdf"})
            ASSERT_TRUE(pdftest::writePages(folder_ + u'/' + QString::fromUtf8(name), 2, QString::fromUtf8(name)));
        // This name lacks the four parts a listed file needs, so it must stay out of the list even
        // under "*.pdf". The single file test opens it directly.
        ASSERT_TRUE(pdftest::writePages(folder_ + QStringLiteral("/rapor.pdf"), 1));
        // An answer_ of 0 means the default button of the box. said_ and timeouts_ grow together,
        // so equal indexes belong to the same message until a test clears one of them.
        oldMessages_ = qx::setMessageHandler([this](const qx::MessageRequest &r) {
            said_ << r.text;
            timeouts_ << r.timeoutSeconds;
            return answer_ ? answer_ : qx::defaultResult(r.buttons, r.defaultButton);
        });
    }
    // The window is destroyed first, while the handler, firm values and data root it works with
    // are still in place.
    void TearDown() override
    {
        w_.reset();
        qx::setMessageHandler(oldMessages_);
        MdlQuxorGenel::setFirmValues(nullptr);
        mdlQuxorDB::puDataRootSet(oldRoot_);
    }

    // The reference stays valid until the next open() or TearDown. On a second call the new window
    // is constructed before the assignment destroys the old one.
    FrmWQPdf &open(bool mail = false)
    {
        w_ = std::make_unique<FrmWQPdf>(nullptr, ModuleWindow::Module{});
        w_->gridVisible = true;
        w_->path = folder_;
        w_->pattern = QStringLiteral("*.pdf");
        w_->workingYear = 2024;
        w_->mailFromEmployer = mail;
        w_->FormCaption = QStringLiteral("SGK Onaylı Hizmet Listesi ve Tahakkuk İncele");
        w_->load();
        w_->show();
        // EXPECT is used because gtest's ASSERT macros need a function returning void.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w_.get()));
        return *w_;
    }
    QString rapor(const char *name) const { return root_.filePath(QStringLiteral("_data/_rapor/")) + QLatin1String(name); }
    // Files are the rows without children. Their tooltip holds the full file name, while the text
    // shows a shorter title such as "Dosya [1].pdf". The order is that of the tree from top to
    // bottom.
    QStringList listedFiles() const
    {
        QStringList out;
        for (QTreeWidgetItemIterator it(w_->list()); *it; ++it)
            if ((*it)->childCount() == 0)
                out << (*it)->toolTip(0);
        return out;
    }
    // The key is read as UTF-8 since the action names hold Turkish letters.
    void click(const char *key) { w_->chrome()->clickItem(w_->action(QString::fromUtf8(key))); }

    QTemporaryDir root_;
    QString oldRoot_, folder_;
    std::unique_ptr<FrmWQPdf> w_;
    QStringList said_;
    QList<int> timeouts_;
    int answer_ = 0;
    qx::MessageHandler oldMessages_;
};

TEST_F(PdfBrowserTest, ListsTheWorkingYearsFilesByTypeYearAndMonth)
{
    FrmWQPdf &w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("SGK Onaylı Hizmet Listesi ve Tahakkuk İncele"));
    EXPECT_EQ(w.listCaption(), QStringLiteral("(*.pdf) Dosyalar"));
    // The 2023 file matches "*.pdf" too, but the window starts with the working year filter on, so
    // two of the three well-named files remain.
    EXPECT_EQ(listedFiles(), (QStringList{QStringLiteral("HL_2024_03-Mart_[1].pdf"), QStringLiteral("TF_2024_03-Mart_[1].pdf")}));
    // Row 1 is the second type, after HL. The name TF_2024_03-Mart_[1].pdf is spread over four
    // levels: type, year, month and file.
    QTreeWidgetItem *tf = w.list()->topLevelItem(1);
    EXPECT_EQ(tf->text(0), QStringLiteral("Tahakkuk Fişi"));
    EXPECT_EQ(tf->child(0)->text(0), QStringLiteral("2024"));
    EXPECT_EQ(tf->child(0)->child(0)->text(0), QStringLiteral("03-Mart"));
    EXPECT_EQ(tf->child(0)->child(0)->child(0)->text(0), QStringLiteral("Dosya [1].pdf"));
    // The first file shows at once.
    EXPECT_EQ(w.viewer()->openFile(), folder_ + QStringLiteral("/HL_2024_03-Mart_[1].pdf"));
    EXPECT_EQ(w.paneCaption(), QStringLiteral("HL_2024_03-Mart_[1].pdf"));
    QDir().mkpath(QStringLiteral(QUXOR_BUILD_DIR "/screenshots"));
    // The view draws its pages in the background: wait until the page's text shows.
    (void)QTest::qWaitFor([&] {
        // Samples every third pixel both ways for a grey below 100, which white paper does not
        // give. The wait's result is dropped on purpose: after 3 seconds the screenshot is taken
        // anyway and the test goes on.
        const QImage img = w.viewer()->view()->viewport()->grab().toImage();
        for (int y = 0; y < img.height(); y += 3)
            for (int x = 0; x < img.width(); x += 3)
                if (qGray(img.pixel(x, y)) < 100)
                    return true;
        return false;
    }, 3000);
    w.grab().save(QStringLiteral(QUXOR_BUILD_DIR "/screenshots/FrmWQPdf.png"));

    // Unticking the filter brings the 2023 file back, three in all; rapor.pdf stays out because of
    // its name, not its year.
    click("Sadece_Çalışılan_Yıl");
    EXPECT_FALSE(w.action(QStringLiteral("Sadece_Çalışılan_Yıl"))->isChecked());
    EXPECT_EQ(listedFiles().size(), 3);
    EXPECT_TRUE(listedFiles().contains(QStringLiteral("TF_2023_12-Aralık_[1].pdf")));
    EXPECT_FALSE(listedFiles().contains(QStringLiteral("rapor.pdf")));
}

TEST_F(PdfBrowserTest, ArrowsMoveBetweenFilesAndAGroupRowShowsTheEmptyPlaceholder)
{
    FrmWQPdf &w = open();
    w.list()->setFocus();
    // The key is sent to the list, yet it must turn the viewer's page and leave the selected row
    // alone, or the Up below would start from another row.
    QTest::keyClick(w.list(), Qt::Key_PageDown);
    EXPECT_EQ(w.viewer()->currentPage(), 2) << "PageDown pages the viewer";
    // Up from the first file is its month's group row.
    QTest::keyClick(w.list(), Qt::Key_Up);
    EXPECT_EQ(w.list()->currentItem()->text(0), QStringLiteral("03-Mart"));
    EXPECT_EQ(w.viewer()->placeholderShown(), rapor("empty.pdf"));
    EXPECT_EQ(w.viewer()->openFile(), QString());
    EXPECT_EQ(w.paneCaption(), QString());
    // Five steps lead from the first month row to the other file: the HL file, the TF type, its
    // 2024, its 03-Mart, then the TF file. This needs the tree expanded, as Down skips collapsed
    // rows.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(w.list(), Qt::Key_Down);
    EXPECT_EQ(w.viewer()->openFile(), folder_ + QStringLiteral("/TF_2024_03-Mart_[1].pdf"));
}

TEST_F(PdfBrowserTest, DeleteAsksFirstAndAFileThatStaysIsNamed)
{
    FrmWQPdf &w = open();
    const QString hl = folder_ + QStringLiteral("/HL_2024_03-Mart_[1].pdf");
    // Refusing the question must leave both the disk and the list untouched.
    answer_ = qx::ResNo;
    click("Dosya_Sil");
    ASSERT_EQ(said_.value(0), QStringLiteral("Seçili dosya(lar) silinecek. Eminmisiniz?"));
    EXPECT_TRUE(QFile::exists(hl));
    EXPECT_EQ(listedFiles().size(), 2);

    // The file cannot be removed: it stays listed and is named.
    said_.clear();
    answer_ = qx::ResYes;
    // The replaced deleteFile reports failure without touching the disk. said_ then holds the
    // question at 0 and the failure, with the file's name, at 1.
    w.deleteFile = [](const QString &) { return false; };
    click("Dosya_Sil");
    EXPECT_EQ(said_.value(1), QStringLiteral("Dosya silinemedi: HL_2024_03-Mart_[1].pdf"));
    EXPECT_EQ(listedFiles().size(), 2);

    said_.clear();
    // An empty deleteFile gives the window its own deletion back, so the file really leaves the
    // disk below.
    w.deleteFile = nullptr;
    // The Delete key takes the same path as the command, with one question. The remaining file is
    // then shown without a further click.
    QTest::keyClick(w.list(), Qt::Key_Delete);
    EXPECT_EQ(said_, QStringList{QStringLiteral("Seçili dosya(lar) silinecek. Eminmisiniz?")});
    EXPECT_FALSE(QFile::exists(hl));
    EXPECT_EQ(listedFiles(), QStringList{QStringLiteral("TF_2024_03-Mart_[1].pdf")});
    EXPECT_EQ(w.viewer()->openFile(), folder_ + QStringLiteral("/TF_2024_03-Mart_[1].pdf"));

    // With the last file gone the command is disabled and the viewer falls back to the empty
    // placeholder.
    click("Dosya_Sil");
    EXPECT_TRUE(listedFiles().isEmpty());
    EXPECT_FALSE(w.action(QStringLiteral("Dosya_Sil"))->isEnabled());
    EXPECT_EQ(w.viewer()->placeholderShown(), rapor("empty.pdf"));
}

TEST_F(PdfBrowserTest, AFileNamedWithAWildcardIsDeletedAloneNotAsAPattern)
{
    // Where brackets are literal and ? stands for one character, this name read as a pattern also
    // matches HL_2024_03-Mart_[1].pdf. That neighbour shows whether the name was used as a plain
    // path.
    const QString odd = folder_ + QStringLiteral("/HL_2024_03-Mart_[?].pdf");
    ASSERT_TRUE(pdftest::writePages(odd, 1));
    FrmWQPdf &w = open();
    bool found = false;
    for (QTreeWidgetItemIterator it(w.list()); *it; ++it)
        if ((*it)->toolTip(0) == QStringLiteral("HL_2024_03-Mart_[?].pdf")) {
            w.list()->setCurrentItem(*it);
            found = true;
        }
    ASSERT_TRUE(found) << listedFiles().join(u' ').toStdString();
    answer_ = qx::ResYes;
    click("Dosya_Sil");
    EXPECT_FALSE(QFile::exists(odd));
    EXPECT_TRUE(QFile::exists(folder_ + QStringLiteral("/HL_2024_03-Mart_[1].pdf"))) << "a pattern would have taken it too";
}

TEST_F(PdfBrowserTest, TheZoomOfAClosedWindowIsTheNextWindowsAndAMissingFolderListsNothing)
{
    // 150 percent of the base 72 is 108, the value the second window must start with. The first
    // one is closed before open() builds the next.
    open().viewer()->setManuelZoom(150);
    w_->close();
    // A folder that does not exist must act like an empty one: no rows, no delete and the empty
    // placeholder.
    folder_ = root_.filePath(QStringLiteral("YOK_pdf"));
    FrmWQPdf &w = open();
    EXPECT_FLOAT_EQ(w.viewer()->currentDpi(), 108);
    EXPECT_TRUE(listedFiles().isEmpty());
    EXPECT_FALSE(w.action(QStringLiteral("Dosya_Sil"))->isEnabled());
    EXPECT_EQ(w.viewer()->placeholderShown(), rapor("empty.pdf"));
}

TEST_F(PdfBrowserTest, MailTakesTheEmployersSettingsOrIsRefusedWithoutThem)
{
    // The firm values start empty but are shared with the window's side, so what is added later is
    // seen without opening the window again.
    auto firm = std::make_shared<MdlQuxorGenel::FirmValues>();
    MdlQuxorGenel::setFirmValues(firm);
    FrmWQPdf &w = open(true);
    QTreeWidgetItemIterator it(w.list());
    while (*it && (*it)->toolTip(0) != QStringLiteral("TF_2024_03-Mart_[1].pdf"))
        ++it;
    ASSERT_TRUE(*it);
    w.list()->setCurrentItem(*it);
    bool sent = false;
    // Directly connected slots run in the order of connection and share one cancel flag. This one
    // therefore reads the window's decision first, then sets the flag so that no mail goes out in
    // either half.
    QObject::connect(w.viewer(), &pdfwiever::commandBefore, &w, [&](int, bool *cancel) {
        // Ours runs after the window's: stop the sending after the settings are in.
        sent = !*cancel;
        *cancel = true;
    });
    w.viewer()->execute(pdfwiever::CmdMail);
    EXPECT_FALSE(sent);
    EXPECT_EQ(said_, QStringList{QStringLiteral("e-posta ve sunucu bilgilerini kontrol edin.")});
    EXPECT_EQ(timeouts_.value(0), 2);

    // The password is stored as gs_xxx_sifreYaz returns it, and the viewer must end up with the
    // plain text again.
    for (const auto &[k, v] : {std::pair{"mail server", QVariant(QStringLiteral("127.0.0.1"))},
                               {"mail port", QVariant(587)}, {"mail user", QVariant(QStringLiteral("bordro"))},
                               {"mail password", QVariant(MdlQuxorGenel::gs_xxx_sifreYaz(QStringLiteral("gizli")))},
                               {"mail from", QVariant(QStringLiteral("ofis@ornek.com.tr"))},
                               {"e-posta", QVariant(QStringLiteral("isveren@ornek.com.tr"))}})
        firm->Add(QString::fromUtf8(k), v);
    said_.clear();
    w.viewer()->execute(pdfwiever::CmdMail);
    EXPECT_TRUE(sent);
    EXPECT_TRUE(said_.isEmpty()) << said_.join(u'\n').toStdString();
    // The attachment name is built from the selected row: the type in capitals with Turkish
    // letters made plain, then year and month number, so "03-Mart" gives 03.
    EXPECT_EQ(w.viewer()->designValue(QStringLiteral("mailAttachName")), QStringLiteral("TAHAKKUK FISI (2024/03)"));
    EXPECT_EQ(w.viewer()->designValue(QStringLiteral("mailComeAdr")), QStringLiteral("isveren@ornek.com.tr"));
    EXPECT_EQ(w.viewer()->designValue(QStringLiteral("mailText")), QStringLiteral("Dosya [1].pdf"));
    EXPECT_EQ(w.viewer()->mailPassword(), QStringLiteral("gizli"));
}

TEST_F(PdfBrowserTest, SingleFileModeShowsTheGivenFileWithoutAList)
{
    // Built without open() because gridVisible, path and pattern must stay unset here; previewFile
    // alone selects this mode, and list() is then null.
    w_ = std::make_unique<FrmWQPdf>(nullptr, ModuleWindow::Module{});
    w_->previewFile = folder_ + QStringLiteral("/rapor.pdf");
    w_->load();
    EXPECT_EQ(w_->list(), nullptr);
    EXPECT_EQ(w_->windowTitle(), QStringLiteral("Ön İzleme"));
    EXPECT_EQ(w_->viewer()->openFile(), w_->previewFile);
    EXPECT_FALSE(w_->viewer()->command(pdfwiever::CmdMail)->isVisible()) << "no mail without the employer's settings";
}

}  // namespace
