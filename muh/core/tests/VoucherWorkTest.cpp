/*
 * Tests how accounting vouchers are edited, saved, locked, listed and recovered after a crash, on
 * the database engine given by GetParam(). A test stores or omits a voucher, installs handlers in
 * place of the header and editor windows, and calls lv_int_oldYear, which prepares a work copy and
 * calls the editor handler. Inside that handler the test changes the work copy with SQL and saves
 * it with prFisKayit; after the return it compares the year database, the locks and the leftover
 * work files. Handlers, user name and run mode belong to the process, so the fixture resets them
 * around each test. Three tests start this same program again to run VoucherChild, pass its
 * settings through environment variables and read its answers from standard output.
 */
#include "MuhTestSupport.h"

#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/services/MdlQuxorGenel_Locks.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "muh/core/MdlMuhasebe_Fis.h"
#include "muh/core/MdlMuhasebe_FisIs.h"
#include "muh/core/MdlMuhasebe_FisKayit.h"
#include "muh/core/MdlMuhasebe_FisKilit.h"
#include "muh/core/MdlMuhasebe_FisListe.h"
#include "muh/core/MdlMuhasebe_FisSatir.h"
#include "muh/core/MuhDb.h"
#include "testing/pg/PgDataLayer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QThread>

#include <csignal>
#include <cstdlib>
#include <cstdio>

using namespace MdlMuhasebe;

namespace {

// The installed handlers are lambdas that mostly hold references to a test's local variables, so
// none of them may outlive the test body. SetUp starts from a known user, header memory and quit
// check; TearDown removes handlers and locks.
class VoucherWork : public MuhDbTest
{
protected:
    void SetUp() override
    {
        MuhDbTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from the base function. Without
        // this test the lines below would go on with a database that may not have been prepared.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Two main accounts with one sub account each. The content list later shows a bold group
        // row for 191 and 770 above the lines booked on 191.01 and 770.01.
        account(QStringLiteral("191"), QStringLiteral("İNDİRİLECEK KDV"), false);
        account(QStringLiteral("191.01"), QStringLiteral("KDV %20"), true);
        account(QStringLiteral("770"), QStringLiteral("GENEL YÖNETİM GİDERLERİ"), false);
        account(QStringLiteral("770.01"), QStringLiteral("KIRTASİYE"), true);
        MdlQuxorGenel::APP_UserNameAta(QStringLiteral("Ali"));
        // Accepted header values are remembered for the next voucher of the process. Without the
        // reset, the header test would be offered texts that an earlier test left.
        fisBaslikHafizaSifirla();
        // One test installs a quit check that answers true, and TearDown does not take it away.
        // Left in place, it would cancel the header step of the tests that follow.
        setQuitCheck({});
    }
    void TearDown() override
    {
        // The three handlers go first, while nothing can call them any more: their captured
        // references point into a test body that has already returned.
        setFisBaslikHandler({});
        setFisEditorHandler({});
        setDblRecShowHandler({});
        // Locks are given up while the base fixture is still standing, and before the run mode
        // goes back to 1 from the 0 that the lock tests set.
        MuhFisKilit::releaseAll();
        MdlQuxorGenel::puCalismaModuAta(1);
        MuhDbTest::TearDown();
    }

    // A line typed into the work copy as the editor writes it.
    static void workLine(const qx::DbConnectionPtr &w, qint32 id, const QString &code, int ba, double amount,
                         int state = RowNew, const QString &evrakNo = QString(), const QString &ack = QString())
    {
        qx::DbStatus st;
        ASSERT_TRUE(MuhDb::exec(w,
                                QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar, "
                                               "[Evrak No], [Açıklama], RowState, RowVisible, Stok, [Evrak Türü] ) "
                                               "VALUES ( ?, 0, ?, ?, ?, ?, ?, ?, 1, 0, 5 )"),
                                {id, code, ba, amount, evrakNo, ack, state}, &st))
            << st.message.toStdString();
    }
    void bindHeader(const QString &date = QStringLiteral("15/05/2024"), const QString &ack = QStringLiteral("Kırtasiye"))
    {
        // Captured by value, because the handler is called long after bindHeader has returned.
        // Returning true accepts the header; false would cancel the voucher before a work copy is
        // prepared.
        setFisBaslikHandler([=](int, bool, FisBaslik &v) {
            v.tarih = date;
            v.aciklama = ack;
            return true;
        });
    }
    QString workFile(int kind) const { return mdlQuxorDB::prMuhFisTmpFilename_str(kind); }
    // Asks the connection layer with the engine instead of looking for a file, so the same
    // question serves both engines.
    bool workExists(int kind) const { return qx::DbConnection::exists(workFile(kind), GetParam()); }
};

// Follows a new voucher through the whole path: id 0 goes in, the header handler fills date and
// description, the editor handler types three lines and saves, and the new RowID comes back both
// in the request and in the caller's id.
TEST_P(VoucherWork, ANewJournalVoucherIsStoredFromItsWorkCopyAndTheWorkFileGoes)
{
    bindHeader();
    qint32 storedId = 0;
    setFisEditorHandler([&](FisEditorIstek &r) {
        EXPECT_EQ(r.fisRowId, 0);
        EXPECT_EQ(r.fisTip, 4);
        EXPECT_TRUE(fisIsMesgul());
        workLine(r.tempDB, 1, QStringLiteral("770.01"), 0, 1000);
        workLine(r.tempDB, 2, QStringLiteral("191.01"), 0, 180);
        const SatirTutar minus = fisBakiyeTutari(r.tempDB, 3);
        EXPECT_TRUE(minus.change);
        EXPECT_EQ(minus.ba, 1);
        EXPECT_DOUBLE_EQ(minus.tutar, 1180);
        workLine(r.tempDB, 3, QStringLiteral("320.01"), minus.ba, minus.tutar);
        double b = 0, a = 0;
        ASSERT_TRUE(prFisToplam(r.tempDB, 4, b, a));
        EXPECT_DOUBLE_EQ(b, 1180);
        EXPECT_DOUBLE_EQ(a, 1180);
        EXPECT_TRUE(fisKaydetEnabled(b, a, true));
        storedId = prFisKayit(r.mainDB, r.tempDB, r.fisRowId);
        // The save writes the new RowID into r.fisRowId, which was 0. A further save from the same
        // editor therefore changes the stored voucher instead of making a second one.
        EXPECT_EQ(storedId, r.fisRowId);
        // The work copy now is the stored voucher.
        EXPECT_EQ(value(r.tempDB, QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE RowState = 0 AND YevmiyeRowID = ?"),
                        {storedId}).toInt(), 3);
        // The header of the work copy takes the new RowID as well, so header and lines agree with
        // the year database after the save.
        EXPECT_EQ(value(r.tempDB, QStringLiteral("SELECT RowID FROM MUH_YevmiyeAna")).toInt(), storedId);
    });
    qint32 id = 0;
    ASSERT_TRUE(lv_int_oldYear(4, id));
    ASSERT_GT(storedId, 0);
    EXPECT_EQ(id, storedId);
    EXPECT_FALSE(fisIsMesgul());
    EXPECT_FALSE(workExists(4));
    // The header totals of 1180 come from the lines; the header handler never set them. The date
    // typed as 15/05/2024 is stored as a day number.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Referans No], Tarih, [Açıklama], [Borç], [Alacak], [Fiş Tipi], [Kaynak Program] "
                                  "FROM MUH_YevmiyeAna")),
              QStringLiteral("%1|%2|Kırtasiye|1180|1180|4|1").arg(storedId).arg(day(2024, 5, 15)));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Hesap Kodu], BA, Tutar FROM MUH_YevmiyeDetay WHERE YevmiyeRowID = ? ORDER BY RowID"),
                   {storedId}),
              "770.01|0|1000;191.01|0|180;320.01|1|1180");
}

// Opens a stored voucher, changes one line, deletes one, adds one, and saves twice. Checks the
// year database, then the log, which must hold the values from before the edit.
TEST_P(VoucherWork, ReopeningKeepsTheRowIdAndLogsTheChangedAndDeletedLinesInTheirStoredForm)
{
    voucher(50, QDate(2024, 3, 4), 4, {{"770.01", 0, 100}, {"191.01", 0, 20}, {"320.01", 1, 120}});
    // The stored lines have consecutive RowIDs in the order given to voucher(): first is 770.01,
    // first + 1 is 191.01 and first + 2 is 320.01. The edits below address the lines this way.
    const qint64 first = value(QStringLiteral("SELECT MIN(RowID) FROM MUH_YevmiyeDetay")).toLongLong();
    // Switches the logging of changed vouchers on. The next test leaves this parameter unset and
    // expects an empty log.
    ASSERT_TRUE(MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, QStringLiteral("MUH_LOG_FILE"),
                                        QStringLiteral("DEGISTIR"), MdlQuxorGenel::PrmCommonDefinitions, 1)
                    .isValid());
    int saves = 0;
    setFisEditorHandler([&](FisEditorIstek &r) {
        EXPECT_EQ(r.fisRowId, 50);
        // Lines read from the year database start as unchanged (0) and visible. The save goes by
        // these states to decide what to write, so a wrong start value would rewrite untouched
        // lines.
        EXPECT_EQ(value(r.tempDB, QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE RowState = 0 AND RowVisible = 1")).toInt(), 3);
        // The work copy carries separate debit and credit columns beside BA and Tutar: the credit
        // line of 120 shows its amount in [Alacak].
        EXPECT_EQ(value(r.tempDB, QStringLiteral("SELECT [Alacak] FROM MUH_YevmiyeDetay WHERE BA = 1")).toDouble(), 120);
        qx::DbStatus st;
        // 770.01 up to 200 (changed), 191.01 deleted, a new 600 line of 20 debit, 320.01 to 240.
        ASSERT_TRUE(MuhDb::exec(r.tempDB, QStringLiteral("UPDATE MUH_YevmiyeDetay SET Tutar = 200, RowState = 2 WHERE RowID = ?"), {first}, &st));
        ASSERT_TRUE(fisSatirSil(r.tempDB, {qint32(first + 1)}));
        ASSERT_TRUE(MuhDb::exec(r.tempDB, QStringLiteral("UPDATE MUH_YevmiyeDetay SET Tutar = 240, RowState = 2 WHERE RowID = ?"), {first + 2}, &st));
        // The number must lie above those of the stored lines, otherwise the new line would
        // collide with one of them in the work copy.
        const qint32 newId = puYeniRowId_lng(1, r.tempDB);
        EXPECT_GT(newId, first + 2) << "the work copy's line counter continues after its lines";
        workLine(r.tempDB, newId, QStringLiteral("600"), 0, 40);
        double b = 0, a = 0;
        ASSERT_TRUE(prFisToplam(r.tempDB, 4, b, a));
        // Debit is now 200 + 40 = 240 and equals the changed credit of 240. Counting the deleted
        // 191.01 line would give 260.
        EXPECT_DOUBLE_EQ(b, 240) << "the deleted line no longer counts";
        EXPECT_EQ(prFisKayit(r.mainDB, r.tempDB, r.fisRowId), 50);
        ++saves;
        // A second save of the unchanged voucher writes the header with the same totals and no line.
        const qint64 linesBefore = value(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay")).toLongLong();
        // After the first save the copy's states are reset, so this save finds no line to write. A
        // new line still marked as new would be inserted a second time here.
        EXPECT_EQ(prFisKayit(r.mainDB, r.tempDB, r.fisRowId), 50);
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay")).toLongLong(), linesBefore);
        ++saves;
    });
    qint32 id = 50;
    // Both expectations after this call, two saves and id 50, show that the handler ran to its end
    // and that an existing voucher keeps its number.
    ASSERT_TRUE(lv_int_oldYear(4, id));
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(id, 50);
    EXPECT_EQ(rows(QStringLiteral("SELECT RowID, [Borç], [Alacak], [Yevmiye No] FROM MUH_YevmiyeAna")), "50|240|240|0");
    // Ordered by account code: the credit at 240, the new 600 line at 40, 770.01 at 200, and no
    // 191.01 any more.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Hesap Kodu], BA, Tutar FROM MUH_YevmiyeDetay ORDER BY [Hesap Kodu]")),
              "320.01|1|240;600|0|40;770.01|0|200");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE RowID = ?"), {first}), 1)
        << "a changed line keeps its RowID";
    // One log entry (the second save changed nothing): the header and the three
    // lines changed or deleted, as they were stored.
    EXPECT_EQ(rows(QStringLiteral("SELECT [İşlem Tipi], [Borç], [Alacak], [Fiş Tipi] FROM LOG_YevmiyeAna")), "0|120|120|4");
    // The new 600 line is missing here because it had no stored form before the edit. The amounts
    // are the old 20, 120 and 100, not the edited ones.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Hesap Kodu], BA, Tutar, Stok FROM LOG_YevmiyeDetay ORDER BY [Hesap Kodu]")),
              "191.01|0|20|0;320.01|1|120|0;770.01|0|100|0");
}

// A voucher whose sole change is two deleted lines must still be saved, with its totals taken
// again from what is left.
TEST_P(VoucherWork, WithoutTheLogSwitchNothingIsLoggedAndADeletedOnlyChangeIsSaved)
{
    voucher(51, QDate(2024, 3, 4), 4, {{"770.01", 0, 100}, {"320.01", 1, 100}, {"600", 0, 5}, {"320.02", 1, 5}});
    setFisEditorHandler([&](FisEditorIstek &r) {
        // The RowIDs are looked up by account code in the work copy, so the test does not depend
        // on the order in which lines were numbered.
        const QList<qint32> ids{qint32(value(r.tempDB, QStringLiteral("SELECT RowID FROM MUH_YevmiyeDetay WHERE [Hesap Kodu] = '600'")).toInt()),
                                qint32(value(r.tempDB, QStringLiteral("SELECT RowID FROM MUH_YevmiyeDetay WHERE [Hesap Kodu] = '320.02'")).toInt())};
        ASSERT_TRUE(fisSatirSil(r.tempDB, ids));
        // A stored line is not removed from the work copy at once. It stays as state 3 and
        // invisible, because the save needs its RowID to delete it from the year database.
        EXPECT_EQ(value(r.tempDB, QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE RowState = 3 AND RowVisible = 0")).toInt(), 2);
        EXPECT_EQ(prFisKayit(r.mainDB, r.tempDB, r.fisRowId), 51);
        // The save drops the marked lines from the work copy too, leaving 4 - 2 = 2 lines.
        EXPECT_EQ(value(r.tempDB, QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay")).toInt(), 2);
    });
    qint32 id = 51;
    ASSERT_TRUE(lv_int_oldYear(4, id));
    // Both sides were 105 before; without the pair of 5 they are 100.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Borç], [Alacak] FROM MUH_YevmiyeAna")), "100|100");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LOG_YevmiyeAna")), 0);
}

// The last argument of voucher() gives the voucher source 2. Saving it asks one question: yes
// turns the source into 1 and empties SpclTag, no keeps both. The edited description is stored in
// either case.
TEST_P(VoucherWork, AVoucherOfAnotherSourceAsksOnceAndNoKeepsItsSourceAndTag)
{
    for (const bool yes : {false, true}) {
        // Both rounds use voucher 60, so the first one has to be gone before it is stored again.
        run(QStringLiteral("DELETE FROM MUH_YevmiyeAna"));
        run(QStringLiteral("DELETE FROM MUH_YevmiyeDetay"));
        voucher(60, QDate(2024, 4, 1), 4, {{"770.01", 0, 10}, {"320.01", 1, 10}}, true, 0, 2);
        run(QStringLiteral("UPDATE MUH_YevmiyeAna SET SpclTag = '[KR:7]'"));
        qx::ScriptedMessages msgs;
        msgs.answer(yes ? qx::ResYes : qx::ResNo);
        setFisEditorHandler([&](FisEditorIstek &r) {
            qx::DbStatus st;
            // Changes the header alone. The save must still ask its question and store the text
            // although no line has changed.
            ASSERT_TRUE(MuhDb::exec(r.tempDB, QStringLiteral("UPDATE MUH_YevmiyeAna SET [Açıklama] = 'yeni'"), {}, &st));
            EXPECT_EQ(prFisKayit(r.mainDB, r.tempDB, r.fisRowId), 60);
        });
        qint32 id = 60;
        ASSERT_TRUE(lv_int_oldYear(4, id));
        ASSERT_EQ(msgs.count(), 1);
        EXPECT_TRUE(msgs.lastText().startsWith("ilgili fiş başka kaynaktan oluşturulmuş."));
        EXPECT_EQ(rows(QStringLiteral("SELECT [Açıklama], [Kaynak Program], SpclTag, [Borç] FROM MUH_YevmiyeAna")),
                  yes ? "yeni|1||10" : "yeni|2|[KR:7]|10");
    }
}

// In a voucher of kind 2 the cash account's line is kept in the work copy but with RowVisible 0,
// so the editor shows just the opposite side.
TEST_P(VoucherWork, ACollectionVoucherHidesItsCashSideInTheWorkCopy)
{
    voucher(70, QDate(2024, 6, 1), 2, {{"100.01", 0, 300}, {"120", 1, 100}, {"600", 1, 200}});
    setFisEditorHandler([&](FisEditorIstek &r) {
        EXPECT_EQ(r.fisTip, 2);
        qx::DbRows out;
        qx::DbStatus st;
        ASSERT_TRUE(MuhDb::rows(r.tempDB, QStringLiteral("SELECT [Hesap Kodu], RowVisible, [Borç], [Alacak] FROM MUH_YevmiyeDetay ORDER BY RowID"),
                                {}, &out, &st));
        ASSERT_EQ(out.rows.size(), 3u);
        // Row 0 is the cash debit of 300, hidden. The other two are visible and bring 100 + 200 =
        // 300 on the credit side.
        EXPECT_EQ(out.rows[0].at(1).toInt(), 0);
        EXPECT_EQ(out.rows[0].at(2).toDouble(), 300);
        EXPECT_EQ(out.rows[1].at(1).toInt(), 1);
        EXPECT_EQ(out.rows[2].at(3).toDouble(), 200);
        double b = 0, a = 0;
        // The totals come out at 300 on both sides although no debit line is visible; a total over
        // visible lines alone would look unbalanced.
        ASSERT_TRUE(prFisToplam(r.tempDB, 2, b, a));
        EXPECT_EQ(b, 300);
        EXPECT_EQ(a, 300);
    });
    qint32 id = 70;
    ASSERT_TRUE(lv_int_oldYear(2, id));
}

// Records what the header handler is offered. Kinds 1 and 2 bring texts of their own, kind 4 takes
// over what was last accepted, and a date before the firm's first day is moved up to it.
TEST_P(VoucherWork, HeaderDefaultsByKindAreRememberedAndTheDateRepaired)
{
    // The period starts on 1 March, so the default date of an opening voucher, 1 January, falls
    // outside it and has to be moved.
    run(QStringLiteral("UPDATE MUH_Firma SET [İlk Tarih] = ?"), {day(2024, 3, 1)});
    QList<FisBaslik> offered;
    setFisBaslikHandler([&](int, bool selectable, FisBaslik &v) {
        EXPECT_TRUE(selectable);
        // Copied before the answer, since the reference belongs to the caller.
        offered << v;
        return false;  // cancelled: nothing is prepared
    });
    qint32 id = 0;
    EXPECT_FALSE(lv_int_oldYear(1, id));
    EXPECT_FALSE(workExists(1));
    ASSERT_EQ(offered.size(), 1);
    EXPECT_EQ(offered[0].tarih, "01/03/2024") << "1 January repaired to the period's first day";
    EXPECT_EQ(offered[0].aciklama, "AÇILIŞ FİŞİMİZ");
    EXPECT_EQ(offered[0].ozelKod1, "AÇILIŞ FİŞİ");

    setFisBaslikHandler([&](int, bool, FisBaslik &v) {
        // The offer is recorded before K2 is written into it. K2 can therefore appear in
        // offered[2] only if the accepted header was remembered.
        offered << v;
        v.ozelKod2 = QStringLiteral("K2");
        return true;
    });
    setFisEditorHandler([](FisEditorIstek &) {});
    id = 0;
    EXPECT_TRUE(lv_int_oldYear(2, id));
    EXPECT_TRUE(lv_int_oldYear(4, id));
    // One offer from the cancelled kind 1, one from kind 2 and one from kind 4.
    ASSERT_EQ(offered.size(), 3);
    EXPECT_EQ(offered[2].aciklama, "TAHSİLATLARIMIZ") << "the journal voucher offers what the collection voucher left";
    EXPECT_EQ(offered[2].ozelKod1, "TAHSİLATLAR");
    EXPECT_EQ(offered[2].ozelKod2, "K2");
    EXPECT_EQ(offered[2].tarih, "01/03/2024");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna")), 0) << "an editor that saves nothing stores nothing";

    // The module quitting counts as cancel.
    setQuitCheck([] { return true; });
    QString t, a, k1, k2, k3;
    // The bound header handler would still accept, so the false result comes from the quit check
    // alone. The output texts stay empty.
    EXPECT_FALSE(MUH_YA_AcklmAL(4, true, t, a, k1, k2, k3));
    EXPECT_TRUE(a.isEmpty());
}

// One process plays two users by changing the process-wide user name. Checks that a foreign lock
// refuses the voucher, that the own lock lasts as long as the editor, and that repeated takes are
// counted.
TEST_P(VoucherWork, AVoucherLockedByAnotherUserIsNotOpenedAndOwnLocksGoWithTheModule)
{
    // The tests about locks between users run in mode 0; TearDown sets the mode back to 1.
    MdlQuxorGenel::puCalismaModuAta(0);
    voucher(80, QDate(2024, 5, 1), 4, {{"770.01", 0, 10}, {"320.01", 1, 10}});
    voucher(81, QDate(2024, 5, 2), 4, {{"770.01", 0, 10}, {"320.01", 1, 10}});
    MdlQuxorGenel::APP_UserNameAta(QStringLiteral("Veli"));
    // Taken directly through LockTake and not through MuhFisKilit, so this lock is not among those
    // the process counts as its own. That is why heldCount() is 1 and not 2 in the editor below.
    ASSERT_EQ(MdlQuxorGenel::LockTake(80).state, MdlQuxorGenel::LockAnswer::Taken);
    MdlQuxorGenel::APP_UserNameAta(QStringLiteral("Ali"));

    int shown = 0;
    setFisEditorHandler([&](FisEditorIstek &r) {
        ++shown;
        // Checked from inside the editor: the lock must already be there when the window opens,
        // under the name of the current user.
        EXPECT_EQ(MdlQuxorGenel::LockCheck(r.fisRowId), "Ali");
        EXPECT_EQ(MuhFisKilit::heldCount(), 1);
    });
    qx::ScriptedMessages msgs;
    qint32 id = 80;
    EXPECT_FALSE(lv_int_oldYear(4, id));
    EXPECT_EQ(shown, 0);
    ASSERT_EQ(msgs.count(), 1);
    EXPECT_EQ(msgs.lastText(), "İlgili fiş 'Veli' tarafından kullanımda!");
    EXPECT_FALSE(workExists(4)) << "the work copy of a refused voucher is deleted";

    id = 81;
    EXPECT_TRUE(lv_int_oldYear(4, id));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(MdlQuxorGenel::LockCheck(81), "") << "the lock goes when the editor returns";
    EXPECT_EQ(MuhFisKilit::heldCount(), 0);

    // The same voucher in a second window is hers too; its lock goes with
    // the last window.
    ASSERT_EQ(MuhFisKilit::take(81).state, MdlQuxorGenel::LockAnswer::Taken);
    ASSERT_EQ(MuhFisKilit::take(81).state, MdlQuxorGenel::LockAnswer::Taken);
    // Two takes need two releases. After the first release one window is still open, so the
    // voucher must stay locked for others.
    MuhFisKilit::release(81);
    EXPECT_EQ(MdlQuxorGenel::LockCheck(81), "Ali");
    MuhFisKilit::release(81);
    EXPECT_EQ(MdlQuxorGenel::LockCheck(81), "");

    // Locks still held when the module ends are removed; another user's stay.
    ASSERT_EQ(MuhFisKilit::take(81).state, MdlQuxorGenel::LockAnswer::Taken);
    // While a lock is held, a marker file named after the process id exists. recoverDead uses
    // these markers to find locks whose program is no longer running.
    EXPECT_TRUE(QFileInfo::exists(MuhFisKilit::markerFolder() + QStringLiteral("/%1.lck").arg(QCoreApplication::applicationPid())));
    MuhFisKilit::releaseAll();
    EXPECT_EQ(MdlQuxorGenel::LockCheck(81), "");
    // releaseAll goes by what this process has taken. Veli's lock on 80 survives, although it was
    // made from this same process.
    EXPECT_EQ(MdlQuxorGenel::LockCheck(80), "Veli");
    EXPECT_FALSE(QFileInfo::exists(MuhFisKilit::markerFolder() + QStringLiteral("/%1.lck").arg(QCoreApplication::applicationPid())));
}

// MUH_DblRec_Check searches the edited voucher's work copy first and the other vouchers after
// that. It returns whether an equal line was found and fills the query object only for a find in
// another voucher, which is what the report then shows.
TEST_P(VoucherWork, TheDuplicateCheckFindsEqualLinesInTheVoucherAndInOthersWithBoundCodes)
{
    voucher(90, QDate(2024, 2, 1), 4, {{"320.01", 1, 500}, {"770.01", 0, 500}});
    // Both lines get the same document number and description. The doubled quote is SQL for
    // O'Brien, a text that would break a statement put together without binding.
    run(QStringLiteral("UPDATE MUH_YevmiyeDetay SET [Evrak No] = 'F-1', [Açıklama] = 'O''Brien' WHERE YevmiyeRowID = 90"));
    const DblRecKodlar codes = dblRecHazirla(QStringLiteral("320,120"));
    EXPECT_EQ(codes.prefixes, QStringList({"320", "120"}));
    EXPECT_TRUE(dblRecHazirla(QString()).prefixes.isEmpty());

    qint32 work = 0;
    qx::DbConnectionPtr w = mdlQuxorDB::puMuhFisTmp_ado(4);
    // Here the work copy is opened by hand, without lv_int_oldYear. fisIsKolonlari is called
    // before the first line is written, as workLine fills working columns such as RowState and
    // RowVisible.
    ASSERT_TRUE(w);
    ASSERT_TRUE(fisIsKolonlari(w));
    work = 1;
    const QString quote = QStringLiteral("O'Brien");
    // One search against voucher 90: the chosen codes, the line's values, fisRowId as the edited
    // voucher to leave out, the expected count, and whether the query object must be filled for
    // the report.
    struct Case {
        const char *what;
        QString codesText, code, no, ack;
        int ba;
        double amount;
        qint32 fisRowId;
        int expect;
        bool display;
    };
    // Code, side, amount, document number and description must all agree. "3%0" would match 320.01
    // if % worked as a pattern, so the expected 0 proves that it is taken literally. "320-01" does
    // find 320.01, since - is accepted as the level separator.
    const QList<Case> cases = {
        {"an equal line in another voucher", "320,120", "320.01", "F-1", quote, 1, 500, 0, 1, true},
        {"the other voucher is the one edited", "320,120", "320.01", "F-1", quote, 1, 500, 90, 0, false},
        {"another side", "320", "320.01", "F-1", quote, 0, 500, 0, 0, false},
        {"another amount", "320", "320.01", "F-1", quote, 1, 500.01, 0, 0, false},
        {"an account not chosen", "120", "320.01", "F-1", quote, 1, 500, 0, 0, false},
        {"no codes chosen", "", "320.01", "F-1", quote, 1, 500, 0, 0, false},
        {"a code typed with a pattern character", "3%0", "320.01", "F-1", quote, 1, 500, 0, 0, false},
        {"a code typed with its levels by -", "320-01", "320.01", "F-1", quote, 1, 500, 0, 1, true},
        {"a quote in a code", "3'20", "320.01", "F-1", quote, 1, 500, 0, 0, false},
    };
    for (const Case &c : cases) {
        // A new object for each case, because the check fills it and a find from the case before
        // would look like one from this case.
        DblRecSorgu d;
        EXPECT_EQ(MUH_DblRec_Check(d, c.fisRowId, 0, c.code, c.no, c.ack, c.ba, c.amount, dblRecHazirla(c.codesText), w), c.expect)
            << c.what;
        EXPECT_EQ(!d.isEmpty(), c.display) << c.what;
    }
    DblRecSorgu d;
    ASSERT_EQ(MUH_DblRec_Check(d, 0, 0, "320.01", "F-1", quote, 1, 500, codes, w), 1);
    const QList<DblRecSatir> shown = dblRecSatirlar(d);
    // The report lists both lines of voucher 90, including 770.01, which is not among the chosen
    // codes: the codes limit the search, not what is shown.
    ASSERT_EQ(shown.size(), 2) << "every line of the voucher with that document number and description";
    EXPECT_EQ(shown[0].fis, "90 - 01.02.2024 - ");
    EXPECT_EQ(shown[0].hesap, "320.01 - SATICI A");
    EXPECT_EQ(shown[0].aciklama, "F-1 O'Brien");
    EXPECT_EQ(shown[0].alacak, 500);

    // In the voucher being edited: another line counts, the line itself never.
    workLine(w, 5, QStringLiteral("320.02"), 1, 75, RowNew, QStringLiteral("F-9"), quote);
    DblRecSorgu in;
    // The third argument is the RowID of the line being typed. With 5 the line does not find
    // itself; with 0 in the next check nothing is left out and the same line counts.
    EXPECT_EQ(MUH_DblRec_Check(in, 0, 5, "320.02", "F-9", quote, 1, 75, codes, w), 0);
    EXPECT_EQ(MUH_DblRec_Check(in, 0, 0, "320.02", "F-9", quote, 1, 75, codes, w), 1);
    EXPECT_TRUE(in.isEmpty()) << "the other vouchers are not searched then";
    // Lines without document number or description are equal too.
    workLine(w, 6, QStringLiteral("320.01"), 0, 40);
    // Number and description are null strings on both sides. Should they be stored as NULL, a
    // plain = would never match, so the comparison has to treat empty values as equal.
    EXPECT_EQ(MUH_DblRec_Check(in, 0, 0, "320.01", QString(), QString(), 0, 40, codes, w), 1);
    // Both lines were never stored, so deleting them removes the rows at once. Stored lines would
    // stay behind marked with state 3.
    ASSERT_TRUE(fisSatirSil(w, {5, 6}));
    EXPECT_EQ(MUH_DblRec_Check(in, 0, 0, "320.02", "F-9", quote, 1, 75, codes, w), 0) << "a deleted new line is gone";

    // The decision: the question of the voucher's own duplicate, the report's question.
    {
        qx::ScriptedMessages msgs;
        msgs.answer(qx::ResNo);
        // An empty query object means that the duplicate lies in the voucher itself. There is
        // nothing to report, just one question, and No stops the entry.
        EXPECT_FALSE(dblRecDevam(1, DblRecSorgu()));
        EXPECT_EQ(msgs.lastText(), "Bu fişte ilgili kayıta rastlandı.\r\nİşleme devam etmek istiyor musunuz?");
    }
    {
        int reports = 0;
        setDblRecShowHandler([&](const DblRecSorgu &) { ++reports; });
        qx::ScriptedMessages msgs;
        // The answers are used up in order: Ok for the notice, Yes for the question that follows
        // the report.
        msgs.answer(qx::ResOk);
        msgs.answer(qx::ResYes);
        EXPECT_TRUE(dblRecDevam(1, d));
        EXPECT_EQ(reports, 1);
        ASSERT_EQ(msgs.count(), 2);
        EXPECT_EQ(msgs.shown()[0].text, "Aynı Değerlere Sahip Kayıt(lar)a Rastlandı.");
        EXPECT_EQ(msgs.shown()[1].text, "İşleme Devam Etmek İstiyor musunuz?");
        // A count of 0 lets the entry go on even though the query object still holds the earlier
        // find.
        EXPECT_TRUE(dblRecDevam(0, d));
    }
    // Closed through its own function. The tests that need a leftover work file call w->close()
    // instead.
    mdlQuxorDB::puMuhFisTmpClose_obj(w);
    (void)work;
}

// Checks two proposals, the amount that balances the voucher and the amount that closes an
// account, and then the limit that the header date puts on document dates.
TEST_P(VoucherWork, TheBalancingAndClosingAmounts)
{
    // Account 320.01 ends with credit 700 against debit 200, a credit balance of 500. Closing it
    // takes a debit of 500, as expected further down.
    voucher(95, QDate(2024, 2, 1), 4, {{"320.01", 1, 700}, {"770.01", 0, 700}});
    voucher(96, QDate(2024, 2, 2), 4, {{"320.01", 0, 200}, {"770.01", 1, 200}});
    qx::DbConnectionPtr w = mdlQuxorDB::puMuhFisTmp_ado(4);
    ASSERT_TRUE(w);
    ASSERT_TRUE(fisIsKolonlari(w));
    SatirTutar t = fisBakiyeTutari(w, 1);
    EXPECT_FALSE(t.change) << "no other line";
    workLine(w, 1, QStringLiteral("770.01"), 0, 100.004);
    workLine(w, 2, QStringLiteral("320.01"), 1, 30);
    // A line marked as deleted. Were its credit of 500 counted, the proposal would turn to the
    // debit side.
    workLine(w, 3, QStringLiteral("600"), 1, 500, RowDeleted);
    t = fisBakiyeTutari(w, 9);
    EXPECT_TRUE(t.change);
    EXPECT_EQ(t.ba, 1);
    EXPECT_DOUBLE_EQ(t.tutar, 70);
    t = fisBakiyeTutari(w, 1);
    EXPECT_EQ(t.ba, 0) << "the current line itself is left out";
    EXPECT_DOUBLE_EQ(t.tutar, 30);

    t = hesapKapatmaTutari(QStringLiteral("320.01"), year());
    EXPECT_EQ(t.ba, 0) << "a credit balance closes on the debit side";
    EXPECT_DOUBLE_EQ(t.tutar, 500);
    // An account without bookings still gives a valid proposal: change is true with an amount of 0
    // on the debit side.
    t = hesapKapatmaTutari(QStringLiteral("191.01"), year());
    EXPECT_TRUE(t.change);
    EXPECT_EQ(t.ba, 0);
    EXPECT_DOUBLE_EQ(t.tutar, 0);

    // A header date moved back pulls later document dates with it.
    run(w, QStringLiteral("UPDATE MUH_YevmiyeDetay SET [Evrak Tarihi] = ?, RowState = 0 WHERE RowID = 1"), {day(2024, 2, 20)});
    run(w, QStringLiteral("UPDATE MUH_YevmiyeDetay SET [Evrak Tarihi] = ? WHERE RowID = 2"), {day(2024, 2, 5)});
    ASSERT_TRUE(fisEvrakTarihiSinirla(w, day(2024, 2, 10)));
    EXPECT_EQ(value(w, QStringLiteral("SELECT [Evrak Tarihi] FROM MUH_YevmiyeDetay WHERE RowID = 1")).toDouble(), day(2024, 2, 10));
    // The moved line goes from unchanged to changed (2). Without that the save would skip it and
    // the year database would keep the later date.
    EXPECT_EQ(value(w, QStringLiteral("SELECT RowState FROM MUH_YevmiyeDetay WHERE RowID = 1")).toInt(), 2);
    EXPECT_EQ(value(w, QStringLiteral("SELECT [Evrak Tarihi] FROM MUH_YevmiyeDetay WHERE RowID = 2")).toDouble(), day(2024, 2, 5));
    mdlQuxorDB::puMuhFisTmpClose_obj(w);
}

// --- two processes on one data root -----------------------------------------------

QProcessEnvironment childEnv(const QString &root, const QString &tmp, bool pg, const QString &mode)
{
    // Starts from the parent's own environment, so that the child keeps its search paths and,
    // where it is set, QUXOR_PG_INFO. The settings travel as variables because the command line
    // carries just the test filter.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUXOR_FIS_CHILD_ROOT"), root);
    env.insert(QStringLiteral("QUXOR_FIS_CHILD_TMP"), tmp);
    env.insert(QStringLiteral("QUXOR_FIS_CHILD_MODE"), mode);
    env.insert(QStringLiteral("QUXOR_FIS_CHILD_ENGINE"), pg ? QStringLiteral("1") : QStringLiteral("0"));
    // On Postgres the child has to reach the very database this test uses. If no server
    // information was handed in from outside, the address of the running server is written to
    // pg.info below tmp, so that folder must exist beforehand.
    if (pg) {
        env.insert(QStringLiteral("QUXOR_FIS_CHILD_PGDB"), qx::DbConnection::pgServer().database);
        if (!env.contains(QStringLiteral("QUXOR_PG_INFO"))) {
            const QString info = tmp + QStringLiteral("/pg.info");
            quxor::testing::PgTestServer::writeInfo(info, quxor::testing::PgTestServer::instance().address(), QString());
            env.insert(QStringLiteral("QUXOR_PG_INFO"), info);
        }
    }
    return env;
}

// The child plays a second workstation with the same data root but a temporary folder of its own.
// It holds voucher 100 open until this process creates the file "close".
TEST_P(VoucherWork, TwoProcessesOnOneDataRootAWorkstationSeesTheVoucherBusyUntilTheOtherClosesIt)
{
    MdlQuxorGenel::puCalismaModuAta(0);
    voucher(100, QDate(2024, 5, 1), 4, {{"770.01", 0, 10}, {"320.01", 1, 10}});
    const QString childTmp = path(QStringLiteral("childtmp"));
    // Created before childEnv is called, which may write pg.info into it.
    QDir().mkpath(childTmp);
    QProcess p;
    p.setProcessEnvironment(childEnv(root(), childTmp, pg(), QStringLiteral("edit")));
    // The child is this same executable. Its test is disabled so that a normal run passes it by,
    // hence the switch that admits disabled tests and a filter that names this one.
    p.setProgram(QCoreApplication::applicationFilePath());
    p.setArguments({QStringLiteral("--gtest_also_run_disabled_tests"),
                    QStringLiteral("--gtest_filter=VoucherChild.DISABLED_OpensTheVoucher")});
    p.start();
    QString out;
    // Waits up to 600 x 100 ms for the word that the child's editor is open. Output may arrive in
    // pieces, so it is collected; a child that has ended stops the loop early.
    for (int i = 0; i < 600 && !out.contains("editing") && p.state() != QProcess::NotRunning; ++i) {
        p.waitForReadyRead(100);
        out += QString::fromUtf8(p.readAllStandardOutput());
    }
    ASSERT_TRUE(out.contains("editing")) << out.toStdString() << p.readAllStandardError().toStdString();

    int shown = 0;
    setFisEditorHandler([&](FisEditorIstek &) { ++shown; });
    {
        qx::ScriptedMessages msgs;
        qint32 id = 100;
        EXPECT_FALSE(lv_int_oldYear(4, id));
        // The lock is tested before the editor is called, so the handler must not have run at all.
        EXPECT_EQ(shown, 0);
        EXPECT_EQ(msgs.lastText(), "İlgili fiş 'Ayşe' tarafından kullanımda!");
    }
    // The existence of this file is the signal; it has no content. The child looks for it every
    // 100 ms.
    QFile release(childTmp + QStringLiteral("/close"));
    ASSERT_TRUE(release.open(QIODevice::WriteOnly));
    release.close();
    ASSERT_TRUE(p.waitForFinished(60000));
    out += QString::fromUtf8(p.readAllStandardOutput());
    // The child's exit code is 1 if one of its own expectations failed, which brings its failures
    // into this test.
    EXPECT_EQ(p.exitCode(), 0) << out.toStdString() << p.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains("closed")) << out.toStdString();
    // The child has ended and its lock has gone, so the same voucher now opens here and the
    // handler runs for the first time.
    qint32 id = 100;
    EXPECT_TRUE(lv_int_oldYear(4, id));
    EXPECT_EQ(shown, 1);
}

// The child takes the lock of voucher 110 and kills itself, so no cleanup code runs. Its lock and
// its marker file stay behind, and recoverDead has to tell from the marker that the owner is gone.
TEST_P(VoucherWork, TheLocksOfAModuleThatDiedAreRemovedAtTheNextStart)
{
    MdlQuxorGenel::puCalismaModuAta(0);
    voucher(110, QDate(2024, 5, 1), 4, {{"770.01", 0, 10}, {"320.01", 1, 10}});
    QProcess p;
    // The same computer: the child keeps its marker where this process looks.
    p.setProcessEnvironment(childEnv(root(), mdlQuxorDB::tempRoot(), pg(), QStringLiteral("die")));
    p.setProgram(QCoreApplication::applicationFilePath());
    p.setArguments({QStringLiteral("--gtest_also_run_disabled_tests"),
                    QStringLiteral("--gtest_filter=VoucherChild.DISABLED_OpensTheVoucher")});
    p.start();
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    // A kill by signal is reported as CrashExit. A normal exit would mean that the child failed
    // before it reached the kill.
    ASSERT_EQ(p.exitStatus(), QProcess::CrashExit) << out.toStdString() << p.readAllStandardError().toStdString();
    ASSERT_TRUE(out.contains("locked")) << out.toStdString();
    // The lock must still be there before the recovery; otherwise the next lines would prove
    // nothing.
    EXPECT_EQ(MdlQuxorGenel::LockCheck(110), "Ayşe");
    EXPECT_EQ(MuhFisKilit::recoverDead(), 1);
    EXPECT_EQ(MdlQuxorGenel::LockCheck(110), "");
    EXPECT_TRUE(QDir(MuhFisKilit::markerFolder()).entryList({QStringLiteral("*.lck")}, QDir::Files).isEmpty());
}


// Two programs on one computer, one data root and one temporary folder.
TEST_P(VoucherWork, TwoProgramsOnOneComputerKeepTheirOwnWorkCopiesAndADeadOnesHalfVoucherComesBack)
{
    // Runs one child to its end and gathers its "key:value" lines. The split is at the first
    // colon, so a path with colons stays whole. EXPECT is used because ASSERT cannot return from a
    // lambda that gives back a value.
    const auto child = [&](const QString &mode, QProcess::ExitStatus wanted) {
        QProcess p;
        p.setProcessEnvironment(childEnv(root(), mdlQuxorDB::tempRoot(), pg(), mode));
        p.setProgram(QCoreApplication::applicationFilePath());
        p.setArguments({QStringLiteral("--gtest_also_run_disabled_tests"),
                        QStringLiteral("--gtest_filter=VoucherChild.DISABLED_OpensTheVoucher")});
        p.start();
        EXPECT_TRUE(p.waitForFinished(60000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_EQ(p.exitStatus(), wanted) << out.toStdString() << p.readAllStandardError().toStdString();
        QHash<QString, QString> said;
        for (const QString &line : out.split(u'\n'))
            if (const qsizetype at = line.indexOf(u':'); at > 0)
                said.insert(line.left(at), line.mid(at + 1));
        return said;
    };
    bindHeader();
    QString mine, theirs;
    int shown = 0;
    setFisEditorHandler([&](FisEditorIstek &r) {
        ++shown;
        // Kept for the checks after the editor returns, when r is no longer valid.
        mine = r.tempDB->path();
        workLine(r.tempDB, 1, QStringLiteral("770.01"), 0, 1000);
        // The other program starts a voucher of the same kind and dies in its editor.
        const QHash<QString, QString> said = child(QStringLiteral("half"), QProcess::CrashExit);
        theirs = said.value(QStringLiteral("work"));
        EXPECT_EQ(said.value(QStringLiteral("left")), "") << "this program's open voucher is not its half voucher";
        // A path comes back only if the child got as far as typing its line, because it prints
        // "work:" after the insert.
        EXPECT_FALSE(theirs.isEmpty());
        EXPECT_NE(theirs, mine);
        // The child typed a line on 191.01 into its own copy. Had both programs shared one file,
        // two lines or the wrong account would turn up here.
        EXPECT_EQ(value(r.tempDB, QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay")).toInt(), 1);
        EXPECT_EQ(value(r.tempDB, QStringLiteral("SELECT [Hesap Kodu] FROM MUH_YevmiyeDetay")).toString(), "770.01");
        EXPECT_EQ(value(r.tempDB, QStringLiteral("SELECT [Açıklama] FROM MUH_YevmiyeAna")).toString(), "Kırtasiye")
            << "the work copy open here is untouched";
    });
    qint32 id = 0;
    ASSERT_TRUE(lv_int_oldYear(4, id));
    ASSERT_EQ(shown, 1);
    EXPECT_FALSE(qx::DbConnection::exists(mine, GetParam())) << "this program's work copy goes with its editor";
    ASSERT_TRUE(qx::DbConnection::exists(theirs, GetParam())) << "the dead program's work copy stays";
    EXPECT_EQ(prTmpFileChecked_str(), "") << "not this program's half voucher while the other number is free";
    // The next program started takes the dead one's number and offers its half voucher.
    EXPECT_EQ(child(QStringLiteral("list"), QProcess::NormalExit).value(QStringLiteral("left")), theirs);
    // The "list" child only names the file and does not resume it, so the test has to remove it
    // itself.
    EXPECT_TRUE(qx::DbConnection::remove(theirs, GetParam()));
}

// Covers the voucher list with its date range and half voucher row, the content view grouped by
// main account with its filter, and deletion with logging.
TEST_P(VoucherWork, TheListTakesTheMonthAndTheHalfVoucherAndTheContentGroupsByMainAccount)
{
    voucher(200, QDate(2024, 5, 2), 4, {{"770.01", 0, 1000}, {"191.01", 0, 180}, {"320.01", 1, 1180}});
    voucher(201, QDate(2024, 6, 2), 4, {{"600", 0, 5}, {"320.02", 1, 5}});
    run(QStringLiteral("UPDATE MUH_YevmiyeAna SET [Açıklama] = 'Kırtasiye' WHERE RowID = 200"));
    qx::DbRows list;
    // The range is given as day numbers and takes in May, so voucher 201 of 2 June is left out.
    ASSERT_TRUE(fisListeOku(year(), qint32(day(2024, 5, 1)), qint32(day(2024, 5, 31)), QString(), &list));
    ASSERT_EQ(list.rows.size(), 1u);
    EXPECT_EQ(list.rows[0].at(0).toInt(), 200);
    EXPECT_EQ(list.rows[0].at(5).toString(), "Kırtasiye");
    EXPECT_EQ(list.rows[0].at(6).toDouble(), 1180);

    // A work file left behind gives the half voucher first, with the file's kind.
    EXPECT_EQ(prTmpFileChecked_str(), "");
    // A work file of kind 3 that is closed but not removed looks like one left by a program that
    // ended in its editor. It has no header, so the kind 3 in the list below comes from the file
    // name ending in _Tdy.
    qx::DbConnectionPtr w = mdlQuxorDB::puMuhFisTmp_ado(3);
    ASSERT_TRUE(w);
    w->close();
    const QString left = prTmpFileChecked_str();
    EXPECT_TRUE(left.endsWith("_Tdy")) << left.toStdString();
    ASSERT_TRUE(fisListeOku(year(), qint32(day(2024, 1, 1)), qint32(day(2024, 12, 31)), left, &list));
    // The half voucher comes on top with id -1, followed by the two stored vouchers.
    ASSERT_EQ(list.rows.size(), 3u);
    EXPECT_EQ(list.rows[0].at(0).toInt(), -1);
    EXPECT_EQ(list.rows[0].at(5).toString(), "Yarım Fiş");
    EXPECT_EQ(list.rows[0].at(11).toInt(), 3);
    EXPECT_TRUE(qx::DbConnection::remove(left, GetParam()));

    // Writes each row as "code side debit/credit style", so that a whole content view can be
    // compared as one string. The total row has no code and side 2.
    auto text = [](const QList<FisIcerikSatir> &rows) {
        QStringList out;
        for (const FisIcerikSatir &r : rows)
            out << QStringLiteral("%1 %2 %3/%4 %5").arg(r.hesapKodu).arg(r.ba).arg(r.borc).arg(r.alacak).arg(r.rowStyle);
        return out.join(QStringLiteral("; "));
    };
    // Takes the place of the function of the same name within this test, so that calls can stand
    // inside an expression; a failed read is reported here.
    const auto fisIcerikOku = [](const qx::DbConnectionPtr &cn, qint32 rowId, const QString &filter, const QString &ack) {
        QList<FisIcerikSatir> out;
        EXPECT_TRUE(MdlMuhasebe::fisIcerikOku(cn, rowId, filter, ack, &out));
        return out;
    };
    // Debit groups come before credit groups, each ordered by code, with a bold main account row
    // holding the sum of its lines: 770 shows the 1000 of 770.01. The total closes the view with
    // 1180/1180.
    EXPECT_EQ(text(fisIcerikOku(year(), 200, QString(), QStringLiteral("Kırtasiye"))),
              "191 0 180/0 bold; 191.01 0 180/0 ; 770 0 1000/0 bold; 770.01 0 1000/0 ; 320 1 0/1180 bold; "
              "320.01 1 0/1180 ;  2 1180/1180 total");
    const QList<FisIcerikSatir> all = fisIcerikOku(year(), 200, QString(), QStringLiteral("Kırtasiye"));
    EXPECT_EQ(all.last().aciklama, "Fiş Toplamı");
    EXPECT_EQ(all.last().hesapAdi, "Kırtasiye");
    EXPECT_EQ(text(fisIcerikOku(year(), 200, QStringLiteral("77*"), QString())),
              "770 0 1000/0 bold; 770.01 0 1000/0 ;  2 1180/1180 total")
        << "the filter leaves lines and groups out, never the total";
    // Without * the filter must equal the code of a line. The line is on 770.01, so neither it nor
    // its group row 770 appears.
    EXPECT_EQ(text(fisIcerikOku(year(), 200, QStringLiteral("770"), QString())), " 2 1180/1180 total");
    // The quotes are taken as part of the text to look for. If they reached the SQL as syntax, the
    // condition would let every line through.
    EXPECT_EQ(text(fisIcerikOku(year(), 200, QStringLiteral("x' OR '1'='1"), QString())), " 2 1180/1180 total");
    // Account 600 is booked directly without a sub account, so its group row and its line have the
    // same code and both are bold.
    EXPECT_EQ(text(fisIcerikOku(year(), 201, QString(), QString())),
              "600 0 5/0 bold; 600 0 5/0 bold; 320 1 0/5 bold; 320.02 1 0/5 ;  2 5/5 total");
    // Five accounts are booked in the two vouchers: 770.01, 191.01, 320.01, 600 and 320.02.
    EXPECT_EQ(prCalisanHesaplar(year()).size(), 5);

    // Deleting a voucher takes its lines, and logs it when asked.
    EXPECT_TRUE(fisSil(year(), 200, true));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE YevmiyeRowID = 200")), 0);
    // A deletion is logged with type 1, a change with type 0. Here the third argument of fisSil
    // asks for the log, without the parameter that the change log needs.
    EXPECT_EQ(rows(QStringLiteral("SELECT [İşlem Tipi], [Açıklama] FROM LOG_YevmiyeAna")), "1|Kırtasiye");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LOG_YevmiyeDetay")), 3);
    EXPECT_FALSE(fisSil(year(), 200, false)) << "nothing left to delete";
}

// Builds by hand what a program leaves when it ends in the editor: a work file of kind 3 with a
// header and one line. Then it is opened again through its path.
TEST_P(VoucherWork, AHalfVoucherIsResumedFromItsLeftoverWorkFileWithItsKindAndLines)
{
    {
        qx::DbConnectionPtr w = mdlQuxorDB::puMuhFisTmp_ado(3);
        ASSERT_TRUE(w);
        ASSERT_TRUE(fisIsKolonlari(w));
        // The header has RowID 0, as in a voucher never saved, and carries the kind 3 that the
        // resumed editor must be given.
        run(w, QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, Tarih, [Açıklama], [Fiş Tipi], [Kaynak Program] ) "
                              "VALUES ( 0, -1, ?, 'yarım', 3, 1 )"),
            {day(2024, 7, 1)});
        workLine(w, 1, QStringLiteral("770.01"), 0, 60);
        w->close();  // the program ended with the editor open
    }
    const QString left = prTmpFileChecked_str();
    ASSERT_TRUE(left.endsWith("_Tdy"));
    int shown = 0;
    setFisEditorHandler([&](FisEditorIstek &r) {
        ++shown;
        EXPECT_EQ(r.fisTip, 3) << "the kind of the work copy's header";
        EXPECT_EQ(r.fisRowId, 0) << "a voucher never saved is a new one";
        EXPECT_EQ(value(r.tempDB, QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay")).toInt(), 1) << "its lines are kept";
        EXPECT_EQ(value(r.tempDB, QStringLiteral("SELECT [Açıklama] FROM MUH_YevmiyeAna")).toString(), "yarım");
    });
    // -1 is the id that the voucher list gives to a half voucher. The call replaces it with the
    // RowID found in the work copy, here 0.
    qint32 id = -1;
    // Kind 0 is passed on purpose: with a work file given, the kind is read from its header.
    ASSERT_TRUE(lv_int_oldYear(0, id, left));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(prTmpFileChecked_str(), "") << "the resumed work file goes when the editor returns";
}

// A save is refused, in its own unit, when its stored lines do not balance or
// are not those the work copy was read from (another save came in between).
TEST_P(VoucherWork, ASaveWhoseStoredLinesDoNotBalanceOrChangedMeanwhileIsRefused)
{
    struct Case {
        const char *name;
        double otherDebit, otherCredit;   // what another save left in the year file after the copy
        double credit;                    // the edit's new credit amount (the debit line 191.01 adds 20)
        const char *says;
    };
    // The balance is taken over the stored lines after the write. Case 1 gives debit 100 + 20 =
    // 120 against 110. Case 2 balances within the copy (120 to 120), but the other save left 150,
    // so 170 stands against 120. Case 3 writes the header alone and balances at 150, yet the
    // stored lines are no longer the 100 that the copy was read from.
    const Case cases[] = {
        {"the work copy itself is off by 10", 100, 100, 110, "fişin satırları denk değil (borç 120,00, alacak 110,00)."},
        {"a stale copy over another balanced save", 150, 150, 120, "fişin satırları denk değil (borç 170,00, alacak 120,00)."},
        {"a stale copy that balances by itself", 150, 150, 0, "fiş, açıldıktan sonra başka bir yerde değiştirilmiş. Fişi kapatıp yeniden açın."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        run(QStringLiteral("DELETE FROM MUH_YevmiyeAna"));
        run(QStringLiteral("DELETE FROM MUH_YevmiyeDetay"));
        voucher(90, QDate(2024, 5, 1), 4, {{"770.01", 0, 100}, {"320.01", 1, 100}});
        qx::ScriptedMessages msgs;
        setFisEditorHandler([&](FisEditorIstek &r) {
            // The handler runs after the work copy has been read, so these updates act like a save
            // made elsewhere in between.
            run(QStringLiteral("UPDATE MUH_YevmiyeDetay SET Tutar = ? WHERE BA = 0"), {c.otherDebit});
            run(QStringLiteral("UPDATE MUH_YevmiyeDetay SET Tutar = ? WHERE BA = 1"), {c.otherCredit});
            if (c.credit != 0) {
                run(r.tempDB, QStringLiteral("UPDATE MUH_YevmiyeDetay SET Tutar = ?, RowState = 2 WHERE BA = 1"), {c.credit});
                // RowID 9000 is far above the copied lines and cannot meet one of them.
                workLine(r.tempDB, 9000, QStringLiteral("191.01"), 0, 20);
            } else {
                run(r.tempDB, QStringLiteral("UPDATE MUH_YevmiyeAna SET [Açıklama] = 'yeni'"));
            }
            // A refused save returns 0 and shows one message. The editor itself still ends
            // normally, so lv_int_oldYear returns true below.
            EXPECT_EQ(prFisKayit(r.mainDB, r.tempDB, r.fisRowId), 0);
        });
        qint32 id = 90;
        ASSERT_TRUE(lv_int_oldYear(4, id));
        ASSERT_EQ(msgs.count(), 1);
        EXPECT_EQ(msgs.lastText(), QStringLiteral("Fiş kaydedilemedi: ") + QString::fromUtf8(c.says));
        // Nothing of the refused save stays: the other save's lines and the old header.
        EXPECT_EQ(rows(QStringLiteral("SELECT [Açıklama], [Borç], [Alacak] FROM MUH_YevmiyeAna")).section('|', 1, 2), "100|100");
        // No 191.01 line and no new credit amount may be left: the lines had already been written
        // when the balance was taken, so the refusal has to undo them.
        EXPECT_EQ(rows(QStringLiteral("SELECT [Hesap Kodu], Tutar FROM MUH_YevmiyeDetay ORDER BY [Hesap Kodu]")),
                  QStringLiteral("320.01|%1;770.01|%2").arg(c.otherCredit).arg(c.otherDebit));
    }
}

// Runs the tests of the fixture for the engines. VoucherChild below is a plain TEST, because it
// learns its engine from the environment.
QUXOR_ENGINE_SUITE(VoucherWork);

// Run by the two tests above in a process of their own: the user Ayşe opens
// voucher 100 and keeps it open until told, or takes the lock of 110 and dies.
TEST(VoucherChild, DISABLED_OpensTheVoucher)
{
    const QByteArray rootEnv = qgetenv("QUXOR_FIS_CHILD_ROOT");
    // Without the parent's variables there is no data root to work on, for instance when someone
    // runs the disabled tests directly.
    if (rootEnv.isEmpty())
        GTEST_SKIP();
    const QString root = QString::fromUtf8(rootEnv);
    const QString tmp = QString::fromUtf8(qgetenv("QUXOR_FIS_CHILD_TMP"));
    const qx::DbEngine engine = qgetenv("QUXOR_FIS_CHILD_ENGINE") == "1" ? qx::DbEngine::Postgres : qx::DbEngine::Sqlite;
    // Engine, module kind, year and folders are set before the company and its year file are
    // opened by the two asserted calls below, as those have to find the data the parent prepared.
    mdlDBVersion::setEngine(engine);
    mdlQuxorDB::setModuleKind(3);
    mdlQuxorDB::puYilSet(2024);
    qx::DbConnection::setDataRoot(root);
    mdlQuxorDB::puDataRootSet(root);
    mdlQuxorDB::setTempRoot(tmp);
    if (engine == qx::DbEngine::Postgres && quxor::testing::PgTestServer::instance().available())
        quxor::testing::usePgDatabase(QString::fromUtf8(qgetenv("QUXOR_FIS_CHILD_PGDB")));
    ASSERT_TRUE(mdlQuxorDB::puMukDirSet(mdlQuxorDB::puMukDirOf_str(3, QStringLiteral("ABC"))));
    ASSERT_TRUE(mdlQuxorDB::puMukDosSet(QStringLiteral("2024muh.wdb")));
    MdlQuxorGenel::puCalismaModuAta(0);
    // A user other than the parent's Ali, so that the parent can recognise the owner of the lock
    // by name.
    MdlQuxorGenel::APP_UserNameAta(QStringLiteral("Ayşe"));
    // "list", "half" and "die" end the process in their own branch; "edit" runs through to the end
    // of the function.
    const QByteArray mode = qgetenv("QUXOR_FIS_CHILD_MODE");
    if (mode == "list") {
        std::printf("left:%s\n", qPrintable(prTmpFileChecked_str()));
        // Standard output is a pipe here and therefore buffered, and neither _Exit nor a kill
        // writes the buffer out. Each answer has to be flushed before the process ends.
        std::fflush(stdout);
        std::_Exit(0);
    }
    if (mode == "half") {
        // A new journal voucher typed and the program killed in the editor.
        std::printf("left:%s\n", qPrintable(prTmpFileChecked_str()));
        // Date and text differ from those of the parent's voucher, so a mixed-up header would show
        // in the parent's check for "Kırtasiye".
        setFisBaslikHandler([](int, bool, FisBaslik &v) {
            v.tarih = QStringLiteral("20/05/2024");
            v.aciklama = QStringLiteral("yarım kalan");
            return true;
        });
        setFisEditorHandler([](FisEditorIstek &r) {
            qx::DbStatus st;
            // The parent reads "work:" only when the typed line is in the work copy.
            if (!MuhDb::exec(r.tempDB,
                             QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar, "
                                            "RowState, RowVisible, Stok ) VALUES ( 1, 0, '191.01', 0, 77, 1, 1, 0 )"),
                             {}, &st))
                std::_Exit(3);
            std::printf("work:%s\n", qPrintable(r.tempDB->path()));
            std::fflush(stdout);
            // SIGKILL cannot be caught, so no destructor or cleanup runs and the work copy stays
            // as a crash would leave it.
            std::raise(SIGKILL);
        });
        qint32 id = 0;
        lv_int_oldYear(4, id);
        // Reached only if the editor was never killed. The normal exit then fails the parent,
        // which expects a crash.
        std::_Exit(1);
    }
    if (mode == "die") {
        // Takes the lock without opening an editor, so the marker and the lock are what remains
        // for recoverDead.
        ASSERT_EQ(MuhFisKilit::take(110).state, MdlQuxorGenel::LockAnswer::Taken);
        std::printf("locked\n");
        std::fflush(stdout);
        std::raise(SIGKILL);
    }
    setFisEditorHandler([&](FisEditorIstek &r) {
        EXPECT_EQ(r.fisRowId, 100);
        std::printf("editing\n");
        std::fflush(stdout);
        // Keeps the voucher open until the parent's file appears, at most about 60 seconds, so
        // that a parent that has failed does not leave this process waiting for ever.
        for (int i = 0; i < 600 && !QFileInfo::exists(tmp + QStringLiteral("/close")); ++i)
            QThread::msleep(100);
    });
    qint32 id = 100;
    ASSERT_TRUE(lv_int_oldYear(4, id));
    // Locks and data layer are closed before "closed" is printed, so the parent can open the
    // voucher as soon as this process has ended.
    MuhFisKilit::releaseAll();
    setFisEditorHandler({});
    mdlQuxorDB::shutdown();
    std::printf("closed\n");
    std::fflush(stdout);
    // Leave before the static teardown of the data layer: the answer is given.
    std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
}

}  // namespace
