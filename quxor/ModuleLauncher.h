#pragma once
// The module launcher and loader: a module code runs its plugin, and every
// module that follows it, until a code leads back to the main window, to the
// e-declarations or to the end of the program. Plugins are read from the
// program's own plugin folder only; what a plugin is comes from its
// metadata, and one that does not fit this program is refused by name.

#include <QtCore/QString>
#include <QtCore/QVariantList>

namespace ModuleLauncher {

// The plugin folder beside the program.
QString pluginFolder();
// The plugin file of a module code; "" for codes other than 2..6.
QString pluginFile(int code);
// The file version in the plugin's metadata; "00.00.0000" without one.
QString pluginVersion(const QString &file);

// The nine positions handed to a module (built afresh for every run).
QVariantList prParameters_var();

// Runs the module and those that follow it; sets the main-window state.
void QUXOR_Secim(int code);
// Runs one module; the next code (1 when it could not be run).
int QUXOR_ModulYukle(int code);
// True when the signed-in user may use the module (its bit among the user's
// module rights in the users document); the loader refuses the others.
bool moduleAllowed(int code);
// True while a module runs.
bool moduleRunning();

}  // namespace ModuleLauncher
