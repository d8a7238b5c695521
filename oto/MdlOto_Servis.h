#pragma once
// The office's service tools on the tool grid: the late-payment surcharge
// calculator and the accounting-fee update of the clients with an
// accounting card.

namespace OtoPencere {

// The calculator (mode 3, help 5003100), modally; nothing is saved.
void OTO_GecikmeZammiHesaplama();
// The fee update (mode 4, help 5003300), modally; edits are written as made.
void OTO_MuhUcretGuncelle();

}  // namespace OtoPencere
