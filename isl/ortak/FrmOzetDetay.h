#pragma once
// The book rows behind one figure of a ledger's account summary, grouped
// under the figure's label, their amounts summed, with the grid's print
// preview under the period, the label and the firm.

#include "isl/ortak/core/DefterDokum.h"

#include "ui/forms/ModuleWindow.h"

#include <memory>

class GridControl;
class GridRowsRecordSet;
class clsGridEX;

class OzetDetayWindow : public ModuleWindow
{
    Q_OBJECT
public:
    // `objectName` and `section` (the settings folder) are the module's.
    OzetDetayWindow(const DefterDokum::OzetDetay &detay, const QString &donem, const ModuleWindow::Module &module,
                    const QString &objectName, const QString &section, QWidget *parent = nullptr);
    ~OzetDetayWindow() override;

    // Reads the rows; false (said to the user) when they could not be read.
    bool load();
    // The grid's print preview; false when nothing was shown (said).
    bool onIzle();
    GridControl *grid() const { return grid_; }
    void menuClick(const QString &key) override;

private:
    DefterDokum::OzetDetay detay_;
    QString donem_, section_;
    GridControl *grid_ = nullptr;
    clsGridEX *gx_ = nullptr;
    std::shared_ptr<GridRowsRecordSet> rs_;
};
