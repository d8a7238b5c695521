#pragma once
// The general ledger's data commands that any window may run. Each checks the
// write right itself, so no path (menu, task panel, another window) can
// renumber or repair for a user without it.

#include "muh/core/MdlMuhasebe_Fis.h"

namespace MuhIslem {

// Journal numbers (kind 0) from the firm's "İlk Yevmiye No", reference numbers
// (kind 1) after 0, after the confirmation; 0 done, -1 failed, refused or not
// confirmed.
qint32 numarala(qint32 kind, const MdlMuhasebe::Progress &progress = {});
// Stores whether the chart repair runs before journal numbering.
[[nodiscard]] bool hesapBakimiAyarla(bool on);
// Rebuilds header totals over all dates and tells the outcome.
MdlMuhasebe::TotalsRepair fisToplamlariYenile(const MdlMuhasebe::Progress &progress = {});

}  // namespace MuhIslem
