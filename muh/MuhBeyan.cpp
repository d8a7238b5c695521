#include "muh/MuhBeyan.h"

#include "muh/FrmMuhBynTanim.h"
#include "muh/FrmMuh_Ana.h"
#include "muh/MuhPencere.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/mdlTracing.h"
#include "qxrforms/beyan/FrmQxrBeyan.h"

namespace MuhBeyan {

void ac(FrmMuh_Ana &main, int tip)
{
    QX_TRACE("FrmMuh_Ana", "MNU_Beyanname");
    FrmQxrBeyan::Acilis a;
    a.defter = BeyanTur::GenelMuhasebe;
    a.modul = MuhPencere::modul();
    a.modulAdi = QStringLiteral("Muhasebe");
    // The definitions of the kind on the taxpayer-year file; the workbench reads nothing again afterwards.
    a.tanimlar = [](QWidget *parent, int beyanTip, int vergiTur) {
        MuhBynTanim::ac(parent, beyanTip, vergiTur, mdlQuxorDB::puCn_ado(1));
    };
    {
        FrmQxrBeyan w(tip, a, &main);
        w.runModal();
    }
    main.ModulYonlendir();
}

}  // namespace MuhBeyan
