#pragma once
// The editable list of the stock movements of one thing: the year's opening
// stock, one voucher line, or one other-movement sheet. Every finished row
// is written at once on the opener's connection (the voucher editor's work
// copy, the year file, or the sheet editor's transaction); the opener reads
// `isOK`, the total of the linked movements and whether any row exists.

#include "common/data/DbConnection.h"
#include "ui/forms/ModuleWindow.h"

#include <QtCore/QString>

#include <memory>

class GridControl;
class clsGridEX;
class StokHareketKayitlari;

class FrmMuhStkHareket : public ModuleWindow
{
    Q_OBJECT
public:
    explicit FrmMuhStkHareket(QWidget *parent = nullptr);
    ~FrmMuhStkHareket() override;

    // Set before load().
    void setCN(const qx::DbConnectionPtr &cn) { cn_ = cn; }
    qx::DbConnectionPtr CN() const { return cn_; }
    void setStokKaynak(int source) { source_ = source; }
    int StokKaynak() const { return source_; }
    void setStokHareketTip(int kind) { kind_ = kind; }
    int StokHareketTip() const { return kind_; }
    void setStokLinkId(qint32 id) { link_ = id; }
    qint32 StokLinkId() const { return link_; }
    void setStokKodDef(const QString &code) { kodDef_ = code; }
    QString StokKodDef() const { return kodDef_; }

    // Builds the grid and reads the rows; false when they could not be read.
    [[nodiscard]] bool load();

    // Results, read after the window closed.
    bool isOK() const { return isOK_; }
    double StokKayitToplam() const { return toplam_; }
    // At least one written row.
    bool hasRows() const;
    bool changed() const { return changed_; }

    GridControl *grid() const { return grid_; }
    clsGridEX *cGridEX1() const { return gx_; }
    void menuClick(const QString &key) override;

protected:
    void settleEdits() override;
    void reject() override { kapat(); }
    void showEvent(QShowEvent *e) override;

private:
    void buildMenu();
    [[nodiscard]] bool readRows();
    void start();
    void kodGirildi(const QString &code, bool *cancel);
    void kodDoldur();
    void degerHesapla(const QString &key);
    void kdvAyir();
    void kodListe();
    void iadeDegistir(bool on);
    void satirSil();
    void raporMenu();
    void onIzleme();
    void kapat();
    QVariant cell(const QString &key) const;
    void setCell(const QString &key, const QVariant &v);

    qx::DbConnectionPtr cn_;
    int source_ = 0, kind_ = 0;
    qint32 link_ = 0;
    QString kodDef_;
    bool isOK_ = false, changed_ = false, confirmed_ = false, started_ = false, closing_ = false;
    bool fillPending_ = false;
    double toplam_ = 0;
    GridControl *grid_ = nullptr;
    clsGridEX *gx_ = nullptr;
    std::shared_ptr<StokHareketKayitlari> rs_;
};
