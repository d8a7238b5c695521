/*
 * Checks ISLHesapOzet, the business ledger summary, against small ledgers written straight into
 * ISL_Grup, ISL_Gider and ISL_Gelir. The fixture's load empties these tables and fills them from
 * one case. One test runs the whole case table through mode 0, for the figures and the laid-out
 * table, and mode 2, for the signed result. The other tests insert their own rows to check the
 * store into Byn_Gec_On_20, the failures and a connection given as a path. Expected figures are
 * worked out by hand from the rows.
 */
#include "ReportDataSupport.h"

#include "common/helpers/MessageSeam.h"
#include "reports/data/MdlQuxorOrtakRapor_Isletme.h"

#include <QtCore/QList>

namespace {

using namespace MdlQuxorOrtakRapor;

// One ISL_Gider row. The year is not held, because load dates each row in 2024, and tip goes into
// the column Evrak Tipi, which decides how the amounts count.
struct Gider
{
    int rowId, month, day, tip;
    double malAlis, giderler;
    // Written as -1 for true and 0 for false. A case names it only to cancel a row, as the last
    // value of the braces.
    bool kontrol = true;
};
struct Gelir
{
    int rowId, month, day, tip;
    double malSatis, digerGelir;
    bool kontrol = true;
};
// One ISL_Grup row: two opening columns and the closing stock of the four quarters, so son[0] is
// for March and son[3] for December.
struct Grup
{
    double bas1, bas2, son[4];
};
// Aggregate initialisation fills these in order, so a case's ten numbers must follow this sequence
// exactly.
struct Expected
{
    double O2, NP, NE, K, NS, OI, C, Z, X, ER;
};
struct Case
{
    const char *name;
    QList<Grup> grup;
    QList<Gider> gider;
    QList<Gelir> gelir;
    const char *date;
    Expected e;
};

// One ledger of every kind of row: the opening row, a cancelled row and rows
// after the date never count.
const QList<Gider> kGider = {{0, 1, 1, 1, 9999, 9999},     {1, 1, 10, 1, 300, 50},  {2, 1, 15, 5, 200, 0},
                             {3, 1, 20, 3, 0, 100},         {4, 1, 25, 13, 0, 30},   {5, 1, 26, 12, 0, 40},
                             {6, 1, 27, 2, 60, 15},         {7, 1, 28, 1, 1000, 0, false}, {8, 4, 10, 1, 777, 0}};
const QList<Gelir> kGelir = {{1, 1, 5, 1, 2000, 100}, {2, 1, 6, 15, 50, 0}, {3, 1, 7, 3, 500, 0, false},
                             {4, 4, 5, 1, 800, 0}};
// Quarters three and four are zero here, so a case dated after June that uses these groups would
// get no closing stock.
const QList<Grup> kGrup = {{10, 600, {300, 500, 0, 0}}, {0, 400, {100, 200, 0, 0}}};

// In the February case 1000 is 600 + 400 from the groups and 400 is 300 + 100 from their first
// closing column. 450 is the purchases 300 + 200 less the 50 of the type 15 income row, and 1925
// is 2000 less the 60 + 15 of the type 2 expense row. The two sides then balance: 1925 + 100 + 400
// equals 1000 + 450 + 200 + 775. June adds the April rows, 777 to the first and 800 to the second,
// and moves the closing stock to 500 + 200.
const Case kCases[] = {
    {"NoRowsGiveZero", {}, {}, {}, "31.03.2024", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"OnlyPurchaseReturnsKeepNetPurchasesAtZero", {}, {}, {{1, 2, 1, 15, 100, 20}}, "31.03.2024",
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"OnlySalesReturnsKeepNetSalesAtZero", {}, {{1, 2, 1, 2, 80, 0}}, {}, "31.03.2024", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"OnlyExpenseReturnsKeepNetExpensesAtZero", {}, {{1, 2, 1, 13, 0, 0}, {2, 2, 2, 11, 0, 0}}, {}, "31.03.2024",
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    // February takes the closing stock of the first quarter.
    {"FebruaryTakesTheFirstQuarter", kGrup, kGider, kGelir, "28.02.2024",
     {1000, 450, 200, 775, 1925, 100, 400, 0, 40, -30}},
    {"JuneTakesTheSecondQuarterAndTheLaterRows", kGrup, kGider, kGelir, "30.06.2024",
     {1000, 1227, 200, 1098, 2725, 100, 700, 0, 40, -30}},
    {"CostAboveIncomeIsALoss", {{0, 500, {0, 0, 0, 0}}}, {{1, 3, 1, 1, 100, 0}}, {}, "31.12.2024",
     {500, 100, 0, 0, 0, 0, 0, 600, 0, 0}},
    {"EqualSidesGiveNeitherProfitNorLoss", {}, {{1, 3, 1, 1, 100, 0}}, {{1, 3, 2, 1, 100, 0}}, "31.03.2024",
     {0, 100, 0, 0, 100, 0, 0, 0, 0, 0}},
};

class BusinessSummaryCases : public ReportDataTest
{
protected:
    BusinessSummaryCases() : ReportDataTest(2) {}
    // Must run before each case. The deletes come first because all cases share one database
    // within the test, and rows left by one case would count in the next.
    void load(const Case &c)
    {
        run(QStringLiteral("DELETE FROM ISL_Grup"));
        run(QStringLiteral("DELETE FROM ISL_Gider"));
        run(QStringLiteral("DELETE FROM ISL_Gelir"));
        // Grup carries no id, so the rows are numbered from 1 here, while the two ledgers bring
        // their own ids because id 0 marks the opening row.
        int n = 0;
        for (const Grup &g : c.grup)
            run(QStringLiteral("INSERT INTO ISL_Grup ( RowId, [Dönem Başı Sütun1], [Dönem Başı Sütun2], [Dönem Sonu 1 Sütun2], "
                               "[Dönem Sonu 2 Sütun2], [Dönem Sonu 3 Sütun2], [Dönem Sonu 4 Sütun2] ) VALUES ( ?, ?, ?, ?, ?, ?, ? )"),
                {++n, g.bas1, g.bas2, g.son[0], g.son[1], g.son[2], g.son[3]});
        for (const Gider &r : c.gider)
            run(QStringLiteral("INSERT INTO ISL_Gider ( RowID, Tarih, Kontrol, [Evrak Tipi], [Mal Alış], Giderler ) "
                               "VALUES ( ?, ?, ?, ?, ?, ? )"),
                {r.rowId, day(2024, r.month, r.day), r.kontrol ? -1 : 0, r.tip, r.malAlis, r.giderler});
        for (const Gelir &r : c.gelir)
            run(QStringLiteral("INSERT INTO ISL_Gelir ( RowID, Tarih, Kontrol, [Evrak Tipi], [Mal Satışları], [Diğer Gelirler] ) "
                               "VALUES ( ?, ?, ?, ?, ?, ? )"),
                {r.rowId, day(2024, r.month, r.day), r.kontrol ? -1 : 0, r.tip, r.malSatis, r.digerGelir});
    }
};

TEST_P(BusinessSummaryCases, FiguresOverATableOfLedgers)
{
    for (const Case &c : kCases) {
        // Names the case in every failure below it, since the loop makes one test of them all. An
        // ASSERT that fails ends the loop too, and the later cases do not run.
        SCOPED_TRACE(c.name);
        load(c);
        IslOzetDizi dizi;
        const IslHesapOzetSonuc s = ISLHesapOzet(0, QString::fromUtf8(c.date), year(), &dizi);
        ASSERT_TRUE(s.ok()) << s.status.message.toStdString();
        const IslHesapOzet &o = s.ozet;
        const Expected &e = c.e;
        EXPECT_DOUBLE_EQ(o.O2, e.O2);
        EXPECT_DOUBLE_EQ(o.NP, e.NP);
        EXPECT_DOUBLE_EQ(o.NE, e.NE);
        EXPECT_DOUBLE_EQ(o.K, e.K);
        EXPECT_DOUBLE_EQ(o.NS, e.NS);
        EXPECT_DOUBLE_EQ(o.OI, e.OI);
        EXPECT_DOUBLE_EQ(o.C, e.C);
        EXPECT_DOUBLE_EQ(o.Z, e.Z);
        EXPECT_DOUBLE_EQ(o.X, e.X);
        EXPECT_DOUBLE_EQ(o.ER, e.ER);
        // Mode 0 reports through ozet and the table only, so the single amount stays zero even
        // when there is a profit.
        EXPECT_DOUBLE_EQ(s.tutar, 0);
        // The table: both totals of row 11 are always equal.
        ASSERT_GE(dizi.size(), 12);
        // Profit and loss sit on opposite sides of row 9, as the balancing amounts that make the
        // totals meet. With a loss of 600 the right side gets 600 against 500 + 100 on the left.
        EXPECT_DOUBLE_EQ(dizi[11][2].toDouble(), dizi[11][5].toDouble());
        EXPECT_DOUBLE_EQ(dizi[1][2].toDouble(), e.O2);
        EXPECT_DOUBLE_EQ(dizi[5][5].toDouble(), e.C);
        EXPECT_DOUBLE_EQ(dizi[9][2].toDouble(), e.K);
        EXPECT_DOUBLE_EQ(dizi[9][5].toDouble(), e.Z);
        EXPECT_FALSE(dizi[10].value(2).isValid());  // never written

        // Mode 2: the period result, signed.
        const IslHesapOzetSonuc r = ISLHesapOzet(2, QString::fromUtf8(c.date), year());
        ASSERT_TRUE(r.ok());
        // At most one of the two is nonzero in the cases, so the sign tells profit from loss: 775
        // in February, -600 in the loss case.
        EXPECT_DOUBLE_EQ(r.tutar, e.K - e.Z);
    }
}

TEST_P(BusinessSummaryCases, TheProvisionalTaxStoreWritesItsQuarter)
{
    // Three decimals are stored so that the rounding shows: 1234.567 must come back as 1234.57, in
    // the result and in the table alike.
    run(QStringLiteral("INSERT INTO ISL_Gelir ( RowID, Tarih, Kontrol, [Evrak Tipi], [Mal Satışları], [Diğer Gelirler] ) "
                       "VALUES ( 1, ?, True, 1, 1234.567, 0 )"),
        {day(2024, 5, 2)});
    // The neighbours differ from the target line in just one part of its key, the period here and
    // Ref in the third insert. An update with too wide a condition would change the 5 or the 9.
    run(QStringLiteral("INSERT INTO Byn_Gec_On_20 ( Ref, [Dönem], Tutar ) VALUES ( 31, 1, 5 )"));
    run(QStringLiteral("INSERT INTO Byn_Gec_On_20 ( Ref, [Dönem], Tutar ) VALUES ( 31, 2, 0 )"));
    run(QStringLiteral("INSERT INTO Byn_Gec_On_20 ( Ref, [Dönem], Tutar ) VALUES ( 32, 2, 9 )"));
    // Has to exist before the call, so that the message of the store is caught and counted here.
    qx::ScriptedMessages msgs;
    // The last argument asks for the store. The quarter comes from the date, so 30.06 writes
    // period 2.
    const IslHesapOzetSonuc s = ISLHesapOzet(2, QStringLiteral("30.06.2024"), year(), nullptr, true);
    ASSERT_TRUE(s.ok()) << s.status.message.toStdString();
    EXPECT_DOUBLE_EQ(s.tutar, 1234.57);
    EXPECT_DOUBLE_EQ(value(year(), QStringLiteral("SELECT Tutar FROM Byn_Gec_On_20 WHERE Ref = 31 AND [Dönem] = 2")).toDouble(),
                     1234.57);
    EXPECT_DOUBLE_EQ(value(year(), QStringLiteral("SELECT Tutar FROM Byn_Gec_On_20 WHERE Ref = 31 AND [Dönem] = 1")).toDouble(), 5);
    EXPECT_DOUBLE_EQ(value(year(), QStringLiteral("SELECT Tutar FROM Byn_Gec_On_20 WHERE Ref = 32")).toDouble(), 9);
    ASSERT_EQ(msgs.count(), 1);
    EXPECT_EQ(msgs.lastText(), "Geçici Vergi İçin Bulunan Tutarlar 2. Döneme Kaydedildi");

    // A year without the line yet gets it; without the flag nothing is stored.
    const IslHesapOzetSonuc d = ISLHesapOzet(2, QStringLiteral("31.12.2024"), year(), nullptr, true);
    // Nothing was inserted for period 4 above, so this value can only come from a line the store
    // added itself.
    ASSERT_TRUE(d.ok());
    EXPECT_DOUBLE_EQ(value(year(), QStringLiteral("SELECT Tutar FROM Byn_Gec_On_20 WHERE Ref = 31 AND [Dönem] = 4")).toDouble(),
                     1234.57);
    const IslHesapOzetSonuc n = ISLHesapOzet(2, QStringLiteral("30.09.2024"), year());
    ASSERT_TRUE(n.ok());
    EXPECT_EQ(value(year(), QStringLiteral("SELECT COUNT(*) FROM Byn_Gec_On_20 WHERE [Dönem] = 3")).toInt(), 0);
    // The count stays at the two stores that were asked for, which shows that the call without the
    // flag was silent as well.
    EXPECT_EQ(msgs.count(), 2);
}

TEST_P(BusinessSummaryCases, ABadDateOrConnectionIsAFailureNotAFigure)
{
    // The status has to carry the failure, because an amount of zero is also a valid answer. The
    // table stays empty, so a caller cannot show a half-built one.
    IslOzetDizi dizi;
    const IslHesapOzetSonuc s = ISLHesapOzet(0, QStringLiteral("otuz bir mart"), year(), &dizi);
    EXPECT_FALSE(s.ok());
    EXPECT_TRUE(s.status.message.contains("geçerli bir tarih değil")) << s.status.message.toStdString();
    EXPECT_TRUE(dizi.isEmpty());
    const IslHesapOzetSonuc c = ISLHesapOzet(2, QStringLiteral("31.03.2024"), path(QStringLiteral("yok/2024isl.wdb")));
    EXPECT_FALSE(c.ok());
}

// The connection may be given as a path, opened and closed for the call.
TEST_P(BusinessSummaryCases, APathIsOpenedForTheCall)
{
    run(QStringLiteral("INSERT INTO ISL_Gelir ( RowID, Tarih, Kontrol, [Evrak Tipi], [Mal Satışları], [Diğer Gelirler] ) "
                       "VALUES ( 1, ?, True, 1, 10, 2.5 )"),
        {day(2024, 1, 2)});
    // Mode 1 fills the summary but leaves the single amount at zero, as mode 0 does. The two
    // amounts of the row, 10 and 2.5, must arrive in separate figures.
    const IslHesapOzetSonuc s = ISLHesapOzet(1, QStringLiteral("31.01.2024"), year()->path());
    ASSERT_TRUE(s.ok()) << s.status.message.toStdString();
    EXPECT_DOUBLE_EQ(s.ozet.NS, 10);
    EXPECT_DOUBLE_EQ(s.ozet.OI, 2.5);
    EXPECT_DOUBLE_EQ(s.tutar, 0);
}

// TEST_P bodies run only for a suite that has been instantiated, so the fixture must be named
// here.
QUXOR_ENGINE_SUITE(BusinessSummaryCases);

}  // namespace
