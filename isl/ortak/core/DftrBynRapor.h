#pragma once
// The e-ledger reports without windows: the document tables of a ledger
// and side, and the VAT status of the year, the lines with VAT grouped by
// their document's month and their rate.

#include <QtCore/QString>

namespace DftrBynRapor {

// The header and line tables of the ledger `kind` (2 business, 5 freelance)
// and side (0 expense, 1 income).
QString macTablo(int kind, int side);
QString dacTablo(int kind, int side);

// The VAT status of a side: columns Ay, Matrah, %, Kdv, Kısmi per month of
// the document date and VAT rate, month ascending then rate descending;
// lines marked without VAT left out, no date filter.
QString kdvDurumSorgu(int kind, int side);

}  // namespace DftrBynRapor
