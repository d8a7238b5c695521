// The update client: signatures, the process list built from the upgrade
// script, the download list from the web API, and the updater's command lines.
#include "quxor/core/MdlQuxorQuxUpdate.h"
#include "quxor/core/UpdateTrust.h"
#include "quxor/core/UpdaterCommandLine.h"
#include "quxor/core/mdlSetProcessList.h"
#include "quxor/core/tests/SigningKey.h"

#include "common/formats/FormatsSettings.h"
#include "common/formats/mdlWebApi.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlGetFileVersion.h"
#include "testing/TempDirTest.h"
#include "testing/fakes/FakeHttpService.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QThread>

namespace {

using namespace quxor::testing;
using mdlSetProcessList::Folders;

// -------------------------------------------------------------- signatures

TEST(UpdateTrustTest, OnlyTheConfiguredKeysSignatureOverTheExactBytesCounts)
{
    SigningKey maker, other;
    const QByteArray list = "a;b\r\nc;d\r\n";
    const QString sig = maker.sign(list);
    using V = UpdateTrust::Verdict;
    EXPECT_EQ(UpdateTrust::verifyWith(list, sig, maker.publicKeyBase64()), V::Valid);
    EXPECT_EQ(UpdateTrust::verifyWith(list + " ", sig, maker.publicKeyBase64()), V::BadSignature);
    EXPECT_EQ(UpdateTrust::verifyWith(list, other.sign(list), maker.publicKeyBase64()), V::BadSignature);
    EXPECT_EQ(UpdateTrust::verifyWith(list, QString(), maker.publicKeyBase64()), V::BadSignature);
    EXPECT_EQ(UpdateTrust::verifyWith(list, QStringLiteral("@@@"), maker.publicKeyBase64()), V::BadSignature);
    EXPECT_EQ(UpdateTrust::verifyWith(list, sig, QString()), V::NoKey);
    EXPECT_EQ(UpdateTrust::verifyWith(list, sig, QStringLiteral("AAAA")), V::BadKey);
}

TEST(UpdateTrustTest, PathsMustStayInsideTheFolders)
{
    const struct { const char *path; bool ok; } cases[] = {
        {"/opt/q/bin/x", true}, {"/opt/q/bin", true}, {"/data/_data/a/b", true}, {"/opt/q/bin/../../etc/x", false},
        {"/opt/q/binx/y", false}, {"relative/x", false}, {"/etc/passwd", false}, {"", false}};
    for (const auto &c : cases)
        EXPECT_EQ(UpdateTrust::pathAllowed(QString::fromUtf8(c.path), QStringLiteral("/opt/q/bin"), QStringLiteral("/data/_data")),
                  c.ok)
            << c.path;
}

// ------------------------------------------------------------ process list

class ProcessListBuild : public TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        qx::formats::setSettingsFolder(path(QStringLiteral("settings")));
        UpdateTrust::setPublicKeyText(QString());
        f_.app = path(QStringLiteral("prog"));
        f_.dataRoot = path(QStringLiteral("root")) + QLatin1Char('/');
        f_.temp = QStringLiteral("/tmp/");
        f_.commonFiles = QStringLiteral("/usr/share/");
        f_.system = QStringLiteral("/usr/lib");
    }
    void TearDown() override { UpdateTrust::setPublicKeyText(QString()); }
    QStringList rows(const QString &letter, const QByteArray &xml, bool trusted = true)
    {
        return mdlSetProcessList::buildRows(letter, xml, f_, trusted).rows;
    }
    Folders f_;
};

TEST_F(ProcessListBuild, GroupsByInstallationKindAndActionRows)
{
    const QByteArray xml = "<script version='3'>"
                           "<g sourceapp='tc' name='a.dll' check='none'>"
                           "<x type='register' source='%appfolder%'/><x type='unregister' source='%appfolder%'/>"
                           "<x type='delete' source='%datafolder%' param='148'/>"
                           "<x type='run' dest='%appfolder%' param='-q x' visible='1' wait='0'/>"
                           "<x type='copy' source='%datafolder%\\%upgradefolder%' dest='%APPFOLDER%' param='20'/>"
                           "<x type='zipfolder' zipname='%tempfolder%\\z' source='%appfolder%'/>"
                           "<x type='unzip' zipname='%appfolder%' dest='%tempfolder%\\u'/><x type='bogus'/></g>"
                           "<g sourceapp='T' name='b' check=''><x type='delete' source='%appfolder%' param='1'/></g>"
                           "<g sourceapp='c' name='c' check='other'><x type='delete' source='%appfolder%' param='1'/></g>"
                           "</script>";
    const QString app = f_.app, data = f_.dataRoot + QStringLiteral("_data");
    const QStringList t = rows(QStringLiteral("t"), xml);
    EXPECT_EQ(t, (QStringList{
                     QStringLiteral("register;") + app + QStringLiteral("/a.dll;0"),
                     QStringLiteral("register;") + app + QStringLiteral("/a.dll;1"),
                     QStringLiteral("delete;") + data + QStringLiteral("/a.dll;148"),
                     QStringLiteral("run;") + app + QStringLiteral("/a.dll;-q x;1;0"),
                     QStringLiteral("copy;") + data + QStringLiteral("/_upgrades/a.dll;") + app + QStringLiteral("/a.dll;20"),
                     QStringLiteral("zipfolder;/tmp//z/a.dll;") + app + QStringLiteral("/a.dll"),
                     QStringLiteral("unzip;") + app + QStringLiteral("/a.dll;/tmp//u/a.dll"),
                 }));
    EXPECT_EQ(rows(QStringLiteral("c"), xml).size(), t.size());  // "tc" serves both, "T" neither
    EXPECT_TRUE(rows(QStringLiteral("x"), xml).isEmpty());
}

TEST_F(ProcessListBuild, AnOlderNewFileReversesCopiesAndDropsTheRest)
{
    writeFile(QStringLiteral("prog/m.bin"), "${·02.00.0000·}");
    writeFile(QStringLiteral("root/_data/_upgrades/m.bin"), "${·01.00.0000·}");
    const QByteArray xml = "<s version='3'><g sourceapp='t' name='m.bin' check='fileversion' old='%appfolder%' "
                           "new='%datafolder%\\_upgrades'>"
                           "<x type='copy' source='%datafolder%\\_upgrades' dest='%appfolder%' param='0'/>"
                           "<x type='move' source='%datafolder%\\_upgrades' dest='%appfolder%' param='0'/>"
                           "<x type='delete' source='%appfolder%' param='0'/></g></s>";
    const QString app = f_.app + QStringLiteral("/m.bin"), up = f_.dataRoot + QStringLiteral("_data/_upgrades/m.bin");
    EXPECT_EQ(rows(QStringLiteral("t"), xml), (QStringList{QStringLiteral("copy;") + app + u';' + up + QStringLiteral(";0"),
                                                           QStringLiteral("move;") + app + u';' + up + QStringLiteral(";0")}));
    writeFile(QStringLiteral("root/_data/_upgrades/m.bin"), "${·02.00.0000·}");
    EXPECT_TRUE(rows(QStringLiteral("t"), xml).isEmpty());  // equal: nothing
}

TEST_F(ProcessListBuild, WithoutTrustOnlyRowsInsideTheFoldersThatRunNothingStay)
{
    const QByteArray xml = "<s version='3'><g sourceapp='t' name='a'>"
                           "<x type='register' source='%appfolder%'/>"
                           "<x type='run' dest='%appfolder%' param='' visible='0' wait='1'/>"
                           "<x type='copy' source='%datafolder%' dest='%appfolder%' param='0'/>"
                           "<x type='copy' source='%datafolder%' dest='%systemfolder%' param='0'/></g></s>";
    const auto r = mdlSetProcessList::buildRows(QStringLiteral("t"), xml, f_, false);
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_TRUE(r.rows[0].startsWith(QStringLiteral("copy;")));
    EXPECT_EQ(r.heldBack, 3);
}

TEST_F(ProcessListBuild, TheListIsWrittenOnlyFromAScriptWhoseSignatureHolds)
{
    SigningKey maker;
    const QByteArray xml = "<s version='3'><g sourceapp='t' name='a'><x type='run' dest='%appfolder%' param='' "
                           "visible='1' wait='0'/></g></s>";
    const QString script = writeFile(QStringLiteral("root/_data/_upgrades/#processList3#.xml"), xml);
    writeFile(QStringLiteral("root/_data/_upgrades/#processList3#.xml.sig"), maker.sign(xml).toLatin1());
    const QString list = path(QStringLiteral("prog/#processList#.csv"));
    QDir().mkpath(path(QStringLiteral("prog")));
    qx::ScriptedMessages shown;

    UpdateTrust::setPublicKeyText(maker.publicKeyBase64());
    auto r = mdlSetProcessList::puProcessListBuild(QStringLiteral("t"), script, list, f_);
    EXPECT_EQ(r.rows.size(), 1);
    EXPECT_EQ(readFile(QStringLiteral("prog/#processList#.csv")), (QStringLiteral("run;") + f_.app + QStringLiteral("/a;;1;0\r\n")).toUtf8());

    writeFile(QStringLiteral("root/_data/_upgrades/#processList3#.xml"), xml + " ");  // changed after signing
    r = mdlSetProcessList::puProcessListBuild(QStringLiteral("t"), script, list, f_);
    EXPECT_TRUE(r.rows.isEmpty());
    EXPECT_EQ(readFile(QStringLiteral("prog/#processList#.csv")), QByteArray());
    ASSERT_FALSE(shown.shown().isEmpty());
    EXPECT_EQ(shown.shown().last().text, UpdateTrust::badSignatureNotice());

    UpdateTrust::setPublicKeyText(QString());  // no key: the run row is held back and the user told why
    r = mdlSetProcessList::puProcessListBuild(QStringLiteral("t"), script, list, f_);
    EXPECT_TRUE(r.rows.isEmpty());
    EXPECT_EQ(r.heldBack, 1);
    EXPECT_EQ(shown.shown().last().text, UpdateTrust::noKeyNotice());
}

// ------------------------------------------------------------- web client

class DownloadListRefresh : public TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        qx::formats::setSettingsFolder(path(QStringLiteral("settings")));
        ASSERT_TRUE(fake_.start());
        qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("BaseAddress"), fake_.baseUrl() + QStringLiteral("/api"));
        UpdateTrust::setPublicKeyText(maker_.publicKeyBase64());
        site_.programFolder = path(QStringLiteral("prog"));
        QDir().mkpath(site_.programFolder);
        site_.folders.app = site_.programFolder;
        site_.folders.dataRoot = path(QStringLiteral("root")) + QLatin1Char('/');
        site_.folders.temp = QStringLiteral("/tmp/");
    }
    void TearDown() override
    {
        UpdateTrust::setPublicKeyText(QString());
        qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("BaseAddress"), QString());
    }
    void answer(const QString &values, const QString &signature)
    {
        const QString body = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><webApi><issucceded>1</issucceded>"
                                            "<values>")
            + values.toHtmlEscaped() + QStringLiteral("</values><signature>") + signature
            + QStringLiteral("</signature></webApi>");
        fake_.route("POST", "/api", FakeReply::text(body.toUtf8(), 200, "application/xml; charset=utf-8"));
    }
    FakeHttpService fake_;
    SigningKey maker_;
    MdlQuxorQux::UpdateSite site_;
};

TEST_F(DownloadListRefresh, OnlyNewerRowsStayAndTheVersionColumnGoes)
{
    writeFile(QStringLiteral("prog/a.bin"), "${·01.02.0003·}");
    writeFile(QStringLiteral("prog/b.bin"), "${·02.00.0000·}");
    const QString values = QStringLiteral(
        "fld_str_downloadUrlæ;fld_str_directoryæ;fld_str_fileNameæ;fld_str_md5æ;fld_str_versionæ\r\n"
        "http://h/a;%appfolder%;a.bin;AB;01.02.0003\r\n"   // equal: removed
        "http://h/b;%appfolder%;b.bin;CD;01.09.0000\r\n"   // older: removed (adjacent)
        "http://h/c;%appfolder%;c.bin;EF;00.00.0001\r\n"   // not installed: stays
        "http://h/a;%appfolder%;a.bin;12;01.02.0004\r\n");  // newer: stays
    answer(values, maker_.sign(UpdateTrust::signedBytes(values)));
    ASSERT_EQ(MdlQuxorQux::puDownloadListRefresh(site_), MdlQuxorQux::RefreshResult::Written);
    const QString list = UpdaterCommandLine::downloadListFile(site_.programFolder);
    EXPECT_EQ(MdlQuxorQux::puDownloadListCount_int(list), 2);
    const QString text = QString::fromUtf8(readFile(QStringLiteral("prog/#downloadList#.csv")));
    EXPECT_TRUE(text.startsWith(QStringLiteral("fld_str_downloadUrlæ;fld_str_directoryæ;fld_str_fileNameæ;fld_str_md5æ\r\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("http://h/c;") + site_.programFolder + QStringLiteral(";c.bin;EF")));
    EXPECT_FALSE(text.contains(QStringLiteral("01.02.0004")));
    // A pending list is not fetched again.
    const int before = fake_.requestCount();
    EXPECT_EQ(MdlQuxorQux::puDownloadListRefresh(site_), MdlQuxorQux::RefreshResult::Pending);
    EXPECT_EQ(fake_.requestCount(), before);
}

TEST_F(DownloadListRefresh, AWronglySignedListWritesNothing)
{
    qx::ScriptedMessages shown;
    const QString values = QStringLiteral("fld_str_downloadUrlæ;fld_str_directoryæ;fld_str_fileNameæ;fld_str_md5æ;fld_str_versionæ\r\n"
                                          "http://evil/x;/usr/bin;x;00;99.99.9999\r\n");
    answer(values, maker_.sign("something else"));
    EXPECT_EQ(MdlQuxorQux::puDownloadListRefresh(site_), MdlQuxorQux::RefreshResult::BadSignature);
    EXPECT_FALSE(QFileInfo::exists(UpdaterCommandLine::downloadListFile(site_.programFolder)));
    answer(values, QString());
    EXPECT_EQ(MdlQuxorQux::puDownloadListRefresh(site_), MdlQuxorQux::RefreshResult::BadSignature);

    UpdateTrust::setPublicKeyText(QString());  // no key: rows outside the folders are held back
    ASSERT_EQ(MdlQuxorQux::puDownloadListRefresh(site_), MdlQuxorQux::RefreshResult::Written);
    EXPECT_EQ(MdlQuxorQux::puDownloadListCount_int(UpdaterCommandLine::downloadListFile(site_.programFolder)), 0);
    EXPECT_EQ(shown.shown().last().text, UpdateTrust::noKeyNotice());
}

// -------------------------------------------------------- command lines

TEST(UpdaterCommandLineTest, TheMainProgramsCommandLines)
{
    const QString t = UpdaterCommandLine::kSecurityToken;
    ASSERT_EQ(t.size(), 15);
    EXPECT_EQ(UpdaterCommandLine::download(QStringLiteral("/opt/q")),
              QStringLiteral("security=[") + t + QStringLiteral("] type=[cmdDownload] filelist=[/opt/q/#downloadList#.csv] message=[1] "));
    EXPECT_EQ(UpdaterCommandLine::process(QStringLiteral("/opt/q/")),
              QStringLiteral("security=[") + t + QStringLiteral("] type=[cmdProcess] filelist=[/opt/q/#processList#.csv] return=[/opt/q/quxor]"));
    EXPECT_EQ(UpdaterCommandLine::zipFolder(QStringLiteral("/y/_Genel/01012024_101010.zip"), QStringLiteral("/d/_data")),
              QStringLiteral("security=[") + t + QStringLiteral("] type=[cmdZip_folder] zipName=[/y/_Genel/01012024_101010.zip] source=[/d/_data]"));
}

TEST(UpdaterCommandLineTest, ArgumentsAreFoundByTheirFirstOccurrenceInAnyCase)
{
    const QString line = QStringLiteral("SECURITY=[abc] type [CMDRUN]  return=[/x/quxor] zipName=[/a/source.zip] type=[cmdZip_folder] source=[/s]");
    EXPECT_EQ(UpdaterCommandLine::argument(line, QStringLiteral("security")), QStringLiteral("abc"));
    EXPECT_EQ(UpdaterCommandLine::argument(line, QStringLiteral("type")), QStringLiteral("CMDRUN"));
    EXPECT_EQ(UpdaterCommandLine::argument(line, QStringLiteral("return")), QStringLiteral("/x/quxor"));
    // "source" first stands inside the zip path: the next "[...]" is the type's.
    EXPECT_EQ(UpdaterCommandLine::argument(line, QStringLiteral("source")), QStringLiteral("cmdZip_folder"));
    EXPECT_EQ(UpdaterCommandLine::argument(line, QStringLiteral("filelist")), QString());
    EXPECT_EQ(UpdaterCommandLine::argument(QStringLiteral("message=[1"), QStringLiteral("message")), QString());
    for (const char *t : {"1", "-1", "True", "true"})
        EXPECT_TRUE(UpdaterCommandLine::toBool(QString::fromUtf8(t))) << t;
    for (const char *t : {"0", "False", "", "yes", "2"})
        EXPECT_FALSE(UpdaterCommandLine::toBool(QString::fromUtf8(t))) << t;
}

TEST_F(DownloadListRefresh, TheUpdaterGetsTheExactCommandLineAndAMissingOneIsNamed)
{
    // A stand-in updater that writes down what it was given.
    const QString log = path(QStringLiteral("args.txt"));
    const QString updater = writeFile(QStringLiteral("prog/quxor_downloader"),
                                      QStringLiteral("#!/bin/sh\nprintf '%s' \"$*\" > '%1'\n").arg(log).toUtf8());
    QFile::setPermissions(updater, QFile::permissions(updater) | QFileDevice::ExeOwner);
    const QString line = UpdaterCommandLine::process(site_.programFolder);
    EXPECT_EQ(MdlQuxorQux::puDownloaderRun_lng(site_, line, true), 0);
    EXPECT_EQ(QString::fromUtf8(readFile(QStringLiteral("args.txt"))), line);

    qx::ScriptedMessages shown;
    QFile::remove(updater);
    EXPECT_EQ(MdlQuxorQux::puDownloaderRun_lng(site_, line, false), -1);
    ASSERT_FALSE(shown.shown().isEmpty());
    EXPECT_EQ(shown.shown().last().text, QLatin1Char('\'') + updater + QStringLiteral("' bulunamıyor!."));
}

TEST_F(DownloadListRefresh, APendingProcessListGoesToTheUpdaterWhichIsAwaited)
{
    const QString log = path(QStringLiteral("args.txt"));
    const QString updater = writeFile(QStringLiteral("prog/quxor_downloader"),
                                      QStringLiteral("#!/bin/sh\nsleep 0.3\nprintf '%s' \"$*\" > '%1'\n").arg(log).toUtf8());
    QFile::setPermissions(updater, QFile::permissions(updater) | QFileDevice::ExeOwner);
    MdlQuxorQux::setStage2PauseMs(0);
    EXPECT_EQ(MdlQuxorQux::puUpgradeProcess02_lng(site_), 0);
    EXPECT_FALSE(QFileInfo::exists(log));  // no list: no updater
    writeFile(QStringLiteral("prog/#processList#.csv"), "copy;/a;/b;0\r\n");
    EXPECT_EQ(MdlQuxorQux::puProcessListCount_int(UpdaterCommandLine::processListFile(site_.programFolder)), 1);
    EXPECT_EQ(MdlQuxorQux::puUpgradeProcess02_lng(site_), 0);
    // Written after its pause: the main program waited for the updater's end.
    EXPECT_EQ(QString::fromUtf8(readFile(QStringLiteral("args.txt"))), UpdaterCommandLine::process(site_.programFolder));
    MdlQuxorQux::setStage2PauseMs(3000);
}

}  // namespace
