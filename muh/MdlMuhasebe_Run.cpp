#include "muh/MdlMuhasebe_Run.h"

#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"

namespace MuhRun {
namespace {
struct State {
    int goTo = 0;
    int modules = 0;
    int subModules = 0;
};
State &st()
{
    static State s;
    return s;
}
}  // namespace

int goTo() { return st().goTo; }
void setGoTo(int code) { st().goTo = code; }
int moduleRights() { return st().modules; }
int subModuleRights() { return st().subModules; }
void setRights(int moduleRights, int subModuleRights)
{
    st().modules = moduleRights;
    st().subModules = subModuleRights;
}
bool writeRight() { return (st().subModules & 1) != 0; }

bool puYazmaYetkisi_bln()
{
    if (writeRight())
        return true;
    MdlWQForm::MsgBoxEX(QStringLiteral("Bu işlem için yetkiniz bulunmuyor.\r\nKayıt değiştirme yetkisi için "
                                       "sistem yöneticinize başvurunuz."),
                        QString(), QString(), QStringLiteral("Yetki"), 0, 48);
    return false;
}

void reset()
{
    st() = State();
    MdlQuxorGenel::puModulKodAta(1);
    MdlCtlForm::puQuitAta(false);
}

}  // namespace MuhRun
