// The second VAT declaration's work table from the journal on both engines:
// one row per debit base line of a withholding kind's definition with its
// withheld VAT, the recorded VAT on the definition's first row, a kind that
// withholds nothing and the lines of other vouchers left out.
#include "MuhTestSupport.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/mdlDatabaseAdo.h"
#include "muh/core/MdlMuhasebe_Kdv2.h"
#include "qxrforms/beyan/core/BeyanKdv2.h"

namespace {

QString kr(const char *s) { return QString::fromUtf8(s); }

class Kdv2Read : public MuhDbTest
{
};

TEST_P(Kdv2Read, DefinitionsGiveOneWorkRowPerBaseLine)
{
    for (const char *c : {"770.01", "770.02", "191.01"})
        account(kr(c), QStringLiteral("MUAVİN"), true);
    run(QStringLiteral("DELETE FROM Byn_Kdv2_Tanim"));
    // Kind 2 (602, 9/10) and kind 0 (withholds nothing).
    run(kr("INSERT INTO Byn_Kdv2_Tanim ( [İşlemTür], HKod_Mtrh, HKod_Vrg, KdvOran ) VALUES ( 2, '+770.01', '+191.01', 20 )"));
    run(kr("INSERT INTO Byn_Kdv2_Tanim ( [İşlemTür], HKod_Mtrh, HKod_Vrg, KdvOran ) VALUES ( 0, '+770.02', '+191.01', 20 )"));
    voucher(1, QDate(2024, 1, 10), 4, {{"770.01", 0, 1000}, {"191.01", 0, 200}, {"320.01", 1, 1200}});
    voucher(2, QDate(2024, 1, 12), 4, {{"770.01", 0, 500}, {"770.02", 0, 300}, {"320.01", 1, 800}});
    voucher(3, QDate(2024, 1, 2), 1, {{"770.01", 0, 50}, {"320.01", 1, 50}});
    voucher(4, QDate(2024, 2, 2), 4, {{"770.01", 0, 70}, {"320.01", 1, 70}});
    QString yol;
    const qx::DbConnectionPtr tmp = mdlDatabaseAdo::DBTempCreate(yol);
    ASSERT_TRUE(tmp);
    ASSERT_TRUE(BeyanKdv2::isTablosuHazirla(tmp).ok);
    ASSERT_TRUE(MdlMuhasebe::Kd2_Muh_Tmp(year(), mdlQuxorDB::puCn_ado(2), tmp, qint32(day(2024, 1, 1)), qint32(day(2024, 1, 31))).ok);
    EXPECT_EQ(rows(tmp, QStringLiteral("SELECT Tur, TurKod, Mtrh, oKdv, oTvk, cTvk, Vrg, KdvTutar FROM BynKd2_Tmp ORDER BY Mtrh DESC")),
              kr("2|602|1000|20|0.9|9/10|180|200;2|602|500|20|0.9|9/10|90|null"));
}

QUXOR_ENGINE_SUITE(Kdv2Read);

}  // namespace
