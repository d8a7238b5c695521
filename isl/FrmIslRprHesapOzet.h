#pragma once
// "İşletme Defteri Hesap Özeti": the business book's profit computation
// from 1 January to the last day of a chosen quarter, the rows behind a
// figure (F8 or a double click, only on the cells that have a list,
// straight into their preview), the printout through "ISL_Ozet", the
// period result stored into the provisional tax return, and the group
// windows and the stock inventory of the period.

#include "isl/core/IslRprOzet.h"
#include "isl/ortak/FrmHesapOzet.h"

class FrmIslRprHesapOzet : public HesapOzetWindow
{
    Q_OBJECT
public:
    explicit FrmIslRprHesapOzet(ModuleMainWindow *main = nullptr, QWidget *parent = nullptr);

    void menuClick(const QString &key) override;

    const IslRprOzet::Dizi &dizi() const { return dizi_; }
    using HesapOzetWindow::seciliDetay;
    // The summary printed through the chosen template; false when nothing was shown.
    bool OzetYazdir();
    // The period result stored into the provisional tax return.
    bool GeciciVergiAta();

    static void ac(ModuleMainWindow *main);

protected:
    [[nodiscard]] bool hesapla(const DefterDokum::Ceyrek &donem, QString *error) override;
    QVector<QVector<QVariant>> ozetSatirlari() const override;
    std::optional<DefterDokum::OzetDetay> detayOf(int satir, int sutun, const DefterDokum::Ceyrek &donem) const override;

private:
    void buildUi();
    void detayDurumu();
    void grupPenceresi(int mode);

    ModuleMainWindow *main_ = nullptr;
    IslRprOzet::Dizi dizi_;
};
