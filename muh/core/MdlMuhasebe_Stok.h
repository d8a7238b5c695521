#pragma once
// Small stock services of the general ledger over STK_Hareket, the other
// movements and the stock cards of the taxpayer-year database.

#include "common/services/ServiceDb.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

namespace MdlMuhasebe {

// The link id of a voucher line not saved yet: per session strictly
// decreasing from kStkTmpKayitIlk, below the template entry's own temporary
// ids (-1 for its first input, one less for each further one), so two lines
// never share one and none is 0.
constexpr qint32 kStkTmpKayitIlk = -100001;
qint32 STK_TmpKayitID();
// Quantities in and out of a stock code over every movement (voucher lines
// and other movements), rounded to 2 decimals; false when they could not be read.
[[nodiscard]] bool STK_StokBakiye(const QString &code, double &giren, double &cikan, double &kalan,
                    const ServiceDb::DbRef &cn = ServiceDb::DbRef());
// The card's name ("·(Bulunamadı)·" without a card); price by kind (0, 1
// purchase, 2 sale, other kinds leave it) and the VAT rate.
QString STK_StokAdiBul(const QString &code, double &price, double &vatRate, int priceKind,
                       const ServiceDb::DbRef &cn = ServiceDb::DbRef());

// Writes the opening stock of the year database `target` from the previous
// year's database: for every card with a positive remaining quantity at 31
// December of the year before the working year, one incoming movement of
// the opening voucher (KayıtId 0) at the card's unit cost by the
// firm's costing method. Opening movements written before are replaced; all
// of it in one transaction. The number of movements, or -1 with `error`
// (nothing changed then).
int STK_DevirYaz(const QString &previousYearFile, const qx::DbConnectionPtr &target, QString *error = nullptr);

}  // namespace MdlMuhasebe
