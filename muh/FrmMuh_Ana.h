#pragma once
// The general ledger's main window: the modules' main window with the
// ledger's key table (MuhMenu), the tax-kind captions, and the go-to
// routing between the chart of accounts and the voucher list.

#include "ui/services/ModuleMainWindow.h"

class FrmMuh_Ana : public ModuleMainWindow
{
    Q_OBJECT
public:
    explicit FrmMuh_Ana(QWidget *parent = nullptr);
    ~FrmMuh_Ana() override;

    // Tax-kind captions from the firm's "Vergi Türü" and the working year.
    void gs_xxx_design();

    // The go-to loop: opens what the go-to code asks for until it is 0.
    void ModulYonlendir();

    // Replaces the window the go-to loop opens for a code (1 chart of
    // accounts, 2 voucher list); null: the key table's opener.
    using GoToOpener = void (*)(FrmMuh_Ana &);
    static void setGoToOpener(int code, GoToOpener open);

protected:
    void afterUserReport() override { ModulYonlendir(); }
};

// The ledger's own actions of its key table (MuhMenu); each data-changing
// one checks the write right itself.
namespace MuhAction {
void hesapPlani(FrmMuh_Ana &w);
void fisIslemleri(FrmMuh_Ana &w);
void mukellefKayit(FrmMuh_Ana &w);
void aciklamaKayit(FrmMuh_Ana &w);
void yevmiyeNumaralama(FrmMuh_Ana &w);
void referansNumaralama(FrmMuh_Ana &w);
void yevnumHspBakim(FrmMuh_Ana &w);
void fisToplamDegerleri(FrmMuh_Ana &w);
}  // namespace MuhAction
