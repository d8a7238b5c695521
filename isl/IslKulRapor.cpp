/*
 * Registers open as the user-report handler; each request then gets its own modal report window,
 * wired through Hooks to the taxpayer selection, status text and report list of the main window
 * found at that moment.
 */
#include "isl/IslKulRapor.h"

#include "isl/FrmIsl_Ana.h"
#include "isl/IslRun.h"
#include "isl/MdlIsletme_Mukellef.h"

#include "common/services/MdlQuxorGenel_GridMenuHelpers.h"
#include "reports/FrmQxrKulTnmRapor.h"
#include "ui/services/MdlQuxorGenel_ModuleHost.h"

#include <QtWidgets/QApplication>

namespace IslKulRapor {
namespace {

FrmIsl_Ana *mainWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *m = qobject_cast<FrmIsl_Ana *>(w))
            return m;
    return nullptr;
}

void open(const MdlQuxorGenel::UserReportRequest &r)
{
    FrmIsl_Ana *main = mainWindow();
    FrmQxrKulTnmRapor::Hooks h;
    h.module = IslRun::modul();
    h.moduleName = QStringLiteral("İşletme");
    h.library = FrmQxrPrevAyar::BusinessLedger;
    h.moduleSwitch = [](QWidget *, const QString &key) { return MdlQuxorGenel::gModulDegistir(key); };
    // main is null when no FrmIsl_Ana is among the top-level windows: the selection then answers
    // false, the status text is empty and the list refresh does nothing.
    h.taxpayerSelect = [main](QWidget *) { return main && IslMukellef::gMukSecim(main); };
    h.mainStatus = [main] { return main ? main->statusCaption() : QString(); };
    h.refreshMainList = [main] {
        if (main)
            MdlQuxorGenel::gKulTnmRapor_Doldur(main);
    };
    FrmQxrKulTnmRapor w(h, r.mode, main);
    w.setProperty("quxorModule", 2);
    w.setYuklenecekRaporAdi(r.name);
    w.setRaporDizin(r.folder);
    w.runModal();
}

}  // namespace

void bind() { MdlQuxorGenel::setUserReportHandler(&open); }

}  // namespace IslKulRapor
