#pragma once
// The taxpayer switch of the general ledger: the taxpayer list shown, the
// choice taken into the taxpayer context, and everything that hangs on the
// firm reloaded (firm values, period window, working month, enabling and
// tax-kind captions of the main window); the counter files go only when the
// taxpayer or year really changed. Also the copy-target picker.

#include "qxrforms/TaxpayerSwitch.h"

#include <QtCore/QString>

class FrmMuh_Ana;

namespace MuhMukellef {

// The list is the shared one (quxor::showTaxpayerList; tests answer for it
// with quxor::setTaxpayerListHandler).

// mode 0 shows the list; mode -1 (account picker) loads the period window
// and deletes the counter files without a list. The status-bar text
// ("<taxpayer> [<year>]") when a taxpayer was chosen, else "".
QString gsMukellef_Degistir(bool &changed, int mode, FrmMuh_Ana *main = nullptr);

// The switch from a window: on a choice the main window's status bar shows it.
bool gMukSecim(FrmMuh_Ana *main);

// The copy-target picker: the chosen taxpayer's name, its folder and file in
// the arguments; "" (arguments kept) when nothing was chosen.
QString gf_str_mukCopySelect(QString &folder, QString &file, const QString &caption);

// The enabling of the firm-dependent keys and the captions, from the loaded
// firm values (run by the switch; public for the window's first showing).
void applyFirmState(FrmMuh_Ana &main);

}  // namespace MuhMukellef
