#pragma once
// The freelance ledger's main window ("Ana Menü"): the modules' main window
// with the ledger's key table (SmdMenu) and the year and firm rules of its
// commands.

#include "ui/services/ModuleMainWindow.h"

class FrmSmd_Ana : public ModuleMainWindow
{
    Q_OBJECT
public:
    explicit FrmSmd_Ana(QWidget *parent = nullptr);
    ~FrmSmd_Ana() override;

    // The commands the working year and the firm values show, hide, enable
    // and name; run at every taxpayer switch.
    void gsMenuYilAyar();
};
