#pragma once
// The quick template wizard: ready-made period-end templates from a few
// account codes (a transfer, and four kinds of inflation adjustment) in
// three pages: the type, its accounts, the name. Each finish writes one
// template into the preparation window's current group and starts again.

#include "ui/forms/ModuleWindow.h"
#include "ui/forms/WizardBase.h"

#include "common/data/DbConnection.h"
#include "muh/core/MdlMuhasebe_SihHazir.h"

#include <memory>

class CtlWizard;
class FrmMuhSihHazir;
class GridColumn;
class GridControl;
class MuhSatirKaydi;
class QStackedWidget;
class clsGridEX;

class frmMuhSihHazirWiz : public ModuleWindow, public WizardBase
{
    Q_OBJECT
public:
    explicit frmMuhSihHazirWiz(QWidget *parent = nullptr);
    ~frmMuhSihHazirWiz() override;

    int parentGroup() const { return parentGroup_; }
    void setParentGroup(int g) { parentGroup_ = g; }
    FrmMuhSihHazir *parentForm() const { return parentForm_; }
    void setParentForm(FrmMuhSihHazir *f) { parentForm_ = f; }
    qx::DbConnectionPtr CNMuk() const { return cn_; }
    void setCNMuk(const qx::DbConnectionPtr &cn) { cn_ = cn; }

    [[nodiscard]] bool load();

    // The grid of a page's type (-1 the type list, 5 the name page).
    GridControl *grid(int type) const;
    GridControl *gridStep3() const { return grid(5); }
    int chosenType() const;
    // Writes the template of the page's entries; false when refused.
    [[nodiscard]] bool finish();

private:
    struct Page;
    bool wizardStepChange(int step, int from) override;
    void wizardAfter(int step) override { showPage(step); }
    void wizardFinish(int) override { (void)finish(); }  // a refused template said why
    void wizardCancel(int) override { reject(); }
    void buildPages();
    GridControl *cardGrid(const QString &name, std::shared_ptr<MuhSatirKaydi> *rs, const QList<Page> &cols);
    void showPage(int step);
    void proposeName();
    void applySide(int type);
    [[nodiscard]] bool accountCommit(int type, GridColumn *c, QVariant *value);
    void pickAccount(int type, int colIndex);
    MdlMuhasebe::SihHizliGiris entries(int type) const;
    bool accountsValid(int type) const;
    QVariant cell(int type, const QString &key) const;
    void setCell(int type, const QString &key, const QVariant &v);
    int say(const QString &text, int icon, int buttons = 0) const;

    int parentGroup_ = 0;
    FrmMuhSihHazir *parentForm_ = nullptr;
    qx::DbConnectionPtr cn_;
    QStackedWidget *stack_ = nullptr;
    GridControl *types_ = nullptr;
    std::shared_ptr<MuhSatirKaydi> typeRs_;
    GridControl *pages_[6] = {};  // by type 0..4, 5 the name page
    clsGridEX *px_[6] = {};
    std::shared_ptr<MuhSatirKaydi> pageRs_[6];
    clsGridEX *tx_ = nullptr;
};
