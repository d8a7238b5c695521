// The shared firm card's activity codes and its names by module kind.

#include "isl/ortak/core/DftrBynFirma.h"

#include <gtest/gtest.h>

namespace {

// Checks that typed activity codes are brought into one comma-separated form and that table and
// module names follow the module kind.
TEST(DftrBynActivityCodes, AreKeptAsSingleCommasBetweenTheCodes)
{
    const struct {
        const char *typed, *stored;
    } cases[] = {
        {",,471101, ,471102,", "471101,471102"},
        {"471101", "471101"},
        {" 471101 471102 ", "471101,471102"},
        {",,,", ""},
        {"", ""},
        {"471101,,,,471102", "471101,471102"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DftrBynFirma::faaliyetKoduDuzenle(QString::fromUtf8(c.typed)).toStdString(), c.stored) << c.typed;
    // Adding to an empty list puts no comma in front, and a comma already at the end is not
    // doubled.
    EXPECT_EQ(DftrBynFirma::faaliyetKoduEkle(QString(), QStringLiteral("471101")).toStdString(), "471101");
    EXPECT_EQ(DftrBynFirma::faaliyetKoduEkle(QStringLiteral("471101,"), QStringLiteral("471102")).toStdString(),
              "471101,471102");
}

TEST(DftrBynFirmNames, FollowTheModuleKind)
{
    EXPECT_EQ(DftrBynFirma::firmaTablosu(2).toStdString(), "ISL_firma");
    EXPECT_EQ(DftrBynFirma::firmaTablosu(5).toStdString(), "SMD_firma");
    // A kind without a firm table gives an empty name, not a default one.
    EXPECT_TRUE(DftrBynFirma::firmaTablosu(3).isEmpty());
    EXPECT_EQ(DftrBynFirma::modulAdi(5).toStdString(), "SMDefter");
}

}  // namespace
