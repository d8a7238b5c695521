// The fourth VAT declaration's page: the period's lines through the stored
// grid query, each period its own.
#include "qxrforms/beyan/FrmQxrBeyan.h"
#include "qxrforms/beyan/core/BeyanKdv4.h"
#include "qxrforms/tests/QxrFormsTestSupport.h"

#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDir>
#include <QtTest/QTest>

namespace {

// Fills the year file, calculates two periods and then reads the results back through the window's
// grid, first for period 1 and then, after a key press in the period list, for period 2. Both
// calculations are stored before the window opens, so the second half of the test relies on the
// grid reloading when the period changes.
class Kdv4PageTest : public qxrformstest::LedgerRootTest
{
};

TEST_F(Kdv4PageTest, ThePageShowsThePeriodsLinesAndTheirResults)
{
    // No month is named here, so the base of 500 lands in both periods, while the next update
    // gives a base of 1000 to month 2 alone.
    exec(year, QString::fromUtf8("UPDATE tbl_bynKdv4æ SET fld_dbl_matrahæ = 500 WHERE fld_str_refæ = 'hasilat02'"));
    exec(year, QString::fromUtf8("UPDATE tbl_bynKdv4æ SET fld_dbl_matrahæ = 1000 WHERE fld_str_refæ = 'hasilat01' AND fld_int_monthæ = 2"));
    for (int p = 1; p <= 2; ++p)
        ASSERT_TRUE(BeyanKdv4::prKdv4calc(year, p, 2).ok);
    auto w = std::make_unique<FrmQxrBeyan>(5, FrmQxrBeyan::Acilis{});
    w->resize(1100, 700);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    clsGridEX *gx = w->wrapper(QStringLiteral("grid_kdv4"));
    ASSERT_TRUE(gx);
    GridControl *g = gx->gridObject();
    ASSERT_EQ(g->rowCount(), 15);
    // Grid rows count from 1. A reference that is not found gives -1, which matches no expected
    // amount, so an absent row fails the comparison.
    const auto hucre = [&](const char *ref, const char *col) {
        for (int r = 1; r <= g->rowCount(); ++r)
            if (g->value(r, g->columns().item(QString::fromUtf8("fld_str_refæ"))).toString() == QLatin1String(ref))
                return g->value(r, g->columns().item(QString::fromUtf8(col))).toDouble();
        return -1.0;
    };
    // A base of 500 at the shown rate of 10 gives 500 + 50 = 550.
    EXPECT_EQ(hucre("hasilat02", "fld_dbl_hasilatæ"), 550);
    EXPECT_EQ(hucre("hasilatKmltf", "fld_dbl_sonucæ"), 550);
    EXPECT_EQ(hucre("toplamOde", "fld_dbl_sonucæ"), 11);
    // The exempt lines show no rate but the word for it.
    const GridColumn *oran = g->columns().item(QString::fromUtf8("fld_dbl_oranæ"));
    for (int r = 1; r <= g->rowCount(); ++r) {
        const QString ref = g->value(r, g->columns().item(QString::fromUtf8("fld_str_refæ"))).toString();
        if (ref == QLatin1String("hasilat01") || ref == QLatin1String("yapilandirma01"))
            EXPECT_EQ(g->displayText(r, oran), QString::fromUtf8("İstisna")) << ref.toStdString();
        else if (ref == QLatin1String("hasilat02"))
            EXPECT_EQ(g->displayText(r, oran), QStringLiteral("10"));
    }
    QDir().mkpath(QStringLiteral(QUXOR_SCREENSHOT_DIR));
    EXPECT_TRUE(w->grab().save(QStringLiteral(QUXOR_SCREENSHOT_DIR "/FrmQxrBeyan-kdv4.png")));
    QTest::keyClick(w->periodGrid()->tableView(), Qt::Key_Down);
    ASSERT_EQ(w->DonemNo(), 2);
    EXPECT_EQ(hucre("hasilat01", "fld_dbl_hasilatæ"), 1000);
    // January's 550 is carried over: 550 + 1000 + 550 = 2100. This is why period 1 has to be
    // calculated before period 2.
    EXPECT_EQ(hucre("hasilatKmltf", "fld_dbl_sonucæ"), 2100);
}

}  // namespace
