// A timesheet row's days, wages and premiums: wage units and day counts,
// the extra-payment and extra-deduction slots, the social-security step, the
// employee's four tables and the sums over the other timesheets. Figures are
// worked by hand; the 2025 parameter row is the shipped one.
#include "PrsTestSupport.h"

#include "prs/core/MdlPersonel_Donem.h"
#include "prs/core/MdlPersonel_Puantaj.h"
#include "prs/core/MdlPersonel_Sgk.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/MessageHistory.h"
#include "common/helpers/mdlMainLibrary.h"

namespace {

using namespace MdlPersonel;

class Timesheet : public PrsDbTest
{
protected:
    // An employer year before the 2008 reform, for the old regime.
    Taxpayers taxpayers() const override { return PrsDbTest::taxpayers() + Taxpayers{{4, QStringLiteral("ABC"), 2008}}; }
    void SetUp() override
    {
        PrsDbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // The window is shared state outside the fixture, so each test starts from the whole of
        // March 2025 whatever the one before it left there.
        window(2025, 3, 1, 31);
    }
    // The active month and its window (day of month from, to).
    void window(int y, int m, int from, int to)
    {
        // MinMaxDate() hands out a reference, so these writes reach the functions under test,
        // which read the active month from it and not from their arguments. The dates are stored
        // as whole day serials.
        auto &w = MdlQuxorGenel::MinMaxDate();
        w.month = qint16(m);
        w.minDate = qint32(day(y, m, from));
        w.maxDate = qint32(day(y, m, to));
    }
    ParamRow param2025()
    {
        ParamRow p = puParamRsOpen_ado(day(2025, 3, 1), QStringLiteral("GENEL"));
        // The check is non-fatal because GoogleTest's fatal assertions need a function that
        // returns void. A test that cannot go on without the row has to assert the status itself.
        EXPECT_EQ(p.status, ParamRow::Found) << p.error.toStdString();
        return p;
    }
    // Builds a parameter row without the database. Names and values are parallel lists, so a value
    // belongs to the column at the same index, and the status must be Found for the row to pass as
    // a loaded one.
    static ParamRow paramOf(const QVariantMap &values)
    {
        ParamRow p;
        p.status = ParamRow::Found;
        p.dailyHours = 7.5;
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            p.columns << it.key();
            p.values << it.value();
        }
        return p;
    }
    // An employee with all four rows.
    void employee(const QString &code, const QVariant &born = QVariant(), const QString &name = QStringLiteral("Ali"))
    {
        // The entry date of 1 January 2020 lies before the 2025 windows, so it shortens none of
        // them.
        run(QStringLiteral("INSERT INTO PRS_Isci01 ( Kodu, [Adı], [Soyadı], [Giriş Tarihi] ) VALUES ( ?, ?, 'Kaya', ? )"),
            {code, name, day(2020, 1, 1)});
        run(QStringLiteral("INSERT INTO PRS_Isci02 ( Kodu, [Doğum Tarihi] ) VALUES ( ?, ? )"), {code, born});
        run(QStringLiteral("INSERT INTO PRS_Isci03 ( Kodu ) VALUES ( ? )"), {code});
        run(QStringLiteral("INSERT INTO PRS_Isci04 ( Kodu ) VALUES ( ? )"), {code});
    }
    // Zero means success here. A failure ends this helper but not the test that called it, which
    // then fails at its first use of the view.
    void view() { ASSERT_EQ(mdlQuxorDB::prPrsROquery(year()), 0); }
    // The same day count goes into [SSK Gün] and [Normal Gün]. The timesheet number is a QVariant
    // so that a test can store NULL in it.
    void timesheet(int id, const QString &code, int month, const QVariant &no, int sskGun, int branch = 1, int law = 0)
    {
        run(QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay], [Puantaj No], [SSK Gün], "
                           "[Normal Gün], [Sigorta Kolu], [İndirim Kanunu] ) VALUES ( ?, ?, ?, ?, ?, ?, ?, ? )"),
            {id, code, month, no, sskGun, sskGun, branch, law});
    }
    // A timesheet row of 30 days at a daily wage.
    static Record row(double dailyWage, int days = 30)
    {
        // Wage type 2 is a daily wage, so the unit wage times the days is the base: row(500) earns
        // 15,000. Branch 1 is insured and law 0 means no incentive law. The record is in memory
        // only until a test saves it.
        return {{QStringLiteral("RowID"), 1},           {QStringLiteral("Personel Kodu"), QStringLiteral("P1")},
                {QStringLiteral("Ait Olduğu Ay"), 3},   {QStringLiteral("Puantaj No"), 1},
                {QStringLiteral("Sigorta Kolu"), 1},    {QStringLiteral("İndirim Kanunu"), 0},
                {QStringLiteral("Ücret Tipi"), 2},      {QStringLiteral("Birim Ücret"), dailyWage},
                {QStringLiteral("Normal Gün"), days},   {QStringLiteral("SSK Gün"), days}};
    }
    Record employer() const
    {
        // The name parts make up "ABC LTD" in the message prefix, and the 2 is the work-accident
        // rate in percent that is added to the employer's share.
        return {{QStringLiteral("Adı"), QStringLiteral("ABC")}, {QStringLiteral("Soyadı"), QStringLiteral("LTD")},
                {QStringLiteral("İş Kazaları"), 2}};
    }
    Record employeeRow(const QVariant &born = day(1990, 1, 1)) const
    {
        // The code matches the one in row(), so a timesheet and its employee belong together when
        // a test passes both. The birth date can be replaced, or emptied, for the age check.
        return {{QStringLiteral("Kodu"), QStringLiteral("P1")}, {QStringLiteral("Adı"), QStringLiteral("Ali")},
                {QStringLiteral("Soyadı"), QStringLiteral("Kaya")}, {QStringLiteral("Doğum Tarihi"), born}};
    }
};

TEST_P(Timesheet, WageUnitsAndDayCounts)
{
    // Units.
    EXPECT_NEAR(puUcretTipCevirTutar_dbl(3000, 4, 1, 7.5), 13.3333333, 1e-6);
    // With no daily hours there is nothing to divide by, and the daily wage of 3,000 / 30 = 100
    // comes back instead of an hourly one.
    EXPECT_DOUBLE_EQ(puUcretTipCevirTutar_dbl(3000, 4, 1, 0), 100);
    // Type 3 is a weekly wage and is divided by 7 days: 700 / 7 = 100.
    EXPECT_DOUBLE_EQ(puUcretTipCevirTutar_dbl(700, 3, 2, 7.5), 100);
    // A unit outside the known ones, as source here or as target in the next check, gives 0 and
    // not the unconverted amount.
    EXPECT_DOUBLE_EQ(puUcretTipCevirTutar_dbl(250, 0, 2, 7.5), 0);
    EXPECT_DOUBLE_EQ(puUcretTipCevirTutar_dbl(250, 2, 5, 7.5), 0);
    EXPECT_DOUBLE_EQ(puUcretTipCevirTutar_dbl(250, 2, 2, 7.5), 250);

    // Social-security days from worked days: the window and the floor.
    const struct {
        const char *what;
        int month, from, to;
        // The floor is a monthly amount, so 30,000 makes 1,000 a day. 14.5 days become 15 when the
        // earnings cover 15 × 1,000 = 15,000, and fall to 14 when they are a cent short.
        double days, earnings, floor;
        int expected;
    } cases[] = {
        {"14.5 days, earnings reach half a day more", 3, 1, 31, 14.5, 15000, 30000, 15},
        {"14.5 days, a cent below", 3, 1, 31, 14.5, 14999.99, 30000, 14},
        {"a whole February of 28 days", 2, 1, 28, 28, 0, 30000, 30},
        {"entered on 10 February", 2, 10, 28, 19, 0, 30000, 19},
        {"more than 30", 3, 1, 31, 31, 0, 30000, 30},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the call, since the function takes no dates: 28 days become 30 because they
        // fill the February window, while 19 days from the 10th on stay 19.
        window(2025, c.month, c.from, c.to);
        EXPECT_EQ(puCalisGun2sskGun_int(c.days, c.earnings, c.floor), c.expected);
    }

    // The days of a window: a whole month counts 30 under method 1.
    window(2025, 3, 1, 31);
    EXPECT_EQ(prPencereGunSay_int(day(2025, 3, 1), day(2025, 3, 31), 1), 30);
    // Method 2 keeps the calendar days, and method 1 leaves a part of a month as it is: up to 20
    // March is 20 days.
    EXPECT_EQ(prPencereGunSay_int(day(2025, 3, 1), day(2025, 3, 31), 2), 31);
    EXPECT_EQ(prPencereGunSay_int(day(2025, 3, 1), day(2025, 3, 20), 1), 20);
    window(2025, 2, 1, 28);
    EXPECT_EQ(prPencereGunSay_int(day(2025, 2, 1), day(2025, 2, 28), 1), 30);
    // Normal days: unpaid leave counts the calendar days.
    window(2025, 3, 1, 31);
    const Record e{{QStringLiteral("Kazanç Hesaplama Tipi"), 1}};
    // Four rest days come off the 30 of a whole month, giving 26. With unpaid leave the next check
    // starts from the calendar's 31 instead: 31 − 2 = 29.
    EXPECT_EQ(prNormalGun_int({{QStringLiteral("Hafta Tatil Gün"), 4}}, e, day(2025, 3, 1), day(2025, 3, 31)), 26);
    EXPECT_EQ(prNormalGun_int({{QStringLiteral("Ücretsiz İzin Gün"), 2}}, e, day(2025, 3, 1), day(2025, 3, 31)), 29);

    // The employment window against the active one.
    const Record late{{QStringLiteral("Giriş Tarihi"), day(2025, 3, 10)}, {QStringLiteral("Çıkış Tarihi"), day(2025, 3, 20)}};
    // The name of the date is matched without regard to case. An employee without a leaving date
    // gets the end of the active window, and an unknown name gives 0.
    EXPECT_EQ(prIsciTarih_lng(late, QStringLiteral("DATE1")), qint32(day(2025, 3, 10)));
    EXPECT_EQ(prIsciTarih_lng(late, QStringLiteral("date2")), qint32(day(2025, 3, 20)));
    EXPECT_EQ(prIsciTarih_lng({}, QStringLiteral("date2")), qint32(day(2025, 3, 31)));
    EXPECT_EQ(prIsciTarih_lng(late, QStringLiteral("date3")), 0);

    // Multipliers: the employee's, else the parameter's.
    const ParamRow p = paramOf({{QStringLiteral("Genel Tatil Çarpanı"), 2}});
    // A 0 on the employee counts as not set and falls through to the parameter's 2. When neither
    // has a multiplier the result is 0, so those hours would earn nothing.
    EXPECT_DOUBLE_EQ(prMesaiCarpan_dbl(3, {{QStringLiteral("Genel Tatil Çarpanı"), 0}}, p), 2);
    EXPECT_DOUBLE_EQ(prMesaiCarpan_dbl(3, {{QStringLiteral("Genel Tatil Çarpanı"), 2.5}}, p), 2.5);
    EXPECT_DOUBLE_EQ(prMesaiCarpan_dbl(1, {}, p), 0);

    // Weekly rest days by the employer's weekdays (Saturday 7, Sunday 1).
    run(QStringLiteral("UPDATE PRS_Firma SET [Haftasonu Tatil Günleri] = '17'"));
    // The stored text is read digit by digit, so '17' means two weekdays. March 2025 begins on a
    // Saturday and has five Saturdays and five Sundays, hence 10.
    const Count rest = puHftTatilGunCount_int(day(2025, 3, 1), day(2025, 3, 31), year());
    ASSERT_TRUE(rest.ok) << rest.error.toStdString();
    EXPECT_EQ(rest.value, 10);

    // The shipped occupation list by the number a card stores (0110.01).
    for (const auto &[code, n] : {std::pair<qint64, qint64>{11001, 1}, {110, 0}}) {
        // The code is stored as a number, so 0110.01 loses its leading zero and its point. The
        // group number 110 alone is no occupation and counts 0.
        const Count c = prPuanMeslekKodCheck_int(code);
        ASSERT_TRUE(c.ok) << c.error.toStdString();
        EXPECT_EQ(c.value, n) << code;
    }

    // The earnings that round the days: wage, overtime at the multipliers,
    // the meal in full, the family part above 10 % of the daily floor.
    employee(QStringLiteral("P9"));
    view();
    KazancGirdi in;
    in.unitWage = 500;
    // The half day is rounded up before the wage is worked out: the expected sum holds 500 × 30,
    // not 500 × 29.5.
    in.paidDays = 29.5;
    // The first hours slot is paid at 1.5 here: 500 / 7.5 = 66.67 an hour, times 1.5, times 3
    // hours, is 300.
    in.hours[0] = 3;
    in.monthlyMeal = 1000;
    // The exempt part is 10 % of the 26,005.50 floor, 2,600.55, so 399.45 of the 3,000 enters the
    // earnings.
    in.family = 3000;
    const ParamRow p25 = param2025();
    const Amount k = puMtrhEtklynKzncSsk_dbl(in, p25, year(), QStringLiteral("P9"));
    ASSERT_TRUE(k.ok) << k.error.toStdString();
    // 500 × 30 + 500 ÷ 7.5 × 1.5 × 3 + 1,000 + (3,000 − 2,600.55).
    EXPECT_DOUBLE_EQ(k.value, 16699.45);

    EXPECT_TRUE(puYil2022Sonrasi_bln());
    // The argument may be a year number, a QDate or a day serial. The qint16 is explicit because
    // the type of the variant is what tells a year from a serial.
    EXPECT_FALSE(puYil2022Sonrasi_bln(QVariant::fromValue<qint16>(2021)));
    EXPECT_FALSE(puYil2022Sonrasi_bln(QDate(2021, 12, 31)));
    EXPECT_TRUE(puYil2022Sonrasi_bln(day(2022, 1, 1)));
}

// The employee's other timesheets of the month: a row without a number is
// timesheet 1; a second timesheet sees the first's days, and its change.
TEST_P(Timesheet, SumsOverTheOtherTimesheets)
{
    // No timesheets at all is a valid sum of 0, not an error.
    const Count none = puPuanGunTplm_int(year(), QStringLiteral("SSK Gün"), QStringLiteral("P1"), 3, 1);
    ASSERT_TRUE(none.ok) << none.error.toStdString();
    EXPECT_EQ(none.value, 0);
    // A typed null: the number is stored as NULL, and the cases below expect this row to be left
    // out when timesheet 1 asks.
    timesheet(1, QStringLiteral("P1"), 3, QVariant(QMetaType(QMetaType::Int)), 12);
    timesheet(2, QStringLiteral("P1"), 3, 2, 5, 2);
    timesheet(3, QStringLiteral("P2"), 3, 1, 30);
    timesheet(4, QStringLiteral("P1"), 4, 1, 30);
    const struct {
        // The asking timesheet's own row is left out: number 1 sees 5 days, number 2 sees 12, and
        // number 3, which has no row yet, sees 12 + 5 = 17. Branch 0 and law −1 switch their
        // filters off; law needs −1 because 0 is a real value, no law. P2's row and the April row
        // never enter.
        int puanNo, branch, law;
        qint64 expected;
    } cases[] = {{1, 0, -1, 5}, {2, 0, -1, 12}, {3, 0, -1, 17}, {3, 1, -1, 12}, {3, 2, -1, 5}, {3, 0, 5, 0}};
    for (const auto &c : cases) {
        const Count n = puPuanGunTplm_int(year(), QStringLiteral("[SSK Gün]"), QStringLiteral("P1"), 3, c.puanNo, c.branch, c.law);
        ASSERT_TRUE(n.ok) << n.error.toStdString();
        EXPECT_EQ(n.value, c.expected) << c.puanNo << "/" << c.branch << "/" << c.law;
    }
    // Changed behind the function's back, to show that the sum is read from the table on each
    // call.
    run(QStringLiteral("UPDATE PRS_Puantaj SET [SSK Gün] = 20 WHERE RowID = 1"));
    EXPECT_EQ(puPuanGunTplm_int(year(), QStringLiteral("SSK Gün"), QStringLiteral("P1"), 3, 2).value, 20);
    // A column name that is no column never reaches the statement.
    const Count bad = puPuanGunTplm_int(year(), QStringLiteral("SSK Gün] ) FROM PRS_Firma --"), QStringLiteral("P1"), 3, 2);
    // The name goes into the statement as text and cannot be bound as a value, so an unknown
    // column has to be refused with an error.
    EXPECT_FALSE(bad.ok);
    EXPECT_FALSE(bad.error.isEmpty());
}

TEST_P(Timesheet, TheRowIsSavedAndReadBackWithItsOwnColumnsOnly)
{
    Record r = row(500);
    r.insert(QStringLiteral("SSK Matrahı"), 15000.25);
    r.insert(QStringLiteral("ara değer"), 7);  // a scratch field: no column
    QString err;
    ASSERT_TRUE(puPuantajKaydet(year(), r, &err)) << err.toStdString();
    // Saving the same RowID again must update the row, not add a second one; the count of 1 below
    // proves it. The base saved the first time has to survive the second save.
    r.insert(QStringLiteral("Birim Ücret"), 510.0);
    ASSERT_TRUE(puPuantajKaydet(year(), r, &err)) << err.toStdString();
    Record back;
    ASSERT_TRUE(puPuantajOku(year(), 1, &back, &err)) << err.toStdString();
    EXPECT_DOUBLE_EQ(dbl(back, QStringLiteral("Birim Ücret")), 510);
    EXPECT_DOUBLE_EQ(dbl(back, QStringLiteral("SSK Matrahı")), 15000.25);
    EXPECT_EQ(num(back, QStringLiteral("SSK Gün")), 30);
    EXPECT_FALSE(back.contains(QStringLiteral("ara değer")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PRS_Puantaj")), 1);
    // A missing row is a failure with a message, unlike the sums, where no rows give 0.
    EXPECT_FALSE(puPuantajOku(year(), 99, &back, &err));
    EXPECT_FALSE(err.isEmpty());
}

TEST_P(Timesheet, EmployeeTablesTheViewAndTheDelete)
{
    employee(QStringLiteral("P1"));
    employee(QStringLiteral("P2"));
    // P3 has rows in three of the four employee tables, which is enough to show that the view
    // joins on all four.
    run(QStringLiteral("INSERT INTO PRS_Isci01 ( Kodu, [Adı] ) VALUES ( 'P3', 'Eksik' )"));
    run(QStringLiteral("INSERT INTO PRS_Isci02 ( Kodu ) VALUES ( 'P3' )"));
    run(QStringLiteral("INSERT INTO PRS_Isci04 ( Kodu ) VALUES ( 'P3' )"));
    view();
    // Without its PRS_Isci03 row an employee is no card.
    EXPECT_EQ(rows(QStringLiteral("SELECT Kodu FROM QUERY_Isci ORDER BY Kodu")), QStringLiteral("P1;P2"));

    // Children: only kind 1 with the allowance flag, at most two.
    for (int i = 1; i <= 5; ++i)
        run(QStringLiteral("INSERT INTO PRS_Personel_Aile ( RowID, PrsKodu, [YakınTip], [Çocuk Yardımı] ) VALUES ( ?, 'P1', ?, ? )"),
            {i, i <= 3 ? 1 : 2, true});
    // Rows 1 to 3 are of kind 1 and rows 4 and 5 of kind 2, all with the flag. Three children
    // qualify, and the limit makes it 2.
    Count kids = puCocukSayisi(year(), QStringLiteral("P1"));
    ASSERT_TRUE(kids.ok);
    EXPECT_EQ(kids.value, 2);
    // With two children's flags gone, row 3 is the one left. Had kind 2 counted, the answer would
    // still be 2.
    run(QStringLiteral("UPDATE PRS_Personel_Aile SET [Çocuk Yardımı] = False WHERE RowID IN ( 1, 2 )"));
    EXPECT_EQ(puCocukSayisi(year(), QStringLiteral("P1")).value, 1) << "a spouse or parent with the flag never counts";

    timesheet(1, QStringLiteral("P1"), 3, 1, 30);
    timesheet(2, QStringLiteral("P2"), 3, 1, 30);
    run(QStringLiteral("INSERT INTO PRS_PuanDef ( Kodu, Ay, fld_00_puanNoæ ) VALUES ( 'P1', 1, 1 )"));
    const QString others = QStringLiteral(
        "SELECT ( SELECT COUNT(*) FROM PRS_Isci01 WHERE Kodu = 'P2' ) + ( SELECT COUNT(*) FROM PRS_Isci02 WHERE Kodu = 'P2' ) "
        "+ ( SELECT COUNT(*) FROM PRS_Puantaj WHERE [Personel Kodu] = 'P2' )");
    QString mine = QStringLiteral(
        "SELECT ( SELECT COUNT(*) FROM PRS_Isci01 WHERE Kodu = 'P1' ) + ( SELECT COUNT(*) FROM PRS_Isci02 WHERE Kodu = 'P1' ) "
        "+ ( SELECT COUNT(*) FROM PRS_Isci03 WHERE Kodu = 'P1' ) + ( SELECT COUNT(*) FROM PRS_Isci04 WHERE Kodu = 'P1' ) "
        "+ ( SELECT COUNT(*) FROM PRS_Personel_Aile WHERE PrsKodu = 'P1' ) "
        "+ ( SELECT COUNT(*) FROM PRS_Puantaj WHERE [Personel Kodu] = 'P1' ) "
        "+ ( SELECT COUNT(*) FROM PRS_PuanDef WHERE Kodu = 'P1' )");
    // One row in each of the four employee tables, five relatives, one timesheet and one
    // PRS_PuanDef row: 4 + 5 + 1 + 1 = 11.
    ASSERT_EQ(count(mine), 11);

    // A statement that fails (the last table gone) deletes nothing.
    const auto rename = [this](const char *from, const char *to) {
        QString err;
        ASSERT_TRUE(ServiceDb::execEngine(year(), QStringLiteral("ALTER TABLE \"%1\" RENAME TO \"%2\"")
                                                      .arg(QString::fromLatin1(from), QString::fromLatin1(to)),
                                          {}, &err))
            << err.toStdString();
        // The rename went straight to the engine, so the connection has to be told that its tables
        // changed before further statements use them.
        year()->schemaChanged();
    };
    rename("PRS_PuanDef", "PRS_PuanDef_x");
    QString err;
    EXPECT_FALSE(puPersonelSil(year(), QStringLiteral("P1"), &err));
    // The error has to name the table that stopped the delete. All 11 rows must still be there, so
    // the deletes belong to one unit of work.
    EXPECT_TRUE(err.contains(QStringLiteral("PRS_PuanDef"))) << err.toStdString();
    EXPECT_EQ(count(mine.replace(QStringLiteral("FROM PRS_PuanDef "), QStringLiteral("FROM PRS_PuanDef_x "))), 11);
    rename("PRS_PuanDef_x", "PRS_PuanDef");
    // QString::replace changed the text in place for the check above, so it has to be turned back
    // once the table has its old name again.
    mine.replace(QStringLiteral("FROM PRS_PuanDef_x "), QStringLiteral("FROM PRS_PuanDef "));
    ASSERT_TRUE(puPersonelSil(year(), QStringLiteral("P1"), &err)) << err.toStdString();
    EXPECT_EQ(count(mine), 0);
    // P2's two employee rows and one timesheet are untouched, so the delete is limited to the code
    // it was given.
    EXPECT_EQ(count(others), 3);
}

// The kind list and sums of the extra slots; the deductions against the net.
TEST_P(Timesheet, ExtraPaymentsAndDeductions)
{
    // The fifteen slots of each come with the year file, none in use.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PRS_EkOdeme")), 15);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PRS_EkKesinti")), 15);
    Text list = prEkOdemeListe_str(year());
    ASSERT_TRUE(list.ok) << list.error.toStdString();
    // The tags stay even when no slot is in use, because the sums look for a kind's slots between
    // its own tags.
    EXPECT_EQ(list.value, QStringLiteral("<SSK></SSK><GV></GV><DV></DV><HICBIRI></HICBIRI>"));
    Record r{{QStringLiteral("EkOdeme_01"), 100}, {QStringLiteral("EkOdeme_02"), 250}, {QStringLiteral("EkOdeme_04"), 40}};
    for (int k : {1, 2, 4, 8, 15})
        EXPECT_DOUBLE_EQ(puEkOdemeTplm_dbl(k, list.value, r), 0);

    // Slots 1 and 2 in use: 2 in the social-security and income-tax bases,
    // 1 in the income-tax base, 4 in none.
    run(QStringLiteral("UPDATE PRS_EkOdeme SET [Uygula] = False, [SSK Matrah] = False, [GV Matrah] = False, [DV Matrah] = False"));
    run(QStringLiteral("UPDATE PRS_EkOdeme SET [Uygula] = True, [GV Matrah] = True WHERE RowId = 1"));
    run(QStringLiteral("UPDATE PRS_EkOdeme SET [Uygula] = True, [SSK Matrah] = True, [GV Matrah] = True WHERE RowId = 2"));
    run(QStringLiteral("UPDATE PRS_EkOdeme SET [Uygula] = True WHERE RowId = 4"));
    list = prEkOdemeListe_str(year());
    ASSERT_TRUE(list.ok);
    EXPECT_EQ(list.value, QStringLiteral("<SSK>02</SSK><GV>01|02</GV><DV></DV><HICBIRI>04</HICBIRI>"));
    const struct {
        // The kinds are bits: 1 social security, 2 income tax, 4 the [DV Matrah] flag, 8 none of
        // these. A slot in several chosen kinds is added once: kinds 3 finds slot 2 under both
        // tags and still gives 100 + 250 = 350. Kinds 9 is 250 + 40 = 290.
        int kinds;
        double sum;
    } sums[] = {{1, 250}, {2, 350}, {3, 350}, {4, 0}, {8, 40}, {9, 290}, {15, 390}};
    for (const auto &c : sums)
        EXPECT_DOUBLE_EQ(puEkOdemeTplm_dbl(c.kinds, list.value, r), c.sum) << c.kinds;
    // A grid row handed in as values.
    EXPECT_DOUBLE_EQ(puEkOdemeTplm_dbl(1, list.value, [](const QString &c) {
                         // Columns other than slot 2 come back as an empty variant, which must add
                         // nothing. The total is rounded to two decimals, 12.345 to 12.35.
                         return c == QLatin1String("EkOdeme_02") ? QVariant(12.345) : QVariant();
                     }),
                     12.35);
    EXPECT_DOUBLE_EQ(puEkOdemeTplm_dbl(1, QStringLiteral("<GV>02</GV>"), r), 0) << "a kind without its tags adds nothing";

    // Deductions 1 (300) and 2 (400) in use, 3 (50) not.
    run(QStringLiteral("UPDATE PRS_EkKesinti SET [Uygula] = True, [SSK Matrah] = True WHERE RowId IN ( 1, 2 )"));
    const struct {
        // Slots are taken in order while there is net pay left. From 500, slot 1 takes 300 and
        // slot 2 is cut from 400 to the remaining 200. At 0 or below both become 0 and a net of
        // −20 stays as it is. Slot 3 is not in use, so its 50 is neither taken nor cleared.
        double net, k1, k2, k3, netAfter;
    } nets[] = {{500, 300, 200, 50, 0}, {1000, 300, 400, 50, 300}, {0, 0, 0, 50, 0}, {-20, 0, 0, 50, -20}};
    for (const auto &c : nets) {
        Record d{{QStringLiteral("Net Ücret"), c.net}, {QStringLiteral("EkKesinti_01"), 300},
                 {QStringLiteral("EkKesinti_02"), 400}, {QStringLiteral("EkKesinti_03"), 50}};
        QString err;
        ASSERT_TRUE(prEkKesintiTanim(d, year(), &err)) << err.toStdString();
        EXPECT_DOUBLE_EQ(dbl(d, QStringLiteral("EkKesinti_01")), c.k1) << c.net;
        EXPECT_DOUBLE_EQ(dbl(d, QStringLiteral("EkKesinti_02")), c.k2) << c.net;
        EXPECT_DOUBLE_EQ(dbl(d, QStringLiteral("EkKesinti_03")), c.k3) << c.net;
        EXPECT_DOUBLE_EQ(dbl(d, QStringLiteral("Net Ücret")), c.netAfter) << c.net;
    }

    // A gap in the definitions: each slot is its RowId, for the sums and the
    // grid alike (slot 3's amount never enters as slot 2's).
    run(QStringLiteral("DELETE FROM PRS_EkKesinti WHERE RowId = 2"));
    run(QStringLiteral("UPDATE PRS_EkKesinti SET [Uygula] = True, [SSK Matrah] = True, [Adı] = 'Avans' WHERE RowId = 3"));
    const Record d{{QStringLiteral("EkKesinti_01"), 300}, {QStringLiteral("EkKesinti_02"), 400},
                   {QStringLiteral("EkKesinti_03"), 50}};
    const Amount ssk = prEkKesintiTplm_dbl(EkSsk, d, year());
    ASSERT_TRUE(ssk.ok) << ssk.error.toStdString();
    // 300 + 50: the record still carries 400 for slot 2, but a slot without a definition row adds
    // nothing.
    EXPECT_DOUBLE_EQ(ssk.value, 350);
    // Unlike the payments' sum, this one takes a single kind, so 3 is not read as 1 and 2
    // together.
    EXPECT_DOUBLE_EQ(prEkKesintiTplm_dbl(3, d, year()).value, 0) << "only kinds 1, 2 and 4";

    struct Grid : EkKolonlar {
        QStringList cols;
        QMap<QString, bool> shown;
        QMap<QString, QString> captions;
        QStringList keys() const override { return cols; }
        void setVisible(const QString &k, bool on) override { shown[k] = on; }
        void setCaption(const QString &k, const QString &c) override { captions[k] = c; }
    };
    Grid g;
    g.cols = {QStringLiteral("EkKesinti_01"), QStringLiteral("EkKesinti_02"), QStringLiteral("EkKesinti_03"),
              QStringLiteral("Net Ücret"), QStringLiteral("EkKesinti-Tag1")};
    QString err;
    ASSERT_TRUE(puEklerOkProcess(g, year(), QStringLiteral("Kesinti"), &err)) << err.toStdString();
    EXPECT_TRUE(g.shown.value(QStringLiteral("EkKesinti_01")));
    EXPECT_FALSE(g.shown.value(QStringLiteral("EkKesinti_02")));
    EXPECT_TRUE(g.shown.value(QStringLiteral("EkKesinti_03")));
    EXPECT_EQ(g.captions.value(QStringLiteral("EkKesinti_03")), QStringLiteral("Avans"));
    // The group column follows its slots: it is shown because at least one deduction slot is.
    EXPECT_TRUE(g.shown.value(QStringLiteral("EkKesinti-Tag1")));
    EXPECT_FALSE(g.shown.contains(QStringLiteral("Net Ücret")));
    // A grid without the group columns: only the slot columns change; no
    // payment slot shown leaves the payments' group hidden.
    Grid p;
    p.cols = {QStringLiteral("EkOdeme_03"), QStringLiteral("EkOdeme-Tag2")};
    // The word for the kind is accepted in lower case with the Turkish letter here and as "Odeme"
    // below, while an unknown word is refused.
    ASSERT_TRUE(puEklerOkProcess(p, year(), QStringLiteral("ödeme"), &err));
    // The default of true makes the check fail if the column was never touched; it has to be
    // hidden outright.
    EXPECT_FALSE(p.shown.value(QStringLiteral("EkOdeme_03"), true));
    EXPECT_FALSE(p.shown.value(QStringLiteral("EkOdeme-Tag2"), true));
    Grid q;
    q.cols = {QStringLiteral("EkOdeme_02")};
    ASSERT_TRUE(puEklerOkProcess(q, year(), QStringLiteral("Odeme"), &err));
    EXPECT_EQ(q.shown.size(), 1);
    EXPECT_FALSE(puEklerOkProcess(q, year(), QStringLiteral("x"), &err));
}

// The social-security step on the shipped 2025 first-half row: floor
// 26,005.50, ceiling 195,041.40, rates 14 and 18.5 (plus the employer's
// work-accident 2), unemployment 1 and 2.
TEST_P(Timesheet, PremiumsOfARow)
{
    const ParamRow p = param2025();
    ASSERT_EQ(p.status, ParamRow::Found);
    employee(QStringLiteral("P1"), day(1990, 1, 1));
    const double start = day(2025, 3, 1), end = day(2025, 3, 31);
    quxor::MessageHistoryList h;

    struct Case {
        const char *what;
        // Each case changes a fresh row(500) through this function, so the cases do not depend on
        // one another.
        std::function<void(Record &)> setUp;
        double A;  // SSK Yalın Ücret is B before the extras
        // The employee pays on the real earnings: 14 % of 15,000 = 2,100 and 1 % = 150. The
        // employer's share is the total rate on the floor less that: 26,005.50 × 34.5 % − 2,100 =
        // 6,871.90, and 26,005.50 × 3 % − 150 = 630.17. An employer rate applied by itself would
        // miss the difference up to the floor.
        double matrah, ikramiye, isci, isveren, issizIsci, issizIsveren;
    };
    // L = 26,005.50; employee 14 %, employer 14 + 18.5 + 2 = 34.5 % less the employee's.
    const Case cases[] = {
        {"daily 500: the employer side raised to the floor", [](Record &) {}, 26005.5, 26005.5, 0, 2100, 6871.90, 150, 630.17},
        {"above the ceiling: every base is the ceiling", [](Record &r) { r[QStringLiteral("Birim Ücret")] = 8000.0; },
         195041.4, 195041.4, 0, 27305.80, 39983.48, 1950.41, 3900.83},
        {"family allowance 3,000: 399.45 enters the extras",
         [](Record &r) {
             // The wage of 30,000 is already above the floor, so the 399.45 is visible in the base
             // instead of being swallowed by the raise to the floor.
             r[QStringLiteral("Birim Ücret")] = 1000.0;
             r[QStringLiteral("Aile (Eş) Yardımı")] = 3000.0;
         },
         30000, 30399.45, 399.45, 4255.92, 6231.89, 303.99, 607.99},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Record r = row(500);
        c.setUp(r);
        const SgkAdim s = prRsIsleSgk_bln(r, p, employeeRow(), employer(), start, end, year(), &h);
        ASSERT_EQ(s.status, SgkAdim::Written) << s.error.toStdString();
        EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("SSK Yalın Ücret")), c.A);
        EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("SSK Matrahı")), c.matrah);
        EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("SSK Prim İkramiye")), c.ikramiye);
        EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("SSK İşçi Payı")), c.isci);
        EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("SSK İşveren Payı")), c.isveren);
        EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("İşsizlik İşçi Payı")), c.issizIsci);
        EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("İşsizlik İşveren Payı")), c.issizIsveren);
        EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("SSK Matrahı İş Kaza")), c.matrah);
        // The daily base is taken from the final base, after floor and ceiling: 26,005.50 / 30 =
        // 866.85 in the first case, not the wage of 500.
        EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("SSK Birim")), mdlMainLibrary::gf_dbl_round(c.matrah / 30, 2));
    }
    // The history is shared by the three cases, so an empty list shows that none of them left a
    // message.
    EXPECT_TRUE(h.texts.isEmpty()) << h.texts.join(u'|').toStdString();

    // Three children: only two child exemptions of 2 % of L (520.11 each).
    for (int i = 1; i <= 3; ++i)
        run(QStringLiteral("INSERT INTO PRS_Personel_Aile ( RowID, PrsKodu, [YakınTip], [Çocuk Yardımı] ) VALUES ( ?, 'P1', 1, True )"),
            {i});
    Record kids = row(1000);
    kids[QStringLiteral("Çocuk Yardımı")] = 1500.0;
    // The allowance less two exemptions is what enters the extras: 1,500 − 2 × 520.11 = 459.78. A
    // third exemption would leave 0, since 3 × 520.11 is more than the allowance.
    ASSERT_EQ(prRsIsleSgk_bln(kids, p, employeeRow(), employer(), start, end, year(), &h).status, SgkAdim::Written);
    EXPECT_DOUBLE_EQ(dbl(kids, QStringLiteral("SSK Prim İkramiye")), 459.78);

    // The pension contribution: 3 % of 26,005.50 is 780.165, whole lira 780;
    // at 45 or past (a missing birth date too) a warning follows.
    const struct {
        const char *what;
        // The age is taken at the end of the period: born on 31 March 1980, the employee turns 45
        // on 31 March 2025 itself and is already warned about.
        QVariant born;
        bool warned;
    } bes[] = {{"born 1990", day(1990, 1, 1), false}, {"45 on the last day", day(1980, 3, 31), true},
               {"no birth date", QVariant(), true}};
    for (const auto &c : bes) {
        SCOPED_TRACE(c.what);
        quxor::MessageHistoryList warn;
        Record r = row(500);
        r[QStringLiteral("BES Oran")] = 3;
        ASSERT_EQ(prRsIsleSgk_bln(r, p, employeeRow(c.born), employer(), start, end, year(), &warn).status,
                  SgkAdim::Written);
        // The warning does not hold the contribution back: it is the same 780 in all three cases.
        EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("BES Tutar")), 780);
        EXPECT_EQ(warn.texts.size(), c.warned ? 1 : 0);
        if (c.warned) {
            EXPECT_EQ(warn.texts.first(), puSgkMesajOnEki(employer(), employeeRow()) + QStringLiteral("45 yaşından büyük."));
        }
    }
    // Without a history, mode 0 shows it in the box.
    qx::ScriptedMessages box;
    Record r = row(500);
    r[QStringLiteral("BES Oran")] = 3;
    ASSERT_EQ(prRsIsleSgk_bln(r, p, employeeRow(QVariant()), employer(), start, end, year()).status, SgkAdim::Written);
    ASSERT_EQ(box.shown().size(), 1);
    // The text is compared by its end because the prefix with the employer's and employee's names
    // comes before it.
    EXPECT_TRUE(box.shown().first().text.endsWith(QStringLiteral("  45 yaşından büyük.")));
}

TEST_P(Timesheet, RowsTheStepRefusesOrLeavesUninsured)
{
    const ParamRow p = param2025();
    const double start = day(2025, 3, 1), end = day(2025, 3, 31);
    quxor::MessageHistoryList h;
    // Not insured: every result 0 and True, negative days or not.
    Record r = row(500, -3);
    r[QStringLiteral("Sigorta Kolu")] = 0;
    // A value left from an earlier calculation. An uninsured row has to be overwritten with 0, not
    // just skipped, or the old base would stay.
    r[QStringLiteral("SSK Matrahı")] = 99.0;
    ASSERT_EQ(prRsIsleSgk_bln(r, p, employeeRow(), employer(), start, end, year(), &h).status, SgkAdim::Written);
    for (const char *f : {"SSK Matrahı", "SSK İşçi Payı", "SSK İşveren Payı", "İşsizlik İşçi Payı", "BES Tutar", "Eksik Gün"})
        EXPECT_DOUBLE_EQ(dbl(r, QString::fromUtf8(f)), 0) << f;
    // Negative normal days: refused, said with the prefix fitted to 25.
    Record neg = row(500);
    neg[QStringLiteral("Normal Gün")] = -1;
    const Record longName{{QStringLiteral("Adı"), QStringLiteral("Abdurrahmangazi Süleyman")},
                          {QStringLiteral("Soyadı"), QStringLiteral("Karamanoğulları")}};
    // Refused is kept apart from Failed: here the row's own values are wrong, while Failed in the
    // later test means that a rate or limit is lacking.
    ASSERT_EQ(prRsIsleSgk_bln(neg, p, longName, employer(), start, end, year(), &h).status, SgkAdim::Refused);
    ASSERT_EQ(h.texts.size(), 1);
    // A name longer than its 25 places is cut to 22 characters and three dots, and a shorter one
    // such as ABC LTD is filled up with blanks, so the messages line up in a list.
    EXPECT_EQ(h.texts.first(), QStringLiteral("Puantaj işlemleri    ABC LTD                   Abdurrahmangazi Süleym... "
                                              "Puantaj değerleri hatalı"));
    // No social-security days: the normal days go to 0.
    Record zero = row(500, 0);
    // Twelve worked days against none insured: the step corrects the row itself and still reports
    // it as written.
    zero[QStringLiteral("Normal Gün")] = 12;
    ASSERT_EQ(prRsIsleSgk_bln(zero, p, employeeRow(), employer(), start, end, year(), &h).status, SgkAdim::Written);
    EXPECT_EQ(num(zero, QStringLiteral("Normal Gün")), 0);
}

// Before October 2008 the paid-leave and annual-leave pay leave the
// work-accident base and premium, except on branch 2; the regime's own
// premium types give the rates.
TEST_P(Timesheet, BeforeTheReformLeavePayLeavesTheWorkAccidentBase)
{
    EngineFixture::choose(4, QStringLiteral("ABC"), 2008);
    // The window has to follow the switch to the 2008 employer, because SetUp left it on March
    // 2025.
    window(2008, 9, 1, 30);
    // The RowID of 99 ties this row to the rate rows inserted below by their ParamDetayID. The
    // base of 1,500 lies between 600 and 3,900, so neither limit takes part in the figures.
    ParamRow p = paramOf({{QStringLiteral("RowID"), 99}, {QStringLiteral("SSK Taban"), 600.0}, {QStringLiteral("SSK Tavan"), 3900.0}});
    p.code = QStringLiteral("ESKİ");
    for (int branch : {1, 2}) {
        // Both branches get the same rates, so a different employer share can come only from the
        // rule about leave pay. Premium type 3 carries 14 and 19.5.
        run(mdlQuxorDB::puCn_ado(9),
            QStringLiteral("INSERT INTO PRS_ParametreDetayIsci ( ParamDetayID, PuanNo, SigortaKolTip, SigortaPrimTip, [Oranİşçi], "
                           "[Oranİşveren] ) VALUES ( 99, 1, ?, 3, 14, 19.5 )"),
            {branch});
        // Type 4 is the unemployment premium of this regime; the 2025 rows keep theirs under type
        // 2.
        run(mdlQuxorDB::puCn_ado(9),
            QStringLiteral("INSERT INTO PRS_ParametreDetayIsci ( ParamDetayID, PuanNo, SigortaKolTip, SigortaPrimTip, [Oranİşçi], "
                           "[Oranİşveren] ) VALUES ( 99, 1, ?, 4, 1, 2 )"),
            {branch});
    }
    // 30 days at 50: base 1,500; 35.5 % (with the work-accident 2) less the
    // employee's 210 is 322.50; leave pay 300 takes 6 of it on branch 1.
    const struct {
        int branch;
        double isveren, isKaza;
    } cases[] = {{1, 316.50, 1200}, {2, 322.50, 1500}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.branch);
        Record r = row(50);
        r[QStringLiteral("Sigorta Kolu")] = c.branch;
        r[QStringLiteral("Ücretli İzin Hakediş")] = 100.0;
        r[QStringLiteral("Yıllık İzin Hakediş")] = 200.0;
        const SgkAdim s = prRsIsleSgk_bln(r, p, employeeRow(), employer(), day(2008, 9, 1), day(2008, 9, 30), year());
        ASSERT_EQ(s.status, SgkAdim::Written) << s.error.toStdString();
        // The leave pay does not raise this base, which stays 30 × 50. It matters for the
        // work-accident figures alone.
        EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("SSK Matrahı")), 1500);
        EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("SSK İşçi Payı")), 210);
        EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("SSK İşveren Payı")), c.isveren);
        EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("SSK Matrahı İş Kaza")), c.isKaza);
        // Unemployment is worked on the full 1,500 for both branches: 1 % is 15, and 3 % less
        // those 15 is 30.
        EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("İşsizlik İşçi Payı")), 15);
        EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("İşsizlik İşveren Payı")), 30);
    }
}

// A rate, floor or ceiling the parameters lack stops the step; nothing
// counts as 0.
TEST_P(Timesheet, AMissingRateOrCeilingStopsTheStep)
{
    const ParamRow p = param2025();
    const double start = day(2025, 3, 1), end = day(2025, 3, 31);
    const struct {
        const char *what;
        // The function gets the row, the parameters and the employer, so each case can take away
        // one thing while the rest stays complete.
        std::function<void(Record &, ParamRow &, Record &)> change;
        const char *said;
    } cases[] = {
        {"no rates for the branch", [](Record &r, ParamRow &, Record &) { r[QStringLiteral("Sigorta Kolu")] = 4; },
         "4 sigorta kolu (1. puantaj) için SGK prim oranı tanımlı değil"},
        {"no ceiling",
         [](Record &, ParamRow &q, Record &) {
             // The column stays in the list with an empty value, which is the case of a parameter
             // row that was saved without its ceiling. The name is compared without regard to
             // case.
             for (int i = 0; i < q.columns.size(); ++i)
                 if (q.columns.at(i).compare(QStringLiteral("SSK Tavan"), Qt::CaseInsensitive) == 0)
                     q.values[i] = QVariant();
         },
         "SSK Tavan tutarı tanımlı değil"},
        {"no work-accident rate", [](Record &, ParamRow &, Record &e) { e[QStringLiteral("İş Kazaları")] = QVariant(); },
         "iş kazası prim oranı"},
        // Last: it changes the shipped rows.
        {"an empty rate",
         [this](Record &, ParamRow &, Record &) {
             run(mdlQuxorDB::puCn_ado(9), QStringLiteral("UPDATE PRS_ParametreDetayIsci SET [Oranİşveren] = NULL WHERE SigortaPrimTip = 2"));
         },
         "işsizlik sigortası prim oranı tanımlı değil"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Record r = row(500);
        // Copies of the parameters and the employer, so that what one case removes is there again
        // for the next.
        ParamRow q = p;
        Record e = employer();
        c.change(r, q, e);
        quxor::MessageHistoryList h;
        const SgkAdim s = prRsIsleSgk_bln(r, q, employeeRow(), e, start, end, year(), &h);
        EXPECT_EQ(s.status, SgkAdim::Failed);
        // The error names the missing figure, since the user has to know which parameter to fill
        // in. The same text ends the one message in the history.
        EXPECT_TRUE(s.error.contains(QString::fromUtf8(c.said))) << s.error.toStdString();
        ASSERT_EQ(h.texts.size(), 1);
        EXPECT_TRUE(h.texts.first().endsWith(s.error));
        // A stopped step must leave no premium on the row, which could otherwise be saved as if it
        // had been worked out.
        EXPECT_DOUBLE_EQ(dbl(r, QStringLiteral("SSK İşçi Payı")), 0);
    }
}

// Missing days: the window's days less the row's and the other timesheets'.
TEST_P(Timesheet, MissingDays)
{
    const struct {
        const char *what;
        int month, from, to, sskGun;
        // A whole March with 20 days lacks 31 − 20 = 11, so the count runs on calendar days. When
        // the days match exactly, 20 of 20, the reason is cleared. February gives 28 − 30, which
        // is held at 0, and there the reason stays.
        qint64 eksik, reason;
    } cases[] = {
        {"a 28-day February with 30 days", 2, 1, 28, 30, 0, 5},
        {"left on the 20th with 20 days", 3, 1, 20, 20, 0, 0},
        {"20 days of a whole March", 3, 1, 31, 20, 11, 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        window(2025, c.month, c.from, c.to);
        Record r = row(500, c.sskGun);
        // Each row starts with a reason, so that a cleared one can be told from one that was never
        // set.
        r[QStringLiteral("Eksik Gün Nedeni")] = 5;
        QString err;
        ASSERT_TRUE(prEksikGunHesapla(r, employeeRow(), day(2025, c.month, c.from), day(2025, c.month, c.to), year(), &err))
            << err.toStdString();
        EXPECT_EQ(num(r, QStringLiteral("Eksik Gün")), c.eksik);
        EXPECT_EQ(num(r, QStringLiteral("Eksik Gün Nedeni")), c.reason);
    }
    // A second timesheet of the same branch and law: the first's days count,
    // and the employee's rows of the branch lose their missing days, inside
    // the caller's unit of work (taken back with it).
    window(2025, 3, 1, 31);
    timesheet(7, QStringLiteral("P1"), 3, 2, 10);
    run(QStringLiteral("UPDATE PRS_Puantaj SET [Eksik Gün] = 21 WHERE RowID = 7"));
    // 31 days less this row's 15 and the other timesheet's 10 leave 6. Without the other row it
    // would be 16.
    Record r = row(500, 15);
    {
        ServiceDb::Transaction unit(year());
        ASSERT_TRUE(unit.isActive());
        QString err;
        ASSERT_TRUE(prEksikGunHesapla(r, employeeRow(), day(2025, 3, 1), day(2025, 3, 31), year(), &err)) << err.toStdString();
        EXPECT_EQ(num(r, QStringLiteral("Eksik Gün")), 6);
        // Read inside the open transaction: the employee's missing days now stand on the row being
        // worked out, so the old 21 on the other timesheet must go or they would count twice.
        EXPECT_EQ(value(QStringLiteral("SELECT [Eksik Gün] FROM PRS_Puantaj WHERE RowID = 7")).toInt(), 0);
        unit.rollback();
    }
    // The 21 is back after the rollback, so the function did not commit by itself. A caller that
    // gives up its save also gets the other timesheets back unchanged.
    EXPECT_EQ(value(QStringLiteral("SELECT [Eksik Gün] FROM PRS_Puantaj WHERE RowID = 7")).toInt(), 21);
}

QUXOR_ENGINE_SUITE(Timesheet);

}  // namespace
