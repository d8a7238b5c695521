/*
 * Keeps the ledger's go-to code and passes the user's rights through to the framework's run, so
 * there is no second copy to drift apart. Commands that change data call puYazmaYetkisi_bln first,
 * and reset() clears both stores together.
 */
#include "muh/MdlMuhasebe_Run.h"

#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/services/ModuleStart.h"

namespace MuhRun {
namespace {
struct State {
    int goTo = 0;
};
State &st()
{
    static State s;
    return s;
}
}  // namespace

int goTo() { return st().goTo; }
void setGoTo(int code) { st().goTo = code; }
int moduleRights() { return quxor::runRights().modules; }
int subModuleRights() { return quxor::runRights().subModules; }
void setRights(int moduleRights, int subModuleRights) { quxor::setRunRights({moduleRights, subModuleRights}); }
bool writeRight() { return quxor::runRights().canWrite(); }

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
    // Assigning a fresh State also clears fields added later, without a change here.
    st() = State();
    quxor::setRunRights({});
    MdlQuxorGenel::puModulKodAta(1);
    MdlCtlForm::puQuitAta(false);
}

}  // namespace MuhRun
