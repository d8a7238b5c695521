#include "isl/IslStok.h"

#include "isl/core/IslDefter.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlTracing.h"

#include <QtWidgets/QWidget>

namespace IslStok {
namespace {

HareketPenceresi &pencere()
{
    static HareketPenceresi w;
    return w;
}

}  // namespace

void setHareketPenceresi(HareketPenceresi window) { pencere() = std::move(window); }

bool hareketPenceresiVar() { return bool(pencere()); }

int ISL_StokHareket(double *total, int kind, qint32 rowId, QWidget *parent)
{
    QX_TRACE("MdlIsletme", "ISL_StokHareket");
    *total = 0;
    if (pencere())
        pencere()(kind, rowId, parent);
    qx::DbStatus st;
    const int n = IslDefter::stokSatirlari(mdlQuxorDB::puCn_ado(1), kind, rowId, total, &st);
    if (n < 0)
        qx::showMessage(st.message, parent ? parent->windowTitle() : QString(), qx::MsgOk, qx::IconCritical);
    return n < 0 ? -1 : n > 0 ? 1 : 0;
}

}  // namespace IslStok
