#include "MuhTestSupport.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "muh/core/MdlMuhasebe_SihirbazGrup.h"

namespace {

using namespace MdlMuhasebe;

class WizardGroups : public MuhDbTest
{
protected:
    qx::DbConnectionPtr defs() const { return mdlQuxorDB::puCn_ado(3); }
};

TEST_P(WizardGroups, ShippedGroupNewGroupsChangesAndDeletes)
{
    // The common definitions ship group 1; a new group takes the next number.
    SihirbazGrupKaydi g;
    ASSERT_TRUE(sihirbazGrupOku(defs(), 1, &g));
    EXPECT_EQ(g.ref, 1);
    EXPECT_FALSE(g.adi.isEmpty());
    // Templates post collection, payment and journal vouchers only.
    const QString flagged = QStringLiteral("SELECT COUNT(*) FROM MUH_FisTipi WHERE [Mahsup Sihirbazı] = ?");
    EXPECT_EQ(value(defs(), flagged, {true}).toInt(), 3);
    EXPECT_EQ(value(defs(), flagged + QStringLiteral(" AND RowID IN (2, 3, 4)"), {true}).toInt(), 3);

    const SihirbazGrupRef made = sihirbazGrupKaydet(defs(), {0, QStringLiteral("Satış, İade"), QString(), QStringLiteral("A"), {}, {}});
    ASSERT_TRUE(made.ok()) << made.error.toStdString();
    EXPECT_EQ(made.ref, 2);

    SihirbazGrupKaydi read;
    ASSERT_TRUE(sihirbazGrupOku(defs(), made.ref, &read));
    EXPECT_EQ(read.adi, QStringLiteral("Satış, İade"));
    EXPECT_EQ(read.ozelKod1, QStringLiteral("A"));
    read.aciklama = QStringLiteral("Satışlar");
    const SihirbazGrupRef changed = sihirbazGrupKaydet(defs(), read);
    ASSERT_TRUE(changed.ok()) << changed.error.toStdString();
    EXPECT_EQ(changed.ref, made.ref);

    // A "," in a name is a blank in the value lists; the stored name keeps it.
    const auto list = sihirbazGrupListesi(defs());
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.at(1).second, QStringLiteral("Satış  İade"));

    QString error;
    EXPECT_FALSE(sihirbazGrupSil(defs(), 1, &error));
    EXPECT_EQ(error, QStringLiteral("İlgili kayıt silinemez!.."));
    ASSERT_TRUE(sihirbazGrupSil(defs(), made.ref, &error)) << error.toStdString();
    // A card whose row went meanwhile saves a new group.
    ASSERT_TRUE(sihirbazGrupOku(defs(), made.ref, &read));
    EXPECT_EQ(read.ref, 0);
    const SihirbazGrupRef again = sihirbazGrupKaydet(defs(), {made.ref, QStringLiteral("Yeni"), {}, {}, {}, {}});
    ASSERT_TRUE(again.ok()) << again.error.toStdString();
    EXPECT_GT(again.ref, made.ref);
    EXPECT_EQ(sihirbazGrupListesi(defs()).size(), 2);
}

// An office whose common definitions an older version made: the repair
// adds the column and the table and with them the shipped flags and group 1.
TEST_P(WizardGroups, TheRepairOfAnOlderInstallationBringsGroupOneAndTheTemplateFlags)
{
    const qx::DbConnectionPtr cn = defs();
    qx::DbStatus st;
    for (const char *sql : {"DROP TABLE \"MUH_SihirbazGrup\"", "ALTER TABLE \"MUH_FisTipi\" DROP COLUMN \"Mahsup Sihirbazı\""})
        ASSERT_TRUE(cn->execEngine(QString::fromUtf8(sql), {}, &st)) << st.message.toStdString();
    cn->schemaChanged();
    ASSERT_FALSE(cn->tableExists(QStringLiteral("MUH_SihirbazGrup")));
    ASSERT_EQ(mdlQuxorDB::puDbRepair_lng(3, 4, cn, mdlQuxorDB::puCn_ado(2), QStringLiteral("Repair")), 0);
    cn->schemaChanged();
    SihirbazGrupKaydi g;
    ASSERT_TRUE(sihirbazGrupOku(cn, 1, &g));
    EXPECT_EQ(g.adi, QStringLiteral("Genel"));
    EXPECT_EQ(value(cn, QStringLiteral("SELECT COUNT(*) FROM MUH_FisTipi WHERE [Mahsup Sihirbazı] = ? AND RowID IN (2, 3, 4)"), {true})
                  .toInt(),
              3);
    EXPECT_EQ(value(cn, QStringLiteral("SELECT COUNT(*) FROM MUH_FisTipi WHERE [Mahsup Sihirbazı] = ?"), {true}).toInt(), 3);
    // The next group made after the repair takes number 2.
    const SihirbazGrupRef made = sihirbazGrupKaydet(cn, {0, QStringLiteral("Satışlar"), QString(), {}, {}, {}});
    ASSERT_TRUE(made.ok()) << made.error.toStdString();
    EXPECT_EQ(made.ref, 2);
}

QUXOR_ENGINE_SUITE(WizardGroups);

}  // namespace
