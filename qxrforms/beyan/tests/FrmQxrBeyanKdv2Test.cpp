// The second VAT declaration's workbench: a period read and calculated
// through the buttons shows its kinds and totals on the first page and its
// sellers on the second; its VAT work database lives as long as the window
// and is gone once the window closes.
#include "qxrforms/beyan/FrmQxrBeyan.h"
#include "qxrforms/beyan/core/BeyanKdv2.h"
#include "qxrforms/beyan/tests/BeyanWindowTestSupport.h"
#include "qxrforms/tests/QxrFormsTestSupport.h"

#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtTest/QTest>

namespace {

class Kdv2WorkbenchTest : public qxrformstest::LedgerRootTest
{
protected:
    void TearDown() override
    {
        BeyanDongu::kaydiSil(4);
        LedgerRootTest::TearDown();
    }
};

TEST_F(Kdv2WorkbenchTest, AReadAndCalculatedPeriodShowsItsKindsAndSellers)
{
    // The reading of two purchases of one seller, through the workbench's work database.
    BeyanDongu::kaydet(4, {[this](int donem) {
                               const ServiceDb::Connection tmp = BeyanKdv2::isVeritabani();
                               BeyanDongu::Sonuc r = BeyanKdv2::isTablosuHazirla(tmp);
                               QList<BeyanKdv2::IsSatiri> satirlar;
                               for (const double m : {10000.0, 5000.0}) {
                                   BeyanKdv2::IsSatiri s;
                                   s.Tur = 1;
                                   s.TurKod = QStringLiteral("601");
                                   s.TurAck = QString::fromUtf8("Yapım işleri");
                                   s.Ack = QString::fromUtf8("YAPI İNŞAAT LTD");
                                   s.Mtrh = m;
                                   s.oKdv = 20;
                                   s.oTvk = 0.4;
                                   s.cTvk = QStringLiteral("4/10");
                                   s.Vrg = m * 0.2 * 0.4;
                                   satirlar << s;
                               }
                               if (r.ok)
                                   r = BeyanKdv2::isSatirlariEkle(tmp, satirlar);
                               return r.ok ? BeyanKdv2::prKdv2Read(year, common, tmp, {}, donem) : r;
                           },
                           [this](int donem) { return BeyanKdv2::Kd2Calc(year, donem); }, {}});
    auto w = std::make_unique<FrmQxrBeyan>(4, FrmQxrBeyan::Acilis{});
    w->resize(1150, 720);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    beyantest::popupChoose(*w, 0, 0);
    beyantest::popupChoose(*w, 1, 0);
    GridControl *on = w->wrapper(QStringLiteral("Grid_Kdv2On"))->gridObject();
    ASSERT_EQ(on->rowCount(), 38);
    const auto satir = [on](int ref) {
        for (int r = 1; r <= on->rowCount(); ++r)
            if (on->value(r, on->columns().item(QStringLiteral("Ref"))).toInt() == ref)
                return r;
        return 0;
    };
    const GridColumn *vergi = on->columns().item(QStringLiteral("Vergi"));
    EXPECT_EQ(on->value(satir(14), vergi).toDouble(), 1200);
    EXPECT_EQ(on->value(satir(36), vergi).toDouble(), 1200);
    EXPECT_EQ(on->displayText(satir(14), on->columns().item(QStringLiteral("IslmRef"))).left(3), QStringLiteral("601"));
    EXPECT_EQ(on->displayText(satir(37), vergi), QString()) << "nothing to add shows empty";
    QDir().mkpath(QStringLiteral(QUXOR_SCREENSHOT_DIR));
    EXPECT_TRUE(w->grab().save(QStringLiteral(QUXOR_SCREENSHOT_DIR "/FrmQxrBeyan-kdv2.png")));
    GridControl *arka = w->wrapper(QStringLiteral("Grid_Kdv2Arka"))->gridObject();
    ASSERT_EQ(arka->rowCount(), 1);
    EXPECT_EQ(arka->value(1, arka->columns().item(QStringLiteral("Matrah"))).toDouble(), 15000);
    EXPECT_EQ(arka->value(1, arka->columns().item(QString::fromUtf8("Soyadı"))).toString(), QStringLiteral("LTD"));
}

TEST_F(Kdv2WorkbenchTest, TheWorkDatabaseIsDeletedWhenTheWindowCloses)
{
    QString yol;
    {
        auto w = std::make_unique<FrmQxrBeyan>(4, FrmQxrBeyan::Acilis{});
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        ASSERT_TRUE(w->kdvTmp());
        yol = w->kdvTmpYol();
        ASSERT_FALSE(yol.isEmpty());
        EXPECT_TRUE(QFileInfo::exists(yol));
        // Esc closes the workbench as its user does.
        QTest::keyClick(w->periodGrid()->tableView(), Qt::Key_Escape);
        QTest::qWait(50);
        EXPECT_FALSE(w->kdvTmp()) << "closed with the window";
    }
    EXPECT_FALSE(QFileInfo::exists(yol)) << yol.toStdString();
}

}  // namespace
