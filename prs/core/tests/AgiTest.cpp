// The minimum living allowance of the years up to 2021: the family rate, the
// yearly run over the cards in one unit of work, a row's allowance against
// the other timesheets of the month, the top-up amounts.
#include "PrsTestSupport.h"

#include "prs/core/MdlPersonel_Agi.h"
#include "prs/core/MdlPersonel_Donem.h"
#include "prs/core/MdlPersonel_Vergi.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/MessageHistory.h"
#include "common/services/ServiceDb.h"

namespace {

using namespace MdlPersonel;

class Agi : public PrsDbTest
{
protected:
    void employee(const QString &code, double rate)
    {
        run(QStringLiteral("INSERT INTO PRS_Isci01 ( Kodu, [Adı], [Soyadı], [AGİ Oranı] ) VALUES ( ?, 'Ali', 'Kaya', ? )"),
            {code, rate});
        run(QStringLiteral("INSERT INTO PRS_Isci02 ( Kodu ) VALUES ( ? )"), {code});
        run(QStringLiteral("INSERT INTO PRS_Isci03 ( Kodu ) VALUES ( ? )"), {code});
        run(QStringLiteral("INSERT INTO PRS_Isci04 ( Kodu ) VALUES ( ? )"), {code});
    }
    void relative(const QString &code, int kind, double rate, const QVariant &born = day(2015, 1, 1))
    {
        run(QStringLiteral("INSERT INTO PRS_Personel_Aile ( RowId, PrsKodu, [YakınTip], [AGİ Oranı], [Doğum Tarihi], "
                           "[Adı], [Soyadı] ) VALUES ( ?, ?, ?, ?, ?, 'Can', 'Kaya' )"),
            {nextId++, code, kind, rate, born});
    }
    int nextId = 1;
};

TEST_P(Agi, FamilyRate)
{
    employee(QStringLiteral("A"), 50);   // spouse 10, two children 7.5
    relative(QStringLiteral("A"), 2, 10);
    relative(QStringLiteral("A"), 1, 7.5);
    relative(QStringLiteral("A"), 1, 7.5);
    employee(QStringLiteral("B"), 50);   // 90 capped at 85
    relative(QStringLiteral("B"), 2, 20);
    relative(QStringLiteral("B"), 1, 10);
    relative(QStringLiteral("B"), 1, 10);
    employee(QStringLiteral("C"), 0);    // no own rate: none
    relative(QStringLiteral("C"), 2, 10);
    struct Case { const char *code; double rate; } cases[] = {{"A", 75}, {"B", 85}, {"C", 0}, {"none", 0}, {"", 0}};
    for (const auto &c : cases) {
        const Amount f = prAgiOran_dbl(year(), QString::fromLatin1(c.code), QDate(2021, 3, 1));
        ASSERT_TRUE(f.ok) << f.error.toStdString();
        EXPECT_DOUBLE_EQ(f.value, c.rate) << c.code;
    }
    // A child without a birth date or over 18 is noted and still counted.
    employee(QStringLiteral("D"), 50);
    relative(QStringLiteral("D"), 1, 7.5, QVariant());
    relative(QStringLiteral("D"), 1, 7.5, day(2000, 6, 1));
    quxor::MessageHistoryList h;
    const Amount f = prAgiOran_dbl(year(), QStringLiteral("D"), QDate(2021, 3, 1), &h);
    EXPECT_DOUBLE_EQ(f.value, 65);
    ASSERT_EQ(h.texts.size(), 2);
    EXPECT_TRUE(h.texts.at(0).contains(QStringLiteral("Doğum tarihi girilmemiş!...")));
    EXPECT_TRUE(h.texts.at(1).contains(QStringLiteral("18 yaşından büyük!...")));
}

TEST_P(Agi, YearlyRunWritesTheMonthColumnsInOneUnit)
{
    // The yearly base and rate of years up to 2021 are not shipped: set them.
    run(mdlQuxorDB::puCn_ado(9),
        QStringLiteral("UPDATE PRS_ParametreDetay SET [AGİ Tutar] = 96000, [AGİ Oran] = 15 WHERE RowID = 3"));
    employee(QStringLiteral("A"), 50);
    relative(QStringLiteral("A"), 2, 10);
    relative(QStringLiteral("A"), 1, 7.5);
    relative(QStringLiteral("A"), 1, 7.5);
    employee(QStringLiteral("B"), 60);
    ASSERT_EQ(mdlQuxorDB::prPrsROquery(year()), 0);  // the QUERY_Isci view
    QList<int> steps;
    QString error;
    ASSERT_TRUE(puAgiHesapla(year(), QDate(2025, 3, 1), nullptr, QString(), &error,
                             [&](int done, int) { steps << done; }, 3))
        << error.toStdString();
    EXPECT_EQ(steps, (QList<int>{1, 2}));
    // 96,000 x 75 % x 15 % / 12 = 900.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT [AGİ Tutar 03] FROM PRS_Isci03 WHERE Kodu = 'A'")).toDouble(), 900);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT [AGİ Tutar 12] FROM PRS_Isci03 WHERE Kodu = 'A'")).toDouble(), 900);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT [AGİ Oran 12] FROM PRS_Isci03 WHERE Kodu = 'A'")).toDouble(), 75);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT [AGİ Tutar 02] FROM PRS_Isci03 WHERE Kodu = 'A'")).toDouble(), 0);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT [AGİ Tutar 05] FROM PRS_Isci03 WHERE Kodu = 'B'")).toDouble(), 720);

    // Asked with a history: No changes nothing.
    quxor::MessageHistoryList h;
    qx::ScriptedMessages box;
    box.answer(qx::ResNo);
    run(QStringLiteral("UPDATE PRS_Isci01 SET [AGİ Oranı] = 0 WHERE Kodu = 'A'"));
    ASSERT_TRUE(puAgiHesapla(year(), QDate(2025, 3, 1), &h, QString(), &error, {}, 3));
    EXPECT_EQ(box.count(), 1);
    EXPECT_EQ(box.lastText(), QStringLiteral("Mart ayı ve sonrasına asgari geçim indirimi tutarı\nyazılacaktır. Emin misiniz?"));
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT [AGİ Tutar 03] FROM PRS_Isci03 WHERE Kodu = 'A'")).toDouble(), 900);
}

TEST_P(Agi, YearlyRunOfABigOfficeReadsTheFamiliesAtOnce)
{
    run(mdlQuxorDB::puCn_ado(9),
        QStringLiteral("UPDATE PRS_ParametreDetay SET [AGİ Tutar] = 96000, [AGİ Oran] = 15 WHERE RowID = 3"));
    employee(QStringLiteral("A"), 50);  // 75
    relative(QStringLiteral("A"), 2, 10);
    relative(QStringLiteral("A"), 1, 7.5);
    relative(QStringLiteral("A"), 1, 7.5, QVariant());  // noted, counted
    employee(QStringLiteral("B"), 50);  // 90 capped at 85
    relative(QStringLiteral("B"), 2, 20);
    relative(QStringLiteral("B"), 1, 20);
    employee(QStringLiteral("C"), 0);   // the relatives count only with an own rate
    relative(QStringLiteral("C"), 2, 10);
    for (int i = 0; i < 22; ++i)
        employee(QStringLiteral("F%1").arg(i, 2, 10, QLatin1Char('0')), 50);
    ASSERT_EQ(mdlQuxorDB::prPrsROquery(year()), 0);
    quxor::MessageHistoryList h;
    qx::ScriptedMessages box;
    box.answer(qx::ResYes);
    QString error;
    ASSERT_TRUE(puAgiHesapla(year(), QDate(2025, 3, 1), &h, QString(), &error, {}, 3)) << error.toStdString();
    struct Case { const char *code; double rate, amount; } cases[] = {
        {"A", 75, 900}, {"B", 85, 1020}, {"C", 0, 0}, {"F00", 50, 600}, {"F21", 50, 600}};
    for (const auto &c : cases) {
        EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT [AGİ Oran 07] FROM PRS_Isci03 WHERE Kodu = ?"), {QString::fromLatin1(c.code)}).toDouble(),
                         c.rate)
            << c.code;
        EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT [AGİ Tutar 12] FROM PRS_Isci03 WHERE Kodu = ?"), {QString::fromLatin1(c.code)}).toDouble(),
                         c.amount)
            << c.code;
    }
    ASSERT_EQ(h.texts.size(), 1);
    EXPECT_TRUE(h.texts.first().startsWith(QStringLiteral("A")));
    EXPECT_TRUE(h.texts.first().contains(QStringLiteral("Doğum tarihi girilmemiş!...")));
    EXPECT_EQ(box.lastText(), QStringLiteral("Hesaplama işlemi tamamlandı."));
}

// A card that cannot be written part-way through the run (here a trigger
// refuses the second employee's) stops it: the message names that employee
// and no card keeps what the run wrote before it, on both paths (the
// relatives read employee by employee, or the whole office's at once).
TEST_P(Agi, AFailurePartWayThroughTheRunNamesTheEmployeeAndChangesNoCard)
{
    run(mdlQuxorDB::puCn_ado(9),
        QStringLiteral("UPDATE PRS_ParametreDetay SET [AGİ Tutar] = 96000, [AGİ Oran] = 15 WHERE RowID = 3"));
    for (const char *c : {"A", "B", "C"})
        employee(QString::fromLatin1(c), 50);
    ASSERT_EQ(mdlQuxorDB::prPrsROquery(year()), 0);
    run(QStringLiteral("UPDATE PRS_Isci03 SET [AGİ Tutar 05] = 123"));
    const bool pg = GetParam() == qx::DbEngine::Postgres;
    ASSERT_TRUE(ServiceDb::execEngine(
        year(), pg ? QStringLiteral("CREATE FUNCTION \"refuseB\"() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                    "IF NEW.\"Kodu\" = 'B' THEN RAISE EXCEPTION 'kart kilitli'; END IF; RETURN NEW; END $$")
                   : QStringLiteral("CREATE TRIGGER \"refuseB\" BEFORE UPDATE ON \"PRS_Isci03\" WHEN NEW.\"Kodu\" = 'B' "
                                    "BEGIN SELECT RAISE(ABORT, 'kart kilitli'); END")));
    if (pg)
        ASSERT_TRUE(ServiceDb::execEngine(year(), QStringLiteral("CREATE TRIGGER \"refuseB\" BEFORE UPDATE ON \"PRS_Isci03\" "
                                                                 "FOR EACH ROW EXECUTE FUNCTION \"refuseB\"()")));
    for (const int office : {0, 22}) {
        SCOPED_TRACE(office);
        for (int i = 0; i < office; ++i)
            employee(QStringLiteral("F%1").arg(i, 2, 10, QLatin1Char('0')), 50);
        QString error;
        EXPECT_FALSE(puAgiHesapla(year(), QDate(2025, 3, 1), nullptr, QString(), &error, {}, 3));
        EXPECT_TRUE(error.startsWith(QStringLiteral("B kodlu personelin asgari geçim indirimi yazılamadı"))) << error.toStdString();
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM PRS_Isci03 WHERE COALESCE([AGİ Tutar 05], 0) <> 123 "
                                       "AND Kodu IN ( 'A', 'B', 'C' )")).toInt(), 0);
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM PRS_Isci03 WHERE COALESCE([AGİ Oran 12], 0) <> 0")).toInt(), 0);
    }
}

TEST_P(Agi, RowAllowanceAgainstTheOtherTimesheets)
{
    const Record emp{{QStringLiteral("Kodu"), QStringLiteral("P1")}, {QStringLiteral("AGİ Tutar 03"), 900.0}};
    QString error;
    Record first{{QStringLiteral("Gelir Vergisi"), 600.0}};
    ASSERT_TRUE(prAgiSatirIsle(first, emp, 1, year(), &error, 2021, 3));
    EXPECT_DOUBLE_EQ(dbl(first, QStringLiteral("Asgari Geçim İndirimi")), 600);
    EXPECT_DOUBLE_EQ(dbl(first, QStringLiteral("AGİ Sonrası Gelir Vergisi")), 0);
    run(QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay], [Puantaj No], "
                       "[Asgari Geçim İndirimi] ) VALUES ( 1, 'P1', 3, 1, 600 )"));
    Record second{{QStringLiteral("Gelir Vergisi"), 1000.0}};
    ASSERT_TRUE(prAgiSatirIsle(second, emp, 2, year(), &error, 2021, 3));
    EXPECT_DOUBLE_EQ(dbl(second, QStringLiteral("Asgari Geçim İndirimi")), 300);
    EXPECT_DOUBLE_EQ(dbl(second, QStringLiteral("AGİ Sonrası Gelir Vergisi")), 700);
    // From 2022 none.
    Record late{{QStringLiteral("Gelir Vergisi"), 600.0}};
    ASSERT_TRUE(prAgiSatirIsle(late, emp, 1, year(), &error, 2022, 3));
    EXPECT_DOUBLE_EQ(dbl(late, QStringLiteral("Asgari Geçim İndirimi")), 0);
    EXPECT_DOUBLE_EQ(dbl(late, QStringLiteral("AGİ Sonrası Gelir Vergisi")), 600);
}

TEST_P(Agi, TopUpAmountsOfTheYears)
{
    const QString shipped = QStringLiteral("{\"yil:2016\": 1300.99, \"yil:2021\": 2825.90}");
    EXPECT_DOUBLE_EQ(prAgiAsgariNet_dbl(2016, shipped), 1300.99);
    EXPECT_DOUBLE_EQ(prAgiAsgariNet_dbl(2021, shipped), 2825.90);
    EXPECT_DOUBLE_EQ(prAgiAsgariNet_dbl(2015, shipped), 0);
    EXPECT_DOUBLE_EQ(prAgiAsgariNet_dbl(2022, shipped), 0);
    EXPECT_DOUBLE_EQ(prAgiAsgariNet_dbl(2019, QString()), 0);
    quxor::MessageHistoryList h;
    EXPECT_DOUBLE_EQ(prAgiAsgariNet_dbl(2019, QStringLiteral("[1, 2"), &h), 0);
    ASSERT_EQ(h.texts.size(), 1);
    EXPECT_TRUE(h.texts.first().startsWith(QStringLiteral("AGİ asgari net tutarları (prsAgiAsgari) okunamadı")));
    // The shipped parameter, as published (ÇSGB's net figures).
    EXPECT_DOUBLE_EQ(prAgiAsgariNet_dbl(2018), 1603.12);
    EXPECT_DOUBLE_EQ(prAgiAsgariNet_dbl(2020), 2324.70);
}

// The top-up of 2016-2021 works on the row and the employee's other
// timesheets of the month; P1 is insured (branch 1) and bears income tax.
class AgiYama : public Agi
{
protected:
    void SetUp() override
    {
        Agi::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        employee(QStringLiteral("P1"), 50);
        param = puParamRsOpen_ado(day(2025, 3, 1), QStringLiteral("GENEL"));
        ASSERT_EQ(param.status, ParamRow::Found) << param.error.toStdString();
    }
    void other(int puanNo, int month, double days, double allowance, bool taxed = true, int branch = 1,
               double gross = 0, double cuts = 0)
    {
        run(QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay], [Puantaj No], [SSK Gün], "
                           "[Asgari Geçim İndirimi], [Gelir Vergisine Tabi], [Sigorta Kolu], [Brüt Kazanç], "
                           "[Kesinti Toplamı], [Ücret Tipi], [Birim Ücret] ) VALUES ( ?, 'P1', ?, ?, ?, ?, ?, ?, ?, ?, 2, 0 )"),
            {nextRow++, month, puanNo, days, allowance, taxed, branch, gross, cuts});
    }
    static Record row(double days, double gross, double cuts, double allowance, int month = 10)
    {
        return {{QStringLiteral("Personel Kodu"), QStringLiteral("P1")},
                {QStringLiteral("Ait Olduğu Ay"), month},
                {QStringLiteral("Puantaj No"), 1},
                {QStringLiteral("SSK Gün"), days},
                {QStringLiteral("Sigorta Kolu"), 1},
                {QStringLiteral("Gelir Vergisine Tabi"), true},
                {QStringLiteral("Brüt Kazanç"), gross},
                {QStringLiteral("Kesinti Toplamı"), cuts},
                {QStringLiteral("Asgari Geçim İndirimi"), allowance},
                {QStringLiteral("Ücret Tipi"), 2},
                {QStringLiteral("Birim Ücret"), 100.0},
                {QStringLiteral("grd_EkodeListe"), QString()}};
    }
    // The first income-tax bracket of the parameter row ends at `bound`.
    void firstBracketEndsAt(double bound)
    {
        const auto prs = mdlQuxorDB::puCn_ado(9);
        run(prs, QStringLiteral("DELETE FROM PRS_VergiDilimleri WHERE ParamDetayID = 3"));
        run(prs, QStringLiteral("INSERT INTO PRS_VergiDilimleri ( RowId, ParamDetayID, PuanNo, [Tutar Taban], [Tutar Tavan], "
                                "[Oran] ) VALUES ( 900, 3, 1, 0, ?, 15 ), ( 901, 3, 1, ?, 0, 20 )"),
            {bound, bound});
    }
    double topUp(Record r, int year, int month, Record *after = nullptr)
    {
        QString error;
        const Record employer{{QStringLiteral("İş Kazaları"), 2}};
        EXPECT_TRUE(prAgiYamaIsle(r, dbl(r, QStringLiteral("Brüt Kazanç")), dbl(r, QStringLiteral("Kesinti Toplamı")),
                                  param, employer, this->year(), &error, year, month))
            << error.toStdString();
        if (after)
            *after = r;
        return dbl(r, QStringLiteral("Asgari Geçim İndirimi"));
    }
    ParamRow param;
    int nextRow = 1;
};

TEST_P(AgiYama, FullMonthOfAllowanceDays)
{
    other(2, 10, 10, 50);          // counts: taxed, with an allowance, insured
    other(3, 10, 5, 0);            // no allowance
    other(4, 10, 5, 50, false);    // no income tax
    other(5, 10, 5, 50, true, 0);  // not insured
    other(6, 9, 10, 50);           // another month
    other(1, 10, 99, 50);          // the row's own timesheet number
    struct Case {
        double days;
        bool taxed;
        int branch;
        int year;
        bool full;
    } cases[] = {{20, true, 1, 2020, true}, {19, true, 1, 2020, false}, {21, true, 1, 2020, false},
                 {20, false, 1, 2020, false}, {20, true, 0, 2020, false}, {20, true, 1, 2022, false}};
    for (const Case &c : cases) {
        Record r = row(c.days, 0, 0, 0);
        r.insert(QStringLiteral("Gelir Vergisine Tabi"), c.taxed);
        r.insert(QStringLiteral("Sigorta Kolu"), c.branch);
        const Yanit y = prAgiTamAy_bln(r, year(), c.year, 10);
        ASSERT_TRUE(y.ok) << y.error.toStdString();
        EXPECT_EQ(y.value, c.full) << c.days << " " << c.taxed << " " << c.branch << " " << c.year;
    }
}

TEST_P(AgiYama, NetPayWithTheAllowanceOverTheInsuredTimesheets)
{
    other(2, 10, 10, 50, true, 1, 1000, 100);  // 950
    other(3, 10, 10, 50, true, 0, 5000, 0);    // not insured
    Record r = row(20, 3000, 500, 200);
    r.insert(QStringLiteral("BES Tutar"), 50.0);
    const Amount a = prAgiYamaKazanc_dbl(r, year(), 10);
    ASSERT_TRUE(a.ok) << a.error.toStdString();
    EXPECT_DOUBLE_EQ(a.value, 2750 + 950);
}

TEST_P(AgiYama, TopUpWindowsOfTheYears)
{
    // Net figures shipped: 2016 1,300.99, 2017 1,404.06, 2018 1,603.12.
    // First kind: R = gross - deductions + allowance; the allowance grows by
    // the year's figure less R.
    EXPECT_DOUBLE_EQ(topUp(row(30, 1400, 250, 100), 2016, 10), 150.99);   // R 1,250
    EXPECT_DOUBLE_EQ(topUp(row(30, 1400, 250, 100), 2016, 9), 100);       // no window yet
    EXPECT_DOUBLE_EQ(topUp(row(30, 1300, 250, 100), 2017, 11), 354.06);   // R 1,150
    EXPECT_DOUBLE_EQ(topUp(row(30, 1300, 250, 100), 2017, 10), 100);
    EXPECT_DOUBLE_EQ(topUp(row(30, 1600, 240, 150), 2018, 1), 243.12);    // R 1,510
    EXPECT_DOUBLE_EQ(topUp(row(30, 1800, 100, 100), 2018, 2), 100);       // R 1,800 above the figure
    EXPECT_DOUBLE_EQ(topUp(row(29, 1400, 250, 100), 2016, 10), 100);      // not a full month
    EXPECT_DOUBLE_EQ(topUp(row(30, 200, 250, 100), 2016, 10), 100);       // R below 0 counts as 0

    // Second kind, from March 2018: only when the first bracket ends below
    // the cumulative plain base (here the row's 30 x 100 less 15 %: 2,550);
    // then R is the net pay with the allowance (1,500 - 300 + 100).
    firstBracketEndsAt(2000);
    EXPECT_DOUBLE_EQ(topUp(row(30, 1500, 300, 100, 3), 2018, 3), 403.12);
    EXPECT_DOUBLE_EQ(topUp(row(30, 1500, 300, 100, 3), 2021, 3), 1625.90);  // 2,825.90 - 1,300
    EXPECT_DOUBLE_EQ(topUp(row(30, 1500, 300, 100, 3), 2022, 3), 100);    // none from 2022
    firstBracketEndsAt(3000);
    EXPECT_DOUBLE_EQ(topUp(row(30, 1500, 300, 100, 3), 2018, 3), 100);
}

TEST_P(AgiYama, NothingPaymentsReachTheEmployeeOnlyThroughTheTopUp)
{
    Record r = row(30, 1800, 100, 100);
    r.insert(QStringLiteral("grd_EkodeListe"), QStringLiteral("<SSK>01</SSK><GV>01</GV><DV></DV><HICBIRI>02|03</HICBIRI>"));
    r.insert(QStringLiteral("EkOdeme_01"), 70.0);
    r.insert(QStringLiteral("EkOdeme_02"), 40.0);
    r.insert(QStringLiteral("EkOdeme_03"), 10.5);
    Record after;
    EXPECT_DOUBLE_EQ(topUp(r, 2016, 9, &after), 150.5);  // no window: the payments alone
    EXPECT_DOUBLE_EQ(dbl(after, QStringLiteral("EkOdeme_01")), 70);
    EXPECT_DOUBLE_EQ(dbl(after, QStringLiteral("EkOdeme_02")), 0);
    EXPECT_DOUBLE_EQ(dbl(after, QStringLiteral("EkOdeme_03")), 0);
    r.insert(QStringLiteral("SSK Gün"), 20.0);            // not a full month: they leave their slots all the same
    EXPECT_DOUBLE_EQ(topUp(r, 2016, 9, &after), 100);
    EXPECT_DOUBLE_EQ(dbl(after, QStringLiteral("EkOdeme_02")), 0);
    r.insert(QStringLiteral("SSK Gün"), 30.0);            // from 2022 they stay
    EXPECT_DOUBLE_EQ(topUp(r, 2022, 9, &after), 100);
    EXPECT_DOUBLE_EQ(dbl(after, QStringLiteral("EkOdeme_02")), 40);
}

TEST_P(AgiYama, WithoutTheYearsFiguresNothingIsToppedUp)
{
    run(mdlQuxorDB::puCn_ado(2), QStringLiteral("UPDATE [tbl_wq_parametersæ] SET fld_00_valueæ = '' WHERE "
                                                "( fld_00_sectionæ = 'prsPuan' ) AND ( fld_00_keyæ = 'prsAgiAsgari' )"));
    EXPECT_DOUBLE_EQ(topUp(row(30, 1400, 250, 100), 2016, 10), 100);
}

QUXOR_ENGINE_SUITE(Agi);
QUXOR_ENGINE_SUITE(AgiYama);

}  // namespace
