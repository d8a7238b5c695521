#pragma once
// "Silinen ve Değiştirilen Kayıtlar": the change log of the year's vouchers,
// the changed and the deleted ones on two tabs with the logged lines of the
// current entry below; deleted vouchers are restored as new vouchers.

#include "common/data/DbConnection.h"
#include "ui/forms/ModuleWindow.h"

class QTabWidget;
class QLabel;
class GridControl;
class clsGridEX;
class FrmMuh_Ana;

class FrmMuhLog : public ModuleWindow
{
    Q_OBJECT
public:
    explicit FrmMuhLog(QWidget *parent = nullptr);

    void menuClick(const QString &key) override;
    // Both log grids afresh, then the detail.
    void GridYenile();
    // The detail of the current entry of the shown tab.
    void RowChange();
    // The logged lines of one entry (0 or less: none).
    void DetayGoster(qint32 logId, int kind);
    // Restores the selected deleted vouchers.
    void GeriAL();

    GridControl *GridDeg() const { return gridDeg_; }
    GridControl *GridSil() const { return gridSil_; }
    GridControl *GridDetay() const { return gridDetay_; }
    QTabWidget *tabs() const { return tabs_; }
    QString detailTitle() const;

private:
    GridControl *logGrid(const QString &name, bool multi);
    void DPaneGet();
    GridControl *current() const;
    void fill(GridControl *g, int kind);

    qx::DbConnectionPtr cn_;
    QTabWidget *tabs_ = nullptr;
    GridControl *gridDeg_ = nullptr, *gridSil_ = nullptr, *gridDetay_ = nullptr;
    clsGridEX *cGridDeg = nullptr, *cGridSil = nullptr, *cGridDetay = nullptr;
    QLabel *detailTitle_ = nullptr;
    int tab_ = -1;
};

namespace MuhLogPencere {
// Opens the log window modally from the main window, then the window it asked for.
void openLog(FrmMuh_Ana &main);
}  // namespace MuhLogPencere
