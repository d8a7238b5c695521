/*
 * Starts the ledger's module run and switches its taxpayer. The entry builds a host object whose
 * overrides clear the run state, bind the shared forms and create the main window. The host's
 * switch and the window's own taxpayer command go through the same function, which reloads the
 * firm values before the menu rules that depend on them are applied.
 */
#include "smd/MdlSMDefter_Giris.h"

#include "smd/FrmSmd_Ana.h"
#include "smd/SmdRun.h"

#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "isl/ortak/core/mdlDftrByn.h"
#include "isl/ortak/frmdftbynmukupdate.h"
#include "qxrforms/FrmQxrAcklm.h"
#include "qxrforms/FrmQxrFaaliyet.h"
#include "qxrforms/FrmQxrMukListe.h"
#include "qxrforms/FrmQxrSecim.h"
#include "qxrforms/TaxpayerSwitch.h"
#include "ui/services/ModuleStart.h"

namespace SmdGiris {
namespace {

constexpr int kKind = 5;  // freelance ledger

class SmdModule : public quxor::ModuleStart
{
public:
    SmdModule() : ModuleStart(kKind) {}
    QString mukellefDegistir(bool &changed, int) override
    {
        // The unchecked cast holds because makeMainWindow creates nothing but an FrmSmd_Ana. A
        // null window stays null through it.
        return gsMukellef_Degistir(changed, static_cast<FrmSmd_Ana *>(mainWindow()));
    }

protected:
    void preparing(const QVariantList &) override { SmdRun::reset(); }
    bool started(const QVariantList &, const quxor::UserRights &) override
    {
        FrmQxrAcklm::bind();
        FrmQxrFaaliyet::bind();
        FrmQxrSecim::bind();
        // The taxpayer list's firm card is the single-entry ledgers' one, for every year.
        FrmQxrMukListe::setCardOpener([](QWidget *parent, const QString &yearFile, const QString &caption) {
            DftrBynMukKart::open(kKind, parent, yearFile, caption);
        });
        return true;
    }
    ModuleMainWindow *makeMainWindow() override { return new FrmSmd_Ana(); }
};

}  // namespace

int QUXOR_MDLSMDefter(const QString &x_strKey, const QVariantList &x_varParams)
{
    QX_TRACE("CLSQUXOR_SMDefter", "QUXOR_MDLSMDefter");
    SmdModule module;
    // Narrowing to 16 bits leaves the next-module codes, -1 to 6, unchanged.
    return qint16(module.run(x_strKey, x_varParams));
}

QString gsMukellef_Degistir(bool &changed, FrmSmd_Ana *main)
{
    QX_TRACE("MdlSMDefter", "gsMukellef_Degistir");
    quxor::TaxpayerSwitch how;
    how.kind = kKind;
    how.periodMonthFollows = true;
    how.firmLoaded = [main] {
        // The service values of the e-ledger years follow the taxpayer.
        mdlDftrByn::gs_xxx_firmaDegerleriAl(MdlQuxorGenel::firmValue);
        // Without a window the firm values are still reloaded; just the menu step is skipped.
        if (main)
            main->gsMenuYilAyar();
    };
    return quxor::switchTaxpayer(changed, how);
}

bool gMukSecim(FrmSmd_Ana *main)
{
    bool changed = false;
    const QString text = gsMukellef_Degistir(changed, main);
    // An empty text means no taxpayer was chosen, so the bar keeps its former text. Picking the
    // same taxpayer again gives a text while `changed` stays false.
    if (main && !text.isEmpty())
        main->setStatusCaption(text);
    return changed;
}

}  // namespace SmdGiris
