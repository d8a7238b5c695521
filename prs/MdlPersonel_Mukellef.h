#pragma once
// The payroll module's employer switch: the employer list chooses the
// employer, year and month; the core takes the choice over.

#include "qxrforms/TaxpayerSwitch.h"

#include <QtCore/QString>

#include <functional>

namespace MdlPersonel {

// The list is the shared one (quxor::showTaxpayerList; tests answer for it
// with quxor::setTaxpayerListHandler); its month is the employer's active month.

// The switch: returns the status-bar text of the chosen employer ("" when
// none was chosen); `changed` when the employer changed. The main window
// (when there is one) gets the department switch.
QString gsMukellef_Degistir(bool &changed);
// The switch from a window: the caption goes on the main window's status bar.
bool gMukSecim();

// The employer picked as the target of a move or copy ("" when none).
QString puTransferIsveren_str(QString &folder, QString &file);

// The status-bar text of the current employer, year and active month.
QString puDurumYazisi_str(const QString &name);

// The main window's hooks: its status caption and its department switch.
struct MainHooks {
    std::function<void(const QString &)> setStatusCaption;
    std::function<void(bool)> setDepEnable;
};
void setMainHooks(MainHooks hooks);

}  // namespace MdlPersonel
