#pragma once
// The second VAT declaration read from the general ledger: the work table
// of a span filled by the year's definitions.

#include "qxrforms/beyan/core/BeyanDongu.h"

namespace MdlMuhasebe {

// For each definition of Byn_Kdv2_Tanim whose kind (BYN_Tevkifat of
// `ortak`) withholds fully or partly, in the kinds' code order: one work row
// per debit line of the base expression over the span's active collection,
// payment and journal vouchers with the definition's special codes, its
// withheld VAT = amount × rate / 100 × share; the definition's first row
// carries the VAT recorded on the tax expression when it is above 0.
BeyanDongu::Sonuc Kd2_Muh_Tmp(const ServiceDb::Connection &yil, const ServiceDb::Connection &ortak, const ServiceDb::Connection &tmp,
                              qint32 ilk, qint32 son);

}  // namespace MdlMuhasebe
