#pragma once
// The document record report: one row per voucher line of the taxpayer year
// with its header, its account's name and, when the line's description is
// the title of a party of the register, that party's contact and tax
// details; cancelled vouchers and lines whose account left the chart are not
// listed.

#include "common/data/DbConnection.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

namespace MdlMuhasebe {

// The listing query on the taxpayer-year database. `partyRegister` is the
// qualifier of the database holding GNL_Aciklama ("" when it is the same
// file). The "·" mark after the condition is where the grid's filter puts
// its conditions, each value bound.
QString evrakKayitSql(const QString &partyRegister);
// The qualifier of the open taxpayer's party register (its fixed-asset
// database) for a query on `cn`.
QString evrakKayitCariRef(const qx::DbConnectionPtr &cn);
// Whether a row's voucher may be opened for changing: the sub-module right,
// and the voucher's date inside the current period window.
[[nodiscard]] bool evrakFisGuncellenebilir(bool subModuleRight, const QVariant &fisTarihi);

}  // namespace MdlMuhasebe
