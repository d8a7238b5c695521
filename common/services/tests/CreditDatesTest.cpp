#include "common/services/MdlQuxorGenel_CreditDates.h"

#include <gtest/gtest.h>

using namespace MdlQuxorGenel;

TEST(CreditDates, TheLastCreditDateIsKeptWithinThePurchaseYear)
{
    const QDate bought(2024, 3, 10);
    struct Case {
        QDate typed;
        QDate expected;
    };
    const Case cases[] = {
        {QDate(2024, 1, 1), bought},                 // before the purchase
        {QDate(2024, 3, 9), bought},
        {bought, bought},
        {QDate(2024, 7, 1), QDate(2024, 7, 1)},      // inside the year
        {QDate(2024, 12, 31), QDate(2024, 12, 31)},
        {QDate(2025, 1, 1), QDate(2024, 12, 31)},    // after the year
        {QDate(2025, 6, 15), QDate(2024, 12, 31)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(gf_dat_dmrbsKrediTarih(c.typed, bought), c.expected) << c.typed.toString().toStdString();
}

TEST(CreditDates, CarryCoefficientHasFiveDecimalsAndTheOtherRoutinesComputeNothing)
{
    EXPECT_DOUBLE_EQ(gTasimaKatsayiBul(QDate(2020, 1, 1), 150.5, 180.25, QDate(), QDate()), 1.19767);
    EXPECT_DOUBLE_EQ(gTasimaKatsayiBul(QDate(), 200000, 200001, QDate(), QDate()), 1.00001);  // 1.000005 goes up
    EXPECT_DOUBLE_EQ(gTasimaKatsayiBul(QDate(), 3, 1, QDate(), QDate()), 0.33333);
    EXPECT_DOUBLE_EQ(gTasimaKatsayiBul(QDate(), 0, 1, QDate(), QDate()), 0.0);
    QDate d(2024, 1, 1);
    EXPECT_EQ(gTefeOranBul(d), 0.0);
    double a = 1, b = 2;
    EXPECT_TRUE(gTefeIslemHallet(a, b, d));
    EXPECT_EQ(a, 1.0);
    EXPECT_EQ(gDuzeltmeTutari(1000, d, d, d, 5), 0.0);
    qint32 r1 = 7, r2 = 8;
    gAmortDuzelt_RowIDAta(r1, r2, nullptr, d, "K");
    EXPECT_EQ(r1, 7);
    EXPECT_EQ(r2, 8);
    EXPECT_FALSE(gHareketToplam("K", 1, nullptr, d, d).isValid());
    EXPECT_EQ(gf_dat_dmrbsHareketSonTarih("x", 1), 0.0);
}
