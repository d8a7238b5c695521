#include "muh/MuhPencere.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "muh/MdlMuhasebe_Run.h"
#include "muh/core/MdlMuhasebe_Defter.h"
#include "muh/core/MdlMuhasebe_Fis.h"

#include "common/helpers/Messages.h"
#include "common/helpers/MessageSeam.h"
#include "ui/forms/ModuleChrome.h"
#include "ui/services/MdlQuxorGenel_ModuleHost.h"
#include "ui/services/ModuleMenu.h"

#include <QtGui/QAction>
#include <QtWidgets/QMenu>

namespace MuhPencere {

const ReportWindow::Module &modul()
{
    static const ReportWindow::Module m = [] {
        ReportWindow::Module v;
        v.setGoTo = &MuhRun::setGoTo;
        v.goToMenu = QStringLiteral("&Git");
        v.goToItems = {{QStringLiteral("Hesap Planı"), QKeySequence(Qt::SHIFT | Qt::Key_F2), 1, QStringLiteral("Hesap_Planı")},
                       {QStringLiteral("Fiş İşlemleri"), QKeySequence(Qt::SHIFT | Qt::Key_F3), 2, QStringLiteral("Fiş_İşlemleri")},
                       {QStringLiteral("Mükellef Seçimi"), QKeySequence(Qt::SHIFT | Qt::Key_F5), 0, QString()}};
        v.templates = &MdlMuhasebe::muhRaporSablonlari;
        // Unbalanced vouchers in the range stop the report ("bakiyesi tutmayan fişler var!...").
        v.checkPeriod = [](const QDate &first, const QDate &last) {
            return MdlMuhasebe::puFisKontrol_lng(true, mdlQuxorDB::puCn_ado(1), first, last) == 0;
        };
        return v;
    }();
    return m;
}

void aracVeModulMenuleri(ModuleChrome *chrome, const AddItem &add)
{
    QMenu *arac = chrome->addMenu(QStringLiteral("Araç"));
    add(arac, QStringLiteral("Not Sayfası"), QStringLiteral("Not Sayfası"), QKeySequence(Qt::CTRL | Qt::Key_F8));
    add(arac, QStringLiteral("Hesap Makinası"), QStringLiteral("Hesap Makinası"), QKeySequence(Qt::CTRL | Qt::Key_F9));
    QMenu *mdl = chrome->addMenu(QStringLiteral("Modüller"));
    // A module the user may not use is not offered; the ledger's own key is left out.
    for (const ModuleMenu::SwitchItem &m : ModuleMenu::moduleSwitch()) {
        const QString key = QString::fromUtf8(m.key);
        if (key == QLatin1String("MDL_Muhasebe"))
            continue;
        add(mdl, key, QString::fromUtf8(m.caption), QKeySequence(QString::fromUtf8(m.shortcut)));
        if (!mdl->actions().isEmpty())
            mdl->actions().last()->setEnabled(MdlQuxorGenel::moduleOffered(key));
    }
    mdl->addSeparator();
    add(mdl, QStringLiteral("MDL_Desktop"), QStringLiteral("Masaüstünü Göster"), {});
    add(mdl, QStringLiteral("MDL_None"), QStringLiteral("Programdan Çıkış"), QKeySequence(Qt::ALT | Qt::Key_F4));
}

int mesaj(const QString &source, const QString &title, const QString &text, int icon, int buttons, int timeout,
          int defaultButton)
{
    return qx::Messages(source).sayTitled(title, text, icon, buttons, defaultButton, timeout);
}

}  // namespace MuhPencere
