#pragma once
// The withholding and social-security declaration read from the general
// ledger: the withholding documents of a span rebuilt from the journal by
// the table-11 definitions, and the ledger's stamp tax of front-page row 206.

#include "qxrforms/beyan/core/BeyanDongu.h"
#include "qxrforms/beyan/core/BeyanMuhsgk.h"

namespace MdlMuhasebe {

struct StpBaglam {
    ServiceDb::Connection yil;    // the taxpayer-year file (vouchers, definitions, documents)
    ServiceDb::Connection ortak;  // the common database (tbl_muhtasaræ)
    ServiceDb::Connection tanim;  // the common definitions (GNL_EvrakTur)
    ServiceDb::Connection taraf;  // the party register (GNL_Aciklama); none: every party "Bulunamadı"
};

// Deletes the documents dated `ilk` .. `son` and writes one per definition
// and journal line group: the lines of the base expression on its side over
// the span's collection, payment and journal vouchers (opening and closing
// never count) with the definition's special codes, grouped by voucher,
// dates, document type, number and description; the tax of the same voucher,
// document and description from the tax expression; the payment kind of the
// document type; the party from the description. The caller holds the
// transaction: a failure leaves the documents to its rollback.
BeyanDongu::Sonuc ps_xxx_stpMuhDataRead(const StpBaglam &b, qint32 ilk, qint32 son);

// Row 206: the table-2 definition with Kod 6, its tax expression on its side
// over the span's vouchers of types 2 to 4; 0 without one.
BeyanDongu::Sonuc stpDamga206(const ServiceDb::Connection &yil, qint32 ilk, qint32 son, double *tutar);

// The reading step of a period: the journal reading over the declared span
// (even when the period's pages are not read), then table 11, row 24, row
// 206 and the back page. Inside the cycle's transaction: a failure anywhere
// leaves the documents and the pages to its rollback.
BeyanDongu::Sonuc prStpRead(const StpBaglam &b, const BeyanMuhsgk::Donem &d);

}  // namespace MdlMuhasebe
