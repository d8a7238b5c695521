// The opening stock of a new year from the previous year's stock state.
#include "MuhTestSupport.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "muh/core/MdlMuhasebe_Stok.h"

namespace {

class StockCarryOver : public MuhDbTest
{
protected:
    // Writes one stock movement with the voucher and voucher line it hangs on, using the same id
    // for all three so that they link up. Despite the name it also writes sales: ba is 0 for stock
    // coming in and 1 for stock going out.
    void purchase(qint32 id, const char *code, int ba, double qty, double price, int month)
    {
        run(QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, Tarih, [Fiş Tipi] ) VALUES ( ?, -1, ?, 4 )"),
            {id, day(2024, month, 1)});
        run(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, BA ) VALUES ( ?, ?, 0 )"), {id, id});
        run(QStringLiteral("INSERT INTO STK_Hareket ( RowID, [KayıtId], Kod, BA, Miktar, [Birim Fiyat], [Toplam Tutar] ) "
                           "VALUES ( ?, ?, ?, ?, ?, ?, ? )"),
            {id, id, QString::fromUtf8(code), ba, qty, price, qty * price});
    }
};

TEST_P(StockCarryOver, NextYearOpensWithTheRemainingQuantitiesAtTheirCost)
{
    // The apostrophe in the first code would break any SQL that puts the code between quotes
    // without escaping it.
    for (const char *c : {"A'1", "B", "C"})
        run(QStringLiteral("INSERT INTO STK_Stok ( Kodu, [Adı] ) VALUES ( ?, 'Kart' )"), {QString::fromUtf8(c)});
    purchase(11, "A'1", 0, 10, 5, 1);
    purchase(12, "A'1", 0, 4, 8, 2);
    purchase(13, "A'1", 0, 3, 10, 3);
    // Of the 17 bought, 5 remain. First in, first out leaves the newest: 3 at 10 and 2 at 8, a
    // total of 46 or 9.2 each.
    purchase(14, "A'1", 1, 12, 12, 4);
    purchase(15, "B", 0, 2, 3, 5);
    purchase(16, "B", 1, 2, 3, 6);   // nothing left
    purchase(17, "C", 1, 1, 3, 6);   // sold more than bought
    // The value set must be installed before the costing method is put into it; method 1 is the
    // FIFO costing expected below.
    MdlQuxorGenel::setFirmValues(std::make_shared<MdlQuxorGenel::FirmValues>());
    MdlQuxorGenel::firmValues()->setValue(QStringLiteral("Stok Maliyet Yöntemi"), 1);

    // The new year's file, with an opening movement left from an earlier run.
    const QString next = mdlQuxorDB::puMukDir_str() + QStringLiteral("2025muh.wdb");
    ASSERT_TRUE(qx::DbConnection::create(next, GetParam()));
    ASSERT_EQ(mdlQuxorDB::puCnMukRepair(3, next), 0);
    const qx::DbConnectionPtr target = qx::DbConnection::open(next, GetParam());
    ASSERT_TRUE(target);
    // The record id 0 marks an opening movement. The carry-over has to replace this row, or a
    // repeated run would add to the stock.
    run(target, QStringLiteral("INSERT INTO STK_Hareket ( RowID, [KayıtId], Kod, BA, Miktar ) VALUES ( 1, 0, 'ESKI', 0, 9 )"));
    mdlQuxorDB::puYilSet(2025);
    QString error;
    ASSERT_EQ(MdlMuhasebe::STK_DevirYaz(yearPath(), target, &error), 1) << error.toStdString();
    QStringList got;
    for (const QVariantList &r : ServiceDb::query(target, QStringLiteral("SELECT [KayıtId], Kod, BA, Miktar, [Birim Fiyat], "
                                                                         "[Toplam Tutar] FROM STK_Hareket")).rows) {
        QStringList cells;
        for (const QVariant &v : r)
            cells << v.toString();
        got << cells.join(u'|');
    }
    EXPECT_EQ(got.join(u';'), QStringLiteral("0|A'1|0|5|9.2|46")) << "FIFO cost of the newest purchases";

    // A previous year that cannot be read changes nothing.
    EXPECT_EQ(MdlMuhasebe::STK_DevirYaz(root() + QStringLiteral("yok/2024muh.wdb"), target, &error), -1);
    EXPECT_FALSE(error.isEmpty());
    // The row of the good run is still there, so the old opening must not be deleted before the
    // previous year has been read.
    EXPECT_EQ(value(target, QStringLiteral("SELECT COUNT(*) FROM STK_Hareket")).toInt(), 1);
}

QUXOR_ENGINE_SUITE(StockCarryOver);

}  // namespace
