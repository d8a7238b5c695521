#pragma once
// The general ledger's provisional and annual declarations: the quarter or
// the year read from the journal through the year's definitions, the special
// values from the ledger and its statements, and the calculation of the
// firm's variant.

#include "muh/core/MdlMuhasebe_Beyan.h"
#include "qxrforms/beyan/core/BeyanDongu.h"
#include "qxrforms/beyan/core/BeyanMaliTablo.h"

namespace MdlMuhasebe {

// The formula lines of the year's income statement computed for the quarter,
// then the line of account 690 (profit or loss of the period) in the
// quarter's column; 0 when the year has no income-statement values or the
// template no such line. A failed computation or query is a failure.
BynTutar Gec_TicariKazanc_dbl(int yil, int donem);

// The quarter (1 January to the quarter's end as the workbench lists it) of
// the variant of the firm's "Vergi Türü", on the taxpayer-year connection.
BeyanDongu::Sonuc prGecRead(int donem);
BeyanDongu::Sonuc GecCalc(int donem);

// The annual declaration's year: the statements of both years at the year
// end first, then the read rows of the variant; and its formula rows.
BeyanDongu::Sonuc prYilRead(int donem);
BeyanDongu::Sonuc prYearCalc(int donem);

// The statements' computations and note texts of the general ledger, for the
// declarations' attachments.
BeyanYillik::MaliTabloKaynak maliTabloKaynagi();

}  // namespace MdlMuhasebe
