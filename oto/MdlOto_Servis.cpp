/*
 * Runs the tool grid window modally in mode 3 or 4 through one shared helper; when its load fails,
 * the key ends without showing it.
 */
#include "oto/MdlOto_Servis.h"

#include "oto/FrmOtoToolGrid.h"

#include <QtWidgets/QApplication>

namespace OtoPencere {

namespace {

void toolGrid(int mode, int helpContext)
{
    FrmOtoToolGrid w(QApplication::activeWindow());
    w.ToolGridTip = mode;
    w.setProperty("helpContext", helpContext);
    if (!w.load())
        return;
    (void)w.runModal();
}

}  // namespace

void OTO_GecikmeZammiHesaplama() { toolGrid(3, 5003100); }

void OTO_MuhUcretGuncelle() { toolGrid(4, 5003300); }

}  // namespace OtoPencere
