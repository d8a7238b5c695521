// The player on Qt WebEngine against the fake e-declaration site: every
// macro command it plays, through the web-macro control.

#include "testing/fakes/FakeEBeyanSite.h"
#include "ui/web/CtlWebMcrsNet.h"
#include "ui/web/WebEngineMacroPlayer.h"

#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWebEngineWidgets/QWebEngineView>

namespace {

using quxor::testing::FakeEBeyanSite;

TEST(WebMacroPlayerLines, LinesSplitIntoCommandAndDecodedParameters)
{
    WebEngineMacroPlayer::Line l;
    ASSERT_TRUE(WebEngineMacroPlayer::parseLine(
        QStringLiteral("TAG POS=1 TYPE=INPUT:FILE FORM=NAME:NoFormName ATTR=NAME:paket CONTENT=/tmp/a<SP>b.pkt"), &l));
    EXPECT_EQ(l.command, QStringLiteral("TAG"));
    EXPECT_EQ(l.param(QStringLiteral("type")), QStringLiteral("INPUT:FILE"));
    EXPECT_EQ(l.param(QStringLiteral("FORM")), QStringLiteral("NAME:NoFormName"));
    EXPECT_EQ(l.param(QStringLiteral("CONTENT")), QStringLiteral("/tmp/a b.pkt"));
    ASSERT_TRUE(WebEngineMacroPlayer::parseLine(QStringLiteral("URL GOTO=http://h/duyurular.html?v=20110425"), &l));
    EXPECT_EQ(l.param(QStringLiteral("GOTO")), QStringLiteral("http://h/duyurular.html?v=20110425"));
    ASSERT_TRUE(WebEngineMacroPlayer::parseLine(QStringLiteral("SET !TIMEOUT_MACRO 1"), &l));
    EXPECT_EQ(l.words, (QStringList{QStringLiteral("!TIMEOUT_MACRO"), QStringLiteral("1")}));
    ASSERT_TRUE(WebEngineMacroPlayer::parseLine(QStringLiteral("TAG TYPE=A ATTR=\"TXT:two words\""), &l));
    EXPECT_EQ(l.param(QStringLiteral("ATTR")), QStringLiteral("TXT:two words"));
    EXPECT_FALSE(WebEngineMacroPlayer::parseLine(QStringLiteral("  ' a comment"), &l));
    EXPECT_FALSE(WebEngineMacroPlayer::parseLine(QStringLiteral("   "), &l));
    EXPECT_EQ(WebEngineMacroPlayer::decodeValue(QStringLiteral("a<BR><LF>b<SP>c")), QStringLiteral("a\nb c"));
}

TEST(WebMacroPlayer, EveryCommandPlaysOnTheFakeSite)
{
    FakeEBeyanSite site(QStringLiteral("SM001"), QStringLiteral("parola 1"), QStringLiteral("sifre2"));
    ASSERT_TRUE(site.start());
    const QString home = site.home();
    QWidget w;
    w.resize(800, 600);
    auto *ctl = new CtlWebMcrsNet(&w);
    ctl->setGeometry(0, 0, 800, 600);
    ctl->ReadProperties({});
    w.show();
    auto *player = dynamic_cast<WebEngineMacroPlayer *>(ctl->player());
    ASSERT_TRUE(player);
    ASSERT_EQ(ctl->tabCount(), 1);

    // URL, a click that opens a window, the tab commands.
    ASSERT_EQ(ctl->doRun(QStringLiteral("URL GOTO=") + home + QStringLiteral("\r\nTAG POS=1 TYPE=IMG ATTR=ALT:Giriş\r\n"
                                                                             "TAB T=2\r\nTAB CLOSEALLOTHERS\r\nTAB T=1")),
              1)
        << ctl->getLastError().toStdString();
    EXPECT_EQ(ctl->tabCount(), 1);
    EXPECT_TRUE(player->view(1)->url().path().endsWith(QLatin1String("/giris.html")));
    EXPECT_EQ(ctl->tabNew(), 1);
    EXPECT_EQ(ctl->tabCount(), 2);
    EXPECT_EQ(ctl->tabClose(), 1) << "closes the current tab, the login page's";
    EXPECT_EQ(ctl->tabCount(), 1);
    EXPECT_EQ(ctl->doRun(QStringLiteral("URL GOTO=") + home + QStringLiteral("giris.html")), 1);

    // Filling fields of a form without a name and pressing its image button.
    const QString login = CtlWebMcrsNet::setVariables(
        QStringLiteral("TAG POS=1 TYPE=INPUT:TEXT FORM=NAME:NoFormName ATTR=ID:username CONTENT={{Var1}}\r\n"
                       "TAG POS=1 TYPE=INPUT:PASSWORD FORM=NAME:NoFormName ATTR=ID:password2 CONTENT={{Var2}}\r\n"
                       "TAG POS=1 TYPE=INPUT:PASSWORD FORM=NAME:NoFormName ATTR=ID:password1 CONTENT={{Var3}}\r\n"
                       "TAG POS=1 TYPE=INPUT:IMAGE FORM=ID:loginForm ATTR=SRC:")
            + home + QStringLiteral("images/gt1.jpg"),
        QStringList{QStringLiteral("{{Var1}}"), QStringLiteral("SM001"), QStringLiteral("{{Var2}}"),
                    QStringLiteral("parola 1"), QStringLiteral("{{Var3}}"), QStringLiteral("sifre2")});
    ASSERT_EQ(ctl->doRun(login), 1) << ctl->getLastError().toStdString();
    ASSERT_EQ(site.logins().size(), 1);
    EXPECT_TRUE(site.logins().first().accepted) << site.logins().first().password.toStdString();
    EXPECT_TRUE(site.loggedIn());

    // Extracts: found, not found, and the markup.
    EXPECT_EQ(ctl->extractProcess(QStringLiteral("TAG POS=1 TYPE=B ATTR=TXT:Güvenli<SP>Çıkış"), QStringLiteral("TXT")),
              QStringLiteral("Güvenli Çıkış"));
    EXPECT_EQ(ctl->extractProcess(QStringLiteral("SET !TIMEOUT_STEP 0\r\nTAG POS=1 TYPE=B ATTR=TXT:Yok"), QStringLiteral("TXT")),
              QStringLiteral("#EANF#"));
    EXPECT_EQ(ctl->doRun(QStringLiteral("SET !TIMEOUT_STEP 0\r\nTAG POS=1 TYPE=B ATTR=TXT:Yok")),
              WebEngineMacroPlayer::ErrElementNotFound);

    // A frame, a file field and a button; the check button and the link.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("SM001 paket.pkt"));
    QByteArray bytes("PK\x03\x04 beyanname \x00\xff\r\n", 20);
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    ASSERT_EQ(ctl->doRun(QStringLiteral("TAG POS=1 TYPE=SPAN ATTR=TXT:Paket<SP>Gönder")), 1);
    ASSERT_EQ(ctl->doRun(CtlWebMcrsNet::setVariables(
                  QStringLiteral("FRAME F=1\r\nTAG POS=1 TYPE=INPUT:FILE FORM=NAME:NoFormName ATTR=NAME:paket CONTENT={{Var1}}\r\n"
                                 "TAG POS=1 TYPE=INPUT:BUTTON FORM=NAME:NoFormName ATTR=NAME:gonderButton\r\nWAIT SECONDS=1"),
                  QStringList{QStringLiteral("{{Var1}}"), file})),
              1)
        << ctl->getLastError().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !site.uploads().isEmpty(); }, 5000));
    EXPECT_EQ(site.uploads().first().fieldName, QStringLiteral("paket"));
    EXPECT_EQ(site.uploads().first().fileName, QStringLiteral("SM001 paket.pkt"));
    EXPECT_EQ(site.uploads().first().bytes, bytes);
    EXPECT_EQ(ctl->doRun(QStringLiteral("FRAME F=1\r\nTAG POS=1 TYPE=INPUT:BUTTON ATTR=VALUE:Kontrol<SP>Et")), 1)
        << ctl->getLastError().toStdString();
    EXPECT_EQ(ctl->doRun(QStringLiteral("TAG POS=1 TYPE=A ATTR=TXT:buraya")), 1) << ctl->getLastError().toStdString();
    EXPECT_EQ(site.checksPressed(), 1);
    EXPECT_EQ(site.visited().last(), QStringLiteral("/sonuc.html"));

    // Failures: a missing frame, a missing file, an unknown command.
    EXPECT_EQ(ctl->doRun(QStringLiteral("SET !TIMEOUT_STEP 0\r\nFRAME F=4")), WebEngineMacroPlayer::ErrFrameNotFound);
    EXPECT_EQ(ctl->doRun(QStringLiteral("TAG POS=1 TYPE=INPUT:FILE ATTR=NAME:paket CONTENT=/yok/paket.pkt")),
              WebEngineMacroPlayer::ErrFileNotFound);
    EXPECT_EQ(ctl->doRun(QStringLiteral("ZOOM 2")), WebEngineMacroPlayer::ErrUnknownCommand);

    // WAIT waits; CLEAR forgets the session cookie.
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(ctl->doRun(QStringLiteral("WAIT SECONDS=1")), 1);
    EXPECT_GE(clock.elapsed(), 1000);
    EXPECT_EQ(ctl->doClear(), 1);
    QTest::qWait(300);
    ASSERT_EQ(ctl->doRun(QStringLiteral("URL GOTO=") + home + QStringLiteral("anasayfa.html")), 1);
    EXPECT_EQ(ctl->extractProcess(QStringLiteral("SET !TIMEOUT_STEP 0\r\nTAG POS=1 TYPE=B ATTR=TXT:Güvenli<SP>Çıkış"),
                                  QStringLiteral("TXT")),
              QStringLiteral("#EANF#"));
}

}  // namespace
