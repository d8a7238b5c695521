#pragma once
// The book rows behind one figure of the account summary, grouped under the
// figure's label, their amounts summed, with the grid's print preview.

#include "smd/core/SmdHesapOzet.h"

#include "ui/forms/ModuleWindow.h"

#include <memory>

class GridControl;
class GridRowsRecordSet;
class clsGridEX;

class FrmSmdDetay : public ModuleWindow
{
    Q_OBJECT
public:
    FrmSmdDetay(const SmdHesapOzet::Detay &detay, const QString &donem, QWidget *parent = nullptr);
    ~FrmSmdDetay() override;

    // Reads the rows; false (said to the user) when they could not be read.
    bool load();
    GridControl *grid() const { return grid_; }
    void menuClick(const QString &key) override;

private:
    SmdHesapOzet::Detay detay_;
    QString donem_;
    GridControl *grid_ = nullptr;
    clsGridEX *gx_ = nullptr;
    std::shared_ptr<GridRowsRecordSet> rs_;
};
