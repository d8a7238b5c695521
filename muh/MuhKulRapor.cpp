/*
 * Opens the report designer modally for each user-report request. The designer reaches the ledger
 * only through the hooks filled here, and bind has to run before a request can arrive at mkrOpen.
 */
#include "muh/MuhKulRapor.h"

#include "ui/services/MdlQuxorGenel_ModuleHost.h"
#include "muh/FrmMuh_Ana.h"
#include "muh/MdlMuhasebe_Mukellef.h"
#include "muh/MuhPencere.h"

#include "common/services/MdlQuxorGenel_GridMenuHelpers.h"
#include "reports/FrmQxrKulTnmRapor.h"

#include <QtWidgets/QApplication>

namespace MuhKulRapor {
namespace {

// Finds the main window among the application's top-level windows, because a request carries no
// window; null when none is open.
FrmMuh_Ana *mkrMain()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *m = qobject_cast<FrmMuh_Ana *>(w))
            return m;
    return nullptr;
}

void mkrOpen(const MdlQuxorGenel::UserReportRequest &r)
{
    // May be null, so each hook that uses it tests it first.
    FrmMuh_Ana *main = mkrMain();
    FrmQxrKulTnmRapor::Hooks h;
    h.module = MuhPencere::modul();
    h.moduleName = QStringLiteral("Muhasebe");
    h.library = FrmQxrPrevAyar::GeneralLedger;
    h.toolMenus = [](ModuleChrome *chrome, const FrmQxrKulTnmRapor::Hooks::AddItem &add) {
        MuhPencere::aracVeModulMenuleri(chrome, add);
    };
    h.moduleSwitch = [](QWidget *, const QString &key) { return MdlQuxorGenel::gModulDegistir(key); };
    h.taxpayerSelect = [main](QWidget *) { return main && MuhMukellef::gMukSecim(main); };
    h.mainStatus = [main] { return main ? main->statusCaption() : QString(); };
    h.refreshMainList = [main] {
        if (main)
            MdlQuxorGenel::gKulTnmRapor_Doldur(main);
    };
    // Name and folder must be set before runModal, which blocks until closing.
    FrmQxrKulTnmRapor w(h, r.mode, main);
    w.setProperty("quxorModule", 3);
    w.setYuklenecekRaporAdi(r.name);
    w.setRaporDizin(r.folder);
    w.runModal();
    if (main)
        main->ModulYonlendir();
}

}  // namespace

void bind() { MdlQuxorGenel::setUserReportHandler(&mkrOpen); }

// The window argument is unused; mkrOpen looks it up itself.
void olustur(FrmMuh_Ana &) { MdlQuxorGenel::gKulTnmRapor_Goster(QString(), true); }

}  // namespace MuhKulRapor
