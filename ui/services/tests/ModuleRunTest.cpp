// A module run through the real plugin: the test module is loaded with
// QPluginLoader and entered with the start key and a parameter array, as the
// main program does. Each step of a run is driven by real events from a
// timer, since the entry shows its windows modally.

#include "common/helpers/MdlReg.h"
#include "common/services/ModuleEntry.h"
#include "testing/TempDirTest.h"
#include "testing/fixtures/DataRootBuilder.h"
#include "testing/testmodule/TestModuleProbe.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QPluginLoader>
#include <QtCore/QTimer>
#include <QtSql/QSqlDatabase>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QPushButton>
#include <functional>

namespace {

// The plugin is taken from the build tree by its full path, so it has to be built before these
// tests run.
const QString kPlugin = QStringLiteral(QUXOR_BUILD_DIR "/testing/plugins/quxor_testmodule.so");

// One plugin object is seen through two interfaces: the entry the main program calls and the probe
// the tests use to prepare and inspect a run. If loading fails both stay null, and SetUp reports
// the loader's error.
struct Plugin {
    QPluginLoader loader{kPlugin};
    quxor::ModuleEntry *entry = nullptr;
    quxor::testing::TestModuleProbe *probe = nullptr;
    Plugin()
    {
        QObject *o = loader.instance();
        entry = qobject_cast<quxor::ModuleEntry *>(o);
        probe = qobject_cast<quxor::testing::TestModuleProbe *>(o);
    }
};

Plugin &plugin()
{
    // Created on first use and never deleted, so the plugin stays loaded until the process ends.
    // What is set on the probe therefore outlasts a test, and SetUp has to set it again.
    static Plugin *p = new Plugin;
    return *p;
}

// Steps run one after another from the event loop of the module's modal
// windows: each waits until its condition holds, then acts. A run that
// does not get there in time is unwound so that the test fails instead of
// hanging.
class Driver : public QObject
{
public:
    // The condition is asked on every tick, at least twice before the action, so it should only
    // look and change nothing.
    struct Step {
        std::function<bool()> ready;
        std::function<void()> act;
    };
    QList<Step> steps;
    QStringList failures;
    // While true, ticking goes on after the last step, so a run whose windows stay open is still
    // ended by the time limit.
    bool watchEnd = true;

    // Called before the entry, which blocks. The timer first fires once an event loop runs, that
    // is inside the module's modal windows. The driver is the timer's context object, so a tick
    // still pending when the driver is destroyed is dropped.
    void start()
    {
        clock_.start();
        QTimer::singleShot(20, this, [this] { tick(); });
    }

private:
    void tick()
    {
        if (steps.isEmpty() && !watchEnd)
            return;
        // After 20 seconds a step that is never ready is added, so control falls into the time
        // limit branch below, which reports and closes the windows. Before that only the next tick
        // is set.
        if (steps.isEmpty()) {
            // Nothing left to do but the run still shows windows: unwind it.
            if (clock_.elapsed() > 20000)
                steps.append(Step{[] { return false; }, [] {}});
            else {
                QTimer::singleShot(20, this, [this] { tick(); });
                return;
            }
        }
        // The limit of 20 seconds covers the whole run, not each step, because the clock is
        // started only once.
        if (clock_.elapsed() > 20000) {
            QStringList state;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible())
                    state << w->objectName() + (w->isActiveWindow() ? QStringLiteral(" (active)") : QString());
            // The number counts the steps already carried out, so step 0 means that the first one
            // never became ready. The window list is gathered before anything is closed, to show
            // where the run stood.
            failures << QStringLiteral("step %1 never became ready; windows: %2").arg(done_).arg(state.join(QStringLiteral(", ")));
            steps.clear();
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
                    d->reject();
            // No further tick is set on this path, so the driver stops here.
            return;
        }
        // The next tick is due before acting: an act that opens a modal
        // window only returns when that window closes.
        QTimer::singleShot(20, this, [this] { tick(); });
        // Ready on two ticks in a row: a window that has just been shown may
        // still be inside its show, before its modal loop runs.
        const bool ready = steps.front().ready();
        // A step ready on ticks 1 and 2 acts on tick 2. The flag is then cleared, so the next step
        // needs two ready ticks of its own, and one tick that is not ready starts the count again.
        const bool act = ready && readyBefore_;
        readyBefore_ = ready && !act;
        if (act) {
            // The step leaves the list before it acts. Its action may open a modal window whose
            // event loop calls tick again, and a step still at the front would be run a second
            // time.
            Step s = steps.takeFirst();
            ++done_;
            s.act();
        }
    }
    QElapsedTimer clock_;
    int done_ = 0;
    bool readyBefore_ = false;
};

// Null means that the window is absent or hidden, which lets the steps use this directly as their
// waiting condition.
QWidget *visibleWindow(const QString &name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

// A null window gives a null child, so lookups can be nested without a check at each level.
QWidget *child(QWidget *w, const QString &name) { return w ? w->findChild<QWidget *>(name) : nullptr; }

// A null widget is ignored. A button that was not found then shows up as a later step that never
// gets ready, or as a wrong return code, instead of a crash.
void click(QWidget *w)
{
    if (w)
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

bool anyConnectionOpen()
{
    // The false argument keeps the lookup from opening a closed connection, which would falsify
    // the answer.
    for (const QString &n : QSqlDatabase::connectionNames())
        if (QSqlDatabase::database(n, false).isOpen())
            return true;
    return false;
}

class ModuleRun : public quxor::testing::TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // Without the plugin each later line would use a null pointer, so the test stops here with
        // the loader's message.
        ASSERT_TRUE(plugin().entry) << qPrintable(plugin().loader.errorString());
        ASSERT_TRUE(plugin().probe);
        key = quxor::ensureModuleStartKey();
        root = path(QStringLiteral("root"));
        QString error;
        ASSERT_TRUE(quxor::testing::DataRootBuilder::build(root, &error)) << qPrintable(error);
        // Both names differ from the ayse passed in the parameters, so a test can see whether the
        // name came from this document. U1 has the modules value 31 and U2 has 30; the panel test
        // relies on U2 being refused the switch to MDL_İşletme.
        users = writeFile(QStringLiteral("wqkur.json"),
                          QJsonDocument(QJsonObject{{QStringLiteral("users"),
                                                     QJsonObject{{QStringLiteral("U1"),
                                                                  QJsonObject{{QStringLiteral("name"), QStringLiteral("AYŞE")},
                                                                              {QStringLiteral("modules"), 31},
                                                                              {QStringLiteral("sub"), QJsonObject{{QStringLiteral("2"), 1}}}}},
                                                                 {QStringLiteral("U2"),
                                                                  QJsonObject{{QStringLiteral("name"), QStringLiteral("VELİ")},
                                                                              {QStringLiteral("modules"), 30}}}}}})
                              .toJson());
        // An empty choice stands for no taxpayer chosen and ends the run early. The star lets a
        // run go on to its main window.
        plugin().probe->setTaxpayerChoice(QStringLiteral("*"));
        plugin().probe->scriptMessages({});
    }

    // The entry reads the array by position, so the order is fixed: 3 is the data root, 6 the user
    // id, 7 the user name and 8 the users document. Tests replace position 3 or cut the end off.
    QVariantList params(const QString &userId = QStringLiteral("U1")) const
    {
        return {QStringLiteral("QUXOR"), 0, QString(), root, 1, QString(), userId, QStringLiteral("ayse"), users};
    }

    // A null start key means the valid one. The driver is started first, because moduleEntry
    // returns only when the run is over.
    int enter(const QVariantList &p, Driver *driver = nullptr, const QString &startKey = QString())
    {
        if (driver)
            driver->start();
        return plugin().entry->moduleEntry(startKey.isNull() ? key : startKey, p);
    }

    QString key, root, users;
};

TEST_F(ModuleRun, WrongStartKeyReturnsOneAndShowsNothing)
{
    EXPECT_EQ(enter(params(), nullptr, key + QStringLiteral("x")), 1);
    // The entry returns 1 for several endings, so the start result recorded by the probe is what
    // tells them apart.
    EXPECT_EQ(plugin().probe->lastRun().value(QStringLiteral("startResult")).toInt(), 1);
    EXPECT_TRUE(plugin().probe->shownMessages().isEmpty());
    EXPECT_TRUE(plugin().probe->lastRun().value(QStringLiteral("hidden")).toStringList().isEmpty());
}

TEST_F(ModuleRun, MissingCommonDefinitionsIsNamedAndRefused)
{
    const QString empty = path(QStringLiteral("bos"));
    QDir().mkpath(empty);
    QVariantList p = params();
    // The folder exists but is empty, so what fails is the search for the definitions file and not
    // for the root itself.
    p[3] = empty;
    EXPECT_EQ(enter(p), 1);
    EXPECT_EQ(plugin().probe->lastRun().value(QStringLiteral("startResult")).toInt(), 5);
    ASSERT_EQ(plugin().probe->shownMessages().size(), 1);
    // A recorded message is title, text and further fields joined by bars; section 1 is the text.
    EXPECT_EQ(plugin().probe->shownMessages().front().section(QLatin1Char('|'), 1, 1),
              QStringLiteral("'") + empty + QStringLiteral("/_data/ortaktnm.wdb' dosyası bulunamıyor!.."));
}

TEST_F(ModuleRun, BrokenThemePathGivesSix)
{
    const QString broken = writeFile(QStringLiteral("bozuk.theme"), "not a package");
    MdlReg::RegValue(MdlReg::RegWrite, QStringLiteral("Araclar\\Theme"), QStringLiteral("FileName"), broken, 0);
    MdlReg::RegXmlSave();
    EXPECT_EQ(enter(params()), 1);
    // The setting is removed right after the run and before the checks. A failed ASSERT leaves the
    // test at once, and the broken theme would then stay saved for the tests that follow.
    MdlReg::RegValue(MdlReg::RegDelete, QStringLiteral("Araclar\\Theme"), QStringLiteral("FileName"), QVariant(), 0);
    MdlReg::RegXmlSave();
    EXPECT_EQ(plugin().probe->lastRun().value(QStringLiteral("startResult")).toInt(), 6);
    ASSERT_EQ(plugin().probe->shownMessages().size(), 1);
    EXPECT_EQ(plugin().probe->shownMessages().front().section(QLatin1Char('|'), 1, 1),
              QStringLiteral("Tema dosyası bulunamıyor!.."));
}

TEST_F(ModuleRun, ShortArrayIsRefusedAsAnUnsuitableVersion)
{
    QVariantList p = params();
    // Five entries leave positions 0 to 4, so the array ends before the user id at position 6.
    p = p.mid(0, 5);
    EXPECT_EQ(enter(p), 1);
    EXPECT_EQ(plugin().probe->lastRun().value(QStringLiteral("startResult")).toInt(), 7);
    // Reading with value(0) gives an empty text when no message was shown, so the comparison fails
    // without an index out of range.
    EXPECT_EQ(plugin().probe->shownMessages().value(0).section(QLatin1Char('|'), 1, 1),
              QStringLiteral("'Quxor' sürümü uygun değil!.."));
}

TEST_F(ModuleRun, NoTaxpayerChosenEndsAtOnceWithOne)
{
    plugin().probe->setTaxpayerChoice(QString());
    EXPECT_EQ(enter(params()), 1);
    // The start itself succeeded with 0; the 1 returned by the entry comes from the missing
    // choice.
    EXPECT_EQ(plugin().probe->lastRun().value(QStringLiteral("startResult")).toInt(), 0);
    EXPECT_FALSE(anyConnectionOpen());
}

// The users document: an array that ends at position 7 uses "wqkur.wq"
// beside the program (missing here, so the name of position 7 stays); one
// that ends at 8 the document named there, whose name wins.
TEST_F(ModuleRun, ArrayEndingAtSevenOrEightPicksTheUsersDocument)
{
    // Without a taxpayer the entry returns on its own, so no driver is needed and only the facts
    // recorded during the start are compared.
    plugin().probe->setTaxpayerChoice(QString());
    struct Case {
        int size;
        QString document;
        QString name;
    } cases[] = {{8, QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("wqkur.wq")),
                  QStringLiteral("ayse")},
                 {9, users, QStringLiteral("AYŞE")}};
    for (const Case &c : cases) {
        // A size of 8 ends the array at position 7, and a size of 9 keeps position 8 with the
        // document's path.
        EXPECT_EQ(enter(params().mid(0, c.size)), 1) << c.size;
        const QVariantMap run = plugin().probe->lastRun();
        EXPECT_EQ(run.value(QStringLiteral("usersDocument")).toString(), c.document) << c.size;
        EXPECT_EQ(run.value(QStringLiteral("userName")).toString(), c.name) << c.size;
        EXPECT_EQ(run.value(QStringLiteral("settingsRoot")).toString(), QStringLiteral("QUXOR"));
        EXPECT_FALSE(run.value(QStringLiteral("sockActive")).toBool());
    }
}

// Two modal windows over the main window: the switch to payroll hides them
// one by one, top first, and the entry returns the payroll's code. Then the
// connections are closed and the per-user settings file holds what the
// windows saved.
TEST_F(ModuleRun, SwitchUnwindsEveryModalWindowTopFirst)
{
    // The steps write to these locals by reference. That holds because enter returns only after
    // the run, while they are still in scope.
    Driver d;
    bool connectionsDuringRun = false;
    QString caption;
    d.steps << Driver::Step{[] { return visibleWindow(QStringLiteral("FrmTest_Ana")) != nullptr; },
                            [&] {
                                // Taken while the main window is up, to give the later check for
                                // closed connections its meaning: they were open before.
                                connectionsDuringRun = anyConnectionOpen();
                                QWidget *main = visibleWindow(QStringLiteral("FrmTest_Ana"));
                                QDir().mkpath(QStringLiteral(QUXOR_BUILD_DIR "/screenshots"));
                                // The picture is a by-product; whether it could be saved is not
                                // checked.
                                main->grab().save(QStringLiteral(QUXOR_BUILD_DIR "/screenshots/module-main-window.png"));
                                // This click returns only when the window it opens has closed
                                // again, so the connection check and the picture have to come
                                // before it.
                                click(child(visibleWindow(QStringLiteral("FrmTest_Ana")), QStringLiteral("btnAlt")));
                            }}
            << Driver::Step{[] { return visibleWindow(QStringLiteral("FrmTest_Alt1")) != nullptr; },
                            [] { click(child(visibleWindow(QStringLiteral("FrmTest_Alt1")), QStringLiteral("btnAlt"))); }}
            << Driver::Step{[] { return visibleWindow(QStringLiteral("FrmTest_Alt2")) != nullptr; },
                            [] {
                                click(child(visibleWindow(QStringLiteral("FrmTest_Alt2")), QStringLiteral("btnPersonel")));
                            }};
    EXPECT_EQ(enter(params(), &d), 4);
    EXPECT_TRUE(d.failures.isEmpty()) << qPrintable(d.failures.join(QLatin1Char('\n')));
    const QVariantMap run = plugin().probe->lastRun();
    // The order matters: Alt2 was opened last and lies on top, so it must be hidden first and the
    // main window last.
    EXPECT_EQ(run.value(QStringLiteral("hidden")).toStringList(),
              (QStringList{QStringLiteral("FrmTest_Alt2"), QStringLiteral("FrmTest_Alt1"), QStringLiteral("FrmTest_Ana")}));
    EXPECT_TRUE(run.value(QStringLiteral("caption")).toString().endsWith(
        QStringLiteral(" - %1").arg(QDate::currentDate().year())))
        << qPrintable(run.value(QStringLiteral("caption")).toString());
    EXPECT_TRUE(connectionsDuringRun);
    EXPECT_FALSE(anyConnectionOpen());
    QFile layout(MdlReg::layoutFile());
    ASSERT_TRUE(layout.open(QIODevice::ReadOnly)) << qPrintable(MdlReg::layoutFile());
    const QByteArray saved = layout.readAll();
    EXPECT_TRUE(saved.contains("FrmTest_Ana")) << saved.left(400).constData();
    EXPECT_TRUE(saved.contains("LayoutFile"));
    // Hidden windows are in this list too, so the check asks that the module's windows are
    // destroyed and not merely out of sight.
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName().startsWith(QLatin1String("FrmTest_"))) << qPrintable(w->objectName());
}

// The module entries of the task panel go through the menu to the module
// switch: with the user's rights, without them, and the program end.
TEST_F(ModuleRun, PanelEntriesSwitchModulesByTheUsersRights)
{
    // One row is one run: who presses which entry, the answers for the message boxes, the code
    // expected from the entry and the number of boxes. For MDL_None the answer 7 keeps the program
    // open, and 6 ends it with code 0.
    struct Case {
        const char *user;
        const char *key;
        QList<int> answers;
        int code;
        int boxes;
    } cases[] = {
        {"U1", "MDL_İşletme", {}, 2, 0},
        {"U2", "MDL_İşletme", {}, 1, 0},  // no right: nothing happens, the window is closed by hand
        {"U1", "MDL_Muhasebe", {}, 3, 0},  // the running module itself is loaded afresh
        {"U1", "MDL_None", {7}, 1, 1},
        {"U1", "MDL_None", {6}, 0, 1},
    };
    for (const Case &c : cases) {
        // The keys contain İ, so they have to be read as UTF-8; the user ids are plain ASCII.
        const QString key = QString::fromUtf8(c.key);
        plugin().probe->scriptMessages(c.answers);
        // A new driver for each row also gives each run its own 20 seconds.
        Driver d;
        bool stayed = false;
        d.steps << Driver::Step{[] { return visibleWindow(QStringLiteral("FrmTest_Ana")) != nullptr; },
                                [&] {
                                    QWidget *item = child(visibleWindow(QStringLiteral("FrmTest_Ana")),
                                                          QStringLiteral("tpItem_") + key);
                                    if (!item && key == QLatin1String("MDL_None")) {
                                        // Not in the panel: through the second window's button.
                                        click(child(visibleWindow(QStringLiteral("FrmTest_Ana")), QStringLiteral("btnAlt")));
                                        return;
                                    }
                                    click(item);
                                }};
        if (key == QLatin1String("MDL_None"))
            d.steps << Driver::Step{[] { return visibleWindow(QStringLiteral("FrmTest_Alt1")) != nullptr; },
                                    [] { click(child(visibleWindow(QStringLiteral("FrmTest_Alt1")), QStringLiteral("btnNone"))); }};
        // Code 1 is expected where the click must leave the main window open, so nobody else would
        // end the run. This step notes that the window is still there, then closes Alt1 before the
        // main window it lies over. Where Alt1 was not opened, the lookup gives null and it is
        // skipped.
        if (c.code == 1)
            d.steps << Driver::Step{[] { return true; },
                                    [&] {
                                        stayed = visibleWindow(QStringLiteral("FrmTest_Ana")) != nullptr;
                                        for (const char *n : {"FrmTest_Alt1", "FrmTest_Ana"})
                                            if (auto *w = qobject_cast<QDialog *>(visibleWindow(QLatin1String(n))))
                                                w->reject();
                                    }};
        EXPECT_EQ(enter(params(QString::fromLatin1(c.user)), &d), c.code) << c.user << " " << c.key;
        EXPECT_TRUE(d.failures.isEmpty()) << c.key << ": " << qPrintable(d.failures.join(QLatin1Char('\n')));
        const QStringList boxes = plugin().probe->shownMessages();
        EXPECT_EQ(boxes.size(), c.boxes) << c.key;
        // The same text is expected for the answers 7 and 6, so the 7 at its end is not the answer
        // that was given.
        if (c.boxes)
            EXPECT_EQ(boxes.front(), QStringLiteral("Program Sonlandırma|Program Çalışmasına Son Verilecek.\r\n"
                                                    "Emin misiniz?|4|32|7"));
        // A refused start returns 1 as well. Only the noted window proves that the run got to its
        // main window and that the click did not close it.
        if (c.code == 1)
            EXPECT_TRUE(stayed) << c.key;
    }
}

}  // namespace
