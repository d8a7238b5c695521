#pragma once
// The invisible host of a module run: shown modally by the entry method,
// its first activation loads the module's main window and the taxpayer
// list, asks for the taxpayer and year and shows the main window modally;
// when that returns the host closes, and the entry method returns the
// next-module code.

#include <QtCore/QPointer>
#include <QtWidgets/QDialog>

namespace quxor {
class ModuleWindows;
}

class FrmPublicGrid : public QDialog
{
    Q_OBJECT
public:
    explicit FrmPublicGrid(quxor::ModuleWindows *module, QWidget *parent = nullptr);
    ~FrmPublicGrid() override;

    bool hostSequenceRan() const { return started_; }
    QDialog *mainWindow() const { return main_; }

protected:
    void showEvent(QShowEvent *e) override;
    bool event(QEvent *e) override;

private:
    void firstActivation();
    void prModulBaslat();

    quxor::ModuleWindows *module_;
    QPointer<QDialog> main_;
    bool started_ = false;
};
