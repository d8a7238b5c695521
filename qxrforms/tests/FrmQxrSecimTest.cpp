/*
 * Drives the selection window in its two forms, a list of files picked by pattern and a web page,
 * and checks what it hands back. The window runs modally, so a test first registers a step with
 * whenVisible, then calls exec() or the MdlQuxorGenel function that opens it, and reads the result
 * after the step has closed it. Tests that go through MdlQuxorGenel call FrmQxrSecim::bind()
 * first, which connects those functions to the window; the fixture removes the handlers
 * afterwards. The web tests serve their pages from a local fake server whose address is written
 * into the settings before the window opens.
 */
#include "qxrforms/FrmQxrSecim.h"
#include "qxrforms/tests/QxrFormsTestSupport.h"

#include "common/formats/FormatsSettings.h"
#include "common/services/MdlQuxorGenel_GridMenuHelpers.h"
#include "common/services/MdlQuxorGenel_Utilities.h"
#include "testing/fakes/FakeHttpService.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"
#include "ui/grid/tests/GridTestSupport.h"
#include "ui/web/CtlWebBrowser.h"

#include <QtCore/QFile>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWebEngineCore/QWebEnginePage>
#include <QtWebEngineWidgets/QWebEngineView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>

using qxrformstest::LedgerRootTest;
using qxrformstest::whenVisible;

namespace {

class SelectionListTest : public LedgerRootTest
{
protected:
    void SetUp() override
    {
        LedgerRootTest::SetUp();
        MdlWQForm::bindMessageSeam();
    }
    // The two handlers are global to MdlQuxorGenel, so a bind() made by one test would otherwise
    // still answer in the next. They go before the base class takes down its data root.
    void TearDown() override
    {
        MdlQuxorGenel::setTemplateChoiceHandler({});
        MdlQuxorGenel::setAddressPageHandler({});
        LedgerRootTest::TearDown();
    }
    // Creates an empty file, with its parent folders where needed, as for "eski/borcalacak_2.FR3".
    // Empty is enough because the list works from file names.
    void touch(const QString &file)
    {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    static QStringList rows(FrmQxrSecim &w)
    {
        QStringList out;
        // Wrapper rows count from 1, so the last row is rowCount() itself and an empty list gives
        // no pass at all.
        for (int r = 1; r <= w.wrapper()->rowCount(); ++r)
            out << w.wrapper()->valueRC(r, QStringLiteral("Adı")).toString();
        return out;
    }
    static void key(FrmQxrSecim *w, Qt::Key k) { QTest::keyClick(w->grid()->tableView(), k); }
};

TEST_F(SelectionListTest, FileListFoldsNamesAtTheFirstDotAndTakesSubFolders)
{
    const QString folder = path(QStringLiteral("sablon")) + QLatin1Char('/');
    touch(folder + QStringLiteral("BorcAlacak.fr3"));
    // Cut at the first dot, this name also becomes "BorcAlacak", so two rows with the same text
    // are expected. Folding shortens the text but does not merge files.
    touch(folder + QStringLiteral("BorcAlacak.DMX.fr3"));
    touch(folder + QStringLiteral("eski/borcalacak_2.FR3"));
    touch(folder + QStringLiteral("Mizan.fr3"));
    // Fits *BORC* but not the .fr3 ending, while Mizan.fr3 fails the other way round. The
    // upper-case .FR3 in the sub-folder does match, so the pattern ignores case.
    touch(folder + QStringLiteral("BorcAlacak.txt"));

    FrmQxrSecim w;
    w.setFormTip(FrmQxrSecim::FileList);
    w.setFilePath(folder);
    w.setPattern(QStringLiteral("*BORC*.fr3"));
    w.setTitle(QStringLiteral("Rapor seçimi"));
    whenVisible<FrmQxrSecim>([&](FrmQxrSecim *s) {
        EXPECT_EQ(s->chrome()->caption(), QStringLiteral("Rapor seçimi"));
        EXPECT_EQ(rows(*s), (QStringList{"BorcAlacak", "BorcAlacak", "borcalacak_2"}));
        EXPECT_TRUE(s->CmdTamam()->isEnabled());
        EXPECT_FALSE(s->browser());
        EXPECT_TRUE(s->chrome()->SBarVisible());
        EXPECT_FALSE(s->chrome()->ButtonMenu());
        qxrformstest::shot(s, QStringLiteral("secim"));
        // The list opens on its first row; two steps down reach row 3, "borcalacak_2", and Enter
        // accepts it. That name occurs once, so the result shows which row was taken.
        key(s, Qt::Key_Down);
        key(s, Qt::Key_Down);
        key(s, Qt::Key_Return);
    });
    w.exec();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.Sonuc(), QStringLiteral("borcalacak_2"));
}

TEST_F(SelectionListTest, EmptyFolderDisablesTamamAndEveryCloseGivesNothing)
{
    const QString empty = path(QStringLiteral("bos"));
    QDir().mkpath(empty);
    struct Case {
        const char *how;
        std::function<void(FrmQxrSecim *)> close;
    };
    const Case cases[] = {
        {"Esc", [](FrmQxrSecim *s) { key(s, Qt::Key_Escape); }},
        {"Vazgeç", [](FrmQxrSecim *s) { QTest::mouseClick(s->CmdVazgec(), Qt::LeftButton); }},
        {"Enter on nothing, then Esc",
         [](FrmQxrSecim *s) {
             key(s, Qt::Key_Return);
             // A close set off by Enter might be carried out later by the event loop. The short
             // wait gives it the chance to happen before the window is checked for still being
             // open.
             QTest::qWait(20);
             EXPECT_TRUE(s->isVisible());
             key(s, Qt::Key_Escape);
         }},
        {"close button", [](FrmQxrSecim *s) { emit s->chrome()->CloseClick(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        // A new window for each case keeps the result of one way of closing from being read as the
        // result of the next.
        FrmQxrSecim w;
        w.setFilePath(empty);
        w.setPattern(QStringLiteral("*.rpr"));
        whenVisible<FrmQxrSecim>([&](FrmQxrSecim *s) {
            EXPECT_EQ(s->wrapper()->rowCount(), 0);
            EXPECT_FALSE(s->CmdTamam()->isEnabled());
            // No title was set in this test, so the caption shows the window's own default.
            EXPECT_EQ(s->chrome()->caption(), QStringLiteral("........... Seçiniz"));
            c.close(s);
        });
        w.exec();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.Sonuc(), QString());
    }
}

// The program binds the window at the module's start: a report with two
// matching templates asks with it, and its choice names the template.
TEST_F(SelectionListTest, ReportTemplateChoiceOfTheProgramOpensTheList)
{
    FrmQxrSecim::bind();
    const QString folder = MdlQuxorGenel::reportFolder(false);
    // With an empty folder name the files below would be created relative to the working
    // directory, so the test stops here.
    ASSERT_FALSE(folder.isEmpty());
    touch(folder + QStringLiteral("Deneme1.fr3"));
    touch(folder + QStringLiteral("Deneme2.fr3"));
    whenVisible<FrmQxrSecim>([&](FrmQxrSecim *s) {
        EXPECT_EQ(s->chrome()->caption(), QStringLiteral("Rapor seçimi"));
        EXPECT_EQ(rows(*s), (QStringList{"Deneme1", "Deneme2"}));
        QTableView *view = s->grid()->tableView();
        // visualRect gives viewport coordinates, which is why the clicks go to the viewport and
        // not to the view. Row 2 is taken so that the result differs from the row the list starts
        // on.
        const QPoint at = view->visualRect(gridtest::cellIndex(*s->grid(), 2, QStringLiteral("Adı"))).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    });
    // This call returns the full path with its extension, while gf_str_SelectFile below returns
    // the folded name "Deneme1" for a file of the same folder.
    EXPECT_EQ(MdlQuxorGenel::gf_str_SelectRprtFile(QStringLiteral("Deneme*.fr3"), QStringLiteral("Rapor seçimi")),
              folder + QStringLiteral("Deneme2.fr3"));

    whenVisible<FrmQxrSecim>([&](FrmQxrSecim *s) { QTest::mouseClick(s->CmdTamam(), Qt::LeftButton); });
    EXPECT_EQ(MdlQuxorGenel::gf_str_SelectFile(folder, QStringLiteral("deneme1*"), QStringLiteral("Seçiniz")),
              QStringLiteral("Deneme1"));
}

TEST_F(SelectionListTest, AddressPageLoadsFromTheServerAndEnterChoosesNothing)
{
    quxor::testing::FakeHttpService web;
    ASSERT_TRUE(web.start());
    web.route("GET", "/adres",
              quxor::testing::FakeReply::html(
                  QStringLiteral("<html><head><title>Adres Sorgu</title></head><body><h3>Adres bilgisi sorgulama</h3>"
                                 "<input id='tc' autofocus></body></html>")
                      .toUtf8()));
    qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("AdresDogrulama"), web.baseUrl() + "/adres");
    FrmQxrSecim::bind();
    // The checks sit inside the step, which would silently not run if no window opened. The flag
    // turns that case into a failure.
    bool shown = false;
    whenVisible<FrmQxrSecim>([&](FrmQxrSecim *s) {
        shown = true;
        EXPECT_EQ(s->chrome()->caption(), QStringLiteral("Adres Bilgileri"));
        ASSERT_TRUE(s->browser());
        EXPECT_FALSE(s->grid()->isVisible());
        EXPECT_FALSE(s->CmdTamam()->isVisible());
        QWebEngineView *view = s->browser()->webObject();
        // The page loads asynchronously in the web engine, so its title is polled for up to 20
        // seconds. Once it matches, the served page has arrived.
        EXPECT_TRUE(QTest::qWaitFor([view] { return view->title() == QLatin1String("Adres Sorgu"); }, 20000));
        EXPECT_EQ(view->url().path(), QStringLiteral("/adres"));
        QTest::keyClick(s, Qt::Key_Return);
        QTest::qWait(50);
        EXPECT_TRUE(s->isVisible()) << "Enter on the page chooses nothing";
        qxrformstest::shot(s, QStringLiteral("secim_web"));
        emit s->chrome()->CloseClick();
    });
    MdlQuxorGenel::WEBAdress();
    EXPECT_TRUE(shown);
    // A browser may ask for more than the page, such as an icon, so the count is a lower bound.
    EXPECT_GE(web.requestCount(), 1);
}

TEST_F(SelectionListTest, WebPageWithoutAddressOpensTheHomeSetting)
{
    quxor::testing::FakeHttpService web;
    ASSERT_TRUE(web.start());
    web.route("GET", "/", quxor::testing::FakeReply::html("<html><head><title>QUXOR</title></head></html>"));
    qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("MakerSite"), web.baseUrl() + "/");
    // No file path is set on this window, which is what makes the page form fall back to the
    // MakerSite setting written above.
    FrmQxrSecim w;
    w.setFormTip(FrmQxrSecim::WebPage);
    w.setTitle(QStringLiteral("Web"));
    whenVisible<FrmQxrSecim>([&](FrmQxrSecim *s) {
        QWebEngineView *view = s->browser()->webObject();
        EXPECT_TRUE(QTest::qWaitFor([view] { return view->title() == QLatin1String("QUXOR"); }, 20000));
        QTest::keyClick(s, Qt::Key_Escape);
    });
    w.exec();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.Sonuc(), QString());
}

}  // namespace
