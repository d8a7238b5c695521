#pragma once
// The accountant entries of the shared extra menu (the "S.M./S.M.M.M."
// menu with its information command and one item per accountant record,
// and in the general ledger the partner and beneficiary entries) as menus of
// a window's chrome. The firm cards of every ledger and the payroll's
// employer card build them from the same menu text.

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>

class ModuleChrome;
class QMenu;

namespace AccountantMenu {

// Adds a keyed item of the window to a menu.
using AddItem = std::function<void(QMenu *, const QString &key, const QString &caption)>;

// The entries as menus of `chrome`, built again each time: the menus of an
// earlier call (`menus`) are taken away first and the new ones listed there.
// An accountant item's key is "SM" followed by the accountant's user code.
void build(ModuleChrome *chrome, QList<QMenu *> &menus, const AddItem &addItem);

}  // namespace AccountantMenu
