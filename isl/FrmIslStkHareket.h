#pragma once
// The stock lines of one book row ("Dönemiçi Stok Girişleri" of an expense
// row, "Dönemiçi Stok Çıkışları" of an income row) or the year's opening
// lines ("Dönembaşı Stok Girişleri"), typed in a grid bound to STK_Hareket
// on the taxpayer-year connection: each line is written as it is left,
// inside any transaction the opener holds there.

#include "ui/forms/ModuleWindow.h"

#include <memory>

class DbGridConnection;
class GridControl;
class clsGridEX;

class FrmIslStkHareket : public ModuleWindow
{
    Q_OBJECT
public:
    // `kind`: 0 opening lines, 1 entries, 2 exits; `link` the book row's
    // number (-1 a row not stored yet, 0 the opening lines).
    FrmIslStkHareket(int kind, qint32 link, QWidget *parent = nullptr);
    ~FrmIslStkHareket() override;

    int StokHareketTip() const { return kind_; }
    qint32 StokLinkId() const { return link_; }
    GridControl *grid() const { return grid_; }
    clsGridEX *gridWrapper() const { return gx_; }
    [[nodiscard]] bool load();
    void menuClick(const QString &key) override;

    // Shows the window modally over `parent` for the lines of a kind and row.
    static void ac(int kind, qint32 link, QWidget *parent);

protected:
    void settleEdits() override;
    // The line being typed is written as leaving it writes it.
    void closing() override { settleRows({grid_}); }

private:
    [[nodiscard]] bool bind();
    void kodGirildi(const QString &code, bool *cancel);
    void kodDoldur();
    void kodSec();
    void degerHesapla(const QString &key);
    void kdvAyir();
    void iade(bool on);
    void raporMenusu();
    void onIzleme();
    void say(const QString &text, int icon);
    // A Yes/No question, No preselected; true on Yes.
    [[nodiscard]] bool ask(const QString &text, int icon);

    int kind_;
    qint32 link_;
    bool fill_ = false;
    qx::DbConnectionPtr cn_;
    std::unique_ptr<DbGridConnection> link2_;
    GridControl *grid_ = nullptr;
    clsGridEX *gx_ = nullptr;
};
