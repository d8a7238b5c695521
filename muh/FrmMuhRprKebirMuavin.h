#pragma once
// The general ledger book (mode 1, "Kebir Defteri") and the subsidiary
// ledger book (mode 0, "Muavin Defteri") in one window: the options on a
// card, the report data with carried-forward rows and running balances in a
// temporary database, printed through the "MUH_KebirMuavin" template.

#include "muh/MuhMenuActions.h"
#include <QtCore/QHash>
#include <QtWidgets/QDialog>

class FrmMuh_Ana;
class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class MuhChrome;

class FrmMuhRprKebirMuavin : public QDialog
{
    Q_OBJECT
public:
    // `kebirMuavin` 1 the general ledger, 0 the subsidiary ledger.
    explicit FrmMuhRprKebirMuavin(int kebirMuavin, FrmMuh_Ana *main = nullptr, QWidget *parent = nullptr);

    // The openers of the main window's keys "Kebir_Defteri" and "Muavin_Defteri".
    static void acKebir(FrmMuh_Ana &main);
    static void acMuavin(FrmMuh_Ana &main);

    int KebirMuavin() const { return mode_; }
    void menuClick(const QString &key);
    QAction *action(const QString &key) const { return actions_.value(key); }
    QWidget *kartAlan(const QString &key) const { return fields_.value(key); }
    // Builds and prints the book; true when the preview printed it.
    bool RaporAl();
    void FormClosed(int nextWindow);

protected:
    void closeEvent(QCloseEvent *e) override;
    void reject() override { FormClosed(0); }

private:
    void buildUi();
    void IlkOku();
    void saveOptions();
    void kartDegisti();
    QString section() const;

    int mode_ = 1;
    FrmMuh_Ana *main_ = nullptr;
    MuhChrome *chrome_ = nullptr;
    MuhMenuActions actions_;
    QHash<QString, QWidget *> fields_;
    QDateEdit *ilkTarih_ = nullptr, *sonTarih_ = nullptr;
    QLineEdit *ilkKod_ = nullptr, *sonKod_ = nullptr;
    QComboBox *tipi_ = nullptr;
    QCheckBox *ayriSayfa_ = nullptr, *fisAck_ = nullptr;
    bool yevNoOk_ = false;
    bool closed_ = false;
};
