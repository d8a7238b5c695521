#include "oto/MdlOto_Mukellef.h"

#include "oto/FrmOto_Ana.h"
#include "oto/OtoRun.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "qxrforms/TaxpayerSwitch.h"

#include <QtCore/QDate>

namespace OtoMukellef {

QString gsMukellef_Degistir(bool &changed, FrmOto_Ana *main)
{
    QX_TRACE("MdlOto", "gsMukellef_Degistir");
    const int oldYear = mdlQuxorDB::puYil_int();
    const QString oldDir = mdlQuxorDB::puMukDir_str(), oldDos = mdlQuxorDB::puMukDos_str();
    bool unusable = false;
    quxor::TaxpayerSwitch how;
    how.kind = 6;
    how.periodMonthFollows = true;
    // The office's windows date within the working year, not a firm period.
    how.firmPeriod = false;
    how.firmLoaded = [] {
        const int year = mdlQuxorDB::puYil_int();
        MdlQuxorGenel::MinMaxDateApply(qx::dayNumber(QDate(year, 1, 1)), qx::dayNumber(QDate(year, 12, 31)), QVariant());
    };
    how.chosen = [main, &unusable](bool other) {
        // A year file that could not be opened or repaired (the opening said
        // so): no work on it.
        if (!mdlQuxorDB::puCnHeld_bln(1)) {
            unusable = true;
            return;
        }
        if (other || !OtoRun::kasaOkundu())
            OtoRun::kasaTarihiOku(mdlQuxorDB::puMukDir_str());
        if (main)
            main->MenuEnabled();
    };
    const QString title = quxor::switchTaxpayer(changed, how);
    if (!unusable)
        return title;
    // Back to the office and year worked on before, when there was one.
    changed = false;
    mdlQuxorDB::puYilSet(oldYear);
    mdlOlmazsaOlmaz::gTrhOnarYil_Set(oldYear);
    if (mdlQuxorDB::puMukDirSet(oldDir) && mdlQuxorDB::puMukDosSet(oldDos) && !oldDir.isEmpty() && !oldDos.isEmpty()) {
        MdlQuxorGenel::setFirmValues(MdlQuxorGenel::gFirmaBilgiEx());
        how.firmLoaded();
    }
    return QString();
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
