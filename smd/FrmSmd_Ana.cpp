#include "smd/FrmSmd_Ana.h"

#include "smd/SmdMenu.h"
#include "smd/SmdRun.h"
#include "smd/core/MdlSMDefter.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "ui/forms/CtlTPanel.h"

namespace {

ModuleMainWindow::Setup setup()
{
    ModuleMainWindow::Setup s;
    s.objectName = QStringLiteral("FrmSmd_Ana");
    s.caption = QStringLiteral("Serbest Meslek Defteri");
    s.settingsKey = QStringLiteral("SMDefter\\ana");
    s.moduleKind = 5;
    s.writeRight = &SmdRun::writeRight;
    s.dataGroups = {QStringLiteral("group_aySonu"), QStringLiteral("group_donemsonu")};
    s.expandedGroups = {QStringLiteral("group_genel")};
    s.taxpayerKey = QStringLiteral("menu_mukGuncel");
    s.userReportGroup = QString();
    return s;
}

}  // namespace

FrmSmd_Ana::FrmSmd_Ana(QWidget *parent) : ModuleMainWindow(SmdMenu::table(), setup(), parent)
{
    setProperty("quxorModule", 5);
}

FrmSmd_Ana::~FrmSmd_Ana() = default;

void FrmSmd_Ana::gsMenuYilAyar()
{
    const auto firm = [](const QString &name) { return MdlQuxorGenel::firmValue(name); };
    // The accountant check of the firm record itself: the shared check has
    // no provider bound in a module run and would answer 0 for every firm.
    const int smUser = mdldftrbynconst::gf_int_smUserExists() == 1 || MdlSMDefter::smKullaniciVar(firm) ? 1 : 0;
    const MdlSMDefter::KomutDurumlari k = MdlSMDefter::gsMenuYilAyar(mdlQuxorDB::puYil_int(), firm, smUser);
    komutDurumlari(k.triples);
    setKeyCaption(QStringLiteral("menu_rprstp_new"), k.stopajCaption, k.stopajTooltip);
    setKeyEnabled(QStringLiteral("menu_rprstp_new"), k.stopajEnabled);
    CtlPanel1->setGroupExpanded(QStringLiteral("group_genel"), true);
}

#include "moc_FrmSmd_Ana.cpp"
