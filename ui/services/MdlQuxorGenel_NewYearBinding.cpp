#include "ui/services/MdlQuxorGenel_NewYearBinding.h"

#include "common/data/broker/mdlQuxorDB.h"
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

void yeniCalismaYili(QWidget *parent)
{
    ClsMssgHstry history;
    MssgHstrySink sink(history);
    const qint16 yil = mdlQuxorDB::puYil_int();
    // The run asks, says and records what it did itself; the history shows it.
    (void)puCreateNewYear(0, QString(), yil, qint16(yil + 1), mdlQuxorDB::puMukDir_str(), parent, &sink);
    if (history.mssgCount() > 0)
        history.mssgShowMarkup(QStringLiteral("Yeni çalışma yılı"));
}

}  // namespace MdlQuxorGenel
