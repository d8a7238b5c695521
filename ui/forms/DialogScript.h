#pragma once
// The modal show of the framework's own dialogs (input box, selection list,
// wait window, print dialog, message list). In the program it is exec(); in
// tests a DialogScript answers instead: the dialog is shown without a modal
// loop and the next queued step drives it with real events. A dialog the step
// leaves open counts as closed by the user, so no test ever waits on a window.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

class QDialog;

class DialogScript
{
public:
    using Step = std::function<void(QDialog *)>;

    DialogScript();
    ~DialogScript();
    DialogScript(const DialogScript &) = delete;
    DialogScript &operator=(const DialogScript &) = delete;

    // The step that answers the next dialog shown.
    void then(Step step) { steps_.append(std::move(step)); }
    // Object names of the dialogs shown, in order.
    const QStringList &shown() const { return shown_; }
    int count() const { return int(shown_.size()); }
    int pending() const { return int(steps_.size()); }

    static DialogScript *active();
    // Runs the next step on the shown dialog (none: the dialog is closed).
    void answer(QDialog *dialog);

private:
    QList<Step> steps_;
    QStringList shown_;
    DialogScript *previous_ = nullptr;
};

// Shows the dialog modally (or through the active script); the dialog's
// QDialog result afterwards.
int execDialog(QDialog *dialog);
