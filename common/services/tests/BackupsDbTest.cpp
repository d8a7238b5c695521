/*
 * Checks backups on both engines: which target folders are refused, how a chosen folder is stored,
 * what goes into an archive, and what remains when an archive cannot be written. Dialogs and
 * message boxes are scripted, so no window opens. The central test lets a second thread commit
 * rows during a backup, then restores the archive and counts them to show that it is one
 * consistent state. The window handler and the folder for the run outlive a single call, so the
 * fixture clears them around each test.
 */
#include "ServicesDbSupport.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/DialogSeams.h"
#include "common/helpers/MdlReg.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/ZipArchive.h"
#include "common/services/MdlQuxorGenel_Backups.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtSql/QSqlQuery>

#include <libpq-fe.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

using namespace MdlQuxorGenel;

namespace {

class Backups : public ServicesDbTest
{
protected:
    void SetUp() override
    {
        ServicesDbTest::SetUp();
        // The store lies in the test's own folder, so the BackupTarget value written by a test
        // stays out of the settings of other runs.
        MdlReg::setStoreFolder(path("settings"));
        setBackupFolderForRun(QString());
        svctest::setKind(1);  // the main program makes backups
    }
    void TearDown() override
    {
        // The quick-backup test installs a handler that captures a local counter by reference;
        // left in place it would later write to a variable that is gone.
        setBackupWindowHandler({});
        setBackupFolderForRun(QString());
        ServicesDbTest::TearDown();
    }
};

// The target may neither contain the data nor lie within it, otherwise a backup would take in
// earlier archives or its own.
TEST_P(Backups, FoldersThatHoldTheDataAreRefused)
{
    const QString r = root();
    struct Case {
        QString folder;
        bool refused;
    };
    // A folder under the root but outside _data is allowed, although the root itself is not. An
    // empty text counts as refused.
    const Case cases[] = {
        {r, true},                                   // the data root itself
        {QDir(r + "..").absolutePath(), true},       // a folder above it
        {r + "_data/yedek", true},                   // inside what is backed up
        {r + "_DATA/_muhasebe", true},               // letter case does not matter
        {r + "yedek", false},                        // beside the data
        {path("elsewhere"), false},
        {QString(), true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(backupFolderRefused(c.folder), c.refused) << c.folder.toStdString();
}

TEST_P(Backups, ChoosingTheFolderStoresItAndRefusesTheDataRoot)
{
    qx::ScriptedDialogs dialogs;
    qx::ScriptedMessages msgs;
    // The refused answer must leave nothing behind, which the empty backupFolder() below confirms.
    dialogs.answerFolder(root());
    EXPECT_FALSE(gYedekDizinAl());
    EXPECT_EQ(msgs.lastText(), "Yedekleme Dizini Veri Kaynağını İçermemelidir!");
    EXPECT_EQ(backupFolder(), QString());

    const QString chosen = path("yedek");
    QDir().mkpath(chosen);
    // The blanks around the answer show that it is trimmed, and the expected value shows that a
    // closing slash is added.
    dialogs.answerFolder("  " + chosen + "  ");
    EXPECT_TRUE(gYedekDizinAl());
    EXPECT_EQ(msgs.lastText(), "Yedekleme Dizini Başarıyla Değiştirildi.");
    EXPECT_EQ(dialogs.folderRequests.last().title, "Yedeklenecek Klasörü Seçin:");
    EXPECT_EQ(backupFolder(), chosen + "/");
    // A later run reads it back from the machine-wide value.
    EXPECT_EQ(MdlReg::RegApiValue(MdlReg::HKEY_LOCAL_MACHINE, MdlReg::settingsRoot(), "BackupTarget", MdlReg::REG_SZ,
                                  QVariant(), MdlReg::RegRead),
              chosen + "/");
    EXPECT_TRUE(gYedekDizinAl() == false);  // cancelled: nothing changes
}

// The writer commits groups of five rows while the backup runs. The archive must hold each group
// finished before the backup began and no part of an unfinished one, which the row counts at the
// end can prove without knowing where the snapshot fell.
TEST_P(Backups, BackupWhileAnotherConnectionWritesRestoresEveryCommittedRow)
{
    const QString yearPath = yearFile(3, "ABC", 2024);
    {
        const ServiceDb::Connection cn = qx::DbConnection::open(yearPath, GetParam());
        ASSERT_TRUE(cn);
        table(cn, "BK_Satir", "No LNG, Grup LNG, Metin TXT(50)");
        cn->close();
    }
    // The writer runs beside the backup: on SQLite with a connection of its
    // own thread, on PostgreSQL with a session of its own.
    QString insertSql;
    QString schema;
    {
        const ServiceDb::Connection cn = qx::DbConnection::open(yearPath, GetParam());
        // 111111 and 222222 are placeholders that the writer replaces in the finished text. The
        // statement is rewritten once here because the PostgreSQL session below goes past the data
        // layer and needs the engine's own form.
        ASSERT_TRUE(cn->rewrite("INSERT INTO BK_Satir ( No, Grup, Metin ) VALUES ( 111111, 222222, 'satır' )", &insertSql,
                                nullptr));
        schema = cn->schema();
        cn->close();
    }
    mdlQuxorDB::shutdown();
    // Shared between the threads: committed holds the last group whose COMMIT succeeded, stop ends
    // the writer's loop, and failed keeps the main thread from waiting for a writer that gave up.
    std::atomic<int> committed{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> failed{false};
    const qx::DbEngine engine = GetParam();
    const qx::PgServerInfo server = qx::DbConnection::pgServer();
    std::thread writer([&] {
        std::function<bool(const QString &)> exec;
        std::function<void()> done;
        qx::DbConnectionPtr cn;
        PGconn *pg = nullptr;
        if (engine == qx::DbEngine::Sqlite) {
            // Opened inside the thread, since a QtSql connection may be used only from the thread
            // that created it.
            cn = qx::DbConnection::open(yearPath, engine);
            exec = [&](const QString &sql) { return cn && cn->execEngine(sql, {}, nullptr); };
            done = [&] { if (cn) cn->close(); };
        } else {
            const QByteArray info = QStringLiteral("host='%1' port='%2' user='%3' password='%4' dbname='%5'")
                                        .arg(server.host).arg(server.port).arg(server.user, server.password, server.database)
                                        .toUtf8();
            pg = PQconnectdb(info.constData());
            exec = [&](const QString &sql) {
                PGresult *r = PQexec(pg, sql.toUtf8().constData());
                const bool ok = r && (PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK);
                // Each result has to be cleared or its memory leaks; PQclear accepts a null
                // pointer, so a failed PQexec needs no branch.
                PQclear(r);
                return ok;
            };
            done = [&] { PQfinish(pg); };
            // The insert text may name the table without its schema, so the raw session puts the
            // year's schema first in its search path before it writes.
            if (PQstatus(pg) != CONNECTION_OK || !exec("SET search_path TO \"" + schema + "\", dal"))
                failed = true;
        }
        for (int g = 1; !failed && !stop && g < 100000; ++g) {
            bool ok = exec("BEGIN");
            // With i below 5 the numbers of two groups cannot meet: group 7 writes No 70 to 74,
            // group 8 writes 80 to 84, and Grup holds the group number.
            for (int i = 0; ok && i < 5; ++i)
                ok = exec(QString(insertSql).replace("111111", QString::number(g * 10 + i)).replace("222222", QString::number(g)));
            ok = ok && exec("COMMIT");
            if (!ok) {
                failed = true;
                break;
            }
            // Published after COMMIT has returned, so a reader of this value may count on all five
            // rows of that group being stored.
            committed = g;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        done();
    });
    // Waiting for twenty groups makes sure the writer is well under way when the backup starts.
    while (committed < 20 && !failed)
        std::this_thread::yield();
    // Read before the backup call, which makes it a lower bound; groups committed later may or may
    // not be in the archive.
    const int before = committed;
    const QString zip = path("yedek/abc.zip");
    QDir().mkpath(path("yedek"));
    QString error;
    const bool ok = backupFolderToZip(mdlQuxorDB::puMukDirOf_str(3, "ABC"), zip, QString(), &error);
    stop = true;
    // Joined before the first ASSERT that follows the start of the thread: ASSERT returns from the
    // test, and destroying a std::thread that is still joinable ends the program. The writer also
    // uses locals of this function by reference.
    writer.join();
    ASSERT_FALSE(failed);
    ASSERT_TRUE(ok) << error.toStdString();
    // The archive is built under the .part name, which must be gone after a success.
    EXPECT_FALSE(QFileInfo::exists(zip + ".part"));

    QString unzipError;
    ASSERT_TRUE(qx::ZipArchive::unzip(zip, path("geri"), QString(), &unzipError)) << unzipError.toStdString();
    const QString restored = path("geri/ABC.muh/2024muh.wdb");
    ASSERT_TRUE(QFileInfo::exists(restored));
    // Opened as SQLite whichever engine the test runs on, because the archive holds database files
    // and not a server dump.
    const qx::DbConnectionPtr back = qx::DbConnection::open(restored, qx::DbEngine::Sqlite);
    ASSERT_TRUE(back);
    QSqlQuery q;
    ASSERT_TRUE(back->execEngine("PRAGMA integrity_check", {}, nullptr, qx::ErrorPolicy::Report, &q));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "ok");
    q.finish();
    // With 23 groups in the snapshot this is 115: at least 100 when before was 20, and a multiple
    // of 5.
    const qint64 rows = count(back, "SELECT COUNT(*) FROM BK_Satir");
    EXPECT_GE(rows, qint64(before) * 5);             // every row committed before the backup began
    EXPECT_EQ(rows % 5, 0);                          // and only whole transactions
    // Groups are committed in ascending order, so 115 rows have to be groups 1 to 23. A Grup above
    // 23 would mean that an earlier group is missing.
    EXPECT_EQ(count(back, "SELECT COUNT(*) FROM BK_Satir WHERE Grup > ?", {qint64(rows / 5)}), 0);
    back->close();
}

// The return value alone does not tell a finished backup: an unset or refused folder gives true,
// while a missing _Genel folder and a success both give false. The test therefore also looks at
// the message or at the archive itself.
TEST_P(Backups, QuickBackupZipsTheDataFolderOrSaysWhyNot)
{
    QString message;
    EXPECT_TRUE(gYedekle("G", message));
    EXPECT_EQ(message, "Yedekleme Dizini Belirtilmemiş!");

    setBackupFolderForRun(root() + "_data/yedek");
    message.clear();
    EXPECT_TRUE(gYedekle("G", message));
    EXPECT_EQ(message, "Yedekleme dizini veri kaynağını içermemelidir!");

    const QString target = path("yedek");
    QDir().mkpath(target);
    setBackupFolderForRun(target);
    message.clear();
    EXPECT_FALSE(gYedekle("Genel", message));
    EXPECT_EQ(message, "'" + QDir::toNativeSeparators(target + "/_Genel/") + "' bulunamıyor!");

    // The subfolder has to exist beforehand; the call above reported it as missing instead of
    // making it.
    QDir().mkpath(target + "/_Genel");
    // Plain files of the data folder travel as they are.
    QDir().mkpath(root() + "_data/_rapor/_muhasebe/_normal");
    QFile plain(root() + "_data/_rapor/_muhasebe/_normal/Mizan.fr3");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("<report/>");
    plain.close();
    message.clear();
    EXPECT_FALSE(gYedekle("g", message)) << message.toStdString();
    const QStringList zips = QDir(target + "/_Genel").entryList({"*.zip"});
    ASSERT_EQ(zips.size(), 1);
    // The name changes from run to run, so its pattern is checked and not its text.
    EXPECT_TRUE(QRegularExpression("^\\d{8}_\\d{6}\\.zip$").match(zips.first()).hasMatch()) << zips.first().toStdString();
    bool listed = false;
    const QList<qx::ZipEntry> entries = qx::ZipArchive::list(target + "/_Genel/" + zips.first(), &listed);
    ASSERT_TRUE(listed);
    QStringList names;
    for (const qx::ZipEntry &e : entries)
        names << e.name;
    // Entry names are relative to the data root and begin with _data/, so unpacking over a root
    // puts the files back in their places.
    EXPECT_TRUE(names.contains("_data/ortak.wdb")) << names.join(", ").toStdString();
    EXPECT_TRUE(names.contains("_data/_muhasebe/ABC.muh/2024muh.wdb"));
    // The -wal and -shm files belong to a live SQLite database; restored beside a copy taken at
    // another moment, they would not match it.
    for (const QString &n : names)
        EXPECT_FALSE(n.endsWith("-wal") || n.endsWith("-shm")) << n.toStdString();
    bool read = false;
    EXPECT_EQ(qx::ZipArchive::readEntry(target + "/_Genel/" + zips.first(), "_data/_rapor/_muhasebe/_normal/Mizan.fr3",
                                        QString(), &read),
              QByteArray("<report/>"));
    EXPECT_TRUE(read);

    int windows = 0;
    // "Manuel" is handed to the window handler, which is called once.
    setBackupWindowHandler([&] { ++windows; });
    EXPECT_FALSE(gYedekle("Manuel", message));
    EXPECT_EQ(windows, 1);

    // The module libraries make no backups.
    svctest::setKind(3);
    message.clear();
    // The folder is unset again, which gave a message under kind 1. No message here shows that the
    // kind is asked before the folder.
    setBackupFolderForRun(QString());
    EXPECT_FALSE(gYedekle("G", message));
    EXPECT_TRUE(message.isEmpty());
}

TEST_P(Backups, AnArchiveThatCannotBeWrittenIsAFailureAndKeepsTheOldOne)
{
    const QString target = path("yedek");
    QDir().mkpath(target);
    const QString zip = target + "/abc.zip";
    QFile old(zip);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old backup");
    old.close();
    // A folder under the temporary name cannot be opened as a file, and with a child in it it
    // cannot be removed like an empty one either.
    QDir().mkpath(zip + ".part/blocked");  // the temporary name cannot be written
    QString error;
    EXPECT_FALSE(backupFolderToZip(mdlQuxorDB::puMukDirOf_str(3, "ABC"), zip, QString(), &error));
    EXPECT_FALSE(error.isEmpty());
    QFile check(zip);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    // The old content proves that the existing archive is not touched until a new one is complete.
    EXPECT_EQ(check.readAll(), QByteArray("old backup"));

    // An archive inside the folder it backs up is refused.
    EXPECT_FALSE(backupFolderToZip(mdlQuxorDB::puMukDirOf_str(3, "ABC"), mdlQuxorDB::puMukDirOf_str(3, "ABC") + "x.zip",
                                   QString(), &error));
    EXPECT_EQ(error, "Yedekleme dizini veri kaynağını içermemelidir!");
}

// The first argument picks the outlet: 2 adds one history line per error, headed by the given text
// and a hyphen, and 0 puts all errors into one box, a line each with a tab between table and
// description.
TEST_P(Backups, CompactionErrorsGoToTheBoxOrTheHistory)
{
    const ServiceDb::Connection cn = scratchDb("compact.wdb");
    ASSERT_TRUE(cn);
    quxor::MessageHistoryList history;
    qx::ScriptedMessages msgs;
    gsCompactHataGoster(1, "2024", cn, &history);  // no error table: nothing
    EXPECT_TRUE(history.texts.isEmpty());
    table(cn, "MSysCompactError", "ErrorTable TXT(64), ErrorDescription TXT(255)");
    run(cn, "INSERT INTO MSysCompactError ( ErrorTable, ErrorDescription ) VALUES ( 'MUH_Fis', 'bozuk kayıt' )");
    run(cn, "INSERT INTO MSysCompactError ( ErrorTable, ErrorDescription ) VALUES ( 'STK_Stok', 'eksik' )");
    gsCompactHataGoster(2, "2024", cn, &history);
    EXPECT_EQ(history.texts, (QStringList{"2024-MUH_Fis bozuk kayıt", "2024-STK_Stok eksik"}));
    gsCompactHataGoster(0, "2024", cn, nullptr);
    EXPECT_EQ(msgs.lastText(), "MUH_Fis\tbozuk kayıt\nSTK_Stok\teksik");
    gsCompactHataGoster(5, "2024", cn, &history);
    // Still the single box of the call with 0; neither the history call nor the one with 5 showed
    // another.
    EXPECT_EQ(msgs.count(), 1);
}

QUXOR_ENGINE_SUITE(Backups);

}  // namespace
