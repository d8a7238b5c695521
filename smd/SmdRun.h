#pragma once
// The freelance ledger's run state: the user's rights and what its working
// windows share.

#include "ui/forms/ModuleWindow.h"

namespace SmdRun {

void setRights(int moduleRights, int subModuleRights);
// The right to change data (the first sub-module bit).
bool writeRight();

// What the module's working windows share.
const ModuleWindow::Module &modul();

// A new run: no rights yet, the next-module code 1, the quit flag off.
void reset();

}  // namespace SmdRun
