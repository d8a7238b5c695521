#pragma once
// The trial balance window: the parameter card on the left ("Mizan
// Parametreleri" with "&Uygula"), the trial-balance grid on the right. It
// checks the vouchers of the range, builds the rows in a temporary database,
// shows them (levelled on request), prints them through the "MUH_Mizan"
// template and opens an account's subsidiary ledger or monthly detail.

#include "muh/core/MdlMuhasebe_Defter.h"
#include "reports/ReportWindow.h"

class FrmMuh_Ana;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

class FrmMuhRprMizan : public ReportWindow
{
    Q_OBJECT
public:
    explicit FrmMuhRprMizan(FrmMuh_Ana *main = nullptr, QWidget *parent = nullptr);
    ~FrmMuhRprMizan() override;

    void menuClick(const QString &key) override;
    MdlMuhasebe::MizanKart kart() const;
    void setKart(const MdlMuhasebe::MizanKart &k);
    QTableWidget *grid() const { return grid_; }
    QPushButton *uygula() const { return uygula_; }
    // The temporary database of the shown trial balance, "" when cleared.
    QString tmpPath() const { return tmpPath_; }

    // Reads the card defaults again and clears the shown trial balance.
    void IlkOku();
    // Bits: 1 clear, 2 build.
    void GridYenile(int bits);
    // Prints the shown trial balance; true when the preview printed it.
    bool Yazdir();
protected:
    // Closing drops the shown trial balance.
    void closing() override { GridYenile(1); }

private:
    void buildUi();
    void fillGrid();
    void kartDegisti();
    void currentRowChanged();
    QString currentCode() const;
    bool isTotalRow(int row) const;

    FrmMuh_Ana *main_ = nullptr;
    QLineEdit *ilkKod_ = nullptr, *sonKod_ = nullptr;
    QLineEdit *ozel_[9] = {};
    QCheckBox *sadeceAna_ = nullptr, *bakiyesiz_ = nullptr, *calismayan_ = nullptr, *acilis_ = nullptr,
              *kapanis_ = nullptr;
    QPushButton *uygula_ = nullptr;
    QTableWidget *grid_ = nullptr;
    QString tmpPath_;
    bool loading_ = false;
};
