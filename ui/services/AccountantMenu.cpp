#include "ui/services/AccountantMenu.h"

#include "common/services/MdlQuxorGenel_GridMenuHelpers.h"
#include "ui/forms/ModuleChrome.h"

#include <QtCore/QStringList>
#include <QtWidgets/QMenu>

namespace AccountantMenu {

void build(ModuleChrome *chrome, QList<QMenu *> &menus, const AddItem &addItem)
{
    for (QMenu *m : std::as_const(menus)) {
        chrome->removeMenu(m);
        m->deleteLater();
    }
    menus.clear();
    // The chrome's menu-text form: ten fields an entry, level 0 a menu,
    // level 1 one of its items, "-" a separator (shown when visible).
    const QStringList f = MdlQuxorGenel::puCtlformMenuTextExtra_str().split(QLatin1Char(','));
    QMenu *menu = nullptr;
    for (int i = 0; i + 9 < f.size(); i += 10) {
        const QString caption = f.at(i), key = f.at(i + 1);
        const bool visible = f.at(i + 7) != QLatin1String("False") && f.at(i + 7) != QLatin1String("0");
        if (f.at(i + 3) == QLatin1String("0")) {
            menu = nullptr;
            if (caption == QLatin1String("-"))
                continue;
            menu = chrome->addMenu(caption);
            menus << menu;
            if (key == QLatin1String("ortakBilgi") || key == QLatin1String("faydalaniciBilgi")) {
                // An entry of the menu bar of its own.
                addItem(menu, key, caption);
                menu = nullptr;
            }
        } else if (menu) {
            if (caption != QLatin1String("-"))
                addItem(menu, key, caption);
            else if (visible)
                menu->addSeparator();
        }
    }
}

}  // namespace AccountantMenu
