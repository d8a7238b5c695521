#pragma once
// The general ledger book (mode 1, "Kebir Defteri") and the subsidiary
// ledger book (mode 0, "Muavin Defteri") in one window: the options on a
// card, the report data with carried-forward rows and running balances in a
// temporary database, printed through the "MUH_KebirMuavin" template.

#include "reports/ReportWindow.h"

class FrmMuh_Ana;
class QCheckBox;
class QComboBox;
class QLineEdit;

class FrmMuhRprKebirMuavin : public ReportWindow
{
    Q_OBJECT
public:
    // `kebirMuavin` 1 the general ledger, 0 the subsidiary ledger.
    explicit FrmMuhRprKebirMuavin(int kebirMuavin, FrmMuh_Ana *main = nullptr, QWidget *parent = nullptr);

    int KebirMuavin() const { return mode_; }
    void menuClick(const QString &key) override;
    // Builds and prints the book; true when the preview printed it.
    bool RaporAl();

protected:
    void saveOptions() override;

private:
    void buildUi();
    void IlkOku();
    void kartDegisti();

    int mode_ = 1;
    FrmMuh_Ana *main_ = nullptr;
    QLineEdit *ilkKod_ = nullptr, *sonKod_ = nullptr;
    QComboBox *tipi_ = nullptr;
    QCheckBox *ayriSayfa_ = nullptr, *fisAck_ = nullptr;
    bool yevNoOk_ = false;
};
