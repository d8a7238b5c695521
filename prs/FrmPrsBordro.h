#pragma once
// The payroll register window "Ücret Bordrosu": the current employer's
// register of the active month (type 1) or one employee's months up to it
// (type 2) in a grid, the choice of the printed header and footer items on
// the design page, the layout kept per employer or in common, printed
// through the grid's preview.

#include "ui/forms/ModuleWindow.h"

#include <QtCore/QList>

#include <memory>

class GridControl;
class QActionGroup;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;
class clsGridEX;
class clsPrsBordro;

class FrmPrsBordro : public ModuleWindow
{
    Q_OBJECT
public:
    explicit FrmPrsBordro(QWidget *parent = nullptr);
    ~FrmPrsBordro() override;

    // 1 employer-based, 2 employee-based; set before load().
    int pupBordroType = 1;

    // Builds the window and the register; false when it closes at once
    // (type 2 without an employee, or the register could not be built: told).
    [[nodiscard]] bool load();
    // Opens the register of `type` modally over `owner`.
    static void ac(QWidget *owner, int type);

    void menuClick(const QString &key) override;
    // Stores the ticked items of the six design lists.
    void CmdApply();

    QList<int> months() const { return months_; }
    QString prsKod() const { return prsKod_; }
    GridControl *grid() const { return grid_; }
    clsGridEX *gridWrapper() const { return gx_; }
    clsPrsBordro *register_() const { return bordro_.get(); }
    QTabWidget *tabs() const { return tabs_; }
    QListWidget *hfList(int position) const { return lists_.value(position); }
    // Moves the register grid (twips).
    void gridMove(int left, int top, int width, int height);

protected:
    void reject() override { leave(0); }
    void closing() override;

private:
    void buildMenu();
    void buildPages();
    void fillLists();
    void setMonths();
    // The employee of type 2; false when cancelled.
    bool isciSec();
    void refresh();
    void tickLocation();
    void say(const QString &text, int icon) const;
    bool ask(const QString &text) const;
    void leave(int code);
    void MENU_Print();
    void MENU_Alanlar();
    void MENU_Ortak();
    void MENU_Ozel();
    void MENU_Varsayilan();
    void MENU_IsciSelect();
    void MENU_MukSecim();

    QList<int> months_;
    QString prsKod_;
    std::unique_ptr<clsPrsBordro> bordro_;
    GridControl *grid_ = nullptr;
    clsGridEX *gx_ = nullptr;
    QTabWidget *tabs_ = nullptr;
    QList<QListWidget *> lists_;
    QPushButton *apply_ = nullptr;
    QActionGroup *design_ = nullptr;
    QMenu *popup_ = nullptr;
    bool left_ = false;
};
