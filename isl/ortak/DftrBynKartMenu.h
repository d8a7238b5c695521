#pragma once
// What the single-entry ledgers' firm cards share: the accountant entries of
// the chrome's menu (one item per accountant record, and the accountant
// information command) with the card's own tools, and the card's Yes/No
// question.

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>

class ModuleChrome;
class QMenu;

namespace DftrBynKartMenu {

// The entries of the chrome's menu, built again each time: what an earlier
// call made (`menus`) is taken away first. `addItem` adds a keyed item of
// the window to a menu.
using AddItem = std::function<void(QMenu *, const QString &key, const QString &caption, bool toolsShortcut)>;
void kur(ModuleChrome *chrome, QList<QMenu *> &menus, const AddItem &addItem);

// A question with Yes and No; `noDefault` makes No the default answer.
int soru(const QString &text, const QString &title, const QString &source, bool noDefault);

}  // namespace DftrBynKartMenu
