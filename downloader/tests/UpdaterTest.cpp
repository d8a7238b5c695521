// The updater program: its start and single copy, the download job against
// a fake web service with the checksum rule, the process list executor, the
// zip job of backups and the wait for the main program of this session.
#include "downloader/DownloadJob.h"
#include "downloader/frmDownloader.h"
#include "downloader/frmZip.h"
#include "downloader/mdlDownLoader.h"
#include "downloader/mdlUpdateAsistan.h"

#include "quxor/core/FileReplace.h"
#include "quxor/core/MdlQuxorQuxUpdate.h"
#include "quxor/core/MdlQuxorYedek.h"
#include "quxor/core/ProgramState.h"
#include "quxor/core/UpdateTrust.h"
#include "quxor/core/UpdaterCommandLine.h"
#include "quxor/core/tests/SigningKey.h"

#include "common/data/DbConnection.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/formats/FormatsSettings.h"
#include "common/helpers/MdlReg.h"
#include "common/services/MdlQuxorGenel_Backups.h"
#include "common/helpers/ZipArchive.h"
#include "testing/TempDirTest.h"
#include "testing/fakes/FakeHttpService.h"
#include "testing/fixtures/DataRootBuilder.h"
#include "ui/forms/MdlWQForm.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLockFile>
#include <QtCore/QMap>
#include <QtCore/QProcess>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace quxor::testing;

// Saves a picture of the widget for a person to look at; nothing is asserted about it. The folder
// is made first because saving a picture does not create one.
void shot(QWidget *w, const QString &name)
{
    const QString dir = QStringLiteral(QUXOR_BUILD_DIR "/screenshots");
    QDir().mkpath(dir);
    w->grab().save(dir + QLatin1Char('/') + name);
}

// Lower-case hex, the form the download job computes; a test that wants capitals converts the
// result itself.
QString md5(const QByteArray &b)
{
    return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Md5).toHex());
}

// Lower-case hex as well. It stands for the digest a list would carry, so handing it other bytes
// than the file's makes a mismatch.
QString sha256(const QByteArray &b)
{
    return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex());
}

// The head line of a download list. row() writes its fields in this same order: address, folder,
// file name, MD5, SHA-256 and a note.
const QString kHead =
    QStringLiteral("fld_str_downloadUrlæ;fld_str_directoryæ;fld_str_fileNameæ;fld_str_md5æ;fld_str_sha256æ;fld_str_notæ\r\n");

// Gives each test its own program folder, settings folder, lock file and web service. The
// overrides it sets are process-wide, so whatever a test changes beyond them it has to put back
// itself.
class Updater : public TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        qx::formats::setSettingsFolder(path(QStringLiteral("settings")));
        // Every test starts without a key. One that needs rows carried out calls setKey, or builds
        // a Context with trusted set and passes it in.
        UpdateTrust::setPublicKeyText(QString());
        UpdaterCommandLine::setBusyLockFile(path(QStringLiteral("busy.lock")));
        ASSERT_TRUE(fake_.start());
        // Without this override currentContext would take the folder of the test binary as the
        // program folder, and the jobs would work there.
        prog_ = path(QStringLiteral("prog"));
        QDir().mkpath(prog_);
        mdlUpdateAsistan::setProgramFolder(prog_);
    }
    // Empty values bring the normal behaviour back, so the next test does not inherit a key, a
    // step hook or an address of this one.
    void TearDown() override
    {
        UpdateTrust::setPublicKeyText(QString());
        FileReplace::setStepHook({});
        mdlUpdateAsistan::setProgramFolder(QString());
        UpdaterCommandLine::setBusyLockFile(QString());
        qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("BaseAddress"), QString());
        qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("PingHost"), QString());
    }
    // The fake serves the file; its row carries the SHA-256 of what is served.
    void serve(const QString &file, const QByteArray &content)
    {
        // Remembered for row(), which computes the SHA-256 from it. Call serve before row: for an
        // unknown name row() would take the digest of empty bytes.
        served_.insert(file, content);
        fake_.route("GET", "/f/" + file.toUtf8(), FakeReply::text(content));
    }
    // `sha` "*" stands for the digest of what is served.
    QString row(const QString &file, const QString &digest, const QString &folder = QString(),
                const QString &sha = QStringLiteral("*"))
    {
        // The digest parameter is the MD5. An empty sha stays empty in the row, since only the
        // star is replaced, which is how a test leaves the SHA-256 out.
        return fake_.baseUrl() + QStringLiteral("/f/") + file + u';' + (folder.isEmpty() ? prog_ : folder) + u';' + file + u';'
            + digest + u';' + (sha == QLatin1String("*") ? sha256(served_.value(file)) : sha) + QStringLiteral(";x\r\n");
    }
    // The installation's data root, where the updater's own start reads it.
    void setDataSource(const QString &root)
    {
        // Writes under the same key that currentContext reads, and puts the former settings root
        // back so that later reads are not redirected.
        const QString old = MdlReg::settingsRoot();
        MdlReg::setSettingsRoot(ProgramState::programKey());
        MdlReg::RegValue(MdlReg::RegWrite, QString(), QStringLiteral("DataSource"), root, MdlReg::HKEY_LOCAL_MACHINE);
        MdlReg::setSettingsRoot(old);
    }
    // The built updater in the program folder, as an installation has it,
    // and a stand-in main program that, once started, lists `file` into the
    // returned mark file.
    QString installRealUpdater(const QString &file)
    {
        // A copy of the program built with this test, so the start, the command line and the exit
        // code are those of a real process.
        const QString updater = UpdaterCommandLine::updaterFile(prog_);
        EXPECT_TRUE(QFile::copy(QStringLiteral(QUXOR_DOWNLOADER_PROGRAM), updater));
        QFile::setPermissions(updater, QFile::permissions(updater) | QFileDevice::ExeOwner);
        const QString mark = path(QStringLiteral("started.txt"));
        // The script writes to a temporary name and then moves it, so the mark file is complete as
        // soon as it exists. Its text is the path of file if that was there at the start, else an
        // error message of ls.
        const QString mainProgram = writeFile(QStringLiteral("prog/quxor"),
                                              QStringLiteral("#!/bin/sh\nls '%1' > '%2.tmp' 2>&1 && mv '%2.tmp' '%2'\n")
                                                  .arg(file, mark)
                                                  .toUtf8());
        QFile::setPermissions(mainProgram, QFile::permissions(mainProgram) | QFileDevice::ExeOwner);
        return mark;
    }
    // The installation's key (any text will do where nothing is verified).
    void setKey() { UpdateTrust::setPublicKeyText(QString(44, QLatin1Char('A'))); }
    // Answers only the routes a test sets and counts the requests, which lets a test prove that
    // nothing was fetched.
    FakeHttpService fake_;
    // Has no trailing separator; tests add the slash with the file name.
    QString prog_;
    // What each file name serves, the source of the digests in row().
    QMap<QString, QByteArray> served_;
};

// ---------------------------------------------------------------- download

TEST_F(Updater, OnlyAFileWhoseDigestMatchesIsMovedAndAFailingRowIsTriedFiveTimes)
{
    // Three files, with the bad row in the middle, to show that the job goes on to c.bin after
    // b.bin has failed for good.
    serve(QStringLiteral("a.bin"), "AAA");
    serve(QStringLiteral("b.bin"), "BBB");
    serve(QStringLiteral("c.bin"), "CCC");
    DownloadJob job;
    job.setAllowedFolders(prog_, QString(), true);
    // The digest of the list in capitals matches the computed lower-case one.
    ASSERT_TRUE(job.load(kHead + row(QStringLiteral("a.bin"), md5("AAA").toUpper()) + row(QStringLiteral("b.bin"), md5("XXX"))
                         + row(QStringLiteral("c.bin"), md5("CCC"))));
    // Collects every status text in order; the window shows the same texts to the user.
    QStringList statuses;
    // The result is 1 because a row is left over, even though the other two files arrived.
    EXPECT_EQ(job.run([&](const QString &s) { statuses << s; }), 1);
    EXPECT_EQ(readFile(QStringLiteral("prog/a.bin")), QByteArray("AAA"));
    EXPECT_EQ(readFile(QStringLiteral("prog/c.bin")), QByteArray("CCC"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("prog/b.bin"))));
    // a.bin and c.bin take one attempt each, b.bin a first one and four more, 7 in all.
    EXPECT_EQ(job.attemptsMade(), 1 + 5 + 1);
    // The first attempt shows the bare name; from the second on the number of the retry follows in
    // parentheses.
    EXPECT_EQ(statuses, (QStringList{QStringLiteral("   'a.bin'"), QStringLiteral("   'b.bin'"), QStringLiteral("   'b.bin(1)'"),
                                     QStringLiteral("   'b.bin(2)'"), QStringLiteral("   'b.bin(3)'"), QStringLiteral("   'b.bin(4)'"),
                                     QStringLiteral("   'c.bin'")}));
    // The failed row stays as it stood, columns the job does not know included.
    EXPECT_EQ(job.text(), kHead + row(QStringLiteral("b.bin"), md5("XXX")));
}

// A key does not widen the folders a row may write to. Three folders and one file name are
// refused, and the same file with a proper row then goes in.
TEST_F(Updater, TargetsOutsideTheFoldersThroughLinksAndNamesWithPathsAreRefusedEvenWithAKey)
{
    serve(QStringLiteral("a.bin"), "AAA");
    DownloadJob job;
    job.setAllowedFolders(prog_, path(QStringLiteral("root/_data")), true);
    QDir().mkpath(path(QStringLiteral("elsewhere")));
    // A link inside the program folder that leads out of it.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("elsewhere")), prog_ + QStringLiteral("/lib")));
    // An outside folder named directly, a link to it, and a folder below the link that does not
    // exist yet. The last shows that the link is followed even where the end of the path is still
    // missing.
    for (const QString &folder : {path(QStringLiteral("elsewhere")), prog_ + QStringLiteral("/lib"),
                                  prog_ + QStringLiteral("/lib/deeper")}) {
        ASSERT_TRUE(job.load(kHead + row(QStringLiteral("a.bin"), md5("AAA"), folder)));
        QString why;
        EXPECT_FALSE(job.attempt(0, &why)) << folder.toStdString();
        EXPECT_EQ(why, QStringLiteral("hedef klasör izinli değil"));
    }
    // The refusal came before anything was made: not even the deeper folder or a hidden temporary
    // file is there.
    EXPECT_TRUE(QDir(path(QStringLiteral("elsewhere"))).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    // Written by hand because row() uses one name for both the address and the file column. Here
    // only the target name climbs out, to the folder above the program folder.
    ASSERT_TRUE(job.load(kHead + fake_.baseUrl() + QStringLiteral("/f/a.bin;") + prog_ + QStringLiteral(";../a.bin;") + md5("AAA")
                         + u';' + sha256("AAA") + QStringLiteral(";x\r\n")));
    QString why;
    EXPECT_FALSE(job.attempt(0, &why));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("a.bin"))));
    // The counter-check: the same file and digests with an allowed folder are accepted, so the
    // refusals above were about the target.
    ASSERT_TRUE(job.load(kHead + row(QStringLiteral("a.bin"), md5("AAA"))));
    EXPECT_EQ(job.run(), 0);
    EXPECT_EQ(readFile(QStringLiteral("prog/a.bin")), QByteArray("AAA"));
}

// A wrong MD5 means a broken transfer and is tried again; a wrong SHA-256 stops the job. That one
// bad file also keeps the good ones out.
TEST_F(Updater, AFileWhoseSha256IsNotTheListsStopsTheJobAndNoFileGoesIn)
{
    serve(QStringLiteral("a.bin"), "AAA");
    serve(QStringLiteral("b.bin"), "swapped");
    writeFile(QStringLiteral("prog/a.bin"), "old a");
    writeFile(QStringLiteral("prog/b.bin"), "old b");
    // Two rounds: a well-formed digest of other content, then no digest at all. Both must stop the
    // job in the same way.
    for (const QString &listed : {sha256("the maker's b"), QString()}) {
        DownloadJob job;
        job.setAllowedFolders(prog_, QString(), true);
        // The MD5 holds (the transfer was whole); the SHA-256 is the maker's word.
        const QString rows = row(QStringLiteral("a.bin"), md5("AAA")) + row(QStringLiteral("b.bin"), md5("swapped"), {}, listed);
        ASSERT_TRUE(job.load(kHead + rows));
        // 2 tells a stopped job from 1, rows left over, and 0, all arrived.
        EXPECT_EQ(job.run(), 2);
        EXPECT_EQ(job.attemptsMade(), 2);  // no retries: this is no accident of the line
        EXPECT_TRUE(job.refusal().contains(prog_ + QStringLiteral("/b.bin"))) << job.refusal().toStdString();
        // a.bin had passed its own checks by then, yet the old file is still there: arrived files
        // do not go in while another may still stop the job.
        EXPECT_EQ(readFile(QStringLiteral("prog/a.bin")), QByteArray("old a"));
        EXPECT_EQ(readFile(QStringLiteral("prog/b.bin")), QByteArray("old b"));
        // The list keeps both rows, a.bin included, since neither file was put in place.
        EXPECT_EQ(job.text(), kHead + rows);
        // The two old files and nothing else; hidden files are counted too, so a leftover under a
        // dot name would show.
        EXPECT_EQ(QDir(prog_).entryList(QDir::Files | QDir::Hidden).size(), 2);  // nothing staged left behind
    }
}

// Tested twice: through prDownload, which stops before it reads the list, and on the job itself,
// which must hold back on its own when told that there is no key.
TEST_F(Updater, WithoutAKeyTheDownloadJobFetchesNothingAndKeepsItsList)
{
    // While it lives, message boxes are recorded here instead of shown, so the test does not block
    // on one.
    MdlWQForm::ScriptedMsgBox boxes;
    serve(QStringLiteral("quxor"), "#!/bin/sh\necho owned\n");
    // The host to ping is the fake service, so the missing requests below cannot be blamed on an
    // unreachable network.
    qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("PingHost"), QStringLiteral("127.0.0.1:%1").arg(fake_.port()));
    writeFile(QStringLiteral("prog/quxor"), "the program");
    const QByteArray text = (kHead + row(QStringLiteral("quxor"), md5("#!/bin/sh\necho owned\n"))).toUtf8();
    const QString list = writeFile(QStringLiteral("prog/#downloadList#.csv"), text);
    mdlDownLoader::prDownload(list, true);
    EXPECT_EQ(readFile(QStringLiteral("prog/quxor")), QByteArray("the program"));
    EXPECT_EQ(readFile(QStringLiteral("prog/#downloadList#.csv")), text);
    // Not a single request, which rules out a file that was fetched and then thrown away.
    EXPECT_EQ(fake_.requestCount(), 0);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.calls().last().content, UpdateTrust::noKeyNotice());
    DownloadJob job;
    // The last argument says that no key is there. The folder is allowed and the digests fit, so
    // only the missing key can hold the row back.
    job.setAllowedFolders(prog_, QString(), false);
    ASSERT_TRUE(job.load(QString::fromUtf8(text)));
    // The row is left over, hence 1 and not the 2 of a stopped job.
    EXPECT_EQ(job.run(), 1);
    EXPECT_EQ(readFile(QStringLiteral("prog/quxor")), QByteArray("the program"));
}

TEST_F(Updater, TheDownloadWindowWaitsForTheQueueThenWritesBackWhatIsLeft)
{
    MdlWQForm::ScriptedMsgBox boxes;
    // Taken one by one: 2 makes the window wait two minutes, the first 0 lets the download begin
    // and the second 0 answers its end.
    QList<QByteArray> queue{"2", "0", "0"};
    serve(QStringLiteral("a.bin"), "AAA");
    fake_.route("POST", "/api", [&](const FakeRequest &) {
        const QByteArray v = queue.isEmpty() ? QByteArray("0") : queue.takeFirst();
        return FakeReply::text("<?xml version=\"1.0\"?><webApi><issucceded>1</issucceded><values>" + v + "</values></webApi>", 200,
                               "application/xml");
    });
    qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("BaseAddress"), fake_.baseUrl() + QStringLiteral("/api"));
    qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("PingHost"), QStringLiteral("127.0.0.1:%1").arg(fake_.port()));
    // A minute lasts 400 ms here, so the wait of two minutes takes about 0.8 seconds.
    frmDownloader::setMinuteMs(400);
    setKey();
    const QString list = writeFile(QStringLiteral("prog/#downloadList#.csv"), (kHead + row(QStringLiteral("a.bin"), md5("AAA"))).toUtf8());
    // The first waiting text the window shows, however loaded the machine is.
    QString waiting;
    // prDownload blocks inside the window's own event loop, so the window can only be watched from
    // a timer that this loop serves.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *w = qobject_cast<frmDownloader *>(QApplication::activeModalWidget());
        // Passes until a waiting text appears, and afterwards keeps the first one; later texts
        // would show fewer minutes.
        if (!w || !waiting.isEmpty() || !w->lblStat()->text().startsWith(QLatin1String("bekleniyor... ")))
            return;
        waiting = w->lblStat()->text();
        EXPECT_EQ(w->windowTitle(), QStringLiteral("quxOR downloader"));
        shot(w, QStringLiteral("downloader-window.png"));
    });
    poll.start(10);
    mdlDownLoader::prDownload(list, true);
    poll.stop();
    // The whole answer of the service is shown, before any minute has been counted down.
    EXPECT_EQ(waiting, QStringLiteral("bekleniyor... 2."));
    EXPECT_EQ(readFile(QStringLiteral("prog/a.bin")), QByteArray("AAA"));
    // Only the head line is left: the row of an arrived file leaves the list, the list file itself
    // stays.
    EXPECT_EQ(QString::fromUtf8(readFile(QStringLiteral("prog/#downloadList#.csv"))), kHead);
    // prDownload logs the arrived file in the program folder, next to the list; the name is padded
    // with blanks.
    EXPECT_TRUE(readFile(QStringLiteral("prog/guncel.log")).startsWith("'a.bin'  "));
    ASSERT_GE(boxes.count(), 1);
    // The text for a complete job. A job that leaves rows behind ends with another one.
    EXPECT_EQ(boxes.calls().last().content, QStringLiteral("Güncelleme işlemi tamamlandı.\r\nDeğişikliklerin etkili olabilmesi için "
                                                           "\r\nprogramınızı yeniden başlatmalısınız."));
    // The length of a minute is a static setting, so the real 60000 ms must be put back for the
    // tests after this one.
    frmDownloader::setMinuteMs(60000);
}

// The download window of a job, its queue answers given in order ("0" once they run out).
class DownloadWindow : public Updater
{
protected:
    // Prepares everything for a job of three files that succeeds unless the test closes the
    // window; a test only sets the queue answers and the delay.
    void SetUp() override
    {
        Updater::SetUp();
        fake_.route("POST", "/api", [this](const FakeRequest &r) {
            // One address serves both messages, so the body decides: the end of a download carries
            // this element, and everything else is counted as a question for a place in the queue.
            const bool end = r.body.contains("<queue>end</queue>");
            if (end)
                ++ends_;
            else
                ++begins_;
            // An end message does not use up an answer from queue_, so a test lists only the
            // answers to the questions.
            const QByteArray v = end || queue_.isEmpty() ? QByteArray("0") : queue_.takeFirst();
            FakeReply reply = FakeReply::text("<?xml version=\"1.0\"?><webApi><issucceded>1</issucceded><values>" + v
                                                  + "</values></webApi>",
                                              200, "application/xml");
            // Only the question is slowed down; a delayed end would just make the test longer.
            reply.delayMs = end ? 0 : beginDelayMs_;
            return reply;
        });
        // Each file holds its own name in capitals, so a.bin contains A.BIN, and the MD5 values in
        // rows_ are taken from these texts.
        for (const char *f : {"a.bin", "b.bin", "c.bin"})
            serve(QString::fromLatin1(f), QByteArray(f).toUpper());
        qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("BaseAddress"), fake_.baseUrl() + QStringLiteral("/api"));
        qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("PingHost"),
                                     QStringLiteral("127.0.0.1:%1").arg(fake_.port()));
        UpdateTrust::setPublicKeyText(QString(44, QLatin1Char('A')));
        // A minute lasts 150 ms in these tests.
        frmDownloader::setMinuteMs(150);
        rows_ = kHead + row(QStringLiteral("a.bin"), md5("A.BIN")) + row(QStringLiteral("b.bin"), md5("B.BIN"))
            + row(QStringLiteral("c.bin"), md5("C.BIN"));
        list_ = writeFile(QStringLiteral("prog/#downloadList#.csv"), rows_.toUtf8());
    }
    void TearDown() override
    {
        // Put back first, since the setting is static and other tests rely on a real minute.
        frmDownloader::setMinuteMs(60000);
        Updater::TearDown();
    }
    // Runs the job; `closes` close requests go to the window once its status reads `when`.
    void runClosingAt(const QString &when, int closes)
    {
        // The window runs inside prDownload, so the close requests have to come from a timer
        // served by its event loop.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *w = qobject_cast<frmDownloader *>(QApplication::activeModalWidget());
            // closes counts down to 0 and then blocks further rounds, so exactly the asked number
            // of requests is sent.
            if (!w || closes == 0 || w->lblStat()->text() != when)
                return;
            // All requests go out in the same round, with no event handled in between by the
            // timer, so two of them arrive as a quick pair.
            for (; closes > 0; --closes)
                w->close();
        });
        // A very short interval, because the status of one file may stand only for a moment.
        poll.start(1);
        mdlDownLoader::prDownload(list_, true);
        poll.stop();
        // A count above 0 means that the awaited status was never seen. Without this check the
        // test would pass without having closed anything.
        EXPECT_EQ(closes, 0) << "the window never showed " << when.toStdString();
    }
    // Answers still to give, first one first; an empty list answers 0, which lets the download
    // begin.
    QList<QByteArray> queue_;
    // Messages counted over the whole test, also over several jobs, and the delay of a question's
    // answer in milliseconds.
    int ends_ = 0, begins_ = 0, beginDelayMs_ = 0;
    // The full text of the list, for writing it again or comparing, and the path of its file.
    QString rows_, list_;
};

// Closing is not an abort: the file in progress is finished and put in place, and the rows after
// it stay for the next job.
TEST_F(DownloadWindow, AClosedWindowStopsAfterTheCurrentFileAndKeepsTheRowsItDidNotReach)
{
    MdlWQForm::ScriptedMsgBox boxes;
    // The status names the file at the start of its attempt, so the request arrives while a.bin is
    // in progress.
    runClosingAt(QStringLiteral("   'a.bin'"), 1);
    EXPECT_EQ(readFile(QStringLiteral("prog/a.bin")), QByteArray("A.BIN"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("prog/b.bin"))));
    // The row of a.bin is gone and the two untouched rows follow the head in their old order.
    EXPECT_EQ(QString::fromUtf8(readFile(QStringLiteral("prog/#downloadList#.csv"))),
              kHead + row(QStringLiteral("b.bin"), md5("B.BIN")) + row(QStringLiteral("c.bin"), md5("C.BIN")));
    // The end is reported although files are left, so the service can give the place to someone
    // else.
    EXPECT_EQ(ends_, 1);
    ASSERT_EQ(boxes.count(), 1);
    // Rows are left over, so the closing text says that some files could not be updated.
    EXPECT_EQ(boxes.calls().last().content, QStringLiteral("Güncelleme işlemi tamamlandı.\r\nAncak bazı dosyalar güncellenemedi."));
}

TEST_F(DownloadWindow, AQueueAnswerSlowerThanAMinuteStartsOneDownloadLoopOnly)
{
    // The minute timer fires while the first question waits for its answer:
    // a second question then would run a second loop that the close misses.
    MdlWQForm::ScriptedMsgBox boxes;
    // 600 ms against a minute of 150 ms: the timer has time to fire about four times before the
    // answer arrives.
    beginDelayMs_ = 600;
    runClosingAt(QStringLiteral("   'a.bin'"), 1);
    // One question only, and b.bin missing below shows that the single loop did notice the close.
    EXPECT_EQ(begins_, 1);
    EXPECT_EQ(readFile(QStringLiteral("prog/a.bin")), QByteArray("A.BIN"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("prog/b.bin"))));
    EXPECT_EQ(ends_, 1);
}

// While the window waits, a single close has no effect and a pair ends it. The two jobs run in one
// test so that ends_ can show that the second one sent nothing.
TEST_F(DownloadWindow, OneCloseWhileWaitingIsForgottenTwoCloseTheWindowAndLeaveTheList)
{
    MdlWQForm::ScriptedMsgBox boxes;
    // The window waits one minute; the next question finds the queue empty, gets 0, and the
    // download begins.
    queue_ = {"1"};
    runClosingAt(QStringLiteral("bekleniyor... 1."), 1);
    EXPECT_EQ(QString::fromUtf8(readFile(QStringLiteral("prog/#downloadList#.csv"))), kHead);  // all three arrived
    // The close during the wait did not carry over into the download, which ran through all three
    // files and reported its end.
    EXPECT_EQ(ends_, 1);

    writeFile(QStringLiteral("prog/#downloadList#.csv"), rows_.toUtf8());
    // The first job put this file in place. Without removing it, the last check of the test could
    // not tell whether the second job had fetched it.
    QFile::remove(path(QStringLiteral("prog/a.bin")));
    queue_ = {"3"};
    // The list must come back with all its rows: prDownload sees that nothing was started and does
    // not write the file.
    runClosingAt(QStringLiteral("bekleniyor... 3."), 2);
    EXPECT_EQ(QString::fromUtf8(readFile(QStringLiteral("prog/#downloadList#.csv"))), rows_);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("prog/a.bin"))));
    EXPECT_EQ(ends_, 1);  // a download that never began sends no end
}

// A negative number of minutes can neither be waited for nor taken as leave to begin, so the job
// ends with a message and the list stays for another day.
TEST_F(Updater, AnImpossibleQueueAnswerEndsTheWaitAndKeepsTheList)
{
    MdlWQForm::ScriptedMsgBox boxes;
    // A fixed reply: a job that asked again would get -3 each time and never come to an end.
    fake_.route("POST", "/api", FakeReply::text("<?xml version=\"1.0\"?><webApi><issucceded>1</issucceded><values>-3</values></webApi>",
                                                200, "application/xml"));
    qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("BaseAddress"), fake_.baseUrl() + QStringLiteral("/api"));
    qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("PingHost"), QStringLiteral("127.0.0.1:%1").arg(fake_.port()));
    setKey();
    const QByteArray text = (kHead + row(QStringLiteral("a.bin"), md5("AAA"))).toUtf8();
    const QString list = writeFile(QStringLiteral("prog/#downloadList#.csv"), text);
    mdlDownLoader::prDownload(list, true);
    // Byte for byte the same, since the job never began.
    EXPECT_EQ(readFile(QStringLiteral("prog/#downloadList#.csv")), text);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.calls().last().content.startsWith(QStringLiteral("Güncelleme sırası alınamadı")));
    // waitMinutes gives -1 for a value that must not be waited for. Numbers it accepts come back
    // as they are, 0 meaning begin now.
    for (int a : {-1, 1441})
        EXPECT_EQ(DownloadQueue::waitMinutes(a), -1) << a;
    EXPECT_EQ(DownloadQueue::waitMinutes(0), 0);
    EXPECT_EQ(DownloadQueue::waitMinutes(2), 2);
}

// ---------------------------------------------------------- process list

TEST_F(Updater, ProcessRowsRunInOrderAndFailuresGoBackHeadedByCommand)
{
    // Source and target have the same file name, but the source lies in a subfolder, so the copy
    // does change something.
    const QString src = writeFile(QStringLiteral("prog/_upgrades/x.bin"), "new");
    const QString sha = sha256("new");
    const QString dst = path(QStringLiteral("prog/x.bin"));
    // Built by hand with trusted set, so this test needs no key in the settings.
    mdlUpdateAsistan::Context ctx{prog_, path(QStringLiteral("root/_data")), true};
    const QString list = path(QStringLiteral("prog/#processList#.csv"));
    // One row of each fate: taken as sequence, done, dropped for its shape, skipped for a missing
    // source, and failed. Only the failed one may come back.
    const QStringList rows = {
        QStringLiteral("command"),
        QStringLiteral("sequence;12"),
        QStringLiteral("COPY;") + src + u';' + dst + QStringLiteral(";20;") + sha,     // capitals: still a copy
        QStringLiteral("copy;") + src + u';' + dst,                                    // three fields: ignored
        QStringLiteral("copy;") + prog_ + QStringLiteral("/none;") + dst + QStringLiteral(";20;") + sha,  // no source: skipped
        QStringLiteral("delete;") + prog_ + QStringLiteral("/missing.bin;148"),        // fails: written back
    };
    writeFile(QStringLiteral("prog/#processList#.csv"), rows.join(QStringLiteral("\r\n")).toUtf8());
    const auto out = mdlUpdateAsistan::puProcess(list, ctx);
    EXPECT_TRUE(out.refusal.isEmpty()) << out.refusal.toStdString();
    EXPECT_EQ(readFile(QStringLiteral("prog/x.bin")), QByteArray("new"));
    // The name holds no quxorguncel, so failedRowsPath gives the list's own path and the failed
    // row stands where the list was. Neither dropped nor skipped rows are in it.
    EXPECT_EQ(QString::fromUtf8(readFile(QStringLiteral("prog/#processList#.csv"))),
              QStringLiteral("command\r\ndelete;") + prog_ + QStringLiteral("/missing.bin;148"));
    // The failed delete does not keep the sequence from being recorded; only a refusal would.
    EXPECT_EQ(UpdateTrust::lastSequence(UpdateTrust::Kind::Script), 12);  // the list ran

    // A list without failures is deleted and nothing is written.
    writeFile(QStringLiteral("prog/#processList#.csv"),
              (QStringLiteral("move;") + src + u';' + dst + QStringLiteral(";0;") + sha).toUtf8());
    // The move puts the same content over the existing file and then removes the source, so no row
    // fails.
    EXPECT_TRUE(mdlUpdateAsistan::puProcess(list, ctx).failed.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(list));
    EXPECT_FALSE(QFileInfo::exists(src));
}

// Every kind of row is present, each one possible in itself, so a row carried out by mistake would
// leave a visible trace.
TEST_F(Updater, WithoutAKeyNoRowOfAListIsCarriedOut)
{
    // Left in the shared data folder by someone on another workstation.
    const QString planted = writeFile(QStringLiteral("root/_data/_upgrades/quxor"), "#!/bin/sh\necho owned\n");
    // The target of the copy rows; its old text shows afterwards that nothing was written over it.
    const QString program = writeFile(QStringLiteral("prog/quxor"), "the program");
    const QString mark = path(QStringLiteral("ran.txt"));
    // The script would create the mark file when run, so a missing mark proves that it never
    // started.
    const QString script = writeFile(QStringLiteral("prog/tool"), QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(mark).toUtf8());
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    const QString inside = writeFile(QStringLiteral("root/_data/old.bin"), "keep");
    mdlUpdateAsistan::Context ctx{prog_, path(QStringLiteral("root/_data")), false};
    const QString list = path(QStringLiteral("prog/#processList#.csv"));
    // The first row has no digest and would stop the whole list if a key were there. Without one
    // the rows are only counted, whatever their shape.
    const QStringList rows = {
        QStringLiteral("copy;") + planted + u';' + program + QStringLiteral(";0"),
        QStringLiteral("copy;") + planted + u';' + program + QStringLiteral(";0;") + sha256("#!/bin/sh\necho owned\n"),
        QStringLiteral("move;") + planted + u';' + program + QStringLiteral(";0;") + sha256("#!/bin/sh\necho owned\n"),
        QStringLiteral("delete;") + inside + QStringLiteral(";0"),
        QStringLiteral("run;") + script + QStringLiteral(";;0;1;") + sha256(readFile(QStringLiteral("prog/tool"))),
        QStringLiteral("register;") + program + QStringLiteral(";0;") + sha256("the program"),
    };
    const QByteArray text = rows.join(QStringLiteral("\r\n")).toUtf8();
    writeFile(QStringLiteral("prog/#processList#.csv"), text);
    const auto out = mdlUpdateAsistan::puProcess(list, ctx);
    // All six rows are counted by their command word; the two with the same source and target
    // count separately.
    EXPECT_EQ(out.refused, 6);
    EXPECT_EQ(out.done, 0);
    EXPECT_EQ(readFile(QStringLiteral("prog/quxor")), QByteArray("the program"));
    EXPECT_TRUE(QFileInfo::exists(planted));
    EXPECT_TRUE(QFileInfo::exists(inside));
    EXPECT_FALSE(QFileInfo::exists(mark));
    // puProcess neither deletes nor rewrites the file, so the same list can run once a key has
    // been set.
    EXPECT_EQ(readFile(QStringLiteral("prog/#processList#.csv")), text);  // waits for the key
}

TEST_F(Updater, AFileSwappedAfterTheListWasSignedStopsTheWholeListAndEveryOldFileStays)
{
    // The signed script named the maker's file; someone with write access to
    // the shared upgrade folder swapped it before this workstation's update.
    const QString lib = writeFile(QStringLiteral("root/_data/_upgrades/lib.so"), "maker's library");
    // Both digests are taken from the maker's texts; the file quxor is overwritten further down,
    // which makes its digest wrong while that of the library still fits.
    const QString libSha = sha256("maker's library");
    const QString upd = writeFile(QStringLiteral("root/_data/_upgrades/quxor"), "maker's program");
    const QString updSha = sha256("maker's program");
    writeFile(QStringLiteral("prog/lib.so"), "old library");
    writeFile(QStringLiteral("prog/quxor"), "old program");
    writeFile(QStringLiteral("root/_data/a.txt"), "a");
    // The swap. From here on the file no longer has the content that updSha was made from.
    writeFile(QStringLiteral("root/_data/_upgrades/quxor"), "#!/bin/sh\necho owned\n");
    MdlWQForm::ScriptedMsgBox boxes;
    mdlUpdateAsistan::Context ctx{prog_, path(QStringLiteral("root/_data")), true};
    const QString list = path(QStringLiteral("prog/#processList#.csv"));
    // The first copy and the delete pass their checks, and the third row fails. That order shows
    // that rows which passed earlier are undone as well.
    const QStringList rows = {
        QStringLiteral("sequence;3"),
        QStringLiteral("copy;") + lib + u';' + prog_ + QStringLiteral("/lib.so;0;") + libSha,
        QStringLiteral("delete;") + path(QStringLiteral("root/_data/a.txt")) + QStringLiteral(";0"),
        QStringLiteral("copy;") + upd + u';' + prog_ + QStringLiteral("/quxor;0;") + updSha,
        QStringLiteral("run;") + prog_ + QStringLiteral("/quxor;;1;0;") + updSha,
    };
    writeFile(QStringLiteral("prog/#processList#.csv"), rows.join(QStringLiteral("\r\n")).toUtf8());
    const auto out = mdlUpdateAsistan::puProcess(list, ctx);
    // The text names the source file, which is the one that was changed, not the target in the
    // program folder.
    EXPECT_TRUE(out.refusal.contains(upd)) << out.refusal.toStdString();
    EXPECT_EQ(out.done, 0);
    EXPECT_EQ(readFile(QStringLiteral("prog/lib.so")), QByteArray("old library"));
    EXPECT_EQ(readFile(QStringLiteral("prog/quxor")), QByteArray("old program"));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("root/_data/a.txt"))));
    // The library had already been staged when the check of quxor failed; stop() removed it, and
    // no backup was made because nothing was replaced.
    EXPECT_EQ(QDir(prog_).entryList({QStringLiteral("*.qxnew"), QStringLiteral("*.qxold")}, QDir::Files).size(), 0);
    EXPECT_FALSE(QFileInfo::exists(list));  // not tried again: the next try comes from the script
    // The list carries sequence 3, but a refused list must not count as applied, or its script
    // would not be offered again.
    EXPECT_EQ(UpdateTrust::lastSequence(UpdateTrust::Kind::Script), 0);

    // Through the updater's job the user reads which file it was.
    setKey();
    // prProcess builds its Context itself, so key and data root now have to be in the settings and
    // give the same folders as ctx above.
    setDataSource(path(QStringLiteral("root")));
    writeFile(QStringLiteral("prog/#processList#.csv"), rows.join(QStringLiteral("\r\n")).toUtf8());
    mdlDownLoader::prProcess(list);
    ASSERT_EQ(boxes.count(), 1);
    // The box shows the refusal word for word. puProcess showed none of its own, since this is the
    // only one in the whole test.
    EXPECT_EQ(boxes.calls().last().content.toStdString(), out.refusal.toStdString());
}

// Neither job may accept a list from the shared folder, although the rows in it could be valid:
// the place of the list is checked before its content.
TEST_F(Updater, TheUpdaterTakesItsListsOnlyFromItsProgramFolder)
{
    // A list in the shared data folder, named on the updater's command line.
    MdlWQForm::ScriptedMsgBox boxes;
    setKey();
    setDataSource(path(QStringLiteral("root")));
    // The file lies in the data folder, where a delete row is allowed, so only the place of the
    // list can keep it alive.
    const QString victim = writeFile(QStringLiteral("root/_data/keep.txt"), "keep");
    const QByteArray text = (QStringLiteral("delete;") + victim + QStringLiteral(";0")).toUtf8();
    const QString list = writeFile(QStringLiteral("root/_data/_upgrades/#processList#.csv"), text);
    mdlDownLoader::prProcess(list);
    const QString downloads = writeFile(QStringLiteral("root/_data/_upgrades/#downloadList#.csv"), kHead.toUtf8());
    // The key is set, so prDownload gets past its first check and stops at the place of the list,
    // before it pings or fetches.
    mdlDownLoader::prDownload(downloads, true);
    EXPECT_TRUE(QFileInfo::exists(victim));
    // A list from the wrong folder is not consumed either; it stays as it was found.
    EXPECT_EQ(readFile(QStringLiteral("root/_data/_upgrades/#processList#.csv")), text);
    // One box from each of the two jobs.
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_TRUE(boxes.calls().first().content.contains(QStringLiteral("program klasöründe değil")));
    EXPECT_EQ(fake_.requestCount(), 0);
}

// Each case is a good copy followed by one doubtful row. If the second row stops the list, the
// first must not have changed x.bin.
TEST_F(Updater, RowsWithoutDigestsOrOutsideTheFoldersStopTheListBeforeAnythingChanges)
{
    const QString src = writeFile(QStringLiteral("prog/_upgrades/x.bin"), "new");
    const QString sha = sha256("new");
    writeFile(QStringLiteral("prog/x.bin"), "old");
    QDir().mkpath(path(QStringLiteral("outside")));
    // A link inside the program folder that leads out of it; the rows below that use plugins look
    // like inside paths but resolve to the outside folder.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("outside")), prog_ + QStringLiteral("/plugins")));
    // In the data folder, where files may be copied and deleted, but from where nothing may be
    // run.
    const QString tool = writeFile(QStringLiteral("root/_data/tool"), "#!/bin/sh\n");
    mdlUpdateAsistan::Context ctx{prog_, path(QStringLiteral("root/_data")), true};
    // The valid row in front of every case; it ends with CR LF, so the case can simply be
    // appended.
    const QString first = QStringLiteral("copy;") + src + u';' + prog_ + QStringLiteral("/x.bin;0;") + sha + QStringLiteral("\r\n");
    const struct { QString row; const char *says; } cases[] = {
        {QStringLiteral("copy;") + src + u';' + prog_ + QStringLiteral("/y.bin;0"), "özeti listede yok"},
        {QStringLiteral("copy;") + src + u';' + prog_ + QStringLiteral("/y.bin;0;xyz"), "özeti listede yok"},
        {QStringLiteral("copy;") + src + QStringLiteral(";/tmp/qx-outside.bin;0;") + sha, "dışında"},
        {QStringLiteral("copy;") + src + u';' + prog_ + QStringLiteral("/plugins/x.so;0;") + sha, "dışında"},
        {QStringLiteral("delete;") + prog_ + QStringLiteral("/plugins/other;0"), "dışında"},
        {QStringLiteral("run;") + tool + QStringLiteral(";;0;1;") + sha256("#!/bin/sh\n"), "program klasörünün dışında"},
        {QStringLiteral("run;") + src + QStringLiteral(";;0;1"), ""},  // five fields: of the wrong shape, ignored
        {QStringLiteral("register;") + src + QStringLiteral(";0;") + sha256("other"), "aynı değil"},
    };
    // The rows go to prSubProcess as text, so no list file has to be written or checked in each
    // round.
    for (const auto &c : cases) {
        const auto out = mdlUpdateAsistan::prSubProcess(first + c.row, ctx);
        // An empty text is contained in every string, so for the case of wrong shape this line
        // proves nothing; the branch below does.
        EXPECT_TRUE(out.refusal.contains(QString::fromUtf8(c.says))) << c.row.toStdString() << ": " << out.refusal.toStdString();
        if (*c.says) {
            EXPECT_EQ(readFile(QStringLiteral("prog/x.bin")), QByteArray("old")) << c.row.toStdString();
        } else {
            // The odd row was only ignored, so the copy before it went through. The old content is
            // then put back for the cases that follow.
            EXPECT_EQ(readFile(QStringLiteral("prog/x.bin")), QByteArray("new"));
            writeFile(QStringLiteral("prog/x.bin"), "old");
        }
    }
    // Nothing was staged or made through the link, hidden files included.
    EXPECT_TRUE(QDir(path(QStringLiteral("outside"))).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/qx-outside.bin")));
}

// Kills a forked copy of the test in the middle of the replacement, because only a process that
// really ends shows what would be left on the disk.
TEST_F(Updater, AReplacementKilledAtAnyStepLeavesTheTargetWholeAndTheOldOneKept)
{
    // 20 trials, the updater killed right after each step of putting the
    // new program in place; the kill right before the rename is where a
    // delete-then-rename left no program at all.
    const QByteArray oldProgram(1 << 20, 'o'), newProgram((1 << 20) + 7, 'n');
    // The two programs differ in letter and length, 1048576 against 1048583 bytes, so a mixed or
    // shortened file equals neither.
    const QString target = path(QStringLiteral("prog/quxor"));
    const QString source = writeFile(QStringLiteral("root/_data/_upgrades/quxor"), newProgram);
    const QString row = QStringLiteral("copy;") + source + u';' + target + QStringLiteral(";0;") + sha256(newProgram);
    mdlUpdateAsistan::Context ctx{prog_, path(QStringLiteral("root/_data")), true};
    for (int trial = 0; trial < 20; ++trial) {
        writeFile(QStringLiteral("prog/quxor"), oldProgram);
        // The backup of the round before has to go, or the check below could find an old one and
        // pass.
        QFile::remove(FileReplace::backupName(target));
        // Even rounds stop after the backup was made, odd ones after the rename, ten of each.
        const FileReplace::Step at = trial % 2 == 0 ? FileReplace::Step::BackedUp : FileReplace::Step::Renamed;
        // The child gets a copy of the whole process. Hook, log lines and staged records there do
        // not reach the parent; only the files do.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // SIGKILL cannot be caught, so no destructor or cleanup runs, much as when the power
            // goes.
            FileReplace::setStepHook([at](FileReplace::Step s, const QString &) {
                if (s == at)
                    ::kill(::getpid(), SIGKILL);
            });
            mdlUpdateAsistan::prSubProcess(row, ctx);
            ::_exit(3);  // the step was never reached
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The child must have died by that signal. An exit with code 3 would mean that the chosen
        // step was not passed, and the round would prove nothing.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "trial " << trial << " status " << status;
        const QByteArray now = readFile(QStringLiteral("prog/quxor"));
        // Before the rename the target still has to be the whole old program, after it the whole
        // new one.
        EXPECT_TRUE(now == (at == FileReplace::Step::BackedUp ? oldProgram : newProgram)) << "trial " << trial << ": "
                                                                                           << now.size() << " bytes";
        // The old program is there in both cases, so going back is possible whichever step was the
        // last.
        EXPECT_EQ(readFile(QStringLiteral("prog/quxor.qxold")), oldProgram) << trial;
    }
    // A run to its end keeps the old program until the new one has started.
    writeFile(QStringLiteral("prog/quxor"), oldProgram);
    // The killed rounds left staged files and notes behind; a complete run must still get through
    // with them lying there.
    EXPECT_TRUE(mdlUpdateAsistan::prSubProcess(row, ctx).refusal.isEmpty());
    EXPECT_EQ(readFile(QStringLiteral("prog/quxor")), newProgram);
    EXPECT_EQ(readFile(QStringLiteral("prog/quxor.qxold")), oldProgram);
    // The new file takes the permissions of its source, but write access for group and others is
    // removed.
    EXPECT_EQ(QFileInfo(target).permissions(), QFileInfo(source).permissions() & ~(QFileDevice::WriteGroup | QFileDevice::WriteOther));
    MdlQuxorQux::UpdateSite site;
    site.programFolder = prog_;
    site.folders.app = prog_;
    setKey();
    // A program start that finds no list counts the new program as working, and then removes the
    // backup and the manifest.
    EXPECT_EQ(MdlQuxorQux::puUpgradeProcess02_lng(site), 0);  // the start with no list pending
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("prog/quxor.qxold"))));
    EXPECT_FALSE(QFileInfo::exists(FileReplace::manifestFile(prog_)));
    EXPECT_EQ(readFile(QStringLiteral("prog/quxor")), newProgram);
}

// The script bears the updater's name, which prSubProcess treats as a restart. It adds a line on
// each run, so the number of runs can be read from the file.
TEST_F(Updater, WithAKeyRunRowsWaitAndARestartRowRunsOncePerList)
{
    const QString mark = path(QStringLiteral("runs.txt"));
    const QString script = writeFile(QStringLiteral("prog/quxor_downloader"),
                                     QStringLiteral("#!/bin/sh\necho x >> '%1'\n").arg(mark).toUtf8());
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    const QString sha = sha256(readFile(QStringLiteral("prog/quxor_downloader")));
    mdlUpdateAsistan::Context ctx{prog_, path(QStringLiteral("root/_data")), true};
    // The arguments are empty, the style is 0 and the wait is 1; the digest fits the script, so
    // only the restart rule can stop a second run.
    const QString run = QStringLiteral("run;") + script + QStringLiteral(";;0;1;") + sha;
    const QString bad = QStringLiteral("run;") + script + QStringLiteral(";;x;1;") + sha;
    // The first row runs, the second finds the name already started and is passed over, and the
    // third has an unreadable style.
    const auto out = mdlUpdateAsistan::prSubProcess(run + QStringLiteral("\r\n") + run + QStringLiteral("\r\n") + bad, ctx);
    // prSubProcess returned only after the script had ended, otherwise the file could still be
    // empty here.
    EXPECT_EQ(readFile(QStringLiteral("runs.txt")), QByteArray("x\n"));  // waited for, and only once
    // The passed-over second row is not in the list. The third is, because its numbers are checked
    // before the restart rule.
    EXPECT_EQ(out.failed, QStringList{bad});  // unreadable style
}

TEST_F(Updater, FilesPutInPlaceAreLoggedOnceEachWithNameDateAndVersion)
{
    QStringList opened;
    // The lambda refers to a local list, so the viewer has to be taken out again at the end of the
    // test.
    mdlUpdateAsistan::setLogViewer([&](const QString &f) { opened << f; });
    // The version stands in the bytes between two middle dots. The literal is split because a hex
    // escape would otherwise swallow the digits that follow it.
    const QByteArray xBytes = "lib ${\xC2\xB7" "01.02.0003\xC2\xB7} end";
    const QString x = writeFile(QStringLiteral("prog/_upgrades/x.bin"), xBytes);
    // 31 characters, 33 with the quotes, so the name has to be cut to fit into 25.
    const QString longName = QStringLiteral("kutuphane_adi_uzun_bir_dosya.so");
    const QString y = writeFile(QStringLiteral("prog/_upgrades/") + longName, "no version");
    mdlUpdateAsistan::Context ctx{prog_, path(QStringLiteral("root/_data")), true};
    const QString list = path(QStringLiteral("prog/#processList#.csv"));
    const QString xDst = path(QStringLiteral("prog/x.bin")), yDst = path(QStringLiteral("prog/")) + longName;
    const QString xSha = QStringLiteral(";0;") + sha256(xBytes);
    // Three placements and one failure. The first two have the same target, so the log gets two
    // lines.
    const QStringList rows = {
        QStringLiteral("copy;") + x + u';' + xDst + xSha,
        QStringLiteral("copy;") + x + u';' + xDst + xSha,   // the same file again: one line
        QStringLiteral("move;") + y + u';' + yDst + QStringLiteral(";0;") + sha256("no version"),
        QStringLiteral("delete;") + prog_ + QStringLiteral("/missing;0"),   // failed: not logged
    };
    writeFile(QStringLiteral("prog/#processList#.csv"), rows.join(QStringLiteral("\r\n")).toUtf8());
    mdlUpdateAsistan::puProcess(list, ctx);
    // Gives the last change of a file in the form the log uses.
    const auto stamp = [](const QString &f) { return QFileInfo(f).lastModified().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")); };
    const QStringList lines =
        QString::fromUtf8(readFile(QStringLiteral("prog/guncel.log"))).split(u'\n', Qt::SkipEmptyParts);
    // One line each for x.bin and the long name; the failed delete leaves none.
    ASSERT_EQ(lines.size(), 2);
    // The first placement's line stays: x.bin placed again a moment later
    // (a second boundary may pass under load) keeps the first one's time.
    const QStringList xLine = lines.at(0).split(u'\t');
    ASSERT_EQ(xLine.size(), 3);
    // 7 characters with the quotes and 18 blanks make 25.
    EXPECT_EQ(xLine.at(0), QStringLiteral("'x.bin'                  "));
    EXPECT_EQ(xLine.at(2), QStringLiteral("01.02.0003"));
    const QDateTime xLogged = QDateTime::fromString(xLine.at(1), QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    ASSERT_TRUE(xLogged.isValid()) << xLine.at(1).toStdString();
    // Seconds from the logged time to the file's present one. It cannot be negative, since the
    // second copy came later; up to 5 allows for a slow machine.
    const qint64 lag = xLogged.secsTo(QFileInfo(xDst).lastModified());
    EXPECT_TRUE(lag >= 0 && lag <= 5) << lag;
    // Cut after 23 characters, with two dots making up the 25. A file without a version marker is
    // logged as 00.00.0000.
    EXPECT_EQ(lines.at(1), QStringLiteral("'kutuphane_adi_uzun_bir..\t") + stamp(yDst) + QStringLiteral("\t00.00.0000"));
    // Opened once for the whole list and not once per file.
    EXPECT_EQ(opened, QStringList{path(QStringLiteral("prog/guncel.log"))});
    EXPECT_TRUE(mdlUpdateAsistan::pendingLogLines().isEmpty());

    // A later run appends; a run that put nothing in place leaves the log and opens nothing.
    writeFile(QStringLiteral("prog/#processList#.csv"), (QStringLiteral("copy;") + x + u';' + xDst + xSha).toUtf8());
    mdlUpdateAsistan::puProcess(list, ctx);
    // Two old lines and a new one. x.bin is logged again because prLogsShow had emptied the record
    // of paths.
    EXPECT_EQ(QString::fromUtf8(readFile(QStringLiteral("prog/guncel.log"))).count(u'\n'), 3);
    // The target lies outside both folders, so the list is refused and no file is logged.
    writeFile(QStringLiteral("prog/#processList#.csv"), "delete;/nowhere/at/all;0");
    mdlUpdateAsistan::puProcess(list, ctx);
    // Still the two openings of the runs before; with no lines collected prLogsShow returns at
    // once.
    EXPECT_EQ(opened.size(), 2);
    mdlUpdateAsistan::setLogViewer({});
}

// Checks both sides of the limit: one byte above it the log is set aside, exactly at it the log
// only grows.
TEST_F(Updater, ALogAboveItsLimitIsKeptAsideUnderTheFirstFreeNumber)
{
    // A viewer that does nothing keeps the desktop's program from being looked for.
    mdlUpdateAsistan::setLogViewer([](const QString &) {});
    const QByteArray full(int(mdlUpdateAsistan::kLogKeepBytes) + 1, 'a');
    writeFile(QStringLiteral("prog/guncel.log"), full);
    // The first number is taken, so the full log must move on to 001 and leave this one alone.
    writeFile(QStringLiteral("prog/guncel.log.000"), "older");
    const QString f = writeFile(QStringLiteral("prog/n.bin"), "n");
    // Date and version are given here, so the expected line does not depend on when the file was
    // written.
    mdlUpdateAsistan::prLogAdd(f, QDateTime(QDate(2024, 3, 9), QTime(8, 5, 7)), QStringLiteral("02.00.0001"));
    mdlUpdateAsistan::prLogsShow(prog_);
    EXPECT_EQ(readFile(QStringLiteral("prog/guncel.log.000")), QByteArray("older"));
    EXPECT_EQ(readFile(QStringLiteral("prog/guncel.log.001")), full);
    // The log starts over with the new line alone, the old text being in the file with number 001.
    EXPECT_EQ(QString::fromUtf8(readFile(QStringLiteral("prog/guncel.log"))),
              QStringLiteral("'n.bin'                  \t09.03.2024 08:05:07\t02.00.0001\n"));
    // At the limit itself the log just grows.
    writeFile(QStringLiteral("prog/guncel.log"), QByteArray(int(mdlUpdateAsistan::kLogKeepBytes), 'b'));
    // The same path is accepted a second time, because writing the log emptied the collection.
    mdlUpdateAsistan::prLogAdd(f, QDateTime(QDate(2024, 3, 9), QTime(8, 5, 7)), QStringLiteral("02.00.0001"));
    mdlUpdateAsistan::prLogsShow(prog_);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("prog/guncel.log.002"))));
    // The line adds 57 bytes: 25 for the name, 19 for date and time, 10 for the version, two tabs
    // and a line feed.
    EXPECT_EQ(readFile(QStringLiteral("prog/guncel.log")).size(), mdlUpdateAsistan::kLogKeepBytes + 57);
    mdlUpdateAsistan::setLogViewer({});
}

TEST(UpdaterPaths, FailedRowsFileFollowsTheHashRule)
{
    // The part between the signs does not hold the word, so the path comes back as it was.
    EXPECT_EQ(mdlUpdateAsistan::failedRowsPath(QStringLiteral("/p/#processList#.csv")), QStringLiteral("/p/#processList#.csv"));
    // The word is found in any letter case, and its replacement is always in small letters.
    EXPECT_EQ(mdlUpdateAsistan::failedRowsPath(QStringLiteral("/p/#QuxorGuncel#.csv")),
              QStringLiteral("/p/#quxorguncelbasarisiz#.csv"));
    // Without two signs there is no place for failed rows; puProcess then writes none back.
    EXPECT_EQ(mdlUpdateAsistan::failedRowsPath(QStringLiteral("/p/list.csv")), QString());
}

// ------------------------------------------------------------------ zip

TEST_F(Updater, ABackupOfTheDataRootRestoresIntoDatabasesThatPassTheirCheck)
{
    // Records the closing message, whose text tells a finished backup from a failed one.
    MdlWQForm::ScriptedMsgBox boxes;
    // With a trailing slash, as currentContext also builds a data root, so that _data can be
    // appended directly.
    const QString root = path(QStringLiteral("root")) + QLatin1Char('/');
    mdlDBVersion::setEngine(qx::DbEngine::Sqlite);
    QString err;
    ASSERT_TRUE(DataRootBuilder::build(root, &err)) << err.toStdString();
    // Data layer and path helper each hold a root of their own. Setting both also keeps Main from
    // deriving one out of the settings.
    qx::DbConnection::setDataRoot(root);
    mdlQuxorDB::puDataRootSet(root);
    // The folders yedek and _Genel do not exist yet; the zip job has to make them.
    const QString zip = path(QStringLiteral("yedek/_Genel/01012024_101010.zip"));
    // Built by the function the main program uses, so that both sides of the command line are
    // tested together.
    const QString line = UpdaterCommandLine::zipFolder(zip, root + QStringLiteral("_data"));
    EXPECT_EQ(mdlDownLoader::Main(line), mdlDownLoader::Job::ZipFolder);
    ASSERT_TRUE(QFileInfo::exists(zip));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.calls().last().content, QStringLiteral("Yedekleme tamamlandı:\r\n") + zip);

    // An empty folder of its own, so every file found in it came out of the zip.
    const QString back = path(QStringLiteral("geri"));
    QDir().mkpath(back);
    ASSERT_TRUE(qx::ZipArchive::unzip(zip, back, QString(), &err)) << err.toStdString();
    int checked = 0;
    // Every database in the zip is opened, at any depth.
    for (QDirIterator it(back, {QStringLiteral("*.wdb")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString file = it.next();
        // Through the data layer, which brings the collations the schema names.
        qx::DbStatus st;
        auto cn = qx::DbConnection::open(file, qx::DbEngine::Sqlite, &st);
        ASSERT_TRUE(cn) << file.toStdString() << ": " << st.message.toStdString();
        QSqlQuery q;
        ASSERT_TRUE(cn->execEngine(QStringLiteral("PRAGMA integrity_check"), {}, &st, qx::ErrorPolicy::Report, &q) && q.next())
            << file.toStdString() << ": " << st.message.toStdString();
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("ok")) << file.toStdString();
        // The statement has to be finished before the connection closes, as it still holds the
        // database.
        q.finish();
        cn->close();
        ++checked;
    }
    // Without a minimum the test would also pass on a zip that contains no database at all.
    EXPECT_GE(checked, 4);
}

// Every table's row count of a database, through the data layer.
QMap<QString, qint64> tableRows(const QString &file, QString *problem)
{
    // On failure problem receives the reason and the map stays empty. A caller must look at
    // problem before it compares two maps.
    QMap<QString, qint64> out;
    qx::DbStatus st;
    auto cn = qx::DbConnection::open(file, qx::DbEngine::Sqlite, &st);
    if (!cn) {
        *problem = st.message;
        return out;
    }
    QSqlQuery q;
    if (!cn->execEngine(QStringLiteral("PRAGMA integrity_check"), {}, &st, qx::ErrorPolicy::Report, &q) || !q.next()
        || q.value(0).toString() != QLatin1String("ok")) {
        *problem = QStringLiteral("integrity_check: ") + (q.isActive() ? q.value(0).toString() : st.message);
        return out;
    }
    q.finish();
    // The names are read completely and the query is finished before any table is counted.
    QStringList tables;
    QSqlQuery names;
    if (cn->execEngine(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"), {}, &st, qx::ErrorPolicy::Report,
                       &names))
        while (names.next())
            tables << names.value(0).toString();
    names.finish();
    for (const QString &t : tables) {
        QSqlQuery c;
        QString quoted = t;
        // A quote inside an SQL name is written twice: a"b becomes "a""b".
        quoted.replace(u'"', QStringLiteral("\"\""));
        // A table that cannot be counted is left out of the map, so the comparison with the other
        // database shows the gap.
        if (cn->execEngine(QStringLiteral("SELECT count(*) FROM \"") + quoted + u'"', {}, &st, qx::ErrorPolicy::Report, &c) && c.next())
            out.insert(t, c.value(0).toLongLong());
    }
    cn->close();
    return out;
}

// Follows a backup the whole way: the main program builds the command line, the updater zips a
// filled data root, and the unpacked result is compared table by table with the source.
TEST_F(Updater, TheDemoOfficeBackedUpThroughTheMainProgramsCommandLineRestoresWhole)
{
    const QString demo = path(QStringLiteral("demo"));
    QProcess make;
    // A separate program makes the sample data, with up to five minutes allowed for it.
    make.start(QStringLiteral(QUXOR_DEMO_ROOT_PROGRAM), {demo});
    ASSERT_TRUE(make.waitForFinished(300000)) << "the demo office took too long";
    ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
    const QString root = demo + QLatin1Char('/');
    mdlDBVersion::setEngine(qx::DbEngine::Sqlite);
    qx::DbConnection::setDataRoot(root);
    mdlQuxorDB::puDataRootSet(root);

    // The main program hands its command line to the updater (a stand-in here).
    const QString args = path(QStringLiteral("args.txt"));
    // Does not zip anything; it only writes down its arguments, joined with blanks as main joins
    // them. The move at the end makes the file appear complete.
    const QString updater = writeFile(QStringLiteral("prog/quxor_downloader"),
                                      QStringLiteral("#!/bin/sh\nprintf '%s' \"$*\" > '%1.tmp' && mv '%1.tmp' '%1'\n").arg(args).toUtf8());
    QFile::setPermissions(updater, QFile::permissions(updater) | QFileDevice::ExeOwner);
    MdlQuxorGenel::setBackupFolderForRun(path(QStringLiteral("yedek")));
    QString message;
    ASSERT_EQ(MdlQuxorYedek::puYedekGenel_lng(message, prog_), MdlQuxorYedek::Started) << message.toStdString();
    // The updater is started without waiting, so its file may come later; at most 250 times 20 ms,
    // about 5 seconds, are given.
    for (int i = 0; i < 250 && !QFileInfo::exists(args); ++i)
        QThread::msleep(20);
    const QString line = QString::fromUtf8(readFile(QStringLiteral("args.txt")));
    // Put back before the next assertion, which would leave the test at once and keep the override
    // in place.
    MdlQuxorGenel::setBackupFolderForRun(QString());
    ASSERT_FALSE(line.isEmpty());
    const QString zip = UpdaterCommandLine::argument(line, QStringLiteral("zipName"));
    // The name of the zip holds the time and cannot be foreseen. It is taken from the line, and
    // the line is then rebuilt from it to check the rest.
    EXPECT_EQ(line, UpdaterCommandLine::zipFolder(zip, root + QStringLiteral("_data")));

    MdlWQForm::ScriptedMsgBox boxes;
    // The captured line is now run by the real job, here in the test's own process.
    EXPECT_EQ(mdlDownLoader::Main(line), mdlDownLoader::Job::ZipFolder);
    ASSERT_TRUE(QFileInfo::exists(zip));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.calls().last().content, QStringLiteral("Yedekleme tamamlandı:\r\n") + zip);

    const QString back = path(QStringLiteral("geri"));
    QDir().mkpath(back);
    QString err;
    ASSERT_TRUE(qx::ZipArchive::unzip(zip, back, QString(), &err)) << err.toStdString();
    // Relative paths, so that two trees in different places can be compared.
    QStringList sourceFiles, restoredFiles;
    for (QDirIterator it(root + QStringLiteral("_data"), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        sourceFiles << QDir(root + QStringLiteral("_data")).relativeFilePath(it.next());
    for (QDirIterator it(back, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        restoredFiles << QDir(back).relativeFilePath(it.next());
    // The order in which folders are walked is not fixed, so both lists are sorted first.
    sourceFiles.sort();
    restoredFiles.sort();
    // The zip's entries may sit under the folder's own name.
    const QString prefix = restoredFiles.isEmpty() || !restoredFiles[0].startsWith(QLatin1String("_data/")) ? QString()
                                                                                                             : QStringLiteral("_data/");
    // With an empty prefix nothing is removed, and both layouts end up as paths below the data
    // folder.
    for (QString &f : restoredFiles)
        f.remove(0, prefix.size());
    // Equal lists mean that no file is missing and none was added, such as a temporary copy of a
    // database.
    EXPECT_EQ(restoredFiles, sourceFiles);
    int databases = 0;
    qint64 rows = 0;
    for (const QString &rel : sourceFiles) {
        // The content is compared only for databases; of the other files only the names are
        // checked.
        if (!rel.endsWith(QLatin1String(".wdb"), Qt::CaseInsensitive))
            continue;
        QString problem;
        // The source is read after the backup was made, which also shows that the backup left it
        // in order.
        const auto before = tableRows(root + QStringLiteral("_data/") + rel, &problem);
        ASSERT_TRUE(problem.isEmpty()) << rel.toStdString() << ": " << problem.toStdString();
        const auto after = tableRows(back + QLatin1Char('/') + prefix + rel, &problem);
        ASSERT_TRUE(problem.isEmpty()) << rel.toStdString() << ": " << problem.toStdString();
        // Compares names of tables as well as row counts, so a table lost in the zip would show
        // too.
        EXPECT_EQ(after, before) << rel.toStdString();
        ++databases;
        for (qint64 n : before)
            rows += n;
    }
    // The office's taxpayers of every module, and its posted ledgers.
    EXPECT_GE(databases, 10);
    // Minimums that keep the comparison from passing on sample data that is almost empty.
    EXPECT_GT(rows, 1000);
}

// A zip growing inside the folder being zipped would have to contain itself, so that is refused
// first. The second half shows that the type argument alone decides between file and folder.
TEST_F(Updater, AZipInsideItsSourceIsRefusedAndAnotherTypeZipsAFile)
{
    writeFile(QStringLiteral("src/a.txt"), "a");
    QString why;
    EXPECT_EQ(frmZip::prZipFileOrFolders_lng(1, path(QStringLiteral("src/in/x.zip")), path(QStringLiteral("src")), &why), 0);
    EXPECT_EQ(why, QStringLiteral("Yedek dosyası yedeklenen klasörün içinde olamaz."));
    // Refused before the zip was created, so no half-made file is left in the source.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("src/in/x.zip"))));
    MdlWQForm::ScriptedMsgBox boxes;
    // The line is made for a folder and then turned into the file type, in capitals to show that
    // letter case does not matter.
    const QString line = UpdaterCommandLine::zipFolder(path(QStringLiteral("new/folder/f.zip")), path(QStringLiteral("src/a.txt")))
                             .replace(QStringLiteral("cmdZip_folder"), QStringLiteral("CMDZIP_FILE"));
    // The target folders new and folder do not exist before; the job creates them.
    EXPECT_EQ(mdlDownLoader::Main(line), mdlDownLoader::Job::ZipFile);
    bool ok = false;
    const auto entries = qx::ZipArchive::list(path(QStringLiteral("new/folder/f.zip")), &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(entries.size(), 1);
    // A single file is stored under its bare name, without the folders of its path.
    EXPECT_EQ(entries[0].name, QStringLiteral("a.txt"));
    // Only for the picture: the label is filled by hand and no zip is written.
    frmZip w;
    w.show();
    w.lblFile()->setText(path(QStringLiteral("root/_data")));
    shot(&w, QStringLiteral("zip-window.png"));
}

// Whatever stood at the target is replaced, even if it was no zip. A source that does not exist is
// not an error but gives a valid zip with nothing in it.
TEST_F(Updater, AnExistingZipIsReplacedAndAMissingSourceGivesAnEmptyZip)
{
    writeFile(QStringLiteral("src/a.txt"), "a");
    writeFile(QStringLiteral("src/sub/b.txt"), "bb");
    const QString zip = writeFile(QStringLiteral("out/y.zip"), "not a zip at all");
    QString why;
    ASSERT_EQ(frmZip::prZipFileOrFolders_lng(1, zip, path(QStringLiteral("src")), &why), 1) << why.toStdString();
    bool ok = false;
    QStringList names;
    for (const auto &e : qx::ZipArchive::list(zip, &ok))
        if (!e.name.endsWith(u'/'))  // folder entries aside
            names << e.name;
    ASSERT_TRUE(ok);
    names.sort();
    // Paths are relative to the source folder, whose own name does not appear.
    EXPECT_EQ(names, (QStringList{QStringLiteral("a.txt"), QStringLiteral("sub/b.txt")}));
    // Both kinds, file and folder, treat a missing source alike.
    for (int kind : {0, 1}) {
        const QString empty = path(QStringLiteral("out/empty%1.zip").arg(kind));
        EXPECT_EQ(frmZip::prZipFileOrFolders_lng(kind, empty, path(QStringLiteral("nowhere")), &why), 1) << kind;
        EXPECT_TRUE(qx::ZipArchive::list(empty, &ok).isEmpty());
        // ok tells an empty zip from an unreadable one, which would also give an empty list.
        EXPECT_TRUE(ok) << kind;
    }
}

// ------------------------------------------------------------ the start

TEST_F(Updater, AWrongTokenDoesNothingAndABusyUpdaterSkipsAllButZips)
{
    setDataSource(path(QStringLiteral("root")));
    // This file does not exist, so the delete row must fail. The row written back at the end is
    // then the proof that the list was run.
    const QString gone = path(QStringLiteral("root/_data/nowhere"));
    const QString list = writeFile(QStringLiteral("prog/#processList#.csv"), (QStringLiteral("delete;") + gone + QStringLiteral(";0")).toUtf8());
    // Type and list are right and only the token is wrong, so None can come only from the token
    // check.
    EXPECT_EQ(mdlDownLoader::Main(QStringLiteral("security=[wrong] type=[cmdProcess] filelist=[") + list + u']'),
              mdlDownLoader::Job::None);
    EXPECT_EQ(mdlDownLoader::Main(QString()), mdlDownLoader::Job::None);
    EXPECT_TRUE(QFileInfo::exists(list));
    // Plays a second updater at work by holding the lock file that Main wants.
    QLockFile other(UpdaterCommandLine::busyLockFile());
    ASSERT_TRUE(other.tryLock(0));
    EXPECT_TRUE(UpdaterCommandLine::updaterBusy());
    // Main does not wait for the lock, and the list stays for the copy that holds it.
    EXPECT_EQ(mdlDownLoader::Main(UpdaterCommandLine::process(prog_)), mdlDownLoader::Job::Busy);
    EXPECT_TRUE(QFileInfo::exists(list));
    MdlWQForm::ScriptedMsgBox boxes;
    writeFile(QStringLiteral("z/a.txt"), "a");
    // A zip job succeeds while the lock is still held, because Main reaches it before it asks for
    // the lock.
    EXPECT_EQ(mdlDownLoader::Main(UpdaterCommandLine::zipFolder(path(QStringLiteral("y.zip")), path(QStringLiteral("z")))),
              mdlDownLoader::Job::ZipFolder);
    other.unlock();
    EXPECT_FALSE(UpdaterCommandLine::updaterBusy());
    // Lower-case token and CMDPROCESS: the list runs (no main program named).
    mdlDownLoader::setWaitSeconds(0, 1);
    setKey();
    // No return argument is given, so Main neither waits for a program nor starts one afterwards.
    EXPECT_EQ(mdlDownLoader::Main(QStringLiteral("security=[") + UpdaterCommandLine::kSecurityToken.toLower()
                                  + QStringLiteral("] type=[CMDPROCESS] filelist=[") + list + u']'),
              mdlDownLoader::Job::Process);
    // The list was taken up and its only row failed, so it now stands there with the head word in
    // front.
    EXPECT_EQ(QString::fromUtf8(readFile(QStringLiteral("prog/#processList#.csv"))),
              QStringLiteral("command\r\ndelete;") + gone + QStringLiteral(";0"));
}

TEST_F(Updater, TheProcessJobRunsTheListAndThenStartsTheMainProgramAgain)
{
    const QString mark = path(QStringLiteral("started.txt"));
    const QString mainProgram = writeFile(QStringLiteral("prog/quxor"),
                                          QStringLiteral("#!/bin/sh\nls '%1' > '%2' 2>&1\n")
                                              .arg(path(QStringLiteral("root/_data/x.bin")), mark)
                                              .toUtf8());
    QFile::setPermissions(mainProgram, QFile::permissions(mainProgram) | QFileDevice::ExeOwner);
    const QString src = writeFile(QStringLiteral("root/_data/_upgrades/x.bin"), "new");
    setKey();
    // Main builds its Context from the settings, so the data root must be there for the target in
    // _data to be allowed.
    setDataSource(path(QStringLiteral("root")));
    writeFile(QStringLiteral("prog/#processList#.csv"), (QStringLiteral("copy;") + src + u';' + path(QStringLiteral("root/_data/x.bin"))
                                                         + QStringLiteral(";0;") + sha256("new"))
                                                            .toUtf8());
    mdlDownLoader::setWaitSeconds(0, 1);
    EXPECT_EQ(mdlDownLoader::Main(UpdaterCommandLine::process(prog_)), mdlDownLoader::Job::Process);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("prog/#processList#.csv"))));  // ran without failures
    // The program is started without waiting for it, so its output is given up to 2 seconds.
    for (int i = 0; i < 100 && readFile(QStringLiteral("started.txt")).isEmpty(); ++i)
        QThread::msleep(20);
    // Started again after the list: the new file was already in place.
    EXPECT_EQ(readFile(QStringLiteral("started.txt")).trimmed(), path(QStringLiteral("root/_data/x.bin")).toUtf8());
}

// The pause is not a wait for a running process: it is kept even when none is found. A main
// program that has just asked for its restart needs that time to end.
TEST_F(Updater, ARestartJobWaitsItsPauseEvenForAnEndedProgramThenStartsIt)
{
    const QString mark = path(QStringLiteral("started.txt"));
    const QString mainProgram = writeFile(QStringLiteral("prog/quxor"),
                                          QStringLiteral("#!/bin/sh\necho started > '%1'\n").arg(mark).toUtf8());
    QFile::setPermissions(mainProgram, QFile::permissions(mainProgram) | QFileDevice::ExeOwner);
    QString line = UpdaterCommandLine::restart(prog_);
    // Spells the line out in full, so a change in its form is noticed; the main program and the
    // updater must agree on it.
    EXPECT_EQ(line, QStringLiteral("security=[") + UpdaterCommandLine::kSecurityToken + QStringLiteral("] type=[cmdRun] return=[")
                        + mainProgram + u']');
    // Token and type in other letter cases still name the restart job.
    line.replace(UpdaterCommandLine::kSecurityToken, UpdaterCommandLine::kSecurityToken.toLower());
    line.replace(QStringLiteral("cmdRun"), QStringLiteral("CMDRUN"));
    // One second for the pause, which is what the measured time below must reach.
    mdlDownLoader::setWaitSeconds(1, 1);
    QElapsedTimer t;
    t.start();
    // Main returns as soon as the program is started; what the program does then is checked
    // afterwards.
    EXPECT_EQ(mdlDownLoader::Main(line), mdlDownLoader::Job::Run);
    EXPECT_GE(t.elapsed(), 1000);  // the program had never run: the pause still holds
    // The shell makes the file before it writes the line: wait for the line.
    for (int i = 0; i < 250 && readFile(QStringLiteral("started.txt")).isEmpty(); ++i)
        QThread::msleep(20);
    EXPECT_EQ(readFile(QStringLiteral("started.txt")), QByteArray("started\n"));
}

// Here the updater is a process of its own and not a call to Main, so the key, the folders and the
// list reach it only through settings and command line.
TEST_F(Updater, TheMainProgramsPendingListRunsInTheRealUpdaterWhichStartsItAgain)
{
    const QString mark = installRealUpdater(path(QStringLiteral("prog/x.bin")));
    // The marker in the bytes gives the file the version 03.01.0007, which the log has to show
    // later.
    const QByteArray bytes = "new ${\xC2\xB7" "03.01.0007\xC2\xB7}";
    const QString src = writeFile(QStringLiteral("prog/_upgrades/x.bin"), bytes);
    writeFile(QStringLiteral("prog/#processList#.csv"), (QStringLiteral("sequence;2\r\ncopy;") + src + u';'
                                                         + path(QStringLiteral("prog/x.bin")) + QStringLiteral(";0;")
                                                         + sha256(bytes) + QStringLiteral("\r\n"))
                                                            .toUtf8());
    MdlQuxorQux::UpdateSite site;
    site.programFolder = prog_;
    site.folders.app = prog_;
    // The pause of the second stage is static, so it is set back to 3000 further down.
    MdlQuxorQux::setStage2PauseMs(0);
    // The updater reads the key where an installation keeps it.
    setKey();
    // A setting made inside this process is unknown to the updater. The environment is inherited,
    // so the variable leads it to the same settings folder and the key in it.
    qputenv("QUXOR_SETTINGS_DIR", path(QStringLiteral("settings")).toLocal8Bit());
    // The start's second stage hands the list over and waits for the updater.
    EXPECT_EQ(MdlQuxorQux::puUpgradeProcess02_lng(site), 0);
    qunsetenv("QUXOR_SETTINGS_DIR");
    MdlQuxorQux::setStage2PauseMs(3000);
    EXPECT_EQ(readFile(QStringLiteral("prog/x.bin")), QByteArray("new ${\xC2\xB7" "03.01.0007\xC2\xB7}"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("prog/#processList#.csv"))));
    EXPECT_TRUE(readFile(QStringLiteral("prog/guncel.log")).startsWith("'x.bin'"));
    // Read from the new file itself: neither the list nor the command line mentions the version.
    EXPECT_TRUE(readFile(QStringLiteral("prog/guncel.log")).contains("\t03.01.0007\n"));
    // The program started again runs on its own, so its mark is given up to 5 seconds.
    for (int i = 0; i < 250 && !QFileInfo::exists(mark); ++i)
        QThread::msleep(20);
    // Started again once the list had run.
    EXPECT_EQ(readFile(QStringLiteral("started.txt")).trimmed(), path(QStringLiteral("prog/x.bin")).toUtf8());
}

TEST_F(Updater, AnUnattendedUpdatersRefusalGoesToTheLogAndItsExitCodeAndNothingWaits)
{
    installRealUpdater(path(QStringLiteral("prog/x.bin")));
    writeFile(QStringLiteral("prog/x.bin"), "old");
    const QString src = writeFile(QStringLiteral("prog/_upgrades/x.bin"), "new");
    setKey();
    // The two ways into an unattended start. In the second a platform is set, so the missing
    // display cannot be the reason.
    const struct {
        const char *what;
        bool display;
        QString extra;
    } cases[] = {
        {"no display", false, QString()},
        {"asked on the command line", true, QStringLiteral(" unattended=[1]")},
    };
    // A refused list is deleted by the updater, so each round has to write it again.
    for (const auto &c : cases) {
        // The list's digest is not the file's: refused, which a box would have said.
        writeFile(QStringLiteral("prog/#processList#.csv"),
                  (QStringLiteral("sequence;2\r\ncopy;") + src + u';' + path(QStringLiteral("prog/x.bin"))
                   + QStringLiteral(";0;") + sha256("other") + QStringLiteral("\r\n"))
                      .toUtf8());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUXOR_SETTINGS_DIR"), path(QStringLiteral("settings")));
        // offscreen needs no screen but counts as a display for the updater, which leaves the
        // argument as the only sign of an unattended start.
        if (c.display) {
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        } else {
            // All three have to go, because the updater takes any one of them as a display.
            for (const char *v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
                env.remove(QString::fromLatin1(v));
        }
        QProcess p;
        p.setProcessEnvironment(env);
        // The restart is left out: the job ends as soon as the list is refused.
        p.start(UpdaterCommandLine::updaterFile(prog_),
                {QStringLiteral("security=[%1] type=[cmdProcess] filelist=[%2]")
                         .arg(UpdaterCommandLine::kSecurityToken, UpdaterCommandLine::processListFile(prog_))
                     + c.extra});
        // A box waiting for an answer would keep the process alive, and this wait would fail after
        // 30 seconds.
        ASSERT_TRUE(p.waitForFinished(30000)) << c.what;
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << c.what;
        // The refusal arrives as icon 16, which main turns into this code.
        EXPECT_EQ(p.exitCode(), mdlDownLoader::kExitRefused) << c.what;
        const QString said = QString::fromLocal8Bit(p.readAllStandardError());
        // What the box would have said is printed to the error output as well as to the log.
        EXPECT_TRUE(said.contains(QStringLiteral("SHA-256"))) << c.what << ": " << said.toStdString();
        EXPECT_EQ(readFile(QStringLiteral("prog/x.bin")), QByteArray("old")) << c.what;
    }
}

TEST_F(Updater, TheStartWaitsForTheUpdaterNoLongerThanItsBudget)
{
    // An updater that does not end (one waiting on a box nobody answers).
    const QString updater = writeFile(QStringLiteral("prog/quxor_downloader"), "#!/bin/sh\nsleep 12\n");
    QFile::setPermissions(updater, QFile::permissions(updater) | QFileDevice::ExeOwner);
    const QString src = writeFile(QStringLiteral("prog/_upgrades/x.bin"), "new");
    writeFile(QStringLiteral("prog/#processList#.csv"),
              (QStringLiteral("sequence;2\r\ncopy;") + src + u';' + path(QStringLiteral("prog/x.bin")) + QStringLiteral(";0;")
               + sha256("new") + QStringLiteral("\r\n"))
                  .toUtf8());
    setKey();
    MdlQuxorQux::UpdateSite site;
    site.programFolder = prog_;
    site.folders.app = prog_;
    MdlQuxorQux::setStage2PauseMs(0);
    // A budget of two seconds against a script that sleeps for twelve.
    qx::formats::setSettingValue(QStringLiteral("Update"), QStringLiteral("StartBudgetSeconds"), QStringLiteral("2"));
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(MdlQuxorQux::puUpgradeProcess02_lng(site), 0);
    const qint64 waited = t.elapsed();
    // Both settings are cleared again, so neither the short budget nor the note about a
    // handed-over list is left behind.
    qx::formats::setSettingValue(QStringLiteral("Update"), QStringLiteral("StartBudgetSeconds"), QString());
    qx::formats::setSettingValue(QStringLiteral("Update"), QStringLiteral("HandedList"), QString());
    MdlQuxorQux::setStage2PauseMs(3000);
    // Shows that the start really waited. The lower bound is a little under 2000 ms to leave room
    // for timer rounding.
    EXPECT_GE(waited, 1900);
    // Clearly below the twelve seconds of the script, so the start went on while the updater was
    // still asleep.
    EXPECT_LT(waited, 6000);
}

// Runs the whole chain with genuine signatures: script and list are fetched, the library is
// downloaded, the process list is written, the real updater carries it out and the program starts
// again.
TEST_F(Updater, ASignedUpdateOfTheMakersServiceRunsEndToEndThroughTheRealUpdater)
{
    // A real key pair. Its public half is set as the installation's key, so the signatures below
    // are actually verified, unlike with the filler text of setKey.
    SigningKey maker;
    UpdateTrust::setPublicKeyText(maker.publicKeyBase64());
    const QString root = path(QStringLiteral("root")) + u'/';
    setDataSource(root);
    QDir().mkpath(root + QStringLiteral("_data"));
    const QString mark = installRealUpdater(path(QStringLiteral("prog/lib.so")));

    // The maker's new library comes through the download list into the
    // upgrade folder; a newer updater lies there too (the same program, a
    // few bytes longer).
    const QByteArray library = "library ${\xC2\xB7" "02.00.0000\xC2\xB7}";
    serve(QStringLiteral("lib.so"), library);
    // Bytes added at the end do not stop the program from running but change its digest, so the
    // replaced file can be told from the first one.
    const QByteArray newUpdater = readFile(QStringLiteral("prog/quxor_downloader")) + "\n#2\n";
    writeFile(QStringLiteral("root/_data/_upgrades/quxor_downloader"), newUpdater);
    // The usual head with its last column exchanged for a version column. The folder is written
    // with a placeholder and a backslash, as the service sends it.
    const QString list = kHead.left(kHead.indexOf(QStringLiteral(";fld_str_notæ"))) + QStringLiteral(";fld_str_versionæ\r\n")
        + fake_.baseUrl() + QStringLiteral("/f/lib.so;%datafolder%\\_upgrades;lib.so;") + md5(library) + u';' + sha256(library)
        + QStringLiteral(";02.00.0000\r\n");
    // Both copies carry the digest of what should be in the upgrade folder; the process list can
    // only get its digests from here.
    const QString script = QStringLiteral(
        "<s version='3' sequence='5'>"
        "<g sourceapp='t' name='lib.so'><x type='copy' source='%datafolder%\\_upgrades' dest='%appfolder%' param='0' sha256='")
        + sha256(library) + QStringLiteral("'/></g><g sourceapp='t' name='quxor_downloader'><x type='copy' "
                                           "source='%datafolder%\\_upgrades' dest='%appfolder%' param='0' sha256='")
        + sha256(newUpdater) + QStringLiteral("'/></g></s>");
    // One address answers everything: the list, the script, and 0 for the rest, which also lets
    // the download begin without waiting.
    fake_.route("POST", "/api", [&](const FakeRequest &r) {
        QString values = QStringLiteral("0"), extra;
        if (r.body.contains("download[list]")) {
            // The signature covers the sequence 9 together with the text, so neither can be
            // exchanged on its own.
            values = list;
            extra = QStringLiteral("<sequence>9</sequence><signature>") + maker.sign(UpdateTrust::listSignedBytes(9, list))
                + QStringLiteral("</signature>");
        } else if (r.body.contains("download[process]")) {
            values = script;
            // Only the text is signed here, since the script carries its sequence 5 inside.
            extra = QStringLiteral("<signature>") + maker.sign(UpdateTrust::signedBytes(script)) + QStringLiteral("</signature>");
        }
        // Script and list are escaped because they travel as text inside an XML element.
        return FakeReply::text((QStringLiteral("<?xml version=\"1.0\"?><webApi><issucceded>1</issucceded><values>")
                                + values.toHtmlEscaped() + QStringLiteral("</values>") + extra + QStringLiteral("</webApi>"))
                                   .toUtf8(),
                               200, "application/xml; charset=utf-8");
    });
    qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("BaseAddress"), fake_.baseUrl() + QStringLiteral("/api"));
    qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("PingHost"), QStringLiteral("127.0.0.1:%1").arg(fake_.port()));
    MdlQuxorQux::UpdateSite site;
    site.programFolder = prog_;
    site.folders.app = prog_;
    // The same root as in DataSource, so the main program's part and the updater resolve the
    // placeholder to the same folder.
    site.folders.dataRoot = root;
    site.folders.temp = QDir::tempPath() + u'/';
    site.usageMode = 1;

    // The start fetches the script, the update check the list, the
    // updater's download job the file.
    EXPECT_EQ(MdlQuxorQux::puDownloaderRefresh_lng(site), 0);
    ASSERT_TRUE(QFileInfo::exists(MdlQuxorQux::scriptPath(site)));
    ASSERT_EQ(MdlQuxorQux::puDownloadListRefresh(site), MdlQuxorQux::RefreshResult::Written);
    MdlWQForm::ScriptedMsgBox boxes;
    // Called with messages turned off, so a job without trouble must not show any box.
    mdlDownLoader::prDownload(UpdaterCommandLine::downloadListFile(prog_), false);
    // The file is only in the upgrade folder so far; the program folder gets it later from the
    // process list.
    EXPECT_EQ(readFile(QStringLiteral("root/_data/_upgrades/lib.so")), library);
    EXPECT_EQ(boxes.count(), 0);
    // The program's end writes the process list, its next start hands it on.
    MdlQuxorQux::puUpgradeProcess01(site);
    ASSERT_EQ(MdlQuxorQux::puProcessListCount_int(UpdaterCommandLine::processListFile(prog_)), 3);
    MdlQuxorQux::setStage2PauseMs(0);
    qputenv("QUXOR_SETTINGS_DIR", path(QStringLiteral("settings")).toLocal8Bit());
    // Hands the list to the updater and waits for it. The updater replaces its own program file
    // during this call.
    EXPECT_EQ(MdlQuxorQux::puUpgradeProcess02_lng(site), 0);
    qunsetenv("QUXOR_SETTINGS_DIR");
    MdlQuxorQux::setStage2PauseMs(3000);
    EXPECT_EQ(readFile(QStringLiteral("prog/lib.so")), library);
    EXPECT_EQ(readFile(QStringLiteral("prog/quxor_downloader")), newUpdater);  // replaced through its signed row
    EXPECT_FALSE(QFileInfo::exists(UpdaterCommandLine::processListFile(prog_)));
    // The number comes from the script that was applied, not the 9 of the download list.
    EXPECT_EQ(UpdateTrust::lastSequence(UpdateTrust::Kind::Script), 5);
    for (int i = 0; i < 250 && !QFileInfo::exists(mark); ++i)
        QThread::msleep(20);
    // The output is the path of the library, so it was in place before the program started.
    EXPECT_EQ(readFile(QStringLiteral("started.txt")).trimmed(), path(QStringLiteral("prog/lib.so")).toUtf8());
    // The same script again gives nothing: it was applied.
    MdlQuxorQux::puUpgradeProcess01(site);
    // The script has sequence 5 and 5 is already recorded, so no row is written a second time.
    EXPECT_EQ(MdlQuxorQux::puProcessListCount_int(UpdaterCommandLine::processListFile(prog_)), 0);
}

// Two copies of the same program run under the same user, one in this session and one in another.
// Only the first may be ended.
TEST_F(Updater, TheWaitEndsThisSessionsProgramAndNeverTouchesAnotherSession)
{
    const QString copy = path(QStringLiteral("bin/quxor"));
    QDir().mkpath(path(QStringLiteral("bin")));
    // A copy in the test's folder, so the path is unique and no other sleep on the machine can
    // match.
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), copy));
    QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::ExeOwner);
    mdlDownLoader::setWaitSeconds(0, 5);

    // A started child runs the test's own image until its exec: wait for the program itself.
    auto runsCopy = [&copy](qint64 pid) {
        // Looks up to 200 times, 10 ms apart, which gives the child about 2 seconds to become the
        // program.
        for (int i = 0; i < 200; ++i) {
            if (QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath() == QFileInfo(copy).canonicalFilePath())
                return true;
            QThread::msleep(10);
        }
        return false;
    };
    // Started directly, so it belongs to the session of the test and counts as a program to close.
    QProcess mine;
    mine.start(copy, {QStringLiteral("30")});
    ASSERT_TRUE(mine.waitForStarted());
    ASSERT_TRUE(runsCopy(mine.processId()));
    // The program would run for 30 seconds, so a true result within the limit of 5 means that the
    // signal ended it.
    EXPECT_TRUE(mdlDownLoader::prProgramClosed(copy));
    // The wait pumps events, so QProcess may have seen the end already; then
    // waitForFinished says false.
    EXPECT_TRUE(mine.state() == QProcess::NotRunning || mine.waitForFinished(2000));

    QProcess other;
    // setsid opens a new session and then runs the copy in its own process, so the process number
    // known to QProcess stays valid.
    other.start(QStringLiteral("setsid"), {copy, QStringLiteral("30")});
    ASSERT_TRUE(other.waitForStarted());
    ASSERT_TRUE(runsCopy(other.processId()));
    mdlDownLoader::setWaitSeconds(0, 1);
    // Another session's copy is neither waited for nor ended.
    EXPECT_TRUE(mdlDownLoader::prProgramClosed(copy));
    // Still alive after prProgramClosed, which therefore sent no signal to the other session.
    EXPECT_EQ(other.state(), QProcess::Running);
    ::kill(pid_t(other.processId()), SIGKILL);
    // Collects the killed process, so the last check runs with no copy left anywhere.
    other.waitForFinished(2000);
    EXPECT_TRUE(mdlDownLoader::prProgramClosed(copy));
}

}  // namespace
