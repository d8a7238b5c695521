#pragma once
// The wizard window of the modules. Form type 0 is the taxpayer-list export:
// a card of the year, the file and the firm fields to list (page 0), the
// list of that year's taxpayers to trim or complete (page 1), and the save
// of the list as a CSV file (page 2). Form type 1, the document-service
// transfer, is not in this version.

#include "ui/forms/ChromeModal.h"

#include <QtCore/QString>
#include <QtWidgets/QDialog>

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

class frmQxrWizard : public QDialog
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
    bool prMukListStepChange_bln(int yeni, int onceki);
    void prMukListGridRead2();
    // True cancels the deletion of the selected rows.
    bool prMukListDelete_bln();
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

    int exec() override;

public slots:
    void reject() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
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
    CtlWizard *wiz_ = nullptr;
    std::shared_ptr<qx::formats::CsvTable> table_;
    ChromeModal modal_;
};
