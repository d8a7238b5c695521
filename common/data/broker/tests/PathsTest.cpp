/*
 * Checks which names and paths are accepted, and how mdlQuxorDB derives folders, file names and
 * the year from its context of data root, module kind, taxpayer folder and database file. That
 * context is shared by the tests of the process, so ContextTest resets it before and after each
 * one. The close hook writes the numbers it receives into `closes`, which shows when a setter has
 * asked for a connection to be closed and when it has not.
 */
#include "common/data/broker/PathNames.h"
#include "common/data/broker/mdlQuxorDBPaths.h"

#include <gtest/gtest.h>

#include "testing/TempDirTest.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

namespace {

// A name in UTF-8 and the verdict expected for it.
struct NameCase {
    const char *name;
    bool safe;
};

class PathNamesSafe : public ::testing::TestWithParam<NameCase> {};

TEST_P(PathNamesSafe, AcceptsOnlyPlainNames)
{
    EXPECT_EQ(PathNames::isSafeName(QString::fromUtf8(GetParam().name)), GetParam().safe)
        << GetParam().name;
}

// Spaces and Turkish letters inside a name are accepted. Separators of both kinds, a colon, a line
// break, a leading space and two dots in a row, even within a..b, are refused.
INSTANTIATE_TEST_SUITE_P(
    Names, PathNamesSafe,
    ::testing::Values(NameCase{"ABC Ltd.muh", true}, NameCase{"2024muh.wdb", true},
                      NameCase{"Şişli Çay Ocağı", true}, NameCase{"", false},
                      NameCase{".", false}, NameCase{"..", false}, NameCase{"a..b", false},
                      NameCase{"../x", false}, NameCase{"a/b", false}, NameCase{"a\\b", false},
                      NameCase{"/etc", false}, NameCase{"C:x", false}, NameCase{"x\ny", false},
                      NameCase{" x", false}));

TEST(PathNames, RelativePathAndFolders)
{
    EXPECT_TRUE(PathNames::isSafeRelativePath("_data/_muhasebe/A.muh"));
    // A .. in the middle is enough to refuse the whole path.
    EXPECT_FALSE(PathNames::isSafeRelativePath("_data/../etc"));
    EXPECT_FALSE(PathNames::isSafeRelativePath("/abs/x"));
    // Backslashes turn into slashes, and the doubled one at the end shrinks to a single separator.
    EXPECT_EQ(PathNames::withTrailingSeparator("C:\\q\\data\\\\"), "C:/q/data/");
    EXPECT_EQ(PathNames::withTrailingSeparator(""), "");
    // The trailing slash doesn't count as an empty last component.
    EXPECT_EQ(PathNames::lastComponent("/r/_data/_muhasebe/A.muh/"), "A.muh");
    EXPECT_EQ(PathNames::joinSafe("/r", "../x"), "");
}

class ContextTest : public quxor::testing::TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // The reset comes before the root and the module kind are set, so that it can't undo them.
        mdlQuxorDB::resetContext();
        closes.clear();
        mdlQuxorDB::setCloseHook([](int what) { closes.push_back(what); });
        mdlQuxorDB::puDataRootSet(path());
        mdlQuxorDB::setModuleKind(3);
    }
    void TearDown() override
    {
        // The hook is taken out before the reset, so the reset can't call it any more.
        mdlQuxorDB::setCloseHook(nullptr);
        mdlQuxorDB::resetContext();
    }
    // The hook is a lambda without captures and can therefore reach only static data. Being
    // static, the list outlives a test, which is why SetUp clears it.
    static inline std::vector<int> closes;
};

TEST_F(ContextTest, ModuleFoldersNamesAndSuffixes)
{
    const QString root = path() + "/";
    // SetUp passes the root without a trailing slash; the getter returns it with one.
    EXPECT_EQ(mdlQuxorDB::puDataRoot_str(), root);
    struct Row { int kind; const char *dir, *ext, *db, *name, *list; };
    // One row for each module kind from 2 to 6. The database name can't always be derived from the
    // extension: .oto goes with vergioto.wdb, while .muh goes with muh.wdb.
    const Row rows[] = {
        {2, "_data/_isletme/", ".isl", "isl.wdb", "İşletme Defteri", "_data/_isletme/_isl_mukliste.xml"},
        {3, "_data/_muhasebe/", ".muh", "muh.wdb", "Genel Muhasebe", "_data/_muhasebe/_muh_mukliste.xml"},
        {4, "_data/_personel/", ".prs", "prs.wdb", "Personel Takip", "_data/_personel/_prs_mukliste.xml"},
        {5, "_data/_smdefter/", ".smd", "smd.wdb", "S.M.Defteri", "_data/_smdefter/_smd_mukliste.xml"},
        {6, "_data/_otomasyon/", ".oto", "vergioto.wdb", "Otomasyon", "_data/_otomasyon/_oto_mukliste.xml"},
    };
    for (const Row &r : rows) {
        EXPECT_EQ(mdlQuxorDB::puModulDir_str(r.kind), root + r.dir) << r.kind;
        EXPECT_EQ(mdlQuxorDB::puModulExt_str(r.kind), r.ext);
        EXPECT_EQ(mdlQuxorDB::puModulDbFile_str(r.kind), r.db);
        EXPECT_EQ(mdlQuxorDB::puModulAdi_str(r.kind, ""), QString::fromUtf8(r.name));
        EXPECT_EQ(mdlQuxorDB::puMukListeFile_str(r.kind), root + r.list);
    }
    // Kinds 0 and 1 have no folder of their own and give the data root itself.
    EXPECT_EQ(mdlQuxorDB::puModulDir_str(0), root);
    EXPECT_EQ(mdlQuxorDB::puModulDir_str(1), root);
    EXPECT_EQ(mdlQuxorDB::puModulDbFile_str(9), "");
    EXPECT_EQ(mdlQuxorDB::puOrtakTanimFile_str(), root + "_data/ortaktnm.wdb");
    EXPECT_EQ(mdlQuxorDB::puMuhTmpTemplate_str(), root + "_data/_muhasebe/_muhkaynak/muh_tmp.wdb");
}

TEST_F(ContextTest, SettersCloseOnlyOnChangeAndDeriveTheYear)
{
    const QString dir = mdlQuxorDB::puMukDirOf_str(3, "ABC Ltd");
    EXPECT_EQ(dir, path() + "/_data/_muhasebe/ABC Ltd.muh/");
    EXPECT_TRUE(mdlQuxorDB::puMukDirSet(dir.chopped(1)));   // one trailing separator added
    EXPECT_EQ(mdlQuxorDB::puMukDir_str(), dir);
    EXPECT_EQ(mdlQuxorDB::puMukFolder_str(), "ABC Ltd.muh");
    // Unlike the taxpayer folder, this path has no separator at its end.
    EXPECT_EQ(mdlQuxorDB::puMukPdfDir_str(), dir + "_pdf");
    // A change of folder calls the hook with 2. It is the only entry, so setting the root and the
    // module kind in SetUp has added none.
    EXPECT_EQ(closes, std::vector<int>({2}));
    EXPECT_TRUE(mdlQuxorDB::puMukDirSet(dir));               // unchanged: no close
    EXPECT_EQ(closes.size(), 1u);

    EXPECT_TRUE(mdlQuxorDB::puMukDosSet("2024muh.wdb"));
    // The year is read from the file name: 2024muh.wdb gives 2024.
    EXPECT_EQ(mdlQuxorDB::puYil_int(), 2024);
    EXPECT_EQ(closes, std::vector<int>({2, 1}));
    mdlQuxorDB::puYilSet(2024);                              // unchanged
    EXPECT_EQ(closes.size(), 2u);
    mdlQuxorDB::puYilSet(2025);
    // The derivation also works the other way: year 2025 rewrites the file name to 2025muh.wdb.
    // That is a change of database, so the hook receives another 1.
    EXPECT_EQ(mdlQuxorDB::puMukDos_str(), "2025muh.wdb");
    EXPECT_EQ(closes, std::vector<int>({2, 1, 1}));
}

TEST_F(ContextTest, UnsafeNamesAreRefusedBeforeAnyPathIsBuilt)
{
    EXPECT_EQ(mdlQuxorDB::puMukDirOf_str(3, "../../etc"), "");
    EXPECT_EQ(mdlQuxorDB::puMukDirOf_str(3, "a/b"), "");
    // The path begins below the data root, but its .. parts are enough to have it refused.
    EXPECT_FALSE(mdlQuxorDB::puMukDirSet(path() + "/_data/_muhasebe/../../x.muh"));
    EXPECT_FALSE(mdlQuxorDB::puMukDosSet("../2024muh.wdb"));
    EXPECT_FALSE(mdlQuxorDB::puMukDosSet("/tmp/2024muh.wdb"));
    // Refused values leave the context as it was, and the hook isn't called.
    EXPECT_EQ(mdlQuxorDB::puMukDir_str(), "");
    EXPECT_EQ(mdlQuxorDB::puMukDos_str(), "");
    EXPECT_TRUE(closes.empty());
}

TEST_F(ContextTest, IncFilesDeleteTouchesOnlyCounterFiles)
{
    const QString dir = mdlQuxorDB::puMukDirOf_str(3, "F1");
    QDir().mkpath(dir);
    for (const char *n : {"2024MUH_YevmiyeAna.inc", "b.inc", "2024muh.wdb", "note.txt"}) {
        QFile f(dir + n);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // puMukIncFilesDelete() takes no argument and works on the current folder, which therefore has
    // to be set first.
    ASSERT_TRUE(mdlQuxorDB::puMukDirSet(dir));
    mdlQuxorDB::puMukIncFilesDelete();
    EXPECT_EQ(QDir(dir).entryList(QDir::Files, QDir::Name), QStringList({"2024muh.wdb", "note.txt"}));
}

TEST_F(ContextTest, VoucherWorkFileNames)
{
    // Keeps the work files inside the test's own temporary directory.
    mdlQuxorDB::setTempRoot(path("tmp"));
    mdlQuxorDB::setSessionNumber(3);
    ASSERT_TRUE(mdlQuxorDB::puMukDirSet(mdlQuxorDB::puMukDirOf_str(3, "ABC Ltd")));
    ASSERT_TRUE(mdlQuxorDB::puMukDosSet("2024muh.wdb"));
    // Made from the folder "ABC Ltd.muh", whose space and dot become underscores, session 3 padded
    // to 03, and the year of the current file.
    EXPECT_EQ(mdlQuxorDB::puMuhFisTmpfilePrefix_str(), "ABC_Ltd_muh_03_2024");
    EXPECT_EQ(mdlQuxorDB::prMuhFisTmpFilename_str(4), path("tmp") + "/quxor/muh/ABC_Ltd_muh_03_2024_Mah");
    // The test hasn't created this folder, so asking for the file name must have done it.
    EXPECT_TRUE(QDir(path("tmp") + "/quxor/muh").exists());
}

}  // namespace
