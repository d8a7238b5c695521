#pragma once
// What the ledger keeps for its module and report windows: the next-window
// code a closing window leaves and the go-to menu "&Git" (chart 1, voucher
// list 2, the taxpayer change), the templates under the ledger's report
// folder, and the voucher check of a report's period.

#include "reports/ReportWindow.h"

namespace MuhPencere {

const ReportWindow::Module &modul();

}  // namespace MuhPencere
