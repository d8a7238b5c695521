#pragma once
// The stock cards of the taxpayer year: the card window (new, edit and
// delete, the balance of the current card, the move of a code's movements,
// the card's yearly movements and monthly detail) and, in its second form,
// the card picker of the movement list.

#include "common/data/DbConnection.h"
#include "ui/forms/ModuleWindow.h"

#include <memory>

class GridControl;
class clsGridEX;
class DbGridConnection;
class QLineEdit;
class QPushButton;
class QWidget;

class FrmMuhStkKart : public ModuleWindow
{
    Q_OBJECT
public:
    explicit FrmMuhStkKart(QWidget *parent = nullptr);
    ~FrmMuhStkKart() override;

    // Set before load(): 1 the card window, 2 the picker.
    void setFormType(int t) { formType_ = t; }
    int formType() const { return formType_; }
    // The picker's first search ("*" first: among the names).
    void setIlkStokKod(const QString &code) { ilkStokKod_ = code; }
    QString IlkStokKod() const { return ilkStokKod_; }

    [[nodiscard]] bool load();
    // "1" a picker closed with TAMAM, "0" otherwise.
    QString Tag() const { return tag_; }
    QString currentCode() const;

    GridControl *grid() const { return grid_; }
    clsGridEX *cGridEX1() const { return gx_; }
    QWidget *balancePanel() const { return panel_; }
    // Giren, Çıkan and Son Durum as shown.
    QStringList balanceTexts() const;
    QPushButton *okButton() const { return ok_; }
    QPushButton *cancelButton() const { return cancel_; }
    void menuClick(const QString &key) override;

protected:
    void settleEdits() override;
    void keyPressEvent(QKeyEvent *e) override;
    void reject() override;

private:
    void buildMenu();
    [[nodiscard]] bool rebind(const QString &findCode = QString());
    void balance();
    void kartYeni();
    void kartSil();
    bool silinebilir(const QString &code);
    void kartGuncel(bool on);
    void stokTasi();
    void onIzleme();
    void pick(int index);

    int formType_ = 1;
    QString ilkStokKod_, tag_ = QStringLiteral("0");
    qx::DbConnectionPtr cn_;
    std::unique_ptr<DbGridConnection> link_;
    GridControl *grid_ = nullptr;
    clsGridEX *gx_ = nullptr;
    QWidget *panel_ = nullptr, *buttons_ = nullptr;
    QLineEdit *giren_ = nullptr, *cikan_ = nullptr, *kalan_ = nullptr;
    QPushButton *ok_ = nullptr, *cancel_ = nullptr;
};
