#pragma once
// The payroll's multi-purpose window: its type chooses what it shows. Type 1
// is the weekly rest days picker (the employer card's "Haftasonu Tatil
// Günleri"): a tick for each day, Sunday first; the value handed in and out
// is the text of the ticked days' digits (1 Sunday .. 7 Saturday).

#include "ui/forms/ModuleWindow.h"

#include <QtCore/QVariant>

class GridControl;
class QPushButton;
class clsGridEX;

class FrmPrsForms : public ModuleWindow
{
    Q_OBJECT
public:
    explicit FrmPrsForms(QWidget *parent = nullptr);
    ~FrmPrsForms() override;

    int FormsType = 1;
    QVariant FormsValue;
    bool FormsPressOk() const { return pressOk_; }

    // Builds the type's window; false (and said) for a type not in this version.
    [[nodiscard]] bool load();

    GridControl *grid() const { return grid_; }
    clsGridEX *cGrid11() const { return gx_; }
    QPushButton *okButton() const { return ok_; }
    QPushButton *cancelButton() const { return cancel_; }

protected:
    void reject() override;

private:
    void TatilGun_FormLoad();
    void TatilGun_Ok();

    bool pressOk_ = false;
    GridControl *grid_ = nullptr;
    clsGridEX *gx_ = nullptr;
    QPushButton *ok_ = nullptr, *cancel_ = nullptr;
};
