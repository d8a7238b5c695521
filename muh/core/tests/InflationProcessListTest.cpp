// What the inflation process list shows at the end of a run: rows without a
// code, with an amount or a coefficient below 1, or without their
// difference are left out of Liste and not counted by Adet.
#include "muh/core/clsEnfProcessList.h"

#include <QtCore/QDate>

#include <gtest/gtest.h>

namespace {

TEST(InflationProcessList, RowsWithNothingToAdjustAreLeftOut)
{
    struct Case {
        const char *kod;
        double tutar, katsayi;
        bool fark;
        bool kept;
    } const cases[] = {
        {"153.01", 1000, 1.2, true, true},
        {"153.02", 1, 1, true, true},           // 1 is not below 1
        {"153.03", 0.5, 1.2, true, false},      // amount 0.50
        {"153.04", 1000, 0.99999, true, false}, // coefficient 0.99999
        {"", 1000, 1.2, true, false},           // no code
        {"153.05", 1000, 1.2, false, false},    // its posting never gave a difference
        {"153.06", 2500.75, 1.00001, true, true},
    };
    clsEnfProcessList list;
    for (const Case &c : cases) {
        list.puSatirEkle(true, {{QStringLiteral("kod"), QString::fromUtf8(c.kod)}, {QStringLiteral("tutar"), c.tutar}});
        list.puSatirEkle(false, {{QStringLiteral("tarih1"), QDate(2023, 12, 31)}, {QStringLiteral("oran1"), 100.0},
                                 {QStringLiteral("tarih2"), QDate(2024, 3, 31)}, {QStringLiteral("oran2"), 120.0},
                                 {QStringLiteral("katsayı"), c.katsayi}});
        if (c.fark)
            list.puSatirEkle(false, {{QStringLiteral("düzeltme farkı"), c.tutar * (c.katsayi - 1)}});
    }
    QStringList expected;
    for (const Case &c : cases)
        if (c.kept)
            expected << QString::fromUtf8(c.kod);
    ASSERT_EQ(list.Adet(), int(expected.size()));
    QStringList shown;
    for (int r = 1; r <= list.Adet(); ++r)
        shown << list.cell(r, QStringLiteral("kod"));
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(int(list.Liste().size()), int(expected.size()) + 1) << "row 0 holds the layouts";
    // A row added after a read goes after the kept ones.
    list.puSatirEkle(true, {{QStringLiteral("kod"), QStringLiteral("253.01")}, {QStringLiteral("tutar"), 10.0}});
    list.puSatirEkle(false, {{QStringLiteral("katsayı"), 1.5}, {QStringLiteral("düzeltme farkı"), 5.0}});
    EXPECT_EQ(list.Adet(), int(expected.size()) + 1);
    EXPECT_EQ(list.cell(list.Adet(), QStringLiteral("kod")), QStringLiteral("253.01"));
}

TEST(InflationProcessList, AnEmptyListCountsNothing)
{
    clsEnfProcessList list;
    EXPECT_EQ(list.Adet(), 0);
    EXPECT_EQ(int(list.Liste().size()), 1);
}

}  // namespace
