#pragma once
// "Serbest Meslek Defteri": the freelance book for a date range, stacked
// ("Alt Alta") or side by side ("Yan Yana"), provisional or official,
// through the "SMD_Defter" templates; after a printed official book the
// range's last day may be confirmed as the official print date.

#include "smd/core/SmdRprDefter.h"

#include "reports/ReportWindow.h"

class ModuleMainWindow;
class QCheckBox;
class QComboBox;

class FrmSmdRprDefter : public ReportWindow
{
    Q_OBJECT
public:
    explicit FrmSmdRprDefter(ModuleMainWindow *main = nullptr, QWidget *parent = nullptr);

    void menuClick(const QString &key) override;

    SmdRprDefter::Secenek secenek() const;
    void setSecenek(const SmdRprDefter::Secenek &s);
    QDate ilkTarih() const { return ilkTarih_->date(); }
    QDate sonTarih() const { return sonTarih_->date(); }
    void setAralik(const QDate &ilk, const QDate &son);

    // The book for the item key (provisional or official); after a printed
    // official book the question of the official date.
    void prReport(const QString &key);
    // Each layout's printout; true only for an official book the preview printed.
    [[nodiscard]] bool prReport1page_bln(bool resmi);
    [[nodiscard]] bool prReport2page_bln(bool resmi);
    // The range from the period window and the kept options.
    void prGridRead();

protected:
    void saveOptions() override;

private:
    void buildUi();
    void kartDegisti();
    void prMukSelect();
    void hata(const QString &text);
    [[nodiscard]] bool devir(SmdRprDefter::Devir *d);
    [[nodiscard]] bool yazdir(const QString &path, bool alt, bool resmi, const SmdRprDefter::Devir &d);

    ModuleMainWindow *main_ = nullptr;
    QComboBox *tipi_ = nullptr, *oncelik_ = nullptr;
    QCheckBox *aylik_ = nullptr, *harmanla_ = nullptr;
    bool loading_ = false;
};
