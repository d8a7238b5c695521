#pragma once
// What the ledger keeps for its module and report windows: the next-window
// code a closing window leaves and the go-to menu "&Git" (chart 1, voucher
// list 2, the taxpayer change), the templates under the ledger's report
// folder, and the voucher check of a report's period.

#include "reports/ReportWindow.h"
#include "ui/services/ModuleMenu.h"

#include <functional>

namespace MuhPencere {

const ReportWindow::Module &modul();

// The tools menu "Araç" and the module switch "Modüller" of a working
// window, each item added through `add` (the window's keyed item).
using AddItem = ModuleMenu::AddItem;
void aracVeModulMenuleri(ModuleChrome *chrome, const AddItem &add);

// A message of a ledger window through the program's message box.
int mesaj(const QString &source, const QString &title, const QString &text, int icon, int buttons = 0, int timeout = 0,
          int defaultButton = 0);

}  // namespace MuhPencere
