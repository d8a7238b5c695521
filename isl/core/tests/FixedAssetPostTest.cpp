// The business ledger's fixed assets posted into its books on both engines:
// the purchase VAT row rewritten by a second purchase and left out at VAT 0,
// the sale's income row and its book-value expense row by the cost base and
// the accumulated depreciation, a repeated sale replacing both rows, a sale
// outside the year or one whose row is refused leaving everything as it
// was, and the commercial credit table's zero rows made once.

#include "IslTestSupport.h"

#include "isl/core/IslDemirbas.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "muh/core/mdlDemirbas_Defter.h"

namespace {

// Fixture over two databases: the register behind reg(), holding the cards and their movements,
// and the year's ledger behind year(), holding the income and expense rows. Helpers given reg()
// read and write the register; the same helpers without a connection are used for the ledger
// tables. card() and move() insert straight into the register, bypassing the posting code, so each
// test fixes the state that code starts from.
class FixedAssetPost : public IslDbTest
{
protected:
    qx::DbConnectionPtr reg() const { return mdlQuxorDB::puCn_ado(4); }
    QString regPath() const { return reg()->path(); }
    // The purchase date is fixed at 10 February 2024 and no sale column is filled, so each card
    // starts unsold. Tests that check a posted purchase row expect this date, 'A-1' and 'ARAÇ' in
    // it.
    void card(const char *code, double amount, double vatRate, double vat)
    {
        run(reg(),
            QStringLiteral("INSERT INTO DBS_Demirbas ( Kodu, [Adı], [Alış Tarihi], [Alış Tutarı], [Alış Kdv Oranı], [Alış Kdv Tutarı], "
                           "[Alış Evrak No], [Alış Açıklama], [Özel Kod 1] ) VALUES ( ?, 'Kamyonet', ?, ?, ?, ?, 'A-1', 'Araç alışı', 'ARAÇ' )"),
            {QString::fromUtf8(code), day(2024, 2, 10), amount, vatRate, vat});
    }
    // The caller chooses the RowID, so it must not meet one that a posted movement already took.
    // The two link columns are left out and read back as 0. The default date, 31 March, lies
    // before each sale date used below, so such a movement counts towards the book value.
    void move(const char *code, int rowId, int type, double amount, QDate date = QDate(2024, 3, 31))
    {
        run(reg(), QStringLiteral("INSERT INTO DBS_Hareketler ( RowID, [DemirbaşKodu], Tarih, Tipi, Tutar ) VALUES ( ?, ?, ?, ?, ? )"),
            {rowId, QString::fromUtf8(code), qx::dayNumber(date), type, amount});
    }
    // "RowID|Tipi|Tutar|EntegRowID|EntegRowID_Glr" of the card's movements.
    QString moves(const char *code)
    {
        // Sorting by type before RowID puts a purchase (1) before depreciation (3) and a sale (4),
        // whatever order they were inserted in. The expected strings depend on it.
        return rows(reg(), QStringLiteral("SELECT RowID, Tipi, Tutar, EntegRowID, EntegRowID_Glr FROM DBS_Hareketler "
                                          "WHERE [DemirbaşKodu] = ? ORDER BY Tipi, RowID"),
                    {QString::fromUtf8(code)});
    }
    // The keys are the card's own column names, and the VAT amount follows the price at 20
    // percent: 1500 gives 300, 2000 gives 400.
    static QVariantMap sale(QDate date, double amount = 1500)
    {
        return {{QStringLiteral("Satış Tarihi"), date},
                {QStringLiteral("Satış Evrak No"), QStringLiteral("S-9")},
                {QStringLiteral("Satış Açıklama"), QStringLiteral("Araç satışı")},
                {QStringLiteral("Satış Tutarı"), amount},
                {QStringLiteral("Satış Kdv Oranı"), 20},
                {QStringLiteral("Satış Kdv Tutarı"), amount * 0.2}};
    }
};

TEST_P(FixedAssetPost, APurchaseRunTwiceRewritesOneMovementAndOneVatRow)
{
    card("D1", 1000, 18, 180);
    IslDemirbas::Sonuc first, second;
    QString error;
    ASSERT_TRUE(IslDemirbas::alisKaydet(year(), regPath(), QStringLiteral("D1"), true, &first, &error)) << error.toStdString();
    // Without this check the comparison of the two ids below would also pass if neither run had
    // posted a row, as 0 equals 0.
    ASSERT_GT(first.gider, 0);
    // Price, rate and VAT all change between the runs, so a second run that merely found the old
    // rows and left them alone would fail below.
    run(reg(), QStringLiteral("UPDATE DBS_Demirbas SET [Alış Kdv Oranı] = 20, [Alış Kdv Tutarı] = 200, [Alış Tutarı] = 1100"));
    ASSERT_TRUE(IslDemirbas::alisKaydet(year(), regPath(), QStringLiteral("D1"), true, &second, &error)) << error.toStdString();
    // Equal ids show that the second run updates the rows in place, so the link from movement to
    // VAT row stays valid.
    EXPECT_EQ(second.gider, first.gider);
    EXPECT_EQ(second.hareket, first.hareket);
    EXPECT_EQ(moves("D1"), QStringLiteral("%1|1|1100|%2|0").arg(first.hareket).arg(first.gider));
    // The expense column stays 0 and only the VAT of 200 is booked: the price of 1100 lives in the
    // register's movement, not in the ledger. With no filter on the document, a leftover row of
    // the first run would show up as a second entry.
    EXPECT_EQ(rows(QStringLiteral("SELECT RowID, Tarih, [Evrak No], [Açıklama], Giderler, [Kdv Oran1], [Kdv Tutar1], [Evrak Tipi], "
                                  "[Kaynak Modül], [Özel Kod 1] FROM ISL_Gider WHERE RowID > 0")),
              QStringLiteral("%1|%2|A-1|Araç alışı|0|20|200|10|21|ARAÇ").arg(first.gider).arg(day(2024, 2, 10)));
}

TEST_P(FixedAssetPost, APurchaseWithoutVatOrPostingWritesOnlyTheMovement)
{
    // Each case has just one reason not to post: V0 asks for posting but has no VAT, NP has a VAT
    // of 180 but posting is switched off. Either reason must be enough by itself.
    const struct {
        const char *code;
        double vat;
        bool post;
    } cases[] = {{"V0", 0, true}, {"NP", 180, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        card(c.code, 1000, c.vat > 0 ? 18 : 0, c.vat);
        IslDemirbas::Sonuc r;
        QString error;
        ASSERT_TRUE(IslDemirbas::alisKaydet(year(), regPath(), QString::fromUtf8(c.code), c.post, &r, &error)) << error.toStdString();
        EXPECT_EQ(r.gider, 0);
        // The movement is written all the same, with 0 in both link columns because there is no
        // ledger row to point to.
        EXPECT_EQ(moves(c.code), QStringLiteral("%1|1|1000|0|0").arg(r.hareket));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ISL_Gider WHERE RowID > 0")), 0);
}

// A cost of 1000 sold for 1500 on 20 June: the book value is the purchase
// with types 2 and 5 less types 3 and 6 up to the sale.
TEST_P(FixedAssetPost, ASalePostsItsIncomeAndTheBookValueStillStanding)
{
    // S4 worked through: 1000 + 50 (type 2) - 300 (type 3) - 100 (type 6) = 650. S3 gives 1000 +
    // 200 - 400 = 800. S1 is fully depreciated, 1000 - 1000 = 0, and so must get no expense row at
    // all rather than one of amount 0.
    const struct {
        const char *code;
        std::vector<std::pair<int, double>> moves;
        double bookValue;  // 0: no expense row
    } cases[] = {
        {"S1", {{3, 1000}}, 0},
        {"S2", {{3, 400}}, 600},
        {"S3", {{3, 400}, {5, 200}}, 800},
        {"S4", {{3, 300}, {6, 100}, {2, 50}}, 650},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        // The distance of c from the start of the array is its index, which works only because the
        // loop takes c by reference. Ids are incremented before use: S1 gets 101 and 102, S2
        // starts at 201.
        int id = 100 * int(&c - cases + 1);  // above the sale movements of the cases before
        card(c.code, 1000, 18, 180);
        for (const auto &[type, amount] : c.moves)
            move(c.code, ++id, type, amount);
        // If the date limit were lost, this 999 would spoil every case; S2 would come to 1000 -
        // 400 - 999 instead of 600.
        move(c.code, ++id, 3, 999, QDate(2024, 9, 30));  // after the sale: not counted
        IslDemirbas::Sonuc r;
        QString error;
        ASSERT_TRUE(IslDemirbas::satisKaydet(year(), regPath(), QString::fromUtf8(c.code), sale(QDate(2024, 6, 20)), true, &r, &error))
            << error.toStdString();
        ASSERT_GT(r.gelir, 0);
        // The income row carries the full price of 1500 and its VAT of 300, whatever the book
        // value is; the cost side goes only into the expense row checked next.
        EXPECT_EQ(rows(QStringLiteral("SELECT Tarih, [Evrak No], [Açıklama], [Diğer Gelirler], [Kdv Oran1], [Kdv Tutar1], [Evrak Tipi], "
                                      "[Kaynak Modül], [Özel Kod 1] FROM ISL_Gelir WHERE RowID = ?"),
                       {r.gelir}),
                  QStringLiteral("%1|S-9|Araç satışı|1500|20|300|17|21|ARAÇ").arg(day(2024, 6, 20)));
        // Document type 11 sets the book-value row apart from the purchase VAT row, which has type
        // 10; both carry source module 21.
        if (c.bookValue > 0)
            EXPECT_EQ(rows(QStringLiteral("SELECT Giderler, [Evrak Tipi], [Kaynak Modül] FROM ISL_Gider WHERE RowID = ?"), {r.gider}),
                      QStringLiteral("%1|11|21").arg(c.bookValue));
        else
            EXPECT_EQ(r.gider, 0);
        EXPECT_EQ(rows(reg(), QStringLiteral("SELECT [Satıldı], [Satış Evrak No] FROM DBS_Demirbas WHERE Kodu = ?"), {QString::fromUtf8(c.code)}),
                  QStringLiteral("-1|S-9"));
        // The sale movement holds both links, the expense row in EntegRowID and the income row in
        // EntegRowID_Glr. For S1 the first of them is 0.
        EXPECT_EQ(rows(reg(), QStringLiteral("SELECT Tipi, Tutar, EntegRowID, EntegRowID_Glr FROM DBS_Hareketler WHERE RowID = ?"),
                       {r.hareket}),
                  QStringLiteral("4|1500|%1|%2").arg(r.gider).arg(r.gelir));
    }
}

TEST_P(FixedAssetPost, ASaleRecordedAgainReplacesBothRowsOfTheFirst)
{
    // The purchase is never posted here, so the ledger holds nothing but sale rows and the queries
    // below need no filter to tell them apart.
    card("D1", 1000, 18, 180);
    move("D1", 1, 3, 400);
    IslDemirbas::Sonuc first, second;
    QString error;
    ASSERT_TRUE(IslDemirbas::satisKaydet(year(), regPath(), QStringLiteral("D1"), sale(QDate(2024, 6, 20)), true, &first, &error))
        << error.toStdString();
    ASSERT_TRUE(IslDemirbas::satisKaydet(year(), regPath(), QStringLiteral("D1"), sale(QDate(2024, 7, 1), 2000), true, &second, &error))
        << error.toStdString();
    // Only the movement has to keep its id. The ledger ids are taken from the second result and
    // not compared with the first, so the old rows may be deleted and inserted anew.
    EXPECT_EQ(second.hareket, first.hareket);
    EXPECT_EQ(rows(QStringLiteral("SELECT RowID, [Diğer Gelirler] FROM ISL_Gelir WHERE RowID > 0")),
              QStringLiteral("%1|2000").arg(second.gelir));
    // The book value is again 1000 - 400 = 600, since the depreciation of 31 March precedes both
    // sale dates. The first sale's own movement, type 4, must not enter the sum.
    EXPECT_EQ(rows(QStringLiteral("SELECT RowID, Giderler FROM ISL_Gider WHERE RowID > 0")), QStringLiteral("%1|600").arg(second.gider));
    EXPECT_EQ(moves("D1"), QStringLiteral("1|3|400|0|0;%1|4|2000|%2|%3").arg(first.hareket).arg(second.gider).arg(second.gelir));
}

// A refused sale, by its date or by a row the book will not take, leaves
// the card unsold and the register and the books as they were.
TEST_P(FixedAssetPost, ARefusedSaleLeavesTheCardAndTheBooksAsTheyWere)
{
    card("D1", 1000, 18, 180);
    // The depreciation leaves a book value of 600 on 10 September, and the second case depends on
    // that: a fully depreciated card would need no expense row, the trigger would not fire and the
    // sale would succeed.
    move("D1", 1, 3, 400, QDate(2024, 8, 31));
    const struct {
        const char *name;
        QDate date;
        bool refuseExpense;
        const char *message;
    } cases[] = {
        {"outside the year", QDate(2025, 1, 5), false, "Satış tarihini kontrol edin!..."},
        {"the expense row refused", QDate(2024, 9, 10), true, nullptr},
    };
    // Both cases share one card, which works because a refused sale must change nothing. The
    // trigger stays in place once created, so the case that installs it comes last.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.refuseExpense)
            refuseInsert(QStringLiteral("ISL_Gider"));
        IslDemirbas::Sonuc r;
        QString error;
        EXPECT_FALSE(IslDemirbas::satisKaydet(year(), regPath(), QStringLiteral("D1"), sale(c.date), true, &r, &error));
        // Only the date check has a fixed wording; for the refused insert it is enough that some
        // error text comes back.
        if (c.message)
            EXPECT_EQ(error, QString::fromUtf8(c.message));
        else
            EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(r.hareket, 0);
        // The price must still read 0: a sale that fails in the ledger may not leave its fields on
        // the card in the other database.
        EXPECT_EQ(rows(reg(), QStringLiteral("SELECT COALESCE( [Satış Evrak No], '' ), [Satış Tutarı] FROM DBS_Demirbas")),
                  QStringLiteral("|0"));
        EXPECT_EQ(moves("D1"), QStringLiteral("1|3|400|0|0"));
        // In the second case only the expense insert is blocked, so an income row written before
        // it has to be undone as well.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ISL_Gelir WHERE RowID > 0")), 0);
    }
}

TEST_P(FixedAssetPost, TheCreditRateTableGetsZeroRowsForTheYearAndTheOneBeforeOnce)
{
    const qx::DbConnectionPtr defs = mdlQuxorDB::puCn_ado(3);
    ASSERT_TRUE(defs);
    run(defs, QStringLiteral("DELETE FROM DBS_TKFO"));
    // One month with a rate other than 0 shows two things at the end: the rate is not overwritten,
    // and a year that has any row is not topped up to twelve.
    run(defs, QStringLiteral("INSERT INTO DBS_TKFO ( [Yıl], Ay, Oran ) VALUES ( 2023, 1, 42.5 )"));
    QString error;
    // The result is the number of rows added. 2023 already has its January row and gets none, so
    // only the 12 months of 2024 count.
    EXPECT_EQ(mdlDemirbas::puDmrbsTkfoHazirla(defs, 2024, &error), 12) << error.toStdString();
    EXPECT_EQ(mdlDemirbas::puDmrbsTkfoHazirla(defs, 2024, &error), 0) << error.toStdString();
    // Neither 2025 nor 2026 has rows yet, so both are filled: 2 x 12 = 24.
    EXPECT_EQ(mdlDemirbas::puDmrbsTkfoHazirla(defs, 2026, &error), 24) << error.toStdString();
    EXPECT_EQ(rows(defs, QStringLiteral("SELECT [Yıl], COUNT(*), SUM( Oran ) FROM DBS_TKFO GROUP BY [Yıl] ORDER BY [Yıl]")),
              QStringLiteral("2023|1|42.5;2024|12|0;2025|12|0;2026|12|0"));
}

}  // namespace

QUXOR_ENGINE_SUITE(FixedAssetPost);

// The single-entry ledgers' movement labels and the credit end's clamp.
TEST(FixedAssetRules, MovementPeriodLabelsAndTheCreditEnd)
{
    const QDate bought(2024, 2, 10);
    // A movement dated on the purchase day is an opening one and is named after its type; on a
    // later day types 2 and 3 are named after the quarter, so 15 May gives 2 and 31 December gives
    // 4. A sale keeps its own label on any quarter's date.
    const struct {
        int type;
        QDate date;
        const char *label;
    } labels[] = {
        {1, bought, "Alış"},
        {3, bought, "Birikmiş Amortisman"},
        {2, bought, "Yeniden Değerleme/Düzeltme"},
        {3, QDate(2024, 5, 15), "Dönem 2"},
        {2, QDate(2024, 12, 31), "Dönem 4"},
        {4, QDate(2024, 6, 1), "Satış"},
        {5, QDate(2024, 6, 1), ""},
    };
    for (const auto &l : labels)
        EXPECT_EQ(mdlDemirbas::puHareketDonemDefter_str(l.type, l.date, bought), QString::fromUtf8(l.label)) << l.type;
    // The credit end is held between the purchase date and the last day of the purchase year: 5
    // January moves up to 10 February, 1 March 2026 back to 31 December 2024. An invalid date
    // stays invalid instead of becoming one of the bounds.
    EXPECT_EQ(mdlDemirbas::puDmrbsKrediSonTarih_dat(bought, QDate(2024, 1, 5)), bought);
    EXPECT_EQ(mdlDemirbas::puDmrbsKrediSonTarih_dat(bought, QDate(2026, 3, 1)), QDate(2024, 12, 31));
    EXPECT_EQ(mdlDemirbas::puDmrbsKrediSonTarih_dat(bought, QDate(2024, 7, 1)), QDate(2024, 7, 1));
    EXPECT_FALSE(mdlDemirbas::puDmrbsKrediSonTarih_dat(bought, QDate()).isValid());
}
