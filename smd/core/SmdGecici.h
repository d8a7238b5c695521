#pragma once
// The freelance ledger's share of the provisional-tax reading: its result
// of a quarter ("[·SMKazanc·]") is the account summary's mode-2 figure for
// the quarter's last day, and the reading's context carries it.

#include "qxrforms/beyan/core/BeyanGeciciOzel.h"

namespace SmdGecici {

// Revenue less the deductible expenses from 1 January to the last day of
// quarter `donem` of the working year (negative for a loss); a book that
// cannot be read is a failure, never a 0.
BeyanGecici::Tutar smKazanc(int donem);

// The reading's context of a quarter: the year file, the quarter and the
// freelance result as its source.
BeyanGecici::GecBaglam gecBaglam(int donem);

}  // namespace SmdGecici
