#pragma once
// The office module's run: the start contract, the host with the office
// switch and the main window, the run end.

#include <QtCore/QString>
#include <QtCore/QVariantList>

namespace OtoGiris {

// The module entry: the next-module code (0 end, 1 launcher, 2..6 a module).
int QUXOR_MDLOtomasyon(const QString &x_strKey, const QVariantList &x_varParams);

}  // namespace OtoGiris
