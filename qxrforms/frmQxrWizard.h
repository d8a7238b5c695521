#pragma once
// The wizard window of the modules. Form type 0 is the taxpayer-list export:
// a card of the year, the file and the firm fields to list (page 0), the
// list of that year's taxpayers to trim or complete (page 1), and the save
// of the list as a CSV file (page 2). Form type 1 is the document-service
// transfer, whose steps the general ledger plugs in; a library without them
// says the mode is not in this version.

#include "ui/forms/ChromeModal.h"
#include "ui/forms/WizardBase.h"

#include <QtCore/QString>
#include <QtWidgets/QDialog>

#include <functional>
#include <memory>

namespace qx::formats {
class CsvTable;
}
class CtlForm;
class CtlWizard;
class GridControl;
class QLabel;
class QTabWidget;
class clsGridEX;
class clsQuxorForm;
class frmQxrWizard;

// The steps of a mode the window does not carry itself.
class frmQxrWizardSteps
{
public:
    virtual ~frmQxrWizardSteps() = default;
    // Once, when the window loads: pages, grids and the wizard's buttons.
    virtual void load() = 0;
    virtual void shown() {}
    // True refuses the change to page `step`.
    [[nodiscard]] virtual bool stepChange(int step, int previous) = 0;
    virtual void finish() = 0;
    // Before the window closes.
    virtual void closing() {}
    // True while a fetch or a posting runs: the window does not close then.
    [[nodiscard]] virtual bool busy() const { return false; }
    // The area left above the wizard's buttons, in the window's content.
    virtual void resize(const QRect &area) = 0;
};

class frmQxrWizard : public QDialog, public WizardBase
{
    Q_OBJECT
public:
    explicit frmQxrWizard(QWidget *parent = nullptr);
    ~frmQxrWizard() override;

    void setFormType(int type) { formType_ = type; }
    int formType() const { return formType_; }

    // --- the export page --------------------------------------------------------------
    void prMukListQuxorFormLoad();
    void prMukListGridRead1();
    // True refuses the change to page `yeni`.
    [[nodiscard]] bool prMukListStepChange_bln(int yeni, int onceki);
    void prMukListGridRead2();
    // True cancels the deletion of the selected rows.
    [[nodiscard]] bool prMukListDelete_bln();
    // 1 when the file was written, 0 when not; the text to show in `mesaj`.
    int prMukListFinish_int(QString &mesaj);
    void prMukListResize();

    QTabWidget *TControlMuklist() const { return tabs_; }
    GridControl *gridMuklist1() const { return grid1_; }
    GridControl *gridMuklist2() const { return grid2_; }
    clsGridEX *cGridEX1() const { return gx1_; }
    clsGridEX *cGridEX2() const { return gx2_; }
    CtlWizard *wiz1() const { return wiz_; }
    QLabel *lblMukList() const { return label_; }
    CtlForm *chrome() const { return chrome_; }
    std::shared_ptr<qx::formats::CsvTable> listTable() const { return table_; }

    // Binds the modules' export command to this window.
    static void bind();

    // The document-service steps of form type 1 (the general ledger's).
    using StepsFactory = std::function<std::unique_ptr<frmQxrWizardSteps>(frmQxrWizard &)>;
    static void setDocumentServiceSteps(StepsFactory factory);
    frmQxrWizardSteps *steps() const { return steps_.get(); }
    QWidget *content() const { return content_; }
    clsQuxorForm *companion() const { return companion_; }

    int exec() override;

public slots:
    void reject() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    bool wizardStepChange(int step, int prev) override;
    void wizardFinish(int) override;
    void load();
    void showPage(int page, QWidget *focus);
    void fileButton(int colIndex);
    void finish();
    QString card(const QString &key) const;

    int formType_ = 0;
    bool loaded_ = false;
    CtlForm *chrome_ = nullptr;
    clsQuxorForm *companion_ = nullptr;
    QWidget *content_ = nullptr;
    QTabWidget *tabs_ = nullptr;
    GridControl *grid1_ = nullptr, *grid2_ = nullptr;
    clsGridEX *gx1_ = nullptr, *gx2_ = nullptr;
    QLabel *label_ = nullptr;
    std::shared_ptr<qx::formats::CsvTable> table_;
    std::unique_ptr<frmQxrWizardSteps> steps_;
    ChromeModal modal_;
};
