// The voucher list's commands that write vouchers without the editor, the
// restore from the change log, and the description formatting.
#include "MuhTestSupport.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/services/MdlQuxorGenel_Locks.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "common/services/ServiceDb.h"
#include "muh/core/MdlMuhasebe_AciklamaBicim.h"
#include "muh/core/MdlMuhasebe_FisKayit.h"
#include "muh/core/MdlMuhasebe_FisKilit.h"
#include "muh/core/MdlMuhasebe_FisKomut.h"
#include "muh/core/MdlMuhasebe_FisListe.h"
#include "muh/core/MuhDb.h"

using namespace MdlMuhasebe;

namespace {

// Fixture for the commands that write vouchers straight to the year database. Tests seed headers
// and lines with raw SQL, call one command, then read the tables back as text joined by | and ;.
// The user name, the voucher locks and the working mode live outside the database, so SetUp and
// TearDown put them into a known state around a test.
class VoucherCommands : public MuhDbTest
{
protected:
    void SetUp() override
    {
        MuhDbTest::SetUp();
        // A skip or fatal failure inside the base SetUp returns only from that function, so it has
        // to be tested here before anything else is set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Lock refusals name the holder, so the tests start under a fixed user. The merge test
        // switches to a second name and back to play another workstation.
        MdlQuxorGenel::APP_UserNameAta(QStringLiteral("Ali"));
    }
    void TearDown() override
    {
        // Locks go first, while the mode they were taken under is still set. The merge test leaves
        // the mode at 0 and keeps a lock on voucher 20, and both would reach the next test without
        // these two lines.
        MuhFisKilit::releaseAll();
        MdlQuxorGenel::puCalismaModuAta(1);
        MuhDbTest::TearDown();
    }
    // The date is passed as day/month/year text, the form the header carries. The default
    // 20/06/2024 has to come out of the database as the day number of 20 June 2024.
    static FisBaslik baslik(const QString &ack, const QString &date = QStringLiteral("20/06/2024"))
    {
        FisBaslik h;
        h.tarih = date;
        h.aciklama = ack;
        h.ozelKod1 = QStringLiteral("K1");
        return h;
    }
    // A line with its document fields.
    void line(qint32 id, qint32 voucherId, const QString &code, int ba, double amount, const QString &evrakNo = QString(),
              const QString &ack = QString(), const QDate &evrakTarihi = QDate(), bool stok = false)
    {
        // Empty texts and an invalid date go in as null and a true Stok as -1, the values the
        // expected strings show. Only the line is written: the header totals are not touched, so a
        // test must give matching ones itself if it needs them.
        run(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar, [Evrak No], "
                           "[Açıklama], [Evrak Tarihi], Stok, [Evrak Türü] ) VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ?, 5 )"),
            {id, voucherId, code, ba, amount, text(evrakNo), text(ack),
             evrakTarihi.isValid() ? QVariant(qx::dayNumber(evrakTarihi)) : QVariant(), stok ? -1 : 0});
    }
    // An empty text is stored as null.
    static QVariant text(const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); }
    // Stores the totals b and a exactly as given, without looking at any line, which lets a test
    // seed a header that disagrees with its lines. The journal number is fixed at 7 so that a copy
    // which carried it over would differ from the expected 0.
    void header(qint32 id, const QDate &date, int kind, double b, double a, const QString &ack = QString())
    {
        // The id is bound twice, as RowID and as reference number. A new voucher is expected to
        // follow the same rule with its own RowID.
        run(QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, [Referans No], [Yevmiye No], Tarih, [Açıklama], "
                           "[Borç], [Alacak], [Fiş Tipi], [Kaynak Program] ) VALUES ( ?, -1, ?, 7, ?, ?, ?, ?, ?, 1 )"),
            {id, id, qx::dayNumber(date), text(ack), b, a, kind});
    }
    // Every insert of a voucher header with this description fails.
    void failHeaderInsert(const QString &ack)
    {
        const ServiceDb::Connection cn = year();
        // PostgreSQL needs a separate trigger function, SQLite holds the body in the trigger
        // itself. The description is pasted into the SQL text, so it must not contain a single
        // quote.
        if (pg()) {
            // CREATE OR REPLACE is used because dropping the trigger leaves its function behind in
            // the database.
            ASSERT_TRUE(ServiceDb::execEngine(cn, QStringLiteral("CREATE OR REPLACE FUNCTION qx_forced() RETURNS trigger "
                                                                 "LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'forced'; END $$")));
            ASSERT_TRUE(ServiceDb::execEngine(
                cn, QStringLiteral("CREATE TRIGGER qx_forced BEFORE INSERT ON \"MUH_YevmiyeAna\" FOR EACH ROW WHEN "
                                   "( NEW.\"Açıklama\" = '%1' ) EXECUTE FUNCTION qx_forced()")
                        .arg(ack)));
        } else {
            // ABORT undoes only the failing statement in SQLite and leaves an open transaction
            // alive. Earlier writes of the command therefore disappear only if the command rolls
            // back itself, which is what the callers of this helper check.
            ASSERT_TRUE(ServiceDb::execEngine(cn, QStringLiteral("CREATE TRIGGER qx_forced BEFORE INSERT ON \"MUH_YevmiyeAna\" "
                                                                 "WHEN NEW.\"Açıklama\" = '%1' BEGIN SELECT RAISE(ABORT, "
                                                                 "'forced'); END")
                                                      .arg(ack)));
        }
    }
    // One string of headers, lines and stock movements. Comparing it before and after a refused or
    // failed command shows a changed total, a moved line or a lost movement in a single check.
    QString allVouchers()
    {
        return rows(QStringLiteral("SELECT RowID, [Fiş Tipi], [Borç], [Alacak] FROM MUH_YevmiyeAna ORDER BY RowID")) +
               QStringLiteral(" / ") +
               rows(QStringLiteral("SELECT RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar FROM MUH_YevmiyeDetay ORDER BY RowID")) +
               QStringLiteral(" / ") + rows(QStringLiteral("SELECT RowID, [KayıtId], Kod FROM STK_Hareket ORDER BY RowID"));
    }
};

// The copy takes date, description and special code from the header passed in, while kind, active
// flag, lines and stock movements come from the source voucher.
TEST_P(VoucherCommands, ADuplicateKeepsKindActiveFlagLinesAndStockMovementsUnderTheNewHeader)
{
    // The header says 118 but its lines add up to 100 a side. The copy is expected with 100|100,
    // so its totals have to come from the lines and not from the source header.
    header(10, QDate(2024, 3, 5), 3, 118, 118, QStringLiteral("Alış"));
    // Made inactive so that the copied flag can be told from the -1 the helper writes by default.
    run(QStringLiteral("UPDATE MUH_YevmiyeAna SET Kontrol = 0 WHERE RowID = 10"));
    line(101, 10, QStringLiteral("153"), 0, 100, QStringLiteral("F-1"), QStringLiteral("Mal"), QDate(2024, 3, 4), true);
    line(102, 10, QStringLiteral("100.01"), 1, 100, QStringLiteral("F-1"), QStringLiteral("Mal"));
    run(QStringLiteral("INSERT INTO STK_Hareket ( RowID, [KayıtId], Kod, BA, Miktar, [Birim Fiyat], [Toplam Tutar], Tip ) "
                       "VALUES ( 1001, 101, 'MAL1', 0, 4, 25, 100, 1 ), ( 1002, 101, 'MAL2', 0, 1, 0, 0, 1 )"));

    QString error;
    const qint32 id = fisCogalt(year(), 10, baslik(QStringLiteral("Kopya")), &error);
    ASSERT_GT(id, 0) << error.toStdString();
    // The reference number equals the new RowID and the journal number is 0 instead of the
    // source's 7, so the copy does not take over the source's place in the journal.
    EXPECT_EQ(rows(QStringLiteral("SELECT Kontrol, [Fiş Tipi], Tarih, [Açıklama], [Özel Kod 1], [Borç], [Alacak], [Referans No], "
                                  "[Yevmiye No] FROM MUH_YevmiyeAna WHERE RowID = ?"),
                   {id}),
              QStringLiteral("0|3|%1|Kopya|K1|100|100|%2|0").arg(day(2024, 6, 20)).arg(id));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Hesap Kodu], BA, Tutar, [Evrak No], [Açıklama], [Evrak Tarihi], Stok FROM "
                                  "MUH_YevmiyeDetay WHERE YevmiyeRowID = ? ORDER BY RowID"),
                   {id}),
              QStringLiteral("153|0|100|F-1|Mal|%1|-1;100.01|1|100|F-1|Mal|null|0").arg(day(2024, 3, 4)));
    // The join goes through the lines of the new header, so a movement is found only if its
    // [KayıtId] was rewritten to the copied line. One still pointing at 101 would be missing here.
    EXPECT_EQ(rows(QStringLiteral("SELECT H.Kod, H.Miktar, H.[Birim Fiyat], H.[Toplam Tutar] FROM STK_Hareket AS H INNER JOIN "
                                  "MUH_YevmiyeDetay AS D ON H.[KayıtId] = D.RowID WHERE D.YevmiyeRowID = ? ORDER BY H.RowID"),
                   {id}),
              QStringLiteral("MAL1|4|25|100;MAL2|1|0|0"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STK_Hareket")), 4) << "the source keeps its movements";

    // Kind 1 is an opening voucher. The refusal comes back as RowID 0 with the reason in the error
    // text.
    header(11, QDate(2024, 1, 1), 1, 5, 5);
    line(111, 11, QStringLiteral("100.01"), 0, 5);
    EXPECT_EQ(fisCogalt(year(), 11, baslik(QStringLiteral("x")), &error), 0);
    EXPECT_EQ(error, QStringLiteral("Açılış ve kapanış fişleri çoğaltılamaz!.."));
}

// Merging moves the existing lines under a new header and deletes the old headers. The refusals
// are tried first on the same three vouchers, with the snapshot proving that nothing moved, and
// the successful merge comes last because it uses them up.
TEST_P(VoucherCommands, MergeMovesEveryLineUnderOneNewJournalVoucherOrLeavesAllSourcesOnFailure)
{
    for (qint32 v : {20, 21, 22}) {
        header(v, QDate(2024, 4, v - 10), 4, v, v);
        line(v * 10, v, QStringLiteral("120"), 0, v, QStringLiteral("E%1").arg(v));
        line(v * 10 + 1, v, QStringLiteral("600"), 1, v);
    }
    run(QStringLiteral("INSERT INTO STK_Hareket ( RowID, [KayıtId], Kod, BA, Miktar ) VALUES ( 1001, 200, 'MAL1', 0, 2 )"));
    const QString before = allVouchers();

    // A failure at the end (the new header) undoes the moved lines and the deleted headers.
    failHeaderInsert(QStringLiteral("Toplu"));
    QString error;
    EXPECT_EQ(fisBirlestir(year(), {20, 21, 22}, baslik(QStringLiteral("Toplu")), &error), 0);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(allVouchers(), before);

    // A voucher another workstation has open is refused.
    MdlQuxorGenel::puCalismaModuAta(0);
    // The lock is taken under the second name and the first name is restored before the merge, so
    // the merge meets a lock that belongs to somebody else.
    MdlQuxorGenel::APP_UserNameAta(QStringLiteral("Veli"));
    ASSERT_EQ(MdlQuxorGenel::LockTake(21).state, MdlQuxorGenel::LockAnswer::Taken);
    MdlQuxorGenel::APP_UserNameAta(QStringLiteral("Ali"));
    // The forced failure is still installed at this point, but it matches only the description
    // 'Toplu'. The merges from here on use another description and do not trip it.
    EXPECT_EQ(fisBirlestir(year(), {20, 21}, baslik(QStringLiteral("Birleşik")), &error), 0);
    EXPECT_EQ(error, QStringLiteral("İlgili fiş 'Veli' tarafından kullanımda!"));
    EXPECT_EQ(allVouchers(), before);
    // Her own lock (the voucher open in her editor) does not stop her.
    ASSERT_EQ(MuhFisKilit::take(20).state, MdlQuxorGenel::LockAnswer::Taken);
    // Voucher 20 is locked by the current user and 22 by nobody, so no holder is reported. Voucher
    // 21 is left out because the other user's lock on it remains until the end of the test.
    EXPECT_EQ(fisKilitBaskasinda({20, 22}), QString());

    // A single voucher is not a merge and is refused with its own message.
    EXPECT_EQ(fisBirlestir(year(), {20}, baslik(QStringLiteral("Birleşik")), &error), 0);
    EXPECT_EQ(error, QStringLiteral("Birleştirme için yeterli fiş adedi YOK."));

    // An opening or closing voucher is refused whoever asks, the window or not.
    for (const int kind : {1, 5}) {
        // The voucher balances at 7 and carries no lock, which leaves its kind as the reason for
        // the refusal. The partner 22 is an ordinary voucher, so one unsuitable source is enough
        // to stop the merge.
        header(23, QDate(2024, 1, 1), kind, 7, 7);
        line(230, 23, QStringLiteral("100.01"), 0, 7);
        line(231, 23, QStringLiteral("320.01"), 1, 7);
        // A fresh snapshot is needed because voucher 23 was added after the first one was taken.
        const QString with = allVouchers();
        EXPECT_EQ(fisBirlestir(year(), {22, 23}, baslik(QStringLiteral("Birleşik")), &error), 0);
        EXPECT_EQ(error, QStringLiteral("23 numaralı fiş bir %1 fişi; açılış ve kapanış fişleri birleştirilemez.")
                             .arg(kind == 1 ? QStringLiteral("açılış") : QStringLiteral("kapanış")));
        EXPECT_EQ(allVouchers(), with);
        // Removed so that the second pass can insert RowID 23 again and the listing at the end
        // shows only the merged voucher and 21.
        run(QStringLiteral("DELETE FROM MUH_YevmiyeDetay WHERE YevmiyeRowID = 23"));
        run(QStringLiteral("DELETE FROM MUH_YevmiyeAna WHERE RowID = 23"));
    }

    const qint32 id = fisBirlestir(year(), {20, 22}, baslik(QStringLiteral("Birleşik")), &error);
    ASSERT_GT(id, 0) << error.toStdString();
    // Rows are sorted by RowID and the merged voucher is expected before 21, so its new RowID has
    // to be the lower one. Voucher 21 keeps its own header and totals.
    EXPECT_EQ(rows(QStringLiteral("SELECT RowID, [Fiş Tipi], [Açıklama], [Borç], [Alacak] FROM MUH_YevmiyeAna ORDER BY RowID")),
              QStringLiteral("%1|4|Birleşik|42|42;21|4|null|21|21").arg(id));
    EXPECT_EQ(rows(QStringLiteral("SELECT RowID FROM MUH_YevmiyeDetay WHERE YevmiyeRowID = ? ORDER BY RowID"), {id}),
              QStringLiteral("200;201;220;221"));
    EXPECT_EQ(rows(QStringLiteral("SELECT [KayıtId] FROM STK_Hareket")), QStringLiteral("200")) << "movements stay on their lines";
}

// A correction is a second voucher that swaps debit and credit on the source's lines. The source
// stays as it is, and the two together cancel out.
TEST_P(VoucherCommands, ACorrectionReversesEveryLineAndMarksItsTexts)
{
    header(30, QDate(2024, 5, 2), 4, 50, 50, QStringLiteral("Satış"));
    run(QStringLiteral("UPDATE MUH_YevmiyeAna SET [Özel Kod 1] = 'A', [Özel Kod 2] = 'B' WHERE RowID = 30"));
    line(301, 30, QStringLiteral("100.01"), 0, 50, QStringLiteral("F9"), QStringLiteral("Peşin"), QDate(2024, 5, 1), true);
    line(302, 30, QStringLiteral("600"), 1, 50, QStringLiteral("F9"), QStringLiteral("Peşin"));
    // Only the first line gets a special code 2, so both forms of the mark appear: 'X' becomes 'X
    // {DUZELTME}', while an empty code becomes '{DUZELTME}' alone.
    run(QStringLiteral("UPDATE MUH_YevmiyeDetay SET [Özel Kod 2] = 'X' WHERE RowID = 301"));
    run(QStringLiteral("INSERT INTO STK_Hareket ( RowID, [KayıtId], Kod, BA, Miktar ) VALUES ( 1001, 301, 'MAL1', 0, 2 )"));

    // The proposal is only read from the source, nothing is written yet. Description and first
    // special code get the suffix, the second special code does not, and the date is returned as
    // text ready to be passed to fisDuzelt.
    const FisBaslik proposed = fisDuzeltBaslik(year(), 30);
    EXPECT_EQ(proposed.tarih, QStringLiteral("02/05/2024"));
    EXPECT_EQ(proposed.aciklama, QStringLiteral("Satış (düzeltme)"));
    EXPECT_EQ(proposed.ozelKod1, QStringLiteral("A (düzeltme)"));
    EXPECT_EQ(proposed.ozelKod2, QStringLiteral("B"));

    QString error;
    const qint32 id = fisDuzelt(year(), 30, proposed, &error);
    ASSERT_GT(id, 0) << error.toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT [Fiş Tipi], [Açıklama], [Özel Kod 1], [Borç], [Alacak] FROM MUH_YevmiyeAna WHERE "
                                  "RowID = ?"),
                   {id}),
              QStringLiteral("4|Satış (düzeltme)|A (düzeltme)|50|50"));
    // The side changes and the amount stays positive: 100.01 goes from debit 50 to credit 50. Stok
    // falls from -1 to 0 on the copied line, in step with the movement that is not copied.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Hesap Kodu], BA, Tutar, [Açıklama], [Özel Kod 2], [Evrak No], Stok FROM "
                                  "MUH_YevmiyeDetay WHERE YevmiyeRowID = ? ORDER BY RowID"),
                   {id}),
              QStringLiteral("100.01|1|50|Peşin (düzeltme)|X {DUZELTME}|F9|0;600|0|50|Peşin (düzeltme)|{DUZELTME}|F9|0"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STK_Hareket")), 1) << "no stock movement is copied";
    // The two vouchers together leave every account as it was.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Hesap Kodu], SUM( IIF( BA = 0, Tutar, -Tutar ) ) FROM MUH_YevmiyeDetay GROUP BY "
                                  "[Hesap Kodu] ORDER BY [Hesap Kodu]")),
              QStringLiteral("100.01|0;600|0"));
}

// Splitting groups a voucher's lines by document and gives a balanced document a voucher of its
// own, dated and described from its lines. Documents that may not leave stay under the source,
// whose totals must then be brought down to what is left.
TEST_P(VoucherCommands, SplitByDocumentWritesOneVoucherPerBalancedDocumentAndKeepsTheRest)
{
    // The totals match the lines below: 10 + 20 + 30 is 60 debit and 10 + 20 + 25 is 55 credit.
    // The difference of 5 lies in the two lines without a document number.
    header(40, QDate(2024, 7, 9), 4, 60, 55, QStringLiteral("Toplu"));
    line(401, 40, QStringLiteral("120"), 0, 10, QStringLiteral("A1"), QStringLiteral("Fatura A"), QDate(2024, 7, 1));
    line(402, 40, QStringLiteral("600"), 1, 10, QStringLiteral("A1"), QStringLiteral("Fatura A"), QDate(2024, 7, 1));
    line(403, 40, QStringLiteral("120"), 0, 20, QStringLiteral("B2"), QStringLiteral("Fatura B"), QDate(2024, 7, 2));
    line(404, 40, QStringLiteral("600"), 1, 20, QStringLiteral("B2"), QStringLiteral("Fatura B"), QDate(2024, 7, 2));
    // These two lines do not balance, but having no document number they just stay behind and do
    // not prevent A1 and B2 from being split off.
    line(405, 40, QStringLiteral("120"), 0, 30, QString(), QStringLiteral("Eksik"), QDate(2024, 7, 3));
    line(406, 40, QStringLiteral("600"), 1, 25, QString(), QStringLiteral("Eksik"), QDate(2024, 7, 3));
    // A document dated in another year stays in the source.
    header(41, QDate(2024, 7, 9), 4, 15, 15);
    line(411, 41, QStringLiteral("120"), 0, 5, QStringLiteral("C"), QStringLiteral("Eski"), QDate(2023, 12, 30));
    line(412, 41, QStringLiteral("600"), 1, 5, QStringLiteral("C"), QStringLiteral("Eski"), QDate(2023, 12, 30));
    line(413, 41, QStringLiteral("120"), 0, 10, QStringLiteral("D"), QStringLiteral("Yeni"), QDate(2024, 7, 4));
    line(414, 41, QStringLiteral("600"), 1, 10, QStringLiteral("D"), QStringLiteral("Yeni"), QDate(2024, 7, 4));

    // A failure on the second new voucher leaves the source and writes none.
    const QString before = allVouchers();
    // A new header takes its description from its lines, so this trigger lets the voucher for A1
    // through and stops the one for B2. The rollback then has something to undo.
    failHeaderInsert(QStringLiteral("Fatura B"));
    QString error;
    EXPECT_EQ(prFisEvrakAyristir_lng(year(), 40, &error), 0);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(allVouchers(), before);
    // The trigger has to go before the same split is tried again. PostgreSQL wants the table named
    // in DROP TRIGGER, SQLite does not accept it.
    ASSERT_TRUE(ServiceDb::execEngine(year(), QStringLiteral("DROP TRIGGER qx_forced") + (pg() ? QStringLiteral(" ON \"MUH_YevmiyeAna\"") : QString())));

    // The returned RowID is that of the last voucher written, which is why its lines are checked
    // to be those of B2.
    const qint32 last = prFisEvrakAyristir_lng(year(), 40, &error);
    ASSERT_GT(last, 0) << error.toStdString();
    // The new vouchers are expected at RowIDs below the source's 40. Their third special code
    // points back to it: 09.Tem is the source's date, 9 July, and 0000040 its reference padded to
    // seven digits.
    EXPECT_EQ(rows(QStringLiteral("SELECT Tarih, [Açıklama], [Özel Kod 3], [Borç], [Alacak] FROM MUH_YevmiyeAna WHERE RowID < 40 "
                                  "ORDER BY RowID")),
              QStringLiteral("%1|Fatura A|Kaynak:09.Tem Ref:0000040|10|10;%2|Fatura B|Kaynak:09.Tem Ref:0000040|20|20")
                  .arg(day(2024, 7, 1))
                  .arg(day(2024, 7, 2)));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Evrak No] FROM MUH_YevmiyeDetay WHERE YevmiyeRowID = ? ORDER BY RowID"), {last}),
              QStringLiteral("B2;B2"));
    // 60|55 less the 30 a side that left with A1 and B2 gives 30|25.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Borç], [Alacak] FROM MUH_YevmiyeAna WHERE RowID = 40")), QStringLiteral("30|25"));
    EXPECT_EQ(rows(QStringLiteral("SELECT RowID FROM MUH_YevmiyeDetay WHERE YevmiyeRowID = 40 ORDER BY RowID")),
              QStringLiteral("405;406"));

    // Exactly one unbalanced document with a number: not split.
    header(50, QDate(2024, 8, 1), 4, 15, 14);
    line(501, 50, QStringLiteral("120"), 0, 5, QStringLiteral("X"), QStringLiteral("Tamam"), QDate(2024, 8, 1));
    line(502, 50, QStringLiteral("600"), 1, 5, QStringLiteral("X"), QStringLiteral("Tamam"), QDate(2024, 8, 1));
    // Document Y has 10 against 9. Unlike the lines without a number above, this stops the whole
    // split: the balanced document X stays too and all four lines are still there.
    line(503, 50, QStringLiteral("120"), 0, 10, QStringLiteral("Y"), QStringLiteral("Eksik"), QDate(2024, 8, 1));
    line(504, 50, QStringLiteral("600"), 1, 9, QStringLiteral("Y"), QStringLiteral("Eksik"), QDate(2024, 8, 1));
    EXPECT_EQ(prFisEvrakAyristir_lng(year(), 50), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE YevmiyeRowID = 50")), 4);

    // Every document split off: the source goes.
    EXPECT_GT(prFisEvrakAyristir_lng(year(), 41), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT [Borç], [Alacak] FROM MUH_YevmiyeAna WHERE RowID = 41")), QStringLiteral("5|5"))
        << "the other year's document stays";
    // Moving the remaining document into 2024 takes away the one reason it was held back. The
    // second run splits it off, no line is left under 41, and the empty header is deleted.
    run(QStringLiteral("UPDATE MUH_YevmiyeDetay SET [Evrak Tarihi] = ? WHERE YevmiyeRowID = 41"), {day(2024, 7, 5)});
    EXPECT_GT(prFisEvrakAyristir_lng(year(), 41), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna WHERE RowID = 41")), 0);
}

// Only kind 5 may be turned into a journal voucher, kind 4. Any other kind is answered with false
// and keeps its kind, shown here with kind 2.
TEST_P(VoucherCommands, AClosingVoucherBecomesAJournalVoucherAndNothingElseDoes)
{
    header(60, QDate(2024, 12, 31), 5, 1, 1);
    header(61, QDate(2024, 12, 31), 2, 1, 1);
    EXPECT_TRUE(fisKapanis2Mahsup(year(), 60));
    EXPECT_FALSE(fisKapanis2Mahsup(year(), 61));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Fiş Tipi] FROM MUH_YevmiyeAna ORDER BY RowID")), QStringLiteral("4;2"));
    // Starting from -1 separates the two outcomes: a successful search that finds no voucher must
    // write 0, while the return value only tells whether the search itself worked.
    qint32 id = -1;
    ASSERT_TRUE(prFisAclKpnRef_lng(year(), 5, &id));
    EXPECT_EQ(id, 0);
    ASSERT_TRUE(prFisAclKpnRef_lng(year(), 2, &id));
    EXPECT_EQ(id, 61);
}

// Restoring builds a new voucher from the log entry and then removes the entry. A refusal must
// leave the entry in place so that it can be tried again once the obstacle is gone.
TEST_P(VoucherCommands, ADeletedVoucherIsRestoredFromTheLogAsANewVoucherUnlessRefused)
{
    header(70, QDate(2024, 2, 3), 4, 40, 40, QStringLiteral("Silinecek"));
    line(701, 70, QStringLiteral("120"), 0, 40, QStringLiteral("S1"), QStringLiteral("Satır"), QDate(2024, 2, 2), true);
    line(702, 70, QStringLiteral("600"), 1, 40);
    // The log tables are filled by the deletion itself and by no insert of the test, so deletion
    // and restore are checked against each other.
    ASSERT_TRUE(fisSil(year(), 70, true));
    header(71, QDate(2024, 1, 1), 1, 9, 9);
    line(711, 71, QStringLiteral("100.01"), 0, 9);
    line(712, 71, QStringLiteral("320.01"), 1, 9);
    ASSERT_TRUE(fisSil(year(), 71, true));
    // The log is searched by description and kind because its entries have RowIDs of their own,
    // and logGeriAl expects that RowID, not the one of the deleted voucher.
    const qint32 logDeleted = value(QStringLiteral("SELECT RowID FROM LOG_YevmiyeAna WHERE [Açıklama] = 'Silinecek'")).toInt();
    const qint32 logOpening = value(QStringLiteral("SELECT RowID FROM LOG_YevmiyeAna WHERE [Fiş Tipi] = 1")).toInt();
    ASSERT_GT(logDeleted, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LOG_YevmiyeDetay WHERE YevmiyeRowID = ?"), {logDeleted}), 2);

    QString refusal;
    const qint32 id = logGeriAl(year(), logDeleted, &refusal);
    ASSERT_GT(id, 0) << refusal.toStdString();
    EXPECT_NE(id, 70) << "a new RowID";
    EXPECT_EQ(rows(QStringLiteral("SELECT [Referans No], [Yevmiye No], Tarih, [Açıklama], [Borç], [Alacak] FROM MUH_YevmiyeAna "
                                  "WHERE RowID = ?"),
                   {id}),
              QStringLiteral("%1|0|%2|Silinecek|40|40").arg(id).arg(day(2024, 2, 3)));
    // The account, side, amount and document date come back, but Stok returns as 0 although the
    // deleted line had -1.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Hesap Kodu], BA, Tutar, [Evrak Tarihi], Stok FROM MUH_YevmiyeDetay WHERE "
                                  "YevmiyeRowID = ? ORDER BY RowID"),
                   {id}),
              QStringLiteral("120|0|40|%1|0;600|1|40|null|0").arg(day(2024, 2, 2)));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Evrak No], [Açıklama] FROM MUH_YevmiyeDetay WHERE YevmiyeRowID = ? AND BA = 0"), {id}),
              QStringLiteral("S1|Satır"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LOG_YevmiyeAna WHERE RowID = ?"), {logDeleted}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LOG_YevmiyeDetay WHERE YevmiyeRowID = ?"), {logDeleted}), 0);

    // Refusals keep the entry in the log.
    header(72, QDate(2024, 1, 1), 1, 1, 1);
    EXPECT_EQ(logGeriAl(year(), logOpening, &refusal), 0);
    EXPECT_EQ(refusal, QStringLiteral("Bu fiş geri alınamıyor.\r\nKayıtlarda 'Açılış Fişi' bulunuyor."));
    // The first obstacle is cleared before the second is set up, so the next refusal can come only
    // from the date.
    run(QStringLiteral("DELETE FROM MUH_YevmiyeAna WHERE RowID = 72"));
    // The logged opening voucher is dated 1 January and the journal now counts as printed up to 31
    // January, so the restore would write into a printed period.
    run(QStringLiteral("UPDATE MUH_Firma SET [Resmi Döküm Tarihi] = ?"), {day(2024, 1, 31)});
    EXPECT_EQ(logGeriAl(year(), logOpening, &refusal), 0);
    EXPECT_EQ(refusal, QStringLiteral("Bu fiş geri alınamıyor.\r\nKayıtlarda tarih aralığına uymayan fiş bulunuyor."));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LOG_YevmiyeDetay WHERE YevmiyeRowID = ?"), {logOpening}), 2);
    // With both obstacles gone the same entry is restored, which shows that the two refusals did
    // not damage it.
    run(QStringLiteral("UPDATE MUH_Firma SET [Resmi Döküm Tarihi] = NULL"));
    EXPECT_GT(logGeriAl(year(), logOpening, &refusal), 0);
}

// Turkish pairs i with İ and ı with I, which ordinary case conversion gets wrong. Mode 1 is upper,
// 2 lower, 3 a capital at the start of each word with the rest lowered, and 0 leaves the text
// alone: 'iZMİR' in mode 3 becomes 'İzmir'.
TEST(DescriptionFormatting, TurkishCaseRules)
{
    struct Case {
        const char *in;
        int mode;
        const char *out;
    } cases[] = {
        {"istanbul ılık", 1, "İSTANBUL ILIK"}, {"İSTANBUL ILIK", 2, "istanbul ılık"},
        {"iZMİR ışık çarşı", 3, "İzmir Işık Çarşı"}, {"Aynen kalır", 0, "Aynen kalır"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(aciklamaBicimle(QString::fromUtf8(c.in), c.mode), QString::fromUtf8(c.out)) << c.in << " " << c.mode;
}

// The three numbers after the connection are the modes for header descriptions, line descriptions
// and document numbers. The saved description list follows the header mode and the party titles
// follow the line mode.
TEST_P(VoucherCommands, DescriptionFormattingTouchesOnlyTheFieldsOfItsModes)
{
    header(80, QDate(2024, 3, 1), 4, 1, 1, QStringLiteral("kira ödemesi"));
    line(801, 80, QStringLiteral("120"), 0, 1, QStringLiteral("fa-1"), QStringLiteral("ilk satır"));
    // A line with neither number nor description: its nulls must stay null and not turn into empty
    // texts.
    line(802, 80, QStringLiteral("600"), 1, 1, QString(), QString());
    run(QStringLiteral("INSERT INTO MUH_YAAcklm ( [Açıklama] ) VALUES ( 'liste açıklaması' )"));
    // The party register is in a separate database with its own connection, which is why it is
    // handed to the command next to the year's.
    const qx::DbConnectionPtr fa = mdlQuxorDB::puCn_ado(4);
    ASSERT_TRUE(fa);
    run(fa, QStringLiteral("INSERT INTO GNL_Aciklama ( [Ünvanı] ) VALUES ( 'ışık ltd' )"));

    std::vector<std::pair<int, int>> seen;
    // Only the document numbers; the party flag with line mode 0 leaves the titles.
    ASSERT_TRUE(prAciklamaBicimlendir(year(), 0, 0, 1, true, true, [&](int v, int m) { seen.emplace_back(v, m); }, fa).ok);
    EXPECT_EQ(rows(QStringLiteral("SELECT [Evrak No], [Açıklama] FROM MUH_YevmiyeDetay ORDER BY RowID")),
              QStringLiteral("FA-1|ilk satır;null|null"));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Açıklama] FROM MUH_YevmiyeAna")), QStringLiteral("kira ödemesi"));
    EXPECT_EQ(value(fa, QStringLiteral("SELECT [Ünvanı] FROM GNL_Aciklama")).toString(), QStringLiteral("ışık ltd"));
    // Reading the last element of an empty vector is undefined, so the test has to stop here if no
    // progress was reported. The expected end of 3 is two lines plus one party.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), std::make_pair(3, 3)) << "the progress runs over the lines and the party register";

    // Three different modes at once show which field follows which: 'Kira Ödemesi' from 3, 'İLK
    // SATIR' from 1 and 'fa-1' from 2. The empty callback means that progress reporting is
    // optional.
    ASSERT_TRUE(prAciklamaBicimlendir(year(), 3, 1, 2, true, true, {}, fa).ok);
    EXPECT_EQ(rows(QStringLiteral("SELECT [Açıklama] FROM MUH_YevmiyeAna")), QStringLiteral("Kira Ödemesi"));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Açıklama] FROM MUH_YAAcklm")), QStringLiteral("Liste Açıklaması"));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Evrak No], [Açıklama] FROM MUH_YevmiyeDetay ORDER BY RowID")),
              QStringLiteral("fa-1|İLK SATIR;null|null"));
    EXPECT_EQ(value(fa, QStringLiteral("SELECT [Ünvanı] FROM GNL_Aciklama")).toString(), QStringLiteral("IŞIK LTD"));
}

// Lines over two full batches of the rewrite and a partial third: every
// third line is upper case already and every seventh has no description
// (neither is written); every fifth has a document number, which the line
// mode leaves as it is (only the description is written).
TEST_P(VoucherCommands, DescriptionFormattingWritesManyRowsInBatches)
{
    // The batch size is asked from the code under test, so the row counts below follow it if it
    // changes. It must be above 1, since half of 1 rounds to 0 and there would be no partial
    // batch.
    const int batch = aciklamaBicimPartiSatiri(1);
    ASSERT_GT(batch, 1);
    header(90, QDate(2024, 3, 1), 4, 1, 1);
    const auto ack = [](int i) -> QVariant {
        return i % 7 == 0 ? QVariant() : i % 3 == 0 ? QVariant(QStringLiteral("HAZIR %1").arg(i))
                                                    : QVariant(QStringLiteral("satır %1 ıi").arg(i));
    };
    const auto evrak = [](int i) { return i % 5 == 0 ? QVariant(QStringLiteral("fa-%1").arg(i)) : QVariant(); };
    std::vector<QVariantList> lines;
    int changed = 0, lastChanged = 0;
    for (int i = 1; changed < 2 * batch + batch / 2; ++i) {
        lines.push_back({i, 90, QStringLiteral("120"), 0, 1.0, ack(i), evrak(i)});
        if (i % 7 != 0 && i % 3 != 0) {
            ++changed;
            lastChanged = i;
        }
    }
    ASSERT_GT(changed % batch, 0);
    qx::DbStatus st;
    ASSERT_TRUE(MuhDb::insertRows(year(), QStringLiteral("MUH_YevmiyeDetay"),
                                  {QStringLiteral("RowID"), QStringLiteral("YevmiyeRowID"), QStringLiteral("Hesap Kodu"),
                                   QStringLiteral("BA"), QStringLiteral("Tutar"), QStringLiteral("Açıklama"),
                                   QStringLiteral("Evrak No")},
                                  lines, &st))
        << st.message.toStdString();
    const QString sql = QStringLiteral("SELECT RowID, [Açıklama], [Evrak No] FROM MUH_YevmiyeDetay ORDER BY RowID");
    const QString before = rows(sql);
    QStringList expected;
    for (int i = 1; i <= int(lines.size()); ++i) {
        // Expected texts come from the same two functions that seeded the rows. Upper-casing a
        // 'HAZIR' line gives the same text again, so unchanged lines need no case of their own.
        const QVariant a = ack(i), e = evrak(i);
        expected << QStringLiteral("%1|%2|%3")
                        .arg(i)
                        .arg(a.isNull() ? QStringLiteral("null") : qx::upperTr(a.toString()),
                             e.isNull() ? QStringLiteral("null") : e.toString());
    }

    // A failure in the last, partial batch leaves the batches before it unwritten too.
    const QString last = QStringLiteral("SATIR %1 Iİ").arg(lastChanged);
    // The trigger looks at the new text of the last changed line. The two full batches have
    // therefore been sent by the time the update fails, and the unchanged table proves that they
    // share one transaction with it.
    if (pg()) {
        ASSERT_TRUE(ServiceDb::execEngine(year(), QStringLiteral("CREATE OR REPLACE FUNCTION qx_forced() RETURNS trigger "
                                                                 "LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'forced'; END $$")));
        ASSERT_TRUE(ServiceDb::execEngine(
            year(), QStringLiteral("CREATE TRIGGER qx_forced BEFORE UPDATE ON \"MUH_YevmiyeDetay\" FOR EACH ROW WHEN "
                                   "( NEW.\"Açıklama\" = '%1' ) EXECUTE FUNCTION qx_forced()")
                        .arg(last)));
    } else {
        ASSERT_TRUE(ServiceDb::execEngine(year(), QStringLiteral("CREATE TRIGGER qx_forced BEFORE UPDATE ON \"MUH_YevmiyeDetay\" "
                                                                 "WHEN NEW.\"Açıklama\" = '%1' BEGIN SELECT RAISE(ABORT, "
                                                                 "'forced'); END")
                                                      .arg(last)));
    }
    AciklamaBicimSonuc r = prAciklamaBicimlendir(year(), 0, 1, 0, false, false);
    EXPECT_FALSE(r.ok);
    // The word comes from the trigger, so the run failed for the planned reason and the database's
    // message reaches the caller.
    EXPECT_TRUE(r.error.contains(QStringLiteral("forced"))) << r.error.toStdString();
    EXPECT_EQ(rows(sql), before);

    ASSERT_TRUE(ServiceDb::execEngine(year(), pg() ? QStringLiteral("DROP TRIGGER qx_forced ON \"MUH_YevmiyeDetay\"")
                                                   : QStringLiteral("DROP TRIGGER qx_forced")));
    if (pg()) {
        // The server counts the statements: one a batch, two full and a partial one.
        ASSERT_TRUE(ServiceDb::execEngine(year(), QStringLiteral("CREATE TABLE qx_stmts ( n integer )")));
        // A statement trigger fires once for an UPDATE, however many rows it touches, so the rows
        // of qx_stmts count statements. It is created after the failed run and sees only the
        // successful one.
        ASSERT_TRUE(ServiceDb::execEngine(year(), QStringLiteral("CREATE OR REPLACE FUNCTION qx_count() RETURNS trigger "
                                                                 "LANGUAGE plpgsql AS $$ BEGIN INSERT INTO qx_stmts VALUES "
                                                                 "( 1 ); RETURN NULL; END $$")));
        ASSERT_TRUE(ServiceDb::execEngine(year(), QStringLiteral("CREATE TRIGGER qx_count AFTER UPDATE ON \"MUH_YevmiyeDetay\" "
                                                                 "FOR EACH STATEMENT EXECUTE FUNCTION qx_count()")));
    }
    r = prAciklamaBicimlendir(year(), 0, 1, 0, false, false);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    if (pg())
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM qx_stmts")).toInt(), 3);
    // The two counters differ on purpose: satirlar covers the lines looked at, including those
    // without a description or already in upper case, and yazilan only those whose text changed.
    EXPECT_EQ(r.satirlar, qint64(lines.size()));
    EXPECT_EQ(r.yazilan, changed);
    EXPECT_EQ(rows(sql), expected.join(u';'));
}

// Parameterised tests run only once their suite is instantiated, so this has to stand in the file
// for the fixture's TEST_P cases. The plain TEST on case rules needs no database and is
// independent of it.
QUXOR_ENGINE_SUITE(VoucherCommands);

}  // namespace
