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

MUH_ENGINES(WizardGroups);

}  // namespace
