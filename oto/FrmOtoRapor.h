#pragma once
// The office's report window: a prepared result set (an SQL text or a work
// table on the connection handed in) shown read-only and printed through the
// grid preview. The report kind decides the captions, widths, formats,
// grouping, sorting, hidden items and the print header (the core's
// raporAyari and GridBaslikAta); the opener sets the properties, shows the
// window modally and drops it.

#include "oto/core/OtoRapor.h"
#include "ui/forms/ModuleWindow.h"

#include "common/data/DbConnection.h"

#include <memory>

class DbGridConnection;
class GridControl;
class clsGridEX;

class FrmOtoRapor : public ModuleWindow
{
    Q_OBJECT
public:
    explicit FrmOtoRapor(QWidget *parent = nullptr);
    ~FrmOtoRapor() override;

    // What the opener sets before load().
    int FormTip = 0;
    QString FormCaption;
    QString FormSQL;
    qx::DbConnectionPtr FormCN;
    QString FormMukKod, FormVrgKod, FormAitAy, FormExtra;
    int FormAsama = 0;

    // Binds the data and applies the kind's setup; false (the data layer's
    // error shown) when the data cannot be read.
    [[nodiscard]] bool load();
    void menuClick(const QString &key) override;

    GridControl *grid() const { return GridEX1; }
    clsGridEX *gridWrapper() const { return gx_; }
    // The number formats of the amount and date columns.
    void SetColNumberFormat();
    // The print header of the kind (texts 1..3, fit to the page).
    void GridBaslikAta();
    void Rpr_Onizleme();

private:
    void kurulum(const MdlOto::RaporAyari &a);
    void degerListeleri(const QStringList &lists);

    GridControl *GridEX1 = nullptr;
    clsGridEX *gx_ = nullptr;
    std::unique_ptr<DbGridConnection> link_, taxLink_, commonLink_;
};
