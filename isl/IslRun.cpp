/*
 * Keeps the small state that the ledger's windows hand to one another, in one static object behind
 * plain getters and setters. The two module records give windows the setter for the pending book,
 * and reset() puts everything back for a new run.
 */
#include "isl/IslRun.h"

#include "isl/IslRapor.h"
#include "isl/IslStok.h"

#include "reports/data/ReportTemplates.h"

#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/services/ModuleStart.h"

namespace IslRun {
namespace {
struct State {
    int defter = 0;
    int ay = 0;
};
State &st()
{
    static State s;
    return s;
}
}  // namespace

int bekleyenDefter() { return st().defter; }
// A code other than 1 or 2 counts as no request: 3 is stored as 0.
void setBekleyenDefter(int code) { st().defter = code == 1 || code == 2 ? code : 0; }
int defterAyi() { return st().ay; }
// Months 1 to 12 are kept and 0 means none; 13 or -1 becomes 0.
void setDefterAyi(int month) { st().ay = month >= 0 && month <= 12 ? month : 0; }
int moduleRights() { return quxor::runRights().modules; }
void setRights(int moduleRights, int subModuleRights) { quxor::setRunRights({moduleRights, subModuleRights}); }
bool writeRight() { return quxor::runRights().canWrite(); }

const ModuleWindow::Module &modul()
{
    static const ModuleWindow::Module m{&setBekleyenDefter, QString(), {}};
    return m;
}

const ReportWindow::Module &raporModul()
{
    static const ReportWindow::Module m = [] {
        ReportWindow::Module v;
        v.setGoTo = &setBekleyenDefter;
        // The folder is worked out at each call, so the templates follow the data root in force
        // then and not the one at first use.
        v.templates = [](const QString &name, bool dmx) { return reportTemplates(IslRapor::raporKlasoru(), name, dmx); };
        return v;
    }();
    return m;
}

void reset()
{
    st() = State();
    IslStok::setHareketPenceresi({});  // bound again by the module's start
    quxor::setRunRights({});
    MdlQuxorGenel::puModulKodAta(1);
    MdlCtlForm::puQuitAta(false);
}

}  // namespace IslRun
