#pragma once
// The business ledger's main window ("Ana Menü"): the modules' main window
// with the ledger's key table (IslMenu), the year and firm rules of its
// commands, and the routing to the two books. Its Form_KeyDown (Ctrl+Tab and
// Ctrl+Shift+Tab to the panel's next and previous group, the key consumed)
// is the modules' main window's own.

#include "ui/services/ModuleMainWindow.h"

class FrmIsl_Ana : public ModuleMainWindow
{
    Q_OBJECT
public:
    explicit FrmIsl_Ana(QWidget *parent = nullptr);
    ~FrmIsl_Ana() override;

    // The commands the working year and the firm values show, hide, enable
    // and name; run at every taxpayer switch.
    void yilVeFirmaKurallari();
    // Opens the book the pending book code names, as long as one is pending.
    void ModulYonlendir();

protected:
    void afterUserReport() override { ModulYonlendir(); }
};
