#pragma once
// The payroll's multi-purpose window: its type chooses what it shows. Type 1
// is the weekly rest days picker (the employer card's "Haftasonu Tatil
// Günleri"): a tick for each day, Sunday first; the value handed in and out
// is the text of the ticked days' digits (1 Sunday .. 7 Saturday). Types 2
// and 3 list the employees whose employment start or end notice is due and
// build the bulk XML of the ticked ones into FormsValue; FormsCodes names the
// employees of that batch, whose flags the caller clears once it has the file.

#include "ui/forms/ModuleWindow.h"

#include <QtCore/QStringList>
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
    QStringList FormsCodes;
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
    [[nodiscard]] bool XmlBildirge_FormLoad();
    void XmlBildirge_Ok();

    bool pressOk_ = false;
    GridControl *grid_ = nullptr;
    clsGridEX *gx_ = nullptr;
    QPushButton *ok_ = nullptr, *cancel_ = nullptr;
};
