/*
 * Runs the upkeep functions of the chart of accounts against a test database and reads the tables
 * back to see what they changed. A test first shapes the chart with `account` and plain SQL, posts
 * lines with `voucher`, then calls the function and compares flags, codes, counts or messages as
 * text. Much of the data sits at the edges: codes that share a text prefix but not a level,
 * cancelled vouchers, lines without a header or an account. The accounts the fixture supplies are
 * used too, so a change to them can shift the expected lists and counts.
 */
#include "MuhTestSupport.h"

#include "muh/core/MdlMuhasebe_HesapIslem.h"
#include "muh/core/MdlMuhasebe_HesapOnarim.h"

using namespace MdlMuhasebe;

namespace {

class ChartMaintenance : public MuhDbTest
{
protected:
    // Takes codes separated by single spaces and gives "code=flag" in the same order, so one
    // comparison covers several accounts. A set flag reads as -1 and a cleared one as 0.
    QString flags(const QString &codes)
    {
        QStringList out;
        for (const QString &c : codes.split(QLatin1Char(' ')))
            out << c + QLatin1Char('=') +
                       value(QStringLiteral("SELECT [Muavin Hesap] FROM MUH_HesapPlani WHERE [Hesap Kodu] = ?"), {c}).toString();
        return out.join(QLatin1Char(' '));
    }
    // Writes a voucher line directly, without a header row, so `header` may name a voucher that
    // does not exist. `ba` is 0 for debit and 1 for credit.
    void line(qint64 id, qint64 header, const QString &code, int ba, double amount)
    {
        run(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar, [Evrak No], [Açıklama] ) "
                           "VALUES ( ?, ?, ?, ?, ?, 'E1', 'x' )"),
            {id, header, code, ba, amount});
    }
};

// 120 flagged detail above 120.01 flagged group, lines on 120, a line on a
// missing account, a code twice (an old file without the unique index), an
// empty code and lower-case letters in a code.
TEST_P(ChartMaintenance, TheCheckRepairsFlagsAndCaseAndReportsWhatItCannotRepair)
{
    // An old file whose chart had no key on the code.
    run(QStringLiteral("DROP TABLE MUH_HesapPlani"));
    // Created without a key or unique index, since the rows below repeat 320.02 and include an
    // empty code.
    table(year(), QStringLiteral("MUH_HesapPlani"),
          QStringLiteral("[Hesap Kodu] TXT(25), [Hesap Adı] TXT(100), [Muavin Hesap] BOOLEAN, [Özel Kod 1] TXT(25), "
                         "[Özel Kod 2] TXT(25), [Özel Kod 3] TXT(25), [Stok Girişi] BOOLEAN"));
    // The first element is spelled out as std::pair so that the list's type can be deduced; the
    // braces after it convert to that type.
    for (const auto &[code, detail] : {std::pair{"120", true}, {"153", true}, {"320", false}, {"320.02", true}, {"600", true}})
        account(QString::fromUtf8(code), QStringLiteral("H"), detail);
    account(QStringLiteral("120.01"), QStringLiteral("ALICI A"), false);
    account(QStringLiteral("320.02"), QStringLiteral("SATICI B İKİNCİ"), true);
    account(QStringLiteral(""), QStringLiteral("BOŞ"), true);
    account(QStringLiteral("153.a1"), QStringLiteral("MAL"), true);
    // 153 becomes a correct group here, so the lower-case letter of 153.a1 is the only thing to
    // repair in that branch, and neither account appears in the messages expected below.
    run(QStringLiteral("UPDATE MUH_HesapPlani SET [Muavin Hesap] = False WHERE [Hesap Kodu] = '153'"));
    voucher(1, QDate(2024, 2, 3), 4, {{"120", 0, 250}, {"600", 1, 250}});
    // Two cases in one voucher: 999.01 is not in the chart and can only be reported, while the
    // 153.a1 line has to be rewritten together with its account.
    voucher(2, QDate(2024, 3, 4), 4, {{"999.01", 0, 10}, {"153.a1", 1, 10}});

    QStringList shown;
    // `maximum` starts at -1 so that a progressStart that is never called cannot pass for a real
    // value.
    int steps = 0, maximum = -1;
    HesapOnarimGorunum view;
    view.progressStart = [&](int m) { maximum = m; };
    view.progressStep = [&](int) { ++steps; };
    view.show = [&](const QStringList &m) { shown = m; };
    QString error;
    ASSERT_TRUE(puHesapOnarim_bln(year(), &view, nullptr, &error)) << error.toStdString();
    EXPECT_EQ(flags(QStringLiteral("120 120.01 153 153.A1")), QStringLiteral("120=0 120.01=-1 153=0 153.A1=-1"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_HesapPlani WHERE [Hesap Kodu] = '' OR [Hesap Kodu] IS NULL")), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT [Hesap Kodu] FROM MUH_YevmiyeDetay WHERE YevmiyeRowID = 2 AND BA = 1")),
              QStringLiteral("153.A1"))
        << "the lines follow the chart's upper case";
    // Nine accounts were inserted and the one with the empty code is gone, which leaves eight, the
    // number expected here. The steps must add up to the announced maximum, or a progress bar
    // would stop short or overrun.
    EXPECT_EQ(maximum, 8);
    EXPECT_EQ(steps, 8);

    // The order counts, as the lists are compared whole: findings on the chart first, then those
    // on the lines. The same wording serves both directions of a flag: 120 fell to 0 and 120.01
    // rose to -1.
    const QStringList expected = {
        QStringLiteral("320.02 kodlu hesap 2 kez tanımlanmış!"),
        QStringLiteral("120 Muavin ---> Kebir"),
        QStringLiteral("[RNo : 1] [TRH : 03.02.2024] [HSP : 120] [ENO : ] [AÇK : ] Borç 250 Muavin ---> Kebir"),
        QStringLiteral("120.01 Muavin ---> Kebir"),
        QStringLiteral("[RNo : 2] [TRH : 04.03.2024] [HSP : 999.01] [ENO : ] [AÇK : ] Borç 10 Hesap kodu bulunamadı!"),
    };
    EXPECT_EQ(shown, expected);

    // Repaired flags stay; what is left is the line on the group account.
    shown.clear();
    // The two accounts share their code, so the name picks the one to delete.
    run(QStringLiteral("DELETE FROM MUH_HesapPlani WHERE [Hesap Kodu] = '320.02' AND [Hesap Adı] = 'SATICI B İKİNCİ'"));
    run(QStringLiteral("DELETE FROM MUH_YevmiyeDetay WHERE [Hesap Kodu] = '999.01'"));
    EXPECT_TRUE(puHesapOnarim_bln(year(), &view));
    EXPECT_EQ(shown, QStringList{QStringLiteral(
                         "[RNo : 1] [TRH : 03.02.2024] [HSP : 120] [ENO : ] [AÇK : ] Borç 250 Muavin ---> Kebir ")});
    // Once the line sits on a detail account there is nothing to show.
    run(QStringLiteral("UPDATE MUH_YevmiyeDetay SET [Hesap Kodu] = '120.01' WHERE [Hesap Kodu] = '120'"));
    shown.clear();
    // With a view the result tells whether something was shown: true twice above, false now that
    // the list is empty.
    EXPECT_FALSE(puHesapOnarim_bln(year(), &view));
    EXPECT_TRUE(shown.isEmpty());
}

TEST_P(ChartMaintenance, WithoutAViewTheCheckRepairsSilently)
{
    run(QStringLiteral("UPDATE MUH_HesapPlani SET [Muavin Hesap] = True WHERE [Hesap Kodu] = '320'"));
    voucher(1, QDate(2024, 2, 3), 4, {{"320", 0, 5}, {"600", 1, 5}});
    QStringList messages;
    // Without a view the result is false even though messages were collected, so a caller that
    // passes none must look at `messages`.
    EXPECT_FALSE(puHesapOnarim_bln(year(), nullptr, &messages));
    EXPECT_EQ(flags(QStringLiteral("320")), QStringLiteral("320=0"));
    // An ASSERT, because first() on an empty list is not allowed.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages.first(), QStringLiteral("320 Muavin ---> Kebir"));
}

// One account for each outcome at width 3: 5 becomes 005, 7 collides with the existing 007, 120 is
// already wide enough, and 320.10.1 lies outside the group.
TEST_P(ChartMaintenance, ZeroFillingTheLastLevelCarriesEveryLineAlong)
{
    account(QStringLiteral("320.01.5"), QStringLiteral("A"), true);
    account(QStringLiteral("320.01.7"), QStringLiteral("B"), true);
    account(QStringLiteral("320.01.007"), QStringLiteral("B ESKİ"), true);
    account(QStringLiteral("320.01.120"), QStringLiteral("C"), true);
    account(QStringLiteral("320.10.1"), QStringLiteral("ON"), true);
    // The reformat accepts only a group account; with the flag still set it would answer
    // KebirDegil, as 320.01.005 does at the end.
    run(QStringLiteral("UPDATE MUH_HesapPlani SET [Muavin Hesap] = False WHERE [Hesap Kodu] = '320.01'"));
    voucher(1, QDate(2024, 2, 3), 4, {{"320.01.5", 1, 5}, {"600", 0, 5}});
    line(7001, 4242, QStringLiteral("320.01.5"), 1, 9);  // its header is lost
    run(QStringLiteral("INSERT INTO TMP_EvrakSih ( RowID, [Hesap Kodu] ) VALUES ( 1, '320.01.5' )"));

    BicimRapor r = HesapKod_ReOrganize(year(), QStringLiteral("320.01"), 3, false);
    ASSERT_EQ(r.sonuc, BicimSonuc::Tamam) << r.hata.toStdString();
    // Only 320.01.5 counts as changed. A collision is no error: the result stays Tamam, the
    // account keeps its old code and a message names both codes.
    EXPECT_EQ(r.degisen, 1);
    EXPECT_EQ(r.mesajlar, QStringList{QStringLiteral("'320.01.007' kod zaten var!. '320.01.7' işlemi yapılamadı.")});
    EXPECT_EQ(rows(QStringLiteral("SELECT [Hesap Kodu] FROM MUH_HesapPlani WHERE [Hesap Kodu] LIKE '320.%.%' ORDER BY [Hesap Kodu]")),
              QStringLiteral("320.01.005;320.01.007;320.01.120;320.01.7;320.10.1"));
    // Two lines, the posted one and the one whose header is lost, so lines have to be found by
    // their code and not through their voucher.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE [Hesap Kodu] = '320.01.005'")), 2);
    EXPECT_EQ(rows(QStringLiteral("SELECT [Hesap Kodu] FROM TMP_EvrakSih")), QStringLiteral("320.01.005"));

    // Below 320.1 by level: 320.10.x is never touched.
    account(QStringLiteral("320.1"), QStringLiteral("BİR"), false);
    // "320.1" is also the beginning of "320.10.1", so a match on bare text would turn that code
    // into 320.10.01. Only 320.1.2 may change, to 320.1.02.
    account(QStringLiteral("320.1.2"), QStringLiteral("İKİ"), true);
    r = HesapKod_ReOrganize(year(), QStringLiteral("320.1"), 2, false);
    EXPECT_EQ(r.degisen, 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_HesapPlani WHERE [Hesap Kodu] IN ( '320.1.02', '320.10.1' )")), 2);

    // A detail account and a code missing from the chart get the same answer.
    EXPECT_EQ(HesapKod_ReOrganize(year(), QStringLiteral("320.01.005"), 3, false).sonuc, BicimSonuc::KebirDegil);
    EXPECT_EQ(HesapKod_ReOrganize(year(), QStringLiteral("777"), 3, false).sonuc, BicimSonuc::KebirDegil);
}

TEST_P(ChartMaintenance, RenumberingSkipsEveryCodeThatExists)
{
    for (const char *c : {"320.01.7", "320.01.9", "320.02.4"})
        account(QString::fromUtf8(c), QStringLiteral("X"), true);
    run(QStringLiteral("UPDATE MUH_HesapPlani SET [Muavin Hesap] = False WHERE [Hesap Kodu] IN ( '320.01', '320.02' )"));
    voucher(1, QDate(2024, 2, 3), 4, {{"320.01.9", 1, 5}, {"600", 0, 5}});
    // With the last argument true the old numbers are dropped and counted anew from 0 within each
    // parent: 320.01.7 and .9 become 000 and 001, and 320.02.4 starts again at 000. Called on 320,
    // it reaches the accounts two levels down and leaves the middle level as it is.
    const BicimRapor r = HesapKod_ReOrganize(year(), QStringLiteral("320"), 3, true);
    ASSERT_EQ(r.sonuc, BicimSonuc::Tamam);
    EXPECT_EQ(rows(QStringLiteral("SELECT [Hesap Kodu] FROM MUH_HesapPlani WHERE [Hesap Kodu] LIKE '320.%.%' ORDER BY [Hesap Kodu]")),
              QStringLiteral("320.01.000;320.01.001;320.02.000"));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Hesap Kodu] FROM MUH_YevmiyeDetay WHERE BA = 1")), QStringLiteral("320.01.001"));
}

TEST_P(ChartMaintenance, AFailedReformatLeavesTheOldCodesEverywhere)
{
    account(QStringLiteral("320.01.5"), QStringLiteral("A"), true);
    account(QStringLiteral("320.01.6"), QStringLiteral("B"), true);
    run(QStringLiteral("UPDATE MUH_HesapPlani SET [Muavin Hesap] = False WHERE [Hesap Kodu] = '320.01'"));
    voucher(1, QDate(2024, 2, 3), 4, {{"320.01.5", 1, 5}, {"320.01.6", 0, 5}});
    // A wizard table of an older shape: its update fails after the chart and lines changed.
    run(QStringLiteral("DROP TABLE TMP_EvrakSih"));
    // The new table lacks [Hesap Kodu], so an update of that column must fail.
    table(year(), QStringLiteral("TMP_EvrakSih"), QStringLiteral("RowID LNG"));
    const BicimRapor r = HesapKod_ReOrganize(year(), QStringLiteral("320.01"), 3, false);
    EXPECT_EQ(r.sonuc, BicimSonuc::Hata);
    EXPECT_FALSE(r.hata.isEmpty());
    // Chart and lines must both be back at the old codes; if only one were undone, lines would
    // point at accounts that do not exist.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Hesap Kodu] FROM MUH_HesapPlani WHERE [Hesap Kodu] LIKE '320.01.%' ORDER BY [Hesap Kodu]")),
              QStringLiteral("320.01.5;320.01.6"));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Hesap Kodu] FROM MUH_YevmiyeDetay ORDER BY [Hesap Kodu]")),
              QStringLiteral("320.01.5;320.01.6"));
}

// 320.1 and 320.10 are siblings although one code begins with the other, so sums and movements
// that matched by text would mix them.
TEST_P(ChartMaintenance, GroupSumsAndMovementsGoByLevel)
{
    account(QStringLiteral("320.1"), QStringLiteral("BİR"), false);
    account(QStringLiteral("320.1.01"), QStringLiteral("A"), true);
    account(QStringLiteral("320.10"), QStringLiteral("ON"), false);
    account(QStringLiteral("320.10.01"), QStringLiteral("B"), true);
    voucher(1, QDate(2024, 1, 15), 4, {{"320.1.01", 1, 100.10}, {"600", 0, 100.10}});
    voucher(2, QDate(2024, 2, 20), 4, {{"320.1.01", 0, 0.20}, {"600", 1, 0.20}});
    voucher(3, QDate(2024, 2, 21), 4, {{"320.10.01", 1, 7}, {"600", 0, 7}});
    voucher(4, QDate(2024, 2, 22), 4, {{"320.1.01", 1, 999}, {"600", 0, 999}}, false);  // cancelled

    QHash<QString, HesapToplam> sums;
    // The sums are read once into the map; the group totals below are then worked out from it
    // without another query.
    ASSERT_TRUE(HesapToplamlari(year(), sums));
    struct Case {
        const char *code;
        // The balance is debit minus credit. For 320: debit 0.20, credit 100.10 + 7 = 107.10,
        // balance -106.90; the cancelled 999 is left out. "32" is a prefix of these codes but no
        // level of its own, so it sums to zero.
        double debit, credit, balance;
    } cases[] = {{"320.1", 0.2, 100.1, -99.9}, {"320.10", 0, 7, -7}, {"320", 0.2, 107.1, -106.9},
                 {"32", 0, 0, 0},              {"600", 107.1, 0.2, 106.9}};
    for (const Case &c : cases) {
        const HesapToplam t = HesapToplamAltlar(sums, QString::fromUtf8(c.code));
        EXPECT_DOUBLE_EQ(t.borc, c.debit) << c.code;
        EXPECT_DOUBLE_EQ(t.alacak, c.credit) << c.code;
        EXPECT_DOUBLE_EQ(t.bakiye, c.balance) << c.code;
    }

    std::vector<HesapHareket> moves;
    ASSERT_TRUE(HesapHareketleri(year(), QStringLiteral("320.1"), moves));
    // Vouchers 1 and 2 only: the third is on 320.10.01 and the fourth is cancelled.
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].ay, QStringLiteral("01-Ocak ayı hareketleri"));
    EXPECT_EQ(moves[1].ay, QStringLiteral("02-Şubat ayı hareketleri"));
    // The side a line is not on is null, not 0.
    EXPECT_TRUE(moves[0].borc.isNull());
    EXPECT_DOUBLE_EQ(moves[0].alacak.toDouble(), 100.10);
    EXPECT_DOUBLE_EQ(moves[1].borc.toDouble(), 0.20);
    EXPECT_EQ(moves[0].fisRowId, 1);
    EXPECT_EQ(moves[0].fisTipi, 4);
    // `moves` still holds two rows here, so an empty code has to clear the list and yet succeed.
    ASSERT_TRUE(HesapHareketleri(year(), QString(), moves));
    EXPECT_TRUE(moves.empty());
}

TEST_P(ChartMaintenance, MovingPostingsBetweenAccounts)
{
    // The last argument turns on stock tracking for this account, which the StokUyumsuz case
    // needs.
    account(QStringLiteral("153.01"), QStringLiteral("MAL"), true, true);
    voucher(1, QDate(2024, 1, 10), 4, {{"320.01", 1, 10}, {"600", 0, 10}});
    voucher(2, QDate(2024, 3, 10), 4, {{"320.01", 1, 20}, {"600", 0, 20}}, false);
    voucher(3, QDate(2024, 6, 10), 4, {{"320.01", 1, 30}, {"600", 0, 30}});
    struct Case {
        const char *source, *target;
        TasimaSonuc result;
    } refused[] = {{"320.01", "320.01", TasimaSonuc::GecersizHesap},
                   {"320.01", "320", TasimaSonuc::GecersizHesap},
                   {"999", "320.02", TasimaSonuc::GecersizHesap},
                   {"153.01", "320.02", TasimaSonuc::StokUyumsuz}};
    for (const Case &c : refused) {
        // Starts at -1 to show that a refusal also writes the count, as 0.
        int n = -1;
        EXPECT_EQ(HesapTasi(year(), QString::fromUtf8(c.source), QString::fromUtf8(c.target), day(2024, 1, 1),
                            day(2024, 12, 31), &n),
                  c.result)
            << c.source << ">" << c.target;
        EXPECT_EQ(n, 0);
    }
    // The stock rule works one way: postings may move into a stock-tracked account but not out of
    // one to an account without tracking.
    EXPECT_TRUE(HesapTasi_Kontrol(year(), QStringLiteral("320.02"), QStringLiteral("153.01"))) << "into stock tracking";
    EXPECT_FALSE(HesapTasi_Kontrol(year(), QStringLiteral("153.01"), QStringLiteral("320.02")));
    // All three lines are still on 320.01, so none of the refusals moved anything.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE [Hesap Kodu] = '320.01'")), 3);

    int n = 0;
    // The range runs from the date of voucher 1 to that of voucher 2, so an exclusive bound at
    // either end would lose a line. Voucher 3, in June, stays behind.
    ASSERT_EQ(HesapTasi(year(), QStringLiteral("320.01"), QStringLiteral("320.02"), day(2024, 1, 10), day(2024, 3, 10), &n),
              TasimaSonuc::Tamam);
    EXPECT_EQ(n, 2) << "both ends included, a cancelled voucher too";
    EXPECT_EQ(rows(QStringLiteral("SELECT YevmiyeRowID FROM MUH_YevmiyeDetay WHERE [Hesap Kodu] = '320.01'")), QStringLiteral("3"));
    // A source account without lines in the range is a success with count 0, and the 2 left in `n`
    // from the call before is overwritten.
    ASSERT_EQ(HesapTasi(year(), QStringLiteral("100.01"), QStringLiteral("320.02"), day(2024, 1, 1), day(2024, 12, 31), &n),
              TasimaSonuc::Tamam);
    EXPECT_EQ(n, 0);
}

TEST_P(ChartMaintenance, CleaningListsAndDeletesOnlyIdleSubAccounts)
{
    account(QStringLiteral("120.01"), QStringLiteral("BOŞTA"), true);
    account(QStringLiteral("120.02"), QStringLiteral("ÇALIŞAN"), true);
    account(QStringLiteral("770"), QStringLiteral("ANA"), true);
    run(QStringLiteral("UPDATE MUH_HesapPlani SET [Muavin Hesap] = False WHERE [Hesap Kodu] = '120'"));
    // Cancelled, yet its accounts count as in use. The line on 100.01 is there only to keep that
    // account off the idle list.
    voucher(1, QDate(2024, 1, 10), 4, {{"120.02", 0, 10}, {"320.02", 1, 10}, {"100.01", 0, 1}}, false);
    std::vector<TemizHesap> idle;
    ASSERT_TRUE(HesapTemizle_Oku(year(), idle));
    QStringList codes;
    for (const TemizHesap &h : idle)
        codes << h.kod;
    EXPECT_EQ(codes, (QStringList{QStringLiteral("120.01"), QStringLiteral("320.01")})) << "by name, no main nor group code";

    voucher(2, QDate(2024, 1, 11), 4, {{"320.01", 0, 10}, {"600", 1, 10}});  // posted since the list was read
    // The delete checks for postings itself and does not rely on the list, which was read before
    // voucher 2 and still names 320.01.
    EXPECT_FALSE(HesapTemizle_Sil(year(), QStringLiteral("320.01")));
    // 120 carries no lines, but it is a group with accounts below it.
    EXPECT_FALSE(HesapTemizle_Sil(year(), QStringLiteral("120")));
    EXPECT_TRUE(HesapTemizle_Sil(year(), QStringLiteral("120.01")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_HesapPlani WHERE [Hesap Kodu] IN ( '120', '120.01', '320.01' )")), 2);
}

TEST_P(ChartMaintenance, NextCodeUpdateAndNameCase)
{
    account(QStringLiteral("320.01.009"), QStringLiteral("A"), true);
    account(QStringLiteral("320.01.002"), QStringLiteral("B"), true);
    run(QStringLiteral("UPDATE MUH_HesapPlani SET [Muavin Hesap] = False WHERE [Hesap Kodu] = '320.01'"));
    // The proposal follows the highest number among the siblings, not the current code, and keeps
    // its width: from 320.01.002 the highest is 009, so 010. Where there is no number to continue,
    // only the prefix with its dot comes back, to be completed by hand.
    struct Case {
        const char *current, *next;
    } cases[] = {{"320.01.002", "320.01.010"}, {"320.02", "320.03"}, {"600", "600."}, {"153.7", "153."}};
    for (const Case &c : cases)
        EXPECT_EQ(HesapSonrakiKod(year(), QString::fromUtf8(c.current)), QString::fromUtf8(c.next)) << c.current;

    // The quotes in the name must reach the table unchanged.
    ASSERT_TRUE(HesapGuncelle(year(), QStringLiteral("320.02"), QStringLiteral("SATICI 'B'"), QStringLiteral("K1"), QString(),
                              QString(), true));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Hesap Adı], [Özel Kod 1], [Stok Girişi] FROM MUH_HesapPlani WHERE [Hesap Kodu] = '320.02'")),
              QStringLiteral("SATICI 'B'|K1|-1"));
    EXPECT_FALSE(HesapGuncelle(year(), QStringLiteral("999"), QStringLiteral("X"), {}, {}, {}, false));

    // Has both the dotted and the dotless i, which Turkish pairs as i/İ and ı/I; ordinary case
    // rules would merge them into one capital I.
    run(QStringLiteral("UPDATE MUH_HesapPlani SET [Hesap Adı] = 'istanbul ılgaz şube' WHERE [Hesap Kodu] = '100.01'"));
    struct Name {
        int mode;
        const char *name;
    } names[] = {{0, "İSTANBUL ILGAZ ŞUBE"}, {1, "istanbul ılgaz şube"}, {2, "İstanbul Ilgaz Şube"}};
    // The modes run in this order on the same row, each starting from the result of the one
    // before: lower case has to undo the capitals of mode 0, and mode 2 starts from lower case.
    for (const Name &c : names) {
        EXPECT_EQ(HesapAdBicimlendir(year(), c.mode), 10);
        EXPECT_EQ(value(QStringLiteral("SELECT [Hesap Adı] FROM MUH_HesapPlani WHERE [Hesap Kodu] = '100.01'")).toString(),
                  QString::fromUtf8(c.name))
            << c.mode;
    }
}

// TEST_P only defines the tests; they run once the suite is instantiated with its parameters.
QUXOR_ENGINE_SUITE(ChartMaintenance);

}  // namespace
