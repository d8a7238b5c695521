#pragma once
// The payroll module's employee list "Personel Sicil Kartı İşlemleri": the
// chosen employer's employees with their first-timesheet default of the
// active month (leavers struck through, grey by when they left), the
// current employee's family and photograph, and the commands on employees
// (the card in its four modes, the delete with every dependent row), on
// departments (their window, their account codes handed to every employee),
// the incentive-law conversion, the employer switch and the timesheets.

#include "ui/forms/ModuleWindow.h"

#include "common/data/DbConnection.h"

#include <memory>

class CtlTPanel;
class DbGridConnection;
class GridControl;
class QBoxLayout;
class QLabel;
class QSplitter;
class clsGridEX;

class FrmPrsSicilKart : public ModuleWindow
{
    Q_OBJECT
public:
    explicit FrmPrsSicilKart(QWidget *parent = nullptr);
    ~FrmPrsSicilKart() override;

    // Builds the window and reads the list; false (and told) when the
    // employer's year file cannot be opened.
    [[nodiscard]] bool load();
    // Opens the window modally over `owner`; its close leaves the go-to code.
    static void ac(QWidget *owner);

    GridControl *grid() const { return grid_; }
    GridControl *familyGrid() const { return aile_; }
    clsGridEX *gridWrapper() const { return gx_; }
    CtlTPanel *panel() const { return panel_; }
    QLabel *photo() const { return photo_; }
    // The statement the list was last bound to (the filter tool reads it).
    QString listSql() const;

    void menuClick(const QString &key) override;
    // The list read again with the options, the current employee kept.
    void prGridRefresh();
    void prMenuEnabled();

protected:
    void reject() override { prFormClosed(0); }
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void buildMenu();
    void buildGrids();
    void prDpaneInit(QBoxLayout *lay);
    void prGridInit();
    void prRowChange();
    void ps_xxx_pictureShow();
    void prFormClosed(int code);
    void storeOptions();
    void MENU_Kayit(int mode);
    void MENU_Sil();
    void MENU_DepHesapKod();
    void MENU_OnIzleme();
    void MENU_MukSecim();
    void MENU_IndirimKanunu();
    void MENU_EGirisCikis();
    void MENU_Guncelle();
    void MENU_XmlBildirge(int type);
    QString currentCode() const;
    int currentHeader() const;
    void say(const QString &text, int icon) const;

    int month_ = 0;
    double firstDay_ = 0, lastDay_ = 0;
    qx::DbConnectionPtr cn_;
    std::unique_ptr<DbGridConnection> link_;
    GridControl *grid_ = nullptr, *aile_ = nullptr;
    clsGridEX *gx_ = nullptr, *ax_ = nullptr;
    CtlTPanel *panel_ = nullptr;
    QLabel *photo_ = nullptr;
    QMenu *personel_ = nullptr;
    int header_ = -1;  // the group row last clicked, -1 none
};
