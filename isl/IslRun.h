#pragma once
// The business ledger's run state: the pending book code and the book month
// its windows hand over, the user's rights, and what its working windows
// share (the go-to code a closing window leaves).

#include "reports/ReportWindow.h"
#include "ui/forms/ModuleWindow.h"

namespace IslRun {

// The book a closing window asks for: 0 none, 1 the expense book, 2 the income book.
int bekleyenDefter();
void setBekleyenDefter(int code);
// The month the books last worked in (0 none).
int defterAyi();
void setDefterAyi(int month);

// The user's rights are the run's (quxor::runRights); set here by tests.
int moduleRights();
void setRights(int moduleRights, int subModuleRights);
// The right to change data (the first sub-module bit).
bool writeRight();

// What the module's working windows share.
const ModuleWindow::Module &modul();

// What the module's report windows share: the same, and the templates of
// the ledger's report folder.
const ReportWindow::Module &raporModul();

// A new run: no pending book, no rights, the next-module code 1, the quit flag off.
void reset();

}  // namespace IslRun
