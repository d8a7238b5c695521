#pragma once
// The three ways into the general-ledger library: the module entry, the
// taxpayer-link query and the account picker. Each leaves the library clean:
// the windows and connections it opened are gone when it returns.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariantList>

namespace MuhGiris {

// Runs the module for the signed-in user; the next-module code.
int QUXOR_MDLMuhasebe(const QString &key, const QVariantList &params);

// The office-automation folder and taxpayer code linked to a ledger
// taxpayer: 0 both, 1 no year file, 2 no firm row, 3 both empty, 4 code
// empty, 5 folder empty.
int EntInfoSub(qint16 dbKind, const QString &mukDir, const QString &mukDos, QString &otoPath, QString &otoMukKod);

// The account picker over a taxpayer-year's chart: the chosen code or "".
QString gsHesapPlani(const QString &regAdr, qint16 dbKind, const QString &dbDir, const QString &mukDir,
                     const QString &mukDos, const QString &hKod = QString());

}  // namespace MuhGiris
