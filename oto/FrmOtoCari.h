#pragma once
// The office's current-account window ("Cari Hareketler"): the clients with
// a current account on the left, the movements of the chosen clients on the
// right with their debit, credit and balance in the status bar. Movements
// are entered, changed and deleted through the movement card, the monthly
// fee accruals run for all clients, and the balance list and statements
// print from here. The rules and writes are the core's (oto/core/OtoCariIslem.h).

#include "oto/core/OtoCari.h"
#include "ui/forms/ModuleWindow.h"

#include "common/data/DbConnection.h"

#include <QtCore/QHash>
#include <QtCore/QStringList>

#include <memory>

class DbGridConnection;
class DockingPane;
class GridControl;
class QLabel;
class QPushButton;
class QWidget;
class clsGridEX;

class FrmOtoCari : public ModuleWindow
{
    Q_OBJECT
public:
    explicit FrmOtoCari(QWidget *parent = nullptr);
    ~FrmOtoCari() override;

    // The connection the movements are read and written through (the cash
    // year's current-account file).
    void setSourceDB(const qx::DbConnectionPtr &cn) { sourceDB_ = cn; }
    qx::DbConnectionPtr sourceDB() const { return sourceDB_; }

    // Builds the window; false (and told) when the files cannot be read.
    [[nodiscard]] bool load();
    void menuClick(const QString &key) override;

    GridControl *GridEX1 = nullptr, *GridEX2 = nullptr;
    clsGridEX *cGridEX1 = nullptr, *cGridEX2 = nullptr;
    QPushButton *CmdRefresh = nullptr;

    // The codes of the selected clients.
    QStringList seciliMukellefler() const;
    // The text of a balance pane: "Borç", "Alacak", "Bakiye".
    QString bakiyeMetni(const QString &pane) const;
    // The grid the "Filtre" and "Alanlar ve Özellikler" items work on.
    clsGridEX *aracGridi() const { return toolGrid_; }

    // The commands as their items run them.
    void secimKurali();
    void Refresh();
    void BakiyeYenile();
    void Hareket_Ekle();
    void Hareket_Guncelle();
    void Hareket_Sil();
    void TahakkukGunu();
    void Tahakkuk(int month);

protected:
    void closing() override;

private:
    void buildPanes(QWidget *host);
    void buildStatusBar(QWidget *host);
    [[nodiscard]] bool bindClients();
    void setupMovementGrid();
    void rowEnabling();
    void selectionEnabling();
    void paneActivated(int pane);
    QVariantMap currentMovement() const;
    [[nodiscard]] bool muhasebeKarti(const QString &code) const;

    qx::DbConnectionPtr sourceDB_, tax_;
    std::unique_ptr<DbGridConnection> clientLink_, moveLink_, commonLink_;
    MdlOto::KasaDonemi window_;
    DockingPane *DPane1 = nullptr;
    QWidget *CtlContMuk = nullptr, *CtlCont1 = nullptr;
    QHash<QString, QLabel *> panes_;
    clsGridEX *toolGrid_ = nullptr;
    QMenu *islem_ = nullptr, *popup_ = nullptr;
};
