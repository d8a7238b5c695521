// The data sources window and the backups of a single-user installation,
// driven with real events; the updater is a stand-in that writes down the
// command line it was given.
#include "quxor/FrmQxrYedekle.h"
#include "quxor/FrmWQ_Ana.h"
#include "quxor/FrmWQ_DataSource.h"
#include "quxor/MdlQuxorGenel_Guncelleme.h"
#include "quxor/core/DataSources.h"
#include "common/data/DbConnection.h"
#include "quxor/core/MdlQuxorYedek.h"
#include "quxor/core/ProgramState.h"
#include "quxor/core/UpdateTrust.h"
#include "quxor/core/UpdaterCommandLine.h"
#include "quxor/core/tests/SigningKey.h"
#include "ui/dialogs/FrmWQInputBox.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/CtlPopUp.h"
#include "ui/forms/DialogScript.h"

#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/formats/FormatsSettings.h"
#include "common/helpers/DialogSeams.h"
#include "common/helpers/MdlReg.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/MdlQuxorGenel_Backups.h"
#include "testing/TempDirTest.h"
#include "testing/fakes/FakeHttpService.h"
#include "testing/fixtures/DataRootBuilder.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QLockFile>
#include <QtCore/QProcess>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Saves a picture of the widget under the build folder. The folder is made first because saving a
// pixmap does not create directories, and the result of save() is not tested, so a picture that
// cannot be written does not fail the test.
void backupShot(QWidget *w, const QString &name)
{
    const QString dir = QStringLiteral(QUXOR_BUILD_DIR "/screenshots");
    QDir().mkpath(dir);
    w->grab().save(dir + QLatin1Char('/') + name);
}

// Rows are counted from 1 here, as in the callers' loops, and modelRowOf() turns the position into
// the model's row. The click goes to the viewport because visualRect() answers in viewport
// coordinates. Events are processed before returning, so a caller can check at once what the click
// changed.
void backupClickRow(GridControl *g, int pos)
{
    QTableView *v = g->tableView();
    const QModelIndex ix = v->model()->index(g->modelRowOf(pos), 0);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(ix).center());
    QApplication::processEvents();
}

// Gives a test two complete data roots, a and b, with a as the one in use, plus a settings store
// and an updater script inside the temporary folder. No named data source is stored at the start,
// so a test adds those it needs.
class SingleUser : public quxor::testing::TempDirTest
{
protected:
    void SetUp() override
    {
        // The base class comes first, since path() and writeFile() below work in the temporary
        // folder.
        TempDirTest::SetUp();
        MdlReg::setStoreFolder(path(QStringLiteral("settings")));
        // Read before the next line replaces it, so TearDown can put the old settings root back.
        oldRoot_ = MdlReg::settingsRoot();
        MdlReg::setSettingsRoot(QStringLiteral("Software\\QUXOR\\QUXOR\\1.0"));
        // The lock file lies in the test's own folder, so an updater working elsewhere on the
        // machine cannot make a backup report busy here.
        UpdaterCommandLine::setBusyLockFile(path(QStringLiteral("busy.lock")));
        // Database state outlives a single test, so what an earlier one left is closed and reset
        // before the engine and the root are chosen.
        mdlQuxorDB::shutdown();
        mdlQuxorDB::resetContext();
        mdlDBVersion::setEngine(qx::DbEngine::Sqlite);
        for (const char *r : {"a", "b"}) {
            QString err;
            // A fatal failure in SetUp keeps the test body from running, while TearDown still
            // runs. The streamed text is evaluated after build() has filled err.
            ASSERT_TRUE(quxor::testing::DataRootBuilder::build(path(QString::fromLatin1(r)), {}, &err)) << err.toStdString();
        }
        // The roots end in a slash: tests append "_data" to them directly and compare stored
        // folders with them as whole strings.
        rootA_ = path(QStringLiteral("a")) + u'/';
        rootB_ = path(QStringLiteral("b")) + u'/';
        // The data root is held in two places, the connection layer and mdlQuxorDB. Both must name
        // the same folder, and the switching test checks both after the change.
        qx::DbConnection::setDataRoot(rootA_);
        mdlQuxorDB::puDataRootSet(rootA_);
        // The updater: a stand-in that writes down its command line.
        prog_ = path(QStringLiteral("prog"));
        // "$*" joins the arguments with spaces and >> appends, so one start adds one line to
        // updater.txt, which is what updaterCalls() counts. arg() fills in %1 and leaves the
        // shell's %s alone, because that is not a numbered marker.
        const QString updater = writeFile(QStringLiteral("prog/quxor_downloader"),
                                          QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '%1'\n")
                                              .arg(path(QStringLiteral("updater.txt")))
                                              .toUtf8());
        // A freshly written file has no execute permission, and without it the script could not be
        // started as a program.
        QFile::setPermissions(updater, QFile::permissions(updater) | QFileDevice::ExeOwner);
        // The backup window takes its updater from this folder; the general backup test passes
        // prog_ in its calls instead.
        FrmQxrYedekle::setProgramFolder(prog_);
    }
    void TearDown() override
    {
        // These values belong to the whole process, so the key, the backup folder and the lock
        // file are cleared and the settings root restored before another test runs.
        UpdateTrust::setPublicKeyText(QString());
        MdlQuxorGenel::setBackupFolderForRun(QString());
        UpdaterCommandLine::setBusyLockFile(QString());
        MdlReg::setSettingsRoot(oldRoot_);
        mdlQuxorDB::shutdown();
        mdlQuxorDB::resetContext();
    }
    // The stand-in's command lines, once it wrote them.
    QStringList updaterCalls(int expected)
    {
        // The updater is a separate process and may write its line after the call that started it
        // has returned. The loop looks up to 100 times, 20 ms apart, so it waits about two seconds
        // at most.
        for (int i = 0; i < 100; ++i) {
            // The text ends in a newline, so a plain split of "x\n" would give two parts; skipping
            // empty ones gives the single line that was written.
            const QStringList lines = QString::fromUtf8(readFile(QStringLiteral("updater.txt"))).split(u'\n', Qt::SkipEmptyParts);
            if (lines.size() >= expected)
                return lines;
            QThread::msleep(20);
        }
        // After the wait ran out, whatever is there is returned, and the caller's check of the
        // size reports how many lines came.
        return QString::fromUtf8(readFile(QStringLiteral("updater.txt"))).split(u'\n', Qt::SkipEmptyParts);
    }
    QString oldRoot_, rootA_, rootB_, prog_;
};

// ------------------------------------------------------------ data sources

TEST_F(SingleUser, DataSourcesOpenOnTheOneInUseAndSwitchToAnother)
{
    // Takes the message boxes the window opens and records them, so the test does not stop at a
    // box waiting for a user.
    MdlWQForm::ScriptedMsgBox boxes;
    ASSERT_TRUE(DataSources::add(QStringLiteral("Merkez"), rootA_));
    ASSERT_TRUE(DataSources::add(QStringLiteral("Deneme/2024"), rootB_));
    // This folder is never created: a source may be added, listed and deleted although its folder
    // does not exist.
    ASSERT_TRUE(DataSources::add(QStringLiteral("Eski"), path(QStringLiteral("eski"))));
    FrmWQ_DataSource w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    clsGridEX *gx = w.wrapper();
    // Three sources give three rows, because the folder in use is already one of them and needs no
    // row of its own.
    ASSERT_EQ(gx->ubItemCount(), 3);
    EXPECT_TRUE(DataSources::sameFolder(gx->ubValues(QStringLiteral("Dizin"), w.grid()->row()).toString(), rootA_));
    // The current row is the folder in use, so there is nothing to switch to and OK stays
    // disabled.
    EXPECT_FALSE(w.kmtOk()->isEnabled());
    backupShot(&w, QStringLiteral("data-sources.png"));

    // The one in use cannot be deleted.
    w.menuClick(QStringLiteral("DATA_Sil"));
    EXPECT_EQ(gx->ubItemCount(), 3);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.calls().last().content, QStringLiteral("Üzerinde Çalışılan Veri Kaynağı Silinemez!.."));

    // Rows are found by name so that the test does not depend on their order. Rows count from 1,
    // which leaves 0 to mean "not found".
    int eski = 0, deneme = 0;
    for (int r = 1; r <= gx->ubItemCount(); ++r) {
        if (gx->ubValues(QStringLiteral("Adı"), r).toString() == QLatin1String("Eski")) eski = r;
        if (gx->ubValues(QStringLiteral("Adı"), r).toString() == QLatin1String("Deneme/2024")) deneme = r;
    }
    ASSERT_GT(eski, 0);
    ASSERT_GT(deneme, 0);
    // Deleting acts on the current row, so the row has to be clicked first.
    backupClickRow(w.grid(), eski);
    w.menuClick(QStringLiteral("DATA_Sil"));
    EXPECT_EQ(gx->ubItemCount(), 2);
    // The row must leave the stored list too, not just the grid.
    EXPECT_EQ(DataSources::list().size(), 2);
    // Removing a row can move those after it, so the position found earlier is looked up again
    // before the click.
    for (int r = 1; r <= gx->ubItemCount(); ++r)
        if (gx->ubValues(QStringLiteral("Adı"), r).toString() == QLatin1String("Deneme/2024"))
            deneme = r;
    backupClickRow(w.grid(), deneme);
    EXPECT_TRUE(w.kmtOk()->isEnabled());
    QTest::mouseClick(w.kmtOk(), Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(DataSources::sameFolder(mdlQuxorDB::puDataRoot_str(), rootB_));
    // The switch also goes into the settings, as the value DataSource, besides changing the root
    // in memory.
    EXPECT_TRUE(DataSources::sameFolder(
        MdlReg::RegValue(MdlReg::RegRead, QString(), QStringLiteral("DataSource"), QString(), MdlReg::HKEY_LOCAL_MACHINE).toString(),
        rootB_));
    // The data layer names its server databases from the new root.
    EXPECT_TRUE(DataSources::sameFolder(qx::DbConnection::dataRoot(), rootB_));
}

// An installation started on a folder no named source has: the window lists
// it, under its folder's name, and a switch away keeps it to come back to.
TEST_F(SingleUser, TheFolderInUseIsListedWithoutANameAndKeptWhenLeft)
{
    MdlWQForm::ScriptedMsgBox boxes;
    ASSERT_TRUE(DataSources::add(QStringLiteral("a"), rootB_));  // its folder's name is taken
    FrmWQ_DataSource w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    clsGridEX *gx = w.wrapper();
    // One stored source plus the folder in use, which no source names, makes two rows.
    ASSERT_EQ(gx->ubItemCount(), 2);
    // The folder in use is called a, but that name already belongs to the source on folder b, so
    // the row is shown as "a (2)".
    EXPECT_EQ(gx->ubValues(QStringLiteral("Adı"), w.grid()->row()).toString(), QStringLiteral("a (2)"));
    EXPECT_TRUE(DataSources::sameFolder(gx->ubValues(QStringLiteral("Dizin"), w.grid()->row()).toString(), rootA_));
    EXPECT_FALSE(w.kmtOk()->isEnabled());
    w.menuClick(QStringLiteral("DATA_Sil"));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.calls().last().content, QStringLiteral("Üzerinde Çalışılan Veri Kaynağı Silinemez!.."));
    EXPECT_EQ(DataSources::list().size(), 1);  // shown, not stored

    // With two rows, this picks whichever is not current: 2 when the current row is 1, otherwise
    // 1.
    backupClickRow(w.grid(), w.grid()->row() == 1 ? 2 : 1);
    ASSERT_TRUE(w.kmtOk()->isEnabled());
    QTest::mouseClick(w.kmtOk(), Qt::LeftButton);
    EXPECT_TRUE(DataSources::sameFolder(mdlQuxorDB::puDataRoot_str(), rootB_));
    QStringList stored;
    // cleanPath() drops a trailing slash, so the comparison holds whichever way a folder was
    // stored.
    for (const DataSources::Source &src : DataSources::list())
        stored << src.name + QLatin1Char('=') + QDir::cleanPath(src.folder);
    // Sorting makes the order of the list irrelevant. "a (2)=" comes before "a=" because a space
    // sorts before an equals sign.
    stored.sort();
    EXPECT_EQ(stored, (QStringList{QStringLiteral("a (2)=") + QDir::cleanPath(rootA_), QStringLiteral("a=") + QDir::cleanPath(rootB_)}));
}

// The folder picker is answered twice. The first folder is empty and is turned down, leaving the
// field blank; the second is data root b and is taken. The new source must then be stored and
// listed, and must be possible to choose.
TEST_F(SingleUser, ANewDataSourceTakesOnlyAFolderWithTheCommonDatabase)
{
    FrmWQ_DataSource w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_FALSE(w.kmtOk()->isEnabled());  // only the folder in use: nothing to choose
    qx::ScriptedDialogs dialogs;
    QDir().mkpath(path(QStringLiteral("bos")));
    // The answers are used up in this order, one for each F8 pressed in the dialog below.
    dialogs.answerFolder(path(QStringLiteral("bos")));
    dialogs.answerFolder(path(QStringLiteral("b")));
    bool driven = false;
    DialogScript script;
    // Runs while the dialog is open inside menuClick(). A failed ASSERT here leaves just this
    // lambda, so driven, set on the last line, proves that the steps ran to the end.
    script.then([&](QDialog *d) {
        auto *box = qobject_cast<FrmWQInputBox *>(d);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->CtlForm1->caption(), QStringLiteral("Yeni Veri Kaynağı"));
        box->gridEX->setValueC(QStringLiteral("Adı"), QStringLiteral("Şube"));
        GridControl *g = box->GridEX1;
        // viewIndexOf() counts from 0 and setCol() from 1, hence the added one. The column must be
        // current before F8 can press its button.
        g->setCol(g->viewIndexOf(g->columns().item(QStringLiteral("Dizin"))) + 1);
        QTest::keyClick(g->cardView(), Qt::Key_F8);  // the field's button
        EXPECT_EQ(box->gridEX->valueC(QStringLiteral("Dizin")).toString(), QString());  // no ortak.wdb
        // The name is already filled in, so it is the missing folder that keeps OK disabled.
        EXPECT_FALSE(box->cmdOK->isEnabled());
        QTest::keyClick(g->cardView(), Qt::Key_F8);
        // The picker answered with b without a slash at its end; the field holds it with the
        // slash, the same form as rootB_.
        EXPECT_EQ(box->gridEX->valueC(QStringLiteral("Dizin")).toString(), rootB_);
        EXPECT_EQ(dialogs.folderRequests.last().title, QStringLiteral("Klasörü Seçin:"));
        box->cmdOK_Click();
        driven = true;
    });
    w.menuClick(QStringLiteral("DATA_Ekle"));
    ASSERT_TRUE(driven);
    const QList<DataSources::Source> list = DataSources::list();
    // One entry: the folder in use gets a row in the window but is not stored by adding another
    // source.
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].name, QStringLiteral("Şube"));
    EXPECT_EQ(list[0].folder, rootB_);
    ASSERT_EQ(w.wrapper()->ubItemCount(), 2);  // with the folder in use, still the chosen row
    EXPECT_FALSE(w.kmtOk()->isEnabled());
    for (int r = 1; r <= w.wrapper()->ubItemCount(); ++r)
        if (w.wrapper()->ubValues(QStringLiteral("Adı"), r).toString() == QStringLiteral("Şube"))
            backupClickRow(w.grid(), r);
    EXPECT_TRUE(w.kmtOk()->isEnabled());  // another folder than the one in use
}

// ----------------------------------------------------------------- backups

TEST_F(SingleUser, GeneralBackupRefusesBadFoldersIsNotStartedWhileTheUpdaterWorksAndHandsTheZipOver)
{
    QString message;
    // An empty folder means none has been chosen, which is refused with a message of its own.
    MdlQuxorGenel::setBackupFolderForRun(QString());
    EXPECT_EQ(MdlQuxorYedek::puYedekGenel_lng(message, prog_), MdlQuxorYedek::Refused);
    EXPECT_EQ(message, MdlQuxorYedek::kNoFolder);
    // Three folders that overlap the data: the root itself, the temporary folder that holds both
    // roots, and a folder inside _data. A backup folder may be neither above the data nor within
    // it.
    for (const QString &bad : {rootA_, path(QString()), rootA_ + QStringLiteral("_data/yedek")}) {
        MdlQuxorGenel::setBackupFolderForRun(bad);
        EXPECT_EQ(MdlQuxorYedek::puYedekGenel_lng(message, prog_), MdlQuxorYedek::Refused) << bad.toStdString();
        EXPECT_EQ(message, MdlQuxorYedek::kContainsData);
    }
    // A folder beside the data roots is accepted, so the remaining results depend on the updater
    // alone.
    MdlQuxorGenel::setBackupFolderForRun(path(QStringLiteral("yedek")));
    {
        // Holding this lock plays an updater at work. The lock ends with the block, which is why
        // the same call succeeds right after it. tryLock(0) does not wait, so a lock held
        // elsewhere would fail the test at once.
        QLockFile busy(UpdaterCommandLine::busyLockFile());
        ASSERT_TRUE(busy.tryLock(0));
        EXPECT_EQ(MdlQuxorYedek::puYedekGenel_lng(message, prog_), MdlQuxorYedek::NotStarted);
        EXPECT_EQ(message, MdlQuxorYedek::kBusy);
    }
    EXPECT_EQ(MdlQuxorYedek::puYedekGenel_lng(message, prog_), MdlQuxorYedek::Started);
    // Started says that the updater was launched, not that it has finished, so its line has to be
    // waited for.
    const QStringList calls = updaterCalls(1);
    ASSERT_EQ(calls.size(), 1);
    const QString line = calls[0];
    // The start and the end of the line are compared and the rest of the zip's name is left open.
    // The source is the whole _data folder, written without a slash at its end.
    EXPECT_TRUE(line.startsWith(QStringLiteral("security=[") + UpdaterCommandLine::kSecurityToken
                                + QStringLiteral("] type=[cmdZip_folder] zipName=[") + path(QStringLiteral("yedek/_Genel/"))))
        << line.toStdString();
    EXPECT_TRUE(line.endsWith(QStringLiteral(".zip] source=[") + rootA_ + QStringLiteral("_data]"))) << line.toStdString();
}

TEST_F(SingleUser, TaxpayerListBackupOffersEveryListAndZipsTheCheckedOnes)
{
    MdlQuxorGenel::setBackupFolderForRun(path(QStringLiteral("yedek")));
    // A list's name can come from two kinds of file: the listName element of mukellef.xml, or the
    // first quoted field of a listeadi file, whose name is written in lower case here.
    writeFile(QStringLiteral("a/_data/_muhasebe/ABC.muh/mukellef.xml"),
              "<quxor><version>1</version><listName>Ana Liste</listName></quxor>");
    writeFile(QStringLiteral("a/_data/_isletme/XYZ.isl/listeadi.isl"), "\"Şube Çalışanları\",x\r\n");
    // A file with another extension must neither add a row nor replace the list's name.
    writeFile(QStringLiteral("a/_data/_isletme/XYZ.isl/ListeAdi.old"), "other\r\n");
    FrmQxrYedekle w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    clsGridEX *gx = w.wrapper();
    ASSERT_EQ(gx->ubItemCount(), 2);
    EXPECT_EQ(gx->ubValues(QStringLiteral("Modül"), 1).toString(), QStringLiteral("İşletme"));
    EXPECT_EQ(gx->ubValues(QStringLiteral("Mükellef Listesi"), 1).toString(), QStringLiteral("Şube Çalışanları"));
    EXPECT_EQ(gx->ubValues(QStringLiteral("Modül"), 2).toString(), QStringLiteral("Muhasebe"));
    EXPECT_EQ(gx->ubValues(QStringLiteral("Mükellef Listesi"), 2).toString(), QStringLiteral("Ana Liste"));
    // Nothing is checked yet, and the backup needs at least one list. toggleAll() then checks
    // both, clears both and checks them again, with the action following each time.
    EXPECT_FALSE(w.yedekleAction()->isEnabled());
    w.toggleAll();
    EXPECT_TRUE(w.yedekleAction()->isEnabled());
    EXPECT_TRUE(gx->ubValues(QStringLiteral("Check"), 2).toBool());
    backupShot(&w, QStringLiteral("taxpayer-list-backup.png"));
    w.toggleAll();
    EXPECT_FALSE(w.yedekleAction()->isEnabled());
    w.toggleAll();
    // One zip name comes back for each checked list, in the order of the rows.
    const QStringList zips = w.Yedekle();
    ASSERT_EQ(zips.size(), 2);
    EXPECT_NE(zips[0], zips[1]);  // the same second, told apart by module and list
    // The name is put in capitals, Turkish letters become plain ones and spaces go: "Şube
    // Çalışanları" turns into SUBECALISANLARI.
    EXPECT_TRUE(zips[0].startsWith(path(QStringLiteral("yedek/_Mukellef/ISLETME_SUBECALISANLARI_")))) << zips[0].toStdString();
    EXPECT_TRUE(zips[1].startsWith(path(QStringLiteral("yedek/_Mukellef/MUHASEBE_ANALISTE_")))) << zips[1].toStdString();
    const QStringList calls = updaterCalls(2);
    ASSERT_EQ(calls.size(), 2);
    // The two updater processes may write in either order, so the joined text is searched. Here
    // the source is the list's own folder, ending in a slash.
    EXPECT_TRUE(calls.join(u'\n').contains(QStringLiteral("source=[") + rootA_ + QStringLiteral("_data/_muhasebe/ABC.muh/]")));
}

// ------------------------------------------------------ the end's notice

TEST_F(SingleUser, TheEndNoticeShowsWhileStageOneWritesTheListAndNotOnceOneIsPending)
{
    qx::ScriptedMessages shown;
    SigningKey maker;
    // The program accepts scripts signed with the key that belongs to this public one, so the test
    // can sign its own.
    UpdateTrust::setPublicKeyText(maker.publicKeyBase64());
    MdlQuxorQux::UpdateSite site;
    site.programFolder = prog_;
    site.folders.app = prog_;
    site.folders.dataRoot = rootA_;
    site.folders.temp = QDir::tempPath() + u'/';
    FrmWQ_Ana main;
    CtlPopUp *popup = main.popup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->objectName(), QStringLiteral("CtlPopUp1"));
    EXPECT_EQ(popup->maxWidth(), 480);
    EXPECT_FALSE(popup->allowMove());
    const QString list = UpdaterCommandLine::processListFile(prog_);

    MdlQuxorGenel::gDikkatVeGuncelleme(popup, site);  // no upgrade script: nothing to do
    EXPECT_FALSE(QFileInfo::exists(list));
    // The popup has no text item until the notice has been put into it, which shows that this call
    // ended before that.
    EXPECT_EQ(popup->textItem(), nullptr);

    const QByteArray digest(64, 'd');
    const QByteArray script = "<s version='3' sequence='1'><g sourceapp='t' name='m.bin' check='none'>"
                              "<x type='copy' source='%datafolder%\\_upgrades' dest='%appfolder%' param='0' sha256='"
        + digest + "'/></g></s>";
    writeFile(QStringLiteral("a/_data/_upgrades/#processList3#.xml"), script);
    // The signature covers the exact bytes of the script, so the same variable is written to the
    // file and signed.
    writeFile(QStringLiteral("a/_data/_upgrades/#processList3#.xml.sig"), maker.sign(script).toLatin1());
    // Programs named as the main one: two of this installation hold its
    // files and no list is written; one of another installation holds none
    // of them (a test run starts whole programs beside this one).
    std::vector<std::unique_ptr<QProcess>> programs;
    // A copy of sleep under the wanted name gives a running process with that program name and
    // folder. The second call for the same file finds the copy and just starts it again. It would
    // run for 60 seconds, so endPrograms() stops it.
    const auto runProgram = [&](const QString &file) {
        if (!QFileInfo::exists(file)) {
            QDir().mkpath(QFileInfo(file).absolutePath());
            ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), file));
        }
        programs.push_back(std::make_unique<QProcess>());
        programs.back()->start(file, {QStringLiteral("60")});
        ASSERT_TRUE(programs.back()->waitForStarted(5000));
    };
    const auto endPrograms = [&] {
        // Waiting after kill() makes sure the processes are gone before the next call looks for
        // them and before their file is removed.
        for (auto &p : programs) {
            p->kill();
            p->waitForFinished(5000);
        }
        programs.clear();
    };
    // A failed ASSERT inside the lambda returns from the lambda alone; this wrapper makes it end
    // the test as well.
    ASSERT_NO_FATAL_FAILURE(runProgram(prog_ + QStringLiteral("/quxor")));
    ASSERT_NO_FATAL_FAILURE(runProgram(prog_ + QStringLiteral("/quxor")));
    MdlQuxorGenel::gDikkatVeGuncelleme(popup, site);
    EXPECT_FALSE(QFileInfo::exists(list));
    endPrograms();
    QFile::remove(prog_ + QStringLiteral("/quxor"));
    ASSERT_NO_FATAL_FAILURE(runProgram(path(QStringLiteral("other/quxor"))));
    ASSERT_NO_FATAL_FAILURE(runProgram(path(QStringLiteral("other/quxor"))));
    // The programs must still be running during this call: the list is written although two
    // programs of that name exist, because they run from another folder.
    MdlQuxorGenel::gDikkatVeGuncelleme(popup, site);
    endPrograms();
    // %datafolder% became the root's _data folder and %appfolder% the program folder, backslashes
    // became slashes, and m.bin was added to both paths. The param and the digest follow as the
    // last two fields.
    EXPECT_EQ(QString::fromUtf8(readFile(QStringLiteral("prog/#processList#.csv"))),
              QStringLiteral("sequence;1\r\ncopy;") + rootA_ + QStringLiteral("_data/_upgrades/m.bin;") + prog_ + QStringLiteral("/m.bin;0;")
                  + QString::fromLatin1(digest) + QStringLiteral("\r\n"));
    EXPECT_EQ(shown.count(), 0);
    ASSERT_NE(popup->textItem(), nullptr);
    EXPECT_TRUE(popup->textItem()->text().contains(QStringLiteral("güncellemeler denetleniyor...")));
    EXPECT_EQ(popup->popupWindow(), nullptr);  // hidden again
    EXPECT_EQ(popup->defaultLocation(), 2);

    // A pending list is left for the next start and nothing shows.
    writeFile(QStringLiteral("prog/#processList#.csv"), "delete;/x;0\r\n");
    // Emptied so that the check below can tell whether the next call wrote the notice again.
    popup->textItem()->clear();
    MdlQuxorGenel::gDikkatVeGuncelleme(popup, site);
    EXPECT_EQ(readFile(QStringLiteral("prog/#processList#.csv")), QByteArray("delete;/x;0\r\n"));
    EXPECT_TRUE(popup->textItem()->text().isEmpty());

    // The notice is hidden by the time gDikkatVeGuncelleme() returns, so it is shown directly here
    // to have a window for the picture.
    popup->show(MdlQuxorGenel::updateNoticeMarkup());
    ASSERT_NE(popup->popupWindow(), nullptr);
    backupShot(popup->popupWindow(), QStringLiteral("update-notice.png"));
    popup->hidden();

    // Without the key nothing is written; the user is told once.
    QFile::remove(list);
    UpdateTrust::setPublicKeyText(QString());
    // The notice about the missing key is given once per process, so its mark is cleared first;
    // two calls must then give one message. It is cleared again at the end for whatever runs next.
    UpdateTrust::resetNoKeyNotice();
    MdlQuxorGenel::gDikkatVeGuncelleme(popup, site);
    MdlQuxorGenel::gDikkatVeGuncelleme(popup, site);
    EXPECT_FALSE(QFileInfo::exists(list));
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.lastText(), UpdateTrust::noKeyNotice());
    UpdateTrust::resetNoKeyNotice();
}

// Counts the requests that reach a local HTTP server. The timer's handler is called directly, so
// periods given in minutes pass without waiting. The expected count goes from 1 to 2 and then
// stays there while checks are switched off.
TEST_F(SingleUser, TheUpdateCheckRunsAtTheFirstShowThenEveryPeriodAndNeverOnAWorkstation)
{
    using quxor::testing::FakeHttpService;
    using quxor::testing::FakeReply;
    qx::ScriptedMessages shown;
    MdlWQForm::ScriptedMsgBox boxes;
    FakeHttpService fake;
    ASSERT_TRUE(fake.start());
    // The maker's service has nothing to offer: each check is one question.
    fake.route("POST", "/api", FakeReply::text("<?xml version=\"1.0\"?><webApi><issucceded>0</issucceded></webApi>", 200,
                                               "application/xml"));
    qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("BaseAddress"), fake.baseUrl() + QStringLiteral("/api"));
    // Kept so that the last lines can put the mode back, since it holds for the whole process.
    const int mode = ProgramState::usageMode();
    const auto period = [](int minutes) {
        MdlReg::RegValue(MdlReg::RegWrite, QString(), QStringLiteral("upgradeRefresh"), minutes, MdlReg::HKEY_LOCAL_MACHINE);
    };
    ProgramState::setUsageMode(1);
    period(2);
    {
        // The block destroys the window at its end, so its timer cannot add requests to the counts
        // of the next one.
        FrmWQ_Ana w;
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        EXPECT_EQ(w.upgradePeriod(), 2);
        EXPECT_TRUE(w.downloadTimerActive());
        EXPECT_EQ(fake.requestCount(), 1);  // at once on the first show
        // With a period of 2, the first tick sends nothing and the second sends the request.
        w.timerDownloadTimer();
        EXPECT_EQ(fake.requestCount(), 1);
        w.timerDownloadTimer();
        EXPECT_EQ(fake.requestCount(), 2);  // after the period's ticks
        w.hide();
        w.show();
        EXPECT_EQ(fake.requestCount(), 2);  // only the first show checks
    }
    period(0);  // switched off
    {
        FrmWQ_Ana w;
        w.show();
        EXPECT_FALSE(w.downloadTimerActive());
        EXPECT_EQ(fake.requestCount(), 2);
    }
    // The period is set back to 2, so that the usage mode alone explains why the window below
    // reports 0 and starts no timer.
    period(2);
    ProgramState::setUsageMode(0);
    {
        FrmWQ_Ana w;
        w.show();
        EXPECT_FALSE(w.downloadTimerActive());
        EXPECT_EQ(w.upgradePeriod(), 0);
        EXPECT_EQ(fake.requestCount(), 2);
    }
    ProgramState::setUsageMode(mode);
    MdlReg::RegValue(MdlReg::RegDelete, QString(), QStringLiteral("upgradeRefresh"), QVariant(), MdlReg::HKEY_LOCAL_MACHINE);
    qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("BaseAddress"), QString());
}

TEST(BackupNames, ModuleWordsAndTheTimeStamp)
{
    const QDateTime at(QDate(2024, 3, 5), QTime(7, 8, 9));
    // Single-digit parts show the padding: 5 March 2024, 07:08:09 becomes 05032024_070809, with
    // the day first. The colon and the question mark are dropped from the list's name, and the
    // module loses its spaces.
    EXPECT_EQ(MdlQuxorYedek::listZipName(QStringLiteral("/y/"), QStringLiteral("Serbest Meslek Defteri"), QStringLiteral("Öğr:Liste?"), at),
              QStringLiteral("/y/_Mukellef/SERBESTMESLEKDEFTERI_OGRLISTE_05032024_070809.zip"));
    // The folder below _data decides the module, whatever its case. A folder that is not known
    // gives an empty name, as the third call shows.
    EXPECT_EQ(MdlQuxorYedek::ModulAdi(QStringLiteral("/d/_data/_OTOMASYON/x")), QStringLiteral("Ofis Otomasyon"));
    EXPECT_EQ(MdlQuxorYedek::ModulAdi(QStringLiteral("/d/_data/_personel/x")), QStringLiteral("Personel"));
    EXPECT_EQ(MdlQuxorYedek::ModulAdi(QStringLiteral("/d/_data/diger")), QString());
    // A file that does not exist gives an empty name.
    EXPECT_EQ(MdlQuxorYedek::ListeAdi(QStringLiteral("/yok/ListeAdi.muh")), QString());
}

}  // namespace
