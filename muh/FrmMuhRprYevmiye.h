#pragma once
// The journal book window: the print options on a card (range by dates or
// journal numbers, the rows to print, the line description), the check that
// every voucher has a journal number, the preliminary and the official book
// through the "MUH_Yevmiye" template, and after a confirmed official print
// the firm's official print date.

#include "muh/core/MdlMuhasebe_Defter.h"
#include "reports/ReportWindow.h"

class FrmMuh_Ana;
class QCheckBox;
class QComboBox;
class QSpinBox;

class FrmMuhRprYevmiye : public ReportWindow
{
    Q_OBJECT
public:
    explicit FrmMuhRprYevmiye(FrmMuh_Ana *main = nullptr, QWidget *parent = nullptr);

    void menuClick(const QString &key) override;
    MdlMuhasebe::YevmiyeKart kart() const;
    void setKart(const MdlMuhasebe::YevmiyeKart &k);

    // Prints the book for the item key; true when the preview printed it.
    [[nodiscard]] bool prRprYevmiye_bln(const QString &key);
    // Prints, and after a printed official book asks for the official date.
    void DefterDokum(const QString &key);

protected:
    // The card's options, kept in the taxpayer year.
    void saveOptions() override { MdlMuhasebe::yevmiyeKartYaz(kart()); }

private:
    void buildUi();
    void ValuesRead();
    void GridYenile();
    void setPrintEnabled(bool on);
    void kartDegisti();

    FrmMuh_Ana *main_ = nullptr;
    QComboBox *tip_ = nullptr, *aciklama_ = nullptr, *hkod_ = nullptr;
    QSpinBox *ilkNo_ = nullptr, *sonNo_ = nullptr;
    QCheckBox *araHesap_ = nullptr, *muavinHesap_ = nullptr, *birlestir_ = nullptr, *tekrarla_ = nullptr,
              *araToplam_ = nullptr, *aylik_ = nullptr;
    bool printEnabled_ = false;
    bool loading_ = false;
};
