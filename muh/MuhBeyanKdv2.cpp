// The general ledger's steps of the second VAT declaration: the work table
// of the period filled from the journal in the workbench's VAT work
// database, then the two pages; and the totals.
#include "muh/MuhBeyan.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "muh/core/MdlMuhasebe_Kdv2.h"
#include "qxrforms/beyan/core/BeyanDonem.h"
#include "qxrforms/beyan/core/BeyanKdv2.h"

namespace MuhBeyan {

namespace {

BeyanDongu::Sonuc kdv2Oku(int donem)
{
    const auto rows = BeyanDonem::DonemDoldur(4, BeyanDonem::donemAyari(4), mdlQuxorDB::puYil_int());
    if (!rows || donem < 1 || donem > rows->size())
        return BeyanDongu::Sonuc::basarisiz(QStringLiteral("Dönem listesinde %1. dönem yok.").arg(donem));
    const qint32 ilk = qint32(qx::dayNumber(rows->at(donem - 1).ilk)), son = qint32(qx::dayNumber(rows->at(donem - 1).son));
    const ServiceDb::Connection tmp = BeyanKdv2::isVeritabani();
    BeyanDongu::Sonuc r = BeyanKdv2::isTablosuHazirla(tmp);
    if (r.ok)
        r = MdlMuhasebe::Kd2_Muh_Tmp(mdlQuxorDB::puCn_ado(1), mdlQuxorDB::puCn_ado(2), tmp, ilk, son);
    if (r.ok)
        r = BeyanKdv2::prKdv2Read(mdlQuxorDB::puCn_ado(1), mdlQuxorDB::puCn_ado(2), tmp, mdlQuxorDB::puCn_ado(4), donem);
    return r;
}

BeyanDongu::Sonuc kdv2Hesapla(int donem) { return BeyanKdv2::Kd2Calc(mdlQuxorDB::puCn_ado(1), donem); }

}  // namespace

void kdv2Kaydet()
{
    BeyanDongu::TurAdimlari a;
    a.oku = kdv2Oku;
    a.hesapla = kdv2Hesapla;
    BeyanDongu::kaydet(4, a);
}

}  // namespace MuhBeyan
