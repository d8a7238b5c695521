/*
 * Tests voucher numbering and its neighbours on a ledger year: the cleanup of orphans, the check
 * for unnumbered vouchers, the repair of stored totals and the reservation of row ids. The
 * Numbering cases post small vouchers, call the code under test and read the tables back as text
 * with "|" between columns and ";" between rows. NumberingLargeYearPg opens ledgers of its own
 * instead, fills one year per engine in bulk and compares how long the numbering takes. The open
 * databases, the engine and the chart repair switch outlive a single call, so the tests put the
 * switch and the engine back when they are done.
 */
#include "MuhTestSupport.h"

#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "muh/core/MdlMuhasebe_Fis.h"
#include "muh/core/MdlMuhasebe_Seams.h"
#include "muh/core/MuhDb.h"
#include "testing/fixtures/DataRootBuilder.h"

#include <QtCore/QElapsedTimer>

using namespace MdlMuhasebe;

namespace {

// Fixture for the small cases. A voucher is given as RowID, date, type and lines of account, side
// and amount, where side 0 is debit and 1 is credit; the optional last two arguments are the
// active flag and a number it already carries.
class Numbering : public MuhDbTest
{
protected:
    // Pairs each RowID with its number in RowID order, not numbering order, so "1|5" reads as
    // voucher 1 being the fifth.
    QString numbers(const char *column = "[Yevmiye No]")
    {
        return rows(QStringLiteral("SELECT RowID, %1 FROM MUH_YevmiyeAna ORDER BY RowID").arg(QString::fromUtf8(column)));
    }
    void fiveVouchers()
    {
        // RowIDs on purpose against the order of dates and types.
        voucher(5, QDate(2024, 1, 1), 1, {{"120", 0, 1}, {"600", 1, 1}});
        // Three vouchers share this date to reach the tie-breaks: 4 goes first through its type,
        // then 2 before 3 by RowID, although 3 was written first.
        voucher(3, QDate(2024, 2, 1), 4, {{"120", 0, 1}, {"600", 1, 1}});
        voucher(4, QDate(2024, 2, 1), 2, {{"120", 0, 1}, {"600", 1, 1}});
        voucher(2, QDate(2024, 2, 1), 4, {{"120", 0, 1}, {"600", 1, 1}});
        voucher(1, QDate(2024, 12, 31), 5, {{"120", 0, 1}, {"600", 1, 1}});
    }
};

TEST_P(Numbering, OrderAndStartNumbers)
{
    fiveVouchers();
    // by date, then the type's rank (collection 2 before journal 4), then RowID
    struct Case {
        // Kind 0 writes the journal number and kind 1 the reference number. A start of 0 counts
        // from 1 in these cases, just as a start of 1 does.
        int start, kind;
        const char *column, *expect;
    } cases[] = {{1, 0, "[Yevmiye No]", "1|5;2|3;3|4;4|2;5|1"},
                 {0, 0, "[Yevmiye No]", "1|5;2|3;3|4;4|2;5|1"},
                 {10, 0, "[Yevmiye No]", "1|14;2|12;3|13;4|11;5|10"},
                 {0, 1, "[Referans No]", "1|5;2|3;3|4;4|2;5|1"},
                 {100, 1, "[Referans No]", "1|105;2|103;3|104;4|102;5|101"}};
    // The vouchers are not reset between cases, so each run also has to replace the numbers an
    // earlier one left, as when 1 to 5 become 10 to 14.
    for (const Case &c : cases) {
        EXPECT_EQ(puYAnumarala_lng(c.start, c.kind, false), 0) << c.start;
        EXPECT_EQ(numbers(c.column), QString::fromUtf8(c.expect)) << c.start << " kind " << c.kind;
    }
    EXPECT_EQ(puYAnumarala_lng(1, 2, false), -1) << "no other kinds";
}

// More vouchers than one write of changed numbers takes, every third one
// numbered right already: each gets its number, across the writes' edges.
TEST_P(Numbering, ManyVouchersGetTheirNumbersAcrossWrites)
{
    // Dates run against the RowIDs: voucher 237 falls on 1 January and gets number 1, voucher 1
    // comes last and gets 237. The number is therefore n + 1 - i, which is what every third
    // voucher already holds.
    constexpr int n = 237;
    for (int i = 1; i <= n; ++i)
        voucher(i, QDate(2024, 1, 1).addDays(n - i), 4, {{"120", 0, 1}, {"600", 1, 1}}, true, i % 3 == 0 ? n + 1 - i : 0);
    // Start 1 finds a third of the numbers right and must fill in the others around them; start
    // 1000 then changes every one.
    for (const int start : {1, 1000}) {
        ASSERT_EQ(puYAnumarala_lng(start, 0, false), 0);
        // Tests all vouchers in one count: with start 1000 the sum is 1237, so RowID 237 must hold
        // 1000 and RowID 1 must hold 1236. A single wrong number makes the count fall short of n.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna WHERE [Yevmiye No] = %1 - RowID").arg(start + n)), n)
            << start;
    }
}

TEST_P(Numbering, OrphansGoWithTheirStockAndCancelledVouchersKeepTheirNumbers)
{
    // The five numbered vouchers are the background; those added below fall between 1 January and
    // 1 February, so any that takes a number shifts vouchers 1 to 4.
    fiveVouchers();
    voucher(6, QDate(2024, 1, 15), 4, {{"120", 0, 1}, {"600", 1, 1}}, false, 77);  // cancelled
    voucher(7, QDate(2024, 1, 16), 4, {}, false, 78);                               // no lines, cancelled
    voucher(8, QDate(2024, 1, 17), 4, {});                                          // no lines
    voucher(9, QDate(2024, 1, 18), 9, {{"120", 0, 1}, {"600", 1, 1}});              // a type the table lacks
    // Two kinds of orphan line: 500 names a voucher that does not exist, 501 names none at all.
    // Their Stok flags differ, yet the stock rows of both are expected to go.
    run(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar, Stok ) "
                       "VALUES ( 500, 4711, '153', 0, 5, True ), ( 501, NULL, '153', 0, 5, False )"));
    run(QStringLiteral("INSERT INTO STK_Hareket ( RowId, [KayıtId], Kod, Miktar ) VALUES ( 1, 500, 'M', 1 ), ( 2, 501, 'M', 1 ), "
                       "( 3, 0, 'M', 1 )"));
    qx::ScriptedMessages box;
    // The third argument asks for the closing message, so the message recorder has to be in place
    // before the call.
    ASSERT_EQ(puYAnumarala_lng(1, 0, true), 0);
    // Vouchers 7 and 8 are gone for want of lines, even though 7 was cancelled and numbered.
    // Voucher 6 keeps 77 and uses up no number. Voucher 9 is numbered by its date despite its
    // unlisted type: 5, 9, 4, 2, 3, 1 become 1 to 6.
    EXPECT_EQ(numbers(), QStringLiteral("1|6;2|4;3|5;4|3;5|1;6|77;9|2"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE RowID IN ( 500, 501 )")), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT RowId FROM STK_Hareket")), QStringLiteral("3")) << "only the opening-stock row stays";
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.lastText(), QStringLiteral("Yevmiye numaralama işlemi tamamlandı..."));
    EXPECT_EQ(box.shown().first().timeoutSeconds, 1);
}

TEST_P(Numbering, TheChartRepairSwitchAndAFailedRepair)
{
    fiveVouchers();
    EXPECT_TRUE(puYevNumHspBakim_bln()) << "on by default";
    int repairs = 0;
    // The handler succeeds on its first call and fails from the second on, so one counter both
    // scripts the result and shows whether the repair was called.
    setChartRepairHandler([&](const qx::DbConnectionPtr &) { return ++repairs < 2; });
    EXPECT_EQ(puYAnumarala_lng(1, 0, false), 0);
    EXPECT_EQ(repairs, 1);
    // Clears the numbers of the successful run; otherwise the failed run could write the same ones
    // unnoticed.
    run(QStringLiteral("UPDATE MUH_YevmiyeAna SET [Yevmiye No] = 0"));
    EXPECT_EQ(puYAnumarala_lng(1, 0, false), -1);
    EXPECT_EQ(numbers(), QStringLiteral("1|0;2|0;3|0;4|0;5|0")) << "a failed run changes nothing";
    setPuYevNumHspBakim_bln(7);
    EXPECT_FALSE(puYevNumHspBakim_bln());
    // The handler would still fail here. The run succeeds because the switch keeps it from being
    // called, which the unchanged count of 2 confirms.
    EXPECT_EQ(puYAnumarala_lng(1, 0, false), 0);
    EXPECT_EQ(repairs, 2);
    // The switch is not part of the fixture, so it is turned on again before the test ends.
    setPuYevNumHspBakim_bln(1);
    EXPECT_TRUE(puYevNumHspBakim_bln());
}

TEST_P(Numbering, TheCheckBeforeOfficialBooks)
{
    qx::ScriptedMessages box;
    // With no voucher in the year there is no lowest number, and -1 stands for that.
    EXPECT_EQ(MinYevNoAl(), -1);
    EXPECT_FALSE(MUH_YevNo_Kontrol(QStringLiteral("Yevmiye")));
    EXPECT_EQ(box.count(), 0) << "no active voucher: no question";
    // The firm's first journal number is where the numbering started from the question has to
    // begin, hence the minimum of 20 further down.
    run(QStringLiteral("UPDATE MUH_Firma SET [İlk Yevmiye No] = 20"));
    fiveVouchers();
    // Answers are queued before the call that asks. Declining leaves the vouchers unnumbered, so
    // the check fails and the next call asks again.
    box.answer(qx::ResNo);
    EXPECT_FALSE(MUH_YevNo_Kontrol(QStringLiteral("Yevmiye")));
    EXPECT_EQ(box.lastText(), QStringLiteral("Numaralanmamış fiş(ler) var. Numaralamak ister misiniz?"));
    EXPECT_EQ(box.shown().last().title, QStringLiteral("Yevmiye"));
    box.answer(qx::ResYes);
    EXPECT_TRUE(MUH_YevNo_Kontrol(QStringLiteral("Yevmiye")));
    EXPECT_EQ(MinYevNoAl(), 20);
    // No answer is queued for this call: once the vouchers are numbered the check passes without a
    // question.
    EXPECT_TRUE(MUH_YevNo_Kontrol(QStringLiteral("Yevmiye")));
}

TEST_P(Numbering, TotalsRepairAndUnbalancedVouchers)
{
    // Voucher 1 balances, 2 is off by less than a cent, 3 is unbalanced and active, 4 is
    // unbalanced but inactive. Each later expectation picks among these four.
    voucher(1, QDate(2024, 1, 10), 4, {{"120", 0, 10}, {"600", 1, 10}});
    voucher(2, QDate(2024, 2, 10), 4, {{"120", 0, 10.004}, {"600", 1, 10}});
    voucher(3, QDate(2024, 3, 10), 4, {{"120", 0, 8}, {"600", 1, 5}});
    voucher(4, QDate(2024, 4, 10), 4, {{"120", 0, 8}, {"600", 1, 5}}, false);
    EXPECT_EQ(puYevAnaToplamYenile_bln(year()), TotalsRepair::Unchanged) << "stored totals only differ by the rounding";
    // Damages one total inside the range used next and one outside it. Voucher 1 must return to
    // 10, while voucher 3 keeps 99 until the whole year is repaired.
    run(QStringLiteral("UPDATE MUH_YevmiyeAna SET [Borç] = 99 WHERE RowID IN ( 1, 3 )"));
    int steps = 0;
    // The two ends of the range come in different forms, a date text and a day value, and both
    // have to be understood.
    EXPECT_EQ(puYevAnaToplamYenile_bln(year(), [&](int, int) { ++steps; }, QStringLiteral("01.01.2024"),
                                       day(2024, 2, 28)),
              TotalsRepair::Corrected);
    EXPECT_GT(steps, 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT [Borç] FROM MUH_YevmiyeAna ORDER BY RowID")), QStringLiteral("10;10;99;8"))
        << "only the range";
    EXPECT_EQ(rows(QStringLiteral("SELECT Tutar FROM MUH_YevmiyeDetay WHERE YevmiyeRowID = 2 AND BA = 0")), QStringLiteral("10"));
    EXPECT_EQ(puYevAnaToplamYenile_bln(year()), TotalsRepair::Corrected);
    // A second repair finds nothing left to do, so Corrected is reported only when something was
    // really changed.
    EXPECT_EQ(puYevAnaToplamYenile_bln(year()), TotalsRepair::Unchanged);

    // Only voucher 3 can count: 4 is inactive and 2 balances to the cent. The last case shows that
    // both ends of the range are included, since a single day still finds it.
    struct Case {
        QVariant first, last;
        int count;
    } cases[] = {{{}, {}, 1},
                 {QDate(2024, 1, 1), {}, 1},  // one date alone counts the whole file
                 {QDate(2024, 1, 1), QDate(2024, 2, 28), 0},
                 {QDate(2024, 3, 10), QDate(2024, 3, 10), 1}};
    for (const Case &c : cases)
        EXPECT_EQ(puBakiyeKontrol_lng(year(), c.first, c.last), c.count);

    qx::ScriptedMessages box;
    // Makes the stored totals of voucher 3 agree at 8 and 8 while its lines still say 8 and 5. A
    // check that trusted the stored totals would miss it.
    run(QStringLiteral("UPDATE MUH_YevmiyeAna SET [Alacak] = 8 WHERE RowID = 3"));
    EXPECT_EQ(puFisKontrol_lng(true, year()), 1) << "the repair restores the stored totals first";
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.lastText(), QStringLiteral("bakiyesi tutmayan fişler var!..."));
    box.clear();
    // The range ends before voucher 3, so the count is 0 and no message appears, although the
    // first argument is still true.
    EXPECT_EQ(puFisKontrol_lng(true, year(), QDate(2024, 1, 1), QDate(2024, 2, 1)), 0);
    EXPECT_EQ(box.count(), 0);
}

TEST_P(Numbering, ReservationsAndSides)
{
    qint32 last = 0;
    // Kinds 5 to 7 are the staged documents' lines, documents and stock lines.
    for (int kind : {0, 1, 2, 3, 4, 5, 6, 7}) {
        const qint32 a = puYeniRowId_lng(kind, year());
        const qint32 b = puYeniRowId_lng(kind, year());
        EXPECT_GT(a, 0) << kind;
        // Nothing is inserted between the two calls, so consecutive ids prove that the reservation
        // itself moves the counter on.
        EXPECT_EQ(b, a + 1) << kind;
        last = b;
    }
    EXPECT_GT(last, 0);
    // An unknown kind yields 0, which cannot be mistaken for a reserved id because those are above
    // zero.
    EXPECT_EQ(puYeniRowId_lng(8, year()), 0);
    EXPECT_EQ(reservationTable(7), QStringLiteral("(R)TMP_StkHareket"));
    EXPECT_EQ(puBaTers_int(0), 1);
    EXPECT_EQ(puBaTers_int(1), 0);
    // Swaps debit and credit; a value that is neither comes back as 0.
    EXPECT_EQ(puBaTers_int(5), 0);
}

QUXOR_ENGINE_SUITE(Numbering);

// One year numbered on both engines, its orphan cleanup included. The server
// session gets the least work memory it takes, so that this small year's
// subselects outgrow it as those of a year of a million lines outgrow the
// default: a cleanup the server can only check row by row then shows here
// as a time many times SQLite's (or as the statement timeout).
class NumberingLargeYearPg : public quxor::testing::TempDirTest
{
protected:
    // Closes the databases before resetting the context, then returns the engine to SQLite, so
    // that a later test does not start on the engine of the last ledger opened here.
    void TearDown() override
    {
        mdlQuxorDB::shutdown();
        mdlQuxorDB::resetContext();
        mdlDBVersion::setEngine(qx::DbEngine::Sqlite);
    }

    // Milliseconds of one numbering of `vouchers` unnumbered vouchers of four
    // lines, a few orphans among them; -1 with a failure recorded.
    qint64 numberYear(bool postgres, int vouchers)
    {
        const QString engine = postgres ? QStringLiteral("pg") : QStringLiteral("sqlite");
        QString err;
        // Each engine gets its own root and temp directory under the test's directory, so the two
        // ledgers never share files.
        if (!quxor::testing::DataRootBuilder::openLedgerYear(path(engine + QStringLiteral("/root/")),
                                                             path(engine + QStringLiteral("/tmp")), postgres,
                                                             QStringLiteral("qxnumpg"), QStringLiteral("ABC"), 2024, &err)) {
            // A missing server is told apart by its error text and returned as -2 without a
            // recorded failure, which lets the caller skip instead of fail.
            if (postgres && err.startsWith(QStringLiteral("PostgreSQL server not available")))
                return -2;
            ADD_FAILURE() << err.toStdString();
            return -1;
        }
        const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
        qx::DbStatus st;
        QList<QVariantList> heads, lines;
        for (int v = 1; v <= vouchers; ++v) {
            // Spreads the vouchers over the 366 days of 2024 out of RowID order: voucher 1 lands
            // on 8 January, voucher 366 on 1 January. With 8000 vouchers over twenty share a day,
            // so the RowID tie-break is at work as well.
            heads.append({v, qx::dayNumber(QDate(2024, 1, 1)) + (v * 7) % 366, 4});
            // Both accounts get 10 on each side, so a voucher balances at 20. Every 97th voucher
            // has its lines pointed at an id no header has, 97 at 80097 for example, which makes
            // orphan lines and an empty header at once.
            for (int k = 0; k < 4; ++k)
                lines.append({v * 4 + k, v % 97 == 0 ? v + 10 * vouchers : v, k < 2 ? QStringLiteral("120") : QStringLiteral("600"),
                              k % 2, 10});
        }
        for (int v = vouchers + 1; v <= vouchers + 20; ++v)
            heads.append({v, qx::dayNumber(QDate(2024, 6, 1)), 4});  // headers without lines
        // The chain stops at the first failing step, and its message is what gets reported.
        // ANALYZE comes after the commit so that the planner's statistics cover the new rows; the
        // two SET commands hold for this session only.
        if (!cn->begin(&st) ||
            !cn->execMany(QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, Tarih, [Fiş Tipi], [Yevmiye No] ) "
                                         "VALUES ( ?, True, ?, ?, 0 )"),
                          heads, &st) ||
            !cn->execMany(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar ) "
                                         "VALUES ( ?, ?, ?, ?, ? )"),
                          lines, &st) ||
            !cn->commit(&st) ||
            (postgres && (!cn->execEngine(QStringLiteral("ANALYZE"), {}, &st) ||
                          !cn->execEngine(QStringLiteral("SET work_mem = '64kB'"), {}, &st) ||
                          !cn->execEngine(QStringLiteral("SET statement_timeout = '30s'"), {}, &st)))) {
            ADD_FAILURE() << st.message.toStdString();
            return -1;
        }
        setPuYevNumHspBakim_bln(7);  // the chart repair is not what is timed
        QElapsedTimer t;
        t.start();
        const qint32 rc = puYAnumarala_lng(1, 0, false);
        const qint64 ms = t.elapsed();
        setPuYevNumHspBakim_bln(1);
        EXPECT_EQ(rc, 0) << engine.toStdString();
        // For 8000 vouchers this is 82, leaving 7918 headers and 31672 lines. The 20 headers added
        // without lines must vanish too, so they do not appear in the sums.
        const int orphans = vouchers / 97;
        EXPECT_EQ(value(cn, "SELECT COUNT(*) FROM MUH_YevmiyeAna"), vouchers - orphans) << engine.toStdString();
        EXPECT_EQ(value(cn, "SELECT COUNT(*) FROM MUH_YevmiyeDetay"), 4 * (vouchers - orphans)) << engine.toStdString();
        EXPECT_EQ(value(cn, "SELECT MAX([Yevmiye No]) FROM MUH_YevmiyeAna"), vouchers - orphans) << engine.toStdString();
        mdlQuxorDB::shutdown();
        return rc == 0 ? ms : -1;
    }

    // Returns -1 for a failed query or an empty result, which no count can equal, so the
    // comparison fails instead of passing by chance.
    static qint64 value(const qx::DbConnectionPtr &cn, const char *sql)
    {
        qx::DbRows r;
        return MuhDb::rows(cn, QString::fromUtf8(sql), {}, &r, nullptr) && !r.rows.empty() ? r.rows.front().value(0).toLongLong()
                                                                                            : -1;
    }
};

// SQLite runs first because its time sets the limit, with at least 100 ms assumed: 40 ms allows
// PostgreSQL 300 ms, 200 ms allows 600 ms.
TEST_F(NumberingLargeYearPg, WithinThreeTimesItsSqliteTime)
{
    constexpr int vouchers = 8000;
    const qint64 lite = numberYear(false, vouchers);
    ASSERT_GE(lite, 0);
    const qint64 pg = numberYear(true, vouchers);
    if (pg == -2)
        GTEST_SKIP() << "no PostgreSQL server";
    ASSERT_GE(pg, 0);
    // A floor for the SQLite side: on a fast run a few milliseconds of the
    // server's round trips are no scaling fault.
    EXPECT_LE(pg, 3 * std::max<qint64>(lite, 100)) << "PostgreSQL " << pg << " ms, SQLite " << lite << " ms";
}

}  // namespace
