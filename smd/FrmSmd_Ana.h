#pragma once
// The freelance ledger's main window ("Ana Menü"): the modules' main window
// with the ledger's key table (SmdMenu) and the year and firm rules of its
// commands.

#include "ui/services/ModuleMainWindow.h"

class ClsMssgHstry;
class QDate;

class FrmSmd_Ana : public ModuleMainWindow
{
    Q_OBJECT
public:
    explicit FrmSmd_Ana(QWidget *parent = nullptr);
    ~FrmSmd_Ana() override;

    // The commands the working year and the firm values show, hide, enable
    // and name; run at every taxpayer switch.
    void gsMenuYilAyar();

    // "Kesinti Listesi": the date range asked, the payers checked, the list
    // previewed through "Smd_KesListe"; its work database goes afterwards.
    void prKesintiOld();
    // The two dates asked in "Tarih Aralıkları"; true (the dates set) when confirmed.
    bool prReportDate_bln(QDate &ilk, QDate &son, int helpContext);
    // The payers' check, its messages collected in `h`; their number (0: none).
    int prRaporKesintiListeKontrol_lng(ClsMssgHstry &h);
};
