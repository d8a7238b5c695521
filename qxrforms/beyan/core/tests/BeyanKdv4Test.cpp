// The fourth VAT declaration's rate of a period: ranges compared by year
// and month, whatever their order in the parameter.
#include "qxrforms/beyan/core/BeyanKdv4.h"

#include <gtest/gtest.h>

TEST(BeyanKdv4, RateOfAPeriodByYearAndMonth)
{
    // Listed 2025 first: as texts "03.2026" would fall inside 01.2025 .. 12.2025.
    const QString xml = QStringLiteral("<kdv4oran><donem baslangic='01.2025' bitis='12.2025' oran='1'/>"
                                       "<donem baslangic='01.2026' bitis='06.2026' oran='2,5'/></kdv4oran>");
    const struct {
        const char *key;
        double oran;
    } cases[] = {
        {"03.2026", 2.5}, {"01.2025", 1}, {"12.2025", 1}, {"06.2026", 2.5}, {"07.2026", 0},
        {"12.2024", 0},   {"13.2025", 0}, {"3.2025", 0},  {"", 0},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(BeyanKdv4::prKdv4oran_dbl(xml, QString::fromLatin1(c.key)), c.oran) << c.key;
    EXPECT_EQ(BeyanKdv4::donemAnahtari(3, 2026), QStringLiteral("03.2026"));
    EXPECT_DOUBLE_EQ(BeyanKdv4::prKdv4oran_dbl(QStringLiteral("<kdv4oran/>"), QStringLiteral("03.2026")), 0);
}
