#pragma once
// "Serbest Meslek Defteri Hesap Özeti": the freelance books added up from
// 1 January to the last day of a chosen quarter (the four quarters on the
// left, the summary grid of expenses and income on the right), the book
// rows behind a figure (F8 or a double click) and the summary's printout
// through the "SMD_Ozet" templates.

#include "smd/core/SmdHesapOzet.h"

#include "isl/ortak/FrmHesapOzet.h"

class FrmSmdRprHesapOzet : public HesapOzetWindow
{
    Q_OBJECT
public:
    explicit FrmSmdRprHesapOzet(ModuleMainWindow *main = nullptr, QWidget *parent = nullptr);

    void menuClick(const QString &key) override;

    // The summary array as last computed.
    const SmdHesapOzet::Dizi &dizi() const { return dizi_; }
    // The same routine as the module's: 0 fills the array, 2 the result.
    [[nodiscard]] bool pf_dbl_hesapOzet(int mode, const QString &tarih, double *result, QString *error);
    // The summary printed through the chosen template; false when nothing was shown.
    bool OzetYazdir();

protected:
    [[nodiscard]] bool hesapla(const DefterDokum::Ceyrek &donem, QString *error) override;
    QVector<QVector<QVariant>> ozetSatirlari() const override;
    std::optional<DefterDokum::OzetDetay> detayOf(int satir, int sutun, const DefterDokum::Ceyrek &donem) const override;

private:
    void buildUi();
    void MukSecim();

    ModuleMainWindow *main_ = nullptr;
    SmdHesapOzet::Dizi dizi_;
};
