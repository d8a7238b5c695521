#pragma once
// The parts of a module run's state that the common services read: usage mode,
// user display name, e-ledger web-API mode and run mode. One instance per
// library build, module-wide; the start contract fills it.

#include <QtCore/QString>

namespace MdlQuxorGenel {

// Usage mode: 0 workstation of an office network, 1 single user.
qint32 puCalismaModu_lng();
void puCalismaModuAta(qint32 mode);

// Display name of the user (record locks, info texts). An empty name is ignored.
QString APP_UserName();
void APP_UserNameAta(const QString &name);

// E-ledger web-API mode: 1 real service (also when never set), 0 test service.
qint32 puApiTestReal_lng();
void puApiTestRealAta(qint32 mode);
// True once a mode was set (the loader leaves it unset for early years).
[[nodiscard]] bool apiTestRealIsSet();
void resetApiTestReal();

// Run mode: 0 normal, 1 light (the period window is then loaded on demand only).
int runMode();
void setRunMode(int mode);

// The module kind of the running library (2 business ledger … 6 office
// automation; 1 the main program): the helpers' module identity, or the
// broker's when the identity was left at the main program.
int runningModuleKind();

// Display name of the running library's module ("İşletme", "Muhasebe",
// "Personel", "SMDefter", "Otomasyon"; "" in the main program).
QString moduleDisplayName();

}  // namespace MdlQuxorGenel
