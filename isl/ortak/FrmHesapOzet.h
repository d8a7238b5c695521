#pragma once
// The base of the ledgers' account-summary windows: the four cumulative
// periods of the year on the left ("GridAy"), the 11 × 5 summary on the
// right ("GridOzet", expense label and figure, a spacer, income label and
// figure), a period chosen by its row, and the rows behind a figure in the
// shared detail window. A ledger adds its computation, its cells with a
// list and its printout.

#include "isl/ortak/core/DefterDokum.h"

#include "reports/ReportWindow.h"

#include <memory>
#include <optional>

class GridControl;
class GridRowsRecordSet;
class ModuleMainWindow;
class clsGridEX;

class HesapOzetWindow : public ReportWindow
{
    Q_OBJECT
public:
    ~HesapOzetWindow() override;

    GridControl *gridAy() const { return ay_; }
    GridControl *gridOzet() const { return ozet_; }
    // The period shown (1..4).
    int donem() const { return donem_; }
    // Chooses a period and computes its summary; false (said) when the books could not be read.
    bool donemSec(int donem);

protected:
    struct Ayar {
        QString ozetDuzeni;   // the summary grid's layout name
        QString detayAdi;     // the detail window's object name
        QString detayBolumu;  // its settings folder
        int modul = 0;        // the module kind
        int solGenislik = 3300, sagGenislik = 3000;
    };
    HesapOzetWindow(QWidget *parent, const Module &module, const QString &reportName, const Ayar &ayar);

    // The two grids into `lay`; the window's menus come before.
    void gridleriKur(QLayout *lay);
    // The periods of the working year, none chosen.
    void DonemOku();
    // The summary up to the period's last day into the window's array; false with the reason.
    [[nodiscard]] virtual bool hesapla(const DefterDokum::Ceyrek &donem, QString *error) = 0;
    // The grid's 11 rows of 5 shown values.
    virtual QVector<QVector<QVariant>> ozetSatirlari() const = 0;
    // The list behind the figure at (row 1..11, column 2 or 5) of the period, or none.
    virtual std::optional<DefterDokum::OzetDetay> detayOf(int satir, int sutun, const DefterDokum::Ceyrek &donem) const = 0;
    // The summary grid shown again from the array.
    void GridOzetDoldur();
    // The list behind the current cell, or none.
    std::optional<DefterDokum::OzetDetay> seciliDetay() const;
    // The rows behind the current figure in the detail window, straight
    // into its preview when `onIzle`; false on a cell without a list.
    bool DetayGoster(bool onIzle);
    void hata(const QString &text);
    const DefterDokum::Ceyrek &seciliDonem() const { return donemler_.at(std::max(donem_, 1) - 1); }

    clsGridEX *gxAy_ = nullptr, *gxOzet_ = nullptr;
    QList<DefterDokum::Ceyrek> donemler_;

private:
    Ayar ayar_;
    GridControl *ay_ = nullptr, *ozet_ = nullptr;
    std::shared_ptr<GridRowsRecordSet> ayRs_, ozetRs_;
    int donem_ = 0;
    bool filling_ = false;
};
