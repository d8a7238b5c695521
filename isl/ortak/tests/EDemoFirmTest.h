#pragma once
// The e-ledger window tests' taxpayer: the demo's 2024 business-ledger year
// with its firm row, its e-ledger documents and firm values, the period set.

#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/MdlQuxorGenel_Visual.h"
#include "testing/fixtures/DemoDftrByn.h"
#include "testing/fixtures/EngineTest.h"
#include "ui/forms/MdlCtlForm.h"

#include <QtCore/QDate>

namespace quxor::testing {

class EDemoFirmTest : public EngineTest
{
protected:
    Taxpayers taxpayers() const override { return {{2, QStringLiteral("ABC"), 2024}}; }
    void resetModuleState() override { MdlQuxorGenel::setFirmValues(nullptr); }
    // The windows draw with the shipped theme.
    static void loadTheme()
    {
        MdlCtlForm::bindThemeReceiver();
        EXPECT_FALSE(MdlQuxorGenel::Theme_Load(false)) << "the shipped theme did not load";
    }
    void openDemoFirm()
    {
        run(QStringLiteral("INSERT INTO ISL_Firma ( [Adı], [Faaliyet Kodu], [İlk Tarih], [Son Tarih] ) VALUES ( 'Demo', '471101', ?, ? )"),
            {qx::dayNumber(QDate(2024, 1, 1)), qx::dayNumber(QDate(2024, 12, 31))});
        QString e;
        ASSERT_TRUE(buildDemoDftrByn(year(), 2024, &e)) << e.toStdString();
        MdlQuxorGenel::setFirmValues(MdlQuxorGenel::gFirmaBilgiEx(ServiceDb::DbRef(year())));
        ASSERT_TRUE(MdlQuxorGenel::MinMaxDateCheck(ServiceDb::DbRef(year()), true));
    }
};

}  // namespace quxor::testing
