#pragma once
// The books of the years up to 2018: "Gider Kayıtları" (FrmIslGider) and
// "Gelir Kayıtları" (FrmIslGelir), one grid of the working month's rows
// typed in place. The book rules (isl/core/IslDefter) act on its cells; a
// row is stored with its group applied, the duplicate question, its number
// or the log of its stored state in one unit of work with the grid's own
// write; a delete takes its stock lines and its log with it.

#include "isl/core/IslDefter.h"

#include "common/data/DbUnitOfWork.h"
#include "ui/forms/ModuleWindow.h"

#include <QtCore/QList>

#include <memory>

class DbGridConnection;
class DockingPane;
class GridControl;
class QDockWidget;
class clsGridEX;

class FrmIslDefter : public ModuleWindow
{
    Q_OBJECT
public:
    // `defter`: IslDefter::Gider or IslDefter::Gelir.
    FrmIslDefter(int defter, QWidget *parent = nullptr);
    ~FrmIslDefter() override;

    int defter() const { return defter_; }
    GridControl *grid() const { return grid_; }
    clsGridEX *gridWrapper() const { return gx_; }
    // The month shown (0 the whole year).
    int ay() const { return ay_; }
    // Month selection: clamped into the window's months, said for a second
    // when it moved; the rows read again.
    void AySecim(int month);
    // The grid read again for the chosen month.
    void GridYenile();
    bool load();
    // The month item ticked now (0 the whole year), -1 none.
    int AySecimBul() const;
    // Leaves the book for the main window: a pending edit written or dropped.
    void FormHide();

    void menuClick(const QString &key) override;

    // True while the current row's stock lines are in a transaction of the
    // taxpayer-year connection: begun by the row's first use of the stock
    // button, committed with the row, rolled back when its edit is given up.
    bool stokChange() const { return bool(stok_); }
    // The row edit was given up: its stock lines go with it.
    void Grid_CancelUpdate();
    // The stock lines of the current row in the preview pane.
    void GridStokRead();
    GridControl *stokGrid() const { return stokGrid_; }
    // True while the current row holds what was typed and not yet stored
    // (or refused at a question): false once leaving it has stored it.
    Q_INVOKABLE bool rowInEdit() const;

    // Opens the book of the pending code (1 expense, 2 income) and the ones
    // it asks for after it, until none is pending.
    static void ModulYonlendir(QWidget *parent);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void saveOptions() override;
    void settleEdits() override { settleRows({grid_}); }

private:
    void buildMenu();
    void buildGrid();
    void buildStokGrid();
    void stokButonu(const QString &key);
    [[nodiscard]] bool stokCommit();
    void gGelirGider_GridKontrol();
    void DefaultAta(bool increment);
    void DefaultAta(bool increment, const IslDefter::Satir &from);
    IslDefter::Satir currentRow() const;
    void setRowValues(const IslDefter::Satir &row, const QStringList &keys);
    void onBeforeRowCommit(bool *cancel);
    void onAfterRowCommit();
    void putTypedRowBack();
    void gGelirGider_ButtonClick(const QString &key);
    void onBeforeDelete(bool *cancel);
    void say(const QString &text, int icon);

    int defter_;
    int ay_ = -1;
    qx::DbConnectionPtr cn_;
    std::unique_ptr<DbGridConnection> link_;
    std::unique_ptr<qx::DbUnitOfWork> unit_;
    std::unique_ptr<qx::DbUnitOfWork> stok_;  // the row edit's stock transaction
    DockingPane *dock_ = nullptr;
    QDockWidget *paneStok_ = nullptr;
    GridControl *grid_ = nullptr;
    clsGridEX *gx_ = nullptr;
    GridControl *stokGrid_ = nullptr;
    clsGridEX *stokGx_ = nullptr;
    std::unique_ptr<DbGridConnection> stokLink_;
    QList<bool> ticks_;
    IslDefter::Satir stored_;  // the row the grid writes now
    IslDefter::Satir typed_;   // that row as typed, before the store changed it
    bool storedNew_ = false;
};

class FrmIslGider : public FrmIslDefter
{
    Q_OBJECT
public:
    explicit FrmIslGider(QWidget *parent = nullptr) : FrmIslDefter(IslDefter::Gider, parent) {}
};

class FrmIslGelir : public FrmIslDefter
{
    Q_OBJECT
public:
    explicit FrmIslGelir(QWidget *parent = nullptr) : FrmIslDefter(IslDefter::Gelir, parent) {}
};
