/*
 * Exercises the database broker on data roots built afresh for the tests, from opening each kind
 * of connection to closing, remaking and refusing files. The fixtures share a base that supplies
 * the root and the engine under test, and most checks go through the process-wide path context, so
 * a taxpayer and year must be chosen before the kinds that depend on them are requested. Suites
 * that look at bytes on disk run on SQLite alone. Message texts are captured by a scripted object,
 * which lets a test count them.
 */
#include "BrokerTestSupport.h"

#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"

#include "testing/fixtures/DataRootBuilder.h"

#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

namespace {

using quxor::testing::DataRootBuilder;

// Gives each test a root with two taxpayers, one of them with two years, so that a change of year
// and a change of taxpayer can be told apart.
class BrokerTest : public BrokerEngineTest
{
protected:
    void SetUp() override
    {
        BrokerEngineTest::SetUp();
        // A skip inside the base SetUp returns only from that function, so it has to be checked
        // here before anything is built.
        if (IsSkipped())
            return;
        QString err;
        ASSERT_TRUE(DataRootBuilder::build(root(), {{3, "ABC", 2024}, {3, "ABC", 2025}, {3, "XYZ", 2024}}, &err))
            << err.toStdString();
        // puYilSet takes its file suffix from the module kind; with 3, year 2025 becomes
        // "2025muh.wdb".
        mdlQuxorDB::setModuleKind(3);
    }
    // Goes the way a module does: folder first, then year file. "ABC" becomes
    // <root>_data/_muhasebe/ABC.muh/. A failed ASSERT leaves only this helper, and the calling
    // test runs on.
    void choose(const char *folder, const char *yearFile)
    {
        ASSERT_TRUE(mdlQuxorDB::puMukDirSet(mdlQuxorDB::puMukDirOf_str(3, folder)));
        ASSERT_TRUE(mdlQuxorDB::puMukDosSet(yearFile));
    }
};

TEST_P(BrokerTest, OpensEachKindLazilyAndReturnsTheCachedConnection)
{
    choose("ABC", "2024muh.wdb");
    QStringList seen;
    mdlQuxorDB::setYearOpenedHandler([&](const QString &p, const QString &v) { seen << p << v; });
    struct Kind { int kind; QString path; };
    const QString dir = mdlQuxorDB::puMukDir_str();
    // Kinds 1, 4 and 6 lie in the taxpayer folder, 2 and 3 in the common data folder. Each path is
    // compared in absolute form, so a difference in spelling does not matter.
    const QList<Kind> kinds = {{1, dir + "2024muh.wdb"},
                               {2, root() + "_data/ortak.wdb"},
                               {3, root() + "_data/ortaktnm.wdb"},
                               {4, dir + "demirbas.wdb"},
                               {6, dir + "tablolar.wdb"}};
    for (const Kind &k : kinds) {
        const qx::DbConnectionPtr a = mdlQuxorDB::puCn_ado(k.kind);
        ASSERT_TRUE(a) << k.kind;
        EXPECT_EQ(QFileInfo(a->path()).absoluteFilePath(), QFileInfo(k.path).absoluteFilePath()) << k.kind;
        // The same pointer on a second request proves that the connection was cached and not
        // opened twice.
        EXPECT_EQ(mdlQuxorDB::puCn_ado(k.kind), a) << k.kind;
    }
    // Each handler call adds two strings, so a size of 2 means one call in all, although five
    // kinds were requested twice each.
    EXPECT_EQ(seen.size(), 2);
    EXPECT_EQ(seen.value(1), mdlDBVersion::versionOf(mdlQuxorDB::puCn_ado(2)));
    // The per-taxpayer file was copied from the template and holds its tables.
    EXPECT_TRUE(mdlQuxorDB::puCn_ado(4)->tableExists("GNL_Aciklama"));
    // Statements: the working year and the one before, seeded from the template rows.
    const qx::DbConnectionPtr st = mdlQuxorDB::puCn_ado(6);
    // The chosen year is 2024, so the tables for 2023 and 2024 must both be there.
    for (const char *t : {"2023_GelirTablosu", "2024_GelirTablosu", "2023_Bilanco", "2024_Bilanco"})
        EXPECT_TRUE(st->tableExists(t)) << t;
    const qx::DbConnectionPtr common = mdlQuxorDB::puCn_ado(2);
    EXPECT_GT(count(common, "SELECT COUNT(*) FROM \"MUH_Bilanco_Sablon\""), 200);
    // Comparing with the template's own row count keeps the test valid when rows are added to the
    // template.
    EXPECT_EQ(count(st, "SELECT COUNT(*) FROM \"2024_Bilanco\" WHERE \"fld_00_enflasyonæ\" = 0"),
              count(common, "SELECT COUNT(*) FROM \"MUH_Bilanco_Sablon\""));
    EXPECT_EQ(count(st, "SELECT COUNT(*) FROM \"2023_GelirTablosu\""),
              count(common, "SELECT COUNT(*) FROM \"MUH_GlrTablo_Sablon\""));
    // The tax-provision line the provisional-tax read writes is one of them.
    EXPECT_EQ(count(st, "SELECT COUNT(*) FROM \"2024_GelirTablosu\" WHERE \"XMLKod\" = '5051'"), 1);
    // Numbers that stand for no kind give a null connection, not a failure.
    EXPECT_FALSE(mdlQuxorDB::puCn_ado(99));
    EXPECT_FALSE(mdlQuxorDB::puCn_ado(0));
}

TEST_P(BrokerTest, YearAndTaxpayerChangesCloseTheTaxpayerKinds)
{
    choose("ABC", "2024muh.wdb");
    // The test keeps its own pointers, so it can see that the connections themselves were closed
    // and not merely dropped from the cache.
    const qx::DbConnectionPtr y2024 = mdlQuxorDB::puCn_ado(1);
    const qx::DbConnectionPtr assets = mdlQuxorDB::puCn_ado(4);
    const qx::DbConnectionPtr common = mdlQuxorDB::puCn_ado(2);
    ASSERT_TRUE(y2024 && assets && common);

    // Only the year changes, so the year file must close while the taxpayer's other file and the
    // common one stay open.
    mdlQuxorDB::puYilSet(2025);
    EXPECT_FALSE(y2024->isOpen());
    EXPECT_TRUE(assets->isOpen());                 // same taxpayer
    EXPECT_TRUE(common->isOpen());
    const qx::DbConnectionPtr y2025 = mdlQuxorDB::puCn_ado(1);
    ASSERT_TRUE(y2025);
    EXPECT_TRUE(y2025->path().endsWith("2025muh.wdb"));

    // The year file name now goes from "2025muh.wdb" back to "2024muh.wdb" and the folder changes
    // too, so both setters report a change.
    choose("XYZ", "2024muh.wdb");
    EXPECT_FALSE(y2025->isOpen());
    EXPECT_FALSE(assets->isOpen());
    EXPECT_TRUE(common->isOpen());
    EXPECT_TRUE(mdlQuxorDB::puCn_ado(1)->path().contains("XYZ.muh"));

    // Kind 0 closes the common database as well, which the changes of year and taxpayer left open.
    mdlQuxorDB::APP_DBClose(0);
    EXPECT_FALSE(common->isOpen());
    EXPECT_TRUE(mdlQuxorDB::puCNclosed_bln(common));
    // A null pointer counts as closed, so callers need no separate null check.
    EXPECT_TRUE(mdlQuxorDB::puCNclosed_bln(nullptr));
    // A closed connection is opened again on the next request.
    EXPECT_TRUE(mdlQuxorDB::puCn_ado(2)->isOpen());
}

// A lock file is opened afresh on every call; a server session, which sees
// other sessions' commits as they happen, is kept.
TEST_P(BrokerTest, LockDatabaseIsMadeWhenMissingAndOpenedAfreshAsAFile)
{
    // The builder has already made a lock database; removing it forces the first request to create
    // one.
    ASSERT_TRUE(qx::DbConnection::remove(mdlQuxorDB::puLockFile_str(), GetParam()));
    const qx::DbConnectionPtr a = mdlQuxorDB::puCn_ado(5);
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->tableExists("PRM_Lock"));
    const qx::DbConnectionPtr b = mdlQuxorDB::puCn_ado(5);
    ASSERT_TRUE(b);
    // Compares two truth values: on Postgres both requests must give the same connection, on any
    // other engine they must differ.
    EXPECT_EQ(a == b, GetParam() == qx::DbEngine::Postgres);
    // On Postgres this closes the very session the broker keeps, so the next request must notice
    // that and give an open one.
    b->close();
    const qx::DbConnectionPtr c = mdlQuxorDB::puCn_ado(5);
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->isOpen()) << "a closed session is not handed out again";
    EXPECT_TRUE(c->tableExists("PRM_Lock"));
}

// The statements and lock databases appear under their names only whole: a
// stray temporary of a killed making is removed, and an empty statements
// file left by an older version is made again instead of being kept.
TEST_P(BrokerTest, ADatabaseTheBrokerMakesAppearsOnlyWhole)
{
    choose("ABC", "2024muh.wdb");
    for (const int kind : {6, 5}) {
        SCOPED_TRACE(kind);
        const QString path = kind == 6 ? mdlQuxorDB::puTablolarFile_str() : mdlQuxorDB::puLockFile_str();
        // The broker's own connection has to go first, so that the database is not in use when it
        // is removed.
        mdlQuxorDB::APP_DBClose(kind);
        if (qx::DbConnection::exists(path, GetParam()))
            ASSERT_TRUE(qx::DbConnection::remove(path, GetParam()));
        // This must match the temporary name the broker itself uses while making a database, or
        // the stray would not stand in its way.
        const QString tmp = path + QStringLiteral(".yapiliyor");
        qx::DbConnectionPtr stray = qx::DbConnection::create(tmp, GetParam());
        ASSERT_TRUE(stray);
        stray->close();
        // Opening for writing leaves a file of zero bytes under the final name. It exists, so a
        // check for existence alone would wrongly keep it.
        if (kind == 6 && GetParam() == qx::DbEngine::Sqlite) {
            QFile empty(path);
            ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
        }
        const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(kind);
        ASSERT_TRUE(cn);
        // A version and the expected table together show that the making ran to its end.
        EXPECT_FALSE(mdlDBVersion::versionOf(cn).isEmpty());
        EXPECT_TRUE(cn->tableExists(kind == 6 ? QStringLiteral("2024_Bilanco") : QStringLiteral("PRM_Lock")));
        EXPECT_FALSE(qx::DbConnection::exists(tmp, GetParam()));
    }
}

TEST_P(BrokerTest, NoYearChosenGivesNothing)
{
    // No choose() call comes before this, so the year file and the statements have no path to
    // open.
    EXPECT_FALSE(mdlQuxorDB::puCn_ado(1));
    EXPECT_FALSE(mdlQuxorDB::puCn_ado(6));
    qx::ScriptedMessages msgs;
    // Here the folder is passed in and does not exist. Unlike the two requests above, this one is
    // checked for its message, which must appear exactly once.
    EXPECT_FALSE(mdlQuxorDB::puDemirbas_ado(root() + "_data/_muhasebe/YOK.muh", 3));
    ASSERT_EQ(msgs.count(), 1);
    EXPECT_TRUE(msgs.lastText().endsWith("' dosya yolunu kontrol edin.")) << msgs.lastText().toStdString();
}

TEST_P(BrokerTest, VoucherWorkFilesComeFromTheTemplateAndGoOnClose)
{
    choose("ABC", "2024muh.wdb");
    qx::DbConnectionPtr w = mdlQuxorDB::puMuhFisTmp_ado(4);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->tableExists("MUH_SihirbazHesap"));
    EXPECT_TRUE(w->tableExists("MUH_YevmiyeDetay"));
    // The path is copied now because closing the work file also clears the pointer.
    const QString p = w->path();
    // The name is the folder "ABC.muh" with its dot replaced, the session number 00, the year and
    // the suffix of kind 4.
    EXPECT_TRUE(p.endsWith("ABC_muh_00_2024_Mah"));
    mdlQuxorDB::puMuhFisTmpClose_obj(w);
    EXPECT_FALSE(w);
    EXPECT_FALSE(qx::DbConnection::exists(p, GetParam()));
}

QUXOR_ENGINE_SUITE(BrokerTest);

// The version read at start: the header alone, kept while a file is unchanged.
class VersionReadTest : public BrokerEngineTest {};

TEST_P(VersionReadTest, VersionComesFromTheHeaderAndIsKeptWhileTheFileIsUnchanged)
{
    const QString p = root() + "_data/2024muh.wdb", bare = root() + "_data/2025muh.wdb";
    {
        const qx::DbConnectionPtr cn = createDb(p);
        ASSERT_TRUE(cn);
        ASSERT_TRUE(mdlDBVersion::writeVersion(cn, "01.02.2024"));
        cn->close();
        // Created without writing a version, so this file is a valid database that has no header
        // to read.
        const qx::DbConnectionPtr b = qx::DbConnection::create(bare, GetParam());
        ASSERT_TRUE(b);
        b->close();
    }
    EXPECT_EQ(mdlDBVersion::puDbVersion_str(p), "01.02.2024");
    EXPECT_EQ(mdlDBVersion::puDbVersion_str(bare), "00.00.0000");  // no header
    EXPECT_EQ(mdlDBVersion::puDbVersion_str(root() + "_data/yok.wdb"), "00.00.0000");
    // A version written later is read again.
    auto write = [&](const char *v) {
        const qx::DbConnectionPtr cn = openDb(p);
        ASSERT_TRUE(cn);
        ASSERT_TRUE(mdlDBVersion::writeVersion(cn, v));
        cn->close();
    };
    write("02.03.2025");
    EXPECT_EQ(mdlDBVersion::puDbVersion_str(p), "02.03.2025");
    // What follows depends on file size and change time, which a server database does not have.
    if (GetParam() != qx::DbEngine::Sqlite)
        return;
    // A file of the same size and change time is not opened again: a write
    // whose time is set back shows the kept version until the time moves.
    const QFileInfo before(p);
    // Taken before the write, so that the old time can be put back afterwards.
    const QDateTime stamp = before.lastModified();
    write("03.04.2026");
    QFile f(p);
    // The sizes must be equal, or the size alone would cause a new read and the next check would
    // prove nothing.
    ASSERT_EQ(QFileInfo(p).size(), before.size());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(stamp, QFileDevice::FileModificationTime));
    f.close();
    // The file now holds 03.04.2026, so the older answer can only come from the kept version.
    EXPECT_EQ(mdlDBVersion::puDbVersion_str(p), "02.03.2025");
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Five seconds later is enough to make the kept entry stale, and the file is read again.
    ASSERT_TRUE(f.setFileTime(stamp.addSecs(5), QFileDevice::FileModificationTime));
    f.close();
    EXPECT_EQ(mdlDBVersion::puDbVersion_str(p), "03.04.2026");
    // Kept versions go to a file and come back for files not read yet.
    const QString kept = path("surumler.txt");
    ASSERT_TRUE(mdlDBVersion::saveVersionCache(kept));
    QFile k(kept);
    ASSERT_TRUE(k.open(QIODevice::ReadOnly));
    EXPECT_TRUE(k.readAll().contains("03.04.2026\t" + QFile::encodeName(p)));
    k.close();
    // This file has not been asked for its version yet, so nothing kept in memory can hide the
    // entry loaded below.
    const QString other = root() + "_data/2026muh.wdb";
    {
        const qx::DbConnectionPtr cn = createDb(other);
        ASSERT_TRUE(cn);
        ASSERT_TRUE(mdlDBVersion::writeVersion(cn, "01.01.2026"));
        cn->close();
    }
    const QFileInfo fi(other);
    // The line holds size and change time in milliseconds, then version and path, parted by tabs.
    // Its version differs on purpose from the 01.01.2026 in the file, so the answer shows which
    // source was used.
    const QString line = QStringLiteral("%1:%2\t09.09.2099\t%3\n").arg(fi.size()).arg(fi.lastModified().toMSecsSinceEpoch()).arg(other);
    ASSERT_FALSE(writeFile("eski.txt", line.toUtf8()).isEmpty());
    mdlDBVersion::loadVersionCache(path("eski.txt"));
    EXPECT_EQ(mdlDBVersion::puDbVersion_str(other), "09.09.2099");
}

QUXOR_ENGINE_SUITE(VersionReadTest);

// Files on disk only: the server keeps no files.
class BrokenFileTest : public BrokerEngineTest {};

TEST_P(BrokenFileTest, GarbageFilesGiveTheMessageAndStayByteIdentical)
{
    QString err;
    ASSERT_TRUE(DataRootBuilder::build(root(), {{3, "ABC", 2024}}, &err)) << err.toStdString();
    mdlQuxorDB::setModuleKind(3);
    const QString dir = mdlQuxorDB::puMukDirOf_str(3, "ABC");
    QByteArray garbage(8192, '\0');
    // A fixed pattern that starts 7, 138, 18, so it does not begin like a SQLite file and can be
    // compared byte for byte later.
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 131 + 7) % 251);
    struct Broken { int kind; QString path; };
    const QList<Broken> files = {{1, dir + "2024muh.wdb"},
                                 {4, dir + "demirbas.wdb"},
                                 {6, dir + "tablolar.wdb"},
                                 {3, root() + "_data/ortaktnm.wdb"},
                                 {5, root() + "_data/lockchck.wdb"},
                                 {9, root() + "_data/_personel/prsortak.wdb"}};
    // The files are overwritten before any of them is requested, so no connection opened earlier
    // can answer from the cache.
    for (const Broken &b : files) {
        QFile f(b.path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(garbage);
    }
    ASSERT_TRUE(mdlQuxorDB::puMukDirSet(dir));
    ASSERT_TRUE(mdlQuxorDB::puMukDosSet("2024muh.wdb"));

    qx::ScriptedMessages msgs;
    for (const Broken &b : files) {
        // Cleared for each file, so the count of 1 below means one message per request.
        msgs.clear();
        EXPECT_FALSE(mdlQuxorDB::puCn_ado(b.kind)) << b.kind;
        ASSERT_EQ(msgs.count(), 1) << b.kind;
        EXPECT_EQ(msgs.lastText(), mdlQuxorDB::brokenFileMessage(b.path));
        EXPECT_TRUE(msgs.lastText().endsWith("' dosyası bozuk!...")) << msgs.lastText().toStdString();
    }
    msgs.clear();
    // The repair reports the broken file through its return value and shows no message.
    EXPECT_EQ(mdlQuxorDB::puCnMukRepair(3, dir + "2024muh.wdb"), 2);
    EXPECT_EQ(msgs.count(), 0);
    // Neither the failed openings nor the repair may have written to the files, so that the user's
    // data could still be recovered by other means.
    for (const Broken &b : files) {
        QFile f(b.path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), garbage) << b.path.toStdString();
    }
    // A file that cannot be read gives the same version as a missing one.
    EXPECT_EQ(mdlDBVersion::puDbVersion_str(dir + "2024muh.wdb"), "00.00.0000");
}

QUXOR_ENGINE_SUITE_ON(BrokenFileTest, qx::DbEngine::Sqlite);

// The demo root: a second run leaves every file as it was.
class DemoRootTest : public BrokerEngineTest {};

// Maps each path to its content followed by its change time. Comparing two maps therefore finds
// added and removed files, and also a file rewritten with the same bytes at another time.
QMap<QString, QByteArray> demoFiles(const QString &root)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        QFile f(p);
        f.open(QIODevice::ReadOnly);
        out.insert(p, f.readAll() + QFileInfo(p).lastModified().toString(Qt::ISODateWithMs).toUtf8());
    }
    return out;
}

TEST_P(DemoRootTest, SecondRunLeavesTheRootUnchanged)
{
    QString err;
    ASSERT_TRUE(DataRootBuilder::build(root(), &err)) << err.toStdString();
    for (const DataRootBuilder::Taxpayer &t : DataRootBuilder::defaultTaxpayers(QDate::currentDate().year())) {
        const QString y = DataRootBuilder::yearFile(root(), t);
        EXPECT_TRUE(QFileInfo::exists(y)) << y.toStdString();
        // "00.00.0000" is the answer for a missing file or header, so anything else shows that a
        // version was written.
        EXPECT_NE(mdlDBVersion::puDbVersion_str(y), "00.00.0000");
    }
    for (const char *f : {"ortak.wdb", "ortaktnm.wdb", "lockchck.wdb", "demirbas.wdb"})
        EXPECT_TRUE(QFileInfo::exists(root() + "_data/" + f)) << f;
    // Taken after the version reads above, so the comparison covers the second build and nothing
    // else.
    const auto before = demoFiles(root());
    ASSERT_TRUE(DataRootBuilder::build(root(), &err)) << err.toStdString();
    EXPECT_EQ(demoFiles(root()), before);
}

// A root kept in the cache of roots and copied from it, named with and
// without its trailing "/": every copy holds the files of the build.
TEST_P(DemoRootTest, RootsCopiedFromTheCacheHoldEveryFile)
{
    // The variable belongs to the whole process and would reach later tests, so its value is put
    // back at the end.
    const QByteArray saved = qgetenv("QUXOR_ROOT_CACHE");
    QTemporaryDir cache;
    ASSERT_TRUE(cache.isValid());
    qputenv("QUXOR_ROOT_CACHE", cache.path().toUtf8());
    const DataRootBuilder::Taxpayer t{3, QStringLiteral("Önbellek Ticaret"), 2024};
    for (const char *name : {"ilk/", "ikinci", "ucuncu/"}) {
        QString err;
        const QString r = root() + QString::fromUtf8(name);
        // EXPECT and not ASSERT from here on: an early return would skip the restoring of the
        // variable.
        EXPECT_TRUE(DataRootBuilder::build(r, {t}, &err)) << name << ": " << err.toStdString();
        // File names are appended directly to the root, so "ikinci" needs the '/' that the other
        // two names already have.
        const QString base = r.endsWith(QLatin1Char('/')) ? r : r + QLatin1Char('/');
        EXPECT_TRUE(QFileInfo::exists(DataRootBuilder::yearFile(base, t))) << name;
        EXPECT_TRUE(QFileInfo::exists(base + QStringLiteral("_data/ortak.wdb"))) << name;
    }
    // Three roots with the same taxpayer list must share one cache entry, whether or not the name
    // ended in '/'.
    EXPECT_EQ(QDir(cache.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
    // A variable that was not set before is removed again, not left behind with an empty value.
    if (saved.isNull())
        qunsetenv("QUXOR_ROOT_CACHE");
    else
        qputenv("QUXOR_ROOT_CACHE", saved);
}

QUXOR_ENGINE_SUITE_ON(DemoRootTest, qx::DbEngine::Sqlite);

}  // namespace
