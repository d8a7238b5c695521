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
#include "muh/core/MdlMuhasebe_FisUret.h"
#include "qxrforms/FrmQxrKayitGirisi.h"
#include "ui/forms/ModuleWindow.h"

#include <QtCore/QHash>
#include <QtCore/QPair>

#include <functional>
#include <memory>

class QLabel;
class GridControl;
class clsGridEX;
class FisSatirKayitlari;
class FisBaslikKaydi;
class GridMemoryRows;
using MuhKartKaydi = GridMemoryRows;
class QToolButton;

class FrmMuhFisDetay : public ModuleWindow, public KayitGirisiEbeveyn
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

    // VAT split of the line being typed (Ctrl+H).
    bool gf_bln_kdvEnabled(double xv_dbl_tutar) const override;
    void MENU_KdvIslem();
    [[nodiscard]] bool gf_bln_kdvIslem(clsGridEX *xv_cls_grid) override;
    [[nodiscard]] bool prKdvIslemGet_bln(QString &hesap, double &oran, int &tip);
    // Collection and payment vouchers: the cash accounts and the chosen one.
    void prTahsilTediyeBasla();
    void prKasaGridRead();
    QString kasaHesap() const;
    GridControl *kasaGrid() const { return kasa_; }
    clsGridEX *cGridKasa() const { return kx_; }
    // Stock lines: the amount button and the preview of the current line.
    void prTutarButtonClick(const QString &colKey);
    void prStokGridRead();
    GridControl *stokGrid() const { return stok_; }
    QToolButton *stokPaneButton() const { return stokPane_; }
    // Balance closing (Ctrl+B) and its correction, journal vouchers only.
    void MENU_BakiyeKapama();
    void prBakiyeKapamaIslem(const MdlMuhasebe::BakiyeKapamaIstek &request);
    void MENU_BakiyeKapamaDuzeltme();
    void prBakiyeKapamaDuzeltmeIslem(const QString &yearDbPath, const QString &tag);
    // The closing voucher's and the opening voucher's lines.
    void MENU_Kapanis();
    void MUH_FisAcls();

    clsGridEX *clsGridSource() const override { return gx_; }
    GridControl *lineGrid() const { return grid_; }
    // The record-entry pop-up (Ctrl+R) over the current line, and what it
    // asks of this window: the line grid's rules run on its card too.
    void MENU_KayitGirisi();
    GridControl *GridEX1() const override { return grid_; }
    QWidget *parentWindow() override { return this; }
    QDate fisTarih() const override;
    void hesapRaporu(const QString &key, const QString &hesapKodu) override;
    void grid_colChange(clsGridEX *g, int lastCol) override;
    void grid_colButtonClick(clsGridEX *g, int colIndex, QWidget *numEditor) override;
    void grid_beforeColUpdate(clsGridEX *g, int colIndex, const QVariant &oldValue, QVariant *value, bool *cancel) override;
    void grid_afterColUpdate(clsGridEX *g, int colIndex) override { lineAfterColUpdate(colIndex, g); }
    void grid_keyPress(clsGridEX *g, QWidget *numEditor, int *ch) override;
    // Template entry (Ctrl+S, journal vouchers): lines of a template into this voucher.
    void MENU_Sihirbaz();
    // What template entry asks of this window: the duplicate-line check of a
    // line it wrote (false: stop), and the lines read again once it wrote some.
    bool dblRecDevamMi(qint32 lineRowId, const MdlMuhasebe::FisUretSatir &s);
    void sihirbazSatirlari();
    GridControl *headerGrid() const { return header_; }
    bool changed() const { return changed_; }
    bool DblRec_Checked() const;
    QString statusText(const QString &which) const;  // "Borç", "Alacak", "Bakiye"
    QString balanceBarText() const;
    const MdlMuhasebe::DblRecKodlar &dblRecKodlar() const { return dblRec_; }

protected:
    void settleEdits() override;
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
    [[nodiscard]] bool commitPending();
    // A close that asks nothing (the module quitting, the window deleted):
    // the typed line and the voucher are written as saving would, or the
    // user is told they were dropped; nothing stays only in the work copy.
    void settleVoucher();
    void quickAmount(bool balance, clsGridEX *g = nullptr);
    void prDefaultSet(int pos = 0);
    void prHesapToplam();
    void updateTitle();
    void headerChanged(int colIndex);
    void lineAfterColUpdate(int colIndex, clsGridEX *g = nullptr);
    bool lineBeforeUpdate();
    // On the line grid, or on the wrapper given (the pop-up's card).
    void setColumnValue(const QString &key, const QVariant &v, clsGridEX *g = nullptr);
    QString money(double v) const;
    // The lines read again from the work copy and shown, the cursor on the new row.
    void reloadLines();
    void focusHeader();
    void buildPanes(QLayout *lay);
    void amountButtons();
    bool replaceAsk();
    // The chrome's progress bar as a generator's progress (hidden at the end).
    std::function<void(int, int)> progressBar();
    void generated(const QString &doneText);
    void generatedAppend(const QList<MdlMuhasebe::FisUretSatir> &lines);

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

    GridControl *kasa_ = nullptr;
    clsGridEX *kx_ = nullptr;
    std::shared_ptr<MuhKartKaydi> kasaRs_;
    QLabel *kasaTitle_ = nullptr;
    int kasaRow_ = 0;
    GridControl *stok_ = nullptr;
    std::shared_ptr<MuhKartKaydi> stokRs_;
    QToolButton *stokPane_ = nullptr;
    // The last VAT settings, for the window's lifetime.
    QString kdvHesap_;
    double kdvOran_ = 0;
    int kdvTip_ = 0;
    bool kdvBusy_ = false;
};

namespace MuhFisPencere {
// Binds the voucher opener's editor and header dialog to the windows.
void bind();
}  // namespace MuhFisPencere
