#pragma once
// The journal book window: the print options on a card (range by dates or
// journal numbers, the rows to print, the line description), the check that
// every voucher has a journal number, the preliminary and the official book
// through the "MUH_Yevmiye" template, and after a confirmed official print
// the firm's official print date.

#include "muh/MuhMenuActions.h"
#include "muh/core/MdlMuhasebe_Defter.h"

#include <QtCore/QHash>
#include <QtWidgets/QDialog>

class FrmMuh_Ana;
class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class MuhChrome;
class QSpinBox;

class FrmMuhRprYevmiye : public QDialog
{
    Q_OBJECT
public:
    explicit FrmMuhRprYevmiye(FrmMuh_Ana *main = nullptr, QWidget *parent = nullptr);
    ~FrmMuhRprYevmiye() override;

    // The opener of the main window's key "Yevmiye_Defteri".
    static void ac(FrmMuh_Ana &main);

    void menuClick(const QString &key);
    QAction *action(const QString &key) const { return actions_.value(key); }
    QWidget *kartAlan(const QString &key) const { return fields_.value(key); }
    MdlMuhasebe::YevmiyeKart kart() const;
    void setKart(const MdlMuhasebe::YevmiyeKart &k);

    // Prints the book for the item key; true when the preview printed it.
    bool prRprYevmiye_bln(const QString &key);
    // Prints, and after a printed official book asks for the official date.
    void DefterDokum(const QString &key);
    void FormClosed(int nextWindow);

protected:
    void closeEvent(QCloseEvent *e) override;
    void reject() override { FormClosed(0); }

private:
    void buildUi();
    void ValuesRead();
    void GridYenile();
    void setPrintEnabled(bool on);
    void kartDegisti();

    FrmMuh_Ana *main_ = nullptr;
    MuhChrome *chrome_ = nullptr;
    MuhMenuActions actions_;
    QHash<QString, QWidget *> fields_;
    QComboBox *tip_ = nullptr, *aciklama_ = nullptr, *hkod_ = nullptr;
    QDateEdit *ilkTarih_ = nullptr, *sonTarih_ = nullptr;
    QSpinBox *ilkNo_ = nullptr, *sonNo_ = nullptr;
    QCheckBox *araHesap_ = nullptr, *muavinHesap_ = nullptr, *birlestir_ = nullptr, *tekrarla_ = nullptr,
              *araToplam_ = nullptr, *aylik_ = nullptr;
    bool printEnabled_ = false;
    bool loading_ = false;
    bool closed_ = false;
};
