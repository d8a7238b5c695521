/*
 * Keeps the active script in one static pointer; each script remembers the one before it and puts
 * it back when destroyed, so nested scripts must end in reverse order.
 */
#include "ui/forms/DialogScript.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>

namespace {
DialogScript *&currentScript()
{
    static DialogScript *s = nullptr;
    return s;
}
}  // namespace

DialogScript::DialogScript() : previous_(currentScript()) { currentScript() = this; }

DialogScript::~DialogScript() { currentScript() = previous_; }

DialogScript *DialogScript::active() { return currentScript(); }

void DialogScript::answer(QDialog *dialog)
{
    shown_.append(dialog->objectName());
    dialog->show();
    QApplication::processEvents();
    if (!steps_.isEmpty()) {
        // Taken off the queue before it runs, so a dialog that the step itself opens through
        // execDialog gets the following step.
        Step step = steps_.takeFirst();
        step(dialog);
    }
    QApplication::processEvents();
    if (dialog->isVisible())
        dialog->reject();
    if (dialog->isVisible())  // a dialog that may not be closed still ends its show
        dialog->hide();
}

int execDialog(QDialog *dialog)
{
    if (!dialog)
        return QDialog::Rejected;
    if (DialogScript *s = DialogScript::active()) {
        s->answer(dialog);
        return dialog->result();
    }
    return dialog->exec();
}
