// Database identity, many files in one statement, rows added and visited
// again, and the optimistic refusal when another session changed a row.
#include "DataFixture.h"

using namespace datatest;
using namespace mdlDatabaseAdo;

// Runs the data layer against real databases: how a path becomes a database key, how rows added
// through a record set read back, what a refused insert does to its transaction, and how one
// connection reads tables of many files. Tests on this fixture take a connection from fresh() and,
// where a second session is needed, another from reopen(). The key test and SqliteSizesTest work
// on settings kept statically in DbConnection, so both put those back when they end.
class PathsAndSessionsTest : public DataTest
{
};

TEST(DatabaseKey, RelativeToTheDataRootCaseFoldedWithSlashes)
{
    // The root is given with a trailing slash and in mixed case; the keys below start right after
    // it, without a leading slash.
    qx::DbConnection::setDataRoot(QStringLiteral("/srv/Ofis/"));
    struct K
    {
        const char *path;
        const char *key;
    };
    // Inside the root a key is the lower-case path relative to it, with backslashes turned and dot
    // segments resolved: "_data/./_muhasebe/../ortaktnm.wdb" gives "_data/ortaktnm.wdb". Ofis2
    // shares the letters of the root but is another folder, so a plain prefix match would give it
    // a wrong key.
    const K cases[] = {
        {"/srv/Ofis/_data/ortak.wdb", "_data/ortak.wdb"},
        {"/srv/ofis/_DATA/Ortak.WDB", "_data/ortak.wdb"},
        {"\\srv\\Ofis\\_data\\_muhasebe\\ABC Ltd.muh\\2024muh.wdb", "_data/_muhasebe/abc ltd.muh/2024muh.wdb"},
        {"/srv/Ofis/_data/./_muhasebe/../ortaktnm.wdb", "_data/ortaktnm.wdb"},
        {"/srv/Ofis/_data/_muhasebe/_muhkaynak/muh_tmp.wdb", "_data/_muhasebe/_muhkaynak/muh_tmp.wdb"},
        // Outside the root: the temp folder of this computer, never another's.
        {"/tmp/wq1.wdb", "//muhasebe-2/tmp/wq1.wdb"},
        {"/tmp/quxor/muh/ABC00_2024_Mah", "//muhasebe-2/tmp/quxor/muh/abc00_2024_mah"},
        {"/srv/Ofis2/_data/ortak.wdb", "//muhasebe-2/srv/ofis2/_data/ortak.wdb"},
    };
    // The name has to be set before the loop, because keys outside the root begin with it, in
    // lower case.
    qx::DbConnection::setMachineName(QStringLiteral("MUHASEBE-2"));
    for (const K &c : cases)
        EXPECT_EQ(qx::DbConnection::databaseKey(QString::fromUtf8(c.path)), QString::fromUtf8(c.key)) << c.path;
    qx::DbConnection::setMachineName(QStringLiteral("muhasebe-3"));
    EXPECT_NE(qx::DbConnection::databaseKey(QStringLiteral("/tmp/wq1.wdb")), QStringLiteral("//muhasebe-2/tmp/wq1.wdb"));
    // A key under the data root holds no machine name, so two computers sharing the folder arrive
    // at the same key, while their temp files stay apart.
    EXPECT_EQ(qx::DbConnection::databaseKey(QStringLiteral("/srv/Ofis/_data/ortak.wdb")), QStringLiteral("_data/ortak.wdb"));
    qx::DbConnection::setMachineName(QString());
    qx::DbConnection::setDataRoot(QString());
}

TEST_P(PathsAndSessionsTest, AddedRowsReadBackWhenVisited)
{
    DbConnectionPtr cn = fresh();
    ASSERT_TRUE(DBCreateTable(cn, QStringLiteral("T"), QStringLiteral("Id,COUNTER|Ad,TXT,10|Tutar,DBL")));
    // WHERE FALSE opens the table's columns without its rows, so the five rows counted later can
    // only come from addNew.
    RecordSetPtr rs = DBRSOpen(QStringLiteral("SELECT * FROM T WHERE FALSE"), cn, 1, 3);
    ASSERT_TRUE(rs);
    for (int i = 1; i <= 5; ++i) {
        ASSERT_TRUE(rs->addNew());
        // The third text holds a quote and a backslash, which would break or change if the value
        // reached the statement unescaped.
        ASSERT_TRUE(rs->setValue(QStringLiteral("Ad"), i == 3 ? QStringLiteral("a'3\\") : QStringLiteral("ad%1").arg(i)));
        ASSERT_TRUE(rs->setValue(QStringLiteral("Tutar"), i * 1.5));
        ASSERT_TRUE(rs->update());
        // After update the record set stands on the new row and already knows its counter, without
        // a requery.
        EXPECT_EQ(rs->value(QStringLiteral("Id")).toInt(), i);
    }
    EXPECT_EQ(rs->recordCount(), 5);
    QStringList seen;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        seen << rs->value(QStringLiteral("Ad")).toString() + QLatin1Char('=') + cellText(rs->value(QStringLiteral("Tutar")));
    EXPECT_EQ(seen.join(QLatin1Char(' ')), QStringLiteral("ad1=1.5 ad2=3 a'3\\=4.5 ad4=6 ad5=7.5"));
    // an added row can be edited and deleted like a read one
    ASSERT_TRUE(rs->setAbsolutePosition(2));
    // Positions count from 1, so this edits ad2; the delete further down takes position 4, which
    // is ad4.
    ASSERT_TRUE(rs->setValue(QStringLiteral("Ad"), QStringLiteral("iki")));
    ASSERT_TRUE(rs->update());
    ASSERT_TRUE(rs->setAbsolutePosition(4));
    ASSERT_TRUE(rs->deleteCurrent());
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT Ad FROM T ORDER BY Id")), QStringLiteral("ad1;iki;a'3\\;ad5"));
}

TEST_P(PathsAndSessionsTest, RefusedInsertInsideATransactionStaysInside)
{
    DbConnectionPtr cn = fresh();
    ASSERT_EQ(DBCreateTableDef(cn, QStringLiteral("Kod"), {{QStringLiteral("Kod"), QStringLiteral("TXT(5)"), QStringLiteral("PRIMARY KEY")}}), 0);
    RecordSetPtr rs = DBRSOpen(QStringLiteral("Kod"), cn, 1, 3);
    ASSERT_TRUE(cn->begin());
    ASSERT_TRUE(rs->addNew() && rs->setValue(0, QStringLiteral("A")) && rs->update());
    // This row collides with 'A' although its letter is lower case, because the primary key
    // compares text without regard to case.
    ASSERT_TRUE(rs->addNew() && rs->setValue(0, QStringLiteral("a")));
    DbStatus st;
    EXPECT_FALSE(rs->update(&st));  // the same key by the Turkish rule
    EXPECT_FALSE(st.ok());
    // Drops the refused row, which would otherwise still be pending when the next addNew comes.
    rs->cancelUpdate();
    // the transaction is still usable, and the caller decides
    ASSERT_TRUE(rs->addNew() && rs->setValue(0, QStringLiteral("B")) && rs->update(&st)) << st.message.toStdString();
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT Kod FROM Kod ORDER BY Kod")), QStringLiteral("A;B"));
    // The failure happened on this level and no rollback followed, so commit refuses and even the
    // good rows A and B are gone, which the count of 0 shows. In RowVersionTest the failing write
    // sits in an inner level that is rolled back, and there the outer commit succeeds.
    EXPECT_FALSE(cn->commit(&st));  // a failed statement is never committed silently
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT COUNT(*) FROM Kod")), QStringLiteral("0"));
}

TEST_P(PathsAndSessionsTest, ManyFilesInStatementsOfOneConnection)
{
    DbConnectionPtr main = fresh();
    ASSERT_TRUE(DBCreateTable(main, QStringLiteral("Toplam"), QStringLiteral("N,LNG")));
    // SQLite attaches ten files by default, so the last rounds need places that earlier files
    // held.
    for (int i = 1; i <= 12; ++i) {
        DbConnectionPtr other = fresh(QStringLiteral("yil%1.wdb").arg(i));
        ASSERT_TRUE(DBCreateTable(other, QStringLiteral("Satır"), QStringLiteral("N,LNG")));
        run(other, QStringLiteral("INSERT INTO [Satır] VALUES (%1)").arg(i));
        // more files than SQLite attaches at once: the least recently used are let go
        run(main, QStringLiteral("INSERT INTO Toplam SELECT N FROM ") + DBExtTableRef(other, QStringLiteral("Satır")));
    }
    // 1 + 2 + ... + 12 = 78; with the count of 12 this shows that no file was skipped or read
    // twice.
    EXPECT_EQ(rows(main, QStringLiteral("SELECT SUM(N), COUNT(*) FROM Toplam")), QStringLiteral("78|12"));
}

TEST_P(PathsAndSessionsTest, RowChangedByAnotherSessionIsRefused)
{
    if (!pg())
        GTEST_SKIP() << "one user per SQLite file";
    DbConnectionPtr a = fresh();
    ASSERT_TRUE(DBCreateTable(a, QStringLiteral("Kart"), QStringLiteral("Kod,TXT,5|Ad,TXT,20")));
    run(a, QStringLiteral("INSERT INTO Kart VALUES ('K1', 'ilk')"));
    DbConnectionPtr b = reopen();
    // The row has to be read before b changes it, otherwise the record set would hold the new
    // version and there would be nothing to refuse.
    RecordSetPtr mine = DBRSOpen(QStringLiteral("SELECT * FROM Kart"), a, 1, 3);
    ASSERT_TRUE(mine);
    run(b, QStringLiteral("UPDATE Kart SET Ad = 'başkası' WHERE Kod = 'K1'"));
    ASSERT_TRUE(mine->setValue(QStringLiteral("Ad"), QStringLiteral("ben")));
    DbStatus st;
    EXPECT_FALSE(mine->update(&st));
    EXPECT_EQ(st.code, qx::DbRowChanged) << st.message.toStdString();
    EXPECT_EQ(rows(a, QStringLiteral("SELECT Ad FROM Kart")), QStringLiteral("başkası"));
    // after a fresh read the edit goes through
    mine->cancelUpdate();
    // requery takes in the row as b left it, so the next update is compared with the current
    // version and passes.
    ASSERT_TRUE(mine->requery());
    ASSERT_TRUE(mine->setValue(QStringLiteral("Ad"), QStringLiteral("ben")));
    EXPECT_TRUE(mine->update(&st)) << st.message.toStdString();
}

QUXOR_ENGINE_SUITE(PathsAndSessionsTest);

// Data files open with the page cache and memory map of the settings, and
// a cache of 0 leaves SQLite's own.
class SqliteSizesTest : public quxor::testing::TempDirTest
{
protected:
    // The sizes are static and would carry over into later tests of the process; TearDown also
    // runs when an ASSERT ended the test early.
    void TearDown() override
    {
        qx::DbConnection::setSqliteCacheKb(kCacheKb);
        qx::DbConnection::setSqliteMmapBytes(kMmap);
    }
    // Both members are filled while the fixture object is built, before the test body changes the
    // settings.
    const int kCacheKb = qx::DbConnection::sqliteCacheKb();
    const qint64 kMmap = qx::DbConnection::sqliteMmapBytes();
};

TEST_F(SqliteSizesTest, FilesOpenWithThePageCacheAndMapOfTheSettings)
{
    auto pragma = [](const qx::DbConnectionPtr &cn, const char *name) {
        qx::DbRows r;
        qx::DbStatus st;
        EXPECT_TRUE(cn->execRows(QStringLiteral("PRAGMA %1").arg(QLatin1String(name)), {}, &r, &st))
            << st.message.toStdString();
        return r.rows.empty() ? qint64(-1) : r.rows.front().value(0).toLongLong();
    };
    EXPECT_GT(kCacheKb, 2000);  // above SQLite's own 2 MB
    EXPECT_GT(kMmap, 0);
    const QString file = path(QStringLiteral("2024muh.wdb"));
    {
        auto cn = qx::DbConnection::create(file, qx::DbEngine::Sqlite);
        ASSERT_TRUE(cn);
        // SQLite takes a negative cache_size as KiB and a positive one as pages, hence the sign.
        EXPECT_EQ(pragma(cn, "cache_size"), -kCacheKb);
        EXPECT_EQ(pragma(cn, "mmap_size"), kMmap);
        cn->close();
    }
    qx::DbConnection::setSqliteCacheKb(0);
    qx::DbConnection::setSqliteMmapBytes(64 << 20);
    auto cn = qx::DbConnection::open(file, qx::DbEngine::Sqlite);
    ASSERT_TRUE(cn);
    // -2000 is SQLite's default; a setting of 0 leaves it as it is and does not ask for an empty
    // cache.
    EXPECT_EQ(pragma(cn, "cache_size"), -2000);
    EXPECT_EQ(pragma(cn, "mmap_size"), 64 << 20);
    cn->close();

    // Only year files are mapped; common files and work databases read through the cache.
    const struct
    {
        const char *name;
        // Mapped names have four digits, then letters, then .wdb in either case. An underscore
        // after the year, letters in place of the digits or another extension turn the map off.
        bool mapped;
    } files[] = {{"2023vergioto.wdb", true}, {"2025PRS.WDB", true}, {"2024carioto.wdb", true},
                 {"ortak.wdb", false},       {"muh_tmp.wdb", false}, {"xxxxcarioto.wdb", false},
                 {"tablolar.wdb", false},    {"2024muh.tmp", false}, {"2024_muh.wdb", false}};
    for (const auto &f : files) {
        auto other = qx::DbConnection::create(path(QString::fromLatin1(f.name)), qx::DbEngine::Sqlite);
        ASSERT_TRUE(other) << f.name;
        EXPECT_EQ(pragma(other, "mmap_size"), f.mapped ? 64 << 20 : 0) << f.name;
        other->close();
    }
}
