// The second VAT declaration's workbench: its VAT work database lives as
// long as the window and is gone once the window closes.
#include "qxrforms/beyan/FrmQxrBeyan.h"
#include "qxrforms/tests/QxrFormsTestSupport.h"

#include <QtCore/QFileInfo>
#include <QtTest/QTest>

namespace {

class Kdv2WorkbenchTest : public qxrformstest::LedgerRootTest
{
};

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
