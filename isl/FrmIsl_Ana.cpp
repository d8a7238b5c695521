/*
 * Feeds the generic module window with the ledger's command table and a Setup of names and keys,
 * then fits the commands to the working year and the firm. yilVeFirmaKurallari gathers the inputs,
 * leaves the decision to IslRules and applies the answer to the window.
 */
#include "isl/FrmIsl_Ana.h"

#include "isl/FrmIslDefter.h"
#include "isl/IslMenu.h"
#include "isl/IslRun.h"
#include "isl/core/IslRules.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/CtlTPanel.h"
#include "ui/forms/MdlCtlForm.h"


namespace {

ModuleMainWindow::Setup setup()
{
    ModuleMainWindow::Setup s;
    s.objectName = QStringLiteral("FrmIsl_Ana");
    s.caption = QStringLiteral("İşletme Defteri");
    s.settingsKey = QStringLiteral("İşletme\\ana");
    s.moduleKind = 2;
    // A function address, not a result: the right is not fixed when the window is built.
    s.writeRight = &IslRun::writeRight;
    // These keys are matched by text with the groups in IslMenu.cpp, so a rename has to be made in
    // both.
    s.dataGroups = {QStringLiteral("group_aySonu"), QStringLiteral("group_donembasi_old"),
                    QStringLiteral("group_donemsonu")};
    s.expandedGroups = {QStringLiteral("group_genel")};
    s.taxpayerKey = QStringLiteral("menu_mukGuncel");
    s.userReportGroup = QStringLiteral("group_kullanici_old");
    return s;
}

}  // namespace

FrmIsl_Ana::FrmIsl_Ana(QWidget *parent) : ModuleMainWindow(IslMenu::table(), setup(), parent)
{
    setProperty("quxorModule", 2);
}

FrmIsl_Ana::~FrmIsl_Ana() = default;

void FrmIsl_Ana::yilVeFirmaKurallari()
{
    const int year = mdlQuxorDB::puYil_int();
    const IslRules::KomutDurumlari k = IslRules::komutDurumlari(
        year, [](const QString &name) { return MdlQuxorGenel::firmValue(name); }, mdldftrbynconst::gf_int_smUserExists());
    komutDurumlari(k.triples);
    setKeyCaption(QStringLiteral("menu_rprstp"), k.stopajCaption, k.stopajTooltip);
    CtlPanel1->setGroupExpanded(QStringLiteral("group_genel"), true);
}

void FrmIsl_Ana::ModulYonlendir() { FrmIslDefter::ModulYonlendir(this); }

#include "moc_FrmIsl_Ana.cpp"
