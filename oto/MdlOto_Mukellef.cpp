#include "oto/MdlOto_Mukellef.h"

#include "oto/FrmOto_Ana.h"
#include "oto/OtoRun.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "qxrforms/TaxpayerSwitch.h"

#include <QtCore/QDate>

namespace OtoMukellef {

QString gsMukellef_Degistir(bool &changed, FrmOto_Ana *main)
{
    QX_TRACE("MdlOto", "gsMukellef_Degistir");
    quxor::TaxpayerSwitch how;
    how.kind = 6;
    how.periodMonthFollows = true;
    // The office's windows date within the working year, not a firm period.
    how.firmPeriod = false;
    how.firmLoaded = [] {
        const int year = mdlQuxorDB::puYil_int();
        MdlQuxorGenel::MinMaxDateApply(qx::dayNumber(QDate(year, 1, 1)), qx::dayNumber(QDate(year, 12, 31)), QVariant());
    };
    how.chosen = [main](bool other) {
        if (other || !OtoRun::kasaOkundu())
            OtoRun::kasaTarihiOku(mdlQuxorDB::puMukDir_str());
        if (main)
            main->MenuEnabled();
    };
    return quxor::switchTaxpayer(changed, how);
}

bool gMukSecim(FrmOto_Ana *main)
{
    bool changed = false;
    const QString text = gsMukellef_Degistir(changed, main);
    if (main && !text.isEmpty())
        main->setStatusCaption(text);
    return changed;
}

}  // namespace OtoMukellef
