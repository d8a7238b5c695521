#pragma once
// The office switch: the shared taxpayer switch over the office list, the
// office's own record as the firm values and the working year as the date
// window; on a choice "kasa.oto" is read (only when the office or year
// changed) and the main window's enabling runs again.

#include <QtCore/QString>

class FrmOto_Ana;

namespace OtoMukellef {

// The status-bar text of the chosen office ("" when none was chosen);
// `changed` when the folder or year file differs from before.
QString gsMukellef_Degistir(bool &changed, FrmOto_Ana *main);
// The switch from the main window: a chosen office's text into its status
// bar. True when the office or year changed.
bool gMukSecim(FrmOto_Ana *main);

}  // namespace OtoMukellef
