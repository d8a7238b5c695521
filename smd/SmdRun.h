#pragma once
// The freelance ledger's run state: the user's rights and what its working
// windows share.

#include "reports/ReportWindow.h"
#include "ui/forms/ModuleWindow.h"
#include "ui/services/ModuleMenu.h"

class GridControl;
class clsGridEX;

namespace SmdRun {

// The user's rights are the run's (quxor::runRights); set here by tests.
void setRights(int moduleRights, int subModuleRights);
// The right to change data (the first sub-module bit).
bool writeRight();

// What the module's working windows share.
const ModuleWindow::Module &modul();

// What the module's report windows share: the same, and the templates of
// the ledger's report folder.
const ReportWindow::Module &raporModul();
// The report folder of the ledger in the data root.
QString raporKlasoru();

// The tools menu and the module switch of a working window.
void aracVeModulMenuleri(ModuleChrome *chrome, const ModuleMenu::AddItem &add);

// The grid's print preview as its print settings stand; a preview that
// cannot be shown says "Ön İzleme Hatası". False when nothing was shown.
bool gridOnIzleme(QWidget *window, GridControl *grid, clsGridEX *wrapper);

// A new run: no rights yet, the next-module code 1, the quit flag off.
void reset();

}  // namespace SmdRun
