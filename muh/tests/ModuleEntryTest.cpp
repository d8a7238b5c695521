// The module from the real main program's launcher: the plugin is loaded from
// the program's plugin folder, the taxpayer list is answered with keys, the
// main window shows the taxpayer and year, and Esc ends the module with 1.
// Also the entry's refusals and the taxpayer-link query.
#include "ui/forms/MdlCtlForm.h"
#include "MuhFixture.h"

#include "muh/MdlMuhasebe_Giris.h"
#include "muh/MdlMuhasebe_Mukellef.h"
#include "muh/MdlMuhasebe_Run.h"

#include "common/data/DbConnection.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/HostSystem.h"
#include "common/helpers/MdlReg.h"
#include "common/services/ModuleEntry.h"
#include "common/services/ServiceDb.h"
#include "quxor/ModuleLauncher.h"
#include "quxor/core/MdlNewWQKur.h"
#include "quxor/core/ProgramState.h"
#include "ui/forms/MdlWQForm.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Members of the plugin's window, called by name.
QString askText(QObject *o, const char *method, const QString &key)
{
    // The plugin's window class is not linked into the test, so its methods are reached by name
    // through the meta-object. The call must be direct, because a queued one cannot hand back a
    // value. If no such method can be invoked, the text stays empty and the caller's comparison
    // fails.
    QString v;
    QMetaObject::invokeMethod(o, method, Qt::DirectConnection, Q_RETURN_ARG(QString, v), Q_ARG(QString, key));
    return v;
}
bool askBool(QObject *o, const char *method, const QString &key)
{
    // Starts as false, so a name that cannot be invoked reads as "disabled" and cannot pass for an
    // enabled item.
    bool v = false;
    QMetaObject::invokeMethod(o, method, Qt::DirectConnection, Q_RETURN_ARG(bool, v), Q_ARG(QString, key));
    return v;
}

QWidget *visibleTop(const QString &name)
{
    // Hidden windows are passed over on purpose: a window that still exists but is closed must not
    // be taken for one the user could work with.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

// The window once it has been showing for a few ticks: the chrome lets
// events run while it shows, before the window's own loop has started.
QWidget *settledTop(const QString &name, int &seen)
{
    // The caller keeps the counter between ticks. Three sightings in a row are needed, and one
    // miss sets it back to 0; with the 25 ms timer used below, the window is handed out about 50
    // ms after it was first seen.
    QWidget *w = visibleTop(name);
    seen = w ? seen + 1 : 0;
    return seen >= 3 ? w : nullptr;
}

class ModuleEntryTest : public MuhFixture
{
protected:
    void SetUp() override
    {
        MuhFixture::SetUp();
        // A program folder of our own, with the built plugin in its plugin folder.
        savedProgram_ = qx::programFolder();
        qx::setProgramFolder(path(QStringLiteral("prog/bin/")));
        QDir().mkpath(ModuleLauncher::pluginFolder());
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUXOR_MUH_PLUGIN), ModuleLauncher::pluginFile(3)));
        MdlReg::setSettingsRoot(ProgramState::programKey());
        ProgramState::setUsageMode(1);
        ProgramState::setUserName(QStringLiteral("AYŞE"));
        ProgramState::setPassword(QStringLiteral("GİZLİ"));
        MdlNewWQKur::WQKur_SetPath(path(QStringLiteral("prog/wqkur.wq")));
        // The installation's users document: every module may be used.
        ASSERT_EQ(MDLCreateWqkur::WQKurCreateFile(path(QStringLiteral("prog/wqkur.wq"))), 0);
        // The start key must exist before a module is entered directly: the test of refused starts
        // passes moduleStartKey() to get beyond the key check.
        quxor::ensureModuleStartKey();
        mdlQuxorDB::APP_DBClose(0);
    }
    void TearDown() override
    {
        qx::setProgramFolder(savedProgram_);
        MuhFixture::TearDown();
    }
    QString savedProgram_;
};

TEST_F(ModuleEntryTest, LauncherOpensTheMainWindowForTheChosenTaxpayerAndEscReturnsOne)
{
    // The tax type is written to the year's firm row before the start, and the connection used for
    // it is closed so that the module opens its own. With the value 1 the annual return's menu
    // caption is expected to be the corporate one.
    setFirm(2024, QStringLiteral("Vergi Türü"), 1);
    mdlQuxorDB::APP_DBClose(0);
    struct Seen {
        QStringList listRows;
        QString title, status, withholding, annual;
        bool done = false;
    } seen;
    QTimer driver;
    int stage = 0, ticks = 0, shown = 0;
    // QUXOR_ModulYukle() does not return until the module has ended, so the user's part is played
    // from this timer, which fires inside the module's own event loops. The stage tells which
    // window is awaited: 0 the taxpayer list, 1 the main window, 2 finished.
    QObject::connect(&driver, &QTimer::timeout, [&]() {
        // 400 ticks of 25 ms make 10 seconds. After that each further tick rejects the dialogs
        // still visible, so nested ones are let go too; seen.done then stays false and the test
        // fails instead of blocking the whole run.
        if (++ticks > 400) {  // nothing came: let go instead of hanging
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
                    d->reject();
            return;
        }
        if (stage == 0) {
            QWidget *list = visibleTop(QStringLiteral("FrmQxrMukListe"));
            if (!list)
                return;
            // The list window of the plugin: its grids' views and its select button.
            auto rowsOf = [list](const QString &grid, int column) {
                QStringList out;
                QWidget *g = list->findChild<QWidget *>(grid);
                auto *view = g ? g->findChild<QTableView *>() : nullptr;
                for (int r = 0; view && r < view->model()->rowCount(); ++r)
                    out << view->model()->index(r, column).data().toString();
                return out;
            };
            const QStringList names = rowsOf(QStringLiteral("GridMuk"), 1);
            const QStringList years = rowsOf(QStringLiteral("GridYil"), 1);
            // Names and years are paired each with each: one taxpayer with the years 2019 and 2024
            // gives two rows, "name|2019" and "name|2024".
            for (const QString &n : names)
                for (const QString &y : years)
                    seen.listRows << n + QLatin1Char('|') + y;
            // The newest year is current; the select button takes it.
            auto *kmt = list->findChild<QPushButton *>(QStringLiteral("Kmt"));
            if (kmt)
                QTest::mouseClick(kmt, Qt::LeftButton);
            stage = 1;
        } else if (stage == 1) {
            QWidget *main = settledTop(QStringLiteral("FrmMuh_Ana"), shown);
            if (!main)
                return;
            // All values are read before Esc is sent, because Esc ends the module and its window
            // goes with it.
            seen.title = main->windowTitle();
            seen.status = main->property("statusCaption").toString();
            seen.withholding = askText(main, "panelCaption", QStringLiteral("Gelir_Stopaj_Beyannamesi"));
            seen.annual = askText(main, "menuCaption", QStringLiteral("Kurumlar_Gelir_Vergisi_Beyannamesi"));
            saveScreenshot(main, QStringLiteral("muh_ana_launcher.png"));
            QTest::keyClick(main, Qt::Key_Escape);
            stage = 2;
            seen.done = true;
            driver.stop();
        }
    });
    driver.start(25);
    const int code = ModuleLauncher::QUXOR_ModulYukle(3);
    // The result 1 proves little by itself, since refused starts return 1 as well. This flag shows
    // that the driver really reached the main window.
    EXPECT_TRUE(seen.done);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(seen.listRows, QStringList({taxpayer() + QStringLiteral("|2019"), taxpayer() + QStringLiteral("|2024")}));
    EXPECT_EQ(seen.title, QStringLiteral("Genel Muhasebe"));
    EXPECT_EQ(seen.status, taxpayer() + QStringLiteral(" [2024]"));
    EXPECT_EQ(seen.withholding, QStringLiteral("Muhtasar ve Prim Hizmet Beyannamesi"));
    EXPECT_EQ(seen.annual, QStringLiteral("Kurumlar Vergisi Beyannamesi"));
    // The run left no window of the module behind.
    QApplication::processEvents();
    // First no visible window, then no hidden one either: a main window that was merely closed but
    // not destroyed would pass the first check and fail in the loop.
    EXPECT_EQ(visibleTop(QStringLiteral("FrmMuh_Ana")), nullptr);
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_NE(w->objectName(), QStringLiteral("FrmMuh_Ana"));
}

// The plugin reads the rights from the program's users document itself: with
// the document the data-changing keys are open; without it the launcher
// refuses the module, telling why, before the plugin is loaded.
TEST_F(ModuleEntryTest, RightsComeFromTheProgramsUsersDocument)
{
    const QString doc = path(QStringLiteral("prog/wqkur.wq"));
    for (const bool withDocument : {true, false}) {
        // The document is removed in both passes and written again only in the first, so the
        // second pass really runs without one, although SetUp had made it.
        QFile::remove(doc);
        if (withDocument)
            ASSERT_EQ(MDLCreateWqkur::WQKurCreateFile(doc), 0);
        mdlQuxorDB::APP_DBClose(0);
        if (!withDocument) {
            MdlWQForm::ScriptedMsgBox box;
            EXPECT_EQ(ModuleLauncher::QUXOR_ModulYukle(3), 1);
            ASSERT_EQ(box.count(), 1);
            EXPECT_TRUE(box.calls().first().content.contains(QStringLiteral("yetkiniz bulunmuyor")));
            EXPECT_EQ(visibleTop(QStringLiteral("FrmQxrMukListe")), nullptr);
            continue;
        }
        struct {
            bool vouchers = false, chart = false, report = false, done = false;
        } seen;
        QTimer driver;
        int ticks = 0, shown = 0;
        // No stage is needed here: while the list is visible its button is pressed, and once it
        // has gone the ticks go on to look for the main window.
        QObject::connect(&driver, &QTimer::timeout, [&]() {
            if (++ticks > 400) {
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
                        d->reject();
                return;
            }
            if (QWidget *list = visibleTop(QStringLiteral("FrmQxrMukListe"))) {
                if (auto *kmt = list->findChild<QPushButton *>(QStringLiteral("Kmt")))
                    QTest::mouseClick(kmt, Qt::LeftButton);
                return;
            }
            QWidget *main = settledTop(QStringLiteral("FrmMuh_Ana"), shown);
            if (!main)
                return;
            seen.vouchers = askBool(main, "panelEnabled", QStringLiteral("Fiş_İşlemleri"));
            seen.chart = askBool(main, "menuEnabled", QStringLiteral("Hesap_Planı"));
            seen.report = askBool(main, "menuEnabled", QStringLiteral("Mizan"));
            seen.done = true;
            driver.stop();
            QTest::keyClick(main, Qt::Key_Escape);
        });
        driver.start(25);
        EXPECT_EQ(ModuleLauncher::QUXOR_ModulYukle(3), 1);
        ASSERT_TRUE(seen.done) << withDocument;
        // Only the pass with the document comes this far, as the other one left through continue,
        // so the vouchers and the chart are both expected to be enabled. The trial balance only
        // reads and must be open as well.
        EXPECT_EQ(seen.vouchers, withDocument);
        EXPECT_EQ(seen.chart, withDocument);
        EXPECT_TRUE(seen.report) << withDocument;
    }
}

TEST_F(ModuleEntryTest, RefusedStartsAndAnEmptyListReturnOneAndLeaveNothing)
{
    QVariantList params = ModuleLauncher::prParameters_var();
    // The handler stands in for the list window and answers as a user who ends it without a
    // choice. Its counter shows how far each start came: the wrong key and the unusable parameters
    // must be refused before the list is asked for, leaving it at 0.
    int listShown = 0;
    quxor::setTaxpayerListHandler([&](bool, const QString &) {
        ++listShown;
        return quxor::TaxpayerChoice{QStringLiteral("Sonlandır"), {}, {}, 0, {}};
    });
    EXPECT_EQ(MuhGiris::QUXOR_MDLMuhasebe(QStringLiteral("yanlış anahtar"), params), 1);
    {
        // A parameter array the library cannot take over: the start says so.
        MdlWQForm::ScriptedMsgBox box;
        EXPECT_EQ(MuhGiris::QUXOR_MDLMuhasebe(quxor::moduleStartKey(), QVariantList{QString()}), 1);
        ASSERT_EQ(box.count(), 1);
        EXPECT_EQ(box.calls().first().content, QStringLiteral("'Quxor' sürümü uygun değil!.."));
    }
    EXPECT_EQ(listShown, 0);
    // The same call with the right key and the launcher's own parameters gets as far as the list,
    // so the two refusals above were due to what was passed and not to the setup.
    EXPECT_EQ(MuhGiris::QUXOR_MDLMuhasebe(quxor::moduleStartKey(), params), 1);
    EXPECT_EQ(listShown, 1);
    EXPECT_FALSE(MdlCtlForm::puQuit_bln()) << "the run's end puts the quit flag down";
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName().startsWith(QStringLiteral("FrmMuh"))) << w->objectName().toStdString();
}

TEST_F(ModuleEntryTest, TaxpayerLinkQueryTellsWhatTheFirmRowHolds)
{
    // The result tells which half of the link is present: 0 both folder and code, 3 neither, 4 the
    // folder without a code, 5 the code without a folder. Whatever is there is still handed out,
    // so case 4 returns "/oto/a/" with an empty code.
    const struct {
        QVariant dir, code;
        int result;
        const char *path, *kod;
    } cases[] = {{QStringLiteral("/oto/a/"), QStringLiteral("A01"), 0, "/oto/a/", "A01"},
                 {QVariant(), QVariant(), 3, "", ""},
                 {QStringLiteral("/oto/a/"), QVariant(), 4, "/oto/a/", ""},
                 {QString(), QStringLiteral("A01"), 5, "", "A01"}};
    for (const auto &c : cases) {
        setFirm(2024, QStringLiteral("OTO_Dizin"), c.dir, QStringLiteral("TEXT"));
        setFirm(2024, QStringLiteral("OTO_MukKod"), c.code, QStringLiteral("TEXT"));
        // Filled with marks beforehand, so that an empty answer can be told from an output that
        // was never written.
        QString p = QStringLiteral("x"), k = QStringLiteral("y");
        EXPECT_EQ(MuhGiris::EntInfoSub(0, mukDir(), yearFileName(2024), p, k), c.result);
        EXPECT_EQ(p, QString::fromUtf8(c.path));
        EXPECT_EQ(k, QString::fromUtf8(c.kod));
    }
    QString p = QStringLiteral("x"), k = QStringLiteral("y");
    // A year file that does not exist gives 1. The marks are not set again before the next call,
    // so the two checks at the end cover this one too: neither 1 nor 2 may touch the outputs.
    EXPECT_EQ(MuhGiris::EntInfoSub(0, mukDir(), QStringLiteral("2031muh.wdb"), p, k), 1);
    mdlQuxorDB::APP_DBClose(0);
    // The only firm row is deleted through a connection of the test's own, which is closed before
    // the query runs. The file then opens but has no row to read, which is result 2, as opposed to
    // a row with empty fields, which is 3.
    qx::DbConnectionPtr cn = qx::DbConnection::open(mukDir() + yearFileName(2019), qx::DbEngine::Sqlite);
    EXPECT_TRUE(ServiceDb::exec(cn, QStringLiteral("DELETE FROM MUH_Firma")));
    // The columns may be there already; the entry below reads them either way.
    (void)ServiceDb::execEngine(cn, QStringLiteral("ALTER TABLE MUH_Firma ADD COLUMN \"OTO_Dizin\" TEXT"));
    (void)ServiceDb::execEngine(cn, QStringLiteral("ALTER TABLE MUH_Firma ADD COLUMN \"OTO_MukKod\" TEXT"));
    cn->close();
    EXPECT_EQ(MuhGiris::EntInfoSub(0, mukDir(), yearFileName(2019), p, k), 2);
    EXPECT_EQ(p, QStringLiteral("x"));
    EXPECT_EQ(k, QStringLiteral("y"));
}

}  // namespace
