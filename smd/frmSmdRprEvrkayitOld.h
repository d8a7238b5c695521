#pragma once
// "Evrak Kayıt Raporları": every counted row of the two books of the year,
// expenses and income on two tabs, read-only, to sort, group (by month
// for one), filter and search with the grid tools, and the current tab
// printed through the grid's print preview.

#include "ui/forms/ModuleWindow.h"

#include <memory>

class GridControl;
class QTabWidget;
class SmdKitapKayitlari;
class clsGridEX;
class ModuleMainWindow;

class frmSmdRprEvrkayitOld : public ModuleWindow
{
    Q_OBJECT
public:
    explicit frmSmdRprEvrkayitOld(ModuleMainWindow *main = nullptr, QWidget *parent = nullptr);
    ~frmSmdRprEvrkayitOld() override;

    // Builds the window and reads both books; false (said) when a book could not be read.
    bool load();
    void menuClick(const QString &key) override;

    QTabWidget *tabs() const { return tabs_; }
    GridControl *grid(int tab) const { return grids_[tab == 0 ? 0 : 1]; }
    clsGridEX *wrapper(int tab) const { return gx_[tab == 0 ? 0 : 1]; }
    // The current tab's grid set up for its printout (titles, firm, date) and previewed.
    void EvrakRapor();

private:
    bool GridleriHazirla();
    void MukSecim();
    void saveOptions() override;

    ModuleMainWindow *main_ = nullptr;
    QTabWidget *tabs_ = nullptr;
    GridControl *grids_[2] = {nullptr, nullptr};
    clsGridEX *gx_[2] = {nullptr, nullptr};
    std::shared_ptr<SmdKitapKayitlari> rs_[2];
};
