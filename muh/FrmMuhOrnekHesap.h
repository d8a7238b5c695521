#pragma once
// "Model Firma İşlemleri": the office's model firms (template year files new
// taxpayers start from), found in any folder below the model root, with
// their charts and declaration definitions opened in the ledger's own
// editing windows on the model's database; new model firms are copied from
// an existing one, and a deleted one goes to the trash.

#include "common/data/DbConnection.h"
#include "ui/forms/ModuleWindow.h"

#include <memory>

class CtlTPanel;
class GridControl;
class GridRowsRecordSet;
class clsGridEX;

class FrmMuhOrnekHesap : public ModuleWindow
{
    Q_OBJECT
public:
    explicit FrmMuhOrnekHesap(QWidget *parent = nullptr);
    ~FrmMuhOrnekHesap() override;

    // Handed to the wizard-definition windows: the main window leaves it
    // true, the new-taxpayer card sets it false.
    void setMukSelect(bool v) { mukSelect_ = v; }
    bool mukSelect() const { return mukSelect_; }

    // Reads the model firms from disk again.
    void listRead();
    GridControl *list() const { return list_; }
    CtlTPanel *panel() const { return panel_; }
    // The current row's folder and name ("" on an empty list).
    QString currentPath() const;
    QString currentName() const;

    void menuClick(const QString &key) override;
    void taskClick(const QString &key);

    // A model firm's database repaired against the master schema and opened;
    // null with the reason when it has none or it cannot be opened.
    static qx::DbConnectionPtr openModel(const QString &folder, QString *error);

private:
    void deleteCurrent();
    void babsTanim(const qx::DbConnectionPtr &cn);

    bool mukSelect_ = true;
    GridControl *list_ = nullptr;
    clsGridEX *gx_ = nullptr;
    std::shared_ptr<GridRowsRecordSet> rs_;
    CtlTPanel *panel_ = nullptr;
};

namespace MuhOrnekHesap {
// The window modally over `parent`.
void open(QWidget *parent, bool mukSelect);
}  // namespace MuhOrnekHesap
