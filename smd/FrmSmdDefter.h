#pragma once
// The freelance ledger's two books up to 2018 (FrmSmdGelir "Gelir
// Kayıtları", FrmSmdGider "Gider Kayıtları"): one editable grid over the
// book's rows of the period window or the chosen month. The window decides
// which rows may be saved (the grid rules over the official print date, the
// duplicate question), computes VAT and withholding as amounts are typed,
// carries defaults from row to row, and writes each row with its reference
// drawn in the row's own transaction.

#include "smd/core/MdlSMDefter.h"

#include "ui/forms/ModuleWindow.h"

#include <memory>

class GridControl;
class clsGridEX;
class SmdKitapKayitlari;
class ctrlGridText;
class QComboBox;

class FrmSmdDefter : public ModuleWindow
{
    Q_OBJECT
public:
    ~FrmSmdDefter() override;

    int defter() const { return defter_; }
    // Builds the window and reads the lists and rows; false (said to the
    // user) when the year file could not be read.
    bool load();

    GridControl *grid() const { return grid_; }
    clsGridEX *cGridEX1() const { return gx_; }
    // The month shown (0 the whole period, -1 none chosen yet).
    int ay() const { return ay_; }
    // Chooses a month as the month items do (0 the whole period).
    void AySecim(int month);
    void menuClick(const QString &key) override;
    // A row typed and not yet stored, or a cell in edit (read by the walk).
    Q_INVOKABLE bool rowInEdit() const;

    // The grid rules on the current row (also run on every row or column change).
    void gs_xxx_gridKontrol();
    // The column buttons (and F4, F8) of the current row.
    void gs_xxx_buttonClick(const QString &key);

protected:
    FrmSmdDefter(int defter, QWidget *parent);
    void showEvent(QShowEvent *e) override;
    void settleEdits() override;
    void saveOptions() override;
    void reject() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void buildMenu();
    void buildGrid();
    void lists();
    // Turns the open list of a `Tevkifat` cell into the drop-down grid GridEX2.
    void tevkifatAcilir(QComboBox *cb);
    void GridYenile();
    void DefaultAta(bool xv_bln_AftrUpdt);
    // The month item marked now (0..12), -1 when none is.
    int AySecimBul() const;
    // Ends a pending row edit, keeps the choices and hides the window.
    void FormHide();
    void afterCellEdit(const QString &key);
    void StpHesapla();
    bool kaydetmeKontrol();
    void silmeKontrol(bool *cancel);
    QVariant cell(const QString &key) const;
    void setCell(const QString &key, const QVariant &v);
    MdlSMDefter::Satir currentRow() const;
    void say(const QString &text, int icon);

    int defter_;
    int ay_ = -1;
    bool shown_ = false, inRules_ = false;
    GridControl *grid_ = nullptr;
    clsGridEX *gx_ = nullptr;
    ctrlGridText *num_ = nullptr;
    std::shared_ptr<SmdKitapKayitlari> rs_;
    QList<QVariantList> tevkifat_;  // RowId, the code shown, the description
};

class FrmSmdGelir : public FrmSmdDefter
{
    Q_OBJECT
public:
    explicit FrmSmdGelir(QWidget *parent = nullptr);
};

class FrmSmdGider : public FrmSmdDefter
{
    Q_OBJECT
public:
    explicit FrmSmdGider(QWidget *parent = nullptr);
};
