#pragma once
// The bulk operations window of the ledger libraries, one wizard in three
// modes chosen before it loads: 0 a new working year for many taxpayers,
// 1 the party's title in place of chosen descriptions, 2 a new document type
// on chosen voucher lines with a preview the user may adjust. The work is
// done by TopluIslem; the window collects the choices and shows the outcome.

#include "qxrforms/core/TopluIslem.h"
#include "ui/forms/ChromeModal.h"
#include "ui/forms/WizardBase.h"

#include <QtCore/QPointer>
#include <QtWidgets/QDialog>

#include <functional>
#include <memory>

class CtlForm;
class CtlPopUp;
class CtlWizard;
class DbGridConnection;
class GridColumn;
class GridControl;
class QLabel;
class QProgressBar;
class QStackedWidget;
class clsGridEX;
class clsQuxorForm;

class FrmQxrTopluIslem : public QDialog, public WizardBase
{
    Q_OBJECT
public:
    explicit FrmQxrTopluIslem(QWidget *parent = nullptr);
    ~FrmQxrTopluIslem() override;

    // 0 "YeniYil", 1 "AckDuz", 2 "EvrDuz"; set before the window shows.
    int TopluIslem() const { return mode_; }
    void setTopluIslem(int mode) { mode_ = mode; }
    // The calling main window, handed to the new-year routine.
    void setParentWindow(QObject *w) { Parent = w; }
    // The account cell's start text of the filter card.
    void setExtraProp(const QString &v) { extraProp_ = v; }
    // The window's work database, made on first use and deleted with the window.
    qx::DbConnectionPtr CNTemp();

    int exec() override;
    // The window of `mode` over `parent`, modally; `mainWindow` goes to the
    // new-year routine, `extra` into the account cell.
    static void ac(QWidget *parent, int mode, QObject *mainWindow = nullptr, const QString &extra = QString());

    // The ledger's write right, asked by the edits (the module binds it).
    static void setWriteCheck(TopluIslem::YazmaYetkisi check);
    // The chart-of-accounts picker of the module: the chosen code, "" for none.
    using AccountPicker = std::function<QString(const QString &current, QWidget *owner)>;
    static void setAccountPicker(AccountPicker picker);

    // Pages, wrappers and controls (for the module's tests and walks).
    CtlWizard *Wiz1() const { return wiz_; }
    CtlForm *chrome() const { return chrome_; }
    CtlPopUp *CtlPopUp1() const { return popup_; }
    QLabel *LblSon() const { return lblSon_; }
    QProgressBar *PBar1() const { return pbar_; }
    GridControl *page(int p) const { return grids_[p]; }
    clsGridEX *wrapper(int p) const { return gx_[p]; }
    clsGridEX *cGridEX1() const { return gx_[0]; }
    clsGridEX *cGridEX2() const { return gx_[1]; }
    clsGridEX *cGridEX3() const { return gx_[2]; }
    clsGridEX *cGridEX4() const { return gx_[3]; }
    clsGridEX *cGridEX5() const { return gx_[4]; }
    clsGridEX *cGridEX6() const { return gx_[5]; }
    QString storedFilterText() const { return filtre_.sql; }
    // The filter as the cards now say (dates, filter card).
    TopluIslem::Suzgec suzgec() const;

    // --- mode 0 ----------------------------------------------------------------------------
    void YeniYil_FormLoad();
    void YeniYil_QuxorFormLoad();
    void YeniYil_StepNext();
    void YeniYil_Grid2Read();
    void YeniYil_StepChange(int step, int prev);
    void YeniYil_WizButtonNext_Enabled(int step);
    void YeniYil_ColumnHeaderClick(GridColumn *col);
    void YeniYil_FinishProcess();
    // --- mode 1 ----------------------------------------------------------------------------
    void AckDuz_FormLoad();
    void AckDuz_QuxorFormLoad();
    [[nodiscard]] bool AckDuz_StepChange(int step, int prev);
    void AckDuz_StepNext();
    void AckDuz_WizButtonNext_Enabled(int step);
    // The descriptions of the ledger's rows under the cards' filter.
    void AckDuz_AckOkuMUH() { readDescriptions(3); }
    void AckDuz_AckOkuISL() { readDescriptions(2); }
    void AckDuz_AckOkuSMD() { readDescriptions(5); }
    int AckDuz_SelectCount() const;
    QStringList AckDuz_SetWhere() const;
    void AckDuz_FinishProcess();
    // The party's title into the ledger's rows (books of the business and freelance ledgers).
    void AckDuz_FinishProcessMUH() { applyDescriptions(3); }
    void AckDuz_FinishProcessISL() { applyDescriptions(2); }
    void AckDuz_FinishProcessSMD() { applyDescriptions(5); }
    void MNU_AckDuz_AckIslem(bool isNew);
    // --- mode 2 ----------------------------------------------------------------------------
    void EvrDuz_FormLoad();
    void EvrDuz_QuxorFormLoad();
    [[nodiscard]] bool EvrDuz_StepChange(int step, int prev);
    void EvrDuz_StepNext();
    void EvrDuz_WizButtonNext_Enabled(int step);
    void EvrDuz_ColumnHeaderClick(GridColumn *col);
    void EvrDuz_AckOkuMUH() { readDescriptions(3); }
    void EvrDuz_AckOkuISL() { readDescriptions(2); }
    void EvrDuz_AckOkuSMD() { readDescriptions(5); }
    void EvrDuz_Grid6Read();
    void EvrDuz_FinishProcess();
    void EvrDuz_FinishProcessMUH();

    // --- common ------------------------------------------------------------------------------
    void prLastPageReset();
    void prResize();
    void SETBarCaption();
    void ps_xxx_setMarkup(int step);
    void quxorForm_reSize() { prResize(); }

public slots:
    void reject() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void load();
    void readDescriptions(int moduleKind);
    void previewColumns();
    void readByKind();
    void applyDescriptions(int moduleKind);
    // The wizard's steps by the operation's mode.
    bool wizardNext() override;
    bool wizardStepChange(int step, int prev) override;
    void wizardBefore(int step) override;
    void wizardAfter(int step) override;
    void wizardFinish(int) override { finish(); }
    void wizardCancel(int) override { cancelProcess(); }
    void nextRule(int step);
    void finish();
    void cancelProcess();
    void showPage(int p);
    GridControl *addGrid(int p, const QString &name);
    void dateCard(int p);
    void filterCard(int p);
    void descriptionList(int p);
    void checkAll(clsGridEX *gx, GridColumn *col, const QString &key);
    [[nodiscard]] bool datesInPeriod();
    void accountButton(int colIndex);
    void bindParties();
    [[nodiscard]] bool anyTicked(clsGridEX *gx, const QString &key) const;
    QString cardText(clsGridEX *gx, const QString &key) const;
    [[nodiscard]] bool cardFlag(clsGridEX *gx, const QString &key) const;
    void menuClick(const QString &key);

    int mode_ = 0;
    QPointer<QObject> Parent;
    QString extraProp_;
    bool loaded_ = false, running_ = false, cancelRequested_ = false;
    CtlForm *chrome_ = nullptr;
    clsQuxorForm *companion_ = nullptr;
    QWidget *content_ = nullptr;
    QStackedWidget *pages_ = nullptr;
    GridControl *grids_[6] = {};
    clsGridEX *gx_[6] = {};
    QLabel *lblSon_ = nullptr;
    QProgressBar *pbar_ = nullptr;
    CtlPopUp *popup_ = nullptr;
    std::unique_ptr<DbGridConnection> partyLink_, typeLink_, workLink_;
    TopluIslem::Kosul filtre_;
    TopluIslem::Suzgec readWith_;
    QStringList readTicked_;
    qx::DbConnectionPtr work_;
    QString workPath_;
    ChromeModal modal_;
};
