#pragma once
// The last-credit-date clamp of the fixed-asset cards, and what is left of
// the main program's inflation-adjustment routines: one coefficient, the rest
// kept with their arguments and fixed results for their callers.

#include "common/data/RecordSet.h"

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace MdlQuxorGenel {

// A date before the reference (purchase) date becomes the reference date, one
// after 31 December of the reference date's year becomes that day.
QDate gf_dat_dmrbsKrediTarih(const QDate &date, const QDate &reference);

// The carry coefficient: end index / start index, rounded to 5 decimals. The
// dates are not used; a start index of 0 has no coefficient and gives 0.
double gTasimaKatsayiBul(const QDate &purchaseDate, double startIndex, double endIndex, const QDate &date1,
                         const QDate &date2);
double gTefeOranBul(QDate &date);
[[nodiscard]] bool gTefeIslemHallet(double &index1, double &index2, const QDate &lastDate);
double gDuzeltmeTutari(double purchaseAmount, const QDate &purchaseDate, const QDate &periodEnd, const QDate &creditEnd,
                       double creditInterest);
void gAmortDuzelt_RowIDAta(qint32 &adjustmentRowId, qint32 &depreciationRowId, const qx::RecordSetPtr &movements,
                           const QDate &lastDate, const QString &code);
QVariant gHareketToplam(const QString &code, qint16 movementType, const qx::DbConnectionPtr &cn, const QDate &date2,
                        const QDate &date1);
double gf_dat_dmrbsHareketSonTarih(const QString &text, const QVariant &value);

}  // namespace MdlQuxorGenel
