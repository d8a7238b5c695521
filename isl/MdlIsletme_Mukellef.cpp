/*
 * Runs the shared taxpayer switch with the ledger's own settings, and refreshes the service values
 * and the main window through a callback once the firm is loaded.
 */
#include "isl/MdlIsletme_Mukellef.h"

#include "isl/FrmIsl_Ana.h"

#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "isl/ortak/core/mdlDftrByn.h"

namespace IslMukellef {

QString gsMukellef_Degistir(bool &changed, FrmIsl_Ana *main)
{
    QX_TRACE("MdlIsletme", "gsMukellef_Degistir");
    quxor::TaxpayerSwitch how;
    how.kind = 2;
    how.periodMonthFollows = true;
    how.firmLoaded = [main] {
        // The service values of the e-ledger years follow the taxpayer.
        mdlDftrByn::gs_xxx_firmaDegerleriAl(MdlQuxorGenel::firmValue);
        // The service values are refreshed first and without a window too; only the window's rules
        // need `main`.
        if (main)
            main->yilVeFirmaKurallari();
    };
    return quxor::switchTaxpayer(changed, how);
}

bool gMukSecim(FrmIsl_Ana *main)
{
    bool changed = false;
    const QString text = gsMukellef_Degistir(changed, main);
    // Text and flag are separate: choosing the same taxpayer again can update the caption and
    // still return false.
    if (main && !text.isEmpty())
        main->setStatusCaption(text);
    return changed;
}

}  // namespace IslMukellef
