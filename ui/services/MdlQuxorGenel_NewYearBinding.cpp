#include "ui/services/MdlQuxorGenel_NewYearBinding.h"

#include "common/services/MdlQuxorGenel_NewYear.h"
#include "ui/dialogs/ClsMssgHstry.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/services/MdlQuxorGenel_ModuleHost.h"

#include <QtWidgets/QWidget>

namespace MdlQuxorGenel {

void bindNewYearChoice()
{
    setNewYearChoiceHandler([](QObject *window) {
        if (!MdlCtlForm::puQuit_bln())
            gMukSecim(qobject_cast<QWidget *>(window));
    });
}

void MssgHstrySink::add(const QString &text)
{
    history_.mssgAdd(text);  // it keeps one copy of a text
}

}  // namespace MdlQuxorGenel
