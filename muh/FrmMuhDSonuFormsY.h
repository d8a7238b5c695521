#pragma once
// The result viewer of the month-end and period-end runs: in mode 4 the
// vouchers of a period-end run with the lines of the one chosen, in mode 2
// the rent periods of a contract, editable. The caller sets the mode, the
// caption, the query of the upper grid and its connection, and shows it.

#include "common/data/DbConnection.h"
#include "ui/forms/ModuleWindow.h"

#include <QtCore/QDate>

#include <memory>

class DbGridConnection;
class DockingPane;
class GridControl;
class QDockWidget;
class clsGridEX;

class FrmMuhDSonuFormsY : public ModuleWindow
{
    Q_OBJECT
public:
    explicit FrmMuhDSonuFormsY(QWidget *parent = nullptr);
    ~FrmMuhDSonuFormsY() override;

    void setFormType(int mode) { formType_ = mode; }
    int formType() const { return formType_; }
    void setFormCaption(const QString &caption) { formCaption_ = caption; }
    QString FormCaption() const { return formCaption_; }
    void setSql(const QString &sql, const QVariantList &params = {})
    {
        sql_ = sql;
        params_ = params;
    }
    void setCN(const qx::DbConnectionPtr &cn) { cn_ = cn; }

    // Builds the mode's grids and reads the query; false when it could not be read.
    [[nodiscard]] bool Form_Load();
    GridControl *grid(int which = 1) const { return which == 2 ? lines_ : upper_; }
    clsGridEX *cGridEX(int which = 1) const { return which == 2 ? lx_ : ux_; }

protected:
    void closing() override;

private:
    void DPaneGet();
    void satirlarOku();

    int formType_ = 4;
    QString formCaption_, sql_;
    QVariantList params_;
    qx::DbConnectionPtr cn_;
    std::unique_ptr<DbGridConnection> link_;
    DockingPane *dpane_ = nullptr;
    GridControl *upper_ = nullptr, *lines_ = nullptr;
    clsGridEX *ux_ = nullptr, *lx_ = nullptr;
};

namespace MuhDSonu {
// The vouchers of a period-end run of the period's source dated on its last
// day, with their lines; shown modally.
void sonucGoster(QWidget *parent, int kaynak, const QDate &E, const QString &caption);
}  // namespace MuhDSonu
