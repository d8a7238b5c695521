// The minimum living allowance of the years up to 2021: the family rate, the
// yearly run over the cards in one unit of work, a row's allowance against
// the other timesheets of the month, the top-up amounts.
#include "PrsTestSupport.h"

#include "prs/core/MdlPersonel_Agi.h"
#include "prs/core/MdlPersonel_Vergi.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/MessageHistory.h"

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

QUXOR_ENGINE_SUITE(Agi);

}  // namespace
