#pragma once
// The fourth VAT declaration read from the general ledger: the bases of a
// period's lines by the year's definitions.

#include "qxrforms/beyan/core/BeyanDongu.h"

namespace MdlMuhasebe {

// For each definition of tbl_bynKdv4Tanimæ with "oku" in its process and an
// account expression: the expression's amount on its side with its special
// codes over the period's vouchers (types 2 to 4, days `ilk` .. `son`);
// above 0 it is the base of the line (the result of "hasilatIade"), else the
// line keeps what the screen clear left. The caller holds the transaction.
BeyanDongu::Sonuc prKdv4read(const ServiceDb::Connection &yil, int donem, qint32 ilk, qint32 son);

}  // namespace MdlMuhasebe
