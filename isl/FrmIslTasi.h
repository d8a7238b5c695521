#pragma once
// The rows of one book that may move ("Gider Kayıtlarını Taşıma", "Gelir
// Kayıtlarını Taşıma"): the selected ones go to the other book after the
// question; the option "Taşıma İşleminden Sonra Çık" closes the window
// after a move; "Başka Mükellefe/Yıla Taşı" moves them into the same book of
// the taxpayer and year picked from the list. Dirty once rows were moved.

#include "common/data/DbConnection.h"
#include "qxrforms/TaxpayerSwitch.h"
#include "ui/forms/ModuleWindow.h"

#include <memory>

class GridControl;
class clsGridEX;
class DbGridConnection;

class FrmIslTasi : public ModuleWindow
{
    Q_OBJECT
public:
    // `formType` 0 the expense book, 1 the income book.
    explicit FrmIslTasi(int formType, QWidget *parent = nullptr);
    ~FrmIslTasi() override;

    int formType() const { return formType_; }
    bool Dirty() const { return dirty_; }
    [[nodiscard]] bool load();
    GridControl *grid() const { return grid_; }
    clsGridEX *gridWrapper() const { return gx_; }
    void menuClick(const QString &key) override;

    // The window over `parent` for book `formType`: true when rows were moved.
    static bool ISLTasi(int formType, QWidget *parent);

protected:
    void saveOptions() override;

private:
    [[nodiscard]] bool bind();
    void kitapTasi();
    void mukellefTasi();
    QList<qint32> secilenler() const;
    quxor::TaxpayerChoice xxMklfSec() const;

    int formType_;
    bool dirty_ = false;
    qx::DbConnectionPtr cn_;
    std::unique_ptr<DbGridConnection> link_;
    GridControl *grid_ = nullptr;
    clsGridEX *gx_ = nullptr;
};
