#pragma once
// The steps of every library's module entry: the start contract, the module
// host, the run end; returns the next-module code.

#include <QtCore/QString>
#include <QtCore/QVariantList>

namespace quxor {

class ModuleWindows;

int runModule(ModuleWindows &module, const QString &startKey, const QVariantList &params);

}  // namespace quxor
