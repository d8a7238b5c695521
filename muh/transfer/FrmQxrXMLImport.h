#pragma once
// "Ön Muhasebe Transfer": a front-office transfer file read into its staging
// database, its documents looked through and ticked, then the code-map
// wizard: a page per kind of code of the sending program, the options of the
// posting and the posting itself. The reading, the maps and the posting are
// MdlXmlImport's; the window shows them and collects the user's choices.

#include "common/data/DbConnection.h"
#include "muh/core/MdlXmlImport.h"
#include "muh/core/MdlXmlImport_Transfer.h"
#include "ui/forms/ModuleWindow.h"
#include "ui/forms/WizardBase.h"

#include <memory>

class CtlWizard;
class DbGridConnection;
class DockingPane;
class FrmMuh_Ana;
class GridColumn;
class GridControl;
class QDockWidget;
class QFrame;
class QLabel;
class QProgressBar;
class QWidget;
class clsGridEX;

class FrmQxrXMLImport : public ModuleWindow, public WizardBase
{
    Q_OBJECT
public:
    explicit FrmQxrXMLImport(QWidget *parent = nullptr);
    ~FrmQxrXMLImport() override;

    // 0 a version-1 XML file, 1 a version-2 ".WQT" file; set before load().
    int formType() const { return formType_; }
    void setFormType(int type) { formType_ = type; }
    [[nodiscard]] bool load();

    void menuClick(const QString &key) override;
    void MENU_XMLDosyaAL();
    void MENU_XML_Muhasebelestir();
    void MENU_Kopyala();
    void MENU_Yapistir(bool allRows);
    void CheckedAll(bool on);

    // 0 the documents, 1 the wizard.
    void EkranModu(int mode);
    int ekranModu() const { return mode_; }
    void AsamaGoster(int delta);
    void ReturnMain();
    bool IsCmdIleriEnabled() const;
    int AsamaNo() const { return asamaNo_; }
    // The code of the step shown; 0 outside the wizard's steps.
    int currentStep() const;

    // Target 0 the wizard's bar, 1 the chrome's.
    void SetPBarStart(int target, const QString &text, int maximum);
    void SetPBarValue(int target);
    void SetPBarFinish(int target);

    QString chosenPath() const { return file_; }
    QString stagingPath() const { return staging_; }
    QString ProgramSeriNo() const { return serial_; }
    MdlXmlImport::TransferDizileri &diziler() { return diziler_; }
    QString KopyaDeger() const { return kopya_; }
    MdlXmlImport::TransferSecenek secenek() const { return secenek_; }

    GridControl *GridEX1() const { return grid1_; }
    GridControl *GridEX2() const { return grid2_; }
    GridControl *GridGenel() const { return genel_; }
    GridControl *GridNakit() const { return nakit_; }
    GridControl *GridFatura1() const { return fatura1_; }
    GridControl *GridFatura2() const { return fatura2_; }
    GridControl *GridFatura3() const { return fatura3_; }
    GridControl *GridSon() const { return son_; }
    QFrame *FaturaFrame() const { return faturaFrame_; }
    QWidget *PicFirma() const { return picFirma_; }
    DockingPane *DPane1() const { return dpane_; }
    QWidget *Resizer1() const { return resizer_; }
    CtlWizard *Wiz1() const { return wiz_; }
    QProgressBar *PBar1() const { return pbar_; }
    QMenu *PopUp1() const { return popup_; }
    const MdlXmlImport::FirmaPanel &firmaPanel() const { return firma_; }

protected:
    void closing() override;
    void reject() override;
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    void buildDocuments();
    void buildWizard();
    void dropStaging();
    [[nodiscard]] bool bindDocuments();
    void CtlForm1_CloseClick();
    void GridGenelUBound();
    void GridSonUBound();
    QString GridEX1_RowFormat(int pos) const;
    QString cGridEX1_rowFormat(int level, const QString &value, int count) const;
    void cGridEX1_RowChange();
    QVariant cGridEX2_UnboundReadData(int row, const GridColumn &col) const;
    bool cGridEX2_UnboundUpdate(int row, const GridColumn &col, const QVariant &v);
    void cGridEX2_BeforeUpdate(MdlXmlImport::KodSatiri &s) const;
    // The chart could not be read for a code: said, the codes kept.
    void chartUnread() const;
    QString GridEX2_RowFormat(int pos) const;
    void GridNakit_Yenile(qint64 rowId);
    void GridFatura_Yenile(qint64 rowId);
    void readyList();
    void codeRowWritten();
    void Wiz1_StepNext();
    void Wiz1_StepPrevious();
    void Wiz1_FinishProcess();
    void Wiz1_CancelProcess();
    // The window moves between its pages itself.
    bool wizardNext() override
    {
        Wiz1_StepNext();
        return true;
    }
    bool wizardPrevious() override
    {
        Wiz1_StepPrevious();
        return true;
    }
    void wizardFinish(int) override { Wiz1_FinishProcess(); }
    void wizardCancel(int) override { Wiz1_CancelProcess(); }
    void TransferBasla();
    void pickAccount(int colIndex);
    MdlXmlImport::KodDizi *stepList();
    const MdlXmlImport::KodDizi *stepList() const;
    void showCaption(const QString &text);

    int formType_ = 0;
    int mode_ = 0;
    int asamaNo_ = 0;
    bool selectAll_ = false;
    bool leaving_ = false;
    QString file_;
    QString staging_;
    QString serial_;
    QString kopya_;
    MdlXmlImport::GenelBilgiOzet genelBilgi_;
    MdlXmlImport::FirmaPanel firma_;
    MdlXmlImport::TransferDizileri diziler_;
    MdlXmlImport::TransferSecenek secenek_;
    qx::DbConnectionPtr stagingCn_;
    std::unique_ptr<DbGridConnection> link_;

    DockingPane *dpane_ = nullptr;
    GridControl *grid1_ = nullptr, *grid2_ = nullptr, *genel_ = nullptr, *nakit_ = nullptr;
    GridControl *fatura1_ = nullptr, *fatura2_ = nullptr, *fatura3_ = nullptr, *son_ = nullptr;
    clsGridEX *gx1_ = nullptr, *gx2_ = nullptr;
    QFrame *faturaFrame_ = nullptr;
    QWidget *picFirma_ = nullptr;
    QWidget *resizer_ = nullptr;
    QWidget *ctlCont1_ = nullptr;
    QLabel *cbarStatus_ = nullptr;
    QProgressBar *pbar_ = nullptr;
    QMenu *popup_ = nullptr;
};

namespace MuhTransfer {
// The menu keys "Transfer_Al_OnMuhasebe_XML" (form type 0) and "Transfer_Al_OnMuhasebe_WQT" (1).
void onMuhasebeXml(FrmMuh_Ana &main);
void onMuhasebeWqt(FrmMuh_Ana &main);
}  // namespace MuhTransfer
