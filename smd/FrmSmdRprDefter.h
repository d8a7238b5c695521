#pragma once
// "Serbest Meslek Defteri": the freelance book for a date range, stacked
// ("Alt Alta") or side by side ("Yan Yana"), provisional or official,
// through the "SMD_Defter" templates; after a printed official book the
// range's last day may be confirmed as the official print date.

#include "smd/core/SmdRprDefter.h"

#include "isl/ortak/FrmDefterDokum.h"

class ModuleMainWindow;
class QCheckBox;
class QComboBox;

class FrmSmdRprDefter : public DefterDokumWindow
{
    Q_OBJECT
public:
    explicit FrmSmdRprDefter(ModuleMainWindow *main = nullptr, QWidget *parent = nullptr);

    void menuClick(const QString &key) override;

    SmdRprDefter::Secenek secenek() const override;
    void setSecenek(const SmdRprDefter::Secenek &s) override;

protected:
    // The layout's printout; true only for an official book the preview printed.
    [[nodiscard]] bool yazdir(bool resmi) override;

private:
    void buildUi();
    void kartDegisti();
    void prMukSelect();
    [[nodiscard]] bool devir(SmdRprDefter::Devir *d);

    ModuleMainWindow *main_ = nullptr;
    QComboBox *tipi_ = nullptr, *oncelik_ = nullptr;
    QCheckBox *aylik_ = nullptr, *harmanla_ = nullptr;
};
