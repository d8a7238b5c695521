#pragma once
// The steps of every library's module entry: the start contract, the module
// host, the run end; returns the next-module code.

#include <QtCore/QString>
#include <QtCore/QVariantList>

namespace quxor {

class ModuleWindows;

// `startResult` receives the start contract's result when given.
int runModule(ModuleWindows &module, const QString &startKey, const QVariantList &params, int *startResult = nullptr);

}  // namespace quxor
