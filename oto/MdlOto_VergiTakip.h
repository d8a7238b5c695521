#pragma once
// The main window's keys of the month's tax work: "Vergi Takip" (a tax type
// and month picked, then the stages window) and "Vergi Tutarı Kopyalama"
// (the declared amounts of one month copied into another).

namespace OtoPencere {

void OTO_VergiTakip();
void OTO_VergiTutarKopyala();

}  // namespace OtoPencere
