#pragma once
// The business ledger's taxpayer switch: the taxpayer list shown modally,
// the choice taken over (year, folder, file, in that order), the firm values
// and the period window reloaded on every return, the year and firm rules
// applied to the main window, and the counter files dropped only when the
// folder or file changed.

#include "qxrforms/TaxpayerSwitch.h"

#include <QtCore/QString>

class FrmIsl_Ana;

namespace IslMukellef {

// The list is the shared one (quxor::showTaxpayerList; tests answer for it
// with quxor::setTaxpayerListHandler).

// The switch: the status-bar text of the chosen taxpayer ("" when none was
// chosen); `changed` when the folder or year file differs from before.
QString gsMukellef_Degistir(bool &changed, FrmIsl_Ana *main);
// The main window's taxpayer command: the switch, and a non-empty text
// into the window's status bar. True when the taxpayer changed.
bool gMukSecim(FrmIsl_Ana *main);

}  // namespace IslMukellef
