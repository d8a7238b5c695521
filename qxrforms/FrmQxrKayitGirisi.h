#pragma once
// The record-entry pop-up: the current line of a ledger window's line grid as
// one card, filled there, moved line by line (Ctrl+Up/Down) and handed back
// into the line grid with one key (F5, "Kayıt", Enter in the last column).
// It owns no data and knows no ledger: every column rule stays with the
// parent window, which gets the card's events with the card's wrapper.

#include "ui/forms/ModuleWindow.h"

#include <QtCore/QDate>
#include <QtCore/QPointer>

class GridControl;
class clsGridEX;

// What a window that opens the pop-up offers it. The general ledger's voucher
// editor and the business ledger's books implement it; every handler gets the
// card's wrapper in place of the parent's own.
class KayitGirisiEbeveyn
{
public:
    virtual ~KayitGirisiEbeveyn() = default;
    virtual GridControl *GridEX1() const = 0;
    virtual clsGridEX *clsGridSource() const = 0;
    virtual QWidget *parentWindow() = 0;
    // The business ledger's books (income, expense) rather than the general ledger.
    [[nodiscard]] virtual bool isletmeDefteri() const { return false; }

    // General ledger.
    virtual QDate fisTarih() const { return {}; }
    [[nodiscard]] virtual bool gf_bln_kdvEnabled(double) const { return false; }
    [[nodiscard]] virtual bool gf_bln_kdvIslem(clsGridEX *) { return false; }
    // "Kebir/Muavin_Dökümü" (F6) and "Aylık_Hesap_Detay_Değerleri" (F7) of an account.
    virtual void hesapRaporu(const QString &, const QString &) {}
    virtual void grid_rowFormat(clsGridEX *, QVariantList *) {}
    virtual void grid_colChange(clsGridEX *, int) {}
    virtual void grid_colButtonClick(clsGridEX *, int, QWidget *) {}
    // The value may be corrected, or the change refused through cancel.
    virtual void grid_beforeColUpdate(clsGridEX *, int, const QVariant &, QVariant *, bool *) {}
    virtual void grid_afterColUpdate(clsGridEX *, int) {}
    virtual void grid_keyPress(clsGridEX *, QWidget *, int *) {}
    virtual void GrdNum_KeyDown(clsGridEX *, QWidget *, int *, int *) {}
    virtual void GrdNum_KeyPress(clsGridEX *, QWidget *, int *) {}

    // Business ledger.
    // The book takes the card as its active grid.
    virtual void ActvGrid(clsGridEX *) {}
    virtual void GenelAyar(clsGridEX *) {}
    virtual void Grid_RowFormat(clsGridEX *, QVariantList *) {}
    virtual void Grid_RowColChange(clsGridEX *, int, int) {}
    virtual void Grid_ListSelected(clsGridEX *, int, int, const QVariant &) {}
    virtual void Grid_ColChange(clsGridEX *, int) {}
    virtual void Grid_CancelUpdate(clsGridEX *) {}
    virtual void Grid_BeforeColUpdate(clsGridEX *, int, int, const QString &, bool *) {}
    virtual void Grid_AfterColEdit(clsGridEX *, int) {}
    virtual void gGelirGider_ButtonClick(QWidget *, int) {}
};

class FrmQxrKayitGirisi : public ModuleWindow
{
    Q_OBJECT
public:
    explicit FrmQxrKayitGirisi(QWidget *parent = nullptr);
    ~FrmQxrKayitGirisi() override;

    // Set before load(): 0 a voucher line (general ledger) or an income row,
    // 1 an expense row.
    qint16 Tip() const { return tip_; }
    void setTip(qint16 t) { tip_ = t; }
    void setParentForm(KayitGirisiEbeveyn *p) { parent_ = p; }

    void load();
    // The card handed back into the parent's line grid; the parent moves on.
    void prKayit();
    // Ctrl+Up (-1) and Ctrl+Down (+1): the parent's previous or next line;
    // what was not handed back is dropped.
    void prSatir(int step);
    // The parent's current row read into the card.
    void prRead();

    GridControl *card() const { return card_; }
    clsGridEX *cardSource() const { return cx_; }
    void menuClick(const QString &key) override;

    // Binds the shared entry routine to this window.
    static void bind();

protected:
    void reject() override;
    void showEvent(QShowEvent *e) override;

private:
    void kdvState();
    double editorValue() const;

    qint16 tip_ = 0;
    bool business_ = false, busy_ = false;
    KayitGirisiEbeveyn *parent_ = nullptr;
    GridControl *card_ = nullptr;
    clsGridEX *cx_ = nullptr;
};
