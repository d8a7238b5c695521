/*
 * Gives a test two year files with a firm row in each and lets it pick a year without a list on
 * screen. Statements reach a year file by its path, built from mukDir and yearFileName, so no year
 * has to be open for them. listChooses installs the answer that the taxpayer switch in openYear
 * then asks for, so it must run before the switch. The handler lives outside the fixture, which is
 * why resetModuleState clears it.
 */
#include "IslFixture.h"

#include "isl/IslRun.h"
#include "isl/MdlIsletme_Mukellef.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Visual.h"
#include "common/services/ServiceDb.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridTableView.h"
#include "ui/grid/tests/GridTestSupport.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>


void pressButton(GridControl &g, const char *key)
{
    QTableView *v = g.tableView();
    const QModelIndex ix = gridtest::cellIndex(g, g.row(), QString::fromUtf8(key));
    // visualRect answers in viewport coordinates, so the click goes to the viewport while the key
    // goes to the view itself.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(ix).center());
    QTest::keyClick(v, Qt::Key_F8);
    QApplication::processEvents();
}

void saveScreenshot(QWidget *w, const QString &name)
{
    const QString dir = QStringLiteral(QUXOR_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

void IslFixture::SetUp()
{
    EngineTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it is checked here
    // before any year file is written.
    if (HasFatalFailure() || IsSkipped())
        return;
    MdlCtlForm::bindThemeReceiver();
    EXPECT_FALSE(MdlQuxorGenel::Theme_Load(false)) << "the shipped theme did not load";
    for (const int y : {2018, 2024})
        yearExec(y, QStringLiteral("INSERT INTO ISL_Firma ( [Adı], [Soyadı], [İlk Tarih], [Son Tarih] ) VALUES ( ?, ?, ?, ? )"),
                 {QStringLiteral("Örnek"), QStringLiteral("İşletme"), qx::dayNumber(QDate(y, 1, 1)),
                  qx::dayNumber(QDate(y, 12, 31))});
}

void IslFixture::resetModuleState()
{
    quxor::setTaxpayerListHandler({});
    IslRun::reset();
}

QString IslFixture::mukDir() const { return QFileInfo(yearFile(2, taxpayer(), 2024)).absolutePath() + QLatin1Char('/'); }

void IslFixture::yearExec(int year, const QString &sql, const QVariantList &params)
{
    runOnFile(mukDir() + yearFileName(year), sql, params);
}

void IslFixture::listChooses(int year)
{
    quxor::setTaxpayerListHandler(quxor::choosesTaxpayer(mukDir(), yearFileName(year), year, taxpayer()));
}

// ASSERT leaves only this function; callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop as
// well.
void IslFixture::openYear(int year)
{
    IslRun::setRights(1, 1);
    listChooses(year);
    bool changed = false;
    ASSERT_FALSE(IslMukellef::gsMukellef_Degistir(changed, nullptr).isEmpty());
}
