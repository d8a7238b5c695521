#pragma once
// "İşletme Defteri Hesap Özeti": the business book's profit computation
// from 1 January to the last day of a chosen quarter (the four periods on
// the left, the 11 × 5 summary on the right), the rows behind a figure (F8
// or a double click, only on the cells that have a list), the printout
// through "ISL_Ozet", the period result stored into the provisional tax
// return, and the group windows and the stock inventory of the period.

#include "isl/core/IslRprOzet.h"

#include "reports/ReportWindow.h"

#include <memory>

class GridControl;
class GridRowsRecordSet;
class ModuleMainWindow;
class clsGridEX;

class FrmIslRprHesapOzet : public ReportWindow
{
    Q_OBJECT
public:
    explicit FrmIslRprHesapOzet(ModuleMainWindow *main = nullptr, QWidget *parent = nullptr);
    ~FrmIslRprHesapOzet() override;

    void menuClick(const QString &key) override;

    GridControl *gridAy() const { return ay_; }
    GridControl *gridOzet() const { return ozet_; }
    int donem() const { return donem_; }
    const IslRprOzet::Dizi &dizi() const { return dizi_; }
    // Chooses a period (1..4) and computes its summary; false (said) when the books could not be read.
    bool donemSec(int donem);
    // The list behind the current cell, or none.
    std::optional<DefterDokum::OzetDetay> seciliDetay() const;
    // Opens the rows behind the current figure in the shared list and its preview; false on a cell without one.
    bool DetayGoster();
    // The summary printed through the chosen template; false when nothing was shown.
    bool OzetYazdir();
    // The period result stored into the provisional tax return.
    bool GeciciVergiAta();

    static void ac(ModuleMainWindow *main);

private:
    void buildUi();
    void DonemOku();
    void GridOzetDoldur();
    void detayDurumu();
    void hata(const QString &text);
    void grupPenceresi(int mode);

    ModuleMainWindow *main_ = nullptr;
    GridControl *ay_ = nullptr, *ozet_ = nullptr;
    clsGridEX *gxAy_ = nullptr, *gxOzet_ = nullptr;
    std::shared_ptr<GridRowsRecordSet> ayRs_, ozetRs_;
    QList<DefterDokum::Ceyrek> donemler_;
    IslRprOzet::Dizi dizi_;
    int donem_ = 0;
    bool filling_ = false;
};
