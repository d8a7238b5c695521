#include "isl/IslRun.h"

#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "ui/forms/MdlCtlForm.h"

namespace IslRun {
namespace {
struct State {
    int defter = 0;
    int ay = 0;
    int modules = 0;
    int subModules = 0;
};
State &st()
{
    static State s;
    return s;
}
}  // namespace

int bekleyenDefter() { return st().defter; }
void setBekleyenDefter(int code) { st().defter = code == 1 || code == 2 ? code : 0; }
int defterAyi() { return st().ay; }
void setDefterAyi(int month) { st().ay = month >= 0 && month <= 12 ? month : 0; }
int moduleRights() { return st().modules; }
void setRights(int moduleRights, int subModuleRights)
{
    st().modules = moduleRights;
    st().subModules = subModuleRights;
}
bool writeRight() { return (st().subModules & 1) != 0; }

const ModuleWindow::Module &modul()
{
    static const ModuleWindow::Module m{&setBekleyenDefter, QString(), {}};
    return m;
}

void reset()
{
    st() = State();
    MdlQuxorGenel::puModulKodAta(1);
    MdlCtlForm::puQuitAta(false);
}

}  // namespace IslRun
