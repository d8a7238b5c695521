#pragma once
// What the module host needs of the library it runs: its main window (a
// dialog carrying its form chrome, shown modally) and its taxpayer-change
// routine (which shows the taxpayer list and takes over the choice). Each
// library's entry class fills it; the host calls nothing else.

#include <QtCore/QString>
#include <QtCore/QVariantList>

class ClsSock;
class CtlForm;
class QDialog;
class QWidget;

namespace quxor {

class ModuleWindows
{
public:
    virtual ~ModuleWindows() = default;
    // Before the common start: what the library prepares of its own (its
    // settings store, its seams, its data layer's engine).
    virtual void beforeStart(const QVariantList &params) {}
    // After a successful common start: the library's own start (rights,
    // bindings). False refuses the start; the run then returns its code.
    virtual bool afterStart(const QVariantList &params) { return true; }
    // The library's module kind (2 business ledger … 6 office automation).
    virtual int moduleKind() const = 0;
    // Makes the main window (loaded, not shown); the host owns it for the run.
    virtual QDialog *createMainWindow() = 0;
    // The chrome of one of the library's windows, null when it has none.
    virtual CtlForm *chromeOf(QWidget *window) const = 0;
    // The taxpayer change: shows the list, takes over the choice, reloads the
    // firm values; sets `changed` when the folder or year file changed and
    // returns the status-bar caption, "" when nothing was chosen. Mode 0 at
    // the start and from gMukSecim (the general ledger also knows -1).
    virtual QString mukellefDegistir(bool &changed, int mode) = 0;
    // Loads the taxpayer list window before the first change (optional).
    virtual void loadTaxpayerList() {}
    // Hands the module's socket wrapper to the main window (InSock).
    virtual void setInSock(QWidget *mainWindow, ClsSock *sock) {}
    // Runs after the main window closed, before the run ends (the payroll
    // clears its sick-leave service state there).
    virtual void afterMainWindow() {}
    // At the end of every run, whatever the start gave: the library's
    // windows, locks and connections go.
    virtual void runEnded() {}
};

}  // namespace quxor
