/*
 * Fills one set of steps per declaration kind and registers it with the shared cycle, then
 * registers the financial statement source.
 */
#include "muh/MuhBeyanGecici.h"

#include "muh/core/MdlMuhasebe_Gecici.h"

namespace MuhBeyanGecici {

void kaydet()
{
    BeyanDongu::TurAdimlari a;
    a.oku = MdlMuhasebe::prGecRead;
    a.hesapla = MdlMuhasebe::GecCalc;
    BeyanDongu::kaydet(2, a);
    // A separate set, so nothing of kind 2 carries into kind 3.
    BeyanDongu::TurAdimlari y;
    y.oku = MdlMuhasebe::prYilRead;
    y.hesapla = MdlMuhasebe::prYearCalc;
    BeyanDongu::kaydet(3, y);
    BeyanYillik::maliTabloKaynagiKaydet(MdlMuhasebe::maliTabloKaynagi());
}

}  // namespace MuhBeyanGecici
