#pragma once
// The office's month of tax work for one tax type: the obligations waiting
// in a stage (declaration, accrual, collection, payment) or all of them, the
// stage completed through its entry card, a collection debited without money,
// a stage cancelled with the stages after it, and the stage's statistics.
// The rules and the writes are the core's (oto/core/OtoVergiTakip.h).

#include "oto/core/OtoVergiTakip.h"
#include "ui/forms/ModuleWindow.h"

#include "common/data/DbConnection.h"

#include <QtCore/QVariantMap>

#include <memory>

class CtlTPanel;
class DbGridConnection;
class DockingPane;
class FrmOtoToolGrid;
class GridControl;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;
class clsGridEX;

class FrmOtoVrgIslem : public ModuleWindow
{
    Q_OBJECT
public:
    explicit FrmOtoVrgIslem(QWidget *parent = nullptr);
    ~FrmOtoVrgIslem() override;

    QString VergiKod() const { return vergiKod_; }
    void setVergiKod(const QString &code) { vergiKod_ = code; }

    // Builds the window on the tax file; false (and told) when it cannot be read.
    [[nodiscard]] bool load();
    void menuClick(const QString &key) override;

    int asama() const { return stage_; }
    GridControl *grid() const { return GridEX1; }
    clsGridEX *gridWrapper() const { return gx_; }
    CtlTPanel *panel() const { return CtlPanel1; }
    QString durumMetni() const { return status_; }
    // The task panel's item of a stage key (an outside reader clicks it as a person does).
    Q_INVOKABLE QWidget *panelWidget(const QString &key) const;

    // The commands as their buttons and items run them.
    void Islem_Tamam();
    void KmtTahsil_Click();
    void Islem_Iptal();
    void Enabled_Kontrol();
    void Islem_Istatistik_GNL();
    void Islem_Istatistik_FLT();
    void Islem_OnIzle();
    void VergiDonemSec();
    void prIslemYenile();
    void prIslemGridYenile();
    void GridLytLoad();

    // The stage card of a client's obligation, prepared and not shown (null
    // and told when it cannot be read).
    static std::unique_ptr<FrmOtoToolGrid> OTO_IslemFormHazirla(int stage, const QString &clientCode,
                                                                 const QString &taxCode, int month,
                                                                 const QString &caption, QWidget *parent);

    QPushButton *Kmt = nullptr, *KmtTahsil = nullptr;
    QLabel *LblTahTrh = nullptr, *LblOdeTrh = nullptr, *LblDnmBasTrh = nullptr, *LblDnmSonTrh = nullptr;
    QLabel *LblIslenen = nullptr, *LblIslenecek = nullptr, *LblToplam = nullptr;
    QLabel *LblIslenenFlt = nullptr, *LblIslenecekFlt = nullptr, *LblToplamFlt = nullptr;
    QProgressBar *PBar1 = nullptr, *PBarFlt = nullptr;
    QWidget *CtlContIst = nullptr;

    // The current grid row's fields ("" map for no data row).
    QVariantMap currentRow() const;

protected:
    void closing() override;

private:
    void selectStage(const QString &key);
    void buildPanes();
    void tumuTikla();
    [[nodiscard]] bool stageDone(int pos) const;
    void refreshAfterWrite(const QString &clientCode);
    [[nodiscard]] bool write(const MdlOto::IslemYazimi &work, const QString &clientCode);

    QString vergiKod_, status_, selectedKey_, sql_;
    int stage_ = 0;
    MdlOto::VergiTuru tax_;
    MdlOto::DonemMetni period_;
    QString tahakkukTarih_;
    qx::DbConnectionPtr cn_;
    std::unique_ptr<DbGridConnection> link_;
    DockingPane *DPane1 = nullptr;
    CtlTPanel *CtlPanel1 = nullptr;
    GridControl *GridEX1 = nullptr;
    clsGridEX *gx_ = nullptr;
    QMenu *popup_ = nullptr;
};
