#pragma once
// The document-service steps (form type 1) of the wizard window
// "Mihsap Transfer İşlemleri": the settings card (page 1), the fetched
// documents and the lines of the current one (page 2), the posting (page
// 3). The work is clsMihsapTransfer's; the steps collect, show and report.

#include "muh/core/MdlMuhasebe_Mihsap.h"
#include "qxrforms/frmQxrWizard.h"

#include <QtCore/QObject>

#include <memory>

class DockingPane;
class GridControl;
class QLabel;
class QTabWidget;
class clsGridEX;
class clsHttpEvents;

class frmQxrWizardMihsap : public QObject, public frmQxrWizardSteps
{
    Q_OBJECT
public:
    explicit frmQxrWizardMihsap(frmQxrWizard &window);
    ~frmQxrWizardMihsap() override;

    void load() override;
    void shown() override;
    bool stepChange(int step, int previous) override;
    void finish() override;
    void closing() override;
    void resize(const QRect &area) override;
    bool busy() const override { return busy_; }

    void prMihsapGridRead1();
    bool prMihsapStepChange_bln(int step, int previous);
    int prMihsapDataBegin_int();
    void prMihsapGridRead2A();
    void prMihsapGridRead2B();
    void prMihsapWizButtonNextEnabled();
    int prMihsapDataEnd_int(QString &message);

    MihsapAyar ayar() const;
    clsMihsapTransfer *transfer() const { return transfer_.get(); }
    QTabWidget *pages() const { return tabs_; }
    GridControl *gridMihsap1() const { return grid1_; }
    GridControl *gridMihsapYA() const { return gridYA_; }
    GridControl *gridMihsapYD() const { return gridYD_; }
    clsGridEX *cGridMihsap1() const { return gx1_; }
    clsGridEX *cGridMihsapYA() const { return gxYA_; }
    QLabel *resultLabel() const { return result_; }

    // Binds the ledger's document-service key and the window's form type 1.
    static void bind();

private:
    void settingChanged(const QString &key);
    void fitDates();
    void lockDescriptions();
    QVariant card(const QString &key) const;
    void message(const QString &text, int icon, int seconds);
    void progress(const QString &text, int value, int maximum);

    frmQxrWizard &w_;
    std::unique_ptr<clsMihsapTransfer> transfer_;
    std::unique_ptr<clsHttpEvents> events_;
    QTabWidget *tabs_ = nullptr;
    GridControl *grid1_ = nullptr, *gridYA_ = nullptr, *gridYD_ = nullptr;
    clsGridEX *gx1_ = nullptr, *gxYA_ = nullptr, *gxYD_ = nullptr;
    DockingPane *dpane_ = nullptr;
    QLabel *result_ = nullptr;
    bool allChecked_ = true;
    bool closed_ = false;
    bool busy_ = false;
};
