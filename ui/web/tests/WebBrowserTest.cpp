#include "ui/forms/MdlWQForm.h"
#include "ui/web/CtlWebBrowser.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWebEngineWidgets/QWebEngineView>
#include <QtWidgets/QApplication>

namespace {

const char *kPage = "<html><body style='margin:0;background:#eef'>"
                    "<div id='d' style='position:absolute;left:40px;top:30px;width:200px;height:100px;background:#88c'>"
                    "Mükellef notları</div></body></html>";

bool loadPage(CtlWebBrowser &b)
{
    QSignalSpy done(&b, &CtlWebBrowser::DocumentComplete);
    b.webObject()->setHtml(QString::fromUtf8(kPage), QUrl(QStringLiteral("http://127.0.0.1/")));
    return done.wait(20000);
}

TEST(WebBrowser, PagePressesReachTheWindowInItsCoordinates)
{
    QWidget w;
    w.resize(500, 300);
    auto *b = new CtlWebBrowser(&w);
    b->setGeometry(20, 10, 400, 250);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_TRUE(loadPage(*b)) << "the page never completed";
    ASSERT_TRUE(QTest::qWaitFor([b] { return b->webObject()->focusProxy() != nullptr; }, 5000)) << "the page never took a focus surface";
    QSignalSpy downs(b, &CtlWebBrowser::MouseDown);
    QWidget *surface = b->webObject()->focusProxy();
    ASSERT_TRUE(surface);
    QTest::mousePress(surface, Qt::RightButton, {}, QPoint(50, 40));
    ASSERT_EQ(downs.count(), 1);
    const QPoint inControl = b->webObject()->mapTo(b, QPoint(50, 40));
    EXPECT_EQ(downs.at(0).at(0).toInt(), 2);
    EXPECT_EQ(downs.at(0).at(1).toInt(), (20 + inControl.x()) * 15);
    EXPECT_EQ(downs.at(0).at(2).toInt(), (10 + inControl.y()) * 15);

    b->setMouseEvent(false);
    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(60, 40));
    EXPECT_EQ(downs.count(), 1) << "with mouseEvent off nothing is reported";
    QTest::qWait(200);
    QDir().mkpath(QStringLiteral(QUXOR_BUILD_DIR "/screenshots"));
    w.grab().save(QStringLiteral(QUXOR_BUILD_DIR "/screenshots/CtlWebBrowser.png"));
}

TEST(WebBrowser, PageScriptsReachTheMessageBox)
{
    MdlWQForm::ScriptedMsgBox box;
    CtlWebBrowser b;
    b.resize(300, 200);
    b.show();
    ASSERT_TRUE(loadPage(b));
    b.wqMessage(QStringLiteral("Beyanname gönderilemedi"));
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.calls().first().icons, 48);
    EXPECT_EQ(box.calls().first().type, 0);
    EXPECT_EQ(box.calls().first().content, QStringLiteral("Beyanname gönderilemedi"));

    EXPECT_TRUE(b.WriteProperties().isEmpty());
    CtlWebBrowser r;
    r.ReadProperties({{QStringLiteral("enabled"), false}, {QStringLiteral("mouseEvent"), false}});
    EXPECT_FALSE(r.enabled());
    EXPECT_FALSE(r.mouseEvent());
}

}  // namespace
