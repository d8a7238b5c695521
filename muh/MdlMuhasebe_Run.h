#pragma once
// The general ledger's own state of a run: the go-to code between the chart
// of accounts and the voucher list, and the signed-in user's rights in this
// module. The next-module code and the quit flag are the framework's
// (MdlQuxorGenel::puModulKod_int, MdlCtlForm::puQuit_bln). One instance per
// plugin build.

#include <QtCore/QString>

namespace MuhRun {

// Go-to code: 0 none, 1 chart of accounts, 2 voucher list.
int goTo();
void setGoTo(int code);

// Module rights of the user (1 İşletme, 2 Muhasebe, 4 Personel, 8 SMDefter,
// 16 Otomasyon) and the sub-module rights in the general ledger; bit 1 of the
// latter is the right to change data. They are the run's (quxor::runRights),
// set by the run's start; here for tests.
int moduleRights();
int subModuleRights();
void setRights(int moduleRights, int subModuleRights);
bool writeRight();

// The check every data-changing operation makes itself: false (after telling
// the user) when the signed-in user may not change data.
bool puYazmaYetkisi_bln();

// Back to the state before a run (module end and tests), the framework's
// next-module code (1) and quit flag (down) with it.
void reset();

}  // namespace MuhRun
