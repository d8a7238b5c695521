#pragma once
// The reverse-balance check ("Ters Bakiye Kontrol Raporu"): the date and the
// account classes on a card, the detail accounts whose balance stands on the
// wrong side in a temporary database, printed through "MUH_TersBakiye".

#include "reports/ReportWindow.h"

class FrmMuh_Ana;
class QCheckBox;

class FrmMuhRprTersBakiye : public ReportWindow
{
    Q_OBJECT
public:
    explicit FrmMuhRprTersBakiye(FrmMuh_Ana *main = nullptr, QWidget *parent = nullptr);

    void menuClick(const QString &key) override;
    // Builds and shows the report; true when the preview showed it. The
    // temporary database goes in every case.
    bool RaporAl();

private:
    void buildUi();
    void IlkOku();

    FrmMuh_Ana *main_ = nullptr;
    CtlDateBox *tarih_ = nullptr;
    QCheckBox *bilanco_ = nullptr, *gelir_ = nullptr, *gider_ = nullptr;
};
