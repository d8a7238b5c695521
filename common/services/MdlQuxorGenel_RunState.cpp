/*
 * Free getters and setters over one function-local static record, created with its defaults at the
 * first call, so each getter sees the last value set; access takes no lock here.
 */
#include "common/services/MdlQuxorGenel_RunState.h"

#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/mdldftrbynconst.h"

namespace MdlQuxorGenel {

namespace {
struct RunStateValues {
    qint32 usageMode = 0;
    QString userName;
    qint32 apiTestReal = 1;
    bool apiSet = false;
    int runMode = 0;
};
RunStateValues &runState()
{
    static RunStateValues s;
    return s;
}
}  // namespace

qint32 puCalismaModu_lng() { return runState().usageMode; }
void puCalismaModuAta(qint32 mode) { runState().usageMode = mode; }

QString APP_UserName() { return runState().userName; }
void APP_UserNameAta(const QString &name)
{
    if (!name.isEmpty())
        runState().userName = name;
}

// The stored mode counts only while apiSet is true: setting 0 gives 0, a reset gives 1 again.
qint32 puApiTestReal_lng() { return runState().apiSet ? runState().apiTestReal : 1; }
void puApiTestRealAta(qint32 mode)
{
    runState().apiTestReal = mode;
    runState().apiSet = true;
}
bool apiTestRealIsSet() { return runState().apiSet; }
void resetApiTestReal()
{
    runState().apiSet = false;
    runState().apiTestReal = 1;
}

int runMode() { return runState().runMode; }
void setRunMode(int mode) { runState().runMode = mode; }

int runningModuleKind()
{
    const int k = mdldftrbynconst::gf_int_moduleKind();
    // A helper kind outside 2 to 6, such as 1, gives way to the broker's kind, returned without a
    // range check.
    return (k >= 2 && k <= 6) ? k : mdlQuxorDB::moduleKind();
}

QString moduleDisplayName()
{
    return mdldftrbynconst::moduleNameOf(runningModuleKind());
}

}  // namespace MdlQuxorGenel
