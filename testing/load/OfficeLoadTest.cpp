// An office under load and faults. Workstations are processes of this
// program on one data root: three post vouchers through the posting class,
// two (the same user on two workstations) edit one voucher through its work
// copy, adding a pair of lines each time. One poster is killed in the
// middle; on PostgreSQL the server then ends every session of the office
// database and refuses new ones for a moment, as a restart does. Afterwards
// every voucher balances and matches its lines, every reported voucher is
// there once, and the posters that lived post again after the restart.
#include "common/data/DbConnection.h"
#include "common/data/SqlDialect.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_Locks.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "muh/core/ClsMUH.h"
#include "muh/core/MdlMuhasebe_Fis.h"
#include "muh/core/MdlMuhasebe_FisIs.h"
#include "muh/core/MdlMuhasebe_FisKayit.h"
#include "muh/core/MuhDb.h"
#include "testing/fixtures/EngineTest.h"
#include "testing/fixtures/DataRootBuilder.h"
#include "testing/pg/PgDataLayer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QThread>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

// Starts copies of its own test binary as workstations and checks the database against what they
// reported. The parent passes each its role and data root in environment variables, steers them
// with flag files, and collects their lines from stdout: "P" for a posted voucher, "E" for an
// editing round, "F" for a failed post. The children loop until the "stop" flag or their own time
// limit. Only after they have ended does the parent open a new session and compare vouchers, lines
// and reports. The fixture posts the shared voucher before any child starts, and the children rely
// on its RowID being this constant.
constexpr qint32 kEdited = 1;  // the voucher both editors open

// An unset variable gives an empty string; the child test uses that to see that no parent started
// it.
QString env(const char *name) { return QString::fromUtf8(qgetenv(name)); }

// The program's state as a workstation sets it: engine, ledger, year,
// folders, workstation usage mode, the user and the workstation's name.
void enterOffice(qx::DbEngine engine, const QString &root, const QString &tmp)
{
    quxor::testing::resetProcessState(engine, 3, 2024);
    quxor::testing::useDataRoot(root, tmp);
}

// Folder first, then the year file; a failure of the first stops the second. The parent calls this
// again after shutdown(), and each child calls it once its database is set.
bool chooseTaxpayer()
{
    return mdlQuxorDB::puMukDirSet(mdlQuxorDB::puMukDirOf_str(3, QStringLiteral("ABC"))) &&
           mdlQuxorDB::puMukDosSet(QStringLiteral("2024muh.wdb"));
}

// One voucher of two lines through the posting class; its RowID or 0.
qint32 post(const QString &text, double amount, QString *why)
{
    // Asked for on every call, so a poster's loop keeps no connection of its own across the
    // restart.
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
    if (!cn) {
        *why = QStringLiteral("yıl dosyası açılamadı");
        return 0;
    }
    ClsMUH m;
    m.setCN(cn);
    m.setCNHsp(cn);
    m.setInteractive(false);
    // Lies inside the 2024 range SetUp() writes to MUH_Firma.
    m.setYA_tarih(QDate(2024, 6, 3));
    // The parent later finds the voucher by this text, so posters must not use one twice.
    m.setYA_ack(text);
    // The header is opened first, then the lines are added, then YA_saveEnd() closes the voucher
    // and gives its id. A 0 here means nothing was started, so there is nothing to cancel.
    if (m.YA_saveStart(0, false, true, MdlQuxorGenel::APP_UserName()) == 0) {
        *why = m.lastStatus().message;
        return 0;
    }
    // Side 0 books 770.01 and side 1 books 320.01 with the same amount, so the voucher balances:
    // an amount of 100 gives 100 on either side.
    for (int side = 0; side < 2; ++side) {
        m.setYD_hKod(side == 0 ? QStringLiteral("770.01") : QStringLiteral("320.01"));
        m.setYD_ba(side);
        m.setYD_tutar(amount);
        m.setYD_ack(text);
        if (m.YD_save(0) <= 0) {
            *why = m.lastStatus().message;
            // The message is taken before this call, which works on the same object.
            m.YA_saveCancel();
            return 0;
        }
    }
    const qint32 id = m.YA_saveEnd();
    if (id == 0)
        *why = m.lastStatus().message;
    return id;
}

void say(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    // Into a pipe stdout is block buffered: without the flush the parent would see no sign of work
    // for a long time, and a killed poster's last reports would be lost with it.
    std::fflush(stdout);
}

class OfficeLoad : public quxor::testing::EngineTest
{
protected:
    QString flag(const char *name) const { return path(QStringLiteral("flags/")) + QLatin1String(name); }
    // An empty file is enough, since the children only test that it exists. Nothing lowers a flag
    // again.
    void raise(const char *name) const
    {
        QFile f(flag(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    void SetUp() override
    {
        EngineTest::SetUp();
        // An ASSERT or skip in the base SetUp() returns only from that function, so it has to be
        // asked for here before the database is used.
        if (HasFatalFailure() || IsSkipped())
            return;
        // QFile does not create folders, so raise() needs this one to exist.
        QDir().mkpath(path(QStringLiteral("flags")));
        const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
        ASSERT_TRUE(cn);
        qx::DbStatus st;
        ASSERT_TRUE(MuhDb::exec(cn,
                                QStringLiteral("INSERT INTO MUH_Firma ( [Adı], [İlk Tarih], [Son Tarih], [İlk Yevmiye No] ) "
                                               "VALUES ( 'ABC', ?, ?, 1 )"),
                                {qx::dayNumber(QDate(2024, 1, 1)), qx::dayNumber(QDate(2024, 12, 31))}, &st))
            << st.message.toStdString();
        // Two group accounts with 0 as [Muavin Hesap], each with a sub-account marked -1. Postings
        // and edits in this file use only the sub-accounts.
        for (const auto &[code, name, detail] :
             {std::make_tuple("320", "SATICILAR", 0), std::make_tuple("320.01", "SATICI A", -1),
              std::make_tuple("770", "GENEL YÖNETİM GİDERLERİ", 0), std::make_tuple("770.01", "KIRTASİYE", -1)})
            ASSERT_TRUE(MuhDb::exec(cn,
                                    QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap], "
                                                   "[Stok Girişi] ) VALUES ( ?, ?, ?, 0 )"),
                                    {QString::fromUtf8(code), QString::fromUtf8(name), detail}, &st))
                << st.message.toStdString();
        QString why;
        // The children open kEdited without being told an id, so this must be the first voucher
        // stored. Its two lines are the fixed 2 in the line count at the end of the test.
        ASSERT_EQ(post(QStringLiteral("düzenlenen"), 100, &why), kEdited) << why.toStdString();
    }
    // Returns at once, with the child still starting; the caller owns the process object. The
    // child sees the parent's environment plus the variables set here.
    std::unique_ptr<QProcess> start(const QString &role, const QString &user, const QString &workstation)
    {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("QUXOR_LOAD_ROLE"), role);
        e.insert(QStringLiteral("QUXOR_LOAD_USER"), user);
        e.insert(QStringLiteral("QUXOR_LOAD_WORKSTATION"), workstation);
        e.insert(QStringLiteral("QUXOR_LOAD_ROOT"), root());
        e.insert(QStringLiteral("QUXOR_LOAD_FLAGS"), path(QStringLiteral("flags/")));
        // One folder for each workstation and not for each user, as both editors run under the
        // same user.
        e.insert(QStringLiteral("QUXOR_LOAD_TMP"), path(QStringLiteral("tmp-") + workstation));
        e.insert(QStringLiteral("QUXOR_LOAD_ENGINE"), pg() ? QStringLiteral("1") : QStringLiteral("0"));
        // The child has to join the parent's database, and its name is known only in this process.
        if (pg())
            e.insert(QStringLiteral("QUXOR_LOAD_PGDB"), qx::DbConnection::pgServer().database);
        p->setProcessEnvironment(e);
        p->setProgram(QCoreApplication::applicationFilePath());
        // gtest leaves out a DISABLED_ test unless told otherwise, so an ordinary run of the
        // program does not start a workstation by itself.
        p->setArguments({QStringLiteral("--gtest_also_run_disabled_tests"),
                         QStringLiteral("--gtest_filter=OfficeLoadChild.DISABLED_Works")});
        p->start();
        return p;
    }

    // What the server does to its clients when it restarts: every session
    // of the office database ends, and new ones are refused for a moment.
    void restartServer()
    {
        // From the server's own maintenance database: a database cannot
        // refuse the session that changes it.
        const quxor::testing::PgServerAddress addr = quxor::testing::PgTestServer::instance().address();
        {
            // The inner block ends the life of the connection and query objects before
            // removeDatabase(), which Qt requires to be called with neither in use.
            QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("load_admin"));
            admin.setHostName(addr.host);
            admin.setPort(addr.port);
            admin.setUserName(addr.user);
            admin.setDatabaseName(QStringLiteral("postgres"));
            ASSERT_TRUE(admin.open()) << admin.lastError().text().toStdString();
            const QString db = qx::SqlDialect::quoteName(qx::DbConnection::pgServer().database);
            QSqlQuery q(admin);
            // New sessions are refused before the old ones are ended; the other way round a client
            // could connect again in between and miss the outage.
            ASSERT_TRUE(q.exec(QStringLiteral("ALTER DATABASE %1 WITH ALLOW_CONNECTIONS false").arg(db)))
                << q.lastError().text().toStdString();
            // The name is compared as a string here, so it is not the quoted identifier used
            // above. This session is on another database and does not end itself.
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '%1'")
                                   .arg(qx::DbConnection::pgServer().database)))
                << q.lastError().text().toStdString();
            // How long the office stays shut; posts tried in this time can fail and are reported
            // as "F" lines.
            QThread::msleep(700);
            ASSERT_TRUE(q.exec(QStringLiteral("ALTER DATABASE %1 WITH ALLOW_CONNECTIONS true").arg(db)))
                << q.lastError().text().toStdString();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("load_admin"));
    }
};

TEST_P(OfficeLoad, PostersEditorsAKillAndARestartLeaveEveryVoucherWholeAndOnce)
{
    // Output slots 0 to 2 belong to the posters and 3 and 4 to the editors; the loops below rely
    // on this order.
    std::vector<std::unique_ptr<QProcess>> posters, editors;
    for (int i = 0; i < 3; ++i)
        posters.push_back(start(QStringLiteral("post"), QStringLiteral("Kullanıcı %1").arg(i), QStringLiteral("WS-%1").arg(i)));
    editors.push_back(start(QStringLiteral("edit"), QStringLiteral("Ali"), QStringLiteral("WS-A")));
    editors.push_back(start(QStringLiteral("edit"), QStringLiteral("Ali"), QStringLiteral("WS-B")));
    std::vector<QString> out(5);
    // Takes only what has arrived so far, and a piece may end in the middle of a line. The text is
    // therefore split into lines only after the last read.
    const auto read = [&] {
        for (size_t i = 0; i < 3; ++i)
            out[i] += QString::fromUtf8(posters[i]->readAllStandardOutput());
        for (size_t i = 0; i < 2; ++i)
            out[3 + i] += QString::fromUtf8(editors[i]->readAllStandardOutput());
    };
    // Waits while still draining the pipes, so the reports are in the buffers when the conditions
    // are tested.
    const auto wait = [&](int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            QThread::msleep(20);
            QCoreApplication::processEvents();  // the pipes are read by the event loop
            read();
        }
    };
    // Everyone at work before the faults.
    for (int i = 0; i < 600 && !(out[0].contains("P ") && out[1].contains("P ") && out[3].contains("E ")); ++i)
        wait(50);
    // The loop above gives up after about 30 seconds (600 rounds of 50 ms), so the two posters
    // that must survive are checked again here.
    ASSERT_TRUE(out[0].contains("P ") && out[1].contains("P ")) << out[0].toStdString() << out[1].toStdString()
                                                                 << posters[0]->readAllStandardError().toStdString();
    wait(600);
    // No cleanup runs in the killed process. Index 2 is left out of the exit checks below and of
    // the check for posts after the restart, but its reports still count.
    posters[2]->kill();  // in the middle of its work
    wait(300);
    if (pg()) {
        restartServer();
        // A failed ASSERT in restartServer() returns only from there, so the test has to stop
        // itself.
        if (HasFatalFailure())
            return;
        // Raised only once connections are allowed again, so a report marked "after" is a post
        // begun with the server back.
        raise("restarted");
    }
    wait(2000);
    // A child looks at the flag between rounds, so the voucher in hand is finished first.
    raise("stop");
    for (auto &p : posters)
        p->waitForFinished(60000);
    for (auto &p : editors)
        p->waitForFinished(60000);
    // Collects the last lines, written between the stop flag and the end of the processes.
    read();
    for (size_t i = 0; i < 5; ++i) {
        QProcess *p = i < 3 ? posters[i].get() : editors[i - 3].get();
        if (i != 2) {
            EXPECT_EQ(p->exitStatus(), QProcess::NormalExit) << i;
            EXPECT_EQ(p->exitCode(), 0) << i << ' ' << out[i].toStdString() << p->readAllStandardError().toStdString();
        }
    }

    // A new session of our own: the test's were ended with the others.
    mdlQuxorDB::shutdown();
    // The parent goes through the same steps as a child to reach the year file, on a connection
    // opened after the faults.
    ASSERT_TRUE(chooseTaxpayer());
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
    ASSERT_TRUE(cn);
    qx::DbRows r;
    qx::DbStatus st;
    // Every header balances and carries the sums of its lines; no half voucher.
    ASSERT_TRUE(MuhDb::rows(cn,
                            QStringLiteral("SELECT A.RowID, A.[Borç], A.[Alacak], %1, %2 FROM MUH_YevmiyeAna AS A LEFT JOIN "
                                           "MUH_YevmiyeDetay AS D ON D.YevmiyeRowID = A.RowID GROUP BY A.RowID, A.[Borç], A.[Alacak]")
                                .arg(MuhDb::sideSum(QStringLiteral("D.[BA]"), QStringLiteral("D.[Tutar]"), 0),
                                     MuhDb::sideSum(QStringLiteral("D.[BA]"), QStringLiteral("D.[Tutar]"), 1)),
                            {}, &r, &st))
        << st.message.toStdString();
    int wrong = 0;
    for (const auto &v : r.rows) {
        const double b = v.at(1).toDouble(), a = v.at(2).toDouble(), lb = v.at(3).toDouble(), la = v.at(4).toDouble();
        // The LEFT JOIN keeps a header without lines; its sums then read as 0 and either differ
        // from the header or meet the test for 0. Comparing doubles exactly works because the
        // amounts are small whole numbers. After 3 saved edits the shared voucher should show 103
        // on both sides, in the header and in the lines.
        if (b != a || b != lb || a != la || b == 0) {
            ++wrong;
            ADD_FAILURE() << "voucher " << v.at(0).toLongLong() << ": header " << b << '/' << a << ", lines " << lb << '/' << la;
        }
    }
    EXPECT_EQ(wrong, 0);
    // The query above starts from the headers and cannot see a line whose header is gone, so this
    // one looks from the other side.
    EXPECT_EQ(MuhDb::rows(cn, QStringLiteral("SELECT RowID FROM MUH_YevmiyeDetay WHERE NOT ( YevmiyeRowID IN ( SELECT RowID "
                                             "FROM MUH_YevmiyeAna ) )"),
                          {}, &r, &st) &&
                  r.rows.empty(),
              true)
        << "lines without a header";
    // Every voucher a poster reported is there, once; none is there twice.
    int reported = 0;
    // Includes the killed poster: what it reported was stored before the report. A voucher stored
    // just before the kill may lack its report, so the check goes only from report to database.
    for (size_t i = 0; i < 3; ++i) {
        for (const QString &line : out[i].split(QLatin1Char('\n'))) {
            if (!line.startsWith(QLatin1String("P ")))
                continue;
            ++reported;
            // "P 17 WS-0 #5 after" has the id in field 1 and the text in fields 2 and 3, here
            // "WS-0 #5". A workstation name with a space would shift the fields.
            const QString text = line.section(QLatin1Char(' '), 2, 2) + QLatin1Char(' ') + line.section(QLatin1Char(' '), 3, 3);
            ASSERT_TRUE(MuhDb::rows(cn, QStringLiteral("SELECT RowID FROM MUH_YevmiyeAna WHERE [Açıklama] = ?"), {text}, &r, &st));
            EXPECT_EQ(r.rows.size(), size_t(1)) << text.toStdString();
            if (r.rows.size() == 1)
                EXPECT_EQ(r.rows.front().at(0).toString(), line.section(QLatin1Char(' '), 1, 1));
        }
    }
    // Without reports the loop above would pass having checked nothing.
    EXPECT_GT(reported, 10);
    // Also finds doubles that nobody reported, such as an attempt that was told as failed. Each
    // attempt has its own text, so a repeated one means one attempt was stored twice.
    ASSERT_TRUE(MuhDb::rows(cn, QStringLiteral("SELECT [Açıklama] FROM MUH_YevmiyeAna GROUP BY [Açıklama] HAVING COUNT(*) > 1"),
                            {}, &r, &st));
    EXPECT_TRUE(r.rows.empty()) << "a voucher stored twice";
    // The edits that were saved are all in the voucher: two lines each.
    int saved = 0;
    for (size_t i = 3; i < 5; ++i)
        saved += int(out[i].count(QStringLiteral("E saved")));
    EXPECT_GT(saved, 0) << out[3].toStdString() << out[4].toStdString();
    ASSERT_TRUE(MuhDb::rows(cn, QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE YevmiyeRowID = ?"), {kEdited}, &r, &st));
    // Two lines from SetUp() and a pair for each save: 3 saves make 8. If one editor overwrote the
    // other's pair, the count would fall short.
    EXPECT_EQ(r.rows.front().at(0).toInt(), 2 + 2 * saved);
    // The workstations that lived post again once the server is back.
    if (pg()) {
        for (size_t i = 0; i < 2; ++i)
            EXPECT_TRUE(out[i].contains(QStringLiteral(" after"))) << out[i].toStdString();
    }
}

QUXOR_ENGINE_SUITE(OfficeLoad);

// One workstation, started by the test above.
TEST(OfficeLoadChild, DISABLED_Works)
{
    const QString role = env("QUXOR_LOAD_ROLE");
    // Nothing to do when the test is run by hand with disabled tests on.
    if (role.isEmpty())
        GTEST_SKIP();
    const QString flags = env("QUXOR_LOAD_FLAGS");
    // "1" and "0" are the values start() writes.
    const qx::DbEngine engine = env("QUXOR_LOAD_ENGINE") == QLatin1String("1") ? qx::DbEngine::Postgres : qx::DbEngine::Sqlite;
    QDir().mkpath(env("QUXOR_LOAD_TMP"));
    enterOffice(engine, env("QUXOR_LOAD_ROOT"), env("QUXOR_LOAD_TMP"));
    if (engine == qx::DbEngine::Postgres) {
        ASSERT_TRUE(quxor::testing::PgTestServer::instance().available());
        // Joins the database the parent filled; it is set before the taxpayer is chosen on it.
        quxor::testing::usePgDatabase(env("QUXOR_LOAD_PGDB"));
    }
    ASSERT_TRUE(chooseTaxpayer());
    MdlQuxorGenel::puCalismaModuAta(0);
    MdlQuxorGenel::APP_UserNameAta(env("QUXOR_LOAD_USER"));
    // The only thing besides the folder that tells the two editors apart, as their user name is
    // the same.
    MdlQuxorGenel::setLockWorkstation(env("QUXOR_LOAD_WORKSTATION"));
    qx::ScriptedMessages msgs;  // refusals and failures are told, not waited on
    const auto flagged = [&](const char *name) { return QFileInfo::exists(flags + QLatin1String(name)); };
    const QString me = env("QUXOR_LOAD_WORKSTATION");
    int n = 0;
    QElapsedTimer alive;
    alive.start();
    // The time limit ends the child even if the parent is gone and never raises the flag.
    while (!flagged("stop") && alive.elapsed() < 30000) {
        if (role == QLatin1String("post")) {
            // Read before the post begins: a post that was already under way when the flag went up
            // is not marked.
            const bool after = flagged("restarted");
            QString why;
            // The counter also rises for a failed attempt, so a retry never takes the text of the
            // one before.
            const QString text = me + QStringLiteral(" #%1").arg(++n);
            // Amounts run from 10 to 16: attempt 7 gives 10 and attempt 8 gives 11.
            const qint32 id = post(text, 10 + n % 7, &why);
            if (id > 0)
                say(QStringLiteral("P %1 %2%3").arg(id).arg(text, after ? QStringLiteral(" after") : QString()));
            else
                say(QStringLiteral("F %1").arg(why));
            // Keeps a poster from spinning while the server refuses connections; after a success
            // it goes on at once.
            if (id == 0)
                QThread::msleep(50);
            continue;
        }
        // Stays false if the handler below is never called, which is how a refused opening is told
        // from a save.
        bool saved = false;
        // Takes the editor's place. It writes to this round's local by reference, so it is set
        // anew each round and must not be called after the round.
        MdlMuhasebe::setFisEditorHandler([&](MdlMuhasebe::FisEditorIstek &r) {
            // A pair of new lines, typed for a moment, then saved.
            qx::DbStatus st;
            for (int side = 0; side < 2; ++side) {
                // The lines go into the work copy with ids taken from it; the main database does
                // not see them until the save. With 1 on each side the voucher stays balanced.
                const qint32 lineId = MdlMuhasebe::puYeniRowId_lng(1, r.tempDB);
                (void)MuhDb::exec(r.tempDB,
                            QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar, "
                                           "RowState, RowVisible, Stok, [Evrak Türü] ) VALUES ( ?, ?, ?, ?, 1, 1, 1, 0, 5 )"),
                            {lineId, r.fisRowId, side == 0 ? QStringLiteral("770.01") : QStringLiteral("320.01"), side}, &st);
            }
            // Keeps the voucher open for a moment, which gives the other editor the chance to come
            // upon it.
            QThread::msleep(15);
            // Brings the work copy into the main database; only a result above 0 counts as saved.
            saved = MdlMuhasebe::prFisKayit(r.mainDB, r.tempDB, r.fisRowId) > 0;
        });
        qint32 id = kEdited;
        const bool opened = MdlMuhasebe::lv_int_oldYear(4, id);
        // "Refused" means the voucher did not open, "failed" that it opened but was not saved. The
        // parent counts only the saved rounds, so the other two are no error.
        say(saved ? QStringLiteral("E saved") : opened ? QStringLiteral("E failed") : QStringLiteral("E refused"));
        QThread::msleep(5);
    }
    // The last handler still refers to a local of a finished round, so it is dropped before the
    // shutdown.
    MdlMuhasebe::setFisEditorHandler({});
    mdlQuxorDB::shutdown();
}

}  // namespace
