/*
 * Moves the ledger to another taxpayer-year and fits the main window to the firm loaded there. The
 * shared switch shows the list and calls back through firmLoaded, where the working month is set
 * and applyFirmState turns menu keys on or off from the firm values. Mode -1 bypasses the list for
 * callers that have already set the taxpayer.
 */
#include "muh/MdlMuhasebe_Mukellef.h"
#include "ui/forms/MdlCtlForm.h"
#include "muh/core/MdlMuhasebe_Kira.h"

#include "muh/core/clsMihsap.h"

#include "muh/FrmMuh_Ana.h"
#include "muh/MdlMuhasebe_Run.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/ServiceDb.h"
#include "qxrforms/TaxpayerSwitch.h"
#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "ui/forms/MdlWQForm.h"

namespace MuhMukellef {
namespace {

constexpr int kKind = 3;

}  // namespace

void applyFirmState(FrmMuh_Ana &main)
{
    using MdlQuxorGenel::firmValue;
    const bool rent = MdlMuhasebe::MUH_KiraVarMi();
    const QString integrator = firmValue(QString::fromUtf8("fld_00_edefterEntegratoræ")).toString();
    main.setKeyEnabled(QStringLiteral("Otomatik_Kira_Kayıtları"), rent);
    // A firm without a stock cost method reads as 0 and gets the key disabled.
    main.setKeyEnabled(QStringLiteral("Stok_Maliyet_Detay_Liste"),
                       firmValue(QStringLiteral("Stok Maliyet Yöntemi")).toInt() != 0);
    // An empty integrator enables this key and disables the next one. A name with the prefix below
    // does the reverse, and any other name disables both.
    main.setKeyEnabled(QStringLiteral("menu_eDefterAlan"), integrator.isEmpty());
    main.setKeyEnabled(QStringLiteral("menu_eDefterSorgula"),
                       integrator.startsWith(QStringLiteral("UYUMSOFT"), Qt::CaseInsensitive));
    // The outside document service's settings belong to the firm now open.
    MdlMuhasebe::puMihsapYenile();
    // Read after the refresh above; earlier it would still be the previous firm's authority.
    main.setKeyEnabled(QStringLiteral("Transfer_Al_MuhasebeMisap"), MdlMuhasebe::puMihsap_obj()->pupAuthority_int() != 0);
    const QVariant stopaj = firmValue(QStringLiteral("Stopaj Dönem"));
    // A firm without this value keeps the key. Only a stored 9 turns it off; 1 or 3 leaves it on.
    main.setKeyEnabled(QStringLiteral("Gelir_Stopaj_Beyannamesi"), !(stopaj.isValid() && stopaj.toInt() == 9));
    main.gs_xxx_design();
}

QString gsMukellef_Degistir(bool &changed, int mode, FrmMuh_Ana *main)
{
    if (mode == -1) {
        // Reported as changed even when the date check below fails, because its result is
        // discarded.
        changed = true;
        // It says what failed and clears the period, so no entry passes on the old taxpayer's dates.
        (void)MdlQuxorGenel::MinMaxDateCheck(ServiceDb::DbRef(mdlQuxorDB::puCn_ado(1)), true);
        mdlQuxorDB::puMukIncFilesDelete();
        return QString();
    }
    quxor::TaxpayerSwitch how;
    how.kind = kKind;
    // The hook copies the window pointer, so the window must live until the switch returns. With a
    // null window the month is still set and the key enabling is skipped.
    how.firmLoaded = [main] {
        mdlOlmazsaOlmaz::gTrhOnarAy_Set(MdlQuxorGenel::MinMaxDateDefMonth(qint16(mdlOlmazsaOlmaz::giTrhOnarAy()), false));
        if (main)
            applyFirmState(*main);
    };
    return quxor::switchTaxpayer(changed, how);
}

bool gMukSecim(FrmMuh_Ana *main)
{
    bool changed = false;
    const QString text = gsMukellef_Degistir(changed, 0, main);
    // An empty text means nothing was chosen, so the old caption stays. The return value answers a
    // different question: whether the taxpayer or year changed.
    if (main && !text.isEmpty())
        main->setStatusCaption(text);
    return changed;
}

QString gf_str_mukCopySelect(QString &folder, QString &file, const QString &caption)
{
    return quxor::pickTaxpayer(kKind, folder, file, caption);
}

}  // namespace MuhMukellef
