#pragma once
// The payroll library's module run: its start (settings store, data layer,
// rights, seams), the host's main window and employer switch, and its end.

#include <QtCore/QString>
#include <QtCore/QVariantList>

namespace PrsGiris {

// The module entry: the start contract, the host, the run end; returns the
// next-module code.
int QUXOR_MDLPersonel(const QString &key, const QVariantList &params);

// The user's right to change payroll data (sub-module right 1).
bool writeRight();

}  // namespace PrsGiris
