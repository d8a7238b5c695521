#pragma once
// The month-end and period-end window: rent accruals (mode 2), the VAT
// offset (mode 3) and the period-end run (mode 4). A period grid on the
// docked pane at the left, the mode's main grid with the OK button at the
// right; OK starts the mode's run. Mode 4 keeps its three options for every
// taxpayer.

#include "muh/core/MdlMuhasebe_DonemSonuIslem.h"
#include "muh/core/MdlMuhasebe_KdvMahsup.h"
#include "ui/forms/ModuleWindow.h"

#include <QtCore/QDate>
#include <QtCore/QList>

#include <functional>
#include <memory>

class DbGridConnection;
class DockingPane;
class FrmMuh_Ana;
class GridControl;
class QPushButton;
class clsGridEX;

class FrmMuhDSonuForms : public ModuleWindow
{
    Q_OBJECT
public:
    FrmMuhDSonuForms(FrmMuh_Ana *main, int formType);
    ~FrmMuhDSonuForms() override;

    int formType() const { return formType_; }
    // Builds the mode's grids and menu and fills them; false for a mode it does not know.
    [[nodiscard]] bool Form_Load();

    GridControl *periodGrid() const { return dnm_; }
    GridControl *mainGrid() const { return main_grid_; }
    clsGridEX *periodEX() const { return dnmEx_; }
    clsGridEX *mainEX() const { return mainEx_; }
    QPushButton *Kmt() const { return kmt_; }
    DockingPane *pane() const { return dpane_; }

    void menuClick(const QString &key) override;

    // The OK button: the mode's run with the close button off meanwhile.
    void Kmt_Click();
    void prKmtKontrol();
    void MNU_DSNEnabledCheck();
    void prDsonuEnflasyonSihSelected(bool tick, int kind);
    void DSonu_Islem_GrupCheck2();
    void prRowChanges();
    bool prSihirbazVar_bln(int kind) const;


protected:
    void closing() override;
    void reject() override;

private:
    void buildLayout();
    void buildMenu();
    QWidget *holder(const QString &name, QWidget *content, QWidget *extra = nullptr);
    GridControl *makeGrid(const QString &name, clsGridEX **ex, QWidget *parent);
    GridColumn *checkColumn(GridControl *g, int headerIcon);
    void periodColumns(int nameWidth);
    void tickGrid(GridControl *g, clsGridEX *ex);
    bool periodEditable(int srcRow) const;

    void KIRA_FormLoad();
    void KIRA_GridEX1_Read();
    void KIRA_GridEX2_Read();
    void KIRA_Islem();
    void KDV_FormLoad();
    void KDV_GridEX1_Read();
    void KDV_GridEX2_Read();
    void KDV_Islem();
    QList<MdlMuhasebe::KdvDonem> kdvDonemler() const;
    void DSONU_FormLoad();
    void DSONU_GridEX1_Read();
    void DSONU_GridEX2_Read();
    void DSONU_Islem();

    void prParamRead();
    void prParamWrite();
    void prMukSecim();
    void prFormClosed(int code);
    void MNU_SihHazirla();
    QString prDsonuRowFormat(int pos) const;
    void prDpaneGet();
    void periodRowChange(int lastRow);
    void headerToggle(GridControl *g, clsGridEX *ex, GridColumn *c);
    void ticksChanged(bool periodGrid);
    bool anyTicked(clsGridEX *ex) const;
    bool ticked(clsGridEX *ex, int pos) const;
    bool editableMonth(int month) const;
    int selectedAy() const;
    QVariant dnmValue(const QString &key) const;
    QString settingsKey() const;

    FrmMuh_Ana *mainWindow_ = nullptr;
    int formType_ = 0;
    bool running_ = false;
    bool checkTickable_ = true;  // the current group row's tick may change
    DockingPane *dpane_ = nullptr;
    QWidget *resizerDnm_ = nullptr, *ctlContOther_ = nullptr;
    GridControl *dnm_ = nullptr, *main_grid_ = nullptr;
    clsGridEX *dnmEx_ = nullptr, *mainEx_ = nullptr;
    QPushButton *kmt_ = nullptr;
    QList<MdlMuhasebe::DsonuSatir> satirlar_;
    std::unique_ptr<DbGridConnection> link_;
};

namespace MuhDSonuForms {
// Opens the window in its mode over the main window, then the window it asked for.
void open(FrmMuh_Ana &main, int mode);
}  // namespace MuhDSonuForms
