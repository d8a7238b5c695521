#pragma once
// Programs and settings values as the script-host shell offered them. Programs
// are started directly with their arguments, never through a command shell.
// Registry paths name the settings store's hives.

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace mdlWSH {

// Starts the program with the arguments; with `wait` returns its exit code.
// Without waiting 0 once it started. -1 when it cannot be started (a failure
// must not read as the exit code 0). Window styles other than 0 and 1 count
// as 0 (hidden); they do not matter on this system.
long puRun_lng(const QString &program, const QStringList &arguments, int windowStyle, bool wait);
// Starts the program on its own and waits at most `budgetMs` for it to end;
// the program is never stopped. 0 once it ended (its exit code is not known
// here), 1 when it still runs after the budget, -1 when it cannot be started.
long puRunWaitAtMost_lng(const QString &program, const QStringList &arguments, int budgetMs);
// The command line split into program and arguments as a shell would
// (quotes group), but run without one.
long puRunCommand_lng(const QString &commandLine, int windowStyle, bool wait);

// "HKEY_CURRENT_USER\" … "HKEY_CURRENT_CONFIG\" for 0..4; "" otherwise.
QString gf_str_RootName(int root);
QString gf_str_RegReadRoot(int root, const QString &path, const QString &defaultValue);
void prRegWrite(int root, const QString &path, const QString &value);
void prRegDelete(int root, const QString &path);
// The path must begin with a hive name (long or short form); else the default.
QString gf_str_RegRead(const QString &fullPath, const QString &defaultValue);
bool gf_bln_RegExists(const QString &fullPath);

}  // namespace mdlWSH
