/*
 * Puts databases through listing, copying, renaming, removal and export by DbFiles, on the engine
 * the suite parameter gives. makeDb() writes a database whose row count and header version tell it
 * apart from the others, the operation under test works on its path, and names() or versionOf()
 * read the result back through a new connection. makeDb() closes its own connection before it
 * returns, so an operation doesn't meet a database still held by the set-up.
 */
#include "BrokerTestSupport.h"

#include "common/data/DbSchema.h"
#include "common/data/broker/DbFiles.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtSql/QSqlQuery>

namespace {

// A taxpayer folder "ABC.muh" with databases and a plain file, on the engine
// of the test.
class DbFilesTest : public BrokerEngineTest
{
protected:
    void SetUp() override
    {
        BrokerEngineTest::SetUp();
        // A skip in the base SetUp returns only from that function, so this one has to notice it
        // and stop by itself.
        if (IsSkipped())
            return;
        folder = root() + "_data/_muhasebe/ABC.muh/";
        QDir().mkpath(folder);
        // The plain file lets the folder rename test check that more than databases moves along.
        QFile f(folder + "mukellef.xml");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<quxor/>");
    }
    // A database with a counter table of `rows` rows and the header version.
    void makeDb(const QString &p, int rows = 2, const QString &version = "01.02.2024")
    {
        // createDb() makes the parent folder, so a path such as folder + "sub.x/2023muh.wdb" needs
        // no preparation.
        qx::DbConnectionPtr cn = createDb(p);
        // A failed ASSERT here ends this helper but not the calling test, which goes on to its own
        // checks.
        ASSERT_TRUE(cn);
        qx::DbStatus st;
        std::vector<qx::DbColumnInfo> cols(2);
        ASSERT_TRUE(qx::parseColumnType("COUNTER", "", &cols[0]));
        cols[0].name = "RowID";
        cols[0].primaryKey = true;
        ASSERT_TRUE(qx::parseColumnType("TXT", "50", &cols[1]));
        cols[1].name = "Adı";
        ASSERT_TRUE(qx::createTable(cn, "Kart", cols, &st)) << st.message.toStdString();
        for (int i = 1; i <= rows; ++i)
            ASSERT_TRUE(cn->exec("INSERT INTO Kart ([Adı]) VALUES (?)", {QString("İğdır %1").arg(i)}, &st))
                << st.message.toStdString();
        // createDb() has already ensured a header; this sets the version a test later looks for in
        // a copy or an export.
        ASSERT_TRUE(mdlDBVersion::writeVersion(cn, version));
        cn->close();
    }
    // Reads the names in counter order, so the result shows the order of insertion as well as the
    // content. It uses EXPECT because ASSERT macros need a function that returns void.
    QStringList names(const qx::DbConnectionPtr &cn)
    {
        QStringList out;
        QSqlQuery q;
        qx::DbStatus st;
        EXPECT_TRUE(cn->exec("SELECT [Adı] FROM Kart ORDER BY RowID", {}, &st, qx::ErrorPolicy::Report, &q));
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    QString folder;
};

TEST_P(DbFilesTest, ListsTheDatabasesOfAFolderByPattern)
{
    makeDb(folder + "2024muh.wdb");
    makeDb(folder + "2025muh.wdb");
    makeDb(folder + "2024muh.wdb.bak");
    makeDb(folder + "sub.x/2023muh.wdb");   // not a direct child
    makeDb(root() + "_data/_muhasebe/ABCD.muh/2022muh.wdb");  // a folder whose name extends this one
    // The pattern has to cover the whole name: 2024muh.wdb.bak is left out here and found by the
    // next pattern, which ends in *.
    EXPECT_EQ(DbFiles::list(folder, {"*####muh.wdb"}), QStringList({"2024muh.wdb", "2025muh.wdb"}));
    // The folder comes without its trailing slash and the pattern in capitals; neither may change
    // what is found.
    EXPECT_EQ(DbFiles::list(folder.chopped(1), {"2024MUH.WDB*"}), QStringList({"2024muh.wdb", "2024muh.wdb.bak"}));
    EXPECT_TRUE(DbFiles::exists(folder + "2025muh.wdb"));
    EXPECT_FALSE(DbFiles::exists(folder + "2026muh.wdb"));
    EXPECT_TRUE(DbFiles::list(root() + "_data/_muhasebe/YOK.muh/").isEmpty());
    // An open database's log and a copy being written are not listed.
    for (const char *side : {"2024muh.wdb-wal", "2024muh.wdb-journal", "2026muh.wdb.part"}) {
        QFile f(folder + side);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // 2026* would fit 2026muh.wdb.part, so leaving that file out has to be the work of the listing
    // and not of the pattern.
    EXPECT_EQ(DbFiles::list(folder, {"2024muh.wdb*", "2026*"}), QStringList({"2024muh.wdb", "2024muh.wdb.bak"}));
    EXPECT_EQ(DbFiles::folders(root() + "_data/_muhasebe/"), QStringList({"ABC.muh", "ABCD.muh"}));
    EXPECT_EQ(DbFiles::folders(folder), QStringList({"sub.x"}));
    EXPECT_TRUE(DbFiles::folderExists(folder + "sub.x"));
    EXPECT_FALSE(DbFiles::folderExists(folder + "sub.y"));
}

TEST_P(DbFilesTest, CopyCarriesRowsHeaderAndCounterAndRefusesAnExistingTarget)
{
    // Three rows and a date other than makeDb()'s default, so that the checks below can't pass on
    // a freshly made database.
    makeDb(folder + "2024muh.wdb", 3, "07.08.2024");
    const QString to = root() + "_data/_muhasebe/NEW.muh/2024muh.wdb";
    ASSERT_TRUE(DbFiles::copy(folder + "2024muh.wdb", to).ok());
    qx::DbConnectionPtr cn = openDb(to);
    ASSERT_TRUE(cn);
    EXPECT_EQ(names(cn), QStringList({"İğdır 1", "İğdır 2", "İğdır 3"}));
    EXPECT_EQ(mdlDBVersion::versionOf(cn), "07.08.2024");
    // The copy's counter goes on after the copied rows.
    qx::DbStatus st;
    // The copied rows hold the ids 1 to 3, so the next one reserved must be 4. A counter that
    // started again would hand out an id already in use.
    EXPECT_EQ(cn->reserveId("Kart", &st), 4) << st.message.toStdString();
    // The target is closed here because a later copy replaces it.
    cn->close();
    EXPECT_FALSE(DbFiles::exists(to + ".part"));

    makeDb(folder + "2025muh.wdb", 1);
    // The same source and target are refused without the overwrite flag and accepted with it,
    // after which the target holds one row in place of three.
    EXPECT_EQ(DbFiles::copy(folder + "2025muh.wdb", to).code, qx::DbFailed);
    ASSERT_TRUE(DbFiles::copy(folder + "2025muh.wdb", to, true).ok());
    cn = openDb(to);
    ASSERT_TRUE(cn);
    EXPECT_EQ(names(cn), QStringList({"İğdır 1"}));
    cn->close();
    EXPECT_EQ(DbFiles::copy(folder + "2030muh.wdb", to, true).code, qx::DbNotFound);
}

TEST_P(DbFilesTest, RenameMovesOneDatabaseAndClosesTheBrokersConnection)
{
    makeDb(folder + "2024muh.wdb");
    // Module kind, folder and file name together tell the broker which database puCn_ado(1) is to
    // open, so all three are set before the call.
    mdlQuxorDB::setModuleKind(3);
    ASSERT_TRUE(mdlQuxorDB::puMukDirSet(folder));
    ASSERT_TRUE(mdlQuxorDB::puMukDosSet("2024muh.wdb"));
    // Keeping the pointer lets the test ask after the rename whether this very connection was
    // closed.
    const qx::DbConnectionPtr held = mdlQuxorDB::puCn_ado(1);
    ASSERT_TRUE(held);
    makeDb(folder + "2023muh.wdb");
    // The target name is taken, so the rename is refused; the source has to survive that for the
    // next rename to succeed.
    EXPECT_EQ(DbFiles::rename(folder + "2024muh.wdb", folder + "2023muh.wdb").code, qx::DbFailed);
    ASSERT_TRUE(DbFiles::rename(folder + "2024muh.wdb", folder + "2026muh.wdb").ok());
    EXPECT_FALSE(held->isOpen());
    EXPECT_FALSE(DbFiles::exists(folder + "2024muh.wdb"));
    qx::DbConnectionPtr cn = openDb(folder + "2026muh.wdb");
    ASSERT_TRUE(cn);
    EXPECT_EQ(names(cn).size(), 2);
    cn->close();
    // The old name is free again, for a database of its own.
    makeDb(folder + "2024muh.wdb", 1);
    cn = openDb(folder + "2026muh.wdb");
    ASSERT_TRUE(cn);
    // Still two rows: the new one-row database under the old name has nothing to do with the
    // renamed one.
    EXPECT_EQ(names(cn).size(), 2);
}

TEST_P(DbFilesTest, FolderRenameMovesEveryDatabaseAndFileUnderIt)
{
    makeDb(folder + "2024muh.wdb");
    makeDb(folder + "2025muh.wdb", 1);
    makeDb(folder + "sub.x/2023muh.wdb", 3);
    const QString hidden = root() + "_data/_muhasebe/ABC.mux/";
    ASSERT_TRUE(DbFiles::renameFolder(folder, hidden).ok());
    EXPECT_FALSE(DbFiles::folderExists(folder));
    EXPECT_TRUE(DbFiles::list(folder).isEmpty());
    EXPECT_EQ(DbFiles::list(hidden, {"*.wdb"}), QStringList({"2024muh.wdb", "2025muh.wdb"}));
    EXPECT_TRUE(QFileInfo::exists(hidden + "mukellef.xml"));
    qx::DbConnectionPtr cn = openDb(hidden + "sub.x/2023muh.wdb");
    ASSERT_TRUE(cn);
    // The three databases have 2, 1 and 3 rows, so this count identifies the nested one.
    EXPECT_EQ(names(cn).size(), 3);
    cn->close();
    // Back again; a taken name is refused and nothing moves.
    QDir().mkpath(root() + "_data/_muhasebe/TAKEN.muh");
    EXPECT_EQ(DbFiles::renameFolder(hidden, root() + "_data/_muhasebe/TAKEN.muh").code, qx::DbFailed);
    EXPECT_TRUE(DbFiles::exists(hidden + "2024muh.wdb"));
    ASSERT_TRUE(DbFiles::renameFolder(hidden, folder).ok());
    EXPECT_EQ(DbFiles::list(folder, {"*.wdb"}), QStringList({"2024muh.wdb", "2025muh.wdb"}));
    // Two things are wrong by now, a source that is gone and a target that exists, and the missing
    // source is what must be reported.
    EXPECT_EQ(DbFiles::renameFolder(hidden, folder).code, qx::DbNotFound);
}

TEST_P(DbFilesTest, RemoveAndRemoveFolder)
{
    makeDb(folder + "2024muh.wdb");
    makeDb(folder + "2025muh.wdb");
    ASSERT_TRUE(DbFiles::remove(folder + "2024muh.wdb").ok());
    EXPECT_FALSE(DbFiles::exists(folder + "2024muh.wdb"));
    EXPECT_TRUE(DbFiles::remove(folder + "2024muh.wdb").ok());  // already gone
    // 2025muh.wdb and mukellef.xml are still inside, so this removes a folder that isn't empty.
    ASSERT_TRUE(DbFiles::removeFolder(folder).ok());
    EXPECT_FALSE(DbFiles::exists(folder + "2025muh.wdb"));
    EXPECT_FALSE(DbFiles::folderExists(folder));
}

TEST_P(DbFilesTest, ExportWritesASqliteFileWithTheRowsAndHeader)
{
    makeDb(folder + "2024muh.wdb", 3, "05.06.2024");
    const QString backup = path("backup/2024muh.wdb");
    ASSERT_TRUE(DbFiles::exportSqlite(folder + "2024muh.wdb", backup).ok());
    EXPECT_FALSE(QFileInfo::exists(backup + ".part"));
    qx::DbStatus st;
    // Opened as SQLite whatever engine the test runs on, since the export has that format even
    // when its source has another.
    qx::DbConnectionPtr cn = qx::DbConnection::open(backup, qx::DbEngine::Sqlite, &st);
    ASSERT_TRUE(cn) << st.message.toStdString();
    EXPECT_EQ(names(cn), QStringList({"İğdır 1", "İğdır 2", "İğdır 3"}));
    EXPECT_EQ(mdlDBVersion::versionOf(cn), "05.06.2024");
    const qx::DbTableInfo *info = cn->tableInfo("Kart");
    ASSERT_TRUE(info);
    // Column 1 is the text column; its declared type and length, TXT and 50 in makeDb(), have to
    // come through the export along with the rows.
    EXPECT_EQ(info->columns.at(1).logicalType, "TXT");
    EXPECT_EQ(info->columns.at(1).size, 50);
    cn->close();
    // A second export replaces the first.
    makeDb(folder + "2025muh.wdb", 1);
    ASSERT_TRUE(DbFiles::exportSqlite(folder + "2025muh.wdb", backup).ok());
    cn = qx::DbConnection::open(backup, qx::DbEngine::Sqlite, &st);
    ASSERT_TRUE(cn);
    // One row and not four: the second export takes the place of the three rows of the first
    // instead of adding to them.
    EXPECT_EQ(names(cn).size(), 1);
    EXPECT_EQ(DbFiles::exportSqlite(folder + "2030muh.wdb", backup).code, qx::DbNotFound);
}

// A TEST_P body runs only for a suite that is instantiated, so the tests above depend on this
// line.
QUXOR_ENGINE_SUITE(DbFilesTest);

}  // namespace
