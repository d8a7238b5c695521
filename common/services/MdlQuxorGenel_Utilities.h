#pragma once
// Small operations several windows use: the about text, random and
// file-name-safe texts, reading an address into a text, the damaged common
// database message and trimming the process's memory.

#include "common/services/ServiceDb.h"

#include <QtCore/QString>

#include <functional>

namespace MdlQuxorGenel {

// "konum : '<folder>'" and "sürüm : '<00.00.0000>'" on two lines; the main
// program writes "Konum" and "Sürüm".
QString gsUygulamaHakkinda_str(const QString &folder, const QString &version, bool mainProgram);
// Shows the about message of the running program.
void gUygulamaHakkinda();

// A text of that many characters with codes 0 to 254. Plain texts come from
// one generator seeded once per run; a secret (a key, a salt, a one-time
// word) draws every character from the system's random source.
QString gsRndStr(int length, bool secret = false);

// The text without the characters a file-name part may not hold.
QString gsFileNamePart_Repair(const QString &text);

// The content downloaded from the address into a new temporary ".TMP" file
// (left in the temporary folder); empty on failure.
QString API_ReadUrlFile(const QString &address);

// The message that the common database "ortak.wdb" has a problem, with the
// address of the maker's update page (a setting) as a link.
void gsOrtakDosyaHataGoster();
QString gsOrtakDosyaHata_markup(const QString &updateAddress);

// The address-information page in the selection window's web face (the
// window layer binds it); nothing in the main program and the payroll
// library, "bu sürümde bulunmuyor" while no window is bound.
void setAddressPageHandler(std::function<void()> handler);
void WEBAdress();

// Gives the process's unused heap back to the system.
void gBellekBosalt();

// The main program's menu text with the accountant items in front: the
// office information entries, a separator and one entry per accountant of
// SMM_Bilgileri (key "SM" + user code). `found` tells whether any accountant
// was listed. The database is the common definitions file unless given.
QString gf_str_MenuRestore(const QString &menuText, bool &found,
                           const ServiceDb::DbRef &database = ServiceDb::DbRef::broker(3));

}  // namespace MdlQuxorGenel
