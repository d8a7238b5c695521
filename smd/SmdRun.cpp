/*
 * Keeps what the ledger's windows share during a run: access to the user's rights, the module
 * records handed to working and report windows, and the report folder. The rights themselves are
 * held by the quxor run, so reset must come before a new run's rights are set, or it would wipe
 * them.
 */
#include "smd/SmdRun.h"

#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "reports/MdlGridToFrp.h"
#include "ui/grid/GridControl.h"
#include "reports/data/ReportTemplates.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/clsQuxorForm.h"
#include "ui/services/ModuleStart.h"

namespace SmdRun {
namespace {
// Gives the module records a callable go-to target that does nothing.
void noGoTo(int) {}
}  // namespace

void setRights(int moduleRights, int subModuleRights) { quxor::setRunRights({moduleRights, subModuleRights}); }
bool writeRight() { return quxor::runRights().canWrite(); }

const ModuleWindow::Module &modul()
{
    static const ModuleWindow::Module m{&noGoTo, QString(), {}};
    return m;
}

const ReportWindow::Module &raporModul()
{
    static const ReportWindow::Module m = [] {
        ReportWindow::Module v;
        v.setGoTo = &noGoTo;
        // The folder is worked out at each template request, so a data root changed after this
        // static was built is still followed.
        v.templates = [](const QString &name, bool dmx) { return reportTemplates(raporKlasoru(), name, dmx); };
        return v;
    }();
    return m;
}

QString raporKlasoru() { return mdlQuxorDB::puDataRoot_str() + clsQuxorForm::reportFolder(5); }

void aracVeModulMenuleri(ModuleChrome *chrome, const ModuleMenu::AddItem &add)
{
    ModuleMenu::toolAndModuleMenus(chrome, QStringLiteral("MDL_SMDefter"), add);
}

bool gridOnIzleme(QWidget *window, GridControl *grid, clsGridEX *wrapper)
{
    return MdlGridToFrp::puGridPrintPreview(window, grid, wrapper);
}

void reset()
{
    quxor::setRunRights({});
    MdlQuxorGenel::puModulKodAta(1);
    MdlCtlForm::puQuitAta(false);
}

}  // namespace SmdRun
