#pragma once
// The general ledger's run state: the next-module code, the module-quit flag,
// the go-to code between the chart of accounts and the voucher list, and the
// signed-in user's rights in this module. One instance per plugin build.

#include <QtCore/QString>

namespace MuhRun {

// The code the module entry returns (1 back to the launcher, 0 program end,
// 2..6 another module); the start sets it to 1.
int nextModule();
void setNextModule(int code);

// Raised when the module must end (module switch, program end, lost link,
// no taxpayer chosen); every modal loop of the module lets go then.
bool quitFlag();
void setQuitFlag(bool on);

// Go-to code: 0 none, 1 chart of accounts, 2 voucher list.
int goTo();
void setGoTo(int code);

// Module rights of the user (1 İşletme, 2 Muhasebe, 4 Personel, 8 SMDefter,
// 16 Otomasyon) and the sub-module rights in the general ledger; bit 1 of the
// latter is the right to change data.
int moduleRights();
int subModuleRights();
void setRights(int moduleRights, int subModuleRights);
bool writeRight();

// The check every data-changing operation makes itself: false (after telling
// the user) when the signed-in user may not change data.
bool puYazmaYetkisi_bln();

// Back to the state before a run (module end and tests).
void reset();

}  // namespace MuhRun
