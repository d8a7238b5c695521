#pragma once
// The trial balance window: the parameter card on the left ("Mizan
// Parametreleri" with "&Uygula"), the trial-balance grid on the right. It
// checks the vouchers of the range, builds the rows in a temporary database,
// shows them (levelled on request), prints them through the "MUH_Mizan"
// template and opens an account's subsidiary ledger or monthly detail.

#include "muh/MuhMenuActions.h"
#include "muh/core/MdlMuhasebe_Defter.h"

#include <QtCore/QHash>
#include <QtWidgets/QDialog>

class FrmMuh_Ana;
class QAction;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class MuhChrome;
class QPushButton;
class QTableWidget;

class FrmMuhRprMizan : public QDialog
{
    Q_OBJECT
public:
    explicit FrmMuhRprMizan(FrmMuh_Ana *main = nullptr, QWidget *parent = nullptr);
    ~FrmMuhRprMizan() override;

    // The opener of the main window's key "Mizan".
    static void ac(FrmMuh_Ana &main);

    void menuClick(const QString &key);
    QAction *action(const QString &key) const { return actions_.value(key); }
    MuhChrome *chrome() const { return chrome_; }
    // The card field of a key ("İlk Tarih", "HspKod1", "Bakiyesiz Hesap", …).
    QWidget *kartAlan(const QString &key) const { return fields_.value(key); }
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
    // Closes with the next-window code (0 none, 1 chart, 2 voucher list).
    void FormClosed(int nextWindow);

protected:
    void closeEvent(QCloseEvent *e) override;
    void reject() override { FormClosed(0); }

private:
    void buildUi();
    void fillGrid();
    void kartDegisti();
    void currentRowChanged();
    QString currentCode() const;
    bool isTotalRow(int row) const;

    FrmMuh_Ana *main_ = nullptr;
    MuhChrome *chrome_ = nullptr;
    MuhMenuActions actions_;
    QHash<QString, QWidget *> fields_;
    QDateEdit *ilkTarih_ = nullptr, *sonTarih_ = nullptr;
    QLineEdit *ilkKod_ = nullptr, *sonKod_ = nullptr;
    QLineEdit *ozel_[9] = {};
    QCheckBox *sadeceAna_ = nullptr, *bakiyesiz_ = nullptr, *calismayan_ = nullptr, *acilis_ = nullptr,
              *kapanis_ = nullptr;
    QPushButton *uygula_ = nullptr;
    QTableWidget *grid_ = nullptr;
    QString tmpPath_;
    bool loading_ = false;
    bool closed_ = false;
};
