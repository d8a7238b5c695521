#include "ui/services/ModuleRun.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorForm.h"
#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/DesktopSeams.h"
#include "ui/forms/clsPrinters.h"
#include "ui/services/FrmPublicGrid.h"
#include "ui/services/MdlQuxorGenel_ModuleHost.h"
#include "ui/services/MdlQuxorGenel_NewYearBinding.h"
#include "ui/services/MdlQuxorGenel_RunEnd.h"
#include "ui/services/ModuleWindows.h"

namespace quxor {

int runModule(ModuleWindows &module, const QString &startKey, const QVariantList &params, int *startResult)
{
    QX_TRACE("ModuleRun", "runModule");
    // This library's own copies of the seams and module values.
    MdlWQForm::bindMessageSeam();
    clsPrinters::bindPrinterSeam();
    DesktopSeams::bindDesktopSeams();
    MdlCtlForm::bindThemeReceiver();
    MdlQuxorGenel::bindNewYearChoice();
    mdldftrbynconst::setModuleKind(module.moduleKind());
    mdlQuxorDB::setModuleKind(module.moduleKind());
    MdlCtlForm::puQuitAta(false);
    MdlQuxorGenel::beginRunWindows();
    mdlQuxorDB::puRepairPopupSet(1);
    module.beforeStart(params);
    int start = MdlQuxorGenel::puDllStart_lng(startKey, QVariant(params));
    if (start == 0 && !module.afterStart(params))
        start = -1;
    if (startResult)
        *startResult = start;
    if (start == 0) {
        MdlQuxorGenel::setModuleWindows(&module);
        {
            FrmPublicGrid host(&module);
            host.exec();
        }
        MdlQuxorGenel::setModuleWindows(nullptr);
    }
    const int code = MdlQuxorGenel::puModulKod_int();
    module.runEnded();
    MdlQuxorGenel::APP_Close();
    MdlQuxorGenel::puAnaFormAta(nullptr);
    MdlQuxorForm::puModulSockRelease();
    MdlCtlForm::puQuitAta(false);
    return code;
}

}  // namespace quxor
