#pragma once
// The business ledger's stock cards: in card mode ("Stok Kart İşlemleri")
// the list to edit, add to and delete from, the balance of the current card,
// the move of a card's lines to another card and the card's monthly detail;
// in picking mode ("Stok Kart Listesi") a list to pick one card from.

#include "common/data/DbConnection.h"
#include "ui/forms/ModuleWindow.h"

#include <QtCore/QElapsedTimer>

#include <memory>

class GridControl;
class clsGridEX;
class DbGridConnection;
class QLabel;
class QPushButton;

class FrmIslStkKart : public ModuleWindow
{
    Q_OBJECT
public:
    // `mode` 1 cards, 2 picking.
    explicit FrmIslStkKart(int mode, QWidget *parent = nullptr);
    ~FrmIslStkKart() override;

    // Picking mode's first search: a code, or "*" and a part of a name.
    void setIlkStokKod(const QString &text) { ilkStokKod_ = text; }
    const QString &IlkStokKod() const { return ilkStokKod_; }
    int mode() const { return mode_; }
    [[nodiscard]] bool load();
    // "0" or empty cancelled, "1" picked.
    const QString &Tag() const { return tag_; }
    QString currentCode() const;

    GridControl *grid() const { return grid_; }
    clsGridEX *gridWrapper() const { return gx_; }
    QWidget *balancePanel() const { return panel_; }
    // "Giren", "Çıkan" and "Son Durum" as shown.
    QStringList balanceTexts() const;
    QPushButton *pickButton(int index) const { return index == 0 ? cancel_ : ok_; }
    void menuClick(const QString &key) override;

    // Picking mode over `parent`: the picked code, "" when none was picked.
    static QString pick(const QString &initialText, QWidget *parent);

protected:
    void settleEdits() override;
    void reject() override;

private:
    [[nodiscard]] bool rebind();
    void balance();
    void kartYeni();
    void kartSil();
    void stokTasi();
    void onIzleme();
    void rapor(const QString &key);
    void pickClose(int index);
    void typed(const QString &text);
    void say(const QString &text, int icon, const QString &title = QString(), int seconds = 0);

    int mode_;
    QString ilkStokKod_, tag_, search_;
    QElapsedTimer lastKey_;
    qx::DbConnectionPtr cn_;
    std::unique_ptr<DbGridConnection> link_;
    GridControl *grid_ = nullptr;
    clsGridEX *gx_ = nullptr;
    QWidget *panel_ = nullptr, *buttons_ = nullptr;
    QLabel *giren_ = nullptr, *cikan_ = nullptr, *kalan_ = nullptr;
    QPushButton *ok_ = nullptr, *cancel_ = nullptr;
};
