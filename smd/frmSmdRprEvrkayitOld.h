#pragma once
// "Evrak Kayıt Raporları" of the freelance books: every counted row of the
// year, expenses and income on the shared two tabs, grouped by the month's
// number ("05. Ay"), and the taxpayer's choice from the window.

#include "isl/ortak/FrmEvrakKayitRapor.h"

#include <memory>

class SmdKitapKayitlari;
class ModuleMainWindow;

class frmSmdRprEvrkayitOld : public FrmEvrakKayitRapor
{
    Q_OBJECT
public:
    explicit frmSmdRprEvrkayitOld(ModuleMainWindow *main = nullptr, QWidget *parent = nullptr);
    ~frmSmdRprEvrkayitOld() override;

    // Builds the window and reads both books; false (said) when a book could not be read.
    bool load();
    void menuClick(const QString &key) override;

private:
    bool GridleriHazirla();
    void MukSecim();

    ModuleMainWindow *main_ = nullptr;
};
