/*
 * Fills the chrome's menu of a firm card through the caller's addItem and asks the card's Yes/No
 * question through the message seam.
 */
#include "isl/ortak/DftrBynKartMenu.h"

#include "common/helpers/MessageSeam.h"
#include "ui/forms/ModuleChrome.h"
#include "ui/services/AccountantMenu.h"

#include <QtCore/QStringList>
#include <QtWidgets/QMenu>

namespace DftrBynKartMenu {

void kur(ModuleChrome *chrome, QList<QMenu *> &menus, const AddItem &addItem)
{
    AccountantMenu::build(chrome, menus,
                          [&addItem](QMenu *m, const QString &key, const QString &caption) { addItem(m, key, caption, false); });
    // Without any accountant menu from build(), this fallback still offers the accountant
    // information command.
    if (menus.isEmpty()) {
        QMenu *sm = chrome->addMenu(QStringLiteral("S.M./S.M.M.M. Bilgileri"));
        menus << sm;
        addItem(sm, QStringLiteral("SM_Islem"), QStringLiteral("S.M./S.M.M.M. Bilgi İşlemleri"), false);
    }
    QMenu *arac = chrome->addMenu(QStringLiteral("&Araç"));
    // Listed in menus too, so that the next call can take it away with the others.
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
    // 1 stands for the second of the two buttons, No.
    req.defaultButton = noDefault ? 1 : 0;
    req.source = source;
    return qx::showMessage(req);
}

}  // namespace DftrBynKartMenu
