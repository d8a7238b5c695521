#pragma once
// "Evrak Kayıt Raporları": every voucher line of the taxpayer year with its
// header, account name and, for a line whose description is a party's
// title, that party's contact and tax details; filtered, grouped, sorted and
// printed through the grid's tools. A row opens its voucher (with the
// sub-module right, inside the period window), the subsidiary ledger of its
// account or the account's monthly values.

#include "common/data/DbConnection.h"
#include "ui/forms/ModuleWindow.h"

#include <memory>

class DbGridConnection;
class FrmMuh_Ana;
class GridControl;
class QMenu;
class clsGridEX;

class FrmMuhRprEvrak : public ModuleWindow
{
    Q_OBJECT
public:
    explicit FrmMuhRprEvrak(FrmMuh_Ana *main = nullptr);
    ~FrmMuhRprEvrak() override;

    // Builds the listing query for the open taxpayer and reads the list.
    void init();
    // Reads the list again and stands on the first row of the voucher.
    void GridRefresh(qint32 rowId);

    void menuClick(const QString &key) override;

    GridControl *grid() const { return grid_; }
    clsGridEX *cGridEX1() const { return gx_; }
    QMenu *popupMenu() const { return popup_; }

protected:
    void reject() override;

private:
    void buildMenu();
    void buildGrid();
    void fillValueLists();
    [[nodiscard]] bool readList();
    void fisGuncelleState();
    void fisGuncelle();
    void onIzleme();
    void mukSecimi();
    qint32 currentRowId() const;
    QString currentCode() const;

    FrmMuh_Ana *main_ = nullptr;
    qx::DbConnectionPtr cn_;
    GridControl *grid_ = nullptr;
    clsGridEX *gx_ = nullptr;
    QMenu *popup_ = nullptr;
    std::unique_ptr<DbGridConnection> link_;
};

namespace MuhEvrakPencere {
// The window from the main window's key, modally; then the module's routing.
void open(FrmMuh_Ana &main);
}  // namespace MuhEvrakPencere
