// The general ledger's steps of the withholding and social-security
// declaration: the journal reading of the declared span, then the page reads
// of the period, and the calculation; all inside the cycle's transaction.
#include "muh/MuhBeyan.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "muh/core/MdlMuhasebe_Muhsgk.h"
#include "qxrforms/beyan/core/BeyanAyar.h"
#include "qxrforms/beyan/core/BeyanDonem.h"
#include "qxrforms/beyan/core/BeyanMuhsgk.h"


namespace MuhBeyan {

namespace {

BeyanDongu::Sonuc muhsgkOku(int donem)
{
    const int ayar = BeyanDonem::donemAyari(1);
    const auto rows = BeyanDonem::DonemDoldur(1, ayar, mdlQuxorDB::puYil_int());
    if (!rows || donem < 1 || donem > rows->size())
        return BeyanDongu::Sonuc::basarisiz(QStringLiteral("Dönem listesinde %1. dönem yok.").arg(donem));
    const BeyanDonem::Satir &s = rows->at(donem - 1);
    const BeyanMuhsgk::Donem d{donem, s.ilk3, s.son3, BeyanMuhsgk::okumaVar(ayar, s.readType)};
    return MdlMuhasebe::prStpRead({mdlQuxorDB::puCn_ado(1), mdlQuxorDB::puCn_ado(2), mdlQuxorDB::puCn_ado(3), mdlQuxorDB::puCn_ado(4)}, d);
}

BeyanDongu::Sonuc muhsgkHesapla(int donem)
{
    const auto rows = BeyanDonem::DonemDoldur(1, BeyanDonem::donemAyari(1), mdlQuxorDB::puYil_int());
    if (!rows || donem < 1 || donem > rows->size())
        return BeyanDongu::Sonuc::basarisiz(QStringLiteral("Dönem listesinde %1. dönem yok.").arg(donem));
    // The stamp duty in force on the day the period's declaration is dated.
    const BeyanAyar::DamgaTutari damga =
        BeyanAyar::damgaTutari(QStringLiteral("BEYANNAME/STOPAJ"), BeyanAyar::beyanTarihi(rows->at(donem - 1).son3));
    if (!damga.ok)
        return BeyanDongu::Sonuc::basarisiz(damga.hata);
    BeyanKdv1::Degerler degerler;
    return BeyanMuhsgk::StpCalc(mdlQuxorDB::puCn_ado(1), donem, damga.tutar, &degerler);
}

}  // namespace

void muhsgkKaydet()
{
    BeyanDongu::TurAdimlari a;
    a.oku = muhsgkOku;
    a.hesapla = muhsgkHesapla;
    BeyanDongu::kaydet(1, a);
}

}  // namespace MuhBeyan
