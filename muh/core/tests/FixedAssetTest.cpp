// The fixed-asset register: held-on-date selections and movement totals, the
// movement writer, depreciation by kind and method, the price index and the
// adjustment, and the vouchers of movements, purchases and sales.
#include "FixedAssetSupport.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "muh/core/MdlMuhasebe_FisIs.h"
#include "muh/core/MuhDb.h"
#include "muh/core/mdlDemirbas.h"

using namespace mdlDemirbas;

namespace {

// One asset for the tests. The defaults give round results: 10000 at 20 percent is 2000 a year,
// 1000 a half year and 500 a quarter. Designated initializers must name the members in this order.
struct Card
{
    QString code;
    QDate bought;
    double amount = 10000;
    // Kind 1 depreciates from January of the purchase year, kind 2 from the purchase month.
    int kind = 1;
    int method = 1;
    double rate = 20;
    // Years of life, the purchase year included: bought in 2020 with 5 years, the last year is
    // 2024.
    double life = 5;
    // An invalid date means not sold; card() then stores NULL and a cleared sold flag.
    QDate sold;
    // The credit's interest is spread over the months from the purchase to this date and raises
    // the depreciation base; invalid means no credit.
    QDate creditEnd;
    double interest = 0;
    // Lets the depreciation run take the asset; adjust below does the same for the adjustment run.
    bool depreciate = true;
    bool adjust = false;
    // A test that wants a refused voucher puts an account here that the chart lacks.
    QString expense = QStringLiteral("770.01");
};

// Adds the price-index table to the shared set-up, and helpers that write cards and movements and
// read them back as text.
class FixedAsset : public FixedAssetDbTest
{
protected:
    void SetUp() override
    {
        FixedAssetDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Two steps: the reset drops whatever table is loaded, after which a lookup would read the
        // shipped index, and loading an empty text then leaves no index at all. Each test
        // therefore sees only the figures it loads itself.
        puUfeTabloSifirla();
        puUfeTabloYukle(QString());
    }
    void TearDown() override
    {
        // The table outlives the fixture, so figures left in it would reach the next test.
        puUfeTabloSifirla();
        FixedAssetDbTest::TearDown();
    }

    // Inserts the row directly instead of through puDmrbsAlisKaydet, so odd cards can be set up
    // without the entry rules or a voucher. The accounts 257.01, 255.01 and 698.01 and the special
    // code OK1 are the same on each card.
    void card(const Card &c)
    {
        run(dbas_,
            QStringLiteral("INSERT INTO DBS_Demirbas ( Kodu, [Adı], Tipi, [Alış Tarihi], [Alış Tutarı], [Amortisman Yöntemi], "
                           "[Amortisman Oranı], [Ömrü], [Satış Tarihi], [Satıldı], [Kredi Son Tarihi], [Kredi Faiz Toplamı], "
                           "[fld_00_amortismanæ], [Düzeltme], [Amort Gider Kodu (B)], [Amort Amortisman Kodu (A)], "
                           "[Alış Muhasebe Kodu (B)], [Düzeltme Muhasebe Kodu (A)], [Özel Kod 1] ) "
                           "VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '257.01', '255.01', '698.01', 'OK1' )"),
            {c.code, QStringLiteral("Ad ") + c.code, c.kind, day(c.bought.year(), c.bought.month(), c.bought.day()),
             c.amount, c.method, c.rate, c.life,
             c.sold.isValid() ? QVariant(qx::dayNumber(c.sold)) : QVariant(QMetaType(QMetaType::Double)),
             c.sold.isValid() ? -1 : 0,
             c.creditEnd.isValid() ? QVariant(qx::dayNumber(c.creditEnd)) : QVariant(QMetaType(QMetaType::Double)),
             c.interest, c.depreciate ? -1 : 0, c.adjust ? -1 : 0, c.expense});
        // The purchase is a movement too, of type 1. Without it the asset would have a card but no
        // history, which the register's own save never leaves behind.
        move(c.code, c.bought, Alis, c.amount);
    }
    // Uses the register's own writer, so a second call for the same code, type and date replaces
    // the first. A link of 0 means no voucher. The assertion ends only this helper; the test
    // itself runs on.
    void move(const QString &code, const QDate &date, int type, double amount, qint32 link = 0)
    {
        QString why;
        ASSERT_TRUE(puDmrbsHrktKayit(dbas_, code, date, amount, type, link, &why)) << why.toStdString();
    }
    // Leaves the purchase out, so expected texts list only what a test or a run added.
    QString moves(const QString &code) { return fixedAssetMoves(dbas_, code, false); }
    // Runs over the whole register, without a list of codes, and returns what the run reports: the
    // number of assets booked, or -1 when the adjustment stops for a missing index. The start
    // defaults to the beginning of 2024, the working year.
    int runPeriod(int type, const QDate &end, bool post = true, bool finalYear = false, clsEnfProcessList *list = nullptr,
                  const QDate &start = QDate(2024, 1, 1))
    {
        return puDmrbsDonemIslem(dbas_, type, start, end, post, messages_, list, {}, QString(), finalYear);
    }
    // "account side amount" lines of a voucher, debit first.
    QString lines(qint32 voucher)
    {
        return rows(QStringLiteral("SELECT [Hesap Kodu], BA, Tutar FROM MUH_YevmiyeDetay WHERE YevmiyeRowID = ? "
                                   "ORDER BY BA, [Hesap Kodu]"),
                    {voucher});
    }
    // The voucher id stored with the movement of that date and type.
    qint32 link(const QString &code, const QDate &date, int type) { return puDmrbsHrktLink_lng(dbas_, code, date, type); }

    // Runs append to this list; a test with several runs empties it between them.
    QStringList messages_;
};

TEST_P(FixedAsset, HeldOnDateEndsAndMovementTotals)
{
    // S is held from 2023 until its sale on 30 June 2024, U from the first day of 2024, and L from
    // 1 July on.
    card({.code = "S", .bought = QDate(2023, 2, 1), .sold = QDate(2024, 6, 30)});
    card({.code = "U", .bought = QDate(2024, 1, 1)});
    card({.code = "L", .bought = QDate(2024, 7, 1)});
    struct Case {
        QDate date;
        int held;
    };
    // An asset still counts on its sale date and already counts on its purchase date. On 30 June S
    // and U are held, on 1 July U and L, so the count stays 2 though the assets differ.
    for (const Case &c : {Case{QDate(2023, 12, 31), 1}, Case{QDate(2024, 1, 1), 2}, Case{QDate(2024, 6, 30), 2},
                          Case{QDate(2024, 7, 1), 2}, Case{QDate(2060, 1, 1), 2}})
        EXPECT_EQ(puDmrbsTarihteKayit_lng(dbas_, c.date), c.held) << c.date.toString().toStdString();
    // The last argument is a ready quoted list for the query. X has no card and is simply not
    // found; L is held on that date but not listed.
    const DbasTable t = puDmrbsTarihteListe_cls(dbas_, QDate(2024, 7, 1), QStringLiteral("'U','X'"));
    ASSERT_EQ(t.count(), 1);
    EXPECT_EQ(t.text(0, QStringLiteral("Kodu")), QStringLiteral("U"));
    EXPECT_EQ(t.date(0, QStringLiteral("Alış Tarihi")), QDate(2024, 1, 1));

    move("U", QDate(2024, 3, 31), Amortisman, 100.105);
    move("U", QDate(2024, 6, 30), Amortisman, 200);
    move("U", QDate(2024, 12, 31), Amortisman, 300);
    move("U", QDate(2023, 12, 31), Amortisman, 50);
    // Totals include the end date and earlier years: 50 + 100.105 + 200 gives 350.11 after
    // rounding. An offset of -1 moves the end to 29 June and drops the 200, leaving 150.11. The
    // last argument sets a first date: from 1 April on, only 200 and 300 remain.
    EXPECT_DOUBLE_EQ(puDmrbsHrktTplm_dbl(dbas_, "U", Amortisman, QDate(2024, 6, 30)), 350.11);
    EXPECT_DOUBLE_EQ(puDmrbsHrktTplm_dbl(dbas_, "U", Amortisman, QDate(2024, 6, 30), -1), 150.11);
    EXPECT_DOUBLE_EQ(puDmrbsHrktTplm_dbl(dbas_, "U", Amortisman, QDate(2024, 12, 31), 0, QDate(2024, 4, 1)), 500);
    EXPECT_DOUBLE_EQ(puDmrbsHrktTplm_dbl(dbas_, "U", DuzeltmeDemirbas, QDate(2024, 12, 31)), 0);
    EXPECT_EQ(puDmrbsAmortYilSayisi_int(dbas_, "U"), 2);  // only the December ones
    // The earlier date is strictly before the one given, so the movement of 30 June itself does
    // not count. With no movement of the type, the purchase date is returned.
    EXPECT_EQ(puDmrbsHrktOncekiTarih_dat("U", QDate(2024, 6, 30), 3, dbas_), QDate(2024, 3, 31));
    EXPECT_EQ(puDmrbsHrktOncekiTarih_dat("U", QDate(2024, 6, 30), 2, dbas_), QDate(2024, 1, 1));

    // An asset with only a sale movement has no last date.
    run(dbas_, QStringLiteral("DELETE FROM DBS_Hareketler WHERE [DemirbaşKodu] = 'S'"));
    move("S", QDate(2024, 6, 30), Satis, 5000);
    EXPECT_FALSE(puDmrbsHrktSonTarih_dat("S", dbas_).isValid());
    EXPECT_EQ(puDmrbsHrktSonTarih_dat("U", dbas_), QDate(2024, 12, 31));

    // Any day maps to the last day of its quarter, and a quarter end maps to itself.
    for (const auto &q : {std::make_pair(QDate(2024, 2, 29), QDate(2024, 3, 31)), std::make_pair(QDate(2024, 4, 1), QDate(2024, 6, 30)),
                          std::make_pair(QDate(2024, 9, 30), QDate(2024, 9, 30)), std::make_pair(QDate(2024, 11, 5), QDate(2024, 12, 31))})
        EXPECT_EQ(puCastPeriod_dat(q.first), q.second);
}

TEST_P(FixedAsset, TheMovementWriterRewritesOneMovementPerAssetTypeAndDateAndReportsAFailedWrite)
{
    card({.code = "A", .bought = QDate(2024, 1, 10)});
    move("A", QDate(2024, 3, 31), Amortisman, 10);
    // Same asset, date and type as the line before, so 10 is replaced by 12.345, stored as 12.35,
    // and the link becomes 7. The type 2 movement after it is a row of its own.
    move("A", QDate(2024, 3, 31), Amortisman, 12.345, 7);
    move("A", QDate(2024, 3, 31), DuzeltmeDemirbas, 5);
    EXPECT_EQ(moves("A"), QStringLiteral("31.03.2024|2|5.00|-;31.03.2024|3|12.35|fiş"));
    // No voucher 7 exists: the writer stores the link as given and posts nothing itself.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna")), 0);
    // The year file holds no register: the write fails, says why and writes nothing.
    QString why;
    EXPECT_FALSE(puDmrbsHrktKayit(year(), "A", QDate(2024, 6, 30), 10, Amortisman, 0, &why));
    EXPECT_FALSE(why.isEmpty());
    // An empty code is refused even on the right register.
    EXPECT_FALSE(puDmrbsHrktKayit(dbas_, "", QDate(2024, 6, 30), 10, Amortisman, 0, &why));
}

// Straight line (1) and declining balance (2), by kind, with the last year,
// the 0.01 rule and the credit-interest correction.
TEST_P(FixedAsset, DepreciationByKindMethodAndYear)
{
    // Each case has its own asset code, because the cards of earlier cases stay in the register
    // while later ones run.
    struct Case {
        const char *name;
        Card card;
        // Date, type and amount; type 3 is depreciation and builds up what is already written off.
        QList<std::tuple<QDate, int, double>> before;  // earlier movements
        QDate start, end;
        // Asks for the whole rest of the value in the last year instead of one quarter of it.
        bool finalYear;
        QString expected;  // the movement of the end date, "" none
    };
    // K1 takes six months of 2000 a year, K2 only May and June: 333.33. D1 doubles 30 to 60, is
    // capped at 50 and works on 10000 - 5000: 2500 a year, 625 a quarter. D2 is in its last year
    // with 1111.56 left; less 0.01 and divided by four that is 277.89. F1 books the rest at once:
    // 10000 - 8500 - 0.01 = 1499.99.
    const Case cases[] = {
        {"straight line from January, bought in May", {.code = "K1", .bought = QDate(2024, 5, 15)}, {},
         QDate(2024, 1, 1), QDate(2024, 6, 30), false, "1000.00"},
        {"straight line from the purchase month", {.code = "K2", .bought = QDate(2024, 5, 15), .kind = 2}, {},
         QDate(2024, 1, 1), QDate(2024, 6, 30), false, "333.33"},
        {"a later quarter of the purchase year counts three months",
         {.code = "K3", .bought = QDate(2024, 5, 15)}, {{QDate(2024, 6, 30), 3, 1000}},
         QDate(2024, 1, 1), QDate(2024, 9, 30), false, "500.00"},
        {"declining balance: twice 30 capped at 50, on the net value",
         {.code = "D1", .bought = QDate(2023, 1, 10), .method = 2, .rate = 30},
         {{QDate(2023, 12, 31), 3, 5000}}, QDate(2024, 1, 1), QDate(2024, 3, 31), false, "625.00"},
        {"declining balance, last year: the net value less 0.01 over the year",
         {.code = "D2", .bought = QDate(2022, 1, 10), .method = 2, .rate = 33.33, .life = 3},
         {{QDate(2022, 12, 31), 3, 6666}, {QDate(2023, 12, 31), 3, 2222.44}}, QDate(2024, 1, 1),
         QDate(2024, 3, 31), false, "277.89"},
        {"last year with the final-year flag: the rest less 0.01 at once",
         {.code = "F1", .bought = QDate(2020, 1, 1)},
         {{QDate(2023, 12, 31), 3, 8000}, {QDate(2024, 3, 31), 3, 500}}, QDate(2024, 1, 1),
         QDate(2024, 6, 30), true, "1499.99"},
        {"last year without the flag: a quarter", {.code = "F2", .bought = QDate(2020, 1, 1)},
         {{QDate(2023, 12, 31), 3, 8000}}, QDate(2024, 1, 1), QDate(2024, 6, 30), false, "500.00"},
        {"life over", {.code = "O1", .bought = QDate(2018, 1, 1)}, {}, QDate(2024, 1, 1), QDate(2024, 6, 30), false, ""},
        {"the amount that would reach the base stops 0.01 short",
         {.code = "Z1", .bought = QDate(2020, 1, 1)}, {{QDate(2024, 10, 1), 3, 9500}}, QDate(2024, 10, 1),
         QDate(2024, 12, 31), false, "499.99"},
        {"accumulated depreciation never passes the base",
         {.code = "Z2", .bought = QDate(2020, 1, 1)}, {{QDate(2023, 12, 31), 3, 9800}}, QDate(2024, 1, 1),
         QDate(2024, 6, 30), false, "199.99"},
        {"credit interest by whole months across years",
         {.code = "C1", .bought = QDate(2024, 1, 15), .amount = 12000, .creditEnd = QDate(2025, 1, 15), .interest = 1200},
         {}, QDate(2024, 1, 1), QDate(2024, 6, 30), false, "1250.00"},
        {"credit ended before the period: the whole interest, never more",
         {.code = "C2", .bought = QDate(2024, 1, 15), .amount = 12000, .creditEnd = QDate(2024, 3, 15), .interest = 1200},
         {}, QDate(2024, 1, 1), QDate(2024, 6, 30), false, "1320.00"},
        {"an asset outside the depreciation run", {.code = "N1", .bought = QDate(2024, 2, 1), .depreciate = false}, {},
         QDate(2024, 1, 1), QDate(2024, 6, 30), false, ""},
    };
    // In K3 and F2 the period starts in January, yet only one quarter, 500, is booked: the span
    // from start to end does not set the amount once an earlier movement exists. In Z1 9500 + 500
    // would reach the base, so 499.99 is booked; in Z2 9800 leaves room for 199.99. One kurus thus
    // stays on the books.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Credit interest adds to the base. C1 spreads 1200 over twelve months; five whole months
        // have passed by 30 June, so the base is 12000 + 500 and half a year at 20 percent gives
        // 1250. In C2 the credit ended in March, so the full 1200 counts: 13200 gives 1320.
        card(c.card);
        for (const auto &[d, t, amt] : c.before)
            move(c.card.code, d, t, amt);
        messages_.clear();
        // Restricted to this case's code by a quoted list, and run without posting since only the
        // amount is checked.
        puDmrbsDonemIslem(dbas_, Amortisman, c.start, c.end, false, messages_, nullptr, {},
                          QLatin1Char('\'') + c.card.code + QLatin1Char('\''), c.finalYear);
        // First and last date are both the period end, so the total is that day's movement alone
        // and the earlier ones do not blur it.
        const double got = puDmrbsHrktTplm_dbl(dbas_, c.card.code, Amortisman, c.end, 0, c.end);
        // A total of 0 becomes the empty text, which is how a case says that nothing was booked.
        EXPECT_EQ(got > 0 ? QString::number(got, 'f', 2) : QString(), c.expected)
            << messages_.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_P(FixedAsset, ARunPostsOneVoucherPerMovementAndARerunRewritesIt)
{
    card({.code = "A", .bought = QDate(2024, 5, 15)});
    EXPECT_EQ(runPeriod(Amortisman, QDate(2024, 6, 30)), 1);
    EXPECT_TRUE(puDmrbsIslemYapildi_bln());
    const qint32 v = link("A", QDate(2024, 6, 30), Amortisman);
    ASSERT_GT(v, 0) << messages_.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines(v), QStringLiteral("770.01|0|1000;257.01|1|1000"));
    // The header carries the asset's code in its description and the card's OK1 as its first
    // special code.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Fiş Tipi], [Kaynak Program], [Açıklama], [Özel Kod 1], Kontrol FROM MUH_YevmiyeAna WHERE RowID = ?"),
                   {v}),
              QStringLiteral("4|21|Amortisman (A) kaydı|OK1|-1"));

    // A changed rate and a second run: the same movement and the same voucher.
    run(dbas_, QStringLiteral("UPDATE DBS_Demirbas SET [Amortisman Oranı] = 25"));
    // 25 percent for half a year is 1250. The run leaves its own movement of 30 June out of the
    // earlier ones; otherwise the second amount would be a quarter, not six months.
    runPeriod(Amortisman, QDate(2024, 6, 30));
    EXPECT_EQ(moves("A"), QStringLiteral("30.06.2024|3|1250.00|fiş"));
    EXPECT_EQ(link("A", QDate(2024, 6, 30), Amortisman), v);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna")), 1);
    EXPECT_EQ(lines(v), QStringLiteral("770.01|0|1250;257.01|1|1250"));

    // Without posting the link is kept and the voucher follows the new amount.
    run(dbas_, QStringLiteral("UPDATE DBS_Demirbas SET [Amortisman Oranı] = 10"));
    // The flag only decides whether a new voucher is made. A movement that already has one keeps
    // the link, and the voucher's lines and header totals are rewritten to 500, so register and
    // journal stay equal.
    runPeriod(Amortisman, QDate(2024, 6, 30), false);
    EXPECT_EQ(link("A", QDate(2024, 6, 30), Amortisman), v);
    EXPECT_EQ(lines(v), QStringLiteral("770.01|0|500;257.01|1|500"));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Borç], [Alacak] FROM MUH_YevmiyeAna WHERE RowID = ?"), {v}),
              QStringLiteral("500|500"));
}

TEST_P(FixedAsset, LaterMovementsSkipAnAssetAndFailedAccountsPostNothing)
{
    card({.code = "L", .bought = QDate(2024, 1, 10)});
    // A movement later in the same year blocks the June run for this asset, as its amount was
    // built on what came before it.
    move("L", QDate(2024, 9, 30), Amortisman, 500);
    // The account is not in the chart, so the voucher fails while the movement is written without
    // a link, and the message names the card column to correct.
    card({.code = "E", .bought = QDate(2024, 1, 10), .expense = QStringLiteral("999.99")});
    card({.code = "Y", .bought = QDate(2023, 1, 10)});
    runPeriod(Amortisman, QDate(2024, 6, 30));
    EXPECT_EQ(moves("L"), QStringLiteral("30.09.2024|3|500.00|-"));
    EXPECT_EQ(moves("E"), QStringLiteral("30.06.2024|3|1000.00|-"));
    EXPECT_EQ(messages_, QStringList({QStringLiteral("demirbaş : [E] 'Amort Gider Kodu (B)' kod(lar)ını kontrol edin"),
                                      QStringLiteral("demirbaş : [L] 2024 yılına ait daha sonraki dönemlere işlem yapılmış!...")}));
    // A date of another year than the working year is written without a voucher.
    messages_.clear();
    // Y already has a movement in June 2024, but the check for later movements looks at the year
    // of the period only, so December 2023 is written: twelve months, 2000. The journal takes
    // dates of the working year only, hence no voucher.
    puDmrbsDonemIslem(dbas_, Amortisman, QDate(2023, 1, 1), QDate(2023, 12, 31), true, messages_, nullptr, {},
                      QStringLiteral("'Y'"));
    EXPECT_EQ(moves("Y"), QStringLiteral("31.12.2023|3|2000.00|-;30.06.2024|3|500.00|fiş"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna WHERE Tarih < ?"), {day(2024, 1, 1)}), 0);
}

TEST_P(FixedAsset, PriceIndexAndCarryingCoefficient)
{
    // One line per year, fields parted by semicolons under a heading line. A decimal comma and a
    // decimal point are both read.
    puUfeTabloYukle(QStringLiteral("YIL;1;2;3;4;5;6;7;8;9;10;11;12\n"
                                   "2022;100;101;102;103;104;105;106;107;108;109;110;120,50\n"
                                   "2023;121;122;123;124;125;126;127;128;129;130;131;150.25\n"
                                   "2024;151;;x\n"));
    struct Case {
        int year, month;
        double index;
    };
    // A year before the first one takes the first year's figure for the month: March 2010 gives
    // 102. An empty field, one that is no number, a line that ends early and a year after the last
    // all give 0, which stands for no index.
    for (const Case &c : {Case{2022, 12, 120.5}, Case{2023, 12, 150.25}, Case{2010, 3, 102}, Case{2024, 1, 151},
                          Case{2024, 2, 0}, Case{2024, 3, 0}, Case{2024, 4, 0}, Case{2025, 1, 0}})
        EXPECT_DOUBLE_EQ(puUfeEndeks_dbl(c.year, c.month), c.index) << c.year << "/" << c.month;
    clsEnfProcessList list;
    // The coefficient call fills in the list's current row, so a row has to be there first.
    list.puSatirEkle(true, {{QStringLiteral("kod"), QStringLiteral("X")}, {QStringLiteral("tutar"), 10}});
    // 150.25 / 120.50 rounded to five decimals. When either index is missing the coefficient is 1,
    // meaning no change; the adjustment run must therefore look for missing months itself.
    EXPECT_DOUBLE_EQ(prDmrbsTasimaKatsayi_dbl(QDate(2022, 12, 31), QDate(2023, 12, 31), &list), 1.24689);
    EXPECT_DOUBLE_EQ(prDmrbsTasimaKatsayi_dbl(QDate(2022, 12, 31), QDate(2024, 2, 29), nullptr), 1.0);
    EXPECT_DOUBLE_EQ(prDmrbsTasimaKatsayi_dbl(QDate(2030, 1, 31), QDate(2023, 12, 31), nullptr), 1.0);
    // Rows are counted from 1, and cells hold formatted text.
    EXPECT_EQ(list.cell(1, QStringLiteral("katsayı")), QStringLiteral("1.24689"));
    EXPECT_EQ(list.cell(1, QStringLiteral("oran1")), QStringLiteral("120.50"));
    EXPECT_EQ(list.Adet(), 0);  // no difference yet: the row is incomplete
    // Compares with 31 December 2023: -1 before, 0 on that day, 1 after.
    EXPECT_EQ(puEnf2023Karsilastir_int(QDate(2023, 12, 30)), -1);
    EXPECT_EQ(puEnf2023Karsilastir_int(QDate(2023, 12, 31)), 0);
    EXPECT_EQ(puEnf2023Karsilastir_int(QDate(2024, 1, 1)), 1);
}

TEST_P(FixedAsset, TheShippedIndexAndLookupsAreReadFromTheCommonDatabase)
{
    // Drops the empty table loaded in SetUp, so the next lookup reads the shipped one.
    puUfeTabloSifirla();
    EXPECT_DOUBLE_EQ(puUfeEndeks_dbl(2004, 1), 107.17);
    EXPECT_DOUBLE_EQ(puUfeEndeks_dbl(2008, 12), 156.29);
    EXPECT_DOUBLE_EQ(puUfeEndeks_dbl(2003, 6), 116.43);  // before the first year: the first year's month
    EXPECT_DOUBLE_EQ(prDmrbsTasimaKatsayi_dbl(QDate(2008, 12, 31), QDate(2009, 12, 31), nullptr), 1.05931);
    const qx::DbConnectionPtr common = mdlQuxorDB::puCn_ado(2);
    ASSERT_TRUE(common);
    for (const auto &t : {std::make_pair("DBS_XX_HareketTip", 6), std::make_pair("DBS_XX_AmortYontem", 2),
                          std::make_pair("DBS_XX_DemirbasTip", 2)})
        EXPECT_EQ(value(common, QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(t.first)).toInt(), t.second);
}

TEST_P(FixedAsset, TheAdjustmentIsOneVoucherOfFourLinesAndARerunRewritesIt)
{
    // Only two figures matter for A: 120.50 for December 2023 and 150.25 for June 2024, a
    // coefficient of 1.24689.
    puUfeTabloYukle(QStringLiteral("YIL;1;2;3;4;5;6;7;8;9;10;11;12\n"
                                   "2023;100;100;100;100;100;100;100;100;100;100;100;120.50\n"
                                   "2024;130;130;130;130;130;150.25;150.25;150.25;150.25;150.25;150.25;150.25\n"));
    card({.code = "A", .bought = QDate(2023, 12, 31), .adjust = true});
    move("A", QDate(2023, 12, 31), Amortisman, 2000);  // accumulated before
    card({.code = "B", .bought = QDate(2024, 6, 1), .adjust = true});  // bought in the period's month: K = 1
    clsEnfProcessList list;
    runPeriod(DuzeltmeDemirbas, QDate(2024, 6, 30), true, false, &list);
    // The cost grows by 10000 x 0.24689 = 2468.90 (type 2) and the accumulated depreciation by
    // 2000 x 0.24689 = 493.78 (type 6).
    EXPECT_EQ(moves("A"), QStringLiteral("31.12.2023|3|2000.00|-;30.06.2024|2|2468.90|fiş;30.06.2024|6|493.78|fiş"));
    // With a coefficient of 1 the difference is 0, so no movement is written, though the asset
    // still gets its row in the process list.
    EXPECT_EQ(moves("B"), QString());
    const qint32 v = link("A", QDate(2024, 6, 30), DuzeltmeDemirbas);
    ASSERT_GT(v, 0) << messages_.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(link("A", QDate(2024, 6, 30), DuzeltmeAmortisman), v);
    // 698.01 stands on both sides, against the asset and against its depreciation; each side adds
    // up to 2962.68.
    EXPECT_EQ(lines(v), QStringLiteral("255.01|0|2468.9;698.01|0|493.78;257.01|1|493.78;698.01|1|2468.9"));
    // The third special code records the months compared and the coefficient.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Açıklama], [Özel Kod 1], [Özel Kod 2], [Özel Kod 3] FROM MUH_YevmiyeAna WHERE RowID = ?"), {v}),
              QStringLiteral("Düzeltme (A) kaydı|OK1|{ENF}|2023.12-2024.06 (1.24689)"));
    ASSERT_EQ(list.Adet(), 2);
    EXPECT_EQ(list.cell(1, QStringLiteral("kod")), QStringLiteral("A"));
    EXPECT_EQ(list.cell(1, QStringLiteral("tutar")), QStringLiteral("10000.00"));
    EXPECT_EQ(list.cell(1, QStringLiteral("düzeltme farkı")), QStringLiteral("2468.90"));
    EXPECT_EQ(list.cell(2, QStringLiteral("katsayı")), QStringLiteral("1.00000"));

    // The second run's base stops at the day before the period end.
    runPeriod(DuzeltmeDemirbas, QDate(2024, 6, 30));
    // Had the first run's 2468.90 entered the base, it would be 12468.90 and the amounts would
    // grow with each rerun.
    EXPECT_EQ(moves("A"), QStringLiteral("31.12.2023|3|2000.00|-;30.06.2024|2|2468.90|fiş;30.06.2024|6|493.78|fiş"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay")), 4);
}

// The run needs the index of each asset's last adjustment month and of the
// period end: one missing stops the run naming the month and books nothing
// for any asset; the shipped index of 2023-2024 gives the adjustment
// (06/2024 3483.25 over 12/2023 2915.02: 1.19493).
TEST_P(FixedAsset, AMissingIndexMonthStopsTheAdjustmentAndBooksNothing)
{
    card({.code = "A", .bought = QDate(2023, 12, 31), .adjust = true});
    card({.code = "C", .bought = QDate(2024, 2, 15), .adjust = true});
    // A null index leaves the shipped table in use, while an empty text loads a table without
    // figures. An empty message marks the case that succeeds. That case must stay last, because
    // its movements and vouchers remain and would break the zero counts of the others.
    const struct {
        const char *hat, *index, *message, *movesA;
    } cases[] = {
        {"no table", "", "06/2024 Yİ-ÜFE endeksi tanımlı değil", ""},
        {"the period end missing", "YIL;1;2;3;4;5;6;7;8;9;10;11;12\n2023;;;;;;;;;;;;100\n2024;110;120;130;140;150;;;;;;;\n",
         "06/2024 Yİ-ÜFE endeksi tanımlı değil", ""},
        {"one asset's purchase month missing", "YIL;1;2;3;4;5;6;7;8;9;10;11;12\n2023;;;;;;;;;;;;100\n2024;110;;130;140;150;160;;;;;;\n",
         "02/2024 Yİ-ÜFE endeksi tanımlı değil", ""},
        {"the shipped index", nullptr, "", "30.06.2024|2|1949.30|fiş"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.hat);
        messages_.clear();
        // The table of the round before is still loaded and must go first.
        puUfeTabloSifirla();
        if (c.index)
            puUfeTabloYukle(QString::fromUtf8(c.index));
        const int n = runPeriod(DuzeltmeDemirbas, QDate(2024, 6, 30));
        if (*c.message) {
            EXPECT_EQ(n, -1);
            EXPECT_TRUE(messages_.join(QLatin1Char('\n')).contains(QString::fromUtf8(c.message)))
                << messages_.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna")), 0);
            // In the third case both of A's months are there and only C's February is missing, yet
            // neither asset is booked: the months are checked before anything is written.
            EXPECT_EQ(puDmrbsHrktTplm_dbl(dbas_, QStringLiteral("C"), DuzeltmeDemirbas, QDate(2024, 12, 31)), 0);
        } else {
            EXPECT_EQ(n, 2) << messages_.join(QLatin1Char('\n')).toStdString();
        }
        EXPECT_EQ(moves(QStringLiteral("A")), QString::fromUtf8(c.movesA));
    }
}

TEST_P(FixedAsset, PurchaseVouchersWithAndWithoutVat)
{
    // Calls the voucher function alone, without a card in the register; the credit is 1000 + 180 =
    // 1180.
    AlisFisi f{.code = "A", .header = "Bilgisayar", .line = "Alış faturası", .date = QDate(2024, 3, 5),
               .documentNo = "F-1", .amount = 1000, .vat = 180, .assetAccount = "255.01", .vatAccount = "191.01",
               .counterAccount = "320.01"};
    const qint32 v1 = puDmrbsAlisMuh_lng(f);
    ASSERT_GT(v1, 0) << shown_.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines(v1), QStringLiteral("191.01|0|180;255.01|0|1000;320.01|1|1180"));
    // A VAT of 0 leaves its line out instead of writing one with 0.
    f.vat = 0;
    // Each call makes a new voucher, even for the same document, which is why two are counted at
    // the end.
    const qint32 v2 = puDmrbsAlisMuh_lng(f);
    EXPECT_EQ(lines(v2), QStringLiteral("255.01|0|1000;320.01|1|1000"));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Kaynak Program], [Açıklama] FROM MUH_YevmiyeAna WHERE RowID = ?"), {v2}),
              QStringLiteral("21|Bilgisayar"));
    struct Refused {
        AlisFisi f;
        QString message;
    };
    AlisFisi noCounter = f, otherYear = f;
    noCounter.counterAccount.clear();
    otherYear.date = QDate(2023, 12, 1);
    // A missing counter account and a date outside the working year both end in the same message,
    // an id of 0 and no voucher.
    for (const Refused &r : {Refused{noCounter, "Muhasebe entegrasyonu gerçekleştirilemedi!..."},
                             Refused{otherYear, "Muhasebe entegrasyonu gerçekleştirilemedi!..."}}) {
        shown_.clear();
        EXPECT_EQ(puDmrbsAlisMuh_lng(r.f), 0);
        EXPECT_EQ(shown_, QStringList{r.message});
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna")), 2);
}

TEST_P(FixedAsset, SaleVouchersBookTheGainOrLossOfTheBookValue)
{
    card({.code = "A", .bought = QDate(2022, 1, 10)});
    move("A", QDate(2023, 12, 31), Amortisman, 6000);
    // The record carries price, cost and accounts; the accumulated depreciation is not in it and
    // is read from the register, which is why the function takes the connection.
    SatisFisi f{.code = "A", .header = "Ad A", .date = QDate(2024, 5, 2), .documentNo = "S-1",
                .purchaseAmount = 10000, .amount = 5000, .vat = 1000, .saleAccount = "602.01", .vatAccount = "391.01",
                .receivableAccount = "120", .depreciationAccount = "257.01", .assetAccount = "255.01",
                .gainAccount = "679.01", .lossAccount = "689.01"};
    const qint32 loss = puDmrbsSatisMuh_lng(dbas_, f);
    ASSERT_GT(loss, 0) << shown_.join(QLatin1Char('\n')).toStdString();
    // The book value of 10000 - 6000 = 4000 is a loss line even though the price of 5000 is
    // higher, as the price is booked in full on 602.01. Both sides add up to 16000.
    EXPECT_EQ(lines(loss), QStringLiteral("120|0|6000;257.01|0|6000;689.01|0|4000;255.01|1|10000;391.01|1|1000;602.01|1|5000"));

    // Accumulated depreciation above the cost (restated upwards) gives a gain line.
    move("A", QDate(2024, 3, 31), DuzeltmeAmortisman, 4500);
    const qint32 gain = puDmrbsSatisMuh_lng(dbas_, f);
    // Depreciation and its adjustment count together: 6000 + 4500 = 10500, which is 500 over the
    // cost and goes to the gain account.
    EXPECT_EQ(lines(gain), QStringLiteral("120|0|6000;257.01|0|10500;255.01|1|10000;391.01|1|1000;602.01|1|5000;679.01|1|500"));

    // Sold before its last depreciation, or with no gain account where one is needed.
    move("A", QDate(2024, 6, 30), Amortisman, 10);
    shown_.clear();
    // The sale is dated 2 May and the last depreciation 30 June, so the sale is refused with the
    // date it has to follow.
    EXPECT_EQ(puDmrbsSatisMuh_lng(dbas_, f), 0);
    EXPECT_EQ(shown_, QStringList{QStringLiteral("30.06.2024 tarihinden önce satış yapılamaz...")});
    // This date passes that check. Accumulated depreciation is now 10510, so a gain line of 510 is
    // needed; the loss account is filled but cannot take its place.
    f.date = QDate(2024, 7, 1);
    f.gainAccount.clear();
    shown_.clear();
    EXPECT_EQ(puDmrbsSatisMuh_lng(dbas_, f), 0);
    EXPECT_EQ(shown_, QStringList{QStringLiteral("Muhasebe entegrasyonu gerçekleştirilemedi...")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna")), 2);
}

QUXOR_ENGINE_SUITE(FixedAsset);

}  // namespace
