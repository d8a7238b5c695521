#include "isl/ortak/DftrBynKartMenu.h"

#include "common/helpers/MessageSeam.h"
#include "common/services/MdlQuxorGenel_GridMenuHelpers.h"
#include "ui/forms/ModuleChrome.h"

#include <QtCore/QStringList>
#include <QtWidgets/QMenu>

namespace DftrBynKartMenu {

void kur(ModuleChrome *chrome, QList<QMenu *> &menus, const AddItem &addItem)
{
    for (QMenu *m : std::as_const(menus)) {
        chrome->removeMenu(m);
        m->deleteLater();
    }
    menus.clear();
    // The accountant entries in the chrome's menu-text form: ten fields an
    // entry, level 0 a menu, level 1 one of its items.
    const QStringList f = MdlQuxorGenel::puCtlformMenuTextExtra_str().split(QLatin1Char(','));
    QMenu *menu = nullptr;
    for (int i = 0; i + 9 < f.size(); i += 10) {
        const QString caption = f.at(i), key = f.at(i + 1);
        if (f.at(i + 3) == QLatin1String("0")) {
            menu = nullptr;
            if (caption == QLatin1String("-") || key == QLatin1String("ortakBilgi") ||
                key == QLatin1String("faydalaniciBilgi"))
                continue;
            menu = chrome->addMenu(caption);
            menus << menu;
        } else if (menu) {
            if (caption == QLatin1String("-"))
                menu->addSeparator();
            else
                addItem(menu, key, caption, false);
        }
    }
    if (menus.isEmpty()) {
        QMenu *sm = chrome->addMenu(QStringLiteral("S.M./S.M.M.M. Bilgileri"));
        menus << sm;
        addItem(sm, QStringLiteral("SM_Islem"), QStringLiteral("S.M./S.M.M.M. Bilgi İşlemleri"), false);
    }
    QMenu *arac = chrome->addMenu(QStringLiteral("&Araç"));
    menus << arac;
    addItem(arac, QStringLiteral("Not Sayfası"), QStringLiteral("Not Sayfası"), true);
    addItem(arac, QStringLiteral("Hesap Makinası"), QStringLiteral("Hesap Makinası"), true);
}

int soru(const QString &text, const QString &title, const QString &source, bool noDefault)
{
    qx::MessageRequest req;
    req.text = text;
    req.title = title;
    req.buttons = qx::MsgYesNo;
    req.icon = qx::IconQuestion;
    req.defaultButton = noDefault ? 1 : 0;
    req.source = source;
    return qx::showMessage(req);
}

}  // namespace DftrBynKartMenu
