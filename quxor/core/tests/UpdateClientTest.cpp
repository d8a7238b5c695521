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
    // Two keys, so that a well-formed signature by the wrong one can be tried as well.
    SigningKey maker, other;
    const QByteArray list = "a;b\r\nc;d\r\n";
    const QString sig = maker.sign(list);
    using V = UpdateTrust::Verdict;
    EXPECT_EQ(UpdateTrust::verifyWith(list, sig, maker.publicKeyBase64()), V::Valid);
    // One added blank is enough: the bytes are compared as they are, with no trimming.
    EXPECT_EQ(UpdateTrust::verifyWith(list + " ", sig, maker.publicKeyBase64()), V::BadSignature);
    EXPECT_EQ(UpdateTrust::verifyWith(list, other.sign(list), maker.publicKeyBase64()), V::BadSignature);
    // A missing signature and one that is not Base64 give the same verdict as a wrong one, so
    // callers have a single case to handle.
    EXPECT_EQ(UpdateTrust::verifyWith(list, QString(), maker.publicKeyBase64()), V::BadSignature);
    EXPECT_EQ(UpdateTrust::verifyWith(list, QStringLiteral("@@@"), maker.publicKeyBase64()), V::BadSignature);
    // An empty key is told apart from an unusable one, because the user gets a different notice
    // for it.
    EXPECT_EQ(UpdateTrust::verifyWith(list, sig, QString()), V::NoKey);
    // Four Base64 characters hold three bytes, where an Ed25519 public key has 32.
    EXPECT_EQ(UpdateTrust::verifyWith(list, sig, QStringLiteral("AAAA")), V::BadKey);
}

TEST(UpdateTrustTest, PathsMustStayInsideTheFolders)
{
    // The folder itself counts as inside. "/opt/q/binx" shares the leading text but is another
    // folder, so a plain prefix comparison would not do. "/opt/q/bin/../../etc/x" comes down to
    // "/opt/etc/x" and is refused.
    const struct { const char *path; bool ok; } cases[] = {
        {"/opt/q/bin/x", true}, {"/opt/q/bin", true}, {"/data/_data/a/b", true}, {"/opt/q/bin/../../etc/x", false},
        {"/opt/q/binx/y", false}, {"relative/x", false}, {"/etc/passwd", false}, {"", false}};
    for (const auto &c : cases)
        EXPECT_EQ(UpdateTrust::pathAllowed(QString::fromUtf8(c.path), QStringLiteral("/opt/q/bin"), QStringLiteral("/data/_data")),
                  c.ok)
            << c.path;
}

// Moves the settings into the test's temporary folder, so the key file written here is not the one
// of the machine running the tests.
class KeyFile : public TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // Needs the temporary folder, so the base class SetUp has to run first.
        qx::formats::setSettingsFolder(path(QStringLiteral("settings")));
    }
    void TearDown() override { UpdateTrust::setPublicKeyText(QString()); }
};

TEST_F(KeyFile, TheKeyLivesInAnOwnerOnlyFileAndOneOthersMayWriteIsRefused)
{
    SigningKey maker;
    EXPECT_FALSE(UpdateTrust::hasKey());
    ASSERT_TRUE(UpdateTrust::setPublicKeyText(maker.publicKeyBase64()));
    const QString file = UpdateTrust::keyFile();
    EXPECT_EQ(QFileInfo(file).absolutePath(), path(QStringLiteral("settings")));
    // Masks out the three bits that must be off and compares with the empty set.
    EXPECT_EQ(QFile::permissions(file) & (QFileDevice::WriteGroup | QFileDevice::WriteOther | QFileDevice::ReadOther),
              QFileDevice::Permissions());
    EXPECT_EQ(UpdateTrust::publicKeyText(), maker.publicKeyBase64());
    // Anyone else who may write the key or its folder chooses what runs.
    QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::WriteOther);
    // The key text has not changed; the write permission alone makes it count as absent.
    EXPECT_FALSE(UpdateTrust::hasKey());
    EXPECT_TRUE(UpdateTrust::keyProblem().contains(file));
    // The notice shown to the user carries the reason, so a refused file is not mistaken for a key
    // never entered.
    EXPECT_TRUE(UpdateTrust::noKeyNotice().contains(UpdateTrust::keyProblem()));
    // The file is put right again first, so that the next refusal can come only from its folder.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString folder = path(QStringLiteral("settings"));
    const auto kept = QFile::permissions(folder);
    QFile::setPermissions(folder, kept | QFileDevice::WriteGroup);
    EXPECT_FALSE(UpdateTrust::hasKey());
    // The permissions are looked at anew on each call: the same key counts again as soon as the
    // folder's are restored.
    QFile::setPermissions(folder, kept);
    EXPECT_TRUE(UpdateTrust::hasKey());
    // Nothing is built in: no file, no key.
    ASSERT_TRUE(UpdateTrust::setPublicKeyText(QString()));
    // Storing an empty text removes the file instead of leaving an empty one.
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_FALSE(UpdateTrust::hasKey());
    // A key an earlier build kept among the plain settings moves into the file.
    qx::formats::setSettingValue(QStringLiteral("Update"), QStringLiteral("PublicKey"), maker.publicKeyBase64());
    // Reading is what triggers the move: this call writes the key file and empties the old
    // setting, as the next two lines check.
    EXPECT_EQ(UpdateTrust::publicKeyText(), maker.publicKeyBase64());
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(qx::formats::settingValue(QStringLiteral("Update"), QStringLiteral("PublicKey")).isEmpty());
}

TEST_F(KeyFile, ALinkInsideTheProgramFolderIsJudgedByWhereItLeads)
{
    // Three links are placed in the program folder: one to a folder outside, one to a target that
    // does not exist, and one to the data folder.
    const QString prog = path(QStringLiteral("prog")), data = path(QStringLiteral("root/_data"));
    QDir().mkpath(prog);
    QDir().mkpath(data);
    QDir().mkpath(path(QStringLiteral("outside")));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("outside")), prog + QStringLiteral("/lib")));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("outside/gone")), prog + QStringLiteral("/dangling")));
    ASSERT_TRUE(QFile::link(data, prog + QStringLiteral("/veri")));
    // The links lead out of the program folder, so a path is followed before it is judged. "lib"
    // leads to "outside", which makes "lib/../x" the file x in the temporary folder, while
    // "lib/../prog/x" ends in the program folder again. Comparing the text alone would get both
    // "lib/x.so" and "lib/../x" wrong.
    const struct { QString p; bool ok; } cases[] = {
        {prog + QStringLiteral("/lib/x.so"), false},            // the link leads out
        {prog + QStringLiteral("/lib/new/x.so"), false},        // and so does a folder not made yet
        {prog + QStringLiteral("/lib"), false},
        {prog + QStringLiteral("/dangling"), false},            // leads nowhere
        {prog + QStringLiteral("/lib/../x"), false},            // ".." after a link climbs from its target
        {prog + QStringLiteral("/lib/../prog/x"), true},        // which may lead back in
        {prog + QStringLiteral("/veri/x"), true},               // into the data folder: allowed
        {prog + QStringLiteral("/sub/x"), true},
        {prog + QStringLiteral("/x"), true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UpdateTrust::pathAllowed(c.p, prog, data), c.ok) << c.p.toStdString();
    // The folders themselves may be reached through links.
    ASSERT_TRUE(QFile::link(prog, path(QStringLiteral("progLink"))));
    // The allowed folder is given as a link and the path by its real name, so both sides have to
    // be resolved before they are compared. The empty data folder adds no second place.
    EXPECT_TRUE(UpdateTrust::pathAllowed(prog + QStringLiteral("/x"), path(QStringLiteral("progLink")), QString()));
    // The link is followed as far as things exist; the missing "a/b" is then appended to its
    // target.
    EXPECT_EQ(UpdateTrust::resolvedPath(prog + QStringLiteral("/lib/a/b")), path(QStringLiteral("outside/a/b")));
}

// ------------------------------------------------------------ process list

class ProcessListBuild : public TempDirTest
{
protected:
    // The folders that the placeholders in a script stand for. Only prog and root lie in the
    // temporary folder; the other three are plain names used to compare row texts.
    void SetUp() override
    {
        TempDirTest::SetUp();
        qx::formats::setSettingsFolder(path(QStringLiteral("settings")));
        // No key is set, yet the buildRows tests get their rows: the signature is checked in
        // puProcessListBuild, before the rows are made.
        UpdateTrust::setPublicKeyText(QString());
        f_.app = path(QStringLiteral("prog"));
        // Ends in a slash while app does not; the expected rows are put together accordingly.
        f_.dataRoot = path(QStringLiteral("root")) + QLatin1Char('/');
        f_.temp = QStringLiteral("/tmp/");
        f_.commonFiles = QStringLiteral("/usr/share/");
        f_.system = QStringLiteral("/usr/lib");
    }
    void TearDown() override
    {
        UpdateTrust::setPublicKeyText(QString());
        // That the notice was already shown is remembered beyond a single test, so it is cleared
        // for the next one.
        UpdateTrust::resetNoKeyNotice();
    }
    // Drops the sequence and the refusal; tests that need them call buildRows themselves.
    QStringList rows(const QString &letter, const QByteArray &xml)
    {
        return mdlSetProcessList::buildRows(letter, xml, f_).rows;
    }
    Folders f_;
};

// A digest as a script carries it, and the same for a second file.
const QByteArray kSha = QByteArray(64, 'a');
// Differs from kSha, so a row that picked up another action's digest would show.
const QByteArray kSha2 = QByteArray(64, 'b');

TEST_F(ProcessListBuild, GroupsByInstallationKindAndActionRows)
{
    // The first group holds each kind of action and one unknown word. The second and third are
    // there to be passed over, by the case of the letter and by the check value.
    const QByteArray xml = "<script version='3' sequence='4'>"
                           "<g sourceapp='tc' name='a.dll' check='none'>"
                           "<x type='register' source='%appfolder%' sha256='" + kSha + "'/>"
                           "<x type='unregister' source='%appfolder%' sha256='" + kSha.toUpper() + "'/>"
                           "<x type='delete' source='%datafolder%' param='148'/>"
                           "<x type='run' dest='%appfolder%' param='-q x' visible='1' wait='0' sha256='" + kSha2 + "'/>"
                           "<x type='copy' source='%datafolder%\\%upgradefolder%' dest='%APPFOLDER%' param='20' sha256='" + kSha + "'/>"
                           "<x type='zipfolder' zipname='%tempfolder%\\z' source='%appfolder%'/>"
                           "<x type='unzip' zipname='%appfolder%' dest='%tempfolder%\\u'/><x type='bogus'/></g>"
                           "<g sourceapp='T' name='b' check=''><x type='delete' source='%appfolder%' param='1'/></g>"
                           "<g sourceapp='c' name='c' check='other'><x type='delete' source='%appfolder%' param='1'/></g>"
                           "</script>";
    const QString app = f_.app, data = f_.dataRoot + QStringLiteral("_data");
    const QString a = QString::fromLatin1(kSha), b = QString::fromLatin1(kSha2);
    const auto r = mdlSetProcessList::buildRows(QStringLiteral("t"), xml, f_);
    EXPECT_EQ(r.sequence, 4);
    EXPECT_TRUE(r.refusal.isEmpty()) << r.refusal.toStdString();
    const QStringList t = r.rows;
    // Eight actions give seven rows, since "bogus" is dropped without a refusal. Unregister
    // becomes a register row with 1 in place of 0, and its digest comes out in lower case.
    // Backslashes turn into slashes, placeholders match in any case, and the group's name is
    // appended to each folder, zip names included. "/tmp//z" has two slashes because the temp
    // folder already ends in one.
    EXPECT_EQ(t, (QStringList{
                     QStringLiteral("register;") + app + QStringLiteral("/a.dll;0;") + a,
                     QStringLiteral("register;") + app + QStringLiteral("/a.dll;1;") + a,
                     QStringLiteral("delete;") + data + QStringLiteral("/a.dll;148"),
                     QStringLiteral("run;") + app + QStringLiteral("/a.dll;-q x;1;0;") + b,
                     QStringLiteral("copy;") + data + QStringLiteral("/_upgrades/a.dll;") + app + QStringLiteral("/a.dll;20;") + a,
                     QStringLiteral("zipfolder;/tmp//z/a.dll;") + app + QStringLiteral("/a.dll"),
                     QStringLiteral("unzip;") + app + QStringLiteral("/a.dll;/tmp//u/a.dll"),
                 }));
    // The third group does name "c", but its check value "other" keeps it out, so the count stays
    // at seven.
    EXPECT_EQ(rows(QStringLiteral("c"), xml).size(), t.size());  // "tc" serves both, "T" neither
    EXPECT_TRUE(rows(QStringLiteral("x"), xml).isEmpty());
}

TEST_F(ProcessListBuild, AnOlderNewFileReversesCopiesWithTheInstalledFilesDigestAndDropsTheRest)
{
    // The version is read from a marker inside the file's content, so a few bytes of text can
    // stand for a program file: 02 is installed, 01 lies in the upgrade folder.
    writeFile(QStringLiteral("prog/m.bin"), "${·02.00.0000·}");
    writeFile(QStringLiteral("root/_data/_upgrades/m.bin"), "${·01.00.0000·}");
    // With check='fileversion' the group's old and new folders name the two files to compare, and
    // the result decides what becomes of its actions.
    const QByteArray xml = "<s version='3' sequence='1'><g sourceapp='t' name='m.bin' check='fileversion' old='%appfolder%' "
                           "new='%datafolder%\\_upgrades'>"
                           "<x type='copy' source='%datafolder%\\_upgrades' dest='%appfolder%' param='0' sha256='" + kSha + "'/>"
                           "<x type='move' source='%datafolder%\\_upgrades' dest='%appfolder%' param='0' sha256='" + kSha + "'/>"
                           "<x type='delete' source='%appfolder%' param='0'/></g></s>";
    const QString app = f_.app + QStringLiteral("/m.bin"), up = f_.dataRoot + QStringLiteral("_data/_upgrades/m.bin");
    // Once a copy is reversed its source is the installed file, and the script's digest describes
    // the other one. The row therefore needs a digest taken from the file on disk.
    const QString installed = UpdateTrust::sha256File(app);
    // Source and destination have changed places in both rows, and the delete row is gone: it
    // would have removed the installed file.
    EXPECT_EQ(rows(QStringLiteral("t"), xml),
              (QStringList{QStringLiteral("copy;") + app + u';' + up + QStringLiteral(";0;") + installed,
                           QStringLiteral("move;") + app + u';' + up + QStringLiteral(";0;") + installed}));
    writeFile(QStringLiteral("root/_data/_upgrades/m.bin"), "${·02.00.0000·}");
    // With equal versions even the delete row is left out.
    EXPECT_TRUE(rows(QStringLiteral("t"), xml).isEmpty());  // equal: nothing
}

TEST_F(ProcessListBuild, ASignedScriptWithARowItsRulesRefuseGivesNoRowsAtAll)
{
    QDir().mkpath(path(QStringLiteral("prog")));
    QDir().mkpath(path(QStringLiteral("elsewhere")));
    // By its text "prog/plugins" is in the program folder, but the link leads to "elsewhere"; one
    // of the cases copies into it.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("elsewhere")), path(QStringLiteral("prog/plugins"))));
    // Placed ahead of the bad action in every script, so an empty result shows that one refused
    // action takes the acceptable ones with it.
    const QByteArray good = "<x type='copy' source='%datafolder%' dest='%appfolder%' param='0' sha256='" + kSha + "'/>";
    // Copy, move, run and register need a digest, and one of two characters counts as none.
    // Writing to the system folder or through the link is refused, as is deleting in the temp
    // folder. A program may be run only from the program folder, even though the data folder will
    // do as a source for copies.
    const struct { QByteArray action; const char *says; } cases[] = {
        {"<x type='copy' source='%datafolder%' dest='%appfolder%' param='0'/>", "SHA-256 özeti betikte yok"},
        {"<x type='move' source='%datafolder%' dest='%appfolder%' param='0' sha256='12'/>", "SHA-256 özeti betikte yok"},
        {"<x type='run' dest='%appfolder%' param='' visible='1' wait='0'/>", "SHA-256 özeti betikte yok"},
        {"<x type='register' source='%appfolder%'/>", "SHA-256 özeti betikte yok"},
        {"<x type='copy' source='%datafolder%' dest='%systemfolder%' param='0' sha256='" + kSha + "'/>", "dışında"},
        {"<x type='copy' source='%datafolder%' dest='%appfolder%\\plugins' param='0' sha256='" + kSha + "'/>", "dışında"},
        {"<x type='delete' source='%tempfolder%' param='0'/>", "dışında"},
        {"<x type='run' dest='%datafolder%' param='' visible='1' wait='0' sha256='" + kSha + "'/>", "program klasörünün dışında"},
    };
    for (const auto &c : cases) {
        const QByteArray xml = "<s version='3' sequence='1'><g sourceapp='t' name='a'>" + good + c.action + "</g></s>";
        const auto r = mdlSetProcessList::buildRows(QStringLiteral("t"), xml, f_);
        EXPECT_TRUE(r.rows.isEmpty()) << c.action.constData();
        EXPECT_TRUE(r.refusal.contains(QString::fromUtf8(c.says))) << c.action.constData() << " " << r.refusal.toStdString();
        // The closing words tell the user that nothing was half applied.
        EXPECT_TRUE(r.refusal.endsWith(QStringLiteral("hiçbir dosya değiştirilmedi."))) << r.refusal.toStdString();
    }
}

// Adds what lies on disk around the row building: the script, its signature beside it under the
// same name plus ".sig", and the list written for the updater. No key is set, so each test decides
// whether there is one.
class SignedScript : public ProcessListBuild
{
protected:
    void SetUp() override
    {
        // The base class clears the key and fills the folders that path() and f_ rely on here.
        ProcessListBuild::SetUp();
        QDir().mkpath(path(QStringLiteral("prog")));
        list_ = path(QStringLiteral("prog/#processList#.csv"));
    }
    // A null signature means a true one by maker_; other text is written as given, so a test can
    // store a worthless one.
    QString put(const QByteArray &xml, const QString &signature = QString())
    {
        const QString script = writeFile(QStringLiteral("root/_data/_upgrades/#processList3#.xml"), xml);
        writeFile(QStringLiteral("root/_data/_upgrades/#processList3#.xml.sig"),
                  (signature.isNull() ? maker_.sign(xml) : signature).toLatin1());
        return script;
    }
    // Only the sequence varies, so tests can place otherwise equal scripts before or after one
    // another. The single action is complete and yields one row.
    static QByteArray script(int sequence)
    {
        return "<s version='3' sequence='" + QByteArray::number(sequence) + "'><g sourceapp='t' name='a'><x type='run' "
               "dest='%appfolder%' param='' visible='1' wait='0' sha256='" + kSha + "'/></g></s>";
    }
    SigningKey maker_;
    QString list_;
};

TEST_F(SignedScript, TheListIsWrittenOnlyFromAScriptWhoseSignatureHolds)
{
    const QByteArray xml = script(7);
    const QString path = put(xml);
    // Stands ready before the first build, so that its silence can be checked too.
    qx::ScriptedMessages shown;
    UpdateTrust::setPublicKeyText(maker_.publicKeyBase64());
    auto r = mdlSetProcessList::puProcessListBuild(QStringLiteral("t"), path, list_, f_);
    EXPECT_EQ(r.rows.size(), 1);
    // The sequence heads the list, so it travels with the rows. The script's empty param leaves
    // the empty field between ";;", and each line ends in CR LF.
    EXPECT_EQ(readFile(QStringLiteral("prog/#processList#.csv")),
              (QStringLiteral("sequence;7\r\nrun;") + f_.app + QStringLiteral("/a;;1;0;") + QString::fromLatin1(kSha)
               + QStringLiteral("\r\n"))
                  .toUtf8());
    EXPECT_EQ(shown.count(), 0);

    writeFile(QStringLiteral("root/_data/_upgrades/#processList3#.xml"), xml + " ");  // changed after signing
    r = mdlSetProcessList::puProcessListBuild(QStringLiteral("t"), path, list_, f_);
    EXPECT_TRUE(r.rows.isEmpty());
    // The list from the valid script is emptied or removed as well; left in place, it would still
    // be waiting for the updater.
    EXPECT_EQ(readFile(QStringLiteral("prog/#processList#.csv")), QByteArray());
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.lastText(), UpdateTrust::badSignatureNotice());
}

TEST_F(SignedScript, WithoutAKeyNothingIsBuiltAndTheUserIsToldOnce)
{
    // What an attacker with write access to the shared data folder leaves:
    // a script (signed by nobody) and a program to copy over the main one.
    writeFile(QStringLiteral("root/_data/_upgrades/quxor"), "#!/bin/sh\necho owned\n");
    // The copy also lacks a digest, but the notice expected below is the one about the missing
    // key: that is checked before the rows are looked at.
    const QByteArray xml = "<s version='3' sequence='1'><g sourceapp='t' name='quxor'><x type='copy' "
                           "source='%datafolder%\\_upgrades' dest='%appfolder%' param='0'/></g></s>";
    const QString path = put(xml, QStringLiteral("x"));
    qx::ScriptedMessages shown;
    // Built twice to show that the notice comes once while the refusal stands each time.
    for (int i = 0; i < 2; ++i) {
        const auto r = mdlSetProcessList::puProcessListBuild(QStringLiteral("t"), path, list_, f_);
        EXPECT_TRUE(r.rows.isEmpty());
    }
    // No list file is made at all, so nothing is pending for the updater.
    EXPECT_FALSE(QFileInfo::exists(list_));
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.lastText(), UpdateTrust::noKeyNotice());
}

TEST_F(SignedScript, AnOlderScriptIsRefusedAndTheOneAlreadyAppliedGivesNothingQuietly)
{
    UpdateTrust::setPublicKeyText(maker_.publicKeyBase64());
    // Marks script 7 as the last one applied; the scripts below are judged by that number.
    UpdateTrust::setLastSequence(UpdateTrust::Kind::Script, 7);
    qx::ScriptedMessages shown;
    // The signature is genuine. What is refused is the lower number, so an old script cannot be
    // brought back.
    auto r = mdlSetProcessList::puProcessListBuild(QStringLiteral("t"), put(script(6)), list_, f_);
    EXPECT_TRUE(r.rows.isEmpty());
    EXPECT_EQ(readFile(QStringLiteral("prog/#processList#.csv")), QByteArray());
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.lastText(), UpdateTrust::replayRefusal(UpdateTrust::Kind::Script, 6));
    EXPECT_TRUE(shown.lastText().contains(QStringLiteral("eski")));

    // An equal number is the normal state after an update, as the script stays in the folder; a
    // message here would appear at every start.
    r = mdlSetProcessList::puProcessListBuild(QStringLiteral("t"), put(script(7)), list_, f_);
    EXPECT_TRUE(r.rows.isEmpty());
    EXPECT_EQ(shown.count(), 1);  // the one already applied: nothing to say

    // Without a sequence the signed text cannot be placed in time.
    QByteArray unnumbered = script(1);
    // The number is taken out before signing, so the signature holds and only the missing sequence
    // can be the reason for the refusal.
    unnumbered.replace(" sequence='1'", "");
    r = mdlSetProcessList::puProcessListBuild(QStringLiteral("t"), put(unnumbered), list_, f_);
    EXPECT_TRUE(r.rows.isEmpty());
    EXPECT_EQ(shown.count(), 2);

    // Higher than 7, so it is accepted although other scripts were refused in between.
    r = mdlSetProcessList::puProcessListBuild(QStringLiteral("t"), put(script(8)), list_, f_);
    EXPECT_EQ(r.rows.size(), 1);
    // Taken as applied only once the updater ran it.
    EXPECT_EQ(UpdateTrust::lastSequence(UpdateTrust::Kind::Script), 7);
}

// ------------------------------------------------------------- web client

class DownloadListRefresh : public TempDirTest
{
protected:
    // Points the web API address at a local fake service and sets a valid key, so a refresh
    // succeeds unless a test takes something away.
    void SetUp() override
    {
        TempDirTest::SetUp();
        qx::formats::setSettingsFolder(path(QStringLiteral("settings")));
        // The address for the setting is known only once the service runs, so this has to come
        // first and stop the test if it fails.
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
        UpdateTrust::resetNoKeyNotice();
        // Cleared so that no later code calls the address of a service that has ended.
        qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("BaseAddress"), QString());
    }
    // Builds the reply as the web API gives it: the list as escaped text, then its sequence and
    // signature in elements of their own. The signature is passed through unchecked, so a test can
    // send one that does not fit.
    void answer(const QString &values, const QString &signature, qint64 sequence = 1)
    {
        const QString body = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><webApi><issucceded>1</issucceded>"
                                            "<values>")
            + values.toHtmlEscaped() + QStringLiteral("</values><sequence>%1</sequence><signature>").arg(sequence) + signature
            + QStringLiteral("</signature></webApi>");
        fake_.route("POST", "/api", FakeReply::text(body.toUtf8(), 200, "application/xml; charset=utf-8"));
    }
    // The signature is made over the sequence and the unescaped list together, because that is
    // what the client has after reading the reply.
    void answerSigned(const QString &values, qint64 sequence)
    {
        answer(values, maker_.sign(UpdateTrust::listSignedBytes(sequence, values)), sequence);
    }
    FakeHttpService fake_;
    SigningKey maker_;
    MdlQuxorQux::UpdateSite site_;
};

// The version is the last column, used for comparing with the installed file and then left out of
// the list handed to the updater.
const QString kListHead =
    QStringLiteral("fld_str_downloadUrlæ;fld_str_directoryæ;fld_str_fileNameæ;fld_str_md5æ;fld_str_sha256æ;fld_str_versionæ\r\n");
const QString kRowSha = QString(64, QLatin1Char('c'));

TEST_F(DownloadListRefresh, OnlyNewerRowsStayAndTheVersionColumnGoes)
{
    // Two installed files with known versions; c.bin is left out on purpose.
    writeFile(QStringLiteral("prog/a.bin"), "${·01.02.0003·}");
    writeFile(QStringLiteral("prog/b.bin"), "${·02.00.0000·}");
    const QString sha = kRowSha;
    // The two rows to be removed stand next to each other, since removing one while stepping
    // through the list could pass over the next. c.bin has no installed version to be compared
    // with, so even 00.00.0001 stays.
    const QString values = kListHead
        + QStringLiteral("http://h/a;%appfolder%;a.bin;AB;") + sha + QStringLiteral(";01.02.0003\r\n")   // equal: removed
        + QStringLiteral("http://h/b;%appfolder%;b.bin;CD;") + sha + QStringLiteral(";01.09.0000\r\n")   // older: removed (adjacent)
        + QStringLiteral("http://h/c;%appfolder%;c.bin;EF;") + sha + QStringLiteral(";00.00.0001\r\n")   // not installed: stays
        + QStringLiteral("http://h/a;%appfolder%;a.bin;12;") + sha + QStringLiteral(";01.02.0004\r\n");  // newer: stays
    answerSigned(values, 3);
    ASSERT_EQ(MdlQuxorQux::puDownloadListRefresh(site_), MdlQuxorQux::RefreshResult::Written);
    const QString list = UpdaterCommandLine::downloadListFile(site_.programFolder);
    // The heading is not counted: two of the four rows are left.
    EXPECT_EQ(MdlQuxorQux::puDownloadListCount_int(list), 2);
    const QString text = QString::fromUtf8(readFile(QStringLiteral("prog/#downloadList#.csv")));
    EXPECT_TRUE(text.startsWith(QStringLiteral("fld_str_downloadUrlæ;fld_str_directoryæ;fld_str_fileNameæ;fld_str_md5æ;fld_str_sha256æ\r\n")))
        << text.toStdString();
    // The placeholder has been replaced by the real folder, so the updater gets plain paths.
    EXPECT_TRUE(text.contains(QStringLiteral("http://h/c;") + site_.programFolder + QStringLiteral(";c.bin;EF;") + sha));
    EXPECT_FALSE(text.contains(QStringLiteral("01.02.0004")));
    // A list's sequence is recorded as soon as the list is written, while a script's waits until
    // the updater has run it.
    EXPECT_EQ(UpdateTrust::lastSequence(UpdateTrust::Kind::List), 3);
    // A pending list is not fetched again.
    const int before = fake_.requestCount();
    // The list just written is still there, so the call returns before any request is made.
    EXPECT_EQ(MdlQuxorQux::puDownloadListRefresh(site_), MdlQuxorQux::RefreshResult::Pending);
    EXPECT_EQ(fake_.requestCount(), before);
}

TEST_F(DownloadListRefresh, AWronglySignedListWritesNothing)
{
    qx::ScriptedMessages shown;
    // The file is not installed and its version is very high, so the version comparison would keep
    // the row; only the signature can stop it.
    const QString values = kListHead + QStringLiteral("http://evil/x;%appfolder%;x;00;") + kRowSha + QStringLiteral(";99.99.9999\r\n");
    const QString list = UpdaterCommandLine::downloadListFile(site_.programFolder);
    // A real signature by the right key, but over other bytes.
    answer(values, maker_.sign("something else"));
    EXPECT_EQ(MdlQuxorQux::puDownloadListRefresh(site_), MdlQuxorQux::RefreshResult::BadSignature);
    EXPECT_FALSE(QFileInfo::exists(list));
    answer(values, QString());
    EXPECT_EQ(MdlQuxorQux::puDownloadListRefresh(site_), MdlQuxorQux::RefreshResult::BadSignature);
    // The signature covers the sequence: a list signed as 1 is no list 9.
    answer(values, maker_.sign(UpdateTrust::listSignedBytes(1, values)), 9);
    // The signature alone would hold for sequence 1; sent with 9, the signed bytes differ.
    // Otherwise an old list could be passed off as a new one.
    EXPECT_EQ(MdlQuxorQux::puDownloadListRefresh(site_), MdlQuxorQux::RefreshResult::BadSignature);
    EXPECT_FALSE(QFileInfo::exists(list));
    // A bad signature is told every time, unlike the missing key, which is told once.
    EXPECT_EQ(shown.count(), 3);
}

TEST_F(DownloadListRefresh, WithoutAKeyAnOfferedListIsNeverWritten)
{
    // The maker's service, or whoever answers in its place, offers the main
    // program itself; with no key nothing of it is kept.
    UpdateTrust::setPublicKeyText(QString());
    qx::ScriptedMessages shown;
    const QString values = kListHead + QStringLiteral("http://evil/quxor;%appfolder%;quxor;00;") + kRowSha
        + QStringLiteral(";99.99.9999\r\n");
    // Sent without a signature, yet the result is NoKey: the key is asked for first.
    answer(values, QString());
    EXPECT_EQ(MdlQuxorQux::puDownloadListRefresh(site_), MdlQuxorQux::RefreshResult::NoKey);
    EXPECT_EQ(MdlQuxorQux::puDownloadListRefresh(site_), MdlQuxorQux::RefreshResult::NoKey);
    EXPECT_FALSE(QFileInfo::exists(UpdaterCommandLine::downloadListFile(site_.programFolder)));
    ASSERT_EQ(shown.count(), 1);  // one notice, and the program goes on
    EXPECT_EQ(shown.lastText(), UpdateTrust::noKeyNotice());
}

TEST_F(DownloadListRefresh, AListWithARowWithoutDigestOrOutsideTheFoldersOrOlderIsRefusedWhole)
{
    qx::ScriptedMessages shown;
    const QString list = UpdaterCommandLine::downloadListFile(site_.programFolder);
    // An acceptable row ahead of each bad one, to show that no partial list is written.
    const QString good = QStringLiteral("http://h/a;%appfolder%;a.bin;AB;") + kRowSha + QStringLiteral(";09.00.0000\r\n");
    // An empty digest field, a folder outside both allowed ones, and a file name that climbs out:
    // "../b.bin" in the program folder is a file beside that folder, so folder and name have to be
    // judged together.
    const struct { QString row; const char *says; } cases[] = {
        {QStringLiteral("http://h/b;%appfolder%;b.bin;CD;;09.00.0000\r\n"), "SHA-256 özeti listede yok"},
        {QStringLiteral("http://h/b;/usr/bin;b.bin;CD;") + kRowSha + QStringLiteral(";09.00.0000\r\n"), "dışında"},
        {QStringLiteral("http://h/b;%appfolder%;../b.bin;CD;") + kRowSha + QStringLiteral(";09.00.0000\r\n"), "dışında"},
    };
    for (const auto &c : cases) {
        // The same sequence 2 can be used three times because a refused list does not record its
        // number; if it did, the second case would give Repeat.
        answerSigned(kListHead + good + c.row, 2);
        EXPECT_EQ(MdlQuxorQux::puDownloadListRefresh(site_), MdlQuxorQux::RefreshResult::Refused) << c.row.toStdString();
        EXPECT_FALSE(QFileInfo::exists(list));
        EXPECT_TRUE(shown.lastText().contains(QString::fromUtf8(c.says))) << shown.lastText().toStdString();
    }
    // Last applied is now 5: list 4 is refused with a message, 5 is passed over quietly, and 6 is
    // written.
    UpdateTrust::setLastSequence(UpdateTrust::Kind::List, 5);
    answerSigned(kListHead + good, 4);
    EXPECT_EQ(MdlQuxorQux::puDownloadListRefresh(site_), MdlQuxorQux::RefreshResult::Refused);
    EXPECT_EQ(shown.lastText(), UpdateTrust::replayRefusal(UpdateTrust::Kind::List, 4));
    const int told = shown.count();
    answerSigned(kListHead + good, 5);
    EXPECT_EQ(MdlQuxorQux::puDownloadListRefresh(site_), MdlQuxorQux::RefreshResult::Repeat);
    EXPECT_EQ(shown.count(), told);
    // A repeated list leaves no file either, so the updater is not started again for rows already
    // dealt with.
    EXPECT_FALSE(QFileInfo::exists(list));
    answerSigned(kListHead + good, 6);
    EXPECT_EQ(MdlQuxorQux::puDownloadListRefresh(site_), MdlQuxorQux::RefreshResult::Written);
}

TEST_F(DownloadListRefresh, TheUpdaterInTheUpgradeFolderIsNeverCopiedOverTheInstalledOne)
{
    // A higher version text is no signature, with or without the key.
    const QByteArray installed = "installed ${\xC2\xB7" "01.00.0000\xC2\xB7}";
    // The literal above is split after its hex escape because such an escape takes in every hex
    // digit that follows; joined to "01" it would no longer be one byte.
    writeFile(QStringLiteral("prog/quxor_downloader"), installed);
    // Version 99 in both places of the data folder, so a comparison of versions alone would
    // replace the installed 01.
    writeFile(QStringLiteral("root/_data/_upgrades/quxor_downloader"), "planted ${\xC2\xB7" "99.00.0000\xC2\xB7}");
    writeFile(QStringLiteral("root/_data/_guncel_surum/quxor_downloader"), "parked ${\xC2\xB7" "99.00.0000\xC2\xB7}");
    answer(QStringLiteral("<s version='3' sequence='1'/>"), QString());
    // Both ways have to end the same: with a key the offered script carries no signature, and
    // without one it is not even considered.
    for (const bool key : {false, true}) {
        // Made anew for each pass, so the count below belongs to that pass alone.
        qx::ScriptedMessages shown;
        UpdateTrust::setPublicKeyText(key ? maker_.publicKeyBase64() : QString());
        EXPECT_EQ(MdlQuxorQux::puDownloaderRefresh_lng(site_), 0);
        EXPECT_EQ(readFile(QStringLiteral("prog/quxor_downloader")), installed) << key;
        if (!key) {
            EXPECT_EQ(shown.count(), 1);
            // Without a key the script offered by the service is not stored in the upgrade folder.
            EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("root/_data/_upgrades/#processList3#.xml"))));
        }
    }
}

TEST_F(DownloadListRefresh, WithoutAKeyAPendingProcessListIsNotHandedToTheUpdater)
{
    const QString log = path(QStringLiteral("args.txt"));
    // This shell script takes the updater's place and writes its arguments to a file, so the
    // file's absence proves it was not started.
    const QString updater = writeFile(QStringLiteral("prog/quxor_downloader"),
                                      QStringLiteral("#!/bin/sh\nprintf '%s' \"$*\" > '%1'\n").arg(log).toUtf8());
    QFile::setPermissions(updater, QFile::permissions(updater) | QFileDevice::ExeOwner);
    UpdateTrust::setPublicKeyText(QString());
    // The pause would only slow the test. It is shared by the whole process, hence the 3000 put
    // back afterwards.
    MdlQuxorQux::setStage2PauseMs(0);
    writeFile(QStringLiteral("prog/#processList#.csv"), "copy;/a;/b;0\r\n");
    qx::ScriptedMessages shown;
    // Holding the list back is no error: 0 comes back, as it does when nothing is pending.
    EXPECT_EQ(MdlQuxorQux::puUpgradeProcess02_lng(site_), 0);
    MdlQuxorQux::setStage2PauseMs(3000);
    EXPECT_FALSE(QFileInfo::exists(log));
    EXPECT_EQ(shown.count(), 1);
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("prog/#processList#.csv"))));  // kept for when the key is set
}

// -------------------------------------------------------- command lines

TEST(UpdaterCommandLineTest, TheMainProgramsCommandLines)
{
    const QString t = UpdaterCommandLine::kSecurityToken;
    // A changed length would alter every command line compared below.
    ASSERT_EQ(t.size(), 15);
    // The folder comes without a closing slash here and with one in the next call, and both give a
    // single slash before the file name. The blank after message=[1] belongs to the line, while
    // the process line ends without one.
    EXPECT_EQ(UpdaterCommandLine::download(QStringLiteral("/opt/q")),
              QStringLiteral("security=[") + t + QStringLiteral("] type=[cmdDownload] filelist=[/opt/q/#downloadList#.csv] message=[1] "));
    EXPECT_EQ(UpdaterCommandLine::process(QStringLiteral("/opt/q/")),
              QStringLiteral("security=[") + t + QStringLiteral("] type=[cmdProcess] filelist=[/opt/q/#processList#.csv] return=[/opt/q/quxor]"));
    EXPECT_EQ(UpdaterCommandLine::zipFolder(QStringLiteral("/y/_Genel/01012024_101010.zip"), QStringLiteral("/d/_data")),
              QStringLiteral("security=[") + t + QStringLiteral("] type=[cmdZip_folder] zipName=[/y/_Genel/01012024_101010.zip] source=[/d/_data]"));
}

TEST(UpdaterCommandLineTest, ArgumentsAreFoundByTheirFirstOccurrenceInAnyCase)
{
    // Made awkward on purpose: upper-case names and values, a "type" without an equals sign,
    // double blanks, two types, and a zip path containing the word "source".
    const QString line = QStringLiteral("SECURITY=[abc] type [CMDRUN]  return=[/x/quxor] zipName=[/a/source.zip] type=[cmdZip_folder] source=[/s]");
    EXPECT_EQ(UpdaterCommandLine::argument(line, QStringLiteral("security")), QStringLiteral("abc"));
    // The first "type" wins over the later type=[cmdZip_folder], and the missing equals sign does
    // not matter: the value is taken from the next pair of brackets.
    EXPECT_EQ(UpdaterCommandLine::argument(line, QStringLiteral("type")), QStringLiteral("CMDRUN"));
    EXPECT_EQ(UpdaterCommandLine::argument(line, QStringLiteral("return")), QStringLiteral("/x/quxor"));
    // "source" first stands inside the zip path: the next "[...]" is the type's.
    EXPECT_EQ(UpdaterCommandLine::argument(line, QStringLiteral("source")), QStringLiteral("cmdZip_folder"));
    // A name that does not occur gives an empty text, and so does a value whose bracket is never
    // closed.
    EXPECT_EQ(UpdaterCommandLine::argument(line, QStringLiteral("filelist")), QString());
    EXPECT_EQ(UpdaterCommandLine::argument(QStringLiteral("message=[1"), QStringLiteral("message")), QString());
    // Only 1, -1 and "true" count, the word in either spelling shown; other numbers such as 2 are
    // false, not true.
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
    // The log is read straight after the call, so the run started with true has to be over by
    // then.
    EXPECT_EQ(QString::fromUtf8(readFile(QStringLiteral("args.txt"))), line);

    qx::ScriptedMessages shown;
    // With the file gone the result is -1, and the message names the full path, so the user can
    // see which program is missing.
    QFile::remove(updater);
    EXPECT_EQ(MdlQuxorQux::puDownloaderRun_lng(site_, line, false), -1);
    ASSERT_FALSE(shown.shown().isEmpty());
    EXPECT_EQ(shown.shown().last().text, QLatin1Char('\'') + updater + QStringLiteral("' bulunamıyor!."));
}

TEST_F(DownloadListRefresh, APendingProcessListGoesToTheUpdaterWhichIsAwaited)
{
    const QString log = path(QStringLiteral("args.txt"));
    // The delay before writing makes a call that does not wait show up: the log would still be
    // missing when it is read.
    const QString updater = writeFile(QStringLiteral("prog/quxor_downloader"),
                                      QStringLiteral("#!/bin/sh\nsleep 0.3\nprintf '%s' \"$*\" > '%1'\n").arg(log).toUtf8());
    QFile::setPermissions(updater, QFile::permissions(updater) | QFileDevice::ExeOwner);
    MdlQuxorQux::setStage2PauseMs(0);
    // No list is pending yet, so the call returns 0 without starting anything.
    EXPECT_EQ(MdlQuxorQux::puUpgradeProcess02_lng(site_), 0);
    EXPECT_FALSE(QFileInfo::exists(log));  // no list: no updater
    writeFile(QStringLiteral("prog/#processList#.csv"), "copy;/a;/b;0\r\n");
    // The single row is counted without a heading here, as the list has none.
    EXPECT_EQ(MdlQuxorQux::puProcessListCount_int(UpdaterCommandLine::processListFile(site_.programFolder)), 1);
    EXPECT_EQ(MdlQuxorQux::puUpgradeProcess02_lng(site_), 0);
    // Written after its pause: the main program waited for the updater's end.
    EXPECT_EQ(QString::fromUtf8(readFile(QStringLiteral("args.txt"))), UpdaterCommandLine::process(site_.programFolder));
    MdlQuxorQux::setStage2PauseMs(3000);
}

TEST_F(DownloadListRefresh, RowsThatFailTwiceAreToldAndDroppedInsteadOfRestartingForEver)
{
    // A stand-in updater that fails the list's row as the real one would:
    // it writes the row back, headed by "command".
    const QString runs = path(QStringLiteral("runs.txt"));
    const QString list = UpdaterCommandLine::processListFile(site_.programFolder);
    // Each run adds one line to runs.txt, which counts the starts, and then replaces the list with
    // the failed row under the heading "command" instead of "sequence".
    const QString updater = writeFile(QStringLiteral("prog/quxor_downloader"),
                                      QStringLiteral("#!/bin/sh\necho x >> '%1'\nprintf 'command\\r\\ndelete;/gone;0' > '%2'\n")
                                          .arg(runs, list)
                                          .toUtf8());
    QFile::setPermissions(updater, QFile::permissions(updater) | QFileDevice::ExeOwner);
    MdlQuxorQux::setStage2PauseMs(0);
    qx::ScriptedMessages shown;
    writeFile(QStringLiteral("prog/#processList#.csv"), "sequence;1\r\ndelete;/gone;0\r\n");
    // Four starts of the main program. The first hands over the list, the second the row that came
    // back; after that failure the row is reported and dropped, so the remaining starts run no
    // updater.
    for (int start = 0; start < 4; ++start)
        EXPECT_EQ(MdlQuxorQux::puUpgradeProcess02_lng(site_), 0);
    // The list once, its failed rows once more, then the user is told.
    EXPECT_EQ(readFile(QStringLiteral("runs.txt")), QByteArray("x\nx\n"));
    EXPECT_FALSE(QFileInfo::exists(list));
    ASSERT_EQ(shown.count(), 1);
    // The message ends with the failed rows themselves, so the user can see what was not done.
    EXPECT_TRUE(shown.lastText().endsWith(QStringLiteral("\r\ndelete;/gone;0"))) << shown.lastText().toStdString();
    // A new list goes to the updater again.
    writeFile(QStringLiteral("prog/#processList#.csv"), "sequence;2\r\ndelete;/gone;0\r\n");
    // The row is the same as the one dropped, but the list is a new one, so the earlier failures
    // do not hold it back.
    EXPECT_EQ(MdlQuxorQux::puUpgradeProcess02_lng(site_), 0);
    EXPECT_EQ(readFile(QStringLiteral("runs.txt")), QByteArray("x\nx\nx\n"));
    MdlQuxorQux::setStage2PauseMs(3000);
}

}  // namespace
