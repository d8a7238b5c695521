// The web-macro control against a player that only records what it is
// given: the exact macro texts, the checkers, the check command and the
// busy guard.

#include "ui/web/CtlWebMcrsNet.h"
#include "ui/web/WebMacroPlayer.h"

#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtTest/QSignalSpy>
#include <functional>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

class RecordingPlayer : public WebMacroPlayer
{
public:
    QStringList played;
    QStringList calls;
    // Answers a play: its result; may set the extracts of the play.
    std::function<long(const QString &)> onPlay;
    QStringList extracts;
    QString error = QStringLiteral("öğe yok");
    long tabs = 1;

    void initialise() override { calls << QStringLiteral("initialise"); }
    long play(const QString &macro) override
    {
        played << macro;
        extracts.clear();
        return onPlay ? onPlay(macro) : 1;
    }
    QString lastError() const override { return error; }
    QString lastExtract() const override { return extracts.isEmpty() ? QStringLiteral("NODATA") : extracts.join(QStringLiteral("[EXTRACT]")); }
    int extractCount() const override { return int(extracts.size()); }
    QString extract(int n, bool *ok) const override
    {
        *ok = n >= 1 && n <= extracts.size();
        return *ok ? extracts.at(n - 1) : QString();
    }
    long currentTab() const override { return 1; }
    long tabCount() const override { return tabs; }
    QString currentTabCaption() const override { return QStringLiteral("Duyurular"); }
    void stop() override { calls << QStringLiteral("stop"); }
    void close() override {}
    void showAddressBar(bool on) override { calls << QStringLiteral("addressBar %1").arg(on); }
    void showStatusText(bool on) override { calls << QStringLiteral("statusText %1").arg(on); }
    void showBrowser(bool on) override { calls << QStringLiteral("browser %1").arg(on); }
    void enable(bool on) override { calls << QStringLiteral("enable %1").arg(on); }
    void setAddressBarText(const QString &t) override { calls << QStringLiteral("addressText ") + t; }
    QWidget *hostWidget() override { return nullptr; }
};

void pump(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

class WebMacroControl : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CtlWebMcrsNet::setPlayerFactory([this](QWidget *) {
            player = new RecordingPlayer;
            return player;
        });
        ctl.ReadProperties({});
        ASSERT_TRUE(player);
        player->played.clear();
        player->calls.clear();
    }
    void TearDown() override { CtlWebMcrsNet::setPlayerFactory(nullptr); }

    QString service(const QString &body) const
    {
        return QStringLiteral("CODE:SET !MARKOBJECT NO") + kCrLf + body + kCrLf + QStringLiteral("SET !TIMEOUT_MACRO 1");
    }

    RecordingPlayer *player = nullptr;
    CtlWebMcrsNet ctl;
};

TEST(WebMacroCreation, RunTimeCreationBringsThePlayerToOneClearedTabAndPassesItsLook)
{
    RecordingPlayer *p = nullptr;
    CtlWebMcrsNet::setPlayerFactory([&p](QWidget *) { return p = new RecordingPlayer; });
    CtlWebMcrsNet design;
    design.ReadProperties({}, true);
    EXPECT_EQ(design.player(), nullptr) << "the designer holds no player";

    CtlWebMcrsNet ctl;
    ctl.ReadProperties({{QStringLiteral("addressBarText"), QStringLiteral("  https://site/  ")},
                        {QStringLiteral("addressBarVisible"), false},
                        {QStringLiteral("speed"), 1},
                        {QStringLiteral("checkerInterval"), 9000}});
    CtlWebMcrsNet::setPlayerFactory(nullptr);
    ASSERT_TRUE(p);
    const QString tail = kCrLf + QStringLiteral("SET !TIMEOUT_MACRO 1");
    EXPECT_EQ(p->played, (QStringList{QStringLiteral("CODE:SET !MARKOBJECT NO\r\nTAB T=1") + tail,
                                      QStringLiteral("CODE:SET !MARKOBJECT NO\r\nTAB CLOSEALLOTHERS") + tail,
                                      QStringLiteral("CODE:SET !MARKOBJECT NO\r\nCLEAR") + tail}));
    EXPECT_EQ(p->calls, (QStringList{QStringLiteral("initialise"), QStringLiteral("addressText https://site/"),
                                     QStringLiteral("addressBar 0"), QStringLiteral("browser 1"),
                                     QStringLiteral("statusText 1"), QStringLiteral("enable 1")}));
    EXPECT_EQ(ctl.speed(), 1);
    EXPECT_EQ(ctl.checkerInterval(), 9000);
    EXPECT_FALSE(ctl.checkerTimerActive()) << "no checker yet";
}

struct BuildCase {
    const char *name;
    std::function<void(CtlWebMcrsNet &)> setup;
    const char *command;
    const char *expected;  // lines joined by "|", each played line ends with CR LF
};

TEST_F(WebMacroControl, DoRunPlaysTheInlineMacroItBuilds)
{
    const BuildCase cases[] = {
        {"defaults", {}, "URL GOTO=https://site/",
         "CODE:SET !X_PERM_NEW_WINDOW_BEHAVIOR TABS_CONNECTED|SET !TIMEOUT_PAGE 30|SET !MARKOBJECT NO|"
         "SET !WAITPAGECOMPLETE NO|SET !REPLAYSPEED FAST|URL GOTO=https://site/"},
        {"own replay speed keeps the other lines", {}, "SET !REPLAYSPEED SLOW\r\nTAB T=1",
         "CODE:SET !X_PERM_NEW_WINDOW_BEHAVIOR TABS_CONNECTED|SET !TIMEOUT_PAGE 30|SET !MARKOBJECT NO|"
         "SET !WAITPAGECOMPLETE NO|SET !REPLAYSPEED SLOW|TAB T=1"},
        {"lower-case code: gives one prefix", {}, "code:TAB T=1",
         "CODE:SET !X_PERM_NEW_WINDOW_BEHAVIOR TABS_CONNECTED|SET !TIMEOUT_PAGE 30|SET !MARKOBJECT NO|"
         "SET !WAITPAGECOMPLETE NO|SET !REPLAYSPEED FAST|TAB T=1"},
        {"every setting",
         [](CtlWebMcrsNet &c) {
             c.setNewWindowBehavior(0);
             c.setTimeOut(12);
             c.setTimeoutMacro(40);
             c.setTimeOutStep(3);
             c.setPointer(true);
             c.setWaitPageComplete(true);
             c.setCloseAllOthers(true);
             c.setSpeed(1);
         },
         "TAG POS=1 TYPE=A ATTR=TXT:buraya",
         "CODE:SET !X_PERM_NEW_WINDOW_BEHAVIOR TABS|SET !TIMEOUT_PAGE 12|SET !TIMEOUT_MACRO 40|SET !TIMEOUT_STEP 3|"
         "SET !MARKOBJECT YES|SET !WAITPAGECOMPLETE YES|TAB CLOSEALLOTHERS|SET !REPLAYSPEED MEDIUM|"
         "TAG POS=1 TYPE=A ATTR=TXT:buraya"},
        {"the command's own settings win",
         [](CtlWebMcrsNet &c) {
             c.setTimeoutMacro(40);
             c.setTimeOutStep(3);
             c.setCloseAllOthers(true);
         },
         "SET !TIMEOUT 5\r\nSET !TIMEOUT_MACRO 9\r\nSET !TIMEOUT_STEP 1\r\nset !markobject yes\r\n"
         "SET !WAITPAGECOMPLETE YES\r\nSET !X_PERM_NEW_WINDOW_BEHAVIOR POPUPS\r\nTAB CLOSE",
         "CODE:SET !REPLAYSPEED FAST|SET !TIMEOUT 5\r\nSET !TIMEOUT_MACRO 9\r\nSET !TIMEOUT_STEP 1\r\n"
         "set !markobject yes\r\nSET !WAITPAGECOMPLETE YES\r\nSET !X_PERM_NEW_WINDOW_BEHAVIOR POPUPS\r\nTAB CLOSE"},
        {"values outside their tables give empty words",
         [](CtlWebMcrsNet &c) {
             c.setSpeed(7);
             c.setNewWindowBehavior(-1);
         },
         "TAB T=1",
         "CODE:SET !X_PERM_NEW_WINDOW_BEHAVIOR |SET !TIMEOUT_PAGE 30|SET !MARKOBJECT NO|SET !WAITPAGECOMPLETE NO|"
         "SET !REPLAYSPEED |TAB T=1"},
        {"run mode 0 plays the command unchanged", [](CtlWebMcrsNet &c) { c.setRunMode(0); }, "TAB T=1", "TAB T=1"},
    };
    for (const BuildCase &c : cases) {
        CtlWebMcrsNet::setPlayerFactory([this](QWidget *) { return player = new RecordingPlayer; });
        CtlWebMcrsNet fresh;
        fresh.ReadProperties({});
        if (c.setup)
            c.setup(fresh);
        player->played.clear();
        EXPECT_EQ(fresh.doRun(QString::fromUtf8(c.command)), 1) << c.name;
        ASSERT_EQ(player->played.size(), 1) << c.name;
        EXPECT_EQ(player->played.first(), QString::fromUtf8(c.expected).replace(QLatin1Char('|'), kCrLf)) << c.name;
    }
}

TEST_F(WebMacroControl, ServiceAndTabCommandsPlayTheirFixedTexts)
{
    player->tabs = 3;
    ctl.tabGoto(0);
    ctl.tabGoto(9);
    ctl.tabGoto(2);
    ctl.tabClose();
    ctl.tabNew();
    ctl.checkerAdd(QStringLiteral("k"), QStringLiteral("code:SET !MARKOBJECT YES\r\nTAG POS=1 TYPE=B ATTR=TXT:x"));
    player->played.clear();
    ctl.checkerStart();
    EXPECT_EQ(player->played, (QStringList{service(QStringLiteral("\r\nTAG POS=1 TYPE=B ATTR=TXT:x EXTRACT=TXT"))}))
        << "the prefix and the marking line are taken out of a service command";
    player->played.clear();
    ctl.tabGoto(0);
    ctl.tabGoto(9);
    ctl.tabGoto(2);
    ctl.tabClose();
    ctl.tabNew();
    ctl.tabCloseAllOther();
    EXPECT_EQ(player->played, (QStringList{service(QStringLiteral("TAB T=1")), service(QStringLiteral("TAB T=3")),
                                           service(QStringLiteral("TAB T=2")), service(QStringLiteral("TAB CLOSE")),
                                           QStringLiteral("CODE:TAB OPEN"), service(QStringLiteral("TAB CLOSEALLOTHERS"))}));

    player->played.clear();
    EXPECT_EQ(ctl.play(QStringLiteral("code:TAB T=1")), QStringLiteral("öğe yok"));
    ctl.play(QStringLiteral("TAB T=1"));
    EXPECT_EQ(player->played, (QStringList{QStringLiteral("code:TAB T=1"), QStringLiteral("CODE:TAB T=1")}));
}

TEST(WebMacroVariables, ValuesAreEncodedForAMacroLine)
{
    const struct {
        const char *value;
        const char *encoded;
    } cases[] = {
        {"a b", "a<SP>b"},
        {"satır1\r\nsatır2", "satır1<BR><LF>satır2"},
        {"a\t\tb", "a<SP>b"},
        {"a \t\r b\nc", "a<SP>b<SP>c"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CtlWebMcrsNet::encodeValue(QString::fromUtf8(c.value)), QString::fromUtf8(c.encoded)) << c.value;

    const QString macro = QStringLiteral("A CONTENT={{Var1}}\r\nB CONTENT={{var2}} {{VAR1}}");
    EXPECT_EQ(CtlWebMcrsNet::setVariables(macro, QStringList{QStringLiteral("{{Var1}}"), QStringLiteral("ab c"),
                                                             QStringLiteral("{{Var2}}"), QStringLiteral("x")}),
              QStringLiteral("A CONTENT=ab<SP>c\r\nB CONTENT=x ab<SP>c"));
    EXPECT_EQ(CtlWebMcrsNet::setVariables(macro, QVariantList{QVariant(QVariantList{QStringLiteral("{{Var2}}"), 5})}),
              QStringLiteral("A CONTENT={{Var1}}\r\nB CONTENT=5 {{VAR1}}"))
        << "a single list argument is the list of pairs";
}

TEST_F(WebMacroControl, CheckersTakeTheirSlotsAndReportWhatTheyExtract)
{
    EXPECT_EQ(ctl.checkerAdd(QStringLiteral(" ISLogin "), QStringLiteral("TAG POS=1 TYPE=B")), 1);
    EXPECT_TRUE(ctl.checkerTimerActive());
    EXPECT_EQ(ctl.checkerAdd(QStringLiteral("two"), QStringLiteral("TAG POS=2 TYPE=B extract=txt")), 2);
    EXPECT_EQ(ctl.checkerAdd(QStringLiteral("islogin"), QStringLiteral("TAG POS=3 TYPE=B")), 1) << "same key, same slot";
    EXPECT_EQ(ctl.checkerSlots(), 2);
    EXPECT_EQ(ctl.checkerKey(1), QStringLiteral("islogin")) << "the slot takes the key as given last";
    EXPECT_EQ(ctl.checkerCommand(1), QStringLiteral("CODE:TAG POS=3 TYPE=B EXTRACT=TXT"));
    EXPECT_EQ(ctl.checkerCommand(2), QStringLiteral("CODE:TAG POS=2 TYPE=B extract=txt")) << "not extended again";
    EXPECT_EQ(ctl.checkerRemove(QStringLiteral("absent")), 0);
    EXPECT_EQ(ctl.checkerRemove(QStringLiteral("ISLOGIN")), 1);
    EXPECT_EQ(ctl.checkerAdd(QStringLiteral("three"), QStringLiteral("TAG POS=4 TYPE=B")), 1) << "the freed slot is reused";
    EXPECT_EQ(ctl.checkerAdd(QStringLiteral("four"), QStringLiteral("TAG POS=5 TYPE=B")), 3);

    // Slot 1 extracts, slot 2 fails, slot 3 extracts nothing.
    player->onPlay = [this](const QString &m) {
        if (m.contains(QLatin1String("POS=4")))
            player->extracts = {QStringLiteral("Güvenli Çıkış")};
        if (m.contains(QLatin1String("POS=2"))) {
            player->extracts = {QStringLiteral("stale")};
            return -921L;
        }
        return 1L;
    };
    QSignalSpy spy(&ctl, &CtlWebMcrsNet::Checker);
    ctl.checkerStart();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("three"));
    EXPECT_EQ(spy.at(0).at(1).toString(), QStringLiteral("Güvenli Çıkış"));

    // A handler that clears the table ends the round without touching it.
    QObject::connect(&ctl, &CtlWebMcrsNet::Checker, &ctl, [this] { ctl.checkerClear(); });
    player->played.clear();
    ctl.checkerStart();
    EXPECT_EQ(player->played.size(), 1);
    EXPECT_EQ(ctl.checkerSlots(), 0);
}

TEST_F(WebMacroControl, ACheckerRunsOnTheTimerUntilTheTableIsCleared)
{
    ctl.setCheckerInterval(50);
    player->onPlay = [this](const QString &) {
        player->extracts = {QStringLiteral("#EANF#")};
        return 1L;
    };
    QSignalSpy spy(&ctl, &CtlWebMcrsNet::Checker);
    ctl.checkerAdd(QStringLiteral("ISLogin"), QStringLiteral("TAG POS=1 TYPE=B"));
    EXPECT_TRUE(spy.wait(2000));
    EXPECT_EQ(spy.last().at(1).toString(), QStringLiteral("#EANF#"));
    ctl.checkerClear();
    pump(150);
    const int n = int(spy.count());
    pump(200);
    EXPECT_EQ(spy.count(), n) << "a cleared table raises nothing";
}

TEST_F(WebMacroControl, ACheckCommandGatesTheRun)
{
    ctl.setCheckerInterval(9000);  // longer than the wait: the first test must not wait for a tick
    ctl.setChkCmdSeconds(1);
    bool labelShown = true;
    player->onPlay = [&](const QString &m) {
        if (m.contains(QLatin1String("EXTRACT=TXT")))
            player->extracts = {labelShown ? QStringLiteral("Paket Ara") : QStringLiteral("#EANF#")};
        return 1L;
    };
    QSignalSpy before(&ctl, &CtlWebMcrsNet::DoRunBefore);
    QSignalSpy after(&ctl, &CtlWebMcrsNet::DoRunAfter);
    QSignalSpy errors(&ctl, &CtlWebMcrsNet::RunError);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(ctl.doRun(QStringLiteral("TAG POS=1 TYPE=SPAN ATTR=TXT:Paket<SP>Ara"),
                        QStringLiteral("TAG POS=1 TYPE=SPAN ATTR=TXT:Paket<SP>Ara EXTRACT=TXT")),
              1);
    EXPECT_LT(clock.elapsed(), 900);
    ASSERT_EQ(player->played.size(), 2);
    EXPECT_EQ(player->played.at(0), service(QStringLiteral("TAG POS=1 TYPE=SPAN ATTR=TXT:Paket<SP>Ara EXTRACT=TXT")));
    EXPECT_TRUE(player->played.at(1).endsWith(QLatin1String("\r\nTAG POS=1 TYPE=SPAN ATTR=TXT:Paket<SP>Ara")));
    EXPECT_TRUE(ctl.pendingCheck().isEmpty());

    labelShown = false;
    player->played.clear();
    clock.restart();
    EXPECT_EQ(ctl.doRun(QStringLiteral("TAG POS=1 TYPE=SPAN ATTR=TXT:Paket<SP>Ara"),
                        QStringLiteral("TAG POS=1 TYPE=SPAN ATTR=TXT:Paket<SP>Ara EXTRACT=TXT")),
              0);
    EXPECT_GE(clock.elapsed(), 950);
    for (const QString &m : std::as_const(player->played))
        EXPECT_TRUE(m.contains(QLatin1String("EXTRACT=TXT"))) << "only the check was played: " << m.toStdString();
    EXPECT_EQ(before.count(), 2);
    EXPECT_EQ(after.count(), 2);
    EXPECT_EQ(errors.count(), 0);
    EXPECT_TRUE(ctl.pendingCheck().isEmpty());
}

TEST_F(WebMacroControl, TheBusyGuardKeepsPlaysApartAndDropsAStaleFlag)
{
    ctl.setTimeOut(1);
    QList<long> nested;
    QList<bool> states;
    QObject::connect(&ctl, &CtlWebMcrsNet::Status, &ctl, [&](bool running) { states << running; });
    bool inner = false;
    player->onPlay = [&](const QString &m) {
        if (m.contains(QLatin1String("outer")) && !inner) {
            inner = true;
            // While this play runs, a service command is refused.
            nested << ctl.tabGoto(1);
            EXPECT_TRUE(ctl.busy());
            // A run waits for the flag; once older than the time-out it is dropped.
            QElapsedTimer clock;
            clock.start();
            nested << ctl.doRun(QStringLiteral("TAB T=1"));
            nested << clock.elapsed();
        }
        return 1L;
    };
    EXPECT_EQ(ctl.doRun(QStringLiteral("'outer")), 1);
    ASSERT_EQ(nested.size(), 3);
    EXPECT_EQ(nested.at(0), 0);
    EXPECT_EQ(nested.at(1), 1);
    EXPECT_GE(nested.at(2), 1000);
    EXPECT_LT(nested.at(2), 4000);
    EXPECT_EQ(states, (QList<bool>{true, true, false, false}));
    EXPECT_FALSE(ctl.busy());
}

TEST_F(WebMacroControl, FailuresAreReportedAndExtractsRead)
{
    QSignalSpy errors(&ctl, &CtlWebMcrsNet::RunError);
    player->onPlay = [](const QString &) { return -921L; };
    EXPECT_EQ(ctl.doRun(QStringLiteral("TAG POS=1 TYPE=A"), QString(), QStringLiteral("IM_X")), -921);
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.at(0).at(0).toLongLong(), -921);
    EXPECT_EQ(errors.at(0).at(1).toString(), QStringLiteral("öğe yok"));
    EXPECT_EQ(errors.at(0).at(2).toString(), QStringLiteral("IM_X"));
    EXPECT_EQ(ctl.extractProcess(QStringLiteral("TAG POS=1 TYPE=A"), QStringLiteral("TXT")), QStringLiteral("#EANF#"));

    player->onPlay = [this](const QString &) {
        player->extracts = {QStringLiteral("bir"), QStringLiteral("iki")};
        return 1L;
    };
    EXPECT_EQ(ctl.extractProcess(QStringLiteral("TAG POS=1 TYPE=A"), QStringLiteral("TXT")), QStringLiteral("bir[EXTRACT]iki"));
    EXPECT_TRUE(player->played.last().endsWith(QLatin1String("TAG POS=1 TYPE=A EXTRACT=TXT")));
    ctl.extractProcess(QStringLiteral("TAG POS=1 TYPE=A EXTRACT=HTM"), QStringLiteral("TXT"));
    EXPECT_TRUE(player->played.last().endsWith(QLatin1String("TAG POS=1 TYPE=A EXTRACT=HTM")));
    EXPECT_EQ(ctl.getLastExtract(), QStringLiteral("iki"));
    EXPECT_EQ(ctl.getLastExtract(true), QStringLiteral("bir[EXTRACT]iki"));
    player->extracts.clear();
    EXPECT_EQ(ctl.getLastExtract(), QStringLiteral("#EANF#"));
}

TEST_F(WebMacroControl, LookPropertiesReachThePlayerOnlyWhenTheyChange)
{
    ctl.clearPropertiesChanged();
    ctl.setAddressBarText(QStringLiteral(""));
    ctl.setAddressBarVisible(true);
    ctl.setPlayerEnabled(true);
    EXPECT_TRUE(player->calls.isEmpty());
    EXPECT_FALSE(ctl.propertiesChanged());
    ctl.setAddressBarText(QStringLiteral(" https://Site/ "));
    ctl.setAddressBarText(QStringLiteral("HTTPS://SITE/"));
    ctl.setStatusTextVisible(false);
    ctl.setBrowserVisible(false);
    ctl.setPlayerEnabled(false);
    EXPECT_EQ(player->calls, (QStringList{QStringLiteral("addressText https://Site/"), QStringLiteral("statusText 0"),
                                          QStringLiteral("browser 0"), QStringLiteral("enable 0")}));
    EXPECT_TRUE(ctl.propertiesChanged());

    ctl.setTimeOut(45);
    ctl.setTimeoutMacro(7);
    CtlWebMcrsNet copy;
    copy.ReadProperties(ctl.WriteProperties(), true);
    EXPECT_EQ(copy.WriteProperties(), ctl.WriteProperties());
    EXPECT_EQ(copy.timeOut(), 45);
    EXPECT_EQ(copy.addressBarText(), QStringLiteral("https://Site/"));
}

}  // namespace
