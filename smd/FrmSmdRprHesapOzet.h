#pragma once
// "Serbest Meslek Defteri Hesap Özeti": the freelance books added up from
// 1 January to the last day of a chosen quarter (the four quarters on the
// left, the summary grid of expenses and income on the right), the book
// rows behind a figure (F8 or a double click) and the summary's printout
// through the "SMD_Ozet" templates.

#include "smd/core/SmdHesapOzet.h"

#include "reports/ReportWindow.h"

#include <memory>

class GridControl;
class clsGridEX;
class GridRowsRecordSet;
class ModuleMainWindow;

class FrmSmdRprHesapOzet : public ReportWindow
{
    Q_OBJECT
public:
    explicit FrmSmdRprHesapOzet(ModuleMainWindow *main = nullptr, QWidget *parent = nullptr);
    ~FrmSmdRprHesapOzet() override;

    void menuClick(const QString &key) override;

    GridControl *gridAy() const { return ay_; }
    GridControl *gridOzet() const { return ozet_; }
    // The quarter shown (1..4) and its summary array as last computed.
    int donem() const { return donem_; }
    const SmdHesapOzet::Dizi &dizi() const { return dizi_; }
    // Chooses a quarter and computes its summary; false (said) when the books could not be read.
    bool donemSec(int donem);
    // The same routine as the module's: 0 fills the array, 2 the result.
    [[nodiscard]] bool pf_dbl_hesapOzet(int mode, const QString &tarih, double *result, QString *error);
    // The rows behind the current figure cell; false (quietly) on a cell without rows.
    bool DetayGoster();
    // The summary printed through the chosen template; false when nothing was shown.
    bool OzetYazdir();

private:
    void buildUi();
    void DonemOku();
    void GridOzetDoldur();
    void MukSecim();

    ModuleMainWindow *main_ = nullptr;
    GridControl *ay_ = nullptr, *ozet_ = nullptr;
    clsGridEX *gxAy_ = nullptr, *gxOzet_ = nullptr;
    std::shared_ptr<GridRowsRecordSet> ayRs_, ozetRs_;
    QVector<SmdHesapOzet::Ceyrek> donemler_;
    SmdHesapOzet::Dizi dizi_;
    SmdHesapOzet::Ozet figures_;
    int donem_ = 0;
    bool filling_ = false;
};
