#include "smd/SmdRun.h"

#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "ui/forms/MdlCtlForm.h"

namespace SmdRun {
namespace {
struct State {
    int modules = 0;
    int subModules = 0;
};
State &st()
{
    static State s;
    return s;
}
void noGoTo(int) {}
}  // namespace

void setRights(int moduleRights, int subModuleRights)
{
    st().modules = moduleRights;
    st().subModules = subModuleRights;
}
bool writeRight() { return (st().subModules & 1) != 0; }

const ModuleWindow::Module &modul()
{
    static const ModuleWindow::Module m{&noGoTo, QString(), {}};
    return m;
}

void reset()
{
    st() = State();
    MdlQuxorGenel::puModulKodAta(1);
    MdlCtlForm::puQuitAta(false);
}

}  // namespace SmdRun
