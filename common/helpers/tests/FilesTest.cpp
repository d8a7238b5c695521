#include "common/helpers/TextCodec.h"
#include "common/helpers/ZipArchive.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "testing/TempDirTest.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>

using namespace mdlOlmazsaOlmaz;

class Files : public quxor::testing::TempDirTest
{
};
namespace {
}  // namespace

TEST_F(Files, ReadMissingEmptyAndEncodedFiles)
{
    QString text = QStringLiteral("eski");
    EXPECT_EQ(FileRead(path(QStringLiteral("yok.txt")), text), 1);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(FileRead(QString(), text), 1);
    EXPECT_EQ(FileRead(path(), text), 1);  // a folder is not a file

    writeFile(QStringLiteral("bos.txt"), QByteArray());
    EXPECT_EQ(FileRead(path(QStringLiteral("bos.txt")), text), 0);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_TRUE(IsFileExist(path(QStringLiteral("bos.txt"))));
    EXPECT_FALSE(IsFileExist(path(QStringLiteral("bos.txt")), true));
    EXPECT_FALSE(IsFileExist(path(QStringLiteral("yok.txt"))));

    writeFile(QStringLiteral("utf8.txt"), QStringLiteral("Şişli, İzmir\r\nikinci").toUtf8());
    EXPECT_EQ(FileRead(path(QStringLiteral("utf8.txt")), text), 0);
    EXPECT_EQ(text, QStringLiteral("Şişli, İzmir\r\nikinci"));
    EXPECT_EQ(FileRead(path(QStringLiteral("utf8.txt")), text, 1), 0);
    EXPECT_EQ(text, QStringLiteral("Şişli"));

    writeFile(QStringLiteral("ansi.txt"), qx::encodeWindows1254(QStringLiteral("\"Iğdır, Şırnak\",2")));
    EXPECT_EQ(FileRead(path(QStringLiteral("ansi.txt")), text, 1), 0);
    EXPECT_EQ(text, QStringLiteral("Iğdır, Şırnak"));
}

TEST_F(Files, SaveReplacesAndReportsErrors)
{
    const QString p = path(QStringLiteral("a.txt"));
    writeFile(QStringLiteral("a.txt"), "uzun eski içerik");
    EXPECT_EQ(FileSave(p, QStringLiteral("yeni")), 0);
    EXPECT_EQ(readFile(QStringLiteral("a.txt")), QByteArray("yeni"));
    EXPECT_EQ(FileSave(p, QStringLiteral("ığ"), 1), 0);
    EXPECT_EQ(readFile(QStringLiteral("a.txt")), QByteArray("\xFD\xF0\r\n"));
    EXPECT_NE(FileSave(path(QStringLiteral("yok/klasor/a.txt")), QStringLiteral("x")), 0);
    EXPECT_NE(FileSave(QString(), QStringLiteral("x")), 0);
    // No temporary file is left behind.
    EXPECT_EQ(QDir(path()).entryList(QDir::Files).size(), 1);
}

TEST_F(Files, DeleteCopyAndFolders)
{
    writeFile(QStringLiteral("x1.tmp"), "1");
    writeFile(QStringLiteral("X2.TMP"), "2");
    writeFile(QStringLiteral("keep.txt"), "3");
    EXPECT_FALSE(FileDelete(path(QStringLiteral("yok.tmp"))));
    EXPECT_FALSE(FileDelete(QString()));
    EXPECT_TRUE(FileDelete(path(QStringLiteral("*.tmp"))));
    EXPECT_EQ(QDir(path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.txt")});
    EXPECT_TRUE(FileDeleteEX(path(QStringLiteral("*.none"))));

    EXPECT_FALSE(gFileCopy(path(QStringLiteral("yok.txt")), path(QStringLiteral("b.txt"))));
    EXPECT_FALSE(gFileCopy(path(QStringLiteral("keep.txt")), path(QStringLiteral("d1/d2/b.txt"))));
    EXPECT_TRUE(gFileCopy(path(QStringLiteral("keep.txt")), path(QStringLiteral("d1/d2/b.txt")), true));
    EXPECT_EQ(readFile(QStringLiteral("d1/d2/b.txt")), QByteArray("3"));
    EXPECT_TRUE(gFileCopy(path(QStringLiteral("keep.txt")), path(QStringLiteral("keep.txt"))));
    EXPECT_EQ(readFile(QStringLiteral("keep.txt")), QByteArray("3"));

    EXPECT_TRUE(gFolderCreate(path(QStringLiteral("e1/e2/e3/"))));
    EXPECT_TRUE(IsFolderExist(path(QStringLiteral("e1/e2/e3/"))));
    EXPECT_TRUE(gFolderCreate(path(QStringLiteral("f1/f2/dosya.wdb")), true));
    EXPECT_TRUE(IsFolderExist(path(QStringLiteral("f1/f2"))));
    EXPECT_FALSE(IsFolderExist(path(QStringLiteral("f1/f2/dosya.wdb"))));
    EXPECT_FALSE(gFolderCreate(QString()));
    EXPECT_TRUE(mdlMainLibrary::gf_bln_shDelete(path(QStringLiteral("e1"))));
    EXPECT_FALSE(IsFolderExist(path(QStringLiteral("e1"))));
    EXPECT_FALSE(mdlMainLibrary::gf_bln_shDelete(QString()));
}

TEST_F(Files, ListingsCountsAndBackupNames)
{
    writeFile(QStringLiteral("2024muh.wdb"), "a");
    writeFile(QStringLiteral("2023MUH.WDB"), "b");
    writeFile(QStringLiteral("notlar.txt"), "c");
    writeFile(QStringLiteral("alt/2022muh.wdb"), "d");
    EXPECT_EQ(FSO_FileCount(path(), QStringLiteral("*muh.wdb")), 2);
    EXPECT_EQ(FSO_FileCount(path(QStringLiteral("yok")), QStringLiteral("*")), 0);
    const qx::Dictionary d = SCR_Files(path(), true, {QStringLiteral("####muh.wdb")});
    EXPECT_EQ(d.count(), 3);
    EXPECT_EQ(SCR_Files(QString(), true, {QStringLiteral("*")}).count(), 0);

    gFileList_Add(path(), QStringLiteral("*.txt"));
    const auto list = gFileList_Result();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].name, QStringLiteral("notlar.txt"));
    EXPECT_TRUE(gFileList_Result().isEmpty());

    const QString base = path(QStringLiteral("2024muh.wdb"));
    EXPECT_EQ(gsBackupFileName(base), base + QStringLiteral(".000"));
    writeFile(QStringLiteral("2024muh.wdb.000"), "x");
    EXPECT_EQ(gsBackupFileName(base), base + QStringLiteral(".001"));

    EXPECT_EQ(FolderProcess(true, path(), path(QStringLiteral("kopya"))), 5);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("kopya"))));
}

TEST_F(Files, ZipOfAFolder)
{
    writeFile(QStringLiteral("src/a.txt"), QByteArray(1000, 'a'));
    writeFile(QStringLiteral("src/alt/ğ.txt"), "kısa");
    ASSERT_TRUE(gZipFolder(path(QStringLiteral("src")), path(QStringLiteral("out.zip"))));
    const QByteArray zip = readFile(QStringLiteral("out.zip"));
    EXPECT_TRUE(zip.startsWith("PK\x03\x04"));
    EXPECT_TRUE(zip.contains(QStringLiteral("alt/ğ.txt").toUtf8()));
    EXPECT_LT(zip.size(), 1000);  // the long run was deflated
    ASSERT_TRUE(gZipFolder(path(QStringLiteral("bos")), path(QStringLiteral("empty.zip"))));
    EXPECT_EQ(readFile(QStringLiteral("empty.zip")).size(), 22);
    bool ok = false;
    EXPECT_EQ(qx::ZipArchive::readEntry(path(QStringLiteral("out.zip")), QStringLiteral("alt/ğ.txt"), QString(), &ok),
              QByteArray("kısa"));
    EXPECT_TRUE(ok);
}

TEST(Paths, SeparatorsTable)
{
    EXPECT_EQ(gsFileName_From_Path(QStringLiteral("/a/b/c.txt")), QStringLiteral("c.txt"));
    EXPECT_EQ(gsFileName_From_Path(QStringLiteral("c.txt")), QString());
    EXPECT_EQ(gsFileDir_From_Path(QStringLiteral("/a/b/c.txt")), QStringLiteral("/a/b/"));
    EXPECT_EQ(gsFileDir_From_Path(QStringLiteral("c.txt")), QString());
    EXPECT_EQ(gsGetSepLeft(QStringLiteral("a\\b\\c"), QStringLiteral("\\"), false), QStringLiteral("a\\b"));
    EXPECT_EQ(gsGetSepLeft(QStringLiteral("a\\b\\c"), QStringLiteral("\\"), true), QStringLiteral("a\\b\\"));
    EXPECT_EQ(gsGetSepLeft(QStringLiteral("abc"), QStringLiteral("\\"), true), QStringLiteral("abc"));
    EXPECT_EQ(gsParentPath(QStringLiteral(" /a/b/c/ "), QStringLiteral("/"), true), QStringLiteral("/a/b/"));
    EXPECT_EQ(gsParentPath(QStringLiteral("abc"), QStringLiteral("/"), true), QStringLiteral("abc"));
    EXPECT_TRUE(API_GetTempPath().endsWith(QLatin1Char('/')));
}

TEST(Codecs, TurkishSingleByteCodePages)
{
    const QString tr = QStringLiteral("ĞÜŞİÖÇğüşıöç €");
    EXPECT_EQ(qx::decodeWindows1254(qx::encodeWindows1254(tr)), tr);
    EXPECT_EQ(qx::encodeWindows1254(QStringLiteral("İı€")), QByteArray("\xDD\xFD\x80"));
    EXPECT_EQ(qx::encodeIso88599(QStringLiteral("İıŞ€")), QByteArray("\xDD\xFD\xDE?"));
    EXPECT_EQ(qx::decodeIso88599(QByteArray("\xD0\xF0")), QStringLiteral("Ğğ"));
    EXPECT_EQ(qx::encodeWindows1254(QStringLiteral("✓")), QByteArray("?"));
    EXPECT_EQ(qx::decodeTextAuto(QByteArray("\xEF\xBB\xBFşı")), QStringLiteral("şı"));
    EXPECT_EQ(qx::decodeTextAuto(QByteArray("\xFE\xFD")), QStringLiteral("şı"));
}
