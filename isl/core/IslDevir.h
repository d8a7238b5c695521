#pragma once
// The business ledger's year opening: the stock still on hand at the end of
// the previous year (at its unit cost by the firm's costing method, average
// or FIFO) becomes this year's
// opening stock lines, every group takes the previous year's last period-end
// figures as its opening ones, and the final VAT is carried over; and the
// carried-forward VAT typed by hand.

#include "common/services/ServiceDb.h"

#include <QtCore/QString>

#include <functional>

namespace MdlIsletme {

// The previous year's file of the current taxpayer.
QString oncekiYilDosyasi();

struct DevirSonuc
{
    int stok = 0, grup = 0;
};
// The opening run on the year file `cn` (the current one when empty) from
// `previousFile`: the opening lines replaced, the groups matched by their
// number, the VAT carried, all in one transaction; a failure leaves the year
// as it was. `afterDelete` (tests) runs inside it after the old lines went.
[[nodiscard]] bool ISL_DonemBasiDevir(const QString &previousFile, DevirSonuc &result, QString *error = nullptr,
                                      const ServiceDb::DbRef &cn = ServiceDb::DbRef(),
                                      const std::function<bool()> &afterDelete = {});

// The carried-forward VAT of the year file ("DONEMBASI" / "KDV"), 0 when
// missing; `ok` false when it could not be read.
double ISL_DonemBasiKdv(bool *ok = nullptr);
// Writes it only when it differs from the stored one: 1 written, 0 the same
// value (nothing written), -1 failed (`error`).
[[nodiscard]] int ISL_DonemBasiKdvYaz(double value, QString *error = nullptr);

}  // namespace MdlIsletme
