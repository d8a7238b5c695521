/*
 * Checks how row ids are handed out. Some tables are numbered from their maximum, others from a
 * counter that is a file on SQLite and a sequence on the server, and a failure must give id 0 with
 * an error text instead of a number. The race test starts this same program twice, filtered to the
 * child test and configured through environment variables, and collects the ids the children
 * print. Run without those variables, the child test skips itself.
 */
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/services/MdlQuxorGenel_Counters.h"
#include "ServicesDbSupport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QSet>
#include <iostream>

using namespace MdlQuxorGenel;

namespace {

class RowIds : public ServicesDbTest
{
protected:
    void SetUp() override
    {
        ServicesDbTest::SetUp();
        // A skip in the base SetUp returns from that function alone; without this test the lines
        // below would run with no database prepared.
        if (IsSkipped())
            return;
        year = mdlQuxorDB::puCn_ado(1);
        // The rents come with the general-ledger year file.
        for (const char *t : {"MUH_KiraAna", "Cari_Hareket"})
            if (!year->tableExists(QString::fromLatin1(t)))
                table(year, QString::fromLatin1(t), QStringLiteral("RowID LNG, Aciklama TXT(50)"));
        // The template lines come with the general-ledger year file.
        if (!year->tableExists(QStringLiteral("MUH_SihirbazDetay")))
            table(year, QStringLiteral("MUH_SihirbazDetay"), QStringLiteral("RowID LNG, SihirbazRowID LNG"));
    }
    // Writes the id straight into the table without asking for one, which is how the tests imitate
    // rows that came from elsewhere.
    void addRow(const char *t, int id) { run(year, QStringLiteral("INSERT INTO ") + QLatin1String(t) + QStringLiteral(" ( RowID ) VALUES ( ? )"), {id}); }
    bool usesFile() const { return GetParam() == qx::DbEngine::Sqlite; }
    ServiceDb::Connection year;
};

TEST_P(RowIds, TableMaximumAndPerWizard)
{
    EXPECT_EQ(glYeniRowID(0).id, 1) << "an empty table gives 1";
    addRow("MUH_KiraAna", 41);
    addRow("MUH_KiraAna", 7);
    // 41 was inserted before 7, so 42 shows that the maximum counts and not the latest row.
    EXPECT_EQ(glYeniRowID(0).id, 42);
    for (int i = 1; i <= 5; ++i)
        run(year, QStringLiteral("INSERT INTO MUH_SihirbazDetay ( RowID, SihirbazRowID ) VALUES ( ?, 7 )"), {i});
    run(year, QStringLiteral("INSERT INTO MUH_SihirbazDetay ( RowID, SihirbazRowID ) VALUES ( 90, 8 )"));
    // Table 3 is numbered within its wizard: 7 holds 1 to 5 and gives 6, 8 holds 90 and gives 91,
    // and 9 has no rows and gives 1. A maximum over the whole table would give 91 each time.
    EXPECT_EQ(glYeniRowID(3, {}, 7).id, 6);
    EXPECT_EQ(glYeniRowID(3, {}, 8).id, 91);
    EXPECT_EQ(glYeniRowID(3, {}, 9).id, 1);
}

TEST_P(RowIds, CounterOfTheCurrentYearDatabase)
{
    addRow("Cari_Hareket", 41);
    const QString file = counterFilePath(QStringLiteral("Cari_Hareket"));
    // The counter file lies beside the year file; its name joins the year and the table name in
    // capitals.
    EXPECT_TRUE(file.endsWith(QStringLiteral("ABC.muh/2024CARI_HAREKET.inc"))) << file.toStdString();
    EXPECT_EQ(glYeniRowID(15).id, 42);
    EXPECT_EQ(glYeniRowID(15).id, 43);
    if (usesFile()) {
        // The file holds the next number to hand out, not the last one: after 42 and 43 it reads
        // 44.
        EXPECT_EQ(FileReadLngNumber(file), 44);
    }
    addRow("Cari_Hareket", 42);   // rows arrive; the counter is not asked again
    // The table's maximum is 42 at this point and would give 43, which has already been handed
    // out; the counter goes on with 44.
    EXPECT_EQ(glYeniRowID(15).id, 44);

    // A new selection starts from the table again.
    addRow("Cari_Hareket", 100);
    // The counter files are removed and the year is left and chosen again. The counter would have
    // gone on with 45, but the table now holds 100, so the next id is 101.
    mdlQuxorDB::puMukIncFilesDelete();
    choose(3, QStringLiteral("ABC"), 2025);
    choose(3, QStringLiteral("ABC"), 2024);
    EXPECT_EQ(glYeniRowID(15).id, 101);
}

TEST_P(RowIds, ARunOfIdsIsTakenAtOnceAndTheCounterStandsAfterIt)
{
    addRow("Cari_Hareket", 41);
    // The result is the first id of the run; the caller owns the whole run, and the next single id
    // follows its end.
    EXPECT_EQ(glYeniRowIDs(15, 5).id, 42);   // 42..46
    EXPECT_EQ(glYeniRowID(15).id, 47);
    EXPECT_EQ(glYeniRowIDs(15, 1).id, 48);
    // A run of no ids is an error, since any number returned for it could also go to the next
    // caller.
    EXPECT_FALSE(glYeniRowIDs(15, 0).ok());
    EXPECT_FALSE(glYeniRowIDs(2, 3).ok()) << "tables numbered by their maximum take no run";
}

TEST_P(RowIds, OtherDatabasesUseTheirMaximumOnly)
{
    const QString other = yearFile(3, QStringLiteral("ABC"), 2025);
    {
        // Opened here for a path, so the connection closes when cn leaves this block, before the
        // ids are asked for.
        const ServiceDb::Connection cn = ServiceDb::resolve(ServiceDb::DbRef(other));
        table(cn, QStringLiteral("Cari_Hareket"), QStringLiteral("RowID LNG"));
        run(cn, QStringLiteral("INSERT INTO Cari_Hareket ( RowID ) VALUES ( 9 )"));
    }
    EXPECT_EQ(glYeniRowID(15, ServiceDb::DbRef(other)).id, 10);
    // No row was inserted in between, so the maximum has not moved. A caller has to store its row
    // before it asks for the next id of another database.
    EXPECT_EQ(glYeniRowID(15, ServiceDb::DbRef(other)).id, 10) << "nothing is counted for another database";
    EXPECT_FALSE(QFile::exists(counterFilePath(QStringLiteral("Cari_Hareket"))));
}

TEST_P(RowIds, FailuresAreNeverIds)
{
    // A missing table, a table number without a table: no id, whatever the caller checks.
    run(year, QStringLiteral("DROP TABLE MUH_KiraAna"));
    run(year, QStringLiteral("DROP TABLE MUH_SihirbazDetay"));
    // Tables 0 and 3 were dropped just above, while 19 and -1 are numbers without a table.
    for (qint32 tableNo : {0, 3, 19, -1}) {
        const RowId r = glYeniRowID(tableNo, {}, 7);
        EXPECT_FALSE(r.ok()) << tableNo;
        EXPECT_EQ(r.id, 0) << tableNo;
        EXPECT_FALSE(r.error.isEmpty()) << tableNo;
    }
    // Table 4 has a name, but the folder of this path does not exist, so here the opening fails
    // and not the table lookup.
    const RowId nowhere = glYeniRowID(4, ServiceDb::DbRef(root() + QStringLiteral("nowhere/none.wdb")));
    EXPECT_FALSE(nowhere.ok());
    EXPECT_EQ(nowhere.id, 0);
}

TEST_P(RowIds, ACounterThatCannotBeWrittenGivesNoNumber)
{
    if (!usesFile())
        GTEST_SKIP() << "the server keeps its counters in sequences";
    addRow("Cari_Hareket", 41);
    // A folder under the counter's name cannot be opened for writing. If the number were returned
    // all the same, both calls below would give 42.
    ASSERT_TRUE(QDir().mkpath(counterFilePath(QStringLiteral("Cari_Hareket"))));   // a folder in its place
    for (int i = 0; i < 2; ++i) {
        const RowId r = glYeniRowID(15);
        EXPECT_FALSE(r.ok()) << "never 42 twice";
        EXPECT_EQ(r.id, 0);
    }
}

// While another workstation holds the number of a table inside its
// transaction, a session that waits too long gets no number.
TEST_P(RowIds, AWaitThatTimesOutGivesNoNumber)
{
    if (GetParam() != qx::DbEngine::Postgres)
        GTEST_SKIP() << "the advisory lock is the server's";
    // Takes number 1 without inserting a row. The table stays empty, so the 2 expected at the end
    // can come only from the server's memory of what it handed out, and shows that the timed-out
    // call used up no number.
    ASSERT_EQ(glYeniRowID(0).id, 1);
    qx::DbStatus st;
    const qx::DbConnectionPtr other = qx::DbConnection::open(year->path(), qx::DbEngine::Postgres, &st);
    ASSERT_TRUE(other) << st.message.toStdString();
    // The advisory lock below lasts until the end of its transaction; without an open one it would
    // be gone as soon as the SELECT finished.
    ASSERT_TRUE(other->begin(&st));
    // The lock key is a hash of this text, so schema, quotes and sequence name must be spelled as
    // the numbering code spells them, or the two sessions would not meet on the same lock.
    const QString seq = qx::SqlDialect::quoteName(year->schema()) + QStringLiteral(".\"qx_rowid_muh_kiraana\"");
    ASSERT_TRUE(other->execEngine(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(?))"), {seq}, &st))
        << st.message.toStdString();
    const int before = qx::DbConnection::busyTimeoutMs();
    // Set before the year connection is closed, so the one opened for the next call starts with
    // 200 ms.
    qx::DbConnection::setBusyTimeoutMs(200);
    mdlQuxorDB::APP_DBClose(1);   // a session with the short wait
    const RowId waited = glYeniRowID(0);
    EXPECT_FALSE(waited.ok());
    EXPECT_EQ(waited.id, 0);
    // The wait is shared by the whole process, so the former value is put back for connections
    // opened later.
    qx::DbConnection::setBusyTimeoutMs(before);
    // Ending the transaction frees the lock, and the next call can get its number.
    other->rollback(&st);
    other->close();
    const RowId next = glYeniRowID(0);
    EXPECT_TRUE(next.ok());
    EXPECT_EQ(next.id, 2) << "the number after the one handed out";
}

// Workstations take numbers at once and insert rows with them.
TEST_P(RowIds, ARaceOfTwoProcessesGivesDistinctIds)
{
    addRow("Cari_Hareket", 41);
    struct Race {
        int tableNo;
        const char *table;
        int each;
        bool pgOnly;
    } races[] = {{15, "Cari_Hareket", 40, false}, {0, "MUH_KiraAna", 1000, true}};
    // Table 15 races on both engines with 40 ids for each child, and table 0 on PostgreSQL alone
    // with 1000.
    for (const Race &race : races) {
        if (race.pgOnly && usesFile())
            continue;   // the table maximum is not reserved on SQLite
        mdlQuxorDB::APP_DBClose(1);
        // Starts from a copy of the system environment, because setProcessEnvironment() replaces
        // the child's whole environment and not just the entries added here.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QX_SVC_RACE_ROOT"), root());
        env.insert(QStringLiteral("QX_SVC_RACE_TMP"), path(QStringLiteral("tmp")));
        env.insert(QStringLiteral("QX_SVC_RACE_ENGINE"), usesFile() ? QStringLiteral("0") : QStringLiteral("1"));
        env.insert(QStringLiteral("QX_SVC_RACE_TABLE"), QString::number(race.tableNo));
        env.insert(QStringLiteral("QX_SVC_RACE_COUNT"), QString::number(race.each));
        const qx::PgServerInfo pg = qx::DbConnection::pgServer();
        // Joined as host, port, user and database; the child splits the text at the bars and reads
        // the parts by position.
        env.insert(QStringLiteral("QX_SVC_RACE_PG"),
                   QStringLiteral("%1|%2|%3|%4").arg(pg.host).arg(pg.port).arg(pg.user, pg.database));
        QList<QProcess *> children;
        for (int i = 0; i < 2; ++i) {
            auto *p = new QProcess;
            p->setProcessEnvironment(env);
            // Both children are started before either is waited for, so that their work can
            // overlap.
            p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=CounterRaceChild.TakesIds")});
            children << p;
        }
        // The set drops duplicates while total counts each line: with 40 ids per child, total is
        // 80, and one id handed out twice would leave 79 in the set.
        QSet<int> ids;
        int total = 0;
        for (QProcess *p : children) {
            ASSERT_TRUE(p->waitForFinished(300000));
            const QStringList lines = QString::fromUtf8(p->readAllStandardOutput()).split(QLatin1Char('\n'));
            for (const QString &l : lines) {
                // GoogleTest writes its own lines to the same output; the prefix picks out the
                // ids.
                if (l.startsWith(QLatin1String("ID "))) {
                    ids.insert(l.mid(3).toInt());
                    ++total;
                }
            }
            delete p;
        }
        // A child that failed or skipped prints fewer lines, so this also stands in for checking
        // how it ended.
        EXPECT_EQ(total, 2 * race.each) << race.table;
        EXPECT_EQ(ids.size(), total) << race.table << ": every number was handed out once";
        // Compares what was stored, not just what was printed. The row put in at the start counts
        // on both sides, so no expected total is needed.
        const qint64 distinct = count(mdlQuxorDB::puCn_ado(1),
                                      QStringLiteral("SELECT COUNT(*) FROM ( SELECT DISTINCT RowID FROM ") +
                                          QLatin1String(race.table) + QStringLiteral(" ) AS d"));
        const qint64 rows = count(mdlQuxorDB::puCn_ado(1), QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(race.table));
        EXPECT_EQ(distinct, rows) << race.table << ": no two rows share an id";
        // Cari_Hareket began with row 41, so its ids start at 42; MUH_KiraAna was empty and starts
        // at 1.
        for (int id : ids)
            EXPECT_GE(id, race.tableNo == 15 ? 42 : 1);
    }
}

// Takes ids and inserts rows the way a workstation would, in a process of its own. It rebuilds the
// parent's engine, data root, taxpayer and year before it opens the database, so both children
// work on the same tables.
TEST(CounterRaceChild, TakesIds)
{
    const QString root = QString::fromLocal8Bit(qgetenv("QX_SVC_RACE_ROOT"));
    if (root.isEmpty())
        GTEST_SKIP() << "runs as a child of the race test";
    const bool pg = qgetenv("QX_SVC_RACE_ENGINE") == "1";
    const int tableNo = qEnvironmentVariableIntValue("QX_SVC_RACE_TABLE");
    const int each = qEnvironmentVariableIntValue("QX_SVC_RACE_COUNT");
    // Connections are closed before the engine and the data root change, so none opened under the
    // earlier settings is used further.
    mdlQuxorDB::shutdown();
    svctest::resetModule(3, 2024);
    mdlDBVersion::setEngine(pg ? qx::DbEngine::Postgres : qx::DbEngine::Sqlite);
    if (pg) {
        const QStringList p = QString::fromLocal8Bit(qgetenv("QX_SVC_RACE_PG")).split(QLatin1Char('|'));
        qx::PgServerInfo info;
        info.host = p.value(0);
        info.port = p.value(1).toInt();
        info.user = p.value(2);
        info.database = p.value(3);
        qx::DbConnection::setPgServer(info);
    }
    qx::DbConnection::setDataRoot(root);
    mdlQuxorDB::puDataRootSet(root);
    mdlQuxorDB::setTempRoot(QString::fromLocal8Bit(qgetenv("QX_SVC_RACE_TMP")));
    svctest::setKind(3);
    // The same taxpayer folder and year file as in the parent; with another selection the children
    // would not compete for one counter.
    ASSERT_TRUE(mdlQuxorDB::puMukDirSet(mdlQuxorDB::puMukDirOf_str(3, QStringLiteral("ABC"))));
    ASSERT_TRUE(mdlQuxorDB::puMukDosSet(QStringLiteral("2024muh.wdb")));
    const QString insert = QStringLiteral("INSERT INTO ") + rowIdTableName(tableNo) + QStringLiteral(" ( RowID ) VALUES ( ? )");
    for (int i = 0; i < each; ++i) {
        const RowId r = glYeniRowID(tableNo);
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        const qint32 id = r.id;
        QString err;
        ASSERT_TRUE(ServiceDb::exec(mdlQuxorDB::puCn_ado(1), insert, {id}, &err)) << err.toStdString();
        // Printed after the insert succeeded, so each printed id has a row behind it. std::endl
        // flushes, and the line survives even if the child ends abruptly later.
        std::cout << "ID " << id << std::endl;
    }
    mdlQuxorDB::shutdown();
}

TEST(CounterFiles, FourByteLittleEndianNumber)
{
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("2024X.inc"));
    // A file that does not exist reads as 0 and not as an error.
    EXPECT_EQ(FileReadLngNumber(p), 0);
    // Four different byte values make the order visible: 0x01020304 has to be stored as 04 03 02
    // 01.
    ASSERT_TRUE(FileSaveLngNumber(p, 0x01020304));
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\x04\x03\x02\x01", 4));
    EXPECT_EQ(FileReadLngNumber(p), 0x01020304);
    // Saving does not create missing folders; it reports false.
    EXPECT_FALSE(FileSaveLngNumber(dir.filePath(QStringLiteral("no/such/x.inc")), 1));
    EXPECT_EQ(rowIdTableName(4), QStringLiteral("Byn_Frm"));
    // A number without a table gives an empty name, the case that must end without an id in
    // FailuresAreNeverIds.
    EXPECT_EQ(rowIdTableName(19), QString());
}

QUXOR_ENGINE_SUITE(RowIds);

}  // namespace
