#pragma once
// "Alma / Verme Sihirbazı" (mode 0) and "E-Defter Verisi oluşturma" (mode 1):
// a page wizard over a tab control whose pages are named by their keys. The
// user picks a job (journal file import, journal file export, e-ledger
// data), fills one card per page and starts the job on the start page. The
// work is MdlMuhYevmiye_EXP_IMP's; the window collects, checks the pages and
// shows the results. Mode 2 is the e-ledger status window: the months sent
// to the integrator in one pane, the chosen month's last log in the other.

#include "muh/core/MdlMuhYevmiye_EXP_IMP.h"
#include "ui/forms/ChromeModal.h"
#include "ui/forms/WizardBase.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtWidgets/QDialog>

#include <memory>

namespace qx::formats {
class CsvTable;
}
class CtlForm;
class CtlWizard;
class GridControl;
class DockingPane;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QTabWidget;
class clsGridEX;
class clsQuxorForm;

class FrmMuhXMLAlVer : public QDialog, public WizardBase
{
    Q_OBJECT
public:
    explicit FrmMuhXMLAlVer(QWidget *parent = nullptr);
    ~FrmMuhXMLAlVer() override;

    void setPupAlVerType_enm(int mode) { mode_ = mode; }
    int pupAlVerType_enm() const { return mode_; }

    // Page logic.
    QString prSelected_str() const;          // the job key of the chosen row
    int prIslemTip_int() const;              // 0 journal file, 1 staging, 2 e-ledger
    int prAlVerYon_int() const;              // 0 import, 1 export
    int prPageNo_int() const;                // the number of the current page
    QString prPageFind_obj(int direction) const;  // the key of the page that way
    void prCmdEnabled();
    bool prWqlCmdEnabled_bln();
    bool prWqtCmdEnabled_bln();
    bool prWqlImpCmdEnabled_bln();
    bool prWqlExpCmdEnabled_bln();
    bool prEdfCmdEnabled_bln(int page);

    // The selection of the export card.
    MdlMuhYevmiye_EXP_IMP::ExportFilter exportFilter() const;
    QString pageKey() const;
    void goTo(const QString &key);

    QTabWidget *TabControl1() const { return tabs_; }
    CtlWizard *Wiz1() const { return wiz_; }
    CtlForm *chrome() const { return chrome_; }
    GridControl *gridSelect() const { return gridSelect_; }
    GridControl *gridImprtWQL() const { return gridImp_; }
    GridControl *gridExprtWQL() const { return gridExp_; }
    GridControl *gridExprtEDF() const { return gridEdf_; }
    GridControl *gridPreview() const { return gridPreview_; }
    clsGridEX *cGridSelect() const { return gxSelect_; }
    clsGridEX *cGridImprtWQL() const { return gxImp_; }
    clsGridEX *cGridExprtWQL() const { return gxExp_; }
    clsGridEX *cGridExprtEDF() const { return gxEdf_; }
    QLabel *LabelImprtWQL2() const { return summary_; }
    QLabel *LabelSelect() const { return description_; }
    QProgressBar *PBarFnsh() const { return bar_; }
    QString lastMessage() const { return lastMessage_; }

    // Mode 2: the status panes, the grid from the status record, the query
    // of the integrator for the month sent under `reference`.
    void prDurumDpaneInit();
    void prDurumGridRead();
    void prEdfDurumSorgu(const QString &endPoint, const QString &reference);
    GridControl *gridDurum() const { return gridDurum_; }
    clsGridEX *cGridDurum1() const { return gxDurum_; }
    QPlainTextEdit *logView() const { return log_; }
    DockingPane *dPane() const { return dpane_; }

    // Opens the window over the ledger's main window in a mode.
    static void ac(QWidget *parent, int mode);

    int exec() override;

public slots:
    void reject() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void load();
    void buildGrids();
    // Grid readers and the markup collection.
    void prGridSelectRead();
    void prGridImpWQLread();
    void prWqlExpGridRead();
    void prEdfExpGridRead();
    void prCollecMarkUpRead();
    void quxorForm_reSize();
    void step(int direction);
    void fileButton(clsGridEX *gx, int colIndex);
    void Wiz1_FinishProcess();
    void prWqlImport();
    void prWqlExport();
    void prEdfExport();
    void close_();
    // The window moves between its pages itself.
    bool wizardNext() override
    {
        step(1);
        return true;
    }
    bool wizardPrevious() override
    {
        step(-1);
        return true;
    }
    void wizardCancel(int) override
    {
        if (!running_)
            close_();
    }
    void wizardFinish(int) override { Wiz1_FinishProcess(); }
    QString cell(clsGridEX *gx, const QString &key) const;
    bool flag(clsGridEX *gx, const QString &key) const;
    void resetSummary();
    // Mode 2.
    void durumLoad();
    void durumMenuClick(const QString &key);
    void durumShowLog();
    void durumResize();
    void durumClose();

    int mode_ = 0;
    bool loaded_ = false, running_ = false;
    CtlForm *chrome_ = nullptr;
    clsQuxorForm *companion_ = nullptr;
    QWidget *content_ = nullptr;
    QTabWidget *tabs_ = nullptr;
    GridControl *gridSelect_ = nullptr, *gridImp_ = nullptr, *gridExp_ = nullptr, *gridEdf_ = nullptr,
                *gridPreview_ = nullptr;
    clsGridEX *gxSelect_ = nullptr, *gxImp_ = nullptr, *gxExp_ = nullptr, *gxEdf_ = nullptr, *gxPreview_ = nullptr;
    QLabel *description_ = nullptr, *summary_ = nullptr, *startLabel_ = nullptr;
    QProgressBar *bar_ = nullptr;
    QHash<QString, QString> markup_;
    QString summaryTemplate_;
    MdlMuhYevmiye_EXP_IMP::JournalDocPtr doc_;
    std::shared_ptr<qx::formats::CsvTable> preview_;
    QString previewCsv_;
    QString lastMessage_;
    DockingPane *dpane_ = nullptr;
    GridControl *gridDurum_ = nullptr;
    clsGridEX *gxDurum_ = nullptr;
    QWidget *logBox_ = nullptr;
    QPlainTextEdit *log_ = nullptr;
    ChromeModal modal_;
};
