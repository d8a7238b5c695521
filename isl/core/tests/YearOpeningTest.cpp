// The business ledger's year opening from the previous year on both
// engines: the stock still on hand at its cost by either method, groups
// matched by their number, the run repeatable, a failure or a missing
// previous year leaving the year as it was; and the opening VAT typed again
// writing nothing.

#include "IslTestSupport.h"

#include "isl/core/IslDevir.h"

#include "common/services/MdlQuxorGenel_Firm.h"

namespace {

using namespace MdlIsletme;

class YearOpening : public IslDbTest
{
protected:
    void SetUp() override
    {
        IslDbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        previous_ = yearFile(2, QStringLiteral("ABC"), 2023);
        const auto old = [this](const char *sql, const QVariantList &params = {}) { runOnFile(previous_, QString::fromUtf8(sql), params); };
        for (const char *c : {"A", "B", "C", "D"})
            old("INSERT INTO STK_Stok ( Kodu, [Adı] ) VALUES ( ?, 'kart' )", {QString::fromUtf8(c)});
        old("INSERT INTO ISL_Gider ( RowID, Kontrol, Tarih ) VALUES ( 1, True, ? )", {day(2023, 5, 2)});
        old("INSERT INTO ISL_Gider ( RowID, Kontrol, Tarih ) VALUES ( 2, False, ? )", {day(2023, 5, 3)});
        old("INSERT INTO ISL_Gelir ( RowID, Kontrol, Tarih ) VALUES ( 1, True, ? )", {day(2023, 9, 9)});
        const char *line = "INSERT INTO STK_Hareket ( RowID, [KayıtId], Kod, BA, Tip, Miktar, [Toplam Tutar], [İade], [Birim Fiyat] ) "
                           "VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ? )";
        // A: 10 at the opening (50) and 20 bought (120), 25 sold: 5 left at 170 / 30.
        old(line, {1, 0, "A", 0, 0, 10, 50, false, 5});
        old(line, {2, 1, "A", 0, 1, 20, 120, false, 6});
        old(line, {3, 1, "A", 1, 1, 25, 250, false, 10});
        // B: 5 in, 8 out; D: bought only on a row with Kontrol False.
        old(line, {4, 1, "B", 0, 1, 5, 50, false, 10});
        old(line, {5, 1, "B", 1, 1, 8, 80, false, 10});
        old(line, {6, 2, "D", 0, 1, 9, 90, false, 10});
        old("INSERT INTO ISL_Grup ( RowId, [Grup Adı], [Dönem Sonu 4 Sütun1], [Dönem Sonu 4 Sütun2] ) VALUES ( 7, 'Yedi', 70, 71 )");
        old("INSERT INTO ISL_Grup ( RowId, [Grup Adı], [Dönem Sonu 4 Sütun1], [Dönem Sonu 4 Sütun2] ) VALUES ( 4, 'Dört', 40, 41 )");
        // This year: the groups in another order, one of its own, an old opening line.
        for (int id : {7, 4})
            run("INSERT INTO ISL_Grup ( RowId, [Grup Adı] ) VALUES ( ?, 'g' )", {id});
        run("INSERT INTO ISL_Grup ( RowId, [Grup Adı], [Dönem Başı Sütun1], [Dönem Başı Sütun2] ) VALUES ( 9, 'Yeni', 33, 44 )");
        run("INSERT INTO STK_Hareket ( RowID, [KayıtId], Kod, BA, Tip, Miktar ) VALUES ( 500, 0, 'ESKİ', 0, 0, 1 )");
    }
    QString opening() { return rows("SELECT Kod, Miktar, [Birim Fiyat], [Toplam Tutar] FROM STK_Hareket WHERE Tip = 0 ORDER BY Kod"); }
    QString previous_;
};

TEST_P(YearOpening, TheStockOnHandAndTheGroupsComeOverAndARepeatGivesTheSame)
{
    DevirSonuc r;
    QString error;
    // A's 5 left: at the average 170 / 30, or by FIFO from the latest purchase at 6.
    const struct {
        int method;
        const char *opening;
    } methods[] = {{1, "A|5|6|30"}, {0, "A|5|5.6667|28.33"}};
    for (const auto &m : methods) {
        SCOPED_TRACE(m.method);
        run("UPDATE ISL_Firma SET [Stok Maliyet Yöntemi] = ?", {m.method});
        MdlQuxorGenel::setFirmValues(MdlQuxorGenel::gFirmaBilgiEx(year()));
        ASSERT_TRUE(ISL_DonemBasiDevir(previous_, r, &error, year())) << error.toStdString();
        EXPECT_EQ(r.stok, 1);
        EXPECT_EQ(opening(), QString::fromUtf8(m.opening)) << "B ran out, C had nothing, D's row does not count";
    }
    EXPECT_EQ(rows("SELECT RowId, [Dönem Başı Sütun1], [Dönem Başı Sütun2] FROM ISL_Grup WHERE RowId IN ( 4, 7, 9 ) ORDER BY RowId"),
              QStringLiteral("4|40|41;7|70|71;9|33|44"));
    ASSERT_TRUE(ISL_DonemBasiDevir(previous_, r, &error, year())) << error.toStdString();
    EXPECT_EQ(opening(), QStringLiteral("A|5|5.6667|28.33"));
}

TEST_P(YearOpening, AFailureAfterTheDeleteOrAMissingPreviousYearLeavesTheYearAsItWas)
{
    DevirSonuc r;
    QString error;
    EXPECT_FALSE(ISL_DonemBasiDevir(previous_, r, &error, year(), [] { return false; }));
    EXPECT_EQ(opening(), QStringLiteral("ESKİ|1|0|0"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ISL_Grup WHERE [Dönem Başı Sütun1] <> 0"), 1);

    EXPECT_FALSE(ISL_DonemBasiDevir(yearFile(2, QStringLiteral("ABC"), 2022), r, &error, year()));
    EXPECT_EQ(error, QStringLiteral("2023 Yılına Ait Dosya Bulunamadı !.."));
    EXPECT_EQ(opening(), QStringLiteral("ESKİ|1|0|0"));
}

TEST_P(YearOpening, TheOpeningVatIsWrittenOnlyWhenItChanges)
{
    QString error;
    EXPECT_EQ(ISL_DonemBasiKdvYaz(1250.5, &error), 1) << error.toStdString();
    EXPECT_DOUBLE_EQ(ISL_DonemBasiKdv(), 1250.5);
    EXPECT_EQ(value("SELECT [Value] FROM PRM_Values WHERE Section = 'DONEMBASI' AND [Key] = 'KDV'").toString(), QStringLiteral("1250.5"));
    EXPECT_EQ(ISL_DonemBasiKdvYaz(1250.5, &error), 0);
}

QUXOR_ENGINE_SUITE(YearOpening);

}  // namespace
