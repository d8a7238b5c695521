#pragma once
// The payroll module's timesheet window "Puantaj İşlemleri": the chosen
// employer's employees of the active month and timesheet number, which of
// them have a timesheet row, and the commands on timesheets (the manual
// timesheet of one employee, single and bulk cancels, the timesheet number,
// the employee card, the employer switch, the settings checks). Every
// command that changes timesheets asks the month lock first; closing asks
// for the integration when a change made it pending.

#include "ui/forms/ModuleWindow.h"

#include "common/data/DbConnection.h"

#include <memory>

class CtlTPanel;
class QBoxLayout;
class DbGridConnection;
class GridColumn;
class GridControl;
class QActionGroup;
class clsGridEX;

class FrmPrsPuantaj : public ModuleWindow
{
    Q_OBJECT
public:
    explicit FrmPrsPuantaj(QWidget *parent = nullptr);
    ~FrmPrsPuantaj() override;

    // Builds the window and reads the list; false (and told) when the
    // employer's year file cannot be opened.
    [[nodiscard]] bool load();
    // A branch column's list restricted to the branches valid in the period.
    static void puVlistRestoreSKol(GridColumn *c);
    // Opens the window modally over `owner`; its close leaves the go-to code.
    static void ac(QWidget *owner);

    int pPuanNo_int() const { return puanNo_; }
    int pSatirDurum_int() const { return satirDurum_; }
    bool pEntegrasyonGerek_bln() const { return entegrasyonGerek_; }
    GridControl *grid() const { return grid_; }
    clsGridEX *gridWrapper() const { return gx_; }
    CtlTPanel *panel() const { return panel_; }

    void menuClick(const QString &key) override;
    // The list read again with the current query, then the states.
    void prIsvrnRefresh();
    // The commands' states after every row change and reload.
    void prMenuEnabled();
    // Whether closing or leaving may go on: asks for the integration when
    // one is pending (Yes runs it, No goes on, Cancel stays).
    [[nodiscard]] bool prEntegrasyon_bln();
    // Closes with the go-to code once the integration prompt allows it.
    void prFormClosed(int code);

protected:
    void reject() override { prFormClosed(0); }

private:
    void buildMenu();
    void buildGrid();
    // The list's value lists (the icon's, the hidden columns').
    void prGridInit();
    void prDpaneInit(QBoxLayout *lay);
    bool ensureView();
    void MENU_PuanNo(const QString &key);
    void MENU_PuanIslem();
    void MENU_PuanIptal();
    void MENU_PuanIptalToplu(const QString &key);
    void MENU_PuanToplu();
    void MENU_PuanPDKS();
    void MENU_PrsGuncelle();
    void MENU_MukSecim();
    void MENU_Entegrasyon();
    // The month lock of the active month; refused: the message shown.
    bool ayAcik(bool autoClose = false);
    void say(const QString &text, int icon) const;
    void focusList();
    QString currentCode() const;
    void setCaptionOf(const QString &key, const QString &caption);

    int puanNo_ = 1;
    int satirDurum_ = 0;
    bool entegrasyonGerek_ = false;
    int month_ = 0;
    double firstDay_ = 0, lastDay_ = 0;
    qx::DbConnectionPtr cn_;
    std::unique_ptr<DbGridConnection> link_;
    GridControl *grid_ = nullptr;
    clsGridEX *gx_ = nullptr;
    CtlTPanel *panel_ = nullptr;
    QMenu *islem_ = nullptr;
    QActionGroup *puanNoGroup_ = nullptr;
};
