#pragma once
// The voucher editor: one voucher of the work copy, its header as a card and
// its lines in a grid, keyboard-first. The account name follows the typed
// code, "-" in an amount balances the voucher and "+" closes the account,
// the status bar shows Borç, Alacak and Bakiye, and "Fiş Kaydet" (Ctrl+K)
// is enabled only for a balanced voucher with an amount. Only the save
// writes the taxpayer-year database; closing with changes asks first and
// releases the voucher's lock.

#include "common/data/DbConnection.h"
#include "muh/core/MdlMuhasebe_FisSatir.h"
#include "ui/forms/ModuleWindow.h"

#include <QtCore/QHash>
#include <QtCore/QPair>

#include <memory>

class QLabel;
class GridControl;
class clsGridEX;
class FisSatirKayitlari;
class FisBaslikKaydi;

class FrmMuhFisDetay : public ModuleWindow
{
    Q_OBJECT
public:
    explicit FrmMuhFisDetay(QWidget *parent = nullptr);
    ~FrmMuhFisDetay() override;

    // Opening properties, set before open().
    qint32 fisRowId() const { return fisRowId_; }
    void setFisRowId(qint32 id) { fisRowId_ = id; }
    int fisTip() const { return fisTip_; }
    void setFisTip(int t) { fisTip_ = t; }
    void setTempDB(const qx::DbConnectionPtr &cn) { tempDB_ = cn; }
    void setMainDB(const qx::DbConnectionPtr &cn) { mainDB_ = cn; }

    // Builds the window for the voucher type and reads the work copy.
    void open();

    // Recomputes the totals and the save command's state.
    void chckSvEnbld();
    // Saves; with "Kaydet --> Çık" ticked the window closes afterwards.
    void MENU_FisKaydet();
    // The lines through the report engine's grid print, in its preview.
    void MENU_FisYazdir();
    // The grid's fields tool; the amount columns that can be typed follow.
    void MENU_AlanlarVeOzellikler();

    clsGridEX *clsGridSource() const { return gx_; }
    GridControl *lineGrid() const { return grid_; }
    GridControl *headerGrid() const { return header_; }
    bool changed() const { return changed_; }
    bool DblRec_Checked() const;
    QString statusText(const QString &which) const;  // "Borç", "Alacak", "Bakiye"
    QString balanceBarText() const;
    const MdlMuhasebe::DblRecKodlar &dblRecKodlar() const { return dblRec_; }

protected:
    void reject() override;
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void buildMenu();
    void buildGrids();
    void setupType();
    void readLines();
    void paramRead();
    void paramWrite();
    bool askClose();
    void finishClose();
    bool commitPending();
    void quickAmount(bool balance);
    void prDefaultSet(int pos = 0);
    void prHesapToplam();
    void updateTitle();
    void headerChanged(int colIndex);
    void lineAfterColUpdate(int colIndex);
    bool lineBeforeUpdate();
    void setColumnValue(const QString &key, const QVariant &v);
    QString money(double v) const;

    qint32 fisRowId_ = 0;
    int fisTip_ = 4;
    qx::DbConnectionPtr tempDB_, mainDB_;
    bool changed_ = false, loaded_ = false, closing_ = false, saving_ = false, balanceBusy_ = false;

    GridControl *header_ = nullptr;
    clsGridEX *hx_ = nullptr;
    std::shared_ptr<FisBaslikKaydi> headerRs_;
    GridControl *grid_ = nullptr;
    clsGridEX *gx_ = nullptr;
    std::shared_ptr<FisSatirKayitlari> rs_;
    QLabel *paneTitle_ = nullptr;
    QLabel *message_ = nullptr;
    QWidget *balanceBar_ = nullptr;
    QLabel *lblHAdi_ = nullptr, *lblBorc_ = nullptr, *lblAlacak_ = nullptr, *lblBakiye_ = nullptr;
    QHash<QString, QLabel *> status_;
    QHash<QString, QPair<double, double>> balances_;
    bool balancesRead_ = false;
    QString lastAccount_;
    MdlMuhasebe::DblRecKodlar dblRec_;
};

namespace MuhFisPencere {
// Binds the voucher opener's editor and header dialog to the windows.
void bind();
}  // namespace MuhFisPencere
