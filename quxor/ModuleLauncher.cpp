#include "quxor/ModuleLauncher.h"

#include "quxor/FrmWQ_Ana.h"
#include "quxor/MdlWQ_Quxor.h"
#include "quxor/core/ProgramState.h"

#include "common/helpers/HostSystem.h"
#include "common/helpers/mdlTracing.h"
#include "ui/forms/MdlWQForm.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#ifndef QUXOR_PLUGIN_SUBDIR
#define QUXOR_PLUGIN_SUBDIR "modules"
#endif

namespace ModuleLauncher {
namespace {

struct ModuleRow {
    int code;
    const char *project;
    const char *panelKey;
};

const ModuleRow kModules[] = {
    {2, "quxor_isletme", "İşletme"},
    {3, "quxor_muhasebe", "Muhasebe"},
    {4, "quxor_personel", "Personel"},
    {5, "quxor_smdefter", "SMDefter"},
    {6, "quxor_oto", "Oto"},
};

const ModuleRow *rowOf(int code)
{
    for (const ModuleRow &r : kModules)
        if (r.code == code)
            return &r;
    return nullptr;
}

void notFound()
{
    MdlWQForm::MsgBoxEX(QStringLiteral("modül dosyası bulunamıyor.\r\nbilgi için yetkili firma ile temasa geçiniz."),
                        QString(), QString(), QStringLiteral("Hata"), 0, 16);
}

}  // namespace

QString pluginFolder()
{
    return QDir::cleanPath(qx::programFolder() + QStringLiteral(QUXOR_PLUGIN_SUBDIR)) + QLatin1Char('/');
}

QString pluginFile(int code)
{
    const ModuleRow *r = rowOf(code);
    if (!r)
        return {};
    return pluginFolder() + QString::fromLatin1(r->project) + QStringLiteral(".so");
}

int QUXOR_ModulYukle(int code)
{
    QX_TRACE("MdlQuxorGenel", "QUXOR_ModulYukle");
    const QString file = pluginFile(code);
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        notFound();
        return 1;
    }
    notFound();
    return 1;
}

void QUXOR_Secim(int code)
{
    QX_TRACE("MdlQuxorGenel", "QUXOR_Secim");
    FrmWQ_Ana *main = MdlWQ_Quxor::mainWindow();
    for (;;) {
        if (main) {
            const ModuleRow *r = rowOf(code);
            main->setItemSelected(r ? QString::fromUtf8(r->panelKey) : QString(), true);
        }
        code = QUXOR_ModulYukle(code);
        if (!ProgramState::endingFlag() && main)
            main->taskPanel()->clearSelection();
        if (code == 0 || code == 1 || code == -1)
            break;
    }
    ProgramState::setMainState(code);
}

}  // namespace ModuleLauncher
