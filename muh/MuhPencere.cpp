/*
 * Supplies the ledger windows with their shared report setup, menus and message box. Report
 * windows read one Module record holding the go-to targets, the template source and a period check
 * that runs before a report. The other functions forward to the common menu and message helpers.
 */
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
    // Built on the first call and kept for the program's life, so windows may hold the returned
    // reference.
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
            // The connection is fetched at each check, not when the module is built. A result of 0
            // lets the report run.
            return MdlMuhasebe::puFisKontrol_lng(true, mdlQuxorDB::puCn_ado(1), first, last) == 0;
        };
        return v;
    }();
    return m;
}

void aracVeModulMenuleri(ModuleChrome *chrome, const AddItem &add)
{
    ModuleMenu::toolAndModuleMenus(chrome, QStringLiteral("MDL_Muhasebe"), add);
}

int mesaj(const QString &source, const QString &title, const QString &text, int icon, int buttons, int timeout,
          int defaultButton)
{
    // sayTitled takes the default button before the timeout, the reverse of this function's own
    // parameter order.
    return qx::Messages(source).sayTitled(title, text, icon, buttons, defaultButton, timeout);
}

}  // namespace MuhPencere
