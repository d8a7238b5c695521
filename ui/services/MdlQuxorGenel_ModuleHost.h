#pragma once
// Leaving a module for another one, and choosing another taxpayer from any
// window of the module.

#include <QtCore/QString>

class QWidget;

namespace quxor {
class ModuleWindows;
}

namespace MdlQuxorGenel {

// The library the host runs (its entry class sets it for the run).
void setModuleWindows(quxor::ModuleWindows *module);
quxor::ModuleWindows *moduleWindows();

// True when the module is to end: sets the next-module code and the quit
// flag by the key ("MDL_İşletme", "MDL_Muhasebe", "MDL_Personel",
// "MDL_SMDefter", "MDL_Otomasyon" with the user's right; "MDL_EBeyan";
// "MDL_None" after confirmation; "MDL_Desktop" shows the desktop).
bool gMenu_MDLIslem(const QString &key);

// False for a module key ("MDL_İşletme" …) of a module the user may not use
// (the rights read fresh from the users document); true for every other key.
// Menus offer only what this allows.
bool moduleOffered(const QString &key);
// The module switch of a window's menu or key: gMenu_MDLIslem, and for a
// module the user may not use a message saying so instead (the key did not
// go unanswered). True when the module is to end.
bool gModulDegistir(const QString &key);

// Lets the user choose another taxpayer or year; true when it changed.
bool gMukSecim(QWidget *window);

// The main program's work; the libraries' builds do nothing.
qint32 QUXOR_ModulYukle();
void QUXOR_Secim();

}  // namespace MdlQuxorGenel
