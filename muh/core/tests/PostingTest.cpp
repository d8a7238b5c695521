/*
 * Posts vouchers through ClsMUH and compares the rows that reach the year file. A save begins with
 * YA_saveStart, takes its lines through YD_save and their stock movements through STK()->Save, and
 * becomes visible to others only with YA_saveEnd. The tests follow that path on both engines, with
 * good lines, refused lines, failures half way, a closed connection and a caller's own
 * transaction. The last part starts this same program as a child process that kills itself during
 * or after a save, then counts what is left in the file.
 */
#include "MuhTestSupport.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/mdlDatabaseAdo.h"
#include "muh/core/ClsMUH.h"
#include "muh/core/MdlMuhasebe_Seams.h"
#include "muh/core/MdlXmlImport_Transfer.h"
#include "testing/pg/PgDataLayer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>

#include <algorithm>
#include <csignal>
#include <cstdio>

namespace {

// Adds two helpers to the database fixture: open() makes a ClsMUH ready for the 2024 year and
// line() posts one line through it.
class Posting : public MuhDbTest
{
protected:
    // With ref 0 a new line is stored, otherwise the line with that RowID is changed. An expect
    // above 0 accepts any positive id, because line numbers are not fixed. 0 stands for a line
    // left out without an error and -1 for a failure that spoils the whole voucher.
    static void line(ClsMUH &m, const QString &code, int ba, double amount, qint32 ref = 0, qint32 expect = 1)
    {
        m.setYD_hKod(code);
        m.setYD_ba(ba);
        m.setYD_tutar(amount);
        const qint32 id = m.YD_save(ref);
        if (expect > 0) {
            EXPECT_GT(id, 0) << code.toStdString() << " " << m.lastStatus().message.toStdString();
        } else {
            EXPECT_EQ(id, expect) << code.toStdString();
        }
    }
    void open(ClsMUH &m)
    {
        // The connections are set before the date because the date setter moves the date by the
        // official print date, which it reads from the year file.
        m.setCN(year());
        m.setCNHsp(year());
        m.setYA_tarih(QDate(2024, 5, 10));
    }
};

TEST_P(Posting, AVoucherWithItsLinesAndStockMovementsInOneTransaction)
{
    ClsMUH m;
    open(m);
    EXPECT_EQ(m.YA_tarih(), QDate(2024, 5, 10));
    // The text is cleaned before it is stored: the asterisk, quotes, tab and square brackets go,
    // the percent sign stays, and the result is "Satış faturasıA %20". The special tag below keeps
    // its brackets.
    m.setYA_ack(QStringLiteral("Satış* 'faturası'\t[A] %20"));
    m.setYA_oKod1(QStringLiteral("  K1~  "));
    m.setYA_spclTag(QStringLiteral("[KR:7]"));
    // The arguments are the voucher to rewrite or 0 for a new one, whether to compare the source
    // program, whether to delete the stored lines, and the owner of the record.
    const qint32 id = m.YA_saveStart(0, false, true, QStringLiteral("Ali"));
    ASSERT_GT(id, 0) << m.lastStatus().message.toStdString();

    // Line values stay on the object from one YD_save to the next. The document number set here
    // therefore appears on all three lines, while the stock mark and the date have to be taken
    // back by hand before the second.
    m.setYD_stok(true);
    m.setYD_no(QStringLiteral("A-1'2%"));
    m.setYD_tarih(QStringLiteral("09.05.2024"));
    line(m, QStringLiteral("153"), 0, 118.004);
    // The stock object belongs to the line saved last, so its movements must be saved before the
    // next line is posted. The join at the end of the test proves that both hang on the 153 line.
    ClsSTK *stk = m.STK();
    ASSERT_TRUE(stk);
    stk->setKod(QStringLiteral("MAL1"));
    stk->setMiktar(1.23456);
    stk->setBFiyat(100);
    stk->setTutarT(118.004);
    EXPECT_GT(stk->Save(), 0);
    // Only the code is changed; quantity, price and total stay from the first movement, so MAL2 is
    // stored with the same 1.2346, 100 and 118.
    stk->setKod(QStringLiteral("MAL2"));
    EXPECT_GT(stk->Save(), 0);
    m.setYD_stok(false);
    m.setYD_tarih(QVariant());
    // The separator is brought to the chart's form, so "320-01" is posted to 320.01.
    line(m, QStringLiteral("320-01"), 1, 100);
    line(m, QStringLiteral("600"), 1, 18);

    // Nothing is visible to another connection before the end.
    qx::DbStatus st;
    // A second connection is needed because the saving one sees its own uncommitted rows and would
    // prove nothing.
    const qx::DbConnectionPtr other = qx::DbConnection::open(yearPath(), GetParam(), &st);
    ASSERT_TRUE(other) << st.message.toStdString();
    EXPECT_EQ(value(other, QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna")).toInt(), 0);

    EXPECT_EQ(m.YA_saveEnd(), id);
    EXPECT_EQ(m.state(), ClsMUH::State::Ended);
    // The totals are rounded to two decimals: 118.004 becomes 118 on the debit side, against 100 +
    // 18 on the credit side. The "%20" is put in through arg, since QString would take it for a
    // place marker if it stood in the pattern.
    EXPECT_EQ(rows(QStringLiteral("SELECT RowID, [Referans No], [Yevmiye No], Kontrol, Tarih, [Açıklama], [Borç], [Alacak], "
                                  "[Özel Kod 1], [Fiş Tipi], [Kaynak Program], SpclTag, [Kayıt Sahibi] FROM MUH_YevmiyeAna")),
              QStringLiteral("%1|%1|0|-1|%2|Satış faturasıA %3|118|118|K1|4|1|[KR:7]|Ali")
                  .arg(id)
                  .arg(day(2024, 5, 10))
                  .arg(QStringLiteral("%20")));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Hesap Kodu], BA, Tutar, Stok, [Evrak No], [Evrak Tarihi], [Evrak Türü] "
                                  "FROM MUH_YevmiyeDetay WHERE YevmiyeRowID = ? ORDER BY RowID"),
                   {id}),
              QStringLiteral("153|0|118|-1|A-12%2|%1|5;320.01|1|100|0|A-12%2|null|5;600|1|18|0|A-12%2|null|5")
                  .arg(day(2024, 5, 9))
                  .arg(QLatin1Char('%')));
    // Quantities keep four decimals, 1.23456 becoming 1.2346, while the total is rounded to two.
    EXPECT_EQ(rows(QStringLiteral("SELECT H.Kod, H.BA, H.Miktar, H.[Birim Fiyat], H.[Toplam Tutar], H.Tip FROM STK_Hareket AS H "
                                  "INNER JOIN MUH_YevmiyeDetay AS D ON H.[KayıtId] = D.RowID WHERE D.[Hesap Kodu] = '153' "
                                  "ORDER BY H.RowId")),
              QStringLiteral("MAL1|0|1.2346|100|118|1;MAL2|0|1.2346|100|118|1"));
}

TEST_P(Posting, AVoucherWithoutAmountIsNeitherCreatedNorChanged)
{
    ClsMUH m;
    open(m);
    ASSERT_GT(m.YA_saveStart(0, false, true), 0);
    // No amount, no code and an unknown account each give 0 and not -1, so the save stays usable;
    // it ends with nothing stored because no line was taken.
    line(m, QStringLiteral("120"), 0, 0, 0, 0);
    line(m, QString(), 1, 10, 0, 0);
    line(m, QStringLiteral("999.99"), 1, 10, 0, 0);  // not in the chart, creation declined
    EXPECT_EQ(m.YA_saveEnd(), 0);
    EXPECT_EQ(m.state(), ClsMUH::State::Cancelled);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna")), 0);

    voucher(40, QDate(2024, 2, 2), 4, {{"120", 0, 10}, {"600", 1, 10}}, true, 17);
    // Lines deleted and none written: rolled back, the voucher as it was.
    m.setYA_ack(QStringLiteral("yeni"));
    // The stored lines are deleted at the start, so ending without a new line would leave an empty
    // voucher. YA_saveEnd rolls back instead and gives 0, and both the lines and the header
    // return.
    EXPECT_EQ(m.YA_saveStart(40, false, true), 40);
    EXPECT_EQ(m.YA_saveEnd(), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT [Yevmiye No], [Açıklama], [Borç] FROM MUH_YevmiyeAna WHERE RowID = 40")),
              QStringLiteral("17|null|10"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE YevmiyeRowID = 40")), 2);
    // Without line deletion the stored lines give the totals and the header change stays.
    EXPECT_EQ(m.YA_saveStart(40, false, false), 40);
    EXPECT_EQ(m.YA_saveEnd(), 40);
    EXPECT_EQ(rows(QStringLiteral("SELECT [Yevmiye No], [Referans No], [Açıklama], [Borç], [Alacak] FROM MUH_YevmiyeAna WHERE RowID = 40")),
              QStringLiteral("0|40|yeni|10|10"));
}

TEST_P(Posting, ANegativeAmountTakesTheOtherSideAndTheHeaderEqualsTheStoredLines)
{
    ClsMUH m;
    open(m);
    const qint32 id = m.YA_saveStart(0, false, true);
    ASSERT_GT(id, 0);
    line(m, QStringLiteral("120"), 0, 100);
    line(m, QStringLiteral("600"), 1, 110);
    // -10 on the credit side is stored as 10 on the debit side, so amounts in the table stay
    // positive. The debit total is 100 + 10 + 25.5 and the credit total 110 + 25.5, both 135.5,
    // equal to the sums over the stored lines.
    line(m, QStringLiteral("600"), 1, -10);
    line(m, QStringLiteral("320.01"), 0, -25.5);
    line(m, QStringLiteral("153"), 1, -25.5);
    EXPECT_EQ(m.YA_saveEnd(), id);
    EXPECT_EQ(rows(QStringLiteral("SELECT [Hesap Kodu], BA, Tutar FROM MUH_YevmiyeDetay WHERE YevmiyeRowID = ? ORDER BY RowID"),
                   {id}),
              QStringLiteral("120|0|100;600|1|110;600|0|10;320.01|1|25.5;153|0|25.5"));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Borç], [Alacak] FROM MUH_YevmiyeAna WHERE RowID = ?"), {id}),
              QStringLiteral("135.5|135.5"));
    EXPECT_EQ(rows(QStringLiteral("SELECT SUM(IIF(BA = 0, Tutar, 0)), SUM(IIF(BA = 1, Tutar, 0)) FROM MUH_YevmiyeDetay "
                                  "WHERE YevmiyeRowID = ?"),
                   {id}),
              QStringLiteral("135.5|135.5"));
}

// The broker closes the year connection on every taxpayer or year change; a
// save that was under way then must leave the stored voucher as it was.
TEST_P(Posting, ClosingTheYearConnectionInTheMiddleOfASaveKeepsTheStoredVoucher)
{
    voucher(40, QDate(2024, 2, 2), 4, {{"120", 0, 10}, {"600", 1, 10}}, true, 17);
    {
        // The inner block ends the object's life before the file is opened again, so its
        // destructor is part of what the stored voucher has to survive.
        ClsMUH m;
        open(m);
        m.setYA_ack(QStringLiteral("yarım kalan"));
        ASSERT_EQ(m.YA_saveStart(40, false, true), 40);
        line(m, QStringLiteral("153"), 0, 77);
        mdlQuxorDB::APP_DBClose(1);  // the year connection goes, the save not ended
        // The end must not report success once its connection is gone: it gives 0 and the state
        // does not become Ended.
        EXPECT_EQ(m.YA_saveEnd(), 0);
        EXPECT_NE(m.state(), ClsMUH::State::Ended);
    }
    qx::DbStatus st;
    // The fixture's year connection was closed above, so the stored state is read through a new
    // one.
    const qx::DbConnectionPtr again = qx::DbConnection::open(yearPath(), GetParam(), &st);
    ASSERT_TRUE(again) << st.message.toStdString();
    EXPECT_EQ(value(again, QStringLiteral("SELECT [Açıklama] FROM MUH_YevmiyeAna WHERE RowID = 40")).toString(), QString());
    EXPECT_EQ(value(again, QStringLiteral("SELECT [Yevmiye No] FROM MUH_YevmiyeAna WHERE RowID = 40")).toInt(), 17);
    EXPECT_EQ(value(again, QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE YevmiyeRowID = 40")).toInt(), 2);
    EXPECT_EQ(value(again, QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE [Hesap Kodu] = '153'")).toInt(), 0);
}

TEST_P(Posting, TheSourceCheckNeverOverwritesAnotherProgramsVoucher)
{
    voucher(50, QDate(2024, 3, 3), 4, {{"120", 0, 10}, {"600", 1, 10}}, true, 3, 21);
    ClsMUH m;
    open(m);
    // Voucher 50 belongs to source 21 and the object posts as source 1. With the comparison on,
    // the save goes to a new number and leaves 50 alone.
    const qint32 id = m.YA_saveStart(50, true, true);
    EXPECT_NE(id, 50);
    line(m, QStringLiteral("120"), 0, 7);
    line(m, QStringLiteral("600"), 1, 7);
    EXPECT_EQ(m.YA_saveEnd(), id);
    EXPECT_EQ(rows(QStringLiteral("SELECT RowID, [Kaynak Program], [Borç], [Referans No] FROM MUH_YevmiyeAna ORDER BY RowID")),
              QStringLiteral("%1|1|7|%1;50|21|10|50").arg(id));

    // Without the check the voucher is rewritten: its lines replaced, the number cleared, the reference kept.
    run(QStringLiteral("UPDATE MUH_YevmiyeAna SET [Referans No] = 900 WHERE RowID = 50"));
    // With the comparison off the caller takes the voucher over: the source becomes 1, the journal
    // number goes from 3 to 0, and the reference of 900 stays because other records may know the
    // voucher by it.
    EXPECT_EQ(m.YA_saveStart(50, false, true), 50);
    line(m, QStringLiteral("100.01"), 0, 4);
    line(m, QStringLiteral("600"), 1, 4);
    EXPECT_EQ(m.YA_saveEnd(), 50);
    EXPECT_EQ(rows(QStringLiteral("SELECT [Kaynak Program], [Yevmiye No], [Referans No], [Borç] FROM MUH_YevmiyeAna WHERE RowID = 50")),
              QStringLiteral("1|0|900|4"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE YevmiyeRowID = 50")), 2);
}

TEST_P(Posting, TotalsComeFromTheStoredLinesWhenOneSideIsZero)
{
    ClsMUH m;
    open(m);
    const qint32 id = m.YA_saveStart(0, false, true);
    // Each line is rounded before it is added: 10.105 counts as 10.11, and with 5 the debit total
    // is 15.11.
    line(m, QStringLiteral("120"), 0, 10.105);
    line(m, QStringLiteral("153"), 0, 5);
    EXPECT_DOUBLE_EQ(m.YA_tutarB(), 15.11);
    EXPECT_DOUBLE_EQ(m.YA_tutarA(), 0);
    EXPECT_EQ(m.YA_saveEnd(), id);
    EXPECT_EQ(rows(QStringLiteral("SELECT [Borç], [Alacak] FROM MUH_YevmiyeAna WHERE RowID = ?"), {id}),
              QStringLiteral("15.11|0"))
        << "stored unbalanced";

    // Changing one line of a stored voucher: the caller adds the unchanged line.
    const QString lineId = rows(QStringLiteral("SELECT RowID FROM MUH_YevmiyeDetay WHERE YevmiyeRowID = ? AND [Hesap Kodu] = '153'"), {id});
    // The running totals start again from zero with each save and know only the lines posted in
    // it, which is why the caller has to add the line it does not touch.
    EXPECT_EQ(m.YA_saveStart(id, false, false), id);
    line(m, QStringLiteral("600"), 1, 15.11);               // new
    line(m, QStringLiteral("153"), 0, 6, lineId.toInt());  // changed
    m.setYA_tutarB(m.YA_tutarB() + 10.11);                  // the unchanged 120 line
    // The unknown reference is not used as the new line's RowID; the line takes a number of its
    // own, as the last count of the test shows.
    line(m, QStringLiteral("120"), 0, 9, 999999);          // a reference naming no line: a new line
    EXPECT_EQ(m.YA_saveEnd(), id);
    EXPECT_EQ(rows(QStringLiteral("SELECT [Borç], [Alacak] FROM MUH_YevmiyeAna WHERE RowID = ?"), {id}),
              QStringLiteral("25.11|15.11"));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Hesap Kodu], Tutar FROM MUH_YevmiyeDetay WHERE YevmiyeRowID = ? ORDER BY [Hesap Kodu], Tutar"), {id}),
              QStringLiteral("120|9;120|10.11;153|6;600|15.11"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE RowID = 999999")), 0);
}

TEST_P(Posting, DeletingLines)
{
    const qx::DbConnectionPtr work = qx::DbConnection::create(root() + QStringLiteral("work.wdb"), GetParam());
    ASSERT_TRUE(work);
    // The tables are made by hand without a unique key, so that RowID 2 can be stored twice and
    // the ambiguous case can be reached.
    table(work, QStringLiteral("MUH_YevmiyeDetay"), QStringLiteral("RowID LNG, YevmiyeRowID LNG, Tutar DBL"));
    table(work, QStringLiteral("STK_Hareket"), QStringLiteral("RowID LNG, [KayıtId] LNG"));
    run(work, QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID ) VALUES ( 1, 9 ), ( 2, 9 ), ( 2, 9 ), ( 3, 9 )"));
    run(work, QStringLiteral("INSERT INTO STK_Hareket ( RowID, [KayıtId] ) VALUES ( 10, 1 ), ( 11, 1 ), ( 12, 3 )"));
    ClsMUH m;
    m.setCN(work);
    qx::ScriptedMessages box;
    struct Case {
        qint32 ref, result;
        int messages;
    } cases[] = {{1, 0, 0}, {1, 2, 0}, {77, 2, 0}, {2, -1, 1}};
    for (const Case &c : cases) {
        box.clear();
        EXPECT_EQ(m.YD_delete(c.ref), c.result) << c.ref;
        EXPECT_EQ(box.count(), c.messages) << c.ref;
    }
    EXPECT_EQ(box.lastText(), QStringLiteral("'2' Silinemeyen detay kayıt!"));
    EXPECT_EQ(value(work, QStringLiteral("SELECT COUNT(*) FROM STK_Hareket")).toInt(), 1) << "the movements of line 1 went";
    EXPECT_EQ(value(work, QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay")).toInt(), 3);
}

TEST_P(Posting, WithoutAHeaderReservationTableNothingIsWritten)
{
    const qx::DbConnectionPtr work = qx::DbConnection::create(root() + QStringLiteral("noreserve.wdb"), GetParam());
    ASSERT_TRUE(work);
    table(work, QStringLiteral("MUH_YevmiyeAna"), QStringLiteral("RowID LNG, [Referans No] LNG, [Kaynak Program] LNG"));
    ClsMUH m;
    m.setCN(work);
    // Voucher numbers come from the reservation table "(R)MUH_YevmiyeAna", which this file lacks.
    // A number of 0 has to stop the save, and the error names the table.
    EXPECT_EQ(m.YA_ref(), 0);
    EXPECT_EQ(m.YA_saveStart(0, false, true), 0);
    EXPECT_TRUE(m.failed());
    EXPECT_TRUE(m.lastStatus().message.contains(QStringLiteral("(R)MUH_YevmiyeAna")));
    EXPECT_EQ(value(work, QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna")).toInt(), 0) << "no header numbered 0";
}

TEST_P(Posting, AFailureInTheMiddleLeavesNoRowOfTheVoucher)
{
    // Line 7 of 10 will collide with a line already stored under its number.
    const qint64 next = year()->reserveId(QStringLiteral("(R)MUH_YevmiyeDetay")) + 1;
    // A header without lines, so that the row planted next belongs to a real voucher and not to
    // the one under test.
    voucher(99, QDate(2024, 1, 9), 4, {});
    run(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar ) VALUES ( ?, 99, '120', 0, 1 )"),
        {next + 6});
    ClsMUH m;
    open(m);
    const qint32 id = m.YA_saveStart(0, false, true);
    ASSERT_GT(id, 0);
    m.setYD_stok(true);
    for (int i = 1; i <= 10; ++i) {
        line(m, i % 2 ? QStringLiteral("153") : QStringLiteral("600"), i % 2 ? 0 : 1, 10, 0, i < 7 ? 1 : -1);
        if (i < 7) {
            m.STK()->setKod(QStringLiteral("MAL"));
            m.STK()->setMiktar(1);
            EXPECT_GT(m.STK()->Save(), 0);
        }
    }
    EXPECT_TRUE(m.failed());
    EXPECT_FALSE(m.lastStatus().ok());
    EXPECT_EQ(m.YA_saveEnd(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna WHERE RowID = ?"), {id}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE YevmiyeRowID = ?"), {id}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STK_Hareket")), 0);
    // The one line left is the planted row of voucher 99.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay")), 1);

    // The object posts again after a failed save.
    EXPECT_GT(m.YA_saveStart(0, false, true), 0);
    line(m, QStringLiteral("120"), 0, 3);
    line(m, QStringLiteral("600"), 1, 3);
    EXPECT_GT(m.YA_saveEnd(), 0);
    EXPECT_FALSE(m.failed());
}

TEST_P(Posting, AFailedSaveInsideTheCallersTransactionTakesOnlyItsVoucher)
{
    const qint64 next = year()->reserveId(QStringLiteral("(R)MUH_YevmiyeDetay")) + 1;
    voucher(99, QDate(2024, 1, 9), 4, {});
    // The planted row stands at next + 1, the number of the second line, so the voucher fails
    // after its first line was written.
    run(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar ) VALUES ( ?, 99, '120', 0, 1 )"),
        {next + 1});
    // The save runs inside a transaction it did not begin. It may undo its own rows but must
    // neither commit nor roll back the caller's.
    ASSERT_TRUE(year()->begin());
    run(QStringLiteral("UPDATE MUH_YevmiyeAna SET [Açıklama] = 'önce' WHERE RowID = 99"));
    ClsMUH m;
    open(m);
    ASSERT_GT(m.YA_saveStart(0, false, true), 0);
    line(m, QStringLiteral("120"), 0, 4);
    line(m, QStringLiteral("600"), 1, 4, 0, -1);  // its number is taken
    // Only the voucher is undone here. The caller's change to 99 made before it and the one made
    // after it both have to be there after the commit.
    EXPECT_EQ(m.YA_saveEnd(), 0);
    // The caller's transaction goes on: its own work, then a voucher that posts
    // (on SQLite the line numbers of the undone voucher come round again).
    run(QStringLiteral("UPDATE MUH_YevmiyeAna SET [Özel Kod 1] = 'sonra' WHERE RowID = 99"));
    // Frees the planted number; otherwise the next voucher could run into it again when its line
    // numbers are given a second time.
    run(QStringLiteral("DELETE FROM MUH_YevmiyeDetay WHERE YevmiyeRowID = 99"));
    const qint32 id = m.YA_saveStart(0, false, true);
    ASSERT_GT(id, 0) << m.lastStatus().message.toStdString();
    line(m, QStringLiteral("120"), 0, 6);
    line(m, QStringLiteral("600"), 1, 6);
    EXPECT_GT(m.YA_saveEnd(), 0) << m.lastStatus().message.toStdString();
    ASSERT_TRUE(year()->commit());
    // SQLite may give the undone voucher's number again: its lines tell it apart.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna WHERE RowID <> 99")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE Tutar = 4")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE YevmiyeRowID = ? AND Tutar = 6"), {id}), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT [Açıklama] FROM MUH_YevmiyeAna WHERE RowID = 99")).toString(), QStringLiteral("önce"));
    EXPECT_EQ(value(QStringLiteral("SELECT [Özel Kod 1] FROM MUH_YevmiyeAna WHERE RowID = 99")).toString(), QStringLiteral("sonra"));
}

TEST_P(Posting, OnlyTheEndCommits)
{
    {
        ClsMUH m;
        open(m);
        // Leaving the block destroys the object with its save still open, and both lines must go
        // with it; a caller that returns early leaves nothing behind.
        ASSERT_GT(m.YA_saveStart(0, false, true), 0);
        line(m, QStringLiteral("120"), 0, 5);
        line(m, QStringLiteral("600"), 1, 5);
    }  // released while started
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay")), 0);

    ClsMUH m;
    open(m);
    ASSERT_GT(m.YA_saveStart(0, false, true), 0);
    line(m, QStringLiteral("120"), 0, 5);
    m.YA_saveCancel();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna")), 0);
    // The cancel ended the save, so a line posted now would have no header; it is refused with -1
    // and not written on its own.
    EXPECT_EQ(m.YD_save(0), -1) << "no line outside a save";
}

TEST_P(Posting, PayrollAndOfficeBuildsRefuseAccountPatterns)
{
    for (ClsMUH::Build b : {ClsMUH::Build::Payroll, ClsMUH::Build::OfficeAutomation}) {
        ClsMUH m(b);
        EXPECT_EQ(m.STK(), nullptr);
        // These builds ignore the given source: payroll vouchers carry 400 and office ones 600,
        // whatever the caller sets.
        m.setYA_kaynak(1);
        EXPECT_EQ(m.YA_kaynak(), b == ClsMUH::Build::Payroll ? 400 : 600) << "fixed source";
        open(m);
        const qint32 id = m.YA_saveStart(0, false, true);
        // Lines may not be posted to a group account. This one gives 0 and does not spoil the
        // voucher, unlike the pattern below.
        line(m, QStringLiteral("320"), 1, 9, 0, 0);  // a group: silently unusable
        line(m, QStringLiteral("120"), 0, 9);
        // The setter keeps a pattern with | as it was typed and the refusal comes only at YD_save,
        // with the pattern in the message.
        m.setYD_hKod(QStringLiteral("320.01|320.02"));
        EXPECT_EQ(m.YD_hKod(), QStringLiteral("320.01|320.02"));
        m.setYD_ba(1);
        m.setYD_tutar(9);
        EXPECT_EQ(m.YD_save(0), -1);
        EXPECT_TRUE(m.lastStatus().message.contains(QStringLiteral("320.01|320.02")));
        // The failed line takes the good 120 line with it, so no half voucher is stored.
        EXPECT_EQ(m.YA_saveEnd(), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna WHERE RowID = ?"), {id}), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay")), 0);
    }
    // The same build posts normally with plain detail accounts, which shows that the refusals
    // above came from the accounts and not from the build.
    ClsMUH m(ClsMUH::Build::Payroll);
    open(m);
    const qint32 id = m.YA_saveStart(0, false, true);
    line(m, QStringLiteral("120"), 0, 9);
    line(m, QStringLiteral("320.01"), 1, 9);
    EXPECT_EQ(m.YA_saveEnd(), id);
    EXPECT_EQ(value(QStringLiteral("SELECT [Kaynak Program] FROM MUH_YevmiyeAna WHERE RowID = ?"), {id}).toInt(), 400);
}

TEST_P(Posting, AnAutomaticPostingAsksToCreateAMissingAccount)
{
    qx::ScriptedMessages box;
    // The first question, whether to create the missing account, is answered with yes; only then
    // is the card handler of interest.
    box.answer(qx::ResYes);
    // Takes the place of the account card: it fills in the code and name and returns true for a
    // card that was accepted.
    MdlMuhasebe::setAccountCardHandler([](MdlMuhasebe::AccountCardRequest &r) {
        r.code = QStringLiteral("600.09");
        r.name = QStringLiteral("DİĞER");
        return true;
    });
    ClsMUH m;
    open(m);
    const qint32 id = m.YA_saveStart(0, false, true);
    line(m, QStringLiteral("120"), 0, 2);
    // "600 09" is looked for as 600.09. Once the card is accepted the same YD_save goes on and
    // posts to the new account, so the caller does not have to repeat the line.
    line(m, QStringLiteral("600 09"), 1, 2);
    EXPECT_EQ(m.YA_saveEnd(), id);
    ASSERT_GE(box.count(), 1);
    EXPECT_TRUE(box.shown().first().text.startsWith(QStringLiteral("Bu kodda bir hesap bulunamadı.")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE [Hesap Kodu] = '600.09'")), 1);
}

TEST_P(Posting, LinesOfADatabaseWithSideColumns)
{
    // Some year files have separate debit and credit columns beside BA and Tutar. When they exist
    // the amount is written to the column of its side and 0 to the other, so both forms agree.
    ASSERT_TRUE(mdlDatabaseAdo::DBAddField(year(), QStringLiteral("MUH_YevmiyeDetay"), QStringLiteral("Borç"), QStringLiteral("DBL")));
    ASSERT_TRUE(mdlDatabaseAdo::DBAddField(year(), QStringLiteral("MUH_YevmiyeDetay"), QStringLiteral("Alacak"), QStringLiteral("DBL")));
    ClsMUH m;
    open(m);
    const qint32 id = m.YA_saveStart(0, false, true);
    line(m, QStringLiteral("120"), 0, 2.5);
    line(m, QStringLiteral("600"), 1, 2.5);
    EXPECT_EQ(m.YA_saveEnd(), id);
    EXPECT_EQ(rows(QStringLiteral("SELECT BA, [Borç], [Alacak] FROM MUH_YevmiyeDetay ORDER BY BA")),
              QStringLiteral("0|2.5|0;1|0|2.5"));
}

TEST_P(Posting, DatesAreKeptInThePeriodAfterTheOfficialPrintDate)
{
    run(QStringLiteral("UPDATE MUH_Firma SET [Resmi Döküm Tarihi] = ?"), {day(2024, 3, 31)});
    ClsMUH m;
    // Only the chart connection is set; that is enough for the date rule, and no save is started.
    m.setCNHsp(year());
    struct Case {
        QVariant in;
        QDate out;
    } cases[] = {{QDate(2024, 2, 1), QDate(2024, 4, 1)},
                 {QStringLiteral("15.06.2024"), QDate(2024, 6, 15)},
                 {day(2024, 7, 1), QDate(2024, 7, 1)},
                 // No date is today moved into the working year (a leap year, so every day exists).
                 {QVariant(), std::max(QDate(2024, QDate::currentDate().month(), QDate::currentDate().day()),
                                       QDate(2024, 4, 1))}};
    for (const Case &c : cases) {
        m.setYA_tarih(c.in);
        EXPECT_EQ(m.YA_tarih(), c.out) << c.in.toString().toStdString();
    }
    struct LineDate {
        QVariant in;
        // Document dates are not moved: 3 February stays although it lies before the print date.
        // Empty or unreadable text gives no date and not today's.
        QVariant out;
    } lineDates[] = {{QVariant(), QVariant()}, {QString(), QVariant()}, {QStringLiteral("x"), QVariant()},
                     {day(2024, 2, 3), QDate(2024, 2, 3)}, {QDate(2024, 1, 2), QDate(2024, 1, 2)}};
    for (const LineDate &c : lineDates) {
        m.setYD_tarih(c.in);
        EXPECT_EQ(m.YD_tarih(), c.out) << c.in.toString().toStdString();
    }
}

// An amount given as text is read as the program shows amounts, or as a
// plain number; any other text refuses the voucher with a message naming it
// instead of dropping the line as 0.
TEST_P(Posting, AmountTextsAreReadInTheProgramsFormOrRefused)
{
    const struct
    {
        const char *text;
        // In the first form the dot groups thousands and the comma marks decimals; "1234.5" is
        // taken as a plain number. Two dots without a comma, words or two commas fit neither.
        double amount;  // 0: refused
    } cases[] = {{"1.234,56", 1234.56}, {"1234,56", 1234.56}, {"1234.5", 1234.5}, {" 12 ", 12},
                 {"1.2.3", 0},          {"on iki", 0},        {"12,3,4", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // The cases share one database, so lines and headers of the one before are removed; the
        // counts and row lists below cover the whole tables.
        run(QStringLiteral("DELETE FROM MUH_YevmiyeDetay"));
        run(QStringLiteral("DELETE FROM MUH_YevmiyeAna"));
        qx::ScriptedMessages msgs;
        ClsMUH m;
        open(m);
        m.setInteractive(false);
        ASSERT_GT(m.YA_saveStart(0, false, true), 0);
        m.setYD_hKod(QStringLiteral("120"));
        m.setYD_ba(0);
        m.setYD_tutar(QString::fromUtf8(c.text));
        const qint32 first = m.YD_save(0);
        m.setYD_hKod(QStringLiteral("600"));
        m.setYD_ba(1);
        m.setYD_tutar(c.amount);
        (void)m.YD_save(0);  // after a refusal this fails too; the end of the voucher says why
        const qint32 id = m.YA_saveEnd();
        if (c.amount == 0) {
            // The text is refused when the line is saved, not when it is set. The reason has to
            // last through the second line and the end of the voucher, since callers often look
            // only at the end.
            EXPECT_EQ(first, -1);
            EXPECT_EQ(id, 0);
            EXPECT_TRUE(m.lastStatus().message.startsWith(QStringLiteral("Tutar '%1' okunamadı").arg(QString::fromUtf8(c.text).trimmed())))
                << m.lastStatus().message.toStdString();
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna")), 0);
        } else {
            ASSERT_GT(id, 0) << m.lastStatus().message.toStdString();
            // QString::arg writes a double with six significant digits by default, which is just
            // enough for 1234.56. A longer amount among the cases would need another format.
            EXPECT_EQ(rows(QStringLiteral("SELECT [Hesap Kodu], BA, Tutar FROM MUH_YevmiyeDetay ORDER BY [Hesap Kodu]")),
                      QStringLiteral("120|0|%1;600|1|%1").arg(c.amount));
        }
    }
}

// A chart that cannot be read is never "no such account": the code stays as
// typed, the line is not dropped without a word, and the transfer's code
// lists mark the row apart from an invalid code.
TEST_P(Posting, AChartThatCannotBeReadKeepsTheCodeAndSaysSo)
{
    // Without the chart table every account lookup fails, which is a different result from finding
    // no account.
    run(QStringLiteral("DROP TABLE MUH_HesapPlani"));
    const QString unread = QStringLiteral("Hesap planı okunamadı: '120.01' hesap kodu denetlenemedi.");
    const struct
    {
        const char *what;
        ClsMUH::Build build;
    } builds[] = {{"general ledger", ClsMUH::Build::GeneralLedger}, {"payroll", ClsMUH::Build::Payroll},
                  {"office", ClsMUH::Build::OfficeAutomation}};
    for (const auto &b : builds) {
        SCOPED_TRACE(b.what);
        qx::ScriptedMessages msgs;
        ClsMUH m(b.build);
        open(m);
        m.setInteractive(false);
        ASSERT_GT(m.YA_saveStart(0, false, true), 0);
        m.setYD_hKod(QStringLiteral("120.01"));
        EXPECT_EQ(m.YD_hKod(), QStringLiteral("120.01"));
        m.setYD_ba(0);
        m.setYD_tutar(10.0);
        // An unknown account gives 0 and is left out, but here nobody knows whether 120.01 exists.
        // The line therefore fails with -1 and the voucher is refused in each of the three builds.
        EXPECT_EQ(m.YD_save(0), -1);
        EXPECT_EQ(m.lastStatus().message, unread);
        EXPECT_EQ(m.YA_saveEnd(), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay")), 0);
    }
    // The unreadable chart has a mark of its own, so a user does not start to correct codes that
    // may be right. An empty code is invalid whatever the chart holds and keeps the usual mark.
    EXPECT_EQ(MdlXmlImport::HesapKodlariKontrol({QStringLiteral("120.01")}, year()), MdlXmlImport::kHesapPlaniOkunamadiStil);
    EXPECT_EQ(MdlXmlImport::HesapKodlariKontrol({QString()}, year()), QStringLiteral("Gecersiz"));
}

// A process killed while it saves leaves the year file with the whole voucher or none of it.
TEST_P(Posting, AKilledProcessLeavesTheWholeVoucherOrNone)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child shares no memory with this process, so the root, the year file, the engine and the
    // kind of run are handed over through the environment.
    env.insert(QStringLiteral("QUXOR_MUH_CHILD_ROOT"), root());
    env.insert(QStringLiteral("QUXOR_MUH_CHILD_YEAR"), yearPath());
    env.insert(QStringLiteral("QUXOR_MUH_CHILD_ENGINE"), pg() ? QStringLiteral("1") : QStringLiteral("0"));
    if (pg()) {
        env.insert(QStringLiteral("QUXOR_MUH_CHILD_PGDB"), qx::DbConnection::pgServer().database);
        // The child has to reach the same PostgreSQL server as this process. If the environment
        // does not already describe it, the address is written to a file that the child is pointed
        // to.
        if (!env.contains(QStringLiteral("QUXOR_PG_INFO"))) {
            const QString info = path(QStringLiteral("pg.info"));
            ASSERT_TRUE(quxor::testing::PgTestServer::writeInfo(info, quxor::testing::PgTestServer::instance().address(),
                                                                 QString()));
            env.insert(QStringLiteral("QUXOR_PG_INFO"), info);
        }
    }
    // The run without a commit has to come first: both use the same description, and a voucher
    // left by the committed run would be counted in the other.
    for (bool commit : {false, true}) {
        env.insert(QStringLiteral("QUXOR_MUH_CHILD_COMMIT"), commit ? QStringLiteral("1") : QStringLiteral("0"));
        QProcess p;
        p.setProcessEnvironment(env);
        // The test program starts itself. The child test is disabled so that it stays out of
        // normal runs, and therefore needs both the flag and the filter.
        p.setProgram(QCoreApplication::applicationFilePath());
        p.setArguments({QStringLiteral("--gtest_also_run_disabled_tests"),
                        QStringLiteral("--gtest_filter=PostingChild.DISABLED_PostsAndIsKilled")});
        p.start();
        ASSERT_TRUE(p.waitForFinished(120000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        // A normal exit would mean the child failed or was skipped before it reached the kill, so
        // here a crash is the good result.
        EXPECT_EQ(p.exitStatus(), QProcess::CrashExit) << out.toStdString() << p.readAllStandardError().toStdString();
        // The printed word shows that the child died at the intended point; a crash before any
        // writing would also leave no rows and pass the counts below.
        EXPECT_TRUE(out.contains(commit ? QStringLiteral("posted") : QStringLiteral("writing"))) << out.toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna WHERE [Açıklama] = 'kill'")), commit ? 1 : 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE YevmiyeRowID IN "
                                       "( SELECT RowID FROM MUH_YevmiyeAna WHERE [Açıklama] = 'kill' )")),
                  commit ? 4 : 0);
        // Looks at the whole table and not only at this voucher, because a line that lost its
        // header could not be found through the description.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE NOT ( YevmiyeRowID IN "
                                       "( SELECT RowID FROM MUH_YevmiyeAna ) )")),
                  0)
            << "no line without its header";
    }
}

QUXOR_ENGINE_SUITE(Posting);

// Run by the test above in a process of its own.
TEST(PostingChild, DISABLED_PostsAndIsKilled)
{
    const QByteArray rootEnv = qgetenv("QUXOR_MUH_CHILD_ROOT");
    // Without the parent's environment there is no file to work on, so a run of all disabled tests
    // skips this one.
    if (rootEnv.isEmpty())
        GTEST_SKIP();
    const qx::DbEngine engine = qgetenv("QUXOR_MUH_CHILD_ENGINE") == "1" ? qx::DbEngine::Postgres : qx::DbEngine::Sqlite;
    qx::DbConnection::setDataRoot(QString::fromUtf8(rootEnv));
    if (engine == qx::DbEngine::Postgres && quxor::testing::PgTestServer::instance().available())
        quxor::testing::usePgDatabase(QString::fromUtf8(qgetenv("QUXOR_MUH_CHILD_PGDB")));
    qx::DbStatus st;
    const qx::DbConnectionPtr cn = qx::DbConnection::open(QString::fromUtf8(qgetenv("QUXOR_MUH_CHILD_YEAR")), engine, &st);
    ASSERT_TRUE(cn) << st.message.toStdString();
    const bool commit = qgetenv("QUXOR_MUH_CHILD_COMMIT") == "1";
    ClsMUH m;
    m.setCN(cn);
    m.setYA_ack(QStringLiteral("kill"));
    ASSERT_GT(m.YA_saveStart(0, false, true, QStringLiteral("child")), 0);
    // Four lines of 25, in turn a debit on 120 and a credit on 600, give the count of four that
    // the parent expects after a commit.
    for (int i = 0; i < 4; ++i) {
        m.setYD_hKod(i % 2 ? QStringLiteral("600") : QStringLiteral("120"));
        m.setYD_ba(i % 2);
        m.setYD_tutar(25);
        ASSERT_GT(m.YD_save(0), 0) << m.lastStatus().message.toStdString();
        // Three lines are written and the transaction is still open, so the kill falls in the
        // middle of the voucher.
        if (!commit && i == 2) {
            std::printf("writing\n");
            // SIGKILL ends the process without flushing stdio, so the word would be lost in the
            // buffer and the parent would not see it.
            std::fflush(stdout);
            // The signal cannot be caught and no destructor runs. What undoes the rows is the
            // database's own handling of an unfinished transaction, not ClsMUH.
            std::raise(SIGKILL);
        }
    }
    ASSERT_GT(m.YA_saveEnd(), 0) << m.lastStatus().message.toStdString();
    std::printf("posted\n");
    std::fflush(stdout);
    // The kill follows the end of the save at once, with the connection still open, so the voucher
    // has to be in the file through the commit alone.
    std::raise(SIGKILL);
}

}  // namespace
