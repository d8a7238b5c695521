// The freelance book's printout on both engines, figures worked by hand:
// the first date after the official print date, the carries with the first
// sequence numbers and the opening VAT, the stacked work table and its
// orders, the side-by-side pairing with numbers running on across months,
// the template's variables of both layouts, the kept options and the
// confirmed official date.

#include "smd/core/SmdRprDefter.h"

#include "common/data/DbConnection.h"
#include "common/data/DbStatements.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "testing/fixtures/EngineTest.h"

using namespace SmdRprDefter;
// The options, the first date, the months and the official date are the shared ones.
using DefterDokum::aralar;
using DefterDokum::ilkTarih;

namespace {

// The printout functions leave their result in a work database and return its path. The fixture
// fills the books, then turns such a database into plain text lines, so that one comparison covers
// content, order and empty fields together.
class SmdRprDefterTest : public quxor::testing::EngineTest
{
protected:
    Taxpayers taxpayers() const override { return {{5, QStringLiteral("SMD"), 2017}}; }
    // The period's dates and the official date are kept at module level, so without this a date
    // confirmed in one test could reach the next.
    void resetModuleState() override { MdlQuxorGenel::MinMaxDateClear(); }

public:
    // RowID 0 gives the next number; `id` a number of its own.
    void gider(QDate d, double tutar, double kdv = 0, bool kontrol = true, const char *ack = "g", int id = -1)
    {
        // A negative id takes the next number; 0 or more is written as it stands, so 0 is a real
        // RowID. The braced list is evaluated from left to right, so the document number already
        // sees the raised counter and the first row becomes G1.
        run("INSERT INTO SMD_Gider ( RowID, Kontrol, Tarih, [Evrak Tipi], [Evrak No], [Açıklama], Giderler, [Kdv Tutar1] ) "
            "VALUES ( ?, ?, ?, 1, ?, ?, ?, ? )",
            {id >= 0 ? id : ++id_, kontrol ? -1 : 0, qx::dayNumber(d), QStringLiteral("G%1").arg(id_), QString::fromUtf8(ack), tutar, kdv});
    }
    void gelir(QDate d, double brut, double kdv = 0, double stopaj = 0, bool kontrol = true, const char *ack = "i", int id = -1)
    {
        // Shares the counter with the expenses, so mixed calls number their documents G1, L2, G3,
        // L4. The kind is fixed at 14, an ordinary fee.
        run("INSERT INTO SMD_Gelir ( RowID, Kontrol, Tarih, [Evrak Tipi], [Evrak No], [Açıklama], [Brüt Tutar], [Kdv Tutar1], "
            "[Stopaj Tutar] ) VALUES ( ?, ?, ?, 14, ?, ?, ?, ?, ? )",
            {id >= 0 ? id : ++id_, kontrol ? -1 : 0, qx::dayNumber(d), QStringLiteral("L%1").arg(id_), QString::fromUtf8(ack), brut, kdv,
             stopaj});
    }
    // The rows of a work database's statement, each "a|b|…" (dates as dd.MM, numbers plain).
    QStringList work(const QString &path, const QString &sql)
    {
        // A path can be read only once, because the work database is removed at the end. Tests
        // that need a second look build it again.
        QStringList out;
        EXPECT_FALSE(path.isEmpty());
        if (path.isEmpty())
            return out;
        {
            // The connection lives in its own block so that it is closed and released before the
            // file is removed.
            qx::DbConnectionPtr cn = qx::DbConnection::open(path, year()->engine());
            EXPECT_TRUE(cn);
            qx::DbRows r;
            qx::DbStatus st;
            EXPECT_TRUE(cn && DbStatements::rows(cn, sql, {}, &r, &st)) << st.message.toStdString();
            for (const auto &row : r.rows) {
                // A null becomes an empty field, which is how a side-by-side line with no expense
                // shows up as "||4|400|72|80".
                QStringList f;
                for (int i = 0; i < int(row.size()); ++i) {
                    const QVariant &v = row.at(i);
                    const QString name = r.columns.value(i).toLower();
                    // Date columns are recognised by their name's ending, and the floor drops any
                    // time of day before the day number is turned into a date.
                    if (name.endsWith(QLatin1String("tarih")) && !v.isNull())
                        f << qx::dateOfDayNumber(std::floor(v.toDouble())).toString(QStringLiteral("dd.MM"));
                    else
                        f << (v.isNull() ? QString() : v.toString());
                }
                out << f.join(u'|');
            }
            if (cn)
                cn->close();
        }
        (void)qx::DbConnection::remove(path, year()->engine());
        return out;
    }
    int id_ = 0;
};

// Neither needs a year file.
TEST(SmdRprDefterRules, TheBookStartsTheDayAfterTheOfficialPrintDate)
{
    // The later of two days wins: the period's first day and the day after the official print. 31
    // December 2016 gives 1 January 2017 either way, while 30 June 2016 would give 1 July 2016,
    // before the period, and so gives way to its start.
    const qint32 jan1 = qint32(qx::dayNumber(QDate(2017, 1, 1)));
    const struct {
        const char *what;
        qint32 resmi;
        QDate ilk;
    } cases[] = {
        {"no official date", 0, QDate(2017, 1, 1)},
        {"official date 31 March", qint32(qx::dayNumber(QDate(2017, 3, 31))), QDate(2017, 4, 1)},
        {"official date of the year before", qint32(qx::dayNumber(QDate(2016, 12, 31))), QDate(2017, 1, 1)},
        {"official date before the period", qint32(qx::dayNumber(QDate(2016, 6, 30))), QDate(2017, 1, 1)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ilkTarih(jan1, c.resmi), c.ilk) << c.what;
}

TEST_P(SmdRprDefterTest, TheCarriesCountOnlyRowsBeforeTheFirstDateWithTheFirstNumbersAndTheOpeningVat)
{
    // Five rows carry 5 x 100 = 500 gross, 5 x 18 = 90 VAT and 5 x 20 = 100 withholding.
    for (int i = 0; i < 5; ++i)
        gelir(QDate(2017, 1, 10 + i), 100, 18, 20);
    gelir(QDate(2017, 1, 20), 999, 99, 99, false);  // cancelled: neither counted nor summed
    gelir(QDate(2017, 2, 1), 777, 77, 77);           // on the first date: the book's own
    gider(QDate(2017, 1, 5), 300, 54);
    gider(QDate(2017, 1, 6), 200, 36);
    gider(QDate(2017, 1, 7), 888, 88, false);
    // The opening VAT is stored as text with a decimal comma. It has to be read as 1000.5 to give
    // the expense side's 90 + 1000.5 = 1090.5.
    run("INSERT INTO PRM_Values ( Section, [Key], [Value] ) VALUES ( 'DONEMBASI', 'KDV', '1000,50' )");
    // The carried number is the last one used before the first date: five incomes starting at 101
    // end at 105. With no first number it is simply the count of rows, 2 and 5.
    const struct {
        const char *what;
        int gdrIlk, glrIlk, gdrSira, glrSira;
    } cases[] = {
        {"first numbers 1 and 101", 1, 101, 2, 105},
        {"no first numbers", 0, 0, 2, 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Devir d;
        QString error;
        ASSERT_TRUE(prDeactivatedValues(year(), QDate(2017, 2, 1), c.gdrIlk, c.glrIlk, &d, &error)) << error.toStdString();
        EXPECT_EQ(d.gdrSiraNo, c.gdrSira);
        EXPECT_EQ(d.glrSiraNo, c.glrSira);
        // An expense leaves column 1 empty and puts its amount in column 2; an income has its
        // gross in column 1 and its withholding in column 2.
        EXPECT_DOUBLE_EQ(d.gdrStn1, 0);
        EXPECT_DOUBLE_EQ(d.gdrStn2, 500);
        EXPECT_DOUBLE_EQ(d.gdrStn3, 1090.5) << "54 + 36 and the opening VAT";
        EXPECT_DOUBLE_EQ(d.glrStn1, 500);
        EXPECT_DOUBLE_EQ(d.glrStn2, 100) << "withholding";
        EXPECT_DOUBLE_EQ(d.glrStn3, 90) << "VAT";
    }
    // The first side-by-side income number follows the carry.
    Devir d;
    QString error;
    ASSERT_TRUE(prDeactivatedValues(year(), QDate(2017, 2, 1), 1, 101, &d, &error));
    // The fill takes both counters by pointer and numbers on from them, so they start as copies of
    // the carried numbers.
    int gdr = d.gdrSiraNo, glr = d.glrSiraNo;
    std::vector<QVariantList> lines;
    ASSERT_TRUE(prReport2pageFill(year(), QDate(2017, 2, 1), QDate(2017, 12, 31), false, &gdr, &glr, &lines, &error));
    ASSERT_EQ(lines.size(), 1u);
    // Index 6 is the income's number and index 0 the expense's. Only the 777 row lies on or after
    // 1 February, so there is one line and its number is 105 + 1.
    EXPECT_EQ(lines[0].value(6).toInt(), 106);
    EXPECT_TRUE(lines[0].value(0).isNull()) << "no expense on the line";
}

TEST_P(SmdRprDefterTest, SideBySideLinesPairTheNthExpenseWithTheNthIncome)
{
    // The amounts are multiples of the row's position, so a wrong pairing is visible at once: the
    // third line must read 3, 30, 3, 300.
    for (int i = 1; i <= 3; ++i)
        gider(QDate(2017, 3, i), 10 * i, i);
    for (int i = 1; i <= 7; ++i)
        gelir(QDate(2017, 3, i), 100 * i, 18 * i, 20 * i, true, "i");
    gelir(QDate(2017, 3, 8), 5555, 0, 0, true, "sıfır", 0);  // RowID 0: the stacked book's only
    gelir(QDate(2017, 3, 9), 4444, 0, 0, false);               // cancelled: in neither book
    // An empty carry starts both sides from 0, so the first numbers printed are 1.
    const QString yan = prReport2page_bln(year(), QDate(2017, 3, 1), QDate(2017, 3, 31), false, Devir{}, nullptr);
    const QStringList lines = work(yan, QStringLiteral("SELECT [0Sıra No], [0Gider], [1Sıra No], [1Brüt Tutar], [1Kdv], [1Stopaj] "
                                                       "FROM Defter_YanYana"));
    // The longer side sets the number of lines. From the fourth on, the expense half is empty, its
    // number included, and the income numbers go on to 7.
    EXPECT_EQ(lines, (QStringList{"1|10|1|100|18|20", "2|20|2|200|36|40", "3|30|3|300|54|60", "||4|400|72|80", "||5|500|90|100",
                                  "||6|600|108|120", "||7|700|126|140"}));
    const QString alt = prReport1page_bln(year(), QDate(2017, 3, 1), QDate(2017, 3, 31), false, nullptr);
    // Ordinary incomes end at 700, so the threshold picks out the row with RowID 0.
    const QStringList stacked = work(alt, QStringLiteral("SELECT [Açıklama], Sutun1 FROM prReport1page_bln WHERE Sutun1 > 5000"));
    EXPECT_EQ(stacked, QStringList{"sıfır|5555"});
}

TEST_P(SmdRprDefterTest, TheStackedWorkTableAndItsOrders)
{
    // Booked out of date order on purpose of the orders below: by RowID "kira" would come before
    // "kırtasiye", so the expected lists need a real sort by date.
    gider(QDate(2017, 2, 10), 300, 54, true, "kira");
    gelir(QDate(2017, 2, 5), 1000, 180, 200, true, "danışmanlık");
    gider(QDate(2017, 1, 20), 50, 9, true, "kırtasiye");
    gelir(QDate(2017, 1, 25), 400, 72, 80, true, "dava");
    gelir(QDate(2017, 1, 26), 9, 0, 0, false, "iptal");
    // The braces hold tipi, oncelik, aylik and harmanla. An oncelik of 1 puts income first. With
    // harmanla set, the month ranks above that choice, so both January rows precede both February
    // ones; without it, one whole side comes before the other even though aylik is true.
    const struct {
        const char *what;
        Secenek s;
        QStringList order;
    } cases[] = {
        {"expenses first", {1, 0, true, false}, {"kırtasiye", "kira", "dava", "danışmanlık"}},
        {"income first", {1, 1, true, false}, {"dava", "danışmanlık", "kırtasiye", "kira"}},
        {"mixed by month, expenses first", {1, 0, true, true}, {"kırtasiye", "dava", "kira", "danışmanlık"}},
        {"mixed by month, income first", {1, 1, true, true}, {"dava", "kırtasiye", "danışmanlık", "kira"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = prReport1page_bln(year(), QDate(2017, 1, 1), QDate(2017, 12, 31), c.s.aylik, nullptr);
        QStringList got;
        // Only the column list is swapped, so the query's own ordering is what gets tested. This
        // relies on altSorgu writing "SELECT *" exactly so.
        for (const QString &r : work(path, altSorgu(c.s).replace(QStringLiteral("SELECT *"), QStringLiteral("SELECT [Açıklama]"))))
            got << r;
        EXPECT_EQ(got, c.order);
    }
    const QString path = prReport1page_bln(year(), QDate(2017, 1, 1), QDate(2017, 12, 31), false, nullptr);
    // Sutun2 holds the amount for an expense (Tip 0) but the withholding for an income (Tip 1),
    // whose gross is in Sutun1. Without the monthly split AyGrup is 1 for February rows too.
    EXPECT_EQ(work(path, QStringLiteral("SELECT Tarih, [Evrak No], [Açıklama], Sutun1, Sutun2, Kdv, Tip, AyGrup FROM "
                                        "prReport1page_bln ORDER BY Tip, Tarih")),
              (QStringList{"20.01|G3|kırtasiye|0|50|9|0|1", "10.02|G1|kira|0|300|54|0|1", "25.01|L4|dava|400|80|72|1|1",
                           "05.02|L2|danışmanlık|1000|200|180|1|1"}));
}

TEST_P(SmdRprDefterTest, MonthlySideBySideRunsTheNumbersOnAcrossTheMonthsOfTheRange)
{
    // Amounts 1 to 8 serve as names for the rows. 1 and 8 lie one day outside the range and must
    // not appear in the lines below.
    gelir(QDate(2017, 2, 14), 1);  // before the range
    gelir(QDate(2017, 2, 15), 2);
    gider(QDate(2017, 2, 28), 3);
    gelir(QDate(2017, 3, 1), 4);
    gelir(QDate(2017, 3, 31), 5);
    gider(QDate(2017, 4, 10), 6);
    gelir(QDate(2017, 4, 10), 7);
    gelir(QDate(2017, 4, 11), 8);  // after it
    // A range is cut at the month ends, and its first and last pieces keep the range's own limits.
    // Without the monthly split it stays in one piece.
    EXPECT_EQ(aralar(QDate(2017, 2, 15), QDate(2017, 4, 10), true),
              (QList<QPair<QDate, QDate>>{{QDate(2017, 2, 15), QDate(2017, 2, 28)},
                                          {QDate(2017, 3, 1), QDate(2017, 3, 31)},
                                          {QDate(2017, 4, 1), QDate(2017, 4, 10)}}));
    EXPECT_EQ(aralar(QDate(2017, 2, 15), QDate(2017, 4, 10), false).size(), 1);
    Devir d;
    d.gdrSiraNo = 10;
    d.glrSiraNo = 20;
    const QString path = prReport2page_bln(year(), QDate(2017, 2, 15), QDate(2017, 4, 10), true, d, nullptr);
    // Pairing starts afresh in each month while the numbers do not: March has no expense, so its
    // incomes 22 and 23 stand alone, and the April expense takes 12 beside income 24 instead of
    // moving up. AyGrup is the month's number.
    EXPECT_EQ(work(path, QStringLiteral("SELECT [0Sıra No], [0Gider], [1Sıra No], [1Brüt Tutar], AyGrup FROM Defter_YanYana")),
              (QStringList{"11|3|21|2|2", "||22|4|3", "||23|5|3", "12|6|24|7|4"}));
}

TEST(SmdRprDefterRules, TheVariablesOfBothLayouts)
{
    Devir d;
    d.gdrSiraNo = 4;
    d.glrSiraNo = 105;
    d.gdrStn2 = 500;
    d.gdrStn3 = 90;
    d.glrStn1 = 1000;
    d.glrStn2 = 200;  // withholding
    d.glrStn3 = 180;  // VAT
    const Firma f{QStringLiteral("Can"), QStringLiteral("Öztürk"), QStringLiteral("Kadıköy"), QStringLiteral("1234567890")};
    // Joins the pairs in list order, so the expected text fixes the order of the variables as well
    // as their values.
    const auto text = [](const QList<QPair<QString, QVariant>> &v) {
        QStringList s;
        for (const auto &[k, x] : v)
            s << k + QLatin1Char('=') + x.toString();
        return s.join(u' ');
    };
    EXPECT_EQ(text(degiskenler(d, true, false, f)),
              "_Dvr_GdrSiraNo=4 _Dvr_GdrStn1=0 _Dvr_GdrStn2=500 _Dvr_GdrStn3=90 _Dvr_GlrSiraNo=105 _Dvr_GlrStn1=1000 "
              "_Dvr_GlrStn2=200 _Dvr_GlrStn3=180 _Firma1=Can _Firma2=Öztürk _Vergi1=Kadıköy _Vergi2=1234567890 _ISZebra=1 "
              "_ALT_YAN=ALT");
    // Side by side, both carried numbers are given as 0, and the income columns change places: VAT
    // (180) comes in column 2 and withholding (200) in column 3, the reverse of the stacked
    // layout.
    EXPECT_EQ(text(degiskenler(d, false, true, f)),
              "_Dvr_GdrSiraNo=0 _Dvr_GdrStn1=0 _Dvr_GdrStn2=500 _Dvr_GdrStn3=90 _Dvr_GlrSiraNo=0 _Dvr_GlrStn1=1000 "
              "_Dvr_GlrStn2=180 _Dvr_GlrStn3=200 _Firma1=Can _Firma2=Öztürk _Vergi1=Kadıköy _Vergi2=1234567890 _ISZebra=0 "
              "_ALT_YAN=YAN");
}

TEST_P(SmdRprDefterTest, TheOptionsAreKeptInTheYearAndAStrayValueReadsAsTheDefault)
{
    // Nothing has been stored yet, so these are the defaults.
    const Secenek def = DefterDokum::PRMGet(year());
    EXPECT_EQ((std::tuple{def.tipi, def.oncelik, def.aylik, def.harmanla}), (std::tuple{1, 0, false, false}));
    // The 7 is out of range for tipi and is stored as 1, so the correction happens on writing, not
    // just on reading.
    ASSERT_TRUE(DefterDokum::secenekYaz(year(), {7, 1, true, true}));
    EXPECT_EQ(rows("SELECT [Key], [Value] FROM PRM_Values WHERE Section = 'Defter' ORDER BY [Key]"),
              QStringLiteral("Aylik|1;Harmanla|1;Öncelik|1;Tipi|1"));
    const Secenek back = DefterDokum::PRMGet(year());
    EXPECT_EQ((std::tuple{back.tipi, back.oncelik, back.aylik, back.harmanla}), (std::tuple{1, 1, true, true}));
    // Written straight to the table, past secenekYaz, so the reading side has to deal with it
    // alone: 2 is no valid oncelik and falls back to 0. The 0 for tipi is valid and must not be
    // replaced by the default 1.
    run("UPDATE PRM_Values SET [Value] = '2' WHERE Section = 'Defter' AND [Key] = 'Öncelik'");
    run("UPDATE PRM_Values SET [Value] = '0' WHERE Section = 'Defter' AND [Key] = 'Tipi'");
    const Secenek stray = DefterDokum::PRMGet(year());
    EXPECT_EQ(stray.oncelik, 0);
    EXPECT_EQ(stray.tipi, 0);
}

TEST_P(SmdRprDefterTest, TheConfirmedOfficialDateIsStoredAndMovesTheWindow)
{
    // This row holds the period as day numbers, and the official date is stored in the same table.
    run("INSERT INTO SMD_Firma ( [Adı], [İlk Tarih], [Son Tarih] ) VALUES ( 'A', ?, ? )",
        {qx::dayNumber(QDate(2017, 1, 1)), qx::dayNumber(QDate(2017, 12, 31))});
    QString error;
    ASSERT_TRUE(DefterDokum::resmiTarihYaz(year(), QStringLiteral("SMD_Firma"), QDate(2017, 6, 30), &error)) << error.toStdString();
    EXPECT_EQ(value("SELECT [Resmi Döküm Tarihi] FROM SMD_Firma").toDouble(), qx::dayNumber(QDate(2017, 6, 30)));
    // No MinMaxDateClear stands between the write and this read, so the new date must show without
    // the caller's help.
    EXPECT_EQ(MdlQuxorGenel::MinMaxDate().officialDate, qint32(qx::dayNumber(QDate(2017, 6, 30))));
    EXPECT_EQ(year()->depth(), 0) << "no transaction left open";
}

}  // namespace

// The two plain SmdRprDefterRules tests are outside this suite. They take no engine parameter and
// run once.
QUXOR_ENGINE_SUITE(SmdRprDefterTest);
