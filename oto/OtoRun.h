#pragma once
// The office module's run state: the user's rights, the last cash closing
// day read from the office's "kasa.oto" and the cash year it gives (the
// year the money files and the cash check work in).

#include "ui/forms/ModuleWindow.h"

#include <QtCore/QString>

namespace OtoRun {

// What the office's working windows keep: the next-module code a window leaves.
const ModuleWindow::Module &modul();

// The user's rights are the run's (quxor::runRights); set here by tests.
int moduleRights();
void setRights(int moduleRights, int subModuleRights);
// The office's general right (the first sub-module bit): the groups and
// keys the window companion binds to it.
bool writeRight();

// The last cash closing day (0: none, "kasa.oto" missing).
qint32 sonKasaTarihi();
// Reads "kasa.oto" of the office folder (a missing file gives 0).
void kasaTarihiOku(const QString &officeDir);
// Whether this run read it yet (a new run reads it at its first choice,
// even of the office and year the run before left).
bool kasaOkundu();
// The cash year: the year of the day after the last closing day.
int kasaYili();
// Whether money work is allowed: the working year not later than the cash year.
bool OTO_CariKontrol();

// A new run: no rights, no cash day, the next-module code 1, the quit flag
// off; the broker's cash year follows this run's; the postings log through
// the office's LOGSave.
void reset();

}  // namespace OtoRun
