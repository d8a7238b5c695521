#pragma once
// Small stock services of the general ledger over STK_Hareket, the other
// movements and the stock cards of the taxpayer-year database.

#include "common/services/ServiceDb.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

namespace MdlMuhasebe {

// A random link id from -10000 to 0 for a voucher line not saved yet.
qint32 STK_TmpKayitID();
// Quantities in and out of a stock code over every movement (voucher lines
// and other movements), rounded to 2 decimals; false when they could not be read.
bool STK_StokBakiye(const QString &code, double &giren, double &cikan, double &kalan,
                    const ServiceDb::DbRef &cn = ServiceDb::DbRef());
// The card's name ("·(Bulunamadı)·" without a card); price by kind (0, 1
// purchase, 2 sale, other kinds leave it) and the VAT rate.
QString STK_StokAdiBul(const QString &code, double &price, double &vatRate, int priceKind,
                       const ServiceDb::DbRef &cn = ServiceDb::DbRef());

}  // namespace MdlMuhasebe
