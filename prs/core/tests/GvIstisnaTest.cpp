// The minimum-wage exemption table: its rows for January and July periods,
// the bracket walk, the refused periods, the stored form and the year range.
// Hand-worked figures use the brackets 110,000 / 230,000 at 15, 20, 27 %;
// the official ones are the published 2025 and 2026 figures.
#include "PrsTestSupport.h"

#include "prs/core/MdlPersonel_Agi.h"
#include "prs/core/MdlPersonel_Donem.h"
#include "prs/core/MdlPersonel_Vergi.h"
#include "prs/core/mdlGvIstisna.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/MessageHistory.h"


#include <gtest/gtest.h>

namespace {

using namespace MdlPersonel;
using qx::formats::CsvTable;

// Follows the minimum-wage exemption from its inputs to the amount a timesheet receives. The plain
// tests fill a GvIstisnaGirdi through girdi(), let puGvIstisnaHesapla_obj build the table, and
// check its cells, its stored text and the reading of that text. The database tests then compare
// the shipped tables with freshly computed ones and look up the exemption of single timesheets.
// The year range read by puGvIstisnaBasla is shared state, which the two year getters return
// afterwards. In all the scales here an upper bound of 0 marks the open last bracket.
const QList<VergiDilim> kPartDilim{{0, 110000, 15}, {110000, 230000, 20}, {230000, 0, 27}};
// source: GV Genel Tebliği Seri No 329 (RG 30.12.2024 no. 32768), wage scale of 2025
const QList<VergiDilim> kDilim2025{{0, 158000, 15}, {158000, 330000, 20}, {330000, 1200000, 27},
                                   {1200000, 4300000, 35}, {4300000, 0, 40}};
// source: GV Genel Tebliği Seri No 332 (RG 31.12.2025 no. 33124), wage scale of 2026
const QList<VergiDilim> kDilim2026{{0, 190000, 15}, {190000, 400000, 20}, {400000, 1500000, 27},
                                   {1500000, 5300000, 35}, {5300000, 0, 40}};

// Builds the input for one period starting at first. before and after are the wages of the
// neighbouring periods, rate is the employee's premium percentage that turns gross into the tax
// base, and 0 stands for a neighbour without a wage.
GvIstisnaGirdi girdi(QDate first, double wage, double before, double after, double rate = 15,
                     const QList<VergiDilim> &dilim = kPartDilim)
{
    GvIstisnaGirdi in;
    in.ilkTarih = first;
    in.asgariUcret = wage;
    in.oncekiAsgariUcret = before;
    in.sonrakiAsgariUcret = after;
    in.iscOranToplam = rate;
    // A percentage: 20,000 x 0.759 / 100 = 151.80.
    in.damgaOran = 0.759;
    in.dilimler = dilim;
    // First and last year accepted. The refusal test depends on this range for 2021 and 2027.
    in.yillar = {2022, 2026};
    return in;
}

// The row (p1, p2) as text: gvMatrah gv dvMatrah dv.
QString rowOf(const CsvTable &t, int p1, int p2)
{
    // The cells are text, so the period numbers are compared as text. The two key columns are
    // dropped from the result, and an absent row gives a word that no expected figure can match.
    for (int r = 0; r < t.rowCount(); ++r)
        if (t.cell(r, 0) == QString::number(p1) && t.cell(r, 1) == QString::number(p2))
            return t.row(r).mid(2).join(QLatin1Char(' '));
    return QStringLiteral("missing");
}

TEST(GvIstisna, BracketTaxWalksTheBracketsUnrounded)
{
    // Each bracket taxes only the part that falls inside it. For 300,000 that is 110,000 at 15 %,
    // 120,000 at 20 % and 70,000 at 27 %, together 59,400. An amount exactly on a bound stays
    // wholly in the lower bracket, and zero or less gives no tax.
    struct Case { double x; double tax; } cases[] = {
        {150000, 24500},   // 16,500 + 8,000
        {110000, 16500},   // on the first bound
        {300000, 16500 + 24000 + 70000 * 0.27},
        {17000.125, 17000.125 * 0.15},
        {0, 0},
        {-100, 0},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(prGvIstVergi_dbl(c.x, kPartDilim), c.tax) << c.x;
    // Only the bounds and rates are taken to 2 decimals.
    EXPECT_DOUBLE_EQ(prGvIstVergi_dbl(200, {{0, 100.004, 10.004}, {100.004, 0, 20}}), 10 + 20);
}

TEST(GvIstisna, JanuaryPeriodHasTwelveFirstHalfRows)
{
    CsvTable t = puGvIstisnaBosTablo();
    QString error;
    // The neighbouring wages 18,000 and 25,000 are passed to show that a January table ignores
    // them: its rows rest on 20,000 alone.
    ASSERT_TRUE(puGvIstisnaHesapla_obj(girdi(QDate(2025, 1, 1), 20000, 18000, 25000), t, &error));
    ASSERT_EQ(t.rowCount(), 12);
    EXPECT_EQ(t.columnName(0), QStringLiteral("period1"));
    EXPECT_EQ(t.columnName(5), QStringLiteral("dv"));
    // N1 = 20,000 - 3,000; the stamp-tax base is the gross wage.
    EXPECT_EQ(rowOf(t, 1, 0), QStringLiteral("17000.00 2550.00 20000.00 151.80"));
    // gvMatrah is the running total of the months, but gv is the tax of the last month only: the
    // tax on 34,000 less the tax on 17,000. The stamp-tax columns do not accumulate.
    EXPECT_EQ(rowOf(t, 2, 0), QStringLiteral("34000.00 2550.00 20000.00 151.80"));
    // 119,000 crosses 110,000: 18,300 - 15,300.
    EXPECT_EQ(rowOf(t, 7, 0), QStringLiteral("119000.00 3000.00 20000.00 151.80"));
    // By December the whole month lies in the 20 % bracket, 17,000 x 20 % = 3,400, so the
    // exemption rises during the year although the wage does not.
    EXPECT_EQ(rowOf(t, 12, 0), QStringLiteral("204000.00 3400.00 20000.00 151.80"));
    // The cells are strings, so this joins "1" and "12" and checks the first and last period in
    // one go.
    EXPECT_EQ(t.cell(0, 0) + t.cell(11, 0), QStringLiteral("112"));
}

TEST(GvIstisna, JulyPeriodHasFortyEightRowsInOrder)
{
    CsvTable t = puGvIstisnaBosTablo();
    QString error;
    // First half 20,000 (the row before), second half 25,000 (this row).
    ASSERT_TRUE(puGvIstisnaHesapla_obj(girdi(QDate(2025, 7, 1), 25000, 20000, 0), t, &error));
    ASSERT_EQ(t.rowCount(), 48);
    QStringList order;
    for (int r = 0; r < t.rowCount(); ++r)
        order << t.cell(r, 0) + t.cell(r, 1);
    // The first count changes slowest. After 06 comes 10, since a first-half month without any
    // second-half month has a row of its own.
    EXPECT_EQ(order.mid(0, 8).join(QLatin1Char(',')), QStringLiteral("01,02,03,04,05,06,10,11"));
    EXPECT_EQ(order.last(), QStringLiteral("66"));
    EXPECT_FALSE(order.contains(QStringLiteral("00")));
    // N2 = 21,250 and W2 only.
    EXPECT_EQ(rowOf(t, 0, 1), QStringLiteral("21250.00 3187.50 25000.00 189.75"));
    // A first-half month is the first half's wage.
    EXPECT_EQ(rowOf(t, 1, 0), QStringLiteral("17000.00 2550.00 20000.00 151.80"));
    // 6 x 17,000 + 6 x 21,250 = 229,500: 40,400 - 36,150.
    EXPECT_EQ(rowOf(t, 6, 6), QStringLiteral("229500.00 4250.00 25000.00 189.75"));
}

TEST(GvIstisna, JulyPeriodWithoutARowBeforeTakesZeroForTheFirstHalf)
{
    CsvTable t = puGvIstisnaBosTablo();
    QString error;
    // A missing earlier wage is no error. The first-half months simply add nothing, so (3,1) holds
    // the same figures as a single second-half month.
    ASSERT_TRUE(puGvIstisnaHesapla_obj(girdi(QDate(2025, 7, 1), 25000, 0, 0), t, &error));
    EXPECT_EQ(rowOf(t, 1, 0), QStringLiteral("0.00 0.00 0.00 0.00"));
    EXPECT_EQ(rowOf(t, 3, 1), QStringLiteral("21250.00 3187.50 25000.00 189.75"));
}

TEST(GvIstisna, OtherPeriodsAreRefusedAndKeepTheTable)
{
    // One date for each reason: before the first year, a month other than January or July, after
    // the last year, and an invalid date.
    const QDate refused[] = {QDate(2021, 1, 1), QDate(2025, 3, 1), QDate(2027, 7, 1), QDate()};
    for (const QDate &d : refused) {
        CsvTable t = puGvIstisnaBosTablo();
        QString error;
        // The table is filled by a valid call first. A refused call must leave those 12 rows as
        // they were, which an empty table could not show.
        ASSERT_TRUE(puGvIstisnaHesapla_obj(girdi(QDate(2025, 1, 1), 20000, 0, 0), t, &error));
        EXPECT_FALSE(puGvIstisnaHesapla_obj(girdi(d, 20000, 0, 0), t, &error)) << d.toString().toStdString();
        EXPECT_EQ(error, QStringLiteral("Gelir vergisi istisnası hesaplama hatası!"));
        EXPECT_EQ(t.rowCount(), 12);
    }
}

// The published monthly exemptions, from the published wages, rates and scales.
TEST(GvIstisna, OfficialFiguresOf2025And2026)
{
    // p1 and p2 name the row to look at: months of the first half and months of the second half,
    // the month itself included.
    struct Case {
        QDate first;
        double wage, before;
        QList<VergiDilim> dilim;
        int p1, p2;
        QString gv, dv;
    } cases[] = {
        // source: minimum wage 26,005.50 (SGK Genelge 2025/2); exemptions 3,315.70 and 197.38 (kolayik.com)
        {QDate(2025, 1, 1), 26005.50, 0, kDilim2025, 1, 0, QStringLiteral("3315.70"), QStringLiteral("197.38")},
        {QDate(2025, 1, 1), 26005.50, 0, kDilim2025, 6, 0, QStringLiteral("3315.70"), QStringLiteral("197.38")},
        // source: minimum wage 33,030 (RG 26.12.2025 no. 33119); 4,211.33 and 250.70 (ikoloji.net),
        // July 4,537.75 and August-December 5,615.10 (memurlar.net)
        {QDate(2026, 1, 1), 33030, 0, kDilim2026, 1, 0, QStringLiteral("4211.33"), QStringLiteral("250.70")},
        {QDate(2026, 7, 1), 33030, 33030, kDilim2026, 6, 1, QStringLiteral("4537.75"), QStringLiteral("250.70")},
        {QDate(2026, 7, 1), 33030, 33030, kDilim2026, 6, 2, QStringLiteral("5615.10"), QStringLiteral("250.70")},
        {QDate(2026, 7, 1), 33030, 33030, kDilim2026, 6, 6, QStringLiteral("5615.10"), QStringLiteral("250.70")},
    };
    // July 2026 is the month that crosses a bracket: six months make 168,453 and the seventh
    // 196,528.50, so 21,547 is taxed at 15 % and 6,528.50 at 20 %, together 4,537.75. From August
    // on the full 28,075.50 bears 20 %, which is 5,615.10.
    for (const auto &c : cases) {
        CsvTable t = puGvIstisnaBosTablo();
        QString error;
        // source: employee premiums 14 + 1 % (5510 md. 81; 4447 md. 48)
        ASSERT_TRUE(puGvIstisnaHesapla_obj(girdi(c.first, c.wage, c.before, 0, 15, c.dilim), t, &error));
        const QStringList v = rowOf(t, c.p1, c.p2).split(QLatin1Char(' '));
        // Has to stop the test here: a row that was not found splits into a single word, and the
        // at() calls below would read past the end of the list.
        ASSERT_EQ(v.size(), 4);
        EXPECT_EQ(v.at(1), c.gv) << c.first.year() << " " << c.p1 << "_" << c.p2;
        EXPECT_EQ(v.at(3), c.dv) << c.first.year() << " " << c.p1 << "_" << c.p2;
    }
}

TEST(GvIstisna, StoredFormRoundTrips)
{
    CsvTable t = puGvIstisnaBosTablo();
    QString error;
    ASSERT_TRUE(puGvIstisnaHesapla_obj(girdi(QDate(2025, 7, 1), 25000, 20000, 0), t, &error));
    const QString xml = puGvIstisnaYaz_str(t);
    // The element name carries the key, first-half count and second-half count, so the rows need
    // no separate key fields.
    EXPECT_TRUE(xml.startsWith(QStringLiteral("<gvIstisna><period:0_1>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<period:3_0><gvMatrah>51000.00</gvMatrah><gv>2550.00</gv>"
                                            "<dvMatrah>20000.00</dvMatrah><dv>151.80</dv></period:3_0>")))
        << xml.toStdString();
    GvIstisnaSatirlar rows;
    ASSERT_TRUE(puGvIstisnaOku(xml, &rows, &error)) << error.toStdString();
    ASSERT_EQ(rows.size(), 48);
    for (int r = 0; r < t.rowCount(); ++r) {
        // Rows read back are looked up by that pair of counts, not by position. The numbers are
        // put back to two decimals because the table holds text in that form.
        const GvIstisnaDeger d = rows.value({t.cell(r, 0).toInt(), t.cell(r, 1).toInt()});
        EXPECT_EQ(QString::number(d.gvMatrah, 'f', 2) + QString::number(d.gv, 'f', 2) +
                      QString::number(d.dvMatrah, 'f', 2) + QString::number(d.dv, 'f', 2),
                  t.row(r).mid(2).join(QString()));
    }
    // An edited cell with a decimal comma is stored with a point.
    t.setCell(0, 3, QStringLiteral("12,5"));
    EXPECT_TRUE(puGvIstisnaYaz_str(t).contains(QStringLiteral("<gv>12.5</gv>")));
}

TEST(GvIstisna, TextThatIsNotTheStoredFormGivesNoRows)
{
    // Six ways to fail: no markup at all, another root element, a value that is not a number,
    // missing values, a child that is not a period, and text that breaks off.
    const QString bad[] = {
        QStringLiteral("abc"),
        QStringLiteral("<other/>"),
        QStringLiteral("<gvIstisna><period:1_0><gvMatrah>1</gvMatrah><gv>x</gv><dvMatrah>1</dvMatrah><dv>1</dv>"
                       "</period:1_0></gvIstisna>"),
        QStringLiteral("<gvIstisna><period:1_0><gvMatrah>1</gvMatrah></period:1_0></gvIstisna>"),
        QStringLiteral("<gvIstisna><row><gv>1</gv></row></gvIstisna>"),
        QStringLiteral("<gvIstisna><period:1_0><gvMatrah>1</gvMatrah>"),
    };
    for (const QString &text : bad) {
        // Starts with a row already in it, so the empty result proves that a failed read clears
        // what the caller passed in and leaves no partly read table.
        GvIstisnaSatirlar rows{{{1, 0}, GvIstisnaDeger{}}};
        QString error;
        EXPECT_FALSE(puGvIstisnaOku(text, &rows, &error)) << text.toStdString();
        EXPECT_TRUE(rows.isEmpty());
        EXPECT_TRUE(error.startsWith(QStringLiteral("Asgari ücret gelir vergisi istisnası tablosu okunamadı")));
    }
    GvIstisnaSatirlar rows;
    QString error;
    // Empty text is a valid state, a parameter row without a table, and so reads as success with
    // no rows.
    EXPECT_TRUE(puGvIstisnaOku(QString(), &rows, &error));
    EXPECT_TRUE(rows.isEmpty());
}

TEST(GvIstisna, YearRangeFromItsText)
{
    // The years may stand in attributes or in child elements. A first year of 0 is replaced by
    // 2022 while the last year beside it is kept; when nothing can be read, the range is 2022 to
    // 2025.
    struct Case { QString text; int first, last; } cases[] = {
        {QStringLiteral("<gvIstisna baslangic=\"2023\" bitis=\"2027\"/>"), 2023, 2027},
        {QStringLiteral("<gvIstisna><baslangic>2022</baslangic><bitis>2026</bitis></gvIstisna>"), 2022, 2026},
        {QStringLiteral("<gvIstisna baslangic=\"0\" bitis=\"2030\"/>"), 2022, 2030},
        {QString(), 2022, 2025},
        {QStringLiteral("not xml"), 2022, 2025},
    };
    for (const auto &c : cases) {
        const GvIstisnaYillar y = puGvIstisnaYillar(c.text);
        EXPECT_EQ(y.ilk, c.first) << c.text.toStdString();
        EXPECT_EQ(y.son, c.last) << c.text.toStdString();
    }
}

// The shipped common parameter offers 2022 to 2026.
class GvIstisnaDb : public PrsDbTest
{
};

TEST_P(GvIstisnaDb, StartReadsTheShippedYearRange)
{
    // Does two things: it returns an empty table with the six columns and loads the year range.
    // The getters below are read after it for that reason.
    const CsvTable t = puGvIstisnaBasla();
    EXPECT_EQ(t.columnCount(), 6);
    EXPECT_EQ(t.rowCount(), 0);
    EXPECT_EQ(puGvIstisnaIlkYil_int(), 2022);
    EXPECT_EQ(puGvIstisnaSonYil_int(), 2026);
}

}  // namespace

namespace {

using namespace MdlPersonel;
using qx::formats::CsvTable;

// The shipped January and July ranges carry the table this engine computes
// from their own figures; ranges without a minimum wage carry none.
TEST_P(GvIstisnaDb, ShippedTablesEqualTheEngine)
{
    (void)puGvIstisnaBasla();
    const auto prs = mdlQuxorDB::puCn_ado(9);
    // The order matters: within one timesheet number the periods follow each other by date, so the
    // neighbours in the result are the periods before and after.
    const ServiceDb::Rows r = ServiceDb::query(
        prs, QStringLiteral("SELECT RowID, PuanNo, [İlk Tarih], [Asgari Ücret], [Damga Vergisi], fld_00_gvIstisnaæ "
                            "FROM PRS_ParametreDetay WHERE ParametreKodu = 'GENEL' ORDER BY PuanNo, [İlk Tarih]"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_GE(r.rows.size(), 15);
    int tables = 0;
    for (int i = 0; i < r.rows.size(); ++i) {
        const QVariantList &row = r.rows.at(i);
        const int puanNo = row.at(1).toInt();
        const QString stored = row.at(5).toString();
        // Gives the wage of a neighbouring row, or 0 at either end of the result and where the
        // neighbour belongs to another timesheet number. Without that check the first period of
        // timesheet 2 would take the last wage of timesheet 1 as its earlier one.
        const auto wageOf = [&](int j) {
            return j >= 0 && j < r.rows.size() && r.rows.at(j).at(1).toInt() == puanNo ? r.rows.at(j).at(3).toDouble()
                                                                                        : 0.0;
        };
        GvIstisnaGirdi in;
        in.ilkTarih = prTarihDegeri(row.at(2));
        in.yillar = {puGvIstisnaIlkYil_int(), puGvIstisnaSonYil_int()};
        // These rows cannot have a table: no wage, a period that starts in another month, or a
        // year outside the range. They must be stored empty, and skipping them keeps the engine
        // from refusing the period below.
        if (row.at(3).isNull() || (in.ilkTarih.month() != 1 && in.ilkTarih.month() != 7) ||
            in.ilkTarih.year() < in.yillar.ilk || in.ilkTarih.year() > in.yillar.son) {
            EXPECT_TRUE(stored.isEmpty()) << in.ilkTarih.toString(Qt::ISODate).toStdString() << " " << puanNo;
            continue;
        }
        in.asgariUcret = row.at(3).toDouble();
        in.oncekiAsgariUcret = wageOf(i - 1);
        in.sonrakiAsgariUcret = wageOf(i + 1);
        in.damgaOran = row.at(4).toDouble();
        bool ok = false;
        in.iscOranToplam =
            ServiceDb::value(prs,
                             QStringLiteral("SELECT SUM( [Oranİşçi] ) FROM PRS_ParametreDetayIsci WHERE ParamDetayID = ? "
                                            "AND PuanNo = ? AND SigortaKolTip = 1"),
                             {row.at(0), puanNo}, 0, 0, &ok)
                .toDouble();
        ASSERT_TRUE(ok);
        // A parameter row reduced to its RowID and code is enough here, as puVergiDilimleri
        // fetches the brackets by them and the timesheet number.
        ParamRow p;
        p.status = ParamRow::Found;
        p.code = QStringLiteral("GENEL");
        p.columns << QStringLiteral("RowID");
        p.values << row.at(0);
        const Dilimler d = puVergiDilimleri(p, puanNo);
        ASSERT_TRUE(d.ok) << d.error.toStdString();
        in.dilimler = d.rows;
        CsvTable t = puGvIstisnaBosTablo();
        QString error;
        ASSERT_TRUE(puGvIstisnaHesapla_obj(in, t, &error)) << error.toStdString();
        const QString computed = puGvIstisnaYaz_str(t);
        // The two texts are compared whole, so the order of the rows and the form of each number
        // have to agree as well as the amounts.
        EXPECT_EQ(stored, computed) << in.ilkTarih.toString(Qt::ISODate).toStdString() << " " << puanNo;
        ++tables;
    }
    // Guards the loop itself: if rows were wrongly skipped as having no table, the comparisons
    // above would pass without having checked them.
    EXPECT_EQ(tables, 15);  // January and July 2024 and 2025, January 2026, three timesheets each
}

// The exemption of a timesheet: the months already exempted in each half
// (distinct months, the card's carried count from an earlier employer), the
// table entry of the counts with the month itself, less the other
// timesheets' use.
TEST_P(GvIstisnaDb, ExemptionOfATimesheetByTheMonthsAlreadyExempted)
{
    run(QStringLiteral("INSERT INTO PRS_Isci01 ( Kodu, fld_00_asgUcrVrgIstDbasiæ ) VALUES ( 'P1', 1 ), ( 'P2', 0 )"));
    // April has two timesheets but is one month, and May has no exemption, so it does not count.
    // With the month carried on P1's card, the first half comes to March, April, June and 1, which
    // is 4.
    struct Row { int month, puanNo; double exemption, gvUsed, dvUsed; } rows[] = {
        {3, 1, 100, 0, 0}, {4, 1, 100, 0, 0}, {4, 2, 50, 0, 0}, {5, 1, 0, 0, 0}, {6, 1, 100, 0, 0}, {7, 2, 30, 30, 4}};
    int id = 1;
    for (const Row &r : rows)
        run(QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay], [Puantaj No], "
                           "fld_00_asgUcrGvIstTutariæ, fld_00_gvIndirimæ, fld_00_dvIndirimæ ) VALUES ( ?, 'P1', ?, ?, ?, ?, ? )"),
            {id++, r.month, r.puanNo, r.exemption, r.gvUsed, r.dvUsed});
    // Only months before the given one count: for April that is the carried month and March, 2.
    // Month 0 sets no limit and so includes July in the second half.
    struct Count { int month, h1, h2; } counts[] = {{7, 4, 0}, {0, 4, 1}, {4, 2, 0}, {9, 4, 1}, {1, 1, 0}};
    for (const Count &c : counts) {
        const IstisnaAySayi n = puAsgUcrIstisnaAySay(year(), QStringLiteral("P1"), c.month);
        ASSERT_TRUE(n.ok) << n.error.toStdString();
        EXPECT_EQ(n.h1, c.h1) << c.month;
        EXPECT_EQ(n.h2, c.h2) << c.month;
    }
    // A short table with round amounts of its own, so each result below can be traced to one
    // entry. (3,0) is left out on purpose.
    const QString table = QStringLiteral(
        "<gvIstisna><period:1_0><gvMatrah>1</gvMatrah><gv>50</gv><dvMatrah>1</dvMatrah><dv>5.5</dv></period:1_0>"
        "<period:4_1><gvMatrah>1</gvMatrah><gv>100</gv><dvMatrah>1</dvMatrah><dv>10</dv></period:4_1>"
        "<period:2_0><gvMatrah>1</gvMatrah><gv>20</gv><dvMatrah>1</dvMatrah><dv>1</dv></period:2_0></gvIstisna>");
    // For July the counts 4 and 0 plus July itself lead to (4,1), 100 and 10. Timesheet 2 has
    // already used 30 and 4 of it, which leaves 70 and 6 for timesheet 1.
    struct Case { const char *code; int month, puanNo; QString text; double gv, dv; } cases[] = {
        {"P1", 7, 1, table, 70, 6},      // (4,1) less timesheet 2's use
        {"P1", 7, 2, table, 100, 10},    // the timesheet's own use is not taken off
        {"P2", 1, 1, table, 50, 5.5},    // (1,0)
        {"P1", 3, 1, table, 20, 1},      // (2,0): the carried month and March
        {"P1", 4, 1, table, 0, 0},       // (3,0) is not in the table
        {"P1", 7, 1, QString(), 0, 0},   // an empty table: no exemption
    };
    for (const Case &c : cases) {
        // Starting at -1 shows that the call really writes both amounts, also where the right
        // answer is 0.
        double gv = -1, dv = -1;
        QString error;
        ASSERT_TRUE(prAsgUcrIstisnaTutar(year(), QString::fromLatin1(c.code), c.month, c.puanNo, c.text, &gv, &dv, &error))
            << error.toStdString();
        EXPECT_DOUBLE_EQ(gv, c.gv) << c.code << " " << c.month << " " << c.puanNo;
        EXPECT_DOUBLE_EQ(dv, c.dv) << c.code << " " << c.month << " " << c.puanNo;
    }
    // A table that is not the stored form: no exemption, a line in the
    // history, or the message box without one.
    quxor::MessageHistoryList h;
    double gv = -1, dv = -1;
    QString error;
    // An unreadable table does not make the call fail. It returns true with zero amounts, so the
    // payroll step can go on, and the reason is reported in the list passed as the last argument.
    ASSERT_TRUE(prAsgUcrIstisnaTutar(year(), QStringLiteral("P1"), 7, 1, QStringLiteral("<gvIstisna><period:4_1>"), &gv,
                                     &dv, &error, &h));
    EXPECT_EQ(gv, 0);
    EXPECT_EQ(dv, 0);
    ASSERT_EQ(h.texts.size(), 1);
    EXPECT_TRUE(h.texts.first().startsWith(QStringLiteral("P1 kodlu personel, 7. ay: Asgari ücret gelir vergisi istisnası "
                                                          "tablosu okunamadı")))
        << h.texts.first().toStdString();
    EXPECT_TRUE(h.texts.first().endsWith(QStringLiteral("Asgari ücret istisnası uygulanmadı.")));
    // Has to exist before the call, since it takes the message box that appears when no history
    // list is given. One message is expected, and the exemption is again zero.
    qx::ScriptedMessages box;
    ASSERT_TRUE(prAsgUcrIstisnaTutar(year(), QStringLiteral("P1"), 7, 1, QStringLiteral("abc"), &gv, &dv, &error));
    EXPECT_EQ(box.count(), 1);
    EXPECT_EQ(gv, 0);
}

}  // namespace

// Names the database fixture for instantiation; the plain TEST cases above need no such line.
QUXOR_ENGINE_SUITE(GvIstisnaDb);
