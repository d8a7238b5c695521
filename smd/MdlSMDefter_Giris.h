#pragma once
// The freelance ledger's module run (the start contract, the host with the
// taxpayer switch and the main window, the run's end) and its taxpayer
// switch.

#include <QtCore/QString>
#include <QtCore/QVariantList>

class FrmSmd_Ana;

namespace SmdGiris {

// The module entry: the next-module code (0 end, 1 launcher, 2..6 a module,
// -1 e-declarations).
int QUXOR_MDLSMDefter(const QString &x_strKey, const QVariantList &x_varParams);

// The switch: the status-bar text of the chosen taxpayer ("" when none was
// chosen); `changed` when the folder or year file differs from before. The
// firm values and the period window are reloaded and the year and firm
// rules applied to the main window.
QString gsMukellef_Degistir(bool &changed, FrmSmd_Ana *main);
// The main window's taxpayer command: the switch, and a non-empty text
// into the window's status bar. True when the taxpayer changed.
bool gMukSecim(FrmSmd_Ana *main);

}  // namespace SmdGiris
