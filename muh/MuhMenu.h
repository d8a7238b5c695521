#pragma once
// The general ledger's rows of its menu table (ModuleMenu): what every key
// of its main window opens, and the windows its go-to loop opens.

#include "ui/services/ModuleMenu.h"

class FrmMuh_Ana;

namespace MuhMenu {

const ModuleMenu::Table &table();

// The windows the go-to loop opens: 1 the chart of accounts, 2 the voucher
// list; nullptr while the window is not in this version.
using GoToOpener = void (*)(FrmMuh_Ana &);
GoToOpener goToWindow(int code);

}  // namespace MuhMenu
