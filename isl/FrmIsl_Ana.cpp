#include "isl/FrmIsl_Ana.h"

#include "isl/IslMenu.h"
#include "isl/IslRun.h"
#include "isl/core/IslRules.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/CtlTPanel.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/menus/cPopupMenu.h"

#include <QtCore/QRegularExpression>

namespace {

ModuleMainWindow::Setup setup()
{
    ModuleMainWindow::Setup s;
    s.objectName = QStringLiteral("FrmIsl_Ana");
    s.caption = QStringLiteral("İşletme Defteri");
    s.settingsKey = QStringLiteral("İşletme\\ana");
    s.moduleKind = 2;
    s.writeRight = &IslRun::writeRight;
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

void FrmIsl_Ana::komutDurumlari(const QVariantList &triples)
{
    QStringList keys;
    for (const ModuleMenu::Group &g : table().groups)
        if (g.menuKey && *g.menuKey)
            keys << QString::fromUtf8(g.menuKey);
    for (const ModuleMenu::Item &it : table().items)
        keys << QString::fromUtf8(it.key);
    cPopupMenu *menu = CtlForm1->menu();
    for (int i = 0; i + 2 < triples.size(); i += 3) {
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(triples[i].toString()),
                                    QRegularExpression::CaseInsensitiveOption);
        const int mode = triples[i + 1].toInt();
        const bool flag = triples[i + 2].toInt() == 1;
        if (mode != 1 && mode != 2)
            continue;
        for (const QString &key : keys) {
            if (!re.match(key).hasMatch())
                continue;
            const bool visible = mode == 1 ? flag : true;
            if (menu && menu->IndexForKey(key) > 0)
                menu->setVisible(key, visible);
            if (CtlPanel1->findGroup(key))
                CtlPanel1->setGroupVisible(key, visible);
            else if (CtlPanel1->findItem(key))
                CtlPanel1->setItemVisible(key, visible);
            if (mode == 2 && table().find(key))
                setKeyEnabled(key, flag);
        }
    }
}

bool FrmIsl_Ana::keyVisible(const QString &key) const
{
    if (CtlPanel1->findGroup(key))
        return CtlPanel1->groupVisible(key);
    if (CtlPanel1->findItem(key))
        return CtlPanel1->itemVisible(key);
    cPopupMenu *menu = CtlForm1->menu();
    return menu && menu->IndexForKey(key) > 0 && menu->Visible(key);
}

void FrmIsl_Ana::ModulYonlendir()
{
    while (IslRun::bekleyenDefter() != 0 && !MdlCtlForm::puQuit_bln()) {
        const int code = IslRun::bekleyenDefter();
        IslRun::setBekleyenDefter(0);
        // The books come with their own window; until then the key says so.
        menuClick(code == 1 ? QStringLiteral("menu_gider_old") : QStringLiteral("menu_gelir_old"));
    }
}

#include "moc_FrmIsl_Ana.cpp"
