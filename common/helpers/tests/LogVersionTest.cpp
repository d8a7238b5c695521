#include "common/helpers/DialogSeams.h"
#include "common/helpers/HostSystem.h"
#include "common/helpers/MdlHatalar.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlGetFileVersion.h"
#include "common/helpers/mdlLog.h"
#include "common/helpers/mdlTool.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/MdlGenelAPI.h"
#include "testing/TempDirTest.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

class WebLog : public quxor::testing::TempDirTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, as the log folder is placed under its path().
        TempDirTest::SetUp();
        mdlLog::setLogFolder(path(QStringLiteral("log")));
    }
    void TearDown() override
    {
        // Pending entries are flushed while the folder still points into the test directory;
        // resetting the folder first would let them land elsewhere. The override is set to 1
        // because a test may have left it at 0, and to -1 last so that neither forced state
        // carries over.
        mdlLog::setLogEnabledOverride(1);
        mdlLog::gs_xxx_logFlush();
        mdlLog::setLogEnabledOverride(-1);
        mdlLog::setLogFolder(QString());
    }
};
namespace {
}  // namespace

TEST_F(WebLog, OffKeepsNothingOnWritesAndEmpties)
{
    // With the override at 0 an entry is dropped when it is added, not merely held back from the
    // file, so switching logging on later does not bring it up.
    mdlLog::setLogEnabledOverride(0);
    mdlLog::gs_xxx_logAdd(QStringLiteral("istek"), QStringLiteral("{}"));
    EXPECT_EQ(mdlLog::pendingEntries(), 0);
    mdlLog::setLogEnabledOverride(1);
    mdlLog::gs_xxx_logAdd(QStringLiteral("istek"), QStringLiteral("{\"a\":1}"));
    mdlLog::gs_xxx_logAdd(QStringLiteral("yanıt"), QStringLiteral("tamam"));
    EXPECT_EQ(mdlLog::pendingEntries(), 2);
    mdlLog::gs_xxx_logFlush();
    EXPECT_EQ(mdlLog::pendingEntries(), 0);
    // Both entries go into one file, because a single flush writes everything pending.
    const QStringList files = QDir(path(QStringLiteral("log"))).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].endsWith(QStringLiteral(".log")));
    // Eight date digits, a hyphen and four time digits fill positions 0 to 12.
    EXPECT_EQ(files[0].indexOf(QLatin1Char(' ')), 13);  // yyyymmdd-hhmm, then the program name
    const QString text = QString::fromUtf8(readFile(QStringLiteral("log/") + files[0]));
    // Each entry is a header line with its title followed by its body and a line break, in the
    // order of adding. Comparing the whole text also shows that the entry added while logging was
    // off left no trace.
    EXPECT_EQ(text, QStringLiteral("---< istek >---\n{\"a\":1}\n---< yanıt >---\ntamam\n"));
}

TEST_F(WebLog, SecretsAreMasked)
{
    struct Case { const char *in; const char *out; };
    // Masking goes by the name of a field, not by its value: in "grant_type=password" the word
    // stays. An escaped quote does not end a JSON value, otherwise the rest of the password would
    // remain readable. A bare number becomes a quoted mask, which keeps the JSON well formed.
    // Cookie headers lose the whole line, Authorization headers keep their scheme word, and the
    // line after a masked header is untouched.
    const Case cases[] = {
        {"{\"username\":\"ali\",\"password\":\"g1zl\\\"i\"}", "{\"username\":\"ali\",\"password\":\"[***]\"}"},
        {"{\"apiSecret\": 12345, \"x\":1}", "{\"apiSecret\": \"[***]\", \"x\":1}"},
        {"<kullanici>ali</kullanici><sifre>1234</sifre>", "<kullanici>ali</kullanici><sifre>[***]</sifre>"},
        {"grant_type=password&access_token=abc&user=ali", "grant_type=password&access_token=[***]&user=ali"},
        {"Authorization: Bearer eyJhbGci", "Authorization: Bearer [***]"},
        {"Cookie: oturum=abc; dil=tr\r\nAccept: */*", "Cookie: [***]\r\nAccept: */*"},
        {"set-cookie: ASP.NET_SessionId=xyz; path=/", "set-cookie: [***]"},
        {"Authorization: Basic YWxpOjEyMzQ=", "Authorization: Basic [***]"},
        {"düz metin", "düz metin"},
        // The system's own names end in "æ"; Turkish tags come in capitals;
        // a password may sit in CDATA or in an attribute.
        {"<fld_str_passwordæ _crypto=\"1\">QWxp</fld_str_passwordæ><fld_str_userNameæ>ali</fld_str_userNameæ>",
         "<fld_str_passwordæ _crypto=\"1\">[***]</fld_str_passwordæ><fld_str_userNameæ>ali</fld_str_userNameæ>"},
        {"{\"fld_str_apiKeyæ\":\"k-123\"}", "{\"fld_str_apiKeyæ\":\"[***]\"}"},
        {"<ŞİFRE>1234</ŞİFRE><KULLANICI>ali</KULLANICI>", "<ŞİFRE>[***]</ŞİFRE><KULLANICI>ali</KULLANICI>"},
        {"<password><![CDATA[gi<z>li]]></password>", "<password>[***]</password>"},
        {"<giris kullanici=\"ali\" sifre=\"1234\"/>", "<giris kullanici=\"ali\" sifre=\"[***]\"/>"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(mdlLog::maskSecrets(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

class Versions : public quxor::testing::TempDirTest
{
};
namespace {
}  // namespace

TEST_F(Versions, EmbeddedTextHeaderAndMissing)
{
    // A missing file and an empty one both answer with the zero version, so a caller cannot tell
    // them apart by the result.
    EXPECT_EQ(mdlGetFileVersion::FileVersion(path(QStringLiteral("yok.exe"))), QStringLiteral("00.00.0000"));
    writeFile(QStringLiteral("bos.bin"), QByteArray());
    EXPECT_EQ(mdlGetFileVersion::FileVersion(path(QStringLiteral("bos.bin"))), QStringLiteral("00.00.0000"));
    // The version stands between middle dots inside "${" and "}", here with the dot in UTF-8 as
    // two bytes. The literal is split because a hex escape takes in every hex digit after it:
    // "\xB7" directly followed by "2" would be read as one escape. The parts are padded to two,
    // two and four digits, so 2.5.17 becomes 02.05.0017.
    writeFile(QStringLiteral("utf8.bin"), QByteArray("\x7f" "ELF...${\xC2\xB7" "2.5.17\xC2\xB7}..."));
    EXPECT_EQ(mdlGetFileVersion::FileVersion(path(QStringLiteral("utf8.bin"))), QStringLiteral("02.05.0017"));
    // The same marker with the dot as the single byte B7, as a file in a single-byte encoding
    // holds it.
    writeFile(QStringLiteral("ansi.txt"), QByteArray("x ${\xB7" "01.02.0003\xB7} y"));
    EXPECT_EQ(mdlGetFileVersion::FileVersion(path(QStringLiteral("ansi.txt"))), QStringLiteral("01.02.0003"));
    // The content holds no version marker, so the version can only come from the reader set below.
    // Its answer is padded like any other: 4.1.2024 becomes 04.01.2024.
    writeFile(QStringLiteral("a.wdb"), "SQLite format 3");
    mdlGetFileVersion::setDbVersionReader([](const QString &) { return QStringLiteral("4.1.2024"); });
    EXPECT_EQ(mdlGetFileVersion::FileVersion(path(QStringLiteral("a.wdb"))), QStringLiteral("04.01.2024"));
    // The reader is still installed here, which shows that FileVersionNoDb does not consult it.
    EXPECT_EQ(mdlGetFileVersion::FileVersionNoDb(path(QStringLiteral("a.wdb"))), QStringLiteral("00.00.0000"));
    // The reader outlives the test unless it is removed, and would then answer for databases in
    // later tests.
    mdlGetFileVersion::setDbVersionReader({});

    struct Case { const char *in; const char *out; };
    // A missing last part counts as zero, but an empty or non-numeric part rejects the whole text.
    // "100.1.1" is rejected too, because 100 does not fit the two digits of the first part.
    const Case cases[] = {{"1.2.3", "01.02.0003"}, {"01.02.0003", "01.02.0003"}, {"1.2", "01.02.0000"},
                          {"x.1.2", "00.00.0000"}, {"", "00.00.0000"}, {"1..2", "00.00.0000"}, {"100.1.1", "00.00.0000"}};
    for (const auto &c : cases)
        EXPECT_EQ(mdlGetFileVersion::VersionValidate(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

class TempNames : public quxor::testing::TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // From here on, names handed out by mdlTool lie in the test directory, which the first
        // check of the test relies on.
        qx::setTempFolder(path());
    }
    void TearDown() override { qx::setTempFolder(QString()); }
};
namespace {
}  // namespace

TEST_F(TempNames, FreeNamesAndDatabaseInUse)
{
    const QString a = mdlTool::FSO_TMPFileName(QStringLiteral(".Stk"));
    EXPECT_TRUE(a.startsWith(path()));
    EXPECT_TRUE(a.endsWith(QStringLiteral(".Stk")));
    // Only a name is handed out; creating the file is left to the caller.
    EXPECT_FALSE(QFileInfo::exists(a));

    const QString b = mdlTool::API_TMPFileName(QStringLiteral(".wdb"));
    EXPECT_TRUE(QFileInfo(b).fileName().startsWith(QStringLiteral("WQ_")));
    EXPECT_TRUE(b.contains(QStringLiteral("_000_")));
    // Creating the file takes the name with 000, so the next request has to move on to 001.
    writeFile(QFileInfo(b).fileName(), "x");
    EXPECT_TRUE(mdlTool::API_TMPFileName(QStringLiteral(".wdb")).contains(QStringLiteral("_001_")));

    // The answers tell the cases apart: -1 for an empty path or a file that is no database, -2 for
    // a database that does not exist, 0 for one nobody holds and 1 for one in use.
    EXPECT_EQ(mdlTool::giDbFileInUse(QString()), -1);
    EXPECT_EQ(mdlTool::giDbFileInUse(path(QStringLiteral("a.txt"))), -1);
    EXPECT_EQ(mdlTool::giDbFileInUse(path(QStringLiteral("yok.wdb"))), -2);
    writeFile(QStringLiteral("2024muh.wdb"), "x");
    EXPECT_EQ(mdlTool::giDbFileInUse(path(QStringLiteral("2024muh.wdb"))), 0);
    // The lock file lying beside the database does not decide the answer, as no process holds
    // anything.
    writeFile(QStringLiteral("2024muh.ldb"), "");
    EXPECT_EQ(mdlTool::giDbFileInUse(path(QStringLiteral("2024muh.wdb"))), 0);  // a stale lock file
}

// fcntl locks belong to a process and never conflict with that process's own requests, so the lock
// has to be held by a child.
TEST_F(TempNames, DatabaseHeldByAnotherProcess)
{
    writeFile(QStringLiteral("ortak.wdb"), "x");
    // Encoded before the fork, which leaves the child with plain system calls only.
    const QByteArray db = QFile::encodeName(path(QStringLiteral("ortak.wdb")));
    // Two pipes order the steps: through ready the child reports that it holds the lock, through
    // release the parent lets it go. Without them the check could run before the lock is taken or
    // after it is gone.
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Holds a shared lock the way a reading database connection does.
        const int fd = ::open(db.constData(), O_RDWR);
        struct flock fl = {};
        fl.l_type = F_RDLCK;
        fl.l_whence = SEEK_SET;
        // The locked byte lies far behind the end of this one-byte file. fcntl allows that, and
        // the file does not grow.
        fl.l_start = 0x40000000;
        fl.l_len = 1;
        // The outcome travels through the pipe, because a failed expectation in the child would
        // not reach the parent's test result.
        const char ok = (fd >= 0 && ::fcntl(fd, F_SETLK, &fl) == 0) ? 1 : 0;
        (void)!::write(ready[1], &ok, 1);
        // Blocks until the parent has made its check. The child then leaves with _exit, which
        // skips the exit handlers and destructors it inherited from the test runner; the end of
        // the process drops the lock.
        char c;
        (void)!::read(release[0], &c, 1);
        ::_exit(0);
    }
    char ok = 0;
    // Blocks until the child has tried to lock, so nothing below runs too early.
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 1);
    EXPECT_EQ(mdlTool::giDbFileInUse(path(QStringLiteral("ortak.wdb"))), 1);
    (void)!::write(release[1], "x", 1);
    ::waitpid(child, nullptr, 0);
    // The child has been waited for, so its lock is certainly gone by now.
    EXPECT_EQ(mdlTool::giDbFileInUse(path(QStringLiteral("ortak.wdb"))), 0);
    for (int fd : {ready[0], ready[1], release[0], release[1]})
        ::close(fd);
}

TEST(Seams, ProcessQuery)
{
    // The test program looks for itself, the one process sure to be running, first by name alone
    // and then within its own session.
    EXPECT_TRUE(mdlMainLibrary::gf_bln_processRunning(qx::programName()));
    EXPECT_TRUE(mdlMainLibrary::gf_bln_processRunning(qx::programName(), qx::sessionId()));
    EXPECT_FALSE(mdlMainLibrary::gf_bln_processRunning(QStringLiteral("quxor_sgkViziteClient_yok.exe")));
    // An empty name must match no process rather than every one.
    EXPECT_FALSE(mdlMainLibrary::gf_bln_processRunning(QString()));
}

TEST(Seams, DialogsAndErrorReport)
{
    qx::ScriptedDialogs dialogs;
    // One scripted answer serves one request. The second request finds none left and gets an empty
    // path, as after a cancelled dialog, yet both requests are recorded.
    dialogs.answerFolder(QStringLiteral("/veri/"));
    EXPECT_EQ(MdlGenelAPI::API_GetFolder(nullptr, QStringLiteral("/"), QStringLiteral("Klasör seçiniz")),
              QStringLiteral("/veri/"));
    EXPECT_EQ(MdlGenelAPI::API_GetFolder(nullptr, QStringLiteral("/"), QStringLiteral("x")), QString());
    ASSERT_EQ(dialogs.folderRequests.size(), 2);
    EXPECT_EQ(dialogs.folderRequests[0].title, QStringLiteral("Klasör seçiniz"));
    QString file = QStringLiteral("a.xml");
    // Without an answer the dialog counts as cancelled: the result is false and the caller's path
    // stays as it was.
    EXPECT_FALSE(mdlTool::FileDialog(file, 1));
    EXPECT_EQ(file, QStringLiteral("a.xml"));
    dialogs.answerFile(QStringLiteral("/tmp/b.xml"));
    EXPECT_TRUE(mdlTool::FileDialog(file, 1, nullptr, QStringLiteral("XML|*.xml")));
    EXPECT_EQ(file, QStringLiteral("/tmp/b.xml"));
    MdlGenelAPI::API_Explorer(nullptr, QStringLiteral("https://example.invalid"));
    EXPECT_EQ(dialogs.opened, QStringList{QStringLiteral("https://example.invalid")});
    EXPECT_DOUBLE_EQ(MdlGenelAPI::API_ScreenScale(QStringLiteral("X")), 1.01);

    qx::ScriptedMessages messages;
    MdlHatalar::gHataGoster({91, QStringLiteral("Nesne yok"), QString()}, QStringLiteral("mdlQuxorDB"),
                            QStringLiteral("puCn_ado"));
    // An assertion, since the lines below read the last message and index the list.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.lastText().contains(QStringLiteral("91")));
    // The report joins module and procedure with a dot, and carries the error number passed in as
    // the first field.
    EXPECT_TRUE(messages.lastText().contains(QStringLiteral("mdlQuxorDB.puCn_ado")));
    EXPECT_EQ(messages.shown()[0].icon, qx::IconCritical);
}
