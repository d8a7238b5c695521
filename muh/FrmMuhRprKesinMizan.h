#pragma once
// "Kesin Mizan Bildirimi": the year's debit and credit totals of every main
// account 100-799 in Byn_KesinMizan, each checked against the side its
// definition expects; "&Oku" rebuilds them from the vouchers, the user may
// correct them, "Yazıcı" prints the grid.

#include "common/data/DbConnection.h"
#include "ui/forms/ModuleWindow.h"

#include <QtCore/QHash>

#include <memory>

class DbGridConnection;
class FrmMuh_Ana;
class GridControl;
class QPushButton;
class QLabel;
class clsGridEX;

class FrmMuhRprKesinMizan : public ModuleWindow
{
    Q_OBJECT
public:
    explicit FrmMuhRprKesinMizan(QWidget *parent = nullptr);
    ~FrmMuhRprKesinMizan() override;

    void setCN(const qx::DbConnectionPtr &cn) { cn_ = cn; }
    void init();
    void menuClick(const QString &key) override;

    GridControl *grid() const { return grid_; }
    clsGridEX *gridEX() const { return gx_; }
    QPushButton *readButton() const { return oku_; }
    QLabel *periodLabel() const { return period_; }
    // Rebuilds the rows after the stored question (the "&Oku" button).
    void oku();
    // True when a row carries a status text.
    bool hasStatus() const;
    // The codes the drop-down offers on the current row.
    QStringList offeredCodes() const;

protected:
    void settleEdits() override;

private:
    void buildUi();
    void bind();
    void showComputed();
    void showComputedRow(int pos);
    void refreshDropDown();
    void loadDefinitions();
    void print();
    void mukellefSecimi();

    qx::DbConnectionPtr cn_;
    GridControl *grid_ = nullptr;
    clsGridEX *gx_ = nullptr;
    std::unique_ptr<DbGridConnection> link_;
    QPushButton *oku_ = nullptr;
    QLabel *period_ = nullptr;
    QList<QPair<QString, QPair<QString, int>>> defs_;  // code → (name, side), in code order
};

namespace MuhKesinMizanPencere {
// Opens the window from the main window's menu ("BildirimKesMizan").
void open(FrmMuh_Ana &main);
}  // namespace MuhKesinMizanPencere
