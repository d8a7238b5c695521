#pragma once
// "Yİ-Üfe Oranları": the producer-price index table, one row a year and one
// column a month. A month the program does not ship is typed into its cell
// and kept in the office's values. In pick mode it preselects a month and
// gives back the first day of the month the user confirms with its index value.

#include "ui/forms/ModuleWindow.h"

#include <QtCore/QDate>
#include <QtCore/QString>

class GridControl;
class QLabel;
class QPushButton;
class clsGridEX;

class FrmMuhYiufe : public ModuleWindow
{
    Q_OBJECT
public:
    explicit FrmMuhYiufe(QWidget *parent = nullptr);
    ~FrmMuhYiufe() override;

    void setUfeSelect(bool v) { ufeSelect_ = v; }
    bool ufeSelect() const { return ufeSelect_; }
    void setDescription(const QString &v) { description_ = v; }
    void setTarih(const QDate &d) { tarih_ = d; }
    QDate tarih() const { return tarih_; }
    bool isOK() const { return isOK_; }
    double ufeKatsayi() const { return ufeKatsayi_; }

    void prQxrFormLoad();
    // Kmt(1), a double click in pick mode, Enter while Kmt(1) can be pressed.
    void confirm();

    GridControl *GridEX1() const { return grid_; }
    clsGridEX *wrapper() const { return gx_; }
    QPushButton *Kmt(int i) const { return i == 1 ? ok_ : cancel_; }
    QLabel *lbl_ufe() const { return label_; }

    // Binds the index window of the fixed-asset services to this window.
    static void bind();

    // Shows the window modally; Accepted when a month was confirmed.
    int exec() override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void load();
    void showLabel();
    void saveTyped(int colIndex);

    bool ufeSelect_ = false, isOK_ = false, loaded_ = false;
    QString description_;
    QDate tarih_;
    double ufeKatsayi_ = 0;
    GridControl *grid_ = nullptr;
    clsGridEX *gx_ = nullptr;
    QPushButton *ok_ = nullptr, *cancel_ = nullptr;
    QLabel *label_ = nullptr;
};
