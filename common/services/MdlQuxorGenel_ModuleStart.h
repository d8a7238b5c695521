#pragma once
// The module start contract: the start key check, the take-over of the
// parameter array, the checks before a module may open, and the rest of a
// module run's state (next-module code, main window, user identity, logon
// number and window station, number format). Also the module side of the
// ledger libraries' taxpayer-link call.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace MdlQuxorGenel {

// Next-module code: 0 end, 1 launcher, 2..6 that module, -1 e-declarations.
qint16 puModulKod_int();
void puModulKodAta(qint16 code);

// The run's main window (set by the module host).
QObject *puAnaForm_obj();
void puAnaFormAta(QObject *form);

// The user's UserID in the installation-and-users document.
QString APP_UserId();
void APP_UserIdAta(const QString &id);

// The logon number of the own process and its window-station name, read on
// first use unless set.
qint32 APP_SessionId();
void APP_SessionIdAta(qint32 id);
QString APP_WinStationName();
void APP_WinStationNameAta(const QString &name);

// The general-ledger sub-module bits of the current user, read on each call.
qint32 APP_UserSubModules_lng();

// The amount format of the run ("#,##0.00" or "0.00" …), set by a start.
QString puNumberFormat_str();

// True when running under the development environment (QUXOR_IDE=1).
[[nodiscard]] bool gf_bln_IDE();

// Nine empty positions (the libraries' build).
QVariantList prParameters_var();

// Takes over the parameter array: 0 done; 1 when it is not an array of at
// least eight positions (nothing is taken over then).
qint32 SetParams(const QVariant &params);

// 0 the module may open; 1 wrong start key; 5 the common definitions
// database is missing; 6 the theme cannot be loaded; 7 the parameters are
// refused. Every refusal but 1 is shown.
qint32 puDllStart_lng(const QString &startKey, const QVariant &params);

// The office-automation link of a taxpayer-year file: 0 both fields set,
// 1 file missing, 2 no firm row, 3 both empty, 4 code empty, 5 folder empty.
qint32 EntInfoSub(quint8 dbKind, const QString &mukDir, const QString &mukDos, QString &otoPath,
                  QString &otoMukKod);
// The same for a ledger file of `ledgerKind` (2, 3, 5) read from another
// module (the payroll's linked company); the running module's kind is left.
qint32 EntInfoOf(int ledgerKind, quint8 dbKind, const QString &mukDir, const QString &mukDos, QString &otoPath,
                 QString &otoMukKod);

// Forgets the run state (a new entry starts from scratch; tests).
void resetModuleRunState();

}  // namespace MdlQuxorGenel
