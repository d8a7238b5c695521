#pragma once
// The module launcher and loader: a module code runs its plugin, and every
// module that follows it, until a code leads back to the main window, to the
// e-declarations or to the end of the program.

#include <QtCore/QString>

namespace ModuleLauncher {

// The plugin folder beside the program.
QString pluginFolder();
// The plugin file of a module code; "" for codes other than 2..6.
QString pluginFile(int code);

// Runs the module and those that follow it; sets the main-window state.
void QUXOR_Secim(int code);
// Runs one module; the next code.
int QUXOR_ModulYukle(int code);

}  // namespace ModuleLauncher
