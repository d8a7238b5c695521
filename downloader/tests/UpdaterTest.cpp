// The updater program: its start and single copy, the download job against
// a fake web service with the checksum rule, the process list executor, the
// zip job of backups and the wait for the main program of this session.
#include "downloader/DownloadJob.h"
#include "downloader/frmDownloader.h"
#include "downloader/frmZip.h"
#include "downloader/mdlDownLoader.h"
#include "downloader/mdlUpdateAsistan.h"

#include "quxor/core/MdlQuxorQuxUpdate.h"
#include "quxor/core/MdlQuxorYedek.h"
#include "quxor/core/UpdateTrust.h"
#include "quxor/core/UpdaterCommandLine.h"

#include "common/data/DbConnection.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/formats/FormatsSettings.h"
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

namespace {

using namespace quxor::testing;

void shot(QWidget *w, const QString &name)
{
    const QString dir = QStringLiteral(QUXOR_BUILD_DIR "/screenshots");
    QDir().mkpath(dir);
    w->grab().save(dir + QLatin1Char('/') + name);
}

QString md5(const QByteArray &b)
{
    return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Md5).toHex());
}

const QString kHead = QStringLiteral("fld_str_downloadUrlæ;fld_str_directoryæ;fld_str_fileNameæ;fld_str_md5æ;fld_str_notæ\r\n");

class Updater : public TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        qx::formats::setSettingsFolder(path(QStringLiteral("settings")));
        UpdateTrust::setPublicKeyText(QString());
        UpdaterCommandLine::setBusyLockFile(path(QStringLiteral("busy.lock")));
        ASSERT_TRUE(fake_.start());
        prog_ = path(QStringLiteral("prog"));
        QDir().mkpath(prog_);
    }
    void TearDown() override
    {
        UpdaterCommandLine::setBusyLockFile(QString());
        qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("BaseAddress"), QString());
        qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("PingHost"), QString());
    }
    QString row(const QString &file, const QString &digest, const QString &folder = QString())
    {
        return fake_.baseUrl() + QStringLiteral("/f/") + file + u';' + (folder.isEmpty() ? prog_ : folder) + u';' + file + u';'
            + digest + QStringLiteral(";x\r\n");
    }
    FakeHttpService fake_;
    QString prog_;
};

// ---------------------------------------------------------------- download

TEST_F(Updater, OnlyAFileWhoseDigestMatchesIsMovedAndAFailingRowIsTriedFiveTimes)
{
    fake_.route("GET", "/f/a.bin", FakeReply::text("AAA"));
    fake_.route("GET", "/f/b.bin", FakeReply::text("BBB"));
    fake_.route("GET", "/f/c.bin", FakeReply::text("CCC"));
    DownloadJob job;
    job.setAllowedFolders(prog_, QString(), false);
    // The digest of the list in capitals matches the computed lower-case one.
    ASSERT_TRUE(job.load(kHead + row(QStringLiteral("a.bin"), md5("AAA").toUpper()) + row(QStringLiteral("b.bin"), md5("XXX"))
                         + row(QStringLiteral("c.bin"), md5("CCC"))));
    QStringList statuses;
    EXPECT_EQ(job.run([&](const QString &s) { statuses << s; }), 1);
    EXPECT_EQ(readFile(QStringLiteral("prog/a.bin")), QByteArray("AAA"));
    EXPECT_EQ(readFile(QStringLiteral("prog/c.bin")), QByteArray("CCC"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("prog/b.bin"))));
    EXPECT_EQ(job.attemptsMade(), 1 + 5 + 1);
    EXPECT_EQ(statuses, (QStringList{QStringLiteral("   'a.bin'"), QStringLiteral("   'b.bin'"), QStringLiteral("   'b.bin(1)'"),
                                     QStringLiteral("   'b.bin(2)'"), QStringLiteral("   'b.bin(3)'"), QStringLiteral("   'b.bin(4)'"),
                                     QStringLiteral("   'c.bin'")}));
    // The failed row stays as it stood, columns the job does not know included.
    EXPECT_EQ(job.text(), kHead + row(QStringLiteral("b.bin"), md5("XXX")));
}

TEST_F(Updater, TargetsOutsideTheFoldersAndNamesWithPathsAreRefused)
{
    fake_.route("GET", "/f/a.bin", FakeReply::text("AAA"));
    DownloadJob job;
    job.setAllowedFolders(prog_, path(QStringLiteral("root/_data")), false);
    ASSERT_TRUE(job.load(kHead + row(QStringLiteral("a.bin"), md5("AAA"), path(QStringLiteral("elsewhere")))));
    QString why;
    EXPECT_FALSE(job.attempt(0, &why));
    EXPECT_EQ(why, QStringLiteral("hedef klasör izinli değil"));
    job.setAllowedFolders(prog_, QString(), true);  // a signature key: any folder the list names
    EXPECT_TRUE(job.attempt(0, &why)) << why.toStdString();
    ASSERT_TRUE(job.load(kHead + fake_.baseUrl() + QStringLiteral("/f/a.bin;") + prog_ + QStringLiteral(";../a.bin;") + md5("AAA")
                         + QStringLiteral(";x\r\n")));
    EXPECT_FALSE(job.attempt(0, &why));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("a.bin"))));
}

TEST_F(Updater, TheDownloadWindowWaitsForTheQueueThenWritesBackWhatIsLeft)
{
    MdlWQForm::ScriptedMsgBox boxes;
    QList<QByteArray> queue{"2", "0", "0"};
    fake_.route("GET", "/f/a.bin", FakeReply::text("AAA"));
    fake_.route("POST", "/api", [&](const FakeRequest &) {
        const QByteArray v = queue.isEmpty() ? QByteArray("0") : queue.takeFirst();
        return FakeReply::text("<?xml version=\"1.0\"?><webApi><issucceded>1</issucceded><values>" + v + "</values></webApi>", 200,
                               "application/xml");
    });
    qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("BaseAddress"), fake_.baseUrl() + QStringLiteral("/api"));
    qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("PingHost"), QStringLiteral("127.0.0.1:%1").arg(fake_.port()));
    frmDownloader::setMinuteMs(400);
    UpdateTrust::setPublicKeyText(QString(44, QLatin1Char('A')));  // a key: the list's folders are taken as they stand
    const QString list = writeFile(QStringLiteral("prog/#downloadList#.csv"), (kHead + row(QStringLiteral("a.bin"), md5("AAA"))).toUtf8());
    // The first waiting text the window shows, however loaded the machine is.
    QString waiting;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *w = qobject_cast<frmDownloader *>(QApplication::activeModalWidget());
        if (!w || !waiting.isEmpty() || !w->lblStat()->text().startsWith(QLatin1String("bekleniyor... ")))
            return;
        waiting = w->lblStat()->text();
        EXPECT_EQ(w->windowTitle(), QStringLiteral("quxOR downloader"));
        shot(w, QStringLiteral("downloader-window.png"));
    });
    poll.start(10);
    mdlDownLoader::prDownload(list, true);
    poll.stop();
    EXPECT_EQ(waiting, QStringLiteral("bekleniyor... 2."));
    EXPECT_EQ(readFile(QStringLiteral("prog/a.bin")), QByteArray("AAA"));
    EXPECT_EQ(QString::fromUtf8(readFile(QStringLiteral("prog/#downloadList#.csv"))), kHead);
    EXPECT_TRUE(readFile(QStringLiteral("prog/guncel.log")).startsWith("'a.bin'  "));
    ASSERT_GE(boxes.count(), 1);
    EXPECT_EQ(boxes.calls().last().content, QStringLiteral("Güncelleme işlemi tamamlandı.\r\nDeğişikliklerin etkili olabilmesi için "
                                                           "\r\nprogramınızı yeniden başlatmalısınız."));
    frmDownloader::setMinuteMs(60000);
}

// The download window of a job, its queue answers given in order ("0" once they run out).
class DownloadWindow : public Updater
{
protected:
    void SetUp() override
    {
        Updater::SetUp();
        fake_.route("POST", "/api", [this](const FakeRequest &r) {
            const bool end = r.body.contains("<queue>end</queue>");
            if (end)
                ++ends_;
            const QByteArray v = end || queue_.isEmpty() ? QByteArray("0") : queue_.takeFirst();
            return FakeReply::text("<?xml version=\"1.0\"?><webApi><issucceded>1</issucceded><values>" + v + "</values></webApi>",
                                   200, "application/xml");
        });
        for (const char *f : {"a.bin", "b.bin", "c.bin"})
            fake_.route("GET", QByteArray("/f/") + f, FakeReply::text(QByteArray(f).toUpper()));
        qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("BaseAddress"), fake_.baseUrl() + QStringLiteral("/api"));
        qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("PingHost"),
                                     QStringLiteral("127.0.0.1:%1").arg(fake_.port()));
        UpdateTrust::setPublicKeyText(QString(44, QLatin1Char('A')));
        frmDownloader::setMinuteMs(150);
        rows_ = kHead + row(QStringLiteral("a.bin"), md5("A.BIN")) + row(QStringLiteral("b.bin"), md5("B.BIN"))
            + row(QStringLiteral("c.bin"), md5("C.BIN"));
        list_ = writeFile(QStringLiteral("prog/#downloadList#.csv"), rows_.toUtf8());
    }
    void TearDown() override
    {
        frmDownloader::setMinuteMs(60000);
        Updater::TearDown();
    }
    // Runs the job; `closes` close requests go to the window once its status reads `when`.
    void runClosingAt(const QString &when, int closes)
    {
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *w = qobject_cast<frmDownloader *>(QApplication::activeModalWidget());
            if (!w || closes == 0 || w->lblStat()->text() != when)
                return;
            for (; closes > 0; --closes)
                w->close();
        });
        poll.start(1);
        mdlDownLoader::prDownload(list_, true);
        poll.stop();
        EXPECT_EQ(closes, 0) << "the window never showed " << when.toStdString();
    }
    QList<QByteArray> queue_;
    int ends_ = 0;
    QString rows_, list_;
};

TEST_F(DownloadWindow, AClosedWindowStopsAfterTheCurrentFileAndKeepsTheRowsItDidNotReach)
{
    MdlWQForm::ScriptedMsgBox boxes;
    runClosingAt(QStringLiteral("   'a.bin'"), 1);
    EXPECT_EQ(readFile(QStringLiteral("prog/a.bin")), QByteArray("A.BIN"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("prog/b.bin"))));
    EXPECT_EQ(QString::fromUtf8(readFile(QStringLiteral("prog/#downloadList#.csv"))),
              kHead + row(QStringLiteral("b.bin"), md5("B.BIN")) + row(QStringLiteral("c.bin"), md5("C.BIN")));
    EXPECT_EQ(ends_, 1);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.calls().last().content, QStringLiteral("Güncelleme işlemi tamamlandı.\r\nAncak bazı dosyalar güncellenemedi."));
}

TEST_F(DownloadWindow, OneCloseWhileWaitingIsForgottenTwoCloseTheWindowAndLeaveTheList)
{
    MdlWQForm::ScriptedMsgBox boxes;
    queue_ = {"1"};
    runClosingAt(QStringLiteral("bekleniyor... 1."), 1);
    EXPECT_EQ(QString::fromUtf8(readFile(QStringLiteral("prog/#downloadList#.csv"))), kHead);  // all three arrived
    EXPECT_EQ(ends_, 1);

    writeFile(QStringLiteral("prog/#downloadList#.csv"), rows_.toUtf8());
    QFile::remove(path(QStringLiteral("prog/a.bin")));
    queue_ = {"3"};
    runClosingAt(QStringLiteral("bekleniyor... 3."), 2);
    EXPECT_EQ(QString::fromUtf8(readFile(QStringLiteral("prog/#downloadList#.csv"))), rows_);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("prog/a.bin"))));
    EXPECT_EQ(ends_, 1);  // a download that never began sends no end
}

TEST_F(Updater, AnImpossibleQueueAnswerEndsTheWaitAndKeepsTheList)
{
    MdlWQForm::ScriptedMsgBox boxes;
    fake_.route("POST", "/api", FakeReply::text("<?xml version=\"1.0\"?><webApi><issucceded>1</issucceded><values>-3</values></webApi>",
                                                200, "application/xml"));
    qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("BaseAddress"), fake_.baseUrl() + QStringLiteral("/api"));
    qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("PingHost"), QStringLiteral("127.0.0.1:%1").arg(fake_.port()));
    const QByteArray text = (kHead + row(QStringLiteral("a.bin"), md5("AAA"))).toUtf8();
    const QString list = writeFile(QStringLiteral("prog/#downloadList#.csv"), text);
    mdlDownLoader::prDownload(list, true);
    EXPECT_EQ(readFile(QStringLiteral("prog/#downloadList#.csv")), text);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.calls().last().content.startsWith(QStringLiteral("Güncelleme sırası alınamadı")));
    for (int a : {-1, 1441})
        EXPECT_EQ(DownloadQueue::waitMinutes(a), -1) << a;
    EXPECT_EQ(DownloadQueue::waitMinutes(0), 0);
    EXPECT_EQ(DownloadQueue::waitMinutes(2), 2);
}

// ---------------------------------------------------------- process list

TEST_F(Updater, ProcessRowsRunInOrderAndFailuresGoBackHeadedByCommand)
{
    const QString src = writeFile(QStringLiteral("prog/_upgrades/x.bin"), "new");
    const QString dst = path(QStringLiteral("prog/x.bin"));
    mdlUpdateAsistan::Context ctx{prog_, path(QStringLiteral("root/_data")), false};
    const QString list = path(QStringLiteral("prog/#processList#.csv"));
    const QStringList rows = {
        QStringLiteral("command"),
        QStringLiteral("COPY;") + src + u';' + dst + QStringLiteral(";20"),       // capitals: still a copy
        QStringLiteral("copy;") + src + u';' + dst,                              // three fields: ignored
        QStringLiteral("copy;") + prog_ + QStringLiteral("/none;") + dst + QStringLiteral(";20"),  // no source: skipped
        QStringLiteral("delete;") + prog_ + QStringLiteral("/missing.bin;148"),  // fails: written back
        QStringLiteral("run;/bin/true;;0;1"),                                    // no key: refused
        QStringLiteral("register;") + src + QStringLiteral(";0"),                // no key: refused
        QStringLiteral("copy;") + src + QStringLiteral(";/tmp/qx-outside.bin;0"), // outside: refused
    };
    writeFile(QStringLiteral("prog/#processList#.csv"), rows.join(QStringLiteral("\r\n")).toUtf8());
    const auto out = mdlUpdateAsistan::puProcess(list, ctx);
    EXPECT_EQ(readFile(QStringLiteral("prog/x.bin")), QByteArray("new"));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/qx-outside.bin")));
    EXPECT_EQ(out.refused, 3);
    EXPECT_EQ(QString::fromUtf8(readFile(QStringLiteral("prog/#processList#.csv"))),
              QStringLiteral("command\r\ndelete;") + prog_ + QStringLiteral("/missing.bin;148"));

    // A list without failures is deleted and nothing is written.
    writeFile(QStringLiteral("prog/#processList#.csv"), (QStringLiteral("move;") + src + u';' + dst + QStringLiteral(";0")).toUtf8());
    EXPECT_TRUE(mdlUpdateAsistan::puProcess(list, ctx).failed.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(list));
    EXPECT_FALSE(QFileInfo::exists(src));
}

TEST_F(Updater, WithAKeyRunRowsWaitAndARestartRowRunsOncePerList)
{
    const QString mark = path(QStringLiteral("runs.txt"));
    const QString script = writeFile(QStringLiteral("prog/quxor_downloader"),
                                     QStringLiteral("#!/bin/sh\necho x >> '%1'\n").arg(mark).toUtf8());
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    mdlUpdateAsistan::Context ctx{prog_, path(QStringLiteral("root/_data")), true};
    const QString run = QStringLiteral("run;") + script + QStringLiteral(";;0;1");
    const auto out = mdlUpdateAsistan::prSubProcess(run + QStringLiteral("\r\n") + run + QStringLiteral("\r\nrun;") + script
                                                        + QStringLiteral(";;x;1"),
                                                    ctx);
    EXPECT_EQ(readFile(QStringLiteral("runs.txt")), QByteArray("x\n"));  // waited for, and only once
    EXPECT_EQ(out.failed, QStringList{QStringLiteral("run;") + script + QStringLiteral(";;x;1")});  // unreadable style
}

TEST_F(Updater, FilesPutInPlaceAreLoggedOnceEachWithNameDateAndVersion)
{
    QStringList opened;
    mdlUpdateAsistan::setLogViewer([&](const QString &f) { opened << f; });
    const QString x = writeFile(QStringLiteral("prog/_upgrades/x.bin"), "lib ${\xC2\xB7" "01.02.0003\xC2\xB7} end");
    const QString longName = QStringLiteral("kutuphane_adi_uzun_bir_dosya.so");
    const QString y = writeFile(QStringLiteral("prog/_upgrades/") + longName, "no version");
    mdlUpdateAsistan::Context ctx{prog_, path(QStringLiteral("root/_data")), false};
    const QString list = path(QStringLiteral("prog/#processList#.csv"));
    const QString xDst = path(QStringLiteral("prog/x.bin")), yDst = path(QStringLiteral("prog/")) + longName;
    const QStringList rows = {
        QStringLiteral("copy;") + x + u';' + xDst + QStringLiteral(";0"),
        QStringLiteral("copy;") + x + u';' + xDst + QStringLiteral(";0"),   // the same file again: one line
        QStringLiteral("move;") + y + u';' + yDst + QStringLiteral(";0"),
        QStringLiteral("delete;") + prog_ + QStringLiteral("/missing;0"),   // failed: not logged
    };
    writeFile(QStringLiteral("prog/#processList#.csv"), rows.join(QStringLiteral("\r\n")).toUtf8());
    mdlUpdateAsistan::puProcess(list, ctx);
    const auto stamp = [](const QString &f) { return QFileInfo(f).lastModified().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")); };
    const QString expected = QStringLiteral("'x.bin'                  \t") + stamp(xDst) + QStringLiteral("\t01.02.0003\n")
        + QStringLiteral("'kutuphane_adi_uzun_bir..\t") + stamp(yDst) + QStringLiteral("\t00.00.0000\n");
    EXPECT_EQ(QString::fromUtf8(readFile(QStringLiteral("prog/guncel.log"))), expected);
    EXPECT_EQ(opened, QStringList{path(QStringLiteral("prog/guncel.log"))});
    EXPECT_TRUE(mdlUpdateAsistan::pendingLogLines().isEmpty());

    // A later run appends; a run that put nothing in place leaves the log and opens nothing.
    writeFile(QStringLiteral("prog/#processList#.csv"), (QStringLiteral("copy;") + x + u';' + xDst + QStringLiteral(";0")).toUtf8());
    mdlUpdateAsistan::puProcess(list, ctx);
    EXPECT_EQ(QString::fromUtf8(readFile(QStringLiteral("prog/guncel.log"))).count(u'\n'), 3);
    writeFile(QStringLiteral("prog/#processList#.csv"), "delete;/nowhere/at/all;0");
    mdlUpdateAsistan::puProcess(list, ctx);
    EXPECT_EQ(opened.size(), 2);
    mdlUpdateAsistan::setLogViewer({});
}

TEST_F(Updater, ALogAboveItsLimitIsKeptAsideUnderTheFirstFreeNumber)
{
    mdlUpdateAsistan::setLogViewer([](const QString &) {});
    const QByteArray full(int(mdlUpdateAsistan::kLogKeepBytes) + 1, 'a');
    writeFile(QStringLiteral("prog/guncel.log"), full);
    writeFile(QStringLiteral("prog/guncel.log.000"), "older");
    const QString f = writeFile(QStringLiteral("prog/n.bin"), "n");
    mdlUpdateAsistan::prLogAdd(f, QDateTime(QDate(2024, 3, 9), QTime(8, 5, 7)), QStringLiteral("02.00.0001"));
    mdlUpdateAsistan::prLogsShow(prog_);
    EXPECT_EQ(readFile(QStringLiteral("prog/guncel.log.000")), QByteArray("older"));
    EXPECT_EQ(readFile(QStringLiteral("prog/guncel.log.001")), full);
    EXPECT_EQ(QString::fromUtf8(readFile(QStringLiteral("prog/guncel.log"))),
              QStringLiteral("'n.bin'                  \t09.03.2024 08:05:07\t02.00.0001\n"));
    // At the limit itself the log just grows.
    writeFile(QStringLiteral("prog/guncel.log"), QByteArray(int(mdlUpdateAsistan::kLogKeepBytes), 'b'));
    mdlUpdateAsistan::prLogAdd(f, QDateTime(QDate(2024, 3, 9), QTime(8, 5, 7)), QStringLiteral("02.00.0001"));
    mdlUpdateAsistan::prLogsShow(prog_);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("prog/guncel.log.002"))));
    EXPECT_EQ(readFile(QStringLiteral("prog/guncel.log")).size(), mdlUpdateAsistan::kLogKeepBytes + 57);
    mdlUpdateAsistan::setLogViewer({});
}

TEST(UpdaterPaths, FailedRowsFileFollowsTheHashRule)
{
    EXPECT_EQ(mdlUpdateAsistan::failedRowsPath(QStringLiteral("/p/#processList#.csv")), QStringLiteral("/p/#processList#.csv"));
    EXPECT_EQ(mdlUpdateAsistan::failedRowsPath(QStringLiteral("/p/#QuxorGuncel#.csv")),
              QStringLiteral("/p/#quxorguncelbasarisiz#.csv"));
    EXPECT_EQ(mdlUpdateAsistan::failedRowsPath(QStringLiteral("/p/list.csv")), QString());
}

// ------------------------------------------------------------------ zip

TEST_F(Updater, ABackupOfTheDataRootRestoresIntoDatabasesThatPassTheirCheck)
{
    MdlWQForm::ScriptedMsgBox boxes;
    const QString root = path(QStringLiteral("root")) + QLatin1Char('/');
    mdlDBVersion::setEngine(qx::DbEngine::Sqlite);
    QString err;
    ASSERT_TRUE(DataRootBuilder::build(root, &err)) << err.toStdString();
    qx::DbConnection::setDataRoot(root);
    mdlQuxorDB::puDataRootSet(root);
    const QString zip = path(QStringLiteral("yedek/_Genel/01012024_101010.zip"));
    const QString line = UpdaterCommandLine::zipFolder(zip, root + QStringLiteral("_data"));
    EXPECT_EQ(mdlDownLoader::Main(line), mdlDownLoader::Job::ZipFolder);
    ASSERT_TRUE(QFileInfo::exists(zip));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.calls().last().content, QStringLiteral("Yedekleme tamamlandı:\r\n") + zip);

    const QString back = path(QStringLiteral("geri"));
    QDir().mkpath(back);
    ASSERT_TRUE(qx::ZipArchive::unzip(zip, back, QString(), &err)) << err.toStdString();
    int checked = 0;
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
        q.finish();
        cn->close();
        ++checked;
    }
    EXPECT_GE(checked, 4);
}

// Every table's row count of a database, through the data layer.
QMap<QString, qint64> tableRows(const QString &file, QString *problem)
{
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
        quoted.replace(u'"', QStringLiteral("\"\""));
        if (cn->execEngine(QStringLiteral("SELECT count(*) FROM \"") + quoted + u'"', {}, &st, qx::ErrorPolicy::Report, &c) && c.next())
            out.insert(t, c.value(0).toLongLong());
    }
    cn->close();
    return out;
}

TEST_F(Updater, TheDemoOfficeBackedUpThroughTheMainProgramsCommandLineRestoresWhole)
{
    const QString demo = path(QStringLiteral("demo"));
    QProcess make;
    make.start(QStringLiteral(QUXOR_DEMO_ROOT_PROGRAM), {demo});
    ASSERT_TRUE(make.waitForFinished(300000)) << "the demo office took too long";
    ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
    const QString root = demo + QLatin1Char('/');
    mdlDBVersion::setEngine(qx::DbEngine::Sqlite);
    qx::DbConnection::setDataRoot(root);
    mdlQuxorDB::puDataRootSet(root);

    // The main program hands its command line to the updater (a stand-in here).
    const QString args = path(QStringLiteral("args.txt"));
    const QString updater = writeFile(QStringLiteral("prog/quxor_downloader"),
                                      QStringLiteral("#!/bin/sh\nprintf '%s' \"$*\" > '%1.tmp' && mv '%1.tmp' '%1'\n").arg(args).toUtf8());
    QFile::setPermissions(updater, QFile::permissions(updater) | QFileDevice::ExeOwner);
    MdlQuxorGenel::setBackupFolderForRun(path(QStringLiteral("yedek")));
    QString message;
    ASSERT_EQ(MdlQuxorYedek::puYedekGenel_lng(message, prog_), MdlQuxorYedek::Started) << message.toStdString();
    for (int i = 0; i < 250 && !QFileInfo::exists(args); ++i)
        QThread::msleep(20);
    const QString line = QString::fromUtf8(readFile(QStringLiteral("args.txt")));
    MdlQuxorGenel::setBackupFolderForRun(QString());
    ASSERT_FALSE(line.isEmpty());
    const QString zip = UpdaterCommandLine::argument(line, QStringLiteral("zipName"));
    EXPECT_EQ(line, UpdaterCommandLine::zipFolder(zip, root + QStringLiteral("_data")));

    MdlWQForm::ScriptedMsgBox boxes;
    EXPECT_EQ(mdlDownLoader::Main(line), mdlDownLoader::Job::ZipFolder);
    ASSERT_TRUE(QFileInfo::exists(zip));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.calls().last().content, QStringLiteral("Yedekleme tamamlandı:\r\n") + zip);

    const QString back = path(QStringLiteral("geri"));
    QDir().mkpath(back);
    QString err;
    ASSERT_TRUE(qx::ZipArchive::unzip(zip, back, QString(), &err)) << err.toStdString();
    QStringList sourceFiles, restoredFiles;
    for (QDirIterator it(root + QStringLiteral("_data"), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        sourceFiles << QDir(root + QStringLiteral("_data")).relativeFilePath(it.next());
    for (QDirIterator it(back, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        restoredFiles << QDir(back).relativeFilePath(it.next());
    sourceFiles.sort();
    restoredFiles.sort();
    // The zip's entries may sit under the folder's own name.
    const QString prefix = restoredFiles.isEmpty() || !restoredFiles[0].startsWith(QLatin1String("_data/")) ? QString()
                                                                                                             : QStringLiteral("_data/");
    for (QString &f : restoredFiles)
        f.remove(0, prefix.size());
    EXPECT_EQ(restoredFiles, sourceFiles);
    int databases = 0;
    qint64 rows = 0;
    for (const QString &rel : sourceFiles) {
        if (!rel.endsWith(QLatin1String(".wdb"), Qt::CaseInsensitive))
            continue;
        QString problem;
        const auto before = tableRows(root + QStringLiteral("_data/") + rel, &problem);
        ASSERT_TRUE(problem.isEmpty()) << rel.toStdString() << ": " << problem.toStdString();
        const auto after = tableRows(back + QLatin1Char('/') + prefix + rel, &problem);
        ASSERT_TRUE(problem.isEmpty()) << rel.toStdString() << ": " << problem.toStdString();
        EXPECT_EQ(after, before) << rel.toStdString();
        ++databases;
        for (qint64 n : before)
            rows += n;
    }
    // The office's taxpayers of every module, and its posted ledgers.
    EXPECT_GE(databases, 10);
    EXPECT_GT(rows, 1000);
}

TEST_F(Updater, AZipInsideItsSourceIsRefusedAndAnotherTypeZipsAFile)
{
    writeFile(QStringLiteral("src/a.txt"), "a");
    QString why;
    EXPECT_EQ(frmZip::prZipFileOrFolders_lng(1, path(QStringLiteral("src/in/x.zip")), path(QStringLiteral("src")), &why), 0);
    EXPECT_EQ(why, QStringLiteral("Yedek dosyası yedeklenen klasörün içinde olamaz."));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("src/in/x.zip"))));
    MdlWQForm::ScriptedMsgBox boxes;
    const QString line = UpdaterCommandLine::zipFolder(path(QStringLiteral("new/folder/f.zip")), path(QStringLiteral("src/a.txt")))
                             .replace(QStringLiteral("cmdZip_folder"), QStringLiteral("CMDZIP_FILE"));
    EXPECT_EQ(mdlDownLoader::Main(line), mdlDownLoader::Job::ZipFile);
    bool ok = false;
    const auto entries = qx::ZipArchive::list(path(QStringLiteral("new/folder/f.zip")), &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].name, QStringLiteral("a.txt"));
    frmZip w;
    w.show();
    w.lblFile()->setText(path(QStringLiteral("root/_data")));
    shot(&w, QStringLiteral("zip-window.png"));
}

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
    EXPECT_EQ(names, (QStringList{QStringLiteral("a.txt"), QStringLiteral("sub/b.txt")}));
    for (int kind : {0, 1}) {
        const QString empty = path(QStringLiteral("out/empty%1.zip").arg(kind));
        EXPECT_EQ(frmZip::prZipFileOrFolders_lng(kind, empty, path(QStringLiteral("nowhere")), &why), 1) << kind;
        EXPECT_TRUE(qx::ZipArchive::list(empty, &ok).isEmpty());
        EXPECT_TRUE(ok) << kind;
    }
}

// ------------------------------------------------------------ the start

TEST_F(Updater, AWrongTokenDoesNothingAndABusyUpdaterSkipsAllButZips)
{
    const QString list = writeFile(QStringLiteral("prog/#processList#.csv"), "delete;/nowhere;0");
    EXPECT_EQ(mdlDownLoader::Main(QStringLiteral("security=[wrong] type=[cmdProcess] filelist=[") + list + u']'),
              mdlDownLoader::Job::None);
    EXPECT_EQ(mdlDownLoader::Main(QString()), mdlDownLoader::Job::None);
    EXPECT_TRUE(QFileInfo::exists(list));
    QLockFile other(UpdaterCommandLine::busyLockFile());
    ASSERT_TRUE(other.tryLock(0));
    EXPECT_TRUE(UpdaterCommandLine::updaterBusy());
    EXPECT_EQ(mdlDownLoader::Main(UpdaterCommandLine::process(prog_)), mdlDownLoader::Job::Busy);
    EXPECT_TRUE(QFileInfo::exists(list));
    MdlWQForm::ScriptedMsgBox boxes;
    writeFile(QStringLiteral("z/a.txt"), "a");
    EXPECT_EQ(mdlDownLoader::Main(UpdaterCommandLine::zipFolder(path(QStringLiteral("y.zip")), path(QStringLiteral("z")))),
              mdlDownLoader::Job::ZipFolder);
    other.unlock();
    EXPECT_FALSE(UpdaterCommandLine::updaterBusy());
    // Lower-case token and CMDPROCESS: the list runs (no main program named).
    mdlDownLoader::setWaitSeconds(0, 1);
    UpdateTrust::setPublicKeyText(QString(44, QLatin1Char('A')));
    EXPECT_EQ(mdlDownLoader::Main(QStringLiteral("security=[") + UpdaterCommandLine::kSecurityToken.toLower()
                                  + QStringLiteral("] type=[CMDPROCESS] filelist=[") + list + u']'),
              mdlDownLoader::Job::Process);
    EXPECT_EQ(QString::fromUtf8(readFile(QStringLiteral("prog/#processList#.csv"))), QStringLiteral("command\r\ndelete;/nowhere;0"));
}

TEST_F(Updater, TheProcessJobRunsTheListAndThenStartsTheMainProgramAgain)
{
    const QString mark = path(QStringLiteral("started.txt"));
    const QString mainProgram = writeFile(QStringLiteral("prog/quxor"),
                                          QStringLiteral("#!/bin/sh\nls '%1' > '%2' 2>&1\n")
                                              .arg(path(QStringLiteral("prog/x.bin")), mark)
                                              .toUtf8());
    QFile::setPermissions(mainProgram, QFile::permissions(mainProgram) | QFileDevice::ExeOwner);
    const QString src = writeFile(QStringLiteral("prog/_upgrades/x.bin"), "new");
    UpdateTrust::setPublicKeyText(QString(44, QLatin1Char('A')));
    writeFile(QStringLiteral("prog/#processList#.csv"),
              (QStringLiteral("copy;") + src + u';' + path(QStringLiteral("prog/x.bin")) + QStringLiteral(";0")).toUtf8());
    mdlDownLoader::setWaitSeconds(0, 1);
    EXPECT_EQ(mdlDownLoader::Main(UpdaterCommandLine::process(prog_)), mdlDownLoader::Job::Process);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("prog/#processList#.csv"))));  // ran without failures
    for (int i = 0; i < 100 && readFile(QStringLiteral("started.txt")).isEmpty(); ++i)
        QThread::msleep(20);
    // Started again after the list: the new file was already in place.
    EXPECT_EQ(readFile(QStringLiteral("started.txt")).trimmed(), path(QStringLiteral("prog/x.bin")).toUtf8());
}

TEST_F(Updater, ARestartJobWaitsItsPauseEvenForAnEndedProgramThenStartsIt)
{
    const QString mark = path(QStringLiteral("started.txt"));
    const QString mainProgram = writeFile(QStringLiteral("prog/quxor"),
                                          QStringLiteral("#!/bin/sh\necho started > '%1'\n").arg(mark).toUtf8());
    QFile::setPermissions(mainProgram, QFile::permissions(mainProgram) | QFileDevice::ExeOwner);
    QString line = UpdaterCommandLine::restart(prog_);
    EXPECT_EQ(line, QStringLiteral("security=[") + UpdaterCommandLine::kSecurityToken + QStringLiteral("] type=[cmdRun] return=[")
                        + mainProgram + u']');
    // Token and type in other letter cases still name the restart job.
    line.replace(UpdaterCommandLine::kSecurityToken, UpdaterCommandLine::kSecurityToken.toLower());
    line.replace(QStringLiteral("cmdRun"), QStringLiteral("CMDRUN"));
    mdlDownLoader::setWaitSeconds(1, 1);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(mdlDownLoader::Main(line), mdlDownLoader::Job::Run);
    EXPECT_GE(t.elapsed(), 1000);  // the program had never run: the pause still holds
    // The shell makes the file before it writes the line: wait for the line.
    for (int i = 0; i < 250 && readFile(QStringLiteral("started.txt")).isEmpty(); ++i)
        QThread::msleep(20);
    EXPECT_EQ(readFile(QStringLiteral("started.txt")), QByteArray("started\n"));
}

TEST_F(Updater, TheMainProgramsPendingListRunsInTheRealUpdaterWhichStartsItAgain)
{
    // The built updater in the program folder, as an installation has it.
    const QString updater = UpdaterCommandLine::updaterFile(prog_);
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUXOR_DOWNLOADER_PROGRAM), updater));
    QFile::setPermissions(updater, QFile::permissions(updater) | QFileDevice::ExeOwner);
    const QString mark = path(QStringLiteral("started.txt"));
    const QString mainProgram = writeFile(QStringLiteral("prog/quxor"),
                                          QStringLiteral("#!/bin/sh\nls '%1' > '%2.tmp' 2>&1 && mv '%2.tmp' '%2'\n")
                                              .arg(path(QStringLiteral("prog/x.bin")), mark)
                                              .toUtf8());
    QFile::setPermissions(mainProgram, QFile::permissions(mainProgram) | QFileDevice::ExeOwner);
    const QString src = writeFile(QStringLiteral("prog/_upgrades/x.bin"), "new ${\xC2\xB7" "03.01.0007\xC2\xB7}");
    writeFile(QStringLiteral("prog/#processList#.csv"),
              (QStringLiteral("copy;") + src + u';' + path(QStringLiteral("prog/x.bin")) + QStringLiteral(";0\r\n")).toUtf8());
    MdlQuxorQux::UpdateSite site;
    site.programFolder = prog_;
    site.folders.app = prog_;
    MdlQuxorQux::setStage2PauseMs(0);
    // The start's second stage hands the list over and waits for the updater.
    EXPECT_EQ(MdlQuxorQux::puUpgradeProcess02_lng(site), 0);
    MdlQuxorQux::setStage2PauseMs(3000);
    EXPECT_EQ(readFile(QStringLiteral("prog/x.bin")), QByteArray("new ${\xC2\xB7" "03.01.0007\xC2\xB7}"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("prog/#processList#.csv"))));
    EXPECT_TRUE(readFile(QStringLiteral("prog/guncel.log")).startsWith("'x.bin'"));
    EXPECT_TRUE(readFile(QStringLiteral("prog/guncel.log")).contains("\t03.01.0007\n"));
    for (int i = 0; i < 250 && !QFileInfo::exists(mark); ++i)
        QThread::msleep(20);
    // Started again once the list had run.
    EXPECT_EQ(readFile(QStringLiteral("started.txt")).trimmed(), path(QStringLiteral("prog/x.bin")).toUtf8());
}

TEST_F(Updater, TheWaitEndsThisSessionsProgramAndNeverTouchesAnotherSession)
{
    const QString copy = path(QStringLiteral("bin/quxor"));
    QDir().mkpath(path(QStringLiteral("bin")));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), copy));
    QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::ExeOwner);
    mdlDownLoader::setWaitSeconds(0, 5);

    // A started child runs the test's own image until its exec: wait for the program itself.
    auto runsCopy = [&copy](qint64 pid) {
        for (int i = 0; i < 200; ++i) {
            if (QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath() == QFileInfo(copy).canonicalFilePath())
                return true;
            QThread::msleep(10);
        }
        return false;
    };
    QProcess mine;
    mine.start(copy, {QStringLiteral("30")});
    ASSERT_TRUE(mine.waitForStarted());
    ASSERT_TRUE(runsCopy(mine.processId()));
    EXPECT_TRUE(mdlDownLoader::prProgramClosed(copy));
    // The wait pumps events, so QProcess may have seen the end already; then
    // waitForFinished says false.
    EXPECT_TRUE(mine.state() == QProcess::NotRunning || mine.waitForFinished(2000));

    QProcess other;
    other.start(QStringLiteral("setsid"), {copy, QStringLiteral("30")});
    ASSERT_TRUE(other.waitForStarted());
    ASSERT_TRUE(runsCopy(other.processId()));
    mdlDownLoader::setWaitSeconds(0, 1);
    // Another session's copy is neither waited for nor ended.
    EXPECT_TRUE(mdlDownLoader::prProgramClosed(copy));
    EXPECT_EQ(other.state(), QProcess::Running);
    ::kill(pid_t(other.processId()), SIGKILL);
    other.waitForFinished(2000);
    EXPECT_TRUE(mdlDownLoader::prProgramClosed(copy));
}

}  // namespace
